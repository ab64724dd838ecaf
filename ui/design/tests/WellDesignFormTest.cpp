// The design window on a demonstration document with the homogeneous model: a
// native design drawn into the table and the plots, the refusals that start no
// run, a run stopped and a window closed during a run waiting for its worker,
// the automatic design at the first show, a design carried to the next model by
// the main window's flags, and the parameter editor (an entry the model refuses
// among them) and results table as windows.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/design/ParamsEditorForm.h"
#include "tavix/ui/design/ResultViewForms.h"
#include "tavix/ui/design/WellDesignForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TDesignFixture {
    TDesignFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& c) {
            return Factory.CreateModel(code, c);
        };
        WriteDemoDocument(Session, Folder.Path() / "two-rate.tavix",
                          {.State = TDemoState::ModelChosen, .Test = TDemoTest::TwoRate});
    }

    std::unique_ptr<TWellDesignFrm> Open() {
        TWindowRegistry registry;
        RegisterDesignWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TWellDesignFrm", {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<TWellDesignFrm> w(dynamic_cast<TWellDesignFrm*>(made.release()));
        EXPECT_NE(w, nullptr);
        w->ShowMessage = [this](const std::string&, const std::string& text) {
            Messages.push_back(text);
        };
        w->OnRunFinished = [this] { ++Finished; };
        return w;
    }

    bool Run(TWellDesignFrm& w) {
        const int before = Finished;
        QTest::mouseClick(w.DesignBtn, Qt::LeftButton);
        return QTest::qWaitFor([&] { return Finished > before; }, 60000);
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TModelFactory Factory;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    std::atomic<int> Finished{0};
};

std::string Message(const char* key) {
    return GetMessageText(key, "chinese");
}

TEST(WellDesignWindow, NativeDesignFillsTheTableAndThePlots) {
    TDesignFixture f;
    auto w = f.Open();
    w->show();
    ASSERT_NE(w->ParamsEditor, nullptr);
    // Out of order on purpose: the run sorts them.
    w->SetRows({{"1", 24, 50, 0}, {"2", 0, 0, 0}, {"3", 72, 20, 0}});
    const double piBefore = f.Session.CurrentModel->Params.FindByCode("17.20")->Value;
    ASSERT_TRUE(f.Run(*w));
    ASSERT_TRUE(w->Design);
    const std::vector<TScheduleRow> rows = w->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Time, 24);
    const std::vector<double> expected = RowPressures(*w->Design, 3);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_NEAR(rows[r].Pressure, expected[r], 1e-6);
    }
    EXPECT_LT(rows[1].Pressure, piBefore);
    EXPECT_EQ(f.Session.CurrentModel->Params.FindByCode("17.20")->Value, piBefore);
    // Row 1 is the initial pressure; the period ends are the line source with
    // its skin summed over the rate steps (1.842e-3 mu B / (k h) dq (E1(rw^2 /
    // (4 a dt)) / 2 + S), a = 3.6 k / (phi mu ct) m2/h; the storage of 1e-5
    // m3/MPa has long ended there).
    const TWellDataRecord& well = f.Session.AnalysisParams;
    const TParamItems& params = f.Session.CurrentModel->Params;
    const double k = params.FindByCode("17.3")->Value, skin = params.FindByCode("17.2")->Value;
    ASSERT_LT(params.FindByCode("17.1")->Value, 1e-3);
    const auto drop = [&](double t) {
        double sum = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const double dt = t - rows[i - 1].Time;
            if (dt > 0) {
                const double a = 3.6 * k / (well.phi() * well.mu() * well.Ct());
                sum += (rows[i].Rate - (i >= 2 ? rows[i - 1].Rate : 0.0)) *
                       (-0.5 * std::expint(-well.rw() * well.rw() / (4 * a * dt)) + skin);
            }
        }
        return 1.842e-3 * well.mu() * well.B() / (k * well.h()) * sum;
    };
    EXPECT_EQ(rows[0].Pressure, piBefore);
    for (std::size_t r = 1; r < 3; ++r) {
        EXPECT_NEAR(rows[r].Pressure, piBefore - drop(rows[r].Time), 2e-3 * drop(rows[1].Time))
            << "row " << r + 1;
    }
    // The sorted schedule is the document's design rate history.
    const TTestDataRecord& saved = f.Session.DataManager()->AnalysisData.DWRateHistory;
    ASSERT_EQ(saved.Count, 3);
    EXPECT_EQ(saved.Time[2], 24);
    EXPECT_EQ(w->ModelPressureSeries->Count(), w->Design->History.Count);
    EXPECT_GT(w->DeltaPSeries->Count(), 90); // the first period, its start left out
    EXPECT_GT(w->SLPDSeries->Count(), 90);
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_EQ(f.Main->BusyCount(), 0);
    // A double click in the second period shows it.
    w->ShowPeriodAt(30);
    EXPECT_NEAR(w->Plots.Dp.back(),
                std::fabs(w->Design->History.Value[201] - w->Design->History.Value[101]), 1e-9);

    // A failed run (a reply refused with its message) tells why and draws nothing
    // new: the previous design, its table pressures and plots stay.
    const int drawn = w->ModelPressureSeries->Count();
    const int logLog = w->DeltaPSeries->Count();
    w->RunOverride = [](const std::atomic<bool>&) {
        return TDesignOutcome{std::nullopt, std::nullopt, "压力\\流量历史计算异常!", false};
    };
    w->SetRows({{"1", 0, 0, 0}, {"2", 10, 80, 0}});
    ASSERT_TRUE(f.Run(*w));
    EXPECT_EQ(f.Messages.back(), Message("message337") + "\n压力\\流量历史计算异常!");
    EXPECT_EQ(w->ModelPressureSeries->Count(), drawn);
    EXPECT_EQ(w->DeltaPSeries->Count(), logLog);
    EXPECT_EQ(w->Schedule.Count, 3);
}

