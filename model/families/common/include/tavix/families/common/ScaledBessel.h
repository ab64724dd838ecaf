#pragma once
// The exponentially scaled modified Bessel functions of order 0 and 1 and the
// integrals of K0 the kernels need at full accuracy, as the kernels name them:
// the special-function kernels' own (tavix/specfun/kernels/ScaledBessel.h),
// which the core's real-order functions and ratios and the special-function
// library's Bessel functions compute with too; K1/K0 is the core's
// BesselK1OverK0, their quotient.

#include "tavix/core/BesselRatios.h"
#include "tavix/specfun/kernels/ScaledBessel.h"

namespace tavix::families {

using specfun::BesselXK1OverK0;
using specfun::IntegralK0Accurate;
using specfun::ScaledBessel;
using specfun::ScaledBesselByPowers;
using specfun::ScaledBesselI0;
using specfun::ScaledBesselI1;
using specfun::ScaledBesselK0;
using specfun::ScaledBesselK0OverI0;
using specfun::ScaledBesselK1;
using specfun::ScaledBesselK1OverI1;
using specfun::ScaledIntegralK0Tail;
using specfun::SmallBessel;
using specfun::TScaledBessel;

} // namespace tavix::families
