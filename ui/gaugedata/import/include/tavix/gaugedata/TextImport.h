#pragma once
// The import of delimited text and recorder files into the column store.
//
// The file is decoded once at its boundary (UTF-8 with or without mark, UTF-16,
// else GBK) and read in two passes over the text: the first classifies every
// line and counts the rows and fields, the second fills the columns. Both passes
// use one classification and one field splitting, so the second never meets a
// row or a field the first did not count.
//
// Line numbers count from 1 and include blank lines. The lines before the first
// data line are the header lines. From the first data line on every data line is
// a row; a line that is not data (blank lines included) is not a row: it is
// listed with its number in the import report, and nothing else is lost.
//
// A data line is split the way comma texts are: a field ends at a comma or at a
// blank, tab or other control character, a run of those separates once, two
// commas give an empty field between them and double quotes group a field. Two
// adjacent tabs hold an empty field, read as "0". A date written with 年, 月 and 日
// becomes year-month-day, a date with two or more "/" is written with "-", a
// trailing fraction of seconds (10:00:00.250) is dropped, and a date field
// followed directly by a time field is joined into one cell "date time".

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/ImportControl.h"
#include "tavix/gaugedata/ImportTemplates.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Bounds on what one file may hold.
inline constexpr size_t kMaxImportFileBytes = size_t(1) << 30; // 1 GiB
inline constexpr size_t kMaxImportLineBytes = 65536;           // longer lines are not data
inline constexpr int kMaxImportFields = 256;                   // fields kept of a data line
inline constexpr size_t kMaxImportNotes = 10000;               // report lines kept

// The rule lists of the import, from the program's Config folder.
struct TImportRules {
    TaryString RemoveChars;   // "RemoveChar.ini": removed from a line before its digits test
    TaryString DateTimeChars; // "IsDateTimeChars.ini": a field holding one is a date or time
    TaryString TimeFilters;   // "IsHeaderRowChars.ini" [Time_Filters] t
    TaryString PressFilters;  // "IsHeaderRowChars.ini" [Press_Filters] p
};

// Reads the three rule files of <ProgramFolder>/Config. "RemoveChar.ini" and
// "IsDateTimeChars.ini" hold one entry per line, taken as it stands (a line
// holding one blank is the blank); "IsHeaderRowChars.ini" holds comma lists.
// EFileError naming the file when one cannot be read.
TImportRules LoadImportRules(const std::filesystem::path& programFolder);

// True when a line (trimmed) is a data line. The test copy writes every "/" as a
// blank and a 年月日 date as year-month-day; the copy must then pass
// IsNumericDataLine with the rule's RemoveChars.
bool IsImportDataLine(std::string_view line, const TImportRules& rules);

// A field that holds a date or time character of the rules (a leading "-" and
// the sign of an exponent do not count).
bool IsDateTimeField(std::string_view field, const TImportRules& rules);

// The fields of a line by the comma-text rule above (quotes removed).
void SplitImportFields(std::string_view line, std::vector<std::string>& fields);
// Puts "0" between every two adjacent tabs; a line made only of tabs stays.
std::string FillEmptyTabFields(std::string_view line);

// One line the import report lists.
enum class TImportNoteKind {
    NotData,          // after the first data line, not data: not imported
    LongLine,         // longer than kMaxImportLineBytes: not imported
    MissingCells,     // a data line with fewer fields than the file's: missing cells are "0"
    ExtraFields,      // a data line with more fields than the file's: the extra ones are dropped
    TemplateUnusable, // the templates could not be used (Text says why)
    EmptyCells,       // a workbook's data row with empty cells (Fields of them), read as "0"
};

struct TImportNote {
    TImportNoteKind Kind = TImportNoteKind::NotData;
    int LineNumber = 0; // 1-based; 0 for notes about no line
    int Fields = 0;     // the line's fields (MissingCells, ExtraFields); empty cells (EmptyCells)
    std::string Text;   // the line (cut to 80 characters) or the reason
};

struct TImportReport {
    std::vector<TImportNote> Notes; // at most kMaxImportNotes
    size_t NotesLeftOut = 0;        // further notes not kept
    bool Empty() const { return Notes.empty() && NotesLeftOut == 0; }
};

// The texts of the report for the user, one line per note, in the language of
// the message files ("chinese", "english").
TaryString ImportReportLines(const TImportReport& report, std::string_view language);

// What an import hands to the data reception window in one step.
struct TImportedRecord {
    std::filesystem::path FileName;
    // Column 0, titled "No.", numbers the rows "1", "2", ...; columns 1..FieldCount hold the
    // fields, unassigned (NotUsed), the date or time fields marked IsTime only
    // when a template says so.
    TDataColumns Columns;
    TaryString HeaderLines; // trimmed
    TTemplateShape Shape;   // start row, field count, date-time fields, header, flags
    TImportReport Report;
    std::optional<TTemplateMatch> Template; // a saved template that fits, to offer
};

// Failures that leave nothing imported. The message names the file.
enum class TImportErrorKind {
    NotText,    // a zero byte, or bytes that cannot be decoded
    NoDataLine, // nothing in the file is data
    TooLarge,   // larger than kMaxImportFileBytes
};

class EImportError : public ETavixError {
public:
    EImportError(TImportErrorKind kind, std::filesystem::path fileName, int lineNumber);
    TImportErrorKind Kind() const { return Kind_; }
    const std::filesystem::path& FileName() const { return FileName_; }
    int LineNumber() const { return LineNumber_; } // 0 when no line is meant

private:
    TImportErrorKind Kind_;
    std::filesystem::path FileName_;
    int LineNumber_;
};

// The user's text of an import failure, in the language of the message files.
std::string ImportErrorText(const EImportError& error, std::string_view language);

// Imports the bytes of a file (FileName only names it). Control, when given, is
// checked for a stop between lines (EImportStopped) and told the progress in
// bytes over both passes. EImportError for a file that is not text or has no
// data line.
TImportedRecord ImportTextBytes(std::string_view bytes, const std::filesystem::path& fileName,
                                const TImportRules& rules, TImportControl* control = nullptr);
// Reads the file and imports it; EFileError when it cannot be read.
TImportedRecord ImportTextFile(const std::filesystem::path& fileName, const TImportRules& rules,
                               TImportControl* control = nullptr);

// Describes the record's file as the working template of the templates document
// and looks for a saved template that fits; the match (read and checked) goes
// into Record.Template. A templates document without "Sample", or a matching
// template that cannot be read, adds a TemplateUnusable note instead.
void MatchImportTemplate(TImportTemplates& templates, TImportedRecord& record);

// The whole text import as the reception window runs it on its worker: the
// rules and the templates file, the file, the template match.
TImportedRecord RunTextImport(const std::filesystem::path& fileName, const TImportRules& rules,
                              const std::filesystem::path& templatesFile,
                              TImportControl* control = nullptr);

} // namespace tavix
