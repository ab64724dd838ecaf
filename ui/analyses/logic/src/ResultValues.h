#pragma once
// What the analysis fits share: reading an array element that may be missing,
// the rule that a value that cannot be computed is NaN ("—", never stored), the
// decimals a parameter is shown with, and the investigation-radius constant.

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"

#include <cmath>
#include <exception>
#include <limits>

namespace tavix::fitvalues {

inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// sqrt(14.4): the radius at which tD / rD^2 = 1/4.
inline constexpr double InvestigationFactor = 3.7947331922020551;

// Element i, or no value when the array has none there.
inline double At(const TaryDouble& a, int i) {
    const auto k = static_cast<size_t>(i);
    return i >= 0 && k < a.size() ? a[k] : NoValue;
}

// Positive and finite, or no value.
inline double Positive(double x) {
    return std::isfinite(x) && x > 0 ? x : NoValue;
}

inline double Finite(double x) {
    return std::isfinite(x) ? x : NoValue;
}

// The display decimals of a parameter code (4 when the symbol table has none).
inline int Decimals(const char* code) {
    try {
        return ReadParamSymbol(code).Decimals;
    } catch (const std::exception&) {
        return 4;
    }
}

} // namespace tavix::fitvalues