// The rectangles of an axis's tick labels where the plot drew them last, in the
// order of the ticks.
std::vector<QRect> DrawnLabelBoxes(const QCPAxis* axis) {
    const QFontMetrics metrics(axis->tickLabelFont());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    std::vector<QRect> boxes;
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
        if (!axis->range().contains(ticks[i])) {
            continue;
        }
        QRect box = metrics.boundingRect(QRect(), Qt::TextDontClip | Qt::AlignCenter, labels[i]);
        const int at = static_cast<int>(std::lround(axis->coordToPixel(ticks[i])));
        box.moveCenter(axis->orientation() == Qt::Horizontal ? QPoint(at, 0) : QPoint(0, at));
        boxes.push_back(box);
    }
    return boxes;
}

// The history plot beside the schedule is narrow: at the design window's size
// on a 1366x768 screen, and as the window is made narrower (the plots keep
// their room, the parameter editor scrolls), its time and pressure labels
// stand apart, at least two of them, and the time axis still spans the
// schedule.
TEST(WellDesignWindow, HistoryPlotLabelsNeverRunTogether) {
    TDesignFixture f;
    auto w = f.Open();
    w->resize(1366, 605); // the design window on a 1366x768 screen
    w->show();
    ASSERT_TRUE(f.Run(*w));
    ASSERT_TRUE(w->Design);
    for (const int width : {1366, 1024, 800}) {
        SCOPED_TRACE(width);
        w->resize(width, 605);
        QTest::qWait(50);
        QApplication::processEvents();
        for (const QCPAxis* axis : {w->HistoryChart->xAxis, w->HistoryChart->yAxis}) {
            const std::vector<QRect> boxes = DrawnLabelBoxes(axis);
            ASSERT_GE(boxes.size(), 2u) << axis->label().toStdString();
            for (std::size_t i = 1; i < boxes.size(); ++i) {
                EXPECT_FALSE(boxes[i].intersects(boxes[i - 1]))
                    << axis->label().toStdString() << ": "
                    << axis->tickVectorLabels()[static_cast<int>(i) - 1].toStdString() << " and "
                    << axis->tickVectorLabels()[static_cast<int>(i)].toStdString();
            }
        }
        const QCPRange time = w->HistoryChart->xAxis->range();
        EXPECT_LE(time.lower, w->Schedule.Time[1]);
        EXPECT_GE(time.upper, w->Schedule.Time[static_cast<std::size_t>(w->Schedule.Count)]);
    }
}

