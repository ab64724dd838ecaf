/*
 * Evaluates the Bessel-function means, integrals and layer series from which the cave kernels
 * build their pressures. DiscIntegral, the centre and rim means and the chord integral change
 * formula with the size of the argument: a power series with a logarithm near zero, then rational
 * fits or scaled Bessel functions, and inverse powers where the argument is large. CaveLayerSum
 * alone builds on another function here: three calls of LayerSineSum give the part of its series
 * that falls only like 1/n^3, and a loop adds the exponentially decaying rest. No state is kept
 * between calls, so their order does not matter.
 */
#include "tavix/families/ModelFD/CaveFunctions.h"

#include "tavix/families/common/ScaledBessel.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::ModelFD {

namespace {

// A quiet NaN passes through later sums and products, so one argument out of range marks the whole
// result.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;
constexpr double EulerGamma = 0.57721566490153286061;

// c[0] + c[1] x + ... + c[N-1] x^(N-1).
template <int N>
double Poly(const double (&c)[N], double x) {
    // Horner's rule from the highest power, the last entry, downwards: {2, 3, 4} at x = 10 gives
    // 4, then 43, then 432. The tables below must therefore stay in ascending powers; the 1.0 that
    // closes each denominator belongs to its top power.
    double r = c[N - 1];
    for (int k = N - 2; k >= 0; --k) {
        r = r * x + c[k];
    }
    return r;
}

} // namespace

double DiscIntegral(double g) {
    // The negated comparison also catches NaN; a plain g < 0.0 would let it through to the series.
    if (!(g >= 0.0)) {
        return NaN;
    }
    // At zero the series would multiply y = 0 by an infinite logarithm and give NaN, so the limit
    // is returned directly.
    if (g == 0.0) {
        return 0.0;
    }
    if (g > 2.0) {
        return 1.0 - g * families::ScaledBesselK1(g) * std::exp(-g);
    }
    // 1 - g K1(g) = sum_k y^(k+1)/(k! (k+1)!) (H_k + H_(k+1) - 2 gamma - 2 ln(g/2)),
    // y = g^2/4, H_k the harmonic numbers (A&S 9.6.11 with x I1(x) taken out).
    const double y = 0.25 * g * g;
    // Not a base-2 logarithm: this is the part of the bracket that stays the same for every k.
    const double log2 = -2.0 * EulerGamma - 2.0 * std::log(0.5 * g);
    double term = y; // y^(k+1)/(k! (k+1)!)
    double hk = 0.0; // H_k
    double sum = 0.0;
    // With g <= 2, y is at most 1 and the factorials shrink the terms quickly, so 30 is only an
    // upper bound. At g = 2 the terms are -0.154, 0.673, 0.182, 0.019 and 0.001, together 0.720,
    // which is 1 - 2 K1(2).
    for (int k = 0; k < 30; ++k) {
        const double hk1 = hk + 1.0 / (k + 1);
        const double add = term * (hk + hk1 + log2);
        sum += add;
        // A term this small lies below double rounding and cannot change the sum. The strict
        // comparison never stops at the first term, where add equals sum, even if the bracket
        // happens to be near zero there.
        if (std::abs(add) < 1e-18 * std::abs(sum)) {
            break;
        }
        term *= y / ((k + 1.0) * (k + 2.0));
        hk = hk1;
    }
    return sum;
}

// Equals 2 DiscIntegral(x)/x^2, evaluated separately through fits, so a change to either function
// can be checked against the other.
double CaveCentreMeanK0(double x) {
    if (!(x > 0.0)) {
        return NaN;
    }
    const double scale = 2.0 / (x * x);
    // The branches run from large x down, each relying on the earlier ones having returned;
    // reordering them would use a fit outside its interval. Here x K1(x) is already below 1e-10,
    // so dropping it stays within the stated error.
    if (x > 25.0) {
        return scale;
    }
    if (x > 2.0) {
        constexpr double p[] = {-1.4149299327660665, -18.13421286179104,  -57.487646247800626,
                                -62.23427963027925,  -19.536371254086976, 2.5124488171817743,
                                1.2533141382303372};
        constexpr double q[] = {-0.1529793690285883,
                                -6.1681436481640874,
                                -31.450006570263465,
                                -43.53667690360135,
                                -16.081699300463256,
                                1.6296441651138323,
                                1.0};
        return scale * (1.0 - std::exp(-x) * std::sqrt(x) * Poly(p, x) / Poly(q, x));
    }
    if (x > 0.3) {
        constexpr double n[] = {10.429655864024529, 95.01252066061716,  178.45904331351014,
                                39.27105063538782,  -32.60539089589463, 5.52382579039584,
                                -0.3171637572528149};
        constexpr double m[] = {10.425633419653375,
                                95.25908583514341,
                                198.31640125955587,
                                134.94718182277572,
                                43.631284198721055,
                                7.814314010135195,
                                1.0};
        return scale * (1.0 - Poly(n, x) / Poly(m, x));
    }
    // Below 0.3, 1 - x K1(x) would be a small difference of nearly equal numbers, then magnified
    // by 2/x^2. The series has that division done already: at x = 0.1 its leading part is 2.3026 +
    // 0.6159, and the x^2 term brings it to 2.923.
    const double l = std::log(x);
    const double y = x * x;
    return -2.0 * (0.5 * l - 0.3079657578292062 +
                   y * (0.0625 * l - 0.08537071972865078 +
                        y * (0.0026041666666666665 * l - 0.00464218276647156 +
                             y * (5.425347222222222e-5 * l - 0.00011253607036630565))));
}

