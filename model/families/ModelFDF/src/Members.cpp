/*
 * Takes the member rows from ModelFD's table builder, under storage kind F.
 */
#include "tavix/families/ModelFDF/Models.h"

namespace tavix::ModelFDF {

std::span<const families::TMemberSpec> MemberTable() {
    return ModelFD::ChangingStorageTable(families::TStorageKind::F);
}

} // namespace tavix::ModelFDF
