#pragma once
// Gamma function of a real argument.

namespace tavix {

// Gamma(x) from the six-term Lanczos series (relative error about 2e-10 for x > 0).
// Negative non-integer x by the reflection formula; NaN at the poles 0, -1, -2, ...
// and for NaN; +infinity above about 171.6.
double GammaFunction(double x);

} // namespace tavix
