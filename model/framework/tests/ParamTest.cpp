/*
 * Checks how parameters are created, shown in a unit system and looked up in lists, and how
 * results lose their selection. Each test that makes parameters declares a TFrameworkData first,
 * so it is destroyed after them, and the checks on messages read what its Notifier collected.
 * Stored values stay unconverted throughout; a unit system affects only the label, the factor and
 * the conversion to and from display. The selection tests fill their lists with explicit symbol
 * records, so the outcome rests on code, value, prior selection and fluid number.
 */
#include "FrameworkTestSupport.h"

#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using test::TFrameworkData;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(Param, CreationTakesSymbolBoundsAndDecimals) {
    TFrameworkData data;
    TParam k("17.3");
    EXPECT_EQ(k.Code, "17.3");
    EXPECT_EQ(k.Symbol, "k");
    EXPECT_EQ(k.MinValue, 0.0);
    EXPECT_EQ(k.MaxValue, 1000.0);
    EXPECT_EQ(k.Decimals, 4);
    EXPECT_TRUE(k.Shown);
    EXPECT_FALSE(k.Selected);
    EXPECT_EQ(k.Value, 0.0);
    EXPECT_EQ(k.MatchValue, 0.0);
    EXPECT_EQ(k.Name, "");
    // Factor 0 marks a parameter without a unit system and is not multiplied in: in this state the
    // next test gets 0.05 back unchanged from ToDisplay.
    EXPECT_EQ(k.UnitFactor, 0.0) << "no unit system yet";

    k.SetLanguage("chinese");
    k.SetUnitSystem("FieldUnit");
    EXPECT_EQ(k.Name, "渗透率");
    EXPECT_EQ(k.UnitLabel, "mD");
    EXPECT_DOUBLE_EQ(k.UnitFactor, 1013.25);
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

TEST(Param, UnitSystemsConvertOnlyWhatIsShown) {
    TFrameworkData data;
    TParam k("17.3");
    k.Value = 0.05; // um2
    k.MatchValue = 0.04;
    // Read before the first SetUnitSystem, so that a bound converted even once would differ in the
    // loop.
    const double max = k.MaxValue;
    // Before a unit system is set there is no factor: the value shows as it is.
    EXPECT_EQ(k.ToDisplay(0.05), 0.05);

    // Setting, switching and setting again the unit system changes no stored
    // value; only what is shown follows the system.
    for (const char* system : {"FieldUnit", "StandUnit", "FieldUnit"}) {
        // Were the stored number converted, the first pass would already turn 0.05 into 50.6625.
        // Ending on FieldUnit also leaves that factor in force for the checks below the loop.
        k.SetUnitSystem(system);
        EXPECT_EQ(k.Value, 0.05) << system;
        EXPECT_EQ(k.MatchValue, 0.04) << system;
        EXPECT_EQ(k.MaxValue, max) << system;
    }
    // 0.05 x 1013.25 = 50.6625, and FromDisplay undoes it; the tolerances absorb floating-point
    // rounding.
    EXPECT_NEAR(k.ToDisplay(k.Value), 50.6625, 1e-12);
    EXPECT_NEAR(k.FromDisplay(50.6625), 0.05, 1e-15);
    // Shown twice is still shown once: the shown number is made from the stored one.
    EXPECT_EQ(k.ToDisplay(k.Value), k.ToDisplay(k.Value));

    // A code missing from the unit file gets factor 1 (and one message).
    TParam s("17.2");
    s.Value = 3;
    s.SetUnitSystem("FieldUnit");
    EXPECT_EQ(s.UnitFactor, 1.0);
    EXPECT_EQ(s.ToDisplay(s.Value), 3.0);
    // Comparing the whole list also shows that the three switches of k above reported nothing.
    EXPECT_EQ(data.Notifier.Texts(), std::vector<std::string>{"读取FieldUnit.ini有错误!"});
}

