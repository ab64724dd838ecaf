// The parameter editor's checks and writes: every row in the unit system's
// units with the stored value kept where the text was not changed, the
// physical ranges with their sentences, the bounds that move only with a word,
// the numbering of repeated symbols, the two-column layout, and an entry that
// is refused anywhere writing nothing at all.

#include "tavix/design/ParamsEditor.h"

#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace tavix {
namespace {

TParam& AddParam(TParamItems& list, const std::string& code, const std::string& symbol,
                 double value, double lower, double upper, double factor = 1) {
    auto p = std::make_unique<TParam>(code);
    p->Symbol = symbol;
    p->Name = symbol;
    p->Value = value;
    p->MinValue = lower;
    p->MaxValue = upper;
    p->UnitFactor = factor;
    p->Shown = true;
    return list.Add(std::move(p));
}

// The base rows of a document: r, h, phi, p (hidden), B, mu, Zi, Ct.
TParamItems BaseList() {
    TParamItems base;
    AddParam(base, "1.1", "r", 0.1, 0, 10);
    AddParam(base, "2.1", "h", 10, 0, 1000);
    AddParam(base, "2.2", "phi", 0.2, 0, 1);
    AddParam(base, "2.8", "p", 30, 0, 100);
    AddParam(base, "3.2", "B", 1.2, 0.5, 3);
    AddParam(base, "3.3", "mu", 1, 0, 1000);
    AddParam(base, "3.4", "Zi", 0.9, 0, 2);
    AddParam(base, "2.3", "Ct", 1e-3, 0, 1);
    return base;
}

// k (um2, shown in mD: factor 1000), S, C, pi.
TParamItems ModelList() {
    TParamItems model;
    AddParam(model, "17.3", "k", 0.05, 1e-6, 1, 1000);
    AddParam(model, "17.2", "S", 2, -5, 50);
    AddParam(model, "17.1", "C", 1e-5, 0, 10);
    AddParam(model, "17.20", "pi", 30, 0, 200);
    return model;
}

TEST(ParamsEditorRows, RepeatedSymbolsNumberedOnceAndLaidOutInTwoColumns) {
    TParamItems list;
    AddParam(list, "17.2", "S", 1, -5, 5);
    AddParam(list, "17.2", "S", 2, -5, 5);
    AddParam(list, "17.3", "k", 1, 0, 5);
    AddParam(list, "17.2", "S", 3, -5, 5);
    EXPECT_TRUE(NumberDuplicateParams(list));
    EXPECT_EQ(list[1].Symbol, "S1");
    EXPECT_EQ(list[3].Symbol, "S2");
    EXPECT_EQ(list[3].Name, "S2");
    EXPECT_FALSE(NumberDuplicateParams(list)); // opening the editor again
    EXPECT_EQ(list[3].Symbol, "S2");

    EXPECT_TRUE(LayoutModelParamRows(0).empty());
    EXPECT_EQ(ModelRowsHeightGrowth(0, 40), 0);
    const std::vector<TRowPlace> five = LayoutModelParamRows(5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[2].Column, 0);
    EXPECT_EQ(five[2].Row, 2);
    EXPECT_EQ(five[3].Column, 1);
    EXPECT_EQ(five[3].Row, 0);
    EXPECT_EQ(five[2].EditTop, 70);
    EXPECT_EQ(five[0].EditLeft, 12 + 40 + 8);
    EXPECT_EQ(five[0].UnitLeft, 60 + 92 + 8);
    EXPECT_EQ(five[3].LabelLeft, 12 + (160 + RowUnitWidth + 28));
    EXPECT_EQ(ModelRowsHeightGrowth(5, 40), 70 - 40 + 31);
}

TEST(ParamsEditorRows, ZiOnlyForItsModelAndThePressureNeverShown) {
    TParamItems base = BaseList();
    TParamItems model = ModelList();
    auto codes = [](const std::vector<TEditorRow>& rows) {
        std::vector<std::string> c;
        for (const TEditorRow& r : rows) {
            c.push_back(r.Code);
        }
        return c;
    };
    TParamsEditorModel plain(base, &model, "AAAAAAAAAA");
    EXPECT_EQ(codes(plain.BaseRows()),
              (std::vector<std::string>{"1.1", "2.1", "2.2", "3.2", "3.3", "2.3"}));
    TParamsEditorModel zi(base, &model, std::string(ZiModelCode));
    EXPECT_EQ(codes(zi.BaseRows()),
              (std::vector<std::string>{"1.1", "2.1", "2.2", "3.2", "3.3", "3.4", "2.3"}));
    // Model values in display units.
    EXPECT_EQ(plain.ModelRows()[0].Text.substr(0, 2), "50");
    base.FindByCode("2.2")->UnitLabel = "小数";
    EXPECT_EQ(TParamsEditorModel(base, &model, "A", "english").BaseRows()[2].Unit, "decimal");
}

// The parameters of the program's files (symbols, bounds, names and units of
// the unit system) with their values in the internal units.
TParamItems FileParams(const std::vector<std::pair<std::string, double>>& values,
                       const std::string& unitSystem, const std::string& language) {
    TParamItems list;
    for (const auto& [code, value] : values) {
        TParam& p = list.Add(code);
        p.Value = value;
        p.Shown = true;
    }
    list.SetLanguage(language);
    list.SetUnitSystem(unitSystem);
    return list;
}

TParamItems FileBase(const std::string& unitSystem, const std::string& language = "chinese") {
    // rw 0.1 m, h 69 ft, phi, the hidden pressure, B, mu, Ct 1.5e-3 1/MPa.
    return FileParams({{"1.1", 0.1},
                       {"2.1", 21.0311993270016},
                       {"2.2", 0.2},
                       {"2.8", 30},
                       {"3.2", 1.2},
                       {"3.3", 1.5},
                       {"2.3", 1.5e-3}},
                      unitSystem, language);
}

TParamItems FileModel(const std::string& unitSystem, const std::string& language = "chinese") {
    // k, S, C, omega, lambda, the fracture's face skin.
    return FileParams({{"17.3", 0.0213},
                       {"17.2", 2.5},
                       {"17.1", 0.02},
                       {"60.18", 0.1},
                       {"60.17", 3e-8},
                       {"26.1", 0.5}},
                      unitSystem, language);
}

std::vector<std::string> Texts(const std::vector<TEditorRow>& rows) {
    std::vector<std::string> texts;
    for (const TEditorRow& r : rows) {
        texts.push_back(r.Text);
    }
    return texts;
}

// In field units every base row shows its value in the unit its label names,
// and OK with the texts as shown stores nothing new: not the metric number read
// as feet, not a value rounded to its shown digits.
TEST(ParamsEditorUnits, FieldUnitsShownAndUnchangedTextsKeepTheValues) {
    TParamItems base = FileBase("FieldUnit", "english");
    TParamItems model = FileModel("FieldUnit", "english");
    const TParamItems baseBefore = base, modelBefore = model;
    TParamsEditorModel editor(base, &model, "AAAAAAAAAA", "english");
    const std::vector<TEditorRow> rows = editor.BaseRows();
    struct Shown {
        const char* Code;
        double Value; // independent: the definitions of the foot and the psi
        const char* Unit;
    };
    const double psiPerMPa = 1e6 / 6894.757293168;
    for (const Shown& s : {Shown{"1.1", 0.1 / 0.3048, "ft"}, Shown{"2.1", 69, "ft"},
                           Shown{"2.2", 0.2, ""}, Shown{"3.2", 1.2, "rb/STB"},
                           Shown{"3.3", 1.5, "cp"}, Shown{"2.3", 1.5e-3 / psiPerMPa, "1/psi"}}) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const TEditorRow& r) { return r.Code == s.Code; });
        ASSERT_NE(row, rows.end()) << s.Code;
        const std::optional<double> shown = ParseEditorNumber(row->Text);
        ASSERT_TRUE(shown) << row->Text;
        // The unit file's factors have 7 digits.
        EXPECT_NEAR(*shown, s.Value, 2e-7 * s.Value) << s.Code << " shows " << row->Text;
        if (std::string_view(s.Code) != "2.2") {
            EXPECT_EQ(row->Unit, s.Unit) << s.Code;
        }
    }
    ASSERT_FALSE(editor.Apply(Texts(rows), Texts(editor.ModelRows())));
    for (int i = 0; i < base.Count(); ++i) {
        EXPECT_EQ(base[i].Value, baseBefore[i].Value) << base[i].Code;
    }
    for (int i = 0; i < model.Count(); ++i) {
        EXPECT_EQ(model[i].Value, modelBefore[i].Value) << model[i].Code;
        EXPECT_EQ(model[i].MinValue, modelBefore[i].MinValue) << model[i].Code;
        EXPECT_EQ(model[i].MaxValue, modelBefore[i].MaxValue) << model[i].Code;
    }
    EXPECT_TRUE(editor.Widened().empty());
    // A value typed is in the unit shown: 80 ft of thickness, 20 mD.
    std::vector<std::string> b = Texts(rows), m = Texts(editor.ModelRows());
    b[1] = "80";
    m[0] = "20";
    ASSERT_FALSE(editor.Apply(b, m));
    EXPECT_NEAR(base.FindByCode("2.1")->Value, 80 * 0.3048, 1e-6);
    EXPECT_NEAR(model[0].Value, 20 / 1013.25, 2e-7 * 20 / 1013.25);
}

