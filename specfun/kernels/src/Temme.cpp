// Temme's method for I_nu and K_nu of real order (see Temme.h).

#include "tavix/specfun/kernels/Temme.h"

#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace tavix::specfun {
namespace {

// Chebyshev coefficients on [-1, 1] in t = 8 mu^2 - 1 of gam1 and gam2
// (Numerical Recipes, beschb). Only the first five of each are summed; the
// neglected ones bound the error by 4e-11 (gam1) and 2.5e-10 (gam2).
constexpr double kGamma1Coefficients[] = {
    -1.142022680371168, 0.0065165112670737, 0.0003087090173086, -3.4706269649e-06,
    6.9437664e-09,      3.67795e-11,        -1.356e-13};
constexpr double kGamma2Coefficients[] = {
    1.843740587300905, -0.0768528408447867, 0.0012719271366546, -4.9717367042e-06,
    -3.31261198e-08,   2.423096e-10,        -1.702e-13,         -1.49e-15};
constexpr int kChebyshevTermsUsed = 5;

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

TTemmeGammas FromGam1Gam2(double mu, double gam1, double gam2) {
    TTemmeGammas g;
    g.Gam1 = gam1;
    g.Gam2 = gam2;
    g.GamPlus = gam2 - mu * gam1;
    g.GamMinus = gam2 + mu * gam1;
    return g;
}

// K_mu and K_mu+1 for x < 2 by Temme's series.
bool TemmeSeries(double x, double mu, const TTemmeAccuracy& a, double& kMu, double& kMu1) {
    const double x2 = 0.5 * x;
    const double piMu = kPi * mu;
    const double fact = std::fabs(piMu) < a.Eps ? 1.0 : piMu / std::sin(piMu);
    double d = -std::log(x2);
    double e = mu * d;
    const double fact2 = std::fabs(e) < a.Eps ? 1.0 : std::sinh(e) / e;
    const TTemmeGammas g = a.Gammas(mu);
    double ff = fact * (g.Gam1 * std::cosh(e) + g.Gam2 * fact2 * d);
    double sum = ff;
    e = std::exp(e);
    double p = 0.5 * e / g.GamPlus;
    double q = 0.5 / (e * g.GamMinus);
    double c = 1.0;
    d = x2 * x2;
    double sum1 = p;
    const double mu2 = mu * mu;
    for (int i = 1; i <= a.MaxSteps; ++i) {
        const double di = i;
        ff = (di * ff + p + q) / (di * di - mu2);
        c *= d / di;
        p /= di - mu;
        q /= di + mu;
        const double del = c * ff;
        sum += del;
        sum1 += c * (p - di * ff);
        if (std::fabs(del) < std::fabs(sum) * a.Eps) {
            kMu = sum;
            kMu1 = sum1 * (2.0 * (1.0 / x));
            return true;
        }
    }
    return false;
}

// K_mu and K_mu+1 for x >= 2 by Steed's continued fraction CF2.
bool SteedFraction(double x, double mu, const TTemmeAccuracy& a, double& kMu, double& kMu1) {
    double b = 2.0 * (1.0 + x);
    double d = 1.0 / b;
    double h = d;
    double delh = d;
    double q1 = 0.0;
    double q2 = 1.0;
    const double a1 = 0.25 - mu * mu;
    double q = a1;
    double c = a1;
    double an = -a1;
    double s = 1.0 + q * delh;
    for (int i = 2; i <= a.MaxSteps; ++i) {
        an -= 2.0 * (i - 1);
        c = -an * c / i;
        const double qnew = (q1 - b * q2) / an;
        q1 = q2;
        q2 = qnew;
        q += c * qnew;
        b += 2.0;
        d = 1.0 / (b + an * d);
        delh = (b * d - 1.0) * delh;
        h += delh;
        const double dels = q * delh;
        s += dels;
        if (std::fabs(dels / s) < a.Eps) {
            h = a1 * h;
            kMu = std::sqrt(kPi / (2.0 * x)) * std::exp(-x) / s;
            kMu1 = kMu * (mu + x + 0.5 - h) * (1.0 / x);
            return true;
        }
    }
    return false;
}

} // namespace

TTemmeGammas TemmeGammasChebyshev(double mu) {
    const double t = 8.0 * mu * mu - 1.0;
    return FromGam1Gam2(mu, ChebyshevEval(kGamma1Coefficients, kChebyshevTermsUsed, t, -1.0, 1.0),
                        ChebyshevEval(kGamma2Coefficients, kChebyshevTermsUsed, t, -1.0, 1.0));
}

ETemmeStatus BesselIKTemme(double nu, double x, const TTemmeAccuracy& a, double& i, double& k) {
    if (!(nu >= 0.0 && nu <= kTemmeMaxOrder) || !(x > 0.0)) {
        return ETemmeStatus::OutOfDomain;
    }
    const int nl = static_cast<int>(nu + 0.5);
    const double mu = nu - nl;
    const double xi = 1.0 / x;
    const double xi2 = 2.0 * xi;

    // CF1: f = I'_nu/I_nu.
    double h = nu * xi;
    if (h < a.FpMin) {
        h = a.FpMin;
    }
    double b = xi2 * nu;
    double d = 0.0;
    double c = h;
    bool converged = false;
    for (int step = 1; step <= a.MaxSteps; ++step) {
        b += xi2;
        d = 1.0 / (b + d);
        c = b + 1.0 / c;
        const double del = c * d;
        h = del * h;
        if (std::fabs(del - 1.0) < a.Eps) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        return ETemmeStatus::RatioNotConverged;
    }

    // Downward recurrence of unnormalised I and I' from nu to mu.
    double ril = a.FpMin;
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
    if (x < 2.0) {
        if (!TemmeSeries(x, mu, a, kMu, kMu1)) {
            return ETemmeStatus::SeriesNotConverged;
        }
    } else if (!SteedFraction(x, mu, a, kMu, kMu1)) {
        return ETemmeStatus::FractionNotConverged;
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
    return ETemmeStatus::Converged;
}

} // namespace tavix::specfun
