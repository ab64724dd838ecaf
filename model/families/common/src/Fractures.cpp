// Vertical-fracture sources in Laplace space (see Fractures.h).

#include "tavix/families/common/Fractures.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::families {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Horner's rule, coefficients from the highest power down.
template <std::size_t N>
double Descending(double x, const double (&c)[N]) {
    double value = c[0];
    for (std::size_t i = 1; i < N; ++i) {
        value = value * x + c[i];
    }
    return value;
}

} // namespace

double ScaledIntegralI0(double z) {
    // Below 700 the core's integral does not overflow; its e^-z is then exact
    // enough. Above, Ii(z) e^-z = I0e(z) (1 + 1/(2z) + 9/(8z^2) + 75/(16z^3) ...)
    // from the asymptotic integral of e^t/sqrt(2 pi t).
    if (z < 700.0) {
        return IntegralI0(z) * std::exp(-z);
    }
    const double r = 1.0 / z;
    return ScaledBesselI0(z) * (1.0 + r * (0.5 + r * (1.125 + r * 4.6875)));
}

double SignedIntegralK0(double z) {
    return z < 0.0 ? -IntegralK0(-z) : IntegralK0(z);
}

double UniformFluxFracture(double u, double x0) {
    return (SignedIntegralK0(u * (1.0 + x0)) + SignedIntegralK0(u * (1.0 - x0))) / (2.0 * u);
}

double IntegralK0PairFit(double u) {
    if (!(u >= 0.0)) {
        return NaN;
    }
    if (u > 80.0) {
        return 3.1415926;
    }
    if (u > 45.0) {
        constexpr double P1[] = {-0.7706242456313152, 1.7971647519387015, -10.813164785452074,
                                 103.80131502869104};
        constexpr double P2[] = {-0.303135027242447, 0.1093876397381809, -0.10184039785093345,
                                 0.15127147016836986};
        return std::numbers::pi *
               (1.0 + std::pow(u, -3.5) * (std::exp(-0.268 * u) * Descending(u, P1) +
                                           std::exp(-1.732 * u) * Descending(u, P2)));
    }
    if (u > 15.0) {
        constexpr double N4[] = {3.141859205472645,   -69.84241165659076, 2651.171810608224,
                                 -16123.254507792568, 260152.94774761924, -288774.7179181378};
        constexpr double D4[] = {1.0,
                                 -22.210311732172624,
                                 841.7148118645373,
                                 -5017.003486211498,
                                 79669.63634546348,
                                 -56544.26004388544};
        return Descending(u, N4) / Descending(u, D4);
    }
    if (u > 5.0) {
        constexpr double N3[] = {3.140765571728493, 19.758319563585196, 915.0438114312785,
                                 6244.275401247903, 13753.982946543143, -16287.066049395138};
        constexpr double D3[] = {1.0,
                                 6.176138694590162,
                                 300.05322339823095,
                                 1719.7476172952952,
                                 7435.390858760309,
                                 -6758.868772193829};
        return Descending(u, N3) / Descending(u, D3);
    }
    if (u > 1.0) {
        constexpr double N2[] = {0.009574639502453615, 2.633781448947856, 66.73151846672117,
                                 115.24866334863414,   538.2194341008686, 71.81265102639044,
                                 -1.8576878506557732};
        constexpr double D2[] = {1.0,
                                 18.156301961720487,
                                 57.877867870708435,
                                 177.6782822198991,
                                 119.34655972082874,
                                 4.5653165235433};
        return Descending(u, N2) / Descending(u, D2);
    }
    if (u > 0.2) {
        constexpr double N1[] = {-0.008279033848366143, 3.555444116893125, 5.2040302760108,
                                 22.34770559803123,     9.29460080821995,  0.6432782509023421,
                                 0.001730085020476644};
        constexpr double D1[] = {1.0,
                                 2.616345549226122,
                                 7.534892868645909,
                                 6.875810669156121,
                                 1.5086126045680845,
                                 0.06350428779844605};
        return Descending(u, N1) / Descending(u, D1);
    }
    if (u == 0.0) {
        return 0.0;
    }
    const double l = std::log(u);
    const double v = u * u;
    return u * (1.6334095001442264 - 2.0 * l +
                v * (0.3941088676733745 - 0.43457866666666667 * l +
                     v * (0.061708212380632836 - 0.048711104968 * l +
                          v * (0.004472795944259818 - 0.002899049436851649 * l))));
}

