// The vertical-fracture composite and no-storage descriptors: their reductions
// to one another and to the fracture families' members, their late lines, and
// what they refuse. The independent transcriptions are in OracleTest.cpp.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/ModelMPY5/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

TEST(ModelMPY5Members, WithoutStorageTheyAreTheirConstantStorageSiblingsAtCDZero) {
    for (const auto& [storage, none] : {std::pair{"TModelMPY51", "TModelMPY51W"},
                                        {"TModelMPY52", "TModelMPY52W"},
                                        {"TModelMPY54", "TModelMPY54W"},
                                        {"TModelMPY55", "TModelMPY55W"},
                                        {"TModelMPY57", "TModelMPY57W"},
                                        {"TModelMPY58", "TModelMPY58W"}}) {
        auto a = Make(storage);
        auto b = Make(none);
        test::SetHeld(*a, {{"9.1", 0.0},
                           {"17.2", 0.5},
                           {"18.4", 3.0},
                           {"50.9", 0.4},
                           {"25.6", 2.0},
                           {"9.8", 12.0}});
        test::SetHeld(*b,
                      {{"17.2", 0.5}, {"18.4", 3.0}, {"50.9", 0.4}, {"25.6", 2.0}, {"9.8", 12.0}});
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
}

TEST(ModelMPY5Members, EqualZonesAreTheHomogeneousFracture) {
    for (const auto& [zones, one] : {std::pair{"TModelMPY51W", "TModelMPY53F"},
                                     {"TModelMPY52W", "TModelMPY53H"},
                                     {"TModelMPY53W", "TModelMPY53"},
                                     {"TModelMPY54W", "TModelMPY56F"},
                                     {"TModelMPY55W", "TModelMPY56H"},
                                     {"TModelMPY56W", "TModelMPY56"},
                                     {"TModelMPY57W", "TModelMPY59F"},
                                     {"TModelMPY58W", "TModelMPY59H"},
                                     {"TModelMPY59W", "TModelMPY59"}}) {
        auto a = Make(zones);
        auto b = Make(one);
        test::SetHeld(*a, {{"17.2", 0.2}, {"18.4", 2.5}, {"50.9", 1.0}, {"25.6", 1.0}});
        Set(*b, "17.2", 0.2);
        if (test::FindEntry(*b, "9.8") != nullptr) {
            Set(*a, "9.8", 15.0);
            Set(*b, "9.8", 15.0);
        }
        // The equal zones' kernel rounds apart from the one zone's by a few ulps,
        // which the eight-term Stehfest sum multiplies by up to its weights'
        // size, 5.4e4 u = 6e-12 an ulp.
        test::ExpectCurvesAlike(*a, *b, 5e-11);
    }
}

TEST(ModelMPY5Members, TheFractureFamiliesMembersAtTheSameParameters) {
    // The uniform-flux fracture at the centre of two zones: the fracture
    // family's uniform-flux composite, without storage.
    auto composite = Make("TModelMPY53W");
    auto family = Make("TModel1201");
    test::SetHeld(*composite, {{"17.2", 0.3}, {"18.4", 4.0}, {"50.9", 3.0}, {"25.6", 0.5}});
    test::SetHeld(*family,
                  {{"9.1", 0.0}, {"25.4", 0.3}, {"18.4", 4.0}, {"50.9", 3.0}, {"25.6", 0.5}});
    test::ExpectCurvesAlike(*composite, *family, 1e-9);
    // The uniform-flux fracture in circles, read at the well: the uniform-flux
    // family's circle members, without storage.
    for (const auto& [circle, member] :
         {std::pair{"TModelMPY53F", "TModel1401"}, {"TModelMPY53H", "TModel1402"}}) {
        auto a = Make(circle);
        auto b = Make(member);
        test::SetHeld(*a, {{"17.2", 0.3}, {"9.8", 6.0}});
        test::SetHeld(*b, {{"9.1", 0.0}, {"27.2", 0.3}, {"9.8", 6.0}});
        test::ExpectCurvesAlike(*a, *b, 1e-9);
    }
    // Without a boundary, the infinite-conductivity and finite-conductivity
    // fracture families' roots.
    auto infinite = Make("TModelMPY56");
    auto root13 = Make("TModel13");
    Set(*infinite, "17.2", 0.3);
    test::SetHeld(*root13, {{"9.1", 0.0}, {"26.2", 0.3}});
    test::ExpectCurvesAlike(*infinite, *root13, 3e-6); // the root reads its pair by a rational fit
    auto finite = Make("TModelMPY59");
    auto root12 = Make("TModel12");
    test::SetHeld(*finite, {{"17.2", 0.3}, {"60.12", 3.0}});
    test::SetHeld(*root12, {{"9.1", 0.0}, {"25.4", 0.3}, {"25.7", 3.0}});
    test::ExpectCurvesAlike(*finite, *root12, 1e-12);
}

TEST(ModelMPY5Members, CirclesDepleteOrLevelOffAtTheirTextbookLines) {
    // The uniform-flux fracture read at its centre: in a closed circle of reD
    // half-lengths pD rises by 2/reD^2 a unit of tD; in a constant-pressure
    // circle it settles at ln reD + 1 + S (the steady field of the fracture's
    // elements, ln(reD/|x|), averaged over the fracture).
    for (double reD : {5.0, 20.0}) {
        auto closed = Make("TModelMPY53F");
        test::SetHeld(*closed, {{"17.2", 0.0}, {"9.8", reD}});
        const double t = 10.0 * reD * reD;
        EXPECT_NEAR((closed->DimensionlessPressure(2.0 * t) - closed->DimensionlessPressure(t)) / t,
                    2.0 / (reD * reD), 1e-3 * 2.0 / (reD * reD));
        auto open = Make("TModelMPY53H");
        test::SetHeld(*open, {{"17.2", 0.5}, {"9.8", reD}});
        EXPECT_NEAR(open->DimensionlessPressure(1e3 * reD * reD), std::log(reD) + 1.0 + 0.5, 1e-4);
    }
    // Two zones in a constant-pressure circle settle at the zones' resistances in
    // series: ln(RD) + 1 in zone 1 and ln(reD/RD)/M in zone 2.
    auto zones = Make("TModelMPY52W");
    test::SetHeld(*zones,
                  {{"17.2", 0.0}, {"18.4", 4.0}, {"50.9", 2.5}, {"25.6", 0.3}, {"9.8", 40.0}});
    EXPECT_NEAR(zones->DimensionlessPressure(1e8), std::log(4.0) + 1.0 + std::log(10.0) / 2.5,
                1e-4);
}

TEST(ModelMPY5Members, RefuseRadiiAndRatiosOutsideTheirDomains) {
    const struct {
        const char* Class;
        const char* Code;
        double Value;
    } cases[] = {
        {"TModelMPY53F", "9.8", 1.0},  {"TModelMPY53F", "9.8", 0.5},
        {"TModelMPY51", "18.4", 1.0},  {"TModelMPY51", "9.8", 4.0}, // not beyond RD 5
        {"TModelMPY51", "50.9", 0.0},  {"TModelMPY53W", "25.6", -1.0},
        {"TModelMPY59", "60.12", 0.0}, {"TModelMPY57", "60.12", -2.0},
        {"TModelMPY51F", "60.8", 0.0}, {"TModelMPY54", "9.1", -1.0},
    };
    for (const auto& c : cases) {
        auto model = Make(c.Class);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0))) << c.Class << " " << c.Code;
        EXPECT_EQ(model->Status.rfind("parameters out of range", 0), 0u)
            << c.Class << " " << c.Code << ": " << model->Status;
    }
}

