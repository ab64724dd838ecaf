#pragma once
// Power-law (non-Newtonian) fluids: a vertical well with wellbore storage and
// skin producing a power-law fluid (index n, 0 < n <= 1) from an infinite
// reservoir (TModel17), beside one straight boundary (TModel1711 at constant
// pressure, TModel1721 closed), at the centre of a circle (TModel1731 at
// constant pressure, TModel1741 closed), in a two-zone composite with the
// power-law fluid inside and a Newtonian fluid outside (TModel1701) or the
// other way round (TModel17012), and the easy-flow reservoir (TModel1751),
// whose one parameter E gives the index e^E - 1 and the diffusivity 1/E.
// Each with constant storage and with F- and H-type changing storage:
// the early/late law (CaD "60.8", alphaD "60.9" after S) for the infinite well,
// the circles and the composites; the amplitude law (CphiD "9.14", alphaD
// "9.16" at the end) for the lines, the easy-flow reservoir and the composite
// TModel17011F/H.
//
// The members are rows (Members.cpp) on the families' generic composition over
// the family's kernels (PowerLaw.h). Time: every kernel takes the Laplace
// variable of tD, and DimensionlessPressure takes tD.
//
// Lists: the dimensionless list is "9.1" CD, "17.2" S, [the early/late law's
// "60.8", "60.9"], "34.1" n (E "38.9" for the easy-flow reservoir), the
// member's geometry ("9.3" the line's distance, "9.8" the circle's radius,
// "9.12" RD and "18.5" M = lambda1/lambda2 of the composites, "38.6" etaD of
// TModel17012), [the amplitude law's "9.14", "9.16"]. The composites and the
// easy-flow reservoir work on mobilities (factors without viscosity).
//
// Bad input: n outside (0, 1], a distance or radius not above its domain, M,
// etaD or E not above 0 give no value and the status "parameters out of range:
// ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model17 {

// Every row of the family: the 8 constant-storage members, then the 9 F-type
// and the 9 H-type members.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model17

class TModel17Family : public families::TComputingMember {
protected:
    explicit TModel17Family(std::string_view className)
        : TComputingMember(model17::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel17, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1711, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1721, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1731, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1741, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1701, TModel17Family)
TAVIX_MEMBER_CLASS(TModel17012, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1751, TModel17Family)

TAVIX_MEMBER_CLASS(TModel17F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1711F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1721F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1731F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1741F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1701F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel17011F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel17012F, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1751F, TModel17Family)

TAVIX_MEMBER_CLASS(TModel17H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1711H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1721H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1731H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1741H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1701H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel17011H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel17012H, TModel17Family)
TAVIX_MEMBER_CLASS(TModel1751H, TModel17Family)

} // namespace tavix
