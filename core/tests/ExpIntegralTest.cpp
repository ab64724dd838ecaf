// E1 against mpmath (data/specfun), with Boost.Math as a
// second opinion.

#include "tavix/core/ExpIntegral.h"

#include "data/specfun/ReferenceTable.h"

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckFunction;
using specfun_test::ReadTable;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ExpIntegralE1, MatchesReferenceTable) {
    // A&S 5.1.53 is accurate to 2e-7 absolute below 1; 5.1.56 to 2e-8 relative.
    CheckFunction("ExpIntegralE1", ReadTable("expint_e1.csv"), 1, ExpIntegralE1,
                  {{1e-10, 1, 4e-7}, {1, 10000, 4e-8}});
    for (double x : {0.01, 0.7, 3.0, 40.0}) {
        EXPECT_NEAR(ExpIntegralE1(x) / boost::math::expint(1, x), 1.0, 4e-7) << x;
    }
}

TEST(ExpIntegralE1, SpecialValues) {
    EXPECT_NEAR(ExpIntegralE1(1.0), 0.21938393439552, 1e-5); // the rational form from 1 on
    EXPECT_EQ(ExpIntegralE1(10000.0), 0.0);
    EXPECT_EQ(ExpIntegralE1(kInf), 0.0);
    EXPECT_EQ(ExpIntegralE1(0.0), kInf);
    EXPECT_NEAR(ExpIntegralE1(1e-300) / (690.77552789821368 - 0.5772156649015329), 1.0, 1e-10);
    EXPECT_TRUE(std::isnan(ExpIntegralE1(-1.0)));
    EXPECT_TRUE(std::isnan(ExpIntegralE1(kNaN)));
}

} // namespace
} // namespace tavix
