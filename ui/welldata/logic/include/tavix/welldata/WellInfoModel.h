#pragma once
// The basic well information form ("基础数据") without widgets: the lists of
// WellTypeSetting.ini, the form's state over the document, the rules of the
// well type, the fluid pick and the default boxes, the effective radius of a
// deviated well, the default-value file, and "确定", which checks every field
// before it writes anything and then writes the document in one step.
//
// What the form changes stays in its state until "确定": a fluid pick empties
// the dependent settings texts and resets the gas flags of the properties only
// then, the dependent dialogs' texts and the shape picker's choice are kept in
// the state too, so that "取消" leaves the document exactly as it was.
//
// Values in the internal units: radius m, area m2, angle degrees.

#include "tavix/welldata/FluidPropertyModel.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class TBaseDataManager;
class TDefaultValues;
class TDocumentSession;

// ---- WellTypeSetting.ini of the language folder: the values of its name=value
// lines in file order; a missing file gives empty lists.

struct TWellTypeLists {
    std::vector<std::string> WellTypes;     // [WellSort]
    std::vector<std::string> FluidKinds;    // [LiqiudType]
    std::vector<std::string> Methods;       // [AnalyseMethod]: 0 pseudo-pressure, 1 pressure
    std::vector<std::string> TestWellTypes; // [TestWellType]
};
std::filesystem::path WellTypeSettingFile(const std::filesystem::path& programFolder,
                                          std::string_view language);
TWellTypeLists ReadWellTypeLists(const std::filesystem::path& programFolder,
                                 std::string_view language);

// The well type whose Kv/Kh and deviation angle the form asks for.
inline constexpr int DeviatedWellType = 3;

// The effective radius of a deviated well in an anisotropic reservoir (m):
// rw/2 (1 + 1/sqrt(cos^2 theta + (Kv/Kh) sin^2 theta)), theta the deviation in
// degrees.
double EffectiveWellRadius(double rw, double kvkh, double angleDegrees);

// The dependent buttons a fluid kind enables ("应力敏感参数" always).
struct TFluidButtons {
    bool Stress = true;
    bool Adsorption = true;
    bool RelPerm = true;
    bool operator==(const TFluidButtons&) const = default;
};
TFluidButtons FluidButtonsOf(int fluidKind);

// The fields that a refusal focuses.
enum class TWellInfoField { Name, Radius, Area, ShapeFactor, KvKh, Angle, Distance };

// The test-well types (interference, pulse) observed at a distance from the
// active well: the well data need the distance "1.22" and no area.
bool IsObservationTest(int testWellType);

struct TWellInfoForm {
    std::string WellName;
    int WellType = -1;
    int FluidKind = -1;
    int Method = -1; // -1: nothing selected
    bool MethodEnabled = false;
    bool MultiWell = false;
    double Radius = 0;      // m, as entered
    double Area = 0;        // m2
    double ShapeFactor = 0; // CA
    double KvKh = 0;
    double Angle = 0;           // degrees
    double Distance = 0;        // m, to the observation well ("1.22")
    double ShapeValue = 0.1;    // tDA of the chosen shape
    bool RadiusDefault = false; // the "默认" boxes
    bool AreaDefault = false;
    // What the rules show and enable.
    bool KvKhShown = false;
    bool AngleShown = false;
    bool DistanceShown = false; // the observation tests
    bool WellTypeEnabled = true;
    bool AreaEnabled = true;
    TFluidButtons Buttons;
    // The dependent settings texts as the form will store them, and whether a
    // fluid pick resets the gas flags (19 and 21) of the properties.
    std::string RelPermJson, StressJson, AdsorptionJson;
    // The neighbour wells and their production points as the form will store them.
    TaryOn_WellInfo NeighbourWells;
    TaryLJ_ProduceInfo NeighbourProduction;
    bool ResetGasFlags = false;
    // Remembered: the fluid kind the properties were last confirmed for, and the
    // fluid and multi-well box as they were shown.
    int ConfirmedFluid = -1;
    int ShownFluid = -1;
    bool ShownMultiWell = false;
    int TestWellType = 0;
    int MethodCount = 0; // items of the method list
};

// Showing: the document's well and test information, the method (a document
// without one takes 1 for fluids 0 and 1, 0 for fluids 2 to 8), the fields, the
// shape value (0.1 when below 1e-8), the texts, and the well-type rule.
TWellInfoForm LoadWellInfoForm(const TBaseDataManager& base, double shapeValue, int methodCount);

