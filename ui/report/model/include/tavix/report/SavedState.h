#pragma once
// The report's saved state: which rows the user outputs and the values the report
// keeps from one use of the report window to the next, in two settings files:
//   the content file   Report/<language>/<fluid>/<kind>_content.srpt
//   Additional_Info.ini Report/<language>/Additional_Info.ini
// each read from the user's copy over the installed one and written to the user's
// copy alone (tavix/core/ReportFiles.h).
//
// Lines. A row of an item table is saved under its position ("0", "1" ...) as its
// output flag "-1" or "0"; a row that keeps a value (DataFlag 2) adds the value
// and the document it was kept for:   4=-1,"Oil producer (flowing)",/data/w1.tavix
// The fluid properties' rows keep the positions of their fluid's full list of
// records (TReportData::StateKey): a record that is no longer a row of a fluid
// keeps its position and its line, so a file saved before it was left out and
// one saved after read the same rows the same way.
// Record and result rows save their flag alone ("-1"/"0" by position in
// [LayerParamTable1]; "1"/"0" under the result's key in the result sections). The
// history lists of [Additional] are comma texts of their entries.
//
// Form. Values are comma texts (CommaText.h) of items in which "\" is written
// "\\", line breaks "\n" and "\r", a tab "\t" and any other control character
// "\xHH"; an item holding a comma, a blank or a quote is quoted. Numbers are
// written with "." and dates as 2024-05-06. Those rules hold for files that carry
// the format mark; a file without it (written by the earlier program) is read by
// that program's rules: a row line is its flag, and the whole text after the first
// comma is its value (blanks and commas included), numbers may carry a decimal
// comma and dates the locale's form (2024/5/6, 6.5.2024); the results of the
// multi-well semi-log fit kept under the earlier codes ("92_17.11" kh/μ,
// "92_17.10" pL, "92_20.10" S) are renamed to the system's ("92_17.5", "92_17.11",
// "92_17.2"). Such a file is converted in memory when read and written whole in
// the new form, with the mark, at its next save.
//
// Kept values belong to the document they were kept for: the fill applies one only
// to that document, and only to a text the document holds empty; a value the
// document holds, and every number (base parameters), is never overwritten.

#include "tavix/core/CivilDate.h"
#include "tavix/core/IniFile.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/Templates.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

// ---- Value forms ----------------------------------------------------------------------------

// 2024-05-06.
std::string FormatReportDate(const TCivilDate& date);
// A date in the form written (2024-05-06), or as the earlier program wrote it:
// year first with "-", "/" or "." between the parts (2024/5/6), or day first with
// "." (6.5.2024); a time after a blank is ignored. None for another text or a day
// that does not exist.
std::optional<TCivilDate> ParseReportDate(std::string_view text);
// A number written with "." (or with a single decimal comma, as the earlier
// program wrote it in such a locale). EConvertError for another text.
double ParseReportNumber(std::string_view text);
// The shortest form of at most 15 significant digits, with ".".
std::string FormatReportNumber(double x);

// The escapes of the new form, and back (an unknown escape stays as it is).
std::string EscapeStateText(std::string_view text);
std::string UnescapeStateText(std::string_view text);

// ---- Entries --------------------------------------------------------------------------------

// One saved entry as its parts: the output flag, then the kept value, then the
// document the value was kept for.
struct TStateEntry {
    std::vector<std::string> Parts;

    bool Empty() const { return Parts.empty(); }
    // The flag part: a number (non-zero is true) or "True"/"False" in any case;
    // whenMissing without parts. EConvertError for another text.
    bool Flag(bool whenMissing) const;
    // The kept value, when the entry holds one kept for this document (a non-empty
    // key); nullptr otherwise.
    const std::string* KeptValueFor(std::string_view documentKey) const;
};
// A row line: "-1" or "0", and when given the kept value with its document.
TStateEntry RowEntry(bool out, const std::string* keptValue = nullptr,
                     std::string_view documentKey = {});
// A result line: "1" or "0".
TStateEntry ResultEntry(bool out);

