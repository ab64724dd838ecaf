#pragma once
// Exponentially scaled modified Bessel functions of order 0 and 1, the
// approximations that the model kernels, the core's real-order functions and
// ratios and the special-function library's Bessel functions compute with:
//   I0e(x) = e^-x I0(x), I1e(x) = e^-x I1(x), K0e(x) = e^x K0(x), K1e(x) = e^x K1(x),
// for x >= 0. They never overflow, so the radial kernels combine I and K at any
// argument by adding exponents instead of taking quotients of huge numbers, and
// need no cut-off where one of them would overflow.
//
// Power series and Chebyshev series computed with mpmath at 50 digits
// (model/families/common/tables/make_tables.py): on [0, 2] the power series in x^2/4 (Abramowitz
// and Stegun 9.6.10 to 9.6.13), on (2, 17] the scaled functions in five pieces, above 17 sqrt(x)
// times them in 17/x. Relative error below 1.1e-15 everywhere (measured against mpmath on the
// tables' grids). K0e and K1e are +infinity at 0; a negative or NaN argument gives NaN.

namespace tavix::specfun {

double ScaledBesselI0(double x);
double ScaledBesselI1(double x);
double ScaledBesselK0(double x);
double ScaledBesselK1(double x);

// All four at one argument, for the kernels that need them together.
struct TScaledBessel {
    double I0 = 0;
    double I1 = 0;
    double K0 = 0;
    double K1 = 0;
};
TScaledBessel ScaledBessel(double x);

// K1(x)/K0(x), from the scaled pair (no overflow or underflow at any x > 0).
double BesselK1OverK0Accurate(double x);

// The four functions unscaled (I0, I1, K0, K1) at 0 < x <= 2, given ln(x/2):
// the series of the small arguments by Estrin's scheme, for kernels that take
// several arguments whose logarithms differ by known constants. The same
// functions as ScaledBessel's times e^x or e^-x, to rounding.
TScaledBessel SmallBessel(double x, double logHalfX);

// The four scaled functions at x, above 2 from the pieces' series rewritten in
// powers of their variable and summed by Estrin's scheme (a shorter chain of
// dependent steps than ScaledBessel's recurrences, for kernels that take
// several arguments at each Laplace value); the same functions to rounding,
// ScaledBessel's below 2.
TScaledBessel ScaledBesselByPowers(double x);

// x K1(x)/K0(x) (the well's admittance) given xx = x^2 >= 0: below x = 2 from
// the series in x^2/4 alone, so that a caller who has x^2 before x waits for no
// square root. Where x^2 is below the smallest normal double, from its square
// root, as exact as x^2 still is (a caller who has x takes x K1/K0 from it there).
double BesselXK1OverK0(double xx);

// e^(2x) K1(x)/I1(x) and e^(2x) K0(x)/I0(x): the quotients of the scaled
// functions (the outer circles' coefficients), both functions from one look-up;
// the same doubles as the quotients of the functions above.
double ScaledBesselK1OverI1(double x);
double ScaledBesselK0OverI0(double x);

// The integral of K0 from x to infinity, scaled by e^x, for x >= 2: Chebyshev
// series on the pieces of (2, 17] and in 17/x above (sqrt(x) times it), computed
// with mpmath at 50 digits from K0's integral form
// (model/families/common/tables/make_tables.py), as the scaled Bessel functions
// are; relative error below 2.4e-16. NaN below 2.
double ScaledIntegralK0Tail(double x);
// The integral of K0 from 0 to x at a double's accuracy: below 2 the power series
// sum x^(2k+1) (H_k - gamma - ln(x/2) + 1/(2k+1)) / (4^k k!^2 (2k+1)), above
// pi/2 - e^-x ScaledIntegralK0Tail(x). 0 at 0, NaN below.
double IntegralK0Accurate(double x);

} // namespace tavix::specfun
