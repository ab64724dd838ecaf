// The well-test requests of the analytic models answered end to end: the
// request builders of the core, the embedded interpreter and the repository's
// Brinnet module with the model module stand-in (Python/SolLibs and
// Python/outside).
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tavix {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoModel = "V___C_R_fA_A_fLQQO____";

using namespace lundertest;

TSuiteRunner& Wtm() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-wtm",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

std::string LogText() {
    return ReadAll(Wtm().Config().LogFileName);
}

const TJson& Basic() {
    static const TJson basic = {{"phi", 0.1}, {"miu", 1.0}, {"Ct", 0.001},
                                {"B", 1.0},   {"rw", 0.1},  {"h", 20.0}};
    return basic;
}

// A 24 h drawdown at 20 m3/d and a 48 h buildup.
TJson Schedule() {
    return {{"Flow_Period_Time", {24.0, 72.0}}, {"Flow_Period_Rate", {20.0, 0.0}}};
}

// Settings of a matching request; integers go as JSON integers.
TJson FitSettings() {
    return {{"Filtration", 15},
            {"Fit_method", "SLSQP"},
            {"Fit_maxiter", 200},
            {"Fit_disp", 0},
            {"Fit_size_pop", 20},
            {"Fit_tol", 1e-10},
            {"Obj_alpha", 0.5},
            {"Obj_ord", 2},
            {"Fit_x0", {100.0, 12.0, 1.0}},
            {"Fit_Lb", {0.001, -5.0, 1e-5}},
            {"Fit_Ub", {1000.0, 20.0, 10.0}},
            {"Fit_Pinitial", TJson::array()},
            {"mintime", TJson::array()}};
}

TEST(WtmEndToEnd, ModelInformationOfTheDemonstrationModel) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Wtm());
    const TJson info = Answer(*runner, WTMGetInformationRequest(kDemoModel, Basic()));
    EXPECT_FALSE(JsonMessageCode(info).has_value()) << info.dump();
    EXPECT_EQ(JsonNumberArray(info, "VarLb"), (std::vector<double>{0.001, -5.0, 1e-5}));
    EXPECT_EQ(JsonNumberArray(info, "Varx0"), (std::vector<double>{1.0, 0.1, 0.1}));
    EXPECT_EQ(JsonNumberArray(info, "VarUb"), (std::vector<double>{1000.0, 20.0, 10.0}));
    ASSERT_TRUE(info["ModelName"].is_string());
    EXPECT_NE(info["ModelName"].get<std::string>().find("均质"), std::string::npos);

    // The same through the program's request object.
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Wtm().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    std::string text;
    ASSERT_TRUE(dm.CallWTMGetInformation(kDemoModel, Basic(), text));
    EXPECT_EQ(ParseJsonText(text).value_or(TJson()), info);

    // A model the module does not have: its failure reply, with the
    // traceback in the log file the runner named.
    const TJson failed = Answer(*runner, WTMGetInformationRequest("V___NoSuchModel", Basic()));
    EXPECT_EQ(failed["message"], "模型函数调用错误!请检查基础参数BasicPar!");
    EXPECT_EQ(JsonMessageCode(failed), 45);
    const std::string log = LogText();
    EXPECT_NE(log.find("Traceback"), std::string::npos) << log;
    EXPECT_NE(log.find("ModelNotFoundError"), std::string::npos) << log;
}

