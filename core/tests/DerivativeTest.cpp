#include "tavix/core/Derivative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace tavix {
namespace {

// Points 1..n of a logarithmic grid with the given points per decade.
TaryDouble LogGrid(int n, double first, int perDecade) {
    TaryDouble x(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        x[static_cast<size_t>(i)] = first * std::pow(10.0, (i - 1.0) / perDecade);
    }
    return x;
}

TaryDouble Apply(const TaryDouble& x, double (*f)(double)) {
    TaryDouble y(x.size(), 0.0);
    for (size_t i = 1; i < x.size(); ++i) {
        y[i] = f(x[i]);
    }
    return y;
}

TEST(WindowDerivative, LinearDataHasItsSlopeEverywhere) {
    // Even spacing (1..10 h), a logarithmic grid and an uneven one: a straight
    // line's derivative is its slope at the central points and, after the end
    // scaling, at both ends too.
    TaryDouble hours(11);
    for (size_t i = 1; i <= 10; ++i) {
        hours[i] = static_cast<double>(i);
    }
    const TaryDouble uneven{0, 0.1, 0.13, 0.5, 0.52, 0.9, 1.7, 2.0, 3.9, 4.4, 8.0, 8.1, 20};
    for (const TaryDouble& x : {hours, LogGrid(40, 0.01, 10), uneven}) {
        const int n = static_cast<int>(x.size()) - 1;
        SCOPED_TRACE(::testing::Message() << n << " points");
        TaryDouble y = Apply(x, [](double t) { return 2 * t + 3; });
        TaryDouble d = WindowDerivative(n, x, y);
        ASSERT_EQ(d.size(), x.size());
        EXPECT_EQ(d[0], 0);
        TaryDouble logD = LogDerivative(n, x, y);
        for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
            EXPECT_NEAR(d[i], 2, 1e-9) << "point " << i;
            EXPECT_NEAR(logD[i], 2 * x[i], 1e-8) << "point " << i;
        }
    }
}

TEST(WindowDerivative, SemilogDataAgainstTheExactDerivative) {
    // dp = m ln t + c: the exact log derivative t dp/dt is m. With 25 points per
    // decade (ratio q = 10^0.04) the window takes the third neighbour on either
    // side, so a central point gives exactly m * 6 ln q / (q^3 - q^-3); the
    // rescaled ends join that value.
    const double m = 0.75;
    const int n = 101;
    const TaryDouble t = LogGrid(n, 0.001, 25);
    const TaryDouble dp = Apply(t, [](double x) { return 0.75 * std::log(x) + 4; });
    const double q = std::pow(10.0, 0.04);
    const double central = m * 6 * std::log(q) / (q * q * q - 1 / (q * q * q));
    TaryDouble d;
    LogDerivative(n, t, dp, d);
    for (size_t i = 2; i <= static_cast<size_t>(n); ++i) {
        EXPECT_NEAR(d[i], central, 1e-9) << "point " << i;
        EXPECT_NEAR(d[i], m, 0.015 * m) << "point " << i;
    }
    // The first point copies the derivative (not the log derivative) of the second.
    EXPECT_NEAR(d[1], central * t[1] / t[2], 1e-9);
}

TEST(WindowDerivative, TenPointsADecadeKeepTheNeighboursOnBothSides) {
    // The grid of the model curves: each neighbour lies exactly 0.1 log cycle
    // away and belongs to the window on both sides, so the central log derivative
    // of a semilog line m ln t + c is m * 2 ln q / (q - 1/q), q = 10^0.1, within
    // 1 % of the exact m (the textbook derivative of radial flow; reaching two
    // points back on the left would give 1.10 m); the line-source curve
    // 0.5 E1(1/(4 tD)) has the exact log derivative 0.5 exp(-1/(4 tD)).
    const int n = 61;
    const TaryDouble t = LogGrid(n, 0.01, 10);
    const TaryDouble dp = Apply(t, [](double x) { return 0.5 * std::log(x) + 4; });
    const double q = std::pow(10.0, 0.1);
    const TaryDouble d = LogDerivative(n, t, dp);
    for (size_t i = 2; i <= static_cast<size_t>(n); ++i) {
        EXPECT_NEAR(d[i], 0.5 * 2 * std::log(q) / (q - 1 / q), 1e-9) << "point " << i;
    }
    const TaryDouble td = LogGrid(n, 1.0, 10);
    const TaryDouble pd = Apply(td, [](double x) { return -0.5 * std::expint(-1 / (4 * x)); });
    const TaryDouble dpd = LogDerivative(n, td, pd);
    for (size_t i = 3; i + 1 <= static_cast<size_t>(n); ++i) {
        const double exact = 0.5 * std::exp(-1 / (4 * td[i]));
        EXPECT_NEAR(dpd[i] / exact, 1, 0.01) << "tD " << td[i];
    }
}

