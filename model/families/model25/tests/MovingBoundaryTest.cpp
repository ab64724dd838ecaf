// The moving-boundary members: their curves against mpmath's inversion of the
// front's physics (tools/oracles/movingboundary.py), the homogeneous well
// without a threshold, the front moving out with time and in with the
// threshold, storage acting in the changing-storage twins, the lists and bad
// input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/families/model25/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Stehfest's eight terms against the high-precision inversion (the H law's
// hump to 2e-3 as in every family).
TEST(MovingBoundaryMembers, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("moving_curves.csv", 20u, 2e-3);
}

// GD = 0: no front holds the disturbance back, the homogeneous well with the
// same storage and skin; the F twin at neutral storage is TModel25.
TEST(MovingBoundaryMembers, WithoutThresholdTheWellIsHomogeneous) {
    auto moving = Make("TModel25");
    auto homogeneous = Make("TModel1");
    for (TModel* m : {moving.get(), homogeneous.get()}) {
        Set(*m, "9.1", 300.0);
        Set(*m, "17.2", 1.5);
    }
    Set(*moving, "30.1", 0.0);
    test::ExpectTwinCurve(*moving, *homogeneous, 1e-8);

    Set(*moving, "30.1", 1e-3);
    for (const char* twin : {"TModel25F", "TModel25H"}) {
        SCOPED_TRACE(twin);
        auto member = Make(twin);
        Set(*member, "9.1", 300.0);
        Set(*member, "17.2", 1.5);
        Set(*member, "9.14", 0.0);
        test::ExpectTwinCurve(*member, *moving, 1e-12);
        // With an amplitude the storage acts: the early curve moves.
        Set(*member, "9.14", 0.5);
        Set(*member, "9.16", 1.0);
        const double ratio =
            member->DimensionlessPressure(100.0) / moving->DimensionlessPressure(100.0);
        EXPECT_GT(std::abs(ratio - 1.0), 0.01);
    }
}

// The front: found at every s, further out at smaller s (later time) and
// nearer the well for a larger threshold; the pressure rises with the threshold.
TEST(MovingBoundaryMembers, FrontMovesOutWithTimeAndInWithTheThreshold) {
    double last = 0.0;
    for (const double s : {1.0, 1e-2, 1e-4, 1e-6}) {
        double r = 0.0;
        ASSERT_TRUE(model25::MovingBoundaryWell(s, 100.0, 1.0, 1e-3, &r)) << s;
        EXPECT_GT(r, last) << s;
        last = r;
    }
    double small = 0.0, large = 0.0;
    const auto weak = model25::MovingBoundaryWell(1e-4, 100.0, 0.0, 1e-4, &small);
    const auto strong = model25::MovingBoundaryWell(1e-4, 100.0, 0.0, 1e-2, &large);
    EXPECT_LT(large, small);
    EXPECT_GT(strong.Value, weak.Value);
}

TEST(MovingBoundaryMembers, ListsAndBadInput) {
    auto model = Make("TModel25F");
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "30.1", "21.1", "21.2", "17.20"}));
    Set(*model, "30.1", -1e-3);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_EQ(model->Status.rfind("parameters out of range: GD (30.1)", 0), 0u) << model->Status;
    EXPECT_EQ(model25::MovingBoundaryWell(1.0, 100.0, 0.0, -1.0).Status,
              families::TKernelStatus::OutOfRange);
    // A threshold too weak to hold the front inside its bound (1e12 well radii)
    // at so late a time: no value, the search's own status.
    EXPECT_EQ(model25::MovingBoundaryWell(1e-24, 100.0, 0.0, 1e-14).Status,
              families::TKernelStatus::NoConvergence);
}

} // namespace
