// Modified Bessel functions of integer and real order.
//
// Errors quoted below are the largest relative errors measured against mpmath
// (50 digits) on the reference tables of core/tests/data/specfun, which are dense
// near every breakpoint and at the ends of each range.

#include "tavix/core/BesselFunctions.h"

#include "BesselSupport.h"
#include "tavix/core/GammaFunctions.h"
#include "tavix/specfun/kernels/ScaledBessel.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"
#include "tavix/specfun/kernels/Temme.h"

#include <cmath>

namespace tavix {

using specfun_detail::GrowFactor;
using specfun_detail::kI0Asym;
using specfun_detail::kI1Asym;
using specfun_detail::kInf;
using specfun_detail::kNaN;
using specfun_detail::kPi;
using specfun_detail::Polynomial;

namespace {

constexpr double kMaxDouble = 1.79769e308; // the value the real-order routines give at x = 0

// The polynomial set, Abramowitz and Stegun 9.8.1 to 9.8.8, is the shared
// kernel's (specfun/kernels); only the ends of the range are the core's own.
// Measured errors inside the ranges: 3.3e-8 (I0, |x| < 3.75), 4.7e-7 (I0, to 600),
// 1.3e-8 and 5.5e-7 (I1), 6.4e-8 on (0, 2] and 1.5e-7 to 600 (K0), 2.3e-8 and
// 1.7e-7 (K1).
constexpr double kI0At600 = 6.1463e258;
constexpr double kI1At600 = 6.1412e258;

// ---------------------------------------------------------------------------
// Rational-fit set (our own fits; coefficients in ascending powers).

// K0, 0 < x < 0.32: (P(x^2) + ln(x) Q(x^2)) / D(x^2). Measured: 2.8e-12.
constexpr double kK0LogP[] = {225823.9163329263, 525289.6093008432, 6212.433531619628,
                              -654.0856045420923, 15.853990936108977};
constexpr double kK0LogQ[] = {-1947907.9096861572, -330476.4167164895, 2730.214675359178,
                              222.58320675565307, -11.285714285714285};
constexpr double kK0LogD[] = {1947907.9096861575, -156500.56070504984, 5958.86441205707,
                              -112.42419011035625, 1.0};
// K0, 0.32 <= x < 2.2: N(x)/M(x). Measured: 5.8e-11.
constexpr double kK0MidN[] = {2.3344660980908567,  60.50541365713139,  234.5033901901596,
                              105.62577333975447,  -75.58779547365842, 15.683108644297093,
                              -1.4886627107736734, 0.05686221189152927};
constexpr double kK0MidM[] = {
    0.4395421075672539, 20.69785765448437, 159.74174086689638, 332.14253637897525,
    223.04645332269433, 63.77511670346768, 10.588406151577841, 1.0};
// K0, 2.2 <= x <= 25: exp(-x) sqrt(pi/(2x)) S(1/x). Measured: 1.4e-10.
constexpr double kK0HighS[] = {0.999999987289618,    -0.12499899233550939, 0.07027926225714096,
                               -0.07263405143568875, 0.10516353499333504,  -0.172458907753874,
                               0.2598742173741917,   -0.29918479294652045, 0.2188469247380636,
                               -0.07393973216511379};
// K0, x > 25: A&S 9.7.2 (mu = 0) through x^-8. Measured on (25, 700]: 3.8e-11.
constexpr double kK0Asym[] = {1.0,
                              -0.125,
                              0.0703125,
                              -0.0732421875,
                              0.112152099609375,
                              -0.2271080017089844,
                              0.5725014209747314,
                              -1.7277275025844574,
                              6.074042001273483};

// K1, 0 < x < 0.32: logarithmic form over x D1(x^2). Measured: 6.9e-11.
constexpr double kK1LogD[] = {376748.57576672034, -42879.164914600835, 2469.851961158967,
                              -70.28234799490124, 1.0};
// K1, 0.32 <= x < 2.2: N(x)/M(x). Measured: 2.6e-11.
constexpr double kK1MidN[] = {34.840461064370004, 225.47881504391145, 305.1705666053306,
                              12.92333279026187,  -44.60464203386544, 10.562888779805652,
                              -1.044270759622081, 0.04035789331799906};
constexpr double kK1MidM[] = {
    0.001122314224941597, 34.7955365020271,  226.7842853035587, 364.7089287381862,
    207.31169827566663,   58.97483780072736, 9.166542338172867, 1.0};
// K1, 2.2 <= x <= 25: exp(-x) sqrt(pi/(2x)) S(1/x). Measured: 1.4e-10.
constexpr double kK1HighS[] = {1.0000000148712784,  0.3749988219232163,  -0.11714868350271927,
                               0.10182997481085994, -0.1360659313473101, 0.21423013217148562,
                               -0.3161881539903157, 0.3600816231269683,  -0.26179995777366927,
                               0.08813062235483167};
// K1, x > 25: A&S 9.7.2 (mu = 4) through x^-8. Measured on (25, 700]: 4.4e-11.
constexpr double kK1Asym[] = {1.0,
                              0.375,
                              -0.1171875,
                              0.1025390625,
                              -0.144195556640625,
                              0.2775764465332031,
                              -0.6765925884246826,
                              1.993531733751297,
                              -6.883914268109947};

// I0, 0 <= x < 0.32: power series through (x/2)^8, polynomial in x^2. Measured: 7.5e-13.
constexpr double kI0Series[] = {1.0, 0.25, 0.015625, 0.00043402777777777775, 6.781684027777777e-6};
// I0, 0.32 <= x < 2.2: N(x)/M(x). Measured: 3.6e-10.
constexpr double kI0MidN[] = {-12498.477860078689, -906.1813296053289, -2562.073352688275,
                              -204.77213633432612, -69.21352560406773, -8.132566716448142};
constexpr double kI0MidM[] = {-12498.478887774723, -906.1676198429494,  562.4716464583119,
                              21.99126334421675,   -14.943804247064554, 1.0};
// I0, 2.2 <= x <= 25: exp(x)/sqrt(2 pi x) N(x)/M(x). Measured: 8.1e-10.
constexpr double kI0HighN[] = {2595.9992321394957, -1638.9581680504225, 2229.1686540139003,
                               -688.790662748702,  245.0416433599487,   -8.875878360912676,
                               -1.051390902147781, 0.9999987825425249};
constexpr double kI0HighM[] = {
    2296.0151841837187, -1755.861805061846, 2278.009373663489,   -716.4399569803232,
    245.98929586856588, -8.792889321414524, -1.1765246486716139, 1.0};

// I1, 0 <= x < 0.32: x times the series through (x/2)^6, polynomial in x^2.
// Measured: 1.5e-10.
constexpr double kI1Series[] = {0.5, 0.0625, 0.0026041666666666665, 5.425347222222222e-5};
// I1, 0.32 <= x < 2.2: N(x)/M(x). Measured: 4.3e-10.
constexpr double kI1MidN[] = {0.00042851416731872063, -15684.41475446729, 396.77072792259213,
                              -1478.3912055118144,    28.490796522019636, -27.757758224061764};
constexpr double kI1MidM[] = {-31368.818505821455, 793.4844244833821,  964.4781174655518,
                              -42.46588495767026,  -12.42503082225426, 1.0};
// I1, 2.2 <= x <= 25: exp(x)/sqrt(2 pi x) N(x)/M(x). Measured: 5.3e-10.
constexpr double kI1HighN[] = {-98.41312725374226, 519.7236333205459,   -210.66844940663378,
                               371.40592029283283, -133.39333730017557, 52.88287023295682,
                               -7.962993349440098, 1.0000007747436865};
constexpr double kI1HighM[] = {
    333.72925793739114, 436.31378731206553, -80.18625837390334, 331.83439972669504,
    -115.2716826100127, 50.150643473068385, -7.587908490902058, 1.0};

constexpr double kI0At700 = 1.5296e302;
constexpr double kI1At700 = 1.5285e302;

double ExpSqrtFactor(double x) {
    return std::exp(-x) * std::sqrt(kPi / (2.0 * x));
}

// K0 from the rational fits; x = 0 gives +infinity.
double K0Fit(double x) {
    if (x >= 0.0 && x < 0.32) {
        const double g = x * x;
        const double l = std::log(x);
        return (Polynomial(kK0LogP, g) + l * Polynomial(kK0LogQ, g)) / Polynomial(kK0LogD, g);
    }
    if (x < 0.0) {
        return kNaN;
    }
    if (x < 2.2) {
        return Polynomial(kK0MidN, x) / Polynomial(kK0MidM, x);
    }
    if (x <= 25.0) {
        return ExpSqrtFactor(x) * Polynomial(kK0HighS, 1.0 / x);
    }
    return ExpSqrtFactor(x) * Polynomial(kK0Asym, 1.0 / x);
}

// K1 from the rational fits; x = 0 gives +infinity (the pole).
double K1Fit(double x) {
    if (x == 0.0) {
        return kInf;
    }
    if (x > 0.0 && x < 0.32) {
        const double g = x * x;
        const double l = std::log(x);
        const double num =
            376748.57576672034 + g * ((-158904.82556167291 + 188374.28788336017 * l) +
                                      g * ((-16488.130590781515 + 2107.203528119606 * l) +
                                           g * ((1080.7772454668357 - 463.9057438572346 * l) +
                                                g * (-31.55336681073197 + 28.0 * l))));
        return num / (x * Polynomial(kK1LogD, g));
    }
    if (x < 0.0) {
        return kNaN;
    }
    if (x < 2.2) {
        return Polynomial(kK1MidN, x) / Polynomial(kK1MidM, x);
    }
    if (x <= 25.0) {
        return ExpSqrtFactor(x) * Polynomial(kK1HighS, 1.0 / x);
    }
    return ExpSqrtFactor(x) * Polynomial(kK1Asym, 1.0 / x);
}

// I0 from the rational fits for x >= 0, without a cap.
double I0FitPositive(double x) {
    if (x < 0.32) {
        return Polynomial(kI0Series, x * x);
    }
    if (x < 2.2) {
        return Polynomial(kI0MidN, x) / Polynomial(kI0MidM, x);
    }
    if (x <= 25.0) {
        return GrowFactor(x) * (Polynomial(kI0HighN, x) / Polynomial(kI0HighM, x));
    }
    // A&S 9.7.1 (mu = 0) through x^-7. Measured on (25, 700): 4.7e-11.
    return GrowFactor(x) * Polynomial(kI0Asym, 1.0 / x);
}

// I1 from the rational fits for x >= 0, without a cap.
double I1FitPositive(double x) {
    if (x < 0.32) {
        return x * Polynomial(kI1Series, x * x);
    }
    if (x < 2.2) {
        return Polynomial(kI1MidN, x) / Polynomial(kI1MidM, x);
    }
    if (x <= 25.0) {
        return GrowFactor(x) * (Polynomial(kI1HighN, x) / Polynomial(kI1HighM, x));
    }
    // A&S 9.7.1 (mu = 4) through x^-7. Measured on (25, 700): 5.5e-11.
    return GrowFactor(x) * Polynomial(kI1Asym, 1.0 / x);
}

bool IsOrderZero(double a) {
    return a <= 1e-12;
}
bool IsOrderOne(double a) {
    return a >= 0.999999999999 && a <= 1.0;
}

// ---------------------------------------------------------------------------
// Temme's method for I_nu and K_nu, nu >= 0, x > 0, at full double precision
// (the shared kernel with kTemmeFull). Below x = 2 the Wronskian cancels for I
// (as 1/x), so I comes from its power series there. Measured against mpmath for
// -1 < nu < 1 on [1e-6, 700]: 1.2e-15 (I), 5.7e-15 (K). Every loop is bounded; a
// loop that does not converge gives NaN.

bool TemmeBesselIK(double nu, double x, double& ri, double& rk) {
    if (!(x > 0.0) || !(nu >= 0.0 && nu <= specfun::kTemmeMaxOrder)) {
        return false;
    }
    if (std::isinf(x)) {
        ri = kInf;
        rk = 0.0;
        return true;
    }
    return specfun::BesselIKTemme(nu, x, specfun::kTemmeFull, ri, rk) ==
           specfun::ETemmeStatus::Converged;
}

// K_nu for any real order by Temme's method (K is even in its order).
double TemmeK(double nu, double x) {
    double ri = 0.0;
    double rk = 0.0;
    return TemmeBesselIK(std::fabs(nu), x, ri, rk) ? rk : kNaN;
}

// I_nu(x) for nu >= 0 and 0 < x <= 2 by its power series (A&S 9.6.10): positive
// terms, so no digits are lost where the Wronskian of Temme's method cancels.
double PowerSeriesI(double nu, double x) {
    const double h = 0.5 * x;
    const double h2 = h * h;
    double term = std::pow(h, nu) / std::tgamma(nu + 1.0);
    double sum = term;
    for (int k = 1; k <= 100; ++k) {
        term *= h2 / (k * (nu + k));
        sum += term;
        if (term < 1e-17 * sum) {
            break;
        }
    }
    return sum;
}

// I_nu for any real order by Temme's method (the power series for x <= 2) and, for
// negative orders, the reflection formula.
double TemmeI(double nu, double x) {
    double ri = 0.0;
    double rk = 0.0;
    const double a = std::fabs(nu);
    if (!TemmeBesselIK(a, x, ri, rk)) {
        return kNaN;
    }
    if (x <= 2.0) {
        ri = PowerSeriesI(a, x);
    }
    if (nu >= 0.0 || a == std::floor(a)) {
        return ri;
    }
    return ri + (2.0 / kPi) * std::sin(a * kPi) * rk;
}

} // namespace

double BesselI0(double x) {
    if (std::fabs(x) < 600.0) {
        return specfun::BesselI0(x);
    }
    return std::isnan(x) ? kNaN : kI0At600;
}

double BesselI1(double x) {
    if (std::fabs(x) < 600.0) {
        return specfun::BesselI1(x);
    }
    if (std::isnan(x)) {
        return kNaN;
    }
    return x < 0.0 ? -kI1At600 : kI1At600;
}

// x <= 2: ln(0) gives +infinity at 0, ln of a negative number NaN.
double BesselK0(double x) {
    return specfun::BesselK0(x);
}

double BesselK1(double x) {
    return x == 0.0 ? kInf : specfun::BesselK1(x);
}

double BesselKn(double n, double x) {
    if (n == 0.0) {
        return K0Fit(x);
    }
    if (n == 1.0) {
        return K1Fit(x);
    }
    return kNaN;
}

double BesselIn(double n, double x) {
    if (std::isnan(x) || (n != 0.0 && n != 1.0)) {
        return kNaN;
    }
    const double ax = std::fabs(x);
    if (n == 0.0) {
        return ax >= 700.0 ? kI0At700 : I0FitPositive(ax);
    }
    const double value = ax >= 700.0 ? kI1At700 : I1FitPositive(ax);
    return x < 0.0 ? -value : value;
}

double BesselKnu(double nu, double x) {
    if (std::isnan(nu) || std::isnan(x)) {
        return kNaN;
    }
    if (x == 0.0) {
        return kMaxDouble;
    }
    if (x < 0.0) {
        return kNaN;
    }
    const double a = std::fabs(nu);
    // Orders 0 and 1 from the scaled functions the model kernels compute with
    // (a double's accuracy; 0 only once e^-x underflows, past 745).
    if (IsOrderZero(a)) {
        return x == kInf ? 0.0 : specfun::ScaledBesselK0(x) * std::exp(-x);
    }
    if (IsOrderOne(a)) {
        return x == kInf ? 0.0 : specfun::ScaledBesselK1(x) * std::exp(-x);
    }
    return TemmeK(a, x);
}

double BesselInu(double nu, double x) {
    if (std::isnan(nu) || std::isnan(x)) {
        return kNaN;
    }
    const double ax = std::fabs(x);
    // Orders 0 and 1 from the scaled functions the model kernels compute with
    // (+infinity once e^x overflows, past 709.78).
    if (nu >= 0.0 && IsOrderZero(nu)) {
        return ax == kInf ? kInf : specfun::ScaledBesselI0(ax) * std::exp(ax);
    }
    if (IsOrderOne(std::fabs(nu))) {
        const double value = ax == kInf ? kInf : specfun::ScaledBesselI1(ax) * std::exp(ax);
        return x < 0.0 ? -value : value;
    }
    if (x == 0.0) {
        return nu > 0.0 ? 0.0 : kMaxDouble;
    }
    if (x < 0.0) {
        return kNaN;
    }
    return TemmeI(nu, x);
}

// Large-argument expansion coefficient a_k(nu) = prod_{j=1..k} (4nu^2 - (2j-1)^2) /
// (k! 8^k), A&S 9.7.1 and 9.7.2.
namespace {
double AsymptoticSum(double nu, double x, int terms, bool alternate) {
    const double m = 4.0 * nu * nu;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < terms; ++k) {
        const double odd = 2.0 * k - 1.0;
        term *= (m - odd * odd) / (8.0 * k * x);
        sum += (alternate && (k % 2 == 1)) ? -term : term;
    }
    return sum;
}
} // namespace

