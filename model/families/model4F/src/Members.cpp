#include "tavix/families/model4F/Models.h"

namespace tavix::model4F {

std::span<const families::TMemberSpec> MemberTable() {
    return model4::ChangingStorageTable(families::TStorageKind::F);
}

} // namespace tavix::model4F
