#include "tavix/model/ModelFactory.h"

#include "tavix/model/ModelCode.h"

#include <utility>

namespace tavix {

const TModelTableEntry* TModelFactory::EntryForCode(std::string_view code) {
    // FoldModelCode leaves a code shorter than three characters unchanged; such
    // a code is never a key.
    if (code.size() < 3) {
        return nullptr;
    }
    return FindModelTableEntry(FoldModelCode(code));
}

std::unique_ptr<TModel> TModelFactory::CreateModel(std::string code) const {
    const TModelTableEntry* entry = EntryForCode(code);
    if (entry == nullptr) {
        return nullptr;
    }
    return CreateModelFromEntry(*entry);
}

std::unique_ptr<TModel> CreateModelFromEntry(const TModelTableEntry& entry) {
    if (entry.Create == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TModel> model = entry.Create();
    if (model != nullptr && !model->Created()) {
        model->Create();
    }
    return model;
}

} // namespace tavix
