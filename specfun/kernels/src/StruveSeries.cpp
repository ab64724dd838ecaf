// Modified Struve functions L0 and L1 by their power series (A&S 12.2.1), their
// products with K0 and K1, and the power series of I_nu (A&S 9.6.10).
//
// The series have no natural step limit in their stopping rules; each is cut at
// kMaxTerms and then gives NaN. Where they converge, they need about x/2 plus a
// few dozen terms, so the limit is far above any argument that does not
// overflow.

#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <cmath>

namespace tavix::specfun {
namespace {

constexpr int kMaxTerms = 10000;

// Sum of K(x) times the terms exp(e_k) of a Struve series, where e_k is the
// logarithm of the k-th term. Terms with e_k - x < -100 are left out (they are
// below 1e-43 of the product). Up to x = 100, K comes from the A&S polynomials;
// above it only the leading large-argument form sqrt(pi/(2x)) exp(-x) of K is
// used, which is off by about 3/(8x) (0.4 % at x = 100). The loop starts with a
// change of 100 and a previous sum of 0 and continues while the last change is at
// least 1e-5 of the sum before it.
template <class Exponent>
double KTimesStruve(double x, double k, Exponent exponent) {
    const bool direct = x <= 100.0;
    const double lead = std::sqrt(kPi / (2.0 * x));
    double sum = 0.0;
    double previous = 0.0;
    double change = 100.0;
    for (int i = 0; change >= 1e-5 * previous; ++i) {
        if (i >= kMaxTerms) {
            return kNaN;
        }
        const double e = exponent(i);
        previous = sum;
        if (e - x >= -100.0) {
            sum += direct ? std::exp(e) * k : lead * std::exp(e - x);
        }
        change = sum - previous;
    }
    return sum;
}

} // namespace

// L1(x)/(x/2) = sum_k (x/2)^(2k+1)/(Gamma(k+3/2) Gamma(k+5/2)), with Gamma from
// LnGamma; ends with the first term below 1e-8 (included). Measured against
// mpmath: max relative error 4e-10 on (0, 50].
double StruveL1Series(double x) {
    const double h = x / 2.0;
    double power = h;
    double sum = 0.0;
    for (int k = 0; k < kMaxTerms; ++k) {
        const double term = power / (std::exp(LnGamma(k + 1.5)) * std::exp(LnGamma(k + 2.5)));
        sum += term;
        if (std::fabs(term) < 1e-8) {
            return sum;
        }
        power *= h * h;
    }
    return kNaN;
}

// L1(x) = sum_k exp((2k+2) ln(x/2) - ln Gamma(k+3/2) - ln Gamma(k+5/2)); ends at
// the first term below 1e-10 (left out), so the error is below 1e-10 absolute
// (measured against mpmath on (0, 50]). NaN for x < 0.
double StruveL1(double x) {
    const double lh = std::log(x / 2.0);
    double sum = 0.0;
    for (int k = 0; k < kMaxTerms; ++k) {
        const double term = std::exp((2.0 * k + 2.0) * lh - LnGamma(k + 1.5) - LnGamma(k + 2.5));
        if (std::fabs(term) < 1e-10) {
            return sum;
        }
        sum += term;
    }
    return kNaN;
}

// K1(x) L0(x), L0 = sum_k (x/2)^(2k+1)/Gamma(k+3/2)^2. The limit 2/pi at x = 0.
// ln Gamma(k+3/2) is carried from term to term (the same values as LnGammaHalf).
// Measured against mpmath: max relative error 4.2e-6 up to x = 100, about 3/(8x)
// beyond (3.7e-3 at 100.5).
double K1TimesL0(double x) {
    if (x == 0.0) {
        return 2.0 / kPi;
    }
    if (!(x > 0.0)) {
        return kNaN;
    }
    const double lh = std::log(x / 2.0);
    const double k1 = x <= 100.0 ? BesselK1(x) : 0.0;
    double lnGammaK = LnGammaHalf(1); // ln Gamma(k + 3/2) at k = 0
    return KTimesStruve(x, k1, [&](int k) {
        const double e = (2.0 * k + 1.0) * lh - 2.0 * lnGammaK;
        lnGammaK += std::log(k + 1.5);
        return e;
    });
}

// K0(x) L1(x), L1 = sum_k (x/2)^(2k+2)/(Gamma(k+3/2) Gamma(k+5/2)). The limit 0
// at x = 0. Measured against mpmath: max relative error 5.7e-6 up to x = 100,
// 1.2e-3 beyond.
double K0TimesL1(double x) {
    if (x == 0.0) {
        return 0.0;
    }
    if (!(x > 0.0)) {
        return kNaN;
    }
    const double lh = std::log(x / 2.0);
    const double k0 = x <= 100.0 ? BesselK0(x) : 0.0;
    double lnGammaK = LnGammaHalf(1); // ln Gamma(k + 3/2) at k = 0
    return KTimesStruve(x, k0, [&](int k) {
        const double lnGammaNext = lnGammaK + std::log(k + 1.5); // ln Gamma(k + 5/2)
        const double e = (2.0 * k + 2.0) * lh - lnGammaK - lnGammaNext;
        lnGammaK = lnGammaNext;
        return e;
    });
}

// sum_k (x/2)^(2k) Gamma(nu+1)/(k! Gamma(nu+k+1)), each term from the one before;
// ends at the first term below 1e-9 (left out).
double BesselIPowerSeriesSum(double nu, double x) {
    const double h2 = (x / 2.0) * (x / 2.0);
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < kMaxTerms; ++k) {
        term *= h2 / (k * (nu + k));
        if (std::fabs(term) < 1e-9) {
            return sum;
        }
        sum += term;
    }
    return kNaN;
}

// I_nu(x) = (x/2)^nu / Gamma(nu+1) times the sum above, Gamma from LnGamma.
// Measured against mpmath and Boost: max relative error 9.1e-10 for nu in
// (-1, 7.3], x in (0, 30].
double BesselIPowerSeries(double nu, double x) {
    return std::pow(x / 2.0, nu) / std::exp(LnGamma(nu + 1.0)) * BesselIPowerSeriesSum(nu, x);
}

} // namespace tavix::specfun
