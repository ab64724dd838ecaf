#pragma once
// The kernels of the composite and special-physics family, in Laplace space on
// the tD of the well radius rw.
//
// The three-zone radial composite: the well's zone out to R1, a ring to R2 and
// an unbounded outer zone. Each zone has its own mobility M and diffusivity
// eta relative to the reference (the fit list's permeability), the well's zone
// normally 1 and 1; pressure and M dp/dr are continuous at both interfaces. The
// radii are given in effective well radii (R e^S / rw): the interfaces sit at
// their physical radii, and the skin moves only the well face.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <cmath>
#include <span>
#include <vector>

namespace tavix {
class IBessel;
}

namespace tavix::model21 {

struct TThreeZones {
    double Storage = 0;   // CD >= 0
    double Skin = 0;      // S
    double Mobility1 = 1; // M1, the well's zone, > 0
    double Diffusivity1 = 1;
    double Radius1 = 0;   // R1 e^S / rw
    double Mobility2 = 1; // M2, the ring
    double Diffusivity2 = 1;
    double Radius2 = 0;   // R2 e^S / rw, beyond R1
    double Mobility3 = 1; // M3, the outer zone
    double Diffusivity3 = 1;
};

// pwD of the well with storage and skin: the shared N-zone composite on the
// well zone's own time (sigma = s/eta1) with the ratios to the well's zone,
// scaled back by 1/(M1 eta1), then p/(1 + CD s^2 p). A radius not beyond the
// one inside it, or a ratio that is not positive, gives no value.
families::TKernelResult ThreeZoneWellTerm(double s, const TThreeZones& zones);

// ---- The heat-loss composites --------------------------------------------------------
//
// One problem for every member with a heat-loss well zone, a Darcy or
// power-law outer zone, a Darcy ring between them or none: the well (radius 1)
// at the centre of up to three concentric zones, the last unbounded or ending
// at a circle closed or at constant pressure. A Darcy zone's pressure is
//   A I0(q r) + B K0(q r),
// a power-law zone's (index n; a = (1 - n)/2, b = (3 - n)/2, nu = (1 - n)/(3 - n))
//   r^a (A I_nu(g r^b) + B K_nu(g r^b)),  p' = b g r^(1-n) (A I_(nu-1) - B K_(nu-1)),
// the well's zone adds the uniform heat-loss term c0 = Hl sqrt(pi)/s^1.5 (the
// image of 2 Hl sqrt(tD)). The well (radius rw): pw = p(rw) - S rw p'(rw) and
// CD s pw - rw v(rw) = 1/s, v = p' (p' + lambda/s in a threshold zone). At each
// interface R, with the zone's flux ratio F and interface skin Sf:
//   F v_in(R) = v_out(R),  p_in(R) = p_out(R) - Sf R p_out'(R);
// a closed circle has v = 0, a constant-pressure one p = 0.
// The circle members are the same problem with the last zone bounded, so each
// tends to its unbounded sibling as its circle recedes. The coefficients are
// solved as one small dense system whose columns are scaled by the exponential
// growth of their functions (I at the zone's outer radius, K at its inner), so
// no argument overflows and no zone is dropped at a cut-off.

// A Darcy zone; a power-law zone; a Darcy zone whose fluid moves only above the
// threshold gradient lambda (per well radius), which adds lambda to its flux
// (the fluid moves at p' + lambda) and the particular solution
// (pi lambda/(2 q s)) M0(q r) to its pressure, M0 = I0 - L0 (model15's
// StruveDifference).
enum class TZoneFluid : unsigned char { Darcy, PowerLaw, Threshold };

struct TCompositeZone {
    TZoneFluid Fluid = TZoneFluid::Darcy;
    double Argument = 1.0;         // q (Darcy) or g (power law), > 0
    double Index = 1.0;            // n of a power-law zone, in (0, 2]
    double Threshold = 0.0;        // lambda of a threshold zone, >= 0
    double OuterRadius = INFINITY; // the interface beyond it, or the circle (last zone)
    double FluxRatio = 1.0;        // F at the outer interface, > 0
    double InterfaceSkin = 0.0;    // Sf at the outer interface, >= 0
};

inline constexpr std::size_t MaxCompositeZones = 3;

struct THeatLossComposite {
    double Storage = 0;    // CD >= 0
    double Skin = 0;       // S, a pressure drop S rw p'(rw)
    double WellRadius = 1; // rw: 1, or the effective radius e^-S (with Skin 0)
    double HeatLoss = 0;   // Hl >= 0
    std::span<const TCompositeZone> Zones;
    families::TOuterBoundary Outer = families::TOuterBoundary::Infinite;
};

// pwD of the problem at s (the Laplace variable of tD); the power-law zones'
// functions from the model's Durmont object. An interface not beyond the
// previous one, a ratio or argument that is not positive, an index outside
// (0, 2], a negative heat loss or threshold gradient, or a singular system
// gives no value.
families::TKernelResult HeatLossCompositeWellTerm(double s, const THeatLossComposite& problem,
                                                  IBessel* bessel);

// ---- Gravity override ------------------------------------------------------------------
//
// A heated zone that overrides the cold oil: its front is a cone whose radius
// falls linearly from R at the top of the formation to R - Hd cot(theta) at the
// bottom (theta the front's inclination, Hd the thickness; both radii and Hd in
// effective well radii, radius e^S / rw). Inside, the heated fluid (mobility M
// times the cold oil's, the reference of the well's flux and of tD, its
// capacity M as well) carries the heat-loss term c0 = Hl sqrt(pi)/s^1.5;
// outside, the cold oil's capacity is eta (its argument sqrt(eta) times the
// heated zone's). The problem is solved in r and z (GravityOverride.cpp): the
// front a staircase of rings, in each region the column's vertical modes times
// I0 and K0, pressure and flux matched between regions, the well face at one
// pressure over the height. A vertical front is the two-zone composite. Where
// the front's foot lies inside the well (R - Hd cot(theta) < 1) the part of
// the well face under it stands in cold oil.

struct TGravityOverride {
    double Storage = 0;     // CD >= 0
    double Skin = 0;        // S (the radii are in effective well radii)
    double Inclination = 0; // theta in radians, in (0, pi/2]
    double HeatLoss = 0;    // Hl >= 0
    double Diffusivity = 1; // eta > 0: the cold oil's argument over the heated zone's, squared
    double Mobility = 1;    // M > 0: the heated zone's mobility over the cold oil's
    double Radius = 0;      // R > 1: the front's radius at the top
    double Thickness = 0;   // Hd > 0
};

// pwD at s (the Laplace variable of tD). A value outside its domain gives no
// value and "parameters out of range: ...".
families::TKernelResult GravityOverrideWellTerm(double s, const TGravityOverride& problem);

// What a change of column takes from the height in the r-z solution, for the
// tests of its closed forms: at s' (s e^-2S) in the medium of eta, M and Hd,
// the overlaps Q_nm (the integral over the height of the outer column's
// mobility times the inner column's mode n times the outer's mode m, n * Modes
// + m) and both columns' norms (the integrals of the mobility times each mode
// squared). Each column the heated zone, the cold oil or layered at Front (the
// outer one's eigenvalues started from the inner one's when both are). Empty
// where a column's eigenvalues are not found.
struct TOverrideColumn {
    enum class TKind { Heated, Cold, Layered } Kind = TKind::Layered;
    double Front = 0;
};

struct TOverrideOverlaps {
    static constexpr int Modes = 24;
    std::vector<double> Q, InnerNorm, OuterNorm;
};

TOverrideOverlaps GravityOverrideOverlaps(double sp, double eta, double mobility, double thickness,
                                          TOverrideColumn inner, TOverrideColumn outer);

// Integrals of the radial functions, scaled so that none overflows
// (x > 0): e^-x times the integrals from 0 to x of I0(t) and of t I1(t), and
// e^x times the integrals from x to infinity of K0(t) and of t K1(t).
double ScaledIntegralI0(double x);
double ScaledIntegralTI1(double x);
double ScaledTailK0(double x);
double ScaledTailTK1(double x);

} // namespace tavix::model21
