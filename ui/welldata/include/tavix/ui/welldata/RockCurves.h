#pragma once
// Pressure-dependent rock properties of the multiphase pseudo-pressure
// calculations, without widgets: Langmuir adsorption ("吸附效应参数设置") and
// stress sensitivity ("应力敏感参数设置"), their curves on the pressure grid and
// their settings texts, which the pseudo-pressure builders read back ("V",
// "DVDP", "k_kinitial", "Cf_Cfinitial").

#include "tavix/core/ArrayTypes.h"
#include "tavix/welldata/CalcStop.h"
#include "tavix/welldata/SettingsText.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavix {

class TdmModel;

// The pressure grid of the curves: 150 pressures 0.2 + i * 200/149 MPa.
inline constexpr std::size_t RockGridSize = 150;
TaryDouble RockPressureGrid();

// ---- Langmuir adsorption.

struct TAdsorptionSettings {
    double LangmuirPressure = 6.0; // MPa, stored as "VL"
    double LangmuirVolume = 0.05;  // m3/t, stored as "VP"
    TaryDouble V;                  // adsorbed volume per grid pressure, m3/t
    TaryDouble DVDP;               // its derivative, (m3/t)/MPa
    bool operator==(const TAdsorptionSettings&) const = default;
};

// V and dV/dP at every grid pressure through the property requests "Rock_PVT.V"
// and "Rock_PVT.dVdP" (method "Langmuir"; the request's "VL" is the volume and
// "PL" the pressure). stop is asked before every request; a request that fails,
// or a stop, throws (EPvtRequestError, ECalculationStopped) and leaves V and
// dVdP as they were.
void CalcLangmuirCurves(TdmModel& dm, const TaryDouble& grid, TaryDouble& dVdP, TaryDouble& V,
                        double volume, double pressure, const std::function<bool()>& stop = {});

// {"VL": pressure, "VP": volume, "V": [...], "DVDP": [...]}.
std::string AdsorptionJson(const TAdsorptionSettings& s);
// The settings of a stored text: "VL" and "VP" numbers, "V" and "DVDP" lists of
// 150 numbers.
TRestored<TAdsorptionSettings> RestoreAdsorption(std::string_view text);

// ---- Stress sensitivity.

struct TStressSettings {
    double Gamma = 0.01; // permeability modulus, 1/MPa
    double Alpha = 0.01; // Biot coefficient
    TaryDouble KRatio;   // k/ki per grid pressure
    TaryDouble CfRatio;  // Cf/Cfi per grid pressure
    bool operator==(const TStressSettings&) const = default;
};

// The constant of the rock-compressibility ratio.
inline constexpr double StressC1 = 1.0342502306378014;

// For every grid pressure P below the reservoir pressure pF (MPa):
//   k/ki   = exp(-gamma (pF - P))
//   Cf/Cfi = ln(200 C1 / max(C1, C1 + alpha (pF - P))) / ln 200;
// both are 1 at and above pF.
void CalcStressSensitivityCurves(const TaryDouble& grid, double gamma, double alpha, double pF,
                                 TaryDouble& kRatio, TaryDouble& cfRatio);

// {"Gamma": .., "Alpha": .., "k_kinitial": [...], "Cf_Cfinitial": [...]}.
std::string StressJson(const TStressSettings& s);
TRestored<TStressSettings> RestoreStress(std::string_view text);

} // namespace tavix
