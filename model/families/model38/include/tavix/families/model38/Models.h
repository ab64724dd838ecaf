#pragma once
// The dual-branch horizontal wells: two horizontal branches in one plane of a
// layer closed at top and bottom, meeting at a junction at an angle, with
// constant, F-type or H-type changing wellbore storage (DualBranch.h for the
// reservoir's response).
//
// Reference length L = (L1 + L2)/2, the mean of the fit half-lengths "51.4"
// and "51.5": tD = 3.6 k t/(phi mu Ct L^2), CD = C/(2 pi phi Ct h L^2), pD on
// kh h. The branches' middle lengths (the distances from the junction to their
// centres) are the document's base values "51.9" and "52.0" in metres, read
// from the model's snapshot; the dimensionless list holds L in metres ("41.9")
// to scale them, so that a curve follows the snapshot it was made with.
//
// Dimensionless list: "17.1" CD, "17.2" S, ["60.8" C2, "60.9" alphaD: the
// early/late law of the first geometry's F and H members], "51.1" zw, "51.2"
// hD = h/L, "37.3" L1/L, "51.3" L2/L, "51.8" theta2, "9.4" beta = sqrt(kv/kh),
// "37.1" rwD = rw/L, "41.9" L (m), ["9.14" CphiD, "9.16" alphaD: the amplitude
// law of the second geometry's F and H members], ["46.5" M: the second
// geometry's outer pressure changing at the rate M, M tD through the storage].
// The pressure is taken on branch 1, 0.732 L1 beyond its centre, one well radius
// above its axis. Every member's time is tD (the second geometry's as well).

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model38 {

std::span<const families::TMemberSpec> MemberTable();

} // namespace model38

// The six members: the composition with the reference length L of the two
// half-lengths in the time factor and the conversions.
class TDualBranchMember : public families::TComputingMember {
public:
    double TimeFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TDualBranchMember(std::string_view className)
        : TComputingMember(model38::MemberTable(), className) {}

private:
    // L = (L1 + L2)/2 from the fit list, NaN unless positive.
    double ReferenceLength() const;
};

TAVIX_MEMBER_CLASS(TModel3802, TDualBranchMember)
TAVIX_MEMBER_CLASS(TModel3803, TDualBranchMember)
TAVIX_MEMBER_CLASS(TModel3804, TDualBranchMember)
TAVIX_MEMBER_CLASS(TModel3805, TDualBranchMember)
TAVIX_MEMBER_CLASS(TModel3806, TDualBranchMember)
TAVIX_MEMBER_CLASS(TModel3807, TDualBranchMember)

} // namespace tavix
