// The fluid form without widgets: the field table against the base-parameter
// codes, the layout of each fluid kind, loading with the calculation flags,
// storing the flags, the default values and the rule sets of the confirmation.

#include "FluidTestSupport.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/BaseDataManager.h"

#include <gtest/gtest.h>

#include <set>

namespace tavix {
namespace {

using namespace test;

TBaseDataManager NewBase() {
    return TBaseDataManager("chinese", "StandUnit");
}

void Set(TBaseDataManager& b, TFluidField f, double v) {
    b.BaseParams[FieldInfo(f).Position].Value = v;
}

TEST(FluidFormModel, FieldTableMatchesTheBaseParameterCodes) {
    std::set<std::string> names;
    for (const TFluidFieldInfo& f : FluidFields()) {
        EXPECT_EQ(BaseParamCodes[static_cast<size_t>(f.Position)], f.Code) << f.EditName;
        EXPECT_TRUE(names.insert(f.EditName).second) << f.EditName;
    }
    EXPECT_EQ(BaseParamCodes[143], "4.10");
    EXPECT_EQ(BaseParamCodes[147], "4.14");
    EXPECT_EQ(BaseParamCodes[31], "3.2");
    EXPECT_EQ(BaseParamCodes[32], "3.3");
}

// Which fields and boxes each kind shows, as letters per field in table order
// (h Phi Ct Cf So Sw Sg pF Tf | Bo MuO Co Rso Pb Ro | Bw MuW Cw Fw Rsw Ws | Rg
// Pc Tc Bg MuG Cg Zg CGR Pd): F field with its box, f field without a box
// shown, - hidden.
TEST(FluidFormModel, LayoutOfEveryFluidKind) {
    const char* expected[] = {
        "fffffffff FFF--f --F--- F--F-F---", // 0 oil: no salinity
        "fffffffff --f--f FFF--f F--F-F---", // 1 water: Co box hidden
        "fffffffff --F-ff --F--f FFFFFFF--", // 2 gas: Pb without its box
        "fffffffff FFFFFf --F--f FFFFFFF--", // 3 oil and gas
        "fffffffff FFF--f FFFf-f F--F-F---", // 4 oil and water: Fw without box
        "fffffffff FFFFFf FFF-Ff FFFFFFF--", // 5
        "fffffffff --F--f --F--f FFFFFFF--", // 6
        "fffffffff --F-ff FFF-Ff FFFFFFF--", // 7
        "fffffffff FFFFff --F--f FFFFFFFF-", // 8 condensate: the dew point typed
        "fffffffff FFFFff FFF-Ff FFFFFFFF-", // 9
    };
    for (int kind = 0; kind < FluidKindCount; ++kind) {
        TFluidFormState s = TypicalForm(kind);
        std::string layout;
        for (const TFluidFieldInfo& f : FluidFields()) {
            if (f.Field == F::Bo || f.Field == F::Bw || f.Field == F::Rg) {
                layout += ' ';
            }
            const bool box = f.Box >= 0 && BoxShown(s, static_cast<TCalcBox>(f.Box));
            layout += !FieldShown(s, f.Field) ? '-' : box ? 'F' : 'f';
        }
        EXPECT_EQ(layout, expected[kind]) << "kind " << kind;
        EXPECT_EQ(GasTypeShown(kind),
                  kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7);
        EXPECT_EQ(GasListShown(kind), kind == 2);
        EXPECT_EQ(CgRequired(kind), kind != 0 && kind != 1 && kind != 4);
        EXPECT_EQ(DesignCaption(kind, F::Pb), PbIsDewPoint(kind) ? "露点压力(Pd)" : "饱和压力(Pb)");
    }
    // A kind outside 0..9: only the average conditions.
    TFluidFormState outside = TypicalForm(10);
    for (const TFluidFieldInfo& f : FluidFields()) {
        EXPECT_EQ(FieldShown(outside, f.Field), f.Field == F::pF || f.Field == F::Tf);
    }
}

TEST(FluidFormModel, BoxesEnableTheirFieldsAndTheRelatedBoxFreesTheCtInputs) {
    TFluidFormState s = TypicalForm(5);
    EXPECT_FALSE(FieldEnabled(s, F::Bo));
    EXPECT_FALSE(FieldEnabled(s, F::Cg));
    EXPECT_FALSE(FieldEnabled(s, F::Rsw)); // with Fw, by one box
    EXPECT_TRUE(FieldEnabled(s, F::Ct));
    EXPECT_TRUE(CompositionButtonEnabled(s));
    EXPECT_TRUE(CompositionBoxShown(s));
    s.CtRelated = true;
    for (F f : {F::Co, F::Cw, F::Bg, F::Cg}) {
        EXPECT_TRUE(FieldEnabled(s, f)) << FieldInfo(f).EditName;
        EXPECT_TRUE(IsCtInput(f));
    }
    EXPECT_FALSE(FieldEnabled(s, F::Bo));
    EXPECT_FALSE(FieldEnabled(s, F::Ct));
    s.MultiLayer = true;
    EXPECT_FALSE(FieldEnabled(s, F::h));
    s.SetChecked(B::Tc, false);
    s.SetChecked(B::Rg, false);
    EXPECT_TRUE(FieldEnabled(s, F::Tc));
    EXPECT_FALSE(CompositionBoxShown(s));
    EXPECT_FALSE(CompositionButtonEnabled(s));
}

TEST(FluidFormModel, LoadingAppliesTheDefaultsOfEmptyValuesAndTheFlags) {
    // Kind 1 (water) on a new document: every box checked but the gravity's.
    TBaseDataManager b = NewBase();
    Set(b, F::Bg, 0.005);
    TFluidFormState s = LoadFluidForm(1, 1, b.BaseParams, b.PVTCalcFlags, "");
    EXPECT_EQ(s[F::Bg], 0.003); // whatever the document holds
    EXPECT_EQ(s[F::Ro], 0.8);
    EXPECT_EQ(s[F::Ws], 10000);
    EXPECT_EQ(s[F::Rg], 0.7358);
    EXPECT_EQ(s[F::Sw], 1);
    EXPECT_EQ(s.Separator.RsoSat, 100);
    EXPECT_EQ(s.Separator.T_sep1, 305.3722);
    EXPECT_EQ(s.Separator.P_sep1, 5.41032);
    EXPECT_EQ(s.Separator.GOR_sep1, 1000);
    EXPECT_EQ(s.Separator.rg_sep1, 0.71);
    EXPECT_TRUE(s.IsChecked(B::Bw));
    EXPECT_FALSE(s.IsChecked(B::Rg)); // element 15 is set in a new document
    EXPECT_FALSE(s.IsChecked(B::Bw) && FieldEnabled(s, F::Bw));

    // Kind 4: Fw typed with its box hidden; So 0.5 alone gets Sw 0.4.
    b = NewBase();
    Set(b, F::So, 0.5);
    s = LoadFluidForm(4, 1, b.BaseParams, b.PVTCalcFlags, "");
    EXPECT_FALSE(s.IsChecked(B::RswFw));
    EXPECT_TRUE(FieldEnabled(s, F::Fw));
    EXPECT_EQ(s[F::So], 0.5);
    EXPECT_EQ(s[F::Sw], 0.4);
    // Kind 5 with the saturations adding up to 1: nothing filled.
    b = NewBase();
    Set(b, F::So, 0.7);
    Set(b, F::Sw, 0.3);
    s = LoadFluidForm(5, 1, b.BaseParams, b.PVTCalcFlags, "");
    EXPECT_EQ(s[F::Sg], 0);
    // Kind 8: the dew point typed, 37.5 for a stored 0.
    s = LoadFluidForm(8, 1, NewBase().BaseParams, {}, "");
    EXPECT_FALSE(s.IsChecked(B::Pb));
    EXPECT_TRUE(FieldEnabled(s, F::Pb));
    EXPECT_EQ(s[F::Pb], 37.5);

    // Stored flags: entered properties, wet gas, gravity-based pseudo-criticals,
    // the gas list and the multi-layer switch.
    TaryInteger flags(23, 1);
    flags[16] = 0; // Tc calculated
    flags[19] = 1;
    flags[20] = 0;
    flags[21] = 2;
    flags[22] = 1;
    s = LoadFluidForm(2, 0, NewBase().BaseParams, flags, "{\"layers\":2}");
    EXPECT_FALSE(s.IsChecked(B::Bg));
    EXPECT_TRUE(s.IsChecked(B::Tc));
    EXPECT_FALSE(s.Composition);
    EXPECT_FALSE(s.DryGas);
    EXPECT_EQ(s.GasIndex, 2);
    EXPECT_TRUE(s.MultiLayer);
    EXPECT_EQ(s.LayerJson, "{\"layers\":2}");
    // A short list is completed as a new document's.
    s = LoadFluidForm(2, 0, NewBase().BaseParams, TaryInteger{1, 1}, "");
    EXPECT_FALSE(s.IsChecked(B::Bo));
    EXPECT_TRUE(s.IsChecked(B::Bg));
    EXPECT_FALSE(s.IsChecked(B::Rg));
}

TEST(FluidFormModel, StoredFlagsFollowTheBoxes) {
    TFluidFormState s = TypicalForm(2, false);
    s.SetChecked(B::Zg, true);
    s.SetChecked(B::RswFw, true);
    s.SetChecked(B::Tc, true);
    s.Composition = true;
    s.DryGas = true;
    s.GasIndex = 1;
    s.MultiLayer = true;
    TCalcFlags stored{};
    stored[14] = 7; // not this form's
    const TCalcFlags flags = StoreCalcFlags(s, stored);
    const TCalcFlags expected = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1,
                                 1, 1, 7, 1, 0, 1, 1, 0, 1, 1, 1};
    EXPECT_EQ(flags, expected);
    // Wet gas: the list's index is not kept; condensate kinds store 2; the
    // composition box counts only while it is shown.
    s.DryGas = false;
    s.SetChecked(B::Tc, false);
    EXPECT_EQ(StoreCalcFlags(s, stored)[CalcFlag::GasList], 0);
    EXPECT_EQ(StoreCalcFlags(s, stored)[CalcFlag::GasKind], 1);
    EXPECT_EQ(StoreCalcFlags(s, stored)[CalcFlag::Composition], 0);
    s.FluidKind = 8;
    EXPECT_EQ(StoreCalcFlags(s, stored)[CalcFlag::GasKind], 2);
    s.FluidKind = 0;
    stored[CalcFlag::GasKind] = 1;
    EXPECT_EQ(StoreCalcFlags(s, stored)[CalcFlag::GasKind], 1); // unchanged
    // Loading what was stored gives the boxes back.
    for (int kind : {2, 3, 5, 9}) {
        TFluidFormState t = TypicalForm(kind, false);
        t.SetChecked(B::Cg, true);
        t.SetChecked(B::Rso, true);
        const TCalcFlags f = StoreCalcFlags(t, CalcFlagsOf({}));
        const TFluidFormState back =
            LoadFluidForm(kind, 0, NewBase().BaseParams, TaryInteger(f.begin(), f.end()), "");
        EXPECT_EQ(back.Checked, t.Checked) << kind;
    }
}

TEST(FluidFormModel, DefaultValuesReadAndWritten) {
    TTempDir dir;
    const auto installed = dir.Write("DefaultValue.ini", "[TotalParams]\n2.1=12\n2.5=0.3\n2.8=22\n"
                                                         "2.9=60\n6.1=0.65\n6.7=0.88\n6.12=41\n");
    TDefaultValues defaults(dir / "user.ini", installed, "chinese");
    // Kind 0: the saturations of the kind, Tf 80 and pF 35 whatever the file says.
    TFluidFormState s = TypicalForm(0);
    s.SetChecked(B::Rg, false);
    ReadDefaults(s, defaults);
    EXPECT_EQ(s[F::h], 12);
    EXPECT_EQ(s[F::So], 1);
    EXPECT_EQ(s[F::Sw], 0);
    EXPECT_EQ(s[F::Sg], 0);
    EXPECT_EQ(s[F::Tf], 80);
    EXPECT_EQ(s[F::pF], 35);
    EXPECT_EQ(s[F::Rg], 0.65);
    EXPECT_EQ(s[F::Bo], 0); // missing keys read as 0
    // Kind 8: Pb from "6.12"; a calculated Zg is not read.
    s = TypicalForm(8);
    ReadDefaults(s, defaults);
    EXPECT_EQ(s[F::Pb], 41);
    EXPECT_EQ(s[F::Zg], 0.9);
    EXPECT_EQ(s[F::Tf], 60);
    EXPECT_EQ(s[F::Cg], 0.03); // not read for kinds 6 to 9

    const auto written = DefaultsToWrite(s);
    std::set<std::string> keys;
    for (const auto& [key, value] : written) {
        keys.insert(key);
    }
    for (const char* key :
         {"2.1", "4.1", "4.2", "4.4", "4.8", "6.12", "6.9", "6.6", "4.9", "5.35"}) {
        EXPECT_TRUE(keys.count(key)) << key;
    }
    for (const char* key : {"5.1", "4.7", "2.3 "}) {
        EXPECT_FALSE(keys.count(key)) << key;
    }
    defaults.WriteFloats(DefaultValueSection, written);
    EXPECT_EQ(TDefaultValues(dir / "user.ini", installed, "chinese")
                  .ReadFloat(DefaultValueSection, "6.12", 0),
              s[F::Pb]);
}

// ---- The rule sets

struct TRuleCase {
    const char* Name;
    int Kind;
    int TestWellType;
    std::function<void(TFluidFormState&)> Change;
    std::string Key;   // the refusal's message key; "range" for the range message
    std::string Extra; // the range message
    std::optional<F> Focus;
};

TEST(FluidFormModel, RuleSetsRefuseWithTheirMessages) {
    const std::vector<TRuleCase> cases = {
        {"kind 0 passes", 0, 0, {}, "", "", {}},
        {"h 0", 0, 0, [](auto& s) { s[F::h] = 0; }, "message341", "", F::h},
        {"h above its bound", 0, 0, [](auto& s) { s[F::h] = 10000.5; }, "range",
         "0.01 < 有效厚度(h) < 10000", F::h},
        {"h on both bounds", 0, 0, [](auto& s) { s[F::h] = 0.01; }, "", "", {}},
        {"h on its upper bound", 0, 0, [](auto& s) { s[F::h] = 10000; }, "", "", {}},
        {"porosity not a number", 0, 0, [](auto& s) { s[F::Phi] = std::nan(""); }, "range",
         "0 < 有效孔隙度(Φ) < 1", F::Phi},
        {"Tc below -100", 3, 0, [](auto& s) { s[F::Tc] = -100.5; }, "range",
         "-100 < 临界温度(Tc) < 1000", F::Tc},
        {"Tf 0", 2, 0, [](auto& s) { s[F::Tf] = 0; }, "message345", "", F::Tf},
        {"kind 6 pc 0", 6, 0, [](auto& s) { s[F::Pc] = 0; }, "message451", "", F::Pc},
        {"kind 6 pc far out: no range check", 6, 0, [](auto& s) { s[F::Pc] = 500; }, "", "", {}},
        {"kind 2 pc 0 within its bounds", 2, 0, [](auto& s) { s[F::Pc] = 0; }, "", "", {}},
        {"kind 2 Bg 0", 2, 0, [](auto& s) { s[F::Bg] = 0; }, "message353", "", F::Bg},
        {"kind 0 Bg 0.003 and Cg 0",
         0,
         0,
         [](auto& s) {
             s[F::Bg] = 0.003;
             s[F::Cg] = 0;
         },
         "",
         "",
         {}},
        {"kind 3 Cg 0", 3, 0, [](auto& s) { s[F::Cg] = 0; }, "message355", "", F::Cg},
        {"kind 8 dry, CGR 0", 8, 0, [](auto& s) { s[F::CGR] = 0; }, "", "", {}},
        {"kind 8 wet, CGR 0", 8, 0,
         [](auto& s) {
             s.DryGas = false;
             s[F::CGR] = 0;
         },
         "message356", "", F::CGR},
        {"kind 8 Pb above its bound", 8, 0, [](auto& s) { s[F::Pb] = 250; }, "range",
         "0 < 露点压力(Pd) < 200", F::Pb},
        {"kind 3 Rso 0", 3, 0, [](auto& s) { s[F::Rso] = 0; }, "message348", "", F::Rso},
        {"kind 3 Rso 0 with the dew-point pair complete",
         3,
         0,
         [](auto& s) {
             s[F::Rso] = 0;
             s[F::Pd] = 30;
         },
         "",
         "",
         {}},
        {"saturations 0.33, 0.56, 0.11",
         5,
         0,
         [](auto& s) {
             s[F::So] = 0.33;
             s[F::Sw] = 0.56;
             s[F::Sg] = 0.11;
         },
         "",
         "",
         {}},
        {"test type 2: Cf out of range is not checked",
         0,
         2,
         [](auto& s) { s[F::Cf] = 20; },
         "",
         "",
         {}},
        {"test type 2: μo 0", 0, 2, [](auto& s) { s[F::MuO] = 0; }, "message347", "", F::MuO},
        {"test type 3: porosity 0 is not checked",
         0,
         3,
         [](auto& s) { s[F::Phi] = 0; },
         "",
         "",
         {}},
        {"test type 3: h 0", 0, 3, [](auto& s) { s[F::h] = 0; }, "message3408", "", F::h},
        {"test type 3: Ct 0", 4, 3, [](auto& s) { s[F::Ct] = 0; }, "message3409", "", F::Ct},
    };
    const TBaseDataManager base = NewBase();
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFluidFormState s = TypicalForm(c.Kind);
        s[F::Pb] = PbIsDewPoint(c.Kind) ? 37.5 : s[F::Pb];
        if (c.Change) {
            c.Change(s);
        }
        std::vector<std::pair<int, double>> writes;
        const auto refusal = ValidateFluidForm(s, c.TestWellType, base.BaseParams, {}, writes);
        if (c.Key.empty()) {
            EXPECT_FALSE(refusal) << (refusal ? refusal->Message.Key + refusal->Message.Extra : "");
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Message.Key, c.Key == "range" ? "" : c.Key);
        EXPECT_EQ(refusal->Message.Extra, c.Extra);
        EXPECT_EQ(refusal->Message.Box, c.TestWellType == 3 ? TFormBox::Hint : TFormBox::Keyed);
        EXPECT_EQ(refusal->Focus, c.Focus);
    }
}

