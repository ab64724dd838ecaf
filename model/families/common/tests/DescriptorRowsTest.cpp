// The descriptor rows read from their identifiers: what an identifier says, a
// well block of a family's own plugged in (its own codes, its reference length,
// the zones and the circle behind it, in the order its kernel reads them), and a
// fit list that does not have the identifier's shape.

#include "tavix/families/common/DescriptorRows.h"
#include "ContractTest.h"
#include "MemberTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace tavix;
using namespace tavix::families;

namespace {

TEST(DescriptorRows, WhatAnIdentifierSays) {
    const struct {
        const char* Id;
        TWellBlock Well;
        TStorageKey Storage;
        int Zones;
        TFace Top, Bottom;
        TOuterBoundary Outer;
        const char* Sides;
    } cases[] = {
        {"V___N_R_fA_A_A_A_A_A_A_A_fLQQOP___", TWellBlock::Vertical, TStorageKey::None, 4,
         TFace::NoFlow, TFace::NoFlow, TOuterBoundary::ConstantPressure, ""},
        {"V_L_F_R_fA_A_A_A_fLPQOQ___", TWellBlock::Partial, TStorageKey::ChangingF, 2,
         TFace::ConstantPressure, TFace::NoFlow, TOuterBoundary::Closed, ""},
        {"VF_IH_R_fA_A_A_A_fLQQO____", TWellBlock::InfiniteFracture, TStorageKey::ChangingH, 2,
         TFace::NoFlow, TFace::NoFlow, TOuterBoundary::Infinite, ""},
        {"VFLUC_R_fA_A_fLQPOP___", TWellBlock::PartialUniform, TStorageKey::Constant, 1,
         TFace::NoFlow, TFace::ConstantPressure, TOuterBoundary::ConstantPressure, ""},
        {"V___C_R_fA_A_fLQQPQ", TWellBlock::Vertical, TStorageKey::Constant, 1, TFace::NoFlow,
         TFace::NoFlow, TOuterBoundary::Infinite, "NNPN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const TModelTableEntry row = test::TestEntry("AAAAAAAAAA", c.Id, "");
        const TDescriptorModel m = ReadDescriptorModel(row);
        EXPECT_EQ(m.Well, c.Well);
        EXPECT_EQ(m.Storage, c.Storage);
        EXPECT_EQ(m.Zones, c.Zones);
        EXPECT_EQ(m.Top, c.Top);
        EXPECT_EQ(m.Bottom, c.Bottom);
        EXPECT_EQ(m.Outer, c.Outer);
        EXPECT_EQ(m.Sides, c.Sides);
    }
    EXPECT_THROW(ReadDescriptorModel(test::TestEntry("AAAAAAAAAA", "V___C_R_fA_A", "")),
                 std::logic_error);
    EXPECT_THROW(ReadDescriptorModel(test::TestEntry("AAAAAAAAAA", "", "")), std::logic_error);
}

// A block of its own, as a fracture family would plug in: its half-length the
// reference length (no entry of its own), its conductivity copied; the kernel
// reads the storage, the skin, its entry, the zone and the circle in that order.
TDescriptorInputs Seen;
TKernelResult Recording(double, const TKernelCall& call) {
    Seen = ReadDescriptorInputs(call);
    return KernelValue(1.0);
}
constexpr TDescriptorOwnRule FractureRules[] = {{}, {TConversion::Copy, "60.12"}};
constexpr TListEntry FractureEntries[] = {{.Code = "60.12", .Default = 10.0, .Label = "CfD"}};
constexpr TDescriptorWell Fracture = {.Kernel = &Recording,
                                      .Own = FractureRules,
                                      .OwnEntries = FractureEntries,
                                      .LengthOwn = 0,
                                      .Kind = "finite-conductivity fracture"};

TParam& Entry(TModel& model, std::string_view address) {
    const int i = TMemberModel::IndexOfAddress(model.DimensionlessParams, address);
    EXPECT_GE(i, 0) << address;
    return model.DimensionlessParams[std::max(i, 0)];
}

TEST(DescriptorRows, AFamilysWellBlockPlugsIn) {
    const TModelTableEntry row = test::TestEntry("AAAAABEKBA", "VF_FC_R_fA_A_A_A_fLQQOP___",
                                                 "17.25,17.2,17.1,25.2,60.12,10.1,37.29,60.3,60.5");
    const TMemberSpec spec = DescriptorRow({"TTestMember", &Fracture}, row);
    EXPECT_EQ(spec.Length.Code, "25.2");
    EXPECT_EQ(spec.Factors.Kind, TFactor::ReferenceLength);
    EXPECT_EQ(spec.Factors.Codes[0], "25.2");
    EXPECT_EQ(spec.Kind, "finite-conductivity fracture, two zones");
    EXPECT_EQ(spec.Boundary.Geometry, TGeometry::Circle);
    EXPECT_EQ(spec.Boundary.Sides, "P");
    auto model = test::MakeMember(spec, row);
    for (const auto& [code, value] : {std::pair{"9.1", 50.0},
                                      {"17.2", 0.5},
                                      {"60.12", 30.0},
                                      {"18.4", 4.0},
                                      {"50.9", 0.3},
                                      {"25.6", 2.0},
                                      {"9.8", 20.0}}) {
        Entry(*model, code).Value = value;
    }
    ASSERT_EQ(model->LaplaceSolution(1.0), 1.0);
    EXPECT_EQ(Seen.CD, 50.0);
    EXPECT_EQ(Seen.Skin, 0.5);
    ASSERT_EQ(Seen.Own.size(), 1u);
    EXPECT_EQ(Seen.Own[0], 30.0);
    EXPECT_EQ(Seen.Zones, 2);
    EXPECT_EQ(Seen.Outward[0].Radius, 4.0);
    EXPECT_EQ(Seen.Outward[0].Mobility, 0.3);
    EXPECT_EQ(Seen.Outward[0].Diffusivity, 2.0);
    EXPECT_EQ(Seen.Outer, TOuterBoundary::ConstantPressure);
    EXPECT_EQ(Seen.OuterRadius, 20.0);
    // The zone radius and the circle convert on the half-length.
    TWellDataRecord well = test::ContractWellData();
    model->Params.FindByCode("25.2")->Value = 50.0;
    model->Params.FindByCode("10.1")->Value = 100.0;
    model->Params.FindByCode("60.5")->Value = 400.0;
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(Entry(*model, "18.4").Value, 2.0);
    EXPECT_DOUBLE_EQ(Entry(*model, "9.8").Value, 8.0);
}

TEST(DescriptorRows, AFitListOfAnotherShapeIsRefused) {
    const TDescriptorClass cls{"TTestMember", &VerticalDescriptorWell};
    // Two zones in a circle take k, S, C, the zone's three and the radius.
    EXPECT_NO_THROW(DescriptorRow(cls, test::TestEntry("AAAAAAEKAA", "V___C_R_fA_A_A_A_fLQQOQ___",
                                                       "17.25,17.2,17.1,60.37,37.29,60.3,60.5")));
    EXPECT_THROW(DescriptorRow(cls, test::TestEntry("AAAAAAEKAA", "V___C_R_fA_A_A_A_fLQQOQ___",
                                                    "17.25,17.2,17.1,60.37,37.29,60.3")),
                 std::logic_error);
}

} // namespace