TEST(WellDesignWindow, RefusalsStartNoRun) {
    TDesignFixture f;
    auto w = f.Open();
    w->show();
    int runs = 0;
    w->RunOverride = [&runs](const std::atomic<bool>&) {
        ++runs;
        return TDesignOutcome{};
    };
    // A repeated time is marked and refused.
    w->SetRows({{"1", 0, 0, 0}, {"2", 24, 50, 0}, {"3", 24, 20, 0}});
    EXPECT_FALSE(w->DesignBtnClick());
    EXPECT_EQ(f.Messages.back(), Message("message336"));
    EXPECT_EQ(w->Rows()[2].Number, "! 3");
    // An editor entry out of range: its message, nothing written, no run.
    w->SetRows({{"1", 0, 0, 0}, {"2", 24, 50, 0}});
    TParam& storage = *f.Session.CurrentModel->Params.FindByCode("17.1");
    const double before = storage.Value;
    ASSERT_FALSE(w->ParamsEditor->ValueEdits.empty());
    for (QLineEdit* e : w->ParamsEditor->ValueEdits) {
        e->setText(QStringLiteral("abc"));
    }
    EXPECT_FALSE(w->DesignBtnClick());
    EXPECT_NE(f.Messages.back().find(Message("message4060")), std::string::npos);
    EXPECT_EQ(storage.Value, before);
    EXPECT_EQ(runs, 0);
}

// A run that goes on until it is told to stop.
TDesignWorker::TRun UntilStopped(std::atomic<bool>& started, std::atomic<bool>& sawStop) {
    return [&started, &sawStop](const std::atomic<bool>& stop) {
        started = true;
        while (!stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sawStop = true;
        return TDesignOutcome{};
    };
}

TEST(WellDesignWindow, StoppedRunAndCloseDuringARunWaitsForTheWorker) {
    TDesignFixture f;
    auto w = f.Open();
    w->show();
    w->SetRows({{"1", 0, 0, 0}, {"2", 24, 50, 0}});
    std::atomic<bool> started{false}, sawStop{false};
    w->RunOverride = UntilStopped(started, sawStop);
    ASSERT_TRUE(w->DesignBtnClick());
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    EXPECT_TRUE(w->Running());
    EXPECT_FALSE(w->DesignBtn->isEnabled());
    EXPECT_EQ(f.Main->BusyCount(), 1);
    const int before = f.Finished;
    w->StopDesign();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Finished > before; }, 5000));
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(f.Messages.back(), Message("message4074"));
    EXPECT_FALSE(w->Design); // nothing drawn from a stopped run
    EXPECT_TRUE(w->DesignBtn->isEnabled());

    // Closing during a run stops the worker and returns only when it has ended.
    started = false;
    sawStop = false;
    ASSERT_TRUE(w->DesignBtnClick());
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    w->close();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(w->Running());
    QTest::qWait(20); // the outcome queued for the closed window is not drawn
    EXPECT_EQ(f.Main->BusyCount(), 0);
}

TEST(WellDesignWindow, AutomaticDesignAtFirstShowKeepsTheModifiedFlag) {
    TDesignFixture f;
    f.Session.SetModified(false);
    auto w = f.Open();
    w->CurvesShownAtLoad = true; // the document has pressure data
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Finished > 0; }, 60000));
    EXPECT_TRUE(w->Design);
    EXPECT_FALSE(f.Session.IsModified());
    // The schedule came from the document's rate history.
    EXPECT_EQ(static_cast<int>(w->Rows().size()),
              f.Session.DataManager()->AnalysisData.RateHistory.Count);
}

// The period shown is chosen in the list as well as by a double click; an edit
// of the table is the document's design schedule at once; a window opened on a
// document that keeps a design draws it again, with its pressures, and leaves
// the modified flag as it was.
TEST(WellDesignWindow, ThePeriodListTheKeptScheduleAndItsDesignAgain) {
    TDesignFixture f;
    {
        auto w = f.Open();
        w->show();
        ASSERT_TRUE(f.Run(*w));
        ASSERT_EQ(w->cbPeriod->count(), 2);
        EXPECT_EQ(w->cbPeriod->currentIndex(), 0);
        const TPeriodPlots first = w->Plots;
        w->cbPeriod->setCurrentIndex(1);
        Q_EMIT w->cbPeriod->activated(1);
        EXPECT_EQ(w->Plots.Dp.size(), 101u);
        EXPECT_NE(w->Plots.Dp.back(), first.Dp.back());
        // A double click on the first period puts the list back on it.
        w->ShowPeriodAt(w->Schedule.Time[1] + 1);
        EXPECT_EQ(w->cbPeriod->currentIndex(), 0);

        // An edit without a design run is kept.
        f.Session.SetModified(false);
        w->DataTree->item(2, 2)->setText("75");
        const TTestDataRecord& kept = f.Session.DataManager()->AnalysisData.DWRateHistory;
        ASSERT_EQ(kept.Count, 3);
        EXPECT_EQ(kept.Value[3], 75);
        EXPECT_TRUE(f.Session.IsModified());
        w->close();
    }
    f.Session.SetModified(false);
    const int before = f.Finished;
    auto again = f.Open();
    again->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Finished > before; }, 60000));
    ASSERT_TRUE(again->Design);
    const std::vector<TScheduleRow> rows = again->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Rate, 75);
    EXPECT_NE(rows[2].Pressure, 0);
    EXPECT_FALSE(f.Session.IsModified());
}

