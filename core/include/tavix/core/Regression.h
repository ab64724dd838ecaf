#pragma once
// Least-squares lines. (Dense linear systems are solved by the families'
// DenseSolve.h, which reports a singular system rather than setting its unknowns
// to 0.)
// Arrays are used from index 1. Degenerate input follows the floating-point model
// (0/0 gives not-a-number) rather than raising; arrays too short for the points
// they are said to hold throw std::out_of_range.

#include "tavix/core/ArrayTypes.h"

namespace tavix {

// Least-squares slope over points 1..N: sum((x-mx)(y-my)) / sum((x-mx)^2).
double RegressionSlope(int n, const TaryDouble& x, const TaryDouble& y);
// my - slope*mx with the same sums.
double RegressionIntercept(int n, const TaryDouble& x, const TaryDouble& y);

// A straight line through points 1..n, n = Length(X) - 1:
//   Kind 0  least squares, computed on values scaled by max(1, max|X|) and
//           max(1, max|Y|);
//   Kind 1  horizontal line through the mean of Y (Slope 0);
//   Kind 2  line through the origin, Slope = sum(Y)/sum(X) (Intercept 0);
//   any other Kind leaves Slope and Intercept as they were.
// Returns false, leaving Slope and Intercept as they were, when the points do not
// fix the line: no point, fewer than two distinct X for Kind 0, sum(X) = 0 for
// Kind 2, or a result that is not a finite number. Otherwise true.
bool FitStraightLine(const TaryDouble& x, const TaryDouble& y, int kind, double& slope,
                     double& intercept);

} // namespace tavix
