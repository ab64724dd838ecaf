#pragma once
// A vertical fracture at the centre of a reservoir that is radially symmetric
// about the fracture's centre: homogeneous or two radial zones, laterally
// infinite or bounded by a circle, closed or at constant pressure; the fracture
// fully penetrating, or opened over part of the layer (the layer's top and
// bottom each no-flow or at constant pressure). The fractures are the shared
// sources of Fractures.h:
//   - uniform flux, read at the fracture's centre (the well);
//   - infinite conductivity, the uniform-flux fracture read at 0.732
//     half-lengths (the fracture families' equivalent);
//   - finite conductivity, the segmented fracture with the flow inside it.
//
// The reservoir around the fracture's zone acts through the field it reflects
// back about the centre: a unit line source at the centre has the pressure
// K0(e r) + W I0(e r) in the fracture's zone, W from the circle or the zones
// (carried inward from the outer boundary in scaled Bessel functions, no
// cut-off). Each element of the fracture takes that reflected field with its
// distance to the read point in I0 (the single-order form of the fracture
// families' circles and composites): exact for the uniform-flux fracture read
// at its centre, an approximation elsewhere whose error grows as the boundary
// nears the fracture (of the order 1/reD^2 in pD).
//
// Units. Lengths in fracture half-lengths (the vertical ones scaled by
// sqrt(kh/kv)), tD on the half-length, s its Laplace variable. The functions
// give s times the Laplace-space pressure of a unit rate ("s p", StorageSkin of
// Fractures.h adds storage and skin); a partially opened fracture's pressure is
// averaged over its open height, pD on kh h of the whole layer.
//
// Pure and reentrant; everything lives on the caller's stack.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/VerticalSeries.h"

namespace tavix::families {

enum class TFractureKind : unsigned char { UniformFlux, InfiniteConductivity, FiniteConductivity };

// The reservoir about the fracture's centre (lengths in half-lengths).
struct TFractureReservoir {
    bool TwoZones = false;
    double ZoneRadius = 0.0;  // two zones: the zone boundary, beyond the fracture's tip (> 1)
    double Mobility = 1.0;    // (k/mu) of zone 2 over zone 1: its radial line at 1/(2M)
    double Diffusivity = 1.0; // (k/(phi mu ct)) of zone 2 over zone 1
    TOuterBoundary Outer = TOuterBoundary::Infinite;
    double OuterRadius = 0.0; // a circle beyond the tip and beyond the zone boundary
};

// Ok, or OutOfRange naming what is wrong (a radius not beyond the tip or the zone
// boundary, a ratio that is not positive).
TKernelResult CheckFractureReservoir(const TFractureReservoir& reservoir);

// W e^(2e): the reflected field's coefficient in the fracture's zone, scaled at
// the tip. e is the fracture's zone's argument (sqrt(s), or a vertical mode's
// sqrt(lambda^2 + s)), e2 the second zone's (sqrt(s/eta), sqrt(lambda^2 +
// s/eta)); 0 for the infinite homogeneous reservoir.
double FractureReflection(double e, double e2, const TFractureReservoir& reservoir);

// s p of the uniform-flux fracture read at x0 (0 <= x0 <= 1) with a reflected
// field of scaled coefficient w (FractureReflection's): its integral of K0 and
// w times its integral of I0, both over the fracture.
double ReflectedUniformFlux(double e, double x0, double w);

// The read point of a fracture kind: the centre, or 0.732 half-lengths.
double ReadPoint(TFractureKind kind);

// s p of the fully penetrating fracture in the reservoir; cfd is the
// dimensionless conductivity kf w/(k xf) (read by the finite kind only).
TKernelResult FractureInReservoir(double s, TFractureKind kind, double cfd,
                                  const TFractureReservoir& reservoir);

// s p of the fracture opened over the interval (depths below the layer's top,
// in the same scaled half-lengths), its pressure averaged over the open height:
// the vertical eigen-series with the fracture per mode (the uniform-flux and
// infinite-conductivity fractures), or the finite-conductivity fracture whose
// segments are partially penetrating panels (every mode's integrals of K0 along
// the fracture, summed until they no longer count, and the flow inside the open
// height, of conductivity b cfd). b = 1 in a no-flow layer is the fully
// penetrating fracture. The interval is checked first (CheckOpenInterval).
TKernelResult PartiallyOpenedFracture(double s, TFractureKind kind, double cfd,
                                      const TFractureReservoir& reservoir,
                                      const TOpenInterval& interval);

} // namespace tavix::families
