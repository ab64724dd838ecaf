/*
 * Carries the well information form between the document and the user: it fills the form from the
 * base parameters, reacts to choices of well type, test type and fluid, and writes the form back
 * on confirmation. Until then edits live in TWellInfoForm, apart from the calculation flags that
 * the fluid property step may change. ConfirmWellInfo runs the questions and checks in a fixed
 * order and calls Commit last, so a refused field leaves the stored parameters as they were. Code
 * "1.22" has two meanings, the distance for observation tests and Kv/Kh otherwise, and several
 * methods branch on the test type for that reason.
 */
#include "tavix/welldata/WellInfoModel.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"
#include "tavix/welldata/SettingsText.h"

#include <cmath>
#include <numbers>

namespace tavix {

namespace fs = std::filesystem;

namespace {

// The values of a new document.
constexpr double NewRadius = 0.1;
constexpr double NewArea = 70000;
constexpr double NewShapeFactor = 31.62;
constexpr double NewKvKh = 100;
constexpr double NewShapeValue = 0.1;

// "1.1" at the two positions of the base parameter list.
constexpr int EffectiveRadiusPosition = 0;
// Position 0 holds the radius the calculations use and position 149 the one the user typed. They
// differ for a deviated well, so a lookup by code alone could not tell them apart.
constexpr int EnteredRadiusPosition = 149;

bool ProbeTest(int testWellType) {
    return IsObservationTest(testWellType);
}

// A code that is not in the list reads as 0, the same as a value never entered.
double Value(const TBaseDataManager& base, const char* code) {
    const TParam* p = base.BaseParams.FindByCode(code);
    return p ? p->Value : 0.0;
}

// Zero stands for "not set" here, so a stored 0 is shown as the value of a new document.
double OrNew(double value, double fresh) {
    return value != 0 ? value : fresh;
}

std::vector<std::string> SectionValues(const TIniFile& ini, std::string_view section) {
    std::vector<std::string> values;
    for (auto& [key, value] : ini.ReadSectionValues(section)) {
        values.push_back(value);
    }
    return values;
}

// The method a fluid kind selects when picked (-1: none).
int MethodOfPickedFluid(int fluidKind) {
    switch (fluidKind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
        return 1;
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
        return 0;
    default:
        return -1;
    }
}

} // namespace

bool IsObservationTest(int testWellType) {
    return testWellType == 2 || testWellType == 3;
}

fs::path WellTypeSettingFile(const fs::path& programFolder, std::string_view language) {
    // The language becomes one folder of the path, so a name that is not a plain folder name gives
    // an empty path. ReadWellTypeLists turns that into four empty lists.
    if (!IsPlainFolderName(language)) {
        return {};
    }
    return programFolder / "Config" / "language" / std::string(language) / "WellTypeSetting.ini";
}

TWellTypeLists ReadWellTypeLists(const fs::path& programFolder, std::string_view language) {
    const fs::path file = WellTypeSettingFile(programFolder, language);
    if (file.empty()) {
        return {};
    }
    const TIniFile ini(file);
    return {SectionValues(ini, "WellSort"), SectionValues(ini, "LiqiudType"),
            SectionValues(ini, "AnalyseMethod"), SectionValues(ini, "TestWellType")};
}

// Averages rw with rw shrunk by the anisotropy along the well's angle. At 0 degrees the root is 1
// and rw comes back unchanged; at 90 degrees with kvkh = 100 the root is 10, so rw = 0.1 gives
// 0.05 * 1.1 = 0.055. With kvkh = 1 the angle has no effect.
double EffectiveWellRadius(double rw, double kvkh, double angleDegrees) {
    const double theta = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    return rw / 2.0 * (1.0 + 1.0 / std::sqrt(c * c + kvkh * s * s));
}

TFluidButtons FluidButtonsOf(int fluidKind) {
    switch (fluidKind) {
    case 0:
    case 1:
        return {true, false, false};
    case 2:
    case 6:
        return {true, true, false};
    case 4:
        return {true, false, true};
    default:
        return {true, true, true};
    }
}

TWellInfoForm LoadWellInfoForm(const TBaseDataManager& base, double shapeValue, int methodCount) {
    TWellInfoForm f;
    f.WellName = base.WellBaseInfo.WellName;
    f.FluidKind = base.WellBaseInfo.LiquidType;
    // ConfirmedFluid and ShownFluid start equal to the stored kind and are left alone by
    // PickFluid. ConfirmWellInfo compares against them to see whether the properties or the
    // current model still fit the choice.
    f.ConfirmedFluid = f.FluidKind;
    f.ShownFluid = f.FluidKind;
    f.MultiWell = base.TestInfos.IsMultiWellModel;
    f.ShownMultiWell = f.MultiWell;
    f.TestWellType = base.TestInfos.TestWellType;
    f.MethodCount = methodCount;
    f.MethodEnabled = methodCount > 1;
    f.Buttons = FluidButtonsOf(f.FluidKind);
    const int stored = base.TestInfos.LiquidAMethod;
    // A stored method wins; -1 means none was stored, and the fluid kind then decides.
    if (stored != -1) {
        f.Method = stored;
    } else if (f.FluidKind == 0 || f.FluidKind == 1) {
        f.Method = 1;
    } else if (f.FluidKind >= 2 && f.FluidKind <= 8) {
        f.Method = 0;
    }
    const MultiphaseFlowDataRecord& m = base.MultiphaseSettings;
    f.RelPermJson = m.TXSQXJson;
    f.StressJson = m.TYLMGJson;
    f.AdsorptionJson = m.TXFXXJson;
    f.NeighbourWells = base.OnWellInfo;
    f.NeighbourProduction = base.LJProduceInfo;
    // Values below 1e-8, negative ones included, count as not set.
    f.ShapeValue = shapeValue < 1e-8 ? NewShapeValue : shapeValue;
    // Must come after TestWellType is filled, because loading the parameter fields depends on
    // whether this is an observation test.
    SelectWellType(f, base.WellBaseInfo.WellType, base);
    return f;
}

void LoadParamFields(TWellInfoForm& f, const TBaseDataManager& base) {
    const TParamItems& params = base.BaseParams;
    // Positions past the end of the list read as 0, so a shorter parameter list can still be
    // loaded.
    const auto at = [&](int position) {
        return position < params.Count() ? params[position].Value : 0.0;
    };
    // Position 0 tells whether a radius was ever stored, while the field shows the typed one from
    // position 149. A deviated well with 0.055 in use thus still shows the 0.1 that was entered.
    f.Radius = at(EffectiveRadiusPosition) != 0 ? at(EnteredRadiusPosition) : NewRadius;
    const bool probe = ProbeTest(f.TestWellType);
    f.AreaEnabled = !probe;
    // For an observation test the form's area is left untouched; SelectTestType fills it later if
    // it is still 0.
    if (!probe) {
        f.Area = OrNew(Value(base, "1.2"), NewArea);
    }
    f.ShapeFactor = OrNew(Value(base, "2.11"), NewShapeFactor);
    f.Angle = Value(base, "1.6");
    f.DistanceShown = probe;
    if (probe) {
        // "1.22" is the distance to the observation well here; the deviated
        // well's Kv/Kh lives in "1.9".
        f.WellTypeEnabled = false;
        f.Distance = Value(base, "1.22");
        f.KvKh = OrNew(Value(base, "1.9"), NewKvKh);
    } else {
        f.WellTypeEnabled = true;
        f.KvKh = Value(base, "1.22");
        // The horizontal well shows "1.9" in the Kv/Kh field (the angle of
        // well type 2 is "1.6", loaded above).
        if (f.WellType == 1) {
            f.KvKh = Value(base, "1.9");
        }
    }
}

// Reloads the parameter fields from the document, so unsaved edits in them are replaced. WellType
// has to be set first, since LoadParamFields picks the source of Kv/Kh by it.
void SelectWellType(TWellInfoForm& f, int wellType, const TBaseDataManager& base) {
    f.WellType = wellType;
    LoadParamFields(f, base);
    f.KvKhShown = f.AngleShown = wellType == DeviatedWellType;
}

// Unlike SelectWellType this does not reload the fields, so typed values survive a change of test
// type.
void SelectTestType(TWellInfoForm& f, int testWellType, const TBaseDataManager& base) {
    // Taken before TestWellType is overwritten, as the branches below depend on the change of
    // group. Going from type 2 to 3 stays within the observation tests and keeps the typed
    // distance.
    const bool wasProbe = ProbeTest(f.TestWellType);
    f.TestWellType = testWellType;
    const bool probe = ProbeTest(testWellType);
    f.AreaEnabled = !probe;
    f.WellTypeEnabled = !probe;
    f.DistanceShown = probe;
    if (probe && !wasProbe) {
        // Entering the observation group gives "1.22" its meaning as a distance, so the field is
        // filled from the document at this point.
        f.Distance = Value(base, "1.22");
    } else if (!probe && wasProbe && f.Area == 0) {
        f.Area = OrNew(Value(base, "1.2"), NewArea);
    }
}

// The three JSON settings belong to the previous fluid and are emptied. The gas flags are just
// marked for reset here; the document's own flags change when the properties are run or the form
// is committed.
void PickFluid(TWellInfoForm& f, int fluidKind) {
    f.FluidKind = fluidKind;
    f.Method = MethodOfPickedFluid(fluidKind);
    f.MethodEnabled = f.MethodCount > 1;
    f.Buttons = FluidButtonsOf(fluidKind);
    f.RelPermJson.clear();
    f.StressJson.clear();
    f.AdsorptionJson.clear();
    f.ResetGasFlags = true;
}

void CheckRadiusDefault(TWellInfoForm& f) {
    f.RadiusDefault = true;
    f.Radius = NewRadius;
}

void CheckAreaDefault(TWellInfoForm& f) {
    f.AreaDefault = true;
    f.Area = NewArea;
}

void ReadWellInfoDefaults(TWellInfoForm& f, const TDefaultValues& d) {
    const auto read = [&](const char* code) { return d.ReadFloat(DefaultValueSection, code, 0); };
    // The values now come from the stored defaults, so the marks for the built-in radius and area
    // no longer hold.
    f.RadiusDefault = f.AreaDefault = false;
    f.Radius = read("1.1");
    f.Area = read("1.2");
    f.ShapeFactor = read("2.11");
    f.Angle = read("1.6");
    f.KvKh = read("1.9");
    if (ProbeTest(f.TestWellType)) {
        f.Distance = read("1.22");
    }
}

std::vector<std::pair<std::string, double>> WellInfoDefaultsToWrite(const TWellInfoForm& f) {
    std::vector<std::pair<std::string, double>> values = {{"1.1", f.Radius},
                                                          {"1.2", f.Area},
                                                          {"2.11", f.ShapeFactor},
                                                          {"1.9", f.KvKh},
                                                          {"1.6", f.Angle}};
    // Written just for observation tests, where "1.22" is a distance. In the other tests that code
    // carries Kv/Kh, which is already in the list under "1.9".
    if (ProbeTest(f.TestWellType)) {
        values.emplace_back("1.22", f.Distance);
    }
    return values;
}

// ---- "确定"

namespace {

// The checks of the fields; the values to write by position.
class TFieldChecks {
public:
    TFieldChecks(const TParamItems& params, const TWellInfoCaption& caption)
        : Params(params), Caption(caption) {}