TEST(WellDesignWindow, ModelJustChosenStartsFromTheLastDesign) {
    TDesignFixture f;
    DesignParamMemory() = {{"17.1", 0.02, 0.001, 1, 0.02}, {"99.9", 5, 0, 10, 5}};
    auto w = f.Open();
    w->ModelJustSelected = true;
    w->show();
    const TParam& storage = *f.Session.CurrentModel->Params.FindByCode("17.1");
    EXPECT_EQ(storage.Value, 0.02);
    EXPECT_EQ(storage.MaxValue, 1);
    EXPECT_EQ(f.Finished, 0); // no automatic design for a model just chosen
    DesignParamMemory().clear();
}

// The main window's side as the design window's registration reads it.
class TFlagsMain : public IMainWindow {
public:
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Analysis_; }

private:
    TAnalysisContext Analysis_;
};

// A design carried from one model to the next: a design run on the
// homogeneous model with a storage the user set, then another model chosen
// (the main window's ModelJustSelected): the window made by the registry with
// that flag starts the new model's shared parameters from the last design, and
// runs no design of its own at the first show; a window made for a loaded
// document whose curves were shown (CurvesShownAtLoad) runs one.
TEST(WellDesignWindow, ADesignIsCarriedFromOneModelToTheNext) {
    TDesignFixture f;
    TFlagsMain main;
    const auto open = [&] {
        TWindowRegistry registry;
        RegisterDesignWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TWellDesignFrm", {nullptr, &f.Session, f.Main.get(), &main});
        std::unique_ptr<TWellDesignFrm> w(dynamic_cast<TWellDesignFrm*>(made.release()));
        EXPECT_NE(w, nullptr);
        w->ShowMessage = [&f](const std::string&, const std::string& text) {
            f.Messages.push_back(text);
        };
        w->OnRunFinished = [&f] { ++f.Finished; };
        return w;
    };
    f.Session.CurrentModel->Params.FindByCode("17.1")->Value = 0.037;
    {
        auto w = open();
        w->show();
        ASSERT_TRUE(f.Run(*w));
        ASSERT_TRUE(w->Design);
    }
    const std::string code = f.Session.CurrentModel->ModelCode;
    f.Session.CurrentModel = f.Factory.CreateModel(
        "AAAAAAABAA",
        {.Document = f.Session.DataManager(), .Language = "chinese", .UnitSystem = "StandUnit"});
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    ASSERT_NE(f.Session.CurrentModel->ModelCode, code);
    ASSERT_NE(f.Session.CurrentModel->Params.FindByCode("17.1")->Value, 0.037);
    main.Analysis().ModelJustSelected = true;
    const int runs = f.Finished;
    {
        auto w = open();
        EXPECT_TRUE(w->ModelJustSelected);
        w->show();
        QTest::qWait(50);
        EXPECT_EQ(f.Session.CurrentModel->Params.FindByCode("17.1")->Value, 0.037);
        EXPECT_EQ(f.Finished, runs);
    }
    main.Analysis().ModelJustSelected = false;
    main.Analysis().CurvesShownAtLoad = true;
    for (auto& p : f.Session.CurrentModel->Params) {
        if (p->Symbol == "d") {
            p->Value = 100; // the fault's distance, which the run checks in its range
        }
    }
    auto w = open();
    EXPECT_TRUE(w->CurvesShownAtLoad);
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Finished > runs; }, 60000));
    EXPECT_TRUE(w->Design);
    DesignParamMemory().clear();
}

