#pragma once
// The report's additional information: the cover, test-well and test-situation
// items the user enters for the report, each with a tick (shown in the report or
// not) and a value, kept in the user's Additional_Info.ini (the cover and the
// history lists) and content file (the well and test-situation items), never in
// the document. Values are written in the files' own form (quoted where needed,
// line breaks escaped, ISO dates, "." decimals).

#include "tavix/report/SavedState.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct TAdditionalItem {
    enum class TKind { Text, Number, Date, FlagOnly, WellType };
    std::string Key;
    TKind Kind = TKind::Text;
    std::string_view Label;      // the label's text (Chinese; English by the language file)
    std::string_view HistoryKey; // its history list in [Additional]; empty for none
    bool Flag = false;
    std::string Value; // as the control shows it; numbers with ".", dates 2024-05-06
};

struct TAdditionalPanel {
    std::string Section;
    bool InContentFile = false;
    std::vector<TAdditionalItem> Items;
};

class TAdditionalInfo {
public:
    enum : int { Cover = 0, Well = 1, Test = 2 };

    // The three panels of a document of the well type (the well items' section
    // follows it). Nothing is read yet.
    explicit TAdditionalInfo(int wellType);

    std::array<TAdditionalPanel, 3> Panels;

    // Reads all three panels and the history lists, so that OK never writes a
    // panel the user did not see over its stored values. A missing line leaves
    // the item at its default; a value that does not read as its kind stops with
    // EConvertError naming the key. Without a content file the well and test
    // panels keep their defaults.
    void Load(const TReportStateFile& additional, const TReportStateFile* content);

    // The history list of a key, in order of addition.
    const std::vector<std::string>& History(std::string_view historyKey) const;

    // Checks every item, then writes the three panels and the history lists (a
    // non-empty text not yet in its list is appended) and saves both files.
    // EConvertError naming the key when a number or date does not read (nothing is
    // written then); EFileError when a file cannot be written (the items stay as
    // they are, so the user's input is kept). With documentKey (ReportDocumentKey
    // of the open document) each value is kept for that document, so that its
    // report shows it where the document leaves the field empty; a value kept
    // for no document is shown by no report.
    void Save(TReportStateFile& additional, TReportStateFile* content,
              std::string_view documentKey = {});

    TAdditionalItem* Find(int panel, std::string_view key);
    void SetAllFlags(bool flag);

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> Histories_;
};

// A TestDate the earlier program stored with its start time after a "*"
// ("2023-05-06*08:30") split into the date and the start time; false (nothing
// changed) when it has none.
bool SplitTestDateTime(std::string& testDate, std::string& startTime);

} // namespace tavix
