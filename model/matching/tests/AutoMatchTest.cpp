// The three engines through their Fit: on a synthetic buildup of the homogeneous
// model (mpmath's inversion of the kernel, tests/data/make_references.py), on
// bad input, and under stop, pause, limits and failure with a cheap model.

#include "BuildupFixture.h"

#include "tavix/families/model1/Models.h"
#include "tavix/matching/AutoMatch.h"
#include "tavix/matching/StartEstimate.h"
#include "tavix/matching/SwarmSearch.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

using namespace tavix;
using namespace tavix::test;

namespace {

TFitResult FitBuildup(TFitEngine engine, TModel& model, const TFitInputs& in) {
    TModelFitModel fitModel(model);
    TFitControl control;
    std::mt19937_64 random(11);
    return RunAutoMatch(engine, fitModel, in, {}, control, random);
}

const TFitEngine AllEngines[] = {TFitEngine::LevenbergMarquardt, TFitEngine::ParticleSwarm,
                                 TFitEngine::WideSearch};

// Started at k x 10, S + 5 and C x 0.1, every engine finds the generating k, S
// and C of the noise-free buildup within a few percent (the rest is the eight-
// term Stehfest inversion against mpmath's); the fault distance and pi keep their
// values, and the fitted values are written as value and matched value.
TEST(AutoMatch, EveryEngineRecoversTheBuildupFromFarAway) {
    const TFitInputs in = BuildupInputs("dp_clean");
    for (TFitEngine engine : AllEngines) {
        SCOPED_TRACE(FitEngineName(engine));
        auto model = BuildupModel();
        const TFitResult r = FitBuildup(engine, *model, in);
        EXPECT_TRUE(r.EndedNormally()) << r.Message;
        ASSERT_EQ(r.Fitted, (std::vector<int>{0, 1, 2}));
        EXPECT_NEAR(r.Values[0], TrueK, 0.01 * TrueK);
        EXPECT_NEAR(r.Values[1], TrueS, 0.03 * TrueS);
        EXPECT_NEAR(r.Values[2], TrueC, 0.01 * TrueC);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(model->Params[j].Value, r.Values[static_cast<std::size_t>(j)]);
            EXPECT_EQ(model->Params[j].MatchValue, r.Values[static_cast<std::size_t>(j)]);
        }
        EXPECT_EQ(model->Params.FindByCode("11.1")->Value, 1e5);
        EXPECT_EQ(model->Params.FindByCode("11.1")->MatchValue, 1e5);
        EXPECT_EQ(model->Params.FindBySymbol("pi")->Value, 30.0);
        EXPECT_EQ(model->Params.FindBySymbol("pi")->MatchValue, 30.0);
        EXPECT_EQ(r.UsedPoints, in.Data.Count);
        ASSERT_EQ(r.ModelPressureChange.size(), static_cast<std::size_t>(in.Data.Count));
        EXPECT_NEAR(r.ModelPressureChange.back(),
                    in.Data.Y[static_cast<std::size_t>(in.Data.Count)],
                    0.002 * in.Data.Y[static_cast<std::size_t>(in.Data.Count)]);
    }
}

// With 0.1 % noise on the pressure change the 95 % intervals of every engine
// contain the generating values, and the Levenberg-Marquardt optimum, with the
// groups reweighted to one scatter, is the one scipy.optimize.least_squares finds
// on the same residuals with the same reweighting.
// The local fit's further starts: without any handed on, the run makes the
// record's estimate itself, once (its evaluations in the result), and refines
// its starts; with the estimate's candidates handed on it makes none and ends
// on the same answer; with one start allowed the others are only evaluated.
TEST(AutoMatch, TheRecordsEstimateIsMadeOnceAndHandedOn) {
    auto model = BuildupModel("AAAAAAAAAA");
    const TFitInputs in = BuildupInputs("dp_clean");
    TModelFitModel view(*model);
    TFitOptions options;
    options.Objective = TObjectiveKind::Pressure;
    TFitControl control;
    const TFitResult made = TAutoMatch_LM().Fit(view, in, options, control);
    ASSERT_TRUE(made.Converged()) << made.Message;
    EXPECT_GT(made.EstimateEvaluations, 0);
    EXPECT_GE(made.StartsRefined, 2);
    EXPECT_EQ(made.StartsEvaluated, 0);

    // The same estimate, made by the caller (the window at its opening).
    model = BuildupModel("AAAAAAAAAA");
    TModelFitModel again(*model);
    std::vector<int> fitted = made.Fitted;
    const TStartProposal proposal = ProposeStartValues(again, in, fitted, TObjectiveForm::Pressure);
    ASSERT_TRUE(proposal.Valid);
    ASSERT_FALSE(proposal.Candidates.empty());
    EXPECT_EQ(proposal.Candidates.front().Values, proposal.Values);
    std::vector<std::vector<double>> candidates;
    for (const TStartCandidate& c : proposal.Candidates) {
        candidates.push_back(c.Values);
    }
    options.Candidates = candidates;
    const TFitResult handed = TAutoMatch_LM().Fit(again, in, options, control);
    ASSERT_TRUE(handed.Converged()) << handed.Message;
    EXPECT_EQ(handed.EstimateEvaluations, 0);
    EXPECT_EQ(handed.StartsRefined, made.StartsRefined);
    // The same answer, to the search's precision (the model's tabulated
    // responses follow the evaluations' order, within 1e-9 of pD).
    for (std::size_t j = 0; j < made.Values.size(); ++j) {
        EXPECT_NEAR(handed.Values[j], made.Values[j], 1e-5 * std::abs(made.Values[j]));
    }

    model = BuildupModel("AAAAAAAAAA");
    TModelFitModel alone(*model);
    options.MaxStarts = 1;
    const TFitResult one = TAutoMatch_LM().Fit(alone, in, options, control);
    EXPECT_EQ(one.StartsRefined, 1);
    EXPECT_EQ(one.StartsEvaluated, made.StartsRefined - 1);
}