TEST(ParamsEditorWindow, ModalOkWritesAndClosesEmbeddedNeverCloses) {
    TDesignFixture f;
    TParamsEditorFrm modal(&f.Session, 0);
    modal.show();
    ASSERT_FALSE(modal.ValueEdits.empty());
    TParam& skin = *f.Session.CurrentModel->Params.FindByCode("17.2");
    const int row = f.Session.CurrentModel->Params.IndexOfCode("17.2");
    modal.ValueEdits[static_cast<std::size_t>(row)]->setText(QStringLiteral("4.5"));
    EXPECT_TRUE(modal.OkBtnClick());
    EXPECT_EQ(skin.Value, 4.5);
    EXPECT_EQ(modal.result(), QDialog::Accepted);
    EXPECT_FALSE(modal.isVisible());

    TParamsEditorFrm embedded(&f.Session, TParamsEditorFrm::EmbeddedTag);
    embedded.show();
    EXPECT_FALSE(embedded.Panel1->isVisible());
    EXPECT_TRUE(embedded.OkBtnClick());
    EXPECT_TRUE(embedded.isVisible());
}

// Values each in its range that the model refuses together: the two zones of
// different thickness, the outer one a tenth as thick, take an open interval
// starting 0.45 h above the outer zone's top (inside the inner zone) and refuse
// one a whole h above it. The refusal says the model's reason, keeps the editor
// open with the text typed and leaves the model's values as they were.
TEST(ParamsEditorWindow, AnEntryTheModelRefusesIsRefusedWithItsReason) {
    TDesignFixture f;
    const TWellDataRecord& well = f.Session.AnalysisParams;
    f.Session.CurrentModel = f.Factory.CreateModel(
        "AAAAAFAAAA", {.Document = f.Session.DataManager(),
                       .Language = "chinese",
                       .UnitSystem = "StandUnit",
                       .Context = TakeModelContext(*f.Session.DataManager(),
                                                   f.Session.CurrentState.PrepareToolBool, &well)});
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    TParamItems& params = f.Session.CurrentModel->Params;
    struct TChartsMain : TFlagsMain {
        TChartContext Context;
        std::unique_ptr<TChartSeriesManager> Charts;
        IAnalysisCharts& AnalysisCharts() const override { return *Charts; }
    } main;
    main.Charts = std::make_unique<TChartSeriesManager>(f.Session, &main.Context);
    const double h = well.h(), rw = well.rw();
    ASSERT_GT(h, 0);
    const auto type = [&](TParamsEditorFrm& editor, double depth) {
        const std::pair<const char*, double> values[] = {
            {"17.3", 0.05}, {"31.2", 0.05},    {"57.3", 0.25},    {"57.4", 0.25}, {"17.2", 1},
            {"17.1", 0.02}, {"18.4", 20 * rw}, {"58.0", 0.1 * h}, {"51.3", 0.5},  {"58.1", depth}};
        for (const auto& [code, value] : values) {
            const int row = params.IndexOfCode(code);
            ASSERT_GE(row, 0) << code;
            editor.ValueEdits[static_cast<std::size_t>(row)]->setText(
                QString::number(value, 'g', 12));
        }
    };
    std::vector<std::string> said;
    TParamsEditorFrm accepted(&f.Session, 0);
    accepted.Main = &main;
    accepted.ShowMessage = [&](const std::string&, const std::string& text) {
        said.push_back(text);
    };
    accepted.show();
    type(accepted, -0.45 * h);
    EXPECT_TRUE(accepted.OkBtnClick()) << (said.empty() ? std::string() : said.back());
    EXPECT_DOUBLE_EQ(params.FindByCode("58.1")->Value, -0.45 * h);

    TParamsEditorFrm refused(&f.Session, 0);
    refused.Main = &main;
    refused.ShowMessage = accepted.ShowMessage;
    refused.show();
    type(refused, -h);
    said.clear();
    f.Session.SetModified(false);
    EXPECT_FALSE(refused.OkBtnClick());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("open interval outside the inner zone"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].rfind(Message("message7640").substr(0, 12), 0), 0u) << said[0];
    EXPECT_TRUE(refused.isVisible());
    const int depthRow = params.IndexOfCode("58.1");
    EXPECT_EQ(refused.ValueEdits[static_cast<std::size_t>(depthRow)]->text().toDouble(), -h);
    EXPECT_DOUBLE_EQ(params.FindByCode("58.1")->Value, -0.45 * h);
    EXPECT_FALSE(f.Session.IsModified());
}

