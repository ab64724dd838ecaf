#pragma once
// The image fields of a member's row boundary (TBoundarySpec::Field), for every
// family whose rows name a straight boundary (a line, a channel, a U, a
// rectangle) or a wedge by its geometry, side kinds and distances: the field is
// built from the row alone, so each family's rows point here instead of writing
// their own.

#include "tavix/families/common/Images.h"
#include "tavix/families/common/MemberSpec.h"

namespace tavix::families {

// The lattice of a row's boundary of lines at right angles. Layout 1: the
// rectangle's first two sides face each other; else its first and third.
TLattice RowLattice(const TBoundaryCall& call);

// sum sign K0(d sqrt(sigma)) over the images of the row's line, channel, U or
// rectangle.
TKernelResult RowLatticeField(double sigma, const TBoundaryCall& call);

// The row's wedge (its Degrees, its two side kinds and distances): its closed
// images where they exist, else the exact wedge (WedgeField).
TKernelResult RowWedgeField(double sigma, const TBoundaryCall& call);

} // namespace tavix::families
