/*
 * Turns measured pressures of a condensate gas well into pressures at the well's full depth. Each
 * reading in the flowing or shut-in window starts a segment-by-segment march down the hole, where
 * each segment takes a temperature at its middle, then a deviation factor at that temperature,
 * then a closed-form pressure step. Shut-in readings use the same march without friction and with
 * a temperature that depends on the time since shut-in. The flowing readings are handled first,
 * because their last pressure is what the shut-in pressures are compared with.
 */
#include "tavix/wellbore/CondensateConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavix {

namespace {

// Coefficients of the z fits: for each region, rows from the highest power of
// ppr down to ppr^0, each row the coefficients of Tpr^6 ... Tpr^0.
using TRow = std::array<double, 7>;
// Rows must hold TopPower + 1 entries: the evaluation lowers the power by one per row, so the last
// row has to land on ppr^0.
struct TRegion {
    int TopPower;
    std::vector<TRow> Rows;
};

const std::array<TRegion, 6>& Regions() {
    // Built once, on the first call. The order is the region number minus one, so moving an entry
    // means renumbering CondensateZRegion too.
    static const std::array<TRegion, 6> regions = {{
        {6,
         {{0, 0, 0.0016473253, -0.0146114184, 0.0475274656, -0.067075771, 0.034618145},
          {0, 0, -0.0229859555, 0.204085706, -0.6644150747, 0.9382578115, -0.4844210799},
          {0, 0, 0.1111394368, -0.9865137646, 3.20900952, -4.5239800498, 2.3295990023},
          {0, 0, -0.2094485279, 1.8488625222, -5.9679016788, 8.3218347189, -4.2215704727},
          {0, 0, 0.1355945748, -1.1671265013, 3.6422385658, -4.8492897172, 2.3132729772},
          {0, 0, -0.1096347504, 0.9901808887, -3.3141595446, 4.924581195, -2.802706215},
          {0, 0, 0.0253159834, -0.2116591283, 0.6391671392, -0.8206104172, 1.3753755471}}},
        {2,
         {{0, 0, 344.09397922379, -1536.27451048601, 2557.38540613578, -1879.42667748251,
           513.82138916368},
          {0, 0, -445.8808811979, 2016.41973092931, -3409.01495384261, 2553.46463833851,
           -715.16521324379},
          {0, 0, 27.63594024318, -124.58057992837, 209.88911172567, -156.58827909801,
           44.63445263641}}},
        {6,
         {{0, 0, 0, 2.4022772054, -8.1790277964, 9.2403180935, -3.4636506732},
          {0, 0, 0, -54.2376736812, 185.0744207839, -209.5883311823, 78.761290247},
          {0, 0, 0, 492.5654186078, -1684.4596783944, 1912.0090609194, -720.2672768417},
          {0, 0, 0, -2295.3453341364, 7867.6104138199, -8952.0167149818, 3380.7466699922},
          {0, 0, 0, 5766.4144424767, -19816.3647131134, 22608.7117390521, -8561.9898714384},
          {0, 0, 0, -7371.517654565, 25411.3595824411, -29086.9630663022, 11052.4342062749},
          {0, 0, 0, 3721.7192076316, -12880.4663827836, 14806.6858848422, -5651.2636018419}}},
        {1,
         {{-0.0313, 0.3624, -1.70775, 4.1805, -5.54447, 3.63655, -0.77345},
          {0.1878, -2.1744, 10.3581, -26.0386, 36.1491, -25.2473, 6.8141}}},
        {1,
         {{0, 0, -0.002225, 0.0108, 0.015225, -0.153225, 0.241575},
          {0, 0, 0.1045, -0.8602, 2.3695, -2.1065, 0.6299}}},
        {1,
         {{0, 0, 0.0155, -0.145836, 0.5153091, -0.8322091, 0.5711},
          {0, 0, -0.1416, 1.34712, -4.77535, 7.72285, -4.2068}}},
    }};
    return regions;
}

constexpr double Roughness = 1.524e-5; // m
constexpr double KelvinOffset = 273.1;

// The mass rate of the well stream (kg/s): condensate at 1000 gamma_o kg/m3 and
// dry gas at 1.29 gamma_g kg/m3.
double MassRate(const TCondensateInputs& in) {
    return (1000.0 * in.OilGravity * in.OilRate + 1.29 * in.GasGravity * in.GasRate) / 86400.0;
}

} // namespace

