// The member table of the F-type changing-storage family.

#include "tavix/families/model5/ChangingStorageRows.h"
#include "tavix/families/model5/Models.h"

namespace tavix::model5 {

namespace {

// Order matters: ChangingStorageMembers picks each boundary by position, so index 8, TModel533,
// becomes the "NNP" U; swapping names would swap their physics.
constexpr TMemberNames Names = {
    "TModel5",   "TModel511", "TModel512", "TModel521", "TModel522", "TModel523", "TModel531",
    "TModel532", "TModel533", "TModel534", "TModel535", "TModel536", "TModel541", "TModel542",
    "TModel543", "TModel551", "TModel552", "TModel553", "TModel561", "TModel562", "TModel571",
    "TModel572", "TModel573", "TModel581", "TModel582", "TModel583", "TModel591", "TModel592",
    "TModel593", "TModel594", "TModel595", "TModel596"};

constexpr auto Members = ChangingStorageMembers<TStorageKind::F>(Names);

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    // The span owns nothing; it stays valid because Members has static storage.
    return Members;
}

} // namespace tavix::model5