TEST(WindowDerivative, PowerLawData) {
    // dp = t^0.5 (linear flow): log derivative 0.5 t^0.5 exactly; the window gives
    // it times 2/(q^1.5 + q^-1.5) = 0.9905 at every point but the first.
    const int n = 81;
    const TaryDouble t = LogGrid(n, 0.01, 25);
    const TaryDouble dp = Apply(t, [](double x) { return std::sqrt(x); });
    TaryDouble d = LogDerivative(n, t, dp);
    for (size_t i = 2; i <= static_cast<size_t>(n); ++i) {
        const double exact = 0.5 * std::sqrt(t[i]);
        EXPECT_NEAR(d[i] / exact, 1, 0.01) << "point " << i;
    }
}

TEST(WindowDerivative, LogSlopeOfTheDerivative) {
    // dp = t^3 on 10..1000 h: dp/dt grows as t^2 (above one throughout), so the
    // slope of lg(dp/dt) against lg t is 2 wherever the second window stays clear
    // of the first point (which copies the second's derivative).
    const int n = 51;
    const TaryDouble t = LogGrid(n, 10, 25);
    const TaryDouble dp = Apply(t, [](double x) { return x * x * x; });
    TaryDouble s;
    DerivativeLogSlope(n, t, dp, s);
    int checked = 0;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        const double v = std::log10(t[i]);
        if (v > 1.4 && v < 2.3) {
            EXPECT_NEAR(s[i], 2, 1e-9) << "point " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    // Straight-line data: dp/dt is constant, its log slope 0.
    const TaryDouble line = Apply(t, [](double x) { return 3 * x + 1; });
    DerivativeLogSlope(n, t, line, s);
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        EXPECT_NEAR(s[i], 0, 1e-9) << "point " << i;
    }
}

TEST(WindowDerivative, ConstantDataGivesZero) {
    const TaryDouble t = LogGrid(30, 0.1, 10);
    const TaryDouble dp(31, 5.0);
    TaryDouble d, s;
    WindowDerivative(30, t, dp, d);
    DerivativeLogSlope(30, t, dp, s);
    for (size_t i = 1; i <= 30; ++i) {
        EXPECT_EQ(d[i], 0);
        EXPECT_EQ(s[i], 0);
    }
}

TEST(WindowDerivative, AbsoluteValuesAndFewPoints) {
    const TaryDouble t = LogGrid(40, 0.1, 10);
    const TaryDouble y = Apply(t, [](double x) { return std::sin(x); });
    TaryDouble d;
    WindowDerivative2(40, t, y, d);
    bool sawSignChange = false;
    TaryDouble plain = WindowDerivative(40, t, y);
    for (size_t i = 1; i <= 40; ++i) {
        EXPECT_GE(d[i], 0);
        EXPECT_EQ(d[i], std::fabs(plain[i]));
        sawSignChange = sawSignChange || plain[i] < 0;
    }
    EXPECT_TRUE(sawSignChange);

    EXPECT_EQ(WindowDerivative(2, TaryDouble{0, 1, 3}, TaryDouble{0, 1, 5}), (TaryDouble{0, 2, 2}));
    EXPECT_EQ(WindowDerivative(2, TaryDouble{0, 1, 1}, TaryDouble{0, 1, 2}),
              (TaryDouble{0, 1000, 1000})); // equal abscissas divide by 0.001
    EXPECT_EQ(WindowDerivative(1, TaryDouble{0, 1}, TaryDouble{0, 1}), (TaryDouble{0, 0}));
    EXPECT_EQ(WindowDerivative(0, TaryDouble{}, TaryDouble{}), (TaryDouble{0}));
    EXPECT_THROW(WindowDerivative(5, t, TaryDouble(3)), std::invalid_argument);
    EXPECT_THROW(WindowDerivative(-1, t, t), std::invalid_argument);
}

