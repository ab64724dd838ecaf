#pragma once
// The multi-stage fractured horizontal wells: N transverse fractures across a
// horizontal well in an infinite homogeneous reservoir, uniform-flux or of
// infinite conductivity, at equal spacing, with one half-length for all or one
// per fracture, with constant, F-type or H-type changing wellbore storage (the
// amplitude law on "21.1", "21.2", dimensionless as fitted), on the systems of
// FractureSystems.h.
//
// Lengths in well radii, tD on rw (3.6 k/(phi mu Ct rw^2)), CD on rw, pD on
// kh h; every member's time is tD. The fracture count is the snapshot's "41.8"
// (at most MaxFractures); the spacing is either the snapshot's one spacing in
// metres (the list then holds the well radius "1.1" in metres to scale it) or
// the fit spacing "39.7". Per-fracture half-lengths have one code each,
// "52.6", "52.7", ... ("54.0@xf15" ... where a code means something else), in
// the fit list and, divided by rw, in the dimensionless list.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace Model39 {

std::span<const families::TMemberSpec> MemberTable();

// The half-length code of fracture i (from 1): FormatFloat("0.0", i/10 + 52.5).
std::string_view HalfLengthCode(int i);

} // namespace Model39

class TMultiStageMember : public families::TComputingMember {
protected:
    explicit TMultiStageMember(std::string_view className)
        : TComputingMember(Model39::MemberTable(), className) {}
};

// The members with a Python model identifier (the spacing type tells the
// equal members from the unequal ones on the Python side).
class TMultiStageDescriptor : public families::TDescriptorMember {
protected:
    explicit TMultiStageDescriptor(std::string_view className)
        : TDescriptorMember(Model39::MemberTable(), className) {}
};

// Uniform flux.
TAVIX_MEMBER_CLASS(TModel39, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel3901, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3902, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3909, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3910, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3911, TMultiStageMember)
// Infinite conductivity.
TAVIX_MEMBER_CLASS(TModel3903, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel3904, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3905, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3912, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3913, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3914, TMultiStageMember)

} // namespace tavix
