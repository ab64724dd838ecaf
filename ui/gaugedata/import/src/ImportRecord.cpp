/*
 * Adds notes to an import report up to a fixed number and fills in the shape of a record from its
 * header lines and the import rules.
 */
#include "ImportRecord.h"

#include "TextScan.h"

#include <algorithm>

namespace tavix::importrecord {
namespace {
constexpr size_t kNoteTextChars = 80;
}

void AddNote(TImportReport& report, TImportNoteKind kind, int lineNumber, int fields,
             std::string_view text) {
    if (report.Notes.size() >= kMaxImportNotes) {
        ++report.NotesLeftOut;
        return;
    }
    // A line's text: at most kNoteTextChars characters, never cut inside one.
    size_t end = kind == TImportNoteKind::NotData ? 0 : text.size();
    size_t chars = 0;
    while (end < text.size() && chars < kNoteTextChars) {
        end += textscan::Utf8Length(static_cast<unsigned char>(text[end]));
        ++chars;
    }
    // A character cut short at the end of the text can carry end past it, hence the min. Notes of
    // other kinds keep their whole text.
    report.Notes.push_back(TImportNote{kind, lineNumber, fields,
                                       std::string(text.substr(0, std::min(end, text.size())))});
}

void FinishShape(TImportedRecord& record, const TImportRules& rules, int startRow, int fieldCount) {
    // The header lines must be complete before this call, because both the header text and the
    // caption flags are derived from them.
    record.Shape.StartRow = startRow;
    record.Shape.FieldCount = fieldCount;
    record.Shape.HeaderText.clear();
    for (size_t i = 0; i < record.HeaderLines.size(); ++i) {
        record.Shape.HeaderText += (i ? "\r\n" : "") + record.HeaderLines[i];
    }
    record.Shape.CaptionFlags =
        CaptionFlagsOf(record.HeaderLines, rules.TimeFilters, rules.PressFilters);
}

} // namespace tavix::importrecord