// Further starts inside the basin of an end already refined (the answer with
// k and C 30 % off and S 0.3 off, within a factor of 2 on the logarithmic
// scales and 2 % of the skin's interval) would descend to that end again:
// they are only evaluated, and the answer is the same.
TEST(AutoMatch, StartsInABasinAlreadyRefinedAreOnlyEvaluated) {
    auto model = BuildupModel("AAAAAAAAAA");
    const TFitInputs in = BuildupInputs("dp_clean");
    TModelFitModel view(*model);
    TFitOptions options;
    options.Objective = TObjectiveKind::Pressure;
    TFitControl control;
    const TFitResult made = TAutoMatch_LM().Fit(view, in, options, control);
    ASSERT_TRUE(made.Converged()) << made.Message;

    model = BuildupModel("AAAAAAAAAA");
    TModelFitModel again(*model);
    std::vector<double> answer(static_cast<std::size_t>(again.ParamCount()), NAN);
    for (std::size_t j = 0; j < made.Fitted.size(); ++j) {
        answer[static_cast<std::size_t>(made.Fitted[j])] = made.Values[j];
    }
    std::vector<std::vector<double>> candidates{answer};
    for (const double factor : {1.3, 1 / 1.3}) {
        std::vector<double> near = answer;
        near[0] *= factor;                  // k
        near[1] += factor > 1 ? 0.3 : -0.3; // S
        near[2] *= factor;                  // C
        candidates.push_back(near);
    }
    options.Candidates = candidates;
    const TFitResult r = TAutoMatch_LM().Fit(again, in, options, control);
    ASSERT_TRUE(r.Converged()) << r.Message;
    // The answer's own start and the model's far one refined, the two near
    // the answer only evaluated.
    EXPECT_EQ(r.StartsRefined, 2);
    EXPECT_EQ(r.StartsEvaluated, 2);
    for (std::size_t j = 0; j < made.Values.size(); ++j) {
        EXPECT_NEAR(r.Values[j], made.Values[j], 1e-4 * std::abs(made.Values[j]));
    }
}

TEST(AutoMatch, IntervalsOfANoisyBuildupContainTheGeneratingValues) {
    const TFitInputs in = BuildupInputs("dp_noisy");
    const auto optimum = test::ReadTable("buildup_optimum.csv").at(0);
    const double truth[] = {TrueK, TrueS, TrueC};
    for (TFitEngine engine : AllEngines) {
        SCOPED_TRACE(FitEngineName(engine));
        auto model = BuildupModel();
        const TFitResult r = FitBuildup(engine, *model, in);
        EXPECT_TRUE(r.EndedNormally()) << r.Message;
        EXPECT_GT(r.IntervalEvaluations, 0);
        for (std::size_t j = 0; j < 3; ++j) {
            ASSERT_TRUE(r.Intervals[j].Determined) << j;
            EXPECT_LE(r.Intervals[j].Lower, truth[j]) << j;
            EXPECT_GE(r.Intervals[j].Upper, truth[j]) << j;
            EXPECT_LT(r.Intervals[j].Lower, r.Values[j]);
            EXPECT_GT(r.Intervals[j].Upper, r.Values[j]);
        }
        if (engine == TFitEngine::LevenbergMarquardt) {
            // The same intervals for an optimum found elsewhere with the same
            // weights and applied (to the precision of the difference quotients
            // of the inverted curves).
            TModelFitModel fitModel(*model);
            TFitControl control;
            TFitOptions options;
            options.Weights = r.Weights;
            const auto again = IntervalsAtCurrentValues(engine, fitModel, in, options, control);
            for (std::size_t j = 0; j < 3; ++j) {
                EXPECT_NEAR(again[j].Lower, r.Intervals[j].Lower, 1e-4 * r.Intervals[j].Lower);
                EXPECT_NEAR(again[j].Upper, r.Intervals[j].Upper, 1e-4 * r.Intervals[j].Upper);
                EXPECT_EQ(model->Params[static_cast<int>(j)].Value, r.Values[j]);
            }
            EXPECT_NEAR(r.Values[0], optimum.at("k"), 1e-4 * optimum.at("k"));
            EXPECT_NEAR(r.Values[1], optimum.at("S"), 1e-4 * optimum.at("S"));
            EXPECT_NEAR(r.Values[2], optimum.at("C"), 1e-4 * optimum.at("C"));
            // The misfit follows the weight, which settles to 1e-3.
            EXPECT_NEAR(r.Misfit, optimum.at("misfit"), 1e-4 * optimum.at("misfit"));
            EXPECT_NEAR(r.Weights.Pressure, optimum.at("pressure_weight"),
                        1e-3 * optimum.at("pressure_weight"));
            EXPECT_EQ(r.Weights.Derivative, 1.0);
        }
    }
}