double IntegralK0Between(double a, double b) {
    if (a >= 2.0) {
        // Both ends in the tail: the difference of the tails, without pi/2.
        return std::exp(-a) * ScaledIntegralK0Tail(a) - std::exp(-b) * ScaledIntegralK0Tail(b);
    }
    return IntegralK0Accurate(b) - IntegralK0Accurate(a);
}

double CollinearImage(double u, double ld, double x0) {
    return IntegralK0Between(u * (2.0 * ld - 1.0 + x0), u * (2.0 * ld + 1.0 + x0)) / (2.0 * u);
}

double CircleCorrection(double u, double reD, double x0, bool closed) {
    const double z = u * reD;
    const double a = u * (1.0 + x0);
    const double b = u * (1.0 - x0);
    // The product's exponent is a - 2z: below e^-50 it is nothing against the source.
    if (a - 2.0 * z < -50.0) {
        return 0.0;
    }
    const TScaledBessel bz = ScaledBessel(z);
    // Ii(a) + Ii(b) = e^a (Iie(a) + Iie(b) e^(b - a)), 0 <= b <= a.
    const double sum = ScaledIntegralI0(a) + ScaledIntegralI0(b) * std::exp(b - a);
    const double ratio = closed ? bz.K1 / bz.I1 : -bz.K0 / bz.I0;
    return sum * ratio * std::exp(a - 2.0 * z) / (2.0 * u);
}

double StorageSkin(double s, double sp, double cd, double skin) {
    const double p = skin + sp;
    return p / (s * (1.0 + cd * s * p));
}

namespace {

constexpr int MaxPerWing = SegmentsPerWing;
// The line's system holds both wings; the root's one.
constexpr int MaxUnknowns = 2 * MaxPerWing;

// The integral over x' from 0 to c (c >= 0) of the part of the segment [a, b]
// (0 <= a < b) beyond x': the flow that the segment's flux adds inside the wing
// between the well and c.
double FlowIntegral(double c, double a, double b) {
    const double width = b - a;
    if (c <= a) {
        return width * c;
    }
    if (c < b) {
        return width * a + b * (c - a) - (c * c - a * a) / 2.0;
    }
    return width * a + width * width / 2.0;
}

// The integrals of K0 that one segment count needs, at half-integer multiples
// of the segment width f (in units of 1/u): Steps[k] = Ki((k + 1/2) f u) for k
// = 0 .. 2n - 1, and with a line Image[k] = Ki(u (2 LD + 2 - (k + 1/2) f)) for
// k = 0 .. 4n - 1 (the image fracture's segment ends).
struct TSegmentIntegrals {
    int PerWing = 0;
    std::array<double, 2 * MaxPerWing> Steps;
    std::array<double, 4 * MaxPerWing> Image;

