#pragma once
// The homogeneous reservoir family: a vertical well with wellbore storage and
// skin in a homogeneous reservoir, infinite (TModel1, the root) or bounded by one
// fault, two parallel boundaries, three faults in a U, a wedge of 30, 60, 90 or
// 120 degrees, a circle or a rectangle, each side no-flow or at constant
// pressure.
//
// The members are data. A class's identity (code, display name, Python model
// identifier, fit codes) is its row of the model table; its boundary, lists,
// kernel, flow segment and analysis are its row of the member table
// (Members.cpp), on the families' generic composition
// (tavix/families/common/MemberModel.h). Computing members derive from TModel1;
// descriptor members (those with a Python model identifier) derive from
// THomogeneousDescriptor, carry the identifier and ask the Python side for their
// bounds and start values, and compute their curve in the program with the same
// kernels and boundary treatments as the computing members: the boundary's
// images (the shared image library) join the well's reservoir response inside
// storage and skin, and the whole is inverted once. The Python road inverts the
// same Laplace-space function.
//
// List layout: the fit list is k, S, C (descriptors: "17.25", "17.2", "17.1";
// the changing-storage variants then "60.8", "60.9"), the boundary distances,
// and the framework's "17.20". The dimensionless list of every member, descriptors
// included, is "9.1" CD, "17.2" S (changing storage: "60.8" alpha and "60.9" C0,
// both dimensionless), then the boundary codes, so that the framework's
// conversions and the computation address it the same way in every member.
//
// A member whose dimensionless values leave its domain (a negative CD, a
// distance that is not positive, a circle not larger than the well) or whose
// boundary series reaches its term bound gives no value (NaN) and says why in
// the model's Status.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model1 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model1

// The root and the computing members.
class TModel1 : public families::TComputingMember {
public:
    TModel1() : TModel1("TModel1") {}

protected:
    explicit TModel1(std::string_view className)
        : TComputingMember(model1::MemberTable(), className) {}
};

// The descriptor members: identity and lists of their own, bounds and start
// values from the Python side, curves computed as the computing members do.
class THomogeneousDescriptor : public families::TDescriptorMember {
protected:
    explicit THomogeneousDescriptor(std::string_view className)
        : TDescriptorMember(model1::MemberTable(), className) {}
};

// One class per row of the member table; each only names its row.
TAVIX_MEMBER_CLASS(TModel111, TModel1)
TAVIX_MEMBER_CLASS(TModel112, TModel1)
TAVIX_MEMBER_CLASS(TModel121, TModel1)
TAVIX_MEMBER_CLASS(TModel122, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel123, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel124, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel124F, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel124H, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel131, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel132, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel133, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel133F, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel133H, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel134, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel135, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel136, TModel1)
TAVIX_MEMBER_CLASS(TModel137, TModel1)
TAVIX_MEMBER_CLASS(TModel138, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel141, TModel1)
TAVIX_MEMBER_CLASS(TModel142, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel143, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel144, TModel1)
TAVIX_MEMBER_CLASS(TModel151, TModel1)
TAVIX_MEMBER_CLASS(TModel152, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel153, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel154, TModel1)
TAVIX_MEMBER_CLASS(TModel161, TModel1)
TAVIX_MEMBER_CLASS(TModel162, TModel1)
TAVIX_MEMBER_CLASS(TModel171, TModel1)
TAVIX_MEMBER_CLASS(TModel172, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel173, TModel1)
TAVIX_MEMBER_CLASS(TModel174, TModel1)
TAVIX_MEMBER_CLASS(TModel181, TModel1)
TAVIX_MEMBER_CLASS(TModel182, TModel1)
TAVIX_MEMBER_CLASS(TModel183, TModel1)
TAVIX_MEMBER_CLASS(TModel184, TModel1)
TAVIX_MEMBER_CLASS(TModel191, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel192, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel193, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel194, TModel1)
TAVIX_MEMBER_CLASS(TModel195, THomogeneousDescriptor)
TAVIX_MEMBER_CLASS(TModel196, THomogeneousDescriptor)

} // namespace tavix
