#pragma once
// The kernels the two-zone radial composite family is composed of: the well at
// the centre of an inner zone of radius R, an outer zone of mobility ratio M and
// diffusivity ratio eta (both outer zone to inner zone: the late semilog
// derivative is 0.5/M), wellbore storage CD and skin S, and the outer zone
// unbounded, inside a circle, or cut by straight boundaries whose images
// (tavix/families/common/Images.h) act inside storage and skin.
//
// Frame: distances in well radii rw (physical: the skin moves only the well
// face), tD on rw and the inner zone's diffusivity, s its Laplace variable.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

namespace tavix::model2 {

// The composite radius below which the family evaluates at this radius (in
// effective well radii, the unit of the dimensionless "18.4"): an interface
// closer to the well than two effective radii is taken at two.
inline constexpr double MinimumCompositeRadius = 2.0;

struct TTwoZones {
    double Storage = 0;     // CD >= 0
    double Skin = 0;        // S
    double Mobility = 1;    // M, outer zone to inner zone, > 0
    double Diffusivity = 1; // eta, outer zone to inner zone, > 0
    double Radius = 0;      // R / rw, the physical interface, > 1
};

// What the unbounded two-zone well term takes of the zones at every Laplace
// value and that depends on them alone: a caller that evaluates many Laplace
// values of one set of zones (a member's row, through its kernel's Prepare)
// computes it once. TwoZoneConstants checks the zones first (CD and S, M and
// eta positive, R beyond the well and e^-S).
struct TTwoZoneConstants {
    double Storage = 0;
    double Face = 1;                   // e^-S
    double Radius = 0;                 // R, well radii
    double Mobility = 1;               // M
    double InverseRootDiffusivity = 1; // 1/sqrt(eta)
    double LogRadiusOverFace = 0;      // ln(R e^S)
    double HalfLogDiffusivity = 0;     // ln(eta)/2
};
families::TKernelResult CheckTwoZones(const TTwoZones& zones);
TTwoZoneConstants TwoZoneConstants(const TTwoZones& zones); // zones that pass the check

// The well of the two zones, the outer zone unbounded, from their constants
// (s > 0 checked).
families::TKernelResult InfiniteTwoZoneWellTerm(double s, const TTwoZoneConstants& zones);

// The well of the two zones, the outer zone unbounded or ending at the circle
// of radius reD (well radii) closed or at constant pressure: the families'
// N-zone radial composite (RadialComposite.h) with two zones.
families::TKernelResult
TwoZoneWellTerm(double s, const TTwoZones& zones,
                families::TOuterBoundary outer = families::TOuterBoundary::Infinite,
                double reD = 0.0);

// The well of the two zones with the images of straight boundaries in the outer
// zone, inside storage and skin: the composite's reservoir pressure plus the
// images' field F = sum sign K0(d q2) at sigma = q2^2 = s/eta, carried to the
// well through the outer zone's amplitude of the well's field and the inner
// zone's transmission, each image zone sending out the mirror of the well's
// outer field (so the field the interface scatters is imaged too); then
// pwD = p/(1 + CD s^2 p). M = eta = 1 is the homogeneous bounded well exactly;
// late in time each image adds the outer zone's line source
// (1/M) E1(d^2/(4 eta tD))/2, and a closed boundary reaches pseudo-steady flow
// with the pore volume of both zones. The zone's modes other than the uniform
// one are left out (they matter only for a boundary near the interface).
families::TKernelResult BoundedTwoZoneWellTerm(double s, const TTwoZones& zones,
                                               families::TImageFieldRef field);

} // namespace tavix::model2
