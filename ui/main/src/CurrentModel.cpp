#include "tavix/ui/main/CurrentModel.h"

#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/ui/charts/ModelAnalysis.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/main/DocumentCommands.h"
#include "tavix/ui/main/Workflow.h"

#include <algorithm>
#include <optional>

namespace tavix {

namespace {

// The analysis method the straight lines' results are stored with.
constexpr int StraightLineMethodId = 1;

// Whether discarding the model's analysis loses straight lines: a line's
// results not yet filed, or filed in the document.
bool HoldsAnalysisResults(const TModel& model, const TDataManager* document) {
    const auto anySelected = [](const TParamItems* items) {
        if (!items)
            return false;
        for (const auto& p : *items)
            if (p->Selected)
                return true;
        return false;
    };
    for (int i = 0; i < model.FlowSegments.Count(); ++i) {
        const TFlowSegment& segment = model.FlowSegments.GetItem(i);
        if (segment.Calced &&
            (anySelected(segment.LineParams.get()) || anySelected(segment.ResultParams.get())))
            return true;
    }
    if (anySelected(&model.ResultParams))
        return true;
    if (!document || !document->DocumentFile)
        return false;
    TaryResultParams stored;
    document->DocumentFile->ReadResultParams(stored);
    return std::any_of(stored.begin(), stored.end(), [](const TResultParamRecord& r) {
        return r.AnalMethTypeId == StraightLineMethodId;
    });
}

} // namespace

bool SetCurrentModelByCode(const TModelSwitch& change, const std::string& code) {
    TDocumentSession& session = change.Session;
    TCurrentState& state = session.CurrentState;
    std::unique_ptr<TModel>& current = session.CurrentModel;
    std::optional<std::string> currentCode;
    if (current) {
        currentCode = current->ModelCode;
    }
    const std::string currentShape = current ? current->Context.BlockShapeSetting : std::string();
    if (!ReplacesCurrentModel(currentCode, currentShape, code, state.PrepareToolBool)) {
        return true;
    }
    // The same model with another block shape answers true even when the new
    // model cannot be made.
    const bool sameModel = currentCode && *currentCode == FoldModelCode(code);

    TDataManager* document = session.DataManager();
    std::unique_ptr<TModel> model;
    TModelContext context = session.ModelContext();
    // A transient dual-porosity model asked for while the setting names no
    // shape (another kind of model was current, and no model selection chose
    // one) is made with spheres, and the state then says so.
    if (IsTransientDualPorosityCode(code)) {
        context.BlockShapeSetting = std::to_string(BlockShapeOf(context.BlockShapeSetting));
    }
    if (session.ModelFactory) {
        try {
            model = session.ModelFactory(code, {.Document = document,
                                                .Language = state.CurrentLanguageName,
                                                .UnitSystem = state.CurrentUnitName,
                                                .Context = std::move(context)});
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

    // The analysis of the old model goes with it, once the user agrees.
    if (current && HoldsAnalysisResults(*current, document) &&
        change.Prompt.AskYesNoCancel(change.Message("message1"),
                                     change.Message("message6948") + "\n" +
                                         change.Message("message5903")) != TPromptAnswer::Yes)
        return false;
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

    // The block-shape setting follows the current model: a transient
    // dual-porosity model's shape (the one it was made with), "-1" for any
    // other model, so that the document stores the shape of its model. A
    // layered model's layer (LayerIndex) is its own and is not touched here.
    state.PrepareToolBool = IsTransientDualPorosityCode(current->ModelCode)
                                ? std::to_string(BlockShapeOf(current->Context.BlockShapeSetting))
                                : std::string("-1");
    change.Analysis.MatchingResults = false;
    change.Analysis.ModelJustSelected = true;
    change.Analysis.CurvesShownAtLoad = false;
    return true;
}

} // namespace tavix
