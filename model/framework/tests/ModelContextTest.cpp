/*
 * Reads snapshots of a caller's data with ReadModelContext and checks the numbers, the reports and
 * the error texts that come back. WellFormed builds the good snapshot; the bad cases spoil one
 * entry of a new copy, and the Entries bits of TContextNeeds choose what is read. A malformed
 * entry throws EModelContextError, a needed entry left empty is listed in Missing, and an unusable
 * block-shape setting is listed in Defaulted while reading goes on. An absent gas composition
 * throws instead of being listed. The last two tests send snapshots through their JSON form.
 */
#include "tavix/model/ModelContext.h"

#include "tavix/core/BaseParamCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavix {
namespace {

// A snapshot every member of the tests can read: two layers, two offset wells,
// three fractures, the branch lengths, gas data and composition, a well record.
TModelContext WellFormed() {
    TModelContext c;
    // Three fractures leave two gaps between them, so this count goes with two spacings and three
    // half-lengths below.
    c.SetBaseValue("41.8", 3);
    // This value and the next come back as BranchLengths {40, 60}, in this order.
    c.SetBaseValue("51.9", 40);
    c.SetBaseValue("52.0", 60);
    for (const char* code : {"6.1", "6.2", "6.4", "6.5", "6.6"}) {
        c.SetBaseValue(code, 0.7);
    }
    // The one negative among the gas data. It must be accepted, while a zero in "6.5" is refused,
    // so the sign rule belongs to the single code and not to the whole group.
    c.SetBaseValue("6.3", -80);
    // Table fields are text. The blanks around 7.5 are deliberate: a number field is read in spite
    // of them, unlike the block-shape setting, where " 2" names no shape.
    c.LayerInfo_Oil = {{"1", "5", "0.2", "1e-3", "10"}, {"2", " 7.5 ", "0.15", "2e-3", "5"}};
    // The tested well stands at (0, 0). W2 has Y 0 but X 100 and is accepted, so only a well with
    // both coordinates zero is refused.
    c.On_WellInfo = {{"W2", "100", "0", "20", "100"}, {"W3", "-50", "80", "-10", "50"}};
    c.FractureSpacings = {50, 60};
    c.FractureHalfLengths = {40, 40, 45};
    // The twelve fractions add up to 1: 0.9 + 0.03 + 0.01 + 0.02 + 0.01 + 0.03. Their place gives
    // the component: index 9 is N2 and index 11 is CO2.
    c.GasBuildup = TContextGasComposition{0.9, 0.03, 0.01, 0, 0, 0, 0, 0, 0, 0.02, 0.01, 0.03};
    c.BlockShapeSetting = "2";
    c.ResponseSelector = 1;
    TWellDataRecord well;
    well.rw() = 0.1;
    well.q() = 20;
    c.CurrentWellData = well;
    return c;
}

// The ce constants are bits of one mask: a member's needs are joined with |, and the bad cases
// take bits away with & ~.
constexpr unsigned Everything = ceLayers | ceWells | ceFractureCount | ceFractureSpacings |
                                ceFractureHalfLengths | ceBranchLengths | ceGasData |
                                ceGasComposition | ceBlockShape | ceResponseSelector | ceWellRecord;

TEST(ModelContextTest, ReadsTheEntriesAMemberNamesAsNumbers) {
    const TContextValues v = ReadModelContext(WellFormed(), {.Entries = Everything});
    ASSERT_EQ(v.Layers.size(), 2u);
    // Index 1 here is the row that error messages call row 2. The first column of the table, the
    // layer's label, has no place in TContextLayer.
    EXPECT_EQ(v.Layers[1], (TContextLayer{7.5, 0.15, 2e-3, 5}));
    ASSERT_EQ(v.Wells.size(), 2u);
    EXPECT_EQ(v.Wells[1], (TContextWell{-50, 80, -10, 50}));
    EXPECT_EQ(v.FractureCount, 3);
    EXPECT_EQ(v.FractureSpacings, (std::vector<double>{50, 60}));
    EXPECT_EQ(v.BranchLengths, (std::array<double, 2>{40, 60}));
    // The codes "6.1" to "6.6" fill the array in order, so the -80 of "6.3" stands at index 2.
    EXPECT_EQ(v.GasData[2], -80);
    EXPECT_EQ(v.GasComposition[9], 0.02); // N2
    EXPECT_EQ(v.BlockShape, 2);
    EXPECT_EQ(v.ResponseSelector, 1);
    // ASSERT stops the test here when there is no record, before the next line dereferences it.
    ASSERT_TRUE(v.Well);
    EXPECT_EQ(v.Well->rw(), 0.1);
    EXPECT_TRUE(v.Missing.empty());
}

// A block-shape setting that names no shape is no reason to make no model: it
// is reported (Defaulted) and the blocks are spheres.
TEST(ModelContextTest, ABlockShapeSettingThatNamesNoShapeGivesSpheresAndAReport) {
    // The setting is matched as exact text: " 2" and "2.0" would read as the number 2 but are
    // refused like "x", and "3" is a number without a shape.
    for (const char* text : {"", "-1", "x", " 2", "2.0", "3"}) {
        TModelContext c;
        c.BlockShapeSetting = text;
        const TContextValues v = ReadModelContext(c, {.Entries = ceBlockShape});
        // Shape 1 is also what the valid setting "1" gives, so only the Defaulted report tells the
        // two apart.
        EXPECT_EQ(v.BlockShape, 1) << text;
        ASSERT_EQ(v.Defaulted.size(), 1u) << text;
        EXPECT_EQ(v.Defaulted[0].Key, "message4280");
        EXPECT_TRUE(v.Missing.empty());
    }
    for (const auto& [text, shape] : {std::pair{"1", 1}, std::pair{"2", 2}}) {
        TModelContext c;
        c.BlockShapeSetting = text;
        const TContextValues v = ReadModelContext(c, {.Entries = ceBlockShape});
        EXPECT_EQ(v.BlockShape, shape);
        EXPECT_TRUE(v.Defaulted.empty());
    }
}

// One way to spoil the well-formed snapshot, with the needs that make the reader look at the
// spoilt entry. Message is searched for inside the error text, so it may be just the beginning of
// it.
struct TBadCase {
    const char* Name;
    std::function<void(TModelContext&)> Spoil;
    TContextNeeds Needs;
    const char* Message; // what the error says: the table, row and field
};

TEST(ModelContextTest, AMalformedEntryNamesItsTableRowAndField) {
    // Rows in the messages count from 1 and indices in the lambdas from 0, so spoiling
    // LayerInfo_Oil[1] is reported as row 2.
    const std::vector<TBadCase> cases = {
        {"non-numeric layer thickness",
         [](TModelContext& c) { c.LayerInfo_Oil[1].Yxhd = "5m"; },
         {.Entries = ceLayers},
         "LayerInfo_Oil, row 2, field Yxhd: \"5m\" is not a number"},
        {"zero porosity",
         [](TModelContext& c) { c.LayerInfo_Oil[0].Kxd = "0"; },
         {.Entries = ceLayers},
         "LayerInfo_Oil, row 1, field Kxd: 0 is not above 0"},
        {"more layers than held",
         [](TModelContext&) {},
         {.Entries = ceLayers, .MaxLayers = 1},
         "LayerInfo_Oil, row 2: the table has 2 rows, the model holds at most 1 layers"},
        {"negative fracture count",
         [](TModelContext& c) { c.SetBaseValue("41.8", -2); },
         {.Entries = ceFractureCount},
         "BaseParams, row 97, field 41.8: the fracture count -2 is negative"},
        {"more fractures than held",
         [](TModelContext& c) { c.SetBaseValue("41.8", 16); },
         {.Entries = ceFractureCount, .MaxFractures = 15},
         "BaseParams, row 97, field 41.8: 16 fractures, the model holds at most 15"},
        {"missing offset-well coordinate",
         [](TModelContext& c) { c.On_WellInfo[1].Y_Pos = ""; },
         {.Entries = ceWells},
         "On_WellInfo, row 2, field Y_Pos: empty, a number is needed"},
        {"a well on the tested well",
         [](TModelContext& c) { c.On_WellInfo[0].X_Pos = c.On_WellInfo[0].Y_Pos = "0"; },
         {.Entries = ceWells},
         "On_WellInfo, row 1, field X_Pos: the well stands on"},
        {"more neighbours than a pattern holds",
         [](TModelContext& c) {
             // resize keeps the two good wells and adds three copies of this row, which makes 5
             // rows, one more than MaxWells allows.
             c.On_WellInfo.resize(5, {"W", "10", "10", "5", "0"});
         },
         {.Entries = ceWells, .MaxWells = 4},
         "On_WellInfo, row 5: the table has 5 rows, the model holds at most 4 wells"},
        {"negative spacing",
         [](TModelContext& c) { c.FractureSpacings[1] = -60; },
         {.Entries = ceFractureSpacings},
         "FractureSpacings, row 2, field value: -60 is not above 0"},
        {"empty gas composition",
         [](TModelContext& c) { c.GasBuildup->fill(0.0); },
         {.Entries = ceGasComposition},
         "GasBuildup, row 1: the gas composition is empty"},
        {"no gas composition",
         [](TModelContext& c) { c.GasBuildup.reset(); },
         {.Entries = ceGasComposition},
         "GasBuildup, row 1: the gas composition is empty"},
        {"a fraction above 1",
         [](TModelContext& c) { (*c.GasBuildup)[11] = 1.5; },
         {.Entries = ceGasComposition},
         "GasBuildup, row 1, field CO2: 1.5 is not a mole fraction"},
        {"zero gas viscosity",
         [](TModelContext& c) { c.SetBaseValue("6.5", 0); },
         {.Entries = ceGasData},
         "BaseParams, row 49, field 6.5: 0 is not above 0"},
        {"selector out of range",
         [](TModelContext& c) { c.ResponseSelector = 2; },
         {.Entries = ceResponseSelector},
         "ResponseSelector: 2 is neither 0"},
        {"well record without radius",
         [](TModelContext& c) { c.CurrentWellData->rw() = 0; },
         {.Entries = ceWellRecord},
         "CurrentWellData, field 13 (rw): 0 is not above 0"},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new snapshot for each case keeps one case's damage out of the next.
        TModelContext context = WellFormed();
        c.Spoil(context);
        try {
            ReadModelContext(context, c.Needs);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EModelContextError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        // A member that reads none of the spoilt entry does not look at it.
        const unsigned others = ceResponseSelector & ~c.Needs.Entries;
        EXPECT_NO_THROW(ReadModelContext(context, {.Entries = others}));
    }
}

TEST(ModelContextTest, AnEmptyNeededEntryIsMissingNotMalformed) {
    // Nothing is set, so each of the six entries asked for must give one report and none may
    // throw.
    TModelContext context;
    const TContextValues v =
        ReadModelContext(context, {.Entries = ceLayers | ceWells | ceFractureCount |
                                              ceFractureSpacings | ceBranchLengths | ceWellRecord});
    std::vector<std::string> keys;
    for (const TContextMissing& m : v.Missing) {
        keys.push_back(m.Key);
    }
    // Comparing the vectors fixes the order of the reports too, and that order does not follow the
    // message numbers.
    EXPECT_EQ(keys, (std::vector<std::string>{"message3944", "message3942", "message3940",
                                              "message3941", "message3943", "message3946"}));
}

TEST(ModelContextTest, TheJsonFormReadsBackAsTheSameSnapshot) {
    const TModelContext context = WellFormed();
    // The comparison is of whole snapshots, so a field that the writer or the reader drops shows
    // up here if WellFormed gives it a value other than its default.
    EXPECT_EQ(ModelContextFromJson(ModelContextToJson(context)), context);
    const TModelContext small = ModelContextFromJson(
        R"({"BaseParams": {"41.8": 4}, "LayerInfo_Oil": [{"Yxhd": 5, "Kxd": "0.2"}],
            "CurrentWellData": [0.001, 20]})");
    EXPECT_EQ(small.BaseValueOf("41.8"), 4);
    // A JSON number in a table cell becomes text, 5 giving "5", and a column left out, such as
    // Zhysxs, stays an empty string.
    EXPECT_EQ(small.LayerInfo_Oil[0].Yxhd, "5");
    EXPECT_EQ(small.LayerInfo_Oil[0].Zhysxs, "");
    // The record is an array read by position, q being its second number, and it may be shorter
    // than the full record.
    EXPECT_EQ(small.CurrentWellData->q(), 20);
}

TEST(ModelContextTest, AMalformedJsonFileIsRefusedWithItsKey) {
    // The cases go from text that is no JSON, through unknown keys and columns, to values of the
    // wrong kind. An unknown name is an error and is not skipped, so a misspelt key cannot pass as
    // a missing entry.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[1, 2]", "the context is no JSON object"},
        {"{", "the context is no JSON text"},
        {R"({"Layers": []})", "the context has no entry \"Layers\""},
        {R"({"BaseParams": {"99.99": 1}})", "\"99.99\" is not a base parameter code"},
        {R"({"BaseParams": {"41.8": "three"}})",
         "BaseParams, field 41.8: \"three\" is not a number"},
        {R"({"LayerInfo_Oil": [{"Thickness": "5"}]})",
         "LayerInfo_Oil, row 1, field Thickness: no such column"},
        {R"({"On_WellInfo": [{"X_Pos": [1]}]})", "On_WellInfo, row 1, field X_Pos: [1] is neither"},
        {R"({"GasBuildup": {"He": 0.1}})", "GasBuildup, row 1, field He: no such component"},
        {R"({"FractureSpacings": [50, null]})",
         "FractureSpacings, row 2, field value: null is not a number"},
        {R"({"ResponseSelector": 0.5})", "ResponseSelector: 0.5 is not a whole number"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ModelContextFromJson(text);
            ADD_FAILURE() << "no error";
        } catch (const EModelContextError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace tavix
