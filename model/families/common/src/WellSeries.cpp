// The vertical series of the well's own source summed in time: the trapezoidal
// rule on ln tau over the product of the source's original and the interval's
// vertical slab factor (VerticalSeries.h), its weights kept per thread.

#include "tavix/families/common/Erfcx.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/VerticalSeries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavix::families {

namespace {

#include "CylinderOriginalTable.inc"

constexpr double Pi = 3.14159265358979323846;
constexpr double SqrtPi = 1.77245385090551602730;

// The nodes x_j = NodeStart + j NodeStep of every source (the cylinder's table's).
constexpr double NodeStart = CylinderOriginalStart;
constexpr double NodeStep = CylinderOriginalStep;
constexpr int CylinderNodes = static_cast<int>(std::size(CylinderOriginal));
// Where e^(-s tau) is summed: below s tau = SmallProduct from the nodes' moments
// (Taylor's series of e^(-s tau) to Moments terms: the next is below 2e-15), above
// LargeProduct left out (below e^-40).
constexpr double SmallProduct = 0.01;
constexpr double LargeProduct = 40.0;
constexpr int Moments = 6;
// The last node: the slab factor's slowest mode e^(-kappa tau) below e^-44 there.
constexpr double LateDecay = 44.0;
// Above this s the series' own sum serves (all its terms far, cheap and exact);
// the time rule's first node would then be too late for the interval's edges.
constexpr double LargestS = 1e8;
// An image term ierfc(u) with u above this is below e^-43 of sqrt(tau): left out.
constexpr double ImageReach = 6.5;
// The images' form up to tau = hD^2 / EarlyEnd, the modes' after (at most about 14
// modes, at most three image levels either side).
constexpr double EarlyEnd = 36.0;
constexpr int MaxModes = 16;
constexpr std::size_t CacheEntries = 4;

// The repeated integral of erfc, ierfc(u) = e^(-u^2)/sqrt(pi) - u erfc(u), u >= 0.
double Ierfc(double u) {
    return std::exp(-u * u) * (1.0 / SqrtPi - u * Erfcx(u));
}

// The slab factor of an observed interval [z1, z2] and a source interval [e1, e2]
// of one layer: F(tau) = hD/(L Le) times the double integral of the layer's
// vertical heat kernel over the two intervals.
class TSlab {
public:
    TSlab(const TOpenInterval& iv, double e1, double e2)
        : HD_(iv.HD), Z1_(iv.Z1D), Z2_(iv.Z2D), E1_(e1), E2_(e2),
          Top_(iv.Top == TFace::NoFlow ? 1.0 : -1.0),
          Bottom_(iv.Bottom == TFace::NoFlow ? 1.0 : -1.0) {
        const double shift = iv.Top == iv.Bottom ? 0.0 : 0.5;
        Scale_ = Pi / HD_;
        Shift_ = shift;
        const double overlap = std::max(0.0, std::min(Z2_, E2_) - std::max(Z1_, E1_));
        Norm_ = HD_ / ((Z2_ - Z1_) * (E2_ - E1_));
        Zero_ = iv.Top == TFace::NoFlow && iv.Bottom == TFace::NoFlow ? 1.0 : 0.0;
        Phi0_ = Norm_ * overlap - Zero_;
        Kappa_ = (1.0 - shift) * Scale_ * (1.0 - shift) * Scale_;
        // The modes' weights, for the late form.
        const bool sine = iv.Top == TFace::NoFlow;
        const auto f = [sine](double x) { return sine ? std::sin(x) : std::cos(x); };
        for (int n = 1; n <= MaxModes; ++n) {
            const double nu = n - shift;
            const double lambda = nu * Scale_;
            const double a =
                (f(lambda * Z2_) - f(lambda * Z1_)) * (f(lambda * E2_) - f(lambda * E1_));
            Modes_[static_cast<std::size_t>(n - 1)] = a / (nu * nu);
        }
        ModeFactor_ = 2.0 * Norm_ * HD_ / (Pi * Pi);
    }

    double Phi0() const { return Phi0_; }
    double Kappa() const { return Kappa_; }
    double Zero() const { return Zero_; }

