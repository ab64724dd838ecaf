// The Python matching road through the embedded interpreter against the native
// engine: Brinnet's matching with the program's textbook residuals and the
// native search's group weights, asked through the program's own request
// objects, on the noisy synthetic buildup that the native Levenberg-Marquardt
// search fits. Both roads minimise one sum, so they reach one optimum, and the
// intervals computed at the Python optimum are the native ones.

#include "BuildupFixture.h"
#include "EmbeddedRunnerTestSupport.h"

#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/matching/AutoMatch.h"
#include "tavix/matching/PythonMatching.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace tavix {
namespace {

using namespace tavix::test;
using namespace tavix::lundertest;

// The demonstration identifier: the program's homogeneous root model with its
// documented variables, k in mD (the program holds um2 and the request road
// converts), S and C in m3/MPa.
constexpr const char* kDemoModel = "V___C_R_fA_A_fLQQO____";

TSuiteRunner& Suite() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-match-agreement",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

// The request's record: the flowing pressure at the shut-in, then the buildup.
TPythonMatchData RequestData(const TFitInputs& in, const TResidualWeights& weights) {
    TPythonMatchData data;
    data.T = {ShutIn};
    data.P = {FlowingPressure};
    for (int i = 1; i <= in.Data.Count; ++i) {
        data.T.push_back(in.Data.T[static_cast<std::size_t>(i)]);
        data.P.push_back(in.Data.P[static_cast<std::size_t>(i)]);
    }
    data.Periods = {{ShutIn, ShutIn + 48}, {50.0, 0.0}};
    data.CurrentPeriod = 2;
    data.Method = "SLSQP";
    data.IterationText = "200";
    data.Weights = weights;
    return data;
}

// The native Levenberg-Marquardt fit of the model, written into it.
TFitResult NativeFit(TModel& model, const TFitInputs& in) {
    TModelFitModel fitModel(model);
    TFitControl control;
    return TAutoMatch_LM().Fit(fitModel, in, {}, control);
}

// Intervals that are the native ones within 5 % of each native width.
void ExpectNativeIntervals(const std::vector<TParameterInterval>& native,
                           const std::vector<TParameterInterval>& other) {
    ASSERT_EQ(native.size(), 3u);
    ASSERT_EQ(other.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        ASSERT_TRUE(native[j].Determined && other[j].Determined);
        const double width = native[j].Upper - native[j].Lower;
        EXPECT_NEAR(other[j].Upper - other[j].Lower, width, 0.05 * width);
        EXPECT_NEAR(other[j].Lower, native[j].Lower, 0.05 * width);
        EXPECT_NEAR(other[j].Upper, native[j].Upper, 0.05 * width);
    }
}

TJson MatchingRequest(const TModel& start, const TPythonMatchData& data) {
    TJson fit = BuildMatchingFitPar(start.Params, data);
    fit["Fit_disp"] = 0;
    return WTMStartTypeCurveMatchingRequest(kDemoModel, BuildMatchingDataPar(data), fit,
                                            BuildBasicPar(start, BuildupWell(), data));
}

TEST(PythonEngineAgreement, BrinnetReachesTheNativeOptimumWithTheNativeIntervals) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Suite());
    const TFitInputs in = BuildupInputs("dp_noisy");

    auto native = BuildupModel("AAAAAAAAAA");
    const TFitResult lm = NativeFit(*native, in);
    ASSERT_TRUE(lm.EndedNormally()) << lm.Message;
    ASSERT_EQ(lm.Values.size(), 3u);
    EXPECT_GT(lm.Weights.Pressure, 10.0); // the groups' weights are far from 1 and 1

    // The same start, bounds and data through the program's request objects;
    // the fit runs while the stop marker exists.
    auto start = BuildupModel("AAAAAAAAAA");
    const TPythonMatchData data = RequestData(in, lm.Weights);
    const auto& stopFile = Suite().Config().StopFileName;
    CreateStopMarker(stopFile);
    const TJson answer = Answer(*runner, MatchingRequest(*start, data));
    DeleteStopMarker(stopFile);
    TPythonMatchReply reply = ParsePythonMatchReply(answer.dump(), 3, 2, true);
    ReplyToProgramUnits(start->Params, reply);
    const std::vector<double> values = reply.Values;
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(values[j], lm.Values[j], 0.01 * std::abs(lm.Values[j])) << "variable " << j;
    }
    ASSERT_TRUE(reply.Objective.has_value());
    EXPECT_NEAR(*reply.Objective, lm.Misfit, 0.01 * lm.Misfit);

    // The intervals at the Python optimum, from the same residuals and weights.
    TParamItems& p = start->Params;
    for (std::size_t j = 0; j < 3; ++j) {
        p[static_cast<int>(j)].Value = p[static_cast<int>(j)].MatchValue = values[j];
    }
    TModelFitModel fitModel(*start);
    TFitControl control;
    TFitOptions options;
    options.Weights = lm.Weights;
    const std::vector<TParameterInterval> at =
        IntervalsAtCurrentValues(TFitEngine::LevenbergMarquardt, fitModel, in, options, control);
    ExpectNativeIntervals(lm.Intervals, at);

    // The matched curves of the reply lie on the buildup (the noise is 0.1 %).
    const TMatchedCurveSet set = MatchedCurvesFromReply(reply, data, 1, BuildupWell(), values[0]);
    ASSERT_EQ(set.DataX.size(), static_cast<std::size_t>(in.Data.Count));
    ASSERT_GT(set.ModelX.size(), 50u);
    int compared = 0;
    for (std::size_t i = 0; i < set.DataX.size(); i += 5) {
        const double x = set.DataX[i];
        const auto after = std::lower_bound(set.ModelX.begin(), set.ModelX.end(), x);
        if (after == set.ModelX.begin() || after == set.ModelX.end())
            continue;
        const std::size_t k = static_cast<std::size_t>(after - set.ModelX.begin());
        // Log-log interpolation between the model's grid points.
        const double w =
            std::log(x / set.ModelX[k - 1]) / std::log(set.ModelX[k] / set.ModelX[k - 1]);
        const double model =
            set.ModelDeltaP[k - 1] * std::pow(set.ModelDeltaP[k] / set.ModelDeltaP[k - 1], w);
        EXPECT_NEAR(model, set.DataDeltaP[i], 0.01 * set.DataDeltaP[i]) << "dt = " << x;
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

// For a model only the Python side computes, the intervals at an optimum come
// from n + 1 of the engine's forward runs; at the native optimum they are the
// native ones within 5 %.
TEST(PythonEngineAgreement, IntervalsFromForwardRunsAreTheNativeOnes) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Suite());
    const TFitInputs in = BuildupInputs("dp_noisy");
    auto model = BuildupModel("AAAAAAAAAA");
    const TFitResult lm = NativeFit(*model, in);
    ASSERT_TRUE(lm.EndedNormally()) << lm.Message;
    ASSERT_EQ(lm.Intervals.size(), 3u);

    model->PythonModelId = kDemoModel;
    const TPythonMatchData data = RequestData(in, lm.Weights);
    TBorrowedRunner borrowed(*runner);
    TdmModel requests(borrowed);
    const TPythonForwardRun run = PythonForwardRun(requests, *model, BuildupWell(), data);
    TFitOptions options;
    options.Weights = lm.Weights;
    TFitControl control;
    int runs = 0;
    const std::vector<TParameterInterval> fromRuns =
        PythonModelIntervals(*model, in, data, options, run, control, &runs);
    EXPECT_EQ(runs, 4);
    ExpectNativeIntervals(lm.Intervals, fromRuns);
    EXPECT_EQ(model->Params[0].Value, lm.Values[0]); // the values stay

    // A fit of the pressure history gets the intervals of that objective, not
    // of the textbook residuals: at the native pressure optimum they are the
    // native pressure intervals.
    auto pressureModel = BuildupModel("AAAAAAAAAA");
    TFitOptions pressure;
    pressure.Objective = TObjectiveKind::Pressure;
    TFitResult byPressure;
    {
        TModelFitModel fitModel(*pressureModel);
        byPressure = TAutoMatch_LM().Fit(fitModel, in, pressure, control);
    }
    ASSERT_TRUE(byPressure.EndedNormally()) << byPressure.Message;
    pressureModel->PythonModelId = kDemoModel;
    const TPythonForwardRun pressureRun =
        PythonForwardRun(requests, *pressureModel, BuildupWell(), data);
    ExpectNativeIntervals(
        byPressure.Intervals,
        PythonModelIntervals(*pressureModel, in, data, pressure, pressureRun, control));

    // A model the engine cannot run gives the forward run's failure.
    model->PythonModelId = "no_such_model";
    const TPythonForwardRun broken = PythonForwardRun(requests, *model, BuildupWell(), data);
    try {
        PythonModelIntervals(*model, in, data, options, broken, control);
        ADD_FAILURE() << "intervals without a model";
    } catch (const EPythonMatchReply& e) {
        EXPECT_EQ(e.MessageKey, kPythonForwardFailedKey) << e.what();
    }
}

