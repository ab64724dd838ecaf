// Exponential integral E1 and exp(x^2) erfc(x).

#include "tavix/core/ExpIntegral.h"

#include "BesselSupport.h"

#include <cmath>

namespace tavix {

using specfun_detail::kInf;
using specfun_detail::kNaN;
using specfun_detail::Polynomial;

namespace {

// exp(x^2) erfc(x) for x >= 0 as a polynomial in t = 1/(1 + p x), a nine-term fit
// in the form of A&S 7.1.25 to 7.1.28. Measured relative error: 2.2e-7 on [0, 6]
// (1.00000022 at 0), 3.5e-7 near 8, growing to 2.5e-5 at 1e8 (its tail is
// 0.564202/x instead of 1/(sqrt(pi) x)).
constexpr double kExpErfcP = 0.6960689669029181;
constexpr double kExpErfcT[] = {0.0,
                                0.39272453846144867,
                                0.39229661478238953,
                                0.3044994304288996,
                                0.04875506662104873,
                                0.17316436880285666,
                                -1.0120385820976598,
                                1.1824705033970926,
                                -0.6012290371601873,
                                0.1193573192046616};

} // namespace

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

double ExpErfc(double x) {
    if (x < 0.0) {
        return 2.0 * std::exp(x * x) - ExpErfc(-x);
    }
    const double t = 1.0 / (1.0 + kExpErfcP * x);
    return Polynomial(kExpErfcT, t);
}

} // namespace tavix
