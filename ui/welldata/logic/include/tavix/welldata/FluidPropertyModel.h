#pragma once
// The reservoir and fluid property form without its widgets: the fields and the
// base parameter behind each, which fields each fluid kind shows, loading from
// the document with the defaults of an empty value, the "计算" boxes and the
// calculation flags they stand for, the default-value file, and the
// confirmation, which validates every shown field first and then writes them
// into the document in one step.
//
// The state (TFluidFormState) holds what the user can change; whether a field
// or box is shown or enabled follows from it (the functions below), so that the
// form never depends on the order in which boxes were set.
//
// Values are in the internal units: pressures MPa, temperatures degrees
// Celsius (the separator temperature kelvin), compressibilities 1/MPa,
// viscosities mPa s, volume factors and ratios m3/m3, salinity ppm.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StandardConditions.h"
#include "tavix/document/TavixFile.h"

#include <array>
#include <cstdint>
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
class TParam;
class TParamItems;

inline constexpr int FluidKindCount = 10; // 0 oil ... 9 gas condensate with water

// The value fields, in the order of the field table.
enum class TFluidField : int {
    h,   // net thickness "2.1"
    Phi, // porosity "2.2"
    Ct,  // total compressibility "2.3"
    Cf,  // rock compressibility "2.4"
    So,  // oil saturation "2.5"
    Sw,  // water saturation "2.6"
    Sg,  // gas saturation "2.7"
    pF,  // reservoir pressure "2.8"
    Tf,  // reservoir temperature "2.9"
    Bo,  // oil volume factor "4.1"
    MuO, // oil viscosity "4.2"
    Co,  // oil compressibility "4.3"
    Rso, // solution gas-oil ratio "4.4"
    Pb,  // saturation pressure "4.8" (the dew point for kinds 8 and 9)
    Ro,  // oil relative density "4.9"
    Bw,  // water volume factor "5.1"
    MuW, // water viscosity "5.2"
    Cw,  // water compressibility "5.3"
    Fw,  // water cut "4.7"
    Rsw, // gas solubility in water "5.34"
    Ws,  // salinity "5.35"
    Rg,  // gas relative density "6.1"
    Pc,  // pseudo-critical pressure "6.2"
    Tc,  // pseudo-critical temperature "6.3"
    Bg,  // gas volume factor "6.4"
    MuG, // gas viscosity "6.5"
    Cg,  // gas compressibility "6.6"
    Zg,  // gas deviation factor "6.7"
    CGR, // condensate-gas ratio "6.9"
    Pd,  // dew-point pressure "6.12" (loaded, never shown)
    Count
};
inline constexpr int FluidFieldCount = static_cast<int>(TFluidField::Count);

// The "计算" boxes; a checked box means the property is calculated.
enum class TCalcBox : int {
    Bo,
    Co,
    Pb,
    MuO,
    Rso,
    Bw,
    Cw,
    MuW,
    RswFw,
    Zg,
    MuG,
    Bg,
    Cg,
    Rg,
    Tc,
    Pc,
    CGR,
    Count
};
inline constexpr int CalcBoxCount = static_cast<int>(TCalcBox::Count);

struct TFluidFieldInfo {
    TFluidField Field;
    const char* EditName; // the edit's objectName; its caption label is <EditName>Lbl
    const char* Caption;  // design caption
    const char* Unit;     // unit label (in the internal units)
    const char* Code;     // base-parameter code
    int Position;         // position in the base-parameter list
    int Box;              // TCalcBox, or -1
    std::uint16_t Kinds;  // bit k: fluid kind k shows the field
    double DesignValue;
};
const std::array<TFluidFieldInfo, FluidFieldCount>& FluidFields();
const TFluidFieldInfo& FieldInfo(TFluidField field);

struct TCalcBoxInfo {
    TCalcBox Box;
    const char* Name; // the check box's objectName
    int Flag;         // element of the calculation flags (Rsw/Fw: 8 and 9)
};
const std::array<TCalcBoxInfo, CalcBoxCount>& CalcBoxes();
const TCalcBoxInfo& BoxInfo(TCalcBox box);

// ---- The calculation flags (the document's PVTCalcFlags, 23 elements).

