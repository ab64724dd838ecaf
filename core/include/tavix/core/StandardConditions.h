#pragma once
// Standard conditions of gas volumes: the one pair of reference temperature
// and pressure at which every gas rate, gas formation volume factor and
// density at standard conditions of the system is stated. A document stores
// the pair it is analysed with; new documents take 20 degrees C and
// 0.101325 MPa (the convention of the system's users), and 60 degrees F and
// 14.696 psia are offered for field work. This file is the only place that
// defines the pair: every module that converts a gas volume takes it from
// here or from the document.

#include <optional>
#include <string>

namespace tavix {

struct TStandardConditions {
    double Temperature = 20.0;  // degrees C
    double Pressure = 0.101325; // MPa, absolute

    double TemperatureK() const { return Temperature + 273.15; }
    bool operator==(const TStandardConditions&) const = default;
};

// 20 degrees C and one standard atmosphere.
inline constexpr TStandardConditions MetricStandardConditions{};
// 60 degrees F and 14.696 psia.
inline constexpr TStandardConditions FieldStandardConditions{(60.0 - 32.0) / 1.8,
                                                             14.696 * 0.006894757293168361};

// The accepted range of a pair (an edit outside it is refused).
inline constexpr double MinStandardTemperature = 0.0;  // degrees C
inline constexpr double MaxStandardTemperature = 40.0; // degrees C
inline constexpr double MinStandardPressure = 0.09;    // MPa
inline constexpr double MaxStandardPressure = 0.11;    // MPa

// Which of the two bounds a pair breaks: "temperature" or "pressure", with the
// value; nothing for a pair inside both ranges (NaN is outside).
struct TStandardConditionsFault {
    bool Temperature = true; // false: the pressure
    double Value = 0;
};
std::optional<TStandardConditionsFault> CheckStandardConditions(const TStandardConditions& s);

// Gas formation volume factor (reservoir m3 per standard m3) of a gas of
// deviation factor z at T (K) and p (MPa): psc z T / (p Tsc).
double GasFormationVolumeFactor(const TStandardConditions& s, double z, double T, double p);

// Density of air at the standard conditions (kg/m3), z = 1: psc M / (R Tsc)
// with M = 28.9647 g/mol; a gas of relative density gamma has gamma times it.
double AirStandardDensity(const TStandardConditions& s);

} // namespace tavix