// A value the parameter cannot take is refused with a sentence that names the
// field, its range and the unit shown, and nothing is written; the ends a real
// reservoir takes (a storage or a fracture-face skin of 0, omega 1) are taken.
TEST(ParamsEditorApply, PhysicalRangesRefuseTheImpossibleAndTakeTheEnds) {
    struct Case {
        const char* What;
        bool Base;
        int Row;
        const char* Text;
        bool Refused;
        const char* Says; // a piece of the sentence
    };
    for (const std::string unitSystem : {"StandUnit", "FieldUnit"}) {
        for (const Case& c : {
                 Case{"a negative permeability", false, 0, "-1", true, "-1 "},
                 Case{"a permeability of 0", false, 0, "0", true, " < K"},
                 Case{"omega above 1", false, 3, "1.5", true, "ω ≤ 1"},
                 Case{"a negative lambda", false, 4, "-1e-6", true, "0 < λ"},
                 Case{"a well radius of 0", true, 0, "0", true, "0 < rw ≤ "},
                 Case{"a compressibility of 0", true, 5, "0", true, "0 < Ct"},
                 Case{"a porosity above 1", true, 2, "1.2", true, "φ ≤ 1"},
                 Case{"a storage of 0", false, 2, "0", false, ""},
                 Case{"a fracture-face skin of 0", false, 5, "0", false, ""},
                 Case{"a negative skin", false, 1, "-4", false, ""},
                 Case{"omega 1", false, 3, "1", false, ""},
             }) {
            const std::string what = std::string(c.What) + " in " + unitSystem;
            TParamItems base = FileBase(unitSystem, "english");
            TParamItems model = FileModel(unitSystem, "english");
            const TParamItems baseBefore = base, modelBefore = model;
            TParamsEditorModel editor(base, &model, "AAAAAAAAAA", "english");
            std::vector<std::string> b = Texts(editor.BaseRows()), m = Texts(editor.ModelRows());
            (c.Base ? b : m)[static_cast<std::size_t>(c.Row)] = c.Text;
            const std::optional<TEditorRefusal> refusal = editor.Apply(b, m);
            ASSERT_EQ(refusal.has_value(), c.Refused) << what;
            if (!c.Refused) {
                const TParamItems& list = c.Base ? base : model;
                EXPECT_EQ(list[c.Row].ToDisplay(list[c.Row].Value), std::stod(c.Text)) << what;
                continue;
            }
            EXPECT_EQ(refusal->BaseRow, c.Base) << what;
            EXPECT_EQ(refusal->Row, c.Row) << what;
            EXPECT_NE(refusal->Message.find(c.Says), std::string::npos)
                << what << ": " << refusal->Message;
            EXPECT_NE(refusal->Message.find("must satisfy"), std::string::npos) << what;
            // The field's name and the unit shown.
            const TParam& p =
                c.Base ? *base.FindByCode(editor.BaseSpecs()[c.Row]->Code) : model[c.Row];
            EXPECT_NE(refusal->Message.find(p.Name), std::string::npos) << what;
            if (!p.UnitLabel.empty()) {
                EXPECT_NE(refusal->Message.find(p.UnitLabel), std::string::npos) << what;
            }
            for (int i = 0; i < base.Count(); ++i) {
                EXPECT_EQ(base[i].Value, baseBefore[i].Value) << what << " base " << i;
            }
            for (int i = 0; i < model.Count(); ++i) {
                EXPECT_EQ(model[i].Value, modelBefore[i].Value) << what << " model " << i;
                EXPECT_EQ(model[i].MinValue, modelBefore[i].MinValue) << what;
                EXPECT_EQ(model[i].MaxValue, modelBefore[i].MaxValue) << what;
            }
        }
    }
    // In Chinese the sentence is Chinese.
    TParamItems base = FileBase("StandUnit");
    TParamItems model = FileModel("StandUnit");
    TParamsEditorModel editor(base, &model, "AAAAAAAAAA", "chinese");
    std::vector<std::string> m = Texts(editor.ModelRows());
    m[0] = "-1";
    const std::optional<TEditorRefusal> refusal = editor.Apply(Texts(editor.BaseRows()), m);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->Message.find("取值须满足"), std::string::npos) << refusal->Message;
}

