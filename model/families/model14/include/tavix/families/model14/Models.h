#pragma once
// The uniform-flux fracture family: a vertical well cut by a fracture through
// which the fluid enters uniformly along its length, in a homogeneous reservoir:
// infinite (TModel14), inside a circle about the fracture's centre or beside a
// straight line across the fracture's axis, each with constant, F-type and
// H-type storage; every member reads the fracture at the well, its centre.
// Every length is in fracture half-lengths, tD on the half-length.
//
// The members are rows (Members.cpp) on the generic composition; the sources
// are the shared fracture kernels (tavix/families/common/Fractures.h). The
// twelve bounded members carry a Python identifier: their codes come first and
// the Python side's bounds and start values are applied to them.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model14 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace model14

class TModel14 : public families::TComputingMember {
public:
    TModel14() : TModel14("TModel14") {}

protected:
    explicit TModel14(std::string_view className)
        : TComputingMember(model14::MemberTable(), className) {}
};

class TUniformFluxDescriptor : public families::TDescriptorMember {
protected:
    explicit TUniformFluxDescriptor(std::string_view className)
        : TDescriptorMember(model14::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel1413, TModel14)
TAVIX_MEMBER_CLASS(TModel1414, TModel14)
TAVIX_MEMBER_CLASS(TModel1401, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1401F, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1401H, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1402, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1402F, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1402H, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1411, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1411F, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1411H, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1415, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1415F, TUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModel1415H, TUniformFluxDescriptor)

} // namespace tavix