    // Steps continued as an odd function to k < 0.
    double operator()(int k) const { return k >= 0 ? Steps[k] : -Steps[-k - 1]; }
};

TSegmentIntegrals SegmentIntegrals(double u, int n, const TFractureLine& line) {
    TSegmentIntegrals ki;
    ki.PerWing = n;
    const double f = 1.0 / n;
    IntegralK0HalfSteps(f * u, 2 * n, ki.Steps.data());
    if (line.Present) {
        for (int k = 0; k < 4 * n; ++k) {
            ki.Image[k] = IntegralK0Accurate(u * (2.0 * line.LD + 2.0 - (k + 0.5) * f));
        }
    }
    return ki;
}

// The integrals of n / factor segments a wing read from those of n: with an
// odd factor every coarse half-step is a fine one, (k + 1/2) factor / n =
// (factor k + (factor - 1)/2 + 1/2) / n.
TSegmentIntegrals Coarsened(const TSegmentIntegrals& fine, int factor, bool line) {
    TSegmentIntegrals ki;
    ki.PerWing = fine.PerWing / factor;
    const int shift = (factor - 1) / 2;
    for (int k = 0; k < 2 * ki.PerWing; ++k) {
        ki.Steps[k] = fine.Steps[factor * k + shift];
    }
    if (line) {
        for (int k = 0; k < 4 * ki.PerWing; ++k) {
            ki.Image[k] = fine.Image[factor * k + shift];
        }
    }
    return ki;
}

// 1^T A^-1 1 for a symmetric positive definite A of n rows given by its upper
// triangle (row-major, filled on and above the diagonal; the rest is work
// space): the fractures' systems need only the sum of the fluxes. A = L D L^T
// without pivoting, with y = L^-1 1 alongside; the sum is y^T D^-1 y. Two
// pivots are taken at a time, so that each trailing row is read and written
// once for both (their rank-two update runs along contiguous memory). NaN when
// a pivot is not clearly positive against its row's diagonal before the
// factoring.
using TSquare = double[MaxUnknowns][MaxUnknowns];
double UnpivotedSumOfSolution(TSquare& a, const std::array<double, MaxUnknowns>& diagonal, int n) {
    constexpr double Tiny = 64.0 * std::numeric_limits<double>::epsilon();
    std::array<double, MaxUnknowns> b;
    b.fill(1.0);
    double sum = 0.0;
    int j = 0;
    for (; j + 1 < n; j += 2) {
        double* first = a[j];
        double* second = a[j + 1];
        if (!(first[j] > Tiny * diagonal[j])) {
            return NaN;
        }
        const double inverse0 = 1.0 / first[j];
        const double y0 = b[j];
        sum += y0 * y0 * inverse0;
        // The first pivot's row taken out of the second's.
        const double g = first[j + 1] * inverse0;
        for (int i = j + 1; i < n; ++i) {
            second[i] -= first[i] * g;
        }
        const double y1 = b[j + 1] - g * y0;
        if (!(second[j + 1] > Tiny * diagonal[j + 1])) {
            return NaN;
        }
        const double inverse1 = 1.0 / second[j + 1];
        sum += y1 * y1 * inverse1;
        for (int k = j + 2; k < n; ++k) {
            const double g0 = first[k] * inverse0;
            const double g1 = second[k] * inverse1;
            double* __restrict target = a[k];
            for (int i = k; i < n; ++i) {
                target[i] -= first[i] * g0 + second[i] * g1;
            }
            b[k] -= g0 * y0 + g1 * y1;
        }
    }
    if (j < n) {
        if (!(a[j][j] > Tiny * diagonal[j])) {
            return NaN;
        }
        sum += b[j] * b[j] / a[j][j];
    }
    return sum;
}

// 1^T A^-1 1 for the symmetric A of n rows; fillRow(i, row) writes row[j] =
// A(i, j) for j = i .. n - 1. The systems are positive definite (the
// reservoir's influence and the flow inside the fracture are both positive
// kernels), so the unpivoted factoring of the upper triangle serves; should a
// pivot still not be clearly positive, the pivoted symmetric solve decides on
// the whole matrix (singular or not).
template <class TFillRow>
TKernelResult SumOfSolution(int n, TFillRow fillRow) {
    TSquare a;
    std::array<double, MaxUnknowns> diagonal;
    for (int i = 0; i < n; ++i) {
        fillRow(i, a[i]);
        diagonal[i] = a[i][i];
    }
    const double sum = UnpivotedSumOfSolution(a, diagonal, n);
    if (!std::isnan(sum)) {
        return KernelValue(sum);
    }
    TDenseSystem<MaxUnknowns> whole(n);
    for (int i = 0; i < n; ++i) {
        fillRow(i, a[i]);
        for (int j = i; j < n; ++j) {
            whole.A(i, j) = a[i][j];
            whole.A(j, i) = a[i][j];
        }
        whole.B(i) = 1.0;
    }
    const TKernelResult solved = whole.SolveSymmetric();
    return solved ? KernelValue(whole.B.head(n).sum()) : solved;
}

// One wing standing for both (no line): n unknown fluxes from the well out.
// Every distance is a half-integer times the segment width, so the n x n
// influences take 2n values of Ki: the same wing's by i - j, the mirror wing's
// by i + j. The flow inside the wing from segment j to the centre of segment i
// is f^2 (min(i, j) + 1/2), less 1/8 f^2 on the diagonal (the segment's own
// flux passes the centre in part). The matrix is symmetric; with the wellbore's
// pressure equal to 1 the fluxes solve A q = 1, and the unit rate, 2 f sum(q) =
// 1, scales them: s p = 1 / (2 f sum(q)). The system is solved times u (the
// influences then need no division): sum(q) = u 1^T (u A)^-1 1.
TKernelResult SymmetricFracture(double u, double fcd, const TSegmentIntegrals& ki) {
    const int n = ki.PerWing;
    const double f = 1.0 / n;
    const double c = 2.0 * std::numbers::pi / fcd * f * f * u;
    std::array<double, MaxPerWing> same;
    std::array<double, 2 * MaxPerWing> mirror;
    for (int d = 0; d < n; ++d) {
        same[d] = ki(-d) - ki(-d - 1);
    }
    for (int k = 0; k < 2 * n - 1; ++k) {
        mirror[k] = ki(k + 1) - ki(k);
    }
    const TKernelResult sum = SumOfSolution(n, [&](int i, double* row) {
        // j >= i: min(i, j) = i.
        row[i] = same[0] + mirror[2 * i] + c * (i + 0.375);
        const double flow = c * (i + 0.5);
        for (int j = i + 1; j < n; ++j) {
            row[j] = same[j - i] + mirror[i + j] + flow;
        }
    });
    return sum ? FiniteOrNoValue(1.0 / (2.0 * f * u * sum.Value)) : sum;
}

// Both wings apart, with the image fracture beyond the line at LD: 2n fluxes
// over [-1, 1] from the left. The distances to the fracture's segments are
// half-integers times the width; those to the image's segments 2 LD + 1 - (i +
// j + 1/2) f - c_i ... depend on i + j only. Solved times u as the root's.
TKernelResult FractureBesideLine(double u, double fcd, const TFractureLine& line,
                                 const TSegmentIntegrals& ki) {
    const int n = ki.PerWing;
    const double f = 1.0 / n;
    const double c = 2.0 * std::numbers::pi / fcd * u;
    // Image of segment j, [2LD - b_j, 2LD - a_j], seen from c_i = -1 + (i + 1/2) f:
    // its ends lie at 2LD + 2 - (i + j + 3/2) f and 2LD + 2 - (i + j + 1/2) f.
    const TKernelResult sum = SumOfSolution(2 * n, [&](int i, double* row) {
        const double centre = -1.0 + (i + 0.5) * f;
        for (int j = i; j < 2 * n; ++j) {
            const double a = -1.0 + j * f;
            const double b = a + f;
            const double own = ki(j - i) - ki(j - i - 1);
            const double mirrored = ki.Image[i + j] - ki.Image[i + j + 1];
            // The flow inside the wing of the centre, from the segments of that wing.
            double flow = 0.0;
            if ((centre > 0.0) == (a >= 0.0)) {
                flow = centre > 0.0 ? FlowIntegral(centre, a, b) : FlowIntegral(-centre, -b, -a);
            }
            row[j] = own + line.Sign * mirrored + c * flow;
        }
    });
    // The wellbore's pressure 1, then the unit rate.
    return sum ? FiniteOrNoValue(1.0 / (f * u * sum.Value)) : sum;
}

TKernelResult Extrapolated(const TKernelResult (&v)[3]);

// ---- Segments graded towards the well ---------------------------------------------
//
// Early, the flux leaves the fracture within a short way of the well: in
// bilinear flow the fracture's pressure falls as e^(-psi x), psi =
// sqrt(2 u / FCD) (the linear-flow shell's root), and once 1/psi is below a few
// equal segments their steps no longer follow it (with FCD 2 the root was 2.5 %
// low at tD 1e-5). The segments' ends are then sinh(a k/N)/sinh(a) of the
// half-length (k = 0 .. N), their centres at k + 1/2, so that the first is
// about 2 a e^-a / N long, with a = GradingLimit / (1 + (GradingCentre /
// psi)^3): 0.05 at psi 1, 1.7 at psi 3.6, 4.2 at psi 6.3, 5.6 at psi 11. The
// limit keeps the segments near the tip fine enough for the flux that still
// reaches it. a is an analytic function of s, rising over a factor of about 30
// in s, and the layout is even in a, so that the kernel stays smooth for the
// inversion: Stehfest's weights (up to 2e4) magnify a steeper rise into the
// curve (with the sixth power in place of the cube, t dpD/dt of FCD 0.5 swung
// by 13 % about tD 0.4), as they would a switch of layout at one s. Below
// GradingCut (psi below about 0.27) the graded layout differs from the equal
// one by at most 3e-10 (FCD 0.5; 1e-11 at FCD 2), so that the switch moves a
// curve by about 1e-5 at most, and the equal one is taken. N/3, 2N/3 and N segments on
// the same map are nested as the equal ones are (every third end and centre of
// N), so that Richardson's rule removes the same two terms. Against the
// fracture solved on a mesh graded at both ends (tools/oracles/fractures.py)
// the root is then within 1e-3 from FCD 0.5 to 1e3 and s 1e-2 to 1e7.
constexpr double GradingLimit = 6.3;
constexpr double GradingCentre = 5.0;
constexpr double GradingCut = 1e-3;

double NearWellGrading(double u, double fcd) {
    const double psi = std::sqrt(2.0 * u / fcd);
    const double r = GradingCentre / psi;
    const double a = GradingLimit / (1.0 + r * r * r);
    return a >= GradingCut ? a : 0.0;
}

// The graded wing's ends (0 .. N) and centres (0 .. N - 1) for N segments.
struct TGradedWing {
    int PerWing = 0;
    std::array<double, MaxPerWing + 1> Ends;
    std::array<double, MaxPerWing> Centres;
};

TGradedWing GradedWing(int n, double a) {
    TGradedWing wing;
    wing.PerWing = n;
    const double scale = 1.0 / std::sinh(a);
    for (int k = 0; k <= n; ++k) {
        wing.Ends[k] = k == n ? 1.0 : std::sinh(a * k / n) * scale;
    }
    for (int k = 0; k < n; ++k) {
        wing.Centres[k] = std::sinh(a * (k + 0.5) / n) * scale;
    }
    return wing;
}

// Ki(u (end_j - centre_i)) and Ki(u (end_j + centre_i)) over a layout: the
// integrals of K0 from a centre to the ends of its own wing's segments and of
// the mirror wing's.
struct TGradedIntegrals {
    std::array<std::array<double, MaxPerWing + 1>, MaxPerWing> Own;
    std::array<std::array<double, MaxPerWing + 1>, MaxPerWing> Mirror;
};

void FillGradedIntegrals(double u, const TGradedWing& wing, TGradedIntegrals& ki) {
    const int n = wing.PerWing;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= n; ++j) {
            ki.Own[i][j] = SignedIntegralK0(u * (wing.Ends[j] - wing.Centres[i]));
            ki.Mirror[i][j] = IntegralK0(u * (wing.Ends[j] + wing.Centres[i]));
        }
    }
}

