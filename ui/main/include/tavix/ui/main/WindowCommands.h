#pragma once
// The commands of the main window that open the analysis windows and tools, as
// one table: what each checks first, which step tool bars it shows, whether it
// closes the open analysis windows, the window class it opens from the window
// registry (a class not registered yet opens the stub window), modal or not,
// and the rule that enables it. The main window makes one action per row
// (object name = the row's name, caption from the language files) and runs it
// through TMainFrm::RunCommand; the rules here need no widgets.
//
// A later window issue registers its window under the class name its row names
// (see ui/main/README.md); nothing here changes.

#include "tavix/model/WellData.h"
#include "tavix/ui/main/Workflow.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavix {

class IAnalysisCharts;
class TBaseDataManager;
class TDocumentSession;
class TModel;
struct TAnalysisContext;

// What a command checks before it does anything; a refusal shows its message and
// leaves everything as it was.
enum class TCommandCheck {
    None,
    ResultsCheck,   // displayed results are discarded first, when the user agrees
    ResultsAfterOk, // the well and fluid forms: a change that displayed results rest on
                    // is confirmed after OK (TBaseDataSnapshot), Cancel undoing it
    RateHistory,    // the rate history passes CheckRateHistory
    BaseParams,     // the well data are complete (HasBaseParams)
    CurrentModel,   // a current model exists
    TwoRateMatched, // a period with a rate (a two-rate test) is matched automatically first
    NotScratch,     // the document is not the scratch document "Default.tavix"
    PeriodChosen,   // a flow period is selected
    PeriodTrend,    // the period's pressure falls for test kind 1 and does not for the others
    EquivalentTime, // the document has the equivalent-time coordinate system (number 3)
    PeriodRising,   // the period's pressure rises (a buildup's reserves)
    PeriodFalling,  // the period's pressure falls (a drawdown's reserves)
    SemilogLine,    // the model has a calculated segment on the semi-log plot
};

// What a command does after its check, the step tool bars and the closing of the
// analysis windows.
enum class TCommandAction {
    OpenWindow,          // opens WindowClass
    DataManagement,      // clears AutoMatchDoneFlag, then opens WindowClass; when it is
                         // accepted (data handed on), runs actPreprocess
    WellInformation,     // opens WindowClass; on OK the fluid values (PrepareFluidValues) and
                         // the model-operation and design groups
    FluidProperties,     // opens WindowClass; on OK the fluid values (PrepareFluidValues)
    ModelSelection,      // opens WindowClass; the window may replace the current model
    LinearAnalysis,      // WindowClass, or for the slug model the slug-test window
    PressureCalculation, // hides the average-pressure bar, opens WindowClass
    AfterInjection,      // WindowClass once the injection segment is analysed, else that first
    KeptWindow,          // WindowClass, made on first use and shown again afterwards
    OutsideProgram,      // starts the outside program whose configuration key is WindowClass
};

struct TWindowCommand {
    std::string_view Name{};    // object name of the action; its caption key in the language files
    std::string_view Caption{}; // the Chinese caption the action is made with
    TCommandCheck Check = TCommandCheck::None;
    int Step = -1;             // step tool bars to show first; -1: they stay
    bool CloseWindows = false; // close the open analysis windows first
    bool Busy = false;         // the wait cursor while it runs
    std::string_view WindowClass{};
    bool Modal = false;
    TCommandAction Action = TCommandAction::OpenWindow;
    std::string_view AnalysisWindowName{}; // becomes ActiveAnalysisWindowName; empty: unchanged
    int ReportKind = -1;                   // becomes the report kind; -1: unchanged
    int MultiWellMode = 0;                 // becomes the multi-well mode; 0: unchanged
    bool TActionState::*Enabled = nullptr; // the rule that enables it; null: always
};

// Every command, in the order the ribbon shows them.
std::span<const TWindowCommand> WindowCommandTable();
const TWindowCommand* FindWindowCommand(std::string_view name);

// The ribbon groups, tool-bar buttons and menu entries whose enabled state
// follows a rule of TActionState besides the commands of the table.
struct TActionTarget {
    std::string_view Name;
    bool TActionState::*Enabled;
};
std::span<const TActionTarget> ActionTargets();

// The workflow state of the open document (none when session is null or holds
// no document).
TWorkflowState WorkflowStateOf(const TDocumentSession* session);

// Whether the analysed period has a rate, which makes it a two-rate test for the
// pressure calculation: period k of the flow periods runs from time k to time
// k + 1 at rate k + 1 (arrays from index 1).
bool IsTwoRatePeriod(const TDocumentSession& session);

// A refusal: the caption and the text of its box, in the language given.
struct TCommandRefusal {
    std::string Caption;
    std::string Text;
};
// Why the check refuses the command now; nothing when it passes. ResultsCheck
// asks the user and is not answered here (it always passes).
std::optional<TCommandRefusal> CommandRefusal(TCommandCheck check, const TDocumentSession* session,
                                              const TAnalysisContext& analysis,
                                              std::string_view language);

// Whether analysis results are shown: a flow segment or the model's result list
// with a selected parameter, or model curves on the plots.
bool HasDisplayedResults(const TModel* model, const IAnalysisCharts& charts);

// The two choices of the new-data dialog, and what the main window does with
// them once the user confirmed: unless the results are kept, the results of the
// model and the stored chart, result and line rows are discarded; when the
// period is dropped, the analysis state is reset to no period.
struct TBaseDataChoice {
    bool KeepResults = false;
    bool DropPeriod = false;
};
void ApplyBaseDataChange(TDocumentSession& session, TAnalysisContext& analysis,
                         IAnalysisCharts& charts, const TBaseDataChoice& choice);

// The document's well and fluid data as a form found them, so that its OK can
// be undone when the user cancels the new-data question: the base data, the
// well record of the analyses, the current model and the unsaved-changes mark.
struct TBaseDataSnapshot {
    std::shared_ptr<TBaseDataManager> Base;
    TWellDataRecord AnalysisParams;
    const TModel* Model = nullptr;
    bool Modified = false;
};
TBaseDataSnapshot TakeBaseDataSnapshot(const TDocumentSession& session);
// Whether the data changed since the snapshot in what the analysis rests on:
// a base parameter's value, the well type, fluid kind, pressure or
// pseudo-pressure method, test type or multi-well choice. A text (the well's
// name) changes nothing of it; a model the form itself dropped (it asked first)
// leaves nothing to ask about.
bool ChangesAnalysis(const TBaseDataSnapshot& before, const TDocumentSession& session);
// Puts the snapshot's data back: the document is as the form found it.
void RestoreBaseData(const TBaseDataSnapshot& before, TDocumentSession& session);

} // namespace tavix