// "模型补录参数" runs the thermal-recovery dialog TRcmxParamFrm through the main
// window (the dialog, in the model-selection library, stores the ten values as
// base parameters "45.0" to "45.9"; here the main window plays its OK), and the
// thermal-recovery model then computes with them: its curve is that of a
// model made afresh from the document. A dialog cancelled changes nothing.
TEST(ParamsEditorWindow, TheThermalDialogReachesTheThermalModel) {
    TDesignFixture f;
    const TWellDataRecord& well = f.Session.AnalysisParams;
    const auto make = [&] {
        return f.Factory.CreateModel(
            "AAADAAWAAA",
            {.Document = f.Session.DataManager(),
             .Language = "chinese",
             .UnitSystem = "StandUnit",
             .Context = TakeModelContext(*f.Session.DataManager(),
                                         f.Session.CurrentState.PrepareToolBool, &well)});
    };
    f.Session.CurrentModel = make(); // the model chosen
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    TModel& model = *f.Session.CurrentModel;
    model.Params.FindByCode("45.1")->Value = 1.0;
    model.Params.FindByCode("45.2")->Value = 0.5;
    model.Params.FindByCode("45.7")->Value = 2e-4; // the coupling factor X
    // The curve at tD 1e4 with the composite's own dimensionless values (CD 100,
    // no skin) and the coupling of the fit list.
    const std::unique_ptr<TModel> defaults = make();
    const auto curve = [&](TModel& m) {
        m.ToDimensionless(well);
        for (const char* code : {"34.1", "18.5", "18.6", "18.4", "44.9", "46.1"}) {
            m.DimensionlessParams.FindByCode(code)->Value =
                defaults->DimensionlessParams.FindByCode(code)->Value;
        }
        m.DimensionlessParams.FindByCode("17.1")->Value = 100.0;
        m.DimensionlessParams.FindByCode("17.2")->Value = 0.0;
        return m.DimensionlessPressure(1e4);
    };
    const double before = curve(model);

    struct TDialogMain : TFlagsMain {
        std::vector<std::string> Opened;
        std::function<bool()> Dialog;
        bool RunModalWindow(std::string_view name) override {
            Opened.emplace_back(name);
            return Dialog();
        }
    } main;
    TParamItems& base = f.Session.DataManager()->BaseData.BaseParams;
    // Depth, beta, thermal skin, gradient, conductivity, injection and surface
    // temperatures, density, specific heat, rate.
    const std::pair<const char*, double> typed[] = {
        {"45.0", 1000}, {"45.1", 0.7}, {"45.2", 5},   {"45.3", 0.03}, {"45.4", 2.5},
        {"45.5", 250},  {"45.6", 20},  {"45.7", 900}, {"45.8", 4.2},  {"45.9", 1e-3}};
    TWindowRegistry registry;
    RegisterDesignWindows(registry);
    std::unique_ptr<QWidget> made =
        registry.Create("TParamsEditorFrm", {nullptr, &f.Session, f.Main.get(), &main});
    auto* editor = dynamic_cast<TParamsEditorFrm*>(made.get());
    ASSERT_NE(editor, nullptr);
    editor->show();
    f.Session.SetModified(false);
    main.Dialog = [] { return false; }; // cancelled
    QTest::mouseClick(editor->btn1, Qt::LeftButton);
    EXPECT_FALSE(f.Session.IsModified());
    EXPECT_TRUE(curve(model) == before || (std::isnan(before) && std::isnan(curve(model))));
    main.Dialog = [&] {
        for (const auto& [code, value] : typed) {
            base.FindByCode(code)->Value = value;
        }
        return true;
    };
    QTest::mouseClick(editor->btn1, Qt::LeftButton);
    EXPECT_EQ(main.Opened, (std::vector<std::string>{"TRcmxParamFrm", "TRcmxParamFrm"}));
    EXPECT_TRUE(f.Session.IsModified());

    const double after = curve(model);
    auto fresh = make();
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < model.Params.Count(); ++i) {
        fresh->Params[i].Value = model.Params[i].Value;
    }
    const double expected = curve(*fresh);
    ASSERT_TRUE(std::isfinite(expected)) << fresh->Status;
    EXPECT_NEAR(after, expected, 1e-12 * expected);
    EXPECT_FALSE(after == before);
}

