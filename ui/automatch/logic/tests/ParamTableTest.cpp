#include "tavix/automatch/ParamTable.h"

#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavix {
namespace {

TParam& AddParam(TParamItems& items, const std::string& code, const std::string& symbol,
                 double value, double lower, double upper, int decimals = 2, double factor = 1) {
    TParamSymbolRecord record;
    record.Symbol = symbol;
    record.MinValue = lower;
    record.MaxValue = upper;
    record.Decimals = decimals;
    TParam& p = items.Add(std::make_unique<TParam>(code, record));
    p.Name = symbol + "name";
    p.UnitLabel = "u";
    p.UnitFactor = factor;
    p.MinValue = lower;
    p.MaxValue = upper;
    p.Value = value;
    p.MatchValue = value;
    p.Selected = true;
    return p;
}

// k (mD shown, um2 inside: factor 1000), S, and the initial pressure last.
TParamItems ThreeParams() {
    TParamItems items;
    AddParam(items, "17.3", "k", 0.005, 0.001, 0.1, 2, 1000);
    AddParam(items, "17.2", "S", 1.5, -5, 20);
    AddParam(items, "17.20", "pi", 30, 1, 100).Name = std::string(InitialPressureName);
    return items;
}

TEST(ParamTable, FillAndReadBackGoOppositeWays) {
    TParamItems items = ThreeParams();
    items[1].MatchValue = 2.5;
    items[1].Value = 30; // outside -5..20: the start cell shows the midpoint
    items[2].Shown = false;
    TParamTable table;
    table.Fill(items, "AAAAAAAAAA", 0, false);
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0].Name, "kname(k)u");
    EXPECT_EQ(table.Rows[0].Min, "1.00");
    EXPECT_EQ(table.Rows[0].Initial, "5.00");
    EXPECT_EQ(table.Rows[1].Initial, "7.50");
    EXPECT_EQ(table.Rows[1].Match, "2.50");
    EXPECT_EQ(items[1].Value, 30); // only the cell took the midpoint
    EXPECT_EQ(table.Rows[1].ParamIndex, 1);

    TParamTable python;
    python.Fill(items, "AAAAAAAAAA", 0, true);
    EXPECT_EQ(python.Rows[1].Initial, "30.00");

    table.Rows[0].Initial = "8";
    table.Rows[0].Match = "6";
    table.Rows[0].Enabled = false;
    table.Read(items);
    EXPECT_DOUBLE_EQ(items[0].MatchValue, 0.008); // start column -> match value
    EXPECT_DOUBLE_EQ(items[0].Value, 0.006);      // matched column -> value
    EXPECT_FALSE(items[0].Selected);
}

// A boundary distance's row names its boundary's kind after the symbol, in the
// table's language; a new language renames the rows and keeps what they hold.
TEST(ParamTable, BoundaryDistanceRowsCarryTheKindInTheLanguage) {
    TParamItems items = ThreeParams();
    AddParam(items, "11.1", "d", 50, 1, 1000);
    TParamTable table;
    table.Fill(items, "AAAAAAABBA", 2, false); // one boundary at constant pressure
    ASSERT_EQ(table.Rows.size(), 4u);
    EXPECT_EQ(table.Rows[0].Name, "kname(k)u");
    EXPECT_EQ(table.Rows[3].Name, "dname(d定压)u");
    table.Rows[3].Enabled = false;
    table.Rows[3].Initial = "60.00";
    table.SetLanguage("english", items);
    EXPECT_EQ(table.Rows[3].Name, "dname(d, constant pressure)u");
    EXPECT_EQ(table.Rows[0].Name, "kname(k)u");
    EXPECT_FALSE(table.Rows[3].Enabled);
    EXPECT_EQ(table.Rows[3].Initial, "60.00");
    table.Fill(items, "AAAAAAABAA", 1, false);
    EXPECT_EQ(table.Rows[3].Name, "dname(d, closed)u");
    table.SetLanguage("chinese", items);
    EXPECT_EQ(table.Rows[3].Name, "dname(d封闭)u");
    table.Fill(items, "AAAAAAABAA", 0, false); // no combination: no word
    EXPECT_EQ(table.Rows[3].Name, "dname(d)u");
}

TEST(ParamTable, InitialPressureIsRenamed) {
    TParamItems items = ThreeParams();
    TParamTable table;
    table.Fill(items, "AAAAAAAAAA", 0, false);
    EXPECT_EQ(items[2].Name, FittedPressureName);
    EXPECT_EQ(table.Rows[2].Name.rfind(FittedPressureName, 0), 0u);
}

