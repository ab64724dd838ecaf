// The three micro-injection windows on the demonstration's injection test,
// answered by the real fracture-pressure module through the embedded runner:
// the injection segment computed from its window, the closure line dragged on
// the G-function plot (in English, whose titles the drag does not depend on),
// and the after-closure window's segments and results; what each files for the
// report (results and pictures) once the analysis changes.

#include "AnalysisWindowTest.h"
#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/MicroInjectionForms.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

lundertest::TSuiteRunner& Runner() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-microinjection-window",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

// The real runner, keeping the requests it passes on.
class TRecordingRunner : public IPythonRunner {
public:
    explicit TRecordingRunner(IPythonRunner& runner) : Runner_(runner) {}
    bool LoadPython(std::string& error) override { return Runner_.LoadPython(error); }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        {
            std::lock_guard lock(Mutex_);
            Requests_.push_back(TJson::parse(request)["par"]);
        }
        return Runner_.RunPython(request);
    }
    std::vector<TJson> Requests() const {
        std::lock_guard lock(Mutex_);
        return Requests_;
    }

private:
    IPythonRunner& Runner_;
    mutable std::mutex Mutex_;
    std::vector<TJson> Requests_;
};

// Nolte's G for a fracture area growing linearly in time, the demonstration's
// leak-off (alpha = 1).
double G1(double d) {
    return 4.0 / std::numbers::pi *
           (4.0 / 3.0 * (std::pow(1 + d, 1.5) - std::pow(d, 1.5)) - 4.0 / 3.0);
}

