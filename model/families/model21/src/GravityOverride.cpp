// The gravity-override member's kernel: a heated zone whose front is a cone,
// solved in r and z (Kernels.h says the problem).
//
// The file also keeps the scaled integrals of I0, t I1, K0 and t K1 over a
// radial interval, taken as differences of scaled integrals from 0 (I) and to
// infinity (K), each carrying the growth or decay of its function, so that no
// difference of two huge numbers cancels: written with modified Struve
// functions the integral of I0 loses every digit once its argument passes
// about 35, and the difference of two integrals of K0 from 0 loses the small
// tail that is all of it when the range is far.

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/model21/Kernels.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace tavix::model21 {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// sqrt(x) e^x times the integral of K0 from x to infinity as a polynomial in
// y = 2/x, for x >= 2: a Chebyshev fit on y in [0, 1] (mpmath at 30 digits,
// the tail by the Struve form at raised precision below 25 and by the
// incomplete-gamma sum of K0's asymptotic series above), highest power first.
// Relative error below 1.1e-12 (measured against mpmath from 2 to 1e4).
constexpr std::array<double, 22> TailK0Fit = {
    -2.0092331823769677,  22.582309385692435,  -118.68366477761938,  387.66234427246897,
    -882.38682915534314,  1487.7948612840982,  -1929.0603470874855,  1971.9955602577445,
    -1618.2243323523397,  1081.4307875432102,  -596.61245383841806,  276.09662949303309,
    -109.65078989309035,  38.73703531895572,   -12.86991172298703,   4.3412397447491583,
    -1.6187920197410296,  0.71922222880995445, -0.40618383698510988, 0.31577624761699731,
    -0.39166066690614787, 1.2533141373144673};

// ---- The r-z solution ----------------------------------------------------------------------
//
// The front is a staircase of rings between its foot (or the well face) and R,
// each ring a layered column: the cold oil (mobility 1, capacity eta) below the
// front's height at the ring's middle radius, the heated zone (mobility and
// capacity M) above. In each region the pressure is a sum of the column's
// vertical modes phi_n(z) (no flow at top and bottom, pressure and mobility
// times dp/dz continuous across the layers) times I0(mu_n r) and K0(mu_n r);
// between regions the pressure is matched in the outer region's modes and the
// flux lambda r dp/dr in the inner one's (a Galerkin match of the two
// continuities). From the cold oil beyond R, where only K0 survives, the map
// from pressure to flux (r dp/dr in mode amplitudes, plus the heat loss's
// share) is carried inwards ring by ring to the well face, where the pressure
// is one value over the height and the rate is the height's mean of lambda/M
// r dp/dr. The staircase converges with the rings and the modes: with the counts
// below the well's pressure moves by less than 4e-4 between them and twice
// their number (measured at the family's test cases from s 1e-5 to 1).

constexpr int ModeCount = 24;
constexpr int RingCount = 40;

// Twelve-point Gauss-Legendre on [-1, 1], the positive half (the rest by symmetry).
constexpr std::array<double, 6> GaussNodes = {0.1252334085114689, 0.3678314989981802,
                                              0.5873179542866175, 0.7699026741943047,
                                              0.9041172563704748, 0.9815606342467192};
constexpr std::array<double, 6> GaussWeights = {0.2491470458134027,  0.23349253653835464,
                                                0.20316742672306565, 0.1600783285433461,
                                                0.10693932599531888, 0.04717533638651202};

// C = cos(k x) and S = k sin(k x) (dC/dx = -S) of k^2; for k^2 < 0 cosh(kappa x)
// and -kappa sinh(kappa x), both scaled by e^-(kappa x) so that neither overflows.
struct TTrig {
    double C = 0, S = 0;
};

TTrig Trig(double k2, double x) {
    if (k2 >= 0.0) {
        const double k = std::sqrt(k2);
        return {std::cos(k * x), k * std::sin(k * x)};
    }
    const double kappa = std::sqrt(-k2);
    const double e = std::exp(-2.0 * kappa * x);
    return {0.5 * (1.0 + e), -0.5 * kappa * (1.0 - e)};
}

// C(k^2, z) for 0 <= z <= h, scaled as Trig(k2, h) scales it.
double Profile(double k2, double z, double h) {
    if (k2 >= 0.0) {
        return std::cos(std::sqrt(k2) * z);
    }
    const double kappa = std::sqrt(-k2);
    return 0.5 * (std::exp(kappa * (z - h)) + std::exp(-kappa * (z + h)));
}

// The medium: s' = s e^-2S (the Laplace variable in effective radii), eta, M
// and the thickness.
struct TMedium {
    double Sp = 0, Eta = 1, M = 1, H = 0;
};

// One region's vertical modes: the heated zone or the cold oil over the whole
// height (cos(n pi z/H)), or the two layered at Front.
struct TColumn {
    enum class TKind { Heated, Cold, Layered } Kind = TKind::Cold;
    double Front = 0;
    std::vector<double> Mu2;
    std::vector<double> Top; // the heated layer's amplitude of each mode

    double Mobility(double z, const TMedium& m) const {
        if (Kind == TKind::Layered) {
            return z > Front ? m.M : 1.0;
        }
        return Kind == TKind::Heated ? m.M : 1.0;
    }
    bool IsHeated(double z) const {
        return Kind == TKind::Heated || (Kind == TKind::Layered && z > Front);
    }
    double Mode(std::size_t n, double z, const TMedium& m) const {
        if (Kind != TKind::Layered) {
            return std::cos(static_cast<double>(n) * std::numbers::pi * z / m.H);
        }
        if (z <= Front) {
            return Profile(Mu2[n] - m.Eta * m.Sp, z, Front);
        }
        return Top[n] * Profile(Mu2[n] - m.Sp, m.H - z, m.H - Front);
    }
};

TColumn UniformColumn(TColumn::TKind kind, const TMedium& m) {
    TColumn column;
    column.Kind = kind;
    const double base = kind == TColumn::TKind::Heated ? m.Sp : m.Eta * m.Sp;
    for (int n = 0; n < ModeCount; ++n) {
        const double k = n * std::numbers::pi / m.H;
        column.Mu2.push_back(base + k * k);
    }
    return column;
}

// The layered column's lowest ModeCount eigenvalues mu^2: with phi = C(k_c^2, z)
// in the cold oil (k_c^2 = mu^2 - eta s') and A C(k_h^2, H - z) in the heated
// layer (k_h^2 = mu^2 - s'), continuity of phi and lambda phi' at the front
// leaves g = C_c M S_h + S_c C_h = 0.
//
// Each layer's solution, taken from its own no-flow end, has at the front the
// Pruefer angle psi, tan psi = lambda k tan(k h)/w (w > 0 any fixed scale;
// -lambda kappa tanh(kappa h)/w where k^2 = -kappa^2 < 0), on the branch that
// follows k h; the continuity reads tan psi_c = -tan psi_h, and the angles'
// sum Theta rises strictly with mu^2 (Sturm), from below -pi/2 under both
// thresholds. Mode n is therefore the one root of Theta = n pi: each is found
// by Newton's method on Theta kept inside its bracket (the root below it and
// the first point found above), starting from the previous ring's root of the
// same mode, which moves little with the front, or from the previous roots'
// spacing.
struct TAngle {
    double Psi = 0, Slope = 0; // psi and d psi/d mu^2
};

TAngle LayerAngle(double k2, double h, double lambda, double w) {
    if (k2 > 0.0) {
        const double k = std::sqrt(k2);
        const double theta = k * h;
        const double j = std::nearbyint(theta / std::numbers::pi);
        const double delta = theta - j * std::numbers::pi;
        const double sd = std::sin(delta);
        const double cd = std::cos(delta);
        const double num = lambda * k * sd;
        const double den = w * cd;
        // d psi/dk = w lambda (sin cos + k h)/(num^2 + den^2), d mu^2 = 2 k dk.
        return {j * std::numbers::pi + std::atan2(num, den),
                0.5 * w * lambda * (sd * cd / k + h) / (num * num + den * den)};
    }
    if (k2 == 0.0) {
        return {0.0, lambda * h / w};
    }
    const double kappa = std::sqrt(-k2);
    const double t = std::tanh(kappa * h);
    const double num = lambda * kappa * t;
    return {std::atan2(-num, w),
            0.5 * w * lambda * (t / kappa + h * (1.0 - t * t)) / (num * num + w * w)};
}

bool LayeredColumn(TColumn& column, double front, const TMedium& m, const TColumn* neighbour) {
    column.Kind = TColumn::TKind::Layered;
    column.Front = front;
    const double h1 = m.H - front;
    const double h2 = front;
    const double pi = std::numbers::pi;
    const double cold = m.Eta * m.Sp;
    const double low = m.Sp * std::min(1.0, m.Eta);
    const double k0 = pi / m.H;
    column.Mu2.reserve(ModeCount);
    for (int n = 0; n < ModeCount; ++n) {
        // Theta - n pi at the bracket's ends (-pi at the root below).
        double lo = n == 0 ? low : column.Mu2.back();
        double hi = std::numeric_limits<double>::infinity();
        double flo = -pi, fhi = std::numeric_limits<double>::infinity();
        bool halve = false;
        double last = std::numeric_limits<double>::infinity(); // the step before
        double x = 0.0;
        if (neighbour != nullptr && neighbour->Mu2[static_cast<std::size_t>(n)] > lo) {
            x = neighbour->Mu2[static_cast<std::size_t>(n)];
        } else if (n >= 2) {
            // The spacing in sqrt(mu^2 - low) of the last two roots.
            const double a = std::sqrt(column.Mu2[static_cast<std::size_t>(n - 2)] - low);
            const double b = std::sqrt(lo - low);
            x = low + (2.0 * b - a) * (2.0 * b - a);
        } else {
            x = lo + (n == 0 ? 0.0 : k0 * k0);
        }
        if (!(x > lo)) {
            x = lo;
        }
        // The scale that makes the two angles about equally steep at the start.
        const double kc = std::sqrt(std::max(x - cold, 0.0));
        const double kh = std::sqrt(std::max(x - m.Sp, 0.0));
        const double w = std::sqrt(std::max(kc, 0.5 * k0) * m.M * std::max(kh, 0.5 * k0));
        const double target = n * pi;
        double root = NaN;
        for (int i = 0; i < 200; ++i) {
            const TAngle c = LayerAngle(x - cold, h2, 1.0, w);
            const TAngle h = LayerAngle(x - m.Sp, h1, m.M, w);
            const double f = c.Psi + h.Psi - target;
            if (f == 0.0) {
                root = x;
                break;
            }
            if (f < 0.0) {
                lo = x;
                flo = f;
            } else {
                hi = x;
                fhi = f;
            }
            // Newton's step; where it leaves the bracket or would not halve
            // the step before (Theta can rise in steep steps, where Newton's
            // steps swing from end to end), the secant's through the
            // bracket's ends, which lies inside unless the root is within
            // rounding of an end (then that end is the root), and the middle
            // at every second such step; without an upper end yet, a wider
            // step.
            const double slope = c.Slope + h.Slope;
            double next = x - f / slope;
            const bool slow = std::abs(2.0 * f) > std::abs(last * slope);
            if ((!(next > lo && next < hi) || slow) && std::isfinite(hi)) {
                const double secant = lo - flo * (hi - lo) / (fhi - flo);
                if (!(secant > lo && secant < hi)) {
                    root = secant <= lo ? lo : hi;
                    break;
                }
                next = halve ? 0.5 * (lo + hi) : secant;
                halve = !halve;
            } else if (!(next > lo && next < hi)) {
                next = lo + 2.0 * (x - lo) + k0 * k0;
            }
            last = next - x;
            if (std::abs(next - x) <= 2.0 * std::numeric_limits<double>::epsilon() * x ||
                (std::isfinite(hi) &&
                 hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * hi)) {
                root = next;
                break;
            }
            x = next;
        }
        if (!std::isfinite(root)) {
            return false;
        }
        column.Mu2.push_back(root);
    }
    for (const double mu2 : column.Mu2) {
        // A from both continuities at once (one of them may read 0 = 0).
        const TTrig c = Trig(mu2 - m.Eta * m.Sp, h2);
        const TTrig h = Trig(mu2 - m.Sp, h1);
        const double w2 = std::max(mu2, (pi / m.H) * (pi / m.H));
        column.Top.push_back((c.C * h.C - c.S * m.M * h.S / w2) /
                             (h.C * h.C + m.M * h.S * m.M * h.S / w2));
    }
    return true;
}

// Gauss-Legendre nodes over the height, the panels split at the given fronts
// and no wider than the highest mode's wavelength. Where a mode is localised at
// a front (decaying as e^-(kappa |z - front|), kappa up to sqrt(|eta - 1| s'))
// the panels start at 2/kappa from each end of a piece and grow by half at
// each step to the wavelength's width.
// Each panel's twelve nodes lie in order as the pairs mid - d_i, mid + d_i
// (d_i = half x_i), which lets Tabulate take its cosines by the angle-addition
// formula.
struct TPanel {
    double Mid = 0, Half = 0;
};

void HeightNodes(const TMedium& m, std::initializer_list<double> fronts, std::vector<double>& z,
                 std::vector<double>& w, std::vector<TPanel>* panels = nullptr) {
    std::vector<double> cuts = {0.0, m.H};
    for (const double f : fronts) {
        if (f > 0.0 && f < m.H) {
            cuts.push_back(f);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    const double width = 2.0 * m.H / ModeCount;
    const double localised = std::sqrt(std::abs(m.Eta - 1.0) * m.Sp);
    const double fine = localised > 0.0 ? std::min(width, 2.0 / localised) : width;
    z.clear();
    w.clear();
    if (panels != nullptr) {
        panels->clear();
    }
    // Panels of one width share one half-width exactly, so that their offsets'
    // cosines are taken once.
    const auto panel = [&](double mid, double half) {
        if (panels != nullptr) {
            panels->push_back({mid, half});
        }
        for (std::size_t i = 0; i < GaussNodes.size(); ++i) {
            for (const double sign : {-1.0, 1.0}) {
                z.push_back(mid + sign * half * GaussNodes[i]);
                w.push_back(half * GaussWeights[i]);
            }
        }
    };
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        double a = cuts[c];
        double b = cuts[c + 1];
        if (!(b > a)) {
            continue;
        }
        // The graded panels at both ends (at most about 60 each way).
        for (double step = fine; step < width && a + step < b - step; step *= 1.5) {
            panel(a + 0.5 * step, 0.5 * step);
            panel(b - 0.5 * step, 0.5 * step);
            a += step;
            b -= step;
        }
        const int panels = std::max(1, static_cast<int>(std::ceil((b - a) / width)));
        const double each = (b - a) / panels;
        for (int p = 0; p < panels; ++p) {
            panel(a + (p + 0.5) * each, 0.5 * each);
        }
    }
}

// The mode matrices and vectors have the mode count's size at compile time (no
// allocation, the products unrolled); the tables over the height's nodes have
// a row per mode.
using TMatrix = Eigen::Matrix<double, ModeCount, ModeCount>;
using TVector = Eigen::Matrix<double, ModeCount, 1>;
using TTable = Eigen::Matrix<double, ModeCount, Eigen::Dynamic>;
using TNodeVector = Eigen::VectorXd;

// The column's modes at the nodes, panel by panel: where a mode is a cosine
// cos(k u) in the panel (u = z in the cold oil or a uniform column, H - z in
// the heated layer), cos(k (u0 -+ d_i)) = cos(k u0) cos(k d_i) +- sin(k u0)
// sin(k d_i), the offsets' sines and cosines kept while the half-width stays;
// hyperbolic modes likewise by the exponentials' product.
// cos a and sin a for 0 <= a < 0.5 by their Taylor series to a^16 and a^17
// (the next terms below 1e-21), for the narrow panels' many offsets: Horner's
// scheme in -a^2, every coefficient 1/n!.
constexpr std::array<double, 18> InverseFactorial = [] {
    std::array<double, 18> f{};
    double v = 1.0;
    for (std::size_t n = 0; n < f.size(); ++n) {
        v /= n > 0 ? static_cast<double>(n) : 1.0;
        f[n] = v;
    }
    return f;
}();

void SmallCosSin(double a, double& c, double& s) {
    const double t = -a * a;
    double cs = InverseFactorial[16];
    double sn = InverseFactorial[17];
    for (int j = 7; j >= 0; --j) {
        cs = InverseFactorial[static_cast<std::size_t>(2 * j)] + t * cs;
        sn = InverseFactorial[static_cast<std::size_t>(2 * j + 1)] + t * sn;
    }
    c = cs;
    s = a * sn;
}

TTable Tabulate(const TColumn& column, const std::vector<double>& z,
                const std::vector<TPanel>& panels, const TMedium& m) {
    constexpr std::size_t Half = GaussNodes.size();
    TTable t(ModeCount, static_cast<Eigen::Index>(z.size()));
    const bool layered = column.Kind == TColumn::TKind::Layered;
    for (int n = 0; n < ModeCount; ++n) {
        const auto mode = static_cast<std::size_t>(n);
        // k^2 and the amplitude on each side: 0 the cold oil (or the uniform
        // column), 1 the heated layer.
        double k2[2], amplitude[2] = {1.0, 1.0};
        if (layered) {
            k2[0] = column.Mu2[mode] - m.Eta * m.Sp;
            k2[1] = column.Mu2[mode] - m.Sp;
            amplitude[1] = column.Top[mode];
        } else {
            const double k = static_cast<double>(n) * std::numbers::pi / m.H;
            k2[0] = k2[1] = k * k;
        }
        const double k[2] = {layered ? std::sqrt(std::max(k2[0], 0.0))
                                     : static_cast<double>(n) * std::numbers::pi / m.H,
                             std::sqrt(std::max(k2[1], 0.0))};
        double kept[2] = {-1.0, -1.0};
        std::array<double, Half> cd[2], sd[2];
        for (std::size_t p = 0; p < panels.size(); ++p) {
            const TPanel& panel = panels[p];
            const int side = layered && panel.Mid > column.Front ? 1 : 0;
            const std::size_t first = Half * 2 * p;
            // u0 and the sign of d in u at the node mid - d.
            const double u0 = side == 1 ? m.H - panel.Mid : panel.Mid;
            const double sign = side == 1 ? 1.0 : -1.0;
            if (layered && k2[side] < 0.0) {
                // (e^(kappa (u - h)) + e^(-kappa (u + h)))/2 at u = u0 +- d as
                // a e^(+-kappa d) + b e^(-+kappa d), the offsets' exponentials
                // kept while the half-width stays (at most e^300 each).
                const double kappa = std::sqrt(-k2[side]);
                if (kappa * panel.Half > 300.0) {
                    for (std::size_t j = first; j < first + 2 * Half; ++j) {
                        t(n, static_cast<Eigen::Index>(j)) = column.Mode(mode, z[j], m);
                    }
                    continue;
                }
                if (panel.Half != kept[side]) {
                    kept[side] = panel.Half;
                    for (std::size_t i = 0; i < Half; ++i) {
                        cd[side][i] = std::exp(kappa * panel.Half * GaussNodes[i]);
                        sd[side][i] = 1.0 / cd[side][i];
                    }
                }
                const double h = side == 1 ? m.H - column.Front : column.Front;
                const double a = 0.5 * amplitude[side] * std::exp(kappa * (u0 - h));
                const double b = 0.5 * amplitude[side] * std::exp(-kappa * (u0 + h));
                for (std::size_t i = 0; i < Half; ++i) {
                    const auto j = static_cast<Eigen::Index>(first + 2 * i);
                    const double up = a * cd[side][i] + b * sd[side][i];   // u = u0 + d
                    const double down = a * sd[side][i] + b * cd[side][i]; // u = u0 - d
                    t(n, j) = sign > 0.0 ? up : down;
                    t(n, j + 1) = sign > 0.0 ? down : up;
                }
                continue;
            }
            if (panel.Half != kept[side]) {
                kept[side] = panel.Half;
                for (std::size_t i = 0; i < Half; ++i) {
                    const double a = k[side] * panel.Half * GaussNodes[i];
                    if (a < 0.5) {
                        SmallCosSin(a, cd[side][i], sd[side][i]);
                    } else {
                        cd[side][i] = std::cos(a);
                        sd[side][i] = std::sin(a);
                    }
                }
            }
            const double c0 = amplitude[side] * std::cos(k[side] * u0);
            const double s0 = amplitude[side] * std::sin(k[side] * u0) * sign;
            for (std::size_t i = 0; i < Half; ++i) {
                const auto j = static_cast<Eigen::Index>(first + 2 * i);
                t(n, j) = c0 * cd[side][i] - s0 * sd[side][i];
                t(n, j + 1) = c0 * cd[side][i] + s0 * sd[side][i];
            }
        }
    }
    return t;
}

// The pressure-to-flux map at one radius in a column's modes: F = Y P + G, P the
// pressure's amplitudes, F those of r dp/dr.
struct TMap {
    TMatrix Y;
    TVector G;
};

// What a change of column at one radius takes from the height's integrals: the
// overlaps Q_nm = integral of lambda_outer phi_inner,n phi_outer,m, the
// inverses of both columns' norms N_n = integral of lambda phi_n^2, and each
// inner mode's integral over the heated height over its norm (for the heat
// loss's standing pressure in the inner column).
struct TChange {
    TMatrix Q = TMatrix::Zero();
    TVector InnerNorm = TVector::Zero(), OuterNorm = TVector::Zero(); // 1/N
    TVector Heated = TVector::Zero();
    // What ChangeColumn multiplies by: d = diag(1/N_inner) Q, c = diag(1/N_outer) Q^T.
    TMatrix Left = TMatrix::Zero(), Right = TMatrix::Zero();
};

TChange ChangeFactors(const TColumn& inner, const TColumn& outer, const TMedium& m) {
    std::vector<double> z, w;
    std::vector<TPanel> panels;
    HeightNodes(m, {inner.Front, outer.Front}, z, w, &panels);
    const TTable ti = Tabulate(inner, z, panels, m);
    const TTable to = Tabulate(outer, z, panels, m);
    const auto nodes = static_cast<Eigen::Index>(z.size());
    TNodeVector li(nodes), lo(nodes);
    for (Eigen::Index j = 0; j < nodes; ++j) {
        const auto k = static_cast<std::size_t>(j);
        li(j) = inner.Mobility(z[k], m) * w[k];
        lo(j) = outer.Mobility(z[k], m) * w[k];
    }
    TChange change;
    const TVector ni = ti.array().square().matrix() * li;
    change.InnerNorm = ni.cwiseInverse();
    const TTable weighted = to.array().rowwise() * lo.transpose().array();
    change.OuterNorm = (to.cwiseProduct(weighted).rowwise().sum()).cwiseInverse();
    change.Q.noalias() = ti * weighted.transpose();
    change.Left = change.InnerNorm.asDiagonal() * change.Q;
    change.Right = change.OuterNorm.asDiagonal() * change.Q.transpose();
    if (inner.Kind == TColumn::TKind::Layered) {
        TNodeVector heated(nodes);
        for (Eigen::Index j = 0; j < nodes; ++j) {
            const auto k = static_cast<std::size_t>(j);
            heated(j) = inner.IsHeated(z[k]) ? w[k] : 0.0;
        }
        change.Heated = (ti * heated).cwiseQuotient(ni);
    }
    return change;
}

// The map carried across a change of column (outer to inner): Y := d Y c,
// G := d G with d = diag(1/N_inner) Q and c = diag(1/N_outer) Q^T.
// The products of two mode matrices, most of a Laplace value's work. Where the
// processor has AVX2 and FMA (tested once at run time), a kernel of four-wide
// vectors computes them: each column of the product is 24 rows, six vectors
// kept in registers while the 24 columns of the left factor are added in, about
// three times the speed of the generic build's two-wide products; elsewhere
// Eigen's. The two differ in rounding only (the fused multiply-adds).
#if defined(__GNUC__) && defined(__x86_64__)
// Four doubles at any address of a double (unaligned loads and stores).
typedef double TFour __attribute__((vector_size(32), aligned(8), may_alias));

__attribute__((target("avx2,fma"))) void FourWideProduct(const double* a, const double* b,
                                                         double* out) {
    static_assert(ModeCount == 24, "six vectors a column");
    for (int j = 0; j < ModeCount; ++j) {
        TFour s0 = {}, s1 = {}, s2 = {}, s3 = {}, s4 = {}, s5 = {};
        const double* column = b + j * ModeCount;
        for (int k = 0; k < ModeCount; ++k) {
            const TFour f = {column[k], column[k], column[k], column[k]};
            const TFour* left = reinterpret_cast<const TFour*>(a + k * ModeCount);
            s0 += left[0] * f;
            s1 += left[1] * f;
            s2 += left[2] * f;
            s3 += left[3] * f;
            s4 += left[4] * f;
            s5 += left[5] * f;
        }
        TFour* to = reinterpret_cast<TFour*>(out + j * ModeCount);
        to[0] = s0;
        to[1] = s1;
        to[2] = s2;
        to[3] = s3;
        to[4] = s4;
        to[5] = s5;
    }
}

// M X = B for the 24 unknowns of each mode and 25 right-hand sides, in place
// of B: Gaussian elimination with partial pivoting on the rows of [M | B]
// (49 columns padded to 52, each row thirteen vectors), then back
// substitution on B's seven vectors a row.
constexpr int SystemRow = 52;

__attribute__((target("avx2,fma"))) void FourWideSolve(const double* m, double* b) {
    alignas(32) double row[ModeCount][SystemRow];
    for (int i = 0; i < ModeCount; ++i) {
        for (int j = 0; j < ModeCount; ++j) {
            row[i][j] = m[j * ModeCount + i];
        }
        for (int j = 0; j <= ModeCount; ++j) {
            row[i][ModeCount + j] = b[j * ModeCount + i];
        }
        for (int j = 2 * ModeCount + 1; j < SystemRow; ++j) {
            row[i][j] = 0.0;
        }
    }
    constexpr int Vectors = SystemRow / 4;
    for (int k = 0; k < ModeCount; ++k) {
        int p = k;
        for (int i = k + 1; i < ModeCount; ++i) {
            if (std::abs(row[i][k]) > std::abs(row[p][k])) {
                p = i;
            }
        }
        if (p != k) {
            for (int j = 0; j < SystemRow; ++j) {
                std::swap(row[k][j], row[p][j]);
            }
        }
        const TFour* pivot = reinterpret_cast<const TFour*>(row[k]);
        // The columns before k are 0 in the pivot row: the update starts at
        // the vector holding column k.
        const double inverse = 1.0 / row[k][k];
        int i = k + 1;
        // Two rows at a time, each pivot vector loaded once for both.
        for (; i + 1 < ModeCount; i += 2) {
            const double l0 = row[i][k] * inverse;
            const double l1 = row[i + 1][k] * inverse;
            const TFour f0 = {l0, l0, l0, l0};
            const TFour f1 = {l1, l1, l1, l1};
            TFour* t0 = reinterpret_cast<TFour*>(row[i]);
            TFour* t1 = reinterpret_cast<TFour*>(row[i + 1]);
            for (int q = k / 4; q < Vectors; ++q) {
                const TFour v = pivot[q];
                t0[q] -= f0 * v;
                t1[q] -= f1 * v;
            }
            row[i][k] = 0.0;
            row[i + 1][k] = 0.0;
        }
        for (; i < ModeCount; ++i) {
            const double l = row[i][k] * inverse;
            const TFour f = {l, l, l, l};
            TFour* target = reinterpret_cast<TFour*>(row[i]);
            for (int q = k / 4; q < Vectors; ++q) {
                target[q] -= f * pivot[q];
            }
            row[i][k] = 0.0;
        }
    }
    constexpr int Right = (SystemRow - ModeCount) / 4;
    static_assert(Right == 7, "seven vectors of right-hand sides a row");
    for (int i = ModeCount - 1; i >= 0; --i) {
        TFour* x = reinterpret_cast<TFour*>(row[i] + ModeCount);
        TFour x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5], x6 = x[6];
        for (int j = i + 1; j < ModeCount; ++j) {
            const TFour f = {row[i][j], row[i][j], row[i][j], row[i][j]};
            const TFour* known = reinterpret_cast<const TFour*>(row[j] + ModeCount);
            x0 -= f * known[0];
            x1 -= f * known[1];
            x2 -= f * known[2];
            x3 -= f * known[3];
            x4 -= f * known[4];
            x5 -= f * known[5];
            x6 -= f * known[6];
        }
        const double d = 1.0 / row[i][i];
        const TFour f = {d, d, d, d};
        x[0] = x0 * f;
        x[1] = x1 * f;
        x[2] = x2 * f;
        x[3] = x3 * f;
        x[4] = x4 * f;
        x[5] = x5 * f;
        x[6] = x6 * f;
    }
    for (int i = 0; i < ModeCount; ++i) {
        for (int j = 0; j <= ModeCount; ++j) {
            b[j * ModeCount + i] = row[i][ModeCount + j];
        }
    }
}

bool FourWide() {
    static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return yes;
}
#endif

using TSystemSides = Eigen::Matrix<double, ModeCount, ModeCount + 1>;

// M^-1 B, in place of B.
void Solve(const TMatrix& m, TSystemSides& b) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (FourWide()) {
        FourWideSolve(m.data(), b.data());
        return;
    }
#endif
    b = m.partialPivLu().solve(b);
}