// ---- A cheap model -------------------------------------------------------------

// R(x) = a ln(1 + b x) with tf = pf = 1; the data are a = 2, b = 3 on twenty
// points four a decade; pi is the last parameter and never fitted.
test::TFakeFitModel CheapModel() {
    test::TFakeFitModel model;
    model.Params = {test::Parameter("17.3", 0.5, 0.1, 10), test::Parameter("17.2", 30, 0.1, 100),
                    test::Parameter("17.20", 30, 0, 100, true, "pi")};
    model.Unit = [](const std::vector<double>& v, double x) { return v[0] * std::log1p(v[1] * x); };
    return model;
}

TFitInputs CheapInputs(int points = 20) {
    std::vector<double> t, y;
    for (int k = 0; k < points; ++k) {
        t.push_back(std::pow(10.0, k / 4.0));
        y.push_back(2 * std::log1p(3 * t.back()));
    }
    TFitInputs in;
    in.Data = MakeFitData(t, t, t, y);
    in.RateHistory.Count = 1;
    in.RateHistory.Time = {0, 0};
    in.RateHistory.Value = {0, 1};
    in.Well.q() = 1;
    in.PeriodStart = 0;
    return in;
}

// A cheap model with a distance b that must exceed a radius a: R(x) =
// a ln(1 + x) + sqrt(b - a) x/(1 + x), no value at b <= a (each such candidate
// counted); the data are a = 1, b = 1.1, just beyond the radius.
class TFlooredModel : public test::TFakeFitModel {
public:
    TFlooredModel() {
        Params = {test::Parameter("18.4", 0.9, 0.5, 5), test::Parameter("12.1", 0.95, 0.5, 20),
                  test::Parameter("17.20", 30, 0, 100, false, "pi")};
        Unit = [this](const std::vector<double>& v, double x) {
            if (!(v[1] > v[0])) {
                ++Inside;
                return std::numeric_limits<double>::quiet_NaN();
            }
            return v[0] * std::log1p(x) + std::sqrt(v[1] - v[0]) * x / (1 + x);
        };
    }
    std::vector<TFitParamFloor> Floors() const override { return {{.Index = 1, .Over = 0}}; }
    int Inside = 0;
};

TFitInputs FlooredInputs() {
    std::vector<double> t, y;
    for (int k = 0; k < 24; ++k) {
        t.push_back(std::pow(10.0, k / 4.0 - 2));
        y.push_back(std::log1p(t.back()) + std::sqrt(0.1) * t.back() / (1 + t.back()));
    }
    TFitInputs in = CheapInputs();
    in.Data = MakeFitData(t, t, t, y);
    return in;
}

