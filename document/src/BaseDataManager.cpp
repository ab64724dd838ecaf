// The base data of the open document and their road to and from the file.

#include "tavix/document/BaseDataManager.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/model/Units.h"

#include <nlohmann/json.hpp>

namespace tavix {

namespace {

// Moves a document's base data between memory and a TAbstractTavixFile, table by table. Base
// parameters travel by position: the constructor adds them in BaseParamCodes order, and ReadParams
// and WriteParams use the same index in the list and in the file. The pseudo-pressure table lives
// as a record in memory and as JSON text inside MultiphaseSettings, so a load parses the text
// after those settings are read, and a save renders it before they are written. Absent JSON keys
// leave defaults, while keys of the wrong type throw EDocumentFileError.
TaryDouble JsonNumbers(const nlohmann::json& obj, const char* name) {
    TaryDouble out;
    auto it = obj.find(name);
    if (it == obj.end())
        return out;
    if (!it->is_array())
        throw EDocumentFileError(std::string("pseudo-pressure table: \"") + name +
                                 "\" is not an array");
    out.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_number())
            throw EDocumentFileError(std::string("pseudo-pressure table: \"") + name +
                                     "\" holds a value that is not a number");
        out.push_back(v.get<double>());
    }
    return out;
}

} // namespace

// Empty text counts as no stored table and gives a default record; any other text must be a JSON
// object. An exception from here passes through LoadFromFile, which has by then filled most
// members, so a caller should load into a document it can drop, as OpenFile does.
TMPDataRecord MPDataFromJson(const std::string& text) {
    TMPDataRecord r;
    if (text.empty())
        return r;
    // With false as the last argument the parser returns a discarded value instead of throwing, so
    // bad text is reported below as EDocumentFileError.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw EDocumentFileError("pseudo-pressure table: the stored text is not a JSON object");
    auto num = j.find("NUM");
    if (num != j.end()) {
        // A count written as 12 passes, 12.0 does not, because the parser types it as floating
        // point. The count is not compared with the array lengths here; GasPseudoTimeOutOfRange,
        // for one, takes the smallest of the three.
        if (!num->is_number_integer())
            throw EDocumentFileError("pseudo-pressure table: \"NUM\" is not an integer");
        r.Count = num->get<int>();
    }
    r.Pressure = JsonNumbers(j, "DATA");
    r.PseudoPressure = JsonNumbers(j, "MPDATA");
    return r;
}

// Uses the keys MPDataFromJson looks for. An empty table still writes "DATA" and "MPDATA" as [],
// which read back as empty arrays.
std::string MPDataToJson(const TMPDataRecord& table) {
    nlohmann::json j = nlohmann::json::object();
    j["NUM"] = table.Count;
    j["DATA"] = nlohmann::json::array();
    for (double v : table.Pressure)
        j["DATA"].push_back(v);
    j["MPDATA"] = nlohmann::json::array();
    for (double v : table.PseudoPressure)
        j["MPDATA"].push_back(v);
    return j.dump();
}

void AssignIfNotEmpty(const std::string& text, std::string& target) {
    if (!text.empty())
        target = text;
}

TBaseDataManager::TBaseDataManager(std::string_view language, std::string_view unitSystem)
    : PVTCalcFlags(23, 0), BaseParams("1") {
    // The parameters are added first, so that the unit system and language set next apply to a
    // filled list.
    CreateBaseParams();
    if (!unitSystem.empty())
        SetUnitSystem(unitSystem);
    if (!language.empty())
        SetLanguage(language);
    // These two flags start at 1 in a new document; a non-empty set read by LoadFromFile replaces
    // the whole vector, these included.
    PVTCalcFlags[14] = 1;
    PVTCalcFlags[15] = 1;
}

void TBaseDataManager::CreateBaseParams() {
    for (std::string_view code : BaseParamCodes)
        BaseParams.Add(code);
}

void TBaseDataManager::SetLanguage(std::string_view language) {
    BaseParams.SetLanguage(language);
}

void TBaseDataManager::SetUnitSystem(std::string_view unitSystem) {
    BaseParams.SetUnitSystem(unitSystem);
}

