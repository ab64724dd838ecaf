// I_nu(x) and K_nu(x) of real order by Temme's method (N. M. Temme, J. Comput.
// Phys. 19 (1975) 324-337), arranged as in Numerical Recipes (bessik, beschb,
// chebev):
//   - Steed's continued fraction CF1 for I'_nu/I_nu (modified Lentz method);
//   - downward recurrence of I from nu to mu = nu - nl, |mu| <= 1/2;
//   - K_mu and K_mu+1 from Temme's series for x < 2, from Steed's continued
//     fraction CF2 (Temme's normalisation) from x = 2 on;
//   - I_mu from the Wronskian, then I_nu by the recurrence ratio and K_nu by
//     upward recurrence.
// Relative accuracy 1e-10 in each iteration; the Chebyshev sums of 1/Gamma use
// 5 terms each, which limits Temme's series (x < 2) near |mu| = 1/2. Measured
// against mpmath and Boost for nu in [-3, 7.3], x in [0.01, 650]: max relative
// error 6.4e-9 for x < 2, 2.6e-10 from x = 2 on (for negative orders relative to
// the size of the two terms of the reflection formula).

#include "RealOrderBessel.h"

#include "../../kernels/SpecfunKernels.h"
#include "DurmontErrors.h"

#include <cmath>

