#pragma once
// The uniform-flux line source in a slab: a horizontal well of length L parallel
// to the faces of a laterally infinite layer of thickness h, each face no-flow
// or at constant pressure, in an anisotropic medium (kh, kv). The horizontal
// and fractured horizontal-well families take their reservoir response from it.
//
// Frame: lengths in well radii on the isotropic coordinates (z stretched by
// sqrt(kh/kv)), pD on kh h, tD on rw and kh; the Laplace variable u = s f(s) of
// the medium (Media.h: u = s for the homogeneous medium). The well's rate is
// spread evenly along it; the pressure is taken 0.732 of the half-length from
// its middle, at the elevation zD (a point just off the well's axis).
//
// Returned: G(u), the Laplace-space pressure times s, so that p = G(u)/s; the
// caller adds the skin and the storage. With hD = (h/rw) sqrt(kh/kv) and
// Lh = LD hD = L/(2 rw), the vertical modes n of the faces (eigenvalue
// lambda_n, eigenfunctions phi_n, zero mode only between two no-flow faces):
//   G = [c0 B(Lh q)/q + 2 sum_n phi_n(zwD) phi_n(zD) B(eps_n)/a_n] / (2 Lh),
//   q = sqrt(u), a_n = sqrt(u + (lambda_n/hD)^2), eps_n = Lh a_n,
//   B(e) = Ki(1.732 e) + Ki(0.268 e), Ki the integral of K0 from 0.
// B tends to pi, so the mode sum falls only as 1/n: it is taken as pi times the
// infinite line's sum of 1/a_n (the two-dimensional source in the layer: by
// its image wells where they converge fast, q hD >= 0.2, else by the modes
// with their 1/lambda_n part summed in closed form), less the well's finite
// length (the end correction pi - B, which vanishes once 0.268 eps_n passes
// 40). Every sum stops when its remainder cannot change the result in the
// eleventh digit, or at its bound with the status NoConvergence.

#include "tavix/families/common/KernelStatus.h"

namespace tavix::families {

// The faces below (z = 0) and above (z = 1) the well.
enum class TSlabFaces : unsigned char {
    Closed,           // both no-flow
    ConstantPressure, // both at constant pressure
    ClosedBelow,      // no-flow at z = 0, constant pressure at z = 1
    ClosedAbove,      // constant pressure at z = 0, no-flow at z = 1 (the mirror image)
};

struct TSlabWell {
    TSlabFaces Faces = TSlabFaces::Closed;
    double hD = 0.0;  // (h/rw) sqrt(kh/kv), > 0
    double LD = 0.0;  // (L/(2h)) sqrt(kv/kh), > 0
    double zwD = 0.0; // the well's elevation as a fraction of h, in (0, 1)
    double zD = 0.0;  // where the pressure is taken, in (0, 1), not zwD
};

// Bounds of the sums (terms of a mode sum; periods of the image sum on each side).
inline constexpr int SlabModeBound = 2000000;
inline constexpr int SlabImageBound = 100000;

// G(u) as above; u > 0. A value outside its domain gives OutOfRange, a sum at
// its bound NoConvergence.
TKernelResult SlabLineSource(const TSlabWell& well, double u);

// The vertical modes of the infinite line through zwD, seen at zD, between the
// faces: sum over n >= 1 of phi_n(zwD) phi_n(zD) / a_n, a_n = sqrt(u +
// (lambda_n/hD)^2) (the zero mode left out), to the eleventh digit, by the
// modes or the image wells as SlabLineSource takes them. hD in any length unit
// (u on the same unit); zD not zwD. OutOfRange or NoConvergence as above.
TKernelResult SlabModeSum(TSlabFaces faces, double hD, double zwD, double zD, double u);

} // namespace tavix::families
