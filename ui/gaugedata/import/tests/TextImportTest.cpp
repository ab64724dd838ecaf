// The text import over small fixture files, with the shipped rule files and
// templates, under the C locale and under a Chinese locale whose decimal
// separator is a comma: the results must not differ.

#include "ImportTestSupport.h"

#include "tavix/gaugedata/TextImport.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavix {
namespace {

using test::DataCells;
using test::kFixtures;
using test::ShippedRules;
using Rows = std::vector<std::vector<std::string>>;

// The parameter is a locale name, so each TEST_P below runs once for every name given at
// INSTANTIATE_TEST_SUITE_P. The locale is set before the body and put back to "C" after it, so
// that a test that follows does not start under the comma locale.
class TextImportLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the body. A machine that lacks the locale
        // therefore shows a failed test, not a pass that never ran under the comma separator.
        ASSERT_TRUE(test::UseLocale(GetParam(), error)) << error;
    }
    void TearDown() override {
        std::string error;
        // TearDown runs even when SetUp failed, so "C" is asked for on every path.
        test::UseLocale("C", error);
    }
};

// One fixture file with what its import must give. With Error set the file must be refused and
// only Error and ErrorLine are compared; otherwise these two are ignored and the rest is compared.
// The table fills the members by position, so a new member belongs at the end, or every row has to
// change.
struct TFixtureCase {
    const char* File;
    std::optional<TImportErrorKind> Error;
    int ErrorLine = 0;
    // Counted from 1. In every importing row of the table it is Headers + 1: five header lines put
    // the first data line at 6.
    int StartRow = 0;
    int Headers = 0;
    // The cells without the leading row-number column. An importing case needs at least one row
    // here, because the expected field count is the size of Cells[0].
    Rows Cells;
    std::vector<int> NotedLines; // lines the report lists
    // The expected Shape.CaptionFlags: the captions run together without separators, as in
    // "TimePressure", and empty for the files without header lines.
    std::string Flags;
    std::string Template; // the saved template offered, "" for none
};

const std::vector<TFixtureCase>& FixtureCases() {
    // Built on the first call and then shared by the runs under both locales, so both are held to
    // the very same expectations.
    static const std::vector<TFixtureCase> cases = {
        {"gbk_captions.txt",
         {},
         0,
         4,
         3,
         Rows{{"2019-05-01 10:00:00", "25.3012", "85.12"},
              {"2019-05-01 10:00:10", "25.3020", "85.13"},
              {"2019-05-01 10:00:20", "25.3031", "85.13"}},
         {},
         "日期时间压力(MPa)温度(℃)",
         ""},
        {"utf8_bom.txt",
         {},
         0,
         2,
         1,
         Rows{{"0.0", "20.5"}, {"0.5", "20.7"}},
         {},
         "时间(h)压力(MPa)",
         "时间(h)-压力"},
        {"crlf_no_final_newline.txt",
         {},
         0,
         2,
         1,
         Rows{{"1", "10.5"}, {"2", "10.6"}, {"3", "10.7"}},
         {},
         "TimePressure",
         ""},
        {"chinese_dates.txt",
         {},
         0,
         1,
         0,
         Rows{{"2019-01-02 10:00:00", "25.30"}, {"2019-01-02 10:00:10", "25.31"}},
         {},
         "",
         ""},
        {"tab_gaps.txt", {}, 0, 1, 0, Rows{{"1.0", "0", "3.0"}, {"4.0", "5.0", "6.0"}}, {}, "", ""},
        {"fractional_seconds.txt",
         {},
         0,
         1,
         0,
         Rows{{"2019-01-02 10:00:00", "25.3"}, {"2019-01-02 10:00:01", "25.4"}},
         {},
         "",
         ""},
        {"elapsed_hms.txt",
         {},
         0,
         1,
         0,
         Rows{{"123:45:10", "25.3"}, {"123:45:20", "25.4"}},
         {},
         "",
         ""},
        {"exponents.txt",
         {},
         0,
         2,
         1,
         Rows{{"1.5E-3", "2.5e+1"}, {"2.0E-3", "2.6e+1"}},
         {},
         "TimePressure",
         ""},
        {"trailing_blank_lines.txt", {}, 0, 1, 0, Rows{{"1", "10"}, {"2", "11"}}, {3, 4}, "", ""},
        {"non_data_inside.txt",
         {},
         0,
         2,
         1,
         Rows{{"1", "10"}, {"2", "11"}, {"3", "12"}},
         {4},
         "TimePressure",
         ""},
        {"five_header_lines.txt",
         {},
         0,
         6,
         5,
         Rows{{"0", "20.1"}, {"1", "20.2"}},
         {},
         "TimePressure",
         ""},
        {"time_of_day.txt",
         {},
         0,
         1,
         0,
         Rows{{"23:00", "1"},
              {"23:30", "2"},
              {"00:30", "3"},
              {"01:00", "4"},
              {"23:00", "5"},
              {"00:15", "6"}},
         {},
         "",
         ""},
        {"gauge_template.txt",
         {},
         0,
         2,
         1,
         Rows{{"2019-05-01 10:00:00", "25.3012", "85.12"},
              {"2019-05-01 10:00:10", "25.3020", "85.13"},
              {"2019-05-01 10:00:20", "25.3031", "85.13"}},
         {},
         "日期时间压力(MPa)温度(℃)",
         "日期时间-压力-温度"},
        {"no_data.txt", TImportErrorKind::NoDataLine, 0, 0, 0, {}, {}, "", ""},
        {"not_text.txt", TImportErrorKind::NotText, 3, 0, 0, {}, {}, "", ""},
        {"undecodable.txt", TImportErrorKind::NotText, 3, 0, 0, {}, {}, "", ""},
    };
    return cases;
}

