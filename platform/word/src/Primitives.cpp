#include "tavix/word/Primitives.h"

#include "LayoutRules.h"

#include "tavix/word/DocxWriter.h"
#include "tavix/word/Errors.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace tavix::word {
namespace {

constexpr double kTableOutsideBorder = 0.5; // points

TRunFormat Font(const char* name, double size, bool bold) {
    TRunFormat f;
    f.SetFontName(name);
    f.Size = size;
    f.Bold = bold;
    return f;
}

// Column widths of AddTable, points, for tables of 3 to 6 columns.
double ColumnWidth(int column, int columns, int kind, bool narrowColumn4) {
    if (column == 1) {
        switch (kind) {
        case 7:
        case 23:
        case 24:
        case 28:
            return 130;
        case 8:
            return 50;
        case -1:
            return 48;
        default:
            return 110;
        }
    }
    if (kind == -1) {
        return narrowColumn4 && column == 4 ? 48 : 96;
    }
    if (kind == 28) {
        return 100;
    }
    return columns == 3 ? 100 : 80;
}

} // namespace

TWordPrimitives::TWordPrimitives(TCaptionWords words) : Words_(std::move(words)), Layout_(Doc_) {}

TWordPrimitives::TWordPrimitives(TWordPrimitives&& other) noexcept
    : HeadingCounters(other.HeadingCounters), FigureCounter(other.FigureCounter),
      TableCounter(other.TableCounter), Doc_(std::move(other.Doc_)),
      Words_(std::move(other.Words_)), Layout_(Doc_) {}

TDocument& TWordPrimitives::EditDocument() {
    Layout_.Invalidate(0);
    return Doc_;
}

double TWordPrimitives::TextHeight() const {
    return layout::BodyHeight(Doc_, Doc_.Sections.size() - 1);
}
double TWordPrimitives::LineHeight() const {
    return CurrentSection().Page.LinePitch();
}

size_t TWordPrimitives::LastTableBlock() const {
    for (size_t i = Doc_.Body.size(); i-- > 0;) {
        if (std::holds_alternative<TTable>(*Doc_.Body[i])) {
            return i;
        }
    }
    return LastBlock();
}

std::string TWordPrimitives::StyleIdOf(const std::string& styleName) const {
    const TStyle* s = Doc_.Styles.Find(styleName);
    if (!s) {
        throw EWordError("Style '" + styleName + "' does not exist in the document");
    }
    return s->Id;
}

void TWordPrimitives::TableChanged(const TTable& table) {
    for (size_t i = Doc_.Body.size(); i-- > 0;) {
        if (std::get_if<TTable>(Doc_.Body[i].get()) == &table) {
            Layout_.Invalidate(i);
            return;
        }
    }
}

int TWordPrimitives::HeadingLevel(const std::string& styleName) {
    const std::string name = BuiltinStyleName(styleName);
    if (name.size() == 9 && name.compare(0, 8, "heading ") == 0 && name[8] >= '1' &&
        name[8] <= '5') {
        return name[8] - '0';
    }
    return 0;
}

TParagraph& TWordPrimitives::AppendInherited() {
    const TParagraph& prev = Doc_.LastParagraph();
    TParagraph p;
    const TStyle* style = Doc_.Styles.FindId(prev.StyleId);
    p.StyleId = style && !style->Next.empty() ? style->Next : prev.StyleId;
    p.Format.Align = prev.Format.Align;
    p.Format.LeftIndent = prev.Format.LeftIndent;
    p.Format.FirstLineIndent = prev.Format.FirstLineIndent;
    p.MarkFormat = prev.MarkFormat;
    TParagraph& added = Doc_.AppendParagraph() = std::move(p);
    Changed();
    return added;
}

TParagraph& TWordPrimitives::NewParagraph() {
    TParagraph& p = AppendInherited();
    p.SetFont(Font(kFontSong, 10.5, false));
    return p;
}

