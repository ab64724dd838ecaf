// The start estimate's reading of the record's derivative: which levels it
// offers the sweeps as the radial flow's.

#include "tavix/matching/StartEstimate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;

namespace {

// A drawdown's points 24 a decade from 10^-2.5 h whose Bourdet derivative
// (MPa) is `derivative` of lg t: Y its integral on ln t, from the unit slope.
template <class F>
TRecordPoints PointsOfDerivative(F derivative, double lastLg) {
    TRecordPoints p;
    for (int i = 0;; ++i) {
        const double u = -2.5 + i / 24.0;
        if (u > lastLg + 1e-9) {
            break;
        }
        const double x = std::pow(10.0, u);
        p.X.push_back(x);
        p.LgX.push_back(u);
        p.Superposition.push_back(std::log(x));
        p.Y.push_back(p.Y.empty() ? derivative(u)
                                  : p.Y.back() + 0.5 * (derivative(u) + derivative(p.LgX[i - 1])) *
                                                     (p.Superposition[i] - p.Superposition[i - 1]));
    }
    p.Starts = {0.0};
    p.Changes = {50.0};
    p.RateChange = 50.0;
    return p;
}

} // namespace

// A double-porosity record's derivative as a noisy gauge gives it: the storage
// hump, a broad valley whose bottom is the flattest point, the radial level
// 0.066 MPa reached late and bent down by the end of the test, so that no
// stretch is flat for half a decade nor the late level for 0.15 decade. The
// flattest point (the valley's bottom, a permeability 3.2 times too high) is
// the level, and the late level is offered beside it for the sweeps' misfit to
// choose: without it the estimate started the fit in the valley's basin (the
// suite's double-porosity buildup read with another seed: k +88 %, S +217 %).
TEST(StartEstimate, WithoutAFlatHalfDecadeTheLateFlatRunIsOfferedBesideTheFlattestPoint) {
    const auto derivative = [](double u) {
        const double valley = 1 - 0.7 * std::exp(-std::pow((u - 0.08) / 0.7, 2));
        const double hump = 0.45 * std::exp(-std::pow((u + 1.6) / 0.3, 2));
        const double end = u > 1.15 ? (u - 1.15) * (u - 1.15) : 0.0;
        return 0.066 * valley + hump - end;
    };
    const TDerivativeLevels levels = FindDerivativeLevels(PointsOfDerivative(derivative, 1.45));
    EXPECT_EQ(levels.Last, levels.First + 1) << "no flat stretch: the flattest point";
    EXPECT_NEAR(levels.Level, 0.0205, 0.001) << "the valley's bottom";
    bool late = false;
    for (double other : levels.Others) {
        late = late || std::abs(other / 0.066 - 1) < 0.15;
    }
    EXPECT_TRUE(late) << "the late radial level is among the levels to try";
    // A storage hump's top is no level: none at the hump's 0.48 MPa.
    for (double other : levels.Others) {
        EXPECT_LT(other, 0.2);
    }
}
