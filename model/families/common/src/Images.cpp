#include "tavix/families/common/Images.h"

#include "tavix/core/ImageWell.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tavix::families {

namespace {

constexpr double Pi = std::numbers::pi;

// exp(-x) below this is dropped from the heat-kernel sums (e^-46 ~ 1e-20).
constexpr double NegligibleExponent = 46.0;

// A shell adding less than this, relative to the sum of the magnitudes so far,
// ends a direct image sum.
constexpr double ShellTolerance = 1e-16;

// Hard caps of the loops; far above what convergence needs for any physical
// geometry, they keep a degenerate input from hanging.
constexpr long MaxShells = 100000;
constexpr long MaxStripTerms = 1000000;
constexpr double MaxWedgeImages = 100000;
constexpr int MaxPanels = 4000;

// 8-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double GaussNodes[] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                 -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                 0.7966664774136267,  0.9602898564975363};
constexpr double GaussWeights[] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                   0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                   0.2223810344533745, 0.1012285362903763};

bool IsSide(char kind) {
    return kind == 'N' || kind == 'P';
}

// K0(x) for x > 0 at full accuracy, 0 once it underflows.
double K0(double x) {
    return x > 745.0 ? 0.0 : ScaledBesselK0(x) * std::exp(-x);
}

// One image of a direction: position, sign and reflections in walls A and B.
struct TLineImage {
    double Y = 0;
    int Sign = 1;
    int InA = 0;
    int InB = 0;
};

// The images of order n of a direction (see LatticeShell); at most four.
int DirectionOrder(const TWalls& w, long n, TLineImage (&out)[4]) {
    const int sa = SideSign(w.KindA);
    if (n == 0) {
        out[0] = {0.0, 1, 0, 0};
        if (w.Count >= 1) {
            out[1] = {2.0 * w.A, sa, 1, 0};
            return 2;
        }
        return 1;
    }
    if (w.Count < 2) {
        return 0;
    }
    const int sb = SideSign(w.KindB);
    const int k = static_cast<int>(n);
    const int p = (n % 2 == 0) ? 1 : sa * sb; // (sa sb)^n
    const double shift = 2.0 * static_cast<double>(n) * (w.A + w.B);
    out[0] = {shift, p, k, k};
    out[1] = {-shift, p, k, k};
    // 2A - 2nW = -2B - 2(n-1)W: the mirror in B moved n - 1 times.
    out[2] = {2.0 * w.A - shift, sb * (((n - 1) % 2 == 0) ? 1 : sa * sb), k - 1, k};
    out[3] = {2.0 * w.A + shift, sa * p, k + 1, k};
    return 4;
}

TImage Combine(const TWalls& x, const TLineImage& ix, const TWalls& y, const TLineImage& iy) {
    TImage image;
    image.Distance = std::hypot(ix.Y, iy.Y);
    image.Sign = ix.Sign * iy.Sign;
    const auto count = [&image](int side, int n) {
        if (n > 0 && side >= 0 && side < 4) {
            image.Reflections[static_cast<std::size_t>(side)] += n;
        }
    };
    count(x.SideA, ix.InA);
    count(x.SideB, ix.InB);
    count(y.SideA, iy.InA);
    count(y.SideB, iy.InB);
    return image;
}

// Calls f(image) for every image of shell k; returns how many there were.
template <class F>
int ForEachInShell(const TLattice& lattice, long k, F&& f) {
    int count = 0;
    TLineImage xs[4];
    TLineImage ys[4];
    // X of order k with Y of order <= k, then X of order < k with Y of order k.
    const int nx = DirectionOrder(lattice.X, k, xs);
    for (long oy = 0; oy <= k; ++oy) {
        const int ny = DirectionOrder(lattice.Y, oy, ys);
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j) {
                if (k == 0 && i == 0 && j == 0) {
                    continue; // the well itself
                }
                f(Combine(lattice.X, xs[i], lattice.Y, ys[j]));
                ++count;
            }
        }
    }
    const int nyk = k > 0 ? DirectionOrder(lattice.Y, k, ys) : 0;
    for (long ox = 0; ox < k; ++ox) {
        const int n = DirectionOrder(lattice.X, ox, xs);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < nyk; ++j) {
                f(Combine(lattice.X, xs[i], lattice.Y, ys[j]));
                ++count;
            }
        }
    }
    return count;
}

bool HasStrip(const TLattice& lattice) {
    return lattice.X.Count == 2 || lattice.Y.Count == 2;
}

double NearestWall(const TLattice& lattice) {
    double d = INFINITY;
    for (const TWalls* w : {&lattice.X, &lattice.Y}) {
        if (w->Count >= 1) {
            d = std::min(d, w->A);
        }
        if (w->Count >= 2) {
            d = std::min(d, w->B);
        }
    }
    return d;
}

// The narrowest strip's width, or infinity.
double NarrowestStrip(const TLattice& lattice) {
    double w = INFINITY;
    for (const TWalls* walls : {&lattice.X, &lattice.Y}) {
        if (walls->Count == 2) {
            w = std::min(w, walls->A + walls->B);
        }
    }
    return w;
}

// Direct sum, shell by shell.
TKernelResult ShellLatticeField(double z, const TLattice& lattice) {
    double sum = 0.0;
    double magnitude = 0.0;
    const long last = HasStrip(lattice) ? MaxShells : 0;
    for (long k = 0; k <= last; ++k) {
        double shell = 0.0;
        double shellMagnitude = 0.0;
        ForEachInShell(lattice, k, [&](const TImage& image) {
            // K0(x) below e^-46 of the well's own K0(z) is nothing against it.
            const double x = image.Distance * z;
            const double term = x > NegligibleExponent + z ? 0.0 : K0(x);
            shell += image.Sign * term;
            shellMagnitude += term;
        });
        sum += shell;
        magnitude += shellMagnitude;
        // Shells 0 and 1 both hold nearest images (the mirrors in A and in B).
        if (k >= 2 && shellMagnitude <= ShellTolerance * magnitude) {
            return KernelValue(sum);
        }
    }
    if (last == 0) {
        return KernelValue(sum);
    }
    return NoValue(TKernelStatus::NoConvergence, "the image sum reached its shell bound");
}

bool SameWalls(const TWalls& a, const TWalls& b);

// The images that the direct sum can reach, nearest first, made once per
// lattice (one a thread): the sum serves from 2 w z >= 30 (w the narrowest
// strip's width) and drops K0(x) from x = 46 + z on, so no image beyond
// 46 w/15 + 1 counts; a lattice without a strip has its order 0 alone.
struct TImageList {
    TLattice Lattice;
    bool Ready = false;
    double Reach = 0;                           // every image within it is listed
    std::vector<std::pair<double, int>> Images; // distance, sign
};

const TImageList& ImageListFor(const TLattice& lattice) {
    thread_local TImageList list;
    if (list.Ready && SameWalls(list.Lattice.X, lattice.X) &&
        SameWalls(list.Lattice.Y, lattice.Y)) {
        return list;
    }
    list.Lattice = lattice;
    list.Ready = true;
    list.Images.clear();
    const double strip = NarrowestStrip(lattice);
    list.Reach = std::isfinite(strip) ? NegligibleExponent * strip / 15.0 + 1.0 : INFINITY;
    const long last = HasStrip(lattice) ? MaxShells : 0;
    int empty = 0; // shells in a row with no image within the reach
    for (long k = 0; k <= last && empty < 2; ++k) {
        bool any = false;
        ForEachInShell(lattice, k, [&](const TImage& image) {
            if (image.Distance <= list.Reach) {
                list.Images.emplace_back(image.Distance, image.Sign);
                any = true;
            }
        });
        empty = any || k < 2 ? 0 : empty + 1;
    }
    if (last > 0 && empty < 2) {
        list.Reach = 0.0; // the shells' bound came first: the shell sum decides
    }
    std::sort(list.Images.begin(), list.Images.end());
    return list;
}