    // F(tau) - Z - Phi0 e^(-kappa tau): what the nodes integrate against rho.
    double Rest(double tau) const {
        return tau <= HD_ * HD_ / EarlyEnd ? Early(tau) - Phi0_ * std::expm1(-Kappa_ * tau)
                                           : Late(tau) - Phi0_ * std::exp(-Kappa_ * tau);
    }

private:
    // F(tau) - F(0) from the source's images in the faces: each pair of intervals
    // contributes sqrt(tau) times a sum of ierfc terms (their linear parts add up to
    // the overlap, which is F(0)).
    double Early(double tau) const {
        const double root = std::sqrt(tau);
        const double reach = 2.0 * ImageReach * root;
        const auto term = [&](double x) {
            const double d = std::abs(x);
            return d > reach ? 0.0 : Ierfc(d / (2.0 * root));
        };
        const auto pair = [&](double c1, double c2) {
            return term(Z2_ - c1) + term(Z1_ - c2) - term(Z2_ - c2) - term(Z1_ - c1);
        };
        const double alternate = Top_ * Bottom_;
        double sum = pair(E1_, E2_) + Top_ * pair(-E2_, -E1_);
        double sign = 1.0;
        for (int k = 1; (2 * k - 2) * HD_ <= reach; ++k) {
            sign *= alternate;
            const double shift = 2.0 * k * HD_;
            sum += sign * (pair(E1_ + shift, E2_ + shift) + pair(E1_ - shift, E2_ - shift));
            sum +=
                Top_ * sign * (pair(shift - E2_, shift - E1_) + pair(-shift - E2_, -shift - E1_));
        }
        return Norm_ * root * sum;
    }
    // F(tau) - Z from the modes.
    double Late(double tau) const {
        double sum = 0.0;
        for (int n = 1; n <= MaxModes; ++n) {
            const double lambda = (n - Shift_) * Scale_;
            const double decay = lambda * lambda * tau;
            sum += Modes_[static_cast<std::size_t>(n - 1)] * std::exp(-decay);
            if (decay > LateDecay) {
                break;
            }
        }
        return ModeFactor_ * sum;
    }

    double HD_, Z1_, Z2_, E1_, E2_;
    double Top_, Bottom_;
    double Scale_ = 0.0, Shift_ = 0.0, Norm_ = 0.0, Zero_ = 0.0, Phi0_ = 0.0, Kappa_ = 0.0;
    double ModeFactor_ = 0.0;
    std::array<double, MaxModes> Modes_{};
};

// rho at node j (tau = e^x_j).
double Original(const TWellSource& source, int j, double tau) {
    switch (source.Kind) {
    case TWellSource::TKind::Line:
        return 0.25 / tau > 745.0 ? 0.0 : std::exp(-0.25 / tau) / (2.0 * tau);
    case TWellSource::TKind::Cylinder:
        return CylinderOriginal[static_cast<std::size_t>(j)];
    case TWellSource::TKind::Strips: {
        double sum = 0.0;
        const double root = std::sqrt(tau);
        for (std::size_t k = 0; k < source.Weight.size(); ++k) {
            sum += source.Weight[k] * std::erf(source.Reach[k] / (2.0 * root));
        }
        return 0.5 * SqrtPi / root * sum;
    }
    }
    return NAN;
}

struct TKey {
    double HD = NAN, Z1 = NAN, Z2 = NAN, E1 = NAN, E2 = NAN, Tolerance = NAN;
    TFace Top = TFace::NoFlow, Bottom = TFace::NoFlow;
    TWellSource Source{};

    bool operator==(const TKey& o) const {
        return HD == o.HD && Z1 == o.Z1 && Z2 == o.Z2 && E1 == o.E1 && E2 == o.E2 &&
               Tolerance == o.Tolerance && Top == o.Top && Bottom == o.Bottom &&
               Source.Kind == o.Source.Kind && Source.Weight == o.Source.Weight &&
               Source.Reach == o.Source.Reach;
    }
};

// The weights of one interval and source: W_i = step tau_i rho(tau_i) Rest(tau_i)
// and their moments below each node.
struct TProduct {
    TKey Key{};
    bool Usable = false;
    double Phi0 = 0.0, Kappa = 0.0, Zero = 0.0;
    int First = 0; // the node index of Tau[0]
    std::vector<double> Tau, Weight;
    std::vector<std::array<double, Moments>> Below; // Below[i][k] = sum_{j < i} W_j tau_j^k

