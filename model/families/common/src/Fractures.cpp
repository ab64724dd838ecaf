// Vertical-fracture sources in Laplace space (see Fractures.h).

#include "tavix/families/common/Fractures.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/DenseSolve.h"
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

double CollinearImage(double u, double ld, double x0) {
    return (SignedIntegralK0(u * (2.0 * ld + 1.0 + x0)) -
            SignedIntegralK0(u * (2.0 * ld - 1.0 + x0))) /
           (2.0 * u);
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
using TSymmetricSystem = TDenseSystem<MaxPerWing>;
using TLineSystem = TDenseSystem<2 * MaxPerWing>;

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

// Ki((k + 1/2) f u) for k = 0 .. count - 1, and its odd continuation to k < 0.
struct THalfSteps {
    std::array<double, 4 * MaxPerWing> Ki; // the first count filled
    THalfSteps(double fu, int count) {
        for (int k = 0; k < count; ++k) {
            Ki[k] = IntegralK0((k + 0.5) * fu);
        }
    }
    double operator()(int k) const { return k >= 0 ? Ki[k] : -Ki[-k - 1]; }
};

// target[i] -= source[i] * factor for i from first to n - 1: distinct columns.
void UpdateColumn(double* __restrict target, const double* __restrict source, double factor,
                  int first, int n) {
    for (int i = first; i < n; ++i) {
        target[i] -= source[i] * factor;
    }
}

// 1^T A^-1 1 for a symmetric A filled whole: the fractures' systems need only
// the sum of the fluxes. A = L D L^T without pivoting, taken column by column
// in the lower triangle (each column's update of the columns right of it runs
// down contiguous memory), with y = L^-1 1 alongside; the sum is y^T D^-1 y.
// The systems are positive definite (the reservoir's influence and the flow
// inside the fracture are both positive kernels), so no pivoting is needed;
// should a pivot still not be clearly positive, the pivoted symmetric solve
// decides on the whole matrix (singular or not), rebuilt from the upper
// triangle, which the factoring leaves alone.
template <int MaxN>
TKernelResult SumOfSolution(TDenseSystem<MaxN>& system, int n) {
    double* a = system.A.data();
    const Eigen::Index stride = system.A.outerStride();
    std::array<double, MaxN> diagonal; // the first n filled, as every array here
    std::array<double, MaxN> b;
    for (int i = 0; i < n; ++i) {
        diagonal[i] = a[i + i * stride];
        b[i] = 1.0;
    }
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        double* column = a + j * stride;
        const double d = column[j];
        if (!(d > 64.0 * std::numeric_limits<double>::epsilon() * diagonal[j])) {
            for (int col = 0; col < n; ++col) {
                system.A(col, col) = diagonal[col];
                for (int row = col + 1; row < n; ++row) {
                    system.A(row, col) = system.A(col, row);
                }
                system.B(col) = 1.0;
            }
            const TKernelResult solved = system.SolveSymmetric();
            return solved ? KernelValue(system.B.head(n).sum()) : solved;
        }
        const double inverse = 1.0 / d;
        const double y = b[j];
        sum += y * y * inverse;
        for (int k = j + 1; k < n; ++k) {
            UpdateColumn(a + k * stride, column, column[k] * inverse, k, n);
            b[k] -= column[k] * inverse * y;
        }
    }
    return KernelValue(sum);
}

// One wing standing for both (no line): n unknown fluxes from the well out.
// Every distance is a half-integer times the segment width, so the n x n
// influences take 2n values of Ki: the same wing's by i - j, the mirror wing's
// by i + j. The flow inside the wing from segment j to the centre of segment i
// is f^2 (min(i, j) + 1/2), less 1/8 f^2 on the diagonal (the segment's own
// flux passes the centre in part). The matrix is symmetric; with the wellbore's
// pressure equal to 1 the fluxes solve A q = 1, and the unit rate, 2 f sum(q) =
// 1, scales them: s p = 1 / (2 f sum(q)).
TKernelResult SymmetricFracture(double s, double fcd, int n) {
    const double u = std::sqrt(s);
    const double f = 1.0 / n;
    const double c = 2.0 * std::numbers::pi / fcd * f * f;
    const THalfSteps ki(f * u, 2 * n);
    std::array<double, MaxPerWing> same;
    std::array<double, 2 * MaxPerWing> mirror;
    for (int d = 0; d < n; ++d) {
        same[d] = (ki(-d) - ki(-d - 1)) / u;
    }
    for (int k = 0; k < 2 * n - 1; ++k) {
        mirror[k] = (ki(k + 1) - ki(k)) / u;
    }
    TSymmetricSystem system(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            system.A(i, j) = same[i - j] + mirror[i + j] + c * (j + 0.5);
            system.A(j, i) = system.A(i, j);
        }
        system.A(i, i) = same[0] + mirror[2 * i] + c * (i + 0.375);
    }
    const TKernelResult sum = SumOfSolution(system, n);
    return sum ? FiniteOrNoValue(1.0 / (2.0 * f * sum.Value)) : sum;
}

