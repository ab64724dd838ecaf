#pragma once
// The reflection integral of the two-zone linear composite: the well in zone 1
// at LD well radii from the straight boundary to zone 2, whose flux and
// diffusivity differ from zone 1's by the ratio M, seen at the well's face
// nearest the boundary:
//
//   I(s) = integral over t from 0 to infinity of
//          e^((1 - 2 LD) P) (P - M Q) / (P (P + M Q)) dt,
//   P = sqrt(t^2 + s), Q = sqrt(t^2 + s/M).
//
// With t = sqrt(s) sinh y (dt/P = dy) it is
//
//   I = integral over y from 0 to infinity of e^(-a cosh y) R(y) dy,
//   a = (2 LD - 1) sqrt(s),
//   R(y) = (cosh y - M q(y)) / (cosh y + M q(y)), q(y) = sqrt(sinh^2 y + 1/M),
//
// whose reflection coefficient R depends on M alone and tends to R_inf =
// (1 - M)/(1 + M) far out: I = R_inf K0(a) + e^(-a) F(a), F(a) = the integral of
// e^(-a (cosh y - 1)) (R - R_inf), which R - R_inf = 2 M (M - 1)/((M cosh y + M
// q)(cosh y + M q)(1 + M)) makes converge like e^(-2y) whatever a is. F is taken
// on a fixed rule held as constant tables (ReflectionRule: eight-point
// Gauss-Legendre panels on y from 0 to 19, finer near 0), good to about 1e-12 of
// F for M from 1e-3 to 1e3 and a from 1e-10 to 40; each thread keeps it, for the
// last M it met, as two Chebyshev series in ln a (on 1e-10 to 0.05 and 0.05 to
// 40, 24 terms each, within 2e-9 of the rule), so that one value of I costs one
// series and K0. Below a = 1e-10 F is its value there (within a of it); above 40
// e^(-a) F is left out (below e^-40 of it). I = 0 exactly for M = 1. For LD <= 0.5
// the exponential no longer decays and the integral diverges: there is no value.

#include <array>

namespace tavix::Model42 {

inline constexpr int ReflectionNodes = 104;

struct TReflectionRule {
    std::array<double, ReflectionNodes> Y;      // nodes in y, ascending
    std::array<double, ReflectionNodes> Weight; // weights, their sum 19 (the range)
};
const TReflectionRule& ReflectionRule();

// I(s) for s > 0, M > 0, LD > 0.5 (NaN otherwise).
double ReflectionIntegral(double s, double m, double ld);

} // namespace tavix::Model42