    // Refused when zeroKey is given and the value is 0, or when the value lies
    // outside the bounds of the parameter at position.
    bool Check(TWellInfoField field, double value, int position, const char* zeroKey) {
        // A null zeroKey switches this test off, and a 0 is then judged by the parameter's range
        // alone.
        if (zeroKey && value == 0) {
            Refusal = TWellInfoRefusal{zeroKey, {}, field};
            return false;
        }
        const TParam& p = Params[position];
        if (!InParamRange(p, value)) {
            Refusal = TWellInfoRefusal{{}, RangeMessage(p, Caption(field)), field};
            return false;
        }
        // Accepted values are collected by position and reach the document in Commit, so a later
        // field can still fail without leaving earlier ones written.
        Writes.emplace_back(position, value);
        return true;
    }
    bool Check(TWellInfoField field, double value, const char* code, const char* zeroKey) {
        // The code must exist in the list, because the index found is used directly as a
        // subscript.
        return Check(field, value, Params.IndexOfCode(code), zeroKey);
    }

    // Both are references, so the parameter list and the caption function must outlive this
    // object.
    const TParamItems& Params;
    const TWellInfoCaption& Caption;
    // Set whenever a check returns false, which lets ConfirmWellInfo dereference it without a test
    // of its own.
    std::optional<TWellInfoRefusal> Refusal;
    std::vector<std::pair<int, double>> Writes;
};

// Stops at the first field that fails, so the user gets one refusal at a time, in the order of the
// checks.
bool CheckFields(const TWellInfoForm& f, TFieldChecks& c) {
    using W = TWellInfoField;
    if (!c.Check(W::Radius, f.Radius, EffectiveRadiusPosition, "message97") ||
        !c.Check(W::Area, f.Area, "1.2", nullptr) ||
        !c.Check(W::ShapeFactor, f.ShapeFactor, "2.11", nullptr)) {
        return false;
    }
    if (ProbeTest(f.TestWellType)) {
        // The distance to the observation well is what every analysis of these
        // tests needs; the angle is not checked for them.
        if (!c.Check(W::Distance, f.Distance, "1.22", "message5040")) {
            return false;
        }
        return !f.KvKhShown || c.Check(W::KvKh, f.KvKh, "1.9", "message98");
    }
    if (f.KvKhShown && !c.Check(W::KvKh, f.KvKh, "1.9", "message484")) {
        return false;
    }
    return !f.AngleShown || c.Check(W::Angle, f.Angle, "1.6", "message100");
}

// The well record as the main window would fill it from the document now.
TWellDataRecord WellRecordOf(const TDocumentSession& session) {
    TWellDataRecord well = session.AnalysisParams;
    LoadBaseParamsIntoWellData(session.DataManager(), session.CurrentState.CurrentPeriodId, well);
    return well;
}

bool PropertiesMissing(int testWellType, const TWellDataRecord& well) {
    if (ProbeTest(testWellType)) {
        return well.h() == 0;
    }
    // One non-zero value among the three is enough to count as present: h = 0, phi = 0.2, Ct = 0
    // is not missing. Observation tests look at h alone.
    return well.h() == 0 && well.phi() == 0 && well.Ct() == 0;
}

double RoundTo6(double value) {
    // Rounds by way of the stored text form, so the number kept equals what reading that text
    // gives back.
    return ParseStoredFloat(FormatNumber(6, value));
}

// Expects checked fields and an existing document. The order matters: the writes go in first, the
// well record is then loaded from them, and the radius in use is derived last.
void Commit(const TWellInfoForm& f, const std::vector<std::pair<int, double>>& writes,
            bool dropModel, TDocumentSession& session) {
    TDataManager& document = *session.DataManager();
    TBaseDataManager& base = document.BaseData;
    TParamItems& params = base.BaseParams;
    if (dropModel) {
        // The model and its id go together, so that the state does not keep the id of a model that
        // is gone.
        session.CurrentModel.reset();
        session.CurrentState.CurrenModelId.clear();
    }
    for (const auto& [position, value] : writes) {
        params[position].Value = value;
    }
    base.WellBaseInfo.WellName = f.WellName;
    base.WellBaseInfo.WellType = f.WellType;
    base.WellBaseInfo.LiquidType = f.FluidKind;
    base.TestInfos.IsMultiWellModel = f.MultiWell;
    base.TestInfos.TestWellType = f.TestWellType;
    params.FindByCode("2.12")->Value = f.ShapeValue;
    MultiphaseFlowDataRecord& m = base.MultiphaseSettings;
    m.TXSQXJson = f.RelPermJson;
    m.TYLMGJson = f.StressJson;
    m.TXFXXJson = f.AdsorptionJson;
    base.OnWellInfo = f.NeighbourWells;
    base.LJProduceInfo = f.NeighbourProduction;
    if (f.ResetGasFlags) {
        for (const int flag : {CalcFlag::GasKind, CalcFlag::GasList}) {
            // A flag list too short to hold the entry is left as it is; nothing is added to it.
            if (static_cast<size_t>(flag) < base.PVTCalcFlags.size()) {
                base.PVTCalcFlags[static_cast<size_t>(flag)] = 0;
            }
        }
    }
    // Loaded after the writes above, so that it reflects the confirmed values rather than the old
    // ones.
    TWellDataRecord well = WellRecordOf(session);
    base.TestInfos.LiquidAMethod = f.Method;
    params[EnteredRadiusPosition].Value = f.Radius;
    if (f.WellType == DeviatedWellType) {
        // An observation test keeps its distance in "1.22" (written above).
        if (!ProbeTest(f.TestWellType)) {
            params.FindByCode("1.22")->Value = f.KvKh;
        }
        // The record takes the effective radius while position 149 keeps the typed one. Radius
        // 0.1, Kv/Kh 100 and 60 degrees give a root of about 8.675 and a radius of about 0.0558.
        well.rw() = EffectiveWellRadius(f.Radius, f.KvKh, f.Angle);
    }
    // Replaces the typed radius that the writes put at position 0 with the rounded radius in use.
    // For wells that are not deviated this is the record's own rw.
    params[EffectiveRadiusPosition].Value = RoundTo6(well.rw());
    session.AnalysisParams = well;
    // The current pressure data stay: they are the loaded set with the edits
    // of pre-processing, and dropping them left the document without pressure
    // data until the test data were loaded again.
    session.SetModified(true);
}

} // namespace

// Opens the property form for the fluid and method chosen in the form, even though neither is
// stored yet. The document must exist, as the pointer is used without a test; ConfirmWellInfo
// checks it beforehand.
void RunFluidPropertiesFromForm(TWellInfoForm& f, TDocumentSession& session, IWellInfoHost& host) {
    TBaseDataManager& base = session.DataManager()->BaseData;
    // A copy is kept because the gas flags are cleared before the property form runs, and a
    // cancelled run must put them back.
    const TaryInteger flags = base.PVTCalcFlags;
    if (f.ResetGasFlags) {
        for (const int flag : {CalcFlag::GasKind, CalcFlag::GasList}) {
            if (static_cast<size_t>(flag) < base.PVTCalcFlags.size()) {
                base.PVTCalcFlags[static_cast<size_t>(flag)] = 0;
            }
        }
    }
    if (const std::optional<int> confirmed = host.RunFluidProperties(f.FluidKind, f.Method)) {
        f.ConfirmedFluid = *confirmed;
        // The property form stored the flags of the kind itself.
        f.ResetGasFlags = false;
    } else {
        // ResetGasFlags stays set on this path, so a later Commit still clears the gas flags for
        // the newly picked fluid.
        base.PVTCalcFlags = flags;
    }
}

// Returns Committed just when the form was written. After a property run it returns Stopped, so
// the user has to confirm again and the checks start over with the new properties.
TWellInfoOutcome ConfirmWellInfo(TWellInfoForm& f, TDocumentSession& session, IWellInfoHost& host,
                                 const TWellInfoCaption& caption) {
    TDataManager* document = session.DataManager();
    if (!document) {
        return TWellInfoOutcome::Stopped;
    }
    const TBaseDataManager& base = document->BaseData;
    // If the user declines, confirmation continues with the unconfirmed fluid.
    if (f.FluidKind != f.ConfirmedFluid && host.AskFluidProperties()) {
        RunFluidPropertiesFromForm(f, session, host);
        return TWellInfoOutcome::Stopped;
    }
    // A current model was made for the well type, fluid and multi-well choice
    // stored; the form's new choice of any of them makes it invalid.
    bool dropModel = false;
    if (session.CurrentModel && (base.WellBaseInfo.WellType != f.WellType ||
                                 f.FluidKind != f.ShownFluid || f.MultiWell != f.ShownMultiWell)) {
        if (!host.AskDropModel()) {
            // The fluid and the multi-well box go back to what was shown.
            f.FluidKind = f.ShownFluid;
            f.MultiWell = f.ShownMultiWell;
            return TWellInfoOutcome::Stopped;
        }
        // Only noted here. The checks below can still refuse, and the current model must survive
        // that, so Commit does the dropping.
        dropModel = true;
    }
    // Trimming serves the test for emptiness; the name is stored as typed.
    if (TrimBlanks(f.WellName).empty()) {
        host.Refuse({"message96", {}, TWellInfoField::Name});
        return TWellInfoOutcome::Stopped;
    }
    TFieldChecks checks(base.BaseParams, caption);
    if (!CheckFields(f, checks)) {
        host.Refuse(*checks.Refusal);
        return TWellInfoOutcome::Stopped;
    }
    // Looks at the properties already in the document, not at the values typed in this form.
    if (PropertiesMissing(f.TestWellType, WellRecordOf(session))) {
        RunFluidPropertiesFromForm(f, session, host);
        return TWellInfoOutcome::Stopped;
    }
    // The host refreshes afterwards, so charts and analysis state are rebuilt from the committed
    // values.
    Commit(f, checks.Writes, dropModel, session);
    host.RefreshCharts();
    host.ResetAnalysisState();
    return TWellInfoOutcome::Committed;
}

} // namespace tavix