TEST(ParamTable, CellValidation) {
    struct TCase {
        int Column;
        const char* Text;
        bool Accepted;
        const char* Key;
        const char *Min, *Max, *Initial, *Match; // the row afterwards
    };
    // The row before each edit: min 1, max 5, start 2, matched 3.
    const TCase cases[] = {
        {ColMin, "", false, "message86", "1", "5", "2", "3"},
        {ColMatch, "abc", false, "message86", "1", "5", "2", "3"},
        // A crossed bound is refused and changes no cell.
        {ColMin, "5", false, "message87", "1", "5", "2", "3"},
        {ColMin, "7", false, "message87", "1", "5", "2", "3"},
        {ColMin, "2.5", true, "", "2.5", "5", "2.5", "3"},
        {ColMax, "1", false, "message87", "1", "5", "2", "3"},
        {ColMax, "0.5", false, "message87", "1", "5", "2", "3"},
        {ColMax, "2.5", true, "", "1", "2.5", "2", "2.5"},
        {ColInitial, "9", true, "", "1", "9", "9", "3"},
        {ColMatch, "0.5", true, "", "0.5", "5", "2", "0.5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " in column " + std::to_string(c.Column));
        TParamTable table;
        table.Rows.push_back({"k", "1", "5", "2", "3", true, "1.1", 0, "", false, false, ""});
        const TCellEdit edit = table.Validate(0, c.Column, c.Text);
        EXPECT_EQ(edit.Accepted, c.Accepted);
        EXPECT_EQ(edit.MessageKey, c.Key);
        const TParamTableRow& r = table.Rows[0];
        EXPECT_EQ(r.Min + " " + r.Max + " " + r.Initial + " " + r.Match,
                  std::string(c.Min) + " " + c.Max + " " + c.Initial + " " + c.Match);
    }
}

TEST(ParamTable, BoundsChangeIsSeen) {
    TParamItems items = ThreeParams();
    TParamTable table;
    table.Fill(items, "AAAAAAAAAA", 0, false);
    EXPECT_FALSE(table.BoundsChanged(items));
    ASSERT_TRUE(table.Validate(1, ColMax, "25").Accepted);
    EXPECT_TRUE(table.BoundsChanged(items));
}

TEST(ParamTable, StartCheckSkipsTheLastRow) {
    TParamItems items = ThreeParams();
    TParamTable table;
    table.Language = "english";
    EXPECT_FALSE(table.CheckInitialValues(items)); // no rows
    table.Fill(items, "AAAAAAAAAA", 0, false);
    table.Rows[2].Initial = "500"; // the initial pressure is never checked
    EXPECT_FALSE(table.CheckInitialValues(items));

    table.Rows[1].Initial = "25";
    auto error = table.CheckInitialValues(items);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Row, 1);
    EXPECT_EQ(error->Message, "Sname (S) must satisfy -5 ≤ S ≤ 20 u; 25 u is outside this range.");

    // A skin held at a lower bound of 0 is a start like any other (the fit of
    // an infinite-conductivity fracture with its face skin held at 0).
    table.Rows[1].Min = "0";
    table.Rows[1].Initial = "0";
    EXPECT_FALSE(table.CheckInitialValues(items));

    table.Rows[1].Initial = "3";
    table.Rows[0].Min = "0";
    table.Rows[0].Initial = "0"; // a permeability is above 0 whatever its bound
    error = table.CheckInitialValues(items);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "kname (k) must satisfy 0 < k ≤ 100 u; 0 u is outside this range.");

    table.Rows[0].Initial = "50";
    table.Rows[0].Min = "60"; // bounds out of order: refused with their row too
    ASSERT_TRUE(table.CheckInitialValues(items));
    EXPECT_EQ(table.CheckInitialValues(items)->Row, 0);

    table.Language = "chinese";
    table.Rows[0].Min = "1";
    table.Rows[1].Initial = "30";
    error = table.CheckInitialValues(items);
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message.find("取值须满足 0 ≤ S ≤ 20"), std::string::npos) << error->Message;
}