// The root on one graded layout of n segments, its integrals those of the N
// layout at stride `factor` (n = N / factor, odd factor: every factor-th end,
// and every factor-th centre from (factor - 1)/2): the influences over a segment, the
// flow inside the wing (FlowIntegral), the system times u solved by LU (the
// segments' unequal widths leave it unsymmetric), s p = 1 / (2 u sum w_j q_j).
TKernelResult GradedSymmetricFracture(double u, double fcd, const TGradedWing& fine,
                                      const TGradedIntegrals& ki, int factor) {
    const int n = fine.PerWing / factor;
    const int shift = (factor - 1) / 2;
    const double c = 2.0 * std::numbers::pi / fcd * u;
    TDenseSystem<MaxPerWing> system(n);
    for (int i = 0; i < n; ++i) {
        const int fi = factor * i + shift;
        const double centre = fine.Centres[fi];
        for (int j = 0; j < n; ++j) {
            const int a = factor * j, b = factor * (j + 1);
            system.A(i, j) = ki.Own[fi][b] - ki.Own[fi][a] + ki.Mirror[fi][b] - ki.Mirror[fi][a] +
                             c * FlowIntegral(centre, fine.Ends[a], fine.Ends[b]);
        }
        system.B(i) = 1.0;
    }
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    double rate = 0.0;
    for (int j = 0; j < n; ++j) {
        rate += (fine.Ends[factor * (j + 1)] - fine.Ends[factor * j]) * system.B(j);
    }
    return FiniteOrNoValue(1.0 / (2.0 * u * rate));
}

