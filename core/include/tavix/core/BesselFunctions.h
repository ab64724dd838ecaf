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
// Orders 0 and 1 of BesselKnu and BesselInu are the scaled functions the model
// kernels compute with (tavix/specfun/kernels/ScaledBessel.h, a double's
// accuracy), times their exponential factor.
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

// K_nu(x) for a real order. |nu| <= 1e-12 is order 0 and 0.999999999999 <= |nu|
// <= 1 order 1 (the scaled functions: 0 only once e^-x underflows); any other
// order is computed by Temme's method (series for x < 2, continued fraction
// above). x = 0 gives 1.79769e308 for every order; x < 0 gives NaN.
double BesselKnu(double nu, double x);
// I_nu(x) for a real order. 0 <= nu <= 1e-12 is order 0 and 0.999999999999 <=
// |nu| <= 1 order 1 (the scaled functions, with no cap: +infinity once exp(x)
// overflows, above about 709.78). Other orders by Temme's method and, for
// negative orders, I_-nu = I_nu + (2/pi) sin(nu pi) K_nu. At x = 0: 0 for positive
// fractional orders, 1.79769e308 for negative ones. x < 0 gives NaN for orders
// other than 0 and 1.
double BesselInu(double nu, double x);

// I_nu(x) by its power series (x <= 20; Gamma from GammaFunction) or, for x > 20,
// the large-argument expansion through x^-7. Meant for -1 < nu and x >= 0.
double BesselInuSeries(double nu, double x);
// K_nu(x): BesselK0 for nu = 0, BesselK1 for nu = +-1; the large-argument
// expansion through x^-8 for x >= 20; the reflection formula over BesselInuSeries
// for x < 2, and Temme's method for 2 <= x < 20, where the reflection formula
// loses every digit to cancellation, and for orders within 0.02 of a nonzero
// integer, where it loses digits as 1/(|nu| - n). x < 0 gives NaN.
double BesselKnuSeries(double nu, double x);

} // namespace tavix
