// The changing-pressure boundary family: the curves against mpmath's inversion
// of the independent transcriptions (tools/oracles/changingboundary.py), the
// term M tD over the whole curve, the neutral twins with M, conversions both
// ways and bad input.

#include "ContractTest.h"
#include "FennickChecks.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// The low-velocity radial members, with every storage, hold one Fennick object
// for their life, from which their Bessel values come (the curves below are
// computed through it); the homogeneous and fractured members hold none.
TEST(Model35Members, TheLowVelocityRadialMembersHoldAFennickObject) {
    test::ExpectFennickObjectsHeld({
        {"TModel3501", true},
        {"TModel3506", true},
        {"TModel3507", true},
        {"TModel35", false},
        {"TModel3502", false},
        {"TModel3508", false},
    });
}

// Eight Stehfest terms against the 30-digit inversion of the transcriptions.
TEST(Model35Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 48u, 2e-3);
}

// p(M) - p(0) = M tD at every time: the term enters outside the constant
// storage, and the eight-term sum turns M/s^2 into 1.00015 M tD.
TEST(Model35Members, BoundaryTermIsMTimesTD) {
    const struct {
        const char* Member;
        double M;
    } cases[] = {{"TModel35", 1e-3},
                 {"TModel35", -2e-4},
                 {"TModel3501", 1e-3},
                 {"TModel3502", 1e-2},
                 {"TModel3503", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " M " + std::to_string(c.M));
        auto with = Make(c.Member);
        auto without = Make(c.Member);
        ASSERT_TRUE(with && without);
        Set(*with, "46.5", c.M);
        for (double t = 1e-2; t <= 1e7; t *= 10.0) {
            const double difference =
                with->DimensionlessPressure(t) - without->DimensionlessPressure(t);
            const double expected = c.M * t;
            EXPECT_NEAR(difference, expected, 2e-4 * std::abs(expected) + 1e-9) << "tD " << t;
        }
    }
}

// With CphiD = 0 the F and H twins are their constant-storage siblings, M tD
// included (the contract checks them at M = 0).
TEST(Model35Members, NeutralTwinsWithTheBoundaryTerm) {
    const struct {
        const char* Member;
        const char* Sibling;
        const char* Skin; // the skin's code: the fractured wells' face skin
    } pairs[] = {{"TModel3504", "TModel35", "17.2"},   {"TModel3505", "TModel35", "17.2"},
                 {"TModel3506", "TModel3501", "17.2"}, {"TModel3507", "TModel3501", "17.2"},
                 {"TModel3508", "TModel3502", "25.4"}, {"TModel3509", "TModel3502", "25.4"},
                 {"TModel3510", "TModel3503", "25.4"}, {"TModel3511", "TModel3503", "25.4"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.Member);
        auto twin = Make(pair.Member);
        auto sibling = Make(pair.Sibling);
        ASSERT_TRUE(twin && sibling);
        for (TModel* m : {twin.get(), sibling.get()}) {
            Set(*m, "9.1", 300.0);
            Set(*m, pair.Skin, 2.0);
            Set(*m, "46.5", 1e-3);
        }
        Set(*twin, "9.14", 0.0);
        test::ExpectTwinCurve(*twin, *sibling, 1e-12);
    }
}

// The multiplier acts on M tD too: the twin's Laplace value is the factor times
// the sibling's whole value, the boundary term included.
TEST(Model35Members, ChangingStorageActsOnTheBoundaryTerm) {
    auto twin = Make("TModel3504");
    auto sibling = Make("TModel35");
    ASSERT_TRUE(twin && sibling);
    for (TModel* m : {twin.get(), sibling.get()}) {
        Set(*m, "9.1", 100.0);
        Set(*m, "46.5", 0.01);
    }
    Set(*twin, "9.14", 0.5);
    Set(*twin, "9.16", 0.0); // alphaD 0: the factor 1 + CD CphiD s
    for (double s : {1e-6, 1e-3, 1.0}) {
        const double factor = 1.0 + 100.0 * 0.5 * s;
        EXPECT_NEAR(twin->LaplaceSolution(s), factor * sibling->LaplaceSolution(s),
                    1e-12 * std::abs(twin->LaplaceSolution(s)))
            << s;
    }
}

// Every conversion returns the values it came from: C, S and lambda (on rw, or
// on xf for the fractures, one rule each way), FcD, Sf and etafD copied.
TEST(Model35Members, ConversionsBothWays) {
    const TWellDataRecord well = test::ContractWellData();
    const test::TFitValue values[] = {{"17.1", 0.3}, {"17.2", 1.5},  {"25.4", 0.5}, {"25.2", 40.0},
                                      {"25.3", 8.0}, {"25.6", 50.0}, {"30.1", 0.02}};
    for (const char* cls : {"TModel35", "TModel3501", "TModel3502", "TModel3503", "TModel3506"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        model->Params[0].Value = 0.01;
        test::ExpectConversionsBothWays(*model, well, values, "25.2");
    }
    // The fractures' lambdaD on the half-length: lambda xf k h/(0.001842 |q| mu B).
    auto fracture = Make("TModel3502");
    fracture->Params[0].Value = 0.01;
    fracture->Params.FindByCode("25.2")->Value = 40.0;
    fracture->Params.FindByCode("30.1")->Value = 0.02;
    fracture->ToDimensionless(well);
    EXPECT_NEAR(test::FindEntry(*fracture, "30.2")->Value,
                0.02 * 40.0 * 0.01 * 10.0 / (0.001842 * 20.0 * 1.0 * 1.2), 1e-12);
}

// Values outside their domains give no value with the status, never a number.
TEST(Model35Members, BadInputHasNoValue) {
    test::ExpectOutOfRange("TModel35", "9.1", -1.0);
    test::ExpectOutOfRange("TModel3501", "30.1", -1e-3);
    test::ExpectOutOfRange("TModel3502", "30.2", -0.1);
    test::ExpectOutOfRange("TModel3503", "25.3", 0.0);
    test::ExpectOutOfRange("TModel3502", "25.6", 0.0);
    test::ExpectOutOfRange("TModel3507", "9.16", -1.0);
}

} // namespace
