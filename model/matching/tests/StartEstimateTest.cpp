// The start estimate's reading of the record's derivative: which levels it
// offers the sweeps as the radial flow's.

#include "tavix/matching/StartEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
// hump, a broad valley, the radial level 0.066 MPa reached late and bent down
// by the end of the test, so that no stretch is flat for half a decade nor the
// late level for 0.15 decade. There is no flat level: the flattest point after
// the valley's least value stands in, the late level (13 % low where the end
// bends it), and the valley's bottom, which the derivative rises from, is
// offered beside it for the sweeps' misfit to choose. The valley's bottom read
// as the level gave a permeability 3.2 times too high, the start of fits that
// ended in the valley's basin (the suite's double-porosity buildup read with
// another seed: k +88 %, S +217 %; and on a field gauge's 0.1 psi, k 3.5 times
// too high where the metric record's sweeps had found their way back).
TEST(StartEstimate, WithoutAFlatRunTheLateLevelStandsInAndTheValleysBottomIsOffered) {
    const auto derivative = [](double u) {
        const double valley = 1 - 0.7 * std::exp(-std::pow((u - 0.08) / 0.7, 2));
        const double hump = 0.45 * std::exp(-std::pow((u + 1.6) / 0.3, 2));
        const double end = u > 1.15 ? (u - 1.15) * (u - 1.15) : 0.0;
        return 0.066 * valley + hump - end;
    };
    const TDerivativeLevels levels = FindDerivativeLevels(PointsOfDerivative(derivative, 1.45));
    EXPECT_FALSE(levels.Flat);
    EXPECT_EQ(levels.Last, levels.First + 1) << "no flat stretch: one point";
    EXPECT_NEAR(levels.Level / 0.066, 1, 0.15) << "the late level";
    bool bottom = false;
    for (double other : levels.Others) {
        bottom = bottom || std::abs(other / 0.0205 - 1) < 0.1;
    }
    EXPECT_TRUE(bottom) << "the valley's bottom is among the levels to try";
    // A storage hump's top is no level: none at the hump's 0.48 MPa.
    for (double other : levels.Others) {
        EXPECT_LT(other, 0.2);
    }
}

// The level is read only where the derivative is flat. A double-porosity
// buildup whose skin and storage make a tall hump (0.72 MPa against a radial
// level of 0.1, a noisy gauge's reading of it tilted 23 % a decade): with no
// flat half decade the flattest point was the level, on the suite's three-rate
// buildup the hump's top, a permeability seven times too low. The table: the
// fracture system's level flat for 0.3 decade before the trough, the total
// system's after it (the late one where both show), the record bent down at
// its end (the top of a rise out of the trough is no level), and a record with
// neither, which says it has no level and offers its flattest point after the
// hump (the trough's bottom, which the derivative rises from, is no level).
TEST(StartEstimate, TheLevelIsTheLatestFlatRunAfterTheHumpNeverItsTop) {
    const struct {
        const char* Case;
        double FractureWidth, TotalWidth; // decades the levels stay flat
        bool Flat;
        double Middle; // lg t of the level read
        double End;    // lg t of the last point
    } rows[] = {
        {"the fracture system's level", 0.3, 0.0, true, -0.65, 1.75},
        {"the total system's level", 0.0, 0.35, true, 1.425, 1.75},
        {"both: the late one", 0.3, 0.35, true, 1.425, 1.75},
        {"neither: the record ends on the rise", 0.0, 0.0, false, 0, 1.2},
    };
    const auto tilt = [](double u) { return std::pow(10.0, -0.09 * (u - 0.4)); };
    for (const auto& row : rows) {
        const auto derivative = [&](double u) {
            const double hump = 0.6 * std::exp(-std::pow((u + 1.9) / 0.45, 2));
            const double fractureEnd = -0.8 + row.FractureWidth;
            const double totalStart = 1.6 - row.TotalWidth;
            double trough = 0;
            if (u > fractureEnd && u < totalStart) {
                const double x = (u - fractureEnd) / (totalStart - fractureEnd);
                trough = 0.75 * std::pow(std::sin(3.141592653589793 * x), 2);
            }
            const double end = u > 1.6 ? 0.5 * (u - 1.6) : 0.0;
            return 0.1 * tilt(u) * (1 - trough) * (1 - end) + hump;
        };
        const TDerivativeLevels levels =
            FindDerivativeLevels(PointsOfDerivative(derivative, row.End));
        EXPECT_EQ(levels.Flat, row.Flat) << row.Case;
        EXPECT_LT(levels.Level, 0.2) << row.Case << ": never the hump's top";
        if (row.Flat) {
            EXPECT_NEAR(levels.Level / (0.1 * tilt(row.Middle)), 1, 0.1) << row.Case;
        }
    }
}

