#pragma once
// Fluid properties of the open document at one pressure: the value entered in
// the base data when the document's PVT settings say so, otherwise the answer of
// a property request with fixed correlation names and inputs taken from the base
// data. Nothing is cached: every call sends all the requests it needs.
//
// A request without answer throws EPvtRequestError (PvtRequest.h); the getters add
// no handling of their own, so the failure reaches the caller instead of a 0 that
// would flow into the dependent properties.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StandardConditions.h"

#include <array>
#include <functional>
#include <string>

namespace tavix {

class TdmModel;

// Positions in the base-parameter list (the order of BaseParamCodes) of the
// values the fluid properties read.
namespace PvtBase {
inline constexpr int Porosity = 19;             // "2.2", fraction, sent as "fai"
inline constexpr int RockCompressibility = 21;  // "2.4", 1/MPa, "Cfinitial"
inline constexpr int WaterSaturation = 23;      // "2.6", "Swinitial"
inline constexpr int GasSaturation = 24;        // "2.7", "Sginitial"
inline constexpr int InitialPressure = 25;      // "2.8", MPa, "Pinitial"
inline constexpr int Temperature = 26;          // "2.9", degrees Celsius
inline constexpr int OilFvf = 33;               // "4.1"
inline constexpr int OilViscosity = 34;         // "4.2", mPa s
inline constexpr int SolutionGor = 36;          // "4.4"
inline constexpr int SaturationPressure = 40;   // "4.8", MPa
inline constexpr int WaterFvf = 41;             // "5.1"
inline constexpr int WaterViscosity = 42;       // "5.2", mPa s
inline constexpr int GasGravity = 44;           // "6.1"
inline constexpr int PseudoCriticalP = 45;      // "6.2", MPa
inline constexpr int PseudoCriticalT = 46;      // "6.3", degrees Celsius
inline constexpr int GasFvf = 47;               // "6.4"
inline constexpr int GasViscosity = 48;         // "6.5", mPa s
inline constexpr int GasZ = 50;                 // "6.7"
inline constexpr int CondensateGasRatio = 52;   // "6.9"
inline constexpr int WaterGasSolubility = 138;  // "5.34"
inline constexpr int OilGravity = 142;          // "4.9", "ro"
inline constexpr int SeparatorT = 143;          // "4.10", "T_sep1"
inline constexpr int SeparatorP = 144;          // "4.11", "P_sep1"
inline constexpr int SeparatorGor = 145;        // "4.12", "GOR_sep1"
inline constexpr int SeparatorGasGravity = 146; // "4.13", "rg_sep1"
inline constexpr int SaturationGor = 147;       // "4.14", "RsoSat"
inline constexpr int WaterSalinity = 148;       // "5.35", "Ws"
} // namespace PvtBase

// Entries of the PVT settings list "ArrPVTParams". A non-zero entry makes the
// getter take the entered base value (a derivative getter 0) without a request.
namespace PvtSetting {
inline constexpr int OilFvf = 0;
inline constexpr int SaturationPressure = 2;
inline constexpr int OilViscosity = 3;
inline constexpr int SolutionGor = 4;
inline constexpr int WaterFvf = 5;
inline constexpr int WaterViscosity = 7;
inline constexpr int WaterGasSolubility = 8;
inline constexpr int GasZ = 10;
inline constexpr int GasViscosity = 11;
inline constexpr int GasFvf = 12;
inline constexpr int GasGravity = 15;
inline constexpr int PseudoCriticalT = 16;
inline constexpr int PseudoCriticalP = 17;
inline constexpr int CondensateGasRatio = 18;
inline constexpr int GasKind = 19;          // 0 dry, 1 wet, 2 condensate gas
inline constexpr int CompositionKnown = 20; // pseudo-criticals from the composition
inline constexpr int Count = 23;
} // namespace PvtSetting

// What the fluid properties read of the open document.
struct TPvtDocumentData {
    TaryDouble BaseValues;                             // the 150 base values, BaseParamCodes order
    std::array<int, PvtSetting::Count> ArrPVTParams{}; // PVT settings
    double yN2 = 0.0;                                  // gas composition record, mole fractions
    double yH2S = 0.0;
    double yCO2 = 0.0;
    TaryDouble GasMoleFractions;    // "yi", component-table order (N2, CO2, H2S, C1 ... C7+)
    TaryDouble GasMolecularWeights; // "Mi", same order
    // Multiphase settings, JSON texts, empty when not set.
    std::string TYLMGJson; // stress sensitivity: "k_kinitial", "Cf_Cfinitial"
    std::string TXFXXJson; // desorption: "DVDP"
    std::string TXSQXJson; // relative permeability: "OilWater", "OilGas", "GasWater", "OilGasWater"
    // The standard conditions of the document's gas volumes (Bg).
    TStandardConditions Standard;

    // A new document: 150 zero base values, settings 14 and 15 set.
    static TPvtDocumentData NewDocument();
    // Base value at a position; ETavixError when the list is shorter.
    double Base(int position) const;
    bool Setting(int entry) const { return ArrPVTParams.at(entry) != 0; }
};

// The property getters over one document and one road to Python. Kinds: oil 0
// dead, 1 saturated; gas 0 dry, 1 wet, 2 condensate; water 0 without gas, 1 with
// gas. Pressures in MPa.
class TFluidProperties {
public:
    TFluidProperties(TdmModel& dm, const TPvtDocumentData& doc) : Dm(dm), Doc(doc) {}

    double GetOilMolecularWeight(int oilKind);
    double GetGasGravity(int gasKind);
    double GetCondensateGasRatio(int gasKind);
    double GetGasZFactor(int gasKind, double p);
    double GetGasZDerivative(int gasKind, double p);
    double GetGasViscosity(int gasKind, double p);
    double GetGasFormationFactor(int gasKind, double p);
    double GetGasFormationFactorDerivative(int gasKind, double p);
    double GetSaturationPressure(int oilKind, int gasKind);
    double GetSolutionGor(int oilKind, int gasKind, double p);
    double GetSolutionGorDerivative(int oilKind, int gasKind, double p);
    double GetOilViscosity(int oilKind, int gasKind, double p);
    double GetOilFormationFactor(int oilKind, int gasKind, double p);
    double GetOilFormationFactorDerivative(int oilKind, int gasKind, double p);
    double GetWaterViscosity(int waterKind, double p);
    double GetWaterFormationFactor(int waterKind, double p);
    double GetWaterFormationFactorDerivative(int waterKind, double p);
    double GetWaterGasSolubility(int waterKind, double p);
    double GetWaterGasSolubilityDerivative(int waterKind, double p);
    double GetVolatileOilRatio(int gasKind, double p);
    double GetVolatileOilRatioDerivative(int gasKind, double p);

    // Pseudo-critical pressure (MPa) and temperature (degrees Celsius) used by the
    // z-factor requests: entered, from the composition, or from the gravity.
    double PseudoCriticalPressure(int gasKind);
    double PseudoCriticalTemperature(int gasKind);

    TdmModel& Dm;
    const TPvtDocumentData& Doc;
    // Asked between the points of a long build (a pseudo-pressure table):
    // true ends the build with EPseudoPressureBuildStopped. None: never.
    std::function<bool()> Stopped;

private:
    double TemperatureK() const;
};

// The words sent for the kinds ("" for a kind that has no word).
const char* OilTypeWord(int oilKind);
const char* GasTypeWord(int gasKind);
const char* WaterTypeWord(int waterKind);

} // namespace tavix
