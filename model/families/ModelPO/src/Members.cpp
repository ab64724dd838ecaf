// The member table of the partially opened fracture descriptors with constant
// storage: each row the shared fractured-well descriptor row of its code, in the
// form that sends the bounds request after the codes.

#include "tavix/families/ModelPO/Models.h"

namespace tavix::ModelPO {

namespace {

using families::FractureDescriptorRow;
using families::TDefineParamsForm;

constexpr families::TMemberSpec Members[] = {
    FractureDescriptorRow("TModelPO1", "AAAAAFAAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO2", "AAAAAFAAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO3", "AAAAAFAAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO4", "AAAAAFAAAAD", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO5", "AAAAAFEAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO6", "AAAAAFEAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO7", "AAAAAFEAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO8", "AAAAAFEAAAD", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO9", "AAAAAGAAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO10", "AAAAAGAAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO11", "AAAAAGAAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO12", "AAAAAGAAAAD", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO13", "AAAAAGEAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO14", "AAAAAGEAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO15", "AAAAAGEAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO16", "AAAAAGEAAAD", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO17", "AAAAAHAAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO18", "AAAAAHAAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO19", "AAAAAHAAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO20", "AAAAAHAAAAD", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO21", "AAAAAHEAAAA", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO22", "AAAAAHEAAAB", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO23", "AAAAAHEAAAC", {}, TDefineParamsForm::CodesThenRequest),
    FractureDescriptorRow("TModelPO24", "AAAAAHEAAAD", {}, TDefineParamsForm::CodesThenRequest),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::ModelPO
