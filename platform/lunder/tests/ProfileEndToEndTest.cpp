// The profile request answered end to end: the core's envelope, the embedded
// interpreter and the repository's module behind "MP", on the derivative of a
// homogeneous line-source drawdown, and a request it cannot answer.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tavix {
namespace {

using namespace lundertest;

TSuiteRunner& Profile() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-profile",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

constexpr double kK = 0.02; // um2

// A drawdown of a line source in an infinite reservoir of permeability kK: its
// logarithmic derivative, from SI units, exp(-r^2 / (4 eta t)) q mu B / (4 pi k h).
TJson LineSourceRequest() {
    const double q = 30, mu = 1.5, B = 1.1, h = 12, phi = 0.18, Ct = 1.5e-3, rw = 0.1;
    const double eta = kK * 1e-12 / (phi * mu * 1e-3 * Ct * 1e-6); // m2/s
    const double level = q / 86400 * mu * 1e-3 * B / (4 * std::numbers::pi * kK * 1e-12 * h) * 1e-6;
    std::vector<double> t, p, dpw;
    for (double lg = -0.5; lg <= 2.5; lg += 0.25) {
        t.push_back(std::pow(10.0, lg));
        dpw.push_back(level * std::exp(-rw * rw / (4 * eta * t.back() * 3600)));
        p.push_back(25.0 - dpw.back() * std::log(t.back() * 100));
    }
    return {{"mu", mu}, {"Ct", Ct}, {"phi", phi}, {"rw", rw}, {"B", B},
            {"h", h},   {"q", -q},  {"t", t},     {"p", p},   {"dpw", dpw}};
}

TEST(ProfileEndToEnd, LineSourceDerivativeGivesAFlatProfile) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Profile());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Profile().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    const TJson basic = LineSourceRequest();
    std::string text;
    ASSERT_TRUE(dm.CallMP("Profile_permeability", basic, text));
    const TJson reply = ParseJsonText(text).value_or(TJson::object());
    ASSERT_EQ(JsonMessageCode(reply), 0) << reply.dump();
    const std::vector<double> rn = JsonNumberArray(reply, "rn");
    const std::vector<double> k = JsonNumberArray(reply, "k_i");
    ASSERT_EQ(rn.size(), JsonNumberArray(basic, "t").size());
    for (const char* key : {"k_i", "lambda_i", "p"}) {
        EXPECT_EQ(JsonNumberArray(reply, key).size(), rn.size()) << key;
    }
    for (std::size_t i = 0; i < rn.size(); ++i) {
        EXPECT_NEAR(k[i], kK, 0.01 * kK) << "point " << i;
        if (i > 0) {
            EXPECT_GT(rn[i], rn[i - 1]);
        }
    }
}

TEST(ProfileEndToEnd, RequestItCannotAnswerGetsAMessageAndNoArrays) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Profile());
    TJson basic = LineSourceRequest();
    basic["dpw"] = TJson::array();
    const TJson empty = Answer(*runner, MPRequest("Profile_permeability", basic));
    EXPECT_EQ(JsonMessageCode(empty), 1) << empty.dump();
    EXPECT_NE(empty.value("message", "").find("\"dpw\" is empty"), std::string::npos);
    EXPECT_FALSE(empty.contains("rn"));

    basic = LineSourceRequest();
    basic["h"] = 0;
    const TJson thin = Answer(*runner, MPRequest("Profile_permeability", basic));
    EXPECT_EQ(JsonMessageCode(thin), 1) << thin.dump();
    EXPECT_FALSE(thin.contains("k_i"));
}

} // namespace
} // namespace tavix
