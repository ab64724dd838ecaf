// The one superposition of a rate history on every road that computes a model's
// pressure under a record's rates: the fit's objective (DocumentFitRequest and
// TObjective::PressureDrops), the matched curves and the history plot
// (DocumentMatchedInputs and ComputeNativeMatchedCurves), the data export
// (SimulateDocumentCurve) and the design (RunNativeDesign). Over oil and gas
// records of one rate and a buildup and of several rates, each road's drop
// below pi at its own times is compared with the superposition summed here
// term by term from the model's own DimensionlessPressure, on the record's
// clock (a gas well's shut-ins on pseudo-time: the fit, the curves and the
// export; the design has no record of its own to read a pseudo-time on and is
// compared on the oil records).

#include "tavix/automatch/DocumentMatch.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/design/WellDesign.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/LeastSquares.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/CurveExport.h"

#include "EmbeddedRunnerTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tavix {
namespace {

namespace fs = std::filesystem;

lundertest::TSuiteRunner& PropertySuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-superposition-roads",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(false),
                                           .FailWhenTaken = true});
    return suite;
}

// The drop below pi (MPa) summed here: sum over the rate changes before t of
// (Q[i] - Q[i-1]) / |q| pD(tf (c(t) - c(T[i-1]))) / pf, the record's first rate
// from its first time on.
double ReferenceDrop(TModel& model, const TWellDataRecord& well, const TTestDataRecord& rates,
                     const std::function<double(double)>& clock, double t) {
    const double tf = model.TimeFactor(well);
    const double pf = model.PressureFactor(well);
    double sum = 0;
    for (int i = 2; i <= rates.Count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double start = rates.Time[k - 1];
        if (!(t > start)) {
            break;
        }
        const double previous = i == 2 ? 0.0 : rates.Value[k - 1];
        const double step = (rates.Value[k] - previous) / std::abs(well.q());
        if (step != 0) {
            sum += step * model.DimensionlessPressure(tf * (clock(t) - clock(start)));
        }
    }
    return sum / pf;
}

struct TRoadCase {
    const char* Name;
    TDemoTest Test;
    // A rate history put in place of the record's (h, m3/d; the period ending
    // at each time), with the time in its shut-in that selects the period.
    std::vector<double> Times, Rates;
    double SelectAt = 0;
    bool Gas = false;
};

