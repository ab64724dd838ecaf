// Gamma function and factorial against mpmath (data/specfun/gamma.csv).

#include "tavix/core/GammaFunctions.h"

#include "data/specfun/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckFunction;
using specfun_test::ReadTable;

TEST(GammaFunction, MatchesReferenceTable) {
    CheckFunction("GammaFunction", ReadTable("gamma.csv"), 1, GammaFunction,
                  {{-11, 0, 1e-8}, {1e-6, 1, 1e-8}, {1, 30, 1e-9}, {30, 172, 5e-9}});
}

TEST(GammaFunction, SpecialValues) {
    EXPECT_NEAR(GammaFunction(1.0), 1.0, 1e-9);
    EXPECT_NEAR(GammaFunction(2.0), 1.0, 1e-9);
    EXPECT_NEAR(GammaFunction(0.5), std::sqrt(M_PI), 1e-9);
    EXPECT_EQ(GammaFunction(200.0), std::numeric_limits<double>::infinity());
    for (double pole : {0.0, -1.0, -2.0, -50.0}) {
        EXPECT_TRUE(std::isnan(GammaFunction(pole))) << pole;
    }
    EXPECT_TRUE(std::isnan(GammaFunction(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(GammaFunction(-std::numeric_limits<double>::infinity())));
}

TEST(Factorial, ExactProductsAndLimits) {
    EXPECT_EQ(Factorial(0), 1.0);
    EXPECT_EQ(Factorial(-3), 1.0);
    EXPECT_EQ(Factorial(1), 1.0);
    EXPECT_EQ(Factorial(10), 3628800.0);
    EXPECT_EQ(Factorial(20), 2432902008176640000.0);
    EXPECT_NEAR(Factorial(170) / 7.257415615307994e306, 1.0, 1e-14);
    EXPECT_EQ(Factorial(171), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Factorial(std::numeric_limits<int>::max()), std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace tavix
