#pragma once
// The sorted-angle construction of a wedge's image wells, which the families'
// wedge image sums use (model/families/common Images.h, WedgeImagesByAngle), and
// straight-line interpolation. Distances in well radii.
//
// The other image terms (parallel boundaries, composite zones, dual-porosity and
// double-permeability media, a fracture's image across a fault) are the
// families': their lattice and wedge image fields in Laplace space, inside
// wellbore storage and skin (Images.h, Media.h, DoublePermeability.h,
// Fractures.h).

#include <vector>

namespace tavix {

// Images of a well in a wedge of angle pi/N (N >= 2) between a fault along the
// polar axis and one at angle pi/N, the well at distance D1 from the first and D2
// from the second. Distances receives 2N + 1 elements: [j], j = 1..2N-1, is the
// distance from the well to the image in slot j, [2N] = 1 (the well's own term, one
// wellbore radius); [0] is unused. N < 2, N > 100000 or a NaN distance gives the
// two elements {0, NaN}.
void WedgeImageDistances(int N, std::vector<double>& Distances, double D1, double D2);
// Slot of the image with the k-th smallest polar angle (k = 1..2N-1): Slots[2i-1] =
// 2N - 2i + 1, Slots[2i] = 2i; Slots has 2N + 1 elements and Slots[2N] = 0.
void WedgeImageSlots(int N, std::vector<int>& Slots);

// Straight line through (x1, y1) and (x2, y2) at x; NaN when x1 = x2.
double LinearInterpolate(double x, double x1, double y1, double x2, double y2);

} // namespace tavix
