// Integrals of K0 and I0.

#include "tavix/core/SpecialIntegrals.h"

#include "BesselSupport.h"
#include "tavix/core/BesselFunctions.h"

#include <algorithm>
#include <cmath>

namespace tavix {

using specfun_detail::kNaN;
using specfun_detail::kPi;
using specfun_detail::Polynomial;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Integral of K0 from 0 to x, our own fits (ascending powers of x).
// [0.2, 1): N/D. Measured: 1.6e-9.
constexpr double kIK0N1[] = {-0.03647738629093525, -10.342936980339376, -104.3902147211084,
                             -148.8598496206729, 6.47775725684544};
constexpr double kIK0D1[] = {-2.042300309045637,  -34.72283628218966, -103.54042272977479,
                             -62.637463941813685, -5.018492194898204, 1.0};
// [1, 2): N/D. Measured: 6.8e-10.
constexpr double kIK0N2[] = {-17.730945564614824, -544.4158854157337, -408.20098371483533,
                             -81.37297029986789};
constexpr double kIK0D2[] = {-169.33276396369683, -412.12880867517373, -201.21971184613096,
                             -64.76736575642104, 1.0};
// [2, 10): N/D. Measured: 9.1e-10.
constexpr double kIK0N3[] = {61.80043853679168, 984.5999955457679, 180.05295024114375,
                             81.32695951121116, 3.300033097957609, 1.57251104852985};
constexpr double kIK0D3[] = {362.7171744389631,  507.10061760939277, 133.14931423984487,
                             50.279865200128775, 2.1635749840376195, 1.0};
// IntegralK0Ext on [0.2, 1): N/D. Measured: 1.1e-12.
constexpr double kIK0ExtN1[] = {0.0005058145395954591, 0.2911830764757514, 6.847438203214115,
                                34.411094386742604,    41.878352549677615, 7.4243175802213575,
                                1.665186028086874};
constexpr double kIK0ExtD1[] = {0.05097137267782459,
                                1.7915073540095159,
                                13.666124160411039,
                                30.730920855857015,
                                21.57636051382341,
                                5.644755022226265,
                                1.0};

// IntegralK0 below 0.2 given l = ln x: the power series of the integral (from
// that of K0) through x^5. Measured on (0, 0.2): 5.4e-9.
double IntegralK0Small(double x, double l) {
    const double x2 = x * x;
    return x * (1.1159315156584124 - l +
                x2 * (0.12077207074931214 - 0.08333333333333333 * l +
                      x2 * (0.005674785986432539 - 0.003125 * l)));
}

// Shared branches x >= 1 of IntegralK0 and IntegralK0Ext.
double IntegralK0Upper(double x) {
    if (x < 2.0) {
        return Polynomial(kIK0N2, x) / Polynomial(kIK0D2, x);
    }
    if (x < 10.0) {
        return Polynomial(kIK0N3, x) / Polynomial(kIK0D3, x);
    }
    // Beyond 40 the tail, below 1e-18, leaves pi/2 unchanged in double precision.
    if (x >= 40.0) {
        return kHalfPi;
    }
    // x >= 10: the large-argument expansion of pi/2 minus the integral, through x^-4.
    // Measured on [10, 700]: 3.1e-9 (at 10).
    return kHalfPi +
           std::sqrt(kPi / (2.0 * x)) * std::exp(-x) *
               (-1.0 + (0.625 + (-1.0078125 + (2.5927734375 - 9.186859130859375 / x) / x) / x) / x);
}

// Integral of I0, our own fits.
// [0, 2): power series through x^13. Measured: 1.9e-9.
constexpr double kII0Series[] = {1.0,
                                 1.0 / 12.0,
                                 0.003125,
                                 6.200396825396825e-05,
                                 7.535204475308642e-07,
                                 6.165167297979798e-09,
                                 3.622694459283001e-11};
// [2, 10): exp(x) N/D. Measured: 4.7e-9.
constexpr double kII0N1[] = {34.61992977580976,  8141.017253652947,  -890.0814144386136,
                             324.9894689283052,  -7.915823992992236, 2.1752098240202087,
                             0.02409191497971393};
constexpr double kII0D1[] = {8274.546889932642,
                             7140.569494675153,
                             2921.140545800555,
                             582.1917515408036,
                             99.60946628860829,
                             5.814663068677759,
                             1.0};
// [10, 15): exp(x) N/D. Measured: 1.3e-9.
constexpr double kII0N2[] = {1780.773754206371, -303.87486959251453, 37.91744723338455,
                             4.527495123914837, 0.01276506594173146};
constexpr double kII0D2[] = {2268.2221247465523, 942.0435860372703, -254.3531919432692,
                             56.65145441891923, 1.0};
// [15, 20): exp(x)/sqrt(x) times a polynomial. Measured: 4.2e-9.
constexpr double kII0P3[] = {0.6172787994749094,     -0.05326866718283696,   0.006719318766425351,
                             -0.000507688431789131,  2.3989120832972805e-05, -6.983127648095733e-07,
                             1.1501873691857418e-08, -8.22890017770896e-11};
// [20, 25): exp(x)/sqrt(x) times a polynomial. Measured: 2.9e-10.
constexpr double kII0P4[] = {
    0.5350744318851884,    -0.024186127390557876,   0.0022926863374882066, -0.00013197215376215115,
    4.787202378584024e-06, -1.0750072220987648e-07, 1.370522384248806e-09, -7.608361881481032e-12};
// [25, ...): exp(x) x^-11.5 times a polynomial of degree 11, the large-argument
// expansion exp(x)/sqrt(2 pi x) (1 + 0.625/x + ...) through x^-11.
// Measured on [25, 700]: 4.0e-9.
constexpr double kII0P5[] = {3787500.5790569545, 360693.3931292656,   37963.1055410993,
                             4465.103425527478,  595.0240311146981,   91.43611808690842,
                             16.58322237536213,  3.665026531391763,   1.0343669477205115,
                             0.4020590169670689, 0.24933892525089543, 0.3989422804014327};

double IntegralI0Positive(double x) {
    if (x < 2.0) {
        return x * Polynomial(kII0Series, x * x);
    }
    if (x < 10.0) {
        return std::exp(x) * Polynomial(kII0N1, x) / Polynomial(kII0D1, x);
    }
    if (x < 15.0) {
        return std::exp(x) * Polynomial(kII0N2, x) / Polynomial(kII0D2, x);
    }
    if (x < 20.0) {
        return std::exp(x) / std::sqrt(x) * Polynomial(kII0P3, x);
    }
    if (x < 25.0) {
        return std::exp(x) / std::sqrt(x) * Polynomial(kII0P4, x);
    }
    return std::exp(x) * std::pow(x, -11.5) * Polynomial(kII0P5, x);
}

// Romberg integration of f over [a, b] with the caller's work table.
template <typename F>
double Romberg(TRombergWork& w, F f, double a, double b, double tol) {
    auto& t = w.Table;
    const double h = b - a;
    t[1][1] = 0.5 * h * (f(a) + f(b));
    for (int j = 2; j <= TRombergWork::MaxLevel; ++j) {
        const int n = static_cast<int>(w.Counts[j - 1]);
        double sum = 0.0;
        for (int k = 1; k <= n; ++k) {
            sum += f(a + (k - 0.5) * h / n);
        }
        t[j][1] = 0.5 * t[j - 1][1] + h / w.Counts[j] * sum;
        for (int i = 2; i <= j; ++i) {
            t[j][i] = (t[j][i - 1] * w.Factors[i] - t[j - 1][i - 1]) / (w.Factors[i] - 1.0);
        }
        if (j >= 3 && std::fabs(t[j][j] - t[j - 1][j - 1]) < tol) {
            w.Settled = true;
            return t[j - 1][j - 1];
        }
    }
    w.Settled = false;
    return t[TRombergWork::MaxLevel][TRombergWork::MaxLevel];
}

} // namespace

