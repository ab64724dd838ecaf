#include "tavix/report/export/StandardExport.h"
#include "tavix/model/Units.h"

#include "tavix/core/UnitLabel.h"
#include "tavix/report/CommaText.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/ReportIds.h"
#include "tavix/word/ColumnFit.h"
#include "tavix/word/DocxWriter.h"
#include "tavix/word/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tavix {

using namespace word;

namespace {

constexpr const char* kHeading1 = "标题 1";
constexpr const char* kHeading2 = "标题 2";
constexpr const char* kHeading3 = "标题 3";

double HeadingSize(int level) {
    return level == 0 ? 16 : level == 1 ? 14 : level == 2 ? 12 : 10.5;
}

// The width of a text as the original code page counts it: one byte for ASCII,
// two for every other character.
int CodePageWidth(const std::string& text) {
    int width = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            width += 1;
        } else if ((c & 0xC0) != 0x80) {
            width += 2;
        }
    }
    return width;
}

// The size the table cells are written in (NewParagraph's).
constexpr double kTableFontSize = 10.5;
// The size of a table whose columns do not fit at that (小五).
constexpr double kSmallTableFontSize = 9;

// The band index of each column of a record table, or none when the template
// gives no band for some column or names a band it does not caption.
std::vector<int> BandsOfColumns(const TSnapshotRecordTable& source) {
    std::vector<int> bands;
    if (source.ColumnBands.size() != source.ColumnTitles.size() || source.BandCaptions.empty()) {
        return {};
    }
    for (const std::string& text : source.ColumnBands) {
        const int band = ParseCatalogueId(text);
        if (band < 0 || static_cast<size_t>(band) >= source.BandCaptions.size()) {
            return {};
        }
        bands.push_back(band);
    }
    return bands;
}

// The header groups of columns under bands: each run of columns of one band,
// captioned, from 0; a lone column whose band is captioned as the column is
// titled (or not at all) is no group, its title spans both header rows.
std::vector<TSpanText> BandGroups(const TTable& t, const std::vector<int>& bands,
                                  const std::vector<std::string>& captions) {
    std::vector<TSpanText> groups;
    const int n = static_cast<int>(bands.size());
    for (int first = 0; first < n;) {
        int last = first;
        while (last + 1 < n &&
               bands[static_cast<size_t>(last + 1)] == bands[static_cast<size_t>(first)]) {
            ++last;
        }
        const std::string caption =
            TrimText(captions[static_cast<size_t>(bands[static_cast<size_t>(first)])]);
        if (!(first == last &&
              (caption.empty() || caption == TrimText(t.CellText(1, first + 1))))) {
            groups.push_back({first, last, caption});
        }
        first = last + 1;
    }
    return groups;
}

// Keeps the columns of a flat table whose indexes (from 0) are listed.
void KeepColumns(TTable& t, const std::vector<int>& keep) {
    for (int c = t.ColumnCount(); c >= 1; --c) {
        if (std::find(keep.begin(), keep.end(), c - 1) == keep.end()) {
            t.DeleteColumn(c);
        }
    }
}

// A text of the test-data grid that stands in a cell as a number: empty (no
// value at that time), or a number's text of at most 24 characters ("nan", "inf"
// and a run of hundreds of digits are not).
bool IsCellNumberText(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    if (text.size() > 24) {
        return false;
    }
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(x);
}

} // namespace

