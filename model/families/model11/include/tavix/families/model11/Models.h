#pragma once
// The dual-porosity family with transient interporosity flow: a vertical well
// with wellbore storage and skin in a naturally fractured reservoir whose
// matrix blocks (spheres or slabs) feed the fractures by transient flow,
// infinite (TModel11, the root) or bounded by one fault, two parallel faults, a
// U, a wedge of 30, 60, 90 or 120 degrees, a circle or a rectangle, each side
// no-flow or at constant pressure.
//
// The members are the pseudo-steady family's rows (tavix/families/model3) with
// the transient medium: one medium serves the well and every image, the circles
// are exact, and the same rows with the early/late changing-storage law are the
// families model11F and model11H.
//
// The block shape is the document's block-shape setting, read once when the
// model is made: spheres for "1", slabs for "2"; any other setting is reported
// and spheres are used. It chooses the medium, the identifier of the Python
// members' pair, the words of the name that say the shape, and the codes of a
// computing member's fit list: the permeability "17.25" for spheres and "17.3"
// for slabs (the changing-storage families' "60.8" and "60.9" for spheres,
// "21.5" and "21.4" for slabs). A document reopened with the other shape makes
// another model.
//
// Lists: the dimensionless list of every member is "9.1" CD, "17.2" S (the
// changing-storage members then "60.8" CaD and "60.9" alphaD), "19.3" lambda,
// "19.2" omega, then the boundary's distances in well radii.
//
// Bad input: omega outside (0, 1], lambda below 0, a distance that is not
// positive or a circle not larger than the well gives no value and a status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/StorageLaws.h"

#include <span>

namespace tavix {

namespace model11 {

// Every row of the constant-storage family, the root first.
std::span<const families::TMemberSpec> MemberTable();

// The rows of the F- or H-type family, in the model table's order (the H family
// has no 30-degree member with both sides at constant pressure).
std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind);

} // namespace model11

class TModel11 : public families::TComputingMember {
public:
    TModel11() : TModel11("TModel11") {}

protected:
    explicit TModel11(std::string_view className)
        : TComputingMember(model11::MemberTable(), className) {}
};

// The line and circle members: a Python identifier for either block shape.
class TTransientDualPorosityDescriptor : public families::TDescriptorMember {
protected:
    explicit TTransientDualPorosityDescriptor(std::string_view className)
        : TDescriptorMember(model11::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel1111, TTransientDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel1112, TTransientDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel1121, TModel11)
TAVIX_MEMBER_CLASS(TModel1122, TModel11)
TAVIX_MEMBER_CLASS(TModel1123, TModel11)
TAVIX_MEMBER_CLASS(TModel1131, TModel11)
TAVIX_MEMBER_CLASS(TModel1132, TModel11)
TAVIX_MEMBER_CLASS(TModel1133, TModel11)
TAVIX_MEMBER_CLASS(TModel1134, TModel11)
TAVIX_MEMBER_CLASS(TModel1135, TModel11)
TAVIX_MEMBER_CLASS(TModel1136, TModel11)
TAVIX_MEMBER_CLASS(TModel1141, TModel11)
TAVIX_MEMBER_CLASS(TModel1142, TModel11)
TAVIX_MEMBER_CLASS(TModel1143, TModel11)
TAVIX_MEMBER_CLASS(TModel1151, TModel11)
TAVIX_MEMBER_CLASS(TModel1152, TModel11)
TAVIX_MEMBER_CLASS(TModel1153, TModel11)
TAVIX_MEMBER_CLASS(TModel1161, TTransientDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel1162, TTransientDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel1171, TModel11)
TAVIX_MEMBER_CLASS(TModel1172, TModel11)
TAVIX_MEMBER_CLASS(TModel1173, TModel11)
TAVIX_MEMBER_CLASS(TModel1181, TModel11)
TAVIX_MEMBER_CLASS(TModel1182, TModel11)
TAVIX_MEMBER_CLASS(TModel1183, TModel11)
TAVIX_MEMBER_CLASS(TModel1191, TModel11)
TAVIX_MEMBER_CLASS(TModel1192, TModel11)
TAVIX_MEMBER_CLASS(TModel1193, TModel11)
TAVIX_MEMBER_CLASS(TModel1194, TModel11)
TAVIX_MEMBER_CLASS(TModel1195, TModel11)
TAVIX_MEMBER_CLASS(TModel1196, TModel11)

} // namespace tavix
