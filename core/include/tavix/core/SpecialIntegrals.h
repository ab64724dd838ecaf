#pragma once
// Integrals of K0 and I0 for the fracture and horizontal-well line sources.
// Pure functions; NaN in gives NaN out.

#include <array>

namespace tavix {

// Integral of K0 from 0 to x (0 for x <= 0; tends to pi/2): a series below 0.2,
// rational fits up to 10 and the large-argument expansion above (error below 6e-9).
double IntegralK0(double x);
// out[k] = IntegralK0((k + 1/2) h) for k = 0 .. count - 1, in one pass: each
// range of the argument is one loop, and the logarithms of the small arguments
// come from ln h and a table of ln(k + 1/2) (the same values to rounding).
void IntegralK0HalfSteps(double h, int count, double* out);
// The same with one more series term below 0.2 and another fit on [0.2, 1).
double IntegralK0Ext(double x);
// The same by the power series for 0 < x <= 20 (pi/2 above 20; 0 at 0, NaN below).
// IntegralK0Series2 is the same routine under the name some kernels use.
double IntegralK0Series(double x);
double IntegralK0Series2(double x);
// Integral of I0 from 0 to x (odd in x); +infinity once exp(x) overflows.
double IntegralI0(double x);

// Work table of the Romberg integrations, owned by the caller (one per thread).
// Rows and columns are used from index 1; Counts[j] = 2^(j-1), Factors[i] = 4^(i-1).
// Settled tells whether the last integration met its tolerance (false: it ran
// all MaxLevel levels and returned the last diagonal entry).
struct TRombergWork {
    static constexpr int MaxLevel = 15;
    std::array<std::array<double, MaxLevel + 1>, MaxLevel + 1> Table{};
    std::array<double, MaxLevel + 1> Counts{};
    std::array<double, MaxLevel + 1> Factors{};
    bool Settled = true;
    TRombergWork();
};

// Integral over u in [lo, hi] of K0(sqrt(s (y2 + u^2))), restricted to the part
// where the argument of K0 is below 25 (u^2 < 625/s - y2); 0 when that part is
// empty. Romberg integration to tolerance tol (the callers pass 1e-8), at most 15
// levels. s must be positive (NaN otherwise).
double RombergK0Segment(TRombergWork& work, double s, double y2, double lo, double hi, double tol);
// The same for the integrand K0(sqrt(s (y2 + (c - u)^2))).
double RombergK0SegmentShifted(TRombergWork& work, double s, double y2, double c, double lo,
                               double hi, double tol);

// Integral over t in [0, c] of K0(b sqrt(a^2 + t^2)): the line source along a
// segment of length c seen at distance a, with b = sqrt(s). 0 for c = 0; NaN
// for b <= 0, and where a b underflows while c / a overflows.
double K0IntegralThreePanel(double c, double b, double a);

} // namespace tavix
