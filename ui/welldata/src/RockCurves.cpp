/*
 * Calculates the curves of two rock effects over one pressure grid and turns their settings into
 * JSON and back. Adsorption values come point by point from the model and can be stopped, while
 * the stress sensitivity ratios follow from closed formulas. Stored lists carry no pressures of
 * their own, so they are meaningful only with RockPressureGrid and its RockGridSize points.
 */
#include "tavix/ui/welldata/RockCurves.h"

#include "tavix/core/PvtRequest.h"

#include <algorithm>
#include <cmath>

namespace tavix {

// Evenly spaced and starting above zero: index 0 gives 0.2, index 1 about 1.542 and index 149
// gives 200.2.
TaryDouble RockPressureGrid() {
    TaryDouble grid(RockGridSize);
    for (std::size_t i = 0; i < RockGridSize; ++i) {
        grid[i] = 0.2 + static_cast<double>(i) * (200.0 / 149.0);
    }
    return grid;
}

void CalcLangmuirCurves(TdmModel& dm, const TaryDouble& grid, TaryDouble& dVdP, TaryDouble& V,
                        double volume, double pressure, const std::function<bool()>& stop) {
    // Results are collected in local lists and moved out at the end, so a stop or a model error
    // leaves the caller's lists as they were.
    TaryDouble v(grid.size()), d(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        CheckCalculationStop(stop);
        v[i] = PvtRockV(dm, "Langmuir", volume, pressure, grid[i]);
        // Asked again between the two model calls, so a stop waits for one call at most.
        CheckCalculationStop(stop);
        d[i] = PvtRockDVdP(dm, "Langmuir", volume, pressure, grid[i]);
    }
    V = std::move(v);
    dVdP = std::move(d);
}

std::string AdsorptionJson(const TAdsorptionSettings& s) {
    // The pressure is stored under "VL" and the volume under "VP".
    const TJson json = {
        {"VL", s.LangmuirPressure}, {"VP", s.LangmuirVolume}, {"V", s.V}, {"DVDP", s.DVDP}};
    return json.dump();
}

TRestored<TAdsorptionSettings> RestoreAdsorption(std::string_view text) {
    TRestored<TAdsorptionSettings> out;
    // Blank text means nothing was stored: the defaults are returned and it does not count as
    // refused.
    if (IsBlankText(text)) {
        return out;
    }
    const std::optional<TJson> json = ParseSettingsObject(text);
    TAdsorptionSettings s;
    // All four entries must be readable. They go into a separate object first, so a failure
    // halfway returns untouched defaults.
    if (json && ReadSettingsNumber(*json, "VL", s.LangmuirPressure) &&
        ReadSettingsNumber(*json, "VP", s.LangmuirVolume) &&
        ReadSettingsList(*json, "V", RockGridSize, s.V) &&
        ReadSettingsList(*json, "DVDP", RockGridSize, s.DVDP)) {
        out.Settings = std::move(s);
    } else {
        out.Refused = true;
    }
    return out;
}

void CalcStressSensitivityCurves(const TaryDouble& grid, double gamma, double alpha, double pF,
                                 TaryDouble& kRatio, TaryDouble& cfRatio) {
    TaryDouble k(grid.size()), cf(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double drop = pF - grid[i];
        // With gamma 0.05 and pF 30, a pressure of 10 gives exp(-1), about 0.368. A pressure of 40
        // would give 1.65 and is capped at 1.
        k[i] = std::min(1.0, std::exp(-gamma * drop));
        const double t = std::max(StressC1, StressC1 + alpha * drop);
        // Without a pressure drop t equals StressC1 and the ratio is 1. At twice StressC1 it is
        // log(100)/log(200), about 0.869, and beyond 200 times StressC1 it turns negative.
        cf[i] = std::log(200.0 * StressC1 / t) / std::log(200.0);
    }
    kRatio = std::move(k);
    cfRatio = std::move(cf);
}

std::string StressJson(const TStressSettings& s) {
    const TJson json = {{"Gamma", s.Gamma},
                        {"Alpha", s.Alpha},
                        {"k_kinitial", s.KRatio},
                        {"Cf_Cfinitial", s.CfRatio}};
    return json.dump();
}

TRestored<TStressSettings> RestoreStress(std::string_view text) {
    TRestored<TStressSettings> out;
    if (IsBlankText(text)) {
        return out;
    }
    const std::optional<TJson> json = ParseSettingsObject(text);
    TStressSettings s;
    // As for adsorption, one unreadable entry refuses the whole text and leaves the defaults.
    if (json && ReadSettingsNumber(*json, "Gamma", s.Gamma) &&
        ReadSettingsNumber(*json, "Alpha", s.Alpha) &&
        ReadSettingsList(*json, "k_kinitial", RockGridSize, s.KRatio) &&
        ReadSettingsList(*json, "Cf_Cfinitial", RockGridSize, s.CfRatio)) {
        out.Settings = std::move(s);
    } else {
        out.Refused = true;
    }
    return out;
}

} // namespace tavix