double IntegralK0(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    if (x <= 0.0) {
        return 0.0;
    }
    if (x < 0.2) {
        return IntegralK0Small(x, std::log(x));
    }
    if (x < 1.0) {
        return Polynomial(kIK0N1, x) / Polynomial(kIK0D1, x);
    }
    return IntegralK0Upper(x);
}

void IntegralK0HalfSteps(double h, int count, double* out) {
    if (!(h > 0.0) || !std::isfinite(h)) {
        for (int k = 0; k < count; ++k) {
            out[k] = IntegralK0((k + 0.5) * h);
        }
        return;
    }
    // ln(k + 1/2) for the small arguments' logarithms, ln h + ln(k + 1/2).
    static const auto logHalves = [] {
        std::array<double, 64> logs{};
        for (std::size_t k = 0; k < logs.size(); ++k) {
            logs[k] = std::log(static_cast<double>(k) + 0.5);
        }
        return logs;
    }();
    const double logH = std::log(h);
    // The arguments rise with k: each range of IntegralK0 is one plain loop.
    int k = 0;
    auto rangeEnd = [&](double bound) {
        int end = k;
        while (end < count && (end + 0.5) * h < bound) {
            ++end;
        }
        return end;
    };
    for (const int end = rangeEnd(0.2); k < end; ++k) {
        const double l =
            k < static_cast<int>(logHalves.size()) ? logH + logHalves[k] : std::log((k + 0.5) * h);
        out[k] = IntegralK0Small((k + 0.5) * h, l);
    }
    for (const int end = rangeEnd(1.0); k < end; ++k) {
        const double x = (k + 0.5) * h;
        out[k] = Polynomial(kIK0N1, x) / Polynomial(kIK0D1, x);
    }
    for (const int end = rangeEnd(2.0); k < end; ++k) {
        const double x = (k + 0.5) * h;
        out[k] = Polynomial(kIK0N2, x) / Polynomial(kIK0D2, x);
    }
    for (const int end = rangeEnd(10.0); k < end; ++k) {
        const double x = (k + 0.5) * h;
        out[k] = Polynomial(kIK0N3, x) / Polynomial(kIK0D3, x);
    }
    for (; k < count; ++k) {
        out[k] = IntegralK0Upper((k + 0.5) * h);
    }
}

