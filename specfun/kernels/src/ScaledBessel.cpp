#include "tavix/specfun/kernels/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace tavix::specfun {

namespace {

#include "IntegralK0TailTable.inc"
#include "ScaledBesselTables.inc"

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int PieceCount = static_cast<int>(std::size(BesselPieceBounds)) - 1;

template <std::size_t N>
double Horner(const double (&c)[N], double y) {
    double r = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) {
        r = r * y + c[k];
    }
    return r;
}

// The piece of (2, tail] holding x.
int PieceOf(double x) {
    int j = 0;
    while (j + 1 < PieceCount && x > BesselPieceBounds[j + 1]) {
        ++j;
    }
    return j;
}

// 1/(b - a) of each piece (a, b] of (2, tail].
constexpr auto PieceReciprocals = [] {
    std::array<double, PieceCount> r{};
    for (int j = 0; j < PieceCount; ++j) {
        r[j] = 1.0 / (BesselPieceBounds[j + 1] - BesselPieceBounds[j]);
    }
    return r;
}();

// One scaled function's series: its coefficients and the offsets of its pieces.
struct TSeries {
    const double* Coefficients;
    const int* Offsets;
};
constexpr TSeries I0e{I0ePieceCoefficients, I0ePieceOffsets};
constexpr TSeries I1e{I1ePieceCoefficients, I1ePieceOffsets};
constexpr TSeries K0e{K0ePieceCoefficients, K0ePieceOffsets};
constexpr TSeries K1e{K1ePieceCoefficients, K1ePieceOffsets};
// e^x times the integral of K0 from x to infinity, on the same pieces.
constexpr TSeries K0Tail{K0TailPieceCoefficients, K0TailPieceOffsets};

// The four series of each piece (and of the tail) side by side, I0e, I1e, K0e,
// K1e at each index, the shorter ones padded with zeros at their high end, so
// that the four recurrences read one row of coefficients a step.
using TRow = std::array<double, 4>;
constexpr std::array<TSeries, 4> AllFour = {I0e, I1e, K0e, K1e};
constexpr int PieceSlots = PieceCount + 1;
constexpr auto PackedOffsets = [] {
    std::array<int, PieceSlots + 1> offsets{};
    for (int j = 0; j < PieceSlots; ++j) {
        int longest = 0;
        for (const TSeries& f : AllFour) {
            longest = std::max(longest, f.Offsets[j + 1] - f.Offsets[j]);
        }
        offsets[j + 1] = offsets[j] + longest;
    }
    return offsets;
}();
constexpr auto Packed = [] {
    std::array<TRow, PackedOffsets[PieceSlots]> rows{};
    for (int j = 0; j < PieceSlots; ++j) {
        for (int f = 0; f < 4; ++f) {
            const TSeries& series = AllFour[f];
            const int length = series.Offsets[j + 1] - series.Offsets[j];
            for (int k = 0; k < length; ++k) {
                rows[PackedOffsets[j] + k][f] = series.Coefficients[series.Offsets[j] + k];
            }
        }
    }
    return rows;
}();

// How Above2 sums: Exact gives the scaled functions, the doubles every single
// function and the image sums rest on; Quotient gives them up to one common
// factor (no tail scaling), with the recurrence's step written as
// 2u b1 + (c - b2), whose dependent chain is one multiply and one add, and the
// piece's variable by a multiplication rather than a division: for K1/K0, which
// every well term takes at each Laplace value, as accurate and shorter to wait for.
enum class TSum : unsigned char { Exact, Quotient };

