/*
 * Describes the three two-phase relative permeability systems, computes their curves and the
 * three-phase oil table, and converts the settings to and from JSON text. The fluid kind decides
 * which systems take part: a single one for kinds 3, 4 and 7, otherwise oil-water plus oil-gas,
 * which also brings in the three-phase table. Parameters are kept in the order of the form fields
 * and rearranged by RequestOrder just before a calculation. Restoring fills a local settings
 * object first, so a refused text hands out no half-read settings.
 */
#include "tavix/welldata/RelPermSettings.h"

#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/core/PvtRequest.h"

#include <algorithm>

namespace tavix {

namespace {

using P = TRelPermPair;

// clang-format off
const std::array<TRelPermPairInfo, RelPermPairCount> Pairs = {{
    {P::OilWater, "OilWater", "油水两相", "油水两相曲线", "Sw", "Krwo", "Krow", 0.0,
     {{{"Swr：", 0.1, "Swr", "Swro"},
       {"Sorw：", 0.1, "Sorw", "Sorw"},
       {"Krow max：", 1.0, "KrowMax", "Krow_max"},
       {"Krwo max：", 1.0, "KrwoMax", "Krwo_max"},
       {"Krow exponent：", 2.0, "KrowExponent", "Krow_exponent"},
       {"Krwo exponent：", 2.0, "KrwoExponent", "Krwo_exponent"}}},
     {"Swro", "Sorw", "Krwo_max", "Krow_max", "Krwo_exponent", "Krow_exponent"}},
    {P::GasWater, "GasWater", "气水两相", "气水两相曲线", "Gw", "Krwg", "krgw", 1.0,
     {{{"Swr：", 0.1, "Swr", "Swrg"},
       {"Sgr：", 0.1, "Sgr", "Sgrw"},
       {"Krwg max：", 1.0, "KrwgMax", "Krwg_max"},
       {"Krgw max：", 1.0, "KrgwMax", "Krgw_max"},
       {"Krwg exponent：", 2.0, "KrwgExponent", "Krwg_exponent"},
       {"Krgw exponent：", 2.0, "KrgwExponent", "Krgw_exponent"}}},
     {"Swrg", "Sgrw", "Krwg_max", "Krgw_max", "Krwg_exponent", "Krgw_exponent"}},
    {P::OilGas, "OilGas", "油气两相", "油气两相曲线", "Sg", "Krgo", "Krog", 0.0,
     {{{"Sgr：", 0.1, "Sgr", "Sgro"},
       {"Sorg：", 0.1, "Sorg", "Sorg"},
       {"Krog max：", 1.0, "KrogMax", "Krog_max"},
       {"Krgo max：", 1.0, "KrgoMax", "Krgo_max"},
       {"Krog exponent：", 2.0, "KrogExponent", "Krog_exponent"},
       {"Krgo exponent：", 2.0, "KrgoExponent", "Krgo_exponent"}}},
     {"Sgro", "Sorg", "Krgo_max", "Krog_max", "Krgo_exponent", "Krog_exponent"}},
}};
// clang-format on

std::size_t Index(P pair) {
    // The enum value doubles as the row number in Pairs, so the rows must stay in the order of the
    // enumerators. The same number also goes to CalcRelPermTable.
    return static_cast<std::size_t>(pair);
}

// A system's object of a settings text: its six values and both curves.
bool ReadPair(const TJson& obj, P pair, TRelPermParams& params, TRelPermCurves& curves) {
    const TRelPermPairInfo& info = RelPermPairInfo(pair);
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Values are stored as they are read, so a failure at the fourth field leaves the first
        // three already changed in params. The caller has to discard the target on false, as
        // RestoreRelPerm does.
        if (!ReadSettingsNumber(obj, info.Fields[i].JsonKey, params[i])) {
            return false;
        }
    }
    return ReadSettingsList(obj, "DATA1", RelPermGridSize, curves.Data1) &&
           ReadSettingsList(obj, "DATA2", RelPermGridSize, curves.Data2);
}

bool ReadThreePhase(const TJson& rows, Tary2Double& table) {
    if (!rows.is_array() || rows.size() != RelPermGridSize) {
        return false;
    }
    Tary2Double out;
    for (const TJson& row : rows) {
        TaryDouble values;
        // ReadSettingsList looks a list up by key, so the bare row is wrapped in a one-entry
        // object to reuse its checks for length and finite numbers.
        if (!ReadSettingsList(TJson{{"row", row}}, "row", RelPermGridSize, values)) {
            return false;
        }
        out.push_back(std::move(values));
    }
    // The target changes only after the last row has passed.
    table = std::move(out);
    return true;
}

} // namespace

const TRelPermPairInfo& RelPermPairInfo(TRelPermPair pair) {
    return Pairs[Index(pair)];
}

TRelPermParams DefaultRelPermParams(TRelPermPair pair) {
    TRelPermParams params{};
    const TRelPermPairInfo& info = RelPermPairInfo(pair);
    for (std::size_t i = 0; i < params.size(); ++i) {
        params[i] = info.Fields[i].Default;
    }
    return params;
}

// Rearranges parameters from field order to the order of the calculation's arguments, matching
// them by RequestKey. OilWater lists Krow before Krwo in its fields but the reverse in its
// request, so {0.1, 0.1, 0.9, 0.4, 2, 3} becomes {0.1, 0.1, 0.4, 0.9, 3, 2}. GasWater keeps its
// order.
TRelPermParams RequestOrder(TRelPermPair pair, const TRelPermParams& params) {
    const TRelPermPairInfo& info = RelPermPairInfo(pair);
    TRelPermParams ordered{};
    for (std::size_t k = 0; k < ordered.size(); ++k) {
        const std::string_view key = info.RequestKeys[k];
        const auto field =
            std::find_if(info.Fields.begin(), info.Fields.end(),
                         [&](const TRelPermFieldInfo& f) { return f.RequestKey == key; });
        // Each request key of a row in Pairs must also appear among that row's fields. Without a
        // match find_if gives the end, and the index would lie one past the last parameter.
        ordered[k] = params[static_cast<std::size_t>(field - info.Fields.begin())];
    }
    return ordered;
}

