#pragma once
// The condensate-gas wellhead-to-bottom-hole conversion: the gas column marched
// down the tubing in equal segments with the average-temperature and
// average-z relation of a gas well applied to each segment,
//   p_bottom^2 = (p_top^2 + K) E - K,  E = exp(0.0683 gamma dH / (T Z)),
//   K = 1.324e-18 f q^2 T^2 Z^2 / d^5   (p MPa, dH and d m, T K, q m3/d),
// the friction factor f of Jain's explicit form of the Colebrook relation, z of
// the piecewise polynomial fits below, and a transient flowing temperature.
//
// Used for the points of one flowing period and of the shut-in period after it;
// the periods come from the document or the user, never from fixed times.

#include "tavix/core/ArrayTypes.h"

#include <optional>
#include <vector>

namespace tavix {

struct TCondensateInputs {
    double Depth = 0.0;              // H, m: where the pressure is converted to
    double GasRate = 0.0;            // q_g, separator dry gas, m3/d
    double OilRate = 0.0;            // q_o, separator condensate, m3/d
    double GasGravity = 0.0;         // separator dry gas, air = 1
    double OilGravity = 0.0;         // condensate, water = 1
    double Viscosity = 0.0;          // gas viscosity, mPa s
    double TubingDiameter = 0.0;     // d, m
    double SurfaceTemperature = 0.0; // Ts, C
    double DepthTemperature = 0.0;   // Tf at the depth H, C
    double WellboreRadius = 0.0;     // rw, m
    double JouleThomson = 0.0;       // F, the Joule-Thomson and kinetic-energy term, K/m
    int Segments = 100;
};

// The region (1 to 6) of the z fits for reduced pressure and temperature: the
// first of R1 0<=ppr<=5, 1.25<=Tpr<=3; R2 ppr<=1.4, 1.05<=Tpr<=1.25; R3
// 1.4<=ppr<=5, 1.05<=Tpr<=1.25; R4 5<=ppr<9, 1.05<=Tpr<3; R5 9<=ppr<15,
// 1.05<=Tpr<3; R6 otherwise.
int CondensateZRegion(double ppr, double tpr);
// z of a gas of relative density gamma at p (MPa) and T (K): pseudo-critical
// values ppc = 4.778 - 0.2482 gamma (gamma < 0.7) or 4.8815 - 0.3861 gamma MPa,
// Tpc = 92.222 + 176.6667 gamma K, and the region's polynomial in ppr and Tpr.
// Within a few per cent of Dranchuk and Abou-Kassem in R1 to R3 and going to 1
// as the pressure goes to 0.
double CondensateZFactor(double gamma, double p, double T);
// Jain's Darcy friction factor [1.14 - 2 lg(e/d + 21.25 / Re^0.9)]^-2 with
// e = 1.524e-5 m and the gas Reynolds number Re = 1.776e-2 q gamma / (d mu),
// q m3/d, d m, mu mPa s.
double CondensateFriction(double q, double gamma, double d, double viscosity);
// The flowing temperature (C) at depth z (m) below the surface: the geotherm
// Ts + gG z plus the warming of the rising fluid, (1 - exp(-a t)) / LR (1 -
// exp((z - H) LR)) phi, with the heat-transfer time 1000 when flowing and
// 3 x 886 x tau^-0.3075 when shut in (tau the shut-in time, h).
double CondensateTemperature(const TCondensateInputs& in, double z, bool flowing, double tau);
// One point: the wellhead pressure p0 (MPa) marched to the depth H; friction
// only when flowing. The temperature of each segment is taken at its middle.
double CondensateMarch(const TCondensateInputs& in, double p0, bool flowing, double tau);

// The periods of the record to convert (h): the flowing period starts after
// FlowStart, the shut-in period after ShutInStart and ends at ShutInEnd.
struct TCondensatePeriods {
    double FlowStart = 0.0;
    double ShutInStart = 0.0;
    double ShutInEnd = 0.0;
};

struct TCondensateResult {
    TaryDouble Times;     // h: flowing points as recorded, shut-in points as recorded - 0.001 h
    TaryDouble Pressures; // bottom-hole, MPa
    // Times (h, as listed) of the shut-in points whose pressure is below that of
    // the last flowing point: reported to the user, kept as computed.
    TaryDouble BelowFlowing;
};

// Converts the points of the flowing period (time > FlowStart and <= ShutInStart)
// and of the shut-in period (time > ShutInStart and <= ShutInEnd), rounded to 6
// decimals. Nothing when either period holds no point.
std::optional<TCondensateResult> ConvertCondensateRecord(const TaryDouble& times,
                                                         const TaryDouble& pressures,
                                                         const TCondensateInputs& in,
                                                         const TCondensatePeriods& periods);

} // namespace tavix