// N scaled functions above 2 at one x from their pieces and tails: one look-up
// of the piece, and the N Clenshaw recurrences run side by side, so that their
// independent chains overlap in the processor (a shorter series starts later,
// its leading coefficients taken as 0).
template <int N, TSum Sum = TSum::Exact>
std::array<double, N> Above2(const std::array<TSeries, N>& series, double x) {
    double u = 0.0;
    int piece = PieceCount;
    if (x <= BesselTail) {
        // The local variable on the piece (a, b].
        piece = PieceOf(x);
        const double a = BesselPieceBounds[piece];
        const double b = BesselPieceBounds[piece + 1];
        u = Sum == TSum::Exact ? (2.0 * x - a - b) / (b - a)
                               : (2.0 * x - a - b) * PieceReciprocals[piece];
    } else {
        u = 2.0 * BesselTail / x - 1.0;
    }
    std::array<const double*, N> c{};
    std::array<int, N> length{};
    int longest = 0;
    for (int f = 0; f < N; ++f) {
        c[f] = series[f].Coefficients + series[f].Offsets[piece];
        length[f] = series[f].Offsets[piece + 1] - series[f].Offsets[piece];
        longest = std::max(longest, length[f]);
    }
    std::array<double, N> b1{};
    std::array<double, N> b2{};
    const double twoU = 2.0 * u;
    for (int k = longest - 1; k > 0; --k) {
        for (int f = 0; f < N; ++f) {
            const double ck = k < length[f] ? c[f][k] : 0.0;
            const double b0 =
                Sum == TSum::Exact ? twoU * b1[f] - b2[f] + ck : twoU * b1[f] + (ck - b2[f]);
            b2[f] = b1[f];
            b1[f] = b0;
        }
    }
    std::array<double, N> value{};
    if constexpr (Sum == TSum::Quotient) {
        for (int f = 0; f < N; ++f) {
            value[f] = u * b1[f] + (c[f][0] - b2[f]);
        }
        return value;
    }
    const double tail = x <= BesselTail ? 1.0 : std::sqrt(x);
    for (int f = 0; f < N; ++f) {
        value[f] = (u * b1[f] - b2[f] + c[f][0]) / tail;
    }
    return value;
}

double Above2(const TSeries& series, double x) {
    return Above2<1>({series}, x)[0];
}

// The power series of fourteen terms sum c[k] y^k by Estrin's scheme: pairs,
// then pairs of pairs joined by y^2, y^4, y^8, so that the chain of dependent
// operations is four steps long rather than Horner's thirteen. p = {y, y^2, y^4, y^8}.
inline double Estrin14(const double (&c)[14], const std::array<double, 4>& p) {
    const double a0 = c[0] + c[1] * p[0];
    const double a1 = c[2] + c[3] * p[0];
    const double a2 = c[4] + c[5] * p[0];
    const double a3 = c[6] + c[7] * p[0];
    const double a4 = c[8] + c[9] * p[0];
    const double a5 = c[10] + c[11] * p[0];
    const double a6 = c[12] + c[13] * p[0];
    return ((a0 + a1 * p[1]) + p[2] * (a2 + a3 * p[1])) + p[3] * ((a4 + a5 * p[1]) + p[2] * a6);
}

// The four functions unscaled on (0, 2] from their power series in x^2/4.
TScaledBessel Small(double x) {
    const double y = 0.25 * x * x;
    const double log = std::log(0.5 * x);
    const double i0 = Horner(SeriesI0, y);
    const double i1 = 0.5 * x * Horner(SeriesI1, y);
    return {i0, i1, -log * i0 + Horner(SeriesK0, y),
            1.0 / x + log * i1 - 0.25 * x * Horner(SeriesK1, y)};
}

} // namespace

double ScaledBesselI0(double x) {
    if (!(x >= 0.0)) {
        return NaN;
    }
    if (x <= 2.0) {
        return Horner(SeriesI0, 0.25 * x * x) * std::exp(-x);
    }
    return Above2(I0e, x);
}

double ScaledBesselI1(double x) {
    if (!(x >= 0.0)) {
        return NaN;
    }
    if (x <= 2.0) {
        return 0.5 * x * Horner(SeriesI1, 0.25 * x * x) * std::exp(-x);
    }
    return Above2(I1e, x);
}

double ScaledBesselK0(double x) {
    if (!(x > 0.0)) {
        return x == 0.0 ? Infinity : NaN;
    }
    if (x <= 2.0) {
        return (-std::log(0.5 * x) * Horner(SeriesI0, 0.25 * x * x) +
                Horner(SeriesK0, 0.25 * x * x)) *
               std::exp(x);
    }
    return Above2(K0e, x);
}

double ScaledBesselK1(double x) {
    if (!(x > 0.0)) {
        return x == 0.0 ? Infinity : NaN;
    }
    if (x <= 2.0) {
        return Small(x).K1 * std::exp(x);
    }
    return Above2(K1e, x);
}