// The direct sum over the listed images, nearest first, up to where K0 is
// below e^-46 of the well's own K0(z); the shell sum for a z the list does not
// cover.
TKernelResult DirectLatticeField(double z, const TLattice& lattice) {
    const TImageList& list = ImageListFor(lattice);
    if (!(list.Reach * z > NegligibleExponent + z)) {
        return ShellLatticeField(z, lattice);
    }
    double sum = 0.0;
    for (const auto& [distance, sign] : list.Images) {
        const double x = distance * z;
        if (x > NegligibleExponent + z) {
            break;
        }
        sum += sign * K0(x);
    }
    return KernelValue(sum);
}

// The strip's heat factor by its images: translations by 2 n w and their
// mirrors in the wall at a, as far as the reach.
double StripImageFactor(double a, double b, int sa, int sb, double t) {
    const double w = a + b;
    const double p = static_cast<double>(sa * sb);
    const double reach = std::sqrt(4.0 * NegligibleExponent * t);
    const double needed = std::ceil((reach + 2.0 * a + 2.0 * b) / (2.0 * w)) + 1.0;
    if (!(needed <= double(MaxStripTerms))) {
        return NAN;
    }
    const long orders = static_cast<long>(needed);
    const double q = 1.0 / (4.0 * t);
    double sum = 1.0 + sa * std::exp(-4.0 * a * a * q);
    double sign = 1.0;
    for (long n = 1; n <= orders; ++n) {
        sign *= p;
        const double nw = 2.0 * static_cast<double>(n) * w;
        const double m1 = 2.0 * a - nw;
        const double m2 = 2.0 * a + nw;
        sum += sign * (2.0 * std::exp(-nw * nw * q) +
                       sa * (std::exp(-m1 * m1 * q) + std::exp(-m2 * m2 * q)));
    }
    return sum;
}

// The same by the strip's eigenfunctions: sqrt(4 pi t) sum phi_k(a)^2 e^(-nu_k^2 t),
// few terms once t is of the order of w^2: cos modes (and the constant one) for
// two no-flow walls, sin modes for two constant-pressure walls, half-integer
// modes for mixed walls (the tanh and coth forms of the strip in Laplace space).
double StripEigenFactor(double a, double b, char kindA, char kindB, double t) {
    const double w = a + b;
    const bool mixed = kindA != kindB;
    const bool cosine = kindA == 'N';
    const double shift = mixed ? 0.5 : 0.0;
    double sum = (!mixed && cosine) ? 0.5 : 0.0; // the constant mode, 1/w against 2/w
    for (long k = mixed ? 0 : 1;; ++k) {
        if (k >= MaxStripTerms) {
            return NAN;
        }
        const double nu = (static_cast<double>(k) + shift) * Pi / w;
        const double decay = nu * nu * t;
        if (decay > NegligibleExponent && k > 0) {
            break;
        }
        const double phase = cosine ? std::cos(nu * a) : std::sin(nu * a);
        sum += phase * phase * std::exp(-decay);
    }
    return std::sqrt(4.0 * Pi * t) * 2.0 / w * sum;
}

// 1/2 integral over v = ln t from v0 to v1 of e^(-sigma t) t^alpha g(t), in 8-point
// Gauss-Legendre panels one unit of ln t wide (the integrand is smooth in ln t:
// half as wide moves the tests' fields by about 1e-15); NaN past the panel bound.
template <class G>
double LogPanels(double sigma, double v0, double v1, double alpha, G&& g) {
    if (!(v1 > v0)) {
        return 0.0;
    }
    const double needed = std::ceil(v1 - v0);
    if (!(needed <= MaxPanels)) {
        return NAN;
    }
    const int panels = static_cast<int>(needed);
    const double width = (v1 - v0) / panels;
    double integral = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = v0 + (p + 0.5) * width;
        double panel = 0.0;
        for (int k = 0; k < 8; ++k) {
            const double t = std::exp(mid + 0.5 * width * GaussNodes[k]);
            const double power = alpha == 0.0   ? 1.0
                                 : alpha == 0.5 ? std::sqrt(t)
                                                : std::pow(t, alpha);
            panel += GaussWeights[k] * std::exp(-sigma * t) * power * g(t);
        }
        integral += 0.5 * width * panel;
    }
    return 0.5 * integral;
}

// A direction's heat factor after a late time T, as terms
// Coefficient t^Power e^(-Rate t - Decay/t): no wall 1; one wall 1 + s e^(-A^2/t);
// a strip its eigenfunction series sqrt(4 pi t) (2/w) sum phi_k(a)^2 e^(-nu_k^2 t)
// (the constant mode counting half), its modes down to e^-46 at T.
struct TLateTerm {
    double Coefficient = 0;
    double Power = 0;
    double Rate = 0;
    double Decay = 0;
};
struct TLateFactor {
    static constexpr int Capacity = 64;
    TLateTerm Terms[Capacity];
    int Count = 0;
};

bool LateFactor(const TWalls& w, double late, TLateFactor& f) {
    f.Count = 0;
    if (w.Count == 0) {
        f.Terms[f.Count++] = {1.0, 0.0, 0.0, 0.0};
        return true;
    }
    if (w.Count == 1) {
        f.Terms[f.Count++] = {1.0, 0.0, 0.0, 0.0};
        f.Terms[f.Count++] = {static_cast<double>(SideSign(w.KindA)), 0.0, 0.0, w.A * w.A};
        return true;
    }
    const double width = w.A + w.B;
    const bool mixed = w.KindA != w.KindB;
    const bool cosine = w.KindA == 'N';
    const double scale = 2.0 * std::sqrt(4.0 * Pi) / width;
    for (int k = (mixed || cosine) ? 0 : 1;; ++k) {
        const double nu = (k + (mixed ? 0.5 : 0.0)) * Pi / width;
        if (nu * nu * late > NegligibleExponent * (1.0 - 1e-9)) {
            return true;
        }
        if (f.Count == TLateFactor::Capacity) {
            return false;
        }
        const double phase = cosine ? std::cos(nu * w.A) : std::sin(nu * w.A);
        const double weight = (k == 0 && !mixed) ? 0.5 : 1.0;
        f.Terms[f.Count++] = {scale * weight * phase * phase, 0.5, nu * nu, 0.0};
    }
}

// When the tail may start: where a strip's eigenfunction series needs few modes
// (0.15 w^2) when no direction has a single wall; else where every strip is down
// to its constant mode (the single wall's e^(-A^2/t) then multiplies only that).
double LateTime(const TLattice& lattice) {
    const bool modal = lattice.X.Count != 1 && lattice.Y.Count != 1;
    double late = 0.0;
    for (const TWalls* w : {&lattice.X, &lattice.Y}) {
        if (w->Count == 2) {
            const double width = w->A + w->B;
            const double mode = (w->KindA != w->KindB ? 0.5 : 1.0) * Pi / width;
            late =
                std::max(late, modal ? 0.15 * width * width : NegligibleExponent / (mode * mode));
        }
    }
    return late;
}

