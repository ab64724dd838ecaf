// The dual-branch well's integrals of K0 and its Laplace-space response
// (DualBranch.h).

#include "tavix/families/model38/DualBranch.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/SlabWell.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tavix::model38 {

using namespace families;

namespace {

// Computes the Laplace-space pressure at a point in a closed layer drained by straight horizontal
// branches of uniform flux. DualBranchResponse checks its input, then adds up the branches:
// BranchIntegral gives the vertically averaged part, the cosine modes the rest, and the sum is
// divided by the branches' whole length. A mode is split into an endless line's share, summed over
// n for all modes at once, and a correction for each end from BranchEndTail. The K0 integrals
// switch between power series, Gauss quadrature and an erfc tail by the size of their arguments. A
// failed check or sum is returned at once as a result without a value.
constexpr double Pi = std::numbers::pi;
constexpr double SqrtPi = 1.772453850905516;
constexpr double HalfSqrtPi = 0.886226925452758;
// ln 2 - gamma.
constexpr double Ln2MinusGamma = 0.11593151565841244;
// Beyond a_n r = 40 a term of the vertical sums is below e^-40 of its first.
constexpr double TermReach = 40.0;

// The 0 for x = 0 matters: an end level with the pressure point then counts for neither side in
// the half-line sums.
double Sign(double x) {
    return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

// ---- RombergErfcIntegral --------------------------------------------------------------

// exp(x^2) erfc(x) on [0, 7] as P(x)/Q(x) (relative error below 4e-8).
double ErfcxFit(double x) {
    // The fit holds up to 7 only, which is why the callers here pass 7.0 as the upper limit of the
    // erfc integral.
    const double p = (((0.5642152112480795 * x + 4.17638784638111) * x + 13.907461826256316) * x +
                      24.37597452340399) *
                         x +
                     20.601416151827074;
    const double q =
        ((((x + 7.403772862770283) * x + 25.13313617636387) * x + 47.04187240739404) * x +
         47.62218664971374) *
            x +
        20.601416110268474;
    return p / q;
}

struct TErfcIntegrand {
    double A1; // A + 1
    double B;
    double operator()(double x) const {
        // exp(-B/x^2) beats 1/x^2 as x goes to 0 for B > 0, so the limit is 0; evaluating the
        // formula there would divide by zero.
        if (x == 0.0) {
            return 0.0;
        }
        const double x2 = x * x;
        return std::exp(-A1 * x2 - B / x2) * ErfcxFit(x) / x2;
    }
};

// One piece [a, b], swept from `from` (a or b) towards the other end.
double RombergPiece(const TErfcIntegrand& f, double a, double b, bool downward, double tol) {
    // Row k of the tableau refines the trapezoid rule on 2^(k-1) intervals, so the last level adds
    // 8192 midpoints. Indices start at 1, hence the extra row and column.
    constexpr int Levels = 15;
    std::array<std::array<double, Levels + 1>, Levels + 1> r{};
    const double width = b - a;
    r[1][1] = 0.5 * width * (f(a) + f(b));
    double value = r[1][1];
    double n = 1.0;
    for (int k = 2; k <= Levels; ++k) {
        const double h = width / n;
        const int count = static_cast<int>(n);
        double sum = 0.0;
        for (int m = 1; m <= count; ++m) {
            // The sweep has to start at the end where the integrand is largest. Started from the
            // small end, the cutoff below would stop at the first term and lose the whole peak.
            const int j = downward ? count + 1 - m : m;
            const double term = f(a + (j - 0.5) * h);
            sum += term;
            if (term < 1e-9) {
                break;
            }
        }
        n *= 2.0;
        // The old trapezoid value is halved and the new midpoints are added with the new step, n
        // being already doubled. At k = 2 this is r[1][1]/2 + (width/2) f(middle).
        r[k][1] = 0.5 * r[k - 1][1] + (width / n) * sum;
        double w = 1.0;
        for (int i = 2; i <= k; ++i) {
            // w is 4^(i-1), the factor by which halving the step shrinks the error term removed in
            // column i.
            w *= 4.0;
            r[k][i] = (w * r[k][i - 1] - r[k - 1][i - 1]) / (w - 1.0);
        }
        // At least four levels are asked for, so that two coarse rows that agree by chance do not
        // end the refinement. If no level meets tol, the last diagonal value is returned without
        // any sign of it.
        if (k >= 4 && std::abs(r[k][k] - r[k - 1][k - 1]) < tol) {
            return r[k - 1][k - 1];
        }
        value = r[k][k];
    }
    return value;
}

// ---- The series of G ---------------------------------------------------------------------

// p(i, j) and q(i, j): coefficient of t^i V^j, i + j <= 5 (row j).
constexpr double PSeries[6][6] = {
    {0.9999999999999999, 0.44564954558126973, 0.03358226326549603, 0.0010444477891209216,
     1.7670451221659017e-5, 1.8776266943360157e-7},
    {0.12077207074931212, 0.019263175510330684, 0.0009245734504965827, 2.1228276434140302e-5,
     2.854391790443784e-7, 0.0},
    {0.005674785986432539, 0.0005473035941074735, 1.890092181211075e-5, 3.3947378914377843e-7, 0.0,
     0.0},
    {0.0001297198655660273, 8.968657823626268e-6, 2.4178227939998007e-7, 0.0, 0.0, 0.0},
    {1.7409155274212545e-6, 9.389596225770697e-8, 0.0, 0.0, 0.0, 0.0},
    {1.535233894055815e-8, 0.0, 0.0, 0.0, 0.0, 0.0}};
constexpr double QSeries[6][6] = {
    {0.5, 0.125, 0.0078125, 0.00021701388888888888, 3.3908420138888887e-6, 3.390842013888889e-8},
    {0.041666666666666664, 0.005208333333333333, 0.00021701388888888888, 4.521122685185186e-6,
     5.6514033564814824e-8, 0.0},
    {0.0015625, 0.00013020833333333333, 4.069010416666667e-6, 6.781684027777778e-8, 0.0, 0.0},
    {3.1001984126984125e-5, 1.9376240079365083e-6, 4.84406001984127e-8, 0.0, 0.0, 0.0},
    {3.7676022376543213e-7, 1.8838011188271605e-8, 0.0, 0.0, 0.0, 0.0},
    {3.082583648989899e-9, 0.0, 0.0, 0.0, 0.0, 0.0}};

double Series(const double (&c)[6][6], double t, double v) {
    double total = 0.0, vj = 1.0;
    for (int j = 0; j <= 5; ++j) {
        double row = 0.0;
        // Horner's scheme in t, begun at degree 5 - j: the entries beyond the triangle i + j <= 5
        // are zero padding and are not read.
        for (int i = 5 - j; i >= 0; --i) {
            row = row * t + c[j][i];
        }
        total += row * vj;
        vj *= v;
    }
    return total;
}

// sum_{j=0}^{5} t^j/(2j + 1)!: sinh(sqrt t)/sqrt t to degree 5.
double SinhSeries(double t) {
    return 1.0 + t * (0.16666666666666666 +
                      t * (0.008333333333333333 +
                           t * (0.0001984126984126984 +
                                t * (2.7557319223985893e-6 + t * 2.505210838544172e-8))));
}

// G(c) for one end by the double series (rho = sqrt(t + u c^2) <= 1, t >= 1e-9).
double EndSeries(double u, double y, double t, double c) {
    if (c == 0.0) {
        return 0.0;
    }
    // v is even in c while the factors c and atan(c/y) are odd, so G(-c) = -G(c). An end on the
    // far side of the foot therefore subtracts by itself, and callers pass signed offsets.
    const double v = u * c * c;
    const double rho = std::sqrt(t + v);
    return c * (Series(PSeries, t, v) - 2.0 * Series(QSeries, t, v) * std::log(rho)) +
           Ln2MinusGamma * c - y * SinhSeries(t) * std::atan(c / y);
}

// G(c) by 16-point Gauss-Legendre where the end lies nearer the foot than half
// the distance to the axis (|c| < |y|/2): the integrand's branch points are
// then at least 2 |c| away from [0, c], so the rule is exact to the doubles,
// while the tail's form would subtract two nearly equal numbers.
double EndNearFoot(double u, double y2, double c) {
    static constexpr double nodes[] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274,
                                       0.6178762444026438, 0.7554044083550030, 0.8656312023878318,
                                       0.9445750230732326, 0.9894009349916499};
    static constexpr double weights[] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025,
                                         0.1495959888165767, 0.1246289712555339, 0.0951585116824928,
                                         0.0622535239386479, 0.0271524594117541};
    // half carries the sign of c, so the result is odd in c like EndSeries. The eight nodes are
    // used on both sides of the middle, which makes the 16 points.
    const double half = 0.5 * c;
    double sum = 0.0;
    for (int k = 0; k < 8; ++k) {
        for (const double side : {-1.0, 1.0}) {
            const double w = half * (1.0 + side * nodes[k]);
            sum += weights[k] * BesselKn(0.0, std::sqrt(u * (y2 + w * w)));
        }
    }
    return half * sum;
}

