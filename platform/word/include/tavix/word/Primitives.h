#pragma once
// The Word primitives of the report export over the in-memory document: the
// operations the export composes a report from, with Word's numbering, caption,
// table and picture conventions, always writing at the end of the document.
//
// Word's cursor moves (to the start or the end of the document) need nothing
// here: the writer always appends at the last paragraph. Where Word answered a
// layout question (the position of the last paragraph on its page), the layout
// tracker estimates it (Layout.h). Table rows and cells are numbered from 1.

#include "tavix/word/Document.h"
#include "tavix/word/Layout.h"

#include <array>
#include <filesystem>
#include <string>

namespace tavix::word {

// The size a picture takes on the page, in points: InsertPicture sets it 266 pt
// high with its width in proportion, and narrows a picture wider than the room
// (the text width) to the room, in proportion. Whoever draws a picture for the
// report reads the size its texts will print at from here.
constexpr double PictureHeightPoints = 266;
struct TPlacedPicture {
    double Width = 0;
    double Height = 0;
};
TPlacedPicture PlacedPictureSize(double pixelWidth, double pixelHeight, double room);

// A row of a report record table as FillTableRow reads it: its own cell texts.
// The report data model's record rows implement it.
class IReportRow {
public:
    virtual ~IReportRow() = default;
    virtual int CellCount() const = 0;
    virtual std::string CellText(int index) const = 0; // index from 0
};

// A plain list of texts as a report row.
class TTextRow : public IReportRow {
public:
    explicit TTextRow(std::vector<std::string> cells) : Cells_(std::move(cells)) {}
    int CellCount() const override { return static_cast<int>(Cells_.size()); }
    std::string CellText(int index) const override { return Cells_.at(index); }

private:
    std::vector<std::string> Cells_;
};

// The words of the captions and appendix headings: Chinese by default; a report
// in another language gives its own ("Figure ", "Table ", "Appendix ").
struct TCaptionWords {
    std::string Figure = "图";
    std::string Table = "表";
    std::string Appendix = "附录";
};

// Word's wdBreak kinds of InsertBreak.
enum class TBreakKind { Page = 0, SectionNextPage = 1, SectionContinuous = 2 };

// The fonts the primitives write with, by their Word names.
inline constexpr const char* kFontSong = "宋体";
inline constexpr const char* kFontHei = "黑体";
inline constexpr const char* kFontZhongSong = "华文中宋";

class TWordPrimitives {
public:
    explicit TWordPrimitives(TCaptionWords words = {});
    // The layout tracker refers to the document, so a moved writer measures its
    // new document afresh; copies are not made.
    TWordPrimitives(TWordPrimitives&& other) noexcept;
    TWordPrimitives(const TWordPrimitives&) = delete;
    TWordPrimitives& operator=(const TWordPrimitives&) = delete;
    TWordPrimitives& operator=(TWordPrimitives&&) = delete;

    const TDocument& Document() const { return Doc_; }
    // The document for changes the primitives do not make (styles, page setup,
    // headers and footers). The page measures start again from the beginning of
    // the document at the next question; take the document again for changes made
    // after one (a reference kept from before does not tell the measures).
    TDocument& EditDocument();

    // Numbering state (Word's HeadingCounters, FigureCounter, TableCounter).
    std::array<int, 5> HeadingCounters{};
    int FigureCounter = 0;
    int TableCounter = 0;

    // Page measures of the current section (points): the height the body has on a
    // page (the page height less the top and bottom margins and what the header and
    // footer take beyond them), and the grid line (the text height between the
    // margins divided by the lines per page).
    double TextHeight() const;
    double LineHeight() const;

    // --- paragraphs ---
    // A new last paragraph in 宋体 10.5 pt, not bold; it takes the style, alignment
    // and indents of the paragraph before it, as Word's new paragraph does.
    TParagraph& NewParagraph();
    // A numbered heading in StyleName ("标题 1" to "标题 5"), followed by a new
    // paragraph; or, with an empty StyleName, body text written into the last
    // paragraph (黑体 when Heiti, else 宋体; 10 pt when Size10, else Size).
    TParagraph& WriteParagraph(const std::string& text, TAlign align, double size,
                               const std::string& styleName, bool size10 = false,
                               bool heiti = false);
    // A heading numbered with the appendix numbering (0 none, 1 "A", 2 "B") in the
    // style's own font, followed by a new paragraph; nothing without a style.
    TParagraph& WriteHeading(const std::string& text, TAlign align, const std::string& styleName,
                             int appendix);
    // Text appended to the last paragraph in 华文中宋 at size, bold or not.
    TParagraph& WriteTitleLine(const std::string& text, double size, TAlign align, bool bold);
    // Removes the heading just written with the paragraph after it (the last two
    // paragraphs); the last paragraph stays, empty.
    void DeleteLastParagraphs();
    void InsertBreak(TBreakKind kind);

