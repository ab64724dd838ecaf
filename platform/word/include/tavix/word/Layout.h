#pragma once
// The layout tracker: an estimate of where each body block of a TDocument lands
// on the pages, without a layout engine. It stands in for Word's answers to
// "where is this paragraph on its page" (Range.Information of the vertical
// position), which the report export asks to size its test-data tables and to
// space its cover page, and it gives the page numbers of the contents.
//
// What it assumes (so what its answers are worth):
//   - paragraph lines from the measures of LayoutRules (character widths by kind,
//     the line heights LibreOffice sets, Chinese text taller than Latin,
//     snapped to the section's line grid), with the paragraph's spacing before
//     and after; as LibreOffice 7.4 sets the report, the space between two
//     paragraphs is the larger of the one's after and the other's before (two
//     headings of 14 pt before and after stand 14 pt apart; Word adds the two),
//     and a paragraph that runs onto the next page drops its space before there
//     (after a page break or at a section's new page it keeps it);
//   - a paragraph that keeps with the next one moves with it as LibreOffice moves
//     it (TLayoutTracker::KeptHeight);
//   - table rows at their written height: rows of one line of text are written
//     exact (THeightRule::ExactWhenOneLine), so a table of numbers takes exactly
//     one grid line a row, as in Word and LibreOffice; longer rows are estimated;
//   - a table's outside lines above its first row and under its last, on every
//     page it spans;
//   - the body's room on a page less what a header or footer takes beyond its
//     margin (layout::BodyHeight);
//   - a row or a paragraph line that does not fit starts the next page, where the
//     table's header rows are repeated; a paragraph that keeps with the next one
//     moves with that one's first line; a page break or a section that starts on
//     a new page starts one.
// Word and LibreOffice break pages by their own measures, so a long run of text
// may end a line or two away from the estimate. The measures are LibreOffice's,
// so the contents' page numbers are those of its rendering; Word, whose spacing
// and lines on the grid are a little taller, updates them when it opens the
// document. Tables of one-line rows take what is counted or less. What must
// start a page therefore starts it with a page break (RowsForNextPart).

#include "tavix/word/Document.h"

#include <string>
#include <vector>

namespace tavix::word {
namespace layout {
struct TParagraphMeasure;
}

class TLayoutTracker {
public:
    explicit TLayoutTracker(const TDocument& doc) : Doc_(doc) {}

    // Where a block lands: its page (from 0) and the tops of its first and last
    // lines and its bottom, in points below the top of the page's text area.
    struct TPlace {
        int Page = 0;
        double Top = 0;
        double LastLineTop = 0;
        int LastPage = 0;
        double Bottom = 0;
    };

    // Marks the blocks from index block on as changed; the next query measures
    // them again. The one before is measured again too, since a paragraph that
    // keeps with the next one moves with it.
    void Invalidate(size_t block = 0);
    const TPlace& Place(size_t block);
    // The number of pages the body takes.
    int PageCount();
    // The page number shown on page `page` (from 0): numbered per section, in the
    // section's format, restarting where a section says so.
    std::string PageLabel(int page);

private:
    struct TState {
        int Page = 0;
        double Y = 0; // points used on the page
        int Section = 0;
        double After = 0; // the space after the paragraph above, part of Y
    };
    const TDocument& Doc_;
    std::vector<TPlace> Places_;
    std::vector<TState> After_;                     // state after each block
    std::vector<std::pair<int, int>> SectionPages_; // first page and section, per section start
    size_t Valid_ = 0;                              // blocks measured

    struct TRoom;    // what a block of a section is measured in
    struct TPlacing; // where a block's lines land

    void Measure();
    void EnterSection(size_t block, TState& s);
    static double SpaceBefore(const layout::TParagraphMeasure& m, const TState& s);
    static void PlaceLines(const layout::TParagraphMeasure& m, double need, const TRoom& room,
                           TState& s, TPlacing& placing);
    void PlaceParagraph(const TParagraph& p, size_t block, const TRoom& room, TState& s,
                        TPlacing& placing) const;
    void PlaceTable(const TTable& t, const TRoom& room, TState& s, TPlacing& placing) const;
    void PlaceToc(const TToc& toc, const TRoom& room, TState& s, TPlacing& placing) const;
    // What must fit on a page with a paragraph that keeps with block: its first
    // line, or all of it and what it keeps with in turn; above is the space after
    // the paragraph above it.
    double KeptHeight(size_t block, const TState& s, double above, int depth) const;
    // Whether block is a paragraph that keeps with the next one.
    bool KeepsWith(size_t block) const;
};

// A page number in a format: 4 -> "IV" in upper Roman.
std::string FormatPageNumber(int number, TPageNumberFormat format);

} // namespace tavix::word
