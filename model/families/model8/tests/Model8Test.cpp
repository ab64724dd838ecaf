// The fracture-storage family against mpmath's inversion of its root
// (tools/oracles/storage_roots.py), the homogeneous root it reduces to, and its
// circles at the physical radius behind the fracture face.

#include "ContractTest.h"
#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model8/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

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
        const double p = root.DimensionlessPressure(t);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-9 * p) << t;
    }
}

// Closed, late pD = 2 tD/reD^2 + ln reD - 3/4 + S + Sf; at constant pressure
// ln reD + S + Sf: both skins add, the radius stays the physical one.
TEST(Model8Circles, LateCirclesStandAtThePhysicalRadius) {
    const TWellDataRecord well = test::ContractWellData();
    for (const char* code : {"AAAAEAAKAA", "AAAAEAAKBA"}) {
        auto model = MakeByCode(code);
        const double skin = 2.0;
        const double sf = 1.5;
        const double re = 50.0 * well.rw();
        model->Params[0].Value = 0.05;
        model->Params.FindByCode("17.2")->Value = skin;
        model->Params.FindByCode("17.1")->Value = 1e-4;
        model->Params.FindByCode("9.17")->Value = 1e-4;
        model->Params.FindByCode("23.2")->Value = sf;
        model->Params.FindByCode("10.1")->Value = re;
        model->ToDimensionless(well);
        const double reD = re / well.rw();
        const double t = 1e5;
        const double expected = std::string_view(code) == "AAAAEAAKAA"
                                    ? 2.0 * t / (reD * reD) + std::log(reD) - 0.75 + skin + sf
                                    : std::log(reD) + skin + sf;
        EXPECT_NEAR(model->DimensionlessPressure(t), expected, 2e-3 * expected) << code;
    }
}

} // namespace
