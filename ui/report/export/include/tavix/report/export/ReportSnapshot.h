#pragma once
// What the standard export writes, taken on the window's thread before the worker
// starts: the ticked catalogue in depth-first order and the report tables as the
// texts they show now. The worker reads nothing else, so the window, the document
// and the entry forms may change while it runs.

#include "tavix/report/Catalogue.h"
#include "tavix/report/ReportData.h"
#include "tavix/word/Primitives.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The fixed texts of the export in the report's language, read from the message
// file before the worker starts.
struct TExportTexts {
    // The status texts of the stages (the word processor is never started: the
    // writer is always there).
    std::string Setup, Preparing, Exporting, Headers, Contents, Saving;
    std::string ReportCaption;                  // the first header's caption
    std::string ContentsTitle;                  // "目   录"
    std::string ContentsHeader, AppendixHeader; // the headers of those sections
    std::string TestedInterval;                 // the cover's "测试井段"
    // A depth or pressure the document does not know (stored as 0), as printed.
    std::string Unknown;
    std::string Number; // the test-data tables' "序号"
    // The one-shot group headings, by their catalogue id (611 ... 6174, 618, 6181,
    // 619, 6191, 6192; 6160 for the multi-well heading with producing time).
    std::vector<std::pair<int, std::string>> Groups;
    // The messages of a failed, cancelled or incomplete export.
    std::string WriteFailed, SaveFailed, TemplateFailed, Cancelled, PictureLeftOut, ExportFailed;
    // After a test-data table's caption, before its number of points.
    std::string PointsInTable;
    // After the caption of a thinned test-data table: the first text, the points
    // it was thinned from and the second text.
    std::string ThinnedFrom, ThinnedFromEnd;
    // The log's note of a table's numbers written as "—": the text, the table's
    // caption, the second text and their count.
    std::string Unwritable, UnwritableCount;
    word::TCaptionWords Words;
    std::string Language; // the language the texts are in

    const std::string& Group(int id) const;
};
// The texts in a language ("chinese", "english").
TExportTexts LoadExportTexts(std::string_view language);
// The message of a report file that could not be saved: the program's reason
// in the texts' language (the same reasons as a document's save: read-only,
// full, no permission, a name too long, a missing folder); the engine's text
// goes to the program's log.
std::string ReportSaveFailure(const TExportTexts& texts, std::string_view engineText,
                              const std::filesystem::path& target);

struct TSnapshotNode {
    int Level = 0;
    bool Checked = false;
    bool HasChildren = false;
    std::string Caption;
    std::string Index;
};

struct TSnapshotItem {
    bool IsOut = false;
    bool HasData = false; // the item is bound to a value
    std::string Caption, Text, Symbol, RecordID;
};

struct TSnapshotItemTable {
    std::string TableID;
    std::vector<std::string> Titles;
    std::vector<TSnapshotItem> Items;
};

struct TSnapshotRow {
    bool IsOut = false;
    std::vector<std::string> Cells;
};

struct TSnapshotRecordTable {
    std::vector<std::string> ColumnTitles, BandCaptions;
    // Per column, the index of the band (BandCaptions) it stands under, as text;
    // empty when the template gives none.
    std::vector<std::string> ColumnBands;
    std::vector<TSnapshotRow> Rows;
};

// One column of the test-data grid (node 623).
struct TTestDataColumn {
    std::string Title;
    std::vector<std::string> Values;
};

struct TReportSnapshot {
    std::vector<TSnapshotNode> Nodes; // depth first
    // By position in TReportTables; empty for the positions of another kind.
    std::vector<TSnapshotItemTable> ItemTables;
    std::vector<TSnapshotRecordTable> RecordTables;
    std::vector<TReportPicData> Pictures;
    std::vector<TReportTestData> TestData;
    std::vector<TTestDataColumn> TestDataGrid;
    int ReportKind = 0;           // 0 and 1 standard, 2 oilfield report
    bool MultiWellWithTp = false; // the multi-well analysis considered producing time
    bool WithoutTestData = false; // preview: no test-data chapters
    std::string LogoBytes;        // "Res/Pluvaret.jpg" when installed; empty: no logo
    TExportTexts Texts;

    int CountCatalogueNodes() const { return static_cast<int>(Nodes.size()); }
    // The test-data item of an index text ("621,TestTable3" -> TableKey "TestTable3";
    // "6221" and "6222" -> the histories; "623" -> the current period), or -1.
    int FindTestDataIndex(std::string_view idText) const;
};

// The display text of a coded value (well sort, test well type, fluid type, by
// table id and record id) when the fill provides the names; none keeps the value.
using TCodeNameFunction =
    std::function<std::optional<std::string>(int tableId, int recordId, int code)>;

// The names of WellTypeSetting.ini of the language: well sort ([WellSort]) for the
// cover (0, 3) and the well data (21, 2), test-well type ([TestWellType]) for (0, 9)
// and (31, 1), fluid type ([LiqiudType]) for (21, 3). A code the file does not
// name keeps its value.
TCodeNameFunction WellTypeSettingNames(std::string_view language);

struct TSnapshotOptions {
    int ReportKind = 0;
    bool MultiWellWithTp = false;
    bool WithoutTestData = false;
    std::string Language = "chinese";
    // None: WellTypeSettingNames of the language.
    TCodeNameFunction CodeName;
    std::vector<TTestDataColumn> TestDataGrid;
    // The logo file; default: Res/Pluvaret.jpg of the program data.
    std::optional<std::filesystem::path> Logo;
};

// Whether a base parameter's item holds no value it could print: a depth,
// thickness or radius (internal unit m) or a pressure (MPa) stored as 0, which
// the document holds for what nobody entered.
bool IsUnknownQuantity(const TReportData& item);

// ReportDataText: the item's value as text, with coded values named (well sort and
// test well type of the cover, fluid type ...) and the flow-period type text of
// the cover (0, 10) and of table 31 (31, 2).
std::string ReportDataText(const TReportData& item, int tableId, int recordId,
                           const TCodeNameFunction& codeName);

// The logo of the headers: Res/Pluvaret.jpg of the program data, and the bytes of
// a logo file (empty when there is none: the report is written without a logo).
std::filesystem::path InstalledLogoFile();
std::string LogoBytes(const std::filesystem::path& file);

// Takes the snapshot on the window's thread.
TReportSnapshot TakeReportSnapshot(const TCatalogue& catalogue, const TReportTables& tables,
                                   const TSnapshotOptions& options);

// The points of the pressure history that the analysis plots show (the
// program's thinning of a record to a number of points per log cycle of each
// flow period's elapsed time); false when the thinning failed.
using THistoryThinner = std::function<bool(const TTestDataRecord& history, TTestDataRecord& shown)>;
// The snapshot with its test data thinned to the plotted points: the pressure
// history, the data sets recorded beside it and the current period's grid keep,
// for each time the thinned history holds, their point nearest that time, and
// their first and last point, in time order; the rate history stays whole (its
// rows are the rate changes). The caption of each table that lost points says
// how many it was thinned from, and the current period's rows are numbered
// again from 1. None when there is no pressure history or the thinner failed or
// gave no point.
std::optional<TReportSnapshot> ThinnedToPlottedPoints(const TReportSnapshot& snapshot,
                                                      const THistoryThinner& thin);
// The indexes (from 0) of `times` that ThinnedToPlottedPoints keeps for the
// plotted times `shown`: the nearest (the earlier on a tie) to each, and the
// first and the last, ascending, each once. `times` ascend.
std::vector<int> NearestTimeIndexes(const std::vector<double>& times,
                                    const std::vector<double>& shown);

} // namespace tavix
