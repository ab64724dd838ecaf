// The member table of the partially opened infinite-conductivity fracture
// descriptors with changing or no storage: each row the shared fractured-well
// descriptor row of its code, its changing storage neutral the partially opened
// family's member (ModelPO).

#include "tavix/families/ModelMPY7/Models.h"

namespace tavix::ModelMPY7 {

namespace {

using families::FractureDescriptorRow;

constexpr families::TMemberSpec Members[] = {
    FractureDescriptorRow("TModelMPY71F", "AAAABGAAAAA", {.ConstantStorage = "TModelPO9"}),
    FractureDescriptorRow("TModelMPY72F", "AAAABGEAAAA", {.ConstantStorage = "TModelPO13"}),
    FractureDescriptorRow("TModelMPY71H", "AAAACGAAAAA", {.ConstantStorage = "TModelPO9"}),
    FractureDescriptorRow("TModelMPY72H", "AAAACGEAAAA", {.ConstantStorage = "TModelPO13"}),
    FractureDescriptorRow("TModelMPY71W", "AAAAFGAAAAA"),
    FractureDescriptorRow("TModelMPY72W", "AAAAFGEAAAA"),
    FractureDescriptorRow("TModelMPY73F", "AAAABGAAAAB", {.ConstantStorage = "TModelPO10"}),
    FractureDescriptorRow("TModelMPY74F", "AAAABGEAAAB", {.ConstantStorage = "TModelPO14"}),
    FractureDescriptorRow("TModelMPY73H", "AAAACGAAAAB", {.ConstantStorage = "TModelPO10"}),
    FractureDescriptorRow("TModelMPY74H", "AAAACGEAAAB", {.ConstantStorage = "TModelPO14"}),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::ModelMPY7
