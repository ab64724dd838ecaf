#include "tavix/pressure/DepthCorrection.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/pressure/PressureText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tavix {

namespace {

constexpr const char* kSection = "DepthPressure";

// A value through the fixed-point text of its decimals, as the grid shows it.
double Rounded(double x, int decimals) {
    return RoundToDecimals(decimals, x);
}

} // namespace

std::string BuildDepthCorrectionState(const TDepthCorrectionState& s) {
    nlohmann::json j = {{"Dg", s.Dg},
                        {"Dm", s.Dm},
                        {"Dd", s.Dd},
                        {"CPG", s.CPG},
                        {"PCSelect", s.PCSelect},
                        {"FPwf", s.FPwf},
                        {"SPwf", s.SPwf},
                        {"pwfd", s.Pwfd},
                        {"pid", s.Pid},
                        {"py", s.Py}};
    return j.dump();
}

std::optional<TDepthCorrectionState> ParseDepthCorrectionState(std::string_view text,
                                                               std::string* reason) {
    const auto refuse = [&](std::string why) -> std::optional<TDepthCorrectionState> {
        if (reason) {
            *reason = std::move(why);
        }
        return std::nullopt;
    };
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return refuse("not a JSON object");
    }
    TDepthCorrectionState s;
    const std::pair<const char*, double*> numbers[] = {
        {"Dg", &s.Dg}, {"Dm", &s.Dm}, {"Dd", &s.Dd}, {"CPG", &s.CPG}};
    for (const auto& [key, target] : numbers) {
        if (const auto it = j.find(key); it != j.end()) {
            if (!it->is_number() || !std::isfinite(it->get<double>())) {
                return refuse(std::string(key) + " is not a number");
            }
            *target = it->get<double>();
        }
    }
    if (const auto it = j.find("PCSelect"); it != j.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1) {
            return refuse("PCSelect is not 0 or 1");
        }
        s.PCSelect = it->get<int>();
    }
    const std::pair<const char*, std::string*> texts[] = {
        {"FPwf", &s.FPwf}, {"SPwf", &s.SPwf}, {"pwfd", &s.Pwfd}, {"pid", &s.Pid}, {"py", &s.Py}};
    for (const auto& [key, target] : texts) {
        if (const auto it = j.find(key); it != j.end()) {
            if (!it->is_string()) {
                return refuse(std::string(key) + " is not a text");
            }
            *target = it->get<std::string>();
        }
    }
    return s;
}

void ReadDepthPressureDefaults(const TDefaultValues& defaults, TDepthCorrectionState& state) {
    state.Dg = defaults.ReadFloat(kSection, "DgEdit", 100);
    state.Dm = defaults.ReadFloat(kSection, "DmEdit", 150);
    state.Dd = defaults.ReadFloat(kSection, "DdEdit", 1200);
    state.CPG = defaults.ReadFloat(kSection, "GpfEdit", kWaterGradient);
}

void WriteDepthPressureDefaults(TDefaultValues& defaults, const TDepthCorrectionState& state) {
    defaults.WriteFloats(
        kSection,
        {{"DgEdit", state.Dg}, {"DmEdit", state.Dm}, {"DdEdit", state.Dd}, {"GpfEdit", state.CPG}});
}

TTwoStepGradient TwoStepGradient(double p1, double d1, double p2, double d2, double waterCut) {
    TTwoStepGradient r;
    const std::pair<double, const char*> steps[] = {
        {p1, "message171"}, {d1, "message172"}, {p2, "message173"}, {d2, "message174"}};
    for (const auto& [value, key] : steps) {
        if (value == 0) {
            r.MissingKeys.emplace_back(key);
        }
    }
    if (!r.MissingKeys.empty()) {
        r.Result = TTwoStepGradient::Missing;
        return r;
    }
    if (d1 > d2 || p1 > p2) {
        r.Result = TTwoStepGradient::Order;
        return r;
    }
    if (d1 == d2 && p1 == p2) {
        r.Gradient = (waterCut + (1 - waterCut) * 0.8) * kWaterGradient;
    } else if (d1 == d2) {
        // The estimate would divide by zero.
        r.Result = TTwoStepGradient::EqualDepths;
        return r;
    } else {
        r.Gradient = (p2 - p1) / (d2 - d1);
    }
    return r;
}

std::vector<std::string> MissingCorrectionKeys(const TDepthCorrectionState& state,
                                               double gradient) {
    std::vector<std::string> keys;
    if (state.Dg == 0) {
        keys.emplace_back("message167");
    }
    if (state.PCSelect == 0 ? state.Dm == 0 : state.Dd == 0) {
        keys.emplace_back(state.PCSelect == 0 ? "message168" : "message170");
    }
    if (gradient == 0) {
        keys.emplace_back("message169");
    }
    return keys;
}

std::optional<TDepthCorrection> CorrectToDepth(const TDepthCorrectionState& state, double gradient,
                                               const std::vector<double>& pressures) {
    TDepthCorrection r;
    r.Gradient = gradient;
    r.Shift = gradient * ((state.PCSelect == 0 ? state.Dm : state.Dd) - state.Dg);
    std::optional<double> first, last;
    r.Pressures.reserve(pressures.size());
    for (size_t i = 0; i < pressures.size(); ++i) {
        if (!std::isfinite(pressures[i])) {
            r.SkippedRows.push_back(static_cast<int>(i) + 1);
            r.Pressures.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const double p = Rounded(pressures[i], 8);
        if (!first) {
            first = p;
        }
        last = p;
        r.Pressures.push_back(Rounded(p + r.Shift, 6));
    }
    if (!first) {
        return std::nullopt;
    }
    r.PMin = std::min(*first, *last);
    r.PMax = std::max(*first, *last);
    return r;
}

void StoreCorrectionTexts(const TDepthCorrection& r, TDepthCorrectionState& state) {
    state.FPwf = ResultText(r.PMin, 6);
    state.SPwf = ResultText(r.PMax, 6);
    state.Pwfd = ResultText(r.PMin + r.Shift, 6);
    state.Pid = ResultText(r.PMax + r.Shift, 6);
    state.Py = ResultText(r.Shift, 6);
}

bool WriteCorrectionParameters(const TDepthCorrectionState& state, TDataManager& document) {
    const std::pair<const char*, const std::string*> rows[] = {{"8.7", &state.FPwf},
                                                               {"8.8", &state.SPwf},
                                                               {"8.9", &state.Pwfd},
                                                               {"8.10", &state.Pid},
                                                               {"8.2", &state.Py}};
    double values[5];
    for (int i = 0; i < 5; ++i) {
        const auto v = ReadDecimal(*rows[i].second);
        if (!v) {
            return false;
        }
        values[i] = *v;
    }
    for (int i = 0; i < 5; ++i) {
        if (TParam* p = document.BaseData.BaseParams.FindByCode(rows[i].first)) {
            p->Value = values[i];
        }
    }
    return true;
}

std::string SkippedRowsText(const std::vector<int>& rows, std::string_view language) {
    return GetMessageText("message4586", language) + JoinRows(rows);
}

} // namespace tavix
