// The productivity request answered end to end: the core's envelope, the
// embedded interpreter and the repository's module behind
// "Productivity_Evaluation", once per method on a four-point test generated
// from known constants, and a request it cannot answer.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavix {
namespace {

using namespace lundertest;

TSuiteRunner& Productivity() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-productivity",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

constexpr double kP = 20.0; // MPa
const std::vector<double> kPwf = {18.0, 15.0, 12.0, 9.0};

// A request of the method on points whose rates follow rate(pwf).
TJson Par(const char* method, const char* fluid, double (*rate)(double)) {
    std::vector<double> q;
    for (double pwf : kPwf) {
        q.push_back(rate(pwf));
    }
    TJson par = {{"method", method}, {"ProInj", 0},   {"fluidtype", fluid}, {"n", 21},
                 {"Pavg", kP},       {"c0method", 0}, {"pdata", kPwf},      {"qdata", q}};
    if (std::string(fluid) == "gas") {
        par["PreFun"] = 2;
    }
    return par;
}

TEST(ProductivityEndToEnd, EachMethodIsAnswered) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Productivity());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Productivity().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    // Vogel with qmax 100; C 0.5, n 0.8 on squared pressure; a 0.05, b 1e-4.
    const auto vogel = [](double pwf) {
        return 100 * (1 - 0.2 * pwf / kP - 0.8 * (pwf / kP) * (pwf / kP));
    };
    const auto power = [](double pwf) { return 0.5 * std::pow(kP * kP - pwf * pwf, 0.8); };
    const auto lit = [](double pwf) {
        const double a = 0.05, b = 1e-4, d = kP * kP - pwf * pwf;
        return (-a + std::sqrt(a * a + 4 * b * d)) / (2 * b);
    };
    struct TCase {
        TJson Par;
        const char* OpenFlowKey;
        double OpenFlow;
    };
    const double dOpen = kP * kP - 0.101325 * 0.101325;
    const TCase cases[] = {
        {Par("Vogel", "oil", +vogel), "qmax", 100.0},
        {Par("Fetkovich", "oil", +power), "qmax", 0.5 * std::pow(kP * kP, 0.8)},
        {Par("BackPressure", "gas", +power), "AOF", 0.5 * std::pow(dOpen, 0.8)},
        {Par("LIT", "gas", +lit), "AOF", (-0.05 + std::sqrt(0.0025 + 4e-4 * dOpen)) / 2e-4},
    };
    for (const TCase& c : cases) {
        std::string text;
        ASSERT_TRUE(dm.CallProductivityEvaluation(c.Par, text)) << c.Par["method"];
        const TJson reply = ParseJsonText(text).value_or(TJson::object());
        ASSERT_EQ(JsonMessageCode(reply), 0) << reply.dump();
        EXPECT_NEAR(JsonNumber(reply, c.OpenFlowKey).value_or(0), c.OpenFlow, 1e-6 * c.OpenFlow)
            << c.Par["method"];
        EXPECT_EQ(JsonNumberArray(reply, "pwf").size(), 21u);
        EXPECT_EQ(JsonNumberArray(reply, "q").size(), 21u);
    }
}

TEST(ProductivityEndToEnd, ARequestItCannotAnswerGetsItsErrorReply) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Productivity());
    TJson par = Par("Fetkovich", "oil", [](double) { return 1.0; });
    par["qdata"] = TJson::array({1.0, 2.0});
    const TJson reply = Answer(*runner, ProductivityEvaluationRequest(par));
    EXPECT_EQ(JsonMessageCode(reply), 1) << reply.dump();
    EXPECT_FALSE(reply.contains("q"));
}

} // namespace
} // namespace tavix
