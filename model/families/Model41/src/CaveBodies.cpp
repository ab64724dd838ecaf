#include "tavix/families/Model41/CaveBodies.h"

#include "tavix/core/BesselRatios.h"
#include "tavix/families/common/ScaledBessel.h"

#include <cmath>
#include <limits>

namespace tavix::Model41 {

namespace {

// Beyond this outer argument K1/I1 (about pi e^(-2a)) leaves the range of doubles
// where the inner one may not have.
constexpr double FitRange = 300.0;

// 1 - tanh(d)/d = sum over n >= 1 of c_n d^(2n), the coefficients
// -2^(2n+2) (2^(2n+2) - 1) B_(2n+2)/(2n+2)! (B the Bernoulli numbers); below
// d = 0.25 the twelve terms leave less than 1e-17 of the sum.
double OneLessTanhRatio(double d) {
    if (d >= 0.25) {
        return 1.0 - std::tanh(d) / d;
    }
    constexpr double c[] = {0.3333333333333333,     -0.13333333333333333,  0.05396825396825397,
                            -0.021869488536155203,  0.008863235529902197,  -0.003592128036572481,
                            0.0014558343870513183,  -0.000590027440945586, 0.00023912911424355248,
                            -9.691537956929451e-05, 3.927832388331683e-05, -1.5918905069328964e-05};
    const double z = d * d;
    double sum = 0.0;
    for (int n = 11; n >= 0; --n) {
        sum = sum * z + c[n];
    }
    return sum * z;
}

} // namespace

double ClosedCylinderTerm(double a, double r) {
    if (!(a > r && r > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (a <= FitRange) {
        const double outer = BesselK1OverI1Fit(a);
        return (outer / BesselK1OverI0Fit(r) + BesselK0OverK1Fit(r)) /
               (outer / BesselK1OverI1Fit(r) - 1.0);
    }
    const families::TScaledBessel in = families::ScaledBessel(r);
    const families::TScaledBessel out = families::ScaledBessel(a);
    const double wall = std::exp(2.0 * (r - a));
    return -(in.K0 * out.I1 + in.I0 * out.K1 * wall) / (in.K1 * out.I1 - in.I1 * out.K1 * wall);
}

double ClosedShellTerm(double a, double b) {
    const double d = a - b;
    if (!(d > 0.0 && b > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double g = OneLessTanhRatio(d);
    return (b + d * g) / (d * (g + (1.0 - g) * a * b));
}

} // namespace tavix::Model41