TEST(WindowDerivative, VarResizesAndKeepsTrueDenominators) {
    // Three equal times: the plain routine replaces the zero denominators, the
    // Var form divides by zero.
    TaryDouble x{0, 1, 1, 1}, y{0, 1, 2, 3};
    TaryDouble d = WindowDerivative(3, x, y);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(std::isfinite(d[i]));
    }
    TaryDouble dv;
    WindowDerivativeVar(3, x, y, dv);
    EXPECT_FALSE(std::isfinite(dv[1]));

    TaryDouble lx{0, 1, 2, 3, 4, 5, 6, 7}, ly{0, 2, 4, 6, 8, 10, 12, 14, 99, 99};
    WindowDerivativeVar(5, lx, ly, dv);
    EXPECT_EQ(lx.size(), 6u); // cut to n+1
    EXPECT_EQ(ly.size(), 6u);
    for (size_t i = 1; i <= 5; ++i) {
        EXPECT_NEAR(dv[i], 2, 1e-12);
    }
    TaryDouble ex{0, 1}, ey{0, 1};
    WindowDerivativeVar(3, ex, ey, dv);
    EXPECT_EQ(ex, (TaryDouble{0, 1, 0, 0})); // extended with zeros
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The derivative's Jacobian against central differences of the derivative
// itself: a noisy buildup-like record on 200 points a decade (the window's
// central part and both scaled ends), the same with repeated abscissas, a
// short record whose ends overlap (no central part), and two points. The
// central quotient of the piecewise rational derivative is exact to O(h^2)
// and to rounding eps |d| / h; the bound 1e-6 of the row's largest entry
// stands far above both.
TEST(WindowDerivative, JacobianIsTheChangeOfTheDerivativeWithEachPoint) {
    struct TCase {
        const char* Name;
        TaryDouble X, Y;
    };
    std::vector<TCase> cases;
    {
        const int n = 300;
        TaryDouble x = LogGrid(n, 1e-3, 200), y(static_cast<size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double t = x[static_cast<size_t>(i)];
            y[static_cast<size_t>(i)] = std::log(1 + t / 0.01) + 0.01 * std::sin(37.0 * i);
        }
        cases.push_back({"noisy", x, y});
        TaryDouble repeated = x;
        for (int i = 10; i <= n; i += 25) {
            repeated[static_cast<size_t>(i)] = repeated[static_cast<size_t>(i) - 1];
        }
        cases.push_back({"repeated abscissas", repeated, y});
    }
    cases.push_back({"no central part", {0, 1, 1.05, 1.1, 1.15, 1.2}, {0, 1, 2.5, 2.9, 4.2, 5}});
    cases.push_back({"two points", {0, 1, 3}, {0, 2, 7}});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int n = static_cast<int>(c.X.size()) - 1;
        const TWindowJacobian jacobian = WindowDerivativeJacobian(n, c.X, c.Y);
        ASSERT_EQ(jacobian.size(), c.X.size());
        for (int j = 1; j <= n; ++j) {
            const double h = 1e-6 * std::max(std::abs(c.Y[static_cast<size_t>(j)]), 1e-3);
            TaryDouble up = c.Y, down = c.Y;
            up[static_cast<size_t>(j)] += h;
            down[static_cast<size_t>(j)] -= h;
            const TaryDouble du = WindowDerivative(n, c.X, up);
            const TaryDouble dd = WindowDerivative(n, c.X, down);
            for (int i = 1; i <= n; ++i) {
                double analytic = 0, largest = 0;
                for (const auto& [k, v] : jacobian[static_cast<size_t>(i)]) {
                    analytic += k == j ? v : 0;
                    largest = std::max(largest, std::abs(v));
                }
                const double numeric =
                    (du[static_cast<size_t>(i)] - dd[static_cast<size_t>(i)]) / (2 * h);
                ASSERT_NEAR(analytic, numeric, 1e-6 * largest + 1e-12) << "d" << i << "/dy" << j;
            }
        }
    }
}

} // namespace
} // namespace tavix