namespace {

// The piece of x > 2 and its local variable: the tail's variable above it.
struct TPieceVariable {
    int Piece;
    double U;
};
TPieceVariable PieceVariableOf(double x) {
    if (x > BesselTail) {
        return {PieceCount, 2.0 * BesselTail / x - 1.0};
    }
    const int piece = PieceOf(x);
    const double a = BesselPieceBounds[piece];
    const double b = BesselPieceBounds[piece + 1];
    return {piece, (2.0 * x - a - b) / (b - a)};
}

} // namespace

// The four series of the small arguments side by side (I0, I1, K0, K1 at
// each power), for Estrin's scheme on whole rows.
constexpr auto SmallRows = [] {
    std::array<TRow, 14> rows{};
    for (int k = 0; k < 14; ++k) {
        rows[k] = {SeriesI0[k], SeriesI1[k], SeriesK0[k], SeriesK1[k]};
    }
    return rows;
}();

// a + b y on whole rows.
inline TRow RowStep(const TRow& a, const TRow& b, double y) {
    TRow r;
    for (int f = 0; f < 4; ++f) {
        r[f] = a[f] + b[f] * y;
    }
    return r;
}

// The pieces' series (and the tail's) in powers of their variable u: each
// Chebyshev series sum c_k T_k(u) rewritten as sum a_j u^j (T_k's integer
// coefficients from T_k+1 = 2u T_k - T_k-1), the four functions side by
// side, PowerLength coefficients a piece (zeros past a series' end). On every
// piece sum |a_j| stays within 1.15 times the function's smallest value, so
// the power form loses nothing to cancellation.
constexpr int PowerLength = 20;
constexpr auto PowerRows = [] {
    std::array<TRow, PieceSlots * PowerLength> rows{};
    for (int j = 0; j < PieceSlots; ++j) {
        for (int f = 0; f < 4; ++f) {
            const TSeries& series = AllFour[f];
            const int length = series.Offsets[j + 1] - series.Offsets[j];
            // T_{k-1}, T_k in powers of u.
            std::array<double, PowerLength> previous{};
            std::array<double, PowerLength> current{};
            previous[0] = 1.0;
            current[1] = 1.0;
            for (int k = 0; k < length; ++k) {
                const double ck = series.Coefficients[series.Offsets[j] + k];
                const std::array<double, PowerLength>& t = k == 0 ? previous : current;
                for (int i = 0; i < PowerLength; ++i) {
                    rows[j * PowerLength + i][f] += ck * t[i];
                }
                if (k >= 1) {
                    std::array<double, PowerLength> next{};
                    for (int i = 0; i < PowerLength; ++i) {
                        next[i] = (i > 0 ? 2.0 * current[i - 1] : 0.0) - previous[i];
                    }
                    previous = current;
                    current = next;
                }
            }
        }
    }
    return rows;
}();

TScaledBessel SmallBessel(double x, double logHalfX) {
    // The four series at once by Estrin's scheme, pairs by y = x^2/4, then by
    // y^2, y^4, y^8; below x = 1/2 the terms from y^9 on (under 1e-19 of the
    // first) and below x = 1/8 those from y^6 on (under 1e-20) left out.
    const double y = 0.25 * x * x;
    const double y2 = y * y;
    const double y4 = y2 * y2;
    const auto& c = SmallRows;
    const TRow a0 = RowStep(c[0], c[1], y);
    const TRow a1 = RowStep(c[2], c[3], y);
    const TRow a2 = RowStep(c[4], c[5], y);
    TRow e{};
    if (x <= 0.125) {
        e = RowStep(RowStep(a0, a1, y2), a2, y4);
    } else {
        const TRow a3 = RowStep(c[6], c[7], y);
        const TRow low = RowStep(RowStep(a0, a1, y2), RowStep(a2, a3, y2), y4);
        if (x <= 0.5) {
            e = RowStep(low, c[8], y4 * y4);
        } else {
            const TRow a4 = RowStep(c[8], c[9], y);
            const TRow a5 = RowStep(c[10], c[11], y);
            const TRow a6 = RowStep(c[12], c[13], y);
            e = RowStep(low, RowStep(RowStep(a4, a5, y2), a6, y4), y4 * y4);
        }
    }
    const double i0 = e[0];
    const double i1 = 0.5 * x * e[1];
    return {i0, i1, e[2] - logHalfX * i0, 1.0 / x + logHalfX * i1 - 0.25 * x * e[3]};
}