TParagraph& TWordPrimitives::WriteParagraph(const std::string& text, TAlign align, double size,
                                            const std::string& styleName, bool size10, bool heiti) {
    TParagraph& p = Doc_.LastParagraph();
    if (!styleName.empty()) {
        const std::string styleId = StyleIdOf(styleName);
        const std::string prefix = NextHeadingNumber(styleName, 0);
        p.Format.Align = align;
        p.SetFont(Font(kFontHei, size, false));
        p.AddText(prefix + text);
        p.StyleId = styleId;
        AppendInherited();
    } else {
        p.SetFont(Font(heiti ? kFontHei : kFontSong, size10 ? 10 : size, false));
        p.AddText(text);
        p.Format.Align = align;
        Changed();
    }
    return p;
}

TParagraph& TWordPrimitives::WriteHeading(const std::string& text, TAlign align,
                                          const std::string& styleName, int appendix) {
    TParagraph& p = Doc_.LastParagraph();
    if (styleName.empty()) {
        return p;
    }
    const std::string styleId = StyleIdOf(styleName);
    const std::string prefix = NextHeadingNumber(styleName, appendix);
    p.Format.Align = align;
    // No font of its own: the heading takes its style's.
    p.MarkFormat = {};
    p.AddText(prefix + text, {});
    p.StyleId = styleId;
    AppendInherited();
    return p;
}

TParagraph& TWordPrimitives::WriteTitleLine(const std::string& text, double size, TAlign align,
                                            bool bold) {
    TParagraph& p = Doc_.LastParagraph();
    const TRunFormat f = Font(kFontZhongSong, size, bold);
    p.AddText(text, f);
    p.MarkFormat.MergeFrom(f);
    p.Format.Align = align;
    Changed();
    return p;
}

void TWordPrimitives::DeleteLastParagraphs() {
    const size_t n = Doc_.Body.size();
    if (n < 2 || !std::holds_alternative<TParagraph>(*Doc_.Body[n - 2])) {
        throw EWordError("There is no paragraph before the last one to delete");
    }
    // A section break deleted with the paragraph joins its section to the next one,
    // which keeps its own setup.
    if (std::get<TParagraph>(*Doc_.Body[n - 2]).EndsSection) {
        Doc_.Sections.erase(Doc_.Sections.begin() + Doc_.SectionOfBlock(n - 2));
    }
    Doc_.Body.erase(Doc_.Body.begin() + static_cast<std::ptrdiff_t>(n - 2));
    Doc_.LastParagraph().Content.clear();
    Layout_.Invalidate(Doc_.Body.size() - 1);
}

void TWordPrimitives::InsertBreak(TBreakKind kind) {
    TParagraph& last = Doc_.LastParagraph();
    if (kind == TBreakKind::Page) {
        last.AddBreak(TInlineKind::PageBreak);
    } else {
        last.EndsSection = true;
        // The new section takes the setup of the one it splits from, with its
        // headers and footers linked to it.
        TSection next = Doc_.Sections.back();
        next.Headers = {};
        next.Footers = {};
        next.Start = kind == TBreakKind::SectionNextPage ? TSectionStart::NextPage
                                                         : TSectionStart::Continuous;
        Doc_.Sections.push_back(std::move(next));
    }
    AppendInherited();
}

std::string TWordPrimitives::NextHeadingNumber(const std::string& styleName, int appendix) {
    const int level = HeadingLevel(styleName);
    if (level == 0) {
        return "";
    }
    ++HeadingCounters[level - 1];
    for (int k = level; k < 5; ++k) {
        HeadingCounters[k] = 0;
    }
    if (level == 1) {
        FigureCounter = 0;
        TableCounter = 0;
    }
    auto join = [&](int from) {
        std::string text;
        for (int k = from; k < level; ++k) {
            text += (k > from ? "." : "") + std::to_string(HeadingCounters[k]);
        }
        return text;
    };
    if (appendix != 1 && appendix != 2) {
        return join(0) + " ";
    }
    const std::string letter = appendix == 1 ? "A" : "B";
    return level == 1 ? Words_.Appendix + letter + " " : letter + "." + join(1) + " ";
}

