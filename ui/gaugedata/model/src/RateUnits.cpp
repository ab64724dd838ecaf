/*
 * Converts flow rates and pressures between the units a user can pick, and checks a typed point
 * rate before it is accepted. Rates pass through cubic metres per day and pressures through MPa; a
 * rate in or out of tonnes also needs a density. The barrel, psi and Mscf factors come from the
 * field unit file when its label fits, else from fixed definitions, and are looked up at each
 * call. The text tables serve both directions, unit to label and label to unit.
 */
#include "tavix/gaugedata/RateUnits.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/model/Units.h"

#include <array>
#include <cmath>
#include <utility>

namespace tavix {

namespace {

constexpr std::array<std::pair<TRateUnit, std::string_view>, 4> kRateTexts = {{
    {TRateUnit::CubicMetres, "m^3/d"},
    {TRateUnit::Tonnes, "t/d"},
    {TRateUnit::Barrels, "STB/d"},
    {TRateUnit::ThousandCubicFeet, "Mscf/d"},
}};

constexpr std::array<std::pair<TPressureUnit, std::string_view>, 4> kPressureTexts = {{
    {TPressureUnit::MPa, "MPa"},
    {TPressureUnit::KPa, "KPa"},
    {TPressureUnit::Psi, "psi"},
    {TPressureUnit::At, "at"},
}};

// The field unit file's factor of a code when its label is the one expected,
// else the unit's definition.
double FieldFactor(std::string_view code, std::string_view label, double definition) {
    // The label has to match because a factor belongs to one unit only. If the file gives code
    // 32.2 in MPa, its factor is passed over and psi uses 1e6 / 6894.757293168, about 145.038.
    const TParamUnitRecord unit = UnitOf(code, "FieldUnit");
    return unit.UnitLabel == label && IsUsableUnit(unit) ? unit.UnitFactor : definition;
}

double PerMPa(TPressureUnit unit) {
    switch (unit) {
    case TPressureUnit::KPa:
        return kKPaPerMPa;
    case TPressureUnit::Psi:
        return PsiPerMPa();
    case TPressureUnit::At:
        return kAtPerMPa;
    case TPressureUnit::MPa:
        break;
    }
    return 1;
}

} // namespace

double BarrelsPerCubicMetre() {
    return FieldFactor("32.4", "STB/d", 1 / 0.158987294928);
}

double PsiPerMPa() {
    return FieldFactor("32.2", "psi", 1e6 / 6894.757293168);
}

double MscfPerCubicMetre() {
    return FieldFactor("32.6", "Mscf/d", 1 / (0.3048 * 0.3048 * 0.3048) / 1000);
}

std::string_view RateUnitText(TRateUnit unit) {
    for (const auto& [u, text] : kRateTexts) {
        if (u == unit) {
            return text;
        }
    }
    return {};
}

std::string_view PressureUnitText(TPressureUnit unit) {
    for (const auto& [u, text] : kPressureTexts) {
        if (u == unit) {
            return text;
        }
    }
    return {};
}

// The match is exact, letter case included. Text without an entry gives nullopt, which the callers
// below turn into a default unit.
std::optional<TRateUnit> RateUnitNamed(std::string_view text) {
    for (const auto& [u, name] : kRateTexts) {
        if (name == text) {
            return u;
        }
    }
    return std::nullopt;
}

std::optional<TPressureUnit> PressureUnitNamed(std::string_view text) {
    for (const auto& [u, name] : kPressureTexts) {
        if (name == text) {
            return u;
        }
    }
    return std::nullopt;
}

std::vector<TRateUnit> RateUnits() {
    return {TRateUnit::CubicMetres, TRateUnit::Tonnes, TRateUnit::Barrels,
            TRateUnit::ThousandCubicFeet};
}

// A label that is not in kRateTexts falls back to cubic metres, so the caller gets a usable unit
// for any system name.
TRateUnit RateUnitOfSystem(std::string_view unitSystem, bool gas) {
    return RateUnitNamed(UnitOf(gas ? "32.6" : "32.4", unitSystem).UnitLabel)
        .value_or(TRateUnit::CubicMetres);
}

TPressureUnit PressureUnitOfSystem(std::string_view unitSystem) {
    return PressureUnitNamed(UnitOf("32.2", unitSystem).UnitLabel).value_or(TPressureUnit::MPa);
}

std::vector<TPressureUnit> PressureUnits() {
    return {TPressureUnit::MPa, TPressureUnit::KPa, TPressureUnit::Psi, TPressureUnit::At};
}

bool IsValidDensity(double density) {
    return std::isfinite(density) && density > 0;
}

bool NeedsDensity(TRateUnit from, TRateUnit to) {
    return from != to && (from == TRateUnit::Tonnes || to == TRateUnit::Tonnes);
}

// The density is not checked here: when NeedsDensity is true the caller must pass a valid one,
// because it is used as a factor or a divisor.
double ConvertRate(double rate, TRateUnit from, TRateUnit to, double density) {
    if (from == to) {
        return rate;
    }
    // Gas volumes go through cubic metres. The inner calls have ThousandCubicFeet on neither side,
    // so the recursion ends after one level. For example 1000 Mscf/d to t/d is divided by about
    // 0.0353147, giving about 28316.8 m3/d, and then multiplied by the density.
    if (from == TRateUnit::ThousandCubicFeet || to == TRateUnit::ThousandCubicFeet) {
        const double cubicMetres = from == TRateUnit::ThousandCubicFeet
                                       ? rate / MscfPerCubicMetre()
                                       : ConvertRate(rate, from, TRateUnit::CubicMetres, density);
        return to == TRateUnit::ThousandCubicFeet
                   ? cubicMetres * MscfPerCubicMetre()
                   : ConvertRate(cubicMetres, TRateUnit::CubicMetres, to, density);
    }
    const double barrels = BarrelsPerCubicMetre();
    switch (from) {
    case TRateUnit::CubicMetres:
        return to == TRateUnit::Tonnes ? rate * density : rate * barrels;
    case TRateUnit::Tonnes:
        // 85 t/d at density 0.85 gives 100 m3/d. The quotient is rounded to 5 decimals, so
        // converting back can differ in the last digits.
        return to == TRateUnit::CubicMetres ? RoundToDecimals(5, rate / density)
                                            : RoundToDecimals(5, rate / density * barrels);
    case TRateUnit::Barrels:
        return to == TRateUnit::CubicMetres ? rate / barrels : rate / barrels * density;
    case TRateUnit::ThousandCubicFeet:
        break; // converted above
    }
    return rate;
}

double ConvertPressure(double pressure, TPressureUnit from, TPressureUnit to) {
    if (from == to) {
        return pressure;
    }
    double value = pressure;
    if (from != TPressureUnit::MPa) {
        value /= PerMPa(from);
    }
    if (to != TPressureUnit::MPa) {
        value *= PerMPa(to);
    }
    return value;
}

// Only tonnes look at the density; for the other units it may hold anything. Nullopt therefore
// means a tonne rate without a usable density.
std::optional<double> PointRateInCubicMetres(double rate, TRateUnit unit, double density) {
    switch (unit) {
    case TRateUnit::Tonnes:
        if (!IsValidDensity(density)) {
            return std::nullopt;
        }
        return RoundToDecimals(5, rate / density);
    case TRateUnit::Barrels:
        return rate / BarrelsPerCubicMetre();
    case TRateUnit::ThousandCubicFeet:
        return rate / MscfPerCubicMetre();
    case TRateUnit::CubicMetres:
        break;
    }
    return rate;
}

// The tests run in a fixed order and the first one that fails sets the message and the field to
// point at. A negative rate passes; only a missing or non-finite one is refused.
TPointRateCheck CheckPointRate(const TPointRateEntry& entry) {
    TPointRateCheck check;
    const auto refuse = [&](const char* key, TPointRateField field) {
        check.Rate.reset();
        check.MessageKey = key;
        check.Field = field;
        return check;
    };
    if (!entry.Rate || !std::isfinite(*entry.Rate)) {
        return refuse("message4861", TPointRateField::Rate);
    }
    if (entry.Unit == TRateUnit::Tonnes &&
        !(std::isfinite(entry.Density) && entry.Density > 0 && entry.Density < 2)) {
        return refuse("message4862", TPointRateField::Density);
    }
    if (entry.WithGorAndWaterCut) {
        // Water cut is a fraction from 0 to 1, both included. The negated form also refuses NaN,
        // for which both comparisons are false.
        if (!entry.WaterCut || !(*entry.WaterCut >= 0 && *entry.WaterCut <= 1)) {
            return refuse("message4863", TPointRateField::WaterCut);
        }
        if (!entry.Gor || !std::isfinite(*entry.Gor) || *entry.Gor < 0) {
            return refuse("message4864", TPointRateField::Gor);
        }
    }
    check.Rate = PointRateInCubicMetres(*entry.Rate, entry.Unit, entry.Density);
    // A finite entry can still overflow in the conversion: 1e308 Mscf/d divided by about 0.0353 is
    // infinite. The refusal then clears the Rate already set.
    if (!check.Rate || !std::isfinite(*check.Rate)) {
        return refuse("message4861", TPointRateField::Rate);
    }
    return check;
}

} // namespace tavix
