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

// Every value a reservoir holds positive is searched on its logarithm, from
// its lower bound or, where that is 0, from a physical floor, so that a
// difference step is a fraction of the value: on the linear scale of [0, 1]
// an interporosity coefficient of 2.8e-8 was moved by 2e-6, seventy times
// itself, and its Jacobian column was noise. The skins and pi stay linear.
TEST(SearchScale, PositiveValuesAreSearchedOnTheirLogarithmFromAPhysicalFloor) {
    const struct {
        const char *Code, *Symbol;
        double Min, Max, Value;
        bool Logarithmic;
        double Lower;
    } rows[] = {
        {"17.3", "K", 0, 100, 0.354, true, 1e-10},   // permeability
        {"17.1", "C", 0, 100, 0.05, true, 1e-10},    // storage
        {"19.3", "λ", 0, 1, 2.8e-8, true, 1e-10},    // interporosity coefficient
        {"19.3", "λ", 0, 1, 1e-12, true, 1e-12},     // a start below the floor lowers it
        {"19.3", "λ", 1e-9, 1e-5, 3e-8, true, 1e-9}, // typed bounds kept
        {"60.17", "λ", 0, 1, 1e-6, true, 1e-10},     // the transient medium's
        {"19.2", "ω", 0, 1, 0.09, true, 1e-6},       // storativity ratio
        {"19.2", "ω", 0.05, 0.2, 0.09, true, 0.05},  // within a narrow interval too
        {"11.1", "L", 0, 100000, 60, true, 1e-7},    // a boundary distance
        {"17.2", "S", -10, 100, -5, false, -10},     // the skin
        {"26.1", "S", 0, 100, 0.5, false, 0},        // a fracture-face skin
        {"17.20", "pi", 0, 200, 30, false, 0},       // the initial pressure
    };
    for (const auto& row : rows) {
        const TFitParam p{row.Code, row.Symbol, row.Value, row.Value, row.Min, row.Max, true};
        const TParameterScale scale = SearchScaleOf(p);
        EXPECT_EQ(scale.Logarithmic, row.Logarithmic) << row.Code << " " << row.Value;
        EXPECT_DOUBLE_EQ(scale.Lower, row.Lower) << row.Code << " " << row.Value;
        EXPECT_DOUBLE_EQ(scale.Upper, row.Max) << row.Code;
        if (row.Logarithmic) {
            // A relative step of 2e-4 moves the value by 2e-4 of itself.
            const double u = scale.ToUnit(row.Value);
            const double moved = scale.FromUnit(u + scale.Step(u, 2e-4));
            EXPECT_NEAR(moved / row.Value - 1, 2e-4, 1e-9) << row.Code << " " << row.Value;
        }
    }
}

// The values of the families beyond the homogeneous reservoir's: the
// permeability the radial level reads is a composite's inner zone's (50.1 k1),
// the first layer's of two (50.1 k1) and an anisotropic layer's horizontal one
// (60.15 kh), each started from the level a factor of 1000 either side; a
// composite's inner radius is a distance; its mobility and diffusivity ratios,
// bounded by the file only at 1e10, are searched three decades either side of
// 1 (nine decades below 1e10 left every ratio below 10 out of reach, and a
// composite buildup with M 0.3, eta 0.5 ended at k -62 %, eta x17).
TEST(StartEstimate, TheFamiliesValuesTakeTheirKindAndPhysicalRange) {
    TRecordEstimates record;
    record.WellRadius = 0.1;
    record.InvestigationRadius = 500;
    const struct {
        const char *Code, *Symbol;
        double Max;
        TStartKind Kind;
        double Lower, Upper;
    } rows[] = {
        {"50.1", "k1", 100, TStartKind::Permeability, 0.05e-3, 50},
        {"60.15", "kh", 100, TStartKind::Permeability, 0.05e-3, 50},
        {"50.2", "k2", 100, TStartKind::Other, 1e-7, 100},
        {"18.4", "R", 100000, TStartKind::Distance, 0.1, 5000},
        {"50.9", "M", 1e10, TStartKind::Other, 1e-3, 1e3},
        {"25.6", "η", 1e10, TStartKind::Other, 1e-3, 1e3},
    };
    for (const auto& row : rows) {
        const TFitParam p{row.Code, row.Symbol, 1.0, 1.0, 0.0, row.Max, true};
        EXPECT_EQ(StartKindOf(p), row.Kind) << row.Code;
        const TValueRange r = PhysicalRange(p, record, 0.05);
        EXPECT_DOUBLE_EQ(r.Lower, row.Lower) << row.Code;
        EXPECT_DOUBLE_EQ(r.Upper, row.Upper) << row.Code;
    }
}
