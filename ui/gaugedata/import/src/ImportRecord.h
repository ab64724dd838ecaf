#pragma once
// Pieces of an imported record that the text and the workbook import build
// alike: the notes of the import report and the record's shape.

#include "tavix/gaugedata/TextImport.h"

#include <string_view>

namespace tavix::importrecord {

// Adds a note, or counts it as left out once kMaxImportNotes are kept. A line's
// text (NotData) is kept to 80 characters, never cut inside one.
void AddNote(TImportReport& report, TImportNoteKind kind, int lineNumber, int fields,
             std::string_view text);

// The shape's start row and field count, its header text (the header lines
// joined by CR LF) and caption flags.
void FinishShape(TImportedRecord& record, const TImportRules& rules, int startRow, int fieldCount);

} // namespace tavix::importrecord