void TBaseDataManager::ReadParams(TParamItems& params, TAbstractTavixFile& file) {
    for (int i = 0; i < params.Count() && i < BaseParamCount; ++i) {
        TParam& p = params[i];
        TParamRecord r;
        // A position the file cannot supply keeps the parameter as CreateBaseParams and the unit
        // system left it.
        if (!file.ReadBaseParam(i, r))
            continue;
        p.Code = r.Id;
        p.Value = r.Value;
        p.MatchValue = r.MatchValue;
        p.Selected = r.Flag;
        // Blank stored texts keep the name and symbol already there, whereas the code and the
        // numbers above are taken as they come.
        AssignIfNotEmpty(r.Name, p.Name);
        AssignIfNotEmpty(r.Symbol, p.Symbol);
        // The stored label is not taken: the numbers are in the internal units
        // (whatever label an earlier version wrote), the label shown is the
        // unit system's.
    }
}

void TBaseDataManager::WriteParams(const TParamItems& params, TAbstractTavixFile& file) {
    for (int i = 0; i < params.Count() && i < BaseParamCount; ++i) {
        const TParam& p = params[i];
        TParamRecord r;
        r.Id = p.Code;
        r.Name = p.Name;
        r.Symbol = p.Symbol;
        // The limits are written for the file only: ReadParams does not take them back, so a
        // loaded document keeps those of its own list.
        r.MinValue = p.MinValue;
        r.MaxValue = p.MaxValue;
        r.Value = p.Value;
        r.MatchValue = p.MatchValue;
        // Internal numbers beside the internal unit's label, whatever the unit
        // system shown, so that the document opens the same in either.
        r.ParamUnit = InternalUnitLabel(p.Code);
        r.Proportion = 1;
        r.Flag = p.Selected;
        file.WriteBaseParam(i, r);
    }
}