// 1/2 integral from T to infinity of t^(alpha - 1) e^(-sigma t - b/t) dt.
double LateIntegral(double sigma, double t, double alpha, double b) {
    if (b == 0.0) {
        if (alpha == 0.0) {
            return -0.5 * std::expint(-sigma * t); // E1(sigma T)/2
        }
        if (alpha == 0.5) {
            return 0.5 * std::sqrt(Pi / sigma) * std::erfc(std::sqrt(sigma * t));
        }
        return 0.5 * std::exp(-sigma * t) / sigma;
    }
    // The whole integral from 0 in closed form, less its part up to T.
    const double x = 2.0 * std::sqrt(b * sigma);
    const double whole = alpha == 0.0 ? ScaledBesselK0(x) * std::exp(-x)
                                      : 0.5 * std::sqrt(Pi / sigma) * std::exp(-x);
    const double early = LogPanels(sigma, std::log(b / NegligibleExponent), std::log(t), alpha,
                                   [b](double u) { return std::exp(-b / u); });
    return whole - early;
}

// The parts of the exact form that do not depend on sigma, made once per
// lattice: the Gauss nodes of the panels from where the nearest image starts to
// act (t0) to the late time T, one unit of ln t wide at most, with their weighted
// 1/2 (Fx Fy - 1); and the products of the late factors' terms.
struct TLatePair {
    double Coefficient = 0; // the product's; with e^(-Rate T) for a pure exponential
    double Rate = 0;
    double Power = 0;
    double Decay = 0;
};
struct TLatticeTable {
    TLattice Lattice;
    bool Ready = false;
    const char* Error = nullptr; // why no table
    double Late = 0;
    std::vector<double> PanelStarts;  // t at each panel's start, and the last end
    std::vector<double> NodeTimes;    // 8 a panel
    std::vector<double> NodeWeighted; // 1/2 x Gauss weight x width/2 x (Fx Fy - 1)
    std::vector<TLatePair> Pairs;
};

bool SameWalls(const TWalls& a, const TWalls& b) {
    return a.Count == b.Count && a.A == b.A && a.B == b.B && a.KindA == b.KindA &&
           a.KindB == b.KindB;
}

void MakeLatticeTable(const TLattice& lattice, TLatticeTable& table) {
    table.Lattice = lattice;
    table.Ready = true;
    table.Error = nullptr;
    table.PanelStarts.clear();
    table.NodeTimes.clear();
    table.NodeWeighted.clear();
    table.Pairs.clear();
    const double nearest = NearestWall(lattice);
    const double v0 = std::log(nearest * nearest / NegligibleExponent);
    table.Late = LateTime(lattice);
    const double v1 = std::log(table.Late);
    if (!std::isfinite(v0) || !(table.Late == 0.0 || std::isfinite(v1))) {
        // Distances so small or large that their squares leave the doubles.
        table.Error = "the image integral reached its panel bound";
        return;
    }
    if (v1 > v0) {
        const double needed = std::ceil(v1 - v0);
        if (!(needed <= MaxPanels)) {
            table.Error = "the image integral reached its panel bound";
            return;
        }
        const int panels = static_cast<int>(needed);
        const double width = (v1 - v0) / panels;
        for (int p = 0; p < panels; ++p) {
            const double mid = v0 + (p + 0.5) * width;
            table.PanelStarts.push_back(std::exp(v0 + p * width));
            for (int k = 0; k < 8; ++k) {
                const double t = std::exp(mid + 0.5 * width * GaussNodes[k]);
                const double g = WallsHeatFactor(lattice.X, t) * WallsHeatFactor(lattice.Y, t);
                if (std::isnan(g)) {
                    table.Error = "the image integral reached its term bound";
                    return;
                }
                table.NodeTimes.push_back(t);
                table.NodeWeighted.push_back(0.25 * width * GaussWeights[k] * (g - 1.0));
            }
        }
    }
    TLateFactor x;
    TLateFactor y;
    if (!LateFactor(lattice.X, table.Late, x) || !LateFactor(lattice.Y, table.Late, y)) {
        table.Error = "a strip's modes reached their bound";
        return;
    }
    for (int i = 0; i < x.Count; ++i) {
        for (int j = 0; j < y.Count; ++j) {
            const TLateTerm& a = x.Terms[i];
            const TLateTerm& b = y.Terms[j];
            TLatePair pair{a.Coefficient * b.Coefficient, a.Rate + b.Rate, a.Power + b.Power,
                           a.Decay + b.Decay};
            if (pair.Power == 1.0 && pair.Decay == 0.0) {
                pair.Coefficient *= std::exp(-pair.Rate * table.Late);
            }
            table.Pairs.push_back(pair);
        }
    }
}

// The table of the lattice, made again only when the lattice changes (a curve
// asks for the same lattice at every Laplace point); one a thread.
const TLatticeTable& LatticeTableFor(const TLattice& lattice) {
    thread_local TLatticeTable table;
    if (!table.Ready || !SameWalls(table.Lattice.X, lattice.X) ||
        !SameWalls(table.Lattice.Y, lattice.Y)) {
        MakeLatticeTable(lattice, table);
    }
    return table;
}

// The exact form: 1/2 integral over v = ln t of e^(-sigma t) (Fx Fy - 1), from
// where the nearest image starts to act to where e^(-sigma t) is negligible or,
// sooner, to the late time after which both factors are their late forms and
// the rest of the integral has a closed form.
TKernelResult IntegralLatticeField(double sigma, const TLattice& lattice) {
    const TLatticeTable& table = LatticeTableFor(lattice);
    if (table.Error != nullptr) {
        return NoValue(TKernelStatus::NoConvergence, table.Error);
    }
    const double end = 50.0 / sigma;
    double sum = 0.0;
    const std::size_t panels = table.PanelStarts.size();
    for (std::size_t p = 0; p < panels && table.PanelStarts[p] < end; ++p) {
        for (std::size_t k = 8 * p; k < 8 * p + 8; ++k) {
            sum += table.NodeWeighted[k] * std::exp(-sigma * table.NodeTimes[k]);
        }
    }
    // Past T the factors are their late forms; when e^(-sigma T) is below e^-50
    // the tail is nothing.
    if (table.Late < end) {
        const double late = table.Late;
        const double damping = 0.5 * std::exp(-sigma * late);
        for (const TLatePair& pair : table.Pairs) {
            if (pair.Power == 1.0 && pair.Decay == 0.0) {
                sum += pair.Coefficient * damping / (sigma + pair.Rate);
            } else {
                sum += pair.Coefficient *
                       LateIntegral(sigma + pair.Rate, late, pair.Power, pair.Decay);
            }
        }
        sum -= LateIntegral(sigma, late, 0.0, 0.0);
    }
    if (std::isnan(sum)) {
        return NoValue(TKernelStatus::NoConvergence,
                       "the image integral reached its panel or term bound");
    }
    return KernelValue(sum);
}

