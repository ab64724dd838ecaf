#include "tavix/ui/charts/ModelAnalysis.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/common/MainWindowServices.h"

namespace tavix {

void DiscardModelAnalysis(TDocumentSession& session, IAnalysisCharts& charts) {
    // The segment results are read from the model, so they go before it.
    charts.ClearAnnotations();
    charts.ClearFittedLines();
    charts.DeactivateTools();
    charts.ResetFlowSegmentResults();
    if (TDataManager* document = session.DataManager()) {
        document->DocumentFile->EmptyTable("ChartInformationTable");
        document->DocumentFile->EmptyTable("ParamInformationTable");
    }
}

void DropCurrentModel(TDocumentSession& session, TAnalysisContext& analysis,
                      IAnalysisCharts& charts) {
    // A line or note drawn while no model was current is as stale as the model.
    DiscardModelAnalysis(session, charts);
    if (!session.CurrentModel)
        return;
    charts.FreeSegmentBands();
    charts.ClearModelCurves();
    session.CurrentModel.reset();
    session.CurrentState.CurrenModelId.clear();
    session.CurrentState.PrepareToolBool = "-1";
    analysis.MatchingResults = false;
    charts.UpdateModelCurveVisibility();
    session.SetModified(true);
}

} // namespace tavix