// The gravity double cave, which the program declares without a curve of its
// own: its forward run through the embedded interpreter is the stand-in's
// curve on the vertical double-cave kernel (held to a finite-volume solution in
// the stand-in's suite), the permeability sent in mD and read back in um2, tD
// on the layer's thickness, and a drawdown that grows from the initial
// pressure.
TEST(PythonEngineAgreement, TheGravityDoubleCaveGetsItsCurveFromThePythonSide) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Suite());
    auto model = TModelFactory().CreateModel("A0AAAAVKAA");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->PythonModelId, "V___C_R_fA_A_fLQQV___3");
    const std::pair<const char*, double> values[] = {
        {"17.25", 0.1},  {"60.25", 0.05}, {"60.26", 0.5}, {"60.27", 2.0},
        {"60.28", 10.0}, {"60.29", 0.5},  {"60.30", 0.8}, {"60.31", 2.0},
        {"60.32", 2.5},  {"60.33", 0.5},  {"17.20", 30.0}};
    for (const auto& [code, value] : values) {
        TParam* param = model->Params.FindByCode(code);
        ASSERT_NE(param, nullptr) << code;
        param->Value = param->MatchValue = value;
    }
    TPythonMatchData data;
    data.T = {1.0, 10.0, 48.0};
    data.P = {29.0, 28.0, 27.0};
    data.Periods = {{48.0}, {50.0}};
    TBorrowedRunner borrowed(*runner);
    TdmModel requests(borrowed);
    const TWellDataRecord well = BuildupWell();
    const TPythonMatchReply reply = PythonForwardRun(requests, *model, well, data)(model->Params);
    ASSERT_EQ(reply.Values.size(), 10u);
    EXPECT_NEAR(reply.Values[0], 0.1, 1e-12);
    EXPECT_NEAR(reply.C0t, 3.6 * 0.1 / (well.phi() * well.mu() * well.Ct() * well.h() * well.h()),
                1e-9 * reply.C0t);
    ASSERT_EQ(reply.PeriodPressures.size(), 1u);
    const std::vector<double>& p = reply.PeriodPressures[0];
    ASSERT_GT(p.size(), 10u);
    for (std::size_t i = 0; i < p.size(); ++i) {
        ASSERT_TRUE(std::isfinite(p[i])) << i;
        EXPECT_LT(p[i], 30.0) << i;
        if (i > 0) {
            EXPECT_LE(p[i], p[i - 1]) << i;
        }
    }
}

