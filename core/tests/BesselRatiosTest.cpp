// Bessel and Struve ratio routines against mpmath tables (data/specfun/bessel_ratios.csv
// and struve_l.csv), per branch of each routine.

#include "tavix/core/BesselRatios.h"

#include "data/specfun/ReferenceTable.h"
#include "tavix/core/BesselFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckFunction;
using specfun_test::ReadTable;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Column { kK1K0 = 1, kK0K1, kI0I1, kI1I0, kL0I0, kL1I0, kStruveBessel, kK1I1, kK1I0 };

TEST(BesselRatios, QuotientsOfTheScaledFunctionsMatchReferenceTable) {
    // The quotients of the scaled functions: a double's accuracy on both sides
    // of 25, where a quotient of fits and an expansion in 1/x would meet.
    const auto rows = ReadTable("bessel_ratios.csv");
    CheckFunction("BesselK1OverK0", rows, kK1K0, BesselK1OverK0,
                  {{1e-6, 25, 4e-15}, {25, 341, 4e-15}});
    CheckFunction("BesselK0OverK1", rows, kK0K1, BesselK0OverK1,
                  {{1e-6, 25, 4e-15}, {25, 341, 4e-15}});
    CheckFunction("BesselI0OverI1", rows, kI0I1, BesselI0OverI1,
                  {{1e-6, 25, 4e-15}, {25, 341, 4e-15}});
    // Far past the table, where K0 and K1 underflow and I0 and I1 overflow:
    // the expansions of the ratios in 1/x (A&S 9.7.1, 9.7.2) to their first
    // terms are exact to rounding at 1e6.
    EXPECT_NEAR(BesselK1OverK0(1e6), 1.0 + 0.5e-6 - 0.125e-12, 2e-16);
    EXPECT_NEAR(BesselK0OverK1(1e6), 1.0 - 0.5e-6 + 0.375e-12, 2e-16);
    EXPECT_NEAR(BesselI0OverI1(1e6), 1.0 + 0.5e-6 + 0.375e-12, 2e-16);
}

TEST(BesselRatios, FitsMatchReferenceTable) {
    const auto rows = ReadTable("bessel_ratios.csv");
    CheckFunction("BesselK1OverK0Fit", rows, kK1K0, BesselK1OverK0Fit,
                  {{1e-6, 0.1, 2e-9}, {0.1, 1, 2e-9}, {1, 25, 2e-9}, {25, 341, 1e-10}});
    CheckFunction("BesselI1OverI0Fit", rows, kI1I0, BesselI1OverI0Fit,
                  {{1e-6, 0.3, 2e-9}, {0.3, 2.2, 2e-9}, {2.2, 25, 2e-9}, {25, 341, 2e-9}});
    CheckFunction("StruveL0OverI0Fit", rows, kL0I0, StruveL0OverI0Fit,
                  {{1e-6, 0.3, 2e-9}, {0.3, 2.2, 2e-9}, {2.2, 15, 2e-9}, {15, 341, 2e-9}});
    CheckFunction(
        "StruveL1OverI0Fit", rows, kL1I0, StruveL1OverI0Fit,
        {{1e-6, 0.3, 2e-9}, {0.3, 2.2, 2e-9}, {2.2, 10, 2e-9}, {10, 25, 2e-9}, {25, 341, 2e-9}});
    CheckFunction("StruveBesselRatioFit", rows, kStruveBessel, StruveBesselRatioFit,
                  {{1e-6, 0.02, 2e-9},
                   {0.02, 0.3, 2e-9},
                   {0.3, 1.5, 2e-9},
                   {1.5, 25, 2e-9},
                   {25, 341, 2e-9}});
    CheckFunction("BesselK0OverK1Fit", rows, kK0K1, BesselK0OverK1Fit,
                  {{1e-6, 0.1, 2e-9}, {0.1, 2, 2e-9}, {2, 20, 2e-9}, {20, 341, 2e-10}});
    CheckFunction(
        "BesselK1OverI1Fit", rows, kK1I1, BesselK1OverI1Fit,
        {{1e-6, 0.6, 2e-9}, {0.6, 2, 2e-9}, {2, 6.5, 2e-9}, {6.5, 15, 2e-9}, {15, 341, 2e-9}});
    CheckFunction(
        "BesselK1OverI0Fit", rows, kK1I0, BesselK1OverI0Fit,
        {{1e-6, 0.3, 2e-9}, {0.3, 2, 2e-9}, {2, 6.5, 2e-9}, {6.5, 15, 2e-9}, {15, 341, 2e-9}});
}

