/*
 * Turns a row's boundary spec and the call's distances into an image field, through a lattice for
 * straight sides or directly for a wedge.
 */
#include "tavix/families/common/BoundaryRows.h"

namespace tavix::families {

TLattice RowLattice(const TBoundaryCall& call) {
    const TBoundarySpec& b = call.Spec.Boundary;
    const auto shape = [&b] {
        switch (b.Geometry) {
        case TGeometry::Line:
            return TStraightShape::Line;
        case TGeometry::Channel:
            return TStraightShape::Channel;
        case TGeometry::U:
            return TStraightShape::U;
        // Every geometry not named above, even a circle, lands here as a rectangle.
        default:
            return TStraightShape::Rectangle;
        }
    }();
    return MakeLattice(shape, b.Sides, call.D, b.Layout == 1);
}

TKernelResult RowLatticeField(double sigma, const TBoundaryCall& call) {
    return LatticeImageField(sigma, RowLattice(call));
}

TKernelResult RowWedgeField(double sigma, const TBoundaryCall& call) {
    const TBoundarySpec& b = call.Spec.Boundary;
    // On the bisector both sides are equally far, so D[0] serves twice and D[1] is not read.
    const bool bisector = b.Degrees == 120 && b.Layout == OnTheBisector;
    return WedgeField(sigma, b.Degrees, b.Sides[0], b.Sides[1], call.D[0],
                      bisector ? call.D[0] : call.D[1]);
}

} // namespace tavix::families