// J(|c|) of the tail region: (sqrt(pi)/2) |c| M(c).
double EndTail(double u, double y2, double c) {
    const double m = RombergErfcIntegral(y2 / (c * c), 0.25 * u * c * c, 7.0, 1e-8);
    return HalfSqrtPi * std::abs(c) * m;
}

} // namespace

double RombergErfcIntegral(double a, double b, double upper, double tol) {
    const TErfcIntegrand f{a + 1.0, b};
    // The maximum of exp(-A1 x^2 - B/x^2)/x^2 solves A1 x^4 + x^2 - B = 0; the slowly varying erfc
    // factor is left out, as only a splitting point is needed. For a = 0, b = 2500 the peak is at
    // about 7.04, beyond an upper limit of 7, and a single piece swept down from 7 is enough.
    const double peak = std::sqrt((std::sqrt(4.0 * (a + 1.0) * b + 1.0) - 1.0) / (2.0 * a + 2.0));
    if (peak >= upper) {
        return RombergPiece(f, 0.0, upper, true, tol);
    }
    return RombergPiece(f, 0.0, peak, true, tol) + RombergPiece(f, peak, upper, false, tol);
}

// The mean of K0 over [0, x], that is (1/x) times its integral from 0 to x, for x > 0. The ranges
// are tested from the largest down, so each formula relies on the tests above it having failed. At
// x = 0 the logarithm diverges; BranchIntegral handles a zero offset before calling.
double MeanIntegralK0(double x) {
    // The integral to infinity is pi/2. The part dropped here is below 3e-11 even at x = 20,
    // against a value of about 0.079.
    if (x > 20.0) {
        return 1.5707963267948966 / x;
    }
    if (x > 10.0) {
        const double w = 1.0 / x;
        return 1.5707963267948966 / x +
               std::exp(-x) * std::pow(x, -1.5) *
                   (-1.2533141373155001 +
                    w * (0.7833213358221874 +
                         w * (-1.2631056540132772 +
                              w * (3.2495596040748564 + w * -11.514020426232042))));
    }
    if (x > 2.0) {
        const double p =
            ((((1.5724734468158283 * x + 2.909918542261751) * x + 81.15019000586341) * x +
              167.88016341571745) *
                 x +
             964.2323275288292) *
                x -
            3.232537168865252;
        const double q =
            (((((x + 1.913924396876823) * x + 50.195397631800475) * x + 125.10499299945448) * x +
              495.4429786725226) *
                 x +
             322.0021124126987) *
                x -
            18.26117411078362;
        return p / q;
    }
    if (x > 1.0) {
        const double p =
            ((1.6257463208627645 * x + 4.880825954828723) * x + 29.10793784522603) * x +
            7.3396960873104975;
        const double q =
            (((x + 3.720468550962122) * x + 14.598791250918069) * x + 13.705744727162056) * x +
            1.5455111570473925;
        return p / q;
    }
    if (x > 0.2) {
        const double p =
            (((1.4381863024236434 * x + 6.029118977258394) * x + 10.94569921562833) * x +
             2.9360864025991695) *
                x +
            0.10712140921310176;
        const double q =
            ((((x + 3.337285041764084) * x + 7.175700556284664) * x + 4.971045122763762) * x +
             0.767476457399314) *
                x +
            0.016937307081969787;
        return p / q;
    }
    // The small-argument series: the constant is 1 + ln 2 - gamma, and the powers of x^2 follow
    // those of K0.
    const double l = std::log(x);
    return 1.1159315156584124 - l +
           x * x * (0.12077207074931214 - l / 12.0 + x * x * (0.005674785986432539 - 0.003125 * l));
}

