// Exponential integral E1 and exp(x^2) erfc(x).

#include "tavix/core/ExpIntegral.h"

#include "BesselSupport.h"

#include <cmath>

namespace tavix {

using specfun_detail::kInf;
using specfun_detail::kNaN;
using specfun_detail::Poly;

namespace {

// A&S 5.1.53, E1(x) + ln x for 0 < x < 1. A&S bound 2e-7 absolute; measured
// relative error of E1 on (0, 1): 1.9e-7.
constexpr double kE1Small[] = {-0.57721566, 0.99999193,  -0.24991055,
                               0.05519968,  -0.00976004, 0.00107857};
// A&S 5.1.56, x exp(x) E1(x) = N(x)/D(x) for 1 <= x. A&S bound 2e-8; measured
// relative error on [1, 10000): 2.0e-8.
constexpr double kE1LargeN[] = {0.2677737343, 8.6347608925, 18.059016973, 8.5733287401, 1.0};
constexpr double kE1LargeD[] = {3.9584969228, 21.0996530827, 25.6329561486, 9.5733223454, 1.0};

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

double ExpIntegralE1(double x) {
    if (x < 1.0) {
        if (x > 0.0) {
            return -std::log(x) + Poly(x, kE1Small);
        }
        if (x == 0.0) {
            return kInf;
        }
        return kNaN; // negative x
    }
    if (x < 10000.0) {
        return Poly(x, kE1LargeN) / Poly(x, kE1LargeD) / (x * std::exp(x));
    }
    if (x >= 10000.0) {
        return 0.0;
    }
    return kNaN;
}

double ExpErfc(double x) {
    if (x < 0.0) {
        return 2.0 * std::exp(x * x) - ExpErfc(-x);
    }
    const double t = 1.0 / (1.0 + kExpErfcP * x);
    return Poly(t, kExpErfcT);
}

} // namespace tavix
