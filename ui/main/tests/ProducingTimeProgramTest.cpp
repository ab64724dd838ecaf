// The producing time tp of every flow period of a history with shut-ins, as the
// main window computes it when the user picks the period on the history plot
// (a double click) and as the Horner plot then uses it: the volume produced
// before the period over the rate of the period before it, or, after a shut-in,
// over the rate the well last produced at; 0 for the first period, before which
// nothing was produced.

#include "ProgramFixture.h"

#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

// 0-10 h at 100 m3/d, 10-20 h at 50, 20-50 h shut in, 50-60 h at 80, 60-100 h
// shut in. The pressure is a superposition of a logarithmic drop per rate step;
// its shape does not enter tp.
TDemoRecord FivePeriods() {
    TDemoRecord r;
    r.RateTimes = {0, 0, 10, 20, 50, 60, 100};
    r.Rates = {0, 0, 100, 50, 0, 80, 0};
    const auto pressure = [&](double t) {
        double drop = 0;
        for (size_t j = 2; j < r.Rates.size(); ++j) {
            const double dt = t - r.RateTimes[j - 1];
            if (dt > 0)
                drop += (r.Rates[j] - r.Rates[j - 1]) * 0.01 * std::log1p(dt / 0.1);
        }
        return 30 - drop;
    };
    r.Times = {0, 0};
    for (size_t k = 1; k + 1 < r.RateTimes.size(); ++k) {
        const double start = r.RateTimes[k], length = r.RateTimes[k + 1] - start;
        const int n = 40;
        for (int i = 0; i < n; ++i)
            r.Times.push_back(start + 1e-3 * std::pow(length / 1e-3, double(i) / (n - 1)));
    }
    for (double t : r.Times)
        r.Pressures.push_back(pressure(t));
    for (double t : r.RateTimes)
        r.RatePressures.push_back(pressure(t));
    r.SelectedPeriod = 1;
    r.SelectedPeriodType = 1;
    return r;
}

TEST(ProducingTime, EachPeriodPickedOnTheHistoryPlotGetsTheVolumeBeforeItOverTheLastRate) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::PeriodSelected;
    spec.Record = FivePeriods();
    const fs::path file = test::WriteDemo(p.Folder.Path() / "five-periods.tavix", spec);
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
    QApplication::processEvents();

    // Worked by hand: S_k = 10*100 + sum over the periods between of length*rate.
    struct TCase {
        int Period;
        double Middle; // h, a time inside the period
        double Tp;
        const char* Why;
    };
    const TCase cases[] = {
        {1, 5, 0, "nothing produced before the first period"},
        {2, 15, 10, "1000/100"},
        {3, 35, 30, "(1000 + 10*50)/50"},
        {4, 55, 30, "after the shut-in: 1500 over the last rate, 50"},
        {5, 80, 28.75, "(1500 + 10*80)/80"},
    };
    TBaseChart& history = *p.Window->AnalysisPlots()->Charts().HistoryChart();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const QRect r = history.axisRect()->rect();
        QTest::mouseDClick(
            &history, Qt::LeftButton, {},
            {static_cast<int>(history.xAxis->coordToPixel(c.Middle)), r.center().y()});
        QApplication::processEvents();
        ASSERT_EQ(p.Session().CurrentState.CurrentPeriodId, c.Period);
        EXPECT_NEAR(p.Session().AnalysisParams[wdTp], c.Tp, 1e-9 * c.Tp);
    }
}

} // namespace
} // namespace tavix
