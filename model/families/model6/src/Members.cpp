// The member table of the H-type changing-storage family.

#include "tavix/families/model5/ChangingStorageRows.h"
#include "tavix/families/model6/Models.h"

namespace tavix::model6 {

using model5::ChangingStorageMembers;
using model5::TMemberNames;
using model5::TStorageKind;

namespace {

constexpr TMemberNames Names = {
    "TModel6",   "TModel611", "TModel612", "TModel621", "TModel622", "TModel623", "TModel631",
    "TModel632", "TModel633", "TModel634", "TModel635", "TModel636", "TModel641", "TModel642",
    "TModel643", "TModel651", "TModel652", "TModel653", "TModel661", "TModel662", "TModel671",
    "TModel672", "TModel673", "TModel681", "TModel682", "TModel683", "TModel691", "TModel692",
    "TModel693", "TModel694", "TModel695", "TModel696"};

constexpr auto Members = ChangingStorageMembers<TStorageKind::H>(Names);

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model6