// The lists keep the names of the language they were made in (a document's are
// Chinese); the English editor names the field in English, with the value as
// it was typed.
TEST(ParamsEditorApply, ARefusalNamesTheFieldInTheEditorsLanguageAndTheTypedValue) {
    struct Case {
        bool Base;
        int Row;
        const char* Code;
    };
    for (const Case& c : {Case{false, 0, "17.3"}, Case{true, 2, "2.2"}}) {
        TParamItems base = FileBase("StandUnit", "chinese");
        TParamItems model = FileModel("StandUnit", "chinese");
        TParamsEditorModel editor(base, &model, "AAAAAAAAAA", "english");
        std::vector<std::string> b = Texts(editor.BaseRows()), m = Texts(editor.ModelRows());
        (c.Base ? b : m)[static_cast<std::size_t>(c.Row)] = " -0 ";
        const std::optional<TEditorRefusal> refusal = editor.Apply(b, m);
        ASSERT_TRUE(refusal) << c.Code;
        const std::string english = ReadParamName(c.Code, "english");
        const std::string chinese = ReadParamName(c.Code, "chinese");
        ASSERT_FALSE(english.empty());
        ASSERT_NE(english, chinese);
        EXPECT_EQ(refusal->Message.rfind(english + " (", 0), 0u) << refusal->Message;
        EXPECT_EQ(refusal->Message.find(chinese), std::string::npos) << refusal->Message;
        EXPECT_NE(refusal->Message.find("; -0 "), std::string::npos) << refusal->Message;
    }
}

