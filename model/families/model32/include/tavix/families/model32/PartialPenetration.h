#pragma once
// The partially penetrating wells of the pressure-sensitive family's folder: a
// well open over part of a layer with no-flow top and bottom, on the shared
// vertical eigen-series summed in time (VerticalSeries.h: WellSeries), storage
// and skin once on the whole response, every kernel on tD.
//
// - A vertical fracture in a transient dual-porosity medium (cylindrical
//   blocks, the series on u = s f(s)): TModel3202 a fracture of half-length xf
//   over the open interval, its uniform flux read at 0.732 xf (the
//   infinite-conductivity equivalent); TModel3201 a fracture whose inner part
//   (half-length L1) spans the open interval and whose wings (L1 to L1 + L2 along
//   it) span their own interval [e1D, e2D]: uniform flux over the whole face,
//   read at its centre, the wings' pressure on the open interval through the
//   two intervals' vertical coupling. A fracture of no length (xf = 0, or L1 = 0
//   with no wing face) is no fracture: the finite-radius well itself, the series
//   of the partially penetrating wells.
// - Two radial zones of different thickness (TModel3203 the well, TModel3204 a
//   uniform-flux fracture of half-length xf, read at its centre): an inner zone
//   of the layer's thickness h round the well, radius R, an outer zone of
//   thickness eta h, permeability M k, both anisotropic (their scaled
//   thicknesses H1, H2 in well radii), the thickness changing symmetrically
//   about the mid-plane (the inner zone at heights m .. m + 1 of the outer zone's
//   0 .. eta, m = (eta - 1)/2, in units of h). With eta >= 1 the inner zone's
//   vertical modes are the series of the single zone; each meets the outer
//   zone's modes at R: its flux projected on the outer modes (the integrals of
//   the two zones' eigenfunctions over the inner zone's heights, in the form
//   that holds for coinciding eigenvalues where an outer one comes within 1e-3
//   of the inner one), the pressure these make at the middle of the open
//   interval matched to the mode's own there, which reflects the mode with the
//   factor B_n (I0 over K0). Where B_n no longer changes a double, the mode is
//   the single zone's; with eta = M = 1 and H2 = H1 every B_n is 0. Each inner
//   mode's sum over the outer modes is taken whole: the terms up to past its
//   resonance (the outer eigenvalue that meets its own) one by one, the rest,
//   sines of the mode number times smooth functions, by the Euler transform,
//   the direct terms doubling until the rest's error is below 1e-10 of the
//   terms' magnitudes, and at their bound no value (NoConvergence); a fixed
//   count of outer modes leaves the late level off by 0.16 % at the rows'
//   defaults and 0.8 % with eta 8, R 30, H2 500. The well's pressure is the
//   mean over the open interval, as the single zone's series takes it.
//   An outer zone thinner than the inner one (eta < 1) seals the inner zone's
//   face above and below its heights, and an inner zone whose modes that meet R
//   are too many for the sums above (the coupling's work below) couples its
//   modes with each other: there the two zones' modes are matched across R as
//   one linear system at each s, the flux over the heights both zones have
//   expanded in the thinner zone's modes, the fluxes matched there and the
//   pressures matched in the mean against the same modes, the rest of either
//   face sealed; the counts fixed by the geometry (the inner modes whose
//   reflection reaches the source as s falls to 0, at least 40, and the outer
//   modes that span them; with the outer zone thinner, the inner modes that
//   resolve the outer ones three times over), which leaves the late level
//   within 5e-4 (2e-3 with the outer zone thinner and kv/kh 0.001 inside). At
//   eta = 1 the two roads are the same (each inner mode meets one outer mode);
//   above it the matched one differs from the point match (by 0.4 % in the
//   Laplace value at s = 1e-6 with eta 2, M 0.5, R 20, H1 = H2 = 200), so a
//   curve steps by as much where the coupling's work passes its bound.
//
// Bad input (a permeability, thickness, length or ratio that is not positive, b
// outside (0, 1], an interval outside its layer or zone, a fracture reaching the
// zone boundary) gives no value with "parameters out of range: ..." before any
// sum runs. An inner zone so thick for its anisotropy (H1) and so near its
// boundary (R) that the coupling's work, the square of the count of inner modes
// that meet R as s falls to 0 (46 H1 / (2 pi (R - 1))) times eta + 2, exceeds
// about a second a 100-point curve (4e5) is matched as one system; where that
// system's work (its inner count times its outer count times the smaller of the
// two) exceeds 6e7, a few seconds a curve (H1 3000 with R 12, or an outer zone
// a ten-thousandth as thick), no value with the same words and the reason.

#include "tavix/families/common/MemberSpec.h"

namespace tavix::model32 {

// The wings' interval "57.0", "57.1" of the fit list in scaled well radii, as the
// open interval's depths (sqrt(kh/kv)/rw, kh and kv the first two fit values):
// NaN where a permeability or the radius is not positive.
void ConvertWings(TModel& model, const TWellDataRecord& well);

// The two zones' dimensionless values from the fit list (k1, kv1, k2, kv2 the
// first four values, "58.0" the outer zone's thickness, "58.1" the depth of the
// open interval's start) and the well record: "19.2" eta = thickness ratio, "19.3"
// M = k2/k1, "57.9" H1 = sqrt(k1/kv1) h/rw, "58.0" H2 = sqrt(k2/kv2) h/rw, "51.1"
// zt = depth/h; NaN where a value they need is not positive.
void ConvertZones(TModel& model, const TWellDataRecord& well);

// The kernels (In as the rows name them).
families::TKernelResult FracturedColumn(double s, const families::TKernelCall& call);
families::TKernelResult VaryingHeightFracture(double s, const families::TKernelCall& call);
families::TKernelResult TwoThicknessWell(double s, const families::TKernelCall& call);

} // namespace tavix::model32
