/*
 * Keeps no rows of its own, asking model11 for the kind F table.
 */
#include "tavix/families/model11F/Models.h"

namespace tavix::model11F {

std::span<const families::TMemberSpec> MemberTable() {
    return model11::ChangingStorageTable(families::TStorageKind::F);
}

} // namespace tavix::model11F