std::string FormatFixed4(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

std::optional<std::string> FixedCellText(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        return std::nullopt;
    }
    if (decimals == 4) {
        return FormatFixed4(value);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

namespace {

// The test-data tables the ticked nodes write, by their points: the data sets and
// histories of 621 and 622, and the current period's grid of 623.
template <typename F>
void ForEachRawDataRecord(const TReportSnapshot& s, F f) {
    for (const TSnapshotNode& node : s.Nodes) {
        if (!node.Checked) {
            continue;
        }
        const int id = ParseCatalogueId(
            SplitCommaText(node.Index).empty() ? node.Index : SplitCommaText(node.Index).front());
        if (id == 623) {
            f(s.TestDataGrid.empty() ? 0 : static_cast<int>(s.TestDataGrid.front().Values.size()));
        } else if (id == 621 || id == 6221 || id == 6222) {
            const int at = s.FindTestDataIndex(node.Index);
            if (at >= 0 && s.TestData[static_cast<size_t>(at)].Data) {
                f(std::max(0, s.TestData[static_cast<size_t>(at)].Data->Count));
            }
        }
    }
}

} // namespace

int LargestRawDataRecord(const TReportSnapshot& snapshot) {
    int largest = 0;
    ForEachRawDataRecord(snapshot, [&largest](int n) { largest = std::max(largest, n); });
    return largest;
}

int RawDataPoints(const TReportSnapshot& snapshot) {
    int total = 0;
    ForEachRawDataRecord(snapshot, [&total](int n) { total += n; });
    return total;
}

bool DefaultRawDataChoice(const TReportSnapshot& snapshot) {
    return LargestRawDataRecord(snapshot) <= kRawDataPointLimit;
}

std::string PadCaption(const std::string& text) {
    const int width = CodePageWidth(text);
    return width > 10 ? text : text + std::string(static_cast<size_t>(12 - width), ' ');
}

TWordReportExport::TWordReportExport(const TReportSnapshot& snapshot, TExportControl& control,
                                     IExportProgress& progress, TExportChoices choices)
    : S_(snapshot), Choices_(choices), Control_(control), Progress_(progress),
      W_(snapshot.Texts.Words) {}

std::string TWordReportExport::CellNumber(double value, int& bad, int decimals) const {
    if (std::optional<std::string> text = FixedCellText(value, decimals)) {
        return *text;
    }
    ++bad;
    return std::string(kNoNumberText);
}

// The export's log (the notes shown when it is written) names the table and how
// many of its numbers it could not write.
void TWordReportExport::NoteUnwritable(const std::string& caption, int bad) {
    if (bad > 0) {
        Notes_.push_back(S_.Texts.Unwritable + caption + S_.Texts.UnwritableCount +
                         std::to_string(bad));
    }
}

void TWordReportExport::ResetSaveProgress(int maximum) {
    SaveMax_ = maximum;
    SavePosition_ = 0;
    Progress_.SaveProgress(0, maximum);
}

void TWordReportExport::StepSaveProgress() {
    if (SavePosition_ < SaveMax_) {
        ++SavePosition_;
    }
    Progress_.SaveProgress(SavePosition_, SaveMax_);
}

int TWordReportExport::CurrentSection() const {
    return static_cast<int>(W_.Document().Sections.size()) - 1;
}

TExportResult TWordReportExport::Run(const std::filesystem::path& file) {
    TExportResult result;
    try {
        if (!Build()) {
            result.Outcome = TExportResult::TOutcome::Cancelled;
            result.Message = S_.Texts.Cancelled;
            return result;
        }
    } catch (const std::exception& e) {
        result.Message = S_.Texts.ExportFailed + e.what();
        return result;
    }
    Status(S_.Texts.Saving);
    if (!Control_.Checkpoint()) {
        result.Outcome = TExportResult::TOutcome::Cancelled;
        result.Message = S_.Texts.Cancelled;
        return result;
    }
    try {
        W_.SaveAs(file);
    } catch (const std::exception& e) {
        result.Message = ReportSaveFailure(S_.Texts, e.what(), file);
        return result;
    }
    result.Outcome = TExportResult::TOutcome::Written;
    result.Notes = Notes_;
    return result;
}

bool TWordReportExport::Build() {
    if (!Control_.Checkpoint()) {
        return false;
    }
    SetupDocument();
    Status(S_.Texts.Preparing);
    Progress_.TotalProgress(0, S_.CountCatalogueNodes());
    WriteCatalogue();
    if (Terminated()) {
        return false;
    }
    UpdateHeadersAndFooters();
    Status(S_.Texts.Contents);
    W_.UpdateTableOfContents();
    W_.EditDocument().UpdateFieldsOnOpen = true;
    return !Terminated();
}

// Page, styles, the first section's header with the logo and its upper-Roman page
// numbers on every page, the first one included.
void TWordReportExport::SetupDocument() {
    Status(S_.Texts.Setup);
    TDocument& doc = W_.EditDocument();
    doc.Title = S_.Texts.ReportCaption;
    doc.Language = S_.Texts.Words.Figure == "图" ? "zh-CN" : "en-US";
    TSection& first = doc.Sections.back();
    TPageSetup& page = first.Page;
    page.TopMargin = page.BottomMargin = 70.9;
    page.LeftMargin = 70.9;
    page.RightMargin = 56.7;
    page.Gutter = 11.35;
    page.HeaderDistance = 56.7;
    page.FooterDistance = 49.6;
    page.LinesPerPage = 42;
    first.TitlePage = true;
    first.NumberFormat = TPageNumberFormat::UpperRoman;

    doc.Styles.DefaultParagraph.LineSpacing = TLineSpacing{TLineRule::Multiple, 1.5};
    doc.Styles.DefaultRun.FontEastAsia = kFontSong;
    doc.Styles.DefaultRun.Size = 12;
    const double sizes[] = {16, 14, 12, 10.5, 9};
    for (int level = 1; level <= 5; ++level) {
        TStyle* h = doc.Styles.Find("标题 " + std::to_string(level));
        if (!h) {
            throw EWordError("the style sheet has no heading " + std::to_string(level));
        }
        h->Run.Size = sizes[level - 1];
        h->Run.Bold = true;
        h->Run.FontAscii = kFontSong;
        h->Run.FontEastAsia = kFontSong;
        h->Run.FontHAnsi = "Times New Roman";
        h->Paragraph.LineSpacing = TLineSpacing{};
        h->Paragraph.SpaceBefore = 14;
        h->Paragraph.SpaceAfter = 14;
    }
    if (TStyle* normal = doc.Styles.Find("正文")) {
        normal->Run.Size = 12;
        normal->Run.Bold = false;
    }
    if (!S_.LogoBytes.empty()) {
        try {
            LogoPicture_ = doc.AddPicture(S_.LogoBytes);
        } catch (const EWordError& e) {
            Notes_.push_back(S_.Texts.PictureLeftOut + "Res/Pluvaret.jpg: " + e.what());
        }
    }
    AddHeader(first, S_.Texts.ReportCaption);
    AddPageNumbers(first.Footer());
    AddPageNumbers(first.Footer(THeaderKind::First));
}

void TWordReportExport::AddHeader(TSection& section, const std::string& text) {
    TDocument& doc = W_.EditDocument();
    THeaderFooter& h = section.Header();
    h.Paragraphs.clear();
    TParagraph& p = h.AddParagraph();
    if (const TStyle* style = doc.Styles.Find("页眉")) {
        p.StyleId = style->Id;
    }
    p.Format.Align = TAlign::Center;
    if (LogoPicture_ >= 0) {
        TInline picture;
        picture.Kind = TInlineKind::Picture;
        picture.Drawing = {LogoPicture_, 50, 22, true, 0, -10};
        p.Content.push_back(picture);
    }
    TRunFormat size;
    size.Size = 10.5;
    p.AddText(text, size);
}

void TWordReportExport::AddPageNumbers(THeaderFooter& footer) {
    TDocument& doc = W_.EditDocument();
    footer.Paragraphs.clear();
    TParagraph& p = footer.AddParagraph();
    if (const TStyle* style = doc.Styles.Find("页脚")) {
        p.StyleId = style->Id;
    }
    p.Format.Align = TAlign::Center;
    TRunFormat size;
    size.Size = 9;
    p.AddField(" PAGE ", "1", size);
}

// The contents section keeps the Roman numbers of the cover (its footer stays
// linked); the body restarts at 1 in Arabic numerals and the appendix goes on.
void TWordReportExport::UpdateHeadersAndFooters() {
    Status(S_.Texts.Headers);
    TDocument& doc = W_.EditDocument();
    if (ContentsSection_ > 0) {
        TSection& s = doc.Sections[static_cast<size_t>(ContentsSection_)];
        s.TitlePage = false;
        AddHeader(s, S_.Texts.ContentsHeader);
    }
    if (BodySection_ > 0 && BodySection_ != ContentsSection_) {
        TSection& s = doc.Sections[static_cast<size_t>(BodySection_)];
        s.TitlePage = false;
        AddHeader(s, S_.Texts.ReportCaption);
        AddPageNumbers(s.Footer());
        s.StartNumber = 1;
        s.NumberFormat = TPageNumberFormat::Decimal;
    }
    if (AppendixSection_ > 0 && AppendixSection_ != BodySection_) {
        TSection& s = doc.Sections[static_cast<size_t>(AppendixSection_)];
        s.TitlePage = false;
        AddHeader(s, S_.Texts.AppendixHeader);
        s.NumberFormat = TPageNumberFormat::Decimal;
        if (BodySection_ <= 0) {
            AddPageNumbers(s.Footer());
            s.StartNumber = 1;
        }
    }
}

void TWordReportExport::WriteContentsBlock() {
    TParagraph& title = W_.WriteParagraph(S_.Texts.ContentsTitle, TAlign::Center, 20, "");
    TRunFormat bold;
    bold.Bold = true;
    title.SetFont(bold);
    W_.NewParagraph();
    W_.InsertTableOfContents();
    // Entries single-spaced and off the Chinese page's line grid (where a line
    // of Chinese text takes two grid lines), so that a long contents does not
    // spill its last empty paragraph onto a blank page of its own.
    for (int level = 1; level <= 4; ++level) {
        if (TStyle* toc = W_.EditDocument().Styles.Find("toc " + std::to_string(level))) {
            toc->Paragraph.LineSpacing = TLineSpacing{};
            toc->Paragraph.SpaceAfter = 3;
            toc->Paragraph.SnapToGrid = false;
        }
    }
    W_.NewParagraph();
    KeepOneLineAfterTable();
    ContentsSection_ = CurrentSection();
}

void TWordReportExport::Expect(int level, std::function<void()> write, const void* key) {
    // A heading ends the wait of those at its level or below it: they had nothing.
    if (level > 0) {
        std::erase_if(Pending_, [level](const TPending& p) { return p.Level >= level; });
    }
    Pending_.push_back({level, std::move(write), key});
}

void TWordReportExport::WriteExpected() {
    std::vector<TPending> pending = std::move(Pending_);
    Pending_.clear();
    for (TPending& p : pending) {
        p.Write();
    }
}

bool TWordReportExport::IsExpected(const void* key) const {
    return std::any_of(Pending_.begin(), Pending_.end(),
                       [key](const TPending& p) { return p.Key == key; });
}

void TWordReportExport::WriteGroupHeading(bool& flag, const std::string& text, int appendix) {
    ExpectOnce(flag, 2, text, appendix);
}

void TWordReportExport::ExpectHeading(const std::string& caption, double size, int level) {
    Expect(level, [this, caption, size, level] {
        // A heading with fewer lines left under it than its own and a few of what
        // follows starts the next page: LibreOffice keeps a heading only with the
        // next paragraph's first line, and leaves a chapter heading alone at the
        // foot of a page when the heading under it moves on.
        if (W_.LinesLeftOnPage() < (level == 1 ? 8 : 5)) {
            W_.InsertBreak(TBreakKind::Page);
        }
        W_.WriteParagraph(caption, TAlign::Left, size, level == 1 ? kHeading1 : kHeading2);
    });
}

// A text section: its heading and its text, or nothing when no text was written.
void TWordReportExport::WriteTableText(int position, double size) {
    const TSnapshotItemTable& table = S_.ItemTables.at(static_cast<size_t>(position));
    const std::string text = table.Items.empty() ? std::string() : table.Items.front().Text;
    if (TrimText(text).empty()) {
        return;
    }
    WriteExpected();
    W_.WriteParagraph(text, TAlign::Left, size, "");
    W_.NewParagraph();
}

// What the catalogue walk keeps from one node to the next. The flags' addresses
// key the headings waiting in Pending_, so the walk outlives them.
struct TWordReportExport::TCatalogueWalk {
    // One-shot group headings, by the id of their flag: true until written.
    std::map<int, bool> Once;
    // The interference (618) and micro-injection (619) sections and their parts:
    // their heading once, before the first of their pictures or their results
    // table; a section with neither writes nothing.
    std::map<int, bool> Special = {
        {618, true}, {6181, true}, {619, true}, {6191, true}, {6192, true}};
    bool ShortTerm = false; // the short-term group's heading written
    bool Contents = false;  // the contents block written
    bool BodyCaptured = false;

    TCatalogueWalk() {
        for (int id : {611, 612, 613, 614, 615, 616, 621, 622, 6171, 6172, 6173, 6174}) {
            Once[id] = true;
        }
    }
};

namespace {

// What a ticked leaf of the numbered chapters (1 to 610) writes.
enum class TPlainKind {
    ChapterText,   // a chapter heading, then the text table's text
    SectionText,   // a section heading, then the text table's text
    SectionData,   // a section heading, then the value table
    SectionRecord, // a section heading waiting for the record table's ticked rows
    DataTable,     // the value table alone
    RecordTable,   // the record table alone
};

struct TPlainSection {
    int Id;
    TPlainKind Kind;
    int Position; // of the table in the snapshot's item, value or record tables
};

constexpr TPlainSection kPlainSections[] = {
    {1, TPlainKind::ChapterText, 1},     {5, TPlainKind::ChapterText, 24},
    {21, TPlainKind::SectionData, 2},    {24, TPlainKind::SectionData, 7},
    {31, TPlainKind::SectionData, 10},   {32, TPlainKind::SectionData, 11},
    {22, TPlainKind::SectionRecord, 3},  {25, TPlainKind::SectionRecord, 8},
    {26, TPlainKind::SectionRecord, 9},  {33, TPlainKind::SectionRecord, 12},
    {35, TPlainKind::SectionRecord, 18}, {44, TPlainKind::SectionRecord, 22},
    {45, TPlainKind::SectionRecord, 23}, {41, TPlainKind::SectionText, 19},
    {42, TPlainKind::SectionText, 20},   {43, TPlainKind::SectionText, 21},
    {231, TPlainKind::DataTable, 4},     {341, TPlainKind::DataTable, 13},
    {232, TPlainKind::RecordTable, 5},   {233, TPlainKind::RecordTable, 6},
    {342, TPlainKind::RecordTable, 14},  {343, TPlainKind::RecordTable, 15},
    {344, TPlainKind::RecordTable, 16},  {345, TPlainKind::RecordTable, 17},
};

} // namespace

// The ticked nodes in catalogue order, each by its kind: the cover (0), the
// numbered chapters (1 to 610), and the listed pictures and tables (611 on, as
// comma texts).
void TWordReportExport::WriteCatalogue() {
    Status(S_.Texts.Exporting);
    ResetSaveProgress(S_.CountCatalogueNodes() + 1);
    StepSaveProgress();
    TCatalogueWalk walk;
    int total = 0;
    for (const TSnapshotNode& node : S_.Nodes) {
        if (!Control_.Checkpoint()) {
            return;
        }
        StepSaveProgress();
        if (node.Checked) {
            WriteCatalogueNode(node, walk);
        }
        Progress_.TotalProgress(++total, S_.CountCatalogueNodes());
    }
    if (!walk.BodyCaptured && BodySection_ < 0) {
        BodySection_ = CurrentSection();
    }
    Pending_.clear(); // what still waits had nothing under it
}

void TWordReportExport::WriteCatalogueNode(const TSnapshotNode& node, TCatalogueWalk& walk) {
    const int plain = ParseCatalogueId(node.Index);
    if (plain == 0) {
        WriteCoverPage();
        WriteContentsBlock();
        walk.Contents = true;
        W_.InsertBreak(TBreakKind::SectionNextPage);
    } else if (plain >= 1 && plain <= 610) {
        if (!walk.Contents) {
            WriteContentsBlock();
            walk.Contents = true;
            W_.InsertBreak(TBreakKind::SectionNextPage);
            BodySection_ = CurrentSection();
        }
        if (node.HasChildren) {
            ExpectChapter(plain, node, walk);
        } else {
            WritePlainSection(plain, node.Caption, HeadingSize(node.Level));
        }
    } else {
        WriteListedNode(node, walk);
    }
}

// Headings wait for what is written under them (so does the appendix's new
// section): a chapter left with nothing has none.
void TWordReportExport::ExpectChapter(int plain, const TSnapshotNode& node, TCatalogueWalk& walk) {
    const std::string& caption = node.Caption;
    const double size = HeadingSize(node.Level);
    if (plain == 6) {
        if (!walk.BodyCaptured) {
            BodySection_ = CurrentSection();
            walk.BodyCaptured = true;
        }
        Expect(0, [this] { W_.InsertBreak(TBreakKind::SectionNextPage); });
    } else if (plain == 23 || plain == 34) {
        ExpectHeading(caption, size, 2);
    } else if (plain == 61 || plain == 62) {
        Expect(1, [this, caption, plain] {
            W_.WriteHeading(caption, TAlign::Left, kHeading1, plain == 61 ? 1 : 2);
            if (AppendixSection_ < 0) {
                AppendixSection_ = CurrentSection();
            }
        });
    } else {
        ExpectHeading(caption, size, 1);
    }
}

// A ticked leaf of the numbered chapters, by its row in kPlainSections; a leaf
// with no row writes nothing.
void TWordReportExport::WritePlainSection(int plain, const std::string& caption, double size) {
    const auto* row = std::find_if(std::begin(kPlainSections), std::end(kPlainSections),
                                   [plain](const TPlainSection& s) { return s.Id == plain; });
    if (row == std::end(kPlainSections)) {
        return;
    }
    switch (row->Kind) {
    case TPlainKind::ChapterText:
        ExpectHeading(caption, size, 1);
        WriteTableText(row->Position, size);
        break;
    case TPlainKind::SectionText:
        ExpectHeading(caption, size, 2);
        WriteTableText(row->Position, size);
        break;
    case TPlainKind::SectionData:
        ExpectHeading(caption, size, 2);
        WriteDataTable(caption, row->Position);
        break;
    case TPlainKind::SectionRecord:
        // The heading waits for the table; a table without a ticked row writes
        // neither.
        ExpectHeading(caption, size, 2);
        WriteRecordTable(caption, row->Position);
        break;
    case TPlainKind::DataTable:
        WriteDataTable(caption, row->Position);
        break;
    case TPlainKind::RecordTable:
        WriteRecordTable(caption, row->Position);
        break;
    }
}

// A listed node: its index a comma text whose first part is the group id; one
// part alone names a group or a table, more name a picture.
void TWordReportExport::WriteListedNode(const TSnapshotNode& node, TCatalogueWalk& walk) {
    const std::vector<std::string> parts = SplitCommaText(node.Index);
    const int id = parts.empty() ? -1 : ParseCatalogueId(parts[0]);
    if (id == -1 && (parts.empty() || parts[0] != "-1")) {
        throw EWordError("the catalogue item \"" + node.Caption + "\" has no valid index: \"" +
                         node.Index + "\"");
    }
    if (parts.size() == 1) {
        WriteListedGroup(id, node, walk);
    } else {
        WriteListedPicture(id, node, walk);
    }
}

void TWordReportExport::WriteListedGroup(int id, const TSnapshotNode& node, TCatalogueWalk& walk) {
    const auto& groups = S_.Texts;
    if (id == 611 || id == 612) {
        WriteGroupHeading(walk.Once[id], groups.Group(id), 1);
        WriteChartPicture(node.Index);
    } else if (id == 613) {
        WriteGroupHeading(walk.Once[613], groups.Group(613), 1);
    } else if (id == 623 && WritesTestData()) {
        WriteTestDataList(node.Caption);
    } else if (id == 6157 || id == 6161 || id == 6175) {
        WriteRecordTable(node.Caption, id == 6157 ? 27 : id == 6161 ? 28 : 29);
    } else if (id == 6158 && HasTickedRows(32)) {
        WriteRecordTable(node.Caption, 32);
    } else if (id == 6159 && HasTickedRows(33)) {
        WriteRecordTable(node.Caption, 33);
    } else if (id == 6160 && HasTickedRows(34)) {
        WriteRecordTable(node.Caption, 34);
    } else if ((id == 6182 || id == 6193) && HasTickedRows(id == 6182 ? 30 : 31)) {
        ExpectSpecialHeading(walk, id == 6182 ? 618 : 619, 0);
        WriteRecordTable(node.Caption, id == 6182 ? 30 : 31);
    }
}

// The model-diagnosis pictures (611) and the pressure-calculation pictures listed
// under 6151 to 6156 are placed as those of 614 and 615 are, so that every listed
// picture reaches the report.
void TWordReportExport::WriteListedPicture(int id, const TSnapshotNode& node,
                                           TCatalogueWalk& walk) {
    const auto& groups = S_.Texts;
    if (id == 611 || id == 614 || id == 615) {
        WriteGroupHeading(walk.Once[id], groups.Group(id), 1);
        WriteChartPicture(node.Index);
    } else if (id >= 6151 && id <= 6156) {
        WriteGroupHeading(walk.Once[615], groups.Group(615), 1);
        WriteChartPicture(node.Index);
    } else if (id == 616) {
        WriteGroupHeading(walk.Once[616], groups.Group(S_.MultiWellWithTp ? 6160 : 616), 1);
        WriteChartPicture(node.Index);
    } else if (id == 621) {
        if (WritesTestData()) {
            WriteGroupHeading(walk.Once[621], groups.Group(621), 2);
            WriteTestDataTable(node.Caption, node.Index);
        }
    } else if (id == 622 || id == 6221 || id == 6222) {
        if (WritesTestData()) {
            WriteGroupHeading(walk.Once[622], groups.Group(622), 2);
            WriteTestDataTable(node.Caption, node.Index);
        }
    } else if (id >= 6121 && id <= 6127) {
        // 6124 to 6127 (spherical-flow, log-log, semi-log and Horner plots) stand
        // with the other conventional-analysis pictures.
        WriteGroupHeading(walk.Once[612], groups.Group(612), 1);
        WriteChartPicture(node.Index);
    } else if (id >= 6131 && id <= 6134) {
        WriteGroupHeading(walk.Once[613], groups.Group(613), 1);
        WriteChartPicture(node.Index);
    } else if (id >= 6171 && id <= 6174) {
        ExpectShortTermHeading(walk, id);
        WriteChartPicture(node.Index);
    } else if (id == 6181 || id == 6191 || id == 6192) {
        ExpectSpecialHeading(walk, id == 6181 ? 618 : 619, id);
        WriteChartPicture(node.Index);
    }
}

// A heading of level 2 or 3 written once, when something is first written under
// it: while its flag is true, and not already waiting.
void TWordReportExport::ExpectOnce(bool& flag, int level, const std::string& text, int appendix) {
    if (!flag || IsExpected(&flag)) {
        return;
    }
    Expect(
        level,
        [this, &flag, text, level, appendix] {
            W_.WriteHeading(text, TAlign::Left, level == 2 ? kHeading2 : kHeading3, appendix);
            flag = false;
        },
        &flag);
}

// The short-term group's heading (617), once, over the heading of each of its
// parts (6171 to 6174), once.
void TWordReportExport::ExpectShortTermHeading(TCatalogueWalk& walk, int id) {
    if (!walk.Once[id] || IsExpected(&walk.Once[id])) {
        return;
    }
    if (!walk.ShortTerm && !IsExpected(&walk.ShortTerm)) {
        Expect(
            2,
            [this, &walk, text = S_.Texts.Group(617)] {
                W_.WriteHeading(text, TAlign::Left, kHeading2, 1);
                walk.ShortTerm = true;
            },
            &walk.ShortTerm);
    }
    ExpectOnce(walk.Once[id], 3, S_.Texts.Group(id), 1);
}

// The interference or micro-injection section's heading, once, and that of its
// part sub (none when 0), once.
void TWordReportExport::ExpectSpecialHeading(TCatalogueWalk& walk, int group, int sub) {
    ExpectOnce(walk.Special[group], 2, S_.Texts.Group(group), 1);
    if (sub > 0) {
        ExpectOnce(walk.Special[sub], 3, S_.Texts.Group(sub), 1);
    }
}

// Whether the record table at position has a row ticked for the report.
bool TWordReportExport::HasTickedRows(int position) const {
    if (static_cast<size_t>(position) >= S_.RecordTables.size()) {
        return false;
    }
    const auto& rows = S_.RecordTables[static_cast<size_t>(position)].Rows;
    return std::any_of(rows.begin(), rows.end(), [](const TSnapshotRow& row) { return row.IsOut; });
}

namespace {

// The cover's interpreting unit and date stand at its foot, not among its
// lines; they are known by their template records, whose captions are in the
// report's language (the English cover listed them as lines).
constexpr const char* kCoverOrganisationRecord = "15";
constexpr const char* kCoverDateRecord = "11";
bool IsCoverFoot(const TSnapshotItem& item) {
    return item.RecordID == kCoverOrganisationRecord || item.RecordID == kCoverDateRecord;
}

} // namespace

bool TWordReportExport::WriteCoverPage() {
    try {
        const TSnapshotItemTable& cover = S_.ItemTables.at(0);
        const auto& items = cover.Items;
        auto coverValue = [&](const std::string& caption) {
            for (size_t i = 1; i < items.size(); ++i) {
                if (items[i].Caption == caption) {
                    std::string text = items[i].Text;
                    for (const char* prefix : {"单流动期", "多流动期"}) {
                        if (text.find(prefix) != std::string::npos) {
                            text.erase(0, std::string(prefix).size());
                        }
                    }
                    return text;
                }
            }
            return std::string();
        };
        std::string title;
        if (S_.ReportKind == 0 || S_.ReportKind == 1) {
            title = items.empty() ? std::string() : items[0].Text;
        } else if (S_.ReportKind == 2) {
            title = coverValue("井名") + coverValue("井别") + coverValue("流动期类型") +
                    S_.Texts.ReportCaption;
        }
        W_.NewParagraph();
        W_.WriteTitleLine(title, 26, TAlign::Center, true);
        int rows = -1;
        if (items.size() >= 2) {
            for (size_t i = 1; i < items.size(); ++i) {
                rows += items[i].IsOut ? 1 : 0;
                rows -= IsCoverFoot(items[i]) ? 1 : 0;
            }
        }
        // The title ends its paragraph whatever room is left: a long title or
        // many fields leave no spacing lines, and the first field would run on
        // in the title's line.
        const int n = rows + 3;
        const int m = static_cast<int>(std::nearbyint(W_.SpaceLeftOnPage() / 40));
        W_.NewParagraph();
        for (int k = 0; k < m - n; ++k) {
            W_.NewParagraph();
        }
        std::string organisation, date, top, topUnit;
        for (size_t i = 1; i < items.size(); ++i) {
            const TSnapshotItem& item = items[i];
            if (item.RecordID == kCoverOrganisationRecord) {
                organisation = item.Text;
            } else if (item.RecordID == kCoverDateRecord) {
                date = item.Text;
            } else if (item.IsOut) {
                auto line = [&](const std::string& caption, const std::string& value) {
                    W_.WriteTitleLine(PadCaption(caption), 14, TAlign::Left, true)
                        .Format.FirstLineIndent = 113.4;
                    W_.WriteTitleLine(":  " + value, 14, TAlign::Left, false);
                    W_.NewParagraph();
                };
                // The reservoir's top and bottom depths in the unit system's
                // length (the item's label); depths not given (both 0) give
                // no interval.
                const auto given = [](const std::string& text) {
                    char* end = nullptr;
                    const double v = std::strtod(text.c_str(), &end);
                    return !text.empty() && (end == text.c_str() || v != 0);
                };
                const auto unit = [](const TSnapshotItem& depth) {
                    return " " + (depth.Symbol.empty() ? std::string("m") : depth.Symbol);
                };
                if (item.RecordID == "7") {
                    top = item.Text;
                    topUnit = unit(item);
                } else if (item.RecordID == "8") {
                    if (!top.empty() && !item.Text.empty()) {
                        const bool unknown =
                            top == S_.Texts.Unknown || item.Text == S_.Texts.Unknown;
                        if (unknown) {
                            line(S_.Texts.TestedInterval, S_.Texts.Unknown);
                        } else if (given(top) || given(item.Text)) {
                            line(S_.Texts.TestedInterval,
                                 top + topUnit + " -- " + item.Text + unit(item));
                        }
                    }
                } else {
                    line(item.Caption, item.Text);
                }
            }
        }
        // The organisation and the date at the foot of the cover: the space left
        // by the estimate of the page, less two lines' worth more than the two
        // lines they take, since a reader's fonts may set the cover a little
        // taller (the date would otherwise start a blank second page).
        // Neither given: nothing to place at the foot, and no padding to spill over.
        if (!TrimText(organisation).empty() || !TrimText(date).empty()) {
            const int k = static_cast<int>(W_.SpaceLeftOnPage() / 40);
            for (int i = 0; i < k - 4; ++i) {
                W_.NewParagraph();
            }
            W_.NewParagraph();
            W_.WriteTitleLine(organisation, 18, TAlign::Center, true).Format.FirstLineIndent = 0;
            W_.NewParagraph();
            W_.WriteTitleLine(date, 18, TAlign::Center, true);
        }
        // The cover lines' indent stops here; the paragraphs after take this one's.
        W_.NewParagraph().Format.FirstLineIndent = 0;
        W_.InsertBreak(TBreakKind::SectionNextPage);
        return true;
    } catch (const EWordError& e) {
        Notes_.push_back(e.what());
        return false;
    }
}

void TWordReportExport::WriteChartPicture(const std::string& idText) {
    if (Terminated()) {
        return;
    }
    const std::vector<std::string> parts = SplitCommaText(idText);
    if (parts.size() != 4) {
        return;
    }
    for (const TReportPicData& picture : S_.Pictures) {
        if (std::to_string(picture.CoorTypeId) != parts[1] ||
            std::to_string(picture.AnalMethTypeId) != parts[2] || picture.ChartName != parts[3]) {
            if (Terminated()) {
                return;
            }
            continue;
        }
        if (picture.Picture.empty()) {
            return;
        }
        try {
            WriteExpected();
            if (!W_.InsertPicture(std::string(picture.Picture.begin(), picture.Picture.end()))) {
                return;
            }
        } catch (const EWordError& e) {
            // A picture the writer cannot size is left out; the report says which.
            Notes_.push_back(S_.Texts.PictureLeftOut + picture.ChartTitle + " (" + e.what() + ")");
            return;
        }
        W_.NewParagraph();
        W_.AddFigureCaption(picture.ChartTitle);
        W_.NewParagraph();
        W_.NewParagraph();
        return;
    }
}

void TWordReportExport::WriteDataTable(const std::string& caption, int position) {
    if (Terminated()) {
        return;
    }
    const TSnapshotItemTable& source = S_.ItemTables.at(static_cast<size_t>(position));
    // A table with no item ticked is left out with its heading.
    if (std::none_of(source.Items.begin(), source.Items.end(),
                     [](const TSnapshotItem& item) { return item.IsOut; })) {
        return;
    }
    WriteExpected();
    W_.AddTableCaption(caption, 0);
    W_.NewParagraph();
    TTable& t = W_.AddTableNarrowColumn4(3, 2, position);
    t.Align = TAlign::Center;
    for (int c = 1; c <= 3; ++c) {
        if (static_cast<size_t>(c) < source.Titles.size()) {
            t.InsertText(1, c, ShownUnitsInTitle(source.Titles[static_cast<size_t>(c)]));
        }
    }
    ResetSaveProgress(static_cast<int>(source.Items.size()));
    for (const TSnapshotItem& item : source.Items) {
        if (item.IsOut) {
            const int r = W_.AddRowAboveSpareRow(t);
            t.InsertText(r, 1, item.Caption);
            t.InsertText(r, 2, item.HasData ? item.Text : "---");
            t.InsertText(r, 3, ShownUnitLabel(item.Symbol));
        }
        StepSaveProgress();
        if (!Control_.Checkpoint()) {
            return;
        }
    }
    W_.DeleteSpareRow(t);
    FitToPage(t);
    W_.NewParagraph();
}

bool TWordReportExport::WriteRecordTable(const std::string& caption, int position) {
    const TSnapshotRecordTable& source = S_.RecordTables.at(static_cast<size_t>(position));
    int checked = 0;
    for (const TSnapshotRow& row : source.Rows) {
        checked += row.IsOut ? 1 : 0;
    }
    if (Terminated() || source.Rows.empty() || checked == 0) {
        return false;
    }
    const int columns = static_cast<int>(source.ColumnTitles.size());
    if (columns == 0) {
        return false;
    }
    WriteExpected();
    W_.AddTableCaption(caption, position >= 27 && position <= 31 ? 1 : 0);
    W_.NewParagraph();
    TTable& t = W_.AddTableNarrowColumn4(columns, 2, position);
    t.Align = TAlign::Center;
    for (int c = 0; c < columns; ++c) {
        t.InsertText(1, c + 1, ShownUnitsInTitle(source.ColumnTitles[static_cast<size_t>(c)]));
    }
    ResetSaveProgress(static_cast<int>(source.Rows.size()));
    for (const TSnapshotRow& row : source.Rows) {
        if (row.IsOut) {
            std::vector<std::string> cells = row.Cells;
            cells.resize(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (IsUnitColumnTitle(source.ColumnTitles[static_cast<size_t>(c)])) {
                    cells[static_cast<size_t>(c)] = ShownUnitLabel(cells[static_cast<size_t>(c)]);
                }
            }
            if (position == 27) {
                W_.FillTableRow(t, TTextRow(cells), columns);
            } else {
                const int r = W_.AddRowAboveSpareRow(t);
                for (int c = 0; c < columns; ++c) {
                    t.InsertText(r, c + 1, cells[static_cast<size_t>(c)]);
                }
            }
        }
        StepSaveProgress();
        if (!Control_.Checkpoint()) {
            break;
        }
    }
    W_.DeleteSpareRow(t);
    if (position == 23 && columns >= 3 && TWordPrimitives::IsTableColumnEmpty(t, 3)) {
        t.DeleteColumn(3);
    }
    const std::vector<int> bands = position == 22 ? BandsOfColumns(source) : std::vector<int>{};
    // The fixed two-row header of the results table stands only over a table that
    // fits the page; a wider one is laid out flat and split, never cut at the
    // page's edge.
    const double room = W_.Document().Sections.back().Page.TextWidth();
    if (position == 22 && columns == 11 && bands.empty() &&
        FitColumns(MeasureTableColumns(t, W_.Document().Styles), room).Fits) {
        MergeFixedBands(t, source);
        FitToPage(t);
    } else {
        LayOutTable(t, bands, source.BandCaptions);
    }
    W_.NewParagraph();
    return true;
}

// A table written flat (its header row, then its rows) laid out for its content.
// Under bands (the results table): the value columns without any value are left
// out, and each band's caption stands over its own columns in a first header row.
// The widths come from the longest value and title of each column; a table whose
// columns cannot stand side by side on the page is split into parts of columns,
// each with the first column (and, under bands, the last: the units) again.
void TWordReportExport::LayOutTable(TTable& t, std::vector<int> bands,
                                    const std::vector<std::string>& captions) {
    if (!bands.empty()) {
        for (int c = t.ColumnCount() - 1; c >= 2; --c) {
            if (TWordPrimitives::IsTableColumnEmpty(t, c)) {
                t.DeleteColumn(c);
                bands.erase(bands.begin() + (c - 1));
            }
        }
    }
    const double room = W_.Document().Sections.back().Page.TextWidth();
    // At the tables' size, or a step smaller where the columns need it.
    std::vector<TColumnNeed> needs;
    for (const double size : {kTableFontSize, kSmallTableFontSize}) {
        needs = MeasureTableColumns(t, W_.Document().Styles, size);
        if (!bands.empty()) {
            WidenForSpans(needs, BandGroups(t, bands, captions), size);
        }
        if (FitColumns(needs, room).Fits || size == kSmallTableFontSize) {
            if (size != kTableFontSize) {
                SetTableFontSize(t, size);
            }
            break;
        }
    }
    std::vector<int> repeated = {0};
    if (!bands.empty() && t.ColumnCount() > 1) {
        repeated.push_back(t.ColumnCount() - 1);
    }
    const std::vector<std::vector<int>> parts = SplitColumns(needs, room, repeated);
    std::vector<TTable*> tables = {&t};
    if (parts.size() > 1) {
        const TTable flat = t;
        KeepColumns(t, parts[0]);
        for (size_t k = 1; k < parts.size(); ++k) {
            W_.NewParagraph();
            TTable part = flat;
            KeepColumns(part, parts[k]);
            tables.push_back(&W_.InsertTable(std::move(part)));
        }
    }
    for (size_t k = 0; k < tables.size(); ++k) {
        TTable& part = *tables[k];
        if (!bands.empty()) {
            std::vector<int> own;
            for (int c : parts[k]) {
                own.push_back(bands[static_cast<size_t>(c)]);
            }
            WriteBands(part, BandGroups(part, own, captions));
        }
        FitToPage(part);
    }
}

// A first header row over a flat table: each group's caption over its columns,
// every other column's title over both rows.
void TWordReportExport::WriteBands(TTable& t, const std::vector<TSpanText>& groups) {
    t.AddRowBefore(1);
    // From the right, so that the cells to the left keep their numbers.
    size_t g = groups.size();
    for (int c = t.ColumnCount(); c >= 1;) {
        if (g > 0 && groups[g - 1].Last + 1 == c) {
            const TSpanText& group = groups[--g];
            if (group.First < group.Last) {
                W_.MergeCells(t, group.First + 1, 1, c, 1);
            }
            t.InsertText(1, group.First + 1, group.Text);
            c = group.First;
        } else {
            W_.MergeCells(t, c, 1, c, 2);
            --c;
        }
    }
}

// The column widths of a table from its content, within the text width.
void TWordReportExport::FitToPage(TTable& t) {
    const double room = W_.Document().Sections.back().Page.TextWidth();
    SetColumnWidths(t, FitColumns(MeasureTableColumns(t, W_.Document().Styles), room).Widths);
    W_.TableChanged(t);
}

// Kind 22 from a template that does not say which band each column stands under:
// the two header rows of the fixed layout for eleven columns.
void TWordReportExport::MergeFixedBands(TTable& t, const TSnapshotRecordTable& source) {
    auto band = [&](size_t i) {
        return i < source.BandCaptions.size() ? source.BandCaptions[i] : std::string();
    };
    const bool deleted = TWordPrimitives::IsTableColumnEmpty(t, 8);
    if (deleted) {
        t.DeleteColumn(8);
    }
    t.AddRowBefore(1);
    W_.MergeCells(t, 1, 1, 1, 2);
    W_.MergeCells(t, 2, 1, 7, 1);
    if (deleted) {
        W_.MergeCells(t, 3, 1, 4, 1);
        W_.MergeCells(t, 4, 1, 10, 2);
        t.InsertText(1, 2, band(1));
        t.InsertText(1, 3, band(3));
    } else {
        W_.MergeCells(t, 3, 1, 8, 2);
        W_.MergeCells(t, 4, 1, 5, 1);
        W_.MergeCells(t, 5, 1, 11, 2);
        t.InsertText(1, 2, band(1));
        t.InsertText(1, 4, band(3));
    }
}

// The test data are written as one table cut into page-sized parts: the
// waiting headings, the progress over its rows, and its caption kept with the
// first part (three lines of the page at least, or a new page).
void TWordReportExport::StartPagedTable(const std::string& caption, int rows) {
    WriteExpected();
    ResetSaveProgress(rows);
    if (W_.LinesLeftOnPage() < 3) {
        W_.InsertBreak(TBreakKind::Page);
    }
    // The caption says how many points the table holds.
    W_.AddTableCaption(caption + S_.Texts.PointsInTable + std::to_string(rows), 2);
    W_.NewParagraph();
}

void TWordReportExport::WriteTestDataList(const std::string& caption) {
    const auto& grid = S_.TestDataGrid;
    if (Terminated() || grid.empty()) {
        return;
    }
    try {
        const int total = static_cast<int>(grid.front().Values.size());
        if (total == 0) {
            return;
        }
        const int columns = static_cast<int>(grid.size());
        int bad = 0;
        StartPagedTable(caption, total);
        int first = 1;
        while (first <= total && !Terminated()) {
            // The last part holds only the points left: blank rows under them
            // would run onto a page of their own as an empty table.
            const int n = std::min(W_.RowsForNextPart() - 1, total - first + 1);
            TTable& t = W_.AddTable(columns, n + 1, -1);
            t.Align = TAlign::Center;
            for (int c = 0; c < columns; ++c) {
                t.InsertText(1, c + 1, ShownUnitsInTitle(grid[static_cast<size_t>(c)].Title));
            }
            StepSaveProgress();
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const auto& values = grid[static_cast<size_t>(c)].Values;
                    const size_t k = static_cast<size_t>(first - 1 + r);
                    std::string text = k < values.size() ? values[k] : std::string();
                    if (!IsCellNumberText(text)) {
                        text = kNoNumberText;
                        ++bad;
                    }
                    t.InsertText(r + 2, c + 1, text);
                }
                StepSaveProgress();
                if (!Control_.Checkpoint()) {
                    break;
                }
            }
            // The further quantities may make the grid wider than the page: it
            // is split into parts of columns, each with the point numbers.
            LayOutTable(t, {}, {});
            first += n;
            KeepOneLineAfterTable();
            if (first <= total) {
                W_.BreakAfterPart();
            }
        }
        NoteUnwritable(caption, bad);
        EndPagedTable();
    } catch (const EWordError& e) {
        Notes_.push_back(e.what());
    }
}

