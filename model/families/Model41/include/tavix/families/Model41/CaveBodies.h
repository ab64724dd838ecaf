#pragma once
// The terms of the cave bodies: a closed upright cylinder and a closed spherical
// shell, each seen from its inner radius, in Laplace space (arguments are radii
// times the diffusion argument sqrt(s ...)). Pure functions.

namespace tavix::Model41 {

// The closed cylinder from an inner argument r to its wall at a > r (no flow
// there), seen from the inner radius:
//   Q(a, r) = -(K0(r) I1(a) + I0(r) K1(a)) / (K1(r) I1(a) - I1(r) K1(a)),
// negative for a > r; -K0(r)/K1(r) once the wall no longer counts. On the core's
// ratio fits K1/I1, K1/I0 and K0/K1 (relative error about 1e-9) as
// (F1(a)/F2(r) + F3(r)) / (F1(a)/F1(r) - 1), with no cut-off: where a is so large
// that K1/I1 underflows (a > 300), on the scaled Bessel functions, the wall's
// share e^(-2(a - r)) written out.
double ClosedCylinderTerm(double a, double r);

// The closed spherical shell from an inner argument b to its wall at a > b, d =
// a - b > 0: the exact impedance
//   Y(a, b) = (a - tanh d) / (d + tanh(d) (a b - 1)),
// written as (b + d g) / (d (g + (1 - g) a b)) with g = 1 - tanh(d)/d from its
// series below d = 0.25, so that no digit is lost as d -> 0 (Y -> 1/(d a), the
// shell of no volume) or as s -> 0 (Y -> 3/(b^2 ((a/b)^3 - 1)), the tank).
// NaN for d <= 0: a cave not larger than its inner radius has no shell.
double ClosedShellTerm(double a, double b);

} // namespace tavix::Model41