// Neighbouring ranges share their edges and the first match wins: ppr = 1.4 with tpr = 1.1 is
// region 2, not 3. Region 6 is the catch-all, so it also takes tpr below 1.05 and ppr of 15 or
// more; the result is thus 1 to 6 for any input.
int CondensateZRegion(double ppr, double tpr) {
    if (ppr >= 0 && ppr <= 5 && tpr >= 1.25 && tpr <= 3) {
        return 1;
    }
    if (ppr >= 0 && ppr <= 1.4 && tpr >= 1.05 && tpr <= 1.25) {
        return 2;
    }
    if (ppr >= 1.4 && ppr <= 5 && tpr >= 1.05 && tpr <= 1.25) {
        return 3;
    }
    if (ppr >= 5 && ppr < 9 && tpr >= 1.05 && tpr < 3) {
        return 4;
    }
    if (ppr >= 9 && ppr < 15 && tpr >= 1.05 && tpr < 3) {
        return 5;
    }
    return 6;
}

// T is absolute. For gamma = 0.6, ppc is about 4.629 and tpc about 198.2, so p = 10 and T = 350
// give ppr = 2.16 and tpr = 1.77, which is region 1.
double CondensateZFactor(double gamma, double p, double T) {
    const double ppc = gamma < 0.7 ? 4.778 - 0.2482 * gamma : 4.8815 - 0.3861 * gamma;
    const double tpc = 92.222 + 176.6667 * gamma;
    const double ppr = p / ppc;
    const double tpr = T / tpc;
    const TRegion& region = Regions()[static_cast<std::size_t>(CondensateZRegion(ppr, tpr) - 1)];
    double z = 0.0;
    int power = region.TopPower;
    for (const TRow& row : region.Rows) {
        double inner = 0.0;
        for (double c : row) {
            // Horner's scheme from Tpr^6 down; the leading zeros of lower-degree rows drop out.
            inner = inner * tpr + c;
        }
        z += std::pow(ppr, power) * inner;
        --power;
    }
    // The fits are used as published; they go to 1 at low pressure (the factor
    // 0.92 some versions apply would leave an ideal gas at z = 0.92).
    return z;
}

// Explicit in the Reynolds number, so no iteration is needed. At high re only the roughness term
// counts: d = 0.062 then tends to about 0.0143.
double CondensateFriction(double q, double gamma, double d, double viscosity) {
    const double re = 1.776e-2 * q * gamma / (d * viscosity);
    const double x = 1.14 - 2.0 * std::log10(Roughness / d + 21.25 / std::pow(re, 0.9));
    return 1.0 / (x * x);
}

