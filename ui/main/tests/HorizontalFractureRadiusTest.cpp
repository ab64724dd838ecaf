// The horizontal fracture's radius "28.2" as the main window's user meets it: a
// document whose model is the horizontal fracture, the matching table made on
// the window's model after each change of language and unit system, a radius
// typed in feet, the document saved and opened again. The radius used to be
// named and converted as a permeability (mD in field units), so that a radius
// typed in feet was stored as 1013.25 times too small a value.

#include "ProgramFixture.h"

#include "tavix/automatch/ParamTable.h"
#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavix {
namespace {

using test::TProgram;

// The demonstration document with the horizontal fracture (TModel28) chosen,
// its plots drawn.
void OpenHorizontalFractureDemo(TProgram& p) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.ModelCode = "AAAAAEAAAA";
    test::OpenDemoPlots(p, spec, "fracture.tavix");
}

// The row of "28.2" in the matching table of the window's model, made afresh in
// the program's language.
TParamTableRow RadiusRow(TProgram& p, const std::string& language, TParamTable& table) {
    TModel& model = *p.Session().CurrentModel;
    table.Language = language;
    table.Fill(model.Params, model.ModelCode, 0, false);
    for (const TParamTableRow& row : table.Rows) {
        if (row.Code == "28.2") {
            return row;
        }
    }
    ADD_FAILURE() << "no row of 28.2";
    return {};
}

TEST(HorizontalFractureRadius, ALengthInBothLanguagesAndUnitSystemsTypedInFeetAndKept) {
    TProgram p;
    OpenHorizontalFractureDemo(p);
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    ASSERT_EQ(p.Session().CurrentModel->ModelCode, "AAAAAEAAAA");

    const struct {
        const char *Language, *Units, *Name;
    } shown[] = {
        {"chinese", "StandUnit", "水平裂缝半径(rf)m"},
        {"english", "StandUnit", "Horizontal fracture radius(rf)m"},
        {"chinese", "FieldUnit", "水平裂缝半径(rf)ft"},
        {"english", "FieldUnit", "Horizontal fracture radius(rf)ft"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.Units);
        p.Window->LanguageMenu_Click(c.Language);
        p.Window->UnitMenu_Click(c.Units);
        TParamTable table;
        EXPECT_EQ(RadiusRow(p, c.Language, table).Name, c.Name);
    }

    // 100 ft typed in the matched column is 30.48 m (0.3048 m a foot; the unit
    // file holds 3.28084 ft a metre, within 3e-8 of 1/0.3048).
    const double metres = 30.48, within = 1e-7 * metres;
    TParamTable table;
    RadiusRow(p, "english", table);
    int row = 0;
    while (row < static_cast<int>(table.Rows.size()) && table.Rows[row].Code != "28.2") {
        ++row;
    }
    ASSERT_LT(row, static_cast<int>(table.Rows.size()));
    ASSERT_TRUE(table.Validate(row, ColMatch, "100").Accepted);
    table.Read(p.Session().CurrentModel->Params);
    EXPECT_NEAR(p.Session().CurrentModel->Params.FindByCode("28.2")->Value, metres, within);

    const std::filesystem::path file = p.Folder.Path() / "demo" / "fracture-typed.tavix";
    p.Session().SaveAs(file);
    ASSERT_TRUE(p.Window->Commands().New());
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    const TParam& kept = *p.Session().CurrentModel->Params.FindByCode("28.2");
    EXPECT_NEAR(kept.Value, metres, within);
    EXPECT_EQ(kept.UnitLabel, "ft");
    TParamTable reopened;
    const TParamTableRow again = RadiusRow(p, "english", reopened);
    EXPECT_EQ(again.Name, "Horizontal fracture radius(rf)ft");
    EXPECT_NEAR(CellNumber(again.Match), 100.0, 1e-9);
}

// The horizontal-fracture linear-flow segment's results as the window's model
// holds them after each change of language and unit system: "28.1", the
// product rf sqrt(k) its slope gives (0.0039438 q B / (m h) sqrt(mu / (phi
// Ct))), is not a second row named the radius "28.2", and its unit is a
// length times the square root of a permeability: 1 m.um is 3.28084 ft times
// sqrt(1013.25) mD^0.5 (1 um2 = 1 / 0.9869233 D).
TEST(HorizontalFractureRadius, TheLinearFlowSegmentsResultIsNotASecondRadius) {
    TProgram p;
    OpenHorizontalFractureDemo(p);
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    const TFlowSegment* linear = nullptr;
    for (const auto& s : p.Session().CurrentModel->FlowSegments) {
        if (s->SegmentId == "20") {
            linear = s.get();
        }
    }
    ASSERT_NE(linear, nullptr);
    ASSERT_NE(linear->ResultParams, nullptr);

    const double fieldFactor = 3.280839895 * std::sqrt(1000.0 / 0.9869233);
    const struct {
        const char *Language, *Units, *Product, *Radius, *ProductUnit, *RadiusUnit;
        double ProductFactor;
    } shown[] = {
        {"chinese", "StandUnit", "水平裂缝半径与渗透率平方根之积", "水平裂缝半径", "m.µm", "m",
         1.0},
        {"english", "StandUnit", "Horizontal fracture radius times square root of permeability",
         "Horizontal fracture radius", "m.µm", "m", 1.0},
        {"chinese", "FieldUnit", "水平裂缝半径与渗透率平方根之积", "水平裂缝半径", "ft.mD^0.5",
         "ft", fieldFactor},
        {"english", "FieldUnit", "Horizontal fracture radius times square root of permeability",
         "Horizontal fracture radius", "ft.mD^0.5", "ft", fieldFactor},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.Units);
        p.Window->LanguageMenu_Click(c.Language);
        p.Window->UnitMenu_Click(c.Units);
        const TParam* product = linear->ResultParams->FindByCode("28.1");
        const TParam* radius = linear->ResultParams->FindByCode("28.2");
        ASSERT_NE(product, nullptr);
        ASSERT_NE(radius, nullptr);
        EXPECT_EQ(product->Name, c.Product);
        EXPECT_EQ(radius->Name, c.Radius);
        EXPECT_EQ(product->Symbol, "rf√k");
        EXPECT_EQ(radius->Symbol, "rf");
        EXPECT_EQ(product->UnitLabel, c.ProductUnit);
        EXPECT_EQ(radius->UnitLabel, c.RadiusUnit);
        EXPECT_NEAR(product->UnitFactor, c.ProductFactor, 1e-6 * c.ProductFactor);
    }
}

} // namespace
} // namespace tavix