TEST_P(TextImportLocale, FixtureFiles) {
    for (const TFixtureCase& c : FixtureCases()) {
        // All files share one test, so the trace is what tells which file a failed check belongs
        // to.
        SCOPED_TRACE(c.File);
        const auto file = kFixtures / c.File;
        if (c.Error) {
            try {
                RunTextImport(file, ShippedRules(), test::kShippedTemplates);
                // Reached only when the import returned without throwing, which is itself the
                // failure for this case.
                ADD_FAILURE() << "imported";
            } catch (const EImportError& e) {
                EXPECT_EQ(e.Kind(), *c.Error);
                EXPECT_EQ(e.LineNumber(), c.ErrorLine);
                // The message must name the file by its full path in both languages.
                for (const char* language : {"chinese", "english"}) {
                    const std::string text = ImportErrorText(e, language);
                    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
                }
            }
            // A refused case has no Cells, so going on would read Cells[0] of an empty table.
            continue;
        }
        const TImportedRecord record = RunTextImport(file, ShippedRules(), test::kShippedTemplates);
        EXPECT_EQ(record.Shape.StartRow, c.StartRow);
        EXPECT_EQ(static_cast<int>(record.HeaderLines.size()), c.Headers);
        EXPECT_EQ(record.Shape.FieldCount, static_cast<int>(c.Cells[0].size()));
        // Compared as text: "25.3020" keeps its last zero and "2.5e+1" its exponent, so the import
        // must not pass the cells through a number.
        EXPECT_EQ(DataCells(record.Columns), c.Cells);
        for (int r = 0; r < record.Columns.GetRowCount(); ++r) {
            EXPECT_EQ(record.Columns.GetColumn(0).Cell(r), std::to_string(r + 1));
        }
        std::vector<int> noted;
        for (const TImportNote& note : record.Report.Notes) {
            noted.push_back(note.LineNumber);
        }
        // The order counts too. Blank lines after the data are noted like other lines that are not
        // data, hence 3 and 4 for trailing_blank_lines.txt.
        EXPECT_EQ(noted, c.NotedLines);
        EXPECT_EQ(record.Shape.CaptionFlags, c.Flags);
        EXPECT_EQ(record.Template ? record.Template->Title : "", c.Template);
    }
}

