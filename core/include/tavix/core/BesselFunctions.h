#pragma once
// Modified Bessel functions I and K of a real argument, as the Laplace-space model
// kernels call them. All routines are pure functions of doubles: no state, no
// allocation, no messages. Arguments outside a routine's domain give NaN unless a
// value is stated below; a NaN argument always gives NaN.
//
// Two independent sets of order 0 and 1 exist and both are used by the kernels:
//   - the polynomial set BesselI0, BesselK0, BesselI1, BesselK1 (polynomial
//     approximations of Abramowitz and Stegun 9.8.1 to 9.8.8, relative error
//     below 6e-7, largest on the exponential branches of I);
//   - the rational-fit set BesselKn, BesselIn (our own fits on four ranges,
//     relative error below 1e-9).
// Real orders (the power-law fluid families) come from libdurmont.so's
// BesselIKnu, through the power-law kernels' own scaled functions.
// Routines that take an order take it first.

namespace tavix {

// I0(x). Even in x. For |x| >= 600 the constant 6.1463e258 (I0 at 600).
double BesselI0(double x);
// I1(x). Odd in x. For |x| >= 600 the constant +-6.1412e258 (I1 at 600).
double BesselI1(double x);
// K0(x) for x > 0; +infinity at 0, 0 for x >= 600, NaN for x < 0.
double BesselK0(double x);
// K1(x) for x > 0; +infinity at 0 (the pole), 0 for x >= 600, NaN for x < 0.
double BesselK1(double x);

// K0(x) (n = 0) or K1(x) (n = 1) from the rational fits; n is compared exactly
// with 0.0 and 1.0, any other order gives NaN. +infinity at x = 0, NaN for x < 0.
double BesselKn(double n, double x);
// I0(x) (n = 0) or I1(x) (n = 1) from the rational fits; any other order gives
// NaN. For x >= 700 the constants 1.5296e302 (I0) and 1.5285e302 (I1), the values
// at 700. I0 is even and I1 odd in x.
double BesselIn(double n, double x);

} // namespace tavix
