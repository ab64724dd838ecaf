#pragma once
// Small helpers shared by the special-function sources (not part of the public headers).

#include <cstddef>
#include <limits>

namespace tavix::specfun_detail {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Horner evaluation of c[0] + c[1] x + ... + c[N-1] x^(N-1) (ascending powers).
template <std::size_t N>
constexpr double Poly(double x, const double (&c)[N]) {
    double r = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) {
        r = r * x + c[i];
    }
    return r;
}

} // namespace tavix::specfun_detail