double IntegralK0Ext(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    if (x <= 0.0) {
        return 0.0;
    }
    if (x < 0.2) {
        // Power series through x^7. Measured on (0, 0.2): 2.8e-12.
        const double l = std::log(x);
        const double x2 = x * x;
        return x * (1.1159315156584124 - l +
                    x2 * (0.12077207074931214 - 0.08333333333333333 * l +
                          x2 * (0.005674785986432539 - 0.003125 * l +
                                x2 * (0.0001297198655660273 - 6.200396825396825e-05 * l))));
    }
    if (x < 1.0) {
        return Polynomial(kIK0ExtN1, x) / Polynomial(kIK0ExtD1, x);
    }
    return IntegralK0Upper(x);
}

double IntegralK0Series(double x) {
    // The power series of the integral, summed term by term (the shared kernel's).
    // Measured relative error: 3.4e-16 on (0, 2], growing by cancellation to
    // 3.4e-11 below 10 and 2.8e-8 at 20.
    if (x > 20.0) {
        return kHalfPi;
    }
    if (x == 0.0) {
        return 0.0;
    }
    return specfun::IntegralK0PowerSeries(x);
}

double IntegralK0Series2(double x) {
    return IntegralK0Series(x);
}

double IntegralI0(double x) {
    if (std::isnan(x)) {
        return kNaN;
    }
    return x < 0.0 ? -IntegralI0Positive(-x) : IntegralI0Positive(x);
}

TRombergWork::TRombergWork() {
    double count = 1.0;
    double factor = 1.0;
    for (int j = 1; j <= MaxLevel; ++j) {
        Counts[j] = count;
        Factors[j] = factor;
        count *= 2.0;
        factor *= 4.0;
    }
}

