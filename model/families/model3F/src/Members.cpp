/*
 * Selects the F-law table that model3 builds, keeping no rows here.
 */
#include "tavix/families/model3F/Models.h"

namespace tavix::model3F {

std::span<const families::TMemberSpec> MemberTable() {
    return model3::ChangingStorageTable(families::TStorageKind::F);
}

} // namespace tavix::model3F
