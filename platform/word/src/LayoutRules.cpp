#include "LayoutRules.h"

#include "tavix/word/ColumnFit.h"

#include <algorithm>
#include <cmath>

namespace tavix::word::layout {
namespace {

// The height of a line of text, in font sizes, as LibreOffice 7.4 sets the report's
// fonts here (宋体, 黑体 and Times New Roman substituted: Noto CJK for Chinese
// characters, DejaVu for the rest), single spaced, measured from the lines'
// positions on rendered pages (pdftotext -bbox):
//   Latin text:   9 pt 10.5, 10.5 pt 12.2, 12 pt 14.0, 14 pt 16.3, 16 pt 18.6 pt
//                 (bold, 宋体 and 黑体 the same), so 1.164 font sizes; an empty
//                 paragraph too, whatever its fonts;
//   Chinese text: 9 pt 13.05, 10.5 pt 15.2, 12 pt 17.4, 14 pt 20.3, 16 pt 23.15 pt
//                 (the same, and a line mixing Chinese and Latin text), so 1.448
//                 font sizes.
// On the line grid (42 lines of 16.65 pt on A4) a line takes the grid lines it
// needs: a 14 pt Latin heading one, a 12 pt Chinese line two; table cells too.
// Word sets Times New Roman at about 1.15 font sizes and 宋体 by its own
// metrics; the factors are LibreOffice's, rounded up, which the contents' page
// numbers are checked against (Word updates them on opening).
constexpr double kLatinLineFactor = 1.165;
constexpr double kChineseLineFactor = 1.45;

bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// A paragraph's line of a natural height (its font's, or its picture's) in the
// paragraph's spacing; first: the paragraph's first line. On the grid a line
// takes the grid lines it needs, and a spacing of more than one line multiplies
// them (1.5 lines of 10.5 pt: 25 pt); LibreOffice 7.4 gives the first line of a
// paragraph only the spacing beyond single of its natural height on top of its
// grid lines: 1.5 lines of 10.5 pt Latin text 16.65 + 0.5 * 12.2 = 22.75 pt
// (measured 22.7), of 14 pt 24.8 pt (24.8), of 12 pt Chinese text 33.3 + 0.5 *
// 17.4 = 42 pt (42.0), where Word gives the first line the grid lines multiplied
// too. Off the grid the spacing multiplies the natural height (1.5 lines of
// 14 pt Latin text: 24.4 pt).
double LineOf(double natural, const TParagraphFormat& f, const TGrid& grid, bool first) {
    const bool snap = grid.On && f.SnapToGrid.value_or(true);
    const double base =
        snap ? grid.Pitch * std::max(1.0, std::ceil(natural / grid.Pitch - 1e-6)) : natural;
    const TLineSpacing spacing = f.LineSpacing.value_or(TLineSpacing{});
    switch (spacing.Rule) {
    case TLineRule::Exact:
        return spacing.Value;
    case TLineRule::AtLeast:
        return std::max(spacing.Value, base);
    case TLineRule::Multiple:
        break;
    }
    return snap && first ? base + (spacing.Value - 1) * natural : base * spacing.Value;
}

} // namespace

std::vector<TCodePoint> DecodeUtf8(std::string_view text) {
    std::vector<TCodePoint> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xF0) {
            n = 4, cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3, cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2, cp = c & 0x1F;
        }
        n = std::min(n, text.size() - i);
        for (size_t k = 1; k < n; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back({cp, i, n});
        i += n;
    }
    return out;
}

double LineFactor(std::string_view text) {
    for (const TCodePoint& c : DecodeUtf8(text)) {
        if (IsWide(c.Cp)) {
            return kChineseLineFactor;
        }
    }
    return kLatinLineFactor;
}

double TextWidth(std::string_view text, double size) {
    double em = 0;
    for (const TCodePoint& c : DecodeUtf8(text)) {
        em += c.Cp == ' ' ? 0.25 : c.Cp < 0x80 ? 0.5 : IsWide(c.Cp) ? 1.0 : 0.55;
    }
    return em * size;
}

TParagraphMeasure MeasureParagraph(const TParagraph& p, const TStyleSheet& styles, double width,
                                   const TGrid& grid, size_t from, size_t to) {
    TParagraphFormat f = styles.ResolvedParagraph(p.StyleId);
    f.MergeFrom(p.Format);
    const TRunFormat base = styles.ResolvedRun(p.StyleId);
    auto sizeOf = [&](const TRunFormat& own) {
        return own.Size ? *own.Size : base.Size.value_or(10.5);
    };
    // textWidth estimates the text as Word sets it (what RowIsExact judges by);
    // setWidth is LibreOffice's DejaVu, wider, from which the lines are counted.
    double font = 0, line = 0, picture = 0, textWidth = 0, setWidth = 0;
    int breaks = 0;
    to = std::min(to, p.Content.size());
    for (size_t i = from; i < to; ++i) {
        const TInline& item = p.Content[i];
        switch (item.Kind) {
        case TInlineKind::Text:
            font = std::max(font, sizeOf(item.Format));
            line = std::max(line, sizeOf(item.Format) * LineFactor(item.Text));
            textWidth += TextWidth(item.Text, sizeOf(item.Format));
            setWidth += TextWidthBound(item.Text, sizeOf(item.Format));
            break;
        case TInlineKind::Tab:
            textWidth += 2 * sizeOf(item.Format);
            setWidth += 2 * sizeOf(item.Format);
            break;
        case TInlineKind::LineBreak:
            ++breaks;
            break;
        case TInlineKind::Picture:
            if (!item.Drawing.Anchored) {
                picture = std::max(picture, item.Drawing.Height);
                textWidth += item.Drawing.Width;
                setWidth += item.Drawing.Width;
            }
            break;
        default:
            break;
        }
    }
    if (font == 0) { // an empty paragraph: a Latin line of its mark's font
        font = sizeOf(p.MarkFormat);
        line = font * kLatinLineFactor;
    }
    TParagraphMeasure m;
    m.SpaceBefore = f.SpaceBefore.value_or(0);
    m.SpaceAfter = f.SpaceAfter.value_or(0);
    m.FirstLineHeight = LineOf(std::max(line, picture), f, grid, true);
    m.LineHeight = LineOf(std::max(line, picture), f, grid, false);
    const double indent = f.LeftIndent.value_or(0) + std::max(0.0, f.FirstLineIndent.value_or(0));
    const double avail = std::max(width - indent, font);
    m.Lines = std::max(1, static_cast<int>(std::ceil(setWidth / avail - 1e-9))) + breaks;
    m.TextWidth = textWidth;
    return m;
}

