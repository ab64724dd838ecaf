#pragma once
// TModelFactory: turns a model code into a new model object of the class the
// model table registers for it, fully constructed (two-phase: the class's
// constructor, then TModel::Create) for what the caller gives: the document,
// the language and unit system, the Python bridge (TModelCreation).
//
// This library is the composition root of the models: it links every family
// the model table marks built, and its creators are generated from the table.

#include "tavix/families/common/MemberSpec.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelTable.h"

#include <memory>
#include <span>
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
    std::unique_ptr<TModel> CreateModel(std::string code,
                                        const TModelCreation& creation = {}) const;

    // The table row the factory uses for a code (after folding), or nullptr.
    static const TModelTableEntry* EntryForCode(std::string_view code);
};

// The creator of a row of the model table; nullptr for a row that creates
// nothing or an entry that is not a row of the table.
TModelCreateFunc ModelCreator(const TModelTableEntry& entry);

// Creates a model with the creator and runs its construction sequence when the
// creator has not; nothing for a null creator.
std::unique_ptr<TModel> CreateModelWith(TModelCreateFunc create, const TModelCreation& creation);

// What the selection window chooses a member by, in place of the boundary
// letters of the code (which some families spell differently): the family, the
// geometry, the side kinds in the order of the boundary's codes, the wedge's
// angle, the storage law and the member's kind within its family.
struct TMemberKey {
    std::string_view Family;
    families::TGeometry Geometry = families::TGeometry::Infinite;
    std::string_view Sides{};
    int Degrees = 0;
    families::TStorageKey Storage = families::TStorageKey::Constant;
    std::string_view Kind{};
    auto operator<=>(const TMemberKey&) const = default;
};
TMemberKey MemberKeyOf(std::string_view family, const families::TMemberSpec& spec);
// The code of the created member of that key that the selection offers (see
// TModelTableEntry::Offered), or empty; it also reaches rows
// whose code does not follow the letters.
std::string_view FindMemberCode(const TMemberKey& key);

// The member table of a built family (generated).
struct TFamilyMembers {
    std::string_view Family;
    std::span<const families::TMemberSpec> (*Table)();
};

namespace model_table {
// Each row's creator, in table order (generated).
std::span<const TModelCreateFunc> Creators();
// The member tables of the built families (generated).
std::span<const TFamilyMembers> FamilyMembers();
} // namespace model_table

} // namespace tavix
