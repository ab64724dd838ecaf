#pragma once
// The windowed pressure derivative on which every derivative curve rests.
//
// x and y are used from index 1 with n points; the result has length n+1 with
// element 0 equal to 0. The window reaches 0.1 log cycle to either side of each
// point (factors 1.2589 and 1/1.2589 on x): a central point takes the difference
// quotient between the nearest points outside its window; the points too close
// to either end for a full window take a one-sided quotient rescaled so that
// the ends join the central curve; D[1] = D[2]. Equal abscissas in a quotient
// divide by 0.001 (central) or 0.01 (ends) instead of 0.
//
// Fewer than three points: n = 2 gives the difference quotient at both points,
// n = 1 and n = 0 give zeros. Arrays shorter than n+1, or n < 0, throw
// std::invalid_argument. A division by zero that the rules above do not replace
// gives an infinite or not-a-number value, as the floating-point model does.

#include "tavix/core/ArrayTypes.h"

#include <utility>
#include <vector>

namespace tavix {

void WindowDerivative(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d);
TaryDouble WindowDerivative(int n, const TaryDouble& x, const TaryDouble& y);

// First sets x and y to length n+1 (cutting or extending the caller's arrays with
// zeros), then takes the windowed derivative without replacement denominators:
// equal abscissas divide by zero and the end scales always use the true differences.
void WindowDerivativeVar(int n, TaryDouble& x, TaryDouble& y, TaryDouble& d);

// WindowDerivative, then every D[i] (i = 1..n) replaced by |D[i]|.
void WindowDerivative2(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d);

// The derivative with respect to ln x: WindowDerivative times x[i].
void LogDerivative(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& d);
TaryDouble LogDerivative(int n, const TaryDouble& x, const TaryDouble& y);

// The derivative of WindowDerivative(n, x, y)[i] with respect to y[j]: for
// each i from 1 (row 0 empty) the terms (j, value), a j possibly repeated
// (its terms add up). The window's central quotients are linear in y; the end
// scales bring y[a], y[ja], y[b], y[ib] and the central quotients at a and b
// into every end point's row. Ties of y that move the end scales' reference
// point are taken as they stand.
using TWindowJacobian = std::vector<std::vector<std::pair<int, double>>>;
TWindowJacobian WindowDerivativeJacobian(int n, const TaryDouble& x, const TaryDouble& y);

// The local log-log slope of the derivative: with D = WindowDerivative(x, y),
// u[i] = |lg |D[i]|| (0 where D[i] = 0) and v[i] = lg x[i] (0 where x[i] <= 0),
// S = WindowDerivative(v, u).
void DerivativeLogSlope(int n, const TaryDouble& x, const TaryDouble& y, TaryDouble& s);

} // namespace tavix