    // The rule's sum at s, the nodes with s tau in [SmallProduct, LargeProduct]
    // one by one, those below from their moments.
    double Sum(double s) const {
        const int count = static_cast<int>(Tau.size());
        if (!(s > 0.0)) {
            return Below[static_cast<std::size_t>(count)][0];
        }
        const auto index = [&](double product) {
            return (std::log(product / s) - NodeStart) / NodeStep - First;
        };
        const int lo = std::clamp(static_cast<int>(std::ceil(index(SmallProduct))), 0, count);
        const int hi =
            std::clamp(static_cast<int>(std::floor(index(LargeProduct))), lo - 1, count - 1);
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i) {
            sum += Weight[static_cast<std::size_t>(i)] *
                   std::exp(-s * Tau[static_cast<std::size_t>(i)]);
        }
        const std::array<double, Moments>& m = Below[static_cast<std::size_t>(lo)];
        double taylor = 0.0;
        for (int k = Moments - 1; k >= 0; --k) {
            taylor = m[static_cast<std::size_t>(k)] - s * taylor / (k + 1);
        }
        return sum + taylor;
    }
    // The rule on every node, on every other node, and the sum of its terms'
    // magnitudes, each term by its exponential.
    std::array<double, 3> Rules(double s) const {
        std::array<double, 3> sums{};
        for (std::size_t i = 0; i < Tau.size(); ++i) {
            const double term = Weight[i] * std::exp(-s * Tau[i]);
            sums[0] += term;
            sums[2] += std::abs(term);
            if ((static_cast<int>(i) + First) % 2 == 0) {
                sums[1] += 2.0 * term;
            }
        }
        return sums;
    }
};

void Build(TProduct& p, const TKey& key, const TOpenInterval& iv) {
    p.Key = key;
    p.Usable = false;
    p.Tau.clear();
    p.Weight.clear();
    p.Below.clear();
    const TSlab slab(iv, key.E1, key.E2);
    p.Phi0 = slab.Phi0();
    p.Kappa = slab.Kappa();
    p.Zero = slab.Zero();
    const int last =
        static_cast<int>(std::ceil((std::log(LateDecay / p.Kappa) - NodeStart) / NodeStep));
    if (!(last >= 0) ||
        (key.Source.Kind == TWellSource::TKind::Cylinder && last >= CylinderNodes)) {
        return;
    }
    p.First = 0;
    for (int j = 0; j <= last; ++j) {
        const double tau = std::exp(NodeStart + j * NodeStep);
        const double rho = Original(key.Source, j, tau);
        if (rho == 0.0 && p.Tau.empty()) {
            p.First = j + 1; // the line source's original vanishes early
            continue;
        }
        p.Tau.push_back(tau);
        p.Weight.push_back(NodeStep * tau * rho * slab.Rest(tau));
    }
    std::array<double, Moments> below{};
    p.Below.reserve(p.Tau.size() + 1);
    p.Below.push_back(below);
    for (std::size_t i = 0; i < p.Tau.size(); ++i) {
        double power = p.Weight[i];
        for (double& m : below) {
            m += power;
            power *= p.Tau[i];
        }
        p.Below.push_back(below);
    }
    // The check: every other node's rule within the root of the tolerance, relative
    // to the value's parts (the source's terms and the nodes' terms, in magnitude),
    // at the late limit, the layer's scale and early. Between two intervals, whose
    // coupling before it begins is a difference of vanishing terms, relative to the
    // larger of those and the parts at the late limit.
    const double allowed = std::sqrt(key.Tolerance);
    const bool between = key.E1 != key.Z1 || key.E2 != key.Z2;
    double late = 0.0;
    for (const double s : {0.0, p.Kappa, 1.0, 1e4}) {
        const std::array<double, 3> rules = p.Rules(s);
        const double parts = std::abs(p.Zero * (s > 0.0 ? key.Source(std::sqrt(s)) : 0.0)) +
                             std::abs(p.Phi0 * key.Source(std::sqrt(s + p.Kappa))) + rules[2];
        late = s == 0.0 ? parts : late;
        const double scale = between ? std::max(parts, late) : parts;
        if (!(std::abs(rules[1] - rules[0]) <= allowed * scale)) {
            return;
        }
    }
    p.Usable = true;
}

