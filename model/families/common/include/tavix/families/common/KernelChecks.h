#pragma once
// Domain tests shared by the kernels' sources. NaN fails every test.

#include "tavix/families/common/KernelStatus.h"

#include <cmath>

namespace tavix::families {

inline bool IsPositive(double x) {
    return x > 0.0 && std::isfinite(x);
}

inline bool IsNonNegative(double x) {
    return x >= 0.0 && std::isfinite(x);
}

inline TKernelResult CheckLaplaceVariable(double s) {
    return IsPositive(s) ? KernelValue(0.0) : OutOfRange("Laplace variable not a positive number");
}

inline TKernelResult CheckStorageAndSkin(double cd, double skin) {
    if (!IsNonNegative(cd)) {
        return OutOfRange("wellbore storage CD negative or not a number");
    }
    if (!std::isfinite(skin)) {
        return OutOfRange("skin not a finite number");
    }
    return KernelValue(0.0);
}

} // namespace tavix::families
