/*
 * Holds the rules behind a form of fluid and reservoir properties: what a fluid kind shows, how
 * values load and when an entry is refused. Two constant tables tie fields to parameter positions,
 * default-value codes and calculation boxes, and the functions work from them on a TFluidFormState
 * passed in. LoadFluidForm builds that state from stored parameters and flags, ValidateFluidForm
 * runs one of three rule sets over it and collects position and value pairs, and
 * CommitFluidConfirmation puts confirmed pairs and flags into the document's data. Loading and
 * required-field checks read a value of 0 as not given.
 */
#include "tavix/welldata/FluidPropertyModel.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace tavix {

namespace {

using F = TFluidField;
using B = TCalcBox;

// Sets bit k for each kind k, so membership later costs one AND. Kinds({0, 3}) gives 1 + 8 = 9.
// The 16-bit mask has room for kinds 0 to 15; a higher number would be lost in the cast.
constexpr std::uint16_t Kinds(std::initializer_list<int> kinds) {
    std::uint16_t mask = 0;
    for (int k : kinds) {
        mask = static_cast<std::uint16_t>(mask | (1u << k));
    }
    return mask;
}
// The ten low bits, kinds 0 to 9. Adding a kind means widening this mask as well as the per-kind
// tables.
constexpr std::uint16_t All = 0x3FF;
constexpr std::uint16_t OilKinds = Kinds({0, 3, 4, 5, 8, 9});
constexpr std::uint16_t WaterKinds = Kinds({1, 4, 5, 7, 9});
constexpr std::uint16_t GasKinds = Kinds({2, 3, 5, 6, 7, 8, 9});
// Negative on purpose: code that looks up a field's box tests for a value below 0 before using it
// as an index into Checked.
constexpr int NoBox = -1;
constexpr int Box(B b) {
    return static_cast<int>(b);
}

// clang-format off
const std::array<TFluidFieldInfo, FluidFieldCount> Fields = {{
    {F::h,   "ThickEdt",         "有效厚度(h)",          "m",       "2.1",  18,  NoBox,        All, 0},
    {F::Phi, "PorosityEdt",      "有效孔隙度(Φ)",        "小数",    "2.2",  19,  NoBox,        All, 0},
    {F::Ct,  "CompresEdt",       "综合压缩系数(Ct)",     "1/MPa",   "2.3",  20,  NoBox,        All, 0},
    {F::Cf,  "Rock_CompresEdt",  "岩石压缩系数(Cf)",     "1/MPa",   "2.4",  21,  NoBox,        All, 0},
    {F::So,  "Oil_StaturEdt",    "含油饱和度(So)",       "小数",    "2.5",  22,  NoBox,        All, 0},
    {F::Sw,  "Water_StaturEdt",  "含水饱和度(Sw)",       "小数",    "2.6",  23,  NoBox,        All, 0},
    {F::Sg,  "Gas_StaturEdt",    "含气饱和度(Sg)",       "小数",    "2.7",  24,  NoBox,        All, 0},
    {F::pF,  "PressureEdt",      "地层压力(pF)",         "MPa",     "2.8",  25,  NoBox,        All, 0},
    {F::Tf,  "Res_tempEdt",      "地层温度(Tf)",         "℃",       "2.9",  26,  NoBox,        All, 0},
    {F::Bo,  "Oil_FVFEdt",       "地层原油体积系数(Bo)", "m^3/m^3", "4.1",  33,  Box(B::Bo),   OilKinds, 0},
    {F::MuO, "Oil_viscoEdt",     "地层原油粘度(μo)",     "mPa.s",   "4.2",  34,  Box(B::MuO),  OilKinds, 0},
    {F::Co,  "Oil_CompresEdt",   "地层原油压缩系数(Co)", "1/MPa",   "4.3",  35,  Box(B::Co),   All, 0},
    {F::Rso, "Oil_Rs_Edt",       "溶解气油比(Rso)",      "m^3/m^3", "4.4",  36,  Box(B::Rso),  Kinds({3, 5, 8, 9}), 0},
    {F::Pb,  "PbEdt",            "饱和压力(Pb)",         "MPa",     "4.8",  40,  Box(B::Pb),   Kinds({2, 3, 5, 7, 8, 9}), 0},
    {F::Ro,  "roEdt",            "油相对密度(ro)",       "",        "4.9",  142, NoBox,        All, 0.8},
    {F::Bw,  "Water_FVFEdt",     "地层水体积系数(Bw)",   "m^3/m^3", "5.1",  41,  Box(B::Bw),   WaterKinds, 0},
    {F::MuW, "Water_ViscoEdt",   "地层水粘度(μw)",       "mPa.s",   "5.2",  42,  Box(B::MuW),  WaterKinds, 0},
    {F::Cw,  "Water_CompresEdt", "地层水压缩系数(Cw)",   "1/MPa",   "5.3",  43,  Box(B::Cw),   All, 0},
    {F::Fw,  "cxcrncydt4",       "含水率(Fw)",           "小数",    "4.7",  39,  Box(B::RswFw), Kinds({4}), 0},
    {F::Rsw, "cxcrncydt5",       "溶解气水比(Rsw)",      "m^3/m^3", "5.34", 138, Box(B::RswFw), Kinds({5, 7, 9}), 0},
    {F::Ws,  "WsEdt",            "矿化度(Ws)",           "ppm",     "5.35", 148, NoBox,        All & ~1u, 10000},
    {F::Rg,  "Gas_GravityEdt",   "天然气相对密度(γg)",   "小数",    "6.1",  44,  Box(B::Rg),   All, 0},
    {F::Pc,  "Crit_PressEdt",    "临界压力(pc)",         "MPa",     "6.2",  45,  Box(B::Pc),   GasKinds, 0},
    {F::Tc,  "Crit_TempEdt",     "临界温度(Tc)",         "℃",       "6.3",  46,  Box(B::Tc),   GasKinds, 0},
    {F::Bg,  "Gas_FVFEdt",       "天然气体积系数(Bg)",   "m^3/m^3", "6.4",  47,  Box(B::Bg),   All, 0},
    {F::MuG, "Gas_ViscoEdt",     "天然气粘度(μg)",       "mPa.s",   "6.5",  48,  Box(B::MuG),  GasKinds, 0},
    {F::Cg,  "Gas_CompresEdt",   "天然气压缩系数(Cg)",   "1/MPa",   "6.6",  49,  Box(B::Cg),   All, 0},
    {F::Zg,  "Z_FactorEdt",      "天然气偏差因子(Zg)",   "小数",    "6.7",  50,  Box(B::Zg),   GasKinds, 0},
    {F::CGR, "cxcrncydt2",       "凝析油气比(CGR)",      "m^3/m^3", "6.9",  52,  Box(B::CGR),  Kinds({8, 9}), 0},
    {F::Pd,  "PdEdt",            "露点压力(Pd)",         "MPa",     "6.12", 137, NoBox,        0, 0},
}};

// The last number is the box's index in the stored flag array. Indices 9 and 14 belong to no box:
// StoreCalcFlags fills 9 as a copy of 8, and CalcFlagsOf gives 14 a default of its own.
const std::array<TCalcBoxInfo, CalcBoxCount> Boxes = {{
    {B::Bo, "BoCheck", 0},           {B::Co, "CoCheck", 1},
    {B::Pb, "PbCheck", 2},           {B::MuO, "uCheck", 3},
    {B::Rso, "RsoCheck", 4},         {B::Bw, "BwCheck", 5},
    {B::Cw, "CwCheck", 6},           {B::MuW, "UwCheck", 7},
    {B::RswFw, "RswOrFwCheck", 8},   {B::Zg, "Z_FactorCacChb", 10},
    {B::MuG, "Gas_ViscoCacChb", 11}, {B::Bg, "Gas_FVFCacChb", 12},
    {B::Cg, "Gas_CompresCacChb", 13}, {B::Rg, "Gas_GravityCacChb", 15},
    {B::Tc, "Crit_TempCacChb", 16},  {B::Pc, "Crit_PressCacChb", 17},
    {B::CGR, "CGRCheck", 18},
}};

// Default saturations So, Sw, Sg by kind; a negative entry leaves the value.
constexpr double Keep = -1;
// One row per fluid kind, indexed by the kind itself. The given entries of a row add up to 1, for
// example 0.6 + 0.2 + 0.2 for kind 5, so a full fill from zero leaves no pore space unassigned.
const std::array<std::array<double, 3>, FluidKindCount> KindSaturations = {{
    {1, Keep, Keep},  {Keep, 1, Keep},  {Keep, Keep, 1}, {0.6, Keep, 0.4}, {0.6, 0.4, Keep},
    {0.6, 0.2, 0.2},  {Keep, Keep, 1},  {Keep, 0.4, 0.6}, {0.4, Keep, 0.6}, {0.2, 0.2, 0.6},
}};
// clang-format on

bool InKinds(int kind, std::initializer_list<int> kinds) {
    // Compares instead of shifting, so a negative or too large kind simply yields false and needs
    // no range test first.
    for (int k : kinds) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// Stands in for a zero Pb when the kind is 8 or 9, both on loading and after reading defaults.
constexpr double DewPointDefault = 37.5;

} // namespace

const std::array<TFluidFieldInfo, FluidFieldCount>& FluidFields() {
    return Fields;
}

// Uses the enum value as the row index. The rows of Fields must therefore stay in the declaration
// order of TFluidField; a row out of place would give a field another field's position, code and
// box.
const TFluidFieldInfo& FieldInfo(TFluidField field) {
    return Fields[static_cast<size_t>(field)];
}

const std::array<TCalcBoxInfo, CalcBoxCount>& CalcBoxes() {
    return Boxes;
}

// Indexed by enum value like FieldInfo, so the order of Boxes must follow TCalcBox.
const TCalcBoxInfo& BoxInfo(TCalcBox box) {
    return Boxes[static_cast<size_t>(box)];
}

// Brings a stored list of any length to the fixed size. Missing entries become 0, which means a
// checked box, except 14 and 15, which become 1; so a list of three entries loads with the Rg box
// (flag 15) unchecked. Entries past the fixed size are dropped.
TCalcFlags CalcFlagsOf(const TaryInteger& stored) {
    TCalcFlags flags{};
    flags[14] = 1;
    flags[15] = 1;
    for (size_t i = 0; i < stored.size() && i < flags.size(); ++i) {
        flags[i] = stored[i];
    }
    return flags;
}

// ---- Layout

bool PanelsShown(int kind) {
    // Serves as the range guard for a kind before it is used as a shift count or a table index.
    return kind >= 0 && kind < FluidKindCount;
}

bool KindShows(int kind, TFluidField field) {
    if (field == F::pF || field == F::Tf) {
        return true; // the average-conditions group is always shown
    }
    // The range test has to come first, since shifting by a negative kind is undefined. Rso has
    // the mask 8 + 32 + 256 + 512 = 808: kind 5 tests bit 32 and is shown, kind 4 tests bit 16 and
    // is not.
    return PanelsShown(kind) && (FieldInfo(field).Kinds & (1u << kind)) != 0;
}

bool FieldShown(const TFluidFormState& s, TFluidField field) {
    return KindShows(s.FluidKind, field);
}

// A box normally follows the field it calculates. The cases in the switch are the boxes whose
// visibility differs from what the table alone would give.
bool BoxShown(const TFluidFormState& s, TCalcBox box) {
    const int kind = s.FluidKind;
    switch (box) {
    case B::Co:
        // The Co field is shown for all valid kinds, but its box is left out for kind 1.
        return PanelsShown(kind) && kind != 1;
    case B::Pb:
        // Narrower than the Pb field, which also appears for kinds 2, 7, 8 and 9; there Pb is
        // shown without a box.
        return InKinds(kind, {3, 5});
    case B::RswFw:
        // Fw and Rsw share this box. The search below would stop at Fw, which comes first in the
        // table, and show the box for kind 4 instead of 5, 7 and 9.
        return KindShows(kind, F::Rsw);
    default:
        break;
    }
    for (const TFluidFieldInfo& f : Fields) {
        if (f.Box == static_cast<int>(box)) {
            return KindShows(kind, f.Field);
        }
    }
    return false;
}

// Decides whether a field can be typed in. The special cases are settled first; whatever breaks
// out of the switch is editable unless its own box is checked.
bool FieldEnabled(const TFluidFormState& s, TFluidField field) {
    switch (field) {
    case F::h:
        return !s.MultiLayer;
    case F::Ct:
        // With CtRelated set, Ct is computed from the phases, so it is not typed.
        return !s.CtRelated;
    case F::Co:
    case F::Cw:
    case F::Bg:
    case F::Cg:
        // These four stay editable under CtRelated even when their box is checked. Without
        // CtRelated they follow their box like other fields.
        if (s.CtRelated) {
            return true;
        }
        break;
    case F::Fw:
        if (s.FluidKind == 4) {
            return true; // its box is hidden there
        }
        break;
    default:
        break;
    }
    const int box = FieldInfo(field).Box;
    // The test for a negative box must stay on the left, as it keeps NoBox from being used as an
    // index.
    return box < 0 || !s.Checked[static_cast<size_t>(box)];
}

bool CompositionBoxShown(const TFluidFormState& s) {
    // Follows the Tc box alone, whatever the kind. StoreCalcFlags relies on the same test, so a
    // composition choice is not stored once Tc is typed.
    return s.IsChecked(B::Tc);
}

bool CompositionButtonEnabled(const TFluidFormState& s) {
    return s.IsChecked(B::Rg);
}

bool GasTypeShown(int kind) {
    return InKinds(kind, {2, 3, 5, 6, 7});
}

bool GasListShown(int kind) {
    return kind == 2;
}

bool CgRequired(int kind) {
    return InKinds(kind, {2, 3, 5, 6, 7, 8, 9});
}

bool GasVolumeFactorUsed(int kind) {
    // True for kinds 2, 3 and 5 to 9. For the valid kinds left out, loading puts a fixed Bg in the
    // form and RuleSetA writes it without a check.
    return PanelsShown(kind) && !InKinds(kind, {0, 1, 4});
}

// A fixed list that looks at neither the kind nor the boxes, so a field the current kind hides can
// still answer true. Callers that care about visibility have to test it themselves.
bool IsCtInput(TFluidField field) {
    switch (field) {
    case F::Phi:
    case F::Cf:
    case F::So:
    case F::Sw:
    case F::Sg:
    case F::pF:
    case F::Co:
    case F::Cw:
    case F::Bg:
    case F::Cg:
        return true;
    default:
        return false;
    }
}

bool PbIsDewPoint(int kind) {
    // For these kinds the Pb slot holds the dew point. Loading, captions, defaults and the stored
    // gas flag all branch on this, so a new kind of this sort must be added here.
    return kind == 8 || kind == 9;
}

// ---- Loading

void FillDefaultSaturations(TFluidFormState& s, bool force) {
    // An unknown kind has no row in the table, so the saturations are left alone, even with force.
    if (!PanelsShown(s.FluidKind)) {
        return;
    }
    const auto& row = KindSaturations[static_cast<size_t>(s.FluidKind)];
    const TFluidField fields[] = {F::So, F::Sw, F::Sg};
    // Forcing clears the old values so that the row replaces them. Without it, a set that already
    // adds up to 1 or more is kept, and otherwise only zeros are filled: kind 5 with So 0.5 and
    // the rest 0 becomes 0.5, 0.2, 0.2. The result is not scaled up to 1.
    if (force) {
        for (TFluidField f : fields) {
            s[f] = 0;
        }
    } else if (s[F::So] + s[F::Sw] + s[F::Sg] >= 1) {
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (row[i] != Keep && s[fields[i]] == 0) {
            s[fields[i]] = row[i];
        }
    }
}

TFluidFormState LoadFluidForm(int fluidKind, int analysisMethod, const TParamItems& base,
                              const TaryInteger& storedFlags, const std::string& layerJson) {
    TFluidFormState s;
    s.FluidKind = fluidKind;
    s.AnalysisMethod = analysisMethod;
    s.LayerJson = layerJson;
    const auto value = [&](int position) {
        // Documents with a shorter parameter list load too: a position past the end reads as 0 and
        // then takes the same fallbacks as a stored zero.
        return position < base.Count() ? base[position].Value : 0.0;
    };
    for (const TFluidFieldInfo& f : Fields) {
        s[f.Field] = value(f.Position);
    }
    if (s[F::Ro] == 0) {
        s[F::Ro] = 0.8;
    }
    // Separator inputs lie outside the Fields table and are loaded by position. A stored 0 cannot
    // be told from a missing value, so both take the default.
    const auto separator = [&](int position, double fallback) {
        const double v = value(position);
        return v == 0 ? fallback : v;
    };
    s.Separator.RsoSat = separator(147, DefaultSeparator.RsoSat);
    s.Separator.T_sep1 = separator(143, DefaultSeparator.T_sep1);
    s.Separator.P_sep1 = separator(144, DefaultSeparator.P_sep1);
    s.Separator.GOR_sep1 = separator(145, DefaultSeparator.GOR_sep1);
    s.Separator.rg_sep1 = separator(146, DefaultSeparator.rg_sep1);
    if (s[F::Ws] == 0) {
        s[F::Ws] = 10000;
    }

    // The calculation flags: a stored 0 means calculated (box checked).
    const TCalcFlags flags = CalcFlagsOf(storedFlags);
    // Sets all boxes from the flags first. The kind-specific overrides below must come after this
    // loop, or it would undo them.
    for (const TCalcBoxInfo& b : Boxes) {
        s.SetChecked(b.Box, flags[static_cast<size_t>(b.Flag)] == 0);
    }
    if (fluidKind == 4) {
        s.SetChecked(B::RswFw, false); // Fw is typed for oil and water
    }
    if (PbIsDewPoint(fluidKind)) {
        s.SetChecked(B::Pb, false); // the dew point is typed
        if (s[F::Pb] == 0) {
            s[F::Pb] = DewPointDefault;
        }
    }
    // Composition is read only with the Tc box checked; otherwise it keeps the initial value of
    // the state. The box must be set from the flags before this.
    if (s.IsChecked(B::Tc)) {
        s.Composition = flags[CalcFlag::Composition] != 0;
    }
    // Any value other than 0 or 1, such as the 2 that StoreCalcFlags writes for kinds 8 and 9,
    // leaves DryGas at its initial value.
    if (flags[CalcFlag::GasKind] == 0) {
        s.DryGas = true;
    } else if (flags[CalcFlag::GasKind] == 1) {
        s.DryGas = false;
    }
    // Copied once here, so it must follow the DryGas decision above.
    s.GasListEnabled = s.DryGas;
    // Not forced, so saturations from the document survive and only gaps are filled.
    FillDefaultSaturations(s, false);
    if (s[F::Rg] == 0) {
        s[F::Rg] = 0.7358;
    }
    if (InKinds(fluidKind, {0, 1, 4})) {
        s[F::Bg] = 0.003; // a placeholder: Bg is not asked of these kinds
    }
    if (fluidKind == 2) {
        // Clamping keeps a stored index outside the three choices from reaching the list: 7
        // becomes 2 and -1 becomes 0.
        s.GasIndex = std::clamp(flags[CalcFlag::GasList], 0, 2);
    }
    s.MultiLayer = flags[CalcFlag::MultiLayer] != 0;
    return s;
}

TFluidFormState LoadFluidForm(const TBaseDataManager& base, int fluidKind, int analysisMethod) {
    // Leaves the work to the other overload and adds the standard conditions, which that one does
    // not receive.
    TFluidFormState s = LoadFluidForm(fluidKind, analysisMethod, base.BaseParams, base.PVTCalcFlags,
                                      base.MultiphaseSettings.TMultJson);
    s.Standard = base.TestInfos.Standard();
    return s;
}

TCalcFlags StoreCalcFlags(const TFluidFormState& s, const TCalcFlags& stored) {
    // Starts from the stored flags so that entries this form does not set pass through unchanged.
    TCalcFlags flags = stored;
    for (const TCalcBoxInfo& b : Boxes) {
        // The inverse of loading: checked is stored as 0, unchecked as 1. A box that loading
        // forced off is thus stored as 1 unless it was checked again since.
        flags[static_cast<size_t>(b.Flag)] = s.IsChecked(b.Box) ? 0 : 1;
    }
    // Must follow the loop, which has just set entry 8.
    flags[9] = flags[8];
    // Kinds 0, 1 and 4 match neither branch and keep the stored gas flag, so an earlier choice is
    // not lost by confirming an oil or water form.
    if (GasTypeShown(s.FluidKind)) {
        flags[CalcFlag::GasKind] = s.DryGas ? 0 : 1;
    } else if (PbIsDewPoint(s.FluidKind)) {
        flags[CalcFlag::GasKind] = 2;
    }
    flags[CalcFlag::Composition] = s.Composition && CompositionBoxShown(s) ? 1 : 0;
    // Reset to 0 unless the kind is 2 and the gas is dry, so an index left over from another
    // setting is not stored.
    flags[CalcFlag::GasList] = s.FluidKind == 2 && s.DryGas ? s.GasIndex : 0;
    flags[CalcFlag::MultiLayer] = s.MultiLayer ? 1 : 0;
    return flags;
}

// ---- Default values

void ReadDefaults(TFluidFormState& s, const TDefaultValues& defaults) {
    const int kind = s.FluidKind;
    // Reads under the field's code unless a key is given, and skips hidden fields. An entry
    // without a default sets the field to 0.
    const auto read = [&](TFluidField f, const char* key = nullptr) {
        if (FieldShown(s, f)) {
            s[f] = defaults.ReadFloat(DefaultValueSection, key ? key : FieldInfo(f).Code, 0.0);
        }
    };
    // Leaves a property alone while its box is checked, so reading defaults does not overwrite a
    // calculated value.
    const auto readIfTyped = [&](TFluidField f) {
        const int box = FieldInfo(f).Box;
        if (box < 0 || !s.Checked[static_cast<size_t>(box)]) {
            read(f);
        }
    };
    // Read whether or not a box is checked, unlike the gas properties below.
    for (F f : {F::h,   F::Phi, F::Ct,  F::Cf, F::So, F::Sw,  F::Sg, F::pF, F::Tf,  F::Rso,
                F::CGR, F::Bo,  F::MuO, F::Co, F::Bw, F::MuW, F::Cw, F::Fw, F::Rsw, F::Ws}) {
        if (f == F::MuO && !FieldShown(s, F::Bo)) {
            continue;
        }
        read(f);
    }
    if (FieldShown(s, F::Rg)) {
        for (F f : {F::Rg, F::Bg, F::MuG, F::Zg, F::Pc, F::Tc}) {
            readIfTyped(f);
        }
    }
    // Kinds 0, 1 and 4 read Cg regardless of its box, and 2, 3 and 5 only when it is typed. Kinds
    // 6 to 9 match neither branch and keep the Cg already in the form.
    if (InKinds(kind, {0, 1, 4})) {
        read(F::Cg);
    } else if (InKinds(kind, {2, 3, 5})) {
        readIfTyped(F::Cg);
    }
    // Kind 8 reads its dew point under code 6.12, the code of Pd. Kind 9 uses the ordinary Pb
    // code, 4.8.
    read(F::Pb, kind == 8 ? "6.12" : nullptr);
    read(F::Ro);
    // Forced, so for a valid kind its table row replaces the saturations just read.
    FillDefaultSaturations(s, true);
    // Has to come after the reads above, because for these two kinds the fixed 80 °C and 35 MPa
    // take precedence over the read values.
    if (kind == 0 || kind == 1) {
        s[F::Tf] = 80;
        s[F::pF] = 35;
    }
    if (PbIsDewPoint(kind) && s[F::Pb] == 0) {
        s[F::Pb] = DewPointDefault;
    }
}

// Gathers code and value pairs without writing them. Boxes play no part here: calculated values of
// shown fields are included along with typed ones, which ReadDefaults would skip in part.
std::vector<std::pair<std::string, double>> DefaultsToWrite(const TFluidFormState& s) {
    std::vector<std::pair<std::string, double>> out;
    const auto write = [&](TFluidField f, const char* key = nullptr) {
        if (FieldShown(s, f)) {
            out.emplace_back(key ? key : FieldInfo(f).Code, s[f]);
        }
    };
    for (F f : {F::h, F::Phi, F::Ct, F::Cf, F::So, F::Sw, F::Sg, F::Rso, F::CGR, F::pF, F::Tf,
                F::Bo, F::Co, F::Bw, F::MuW, F::Cw, F::Fw, F::Rsw, F::Ws}) {
        write(f);
        if (f == F::Bo && FieldShown(s, F::Bo)) {
            out.emplace_back(FieldInfo(F::MuO).Code, s[F::MuO]);
        }
    }
    if (FieldShown(s, F::Rg)) {
        for (F f : {F::Rg, F::Bg, F::MuG, F::Zg, F::Pc, F::Tc}) {
            out.emplace_back(FieldInfo(f).Code, s[f]);
        }
    }
    if (PanelsShown(s.FluidKind)) {
        out.emplace_back(FieldInfo(F::Cg).Code, s[F::Cg]);
    }
    write(F::Pb);
    // Kind 8 emits Pb twice, under 4.8 and under 6.12, because ReadDefaults looks for it under
    // 6.12.
    if (s.FluidKind == 8) {
        out.emplace_back("6.12", s[F::Pb]);
    }
    write(F::Ro);
    return out;
}

// ---- Messages and validation

std::string TFormMessage::Text(std::string_view language) const {
    // Builds the text as key text, then Extra, then reason. In the reason the first %1 is replaced
    // by ReasonWhat, or by the text of ReasonWhatKey when that is set; a reason without %1 is used
    // as it is. Empty message and reason keys are not looked up and add nothing.
    std::string reason;
    if (!ReasonKey.empty()) {
        reason = GetMessageText(ReasonKey, language);
        const std::string what =
            ReasonWhatKey.empty() ? ReasonWhat : GetMessageText(ReasonWhatKey, language);
        if (const size_t at = reason.find("%1"); at != std::string::npos) {
            reason.replace(at, 2, what);
        }
    }
    return (Key.empty() ? std::string() : GetMessageText(Key, language)) + Extra + reason;
}

std::string DesignCaption(int kind, TFluidField field) {
    if (field == F::Pb && PbIsDewPoint(kind)) {
        // Borrows the caption of Pd, so that messages about the shared slot speak of the dew
        // point.
        return FieldInfo(F::Pd).Caption;
    }
    return FieldInfo(field).Caption;
}

bool SaturationsExceedOne(const TFluidFormState& s) {
    // The small margin absorbs rounding in the sum: 1.0000000005 is accepted and 1.001 is not.
    return s[F::So] + s[F::Sw] + s[F::Sg] > 1.0 + 1e-9;
}

double RoundTo4(double value) {
    // Infinities and NaN have no four-decimal form and are returned as they came.
    if (!std::isfinite(value)) {
        return value;
    }
    char text[64];
    // Rounds by way of text: 1.23456 prints as 1.2346 and is parsed back to the nearest double.
    // Anything smaller than 0.00005 in magnitude ends up as zero.
    std::snprintf(text, sizeof text, "%.4f", value);
    return std::strtod(text, nullptr);
}

namespace {

std::string GeneralNumber(double v) {
    char text[64];
    // Fifteen digits show a limit such as 0.1 without binary noise, and the g format drops
    // trailing zeros; 0.00001 comes out as 1e-05.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

} // namespace

bool InParamRange(const TParam& p, double value) {
    // Both limits belong to the range. NaN fails both comparisons and so is refused.
    return value >= p.MinValue && value <= p.MaxValue;
}

std::string RangeMessage(const TParam& p, const std::string& caption) {
    return GeneralNumber(p.MinValue) + " < " + caption + " < " + GeneralNumber(p.MaxValue);
}

namespace {

// The checks of one rule set, each on one field.
class TRuleRunner {
public:
    // Keeps references to the form, parameters, caption function and write list, so these must
    // outlive the runner. ValidateFluidForm creates one per call and drops it on return.
    TRuleRunner(TFluidFormState& s, const TParamItems& base, const TCaptionOf& caption,
                std::vector<std::pair<int, double>>& writes, TFormBox box)
        : S(s), Base(base), Caption(caption), Writes(writes), Box(box) {}

