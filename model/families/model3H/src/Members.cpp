/*
 * Forwards model3's H-law table as a span, which owns no rows.
 */
#include "tavix/families/model3H/Models.h"

namespace tavix::model3H {

std::span<const families::TMemberSpec> MemberTable() {
    return model3::ChangingStorageTable(families::TStorageKind::H);
}

} // namespace tavix::model3H
