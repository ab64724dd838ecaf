#pragma once
// The kernels of low-velocity flow with a threshold pressure gradient: the fluid
// moves only where the pressure gradient exceeds the threshold lambda, which
// adds a source term to the radial diffusion equation,
//   (1/r) d/dr [r (dp/dr + lambda)] = dp/dtD,
// and the same term to the flux at the well face. In Laplace space (s of tD)
// the pressure about a well is a K0 part, which carries the well's rate, plus
// the particular solution (pi lambda/(2 s sqrt(s))) M0(r sqrt(s)) of the
// threshold term, M0 = I0 - L0 with L0 the modified Struve function.
//
// Frame: distances in well radii rw (the physical ones), tD on rw, s the Laplace
// variable of tD. The skin puts the well face at the effective radius rw e^-S;
// the well terms work on that radius (CD e^2S, lambda e^-S, every distance
// times e^S), so a boundary stays at its physical distance, as in every family.
//
// Boundaries act inside storage and skin: the well's reservoir pressure is its
// own field plus its images' (each image the mirror of the whole field, the
// threshold part included) or the circle's reflected field, and the storage
// balance at the well face takes that whole pressure; the sum is inverted once.
// With lambda = 0 every term is the homogeneous family's.
//
// Bad input: CD < 0, a skin or distance that is not finite, lambda < 0, a
// distance not above 0 or a circle inside the effective well give no value with
// the status OutOfRange.

#include "tavix/families/common/Images.h"
#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <span>

namespace tavix {
class ISpecialFunctions;
}

namespace tavix::model15 {

// M0(x) = I0(x) - L0(x) and its derivative M0'(x) = I1(x) - L-1(x) for x >= 0:
// Chebyshev series on [0, 50] and the asymptotic series (2/pi) sum
// ((2k-1)!!)^2/x^(2k+1) beyond, coefficients from mpmath
// (tables/make_tables.py); relative error below 1e-15. They are computed
// directly, never as the difference of I0 and L0, which cancels to nothing at
// large x (at x = 20, I0 is 4e7 and M0 is 0.03).
struct TStruveDifference {
    double Value = 0;
    double Slope = 0;
};
TStruveDifference StruveDifference(double x);

// The Laplace-space pressure at distance r (well radii) of a line source
// producing at unit rate in the infinite reservoir with the threshold gradient
// lambda (dimensionless, per well radius):
//   K0(r sqrt(s))/s + (pi lambda/(2 s sqrt(s))) M0(r sqrt(s));
// lambda = 0 gives the line source K0(r sqrt(s))/s. s > 0, r > 0, lambda >= 0.
families::TKernelResult LowVelocitySourcePressure(double s, double lambda, double r);

// The well with storage CD and skin S in the infinite reservoir with the
// threshold gradient lambda, its images (distance in well radii, sign) inside
// storage and skin; no images: the infinite well. With a special-function object
// (the Fennick object of the members that hold one) the well face's K0 and K1
// and each image's K0 are the object's; without one, the scaled functions that
// the object's own are made of. Where the well face's scale e^u would overflow
// (u above 700, the earliest times with a large negative skin) they come from
// the scaled functions in either case.
families::TKernelResult LowVelocityWellTerm(double s, double cd, double skin, double lambda,
                                            std::span<const families::TImage> images,
                                            ISpecialFunctions* special = nullptr);

// The infinite well in a medium of transfer function f (Media.h): the K0 part
// and the threshold's particular solution at sqrt(s f(s)), the threshold's
// source still 1/s, so that pi lambda'/(2 s u) M0(u r) solves
// p'' + p'/r - s f p = -lambda'/(s r). The homogeneous medium gives
// LowVelocityWellTerm without images. The Bessel values at the well face from
// the special-function object where one is given, as in LowVelocityWellTerm.
families::TKernelResult LowVelocityMediumWellTerm(double s, families::TTransfer medium, double cd,
                                                  double skin, double lambda,
                                                  ISpecialFunctions* special = nullptr);

// The same well at the centre of a circle of radius reD effective well radii
// (reD > 1), closed (zero pressure gradient at the circle) or at constant
// pressure. The Bessel values at the well face and at the circle from the
// special-function object where one is given, as in LowVelocityWellTerm.
families::TKernelResult LowVelocityCircleWellTerm(double s, double cd, double skin, double lambda,
                                                  double reD, families::TOuterBoundary outer,
                                                  ISpecialFunctions* special = nullptr);

} // namespace tavix::model15
