// The gravity-override member's kernel: a heated zone whose front is a cone,
// its conditions taken over the front's height (Kernels.h says the problem).
//
// The front conditions need the integrals of I0, t I1, K0 and t K1 between the
// front's foot and top. They are taken as differences of scaled integrals from
// 0 (I) and to infinity (K), each carrying the growth or decay of its
// function, so that no difference of two huge numbers cancels: written with
// modified Struve functions the integral of I0 loses every digit once its
// argument passes about 35, and the difference of two integrals of K0 from 0
// loses the small tail that is all of it when the front is far.

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/model21/Kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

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

// The Gauss-Legendre nodes and weights of four points on [-1, 1].
constexpr std::array<double, 4> GaussNodes = {-0.8611363115940526, -0.3399810435848563,
                                              0.3399810435848563, 0.8611363115940526};
constexpr std::array<double, 4> GaussWeights = {0.3478548451374538, 0.6521451548625461,
                                                0.6521451548625461, 0.3478548451374538};

// The means over the front's height (x from its foot xa to its top xb) of I0,
// x I1, K0, x K1 and, for the cold oil (y = sqrt(eta) x), of K0(y) and y K1(y);
// the I means scaled by e^-xb, the K means by e^xa, the cold oil's by e^ya.
struct TFrontMeans {
    double I0 = 0, XI1 = 0, K0 = 0, XK1 = 0, ColdK0 = 0, ColdYK1 = 0;
};

// A front short against its distance from the well axis and in its functions'
// growth: four-point Gauss-Legendre on the functions themselves (the closed
// forms' differences would cancel); exact to rounding there.
TFrontMeans GaussMeans(double xa, double xb, double se) {
    TFrontMeans m;
    const double mid = 0.5 * (xa + xb);
    const double half = 0.5 * (xb - xa);
    for (std::size_t i = 0; i < GaussNodes.size(); ++i) {
        const double x = mid + half * GaussNodes[i];
        const double w = 0.5 * GaussWeights[i];
        const TScaledBessel b = ScaledBessel(x);
        const double grow = std::exp(x - xb);
        const double decay = std::exp(xa - x);
        m.I0 += w * b.I0 * grow;
        m.XI1 += w * x * b.I1 * grow;
        m.K0 += w * b.K0 * decay;
        m.XK1 += w * x * b.K1 * decay;
        const double y = se * x;
        const double cold = w * std::exp(se * xa - y);
        m.ColdK0 += cold * ScaledBesselK0(y);
        m.ColdYK1 += cold * y * ScaledBesselK1(y);
    }
    return m;
}

// Elsewhere the differences of the scaled integrals.
TFrontMeans ClosedMeans(double xa, double xb, double se) {
    const double dx = xb - xa;
    const double drop = std::exp(-dx);
    const TScaledBessel a = ScaledBessel(xa);
    const TScaledBessel b = ScaledBessel(xb);
    const double ia = ScaledIntegralI0(xa);
    const double ib = ScaledIntegralI0(xb);
    // The integral of t I1 is x I0 less that of I0 (from x = 2; the series below).
    const auto ti1 = [](double x, double i0, double integral) {
        return x < 2.0 ? ScaledIntegralTI1(x) : x * i0 - integral;
    };
    const double ka = ScaledTailK0(xa);
    const double kb = ScaledTailK0(xb);
    TFrontMeans m;
    m.I0 = (ib - drop * ia) / dx;
    m.XI1 = (ti1(xb, b.I0, ib) - drop * ti1(xa, a.I0, ia)) / dx;
    m.K0 = (ka - drop * kb) / dx;
    // The tail of t K1 is x K0 plus that of K0.
    m.XK1 = (xa * a.K0 + ka - drop * (xb * b.K0 + kb)) / dx;
    const double ya = se * xa;
    const double yb = se * xb;
    const double coldDrop = std::exp(-(yb - ya));
    const double ca = ScaledTailK0(ya);
    const double cb = ScaledTailK0(yb);
    m.ColdK0 = (ca - coldDrop * cb) / (yb - ya);
    m.ColdYK1 =
        (ya * ScaledBesselK0(ya) + ca - coldDrop * (yb * ScaledBesselK0(yb) + cb)) / (yb - ya);
    return m;
}

// The heated part of the well: its sandface pressure per unit rate Z (the rate
// per unit height, on the heated zone's mobility) and its pressure at no rate,
// the heat loss as the cold oil lets it stand.
struct THeatedPart {
    double Impedance = 0, Standing = 0;
};

THeatedPart HeatedPart(double eps, double foot, const TGravityOverride& g, double c0) {
    const TScaledBessel w = ScaledBessel(eps);
    const double xa = eps * foot;
    const double xb = eps * g.Radius;
    // A front 30 arguments beyond the well changes nothing in double precision.
    if (xa - eps > 30.0) {
        return {w.K0 / (eps * w.K1), c0};
    }
    const double se = std::sqrt(g.Diffusivity);
    const bool shortFront = g.Radius - foot <= 0.1 * foot && std::max(1.0, se) * (xb - xa) <= 0.5;
    const TFrontMeans m = shortFront ? GaussMeans(xa, xb, se) : ClosedMeans(xa, xb, se);
    // Unknowns A, B (heated zone) and C (cold oil). The mean pressure
    //   A mI0 + B mK0 + c0 = C mK0cold
    // and the rate crossing the front
    //   M (A mXI1 - B mXK1) = -C mYK1cold
    // give C, then A alpha + B beta = rho c0 with rho = -mYK1cold/mK0cold; the
    // well's rate -eps (A I1 - B K1) = q closes it.
    const double rho = -m.ColdYK1 / m.ColdK0;
    const double alpha = g.Mobility * m.XI1 - rho * m.I0; // scaled by e^-xb
    const double beta = -g.Mobility * m.XK1 - rho * m.K0; // scaled by e^xa
    const double gamma = beta / alpha * std::exp(2.0 * eps - xa - xb);
    const double den = eps * (w.K1 + gamma * w.I1);
    return {(w.K0 - gamma * w.I0) / den, c0 * (1.0 + rho / alpha * std::exp(eps - xb) / den)};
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
    const double eps = std::sqrt(s) * std::exp(-g.Skin);
    const double c0 = g.HeatLoss * SqrtPi / (s * std::sqrt(s));
    // The front's foot; below the well face's radius the part of the face under
    // the front stands in cold oil.
    double foot = g.Radius - g.Thickness * std::cos(g.Inclination) / std::sin(g.Inclination);
    double cold = 0.0;
    if (foot < 1.0) {
        cold = (1.0 - foot) / (g.Radius - foot);
        foot = 1.0;
    }
    const THeatedPart heated = HeatedPart(eps, foot, g, c0);
    double admittance = (1.0 - cold) / heated.Impedance;
    if (cold > 0.0) {
        // The cold oil's homogeneous well, its flux 1/M of the heated zone's.
        const double y = std::sqrt(g.Diffusivity) * eps;
        admittance += cold * y * ScaledBesselK1(y) / (g.Mobility * ScaledBesselK0(y));
    }
    const double source = (1.0 - cold) * heated.Standing / heated.Impedance;
    return FiniteOrNoValue((1.0 / s + source) / (admittance + g.Storage * s));
}

} // namespace tavix::model21