// Readings before the rate are a static pressure only when they are flat
// within the gauge's noise: four readings rising 0.4 kPa on a 0.1 kPa gauge
// had pi held at their mean, 9.9 kPa above the reservoir's. Held: readings
// that are equal, or scattered by the gauge's noise without a trend (their
// drift no more than twice the smallest step); fitted: the steady rise, and
// two readings, too few to tell.
TEST(StartEstimate, PiIsHeldOnlyAtReadingsFlatWithinTheGaugesNoise) {
    const struct {
        const char* Case;
        std::vector<double> Readings; // kPa above 30 MPa
        bool Held;
        double Drift; // kPa, the line's from first to last
    } rows[] = {
        {"equal", {0, 0, 0, 0}, true, 0},
        {"the gauge's scatter", {0.3, -0.4, 0.4, -0.2}, true, -0.21},
        {"rising 0.4 kPa", {9.7, 9.8, 10.0, 10.1}, false, 0.42},
        {"two", {0, 0}, false, 0},
    };
    for (const auto& row : rows) {
        TFitInputs in;
        in.RateHistory = {2, {0, 0, 72}, {0, 0, 40}};
        in.PeriodNo = 1;
        for (double kPa : row.Readings) {
            in.RestingP.push_back(30 + kPa / 1000);
        }
        const TRestingReadings rest = ReadRestingReadings(in);
        EXPECT_EQ(rest.Count, static_cast<int>(row.Readings.size())) << row.Case;
        EXPECT_EQ(RestingPressure(in).has_value(), row.Held) << row.Case;
        EXPECT_NEAR(rest.Drift * 1000, row.Drift, 1e-6) << row.Case;
        if (row.Held) {
            EXPECT_NEAR(*RestingPressure(in), rest.Mean, 1e-12) << row.Case;
        }
    }
    // Not the period analysed: nothing is read.
    TFitInputs later;
    later.RateHistory = {3, {0, 0, 72, 120}, {0, 0, 40, 0}};
    later.PeriodNo = 2;
    later.RestingP = {30, 30, 30};
    EXPECT_EQ(ReadRestingReadings(later).Count, 0);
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
// composite's inner radius and a horizontal fracture's radius (28.2, from the
// well radius to ten times the record's reach; searched over nine decades,
// down to 1e-7 m, a layer of 1e8 radii gave no value after 200000 modes a
// Laplace point) are distances; a composite's mobility and diffusivity ratios,
// bounded by the file only at 1e10, are searched three decades either side of
// 1 (nine decades below 1e10 left every ratio below 10 out of reach, and a
// composite buildup with M 0.3, eta 0.5 ended at k -62 %, eta x17). An
// anisotropic layer's geometry keeps to a physical layer: kv from 1/1000 of the
// record's k to 10 times it, a horizontal well's length from the thickness up,
// the well's elevation and the penetration ratio inside (0, 1), the open
// interval's depth inside the thickness (searched over nine decades, the
// sweeps put the well 3e-5 of the thickness from the face, a place where the
// vertical series takes seconds a Laplace point).
TEST(StartEstimate, TheFamiliesValuesTakeTheirKindAndPhysicalRange) {
    TRecordEstimates record;
    record.WellRadius = 0.1;
    record.InvestigationRadius = 500;
    record.K = 0.05;
    record.Thickness = 30;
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
        {"28.2", "rf", 100000, TStartKind::Distance, 0.1, 5000},
        {"50.9", "M", 1e10, TStartKind::Other, 1e-3, 1e3},
        {"25.6", "η", 1e10, TStartKind::Other, 1e-3, 1e3},
        {"60.16", "kv", 100, TStartKind::VerticalPermeability, 0.05e-3, 0.5},
        {"60.23", "L", 100000, TStartKind::WellLength, 30, 5000},
        {"60.24", "zwD", 1, TStartKind::LayerFraction, 0.02, 0.98},
        {"60.14", "b", 1, TStartKind::LayerFraction, 0.02, 0.98},
        {"60.13", "ht", 100000, TStartKind::LayerDepth, 0, 29.4},
    };
    for (const auto& row : rows) {
        const TFitParam p{row.Code, row.Symbol, 1.0, 1.0, 0.0, row.Max, true};
        EXPECT_EQ(StartKindOf(p), row.Kind) << row.Code;
        const TValueRange r = PhysicalRange(p, record, 0.05);
        EXPECT_DOUBLE_EQ(r.Lower, row.Lower) << row.Code;
        EXPECT_DOUBLE_EQ(r.Upper, row.Upper) << row.Code;
    }
}

