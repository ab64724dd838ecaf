#include "tavix/automatch/MatchedInputs.h"

#include "tavix/document/AnalysisDataManager.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// A drawdown from 10 h to 34 h at 100 m3/d, then a shut-in to 82 h; the
// shut-in selected with three points.
TAnalysisDataManager Buildup() {
    TAnalysisDataManager a;
    a.RateHistory = {.Count = 3, .Time = {0, 10, 34, 82}, .Value = {0, 0, 100, 0}};
    a.PeriodId = 2;
    a.PeriodData.Count = 3;
    a.PeriodData.T = {0, 34, 35, 44};
    a.PeriodData.P = {0, 25.7, 29.1, 29.6};
    return a;
}

TEST(MatchedInputs, PeriodsAndPointsOnTheTestsClock) {
    const auto d = DocumentMatchedInputs(Buildup(), 3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->HistoryStart, 10);
    EXPECT_EQ(d->Inputs.Periods.Ends, (std::vector<double>{24, 72}));
    EXPECT_EQ(d->Inputs.Periods.Rates, (std::vector<double>{100, 0}));
    EXPECT_EQ(d->Inputs.CurrentPeriod, 2);
    EXPECT_EQ(d->Inputs.CoordinateSystem, 3);
    EXPECT_EQ(d->Inputs.T, (std::vector<double>{24, 25, 34}));
    EXPECT_EQ(d->Inputs.P, (std::vector<double>{25.7, 29.1, 29.6}));
    EXPECT_FALSE(d->Inputs.InitialPressure);
}

TEST(MatchedInputs, NothingWithoutAPeriodOrItsPoints) {
    for (int period : {0, 3, -1}) {
        TAnalysisDataManager a = Buildup();
        a.PeriodId = period;
        EXPECT_FALSE(DocumentMatchedInputs(a, 1)) << period;
    }
    TAnalysisDataManager a = Buildup();
    a.PeriodData.Count = 0;
    EXPECT_FALSE(DocumentMatchedInputs(a, 1));
    a = Buildup();
    a.RateHistory.Time.resize(2); // the count says more than the arrays hold
    EXPECT_FALSE(DocumentMatchedInputs(a, 1));
}

} // namespace
} // namespace tavix
