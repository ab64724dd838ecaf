#include "tavix/core/PseudoPressureTable.h"

#include "tavix/core/Errors.h"
#include "tavix/core/GasCorrelation.h"

#include "GasCorrelationTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace tavix;
using tavix::testing::ReadPvtCsv;

namespace {

// Table of m = p^2 at pressures 0, 1, ..., n (origin at index 0). The quadratic
// look-up reproduces it exactly everywhere.
TMPDataRecord SquareTable(int n) {
    TMPDataRecord t;
    t.Count = n + 1;
    for (int i = 0; i <= n; ++i) {
        t.Pressure.push_back(i);
        t.PseudoPressure.push_back(double(i) * i);
    }
    return t;
}

TGasTableConditions ReferenceGas() {
    // The gas of pseudo_pressure_reference.csv.
    TGasTableConditions gas;
    gas.ReferencePressure = 30.0;
    gas.Temperature = 90.0;
    gas.Gamma = 0.7;
    return gas;
}

} // namespace

TEST(PseudoPressureGasTable, MatchesAdaptiveQuadrature) {
    TMPDataRecord table;
    ComputeGasPseudoPressure(ReferenceGas(), 601, 60.0, table);
    ASSERT_EQ(table.Count, 601);
    ASSERT_EQ(table.Pressure.size(), 601u);
    EXPECT_EQ(table.Pressure[0], 0.0);
    EXPECT_EQ(table.PseudoPressure[0], 0.0);
    EXPECT_DOUBLE_EQ(table.Pressure[600], 60.0);
    for (const auto& row : ReadPvtCsv("pseudo_pressure_reference.csv")) {
        // Trapezoid steps of 0.1 MPa and the z-factor's Newton tolerance.
        EXPECT_NEAR(PseudoPressureAt(table, row[0]), row[1], 5e-4 * row[1] + 1e-5)
            << "p " << row[0];
    }
}

TEST(PseudoPressureGasTable, TwoPointsIsOneTrapezoid) {
    // Normalised at the maximum pressure, one trapezoid from 0 gives pmax / 2.
    TGasTableConditions gas = ReferenceGas();
    gas.ReferencePressure = 25.0;
    TMPDataRecord table;
    ComputeGasPseudoPressure(gas, 2, 25.0, table);
    ASSERT_EQ(table.Count, 2);
    EXPECT_EQ(table.Pressure, (TaryDouble{0.0, 25.0}));
    EXPECT_NEAR(table.PseudoPressure[1], 12.5, 1e-12);
}

TEST(PseudoPressureGasTable, BadInputIsRejected) {
    TMPDataRecord table = SquareTable(3);
    EXPECT_THROW(ComputeGasPseudoPressure(ReferenceGas(), 1, 60.0, table), ETavixError);
    EXPECT_THROW(ComputeGasPseudoPressure(ReferenceGas(), 10, 0.0, table), ETavixError);
    TGasTableConditions gas = ReferenceGas();
    gas.ReferencePressure = 0.0;
    EXPECT_THROW(ComputeGasPseudoPressure(gas, 10, 60.0, table), ETavixError);
    EXPECT_EQ(table.Pressure.size(), 4u); // the caller's table is kept on failure
}

// Each refusal names the message of the program the user is shown (the
// language files' coverage test holds every key in both languages); what()
// keeps the engine's text for the log.
TEST(PseudoPressureGasTable, RefusalsAreMessagesOfTheProgram) {
    TGasTableConditions noReference = ReferenceGas();
    noReference.ReferencePressure = 0.0;
    TMPDataRecord table;
    const TaryDouble times{0.0, 1.0}, pressures{0.0, 30.0};
    const std::vector<std::pair<double, double>> shutIns;
    struct Case {
        std::function<void()> Refused;
        const char* Key;
    };
    const Case cases[] = {
        {[&] { ComputeGasPseudoPressure(ReferenceGas(), 1, 60.0, table); }, "message7431"},
        {[&] { ComputeGasPseudoPressure(ReferenceGas(), 10, 0.0, table); }, "message7432"},
        {[&] { ComputeGasPseudoTime(ReferenceGas(), times, TaryDouble{0.0}, table); },
         "message7434"},
        {[&] { ComputeGasPseudoTime(noReference, times, pressures, table); }, "message7435"},
        {[&] { TGasShutInClock(noReference, times, pressures, shutIns); }, "message7435"},
        {[&] {
             TGasShutInClock(ReferenceGas(), TaryDouble{1.0, 1.0}, pressures, shutIns);
         },
         "message7437"},
    };
    for (const Case& c : cases) {
        try {
            c.Refused();
            ADD_FAILURE() << c.Key << " not refused";
        } catch (const EGasTableInputError& e) {
            EXPECT_EQ(e.Key(), c.Key) << e.what();
        }
    }
}