TKernelResult CheckWalls(const TWalls& w) {
    if (w.Count < 0 || w.Count > 2) {
        return OutOfRange("a direction with other than 0, 1 or 2 walls");
    }
    if (w.Count >= 1 && (!IsPositive(w.A) || !IsSide(w.KindA))) {
        return IsSide(w.KindA) ? OutOfRange("a boundary distance not a positive number")
                               : OutOfRange("a side kind other than no-flow and constant pressure");
    }
    if (w.Count == 2 && (!IsPositive(w.B) || !IsSide(w.KindB))) {
        return IsSide(w.KindB) ? OutOfRange("a boundary distance not a positive number")
                               : OutOfRange("a side kind other than no-flow and constant pressure");
    }
    return KernelValue(0.0);
}

} // namespace

int SideSign(char kind) {
    return kind == 'N' ? 1 : kind == 'P' ? -1 : 0;
}

// ---- Lattices -------------------------------------------------------------------------

TLattice MakeLattice(TStraightShape shape, std::string_view sides, std::span<const double> d,
                     bool firstTwoFace) {
    const auto strip = [&](int a, int b) {
        return TWalls{.Count = 2,
                      .A = d[static_cast<std::size_t>(a)],
                      .B = d[static_cast<std::size_t>(b)],
                      .KindA = sides[static_cast<std::size_t>(a)],
                      .KindB = sides[static_cast<std::size_t>(b)],
                      .SideA = a,
                      .SideB = b};
    };
    TLattice lattice;
    switch (shape) {
    case TStraightShape::Line:
        lattice.X = {.Count = 1, .A = d[0], .KindA = sides[0]};
        break;
    case TStraightShape::Channel:
        lattice.X = strip(0, 1);
        break;
    case TStraightShape::U:
        lattice.X = strip(0, 2);
        lattice.Y = {.Count = 1, .A = d[1], .KindA = sides[1], .SideA = 1};
        break;
    case TStraightShape::Rectangle:
        lattice.X = firstTwoFace ? strip(0, 1) : strip(0, 2);
        lattice.Y = firstTwoFace ? strip(2, 3) : strip(1, 3);
        break;
    }
    return lattice;
}

TKernelResult CheckLattice(const TLattice& lattice) {
    if (const TKernelResult x = CheckWalls(lattice.X); !x) {
        return x;
    }
    return CheckWalls(lattice.Y);
}

std::vector<TImage> LatticeShell(const TLattice& lattice, long k) {
    std::vector<TImage> images;
    ForEachInShell(lattice, k, [&images](const TImage& image) { images.push_back(image); });
    return images;
}

double WallsHeatFactor(const TWalls& walls, double t) {
    switch (walls.Count) {
    case 1: {
        const double exponent = walls.A * walls.A / t;
        return exponent > 50.0 ? 1.0 : 1.0 + SideSign(walls.KindA) * std::exp(-exponent);
    }
    case 2: {
        const double w = walls.A + walls.B;
        // Each series takes a handful of terms on its side of 0.15 w^2.
        if (t < 0.15 * w * w) {
            return StripImageFactor(walls.A, walls.B, SideSign(walls.KindA), SideSign(walls.KindB),
                                    t);
        }
        return StripEigenFactor(walls.A, walls.B, walls.KindA, walls.KindB, t);
    }
    default:
        return 1.0;
    }
}

double LatticeSettlingTime(const TLattice& lattice) {
    if (lattice.X.Count != 2 || lattice.Y.Count != 2) {
        return INFINITY;
    }
    double rate = INFINITY;
    for (const TWalls* w : {&lattice.X, &lattice.Y}) {
        const double mode = (w->KindA != w->KindB ? 0.5 : 1.0) * Pi / (w->A + w->B);
        rate = std::min(rate, mode * mode);
    }
    return 23.0 / rate;
}

TKernelResult LatticeImageField(double sigma, const TLattice& lattice) {
    if (const TKernelResult check = CheckLattice(lattice); !check) {
        return check;
    }
    if (const TKernelResult check = CheckLaplaceVariable(sigma); !check) {
        return check;
    }
    const double z = std::sqrt(sigma);
    // One fault: its mirror is the one image (the shell sum's term, without
    // going through the shells at every Laplace point).
    if (lattice.X.Count == 1 && lattice.Y.Count == 0) {
        const double x = 2.0 * lattice.X.A * z;
        return KernelValue(x > NegligibleExponent + z ? 0.0 : SideSign(lattice.X.KindA) * K0(x));
    }
    // Each shell of a strip is at least 2 w farther: with 2 w z >= 30 the shells
    // fall by e^-30 or faster and three are enough; below, the integral form
    // (cheaper than a handful of shells, whose sizes grow with their order).
    if (2.0 * NarrowestStrip(lattice) * z >= 30.0) {
        return DirectLatticeField(z, lattice);
    }
    return IntegralLatticeField(sigma, lattice);
}

// ---- Wedges -----------------------------------------------------------------------------

TWedgePosition WedgeWellPosition(double alpha, double d1, double d2) {
    TWedgePosition position;
    const double across = (d2 + d1 * std::cos(alpha)) / std::sin(alpha);
    position.Theta = std::atan2(d1, across);
    position.R0 = std::hypot(d1, across);
    return position;
}

TKernelResult CheckWedge(double degrees, char kind1, char kind2, double d1, double d2) {
    if (!(degrees > 0.0 && degrees < 360.0)) {
        return OutOfRange("wedge angle outside (0, 360) degrees");
    }
    if (!IsSide(kind1) || !IsSide(kind2)) {
        return OutOfRange("a side kind other than no-flow and constant pressure");
    }
    if (!IsPositive(d1) || !IsPositive(d2)) {
        return OutOfRange("a boundary distance not a positive number");
    }
    return KernelValue(0.0);
}

bool WedgeImagesClose(double degrees, char kind1, char kind2) {
    if (!(degrees > 0.0 && degrees <= 180.0)) {
        return false;
    }
    const double n = 180.0 / degrees;
    if (n != std::round(n)) {
        return false;
    }
    return kind1 == kind2 || static_cast<long>(n) % 2 == 0;
}

std::vector<TImage> WedgeImages(int n, char kind1, char kind2, double d1, double d2) {
    const double alpha = Pi / n;
    const TWedgePosition well = WedgeWellPosition(alpha, d1, d2);
    const int s1 = SideSign(kind1);
    const int s2 = SideSign(kind2);
    std::vector<TImage> images;
    for (int m = 1; m <= 2 * n - 1; ++m) {
        const int a = (m + 1) / 2;
        const int b = m / 2;
        const double phi = a * well.Theta + b * (alpha - well.Theta);
        TImage image;
        image.Distance = 2.0 * well.R0 * std::abs(std::sin(phi));
        image.Sign = (a % 2 == 0 ? 1 : s1) * (b % 2 == 0 ? 1 : s2);
        image.Reflections = {a, b, 0, 0};
        images.push_back(image);
    }
    return images;
}