// Both wings apart on the graded layout mirrored about the well, with the image
// beyond the line: 2n fluxes from the left tip, as FractureBesideLine.
TKernelResult GradedFractureBesideLine(double u, double fcd, const TFractureLine& line,
                                       const TGradedWing& wing) {
    const int n = wing.PerWing;
    std::array<double, 2 * MaxPerWing + 1> ends;
    std::array<double, 2 * MaxPerWing> centres;
    for (int k = 0; k <= n; ++k) {
        ends[n - k] = -wing.Ends[k];
        ends[n + k] = wing.Ends[k];
    }
    for (int k = 0; k < n; ++k) {
        centres[n - 1 - k] = -wing.Centres[k];
        centres[n + k] = wing.Centres[k];
    }
    const double c = 2.0 * std::numbers::pi / fcd * u;
    const double twice = 2.0 * line.LD;
    TDenseSystem<MaxUnknowns> system(2 * n);
    for (int i = 0; i < 2 * n; ++i) {
        const double centre = centres[i];
        double ownLow = SignedIntegralK0(u * (ends[0] - centre));
        double imageLow = IntegralK0Accurate(u * (twice - ends[0] - centre));
        for (int j = 0; j < 2 * n; ++j) {
            const double a = ends[j], b = ends[j + 1];
            const double ownHigh = SignedIntegralK0(u * (b - centre));
            const double imageHigh = IntegralK0Accurate(u * (twice - b - centre));
            double flow = 0.0;
            if ((centre > 0.0) == (a >= 0.0)) {
                flow = centre > 0.0 ? FlowIntegral(centre, a, b) : FlowIntegral(-centre, -b, -a);
            }
            system.A(i, j) = ownHigh - ownLow + line.Sign * (imageLow - imageHigh) + c * flow;
            ownLow = ownHigh;
            imageLow = imageHigh;
        }
        system.B(i) = 1.0;
    }
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    double rate = 0.0;
    for (int j = 0; j < 2 * n; ++j) {
        rate += (ends[j + 1] - ends[j]) * system.B(j);
    }
    return FiniteOrNoValue(1.0 / (u * rate));
}