TEST(ModelMPY5Members, TheFitCodesConvertOnTheHalfLength) {
    // xf 40 m, the zone boundary 120 m and the circle 800 m, C 0.2 m3/MPa: RD 3,
    // reD 20, CD = C / (2 pi phi Ct h xf^2); the ratios copied; back again.
    auto model = Make("TModelMPY51");
    const TWellDataRecord well = test::ContractWellData();
    const std::pair<std::string_view, double> fit[] = {
        {"17.25", 0.05}, {"17.2", 1.5}, {"17.1", 0.2}, {"25.2", 40.0},
        {"60.4", 120.0}, {"50.9", 2.5}, {"60.3", 0.4}, {"60.5", 800.0}};
    for (const auto& [code, value] : fit) {
        model->Params.FindByCode(code)->Value = value;
    }
    model->ToDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * 0.2 * 1e-3 * 10.0 * 40.0 * 40.0;
    EXPECT_NEAR(test::FindEntry(*model, "9.1")->Value, 0.2 / unit, 1e-12);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "18.4")->Value, 3.0);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "9.8")->Value, 20.0);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "50.9")->Value, 2.5);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "25.6")->Value, 0.4);
    EXPECT_NEAR(model->TimeFactor(well), 3.6 * 0.05 / (0.2 * 1.0 * 1e-3 * 1600.0), 1e-9);
    test::FindEntry(*model, "9.1")->Value = 0.5;
    model->FromDimensionless(well);
    EXPECT_NEAR(model->Params.FindByCode("17.1")->Value, 0.5 * unit, 1e-12);
}

} // namespace