// The argument is the diameter times sqrt(s), not the radius, so the kernels pass 2 r q here but r
// q to CaveCentreMeanK0.
double CaveRimMeanK0(double x) {
    if (!(x > 0.0)) {
        return NaN;
    }
    // The leading behaviour is 4/x^2: at x = 50 that is 0.0016, and the next term lowers it to
    // 0.001568.
    if (x > 43.0) {
        const double d = 1.0 / x;
        const double dd = d * d;
        return dd * (4.0 + d * (-4.0 + dd * (-6.0 + dd * (-67.5 - 1968.75 * dd))));
    }
    // This fit has degree 2 over degree 5 and so would fall like 1/x^3, while the function falls
    // like 1/x^2. It holds only inside its interval, and the bound at 43 cannot be raised without
    // fitting again.
    if (x > 15.0) {
        constexpr double p[] = {-1770048195.52448, 73047674.884206, 71532864.85107};
        constexpr double q[] = {-462833024.702486, -367719867.549015, -406902927.325301,
                                36158695.7216715,  17883034.8702911,  1.0};
        return Poly(p, x) / Poly(q, x);
    }
    if (x > 5.0) {
        constexpr double p[] = {4199.5445240181, -358.44821832996, 320.22577959829,
                                -23.651508848182, 4.0010839826448};
        constexpr double q[] = {1923.3169542977,
                                1540.14954750276,
                                914.43033588715,
                                -0.037812104744357,
                                74.39923069641,
                                -4.8904753135622,
                                1.0};
        return Poly(p, x) / Poly(q, x);
    }
    if (x > 0.5) {
        constexpr double p[] = {70.67219880603018,  876.7059812960649, 1456.0204723817055,
                                200.17070816708653, 30.91704167992375, 3.9173792760147625};
        constexpr double q[] = {
            13.311827429008044, 305.42394830940907, 1080.6833396414245, 966.4831884716978,
            319.6790158935291,  72.30031869977351,  7.8728317462979716, 1.0};
        return Poly(p, x) / Poly(q, x);
    }
    const double l = std::log(x);
    const double y = x * x;
    return 0.8090786962183577 - l +
           y * (0.13835112777047104 - 0.09375 * l +
                y * (0.006051688464252468 - 0.003255208333333333 * l +
                     y * (0.0001265650222794865 - 5.933973524305556e-5 * l +
                          y * (1.5666427385728257e-6 - 6.675720214843751e-7 * l))));
}

// A point on the rim itself, a = 1, is refused here; its mean is CaveRimMeanK0(2 z).
double CaveOffsetMeanK0(double z, double a) {
    if (!(z > 0.0) || !(a > 1.0) || !std::isfinite(z) || !std::isfinite(a)) {
        return NaN;
    }
    // (2/z) I1(z) K0(a z) = (2/z) I1e(z) K0e(a z) e^-((a - 1) z).
    const double az = a * z;
    // Since a > 1 the exponent is negative and the product stays finite. At z = 800, a = 1.5 the
    // plain I1 would overflow and K0 underflow to zero, giving NaN, whereas the scaled pair leaves
    // a factor e^-400.
    return 2.0 / z * families::ScaledBesselI1(z) * families::ScaledBesselK0(az) * std::exp(z - az);
}