// Without the marker the engine stops before its first evaluation: no point to
// answer, so the reply is a failure, refused with the failure text, and the
// model keeps its values.
TEST(PythonEngineAgreement, AFitStoppedBeforeItsFirstPointIsRefused) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Suite());
    const TFitInputs in = BuildupInputs("dp_noisy");
    auto start = BuildupModel("AAAAAAAAAA");
    DeleteStopMarker(Suite().Config().StopFileName);
    const TJson answer = Answer(*runner, MatchingRequest(*start, RequestData(in, {})));
    try {
        const TPythonMatchReply reply = ParsePythonMatchReply(answer.dump(), 3, 2, true);
        ApplyPythonMatchReply(start->Params, reply);
        ADD_FAILURE() << "a fit stopped at its start was accepted: " << answer.dump();
    } catch (const EPythonMatchReply& e) {
        EXPECT_EQ(e.MessageKey, kPythonMatchFailedKey) << e.what();
    }
    EXPECT_EQ(start->Params[0].Value, TrueK * 10);
}

// The Stop button pressed as the request starts: the marker the program put in
// place is deleted, then the request goes to the suite's interpreter.
class TStopPressedRunner : public IPythonRunner {
public:
    TStopPressedRunner(TEmbeddedPythonRunner& runner, std::filesystem::path marker)
        : Runner_(runner), Marker_(std::move(marker)) {}
    bool LoadPython(std::string& error) override {
        error.clear();
        return Runner_.IsLoaded();
    }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        MarkerAtStart = std::filesystem::exists(Marker_);
        DeleteStopMarker(Marker_);
        Reply = Runner_.RunPython(request);
        return Reply;
    }
    bool MarkerAtStart = false;
    TPythonReply Reply;

