#pragma once
// The kernels of the low-velocity (threshold-gradient) fractured wells and
// two-zone composites.
//
// Fractured wells. Lengths in fracture half-lengths xf, tD on xf, s its Laplace
// variable. Linear flow towards the fracture with a threshold gradient lambdaD
// (per half-length, on the pressure factor) has the root
//   m(x) = (sqrt(lambdaD^2 + 4x) - lambdaD)/2   (sqrt(x) at lambdaD = 0)
// in place of sqrt(x); the finite-conductivity fracture (conductivity FcD,
// face skin Sfs) then has
//   trilinear  psi^2 = 2 m2/(FcD (1 + (2/pi) Sfs m2)),  m2 = m(s + m(s)),
//   bilinear   psi^2 = s/etafD + 2 mf/(FcD (1 + (2/pi) Sfs mf)),  mf = m(s)
// (s/etafD only where the fracture's own diffusivity is given), and the
// reservoir's pressure at the well pi/(s FcD psi tanh psi). One straight
// boundary parallel to the fracture, LD half-lengths from it, bounds the
// linear flow into the face that looks at it: that face's flux y in place of
// mf, y/(1 + (2/pi) Sfs y) in psi^2 beside the open face's term; without
// threshold y = mf tanh(mf LD) (no-flow) or mf coth(mf LD) (constant
// pressure), the threshold's form in ThresholdKernels.cpp. Wellbore storage CD
// acts on the whole reservoir pressure p: p/(1 + CD s^2 p).
//
// Two-zone composites. Lengths in effective well radii rw e^-S, tD on rw, s its
// Laplace variable: u = sqrt(s) e^-S, the inner zone to r1D (taken at 2 at
// least), the outer zone with mobility ratio M and argument u/sqrt(eta),
// unbounded or ending at a circle of radius reD (closed or at constant
// pressure), the threshold R = lambdaD e^-S acting through the Struve terms at
// the well; the core's Bessel and Struve ratio fits. lambdaD = 0, M = eta = 1
// is the homogeneous well 1/(s (CD s + u K1(u)/K0(u))).
//
// Bad input gives no value with the status OutOfRange: CD or lambdaD below 0, a
// conductivity, diffusivity, ratio or distance not above 0, a circle not beyond
// the inner zone.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

namespace tavix::model29 {

// m(x) for x >= 0, lambda >= 0, written 2x/(sqrt(lambda^2 + 4x) + lambda) so
// that it keeps its digits where lambda^2 dwarfs x.
double ThresholdLinearRoot(double x, double lambda);

enum class TFractureFlow : unsigned char { Trilinear, Bilinear };
// The straight boundary beside a bilinear fracture.
enum class TFractureSide : unsigned char { None, NoFlow, ConstantPressure };

struct TThresholdFracture {
    double Storage = 0;      // CD >= 0 (on xf)
    double FaceSkin = 0;     // Sfs
    double Conductivity = 1; // FcD > 0
    double Diffusivity = 0;  // etafD > 0, or 0: no s/etafD term
    double Lambda = 0;       // lambdaD >= 0
    double Distance = 0;     // LD > 0 where a side is given
};

// psi of the fracture step at s, with the straight boundary on one side where
// a side is given.
families::TKernelResult ThresholdFracturePsi(double s, TFractureFlow flow, TFractureSide side,
                                             const TThresholdFracture& fracture);

// The wellbore pressure of the fractured well, storage included.
families::TKernelResult ThresholdFractureWell(double s, TFractureFlow flow, TFractureSide side,
                                              const TThresholdFracture& fracture);

struct TLowPermeabilityZones {
    double Storage = 0;     // CD >= 0 (on rw)
    double Skin = 0;        // S
    double Mobility = 1;    // M > 0
    double Diffusivity = 1; // eta > 0
    double Radius = 2;      // r1D, effective well radii (below 2 taken at 2)
    double Lambda = 0;      // lambdaD >= 0 (per rw)
};

// The well of the two zones with storage, the outer zone unbounded or ending at
// the circle of radius reD effective well radii.
families::TKernelResult
LowPermeabilityCompositeWell(double s, const TLowPermeabilityZones& zones,
                             families::TOuterBoundary outer = families::TOuterBoundary::Infinite,
                             double reD = 0.0);

} // namespace tavix::model29