// Integral of K0(sqrt(u (y2 + w^2))) over the branch, as G(a) + G(b) with a and b the signed
// distances from the foot of the perpendicular to the two ends. A negative one means the foot lies
// beyond that end: a = -0.5, b = 2.5 integrates over w from 0.5 to 2.5.
double BranchIntegral(double u, double y2, double a, double b) {
    const double t = u * y2;
    const double q = std::sqrt(u);
    // With so small a distance the integrand is that of a point on the axis. The general formulas
    // below need y > 0, since they divide by it or by an offset compared with it.
    if (t < 1e-9) {
        // An end at offset 0 adds nothing (c F(sqrt(u) c) tends to 0 with c).
        const auto end = [q](double c) {
            return c == 0.0 ? 0.0 : c * MeanIntegralK0(q * std::abs(c));
        };
        return end(a) + end(b);
    }
    // Here sqrt(t) >= 20, and even an endless line gives only pi e^-20/q, about 6.5e-9/q.
    if (t >= 400.0) {
        return 0.0;
    }
    const double rhoA = std::sqrt(u * (y2 + a * a));
    const double rhoB = std::sqrt(u * (y2 + b * b));
    // The series needs both ends within rho <= 1; one end outside sends both this way.
    if (rhoA > 1.0 || rhoB > 1.0) {
        // An end near the point's foot on its own (the tail's form would
        // cancel there), the others by the tail.
        const double y = std::sqrt(y2);
        double near = 0.0;
        // A sign set to 0 marks an end already integrated, so that the half-line term counts only
        // the ends left to the tail. As y > 0 here, an offset of 0 always takes the near-foot
        // route and the divisions by a * a and b * b never see it.
        double sa = Sign(a), sb = Sign(b);
        if (std::abs(a) < 0.5 * y) {
            near += EndNearFoot(u, y2, a);
            sa = 0.0;
        }
        if (std::abs(b) < 0.5 * y) {
            near += EndNearFoot(u, y2, b);
            sb = 0.0;
        }
        // Half an endless line integrates to (pi/2) e^(-sqrt t)/q; the factor sqrt(pi)/2 taken out
        // at the return leaves sqrt(pi) here. Multiplying the tail by the signed a or b keeps the
        // result odd in the offset.
        double value = SqrtPi * std::exp(-std::sqrt(t)) * (sa + sb) / q;
        if (sa != 0.0) {
            value -= a * RombergErfcIntegral(y2 / (a * a), 0.25 * u * a * a, 7.0, 1e-8);
        }
        if (sb != 0.0) {
            value -= b * RombergErfcIntegral(y2 / (b * b), 0.25 * u * b * b, 7.0, 1e-8);
        }
        return near + HalfSqrtPi * value;
    }
    const double y = std::sqrt(y2);
    return EndSeries(u, y, t, a) + EndSeries(u, y, t, b);
}