TEST(PseudoPressureGasTable, PseudoTimeAtConstantPressure) {
    const TGasTableConditions gas = ReferenceGas();
    const TaryDouble times{0.0, 1.0, 2.0, 3.0};
    const TaryDouble pressures{0.0, 30.0, 30.0, 30.0};
    TMPDataRecord table;
    ComputeGasPseudoTime(gas, times, pressures, table);
    EXPECT_EQ(pressures[0], 0.0); // the caller's list is not changed
    ASSERT_EQ(table.Count, 4);
    EXPECT_EQ(table.Pressure, times);
    // At the reference pressure the pseudo-time runs with the real time; the first
    // step starts from 0.1 MPa, where mu cg is far larger.
    double ppc = 0.0;
    double tpc = 0.0;
    GasPseudoCritical(false, ppc, tpc, 0.7, 0.0, 0.0, 0.0);
    const double tpr = (90.0 + 273.15) / (tpc + 273.15);
    auto muC = [&](double p) {
        const double z = GasZFactorDPR(tpr, p / ppc);
        return GasViscosityCKB(0.7, 90.0, tpr, p / ppc, 0, 0, 0) *
               GasCompressibilityDPR(tpr, p / ppc, ppc, z);
    };
    const double first = 0.5 * (1.0 + muC(30.0) / muC(0.1));
    EXPECT_NEAR(table.PseudoPressure[1], first, 1e-12);
    EXPECT_NEAR(table.PseudoPressure[2], first + 1.0, 1e-12);
    EXPECT_NEAR(table.PseudoPressure[3], first + 2.0, 1e-12);
    EXPECT_LT(first, 0.6);

    EXPECT_THROW(ComputeGasPseudoTime(gas, times, TaryDouble{0.0, 30.0}, table), ETavixError);
}

