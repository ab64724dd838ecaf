#pragma once
// The fluid-level conversion of a pumping well without widgets: from the casing
// pressure pc and the depth L of the fluid level in the annulus, the pressure at
// the reservoir mid-depth through a gas column down to the level, an oil column
// down to the pump and a liquid or gas-liquid column down to the mid-depth.
// Four methods: 1 open well, 2 shut-in, 3 shut-in with foam, 4 open well with
// foam. Pressures MPa, depths m, temperatures ℃ unless named K.

#include "tavix/core/StandardConditions.h"
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct TFluidLevelParams {
    double H = 1252.3;            // reservoir mid-depth, m
    double Hp = 1000;             // pump depth, m
    double G = 3;                 // temperature gradient, ℃/100 m
    double RhoO = 0.845;          // dead-oil density at 20 ℃, g/cm3
    double Fw = 0.319;            // water cut, fraction
    double RhoW = 1;              // water density, g/cm3
    double Aa = 1.00363;          // oil density's pressure fit
    double Bb = 0.000317;         // 1/MPa
    double R = 100;               // gas-oil ratio, m3/m3
    double T = 50;                // reservoir temperature, ℃
    double RhoF = 800;            // foam oil density, kg/m3
    double RhoG = 2;              // gas density, kg/m3
    double Pb = 25;               // bubble-point pressure, MPa
    double V0 = 100;              // daily gas rate at standard conditions, m3
    double A = 0.0018;            // annulus flow area, m2
    TStandardConditions Standard; // of V0
};

// The gas column from the surface to depth h (m) under the casing pressure pc.
double GasColumnPressure(double pc, double h);
// The gas void fraction at the superficial gas velocity v (m/s).
double GasVoidFraction(double v);

// Bisection on [lo, hi] down to a width below tol. A residual with no sign change
// between the ends, or not a number at a midpoint, gives nothing rather than an
// end of the interval.
std::optional<double> BisectRoot(const std::function<double(double)>& f, double lo = 0.01,
                                 double hi = 100, double tol = 0.001);

// The residuals of the three columns from h1 (pressure p1) to h2, in x, the
// pressure increase; phi the liquid fraction of the gas-liquid column.
double OilColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1, double h2);
double LiquidColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1, double h2);
double MixtureColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1, double h2,
                             double phi);

// The foam correction at bottom pressure p: the level shift and the foam height.
struct TFoamCorrection {
    double LevelShift = 0; // m
    double FoamHeight = 0; // m
};
TFoamCorrection FoamLevelCorrection(const TFluidLevelParams& in, double pc, double p);

// The first missing input of a method, in that method's order: the message key
// and the input's name (the member above); nothing when all are given.
struct TFluidLevelMissing {
    std::string MessageKey;
    std::string Field;
};
std::optional<TFluidLevelMissing> CheckFluidLevelInputs(int method, const TFluidLevelParams& in);

// The longest the open-well methods iterate before a row counts as not converged.
constexpr int kFluidLevelMaxPasses = 200;

// The pressure at the mid-depth for one row, or nothing when a column solver or
// the open-well iteration does not converge (that row only).
std::optional<double> ConvertFluidLevelRow(int method, const TFluidLevelParams& in, double pc,
                                           double level);

struct TFluidLevelRun {
    std::vector<std::optional<double>> Pressures; // one per row
    std::vector<int> NotConverged;                // 1-based rows
};
TFluidLevelRun ConvertFluidLevel(int method, const TFluidLevelParams& in,
                                 const std::vector<double>& casingPressures,
                                 const std::vector<double>& levels);
// "以下行未能收敛，未写入压力：" with the rows.
std::string NotConvergedText(const std::vector<int>& rows, std::string_view language);

} // namespace tavix
