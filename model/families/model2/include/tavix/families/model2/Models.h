#pragma once
// The two-zone radial composite family: a vertical well with wellbore storage and
// skin at the centre of an inner zone of radius R, an outer zone of other
// mobility and diffusivity, unbounded (TModel2, the root) or bounded by one
// fault, two parallel faults, three faults in a U, a wedge of 30, 60, 90 or 120
// degrees, a circle or a rectangle, each side no-flow or at constant pressure.
//
// One convention for every member: "50.9" M and "25.6" eta are the outer zone's
// mobility and diffusivity over the inner zone's, so the outer zone's semilog
// derivative is 0.5/M; "18.4" RD is the composite radius in effective well radii
// (R e^S / rw), the interface at its physical radius R. The members are data:
// a class's identity is its row of the model table, the rest its row of the
// member table (Members.cpp) on the families' generic composition. The boundary's
// images (the shared image library) join the composite well's reservoir response
// inside storage and skin (Kernels.h), and the whole is inverted once; the
// circles are exact outer boundaries of the shared radial composite.
//
// Dimensionless list of every member: "17.1" CD, "17.2" S, "50.9" M, "25.6" eta,
// "18.4" RD, then the boundary's distances in well radii (a circle's radius
// "10.1" in effective well radii). M or eta not positive, RD not above 1, a
// distance that is not positive, or a boundary sum at its bound gives no value
// (NaN) and says why in the model's Status.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model2 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model2

// The root and every member: all compute in the program.
class TModel2 : public families::TComputingMember {
public:
    TModel2() : TModel2("TModel2") {}

protected:
    explicit TModel2(std::string_view className)
        : TComputingMember(model2::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel211, TModel2)
TAVIX_MEMBER_CLASS(TModel212, TModel2)
TAVIX_MEMBER_CLASS(TModel221, TModel2)
TAVIX_MEMBER_CLASS(TModel222, TModel2)
TAVIX_MEMBER_CLASS(TModel223, TModel2)
TAVIX_MEMBER_CLASS(TModel231, TModel2)
TAVIX_MEMBER_CLASS(TModel232, TModel2)
TAVIX_MEMBER_CLASS(TModel233, TModel2)
TAVIX_MEMBER_CLASS(TModel234, TModel2)
TAVIX_MEMBER_CLASS(TModel235, TModel2)
TAVIX_MEMBER_CLASS(TModel236, TModel2)
TAVIX_MEMBER_CLASS(TModel241, TModel2)
TAVIX_MEMBER_CLASS(TModel242, TModel2)
TAVIX_MEMBER_CLASS(TModel243, TModel2)
TAVIX_MEMBER_CLASS(TModel251, TModel2)
TAVIX_MEMBER_CLASS(TModel252, TModel2)
TAVIX_MEMBER_CLASS(TModel253, TModel2)
TAVIX_MEMBER_CLASS(TModel261, TModel2)
TAVIX_MEMBER_CLASS(TModel262, TModel2)
TAVIX_MEMBER_CLASS(TModel271, TModel2)
TAVIX_MEMBER_CLASS(TModel272, TModel2)
TAVIX_MEMBER_CLASS(TModel273, TModel2)
TAVIX_MEMBER_CLASS(TModel281, TModel2)
TAVIX_MEMBER_CLASS(TModel282, TModel2)
TAVIX_MEMBER_CLASS(TModel283, TModel2)
TAVIX_MEMBER_CLASS(TModel291J, TModel2)
TAVIX_MEMBER_CLASS(TModel292, TModel2)
TAVIX_MEMBER_CLASS(TModel293, TModel2)
TAVIX_MEMBER_CLASS(TModel294, TModel2)
TAVIX_MEMBER_CLASS(TModel295, TModel2)
TAVIX_MEMBER_CLASS(TModel296, TModel2)

} // namespace tavix
