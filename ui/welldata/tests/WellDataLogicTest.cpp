// The well-data dialogs' logic without widgets: the shape table against the
// published Dietz table, the rock curves against their closed forms, the layer
// shares and composition totals, the neighbour-well lists, the relative
// permeability pages and requests, and the settings texts of every dialog:
// round trips, and malformed texts that give the defaults with a notice.

#include "FluidTestSupport.h"

#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/ui/welldata/GasComposition.h"
#include "tavix/ui/welldata/LayerConfig.h"
#include "tavix/ui/welldata/NeighbourWells.h"
#include "tavix/ui/welldata/RockCurves.h"
#include "tavix/ui/welldata/ShapeFactors.h"
#include "tavix/welldata/RelPermSettings.h"
#include "tavix/welldata/WellInfoModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tavix {
namespace {

using namespace test;

// ---- Effective radius of a deviated well.

TEST(WellInfoLogic, EffectiveRadiusOfADeviatedWell) {
    // rw/2 (1 + 1/sqrt(0.1)) = 0.05 (1 + 3.16227766) for Kv/Kh 0.1 at 90 degrees.
    EXPECT_NEAR(EffectiveWellRadius(0.1, 0.1, 90), 0.2081138830084190, 1e-12);
    // An isotropic reservoir gives rw at every angle; a vertical well too.
    for (double angle : {0.0, 30.0, 45.0, 90.0}) {
        EXPECT_NEAR(EffectiveWellRadius(0.1, 1.0, angle), 0.1, 1e-15) << angle;
        // The angle only supplies spread-out permeability ratios here: 0.1, 0.4, 0.55 and 1.0. At
        // 0 degrees none of them may change the radius.
        EXPECT_NEAR(EffectiveWellRadius(0.1, 0.1 + angle / 100, 0), 0.1, 1e-15) << angle;
    }
}

TEST(WellInfoLogic, FluidKindButtons) {
    // stress, adsorption, relative permeability
    const std::vector<std::pair<int, TFluidButtons>> cases = {
        {0, {true, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
        {6, {true, true, false}},  {4, {true, false, true}},  {3, {true, true, true}},
        {5, {true, true, true}},   {9, {true, true, true}},   {-1, {true, true, true}},
    };
    // Kinds 3, 5, 9 and -1 expect all three buttons, so a negative number or one as high as 9 must
    // not switch a button off. Stress stays on in every row; only the other two flags depend on
    // the kind.
    for (const auto& [kind, buttons] : cases) {
        EXPECT_EQ(FluidButtonsOf(kind), buttons) << kind;
    }
}

// ---- The shape-factor picker.

// The published Dietz table (Earlougher, Advances in Well Test Analysis, 1977,
// Table C.1: CA and "exact for tDA >"), entered here by hand from the table.
struct TPublishedShape {
    int Number;
    double CA, tDA;
};
// The numbers run from 2 to 21 without a gap. There is no shape 1, and 0 stands for "nothing
// chosen" in the picker, so neither belongs in this list.
const TPublishedShape PublishedDietz[] = {
    {2, 30.8828, 0.1}, {3, 12.9851, 0.7}, {4, 4.5132, 0.6},  {5, 3.3351, 0.7},  {6, 21.8369, 0.3},
    {7, 10.8374, 0.4}, {8, 4.5141, 1.5},  {9, 2.0769, 1.7},  {10, 3.1573, 0.4}, {11, 0.5813, 2.0},
    {12, 0.1109, 3.0}, {13, 5.3790, 0.8}, {14, 2.6896, 0.8}, {15, 0.2318, 4.0}, {16, 0.1155, 4.0},
    {17, 31.62, 0.1},  {18, 31.6, 0.1},   {19, 27.6, 0.2},   {20, 19.1, 0.15},  {21, 25.0, 0.15},
};

TEST(ShapePicker, ShapeFactorsMatchThePublishedTable) {
    // The loop below visits only the published entries. Comparing the sizes first catches a shape
    // that was added to the program's table but not to this one.
    ASSERT_EQ(DrainageShapes().size(), std::size(PublishedDietz));
    for (const TPublishedShape& p : PublishedDietz) {
        const TDrainageShape s = DrainageShapeOf(p.Number);
        // DrainageShapeOf also answers for 0, with the circle's values, so a lookup can succeed
        // without finding the number asked for. Checking the number tells a real hit from such a
        // substitute.
        EXPECT_EQ(s.Number, p.Number);
        EXPECT_DOUBLE_EQ(s.CA, p.CA) << p.Number;
        EXPECT_DOUBLE_EQ(s.tDA, p.tDA) << p.Number;
    }
    // Two entries follow from closed forms: the table's ln CA column gives
    // 3.4302 for the square, and the circle's CA is 4 pi e^(3/2 - gamma).
    EXPECT_NEAR(std::log(DrainageShapeOf(2).CA), 3.4302, 1e-4);
    // The closed form gives about 31.6206, which is within 0.001 of the 31.62 of shape 17. The
    // 31.6 of shape 18 would fail this tolerance, so the two entries cannot be swapped unnoticed.
    EXPECT_NEAR(4 * std::numbers::pi * std::exp(1.5 - 0.5772156649015329), DrainageShapeOf(17).CA,
                1e-3);
}

TEST(ShapePicker, PicturesDescribeTheirShape) {
    for (const TDrainageShape& s : DrainageShapes()) {
        const bool rectangle = s.Outline == TShapeOutline::Rectangle;
        EXPECT_EQ(rectangle, s.Number <= 16) << s.Number;
        if (rectangle) {
            // The numbering carries the aspect ratio: 2 to 5 are squares, 6 to 12 are 2:1 and 13
            // to 16 are 4:1. Renumbering a shape therefore breaks this check as well as the table
            // above.
            EXPECT_EQ(s.Aspect, s.Number <= 5 ? 1 : s.Number <= 12 ? 2 : 4) << s.Number;
        }
        // A well stands inside its outline; the circles without a mark have none.
        EXPECT_EQ(s.WellX.has_value(), s.Outline != TShapeOutline::Circle) << s.Number;
        // WellY is dereferenced on the strength of WellX alone, so a shape must set both
        // coordinates or neither. The coordinates are fractions of the outline, and 0 and 1
        // themselves are allowed.
        if (s.WellX) {
            EXPECT_GE(*s.WellX, 0);
            EXPECT_LE(*s.WellX, 1);
            EXPECT_GE(*s.WellY, 0);
            EXPECT_LE(*s.WellY, 1);
        }
    }
}

TEST(ShapePicker, ClicksToggleAndNothingChosenGivesTheCircle) {
    struct TCase {
        std::vector<int> Clicks;
        int Selected;
        double CA, tDA;
    };
    const TCase cases[] = {
        {{}, 0, 31.62, 0.1},
        {{5, 5}, 0, 31.62, 0.1},
        {{12, 3}, 3, 12.9851, 0.7},
        {{12, 12, 13}, 13, 5.379, 0.8},
    };
    for (const TCase& c : cases) {
        int selected = 0;
        for (int click : c.Clicks) {
            // Clicking the selected shape clears it, and clicking another one moves the selection
            // directly. The clicks 12, 12, 13 give 12, then 0, then 13, while 12, 3 goes from 12
            // straight to 3.
            selected = ToggleShape(selected, click);
        }
        EXPECT_EQ(selected, c.Selected);
        // With nothing selected this looks up shape 0, which must give 31.62 and 0.1, the same
        // numbers as shape 17. Callers can then use the result without testing for an empty
        // selection.
        EXPECT_DOUBLE_EQ(DrainageShapeOf(selected).CA, c.CA);
        EXPECT_DOUBLE_EQ(DrainageShapeOf(selected).tDA, c.tDA);
    }
}

// ---- Adsorption and stress sensitivity.

TEST(RockCurves, PressureGrid) {
    const TaryDouble grid = RockPressureGrid();
    // This stops the test on a wrong size, because front(), back() and the index access below need
    // the points to exist.
    ASSERT_EQ(grid.size(), 150u);
    EXPECT_DOUBLE_EQ(grid.front(), 0.2);
    EXPECT_NEAR(grid.back(), 200.2, 1e-12);
    // The 150 points enclose 149 intervals, so the step is 200/149, about 1.3423, and not 200/150.
    // Stored adsorption and stress curves have 150 values too, so changing the count also affects
    // which saved texts are accepted.
    EXPECT_NEAR(grid[1] - grid[0], 200.0 / 149.0, 1e-12);
}

TEST(RockCurves, StressSensitivityAgainstTheClosedForms) {
    const TaryDouble grid = RockPressureGrid();
    TaryDouble k, cf;
    // The third argument acts on cf alone and the second on k. Both are 0.01 here, so it is the
    // later call with 0.05 and 0 that tells them apart.
    CalcStressSensitivityCurves(grid, 0.01, 0.01, 30, k, cf);
    ASSERT_EQ(k.size(), grid.size());
    ASSERT_EQ(cf.size(), grid.size());
    // exp(-0.01 * 29.8) = 0.742301...
    EXPECT_NEAR(k[0], 0.7423013, 1e-7);
    const double c1 = 1.0342502306378014;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double p = grid[i];
        // The reference pressure 30 falls between two grid points: point 22 lies at about 29.73
        // and point 23 at about 31.07. Points 0 to 22 therefore follow the formulas, and from 23
        // on both ratios are held at 1 instead of rising above it.
        if (p >= 30) {
            EXPECT_EQ(k[i], 1.0) << p;
            EXPECT_DOUBLE_EQ(cf[i], 1.0) << p;
        } else {
            EXPECT_NEAR(k[i], std::exp(-0.01 * (30 - p)), 1e-15);
            // At p = 30 the quotient c1/c1 leaves log 200 / log 200 = 1, so the curve joins the
            // flat part without a jump. Below 30 the denominator grows and the ratio drops under
            // 1.
            EXPECT_NEAR(cf[i], std::log(200 * c1 / (c1 + 0.01 * (30 - p))) / std::log(200.0),
                        1e-15);
            EXPECT_LT(k[i], 1.0);
            EXPECT_LT(cf[i], 1.0);
        }
    }
    // Without a Biot coefficient the compressibility ratio is 1 everywhere.
    CalcStressSensitivityCurves(grid, 0.05, 0, 30, k, cf);
    // The second call reuses k and cf, so it must replace their contents; values left over from
    // the first call would be below 1 and fail here. With the coefficient 0 the pressure term
    // vanishes and log 200 / log 200 remains, below 30 as well.
    for (double r : cf) {
        EXPECT_DOUBLE_EQ(r, 1.0);
    }
}

TEST(RockCurves, LangmuirRequestsSendVolumeAsVLAndPressureAsPL) {
    TFakePvt pvt;
    const TaryDouble grid = {0.2, 10, 50};
    TaryDouble v, d;
    // The outputs come in the order derivative, volume, and the inputs in the order VL, PL. All
    // four are easy to swap because each pair shares a type; the two comparisons below and the
    // request checks pin the order.
    CalcLangmuirCurves(pvt.Dm, grid, d, v, 0.05, 6.0);
    EXPECT_EQ(v, TaryDouble(3, FakeAnswers().at("Rock_PVT.V")));
    EXPECT_EQ(d, TaryDouble(3, FakeAnswers().at("Rock_PVT.dVdP")));
    const TJson sent = pvt.Sent();
    // Three pressures take two requests each, and the volume request comes before the derivative
    // request of the same pressure. Index 4 is therefore the volume at the third pressure, 50.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0]["IFModelID"], "Rock_PVT.V");
    EXPECT_EQ(sent[1]["IFModelID"], "Rock_PVT.dVdP");
    for (const TJson& r : sent) {
        EXPECT_EQ(r["BasicPar"]["V_method"], "Langmuir");
        EXPECT_EQ(r["BasicPar"]["VL"], 0.05);
        EXPECT_EQ(r["BasicPar"]["PL"], 6.0);
    }
    EXPECT_EQ(sent[4]["BasicPar"]["P"], 50.0);

    // A failed request gives no curve at all (never a 0 as if it were data),
    // and a stop ends it before the next request.
    pvt.Fail = "Rock_PVT.dVdP";
    // The 7 and 8 are markers. Only the derivative request fails, after the volume request for the
    // same pressure was answered, so the test also shows that a half-finished result never reaches
    // the caller's lists.
    TaryDouble keptV = {7}, keptD = {8};
    EXPECT_THROW(CalcLangmuirCurves(pvt.Dm, grid, keptD, keptV, 0.05, 6.0), EPvtRequestError);
    EXPECT_EQ(keptV, TaryDouble{7});
    EXPECT_EQ(keptD, TaryDouble{8});
    // The failure has to be switched off first, otherwise the request error would end the next run
    // before the stop could.
    pvt.Fail.clear();
    // The count is taken after the failed run, whose requests were counted too. A full run needs
    // six requests; the stop condition turns true after two, and the exact count below shows that
    // no third one was sent.
    const std::size_t before = pvt.Runner.RequestCount();
    EXPECT_THROW(CalcLangmuirCurves(pvt.Dm, grid, keptD, keptV, 0.05, 6.0,
                                    [&] { return pvt.Runner.RequestCount() >= before + 2; }),
                 ECalculationStopped);
    EXPECT_EQ(pvt.Runner.RequestCount(), before + 2);
    EXPECT_EQ(keptV, TaryDouble{7});
}

// ---- Multilayer configuration.

TEST(LayerConfig, SharesRoundHalfToEvenAndAddUpTo100) {
    struct TCase {
        std::vector<std::string> Thickness;
        // The shares are compared as the texts of the rows, without trailing zeros: "25", not
        // "25.00".
        std::vector<std::string> Shares;
    };
    // The last row takes what the rounded shares before it leave over. For 1, 1, 1 each share
    // rounds to 33.33, and the last becomes 100 - 66.66 = 33.34. For 2, 1, 4 it is 100 - 28.57 -
    // 14.29 = 57.14.
    const TCase cases[] = {
        {{"1", "1", "1"}, {"33.33", "33.33", "33.34"}},
        {{"10"}, {"100"}},
        {{"1", "3"}, {"25", "75"}},
        // 1/800 = 0.00125: the tie goes to the even 0.0012; 3/800 to 0.0038.
        {{"1", "799"}, {"0.12", "99.88"}},
        {{"3", "797"}, {"0.38", "99.62"}},
        {{"2", "1", "4"}, {"28.57", "14.29", "57.14"}},
    };
    for (const TCase& c : cases) {
        TLayerGrid grid(1);
        std::vector<TLayer> layers;
        for (std::size_t i = 0; i < c.Thickness.size(); ++i) {
            layers.push_back({"L" + std::to_string(i), ParseStoredFloat(c.Thickness[i]), ""});
        }
        grid.Load(layers);
        std::vector<std::string> shares;
        for (const TLayerRow& row : grid.Rows()) {
            shares.push_back(row.Share);
        }
        EXPECT_EQ(shares, c.Shares) << c.Thickness.size() << " layers from " << c.Thickness[0];
    }
}

TEST(LayerConfig, GridEditingAndNames) {
    // Opened without layers: one new row with the opener's thickness.
    TLayerGrid grid(10);
    grid.Load({});
    ASSERT_EQ(grid.Rows().size(), 1u);
    EXPECT_EQ(grid.Rows()[0], (TLayerRow{"Layer1", "10", "100"}));
    EXPECT_EQ(grid.TotalText(), "10");

    // A new row gets the opener's thickness, not the total; names fill gaps,
    // ignoring case.
    grid.Add();
    EXPECT_EQ(grid.Rows()[1], (TLayerRow{"Layer2", "10", "50"}));
    // Delete works on the current row, so the row has to be chosen first. Layer1 goes and Layer2
    // stays, which frees the lower name.
    grid.SetCurrent(0);
    grid.Delete();
    EXPECT_EQ(grid.NextLayerName(), "Layer1");
    // Cells are addressed with rows from 0 and columns from 1: 1 is the name, 2 the thickness and
    // 3 the share. The remaining row is renamed from Layer2, so "Layer2" becomes the free name and
    // "LAYER1" blocks "Layer1".
    ASSERT_TRUE(grid.Edit(0, 1, "LAYER1"));
    EXPECT_EQ(grid.NextLayerName(), "Layer2");
    grid.SetCurrent(0);
    // Insert puts the new row in front of the current one, so the edited row moves from index 0 to
    // 1. The edits below use its new index.
    grid.Insert();
    EXPECT_EQ(grid.Rows()[0].Name, "Layer2");
    EXPECT_EQ(grid.Rows()[1].Name, "LAYER1");

    // A thickness edit computes the shares again; a cell that is no number stops
    // the computation and leaves the shares and total as they were.
    ASSERT_TRUE(grid.Edit(1, 2, "30"));
    // The inserted row still has the opener's 10, so its share is 10 / (10 + 30) = 25.
    EXPECT_EQ(grid.Rows()[0].Share, "25");
    EXPECT_EQ(grid.TotalText(), "40");
    EXPECT_FALSE(grid.Edit(1, 2, "3x"));
    EXPECT_EQ(grid.Rows()[0].Share, "25");
    EXPECT_EQ(grid.TotalText(), "40");
    // The refused text stays in the cell even though Edit returned false, and FirstMissingCell
    // points at it. The shares and total on show then belong to the last valid thicknesses until
    // the cell is corrected.
    EXPECT_EQ(grid.FirstMissingCell(), (TLayerCell{1, 2}));
    ASSERT_TRUE(grid.Edit(1, 2, "30"));
    EXPECT_EQ(grid.FirstMissingCell(), std::nullopt);
    EXPECT_EQ(grid.Layers(), (std::vector<TLayer>{{"Layer2", 10, ""}, {"LAYER1", 30, ""}}));
    EXPECT_DOUBLE_EQ(grid.TotalThickness(), 40);

    // All thicknesses 0: no shares, so "确定" stops at the empty share.
    TLayerGrid zero(0);
    zero.Load({});
    EXPECT_EQ(zero.Rows()[0].Share, "");
    EXPECT_EQ(zero.FirstMissingCell(), (TLayerCell{0, 3}));

    // "清除": no layers, "{}", and the opener's thickness stays the total.
    grid.Clear();
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(LayerJson(grid.Layers()), "{}");
    EXPECT_DOUBLE_EQ(grid.TotalThickness(), 10);
}

// ---- Gas composition and separator.

TEST(GasComposition, TotalsAndTheImpurityRuleComesFirst) {
    using C = TCompositionCheck;
    const auto grid = [](std::array<double, 3> impurities, std::vector<double> rest) {
        // The braces set every component to 0, so a short list leaves the heavier components at 0.
        // The list must fit into the slots after the first three, because std::copy checks no
        // bounds.
        TGasComponents f{};
        std::copy(impurities.begin(), impurities.end(), f.begin());
        std::copy(rest.begin(), rest.end(), f.begin() + 3);
        return f;
    };
    // The total is compared with a tolerance: 0.9999999999999999 passes, 1.000001 does not.
    // Impurities of 0.5 + 0.3 + 0.2 are refused although the total is exactly right, because they
    // leave nothing for the hydrocarbons.
    const std::vector<std::pair<TGasComponents, C>> cases = {
        {grid({0, 0, 0}, {0.4, 0.2, 0.2, 0.1, 0, 0, 0, 0, 0.1}), C::Accepted}, // the defaults
        {grid({0, 0, 0}, {0.3, 0.3, 0.3, 0.1}), C::Accepted}, // sums to 0.9999999999999999
        {grid({0.1, 0.1, 0.1}, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}), C::Accepted},
        {grid({0, 0, 0}, {}), C::Accepted}, // all 0: "not entered"
        {grid({0.5, 0.3, 0.2}, {}), C::Impurities},
        {grid({0.5, 0.3, 0.3}, {0.1}), C::Impurities}, // before the total rule
        {grid({0, 0, 0}, {0.3, 0.3, 0.3}), C::Total},
        {grid({0, 0, 0}, {0.5, 0.5, 1e-6}), C::Total},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(CheckComposition(cases[i].first), cases[i].second) << "case " << i;
    }
}

TEST(GasComposition, GridLoadCheckAndCommit) {
    TBaseDataManager base("chinese", "StandUnit");
    base.GasBuildup = {};
    // Without a composition: the defaults, totals 1 and the molar masses' sum.
    TCompositionGrid grid = LoadCompositionGrid(base);
    EXPECT_EQ(grid.Fractions[3], "0.4");
    EXPECT_EQ(grid.MolarMasses[0], "28.013");
    auto [fractions, masses] = CompositionTotals(CompositionValues(grid));
    EXPECT_NEAR(fractions, 1, 1e-12);
    EXPECT_NEAR(masses,
                28.013 + 44.01 + 34.081 + 16.043 + 30.069 + 44.096 + 2 * 58.122 + 2 * 72.149 +
                    86.175 + 100.202,
                1e-9);

    grid.MolarMasses[4] = "";
    // The row is the component's index and the column is 2 for the fraction or 3 for the molar
    // mass. An empty text counts as bad, as does one with a second decimal point below.
    EXPECT_EQ(FirstBadCompositionCell(grid), (TCompositionCell{4, 3}));
    grid.MolarMasses[4] = "30.069";
    grid.Fractions[1] = "0.1.";
    EXPECT_EQ(FirstBadCompositionCell(grid), (TCompositionCell{1, 2}));
    // The 0.05 given to CO2 is taken from C1, which goes from 0.4 to 0.35, so the fractions still
    // add up to 1.
    grid.Fractions[1] = "0.05";
    grid.Fractions[3] = "0.35";
    ASSERT_EQ(FirstBadCompositionCell(grid), std::nullopt);

    CommitComposition(CompositionValues(grid), base);
    // One commit fills three places that must agree: the named fields of GasBuildup, the indexed
    // GasComposition and the text of molar masses in MultiphaseSettings.Mi. Index 1 is CO2 and
    // index 3 is C1.
    EXPECT_DOUBLE_EQ(base.GasBuildup.CO2, 0.05);
    EXPECT_DOUBLE_EQ(base.GasBuildup.C1, 0.35);
    EXPECT_DOUBLE_EQ(base.GasBuildup.C7, 0.1);
    EXPECT_DOUBLE_EQ(base.GasComposition[1], 0.05);
    // The 14 characters cover the first two masses with their bars and the first digit of 34.081.
    // The next check shows that the last mass is followed by a bar too, so code that splits this
    // text must expect one at the end.
    EXPECT_EQ(base.MultiphaseSettings.Mi.substr(0, 14), "28.013|44.01|3");
    EXPECT_EQ(base.MultiphaseSettings.Mi.back(), '|');
    // Shown again: the stored composition.
    EXPECT_EQ(LoadCompositionGrid(base), grid);
}

TEST(Separator, CelsiusShownKelvinHeldZeroRefused) {
    const TSeparatorValues held{100, 305.3722, 5.41032, 1000, 0.71};
    const std::array<double, 5> shown = ShownSeparator(held);
    EXPECT_NEAR(shown[1], 32.2222, 1e-9);
    // Unchanged fields keep the held values exactly; a changed temperature is
    // held in kelvin.
    std::array<double, 5> edited = {100, 32.222200, 5.41032, 1000, 0.71};
    TSeparatorValues back = SeparatorFromShown(edited, held);
    // This comparison is exact on purpose. The shown value comes from 305.3722 - 273.15, and
    // converting it back may differ in the last bits, so opening and closing the dialog without a
    // change must return the held number and not a recomputed one.
    EXPECT_EQ(back.T_sep1, held.T_sep1);
    edited[1] = 20;
    back = SeparatorFromShown(edited, held);
    EXPECT_DOUBLE_EQ(back.T_sep1, 293.15);
    EXPECT_DOUBLE_EQ(back.P_sep1, 5.41032);

    EXPECT_EQ(FirstZeroSeparatorField(shown), std::nullopt);
    // Each pass starts from a fresh copy, so the reported index can only be the field just
    // cleared. The test for zero runs on the shown values: 0 degrees C is refused, although it
    // would be 273.15 in kelvin.
    for (int field = 0; field < 5; ++field) {
        std::array<double, 5> zero = shown;
        zero[static_cast<std::size_t>(field)] = 0; // 0 degrees C among them
        EXPECT_EQ(FirstZeroSeparatorField(zero), field);
    }
}

// ---- Neighbour wells.

TaryOn_WellInfo Wells(std::vector<std::string> names) {
    TaryOn_WellInfo wells;
    for (const std::string& name : names) {
        // The second and third fields are the map coordinates and the fourth is the rate. They are
        // the same for each well because the tests that use this helper look at names and row
        // counts.
        wells.push_back({name, "0", "0", "10", "24"});
    }
    return wells;
}

TEST(NeighbourWells, NumbersFollowTheLastRowAndFiveAtMost) {
    EXPECT_EQ(NewNeighbourWell({}), (TOn_WellInfoRecord{"Well1", "0", "0", "", ""}));
    // After deleting Well2 of three, the next is Well4.
    EXPECT_EQ(NewNeighbourWell(Wells({"Well1", "Well3"}))->WellName, "Well4");
    // The number comes from the label and not from the row count: a single row named Well7 gives
    // 8, not 2.
    EXPECT_EQ(NextWellNumber(Wells({"Well7"})), 8);
    // A last label without a number counts the rows instead.
    EXPECT_EQ(NextWellNumber(Wells({"Well1", "North"})), 3);
    // "Well" has the usual beginning but no digits, so it falls back to the row count as "North"
    // does: two rows give 3.
    EXPECT_EQ(NextWellNumber(Wells({"Well1", "Well"})), 3);
    EXPECT_TRUE(NewNeighbourWell(Wells({"Well1", "Well2", "Well3", "Well4"})));
    // With five wells the result is empty, so a caller has to test it before reading the record.
    // Four wells still allow a fifth.
    EXPECT_FALSE(NewNeighbourWell(Wells({"Well1", "Well2", "Well3", "Well4", "Well5"})));
}

TEST(NeighbourWells, MapSortsProducersAndInjectors) {
    TaryOn_WellInfo wells = {{"Well1", "100", "-50", "30", ""},
                             {"Well2", "-200", "300", "-50", ""},
                             {"Well3", "5", "5", "0", ""},
                             {"Well4", "7", "8", "", ""}, // a new row without a rate
                             {"Well5", "9", "9", "10", ""}};
    const TNeighbourMap map = NeighbourMapPoints(wells);
    using P = std::vector<std::pair<double, double>>;
    // The point (0, 0) comes first without any row for it, so the producers hold one point more
    // than there are producing neighbours. Well3 with rate 0 appears in neither list.
    EXPECT_EQ(map.Producers, (P{{0, 0}, {100, -50}}));
    EXPECT_EQ(map.Injectors, (P{{-200, 300}}));
    // The empty rate is reported by its index, and reading stops there: Well5 is a valid producer
    // but is missing from the list above.
    EXPECT_EQ(map.BadRow, 3u);
    wells.erase(wells.begin() + 3);
    EXPECT_EQ(NeighbourMapPoints(wells).BadRow, std::nullopt);
    // Once the bad row is gone, the three points are the origin, Well1 and Well5.
    EXPECT_EQ(NeighbourMapPoints(wells).Producers.size(), 3u);
}

TEST(NeighbourWells, ProductionTreeNumbersAndDropsOrphans) {
    const TaryOn_WellInfo wells = Wells({"Well1", "Well2", "Well3"});
    const TaryLJ_ProduceInfo stored = {
        {"Well3", "x", "1", "20", "5"},   {"Gone", "1_1", "1", "1", "1"},
        {"Well1", "1_1", "2", "21", "6"}, {"Well3", "x", "2", "19", "4"},
        {"well1", "1_2", "3", "22", "7"}, // names compare exactly
    };
    // The tree has one node per well in the order of the well list, whatever the order of the
    // stored points. Points whose name matches no well, here "Gone" and "well1", are dropped.
    TProductionTree tree = LoadProductionTree(wells, stored);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].Points, (std::vector<TProductionPoint>{{"1_1", "2", "21", "6"}}));
    EXPECT_TRUE(tree[1].Points.empty());
    ASSERT_EQ(tree[2].Points.size(), 2u);
    // The stored number was "x". Loading builds the numbers afresh from the well's position and
    // the point's position, so the second point of the third well is 3_2.
    EXPECT_EQ(tree[2].Points[1].No, "3_2");
    // Deleting the first point of a well renumbers the others.
    tree[2].Points.erase(tree[2].Points.begin());
    // Erasing leaves the remaining point with its old number 3_2. The renumbering must run before
    // the records are written, or the gap would be stored.
    RenumberProductionTree(tree);
    EXPECT_EQ(tree[2].Points[0].No, "3_1");
    // Well2 has no points and so writes no record; the empty node exists only in the tree.
    EXPECT_EQ(ProductionRecords(tree), (TaryLJ_ProduceInfo{{"Well1", "1_1", "2", "21", "6"},
                                                           {"Well3", "3_1", "2", "19", "4"}}));
}

