// The profile window's request through the real embedded runner and the
// repository's module behind "MP": built from the demonstration buildup's
// period in equivalent time, answered with a profile of the reservoir's
// permeability; a request the module refuses leaves the profile as it was and
// carries the module's words.

#include "../../../document/tests/DocumentTestSupport.h"
#include "EmbeddedRunnerTestSupport.h"

#include "tavix/analyses/Profile.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

lundertest::TSuiteRunner& Runner() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-profile-window",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

TEST(ProfileRequestRunner, DemoBuildupIsAnsweredAndARefusalKeepsTheProfile) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    test::TDocumentEnv env;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, env.Temp / "buildup.tavix",
                      {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    TAnalysisDataManager& a = session.DataManager()->AnalysisData;
    a.ComputePeriodData(session.CurrentState.CurrentPeriodId,
                        session.CurrentState.CurrentPeriodType, 3, session.AnalysisParams);

    TJson par = ProfileRequestPar(a.PeriodData, session.AnalysisParams);
    TProfileReply reply;
    TProfileMessage message;
    ASSERT_TRUE(RequestProfile(model, par, reply, message)) << message.Detail;
    const std::size_t n = reply.rn.size();
    ASSERT_GT(n, 20u);
    EXPECT_EQ(reply.k_i.size(), n);
    EXPECT_EQ(reply.p.size(), n);
    // The period's derivative reads the semilog line about 2 % low (see the
    // in-window profile's test); the reservoir's permeability is 0.05 um2.
    const TDemoReservoir reservoir{};
    for (std::size_t i = n / 5; i < n - n / 5; ++i) {
        EXPECT_NEAR(reply.k_i[i], reservoir.Permeability, 0.03 * reservoir.Permeability) << i;
    }
    // A buildup's pressure falls away from the well at the end time.
    EXPECT_GT(reply.p.front(), reply.p.back());

    const TProfileReply before = reply;
    par["h"] = 0;
    EXPECT_FALSE(RequestProfile(model, par, reply, message));
    EXPECT_EQ(message.Key, "message4444");
    EXPECT_EQ(message.Detail, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(model.LogFileName()).find("\"h\" must be more than 0"),
              std::string::npos);
    EXPECT_EQ(reply.rn, before.rn);
    EXPECT_EQ(reply.k_i, before.k_i);
}

} // namespace
} // namespace tavix
