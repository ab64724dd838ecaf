// The H-type changing-storage family against mpmath's real-axis inversion of
// its root (tools/oracles/storage_roots.py) and the homogeneous family's curve
// where the storage is constant.

#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model6/Models.h"

#include <gtest/gtest.h>

using namespace tavix;
using test::MakeByCode;
using test::SetDimensionless;

namespace {

// pD within 0.3 % and its log derivative within 4 % + 0.004 at every time: the
// error-function law needs the root's twelve Stehfest terms for that.
TEST(Model6Oracle, RootAgainstMpmathInversion) {
    test::ExpectRootMatchesTable("AAAACAAAAA", 3e-3, 4e-2, 4e-3);
}

// CD = 100, CaD = 10, alphaD = 100: early tD/CaD, late the constant-storage
// curve; CaD = CD the homogeneous root (the twelve terms against its eight).
// The descriptors, which invert with eight terms for the Python road, stay
// within the eight-term sum's 0.5 % of the root.
TEST(Model6Root, EarlyOnTheEarlyStorageLateOnTheConstantOne) {
    auto model = MakeByCode("AAAACAAAAA");
    TModel1 constant;
    constant.Create();
    SetDimensionless(constant, "9.1", 100.0);
    SetDimensionless(*model, "9.1", 100.0);
    SetDimensionless(*model, "60.8", 10.0);
    SetDimensionless(*model, "60.9", 100.0);
    EXPECT_NEAR(model->DimensionlessPressure(0.01), 0.000999, 2e-6);
    // Late the change fades as 1/tD: 4.5e-4 above the constant-storage 7.3116 at
    // 1e6, 4.5e-5 at 1e7.
    EXPECT_NEAR(model->DimensionlessPressure(1e6), 7.3116, 1e-3);
    EXPECT_NEAR(model->DimensionlessPressure(1e7), constant.DimensionlessPressure(1e7), 1e-4);
    auto descriptor = MakeByCode("AAAACAADAA"); // TModel631, the closed U
    for (const char* code : {"9.4", "9.5", "9.6"}) {
        SetDimensionless(*descriptor, code, 1e7);
    }
    for (double t : {0.01, 1.0, 30.0, 100.0, 1e3, 1e4, 1e6}) {
        const double p = model->DimensionlessPressure(t);
        EXPECT_NEAR(descriptor->DimensionlessPressure(t), p, 5e-3 * p) << t;
    }
    SetDimensionless(*model, "60.8", 100.0);
    for (double t : {0.01, 1.0, 100.0, 1e4, 1e7}) {
        const double p = constant.DimensionlessPressure(t);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 5e-4 * p) << t;
    }
}

} // namespace
