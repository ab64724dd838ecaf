#pragma once
// The exponentially scaled modified Bessel functions of order 0 and 1 and the
// integrals of K0 the kernels need at full accuracy, as the kernels name them:
// the special-function kernels' own (tavix/specfun/kernels/ScaledBessel.h),
// which the core's real-order functions and ratios and the special-function
// library's Bessel functions compute with too; K1/K0 is the core's
// BesselK1OverK0, their quotient.

#include "tavix/core/BesselRatios.h"
#include "tavix/specfun/ISpecialFunctions.h"
#include "tavix/specfun/kernels/ScaledBessel.h"

#include <cmath>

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

// The scaled I0, I1, K0 and K1 at x taken from a special-function object's own
// values (the Fennick object a member holds for its kernel), rescaled by e^-x
// and e^x, while both factors are numbers (0 < x <= 700). Beyond that, and
// without an object, the scaled functions themselves, which the object's values
// are made of: the kernels stay overflow-safe at the earliest times.
inline TScaledBessel ScaledBesselOf(ISpecialFunctions* special, double x) {
    if (special == nullptr || !(x > 0.0 && x <= 700.0)) {
        return ScaledBessel(x);
    }
    const double up = std::exp(x);
    const double down = std::exp(-x);
    return {.I0 = special->BesselI0(x) * down,
            .I1 = special->BesselI1(x) * down,
            .K0 = special->BesselK0(x) * up,
            .K1 = special->BesselK1(x) * up};
}

} // namespace tavix::families
