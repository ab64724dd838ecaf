#pragma once
// The two-zone radial composite with changing wellbore storage: a vertical well
// at the centre of an inner zone of radius r1, an outer zone of mobility ratio
// M and diffusivity ratio eta (outer to inner, the composite family's
// convention: the late semilog derivative is 0.5/M), unbounded (TModel301,
// TModel302), inside a closed circle (TModel303, TModel304) or a
// constant-pressure circle (TModel305, TModel306), with the F- or H-type
// early/late law of changing storage ("21.5" the early storage, "21.4" the time
// of the change in hours).
//
// The members are rows (Members.cpp) on the families' generic composition over
// the composite family's well (tavix/families/model2/Kernels.h), the shared
// radial composite: tD on the well radius, the inner radius and the circle in
// effective well radii (r1D taken at 2 at least), the law on the tD base
// (its time converted with the model's own TimeFactor, as every early/late law).
//
// Dimensionless lists: "17.1" CD, "17.2" S, "60.8" CaD, "60.9" tauD, M ("18.5"
// in TModel301 to TModel303, "50.9" in the others), "25.6" eta, "18.4" r1D, then
// the circle's "10.1" reD. TModel301 and TModel302 carry the composite analysis
// (inner and outer radial lines, mobility ratio and inner radius, the estimate
// rank); the circles their boundary segment only and a second list of the
// radius alone.
//
// Bad input: CD below 0, CaD, M or eta not above 0, r1D not above 1 or a circle
// not beyond the inner zone gives no value and the status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model30 {

// TModel301 to TModel306.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model30

class TModel30 : public families::TComputingMember {
protected:
    explicit TModel30(std::string_view className)
        : TComputingMember(model30::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel301, TModel30)
TAVIX_MEMBER_CLASS(TModel302, TModel30)
TAVIX_MEMBER_CLASS(TModel303, TModel30)
TAVIX_MEMBER_CLASS(TModel304, TModel30)
TAVIX_MEMBER_CLASS(TModel305, TModel30)
TAVIX_MEMBER_CLASS(TModel306, TModel30)

} // namespace tavix