// Integral of the same K0 from c to infinity, for c >= 0; the tests compare c itself, so callers
// pass the absolute offset. Where the tail's own form does not suit, it is the half line less the
// integral from 0 to c.
double BranchEndTail(double u, double y2, double c) {
    const double t = u * y2;
    const double q = std::sqrt(u);
    if (t < 1e-9) {
        return (0.5 * Pi - IntegralK0Ext(q * c)) / q;
    }
    if (c < 0.5 * std::sqrt(y2)) {
        return 0.5 * Pi * std::exp(-std::sqrt(t)) / q - EndNearFoot(u, y2, c);
    }
    if (u * (y2 + c * c) > 1.0) {
        return EndTail(u, y2, c);
    }
    return 0.5 * Pi * std::exp(-std::sqrt(t)) / q - EndSeries(u, std::sqrt(y2), t, c);
}

namespace {

struct TLayer {
    double H;      // isotropic thickness hD/beta
    double Zw, Zp; // the branches' plane and the pressure point, fractions of h
};

// The weight can vanish for many n: with both heights near 0.5 each odd mode is almost 0. The sums
// below therefore stop on the decay of the exponential and not on a small term.
double ModeWeight(const TLayer& layer, int n) {
    return std::cos(n * Pi * layer.Zw) * std::cos(n * Pi * layer.Zp);
}

double ModeRoot(const TLayer& layer, double s, int n) {
    const double lambda = n * Pi / layer.H;
    return std::sqrt(s + lambda * lambda);
}

// sum_n T_n e^(-a_n y)/a_n for y > 0: its terms fall as e^(-n pi y/H).
TKernelResult OffAxisModes(const TLayer& layer, double s, double y) {
    double sum = 0.0;
    for (int n = 1;; ++n) {
        if (n > BranchModeBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the branches' vertical modes reach their bound");
        }
        const double a = ModeRoot(layer, s, n);
        sum += ModeWeight(layer, n) * std::exp(-a * y) / a;
        if (a * y > TermReach) {
            return KernelValue(sum);
        }
    }
}

// sum_n T_n J(a_n^2, c): an end's tail through the vertical modes.
TKernelResult EndModes(const TLayer& layer, double s, double y2, double c) {
    const double r = std::sqrt(y2 + c * c);
    double sum = 0.0;
    for (int n = 1;; ++n) {
        if (n > BranchModeBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the branches' end corrections reach their bound");
        }
        const double a = ModeRoot(layer, s, n);
        const double u = a * a;
        // Tested before the term is added, so an end far from the point costs no integral and
        // yields 0. The distance r to the end must be positive, or the sum runs into its bound.
        if (a * r > TermReach) {
            return KernelValue(sum);
        }
        sum += ModeWeight(layer, n) * BranchEndTail(u, y2, c);
    }
}

// Returns the sum of the reaches on success, which the caller uses as its divisor. Single branches
// of reach 0 are allowed as long as the sum is positive.
TKernelResult CheckWell(const TDualBranchWell& w) {
    if (!IsPositive(w.Thickness)) {
        return OutOfRange("the thickness hD not a positive number");
    }
    if (!IsPositive(w.Anisotropy)) {
        return OutOfRange("the anisotropy beta not a positive number");
    }
    if (!(w.Elevation > 0.0 && w.Elevation < 1.0)) {
        return OutOfRange("the branches' elevation zw outside the layer (0, 1)");
    }
    const double offset = w.WellRadius / w.Thickness;
    // The pressure point must fit one well radius above or below the branches. The negated
    // comparison also turns away NaN.
    if (!IsPositive(w.WellRadius) || !(offset < std::max(w.Elevation, 1.0 - w.Elevation))) {
        return OutOfRange("the well radius rwD not positive or not inside the layer");
    }
    if (!std::isfinite(w.X) || !std::isfinite(w.Y)) {
        return OutOfRange("the pressure point not finite");
    }
    if (w.Branches.empty()) {
        return OutOfRange("no branch");
    }
    double total = 0.0;
    for (const TBranch& b : w.Branches) {
        if (!IsNonNegative(b.Reach) || !std::isfinite(b.Centre) || !std::isfinite(b.Angle)) {
            return OutOfRange("a branch's reach negative or its place not finite");
        }
        total += b.Reach;
    }
    if (!(total > 0.0)) {
        return OutOfRange("the branches' reach is 0");
    }
    return KernelValue(total);
}

} // namespace

