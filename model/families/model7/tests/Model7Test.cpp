// The leaky-storage family against mpmath's inversion of its root
// (tools/oracles/storage_roots.py), its storage's early and late limits.

#include "FennickChecks.h"
#include "InversionChecks.h"
#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model7/Models.h"

#include <gtest/gtest.h>

using namespace tavix;
using test::MakeByCode;
using test::SetDimensionless;

namespace {

// The root and its boundary members hold one Fennick object for their life, from
// which the well's K0 and K1 come (the curves against mpmath and the homogeneous
// root below are computed through it); the circles, with a kernel of their own,
// hold none.
TEST(Model7Members, TheWellsKernelHoldsAFennickObject) {
    test::ExpectFennickObjectsHeld({
        {"TModel7", true},
        {"TModel711", true},
        {"TModel742", true},
        {"TModel796", true},
        {"TModel761", false},
        {"TModel762", false},
    });
}

TEST(Model7Oracle, RootAgainstMpmathInversion) {
    test::ExpectRootMatchesTable("AAAADAAAAA", 3e-3, 4e-2, 4e-3);
}

// Early pD = tD/CD; late the homogeneous root with the storage CD + L; L = 0 the
// homogeneous root itself.
TEST(Model7Root, EarlyOnCDLateOnCDPlusL) {
    auto model = MakeByCode("AAAADAAAAA");
    SetDimensionless(*model, "9.1", 100.0);
    SetDimensionless(*model, "9.17", 400.0);
    SetDimensionless(*model, "24.2", 0.5);
    EXPECT_NEAR(model->DimensionlessPressure(0.01), 1e-4, 1e-6);
    TModel1 late;
    late.Create();
    SetDimensionless(late, "9.1", 500.0);
    for (double t : {1e6, 1e7}) {
        const double p = test::InvertedWithTerms(late, t, model->StehfestTermCount());
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-4 * p) << t;
    }
    SetDimensionless(*model, "9.17", 0.0);
    SetDimensionless(late, "9.1", 100.0);
    // The leaky root takes K0 and K1 from its Fennick object, the homogeneous
    // root their ratio from the scaled pair: the same to rounding.
    for (double t : {0.01, 1.0, 1e3, 1e6}) {
        const double p = test::InvertedWithTerms(late, t, model->StehfestTermCount());
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-11 * p) << t;
    }
}

} // namespace
