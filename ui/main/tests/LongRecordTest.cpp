// A long gauge record in the main window: selecting a period of a 500,000-sample
// record thins the pressure history (the analysis module's thinning, 100 points
// per log cycle of each period) before the period is computed and drawn; the
// history plot draws the thinned samples and says how many of the record's it
// shows, and the thinned curve keeps the period's shape.
//
// The record is a synthetic drawdown and buildup of its own (a storage-like
// exponential and a logarithmic term, by superposition), read by a gauge with a
// resolution of 0.001 MPa, sampled every 0.52 s for 72 h.

#include "ProgramFixture.h"

#include "EmbeddedRunnerTestSupport.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::TProgram;

constexpr double Resolution = 0.001;              // MPa, the gauge's
constexpr double ProducingTime = 24, ShutIn = 48; // h
constexpr int Samples = 500000;

// The pressure drop of a unit rate after a time t (h): a storage-like exponential
// rise and a logarithmic late behaviour.
double UnitDrop(double t) {
    return t <= 0 ? 0.0 : 2.0 * (1 - std::exp(-t / 0.05)) + 0.5 * std::log1p(t / 0.1);
}

// The well's pressure (MPa): 30 MPa initial, the drop of the drawdown and its
// superposed end; the gauge reads it rounded to its resolution.
double Pressure(double t) {
    return 30 - UnitDrop(t) + UnitDrop(t - ProducingTime);
}
double Gauge(double t) {
    return std::round(Pressure(t) / Resolution) * Resolution;
}

TDemoRecord LongRecord(int samples = Samples) {
    TDemoRecord r;
    r.RateTimes = {0, 0, ProducingTime, ProducingTime + ShutIn};
    r.Rates = {0, 0, 100, 0};
    r.RatePressures = {0, Gauge(0), Gauge(ProducingTime), Gauge(ProducingTime + ShutIn)};
    r.Times = {0};
    r.Pressures = {0};
    const double step = (ProducingTime + ShutIn) / samples;
    for (int i = 0; i < samples; ++i) {
        r.Times.push_back(step * (i + 1));
        r.Pressures.push_back(Gauge(r.Times.back()));
    }
    r.SelectedPeriod = 2;
    r.SelectedPeriodType = 2;
    return r;
}

lundertest::TSuiteRunner& ThinningSuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-long-record",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .FailWhenTaken = true});
    return suite;
}

// The linear interpolation of a record (times increasing, 1-based) at t.
double Interpolate(const TaryDouble& t, const TaryDouble& p, int n, double x) {
    const auto first = t.begin() + 1, last = t.begin() + n + 1;
    auto it = std::lower_bound(first, last, x);
    if (it == first)
        return p[1];
    if (it == last)
        return p[static_cast<size_t>(n)];
    const auto j = static_cast<size_t>(it - t.begin());
    const double w = (x - t[j - 1]) / (t[j] - t[j - 1]);
    return p[j - 1] + w * (p[j] - p[j - 1]);
}

// Opens the record in the program.
void OpenLongRecord(TProgram& p, int samples) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::Imported;
    spec.Record = LongRecord(samples);
    const fs::path file = test::WriteDemo(p.Folder.Path() / "long.tavix", spec);
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(p.Session().DataManager()->AnalysisData.CurrentData.Count, samples);
}

// Selects the open record's shut-in as the user does: a double click on the
// history plot.
void SelectShutIn(TProgram& p) {
    TBaseChart& history = *p.Window->AnalysisPlots()->Charts().HistoryChart();
    const QRect r = history.axisRect()->rect();
    QTest::mouseDClick(
        &history, Qt::LeftButton, {},
        {static_cast<int>(history.xAxis->coordToPixel(ProducingTime + 10)), r.center().y()});
}

void OpenAndSelectShutIn(TProgram& p, int samples) {
    ASSERT_NO_FATAL_FAILURE(OpenLongRecord(p, samples));
    SelectShutIn(p);
}

