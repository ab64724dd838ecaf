// The leaky-storage family against mpmath's inversion of its root
// (tools/oracles/storage_roots.py), its storage's early and late limits, and
// its circles at the physical radius.

#include "ContractTest.h"
#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model7/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

using namespace tavix;
using test::MakeByCode;
using test::SetDimensionless;

namespace {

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
        const double p = late.DimensionlessPressure(t);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-4 * p) << t;
    }
    SetDimensionless(*model, "9.17", 0.0);
    SetDimensionless(late, "9.1", 100.0);
    for (double t : {0.01, 1.0, 1e3, 1e6}) {
        EXPECT_EQ(model->DimensionlessPressure(t), late.DimensionlessPressure(t)) << t;
    }
}

// The circles carry the family's leaky storage and stand at the physical
// radius whatever the skin: closed, late pD = 2 tD/reD^2 + ln reD - 3/4 + S; at
// constant pressure ln reD + S.
TEST(Model7Circles, LateCirclesStandAtThePhysicalRadius) {
    const TWellDataRecord well = test::ContractWellData();
    for (const char* code : {"AAAADAAKAA", "AAAADAAKBA"}) {
        auto model = MakeByCode(code);
        const double skin = 2.0;
        const double re = 50.0 * well.rw();
        model->Params[0].Value = 0.05;
        model->Params.FindByCode("17.2")->Value = skin;
        model->Params.FindByCode("17.1")->Value = 1e-4;
        model->Params.FindByCode("9.17")->Value = 0.1; // small beside the circle
        model->Params.FindByCode("24.2")->Value = 0.1;
        model->Params.FindByCode("10.1")->Value = re;
        model->ToDimensionless(well);
        const double reD = re / well.rw();
        const double t = 1e5;
        const double expected = std::string_view(code) == "AAAADAAKAA"
                                    ? 2.0 * t / (reD * reD) + std::log(reD) - 0.75 + skin
                                    : std::log(reD) + skin;
        EXPECT_NEAR(model->DimensionlessPressure(t), expected, 2e-3 * expected) << code;
    }
}

} // namespace
