// Modified Bessel functions of real order and the large-argument sums of the
// power-law fluid models. Errors go to ReportDurmontError.

#pragma once

namespace tavix::specfun {

// I_nu(x) and K_nu(x) together; NaN in both (reported) for x <= 0, for
// |nu| > 10000 and when an iteration runs out of steps.
void BesselIKnu(double& i, double& k, double x, double nu);

// 1 + sum_k (-1)^k prod_{j=1..k} (4 nu^2 - (2j-1)^2)/(8x) / k! (A&S 9.7.1).
double AsymptoticSum(double nu, double x);
// 1 + sum_k (-1)^k prod_{j=1..k} (4 nu^2 - j^2)/(8x).
double AsymptoticSumNoFactorial(double nu, double x);

} // namespace tavix::specfun