void TWordPrimitives::UndoHeadingNumber(const std::string& styleName) {
    if (const int level = HeadingLevel(styleName)) {
        --HeadingCounters[level - 1];
    }
}

TParagraph& TWordPrimitives::WriteCaption(const std::string& text) {
    TParagraph& p = Doc_.LastParagraph();
    p.Format.Align = TAlign::Center;
    p.SetFont(Font(kFontHei, 10.5, false));
    p.AddText(text);
    Changed();
    return p;
}

TParagraph& TWordPrimitives::AddFigureCaption(const std::string& title) {
    ++FigureCounter;
    return WriteCaption(Words_.Figure + "A-" + std::to_string(FigureCounter) + "    " + title);
}

TParagraph& TWordPrimitives::AddTableCaption(const std::string& title, int appendix) {
    ++TableCounter;
    const std::string chapter = appendix == 1   ? "A"
                                : appendix == 2 ? "B"
                                                : std::to_string(HeadingCounters[0]);
    TParagraph& p =
        WriteCaption(Words_.Table + chapter + "-" + std::to_string(TableCounter) + "    " + title);
    p.Format.KeepNext = true;
    return p;
}

TTable& TWordPrimitives::CreateTable(int columns, int rows, int kind, bool narrowColumn4) {
    if (columns < 1 || rows < 1) {
        throw EWordError("A table needs at least one row and one column");
    }
    TParagraph& at = Doc_.LastParagraph();
    // Columns keep Word's default widths (the text width shared out) unless the
    // table has 3 to 6 columns.
    TTable table(rows, columns, CurrentSection().Page.TextWidth() / columns);
    if (columns >= 3 && columns <= 6) {
        for (int c = 1; c <= columns; ++c) {
            table.GridWidths[c - 1] = ColumnWidth(c, columns, kind, narrowColumn4);
        }
    }
    // Cells take the paragraph they replace, centred, one line high: single
    // spacing off the line grid, so a row of one line is exactly one grid line.
    TParagraph cellParagraph;
    cellParagraph.StyleId = at.StyleId;
    cellParagraph.MarkFormat = at.MarkFormat;
    cellParagraph.Format.Align = TAlign::Center;
    cellParagraph.Format.LineSpacing = TLineSpacing{};
    cellParagraph.Format.SpaceBefore = 0;
    cellParagraph.Format.SpaceAfter = 0;
    cellParagraph.Format.SnapToGrid = false;
    cellParagraph.Format.LeftIndent = 0;
    cellParagraph.Format.FirstLineIndent = 0;
    for (auto& row : table.Rows) {
        row.Height = LineHeight();
        row.HeightRule = THeightRule::ExactWhenOneLine;
        for (auto& cell : row.Cells) {
            cell.VAlign = TVAlign::Center;
            cell.Paragraphs = {cellParagraph};
        }
    }
    if (rows > 1) {
        table.Rows[0].CantSplit = true;
        table.Rows[0].Header = true;
        if (kind == 22) {
            table.Rows[1].CantSplit = true;
        }
    }
    SetTableBorders(table);
    at.Content.clear(); // the table takes the place of Word's range
    TTable& added = std::get<TTable>(Doc_.InsertBeforeLast(std::move(table)));
    Changed();
    return added;
}

TTable& TWordPrimitives::AddTable(int columns, int rows, int kind) {
    return CreateTable(columns, rows, kind, false);
}

TTable& TWordPrimitives::AddTableNarrowColumn4(int columns, int rows, int kind) {
    return CreateTable(columns, rows, kind, true);
}

TTable& TWordPrimitives::InsertTable(TTable table) {
    Doc_.LastParagraph().Content.clear();
    TTable& added = std::get<TTable>(Doc_.InsertBeforeLast(std::move(table)));
    Changed();
    return added;
}

