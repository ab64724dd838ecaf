#pragma once
// The analysis of the current model as a whole, discarded when the model goes:
// what the plots show of it and what the document stores of it. The main
// window runs it when another model is chosen, the layer dialog when a layer
// count no longer fits the model.

namespace tavix {

class IAnalysisCharts;
class TDocumentSession;
struct TAnalysisContext;

// The analysis of the current model discarded: the plots' notes, fitted lines,
// tools and flow-segment results, and the document's stored chart notes and
// results ("ChartInformationTable", "ParamInformationTable"), emptied in the
// open document, where the change waits for the next save (the file is not
// written). The model itself stays; without one the plots and tables are
// cleared all the same.
void DiscardModelAnalysis(TDocumentSession& session, IAnalysisCharts& charts);

// The current model freed with its analysis (DiscardModelAnalysis), its segment
// bands and its curves: no model is current afterwards (the current state names
// none) and the document counts as changed. Without a model only the analysis
// goes (the plots' part and the stored tables).
void DropCurrentModel(TDocumentSession& session, TAnalysisContext& analysis,
                      IAnalysisCharts& charts);

} // namespace tavix
