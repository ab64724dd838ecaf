#pragma once
// Wellbore storage laws and closures in Laplace space (s the Laplace variable of
// tD).
//
// Every changing-storage law of the families is one algebra,
//   factor(s) = 1 + a s g(tau s),  g_F(x) = 1/(1 + x),  g_H(x) = erfcx(x/2),
// F the exponential and H the error-function change; the parametrisations differ
// only in a and tau:
//   - the early/late factor EarlyLateStorageFactor (second storage Ca and time
//     alpha, on the tD time base): a = (CD - Ca) alpha/Ca for F and
//     (sqrt(pi)/2)(CD - Ca) alpha/Ca for H, tau = alpha; it goes from CD/Ca at
//     early time to 1;
//   - the amplitude multiplier ChangingStorageMultiplier (amplitude CphiD and
//     time alphaD, copied unconverted): a = CD CphiD, tau = |CphiD| CD alphaD; the
//     horizontal-well and fracture-cave wraps and the families' inline copies
//     are this multiplier.
// The H law uses one accurate erfcx (Erfcx.h) whatever its parameters, so it is
// continuous in all of them.
//
// Time constants: a changing-storage time entered in hours ("21.4") becomes
// dimensionless with the model's own TimeFactor, permeability included, exactly
// as tD = TimeFactor t does (DimensionlessStorageTime); so the storage change
// stays at the same tD when the permeability changes, and moves in real time as
// the whole curve does.

#include "tavix/families/common/Erfcx.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/KernelStatus.h"

#include <cmath>

namespace tavix::families {

enum class TStorageKind : unsigned char { F, H };

// 1 + a s g(tau s): the bare algebra, for s > 0 and tau >= 0 (no checks).
// (Inline, with the early/late factor and the closures: the members of these
// laws take them at every Laplace value.)
inline double FairHegemanFactor(TStorageKind kind, double s, double a, double tau) {
    if (a == 0.0) {
        return 1.0;
    }
    const double x = tau * s;
    const double g = kind == TStorageKind::F ? 1.0 / (1.0 + x) : Erfcx(0.5 * x);
    return 1.0 + a * s * g;
}

// A changing-storage law in time. factor(s) = 1 + a s g(tau s) is 1 + a s^2 E(s),
// E(s) = g(tau s)/s the transform of the law's change e(t) (F: 1 - exp(-t/tau),
// H: erf(t/tau)). With k = e' (F: exp(-v/tau)/tau, H: 2/(sqrt(pi) tau)
// exp(-v^2/tau^2)), falling from k(0) to 0, the product factor x P(s) of a
// pressure P with P(0) = 0 is in time exactly
//   pw(t) = P(t) + a int_0^inf [P(t) - P(t - v)] |k'(v)| dv,  P(x < 0) = 0:
// (1 + a k(0)) P early (CD/Ca P for the early/late law), P once the change is
// over. Changes is false for a law that is the factor 1 or has no time.
struct TStorageStep {
    bool Changes = false;
    TStorageKind Kind = TStorageKind::F;
    double A = 0.0;
    double Tau = 0.0;
};

inline TStorageStep StorageStep(TStorageKind kind, double a, double tau) {
    const bool changes = a != 0.0 && tau > 0.0 && std::isfinite(a) && std::isfinite(tau);
    return {.Changes = changes, .Kind = kind, .A = a, .Tau = tau};
}

// The early/late law's a and tau (CD, alpha, Ca as EarlyLateStorageFactor takes them):
// a = (CD - Ca) alpha/Ca, times sqrt(pi)/2 for H, so that 1 + a k(0) = CD/Ca.
inline TStorageStep EarlyLateStep(TStorageKind kind, double cd, double alpha, double ca) {
    constexpr double HalfSqrtPi = 0.88622692545275801365;
    double a = (cd - ca) * alpha / ca;
    if (kind == TStorageKind::H) {
        a *= HalfSqrtPi;
    }
    return StorageStep(kind, a, alpha);
}

// The amplitude multiplier's: a = CD CphiD, tau = |CphiD| CD alphaD.
inline TStorageStep MultiplierStep(TStorageKind kind, double cphi, double alpha, double cd) {
    return StorageStep(kind, cd * cphi, std::abs(cphi) * cd * alpha);
}

// k(v) and |k'(v)| of the step's kernel, v >= 0.
inline double StepKernel(TStorageKind kind, double tau, double v) {
    constexpr double TwoOverSqrtPi = 1.12837916709551257390;
    const double x = v / tau;
    return kind == TStorageKind::F ? std::exp(-x) / tau : TwoOverSqrtPi / tau * std::exp(-x * x);
}
inline double StepKernelSlope(TStorageKind kind, double tau, double v) {
    constexpr double TwoOverSqrtPi = 1.12837916709551257390;
    const double x = v / tau;
    return kind == TStorageKind::F ? std::exp(-x) / (tau * tau)
                                   : 2.0 * TwoOverSqrtPi * x / (tau * tau) * std::exp(-x * x);
}

// The amplitude multiplier: CphiD any finite number, alphaD >= 0, CD >= 0, s > 0.
// CphiD = 0 gives exactly 1; F and H both give 1 + CD CphiD s at alphaD = 0.
TKernelResult ChangingStorageMultiplier(TStorageKind kind, double cphi, double alpha, double cd,
                                        double s);

// The early/late factor: CD >= 0, alpha >= 0, Ca > 0, s > 0. Ca = CD gives exactly 1.
inline TKernelResult EarlyLateStorageFactor(TStorageKind kind, double s, double cd, double alpha,
                                            double ca) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, 0.0); !check) {
        return check;
    }
    if (!IsPositive(ca)) {
        return OutOfRange("early wellbore storage Ca not a positive number");
    }
    if (!IsNonNegative(alpha)) {
        return OutOfRange("changing-storage time negative or not a finite number");
    }
    const TStorageStep step = EarlyLateStep(kind, cd, alpha, ca);
    return FiniteOrNoValue(FairHegemanFactor(kind, s, step.A, step.Tau));
}

