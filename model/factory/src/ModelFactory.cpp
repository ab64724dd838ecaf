#include "tavix/model/ModelFactory.h"

#include "tavix/core/BoundaryKind.h"
#include "tavix/model/ModelBorder.h"
#include "tavix/model/ModelCode.h"

#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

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
    std::unique_ptr<TModel> model = CreateModelWith(ModelCreator(*entry), creation);
    if (model != nullptr && model->BorderId == 0) {
        // A masked row's class names itself without the row's suffix.
        model->BorderId = ModelBorderId(entry->Code);
    }
    return model;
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
    if (model != nullptr) {
        model->BorderId = ModelBorderId(model->ModelCode);
    }
    return model;
}

namespace {

// The member row of a table entry's class, or nullptr.
const families::TMemberSpec* MemberRowOf(const TModelTableEntry& entry) {
    for (const TFamilyMembers& family : model_table::FamilyMembers()) {
        if (family.Family == entry.Family) {
            return families::FindMemberSpec(family.Table(), entry.ClassName);
        }
    }
    return nullptr;
}

// The combination of a member row's sides, in the order of its distances; 0
// for a boundary that is not made of closed and constant-pressure sides.
int CombinationOfSides(const families::TBoundarySpec& boundary, int boundaryCount) {
    using families::TGeometry;
    switch (boundary.Geometry) {
    case TGeometry::Line:
    case TGeometry::Circle:
    case TGeometry::Channel:
    case TGeometry::Wedge:
    case TGeometry::U:
    case TGeometry::Rectangle:
        break;
    default:
        return 0;
    }
    const std::string_view sides = boundary.Sides;
    if (static_cast<int>(sides.size()) != boundaryCount ||
        sides.find_first_not_of("NP") != std::string_view::npos) {
        return 0;
    }
    // A well on a 120-degree wedge's bisector measures its first distance to
    // both sides: one word for it only when the two sides are alike.
    if (boundary.Geometry == TGeometry::Wedge && boundary.Layout == families::OnTheBisector &&
        sides[0] != sides[1]) {
        return 0;
    }
    std::vector<bool> constantPressure;
    for (const char side : sides) {
        constantPressure.push_back(side == 'P');
    }
    return BoundaryCombinationNumber(constantPressure);
}

} // namespace

int ModelBorderId(std::string_view code) {
    const TModelTableEntry* entry = TModelFactory::EntryForCode(code);
    if (entry == nullptr || code.size() < 9) {
        return 0;
    }
    const int boundaryCount = BoundaryCount(code[7]);
    if (boundaryCount == 0) {
        return 0;
    }
    if (!entry->ClassName.empty()) {
        if (const families::TMemberSpec* row = MemberRowOf(*entry)) {
            return CombinationOfSides(row->Boundary, boundaryCount);
        }
    }
    return BoundaryCombinationOfLetter(code[8], boundaryCount);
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
