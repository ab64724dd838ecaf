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

// What the well face contributes, the same for every trial front at one s.
struct TFace {
    double S = 0, Cd = 0, E = 0, U = 0, Se = 0, Lp = 0, C = 0;
    TScaledBessel B;
    model15::TStruveDifference M;

    TFace(double s, double cd, double skin, double lambda)
        : S(s), Cd(cd), E(std::exp(-skin)), U(std::sqrt(s) * E), Se(s * E * E), Lp(lambda * E),
          C(std::numbers::pi * Lp / (2.0 * Se * U)), B(ScaledBessel(U)),
          M(model15::StruveDifference(U)) {}

    TFront Behind(double x) const {
        const TScaledBessel bx = ScaledBessel(x);
        const model15::TStruveDifference mx = model15::StruveDifference(x);
        // gamma and phi scaled to the well face (times e^2u and e^u), 0 once the
        // front is too far for them to reach it.
        const double gamma = OuterCircleCoefficient(TOuterBoundary::ConstantPressure, x, U);
        const double fade = std::exp(U - x);
        const double phi = fade == 0.0 ? 0.0 : mx.Value / bx.I0 * fade;
        const double k = B.K0 + gamma * B.I0;
        const double kFlux = B.K1 - gamma * B.I1;
        const double mFace = M.Value - phi * B.I0;
        const double mSlope = M.Slope - phi * B.I1;
        // CD s (A K + c M) + A u KFlux - c u MSlope - lambda'/se = 1/se, A scaled by e^-u.
        const double a =
            ((1.0 + Lp) / Se - C * (Cd * S * mFace - U * mSlope)) / (Cd * S * k + U * kFlux);
        const double pressure = (a * k + C * mFace) * E * E;
        // p'(rho) = -A/(rho I0(x)) + c u (M0'(x) - phi_x I1(x)), rho = x/u; divided
        // by lambda'/se (c u = pi/2 lambda'/se).
        const double rho = x / U;
        const double homogeneous = fade == 0.0 ? 0.0 : -a * fade / (rho * bx.I0) * Se / Lp;
        const double threshold = std::numbers::pi / 2.0 * (mx.Slope - mx.Value * bx.I1 / bx.I0);
        return {pressure, homogeneous + threshold + 1.0};
    }
};

constexpr double FrontBound = 1e12; // well radii
constexpr int StepBound = 200;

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
    // The front on v = ln x (x = R sqrt(s)) between the well face (the effective
    // radius e^-S, where the whole flow crosses the front) and the bound: the
    // flow through the front is too large (residual < 0) while the front is
    // close, and falls below the threshold's as it moves out. Bisection to a
    // bracket of one unit of v, then regula falsi with the Illinois halving
    // inside the bracket, to 1e-12 in v.
    const TFace face(s, cd, skin, lambda);
    const double q = std::sqrt(s);
    double lo = std::log(face.U * (1.0 + 1e-9));
    double hi = std::log(q * FrontBound);
    double flo = face.Behind(std::exp(lo)).Residual;
    double fhi = face.Behind(std::exp(hi)).Residual;
    if (!(flo < 0.0)) {
        return NoValue(TKernelStatus::NoConvergence,
                       "the threshold gradient holds the front at the well face");
    }
    if (fhi < 0.0) {
        return NoValue(TKernelStatus::NoConvergence, "the moving boundary reaches its bound");
    }
    double v = 0.5 * (lo + hi);
    int side = 0;
    for (int step = 0;; ++step) {
        if (step > StepBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the moving boundary's search does not converge");
        }
        const bool bisect = hi - lo > 1.0;
        const double next = bisect ? 0.5 * (lo + hi) : hi - fhi * (hi - lo) / (fhi - flo);
        const double moved = std::abs(next - v);
        v = next;
        const double f = face.Behind(std::exp(v)).Residual;
        if (f < 0.0) {
            lo = v;
            flo = f;
            if (!bisect && side == -1) {
                fhi *= 0.5;
            }
            side = -1;
        } else {
            hi = v;
            fhi = f;
            if (!bisect && side == 1) {
                flo *= 0.5;
            }
            side = 1;
        }
        if (!bisect && (moved < 1e-12 * std::max(1.0, std::abs(v)) || f == 0.0)) {
            break;
        }
    }
    if (frontRadius != nullptr) {
        *frontRadius = std::exp(v) / q;
    }
    return FiniteOrNoValue(face.Behind(std::exp(v)).Pressure);
}

} // namespace tavix::model25
