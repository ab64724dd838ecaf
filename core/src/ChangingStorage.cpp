// Changing-storage factor and wellbore storage/skin terms.

#include "tavix/core/ChangingStorage.h"

#include "BesselSupport.h"
#include "tavix/core/BesselFunctions.h"
#include "tavix/core/ExpIntegral.h"

#include <cmath>

namespace tavix {

using specfun_detail::kNaN;

double ChangingStorageFactor(std::string_view kind, std::string_view timeBase, double s, double C,
                             double alpha, double C0) {
    const bool exponential = kind == "F";
    const bool errorFunction = kind == "H";
    const bool onTd = timeBase == "tD";
    const bool onTdCd = timeBase == "tD/CD";
    if ((!exponential && !errorFunction) || (!onTd && !onTdCd)) {
        return kNaN;
    }
    if (C == C0) {
        return 1.0;
    }
    constexpr double twoOverSqrtPi = 1.1283791670955126;
    const double r =
        exponential ? (C - C0) * alpha / (C * C0) : (C - C0) * alpha / (twoOverSqrtPi * C * C0);
    if (onTd) {
        return exponential ? 1.0 + s * C * r / (alpha * s + 1.0)
                           : 1.0 + ExpErfc(alpha * s / 2.0) * s * C * r;
    }
    return exponential ? 1.0 + s * C * r / (alpha * s + C)
                       : 1.0 + ExpErfc(alpha * s / (2.0 * C)) * s * r;
}

double StorageSkinDenominator(double s, double C, double S) {
    const double u = std::sqrt(s);
    const double uk1 = u * BesselK1(u);
    return uk1 / (S * uk1 + BesselK0(u)) + s * C;
}

double StorageSkinDifference(double s, double X, double C, double S) {
    return X / s - 1.0 / (s * StorageSkinDenominator(s, C, S));
}

double ThermalCouplingLaplaceTerm(double s, double b2, double b3, double b4, double b5, double b6,
                                  double b7, double b8, double b9, double b10, double b11) {
    const double a = StorageSkinDenominator(s, b3, b4);
    const double k = 6.2831852 * b6 / (b9 * b10 * b11);
    const double x = k * (b7 - b8) / b5;
    return std::exp(-a / (k * b2)) * StorageSkinDifference(s, x, b3, b4) + 1.0 / (s * a);
}

} // namespace tavix
