#pragma once
// Ratios of Bessel and Struve functions for the Laplace-space kernels, given
// directly so that they neither overflow nor lose their digits for large or
// small arguments. Every routine is meant for x > 0; at x = 0 it gives the limit
// of the ratio, and for x < 0 the value by symmetry where the ratio has a parity
// (I1/I0, I0/I1, L0/I0, L1/I0, L0, L-1) and NaN otherwise. NaN in gives NaN out.
//
// The Struve functions enter the kernels only through these fits and through
// model15's difference I0 - L0 from its own tables, which keeps its digits where
// a power series' difference of two large numbers loses them; the series of L1
// itself is libfennick.so's StruveL1Series.

namespace tavix {

// K1/K0, K0/K1 and I0/I1 as the quotients of the scaled functions of
// tavix/specfun/kernels/ScaledBessel.h (relative error below 2e-15 at every
// x > 0, no overflow): the ratios the wellbore's storage and skin terms and the
// composite zones' interfaces compute with. K1/K0 is +infinity at 0, K0/K1 0;
// both NaN for x < 0. (Every K1/K0 of the kernels is this one quotient; a
// rounded large-argument expansion of it would be no better than what it rounds.)
double BesselK1OverK0(double x);
double BesselK0OverK1(double x);
double BesselI0OverI1(double x);

// Our own rational fits of the ratios (relative error below about 1e-9):
double BesselK1OverK0Fit(double x);
double BesselI1OverI0Fit(double x);
double StruveL0OverI0Fit(double x);
double StruveL1OverI0Fit(double x);
// 1 + (pi/2) [I1 - L-1 + (K1/K0)(I0 - L0)], the Struve-Bessel combination of the
// low-velocity wellbore term: (pi/2)/(x K0(x)) near 0, 1 + 1/x - 1/(2x^2) + ...
// at large x.
double StruveBesselRatioFit(double x);
double BesselK0OverK1Fit(double x);
// K1/I1 and K1/I0 (these decay as exp(-2x)).
double BesselK1OverI1Fit(double x);
double BesselK1OverI0Fit(double x);

// L0(x) (n = 0) or L-1(x) (n = -1) from rational fits; any other order gives NaN.
double StruveLFit(double n, double x);

} // namespace tavix