// Gives a component's index in the order LoadFromFile fills GasComposition: "N2" is 0, "H2S" 2,
// "C7" 11. The match is exact, so "c1" gives -1. GasConditions reads indexes 0 to 2 as N2, CO2 and
// H2S, so a change of order must be made in all three places.
int GasComponentPosition(std::string_view column) {
    static constexpr std::string_view names[] = {"N2",  "CO2", "H2S", "C1",  "C2", "C3",
                                                 "iC4", "nC4", "iC5", "nC5", "C6", "C7"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (names[i] == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TBaseDataManager::LoadFromFile(TAbstractTavixFile& file) {
    ReadParams(BaseParams, file);
    file.ReadWellBaseInfo(WellBaseInfo);
    file.ReadTestInfos(TestInfos);
    file.ReadGasBuildupTable(GasBuildup);

    file.ReadOnWellInfoTable(OnWellInfo);
    file.ReadLJProduceInfoTable(LJProduceInfo);
    file.ReadLayerInfoOilTable(LayerInfoOil);
    file.ReadLayerInfoGasTable(LayerInfoGas);
    file.ReadOilAndWaterTable(OilAndWater);
    file.ReadOilAndGasTable(OilAndGas);
    file.ReadGasAndWaterTable(GasAndWater);
    file.ReadProduceInfo1Table(ProduceInfo1);
    file.ReadProduceInfo2Table(ProduceInfo2);
    file.ReadProduceInfo3Table(ProduceInfo3);
    file.ReadInstrumentInfoTable(InstrumentInfo);
    file.ReadCourseTable(Course);
    file.ReadLYLWTDTable(LYLWTD);
    file.ReadGJQLYLWTable(GJQLYLW);
    file.ReadJYJWTDTable(JYJWTD);
    file.ReadGJJYJWTable(GJJYJW);
    file.ReadYYMCsDataTable(YYMCsData);

    file.ReadFractureSpacTable(FractureSpacings);
    file.ReadFractureHalfLongTable(FractureHalfLengths);
    file.ReadFractureConductivityTable(FractureConductivities);
    TestDate = file.ReadTestDateTable();
    file.ReadOthersDataTable(OthersInfo);

    file.ReadTMIParamDataTable(MicroInjectionParams);
    file.ReadTSlopeTable(SlopePeriods);
    AutoSimulationFlag = file.ReadAutoNHMnjyTable();
    ManualTuningFlag = file.ReadManualTunTable();
    file.ReadMultiphaseFlowDataTable(MultiphaseSettings);

    PseudoPressureTable = MPDataFromJson(MultiphaseSettings.ppnJson);

    // Without stored molar masses, both the masses and GasComposition keep their present values,
    // even though GasBuildup has been read.
    if (!MultiphaseSettings.Mi.empty()) {
        std::vector<std::string> pieces = SplitArrayText(MultiphaseSettings.Mi);
        // Surplus pieces are ignored, and a short list leaves the remaining masses unchanged.
        for (size_t i = 0; i < pieces.size() && i < ComponentMolarMasses.size(); ++i)
            ComponentMolarMasses[i] = ParseStoredFloat(pieces[i]);
        const TGasBuildupRecord& g = GasBuildup;
        GasComposition = {g.N2,  g.CO2, g.H2S, g.C1,  g.C2, g.C3,
                          g.iC4, g.nC4, g.iC5, g.nC5, g.C6, g.C7};
    }

    TaryInteger flags;
    // Needs WellBaseInfo read beforehand, since the liquid type is passed along with the request.
    file.ReadPVTParamsIsCalTable(flags, WellBaseInfo.LiquidType);
    if (!flags.empty())
        PVTCalcFlags = flags;

    // Keeps the flag as the file gave it, for comparison after AutoSimulationFlag changes;
    // SaveToFile does not refresh it.
    AutoSimulationFlagAtLoad = AutoSimulationFlag;
}

// SaveInto passes a working copy here rather than the document's open file, so a write that throws
// midway leaves the open file as it was.
void TBaseDataManager::SaveToFile(TAbstractTavixFile& file) {
    WriteParams(BaseParams, file);
    file.WriteWellBaseInfo(WellBaseInfo);
    file.WriteTestInfos(TestInfos);
    file.WriteGasBuildupTable(GasBuildup);

    file.WriteOnWellInfoTable(OnWellInfo);
    file.WriteLJProduceInfoTable(LJProduceInfo);
    file.WriteLayerInfoOilTable(LayerInfoOil);
    file.WriteLayerInfoGasTable(LayerInfoGas);
    file.WriteOilAndWaterTable(OilAndWater);
    file.WriteOilAndGasTable(OilAndGas);
    file.WriteGasAndWaterTable(GasAndWater);
    file.WriteProduceInfo1Table(ProduceInfo1);
    file.WriteProduceInfo2Table(ProduceInfo2);
    file.WriteProduceInfo3Table(ProduceInfo3);
    file.WriteInstrumentInfoTable(InstrumentInfo);
    file.WriteCourseTable(Course);
    file.WriteLYLWTDTable(LYLWTD);
    file.WriteGJQLYLWTable(GJQLYLW);
    file.WriteJYJWTDTable(JYJWTD);
    file.WriteGJJYJWTable(GJJYJW);
    file.WriteYYMCsDataTable(YYMCsData);

    // An empty fracture array leaves what the file holds.
    if (!FractureSpacings.empty())
        file.WriteFractureSpacTable(FractureSpacings);
    if (!FractureHalfLengths.empty())
        file.WriteFractureHalfLongTable(FractureHalfLengths);
    if (!FractureConductivities.empty())
        file.WriteFractureConductivityTable(FractureConductivities);

    file.WriteTMIParamDataTable(MicroInjectionParams);
    file.WriteTSlopeTable(SlopePeriods);
    file.WriteTestDateTable(TestDate);
    file.WriteAutoNHMnjyTable(AutoSimulationFlag);
    file.WriteManualTunTable(ManualTuningFlag);
    file.WriteOthersDataTable(OthersInfo);

    // The record is the current form of the table; without this step the settings would carry the
    // text from the last load or save.
    MultiphaseSettings.ppnJson = MPDataToJson(PseudoPressureTable);
    file.WriteMultiphaseFlowDataTable(MultiphaseSettings);

    file.WritePVTParamsIsCalTable(PVTCalcFlags);
}

} // namespace tavix