// Tied to the rim mean by F(x) = (pi/2)(1 - x^2 CaveRimMeanK0(x)/4). For large x that difference
// cancels, which is why F has approximations of its own: at x = 50 the bracket is only 0.0200 and
// F is 0.0314.
double CaveChordIntegral(double x) {
    if (!(x > 0.0)) {
        // The chord length vanishes with x and the integrand x sin t K1(x sin t) tends to 1, hence
        // pi/2. NaN fails both comparisons and comes back as NaN.
        return x <= 0.0 ? Pi / 2.0 : NaN;
    }
    if (x > 40.0) {
        const double y = 1.0 / (x * x);
        return (1.5707963267948966 +
                y * (2.356194490192345 +
                     y * (26.50718801466388 +
                          y * (773.1263170943632 +
                               y * (42618.58822982677 + 3797316.211277565 * y))))) /
               x;
    }
    if (x > 25.0) {
        constexpr double p[] = {-7.4519100870129, -8.3074407568993, 1.57079513166558};
        constexpr double q[] = {7.5629695774451, -6.2341906263025, -5.28881656924006, 1.0};
        return Poly(p, x) / Poly(q, x);
    }
    if (x > 10.0) {
        constexpr double p[] = {34694.567766956, -2375.4222899824, -1025.1219897656,
                                354.79982083713, -32.639840653172, 1.570834743677};
        constexpr double q[] = {-13434.3500605149,
                                25407.851568292,
                                -2036.9636528254,
                                -613.17436387271,
                                224.13769248573,
                                -20.775498410995,
                                1.0};
        return Poly(p, x) / Poly(q, x);
    }
    if (x > 5.0) {
        constexpr double p[] = {2225.4162551624, -154.059352435279, 112.993074152431,
                                -6.426088612128, 1.58372404668868};
        constexpr double q[] = {1154.09940432204, 523.253093376523, 49.6055359753448,
                                58.482404465136,  -3.5962347392048, 1.0};
        return Poly(p, x) / Poly(q, x);
    }
    if (x > 0.5) {
        constexpr double p[] = {-13291.336481248, -58702.199845545, -44111.244840507,
                                3604.7528185753,  -1343.2226870887, 11.309702693142};
        constexpr double q[] = {
            -8455.5208561292, -37565.860956645, -35085.497593216, -11270.575930158,
            -2505.6251186069, -238.42646213684, -31.665216766373, 1.0};
        return Poly(p, x) / Poly(q, x);
    }
    const double g = std::log(x);
    const double y = x * x;
    return 1.5707963267948966 +
           y * (0.39269908169872414 * g - 0.31772446102695007 +
                y * (0.03681553890925539 * g - 0.05433036082744683 +
                     y * (0.0012783173232380344 * g - 0.002376492502638706 +
                          y * (2.3302659538193334e-5 * g - 4.970196802433291e-5))));
}

// FractureCaveSandface calls this only for x up to 0.2, the range of the fit. Forming pi - 2F from
// CaveChordIntegral would lose its digits there: at x = 1e-8 the difference is about 1.5e-15, only
// a few rounding units of pi.
double SmallCaveChordRatio(double x) {
    if (!(x > 0.0)) {
        return NaN;
    }
    // The coefficient tables are polynomials in ln x, combined by powers of x^2; they are not
    // polynomials in x.
    const double g = std::log(x);
    const double y = x * x;
    constexpr double n1[] = {0.0029155458923806185, -0.01569535799633797, 0.03431540347605637,
                             -0.039005557814618536, 0.024389546644416515, -0.00801529509738679,
                             0.0010918511284722216};
    constexpr double n2[] = {-0.024416176364885283, 0.1502876460708425,   -0.3795025291849977,
                             0.5023893066722875,    -0.36729512971329675, 0.14065888934150061,
                             -0.022135416666666664};
    constexpr double n3[] = {0.1918653387373301,
                             -1.3157150716900312,
                             3.7344545676708414,
                             -5.608743288462411,
                             4.693520264066433,
                             -2.070427066491305,
                             0.375};
    constexpr double n4[] = {-1.1220303051857377,
                             8.320799772112052,
                             -25.710724466617272,
                             42.37037276561513,
                             -39.27650020046384,
                             19.417888709240586,
                             -4.0};
    constexpr double q[] = {
        -0.2269527041092909, 1.963553034075043,  -7.280699800598051, 14.99792260552675,
        -18.537038084956627, 13.746775070162348, -5.663550873528504, 1.0};
    return (Poly(n4, g) + y * (Poly(n3, g) + y * (Poly(n2, g) + y * Poly(n1, g)))) / Poly(q, g);
}

