// The partially opened uniform-flux fracture descriptors: their reductions to
// one another and to the fully penetrating fracture, the mirror of a layer's
// faces, the depths' conversion, and what they refuse. The independent
// source-function solution is in OracleTest.cpp.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/ModelMPY6/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// An interval of a third of a layer of 3 half-lengths, the zones and the circle.
constexpr std::pair<std::string_view, double> Geometry[] = {
    {"17.2", 0.4}, {"51.1", 0.6}, {"51.2", 1.6}, {"51.3", 1.0 / 3.0},
    {"18.4", 3.0}, {"50.9", 0.5}, {"25.6", 2.0}, {"9.8", 12.0}};

void SetGeometry(TModel& model) {
    for (const auto& [code, value] : Geometry) {
        test::SetHeld(model, {{code, value}});
    }
}

TEST(ModelMPY6Members, WithoutStorageOrWithEqualZonesTheyAreTheirSiblings) {
    // CD 0: the no-storage member.
    for (const auto& [storage, none] : {std::pair{"TModelMPY61", "TModelMPY61W"},
                                        {"TModelMPY62", "TModelMPY62W"},
                                        {"TModelMPY63", "TModelMPY63W"},
                                        {"TModelMPY64", "TModelMPY64W"}}) {
        auto a = Make(storage);
        auto b = Make(none);
        SetGeometry(*a);
        SetGeometry(*b);
        Set(*a, "9.1", 0.0);
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
    // Two zones alike: one zone.
    for (const auto& [zones, one] : {std::pair{"TModelMPY63W", "TModelMPY61W"},
                                     {"TModelMPY64W", "TModelMPY62W"},
                                     {"TModelMPY66W", "TModelMPY65W"},
                                     {"TModelMPY68W", "TModelMPY67W"},
                                     {"TModelMPY610W", "TModelMPY69W"},
                                     {"TModelMPY612W", "TModelMPY611W"}}) {
        auto a = Make(zones);
        auto b = Make(one);
        SetGeometry(*a);
        SetGeometry(*b);
        Set(*a, "50.9", 1.0);
        Set(*a, "25.6", 1.0);
        test::ExpectCurvesAlike(*a, *b, 1e-10);
    }
}

TEST(ModelMPY6Members, OpenOverTheWholeClosedLayerTheyAreTheFullyPenetratingFracture) {
    for (const auto& [partial, full] : {std::pair{"TModelMPY65W", "TModelMPY53"},
                                        {"TModelMPY61W", "TModelMPY53F"},
                                        {"TModelMPY62W", "TModelMPY53H"},
                                        {"TModelMPY66W", "TModelMPY53W"},
                                        {"TModelMPY63W", "TModelMPY51W"},
                                        {"TModelMPY64W", "TModelMPY52W"}}) {
        auto a = Make(partial);
        auto b = Make(full);
        SetGeometry(*a);
        SetGeometry(*b);
        test::SetHeld(*a, {{"51.1", 0.0}, {"51.2", 3.0}, {"51.3", 1.0}});
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
}

TEST(ModelMPY6Members, AConstantPressureTopIsAConstantPressureBottomSeenFromBelow) {
    // The interval 0.6 to 1.6 below the top of a layer of 3 is 1.4 to 2.4 below
    // its bottom.
    for (const auto& [top, bottom] :
         {std::pair{"TModelMPY69W", "TModelMPY611W"}, {"TModelMPY610W", "TModelMPY612W"}}) {
        auto a = Make(top);
        auto b = Make(bottom);
        SetGeometry(*a);
        SetGeometry(*b);
        test::SetHeld(*b, {{"51.1", 1.4}, {"51.2", 2.4}});
        test::ExpectCurvesAlike(*a, *b, 1e-9);
    }
}

TEST(ModelMPY6Members, TheDepthsConvertOnTheScaledHalfLength) {
    // kh 0.08, kv 0.02 (the scale sqrt(kh/kv) = 2), xf 40 m, the open part 5 m below the top over a
    // quarter of the 10 m layer: z1D = 2 x 5/40, z2D = z1D + 0.25 x 2 x 10/40.
    auto model = Make("TModelMPY61");
    const TWellDataRecord well = test::ContractWellData();
    for (const auto& [code, value] : {std::pair{"60.15", 0.08},
                                      {"60.16", 0.02},
                                      {"25.2", 40.0},
                                      {"60.13", 5.0},
                                      {"60.14", 0.25},
                                      {"60.4", 600.0},
                                      {"17.1", 0.1},
                                      {"17.2", 1.0}}) {
        model->Params.FindByCode(code)->Value = value;
    }
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "51.1")->Value, 0.25);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "51.2")->Value, 0.375);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "51.3")->Value, 0.25);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "9.8")->Value, 15.0);
    // The depths go one way: the fit list's keep their values.
    test::FindEntry(*model, "51.1")->Value = 7.0;
    model->FromDimensionless(well);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("60.13")->Value, 5.0);
    // A vertical permeability that is not positive: no depths, and no value.
    model->Params.FindByCode("60.16")->Value = 0.0;
    model->ToDimensionless(well);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
    EXPECT_EQ(model->Status.rfind("parameters out of range", 0), 0u) << model->Status;
}

TEST(ModelMPY6Members, RefuseOpenPartsOutsideTheLayerAndFractionsOutsideZeroToOne) {
    const struct {
        std::initializer_list<std::pair<std::string_view, double>> Values;
    } cases[] = {
        {{{"51.3", 0.0}}},
        {{{"51.3", 1.2}}},
        {{{"51.1", -0.2}}},
        // b 0.9 of the interval's length 1: a layer of 1.11, which the bottom at
        // 1.6 leaves.
        {{{"51.3", 0.9}}},
        {{{"9.8", 1.0}}},
    };
    for (const auto& c : cases) {
        auto model = Make("TModelMPY61");
        SetGeometry(*model);
        test::SetHeld(*model, c.Values);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range", 0), 0u) << model->Status;
    }
}

} // namespace
