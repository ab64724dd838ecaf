// The member table of the vertical-fracture composite and no-storage
// descriptors: each class with its fracture block, its row read from its identifier,
// with the members it equals when its circle moves away or its changing storage
// is neutral (the infinite-conductivity and finite-conductivity composites'
// beyond a far circle: TModelMPY6 and TModelMPY3 with their F and H members).

#include "tavix/families/ModelMPY5/Models.h"

#include <vector>

namespace tavix::ModelMPY5 {

namespace {

using namespace families;

constexpr auto Form = TDefineParamsForm::CodesOnly;
constexpr const TDescriptorWell* U = &UniformFluxFractureWell;
constexpr const TDescriptorWell* I = &InfiniteConductivityFractureWell;
constexpr const TDescriptorWell* F = &FiniteConductivityFractureWell;

constexpr TDescriptorClass Classes[] = {
    // Uniform flux: two zones in a circle, against the fracture family's
    // uniform-flux composite (read at the centre).
    {"TModelMPY51", U, Form, "TModel1201"},
    {"TModelMPY52", U, Form, "TModel1201"},
    {"TModelMPY51F", U, Form, "TModel1201F", "TModelMPY51"},
    {"TModelMPY52F", U, Form, "TModel1201F", "TModelMPY52"},
    {"TModelMPY51H", U, Form, "TModel1201H", "TModelMPY51"},
    {"TModelMPY52H", U, Form, "TModel1201H", "TModelMPY52"},
    {"TModelMPY51W", U, Form, "TModelMPY53W"},
    {"TModelMPY52W", U, Form, "TModelMPY53W"},
    {"TModelMPY53", U, Form},
    {"TModelMPY53F", U, Form, "TModelMPY53"},
    {"TModelMPY53H", U, Form, "TModelMPY53"},
    {"TModelMPY53W", U, Form},
    // Infinite conductivity.
    {"TModelMPY54", I, Form, "TModelMPY6"},
    {"TModelMPY55", I, Form, "TModelMPY6"},
    {"TModelMPY54F", I, Form, "TModelMPY6F", "TModelMPY54"},
    {"TModelMPY55F", I, Form, "TModelMPY6F", "TModelMPY55"},
    {"TModelMPY54H", I, Form, "TModelMPY6H", "TModelMPY54"},
    {"TModelMPY55H", I, Form, "TModelMPY6H", "TModelMPY55"},
    {"TModelMPY54W", I, Form, "TModelMPY56W"},
    {"TModelMPY55W", I, Form, "TModelMPY56W"},
    {"TModelMPY56", I, Form},
    {"TModelMPY56F", I, Form, "TModelMPY56"},
    {"TModelMPY56H", I, Form, "TModelMPY56"},
    {"TModelMPY56W", I, Form},
    // Finite conductivity.
    {"TModelMPY57", F, Form, "TModelMPY3"},
    {"TModelMPY58", F, Form, "TModelMPY3"},
    {"TModelMPY57F", F, Form, "TModelMPY3F", "TModelMPY57"},
    {"TModelMPY58F", F, Form, "TModelMPY3F", "TModelMPY58"},
    {"TModelMPY57H", F, Form, "TModelMPY3H", "TModelMPY57"},
    {"TModelMPY58H", F, Form, "TModelMPY3H", "TModelMPY58"},
    {"TModelMPY57W", F, Form, "TModelMPY59W"},
    {"TModelMPY58W", F, Form, "TModelMPY59W"},
    {"TModelMPY59", F, Form},
    {"TModelMPY59F", F, Form, "TModelMPY59"},
    {"TModelMPY59H", F, Form, "TModelMPY59"},
    {"TModelMPY59W", F, Form},
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelMPY5
