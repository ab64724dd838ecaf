#pragma once
// The special functions of the fracture-cave kernels: the means of the line
// source K0 over a cave's disc, the integral of x K0(x) that a disc source
// gives, the chord integral of a disc seen from its rim, and the layer sum of a
// cave that fills part of the layer's thickness.
//
// All lengths are dimensionless; z is a radius times sqrt(s). Every function is
// pure; arguments outside the domain a function states give NaN, which the
// kernels never pass (they check their inputs first).

namespace tavix::ModelFD {

// 1 - g K1(g), the integral of x K0(x) from 0 to g (g >= 0): for g <= 2 its
// series in (g/2)^2 with the logarithm factored out, so that it keeps its digits
// as g -> 0 (it falls like g^2 ln g there); above 2 from the scaled K1 (relative
// error below 1e-15 against mpmath).
double DiscIntegral(double g);

// (2/x^2)(1 - x K1(x)): the mean of K0(x rho) over the unit disc seen from its
// centre (x > 0). Rational fits of x K1(x) on (0.3, 2] and (2, 25], 2/x^2 above
// 25 and the series to x^6 below 0.3; relative error below 1e-9.
double CaveCentreMeanK0(double x);

// (4/x) I1(x/2) K0(x/2): with x = 2z, the mean of K0(z rho) over the unit disc
// seen from a point of its rim (x > 0). Rational fits on (0.5, 5], (5, 15],
// (15, 43], the asymptotic series above 43 and the series to x^8 below 0.5;
// relative error below 1e-9.
double CaveRimMeanK0(double x);

// (2/z) I1(z) K0(a z): the mean of K0(z rho) over the unit disc seen from a
// point at a > 1 disc radii from its centre (Graf's addition theorem), from the
// scaled Bessel functions, so that it falls smoothly to 0 (no cut-off) and keeps
// its digits for small z. z > 0, a > 1.
double CaveOffsetMeanK0(double z, double a);

// The integral over t from 0 to pi/2 of x sin t K1(x sin t), (pi/2)(1 - x I1(x/2)
// K0(x/2)): from a point of a disc's rim (x the diameter times sqrt(s)) the
// chords at angle t to the tangent. Rational fits on (0.5, 5], (5, 10], (10, 25],
// (25, 40], the asymptotic series above 40 and the series to x^8 at or below
// 0.5; pi/2 at x <= 0. Relative error below 6e-10.
double CaveChordIntegral(double x);

// pi x^2/(pi - 2 F(x)), F the chord integral, fitted directly for 0 < x <= 0.2
// (where pi - 2F vanishes like x^2 ln x): near 0 it behaves as -4/(ln x - 0.809).
double SmallCaveChordRatio(double x);

// The layer sum of a cave from z1 to z2 (0 <= z1 < z2 <= h) in a layer of
// thickness h with no-flow top and bottom, seen at its mid-height zm:
//   sum over n >= 1 of c_n D(g_n)/(lambda_n (s + lambda_n^2)),
//   lambda_n = n pi/h, c_n = 4 pi cos(lambda_n zm)(sin(lambda_n z2) - sin(lambda_n z1)),
//   g_n = rc sqrt(s + lambda_n^2), D the disc integral.
// Taken whole: the part with D = 1 in closed form (the hyperbolic sum of the
// cosine series), the rest, c_n (D(g_n) - 1)/..., term by term until g_n passes
// 36, beyond which a term is below e^-36 (2e-16) of the first ones. More than
// maxTerms such terms: NaN and terms = -1 (the caller reports no convergence).
struct TLayerSum {
    double Value = 0.0;
    int Terms = 0;
};
TLayerSum CaveLayerSum(double s, double z1, double z2, double h, double rc, int maxTerms);

// sum over n >= 1 of sin(lambda_n x)/(lambda_n (s + lambda_n^2)), lambda_n = n pi/h,
// for 0 <= x <= 2h: (h/(2s))(1 - sinh(a(h - x))/sinh(a h)) - x/(2s), a = sqrt(s),
// written without cancellation for small a h (a series in (a h)^2).
double LayerSineSum(double s, double x, double h);

} // namespace tavix::ModelFD