// A member's storage law as data: constant (factor 1), early/late (First = Ca,
// Second = alpha) or the multiplier (First = CphiD, Second = alphaD).
enum class TStorageLawKind : unsigned char { Constant, EarlyLate, Multiplier };
struct TStorageLaw {
    TStorageLawKind Law = TStorageLawKind::Constant;
    TStorageKind Kind = TStorageKind::F;
    double First = 0.0;
    double Second = 0.0;
};

// The law's factor at s for the storage CD.
TKernelResult StorageFactor(const TStorageLaw& law, double s, double cd);
// The law applied to the constant-storage Laplace value p: factor x p.
TKernelResult ApplyStorageLaw(const TStorageLaw& law, double s, double cd, double p);

// ---- Closures: storage (and skin) acting on a reservoir's Laplace pressure -------

// p/(1 + CD s^2 p): p the reservoir's pressure at the well (skin inside p).
inline TKernelResult StorageClosure(double s, double p, double cd) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, 0.0); !check) {
        return check;
    }
    return FiniteOrNoValue(p / (1.0 + cd * s * s * p));
}

// (s p + S)/(s + CD s^2 (s p + S)): p the sandface pressure without skin, the
// skin S added as a pressure drop S/s before storage acts.
TKernelResult StorageSkinClosure(double s, double p, double cd, double skin);

// ---- The well's storage and skin ----------------------------------------------------
//
// A well of radius 1 (a series' well, a well drilled into a cave...): storage and
// skin act once on its whole response, the skin as a pressure drop S at the
// sandface:
//   pwD = (V + S)/(s + CD s^2 (V + S)),  V = s p of the well's series or kernel.
// A skin below 0 is no such drop: the sandface pressure would start below 0, and
// with storage the form has a real pole near s = 1/(CD |S|), since V falls to 0 as
// s grows. It is the well of the effective radius rw e^-S without skin, the
// homogeneous well's form: the member is evaluated in units of that radius (each
// length in well radii times e^S, a rate constant on rw^2 such as lambda times
// e^-2S, CD times e^2S, tD times e^2S, so the Laplace variable s e^-2S) and its
// pressure brought back to the Laplace variable of tD (times e^-2S). A skin of 0
// or above goes through the drop as it is.

// The units a member's series is evaluated in: the effective radius's below a
// skin of 0, else the well radius's (Length 1).
struct TWellFrame {
    double Length = 1.0; // a length in well radii times this is one in the frame's
    // A rate constant defined on rw^2 (the blocks' lambda) in the frame.
    double Rate(double onWellRadius) const { return onWellRadius / (Length * Length); }
};

// The well's Laplace pressure from its series: series(sigma, frame) gives V at
// the frame's Laplace variable sigma, every length scaled by frame.Length and
// every rate by frame.Rate (or no value, which is passed on); storage CD and
// skin S act as above.
template <class Series>
TKernelResult SeriesWellPressure(double s, double cd, double skin, const Series& series) {
    if (!(skin < 0.0) || !std::isfinite(skin)) {
        const TKernelResult v = series(s, TWellFrame{});
        return v ? StorageSkinClosure(s, v.Value / s, cd, skin) : v;
    }
    const TWellFrame frame{.Length = std::exp(skin)};
    const double area = frame.Length * frame.Length; // e^2S
    const double sigma = s / area;
    const TKernelResult v = series(sigma, frame);
    if (!v) {
        return v;
    }
    const TKernelResult p = StorageSkinClosure(sigma, v.Value / sigma, cd * area, 0.0);
    return p ? FiniteOrNoValue(p.Value / area) : p;
}

// The same storage for a kernel written in tD/CD: sigma is the Laplace variable of
// tD/CD, p the reservoir's pressure (a transform in tD) at s = sigma/CD; the
// result p/(CD + sigma^2 p) is the transform in tD/CD (for the homogeneous well
// K0(z)/(sigma (sigma K0(z) + z K1(z))), z = sqrt(sigma/(CD e^2S))). CD > 0.
TKernelResult ScaledTimeStorageClosure(double sigma, double p, double cd);

// The term M tD, M/s^2 in Laplace space, that some members add to the reservoir's
// pressure: inside storage it enters the closure with p, outside it is added to
// the closure's result.
enum class TLinearTermPlacement : unsigned char { InsideStorage, OutsideStorage };
TKernelResult StorageClosureWithLinearTerm(double s, double p, double cd, double m,
                                           TLinearTermPlacement placement);

// The leaky storage: an added storage L that the well takes up on the time scale
// L tau, p/(1 + s^2 p G) with G = L/(s L tau + 1); p the response with the
// constant storage CD, so the well sees CD early and CD + L late. L >= 0,
// tau >= 0; L = 0 gives p.
TKernelResult LeakyStorage(double s, double p, double added, double tau);

// A changing-storage time given in hours (the fit value "21.4"), made
// dimensionless like tD: timeFactor x hours, timeFactor the model's own
// TimeFactor (1/h, permeability included).
double DimensionlessStorageTime(double hours, double timeFactor);

} // namespace tavix::families