void Product(const TMatrix& a, const TMatrix& b, TMatrix& out) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (FourWide()) {
        FourWideProduct(a.data(), b.data(), out.data());
        return;
    }
#endif
    out.noalias() = a * b;
}

void ChangeColumn(TMap& map, const TChange& change) {
    TMatrix dy;
    Product(change.Left, map.Y, dy);
    Product(dy, change.Right, map.Y);
    map.G = change.Left * map.G;
}

// The heat loss's pressure in a column with no radial change: sum pi_n phi_n,
// pi_n = s' M c0 (integral of phi_n over the heated height) / (mu_n^2 N_n).
TVector Standing(TColumn::TKind kind, const TVector& mu2, const TChange& change, double c0,
                 const TMedium& m) {
    TVector pi = TVector::Zero();
    if (c0 == 0.0 || kind == TColumn::TKind::Cold) {
        return pi;
    }
    if (kind == TColumn::TKind::Heated) {
        pi(0) = c0;
        return pi;
    }
    for (int n = 0; n < ModeCount; ++n) {
        pi(n) = m.Sp * m.M * c0 * change.Heated(n) / mu2(n);
    }
    return pi;
}

// The map carried through a region from its outer radius rb to its inner ra
// (mu2 its column's eigenvalues): there p = sum (a_n I0(mu_n r)/I0(mu_n rb) +
// b_n K0(mu_n r)/K0(mu_n ra)) phi_n plus the standing pressure, every factor
// bounded by 1.
void CrossRegion(TMap& map, const TVector& mu2, double ra, double rb, const TVector& standing) {
    TVector ib, kb, e, iota, ia, ka;
    for (int n = 0; n < ModeCount; ++n) {
        const double mu = std::sqrt(mu2(n));
        const TScaledBessel a = ScaledBessel(mu * ra);
        const TScaledBessel b = ScaledBessel(mu * rb);
        const double fall = std::exp(-mu * (rb - ra));
        ib(n) = mu * rb * b.I1 / b.I0;
        e(n) = b.K0 / a.K0 * fall;
        kb(n) = -mu * rb * b.K1 / a.K0 * fall;
        iota(n) = a.I0 / b.I0 * fall;
        ia(n) = mu * ra * a.I1 / a.I0;
        ka(n) = -mu * ra * a.K1 / a.K0;
    }
    // At rb: diag(ib) a + diag(kb) b = Y (a + diag(e) b + standing) + G, so
    // a = g b + h with A = diag(ib) - Y, g = A^-1 R, R = Y diag(e) - diag(kb),
    // h = A^-1 w, w = Y standing + G. At ra: P = (diag(iota) g + 1) b + iota h +
    // standing, F = (diag(iota ia) g + diag(ka)) b + iota ia h, and Y_a = F P^-1
    // on b: with F = diag(ia) (P - 1) + diag(ka) and the push-through identity
    // (1 + D A^-1 R)^-1 = 1 - D (A + R D)^-1 R, Y_a = diag(ka) - diag((ka -
    // ia) iota) X, X = M^-1 R, M = A + R diag(iota). The same identity gives
    // G_a = iota ia h - Y_a (iota h + standing) as diag((ia - ka) iota) z -
    // Y_a standing, z = M^-1 w (iota (1 - X iota) h = iota M^-1 A h): one
    // factorisation of M serves both.
    TMatrix a = -map.Y;
    a.diagonal() += ib;
    TMatrix r = map.Y * e.asDiagonal();
    r.diagonal() -= kb;
    TSystemSides xz;
    xz.leftCols<ModeCount>() = r;
    xz.col(ModeCount) = map.Y * standing + map.G;
    Solve(a + r * iota.asDiagonal(), xz);
    const TVector spread = (ka - ia).cwiseProduct(iota);
    TMatrix y = -(spread.asDiagonal() * xz.leftCols<ModeCount>());
    y.diagonal() += ka;
    map.G = -spread.cwiseProduct(xz.col(ModeCount)) - y * standing;
    map.Y = y;
}

