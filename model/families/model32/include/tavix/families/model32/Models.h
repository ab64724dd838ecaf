#pragma once
// Pressure-sensitive (stress-sensitive) formations: a vertical well with
// wellbore storage and skin in an infinite homogeneous formation whose
// permeability falls with the pressure, with constant storage (TModel32) or the
// F- or H-type early/late law of changing storage (TModel32F, TModel32H: "21.5"
// the early storage, "21.4" the time of the change in hours).
//
// The members are rows (Members.cpp) on the families' generic composition: the
// homogeneous family's well (tD on rw), inverted once, then the
// permeability-modulus transform -ln(1 - gammaD pD)/gammaD (Transforms.h).
// gammaD = 0 gives the homogeneous curve itself; the transformed curve rises
// without bound as gammaD pD approaches 1 and has no value beyond (status
// "beyond the pressure-sensitive limit"), never a jump back to pD.
//
// Dimensionless lists: "9.1" CD, "17.2" S, ("60.8" CaD, "60.9" tauD), "38.9"
// gammaD. The storage start value comes from the storage line.
//
// Bad input: CD or gammaD below 0, CaD not above 0 give no value and the status
// "parameters out of range: ...".
//
// The family's folder also holds the partially penetrating wells with a fracture
// in transient dual porosity (TModel3201, TModel3202) and in a layer whose
// thickness changes with the radius (TModel3203, TModel3204):
// PartialPenetration.h.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model32 {

// TModel32, TModel32F, TModel32H, TModel3201 to TModel3204.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model32

class TModel32 : public families::TComputingMember {
public:
    TModel32() : TModel32("TModel32") {}

protected:
    explicit TModel32(std::string_view className)
        : TComputingMember(model32::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel32F, TModel32)
TAVIX_MEMBER_CLASS(TModel32H, TModel32)

// The partially penetrating wells with a fracture in transient dual porosity
// (PartialPenetration.h): the open interval's depths and the wings' interval
// scaled by sqrt(kh/kv), one way.
class TPartialFractureMember : public families::TComputingMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TPartialFractureMember(std::string_view className)
        : TComputingMember(model32::MemberTable(), className) {}
};

// The partially penetrating wells in a layer whose thickness changes with the
// radius: the zones' ratios and scaled thicknesses, one way.
class TVaryingThicknessMember : public families::TComputingMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TVaryingThicknessMember(std::string_view className)
        : TComputingMember(model32::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel3201, TPartialFractureMember)
TAVIX_MEMBER_CLASS(TModel3202, TPartialFractureMember)
TAVIX_MEMBER_CLASS(TModel3203, TVaryingThicknessMember)
TAVIX_MEMBER_CLASS(TModel3204, TVaryingThicknessMember)

} // namespace tavix