namespace tavix::specfun {
namespace {

constexpr double kEps = 1e-10;    // relative accuracy of each iteration
constexpr double kFpMin = 1e-30;  // smallest magnitude of the Lentz steps
constexpr int kMaxIt = 10000;     // step limit of each iteration
constexpr double kXMin = 2.0;     // Temme's series below, CF2 from here on
constexpr double kMaxOrder = 1e4; // bounds the two recurrences
constexpr int kUseGamma1 = 5;     // Chebyshev terms used for gam1
constexpr int kUseGamma2 = 5;     // and for gam2

// Chebyshev coefficients on [-1, 1] in t = 8 mu^2 - 1 of
// gam1 = (1/Gamma(1-mu) - 1/Gamma(1+mu))/(2 mu) and
// gam2 = (1/Gamma(1-mu) + 1/Gamma(1+mu))/2 (Numerical Recipes, beschb). With 5
// terms each the neglected coefficients bound the error by 4e-11 (gam1) and
// 2.5e-10 (gam2).
constexpr double kGamma1Coefficients[] = {
    -1.142022680371168, 0.0065165112670737, 0.0003087090173086, -3.4706269649e-06,
    6.9437664e-09,      3.67795e-11,        -1.356e-13};
constexpr double kGamma2Coefficients[] = {
    1.843740587300905, -0.0768528408447867, 0.0012719271366546, -4.9717367042e-06,
    -3.31261198e-08,   2.423096e-10,        -1.702e-13,         -1.49e-15};

// Clenshaw's recurrence for c[0]/2 + c[1] T1(u) + ... + c[m-1] T(m-1)(u),
// u = (2y - a - b)/(b - a).
double ChebyshevEval(const double* c, int m, double y, double a, double b) {
    const double u = (2.0 * y - a - b) / (b - a);
    const double u2 = 2.0 * u;
    double d = 0.0;
    double dd = 0.0;
    for (int j = m - 1; j >= 1; --j) {
        const double sv = d;
        d = u2 * d - dd + c[j];
        dd = sv;
    }
    return u * d - dd + 0.5 * c[0];
}

struct TGammaTerms {
    double Gam1;
    double Gam2;
    double GamPlus;  // 1/Gamma(1 + mu)
    double GamMinus; // 1/Gamma(1 - mu)
};

TGammaTerms ChebyshevGamma(double mu) {
    const double t = 8.0 * mu * mu - 1.0;
    TGammaTerms g{};
    g.Gam1 = ChebyshevEval(kGamma1Coefficients, kUseGamma1, t, -1.0, 1.0);
    g.Gam2 = ChebyshevEval(kGamma2Coefficients, kUseGamma2, t, -1.0, 1.0);
    g.GamPlus = g.Gam2 - mu * g.Gam1;
    g.GamMinus = g.Gam2 + mu * g.Gam1;
    return g;
}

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

void NoConvergence(double& i, double& k, const char* message) {
    ReportDurmontError(ESpecfunError::NoConvergence, "BesselIKnu", message);
    i = kNaN;
    k = kNaN;
}

// K_mu and K_mu+1 for x < 2 by Temme's series.
bool TemmeSeries(double x, double mu, double& kMu, double& kMu1) {
    const double x2 = 0.5 * x;
    const double piMu = kPi * mu;
    const double fact = std::fabs(piMu) < kEps ? 1.0 : piMu / std::sin(piMu);
    double d = -std::log(x2);
    double e = mu * d;
    const double fact2 = std::fabs(e) < kEps ? 1.0 : std::sinh(e) / e;
    const TGammaTerms g = ChebyshevGamma(mu);
    double ff = fact * (g.Gam1 * std::cosh(e) + g.Gam2 * fact2 * d);
    double sum = ff;
    e = std::exp(e);
    double p = 0.5 * e / g.GamPlus;
    double q = 0.5 / (e * g.GamMinus);
    double c = 1.0;
    d = x2 * x2;
    double sum1 = p;
    const double mu2 = mu * mu;
    for (int i = 1; i <= kMaxIt; ++i) {
        const double di = i;
        ff = (di * ff + p + q) / (di * di - mu2);
        c *= d / di;
        p /= di - mu;
        q /= di + mu;
        const double del = c * ff;
        sum += del;
        sum1 += c * (p - di * ff);
        if (std::fabs(del) < std::fabs(sum) * kEps) {
            kMu = sum;
            kMu1 = sum1 * 2.0 / x;
            return true;
        }
    }
    return false;
}

// K_mu and K_mu+1 for x >= 2 by Steed's continued fraction CF2.
bool SteedCF2(double x, double mu, double& kMu, double& kMu1) {
    double b = 2.0 * (1.0 + x);
    double d = 1.0 / b;
    double h = d;
    double delh = d;
    double q1 = 0.0;
    double q2 = 1.0;
    const double a1 = 0.25 - mu * mu;
    double q = a1;
    double c = a1;
    double a = -a1;
    double s = 1.0 + q * delh;
    for (int i = 2; i <= kMaxIt; ++i) {
        a -= 2.0 * (i - 1);
        c = -a * c / i;
        const double qnew = (q1 - b * q2) / a;
        q1 = q2;
        q2 = qnew;
        q += c * qnew;
        b += 2.0;
        d = 1.0 / (b + a * d);
        delh = (b * d - 1.0) * delh;
        h += delh;
        const double dels = q * delh;
        s += dels;
        if (std::fabs(dels / s) < kEps) {
            h = a1 * h;
            kMu = std::sqrt(kPi / (2.0 * x)) * std::exp(-x) / s;
            kMu1 = kMu * (mu + x + 0.5 - h) / x;
            return true;
        }
    }
    return false;
}

} // namespace

void BesselIKnu(double& i, double& k, double x, double nu) {
    if (!(x > 0.0) || !(std::fabs(nu) <= kMaxOrder)) {
        ReportDurmontError(ESpecfunError::DomainError, "BesselIKnu", kBadArgumentText);
        i = kNaN;
        k = kNaN;
        return;
    }
    if (nu < 0.0) {
        // A&S 9.6.2: I_-nu = I_nu + (2/pi) sin(nu pi) K_nu, K_-nu = K_nu.
        const double order = -nu;
        BesselIKnu(i, k, x, order);
        i += 2.0 / kPi * SinPi(order) * k;
        return;
    }

    const int nl = static_cast<int>(nu + 0.5);
    const double mu = nu - nl;
    const double xi = 1.0 / x;
    const double xi2 = 2.0 * xi;

    // CF1: f = I'_nu/I_nu.
    double h = nu * xi;
    if (h < kFpMin) {
        h = kFpMin;
    }
    double b = xi2 * nu;
    double d = 0.0;
    double c = h;
    bool converged = false;
    for (int step = 1; step <= kMaxIt; ++step) {
        b += xi2;
        d = 1.0 / (b + d);
        c = b + 1.0 / c;
        const double del = c * d;
        h = del * h;
        if (std::fabs(del - 1.0) < kEps) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        NoConvergence(i, k, "I'/I continued fraction did not converge");
        return;
    }

    // Downward recurrence of unnormalised I and I' from nu to mu.
    double ril = kFpMin;
    double ripl = h * ril;
    const double ril1 = ril;
    double fact = nu * xi;
    for (int l = nl; l >= 1; --l) {
        const double ritemp = fact * ril + ripl;
        fact -= xi;
        ripl = fact * ritemp + ril;
        ril = ritemp;
    }
    const double f = ripl / ril;

    double kMu = 0.0;
    double kMu1 = 0.0;
    if (x < kXMin) {
        if (!TemmeSeries(x, mu, kMu, kMu1)) {
            NoConvergence(i, k, "K series did not converge");
            return;
        }
    } else if (!SteedCF2(x, mu, kMu, kMu1)) {
        NoConvergence(i, k, "K continued fraction did not converge");
        return;
    }

    // Wronskian I_mu K'_mu - I'_mu K_mu = -1/x.
    const double kMuPrime = mu * xi * kMu - kMu1;
    const double iMu = xi / (f * kMu - kMuPrime);
    i = iMu * ril1 / ril;
    for (int l = 1; l <= nl; ++l) {
        const double next = (mu + l) * xi2 * kMu1 + kMu;
        kMu = kMu1;
        kMu1 = next;
    }
    k = kMu;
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
