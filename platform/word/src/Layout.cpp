#include "tavix/word/Layout.h"

#include "LayoutRules.h"

#include "tavix/word/Errors.h"

#include <algorithm>

namespace tavix::word {
namespace {

constexpr double kEps = 0.01;

layout::TGrid GridOf(const TPageSetup& page) {
    return {page.LinePitch(), page.LinesPerPage > 0};
}

// A synthetic paragraph for a contents entry, measured like the real one.
TParagraph TocParagraph(const TTocEntry& e) {
    TParagraph p;
    p.StyleId = "TOC" + std::to_string(e.Level);
    p.AddText(e.Text);
    p.AddBreak(TInlineKind::Tab);
    p.AddText(e.Page);
    return p;
}

} // namespace

void TLayoutTracker::Invalidate(size_t block) {
    Valid_ = std::min(Valid_, block > 0 ? block - 1 : 0);
}

const TLayoutTracker::TPlace& TLayoutTracker::Place(size_t block) {
    if (block >= Doc_.Body.size()) {
        throw EWordError("Layout: block " + std::to_string(block) + " does not exist");
    }
    Measure();
    return Places_[block];
}

int TLayoutTracker::PageCount() {
    Measure();
    return After_.empty() ? 0 : After_.back().Page + 1;
}

bool TLayoutTracker::KeepsWith(size_t block) const {
    const auto* p =
        block < Doc_.Body.size() ? std::get_if<TParagraph>(Doc_.Body[block].get()) : nullptr;
    if (!p || p->EndsSection) {
        return false;
    }
    TParagraphFormat f = Doc_.Styles.ResolvedParagraph(p->StyleId);
    f.MergeFrom(p->Format);
    return f.KeepNext.value_or(false);
}

// As LibreOffice 7.4 keeps paragraphs together: a chain of paragraphs that keep
// with the next one and ends at a table moves as a whole with the table's header
// rows and first row (a heading over a caption over a table); elsewhere a
// paragraph keeps only with the first line of the next one (all of it when it
// keeps its lines), and when that one moves on because of what it keeps with in
// turn, the paragraph stays (a 16 pt heading over a 14 pt one over a line of
// text that fits no longer: the first heading stays at the foot of the page).
// Word moves every such chain as a whole.
double TLayoutTracker::KeptHeight(size_t block, const TState& s, double above, int depth) const {
    if (block >= Doc_.Body.size()) {
        return 0;
    }
    const TPageSetup& page =
        Doc_.Sections[std::min<size_t>(s.Section, Doc_.Sections.size() - 1)].Page;
    const layout::TGrid grid = GridOf(page);
    const TBlock& b = *Doc_.Body[block];
    if (const auto* p = std::get_if<TParagraph>(&b)) {
        const auto m = layout::MeasureParagraph(*p, Doc_.Styles, page.TextWidth(), grid);
        TParagraphFormat f = Doc_.Styles.ResolvedParagraph(p->StyleId);
        f.MergeFrom(p->Format);
        const double before = std::max(0.0, m.SpaceBefore - above);
        size_t end = block;
        while (KeepsWith(end) && end - block < 8) {
            ++end;
        }
        if (KeepsWith(block) && depth < 8 && end < Doc_.Body.size() &&
            std::holds_alternative<TTable>(*Doc_.Body[end])) {
            return before + m.LinesHeight() + m.SpaceAfter +
                   KeptHeight(block + 1, s, m.SpaceAfter, depth + 1);
        }
        return before + (f.KeepLines.value_or(false) ? m.LinesHeight() : m.FirstLineHeight);
    }
    if (const auto* t = std::get_if<TTable>(&b); t && t->RowCount() > 0) {
        double rows = 0;
        for (int r = 1; r <= t->RowCount(); ++r) {
            rows += layout::RowHeight(*t, r, Doc_.Styles, grid);
            if (!t->Rows[r - 1].Header) {
                break;
            }
        }
        return t->OutsideBorder + rows;
    }
    return grid.Pitch;
}

// What a block of a section is measured in: the text width, the body's height
// and the line grid.
struct TLayoutTracker::TRoom {
    double Width;
    double Height;
    layout::TGrid Grid;
};

// Where a block's lines land: its place, marked at its first line.
struct TLayoutTracker::TPlacing {
    TPlace Place;
    bool First = true;
    // A line (or row) whose top is lineTop on page; the block's own top is top.
    void Line(int page, double top, double lineTop) {
        if (First) {
            Place.Page = page;
            Place.Top = top;
            First = false;
        }
        Place.LastLineTop = lineTop;
    }
};

// One pass over the body's blocks from the first one not measured, carrying the
// page state (page, height used, section, space above) from block to block.
void TLayoutTracker::Measure() {
    const size_t n = Doc_.Body.size();
    if (Valid_ >= n && Places_.size() == n) {
        return;
    }
    Valid_ = std::min(Valid_, n);
    Places_.resize(n);
    After_.resize(n);
    TState s = Valid_ == 0 ? TState{} : After_[Valid_ - 1];
    if (Valid_ == 0) {
        SectionPages_.assign(1, {0, 0});
    } else {
        while (!SectionPages_.empty() && SectionPages_.back().second > s.Section) {
            SectionPages_.pop_back();
        }
    }
    for (size_t i = Valid_; i < n; ++i) {
        EnterSection(i, s);
        const TPageSetup& page =
            Doc_.Sections[std::min<size_t>(s.Section, Doc_.Sections.size() - 1)].Page;
        const TRoom room{page.TextWidth(), layout::BodyHeight(Doc_, s.Section), GridOf(page)};
        TPlacing placing;
        const TBlock& block = *Doc_.Body[i];
        if (const auto* p = std::get_if<TParagraph>(&block)) {
            PlaceParagraph(*p, i, room, s, placing);
        } else if (const auto* t = std::get_if<TTable>(&block)) {
            PlaceTable(*t, room, s, placing);
        } else {
            PlaceToc(std::get<TToc>(block), room, s, placing);
        }
        if (placing.First) { // an empty table
            placing.Place.Page = s.Page;
            placing.Place.Top = placing.Place.LastLineTop = s.Y;
        }
        placing.Place.LastPage = s.Page;
        placing.Place.Bottom = s.Y;
        Places_[i] = placing.Place;
        After_[i] = s;
    }
    Valid_ = n;
}

// A block after a paragraph that ends a section starts the next section, on a
// new page when that section starts on one.
void TLayoutTracker::EnterSection(size_t block, TState& s) {
    if (block == 0) {
        return;
    }
    const auto* prev = std::get_if<TParagraph>(Doc_.Body[block - 1].get());
    if (!prev || !prev->EndsSection) {
        return;
    }
    ++s.Section;
    const auto& next = Doc_.Sections[std::min<size_t>(s.Section, Doc_.Sections.size() - 1)];
    if (next.Start == TSectionStart::NextPage && s.Y > 0) {
        ++s.Page;
        s.Y = 0;
        s.After = 0;
    }
    SectionPages_.push_back({s.Page, s.Section});
}

// The space a paragraph's space before adds to the one after the paragraph above it.
double TLayoutTracker::SpaceBefore(const layout::TParagraphMeasure& m, const TState& s) {
    return std::max(0.0, m.SpaceBefore - s.After);
}

// Places the lines of one measured paragraph; need is what must fit on the page
// with its first line (more when it keeps its lines or its next block), from the
// space before it.
void TLayoutTracker::PlaceLines(const layout::TParagraphMeasure& m, double need, const TRoom& room,
                                TState& s, TPlacing& placing) {
    double y = s.Y + SpaceBefore(m, s);
    if (s.Y > 0 && s.Y + need > room.Height + kEps) {
        ++s.Page;
        s.Y = 0;
        y = 0; // run onto the next page: its space before is dropped
    }
    for (int line = 0; line < m.Lines; ++line) {
        const double h = line == 0 ? m.FirstLineHeight : m.LineHeight;
        if (y > 0 && y + h > room.Height + kEps) {
            ++s.Page;
            y = 0;
        }
        placing.Line(s.Page, y, y);
        y += h;
    }
    s.Y = y + m.SpaceAfter;
    s.After = m.SpaceAfter;
}

// A paragraph, piece by piece between its page breaks.
void TLayoutTracker::PlaceParagraph(const TParagraph& p, size_t block, const TRoom& room, TState& s,
                                    TPlacing& placing) const {
    TParagraphFormat f = Doc_.Styles.ResolvedParagraph(p.StyleId);
    f.MergeFrom(p.Format);
    size_t from = 0;
    for (size_t k = 0; k <= p.Content.size(); ++k) {
        const bool end = k == p.Content.size();
        if (!end && p.Content[k].Kind != TInlineKind::PageBreak) {
            continue;
        }
        // A page break that ends the paragraph leaves no line after it.
        const bool empty = std::all_of(
            p.Content.begin() + static_cast<std::ptrdiff_t>(from),
            p.Content.begin() + static_cast<std::ptrdiff_t>(k), [](const TInline& i) {
                return i.Kind == TInlineKind::BookmarkStart || i.Kind == TInlineKind::BookmarkEnd;
            });
        if (end && from > 0 && empty) {
            break;
        }
        const auto m = layout::MeasureParagraph(p, Doc_.Styles, room.Width, room.Grid, from, k);
        const double lines = m.LinesHeight();
        double need = SpaceBefore(m, s) + m.FirstLineHeight;
        if (f.KeepLines.value_or(false)) {
            need = SpaceBefore(m, s) + lines;
        }
        if (end && f.KeepNext.value_or(false)) {
            need = SpaceBefore(m, s) + lines + m.SpaceAfter +
                   KeptHeight(block + 1, s, m.SpaceAfter, 0);
        }
        PlaceLines(m, std::min(need, room.Height), room, s, placing);
        if (!end) { // the page break: what follows starts the next page
            ++s.Page;
            s.Y = 0;
            s.After = 0;
        }
        from = k + 1;
    }
}

// A table's rows, its header rows repeated on every page it runs onto.
void TLayoutTracker::PlaceTable(const TTable& t, const TRoom& room, TState& s,
                                TPlacing& placing) const {
    double header = 0;
    for (int r = 1; r <= t.RowCount() && t.Rows[r - 1].Header; ++r) {
        header += layout::RowHeight(t, r, Doc_.Styles, room.Grid);
    }
    // The table's outside lines stand above its first row and under its last on
    // every page it spans: a row fits with the line under it.
    const double edge = t.OutsideBorder;
    double y = s.Y + edge;
    for (int r = 1; r <= t.RowCount(); ++r) {
        const double h = layout::RowHeight(t, r, Doc_.Styles, room.Grid);
        if (y > edge + kEps && y + h + edge > room.Height + kEps) {
            ++s.Page;
            y = edge + (t.Rows[r - 1].Header ? 0 : header);
        }
        placing.Line(s.Page, y - edge, y);
        y += h;
    }
    if (t.RowCount() > 0) {
        s.Y = y + edge;
        s.After = 0;
    }
}

// A table of contents: a line per entry and the paragraph that ends the field.
void TLayoutTracker::PlaceToc(const TToc& toc, const TRoom& room, TState& s,
                              TPlacing& placing) const {
    std::vector<TParagraph> lines;
    for (const auto& e : toc.Entries) {
        lines.push_back(TocParagraph(e));
    }
    lines.emplace_back();
    for (const auto& p : lines) {
        const auto m = layout::MeasureParagraph(p, Doc_.Styles, room.Width, room.Grid);
        PlaceLines(m, SpaceBefore(m, s) + m.FirstLineHeight, room, s, placing);
    }
}

std::string TLayoutTracker::PageLabel(int page) {
    Measure();
    int number = 1, firstPage = 0;
    TPageNumberFormat format = TPageNumberFormat::Decimal;
    for (size_t k = 0; k < SectionPages_.size() && SectionPages_[k].first <= page; ++k) {
        const auto [start, sectionIndex] = SectionPages_[k];
        const TSection& section =
            Doc_.Sections[std::min<size_t>(sectionIndex, Doc_.Sections.size() - 1)];
        number = section.StartNumber ? *section.StartNumber : number + (start - firstPage);
        firstPage = start;
        format = section.NumberFormat.value_or(TPageNumberFormat::Decimal);
    }
    return FormatPageNumber(number + (page - firstPage), format);
}

std::string FormatPageNumber(int number, TPageNumberFormat format) {
    switch (format) {
    case TPageNumberFormat::Decimal:
        break;
    case TPageNumberFormat::UpperRoman:
    case TPageNumberFormat::LowerRoman: {
        if (number <= 0 || number >= 4000) {
            break;
        }
        static const std::pair<int, const char*> kRoman[] = {
            {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
            {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
        std::string text;
        for (auto [value, digits] : kRoman) {
            for (; number >= value; number -= value) {
                text += digits;
            }
        }
        if (format == TPageNumberFormat::LowerRoman) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        }
        return text;
    }
    case TPageNumberFormat::UpperLetter:
    case TPageNumberFormat::LowerLetter: {
        if (number <= 0) {
            break;
        }
        const char base = format == TPageNumberFormat::UpperLetter ? 'A' : 'a';
        return std::string(static_cast<size_t>((number - 1) / 26 + 1),
                           static_cast<char>(base + (number - 1) % 26));
    }
    }
    return std::to_string(number);
}

} // namespace tavix::word
