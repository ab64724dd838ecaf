#pragma once
// Small helpers shared by the special-function sources (not part of the public headers).

#include "tavix/specfun/kernels/Polynomial.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <cmath>
#include <limits>

namespace tavix::specfun_detail {

using specfun::kNaN;
using specfun::kPi;
// Horner evaluation of c[0] + c[1] x + ... + c[N-1] x^(N-1) (ascending powers).
using specfun::Polynomial;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// exp(x)/sqrt(2 pi x): how I0, I1 and the modified Struve functions L0, L-1 grow
// for large x.
inline double GrowFactor(double x) {
    return std::exp(x) / std::sqrt(2.0 * kPi * x);
}

// The large-x expansions of I0 and I1 (A&S 9.7.1, mu = 0 and mu = 4) through
// x^-7, in ascending powers of 1/x. The modified Struve functions L0 and L-1
// use them too above x = 25, where they and I0, I1 differ by far less than the
// fit's tolerance relative to exp(x).
inline constexpr double kI0Asym[] = {1.0,
                                     0.125,
                                     0.0703125,
                                     0.0732421875,
                                     0.112152099609375,
                                     0.2271080017089844,
                                     0.5725014209747314,
                                     1.7277275025844574};
inline constexpr double kI1Asym[] = {1.0,
                                     -0.375,
                                     -0.1171875,
                                     -0.1025390625,
                                     -0.144195556640625,
                                     -0.2775764465332031,
                                     -0.6765925884246826,
                                     -1.993531733751297};

} // namespace tavix::specfun_detail