// Section names of the saved state.
inline constexpr std::string_view kCoverSection = "CoverTable";         // Additional_Info.ini
inline constexpr std::string_view kHistorySection = "Additional";       // Additional_Info.ini
inline constexpr std::string_view kMultiWellTpSection = "Muliti_IS_TP"; // Additional_Info.ini
inline constexpr std::string_view kLayerRowsSection = "LayerParamTable1";
// The export window's choices kept between exports (Additional_Info.ini): key
// "RawData", the test data in the appendix: "True" all of it, "False" none,
// "Thinned" the points the analysis plots show. A build that knows only "True"
// and "False" reads "Thinned" as "False": the short appendix it can write.
inline constexpr std::string_view kExportChoicesSection = "ExportChoices";
inline constexpr std::string_view kRawDataKey = "RawData";
enum class TRawDataChoice { All, Thinned, None };
// The stored text of a choice, and the choice of a stored text ("true", "1" and
// "-1" all, "thinned" thinned, whatever the case; any other text none; an
// empty text no choice kept).
std::string_view RawDataChoiceText(TRawDataChoice choice);
std::optional<TRawDataChoice> ParseRawDataChoice(std::string_view text);
// The well-data section of a well kind: 1 "WellBaseInfoTable1", 2
// "WellBaseInfoTable2", any other "WellBaseInfoTable".
std::string_view WellDataSection(int wellKind);
// The section of an item table's rows (0, 21 by well kind, 24, 31, 32, 231, 341)
// or of a result table's flags (44, 45, 6157, 6158, 6159, 6160, 6161, 6175, 6182, 6193); empty for
// another id.
std::string_view StateSectionOf(int tableId, int wellKind);

// ---- Files ----------------------------------------------------------------------------------

class TReportStateFile {
public:
    // Reads the user's file (when it exists) and the installed one (when given and
    // present), each by its own form; a file without the mark is converted in memory.
    // Lines that cannot be read (not a section, key or comment; an entry whose flag
    // is not a Boolean or whose quote is not closed) are skipped, and one notice
    // through the notifier names the file and the lines. EFileError when a file
    // exists but cannot be read.
    TReportStateFile(std::filesystem::path userFile, std::filesystem::path installedFile,
                     std::string language);

    const std::filesystem::path& FileName() const { return UserFile_; }
    // Whether the user's file carried the mark when it was read (a missing file counts
    // as marked: it will be written in the new form).
    bool WasMarked() const { return UserMarked_; }
    // The skipped lines of the user's file, by number from 1.
    const std::vector<int>& SkippedLines() const { return Skipped_; }

    // The entry of a key: the user's, else the installed file's; empty when neither
    // holds a readable one.
    TStateEntry Entry(std::string_view section, std::string_view key) const;
    void SetEntry(std::string_view section, std::string_view key, const TStateEntry& entry);
    // A history list of [Additional].
    std::vector<std::string> List(std::string_view section, std::string_view key) const;
    void SetList(std::string_view section, std::string_view key,
                 const std::vector<std::string>& items);
    // A plain value ([Muliti_IS_TP] IS_TP), unescaped.
    std::string Text(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;
    void SetText(std::string_view section, std::string_view key, std::string_view value);

    // Writes the user's file atomically in the new form with the mark, its folder
    // made when missing. EFileError naming the file when it cannot be written; the
    // installed file is never written, and what was set stays in memory.
    void Save();

private:
    struct TSource {
        TIniFile Ini = TIniFile::FromText("");
        std::set<std::string> Unreadable; // section and key, letter case folded
    };
    static std::vector<int> Load(const std::filesystem::path& file, TSource& source, bool& marked);
    const TIniFile* Holder(std::string_view section, std::string_view key) const;
    void Put(std::string_view section, std::string_view key, const std::string& value);

    std::filesystem::path UserFile_;
    std::string Language_;
    TSource User_, Installed_;
    bool UserMarked_ = true;
    std::vector<int> Skipped_;
};

// The two files of a template set.
struct TReportStateFiles {
    TReportStateFile Content;
    TReportStateFile Additional;
};
// Opens the content file and Additional_Info.ini of a set's paths.
TReportStateFiles OpenReportStateFiles(const TTemplateSetPaths& paths, const std::string& language);

// ---- Using the state ------------------------------------------------------------------------

// The kept-value rule: when the entry keeps a value for the item's document
// (TReportDocument::DocumentKey) and the item is bound to a text the document holds
// empty (blanks only), that text becomes the kept value. A text the document holds
// and every number are left alone. True when the document was written.
bool ApplyKeptValue(TReportData& item, const TStateEntry& entry);

// Writes the state of the report's tables: the rows of the item tables 0 (into
// Additional_Info.ini), 21 (the section of the well kind), 231, 24, 31, 32 and 341
// by position (a row's StateKey when it has one), with the kept values of
// DataFlag 2 rows that hold one; the rows of 233 by position; and the flags of the
// result rows of 44, 45, 6157, 6158, 6159, 6160, 6161, 6175, 6182 and 6193 under their StateKey,
// for the tables marked for output ("17.15" never). A table
// that was not filled has no rows and writes nothing, so its lines stay as they
// were. Then both files are saved; EFileError after both were tried when one could
// not be written.
void SaveReportState(const TReportTables& tables, int wellKind, TReportStateFiles& files);

} // namespace tavix
