#pragma once
// The power-law (non-Newtonian) fluid's reservoir kernels in Laplace space.
//
// A power-law fluid of flow-behaviour index n (0 < n <= 1; n = 1 is Newtonian)
// flowing radially obeys, in dimensionless form on the well radius,
//   p'' + (n/r) p' = r^(1-n) dp/dtD,
// whose Laplace-space solutions are r^a K_nu(z(r)) and r^a I_nu(z(r)) with
//   nu = (1 - n)/(3 - n), a = (1 - n)/2, b = (3 - n)/2, z(r) = r^b sqrt(s)/b.
// At late time the well's pressure derivative rises as tD^nu. The fractional
// orders come from Durmont's IBessel::BesselIKnu (Temme's method); above the
// argument 25 the exponentially scaled functions come from their large-argument
// expansions (Abramowitz and Stegun 9.7.1, 9.7.2), so that functions of
// different arguments combine by adding exponents and nothing overflows.
//
// Every kernel returns the reservoir's impedance at the well Z(s): the sandface
// pressure per unit sandface rate, skin included; the well with storage CD is
// pwD = Z/(s (1 + CD s Z)) (PowerLawWell). Boundaries act inside storage and
// skin: a straight boundary's image (at twice the boundary's distance, the
// mirror of the well's whole field) joins Z before storage acts.

#include "tavix/families/common/KernelStatus.h"

namespace tavix {
class IBessel;
}

namespace tavix::model17 {

// The order and exponents of the index n.
struct TPowerLawIndex {
    double Nu = 0.0, A = 0.0, B = 1.0;
};
TPowerLawIndex PowerLawIndex(double n);

// The scaled functions of order nu at x > 0: K_nu(x) e^x, I_nu(x) e^-x, and the
// sums (K_{nu-1} + K_{nu+1})/K_nu and (I_{nu-1} + I_{nu+1})/I_nu.
struct TRealOrderBessel {
    double K = 0.0, I = 0.0, SumK = 0.0, SumI = 0.0;
};
// One call of BesselIKnu up to x = 25 (the order nu + 1 of the sums from the
// continued fraction of I_{nu+1}/I_nu and the Wronskian), the expansions above.
TRealOrderBessel RealOrderBessel(IBessel& bessel, double nu, double x, bool withSums = true);

// The well's storage acting on the impedance Z: Z/(s (1 + CD s Z)).
families::TKernelResult PowerLawWell(double s, double cd, double impedance);

// The infinite well: Z = 1/F + S, F = (sqrt(s)/2) SumK(z1) - a. With
// diffusivity d (1 for the family; 1/E for the easy-flow reservoir) the
// Bessel functions take s d in place of s.
families::TKernelResult InfiniteImpedance(IBessel& bessel, double s, double n, double skin,
                                          double diffusivity = 1.0);

// The well and the image of a straight boundary at LD well radii: the image
// sits at 2 LD, with the sign of the side ('N' +1, 'P' -1).
families::TKernelResult LineImpedance(IBessel& bessel, double s, double n, double skin, double ld,
                                      char side);

// The well at the centre of a circle of radius reD well radii, closed ('N') or
// at constant pressure ('P').
families::TKernelResult CircleImpedance(IBessel& bessel, double s, double n, double skin,
                                        double reD, char side);

// The two-zone composites, the inner zone reaching to RD well radii. Power-law
// fluid inside and Newtonian fluid outside: the outer zone's mobility is 1/M of
// the inner zone's, its diffusivity too, and pressure and mobility-weighted
// flux are continuous at RD.
families::TKernelResult PowerLawInsideImpedance(IBessel& bessel, double s, double n, double skin,
                                                double rd, double m);
// Newtonian fluid inside and power-law fluid outside, the outer zone's argument
// sqrt(etaD RD^(n-1)) sqrt(s) r^b/b; continuity of pressure and of
// M dp/dr(inside) = dp/dr(outside) at RD.
families::TKernelResult NewtonianInsideImpedance(IBessel& bessel, double s, double n, double skin,
                                                 double rd, double m, double eta);

} // namespace tavix::model17