// The shut-in clock of a gas buildup: real time outside the shut-ins, within
// one the normalised pseudo-time (mu cg)_ref / (mu cg)(pw) dt, and every later
// time moved by what the shut-in lost. The rates against the reference of the
// gas of the program's gas test (gravity 0.65, 90 degrees C, referred to 10 MPa)
// come from tools/oracles/gas_well_simulation.py's own correlations
// (Hall-Yarborough z, Lee-Gonzalez-Eakin viscosity, cg from the density);
// the program's Dranchuk-Purvis-Robinson and Carr-Kobayashi-Burrows values
// stand within 3 % of them from 5 to 10 MPa and 6.4 % at 2 MPa (the bound of
// each case: how far the two sets of correlations part there).
TEST(PseudoPressureGasTable, ShutInClockRunsOnPseudoTimeWithinTheShutIns) {
    TGasTableConditions gas;
    gas.ReferencePressure = 10.0;
    gas.Temperature = 90.0;
    gas.Gamma = 0.65;
    struct TCase {
        double Pressure; // MPa, held over the whole record
        double Rate;     // (mu cg)(10 MPa) / (mu cg)(p), the oracle's
        double Tol;      // relative
    };
    for (const TCase c : {TCase{2.0, 0.23705, 0.07}, TCase{5.0, 0.55493, 0.03},
                          TCase{7.5, 0.78804, 0.03}, TCase{10.0, 1.0, 1e-12}}) {
        SCOPED_TRACE(c.Pressure);
        std::vector<double> t, p;
        for (int i = 0; i <= 100; ++i) {
            t.push_back(i);
            p.push_back(c.Pressure);
        }
        const std::vector<std::pair<double, double>> shutIns{{24.0, 72.0}};
        const TGasShutInClock clock(gas, t, p, shutIns);
        EXPECT_FALSE(clock.Identity());
        EXPECT_EQ(clock(10.0), 10.0);
        EXPECT_EQ(clock(24.0), 24.0);
        const double rate = (clock(48.5) - clock(24.0)) / 24.5;
        EXPECT_NEAR(rate, c.Rate, c.Tol * c.Rate);
        // Linear within the shut-in at constant pressure, and after it the
        // clock runs with the real time again, 48 h times the rate later.
        EXPECT_NEAR(clock(72.0) - clock(24.0), 48.0 * rate, 1e-9);
        EXPECT_NEAR(clock(90.0) - clock(72.0), 18.0, 1e-9);
        EXPECT_NEAR(clock(130.0) - clock(72.0), 58.0, 1e-9);
        for (const double x : {-1.0, 3.5, 24.0, 30.25, 71.9, 72.0, 99.0, 130.0}) {
            EXPECT_NEAR(clock.Inverse(clock(x)), x, 1e-12) << x;
        }
    }

    // No shut-in, or the default clock: every time unchanged.
    const std::vector<double> t{0, 1, 2}, p{9, 8, 7};
    EXPECT_TRUE(TGasShutInClock(gas, t, p, {}).Identity());
    EXPECT_EQ(TGasShutInClock()(3.25), 3.25);

    // Times that do not increase, a record without a pressure per time, no
    // reference pressure: refused.
    const std::vector<std::pair<double, double>> shutIns{{1.0, 2.0}};
    const std::vector<double> back{0, 2, 1}, two{9, 8};
    EXPECT_THROW(TGasShutInClock(gas, back, p, shutIns), ETavixError);
    EXPECT_THROW(TGasShutInClock(gas, t, two, shutIns), ETavixError);
    TGasTableConditions noReference = gas;
    noReference.ReferencePressure = 0;
    EXPECT_THROW(TGasShutInClock(noReference, t, p, shutIns), ETavixError);
}

TEST(PseudoPressureLookUp, QuadraticTableIsReadExactly) {
    for (int n : {2, 3, 8, 9, 150}) {
        const TMPDataRecord t = SquareTable(n);
        // Below point 1 (through the origin), inside, in the last interval and
        // beyond the last point; tables of fewer than 9 points too.
        for (double x : {0.25, 1.0, 1.5, n - 0.5, double(n), n + 0.75}) {
            EXPECT_NEAR(PseudoPressureAt(t, x), x * x, 1e-9 * (1 + x * x)) << n << " " << x;
        }
        EXPECT_EQ(PseudoPressureAt(t, 2.0), 4.0); // a table pressure: the table's value
        EXPECT_EQ(PseudoPressureAt(t, 0.0), 0.0);
        EXPECT_EQ(PseudoPressureAt(t, -3.0), -3.0);
    }
}

TEST(PseudoPressureLookUp, InverseReadsTheOtherColumn) {
    const TMPDataRecord t = SquareTable(20);
    EXPECT_EQ(PressureAtPseudoPressure(t, 49.0), 7.0);
    EXPECT_NEAR(PressureAtPseudoPressure(t, 150.0), std::sqrt(150.0), 2e-3);
    for (double x : {2.5, 13.2, 19.9}) {
        EXPECT_NEAR(PressureAtPseudoPressure(t, PseudoPressureAt(t, x)), x, 0.02 * x) << x;
    }
    // Below the first point the inverse is read through the origin and points 1
    // and 2 like the forward look-up: between 0 and the first pressure, rising.
    double last = 0.0;
    for (double m : {0.05, 0.2, 0.5, 0.9}) {
        const double p = PressureAtPseudoPressure(t, m);
        EXPECT_GT(p, last) << m;
        EXPECT_LT(p, 1.0) << m;
        last = p;
    }
    EXPECT_EQ(PressureAtPseudoPressure(t, 0.0), 0.0);
    EXPECT_EQ(PressureAtPseudoPressure(t, -1.0), -1.0);
}

