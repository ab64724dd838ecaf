// I_nu(x) and K_nu(x) of real order by Temme's method as published in Numerical
// Recipes (bessik, beschb, chebev; the shared kernel with kTemmePublished):
// relative accuracy 1e-10 in each iteration, five Chebyshev terms of each gamma
// sum, which limits Temme's series (x < 2) near |mu| = 1/2. Measured against
// mpmath and Boost for nu in [-3, 7.3], x in [0.01, 650]: max relative error
// 6.4e-9 for x < 2, 2.6e-10 from x = 2 on (for negative orders relative to the
// size of the two terms of the reflection formula).

#include "RealOrderBessel.h"

#include "DurmontErrors.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"
#include "tavix/specfun/kernels/Temme.h"

#include <cmath>

namespace tavix::specfun {
namespace {

constexpr double kMaxOrder = 1e4; // bounds the two recurrences

// sin(pi v), exactly 0 at the integers (where sin(pi * v) in floating point
// leaves about 1e-16 v, which the reflection formula multiplies by a K that is
// huge for small x).
double SinPi(double v) {
    double r = std::fmod(v, 2.0); // exact, in (-2, 2)
    if (r > 1.0) {
        r -= 2.0;
    } else if (r <= -1.0) {
        r += 2.0;
    }
    if (r == 0.0 || r == 1.0) {
        return 0.0;
    }
    if (r > 0.5) {
        r = 1.0 - r;
    } else if (r < -0.5) {
        r = -1.0 - r;
    }
    return std::sin(kPi * r);
}

void BadArgument(double& i, double& k) {
    ReportDurmontError(ESpecfunError::DomainError, "BesselIKnu", kBadArgumentText);
    i = kNaN;
    k = kNaN;
}

void NoConvergence(double& i, double& k, const char* message) {
    ReportDurmontError(ESpecfunError::NoConvergence, "BesselIKnu", message);
    i = kNaN;
    k = kNaN;
}

} // namespace

void BesselIKnu(double& i, double& k, double x, double nu) {
    if (!(x > 0.0) || !(std::fabs(nu) <= kMaxOrder)) {
        BadArgument(i, k);
        return;
    }
    if (nu < 0.0) {
        // A&S 9.6.2: I_-nu = I_nu + (2/pi) sin(nu pi) K_nu, K_-nu = K_nu.
        const double order = -nu;
        BesselIKnu(i, k, x, order);
        i += 2.0 / kPi * SinPi(order) * k;
        return;
    }
    switch (BesselIKTemme(nu, x, kTemmePublished, i, k)) {
    case ETemmeStatus::OutOfDomain: // checked above
        BadArgument(i, k);
        return;
    case ETemmeStatus::RatioNotConverged:
        NoConvergence(i, k, "I'/I continued fraction did not converge");
        return;
    case ETemmeStatus::SeriesNotConverged:
        NoConvergence(i, k, "K series did not converge");
        return;
    case ETemmeStatus::FractionNotConverged:
        NoConvergence(i, k, "K continued fraction did not converge");
        return;
    case ETemmeStatus::Converged:
        break;
    }
    // Far outside the range the models use (orders of some hundreds at small x,
    // x near the smallest doubles) the recurrences overflow and leave NaN; an
    // infinite I or a zero K at large x is the correctly rounded value.
    if (std::isnan(i) || std::isnan(k)) {
        NoConvergence(i, k, "I or K cannot be represented at this order and argument");
    }
}

namespace {

// Shared loop of the two large-argument sums: term_k = term_(k-1) * factor(k),
// the sum ending before the first term below 1e-9. The terms of an asymptotic
// series fall only while the factors are below 1 in size; once they grow past
// the point where the order no longer dominates them (and before 1e-9 was
// reached), the series cannot give the sum at this argument: NaN, reported.
template <class Factor, class PastOrder>
double LargeArgumentSum(const char* function, double nu, double x, Factor factor,
                        PastOrder pastOrder) {
    if (!(x > 0.0) || std::isnan(nu)) {
        ReportDurmontError(ESpecfunError::DomainError, function, kBadArgumentText);
        return kNaN;
    }
    const double mu = 4.0 * nu * nu;
    constexpr int kMaxTerms = 1000;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= kMaxTerms; ++k) {
        const double next = term * factor(k, mu);
        if (std::fabs(next) < 1e-9) {
            return sum;
        }
        if (std::fabs(next) > std::fabs(term) && pastOrder(k, mu)) {
            break; // past the smallest term: diverging
        }
        term = next;
        sum += term;
    }
    ReportDurmontError(ESpecfunError::NoConvergence, function,
                       "asymptotic series does not reach 1e-9 at this argument");
    return kNaN;
}

} // namespace

double AsymptoticSum(double nu, double x) {
    return LargeArgumentSum(
        "AsymptoticSum", nu, x,
        [x](int k, double mu) {
            const double odd = 2.0 * k - 1.0;
            return -(mu - odd * odd) / (8.0 * x * k);
        },
        [](int k, double mu) { return (2.0 * k - 1.0) * (2.0 * k - 1.0) > mu; });
}

double AsymptoticSumNoFactorial(double nu, double x) {
    return LargeArgumentSum(
        "AsymptoticSumNoFactorial", nu, x,
        [x](int k, double mu) {
            const double dk = k;
            return -(mu - dk * dk) / (8.0 * x);
        },
        [](int k, double mu) { return static_cast<double>(k) * k > mu; });
}

} // namespace tavix::specfun