    // Required (when key is given) and range-checked (when range); the value
    // is written when it passes.
    bool Check(TFluidField f, const std::string& requiredKey, bool range,
               bool focusOnlyWhenEnabled = true) {
        const double v = S[f];
        const int position = FieldInfo(f).Position;
        // Tested before the range, so an empty required field gets its own message and not one
        // about limits. With an empty key, zero goes on to the range check like any other value.
        if (!requiredKey.empty() && v == 0) {
            return Refuse(f, {requiredKey, "", Box}, focusOnlyWhenEnabled);
        }
        // A position past the end of the parameter list has no limits to compare with, so such a
        // value passes.
        if (range && position < Base.Count()) {
            const TParam& p = Base[position];
            if (!InParamRange(p, v)) {
                return Refuse(f, {"", RangeMessage(p, Caption(f)), Box}, focusOnlyWhenEnabled);
            }
        }
        Write(f);
        return true;
    }

    // Records the value for a later commit with no check of its own. Rule sets call it directly
    // for values that are to be stored as they are.
    void Write(TFluidField f) { Writes.emplace_back(FieldInfo(f).Position, S[f]); }

    // Returns false so that a check can hand the refusal straight up through the rule set, which
    // stops there.
    bool Refuse(TFluidField f, TFormMessage m, bool focusOnlyWhenEnabled) {
        Refusal = TFluidRefusal{std::move(m), f, focusOnlyWhenEnabled};
        return false;
    }

