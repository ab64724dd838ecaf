// Integrals of K0 and I0 from 0 to x, their large-argument tails, the
// exponential integral E1, and the two Bessel-integral combinations of the
// fault and wedge kernels.

#include "tavix/specfun/kernels/Polynomial.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <cmath>

namespace tavix::specfun {
namespace {

// Step limit of the power series below; the series converge within about 60
// terms on the ranges where they are used (|x| <= 20).
constexpr int kMaxSeriesTerms = 2000;

// Power series of the integrals of I0 and K0 from 0 to x, with
// c_i = (x/2)^(2i)/((i!)^2 (2i+1)): S1 = sum c_i, S2 = sum c_i/(2i+1),
// S3 = sum c_i H_i (H_i the harmonic numbers). The sums end after the first
// term past i = 9 that changes S1 by at most 1e-10 (that term included).
struct TIntegralSums {
    double S1 = 0.0;
    double S2 = 0.0;
    double S3 = 0.0;
    bool Converged = false;
};

TIntegralSums IntegralSeries(double x) {
    TIntegralSums sums;
    const double h2 = (x / 2.0) * (x / 2.0);
    double c = 1.0;
    double harmonic = 0.0;
    for (int i = 1; i <= kMaxSeriesTerms; ++i) {
        const double di = i;
        c *= h2 * (2.0 * di - 1.0) / (di * di * (2.0 * di + 1.0));
        harmonic += 1.0 / di;
        const double before = sums.S1;
        sums.S1 += c;
        sums.S2 += c / (2.0 * di + 1.0);
        sums.S3 += c * harmonic;
        if (i > 9 && std::fabs(sums.S1 - before) <= 1e-10) {
            sums.Converged = true;
            return sums;
        }
    }
    return sums;
}

// A&S 11.1.9: sqrt(x) exp(x) times the integral of K0 from x to infinity, the
// sum of (-1)^k c_k (7/x)^k.
// Source interval 7 <= x; used here from x = 15 (and above 300 in the
// combinations). Measured against mpmath: max relative error 3.9e-8 on [7, 1e4].
constexpr double kK0Tail[] = {1.25331414, 0.11190289, 0.02576646, 0.00933994,
                              0.00417454, 0.00163271, 0.00033934};
// A&S 11.1.8: exp(-x) sqrt(x) times the integral of I0 from 0 to x, in 8/x.
// Source interval 8 <= x; used here from x = 10. Measured against mpmath: max
// relative error 4.8e-6 on [8, 1e4] (the fit itself, not a slip of a digit:
// the error oscillates through the interval).
constexpr double kI0Tail[] = {0.3989423,  0.0311734, 0.0059191, 0.0055956,
                              -0.0114858, 0.017744,  -0.0073995};

// A&S 5.1.53 and 5.1.56 (see ExpIntegralE1).
constexpr double kE1Small[] = {-0.57721566, 0.99999193,  -0.24991055,
                               0.05519968,  -0.00976004, 0.00107857};
constexpr double kE1LargeN[] = {0.2677737343, 8.6347608925, 18.059016973, 8.5733287401, 1.0};
constexpr double kE1LargeD[] = {3.9584969228, 21.0996530827, 25.6329561486, 9.5733223454, 1.0};

// The two parts of the combinations:
//   A = K0(x) (integral of I0 from y to x), B = I0(x) (integral of K0 from x to
//   infinity).
// Above x = 300 they are written with the exponential factors of I0, K0 and the
// two integrals taken out, so nothing overflows; the caller supplies
// c = exp(y - x) sqrt(y/x) for the lower limit y there. (Keeping only the leading
// constants sqrt(pi/2) and 1/sqrt(2 pi) of the brackets of K0 and I0 leaves an
// error of about 1/(8x) in A and B, which combination 2, a difference of nearly
// equal terms, turns into a 37 % error and a jump at x = 300.)
double CombinationA(double x, double y, double c) {
    if (x <= 300.0) {
        return BesselK0(x) * (IntegralI0(x) - IntegralI0(y));
    }
    const double k0 = BesselK0ExpScaled(x) * std::sqrt(x); // sqrt(x) exp(x) K0(x)
    return k0 * IntegralI0Tail(x) / x - c * k0 * IntegralI0Tail(y) / y;
}

double CombinationB(double x) {
    if (x <= 15.0) {
        return BesselI0(x) * (kPi / 2.0 - IntegralK0(x));
    }
    if (x <= 300.0) {
        // pi/2 - IntegralK0(x) written out from the tail form of IntegralK0: the
        // difference itself cancels to 0 in double precision from x of about 37.
        return BesselI0(x) * std::exp(-x) * IntegralK0Tail(x) / std::sqrt(x);
    }
    return BesselI0ExpScaled(x) * IntegralK0Tail(x) / std::sqrt(x);
}

} // namespace

// -x (ln(x/2) + gamma)(1 + S1) + x (1 + S2) + x S3. Measured against mpmath:
// max relative error 1.7e-10 on (0, 15]; the cancellation between the terms
// grows to 3.4e-11 below 10 and 2.8e-8 at 20.
double IntegralK0PowerSeries(double x) {
    const TIntegralSums s = IntegralSeries(x);
    if (!s.Converged || !(x > 0.0)) {
        return kNaN;
    }
    return -x * (std::log(x / 2.0) + kEulerGamma) * (1.0 + s.S1) + x * (1.0 + s.S2) + x * s.S3;
}

// x > 15: pi/2 minus the tail (measured against mpmath: max relative error 2.3e-15
// on (15, 300]); otherwise the power series. x <= 0 gives NaN.
double IntegralK0(double x) {
    if (x > 15.0) {
        return kPi / 2.0 - std::exp(-x) * IntegralK0Tail(x) / std::sqrt(x);
    }
    return IntegralK0PowerSeries(x);
}

double IntegralK0Tail(double x) {
    return Polynomial(kK0Tail, -7.0 / x);
}

// x >= 10: exp(x) times the tail over sqrt(x); otherwise x (1 + S1).
// Measured against mpmath: max relative error 1e-13 on [-15, 10) (series),
// 4.8e-6 on [10, 300] (tail).
double IntegralI0(double x) {
    if (x >= 10.0) {
        return std::exp(x) * IntegralI0Tail(x) / std::sqrt(x);
    }
    const TIntegralSums s = IntegralSeries(x);
    if (!s.Converged) {
        return kNaN;
    }
    return x * (1.0 + s.S1);
}

double IntegralI0Tail(double x) {
    return Polynomial(kI0Tail, 8.0 / x);
}

// E1 on (0, 10000), 0 for x <= 0 and for x >= 10000.
// A&S 5.1.53, E1(x) + ln x on (0, 1): absolute error below 2e-7; measured against
// mpmath and Boost: max relative error 1.9e-7.
// A&S 5.1.56, x exp(x) E1(x) = N(x)/D(x) on [1, 10000): relative error below
// 5e-5 (source); measured against mpmath and Boost: 2e-8.
double ExpIntegralE1(double x) {
    if (x <= 0.0 || x >= 10000.0) {
        return std::isnan(x) ? x : 0.0;
    }
    if (x < 1.0) {
        return -std::log(x) + Polynomial(kE1Small, x);
    }
    return ExpIntegralE1Scaled(x) / (x * std::exp(x));
}

double ExpIntegralE1Scaled(double x) {
    return Polynomial(kE1LargeN, x) / Polynomial(kE1LargeD, x);
}

// q/(r y) (A + B)
double BesselIntegralCombination1(double x, double y, double c, double q, double r) {
    const double a = CombinationA(x, y, c);
    const double b = CombinationB(x);
    return a * q / (r * y) + b * q / (r * y);
}

// y (RI B - RK A) q/(r y), RI = I1/I0 and RK = K1/K0 at x.
double BesselIntegralCombination2(double x, double y, double c, double q, double r) {
    const double a = CombinationA(x, y, c);
    const double b = CombinationB(x);
    double ri = 0.0;
    double rk = 0.0;
    if (x <= 300.0) {
        ri = BesselI1(x) / BesselI0(x);
        rk = BesselK1(x) / BesselK0(x);
    } else {
        ri = BesselI1ExpScaled(x) / BesselI0ExpScaled(x);
        rk = BesselK1ExpScaled(x) / BesselK0ExpScaled(x);
    }
    return y * (ri * b * q / (r * y) - rk * a * q / (r * y));
}

} // namespace tavix::specfun
