#pragma once
// The reflection integral of the two-zone linear composite: the well in zone 1
// at LD well radii from the straight boundary to zone 2, whose flux and
// diffusivity differ from zone 1's by the ratio M, seen at the well's face
// nearest the boundary:
//
//   I(s) = integral over t from 0 to infinity of
//          e^((1 - 2 LD) P) (P - M Q) / (P (P + M Q)) dt,
//   P = sqrt(t^2 + s), Q = sqrt(t^2 + s/M),
//
// taken in u = 1/(1 + t) on a fixed composite rule: [0, 0.99], [0.99, 0.999]
// and [0.999, 1], each halved, each half in seven panels of the seven-point
// Kronrod rule, 294 nodes held as constant tables (ReflectionRule). No node
// lies on u = 0 or 1. I = 0 exactly for M = 1. For LD <= 0.5 the exponential
// no longer decays and the integral diverges: there is no value then.

#include <array>

namespace tavix::Model42 {

inline constexpr int ReflectionNodes = 294;

struct TReflectionRule {
    std::array<double, ReflectionNodes> U;      // nodes in u, ascending
    std::array<double, ReflectionNodes> Weight; // weights, their sum 1
};
const TReflectionRule& ReflectionRule();

// I(s) for s > 0, M > 0, LD > 0.5 (NaN otherwise).
double ReflectionIntegral(double s, double m, double ld);

} // namespace tavix::Model42
