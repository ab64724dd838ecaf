// The column store: its cell storage against a plain model, the row and column
// operations, the text tests, the time conversion, the duplicate marks and the
// text export.

#include "ImportTestSupport.h"

#include "tavix/gaugedata/DataColumns.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace tavix {
namespace {

using test::ColumnCells;
using test::TTempDir;

// A store of Rows rows: column 0 numbers them, column 1 holds Times.
TDataColumns TimeStore(const std::vector<std::string>& times, std::string_view unit = "") {
    TDataColumns columns;
    TDataColumn& numbers = columns.AddColumn();
    TDataColumn& time = columns.AddColumn();
    for (size_t i = 0; i < times.size(); ++i) {
        numbers.AppendCell(std::to_string(i + 1));
        time.AppendCell(times[i]);
    }
    time.IsTime = true;
    time.UnitName = unit;
    return columns;
}

TEST(DataColumn, CellsMatchAPlainModelThroughEdits) {
    // Short texts live in the cell, long ones in the pool; setting, inserting,
    // deleting and the pool's compaction must keep every cell's text.
    std::mt19937 gen(7);
    TDataColumn column;
    std::vector<std::string> model;
    auto randomText = [&] {
        const size_t length = gen() % 3 == 0 ? 8 + gen() % 40 : gen() % 8;
        std::string s;
        for (size_t i = 0; i < length; ++i) {
            s.push_back(static_cast<char>('a' + gen() % 26));
        }
        return s;
    };
    for (int step = 0; step < 30000; ++step) {
        const int n = column.GetCount();
        switch (gen() % 6) {
        case 0:
        case 1: {
            const std::string text = randomText();
            column.AppendCell(text);
            model.push_back(text);
            break;
        }
        case 2:
            if (n > 0) {
                const int row = static_cast<int>(gen() % static_cast<unsigned>(n));
                const std::string text = randomText();
                column.SetCell(row, text);
                model[static_cast<size_t>(row)] = text;
            }
            break;
        case 3:
            if (n > 0) {
                // A cell set from a text of its own column.
                const int from = static_cast<int>(gen() % static_cast<unsigned>(n));
                const int to = static_cast<int>(gen() % static_cast<unsigned>(n));
                column.SetCell(to, column.Cell(from));
                model[static_cast<size_t>(to)] = model[static_cast<size_t>(from)];
            }
            break;
        case 4: {
            const int position = static_cast<int>(gen() % static_cast<unsigned>(n + 1)) + 1;
            column.InsertCell(position);
            model.insert(model.begin() + (position - 1), "0");
            break;
        }
        default:
            if (n > 0) {
                const int position = static_cast<int>(gen() % static_cast<unsigned>(n)) + 1;
                column.DeleteCell(position);
                model.erase(model.begin() + (position - 1));
            }
        }
    }
    ASSERT_EQ(ColumnCells(column), model);
    // A million cells of a typical gauge field cost eight bytes each.
    TDataColumn large;
    large.Reserve(1000000, 0);
    for (int i = 0; i < 1000000; ++i) {
        large.AppendCell("25.3012");
    }
    EXPECT_LE(large.MemoryBytes(), 8u * 1000000u + 64u);
}

TEST(DataColumns, RowsAndColumns) {
    TDataColumns one;
    one.AddColumn().SetCount(5);
    EXPECT_EQ(one.GetRowCount(), 0); // one column: no rows
    one.InsertRow(1);
    one.DeleteRow(1);
    EXPECT_EQ(one.GetColumn(0).GetCount(), 5);

    TDataColumns columns = TimeStore({"a", "b", "c"});
    columns.InsertRow(2);
    EXPECT_EQ(ColumnCells(columns.GetColumn(1)), (std::vector<std::string>{"a", "0", "b", "c"}));
    EXPECT_EQ(ColumnCells(columns.GetColumn(0)), (std::vector<std::string>{"1", "0", "2", "3"}));
    columns.InsertRow(5); // count + 1 appends
    columns.DeleteRow(1);
    EXPECT_EQ(ColumnCells(columns.GetColumn(1)), (std::vector<std::string>{"0", "b", "c", "0"}));
    EXPECT_THROW(columns.DeleteRow(5), std::out_of_range);
    EXPECT_EQ(columns.GetRowCount(), 4); // nothing removed by the refused call

    // A copy is deep.
    TDataColumns copy = columns;
    copy.GetColumn(1).SetCell(0, "changed");
    EXPECT_EQ(columns.GetColumn(1).Cell(0), "0");

    EXPECT_EQ(columns.TimeColumnIndex(), 1);
    EXPECT_EQ(columns.CountTimeColumns(), 1);
    EXPECT_EQ(columns.CountDataColumns(), 0);
    columns.AddColumn().NotUsed = false;
    EXPECT_EQ(columns.CountDataColumns(), 1);
}

TEST(DataColumns, TextTests) {
    struct TCase {
        const char* Text;
        bool Numeric;
        bool Mark;
    };
    const TCase cases[] = {
        {"12:30:00", true, true}, {"2019-05-01 10:00", true, true},
        {"-5", true, false}, // the minus sign stands first
        {"1,5", true, false},     {"5-1", true, true},
        {"1e5", true, false},                            // an exponent inside a number
        {"1.5E-3", true, false},  {"Time", false, true}, // "m" after the first character
        {"", false, false},       {":", false, false},
        {"e5", false, false},     {"10时30分", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsNumericText(c.Text), c.Numeric);
        EXPECT_EQ(HasDateTimeMark(c.Text), c.Mark);
    }
    EXPECT_EQ(ReorderDateText("12-25-19 10:00", 1), "19-12-25 10:00");
    EXPECT_EQ(ReorderDateText("25/12/19 10:00", 2), "19/12/25 10:00");
    EXPECT_EQ(ReorderDateText("25/12/19", 2), "19/12/25 ");
    EXPECT_EQ(ReorderDateText("25/12/19", 0), "25/12/19");
    EXPECT_EQ(DateOrderOf("mm-dd-yy"), 1);
    EXPECT_EQ(DateOrderOf("dd-mm-yy"), 2);
    EXPECT_EQ(DateOrderOf("DD-MM-YY"), 0);
}

TEST(DataColumns, ConvertTimeColumnDateOrders) {
    struct TCase {
        const char* Unit;
        std::vector<std::string> Cells;
        std::vector<std::string> Hours;
    };
    const TCase cases[] = {
        // 01-05-2019 is 1 May (day first) or 5 January (month first); 2 May or
        // 6 January 10:00 is a day later either way.
        {"dd-mm-yy", {"01-05-2019 10:00", "02-05-2019 10:00"}, {"0.0", "24"}},
        {"mm-dd-yy", {"01-05-2019 10:00", "01-06-2019 10:00"}, {"0.0", "24"}},
        {"dd-mm-yy", {"01-05-2019 10:00", "01-06-2019 10:00"}, {"0.0", "744"}},
        // Both separators, two-digit years and seconds with a fraction.
        {"",
         {"2019/12/31 23:59:30", "20-01-01 00:00:00.5", "2020-1-1 1:00"},
         {"0.0", "0.00847222222222222", "1.00833333333333"}},
        // A time before the start keeps its sign, so the rows keep their order.
        {"", {"2019-05-01 10:00", "2019-05-01 09:00", "2019-05-01 12:30"}, {"0.0", "-1", "2.5"}},
        // Leading non-numeric rows stay; times of day roll over midnight.
        {"",
         {"Time", "23:00", "23:30", "00:30", "01:00", "23:00", "00:15"},
         {"Time", "0.0", "0.5", "1.5", "2", "24", "25.25"}},
        // Plain numbers and elapsed h:m:s beyond a day are not converted.
        {"", {"0", "0.5", "1"}, {"0", "0.5", "1"}},
        {"", {"123:45:10", "123:45:20"}, {"123:45:10", "123:45:20"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Cells[1]);
        TDataColumns columns = TimeStore(c.Cells, c.Unit);
        columns.ConvertTimeColumn(1);
        EXPECT_EQ(ColumnCells(columns.GetColumn(1)), c.Hours);
    }
}

TEST(DataColumns, ConvertTimeColumnRefusesAnUnreadableCellAndChangesNothing) {
    const std::vector<std::string> cells{"2019-05-01 10:00", "2019-05-01 11:00", "2019-02-30 10:00",
                                         "2019-05-01 12:00"};
    TDataColumns columns = TimeStore(cells);
    try {
        columns.ConvertTimeColumn(1);
        FAIL() << "no error";
    } catch (const ETimeConvertError& e) {
        EXPECT_EQ(e.Row(), 2);
    }
    EXPECT_EQ(ColumnCells(columns.GetColumn(1)), cells);

    TDataColumns clock = TimeStore({"10:00", "10:30", "0"});
    EXPECT_THROW(clock.ConvertTimeColumn(1), ETimeConvertError);
}

TEST(DataColumns, SaveToTextFileReadsBackAsTheSameCells) {
    TTempDir dir;
    TDataColumns columns;
    TDataColumn& numbers = columns.AddColumn();
    numbers.ParamName = "No.";
    TDataColumn& time = columns.AddColumn();
    time.ParamName = "时间";
    TDataColumn& pressure = columns.AddColumn();
    pressure.ParamName = "Pressure";
    const std::vector<std::array<const char*, 3>> rows{
        {"1", "0.0", "25.3"}, {"2", "0.123456789012345678", "25.4"}, {"3", "1", "25.5"}};
    for (const auto& r : rows) {
        numbers.AppendCell(r[0]);
        time.AppendCell(r[1]);
        pressure.AppendCell(r[2]);
    }
    const auto file = dir.Path() / "export.txt";
    columns.SaveToTextFile(file, 0, 0, 2);
    EXPECT_EQ(test::ReadAll(file), "No.            时间             Pressure\n"
                                   "1              0.0            25.3\n"
                                   "2              0.123456789012345678 25.4\n"
                                   "3              1              25.5\n");
    // Rows 1..2 only; a first column beyond the count is the last.
    columns.SaveToTextFile(file, 9, 1, 2);
    EXPECT_EQ(test::ReadAll(file), "Pressure\n25.4\n25.5\n");
    columns.SaveToTextFile(file, 0, 2, 1);
    EXPECT_EQ(test::ReadAll(file), "No.            时间             Pressure\n");
    columns.SaveToTextFile(file, 0, 2, 0);
    EXPECT_EQ(test::ReadAll(file), "");
    EXPECT_THROW(columns.SaveToTextFile(file, 0, 0, 3), std::out_of_range);

    // The import reads the export as the same cells.
    columns.SaveToTextFile(file, 1, 0, 2);
    const TImportedRecord back = ImportTextFile(file, test::ShippedRules());
    EXPECT_EQ(back.Shape.StartRow, 2);
    EXPECT_EQ(test::DataCells(back.Columns),
              (std::vector<std::vector<std::string>>{
                  {"0.0", "25.3"}, {"0.123456789012345678", "25.4"}, {"1", "25.5"}}));
}

} // namespace
} // namespace tavix
