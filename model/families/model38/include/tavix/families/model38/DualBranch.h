#pragma once
// The dual-branch horizontal well: straight horizontal branches in one plane of a
// laterally infinite layer closed at top and bottom, each a line sink of uniform
// flux (every branch the same flux per unit length), the rates adding up to the
// well's. Lengths in the reference length L (the mean of the two branches'
// half-lengths), tD on L and kh, pD on kh h. Pure functions.
//
// Branch k lies on the axis through the junction at the angle theta_k, its
// centre D_k from the junction, reaching L_k to either side. The pressure is
// taken at the point (xw, yw) of the branches' plane, one well radius rwD above
// it (zp = zw + rwD/hD, or below where the well lies within a well radius of the
// top), so that on a branch's own axis the well radius cuts the vertical series
// off, as the slab well (SlabWell.h) takes it. With the layer's isotropic
// thickness H = hD/beta and the vertical modes T_n = cos(n pi zw) cos(n pi zp),
// a_n = sqrt(s + (n pi/H)^2):
//
//   s pbar = sum_k [I_k(s) + 2 sum_n T_n I_k(a_n^2)] / (2 sum_k L_k),
//
// I_k(u) = int_{-L_k}^{L_k} K0(sqrt(u) sqrt(y^2 + (xi - alpha)^2)) dalpha, y the
// point's distance from the branch's axis and xi its position along it from the
// centre. The vertical series is summed as the infinite line's modes (in
// closed form, by SlabModeSum on the axis, by its exponentially decaying terms
// off it) less each end's tail J(c) = int_c^inf, whose terms fall as
// e^(-a_n sqrt(y^2 + c^2)); nothing is cut at a fixed count. A branch whose axis
// passes within a well radius of the point is taken on its axis.

#include "tavix/families/common/KernelStatus.h"

#include <span>

namespace tavix::model38 {

// int_0^U exp(-A x^2 - B/x^2) erfc(x)/x^2 dx by Romberg integration over one or
// two pieces split at the integrand's peak x* = sqrt((sqrt(4 (A + 1) B + 1) - 1)
// / (2 A + 2)), each swept from the peak outwards, a sweep ended after the first
// midpoint term below 1e-9; erfc through the rational fit of exp(x^2) erfc(x)
// (relative error below 4e-8 on [0, 7]). At most 15 levels a piece; a piece
// stops from its fourth level on when two diagonal entries differ by less than
// tol and returns the earlier one. A + 1 > 0, B > 0.
double RombergErfcIntegral(double a, double b, double upper, double tol);

// (1/x) int_0^x K0(t) dt, x > 0: rational fits (within 5e-9, relative) and the
// small and large argument forms.
double MeanIntegralK0(double x);

// int_{-L}^{L} K0(sqrt(u) sqrt(y2 + (xi - alpha)^2)) dalpha = G(a) + G(b),
// a = L - xi, b = L + xi the signed offsets of the point's foot from the two
// ends, G(c) = int_0^c K0(sqrt(u (y2 + w^2))) dw (odd in c), in four regions of
// t = u y2: on the axis (t < 1e-9) by MeanIntegralK0, far (t >= 400) 0, the
// tail (an end seen beyond sqrt(u (y2 + c^2)) = 1) by RombergErfcIntegral, else
// the double power series of G. u > 0, y2 >= 0; an end at offset 0 adds 0.
double BranchIntegral(double u, double y2, double a, double b);

// J(c) = int_c^inf K0(sqrt(u (y2 + w^2))) dw, c > 0: the part of an infinite
// line beyond an end; on the axis by IntegralK0Ext, else by the tail's
// RombergErfcIntegral or the series as above (no far region: the callers stop
// where the terms no longer count).
double BranchEndTail(double u, double y2, double c);

struct TBranch {
    double Reach = 1.0;  // L_k > 0 (a reach of 0 adds nothing)
    double Centre = 1.0; // D_k, signed
    double Angle = 0.0;  // theta_k, radians
};

struct TDualBranchWell {
    std::span<const TBranch> Branches; // at least one
    double Thickness = 0.1;            // hD = h/L > 0
    double Anisotropy = 1.0;           // beta = sqrt(kv/kh) > 0
    double Elevation = 0.5;            // zw in (0, 1)
    double WellRadius = 0.001;         // rwD = rw/L > 0, below hD
    double X = 1.732, Y = 0.0;         // the pressure point (xw, yw)
};

// Bound of the vertical sums (terms per branch and end).
inline constexpr int BranchModeBound = 2000000;

// s pbar at s > 0, pD's Laplace transform times s without skin or storage.
// A value outside its domain gives OutOfRange, a sum at its bound NoConvergence.
families::TKernelResult DualBranchResponse(double s, const TDualBranchWell& well);

} // namespace tavix::model38
