#include "tavix/report/ReportData.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/Errors.h"
#include "tavix/document/DataManager.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TDocumentEnv;

TDocKey Field(TDocTable table, std::string field, int row = -1) {
    return TDocKey{table, row, std::move(field)};
}

TEST(ReportData, ValuesAreReadAndWrittenByDataType) {
    TDocumentEnv env;
    TBaseDataManager base;
    TReportDocument doc(&base);
    base.BaseParams.FindByCode("1.20")->Value = 1500.0;
    base.OthersInfo.ReportID = "Old";
    base.WellBaseInfo.WellType = 2;

    struct TCase {
        int DataType;
        TDocKey Key;
        TReportValue Set;
        TReportValue Read;
    };
    const TCase cases[] = {
        {1, Field(TDocTable::Others, "ReportID"), 1500.5, std::string("1500.5")},
        {5, Field(TDocTable::Others, "Intention"), std::string("目的\n第二行"),
         std::string("目的\n第二行")},
        {2, Field(TDocTable::WellBaseInfo, "WellType"), std::string(" 3 "), 3},
        {2, Field(TDocTable::WellBaseInfo, "LiquidType"), 4.0, 4},
        {3, Field(TDocTable::TestInfos, "IsMultiWellModel"), std::string("true"), true},
        {6, Field(TDocTable::BaseParam, "1.21"), std::string("1523.25"), 1523.25},
        {6, Field(TDocTable::BaseParam, "1.21"), std::string("1523,5"), 1523.5},
        {6, Field(TDocTable::GasBuildup, "C1"), 1, 1.0},
        // Any other DataType keeps the value as given; the document field takes it
        // in its own kind.
        {4, Field(TDocTable::Others, "Block"), 7, std::string("7")},
        {9, Field(TDocTable::WellBaseInfo, "WellType"), std::string("5"), 5},
    };
    for (const TCase& c : cases) {
        TReportData item(c.DataType);
        EXPECT_TRUE(item.IsOut && item.EnableEdit && item.DataFlag == 0);
        item.Bind(&doc, c.Key);
        item.SetValue(c.Set);
        EXPECT_EQ(item.GetValue(), c.Read) << c.DataType << " " << c.Key.Field;
    }
    // The text of a real is its shortest form with ".".
    TReportData depth(6);
    depth.Bind(&doc, Field(TDocTable::BaseParam, "1.20"));
    EXPECT_EQ(depth.GetText(), "1500");

    // A value that does not convert raises and leaves the document value.
    const std::pair<int, TDocKey> refused[] = {
        {6, Field(TDocTable::BaseParam, "1.20")},
        {2, Field(TDocTable::WellBaseInfo, "WellType")},
        {3, Field(TDocTable::TestInfos, "IsMultiWellModel")},
    };
    for (const auto& [dataType, key] : refused) {
        TReportData item(dataType);
        item.Bind(&doc, key);
        const TReportValue before = item.GetValue();
        EXPECT_THROW(item.SetValue(std::string("abc")), EConvertError) << key.Field;
        EXPECT_EQ(item.GetValue(), before) << key.Field;
    }
    TReportData whole(2);
    whole.Bind(&doc, Field(TDocTable::WellBaseInfo, "WellType"));
    EXPECT_THROW(whole.SetValue(2.5), EConvertError);

    // No binding, no document, or a key that names nothing: no value, nothing stored.
    TReportData unbound(1);
    EXPECT_FALSE(unbound.HasValueRef());
    EXPECT_EQ(unbound.GetValue(), TReportValue{});
    unbound.SetValue(std::string("x"));
    TReportDocument empty;
    const TDocKey keys[] = {
        Field(TDocTable::Others, "ReportID"), Field(TDocTable::Others, "NoSuchField"),
        Field(TDocTable::BaseParam, "99.99"), Field(TDocTable::Course, "Date", 0)};
    for (const TDocKey& key : keys) {
        for (TReportDocument* d : {&empty, &doc}) {
            if (d == &doc && key.Field == "ReportID") {
                continue;
            }
            TReportData item(1);
            item.Bind(d, key);
            EXPECT_EQ(item.GetValue(), TReportValue{}) << key.Field;
            EXPECT_FALSE(d->Write(key, std::string("x"))) << key.Field;
        }
    }
    EXPECT_EQ(base.OthersInfo.ReportID, "1500.5");
}