// The fields from the base parameters, with the values of a new document where
// they are 0 (radius 0.1, area 70000, CA 31.62). For the observation tests
// (test-well types 2 and 3) the area is not loaded, the well type cannot be
// changed, and the distance row shows "1.22"; the deviated well's Kv/Kh is then
// kept in "1.9" (100 when 0), since "1.22" holds the distance.
void LoadParamFields(TWellInfoForm& form, const TBaseDataManager& base);
// A test-well type chosen: the rows and fields it decides (area, well type list,
// distance row); the values typed elsewhere stay.
void SelectTestType(TWellInfoForm& form, int testWellType, const TBaseDataManager& base);
// A well type chosen (also at showing): the fields are loaded again, and the
// Kv/Kh and angle rows show exactly for the deviated well.
void SelectWellType(TWellInfoForm& form, int wellType, const TBaseDataManager& base);
// A fluid picked: its method (1 for 0, 1, 3, 4, 5; 0 for 2, 6, 7, 8, 9; none
// otherwise), its buttons, the dependent texts emptied and the gas flags reset
// (both on "确定").
void PickFluid(TWellInfoForm& form, int fluidKind);
// The "默认" boxes: checked, the radius becomes 0.1 / the area 70000.
void CheckRadiusDefault(TWellInfoForm& form);
void CheckAreaDefault(TWellInfoForm& form);

// ---- The default-value file, section [TotalParams].

// "调用默认值": radius "1.1", area "1.2", CA "2.11", angle "1.6", Kv/Kh "1.9", and
// for the test-well types 2 and 3 the distance "1.22"; a missing key gives 0. The
// default boxes are unchecked.
void ReadWellInfoDefaults(TWellInfoForm& form, const TDefaultValues& defaults);
// "设置默认值": the keys and values written.
std::vector<std::pair<std::string, double>> WellInfoDefaultsToWrite(const TWellInfoForm& form);

// ---- "确定".

struct TWellInfoRefusal {
    std::string Key;  // message key, or empty for a range message
    std::string Text; // the range message
    TWellInfoField Focus = TWellInfoField::Name;
    bool operator==(const TWellInfoRefusal&) const = default;
};

// What "确定" asks of the window and the main window.
class IWellInfoHost {
public:
    virtual ~IWellInfoHost() = default;
    // "message480": the fluid kind is not the one the properties were confirmed
    // for; true for Yes.
    virtual bool AskFluidProperties() = 0;
    // "message95" (caption "message16"): the well type changed while a model is
    // current; true for OK.
    virtual bool AskDropModel() = 0;
    // The reservoir and fluid property form for a fluid kind and method; the
    // kind it confirmed, or nothing when it was cancelled.
    virtual std::optional<int> RunFluidProperties(int fluidKind, int method) = 0;
    virtual void Refuse(const TWellInfoRefusal& refusal) = 0;
    // The main window after the document's well data changed.
    virtual void RefreshCharts() {}
    virtual void ResetAnalysisState() {}
};

enum class TWellInfoOutcome {
    Stopped,   // a question, a refusal or the properties form; nothing was written
    Committed, // the document holds the form; the form closes
};

// The caption a field's label shows (for the range message).
using TWellInfoCaption = std::function<std::string(TWellInfoField)>;

// "确定", in this order: the fluid question, the model question, every field
// checked (name, radius, area, CA, the distance of an observation test (0 is
// refused with "message5040"), Kv/Kh and angle by the rows shown), the
// properties check (thickness, porosity and total compressibility of the well
// record still 0 open the property form instead); then everything written at
// once: the fields, the well, fluid and method, the shape value ("2.12"), the
// dependent texts and gas flags, the well record with the effective radius of a
// deviated well, "1.1" at position 0 rounded to six decimals and at position 149
// as entered; the model dropped when the user agreed; the current pressure data
// emptied; the document marked modified; then the main window refreshes its
// charts and resets the analysis state.
TWellInfoOutcome ConfirmWellInfo(TWellInfoForm& form, TDocumentSession& session,
                                 IWellInfoHost& host, const TWellInfoCaption& caption);

// The properties form run from the form's button: on OK its kind becomes the
// confirmed one. While the form holds a fluid pick, the properties form starts
// from the gas flags the pick resets; when it is cancelled the document's flags
// are as they were before.
void RunFluidPropertiesFromForm(TWellInfoForm& form, TDocumentSession& session,
                                IWellInfoHost& host);

} // namespace tavix
