// The workbook import on workbooks written by other programs (the fixtures of
// platform/xl/tests/make-fixtures, whose expected cell texts the script computes
// with openpyxl's from_excel): the cell texts of every writer and both date
// systems, the record of a gauge sheet, the rows the data-line test keeps, the
// choice of the reader by the file's bytes, and the refused files.

#include "ImportTestSupport.h"

#include "tavix/gaugedata/ImportWorker.h"
#include "tavix/gaugedata/WorkbookImport.h"

#include "XlsxPackage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;

const fs::path kWorkbooks = fs::path(TAVIX_SOURCE_DIR) / "platform/xl/tests/data";

// The lines of an expected-texts file, each cut at its tabs.
std::vector<std::vector<std::string>> ExpectedRows(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(test::ReadAll(file));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t') {
                cells.emplace_back();
            } else {
                cells.back() += c;
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::vector<std::string>> SheetTexts(const fs::path& file) {
    const auto sheet = OpenFirstSheet(file);
    std::vector<std::vector<std::string>> rows;
    std::vector<TSheetCell> cells;
    std::vector<std::string> texts;
    for (int r = 0; r < sheet->RowCount(); ++r) {
        WorkbookRowTexts(*sheet, r, cells, texts);
        rows.push_back(texts);
    }
    return rows;
}

// One table over the fixtures: the same gauge sheet written by xlwt, xlsxwriter
// (shared and inline strings), openpyxl and LibreOffice, as .xls and .xlsx, in
// the 1900 and 1904 date systems and without cell references, reads as the
// same texts; the features sheet shows rich strings, cached formula values,
// booleans, errors and the East Asian date formats.
TEST(WorkbookImport, FixturesGiveTheExpectedCellTexts) {
    const struct {
        const char* File;
        const char* Expected;
    } fixtures[] = {
        {"gauge-xlwt.xls", "gauge.expected.tsv"},
        {"gauge-xlsxwriter.xlsx", "gauge.expected.tsv"},
        {"gauge-xlsxwriter-inline.xlsx", "gauge.expected.tsv"},
        {"gauge-openpyxl.xlsx", "gauge.expected.tsv"},
        {"gauge-libreoffice.xls", "gauge.expected.tsv"},
        {"gauge-libreoffice.xlsx", "gauge.expected.tsv"},
        {"gauge-no-references.xlsx", "gauge.expected.tsv"},
        {"gauge1904-xlwt.xls", "gauge.expected.tsv"},
        {"gauge1904-xlsxwriter.xlsx", "gauge.expected.tsv"},
        {"gauge1904-openpyxl.xlsx", "gauge.expected.tsv"},
        {"features.xlsx", "features.expected.tsv"},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.File);
        const auto expected = ExpectedRows(kWorkbooks / f.Expected);
        const auto actual = SheetTexts(kWorkbooks / f.File);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(actual[r], expected[r]) << "row " << r + 1;
        }
    }
}

// 50 rows with 3 header rows give 47 rows; an empty cell is "0" and reported.
TEST(WorkbookImport, GaugeSheetBecomesARecord) {
    for (const char* file : {"gauge-xlwt.xls", "gauge-openpyxl.xlsx"}) {
        SCOPED_TRACE(file);
        const TImportedRecord record = ImportWorkbookFile(kWorkbooks / file, test::ShippedRules());
        const TDataColumns& columns = record.Columns;
        ASSERT_EQ(columns.GetRowCount(), 47);
        ASSERT_EQ(columns.GetCount(), 6);
        EXPECT_EQ(columns.GetColumn(0).ParamName, "No.");
        EXPECT_EQ(columns.GetColumn(0).Cell(46), "47");
        EXPECT_EQ(record.HeaderLines,
                  (TaryString{"测试井：X1井  压力计：A-17", "日期时间\t日期\t时刻\t压力\t温度",
                              "yyyy/mm/dd hh:mm:ss\tyyyy/mm/dd\thh:mm:ss\tMPa\t℃"}));
        EXPECT_EQ(test::DataCells(columns)[0],
                  (std::vector<std::string>{"2021/03/04 08:00:00", "2021/03/04", "08:00:00", "25",
                                            "85"}));
        EXPECT_EQ(columns.GetColumn(5).Cell(20), "0"); // sheet row 24: the empty temperature
        EXPECT_EQ(ImportReportLines(record.Report, "english"),
                  TaryString{"Line 24: 1 empty cell(s) read as 0"});
        EXPECT_EQ(record.Shape.StartRow, 4);
        EXPECT_EQ(record.Shape.FieldCount, 5);
        EXPECT_EQ(record.Shape.DateTimeFields, (std::vector<bool>{true, true, true, false, false}));
        EXPECT_FALSE(record.Template);
    }
}

