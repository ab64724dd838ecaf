// The numerical-model requests answered end to end: the request builders of the
// core, the embedded interpreter, and the repository's Hollyn module on the
// numerical models of Gastrel.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// Stress-sensitive reservoir in a closed circle; variables k (mD), S, C,
// gamma (1/MPa), re (m).
constexpr const char* kClosedCircle = "V___C_R_fE_A_fLQQOQ___";

using namespace lundertest;

TSuiteRunner& Zozi() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-zozi",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

std::string LogText() {
    return ReadAll(Zozi().Config().LogFileName);
}

const TJson& Basic() {
    static const TJson basic = {{"phi", 0.1}, {"miu", 1.0}, {"Ct", 0.001},
                                {"B", 1.0},   {"rw", 0.1},  {"h", 10.0}};
    return basic;
}

// A 48 h drawdown at 20 m3/d and a 48 h buildup.
TJson Schedule() {
    return {{"Flow_Period_Time", {48.0, 96.0}}, {"Flow_Period_Rate", {20.0, 0.0}}};
}

TJson FitSettings() {
    return {{"Filtration", 15},
            {"Fit_method", "SLSQP"},
            {"Fit_maxiter", 200},
            {"Fit_disp", 0},
            {"Fit_size_pop", 10},
            {"Fit_tol", 1e-12},
            {"Fit_x0", {2.0, 0.0, 0.1, 0.01, 500.0}},
            {"Fit_Lb", {0.1, -2.0, 0.001, 0.0, 50.0}},
            {"Fit_Ub", {1000.0, 10.0, 1.0, 0.1, 2000.0}},
            {"Fit_Pinitial", {25.0}},
            {"mintime", {0.001}}};
}

TEST(ZoziEndToEnd, DesignedTestIsMatchedBackToItsVariables) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Zozi());
    const std::vector<double> truth = {20.0, 3.0, 0.02, 0.05, 150.0};

    // The forecast of the test for known variables, through the program's
    // request object.
    const TJson designFit = {
        {"Fit_x0", truth}, {"Fit_Pinitial", {30.0}}, {"mintime", {0.001}}, {"Filtration", 15}};
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Zozi().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    std::string text;
    ASSERT_TRUE(
        dm.CallZOZIStartWellTestDesign(kClosedCircle, Schedule(), designFit, Basic(), text));
    const TJson design = ParseJsonText(text).value_or(TJson::object());
    ASSERT_EQ(JsonMessageCode(design), 0) << design.dump();
    EXPECT_EQ(design["message"], "完成!");
    ASSERT_EQ(design["Lts4Pressure"].size(), 2u);
    EXPECT_EQ(JsonNumberArray(design, "VarValue"), truth);
    EXPECT_EQ(JsonNumberArray(design, "ObjFunValue"), (std::vector<double>{0.0}));

    // Its pressure record, with the initial pressure at time 0, matched from
    // far away on the drawdown with every variable free.
    std::vector<double> t = {0.0};
    std::vector<double> p = {30.0};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<double> ts = JsonNumberArray(design["Lts4Pressure"][i]);
        const std::vector<double> ps = JsonNumberArray(design["Lps4Pressure"][i]);
        ASSERT_EQ(ts.size(), ps.size());
        t.insert(t.end(), ts.begin(), ts.end());
        p.insert(p.end(), ps.begin(), ps.end());
    }
    TJson data = Schedule();
    data["t"] = t;
    data["p"] = p;
    data["Flow_Period_Selected"] = 0;
    CreateStopMarker(Zozi().Config().StopFileName); // the fit runs while the marker exists
    const TJson match = Answer(
        *runner, ZOZIStartTypeCurveMatchingRequest(kClosedCircle, data, FitSettings(), Basic()));
    DeleteStopMarker(Zozi().Config().StopFileName);
    ASSERT_EQ(JsonMessageCode(match), 0) << match.dump();
    EXPECT_EQ(match["message"], "完成!");
    const std::vector<double> fitted = JsonNumberArray(match, "VarValue");
    ASSERT_EQ(fitted.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_NEAR(fitted[i], truth[i], 0.01 * truth[i]) << "variable " << i;
    }
    const std::vector<double> pinitial = JsonNumberArray(match, "FitPinitialValue");
    ASSERT_EQ(pinitial.size(), 1u);
    EXPECT_NEAR(pinitial[0], 30.0, 1e-3);
    EXPECT_TRUE(match["FitSuccess"].get<bool>());
    EXPECT_EQ(match["Lps4Pressure"].size(), 2u);
    EXPECT_TRUE(JsonNumber(match["WYCYYCPar"], "C0p").has_value());
}

TEST(ZoziEndToEnd, EachFailureIsAnsweredWithItsCode) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Zozi());
    CreateStopMarker(Zozi().Config().StopFileName);
    TJson data = Schedule();
    data["t"] = {0.0, 1.0, 2.0, 60.0};
    data["p"] = {30.0, 29.0, 28.5, 29.0};
    data["Flow_Period_Selected"] = 0;
    TJson answer = Answer(
        *runner, ZOZIStartTypeCurveMatchingRequest(kClosedCircle, data, FitSettings(), Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 2) << answer.dump();
    EXPECT_EQ(answer["message"], "所选流动段有效数据个数太少，无法进行拟合分析!");

    // The model is resolved only for a period with enough points.
    data["t"] = {0.0, 1.0, 2.0, 4.0, 8.0, 16.0, 48.0};
    data["p"] = {30.0, 29.0, 28.6, 28.3, 28.1, 28.0, 27.9};
    answer = Answer(*runner, ZOZIStartTypeCurveMatchingRequest("V___NoSuchModel", data,
                                                               FitSettings(), Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 1) << answer.dump();
    EXPECT_NE(answer["message"].get<std::string>().find("V___NoSuchModel"), std::string::npos);
    EXPECT_NE(LogText().find("Traceback"), std::string::npos);

    TJson design = Schedule();
    design["Flow_Period_Time"] = TJson::array();
    answer = Answer(*runner, ZOZIStartWellTestDesignRequest(kClosedCircle, design,
                                                            TJson{{"Fit_x0", {1, 0, 0.1, 0, 100}},
                                                                  {"Fit_Pinitial", {30.0}},
                                                                  {"mintime", TJson::array()},
                                                                  {"Filtration", 15}},
                                                            Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 1) << answer.dump();
    DeleteStopMarker(Zozi().Config().StopFileName);

    // Without the marker a fit counts as stopped before it began.
    data["t"] = {0.0, 1.0, 2.0, 4.0, 8.0, 16.0, 48.0};
    data["p"] = {30.0, 29.0, 28.6, 28.3, 28.1, 28.0, 27.9};
    answer = Answer(*runner,
                    ZOZIStartTypeCurveMatchingRequest(kClosedCircle, data, FitSettings(), Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 1) << answer.dump();
}

} // namespace
} // namespace tavix
