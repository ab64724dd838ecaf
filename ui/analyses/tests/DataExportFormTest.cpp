// The curve exports as the main window runs them, by name through the window
// registry: the file asked for through the save dialog's queued answer, a
// layered model's layer chosen in the layer dialog, and the boxes of the cases
// that write nothing (no model, a layered model without its layer table, no
// period).

#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/CurveExport.h"
#include "tavix/ui/analyses/DataExportForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers every modal window while it lives: a message box is closed (its text
// kept), the layer dialog takes its first item.
class TModalAnswerer {
public:
    TModalAnswerer() {
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<Tzzmessagebox*>(w)) {
                Texts.push_back(box->Label()->text().toStdString());
                box->reject();
            } else if (auto* layers = qobject_cast<TDataExportFrm*>(w)) {
                Layers.push_back(layers->LayerView->topLevelItemCount());
                layers->OKBtn->click();
            }
        });
        Timer_.start(5);
    }
    std::vector<std::string> Texts;
    std::vector<int> Layers;

private:
    QTimer Timer_;
};

struct TExportFixture {
    TExportFixture() {
        Main = std::make_unique<TdmMain>(
            test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "english";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& c) {
            return Factory.CreateModel(code, c);
        };
        RegisterAnalysisWindows(Windows);
    }
    ~TExportFixture() {
        ClearFileDialogAnswers();
        Session.Close();
    }
    void Open(TDemoState state) {
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix",
                          {.State = state, .Test = TDemoTest::Drawdown});
    }
    void Run(const char* operation) {
        ASSERT_TRUE(Windows.Run(operation, {nullptr, &Session, Main.get(), nullptr}));
    }
    std::string Message(const char* key) { return GetMessageText(key, "english"); }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TModelFactory Factory;
    TDocumentSession Session;
    TWindowRegistry Windows;
};

TEST(DataExportForm, ModelCurveOfTheWholeModelOrOfTheChosenLayer) {
    TExportFixture f;
    {
        // No document: "message31", nothing asked.
        TModalAnswerer answers;
        f.Run("ExportModelCurve");
        EXPECT_EQ(answers.Texts, std::vector<std::string>{f.Message("message31")});
    }
    f.Open(TDemoState::ModelChosen);
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    EXPECT_EQ(ModelCurveExportKind(f.Session), TModelCurveExport::WholeModel);

    // The whole model: the file the dialog gives holds the title line and one
    // line per simulated point.
    const TTestDataRecord whole = SimulateDocumentCurve(f.Session, 0);
    ASSERT_GT(whole.Count, 10);
    QueueFileDialogAnswer(f.Folder / "whole.txt");
    f.Run("ExportModelCurve");
    const std::string wholeText = Read(f.Folder / "whole.txt");
    EXPECT_EQ(wholeText.rfind("Time           Pressure\n", 0), 0u);
    EXPECT_EQ(std::count(wholeText.begin(), wholeText.end(), '\n'), whole.Count + 1);

    // A layered model without its layer table says "message30" and writes nothing.
    f.Session.CurrentModel->ModelCode = "AAAAAARAAA";
    EXPECT_EQ(ModelCurveExportKind(f.Session), TModelCurveExport::NoLayers);
    {
        TModalAnswerer answers;
        QueueFileDialogAnswer(f.Folder / "none.txt");
        f.Run("ExportModelCurve");
        EXPECT_EQ(answers.Texts, std::vector<std::string>{f.Message("message30")});
        EXPECT_FALSE(fs::exists(f.Folder / "none.txt"));
        ClearFileDialogAnswers();
    }

    // With two layer rows the dialog lists both; its first item exports layer 1,
    // computed with the numbers of the first row.
    TLayerInfo_OilRecord first;
    first.LayerName = "L1";
    first.LayerNo = "1";
    first.Yxhd = "4";
    first.Kxd = "0.2";
    TLayerInfo_OilRecord second;
    second.LayerName = "L2";
    second.LayerNo = "2";
    second.Yxhd = "9";
    second.Kxd = "0.1";
    f.Session.DataManager()->BaseData.LayerInfoOil = {first, second};
    EXPECT_EQ(ModelCurveExportKind(f.Session), TModelCurveExport::ChooseLayer);
    {
        TModalAnswerer answers;
        QueueFileDialogAnswer(f.Folder / "layer.txt");
        f.Run("ExportModelCurve");
        EXPECT_EQ(answers.Layers, std::vector<int>{2});
        EXPECT_TRUE(answers.Texts.empty());
    }
    EXPECT_EQ(f.Session.CurrentModel->LayerIndex, 0);
    const std::string layerText = Read(f.Folder / "layer.txt");
    const TDataManager& d = *f.Session.DataManager();
    const TTestDataRecord layer1 =
        SimulateModelCurve(*f.Session.CurrentModel, LayerWellData(f.Session.AnalysisParams, first),
                           d.AnalysisData.RateHistory, 1);
    WriteTimePressureFile(f.Folder / "expected.txt", layer1.Time, layer1.Value, 1, layer1.Count);
    EXPECT_EQ(layerText, Read(f.Folder / "expected.txt"));
    EXPECT_NE(layerText, wholeText);

    TDataExportFrm dialog(d.BaseData.LayerInfoOil);
    EXPECT_EQ(dialog.LayerView->topLevelItem(1)->text(0), QStringLiteral("2"));
    EXPECT_EQ(dialog.LayerView->topLevelItem(1)->text(1), QStringLiteral("L2"));
    test::ExpectFormTextsInBothLanguages(&dialog, {}, fs::path(TAVIX_SOURCE_DIR) / "data");
}

