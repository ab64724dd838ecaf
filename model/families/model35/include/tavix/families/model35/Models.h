#pragma once
// A vertical well in a reservoir whose outer pressure changes at a constant
// rate: the interference rate M ("46.5", dimensionless) adds M tD to the
// dimensionless wellbore pressure.
//   - TModel35: homogeneous reservoir, wellbore storage and skin;
//   - TModel3501: low-velocity flow with a threshold pressure gradient (model15's
//     well term);
//   - TModel3502, TModel3503: low-velocity flow towards a finite-conductivity
//     fracture, trilinear or bilinear (model29's fracture steps, with the
//     fracture's own diffusivity), tD on the half-length xf;
//   - TModel3504, TModel3505 (homogeneous), TModel3506, TModel3507
//     (low-velocity) and TModel3508 to TModel3511 (the fractured wells,
//     trilinear F and H, bilinear F and H): F- and H-type changing storage by
//     the amplitude law ("21.1" CphiD, "21.2" alphaD, carried unconverted),
//     which acts on the term M tD too.
//
// The members are rows (Members.cpp) on the families' generic composition. With
// constant storage the term M/s^2 is added to the well's whole response, so the
// curve is the inner problem's plus M tD exactly; with changing storage it is
// added before the multiplier. TModel35, TModel3504 and TModel3505 carry the
// three characteristic points and the root's characteristic-point analysis; the
// others the storage start value only.
//
// Dimensionless lists: radial "9.1" CD, "17.2" S, ("30.1" lambdaD), "46.5" M,
// ("9.14" CphiD, "9.16" alphaD); fractured "9.1" CD (on xf), "25.4" Sf, "25.3"
// FcD, "25.6" etafD, "30.2" lambdaD (on xf), "46.5" M, ("9.14" CphiD, "9.16"
// alphaD).
//
// Bad input: CD, lambdaD or alphaD below 0, FcD or etafD not above 0 give no
// value and the status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model35 {

// TModel35, TModel3501 to TModel3511.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model35

class TModel35 : public families::TComputingMember {
public:
    TModel35() : TModel35("TModel35") {}

protected:
    explicit TModel35(std::string_view className)
        : TComputingMember(model35::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel3501, TModel35)
TAVIX_MEMBER_CLASS(TModel3502, TModel35)
TAVIX_MEMBER_CLASS(TModel3503, TModel35)
TAVIX_MEMBER_CLASS(TModel3504, TModel35)
TAVIX_MEMBER_CLASS(TModel3505, TModel35)
TAVIX_MEMBER_CLASS(TModel3506, TModel35)
TAVIX_MEMBER_CLASS(TModel3507, TModel35)
TAVIX_MEMBER_CLASS(TModel3508, TModel35)
TAVIX_MEMBER_CLASS(TModel3509, TModel35)
TAVIX_MEMBER_CLASS(TModel3510, TModel35)
TAVIX_MEMBER_CLASS(TModel3511, TModel35)

} // namespace tavix
