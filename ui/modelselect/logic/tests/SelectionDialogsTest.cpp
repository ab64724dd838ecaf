/*
 * Checks the rules behind the selection dialogs without opening a window: texts as a user would
 * type them go in, and a result or a refusal comes out. A refusal carries the position or field to
 * point at, so the cases compare that place as well as the fact of refusal. Rows, columns and
 * branches count from 0, and where an index is returned, -1 stands for no refusal.
 */
#include "tavix/modelselect/SelectionDialogs.h"

#include "tavix/model/Param.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(LayerRates, SplitByPermeabilityThicknessWithThreeDecimals) {
    // The k h products 10, 20 and 50 sum to 80, so the first layer gets 80 * 10 / 80 = 10; the
    // shares come out without the total's minus sign.
    const TRateSplit split = SplitLayerRates(-80, {{10, 1}, {20, 1}, {50, 1}});
    EXPECT_EQ(split.Error, TRateSplitError::None);
    EXPECT_EQ(split.Rates, (std::vector<std::string>{"10.000", "20.000", "50.000"}));
    // Refusals: a permeability not above 0 names its row; a zero sum of k h.
    const TRateSplit zeroK = SplitLayerRates(-80, {{10, 1}, {0, 1}});
    EXPECT_EQ(zeroK.Error, TRateSplitError::NonPositivePermeability);
    EXPECT_EQ(zeroK.Row, 1);
    EXPECT_TRUE(zeroK.Rates.empty());
    // Both permeabilities pass here, so the zero thicknesses are what makes the sum 0; an empty
    // list ends in the same error.
    EXPECT_EQ(SplitLayerRates(-80, {{10, 0}, {20, 0}}).Error, TRateSplitError::ZeroSum);
    EXPECT_EQ(SplitLayerRates(-80, {}).Error, TRateSplitError::ZeroSum);
}

TEST(LayerEntry, EmptyBoxesThenRangesInTheFormsOrder) {
    const TLayerEntry good{"S1", "5", "0.2", "0.001", "1.5", "-20", "3", "50"};
    EXPECT_FALSE(CheckLayerEntry(good));
    const struct {
        // A plain function pointer, so the lambdas below must capture nothing.
        void (*Change)(TLayerEntry&);
        const char* Key;
        TLayerField Field;
    } cases[] = {
        {[](TLayerEntry& e) { e.Name = "  "; }, "message73", TLayerField::Name},
        {[](TLayerEntry& e) { e.Distance.clear(); }, "message74", TLayerField::Distance},
        {[](TLayerEntry& e) { e.Rate.clear(); }, "message79", TLayerField::Rate},
        {[](TLayerEntry& e) { e.Thickness = "1000"; }, "message80", TLayerField::Thickness},
        {[](TLayerEntry& e) { e.Compressibility = "1450.4"; }, "message81",
         TLayerField::Compressibility},
        {[](TLayerEntry& e) { e.Viscosity = "0"; }, "message82", TLayerField::Viscosity},
        {[](TLayerEntry& e) { e.Porosity = "1"; }, "message83", TLayerField::Porosity},
        {[](TLayerEntry& e) { e.Porosity = "0"; }, "message83", TLayerField::Porosity},
        {[](TLayerEntry& e) { e.Porosity = "0.2x"; }, "message83", TLayerField::Porosity},
        // An empty box is reported before a range further up the form.
        {[](TLayerEntry& e) {
             // Two faults at once: the thickness stands earlier in the form, yet the empty
             // viscosity has to win.
             e.Thickness = "2000";
             e.Viscosity.clear();
         },
         "message78", TLayerField::Viscosity},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's fault from hiding the next one's.
        TLayerEntry entry = good;
        c.Change(entry);
        const auto refusal = CheckLayerEntry(entry);
        ASSERT_TRUE(refusal) << c.Key;
        EXPECT_EQ(refusal->MessageKey, c.Key);
        EXPECT_EQ(refusal->Field, c.Field) << c.Key;
    }
}

TEST(LayerEntry, NumberBoxesNormalisedWhenLeft) {
    // Later points and misplaced minus signs are dropped, so "1.2.3" becomes "1.23"; a lone "-"
    // becomes "0", while a text without digits such as "abc" stays as typed.
    const struct {
        const char* Text;
        bool Signed;
        const char* Expected;
    } cases[] = {{"1.2.3", false, "1.23"}, {".5", false, "0.5"},  {"-3-", true, "-3"},
                 {"-", true, "0"},         {"-.5", true, "-0.5"}, {"1-0", false, "10"},
                 {"007.50", false, "7.5"}, {"abc", false, "abc"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseNumberText(c.Text, c.Signed), c.Expected) << c.Text;
    }
}

