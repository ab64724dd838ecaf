#pragma once
// The multi-stage fractured horizontal wells: N transverse fractures across a
// horizontal well in an infinite homogeneous reservoir, uniform-flux or of
// infinite or finite conductivity, at equal or unequal spacing, with one
// half-length for all or one per fracture, alone or beside the neighbour
// wells of a five-spot or seven-spot pattern, with constant, F-type or H-type
// changing wellbore storage (the amplitude law, dimensionless as fitted), on
// the systems of FractureSystems.h; and the horizontal well in a dual-porosity
// reservoir of cylindrical blocks (TModel3931, CylinderBlocks.h).
//
// Lengths in well radii, tD on rw (3.6 k/(phi mu Ct rw^2)), CD on rw, pD on
// kh h; every member's time is tD. The fracture count is the snapshot's "41.8"
// (at most MaxFractures); the spacing is the snapshot's one spacing or its
// gaps in metres (the list then holds the well radius "1.1" in metres to scale
// them) or the fit spacing "39.7". Per-fracture half-lengths have one code
// each, "52.6", "52.7", ... ("54.0@xf15" ... where a code means something
// else), in the fit list and, divided by rw, in the dimensionless list (Rows.h).

#include "tavix/families/common/MemberModel.h"
#include "tavix/model/ModelContext.h"

#include <span>
#include <string_view>
#include <vector>

namespace tavix {

namespace Model39 {

std::span<const families::TMemberSpec> MemberTable();

// The half-length code of fracture i (from 1): FormatFloat("0.0", i/10 + 52.5).
std::string_view HalfLengthCode(int i);

// The neighbour wells' distinct start times (h, Tp_Pos) after the test's start,
// ascending: the groups of a pattern's neighbours in time.
std::vector<double> StartTimesOf(const std::vector<TContextWell>& wells);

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

// The pattern members: each neighbour well from its own start time (Tp_Pos, h)
// on, superposed in time.
class TPatternMember : public TMultiStageMember {
public:
    double DimensionlessPressure(double tD) override;

protected:
    using TMultiStageMember::TMultiStageMember;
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
// Finite conductivity.
TAVIX_MEMBER_CLASS(TModel3906, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel3907, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3908, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3915, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3916, TMultiStageMember)
TAVIX_MEMBER_CLASS(TModel3917, TMultiStageMember)
// Five-spot and seven-spot patterns.
TAVIX_MEMBER_CLASS(TModel3918, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3919, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3920, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3921, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3922, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3923, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3924, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3925, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3926, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3927, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3928, TPatternMember)
TAVIX_MEMBER_CLASS(TModel3929, TPatternMember)
// Unequal spacing and half-lengths.
TAVIX_MEMBER_CLASS(TModel39091, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39121, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39151, TMultiStageDescriptor)
// Changing storage, with a Python identifier.
TAVIX_MEMBER_CLASS(TModel39F, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39H, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel3903H, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel3906F, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39091F, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39091H, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39121F, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39121H, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39151F, TMultiStageDescriptor)
TAVIX_MEMBER_CLASS(TModel39151H, TMultiStageDescriptor)

} // namespace tavix

#include "tavix/families/Model39/CylinderBlocks.h"