TEST(ParamsEditorApply, NotANumberWritesNothing) {
    TParamItems base = BaseList();
    TParamItems model = ModelList();
    const TParamItems before = base;
    TParamsEditorModel editor(base, &model, "AAAAAAAAAA");
    const auto refusal =
        editor.Apply({"0.1", "12", "0.25", "1,1", "2", "0.002"}, {"80", "3", "0.01", "31"});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message, "不是数值: B");
    EXPECT_TRUE(refusal->BaseRow);
    for (int i = 0; i < base.Count(); ++i) {
        EXPECT_EQ(base[i].Value, before[i].Value);
    }
    const auto model3 =
        editor.Apply({"0.1", "12", "0.25", "1.1", "2", "0.002"}, {"80", "3", "0.01", "3o"});
    ASSERT_TRUE(model3);
    EXPECT_EQ(model3->Message, "不是数值: pi");
}

// A possible value beyond a fitting bound moves the bound to it, and the editor
// says so: no bound moves silently.
TEST(ParamsEditorApply, AcceptedEntryWritesAllAndSaysWhichBoundsMoved) {
    TParamItems base = BaseList();
    TParamItems model = ModelList();
    TParamsEditorModel editor(base, &model, "AAAAAAAAAA", "english");
    // S below its lower bound and k above its upper bound move the bounds.
    const std::optional<TEditorRefusal> refusal =
        editor.Apply({"0.1", "12", "0.25", "1.1", "2", "0.002"}, {"2000", "-7", "0.01", "31"});
    ASSERT_FALSE(refusal) << refusal->Message;
    EXPECT_EQ(base.FindByCode("2.1")->Value, 12);
    EXPECT_EQ(base.FindByCode("2.8")->Value, 30); // the hidden row keeps its value
    EXPECT_EQ(base.FindByCode("3.4")->Value, 0.9);
    EXPECT_DOUBLE_EQ(model[0].Value, 2.0); // 2000 mD entered, 2 um2 stored
    EXPECT_DOUBLE_EQ(model[0].MaxValue, 2.0);
    EXPECT_EQ(model[1].Value, -7);
    EXPECT_EQ(model[1].MinValue, -7);
    EXPECT_EQ(model[3].Value, 31);
    ASSERT_EQ(editor.Widened().size(), 2u);
    EXPECT_NE(editor.Widened()[0].find("k ≤ 2000"), std::string::npos) << editor.Widened()[0];
    EXPECT_NE(editor.Widened()[1].find("-7 ≤ S"), std::string::npos) << editor.Widened()[1];
    // The same texts again move nothing and say nothing.
    ASSERT_FALSE(editor.Apply(Texts(editor.BaseRows()), Texts(editor.ModelRows())));
    EXPECT_TRUE(editor.Widened().empty());
}

} // namespace
} // namespace tavix