// The stored results of one method, by code, and the coordinate ids of its stored
// pictures (their chart class after the id).
std::map<std::string, double> FiledResults(TDocumentSession& session, int method) {
    TaryResultParams rows;
    session.DataManager()->DocumentFile->ReadResultParams(rows);
    std::map<std::string, double> filed;
    for (const TResultParamRecord& r : rows) {
        if (r.AnalMethTypeId == method) {
            filed[r.Id] = r.ParamResult;
        }
    }
    return filed;
}
std::vector<std::string> StoredPictures(TDocumentSession& session, int method) {
    TChartPictureList pictures;
    session.DataManager()->DocumentFile->ReadChartPictures(pictures);
    std::vector<std::string> found;
    for (const TChartPictureRecord& p : pictures) {
        if (p.AnalMethTypeId == method && !p.Picture.empty()) {
            found.push_back(std::to_string(p.CoorTypeId) + " " + p.ChartName);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct TMicroFixture {
    explicit TMicroFixture(bool computed, const char* language = "chinese") {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = language;
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "mi.tavix",
                          {.State = TDemoState::PeriodSelected,
                           .Test = TDemoTest::MicroInjection,
                           .MicroInjectionInputs = computed});
    }
    ~TMicroFixture() { Session.Close(); }

    template <typename W>
    std::unique_ptr<W> Open(const char* name) {
        std::unique_ptr<W> w = test::MakeAnalysisWindow<W>(name, Session, Main.get(), Messages);
        w->resize(1200, 800);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    TMicroInjectionRecord& Params() { return Session.DataManager()->BaseData.MicroInjectionParams; }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
};

TEST(MicroInjectionWindows, InjectionSegmentComputedThroughTheModule) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    TMicroFixture f(false);
    auto w = f.Open<TInjectionSegmentFrm>("TInjectionSegmentFrm");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("注入段分析"));
    // Proposed from the pumping period: 288 m3/d for 10 min.
    EXPECT_EQ(w->VEdt->text(), QStringLiteral("2.000"));
    EXPECT_EQ(w->tpEdt->text(), QStringLiteral("10.000"));

    // A zero input is refused by its message and nothing is sent or stored.
    w->btnOK->click();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4432", "chinese"));
    EXPECT_FALSE(f.Params().fBool);

    const std::pair<QLineEdit*, const char*> inputs[] = {
        {w->hEdt, "10"},    {w->hfEdt, "20"},  {w->nEdt, "0.6"},  {w->v1Edt, "0.25"},
        {w->EEdt, "25000"}, {w->aEdt, "0.35"}, {w->KaEdt, "1.5"}, {w->alphaEdt, "1"}};
    for (const auto& [edit, text] : inputs) {
        edit->setText(QString::fromLatin1(text));
    }
    w->fmodelBox->setCurrentIndex(1);
    f.Messages.clear();
    w->btnOK->click();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4458", "chinese"));
    EXPECT_TRUE(f.Params().fBool);
    EXPECT_EQ(f.Params().a, 0.35);
    EXPECT_EQ(f.Params().fmodel, "KGD");
    // The module's closure: the demonstration closes 1.5 pumping times after shut-in.
    EXPECT_NEAR(std::stod(f.Params().Gc), G1(1.5), 0.03 * G1(1.5));
    EXPECT_TRUE(f.Session.IsModified());
}

TEST(MicroInjectionWindows, DraggedClosureLineIsSentAndTheThreeLinesMeet) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    lundertest::TBorrowedRunner borrowed(*runner);
    TRecordingRunner recording(borrowed);
    TdmModel model(recording, Runner().Config().LogFileName);
    TMicroFixture f(true, "english");
    auto w = f.Open<TGFunctionAnalysisFrm>("TGFunctionAnalysisFrm");
    w->ApplyLanguage("english");
    ASSERT_TRUE(w->Presenter()->Ready());
    EXPECT_EQ(w->GChart->TitleText(), QStringLiteral("G-function plot"));
    TClosureLineTool& line = *w->GClosure;
    EXPECT_NEAR(line.Value(), G1(1.5), 1e-9); // the stored closure
    EXPECT_TRUE(w->HistoryChart->ResultAnnotation->visible());
    // Opened on a saved analysis, the window leaves the document as it was.
    EXPECT_TRUE(FiledResults(f.Session, ClosureAnalMethTypeId).empty());
    f.Session.StoreChartPictures = true;

    // Drag the line from where it stands to G = 1.2 and let go.
    TCSQTChart& chart = *w->GChart;
    const int y = chart.axisRect()->center().y();
    const QPoint from(static_cast<int>(std::lround(chart.xAxis->coordToPixel(line.Value()))), y);
    const QPoint to(static_cast<int>(std::lround(chart.xAxis->coordToPixel(1.2))), y);
    QTest::mouseMove(&chart, from);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_TRUE(line.Dragging());
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(line.Dragging());

    const double Gc = chart.xAxis->pixelToCoord(to.x());
    EXPECT_NEAR(Gc, 1.2, 0.02);
    // The request carried that Gc, and the after-closure functions followed.
    const std::vector<TJson> sent = recording.Requests();
    ASSERT_GE(sent.size(), 2u);
    const TJson& closure = sent[sent.size() - 2];
    EXPECT_EQ(closure["MFModelID"], "Frac_Pressure_G_Gc");
    EXPECT_DOUBLE_EQ(closure["BasicPar"]["Gc"].get<double>(), Gc);
    EXPECT_EQ(sent.back()["MFModelID"], "Frac_Pressure_ACA_Lt_Rt");
    EXPECT_EQ(f.Params().Gc, ClosureText(Gc));

    // One moment on the three plots: the module's tc is where Nolte's G equals
    // Gc (minutes from the start of pumping, tp = 10 min; the module places it
    // between the measured points, 60 to a log cycle); the log-log line stands
    // at tc less the pumping in hours of shut-in, the square-root line at
    // sqrt(tc).
    const double tc = w->Presenter()->Results()->Closure.tc;
    EXPECT_NEAR(G1(tc / 10.0 - 1), Gc, 2e-3 * Gc);
    EXPECT_DOUBLE_EQ(w->GClosure->Value(), Gc);
    EXPECT_NEAR(w->LogLogClosure->Value(), (tc - 10.0) / 60, 1e-12);
    EXPECT_NEAR(w->RootClosure->Value(), std::sqrt(tc), 1e-12);
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_TRUE(w->HistoryChart->ResultAnnotation->text().contains(
        QString::fromStdString(FormatNumber(4, Gc))));
    // The new closure is the document's, for the report: its results (tc in hours
    // from the start of pumping) and the G-function and square-root plots.
    const TMInjectOutRecord& r = *w->Presenter()->Results();
    const std::map<std::string, double> filed = FiledResults(f.Session, ClosureAnalMethTypeId);
    ASSERT_EQ(filed.size(), 5u);
    EXPECT_NEAR(filed.at("80.1"), tc / 60, 1e-12 * tc);
    EXPECT_NEAR(filed.at("80.2"), Gc, 1e-12 * Gc);
    EXPECT_NEAR(filed.at("80.3"), r.Closure.pC, 1e-12 * r.Closure.pC);
    EXPECT_NEAR(filed.at("80.4"), r.Closure.pISP, 1e-12 * r.Closure.pISP);
    EXPECT_NEAR(filed.at("80.5"), r.pstar, 1e-12 * r.pstar);
    EXPECT_EQ(StoredPictures(f.Session, ClosureAnalMethTypeId),
              (std::vector<std::string>{"1 TCSQTChart", "2 TCSQTChart"}));

    // The slope line's free end let go above the plot: the new p* is the slope to
    // where it was let go, the end stands on the top edge, and the closure is
    // asked for again with that p*.
    TSlopeLineTool& slope = *w->SlopeLine;
    const QPoint end(static_cast<int>(std::lround(chart.xAxis->coordToPixel(slope.EndX()))),
                     static_cast<int>(std::lround(chart.yAxis->coordToPixel(slope.EndY()))));
    const QPoint above(end.x(), chart.axisRect()->top() - 15);
    QTest::mouseMove(&chart, end);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, end);
    QTest::mouseMove(&chart, above);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, above);
    const double X = chart.xAxis->pixelToCoord(above.x()), Y = chart.yAxis->pixelToCoord(above.y());
    EXPECT_NEAR(f.Params().pstar, Y / X, 1e-12 * Y / X);
    EXPECT_NEAR(slope.EndY(), chart.yAxis->range().upper, 1e-9);
    EXPECT_NEAR(slope.EndX(), chart.yAxis->range().upper * X / Y, 1e-9);
    const TJson again = recording.Requests().back();
    EXPECT_EQ(again["MFModelID"], "Frac_Pressure_G_Gc");
    EXPECT_NEAR(again["BasicPar"]["pstar"].get<double>(), Y / X, 1e-12 * Y / X);
}

