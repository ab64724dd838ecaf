#include "tavix/families/Model42/LinearComposite.h"

#include "tavix/families/common/ScaledBessel.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::Model42 {

namespace {

// The eight-point Gauss-Legendre rule on [-1, 1].
constexpr double GaussX[] = {-0.9602898564975362,  -0.7966664774136267, -0.525532409916329,
                             -0.18343464249564978, 0.18343464249564978, 0.525532409916329,
                             0.7966664774136267,   0.9602898564975362};
constexpr double GaussW[] = {0.10122853629037669, 0.22238103445337434, 0.31370664587788705,
                             0.36268378337836177, 0.36268378337836177, 0.31370664587788705,
                             0.22238103445337434, 0.10122853629037669};
// The panels in y: fine near 0, where R changes fastest for M far from 1 and
// e^(-a (cosh y - 1)) falls off for large a.
constexpr double Edges[] = {0.0, 0.02, 0.06, 0.15, 0.3, 0.6,  1.0,
                            1.6, 2.5,  4.0,  6.0,  9.0, 13.0, 19.0};
constexpr int Panels = 13;
static_assert(Panels * 8 == ReflectionNodes);

constexpr TReflectionRule MakeRule() {
    TReflectionRule rule{};
    for (int p = 0; p < Panels; ++p) {
        const double mid = (Edges[p] + Edges[p + 1]) / 2.0;
        const double half = (Edges[p + 1] - Edges[p]) / 2.0;
        for (int i = 0; i < 8; ++i) {
            rule.Y[p * 8 + i] = mid + half * GaussX[i];
            rule.Weight[p * 8 + i] = half * GaussW[i];
        }
    }
    return rule;
}

constexpr TReflectionRule Rule = MakeRule();

// cosh y - 1 and sinh^2 y at the rule's nodes.
struct TNodeValues {
    std::array<double, ReflectionNodes> CoshLessOne;
    std::array<double, ReflectionNodes> SinhSquared;
};
const TNodeValues& NodeValues() {
    static const TNodeValues values = [] {
        TNodeValues v{};
        for (int k = 0; k < ReflectionNodes; ++k) {
            const double sh = std::sinh(Rule.Y[k] / 2.0);
            v.CoshLessOne[k] = 2.0 * sh * sh;
            v.SinhSquared[k] = std::sinh(Rule.Y[k]) * std::sinh(Rule.Y[k]);
        }
        return v;
    }();
    return values;
}

// The two ranges of ln a and their Chebyshev series.
constexpr double SmallestA = 1e-10;
constexpr double SplitA = 0.05;
constexpr double LargestA = 40.0;
constexpr int Terms = 24;

// F(a) by the rule, with R - R_inf at the nodes.
double RuleF(double a, const std::array<double, ReflectionNodes>& reflection) {
    const TNodeValues& v = NodeValues();
    double sum = 0.0;
    for (int k = 0; k < ReflectionNodes; ++k) {
        sum += Rule.Weight[k] * std::exp(-a * v.CoshLessOne[k]) * reflection[k];
    }
    return sum;
}

struct TSeries {
    double Lo = 0.0;
    double Hi = 0.0;
    std::array<double, Terms> C{};

    double operator()(double x) const {
        const double t = (2.0 * x - Lo - Hi) / (Hi - Lo);
        double b1 = 0.0;
        double b2 = 0.0;
        for (int j = Terms - 1; j >= 1; --j) {
            const double b = 2.0 * t * b1 - b2 + C[j];
            b2 = b1;
            b1 = b;
        }
        return t * b1 - b2 + 0.5 * C[0];
    }
};

// F on [lo, hi] of ln a as a Chebyshev series through its values at the
// Chebyshev points.
TSeries Fit(double lo, double hi, const std::array<double, ReflectionNodes>& reflection) {
    TSeries series{lo, hi, {}};
    std::array<double, Terms> f{};
    for (int k = 0; k < Terms; ++k) {
        const double t = std::cos(std::numbers::pi * (k + 0.5) / Terms);
        f[k] = RuleF(std::exp(lo + (t + 1.0) / 2.0 * (hi - lo)), reflection);
    }
    for (int j = 0; j < Terms; ++j) {
        double c = 0.0;
        for (int k = 0; k < Terms; ++k) {
            c += f[k] * std::cos(std::numbers::pi * j * (k + 0.5) / Terms);
        }
        series.C[j] = 2.0 * c / Terms;
    }
    return series;
}

// F for one M, as each thread keeps it for the last M it met.
struct TReflectionFit {
    double M = std::numeric_limits<double>::quiet_NaN();
    TSeries Small;
    TSeries Large;
};

const TReflectionFit& FitFor(double m) {
    thread_local TReflectionFit fit;
    if (fit.M != m) {
        const TNodeValues& v = NodeValues();
        std::array<double, ReflectionNodes> reflection{};
        for (int k = 0; k < ReflectionNodes; ++k) {
            // R - R_inf = 2 M (M - 1)/((M cosh y + M q)(cosh y + M q)(1 + M)), Mq =
            // sqrt(M^2 sinh^2 y + M): no cancellation where R is near R_inf
            const double c = 1.0 + v.CoshLessOne[k];
            const double mq = std::sqrt(m * m * v.SinhSquared[k] + m);
            reflection[k] = 2.0 * m * (m - 1.0) / ((m * c + mq) * (c + mq) * (1.0 + m));
        }
        fit.Small = Fit(std::log(SmallestA), std::log(SplitA), reflection);
        fit.Large = Fit(std::log(SplitA), std::log(LargestA), reflection);
        fit.M = m;
    }
    return fit;
}

} // namespace

const TReflectionRule& ReflectionRule() {
    return Rule;
}

double ReflectionIntegral(double s, double m, double ld) {
    if (!(s > 0.0 && m > 0.0 && ld > 0.5) || !std::isfinite(s + m + ld)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (m == 1.0) {
        return 0.0; // P - M Q vanishes: no reflection
    }
    const double a = (2.0 * ld - 1.0) * std::sqrt(s);
    const double far = (1.0 - m) / (1.0 + m);
    // R_inf K0(a) + e^(-a) F(a), K0(a) = e^(-a) K0e(a)
    double scaled = far * families::ScaledBesselK0(a);
    if (a <= LargestA) {
        const TReflectionFit& fit = FitFor(m);
        const double x = std::log(std::max(a, SmallestA));
        scaled += x < std::log(SplitA) ? fit.Small(x) : fit.Large(x);
    }
    return std::exp(-a) * scaled;
}

} // namespace tavix::Model42