double BesselInuSeries(double nu, double x) {
    if (std::isnan(nu) || std::isnan(x)) {
        return kNaN;
    }
    if (x > 20.0) {
        // A&S 9.7.1 through x^-7. Measured for -1 < nu < 1 on (20, 700]: 3.2e-10.
        return GrowFactor(x) * AsymptoticSum(nu, x, 8, true);
    }
    // A&S 9.6.10: (x/2)^nu sum (x/2)^2k / (k! Gamma(nu+k+1)), Gamma from
    // GammaFunction (Lanczos). Measured for -1 < nu < 1 on (0, 20]: 5.3e-9 (the
    // error of GammaFunction below 1).
    constexpr int maxTerms = 500;
    const double h = 0.5 * x;
    const double h2 = h * h;
    double sum = 0.0;
    for (int k = 0; k < maxTerms; ++k) {
        const double term = std::pow(h2, k) / (Factorial(k) * GammaFunction(nu + k + 1.0));
        if (std::fabs(term) <= 1e-9) {
            return std::pow(h, nu) * sum;
        }
        sum += term;
    }
    return kNaN;
}

double BesselKnuSeries(double nu, double x) {
    if (std::isnan(nu) || std::isnan(x)) {
        return kNaN;
    }
    if (nu == 0.0) {
        return BesselK0(x);
    }
    if (nu == 1.0 || nu == -1.0) {
        return BesselK1(x);
    }
    if (x >= 20.0) {
        // A&S 9.7.2 through x^-8. Measured for -1 < nu < 1 on [20, 700]: 4.0e-11.
        return std::sqrt(kPi / (2.0 * x)) * std::exp(-x) * AsymptoticSum(nu, x, 9, false);
    }
    if (x < 0.0) {
        return kNaN;
    }
    // Near a nonzero integer order the two I values of the reflection formula agree
    // in more and more digits (8e-7 lost at |nu| = 0.999); Temme's method there.
    const double a = std::fabs(nu);
    const double nearest = std::round(a);
    const bool nearNonzeroInteger = nearest != 0.0 && std::fabs(a - nearest) < 0.02;
    if (x < 2.0 && !nearNonzeroInteger) {
        // A&S 9.6.2 over the power series. Measured for 0.2 <= |nu| <= 0.9 on
        // (0, 2): 1.3e-8 (cancellation grows as exp(2x)).
        return 0.5 * kPi * (BesselInuSeries(-nu, x) - BesselInuSeries(nu, x)) / std::sin(nu * kPi);
    }
    if (x == 0.0) {
        return kInf;
    }
    // Temme's method where the reflection formula cancels (x >= 2, orders near a
    // nonzero integer) and for integer orders, where it divides by sin(nu pi) = 0.
    return TemmeK(nu, x);
}

} // namespace tavix