TScaledBessel ScaledBesselByPowers(double x) {
    if (!(x > 2.0 && x < Infinity)) {
        return ScaledBessel(x);
    }
    // Estrin's scheme on the piece's power form: pairs by u, then by u^2, u^4,
    // u^8, u^16 (five steps on the dependent chain where the recurrence takes
    // one a coefficient).
    const TPieceVariable p = PieceVariableOf(x);
    const TRow* c = PowerRows.data() + p.Piece * PowerLength;
    const double u = p.U;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    const double u8 = u4 * u4;
    std::array<TRow, PowerLength / 2> pairs{};
    for (int k = 0; k < PowerLength / 2; ++k) {
        pairs[k] = RowStep(c[2 * k], c[2 * k + 1], u);
    }
    const TRow q0 = RowStep(pairs[0], pairs[1], u2);
    const TRow q1 = RowStep(pairs[2], pairs[3], u2);
    const TRow q2 = RowStep(pairs[4], pairs[5], u2);
    const TRow q3 = RowStep(pairs[6], pairs[7], u2);
    const TRow q4 = RowStep(pairs[8], pairs[9], u2);
    const TRow low = RowStep(RowStep(q0, q1, u4), RowStep(q2, q3, u4), u8);
    const TRow v = RowStep(low, q4, u8 * u8);
    const double tail = x <= BesselTail ? 1.0 : std::sqrt(x);
    return {v[0] / tail, v[1] / tail, v[2] / tail, v[3] / tail};
}

TScaledBessel ScaledBessel(double x) {
    if (x > 2.0 && x < Infinity) {
        // Above2's four recurrences, step for step, on the packed rows.
        const TPieceVariable p = PieceVariableOf(x);
        const TRow* c = Packed.data() + PackedOffsets[p.Piece];
        const int length = PackedOffsets[p.Piece + 1] - PackedOffsets[p.Piece];
        const double twoU = 2.0 * p.U;
        TRow b1{};
        TRow b2{};
        for (int k = length - 1; k > 0; --k) {
            for (int f = 0; f < 4; ++f) {
                const double b0 = twoU * b1[f] - b2[f] + c[k][f];
                b2[f] = b1[f];
                b1[f] = b0;
            }
        }
        const double tail = x <= BesselTail ? 1.0 : std::sqrt(x);
        TRow v{};
        for (int f = 0; f < 4; ++f) {
            v[f] = (p.U * b1[f] - b2[f] + c[0][f]) / tail;
        }
        return {v[0], v[1], v[2], v[3]};
    }
    if (!(x > 0.0) || x > 2.0) {
        return {ScaledBesselI0(x), ScaledBesselI1(x), ScaledBesselK0(x), ScaledBesselK1(x)};
    }
    const TScaledBessel b = Small(x);
    const double e = std::exp(x);
    return {b.I0 / e, b.I1 / e, b.K0 * e, b.K1 * e};
}

namespace {

// x K1(x) and K0(x) for 0 < x <= 2 from y = x^2/4 and ln(x/2): Small(x)'s
// series, the exponential factors cancelling, summed by Estrin's scheme:
//   x K1 = 1 + y (2 ln(x/2) SI1 - SK1),  K0 = SK0 - ln(x/2) SI0.
struct TSmallRatio {
    double XK1;
    double K0;
};
inline TSmallRatio SmallRatio(double y, double logHalfX) {
    const double y2 = y * y;
    const double y4 = y2 * y2;
    const std::array<double, 4> powers = {y, y2, y4, y4 * y4};
    return {1.0 + y * (2.0 * logHalfX * Estrin14(SeriesI1, powers) - Estrin14(SeriesK1, powers)),
            Estrin14(SeriesK0, powers) - logHalfX * Estrin14(SeriesI0, powers)};
}

// K1/K0 above 2 (+infinity included), from the pieces' series up to their
// common factor.
inline double RatioAbove2(double x) {
    if (x == Infinity) {
        return 1.0;
    }
    const auto v = Above2<2, TSum::Quotient>({K0e, K1e}, x);
    return v[1] / v[0];
}

} // namespace