TEST(DataExportForm, AnalysisDataOfThePeriodOrABoxWithoutOne) {
    TExportFixture f;
    f.Open(TDemoState::Imported);
    {
        TModalAnswerer answers;
        f.Run("ExportAnalysisData");
        EXPECT_EQ(answers.Texts, std::vector<std::string>{f.Message("message4404")});
    }
    f.Session.Close();
    f.Open(TDemoState::PeriodSelected);
    const TData& period = f.Session.DataManager()->AnalysisData.PeriodData;
    ASSERT_GT(period.Count, 2);
    QueueFileDialogAnswer(f.Folder / "period.txt");
    f.Run("ExportAnalysisData");
    const std::string text = Read(f.Folder / "period.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), period.Count + 1);
}

// The main window as far as the export of the corrected curve needs it: the
// chart chosen last.
class TChartMain : public IMainWindow {
public:
    explicit TChartMain(TBaseChart* chart) : Chart_(chart) {}
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Analysis_; }
    TBaseChart* CurrentChart() override { return Chart_; }

private:
    TBaseChart* Chart_;
    TAnalysisContext Analysis_;
};

TEST(DataExportForm, CorrectedCurveOfTheCurrentSemilogPlotWithoutItsFirstPoint) {
    TExportFixture f;
    TChartContext context;
    TBDSTChart semilog(nullptr, &context);
    TActualCurveSeries measured(semilog, "", 2);
    TReviseCurveSeries corrected(semilog, "", 12);
    corrected.AddPoints({0.5, 1, 2, 4}, {10, 11, 12, 13});
    ASSERT_EQ(corrected.Count(), 4);
    TChartMain main(&semilog);
    QueueFileDialogAnswer(f.Folder / "corrected.txt");
    ASSERT_TRUE(f.Windows.Run("ExportCorrectedCurve", {nullptr, &f.Session, nullptr, &main}));
    EXPECT_EQ(Read(f.Folder / "corrected.txt"),
              Read(fs::path(TAVIX_SOURCE_DIR) / "ui/analyses/tests/data/export-corrected.txt"));

    // Another plot as the current one: nothing is asked or written.
    TXXTChart cartesian(nullptr, &context);
    TChartMain other(&cartesian);
    QueueFileDialogAnswer(f.Folder / "other.txt");
    f.Windows.Run("ExportCorrectedCurve", {nullptr, &f.Session, nullptr, &other});
    EXPECT_FALSE(fs::exists(f.Folder / "other.txt"));
}

} // namespace
} // namespace tavix
