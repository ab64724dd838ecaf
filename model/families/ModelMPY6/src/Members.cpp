// The member table of the partially opened uniform-flux fracture descriptors:
// each class with its fracture block, its row read from its identifier, with the
// members it equals when its circle moves away or its changing storage is
// neutral (the constant-storage infinite members are ModelPO's).

#include "tavix/families/ModelMPY6/Models.h"

#include <vector>

namespace tavix::ModelMPY6 {

namespace {

using namespace families;

// Shared by every row of the table below, so a change here reaches all of these descriptors at
// once.
constexpr auto Form = TDefineParamsForm::CodesOnly;
// A constant expression because it holds the address of an object with static storage; the rows
// share that one fracture block by pointer and copy nothing.
constexpr const TDescriptorWell* PU = &PartialUniformFluxFractureWell;

// The last two names are positional: first the member reached when the circle moves away, then the
// one reached when the changing storage is neutral. TModelMPY61F thus tends to TModelMPY65F far
// from its circle and equals TModelMPY61 at neutral storage. A laterally infinite F or H row has
// no circle, so it needs the explicit {} to keep its sibling out of the circle's place; trailing
// names left out stay empty.
constexpr TDescriptorClass Classes[] = {
    {"TModelMPY61", PU, Form, "TModelPO17"},
    {"TModelMPY62", PU, Form, "TModelPO17"},
    {"TModelMPY63", PU, Form, "TModelPO21"},
    {"TModelMPY64", PU, Form, "TModelPO21"},
    {"TModelMPY61F", PU, Form, "TModelMPY65F", "TModelMPY61"},
    {"TModelMPY62F", PU, Form, "TModelMPY65F", "TModelMPY62"},
    {"TModelMPY63F", PU, Form, "TModelMPY66F", "TModelMPY63"},
    {"TModelMPY64F", PU, Form, "TModelMPY66F", "TModelMPY64"},
    {"TModelMPY65F", PU, Form, {}, "TModelPO17"},
    {"TModelMPY66F", PU, Form, {}, "TModelPO21"},
    {"TModelMPY65H", PU, Form, {}, "TModelPO17"},
    {"TModelMPY66H", PU, Form, {}, "TModelPO21"},
    {"TModelMPY61H", PU, Form, "TModelMPY65H", "TModelMPY61"},
    {"TModelMPY62H", PU, Form, "TModelMPY65H", "TModelMPY62"},
    {"TModelMPY63H", PU, Form, "TModelMPY66H", "TModelMPY63"},
    {"TModelMPY64H", PU, Form, "TModelMPY66H", "TModelMPY64"},
    {"TModelMPY65W", PU, Form},
    {"TModelMPY66W", PU, Form},
    {"TModelMPY61W", PU, Form, "TModelMPY65W"},
    {"TModelMPY62W", PU, Form, "TModelMPY65W"},
    {"TModelMPY63W", PU, Form, "TModelMPY66W"},
    {"TModelMPY64W", PU, Form, "TModelMPY66W"},
    {"TModelMPY67F", PU, Form, {}, "TModelPO18"},
    {"TModelMPY68F", PU, Form, {}, "TModelPO22"},
    {"TModelMPY67H", PU, Form, {}, "TModelPO18"},
    {"TModelMPY68H", PU, Form, {}, "TModelPO22"},
    {"TModelMPY67W", PU, Form},
    {"TModelMPY68W", PU, Form},
    {"TModelMPY69F", PU, Form, {}, "TModelPO20"},
    {"TModelMPY610F", PU, Form, {}, "TModelPO24"},
    {"TModelMPY69H", PU, Form, {}, "TModelPO20"},
    {"TModelMPY610H", PU, Form, {}, "TModelPO24"},
    {"TModelMPY69W", PU, Form},
    {"TModelMPY610W", PU, Form},
    {"TModelMPY611F", PU, Form, {}, "TModelPO19"},
    {"TModelMPY612F", PU, Form, {}, "TModelPO23"},
    {"TModelMPY611H", PU, Form, {}, "TModelPO19"},
    {"TModelMPY612H", PU, Form, {}, "TModelPO23"},
    {"TModelMPY612W", PU, Form},
    {"TModelMPY611W", PU, Form},
};

} // namespace

// The header passes this function's address as a template argument of the descriptor type, so its
// signature must match the declaration there.
std::span<const TMemberSpec> MemberTable() {
    // Built once, on the first call, and kept until the program ends: the returned span only views
    // these rows and would dangle over an automatic vector.
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelMPY6