TEST(ResultTableWindow, InterpretationTableFilledWhenShown) {
    TDesignFixture f;
    TResultViewFrm table(&f.Session);
    table.show();
    ASSERT_GT(table.lstTree->topLevelItemCount(), 5);
    EXPECT_EQ(table.lstTree->topLevelItem(0)->text(0), QStringLiteral("拟合分析结果"));
    // Its texts in English, and its heading rows readable: dark text, not
    // yellow on white.
    table.ApplyLanguage("english");
    EXPECT_EQ(table.windowTitle(), QStringLiteral("Interpretation results"));
    EXPECT_EQ(table.lstTree->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_EQ(table.btn1->text(), QStringLiteral("Close"));
    for (int i = 0; i < table.lstTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = table.lstTree->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == QStringLiteral("header")) {
            EXPECT_LT(item->foreground(0).color().lightness(), 100) << i;
        }
    }
    TResultOtherViewFrm other(&f.Session);
    // Both tables' column headers in the chosen language, from the language
    // files (the analysis table beside the straight-line window kept Chinese).
    const std::pair<const char*, QStringList> headers[] = {{"english", {"Name", "Value", "Unit"}},
                                                           {"chinese", {"名称", "数值", "单位"}},
                                                           {"english", {"Name", "Value", "Unit"}}};
    for (const auto& [language, wanted] : headers) {
        for (TLanguageFrm* form :
             {static_cast<TLanguageFrm*>(&table), static_cast<TLanguageFrm*>(&other)}) {
            form->ApplyLanguage(language);
            QTreeWidget* tree = form->findChild<QTreeWidget*>(QStringLiteral("lstTree"));
            ASSERT_NE(tree, nullptr);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(tree->headerItem()->text(c), wanted[c])
                    << form->objectName().toStdString() << " " << language << " " << c;
        }
    }
    bool released = false;
    other.OnReleased = [&released] { released = true; };
    other.show();
    QTest::mouseClick(other.btn1, Qt::LeftButton);
    EXPECT_TRUE(released);
    EXPECT_FALSE(other.isVisible());
}

// The values stay in sight: a long caption row (the note that names the
// match's results the answer) is spanned across the row and does not widen the
// name column, and in the narrow analysis table beside the plots the long names
// are elided (their tooltip whole) rather than the values pushed out.
TEST(ResultTableWindow, ValuesStayInSightBesideLongNames) {
    TDesignFixture f;
    TResultViewFrm interpretation(&f.Session);
    TResultOtherViewFrm analysis(&f.Session);
    const std::string note = "Model (match): The answer is the match's; the straight-line results "
                             "check it, each from its plot and clock.";
    const std::string longName = "Pressure at the end of the period(pB)";
    const struct {
        QWidget* Form;
        QTreeWidget* Tree;
        int Width;
    } cases[] = {{&interpretation, interpretation.lstTree, 560},
                 {&analysis, analysis.lstTree, 290}};
    for (const auto& c : cases) {
        c.Form->resize(c.Width, 400);
        c.Form->show();
        FillResultTree(c.Tree, {{"Matched analysis results", "", "", true},
                                {note, "", "", false},
                                {longName, "27.914892", "MPa", false}});
        QApplication::processEvents();
        const QString name = c.Form->objectName();
        EXPECT_TRUE(c.Tree->topLevelItem(1)->isFirstColumnSpanned()) << name.toStdString();
        EXPECT_FALSE(c.Tree->topLevelItem(2)->isFirstColumnSpanned()) << name.toStdString();
        EXPECT_EQ(c.Tree->topLevelItem(2)->toolTip(0), QString::fromStdString(longName));
        const QFontMetrics metrics(c.Tree->font());
        EXPECT_LE(c.Tree->header()->sectionPosition(1) +
                      metrics.horizontalAdvance(QStringLiteral("27.914892")),
                  c.Tree->viewport()->width())
            << name.toStdString();
    }
}

// A selected row stays readable: its text stands out from the selection's
// background, for a plain row and for a segment's header row (the text was
// drawn in the selection's text colour on the item style's white and
// vanished).
TEST(ResultTableWindow, ASelectedRowIsReadable) {
    TDesignFixture f;
    TResultOtherViewFrm analysis(&f.Session);
    analysis.resize(320, 300);
    analysis.show();
    QTreeWidget* tree = analysis.lstTree;
    FillResultTree(tree, {{"Fracture radial flow:", "", "", true},
                          {"Permeability(K)", "0.200061", "um2", false}});
    QApplication::processEvents();
    const auto lightness = [](QRgb c) { return QColor(c).lightness(); };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QTreeWidgetItem* item = tree->topLevelItem(row);
        tree->setCurrentItem(item);
        item->setSelected(true);
        QApplication::processEvents();
        const QRect area = tree->visualItemRect(item).adjusted(2, 2, -2, -2);
        const QImage image = tree->viewport()->grab(area).toImage();
        // The background is the row's most common colour; the text the pixels
        // farthest from it in lightness.
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        ASSERT_FALSE(counts.empty());
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        int contrast = 0;
        for (const auto& [colour, n] : counts)
            contrast = std::max(contrast, std::abs(lightness(colour) - lightness(background)));
        EXPECT_GE(contrast, 100) << "background " << QColor(background).name().toStdString();
    }
}

