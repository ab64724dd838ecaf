/*
 * Reads a sheet row by row into an import record. Each row's cells become texts, and the texts
 * joined with tabs decide whether the row is data. Rows before the first data row are kept as
 * header lines, later ones that are not data become notes, and data rows go into the record's
 * columns. RunWorkbookImport chooses between the text import and the workbook path by the file
 * extension. FinishShape runs last, once the first data row and the field count are known.
 */
#include "tavix/gaugedata/WorkbookImport.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/TextUtils.h"
#include "tavix/xl/ExcelDate.h"

#include "ImportRecord.h"
#include "TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace fs = std::filesystem;

namespace tavix {

using importrecord::AddNote;

namespace {

// Rows between two looks at the stop flag and the progress.
constexpr int kCheckEvery = 256;

// The message of each kind of workbook error, in the order of TWorkbookErrorKind.
constexpr const char* kWorkbookErrorKeys[] = {
    "message3031", "message3032", "message3033", "message3034", "message3035", "message3036",
    "message3037", "message3038", "message3039", "message3040", "message3041", "message3042",
    "message3043", "message3044", "message3045", "message3046"};
// WorkbookErrorText indexes the array with the value of the kind, so a kind inserted before
// TooManyColumns needs its key at the same place. The build stops when the counts differ.
static_assert(std::size(kWorkbookErrorKeys) ==
              static_cast<size_t>(TWorkbookErrorKind::TooManyColumns) + 1);

// A value below 1 has no day part and gives the time alone: 0.5 becomes "12:00:00". With the 1900
// date system 43586 gives "2019/05/01" and 43586.5 gives "2019/05/01 12:00:00".
std::string DateText(double v, bool date1904) {
    TExcelDateTime t;
    char text[32];
    if (v < 1) {
        // Subtracting the floor leaves a fraction from 0 up to 1 for negative values too: -0.25
        // becomes 0.75.
        if (!SerialToDateTime(v - std::floor(v), date1904, t)) {
            return FormatGeneral(v);
        }
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
        return text;
    }
    if (!SerialToDateTime(v, date1904, t)) {
        // A serial that cannot be converted keeps its plain number, so the cell does not turn up
        // empty.
        return FormatGeneral(v);
    }
    // The formatted text decides whether there is a time of day, so a fraction that FormatGeneral
    // rounds away leaves the date alone.
    if (FormatGeneral(v).find('.') == std::string::npos) {
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.Year, t.Month, t.Day);
    } else {
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day,
                      t.Hour, t.Minute, t.Second);
    }
    return text;
}

// A tab inside a cell would look like a cell boundary once the row is joined with tabs. The cast
// keeps bytes from 0x80 up out of the first comparison where char is signed, so UTF-8 characters
// stay whole.
std::string WithoutControls(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

} // namespace

std::string WorkbookCellText(const TSheetCell& cell, bool date1904) {
    switch (cell.Type) {
    case TCellType::Empty:
        return {};
    case TCellType::Number:
        return FormatGeneral(cell.Number);
    case TCellType::Date:
        return DateText(cell.Number, date1904);
    case TCellType::Boolean:
        return cell.Number != 0 ? "1" : "0";
    case TCellType::Text:
    case TCellType::Error:
        return WithoutControls(cell.Text);
    }
    return {};
}

// Afterwards texts[c] belongs to cells[c]. The caller passes the same two vectors for each row, so
// their memory is reused.
void WorkbookRowTexts(ISheetReader& sheet, int row, std::vector<TSheetCell>& cells,
                      std::vector<std::string>& texts) {
    sheet.ReadRow(row, cells);
    texts.resize(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
        texts[c] = WorkbookCellText(cells[c], sheet.Date1904());
    }
}

