#include "tavix/families/Model42/LinearComposite.h"

#include <cmath>
#include <limits>

namespace tavix::Model42 {

namespace {

// The seven-point Kronrod extension of the three-point Gauss-Legendre rule on
// [-1, 1] (its nodes +-x and weights w, the Gauss points among them).
constexpr double KronrodX[] = {0.96049126870802028342, 0.77459666924148337704,
                               0.43424374934680255800, 0.0};
constexpr double KronrodW[] = {0.10465622602646726519, 0.26848808986833344073,
                               0.40139741477596222291, 0.45091653865847414235};

// The three intervals in u, each halved, each half cut into seven panels.
constexpr double Breaks[] = {0.0, 0.99, 0.999, 1.0};
constexpr int Panels = 7;

constexpr TReflectionRule MakeRule() {
    TReflectionRule rule{};
    int n = 0;
    for (int interval = 0; interval < 3; ++interval) {
        const double a = Breaks[interval];
        const double half = (Breaks[interval + 1] - a) / 2.0;
        for (int side = 0; side < 2; ++side) {
            const double lo = a + side * half;
            const double width = half / Panels;
            for (int j = 0; j < Panels; ++j) {
                const double mid = lo + (j + 0.5) * width;
                for (int i = 0; i < 7; ++i) {
                    // nodes -x0, -x1, -x2, 0, x2, x1, x0
                    const int k = i < 3 ? i : 6 - i;
                    const double x = i < 3 ? -KronrodX[k] : KronrodX[k];
                    rule.U[n] = mid + 0.5 * width * x;
                    rule.Weight[n] = 0.5 * width * KronrodW[k];
                    ++n;
                }
            }
        }
    }
    return rule;
}

constexpr TReflectionRule Rule = MakeRule();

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
    const double rate = 1.0 - 2.0 * ld;
    const double sm = s / m;
    double sum = 0.0;
    for (int n = 0; n < ReflectionNodes; ++n) {
        const double u = Rule.U[n];
        const double t = 1.0 / u - 1.0;
        const double p = std::sqrt(t * t + s);
        const double q = std::sqrt(t * t + sm);
        // the integrand in t over u^2: its denominator u^2 P (P + M Q), with
        // u^2 P^2 = (1 - u)^2 + s u^2 written without t
        const double uu = u * u;
        const double f =
            std::exp(rate * p) * (p - m * q) / (m * uu * p * q + (1.0 - u) * (1.0 - u) + s * uu);
        sum += Rule.Weight[n] * f;
    }
    return sum;
}

} // namespace tavix::Model42
