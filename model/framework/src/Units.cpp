#include "tavix/model/Units.h"

#include "tavix/core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tavix {

bool IsUsableUnit(const TParamUnitRecord& unit) {
    return std::isfinite(unit.UnitFactor) && unit.UnitFactor != 0.0 &&
           std::isfinite(unit.UnitOffset);
}

TShownValue Show(const TParamUnitRecord& unit, double internal) {
    if (!IsUsableUnit(unit)) {
        return TShownValue(internal);
    }
    return TShownValue(internal * unit.UnitFactor + unit.UnitOffset);
}

double Internal(const TParamUnitRecord& unit, TShownValue shown) {
    if (!IsUsableUnit(unit)) {
        return shown.Value();
    }
    return (shown.Value() - unit.UnitOffset) / unit.UnitFactor;
}

double ShowDifference(const TParamUnitRecord& unit, double internalDifference) {
    return IsUsableUnit(unit) ? internalDifference * unit.UnitFactor : internalDifference;
}

TParamUnitRecord UnitOf(std::string_view code, std::string_view unitSystem) {
    TParamUnitRecord unit;
    if (FindParamUnit(code, unitSystem, unit)) {
        return unit;
    }
    TParamUnitRecord internal;
    FindParamUnit(code, InternalUnitSystem, internal);
    return internal;
}

TParamUnitRecord UnitOf(std::string_view code, std::string_view unitSystem,
                        std::string_view language) {
    TParamUnitRecord unit;
    if (!FindWrittenParamUnit(code, unitSystem, unit)) {
        FindWrittenParamUnit(code, InternalUnitSystem, unit);
    }
    unit.UnitLabel = UnitLabelInLanguage(unit.UnitLabel, language);
    return unit;
}

std::string InternalUnitLabel(std::string_view code) {
    TParamUnitRecord unit;
    FindWrittenParamUnit(code, InternalUnitSystem, unit);
    return unit.UnitLabel;
}

int ShownDecimals(const TParamUnitRecord& unit, int decimals) {
    const double factor = std::fabs(unit.UnitFactor);
    if (!IsUsableUnit(unit) || !(factor < 1)) {
        return decimals;
    }
    return decimals + static_cast<int>(std::ceil(-std::log10(factor) - 1e-9));
}

int PrintedDecimals(const TParamUnitRecord& unit, int decimals) {
    const double factor = std::fabs(unit.UnitFactor);
    if (!IsUsableUnit(unit) || !(factor >= 10)) {
        return ShownDecimals(unit, decimals);
    }
    return std::max(0, decimals - static_cast<int>(std::floor(std::log10(factor) + 1e-9)));
}

std::string ShownText(const TParamUnitRecord& unit, double internal, int decimals, bool withLabel) {
    std::string text = FormatNumber(ShownDecimals(unit, decimals), Show(unit, internal).Value());
    if (withLabel && !unit.UnitLabel.empty()) {
        text += " " + unit.UnitLabel;
    }
    return text;
}

std::optional<double> ReadShownText(const TParamUnitRecord& unit, std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return Internal(unit, TShownValue(value));
}

} // namespace tavix
