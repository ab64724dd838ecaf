#pragma once
// The wellbore terms with storage and skin that the thermal-recovery member applies
// inside its Laplace inversion. All quantities are dimensionless; s is the Laplace
// variable. Pure functions; NaN in gives NaN out.
//
// The changing-storage laws (F and H, early/late and the amplitude multiplier)
// are the families' one algebra (model/families/common StorageLaws.h).

namespace tavix {

// sqrt(s) K1(sqrt(s)) / (S sqrt(s) K1(sqrt(s)) + K0(sqrt(s))) + s C, with K0 and K1
// of the polynomial set; 1/(s value) is the wellbore pressure with storage C and
// skin S.
double StorageSkinDenominator(double s, double C, double S);
// X/s - 1/(s StorageSkinDenominator(s, C, S)).
double StorageSkinDifference(double s, double X, double C, double S);
// Coupling term of the thermal-recovery member, evaluated once per Stehfest term:
// with A = StorageSkinDenominator(s, b3, b4), k = 2 pi b6/(b9 b10 b11) and
// X = k (b7 - b8)/b5, exp(-A/(k b2)) StorageSkinDifference(s, X, b3, b4) + 1/(s A).
double ThermalCouplingLaplaceTerm(double s, double b2, double b3, double b4, double b5, double b6,
                                  double b7, double b8, double b9, double b10, double b11);

} // namespace tavix
