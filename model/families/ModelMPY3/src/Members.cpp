// The member table of the descriptors without storage and of the
// finite-conductivity fracture in two zones: each class with its well block and the form in which
// it asks the Python side for its bounds; the rest of each row is read from its identifier
// (DescriptorRows.h).

#include "tavix/families/ModelMPY3/Models.h"

#include <vector>

namespace tavix::ModelMPY3 {

namespace {

using namespace families;

constexpr auto Codes = TDefineParamsForm::CodesOnly;
constexpr auto Before = TDefineParamsForm::RequestThenCodes;
constexpr const TDescriptorWell* Vertical = &VerticalDescriptorWell;
constexpr const TDescriptorWell* Partial = &PartialDescriptorWell;
constexpr const TDescriptorWell* Fracture = &FiniteConductivityFractureWell;
constexpr auto Request = TDefineParamsForm::CodesThenRequest;

constexpr TDescriptorClass Classes[] = {
    // The finite-conductivity fracture in two infinite zones, which asks for
    // its bounds.
    {"TModelMPY3", Fracture, Request},
    {"TModelMPY3F", Fracture, Request, {}, "TModelMPY3"},
    {"TModelMPY3H", Fracture, Request, {}, "TModelMPY3"},
    {"TModelMPY31", Vertical, Codes},
    {"TModelMPY32", Vertical, Codes},
    {"TModelMPY33", Vertical, Codes},
    {"TModelMPY34", Vertical, Codes},
    {"TModelMPY35", Vertical, Codes},
    {"TModelMPY36", Vertical, Codes},
    {"TModelMPY37", Vertical, Codes},
    {"TModelMPY38", Vertical, Codes},
    {"TModelMPY39", Vertical, Codes},
    {"TModelMPY310", Vertical, Codes},
    {"TModelMPY311", Vertical, Codes},
    {"TModelMPY312", Vertical, Codes},
    {"TModelMPY313", Partial, Before},
    {"TModelMPY314", Partial, Codes},
    {"TModelMPY315", Partial, Codes},
    {"TModelMPY316", Partial, Codes},
    {"TModelMPY317", Partial, Codes},
    {"TModelMPY318", Partial, Codes},
    {"TModelMPY319", Partial, Codes},
    {"TModelMPY320", Partial, Codes},
    {"TModelMPY321", Partial, Codes},
    {"TModelMPY322", Partial, Codes},
    {"TModelMPY323", Partial, Codes},
    {"TModelMPY324", Partial, Before},
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelMPY3
