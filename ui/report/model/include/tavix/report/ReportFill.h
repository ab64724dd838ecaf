#pragma once
// Filling the report's tables from the open document, the table templates and the
// saved state, one catalogue node at a time, without widgets.
//
//   catalogue id                      table                 state entries
//   0                                 cover (items)         Additional_Info.ini [CoverTable]
//   1, 5, 41, 42, 43                  memos                 none
//   21                                well data (items)     [WellBaseInfoTable<kind>]
//   22                                neighbour wells       none
//   24                                fluid properties      [FlowParamTable]
//   31, 32, 231, 341                  item tables           [TestInfoTable] ... [PressTDYCTable]
//   25, 26, 33, 35, 232, 342 to 345   document lists        none
//   233                               layers                [LayerParamTable1] (row flags)
//   44, 45, 6157, 6161, 6175          stored results        [ResultParam] ... [ShortAnalysis]
//   6182, 6193                        stored results        [Interference], [MicroInjection]
// Every other id fills nothing. A table is emptied and made again from scratch.
//
// Items and list rows are bound to the document by key (ReportData.h), so they
// show the document's values as they are now; the fill copies nothing but the
// stored results, which it turns into texts. It writes into the document only
// what ApplyKeptValue writes (a kept text into an empty one of the same
// document) and the test date and start time in their fixed forms (2024-05-06,
// 08:30:00) when the document holds them in another form that reads as a date or
// time; the machine's locale plays no part. A kept value is one quoted item of
// the saved state, so a well sort of several words ("Oil producer (flowing)") is
// kept whole in every language.
//
// Result values: the stored value, a pseudo-pressure mapped to its pressure where
// the code and the document call for it (before the unit factor, on the table's
// own units), times the code's unit factor (0: unscaled), formatted by
// FormatNumber with the code's decimals (4 in table 6157), under the current unit
// system's label (the stored label when the unit file has none). A code that the unit
// file or paramSymbol.ini lacks is shown with factor 1, 4 decimals and report
// order 99, and reported once per fill. A result table whose template has fewer
// column titles than its value columns need is refused with a message.

#include "tavix/report/Catalogue.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/SavedState.h"
#include "tavix/report/Templates.h"

#include "tavix/model/ConfigFiles.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavix {

class TAbstractTavixFile;
class TDataManager;
class TModel;

// What a fill reads besides the report's tables.
struct TReportFillSource {
    // The document the items are bound to; without base data (or none) the items
    // get no binding, no kept value applies and the lists give no rows.
    TReportDocument* Document = nullptr;
    // The open document's file, whose stored results the result tables show; none:
    // no result rows.
    TAbstractTavixFile* File = nullptr;
    const TTableTemplate* Templates = nullptr; // none: no captions, titles or records
    const TReportStateFiles* State = nullptr;  // none: every entry empty
    std::string Language;                      // "chinese", "english"
    std::string UnitSystem;                    // the unit file of the result values
    // The unit of a stored line slope m ("17.15"; TCoordinate::LineSlopeUnit);
    // none: the unit file's.
    std::optional<TParamUnitRecord> LineSlopeUnit;
    // The unit of a stored line intercept ("17.14"; TCoordinate::LineInterceptUnit,
    // the plot's pressure); none: the unit file's (a plain number).
    std::optional<TParamUnitRecord> LineInterceptUnit;
    std::string ModelCode; // the current model's code; empty: none
    int BorderId = 0;      // the current model's boundary combination
    // The name of a straight line (its flow segment's number from 1) in the
    // report's language: the segment and the plot with its clock, as the
    // results table names it; none: the segment's name as the document keeps it.
    std::function<std::string(int line)> LineName;
};

// The names of the current model's straight lines (TReportFillSource::LineName):
// "Segment name: Semilog plot, superposition equivalent time (tesup)", the
// plot and clock those of the document's current coordinate system.
std::function<std::string(int line)>
StraightLineNames(const TDataManager& document, const TModel& model, std::string_view language);

// What the user should be told after a fill.
struct TReportFillReport {
    struct TError {
        int Id;
        std::string Message;
    };
    std::vector<TError> Errors;         // tables whose fill ended early, with the reason
    std::vector<std::string> Notices;   // a test date that is no date, and the like
    std::set<std::string> MissingCodes; // result codes lacking a unit or symbol entry
    bool Empty() const { return Errors.empty() && Notices.empty() && MissingCodes.empty(); }
};

// Whether the catalogue id fills a table (the dispatch table above).
bool IsFilledCatalogueId(int id);

// Fills the table of the node (its index text gives the id, its tick the table's
// output flag); nothing for an id that fills no table. An error ends this table's
// fill and passes to the caller; the table keeps the rows made before it. Notices
// and missing codes go into report.
void FillNodeData(TReportTables& tables, const TCatalogueNode& node,
                  const TReportFillSource& source, TReportFillReport& report);
void FillNodeData(TReportTables& tables, int id, bool checked, const TReportFillSource& source,
                  TReportFillReport& report);

// Fills the nodes in order; an error ends that node's fill alone and is kept in
// the report with its id, and the next node is filled.
TReportFillReport FillNodes(TReportTables& tables, const std::vector<const TCatalogueNode*>& nodes,
                            const TReportFillSource& source);

// The report as one text in the language (empty when there is nothing to say),
// and shown through the notifier in one box when it is not empty.
std::string FillReportText(const TReportFillReport& report, std::string_view language);
void ShowFillReport(const TReportFillReport& report, std::string_view language);

// The fluid kind whose row list and template folder table 24 uses: 6 (coal-bed
// gas) shares gas's, 7 liquid's, 8 condensate's and 9 multiphase's; 0 to 5 their
// own; -1 for any other.
int FlowParamFluidKind(int fluidKind);

} // namespace tavix
