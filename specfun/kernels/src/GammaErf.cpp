// Log-gamma, factorials, the regularised incomplete gamma functions and the
// error functions built on them.

#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <cmath>
#include <limits>

namespace tavix::specfun {
namespace {

// Step limit and relative accuracy of the incomplete-gamma series and continued
// fraction.
constexpr int kGammaMaxSteps = 100;
constexpr double kGammaEps = 3e-7;

// Lanczos coefficients (gamma = 5, six terms) of the log-gamma routine.
constexpr double kLanczos[] = {76.18009173,  -86.50532033,  24.01409822,
                               -1.231739516, 0.00120858003, -5.36382e-06};

} // namespace

// Lanczos' six-term series (Numerical Recipes, first edition, gammln). Source
// error below 2e-10 for x > 1; measured against mpmath and Boost: error below
// 3e-10 + 1e-10 |ln Gamma(x)| on [0.01, 170], and a relative error of
// exp(result) of 3.4e-11 on (0, 1], 2.1e-10 on [1, 171]. No guard for x <= 0.
double LnGamma(double x) {
    const double y = x - 1.0;
    double tmp = y + 5.5;
    tmp = (y + 0.5) * std::log(tmp) - tmp;
    double ser = 1.0;
    double denominator = y;
    for (double c : kLanczos) {
        denominator += 1.0;
        ser += c / denominator;
    }
    return tmp + std::log(2.50662827465 * ser);
}

// ln Gamma(n + 1/2) = ln((n+1)(n+2)...(2n)) + ln(pi)/2 - n ln 4, exact up to
// rounding. From n = 1000 on the Stirling series (error below 1e-18) stands in
// for the product, which would otherwise take up to 2^31 steps.
double LnGammaHalf(std::int32_t n) {
    if (n > 1000) {
        const double z = n + 0.5;
        const double z2 = z * z;
        return (z - 0.5) * std::log(z) - z + 0.5 * std::log(2.0 * kPi) +
               1.0 / (12.0 * z) * (1.0 - 1.0 / (30.0 * z2) * (1.0 - 2.0 / (7.0 * z2)));
    }
    double sum = 0.0;
    for (std::int32_t j = n + 1; j <= 2 * n; ++j) {
        sum += std::log(static_cast<double>(j));
    }
    return sum + 0.5 * std::log(kPi) - n * std::log(4.0);
}

// n! for 0 <= n <= 12 and 1 for n <= 0. 13! does not fit 32 bits; such n give
// INT32_MAX rather than a wrapped product.
std::int32_t Factorial(std::int32_t n) {
    if (n > 12) {
        return std::numeric_limits<std::int32_t>::max();
    }
    std::int32_t product = 1;
    for (std::int32_t i = 2; i <= n; ++i) {
        product *= i;
    }
    return product;
}

// P(a, x) by its series (Numerical Recipes gser): gamser = P, gln = ln Gamma(a).
// NaN when 100 terms do not reach the relative accuracy 3e-7, or for x < 0.
void GammaSeries(double& gamser, double& gln, double a, double x) {
    gln = LnGamma(a);
    if (x == 0.0) {
        gamser = 0.0;
        return;
    }
    gamser = kNaN;
    if (!(x > 0.0)) {
        return;
    }
    double ap = a;
    double del = 1.0 / a;
    double sum = del;
    for (int n = 1; n <= kGammaMaxSteps; ++n) {
        ap += 1.0;
        del *= x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kGammaEps) {
            gamser = sum * std::exp(-x + a * std::log(x) - gln);
            return;
        }
    }
}

// Q(a, x) by its continued fraction (Numerical Recipes, first edition, gcf):
// gammcf = Q, gln = ln Gamma(a). NaN when 100 steps do not converge.
void GammaContinuedFraction(double& gammcf, double& gln, double a, double x) {
    gln = LnGamma(a);
    double gold = 0.0;
    double a0 = 1.0;
    double a1 = x;
    double b0 = 0.0;
    double b1 = 1.0;
    double fac = 1.0;
    gammcf = kNaN;
    for (int n = 1; n <= kGammaMaxSteps; ++n) {
        const double an = n;
        const double ana = an - a;
        a0 = (a1 + a0 * ana) * fac;
        b0 = (b1 + b0 * ana) * fac;
        const double anf = an * fac;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        if (a1 != 0.0) {
            fac = 1.0 / a1;
            const double g = b1 * fac;
            if (std::fabs((g - gold) / g) < kGammaEps) {
                gammcf = std::exp(-x + a * std::log(x) - gln) * g;
                return;
            }
            gold = g;
        }
    }
}

// Numerical Recipes gammp: the series below x = a + 1, the continued fraction
// from there on. Relative accuracy about 3e-7 of the part computed directly
// (measured against mpmath and Boost: 2.9e-7).
double GammaP(double a, double x) {
    double value = 0.0;
    double gln = 0.0;
    if (x < a + 1.0) {
        GammaSeries(value, gln, a, x);
        return value;
    }
    GammaContinuedFraction(value, gln, a, x);
    return 1.0 - value;
}

double GammaQ(double a, double x) {
    double value = 0.0;
    double gln = 0.0;
    if (x < a + 1.0) {
        GammaSeries(value, gln, a, x);
        return 1.0 - value;
    }
    GammaContinuedFraction(value, gln, a, x);
    return value;
}

// erfc(x) = Q(1/2, x^2) for x >= 0, 1 + P(1/2, x^2) for x < 0. Measured against
// mpmath and Boost: max relative error 2.8e-7 on [-6, 25].
double Erfc(double x) {
    if (x >= 0.0) {
        return GammaQ(0.5, x * x);
    }
    return 1.0 + GammaP(0.5, x * x);
}

double Erf(double x) {
    return 1.0 - Erfc(x);
}

// exp(x^2) erfc(x). Below x = 20 from Erfc (relative error about 3e-7). From 20
// on the asymptotic expansion 1/(x sqrt(pi)) sum_k (-1)^k (2k-1)!!/(2x^2)^k
// (A&S 7.1.23), whose terms fall below 1e-16 of the sum within 8 steps there
// (measured against mpmath: 4.4e-16).
double ErfcScaled(double x) {
    if (x < 20.0) {
        return std::exp(x * x) * Erfc(x);
    }
    const double step = 1.0 / (2.0 * x * x);
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 30; ++k) {
        term *= -(2.0 * k - 1.0) * step;
        sum += term;
        if (std::fabs(term) < 1e-17 * sum) {
            break;
        }
    }
    return sum / (x * std::sqrt(kPi));
}

} // namespace tavix::specfun