namespace {

// Lines and height of a cell's content, and the widest line against the width.
struct TCellMeasure {
    double Height = 0;
    int Lines = 0;
    double Fill = 0; // widest text / usable width
};

TCellMeasure MeasureCell(const TTable& t, int row, int column, const TStyleSheet& styles,
                         const TGrid& grid) {
    const double width = std::max(1.0, t.CellWidth(row, column) - 2 * kCellMargin);
    TCellMeasure m;
    for (const auto& p : t.Cell(row, column).Paragraphs) {
        const TParagraphMeasure pm = MeasureParagraph(p, styles, width, grid);
        m.Height += pm.Height();
        m.Lines += pm.Lines;
        m.Fill = std::max(m.Fill, pm.TextWidth / width);
    }
    return m;
}

} // namespace

bool RowIsExact(const TTable& t, int row, const TStyleSheet& styles) {
    const TRow& r = t.Rows[row - 1];
    if (r.HeightRule == THeightRule::Exact) {
        return true;
    }
    if (r.HeightRule != THeightRule::ExactWhenOneLine) {
        return false;
    }
    for (int c = 1; c <= static_cast<int>(r.Cells.size()); ++c) {
        // Without the grid: a row written exact is not snapped to it either.
        const TCellMeasure m = MeasureCell(t, row, c, styles, TGrid{});
        if (m.Lines > 1 || m.Fill > 0.8 || m.Height > r.Height + 1e-6) {
            return false;
        }
    }
    return true;
}

double RowHeight(const TTable& t, int row, const TStyleSheet& styles, const TGrid& grid) {
    const TRow& r = t.Rows[row - 1];
    if (RowIsExact(t, row, styles)) {
        return r.Height;
    }
    double content = 0;
    for (int c = 1; c <= static_cast<int>(r.Cells.size()); ++c) {
        if (r.Cells[c - 1].VMerge != TVMerge::Continue) {
            content = std::max(content, MeasureCell(t, row, c, styles, grid).Height);
        }
    }
    return r.HeightRule == THeightRule::Auto ? content : std::max(content, r.Height);
}

namespace {

// The header or footer of a kind that section `section` shows: its own, or the
// one it is linked to in a section before it.
const THeaderFooter* ShownPart(const TDocument& doc, size_t section, bool header, int kind) {
    for (size_t k = std::min(section + 1, doc.Sections.size()); k-- > 0;) {
        const auto& parts = header ? doc.Sections[k].Headers : doc.Sections[k].Footers;
        if (parts[static_cast<size_t>(kind)]) {
            return parts[static_cast<size_t>(kind)].get();
        }
    }
    return nullptr;
}

// The height of a header's or footer's paragraphs, each line a grid line at least.
double PartHeight(const THeaderFooter& part, const TStyleSheet& styles, double width,
                  const TGrid& grid) {
    double height = 0;
    for (const TParagraph& p : part.Paragraphs) {
        const TParagraphMeasure m = MeasureParagraph(p, styles, width, grid);
        height += m.SpaceBefore + std::max(grid.Pitch, m.FirstLineHeight) +
                  (m.Lines - 1) * std::max(grid.Pitch, m.LineHeight) + m.SpaceAfter;
    }
    // A header without paragraphs is still written with an empty one.
    return std::max(height, grid.Pitch);
}

} // namespace

double BodyHeight(const TDocument& doc, size_t section) {
    if (doc.Sections.empty()) {
        return TPageSetup{}.TextHeight();
    }
    section = std::min(section, doc.Sections.size() - 1);
    const TSection& s = doc.Sections[section];
    const TPageSetup& page = s.Page;
    const TGrid grid{page.LinePitch(), page.LinesPerPage > 0};
    double header = 0, footer = 0;
    // The first page's header or footer counts where the section has one.
    for (int kind = 0; kind <= (s.TitlePage ? 1 : 0); ++kind) {
        if (const THeaderFooter* h = ShownPart(doc, section, true, kind)) {
            header = std::max(header, page.HeaderDistance +
                                          PartHeight(*h, doc.Styles, page.TextWidth(), grid) +
                                          grid.Pitch - page.TopMargin);
        }
        if (const THeaderFooter* f = ShownPart(doc, section, false, kind)) {
            footer = std::max(footer, page.FooterDistance +
                                          PartHeight(*f, doc.Styles, page.TextWidth(), grid) -
                                          page.BottomMargin);
        }
    }
    return page.TextHeight() - header - footer;
}

} // namespace tavix::word::layout