TEST(PseudoPressureLookUp, SmallAndIrregularTables) {
    // One point: the line through the origin.
    TMPDataRecord one;
    one.Pressure = {0.0, 10.0};
    one.PseudoPressure = {0.0, 4.0};
    EXPECT_NEAR(PseudoPressureAt(one, 5.0), 2.0, 1e-12);
    EXPECT_NEAR(PseudoPressureAt(one, 20.0), 8.0, 1e-12);
    EXPECT_NEAR(PressureAtPseudoPressure(one, 2.0), 5.0, 1e-12);

    // A repeated pressure gives a finite value between its neighbours.
    TMPDataRecord rep;
    rep.Pressure = {0.0, 1.0, 2.0, 2.0, 3.0, 4.0};
    rep.PseudoPressure = {0.0, 1.0, 4.0, 4.0, 9.0, 16.0};
    for (double x : {1.5, 2.0, 2.5, 3.5, 4.5}) {
        const double m = PseudoPressureAt(rep, x);
        EXPECT_TRUE(std::isfinite(m)) << x;
        EXPECT_GE(m, 1.0);
    }
    EXPECT_EQ(PseudoPressureAt(rep, 2.0), 4.0);
    EXPECT_NEAR(PseudoPressureAt(rep, 2.5), 6.25, 1e-12); // distinct points after the repeat
    EXPECT_NEAR(PseudoPressureAt(rep, 1.5), 2.5, 1e-12);  // linear where the parabola has none
    EXPECT_TRUE(std::isfinite(PressureAtPseudoPressure(rep, 5.0)));

    TMPDataRecord bad = SquareTable(5);
    bad.PseudoPressure.pop_back();
    EXPECT_THROW(PseudoPressureAt(bad, 1.0), ETavixError);
    EXPECT_THROW(PseudoPressureAt(TMPDataRecord{}, 1.0), ETavixError);
    TMPDataRecord descending = SquareTable(5);
    descending.Pressure[3] = 1.5;
    EXPECT_THROW(PseudoPressureAt(descending, 1.0), ETavixError);
}

// A gas's pseudo-pressure is convex: read on straight lines between knots
// 1.34 MPa apart its slope jumps at every knot (by a fifth near 5 MPa for m
// ~ p^2), and a semilog line through readings on both sides of a knot gives
// the wrong permeability. The smooth read keeps the slope across the knots
// and the value to the curve's: here m = p^2.6 (0 to 0.2 MPa flat, as the
// program's table starts), the program's grid, knots from index 1.
TEST(PseudoPressureLookUp, TheSmoothReadKeepsTheSlopeAcrossTheKnots) {
    TaryDouble p = {0.0, 0.0}, m = {0.0, 0.0};
    for (int i = 0; i < 150; ++i) {
        p.push_back(0.2 + i * 200.0 / 149);
        m.push_back(std::pow(p.back(), 2.6) - std::pow(0.2, 2.6));
    }
    const auto read = [&](double x) {
        TaryDouble out;
        InterpolateTableSmooth(p, m, {0.0, x}, out);
        return out[1];
    };
    const double knot = p[5], e = 1e-4; // 5.569 MPa
    const double left = (read(knot) - read(knot - e)) / e;
    const double right = (read(knot + e) - read(knot)) / e;
    // The same slope on both sides, within 2 % of the curve's (the knots'
    // parabolas on 1.34 MPa); the values within half a per cent.
    const double slope = 2.6 * std::pow(knot, 1.6);
    EXPECT_NEAR(right, left, 1e-3 * slope);
    EXPECT_NEAR(left, slope, 0.02 * slope);
    for (double x : {3.3, 5.0, 6.2, 19.7, 150.0}) {
        const double exact = std::pow(x, 2.6) - std::pow(0.2, 2.6);
        EXPECT_NEAR(read(x), exact, 5e-3 * exact) << x;
    }
    // Monotone knots read monotone, the flat start included.
    double last = -1;
    for (double x = 0.0; x < 8.0; x += 0.05) {
        const double v = read(x);
        EXPECT_GE(v, last) << x;
        last = v;
    }
    // Straight lines between the knots: the jump the smooth read removes.
    TaryDouble linear;
    InterpolateTable(p, m, {0.0, knot - e, knot, knot + e}, linear);
    EXPECT_GT((linear[3] - linear[2]) / (linear[2] - linear[1]), 1.15);
}

