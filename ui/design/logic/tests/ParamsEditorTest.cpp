// The parameter editor's checks and writes: the range rule with its zero lower
// bound, the range texts, the numbering of repeated symbols, the two-column
// layout, and an entry that is refused anywhere writing nothing at all.

#include "tavix/design/ParamsEditor.h"

#include "tavix/model/CharacterDot.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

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

TEST(ParamsEditorRange, ZeroLowerBoundExcludesZero) {
    struct Case {
        double Value, Lower, Upper;
        bool In;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0, 0, 1, false}, Case{1e-12, 0, 1, true}, Case{1, 0, 1, true},
                          Case{1.0001, 0, 1, false}, Case{-2, -5, 5, true}, Case{-5, -5, 5, true},
                          Case{-5.1, -5, 5, false}, Case{nan, 0, 1, false}}) {
        EXPECT_EQ(InRange(c.Value, c.Upper, c.Lower), c.In) << c.Value << " in " << c.Lower;
    }
    TParamItems base = BaseList();
    EXPECT_EQ(BaseRangeText(*base.FindByCode("1.1")), "0< r <=10! ");
    EXPECT_EQ(BaseRangeText(*base.FindByCode("3.2")), "0.5<= B <=3! ");
    TParamItems model = ModelList();
    EXPECT_EQ(ModelRangeText(model[0], 1e-6, 1), "0.001< k <=1000");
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

// Every refusal, wherever its row, leaves both lists exactly as they were.
TEST(ParamsEditorApply, RefusedEntryWritesNothing) {
    const std::vector<std::string> goodBase = {"0.1", "12", "0.25", "1.1", "2", "0.002"};
    const std::vector<std::string> goodModel = {"80", "3", "0.01", "31"};
    struct Case {
        const char* What;
        int BaseRow = -1, ModelRow = -1;
        const char* Text = "";
        bool BaseRefusal = true;
        const char* Message = "";
    };
    for (const Case& c : {
             Case{"zero well radius", 0, -1, "0", true, "0< r <=10! "},
             Case{"not a number", 3, -1, "1,1", true, "不是数值: B"},
             Case{"last base row out of range", 5, -1, "1.5", true, "0< Ct <=1! "},
             Case{"zero storage, lower bound 0", -1, 2, "0", false, "0< C <=10"},
             Case{"model text no number", -1, 3, "3o", false, "不是数值: pi"},
         }) {
        TParamItems base = BaseList();
        TParamItems model = ModelList();
        const TParamItems baseBefore = base;
        const TParamItems modelBefore = model;
        std::vector<std::string> b = goodBase;
        std::vector<std::string> m = goodModel;
        if (c.BaseRow >= 0) {
            b[c.BaseRow] = c.Text;
        } else {
            m[c.ModelRow] = c.Text;
        }
        TParamsEditorModel editor(base, &model, "AAAAAAAAAA");
        const std::optional<TEditorRefusal> refusal = editor.Apply(b, m);
        ASSERT_TRUE(refusal) << c.What;
        EXPECT_EQ(refusal->Message, c.Message) << c.What;
        EXPECT_EQ(refusal->BaseRow, c.BaseRefusal) << c.What;
        for (int i = 0; i < base.Count(); ++i) {
            EXPECT_EQ(base[i].Value, baseBefore[i].Value) << c.What << " base " << i;
        }
        for (int i = 0; i < model.Count(); ++i) {
            EXPECT_EQ(model[i].Value, modelBefore[i].Value) << c.What << " model " << i;
            EXPECT_EQ(model[i].MinValue, modelBefore[i].MinValue) << c.What;
            EXPECT_EQ(model[i].MaxValue, modelBefore[i].MaxValue) << c.What;
        }
    }
}

TEST(ParamsEditorApply, AcceptedEntryWritesAllAndWidensBounds) {
    TParamItems base = BaseList();
    TParamItems model = ModelList();
    TParamsEditorModel editor(base, &model, "AAAAAAAAAA");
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
    // A lower bound widened down to 0 then refuses the 0 that widened it.
    TParamItems widen = ModelList();
    widen[1].MinValue = 1;
    TParamsEditorModel again(base, &widen, "AAAAAAAAAA");
    const auto zero =
        again.Apply({"0.1", "12", "0.25", "1.1", "2", "0.002"}, {"50", "0", "1", "3"});
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Message, "0< S <=50");
}

} // namespace
} // namespace tavix