double BesselK1OverK0Accurate(double x) {
    if (x > 0.0 && x <= 2.0) {
        // K1/K0 = x K1/(x K0): one division.
        const TSmallRatio r = SmallRatio(0.25 * x * x, std::log(0.5 * x));
        return r.XK1 / (x * r.K0);
    }
    if (!(x > 0.0)) {
        return ScaledBesselK1(x) / ScaledBesselK0(x);
    }
    return RatioAbove2(x);
}

double BesselXK1OverK0(double xx) {
    if (!(xx >= std::numeric_limits<double>::min())) {
        const double x = std::sqrt(xx);
        return x * BesselK1OverK0Accurate(x);
    }
    if (xx <= 4.0) {
        // ln(x/2) = ln(y)/2, and x K1/K0 needs no x: no square root on the way.
        const double y = 0.25 * xx;
        const TSmallRatio r = SmallRatio(y, 0.5 * std::log(y));
        return r.XK1 / r.K0;
    }
    const double x = std::sqrt(xx);
    return x * RatioAbove2(x);
}

double ScaledBesselK1OverI1(double x) {
    if (x > 2.0 && x < Infinity) {
        const auto v = Above2<2>({K1e, I1e}, x);
        return v[0] / v[1];
    }
    return ScaledBesselK1(x) / ScaledBesselI1(x);
}

double ScaledBesselK0OverI0(double x) {
    if (x > 2.0 && x < Infinity) {
        const auto v = Above2<2>({K0e, I0e}, x);
        return v[0] / v[1];
    }
    return ScaledBesselK0(x) / ScaledBesselI0(x);
}

double ScaledIntegralK0Tail(double x) {
    if (!(x >= 2.0)) {
        return NaN;
    }
    return x == Infinity ? 0.0 : Above2(K0Tail, x);
}

namespace {

// The power series of the integral of K0 below 2, x sum_k y^k (a_k - b_k l), y =
// x^2/4, l = ln(x/2) + gamma: b_k = 1/(k!^2 (2k + 1)), a_k = b_k (H_k + 1/(2k +
// 1)). Every term is positive there (l <= gamma); the fifteenth is below 1e-22
// of the sum at x = 2.
constexpr int IntegralK0Terms = 15;
struct TIntegralK0Series {
    std::array<double, IntegralK0Terms> A{};
    std::array<double, IntegralK0Terms> B{};
};
constexpr TIntegralK0Series IntegralK0Coefficients = [] {
    TIntegralK0Series c;
    double factorial2 = 1.0; // k!^2
    double harmonic = 0.0;
    for (int k = 0; k < IntegralK0Terms; ++k) {
        if (k > 0) {
            factorial2 *= static_cast<double>(k) * k;
            harmonic += 1.0 / k;
        }
        const double odd = 2.0 * k + 1.0;
        c.B[static_cast<std::size_t>(k)] = 1.0 / (factorial2 * odd);
        c.A[static_cast<std::size_t>(k)] =
            c.B[static_cast<std::size_t>(k)] * (harmonic + 1.0 / odd);
    }
    return c;
}();

} // namespace

double IntegralK0Accurate(double x) {
    if (!(x > 0.0)) {
        return x == 0.0 ? 0.0 : NaN;
    }
    if (x >= 2.0) {
        return 1.5707963267948966 - std::exp(-x) * ScaledIntegralK0Tail(x);
    }
    constexpr double EulerGamma = 0.5772156649015329;
    const double y = 0.25 * x * x;
    const double log = std::log(0.5 * x) + EulerGamma;
    double a = 0.0;
    double b = 0.0;
    for (int k = IntegralK0Terms - 1; k >= 0; --k) {
        a = a * y + IntegralK0Coefficients.A[static_cast<std::size_t>(k)];
        b = b * y + IntegralK0Coefficients.B[static_cast<std::size_t>(k)];
    }
    return x * (a - log * b);
}

} // namespace tavix::specfun
