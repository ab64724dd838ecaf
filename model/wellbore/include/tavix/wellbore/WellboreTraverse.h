#pragma once
// The wellbore pressure traverse: one measured wellhead pressure carried down the
// well in equal segments to the reservoir mid-depth, each segment's bottom
// pressure solved with a two-phase model (Beggs & Brill, Gray, Hagedorn & Brown)
// or the single-phase gas or water relation, with the gas and water properties of
// TraverseFluids.h at every step. Temperature is linear between the wellhead and
// the mid-depth, or, in the coupled mode, comes from a heat-transfer relation
// with a downhole choke.
//
// Units: pressure MPa, length and diameter m, temperature K, rates m3/d (gas at
// standard conditions of the input), g = 9.8 m/s2.
//
// Bad input is refused before any segment is computed (EWellboreInputError naming
// the value). A segment that cannot be solved fails the whole traverse
// (EWellboreSegmentError with its depth): no partial pressure is returned.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/wellbore/FlowCorrelations.h"
#include "tavix/wellbore/TraverseFluids.h"

#include <string>

namespace tavix {

// Where the wellhead pressure was read: 1 casing head, 2 tubing head, 3 no
// traverse (the result is the wellhead pressure plus the additional drop).
enum class TPressureKind { CasingHead = 1, TubingHead = 2, NoTraverse = 3 };
enum class TFlowPath { Tubing = 1, Annulus = 2, Both = 3, Casing = 4 };
enum class TPressureDropModel { BeggsBrill = 1, Gray = 2, HagedornBrown = 3 };

// A value the traverse cannot start from.
class EWellboreInputError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

// A segment whose pressure could not be solved; Depth() is its bottom depth (m).
class EWellboreSegmentError : public ETavixError {
public:
    EWellboreSegmentError(double depth, const std::string& why);
    double Depth() const { return Depth_; }

private:
    double Depth_;
};

struct TWellboreTraverseInput {
    int GasKind = 0; // accepted, not used
    TPressureKind PressureKind = TPressureKind::TubingHead;
    TFlowPath FlowPath = TFlowPath::Tubing;
    double GasGravity = 0.6;       // air = 1
    double WellheadPressure = 0.0; // MPa
    double GasRate = 0.0;          // m3/d, at the standard conditions below
    TStandardConditions Standard;  // of the gas rates and volume factors
    double WaterRate = 0.0;        // m3/d
    TPressureDropModel PressureDropModel = TPressureDropModel::BeggsBrill;
    double AdditionalPressureDrop = 0.0;         // MPa, added to the traverse's result
    double MidDepth = 0.0;                       // m along the hole: the end of the traverse
    double CasingInnerDiameter = 0.0;            // m
    double ThermalRadius = 0.0;                  // m (coupled mode)
    double CasingRoughness = 0.0;                // m, accepted, not used
    double TubingOuterDiameter = 0.0;            // m
    double TubingInnerDiameter = 0.0;            // m
    double TubingRoughness = 0.0;                // m, the roughness of every flow path
    double ChokeDepth = 0.0;                     // m (coupled mode)
    double ChokeLiquidFactor = 1.0;              // (coupled mode)
    double PseudoCriticalPressure = 0.0;         // psia, used with TPseudoCriticalMethod::Given
    double PseudoCriticalTemperature = 0.0;      // degrees Rankine, likewise
    double ChokeHeatCapacityRatio = 0.0;         // k (coupled mode)
    double ChokeDiameter = 0.0;                  // m (coupled mode)
    double EarthSurfaceTemperature = 0.0;        // K (coupled mode)
    double EarthGradient = 0.0;                  // K/m (coupled mode)
    double HeatTransferTime = 0.0;               // s (coupled mode)
    double FluidHeatCapacity = 0.0;              // (coupled mode)
    double JouleThomsonCoefficient = 0.0;        // (coupled mode)
    double EarthDiffusivity = 0.0;               // (coupled mode)
    double OverallHeatTransferCoefficient = 0.0; // (coupled mode)
    double EarthConductivity = 0.0;              // (coupled mode)
    double StaticGasRate = 0.0;                  // m3/d, the static column when both rates are 0
    double StaticWaterRate = 0.0;                // m3/d, likewise
    bool CoupledThermal = false;
    double WellheadTemperature = 0.0;   // K
    double BottomholeTemperature = 0.0; // K, at MidDepth
    // Angle above the horizontal (rad) of each depth interval, and the interval
    // bounds (m along the hole): interval k runs from DepthTable[k] to
    // DepthTable[k + 1] and has AngleTable[k]. Element 0 of both is not used.
    TaryDouble AngleTable;
    TaryDouble DepthTable;
    int SegmentCount = 50;
    int ThermalIterationLimit = 1000; // temperature passes per segment (coupled mode)
    int WaterCompressibilityMethod = 1;
    TWaterVolumeFactorMethod WaterVolumeFactorMethod = TWaterVolumeFactorMethod::McCain;
    TWaterViscosityMethod WaterViscosityMethod = TWaterViscosityMethod::McCain;
    double StandardWaterDensity = 1.0; // g/cm3
    double WaterSalinity = 0.0;        // ppm (mg/kg) of dissolved solids
    bool WaterWithGas = false;
    TPseudoCriticalMethod PseudoCriticalMethod = TPseudoCriticalMethod::Standing;
    TZFactorMethod ZFactorMethod = TZFactorMethod::DAK;
    TGasViscosityMethod ViscosityMethod = TGasViscosityMethod::Lee;
    // Elements 1 to 9: mole fractions of C1 ... C7+ (the "Composition" method).
    TaryDouble CompositionFractions;
    double NitrogenFraction = 0.0;
    double CarbonDioxideFraction = 0.0;
    double HydrogenSulfideFraction = 0.0;
    // The document's component molar masses (g/mol, in DocumentComponentOrder);
    // empty: those of the component table.
    TaryDouble ComponentMolarMasses;
    bool Ready = true; // false: the inputs are not usable and nothing is computed
};

struct TWellboreTraverseResult {
    double BottomholePressure = 0.0; // MPa, with the additional drop
    // One element per segment, at its bottom: temperature (K), pressure (MPa),
    // depth along the hole (m). Empty for TPressureKind::NoTraverse.
    TaryDouble TemperatureProfile;
    TaryDouble PressureProfile;
    TaryDouble DepthProfile;
};

// Throws EWellboreInputError for the first value that cannot be used.
void ValidateWellboreTraverseInput(const TWellboreTraverseInput& input);

// Validates, then carries the wellhead pressure down to MidDepth.
TWellboreTraverseResult ConvertWellheadPressure(const TWellboreTraverseInput& input);

// The interval of depthTable (elements 1 to n-1) holding depth: the largest k in
// 1 .. n-2 with depth in [t(k), t(k+1)) (or (t(k+1), t(k)] for a decreasing
// pair). A depth equal to the last element is in the last interval; a depth that
// no interval holds gets the nearest interval. Fewer than 3 elements is an
// ETavixError.
int FindDepthInterval(const TaryDouble& depthTable, double depth);

// ---- Pieces of the coupled mode, open for their tests.

// Pressure p1 (MPa) and temperature T1 (K) upstream of a downhole choke of
// diameter d (m) from the downstream p2 and T2: p1 from the isentropic choke
// relation with the gas (and liquid) rates, iterated to 1 % at most 100 times;
// z by "DAK" from the pseudo-critical values (psia, degrees Rankine). Throws
// ETavixError when the iteration does not settle.
struct TChokeUpstream {
    double Pressure = 0.0;    // MPa
    double Temperature = 0.0; // K
};
TChokeUpstream SolveChoke(double p2, double T2, double gasRate, double waterRate,
                          double tubingInnerDiameter, double chokeDiameter, double k,
                          double liquidFactor, double gamma, const TPseudoCritical& pc,
                          const TStandardConditions& standard);

} // namespace tavix
