/*
 * Builds no rows itself: model4's table builder is called with the H storage kind.
 */
#include "tavix/families/model4H/Models.h"

namespace tavix::model4H {

std::span<const families::TMemberSpec> MemberTable() {
    return model4::ChangingStorageTable(families::TStorageKind::H);
}

} // namespace tavix::model4H