TKernelResult DualBranchResponse(double s, const TDualBranchWell& well) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const TKernelResult total = CheckWell(well);
    if (!total) {
        return total;
    }
    const double offset = well.WellRadius / well.Thickness;
    // The point is put above the branches if it stays inside the layer, otherwise below: zw = 0.8
    // with an offset of 0.3 gives 0.5. CheckWell has to come first, as it makes one of the two fit
    // and the divisors positive.
    TLayer layer{well.Thickness / well.Anisotropy, well.Elevation,
                 well.Elevation + offset < 1.0 ? well.Elevation + offset : well.Elevation - offset};
    double sum = 0.0;
    // Without a value it also serves as the mark for not yet computed. The sum depends on the
    // layer and s alone, so all branches through the point share it.
    TKernelResult onAxis = NoValue(TKernelStatus::NotFinite); // the axis' modes, once
    for (const TBranch& branch : well.Branches) {
        if (branch.Reach == 0.0) {
            continue;
        }
        const double c = std::cos(branch.Angle), sn = std::sin(branch.Angle);
        double y = std::abs(well.Y * c - well.X * sn);
        if (y < well.WellRadius) {
            // The well radius is still kept as the vertical distance between Zw and Zp, so the
            // modes on the axis stay finite.
            y = 0.0; // the branch passes through the well at the point
        }
        const double y2 = y * y;
        // xi is the point's position along the branch, counted from its centre. Reach 1, centre 1,
        // angle 0 and a point at X = 1.732 give xi = 0.732, a = 0.268 and b = 1.732.
        const double xi = well.X * c + well.Y * sn - branch.Centre;
        const double a = branch.Reach - xi, b = branch.Reach + xi;
        double w = BranchIntegral(s, y2, a, b);
        // sigma is 2 beside the branch, 1 level with an end and 0 beyond it, where the two half
        // lines cancel and only the end corrections remain.
        if (const double sigma = Sign(a) + Sign(b); sigma != 0.0) {
            if (y == 0.0 && !onAxis) {
                onAxis = SlabModeSum(TSlabFaces::Closed, layer.H, layer.Zw, layer.Zp, s);
                if (!onAxis) {
                    return onAxis;
                }
            }
            const TKernelResult modes = y == 0.0 ? onAxis : OffAxisModes(layer, s, y);
            if (!modes) {
                return modes;
            }
            // Each mode counts twice in the cosine series, and a half line gives (pi/2) e^(-a_n
            // y)/a_n; together they leave the factor pi for each unit of sigma.
            w += sigma * Pi * modes.Value;
        }
        for (const double end : {a, b}) {
            // Such an end has sign 0 and adds nothing, while on the axis its distance r would be 0
            // and EndModes would end in NoConvergence.
            if (end == 0.0) {
                continue;
            }
            const TKernelResult tail = EndModes(layer, s, y2, std::abs(end));
            if (!tail) {
                return tail;
            }
            w -= 2.0 * Sign(end) * tail.Value;
        }
        sum += w;
    }
    // The rate is spread evenly over the length 2 total, so two coincident equal branches give the
    // same value as one.
    return FiniteOrNoValue(sum / (2.0 * total.Value));
}

} // namespace tavix::model38