TEST(WtmEndToEnd, DesignedBuildupIsMatchedBackToItsVariables) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Wtm());
    const std::vector<double> truth = {5.0, 3.0, 0.05}; // k (mD), S, C (m3/MPa)

    // The forecast of the test for known variables.
    const TJson designFit = {
        {"Fit_x0", truth}, {"Fit_Pinitial", {30.0}}, {"mintime", {0.001}}, {"Filtration", 15}};
    const TJson design =
        Answer(*runner, WTMStartWellTestDesignRequest(kDemoModel, Schedule(), designFit, Basic()));
    ASSERT_EQ(JsonMessageCode(design), 0) << design.dump();
    EXPECT_EQ(design["message"], "完成!");
    ASSERT_EQ(design["Lts4Pressure"].size(), 2u);
    EXPECT_TRUE(design["Lts4Rate"].empty());

    // Its pressure record, both periods in one series, matched from far away.
    std::vector<double> t;
    std::vector<double> p;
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
    data["Flow_Period_Selected"] = 1;
    CreateStopMarker(Wtm().Config().StopFileName); // the fit runs while the marker exists
    const TJson match =
        Answer(*runner, WTMStartTypeCurveMatchingRequest(kDemoModel, data, FitSettings(), Basic()));
    DeleteStopMarker(Wtm().Config().StopFileName);
    ASSERT_EQ(JsonMessageCode(match), 0) << match.dump();
    const std::vector<double> fitted = JsonNumberArray(match, "VarValue");
    ASSERT_EQ(fitted.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(fitted[i], truth[i], 0.03 * truth[i]) << "variable " << i;
    }
    const std::vector<double> pinitial = JsonNumberArray(match, "FitPinitialValue");
    ASSERT_EQ(pinitial.size(), 1u);
    EXPECT_NEAR(pinitial[0], 30.0, 0.01);
    EXPECT_TRUE(match["FitSuccess"].get<bool>());
    ASSERT_EQ(match["Lts4Pressure"].size(), 2u);
    ASSERT_EQ(match["Lps4Pressure"].size(), 2u);
    EXPECT_TRUE(JsonNumber(match["WYCYYCPar"], "C0t").has_value());
    ASSERT_EQ(match["ObjFunValue"].size(), 1u);
    EXPECT_LT(match["ObjFunValue"][0].get<double>(), 1e-3);
}

TEST(WtmEndToEnd, EachFailureIsAnsweredWithItsCode) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Wtm());
    TJson data = Schedule();
    data["t"] = {0.0, 1.0, 2.0, 4.0, 8.0, 24.0, 25.0, 26.0, 30.0, 40.0};
    data["p"] = {30.0, 29.0, 28.6, 28.3, 28.0, 27.5, 28.5, 28.9, 29.2, 29.4};
    data["Flow_Period_Selected"] = -1; // no current flow period
    TJson answer =
        Answer(*runner, WTMStartTypeCurveMatchingRequest(kDemoModel, data, FitSettings(), Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 3) << answer.dump();
    TJson fit = FitSettings();
    fit.erase("mintime");
    answer = Answer(*runner, WTMStartTypeCurveMatchingRequest(kDemoModel, data, fit, Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 1) << answer.dump();
    data["Flow_Period_Selected"] = 1;
    answer = Answer(
        *runner, WTMStartTypeCurveMatchingRequest("V___NoSuchModel", data, FitSettings(), Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 4) << answer.dump();
    EXPECT_EQ(answer["message"], "模型编码解析错误!");
    answer = Answer(*runner, WTMStartWellTestDesignRequest(
                                 kDemoModel, TJson{{"Flow_Period_Time", TJson::array()}},
                                 TJson{{"Fit_x0", {5.0, 3.0, 0.05}},
                                       {"Fit_Pinitial", {30.0}},
                                       {"mintime", TJson::array()},
                                       {"Filtration", 15}},
                                 Basic()));
    EXPECT_EQ(JsonMessageCode(answer), 7) << answer.dump();

    // Plot coordinates: Horner time of the buildup, then a request that
    // cannot be answered (no production before the shut-in).
    TJson points = {{"xdata", {24.0, 25.0, 26.0, 30.0}},
                    {"ydata", {27.5, 28.5, 28.9, 29.2}},
                    {"Flow_Period_Time", {24.0, 72.0}},
                    {"Flow_Period_Rate", {20.0, 0.0}},
                    {"Flow_Period_Selected", 1}};
    const TJson codes = {{"S_method", 2}, {"X_method", 1}, {"Y_method", 1}, {"Filtration", 15}};
    answer = Answer(*runner, WTMStartCoordinateTransformationRequest(points, codes));
    ASSERT_EQ(answer["flag"], 0) << answer.dump();
    const std::vector<double> x = JsonNumberArray(answer, "xdata");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_DOUBLE_EQ(x[0], 1.0 / 25.0); // dt / (tp + dt) with tp = 24 h
    EXPECT_DOUBLE_EQ(x[2], 6.0 / 30.0);
    points["Flow_Period_Rate"] = {0.0, 0.0};
    answer = Answer(*runner, WTMStartCoordinateTransformationRequest(points, codes));
    EXPECT_EQ(answer["flag"], 4) << answer.dump();
    EXPECT_EQ(JsonMessageCode(answer), 3);
}

} // namespace
} // namespace tavix
