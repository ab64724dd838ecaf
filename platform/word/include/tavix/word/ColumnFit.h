#pragma once
// Column widths laid out for a table's content. Each column needs at least the
// width of its widest piece that a line may not break (a number with its sign,
// a Latin word, one Chinese character with the punctuation that keeps with it)
// and would like the width of its widest text on one line; a text over several
// columns (a group header) needs its widths over the columns it spans. The page
// width is shared out from these, and a table whose pieces cannot all stand side
// by side is split into parts of columns that can.
//
// Widths are measured as upper bounds: a document written with Times New Roman
// and 宋体 is shown with other fonts where those are missing (LibreOffice takes
// DejaVu Serif or Sans, whose digits are a quarter wider), so each Latin
// character counts at the widest of those fonts and a Chinese character at one
// font size. A column laid out from these holds its numbers whole in any of them.

#include "tavix/word/Document.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavix::word {

// The width of a text set on one line at a font size, points: at least what any
// of the fonts above takes.
double TextWidthBound(std::string_view text, double size);

// The pieces of a text a line may break between, in order. Blanks separate
// pieces and are not part of them; a Chinese (wide) character is a piece of its
// own, keeping the closing punctuation after it and the opening punctuation
// before it; a run of other characters is one piece, broken only after a hyphen
// or slash between two letters ("Bilinear-flow"), never inside a number
// ("-4.981", "1.2E-05").
std::vector<std::string> UnbreakablePieces(std::string_view text);

// What a column asks for, points, the cell margins included.
struct TColumnNeed {
    double Min = 0;       // its widest unbreakable piece
    double Preferred = 0; // its widest text on one line
};

// A text that spans the columns First to Last (from 0) of a table.
struct TSpanText {
    int First = 0;
    int Last = 0;
    std::string Text;
};

// The needs of columns from their texts (each column's cells, header and
// values alike) and the texts over several columns, at a font size. A span
// wider than its columns widens them evenly.
std::vector<TColumnNeed> MeasureColumns(const std::vector<std::vector<std::string>>& columns,
                                        const std::vector<TSpanText>& spans, double size);

// Widens the columns under each span, evenly, so that the span's text has the
// room it needs.
void WidenForSpans(std::vector<TColumnNeed>& needs, const std::vector<TSpanText>& spans,
                   double size);

struct TColumnFit {
    std::vector<double> Widths;
    bool Fits = true; // false: the pieces alone are wider than the room
};

// Widths within room points: when the preferred widths fit, each column gets its
// preferred width and the room left over in proportion to it (the table fills
// the text width); when only the minimums fit, each gets its minimum and the room
// left over in proportion to what it lacks of its preferred width (so long texts
// wrap, at their piece boundaries); otherwise the minimums, not fitting.
TColumnFit FitColumns(const std::vector<TColumnNeed>& needs, double room);

// Parts of a table too wide for the room: lists of column indexes, each holding
// the repeated columns (the parameter names, the units) and as many of the other
// columns, in order, as fit beside them at their minimum widths. A column too
// wide alone still gets a part of its own. One part of every column when the
// table fits.
std::vector<std::vector<int>> SplitColumns(const std::vector<TColumnNeed>& needs, double room,
                                           const std::vector<int>& repeated);

// The needs of a table's grid columns from its cells as written: each cell's
// text at the table's largest run size (the paragraph's style size without one),
// or at size when it is given; a cell over several grid columns counts as a span.
std::vector<TColumnNeed> MeasureTableColumns(const TTable& table, const TStyleSheet& styles,
                                             double size = 0);

// Sets every run of the table's cells, and their paragraph marks, to a size.
void SetTableFontSize(TTable& table, double size);

// Gives the table its grid widths (the cells follow from the grid).
void SetColumnWidths(TTable& table, const std::vector<double>& widths);

} // namespace tavix::word