// ---- Relative permeability.

TEST(RelPerm, PagesPerFluidKind) {
    using P = TRelPermPair;
    const std::vector<std::pair<int, std::vector<P>>> cases = {
        {3, {P::OilGas}},
        {4, {P::OilWater}},
        {7, {P::GasWater}},
        {0, {P::OilWater, P::OilGas}},
        {9, {P::OilWater, P::OilGas}},
    };
    for (const auto& [kind, pairs] : cases) {
        EXPECT_EQ(RelPermPairsOf(kind), pairs) << kind;
        // The three-phase table goes with exactly those kinds that show two pages, since it is
        // computed from the parameters of both systems.
        EXPECT_EQ(HasThreePhaseTable(kind), pairs.size() == 2) << kind;
        EXPECT_EQ(FirstRelPermPair(kind), pairs.front()) << kind;
    }
}

TEST(RelPerm, EachFieldGoesToTheRequestKeyOfItsOwnName) {
    TFakePvt pvt;
    // Each request gets the same two numbers, so the checks below show which position of the reply
    // feeds which curve: the first goes to Data1, the second to Data2.
    pvt.Runner.SetHandler([](const TJson&) -> std::optional<TPythonReply> {
        return TPythonReply{true, R"({"R": [0.25, 0.5]})", {}};
    });
    const TaryDouble grid = PvtSaturationGrid();
    for (const TRelPermPair pair :
         {TRelPermPair::OilWater, TRelPermPair::GasWater, TRelPermPair::OilGas}) {
        const TRelPermPairInfo& info = RelPermPairInfo(pair);
        // Distinct values, so that a swapped key shows.
        const TRelPermParams params = {0.11, 0.12, 0.93, 0.94, 2.5, 3.5};
        // The runner is shared by the three passes and its count keeps growing, so only the
        // difference shows the 23 requests of one pair, one for each saturation.
        const std::size_t before = pvt.Runner.RequestCount();
        const TRelPermCurves curves = CalcRelPermCurves(pvt.Dm, pair, params, grid);
        EXPECT_EQ(pvt.Runner.RequestCount() - before, 23u);
        EXPECT_EQ(curves.Data1, TaryDouble(23, 0.25));
        EXPECT_EQ(curves.Data2, TaryDouble(23, 0.5));
        const TJson last = pvt.Sent().back()["BasicPar"];
        for (std::size_t i = 0; i < params.size(); ++i) {
            EXPECT_EQ(last[info.Fields[i].RequestKey], params[i])
                << info.JsonName << " " << info.Fields[i].Label;
        }
        EXPECT_EQ(last["Extrapolation"], pair == TRelPermPair::GasWater ? 1.0 : 0.0);
    }
    // The pairs of maxima and exponents the pages label by name.
    EXPECT_STREQ(RelPermPairInfo(TRelPermPair::OilWater).Fields[2].RequestKey, "Krow_max");
    // The loop above reads its keys from the same table that the calculation uses, so it could not
    // notice two keys swapped in that table. These literal names do: the third value is sent as
    // Krow_max and the fourth as Krwo_max.
    EXPECT_STREQ(RelPermPairInfo(TRelPermPair::OilWater).Fields[3].RequestKey, "Krwo_max");
    EXPECT_STREQ(RelPermPairInfo(TRelPermPair::OilGas).Fields[4].RequestKey, "Krog_exponent");
}

