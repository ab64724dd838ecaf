#pragma once
// What the developer tools (tools/model-curve, tools/match) share: a number read
// whole from a text, a notifier that keeps the tools' output to their answer,
// and a model named the way the tools name them, by its code or its class.

#include "tavix/core/Notifier.h"
#include "tavix/model/Model.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::tools {

// The number the whole text spells (strtod's forms), when it is finite.
std::optional<double> ParseNumber(std::string_view text);

// Swallows the messages of the parameter tables and the models (a missing
// symbol file, say) where they concern nothing the tool prints.
class TQuietNotifier : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view, TMessageKind) override { return true; }
};

// A model made by the factory for a model code or a class name (which stands
// for its row's code), or the reason there is none: not a code or class of the
// model table, a row that creates nothing or whose family is not built yet, or
// the constructor's exception.
struct TNamedModel {
    std::unique_ptr<TModel> Model;
    std::string Error;
};
// A malformed model context is not worded here: its EModelContextError passes
// through to the caller, which names the entry.
TNamedModel CreateNamedModel(std::string_view name, const TModelCreation& creation = {});

} // namespace tavix::tools
