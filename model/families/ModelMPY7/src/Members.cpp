// The member table of the partially opened infinite-conductivity fracture
// descriptors with changing or no storage: each row the shared fractured-well
// descriptor row of its code, its changing storage neutral the partially opened
// family's member (ModelPO).

#include "tavix/families/ModelMPY7/Models.h"

#include <vector>

namespace tavix::ModelMPY7 {

namespace {

using namespace families;

constexpr auto Form = TDefineParamsForm::CodesOnly;
constexpr const TDescriptorWell* PI = &PartialInfiniteConductivityFractureWell;

constexpr TDescriptorClass Classes[] = {
    {"TModelMPY71F", PI, Form, {}, "TModelPO9"},
    {"TModelMPY72F", PI, Form, {}, "TModelPO13"},
    {"TModelMPY71H", PI, Form, {}, "TModelPO9"},
    {"TModelMPY72H", PI, Form, {}, "TModelPO13"},
    {"TModelMPY71W", PI, Form},
    {"TModelMPY72W", PI, Form},
    {"TModelMPY73F", PI, Form, {}, "TModelPO10"},
    {"TModelMPY74F", PI, Form, {}, "TModelPO14"},
    {"TModelMPY73H", PI, Form, {}, "TModelPO10"},
    {"TModelMPY74H", PI, Form, {}, "TModelPO14"},
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelMPY7
