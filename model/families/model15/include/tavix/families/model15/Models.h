#pragma once
// Low-velocity flow with a threshold pressure gradient: a vertical well with
// wellbore storage and skin in a homogeneous reservoir whose fluid moves only
// where the pressure gradient exceeds the threshold lambda, bounded by a circle
// (closed or at constant pressure), one straight line (no-flow or constant
// pressure) or a wedge of 30, 60 or 90 degrees; with constant storage, or with
// the F- or H-type amplitude law of changing storage; and the infinite well
// with the F- or H-type early/late law (TModel15F, TModel15H).
//
// The members are rows (Members.cpp) on the families' generic composition, all
// on one kernel (LowVelocity.h): the well's K0 field plus the threshold
// gradient's particular solution, its images (lines at twice the distance,
// wedges by the sorted-angle construction of the image library) or the exact
// circle inside storage and skin, inverted once.
//
// Time: the kernels take the Laplace variable of tD; DimensionlessPressure
// takes tD, except for TModel15F and TModel15H, whose codes are threshold-
// gradient codes: they take tD/CD, and the rate superposition passes that.
//
// Lists: the dimensionless list is "9.1" CD, "17.2" S, "30.1" lambdaD
// (= k h rw lambda/(0.001842 |q| B mu)), then the boundary's "9.12" (the
// circle's radius in effective well radii, re e^S/rw), "9.3" (the line's
// distance) or "9.4", "9.5" (the wedge's, first and second side), then the
// amplitude law's "9.14" CphiD and "9.16" alphaD; TModel15F and TModel15H have
// "9.1", "17.2", "60.8" (the early storage), "60.9" (the time of the change on
// the tD base), "30.1". Distances and the storage law's values convert one way:
// FromDimensionless writes back C, S and lambda only.
//
// Bad input: a negative threshold gradient, CD below 0, a distance not above 0
// or a circle not outside the effective well give no value and the status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model15 {

// Every row of the family: the 14 constant-storage members, then the 15 F-type
// and the 15 H-type members.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model15

class TModel15 : public families::TComputingMember {
protected:
    explicit TModel15(std::string_view className)
        : TComputingMember(model15::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel1511, TModel15)
TAVIX_MEMBER_CLASS(TModel1522, TModel15)
TAVIX_MEMBER_CLASS(TModel1533, TModel15)
TAVIX_MEMBER_CLASS(TModel1544, TModel15)
TAVIX_MEMBER_CLASS(TModel1534, TModel15)
TAVIX_MEMBER_CLASS(TModel1535, TModel15)
TAVIX_MEMBER_CLASS(TModel1536, TModel15)
TAVIX_MEMBER_CLASS(TModel1537, TModel15)
TAVIX_MEMBER_CLASS(TModel1538, TModel15)
TAVIX_MEMBER_CLASS(TModel1539, TModel15)
TAVIX_MEMBER_CLASS(TModel1542, TModel15)
TAVIX_MEMBER_CLASS(TModel1543, TModel15)
TAVIX_MEMBER_CLASS(TModel1549, TModel15)
TAVIX_MEMBER_CLASS(TModel1550, TModel15)

TAVIX_MEMBER_CLASS(TModel15F, TModel15)
TAVIX_MEMBER_CLASS(TModel151F, TModel15)
TAVIX_MEMBER_CLASS(TModel1522F, TModel15)
TAVIX_MEMBER_CLASS(TModel1533F, TModel15)
TAVIX_MEMBER_CLASS(TModel1544F, TModel15)
TAVIX_MEMBER_CLASS(TModel1534F, TModel15)
TAVIX_MEMBER_CLASS(TModel1535F, TModel15)
TAVIX_MEMBER_CLASS(TModel1536F, TModel15)
TAVIX_MEMBER_CLASS(TModel1537F, TModel15)
TAVIX_MEMBER_CLASS(TModel1538F, TModel15)
TAVIX_MEMBER_CLASS(TModel1539F, TModel15)
TAVIX_MEMBER_CLASS(TModel1542F, TModel15)
TAVIX_MEMBER_CLASS(TModel1543F, TModel15)
TAVIX_MEMBER_CLASS(TModel1549F, TModel15)
TAVIX_MEMBER_CLASS(TModel1550F, TModel15)

TAVIX_MEMBER_CLASS(TModel15H, TModel15)
TAVIX_MEMBER_CLASS(TModel151H, TModel15)
TAVIX_MEMBER_CLASS(TModel1522H, TModel15)
TAVIX_MEMBER_CLASS(TModel1533H, TModel15)
TAVIX_MEMBER_CLASS(TModel1544H, TModel15)
TAVIX_MEMBER_CLASS(TModel1534H, TModel15)
TAVIX_MEMBER_CLASS(TModel1535H, TModel15)
TAVIX_MEMBER_CLASS(TModel1536H, TModel15)
TAVIX_MEMBER_CLASS(TModel1537H, TModel15)
TAVIX_MEMBER_CLASS(TModel1538H, TModel15)
TAVIX_MEMBER_CLASS(TModel1539H, TModel15)
TAVIX_MEMBER_CLASS(TModel1542H, TModel15)
TAVIX_MEMBER_CLASS(TModel1543H, TModel15)
TAVIX_MEMBER_CLASS(TModel1549H, TModel15)
TAVIX_MEMBER_CLASS(TModel1550H, TModel15)

} // namespace tavix
