// The routines behind both special-function libraries and the core's special
// functions. They are compiled into each library with hidden visibility, so
// libdurmont.so and libfennick.so each carry their own copy and depend on
// nothing but the C++ runtime. Where the core's functions end their ranges
// differently (other values at 0, at 600 or for negative x), the core keeps its
// own ends and computes the inside of each range here.
//
// All are pure functions of their arguments: no state, no allocation, no error
// reports. A series or continued fraction that runs out of its step limit gives
// NaN. The coefficients are written in ascending powers.

#pragma once

#include <cstdint>
#include <limits>

namespace tavix::specfun {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEulerGamma = 0.57721566490153286;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Modified Bessel functions of order 0 and 1 from the polynomials of A&S 9.8.1
// to 9.8.8. I0 and I1 give 0 for |x| >= 600, K0 and K1 give 0 for x >= 600.
double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x);
double BesselK1(double x);

// The same polynomials without their exponential factor, for large arguments:
// exp(-x) I0(x) and exp(-x) I1(x) for x >= 3.75, exp(x) K0(x) and exp(x) K1(x)
// for x > 2, with no upper end.
double BesselI0ExpScaled(double x);
double BesselI1ExpScaled(double x);
double BesselK0ExpScaled(double x);
double BesselK1ExpScaled(double x);

// Five-term bracket of A&S 9.7.1 (kind 1) or 9.7.2 (other kinds) for order n.
double AsymptoticSeries(std::int32_t kind, std::int32_t n, double x);

double IntegralK0(double x);
// The power series of the integral of K0 from 0 to x; NaN for x <= 0 and where
// it does not settle (it needs about 60 terms at x = 20).
double IntegralK0PowerSeries(double x);
double IntegralK0Tail(double x);
double IntegralI0(double x);
double IntegralI0Tail(double x);
double ExpIntegralE1(double x);
// x exp(x) E1(x) by the rational form of A&S 5.1.56, for x >= 1 (relative error
// 2e-8); it neither under- nor overflows where E1(x) and exp(x) would.
double ExpIntegralE1Scaled(double x);

double LnGamma(double x);
double LnGammaHalf(std::int32_t n);
std::int32_t Factorial(std::int32_t n);

double StruveL1Series(double x);
double StruveL1(double x);
double K0TimesL1(double x);
double K1TimesL0(double x);

double BesselIPowerSeries(double nu, double x);
double BesselIPowerSeriesSum(double nu, double x);

double Erf(double x);
double Erfc(double x);
double ErfcScaled(double x);
double GammaP(double a, double x);
double GammaQ(double a, double x);
void GammaSeries(double& gamser, double& gln, double a, double x);
void GammaContinuedFraction(double& gammcf, double& gln, double a, double x);

double BesselIntegralCombination1(double x, double y, double c, double q, double r);
double BesselIntegralCombination2(double x, double y, double c, double q, double r);

} // namespace tavix::specfun