// The analysis table names each straight line by its plot's title and the
// clock in words with its symbol, in the language (the titles were read
// without it and came out empty: "Straight line:  (Δte)"; the symbol alone,
// "Semilog plot (tesup)", named no method a user knows).
TEST(ResultTableWindow, StraightLinesNamedByTheirPlotAndClock) {
    TDesignFixture f;
    TDataManager* document = f.Session.DataManager();
    ASSERT_NE(document, nullptr);
    // The demonstration's buildup after two rates on its second clock, the
    // superposition equivalent time.
    document->BuildPeriodCoordinateSystems(f.Session.CurrentState.CurrentPeriodId, "english",
                                           "StandUnit", 1);
    ASSERT_EQ(document->Coordinates.GetItem(document->Coordinates.CurrentIndex).Number, 5);
    const auto radial = CreateFlowSegment(2, 0);
    const auto linear = CreateFlowSegment(5, 0);
    const struct {
        const char* Language;
        std::string LogLog, Semilog, Linear;
    } cases[] = {{"english", "Log-log plot, superposition equivalent time (tesup)",
                  "Semilog plot, superposition equivalent time (tesup)",
                  "Linear-flow plot, superposition equivalent time (tesup)"},
                 {"chinese", "双对数图，叠加当量时间坐标 (tesup)",
                  "半对数图，叠加当量时间坐标 (tesup)", "线性流图，叠加当量时间坐标 (tesup)"}};
    for (const auto& c : cases) {
        const TAnalysisTreeLabels labels = StraightLineLabels(*document, c.Language);
        const auto endsWith = [](const std::string& text, const std::string& end) {
            return text.size() > end.size() + 2 && text.ends_with(": " + end);
        };
        EXPECT_TRUE(endsWith(labels.LogLog, c.LogLog)) << labels.LogLog;
        ASSERT_TRUE(labels.PlotOf);
        EXPECT_TRUE(endsWith(labels.PlotOf(*radial), c.Semilog)) << labels.PlotOf(*radial);
        EXPECT_TRUE(endsWith(labels.PlotOf(*linear), c.Linear)) << labels.PlotOf(*linear);
    }
}

TEST(WellDesignWindow, EveryTextIsInBothLanguageFiles) {
    TDesignFixture f;
    auto w = f.Open();
    w->show(); // the editor is embedded at the first show
    ASSERT_NE(w->ParamsEditor, nullptr);
    TResultOtherViewFrm other(&f.Session);
    TResultViewFrm results(&f.Session);
    const fs::path languages = ProgramData / "Config" / "language";
    // The unit labels are filled while the program runs; the rate schedule's
    // tool bar "»" menu shows no title.
    const std::set<std::string> runtime = {"R_Unit",        "Thickness_Unit", "Porosity_Unit",
                                           "Pressure_Unit", "B_Unit",         "U_Unit",
                                           "u2_Unit",       "Ct_Unit",        "ToolBar1Overflow"};
    for (const char* language : {"chinese", "english"}) {
        const TIniFile ini(languages / (std::string(language) + ".ini"));
        for (QWidget* form :
             {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(w->ParamsEditor),
              static_cast<QWidget*>(&other), static_cast<QWidget*>(&results)}) {
            const std::string section = form->objectName().toStdString();
            std::set<std::string> keys = {section + ".Caption"};
            test::CollectCaptionKeys(form, runtime, keys);
            for (const std::string& key : keys) {
                EXPECT_TRUE(ini.ValueExists(section, key))
                    << language << " [" << section << "] " << key;
            }
        }
    }
    // The English tool bar, columns and plot titles whatever the files say.
    w->ApplyLanguage("english");
    EXPECT_EQ(w->AddRowBtn->text(), "Add row");
    EXPECT_EQ(w->DataTree->horizontalHeaderItem(2)->text(), "flowrate(m^3/d)");
    EXPECT_EQ(w->HistoryChart->TitleText(), "Test overview");
    EXPECT_EQ(w->DesignBtn->text(), "Design");
}

} // namespace
} // namespace tavix
