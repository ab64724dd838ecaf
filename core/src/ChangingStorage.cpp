// Wellbore storage/skin terms of the thermal-recovery member.

#include "tavix/core/ChangingStorage.h"

#include "tavix/core/BesselFunctions.h"

#include <cmath>

namespace tavix {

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