TEST(ParamItems, LookUpByCodeAndSymbol) {
    TFrameworkData data;
    TParamItems list;
    list.Add("17.3");
    list.Add("17.2");
    // The code and the symbol are kept with their blanks; trimming happens when codes are
    // compared, not when an item is stored.
    list.Add(std::make_unique<TParam>(" 17.1 ", TParamSymbolRecord{" pi", 1, 0, 2, 0}));
    list.Add("98.1");  // symbol "Pi"
    list.Add("17.20"); // symbol "pi"

    // Codes compare trimmed and case-sensitive.
    EXPECT_EQ(list.IndexOfCode("17.2"), 1);
    EXPECT_EQ(list.IndexOfCode(" 17.2 "), 1);
    EXPECT_EQ(list.IndexOfCode("17.1"), 2) << "the item's own blanks are ignored too";
    // Codes are text, not numbers: 17.20 and 17.2 are two different parameters.
    EXPECT_EQ(list.IndexOfCode("17.20"), 4);
    EXPECT_EQ(list.IndexOfCode("17.4"), -1);
    EXPECT_EQ(list.IndexOfCode(""), -1);
    EXPECT_EQ(IndexOfParam(list, "\t17.3\n"), 0);
    EXPECT_EQ(list.FindByCode("17.9"), nullptr);

    // Symbols compare exactly: case and blanks count.
    ASSERT_NE(list.FindBySymbol("pi"), nullptr);
    // The item with the symbol " pi" stands earlier in the list, so getting 17.20 proves that its
    // blank was not trimmed away.
    EXPECT_EQ(list.FindBySymbol("pi")->Code, "17.20");
    EXPECT_EQ(list.FindBySymbol("Pi")->Code, "98.1");
    EXPECT_EQ(list.FindBySymbol(" pi")->Code, " 17.1 ");
    EXPECT_EQ(list.FindBySymbol("PI"), nullptr);
    EXPECT_EQ(list.FindBySymbol("pi "), nullptr);

    // Five items have the indexes 0 to 4. GetItem throws outside them, while the look-ups report a
    // miss as -1 or nullptr.
    EXPECT_THROW(list.GetItem(5), std::out_of_range);
    EXPECT_THROW(list.GetItem(-1), std::out_of_range);
}

TEST(ParamItems, TitleAndForwarding) {
    TFrameworkData data;
    TParamItems untitled;
    untitled.Add("17.3");
    untitled.SetLanguage("chinese");
    // A list made without a title key keeps an empty title, yet SetLanguage still reaches its
    // items.
    EXPECT_EQ(untitled.Title, "");
    EXPECT_EQ(untitled[0].Name, "渗透率");

    TParamItems titled("FitParams");
    titled.Add("17.20");
    titled.Add("17.1");
    titled.SetLanguage("chinese");
    titled.SetUnitSystem("FieldUnit");
    EXPECT_EQ(titled.Title, "拟合参数");
    EXPECT_EQ(titled[0].Name, "原始地层压力");
    EXPECT_EQ(titled[1].UnitLabel, "bbl/psi");

    // A copy owns its own parameters.
    TParamItems copy = titled;
    copy[0].Value = 30;
    EXPECT_EQ(titled[0].Value, 0.0);
    EXPECT_EQ(copy.Title, "拟合参数");
    EXPECT_EQ(copy[1].Symbol, "C");
}

TEST(ParamCodes, SubCodesAndThirdPhasePartners) {
    struct Case {
        const char* Code;
        int I;
        const char* Expected;
    };
    const Case cases[] = {
        {"32.12", 1, "32.13"}, {"32.12", 3, "32.15"},
        {"32.17", 1, "32.18"}, {"32.17", 2, "32.19"},
        {"32.17", 3, "32.20"}, {"32.21", 3, "32.24"},
        {"32.25", 3, "32.28"}, {" 32.25 ", 1, "32.26"},
        {"17.2", 1, "17.03"}, // the index is written with two digits
        {"17.9", 1, "17.10"},  {"17", 1, ""},
        {".5", 1, ""},         {"a.b", 1, ""},
        {"32.x1", 1, ""},      {"", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubCode(c.Code, c.I), c.Expected) << c.Code << " + " << c.I;
    }
    // The partner is the third sub-code: 12 + 3 = 15, the same as SubCode gives in the table.
    EXPECT_EQ(ThirdPhasePartner("32.12"), "32.15");
    EXPECT_EQ(ThirdPhasePartner("32.17"), "32.20");
    EXPECT_EQ(ThirdPhasePartner("32.21"), "32.24");
    EXPECT_EQ(ThirdPhasePartner("32.25"), "32.28");
}

