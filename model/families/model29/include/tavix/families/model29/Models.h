#pragma once
// Low-velocity flow with a threshold pressure gradient (ThresholdKernels.h):
//   - a vertical well with a finite-conductivity fracture, trilinear flow
//     (TModel29) or bilinear flow (TModel291) in an infinite formation, and
//     bilinear flow beside one straight no-flow or constant-pressure boundary
//     (TModel2922, TModel2933);
//   - an unfractured well at the centre of a two-zone radial composite,
//     infinite (TModel2291), inside a closed circle (TModel2292) or a
//     constant-pressure circle (TModel2293);
// each with its F- and H-type changing-storage twins: the early/late law
// ("21.5" the early storage, "21.4" the time of the change in hours) for the
// infinite fractures, the amplitude law ("21.1" CphiD, "21.2" alphaD,
// dimensionless) for the others.
//
// The members are rows (Members.cpp) on the families' generic composition.
// Time: the fractures on tD of the half-length xf (their TimeFactor on xf), the
// composites on tD of the well radius; DimensionlessPressure takes that tD.
//
// Dimensionless lists: infinite fractures "9.1" CD, "25.4" Sfs, "25.7" FcD,
// "30.1" lambdaD (the twins "60.8" CaD, "60.9" tauD before FcD); fractures
// beside a line "9.1", "25.4", "25.3" FcD, "25.6" etafD, "30.2" lambdaD, "9.3"
// LD, then "9.14", "9.16"; composites "17.1" CD, "17.2" S, "18.5" M (outer to
// inner), "25.6" eta (outer to inner), "18.4" r1D, "30.2" lambdaD, "9.8" reD,
// then "9.14", "9.16". The conversions go both ways.
//
// Bad input: a negative threshold gradient or CD, a conductivity, ratio or
// distance not above 0, or a circle not beyond the inner zone gives no value
// and the status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model29 {

// The twelve fractured wells, then the nine composites.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model29

class TModel29 : public families::TComputingMember {
public:
    TModel29() : TModel29("TModel29") {}

protected:
    explicit TModel29(std::string_view className)
        : TComputingMember(model29::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel291, TModel29)
TAVIX_MEMBER_CLASS(TModel2922, TModel29)
TAVIX_MEMBER_CLASS(TModel2933, TModel29)
TAVIX_MEMBER_CLASS(TModel29F, TModel29)
TAVIX_MEMBER_CLASS(TModel291F, TModel29)
TAVIX_MEMBER_CLASS(TModel292F, TModel29)
TAVIX_MEMBER_CLASS(TModel293F, TModel29)
TAVIX_MEMBER_CLASS(TModel29H, TModel29)
TAVIX_MEMBER_CLASS(TModel291H, TModel29)
TAVIX_MEMBER_CLASS(TModel292H, TModel29)
TAVIX_MEMBER_CLASS(TModel293H, TModel29)
TAVIX_MEMBER_CLASS(TModel2291, TModel29)
TAVIX_MEMBER_CLASS(TModel2292, TModel29)
TAVIX_MEMBER_CLASS(TModel2293, TModel29)
TAVIX_MEMBER_CLASS(TModel2291F, TModel29)
TAVIX_MEMBER_CLASS(TModel2292F, TModel29)
TAVIX_MEMBER_CLASS(TModel2293F, TModel29)
TAVIX_MEMBER_CLASS(TModel2291H, TModel29)
TAVIX_MEMBER_CLASS(TModel2292H, TModel29)
TAVIX_MEMBER_CLASS(TModel2293H, TModel29)

} // namespace tavix