std::vector<TImage> WedgeImagesByAngle(int n, char kind1, char kind2, double d1, double d2) {
    // The core's sorted-angle construction: entry j (1 .. 2n - 1) is the image of
    // sector 2n - j for odd j and of sector j for even j, sector m being reached
    // across m boundary copies counter-clockwise from the first side, the odd
    // ones copies of the second side: m div 2 reflections in side 1 and
    // (m + 1) div 2 in side 2.
    std::vector<double> distances;
    WedgeImageDistances(n, distances, d1, d2);
    const int s1 = SideSign(kind1);
    const int s2 = SideSign(kind2);
    std::vector<TImage> images;
    for (int j = 1; j <= 2 * n - 1; ++j) {
        const int m = j % 2 == 1 ? 2 * n - j : j;
        const int in1 = m / 2;
        const int in2 = (m + 1) / 2;
        TImage image;
        // An n the core does not place (below 2 or above 100000) gives NaN
        // distances, which every image sum refuses.
        const auto at = static_cast<std::size_t>(j);
        image.Distance = at < distances.size() ? distances[at] : std::nan("");
        image.Sign = (in1 % 2 == 0 ? 1 : s1) * (in2 % 2 == 0 ? 1 : s2);
        image.Reflections = {in1, in2, 0, 0};
        images.push_back(image);
    }
    return images;
}

namespace {

TKernelResult CheckWedgeAt(double sigma, double degrees, char kind1, char kind2, double d1,
                           double d2) {
    if (const TKernelResult check = CheckWedge(degrees, kind1, kind2, d1, d2); !check) {
        return check;
    }
    return CheckLaplaceVariable(sigma);
}

} // namespace

TKernelResult WedgeImageField(double sigma, double degrees, char kind1, char kind2, double d1,
                              double d2) {
    if (const TKernelResult check = CheckWedgeAt(sigma, degrees, kind1, kind2, d1, d2); !check) {
        return check;
    }
    if (!WedgeImagesClose(degrees, kind1, kind2)) {
        return OutOfRange("a wedge without a closed image system");
    }
    // A closed system holds 2n - 1 images: an angle so small that they pass the
    // exact wedge's bound is refused before n is rounded to an int or any image made.
    const double n = std::round(180.0 / degrees);
    if (!(2.0 * n < MaxWedgeImages)) {
        return NoValue(TKernelStatus::NoConvergence, "the wedge's images reached their bound");
    }
    const double z = std::sqrt(sigma);
    double sum = 0.0;
    for (const TImage& image : WedgeImages(static_cast<int>(n), kind1, kind2, d1, d2)) {
        sum += image.Sign * K0(image.Distance * z);
    }
    return KernelValue(sum);
}

namespace {

// The exact wedge's Green function between two points (r1, theta1) and
// (r2, theta2), in the plane's normalisation, is U(theta1 - theta2) +-
// U(theta1 + theta2), U(phi) = (pi/alpha) sum over all integers n of
// I_|nu|(z r<) K_|nu|(z r>) cos(nu phi), nu = n pi/alpha (or (n + 1/2) pi/alpha
// for mixed sides). With
//   I_nu(z r<) K_nu(z r>) = (1/pi) integral over [0, pi] of K0(z rho(psi)) cos(nu psi)
//                           - (sin(nu pi)/pi) integral over t >= 0 of K0(z R(t)) e^(-nu t),
// rho(psi)^2 = (r1 - r2)^2 + 4 r1 r2 sin^2(psi/2), R(t)^2 = (r1 + r2)^2 + 4 r1 r2
// sinh^2(t/2), the sum over n becomes Dirac combs and geometric series:
//   U(phi) = sum over k with |phi + 2 k alpha| < pi of e_k K0(z rho(phi + 2 k alpha))
//            - integral over t >= 0 of K0(z R(t)) D(t) dt,
// e_k 1 (or (-1)^k for mixed sides), and with c = pi/alpha, a = c (pi +- phi):
//   D = (1/(2 alpha)) sum over a of sin a/(cosh(c t) - cos a)           (equal),
//   D = (1/alpha) sum over a of cosh(c t/2) sin(a/2)/(cosh(c t) - cos a) (mixed).
// An image crossing the ray opposite the source (phi + 2 k alpha = +-pi) enters
// the sum as D grows a pole at t = 0 of the opposite sign; so D is integrated
// against K0(z R(t)) - K0(z R(0)), and its integral, closed, multiplies
// K0(z R(0)): integral of D_a over t = 1/2 - a/(2 pi) (a reduced to [0, 2 pi))
// for equal sides, and (1/2) sign sin(a/2) for mixed ones. The images are
// counted from the same floor that reduces a, so the two jumps cancel exactly.
// The plane's own source (phi = theta1 - theta2, k = 0) is left out.
//
// The integral over t by the exponential double-exponential rule for integrands
// that fall like e^(-nu t): t = e^(u - e^-u)/nu on u = -5 ... 5 in steps of 1/8
// (errors below 1e-10 of the field against the eigenfunction series).
constexpr double WedgeStep = 0.125;
constexpr int WedgeNodes = 81;

// Over the nodes where z R(t) < WedgeSeriesReach, K0 by its series about 0,
//   K0(x) = sum over k of ((x/2)^2k/(k!)^2) (H_k - ln(x/2) - gamma),
// H_k the harmonic numbers. With rho = R/(r1 + r2) and y = z (r1 + r2),
//   K0(y rho) - K0(y) = sum over k of ((y/2)^2k/(k!)^2)
//                       ((H_k - ln(y/2) - gamma) (rho^2k - 1) - rho^2k ln rho),
// so the sum over those nodes of Weighted (K0(z R) - K0(z (r1 + r2))) is the
// moments of Weighted (rho^2k - 1) and Weighted rho^2k ln rho, kept per pair,
// times powers of y, without the cancellation of the two K0. At x = 2 the terms
// fall as 1/(k!)^2: fourteen leave below 1e-19. The moments hold rho^26, which
// passes the double range for rho beyond 1e11; below WedgeSeriesFloor of y the
// nodes are summed one by one.
constexpr int WedgeSeriesTerms = 14;
constexpr double WedgeSeriesReach = 2.0;
constexpr double WedgeSeriesFloor = 1e-9;
constexpr double EulerGamma = 0.57721566490153286061;

// Over the first nodes past R = r1 + r2 where K0's series about 0 is not taken
// (y = z (r1 + r2) >= 2), K0's Taylor series about y in eps = R/(r1 + r2) - 1,
//   K0(y (1 + eps)) - K0(y) = sum over n >= 1 of a_n eps^n,
// a_n = y^n K0^(n)(y)/n!, takes the nodes with eps <= min(1/10, 1/y), on the
// pair's sums of Weighted eps^n. Bessel's equation in x = 1 + eps gives the
// coefficients from a_0 = K0(y) and a_1 = -y K1(y):
//   (n + 2)(n + 1) a_(n+2) = -(n + 1)(2n + 1) a_(n+1) - n^2 a_n
//                            + y^2 (a_n + 2 a_(n-1) + a_(n-2));
// the series' radius is eps = 1 (K0's branch point at 0), and for large y its
// terms go as (y eps)^n/n!: with both bounds eighteen terms leave below 1e-16
// of K0(y). At the middle times, where y is a few to some tens, these are half
// the nodes before the cut.
constexpr int WedgeTaylorTerms = 18;
constexpr double WedgeTaylorRise = 0.1;

// The recurrence's factors by n: -(n + 1)(2n + 1), -n^2 and 1, each over
// (n + 2)(n + 1), so that each step is products and sums.
struct TTaylorFactors {
    std::array<double, WedgeTaylorTerms> Next{}, Same{}, Scale{};
};
constexpr TTaylorFactors TaylorFactors = [] {
    TTaylorFactors f;
    for (int n = 0; n + 2 <= WedgeTaylorTerms; ++n) {
        const double below = (n + 2.0) * (n + 1.0);
        f.Next[std::size_t(n)] = -(n + 1.0) * (2.0 * n + 1.0) / below;
        f.Same[std::size_t(n)] = -double(n) * n / below;
        f.Scale[std::size_t(n)] = 1.0 / below;
    }
    return f;
}();

// The wedge's table at the well itself, kept for one angle, side kinds and
// position.
struct TWedgeTable {
    bool Ready = false;
    double Alpha = 0;
    double R0 = 0;
    double Theta = 0;
    char Kind1 = 0;
    char Kind2 = 0;
    TWedgePair Pair;
};

const TWedgePair& WedgeTableFor(double alpha, double r0, double theta, char kind1, char kind2) {
    thread_local TWedgeTable table;
    if (!table.Ready || table.Alpha != alpha || table.R0 != r0 || table.Theta != theta ||
        table.Kind1 != kind1 || table.Kind2 != kind2) {
        table = {.Ready = true,
                 .Alpha = alpha,
                 .R0 = r0,
                 .Theta = theta,
                 .Kind1 = kind1,
                 .Kind2 = kind2,
                 .Pair = MakeWedgePair(alpha, kind1, kind2, r0, theta, r0, theta)};
    }
    return table.Pair;
}

} // namespace