TEST(ReportData, RecordTableKeepsOrderAndFindsRowsByReferenceOrOwnText) {
    TDocumentEnv env;
    TRecReportTable table;
    EXPECT_FALSE(table.IsOut);
    const int orders[] = {5, 99, 5, 1};
    std::vector<const TReportRecData*> made;
    for (int order : orders) {
        auto row = std::make_unique<TReportRecData>(2);
        EXPECT_FALSE(row->IsOut);
        EXPECT_EQ(row->Order, 99);
        row->Order = order;
        made.push_back(row.get());
        table.Add(std::move(row));
    }
    ASSERT_EQ(table.Count(), 4);
    // 1, 5, 5, 99: the two rows of order 5 in the order they were added.
    const std::vector<const TReportRecData*> expected = {made[3], made[0], made[2], made[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(&table.GetItem(i), expected[static_cast<size_t>(i)]) << i;
    }

    TBaseDataManager base;
    base.OnWellInfo = {{"W1", "1", "2", "", ""}, {"W2", "3", "4", "", ""}};
    TReportDocument doc(&base);
    TRecReportTable wells;
    for (int i = 0; i < 2; ++i) {
        auto row = std::make_unique<TReportRecData>(3);
        row->Cells = {"own" + std::to_string(i), "", ""};
        row->RefDocument(0, &doc, Field(TDocTable::OnWellInfo, "WellName", i));
        wells.Add(std::move(row));
    }
    auto plain = std::make_unique<TReportRecData>(3);
    plain->Cells = {"W9", "", ""};
    wells.Add(std::move(plain));
    EXPECT_EQ(wells.IndexOf(0, "W2"), 1);   // through the referenced document text
    EXPECT_EQ(wells.IndexOf(0, "own0"), 0); // the row's own text, the reference pointing elsewhere
    EXPECT_EQ(wells.IndexOf(0, "W9"), 2);   // a row without reference: its own text
    EXPECT_EQ(wells.IndexOf(0, "w2"), -1);  // exact and case-sensitive
    EXPECT_EQ(wells.IndexOf(5, "W2"), -1);  // a column the rows do not have
    // The export reads the row as it shows.
    const word::IReportRow& row = wells.GetItem(1);
    EXPECT_EQ(row.CellCount(), 3);
    EXPECT_EQ(row.CellText(0), "W2");
}

// A row of a record table and an item bound into the document's lists and records
// of a real document file: an entry form that resizes or refills a list leaves the
// bound row reading its row by position, never stale memory.
TEST(ReportData, BindingsFollowTheDocumentThroughResizesAndReopening) {
    TDocumentEnv env;
    const auto file = env.Data() / "well.tavix";
    {
        TDocumentSession s(DefaultDocumentFileKind());
        s.New(file);
        s.DataManager()->BaseData.OnWellInfo = {{"W1", "10", "20", "", ""},
                                                {"W2", "30", "40", "", ""}};
        s.Save();
    }
    TDocumentSession s(DefaultDocumentFileKind());
    s.Open(file);
    TBaseDataManager& base = s.DataManager()->BaseData;
    ASSERT_EQ(base.OnWellInfo.size(), 2u);
    TReportDocument doc(&base);

    TReportRecData row(3);
    const char* fields[] = {"WellName", "X_Pos", "Y_Pos"};
    for (int c = 0; c < 3; ++c) {
        row.RefDocument(c, &doc, Field(TDocTable::OnWellInfo, fields[c], 1));
    }
    TReportData item(1);
    item.Bind(&doc, Field(TDocTable::OnWellInfo, "WellName", 1));
    EXPECT_EQ(row.Text(0), "W2");

    // The form rewrites the whole list (a new array) and appends rows (reallocation).
    base.OnWellInfo = {{"N1", "1", "1", "", ""}, {"N2", "5", "6", "", ""}};
    for (int i = 0; i < 100; ++i) {
        base.OnWellInfo.push_back({"X" + std::to_string(i), "", "", "", ""});
    }
    EXPECT_EQ(row.Text(0), "N2");
    EXPECT_EQ(row.Text(2), "6");
    EXPECT_EQ(std::get<std::string>(item.GetValue()), "N2");

    // An edit through the row goes into the document, and the document keeps it.
    EXPECT_TRUE(row.SetText(1, "55.5"));
    EXPECT_EQ(base.OnWellInfo[1].X_Pos, "55.5");
    s.Save();
    s.Close();
    doc.SetBase(nullptr);
    EXPECT_EQ(row.Text(0), ""); // no document: nothing to show
    TDocumentSession reopened(DefaultDocumentFileKind());
    reopened.Open(file);
    TBaseDataManager& again = reopened.DataManager()->BaseData;
    doc.SetBase(&again);
    EXPECT_EQ(row.Text(1), "55.5");

    // Once the row is gone the binding names nothing: empty texts, no writes.
    again.OnWellInfo.resize(1);
    again.OnWellInfo.shrink_to_fit();
    EXPECT_EQ(row.Text(0), "");
    EXPECT_FALSE(row.SetText(0, "lost"));
    EXPECT_EQ(item.GetValue(), TReportValue{});
    EXPECT_EQ(again.OnWellInfo.size(), 1u);
}

TEST(ReportData, WindowTablesStandInTheirPositionsAndClearTogether) {
    TReportTables tables;
    const int positions[][2] = {{0, 0}, {22, 3}, {5, 24}, {44, 22}, {6157, 27}, {6175, 29}};
    for (const auto& [id, position] : positions) {
        EXPECT_EQ(TReportTables::PositionOf(id), position) << id;
    }
    EXPECT_EQ(TReportTables::PositionOf(2), -1);
    ASSERT_NE(tables.ItemTable(24), nullptr);
    EXPECT_EQ(tables.RecordTable(24), nullptr);
    ASSERT_NE(tables.RecordTable(6161), nullptr);

    tables.ItemTable(24)->IsOut = true;
    tables.ItemTable(24)->Add(std::make_unique<TReportData>(6));
    tables.RecordTable(6161)->IsOut = true;
    tables.RecordTable(6161)->Add(std::make_unique<TReportRecData>(4));
    tables.Pictures().Add(std::make_unique<TReportPicData>());
    tables.ClearAll();
    EXPECT_EQ(tables.ItemTable(24)->Count(), 0);
    EXPECT_FALSE(tables.ItemTable(24)->IsOut);
    EXPECT_EQ(tables.RecordTable(6161)->Count(), 0);
    EXPECT_FALSE(tables.RecordTable(6161)->IsOut);
    EXPECT_EQ(tables.Pictures().Count(), 1);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// A test-data table prints its values to the step its gauge reads in: a
// transducer read to 0.01 kPa keeps five decimals of MPa, one read to 0.1 kPa
// four, never fewer than four nor more than six.
TEST(ReportData, RecordsPrintToTheirGaugesStep) {
    struct TCase {
        TaryDouble Values;
        int Decimals;
    };
    const TCase cases[] = {
        {{0, 2.0, 1.9999, 1.99989, 1.99975}, 5},
        {{0, 2.0, 1.9999, 1.9998}, 4},
        {{0, 2.0, 2.0000099999999, 2.00002}, 5}, // a stored 0.00001 a hair short
        {{0, 30.0, 29.0, 25.0}, 4},
        {{0, 1.0, 1.0000001, 1.0000002}, 6},
        {{0, 3.0, 3.0, 3.0}, 4},
        {{0, 3.0}, 4},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RecordDecimals(c.Values, static_cast<int>(c.Values.size()) - 1), c.Decimals)
            << c.Values[2];
    }
    // Only the points the record counts.
    EXPECT_EQ(RecordDecimals({0, 2.0, 1.9999, 1.99999}, 2), 4);
}

// A picture filed again after the list was made (a match accepted anew) reaches
// the listed picture of the same chart, coordinate, method and title; pictures
// of another key are left as listed, and the list keeps its order and ticks.
TEST(ReportData, PicturesRefreshFromTheDocumentKeepingTheList) {
    const auto stored = [](int chart, int coordinate, int method, std::string title,
                           std::vector<uint8_t> bytes) {
        TChartPictureRecord r;
        r.ChartTypeId = chart;
        r.CoorTypeId = coordinate;
        r.AnalMethTypeId = method;
        r.ChartTitle = std::move(title);
        r.Picture = std::move(bytes);
        return r;
    };
    TPicDataList list;
    list.Assign({stored(92, 0, 3, "Log-log plot", {1}), stored(92, 0, 0, "Diagnosis", {2}),
                 stored(8, 0, 3, "Semilog plot", {3})});
    list.GetItem(1).IsOut = true;
    list.Refresh({stored(8, 0, 3, "Semilog plot", {30}), stored(92, 0, 3, "Log-log plot", {10}),
                  stored(92, 0, 0, "Other title", {20}), stored(92, 1, 0, "Diagnosis", {21})});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0).Picture, std::vector<uint8_t>{10});
    EXPECT_EQ(list.GetItem(1).Picture, std::vector<uint8_t>{2}); // no stored picture of its key
    EXPECT_TRUE(list.GetItem(1).IsOut);
    EXPECT_EQ(list.GetItem(2).Picture, std::vector<uint8_t>{30});
}

} // namespace
} // namespace tavix
