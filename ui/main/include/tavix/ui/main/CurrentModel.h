#pragma once
// Replacing the current model by code, without widgets: the model-selection and
// report windows ask the main window for a model code, the main window runs this
// on the document session.

#include <functional>
#include <string>
#include <string_view>

namespace tavix {

class IAnalysisCharts;
class IPrompt;
class TDocumentSession;
struct TAnalysisContext;

struct TModelSwitch {
    TDocumentSession& Session;
    TAnalysisContext& Analysis;
    IAnalysisCharts& Charts;
    // Reports a code that gives no model.
    IPrompt& Prompt;
    // Keyed message texts in the active language.
    std::function<std::string(std::string_view key)> Message;
    // Marks the document modified and recomputes the enabled commands.
    std::function<void()> SetDocumentModified;
};

// Makes the model of code current. When the current model already is that code
// (its third letter folded as the factory folds it) and, for a transient
// dual-porosity model, was made with the block shape the current state's
// setting gives, nothing changes. Otherwise the new model is made
// through the session's factory first; only when there is one is the analysis of
// the old model discarded and the new model put in its place, so a code without
// a model (unknown, or of a family not built yet) is reported and the current
// model stays. When the old model's analysis holds straight lines (their
// results shown or stored in the document) the user is asked first, and anything
// but Yes keeps the current model and its results (false). True when the
// current model is the one asked for.
bool SetCurrentModelByCode(const TModelSwitch& change, const std::string& code);

} // namespace tavix
