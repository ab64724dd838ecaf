#pragma once
// Exponential integral E1. (exp(x^2) erfc(x), which the changing-storage laws
// need, is the families' Erfcx: model/families/common Erfcx.h.)

namespace tavix {

// E1(x) = integral from x to infinity of exp(-t)/t dt, for x > 0: Abramowitz and
// Stegun 5.1.53 below 1 (absolute error below 2e-7) and the rational form 5.1.56
// from 1 on (relative error below 2e-8). +infinity at 0, NaN for x < 0, and 0 for
// x >= 10000, where E1 is below the smallest double.
double ExpIntegralE1(double x);

} // namespace tavix
