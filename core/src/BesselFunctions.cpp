// Modified Bessel functions of order 0 and 1.
//
// Errors quoted below are the largest relative errors measured against mpmath
// (50 digits) on the reference tables of core/tests/data/specfun, which are dense
// near every breakpoint and at the ends of each range.

#include "tavix/core/BesselFunctions.h"

#include "BesselSupport.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"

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

} // namespace tavix