TEST(FluidFormModel, WhatEachRuleSetWrites) {
    const TBaseDataManager base = NewBase();
    const auto written = [&](int kind, int type,
                             const std::function<void(TFluidFormState&)>& change) {
        TFluidFormState s = TypicalForm(kind);
        if (change) {
            change(s);
        }
        std::vector<std::pair<int, double>> writes;
        EXPECT_FALSE(ValidateFluidForm(s, type, base.BaseParams, {}, writes));
        std::map<std::string, double> byCode;
        for (const auto& [position, value] : writes) {
            byCode[std::string(BaseParamCodes[static_cast<size_t>(position)])] = value;
        }
        return byCode;
    };
    const auto b = written(0, 2, [](auto& s) { s[F::Cf] = 20; });
    EXPECT_EQ(b, (std::map<std::string, double>{
                     {"2.1", 10}, {"2.2", 0.2}, {"2.3", 0.001}, {"4.1", 1.2}, {"4.2", 1.5}}));
    const auto c = written(0, 3, {});
    EXPECT_FALSE(c.count("2.2"));
    EXPECT_EQ(c.size(), 8u);
    // Rule set A for kind 2: the shown fields and pc, Tc (stored for every kind
    // that shows γg); a hidden field such as Bo is not written.
    const auto a = written(2, 0, [](auto& s) { s[F::Bo] = 7; });
    EXPECT_FALSE(a.count("4.1"));
    for (const char* code : {"2.1", "2.8", "2.9", "6.1", "6.2", "6.3", "6.4", "6.5", "6.6", "6.7",
                             "4.8", "4.3", "5.3"}) {
        EXPECT_TRUE(a.count(code)) << code;
    }
    // Kind 0: the Bg placeholder written as it stands.
    EXPECT_EQ(written(0, 0, {}).at("6.4"), 0.004);
}

