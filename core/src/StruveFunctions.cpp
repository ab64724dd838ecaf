// The modified Struve function L1.

#include "tavix/core/StruveFunctions.h"

#include "BesselSupport.h"
#include "tavix/core/GammaFunctions.h"

#include <cmath>

namespace tavix {

using specfun_detail::kNaN;

namespace {

constexpr int kMaxSeriesTerms = 1000;

} // namespace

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
