#pragma once
// The report window's logic without widgets: what it fills and marks for output,
// and the two interfaces through which it reaches the fill and the export.
//
// The window owns one TReportTables and one TCatalogue. The fill of a catalogue
// node (the value, record and result tables) and the export (the progress window
// and the Word writers) are other parts of the report; the window calls them
// through IReportFill and IReportExport only.

#include "tavix/report/Catalogue.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/SavedState.h"
#include "tavix/reportwindow/TestDataView.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// Fills the report table of one catalogue node from the document and the saved
// state (the value and record tables 0 to 610 and the result tables 6157, 6161,
// 6175), its output flag the node's tick; items are bound through the window's
// document, which points at the open document.
class IReportFill {
public:
    virtual ~IReportFill() = default;
    virtual void FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                              TReportDocument& document) = 0;
};

// How the window's export is to be written.
struct TExportStart {
    bool Preview = false; // a temporary file without the test data, opened when written
    int ReportKind = 0;
    std::string Language = "chinese";
    bool MultiLayer = false;       // the multi-layer analysis considered producing time
    TDeriveAnalyData TestDataGrid; // the current period's grid as the window captured it
    // What the appendix holds of the test data (all, thinned to the plotted
    // points, none), as the user last chose it in the export window
    // (Additional_Info.ini); none: the export window's default.
    std::optional<TRawDataChoice> RawData;
    // Keeps the choice the user makes in the export window with the report's other
    // export choices; EFileError when the file cannot be written.
    std::function<void(TRawDataChoice rawData)> KeepRawData;
};

// Starts the export of the window's catalogue and tables as they are (the
// progress window, modal): what is ticked in the catalogue and filled in the
// tables is what is written.
class IReportExport {
public:
    virtual ~IReportExport() = default;
    virtual void StartExport(const TCatalogue& catalogue, TReportTables& tables,
                             const TExportStart& start) = 0;
};

// The first picture whose coordinate type, analysis method and chart name are the
// second, third and fourth parts of the id ("611,0,0,TCSQTChart"); the four ids
// that name the test-history pictures by their title stand for "TCSQTChart". -1
// when none matches or the id has fewer than four parts.
int FindPicture(std::string_view pictureId, const TPicDataList& pictures);
// The first test-data entry whose table name is the id's second part ("623,623",
// "621,TestTable3"); -1 when none.
int FindTestData(std::string_view testDataId, const TTestDataList& list);

// The output collection: every table is emptied, then each ticked node, depth
// first, is filled (ids 0 to 610, 6157, 6161, 6175) or marks its picture or
// test-data entry for output (a picture leaf under any picture group, a series of
// 621 or 622, the current period "623"). Nodes that are not ticked and ids of no
// table are passed over.
void CollectCheckedItems(const TCatalogue& catalogue, TReportTables& tables, IReportFill& fill,
                         TReportDocument& document);

// The multi-layer caption swap: the first node captioned `from` takes the caption
// `to`; false when no node has it.
bool SwapMultiLayerCaption(TCatalogue& catalogue, std::string_view from, std::string_view to);

} // namespace tavix