// The extrapolated fracture on the graded layouts of N/3, 2N/3 and N segments.
TKernelResult GradedFracture(double u, double fcd, const TFractureLine& line, double a) {
    const TGradedWing fine = GradedWing(SegmentsPerWing, a);
    const TGradedWing middle = GradedWing(2 * SegmentsPerWing / 3, a);
    // The image's integrals of K0 all start beyond u (2 LD - 2): from 40 on they
    // differ from pi/2 by less than e^-40, below the rounding of the fracture's
    // own, and the line's system is the root's (its two wings alike).
    if (line.Present && u * (2.0 * line.LD - 2.0) < 40.0) {
        const TGradedWing coarse = GradedWing(SegmentsPerWing / 3, a);
        const TKernelResult v[3] = {GradedFractureBesideLine(u, fcd, line, coarse),
                                    GradedFractureBesideLine(u, fcd, line, middle),
                                    GradedFractureBesideLine(u, fcd, line, fine)};
        return Extrapolated(v);
    }
    TGradedIntegrals fineKi;
    TGradedIntegrals middleKi;
    FillGradedIntegrals(u, fine, fineKi);
    FillGradedIntegrals(u, middle, middleKi);
    const TKernelResult v[3] = {GradedSymmetricFracture(u, fcd, fine, fineKi, 3),
                                GradedSymmetricFracture(u, fcd, middle, middleKi, 1),
                                GradedSymmetricFracture(u, fcd, fine, fineKi, 1)};
    return Extrapolated(v);
}

TKernelResult Solved(double u, double fcd, const TFractureLine& line, const TSegmentIntegrals& ki) {
    return line.Present ? FractureBesideLine(u, fcd, line, ki) : SymmetricFracture(u, fcd, ki);
}

TKernelResult Refused(double s, double fcd, const TFractureLine& line) {
    if (!(fcd > 0.0) || !std::isfinite(fcd)) {
        return OutOfRange("the fracture conductivity is not above 0");
    }
    if (line.Present && !(line.LD > 1.0)) {
        return OutOfRange("the line is not beyond the fracture's tip (LD > 1)");
    }
    if (!(s > 0.0) || !std::isfinite(s)) {
        return NoValue(TKernelStatus::NotFinite);
    }
    return KernelValue(0.0);
}

// The wing's integrals of n segments from a reservoir's primitive.
TKernelResult PrimitiveIntegrals(int n, TFracturePrimitive primitive, TSegmentIntegrals& ki) {
    ki.PerWing = n;
    return primitive(1.0 / n, 2 * n, ki.Steps.data());
}

