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

#include <string>

namespace tavix {
namespace {

using test::TProgram;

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
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.ModelCode = "AAAAAEAAAA";
    test::OpenDemoPlots(p, spec, "fracture.tavix");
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

} // namespace
} // namespace tavix
