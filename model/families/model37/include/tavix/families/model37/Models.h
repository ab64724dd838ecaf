#pragma once
// The partially penetrating wells between two parallel faults (both no-flow,
// both at constant pressure, or the first no-flow and the second at constant
// pressure) and at the centre of a circle (closed or at constant pressure), in
// a layer whose top and bottom are each no-flow or held by a gas cap or bottom
// water, with constant, F-type or H-type changing storage.
//
// Every kernel is the shared vertical eigen-series (VerticalSeries.h), summed to
// its tolerance, with a radial term per mode (Kernels.h): the finite-radius well
// with its fault images (the lattice of the two faults, Images.h), or the
// finite-radius well in its circle. The fit skin acts once, in the storage and
// skin closure, for every top and bottom kind; storage acts once on the whole
// response, in tD.
//
// Heights: in the dimensionless list the open interval's lower end "51.1" is a
// height above the base of the layer, the upper end "51.2" = "51.1" + b hD. The
// fit lists give the fault members' lower end as that height ("51.1"), the
// circle members' interval by the depth of its top below the layer's top
// ("60.13", as in every family), which model22::ConvertDepths turns into the
// heights (the upper end hD minus the depth), all scaled by sqrt(kh/kv).

#include "tavix/families/model22/Models.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model37 {

// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model37

// The base of every member: the composition with the depths' conversion.
template <class MemberBase>
class TBoundedPartialMember : public MemberBase {
public:
    void ToDimensionless(const TWellDataRecord& well) override {
        MemberBase::ToDimensionless(well);
        model22::ConvertDepths(*this, well, model22::TIntervalFrom::Base);
    }

protected:
    explicit TBoundedPartialMember(std::string_view className)
        : MemberBase(model37::MemberTable(), className) {}
};

// The circle members carry a Python model identifier; the fault members do not.
using TBoundedPartialDescriptor = TBoundedPartialMember<families::TDescriptorMember>;
using TBoundedPartialComputing = TBoundedPartialMember<families::TComputingMember>;

// Between parallel faults.
TAVIX_MEMBER_CLASS(TModel37, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3701, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3702, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel37F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel37H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3701F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3701H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3702F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3702H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3703, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3704, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3705, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3703F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3703H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3704F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3704H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3705F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3705H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3706, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3707, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3708, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3706F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3706H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3707F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3707H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3708F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3708H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3709, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3710, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3711, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3709F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3709H, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3710F, TBoundedPartialComputing)
TAVIX_MEMBER_CLASS(TModel3710H, TBoundedPartialComputing)
// In a circle.
TAVIX_MEMBER_CLASS(TModel3712, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3713, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3714, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3715, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3712F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3712H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3713F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3713H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3714F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3714H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3715F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3715H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3716, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3717, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3718, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3719, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3716F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3716H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3717F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3717H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3718F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3718H, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3719F, TBoundedPartialDescriptor)
TAVIX_MEMBER_CLASS(TModel3719H, TBoundedPartialDescriptor)

} // namespace tavix
