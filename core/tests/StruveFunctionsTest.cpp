// The modified Struve function L1 against mpmath (data/specfun/struve_l.csv).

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
enum Column { kL1 = 3 };

TEST(StruveL1, SeriesMatchReferenceTable) {
    const auto rows = ReadTable("struve_l.csv");
    // An absolute stopping rule: relative 1e-6 while L1 is small.
    CheckFunction("StruveL1Series", rows, kL1, StruveL1Series,
                  {{0.01, 0.3, 1e-6}, {0.3, 100.0001, 1e-8}});
    // The sum stops at terms below 1e-10, so tiny arguments are exact to that level.
    for (const auto& row : rows) {
        if (row[0] < 0.01) {
            EXPECT_NEAR(StruveL1Series(row[0]), row[kL1], 1e-10) << row[0];
        }
    }
}

TEST(StruveL1, SpecialValues) {
    EXPECT_NEAR(StruveL1Series(1.0), 0.22676438105580863, 1e-8);
    EXPECT_EQ(StruveL1Series(0.0), 0.0);
    EXPECT_TRUE(std::isnan(StruveL1Series(-1.0)));
    EXPECT_TRUE(std::isnan(StruveL1Series(kNaN)));
    // Far beyond its range the series overflows and ends in NaN, not in a hang.
    EXPECT_TRUE(std::isnan(StruveL1Series(1e4)));
}

} // namespace
} // namespace tavix