// A distance held above a radius: every engine, started with the distance
// just beyond the radius (and the two fitted together), searches only
// candidates beyond it, never one where the model has no value, and finds
// both; the distance's interval is its own, around its value. Started at or
// inside the radius, the distance is moved just beyond it and the result says
// so; held, the radius keeps below it; bounds that leave no room are refused.
TEST(AutoMatch, ADistanceHeldAboveARadiusNeverReachesIt) {
    for (TFitEngine engine : AllEngines) {
        SCOPED_TRACE(FitEngineName(engine));
        TFlooredModel model;
        TFitControl control;
        std::mt19937_64 random(5);
        const TFitResult r = RunAutoMatch(engine, model, FlooredInputs(), {}, control, random);
        EXPECT_TRUE(r.EndedNormally()) << r.Message;
        EXPECT_EQ(model.Inside, 0);
        EXPECT_NEAR(r.Values[0], 1.0, 0.01);
        EXPECT_NEAR(r.Values[1], 1.1, 0.01);
        EXPECT_GT(model.Params[1].Value, model.Params[0].Value);
        ASSERT_EQ(r.Intervals.size(), 2u);
        if (r.Intervals[1].Determined) {
            EXPECT_LE(r.Intervals[1].Lower, r.Values[1]);
            EXPECT_GE(r.Intervals[1].Upper, r.Values[1]);
            EXPECT_GT(r.Intervals[1].Lower, r.Values[0]);
        }
    }

    TFlooredModel inside;
    inside.Params[1].Value = 0.7; // below the radius's 0.9
    TFitControl control;
    const TFitResult moved = TAutoMatch_LM().Fit(inside, FlooredInputs(), {}, control);
    EXPECT_TRUE(moved.EndedNormally()) << moved.Message;
    EXPECT_EQ(inside.Inside, 0);
    EXPECT_NE(moved.Message.find("the start of 12.1 moved beyond 18.4"), std::string::npos)
        << moved.Message;
    EXPECT_NEAR(moved.Values[1], 1.1, 0.01);

    TFlooredModel held;
    held.Params[1].Selected = false;
    held.Params[1].Value = 1.1;
    held.Params[0].Value = 1.5;
    const TFitResult below = TAutoMatch_LM().Fit(held, FlooredInputs(), {}, control);
    EXPECT_EQ(held.Inside, 0);
    EXPECT_LT(held.Params[0].Value, 1.1);
    EXPECT_NE(below.Message.find("the start of 18.4 moved below 12.1"), std::string::npos)
        << below.Message;

    TFlooredModel narrow;
    narrow.Params[1].Value = 0.85;
    narrow.Params[1].MaxValue = 0.9; // nowhere above the radius's start
    try {
        TAutoMatch_LM().Fit(narrow, FlooredInputs(), {}, control);
        ADD_FAILURE() << "no error";
    } catch (const EFitInput& error) {
        EXPECT_NE(std::string(error.what()).find("which it must exceed"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(narrow.Calls, 0);
}

TEST(AutoMatch, RefusesBadInputBeforeAnyEvaluationAndChangesNothing) {
    struct TBad {
        const char* Name;
        std::function<void(test::TFakeFitModel&, TFitInputs&)> Spoil;
        const char* Message;
    };
    const TBad cases[] = {
        {"nothing selected",
         [](auto& m, auto&) { m.Params[0].Selected = m.Params[1].Selected = false; },
         "no parameter is selected for fitting"},
        {"pi alone selected",
         [](auto& m, auto&) { m.Params[0].Selected = m.Params[1].Selected = false; },
         "no parameter is selected for fitting"},
        {"fewer points than parameters", [](auto&, auto& in) { in = CheapInputs(1); },
         "1 selected points are fewer than the 2 fitted parameters"},
        {"lower bound not below upper", [](auto& m, auto&) { m.Params[1].MinValue = 100; },
         "parameter 17.2: its lower bound 100 is not below its upper bound 100"},
        {"start outside bounds", [](auto& m, auto&) { m.Params[0].Value = 20; },
         "parameter 17.3: its start value 20 lies outside its bounds [0.1, 10]"},
        {"no usable point at the start",
         [](auto& m, auto&) { m.Unit = [](const auto&, double) { return 0.0; }; },
         "the model gives no usable point at the start values"},
        {"short array", [](auto&, auto& in) { in.Data.Y.resize(5); },
         "the selected points' array Y holds 5 elements, fewer than the 21 their count needs"},
        {"value not a number", [](auto&, auto& in) { in.Data.T[3] = std::nan(""); },
         "the selected points' array T holds nan at point 3"},
        {"empty rate history", [](auto&, auto& in) { in.RateHistory.Count = 0; },
         "the rate history has 0 rows"},
        {"no period start", [](auto&, auto& in) { in.PeriodStart = std::nan(""); },
         "the start of the flow period (nan h) must be known"},
        {"times not increasing", [](auto&, auto& in) { in.Data.X[4] = in.Data.X[3]; },
         "the selected points' times X must be positive and increase; point 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TFakeFitModel model = CheapModel();
        TFitInputs in = CheapInputs();
        c.Spoil(model, in);
        const auto before = model.Params;
        const int callsBefore = model.Calls;
        TFitControl control;
        try {
            TAutoMatch_LM().Fit(model, in, {}, control);
            ADD_FAILURE() << "no error";
        } catch (const EFitInput& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        for (std::size_t j = 0; j < before.size(); ++j) {
            EXPECT_EQ(model.Params[j].Value, before[j].Value);
            EXPECT_EQ(model.Params[j].MatchValue, before[j].MatchValue);
        }
        EXPECT_LE(model.Calls - callsBefore, 1); // at most the start's check
    }
}

// A form chosen off the branch it is defined for is refused by every engine
// before any evaluation, naming the form; form A fits the ordinary model.
TEST(AutoMatch, AChosenFormOffItsBranchIsRefusedBeforeAnyEvaluation) {
    for (TFitEngine engine :
         {TFitEngine::LevenbergMarquardt, TFitEngine::ParticleSwarm, TFitEngine::WideSearch}) {
        SCOPED_TRACE(FitEngineName(engine));
        for (TObjectiveKind kind : {TObjectiveKind::FormB, TObjectiveKind::FormC,
                                    TObjectiveKind::FormD, TObjectiveKind::FormE}) {
            test::TFakeFitModel model = CheapModel();
            TFitOptions options;
            options.Objective = kind;
            TFitControl control;
            std::mt19937_64 random(1);
            try {
                RunAutoMatch(engine, model, CheapInputs(), options, control, random);
                ADD_FAILURE() << "no error for form " << ObjectiveKindName(kind);
            } catch (const EFitInput& error) {
                EXPECT_EQ(
                    std::string(error.what())
                        .rfind(std::string("form ") + ObjectiveKindName(kind) + " is defined", 0),
                    0u)
                    << error.what();
            }
            EXPECT_EQ(model.Calls, 0);
            EXPECT_EQ(model.Params[0].Value, 0.5);
        }
    }
    test::TFakeFitModel model = CheapModel();
    TFitOptions options;
    options.Objective = TObjectiveKind::FormA;
    TFitControl control;
    const TFitResult result = TAutoMatch_LM().Fit(model, CheapInputs(), options, control);
    EXPECT_EQ(result.Form, TObjectiveForm::A);
    EXPECT_TRUE(result.EndedNormally()) << result.Message;
}

// The pressure-history residuals' own bad input: a record whose times do not
// increase, fewer pressures than fitted values (the initial pressure among
// them), an initial pressure held below a producing drawdown's pressures.
TEST(AutoMatch, PressureHistoryRefusesBadInputBeforeAnyFit) {
    struct TBad {
        const char* Name;
        std::function<void(TFitInputs&)> Spoil;
        const char* Message;
    };
    const TBad cases[] = {
        {"times not increasing",
         [](auto& in) {
             in.HistoryT = {1, 2, 2, 3};
             in.HistoryP = {9, 8, 7, 6};
         },
         "the pressure history's times must increase"},
        {"fewer pressures than values",
         [](auto& in) {
             in.HistoryT = {1, 2};
             in.HistoryP = {9, 8};
         },
         "2 pressures are fewer than the 3 fitted values"},
        {"pi held below a drawdown",
         [](auto& in) {
             in.RateHistory = {2, {0, 0, 1000}, {0, 0, 1}};
             in.PeriodNo = 1;
             in.InitialPressure = 50;
         },
         "is below the drawdown's pressure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TFakeFitModel model = CheapModel();
        TFitInputs in = CheapInputs();
        c.Spoil(in);
        const auto before = model.Params;
        const int callsBefore = model.Calls;
        TFitControl control;
        TFitOptions options;
        options.Objective = TObjectiveKind::Pressure;
        try {
            TAutoMatch_LM().Fit(model, in, options, control);
            ADD_FAILURE() << "no error";
        } catch (const EFitInput& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        for (std::size_t j = 0; j < before.size(); ++j) {
            EXPECT_EQ(model.Params[j].Value, before[j].Value);
        }
        EXPECT_EQ(model.Calls, callsBefore);
    }
}

// A drawdown from rest read by a gauge: its readings scatter around the
// pressure, and the highest may lie above the true pi by the noise. A pi held
// within three times the record's noise of the highest reading is accepted;
// one lower than that is refused, the record's noise named by its effect.
TEST(AutoMatch, AHeldPiWithinTheGaugeNoiseOfTheHighestReadingIsAccepted) {
    std::mt19937_64 random(5);
    std::normal_distribution<double> gauge(0.0, 0.002);
    std::vector<double> t, p;
    for (int k = 0; k < 40; ++k) {
        t.push_back(std::pow(10.0, -2 + k / 8.0));
        p.push_back(20 - 0.5 * std::log10(1 + t.back()) + gauge(random));
    }
    const double highest = *std::max_element(p.begin(), p.end());
    const auto fit = [&](double pi) {
        test::TFakeFitModel model = CheapModel();
        TFitInputs in = CheapInputs();
        in.Data = MakeFitData(t, p, t, p);
        in.RateHistory = {2, {0, 0, 1000}, {0, 0, 1}};
        in.PeriodNo = 1;
        in.InitialPressure = pi;
        TFitOptions options;
        options.Objective = TObjectiveKind::Pressure;
        TFitControl control;
        TAutoMatch_LM().Fit(model, in, options, control);
    };
    EXPECT_NO_THROW(fit(highest - 0.002)); // one deviation below the highest reading
    EXPECT_NO_THROW(fit(highest + 0.1));
    try {
        fit(highest - 0.05);
        ADD_FAILURE() << "no error";
    } catch (const EFitInput& error) {
        EXPECT_NE(std::string(error.what()).find("is below the drawdown's pressure"),
                  std::string::npos)
            << error.what();
    }
}

// Stop, asked from the progress report of evaluation 8, ends every engine
// before the next evaluation; the best point so far is written and the result
// says the run was stopped.
TEST(AutoMatch, StopEndsEveryEngineWithinOneEvaluationWithItsBestPoint) {
    for (TFitEngine engine : AllEngines) {
        SCOPED_TRACE(FitEngineName(engine));
        test::TFakeFitModel model = CheapModel();
        const TFitInputs in = CheapInputs();
        TFitControl* self = nullptr;
        double bestReported = 0;
        TFitControl control([&](const TFitProgress& p) {
            EXPECT_EQ(p.Engine, engine);
            bestReported = p.BestMisfit;
            if (p.Evaluations == 8) {
                self->Stop();
            }
        });
        self = &control;
        std::mt19937_64 random(3);
        const int before = model.Calls;
        const TFitResult r = RunAutoMatch(engine, model, in, {}, control, random);
        EXPECT_EQ(r.End, TFitEnd::Stopped);
        EXPECT_FALSE(r.EndedNormally());
        EXPECT_EQ(r.Evaluations, 8);
        EXPECT_EQ(model.Calls - before, 1 + 8); // the start's check and the run
        EXPECT_EQ(r.IntervalEvaluations, 0);
        EXPECT_DOUBLE_EQ(r.Misfit, bestReported);
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(model.Params[j].Value, r.Values[j]);
            EXPECT_EQ(model.Params[j].MatchValue, r.Values[j]);
        }
        EXPECT_EQ(model.Params[2].Value, 30);
    }
}

// A cheap model that counts its responses given while ranking and in full.
class TRankingCounter : public test::TFakeFitModel {
public:
    bool Ranking = false;
    long RankingCalls = 0;
    long FullCalls = 0;
    void SetRanking(bool on) override { Ranking = on; }
    void Responses(const TResponseContext& c, std::span<const double> x,
                   std::span<double> out) override {
        ++(Ranking ? RankingCalls : FullCalls);
        TFakeFitModel::Responses(c, x, out);
    }
};

// On the pressure history the samples of the first 80 % of the swarms'
// iterations are ranked on the model's ranking responses, and only they: the
// later iterations (the wide search's archive evaluated again first), the
// start's check, the polish, the answer and its intervals are full responses;
// the model is left out of ranking after the run, a stopped one too. On the
// textbook residuals, which no polish follows, nothing is ranked.
TEST(AutoMatch, OnlyTheSwarmsOwnSamplesOfThePressureHistoryAreRanked) {
    struct TCase {
        TFitEngine Engine;
        TObjectiveKind Objective;
        long StopAt; // 0: not stopped
        long Ranked; // responses while ranking
    };
    // The first 97 of the swarm's 121 iterations; the wide search's until it
    // stalls, 400 of its 500 at most (-1: its archive and whole iterations).
    const TCase cases[] = {{TFitEngine::ParticleSwarm, TObjectiveKind::Pressure, 0, 30 + 97 * 61},
                           {TFitEngine::WideSearch, TObjectiveKind::Pressure, 0, -1},
                           {TFitEngine::WideSearch, TObjectiveKind::Pressure, 8, 8},
                           {TFitEngine::WideSearch, TObjectiveKind::Textbook, 0, 0},
                           {TFitEngine::LevenbergMarquardt, TObjectiveKind::Pressure, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(FitEngineName(c.Engine)) + " " + ObjectiveKindName(c.Objective));
        TRankingCounter model;
        static_cast<test::TFakeFitModel&>(model) = CheapModel();
        TFitOptions options;
        options.Objective = c.Objective;
        TFitControl* self = nullptr;
        TFitControl control([&](const TFitProgress& p) {
            if (c.StopAt > 0 && p.Evaluations == c.StopAt) {
                self->Stop();
            }
        });
        self = &control;
        std::mt19937_64 random(3);
        const TFitResult r = RunAutoMatch(c.Engine, model, CheapInputs(), options, control, random);
        EXPECT_FALSE(model.Ranking);
        if (c.Ranked >= 0) {
            EXPECT_EQ(model.RankingCalls, c.Ranked);
        } else {
            EXPECT_EQ((model.RankingCalls - 40) % 65, 0);
            EXPECT_GT(model.RankingCalls, 40);
            EXPECT_LE(model.RankingCalls, 40 + 400 * 65);
        }
        const long ranked = c.Ranked >= 0 ? c.Ranked : model.RankingCalls;
        if (c.StopAt > 0) {
            EXPECT_EQ(r.End, TFitEnd::Stopped);
            continue;
        }
        EXPECT_TRUE(r.EndedNormally()) << r.Message;
        // The start's check, the polish's evaluations and the intervals'.
        EXPECT_GE(model.FullCalls, 1 + (r.Evaluations - ranked) + r.IntervalEvaluations);
        if (c.Engine == TFitEngine::WideSearch && ranked > 0) {
            EXPECT_GE(r.Evaluations, ranked + 40); // the archive once more
        }
        EXPECT_GT(r.IntervalEvaluations, 0);
    }
}

TEST(AutoMatch, PauseHoldsTheEvaluationsUntilResumed) {
    for (TFitEngine engine : AllEngines) {
        SCOPED_TRACE(FitEngineName(engine));
        test::TFakeFitModel model = CheapModel();
        const TFitInputs in = CheapInputs();
        std::atomic<long> evaluations{0};
        TFitControl* self = nullptr;
        TFitControl control([&](const TFitProgress& p) {
            evaluations = p.Evaluations;
            if (p.Evaluations == 10) {
                self->Pause();
            }
        });
        self = &control;
        std::thread worker([&] {
            std::mt19937_64 random(3);
            RunAutoMatch(engine, model, in, {}, control, random);
        });
        const auto waitFor = [&](auto condition) {
            for (int i = 0; i < 5000 && !condition(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return condition();
        };
        ASSERT_TRUE(waitFor([&] { return control.Held(); }));
        EXPECT_EQ(evaluations.load(), 10);
        EXPECT_TRUE(control.PauseRequested());
        control.Resume();
        EXPECT_TRUE(waitFor([&] { return evaluations.load() > 10; }));
        control.Stop();
        worker.join();
    }
}

TEST(AutoMatch, LimitsAndFailuresAreNeverReportedAsConverged) {
    const TFitInputs in = CheapInputs();
    {
        test::TFakeFitModel model = CheapModel();
        TFitControl control;
        TFitOptions options;
        options.MaxIterations = 1;
        const TFitResult r = TAutoMatch_LM().Fit(model, in, options, control);
        EXPECT_EQ(r.End, TFitEnd::IterationLimit);
        EXPECT_FALSE(r.EndedNormally());
        EXPECT_EQ(r.Iterations, 1);
    }
    {
        test::TFakeFitModel model = CheapModel();
        TFitControl control;
        TFitOptions options;
        options.MaxEvaluations = 100;
        std::mt19937_64 random(1);
        const TFitResult r = TAutoMatch_GFSS().Fit(model, in, options, control, random);
        EXPECT_EQ(r.End, TFitEnd::EvaluationLimit);
        EXPECT_EQ(r.Evaluations, 100);
    }
    {
        // A failure outside the objective (here the progress report) ends the run:
        // the starting values come back and nothing looks fitted.
        test::TFakeFitModel model = CheapModel();
        TFitControl control([](const TFitProgress& p) {
            if (p.Evaluations == 5) {
                throw std::runtime_error("the window went away");
            }
        });
        const TFitResult r = TAutoMatch_LM().Fit(model, in, {}, control);
        EXPECT_EQ(r.End, TFitEnd::Failed);
        EXPECT_NE(r.Message.find("the window went away"), std::string::npos);
        EXPECT_EQ(model.Params[0].Value, 0.5);
        EXPECT_EQ(model.Params[1].Value, 30);
        EXPECT_EQ(model.Params[0].MatchValue, 0.5);
    }
    {
        // Converged for real: the cheap model's data are fitted exactly, from a
        // start at a lower bound and beside a parameter that is not fitted and
        // lies below its own (neither keeps the run from starting).
        test::TFakeFitModel model = CheapModel();
        model.Params[0].Value = model.Params[0].MinValue;
        model.Params.push_back(test::Parameter("11.1", -5, 0, 1, false));
        TFitControl control;
        const TFitResult r = TAutoMatch_LM().Fit(model, in, {}, control);
        EXPECT_EQ(r.End, TFitEnd::Converged);
        EXPECT_NEAR(r.Values[0], 2, 1e-8);
        EXPECT_NEAR(r.Values[1], 3, 1e-8);
    }
}

TEST(AutoMatch, InitialPressureEstimateAveragesTheInnerPointsAndKeepsAFailedValue) {
    struct TCase {
        std::vector<double> Measured, Simulated;
        double Value;
        bool Valid;
        double Expected;
    };
    const TCase cases[] = {
        {{9, 31, 32, 9}, {0, 30, 30, 0}, 30, true, 31.5}, // points 2 and 3
        {{9, 31, 9}, {0, 30, 0}, 30, true, 31},           // point 2 alone
        {{31, 32}, {30, 30}, 30, true, 31.5},             // no inner point: both averaged
        {{}, {}, 30, false, 30},                          // no point
        {{0, 0, 0}, {5, 5, 5}, 1, false, -4},             // negative: reported, not made positive
    };
    for (const auto& c : cases) {
        const auto e = TAutoMatch_GA::EstimateInitialPressure(c.Value, c.Measured, c.Simulated);
        EXPECT_EQ(e.Valid, c.Valid);
        EXPECT_DOUBLE_EQ(e.Value, c.Expected);
        EXPECT_EQ(e.Reason.empty(), c.Valid);
    }
}

// ---- Tabulated responses ------------------------------------------------------

// 300 points of the last rate period, from 1e-3 h after its start over the given
// decades, on the dimensionless time of a model with k = 0.05 um2.
struct TPeriodPoints {
    TPeriodPoints(TModel& model, TTestDataRecord rates, double decades)
        : History(std::move(rates)) {
        model.Params[0].Value = 0.05;
        const double tf = model.TimeFactor(Well);
        const double start = History.Time[static_cast<std::size_t>(History.Count) - 1];
        for (int i = 0; i < 300; ++i) {
            X.push_back(tf * (start + std::pow(10.0, -3 + decades * i / 299)));
        }
        Context = {1, History.Count - 1, 2, &History, &Period, &Well};
    }
    TTestDataRecord History;
    TTestDataRecord Period;
    TWellDataRecord Well = BuildupWell();
    std::vector<double> X;
    TResponseContext Context;
};

// Five rate periods and 300 points in the last one: the tabulated superposition
// gives the model's own PressureResponse within 3e-8 of the drawdown's largest
// value (the rounding of the homogeneous well's fourteen-term inversion, whose
// weights reach 1.7e8, is relative to the unit-rate responses the
// superposition sums, not to the smaller buildup they add up to).
TEST(ModelFitModel, TabulatedResponseAgreesWithTheModelsOwn) {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA");
    ASSERT_NE(model, nullptr);
    model->DimensionlessParams[0].Value = 1e3;
    model->DimensionlessParams[1].Value = 2;
    const TPeriodPoints points(*model, {6, {0, 0, 10, 20, 35, 50, 150}, {0, 0, 40, 60, 20, 50, 0}},
                               5);
    TModelFitModel direct(*model, false);
    TModelFitModel tabulated(*model, true);
    std::vector<double> a(points.X.size()), b(points.X.size());
    direct.Responses(points.Context, points.X, a);
    tabulated.Responses(points.Context, points.X, b);
    EXPECT_TRUE(tabulated.LastTabulated());
    EXPECT_FALSE(direct.LastTabulated());
    double scale = 0.0;
    for (const double v : a) {
        scale = std::max(scale, std::abs(v));
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i], a[i], 3e-8 * scale) << i;
    }
}

// The terms' places on the grid are kept from one parameter set to the next
// (the same hours, another tf, storage and skin) and found again after the
// coarse grid of a ranking: every set still agrees with the model's own
// response, the ranking's within its looser limit.
TEST(ModelFitModel, TabulationKeepsAgreeingAcrossParameterSetsAndGrids) {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA");
    ASSERT_NE(model, nullptr);
    TPeriodPoints points(*model, {5, {0, 0, 12, 30, 50, 150}, {0, 0, 40, 70, 55, 0}}, 5);
    const double tf0 = model->TimeFactor(points.Well);
    TModelFitModel direct(*model, false);
    TModelFitModel tabulated(*model, true);
    struct TCase {
        double K, CD, S;
        bool Ranking;
        double Limit;
    };
    // (the exact limit: twice the fourteen-term inversion's relative rounding,
    // 5e-8 of each unit-rate response, for the superposition of its changes)
    const TCase cases[] = {{0.05, 1e3, 2, false, 1e-7},  {0.5, 1e3, 2, false, 1e-7},
                           {0.002, 50, 8, false, 1e-7},  {0.02, 1e4, -1, true, 1e-3},
                           {0.02, 1e4, -1, false, 1e-7}, {3, 10, 0, false, 1e-7}};
    for (const TCase& c : cases) {
        model->Params[0].Value = c.K;
        model->DimensionlessParams[0].Value = c.CD;
        model->DimensionlessParams[1].Value = c.S;
        const double tf = model->TimeFactor(points.Well);
        for (double& x : points.X) {
            x *= tf / tf0;
        }
        std::vector<double> a(points.X.size()), b(points.X.size());
        direct.Responses(points.Context, points.X, a);
        tabulated.SetRanking(c.Ranking);
        tabulated.Responses(points.Context, points.X, b);
        tabulated.SetRanking(false);
        EXPECT_TRUE(tabulated.LastTabulated());
        // (the limit relative to the drawdown's largest value: the inversion's
        // rounding is the unit-rate responses', which the superposition sums)
        double scale = 0.0;
        for (const double v : a) {
            scale = std::max(scale, std::abs(v));
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(b[i], a[i], c.Limit * scale) << "k " << c.K << " point " << i;
        }
        for (double& x : points.X) {
            x *= tf0 / tf;
        }
    }
}

// A model whose response is not the general superposition loses tabulation at
// its first evaluation and is computed by its own PressureResponse.
class TShiftedResponse : public TModel1 {
public:
    double PressureResponse(int c, int p, double x, int k, const TTestDataRecord& h,
                            const TTestDataRecord& d, const TWellDataRecord& w) override {
        return TModel1::PressureResponse(c, p, x, k, h, d, w) + 1.0;
    }
};

TEST(ModelFitModel, DropsTabulationForAModelOfItsOwnResponse) {
    auto model = NewModel<TShiftedResponse>();
    const TPeriodPoints points(*model, {3, {0, 0, 10, 20}, {0, 0, 40, 0}}, 4);
    TModelFitModel fitModel(*model, true);
    std::vector<double> out(points.X.size());
    fitModel.Responses(points.Context, points.X, out);
    EXPECT_FALSE(fitModel.Tabulating());
    EXPECT_FALSE(fitModel.LastTabulated());
    const auto& c = points.Context;
    for (std::size_t i = 0; i < out.size(); i += 50) {
        EXPECT_EQ(out[i], model->PressureResponse(1, c.PeriodNo, points.X[i], 2, points.History,
                                                  points.Period, points.Well));
    }
}

// The diagnostic lines' start values go over a proposal by code: what a line
// gives is proposed with a note, the rest keeps the proposal's value (or, with
// none made, the parameter's own); no line, nothing proposed.
TEST(DiagnosticLineStart, ProposedByCodeOverTheRecordsEstimate) {
    TParamItems params;
    for (const char* code : {"17.3", "17.2", "17.1", "1.2"}) {
        params.Add(code).Value = 7;
    }
    TStartProposal proposal;
    TDiagnosticStart lines;
    EXPECT_FALSE(ProposeFromDiagnosticLines(proposal, params, lines));
    EXPECT_FALSE(proposal.Valid);
    lines.K = 0.05;
    lines.C = 0.02;
    ASSERT_TRUE(ProposeFromDiagnosticLines(proposal, params, lines));
    EXPECT_TRUE(proposal.Valid);
    EXPECT_EQ(proposal.Values, (std::vector<double>{0.05, 7, 0.02, 7}));
    EXPECT_EQ(proposal.Proposed, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(proposal.Notes.size(), 2u);
    // Over the record's estimate: its skin stays, the lines' k replaces its k.
    TStartProposal record;
    record.Values = {0.04, 2.5, 0.03, 100};
    record.Proposed = {true, true, true, false};
    record.Valid = true;
    lines.C = std::nan("");
    ASSERT_TRUE(ProposeFromDiagnosticLines(record, params, lines));
    EXPECT_EQ(record.Values, (std::vector<double>{0.05, 2.5, 0.03, 100}));
}

// The straight lines' estimates go over a proposal by code in the same way; a
// code the fit list lacks or a value that is not finite is passed over.
TEST(LineEstimateStart, ProposedByCodeOverTheRecordsEstimate) {
    TParamItems params;
    for (const char* code : {"17.3", "17.2", "11.1"}) {
        params.Add(code).Value = 7;
    }
    TStartProposal proposal;
    EXPECT_FALSE(ProposeFromLineEstimates(proposal, params, {{"19.2", 0.05}}));
    EXPECT_FALSE(proposal.Valid);
    ASSERT_TRUE(ProposeFromLineEstimates(
        proposal, params, {{"11.1", 142.2}, {"17.2", std::nan("")}, {"19.2", 0.05}}));
    EXPECT_TRUE(proposal.Valid);
    EXPECT_EQ(proposal.Values, (std::vector<double>{7, 7, 142.2}));
    EXPECT_EQ(proposal.Proposed, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(proposal.Notes.size(), 1u);
    EXPECT_EQ(proposal.Notes[0].rfind("11.1 ", 0), 0u);
}

} // namespace
