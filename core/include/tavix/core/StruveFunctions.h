#pragma once
// The modified Struve function L1 by its power series. A pure function of a
// double; a NaN argument gives NaN. (The kernels that need L0 and L-1 take the
// difference I0 - L0 from their own tables, model15's StruveDifference, which
// keeps its digits where the series' difference of two large numbers loses
// them.)

namespace tavix {

// L1(x) by the power series, summed until a term would add less than 1e-10.
// L1(0) = 0; meant for 0 <= x <= 100; NaN for x < 0 and beyond about 250.
double StruveL1Series(double x);

} // namespace tavix
