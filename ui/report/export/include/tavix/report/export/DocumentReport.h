#pragma once
// The report of an open document as the report window shows it on opening: the
// template set of the report kind and the document's fluid, the catalogue with
// the set's defaults, the report tables filled node by node by the report fill
// (ReportFill.h) from the document and the saved state, and the document's stored
// pictures and test data (the data sets, the pressure history and the current
// period). The command-line export takes its snapshot from it; the program's
// progress windows take theirs from the report window's logic.

#include "tavix/report/Catalogue.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/ReportFill.h"
#include "tavix/report/Templates.h"
#include "tavix/report/export/ReportSnapshot.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavix {

class TDocumentSession;

class TDocumentReport {
public:
    // ETemplateError when the report kind and fluid have no template set. Without
    // the defaults every item is made and ticked.
    TDocumentReport(TDocumentSession& session, int reportKind, std::string_view language,
                    bool applyDefaults = true);

    TReportDocument Document;
    std::unique_ptr<TTemplateSet> Set;
    TCatalogue Catalogue;
    TReportTables Tables;
    // What the fill had to say (tables it could not fill, codes without units).
    TReportFillReport FillReport;

    // The test data of the report (the customer window lists the same): one
    // item per data set, the pressure history (62201) and, when a period after the
    // first is current, its data (2006, "623").
    static void BuildTestDataList(TDocumentSession& session, std::string_view language,
                                  TTestDataList& list);

    TReportSnapshot Snapshot(const TSnapshotOptions& options) const {
        return TakeReportSnapshot(Catalogue, Tables, options);
    }
};

} // namespace tavix
