#include "tavix/core/Derivative.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavix {
namespace {

// The window reaches 0.1 log cycle to either side. Both factors lie just inside
// 10^(+-0.1), so that a point exactly 0.1 log cycle away counts on either side.
// (0.794, the lower factor rounded to three digits, lies beyond 10^-0.1 =
// 0.79433: on a grid of ten points a decade, the grid of every model curve, the
// left neighbour then fell outside the window, the quotient reached two points
// back and the log derivative of a semilog line came out 10 % high.)
constexpr double kUpper = 1.2589;       // +0.1 log cycle
constexpr double kLower = 1.0 / kUpper; // -0.1 log cycle

void CheckArrays(const char* routine, int n, const TaryDouble& x, const TaryDouble& y) {
    if (n == 0) {
        return; // nothing is read
    }
    if (n < 0 || x.size() < static_cast<size_t>(n) + 1 || y.size() < static_cast<size_t>(n) + 1) {
        throw std::invalid_argument(std::string(routine) + ": " + std::to_string(n) +
                                    " points need arrays of at least " + std::to_string(n + 1) +
                                    " elements (x has " + std::to_string(x.size()) + ", y " +
                                    std::to_string(y.size()) + ")");
    }
}

// The window's edges over x[1..n]: the nearest point at or beyond the window
// on either side of a point, within 1..n. On finite ascending abscissas (every
// record and model curve) the edges only move forward with i: both are found
// in one pass each, the same indices as the scans give, instead of a scan of
// the window's width for every point (which made the derivative of a long
// record cost as much as the model).
class TWindowEdges {
public:
    TWindowEdges(int n, const double* x) : N_(n), X_(x) {
        bool ascending = true;
        for (int i = 1; i <= n && ascending; ++i) {
            ascending = std::isfinite(x[i]) && (i == 1 || x[i] >= x[i - 1]);
        }
        if (!ascending) {
            return;
        }
        Lows_.assign(static_cast<size_t>(n) + 1, 1);
        Highs_.assign(static_cast<size_t>(n) + 1, n);
        // m: the points 1..m lie at or below kLower x[i]; q: the first point at
        // or above kUpper x[i].
        int m = 0;
        int q = 1;
        for (int i = 1; i <= n; ++i) {
            while (m < n && x[m + 1] <= kLower * x[i]) {
                ++m;
            }
            while (q <= n && !(x[q] >= kUpper * x[i])) {
                ++q;
            }
            Lows_[static_cast<size_t>(i)] = std::max(1, std::min(m, i - 1));
            Highs_[static_cast<size_t>(i)] = std::min(n, std::max(q, i + 1));
        }
    }
    int Below(int i) const {
        if (!Lows_.empty()) {
            return Lows_[static_cast<size_t>(i)];
        }
        int l = i - 1;
        while (l > 1 && !(X_[l] <= kLower * X_[i])) {
            --l;
        }
        return l;
    }
    int Above(int i) const {
        if (!Highs_.empty()) {
            return Highs_[static_cast<size_t>(i)];
        }
        int r = i + 1;
        while (r < N_ && !(X_[r] >= kUpper * X_[i])) {
            ++r;
        }
        return r;
    }

private:
    int N_;
    const double* X_;
    std::vector<int> Lows_, Highs_;
};

// The central part's first and last points a, b, and the points ja, ib the end
// scales are measured to.
struct TWindowEnds {
    int a, b, ja, ib;
};
TWindowEnds WindowEnds(int n, const double* x, const double* y) {
    TWindowEnds e{n, 1, 0, 0};
    for (int i = 2; i <= n; ++i) {
        if (x[i] >= kUpper * x[1]) {
            e.a = i;
            break;
        }
    }
    for (int i = n - 1; i >= 1; --i) {
        if (x[i] <= kLower * x[n]) {
            e.b = i;
            break;
        }
    }
    e.ja = std::min(e.a + 1, n);
    while (e.ja < n && !(x[e.ja] >= kUpper * x[e.a])) {
        ++e.ja;
    }
    while (e.ja < n && y[e.ja] == y[e.a]) {
        ++e.ja;
    }
    e.ib = std::max(e.b - 1, 1);
    while (e.ib > 1 && !(x[e.ib] <= kLower * x[e.b])) {
        --e.ib;
    }
    return e;
}

// The windowed derivative over x[1..n], y[1..n]. With replace, equal abscissas
// and a flat right end use the replacement denominators.
TaryDouble Window(int n, const double* x, const double* y, bool replace) {
    TaryDouble d(static_cast<size_t>(n) + 1, 0.0);
    if (n < 2) {
        return d;
    }
    if (n == 2) {
        double den = x[2] - x[1];
        if (den == 0 && replace) {
            den = 0.001;
        }
        d[1] = d[2] = (y[2] - y[1]) / den;
        return d;
    }
    const TWindowEdges edges(n, x);
    const auto [a, b, ja, ib] = WindowEnds(n, x, y);

    for (int i = a; i <= b; ++i) {
        int l = edges.Below(i);
        int r = edges.Above(i);
        double den = x[r] - x[l];
        if (den == 0 && replace) {
            den = 0.001;
        }
        d[i] = (y[r] - y[l]) / den;
    }

    // Scales that make the one-sided quotients at the ends join the central curve.
    double leftDen = y[a] - y[ja];
    double rightDen = y[b] - y[ib];
    if (replace && y[b] == y[ib]) {
        // A flat right end (constant data): both scales come out 0 instead of 0/0.
        leftDen = 0.001;
        rightDen = 0.001;
    }
    double sl = (x[a] - x[ja]) * d[a] / leftDen;
    double sr = (x[b] - x[ib]) * d[b] / rightDen;

    for (int i = 1; i <= a - 1; ++i) {
        int r = edges.Above(i);
        double den = x[r] - x[i];
        if (den == 0 && replace) {
            den = 0.01;
        }
        d[i] = sl * (y[r] - y[i]) / den;
    }
    for (int i = b + 1; i <= n; ++i) {
        int l = edges.Below(i);
        double den = x[i] - x[l];
        if (den == 0 && replace) {
            den = 0.01;
        }
        d[i] = sr * (y[i] - y[l]) / den;
    }
    d[1] = d[2];
    return d;
}

} // namespace

