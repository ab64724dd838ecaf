// An older document whose model is one of the members that compute nothing
// (TModelMPY22, TModelMPY25: nothing defines their parameters or their curve),
// opened in the real main window in each language: the window opens it, tells
// in that language that the model computes no curve and why, draws no model
// curve (no points made up from a curve that has no value), and a save and
// reopen keeps the record and the stored model code.

#include "ProgramFixture.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/GuiNotifier.h"
#include "tavix/ui/main/DocumentCommands.h"
#include "tavix/ui/main/MainWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

using test::TProgram;

// The series the model's curves are drawn in, each plot's own (the comparison
// plot's second series holds the measured points and is left out).
std::vector<const TBaseSeries*> ModelCurveSeries(const TChartSeriesManager& m) {
    return {m.HistoryModel,
            m.SemilogModel,
            m.CartesianModel,
            m.LinearModel,
            m.BilinearModel,
            m.SphericalModel,
            m.DimensionlessModel,
            m.DimensionlessModelDerivative,
            m.DimensionlessEarlyModel,
            m.LogLogModel,
            m.LogLogModelDerivative};
}

void ExpectOpenedWithoutACurve(TProgram& p, const fs::path& file, const std::string& code,
                               std::size_t points) {
    ASSERT_TRUE(SameFile(p.Session().FileName(), file));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    EXPECT_EQ(p.Session().CurrentModel->ModelCode, code);
    // The member that computes nothing, with its own reason.
    EXPECT_EQ(p.Session().CurrentModel->Status, "no parameters defined for this model");
    ASSERT_NE(p.Session().DataManager(), nullptr);
    EXPECT_EQ(p.Session().DataManager()->AnalysisData.PeriodData.Count, points);
    ASSERT_NE(p.Document->Charts(), nullptr);
    const TChartSeriesManager& charts = *p.Document->Charts();
    // The measured points are drawn: the plots are there, only the model's curve
    // is missing.
    ASSERT_NE(charts.LogLogActual, nullptr);
    EXPECT_GT(charts.LogLogActual->XValues().size(), 20u);
    for (const TBaseSeries* series : ModelCurveSeries(charts)) {
        ASSERT_NE(series, nullptr);
        EXPECT_TRUE(series->XValues().empty()) << series->Title();
    }
}

TEST(UndefinedModelDocument, OpensDrawsNoCurveAndKeepsItsDataInEachLanguage) {
    const struct {
        const char* Code;
        const char* Class;
    } models[] = {{"AAAAAAPJAA", "TModelMPY22"}, {"AAAAAAIAAA", "TModelMPY25"}};
    // The words of the notice in each language: that no curve is computed, and
    // the model's reason.
    const struct {
        std::string Language, NoCurve, Reason;
    } languages[] = {
        {"english", "computes no curve", "nothing defines its parameters or its curve"},
        {"chinese", "不计算理论曲线", "该模型的参数和曲线均未定义"},
    };
    for (const auto& model : models) {
        for (const auto& [language, noCurve, reason] : languages) {
            SCOPED_TRACE(std::string(model.Class) + " " + language);
            TProgram p;
            p.Window->LanguageMenu_Click(language);
            p.Window->resize(1200, 800);
            p.Window->show();
            TDemoDocumentSpec spec;
            spec.State = TDemoState::ModelChosen;
            spec.ModelCode = model.Code;
            spec.ModelDefaults = true; // its one parameter, pi, as the model gives it
            const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "old.tavix", spec);
            // The program's own boxes, answered by the watcher.
            TGuiNotifier notifier;
            TScopedNotifier scoped(&notifier);
            test::TModalWatcher watcher;
            p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
            QApplication::processEvents();
            ASSERT_NE(p.Session().DataManager(), nullptr);
            const std::size_t points = p.Session().DataManager()->AnalysisData.PeriodData.Count;
            ASSERT_GT(points, 20u);
            {
                SCOPED_TRACE("opened");
                ExpectOpenedWithoutACurve(p, file, model.Code, points);
            }
            EXPECT_EQ(p.Session().CurrentState.CurrenModelId, model.Code);
            // Told once, however often the plots are drawn again.
            p.Window->AnalysisPlots()->DrawAnalysisCharts();
            QApplication::processEvents();
            ASSERT_EQ(watcher.Seen.size(), 1u);
            EXPECT_NE(watcher.Seen[0].find(noCurve), std::string::npos) << watcher.Seen[0];
            EXPECT_NE(watcher.Seen[0].find(reason), std::string::npos) << watcher.Seen[0];

            p.Session().SetModified(true);
            ASSERT_TRUE(p.Window->Commands().Save());
            ASSERT_TRUE(p.Window->Commands().Close());
            EXPECT_EQ(p.Session().CurrentModel, nullptr);
            p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
            QApplication::processEvents();
            {
                SCOPED_TRACE("saved and reopened");
                ExpectOpenedWithoutACurve(p, file, model.Code, points);
            }
            EXPECT_EQ(p.Session().CurrentState.CurrenModelId, model.Code);
            // Told again for the document opened again.
            ASSERT_EQ(watcher.Seen.size(), 2u);
            EXPECT_EQ(watcher.Seen[1], watcher.Seen[0]);
        }
    }
}

} // namespace
