#include "tavix/model/ModelFactory.h"

#include "tavix/model/ModelCode.h"

#include <functional>
#include <map>
#include <mutex>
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

std::unique_ptr<TModel> TModelFactory::CreateModel(std::string code,
                                                   const TModelCreation& creation) const {
    const TModelTableEntry* entry = EntryForCode(code);
    if (entry == nullptr) {
        return nullptr;
    }
    return CreateModelWith(ModelCreator(*entry), creation);
}

TModelCreateFunc ModelCreator(const TModelTableEntry& entry) {
    const auto rows = ModelTable();
    const auto creators = model_table::Creators();
    const std::less<const TModelTableEntry*> before;
    if (before(&entry, rows.data()) || !before(&entry, rows.data() + rows.size())) {
        return nullptr;
    }
    const auto row = static_cast<std::size_t>(&entry - rows.data());
    return row < creators.size() ? creators[row] : nullptr;
}

std::unique_ptr<TModel> CreateModelWith(TModelCreateFunc create, const TModelCreation& creation) {
    if (create == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TModel> model = create(creation);
    if (model != nullptr && !model->Created()) {
        model->Create(creation);
    }
    return model;
}

TMemberKey MemberKeyOf(std::string_view family, const families::TMemberSpec& spec) {
    return {family,
            spec.Boundary.Geometry,
            spec.Boundary.Sides,
            spec.Boundary.Degrees,
            spec.Storage.Key,
            spec.Kind};
}

std::string_view FindMemberCode(const TMemberKey& key) {
    // Built once from the member tables of the built families; the code of the
    // first created member of a key that the selection offers (the self-test
    // holds every offered member's key to its own code).
    static const std::map<TMemberKey, std::string_view> codes = [] {
        std::map<TMemberKey, std::string_view> index;
        for (const TFamilyMembers& family : model_table::FamilyMembers()) {
            for (const families::TMemberSpec& spec : family.Table()) {
                const TModelTableEntry* entry = FindModelTableClass(spec.ClassName);
                if (entry != nullptr && entry->Offered && ModelCreator(*entry) != nullptr) {
                    index.emplace(MemberKeyOf(family.Family, spec), entry->Code);
                }
            }
        }
        return index;
    }();
    const auto it = codes.find(key);
    return it == codes.end() ? std::string_view{} : it->second;
}

} // namespace tavix
