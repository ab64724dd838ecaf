/*
 * Builds the report windows on demand and the jobs that write a report to a Word file. A
 * registered factory reads the session and the main window's report kind when its window is
 * created, and an export factory also copies the document into a snapshot. The job it hands to the
 * progress form works from that snapshot, not from the live document. The standard export goes
 * from presenter to exporter to form, while the customer format builds its form directly. The
 * session in the context is dereferenced unchecked, so it must be set; the main window may be
 * null.
 */
#include "tavix/ui/report/ReportWindows.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/export/CustomExport.h"
#include "tavix/report/export/ReportFileName.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/reportwindow/DocumentReportFill.h"
#include "tavix/reportwindow/ReportPresenter.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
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

// Picks the full path an export is offered under: the document's folder if it exists, else the
// user's documents folder, else the home folder. An empty folder argument means there is no
// document folder to prefer.
std::filesystem::path DefaultReportFile(const std::string& oilfield, const std::string& well,
                                        const std::string& language,
                                        const std::filesystem::path& documentFolder) {
    const std::string name =
        DefaultReportFileName(oilfield, well, GetMessageText("message288", language));
    std::error_code error;
    // The error_code overload answers false instead of throwing, so an unreachable folder, such as
    // an unplugged drive, falls through to the documents folder.
    if (!documentFolder.empty() && std::filesystem::is_directory(documentFolder, error)) {
        return documentFolder / name;
    }
    // The user's documents folder, made when a fresh account has none yet.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds when the folder is already there, so the home folder is used only if no
    // location is known or it cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        folder = QDir::homePath();
    }
    return std::filesystem::path(folder.toStdString()) / name;
}

