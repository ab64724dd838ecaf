// Exponential integral E1.

#include "tavix/core/ExpIntegral.h"

#include "BesselSupport.h"

#include <cmath>

namespace tavix {

using specfun_detail::kInf;
using specfun_detail::kNaN;

// A&S 5.1.53 on (0, 1) and 5.1.56 on [1, 10000), the shared kernel's. Measured
// relative error: 1.9e-7 on (0, 1), 2.0e-8 on [1, 10000).
double ExpIntegralE1(double x) {
    if (x > 0.0 && x < 10000.0) {
        return specfun::ExpIntegralE1(x);
    }
    if (x == 0.0) {
        return kInf;
    }
    if (x >= 10000.0) {
        return 0.0;
    }
    return kNaN; // negative x
}

} // namespace tavix