TEST(ParamSelection, ZeroAndNaNLoseTheSelectionInfinityKeepsIt) {
    TFrameworkData data;
    struct Case {
        double Value;
        bool Selected;
        bool Expected;
    };
    const Case cases[] = {
        {0.0, true, false}, {-0.0, true, false}, {NaN, true, false},
        {Inf, true, true},  {-Inf, true, true},  {1e-300, true, true},
        {-2.5, true, true}, {5.0, false, false}, {0.0, false, false},
    };
    TParamItems results;
    for (const Case& c : cases) {
        // All nine items carry the same code, which the list accepts, so the checks below go by
        // index.
        TParam& p = results.Add(std::make_unique<TParam>("1.1", TParamSymbolRecord{}));
        p.Value = c.Value;
        p.Selected = c.Selected;
    }
    SelectValidResults(results, 0);
    for (int i = 0; i < results.Count(); ++i) {
        // A selection is only taken away, not given: 5.0 is a valid value but stays unselected.
        EXPECT_EQ(results[i].Selected, cases[i].Expected) << "value " << cases[i].Value;
        // NaN differs from itself, so an equality check would fail even on an untouched value.
        if (!std::isnan(cases[i].Value)) {
            EXPECT_EQ(results[i].Value, cases[i].Value) << "the value stays";
        }
    }
}

TEST(ParamSelection, ThirdPhasePartnersOnlyForOilWater) {
    TFrameworkData data;
    auto make = [](std::initializer_list<const char*> codes) {
        TParamItems list;
        for (const char* code : codes) {
            TParam& p = list.Add(std::make_unique<TParam>(code, TParamSymbolRecord{}));
            // Value 1 passes the zero and NaN rule, so a selection lost later can only come from
            // the partner rule.
            p.Value = 1;
            p.Selected = true;
        }
        return list;
    };
    auto selected = [](const TParamItems& list, const char* code) {
        // The code must be in the list: FindByCode gives nullptr for a miss, and the result is
        // dereferenced at once.
        return list.FindByCode(code)->Selected;
    };

    TParamItems a = make({"32.12", "32.13", "32.14", "32.15"});
    SelectValidResults(a, 4);
    EXPECT_FALSE(selected(a, "32.15"));
    EXPECT_TRUE(selected(a, "32.12"));
    EXPECT_TRUE(selected(a, "32.14"));

    TParamItems b = make({"32.17", "32.18", "32.20", "32.21", "32.24"});
    // One call handles both pairs, 32.17 with 32.20 and 32.21 with 32.24.
    SelectValidResults(b, 4);
    EXPECT_FALSE(selected(b, "32.20"));
    EXPECT_FALSE(selected(b, "32.24"));
    EXPECT_TRUE(selected(b, "32.17"));

    // A code without its partner keeps every selection; a partner without its
    // code is not touched either.
    TParamItems c = make({"32.17", "32.18", "32.15"});
    SelectValidResults(c, 4);
    EXPECT_TRUE(selected(c, "32.17"));
    EXPECT_TRUE(selected(c, "32.15"));

    // 4 is left out as the fluid that clears partners above. The call may change the list, so each
    // turn builds a fresh one.
    for (int fluid : {0, 1, 2, 3, 5, 6, 9}) {
        TParamItems d = make({"32.12", "32.15", "32.25", "32.28"});
        SelectValidResults(d, fluid);
        EXPECT_TRUE(selected(d, "32.15")) << fluid;
        EXPECT_TRUE(selected(d, "32.28")) << fluid;
    }

    TParamItems e = make({"32.25", "32.28"});
    // Called directly, the function takes no fluid and clears the partner at once; the restriction
    // by fluid shows only through SelectValidResults.
    UnselectThirdPhaseResult(e, "32.25");
    EXPECT_FALSE(selected(e, "32.28"));
    UnselectThirdPhaseResult(e, "32.99"); // no partner in the list: nothing
}

} // namespace
} // namespace tavix
