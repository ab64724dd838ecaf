#pragma once
// The report windows, registered with the program's window registry by class
// name (the main window's command table names them): "TS_ReportFrm" (the report
// window), "TAuxiliaryInforFrm" (the additional information), the standard
// report's progress windows (TS_ProgressFrm, TS_PreviewProgressFrm; report kinds 0
// and 1) and the customer formats' window (TS_CustomProgressFrm, report kinds 4
// and 5).
//
// The report window reaches the report fill and the export through the two
// interfaces of tavix/reportwindow/ReportWindow.h; the program may give their
// makers here. Without a fill maker the window fills from the open document
// (TDocumentReportFill); without an export its export buttons are disabled. The
// progress windows export the open document's report as the report window shows
// it on opening (TDocumentReport).

#include "tavix/reportwindow/ReportWindow.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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

// The proposed file: oilfield, well name and the text of message288, made safe,
// in the user's documents folder (the home folder when there is none).
std::filesystem::path DefaultReportFile(const std::string& oilfield, const std::string& well,
                                        const std::string& language);

} // namespace tavix
