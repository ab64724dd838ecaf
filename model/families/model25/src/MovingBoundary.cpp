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
// the threshold's (0: the fluid stops there), and the slopes of both in x, from
// the same Bessel and Struve values.
struct TFront {
    double Pressure = 0;
    double Residual = 0;
    double PressureSlope = 0;
    double ResidualSlope = 0;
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
        // gamma = -K0(x)/I0(x) and phi = M0(x)/I0(x), scaled to the well face
        // (times e^2u and e^u), 0 once the front is too far for them to reach it.
        const double fade = std::exp(U - x);
        const double gamma = fade == 0.0 ? -0.0 : -bx.K0 / bx.I0 * fade * fade;
        const double phi = fade == 0.0 ? 0.0 : mx.Value / bx.I0 * fade;
        const double k = B.K0 + gamma * B.I0;
        const double kFlux = B.K1 - gamma * B.I1;
        const double mFace = M.Value - phi * B.I0;
        const double mSlope = M.Slope - phi * B.I1;
        // CD s (A K + c M) + A u KFlux - c u MSlope - lambda'/se = 1/se, A scaled by e^-u.
        const double den = Cd * S * k + U * kFlux;
        const double a = ((1.0 + Lp) / Se - C * (Cd * S * mFace - U * mSlope)) / den;
        const double pressure = (a * k + C * mFace) * E * E;
        // p'(rho) = -A/(rho I0(x)) + c u (M0'(x) - phi_x I1(x)), rho = x/u; divided
        // by lambda'/se (c u = pi/2 lambda'/se): -a w + the threshold's share.
        const double rho = x / U;
        const double w = fade == 0.0 ? 0.0 : fade / (rho * bx.I0) * Se / Lp;
        const double r1 = bx.I1 / bx.I0;
        const double mRatio = mx.Slope - mx.Value * r1;
        const double threshold = std::numbers::pi / 2.0 * mRatio;
        // The slopes in x: gamma' = e^2u/(x I0^2) (the Wronskian), phi' = e^u
        // (M0' - M0 I1/I0)/I0, A' through the face's balance, w' = -w (1/x + I1/I0);
        // M0'' = M0 - M0'/x - 2/(pi x) (I0 - L0 of the modified Struve equation)
        // and (I1/I0)' = 1 - (I1/I0)/x - (I1/I0)^2.
        const double gammaX = fade == 0.0 ? 0.0 : fade * fade / (x * bx.I0 * bx.I0);
        const double phiX = fade == 0.0 ? 0.0 : mRatio * fade / bx.I0;
        const double aX = (Cd * S * B.I0 - U * B.I1) * (C * phiX - a * gammaX) / den;
        const double pressureX = (aX * k + (a * gammaX - C * phiX) * B.I0) * E * E;
        const double mCurve = mx.Value - mx.Slope / x - 2.0 / (std::numbers::pi * x);
        const double thresholdX =
            std::numbers::pi / 2.0 * (mCurve - mx.Slope * r1 - mx.Value * (1.0 - r1 / x - r1 * r1));
        const double residualX = -aX * w + a * w * (1.0 / x + r1) + thresholdX;
        return {pressure, -a * w + threshold + 1.0, pressureX, residualX};
    }
};

constexpr double FrontBound = 1e12; // well radii
constexpr int StepBound = 200;
// Newton's steps end when the last one moves v by less than this: the root is
// then within about its square, and the pressure carried along its slope to
// the step's end is good to about 1e-11 (measured against a search to 1e-12).
constexpr double StepTolerance = 1e-5;

// The first trial front's distance from the well face, in x: about 3 while the
// face is small against the diffusion length (late times), nearer as 15/u where
// it is large (early times, when the front still hugs the well).
double FrontGuess(double u) {
    return 3.0 / (1.0 + u / 5.0);
}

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
    // The front on v = ln(x - u), its distance from the well face (the effective
    // radius e^-S, where the whole flow crosses the front), up to the bound: the
    // flow through the front is too large (residual < 0) while the front is
    // close, and falls below the threshold's as it moves out. Newton's steps on
    // v (the log keeps a front just off the face, at early times, as well
    // resolved as a far one), each kept inside the bracket that the residuals'
    // signs have set so far, halving it where a step would leave it; the
    // bracket's ends are tried only when a halving needs them. The last step's
    // pressure is carried to the root along the pressure's slope.
    const TFace face(s, cd, skin, lambda);
    const double q = std::sqrt(s);
    double lo = std::log(face.U * 1e-9);
    double hi = std::log(q * FrontBound - face.U);
    bool loKnown = false; // the residual's sign at lo (below 0) and hi (above) seen
    bool hiKnown = false;
    double v = std::log(FrontGuess(face.U));
    for (int step = 0;; ++step) {
        if (step > StepBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the moving boundary's search does not converge");
        }
        const double d = std::exp(v);
        const TFront f = face.Behind(face.U + d);
        if (f.Residual == 0.0) {
            break;
        }
        if (f.Residual < 0.0) {
            lo = v;
            loKnown = true;
        } else {
            hi = v;
            hiKnown = true;
        }
        const double next = v - f.Residual / (f.ResidualSlope * d);
        if (f.ResidualSlope > 0.0 && next > lo && next < hi) {
            const double moved = next - v;
            if (std::abs(moved) < StepTolerance) {
                if (frontRadius != nullptr) {
                    *frontRadius = (face.U + std::exp(next)) / q;
                }
                return FiniteOrNoValue(f.Pressure + f.PressureSlope * d * moved);
            }
            v = next;
            continue;
        }
        // Halve the bracket, its ends checked once.
        if (!loKnown) {
            loKnown = true;
            if (!(face.Behind(face.U + std::exp(lo)).Residual < 0.0)) {
                return NoValue(TKernelStatus::NoConvergence,
                               "the threshold gradient holds the front at the well face");
            }
        }
        if (!hiKnown) {
            hiKnown = true;
            if (face.Behind(face.U + std::exp(hi)).Residual < 0.0) {
                return NoValue(TKernelStatus::NoConvergence,
                               "the moving boundary reaches its bound");
            }
        }
        v = 0.5 * (lo + hi);
    }
    if (frontRadius != nullptr) {
        *frontRadius = (face.U + std::exp(v)) / q;
    }
    return FiniteOrNoValue(face.Behind(face.U + std::exp(v)).Pressure);
}

} // namespace tavix::model25