TEST(MicroInjectionWindows, AfterClosureSegmentsGiveTheFracture) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    TMicroFixture f(true);
    auto w = f.Open<TACAAnalysisFrm>("TACAAnalysisFrm");
    const TAfterClosurePresenter& p = *w->Presenter();
    ASSERT_TRUE(p.Ready());
    ASSERT_TRUE(p.LinearLine().Fitted);
    ASSERT_TRUE(p.RadialLine().Fitted);
    ASSERT_TRUE(p.HasFracture()) << (f.Messages.empty() ? "" : f.Messages[0]);
    EXPECT_TRUE(w->LinearChart->ResultAnnotation->text().contains(QStringLiteral("闭合裂缝(Lf)")));
    EXPECT_TRUE(w->RadialChart->ResultAnnotation->text().contains(QStringLiteral("mR = ")));
    EXPECT_TRUE(w->LinearChart->ColorBand->Visible());
    // The stored linear segment from 30 to 60 min: its points' times.
    EXPECT_GE(p.LinearLine().StartMinutes, 30.0 - 1e-9);
    EXPECT_LT(p.LinearLine().StartMinutes, 32.0);

    // Opened on a saved analysis, the window files nothing.
    EXPECT_TRUE(FiledResults(f.Session, AfterClosureAnalMethTypeId).empty());
    f.Session.StoreChartPictures = true;

    // "删除该段" on the linear plot: its line and both notes' results go.
    const double start = p.Linear.StartX(), end = p.Linear.EndX();
    w->ChartClick(true, 0.5); // makes the linear plot the current one (band complete)
    w->N1Click();
    EXPECT_FALSE(p.LinearLine().Fitted);
    EXPECT_FALSE(w->LinearChart->ColorBand->Visible());
    EXPECT_FALSE(w->LinearChart->ResultAnnotation->visible());
    EXPECT_TRUE(FiledResults(f.Session, AfterClosureAnalMethTypeId).empty());

    // The segment picked again: the fracture is the document's, with both plots.
    w->ChartClick(true, start);
    w->ChartClick(true, end);
    ASSERT_TRUE(p.HasFracture()) << (f.Messages.empty() ? "" : f.Messages[0]);
    const TFracPressureACAFracture& fracture = w->Presenter()->Results()->Fracture;
    const std::map<std::string, double> filed = FiledResults(f.Session, AfterClosureAnalMethTypeId);
    ASSERT_EQ(filed.size(), 4u);
    EXPECT_NEAR(filed.at("80.6"), fracture.Lf, 1e-12 * fracture.Lf);
    EXPECT_NEAR(filed.at("80.7"), fracture.wf, 1e-12 * fracture.wf);
    // 1 mD = 9.869233e-4 um2.
    EXPECT_NEAR(filed.at("80.8"), fracture.Lk * 9.869233e-4, 1e-12 * fracture.Lk);
    EXPECT_NEAR(filed.at("80.9"), fracture.Rk * 9.869233e-4, 1e-12 * fracture.Rk);
    EXPECT_EQ(StoredPictures(f.Session, AfterClosureAnalMethTypeId),
              (std::vector<std::string>{"1 TXXLChart", "2 TXXLChart"}));
}

} // namespace
} // namespace tavix