TEST(FractureGrids, RowsBuiltAndEveryCellCheckedFirst) {
    const TFractureRows rows = FractureGridRows('E', 4);
    // Four fractures have three gaps between them, hence one row fewer than the half-lengths.
    EXPECT_EQ(rows.Spacings, (std::vector<std::vector<std::string>>(3, {"100"})));
    EXPECT_EQ(rows.HalfLengths, (std::vector<std::vector<std::string>>(4, {"100", "1"})));
    EXPECT_EQ(FractureGridRows('F', 2).HalfLengths[0].size(), 1u);
    EXPECT_TRUE(FractureGridRows('B', 3).Spacings.empty());
    const TGridValues good = ReadPositiveGrid({{"100", "1"}, {"50.5", "2e1"}});
    EXPECT_FALSE(good.Bad);
    EXPECT_EQ(good.Values[1][1], 20.0);
    // "nan" needs its own refusal, since a plain "value <= 0" test is false for it; "1.2.3" fails
    // although its start reads as a number.
    for (const char* bad : {"abc", "", "0", "-3", "1.2.3", "nan"}) {
        const TGridValues refused = ReadPositiveGrid({{"100", "1"}, {"100", bad}});
        ASSERT_TRUE(refused.Bad) << bad;
        EXPECT_EQ(refused.Bad->Row, 1);
        EXPECT_EQ(refused.Bad->Column, 1);
        // One bad cell empties the whole result, the good first row included.
        EXPECT_TRUE(refused.Values.empty());
    }
    EXPECT_EQ(ParseFractureCount("4"), 4);
    EXPECT_FALSE(ParseFractureCount("4.5"));
    EXPECT_FALSE(ParseFractureCount("x"));
}

TEST(BranchLengths, BoundsIncluded) {
    const std::vector<TBounds> bounds = {{10, 2000}, {10, 2000}};
    // Values equal to either bound pass.
    EXPECT_EQ(FirstBranchOutOfRange({10, 2000}, bounds), -1);
    EXPECT_EQ(FirstBranchOutOfRange({10, 2000.5}, bounds), 1);
    EXPECT_EQ(FirstBranchOutOfRange({9.99, 100}, bounds), 0);
}

TEST(ThermalParams, StoredValuesShownAgainAndABadRowStoresNothing) {
    TParamItems params;
    // With nothing stored yet, the texts are the defaults.
    std::array<std::string, 10> texts = ThermalTexts(params);
    EXPECT_EQ(texts[0], "800");
    EXPECT_EQ(texts[8], "2450");
    EXPECT_EQ(StoreThermalTexts(params, texts), -1);
    EXPECT_EQ(params.FindByCode("45.9")->Value, 0.5);
    texts[1] = "0.65";
    ASSERT_EQ(StoreThermalTexts(params, texts), -1);
    EXPECT_EQ(ThermalTexts(params)[1], "0.65"); // reopened: the stored value
    texts[1] = "0.7";
    texts[4] = "2,74";
    // Row 1 is valid and comes before the bad row 4, so storing row by row would already have
    // written 0.7; all rows must be read before the first is stored.
    EXPECT_EQ(StoreThermalTexts(params, texts), 4);
    EXPECT_EQ(params.FindByCode("45.1")->Value, 0.65); // nothing stored
}

TEST(DuplicateParams, RepeatedCodesAreNumbered) {
    TParamItems params;
    for (const char* code : {"17.1", "17.2", "17.1", "17.1"}) {
        TParam& p = params.Add(code);
        p.Name = "k";
        p.Symbol = "k";
    }
    // Index 1 holds "17.2", which occurs once; index 3 is the third "17.1", and its two
    // predecessors give the number in "k2".
    EXPECT_FALSE(NumberDuplicateParams(params, 1));
    EXPECT_TRUE(NumberDuplicateParams(params, 3));
    EXPECT_EQ(params[3].Name, "k2");
    EXPECT_EQ(params[3].Symbol, "k2");
    EXPECT_EQ(params[0].Name, "k");
}

} // namespace
} // namespace tavix
