// The pressure-sensitive formations: the curves against mpmath's inversion and
// transform (tools/oracles/pressuresensitive.py), the homogeneous limit, the
// rise to the transform's limit and no value past it, the neutral twins,
// conversions both ways and bad input.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Eight terms (twelve for the early/late law), the transform's slope
// 1/(1 - gammaD pD) on their error.
TEST(Model32Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 12u, 3e-3);
}

// gammaD = 0 is the homogeneous family's root (same CD, S); a small gammaD
// adds gammaD pD^2/2.
TEST(Model32Members, ZeroModulusIsTheHomogeneousWell) {
    auto root = Make("TModel1");
    auto model = Make("TModel32");
    auto slight = Make("TModel32");
    ASSERT_TRUE(root && model && slight);
    for (TModel* m : {root.get(), model.get(), slight.get()}) {
        Set(*m, "9.1", 300.0);
        Set(*m, "17.2", 2.0);
    }
    Set(*model, "38.9", 0.0);
    Set(*slight, "38.9", 1e-6);
    for (double t = 1e-2; t <= 1e8; t *= 10.0) {
        const double p = test::InvertedWithTerms(*root, t, model->StehfestTermCount());
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-12 * p) << t;
        EXPECT_NEAR(slight->DimensionlessPressure(t), p + 0.5e-6 * p * p, 1e-9 * p) << t;
    }
}

// The curve rises monotonically towards gammaD pD = 1 (the transform of the
// untransformed inversion there) and has no value past it: never a jump back.
// (The changing storage grows from CD to CaD = 200, so the pressure does not
// hump.)
TEST(Model32Members, RisesToTheLimitAndHasNoValueBeyond) {
    for (const char* cls : {"TModel32", "TModel32F", "TModel32H"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        auto plain = Make(cls);
        ASSERT_TRUE(model && plain);
        Set(*model, "38.9", 0.2);
        Set(*plain, "38.9", 0.0);
        if (test::FindEntry(*model, "60.8") != nullptr) {
            Set(*model, "60.8", 200.0);
            Set(*plain, "60.8", 200.0);
        }
        double previous = 0.0;
        bool beyond = false;
        int finite = 0;
        for (double t = 1.0; t <= 1e8; t *= 1.5) {
            const double p0 = plain->DimensionlessPressure(t);
            const double p = model->DimensionlessPressure(t);
            if (0.2 * p0 < 1.0) {
                ASSERT_FALSE(beyond) << "a value again at " << t;
                EXPECT_NEAR(p, -std::log(1.0 - 0.2 * p0) / 0.2, 1e-12 * p) << t;
                EXPECT_GT(p, previous) << t;
                previous = p;
                ++finite;
            } else {
                beyond = true;
                EXPECT_TRUE(std::isnan(p)) << t;
                EXPECT_NE(model->Status.find("beyond the pressure-sensitive limit"),
                          std::string::npos)
                    << model->Status;
            }
        }
        EXPECT_TRUE(beyond);
        EXPECT_GT(finite, 10);
        EXPECT_GT(previous, 10.0); // near the limit the curve runs far above pD = 5
    }
}

// With the early storage at CD the F and H twins' Laplace values are the
// constant-storage member's exactly, and their curves agree within the two
// inversions' accuracy.
TEST(Model32Members, NeutralTwinsAreTheConstantStorageMember) {
    auto sibling = Make("TModel32");
    ASSERT_TRUE(sibling);
    Set(*sibling, "9.1", 50.0);
    Set(*sibling, "17.2", 1.0);
    Set(*sibling, "38.9", 0.03);
    for (const char* cls : {"TModel32F", "TModel32H"}) {
        SCOPED_TRACE(cls);
        auto twin = Make(cls);
        ASSERT_TRUE(twin);
        Set(*twin, "9.1", 50.0);
        Set(*twin, "17.2", 1.0);
        Set(*twin, "38.9", 0.03);
        Set(*twin, "60.8", 50.0);
        for (double s : {1e-6, 1e-2, 1.0, 1e4}) {
            EXPECT_EQ(twin->LaplaceSolution(s), sibling->LaplaceSolution(s)) << s;
        }
        test::ExpectTwinCurve(*twin, *sibling, 2e-3);
    }
}

// Every value goes back to what it came from: C, S, the early storage, the time
// of the change (with the model's time factor) and gammaD.
TEST(Model32Members, ConversionsBothWays) {
    const TWellDataRecord well = test::ContractWellData();
    const test::TFitValue values[] = {
        {"17.1", 0.3}, {"17.2", 1.5}, {"21.5", 0.05}, {"21.4", 0.2}, {"38.9", 0.04}};
    for (const char* cls : {"TModel32", "TModel32F", "TModel32H"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        model->Params[0].Value = 0.02;
        test::ExpectConversionsBothWays(*model, well, values);
        EXPECT_EQ(test::FindEntry(*model, "38.9")->Value, 0.04);
    }
    // The time of the change on the model's own time factor: tauD = TimeFactor t.
    auto model = Make("TModel32F");
    model->Params[0].Value = 0.02;
    model->Params.FindByCode("21.4")->Value = 0.2;
    model->ToDimensionless(well);
    EXPECT_NEAR(test::FindEntry(*model, "60.9")->Value, model->TimeFactor(well) * 0.2,
                1e-12 * test::FindEntry(*model, "60.9")->Value);
}

TEST(Model32Members, BadInputHasNoValue) {
    test::ExpectOutOfRange("TModel32", "38.9", -0.01);
    test::ExpectOutOfRange("TModel32", "9.1", -1.0);
    test::ExpectOutOfRange("TModel32F", "60.8", 0.0);
    test::ExpectOutOfRange("TModel32H", "60.9", -1.0);
}

} // namespace
