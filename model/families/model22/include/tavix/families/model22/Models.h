#pragma once
// The partially penetrating wells: a vertical well open over part of a layer of
// horizontal permeability kh and vertical permeability kv, the top and the bottom
// each no-flow or at constant pressure (a gas cap, bottom water), laterally
// infinite or beside one straight no-flow or constant-pressure boundary, with
// constant, F-type or H-type changing storage; the interference members add
// M tD; bottom-water recharge (the whole layer open over bottom water), a
// transient dual-porosity column of cylindrical blocks, and a finite-radius well
// in a closed circle for every vertical mode.
//
// Every kernel is the shared vertical eigen-series (VerticalSeries.h), summed to
// its tolerance, with the member's radial term per mode: the line source, with
// its image in the straight boundary (added for a no-flow, subtracted for a
// constant-pressure line), on the medium's Laplace variable, or the finite-radius
// well in its circle. Storage and skin act once on the whole response, in tD (a
// skin below 0 as the well of the effective radius rw e^-S: SeriesWellPressure).
//
// The members are data (Members.cpp): identity and fit codes are the model
// table's rows, everything else the member table's. Vertical distances scale by
// sqrt(kh/kv) (the first two fit values): the open interval's ends z1D and z2D
// (and the layer's hD where a list holds it) are converted here, one way, from
// the fit list and the well record; storage, skin and the other values through
// the rows' conversions.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model22 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

// Where a dimensionless list measures the open interval's ends from: depths
// below the layer's top (this family, the partially penetrating descriptors) or
// heights above its base (the wells with bottom water or a gas cap).
enum class TIntervalFrom : unsigned char { Top, Base };

// The open interval's ends in the dimensionless list ("51.1" z1D and "51.2"
// z2D = b hD + z1D, or "51.2" = hD where the list has no "51.1"), from the fit
// list's first two values (kh, kv), its depth of the interval's top ("60.13":
// always the distance from the layer's top down to the top of the open
// interval, whichever way the list measures), or its "51.1" where the fit list
// holds that length in the list's own sense, and the thickness and well radius
// of the record. A permeability, thickness or radius that is not positive
// writes no value (NaN), which the member then reports.
void ConvertDepths(TModel& model, const TWellDataRecord& well,
                   TIntervalFrom list = TIntervalFrom::Top);

} // namespace model22

// The base of every member: the composition with the depths' conversion.
template <class MemberBase>
class TPartialPenetrationMember : public MemberBase {
public:
    void ToDimensionless(const TWellDataRecord& well) override {
        MemberBase::ToDimensionless(well);
        model22::ConvertDepths(*this, well);
    }

protected:
    explicit TPartialPenetrationMember(std::string_view className)
        : MemberBase(model22::MemberTable(), className) {}
};

// The members with a Python model identifier, and those without.
using TPartialPenetrationDescriptor = TPartialPenetrationMember<families::TDescriptorMember>;
using TPartialPenetrationComputing = TPartialPenetrationMember<families::TComputingMember>;

// The root: no-flow top and bottom, constant storage, laterally infinite.
TAVIX_MEMBER_CLASS(TModel22, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2201, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2202, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2203, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2204, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2205, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2206, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2207, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2208, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2209, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2210, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2211, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2212, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2213, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2214, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2215, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2216, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2217, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2218, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2219, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2220, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2221, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2222, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2223, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2224, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2225, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2226, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2227, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2228, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2229, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2230, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2231, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2232, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2233, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2234, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2235, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2236, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2237, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2238, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2239, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2240, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2241, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2242, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2243, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2244, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2245, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2246, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2247, TPartialPenetrationDescriptor)
TAVIX_MEMBER_CLASS(TModel2248, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2249, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2250, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2251, TPartialPenetrationComputing)
TAVIX_MEMBER_CLASS(TModel2254, TPartialPenetrationComputing)

} // namespace tavix