fs::path WritePackage(const TTempDir& dir, const std::string& name, const std::string& rows) {
    return dir.Write(
        name,
        xlfuzz::MakePackage(xlfuzz::WorkbookParts(
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
            rows + "</sheetData></worksheet>")));
}

std::string TextCell(const std::string& ref, const std::string& text) {
    return R"(<c r=")" + ref + R"(" t="inlineStr"><is><t>)" + text + "</t></is></c>";
}

// The rows are read as the text import reads lines: dates written as text with
// "/" or 年月日 are data, a later row that is not data is reported, a text with
// a tab or line break stays in its cell, and values beyond 256 columns are
// dropped and reported.
TEST(WorkbookImport, RowsFollowTheTextImportRules) {
    TTempDir dir;
    const fs::path file =
        WritePackage(dir, "rows.xlsx",
                     R"(<row r="1">)" + TextCell("A1", "时间") + TextCell("B1", "压力") + "</row>" +
                         R"(<row r="2">)" + TextCell("A2", "2021/03/04 08:00:00") +
                         R"(<c r="B2"><v>25.5</v></c></row>)" + R"(<row r="3">)" +
                         TextCell("A3", "2021年3月4日 08:01:00") + TextCell("B3", "1.5E-3") +
                         "</row>" + R"(<row r="4">)" + TextCell("A4", "换压力计") + "</row>" +
                         R"(<row r="5">)" + TextCell("A5", "08:02\t00") +
                         R"(<c r="B5"><v>26</v></c><c r="IX5"><v>7</v></c></row>)");
    const TImportedRecord record = ImportWorkbookFile(file, test::ShippedRules());
    EXPECT_EQ(record.HeaderLines, TaryString{"时间\t压力"});
    EXPECT_EQ(record.Columns.GetCount(), kMaxImportFields + 1);
    EXPECT_EQ(record.Columns.GetRowCount(), 3);
    const auto rows = test::DataCells(record.Columns);
    EXPECT_EQ(rows[0][0], "2021/03/04 08:00:00");
    EXPECT_EQ(rows[1][0], "2021年3月4日 08:01:00");
    EXPECT_EQ(rows[1][1], "1.5E-3");
    EXPECT_EQ(rows[2][0], "08:02 00");
    EXPECT_EQ(rows[2][1], "26");
    const TaryString report = ImportReportLines(record.Report, "english");
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[0], "Line 2: 254 empty cell(s) read as 0");
    EXPECT_EQ(report[2], "Line 4: not data, not imported: 换压力计");
    EXPECT_EQ(report[4], "Line 5: holds 258 fields; the fields beyond the file's column count "
                         "were not imported");
}