TEST(PseudoPressureLookUp, MapLeavesTheTableAlone) {
    const TMPDataRecord t = SquareTable(10);
    TMPDataRecord copy = t;
    TaryDouble result;
    MapToPseudoPressure(copy, TaryDouble{99.0, 0.5, 3.0, 12.0}, result);
    EXPECT_EQ(copy.Pressure, t.Pressure);
    EXPECT_EQ(copy.PseudoPressure, t.PseudoPressure);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], 0.0);
    EXPECT_NEAR(result[1], 0.25, 1e-12);
    EXPECT_EQ(result[2], 9.0);
    EXPECT_NEAR(result[3], 144.0, 1e-9);
}

TEST(PseudoPressureSearch, FindIntervalRounded) {
    const TaryDouble a{0.0, 1.0, 2.0, 2.0, 3.0, 5.0};
    EXPECT_EQ(FindIntervalRounded(a, 0.5), 0); // below
    EXPECT_EQ(FindIntervalRounded(a, 5.5), 0); // above
    EXPECT_EQ(FindIntervalRounded(a, 1.0), 1); // exact hit
    EXPECT_EQ(FindIntervalRounded(a, 1.5), 1); // a[1] <= x < a[2]
    EXPECT_EQ(FindIntervalRounded(a, 2.0), 3); // last of the equal elements
    EXPECT_EQ(FindIntervalRounded(a, 4.0), 4);
    EXPECT_EQ(FindIntervalRounded(a, 5.0), 5);
    EXPECT_EQ(FindIntervalRounded(a, 5.0 + 1e-13), 5); // an end after rounding, no hang
    EXPECT_EQ(FindIntervalRounded(a, 1.0 - 1e-13), 1);
    EXPECT_EQ(FindIntervalRounded(a, std::nan("")), 0);
    EXPECT_EQ(FindIntervalRounded(TaryDouble{0.0}, 1.0), 0);
    EXPECT_EQ(FindIntervalRounded(TaryDouble{0.0, 2.0}, 2.0), 1);
}

TEST(PseudoPressureSearch, FindNearestIndex) {
    const TaryDouble a{0.0, 1.0, 2.0, 4.0};
    EXPECT_EQ(FindNearestIndex(a, -1.0), 1);
    EXPECT_EQ(FindNearestIndex(a, 9.0), 3);
    EXPECT_EQ(FindNearestIndex(a, 2.9), 2);
    EXPECT_EQ(FindNearestIndex(a, 3.0), 3); // halfway goes up
    EXPECT_EQ(FindNearestIndex(a, 1.5), 2);
    EXPECT_EQ(FindNearestIndex(a, 1.4), 1);
    EXPECT_EQ(FindNearestIndex(TaryDouble{0.0}, 1.0), 0);
}

TEST(PseudoPressureSearch, InterpolateTableNeverExtrapolates) {
    const TaryDouble xs{0.0, 1.0, 2.0, 2.0, 4.0};
    const TaryDouble ys{0.0, 10.0, 20.0, 25.0, 45.0};
    TaryDouble r;
    InterpolateTable(xs, ys, TaryDouble{7.0, 0.5, 1.5, 2.0, 3.0, 9.0}, r);
    EXPECT_EQ(r, (TaryDouble{0.0, 10.0, 15.0, 20.0, 35.0, 45.0}));
    EXPECT_EQ(InterpolateTableValue(xs, ys, 1.25), 12.5);
    EXPECT_THROW(InterpolateTable(xs, TaryDouble{0.0, 1.0}, TaryDouble{0.0, 1.0}, r), ETavixError);
    EXPECT_TRUE(std::isnan(InterpolateTableValue(xs, ys, std::nan(""))));
}

TEST(PseudoPressureSearch, CumulativeIntegralAndMinimum) {
    TaryDouble r;
    CumulativeIntegral(TaryDouble{0.0, 1.0, 2.0, 4.0}, TaryDouble{0.0, 2.0, 4.0, 8.0}, r);
    // x[1] y[1] for the first point, then trapezoids of y = 2x.
    EXPECT_EQ(r, (TaryDouble{0.0, 2.0, 5.0, 17.0}));
    EXPECT_THROW(CumulativeIntegral(TaryDouble{0.0, 1.0}, TaryDouble{0.0}, r), ETavixError);
}