TWedgeNodes MakeWedgeNodes(double alpha, char kind1, char kind2) {
    TWedgeNodes nodes;
    nodes.Alpha = alpha;
    nodes.Kind1 = kind1;
    nodes.Kind2 = kind2;
    const double c = Pi / alpha;
    const double slowest = kind1 != kind2 ? 0.5 * c : c;
    nodes.Times.resize(WedgeNodes);
    nodes.Weights.resize(WedgeNodes);
    nodes.HalfSinh.resize(WedgeNodes);
    nodes.AngleSinh2.resize(WedgeNodes);
    nodes.AngleCosh.resize(WedgeNodes);
    for (int i = 0; i < WedgeNodes; ++i) {
        const double u = -5.0 + WedgeStep * i;
        const double e = std::exp(-u);
        const double t = std::exp(u - e) / slowest;
        nodes.Times[i] = t;
        nodes.Weights[i] = WedgeStep * t * (1.0 + e);
        nodes.HalfSinh[i] = std::sinh(0.5 * t);
        const double sh = std::sinh(0.5 * c * t);
        nodes.AngleSinh2[i] = sh * sh;
        nodes.AngleCosh[i] = std::cosh(0.5 * c * t);
    }
    return nodes;
}

TWedgePair MakeWedgePair(double alpha, char kind1, char kind2, double r1, double theta1, double r2,
                         double theta2) {
    return MakeWedgePair(MakeWedgeNodes(alpha, kind1, kind2), r1, theta1, r2, theta2);
}

TWedgePair MakeWedgePair(const TWedgeNodes& nodes, double r1, double theta1, double r2,
                         double theta2) {
    TWedgePair table;
    const double alpha = nodes.Alpha;
    const bool mixed = nodes.Kind1 != nodes.Kind2;
    const double product = 4.0 * r1 * r2;
    table.Nearest = r1 + r2;
    table.Stretch.resize(WedgeNodes);
    table.Weighted.assign(WedgeNodes, 0.0);
    for (int i = 0; i < WedgeNodes; ++i) {
        const double sh = nodes.HalfSinh[i];
        table.Stretch[i] = std::sqrt(table.Nearest * table.Nearest + product * sh * sh);
    }
    const double split = (r1 - r2) * (r1 - r2);
    // The source's angle (its plane source, k = 0, left out) and its mirror's.
    const double mirror = SideSign(nodes.Kind1);
    for (const bool direct : {true, false}) {
        const double phi = direct ? theta1 - theta2 : theta1 + theta2;
        const double sign = direct ? 1.0 : mirror;
        const double x = (Pi + phi) / (2.0 * alpha);
        const double y = (Pi - phi) / (2.0 * alpha);
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        if (!(fx + fy < MaxWedgeImages)) {
            table.Error = "the wedge's images reached their bound";
            return table;
        }
        for (long k = -static_cast<long>(fx); k <= static_cast<long>(fy); ++k) {
            if (direct && k == 0) {
                continue;
            }
            const double half = std::sin(0.5 * phi + k * alpha);
            table.ImageDistances.push_back(std::sqrt(split + product * half * half));
            table.ImageSigns.push_back(sign * (mixed && k % 2 != 0 ? -1.0 : 1.0));
        }
        const auto parity = [](double f) { return std::fmod(f, 2.0) == 0.0 ? 1.0 : -1.0; };
        table.Closed +=
            sign * (mixed ? 0.5 * (parity(fx) + parity(fy)) : (0.5 - (x - fx)) + (0.5 - (y - fy)));
        const double scale = sign / (mixed ? alpha : 2.0 * alpha);
        for (const double f : {x, y}) {
            const double whole = std::floor(f);
            // sin(a/2) and cos(a/2) with a/2 = pi f: from the fraction, so that
            // a pole (whole f) gives exactly 0.
            const double q = std::sin(Pi * (f - whole)) * parity(whole);
            const double p = std::cos(Pi * (f - whole)) * parity(whole);
            if (q == 0.0) {
                continue;
            }
            for (int i = 0; i < WedgeNodes; ++i) {
                const double below = nodes.AngleSinh2[i] + q * q; // (cosh(c t) - cos a)/2
                const double d = mixed ? nodes.AngleCosh[i] * q / (2.0 * below) : q * p / below;
                table.Weighted[i] += scale * nodes.Weights[i] * d;
            }
        }
    }
    table.Tail.assign(WedgeNodes + 1, 0.0);
    for (int i = WedgeNodes - 1; i >= 0; --i) {
        table.Tail[i] = table.Tail[i + 1] + table.Weighted[i];
    }
    // The nodes before First have R(t) = r1 + r2 in double: their K0 change is
    // exactly 0.
    while (table.First < table.Stretch.size() && table.Stretch[table.First] == table.Nearest) {
        ++table.First;
    }
    for (const double d : table.ImageDistances) {
        table.ImageLogs.push_back(std::log(d));
    }
    const double logNearest = std::log(table.Nearest);
    table.LogNearest = logNearest;
    table.LogStretch.assign(WedgeNodes, logNearest);
    table.Rise.assign(WedgeNodes, 0.0);
    constexpr std::size_t row = 2 * WedgeSeriesTerms;
    // Row m - First holds the sums over the nodes First .. m - 1.
    table.Moments.assign((WedgeNodes + 1 - table.First) * row, 0.0);
    for (std::size_t m = table.First; m < std::size_t(WedgeNodes); ++m) {
        const double* before = &table.Moments[(m - table.First) * row];
        double* after = &table.Moments[(m + 1 - table.First) * row];
        // rho^2 - 1 = 4 r1 r2 sinh^2(t/2)/(r1 + r2)^2 and ln rho from it, exact
        // where R is close to r1 + r2.
        const double sh = nodes.HalfSinh[m];
        const double step = product * sh * sh / (table.Nearest * table.Nearest);
        const double logRho = 0.5 * std::log1p(step);
        table.LogStretch[m] = logNearest + logRho;
        const double rho2 = 1.0 + step;
        const double w = table.Weighted[m];
        table.Rise[m] = step / (std::sqrt(rho2) + 1.0); // rho - 1
        // rho^2k - 1 up the orders as (rho^2(k-1) - 1) rho^2 + (rho^2 - 1): every
        // term at least 0 (rho >= 1), so no difference cancels where rho is
        // close to 1.
        double grown = 0.0; // rho^2k - 1
        for (int k = 0; k < WedgeSeriesTerms; ++k) {
            after[k] = before[k] + w * grown;
            after[WedgeSeriesTerms + k] = before[WedgeSeriesTerms + k] + w * (grown + 1.0) * logRho;
            grown = grown * rho2 + step;
        }
    }
    // The Taylor series' sums, up to the first node past its bound on eps.
    const auto past = std::size_t(
        std::partition_point(table.Rise.begin() + std::ptrdiff_t(table.First), table.Rise.end(),
                             [](double e) { return e <= WedgeTaylorRise; }) -
        table.Rise.begin());
    table.Powers.assign((past + 1 - table.First) * WedgeTaylorTerms, 0.0);
    for (std::size_t m = table.First; m < past; ++m) {
        const double* was = &table.Powers[(m - table.First) * WedgeTaylorTerms];
        double* now = &table.Powers[(m + 1 - table.First) * WedgeTaylorTerms];
        double power = table.Weighted[m];
        for (int n = 0; n < WedgeTaylorTerms; ++n) {
            power *= table.Rise[m];
            now[n] = was[n] + power;
        }
    }
    return table;
}