TEST(LongRecord, SelectingAPeriodOfALongRecordDrawsTheThinnedHistoryWithItsShape) {
    lundertest::TBorrowedRunner borrowed(ThinningSuite().Runner());
    TdmModel python(borrowed);
    TProgram p;
    ASSERT_NO_FATAL_FAILURE(OpenAndSelectShutIn(p, Samples));
    TChartSeriesManager& charts = p.Window->AnalysisPlots()->Charts();
    TBaseChart& history = *charts.HistoryChart();
    const TAnalysisDataManager& a = p.Session().DataManager()->AnalysisData;
    ASSERT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodType, 2) << "a buildup";

    // Thinned: a few hundred points per period in place of the whole record, and
    // the history plot draws those.
    const int n = a.PressureHistory.Count;
    EXPECT_GT(n, 200);
    EXPECT_LT(n, LongHistoryPoints);
    EXPECT_EQ(charts.HistoryActual->Count(), n);
    EXPECT_EQ(a.CurrentData.Count, Samples) << "the gauge's record itself is kept";
    // The plot says how many points it shows of how many.
    auto* count = history.findChild<QCPItemText*>(QStringLiteral("ThinnedPointCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->visible());
    EXPECT_EQ(count->text().toStdString(),
              GetMessageText("message4841", "chinese") + std::to_string(n) +
                  GetMessageText("message4842", "chinese") + std::to_string(Samples) +
                  GetMessageText("message4843", "chinese"));
    // It stands in the margin over the plot's area, on the plot but over no point.
    history.replot();
    EXPECT_LE(count->bottom->pixelPosition().y(), history.axisRect()->top() + 1);
    EXPECT_GE(count->top->pixelPosition().y(), 0);

    // The shape: at every sample time of the record the thinned history, drawn
    // straight between its points, lies within the gauge's resolution of the
    // pressure the gauge read. The thinned points are samples of the record
    // (half a step of rounding off the pressure) and between them the curve bends
    // by at most 0.00013 MPa (a step of 1/100 of a log cycle over the exponential
    // of the first minutes of the shut-in), so 0.63 of a step at worst.
    double worst = 0;
    for (int i = 1; i <= Samples; ++i) {
        const double t = a.CurrentData.Time[static_cast<size_t>(i)];
        worst = std::max(
            worst, std::fabs(Interpolate(a.PressureHistory.Time, a.PressureHistory.Value, n, t) -
                             Pressure(t)));
    }
    EXPECT_LE(worst, Resolution) << "worst " << worst;

    // The period's own points run from the first seconds of the shut-in to its end,
    // and its changes start at the shut-in.
    const TData& d = a.PeriodData;
    ASSERT_GT(d.Count, 100);
    EXPECT_LT(d.DT[2], 1e-3);
    EXPECT_NEAR(d.DT[static_cast<size_t>(d.Count)], ShutIn, 0.01);
    EXPECT_NEAR(a.FirstPointX, ProducingTime, 1e-3);
    EXPECT_NEAR(d.DP[static_cast<size_t>(d.Count)],
                Gauge(ProducingTime + ShutIn) - Gauge(ProducingTime), 2 * Resolution);
    EXPECT_EQ(charts.LogLogActual->Count(), d.Count);
}

// The program's own interpreter (not the suite's), loading on a thread of its
// own as the start-up starts it, held back until the user's first request is
// on its way.
class TGatedLoadRunner : public IPythonRunner {
public:
    explicit TGatedLoadRunner(const TPythonRunnerConfig& config) : Runner_(config) {}
    void PrepareLoad() override { Runner_.PrepareLoad(); }
    bool LoadPython(std::string& error) override {
        LoadThread = std::this_thread::get_id();
        {
            std::unique_lock lock(M_);
            Changed_.wait(lock, [this] { return Open_; });
        }
        const bool loaded = Runner_.LoadPython(error);
        SelectingWhenLoaded = Selecting.load();
        return loaded;
    }
    void UnLoadPython() override { Runner_.UnLoadPython(); }
    TPythonReply RunPython(std::string_view request) override {
        if (!Runner_.IsLoaded()) {
            ++ReachedBeforeLoad;
        }
        return Runner_.RunPython(request);
    }
    void Open() {
        {
            std::lock_guard lock(M_);
            Open_ = true;
        }
        Changed_.notify_all();
    }

    std::atomic<bool> Selecting{false};
    std::atomic<bool> SelectingWhenLoaded{false};
    std::atomic<int> ReachedBeforeLoad{0}; // requests that found no interpreter
    std::thread::id LoadThread;

private:
    TEmbeddedPythonRunner Runner_;
    std::mutex M_;
    std::condition_variable Changed_;
    bool Open_ = false;
};

// The start-up shows the window before the interpreter has loaded: a selection
// whose thinning asks the interpreter before it is ready waits for the load
// (the window's thread blocked meanwhile; no request reaches the runner before
// it has loaded) and is then thinned as with an interpreter loaded beforehand;
// the load ran on a thread of its own.
TEST(LongRecordAtStartUp, AThinningAskedBeforeTheInterpreterIsReadyWaitsAndIsThinned) {
    if (!lundertest::RunnersToEnd().empty()) {
        GTEST_SKIP() << "the interpreter of this process belongs to another suite";
    }
    lundertest::TRunnerTestFolder folder("tavix-long-record-start");
    TPythonRunnerConfig config;
    config.ModuleRoots = lundertest::RepositoryModuleRoots(true);
    config.StopFileName = folder.Path() / "run" / "stop.txt";
    config.LogFileName = folder.Path() / "data" / "log.txt";
    TGatedLoadRunner gated(config);
    {
        TdmModel python(gated, folder.Path() / "python-log.txt", TdmModel::TStart::Background);
        ASSERT_EQ(TdmModel::Instance(), &python);
        // Opened once the selection waits for the load, whatever the speed of
        // the machine: the thinning it asks for is made before the load has
        // ended. A program that asked before the selection opens it then, and
        // fails below; one that never asks opens it when the selection is over.
        std::atomic<bool> selected{false};
        std::thread opener([&] {
            while (!selected && !python.WaitForWaiter(std::chrono::milliseconds(20))) {
            }
            gated.Open();
        });
        struct TJoin {
            std::atomic<bool>& Selected;
            std::thread& Opener;
            ~TJoin() {
                Selected = true;
                Opener.join();
            }
        } join{selected, opener};
        TProgram p;
        ASSERT_NO_FATAL_FAILURE(OpenLongRecord(p, Samples));
        gated.Selecting = true;
        SelectShutIn(p);
        gated.Selecting = false;
        selected = true;
        EXPECT_TRUE(gated.SelectingWhenLoaded) << "the load ended during the selection";
        EXPECT_EQ(gated.ReachedBeforeLoad, 0) << "a request went on before the load";
        EXPECT_NE(gated.LoadThread, std::this_thread::get_id());
        EXPECT_TRUE(python.PythonLoaded()) << python.LoadError();
        ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
        const TAnalysisDataManager& a = p.Session().DataManager()->AnalysisData;
        EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
        EXPECT_GT(a.PressureHistory.Count, 200);
        EXPECT_LT(a.PressureHistory.Count, LongHistoryPoints) << "thinned";
        auto* count = p.Window->AnalysisPlots()->Charts().HistoryChart()->findChild<QCPItemText*>(
            QStringLiteral("ThinnedPointCount"));
        ASSERT_NE(count, nullptr);
        EXPECT_TRUE(count->visible());
    }
    EXPECT_EQ(TdmModel::Instance(), nullptr);
}

// Without the analysis module the thinning cannot run: the user is told, and the
// period is computed and drawn on the whole record.
TEST(LongRecord, AThinningThatCannotRunSaysSoAndUsesTheWholeRecord) {
    TProgram p;
    ASSERT_EQ(TdmModel::Instance(), nullptr);
    const int samples = LongHistoryPoints + 10000;
    struct : INotifier {
        bool ShowMessageBox(std::string_view, std::string_view text, TMessageKind) override {
            Seen.emplace_back(text);
            return true;
        }
        std::vector<std::string> Seen;
    } boxes;
    const TScopedNotifier scoped(&boxes);
    ASSERT_NO_FATAL_FAILURE(OpenAndSelectShutIn(p, samples));
    EXPECT_EQ(boxes.Seen, std::vector<std::string>{GetMessageText("message4840", "chinese")});
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    const TAnalysisDataManager& a = p.Session().DataManager()->AnalysisData;
    EXPECT_EQ(a.PressureHistory.Count, samples);
    TChartSeriesManager& charts = p.Window->AnalysisPlots()->Charts();
    EXPECT_EQ(charts.HistoryActual->Count(), samples);
    EXPECT_GT(a.PeriodData.Count, samples / 2);
    auto* count =
        charts.HistoryChart()->findChild<QCPItemText*>(QStringLiteral("ThinnedPointCount"));
    EXPECT_TRUE(count == nullptr || !count->visible());
}

} // namespace
} // namespace tavix
