// Gamma function against mpmath (data/specfun/gamma.csv).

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

} // namespace
} // namespace tavix