void WindowDerivative(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d) {
    CheckArrays("WindowDerivative", n, x, y);
    d = Window(n, x.data(), y.data(), true);
}

TaryDouble WindowDerivative(int n, const TaryDouble& x, const TaryDouble& y) {
    TaryDouble d;
    WindowDerivative(n, x, y, d);
    return d;
}

void WindowDerivativeVar(int n, TaryDouble& x, TaryDouble& y, TaryDouble& d) {
    if (n < 0) {
        throw std::invalid_argument("WindowDerivativeVar: negative point count");
    }
    x.resize(static_cast<size_t>(n) + 1, 0.0);
    y.resize(static_cast<size_t>(n) + 1, 0.0);
    d = Window(n, x.data(), y.data(), false);
}

void WindowDerivative2(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d) {
    WindowDerivative(n, x, y, d);
    for (int i = 1; i <= n; ++i) {
        d[static_cast<size_t>(i)] = std::fabs(d[static_cast<size_t>(i)]);
    }
}

void LogDerivative(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d) {
    TaryDouble w = WindowDerivative(n, x, y);
    for (int i = 1; i <= n; ++i) {
        w[static_cast<size_t>(i)] *= x[static_cast<size_t>(i)];
    }
    d = std::move(w);
}

TaryDouble LogDerivative(int n, const TaryDouble& x, const TaryDouble& y) {
    TaryDouble d;
    LogDerivative(n, x, y, d);
    return d;
}