void TWordReportExport::WriteTestDataTable(const std::string& caption, const std::string& idText) {
    if (Terminated()) {
        return;
    }
    const int index = S_.FindTestDataIndex(idText);
    if (index < 0) {
        return;
    }
    const TReportTestData& item = S_.TestData[static_cast<size_t>(index)];
    if (!item.Data) {
        return;
    }
    const TTestDataRecord& data = *item.Data;
    const int count = data.Count;
    // A series without points is left out, caption and heading with it.
    if (count <= 0) {
        return;
    }
    StartPagedTable(caption, count);
    // The values to the gauge's resolution in the unit shown.
    TaryDouble shown(data.Value.size(), 0.0);
    for (std::size_t i = 1; i < data.Value.size(); ++i) {
        shown[i] = Show(item.Unit, data.Value[i]).Value();
    }
    const int decimals = RecordDecimals(shown, count);
    int first = 1, bad = 0;
    while (first <= count && !Terminated()) {
        const int avail = W_.RowsForNextPart(), left = count - first + 1, half = left / 2;
        const int rows = half >= avail - 1 ? avail : left % 2 == 0 ? half + 1 : half + 2;
        TTable& t = W_.AddTableNarrowColumn4(6, rows, -1);
        t.Align = TAlign::Center;
        const int n = std::min(2 * (rows - 1), left);
        for (int c = 0; c < 6; c += 3) {
            t.InsertText(1, c + 1, S_.Texts.Number);
            t.InsertText(1, c + 2, ShownUnitsInTitle(item.XTitle));
            t.InsertText(1, c + 3, ShownUnitsInTitle(item.YTitle));
        }
        StepSaveProgress();
        for (int k = 0; k < n; ++k) {
            const int point = first + k;
            const bool second = k >= rows - 1;
            const int r = 2 + (second ? k - (rows - 1) : k), c = second ? 4 : 1;
            t.InsertText(r, c, std::to_string(point));
            t.InsertText(r, c + 1, CellNumber(data.Time.at(static_cast<size_t>(point)), bad));
            t.InsertText(r, c + 2, CellNumber(shown.at(static_cast<size_t>(point)), bad, decimals));
            if (!second) {
                StepSaveProgress();
            }
            if (!Control_.Checkpoint()) {
                break;
            }
        }
        FitToPage(t);
        first += n;
        KeepOneLineAfterTable();
        if (first <= count) {
            W_.BreakAfterPart();
        }
    }
    NoteUnwritable(caption, bad);
    EndPagedTable();
}

// A paged table ends with an empty line where its page has room for one. Under a
// part that fills its page the line would stand alone on the next page, which
// is an empty last page when nothing follows.
void TWordReportExport::EndPagedTable() {
    if (W_.LinesLeftOnPage() >= 2) {
        W_.NewParagraph();
    }
}

// The paragraph that follows a page-sized part takes one single-spaced grid line,
// so that a part filling its page leaves the next part the whole of the next page.
void TWordReportExport::KeepOneLineAfterTable() {
    W_.EditDocument().LastParagraph().Format.LineSpacing = TLineSpacing{};
}

} // namespace tavix