// The order of the result matters: FirstRelPermPair takes the front entry. HasThreePhaseTable goes
// by the count, so a kind that returns two systems also gets the three-phase table.
std::vector<TRelPermPair> RelPermPairsOf(int fluidKind) {
    switch (fluidKind) {
    case 3:
        return {P::OilGas};
    case 4:
        return {P::OilWater};
    case 7:
        return {P::GasWater};
    default:
        return {P::OilWater, P::OilGas};
    }
}

bool HasThreePhaseTable(int fluidKind) {
    return RelPermPairsOf(fluidKind).size() == 2;
}

TRelPermPair FirstRelPermPair(int fluidKind) {
    return RelPermPairsOf(fluidKind).front();
}

TRelPermCurves CalcRelPermCurves(TdmModel& dm, TRelPermPair pair, const TRelPermParams& params,
                                 const TaryDouble& grid, const std::function<bool()>& stop) {
    const TRelPermParams r = RequestOrder(pair, params);
    const double extrapolation = RelPermPairInfo(pair).Extrapolation;
    TRelPermCurves curves;
    // One saturation at a time, so that a stop is taken between two requests.
    for (const double s : grid) {
        CheckCalculationStop(stop);
        TaryDouble d1, d2;
        CalcRelPermTable(dm, static_cast<int>(pair), {s}, d1, d2, r[0], r[1], r[2], r[3], r[4],
                         r[5], extrapolation);
        // The request was for one saturation, so its single value is taken. at() throws on an
        // empty answer, which keeps both curves aligned with the grid.
        curves.Data1.push_back(d1.at(0));
        curves.Data2.push_back(d2.at(0));
    }
    return curves;
}

// Rows follow the oil-gas saturation and columns the oil-water one, both from the same grid. A
// grid of n points therefore costs n * n requests, with a stop check before each.
Tary2Double CalcThreePhaseTable(TdmModel& dm, const TRelPermParams& oilGas,
                                const TRelPermParams& oilWater, const TaryDouble& grid,
                                const std::function<bool()>& stop) {
    const TRelPermParams g = RequestOrder(P::OilGas, oilGas);
    const TRelPermParams w = RequestOrder(P::OilWater, oilWater);
    Tary2Double table(grid.size(), TaryDouble(grid.size()));
    for (std::size_t i = 0; i < grid.size(); ++i) {
        for (std::size_t j = 0; j < grid.size(); ++j) {
            CheckCalculationStop(stop);
            table[i][j] = PvtRockRpOilGasWater(dm, grid[i], g[0], g[1], g[2], g[3], g[4], g[5],
                                               grid[j], w[0], w[1], w[2], w[3], w[4], w[5])
                              .Kro;
        }
    }
    return table;
}

// Curves and the three-phase table must already have RelPermGridSize entries per direction,
// because RestoreRelPerm refuses any other size.
std::string RelPermJson(const TRelPermSettings& s, int fluidKind) {
    TJson json = TJson::object();
    for (const TRelPermPair pair : RelPermPairsOf(fluidKind)) {
        const TRelPermPairInfo& info = RelPermPairInfo(pair);
        TJson obj = TJson::object();
        for (std::size_t i = 0; i < info.Fields.size(); ++i) {
            obj[info.Fields[i].JsonKey] = s[pair][i];
        }
        obj["DATA1"] = s.CurvesOf(pair).Data1;
        obj["DATA2"] = s.CurvesOf(pair).Data2;
        json[info.JsonName] = std::move(obj);
    }
    if (HasThreePhaseTable(fluidKind)) {
        json["OilGasWater"] = s.ThreePhase;
    }
    return json.dump();
}

// A blank text returns early with neither settings nor a refusal, so the caller can tell "nothing
// stored" from "stored but unreadable".
TRestored<TRelPermSettings> RestoreRelPerm(std::string_view text, int fluidKind) {
    TRestored<TRelPermSettings> out;
    if (IsBlankText(text)) {
        return out;
    }
    const std::optional<TJson> json = ParseSettingsObject(text);
    if (!json) {
        out.Refused = true;
        return out;
    }
    TRelPermSettings s;
    for (const TRelPermPair pair : RelPermPairsOf(fluidKind)) {
        const auto it = json->find(RelPermPairInfo(pair).JsonName);
        if (it == json->end()) {
            // A system absent from the text is no error; it keeps the values a new
            // TRelPermSettings starts with.
            continue;
        }
        if (!it->is_object() || !ReadPair(*it, pair, s[pair], s.CurvesOf(pair))) {
            out.Refused = true;
            return out;
        }
    }
    if (HasThreePhaseTable(fluidKind)) {
        const auto it = json->find("OilGasWater");
        if (it != json->end() && !ReadThreePhase(*it, s.ThreePhase)) {
            out.Refused = true;
            return out;
        }
    }
    out.Settings = std::move(s);
    return out;
}

// Both bounds are allowed. NaN fails the comparisons and is rejected too.
bool IsRelPermCellValue(double value) {
    return value >= 0.0 && value <= 1.0;
}

// Takes the row count before the addition, so the table can reach RelPermTableMaxRows but not pass
// it.
bool CanAddRelPermRow(std::size_t rows) {
    return rows < RelPermTableMaxRows;
}

} // namespace tavix