// The weights of an interval and source: the thread's cached ones, or made now in
// place of the least recently used.
const TProduct& ProductFor(const TKey& key, const TOpenInterval& iv) {
    thread_local std::array<TProduct, CacheEntries> cache;
    thread_local std::array<std::uint64_t, CacheEntries> used{};
    thread_local std::uint64_t clock = 0;
    ++clock;
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (used[i] != 0 && cache[i].Key == key) {
            used[i] = clock;
            return cache[i];
        }
        if (used[i] < used[oldest]) {
            oldest = i;
        }
    }
    Build(cache[oldest], key, iv);
    used[oldest] = clock;
    return cache[oldest];
}

TKernelResult CheckSourceInterval(const TOpenInterval& iv, double e1, double e2) {
    const double slack = 1e-12 * iv.HD;
    if (!(e1 >= -slack && e2 <= iv.HD + slack && e2 > e1)) {
        return OutOfRange("source interval outside the layer or empty");
    }
    return KernelValue(0.0);
}

TKernelResult CheckSource(const TWellSource& source) {
    if (source.Kind == TWellSource::TKind::Strips) {
        for (std::size_t k = 0; k < source.Weight.size(); ++k) {
            if (!std::isfinite(source.Weight[k]) || !(source.Reach[k] >= 0.0) ||
                !std::isfinite(source.Reach[k])) {
                return OutOfRange("a strip's length or weight not a number");
            }
        }
    }
    return KernelValue(0.0);
}

// V(s) from the product's rule.
TVerticalSeriesValue FromProduct(double s, const TProduct& p, const TWellSource& source,
                                 const TVerticalSeriesLimits& limits) {
    const double zero = limits.ZeroMode && p.Zero != 0.0 ? source(std::sqrt(s)) : 0.0;
    const double value = zero + p.Phi0 * source(std::sqrt(s + p.Kappa)) + p.Sum(s);
    return {FiniteOrNoValue(value), 0};
}

TKernelResult CheckS(double s, const TOpenInterval& iv, const TVerticalSeriesLimits& limits) {
    const bool zeroMode = limits.ZeroMode && iv.Top == TFace::NoFlow && iv.Bottom == TFace::NoFlow;
    if (!(s > 0.0 || (s == 0.0 && !zeroMode)) || !std::isfinite(s)) {
        return OutOfRange("Laplace variable not a positive number");
    }
    return KernelValue(0.0);
}

} // namespace

double TWellSource::operator()(double eps) const {
    switch (Kind) {
    case TKind::Line:
        return LineSourceK0(eps);
    case TKind::Cylinder:
        return CylinderSource(eps);
    case TKind::Strips: {
        // Where every strip's integral is near pi/2, from the scaled tails, so that
        // a difference of two (a fracture's wings) keeps its digits.
        bool far = true;
        for (std::size_t k = 0; k < Weight.size(); ++k) {
            far = far && (Reach[k] == 0.0 || Reach[k] * eps >= 2.0);
        }
        double sum = 0.0;
        double whole = 0.0;
        for (std::size_t k = 0; k < Weight.size(); ++k) {
            const double x = Reach[k] * eps;
            if (Reach[k] == 0.0) {
                continue;
            }
            if (far) {
                whole += Weight[k];
                sum -= Weight[k] * std::exp(-x) * ScaledIntegralK0Tail(x);
            } else {
                sum += Weight[k] * IntegralK0Accurate(x);
            }
        }
        return (sum + 0.5 * Pi * whole) / eps;
    }
    }
    return NAN;
}

TVerticalSeriesValue WellSeries(double s, const TOpenInterval& iv, const TWellSource& source,
                                const TVerticalSeriesLimits& limits) {
    if (const TKernelResult check = CheckOpenInterval(iv); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckSource(source); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckS(s, iv, limits); !check) {
        return {check};
    }
    if (s <= LargestS) {
        const TKey key{.HD = iv.HD,
                       .Z1 = iv.Z1D,
                       .Z2 = iv.Z2D,
                       .E1 = iv.Z1D,
                       .E2 = iv.Z2D,
                       .Tolerance = limits.Tolerance,
                       .Top = iv.Top,
                       .Bottom = iv.Bottom,
                       .Source = source};
        const TProduct& p = ProductFor(key, iv);
        if (p.Usable) {
            return FromProduct(s, p, source, limits);
        }
    }
    const auto radial = [&source](double eps) { return source(eps); };
    return VerticalSeries(s, iv, radial, limits);
}

