// Modified Struve functions.

#include "tavix/core/StruveFunctions.h"

#include "BesselSupport.h"
#include "tavix/core/BesselFunctions.h"
#include "tavix/core/GammaFunctions.h"

#include <cmath>

namespace tavix {

using specfun_detail::kNaN;

namespace {

constexpr double kTwoOverPi = 0.636619772367581;
constexpr int kMaxSeriesTerms = 1000;

// L0 and L-1 for x > 0.
double StruveLPositive(int n, double x) {
    if (x >= 10.0) {
        // A&S 12.2.6 (asymptotic expansion of I - L) through four terms, over the
        // polynomial-set I0 and I1. Measured on [10, 600): 4.7e-7 (L0) and 5.4e-7
        // (L-1), the error of BesselI0 and BesselI1.
        const double d = x * x;
        if (n == 0) {
            return BesselI0(x) -
                   x *
                       (((0.636619772367581 * d + 0.636619772367581) * d + 5.729577951308232) * d +
                        143.2394487827058) /
                       (d * d * d * d);
        }
        return BesselI1(x) +
               (((0.636619772367581 * d + 1.909859317102744) * d + 28.64788975654116) * d +
                1002.676141478941) /
                   (d * d * d * d);
    }
    // A&S 12.2.1, terms k = 0..17. Measured on (0, 10): 3.6e-11 (L0), 1.4e-10 (L-1).
    const double h = 0.5 * x;
    const double h2 = h * h;
    double sum = 0.0;
    if (n == 0) {
        double g = 0.886226925452758; // Gamma(3/2)
        double p = h;
        for (int k = 0; k <= 17; ++k) {
            sum += p / (g * g);
            g *= k + 1.5;
            p *= h2;
        }
        return sum;
    }
    double g1 = 1.772453850905516;       // Gamma(k + 1/2)
    double g2 = 0.5 * 1.772453850905516; // Gamma(k + 3/2)
    double p = 1.0;
    for (int k = 0; k <= 17; ++k) {
        sum += p / (g1 * g2);
        g1 *= k + 0.5;
        g2 *= k + 1.5;
        p *= h2;
    }
    return sum;
}

} // namespace

double StruveL(int n, double x) {
    if ((n != 0 && n != -1) || std::isnan(x)) {
        return kNaN;
    }
    if (x == 0.0) {
        return n == -1 ? kTwoOverPi : 0.0;
    }
    if (x < 0.0) {
        const double value = StruveLPositive(n, -x);
        return n == 0 ? -value : value;
    }
    return StruveLPositive(n, x);
}

double StruveL1SeriesHalf(double x) {
    // A&S 12.2.1 divided by x/2, Gamma from GammaFunction. Measured on (0, 100]:
    // 4.2e-10.
    const double h = 0.5 * x;
    double sum = 0.0;
    for (int k = 0; k < kMaxSeriesTerms; ++k) {
        // Two factors, so that neither power nor Gamma overflows before the sum settles.
        const double term =
            std::pow(h, k + 1) / GammaFunction(k + 1.5) * (std::pow(h, k) / GammaFunction(k + 2.5));
        sum += term;
        if (std::fabs(term) < 1e-8) {
            return sum;
        }
    }
    return kNaN;
}

double StruveL1Series(double x) {
    // A&S 12.2.1, Gamma from GammaFunction. Measured on [0.3, 100]: 1.5e-9; below
    // 0.3 the stopping rule leaves an absolute error below 1e-10.
    if (x < 0.0 || std::isnan(x)) {
        return kNaN;
    }
    const double lnh = std::log(0.5 * x);
    double sum = 0.0;
    for (int k = 0; k < kMaxSeriesTerms; ++k) {
        const double half = std::exp((k + 1) * lnh);
        const double term = half / GammaFunction(k + 1.5) * (half / GammaFunction(k + 2.5));
        if (std::fabs(term) < 1e-10) {
            return sum;
        }
        sum += term;
    }
    return kNaN;
}

} // namespace tavix
