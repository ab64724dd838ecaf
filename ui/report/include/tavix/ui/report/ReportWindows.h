#pragma once
// The report windows, registered with the program's window registry by class
// name (the main window's command table names them): "TS_ReportFrm" (the
// report window) and "TAuxiliaryInforFrm" (the additional information).
//
// The report window reaches the report fill and the export through the two
// interfaces of tavix/reportwindow/ReportWindow.h; the program may give their
// makers here. Without a fill maker the window fills from the open document
// (TDocumentReportFill); without an export the export buttons are disabled.

#include "tavix/reportwindow/ReportWindow.h"

#include <functional>
#include <memory>

class QWidget;

namespace tavix {

class TDocumentSession;
class TWindowRegistry;

struct TReportConnections {
    std::function<std::unique_ptr<IReportFill>(TDocumentSession& session)> MakeFill;
    std::function<std::unique_ptr<IReportExport>(TDocumentSession& session, QWidget* window)>
        MakeExport;
};

void RegisterReportWindows(TWindowRegistry& windows, TReportConnections connections = {});

} // namespace tavix
