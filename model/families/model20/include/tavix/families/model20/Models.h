#pragma once
// The multi-well family: a vertical well with wellbore storage and skin in a
// homogeneous reservoir that it shares with neighbouring wells.
//
// The neighbour-circle members stand for the neighbours by a circle of radius
// R around the well:
//   - TModel20 and its changing-storage twins: a flux of lambda times the
//     well's rate enters through the circle (lambda = 0 a closed circle,
//     lambda = 1 a steady state);
//   - TModel201 and its twins: a flux of c times the well's rate leaves
//     through the circle (c = 0 closed, c < 0 an inflow);
//   - TModel202 and its twins: the circle is held c above the initial pressure
//     (the dimensionless drop -c; c = 0 a constant-pressure circle).
// The circle's radius is in effective well radii (its fit value converts with
// the skin), so the circle stands at its physical radius. Every member is on
// the one time tD; the wellbore storage acts on the well's own response, the
// circle's prescribed flux or pressure being a source the storage passes on.
// TModel20F/H take the early/late law (a second storage and its time, in
// hours, made dimensionless with the model's own time factor); TModel201F/H and
// TModel202F/H the amplitude multiplier ("21.1", "21.2" copied as they are).

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model20 {

// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();

// The neighbour circle's Laplace-space wellbore pressure (tD base) of a well
// with storage cd and skin, the circle at reD effective well radii (reD e^-S
// above 1). Flux: a flux of `source` times the well's rate enters through the
// circle. Pressure: the circle is held at the dimensionless pressure -source.
enum class TCircleCondition : unsigned char { Flux, Pressure };
families::TKernelResult NeighbourCircle(double s, double cd, double skin, double reD, double source,
                                        TCircleCondition condition);

} // namespace model20

class TModel20 : public families::TComputingMember {
public:
    TModel20() : TModel20("TModel20") {}

protected:
    explicit TModel20(std::string_view className)
        : TComputingMember(model20::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel20F, TModel20)
TAVIX_MEMBER_CLASS(TModel20H, TModel20)
TAVIX_MEMBER_CLASS(TModel201, TModel20)
TAVIX_MEMBER_CLASS(TModel201F, TModel20)
TAVIX_MEMBER_CLASS(TModel201H, TModel20)
TAVIX_MEMBER_CLASS(TModel202, TModel20)
TAVIX_MEMBER_CLASS(TModel202F, TModel20)
TAVIX_MEMBER_CLASS(TModel202H, TModel20)

} // namespace tavix