inline constexpr int CalcFlagCount = 23;
namespace CalcFlag {
inline constexpr int GasKind = 19;     // 0 dry, 1 wet, 2 condensate
inline constexpr int Composition = 20; // pseudo-criticals from the composition
inline constexpr int GasList = 21;     // the gas list's index (kind 2, dry gas)
inline constexpr int MultiLayer = 22;
} // namespace CalcFlag
using TCalcFlags = std::array<int, CalcFlagCount>;
// The stored flags; a shorter list is completed with the values of a new
// document (elements 14 and 15 set, the others 0), longer ones are cut.
TCalcFlags CalcFlagsOf(const TaryInteger& stored);

// ---- The separator values, sent by the property requests under these names.

struct TSeparatorValues {
    double RsoSat = 0;   // gas-oil ratio at the saturation pressure, m3/m3, "4.14"
    double T_sep1 = 0;   // first-stage separator temperature, K, "4.10"
    double P_sep1 = 0;   // first-stage separator pressure, MPa, "4.11"
    double GOR_sep1 = 0; // first-stage separator gas-oil ratio, m3/m3, "4.12"
    double rg_sep1 = 0;  // first-stage separator gas gravity, "4.13"
};
inline constexpr TSeparatorValues DefaultSeparator{100.0, 305.3722, 5.41032, 1000.0, 0.71};

// ---- The form's state.

struct TFluidFormState {
    int FluidKind = -1;
    int AnalysisMethod = 0; // kept, not used
    std::array<double, FluidFieldCount> Values{};
    std::array<bool, CalcBoxCount> Checked{};
    bool CtRelated = false;  // the Ct related-parameters box
    bool Composition = true; // "组分": pseudo-criticals from the composition
    bool DryGas = true;      // "干气" checked; false: "湿气" checked
    int GasIndex = 0;        // "Hydrocarbon", "Pure CO2", "Pure N2"
    bool GasListEnabled = true;
    bool MultiLayer = false; // "多层配置"
    std::string LayerJson;   // the multi-layer settings, written on OK
    TSeparatorValues Separator;
    // The standard conditions of the gas volumes (the document's test
    // information), shown and set in the gas panel.
    TStandardConditions Standard;
    bool CtCalcOk = false;

    double& operator[](TFluidField f) { return Values[static_cast<size_t>(f)]; }
    double operator[](TFluidField f) const { return Values[static_cast<size_t>(f)]; }
    bool IsChecked(TCalcBox b) const { return Checked[static_cast<size_t>(b)]; }
    void SetChecked(TCalcBox b, bool on) { Checked[static_cast<size_t>(b)] = on; }
};

// ---- Layout and enabled state.

bool KindShows(int kind, TFluidField field);
// The reservoir, oil, water and gas panels: every kind 0..9.
bool PanelsShown(int kind);
bool FieldShown(const TFluidFormState& s, TFluidField field);
bool FieldEnabled(const TFluidFormState& s, TFluidField field);
bool BoxShown(const TFluidFormState& s, TCalcBox box);
bool CompositionBoxShown(const TFluidFormState& s);      // while Tc is calculated
bool CompositionButtonEnabled(const TFluidFormState& s); // while γg is calculated
bool GasTypeShown(int kind);                             // the dry/wet radios
bool GasListShown(int kind);                             // kind 2 only
bool CgRequired(int kind);                               // drawn in red
// Whether the fluid has a gas phase whose volume factor the form uses; the oil,
// water and oil-water kinds (0, 1, 4) keep a placeholder and never ask for it.
bool GasVolumeFactorUsed(int kind);
// The inputs of the Ct calculation, marked while the related box is checked.
bool IsCtInput(TFluidField field);
// Kinds 8 and 9 hold the dew point in the Pb field and caption it so.
bool PbIsDewPoint(int kind);

// ---- Loading.

// The base values of the fields and separator with the defaults of empty values
// (oil gravity 0.8, separator table, salinity 10000), then the calculation
// flags, the default saturations, gas gravity 0.7358, Bg 0.003 for kinds 0, 1
// and 4, the gas list and the multi-layer box.
TFluidFormState LoadFluidForm(int fluidKind, int analysisMethod, const TParamItems& base,
                              const TaryInteger& flags, const std::string& layerJson);

// The form over the document's base data, flags and multi-layer settings.
TFluidFormState LoadFluidForm(const TBaseDataManager& base, int fluidKind, int analysisMethod);

