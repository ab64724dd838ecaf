// The slab's line source: its two forms of the infinite line (the modes below
// q hD = 0.2, the image wells above) meet where they change over, a well near a
// face converges, and bad input gives no value before any sum runs. Its values
// are held to the source functions' Laplace transform in the model24 tests.

#include "tavix/families/common/SlabWell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::families;

namespace {

TEST(SlabWell, ModesAndImagesMeetWhereTheyChangeOver) {
    for (const TSlabFaces faces : {TSlabFaces::Closed, TSlabFaces::ConstantPressure,
                                   TSlabFaces::ClosedBelow, TSlabFaces::ClosedAbove}) {
        for (const double zw : {0.5, 0.03}) {
            const TSlabWell well{faces, 400.0, 0.3, zw, zw + 0.0025};
            const double u = std::pow(0.2 / well.hD, 2.0); // q hD = 0.2
            const TKernelResult below = SlabLineSource(well, u * (1.0 - 1e-9));
            const TKernelResult above = SlabLineSource(well, u * (1.0 + 1e-9));
            ASSERT_TRUE(below && above) << KernelStatusText(below) << KernelStatusText(above);
            EXPECT_NEAR(below.Value, above.Value, 1e-9 * std::abs(above.Value))
                << static_cast<int>(faces) << " zw " << zw;
        }
    }
}

TEST(SlabWell, BadInputGivesNoValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TSlabWell good{TSlabFaces::Closed, 100.0, 1.0, 0.5, 0.51};
    const struct {
        TSlabWell Well;
        double U;
    } cases[] = {
        {good, 0.0},
        {good, nan},
        {{TSlabFaces::Closed, 0.0, 1.0, 0.5, 0.51}, 1.0},
        {{TSlabFaces::Closed, 100.0, nan, 0.5, 0.51}, 1.0},
        {{TSlabFaces::Closed, 100.0, 1.0, 0.0, 0.51}, 1.0},
        {{TSlabFaces::Closed, 100.0, 1.0, 0.5, 1.0}, 1.0},
        {{TSlabFaces::Closed, 100.0, 1.0, 0.5, 0.5}, 1.0},
        {{TSlabFaces::Closed, 1e300, 1e300, 0.5, 0.51}, 1.0},
    };
    for (const auto& c : cases) {
        const TKernelResult r = SlabLineSource(c.Well, c.U);
        EXPECT_EQ(r.Status, TKernelStatus::OutOfRange) << c.Well.hD << " " << c.U;
        EXPECT_TRUE(std::isnan(r.Value));
    }
    // A well so short against the thickness that its end correction would need
    // more modes than the bound: no value, said so.
    const TKernelResult capped = SlabLineSource({TSlabFaces::Closed, 100.0, 1e-6, 0.5, 0.51}, 1e-6);
    EXPECT_EQ(capped.Status, TKernelStatus::NoConvergence);
}

} // namespace
