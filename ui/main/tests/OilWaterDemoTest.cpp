// The oil-water demonstration (a two-phase gauge file received as a user
// receives it) in the main window: it opens on its shut-in without a message,
// and the log-log plot draws the measured change and derivative beside the
// chosen model's. In radial flow the derivative on the equivalent time stands
// at the level of the generator's two-phase line source
// (tools/demodocument/data/make_oil_water.py: Perrine's total mobility), and
// the model, whose permeability the demonstration matched to the record, lies
// on the data.

#include "ProgramFixture.h"

#include "EmbeddedRunnerTestSupport.h"
#include "tavix/core/PythonRequests.h"

#include "tavix/document/DataManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace tavix {
namespace {

using test::TModalWatcher;
using test::TProgram;

// Y of a series at x, interpolated in log-log between its points.
double LogLogAt(const std::vector<double>& x, const std::vector<double>& y, double t) {
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] <= t && t <= x[i] && x[i] > x[i - 1]) {
            const double f = std::log(t / x[i - 1]) / std::log(x[i] / x[i - 1]);
            return std::exp(std::log(y[i - 1]) + f * std::log(y[i] / y[i - 1]));
        }
    }
    return NAN;
}

lundertest::TSuiteRunner& PropertySuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-oil-water-demo",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(false),
                                           .FailWhenTaken = true});
    return suite;
}

TEST(OilWaterDemo, OpensOnItsShutInAndDrawsItsLogLogPlot) {
    lundertest::TBorrowedRunner borrowed(PropertySuite().Runner());
    TdmModel python(borrowed);
    TProgram p;
    TModalWatcher watcher;
    TAnalysisPlotsFrm& plots = test::OpenDemoPlots(
        p, {.State = TDemoState::ModelChosen, .Test = TDemoTest::OilWater, .Python = &python},
        "oil-water.tavix");
    EXPECT_TRUE(watcher.Seen.empty()) << watcher.Seen.front();
    const TDataManager& d = *p.Session().DataManager();
    EXPECT_EQ(d.BaseData.WellBaseInfo.LiquidType, 4);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodType, 2);
    EXPECT_GT(d.AnalysisData.PeriodData.Count, 50);

    TChartSeriesManager& charts = plots.Charts();
    ASSERT_GT(charts.LogLogActual->Count(), 50);
    ASSERT_GT(charts.LogLogActualDerivative->Count(), 40);
    for (double y : charts.LogLogActual->YValues())
        ASSERT_TRUE(std::isfinite(y) && y > 0);
    const auto& model = *charts.LogLogModel;
    const auto& modelDerivative = *charts.LogLogModelDerivative;
    ASSERT_GT(model.Count(), 10);
    // The period opens on the equivalent time, as a buildup after one rate does.
    // There the generator's radial-flow level, with its line source in the
    // logarithmic form, is m/2, m = 0.001842 q Bt mu_t/(k h) with Perrine's
    // total mobility.
    EXPECT_EQ(CurrentCoordinateNumber(p.Session()), 3);
    std::ifstream in(DemoGaugeFiles(TDemoTest::OilWater).first.parent_path() / "oil-water.json");
    const TJson ow = TJson::parse(in);
    const double m = 0.001842 * 100 * ow["B_t"].get<double>() * ow["mu_t"].get<double>() /
                     (ow["k"].get<double>() * ow["h"].get<double>());
    // The model matched to the record lies on the data: the change to 1 %, the
    // derivative to 3 % (the gauge reads to 0.0001 MPa on changes of several
    // MPa; the derivative's differences spread that noise over a few per mille).
    for (double t : {1.0, 2.0, 5.0, 10.0}) {
        SCOPED_TRACE(t);
        const double dp =
            LogLogAt(charts.LogLogActual->XValues(), charts.LogLogActual->YValues(), t);
        EXPECT_NEAR(dp, LogLogAt(model.XValues(), model.YValues(), t), 0.01 * dp);
        const double derivative = LogLogAt(charts.LogLogActualDerivative->XValues(),
                                           charts.LogLogActualDerivative->YValues(), t);
        const double computed = LogLogAt(modelDerivative.XValues(), modelDerivative.YValues(), t);
        EXPECT_NEAR(derivative, computed, 0.03 * computed);
        EXPECT_NEAR(derivative, 0.5 * m, 0.03 * 0.5 * m);
    }
}

} // namespace
} // namespace tavix