TEST(BesselRatios, StruveLFitMatchesReferenceTable) {
    const auto rows = ReadTable("struve_l.csv");
    CheckFunction("StruveLFit(0)", rows, 1, [](double x) { return StruveLFit(0, x); },
                  {{1e-6, 2.4, 2e-9}, {2.4, 25, 2e-9}, {25, 700, 2e-9}});
    CheckFunction("StruveLFit(-1)", rows, 2, [](double x) { return StruveLFit(-1, x); },
                  {{1e-6, 2.4, 2e-9}, {2.4, 25, 2e-9}, {25, 700, 2e-9}});
}

TEST(BesselRatios, BreakpointsLimitsAndBadArguments) {
    // No join at 25 any more: the two sides agree to rounding.
    EXPECT_NEAR(BesselK1OverK0(std::nextafter(25.0, 26.0)) / BesselK1OverK0(25.0), 1.0, 1e-15);
    EXPECT_NEAR(BesselI0OverI1(std::nextafter(25.0, 26.0)) / BesselI0OverI1(25.0), 1.0, 1e-15);
    EXPECT_NEAR(BesselK0OverK1Fit(20.0) / BesselK0OverK1Fit(19.999), 1.0, 1e-5);
    EXPECT_EQ(StruveLFit(0, 0.0), 0.0);
    EXPECT_NEAR(StruveLFit(-1, 0.0), 0.636619772, 1e-9);
    // Limits at 0 and infinity.
    const struct {
        const char* name;
        double (*f)(double);
        double at0;
        double atInf;
    } limits[] = {
        {"BesselK1OverK0", BesselK1OverK0, kInf, 1.0},
        {"BesselK0OverK1", BesselK0OverK1, 0.0, 1.0},
        {"BesselI0OverI1", BesselI0OverI1, kInf, 1.0},
        {"BesselK1OverK0Fit", BesselK1OverK0Fit, kInf, 1.0},
        {"BesselI1OverI0Fit", BesselI1OverI0Fit, 0.0, 1.0},
        {"StruveL0OverI0Fit", StruveL0OverI0Fit, 0.0, 1.0},
        {"StruveL1OverI0Fit", StruveL1OverI0Fit, 0.0, 1.0},
        {"StruveBesselRatioFit", StruveBesselRatioFit, kInf, 1.0},
        {"BesselK0OverK1Fit", BesselK0OverK1Fit, 0.0, 1.0},
        {"BesselK1OverI1Fit", BesselK1OverI1Fit, kInf, 0.0},
        {"BesselK1OverI0Fit", BesselK1OverI0Fit, kInf, 0.0},
    };
    for (const auto& l : limits) {
        EXPECT_EQ(l.f(0.0), l.at0) << l.name;
        EXPECT_DOUBLE_EQ(l.f(kInf), l.atInf) << l.name << " at infinity";
        EXPECT_GE(l.f(1e-300), 0.0) << l.name;
        EXPECT_TRUE(std::isnan(l.f(kNaN))) << l.name;
    }
    // Parity where the ratio has one; NaN where it has none.
    EXPECT_EQ(BesselI1OverI0Fit(-3.0), -BesselI1OverI0Fit(3.0));
    EXPECT_EQ(BesselI0OverI1(-3.0), -BesselI0OverI1(3.0));
    EXPECT_EQ(StruveL0OverI0Fit(-3.0), -StruveL0OverI0Fit(3.0));
    EXPECT_EQ(StruveL1OverI0Fit(-3.0), StruveL1OverI0Fit(3.0));
    EXPECT_EQ(StruveLFit(0, -3.0), -StruveLFit(0, 3.0));
    EXPECT_EQ(StruveLFit(-1, -3.0), StruveLFit(-1, 3.0));
    for (auto f : {BesselK1OverK0, BesselK0OverK1, BesselK1OverK0Fit, StruveBesselRatioFit,
                   BesselK0OverK1Fit, BesselK1OverI1Fit, BesselK1OverI0Fit}) {
        EXPECT_TRUE(std::isnan(f(-1.0)));
    }
    EXPECT_TRUE(std::isnan(StruveLFit(1, 1.0)));
}

} // namespace
} // namespace tavix
