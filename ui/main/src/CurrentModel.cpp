#include "tavix/ui/main/CurrentModel.h"

#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/ui/charts/ModelAnalysis.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/main/DocumentCommands.h"
#include "tavix/ui/main/Workflow.h"

#include <optional>

namespace tavix {

bool SetCurrentModelByCode(const TModelSwitch& change, const std::string& code) {
    TDocumentSession& session = change.Session;
    TCurrentState& state = session.CurrentState;
    std::unique_ptr<TModel>& current = session.CurrentModel;
    std::optional<std::string> currentCode;
    if (current) {
        currentCode = current->ModelCode;
    }
    const int currentLayers = current ? current->LayerIndex : -1;
    if (!ReplacesCurrentModel(currentCode, currentLayers, code, state.PrepareToolBool)) {
        return true;
    }
    // The same model with another layer count answers true even when the new
    // model cannot be made.
    const bool sameModel = currentCode && *currentCode == FoldModelCode(code);

    TDataManager* document = session.DataManager();
    std::unique_ptr<TModel> model;
    if (session.ModelFactory) {
        try {
            model = session.ModelFactory(code, {.Document = document,
                                                .Language = state.CurrentLanguageName,
                                                .UnitSystem = state.CurrentUnitName,
                                                .Context = session.ModelContext()});
        } catch (const EModelContextError& error) {
            // The document's tables do not make this model: say which entry.
            change.Prompt.ShowMessage(change.Message("message1"),
                                      change.Message("message3948") + error.what(),
                                      TMessageKind::Warning);
            return sameModel;
        }
    }
    if (!model) {
        const TModelTableEntry* entry = TModelFactory::EntryForCode(code);
        const bool notBuilt = entry && !entry->ClassName.empty() && !entry->Built;
        change.Prompt.ShowMessage(change.Message("message1"),
                                  change.Message(notBuilt ? "message3205" : "message54") + " " +
                                      code,
                                  TMessageKind::Information);
        return sameModel;
    }

    // The analysis of the old model goes with it.
    if (current)
        DiscardModelAnalysis(session, change.Charts);
    current = std::move(model);
    // A layered model's repeated parameters are told apart by their symbols, as
    // its results are stored and read back.
    if (NumbersRepeatedSymbols(current->ModelCode))
        NumberRepeatedSymbols(current->Params);
    change.Charts.FreeSegmentBands();
    change.Charts.CreateSegmentBands(*current);
    state.CurrenModelId = code;
    if (document && document->TestData.Count() > 0 && change.SetDocumentModified) {
        change.SetDocumentModified();
    }
    change.Charts.ClearModelCurves();
    change.Analysis.MatchingResults = false;
    change.Charts.UpdateModelCurveVisibility();

    // The layer count: a layered model takes the one the model-selection window
    // left; every other model has none.
    if (change.ModelSelectionOpen) {
        if (IsLayeredModelCode(current->ModelCode)) {
            current->LayerIndex = LayerCountOf(state.PrepareToolBool);
            state.PrepareToolBool = std::to_string(current->LayerIndex);
        } else {
            current->LayerIndex = -1;
            state.PrepareToolBool = "-1";
        }
    } else {
        state.PrepareToolBool = "-1";
    }
    change.Analysis.MatchingResults = false;
    change.Analysis.ModelJustSelected = true;
    change.Analysis.CurvesShownAtLoad = false;
    return true;
}

} // namespace tavix