TImportedRecord ImportWorkbookSheet(ISheetReader& sheet, const fs::path& fileName,
                                    const TImportRules& rules, TImportControl* control) {
    const int rows = sheet.RowCount();
    // Cells beyond this count are not imported; a row that has text there gets an ExtraFields
    // note.
    const int fieldCount = std::min(sheet.ColumnCount(), kMaxImportFields);
    TImportedRecord record;
    record.FileName = fileName;
    std::vector<TDataColumn*> targets;
    // One column more than there are fields: column 0 takes the row number and field m goes to
    // column m + 1. The pointers are kept while further columns are added, so AddColumn must not
    // move the earlier ones.
    for (int m = 0; m <= fieldCount; ++m) {
        targets.push_back(&record.Columns.AddColumn());
    }
    targets[0]->ParamName = "No.";

    std::vector<TSheetCell> cells;
    std::vector<std::string> texts;
    std::string line;
    int startRow = 0;
    int dataRows = 0;
    for (int r = 0; r < rows; ++r) {
        // Row 0 passes this test too, so a stop requested early ends the import before any row is
        // read. The exception discards the partly filled record.
        if (control && r % kCheckEvery == 0) {
            control->ThrowIfStopped();
            control->Progress(static_cast<uint64_t>(r), static_cast<uint64_t>(rows));
        }
        WorkbookRowTexts(sheet, r, cells, texts);
        line.clear();
        for (const std::string& text : texts) {
            line += text;
            line += '\t';
        }
        // Line numbers start at 1, which leaves 0 in startRow to mean that no data row has been
        // found yet.
        const int lineNumber = r + 1;
        if (!IsImportDataLine(line, rules)) {
            if (startRow == 0) {
                record.HeaderLines.emplace_back(textscan::Trim(line));
            } else {
                AddNote(record.Report, TImportNoteKind::NotData, lineNumber, 0,
                        textscan::Trim(line));
            }
            continue;
        }
        if (startRow == 0) {
            // The first data row alone settles which fields hold dates or times, either by the
            // cell's type or by its text.
            startRow = lineNumber;
            for (int m = 0; m < fieldCount; ++m) {
                const size_t k = static_cast<size_t>(m);
                record.Shape.DateTimeFields.push_back(cells[k].Type == TCellType::Date ||
                                                      IsDateTimeField(texts[k], rules));
            }
        }
        // Data rows are counted without gaps: if sheet rows 3, 4 and 6 are data, they get 1, 2 and
        // 3. std::to_chars writes no terminating zero, so the length comes from the end pointer.
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, ++dataRows).ptr;
        targets[0]->AppendCell(std::string_view(number, static_cast<size_t>(end - number)));
        int empty = 0;
        // An empty cell is stored as "0", so every column gains one cell per data row. The row
        // must supply at least fieldCount texts, as they are indexed without a check.
        for (int m = 0; m < fieldCount; ++m) {
            const std::string& text = texts[static_cast<size_t>(m)];
            empty += text.empty();
            targets[static_cast<size_t>(m) + 1]->AppendCell(text.empty() ? std::string_view("0")
                                                                         : text);
        }
        if (empty > 0) {
            AddNote(record.Report, TImportNoteKind::EmptyCells, lineNumber, empty, {});
        }
        // The search runs from the right and stops at the first text, so one note carries the last
        // occupied column. With 3 fields kept and texts in columns 4 and 6, it reports 6.
        for (size_t k = texts.size(); k > static_cast<size_t>(fieldCount); --k) {
            if (!texts[k - 1].empty()) {
                AddNote(record.Report, TImportNoteKind::ExtraFields, lineNumber,
                        static_cast<int>(k), {});
                break;
            }
        }
    }
    // A sheet without rows ends here as well.
    if (startRow == 0) {
        throw EImportError(TImportErrorKind::NoDataLine, fileName, 0);
    }
    // The loop reports only multiples of kCheckEvery: with 300 rows its last report is 256, and
    // this call completes it.
    if (control) {
        control->Progress(static_cast<uint64_t>(rows), static_cast<uint64_t>(rows));
    }
    importrecord::FinishShape(record, rules, startRow, fieldCount);
    return record;
}

TImportedRecord ImportWorkbookFile(const fs::path& fileName, const TImportRules& rules,
                                   TImportControl* control, const TWorkbookLimits& limits) {
    const std::unique_ptr<ISheetReader> sheet = OpenFirstSheet(fileName, limits);
    return ImportWorkbookSheet(*sheet, fileName, rules, control);
}

// The extension is compared without regard to ASCII case. Any name that does not end in .csv goes
// to the workbook reader, where templatesFile is not used.
TImportedRecord RunWorkbookImport(const fs::path& fileName, const TImportRules& rules,
                                  const fs::path& templatesFile, TImportControl* control) {
    if (UpperCaseAscii(fileName.extension().string()) == ".CSV") {
        return RunTextImport(fileName, rules, templatesFile, control);
    }
    return ImportWorkbookFile(fileName, rules, control);
}

// The part and the detail follow in brackets: "sheet1" and "row 5" give " [sheet1: row 5]", a
// detail alone gives " [row 5]", and without either there are no brackets.
std::string WorkbookErrorText(const EWorkbookError& error, std::string_view language) {
    auto msg = [&](const char* key) { return GetMessageText(key, language); };
    const char* key = kWorkbookErrorKeys[static_cast<size_t>(error.Kind())];
    std::string text = msg("message3012") + error.FileName().string() + msg(key);
    std::string where = error.Part();
    if (!error.Detail().empty()) {
        where += (where.empty() ? "" : ": ") + error.Detail();
    }
    if (!where.empty()) {
        text += " [" + where + "]";
    }
    return text;
}

} // namespace tavix
