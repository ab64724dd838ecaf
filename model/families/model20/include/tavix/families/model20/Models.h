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
//
// The known-offset-well members (TModel203, its F and H twins, TModel204 with a
// no-flow fault, TModel205 with a constant-pressure fault) read the document's
// offset-well table and the current well record through the model context
// (validated when the model is made: a field that is no number or a start
// before 0 names the well and the field). Each offset well is a source at its
// physical distance in well radii (the skin acts at the tested well only), its
// rate weighted by Q / q with one convention: production positive for both
// wells, so an injector lowers the tested well's drawdown. It starts at its
// production time, hours made dimensionless with the model's own time factor,
// and contributes nothing before. Its Laplace-space field is the tested well's
// mirror K0(d sqrt s)/(s u K1(u)) (u = sqrt(s) e^-S), passed through the tested
// well's storage once, inverted on its own and added at its shifted time; the
// fault mirrors the tested well (inside storage and skin, as the homogeneous
// family's fault) and every offset well, with the sign of its side. The
// changing storage of TModel203F/H acts, in Laplace space, on the tested well's
// own term.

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

namespace model20 {

// The field at the tested well of a unit-rate source d well radii away (and of
// its mirror across a fault at ld well radii, with the sign `mirror`: +1
// no-flow, -1 constant pressure, 0 none), through the tested well's constant
// storage cd and its skin: Laplace space, tD base.
families::TKernelResult OffsetWellField(double s, double cd, double skin, double d,
                                        double mirrorDistance, double ld, double mirror);

} // namespace model20

// The known-offset-well members: the tested well's own curve (the row's kernel,
// fault and storage law), then each offset well's term at its shifted time.
class TModel203 : public families::TComputingMember {
public:
    TModel203() : TModel203("TModel203") {}
    double DimensionlessPressure(double tD) override;

protected:
    explicit TModel203(std::string_view className)
        : TComputingMember(model20::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel203F, TModel203)
TAVIX_MEMBER_CLASS(TModel203H, TModel203)
TAVIX_MEMBER_CLASS(TModel204, TModel203)
TAVIX_MEMBER_CLASS(TModel205, TModel203)

} // namespace tavix
