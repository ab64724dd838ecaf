// The member table of the commingled layers with layer rates: constant storage
// and the amplitude law of changing storage (F and H).

#include "tavix/families/model18/Models.h"

namespace tavix::model18 {

namespace {

using families::TStorageKind;
using model9::LayeredRow;
using model9::TLayeredStorage;

constexpr families::TMemberSpec Members[] = {
    LayeredRow("TModel18", TLayeredStorage::Constant, TStorageKind::F),
    LayeredRow("TModel18F", TLayeredStorage::Amplitude, TStorageKind::F, "TModel18"),
    LayeredRow("TModel18H", TLayeredStorage::Amplitude, TStorageKind::H, "TModel18"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model18