// The geometry's part of the solution at one s': the regions from the well
// outwards (the heated zone inside the foot, then the rings of the front,
// spaced evenly in ln r), each with its column, the factors of the change from
// the next column outwards into it (the cold oil's beyond R for the last), and
// the well face's integrals of lambda phi_n and lambda phi_n^2 in the first
// region's modes.
struct TRegion {
    TColumn Column;
    double Inner = 0, Outer = 0;
    TChange Change;
};

struct TGeometry {
    bool Valid = false; // false: a column's eigenvalues not found
    std::vector<TRegion> Regions;
    TColumn Cold; // the cold oil beyond R
    TVector Face = TVector::Zero(), FaceNorm = TVector::Zero();
};

void MakeGeometry(const TGravityOverride& g, double foot, const TMedium& m, TGeometry& geometry) {
    geometry.Valid = false;
    geometry.Regions.clear();
    auto& regions = geometry.Regions;
    const double inner = std::max(1.0, foot);
    if (foot > 1.0) {
        regions.push_back({UniformColumn(TColumn::TKind::Heated, m), 1.0, foot, {}});
    }
    if (g.Radius > inner) {
        const double ratio = std::log(g.Radius / inner) / RingCount;
        const double slope = std::tan(g.Inclination);
        for (int i = 0; i < RingCount; ++i) {
            TRegion ring{{}, inner * std::exp(i * ratio), inner * std::exp((i + 1) * ratio), {}};
            if (i + 1 == RingCount) {
                ring.Outer = g.Radius;
            }
            const double middle = 0.5 * (ring.Inner + ring.Outer);
            const double front =
                std::isfinite(slope) ? g.Thickness - (g.Radius - middle) * slope : g.Thickness;
            // The previous ring's roots start this one's.
            const TColumn* neighbour =
                regions.empty() || regions.back().Column.Kind != TColumn::TKind::Layered
                    ? nullptr
                    : &regions.back().Column;
            if (!LayeredColumn(ring.Column, std::clamp(front, 0.0, g.Thickness), m, neighbour)) {
                return;
            }
            regions.push_back(std::move(ring));
        }
    }
    geometry.Cold = UniformColumn(TColumn::TKind::Cold, m);
    const TColumn* outer = &geometry.Cold;
    for (auto region = regions.rbegin(); region != regions.rend(); ++region) {
        region->Change = ChangeFactors(region->Column, *outer, m);
        outer = &region->Column;
    }
    // The well face.
    std::vector<double> z, w;
    std::vector<TPanel> panels;
    HeightNodes(m, {outer->Front}, z, w, &panels);
    const TTable t = Tabulate(*outer, z, panels, m);
    TNodeVector weight(static_cast<Eigen::Index>(z.size()));
    for (std::size_t j = 0; j < z.size(); ++j) {
        weight(static_cast<Eigen::Index>(j)) = outer->Mobility(z[j], m) * w[j];
    }
    geometry.Face = t * weight;
    geometry.FaceNorm = t.array().square().matrix() * weight;
    geometry.Valid = true;
}

