#pragma once
// The measures behind the layout tracker, shared with the writer (which decides
// from them whether a row of THeightRule::ExactWhenOneLine is written exact).
// They estimate; there is no layout engine. A character is taken as wide as its
// font size when it is a Chinese (wide) character and half of that otherwise
// (TextWidth, Word's fonts), and a paragraph's lines are counted from the wider
// widths LibreOffice's substitutes give (TextWidthBound of ColumnFit); a line is
// as tall as LibreOffice sets its tallest run (LineFactor: Chinese text
// taller than Latin), snapped up to whole grid lines when the section has a line
// grid and the paragraph snaps to it.

#include "tavix/word/Document.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavix::word::layout {

// The page's line grid as a paragraph sees it.
struct TGrid {
    double Pitch = 15.6; // points per grid line
    bool On = false;
};

struct TParagraphMeasure {
    double SpaceBefore = 0;
    double SpaceAfter = 0;
    double FirstLineHeight = 0; // the paragraph's first line
    double LineHeight = 0;      // every line after it
    int Lines = 1;
    double TextWidth = 0; // the paragraph's text set on one line
    // The height of the paragraph's lines, and with its spacing.
    double LinesHeight() const { return FirstLineHeight + (Lines - 1) * LineHeight; }
    double Height() const { return SpaceBefore + LinesHeight() + SpaceAfter; }
};

// A UTF-8 text's code points, each with the byte where it starts and its
// length in bytes (a sequence cut short by the text's end as far as it goes).
struct TCodePoint {
    uint32_t Cp;
    size_t At, Size;
};
std::vector<TCodePoint> DecodeUtf8(std::string_view text);

// The height of a line of a UTF-8 text, in font sizes: that of Chinese text when
// it holds a Chinese (wide) character, that of Latin text otherwise.
double LineFactor(std::string_view text);

// Estimated width of a UTF-8 text at a font size, points.
double TextWidth(std::string_view text, double size);

// A paragraph (or the part of it between page breaks, items [from, to)) set in a
// column width points wide.
TParagraphMeasure MeasureParagraph(const TParagraph& p, const TStyleSheet& styles, double width,
                                   const TGrid& grid, size_t from = 0, size_t to = size_t(-1));

// The height a table row takes, and whether a row of rule ExactWhenOneLine is
// written exact: every cell holds one line that fits with a fifth of the cell to
// spare and no taller than the row.
double RowHeight(const TTable& table, int row, const TStyleSheet& styles, const TGrid& grid);
bool RowIsExact(const TTable& table, int row, const TStyleSheet& styles);

// The height the body has on the pages of section `section`: the text height
// less what the section's header and footer take beyond their margins. A header
// line counts at least one grid line, and LibreOffice keeps about a grid line
// between a header and the body: a one-line header at 56.7 pt under a top margin
// of 70.9 pt takes 19 pt of the body's 700 pt (LibreOffice 7.4 then fits 40
// rows of 16.65 pt where 41 fit without the header). A footer takes only what
// reaches above the bottom margin.
double BodyHeight(const TDocument& doc, size_t section);

// Cell margins of the default table style, points (left and right each).
inline constexpr double kCellMargin = 5.4;

} // namespace tavix::word::layout