// z is depth here, not the deviation factor. The result is the linear profile plus a correction
// that vanishes at z = Depth, so the bottom stays at DepthTemperature.
double CondensateTemperature(const TCondensateInputs& in, double z, bool flowing, double tau) {
    const double w = MassRate(in);
    const double gradient = (in.DepthTemperature - in.SurfaceTemperature) / in.Depth;
    // tau is read only when shut in and must be above 0. The shut-in value falls as tau grows
    // (2658 at tau = 1, about 1000 at tau = 24), which draws the profile back to the linear one.
    const double t = flowing ? 1000.0 : 3.0 * 886.0 * std::pow(tau, -0.3075);
    const double rw = in.WellboreRadius;
    const double d = in.TubingDiameter;
    const double tD = 2.1 * t / (rw * rw * 2700.0 * 2500.0);
    const double ftD =
        std::log(std::exp(-0.2 * tD) + (1.5 - 0.3719 * std::exp(-tD)) * std::sqrt(tD));
    const double lr =
        (2.0 * std::numbers::pi / (200.0 * w)) * (2.0 * 2.1 * d) / (2.0 * d * ftD + 2.1);
    const double a = w * lr / (1.5 * (1.0 + 2.5));
    const double phi = gradient + in.JouleThomson - 9.8 / 200.0;
    return in.SurfaceTemperature + gradient * z +
           (1.0 - std::exp(-a * t)) / lr * (1.0 - std::exp((z - in.Depth) * lr)) * phi;
}

double CondensateMarch(const TCondensateInputs& in, double p0, bool flowing, double tau) {
    // The condensate counts as equivalent gas: at OilGravity 0.8 one unit of oil adds about 125
    // units. q feeds only the friction factor.
    const double q = in.GasRate + in.OilRate * 24107.0 * (1.03 - in.OilGravity) / 44.29;
    const int n = std::max(1, in.Segments);
    const double dh = in.Depth / n;
    const double f =
        flowing ? CondensateFriction(q, in.GasGravity, in.TubingDiameter, in.Viscosity) : 0.0;
    const double d5 = std::pow(in.TubingDiameter, 5);
    double p = p0;
    for (int i = 1; i <= n; ++i) {
        const double T = CondensateTemperature(in, (i - 0.5) * dh, flowing, tau) + KelvinOffset;
        // Z uses the pressure at the segment's top without iterating, so accuracy depends on the
        // number of segments.
        const double Z = CondensateZFactor(in.GasGravity, p, T);
        const double E = std::exp(0.0683 * in.GasGravity * dh / (T * Z));
        const double K = 1.324e-18 * f * in.GasRate * in.GasRate * T * T * Z * Z / d5;
        // Without flow K is 0 and this is p * sqrt(E). With flow, friction adds to the pressure
        // going down: p = 10, E = 1.02, K = 5 give 10.105 instead of 10.100.
        p = std::sqrt((p * p + K) * E - K);
    }
    return p;
}

std::optional<TCondensateResult> ConvertCondensateRecord(const TaryDouble& times,
                                                         const TaryDouble& pressures,
                                                         const TCondensateInputs& in,
                                                         const TCondensatePeriods& periods) {
    const std::size_t n = std::min(times.size(), pressures.size());
    auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
    TCondensateResult r;
    double lastFlowing = 0.0;
    bool flowing = false;
    bool shutIn = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = times[i];
        // A reading exactly at ShutInStart counts as flowing; the shut-in window begins just after
        // it.
        if (t > periods.FlowStart && t <= periods.ShutInStart) {
            lastFlowing = CondensateMarch(in, pressures[i], true, t);
            r.Times.push_back(round6(t));
            r.Pressures.push_back(round6(lastFlowing));
            flowing = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double t = times[i];
        if (t > periods.ShutInStart && t <= periods.ShutInEnd) {
            const double dt = t - periods.ShutInStart + 1e-8;
            const double p = CondensateMarch(in, pressures[i], false, dt);
            // Listed times sit 0.001 before the reading: ShutInStart = 100 and t = 102 give
            // 101.999. BelowFlowing stores the same value, so its entries match those in Times.
            const double listed = round6(dt - 0.001 + periods.ShutInStart);
            r.Times.push_back(listed);
            r.Pressures.push_back(round6(p));
            if (p < lastFlowing) {
                r.BelowFlowing.push_back(listed);
            }
            shutIn = true;
        }
    }
    // A record needs at least one reading in each window; otherwise there is no result, not a
    // partial one.
    if (!flowing || !shutIn) {
        return std::nullopt;
    }
    return r;
}

} // namespace tavix
