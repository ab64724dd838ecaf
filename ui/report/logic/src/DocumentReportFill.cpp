/*
 * Gathers the document, templates, saved state, units and current model into one TReportFillSource
 * and fills a catalogue node's tables from it. Session and template set are looked up afresh on
 * each call, and a missing document, template set or state goes in as null. Standard exceptions
 * from the fill become entries of the fill report, which is shown at the end.
 */
#include "tavix/reportwindow/DocumentReportFill.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/report/ReportFill.h"
#include "tavix/report/ReportIds.h"
#include "tavix/report/SavedState.h"

#include <optional>

namespace tavix {

TDocumentReportFill::TDocumentReportFill(TDocumentSession& session,
                                         std::function<const TTemplateSet*()> templateSet)
    : Session_(session), TemplateSet_(std::move(templateSet)) {}

void TDocumentReportFill::FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                                       TReportDocument& document) {
    const std::string& language = Session_.CurrentState.CurrentLanguageName;
    const TTemplateSet* set = TemplateSet_ ? TemplateSet_() : nullptr;
    TDataManager* open = Session_.DataManager();
    // Declared outside the if because source keeps a pointer to it until the fill is done.
    std::optional<TReportStateFiles> state;
    if (set) {
        state.emplace(OpenReportStateFiles(set->Paths, language));
    }
    TReportFillSource source;
    source.Document = &document;
    source.File = open ? open->DocumentFile.get() : nullptr;
    source.Templates = set ? &set->Tables : nullptr;
    source.State = state ? &*state : nullptr;
    source.Language = language;
    source.UnitSystem = Session_.CurrentState.CurrentUnitName;
    if (const TCoordinate* coordinate = open ? open->Coordinates.Current() : nullptr) {
        source.LineSlopeUnit = coordinate->LineSlopeUnit();
        source.LineInterceptUnit = coordinate->LineInterceptUnit();
    }
    if (Session_.CurrentModel) {
        source.ModelCode = Session_.CurrentModel->ModelCode;
        source.BorderId = Session_.CurrentModel->BorderId;
        // Line names need both a model and an open document; with a model alone, its code and
        // border id are still passed on.
        if (open) {
            source.LineName = StraightLineNames(*open, *Session_.CurrentModel, language);
        }
    }
    TReportFillReport report;
    // A table that cannot be filled (a user-edited template short of titles, a
    // document value that does not read) is named and left as far as it got; the
    // other tables of a collection are filled still.
    try {
        // The qualifier is needed: inside this class the plain name finds the member function,
        // which hides the free one.
        tavix::FillNodeData(tables, node, source, report);
    } catch (const std::exception& e) {
        report.Errors.push_back({ParseCatalogueId(node.Index), e.what()});
    }
    ShowFillReport(report, language);
}

} // namespace tavix
