// The fracture-storage family against mpmath's inversion of its root
// (tools/oracles/storage_roots.py) and the homogeneous root it reduces to.

#include "InversionChecks.h"
#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model8/Models.h"

#include <gtest/gtest.h>

using namespace tavix;
using test::MakeByCode;
using test::SetDimensionless;

namespace {

TEST(Model8Oracle, RootAgainstMpmathInversion) {
    test::ExpectRootMatchesTable("AAAAEAAAAA", 3e-3, 4e-2, 4e-3);
}

// Sf = 0 and S = 0: one storage CD + CfD behind no skin, the homogeneous root.
TEST(Model8Root, WithoutSkinsItIsTheHomogeneousRootWithBothStorages) {
    auto model = MakeByCode("AAAAEAAAAA");
    SetDimensionless(*model, "9.1", 100.0);
    SetDimensionless(*model, "17.2", 0.0);
    SetDimensionless(*model, "9.17", 300.0);
    SetDimensionless(*model, "23.2", 0.0);
    TModel1 root;
    root.Create();
    SetDimensionless(root, "9.1", 400.0);
    for (double t : {0.01, 1.0, 100.0, 1e4, 1e7}) {
        const double p = test::InvertedWithTerms(root, t, model->StehfestTermCount());
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-9 * p) << t;
    }
}

} // namespace
