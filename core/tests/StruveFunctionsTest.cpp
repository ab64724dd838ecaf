// Modified Struve functions against mpmath (data/specfun/struve_l.csv).

#include "tavix/core/StruveFunctions.h"

#include "data/specfun/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckFunction;
using specfun_test::ReadTable;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
enum Column { kL0 = 1, kLm1, kL1 };

TEST(StruveL, MatchesReferenceTable) {
    const auto rows = ReadTable("struve_l.csv");
    CheckFunction("StruveL(0)", rows, kL0, [](double x) { return StruveL(0, x); },
                  {{1e-6, 10, 1e-9}, {10, 600, 1e-6}});
    CheckFunction("StruveL(-1)", rows, kLm1, [](double x) { return StruveL(-1, x); },
                  {{1e-6, 10, 1e-9}, {10, 600, 1e-6}});
}

TEST(StruveL, SpecialValues) {
    EXPECT_EQ(StruveL(-1, 0.0), 0.636619772367581);
    EXPECT_EQ(StruveL(0, 0.0), 0.0);
    EXPECT_EQ(StruveL(0, -2.0), -StruveL(0, 2.0));
    EXPECT_EQ(StruveL(-1, -2.0), StruveL(-1, 2.0));
    EXPECT_TRUE(std::isnan(StruveL(2, 1.0)));
    EXPECT_TRUE(std::isnan(StruveL(0, kNaN)));
    // Above 600 the polynomial-set I0 and I1 are capped, and so is L.
    EXPECT_EQ(StruveL(0, 1e6), 6.1463e258 - 2.0 / (M_PI * 1e6) * (1.0 + 1e-12 + 9e-24 + 225e-36));
}

TEST(StruveL1, SeriesMatchReferenceTable) {
    const auto rows = ReadTable("struve_l.csv");
    // An absolute stopping rule: relative 1e-6 while L1 is small.
    CheckFunction("StruveL1Series", rows, kL1, StruveL1Series,
                  {{0.01, 0.3, 1e-6}, {0.3, 100.0001, 1e-8}});
    CheckFunction("StruveL1SeriesHalf", rows, kL1,
                  [](double x) { return 0.5 * x * StruveL1SeriesHalf(x); },
                  {{1e-6, 0.3, 1e-6}, {0.3, 100.0001, 1e-8}});
    // The sum stops at terms below 1e-10, so tiny arguments are exact to that level.
    for (const auto& row : rows) {
        if (row[0] < 0.01) {
            EXPECT_NEAR(StruveL1Series(row[0]), row[kL1], 1e-10) << row[0];
        }
    }
}

TEST(StruveL1, SpecialValues) {
    EXPECT_NEAR(StruveL1Series(1.0), 0.22676438105580863, 1e-8);
    EXPECT_NEAR(StruveL1SeriesHalf(1.0), 0.45352876211161726, 1e-8);
    EXPECT_EQ(StruveL1Series(0.0), 0.0);
    EXPECT_EQ(StruveL1SeriesHalf(0.0), 0.0);
    EXPECT_TRUE(std::isnan(StruveL1Series(-1.0)));
    EXPECT_TRUE(std::isnan(StruveL1Series(kNaN)));
    EXPECT_TRUE(std::isnan(StruveL1SeriesHalf(kNaN)));
    // Far beyond their range the series overflow and end in NaN, not in a hang.
    EXPECT_TRUE(std::isnan(StruveL1SeriesHalf(1e4)));
    EXPECT_TRUE(std::isnan(StruveL1Series(1e4)));
}

} // namespace
} // namespace tavix
