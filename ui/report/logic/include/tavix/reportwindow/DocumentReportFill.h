#pragma once
// The report fill of the open document behind the window's fill interface: the
// report model's FillNodeData with the document's file, the window's template
// set and saved state, the unit system and the current model; what the user
// should be told after a fill goes through the notifier.

#include "tavix/reportwindow/ReportWindow.h"

#include <functional>

namespace tavix {

class TDocumentSession;
struct TTemplateSet;

class TDocumentReportFill : public IReportFill {
public:
    // templateSet gives the set the window loaded (none before its set-up).
    TDocumentReportFill(TDocumentSession& session,
                        std::function<const TTemplateSet*()> templateSet);
    void FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                      TReportDocument& document) override;

private:
    TDocumentSession& Session_;
    std::function<const TTemplateSet*()> TemplateSet_;
};

} // namespace tavix