TEST(RelPerm, ThreePhaseTableVariesAlongBothIndices) {
    TFakePvt pvt;
    pvt.Runner.SetHandler([](const TJson& request) -> std::optional<TPythonReply> {
        // A handler sees the whole request, with BasicPar under "par", while the entries of Sent()
        // hold BasicPar directly.
        const TJson& p = request["par"]["BasicPar"];
        // The factor 10 makes the reply lopsided, so a table with its indices exchanged fails: the
        // first index must follow Sg and the second Sw.
        const double kro = p["Sg"].get<double>() + 10 * p["Sw"].get<double>();
        return TPythonReply{true, TJson{{"R", {kro, 0, 0, 0, 0}}}.dump(), {}};
    });
    const TaryDouble grid = PvtSaturationGrid();
    const Tary2Double table =
        CalcThreePhaseTable(pvt.Dm, DefaultRelPermParams(TRelPermPair::OilGas),
                            DefaultRelPermParams(TRelPermPair::OilWater), grid);
    ASSERT_EQ(table.size(), 23u);
    for (std::size_t i = 0; i < 23; ++i) {
        ASSERT_EQ(table[i].size(), 23u);
        for (std::size_t j = 0; j < 23; ++j) {
            EXPECT_NEAR(table[i][j], grid[i] + 10 * grid[j], 1e-12);
        }
    }
    const TJson p = pvt.Sent().back()["BasicPar"];
    EXPECT_EQ(p["Sgro"], 0.1);
    EXPECT_EQ(p["Krwo_max"], 1.0);
    EXPECT_EQ(p["Kro_method"], "Stone I");
}

