#pragma once
// The fractured horizontal wells: a horizontal well whose fluid enters through
// vertical fractures that cross the whole layer (transverse to the well), so
// the flow to them is two-dimensional and pD is on kh h. Pure functions.
//
// - The multi-fracture well: N uniform-flux fractures of half-length xf along
//   the well, in an infinite layer, each fracture's rate such that every
//   fracture's mid-point pressure is the wellbore's (an infinite-conductivity
//   well joining them), the rates adding up to the well's. Lengths in xf, tD
//   on xf. The coupling of fracture j seen at fracture i, d apart,
//   G = int_0^1 K0(sqrt(s (d^2 + t^2))) dt (the core's integral, or an 8-point
//   Gauss-Legendre rule for fractures two half-lengths apart or more; at d = 0
//   Ki(sqrt s)/sqrt s), solved as one (N + 1)-unknown system per
//   Laplace value on the stack: nothing is kept between calls.
// - The single finite-conductivity fracture in trilinear flow (fracture, the
//   inner region between the fracture and the plane yeD away, the outer region
//   beyond the tips): lengths and tD on the reference length L.
// - The same fracture with a threshold pressure gradient lambdaD: the outer
//   region (when there is one, to xeD, closed) has the threshold-gradient
//   linear-flow root of the threshold family (model29's m(x)); the inner
//   region's threshold term adds 2 B/(alphaF^2 FcD) to the fracture's pressure.
// - The linear-composite rectangles: the fracture and its share of the zones
//   between it and the planes halfway to the neighbouring fractures (no flow),
//   with outer zones beyond the tips towards the rectangle's side at X/2
//   (infinite, constant pressure or closed). Lengths and tD on xf.
//
// Bad input gives no value with OutOfRange: a conductivity, ratio, extent or
// spacing that is not positive, a storage below 0, zones that do not fit.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/MemberSpec.h"

#include <span>

namespace tavix::model24 {

// ---- The multi-fracture well ------------------------------------------------------------

// The most fractures a model holds (the system has one more unknown).
inline constexpr int MaxStages = 63;

// The wellbore pressure (no storage, no skin) at s of fractures at positions x
// (half-lengths along the well, any order, at least one). rates, when not
// empty (its size that of positions), receives each fracture's share of the
// well's rate (s q_j; they add up to 1).
families::TKernelResult MultiFracturePressure(double s, std::span<const double> positions,
                                              std::span<double> rates = {});

// The fractures' positions (half-lengths) from the count and the spacings
// (metres, one for every gap, or one for all gaps) and xf (metres); the size
// written, or 0 with status set: count below 1, above MaxStages, spacings
// missing or more than the gaps, a spacing or xf not positive.
int StagePositions(int count, std::span<const double> spacings, double xf,
                   std::span<double, MaxStages> positions, families::TKernelResult& status);

// ---- The single fracture: trilinear, and with a threshold gradient ---------------------

struct TTrilinearFracture {
    double Storage = 0;             // CD >= 0 (on L)
    double Skin = 0;                // S, a pressure drop at the well
    double InnerExtent = 1;         // yeD > 0: the inner region's reach from the fracture
    double OuterRatio = 1;          // CRD > 0: scales the outer region's flux into the inner
    double Conductivity = 1;        // FCD > 0
    double FractureDiffusivity = 1; // etaFD > 0
    double OuterDiffusivity = 1;    // etaOD > 0
};

families::TKernelResult TrilinearFractureWell(double s, const TTrilinearFracture& fracture);

struct TLowVelocityFracture {
    double Storage = 0;          // CD >= 0 (on L)
    double Skin = 0;             // S
    double OuterExtent = 1;      // xeD >= 1: the closed outer side; 1: no outer region
    double OuterDiffusivity = 1; // eta > 0
    double OuterCoupling = 1;    // kappa >= 0
    double Conductivity = 1;     // FCD > 0
    double Lambda = 0;           // lambdaD >= 0
    double InnerExtent = 1;      // yeD > 0: half the fracture spacing, in L
};

families::TKernelResult LowVelocityFractureWell(double s, const TLowVelocityFracture& fracture);

// ---- The linear-composite rectangles -----------------------------------------------------

enum class TTipSide : unsigned char { Infinite, ConstantPressure, Closed };

// The outer zone's flux term beyond the tips: g, g coth(g L) or g tanh(g L),
// g = sqrt(s/eta), L = X/2 - 1.
double OuterZoneTerm(double s, double eta, TTipSide side, double x);

// The fracture and the wellbore: m the root of the zone at the fracture faces, l
// the reflection of the zones behind it (l = e^(-2 m y) for one closed zone);
// the face skin S, FcD and CD (no changing storage).
families::TKernelResult CompositeFractureEnd(double s, double m, double l, double skin,
                                             double conductivity, double storage);

struct TFiveZones {
    double Storage = 0, Skin = 0, Conductivity = 1;
    double HalfSpacing = 1;       // y: spacing/(2 xf)
    double InnerWidth = 1;        // w: zone 1's width, 0 < w <= y
    double X = 4;                 // the rectangle's extent across the well (xf), >= 2
    double Zone2Diffusivity = 1;  // eta2 > 0
    double Mobility = 1;          // M >= 0
    double Outer1Diffusivity = 1; // etaO1 > 0
    double Outer1Coupling = 0;    // lambda1 >= 0
    double Outer2Diffusivity = 1; // etaO2 > 0 (relative to zone 1)
    double Outer2Coupling = 0;    // lambda2 >= 0
};

families::TKernelResult FiveZoneWell(double s, TTipSide side, const TFiveZones& zones);

// ---- The member kernels (TKernelCall inputs in the order of the rows) ----------------------

// In: CD, S, xf (m); the context's count and spacings.
families::TKernelResult MultiFractureKernel(double s, const families::TKernelCall& call);
// In: CD, S, yeD, CRD, FCD, etaFD, etaOD.
families::TKernelResult TrilinearKernel(double s, const families::TKernelCall& call);
// In: CD, S, FCD, lambdaD, L (m) (bilinear), or CD, S, xeD, eta, kappa, FCD,
// lambdaD, L (trilinear); the context's one spacing.
families::TKernelResult LowVelocityKernel(double s, const families::TKernelCall& call);
// In: CD, S, xf (m), [X], then the zones: two zones none; three zones eta,
// lambda; five zones w, etaO2 (relative to zone 2), etaO1, eta2, lambda2,
// lambda1, M; then FcD; the context's one spacing. The variant: the tip side.
families::TKernelResult TwoZoneKernel(double s, const families::TKernelCall& call);
families::TKernelResult ThreeZoneKernel(double s, const families::TKernelCall& call);
families::TKernelResult FiveZoneKernel(double s, const families::TKernelCall& call);

} // namespace tavix::model24