// DATA.XLSX and a package named .xls are read as .xlsx; a .csv file (any case)
// is a text file for the text import.
TEST(WorkbookImport, FileBytesChooseTheReaderAndCsvGoesToTheTextImport) {
    TTempDir dir;
    const std::string package = test::ReadAll(kWorkbooks / "gauge-xlsxwriter.xlsx");
    for (const char* name : {"DATA.XLSX", "renamed.xls", "no-extension"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir.Write(name, package);
        EXPECT_EQ(OpenFirstSheet(file)->Format(), TWorkbookFormat::Xlsx);
        const TImportedRecord record =
            RunWorkbookImport(file, test::ShippedRules(), test::kShippedTemplates);
        EXPECT_EQ(record.Columns.GetRowCount(), 47);
    }
    EXPECT_EQ(OpenFirstSheet(kWorkbooks / "gauge-xlwt.xls")->Format(), TWorkbookFormat::Xls);
    const fs::path csv = dir.Write("GAUGE.CSV", "Time,Pressure\n0.5,25.1\n1.0,25.3\n");
    const TImportedRecord record =
        RunWorkbookImport(csv, test::ShippedRules(), test::kShippedTemplates);
    EXPECT_EQ(record.Columns.GetRowCount(), 2);
    EXPECT_EQ(test::DataCells(record.Columns)[1], (std::vector<std::string>{"1.0", "25.3"}));
}

// Every file that cannot be read fails on the import worker with its name and
// what is wrong; nothing is handed over.
TEST(WorkbookImport, BadFilesAreRefusedWithTheirReason) {
    const fs::path bad = kWorkbooks / "bad";
    const std::string sheet = "xl/worksheets/sheet1.xml";
    const struct {
        const char* File;
        const char* Text;  // after the file's name
        std::string Where; // the start of the bracket
    } cases[] = {
        {"not-a-workbook.xlsx",
         " is not an Excel workbook (neither an .xlsx zip package nor an "
         ".xls OLE2 compound file).",
         ""},
        {"truncated.xlsx", " is a damaged zip package; nothing was imported.", "[Not a zip"},
        {"bad-checksum.xlsx", " is a damaged zip package; nothing was imported.", "[" + sheet},
        {"oversized-part.xlsx", " holds a part that is too large; nothing was imported.",
         "[" + sheet + ": 2147483632 > 268435456 bytes]"},
        {"entity.xlsx",
         " holds a document type declaration or an entity, which are not read "
         "for safety.",
         "[" + sheet},
        {"string-index.xlsx",
         " refers to a shared string that does not exist; nothing was "
         "imported.",
         "[" + sheet + ": A1: 99 >= 11]"},
        {"bad-xml.xlsx", " holds a part that is not well-formed XML; nothing was imported.",
         "[" + sheet},
        {"missing-sheet.xlsx", " lacks a part of the workbook; nothing was imported.",
         "[" + sheet + "]"},
        {"unknown-version.xls",
         " is a workbook of a version that cannot be read; save it as "
         ".xlsx or as an Excel 97-2003 workbook (.xls) and import it again.",
         "[unknown BIFF version]"},
        {"excel4.xls",
         " is a workbook of a version that cannot be read; save it as .xlsx or as "
         "an Excel 97-2003 workbook (.xls) and import it again.",
         "[Excel 2.x-4.0"},
        {"text-document.xls",
         " is not an Excel workbook (neither an .xlsx zip package nor an .xls "
         "OLE2 compound file).",
         "[an OLE2 file without a workbook stream]"},
    };
    TImportWorker worker;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const fs::path file = bad / c.File;
        ASSERT_TRUE(worker.Start(
            [&](TImportControl& control) {
                return RunWorkbookImport(file, test::ShippedRules(), test::kShippedTemplates,
                                         &control);
            },
            nullptr));
        worker.Wait();
        const TImportOutcome outcome = worker.TakeOutcome();
        EXPECT_EQ(outcome.State, TImportState::Failed);
        EXPECT_FALSE(outcome.Record);
        const std::string text = ImportFailureText(outcome.Error, "english");
        const std::string expected = "The file " + file.string() + c.Text;
        EXPECT_EQ(text.substr(0, expected.size()), expected);
        EXPECT_EQ(text.substr(expected.size(), 1 + c.Where.size()),
                  c.Where.empty() ? "" : " " + c.Where);
    }
    // The same in the other language.
    try {
        ImportWorkbookFile(bad / "entity.xlsx", test::ShippedRules());
        ADD_FAILURE() << "imported";
    } catch (const EWorkbookError& e) {
        EXPECT_EQ(WorkbookErrorText(e, "chinese"),
                  "文件 " + (bad / "entity.xlsx").string() +
                      " 含有文档类型声明或实体，出于安全原因不予读取。 [" + sheet + ": <!DOCTYPE]");
    }
}

TEST(WorkbookImport, StopsBetweenRows) {
    const auto sheet = OpenFirstSheet(kWorkbooks / "gauge-xlsxwriter.xlsx");
    std::atomic<bool> stop{true};
    TImportControl control(&stop, nullptr);
    EXPECT_THROW(ImportWorkbookSheet(*sheet, "gauge.xlsx", test::ShippedRules(), &control),
                 EImportStopped);
    // A sheet without a data row imports nothing.
    TTempDir dir;
    const fs::path words =
        WritePackage(dir, "words.xlsx", R"(<row r="1">)" + TextCell("A1", "说明") + "</row>");
    EXPECT_THROW(ImportWorkbookFile(words, test::ShippedRules()), EImportError);
}

} // namespace
} // namespace tavix
