#pragma once
// The horizontal fracture: a well producing through a horizontal fracture of
// size rf ("28.2", the length scale in place of the well radius: the time
// factor and the storage convert on rf) in an infinite reservoir of
// dimensionless thickness hD = h/rf, with constant storage (TModel28) or the
// amplitude multiplier's F or H law (TModel2801, TModel2802; "21.1" and "21.2"
// copied as they are). The curve is on the one time tD (on rf); storage acts
// once, on the fracture's response with its skin.
//
// The codes (position 6 "E") stay creatable for documents that store them; the
// selection rules compose no such code.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model28 {

std::span<const families::TMemberSpec> MemberTable();

// s times the fracture's Laplace-space pressure without storage and skin:
//   X = coth(hD q/2) hD/q - 2 K1(q)/q - 4 sum_i K1(r_i)/r_i,
// q = sqrt(s), r_i = sqrt(s + (2 pi i/hD)^2), the sum of vertical modes taken
// to convergence (at most ModeBound modes); where q hD is not small, and in a
// layer too thick for the modes' Taylor table (hD 4096 and more) wherever at
// most ModeBound images serve, from the same X summed over the fracture's
// images above and below, which needs no Bessel function.
families::TKernelResult HorizontalFractureResponse(double s, double hD);
inline constexpr int ModeBound = 200000;

} // namespace model28

class TModel28 : public families::TComputingMember {
public:
    TModel28() : TModel28("TModel28") {}
    // The member's conversions, then hD = h/rf (one way: rf keeps its value).
    void ToDimensionless(const TWellDataRecord& well) override;
    // 3.6 k/(phi mu Ct rf^2); for fluid kinds 4 and 5, whose first fit value is
    // the total mobility, 3.6 lambda/(phi Ct rf^2).
    double TimeFactor(const TWellDataRecord& well) override;

protected:
    explicit TModel28(std::string_view className)
        : TComputingMember(model28::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel2801, TModel28)
TAVIX_MEMBER_CLASS(TModel2802, TModel28)

} // namespace tavix