// The saturations of a kind where the sum is below 1: each that is 0 takes the
// kind's default. With force, the three are set to the kind's defaults.
void FillDefaultSaturations(TFluidFormState& s, bool force);

// The flags the state stands for; stored: the document's (element 14 and, for
// other kinds than 8 and 9 without the radios, 19 are kept).
TCalcFlags StoreCalcFlags(const TFluidFormState& s, const TCalcFlags& stored);

// ---- The default-value file, section [TotalParams], keys = codes.

inline constexpr std::string_view DefaultValueSection = "TotalParams";
// "调用默认值": the shown fields from the file, then the kind's saturations, Tf and
// pF of the oil and water kinds, and the dew point of 37.5.
void ReadDefaults(TFluidFormState& s, const TDefaultValues& defaults);
// "设置默认值": the keys and values written.
std::vector<std::pair<std::string, double>> DefaultsToWrite(const TFluidFormState& s);

// ---- Messages.

// How a message is shown: the program's message box with the caption of
// "message1" (Plain, Keyed), the application's box with that caption and a
// question icon (Question), or with the caption "提示" and an information icon
// (Hint).
enum class TFormBox { Plain, Keyed, Question, Hint };
struct TFormMessage {
    TFormMessage() = default;
    TFormMessage(std::string key, std::string extra = {}, TFormBox box = TFormBox::Plain)
        : Key(std::move(key)), Extra(std::move(extra)), Box(box) {}
    std::string Key;   // message key, or empty
    std::string Extra; // text after the keyed text (a property, a reason)
    TFormBox Box = TFormBox::Plain;
    // Why the value is asked for: the keyed text whose "%1" is what needs it,
    // a text (a field's caption) or the text of a key.
    std::string ReasonKey;
    std::string ReasonWhat;
    std::string ReasonWhatKey;
    std::string Text(std::string_view language) const;
    bool operator==(const TFormMessage&) const = default;
};

// The caption of a field as the form shows it (the language's texts); the
// design captions when none is given.
using TCaptionOf = std::function<std::string(TFluidField)>;
std::string DesignCaption(int kind, TFluidField field);

// A value within a base parameter's bounds (the bounds pass; anything not a
// number fails), and the refusal of one outside them: "lower < caption < upper"
// with each bound in 15 significant digits.
bool InParamRange(const TParam& p, double value);
std::string RangeMessage(const TParam& p, const std::string& caption);

// So + Sw + Sg above 1; the sum is compared with a tolerance of 1e-9, so that
// fractions adding up to 1 in decimals pass.
bool SaturationsExceedOne(const TFluidFormState& s);

// ---- Confirmation.

struct TFluidRefusal {
    TFormMessage Message;
    std::optional<TFluidField> Focus;
    bool FocusOnlyWhenEnabled = true;
};

// What the confirmation would write: base values by position, the flags and the
// multi-layer settings; Refusal when something is refused (nothing is written
// then). Form is the form after the step (Ct calculated, a refused gas field
// made editable).
struct TFluidConfirmation {
    TFluidFormState Form;
    std::optional<TFluidRefusal> Refusal;
    std::vector<std::pair<int, double>> Writes;
    TCalcFlags Flags{};
    bool Stopped = false; // the user stopped the requests
};

// The rule set of the test-well type (2: B, 3: C, any other: A) over the form;
// Writes get the fields that pass. No requests.
std::optional<TFluidRefusal> ValidateFluidForm(TFluidFormState& s, int testWellType,
                                               const TParamItems& base, const TCaptionOf& caption,
                                               std::vector<std::pair<int, double>>& writes);

// Writes the confirmation into the base data in one step: values, flags and the
// multi-layer settings.
void CommitFluidConfirmation(const TFluidConfirmation& c, TBaseDataManager& base);
// The same into the open document of the session, which is then marked changed.
void CommitFluidConfirmation(const TFluidConfirmation& c, TDocumentSession& session);

// Round to 4 decimals ("0.0000").
double RoundTo4(double value);

// The refusal of standard conditions outside 0 to 40 degrees C or 0.09 to
// 0.11 MPa, with the value named; nothing for a pair inside both.
std::optional<TFormMessage> StandardConditionsRefusal(const TStandardConditions& s);

} // namespace tavix