    // --- numbering and captions ---
    // The number prefix of a heading ("3.2.1 ", "附录A ", "A.1 ") and the counters
    // advanced; an empty prefix for a style that is not a heading 1 to 5.
    std::string NextHeadingNumber(const std::string& styleName, int appendix);
    // Takes one number of the style's level back; nothing else changes.
    void UndoHeadingNumber(const std::string& styleName);
    // "图A-<n>    <title>" centred in 黑体 10.5 pt on the last paragraph.
    TParagraph& AddFigureCaption(const std::string& title);
    // "表<chapter>-<n>    <title>" (appendix 1: "表A-<n>", 2: "表B-<n>"), like a
    // figure caption; it keeps with the table that follows it.
    TParagraph& AddTableCaption(const std::string& title, int appendix);

    // --- tables ---
    // A table at the last paragraph, with the column widths of the table kind,
    // centred cells, a repeated header row that does not split, and borders.
    TTable& AddTable(int columns, int rows, int kind);
    // As AddTable, with a narrow column 4 for kind -1.
    TTable& AddTableNarrowColumn4(int columns, int rows, int kind);
    // A table made elsewhere (a part of a table split by its columns) at the last
    // paragraph, as AddTable places its own.
    TTable& InsertTable(TTable table);
    // Outside borders 0.5 pt, inside 0.25 pt, single lines.
    static void SetTableBorders(TTable& table);
    void MergeCells(TTable& table, int column1, int row1, int column2, int row2);
    static int TableRowCount(const TTable& table) { return table.RowCount(); }
    // The first row r from 2 to the row before the last (the spare row) whose first
    // cell's trimmed text is key; 0 when there is none.
    static int FindTableRow(const TTable& table, const std::string& key);
    // Merges a record row into the table: into the row with its key, filling blank
    // cells only, or as a new row above the spare row.
    void FillTableRow(TTable& table, const IReportRow& row, int columnCount);
    static bool IsTableColumnEmpty(const TTable& table, int column);
    // The spare-row convention: a data row inserted above the spare (last) row; the
    // spare row deleted when all rows are written.
    int AddRowAboveSpareRow(TTable& table);
    void DeleteSpareRow(TTable& table);
    // After changes made through a table's own methods, so that the page measures
    // take them (those of the last table they take by themselves).
    void TableChanged(const TTable& table);

    // --- pictures ---
    // A picture from its bytes in the last paragraph, sized by PlacedPictureSize
    // in the section's text width, centred. Empty bytes insert nothing (false); bytes that are no
    // picture raise EWordError.
    bool InsertPicture(std::string bytes);

    // --- contents ---
    // A table of contents over heading levels 1 to 4 at the last paragraph; Word
    // updates it on opening.
    TToc& InsertTableOfContents();
    // Fills the contents with the headings written so far and their page numbers
    // as the layout tracker estimates them.
    void UpdateTableOfContents();

    // --- page measures (estimates, see Layout.h) ---
    // Text lines left below the top of the last paragraph on its page.
    int LinesLeftOnPage();
    // Points between the top of the last paragraph's last line and the bottom margin.
    double SpaceLeftOnPage();
    // The rows of one line the next part of a table cut into page-sized parts may
    // take at the last paragraph, its header row included: what is left of the
    // page with the table's outside lines and the line under the part, two rows
    // at least, or a page break starts the part on a new page. A part under
    // other content on its page takes two rows less: the headings, captions and
    // pictures above it are counted as LibreOffice sets them, and Word sets a
    // stack of headings up to a line taller (it adds the spacing after one to
    // the spacing before the next). Parts follow each other through
    // BreakAfterPart: a page break, not empty lines, so that the next part starts
    // at the top of a page however tall a renderer sets the lines above.
    int RowsForNextPart();
    void BreakAfterPart() { InsertBreak(TBreakKind::Page); }
    int PageCount() {
        Layout_.Invalidate(LastTableBlock());
        return Layout_.PageCount();
    }
    TLayoutTracker& Layout() { return Layout_; }

    void SaveAs(const std::filesystem::path& file) const;

private:
    TDocument Doc_;
    TCaptionWords Words_;
    TLayoutTracker Layout_;

    size_t LastBlock() const { return Doc_.Body.size() - 1; }
    size_t LastTableBlock() const;
    void Changed() { Layout_.Invalidate(LastBlock() > 0 ? LastBlock() - 1 : 0); }
    std::string StyleIdOf(const std::string& styleName) const;
    static int HeadingLevel(const std::string& styleName);
    TParagraph& AppendInherited();
    TTable& CreateTable(int columns, int rows, int kind, bool narrowColumn4);
    TParagraph& WriteCaption(const std::string& text);
    const TSection& CurrentSection() const { return Doc_.Sections.back(); }
};

} // namespace tavix::word
