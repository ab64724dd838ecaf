#include "tavix/ui/report/ReportWindows.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/export/CustomExport.h"
#include "tavix/report/export/DocumentReport.h"
#include "tavix/report/export/ReportFileName.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/AuxiliaryInfoForm.h"
#include "tavix/ui/report/ProgressForm.h"
#include "tavix/ui/report/ReportForm.h"

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

namespace tavix {

std::filesystem::path DefaultReportFile(const std::string& oilfield, const std::string& well,
                                        const std::string& language) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    return std::filesystem::path(folder.toStdString()) /
           DefaultReportFileName(oilfield, well, GetMessageText("message288", language));
}

namespace {

// Until the program connects the export, the export buttons are disabled.
class TNoExport : public IReportExport {
    void StartExport(TReportTables&, bool) override {}
};

int ReportKindOf(const TWindowContext& c) {
    return c.Main ? c.Main->Analysis().ReportKind : 0;
}

std::filesystem::path DefaultFileOf(TDocumentSession* session, const std::string& language) {
    const TDataManager* document = session ? session->DataManager() : nullptr;
    return document ? DefaultReportFile(document->BaseData.WellBaseInfo.WellOfOilField,
                                        document->BaseData.WellBaseInfo.WellName, language)
                    : DefaultReportFile("", "", language);
}

void OpenWithDesktop(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace

void RegisterReportWindows(TWindowRegistry& windows, TReportConnections connections) {
    // The standard report; the preview leaves the test data out and opens a
    // temporary file.
    for (const bool preview : {false, true}) {
        windows.Register(preview ? "TS_PreviewProgressFrm" : "TS_ProgressFrm",
                         [preview](const TWindowContext& c) {
                             const std::string language = ActiveLanguage();
                             const int kind = c.Main ? c.Main->Analysis().ReportKind : 1;
                             // The snapshot is taken here, on the window's thread, before any
                             // export.
                             TSnapshotOptions options;
                             options.ReportKind = kind;
                             options.Language = language;
                             options.WithoutTestData = preview;
                             auto snapshot = std::make_shared<const TReportSnapshot>(
                                 TDocumentReport(*c.Session, kind, language).Snapshot(options));
                             auto job = [snapshot](TExportControl& control,
                                                   IExportProgress& progress,
                                                   const std::filesystem::path& file) {
                                 return TWordReportExport(*snapshot, control, progress).Run(file);
                             };
                             auto form = std::make_unique<TS_ProgressFrm>(
                                 job, DefaultFileOf(c.Session, language), language, c.Parent);
                             form->Presenter().OpenPreview = OpenWithDesktop;
                             form->SetPreview(preview);
                             return form;
                         });
    }
    windows.Register("TS_CustomProgressFrm", [](const TWindowContext& c) {
        const std::string language = ActiveLanguage();
        const TCustomFormat format = c.Main && c.Main->Analysis().ReportKind == 5
                                         ? TCustomFormat::Brenhold
                                         : TCustomFormat::Semblor;
        TCustomSources sources;
        sources.Language = language;
        sources.UnitSystem = ActiveUnitSystem();
        sources.AdditionalInfo = AdditionalInfoFileName(language);
        sources.InstalledAdditionalInfo = InstalledAdditionalInfoFileName(language);
        sources.Content = UserReportFolder(language) / CustomContentName(format);
        sources.InstalledContent = InstalledReportFolder(language) / CustomContentName(format);
        auto snapshot = std::make_shared<const TCustomSnapshot>(TakeCustomSnapshot(
            format, *c.Session->DataManager(), c.Session->AnalysisParams, sources));
        auto job = [snapshot](TExportControl& control, IExportProgress& progress,
                              const std::filesystem::path& file) {
            return TCustomWordReportExport(*snapshot, control, progress).Run(file);
        };
        auto form = std::make_unique<TS_CustomProgressFrm>(job, DefaultFileOf(c.Session, language),
                                                           language, c.Parent);
        form->setObjectName(QStringLiteral("TS_CustomProgressFrm"));
        return form;
    });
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