namespace {

// The pair's field at z: images() the sum of sign K0(z d) over its images and
// K0(z (r1 + r2)) (k0), and band(from, to, k0) the sum over the nodes from <= i
// < to of Weighted (K0(z R(t_i)) - k0), the nodes past K0's series and before
// the cut.
template <class TImages, class TBand>
TKernelResult PairSum(double z, const TWedgePair& pair, const TImages& images, const TBand& band) {
    if (pair.Error != nullptr) {
        return NoValue(TKernelStatus::NoConvergence, pair.Error);
    }
    double k0 = 0.0;
    double sum = images(k0);
    const double big = z * pair.Nearest;
    sum -= pair.Closed * k0;
    // Past the node where K0(z R(t)) is below e^-46 of K0(z R(0)), it is nothing
    // against it.
    const double negligible = big + NegligibleExponent;
    std::size_t i = pair.First;
    if (big >= WedgeSeriesFloor && !pair.Moments.empty()) {
        const auto begin = pair.Stretch.begin() + std::ptrdiff_t(pair.First);
        const auto reach = std::partition_point(begin, pair.Stretch.end(),
                                                [z](double r) { return z * r < WedgeSeriesReach; });
        const std::size_t m = std::size_t(reach - pair.Stretch.begin());
        if (m > pair.First) {
            const double* moments = &pair.Moments[(m - pair.First) * 2 * WedgeSeriesTerms];
            const double shift = std::log(0.5 * big) + EulerGamma;
            const double quarter = 0.25 * big * big;
            double series = 0.0;
            double factor = 1.0;
            double harmonic = 0.0;
            for (int k = 0; k < WedgeSeriesTerms; ++k) {
                series +=
                    factor * ((harmonic - shift) * moments[k] - moments[WedgeSeriesTerms + k]);
                harmonic += 1.0 / (k + 1);
                factor *= quarter / double((k + 1) * (k + 1));
            }
            sum -= series;
            i = m;
        }
    }
    if (i == pair.First && big >= WedgeSeriesReach && !pair.Powers.empty()) {
        const double limit = std::min(WedgeTaylorRise, 1.0 / big);
        const auto begin = pair.Rise.begin() + std::ptrdiff_t(i);
        const auto reach =
            std::partition_point(begin, pair.Rise.end(), [limit](double e) { return e <= limit; });
        const auto m = std::size_t(reach - pair.Rise.begin());
        if (m > i) {
            std::array<double, WedgeTaylorTerms + 1> a{};
            a[0] = k0;
            a[1] = -big * ScaledBesselK1(big) * std::exp(-big);
            const double y2 = big * big;
            const TTaylorFactors& f = TaylorFactors;
            for (std::size_t n = 0; n + 2 <= WedgeTaylorTerms; ++n) {
                const double before1 = n >= 1 ? a[n - 1] : 0.0;
                const double before2 = n >= 2 ? a[n - 2] : 0.0;
                a[n + 2] = f.Next[n] * a[n + 1] + f.Same[n] * a[n] +
                           f.Scale[n] * y2 * (a[n] + 2.0 * before1 + before2);
            }
            const double* powers = &pair.Powers[(m - pair.First) * WedgeTaylorTerms];
            double taylor = 0.0;
            for (int n = WedgeTaylorTerms; n >= 1; --n) {
                taylor += a[std::size_t(n)] * powers[n - 1];
            }
            sum -= taylor;
            i = m;
        }
    }
    // The nodes past the cut add k0 times their weights (R(t) grows with t).
    const auto cut =
        std::partition_point(pair.Stretch.begin() + std::ptrdiff_t(i), pair.Stretch.end(),
                             [z, negligible](double r) { return !(z * r > negligible); });
    const auto end = std::size_t(cut - pair.Stretch.begin());
    sum -= band(i, end, k0);
    if (end < pair.Stretch.size()) {
        sum += k0 * pair.Tail[end];
    }
    return FiniteOrNoValue(sum);
}

// ScaledBesselK0(e^v) over an interval of v = ln x, in pieces of width
// K0PieceWidth, each a Chebyshev series of K0PieceOrder terms. As a function of
// v it is analytic up to the branch cut at |Im v| = pi, so on a piece of
// half-width 1/4 the coefficients fall as ((pi + sqrt(pi^2 + 1/16))/(1/4))^-j,
// about 25^-j: the last kept is below 1e-17 of the value, and the series gives
// the function to a few units of rounding (the Lebesgue constant of 13
// Chebyshev points is below 3).
constexpr double K0PieceWidth = 0.5;
constexpr int K0PieceOrder = 13;

struct TScaledK0Table {
    double Start = 0;
    double End = 0;
    int Pieces = 0;
    std::vector<double> Coefficients; // K0PieceOrder a piece, the first halved

    void Make(double from, double to) {
        static const std::array<std::array<double, K0PieceOrder>, K0PieceOrder> cosines = [] {
            std::array<std::array<double, K0PieceOrder>, K0PieceOrder> c{};
            for (int j = 0; j < K0PieceOrder; ++j) {
                for (int k = 0; k < K0PieceOrder; ++k) {
                    c[j][k] = std::cos(Pi * j * (k + 0.5) / K0PieceOrder);
                }
            }
            return c;
        }();
        Start = from;
        Pieces = std::max(1, static_cast<int>(std::ceil((to - from) / K0PieceWidth)));
        End = Start + Pieces * K0PieceWidth;
        Coefficients.assign(std::size_t(Pieces) * K0PieceOrder, 0.0);
        std::array<double, K0PieceOrder> values{};
        for (int p = 0; p < Pieces; ++p) {
            const double middle = Start + (p + 0.5) * K0PieceWidth;
            for (int k = 0; k < K0PieceOrder; ++k) {
                values[k] = ScaledBesselK0(std::exp(middle + 0.5 * K0PieceWidth * cosines[1][k]));
            }
            double* c = &Coefficients[std::size_t(p) * K0PieceOrder];
            for (int j = 0; j < K0PieceOrder; ++j) {
                double sum = 0.0;
                for (int k = 0; k < K0PieceOrder; ++k) {
                    sum += values[k] * cosines[j][k];
                }
                c[j] = (j == 0 ? 1.0 : 2.0) * sum / K0PieceOrder;
            }
        }
    }

    // The piece of v and v's place in it, -1 to 1.
    const double* Locate(double v, double& t) const {
        const double offset = (v - Start) / K0PieceWidth;
        const int p = std::clamp(static_cast<int>(std::floor(offset)), 0, Pieces - 1);
        t = 2.0 * (offset - p) - 1.0;
        return &Coefficients[std::size_t(p) * K0PieceOrder];
    }

    // ScaledBesselK0(e^v) for v in [Start, End].
    double At(double v) const {
        double t = 0.0;
        const double* c = Locate(v, t);
        double b1 = 0.0;
        double b2 = 0.0;
        for (int j = K0PieceOrder - 1; j >= 1; --j) {
            const double b0 = 2.0 * t * b1 - b2 + c[j];
            b2 = b1;
            b1 = b0;
        }
        return t * b1 - b2 + c[0];
    }

    // out[k] = At(v[k]) for k < n, the same operations, four values a pass so
    // that their recurrences (each a chain of dependent steps) overlap.
    void AtMany(const double* v, double* out, std::size_t n) const {
        constexpr std::size_t Lanes = 4;
        std::size_t k = 0;
        for (; k + Lanes <= n; k += Lanes) {
            std::array<double, Lanes> t{};
            std::array<const double*, Lanes> c{};
            for (std::size_t l = 0; l < Lanes; ++l) {
                c[l] = Locate(v[k + l], t[l]);
            }
            std::array<double, Lanes> b1{};
            std::array<double, Lanes> b2{};
            for (int j = K0PieceOrder - 1; j >= 1; --j) {
                for (std::size_t l = 0; l < Lanes; ++l) {
                    const double b0 = 2.0 * t[l] * b1[l] - b2[l] + c[l][j];
                    b2[l] = b1[l];
                    b1[l] = b0;
                }
            }
            for (std::size_t l = 0; l < Lanes; ++l) {
                out[k + l] = t[l] * b1[l] - b2[l] + c[l][0];
            }
        }
        for (; k < n; ++k) {
            out[k] = At(v[k]);
        }
    }
};

} // namespace

TKernelResult WedgePairField(double z, const TWedgePair& pair) {
    const auto images = [&](double& k0) {
        double sum = 0.0;
        for (std::size_t i = 0; i < pair.ImageDistances.size(); ++i) {
            sum += pair.ImageSigns[i] * K0(z * pair.ImageDistances[i]);
        }
        k0 = K0(z * pair.Nearest);
        return sum;
    };
    return PairSum(z, pair, images, [&](std::size_t from, std::size_t to, double k0) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            sum += pair.Weighted[i] * (K0(z * pair.Stretch[i]) - k0);
        }
        return sum;
    });
}

TKernelResult WedgePairFields(double z, std::span<const TWedgePair* const> pairs,
                              std::span<double> out) {
    // The nodes past z R = 2 (K0's series takes those below) up to the cut at
    // z (r1 + r2) + 46 from one table; the rest, and the images, one by one.
    double top = 0.0;
    for (const TWedgePair* pair : pairs) {
        top = std::max(top, z * pair->Nearest);
    }
    thread_local TScaledK0Table table;
    const double logz = std::log(z);
    table.Make(std::log(WedgeSeriesReach), std::log(top + NegligibleExponent));
    // The table read at once for the gathered points x = e^v (n of them, with
    // their factors), their sum of factor (K0(x) - shift).
    std::array<double, WedgeNodes> v;
    std::array<double, WedgeNodes> x;
    std::array<double, WedgeNodes> factor;
    std::array<double, WedgeNodes> scaled;
    const auto gathered = [&](std::size_t n, double shift) {
        table.AtMany(v.data(), scaled.data(), n);
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            sum += factor[k] * (scaled[k] * std::exp(-x[k]) - shift);
        }
        return sum;
    };
    // Whether the table covers x = e^v (past K0's series, within e^-x's range).
    const auto covers = [&](double xi, double vi) {
        return xi > WedgeSeriesReach && xi <= 745.0 && vi <= table.End;
    };
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TWedgePair& pair = *pairs[k];
        // The images and r1 + r2 that fall in the table's range take it too.
        const auto images = [&](double& k0) {
            const double big = z * pair.Nearest;
            const double logBig = logz + pair.LogNearest;
            k0 = covers(big, logBig) ? table.At(logBig) * std::exp(-big) : K0(big);
            std::size_t n = 0;
            double sum = 0.0;
            for (std::size_t i = 0; i < pair.ImageDistances.size(); ++i) {
                const double xi = z * pair.ImageDistances[i];
                const double vi = logz + pair.ImageLogs[i];
                if (n < WedgeNodes && covers(xi, vi)) {
                    v[n] = vi;
                    x[n] = xi;
                    factor[n] = pair.ImageSigns[i];
                    ++n;
                } else {
                    sum += pair.ImageSigns[i] * K0(xi);
                }
            }
            return sum + gathered(n, 0.0);
        };
        const TKernelResult r =
            PairSum(z, pair, images, [&](std::size_t from, std::size_t to, double k0) {
                // The nodes the table covers gathered, the table read for all at
                // once; the others (below z R = 2 where no series was taken, or
                // past the double range of e^-x) one by one.
                std::size_t n = 0;
                double sum = 0.0;
                for (std::size_t i = from; i < to; ++i) {
                    const double xi = z * pair.Stretch[i];
                    const double vi = logz + pair.LogStretch[i];
                    if (covers(xi, vi)) {
                        v[n] = vi;
                        x[n] = xi;
                        factor[n] = pair.Weighted[i];
                        ++n;
                    } else {
                        sum += pair.Weighted[i] * (K0(xi) - k0);
                    }
                }
                return sum + gathered(n, k0);
            });
        if (!r) {
            return r;
        }
        out[k] = r.Value;
    }
    return KernelValue(0.0);
}

TKernelResult WedgeBoundaryField(double z, double alpha, char kind1, char kind2, double r0,
                                 double theta) {
    return WedgePairField(z, WedgeTableFor(alpha, r0, theta, kind1, kind2));
}

TKernelResult WedgeField(double sigma, double degrees, char kind1, char kind2, double d1,
                         double d2) {
    if (const TKernelResult check = CheckWedgeAt(sigma, degrees, kind1, kind2, d1, d2); !check) {
        return check;
    }
    if (WedgeImagesClose(degrees, kind1, kind2)) {
        return WedgeImageField(sigma, degrees, kind1, kind2, d1, d2);
    }
    const double alpha = degrees * Pi / 180.0;
    const TWedgePosition well = WedgeWellPosition(alpha, d1, d2);
    if (!(well.R0 > 2.0)) {
        return OutOfRange("the well at the wedge's apex");
    }
    const double z = std::sqrt(sigma);
    // Sides farther than 30/sqrt(sigma) add below e^-60.
    if (2.0 * z * std::min(d1, d2) > 120.0) {
        return KernelValue(0.0);
    }
    return WedgeBoundaryField(z, alpha, kind1, kind2, well.R0, well.Theta);
}

} // namespace tavix::families