// A cell's value outside what the parameter can take is refused by the same
// table of physical ranges the parameter editor uses; a bound may stand at an
// end that the values may not reach.
TEST(ParamTable, CellsOutsideThePhysicalRangeAreRefused) {
    TParamItems items = ThreeParams();
    AddParam(items, "17.1", "C", 0.01, 0, 1);
    AddParam(items, "60.18", "ω", 0.1, 0.001, 1);
    TParamTable table;
    table.Language = "english";
    table.Fill(items, "AAAAAAAAAA", 0, false);
    struct TCase {
        int Row, Column;
        const char* Text;
        bool Refused;
    };
    for (const TCase& c : {TCase{0, ColInitial, "-1", true}, TCase{0, ColMatch, "0", true},
                           TCase{0, ColMin, "0", false}, TCase{0, ColMin, "-1", true},
                           TCase{1, ColInitial, "-30", true}, TCase{1, ColInitial, "-4", false},
                           TCase{3, ColInitial, "0", false}, TCase{3, ColMax, "-1", true},
                           TCase{4, ColInitial, "1", false}, TCase{4, ColInitial, "1.2", true},
                           TCase{4, ColMax, "1.2", true}, TCase{4, ColMin, "0", false}}) {
        const TParam& p = items[table.Rows[static_cast<std::size_t>(c.Row)].ParamIndex];
        const std::optional<std::string> refusal = table.RangeRefusal(p, c.Column, c.Text);
        EXPECT_EQ(refusal.has_value(), c.Refused) << p.Symbol << " " << c.Text;
        if (refusal) {
            EXPECT_NE(refusal->find(std::string(c.Text) + " u is outside"), std::string::npos)
                << *refusal;
        }
    }
}

TEST(ParamTable, FittedDecimalsRoundTrip) {
    struct TCase {
        double Fitted; // the fitted value (display units)
        int Decimals;
        const char* Stored; // the fitted-decimal text
        const char* Typed;  // the matched cell at OK; empty: as shown
        double AfterOk;     // the value after OK
        const char* Merged; // the stored text after manual tuning
    };
    const TCase cases[] = {
        {1.23456789, 2, "23456789", "", 1.23456789, "23456789"},
        {1.23456789, 2, "23456789", "1.24", 1.24, "24"},
        {-3.14159, 3, "14159", "", -3.14159, "14159"},
        {1.23456e-5, 8, "0000123456", "", 1.23456e-5, "0000123456"},
        {1.996, 2, "0", "", 2.0, "0"}, // rounds up to a whole number: nothing kept
        {7.0, 2, "0", "", 7.0, "0"},
        // Less than half a shown decimal above a whole number: the digits kept,
        // and a changed cell still wins.
        {1.00004114, 3, "00004114", "", 1.00004114, "00004114"},
        {1.00004114, 3, "00004114", "1.001", 1.001, "001"},
        {-2.0003, 3, "0003", "", -2.0003, "0003"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fitted);
        TParamItems items;
        AddParam(items, "1.2", "S", 0, -100, 100, c.Decimals);
        AddParam(items, "1.3", "pi", 30, 1, 100);
        TParamTable table;
        table.Fill(items, "AAAAAAAAAA", 0, false);

        items[0].Value = c.Fitted; // what a fit leaves
        std::vector<std::string> texts = GetParamDecimalTexts(items);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.Stored);
        table.ShowMatchedValues(items);
        if (*c.Typed) {
            ASSERT_TRUE(table.Validate(0, ColMatch, c.Typed).Accepted);
        }
        TParamItems atOk = items;
        table.CopyMatchToInitial(atOk);
        table.Read(atOk);
        RestoreFittedDecimals(atOk, texts);
        EXPECT_NEAR(atOk[0].Value, c.AfterOk, 1e-15 * std::abs(c.AfterOk));

        TParamItems tuned = items;
        table.Read(tuned);
        MergeFittedDecimals(tuned, texts);
        EXPECT_NEAR(tuned[0].Value, c.AfterOk, 1e-15 * std::abs(c.AfterOk));
        EXPECT_EQ(texts[0], c.Merged);
    }
}

TEST(ParamTable, DecimalsNeedOneTextPerParameterButTheLast) {
    TParamItems items = ThreeParams();
    items[1].Value = 1.2;
    RestoreFittedDecimals(items, {"999"}); // two texts expected
    EXPECT_EQ(items[1].Value, 1.2);
}

TEST(ParamTable, IntervalColumn) {
    TParamItems items = ThreeParams();
    TParamTable table;
    table.Fill(items, "AAAAAAAAAA", 0, false);
    TParameterInterval k{true, 0.004, 0.006, 0.0005};
    TParameterInterval s; // not determined
    table.ShowIntervals(items, {0, 1}, {k, s}, "not determined");
    EXPECT_EQ(table.Rows[0].Interval, "4.00 ~ 6.00"); // in mD like the other cells
    EXPECT_EQ(table.Rows[1].Interval, "not determined");
    EXPECT_EQ(table.Rows[2].Interval, "");
}

} // namespace
} // namespace tavix
