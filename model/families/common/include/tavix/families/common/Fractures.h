#pragma once
// A vertical well cut by one vertical fracture, in Laplace space: the sources
// of the fractured-well families, written once.
//
// Units. Lengths are in fracture half-lengths: the fracture lies on the x axis
// from -1 to +1, the well at its centre. s is the Laplace variable of tD on the
// half-length and u = sqrt(s). The functions give s times the Laplace-space
// pressure of a unit total rate ("s p"), so that the pressure with storage CD
// and skin S is StorageSkin(s, s p, CD, S). Ki(z) is the integral of K0 from 0
// to z (the core's IntegralK0, odd in z here: Ki(-z) = -Ki(z)).
//
// Sources:
//   - uniform flux: q = 1/2 along the whole fracture, read at any point x0 of
//     its axis: (Ki(u (1 + x0)) + Ki(u (1 - x0))) / (2u). Read at the centre it
//     is the uniform-flux fracture; read at x0 = 0.732 it is the usual
//     equivalent of the infinite-conductivity fracture (late pD = 1/2 ln tD +
//     1.0977 + 0.007);
//   - finite conductivity: the flux along each wing solved for, segment by
//     segment, with the pressure drop of the flow inside the fracture;
//   - the boundaries: a straight line across the fracture's axis at LD
//     half-lengths from its centre (the image fracture beyond it), and a circle
//     of radius reD about the centre.
//
// Nothing here keeps state; the small systems live on the caller's stack.

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/KernelStatus.h"

#include <cmath>
#include <numbers>
#include <type_traits>

namespace tavix::families {

// The read point of the infinite-conductivity equivalent (half-lengths).
inline constexpr double EquivalentReadPoint = 0.732;

// Ii(z) e^-z for z >= 0, Ii the integral of I0 from 0 to z: the circles' and
// composites' I-type terms without overflow at large arguments.
double ScaledIntegralI0(double z);

// Ki(z) for any real z (odd), by the core's IntegralK0.
double SignedIntegralK0(double z);

// s p of a uniform-flux fracture read at x0 on its axis (|x0| <= 1).
double UniformFluxFracture(double u, double x0);

// Ki(0.268 u) + Ki(1.732 u), the pair that reads the uniform-flux fracture at
// 0.732 half-lengths, by the infinite-conductivity root's rational fit (seven
// ranges of u; relative error below about 1e-9, the constant 3.1415926 above
// u = 80). NaN for a u that is negative or not a number.
double IntegralK0PairFit(double u);

// The integral of K0 from a to b (0 <= a <= b) at a double's accuracy and
// smooth in both ends: from the tails where a >= 2, else the difference of
// IntegralK0Accurate. (The difference of the core's fitted integrals jumps by
// some 1e-9 where an end passes from one fit to the next, and the far image's
// integral is such a difference of nearly equal values: twelve inversion terms
// make a step of 1e-3 in pD of it.)
double IntegralK0Between(double a, double b);

// The image of a uniform-flux fracture across a straight line perpendicular to
// its axis, LD half-lengths from its centre, read at x0 on the side away from
// the line: the integral of K0 from u (2 LD - 1 + x0) to u (2 LD + 1 + x0)
// (IntegralK0Between), over 2u. Added for a no-flow line, subtracted for a
// constant-pressure one. LD > 1.
double CollinearImage(double u, double ld, double x0);

// What a circle of radius reD about the centre adds to the uniform-flux
// fracture read at x0: each element's outer term of a line source at the centre
// of the circle with its distance to the read point in the I0 factor,
// (Ii(u (1 + x0)) + Ii(u (1 - x0))) / (2u) times K1(z)/I1(z) (no-flow) or
// -K0(z)/I0(z) (constant pressure), z = u reD, Ii the integral of I0, 0 <= x0 <= 1. Computed
// with scaled Bessel functions at every z, dropped only where it is below 1e-22
// of the source (never cut where it still counts). reD > 1.
double CircleCorrection(double u, double reD, double x0, bool closed);

// Storage and skin on a fracture's s p: P = S + s p, P / (s (1 + CD s P)).
double StorageSkin(double s, double sp, double cd, double skin);

// The finite-conductivity fracture in linear flow (no flow beyond its tips, no
// storage of its own) with a skin S on its faces and the wellbore storage CD, on
// tD of the half-length: the reservoir next to the faces is a strip whose
// pressure across it is e^(-f x) + R e^(f x) (x from the fracture plane, f its
// root, R the reflection of everything behind it), so that its flux per unit
// face pressure is beta = f (1 - R)/(1 + R). Then
//   psi^2 = 2 pi f (1 - R) / (FCD (pi + 2 S f + R (pi - 2 S f))),
//   pwD = pi / (s FCD psi T + pi CD s^2),  T = tanh psi (1 from psi = 10 on).
// R comes as 1 + R and 1 - R, computed by its maker without cancellation
// (where R is close to -1 or 1, late, they are what counts); f > 0, R in
// [-1, 1], FCD > 0, CD >= 0; a face skin so negative that psi^2 falls below 0
// has no value either.
// A maker may give both times one positive factor: the shell reads their ratio.
struct TStripReflection {
    double OnePlus = 1.0;  // 1 + R
    double OneMinus = 1.0; // 1 - R
};
// 1 - e^-x (x >= 0) given e = e^-x: from e where that keeps its digits, else expm1.
inline double OneLessDecay(double x, double e) {
    return x < 0.25 ? -std::expm1(-x) : 1.0 - e;
}
// +-e^(-x) (x >= 0; + a no-flow boundary, - one at constant pressure).
inline TStripReflection WallReflection(bool noFlow, double x) {
    const double e = std::exp(-x);
    const double below = OneLessDecay(x, e);
    return noFlow ? TStripReflection{1.0 + e, below} : TStripReflection{below, 1.0 + e};
}
// (Inline, with the two above: the linear-composite members take it at every
// Laplace value.)
TKernelResult FractureLinearFlowShell(double s, double f, const TStripReflection& r, double skin,
                                      double fcd, double cd);

// The finite-conductivity fracture of dimensionless conductivity FCD =
// kf wf / (k xf): each wing cut into segments of uniform flux, the reservoir's
// pressure at each segment's centre (the integrals of K0 over every segment of
// both wings, and of the image fracture when a line is present) equal to the
// fracture's (the wellbore pressure less the drop of the flow inside the
// fracture, integrated exactly for the stepwise flux), the rates adding to the
// well's. The error of N segments has a part in 1/N (the flux's singularity at
// the tip) and one near 1/N^2 (its steep fall near the well); the system is
// solved with N/3, 2N/3 and N segments a wing and both parts removed by
// Richardson's rule. Late, the segments are equal (the system symmetric,
// solved by LDL^T); early, where the fracture's pressure falls within a short
// way of the well (bilinear flow, psi = sqrt(2 sqrt(s) / FCD) above about 1),
// their ends are graded towards the well by a map that is an analytic function
// of s (Fractures.cpp), so that the kernel stays smooth for the inversion.
// With N = SegmentsPerWing (beside a line too, whose system holds both wings)
// the result is within 0.3 % in pD of the converged fracture from FCD 0.5 to
// 1e4, tD 1e-3 to 1e5 with storage and without, and, without storage, from tD
// 1e-5 (FCD 0.5, 2 and 50: the largest miss 2.0e-3, 1.2e-3 and 8e-4).
struct TFractureLine {
    bool Present = false;
    double LD = 0.0; // half-lengths from the centre; > 1
    int Sign = 1;    // +1 no-flow, -1 constant pressure
};
inline constexpr int SegmentsPerWing = 15;
TKernelResult FiniteConductivityFracture(double s, double fcd, const TFractureLine& line = {});
// The same for one count of equal segments (1 to SegmentsPerWing), without
// extrapolation.
TKernelResult FiniteConductivityFractureWith(double s, double fcd, int perWing,
                                             const TFractureLine& line = {});

// The reservoir's side of the finite-conductivity fracture where it is not the
// infinite plane (a circle or zones about the fracture's centre, the layer's
// vertical modes of a partially opened fracture): its influence along the
// fracture's axis as a primitive G(x), u times the integral from 0 to x of the
// pressure at distance |t| of a unit line source (odd in x; the plane's is
// Ki(u x)), so that a segment [a, b] seen from c adds (G(b - c) - G(a - c))/u.
// Called with out[k] = G((k + 1/2) h) wanted for k = 0 .. count - 1; it may
// have no value (a series at its bound), which the fracture then reports.
class TFracturePrimitive {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TFracturePrimitive>)
        TFracturePrimitive(const F& f) // NOLINT: a reference to any callable
        : Object_(&f), Call_([](const void* object, double h, int count, double* out) {
              return (*static_cast<const F*>(object))(h, count, out);
          }) {}
    TKernelResult operator()(double h, int count, double* out) const {
        return Call_(Object_, h, count, out);
    }

private:
    const void* Object_;
    TKernelResult (*Call_)(const void*, double, int, double*);
};

