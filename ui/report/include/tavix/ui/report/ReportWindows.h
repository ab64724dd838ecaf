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
// (TDocumentReportFill); without an export maker it exports through the progress
// window (TProgressExport). The standard report's progress windows opened by the
// main window's commands take the same road: the report window's logic is set up
// on the open document without showing it, collects what is ticked and hands its
// catalogue and tables to the progress window.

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

class TS_ProgressFrm;

// The standard report's progress window over the report window's catalogue and
// tables: their snapshot is taken here, on the window's thread, so the window may
// change while the export runs.
std::unique_ptr<TS_ProgressFrm> MakeReportProgressForm(TDocumentSession& session,
                                                       const TCatalogue& catalogue,
                                                       const TReportTables& tables,
                                                       const TExportStart& start, QWidget* parent);

// The report window's export: the progress window over what the window collected,
// shown modally unless `show` is given (the main window's commands hand the window
// to the registry; the tests run it).
class TProgressExport : public IReportExport {
public:
    using TShow = std::function<void(std::unique_ptr<TS_ProgressFrm>)>;
    TProgressExport(TDocumentSession& session, QWidget* parent, TShow show = {});
    void StartExport(const TCatalogue& catalogue, TReportTables& tables,
                     const TExportStart& start) override;

private:
    TDocumentSession& Session_;
    QWidget* Parent_;
    TShow Show_;
};

// askUnwritten: the question the export commands ask when ticked text sections
// are left unwritten (the text names them); none: a yes/no message box.
void RegisterReportWindows(TWindowRegistry& windows, TReportConnections connections = {},
                           std::function<bool(const std::string& text)> askUnwritten = {});

// The proposed file: oilfield, well name and the text of message288, made safe,
// in the document's folder when it exists, else in the user's documents folder
// (made when missing; the home folder when it cannot be made).
std::filesystem::path DefaultReportFile(const std::string& oilfield, const std::string& well,
                                        const std::string& language,
                                        const std::filesystem::path& documentFolder = {});

} // namespace tavix
