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

#include "tavix/families/common/Images.h"
#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <array>
#include <complex>

#include <array>
#include <complex>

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
// one are left out (they matter only for a boundary near the interface): the
// members whose boundary unfolds into mirrors (a fault, a closed wedge, a
// channel, a U, a rectangle) use ModalTwoZoneWellTerm instead, the wedges whose
// images do not close OpenWedgeTwoZoneWellTerm; the members keep this only
// where a boundary's mirrors cannot be made.
families::TKernelResult BoundedTwoZoneWellTerm(double s, const TTwoZones& zones,
                                               families::TImageFieldRef field);

// ---- The boundary unfolded: every mode of the interfaces ---------------------------
//
// A fault, or a wedge of 180/N degrees whose images close, unfolds into the whole
// plane holding the well's composite zone and its mirrors, one for each element
// of the sides' reflection group. A mirror maps a point x of the plane (complex,
// well radii, the well at 0) to e^(i Psi) x + Centre, or e^(i Psi) conj(x) +
// Centre when it reflects; Centre is the mirrored well, Sign the product of the
// signs of the sides it reflects in (-1 for a constant-pressure side).
// (No default values: a set's unused items cost nothing to make, and every
// item in use is written whole.)
struct TMirror {
    std::complex<double> Centre;
    double Psi;
    bool Reflects;
    int Sign;
};
// The 30-degree wedge's 2N - 1 = 11 mirrors, or a lattice's nearest 96.
inline constexpr int MaxMirrors = 96;
struct TMirrorSet {
    std::array<TMirror, MaxMirrors> Items;
    int Count = 0;
};

// The fault at distance d (kind 'N' or 'P'); the wedge of that angle with the
// well d1 from its first side and d2 from its second. Count 0 where the wedge's
// images do not close (an angle not 180/N, mixed sides with N odd) or an input
// is out of range.
TMirrorSet FaultMirrors(double d, char kind);
TMirrorSet WedgeMirrors(int degrees, char kind1, char kind2, double d1, double d2);

// A channel's, a U's or a rectangle's mirrors (whose group never ends) within
// radius of the well, the nearest MaxMirrors of them where more lie within it:
// the X walls at +A and -B along the real axis, the Y walls along the
// imaginary one. Count 0 for a lattice that fails CheckLattice.
TMirrorSet LatticeMirrors(const families::TLattice& lattice, double radius);

// The well of the two zones in the unfolded plane, inside storage and skin. The
// outer zone's pressure is the sum of every zone's outgoing field, each the
// mirror of the well zone's sum_n a_n K_n(q2 r) e^(i n theta), |n| <= N; Graf's
// addition theorem carries the mirrors' fields onto the well's interface, where
// each mode's conditions (pressure and M dp/dr continuous, the well face an
// equipotential carrying the rate) close one dense system; pwD = p/(1 + CD s^2 p).
// Every mirror's zone must lie clear of the well's (|Centre| > 2 R), else
// OutOfRange. order 0 takes N = ModalOrder (NoConvergence where that is 0);
// else N = order, 1 to 32. One N serves every s of a curve, so the inversion
// sees a smooth function of s.
//
// far: the whole boundary's image field sigma -> sum sign K0(d sqrt(sigma))
// (Images.h) where the mirrors are only the nearest of an unending set; the
// rest act through the zones' uniform mode alone (their other orders fall as
// (R/D)^n and reach the well in the second order).
families::TKernelResult ModalTwoZoneWellTerm(double s, const TTwoZones& zones,
                                             const TMirrorSet& mirrors, int order = 0,
                                             const families::TTransfer* far = nullptr);

// The well of the two zones in a wedge whose images do not close (an angle not
// 180/N, or mixed sides with N odd), inside storage and skin: the outer zone's
// field the well zone's outgoing modes plus the wedge's regular response, the
// wedge's Green function less the plane's line source (WedgePairField) sampled
// between 2 N + 4 points of the interface circle and split into the modes by
// the discrete Fourier transform; each mode's interface conditions as in
// ModalTwoZoneWellTerm, with its system. The well d1 from the first side (kind1)
// and d2 from the second; both beyond the composite radius, else OutOfRange.
// order 0 takes N from the nearest side's mirror at 2 min(d1, d2), as
// ModalOrder does (NoConvergence where that is 0); else N = order, 1 to 32.
families::TKernelResult OpenWedgeTwoZoneWellTerm(double s, const TTwoZones& zones, double degrees,
                                                 char kind1, char kind2, double d1, double d2,
                                                 int order = 0);

// The distance from the well to its nearest mirror's centre.
double NearestMirror(const TMirrorSet& mirrors);
// The order that leaves the pressure within 1e-6 of the converged sum, from the
// nearest mirror's distance D: the zones' bipolar coupling e^(-2 tau) per
// order, cosh tau = D/(2 R); 0 where that would exceed 32 (a boundary within
// about 1.023 R of the well) or the zones overlap.
int ModalOrder(const TTwoZones& zones, double nearest);

} // namespace tavix::model2
