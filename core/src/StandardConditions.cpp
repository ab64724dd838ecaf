#include "tavix/core/StandardConditions.h"

#include <cmath>

namespace tavix {

namespace {
constexpr double GasConstant = 8.314462618; // J/(mol K)
constexpr double AirMolarMass = 28.9647e-3; // kg/mol
} // namespace

std::optional<TStandardConditionsFault> CheckStandardConditions(const TStandardConditions& s) {
    if (!(s.Temperature >= MinStandardTemperature && s.Temperature <= MaxStandardTemperature)) {
        return TStandardConditionsFault{true, s.Temperature};
    }
    if (!(s.Pressure >= MinStandardPressure && s.Pressure <= MaxStandardPressure)) {
        return TStandardConditionsFault{false, s.Pressure};
    }
    return std::nullopt;
}

double GasFormationVolumeFactor(const TStandardConditions& s, double z, double T, double p) {
    return s.Pressure * z * T / (p * s.TemperatureK());
}

double AirStandardDensity(const TStandardConditions& s) {
    return s.Pressure * 1e6 * AirMolarMass / (GasConstant * s.TemperatureK());
}

} // namespace tavix
