// What the intervals mean: over 200 noisy realisations of a record whose model
// is known exactly (the model's own curve, so that no model error enters),
// the 95 % intervals of the pressure history's fit hold the true values in
// 90 to 98 % of them, for a homogeneous buildup and a fault with white gauge
// noise and a double-porosity buildup whose noise is correlated in time (the
// residuals' effective number of points widening its intervals).

#include "OwnCurveRecord.h"

#include "tavix/matching/AutoMatch.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>

using namespace tavix;
using namespace tavix::test;

namespace {

struct TCoverageCase {
    const char* Name;
    const char* Model;
    std::map<std::string, double> Truth;
    double Correlation; // of successive samples' noise
};

TEST(AutoMatch, NinetyFivePercentIntervalsHoldTheTruthInNinetyToNinetyEightPercent) {
    const TCoverageCase cases[] = {
        {"homogeneous", "AAAAAAAAAA", {{"17.3", 0.05}, {"17.2", 3.0}, {"17.1", 0.1}}, 0.0},
        {"double porosity",
         "AAAAAABAAA",
         {{"17.3", 0.05}, {"17.2", 2.0}, {"17.1", 0.05}, {"19.3", 5e-6}, {"19.2", 0.05}},
         0.6},
        {"fault",
         "AAAAAAABAA",
         {{"17.3", 0.08}, {"17.2", 4.0}, {"17.1", 0.08}, {"11.1", 60.0}},
         0.0},
    };
    constexpr double Pi = 30, Noise = 0.002; // MPa
    constexpr int Realisations = 200;
    for (const TCoverageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto model = TModelFactory().CreateModel(c.Model);
        ASSERT_NE(model, nullptr);
        const std::vector<int> fitted = SetTruth(*model, c.Truth);
        const TOwnTimes times = OwnTimes(8);
        std::vector<double> t = times.Drawdown;
        t.insert(t.end(), times.Buildup.begin(), times.Buildup.end());
        t.push_back(OwnFlowHours);
        std::vector<double> clean = OwnPressures(*model, fitted, t, Pi);
        const double shutIn = clean.back();
        clean.pop_back();
        std::mt19937_64 random(4711);
        std::normal_distribution<double> normal;
        std::vector<int> held(fitted.size(), 0);
        int failed = 0;
        for (int k = 0; k < Realisations; ++k) {
            std::vector<double> p = clean;
            double e = 0;
            for (double& x : p) {
                e = c.Correlation * e +
                    std::sqrt(1 - c.Correlation * c.Correlation) * normal(random);
                x += Noise * e;
            }
            const TFitInputs in = OwnInputs(times, p, shutIn);
            for (int i : fitted) {
                TParam& q = model->Params[i];
                const double truth = c.Truth.at(q.Code);
                q.Value = q.MatchValue = q.Symbol == "S" ? truth + 0.5 : 1.2 * truth;
                q.MinValue = q.Symbol == "S" ? -5.0 : truth / 100;
                q.MaxValue = q.Symbol == "S" ? 20 : q.Code == "19.2" ? 1 : truth * 100;
            }
            TModelFitModel view(*model);
            TFitControl control;
            TFitOptions options;
            options.Objective = TObjectiveKind::Pressure;
            // From 20 % off the local search ends on the optimum: no second
            // run from the record's estimate, which would cost 600 estimates.
            options.EstimateCandidates = false;
            const TFitResult r = TAutoMatch_LM().Fit(view, in, options, control);
            if (!r.EndedNormally()) {
                ++failed;
                continue;
            }
            for (std::size_t j = 0; j < r.Fitted.size(); ++j) {
                const double truth = c.Truth.at(model->Params[r.Fitted[j]].Code);
                const TParameterInterval& interval = r.Intervals[j];
                held[j] +=
                    interval.Determined && interval.Lower <= truth && truth <= interval.Upper;
            }
        }
        EXPECT_EQ(failed, 0);
        std::cout << c.Name << ":";
        for (std::size_t j = 0; j < fitted.size(); ++j) {
            const double share = static_cast<double>(held[j]) / Realisations;
            const std::string& code = model->Params[fitted[j]].Code;
            std::cout << " " << code << " " << 100 * share << " %";
            EXPECT_GE(share, 0.90) << code;
            EXPECT_LE(share, 0.98) << code;
        }
        std::cout << "\n";
    }
}

} // namespace
