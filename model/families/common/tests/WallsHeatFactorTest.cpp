// A direction's heat factor at a time that is negative or no number gives no
// value: the strip's count of images and of eigenfunction terms never comes from
// such a time (under the sanitizer build a cast of NaN to an integer stops the
// test).

#include "tavix/families/common/Images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::families;

namespace {

TEST(WallsHeatFactor, NoValueForATimeThatIsNoTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char* kinds : {"NN", "NP", "PP"}) {
        const TWalls strip{2, 100.0, 300.0, kinds[0], kinds[1]};
        for (double t : {-1.0, nan, -std::numeric_limits<double>::infinity()}) {
            EXPECT_TRUE(std::isnan(WallsHeatFactor(strip, t))) << kinds << " t " << t;
        }
    }
    // Inside its domain one wall is the well and its mirror twice as far.
    EXPECT_DOUBLE_EQ(WallsHeatFactor({1, 10.0, 0.0, 'N', 'N'}, 25.0), 1.0 + std::exp(-4.0));
    EXPECT_DOUBLE_EQ(WallsHeatFactor({1, 10.0, 0.0, 'P', 'N'}, 25.0), 1.0 - std::exp(-4.0));
}

} // namespace