// Where the cold oil's capacity equals the heated zone's (eta 1), the layered
// columns' modes are those of s' 0 with mu^2 raised by s': the geometry is
// made once at s' 0 and kept while its inputs stay (each thread keeps the
// last), so that the Laplace values of a curve share it.
const TGeometry& SharedGeometry(const TGravityOverride& g, double foot) {
    struct TShared {
        bool Known = false;
        double Inclination = 0, Mobility = 0, Radius = 0, Thickness = 0;
        TGeometry Geometry;
    };
    thread_local TShared shared;
    if (!shared.Known || shared.Inclination != g.Inclination || shared.Mobility != g.Mobility ||
        shared.Radius != g.Radius || shared.Thickness != g.Thickness) {
        shared.Known = false;
        MakeGeometry(g, foot, {.Sp = 0.0, .Eta = 1.0, .M = g.Mobility, .H = g.Thickness},
                     shared.Geometry);
        shared = {true,     g.Inclination, g.Mobility,
                  g.Radius, g.Thickness,   std::move(shared.Geometry)};
    }
    return shared.Geometry;
}

} // namespace

double ScaledIntegralI0(double x) {
    if (!(x >= 0.0)) {
        return NaN;
    }
    if (x <= 700.0) {
        return IntegralI0(x) * std::exp(-x);
    }
    // e^x/sqrt(2 pi x) (1 + 5/(8x) + 129/(128 x^2)), the next term below 1e-8.
    return (1.0 + (0.625 + 1.0078125 / x) / x) / std::sqrt(2.0 * std::numbers::pi * x);
}

