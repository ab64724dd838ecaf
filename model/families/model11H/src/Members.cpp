/*
 * Forwards to model11 for the kind H table: 31 rows against F's 32.
 */
#include "tavix/families/model11H/Models.h"

namespace tavix::model11H {

std::span<const families::TMemberSpec> MemberTable() {
    return model11::ChangingStorageTable(families::TStorageKind::H);
}

} // namespace tavix::model11H
