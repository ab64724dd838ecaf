#include "tavix/ui/report/ReportWindows.h"

#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/AuxiliaryInfoForm.h"
#include "tavix/ui/report/ReportForm.h"

#include <QPushButton>
#include <QToolButton>

namespace tavix {

namespace {

// Until the program connects the export, the export buttons are disabled.
class TNoExport : public IReportExport {
    void StartExport(TReportTables&, bool) override {}
};

int ReportKindOf(const TWindowContext& c) {
    return c.Main ? c.Main->Analysis().ReportKind : 0;
}

} // namespace

void RegisterReportWindows(TWindowRegistry& windows, TReportConnections connections) {
    windows.Register("TS_ReportFrm", [connections](const TWindowContext& c) {
        std::unique_ptr<IReportExport> exporter =
            connections.MakeExport ? connections.MakeExport(*c.Session, c.Parent) : nullptr;
        const bool canExport = exporter != nullptr;
        auto window = std::make_unique<TS_ReportFrm>(
            *c.Session, connections.MakeFill ? connections.MakeFill(*c.Session) : nullptr,
            canExport ? std::move(exporter) : std::make_unique<TNoExport>(), ReportKindOf(c),
            c.Parent);
        window->ExportBtn->setEnabled(canExport);
        window->btnOutput->setEnabled(canExport);
        window->InitReportWindow();
        return window;
    });
    windows.Register("TAuxiliaryInforFrm", [](const TWindowContext& c) {
        return std::make_unique<TAuxiliaryInforFrm>(*c.Session, ReportKindOf(c), c.Parent);
    });
}

} // namespace tavix
