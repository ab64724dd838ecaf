#pragma once
// Opening an existing .docx (or .dotx) document and filling it: the customer
// report formats are Word documents with placeholders such as "[JX]", bookmarks
// where pictures go, and a last table for the pressure history.
//
// Templates are outside input and are read defensively: a file that is not a
// zip, a damaged zip, a missing main document, a part over the size limits, a
// DTD or an entity declaration, a macro-enabled or Strict document give an
// EWordError naming the file and what is wrong; a Word 97-2003 document (.doc)
// is refused with a message that says so, or converted first by LibreOffice when
// the caller asks for it and LibreOffice is installed.
//
// Word writes a placeholder it considers misspelt, or typed in several goes, in
// several runs ("[", "JX", "]" with proofing marks between); the search runs over
// each paragraph's text as a whole, so it is found however it is split. Localised
// Word writes localised style ids ("1" for heading 1 in Chinese Word), so styles
// are found by their built-in names.

#include "tavix/word/Document.h"
#include "tavix/word/Package.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace tavix::word {

struct TTemplateOptions {
    TPackageLimits Limits;
    // Convert a .doc with LibreOffice (soffice --headless) before opening it, when
    // LibreOffice is installed; without it a .doc is refused.
    bool ConvertLegacyDocuments = false;
};

class TDocxTemplate;

// A table of an opened template; rows and cells numbered from 1 as Word numbers
// them. It stays valid as long as its template.
class TTemplateTable {
public:
    int RowCount() const;
    int CellCount(int row) const;
    std::string CellText(int row, int column) const;
    // Word's InsertAfter on the cell's range: the text appended to the cell's last
    // paragraph, in the formatting of its last run (or its paragraph mark).
    void InsertText(int row, int column, std::string_view text);
    // Rows.Add without an argument: a new last row shaped and formatted like the
    // last row, with empty cells. Returns its number.
    int AppendRow();
    void DeleteRow(int row);
    // Rows.Alignment of the whole table.
    void SetRowsAlignment(TAlign align);

private:
    friend class TDocxTemplate;
    struct TImpl;
    std::shared_ptr<TImpl> Impl_;
};

class TDocxTemplate {
public:
    TDocxTemplate(TDocxTemplate&&) noexcept;
    TDocxTemplate& operator=(TDocxTemplate&&) noexcept;
    ~TDocxTemplate();

    static TDocxTemplate Open(const std::filesystem::path& file,
                              const TTemplateOptions& options = {});
    // The package held in bytes; name stands for the file in messages.
    static TDocxTemplate OpenBytes(const std::string& name, std::string bytes,
                                   const TTemplateOptions& options = {});

    const std::string& Name() const;

    // --- text ---
    // The body text, paragraphs separated by '\n' (tables and text boxes included).
    std::string BodyText() const;
    // Replaces every occurrence of placeholder in the body by value, inserted as
    // plain text (characters XML 1.0 does not allow removed, line breaks as
    // blanks). Returns the number of occurrences replaced.
    int ReplacePlaceholder(std::string_view placeholder, std::string_view value);
    // As ReplacePlaceholder; a placeholder that is not found raises EWordError
    // naming it and the file.
    void ReplaceRequiredPlaceholder(std::string_view placeholder, std::string_view value);

    // --- styles ---
    // The id of the style with that built-in name (English or as Chinese Word
    // shows it); empty when the document has no such style.
    std::string StyleIdOf(std::string_view builtinName) const;
    // Sets the values that run and paragraph set on the style with that built-in
    // name, adding the style (with Word's id for it) when the document lacks it.
    void FormatStyle(std::string_view builtinName, const TRunFormat& run,
                     const TParagraphFormat& paragraph = {});
    // The style the named style is based on (its id), or empty.
    std::string BaseStyleIdOf(std::string_view builtinName) const;
    // Word's Range.Style of every top-level table: each paragraph of the table in
    // the style.
    void SetTablesParagraphStyle(std::string_view styleId);

    // --- bookmarks and pictures ---
    std::vector<std::string> BookmarkNames() const;
    bool HasBookmark(std::string_view name) const;
    // Inserts the picture (bytes, format sniffed) in line at the bookmark, scaled to
    // scalePercent of its natural size. A missing bookmark or bytes that are no
    // picture raise EWordError.
    void InsertPictureAtBookmark(std::string_view bookmark, std::string bytes, double scalePercent);

    // --- tables ---
    // Word's Tables: the tables not inside another table.
    int TableCount() const;
    TTemplateTable Table(int index) const; // from 1
    // The last of them; EWordError when the document has no table.
    TTemplateTable LastTable() const;

    // --- sections and the end of the body ---
    // Word's PageSetup of the document: the margins, gutter and header and footer
    // distances of every section, and a different first page when titlePage. The
    // page size and the line grid stay the template's.
    void SetPageMargins(const TPageSetup& page, bool titlePage);
    // The first section's header (or footer) of a kind replaced by content, written
    // as the writer writes a header: texts, fields (PAGE), anchored pictures, whose
    // drawings index pictures.
    void SetFirstSectionHeader(THeaderKind kind, const THeaderFooter& content,
                               const std::vector<TPicture>& pictures = {});
    void SetFirstSectionFooter(THeaderKind kind, const THeaderFooter& content,
                               const std::vector<TPicture>& pictures = {});
    // The first section's page-number format and restart.
    void SetFirstSectionPageNumbers(TPageNumberFormat format, std::optional<int> start = {});
    // A new empty last paragraph of the body, its mark formatted (NewParagraph).
    void AppendParagraph(const TRunFormat& mark);

    // --- contents and saving ---
    bool HasTableOfContents() const;
    // Word updates every field (contents, page references) when it opens the file.
    void UpdateFieldsOnOpen();
    std::string SaveToBytes() const;
    // Saved atomically; the earlier file is intact when the save fails.
    void Save(const std::filesystem::path& file) const;

private:
    struct TImpl;
    explicit TDocxTemplate(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> Impl_;
};

// Converts a Word 97-2003 document to .docx with LibreOffice into folder and
// returns the new file's path. Raises EWordError when LibreOffice is not
// installed, fails or takes longer than timeoutSeconds.
std::filesystem::path ConvertLegacyDocument(const std::filesystem::path& doc,
                                            const std::filesystem::path& folder,
                                            int timeoutSeconds = 120);

// True when the bytes start like a Word 97-2003 document (an OLE compound file).
bool IsLegacyWordDocument(std::string_view bytes);

// The document set-up of the customer report formats: CAPTION (and the LOGO when
// given) centred in the first section's header, a centred page-number footer,
// upper-Roman page numbers, the page margins, and the heading and figure-table
// styles the tables use.
void SetUpCustomReport(TDocxTemplate& t, const std::vector<TPicture>& logo,
                       const std::string& caption);

} // namespace tavix::word
