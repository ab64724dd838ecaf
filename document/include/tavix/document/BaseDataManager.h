#pragma once
// The base data of the open document: the 150 base parameters, the well and test
// information with their linked tables, the fracture arrays, the report texts,
// the PVT calculation flags and the document-wide settings (pseudo-pressure
// table, multiphase, mini-injection and slope settings, the two mode flags, the
// gas composition). The well, basic-data and fluid windows edit the fields
// directly; LoadFromFile and SaveToFile move them to and from the open file.

#include "tavix/core/ArrayTypes.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/Element.h"
#include "tavix/model/Param.h"

#include <array>
#include <memory>
#include <string>

namespace tavix {

// The gas composition as the PVT windows use it: N2, CO2, H2S, C1, C2, C3, iC4,
// nC4, iC5, nC5, C6, C7+ (mole fractions), and the molar masses of the same.
using TGasComponents = std::array<double, 12>;
inline constexpr TGasComponents DefaultGasComposition = {0,   0, 0, 0.4, 0.2, 0.2,
                                                         0.1, 0, 0, 0,   0,   0.1};
inline constexpr TGasComponents DefaultComponentMolarMasses = {
    28.013, 44.01, 34.081, 16.043, 30.069, 44.096, 58.122, 58.122, 72.149, 72.149, 86.175, 100.202};

// What the micro-injection requests returned (tavix/analyses/MicroInjection.h).
struct TMInjectOutRecord;

// The position in TGasComponents of a component named as its GasBuildupTable
// column, which lists them C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7, N2, H2S, CO2:
// "N2" -> 0, "CO2" -> 1, "H2S" -> 2, "C1" -> 3 ... "C7" (the C7+ fraction) -> 11;
// -1 for another name.
int GasComponentPosition(std::string_view column);

// The pseudo-pressure table as stored in the multiphase settings: a compact JSON
// object {"NUM":n,"DATA":[...],"MPDATA":[...]}. The empty text gives an empty
// table; a text that is not such an object raises EDocumentFileError.
TMPDataRecord MPDataFromJson(const std::string& text);
std::string MPDataToJson(const TMPDataRecord& table);

// Assigns text to target only when text is not empty.
void AssignIfNotEmpty(const std::string& text, std::string& target);

class TBaseDataManager : public TAbstractElement {
public:
    // The 150 base parameters with their configured defaults, in the given
    // language and unit system.
    TBaseDataManager(std::string_view language = {}, std::string_view unitSystem = {});

    TSuctionParamRecord SuctionSettings; // stored by the analysis data
    std::string TestDate;
    TaryInteger PVTCalcFlags; // 23 flags, 14 and 15 on by default
    TParamItems BaseParams;   // 150, in the order of BaseParamCodes
    TaryDouble FractureSpacings, FractureHalfLengths, FractureConductivities;
    TWellBaseInfoRecord WellBaseInfo;
    TTestInfosRecord TestInfos; // LiquidAMethod: -1 not chosen, 0 pseudo-pressure, else pressure
    TGasBuildupRecord GasBuildup;
    TaryOn_WellInfo OnWellInfo;
    TaryLJ_ProduceInfo LJProduceInfo;
    TaryLayerInfo_Oil LayerInfoOil;
    TaryLayerInfo_Gas LayerInfoGas;
    TaryOilAndWater OilAndWater;
    TaryOilAndGas OilAndGas;
    TaryGasAndWater GasAndWater;
    TaryProduceInfo_1 ProduceInfo1;
    TaryProduceInfo_2 ProduceInfo2;
    TaryProduceInfo_3 ProduceInfo3;
    TInstrumentInfoRecord InstrumentInfo;
    TaryCourse Course;
    TaryLYLWTD LYLWTD;
    TaryGJQLYLW GJQLYLW;
    TaryJYJWTD JYJWTD;
    TaryGJJYJW GJJYJW;
    TaryYYMCsData YYMCsData;
    TOthersRecord OthersInfo;

    // Settings of the whole document (one set per open document).
    TMPDataRecord PseudoPressureTable; // pressures (MPa) and pseudo-pressures, as stored
    MultiphaseFlowDataRecord MultiphaseSettings;
    TMicroInjectionRecord MicroInjectionParams;
    TSlopeRecord SlopePeriods;
    // The results of the micro-injection requests for this document: in memory
    // only, made by the micro-injection windows and rebuilt after opening.
    std::shared_ptr<TMInjectOutRecord> MicroInjectionResults;
    bool AutoSimulationFlag = false;
    bool AutoSimulationFlagAtLoad = false; // the value read by the last load
    bool ManualTuningFlag = false;
    TGasComponents GasComposition = DefaultGasComposition;
    TGasComponents ComponentMolarMasses = DefaultComponentMolarMasses;

    // Appends one parameter per base code, in table order.
    void CreateBaseParams();
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;

    // Reads what the document stores; a table or row that is missing leaves the
    // value in memory as it was. Errors of the file pass to the caller.
    void LoadFromFile(TAbstractTavixFile& file);
    // Writes everything; an error of the file passes to the caller.
    void SaveToFile(TAbstractTavixFile& file);

    // Base parameters by position: a missing row keeps the parameter; stored
    // empty texts do not overwrite the parameter's own.
    static void ReadParams(TParamItems& params, TAbstractTavixFile& file);
    static void WriteParams(const TParamItems& params, TAbstractTavixFile& file);
};

} // namespace tavix
