#include "tavix/families/model10F/Models.h"

namespace tavix::model10F {

std::span<const families::TMemberSpec> MemberTable() {
    return model10::ChangingStorageTable(families::TStorageKind::F);
}

} // namespace tavix::model10F