// The value at 1/N = 0 of the parabola in 1/N through the three layouts' values
// (N/3, 2N/3 and N segments a wing): the errors in 1/N (the tip) and 1/N^2 (the
// fall near the well) removed by Richardson's rule.
TKernelResult Extrapolated(const TKernelResult (&v)[3]) {
    for (const TKernelResult& r : v) {
        if (!r) {
            return r;
        }
    }
    return FiniteOrNoValue((v[0].Value - 8.0 * v[1].Value + 9.0 * v[2].Value) / 2.0);
}

// N/3, 2N/3 and N equal segments a wing, the errors in 1/N (the tip) and 1/N^2
// (the fall near the well) removed by Richardson's rule. The N/3 layout's
// integrals of K0 are among the N layout's.
TKernelResult EqualSegmentsFracture(double u, double fcd, const TFractureLine& line) {
    static_assert(SegmentsPerWing % 3 == 0);
    const TSegmentIntegrals fine = SegmentIntegrals(u, SegmentsPerWing, line);
    const TKernelResult v[3] = {
        Solved(u, fcd, line, Coarsened(fine, 3, line.Present)),
        Solved(u, fcd, line, SegmentIntegrals(u, 2 * SegmentsPerWing / 3, line)),
        Solved(u, fcd, line, fine)};
    return Extrapolated(v);
}

} // namespace

TKernelResult FiniteConductivityFractureWith(double s, double fcd, int perWing,
                                             TFracturePrimitive primitive) {
    if (const TKernelResult refused = Refused(s, fcd, {}); !refused) {
        return refused;
    }
    if (perWing < 1 || perWing > MaxPerWing) {
        return NoValue(TKernelStatus::NotFinite);
    }
    TSegmentIntegrals ki;
    if (const TKernelResult filled = PrimitiveIntegrals(perWing, primitive, ki); !filled) {
        return filled;
    }
    return SymmetricFracture(std::sqrt(s), fcd, ki);
}

TKernelResult FiniteConductivityFracture(double s, double fcd, TFracturePrimitive primitive) {
    if (const TKernelResult refused = Refused(s, fcd, {}); !refused) {
        return refused;
    }
    const double u = std::sqrt(s);
    TSegmentIntegrals fine;
    TSegmentIntegrals middle;
    if (const TKernelResult filled = PrimitiveIntegrals(SegmentsPerWing, primitive, fine);
        !filled) {
        return filled;
    }
    if (const TKernelResult filled = PrimitiveIntegrals(2 * SegmentsPerWing / 3, primitive, middle);
        !filled) {
        return filled;
    }
    const TKernelResult v[3] = {SymmetricFracture(u, fcd, Coarsened(fine, 3, false)),
                                SymmetricFracture(u, fcd, middle), SymmetricFracture(u, fcd, fine)};
    const TKernelResult equal = Extrapolated(v);
    const double a = NearWellGrading(u, fcd);
    if (!equal || !(a > 0.0)) {
        return equal;
    }
    // A primitive gives its reservoir at equal steps only: the fracture on equal
    // segments is moved by the plane's change from equal to graded segments
    // (the layouts' error lies in the fracture's steep flux near the well, which
    // the reservoirs about it share). The plane's own primitive gives the root
    // exactly (the two equal values cancel without rounding).
    const TKernelResult graded = GradedFracture(u, fcd, {}, a);
    if (!graded) {
        return graded;
    }
    const TKernelResult plane = EqualSegmentsFracture(u, fcd, {});
    return plane ? FiniteOrNoValue(equal.Value + (graded.Value - plane.Value)) : plane;
}

TKernelResult FiniteConductivityFractureWith(double s, double fcd, int perWing,
                                             const TFractureLine& line) {
    if (const TKernelResult refused = Refused(s, fcd, line); !refused) {
        return refused;
    }
    if (perWing < 1 || perWing > MaxPerWing) {
        return NoValue(TKernelStatus::NotFinite);
    }
    const double u = std::sqrt(s);
    return Solved(u, fcd, line, SegmentIntegrals(u, perWing, line));
}

TKernelResult FiniteConductivityFracture(double s, double fcd, const TFractureLine& line) {
    // The same counts and layouts with and without a line, so that a line moved
    // far away gives the root's curve.
    if (const TKernelResult refused = Refused(s, fcd, line); !refused) {
        return refused;
    }
    const double u = std::sqrt(s);
    if (const double a = NearWellGrading(u, fcd); a > 0.0) {
        return GradedFracture(u, fcd, line, a);
    }
    return EqualSegmentsFracture(u, fcd, line);
}

} // namespace tavix::families
