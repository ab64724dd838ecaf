#pragma once
// Gas properties computed in the program itself: pseudo-critical values of a
// natural or condensate gas with N2, CO2 and H2S, gas viscosity, z-factor, gas
// compressibility and gas density. Units: pressure MPa, temperature degrees
// Celsius (T) unless a name says kelvin, viscosity mPa s, compressibility 1/MPa,
// density g/cm3, gas relative density gamma with air = 1, mole fractions of 1.

namespace tavix {

// Dranchuk-Purvis-Robinson constants of the Benedict-Webb-Rubin fit to the
// Standing-Katz chart (Dranchuk, Purvis and Robinson 1974).
namespace dpr {
inline constexpr double A1 = 0.31506237;
inline constexpr double A2 = -1.0467099;
inline constexpr double A3 = -0.57832729;
inline constexpr double A4 = 0.53530771;
inline constexpr double A5 = -0.61232032;
inline constexpr double A6 = -0.10488813;
inline constexpr double A7 = 0.68157001;
inline constexpr double A8 = 0.68446549;
} // namespace dpr

// Pseudo-critical pressure Ppc (MPa) and temperature Tpc (degrees Celsius) from
// the gas gravity: the gravity is corrected to the hydrocarbon part and clamped to
// 0.55..3.7, the hydrocarbon values come from a quadratic in the gravity (one pair
// for condensate gas, one for natural gas), the non-hydrocarbons are mixed in by
// Kay's rule and the sour-gas correction of Wichert and Aziz (1972) is applied.
void GasPseudoCritical(bool condensate, double& ppc, double& tpc, double gamma, double yN2,
                       double yCO2, double yH2S);

// Sour-gas correction of Wichert and Aziz (1972): moves the pseudo-critical
// temperature tpcRankine (degrees Rankine) by e = 120 (A^0.9 - A^1.6) +
// 15 (B^0.5 - B^4) with A = yCO2 + yH2S and B = yH2S, and scales the
// pseudo-critical pressure ppc (any unit) with it. No change when A = B = 0.
void GasSourCorrection(double& ppc, double& tpcRankine, double yCO2, double yH2S);

// Gas viscosity (mPa s) by Carr, Kobayashi and Burrows (1954): the viscosity at one
// atmosphere with the N2, CO2 and H2S corrections, times the ratio mu/mu1 of
// Dempsey's (1965) fit of their chart. T in degrees Celsius; Tpr, ppr reduced.
// The fit covers 1.2 <= Tpr <= 3 and 1 <= ppr <= 20 with about 2 % error.
double GasViscosityCKB(double gamma, double T, double Tpr, double ppr, double yN2, double yCO2,
                       double yH2S);

// Gas deviation factor z of the Dranchuk-Purvis-Robinson equation, solved for the
// reduced density by Newton steps (at most 100 outer passes of 100 steps each).
// z = 1 at ppr = 0. Accurate to about 0.5 % of the Standing-Katz chart for
// 1.05 <= Tpr <= 3 and 0.2 <= ppr <= 30. When converged is given it tells
// whether the equation was met to 0.001 within those passes.
double GasZFactorDPR(double Tpr, double ppr, bool* converged = nullptr);

// Isothermal gas compressibility (1/MPa) from the same equation of state
// (Mattar, Brar and Aziz 1975): cg = cpr / Ppc with the z given.
double GasCompressibilityDPR(double Tpr, double ppr, double Ppc, double z);

// Gas density (g/cm3) from the real-gas law at p (MPa) and T (degrees Celsius).
double GasDensity(double gamma, double T, double p, double z);

} // namespace tavix