TEST(RelPerm, TableRowsAndCells) {
    for (const auto& [value, accepted] :
         std::vector<std::pair<double, bool>>{{0, true},
                                              {1, true},
                                              {0.5, true},
                                              {1.0000000001, false},
                                              {-0.1, false},
                                              {std::nan(""), false}}) {
        // A NaN makes every comparison false, so the range test has to ask whether the value lies
        // inside 0 to 1. Asking whether it lies outside would let NaN through.
        EXPECT_EQ(IsRelPermCellValue(value), accepted) << value;
    }
    // The argument is the number of rows already present: 19 leaves room for the twentieth, and 20
    // is full.
    EXPECT_TRUE(CanAddRelPermRow(19));
    EXPECT_FALSE(CanAddRelPermRow(20));
}

// ---- Settings texts: round trips and refusals.

TaryDouble Ramp(std::size_t n, double step) {
    TaryDouble v(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The values start at 0.1 and rise, so a list that came back empty, reversed or filled
        // with a constant would not compare equal.
        v[i] = 0.1 + step * static_cast<double>(i);
    }
    return v;
}

TRelPermSettings ComputedRelPerm() {
    TRelPermSettings s;
    for (std::size_t p = 0; p < RelPermPairCount; ++p) {
        s.Params[p] = {0.15, 0.2, 0.9, 0.8, 1.5, 3.0};
        // Data1 rises by 0.01, 0.02 or 0.03 depending on the pair. The parameters are equal for
        // all pairs, so it is this slope that reveals curves stored under the wrong system.
        s.Curves[p] = {Ramp(23, 0.01 * static_cast<double>(p + 1)), Ramp(23, 0.02)};
    }
    s.ThreePhase = Tary2Double(23, Ramp(23, 0.03));
    return s;
}

