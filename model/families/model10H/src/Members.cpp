#include "tavix/families/model10H/Models.h"

namespace tavix::model10H {

std::span<const families::TMemberSpec> MemberTable() {
    return model10::ChangingStorageTable(families::TStorageKind::H);
}

} // namespace tavix::model10H