void TWordPrimitives::SetTableBorders(TTable& table) {
    table.OutsideBorder = kTableOutsideBorder;
    table.InsideBorder = 0.25;
}

void TWordPrimitives::MergeCells(TTable& table, int column1, int row1, int column2, int row2) {
    table.Merge(row1, column1, row2, column2);
    TableChanged(table);
}

int TWordPrimitives::FindTableRow(const TTable& table, const std::string& key) {
    for (int r = 2; r < table.RowCount(); ++r) {
        if (TrimText(table.CellText(r, 1)) == key) {
            return r;
        }
    }
    return 0;
}

void TWordPrimitives::FillTableRow(TTable& table, const IReportRow& row, int columnCount) {
    const int cells = row.CellCount();
    const int found = cells > 0 ? FindTableRow(table, row.CellText(0)) : 0;
    if (found > 0) {
        for (int c = 1; c < columnCount && c < cells; ++c) {
            const std::string text = row.CellText(c);
            if (!text.empty() && TrimText(table.CellText(found, c + 1)).empty()) {
                table.InsertText(found, c + 1, text);
            }
        }
    } else {
        const int r = table.AddRowBefore(table.RowCount());
        for (int c = 0; c < columnCount && c < cells; ++c) {
            table.InsertText(r, c + 1, row.CellText(c));
        }
    }
    TableChanged(table);
}

bool TWordPrimitives::IsTableColumnEmpty(const TTable& table, int column) {
    for (int r = 2; r <= table.RowCount(); ++r) {
        if (!TrimText(table.CellText(r, column)).empty()) {
            return false;
        }
    }
    return true;
}

int TWordPrimitives::AddRowAboveSpareRow(TTable& table) {
    const int r = table.AddRowBefore(table.RowCount());
    TableChanged(table);
    return r;
}

void TWordPrimitives::DeleteSpareRow(TTable& table) {
    table.DeleteRow(table.RowCount());
    TableChanged(table);
}

TPlacedPicture PlacedPictureSize(double pixelWidth, double pixelHeight, double room) {
    TPlacedPicture placed;
    if (!(pixelWidth > 0) || !(pixelHeight > 0)) {
        return placed;
    }
    placed.Height = PictureHeightPoints;
    placed.Width = pixelWidth * PictureHeightPoints / pixelHeight;
    // A wide picture (a history plot) is narrowed to the text width, in
    // proportion, rather than running off the page.
    if (placed.Width > room && room > 0) {
        placed.Height = placed.Height * room / placed.Width;
        placed.Width = room;
    }
    return placed;
}

bool TWordPrimitives::InsertPicture(std::string bytes) {
    if (bytes.empty()) {
        return false;
    }
    const int index = Doc_.AddPicture(std::move(bytes));
    const TPictureInfo& info = Doc_.Pictures[index].Info;
    TInline item;
    item.Kind = TInlineKind::Picture;
    item.Drawing.Picture = index;
    const TPlacedPicture placed =
        PlacedPictureSize(info.Width, info.Height, CurrentSection().Page.TextWidth());
    item.Drawing.Width = placed.Width;
    item.Drawing.Height = placed.Height;
    TParagraph& p = Doc_.LastParagraph();
    p.Content.push_back(item);
    p.Format.Align = TAlign::Center;
    // Single spacing off the grid: a multiple would stretch the picture's line.
    p.Format.LineSpacing = TLineSpacing{};
    p.Format.SnapToGrid = false;
    p.Format.KeepNext = true; // with its caption
    Changed();
    return true;
}

TToc& TWordPrimitives::InsertTableOfContents() {
    // Entries end with their page number at the right margin, after dots.
    const double right = CurrentSection().Page.TextWidth();
    for (int level = 1; level <= 4; ++level) {
        if (TStyle* s = Doc_.Styles.Find("toc " + std::to_string(level))) {
            s->Paragraph.Tabs = {TTabStop{right, true, true}};
        }
    }
    Doc_.UpdateFieldsOnOpen = true;
    Doc_.LastParagraph().Content.clear();
    TToc& toc = std::get<TToc>(Doc_.InsertBeforeLast(TToc{}));
    Changed();
    return toc;
}