TWindowJacobian WindowDerivativeJacobian(int n, const TaryDouble& x, const TaryDouble& y) {
    CheckArrays("WindowDerivativeJacobian", n, x, y);
    TWindowJacobian rows(static_cast<size_t>(std::max(n, 0)) + 1);
    if (n < 2) {
        return rows;
    }
    auto row = [&](int i) -> std::vector<std::pair<int, double>>& {
        return rows[static_cast<size_t>(i)];
    };
    if (n == 2) {
        double den = x[2] - x[1];
        if (den == 0) {
            den = 0.001;
        }
        row(1) = row(2) = {{1, -1 / den}, {2, 1 / den}};
        return rows;
    }
    const TWindowEdges edges(n, x.data());
    const auto [a, b, ja, ib] = WindowEnds(n, x.data(), y.data());
    // The central quotients, and d[a], d[b] with their two terms each (zero
    // when the central part is empty).
    TaryDouble d(static_cast<size_t>(n) + 1, 0.0);
    for (int i = a; i <= b; ++i) {
        const int l = edges.Below(i);
        const int r = edges.Above(i);
        double den = x[r] - x[l];
        if (den == 0) {
            den = 0.001;
        }
        d[i] = (y[r] - y[l]) / den;
        row(i) = {{l, -1 / den}, {r, 1 / den}};
    }
    const std::vector<std::pair<int, double>> dA = row(a), dB = row(b);
    const bool flat = y[b] == y[ib];
    const double leftDen = flat ? 0.001 : y[a] - y[ja];
    const double rightDen = flat ? 0.001 : y[b] - y[ib];
    const double cl = x[a] - x[ja], cr = x[b] - x[ib];
    const double sl = cl * d[a] / leftDen, sr = cr * d[b] / rightDen;
    // d s / d y of a scale s = c d[k] / D, D = y[k] - y[other] unless flat.
    auto scaleTerms = [&](const std::vector<std::pair<int, double>>& dk, double c, double dkValue,
                          double den, int k, int other) {
        std::vector<std::pair<int, double>> terms;
        for (const auto& [j, v] : dk) {
            terms.emplace_back(j, c * v / den);
        }
        if (!flat) {
            const double q = c * dkValue / (den * den);
            terms.emplace_back(k, -q);
            terms.emplace_back(other, q);
        }
        return terms;
    };
    const auto dsl = scaleTerms(dA, cl, d[a], leftDen, a, ja);
    const auto dsr = scaleTerms(dB, cr, d[b], rightDen, b, ib);
    // An end point: d = s (y[hi] - y[lo]) / den.
    auto endRow = [&](int lo, int hi, double den, double s,
                      const std::vector<std::pair<int, double>>& ds) {
        std::vector<std::pair<int, double>> terms{{lo, -s / den}, {hi, s / den}};
        const double g = (y[hi] - y[lo]) / den;
        for (const auto& [j, v] : ds) {
            terms.emplace_back(j, g * v);
        }
        return terms;
    };
    for (int i = 1; i <= a - 1; ++i) {
        const int r = edges.Above(i);
        double den = x[r] - x[i];
        if (den == 0) {
            den = 0.01;
        }
        row(i) = endRow(i, r, den, sl, dsl);
    }
    for (int i = b + 1; i <= n; ++i) {
        const int l = edges.Below(i);
        double den = x[i] - x[l];
        if (den == 0) {
            den = 0.01;
        }
        row(i) = endRow(l, i, den, sr, dsr);
    }
    row(1) = row(2);
    return rows;
}

void DerivativeLogSlope(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& s) {
    TaryDouble d = WindowDerivative(n, x, y);
    TaryDouble u(static_cast<size_t>(n) + 1, 0.0);
    TaryDouble v(static_cast<size_t>(n) + 1, 0.0);
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        u[i] = d[i] != 0 ? std::fabs(std::log10(std::fabs(d[i]))) : 0.0;
        v[i] = x[i] > 0 ? std::log10(x[i]) : 0.0;
    }
    WindowDerivative(n, v, u, s);
}

} // namespace tavix