// Both wings apart, with the image fracture beyond the line at LD: 2n fluxes
// over [-1, 1] from the left. The distances to the
// fracture's segments are half-integers times the width; those to the image's
// segments 2 LD + 1 - (i + j + 1/2) f - c_i ... depend on i + j only.
TKernelResult FractureBesideLine(double s, double fcd, int n, const TFractureLine& line) {
    const double u = std::sqrt(s);
    const double f = 1.0 / n;
    const double c = 2.0 * std::numbers::pi / fcd;
    const int m = 2 * n;
    const THalfSteps ki(f * u, m);
    // Image of segment j, [2LD - b_j, 2LD - a_j], seen from c_i = -1 + (i + 1/2) f:
    // its ends lie at 2LD + 2 - (i + j + 3/2) f and 2LD + 2 - (i + j + 1/2) f.
    std::array<double, 4 * MaxPerWing + 1> image{};
    for (int k = 0; k <= 2 * m - 1; ++k) {
        image[k] = IntegralK0(u * (2.0 * line.LD + 2.0 - (k + 0.5) * f));
    }
    TLineSystem system(m);
    for (int i = 0; i < m; ++i) {
        const double centre = -1.0 + (i + 0.5) * f;
        for (int j = 0; j < m; ++j) {
            const double a = -1.0 + j * f;
            const double b = a + f;
            const double own = ki(j - i) - ki(j - i - 1);
            const double mirrored = image[i + j] - image[i + j + 1];
            // The flow inside the wing of the centre, from the segments of that wing.
            double flow = 0.0;
            if ((centre > 0.0) == (a >= 0.0)) {
                flow = centre > 0.0 ? FlowIntegral(centre, a, b) : FlowIntegral(-centre, -b, -a);
            }
            system.A(i, j) = (own + line.Sign * mirrored) / u + c * flow;
        }
        system.B(i) = 1.0;
    }
    // Symmetric as the root's; the wellbore's pressure 1, then the unit rate.
    const TKernelResult sum = SumOfSolution(system, m);
    return sum ? FiniteOrNoValue(1.0 / (f * sum.Value)) : sum;
}

} // namespace

TKernelResult FiniteConductivityFractureWith(double s, double fcd, int perWing,
                                             const TFractureLine& line) {
    if (!(fcd > 0.0) || !std::isfinite(fcd)) {
        return OutOfRange("the fracture conductivity is not above 0");
    }
    if (line.Present && !(line.LD > 1.0)) {
        return OutOfRange("the line is not beyond the fracture's tip (LD > 1)");
    }
    const int most = MaxPerWing;
    if (!(s > 0.0) || !std::isfinite(s) || perWing < 1 || perWing > most) {
        return NoValue(TKernelStatus::NotFinite);
    }
    return line.Present ? FractureBesideLine(s, fcd, perWing, line)
                        : SymmetricFracture(s, fcd, perWing);
}

TKernelResult FiniteConductivityFracture(double s, double fcd, const TFractureLine& line) {
    // The same counts with and without a line, so that a line moved far away
    // gives the root's curve: N/3, 2N/3 and N segments a wing, the errors in 1/N
    // (the tip) and 1/N^2 (the fall near the well) removed by Richardson's rule.
    // One formula at every s, so that the kernel stays a smooth function of s
    // for the inversion.
    static_assert(SegmentsPerWing % 3 == 0);
    const int counts[3] = {SegmentsPerWing / 3, 2 * SegmentsPerWing / 3, SegmentsPerWing};
    double v[3] = {};
    for (int level = 0; level < 3; ++level) {
        const TKernelResult r = FiniteConductivityFractureWith(s, fcd, counts[level], line);
        if (!r) {
            return r;
        }
        v[level] = r.Value;
    }
    // The value at 1/N = 0 of the parabola in 1/N through the three.
    return FiniteOrNoValue((v[0] - 8.0 * v[1] + 9.0 * v[2]) / 2.0);
}

} // namespace tavix::families
