// Temme's method for the modified Bessel functions I_nu(x) and K_nu(x) of real
// order nu >= 0 and x > 0 (N. M. Temme, J. Comput. Phys. 19 (1975) 324-337), in
// the arrangement of Numerical Recipes (bessik):
//   - the continued fraction CF1 for I'_nu/I_nu (modified Lentz method);
//   - downward recurrence of I from nu to mu = nu - nl, |mu| <= 1/2;
//   - K_mu and K_mu+1 from Temme's series for x < 2, from Steed's continued
//     fraction CF2 (Temme's normalisation) from x = 2 on;
//   - I_mu from the Wronskian, then I_nu by the recurrence ratio and K_nu by
//     upward recurrence.
// libdurmont.so's BesselIKnu, the program's one real-order routine, runs it at the
// accuracy of the published routine (five Chebyshev terms, 1e-10 per iteration).

#pragma once

namespace tavix::specfun {

// gam1 = (1/Gamma(1-mu) - 1/Gamma(1+mu))/(2 mu), gam2 = (1/Gamma(1-mu) +
// 1/Gamma(1+mu))/2 and the two reciprocals, for |mu| <= 1/2.
struct TTemmeGammas {
    double Gam1 = 0.0;
    double Gam2 = 0.0;
    double GamPlus = 0.0;  // 1/Gamma(1 + mu)
    double GamMinus = 0.0; // 1/Gamma(1 - mu)
};

// The Chebyshev sums of Numerical Recipes (beschb), five terms each: error below
// 4e-11 (gam1) and 2.5e-10 (gam2).
TTemmeGammas TemmeGammasChebyshev(double mu);

struct TTemmeAccuracy {
    double Eps;   // relative accuracy of each iteration
    double FpMin; // smallest magnitude of the Lentz steps
    int MaxSteps; // step limit of each iteration
    TTemmeGammas (*Gammas)(double mu);
};

// The published routine. Measured against mpmath and Boost for nu in [-3, 7.3],
// x in [0.01, 650]: 6.4e-9 for x < 2, 2.6e-10 from x = 2 on.
inline constexpr TTemmeAccuracy kTemmePublished{1e-10, 1e-30, 10000, TemmeGammasChebyshev};

// The largest order the kernel takes; it bounds the two recurrences.
inline constexpr double kTemmeMaxOrder = 1e6;

enum class ETemmeStatus {
    Converged,
    OutOfDomain,          // nu outside [0, kTemmeMaxOrder] or not x > 0
    RatioNotConverged,    // CF1
    SeriesNotConverged,   // Temme's series (x < 2)
    FractionNotConverged, // CF2 (x >= 2)
};

// I_nu(x) and K_nu(x) for 0 <= nu <= kTemmeMaxOrder and x > 0. Outside the
// representable range the recurrences leave NaN or infinity in I and K with the
// status Converged. Out of the domain, or when an iteration runs out of steps, I
// and K are left as they were.
ETemmeStatus BesselIKTemme(double nu, double x, const TTemmeAccuracy& accuracy, double& i,
                           double& k);

} // namespace tavix::specfun
