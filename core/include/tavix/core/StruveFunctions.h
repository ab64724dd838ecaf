#pragma once
// Modified Struve functions L0, L-1 and L1 for the fault, wedge and fractured-well
// kernels. Pure functions of doubles; a NaN argument gives NaN.

namespace tavix {

// L0(x) (n = 0) or L-1(x) (n = -1): 18 terms of the power series for 0 < x < 10,
// I0 - (2/pi)(1/x + 1/x^3 + 9/x^5 + 225/x^7) and I1 + (2/pi)(1/x^2 + 3/x^4 +
// 45/x^6 + 1575/x^8) for x >= 10 (I0, I1 of the polynomial set, so those carry the
// caps of BesselI0 and BesselI1 above 600). L0(0) = 0, L-1(0) = 2/pi. L0 is odd
// and L-1 even in x. Any other order gives NaN.
double StruveL(int n, double x);

// L1(x)/(x/2) by the power series (A&S 12.2.1), summed until a term adds less
// than 1e-8. Meant for 0 <= x <= 100; beyond about 250 the terms overflow and the
// result is NaN.
double StruveL1SeriesHalf(double x);

// L1(x) by the power series, summed until a term would add less than 1e-10.
// L1(0) = 0; meant for 0 <= x <= 100; NaN for x < 0 and beyond about 250.
double StruveL1Series(double x);

} // namespace tavix