void TWordPrimitives::UpdateTableOfContents() {
    size_t tocBlock = Doc_.Body.size();
    for (size_t i = 0; i < Doc_.Body.size() && tocBlock == Doc_.Body.size(); ++i) {
        if (std::holds_alternative<TToc>(*Doc_.Body[i])) {
            tocBlock = i;
        }
    }
    if (tocBlock == Doc_.Body.size()) {
        return; // no contents: nothing to update
    }
    TToc& toc = std::get<TToc>(*Doc_.Body[tocBlock]);
    std::vector<size_t> headings;
    toc.Entries.clear();
    for (size_t i = 0; i < Doc_.Body.size(); ++i) {
        auto* p = std::get_if<TParagraph>(Doc_.Body[i].get());
        if (!p) {
            continue;
        }
        TParagraphFormat f = Doc_.Styles.ResolvedParagraph(p->StyleId);
        f.MergeFrom(p->Format);
        const std::string text = TrimText(p->Text());
        if (!f.OutlineLevel || *f.OutlineLevel + 1 < toc.UpperLevel ||
            *f.OutlineLevel + 1 > toc.LowerLevel || text.empty()) {
            continue;
        }
        // The heading's bookmark, which Word's contents entries link to.
        std::string bookmark;
        for (const auto& item : p->Content) {
            if (item.Kind == TInlineKind::BookmarkStart && item.Text.rfind("_Toc", 0) == 0) {
                bookmark = item.Text;
            }
        }
        if (bookmark.empty()) {
            const int id = Doc_.NewBookmarkId();
            bookmark = "_Toc" + std::to_string(100000000 + id);
            TInline start;
            start.Kind = TInlineKind::BookmarkStart;
            start.Text = bookmark;
            start.BookmarkId = id;
            TInline end = start;
            end.Kind = TInlineKind::BookmarkEnd;
            p->Content.insert(p->Content.begin(), start);
            p->Content.push_back(end);
        }
        toc.Entries.push_back({*f.OutlineLevel + 1, text, bookmark, ""});
        headings.push_back(i);
    }
    // The pages with the entries in place (they may push the headings on).
    Layout_.Invalidate(tocBlock);
    for (size_t k = 0; k < headings.size(); ++k) {
        toc.Entries[k].Page = Layout_.PageLabel(Layout_.Place(headings[k]).Page);
    }
    Layout_.Invalidate(tocBlock);
}

int TWordPrimitives::LinesLeftOnPage() {
    // The last table is measured again: its cells are filled through its own methods.
    Layout_.Invalidate(LastTableBlock());
    const auto& place = Layout_.Place(LastBlock());
    return static_cast<int>(std::floor((TextHeight() - place.Top) / LineHeight() + 1e-6));
}

int TWordPrimitives::RowsForNextPart() {
    const double lines = 2 * kTableOutsideBorder; // above the first row and under the last
    auto rowsLeft = [&] {
        Layout_.Invalidate(LastTableBlock());
        const double top = Layout_.Place(LastBlock()).Top;
        const int rows =
            static_cast<int>(std::floor((TextHeight() - top - lines) / LineHeight() + 1e-6));
        return std::pair{rows - 1, top > 1e-6}; // the line under the part left free
    };
    auto [rows, underContent] = rowsLeft();
    if (rows < 2) {
        InsertBreak(TBreakKind::Page);
        std::tie(rows, underContent) = rowsLeft();
    }
    return underContent ? std::max(2, rows - 2) : rows;
}

double TWordPrimitives::SpaceLeftOnPage() {
    Layout_.Invalidate(LastTableBlock());
    return TextHeight() - Layout_.Place(LastBlock()).LastLineTop;
}

void TWordPrimitives::SaveAs(const std::filesystem::path& file) const {
    SaveDocument(Doc_, file);
}

} // namespace tavix::word
