/*
 * Takes the member rows from ModelFD's table builder, under storage kind H.
 */
#include "tavix/families/ModelFDH/Models.h"

namespace tavix::ModelFDH {

std::span<const families::TMemberSpec> MemberTable() {
    return ModelFD::ChangingStorageTable(families::TStorageKind::H);
}

} // namespace tavix::ModelFDH