double RombergK0Segment(TRombergWork& work, double s, double y2, double lo, double hi, double tol) {
    work.Settled = true;
    if (!(s > 0.0) || std::isnan(y2) || std::isnan(lo) || std::isnan(hi) || std::isnan(tol)) {
        return kNaN;
    }
    const double r = 625.0 / s - y2;
    if (r <= 0.0) {
        return 0.0;
    }
    const double root = std::sqrt(r);
    const double a = std::max(lo, -root);
    const double b = std::min(hi, root);
    if (!(a < b)) {
        return 0.0; // [lo, hi] lies wholly where K0 is negligible
    }
    const auto f = [s, y2](double u) { return BesselKn(0.0, std::sqrt(s * (y2 + u * u))); };
    return Romberg(work, f, a, b, tol);
}

double RombergK0SegmentShifted(TRombergWork& work, double s, double y2, double c, double lo,
                               double hi, double tol) {
    work.Settled = true;
    if (!(s > 0.0) || std::isnan(y2) || std::isnan(c) || std::isnan(lo) || std::isnan(hi) ||
        std::isnan(tol)) {
        return kNaN;
    }
    const double r = 625.0 / s - y2;
    if (!(r > 0.0)) {
        return 0.0;
    }
    const double root = std::sqrt(r);
    if (!(c - root < hi && c + root > lo)) {
        return 0.0;
    }
    const double a = std::max(c - root, lo);
    const double b = std::min(c + root, hi);
    const auto f = [s, y2, c](double u) {
        const double d = c - u;
        return BesselKn(0.0, std::sqrt(s * (y2 + d * d)));
    };
    return Romberg(work, f, a, b, tol);
}

double K0IntegralThreePanel(double c, double b, double a) {
    // With t = a sinh(u) the integrand becomes a cosh(u) K0(a b cosh u), smooth in
    // u; 16-point Gauss-Legendre on panels of width at most 1 in u, stopped where
    // a b cosh(u) passes 700 (K0 below 1e-300). a = 0 is the plain integral of K0.
    // Measured against mpmath quadrature: 4.7e-8 (the error of BesselK0).
    if (std::isnan(a) || std::isnan(b) || std::isnan(c)) {
        return kNaN;
    }
    if (c == 0.0) {
        return 0.0;
    }
    if (!(b > 0.0) || c < 0.0) {
        return kNaN;
    }
    a = std::fabs(a);
    if (a == 0.0) {
        return IntegralK0Series2(b * c) / b;
    }
    static constexpr double nodes[] = {0.09501250983763745, 0.2816035507792589, 0.45801677765722737,
                                       0.6178762444026438,  0.755404408355003,  0.8656312023878318,
                                       0.9445750230732326,  0.9894009349916499};
    static constexpr double weights[] = {
        0.18945061045506859, 0.1826034150449236,  0.16915651939500262,  0.14959598881657676,
        0.12462897125553403, 0.09515851168249259, 0.062253523938647706, 0.027152459411754037};
    const double ab = a * b;
    double upper = std::asinh(c / a);
    if (ab < 700.0) {
        upper = std::min(upper, std::acosh(700.0 / ab));
    } else {
        return 0.0;
    }
    // a b so small that it underflows, with c / a beyond the range: the panels
    // would have no end, and their count no integer value.
    if (!std::isfinite(upper)) {
        return kNaN;
    }
    const auto f = [a, ab](double u) {
        const double ch = std::cosh(u);
        return a * ch * BesselK0(ab * ch);
    };
    const int panels = std::clamp(static_cast<int>(std::ceil(upper)), 1, 64);
    const double width = upper / panels;
    double total = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = (p + 0.5) * width;
        const double half = 0.5 * width;
        double sum = 0.0;
        for (int k = 0; k < 8; ++k) {
            sum += weights[k] * (f(mid - half * nodes[k]) + f(mid + half * nodes[k]));
        }
        total += half * sum;
    }
    return total;
}

} // namespace tavix
