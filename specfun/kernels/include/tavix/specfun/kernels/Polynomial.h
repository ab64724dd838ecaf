// Horner evaluation of a polynomial written in ascending powers.

#pragma once

#include <cstddef>

namespace tavix::specfun {

template <std::size_t N>
constexpr double Polynomial(const double (&c)[N], double t) {
    double s = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) {
        s = s * t + c[i];
    }
    return s;
}

} // namespace tavix::specfun
