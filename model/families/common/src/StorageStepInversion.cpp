#include "tavix/families/common/StorageStepInversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavix::families {

namespace {

// Gauss-Legendre, eight nodes on [-1, 1] (the positive half; symmetric).
constexpr std::array<double, 4> Nodes = {0.18343464249564980494, 0.52553240991632898582,
                                         0.79666647741362673959, 0.96028985649753623168};
constexpr std::array<double, 4> Weights = {0.36268378337836198297, 0.31370664587788728734,
                                           0.22238103445337447054, 0.10122853629037625915};

constexpr double StepLn = std::numbers::ln2 / TLogTable::PointsPerOctave;
constexpr int Order = TLogTable::Order;

// The Lagrange basis on the nodes 0..Order-1 as polynomials in y = theta -
// offset (y in [0, 1) the position within the interval from node offset):
// Basis[offset][m][k] is the coefficient of y^k in L_m.
using TBasis = std::array<std::array<std::array<double, Order>, Order>, Order>;

TBasis MakeBasis() {
    TBasis basis{};
    for (int offset = 0; offset < Order; ++offset) {
        for (int m = 0; m < Order; ++m) {
            std::array<double, Order> poly{};
            poly[0] = 1.0;
            int degree = 0;
            for (int q = 0; q < Order; ++q) {
                if (q == m) {
                    continue;
                }
                // times (y + offset - q)/(m - q)
                const double shift = static_cast<double>(offset - q);
                const double scale = 1.0 / static_cast<double>(m - q);
                for (int k = degree + 1; k >= 0; --k) {
                    const double lower = k > 0 ? poly[static_cast<std::size_t>(k - 1)] : 0.0;
                    const double here = k <= degree ? poly[static_cast<std::size_t>(k)] : 0.0;
                    poly[static_cast<std::size_t>(k)] = (lower + shift * here) * scale;
                }
                ++degree;
            }
            basis[static_cast<std::size_t>(offset)][static_cast<std::size_t>(m)] = poly;
        }
    }
    return basis;
}

} // namespace

TLogTable::TLogTable(double first, std::vector<double> values)
    : First_(first), LogFirst_(std::log(first)), Values_(std::move(values)) {
    if (Values_.size() < static_cast<std::size_t>(Order) || !(first > 0.0)) {
        throw std::invalid_argument("a pressure table needs a first time above 0 and " +
                                    std::to_string(Order) + " points");
    }
    // Each interval's interpolating polynomial in its own y, made once: the
    // rule's Order points around it (fewer on one side at the table's ends).
    static const TBasis basis = MakeBasis();
    const int n = Count();
    LastInterval_ = n - 2;
    Coefficients_.assign(static_cast<std::size_t>(n - 1) * Order, 0.0);
    for (int i = 0; i + 1 < n; ++i) {
        const int start = std::clamp(i - (Order / 2 - 1), 0, n - Order);
        const auto& b = basis[static_cast<std::size_t>(i - start)];
        double* c = &Coefficients_[static_cast<std::size_t>(i) * Order];
        for (int m = 0; m < Order; ++m) {
            const double v = Values_[static_cast<std::size_t>(start + m)];
            for (int k = 0; k < Order; ++k) {
                c[k] += b[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)] * v;
            }
        }
    }
}

int TLogTable::PointCount(double first, double last) {
    const double span = std::log(last / first) / StepLn;
    return std::max(static_cast<int>(std::ceil(std::max(span, 0.0))) + Order / 2 + 1, Order);
}

namespace {

// The panels' ends in tau: eight Gauss nodes integrate the kernel times a
// smooth difference to 1e-9 of the kernel's scale on each (the exponential on
// widths of 3 tau, its tail, e^-16 and below, on 8 tau; the Gaussian's on
// 1.3 tau).
constexpr std::array<double, 9> FEnds = {0.0, 3.0, 6.0, 9.0, 12.0, 16.0, 24.0, 32.0, 40.0};
constexpr std::array<double, 6> HEnds = {0.0, 1.3, 2.6, 3.9, 5.2, 6.5};

std::span<const double> EndsOf(TStorageKind kind) {
    return kind == TStorageKind::F ? std::span<const double>(FEnds)
                                   : std::span<const double>(HEnds);
}

constexpr std::size_t PanelNodes = 2 * Nodes.size();
constexpr double TwoOverSqrtPi = 1.12837916709551257390;

// The Gauss nodes of u in [low w, w] as factors of w, their logarithms, and
// their weights in units of w.
struct TGradedNodes {
    std::array<double, PanelNodes> Factor{};
    std::array<double, PanelNodes> LogFactor{};
    std::array<double, PanelNodes> Weight{};
};

TGradedNodes GradedNodes(double low) {
    TGradedNodes nodes;
    const double mid = 0.5 * (1.0 + low);
    const double half = 0.5 * (1.0 - low);
    for (std::size_t j = 0; j < Nodes.size(); ++j) {
        for (std::size_t k = 0; k < 2; ++k) {
            const std::size_t i = 2 * j + k;
            nodes.Factor[i] = k == 0 ? mid - half * Nodes[j] : mid + half * Nodes[j];
            nodes.LogFactor[i] = std::log(nodes.Factor[i]);
            nodes.Weight[i] = half * Weights[j];
        }
    }
    return nodes;
}

} // namespace

