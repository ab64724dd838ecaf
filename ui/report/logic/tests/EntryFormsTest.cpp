// The record-table entry forms: rows stored by position with the fields the form
// does not show kept with their own row, a bad row storing nothing, and the
// gradient survey's regression.

#include "tavix/reportwindow/EntryForms.h"

#include "tavix/core/Errors.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(EntryForms, RowsAreStoredByPositionWithTheirHiddenFields) {
    TBaseDataManager base;
    base.ProduceInfo1 = {{"1", "0", "20", "30", "a1", "b1", "c1", "开井"},
                         {"2", "5", "18", "25", "a2", "b2", "c2", "关井"},
                         {"3", "9", "19", "0", "a3", "b3", "c3", "关井"}};
    const TEntryFormSpec* form = EntryFormOfTable(25);
    ASSERT_NE(form, nullptr);
    std::vector<TEntryRow> rows = ReadEntryRows(base, *form);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Cells, (std::vector<std::string>{"2", "5", "18", "25", "关井"}));

    // The first row deleted, one added: the rates of rows 2 and 3 stay theirs.
    rows.erase(rows.begin());
    rows.push_back(NewEntryRow(*form, 2));
    EXPECT_EQ(rows[2].Cells, (std::vector<std::string>{"3", "0", "0", "0", ""}));
    ASSERT_FALSE(StoreEntryRows(base, *form, rows));
    ASSERT_EQ(base.ProduceInfo1.size(), 3u);
    EXPECT_EQ(base.ProduceInfo1[0].Cql, "a2");
    EXPECT_EQ(base.ProduceInfo1[1].Csl, "c3");
    EXPECT_EQ(base.ProduceInfo1[2].Cql, "");

    // An empty grid empties the array.
    ASSERT_FALSE(StoreEntryRows(base, *form, {}));
    EXPECT_TRUE(base.ProduceInfo1.empty());
}

TEST(EntryForms, ABadRowStoresNothing) {
    TBaseDataManager base;
    base.JYJWTD = {{"1000", "10", "", "50", ""}};
    const TEntryFormSpec& form = *EntryFormOfTable(344);
    std::vector<TEntryRow> rows = {{0, {"1000", "10", "", "50", ""}},
                                   {-1, {"1100", "10.9", "", "53", ""}},
                                   {-1, {"1200", "1l.8", "", "56", ""}}};
    const auto bad = StoreEntryRows(base, form, rows);
    ASSERT_TRUE(bad);
    EXPECT_EQ(*bad, std::make_pair(2, 1));
    EXPECT_EQ(base.JYJWTD.size(), 1u);
    // Texts may stay empty, and the operations log has no number columns.
    EXPECT_FALSE(FindBadEntryCell(form, {{-1, {"", "", "", "", ""}}}));
    EXPECT_FALSE(FindBadEntryCell(*EntryFormOfTable(33), {{-1, {"昨天", "下午", "起下钻"}}}));
}

TEST(EntryForms, GradientRegressionAsPolyfit) {
    // numpy.polyfit([1000, 1100, 1200], [10, 10.9, 11.8], 1) = [0.009, 1.0];
    // numpy.polyfit([1000, 1100, 1200], [50, 53, 56], 1) = [0.03, 20.0].
    std::vector<TEntryRow> rows = {{-1, {"1000", "10", "x", "50", "y"}},
                                   {-1, {"1100", "10.9", "", "53", ""}},
                                   {-1, {"1200", "11.8", "", "56", ""}}};
    const auto fit = CalcGradients(rows);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->PressureSlope, 0.009, 1e-12);
    EXPECT_NEAR(fit->PressureIntercept, 1.0, 1e-9);
    EXPECT_NEAR(fit->TemperatureSlope, 0.03, 1e-12);
    EXPECT_NEAR(fit->TemperatureIntercept, 20.0, 1e-9);
    EXPECT_EQ(rows[1].Cells[2], "0.9"); // MPa/100 m
    EXPECT_EQ(rows[2].Cells[2], "0.9");
    EXPECT_EQ(rows[2].Cells[4], "3"); // degrees C/100 m
    EXPECT_EQ(rows[0].Cells[2], "x"); // row 0 keeps its own

    std::vector<TEntryRow> two(rows.begin(), rows.begin() + 2);
    EXPECT_FALSE(CalcGradients(two));
    rows[1].Cells[0] = "深";
    EXPECT_THROW(CalcGradients(rows), EConvertError);
}

} // namespace
} // namespace tavix