    TFluidFormState& S;
    const TParamItems& Base;
    const TCaptionOf& Caption;
    std::vector<std::pair<int, double>>& Writes;
    TFormBox Box;
    // Empty after a rule set has run means the form was accepted. ValidateFluidForm returns this
    // member and ignores the bool of the rule set.
    std::optional<TFluidRefusal> Refusal;
};

// Whether a calculated property is needed: a phase's compressibility serves
// only the total compressibility, so it is needed only when Ct is computed
// from the phases and that phase fills part of the pores (a typed Ct, or no
// water or gas, needs none of them); the gas volume factor of a fluid that
// does not use it is never needed; every other property is.
bool CalculationNeeded(const TFluidFormState& s, TFluidField field) {
    // With CtRelated set and Sg at 0, for example, Cg is not needed, so a checked Cg box alone
    // does not call for pressure and temperature.
    const auto phase = [&](TFluidField saturation) { return s.CtRelated && s[saturation] > 0; };
    switch (field) {
    case F::Co:
        return phase(F::So);
    case F::Cw:
        return phase(F::Sw);
    case F::Cg:
        return phase(F::Sg);
    case F::Bg:
        return GasVolumeFactorUsed(s.FluidKind);
    default:
        return true;
    }
}

// What needs the reservoir pressure and temperature: every shown property the
// form is to calculate and needs (by its caption, all of them in one message),
// or the pseudo-pressure table of a gas analysed on pseudo-pressure
// (message5916); nothing when nothing does. The pseudo-critical values and the
// gravity come from the composition or the gravity alone.
std::optional<TFormMessage> ConditionsNeededBy(const TFluidFormState& s,
                                               const TCaptionOf& caption) {
    std::string what;
    for (const TFluidFieldInfo& info : Fields) {
        // The test for a negative box comes before Checked is indexed. The remaining tests drop
        // properties that are typed, hidden or not needed.
        if (info.Box < 0 || info.Field == F::Rg || info.Field == F::Pc || info.Field == F::Tc ||
            !s.Checked[static_cast<size_t>(info.Box)] || !FieldShown(s, info.Field) ||
            !CalculationNeeded(s, info.Field)) {
            continue;
        }
        const std::string name = caption(info.Field);
        // Looks at the first byte of the name about to be added: in UTF-8 a value of 0x80 or more
        // marks a non-ASCII character. The cast to unsigned matters because a signed char would be
        // negative there and fail the comparison.
        if (!what.empty()) {
            // A Chinese list takes the enumeration comma.
            what += static_cast<unsigned char>(name.empty() ? 0 : name[0]) >= 0x80 ? "、" : ", ";
        }
        what += name;
    }
    if (!what.empty()) {
        TFormMessage m;
        m.ReasonKey = "message5915";
        m.ReasonWhat = what;
        return m;
    }
    // Reached only when no calculated property needs the conditions. Showing Pc picks out the
    // gas-bearing kinds 2, 3 and 5 to 9.
    if (KindShows(s.FluidKind, F::Pc) && s.AnalysisMethod == 0) {
        TFormMessage m;
        m.ReasonKey = "message5915";
        m.ReasonWhatKey = "message5916";
        return m;
    }
    return std::nullopt;
}

// Runs the checks in a fixed order and stops at the first refusal, so the order decides which
// problem the user hears about first. Fields that passed before it are already in the write list.
bool RuleSetA(TRuleRunner& r) {
    TFluidFormState& s = r.S;
    const int kind = s.FluidKind;
    const bool panels = PanelsShown(kind);
    const auto shown = [&](TFluidField f) { return FieldShown(s, f); };
    // A calculated gas field that is refused is made editable.
    const auto gas = [&](TFluidField f, const std::string& key, bool range) {
        // Takes the form as mutable because a refusal here clears the field's box; the change
        // stays in the caller's form after validation ends.
        if (r.Check(f, key, range)) {
            return true;
        }
        const int box = FieldInfo(f).Box;
        if (box >= 0) {
            s.Checked[static_cast<size_t>(box)] = false;
        }
        return false;
    };
    if (panels) {
        if (!r.Check(F::h, "message341", true) || !r.Check(F::Phi, "message342", true) ||
            !r.Check(F::Ct, "message343", true) || !r.Check(F::Cf, "", true) ||
            !r.Check(F::So, "", true) || !r.Check(F::Sw, "", true) ||
            (shown(F::Fw) && !r.Check(F::Fw, "", true)) || !r.Check(F::Sg, "", true)) {
            return false;
        }
    }
    // The reservoir pressure and temperature are asked for only when what the
    // user asked to compute needs them, saying which computation it is; a
    // value not given stays 0, "not given", and is not checked against a range.
    if (const std::optional<TFormMessage> why = ConditionsNeededBy(s, r.Caption)) {
        // Pressure is asked for before temperature. The shared reason is copied and given the
        // field's own message key, so the text first names the missing value and then what needs
        // it.
        for (const auto& [field, key] : {std::pair{F::pF, "message344"}, {F::Tf, "message345"}}) {
            if (s[field] == 0) {
                TFormMessage m = *why;
                m.Key = key;
                m.Box = r.Box;
                return r.Refuse(field, std::move(m), true);
            }
        }
    }
    for (const TFluidField field : {F::pF, F::Tf}) {
        if (s[field] == 0) {
            // The zero is still written, so clearing a field also clears the value stored in the
            // document.
            r.Write(field);
        } else if (!r.Check(field, "", true)) {
            return false;
        }
    }
    if (shown(F::Rsw) && !r.Check(F::Rsw, "", true)) {
        return false;
    }
    if (shown(F::Bo) &&
        (!r.Check(F::Bo, "message346", true) || !r.Check(F::MuO, "message347", true))) {
        return false;
    }
    // Co has no required message: a zero is refused only if the parameter's limits exclude it. The
    // same holds for Cw below.
    if (panels && !r.Check(F::Co, "", true)) {
        return false;
    }
    if (shown(F::Bw) &&
        (!r.Check(F::Bw, "message349", true) || !r.Check(F::MuW, "message350", true))) {
        return false;
    }
    if (panels && !r.Check(F::Cw, "", true)) {
        return false;
    }
    if (shown(F::Rg)) {
        if (!gas(F::Rg, "message351", true)) {
            return false;
        }
        // Kind 6 requires pc and Tc and takes them without the range check.
        if (!(kind == 6 ? gas(F::Pc, "message451", false) : gas(F::Pc, "", true)) ||
            !(kind == 6 ? gas(F::Tc, "message452", false) : gas(F::Tc, "", true))) {
            return false;
        }
        if (shown(F::Zg) && !gas(F::Zg, "message352", true)) {
            return false;
        }
        if (!GasVolumeFactorUsed(kind)) {
            r.Write(F::Bg); // the placeholder, unchecked
        } else if (!gas(F::Bg, "message353", true)) {
            return false;
        }
        if (shown(F::MuG) && !gas(F::MuG, "message354", true)) {
            return false;
        }
    }
    // The same range check applies to all valid kinds, but a zero counts as missing only where
    // CgRequired says so.
    if (panels && !gas(F::Cg, CgRequired(kind) ? "message355" : "", true)) {
        return false;
    }
    // Pb and Rso are skipped when only the dew-point pair is complete.
    const bool bubblePair = s[F::Pb] > 0 && s[F::Rso] > 0;
    const bool dewPair = s[F::Pd] > 0 && s[F::CGR] > 0;
    // Skipping leaves Pb and Rso out of the write list too, so their stored values stay as they
    // were. With Pb 0, Pd 30 and CGR 0.001 the pair is skipped; once Pb and Rso are both above 0
    // they are checked, whatever the other pair holds.
    if (bubblePair || !dewPair) {
        if (shown(F::Pb) && !r.Check(F::Pb, "", true)) {
            return false;
        }
        if (shown(F::Rso) && !r.Check(F::Rso, "message348", true)) {
            return false;
        }
    }
    if (shown(F::Pd) && !r.Check(F::Pd, "", true)) {
        return false;
    }
    if (shown(F::CGR)) {
        // CGR is required only when the gas is not dry. A dry gas has it written as it stands,
        // zero included.
        if (!s.DryGas) {
            return r.Check(F::CGR, "message356", true);
        }
        r.Write(F::CGR);
    }
    return true;
}

// Checks and writes h, Phi and Ct for a valid kind, plus Bo and MuO where Bo is shown. Other
// fields are neither tested nor added to the write list.
bool RuleSetB(TRuleRunner& r) {
    TFluidFormState& s = r.S;
    // The refused field takes the focus even when disabled, Ct only when enabled.
    if (PanelsShown(s.FluidKind) &&
        (!r.Check(F::h, "message341", true, false) || !r.Check(F::Phi, "message342", true, false) ||
         !r.Check(F::Ct, "message343", true))) {
        return false;
    }
    return !FieldShown(s, F::Bo) || (r.Check(F::Bo, "message346", true, false) &&
                                     r.Check(F::MuO, "message347", true, false));
}

// Differs from RuleSetB in its message keys and in taking Cf and the three saturations in place of
// Phi. Those four are range-checked without being required.
bool RuleSetC(TRuleRunner& r) {
    TFluidFormState& s = r.S;
    if (PanelsShown(s.FluidKind) &&
        (!r.Check(F::h, "message3408", true, false) || !r.Check(F::Ct, "message3409", true) ||
         !r.Check(F::Cf, "", true, false) || !r.Check(F::So, "", true, false) ||
         !r.Check(F::Sw, "", true, false) || !r.Check(F::Sg, "", true, false))) {
        return false;
    }
    return !FieldShown(s, F::Bo) || (r.Check(F::Bo, "message3410", true, false) &&
                                     r.Check(F::MuO, "message3411", true, false));
}

} // namespace

std::optional<TFluidRefusal> ValidateFluidForm(TFluidFormState& s, int testWellType,
                                               const TParamItems& base, const TCaptionOf& caption,
                                               std::vector<std::pair<int, double>>& writes) {
    const TCaptionOf design = [&s](TFluidField f) { return DesignCaption(s.FluidKind, f); };
    // Both operands are const lvalues of one type, so the reference binds to an existing object.
    // The fallback captures the form by reference and lives until the function returns, longer
    // than the runner that uses it.
    const TCaptionOf& captionOf = caption ? caption : design;
    // Types 2 and 3 have their own rule sets; any other value gets the full set. No value returned
    // means accepted. After a refusal the write list holds only what passed before it, so it is
    // complete only on acceptance.
    switch (testWellType) {
    case 2: {
        TRuleRunner r(s, base, captionOf, writes, TFormBox::Keyed);
        RuleSetB(r);
        return r.Refusal;
    }
    case 3: {
        TRuleRunner r(s, base, captionOf, writes, TFormBox::Hint);
        RuleSetC(r);
        return r.Refusal;
    }
    default: {
        TRuleRunner r(s, base, captionOf, writes, TFormBox::Keyed);
        RuleSetA(r);
        return r.Refusal;
    }
    }
}

void CommitFluidConfirmation(const TFluidConfirmation& c, TBaseDataManager& base) {
    // Applied in order, so if a position occurs twice the later value wins. Only Value is set; the
    // limits of the parameter stay as they are.
    for (const auto& [position, value] : c.Writes) {
        base.BaseParams[position].Value = value;
    }
    // Replaces the whole stored list, whatever its former length. Flags therefore has to carry the
    // entries the form does not set, as the result of StoreCalcFlags does.
    base.PVTCalcFlags.assign(c.Flags.begin(), c.Flags.end());
    base.MultiphaseSettings.TMultJson = c.Form.LayerJson;
    base.TestInfos.SetStandard(c.Form.Standard);
}

std::optional<TFormMessage> StandardConditionsRefusal(const TStandardConditions& s) {
    const std::optional<TStandardConditionsFault> fault = CheckStandardConditions(s);
    if (!fault) {
        return std::nullopt;
    }
    char value[40];
    // One format string is chosen by the kind of fault. The g format prints at most six
    // significant digits, so 20 gives "20 °C", and the longest result fits well within the buffer.
    std::snprintf(value, sizeof value, fault->Temperature ? "%g °C" : "%g MPa", fault->Value);
    return TFormMessage{fault->Temperature ? "message5602" : "message5603", value, TFormBox::Plain};
}

void CommitFluidConfirmation(const TFluidConfirmation& c, TDocumentSession& session) {
    // Without an open document nothing is stored and the session is not marked. Otherwise the mark
    // is set after the values are in place, even if they equal the old ones.
    if (TDataManager* document = session.DataManager()) {
        CommitFluidConfirmation(c, document->BaseData);
        session.SetModified(true);
    }
}

} // namespace tavix
