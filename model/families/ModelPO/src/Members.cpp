// The member table of the partially opened fracture descriptors with constant
// storage: each class with its fracture block, its row read from its identifier, in the
// form that sends the bounds request after the codes.

#include "tavix/families/ModelPO/Models.h"

#include <vector>

namespace tavix::ModelPO {

namespace {

using namespace families;

constexpr auto Form = TDefineParamsForm::CodesThenRequest;
constexpr const TDescriptorWell* PU = &PartialUniformFluxFractureWell;
constexpr const TDescriptorWell* PI = &PartialInfiniteConductivityFractureWell;
constexpr const TDescriptorWell* PF = &PartialFiniteConductivityFractureWell;

constexpr TDescriptorClass Classes[] = {
    {"TModelPO1", PF, Form},  {"TModelPO2", PF, Form},  {"TModelPO3", PF, Form},
    {"TModelPO4", PF, Form},  {"TModelPO5", PF, Form},  {"TModelPO6", PF, Form},
    {"TModelPO7", PF, Form},  {"TModelPO8", PF, Form},  {"TModelPO9", PI, Form},
    {"TModelPO10", PI, Form}, {"TModelPO11", PI, Form}, {"TModelPO12", PI, Form},
    {"TModelPO13", PI, Form}, {"TModelPO14", PI, Form}, {"TModelPO15", PI, Form},
    {"TModelPO16", PI, Form}, {"TModelPO17", PU, Form}, {"TModelPO18", PU, Form},
    {"TModelPO19", PU, Form}, {"TModelPO20", PU, Form}, {"TModelPO21", PU, Form},
    {"TModelPO22", PU, Form}, {"TModelPO23", PU, Form}, {"TModelPO24", PU, Form},
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelPO
