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
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

namespace tavix::model21 {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ---- Four-wide arithmetic ------------------------------------------------------------------
//
// Where the processor has AVX2 and FMA (tested once at run time), the costly
// loops take four modes at a time in vectors of four doubles, their sines,
// cosines, arc tangents and exponentials from the C library's vector math
// (glibc's libmvec, within 4 units in the last place); elsewhere, and on other
// systems, the same loops one mode at a time with the scalar functions.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__GLIBC__)
#define TAVIX_FOUR_WIDE 1
// Four doubles at any address of a double (unaligned loads and stores).
typedef double TFour __attribute__((vector_size(32), aligned(8), may_alias));

bool FourWide() {
    static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return yes;
}

} // namespace
} // namespace tavix::model21

// libmvec's AVX2 variants, named here for what they compute (their own names
// are the x86-64 vector ABI's).
using TavixFour = tavix::model21::TFour;
extern "C" {
__attribute__((target("avx2,fma"))) TavixFour FourSin(TavixFour) __asm__("_ZGVdN4v_sin");
__attribute__((target("avx2,fma"))) TavixFour FourCos(TavixFour) __asm__("_ZGVdN4v_cos");
__attribute__((target("avx2,fma"))) TavixFour FourExp(TavixFour) __asm__("_ZGVdN4v_exp");
__attribute__((target("avx2,fma"))) TavixFour FourExpm1(TavixFour) __asm__("_ZGVdN4v_expm1");
__attribute__((target("avx2,fma"))) TavixFour FourTanh(TavixFour) __asm__("_ZGVdN4v_tanh");
__attribute__((target("avx2,fma"))) TavixFour FourTan(TavixFour) __asm__("_ZGVdN4v_tan");
__attribute__((target("avx2,fma")))
TavixFour FourAtan2(TavixFour, TavixFour) __asm__("_ZGVdN4vv_atan2");
}

namespace tavix::model21 {
namespace {

// A vector of one value, four doubles from an address, the lanes' |x|,
// sqrt(x) and sqrt(|x|), their nearest integers (ties to even, as nearbyint in
// the default rounding), the larger of two (std::max's a < b ? b : a) or of a
// lane and a value (y where x is NaN), and the lanes where a comparison holds
// (lane l the bit 1 << l).
typedef long long TFourBits __attribute__((vector_size(32), aligned(8), may_alias));

__attribute__((target("avx2,fma"))) inline TFour FourOf(double x) {
    return TFour{x, x, x, x};
}
__attribute__((target("avx2,fma"))) inline TFour FourAt(const double* p) {
    return *reinterpret_cast<const TFour*>(p);
}
__attribute__((target("avx2,fma"))) inline TFour FourAbs(TFour x) {
    const long long magnitude = 0x7fffffffffffffffLL;
    return reinterpret_cast<TFour>(reinterpret_cast<TFourBits>(x) &
                                   TFourBits{magnitude, magnitude, magnitude, magnitude});
}
__attribute__((target("avx2,fma"))) inline TFour FourSqrt(TFour x) {
    return __builtin_ia32_sqrtpd256(x);
}
__attribute__((target("avx2,fma"))) inline TFour FourRootOfAbs(TFour x) {
    return FourSqrt(FourAbs(x));
}
__attribute__((target("avx2,fma"))) inline TFour FourNearest(TFour x) {
    return __builtin_ia32_roundpd256(x, 0x8);
}
__attribute__((target("avx2,fma"))) inline TFour FourLarger(TFour a, TFour b) {
    return a < b ? b : a;
}
__attribute__((target("avx2,fma"))) inline TFour FourMax(TFour x, double y) {
    const TFour v = FourOf(y);
    return x > v ? x : v;
}
// The 4 x 4 block whose rows are a, b, c, d as its columns (to[k] = {a[k],
// b[k], c[k], d[k]}).
__attribute__((target("avx2,fma"))) inline void FourTranspose(TFour a, TFour b, TFour c, TFour d,
                                                              TFour to[4]) {
    using TIndex = long long __attribute__((vector_size(32)));
    const TFour ab0 = __builtin_shuffle(a, b, TIndex{0, 4, 2, 6});
    const TFour ab1 = __builtin_shuffle(a, b, TIndex{1, 5, 3, 7});
    const TFour cd0 = __builtin_shuffle(c, d, TIndex{0, 4, 2, 6});
    const TFour cd1 = __builtin_shuffle(c, d, TIndex{1, 5, 3, 7});
    to[0] = __builtin_shuffle(ab0, cd0, TIndex{0, 1, 4, 5});
    to[1] = __builtin_shuffle(ab1, cd1, TIndex{0, 1, 4, 5});
    to[2] = __builtin_shuffle(ab0, cd0, TIndex{2, 3, 6, 7});
    to[3] = __builtin_shuffle(ab1, cd1, TIndex{2, 3, 6, 7});
}
template <class TMask>
__attribute__((target("avx2,fma"))) inline int FourLanes(TMask mask) {
    return __builtin_ia32_movmskpd256(reinterpret_cast<TFour>(mask));
}
__attribute__((target("avx2,fma"))) inline bool AnyNegative(TFour x) {
    return FourLanes(x < TFour{}) != 0;
}
#else
#define TAVIX_FOUR_WIDE 0
#endif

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

// The medium: s' = s e^-2S (the Laplace variable in effective radii), eta, M
// and the thickness.
struct TMedium {
    double Sp = 0, Eta = 1, M = 1, H = 0;
};

// A mode on one layer: A C(k^2, u) scaled as Trig(k^2, h) scales it (h the
// layer's thickness), u = z in the cold oil or a uniform column, H - z in the
// heated layer.
struct TPiece {
    double A = 1, K2 = 0, Length = 0;
    bool FromTop = false;
};

// One region's vertical modes: the heated zone or the cold oil over the whole
// height (cos(n pi z/H)), or the two layered at Front. Besides the
// eigenvalues, what the changes of column and the well face take from each
// mode: its norm and mean over the height (with the mobility as weight), its
// integral over the heated height, and for a layered column both layers'
// Trig at the front.
struct TColumn {
    enum class TKind { Heated, Cold, Layered } Kind = TKind::Cold;
    double Front = 0;
    std::array<double, ModeCount> Mu2{};
    std::array<double, ModeCount> Top{}; // the heated layer's amplitude of each mode
    std::array<TTrig, ModeCount> ColdEnd{}, HeatedEnd{}; // Trig of each layer at the front
    std::array<double, ModeCount> Norm{};                // integral of lambda phi_n^2
    std::array<double, ModeCount> Integral{};            // integral of lambda phi_n
    std::array<double, ModeCount> HeatedIntegral{};      // integral of phi_n over the heated height

    double Mobility(double z, const TMedium& m) const {
        if (Kind == TKind::Layered) {
            return z > Front ? m.M : 1.0;
        }
        return Kind == TKind::Heated ? m.M : 1.0;
    }
    bool IsHeated(double z) const {
        return Kind == TKind::Heated || (Kind == TKind::Layered && z > Front);
    }
    // Mode n's piece on the heated layer or the cold one (a uniform column's
    // one piece either way).
    TPiece Piece(std::size_t n, bool heated, const TMedium& m) const {
        if (Kind != TKind::Layered) {
            const double k = static_cast<double>(n) * std::numbers::pi / m.H;
            return {1.0, k * k, m.H, false};
        }
        if (heated) {
            return {Top[n], Mu2[n] - m.Sp, m.H - Front, true};
        }
        return {1.0, Mu2[n] - m.Eta * m.Sp, Front, false};
    }
};

// sin(x)/x and (1 - e^-x)/x (x >= 0).
double Sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

double Decay(double x) {
    return x == 0.0 ? 1.0 : -std::expm1(-x) / x;
}

// The integrals of a piece and of its square over its whole layer (u from 0
// to h): for a cosine h sinc(kh) and h/2 (1 + cos(kh) sinc(kh)); for the
// scaled cosh (1 - e^-2 kappa h)/(2 kappa) and h e^-2 kappa h/2 + (1 - e^-4
// kappa h)/(8 kappa). A cosine's cos(kh) and k sin(kh) are the layer's Trig at
// its far end (end), kept for the column.
void LayerIntegrals(const TPiece& p, const TTrig& end, double& integral, double& square) {
    const double h = p.Length;
    if (p.K2 >= 0.0) {
        const double k = std::sqrt(p.K2);
        const double x = k * h;
        const double sinc = x == 0.0 ? 1.0 : end.S / (k * x);
        integral = p.A * h * sinc;
        square = p.A * p.A * 0.5 * h * (1.0 + end.C * sinc);
        return;
    }
    const double kappa = std::sqrt(-p.K2);
    integral = p.A * h * Decay(2.0 * kappa * h);
    square = p.A * p.A * 0.5 * h * (std::exp(-2.0 * kappa * h) + Decay(4.0 * kappa * h));
}

#if TAVIX_FOUR_WIDE
// LayerIntegrals for four modes at a time (a the amplitudes, k2 their k^2,
// c and s their Trig at the layer's far end), the cosh's branch taken only
// where a vector holds a k^2 < 0 and blended.
__attribute__((target("avx2,fma"))) void FourWideLayerIntegrals(TFour a, TFour k2, double h,
                                                                TFour c, TFour s, TFour& integral,
                                                                TFour& square) {
    const TFour one = FourOf(1.0);
    const TFourBits cosine = k2 >= 0.0;
    const TFour k = FourRootOfAbs(k2);
    const TFour x = k * h;
    const TFour sinc = x == 0.0 ? one : s / (k * x);
    integral = a * h * sinc;
    square = a * a * 0.5 * h * (1.0 + c * sinc);
    if (FourLanes(cosine) != 15) {
        const TFour twice = 2.0 * k * h, fourfold = 4.0 * k * h;
        const TFour decay2 = twice == 0.0 ? one : -FourExpm1(-twice) / twice;
        const TFour decay4 = fourfold == 0.0 ? one : -FourExpm1(-fourfold) / fourfold;
        integral = cosine ? integral : a * h * decay2;
        square = cosine ? square : a * a * 0.5 * h * (FourExp(-2.0 * k * h) + decay4);
    }
}

// A layered column's norms and integrals four modes at a time.
__attribute__((target("avx2,fma"))) void FourWideColumnIntegrals(TColumn& column,
                                                                 const TMedium& m) {
    const double hc = column.Front, hh = m.H - column.Front;
    for (std::size_t n = 0; n < ModeCount; n += 4) {
        const TFour mu2 = FourAt(&column.Mu2[n]), top = FourAt(&column.Top[n]);
        TFour cc, cs, hc2, hs;
        for (std::size_t l = 0; l < 4; ++l) {
            cc[l] = column.ColdEnd[n + l].C;
            cs[l] = column.ColdEnd[n + l].S;
            hc2[l] = column.HeatedEnd[n + l].C;
            hs[l] = column.HeatedEnd[n + l].S;
        }
        TFour cold, coldSquare, heated, heatedSquare;
        FourWideLayerIntegrals(FourOf(1.0), mu2 - m.Eta * m.Sp, hc, cc, cs, cold, coldSquare);
        FourWideLayerIntegrals(top, mu2 - m.Sp, hh, hc2, hs, heated, heatedSquare);
        *reinterpret_cast<TFour*>(&column.Norm[n]) = coldSquare + m.M * heatedSquare;
        *reinterpret_cast<TFour*>(&column.Integral[n]) = cold + m.M * heated;
        *reinterpret_cast<TFour*>(&column.HeatedIntegral[n]) = heated;
    }
}
#endif

// The column's norms and integrals of its modes (its eigenvalues and, if
// layered, Top and both layers' Trig at the front known).
void ColumnIntegrals(TColumn& column, const TMedium& m) {
#if TAVIX_FOUR_WIDE
    if (column.Kind == TColumn::TKind::Layered && FourWide()) {
        FourWideColumnIntegrals(column, m);
        return;
    }
#endif
    for (std::size_t n = 0; n < ModeCount; ++n) {
        if (column.Kind != TColumn::TKind::Layered) {
            // cos(n pi z/H) over the height: H or H/2 squared, H or 0 alone.
            const double lambda = column.Kind == TColumn::TKind::Heated ? m.M : 1.0;
            const double mean = n == 0 ? m.H : 0.0;
            column.Norm[n] = lambda * (n == 0 ? m.H : 0.5 * m.H);
            column.Integral[n] = lambda * mean;
            column.HeatedIntegral[n] = column.Kind == TColumn::TKind::Heated ? mean : 0.0;
            continue;
        }
        double cold = 0, coldSquare = 0, heated = 0, heatedSquare = 0;
        LayerIntegrals(column.Piece(n, false, m), column.ColdEnd[n], cold, coldSquare);
        LayerIntegrals(column.Piece(n, true, m), column.HeatedEnd[n], heated, heatedSquare);
        column.Norm[n] = coldSquare + m.M * heatedSquare;
        column.Integral[n] = cold + m.M * heated;
        column.HeatedIntegral[n] = heated;
    }
}

TColumn UniformColumn(TColumn::TKind kind, const TMedium& m) {
    TColumn column;
    column.Kind = kind;
    const double base = kind == TColumn::TKind::Heated ? m.Sp : m.Eta * m.Sp;
    for (int n = 0; n < ModeCount; ++n) {
        const double k = n * std::numbers::pi / m.H;
        column.Mu2[static_cast<std::size_t>(n)] = base + k * k;
    }
    ColumnIntegrals(column, m);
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
// thresholds. Mode n is therefore the one root of Theta = n pi, and an
// iteration on Theta - n pi that converges finds mode n whatever its start:
// each is found by Newton's method on Theta kept inside its bracket (the root
// below it and the first point found above), starting from the given start
// (the same ring's root at nearby s', see TRootTrail) or else from the
// previous ring's root of the same mode, which moves little with the front
// (carried on linearly with the front where the ring before that is known
// too), or from the previous roots' spacing; where the processor allows, four
// modes at a time (FourWideRoots), one at a time those it leaves.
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

// The scale w of a mode's two angles that makes them about equally steep at x
// (x - cold and x - s' the two layers' k^2).
double AngleScale(double x, double cold, const TMedium& m) {
    const double k0 = std::numbers::pi / m.H;
    const double kc = std::sqrt(std::max(x - cold, 0.0));
    const double kh = std::sqrt(std::max(x - m.Sp, 0.0));
    return std::sqrt(std::max(kc, 0.5 * k0) * m.M * std::max(kh, 0.5 * k0));
}

// Newton's method on f = Theta - n pi kept inside its bracket, one step at a
// time: Lo and Hi hold the points where f was found below and above 0 (Lo
// starts at the root below, or the lower threshold for mode 0, where f is
// taken as -pi).
struct TBracketedNewton {
    double Lo = 0, FLo = -std::numbers::pi;
    double Hi = std::numeric_limits<double>::infinity();
    double FHi = std::numeric_limits<double>::infinity();
    double Last = std::numeric_limits<double>::infinity(); // the step before
    bool Halve = false;
    int Steps = 0;

    // The step from x, where f has the given slope and curvature (NaN where
    // not known): true where the iteration ends, its root in next; else next
    // is the next point.
    bool Step(double x, double f, double slope, double curvature, double k0, double& next) {
        constexpr double eps = std::numeric_limits<double>::epsilon();
        const bool first = Steps++ == 0;
        if (f == 0.0) {
            next = x;
            return true;
        }
        if (f < 0.0) {
            Lo = x;
            FLo = f;
        } else {
            Hi = x;
            FHi = f;
        }
        // Newton's step (Chebyshev's, Newton's times 1 + f f''/(2 f'^2), where
        // the curvature is known and that changes the step by at most a
        // half: as Halley's, its error falls with the cube); where it
        // leaves the bracket or would not halve the step before (Theta can
        // rise in steep steps, where Newton's steps swing from end to end),
        // the secant's through the bracket's ends, which lies inside unless
        // the root is within rounding of an end (then that end is the root),
        // and the middle at every second such step; without an upper end yet,
        // a wider step.
        const double ratio = 0.5 * f * curvature / (slope * slope);
        const double factor = std::abs(ratio) <= 0.5 ? 1.0 + ratio : 1.0;
        next = x - f * factor / slope;
        const double step = next - x;
        if (std::abs(step) <= 2.0 * eps * x) {
            // The step is within rounding of x: so is the root.
            return true;
        }
        const bool slow = std::abs(2.0 * f * factor) > std::abs(Last * slope);
        const bool newton = next > Lo && next < Hi && !slow;
        // A Newton step below 1e-3 of the one before and 1e-10 of the root
        // leaves an error of the order of its square: the root. So does one
        // within 1e-8 of the root whose error, about |f''/(2 f')| step^2 (less
        // for Chebyshev's step), is below 1e-15 of it (the next term of the error
        // smaller still).
        if (newton &&
            ((!first && std::abs(step) <= 1e-3 * std::abs(Last) &&
              std::abs(step) <= 1e-10 * std::abs(next)) ||
             (std::abs(step) <= 1e-8 * std::abs(next) &&
              std::abs(0.5 * curvature / slope) * step * step <= 1e-15 * std::abs(next)))) {
            return true;
        }
        if ((!(next > Lo && next < Hi) || slow) && std::isfinite(Hi)) {
            const double secant = Lo - FLo * (Hi - Lo) / (FHi - FLo);
            if (!(secant > Lo && secant < Hi)) {
                next = secant <= Lo ? Lo : Hi;
                return true;
            }
            next = Halve ? 0.5 * (Lo + Hi) : secant;
            Halve = !Halve;
        } else if (!(next > Lo && next < Hi)) {
            next = Lo + 2.0 * (x - Lo) + k0 * k0;
        }
        Last = next - x;
        return std::abs(next - x) <= 2.0 * eps * x ||
               (std::isfinite(Hi) && Hi - Lo <= 4.0 * eps * Hi);
    }
};

// The most steps a mode's root search takes.
constexpr int RootSteps = 200;

// Mode n's root of the layered column with its front at front, by Newton's
// method kept inside its bracket from x with the angles' scale w, the
// iteration's state in newton; NaN where it fails.
double SafeguardedRoot(int n, TBracketedNewton& newton, double x, double w, double front,
                       const TMedium& m) {
    const double cold = m.Eta * m.Sp;
    const double k0 = std::numbers::pi / m.H;
    const double target = n * std::numbers::pi;
    while (newton.Steps < RootSteps) {
        const TAngle c = LayerAngle(x - cold, front, 1.0, w);
        const TAngle h = LayerAngle(x - m.Sp, m.H - front, m.M, w);
        double next = NaN;
        if (newton.Step(x, c.Psi + h.Psi - target, c.Slope + h.Slope, NaN, k0, next)) {
            return next;
        }
        x = next;
    }
    return NaN;
}

#if TAVIX_FOUR_WIDE
// LayerAngle for four values of k^2: the angle as Turns pi + atan(Tan), its
// slope and its curvature (the second derivative in mu^2). With delta = k h -
// j pi in [-pi/2, pi/2] and T = tan(delta) (its sign taken from delta, so that
// a delta rounded past pi/2 stays on its side), tan psi's reduced value is
// lambda k T/w and the slope 0.5 w lambda P/Q with P = T/k + h (1 + T^2) and Q
// = lambda^2 k^2 T^2 + w^2 (LayerAngle's divided through by cos^2(delta));
// below the threshold T/k and 1 + T^2 become tanh(kappa h)/kappa and 1 -
// tanh^2. The curvature 0.5 w lambda (P' Q - P Q')/Q^2 takes P's first part's
// derivative, (h (1 + T^2) - T/k)/(2 k^2), from its series h^3 (1/3 + 4 z^2/15)
// (z = k h; 1/3 - 4 z^2/15 below the threshold) where z is below 1e-3, as the
// difference loses its digits there.
struct TFourAngle {
    TFour Turns, Tan, Slope, Curvature;
    TFour K, T; // k and T, or kappa and tanh(kappa h) below the threshold
};

// FourLayerAngle's above the threshold (k^2 >= 0) and below it.
__attribute__((target("avx2,fma"))) TFourAngle FourAngleAbove(TFour k2, double h, double lambda,
                                                              TFour w, TFour perW) {
    const TFour zero = {};
    const TFour k = FourSqrt(FourMax(k2, 0.0));
    const TFour theta = k * h;
    const TFour turns = FourNearest(theta * std::numbers::inv_pi);
    const TFour delta = theta - turns * std::numbers::pi;
    TFour t = FourTan(delta);
    t = t * delta < zero ? -t : t;
    const TFour perK = 1.0 / k;
    // T/k, h at k 0.
    const TFour tk = k > zero ? t * perK : zero + h;
    const TFour secant = 1.0 + t * t;
    const TFour p = tk + h * secant;
    const TFour perQ = 1.0 / (lambda * lambda * k2 * t * t + w * w);
    const TFour small = h * h * h * (1.0 / 3.0 + 4.0 / 15.0 * theta * theta);
    const TFour dp =
        (theta < 1e-3 ? small : 0.5 * (h * secant - tk) * perK * perK) + h * h * secant * tk;
    const TFour dq = lambda * lambda * t * (t + theta * secant);
    const double half = 0.5 * lambda;
    return {turns,
            lambda * k * t * perW,
            half * w * p * perQ,
            half * w * (dp - p * dq * perQ) * perQ,
            k,
            t};
}

__attribute__((target("avx2,fma"))) TFourAngle FourAngleBelow(TFour k2, double h, double lambda,
                                                              TFour w, TFour perW) {
    // tan psi = -lambda kappa tanh(kappa h)/w.
    const TFour kappa = FourSqrt(FourMax(-k2, 0.0));
    const TFour z = kappa * h;
    const TFour th = FourTanh(z);
    const TFour perKappa = 1.0 / kappa;
    const TFour thk = th * perKappa;
    const TFour square = 1.0 - th * th;
    const TFour p = thk + h * square;
    const TFour perQ = 1.0 / (-lambda * lambda * k2 * th * th + w * w);
    const TFour small = h * h * h * (1.0 / 3.0 - 4.0 / 15.0 * z * z);
    const TFour dp =
        (z < 1e-3 ? small : 0.5 * (thk - h * square) * perKappa * perKappa) + h * h * square * thk;
    const TFour dq = -lambda * lambda * th * (th + z * square);
    const double half = 0.5 * lambda;
    return {TFour{},
            -lambda * kappa * th * perW,
            half * w * p * perQ,
            half * w * (dp - p * dq * perQ) * perQ,
            kappa,
            th};
}

__attribute__((target("avx2,fma"))) TFourAngle FourLayerAngle(TFour k2, double h, double lambda,
                                                              TFour w, TFour perW) {
    const int below = FourLanes(k2 < TFour{});
    if (below == 0) {
        return FourAngleAbove(k2, h, lambda, w, perW);
    }
    if (below == 15) {
        return FourAngleBelow(k2, h, lambda, w, perW);
    }
    const TFourAngle a = FourAngleAbove(k2, h, lambda, w, perW);
    const TFourAngle b = FourAngleBelow(k2, h, lambda, w, perW);
    const auto lanes = k2 < TFour{};
    return {lanes ? b.Turns : a.Turns,         lanes ? b.Tan : a.Tan, lanes ? b.Slope : a.Slope,
            lanes ? b.Curvature : a.Curvature, lanes ? b.K : a.K,     lanes ? b.T : a.T};
}

// Theta - n pi for four modes n from their two angles: the turns plus the
// argument of (1 + i tan psi_c)(1 + i tan psi_h) = (1 - ab) + i (a + b), less n
// pi. Where that lies within 1e-3 of a whole number of turns in every lane (as
// near the roots), the argument less those turns is atan((a + b)/(1 - ab)),
// taken from its series y - y^3/3 + y^5/5 (the next term below 2e-19 of it),
// which also keeps the small difference free of the rounding of n pi.
__attribute__((target("avx2,fma"))) TFour FourTheta(const TFourAngle& c, const TFourAngle& h,
                                                    TFour modes) {
    const TFour zero = {};
    const TFour num = c.Tan + h.Tan, den = 1.0 - c.Tan * h.Tan;
    // The argument's turn where the real part is negative.
    const TFour half = den < zero ? (num < zero ? zero - 1.0 : zero + 1.0) : zero;
    const TFour y = num / den;
    const TFour y2 = y * y;
    const auto near = (c.Turns + h.Turns + half == modes) & (y2 <= 1e-6);
    if (FourLanes(near) == 15) {
        return y * (1.0 - y2 * (1.0 / 3.0 - y2 * 0.2));
    }
    return (c.Turns + h.Turns - modes) * std::numbers::pi + FourAtan2(num, den);
}

// A layered column's root searches, mode by mode: Waiting for the search one
// mode at a time, Going (an iteration begun four modes at a time that stands
// at X with Newton's state), Found four modes at a time (X the last point
// evaluated, where the two layers' angles had K, T and Turns as FourLayerAngle
// gives them), or Alone (found one mode at a time).
struct TRootSearch {
    enum class TState { Waiting, Going, Found, Alone };
    std::array<TState, ModeCount> State{};
    std::array<double, ModeCount> X{}, W{};
    std::array<TBracketedNewton, ModeCount> Newton{};
    struct TLayer {
        std::array<double, ModeCount> K, T, Turns;
    };
    TLayer Cold, Heated;
};

// The roots of the layered column's modes four at a time, Newton's
// iterations in lockstep from the starts in search.X, each kept inside its
// bracket from the lower threshold up as the search one mode at a time keeps
// it: Theta as the two angles' turns plus the argument of (1 + i tan
// psi_c)(1 + i tan psi_h), which is the sum of the two reduced angles since
// each lies in (-pi/2, pi/2), its curvature known too. The four modes' Newton
// (Chebyshev) steps are taken in the vectors where they stay inside their
// brackets and halve the step before (TBracketedNewton::Step's step and tests
// of convergence written out four-wide); a mode whose step is another (the secant's, the
// middle's, a wider one) takes it from Step itself. A mode whose iteration
// ends within LockstepSteps is Found, its root in mu2; the others are left
// Going where they stand.
//
// Long: one lockstep iteration, its vectors of four modes held across the
// step, the bracket's update and the tests of convergence; split, they would
// pass through memory at every step.
constexpr int LockstepSteps = 20;

__attribute__((target("avx2,fma"))) void FourWideRoots(TRootSearch& search, double front,
                                                       const TMedium& m,
                                                       std::array<double, ModeCount>& mu2) {
    static_assert(ModeCount % 4 == 0, "whole vectors of modes");
    using TState = TRootSearch::TState;
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double pi = std::numbers::pi;
    const double cold = m.Eta * m.Sp;
    const double low = m.Sp * std::min(1.0, m.Eta);
    const double k0 = pi / m.H;
    const double infinity = std::numeric_limits<double>::infinity();
    const TFour zero = {};
    for (std::size_t first = 0; first < ModeCount; first += 4) {
        int going = 0; // the bits of the lanes still going
        TFour modes;
        for (std::size_t l = 0; l < 4; ++l) {
            const std::size_t mode = first + l;
            modes[l] = static_cast<double>(mode);
            if (search.X[mode] > low && std::isfinite(search.X[mode])) {
                search.State[mode] = TState::Going;
                going |= 1 << l;
            } else {
                search.X[mode] = low + k0 * k0; // evaluated, not used
            }
        }
        if (going == 0) {
            continue;
        }
        TFour x = *reinterpret_cast<const TFour*>(search.X.data() + first);
        // AngleScale's w at each start.
        const TFour w = FourSqrt(FourMax(FourSqrt(FourMax(x - cold, 0.0)), 0.5 * k0) * m.M *
                                 FourMax(FourSqrt(FourMax(x - m.Sp, 0.0)), 0.5 * k0));
        const TFour perW = 1.0 / w;
        *reinterpret_cast<TFour*>(search.W.data() + first) = w;
        // TBracketedNewton's state of the four.
        TFour lo = zero + low, flo = zero - pi, hi = zero + infinity, fhi = zero + infinity;
        TFour last = zero + infinity;
        std::array<bool, 4> halve{};
        for (int i = 0; i < LockstepSteps && going != 0; ++i) {
            const TFourAngle c = FourLayerAngle(x - cold, front, 1.0, w, perW);
            const TFourAngle h = FourLayerAngle(x - m.Sp, m.H - front, m.M, w, perW);
            const TFour f = FourTheta(c, h, modes);
            const TFour slope = c.Slope + h.Slope;
            const TFour curvature = c.Curvature + h.Curvature;
            // Step's Newton step and its tests.
            const auto below = f < zero;
            TFour lo1 = below ? x : lo, flo1 = below ? f : flo;
            TFour hi1 = below ? hi : x, fhi1 = below ? fhi : f;
            const TFour perSlope = 1.0 / slope;
            const TFour growth = 0.5 * curvature * perSlope; // f''/(2 f')
            const TFour ratio = f * growth * perSlope;
            const TFour factor = FourAbs(ratio) <= 0.5 ? 1.0 + ratio : zero + 1.0;
            const TFour next = x - f * factor * perSlope;
            const TFour step = next - x;
            const TFour size = FourAbs(step), at = FourAbs(next);
            const auto newton =
                (next > lo1) & (next < hi1) & (FourAbs(2.0 * f * factor) <= FourAbs(last * slope));
            const auto quadratic =
                (size <= 1e-8 * at) & (FourAbs(growth) * step * step <= 1e-15 * at);
            const auto shrinking = (size <= 1e-3 * FourAbs(last)) & (size <= 1e-10 * at);
            const auto converged = i > 0 ? quadratic | shrinking : quadratic;
            const auto ends =
                (size <= 2.0 * eps * x) |
                (newton & (converged | ((hi1 < infinity) & (hi1 - lo1 <= 4.0 * eps * hi1))));
            const int exact = FourLanes(f == zero) & going;
            const int done = (FourLanes(ends) & going) & ~exact;
            const int other = going & ~FourLanes(newton) & ~(exact | done);
            for (std::size_t l = 0; l < 4; ++l) {
                const std::size_t mode = first + l;
                if (((exact | done) >> l & 1) != 0) {
                    mu2[mode] = (exact >> l & 1) != 0 ? x[l] : next[l];
                    search.State[mode] = TState::Found;
                }
            }
            int ended = exact | done;
            going &= ~ended;
            TFour x1 = newton ? next : x;
            TFour last1 = newton ? step : last;
            for (std::size_t l = 0; l < 4; ++l) {
                if ((other >> l & 1) == 0) {
                    continue;
                }
                TBracketedNewton newton1{lo[l], flo[l], hi[l], fhi[l], last[l], halve[l], i};
                double to = NaN;
                const bool end = newton1.Step(x[l], f[l], slope[l], curvature[l], k0, to);
                if (end) {
                    mu2[first + l] = to;
                    search.State[first + l] = TState::Found;
                    going &= ~(1 << l);
                    ended |= 1 << l;
                }
                x1[l] = to;
                lo1[l] = newton1.Lo;
                flo1[l] = newton1.FLo;
                hi1[l] = newton1.Hi;
                fhi1[l] = newton1.FHi;
                last1[l] = newton1.Last;
                halve[l] = newton1.Halve;
            }
            for (std::size_t l = 0; l < 4; ++l) {
                if ((ended >> l & 1) != 0) {
                    const std::size_t mode = first + l;
                    search.X[mode] = x[l];
                    search.Cold.K[mode] = c.K[l];
                    search.Cold.T[mode] = c.T[l];
                    search.Cold.Turns[mode] = c.Turns[l];
                    search.Heated.K[mode] = h.K[l];
                    search.Heated.T[mode] = h.T[l];
                    search.Heated.Turns[mode] = h.Turns[l];
                }
            }
            x = x1;
            last = last1;
            lo = lo1;
            flo = flo1;
            hi = hi1;
            fhi = fhi1;
        }
        for (std::size_t l = 0; l < 4; ++l) {
            if ((going >> l & 1) != 0) {
                search.X[first + l] = x[l];
                search.Newton[first + l] = {lo[l],   flo[l],   hi[l],        fhi[l],
                                            last[l], halve[l], LockstepSteps};
            }
        }
    }
}

// Trig for four values of k^2 at x.
struct TFourTrig {
    TFour C, S;
};

__attribute__((target("avx2,fma"))) TFourTrig FourTrig(TFour k2, double x) {
    const TFour zero = {};
    const TFour k = FourSqrt(FourMax(k2, 0.0));
    TFourTrig out{FourCos(k * x), k * FourSin(k * x)};
    if (AnyNegative(k2)) {
        const TFour kappa = FourSqrt(FourMax(-k2, 0.0));
        const TFour e = FourExp(-2.0 * kappa * x);
        const auto below = k2 < zero;
        out.C = below ? 0.5 * (1.0 + e) : out.C;
        out.S = below ? -0.5 * kappa * (1.0 - e) : out.S;
    }
    return out;
}

// Trig at k^2 = x - threshold for four modes from FourLayerAngle's K, T and
// Turns at the point `at` where each mode's root search last evaluated it,
// without sines and cosines: with delta's cosine 1/sqrt(1 + T^2) and sine T
// times that, the angle k h moved on by its small change (the series of its
// cosine and sine); below the threshold C = 1/(1 + t) and S = -kappa t/(1 +
// t), t = tanh(kappa h) moved on likewise. False where a mode's k^2 changes
// sign on the way or its angle changes by more than 1e-5 (then the series'
// first terms left out are below 2e-26).
__attribute__((target("avx2,fma"))) bool FourTrigMovedOn(TFour x, TFour at, double threshold,
                                                         double h, TFour k, TFour t, TFour turns,
                                                         TFourTrig& out) {
    const TFour zero = {};
    const TFour k2 = x - threshold;
    const auto below = (at - threshold) < zero;
    if (FourLanes((k2 < zero) != below) != 0) {
        return false;
    }
    const TFour kx = FourSqrt(FourAbs(k2));
    // The angle's (or kappa h's) change, h (k_x - k) written so as to keep
    // its digits.
    const TFour sum = kx + k;
    TFour move = sum > zero ? h * (below ? at - x : x - at) / sum : zero;
    if (FourLanes(FourAbs(move) > 1e-5) != 0) {
        return false;
    }
    const TFour move2 = move * move;
    const TFour sine = move * (1.0 - move2 * (1.0 / 6.0));
    TFourTrig result{};
    if (FourLanes(below) != 15) {
        const TFour cosine = 1.0 - 0.5 * move2 * (1.0 - move2 * (1.0 / 12.0));
        const TFour cd = 1.0 / FourSqrt(1.0 + t * t);
        const TFour sd = t * cd;
        // (-1)^turns.
        const TFour sign = FourNearest(0.5 * turns) * 2.0 == turns ? zero + 1.0 : zero - 1.0;
        result.C = sign * (cd * cosine - sd * sine);
        result.S = sign * kx * (sd * cosine + cd * sine);
    }
    if (FourLanes(below) != 0) {
        // tanh(kappa h + move), tanh of the move by its series.
        const TFour tau = move * (1.0 - move2 * (1.0 / 3.0));
        const TFour tx = (t + tau) / (1.0 + t * tau);
        const TFour per = 1.0 / (1.0 + tx);
        result.C = below ? per : result.C;
        result.S = below ? -kx * tx * per : result.S;
    }
    out = result;
    return true;
}

// The layered column's Top, ColdEnd and HeatedEnd (below) four modes at a
// time: where the four modes' roots were found four at a time, from their
// root searches' last evaluations (FourTrigMovedOn), else from Trig's sines
// and cosines.
__attribute__((target("avx2,fma"))) void FourWideEnds(TColumn& column, const TMedium& m,
                                                      const TRootSearch& search) {
    using TState = TRootSearch::TState;
    const double k02 = (std::numbers::pi / m.H) * (std::numbers::pi / m.H);
    const double cold = m.Eta * m.Sp;
    const double h1 = m.H - column.Front, h2 = column.Front;
    for (std::size_t first = 0; first < ModeCount; first += 4) {
        const TFour mu2 = FourAt(column.Mu2.data() + first);
        TFourTrig c, h;
        bool moved = true;
        for (std::size_t l = 0; l < 4; ++l) {
            moved = moved && search.State[first + l] == TState::Found;
        }
        if (moved) {
            const TFour at = FourAt(search.X.data() + first);
            moved = FourTrigMovedOn(mu2, at, cold, h2, FourAt(search.Cold.K.data() + first),
                                    FourAt(search.Cold.T.data() + first),
                                    FourAt(search.Cold.Turns.data() + first), c) &&
                    FourTrigMovedOn(mu2, at, m.Sp, h1, FourAt(search.Heated.K.data() + first),
                                    FourAt(search.Heated.T.data() + first),
                                    FourAt(search.Heated.Turns.data() + first), h);
        }
        if (!moved) {
            c = FourTrig(mu2 - cold, h2);
            h = FourTrig(mu2 - m.Sp, h1);
        }
        const TFour w2 = FourMax(mu2, k02);
        *reinterpret_cast<TFour*>(column.Top.data() + first) =
            (c.C * h.C - c.S * m.M * h.S / w2) / (h.C * h.C + m.M * h.S * m.M * h.S / w2);
        for (std::size_t l = 0; l < 4; ++l) {
            column.ColdEnd[first + l] = {c.C[l], c.S[l]};
            column.HeatedEnd[first + l] = {h.C[l], h.S[l]};
        }
    }
}
#endif

bool LayeredColumn(TColumn& column, double front, const TMedium& m, const TColumn* neighbour,
                   const TColumn* before = nullptr, const double* start = nullptr) {
    column.Kind = TColumn::TKind::Layered;
    column.Front = front;
    const double h1 = m.H - front;
    const double h2 = front;
    const double pi = std::numbers::pi;
    const double low = m.Sp * std::min(1.0, m.Eta);
    const double k0 = pi / m.H;
    // The previous ring's root of a mode, carried on linearly with the front
    // where the ring before it is known too (unless that falls to lo).
    const auto carried = [&](std::size_t mode, double lo) {
        const double x = neighbour->Mu2[mode];
        if (before != nullptr && before->Front != neighbour->Front) {
            const double guess = x + (x - before->Mu2[mode]) * (front - neighbour->Front) /
                                         (neighbour->Front - before->Front);
            if (guess > lo) {
                return guess;
            }
        }
        return x;
    };
    // The roots four modes at a time where the starts are known (the same
    // ring's at nearby s' or the previous ring's), then one at a time each
    // mode that is not found, carrying on its iteration where that stands
    // inside the bracket above the root below, else from its start.
    using TState = TRootSearch::TState;
    TRootSearch search;
#if TAVIX_FOUR_WIDE
    if (FourWide() && (start != nullptr || neighbour != nullptr)) {
        for (std::size_t n = 0; n < ModeCount; ++n) {
            search.X[n] = start != nullptr && start[n] > low ? start[n]
                          : neighbour != nullptr             ? carried(n, low)
                                                             : NaN;
        }
        FourWideRoots(search, front, m, column.Mu2);
    }
#endif
    for (int n = 0; n < ModeCount; ++n) {
        const auto mode = static_cast<std::size_t>(n);
        const double lo = n == 0 ? low : column.Mu2[mode - 1];
        const TState state = search.State[mode];
        if (state == TState::Found && column.Mu2[mode] > lo) {
            continue;
        }
        TBracketedNewton& newton = search.Newton[mode];
        if (state == TState::Going && newton.Hi > lo && search.X[mode] > lo) {
            if (lo > newton.Lo) {
                newton.Lo = lo;
                newton.FLo = -pi;
            }
        } else {
            double x = 0.0;
            if (start != nullptr && start[mode] > lo) {
                x = start[mode];
            } else if (neighbour != nullptr && neighbour->Mu2[mode] > lo) {
                x = carried(mode, lo);
            } else if (n >= 2) {
                // The spacing in sqrt(mu^2 - low) of the last two roots.
                const double a = std::sqrt(column.Mu2[mode - 2] - low);
                const double b = std::sqrt(lo - low);
                x = low + (2.0 * b - a) * (2.0 * b - a);
            } else {
                x = lo + (n == 0 ? 0.0 : k0 * k0);
            }
            if (!(x > lo)) {
                x = lo;
            }
            newton = {.Lo = lo};
            search.X[mode] = x;
            search.W[mode] = AngleScale(x, m.Eta * m.Sp, m);
        }
        const double root = SafeguardedRoot(n, newton, search.X[mode], search.W[mode], front, m);
        if (!std::isfinite(root)) {
            return false;
        }
        column.Mu2[mode] = root;
        search.State[mode] = TState::Alone;
    }
#if TAVIX_FOUR_WIDE
    if (FourWide()) {
        FourWideEnds(column, m, search);
        ColumnIntegrals(column, m);
        return true;
    }
#endif
    for (std::size_t n = 0; n < ModeCount; ++n) {
        // A from both continuities at once (one of them may read 0 = 0).
        const double mu2 = column.Mu2[n];
        const TTrig c = Trig(mu2 - m.Eta * m.Sp, h2);
        const TTrig h = Trig(mu2 - m.Sp, h1);
        const double w2 = std::max(mu2, (pi / m.H) * (pi / m.H));
        column.Top[n] =
            (c.C * h.C - c.S * m.M * h.S / w2) / (h.C * h.C + m.M * h.S * m.M * h.S / w2);
        column.ColdEnd[n] = c;
        column.HeatedEnd[n] = h;
    }
    ColumnIntegrals(column, m);
    return true;
}

// The mode matrices and vectors have the mode count's size at compile time (no
// allocation, the products unrolled).
using TMatrix = Eigen::Matrix<double, ModeCount, ModeCount>;
using TVector = Eigen::Matrix<double, ModeCount, 1>;

TVector AsVector(const std::array<double, ModeCount>& v) {
    return Eigen::Map<const TVector>(v.data());
}

// The pressure-to-flux map at one radius in a column's modes: F = Y P + G, P the
// pressure's amplitudes, F those of r dp/dr.
struct TMap {
    TMatrix Y;
    TVector G;
};

// What a change of column at one radius takes from the height's integrals (the
// overlaps Q_nm = integral of lambda_outer phi_inner,n phi_outer,m, and both
// columns' norms N_n = integral of lambda phi_n^2): the inverses of the norms
// and Q scaled by them. Left unset until ChangeFactors fills it (a geometry
// made at each s' makes some forty, and a change the carry never takes, the
// last ring's where the rings beyond the reach are left out, is never filled).
struct TChange {
    TVector InnerNorm, OuterNorm; // 1/N
    // What ChangeColumn multiplies by: d = diag(1/N_inner) Q, c = diag(1/N_outer) Q^T.
    TMatrix Left, Right;
};

// A piece's value and its slope d/dz at z.
struct TPoint {
    double V = 0, D = 0;
};

TPoint PieceAt(const TPiece& p, double z, double height) {
    const double u = p.FromTop ? height - z : z;
    const double sign = p.FromTop ? -1.0 : 1.0;
    if (p.K2 >= 0.0) {
        const double k = std::sqrt(p.K2);
        return {p.A * std::cos(k * u), -sign * p.A * k * std::sin(k * u)};
    }
    const double kappa = std::sqrt(-p.K2);
    const double rise = std::exp(kappa * (u - p.Length));
    const double fall = std::exp(-kappa * (u + p.Length));
    return {0.5 * p.A * (rise + fall), 0.5 * sign * p.A * kappa * (rise - fall)};
}

// (e^w - 1)/w for complex w: its series where |w| < 1/2.
std::complex<double> Growth(std::complex<double> w) {
    if (std::abs(w) >= 0.5) {
        return (std::exp(w) - 1.0) / w;
    }
    std::complex<double> sum = 0.0, term = 1.0;
    for (int k = 1; k <= 18; ++k) {
        sum += term;
        term *= w / static_cast<double>(k + 1);
    }
    return sum;
}

// The integral of f g over [a, b] (inside both pieces' layers) written out:
// a cosine as the real part of e^(i k u), the scaled cosh as 0.5 (e^(kappa (u
// - h)) + e^(-kappa (u + h))), every product of two exponentials integrated
// exactly from its larger end (each factor at most 1 there, so nothing
// overflows) with the difference of its ends' exponents in a form that keeps
// its digits when that difference is small. For the pairs whose
// Wronskian's divisor nearly vanishes (ChangeFactors).
double DirectPair(const TPiece& f, const TPiece& g, double a, double b, double height) {
    const double length = b - a;
    const double mid = 0.5 * (a + b);
    const auto u = [height](const TPiece& p, double z) { return p.FromTop ? height - z : z; };
    const auto dir = [](const TPiece& p) { return p.FromTop ? -1.0 : 1.0; };
    // The exponents of a scaled cosh's two terms at z.
    const auto exponents = [&](const TPiece& p, double z, double out[2]) {
        const double kappa = std::sqrt(-p.K2);
        out[0] = kappa * (u(p, z) - p.Length);
        out[1] = -kappa * (u(p, z) + p.Length);
    };
    if (f.K2 >= 0.0 && g.K2 >= 0.0) {
        // cos(theta_f) cos(theta_g) = (cos(theta_f - theta_g) + cos(theta_f +
        // theta_g))/2, each integrating to L cos(its phase at mid) sinc(its
        // slope L/2).
        const double kf = std::sqrt(f.K2), kg = std::sqrt(g.K2);
        const double tf = kf * u(f, mid), tg = kg * u(g, mid);
        const double wf = kf * dir(f), wg = kg * dir(g);
        return 0.5 * f.A * g.A * length *
               (std::cos(tf - tg) * Sinc(0.5 * (wf - wg) * length) +
                std::cos(tf + tg) * Sinc(0.5 * (wf + wg) * length));
    }
    if (f.K2 < 0.0 && g.K2 < 0.0) {
        double fa[2], fb[2], ga[2], gb[2];
        exponents(f, a, fa);
        exponents(f, b, fb);
        exponents(g, a, ga);
        exponents(g, b, gb);
        double sum = 0.0;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const double x = fa[i] + ga[j], y = fb[i] + gb[j];
                sum += std::exp(std::max(x, y)) * Decay(std::abs(y - x));
            }
        }
        return 0.25 * f.A * g.A * length * sum;
    }
    // A cosine times a scaled cosh: the real part of the integrals of
    // e^(i theta + beta_j).
    const TPiece& c = f.K2 >= 0.0 ? f : g;
    const TPiece& h = f.K2 >= 0.0 ? g : f;
    const double k = std::sqrt(c.K2);
    double ha[2], hb[2];
    exponents(h, a, ha);
    exponents(h, b, hb);
    const double ta = k * u(c, a), tb = k * u(c, b);
    double sum = 0.0;
    for (int j = 0; j < 2; ++j) {
        const bool fromB = hb[j] >= ha[j];
        const double top = fromB ? hb[j] : ha[j];
        const double phase = fromB ? tb : ta;
        const std::complex<double> w((fromB ? ha[j] : hb[j]) - top, (fromB ? ta : tb) - phase);
        sum += std::real(std::exp(std::complex<double>(top, phase)) * Growth(w));
    }
    return 0.5 * c.A * h.A * length * sum;
}

// One layer of a column: its modes' pieces there (an amplitude and a k^2 a
// mode, the length and the end they are taken from shared).
// (Left unset until made: ChangeFactors makes them on the stack for every
// change.)
struct TLayer {
    std::array<double, ModeCount> A, K2;
    double Length = 0;
    bool FromTop = false;

    void Make(const TColumn& column, bool heated, const TMedium& m) {
        const TPiece first = column.Piece(0, heated, m);
        Length = first.Length;
        FromTop = first.FromTop;
        for (std::size_t n = 0; n < ModeCount; ++n) {
            const TPiece p = column.Piece(n, heated, m);
            A[n] = p.A;
            K2[n] = p.K2;
        }
    }
    TPiece Piece(std::size_t n) const { return {A[n], K2[n], Length, FromTop}; }
};

// A column's modes at one height, from one side: values, slopes and the sizes
// that their rounding is relative to (the value's amplitude and k times it,
// k^2 the piece's |k^2|). All zero at the top and bottom of the height, where
// no mode has a slope. (Left unset until made, as TLayer.)
struct TModeEnds {
    std::array<double, ModeCount> V, D, SizeV, SizeD;
};

// The pairs of a piece of the height whose Wronskian's divisor is too small,
// each as i + ModeCount j (its place in the column-major overlap matrix).
using TPairList = std::array<std::uint16_t, ModeCount * ModeCount>;

// The sizes of the ends' values and slopes (their values and slopes known).
void EndSizes(const TLayer& layer, TModeEnds& e) {
    for (std::size_t n = 0; n < ModeCount; ++n) {
        const double k = std::sqrt(std::abs(layer.K2[n]));
        e.SizeV[n] = std::max(std::abs(e.V[n]), k > 0.0 ? std::abs(e.D[n]) / k : 0.0);
        e.SizeD[n] = std::max(std::abs(e.D[n]), k * std::abs(e.V[n]));
    }
}

// A layered column's modes at its own front, from below (the cold layer's
// piece) or above (the heated one's), from the Trig kept for them.
void FrontValues(const TColumn& column, bool above, TModeEnds& e) {
    for (std::size_t n = 0; n < ModeCount; ++n) {
        if (above) {
            e.V[n] = column.Top[n] * column.HeatedEnd[n].C;
            e.D[n] = column.Top[n] * column.HeatedEnd[n].S;
        } else {
            e.V[n] = column.ColdEnd[n].C;
            e.D[n] = -column.ColdEnd[n].S;
        }
    }
}

void LayerAt(const TLayer& layer, double z, double height, TModeEnds& e) {
    for (std::size_t n = 0; n < ModeCount; ++n) {
        const TPoint p = PieceAt(layer.Piece(n), z, height);
        e.V[n] = p.V;
        e.D[n] = p.D;
    }
    EndSizes(layer, e);
}

// One piece's share of the overlaps by the Wronskian, added to q (column-major)
// for every pair whose divisor holds the difference's rounding (a few units of
// 1e-16 of its size) below some 1e-15 of the two norms' scale (the carry across
// some forty changes magnifies the overlaps' rounding); the other pairs listed
// in direct, their count returned. f0, g0 are the inner and outer columns'
// modes at the piece's bottom, f1, g1 at its top.
int WronskianPairs(const TModeEnds& f0, const TModeEnds& f1, const double* fk2, const TModeEnds& g0,
                   const TModeEnds& g1, const double* gk2, const double* innerScale,
                   const double* outerScale, double lambda, double* q, TPairList& direct) {
    int count = 0;
    for (std::size_t j = 0; j < ModeCount; ++j) {
        // A column's quotients and tests first, without branches (the compiler
        // takes them two at a time), then the pairs they serve.
        std::array<double, ModeCount> part, test;
        for (std::size_t i = 0; i < ModeCount; ++i) {
            const double wronskian =
                (f1.D[i] * g1.V[j] - f1.V[i] * g1.D[j]) - (f0.D[i] * g0.V[j] - f0.V[i] * g0.D[j]);
            const double size = f1.SizeD[i] * g1.SizeV[j] + f1.SizeV[i] * g1.SizeD[j] +
                                f0.SizeD[i] * g0.SizeV[j] + f0.SizeV[i] * g0.SizeD[j];
            const double divisor = gk2[j] - fk2[i];
            test[i] = std::abs(divisor) * innerScale[i] * outerScale[j] - 0.1 * size;
            part[i] = lambda * wronskian / divisor;
        }
        for (std::size_t i = 0; i < ModeCount; ++i) {
            const std::size_t at = i + ModeCount * j;
            if (test[i] > 0.0) {
                q[at] += part[i];
            } else {
                direct[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(at);
            }
        }
    }
    return count;
}

void DirectPairs(const TLayer& f, const TLayer& g, double a, double b, double height, double lambda,
                 const TPairList& direct, int count, double* q) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p) {
        const std::size_t at = direct[p];
        q[at] +=
            lambda * DirectPair(f.Piece(at % ModeCount), g.Piece(at / ModeCount), a, b, height);
    }
}

#if TAVIX_FOUR_WIDE
// The four-wide forms of the above: each four modes of a column in one vector,
// the cosines' and the scaled cosh's branches both taken where a vector holds
// both kinds and blended.
__attribute__((target("avx2,fma"))) void FourWideEndSizes(const TLayer& layer, TModeEnds& e) {
    for (std::size_t n = 0; n < ModeCount; n += 4) {
        const TFour k = FourRootOfAbs(FourAt(&layer.K2[n]));
        const TFour v = FourAbs(FourAt(&e.V[n])), d = FourAbs(FourAt(&e.D[n]));
        *reinterpret_cast<TFour*>(&e.SizeV[n]) = FourLarger(v, k > 0.0 ? d / k : FourOf(0.0));
        *reinterpret_cast<TFour*>(&e.SizeD[n]) = FourLarger(d, k * v);
    }
}

__attribute__((target("avx2,fma"))) void FourWideLayerAt(const TLayer& layer, double z,
                                                         double height, TModeEnds& e) {
    const double u = layer.FromTop ? height - z : z;
    const double sign = layer.FromTop ? -1.0 : 1.0;
    for (std::size_t n = 0; n < ModeCount; n += 4) {
        const TFour k2 = FourAt(&layer.K2[n]);
        const TFour a = FourAt(&layer.A[n]);
        const TFour k = FourRootOfAbs(k2);
        const TFourBits cosine = k2 >= 0.0;
        const int lanes = FourLanes(cosine);
        TFour v = {}, d = {};
        if (lanes != 0) {
            v = a * FourCos(k * u);
            d = -sign * a * k * FourSin(k * u);
        }
        if (lanes != 15) {
            const TFour rise = FourExp(k * (u - layer.Length));
            const TFour fall = FourExp(-k * (u + layer.Length));
            v = cosine ? v : 0.5 * a * (rise + fall);
            d = cosine ? d : 0.5 * sign * a * k * (rise - fall);
        }
        *reinterpret_cast<TFour*>(&e.V[n]) = v;
        *reinterpret_cast<TFour*>(&e.D[n]) = d;
        const TFour av = FourAbs(v), ad = FourAbs(d);
        *reinterpret_cast<TFour*>(&e.SizeV[n]) = FourLarger(av, k > 0.0 ? ad / k : FourOf(0.0));
        *reinterpret_cast<TFour*>(&e.SizeD[n]) = FourLarger(ad, k * av);
    }
}

// Each outer mode j against four inner modes at a time, the Wronskian, its
// size, divisor and test in registers. Low and High: whether the piece's bottom
// and top lie inside the height (at the height's bottom and top every mode's
// value and slope are zero, and their terms are left out).
template <bool Low, bool High>
__attribute__((target("avx2,fma"))) int
FourWideWronskianPairs(const TModeEnds& f0, const TModeEnds& f1, const double* fk2,
                       const TModeEnds& g0, const TModeEnds& g1, const double* gk2,
                       const double* innerScale, const double* outerScale, double lambda, double* q,
                       TPairList& direct) {
    int count = 0;
    for (std::size_t j = 0; j < ModeCount; ++j) {
        const TFour gv0 = FourOf(g0.V[j]), gd0 = FourOf(g0.D[j]);
        const TFour gv1 = FourOf(g1.V[j]), gd1 = FourOf(g1.D[j]);
        const TFour gsv0 = FourOf(g0.SizeV[j]), gsd0 = FourOf(g0.SizeD[j]);
        const TFour gsv1 = FourOf(g1.SizeV[j]), gsd1 = FourOf(g1.SizeD[j]);
        const TFour gk = FourOf(gk2[j]), scale = FourOf(outerScale[j]);
        // Bit i: the Wronskian serves pair i, j (the list made after the
        // column, so that the loop has no branch on the test).
        unsigned served = 0;
        for (std::size_t i = 0; i < ModeCount; i += 4) {
            TFour wronskian = {}, size = {};
            if constexpr (High) {
                wronskian = FourAt(&f1.D[i]) * gv1 - FourAt(&f1.V[i]) * gd1;
                size = FourAt(&f1.SizeD[i]) * gsv1 + FourAt(&f1.SizeV[i]) * gsd1;
            }
            if constexpr (Low) {
                wronskian = wronskian - (FourAt(&f0.D[i]) * gv0 - FourAt(&f0.V[i]) * gd0);
                size = size + FourAt(&f0.SizeD[i]) * gsv0 + FourAt(&f0.SizeV[i]) * gsd0;
            }
            const TFour divisor = gk - FourAt(fk2 + i);
            const TFourBits serves =
                FourAbs(divisor) * FourAt(innerScale + i) * scale - 0.1 * size > 0.0;
            const std::size_t at = i + ModeCount * j;
            TFour& to = *reinterpret_cast<TFour*>(q + at);
            to += serves ? lambda * wronskian / divisor : FourOf(0.0);
            served |= static_cast<unsigned>(FourLanes(serves)) << i;
        }
        for (unsigned fails = ~served & ((1u << ModeCount) - 1); fails != 0; fails &= fails - 1) {
            direct[static_cast<std::size_t>(count++)] =
                static_cast<std::uint16_t>(ModeCount * j + std::countr_zero(fails));
        }
    }
    return count;
}

// The listed pairs of two cosines four at a time (DirectPair's first case, the
// same steps), the others one at a time.
__attribute__((target("avx2,fma"))) void FourWideDirectPairs(const TLayer& f, const TLayer& g,
                                                             double a, double b, double height,
                                                             double lambda, const TPairList& direct,
                                                             int count, double* q) {
    const double length = b - a;
    const double mid = 0.5 * (a + b);
    const double uf = f.FromTop ? height - mid : mid, ug = g.FromTop ? height - mid : mid;
    const double df = f.FromTop ? -1.0 : 1.0, dg = g.FromTop ? -1.0 : 1.0;
    TPairList cosines;
    std::size_t found = 0;
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p) {
        const std::size_t at = direct[p];
        const std::size_t i = at % ModeCount, j = at / ModeCount;
        if (f.K2[i] >= 0.0 && g.K2[j] >= 0.0) {
            cosines[found++] = direct[p];
        } else {
            q[at] += lambda * DirectPair(f.Piece(i), g.Piece(j), a, b, height);
        }
    }
    for (std::size_t p = 0; p < found; p += 4) {
        // A short last group repeats its last pair in the lanes left over.
        std::array<std::size_t, 4> at{};
        TFour fk2, gk2, fa, ga;
        for (std::size_t l = 0; l < 4; ++l) {
            at[l] = cosines[std::min(p + l, found - 1)];
            const std::size_t i = at[l] % ModeCount, j = at[l] / ModeCount;
            fk2[l] = f.K2[i];
            gk2[l] = g.K2[j];
            fa[l] = f.A[i];
            ga[l] = g.A[j];
        }
        const TFour kf = __builtin_ia32_sqrtpd256(fk2), kg = __builtin_ia32_sqrtpd256(gk2);
        const TFour tf = kf * uf, tg = kg * ug;
        const TFour wf = kf * df, wg = kg * dg;
        const TFour x = 0.5 * (wf - wg) * length, y = 0.5 * (wf + wg) * length;
        const TFour sx = x == 0.0 ? FourOf(1.0) : FourSin(x) / x;
        const TFour sy = y == 0.0 ? FourOf(1.0) : FourSin(y) / y;
        const TFour sum = 0.5 * fa * ga * length * (FourCos(tf - tg) * sx + FourCos(tf + tg) * sy);
        for (std::size_t l = 0; l < 4 && p + l < found; ++l) {
            q[at[l]] += lambda * sum[l];
        }
    }
}
#endif

// The overlaps of two columns' modes in closed form. On each piece of the
// height between the fronts both modes solve phi'' = -k^2 phi (each with its
// own k^2 there), so that (f' g - f g')' = (k_g^2 - k_f^2) f g: the integral of
// f g is the difference of f' g - f g' at the piece's ends over k_g^2 - k_f^2
// (at the top and bottom, where no mode has a slope, nothing). Where that
// divisor is too small for the difference's rounding (the same mode of two
// nearly equal columns), the pair's integral is written out (DirectPair).
void ChangeFactors(const TColumn& inner, const TColumn& outer, const TMedium& m, TChange& change) {
    // The height cut at the fronts inside it, bottom to top.
    std::array<double, 4> cuts = {0.0, 0.0, 0.0, 0.0};
    std::size_t count = 1;
    for (const TColumn* column : {&inner, &outer}) {
        const double front = column->Front;
        if (column->Kind == TColumn::TKind::Layered && front > 0.0 && front < m.H &&
            front != cuts[count - 1]) {
            cuts[count++] = front;
        }
    }
    if (count == 3 && cuts[2] < cuts[1]) {
        std::swap(cuts[1], cuts[2]);
    }
    cuts[count++] = m.H;
    const TVector innerNorm = AsVector(inner.Norm);
    const TVector outerNorm = AsVector(outer.Norm);
    change.InnerNorm = innerNorm.cwiseInverse();
    change.OuterNorm = outerNorm.cwiseInverse();
    const TVector innerScale = innerNorm.cwiseSqrt();
    const TVector outerScale = outerNorm.cwiseSqrt();
#if TAVIX_FOUR_WIDE
    const bool four = FourWide();
#else
    const bool four = false;
#endif
    // Each column's layers (a uniform column's one piece either way), and its
    // modes at each cut inside the height from below (side 0) and above (1):
    // at its own front each layer's Trig, elsewhere its one piece there, the
    // same from both sides.
    struct TSide {
        std::array<TLayer, 2> Made;
        std::array<const TLayer*, 2> Layers; // [heated]
        std::array<TModeEnds, 4> Ends;
        std::array<std::array<const TModeEnds*, 2>, 4> At; // [cut][side]
    };
    static const TModeEnds none{};
    TSide sides[2];
    for (int k = 0; k < 2; ++k) {
        const TColumn& column = k == 0 ? inner : outer;
        TSide& side = sides[k];
        const bool layered = column.Kind == TColumn::TKind::Layered;
        side.Made[0].Make(column, false, m);
        side.Layers = {&side.Made[0], &side.Made[0]};
        if (layered) {
            side.Made[1].Make(column, true, m);
            side.Layers[1] = &side.Made[1];
        }
        std::size_t made = 0;
        for (std::size_t c = 1; c + 1 < count; ++c) {
            const double z = cuts[c];
            if (layered && z == column.Front) {
                for (std::size_t s = 0; s < 2; ++s) {
                    TModeEnds& e = side.Ends[made++];
                    FrontValues(column, s == 1, e);
#if TAVIX_FOUR_WIDE
                    if (four) {
                        FourWideEndSizes(*side.Layers[s], e);
                    } else
#endif
                    {
                        EndSizes(*side.Layers[s], e);
                    }
                    side.At[c][s] = &e;
                }
                continue;
            }
            TModeEnds& e = side.Ends[made++];
            const TLayer& layer = *side.Layers[column.IsHeated(z) ? 1 : 0];
#if TAVIX_FOUR_WIDE
            if (four) {
                FourWideLayerAt(layer, z, m.H, e);
            } else
#endif
            {
                LayerAt(layer, z, m.H, e);
            }
            side.At[c] = {&e, &e};
        }
        side.At[0][1] = &none;
        side.At[count - 1][0] = &none;
    }
    TMatrix q = TMatrix::Zero();
    TPairList direct;
    for (std::size_t c = 0; c + 1 < count; ++c) {
        const double a = cuts[c], b = cuts[c + 1];
        const double mid = 0.5 * (a + b);
        const double lambda = outer.Mobility(mid, m);
        const TLayer& f = *sides[0].Layers[inner.IsHeated(mid) ? 1 : 0];
        const TLayer& g = *sides[1].Layers[outer.IsHeated(mid) ? 1 : 0];
        // The modes at the piece's bottom from above and at its top from below.
        const TModeEnds& f0 = *sides[0].At[c][1];
        const TModeEnds& f1 = *sides[0].At[c + 1][0];
        const TModeEnds& g0 = *sides[1].At[c][1];
        const TModeEnds& g1 = *sides[1].At[c + 1][0];
#if TAVIX_FOUR_WIDE
        if (four) {
            // The piece's bottom inside the height (c > 0), its top (c + 2 < count).
            const auto wronskian = c > 0 ? (c + 2 < count ? FourWideWronskianPairs<true, true>
                                                          : FourWideWronskianPairs<true, false>)
                                         : (c + 2 < count ? FourWideWronskianPairs<false, true>
                                                          : FourWideWronskianPairs<false, false>);
            const int pairs = wronskian(f0, f1, f.K2.data(), g0, g1, g.K2.data(), innerScale.data(),
                                        outerScale.data(), lambda, q.data(), direct);
            FourWideDirectPairs(f, g, a, b, m.H, lambda, direct, pairs, q.data());
            continue;
        }
#endif
        const int pairs =
            WronskianPairs(f0, f1, f.K2.data(), g0, g1, g.K2.data(), innerScale.data(),
                           outerScale.data(), lambda, q.data(), direct);
        DirectPairs(f, g, a, b, m.H, lambda, direct, pairs, q.data());
    }
    change.Left.noalias() = change.InnerNorm.asDiagonal() * q;
    change.Right.noalias() = change.OuterNorm.asDiagonal() * q.transpose();
}

// The map carried across a change of column (outer to inner): Y := d Y c,
// G := d G with d = diag(1/N_inner) Q and c = diag(1/N_outer) Q^T.
// The products of two mode matrices, most of a Laplace value's work. Where the
// processor has AVX2 and FMA (tested once at run time), a kernel of four-wide
// vectors computes them: each column of the product is 24 rows, six vectors
// kept in registers while the 24 columns of the left factor are added in, about
// three times the speed of the generic build's two-wide products; elsewhere
// Eigen's. The two differ in rounding only (the fused multiply-adds).
#if TAVIX_FOUR_WIDE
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

// The product's columns from the vector holding the diagonal down: its lower
// triangle (and the few entries above the diagonal in that vector), for a
// product whose upper triangle Mirror then fills. Columns 4 First to 4 First +
// 3 start at vector First (a count known at compile time keeps the sums in
// registers).
template <int First>
__attribute__((target("avx2,fma"))) inline void FourWideLowerColumns(const double* a,
                                                                     const double* b, double* out) {
    for (int j = 4 * First; j < 4 * First + 4; ++j) {
        TFour sum[6 - First] = {};
        const double* column = b + j * ModeCount;
        for (int k = 0; k < ModeCount; ++k) {
            const TFour f = {column[k], column[k], column[k], column[k]};
            const TFour* left = reinterpret_cast<const TFour*>(a + k * ModeCount) + First;
#pragma GCC unroll 6
            for (int v = 0; v < 6 - First; ++v) {
                sum[v] += left[v] * f;
            }
        }
        TFour* to = reinterpret_cast<TFour*>(out + j * ModeCount) + First;
#pragma GCC unroll 6
        for (int v = 0; v < 6 - First; ++v) {
            to[v] = sum[v];
        }
    }
}

__attribute__((target("avx2,fma"))) void FourWideLowerProduct(const double* a, const double* b,
                                                              double* out) {
    FourWideLowerColumns<0>(a, b, out);
    FourWideLowerColumns<1>(a, b, out);
    FourWideLowerColumns<2>(a, b, out);
    FourWideLowerColumns<3>(a, b, out);
    FourWideLowerColumns<4>(a, b, out);
    FourWideLowerColumns<5>(a, b, out);
}

// M X = B for the 24 unknowns of each mode and 25 right-hand sides, on the
// rows of [M | B] (49 columns padded to 52, each row thirteen vectors): Gaussian
// elimination with partial pivoting, then back substitution on B's seven
// vectors a row; X in place of B.
constexpr int SystemRow = 52;
using TSystemRows = double[ModeCount][SystemRow];

// The elimination in order, two pivots at a time: row k + 1 less its share of
// row k, then each row below less its shares of both at once (one load and
// store of it for two multiply-adds), two rows at a time; false at the first
// pivot not above 0.
__attribute__((target("avx2,fma"))) bool FourWideEliminateInOrder(TSystemRows& row) {
    constexpr int Vectors = SystemRow / 4;
    const auto positive = [](double pivot) {
        return pivot > 0.0 && pivot < std::numeric_limits<double>::infinity();
    };
    static_assert(ModeCount % 2 == 0, "pivots in pairs");
    for (int k = 0; k < ModeCount; k += 2) {
        const int k1 = k + 1;
        if (!positive(row[k][k])) {
            return false;
        }
        const double inverse0 = 1.0 / row[k][k];
        const TFour* p0 = reinterpret_cast<const TFour*>(row[k]);
        const int from = k / 4;
        {
            const TFour l = FourOf(row[k1][k] * inverse0);
            TFour* t = reinterpret_cast<TFour*>(row[k1]);
            for (int q = from; q < Vectors; ++q) {
                t[q] -= l * p0[q];
            }
            row[k1][k] = 0.0;
        }
        if (!positive(row[k1][k1])) {
            return false;
        }
        const double inverse1 = 1.0 / row[k1][k1];
        const TFour* p1 = reinterpret_cast<const TFour*>(row[k1]);
        const double across = row[k][k1];
        // Row i's shares of rows k and k + 1.
        const auto l = [&](int i) { return row[i][k] * inverse0; };
        const auto m = [&](int i, double li) { return (row[i][k1] - li * across) * inverse1; };
        int i = k + 2;
        for (; i + 1 < ModeCount; i += 2) {
            const double a0 = l(i), a1 = l(i + 1);
            const TFour l0 = {a0, a0, a0, a0}, l1 = {a1, a1, a1, a1};
            const double b0 = m(i, a0), b1 = m(i + 1, a1);
            const TFour m0 = {b0, b0, b0, b0}, m1 = {b1, b1, b1, b1};
            TFour* t0 = reinterpret_cast<TFour*>(row[i]);
            TFour* t1 = reinterpret_cast<TFour*>(row[i + 1]);
            for (int q = from; q < Vectors; ++q) {
                const TFour a = p0[q], b = p1[q];
                TFour u = t0[q], v = t1[q];
                u -= l0 * a;
                v -= l1 * a;
                u -= m0 * b;
                v -= m1 * b;
                t0[q] = u;
                t1[q] = v;
            }
            row[i][k] = row[i][k1] = 0.0;
            row[i + 1][k] = row[i + 1][k1] = 0.0;
        }
        for (; i < ModeCount; ++i) {
            const double a = l(i), b = m(i, a);
            const TFour li = {a, a, a, a}, mi = {b, b, b, b};
            TFour* t = reinterpret_cast<TFour*>(row[i]);
            for (int q = from; q < Vectors; ++q) {
                TFour u = t[q];
                u -= li * p0[q];
                u -= mi * p1[q];
                t[q] = u;
            }
            row[i][k] = row[i][k1] = 0.0;
        }
    }
    return true;
}

// Without pivoting (the crossing's systems, whose pivots are all positive, see
// FourWideCross) by FourWideEliminateInOrder, false where a pivot is not above
// 0: the rows are then spoilt and the caller solves again with pivoting.
__attribute__((target("avx2,fma"))) bool FourWideSolveRows(TSystemRows& row, bool pivoting) {
    constexpr int Vectors = SystemRow / 4;
    if (!pivoting && !FourWideEliminateInOrder(row)) {
        return false;
    }
    for (int k = 0; k < ModeCount && pivoting; ++k) {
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
    return true;
}

#endif

using TSystemSides = Eigen::Matrix<double, ModeCount, ModeCount + 1>;

// M^-1 B, in place of B.
void Solve(const TMatrix& m, TSystemSides& b) {
    b = m.partialPivLu().solve(b);
}

void Product(const TMatrix& a, const TMatrix& b, TMatrix& out) {
#if TAVIX_FOUR_WIDE
    if (FourWide()) {
        FourWideProduct(a.data(), b.data(), out.data());
        return;
    }
#endif
    out.noalias() = a * b;
}

// The map's upper triangle from its lower one. The pressure-to-flux map is
// symmetric in the energy's form: with p = sum P_n phi_n, the integral over
// the height of lambda p r dp/dr is P^T diag(N) Y P, N the column's norms
// (reciprocity), so N_i Y_ij = N_j Y_ji. A change of column keeps this
// (diag(N_inner) Y_inner = Q diag(1/N_outer) (diag(N_outer) Y) diag(1/N_outer)
// Q^T), so that the four-wide road computes the lower half of its last
// product and takes the upper half from it (given the inner column's norms N
// and their inverses).
void Mirror(TMatrix& y, const double* norm, const TVector& inverseNorm) {
    for (int i = 0; i < ModeCount; ++i) {
        for (int j = 0; j < i; ++j) {
            y(j, i) = y(i, j) * (norm[i] * inverseNorm(j));
        }
    }
}

void ChangeColumn(TMap& map, const TChange& change,
                  const std::array<double, ModeCount>& innerNorm) {
    TMatrix dy;
    Product(change.Left, map.Y, dy);
#if TAVIX_FOUR_WIDE
    if (FourWide()) {
        FourWideLowerProduct(dy.data(), change.Right.data(), map.Y.data());
        Mirror(map.Y, innerNorm.data(), change.InnerNorm);
        map.G = change.Left * map.G;
        return;
    }
#endif
    Product(dy, change.Right, map.Y);
    map.G = change.Left * map.G;
}

// The heat loss's pressure in a column with no radial change: sum pi_n phi_n,
// pi_n = s' M c0 (integral of phi_n over the heated height) / (mu_n^2 N_n).
TVector Standing(const TColumn& column, const TVector& mu2, double c0, const TMedium& m) {
    TVector pi = TVector::Zero();
    if (c0 == 0.0 || column.Kind == TColumn::TKind::Cold) {
        return pi;
    }
    if (column.Kind == TColumn::TKind::Heated) {
        pi(0) = c0;
        return pi;
    }
    for (int n = 0; n < ModeCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        pi(n) = m.Sp * m.M * c0 * column.HeatedIntegral[i] / (column.Norm[i] * mu2(n));
    }
    return pi;
}

// Each mode's factors of a region's crossing (CrossRegion says them).
struct TCrossFactors {
    const TVector &Ib, &Kb, &E, &Iota, &Ia, &Ka;
};

#if TAVIX_FOUR_WIDE
// FourWideCross's rows of [M | R | w] (it says them).
__attribute__((target("avx2,fma"))) void FourWideCrossRows(const TMap& map, const TCrossFactors& f,
                                                           const TVector& w, TSystemRows& row) {
    // Y's columns four by four turned into rows (a 4 x 4 block at a time).
    const double* y = map.Y.data();
    for (int j = 0; j < ModeCount; j += 4) {
        const TFour e = FourAt(&f.E(j));
        const TFour c = e * FourAt(&f.Iota(j)) - 1.0;
        for (int i = 0; i < ModeCount; i += 4) {
            TFour block[4];
            FourTranspose(FourAt(y + j * ModeCount + i), FourAt(y + (j + 1) * ModeCount + i),
                          FourAt(y + (j + 2) * ModeCount + i), FourAt(y + (j + 3) * ModeCount + i),
                          block);
            for (int r = 0; r < 4; ++r) {
                *reinterpret_cast<TFour*>(&row[i + r][j]) = block[r] * c;
                *reinterpret_cast<TFour*>(&row[i + r][ModeCount + j]) = block[r] * e;
            }
        }
    }
    for (int i = 0; i < ModeCount; ++i) {
        row[i][i] += f.Ib(i) - f.Kb(i) * f.Iota(i);
        row[i][ModeCount + i] -= f.Kb(i);
        row[i][2 * ModeCount] = w(i);
        for (int j = 2 * ModeCount + 1; j < SystemRow; ++j) {
            row[i][j] = 0.0;
        }
    }
}

// CrossRegion's algebra with the system's rows made straight from the map and
// the new map read straight from the solved rows: row i of [M | R | w] is
// Y_ij (e_j iota_j - 1), Y_ij e_j and G_i + (Y standing)_i, with ib_i - kb_i
// iota_i and -kb_i added on the diagonals; then Y_a = diag(ka) - diag(spread)
// X and G_a = -spread z - Y_a standing.
//
// M needs no pivoting: M = diag(ib - kb iota) - Y diag(1 - e iota) =
// diag(1/N) (diag(N (ib - kb iota)/(1 - e iota)) - diag(N) Y) diag(1 - e
// iota), where ib and -kb are positive, e iota = K0(mu rb) I0(mu ra)/(K0(mu
// ra) I0(mu rb)) lies below 1, and diag(N) Y, the map's energy form (see
// Mirror), is symmetric and not positive (the region beyond takes energy
// out): a symmetric positive definite matrix scaled on both sides by positive
// diagonals, whose elimination in order has positive pivots and the growth of
// Cholesky's. Where rounding still makes a pivot not positive, the rows are
// made again and solved with pivoting.
__attribute__((target("avx2,fma"))) void FourWideCross(TMap& map, const TCrossFactors& f,
                                                       const TVector* standing) {
    alignas(32) TSystemRows row;
    TVector w = map.G;
    if (standing != nullptr) {
        w.noalias() += map.Y * *standing;
    }
    FourWideCrossRows(map, f, w, row);
    if (!FourWideSolveRows(row, false)) {
        FourWideCrossRows(map, f, w, row);
        FourWideSolveRows(row, true);
    }
    // X's rows four by four turned back into Y_a's columns.
    double* out = map.Y.data();
    for (int i = 0; i < ModeCount; i += 4) {
        const TFour spread = (FourAt(&f.Ka(i)) - FourAt(&f.Ia(i))) * FourAt(&f.Iota(i));
        for (int j = 0; j < ModeCount; j += 4) {
            TFour block[4];
            FourTranspose(FourAt(&row[i][ModeCount + j]), FourAt(&row[i + 1][ModeCount + j]),
                          FourAt(&row[i + 2][ModeCount + j]), FourAt(&row[i + 3][ModeCount + j]),
                          block);
            for (int c = 0; c < 4; ++c) {
                *reinterpret_cast<TFour*>(out + (j + c) * ModeCount + i) = -spread * block[c];
            }
        }
    }
    for (int i = 0; i < ModeCount; ++i) {
        const double spread = (f.Ka(i) - f.Ia(i)) * f.Iota(i);
        out[i * ModeCount + i] += f.Ka(i);
        map.G(i) = -spread * row[i][2 * ModeCount];
    }
    if (standing != nullptr) {
        map.G.noalias() -= map.Y * *standing;
    }
}
#endif

// The map carried through a region from its outer radius rb to its inner ra
// (mu2 its column's eigenvalues): there p = sum (a_n I0(mu_n r)/I0(mu_n rb) +
// b_n K0(mu_n r)/K0(mu_n ra)) phi_n plus the standing pressure, every factor
// bounded by 1.
void CrossRegion(TMap& map, const TVector& mu2, double ra, double rb, const TVector& standing) {
    TVector ib, kb, e, iota, ia, ka;
    for (int n = 0; n < ModeCount; ++n) {
        const double mu = std::sqrt(mu2(n));
        const TScaledBessel a = ScaledBesselByPowers(mu * ra);
        const TScaledBessel b = ScaledBesselByPowers(mu * rb);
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
    // (No heat loss, or the cold oil's column: no standing pressure, whose
    // products are left out.)
    const bool stands = !standing.isZero(0.0);
#if TAVIX_FOUR_WIDE
    if (FourWide()) {
        FourWideCross(map, {ib, kb, e, iota, ia, ka}, stands ? &standing : nullptr);
        return;
    }
#endif
    TMatrix a = -map.Y;
    a.diagonal() += ib;
    TMatrix r = map.Y * e.asDiagonal();
    r.diagonal() -= kb;
    TSystemSides xz;
    xz.leftCols<ModeCount>() = r;
    xz.col(ModeCount) = map.G;
    if (stands) {
        xz.col(ModeCount).noalias() += map.Y * standing;
    }
    Solve(a + r * iota.asDiagonal(), xz);
    const TVector spread = (ka - ia).cwiseProduct(iota);
    TMatrix y = -(spread.asDiagonal() * xz.leftCols<ModeCount>());
    y.diagonal() += ka;
    map.G = -spread.cwiseProduct(xz.col(ModeCount));
    if (stands) {
        map.G.noalias() -= y * standing;
    }
    map.Y = y;
}

// The geometry's part of the solution at one s': the regions from the well
// outwards (the heated zone inside the foot, then the rings of the front,
// spaced evenly in ln r), each with its column and the factors of the change
// from the next column outwards into it (the cold oil's beyond R for the
// last). Rings whose inner radius lies beyond `reach` are not made (the well
// term leaves them out, see there); then the last region made has no change.
struct TRegion {
    // Written out (not defaulted), so that emplace_back's value-initialisation
    // does not first clear the whole region (some 12 kB, its change's
    // matrices filled afterwards anyway) at each ring of each value.
    TRegion() {}
    TColumn Column;
    double Inner = 0, Outer = 0;
    TChange Change;
};

struct TGeometry {
    bool Valid = false; // false: a column's eigenvalues not found
    std::vector<TRegion> Regions;
    TColumn Cold; // the cold oil beyond R
};

// Each ring's roots at the last three s' its geometry was made for, kept per
// thread while the front's inputs and eta stay: a curve's Laplace values come
// in runs of nearby s' (a table piece's nodes in order, Stehfest's points of
// one time), and a ring's roots move smoothly with s' (d mu^2/d s' lies
// between eta and 1), so that the roots carried on in s' by the parabola
// through the last three (the line through the last two where only two are
// near) start Newton's method within a small fraction of the spacing, most
// within rounding of the root where s' is small, where the previous ring's
// roots lie about 1 % away. Roots more than a factor e of s' away start
// nothing; the second last more than e^2 and the third last more than e^3
// away are left out.
struct TRootTrail {
    static constexpr std::size_t Kept = 3;
    double Inclination = NaN, Mobility = NaN, Radius = NaN, Thickness = NaN, Eta = NaN;
    std::array<double, Kept> Sp{NaN, NaN, NaN};
    std::array<std::array<std::array<double, ModeCount>, RingCount>, Kept> Mu2{};
    std::array<std::array<bool, RingCount>, Kept> Known{};
    std::size_t Newest = 0; // the slot of the last s'

    // The slot of the s' made age calls before the last.
    std::size_t Slot(std::size_t age) const { return (Newest + age) % Kept; }
    // Drops the roots kept for other inputs; true where these are kept.
    void Keep(const TGravityOverride& g, double eta) {
        if (Inclination != g.Inclination || Mobility != g.Mobility || Radius != g.Radius ||
            Thickness != g.Thickness || Eta != eta) {
            *this = {g.Inclination, g.Mobility, g.Radius, g.Thickness, eta};
        }
    }
    // The start of ring i's roots at sp, in start; false where none is near.
    bool Start(int i, double sp, double eta, std::array<double, ModeCount>& start) const {
        const auto ring = static_cast<std::size_t>(i);
        const std::size_t a = Slot(0), b = Slot(1), c = Slot(2);
        if (!Known[a][ring] || !(std::abs(std::log(sp / Sp[a])) <= 1.0)) {
            return false;
        }
        const bool two = Known[b][ring] && Sp[b] != Sp[a] && std::abs(std::log(sp / Sp[b])) <= 2.0;
        const bool three = two && Known[c][ring] && Sp[c] != Sp[a] && Sp[c] != Sp[b] &&
                           std::abs(std::log(sp / Sp[c])) <= 3.0;
        const auto& last = Mu2[a][ring];
        if (three) {
            // Lagrange's weights of the three at sp.
            const double wa = (sp - Sp[b]) * (sp - Sp[c]) / ((Sp[a] - Sp[b]) * (Sp[a] - Sp[c]));
            const double wb = (sp - Sp[a]) * (sp - Sp[c]) / ((Sp[b] - Sp[a]) * (Sp[b] - Sp[c]));
            const double wc = (sp - Sp[a]) * (sp - Sp[b]) / ((Sp[c] - Sp[a]) * (Sp[c] - Sp[b]));
            for (std::size_t n = 0; n < ModeCount; ++n) {
                start[n] = wa * last[n] + wb * Mu2[b][ring][n] + wc * Mu2[c][ring][n];
            }
            return true;
        }
        for (std::size_t n = 0; n < ModeCount; ++n) {
            const double slope =
                two ? (last[n] - Mu2[b][ring][n]) / (Sp[a] - Sp[b]) : 0.5 * (1.0 + eta);
            start[n] = last[n] + slope * (sp - Sp[a]);
        }
        return true;
    }
    // Keeps the geometry's rings (regions from first on) as the last, in the
    // slot of the oldest.
    void Record(double sp, const std::vector<TRegion>& regions, std::size_t first) {
        Newest = Slot(Kept - 1);
        Sp[Newest] = sp;
        Known[Newest].fill(false);
        for (std::size_t i = first; i < regions.size() && i - first < RingCount; ++i) {
            Mu2[Newest][i - first] = regions[i].Column.Mu2;
            Known[Newest][i - first] = true;
        }
    }
};

void MakeGeometry(const TGravityOverride& g, double foot, const TMedium& m, double reach,
                  TGeometry& geometry, TRootTrail* trail = nullptr) {
    geometry.Valid = false;
    auto& regions = geometry.Regions;
    // Made in place (a region holds some 10 kB): a geometry kept from an
    // earlier call allocates nothing.
    regions.clear();
    regions.reserve(RingCount + 1);
    const double inner = std::max(1.0, foot);
    if (foot > 1.0) {
        TRegion& zone = regions.emplace_back();
        zone.Column = UniformColumn(TColumn::TKind::Heated, m);
        zone.Inner = 1.0;
        zone.Outer = foot;
    }
    bool whole = true;
    if (g.Radius > inner) {
        const double ratio = std::log(g.Radius / inner) / RingCount;
        const double slope = std::tan(g.Inclination);
        for (int i = 0; i < RingCount; ++i) {
            const double ringInner = inner * std::exp(i * ratio);
            if (!regions.empty() && ringInner > reach) {
                whole = false;
                break;
            }
            const double ringOuter =
                i + 1 == RingCount ? g.Radius : inner * std::exp((i + 1) * ratio);
            const double middle = 0.5 * (ringInner + ringOuter);
            const double front =
                std::isfinite(slope) ? g.Thickness - (g.Radius - middle) * slope : g.Thickness;
            // The previous rings' roots start this one's.
            const std::size_t made = regions.size();
            const auto layered = [&regions, made](std::size_t back) -> const TColumn* {
                return made >= back && regions[made - back].Column.Kind == TColumn::TKind::Layered
                           ? &regions[made - back].Column
                           : nullptr;
            };
            const TColumn* neighbour = layered(1);
            const TColumn* before = neighbour != nullptr ? layered(2) : nullptr;
            std::array<double, ModeCount> start;
            const bool started = trail != nullptr && trail->Start(i, m.Sp, m.Eta, start);
            TRegion& ring = regions.emplace_back();
            ring.Inner = ringInner;
            ring.Outer = ringOuter;
            if (!LayeredColumn(ring.Column, std::clamp(front, 0.0, g.Thickness), m, neighbour,
                               before, started ? start.data() : nullptr)) {
                return;
            }
        }
        if (trail != nullptr) {
            trail->Record(m.Sp, regions, foot > 1.0 ? 1 : 0);
        }
    }
    geometry.Cold = UniformColumn(TColumn::TKind::Cold, m);
    const TColumn* outer = whole ? &geometry.Cold : nullptr;
    for (auto region = regions.rbegin(); region != regions.rend(); ++region) {
        if (outer != nullptr) {
            ChangeFactors(region->Column, *outer, m, region->Change);
        }
        outer = &region->Column;
    }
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
                     std::numeric_limits<double>::infinity(), shared.Geometry);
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

TOverrideOverlaps GravityOverrideOverlaps(double sp, double eta, double mobility, double thickness,
                                          TOverrideColumn inner, TOverrideColumn outer) {
    static_assert(TOverrideOverlaps::Modes == ModeCount);
    const TMedium m{.Sp = sp, .Eta = eta, .M = mobility, .H = thickness};
    TColumn columns[2];
    for (int k = 0; k < 2; ++k) {
        const TOverrideColumn spec = k == 0 ? inner : outer;
        if (spec.Kind != TOverrideColumn::TKind::Layered) {
            columns[k] =
                UniformColumn(spec.Kind == TOverrideColumn::TKind::Heated ? TColumn::TKind::Heated
                                                                          : TColumn::TKind::Cold,
                              m);
            continue;
        }
        const TColumn* neighbour =
            k == 1 && columns[0].Kind == TColumn::TKind::Layered ? &columns[0] : nullptr;
        if (!LayeredColumn(columns[k], spec.Front, m, neighbour)) {
            return {};
        }
    }
    TChange change;
    ChangeFactors(columns[0], columns[1], m, change);
    TOverrideOverlaps out;
    for (int n = 0; n < ModeCount; ++n) {
        out.InnerNorm.push_back(columns[0].Norm[static_cast<std::size_t>(n)]);
        out.OuterNorm.push_back(columns[1].Norm[static_cast<std::size_t>(n)]);
        for (int j = 0; j < ModeCount; ++j) {
            out.Q.push_back(change.Left(n, j) / change.InnerNorm(n));
        }
    }
    return out;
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
    if (foot > 1.0 && eps * (foot - 1.0) > 18.0) {
        // The front 18 arguments beyond the well reflects below e^-36, the
        // rounding of a value (the heat loss's standing pressure beyond it
        // reaches the well once, at e^-18 of its share, as at the reach
        // below): the heated zone's homogeneous well.
        const TScaledBessel w = ScaledBessel(eps);
        const double z = w.K0 / (eps * w.K1);
        return FiniteOrNoValue((1.0 / s + c0 / z) / (1.0 / z + g.Storage * s));
    }
    // The regions whose inner radius lies beyond the well's reach at this s'
    // (the slowest mode, mu^2 at least s' min(1, eta), falls by e^-18 on the
    // way to the well face) are left out: the carry starts at the outer radius
    // of the last region kept, that region's column taken on to infinity.
    // What changes beyond reflects below e^-36, the rounding of a value; the
    // heat loss's standing pressure, which differs between the columns left
    // out, reaches the well once, at e^-18 of its share (some 1e-11 of the
    // value at the tests' heat losses, far below the table's accuracy). Early
    // in time this leaves most rings out, and a geometry made for this s'
    // alone has none of them.
    const double reach = 1.0 + 18.0 / std::sqrt(m.Sp * std::min(1.0, m.Eta));
    // The geometry at this s', or the shared one at s' 0 whose eigenvalues
    // each column's threshold raises.
    // (Each thread keeps its last geometry made for one s' alone to make the
    // next in, so that no call allocates.)
    thread_local TGeometry own;
    thread_local TRootTrail trail;
    const bool shared = m.Eta == 1.0;
    if (!shared) {
        trail.Keep(g, m.Eta);
        MakeGeometry(g, foot, m, reach, own, &trail);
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
    // The map at the radius r where the carry starts, in a column of
    // eigenvalues mu2 that goes on to infinity: K0 alone, r dp/dr = -mu r K1/K0
    // (p - standing) in each mode.
    TMap map{TMatrix::Zero(), TVector::Zero()};
    const auto unending = [&map](const TVector& mu2, double r, const TVector& standing) {
        for (int n = 0; n < ModeCount; ++n) {
            const double x = std::sqrt(mu2(n)) * r;
            map.Y(n, n) = -x * BesselK1OverK0(x);
        }
        map.G = -(map.Y * standing);
    };
    auto region = geometry.Regions.rbegin();
    while (region != geometry.Regions.rend() && std::next(region) != geometry.Regions.rend() &&
           region->Inner > reach) {
        ++region;
    }
    if (region != geometry.Regions.rend() && region->Outer > reach) {
        const TVector mu2 = eigenvalues(region->Column);
        const TVector standing = Standing(region->Column, mu2, c0, m);
        unending(mu2, region->Outer, standing);
        CrossRegion(map, mu2, region->Inner, region->Outer, standing);
        ++region;
    } else {
        // The cold oil beyond R.
        unending(eigenvalues(geometry.Cold), g.Radius, TVector::Zero());
    }
    for (; region != geometry.Regions.rend(); ++region) {
        const TVector mu2 = eigenvalues(region->Column);
        ChangeColumn(map, region->Change, region->Column.Norm);
        CrossRegion(map, mu2, region->Inner, region->Outer, Standing(region->Column, mu2, c0, m));
    }
    // The well face: one pressure pw over the height (amplitudes pw c), the rate
    // the mean over the height of lambda/M r dp/dr, less.
    const TColumn& first =
        geometry.Regions.empty() ? geometry.Cold : geometry.Regions.front().Column;
    const TVector face = AsVector(first.Integral); // integral of lambda phi_n
    const TVector c = face.cwiseQuotient(AsVector(first.Norm));
    const double scale = 1.0 / (m.M * m.H);
    const double admittance = -scale * face.dot(map.Y * c);
    const double source = scale * face.dot(map.G);
    return FiniteOrNoValue((1.0 / s + source) / (admittance + g.Storage * s));
}

} // namespace tavix::model21
