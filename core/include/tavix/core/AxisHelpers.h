#pragma once
// Axis-range rules of the plots and the small ordering helpers with which the
// chart mouse handlers normalise a dragged rectangle.

namespace tavix {

// Logarithmic axis bounds around a data value x, by the decade of lg x truncated
// toward zero:
//   lower: x >= 1: 10^Int(lg x); 0 < x < 1: 10^(Int(lg x) - 1); x <= 0: 0.001
//   upper: x >= 1: 10^(Int(lg x) + 1); 0 < x < 1: 10^Int(lg x); x <= 0: 0.001
// LogAxisLowerBound(350) = 100, LogAxisUpperBound(350) = 1000,
// LogAxisLowerBound(0.05) = 0.01, LogAxisUpperBound(0.05) = 0.1. A non-finite x
// gives 0.001 (lower) and 0 (upper).
double LogAxisLowerBound(double x);
double LogAxisUpperBound(double x);

// The label step for an axis range of width x: 0.001, 0.01, 0.1 or 1 up to
// widths 0.01, 0.1, 1 and 10; x/5 up to 50, x/2 up to 100, x/10 up to 1000, x/100
// up to 10000, x/1000 up to 100000, else x. A step above 1 is rounded to the
// nearest integer, ties to the even one (33 gives 7, 50.5 gives 25). A non-finite
// width gives 0.001.
double NiceAxisStep(double x);

// The integer part of x, truncated toward zero, and that plus one (the
// Cartesian plots round their axis maximum with it).
double IntPart(double x);
double IntPartPlusOne(double x);

// Exchanges A and B when A >= B, so that A <= B afterwards.
void OrderIntegerPair(int& a, int& b);
// (The smaller and the larger of two values and the exchange of two points are the
// standard library's std::min, std::max and std::swap.)

} // namespace tavix
