// The member table of the commingled-layers family: constant storage and the
// early/late law of changing storage (F and H).

#include "tavix/families/model9/Models.h"

namespace tavix::model9 {

namespace {

using families::TStorageKind;

constexpr families::TMemberSpec Members[] = {
    LayeredRow("TModel9", TLayeredStorage::Constant, TStorageKind::F),
    LayeredRow("TModel9F", TLayeredStorage::EarlyLate, TStorageKind::F, "TModel9"),
    LayeredRow("TModel9H", TLayeredStorage::EarlyLate, TStorageKind::H, "TModel9"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model9
