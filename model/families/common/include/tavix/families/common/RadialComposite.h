#pragma once
// The well at the centre of N concentric zones (a radial composite), in Laplace
// space, by transfer of the zone coefficients from the outer boundary inward.
//
// Zone i reaches from the previous zone's outer radius (the well face e^-S for the
// well's zone) to its own OuterRadius, in well radii; its mobility and diffusivity
// are ratios to the well's zone (the well's zone has 1 and 1), and any medium of
// Media.h may fill it. Pressure and mobility-weighted flux are continuous at every
// interface; the last zone ends at its radius closed or at constant pressure, or
// extends to infinity (its radius then unused). A zone may be followed by a cave:
// a ring of uniform pressure from the zone's outer radius to the cave's, whose
// storage takes up s x storage x its pressure of the flux passing inward (the
// next zone then starts at the cave's outer radius). In zone i the pressure is
//   A (K0(q r) + c I0(q r)),  q = sqrt(s f_i(s)/eta_i),
// and c is carried inward with the exponentially scaled Bessel functions, so no
// argument overflows and no zone is dropped at a cut-off. The composite families
// map their own parameter conventions onto these ratios.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <cmath>
#include <cstddef>
#include <span>

namespace tavix::families {

struct TRadialZone {
    TTransfer Medium;              // f(s) of the zone (the medium must outlive the zone)
    double MobilityRatio = 1.0;    // (k/mu) of the zone / (k/mu) of the well's zone, > 0
    double DiffusivityRatio = 1.0; // (k/(phi mu ct)) of the zone / the well's zone's, > 0
    double OuterRadius = INFINITY; // in well radii, beyond the previous zone's
    // The cave beyond the zone (not the last one): its storage (on 2 pi phi ct h
    // rw^2, as CD, >= 0) and outer radius (>= OuterRadius; 0: no cave).
    double CaveStorage = 0.0;
    double CaveOuterRadius = 0.0;
};

// 1/(s (Y + CD s)) with Y = -r p'/p of the well's zone at the well face; zones
// from the well outward, at most MaxRadialZones of them.
inline constexpr std::size_t MaxRadialZones = 64;
TKernelResult RadialCompositeWellTerm(double s, std::span<const TRadialZone> zones,
                                      TOuterBoundary outer, double cd, double skin);

// The checks RadialCompositeWellTerm makes before it computes: their status, or
// a value (0) where it would compute; for kernels that compute the same zones
// in their own way.
TKernelResult CheckRadialComposite(double s, std::span<const TRadialZone> zones,
                                   TOuterBoundary outer, double cd, double skin);

} // namespace tavix::families