TEST(SuperpositionRoads, EveryRoadGivesTheOneSuperposition) {
    lundertest::TBorrowedRunner borrowed(PropertySuite().Runner());
    TdmModel python(borrowed, PropertySuite().Config().LogFileName);
    TModelFactory factory;
    const TRoadCase cases[] = {
        {"oil buildup", TDemoTest::Buildup, {}, {}, 0, false},
        {"oil, three rates and a buildup",
         TDemoTest::Buildup,
         {0, 8, 16, 24, 72},
         {0, 60, 120, 90, 0},
         40,
         false},
        {"gas buildup", TDemoTest::GasBuildup, {}, {}, 0, true},
        {"gas, three rates and a buildup",
         TDemoTest::GasBuildup,
         {0, 8, 16, 24, 72},
         {0, 30000, 75000, 60000, 0},
         40,
         true},
    };
    for (const TRoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TTempDir folder;
        TDocumentSession session;
        session.CurrentState.CurrentLanguageName = "english";
        session.CurrentState.CurrentUnitName = "StandUnit";
        session.ModelFactory = [&factory](const std::string& code, const TModelCreation& m) {
            return factory.CreateModel(code, m);
        };
        WriteDemoDocument(session, folder / "roads.tavix",
                          {.State = TDemoState::ModelChosen, .Test = c.Test, .Python = &python});
        TDataManager& document = *session.DataManager();
        ASSERT_NE(session.CurrentModel, nullptr);
        TAnalysisDataManager& a = document.AnalysisData;
        if (!c.Times.empty()) {
            a.RateHistory.Count = static_cast<int>(c.Times.size());
            a.RateHistory.Time = {0};
            a.RateHistory.Value = {0};
            a.RateHistory.Time.insert(a.RateHistory.Time.end(), c.Times.begin(), c.Times.end());
            a.RateHistory.Value.insert(a.RateHistory.Value.end(), c.Rates.begin(), c.Rates.end());
            ASSERT_TRUE(SelectFlowPeriod(session, c.SelectAt).Selected);
        }
        // The gas records fall by more than a fifth of pi: their shut-ins are
        // read on pseudo-time as the program proposes.
        EXPECT_EQ(document.GasPseudoTime(), c.Gas);
        const TGasShutInClock& recordClock = document.GasClock();
        EXPECT_EQ(recordClock.Identity(), !c.Gas);
        const std::function<double(double)> clock = [&recordClock](double t) {
            return recordClock(t);
        };
        TModel& model = *session.CurrentModel;
        const TWellDataRecord& well = session.AnalysisParams;
        model.ToDimensionless(well);
        const TTestDataRecord& rates = a.RateHistory;
        const double origin = rates.Time[1];
        // The road's drops against the sum, to twice the rounding of the
        // fourteen-term curves of the largest drop of the record (each road
        // sums the same terms at its own, otherwise rounded, times, whose
        // inversions round otherwise), and the count of times compared.
        double largest = 0;
        for (int i = 1; i <= rates.Count; ++i) {
            largest = std::max(largest, ReferenceDrop(model, well, rates, clock,
                                                      rates.Time[static_cast<std::size_t>(i)]));
        }
        ASSERT_GT(largest, 0);
        const auto compare = [&](const char* road, const std::vector<double>& times,
                                 const std::vector<double>& drops) {
            ASSERT_EQ(times.size(), drops.size()) << road;
            ASSERT_GT(times.size(), 20u) << road;
            double worst = 0;
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double expected = ReferenceDrop(model, well, rates, clock, times[i]);
                ASSERT_TRUE(std::isfinite(drops[i])) << road << " at " << times[i] << " h";
                worst = std::max(worst, std::abs(drops[i] - expected));
            }
            EXPECT_LE(worst, 2 * kCurveRelativeRounding * largest)
                << road << ": " << worst / largest << " of the largest";
        };

        // The fit's objective at the period's points.
        const TFitRequest request = DocumentFitRequest(session, {}, {});
        TModelFitModel fitModel(model);
        TObjective objective(fitModel, request.Inputs, {}, TObjectiveForm::Pressure);
        const std::vector<double> fitDrops = objective.PressureDrops({});
        // Its points are the period's, on the record's clock, but for a reading
        // at the period's start, which is the start pressure and no match point.
        const TData& period = a.PeriodData;
        const int skipped = period.Count - static_cast<int>(fitDrops.size());
        ASSERT_TRUE(skipped == 0 || skipped == 1) << skipped;
        std::vector<double> fitTimes;
        for (int i = 1 + skipped; i <= period.Count; ++i) {
            fitTimes.push_back(period.T[static_cast<std::size_t>(i)]);
        }
        compare("the fit", fitTimes, fitDrops);

        // The matched curves and the history plot.
        const TMatchedCurveSet set =
            ComputeNativeMatchedCurves(model, well, DocumentMatchedInputs(session));
        std::vector<double> curveTimes, curveDrops;
        for (std::size_t i = 0; i < set.HistoryTimes.size(); ++i) {
            curveTimes.push_back(set.HistoryTimes[i] + origin);
            curveDrops.push_back(set.InitialPressure - set.HistoryPressures[i]);
        }
        compare("the matched curves", curveTimes, curveDrops);

        // The data export.
        const TParam* pi = model.Params.FindBySymbol("pi");
        ASSERT_NE(pi, nullptr);
        const TTestDataRecord exported = SimulateDocumentCurve(session, 0);
        std::vector<double> exportTimes, exportDrops;
        for (int j = 1; j <= exported.Count; ++j) {
            exportTimes.push_back(exported.Time[static_cast<std::size_t>(j)]);
            exportDrops.push_back(pi->MatchValue - exported.Value[static_cast<std::size_t>(j)]);
        }
        compare("the export", exportTimes, exportDrops);

        // The design of the same schedule (on the oil records: no pseudo-time).
        if (!c.Gas) {
            auto copy = factory.CreateModel(model.ModelCode);
            ASSERT_NE(copy, nullptr);
            CopyFitParams(model, *copy);
            const TDesignResult design = RunNativeDesign(*copy, well, rates, nullptr);
            std::vector<double> designTimes, designDrops;
            const TParam* designPi = copy->Params.FindBySymbol("pi");
            for (int j = 1; j <= design.History.Count; ++j) {
                designTimes.push_back(design.History.Time[static_cast<std::size_t>(j)]);
                designDrops.push_back(designPi->MatchValue -
                                      design.History.Value[static_cast<std::size_t>(j)]);
            }
            compare("the design", designTimes, designDrops);
        }
    }
}

} // namespace
} // namespace tavix