TEST(SettingsTexts, EveryDialogRoundTrips) {
    // Relative permeability: each fluid kind writes the systems it shows.
    const TRelPermSettings rp = ComputedRelPerm();
    const std::vector<std::pair<int, std::vector<std::string>>> kinds = {
        {4, {"OilWater"}},
        {7, {"GasWater"}},
        {3, {"OilGas"}},
        {0, {"OilWater", "OilGas", "OilGasWater"}},
    };
    for (const auto& [kind, keys] : kinds) {
        const std::string text = RelPermJson(rp, kind);
        std::vector<std::string> written;
        const TJson json = TJson::parse(text);
        for (const auto& [key, value] : json.items()) {
            written.push_back(key);
        }
        // The order counts as well as the names: "OilWater", "OilGas", "OilGasWater" is not
        // alphabetical, so the keys must come out in the order in which they were written.
        EXPECT_EQ(written, keys) << kind;
        const TRestored<TRelPermSettings> back = RestoreRelPerm(text, kind);
        EXPECT_FALSE(back.Refused);
        for (const TRelPermPair pair : RelPermPairsOf(kind)) {
            EXPECT_EQ(back.Settings[pair], rp[pair]) << kind;
            EXPECT_EQ(back.Settings.CurvesOf(pair), rp.CurvesOf(pair)) << kind;
        }
        EXPECT_EQ(back.Settings.ThreePhase,
                  HasThreePhaseTable(kind) ? rp.ThreePhase : Tary2Double{});
    }
    // The keys of one system's object, in the order the page shows its fields.
    const TJson ow = TJson::parse(RelPermJson(rp, 4))["OilWater"];
    EXPECT_EQ(ow["KrowMax"], 0.9);
    EXPECT_EQ(ow["KrwoMax"], 0.8);
    EXPECT_EQ(ow["DATA1"].size(), 23u);
    // Settings of another kind: the missing systems keep their defaults.
    const TRestored<TRelPermSettings> other = RestoreRelPerm(RelPermJson(rp, 4), 3);
    // A system that is absent is no error, unlike one that is present but malformed. This lets a
    // text saved under one fluid kind be opened under another without a notice.
    EXPECT_FALSE(other.Refused);
    EXPECT_EQ(other.Settings[TRelPermPair::OilGas], DefaultRelPermParams(TRelPermPair::OilGas));

    // Adsorption: "VL" the pressure, "VP" the volume.
    TAdsorptionSettings ad{6.0, 0.05, Ramp(150, 0.001), Ramp(150, 0.0001)};
    const std::string adText = AdsorptionJson(ad);
    // The same key means different things in two places: a request sends the volume 0.05 as "VL",
    // while the stored text keeps the pressure 6 there. Aligning the names would make saved texts
    // read the wrong way round.
    EXPECT_EQ(TJson::parse(adText)["VL"], 6.0);
    EXPECT_EQ(TJson::parse(adText)["VP"], 0.05);
    EXPECT_EQ(RestoreAdsorption(adText).Settings, ad);

    TStressSettings st{0.02, 0.03, Ramp(150, 0.002), Ramp(150, 0.003)};
    EXPECT_EQ(RestoreStress(StressJson(st)).Settings, st);

    const std::vector<TLayer> layers = {{"上层", 2.5, ""}, {"Layer2", 7.5, ""}};
    const std::string layerText = LayerJson(layers);
    // The whole text is compared, which fixes the key order, the unescaped Chinese name, the
    // thicknesses as numbers and an empty LParam entry for each layer.
    EXPECT_EQ(layerText, R"({"MC":["上层","Layer2"],"HD":[2.5,7.5],"LParam":["",""]})");
    EXPECT_EQ(RestoreLayers(layerText).Settings, layers);
    EXPECT_TRUE(RestoreLayers("{}").Settings.empty());
    EXPECT_FALSE(RestoreLayers("{}").Refused);
}