double ScaledIntegralTI1(double x) {
    if (!(x >= 0.0)) {
        return NaN;
    }
    if (x >= 2.0) {
        return x * ScaledBesselI0(x) - ScaledIntegralI0(x);
    }
    // The sum of x^(2k+3) / ((2k+3) 2^(2k+1) k! (k+1)!); below 2 twelve terms
    // leave less than 1e-18.
    const double xx = x * x;
    double term = x * xx / 2.0; // x^3 / (2 0! 1!)
    double sum = 0.0;
    for (int k = 0; k < 12; ++k) {
        sum += term / (2 * k + 3);
        term *= xx / (4.0 * (k + 1) * (k + 2));
    }
    return sum * std::exp(-x);
}

double ScaledTailK0(double x) {
    if (!(x > 0.0)) {
        return x == 0.0 ? std::numbers::pi / 2 : NaN;
    }
    if (x < 2.0) {
        return std::exp(x) * (std::numbers::pi / 2 - IntegralK0(x));
    }
    const double y = 2.0 / x;
    double p = 0.0;
    for (const double c : TailK0Fit) {
        p = p * y + c;
    }
    return p / std::sqrt(x);
}

double ScaledTailTK1(double x) {
    if (!(x > 0.0)) {
        return x == 0.0 ? 1.0 : NaN;
    }
    return x * ScaledBesselK0(x) + ScaledTailK0(x);
}

