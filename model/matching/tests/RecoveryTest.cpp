// Every ticked parameter moves: on a noise-free record of each model's own
// curve, a fit started with every fitted value 20 % off recovers them all.
// The data are the model's own (the check is that the engine varies and
// finds each value, not the model's physics, which the families' oracle
// tests and the synthetic suite check against independent solutions).

#include "OwnCurveRecord.h"

#include "tavix/matching/AutoMatch.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::test;

namespace {

struct TCase {
    const char* Model;
    std::map<std::string, double> Truth; // fit code: value (internal units)
};

TEST(AutoMatch, EveryTickedParameterStartedTwentyPercentOffIsRecovered) {
    const TCase cases[] = {
        {"AAAAAAAAAA", {{"17.3", 0.05}, {"17.2", 3.0}, {"17.1", 0.1}}},
        {"AAAAAABAAA",
         {{"17.3", 0.05}, {"17.2", 2.0}, {"17.1", 0.05}, {"19.3", 5e-7}, {"19.2", 0.05}}},
        {"AAAAAAABAA", {{"17.3", 0.08}, {"17.2", 4.0}, {"17.1", 0.08}, {"11.1", 60.0}}},
        {"AAAAAAAKAA", {{"17.3", 0.05}, {"17.2", 3.0}, {"17.1", 0.05}, {"10.1", 400.0}}},
        {"AAAAACAAAA", {{"17.3", 0.02}, {"26.1", 1.0}, {"17.1", 0.02}, {"26.3", 30.0}}},
    };
    constexpr double Pi = 30;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Model);
        auto model = TModelFactory().CreateModel(c.Model);
        ASSERT_NE(model, nullptr);
        const std::vector<int> fitted = SetTruth(*model, c.Truth);
        ASSERT_EQ(fitted.size(), c.Truth.size());
        const TOwnTimes times = OwnTimes(8);
        std::vector<double> t = times.Drawdown;
        t.insert(t.end(), times.Buildup.begin(), times.Buildup.end());
        t.push_back(OwnFlowHours);
        std::vector<double> p = OwnPressures(*model, fitted, t, Pi);
        const double shutIn = p.back();
        p.pop_back();
        const TFitInputs in = OwnInputs(times, p, shutIn);
        // Each value 20 % off, inside bounds two decades either side.
        for (int i : fitted) {
            TParam& q = model->Params[i];
            const double truth = c.Truth.at(q.Code);
            q.Value = q.MatchValue = 1.2 * truth;
            const bool skin = q.Symbol == "S";
            q.MinValue = skin ? (q.Code == "26.1" ? 0.0 : -5.0) : truth / 100;
            q.MaxValue = skin ? 20 : q.Code == "19.2" ? 1 : truth * 100;
        }
        TModelFitModel view(*model);
        TFitControl control;
        TFitOptions options;
        options.Objective = TObjectiveKind::Pressure;
        const TFitResult r = TAutoMatch_LM().Fit(view, in, options, control);
        ASSERT_TRUE(r.EndedNormally()) << r.Message;
        for (std::size_t j = 0; j < r.Fitted.size(); ++j) {
            const std::string& code = model->Params[r.Fitted[j]].Code;
            const double truth = c.Truth.at(code);
            EXPECT_NEAR(r.Values[j], truth, 1e-3 * std::abs(truth)) << code;
        }
        EXPECT_NEAR(r.InitialPressure, Pi, 1e-5);
    }
}

} // namespace
