#pragma once
// Numerical inversion of Laplace-space well-test solutions by the Stehfest sum
//   f(t) ~ ln2/t * sum_{i=1..N} V_i F(i ln2 / t),
// with N = 8 (the default of every model), 10, 12, 14 or 16. The weights are those
// of Stehfest's formula
//   V_i = (-1)^(N/2+i) sum_{k=floor((i+1)/2)}^{min(i,N/2)}
//         k^(N/2) (2k)! / ((N/2-k)! k! (k-1)! (i-k)! (2k-i)!),
// the N = 8 to 14 weights as the doubles nearest the exact fractions, the N = 16
// weights rounded to 15 significant digits. In double precision N = 8 recovers
// smooth well-test responses to about 1e-3 relative (2e-3 in the transition
// from storage to radial flow at large CD e^2S), N = 14 to about 5e-5 and
// N = 16 to about 2e-5 on kernels accurate to rounding; the weights grow by
// some 20 times every two terms (3.6e9 at N = 16), so that a kernel's rounding
// comes out multiplied by up to that much.

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace tavix {

inline constexpr std::array<double, 8> StehfestWeights8 = {-1.0 / 3.0,     145.0 / 3.0,    -906.0,
                                                           16394.0 / 3.0,  -43130.0 / 3.0, 18730.0,
                                                           -35840.0 / 3.0, 8960.0 / 3.0};

// Ten terms, for changing-storage humps that eight do not follow, on kernels
// accurate to about 1e-11 (the weights reach 4e5).
inline constexpr std::array<double, 10> StehfestWeights10 = {
    1.0 / 12.0,      -385.0 / 12.0,   1279.0,           -46871.0 / 3.0, 505465.0 / 6.0,
    -473915.0 / 2.0, 1127735.0 / 3.0, -1020215.0 / 3.0, 328125.0 / 2.0, -65625.0 / 2.0};

// Twelve terms, for kernels accurate to about 1e-12 (the weights reach 8e6).
inline constexpr std::array<double, 12> StehfestWeights12 = {
    -1.0 / 60.0,       961.0 / 60.0,       -1247.0,          82663.0 / 3.0,     -1579685.0 / 6.0,
    13241387.0 / 10.0, -58375583.0 / 15.0, 21159859.0 / 3.0, -16010673.0 / 2.0, 11105661.0 / 2.0,
    -10777536.0 / 5.0, 1796256.0 / 5.0};

// Fourteen terms, the doubles nearest the exact fractions (the weights reach
// 1.7e8): kernels accurate to about 1e-15 keep 1e-7 of the sum.
inline constexpr std::array<double, 14> StehfestWeights14 = {
    1.0 / 360.0,         -461.0 / 72.0,        18481.0 / 20.0,      -6227627.0 / 180.0,
    4862890.0 / 9.0,     -131950391.0 / 30.0,  189788326.0 / 9.0,   -2877521087.0 / 45.0,
    2551951591.0 / 20.0, -2041646257.0 / 12.0, 4509824011.0 / 30.0, -169184323.0 / 2.0,
    824366543.0 / 30.0,  -117766649.0 / 30.0};

inline constexpr std::array<double, 16> StehfestWeights16 = {
    -0.000396825396825397, 2.13373015873016, -551.016666666667, 33500.1611111111,
    -812665.111111111,     10076183.7666667, -73241382.9777778, 339059632.073016,
    -1052539536.27857,     2259013328.58333, -3399701984.43333, 3582450461.7,
    -2591494081.36667,     1227049828.76667, -342734555.428571, 42841819.4285714};

// The weights for N terms (8, 10, 12, 14 or 16); any other N throws
// std::invalid_argument.
std::span<const double> StehfestWeights(int termCount);

// ---- The number of terms from an error budget ------------------------------
// The worst relative error in pD of the sum with `Terms` terms over the
// members a fit lands on most (the homogeneous well, its sealing fault and its
// closed circle, the pseudo-steady dual-porosity well) at skins -5 to 20 and
// storages 1 to 1e4, tD 1e-2 to 1e9, against mpmath's inversion at 20 digits
// (model/factory/tests/InversionBudgetTest.cpp measures them again on every run).
// Few terms lose the storage-to-radial transition at large CD e^2S, many lose
// the kernels' last digits to the weights.
struct TStehfestAccuracy {
    int Terms = 0;
    double WorstError = 0.0;
};
inline constexpr std::array<TStehfestAccuracy, 5> MeasuredStehfestAccuracy = {{
    {8, 2.1e-3},
    {10, 5.3e-4},
    {12, 1.8e-4},
    {14, 4.7e-5},
    {16, 1.6e-5},
}};

// The relative error in pD the inversion of those members may leave: well
// below a gauge's resolution on the pressures a fit compares (1e-4 of a 10 MPa
// drop is 1 kPa).
inline constexpr double PressureInversionBudget = 1e-4;

// The fewest terms whose measured worst error is within `budget`; a budget no
// count meets takes the most accurate count.
constexpr int StehfestTermsFor(double budget) {
    const TStehfestAccuracy* best = &MeasuredStehfestAccuracy[0];
    for (const TStehfestAccuracy& each : MeasuredStehfestAccuracy) {
        if (each.WorstError <= budget) {
            return each.Terms;
        }
        if (each.WorstError < best->WorstError) {
            best = &each;
        }
    }
    return best->Terms;
}

// The Stehfest sum of F at t > 0 with N terms. F is called N times with
// s = i ln2 / t, i = 1..N, in that order.
template <class TFunction>
double StehfestSum(TFunction&& laplaceFunction, double t, int termCount = 8) {
    const std::span<const double> weights = StehfestWeights(termCount);
    const double a = std::numbers::ln2 / t;
    double sum = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i] * laplaceFunction(static_cast<double>(i + 1) * a);
    }
    return a * sum;
}

// ---- Transforms of the inverted pressure -----------------------------------
// The log transform of the coal-bed desorption models: -ln(1 - gamma pw)/gamma
// when gamma != 0 and 1 - gamma pw > 0; otherwise NaN (no value).
double CoalBedLogTransform(double pw, double gamma);
// The log transform of the stress-sensitive models: -0.5 ln((1 - gamma pw)^2)/gamma
// with gamma raised to 1e-5 when it is below 1e-5 (which also stands in for an
// undefined gamma), for 1 - gamma pw > 0; NaN (no value) from 1 - gamma pw = 0 on,
// where the squared form would fall back and change sign.
double StressSensitiveLogTransform(double pw, double gamma);

} // namespace tavix