TEST(SettingsTexts, MalformedTextsGiveTheDefaultsWithANotice) {
    // The curves must match the 150 points of the pressure grid, so the list that is one value
    // short is otherwise well formed and is refused for its length alone.
    const std::string list150 = TJson(Ramp(150, 0.001)).dump();
    const std::string list149 = TJson(Ramp(149, 0.001)).dump();
    struct TCase {
        const char* Dialog;
        std::string Text;
        bool Refused;
    };
    const std::string stressOk = R"({"Gamma":0.02,"Alpha":0.03,"k_kinitial":)" + list150 +
                                 R"(,"Cf_Cfinitial":)" + list150 + "}";
    // A blank text, unknown keys and systems that the kind does not show pass quietly. A number
    // given as text or null, a missing key, lists of unequal length and a table with uneven rows
    // are refused. The spaces between the brackets of DVDP parse as an empty list.
    const TCase cases[] = {
        {"stress", "", false},
        {"stress", "  \n", false},
        {"stress", stressOk, false},
        {"stress", "not json", true},
        {"stress", "[1, 2]", true},
        {"stress", R"({"Gamma":"0.02","Alpha":0.03})", true},
        {"stress",
         R"({"Gamma":0.02,"Alpha":0.03,"k_kinitial":)" + list149 + R"(,"Cf_Cfinitial":)" + list150 +
             "}",
         true},
        {"stress",
         R"({"Gamma":0.02,"Alpha":null,"k_kinitial":)" + list150 + R"(,"Cf_Cfinitial":)" + list150 +
             "}",
         true},
        {"adsorption", R"({"VL":6,"VP":0.05})", true},
        {"adsorption",
         R"({"VL":6,"VP":0.05,"V":)" + list150 + R"(,"DVDP":[)" + std::string(149 * 2, ' ') + "]}",
         true},
        {"adsorption", "{\"VL\":6,", true},
        {"layers", R"({"MC":["a","b"],"HD":[1],"LParam":["",""]})", true},
        {"layers", R"({"MC":["a",2],"HD":[1,2],"LParam":["",""]})", true},
        {"layers", R"({"MC":"a","HD":[1],"LParam":[""]})", true},
        {"layers", R"({"other":1})", false},
        {"relperm", R"({"OilWater":{"Swr":0.1}})", true},
        {"relperm", R"({"OilWater":[1,2]})", true},
        {"relperm", R"({"OilGasWater":[[1,2],[3]]})", true},
        {"relperm", R"({"GasWater":"anything"})", false}, // a system kind 0 does not show
    };
    for (const TCase& c : cases) {
        // Converting to std::string makes the comparisons below compare the characters; with the
        // plain pointers they would compare addresses.
        const std::string which = c.Dialog;
        bool refused = false;
        bool defaults = true;
        if (which == "stress") {
            const auto r = RestoreStress(c.Text);
            refused = r.Refused;
            defaults = r.Settings == TStressSettings{};
        } else if (which == "adsorption") {
            const auto r = RestoreAdsorption(c.Text);
            refused = r.Refused;
            defaults = r.Settings == TAdsorptionSettings{};
        } else if (which == "layers") {
            const auto r = RestoreLayers(c.Text);
            refused = r.Refused;
            defaults = r.Settings.empty();
        } else {
            // Kind 0 is used because it reads both two-phase systems and the three-phase table, so
            // a fault in any of these is reached, while GasWater is left unread.
            const auto r = RestoreRelPerm(c.Text, 0);
            refused = r.Refused;
            defaults =
                r.Settings.Params == TRelPermSettings{}.Params && r.Settings.ThreePhase.empty();
        }
        EXPECT_EQ(refused, c.Refused) << which << ": " << c.Text.substr(0, 60);
        // An accepted text may hold real settings, as stressOk does, so the defaults are required
        // only after a refusal. One bad value must discard the whole text and not just its own
        // field.
        if (refused) {
            EXPECT_TRUE(defaults) << which << ": " << c.Text.substr(0, 60);
        }
    }
}

} // namespace
} // namespace tavix
