// The record grid's header and its plain, grouped and merged rows as pure
// functions, and which records a row's tick changes.

#include "tavix/reportwindow/RecordGrid.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// A row with own texts.
std::unique_ptr<TReportRecData> Row(std::vector<std::string> cells, bool out = false) {
    auto r = std::make_unique<TReportRecData>(static_cast<int>(cells.size()));
    r->Cells = std::move(cells);
    r->IsOut = out;
    for (int k = 0; k < r->ColCount(); ++k) {
        r->RefOwnCell(k);
    }
    return r;
}

std::vector<std::string> FirstCells(const std::vector<TRecordGridRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
        out.push_back(r.Cells.at(0));
    }
    return out;
}

TEST(RecordGrid, HeaderPlacesColumnsInTheirBands) {
    TRecReportTable t;
    t.TableID = "26";
    EXPECT_TRUE(BuildRecordGridHeader(t, "邻井").Columns.empty());

    t.SetColumnTitles({"井名", "时间", "压力"});
    TRecordGridHeader plain = BuildRecordGridHeader(t, "邻井");
    EXPECT_EQ(plain.Bands, std::vector<std::string>{"邻井"});
    EXPECT_FALSE(plain.HasFindKey);

    t.SetBandCaptions({"井", "生产", "测试"});
    t.SetColumnBands({"0", "2", "x"});
    TRecordGridHeader banded = BuildRecordGridHeader(t, "邻井");
    EXPECT_EQ(banded.Bands.size(), 3u);
    EXPECT_EQ(banded.Columns[1].Band, 2); // band position 2: the third band
    EXPECT_EQ(banded.Columns[2].Band, 0); // not a band index
    EXPECT_TRUE(banded.HasFindKey);
}

TEST(RecordGrid, GroupedRowsNumberChildrenPerGroup) {
    TRecReportTable t;
    t.TableID = "26";
    t.Add(Row({"A", "1", "10"}));
    t.Add(Row({"B", "2", "20"}));
    t.Add(Row({"A", "3", "30"}));
    const auto rows = BuildRecordGridRows(t, 3, TRecordGridMode::Grouped);
    ASSERT_EQ(FirstCells(rows), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(rows[0].RowKey, "-1");
    EXPECT_EQ(FirstCells(rows[0].Children), (std::vector<std::string>{"1_1", "1_2"}));
    EXPECT_EQ(FirstCells(rows[1].Children), (std::vector<std::string>{"2_1"}));
    EXPECT_EQ(rows[0].Children[1].Cells, (std::vector<std::string>{"1_2", "3", "30"}));
    EXPECT_EQ(rows[0].Children[1].RowKey, "2,26");
}

TEST(RecordGrid, MergedRowsFillEmptyCellsFromLaterRecords) {
    TRecReportTable t;
    t.TableID = "6157";
    // Caption, the values of three methods, the unit, the hidden symbol.
    t.Add(Row({"地层压力(p*)", "20.1", "", "", "MPa", "p*"}, true));
    t.Add(Row({"平均压力(pav)", "", "19.5", "", "MPa", "pav"}, false));
    t.Add(Row({"地层压力(p*)", "", "20.3", "", "MPa", "p*"}, false));
    const auto rows = BuildRecordGridRows(t, 5, TRecordGridMode::Merged);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Cells, (std::vector<std::string>{"地层压力(p*)", "20.1", "20.3", "", "MPa"}));
    EXPECT_TRUE(rows[0].Checked); // the tick of the record that made the row
    EXPECT_EQ(rows[0].Records, (std::vector<int>{0, 2}));
    EXPECT_EQ(rows[1].Records, (std::vector<int>{1}));
}

TEST(RecordGrid, TickingAMergedRowSetsExactlyTheRecordsMergedIntoIt) {
    TRecReportTable t;
    t.TableID = "6157";
    t.Add(Row({"a", "1", "", "u", "a"}));
    t.Add(Row({"b", "2", "", "u", "b"}));
    t.Add(Row({"a", "", "3", "u", "a"}));
    const auto rows = BuildRecordGridRows(t, 4, TRecordGridMode::Merged);
    ASSERT_EQ(rows.size(), 2u);
    // The second row sits at position 1 but stands for record 1 alone; the first
    // stands for records 0 and 2.
    EXPECT_TRUE(SetRecordGridRowOutput(t, rows[0], true));
    EXPECT_TRUE(t.GetItem(0).IsOut);
    EXPECT_FALSE(t.GetItem(1).IsOut);
    EXPECT_TRUE(t.GetItem(2).IsOut);
}

TEST(RecordGrid, EveryRecordTableKeepsItsTicks) {
    // The neighbour wells, a plain table of its own entry form: unticking its
    // second row takes that record out of the report, the first stays.
    TRecReportTable neighbours;
    neighbours.TableID = "22";
    neighbours.Add(Row({"W1", "1"}, true));
    neighbours.Add(Row({"W2", "2"}, true));
    const auto plain = BuildRecordGridRows(neighbours, 2, TRecordGridMode::Plain);
    EXPECT_TRUE(SetRecordGridRowOutput(neighbours, plain[1], false));
    EXPECT_TRUE(neighbours.GetItem(0).IsOut);
    EXPECT_FALSE(neighbours.GetItem(1).IsOut);

    // A group row of the grouped table stands for its members.
    TRecReportTable produced;
    produced.TableID = "26";
    for (const char* well : {"A", "B", "A"})
        produced.Add(Row({well, "1"}, true));
    const auto groups = BuildRecordGridRows(produced, 2, TRecordGridMode::Grouped);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(SetRecordGridRowOutput(produced, groups[0], false));
    EXPECT_FALSE(produced.GetItem(0).IsOut);
    EXPECT_TRUE(produced.GetItem(1).IsOut);
    EXPECT_FALSE(produced.GetItem(2).IsOut);
    EXPECT_TRUE(SetRecordGridRowOutput(produced, groups[0].Children[1], true));
    EXPECT_TRUE(produced.GetItem(2).IsOut);
}

TEST(RecordGrid, PlainRowsOfABandedTableCarryTheirFindKey) {
    TRecReportTable t;
    t.SetColumnTitles({"x", "y"});
    t.SetBandCaptions({"b"});
    t.Add(Row({"1", "2", "key"}, true));
    const auto rows = BuildRecordGridRows(t, 2, TRecordGridMode::Plain);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Cells, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(rows[0].FindKey, "key");
    EXPECT_TRUE(rows[0].Checked);
}

} // namespace
} // namespace tavix