// The finite-conductivity fracture (both wings alike, no line) on a reservoir
// given by its primitive, with the segment counts and extrapolation of
// FiniteConductivityFracture; u = sqrt(s) scales the flow inside the fracture
// as it does there. A primitive gives its reservoir at equal steps: where the
// root grades its segments, the result on equal ones is moved by the plane's
// change from equal to graded segments (the plane's primitive gives the root
// exactly).
TKernelResult FiniteConductivityFracture(double s, double fcd, TFracturePrimitive primitive);
// The same for one segment count, without extrapolation.
TKernelResult FiniteConductivityFractureWith(double s, double fcd, int perWing,
                                             TFracturePrimitive primitive);
// ---- The inline fracture shell ---------------------------------------------------------

inline TKernelResult FractureLinearFlowShell(double s, double f, const TStripReflection& r,
                                             double skin, double fcd, double cd) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    if (!IsPositive(fcd)) {
        return OutOfRange("fracture conductivity FCD not a positive number");
    }
    if (!IsPositive(f) || !(r.OnePlus >= 0.0 && r.OneMinus >= 0.0)) {
        return OutOfRange("reservoir root or reflection of the fracture's strip out of range");
    }
    constexpr double Pi = std::numbers::pi;
    const double psi2 =
        2.0 * Pi * f * r.OneMinus / (fcd * (Pi * r.OnePlus + 2.0 * skin * f * r.OneMinus));
    if (!(psi2 >= 0.0 && std::isfinite(psi2))) {
        return OutOfRange("fracture-face skin too negative, or the strip's flux not finite");
    }
    const double psi = std::sqrt(psi2);
    // tanh psi = t/u: 1 from psi = 10 on (it is 1 - 4e-9 at 10); below, from
    // e^(-2 psi) where 1 - e^(-2 psi) keeps its digits; the division by u is
    // folded into the one that gives the pressure.
    double t = 1.0, u = 1.0;
    if (psi < 0.125) {
        t = std::tanh(psi);
    } else if (psi < 10.0) {
        const double e = std::exp(-2.0 * psi);
        t = 1.0 - e;
        u = 1.0 + e;
    }
    return FiniteOrNoValue(Pi * u / (s * fcd * psi * t + Pi * cd * s * s * u));
}

} // namespace tavix::families
