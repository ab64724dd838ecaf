// What the main window restores after a load: the analysis window the document
// was saved with (CurrentFrmName), and one box naming what could not be
// restored.

#include "tavix/document/DataManager.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/MainWindow.h"

#include <QPointer>
#include <QTabWidget>

#include <array>
#include <string_view>

namespace tavix {

namespace {

// The windows a load opens again: step tool bars, the analysis method their
// results are stored under (-1: unchanged), the analysis-window name the
// commands set (empty: unchanged) and the ribbon tab.
struct TReopenedWindow {
    std::string_view ClassName;
    int Step;
    int Method;
    std::string_view AnalysisWindowName;
    int Tab;
};

constexpr auto ReopenedWindows = std::to_array<TReopenedWindow>({
    {"TDataEditChartEx", 1, -1, "", 1},
    {"TModelDiagnoseFrm", 2, -1, "ModelDiagnoseFrm", 2},
    {"TLinearAnalyseFrm", 3, -1, "LinearAnalyseFrm", 2},
    {"TSimulateAnalyseFrm", 5, 3, "SimulateAnalyseFrm", 2},
    {"TAutosimulateFrm", 4, 4, "AutosimulateFrm", 2},
    {"TCharacterAnalyseFrm", 3, 2, "", 2},
    {"TInjectionSegmentFrm", 11, -1, "", 2},
    {"TGFunctionAnalysisFrm", 11, -1, "", 2},
    {"TACAAnalysisFrm", 11, -1, "", 2},
    {"TWellDesignFrm", 9, -1, "", 2},
});

const TReopenedWindow* ReopenedWindowOf(std::string_view className) {
    for (const TReopenedWindow& w : ReopenedWindows)
        if (w.ClassName == className)
            return &w;
    return nullptr;
}

} // namespace

void TMainFrm::RememberAnalysisWindow(std::string_view className, QWidget& window) {
    if (!Session_ || !Session_->DataManager() || !ReopenedWindowOf(className))
        return;
    const std::string name(className);
    Session_->CurrentState.CurrentFrmName = name;
    // Closed, it is no longer the open one; a window of a document that has
    // gone since leaves the new document's state alone.
    const TDataManager* document = Session_->DataManager();
    connect(&window, &QObject::destroyed, this, [this, name, document] {
        if (Session_ && Session_->DataManager() == document &&
            Session_->CurrentState.CurrentFrmName == name)
            Session_->CurrentState.CurrentFrmName.clear();
    });
}

void TMainFrm::RestoreOpenedDocument() {
    TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
    if (!d)
        return;
    // A layered document that was analysed with its layers' rates is so again.
    if (Session_->LayerRatesAtLoad)
        Analysis_.ConsiderLayerRates = true;
    std::vector<std::string> notRestored = Session_->NotRestored;
    const TCurrentState& state = Session_->CurrentState;
    const std::string name = state.CurrentFrmName;
    if (d->TestData.Count() > 0) {
        int tab = 2;
        const bool period = state.CurrentPeriodId >= 0 && state.CurrentPeriodType >= 0;
        const TReopenedWindow* w = name.empty() ? nullptr : ReopenedWindowOf(name);
        if (!name.empty() && !w) {
            notRestored.push_back(Message("message4133") + name);
        } else if (w && (period || w->ClassName == "TDataEditChartEx") &&
                   (w->ClassName != "TWellDesignFrm" || Session_->CurrentModel)) {
            const bool modified = Session_->IsModified();
            UpdateActions();
            ShowStepToolBars(w->Step);
            if (OpenWindow(w->ClassName)) {
                tab = w->Tab;
                if (w->Method >= 0)
                    Analysis_.CurrentAnalysisMethod = w->Method;
                if (!w->AnalysisWindowName.empty())
                    Analysis_.ActiveAnalysisWindowName = std::string(w->AnalysisWindowName);
            } else {
                ShowStepToolBars(0);
                notRestored.push_back(Message("message4133") + name);
            }
            // Reopening is no change of the document.
            Session_->SetModified(modified);
        }
        Ribbon_->setCurrentIndex(tab);
    }
    if (!notRestored.empty()) {
        std::string text = Message("message4134");
        for (const std::string& line : notRestored)
            text += "\n" + line;
        ShowMessage(Message("message1"), text, TMessageKind::Warning);
    }
    UpdateActions();
}

} // namespace tavix
