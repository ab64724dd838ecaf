// One thinning through the real embedded runner with Brinnet: the pressure
// history of a demonstration buildup is thinned to a few points per log cycle
// by the thinning dialog's state, and restored.

#include "EmbeddedRunnerTestSupport.h"
#include "TempDir.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/preprocess/DataThinning.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

lundertest::TSuiteRunner& Runner() {
    // Built on the first call and then kept, so each later call gets the same runner and
    // configuration.
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-thinning",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

TEST(PythonThinning, DemonstrationHistoryIsThinnedAndRestored) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    // Declared before python, which works through it, and therefore destroyed after it.
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel python(borrowed, Runner().Config().LogFileName);
    ASSERT_TRUE(python.PythonLoaded());

    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder / "buildup.tavix",
                      {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    TDataManager& doc = *session.DataManager();
    TAnalysisDataManager& a = doc.AnalysisData;
    // A copy, because thinning replaces the history in place and Restore is checked against the
    // old values.
    const TTestDataRecord before = a.PressureHistory;
    const double startTime = a.FirstPointX, startPressure = a.FirstPointY;
    // With few points at the start, a smaller count afterwards would prove little.
    ASSERT_GT(before.Count, 100);

    // Recomputes after a change of the history: the period id has to be set before the period is
    // extracted, and the deltas are computed from the extracted period.
    TDataThinningLogic logic(a, doc.BaseData.SuctionSettings, [&](double, double) {
        a.PeriodId = session.CurrentState.CurrentPeriodId;
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        return true;
    });
    std::string error;
    // Adapts the Python call to the thinner's signature and keeps its error text for the failure
    // message.
    const auto thinner = [&](const TTestDataRecord& p, int n, TTestDataRecord& out) {
        return RunDataThinning(python, p, a.FlowPeriods, n, out, &error);
    };
    ASSERT_TRUE(logic.Thin(thinner, "5", 0.01, false)) << error;
    const TTestDataRecord& thinned = a.PressureHistory;
    // The 5 counts points per log cycle, so a history over several cycles keeps more than five in
    // total.
    EXPECT_GT(thinned.Count, 5);
    EXPECT_LT(thinned.Count, before.Count);
    // Thinned points are points of the history, in time order.
    for (int i = 1; i <= thinned.Count; ++i) {
        if (i > 1) {
            EXPECT_GT(thinned.Time[i], thinned.Time[i - 1]) << i;
        }
        EXPECT_GE(thinned.Time[i], before.Time[1]);
        EXPECT_LE(thinned.Time[i], before.Time[before.Count]);
    }
    // Thinning must leave the start point of the period where it was.
    EXPECT_EQ(a.FirstPointX, startTime);
    EXPECT_EQ(a.FirstPointY, startPressure);
    // The typed "5" is also stored as a number in the document's settings.
    EXPECT_EQ(doc.BaseData.SuctionSettings.CmbxDs, 5);

    logic.Restore();
    // Count, times and values must match exactly, without a tolerance.
    EXPECT_EQ(a.PressureHistory.Count, before.Count);
    EXPECT_EQ(a.PressureHistory.Time, before.Time);
    EXPECT_EQ(a.PressureHistory.Value, before.Value);
}

} // namespace
} // namespace tavix
