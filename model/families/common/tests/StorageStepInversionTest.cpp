// The changing-storage laws inverted in time: the pressure table's
// interpolation in ln x on a storage line, a logarithmic and an exponential
// pressure, and the law's convolution of pressures whose product with the
// law's factor inverts in closed form, at storage ratios up to 1000.

#include "tavix/families/common/StorageStepInversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace tavix::families;

namespace {

TLogTable TableOf(const std::function<double(double)>& p, double first, double last) {
    const int n = TLogTable::PointCount(first, last);
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        values[static_cast<std::size_t>(j)] = p(TLogTable::PointAt(first, j));
    }
    return TLogTable(first, std::move(values));
}

// The largest relative miss of the table over 2000 points a decade between its
// first point and last (the grid's own points and the half-steps between them
// included).
double WorstMiss(const std::function<double(double)>& p, double first, double last) {
    const TLogTable table = TableOf(p, first, last);
    EXPECT_GE(table.Last(), last);
    double worst = 0.0;
    const int n = static_cast<int>(2000.0 * std::log10(last / first));
    for (int i = 0; i <= n; ++i) {
        const double x = first * std::pow(last / first, static_cast<double>(i) / n);
        worst = std::max(worst, std::abs(table(x) / p(x) - 1.0));
    }
    return worst;
}

// The rule's error is the eighth derivative of P in u = ln x times h^8/8! and
// the nodes' product (h = ln2/3): some 3e-7 of e^u (a storage line, worst near
// the first point, where the rule is one-sided), 1e-6 where a line bends into a
// constant (the approach to a constant-pressure boundary's level); a P linear in
// u (the radial flow's ln x) is reproduced to rounding.
TEST(StorageStepInversion, TableInterpolatesInLogTime) {
    const struct {
        const char* What;
        std::function<double(double)> P;
        double Bound;
    } cases[] = {
        {"storage line", [](double x) { return 0.01 * x; }, 5e-7},
        {"log", [](double x) { return 0.5 * (std::log(x) + 0.80907) + 2.0; }, 1e-13},
        {"exponential", [](double x) { return -std::expm1(-x / 300.0); }, 3e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_LT(WorstMiss(c.P, 1e2, 1e8), c.Bound) << WorstMiss(c.P, 1e2, 1e8);
    }
    // Below its first point the table is the storage line through it; 0 at 0.
    const TLogTable line = TableOf([](double x) { return 3.0 * x; }, 1.0, 100.0);
    EXPECT_DOUBLE_EQ(line(0.25), 0.75);
    EXPECT_EQ(line(0.0), 0.0);
    EXPECT_EQ(line(-1.0), 0.0);
}

// Pressures whose product with the factor 1 + a s g(tau s) inverts in closed
// form: P = t gives t + a e(t) (e the law's change), P = 1 - exp(-b t) gives P
// + a b (k * exp(-b .))(t), F: (exp(-t/tau) - exp(-b t))/(tau (b - 1/tau)),
// H: exp(-b t + b^2 tau^2/4) (erf(t/tau - b tau/2) + erf(b tau/2)). The
// storage ratio 1 + a k(0) from 1/10 to 1000, the times from a thousandth of
// tau to a thousand tau.
TEST(StorageStepInversion, ConvolutionAgainstClosedForms) {
    const double tau = 1e4;
    const double b = 1.0 / (3.0 * tau);
    for (const TStorageKind kind : {TStorageKind::F, TStorageKind::H}) {
        const double k0 =
            kind == TStorageKind::F ? 1.0 / tau : 2.0 / (std::sqrt(std::numbers::pi) * tau);
        for (const double ratio : {0.1, 2.0, 1000.0}) {
            SCOPED_TRACE((kind == TStorageKind::F ? "F ratio " : "H ratio ") +
                         std::to_string(ratio));
            const TStorageStep step = StorageStep(kind, (ratio - 1.0) / k0, tau);
            ASSERT_TRUE(step.Changes);
            const TStorageStepRule rule(step);
            const auto change = [&](double t) {
                return kind == TStorageKind::F ? -std::expm1(-t / tau) : std::erf(t / tau);
            };
            const auto bent = [&](double t) {
                if (kind == TStorageKind::F) {
                    return (std::exp(-t / tau) - std::exp(-b * t)) / (tau * (b - 1.0 / tau));
                }
                const double c = 0.5 * b * tau;
                return std::exp(-b * t + c * c) * (std::erf(t / tau - c) + std::erf(c));
            };
            const double first = 1e-3 * tau;
            const TLogTable line = TableOf([](double x) { return x; }, 1e-3 * first, 2e3 * tau);
            const TLogTable curved =
                TableOf([&](double x) { return -std::expm1(-b * x); }, 1e-3 * first, 2e3 * tau);
            // The table's misses (previous test) times the storage ratio, through
            // the differences P(t) - P(t - v), and 1e-6 of the quadrature's own.
            const double bound = 1e-6 + 2e-7 * ratio;
            for (double t = first; t <= 1e3 * tau; t *= std::sqrt(10.0)) {
                const double p1 = t + step.A * change(t);
                EXPECT_NEAR(rule.Pressure(line, t), p1, bound * p1) << t;
                const double p2 = -std::expm1(-b * t) + step.A * b * bent(t);
                EXPECT_NEAR(rule.Pressure(curved, t), p2, bound * p2) << t;
            }
        }
    }
}

} // namespace