// A changing storage's amplitude CphiD (either sign, bounds -1000 to 1000) is
// searched on the logarithm of its size on its start's side of 0, from 1e-3
// to its bound: a fit that crossed 0 on the linear scale, where the law
// vanishes, converged far from the reservoir. The scale runs from its lower
// end at u 0 to its upper at u 1 on either side, and a relative step changes
// the value's size by that share; a start of 0 says no side and stays on the
// bounds linearly.
TEST(SearchScale, AChangingStoragesAmplitudeKeepsItsSideOnTheLogarithmOfItsSize) {
    const struct {
        const char* Code;
        double Value;
        bool Logarithmic;
        double Lower, Upper;
    } rows[] = {
        {"21.1", 2.25, true, 1e-3, 1000},   // a storage that grows
        {"21.1", -0.2, true, -1000, -1e-3}, // one that shrinks
        {"9.14", -40, true, -1000, -1e-3},  // the amplitude of another family's fit list
        {"21.1", 0, false, -1000, 1000},    // no side
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Code) + " " + std::to_string(row.Value));
        const TFitParam p{row.Code, "CφD", row.Value, row.Value, -1000, 1000, true};
        const TParameterScale scale = SearchScaleOf(p);
        EXPECT_EQ(scale.Logarithmic, row.Logarithmic);
        EXPECT_DOUBLE_EQ(scale.Lower, row.Lower);
        EXPECT_DOUBLE_EQ(scale.Upper, row.Upper);
        EXPECT_DOUBLE_EQ(scale.FromUnit(0), row.Lower);
        EXPECT_DOUBLE_EQ(scale.FromUnit(1), row.Upper);
        if (row.Logarithmic) {
            const double u = scale.ToUnit(row.Value);
            EXPECT_GT(u, 0);
            EXPECT_LT(u, 1);
            EXPECT_NEAR(scale.FromUnit(u) / row.Value - 1, 0, 1e-12);
            // dx/du is positive (u grows towards the upper end) on either side.
            EXPECT_GT(scale.Slope(u), 0);
            // A step is positive and changes the size by the factor 1 + 2e-4
            // (smaller towards a negative scale's upper end).
            const double step = scale.Step(u, 2e-4);
            EXPECT_GT(step, 0);
            const double moved = scale.FromUnit(u + step);
            EXPECT_NEAR(std::abs(std::log(moved / row.Value)), std::log1p(2e-4), 1e-12);
        }
    }
    // The storage's own pressure "21.1" (Cφ, MPa) of other members is no
    // dimensionless amplitude: its bounds linearly.
    const TFitParam pressure{"21.1", "Cφ", 2.25, 2.25, -1000, 1000, true};
    EXPECT_FALSE(SearchScaleOf(pressure).Logarithmic);
}
