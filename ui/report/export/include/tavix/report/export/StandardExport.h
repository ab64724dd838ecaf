#pragma once
// The standard report export: the ticked catalogue of a report snapshot written as
// a new Word document (cover, contents, numbered chapters, value and record
// tables, chart pictures with captions, the test-data appendix in page-sized
// tables) through the Word primitives, and saved atomically as .docx.
//
// It runs on the progress window's worker. Between its steps it passes the
// control's checkpoint, so a pause holds it there and a cancel stops it; a
// cancelled export writes nothing, so the file at the target (if any) stays as it
// was. The first failure that leaves the document unusable ends the export with
// one message.

#include "tavix/report/export/ExportControl.h"
#include "tavix/report/export/ReportSnapshot.h"
#include "tavix/word/ColumnFit.h"
#include "tavix/word/Primitives.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tavix {

// What the user chose in the export window for one export.
struct TExportChoices {
    // The test data in the appendix (the measured data, the histories and the
    // current period's table); off: the appendix holds the pictures only.
    bool RawData = true;
};

// A record of more points than this is left out of the appendix unless the user
// asks for it: thousands of rows of numbers make a report of hundreds of pages.
inline constexpr int kRawDataPointLimit = 500;
// The points of the largest test-data table the snapshot's ticked nodes write (0
// when none), and of all of them.
int LargestRawDataRecord(const TReportSnapshot& snapshot);
int RawDataPoints(const TReportSnapshot& snapshot);
// The choice the export window offers when the user has kept none: on unless a
// record holds more than kRawDataPointLimit points.
bool DefaultRawDataChoice(const TReportSnapshot& snapshot);

class TWordReportExport {
public:
    TWordReportExport(const TReportSnapshot& snapshot, TExportControl& control,
                      IExportProgress& progress, TExportChoices choices = {});

    // Builds the report and saves it to file.
    TExportResult Run(const std::filesystem::path& file);
    // Builds the report without saving it; false when it was cancelled. Raises the
    // error that ended it.
    bool Build();
    const word::TWordPrimitives& Writer() const { return W_; }
    const std::vector<std::string>& Notes() const { return Notes_; }

    // The section numbers captured by the walk (-1 when none), from 0.
    int ContentsSection() const { return ContentsSection_; }
    int BodySection() const { return BodySection_; }
    int AppendixSection() const { return AppendixSection_; }

private:
    const TReportSnapshot& S_;
    TExportChoices Choices_;
    TExportControl& Control_;
    IExportProgress& Progress_;
    word::TWordPrimitives W_;
    std::vector<std::string> Notes_;
    int ContentsSection_ = -1, BodySection_ = -1, AppendixSection_ = -1;
    int SaveMax_ = 0, SavePosition_ = 0, TotalPosition_ = 0;
    int LogoPicture_ = -1;
    // Headings (and the appendix's section break) waiting for the first thing
    // written under them; a heading of a level drops those waiting at that level
    // or below, which had nothing.
    struct TPending {
        int Level = 0; // heading level; 0: a break, dropped by no heading
        std::function<void()> Write;
        const void* Key = nullptr;
    };
    std::vector<TPending> Pending_;

    bool Terminated() const { return Control_.Cancelled(); }
    bool WritesTestData() const { return !S_.WithoutTestData && Choices_.RawData; }
    // The text of a test-data number, "—" for one that has none (counted in bad).
    std::string CellNumber(double value, int& bad, int decimals = 4) const;
    void NoteUnwritable(const std::string& caption, int bad);
    void Status(const std::string& text) { Progress_.Status(text); }
    void ResetSaveProgress(int maximum);
    void StepSaveProgress();
    int CurrentSection() const;

    void SetupDocument();
    // The catalogue walk, by the kind of node.
    struct TCatalogueWalk;
    void WriteCatalogue();
    void WriteCatalogueNode(const TSnapshotNode& node, TCatalogueWalk& walk);
    void ExpectChapter(int plain, const TSnapshotNode& node, TCatalogueWalk& walk);
    void WritePlainSection(int plain, const std::string& caption, double size);
    void WriteListedNode(const TSnapshotNode& node, TCatalogueWalk& walk);
    void WriteListedGroup(int id, const TSnapshotNode& node, TCatalogueWalk& walk);
    void WriteListedPicture(int id, const TSnapshotNode& node, TCatalogueWalk& walk);
    void ExpectShortTermHeading(TCatalogueWalk& walk, int id);
    void ExpectSpecialHeading(TCatalogueWalk& walk, int group, int sub);
    void ExpectOnce(bool& flag, int level, const std::string& text, int appendix);
    bool HasTickedRows(int position) const;
    void WriteContentsBlock();
    bool WriteCoverPage();
    void WriteChartPicture(const std::string& idText);
    void Expect(int level, std::function<void()> write, const void* key = nullptr);
    void WriteExpected();
    bool IsExpected(const void* key) const;
    void ExpectHeading(const std::string& caption, double size, int level);
    void WriteGroupHeading(bool& flag, const std::string& text, int appendix);
    void WriteDataTable(const std::string& caption, int position);
    bool WriteRecordTable(const std::string& caption, int position);
    void StartPagedTable(const std::string& caption, int rows);
    void EndPagedTable();
    void WriteTestDataList(const std::string& caption);
    void WriteTestDataTable(const std::string& caption, const std::string& idText);
    void LayOutTable(word::TTable& t, std::vector<int> bands,
                     const std::vector<std::string>& captions);
    void WriteBands(word::TTable& t, const std::vector<word::TSpanText>& groups);
    void FitToPage(word::TTable& t);
    void MergeFixedBands(word::TTable& t, const TSnapshotRecordTable& source);
    void WriteTableText(int position, double size);
    void KeepOneLineAfterTable();
    void UpdateHeadersAndFooters();
    void AddHeader(word::TSection& section, const std::string& text);
    void AddPageNumbers(word::THeaderFooter& footer);
};

// "0.0000": the test data's times and values.
std::string FormatFixed4(double value);
// A number that has a text in a table cell with that many decimals (FormatFixed4
// for 4); none for one that is not a number, infinite, or of 1e15 and more
// (sixteen digits before the point would not stand in a cell, and no measured
// value is that large).
std::optional<std::string> FixedCellText(double value, int decimals = 4);
// What a cell shows in place of a number that has no text.
inline constexpr std::string_view kNoNumberText = "—";
// The cover's caption padded with blanks to 12 bytes as the original code page
// counts them (a Chinese character two), unless it is longer than 10.
std::string PadCaption(const std::string& text);

} // namespace tavix