double LayerSineSum(double s, double x, double h) {
    const double a = std::sqrt(s);
    const double u = a * h;
    // v runs from 1 at x = 0 through 0 at x = h to -1 at x = 2h, and the sum is odd in v, so it
    // vanishes at all three points.
    const double v = 1.0 - x / h;
    // For small u the closed form subtracts nearly equal numbers and divides by s. The series
    // keeps a finite limit even at s = 0: with x = h/2 it gives 0.5 h^3 times 0.5 times 0.75/6, or
    // h^3/32.
    if (u < 1.0) {
        // (h^3/2) v [sum_j>=1 u^(2j-2) (1 - v^(2j))/(2j+1)!] / (sinh(u)/u): the
        // bracket's terms are all of one sign, so nothing cancels.
        const double uu = u * u;
        const double vv = v * v;
        double num = 0.0;
        double den = 1.0;
        double uPow = 1.0; // u^(2j-2)
        double vPow = vv;  // v^(2j)
        double fact = 6.0; // (2j+1)!
        for (int j = 1; j <= 14; ++j) {
            num += uPow * (1.0 - vPow) / fact;
            den += uPow * uu / fact;
            uPow *= uu;
            vPow *= vv;
            // Carries (2j+1)! on to (2j+3)!: 6 times 4 times 5 is 120. With u < 1 the fourteenth
            // term is far below rounding, so no convergence test is needed.
            fact *= (2.0 * j + 2.0) * (2.0 * j + 3.0);
        }
        return 0.5 * h * h * h * v * num / den;
    }
    // sinh(a(h - x))/sinh(a h) = (e^-ax - e^-a(2h - x))/(1 - e^-2ah).
    const double ratio = (std::exp(-a * x) - std::exp(-a * (2.0 * h - x))) / -std::expm1(-2.0 * u);
    return h * (v - ratio) / (2.0 * s);
}

namespace {

// cos and sin of an angle, turned on by another.
struct TRotation {
    double Cos;
    double Sin;
    // Adds the two angles by the addition formulas, with multiplications in place of new calls of
    // cos and sin.
    TRotation Turn(const TRotation& by) const {
        return {Cos * by.Cos - Sin * by.Sin, Sin * by.Cos + Cos * by.Sin};
    }
};

} // namespace

TLayerSum CaveLayerSum(double s, double z1, double z2, double h, double rc, int maxTerms) {
    const double zm = 0.5 * (z1 + z2);
    const double half = 0.5 * (z2 - z1);
    // c_n = 2 pi (sin(lambda (z2 + zm)) - sin(lambda (z1 + zm)) + 2 sin(lambda half)):
    // the part with D = 1 in closed form.
    double sum = 2.0 * Pi *
                 (LayerSineSum(s, z2 + zm, h) - LayerSineSum(s, z1 + zm, h) +
                  2.0 * LayerSineSum(s, half, h));
    // The rest, D(g) - 1 = -g K1(g), until it no longer counts: from g = 36 on a
    // term is below e^-36 (2e-16) of the first ones. The cosine and sines of
    // lambda_n zm, lambda_n z1, lambda_n z2 by rotation through their angles
    // (n pi/h times each), taken afresh every 32 terms.
    constexpr double Last = 36.0;
    const double lambdaLast = Last / rc;
    // Solves g_n = 36 for n. With h = 100, rc = 10 and s = 0.01 this is 114.55, rounded up to 115.
    // If s alone already puts g beyond 36, the count is 0 and the closed form is the whole result.
    const double count = lambdaLast * lambdaLast > s
                             ? std::ceil(h / Pi * std::sqrt(lambdaLast * lambdaLast - s))
                             : 0.0;
    // Tested while count is still a double, before the cast to int in the loop, so that a huge
    // count is refused rather than overflowing the cast.
    if (count > maxTerms) {
        return {NaN, -1};
    }
    const double step = Pi / h;
    const TRotation m{std::cos(step * zm), std::sin(step * zm)};
    const TRotation a{std::cos(step * z1), std::sin(step * z1)};
    const TRotation b{std::cos(step * z2), std::sin(step * z2)};
    // On entry to step n, at, low and high hold the angles n pi/h times zm, z1 and z2; both
    // branches at the loop's end must restore this for n + 1.
    TRotation at = m;
    TRotation low = a;
    TRotation high = b;
    int n = 1;
    for (; n <= static_cast<int>(count); ++n) {
        const double lambda = n * step;
        const double e = s + lambda * lambda;
        const double g = rc * std::sqrt(e);
        // Rounding up can admit one term too many, which this test drops: in the example above n =
        // 115 has g just over 36.
        if (g > Last) {
            break;
        }
        const double c = 4.0 * Pi * at.Cos * (high.Sin - low.Sin);
        // Subtracted because D(g) - 1 is -g K1(g); the exponential turns the scaled K1 back into
        // K1.
        sum -= c * g * families::ScaledBesselK1(g) * std::exp(-g) / (lambda * e);
        if (n % 32 == 0) {
            // Afresh every 32 terms, so the rotations' rounding does not build up.
            const double next = (n + 1) * step;
            at = {std::cos(next * zm), std::sin(next * zm)};
            low = {std::cos(next * z1), std::sin(next * z1)};
            high = {std::cos(next * z2), std::sin(next * z2)};
        } else {
            at = at.Turn(m);
            low = low.Turn(a);
            high = high.Turn(b);
        }
    }
    // n is one past the last term added, whether the loop broke off or ran out, so the example
    // reports 114.
    return {sum, n - 1};
}

} // namespace tavix::ModelFD