// The reservoir pressure and temperature are asked for only when what the
// user asked to compute needs them, and the refusal says which computation; a
// value not given is written as 0, "not given".
TEST(FluidFormModel, ReservoirConditionsAskedOnlyWhenAComputationNeedsThem) {
    const TBaseDataManager base = NewBase();
    struct TCase {
        const char* Name;
        int Kind;
        int Method;                // 0 pseudo-pressure, 1 pressure
        std::vector<B> Calculated; // the "计算" boxes ticked
        double P, T;
        const char* Key; // "" no refusal
        std::optional<F> Focus;
        const char* Because; // the caption or message key named as the reason
    };
    const std::vector<TCase> cases = {
        {"oil, B and mu typed, nothing computed", 0, 1, {}, 0, 0, "", {}, ""},
        {"oil, Bo computed", 0, 1, {B::Bo}, 0, 80, "message344", F::pF, "地层原油体积系数(Bo)"},
        {"oil, mu computed, T missing",
         0,
         1,
         {B::MuO},
         30,
         0,
         "message345",
         F::Tf,
         "地层原油粘度(μo)"},
        // A phase's compressibility serves only a Ct computed from the phases:
        // with Ct typed none of them needs the reservoir's pressure.
        {"oil, the phases' compressibilities ticked, Ct typed",
         0,
         1,
         {B::Co, B::Cw},
         0,
         80,
         "",
         {},
         ""},
        // The gas Bg is a placeholder the oil, water and oil-water kinds never
        // use: its box asks for no reservoir pressure there; a gas's does.
        {"oil, the gas Bg ticked", 0, 1, {B::Bg}, 0, 80, "", {}, ""},
        {"water, the gas Bg ticked", 1, 1, {B::Bg}, 0, 80, "", {}, ""},
        {"oil and water, the gas Bg ticked", 4, 1, {B::Bg}, 0, 80, "", {}, ""},
        {"gas, Bg computed", 2, 1, {B::Bg}, 0, 80, "message344", F::pF, "天然气体积系数(Bg)"},
        {"gas on pseudo-pressure", 2, 0, {}, 30, 0, "message345", F::Tf, "message5916"},
        {"gas on pressure, nothing computed", 2, 1, {}, 0, 0, "", {}, ""},
        {"gas, only the gravity and pseudo-criticals computed",
         2,
         1,
         {B::Rg, B::Pc, B::Tc},
         0,
         0,
         "",
         {},
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFluidFormState s = TypicalForm(c.Kind, false);
        s.AnalysisMethod = c.Method;
        for (const B box : c.Calculated) {
            s.SetChecked(box, true);
        }
        s[F::pF] = c.P;
        s[F::Tf] = c.T;
        std::vector<std::pair<int, double>> writes;
        const auto refusal = ValidateFluidForm(s, 0, base.BaseParams, {}, writes);
        if (*c.Key == '\0') {
            ASSERT_FALSE(refusal) << refusal->Message.Text("chinese");
            std::map<std::string, double> byCode;
            for (const auto& [position, value] : writes) {
                byCode[std::string(BaseParamCodes[static_cast<size_t>(position)])] = value;
            }
            EXPECT_EQ(byCode.at("2.8"), c.P);
            EXPECT_EQ(byCode.at("2.9"), c.T);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Message.Key, c.Key);
        EXPECT_EQ(refusal->Focus, c.Focus);
        const std::string because = std::string(c.Because).starts_with("message")
                                        ? GetMessageText(c.Because, "english")
                                        : std::string(c.Because);
        const std::string said = refusal->Message.Text("english");
        EXPECT_NE(said.find(because), std::string::npos) << said;
        EXPECT_NE(said.find("needs it"), std::string::npos) << said;
    }
}

// Every computation that needs the reservoir pressure is named in the one
// message that asks for it, not one message for each; a phase compressibility
// of a Ct computed from the phases needs it when its phase fills some pores.
TEST(FluidFormModel, OneMessageNamesEveryComputationThatNeedsTheConditions) {
    const TBaseDataManager base = NewBase();
    TFluidFormState s = TypicalForm(0, false);
    s.AnalysisMethod = 1;
    for (const B box : {B::Bo, B::MuO, B::Co, B::Cw}) {
        s.SetChecked(box, true);
    }
    s[F::pF] = 0;
    std::vector<std::pair<int, double>> writes;
    const auto refusal = ValidateFluidForm(s, 0, base.BaseParams, {}, writes);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message.Key, "message344");
    const std::string said = refusal->Message.Text("chinese");
    EXPECT_NE(said.find("地层原油体积系数(Bo)、"), std::string::npos) << said;
    EXPECT_NE(said.find("地层原油粘度(μo)"), std::string::npos) << said;
    EXPECT_EQ(said.find("(Co)"), std::string::npos) << said;
    EXPECT_EQ(said.find("(Cw)"), std::string::npos) << said;
    // Ct computed from the phases with water in the pores: Cw is needed, Co
    // too (the oil fills the rest).
    s.CtRelated = true;
    const auto withCt = ValidateFluidForm(s, 0, base.BaseParams, {}, writes);
    ASSERT_TRUE(withCt);
    EXPECT_NE(withCt->Message.Text("chinese").find("(Cw)"), std::string::npos);
}

TEST(FluidFormModel, ARefusedCalculatedGasFieldBecomesEditable) {
    const TBaseDataManager base = NewBase();
    TFluidFormState s = TypicalForm(6);
    s[F::Pc] = 0;
    ASSERT_FALSE(FieldEnabled(s, F::Pc));
    std::vector<std::pair<int, double>> writes;
    const auto refusal = ValidateFluidForm(s, 0, base.BaseParams, {}, writes);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(s.IsChecked(B::Pc));
    EXPECT_TRUE(FieldEnabled(s, F::Pc));
    // A range message names the field by its caption as shown.
    s = TypicalForm(0);
    s[F::h] = -1;
    const auto english = ValidateFluidForm(
        s, 0, base.BaseParams,
        [](F f) { return f == F::h ? std::string("Net thickness (h)") : ""; }, writes);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->Message.Extra, "0.01 < Net thickness (h) < 10000");
}

} // namespace
} // namespace tavix