TKernelResult GravityOverrideWellTerm(double s, const TGravityOverride& g) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(g.Storage, g.Skin); !check) {
        return check;
    }
    if (!(g.Inclination > 0.0 && g.Inclination <= std::numbers::pi / 2)) {
        return OutOfRange("the front's inclination outside (0, 90] degrees");
    }
    if (!IsNonNegative(g.HeatLoss)) {
        return OutOfRange("heat-loss coefficient negative or not a finite number");
    }
    if (!IsPositive(g.Diffusivity) || !IsPositive(g.Mobility)) {
        return OutOfRange("eta or M not a positive number");
    }
    if (!(g.Radius > 1.0 && std::isfinite(g.Radius))) {
        return OutOfRange("the front's radius not beyond the well");
    }
    if (!IsPositive(g.Thickness)) {
        return OutOfRange("the thickness not a positive number");
    }
    constexpr double SqrtPi = 1.7724538509055160273;
    const TMedium m{
        .Sp = s * std::exp(-2.0 * g.Skin), .Eta = g.Diffusivity, .M = g.Mobility, .H = g.Thickness};
    const double eps = std::sqrt(m.Sp);
    const double c0 = g.HeatLoss * SqrtPi / (s * std::sqrt(s));
    const double run = g.Thickness * std::cos(g.Inclination) / std::sin(g.Inclination);
    // A front within 1e-9 R of vertical is vertical.
    const double foot = run > 1e-9 * g.Radius ? g.Radius - run : g.Radius;
    if (foot > 1.0 && eps * (foot - 1.0) > 30.0) {
        // The front 30 arguments beyond the well changes nothing in double
        // precision: the heated zone's homogeneous well.
        const TScaledBessel w = ScaledBessel(eps);
        const double z = w.K0 / (eps * w.K1);
        return FiniteOrNoValue((1.0 / s + c0 / z) / (1.0 / z + g.Storage * s));
    }
    // The geometry at this s', or the shared one at s' 0 whose eigenvalues
    // each column's threshold raises.
    TGeometry own;
    const bool shared = m.Eta == 1.0;
    if (!shared) {
        MakeGeometry(g, foot, m, own);
    }
    const TGeometry& geometry = shared ? SharedGeometry(g, foot) : own;
    if (!geometry.Valid) {
        return NoValue(TKernelStatus::NoConvergence);
    }
    const auto eigenvalues = [&](const TColumn& column) {
        TVector mu2;
        const double raise = !shared                               ? 0.0
                             : column.Kind == TColumn::TKind::Cold ? m.Eta * m.Sp
                                                                   : m.Sp;
        for (int n = 0; n < ModeCount; ++n) {
            mu2(n) = raise + column.Mu2[static_cast<std::size_t>(n)];
        }
        return mu2;
    };
    // The cold oil beyond R: K0 alone, r dp/dr = -mu R K1/K0 p in each mode.
    TMap map{TMatrix::Zero(), TVector::Zero()};
    const TVector cold = eigenvalues(geometry.Cold);
    for (int n = 0; n < ModeCount; ++n) {
        const double x = std::sqrt(cold(n)) * g.Radius;
        map.Y(n, n) = -x * BesselK1OverK0(x);
    }
    for (auto region = geometry.Regions.rbegin(); region != geometry.Regions.rend(); ++region) {
        const TVector mu2 = eigenvalues(region->Column);
        ChangeColumn(map, region->Change);
        CrossRegion(map, mu2, region->Inner, region->Outer,
                    Standing(region->Column.Kind, mu2, region->Change, c0, m));
    }
    // The well face: one pressure pw over the height (amplitudes pw c), the rate
    // the mean over the height of lambda/M r dp/dr, less.
    const TVector& face = geometry.Face; // integral of lambda phi_n
    const TVector c = face.cwiseQuotient(geometry.FaceNorm);
    const double scale = 1.0 / (m.M * m.H);
    const double admittance = -scale * face.dot(map.Y * c);
    const double source = scale * face.dot(map.G);
    return FiniteOrNoValue((1.0 / s + source) / (admittance + g.Storage * s));
}

} // namespace tavix::model21
