#pragma once
// The one document of a run and what goes with it: the document session (in the
// program's language and unit system, restoring models through the model
// factory), the analysis plots of the open document (a chart series manager,
// made again whenever New or Open puts another document in place), the
// recent-documents list kept in the user's config.ini, and the view of all of
// them that the document commands use. The start-up makes one and attaches the
// main window to it.

#include "tavix/document/DataManager.h"
#include "tavix/document/RecentFileManager.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/ui/main/DataManagerService.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace tavix {

class TChartSeriesManager;
class TdmMain;
class TdmModel;
class TMainFrm;

class TProgramDocument {
public:
    // Language, unit system, config.ini and the scratch document's folder come
    // from dm; the models it restores ask python (kept alive by the caller; may
    // be null) for their bounds.
    explicit TProgramDocument(const TdmMain& dm, TdmModel* python = nullptr);
    // Frees the open document without saving (the main window asked before it
    // closed) and writes the recent list into config.ini.
    ~TProgramDocument();
    TProgramDocument(const TProgramDocument&) = delete;
    TProgramDocument& operator=(const TProgramDocument&) = delete;

    // The service to give the main window.
    IDocumentService& Service() { return Service_; }
    TDocumentSession& Session() { return Session_; }
    TRecentFileManager& RecentFiles() { return *RecentFiles_; }
    // The plots of the open document; none before the first New or Open.
    TChartSeriesManager* Charts() { return Charts_.get(); }

    // Connects the window: its recent menu follows the list, its language and unit
    // changes reach the document, the windows it opens get the session.
    void Attach(TMainFrm& window);

    // Keeps the open document's unsaved changes against the death of the
    // program: while it has changes, a recovery copy is written soon after the
    // first and then every RecoveryCopySeconds; a save or a close drops it. Written here, on the
    // window's thread, never while a modal window works on the document.
    void KeepRecoveryCopy();
    static constexpr int RecoveryCopySeconds = 60;

private:
    // A new chart series manager for the document now open, handed to the window.
    void ReplaceCharts();
    // After a change of language or unit system: the model and the plots' titles
    // take it, the period's data are computed again and every plot is redrawn;
    // after a unit change the flow segments are fitted again.
    void RedrawInSettings(bool unitsChanged);

    std::unique_ptr<QTimer> RecoveryTimer_;
    // When the last copy was written (steady clock, s) and of which changes;
    // -1: none since the document was last unchanged.
    double CopiedAt_ = -1;
    TModelFactory Factory_;
    TDocumentSession Session_;
    std::unique_ptr<TRecentFileManager> RecentFiles_;
    TDataManagerService Service_;
    std::unique_ptr<TChartSeriesManager> Charts_;
    QPointer<TMainFrm> Window_;
};

} // namespace tavix
