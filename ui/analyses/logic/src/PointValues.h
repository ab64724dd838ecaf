#pragma once
// Small helpers of the analyses over arrays used from index 1: an element that
// may lie beyond the array, and the test for a usable positive input.

#include "tavix/core/ArrayTypes.h"

#include <cmath>
#include <limits>

namespace tavix::points {

inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Element i, or no value (NaN) beyond the array.
inline double At(const TaryDouble& a, int i) {
    return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : NoValue;
}

inline bool Positive(double x) {
    return std::isfinite(x) && x > 0;
}

} // namespace tavix::points
