// Integrals of K0 and I0 against mpmath (data/specfun), and the two text helpers.

#include "tavix/core/SpecialIntegrals.h"

#include "data/specfun/ReferenceTable.h"
#include "tavix/core/BesselFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckAgainstTable;
using specfun_test::CheckFunction;
using specfun_test::ReadTable;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHalfPi = 1.5707963267948966;

TEST(IntegralK0, AllFormsMatchReferenceTable) {
    const auto rows = ReadTable("integral_k0.csv");
    CheckFunction(
        "IntegralK0", rows, 1, IntegralK0,
        {{1e-6, 0.2, 1e-8}, {0.2, 1, 3e-9}, {1, 2, 2e-9}, {2, 10, 2e-9}, {10, 701, 6e-9}});
    CheckFunction(
        "IntegralK0Ext", rows, 1, IntegralK0Ext,
        {{1e-6, 0.2, 1e-11}, {0.2, 1, 1e-11}, {1, 2, 2e-9}, {2, 10, 2e-9}, {10, 701, 6e-9}});
    CheckFunction(
        "IntegralK0Series", rows, 1, IntegralK0Series,
        {{1e-6, 2, 1e-14}, {2, 10, 1e-10}, {10, 20.000001, 6e-8}, {20.000001, 701, 1e-9}});
    CheckFunction("IntegralI0", ReadTable("integral_i0.csv"), 1, IntegralI0,
                  {{1e-6, 2, 4e-9},
                   {2, 10, 1e-8},
                   {10, 15, 3e-9},
                   {15, 20, 1e-8},
                   {20, 25, 1e-9},
                   {25, 700, 1e-8}});
}

// The one-pass half steps give IntegralK0 at every point to rounding: step
// sizes whose progressions start in each range and cross the others, past the
// table of logarithms (64 points), and steps that are not positive.
TEST(IntegralK0, HalfStepsEqualSinglePoints) {
    for (const double h : {1e-5, 0.003, 0.07, 0.4, 1.3, 6.0, 25.0}) {
        double out[100];
        IntegralK0HalfSteps(h, 100, out);
        for (int k = 0; k < 100; ++k) {
            const double single = IntegralK0((k + 0.5) * h);
            ASSERT_NEAR(out[k], single, 1e-14 * single) << "h " << h << " k " << k;
        }
    }
    for (const double h : {0.0, -1.0, kNaN}) {
        double out[3];
        IntegralK0HalfSteps(h, 3, out);
        for (const double value : out) {
            EXPECT_EQ(std::isnan(value), std::isnan(h));
            EXPECT_TRUE(std::isnan(value) || value == 0.0);
        }
    }
}

TEST(IntegralK0, SpecialValues) {
    for (auto f : {IntegralK0, IntegralK0Ext, IntegralK0Series, IntegralK0Series2}) {
        EXPECT_EQ(f(0.0), 0.0);
        EXPECT_TRUE(std::isnan(f(kNaN)));
    }
    EXPECT_EQ(IntegralK0(-1.0), 0.0);
    EXPECT_EQ(IntegralK0Ext(-1.0), 0.0);
    EXPECT_TRUE(std::isnan(IntegralK0Series(-1.0)));
    EXPECT_EQ(IntegralK0Series(20.5), kHalfPi);
    EXPECT_NE(IntegralK0Series(20.0), kHalfPi);
    EXPECT_EQ(IntegralK0(kInf), kHalfPi);
    EXPECT_EQ(IntegralK0Series2(3.0), IntegralK0Series(3.0));
    EXPECT_EQ(IntegralI0(-3.0), -IntegralI0(3.0));
    EXPECT_EQ(IntegralI0(800.0), kInf);
    EXPECT_TRUE(std::isnan(IntegralI0(kNaN)));
}

TEST(RombergK0Segment, MatchesQuadrature) {
    TRombergWork work;
    CheckAgainstTable("RombergK0Segment", ReadTable("k0_segment.csv"), 0, 5,
                      [&work](const std::vector<double>& r) {
                          return r[2] == 0.0 ? RombergK0Segment(work, r[0], r[1], r[3], r[4], 1e-8)
                                             : RombergK0SegmentShifted(work, r[0], r[1], r[2], r[3],
                                                                       r[4], 1e-8);
                      },
                      {{0, 701, 1e-7}});
}

TEST(RombergK0Segment, CutsAndBadArguments) {
    TRombergWork work;
    EXPECT_EQ(work.Counts[15], 16384.0);
    EXPECT_EQ(work.Factors[15], std::pow(4.0, 14));
    // s y2 >= 625: the Bessel argument is 25 or more everywhere.
    EXPECT_EQ(RombergK0Segment(work, 1.0, 625.0, -1.0, 1.0, 1e-8), 0.0);
    EXPECT_EQ(RombergK0SegmentShifted(work, 1.0, 700.0, 0.0, -1.0, 1.0, 1e-8), 0.0);
    // Only up to sqrt(625/s - y2) is integrated: a wider upper end changes nothing.
    EXPECT_EQ(RombergK0Segment(work, 1.0, 1.0, 0.0, 1e3, 1e-8),
              RombergK0Segment(work, 1.0, 1.0, 0.0, std::sqrt(624.0), 1e-8));
    // A segment wholly beyond the cut.
    EXPECT_EQ(RombergK0Segment(work, 1.0, 1.0, 30.0, 40.0, 1e-8), 0.0);
    EXPECT_EQ(RombergK0SegmentShifted(work, 1.0, 1.0, 100.0, -1.0, 1.0, 1e-8), 0.0);
    EXPECT_TRUE(std::isnan(RombergK0Segment(work, 0.0, 1.0, 0.0, 1.0, 1e-8)));
    EXPECT_TRUE(std::isnan(RombergK0Segment(work, kNaN, 1.0, 0.0, 1.0, 1e-8)));
    EXPECT_TRUE(std::isnan(RombergK0SegmentShifted(work, 1.0, 1.0, kNaN, 0.0, 1.0, 1e-8)));
}

TEST(K0IntegralThreePanel, MatchesQuadrature) {
    CheckAgainstTable(
        "K0IntegralThreePanel", ReadTable("k0_three_panel.csv"), 0, 3,
        [](const std::vector<double>& r) { return K0IntegralThreePanel(r[0], r[1], r[2]); },
        {{0, 1e4, 2e-7}});
    EXPECT_EQ(K0IntegralThreePanel(0.0, 1.0, 0.5), 0.0);
    EXPECT_TRUE(std::isnan(K0IntegralThreePanel(1.0, 0.0, 0.5)));
    EXPECT_TRUE(std::isnan(K0IntegralThreePanel(kNaN, 1.0, 0.5)));
    // a b underflows to 0 and c / a overflows: no end to the panels.
    EXPECT_TRUE(std::isnan(K0IntegralThreePanel(HUGE_VAL, 1e-200, 1e-200)));
    EXPECT_TRUE(std::isnan(K0IntegralThreePanel(1e300, 1e-200, 1e-200)));
}

} // namespace
} // namespace tavix
