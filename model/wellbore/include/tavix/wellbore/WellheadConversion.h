#pragma once
// The wellhead-to-bottom-hole conversion: the wellbore configuration and the
// well's data turned once into the traverse's input (PrepareConversion), then
// every measured wellhead pressure carried down to the reservoir mid-depth on a
// pool of worker threads (ConvertWellheadPoints).
//
// A configuration or well that cannot give a sound conversion is refused before
// any point is converted; a point whose traverse fails gets no pressure (never
// 0), and a stopped run gives no results at all.

#include "tavix/wellbore/WellboreConfig.h"
#include "tavix/wellbore/WellboreTraverse.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tavix {

// What the conversion reads of the document.
struct TConversionWellData {
    int FluidKind = -1;            // well information: -1 not set, 1 water, 2 gas, 7 gas-water
    int GasKind = 0;               // 0 dry, 1 wet, 2 other
    bool CompositionKnown = false; // pseudo-criticals from the composition
    double GasGravity = 0.0;       // base parameter "6.1", air = 1
    double ThermalRadius = 0.0;    // base parameter "1.1", m
    double WaterSalinity = 0.0;    // base parameter "5.35", ppm
    std::array<double, 9> HydrocarbonFractions{}; // C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+
    double NitrogenFraction = 0.0;
    double CarbonDioxideFraction = 0.0;
    double HydrogenSulfideFraction = 0.0;
    TaryDouble ComponentMolarMasses; // g/mol in DocumentComponentOrder; empty: the table's
    TStandardConditions Standard;    // of the gas rates (the document's)
};

// Why a conversion cannot start, in the order the preparation checks.
enum class TConversionRefusal {
    None,
    NoConfiguration,       // empty configuration text
    NoWellInformation,     // fluid kind not set
    FluidKindRefused,      // not water, gas or gas-water
    WaterDensity,          // the standard water density request failed or gave <= 0
    BadConfiguration,      // the text is not a wellbore configuration
    MidDepthMissing,       // "CCZS" is 0
    TemperatureTable,      // the detailed temperature table: the run needs the linear profile
    TemperatureOrder,      // wellhead temperature not below the bottom-hole temperature
    NoSegments,            // "JTFD" below 1
    NoCasing,              // a flow path through the casing without a casing row
    NoTubing,              // a flow path through the tubing without a tubing row
    VerticalAboveMeasured, // a survey step whose vertical depth exceeds its measured depth
};

struct TConversionPlan {
    TConversionRefusal Refusal = TConversionRefusal::None;
    double Detail = 0.0;          // VerticalAboveMeasured: the excess, m
    TWellboreTraverseInput Input; // everything but the pressure kind, pressure and rates
    explicit operator bool() const { return Refusal == TConversionRefusal::None; }
};

// The standard water density (g/cm3) for water with or without dissolved gas and
// a salinity (ppm); throws when it cannot be had.
using TWaterDensitySource = std::function<double(bool withGas, double salinity)>;

TConversionPlan PrepareConversion(std::string_view wellboreJson, const TConversionWellData& well,
                                  const TWaterDensitySource& waterDensity);

// Length-weighted means over the leading rows of a flat table (width numbers a
// row, bottom depth first) in which no value is -1: column c's mean is
// sum (D_k - D_k-1) / D_last * v_k with D_-1 = 0. Empty when no row is valid.
TaryDouble LengthWeightedMeans(const TaryDouble& flat, int width);

// The survey's tables: AngleTable (angle above the horizontal per interval, rad;
// element 0 unused) and DepthTable (0, surface 0, each station's MD, then
// midDepth when the survey ends at or above it). No station: a vertical well.
// Refusal VerticalAboveMeasured when a step's vertical depth exceeds its
// measured depth by more than 1e-6 m.
struct TSurveyTables {
    TaryDouble AngleTable;
    TaryDouble DepthTable;
    double Excess = 0.0; // > 0: the refused step's excess, m
};
TSurveyTables SurveyTables(const TaryDouble& borehole, double midDepth);

struct TWellheadReading {
    double Pressure = 0.0;  // MPa, > 0
    double GasRate = 0.0;   // standard m3/d
    double WaterRate = 0.0; // m3/d
};

// Converts every reading with the plan's input on `threads` workers (0: one per
// core). done counts the converted points; setting stop ends the run early and
// gives nothing. Each element is the bottom-hole pressure (MPa) or nothing for a
// point whose traverse failed.
std::optional<std::vector<std::optional<double>>>
ConvertWellheadPoints(const TWellboreTraverseInput& input, TPressureKind kind,
                      const std::vector<TWellheadReading>& readings, std::atomic<bool>& stop,
                      std::atomic<int>& done, unsigned threads = 0);

} // namespace tavix