TStorageStepRule::TStorageStepRule(const TStorageStep& step) : Step_(step) {
    const std::span<const double> ends = EndsOf(step.Kind);
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const double from = ends[i - 1] * step.Tau;
        const double to = ends[i] * step.Tau;
        const double mid = 0.5 * (from + to);
        const double half = 0.5 * (to - from);
        for (std::size_t j = 0; j < Nodes.size(); ++j) {
            for (const double v : {mid - half * Nodes[j], mid + half * Nodes[j]}) {
                V_.push_back(v);
                W_.push_back(half * Weights[j] * StepKernelSlope(step.Kind, step.Tau, v));
            }
        }
    }
}

double TStorageStepRule::Pressure(const TLogTable& p, double t) const {
    const double tau = Step_.Tau;
    const std::span<const double> ends = EndsOf(Step_.Kind);
    const double pt = p(t);
    const double end = std::min(t, ends.back() * tau);
    double sum = 0.0;
    // The kernel's panels up to the end (their nodes and weights made once);
    // when t is within the reach, the part from the last end before t is graded
    // by quarters in t - v towards 0, where P(t - v) changes on the scale of
    // t - v, down to the table's first point, below which P is linear in t - v.
    std::size_t panels = 0;
    while (panels + 1 < ends.size() && ends[panels + 1] * tau < end) {
        ++panels;
    }
    for (std::size_t i = 0; i < panels * PanelNodes; ++i) {
        sum += W_[i] * (pt - p(t - V_[i]));
    }
    const auto panel = [&](double from, double to) {
        const double mid = 0.5 * (from + to);
        const double half = 0.5 * (to - from);
        double part = 0.0;
        for (std::size_t i = 0; i < Nodes.size(); ++i) {
            for (const double v : {mid - half * Nodes[i], mid + half * Nodes[i]}) {
                part += Weights[i] * (pt - p(t - v)) * StepKernelSlope(Step_.Kind, tau, v);
            }
        }
        sum += half * part;
    };
    // A graded panel u = t - v in [w low, w high] (low/high those of Graded):
    // its nodes' logarithms are ln w plus the panel's own.
    // (|k'| as StepKernelSlope, its divisions made once.)
    const double inverseTau = 1.0 / tau;
    const bool f = Step_.Kind == TStorageKind::F;
    const double slopeScale = (f ? 1.0 : 2.0 * TwoOverSqrtPi) * inverseTau * inverseTau;
    const auto graded = [&](const TGradedNodes& nodes, double w, double logW) {
        double part = 0.0;
        for (std::size_t i = 0; i < PanelNodes; ++i) {
            const double u = w * nodes.Factor[i];
            const double x = (t - u) * inverseTau;
            const double slope = f ? std::exp(-x) : x * std::exp(-x * x);
            part += nodes.Weight[i] * (pt - p.AtLog(u, logW + nodes.LogFactor[i])) * slope;
        }
        sum += w * slopeScale * part;
    };
    const double from = ends[panels] * tau;
    if (end < t) {
        panel(from, end);
    } else {
        static const TGradedNodes quarter = GradedNodes(0.25);
        static const TGradedNodes last = GradedNodes(0.0);
        double w = t - from; // t - v at the graded part's start
        double logW = std::log(w);
        while (w > p.First()) {
            graded(quarter, w, logW);
            w *= 0.25;
            logW -= 2.0 * std::numbers::ln2;
        }
        graded(last, w, logW);
    }
    return pt + Step_.A * (sum + pt * StepKernel(Step_.Kind, tau, end));
}

} // namespace tavix::families
