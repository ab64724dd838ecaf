#pragma once
// TModelFactory: turns a model code into a new model object of the class the
// model table registers for it, fully constructed (two-phase: the class's
// constructor, then TModel::Create).

#include "tavix/model/Model.h"
#include "tavix/model/ModelTable.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavix {

class TModelFactory {
public:
    // The model for a code, or nothing: for a code that is not in the table, one
    // of the codes recognised without a class, a code shorter than three
    // characters, or a code whose family is not built yet. The third letter of
    // the code is folded ("A" unless it is "G") on the factory's own copy; the
    // rest is compared whole, byte for byte. A constructor's exception passes
    // through to the caller.
    std::unique_ptr<TModel> CreateModel(std::string code) const;

    // The table row the factory uses for a code (after folding), or nullptr.
    static const TModelTableEntry* EntryForCode(std::string_view code);
};

// Creates the row's model and runs its construction sequence when the creator
// has not; nothing when the row creates nothing.
std::unique_ptr<TModel> CreateModelFromEntry(const TModelTableEntry& entry);

} // namespace tavix