namespace {

int ReportKindOf(const TWindowContext& c) {
    return c.Main ? c.Main->Analysis().ReportKind : 0;
}

// Gives the progress forms their starting file. Without a session or an open document the name is
// built from empty oilfield and well names.
std::filesystem::path DefaultFileOf(TDocumentSession* session, const std::string& language) {
    const TDataManager* document = session ? session->DataManager() : nullptr;
    if (!document) {
        return DefaultReportFile("", "", language);
    }
    // Beside the document, unless it is the scratch document of the data folder.
    std::filesystem::path folder = session->FileName().parent_path();
    // Clearing the folder sends DefaultReportFile to the user's documents folder, so a report on a
    // scratch document is not offered inside the data folder.
    if (session->FileName() == TDocumentSession::DefaultScratchFile()) {
        folder.clear();
    }
    return DefaultReportFile(document->BaseData.WellBaseInfo.WellOfOilField,
                             document->BaseData.WellBaseInfo.WellName, language, folder);
}

void OpenWithDesktop(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace

// Takes everything the export needs while still on the window's thread, then returns a form that
// has not been shown. The caller decides how to run it.
std::unique_ptr<TS_ProgressFrm> MakeReportProgressForm(TDocumentSession& session,
                                                       const TCatalogue& catalogue,
                                                       const TReportTables& tables,
                                                       const TExportStart& start, QWidget* parent) {
    TSnapshotOptions options;
    options.ReportKind = start.ReportKind;
    options.Language = start.Language;
    options.MultiWellWithTp = start.MultiLayer;
    options.WithoutTestData = start.Preview;
    for (const TDeriveAnalyDataRecord& column : start.TestDataGrid) {
        options.TestDataGrid.push_back({column.Caption, column.Texts});
    }
    auto snapshot =
        std::make_shared<const TReportSnapshot>(TakeReportSnapshot(catalogue, tables, options));
    // The test data thinned to the points the analysis plots show, by the
    // program's own thinning of the pressure history (the analysis module's);
    // without it, or when it fails, the choice is not offered.
    std::shared_ptr<const TReportSnapshot> thinned;
    const TDataManager* document = session.DataManager();
    // Thinning needs the analysis module, an open document and at least one raw data point. A
    // preview skips it because its snapshot is taken without test data.
    if (TdmModel* python = TdmModel::Instance();
        python && document && !start.Preview && RawDataPoints(*snapshot) > 0) {
        const TTestDataRecord periods = document->AnalysisData.FlowPeriods;
        // A thinned copy is kept only if it really has fewer points. With 1200 points in the full
        // record, a result of 300 is kept and one of 1200 is dropped, which leaves thinned null
        // and the choice unoffered.
        if (auto made = ThinnedToPlottedPoints(
                *snapshot,
                [python, &periods](const TTestDataRecord& history, TTestDataRecord& shown) {
                    return RunDataThinning(*python, history, periods, PlotThinningPointsPerCycle,
                                           shown);
                });
            made && RawDataPoints(*made) < RawDataPoints(*snapshot)) {
            thinned = std::make_shared<const TReportSnapshot>(std::move(*made));
        }
    }
    // Set on the window's thread before the worker starts, read by the worker.
    auto choice = std::make_shared<TRawDataChoice>(TRawDataChoice::All);
    // The shared pointers are captured by value, so the snapshots and the choice live as long as
    // the job does. The choice is read when the job runs, so a change made in the form after this
    // point still counts.
    auto job = [snapshot, thinned, choice](TExportControl& control, IExportProgress& progress,
                                           const std::filesystem::path& file) {
        // The null check matters because thinned is dereferenced below. Without a thinned copy the
        // full snapshot is used.
        const bool thin = *choice == TRawDataChoice::Thinned && thinned;
        TExportChoices choices;
        choices.RawData = *choice != TRawDataChoice::None;
        return TWordReportExport(thin ? *thinned : *snapshot, control, progress, choices).Run(file);
    };
    auto form = std::make_unique<TS_ProgressFrm>(job, DefaultFileOf(&session, start.Language),
                                                 start.Language, parent);
    form->Presenter().OpenPreview = OpenWithDesktop;
    form->SetPreview(start.Preview);
    // The test data in the appendix: the user's last choice, else all unless a
    // record is too long to print. What the user chose is kept when the export
    // starts; an offer taken as it stands keeps nothing, so the next report's
    // default is still by its own records. A kept thinning that this record
    // cannot have leaves the test data out: the user did not want all of it.
    if (const int points = RawDataPoints(*snapshot); points > 0 && !start.Preview) {
        // A kept choice wins over the record's own default. With nothing kept, a record short
        // enough to print offers All and a longer one offers None.
        TRawDataChoice offered = start.RawData.value_or(
            DefaultRawDataChoice(*snapshot) ? TRawDataChoice::All : TRawDataChoice::None);
        if (offered == TRawDataChoice::Thinned && !thinned) {
            offered = TRawDataChoice::None;
        }
        *choice = offered;
        // A thinned count of 0 tells the form that there is no thinned copy to offer. The callback
        // holds copies of its captures because it runs after this function has returned.
        form->OfferRawDataChoice(offered, points, thinned ? RawDataPoints(*thinned) : 0,
                                 [choice, offered, wasKept = start.RawData.has_value(),
                                  keep = start.KeepRawData](TRawDataChoice chosen) {
                                     *choice = chosen;
                                     // With nothing kept and All offered, exporting with All
                                     // stores nothing, while switching to None stores None. Once a
                                     // choice has been kept, whatever is chosen is stored again.
                                     if (keep && (wasKept || chosen != offered)) {
                                         keep(chosen);
                                     }
                                 });
    }
    return form;
}

// The show function takes ownership of the finished form. Passing one lets a caller collect or
// drive the form instead of running it.
TProgressExport::TProgressExport(TDocumentSession& session, QWidget* parent, TShow show)
    : Session_(session), Parent_(parent), Show_(std::move(show)) {
    if (!Show_) {
        // exec blocks until the dialog closes, and the form is destroyed when the lambda returns.
        Show_ = [](std::unique_ptr<TS_ProgressFrm> form) { form->exec(); };
    }
}

void TProgressExport::StartExport(const TCatalogue& catalogue, TReportTables& tables,
                                  const TExportStart& start) {
    Show_(MakeReportProgressForm(Session_, catalogue, tables, start, Parent_));
}

// Empty members of connections and an empty askUnwritten are allowed; each is replaced by a
// default when the window is created.
void RegisterReportWindows(TWindowRegistry& windows, TReportConnections connections,
                           std::function<bool(const std::string& text)> askUnwritten) {
    // The standard report as the report window collects it, the window not
    // shown; the preview leaves the test data out and opens a temporary file.
    for (const bool preview : {false, true}) {
        windows.Register(
            preview ? "TS_PreviewProgressFrm" : "TS_ProgressFrm",
            [preview, ask = askUnwritten](const TWindowContext& c) {
                std::unique_ptr<TS_ProgressFrm> form;
                // This show function only moves the form out, so the registry's caller receives it
                // unshown instead of it running here.
                TProgressExport exporter(
                    *c.Session, c.Parent,
                    [&form](std::unique_ptr<TS_ProgressFrm> made) { form = std::move(made); });
                std::unique_ptr<TReportPresenter> presenter;
                // The fill and the presenter need each other. The lambda looks the presenter up at
                // call time through the reference and gives null until the presenter exists.
                TDocumentReportFill fill(*c.Session, [&presenter] {
                    return presenter ? presenter->TemplateSet() : nullptr;
                });
                presenter = std::make_unique<TReportPresenter>(*c.Session, fill, exporter);
                // A ticked text section left unwritten is named before the export.
                presenter->ConfirmUnwritten =
                    ask ? ask : [parent = c.Parent](const std::string& text) {
                        const std::string language = ActiveLanguage();
                        return ShowMessageDialog(parent, text,
                                                 GetMessageText("message16", language), language,
                                                 "MB_YESNO") == IdYes;
                    };
                // The setup comes before the export, which works on what it prepares. Without a
                // main window the report kind is 1 here, whereas ReportKindOf gives 0.
                presenter->InitReportWindow(
                    ReportSetupOf(c.Main ? c.Main->Analysis().ReportKind : 1, ActiveLanguage()));
                // If the export goes ahead, StartExport runs within this call and has filled form
                // by the time it returns. A null form afterwards therefore means that no export
                // was started.
                presenter->ExportReport(preview);
                // No export window: the user declined the question about the
                // unwritten sections (or the presenter said why it cannot go on).
                if (!form)
                    throw EWindowDeclined();
                return form;
            });
    }
    windows.Register("TS_CustomProgressFrm", [](const TWindowContext& c) {
        const std::string language = ActiveLanguage();
        // Kind 5 selects Brenhold. Any other kind, or having no main window, selects Semblor.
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
        // The document is dereferenced here, so one must be open, although DefaultFileOf below
        // could do without it.
        auto snapshot = std::make_shared<const TCustomSnapshot>(TakeCustomSnapshot(
            format, *c.Session->DataManager(), c.Session->AnalysisParams, sources));
        auto job = [snapshot](TExportControl& control, IExportProgress& progress,
                              const std::filesystem::path& file) {
            return TCustomWordReportExport(*snapshot, control, progress).Run(file);
        };
        auto form = std::make_unique<TS_CustomProgressFrm>(job, DefaultFileOf(c.Session, language),
                                                           language, c.Parent);
        // The object name matches the name the window is registered under.
        form->setObjectName(QStringLiteral("TS_CustomProgressFrm"));
        return form;
    });
    // Connections is captured by value, so the factory can run after RegisterReportWindows has
    // returned.
    windows.Register("TS_ReportFrm", [connections](const TWindowContext& c) {
        std::unique_ptr<IReportExport> exporter =
            connections.MakeExport ? connections.MakeExport(*c.Session, c.Parent)
                                   : std::make_unique<TProgressExport>(*c.Session, c.Parent);
        // A null fill is passed when no MakeFill is connected. The window takes over the exporter.
        auto window = std::make_unique<TS_ReportFrm>(
            *c.Session, connections.MakeFill ? connections.MakeFill(*c.Session) : nullptr,
            std::move(exporter), ReportKindOf(c), c.Parent);
        // Without a main window RunWindow stays unset. It is assigned before InitReportWindow, so
        // it is already in place during the set-up.
        if (c.Main) {
            window->RunWindow = [main = c.Main](std::string_view className) {
                return main->RunModalWindow(className);
            };
        }
        window->InitReportWindow();
        return window;
    });
    windows.Register("TAuxiliaryInforFrm", [](const TWindowContext& c) {
        return std::make_unique<TAuxiliaryInforFrm>(*c.Session, ReportKindOf(c), c.Parent);
    });
}

} // namespace tavix
