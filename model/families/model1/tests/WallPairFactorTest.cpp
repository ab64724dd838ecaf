// The strip and wall factor of the image lattice outside its domain: a time that
// is no number or negative, and a wall that is not at a finite positive distance,
// give no value (they once reached the integer count of images).

#include "tavix/families/model1/Kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::model1;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WallPairFactor, NoValueOutsideItsDomain) {
    struct TCase {
        TWallPair Walls;
        double Tau;
    };
    const TCase cases[] = {
        {{2, 100.0, 300.0, 'N', 'P'}, -1.0}, {{2, 100.0, 300.0, 'N', 'N'}, kNaN},
        {{1, 100.0, 0.0, 'N', 'N'}, -kInf},  {{2, -1.0, 300.0, 'N', 'N'}, 10.0},
        {{2, 100.0, kInf, 'N', 'N'}, 10.0},  {{1, kNaN, 0.0, 'P', 'N'}, 10.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isnan(WallPairFactor(c.Walls, c.Tau)))
            << c.Walls.Walls << " walls " << c.Walls.A << ", " << c.Walls.B << " tau " << c.Tau;
    }
    // Inside it, one wall is the well and its mirror image at twice the distance.
    EXPECT_DOUBLE_EQ(WallPairFactor({1, 10.0, 0.0, 'N', 'N'}, 25.0), 1.0 + std::exp(-4.0));
    EXPECT_DOUBLE_EQ(WallPairFactor({1, 10.0, 0.0, 'P', 'N'}, 25.0), 1.0 - std::exp(-4.0));
}

} // namespace
