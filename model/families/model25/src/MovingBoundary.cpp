// The moving-boundary threshold-gradient well: the front's search and the well
// pressure behind it.

#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model25/Models.h"

#include <cmath>
#include <numbers>

namespace tavix::model25 {

using namespace families;

namespace {

// The region behind a front at R well radii (x = R sqrt(s)), on the effective
// radius: p = A (K0 + gamma I0) + c (M0 - phi I0), gamma and phi making p(R) = 0,
// c = pi lambda'/(2 se u) the threshold's particular solution, A from the
// storage balance at the well face. Returns the well pressure (tD base) and the
// front's residual p'(R)/(lambda'/se) + 1, the flow through the front in units of
// the threshold's (0: the fluid stops there).
struct TFront {
    double Pressure = 0;
    double Residual = 0;
};

TFront Behind(double s, double cd, double skin, double lambda, double x) {
    const double e = std::exp(-skin);
    const double u = std::sqrt(s) * e;
    const double se = s * e * e;
    const double lp = lambda * e;
    const double c = std::numbers::pi * lp / (2.0 * se * u);
    const TScaledBessel b = ScaledBessel(u);
    const TScaledBessel bx = ScaledBessel(x);
    const model15::TStruveDifference m = model15::StruveDifference(u);
    const model15::TStruveDifference mx = model15::StruveDifference(x);
    // gamma and phi scaled to the well face (times e^2u and e^u), 0 once the
    // front is too far for them to reach it.
    const double gamma = OuterCircleCoefficient(TOuterBoundary::ConstantPressure, x, u);
    const double fade = std::exp(u - x);
    const double phi = fade == 0.0 ? 0.0 : mx.Value / bx.I0 * fade;
    const double k = b.K0 + gamma * b.I0;
    const double kFlux = b.K1 - gamma * b.I1;
    const double mFace = m.Value - phi * b.I0;
    const double mSlope = m.Slope - phi * b.I1;
    // CD s (A K + c M) + A u KFlux - c u MSlope - lambda'/se = 1/se, A scaled by e^-u.
    const double a =
        ((1.0 + lp) / se - c * (cd * s * mFace - u * mSlope)) / (cd * s * k + u * kFlux);
    const double pressure = (a * k + c * mFace) * e * e;
    // p'(rho) = -A/(rho I0(x)) + c u (M0'(x) - phi_x I1(x)), rho = x/u; divided by
    // lambda'/se (c u = pi/2 lambda'/se).
    const double rho = x / u;
    const double homogeneous = fade == 0.0 ? 0.0 : -a * fade / (rho * bx.I0) * se / lp;
    const double threshold = std::numbers::pi / 2.0 * (mx.Slope - mx.Value * bx.I1 / bx.I0);
    return {pressure, homogeneous + threshold + 1.0};
}

constexpr double FrontBound = 1e12; // well radii
constexpr int HalvingBound = 200;

} // namespace

TKernelResult MovingBoundaryWell(double s, double cd, double skin, double lambda,
                                 double* frontRadius) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    if (!(lambda >= 0.0) || !std::isfinite(lambda)) {
        return OutOfRange("the threshold gradient is negative");
    }
    if (frontRadius != nullptr) {
        *frontRadius = INFINITY;
    }
    if (lambda == 0.0) {
        // No threshold: nothing holds the disturbance back.
        return WellTerm(s, THomogeneousMedium{}, cd, skin);
    }
    // Bisection on ln R between the well face (the effective radius e^-S, where
    // the whole flow crosses the front) and the bound: the flow through the
    // front is too large (residual < 0) while the front is close, and falls
    // below the threshold's as it moves out.
    const double q = std::sqrt(s);
    double lo = std::log(1.0 + 1e-9) - skin;
    double hi = std::log(FrontBound);
    if (Behind(s, cd, skin, lambda, q * std::exp(lo)).Residual >= 0.0) {
        return NoValue(TKernelStatus::NoConvergence,
                       "the threshold gradient holds the front at the well face");
    }
    if (Behind(s, cd, skin, lambda, q * std::exp(hi)).Residual < 0.0) {
        return NoValue(TKernelStatus::NoConvergence, "the moving boundary reaches its bound");
    }
    int halvings = 0;
    while (hi - lo > 1e-13 * std::max(1.0, std::abs(hi))) {
        if (++halvings > HalvingBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the moving boundary's search does not converge");
        }
        const double mid = 0.5 * (lo + hi);
        (Behind(s, cd, skin, lambda, q * std::exp(mid)).Residual < 0.0 ? lo : hi) = mid;
    }
    const double r = std::exp(0.5 * (lo + hi));
    if (frontRadius != nullptr) {
        *frontRadius = r;
    }
    return FiniteOrNoValue(Behind(s, cd, skin, lambda, q * r).Pressure);
}

} // namespace tavix::model25