TEST_P(TextImportLocale, TimeColumnsConvert) {
    // The time-of-day roll-over and a template-assigned date-and-time column,
    // straight from their files.
    TImportedRecord clock = ImportTextFile(kFixtures / "time_of_day.txt", ShippedRules());
    // No template is applied to this file, so the column is marked as time by hand; for the gauge
    // file below ApplyTemplate does it.
    clock.Columns.GetColumn(1).IsTime = true;
    clock.Columns.ConvertTimeColumn(1);
    // Hours since the first row. 00:30 is earlier than the 23:30 before it, so a day is added:
    // 24.5 - 23 = 1.5. The next 23:00 is later than 01:00 and stays in that day, giving 47 - 23 =
    // 24; 00:15 passes midnight again, giving 48.25 - 23 = 25.25.
    EXPECT_EQ(test::ColumnCells(clock.Columns.GetColumn(1)),
              (std::vector<std::string>{"0.0", "0.5", "1.5", "2", "24", "25.25"}));

    TImportedRecord gauge =
        RunTextImport(kFixtures / "gauge_template.txt", ShippedRules(), test::kShippedTemplates);
    ASSERT_TRUE(gauge.Template);
    // RunTextImport only offers the template; the columns get their parameters here. This has to
    // come before the checks of name, code and time column.
    ApplyTemplate(*gauge.Template, gauge.Columns);
    EXPECT_EQ(gauge.Columns.GetColumn(2).ParamName, "压力");
    EXPECT_EQ(gauge.Columns.GetColumn(2).ParamCode, "32.2");
    EXPECT_EQ(gauge.Columns.TimeColumnIndex(), 1);
    gauge.Columns.ConvertTimeColumn(1);
    // Steps of 10 seconds in hours: 10 / 3600 and 20 / 3600, written with 15 significant digits.
    EXPECT_EQ(test::ColumnCells(gauge.Columns.GetColumn(1)),
              (std::vector<std::string>{"0.0", "0.00277777777777778", "0.00555555555555556"}));
    double value = 0;
    ASSERT_TRUE(ParseCellNumber(gauge.Columns.GetColumn(2).Cell(2), value));
    // Exact equality is meant: a parse that followed the comma locale would stop at the point and
    // give 25.
    EXPECT_EQ(value, 25.3031);

    // Repeated times are read as they stand: the reception warns of them and
    // keeps every row (TTestDataInput::WarnRepeatedTimes).
    TImportedRecord repeated = ImportTextFile(kFixtures / "duplicate_times.txt", ShippedRules());
    EXPECT_EQ(test::ColumnCells(repeated.Columns.GetColumn(1)),
              (std::vector<std::string>{"0", "1", "1", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, TextImportLocale, ::testing::Values("C", test::kCommaLocale),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the locale's own name is not used.
                             // A third locale would need its own branch.
                             return std::string(info.param) == "C" ? "C" : "ZhCommaDecimal";
                         });

TEST(TextImport, LinesThatDoNotFitAreBoundedAndReported) {
    // One byte over the limit, the shortest line that must be refused.
    const std::string longLine(kMaxImportLineBytes + 1, '1');
    std::string manyFields;
    for (int i = 0; i < kMaxImportFields + 10; ++i) {
        manyFields += "1 ";
    }
    // The notes are checked by line number, so a line added here shifts the numbers expected
    // below.
    const std::string text = "Time Pressure Temperature\n" // 1
                             "1 10 80\n"                   // 2
                             "2 11\n"                      // 3: a cell missing
                             "3 12 81 7\n" +               // 4: a field too many
                             longLine +
                             "\n" +       // 5: too long
                             "4\t\t82\n"  // 6: a tab gap
                             "5 13 83\n"; // 7
    const TImportedRecord record = ImportTextBytes(text, "bounds.txt", ShippedRules());
    EXPECT_EQ(DataCells(record.Columns), (Rows{{"1", "10", "80"},
                                               {"2", "11", "0"},
                                               {"3", "12", "81"},
                                               {"4", "0", "82"},
                                               {"5", "13", "83"}}));
    std::vector<std::pair<int, TImportNoteKind>> notes;
    for (const TImportNote& note : record.Report.Notes) {
        notes.emplace_back(note.LineNumber, note.Kind);
    }
    EXPECT_EQ(notes,
              (std::vector<std::pair<int, TImportNoteKind>>{{3, TImportNoteKind::MissingCells},
                                                            {4, TImportNoteKind::ExtraFields},
                                                            {5, TImportNoteKind::LongLine}}));

    const TImportedRecord wide = ImportTextBytes(manyFields + "\n", "wide.txt", ShippedRules());
    EXPECT_EQ(wide.Shape.FieldCount, kMaxImportFields);
    // One more than the field limit, for the row-number column.
    EXPECT_EQ(wide.Columns.GetCount(), kMaxImportFields + 1);
    ASSERT_EQ(wide.Report.Notes.size(), 1u);
    EXPECT_EQ(wide.Report.Notes[0].Kind, TImportNoteKind::ExtraFields);

    // The report keeps a bounded number of lines and counts the rest.
    std::string noisy = "1 2\n";
    for (size_t i = 0; i < kMaxImportNotes + 5; ++i) {
        noisy += "x\n";
    }
    const TImportedRecord many = ImportTextBytes(noisy, "noisy.txt", ShippedRules());
    EXPECT_EQ(many.Report.Notes.size(), kMaxImportNotes);
    EXPECT_EQ(many.Report.NotesLeftOut, 5u);
    const TaryString lines = ImportReportLines(many.Report, "english");
    EXPECT_EQ(lines.front(), "Line 2: not data, not imported: x");
    EXPECT_EQ(lines.back(), "A further 5 lines are not listed");
    EXPECT_EQ(ImportReportLines(record.Report, "chinese")[0],
              "第3行：只有 2 个字段，缺少的单元格记为 0");
}

TEST(TextImport, FieldSplittingAndLineTests) {
    struct TCase {
        const char* Line;
        std::vector<std::string> Fields;
    };
    // An empty field counts between commas and before the first one, but not after the last. A run
    // of blanks is one separator, a doubled quote inside quotes is one quote, and an unclosed
    // quote runs to the line's end.
    const TCase cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a, b ,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b"}},     {",a", {"", "a"}},
        {"a  \t b", {"a", "b"}},  {R"("x y",2 "say ""hi""")", {"x y", "2", R"(say "hi")"}},
        {R"("open)", {"open"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        std::vector<std::string> fields;
        SplitImportFields(c.Line, fields);
        EXPECT_EQ(fields, c.Fields);
    }
    // Three tabs in a row enclose two empty fields, so two zeros are put in.
    EXPECT_EQ(FillEmptyTabFields("1\t\t\t2"), "1\t0\t0\t2");
    // A line of tabs alone stays as it is and does not turn into a row of zeros.
    EXPECT_EQ(FillEmptyTabFields("\t\t"), "\t\t");

    const TImportRules& rules = ShippedRules();
    EXPECT_TRUE(IsImportDataLine("2019/01/02 10:00:00 25.3", rules));
    EXPECT_TRUE(IsImportDataLine("2019年01月02日10:00:00 25.30", rules));
    EXPECT_TRUE(IsImportDataLine("1.5E-3,2e5", rules));
    EXPECT_FALSE(IsImportDataLine("Time Pressure", rules));
    EXPECT_FALSE(IsImportDataLine("时间 压力", rules));
    EXPECT_TRUE(IsDateTimeField("10:00", rules));
    EXPECT_TRUE(IsDateTimeField("2019-01-02", rules));
    EXPECT_FALSE(IsDateTimeField("-5", rules));
    // The minus sign of an exponent makes no date, although it stands after the first character
    // and "-" is in the shipped list.
    EXPECT_FALSE(IsDateTimeField("1.5E-3", rules));
}

// The entries of a date-and-time rule list: "-" only after the field's first
// character (a leading minus sign makes no date), a word without regard to letter
// case, an empty entry never.
TEST(TextImport, DateTimeRuleEntries) {
    struct TCase {
        TaryString Entries;
        const char* Field;
        bool DateOrTime;
    };
    // A leading minus rules the field out even when more dashes follow, as in "-2019-05-01". One
    // matching entry is enough: "x-y" passes by "-" although "abc" does not occur.
    const TCase cases[] = {
        {{"-"}, "2019-05-01", true}, {{"-"}, "-2019-05-01", false},    {{"-"}, "-5 10", false},
        {{"-"}, "5 10", false},      {{"time"}, "Elapsed TIME", true}, {{""}, "anything", false},
        {{"abc", "-"}, "x-y", true}, {{}, "anything", false},
    };
    for (const TCase& c : cases) {
        // Fresh rules for each case, so that neither the shipped list nor an earlier case can
        // decide the result.
        TImportRules own;
        own.DateTimeChars = c.Entries;
        EXPECT_EQ(IsDateTimeField(c.Field, own), c.DateOrTime) << c.Field;
    }
}

TEST(TextImport, ShippedRuleFiles) {
    const TImportRules& rules = ShippedRules();
    // Only the presence of these entries is checked, so the shipped lists may grow without
    // changing this test.
    for (const char* entry : {" ", ".", "-", ":"}) {
        EXPECT_NE(std::find(rules.RemoveChars.begin(), rules.RemoveChars.end(), entry),
                  rules.RemoveChars.end())
            << "[" << entry << "]";
    }
    for (const char* entry : {"-", ":"}) {
        EXPECT_NE(std::find(rules.DateTimeChars.begin(), rules.DateTimeChars.end(), entry),
                  rules.DateTimeChars.end());
    }
    for (const TaryString* list : {&rules.TimeFilters, &rules.PressFilters}) {
        EXPECT_GE(list->size(), 2u);
    }
    test::TTempDir dir;
    // Nothing was written to this directory: absent rule files must raise an error, not give empty
    // rules.
    EXPECT_THROW(LoadImportRules(dir.Path()), EFileError);
}

} // namespace
} // namespace tavix