TVerticalSeriesValue WellSeriesBetween(double s, const TOpenInterval& iv, double e1, double e2,
                                       const TWellSource& source,
                                       const TVerticalSeriesLimits& limits) {
    if (const TKernelResult check = CheckOpenInterval(iv); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckSourceInterval(iv, e1, e2); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckSource(source); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckS(s, iv, limits); !check) {
        return {check};
    }
    const TKey key{.HD = iv.HD,
                   .Z1 = iv.Z1D,
                   .Z2 = iv.Z2D,
                   .E1 = e1,
                   .E2 = e2,
                   .Tolerance = limits.Tolerance,
                   .Top = iv.Top,
                   .Bottom = iv.Bottom,
                   .Source = source};
    const TProduct& p = ProductFor(key, iv);
    if (!p.Usable) {
        return {NoValue(TKernelStatus::NoConvergence,
                        "time-domain sum of the two intervals did not reach its tolerance")};
    }
    return FromProduct(s, p, source, limits);
}

TVerticalSeriesValue WellSeriesWithNearModes(double s, const TOpenInterval& iv,
                                             const TWellSource& source, TRadialTerm near,
                                             double reach, const TVerticalSeriesLimits& limits) {
    if (const TKernelResult check = CheckOpenInterval(iv); !check) {
        return {check};
    }
    if (const TKernelResult check = CheckS(s, iv, limits); !check) {
        return {check};
    }
    if (!(reach >= 0.0)) {
        return {OutOfRange("the near modes' reach not a number")};
    }
    const double shift = iv.Top == iv.Bottom ? 0.0 : 0.5;
    const double scale = Pi / iv.HD;
    const double within = reach * reach - s;
    const double last = within > 0.0 ? std::floor(std::sqrt(within) / scale + shift) : 0.0;
    if (last > NearModeBound) {
        const auto radial = [&source, &near](double eps) { return source(eps) + near(eps); };
        return VerticalSeries(s, iv, radial, limits);
    }
    const TVerticalSeriesValue own = WellSeries(s, iv, source, limits);
    if (!own.Sum) {
        return own;
    }
    const bool zeroMode = limits.ZeroMode && iv.Top == TFace::NoFlow && iv.Bottom == TFace::NoFlow;
    double sum = zeroMode && std::sqrt(s) <= reach ? near(std::sqrt(s)) : 0.0;
    const double b = iv.Penetration();
    const double factor = 2.0 / (b * Pi * b * Pi);
    const bool sine = iv.Top == TFace::NoFlow;
    for (int n = 1; n <= static_cast<int>(last); ++n) {
        const double nu = n - shift;
        const double lambda = nu * scale;
        const double eps = std::sqrt(lambda * lambda + s);
        if (eps > reach) {
            break;
        }
        const double d = sine ? std::sin(lambda * iv.Z2D) - std::sin(lambda * iv.Z1D)
                              : std::cos(lambda * iv.Z2D) - std::cos(lambda * iv.Z1D);
        sum += factor * d * d / (nu * nu) * near(eps);
    }
    return {FiniteOrNoValue(own.Sum.Value + sum), own.DirectTerms};
}

TVerticalSeriesValue WellInCircleSeries(double s, const TOpenInterval& iv, double reD,
                                        TOuterBoundary outer, const TVerticalSeriesLimits& limits) {
    if (!(reD > 1.0) || !std::isfinite(reD)) {
        return {OutOfRange("the circle's radius not above the well's")};
    }
    if (outer == TOuterBoundary::Infinite) {
        return WellSeries(s, iv, FiniteRadiusWell, limits);
    }
    const double reach = CircleReach / (reD - 1.0);
    const auto circle = [reD, outer](double e) {
        return CylinderSourceInCircle(e, reD, outer) - CylinderSource(e);
    };
    return WellSeriesWithNearModes(s, iv, FiniteRadiusWell, circle, reach, limits);
}

TKernelResult WholeLayerWell(double s, double cd, double skin, double hD, TFace top, TFace bottom) {
    const auto series = [=](double sigma, const TWellFrame& frame) {
        const double h = hD * frame.Length;
        const TOpenInterval layer{.HD = h, .Z1D = 0.0, .Z2D = h, .Top = top, .Bottom = bottom};
        return WellSeries(sigma, layer, FiniteRadiusWell).Sum;
    };
    return SeriesWellPressure(s, cd, skin, series);
}

} // namespace tavix::families