private:
    TEmbeddedPythonRunner& Runner_;
    std::filesystem::path Marker_;
};

// The program's Python fit run with Stop pressed: the swarm scores its first
// generation, sees the marker gone and answers with its best point flagged as
// stopped; the run refuses that reply with the stopped text, applies nothing and
// leaves neither the busy count nor the marker behind.
TEST(PythonEngineAgreement, AFitStoppedByTheUserComesBackStopped) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Suite());
    const TFitInputs in = BuildupInputs("dp_noisy");
    auto model = BuildupModel("AAAAAAAAAA");
    model->PythonModelId = kDemoModel;
    TPythonMatchData data = RequestData(in, {});
    data.Method = "PSO";

    const auto& marker = Suite().Config().StopFileName;
    TStopPressedRunner stopping(*runner, marker);
    std::string shownKey;
    {
        // The program's folders for the run; the message texts are read from
        // the built program's folder once they are put back.
        test::TTempDir dir;
        TdmMain main(TFolders{dir / "share", dir / "config", dir / "data", dir / "run"});
        TdmModel requests(stopping);
        try {
            RunPythonMatching(requests, main, marker, *model, BuildupWell(), data);
            ADD_FAILURE() << "a stopped fit was accepted: " << stopping.Reply.Answer;
        } catch (const EPythonMatchReply& e) {
            shownKey = e.MessageKey;
            // The stop in the program's words, not the engine's.
            EXPECT_EQ(e.DetailKey, "message7456") << e.Detail;
        }
        EXPECT_EQ(main.BusyCount(), 0);
    }
    EXPECT_EQ(shownKey, kPythonFitStoppedKey);
    EXPECT_EQ(GetMessageText(shownKey, "english"), "The fit was stopped; no result was applied: ");
    EXPECT_TRUE(stopping.MarkerAtStart);
    const std::optional<TJson> answer = ParseJsonText(stopping.Reply.Answer);
    ASSERT_TRUE(answer.has_value()) << stopping.Reply.Answer;
    EXPECT_EQ((*answer)["FitSuccess"], false);
    EXPECT_EQ((*answer)["FitExitFlag"][0], -1);
    EXPECT_EQ((*answer)["VarValue"].size(), 3u); // the swarm had a best point to give
    EXPECT_EQ(model->Params[1].Value, TrueS + 5);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
} // namespace tavix
