// The pressure tools' computations against the values the tools are known by
// and against independent references: scipy.optimize.brentq for the column
// solvers and numpy.polyfit for the survey lines (oracle.py beside this file).
#include "tavix/core/DefaultValues.h"
#include "tavix/core/GasWell.h"
#include "tavix/pressure/DepthCorrection.h"
#include "tavix/pressure/FluidLevel.h"
#include "tavix/pressure/GasProfiles.h"
#include "tavix/pressure/GradientSurvey.h"
#include "tavix/pressure/PressureText.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

// One table of the figures each tool is known by.
TEST(PressureToolFigures, KnownValues) {
    // Mid-depth correction: Dg 1000, Dm 1050, G 0.0085.
    TDepthCorrectionState s;
    s.Dg = 1000;
    s.Dm = 1050;
    s.Dd = 1200;
    auto toMid = CorrectToDepth(s, 0.0085, {20.1});
    ASSERT_TRUE(toMid);
    EXPECT_NEAR(toMid->Shift, 0.425, 1e-12);
    EXPECT_DOUBLE_EQ(toMid->Pressures[0], 20.525);
    s.PCSelect = 1;
    EXPECT_NEAR(CorrectToDepth(s, kWaterGradient, {20.1})->Shift, 1.96133, 1e-12);
    EXPECT_EQ(ResultText(TwoStepGradient(10, 900, 10.85, 1000, 0).Gradient, 6), "0.008500");
    EXPECT_EQ(ResultText(TwoStepGradient(10, 900, 10, 900, 0.5).Gradient, 6), "0.008826");

    // Fluid level: void fractions and the gas column.
    const std::pair<double, double> voids[] = {
        {0.6, 0.375}, {0.45, 0.6224}, {0.3, 0.8004}, {0.1, 0.4709}};
    for (const auto& [v, eps] : voids) {
        EXPECT_NEAR(GasVoidFraction(v), eps, 5e-5) << "v = " << v;
    }
    EXPECT_NEAR(GasColumnPressure(2, 500), 2.084, 1e-12);

    // Gas profiles: five points from 1000 to 3000 m.
    TGasPressureConRecord record;
    record.Depths = {1000, 1500, 2000, 2500, 3000};
    record.Densities.assign(3, std::vector<double>(5, 0.2));
    record.Pressures = record.Temperatures = record.Densities;
    const auto grid = ProfileGrid(record, TProfileQuantity::Density);
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->XMin, 1499.99);
    EXPECT_DOUBLE_EQ(grid->XMax, 3000.001);

    // Survey line from (20, 1000) to (25, 2000).
    const TLineCoefficients c = LineCoefficients({20, 1000, 25, 2000});
    EXPECT_DOUBLE_EQ(c.Gradient(), 0.005);
    EXPECT_DOUBLE_EQ(c.Intercept(), 15);
}

// ---- mid-depth correction ---------------------------------------------------

TEST(DepthCorrection, TwoStepRefusalsNameTheProblem) {
    const TTwoStepGradient zero = TwoStepGradient(0, 900, 10.85, 0, 0);
    EXPECT_EQ(zero.Result, TTwoStepGradient::Missing);
    EXPECT_EQ(zero.MissingKeys, (std::vector<std::string>{"message171", "message174"}));
    EXPECT_EQ(TwoStepGradient(11, 900, 10.85, 1000, 0).Result, TTwoStepGradient::Order);
    EXPECT_EQ(TwoStepGradient(10, 1000, 10.85, 1000, 0).Result, TTwoStepGradient::EqualDepths);
    TDepthCorrectionState s;
    s.Dm = 1050;
    EXPECT_EQ(MissingCorrectionKeys(s, 0), (std::vector<std::string>{"message167", "message169"}));
    s.PCSelect = 1;
    EXPECT_EQ(MissingCorrectionKeys(s, 0.01),
              (std::vector<std::string>{"message167", "message170"}));
}

TEST(DepthCorrection, CellsThatAreNotNumbersAreSkippedAndListed) {
    TDepthCorrectionState s;
    s.Dg = 1000;
    s.Dm = 1100;
    const auto r = CorrectToDepth(s, 0.01, {kNoValue, 20.0, 21.0, kNoValue, 22.5, kNoValue});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SkippedRows, (std::vector<int>{1, 4, 6}));
    EXPECT_TRUE(std::isnan(r->Pressures[0])) << "not corrected as if it were 0";
    EXPECT_DOUBLE_EQ(r->Pressures[1], 21.0);
    // The range comes from the first and last rows that are numbers.
    EXPECT_DOUBLE_EQ(r->PMin, 20.0);
    EXPECT_DOUBLE_EQ(r->PMax, 22.5);
    EXPECT_FALSE(CorrectToDepth(s, 0.01, {kNoValue, kNoValue}));
}

TEST(DepthCorrection, StateRoundTripAndRefusals) {
    TDepthCorrectionState s;
    s.Dg = 1000;
    s.Dm = 1050.5;
    s.Dd = 1200;
    s.CPG = 0.0085;
    s.PCSelect = 1;
    StoreCorrectionTexts(*CorrectToDepth(s, 0.0085, {20.1, 19.8}), s);
    const auto back = ParseDepthCorrectionState(BuildDepthCorrectionState(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Dm, 1050.5);
    EXPECT_EQ(back->PCSelect, 1);
    EXPECT_EQ(back->CPG, 0.0085);
    EXPECT_EQ(back->Py, "1.700000");
    EXPECT_EQ(back->FPwf, "19.800000");
    EXPECT_EQ(back->Pid, "21.800000");

    for (const char* bad : {"", "[1,2]", "{\"Dg\":\"100\"}", "{\"PCSelect\":2}",
                            "{\"PCSelect\":0.5}", "{\"py\":3}", "{\"Dg\":100"}) {
        std::string reason;
        EXPECT_FALSE(ParseDepthCorrectionState(bad, &reason)) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

TEST(DepthCorrection, DefaultsShippedAndWrittenToTheUserFile) {
    test::TTempDir folder;
    const auto installed = std::filesystem::path(TAVIX_SOURCE_DIR) / "data/Config/DefaultValue.ini";
    TDefaultValues defaults(folder / "user.ini", installed, "chinese");
    TDepthCorrectionState s;
    ReadDepthPressureDefaults(defaults, s);
    EXPECT_EQ(s.Dg, 100);
    EXPECT_EQ(s.Dm, 150);
    EXPECT_EQ(s.Dd, 1200);
    EXPECT_EQ(s.CPG, 0.00980665);
    s.Dm = 2481.5;
    WriteDepthPressureDefaults(defaults, s);
    TDepthCorrectionState again;
    ReadDepthPressureDefaults(TDefaultValues(folder / "user.ini", installed, "chinese"), again);
    EXPECT_EQ(again.Dm, 2481.5);
    EXPECT_EQ(again.Dd, 1200);
}

// ---- fluid level -------------------------------------------------------------

// brentq roots of the three column residuals (oracle.py), defaults of the dialog.
struct TColumnCase {
    const char* Kind;
    double P1, Dh, Phi, Root;
};
const TColumnCase kColumns[] = {
    {"oil", 2.084, 500.0, 1.0, 4.2041606476},    {"oil", 5.0, 50.0, 1.0, 0.4202802424},
    {"liquid", 6.5, 252.3, 1.0, 2.2479585264},   {"liquid", 0.5, 1500.0, 1.0, 13.3659997028},
    {"mixture", 6.5, 252.3, 0.35, 0.7869017575}, {"mixture", 3.0, 800.0, 0.8, 5.7043582480},
};

TEST(FluidLevel, BisectionFindsTheRootBrentqFinds) {
    const TFluidLevelParams in;
    for (const TColumnCase& c : kColumns) {
        const std::string kind = c.Kind;
        const auto f = [&](double x) {
            return kind == "oil"      ? OilColumnResidual(in, x, c.P1, 100, 100 + c.Dh)
                   : kind == "liquid" ? LiquidColumnResidual(in, x, c.P1, 100, 100 + c.Dh)
                                      : MixtureColumnResidual(in, x, c.P1, 100, 100 + c.Dh, c.Phi);
        };
        const auto root = BisectRoot(f);
        ASSERT_TRUE(root) << kind << " " << c.Dh;
        EXPECT_NEAR(*root, c.Root, 0.001) << kind << " " << c.Dh;
    }
}

TEST(FluidLevel, NoBracketOrNotANumberIsNotConverged) {
    EXPECT_FALSE(BisectRoot([](double x) { return x + 1; })) << "no sign change";
    EXPECT_FALSE(BisectRoot([](double x) { return x - 150; })) << "root beyond the interval";
    EXPECT_FALSE(BisectRoot([](double x) { return x < 50 ? 1.0 : std::nan(""); }));
    EXPECT_NEAR(*BisectRoot([](double x) { return 3 - x; }), 3, 0.001);
}

TEST(FluidLevel, ShutInBelowThePumpIsLevelPlusLiquidColumn) {
    TFluidLevelParams in;
    const double pc = 2, level = 1100; // below the pump at 1000 m
    const double pL = GasColumnPressure(pc, level);
    const auto x =
        BisectRoot([&](double x) { return LiquidColumnResidual(in, x, pL, in.Hp, in.H); });
    ASSERT_TRUE(x);
    EXPECT_NEAR(*ConvertFluidLevelRow(2, in, pc, level), pL + *x, 0.001);
    // Above the pump the oil column comes in between: a higher pressure.
    EXPECT_GT(*ConvertFluidLevelRow(2, in, pc, 600), 0);
}

TEST(FluidLevel, EveryMethodConvertsTheDefaultsPlausibly) {
    const TFluidLevelParams in;
    for (int method = 1; method <= 4; ++method) {
        const auto p = ConvertFluidLevelRow(method, in, 2, 600);
        ASSERT_TRUE(p) << "method " << method;
        // Between the casing pressure and a column of water to the mid-depth.
        EXPECT_GT(*p, 2) << "method " << method;
        EXPECT_LT(*p, 2 + in.H * kWaterGradient) << "method " << method;
    }
}

TEST(FluidLevel, ARowThatCannotConvergeIsReportedForThatRowOnly) {
    // A 120 km pump: the oil column above a shallow level rises beyond the
    // solver's 100 MPa interval; a level just above the pump converges.
    TFluidLevelParams in;
    in.Hp = 120000;
    in.H = 120010;
    const TFluidLevelRun run = ConvertFluidLevel(2, in, {2, 2, 2}, {119995, 0, 119990});
    EXPECT_EQ(run.NotConverged, (std::vector<int>{2}));
    EXPECT_TRUE(run.Pressures[0]);
    EXPECT_FALSE(run.Pressures[1]);
    EXPECT_TRUE(run.Pressures[2]);
}

TEST(FluidLevel, InputChecksInEachMethodsOrder) {
    struct TCase {
        int Method;
        std::vector<std::string> Zero;
        std::optional<std::string> Field, Key;
    };
    const TCase cases[] = {
        {1, {"Hp"}, "Hp", "message4560"},
        {4, {"Hp"}, std::nullopt, std::nullopt}, // method 4 has no pump
        {1, {"G", "RhoO"}, "RhoO", "message4564"},
        {2, {"G", "RhoO"}, "G", "message4563"},
        {1, {"G", "V0"}, "G", "message4562"},
        {3, {"V0", "A"}, "V0", "message4570"},
        {1, {"RhoW"}, "RhoW", "message4565"},
        {2, {"RhoW"}, "RhoW", "message4566"},
        {3, {"Pb", "T"}, "Pb", "message4576"},
        {2, {"R", "Pb"}, std::nullopt, std::nullopt},
    };
    for (const TCase& c : cases) {
        TFluidLevelParams in;
        for (const std::string& z : c.Zero) {
            double* field = z == "Hp"     ? &in.Hp
                            : z == "G"    ? &in.G
                            : z == "RhoO" ? &in.RhoO
                            : z == "V0"   ? &in.V0
                            : z == "A"    ? &in.A
                            : z == "RhoW" ? &in.RhoW
                            : z == "Pb"   ? &in.Pb
                            : z == "R"    ? &in.R
                                          : nullptr;
            if (z == "T") {
                in.T = -273.15;
            } else {
                *field = 0;
            }
        }
        const auto missing = CheckFluidLevelInputs(c.Method, in);
        ASSERT_EQ(missing.has_value(), c.Field.has_value()) << c.Method << " " << c.Zero[0];
        if (missing) {
            EXPECT_EQ(missing->Field, *c.Field) << c.Method;
            EXPECT_EQ(missing->MessageKey, *c.Key) << c.Method;
        }
    }
}

// ---- gas profiles --------------------------------------------------------------

TEST(GasProfiles, ChecksInOrder) {
    TGasProfileSeries s;
    TGasProfileInputs in;
    in.Gamma = 0.65;
    in.Points = 1.6;
    EXPECT_EQ(GasProfileRefusal(s, in), "message4579");
    s.Pressure = {20, 19.5, 19.2, 19};
    EXPECT_EQ(GasProfileRefusal(s, in), "message4580");
    s.Temperature = {30, 31, 32};
    s.GasRate = {50000, 50000, 50000, 50000};
    s.WaterRate = {1, 1, 1, 1, 1};
    EXPECT_EQ(GasProfileRefusal(s, in), "message4584") << "1.6 points is cut to 1";
    in.Points = 2;
    EXPECT_EQ(GasProfileRefusal(s, in), std::nullopt);
    in.Gamma = 0;
    EXPECT_EQ(GasProfileRefusal(s, in), "message4583");
}

TEST(GasProfiles, TheSeriesAreJoinedByTimeWithTheRateInForce) {
    // The gauge every hour; a temperature every two hours; the gas rate as a rate
    // table of its own times (5e4 m3/d up to 2.5 h, then 8e4 up to 4 h); the
    // water rate sampled with the gauge but listed out of order.
    TGasProfileSeries s;
    s.PressureTime = {1, 2, 3, 4, 5};
    s.Pressure = {20, 19.8, 19.6, 19.5, 19.4};
    s.TemperatureTime = {0, 2, 4, 6};
    s.Temperature = {30, 32, 34, 36};
    s.GasRateTime = {1, 2.5, 4};
    s.GasRate = {4e4, 5e4, 8e4};
    s.WaterRateTime = {5, 1, 2, 3, 4};
    s.WaterRate = {1.5, 1.1, 1.2, 1.3, 1.4};
    const TJoinedGasSeries j = JoinGasProfileSeries(s);
    // The sample at 5 h comes after the last rate row: no rate is known there.
    EXPECT_EQ(j.Time, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(j.LeftOut, 1u);
    EXPECT_EQ(j.Pressure, (std::vector<double>{20, 19.8, 19.6, 19.5}));
    EXPECT_EQ(j.Temperature, (std::vector<double>{31, 32, 33, 34}));
    EXPECT_EQ(j.GasRate, (std::vector<double>{4e4, 5e4, 8e4, 8e4}));
    EXPECT_EQ(j.WaterRate, (std::vector<double>{1.1, 1.2, 1.3, 1.4}));

    // A gauge sample before the first temperature or rate row has neither.
    s.PressureTime = {0.5, 1};
    s.Pressure = {20.1, 20};
    EXPECT_EQ(JoinGasProfileSeries(s).Time, std::vector<double>{1});
    s.PressureTime = {7, 8};
    EXPECT_TRUE(JoinGasProfileSeries(s).Pressure.empty());
}

TEST(GasProfiles, ARateTableOnItsOwnTimesGivesTheProfilesOfTheRatesInForce) {
    // The same test twice: the rates sampled with the gauge, and the same rates
    // as a table of their changes only. The profiles are the same.
    TGasProfileSeries sampled;
    sampled.PressureTime = sampled.TemperatureTime = sampled.GasRateTime =
        sampled.WaterRateTime = {1, 2, 3, 4, 5, 6};
    sampled.Pressure = {20, 19.5, 19.2, 19, 18.9, 18.8};
    sampled.Temperature = {30, 31, 32, 32, 33, 33};
    sampled.GasRate = {5e4, 5e4, 5e4, 9e4, 9e4, 9e4};
    sampled.WaterRate = {1, 1, 1, 2, 2, 2};
    TGasProfileSeries table = sampled;
    table.GasRateTime = table.WaterRateTime = {1, 3, 6};
    table.GasRate = {5e4, 5e4, 9e4};
    table.WaterRate = {1, 1, 2};
    const TGasProfileInputs in{90, 3000, 1000, 0.062, 0.7, 0.01, 0.02, 0, 5, true, {}};
    const TGasPressureConRecord a = ComputeGasProfiles(JoinGasProfileSeries(sampled), in);
    const TGasPressureConRecord b = ComputeGasProfiles(JoinGasProfileSeries(table), in);
    ASSERT_EQ(a.Pressures.size(), 6u);
    EXPECT_EQ(b.Pressures, a.Pressures);
    EXPECT_EQ(b.Temperatures, a.Temperatures);
    // By position the table's 9e4 would have been the third sample's rate.
    TGasProfileSeries byPosition = sampled;
    byPosition.GasRate = {5e4, 5e4, 9e4, 9e4, 9e4, 9e4};
    EXPECT_NE(ComputeGasProfiles(JoinGasProfileSeries(byPosition), in).Pressures, a.Pressures);
}

TEST(GasProfiles, WetGasSetsTheCondensateFlag) {
    TGasProfileSeries s{{20, 19.5, 19.2}, {30, 31, 32}, {5e4, 5e4, 6e4}, {1, 1, 1},
                        {1, 2, 3},        {1, 2, 3},    {1, 2, 3},       {1, 2, 3}};
    TGasProfileInputs in{90, 3000, 1000, 0.062, 0.7, 0.01, 0.02, 0, 5, false, {}};
    const TGasPressureConRecord wet = ComputeGasProfiles(JoinGasProfileSeries(s), in);
    TGasPressureConRecord direct;
    GasPressureProfile({20, 19.5, 19.2}, {30, 31, 32}, {5e4, 5e4, 6e4}, {1, 1, 1}, 90, 3000, 1000,
                       0.062, 0.7, 0.01, 0.02, 0, 5, true, direct, MetricStandardConditions);
    ASSERT_EQ(wet.Pressures.size(), 3u);
    EXPECT_EQ(wet.Pressures, direct.Pressures);
    in.DryGas = true;
    EXPECT_NE(ComputeGasProfiles(JoinGasProfileSeries(s), in).Densities, direct.Densities);

    // The temperature map is drawn in ℃; sample 0 and depth point 0 are not drawn.
    const auto t = ProfileGrid(wet, TProfileQuantity::Temperature);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Values.size(), 2u);
    ASSERT_EQ(t->Values[0].size(), 4u);
    EXPECT_NEAR(t->Values[0][3], wet.Temperatures[1][4] - 273.15, 1e-12);
    EXPECT_NEAR(t->Values[0][3], 90, 1e-9) << "the mid-depth takes the formation temperature";
    EXPECT_DOUBLE_EQ(t->TMax, 2.001);
}

// ---- flowing-gradient survey -------------------------------------------------

TEST(GradientSurvey, PickingSnapsAndInsertsBeforeAnEqualTime) {
    const std::vector<double> times = {1, 2, 3, 5};
    const std::pair<double, double> snaps[] = {{0.2, 1}, {9, 5}, {2.5, 2}, {3, 3}, {4.9, 3}};
    for (const auto& [x, t] : snaps) {
        EXPECT_EQ(SnapToDataTime(times, x), t) << x;
    }
    EXPECT_EQ(ValueAtTime(times, {10, 20, 30, 50}, 3), 30);
    EXPECT_EQ(ValueAtTime(times, {10, 20, 30, 50}, 4), -1);

    std::vector<TSurveyRow> rows = {{1000, 1, 10}, {1500, 3, 30}};
    EXPECT_EQ(InsertPickedRow(rows, {kNoValue, 3, 31}), 1u);
    EXPECT_EQ(rows[1].Value, 31);
    EXPECT_EQ(rows[2].Value, 30);
    EXPECT_EQ(InsertPickedRow(rows, {kNoValue, 7, 70}), 3u);
}

TEST(GradientSurvey, PasteFillsSelectedDepthsAndListsNonNumbers) {
    const auto crlf = SplitClipboardText("1000\r\n1500\r\n2000\r\n");
    EXPECT_EQ(crlf, (std::vector<std::string>{"1000", "1500", "2000"}));
    EXPECT_EQ(SplitClipboardText("1000\n1500"), (std::vector<std::string>{"1000", "1500"}));
    EXPECT_EQ(SplitClipboardText("1000\t1500"), (std::vector<std::string>{"1000", "1500"}));

    std::vector<TSurveyRow> rows(4);
    EXPECT_TRUE(PasteDepths(rows, 0, 3, crlf).empty());
    EXPECT_EQ(rows[2].Depth, 2000);
    EXPECT_TRUE(std::isnan(rows[3].Depth));

    std::vector<TSurveyRow> one(3);
    PasteDepths(one, 1, 1, crlf);
    EXPECT_EQ(one[1].Depth, 1000);
    EXPECT_TRUE(std::isnan(one[2].Depth)) << "one row selected fills one row";

    std::vector<TSurveyRow> mixed(3);
    EXPECT_EQ(PasteDepths(mixed, 0, 3, SplitClipboardText("1000\tx\nabc\n-1200.5\n")),
              (std::vector<int>{2}));
    EXPECT_EQ(mixed[0].Depth, 1000) << "the first column of a several-column line";
    EXPECT_EQ(mixed[2].Depth, -1200.5);
}

TEST(GradientSurvey, ExportWritesTitlesUnitsAndPaddedRows) {
    const std::vector<TSurveyRow> rows = {{1000, 1, 10.5}, {1500, 2, 15}, {2000, 3.25, 20}};
    const std::string text = ExportSurveyText(rows, {"压力"}, {"MPa"});
    // Two characters of title, thirteen blanks: padding counts characters.
    EXPECT_EQ(text, "深度             时间             压力\n"
                    "m              h              MPa\n"
                    "1000           1.00000        10.5000\n"
                    "1500           2.00000        15.0000\n"
                    "2000           3.25000        20.0000\n");
    // In English and in feet, as the window shows them.
    const std::string field =
        ExportSurveyText({{3280.84, 1, 1522.9}}, {"Pressure"}, {"psi"}, {"Depth", "Time", "ft"});
    EXPECT_EQ(field, "Depth          Time           Pressure\n"
                     "ft             h              psi\n"
                     "3281           1.00000        1522.9000\n");
}

TEST(GradientSurvey, RegressionEqualsPolyfitInsideTheBand) {
    const std::vector<double> values = {20.1, 20.9, 21.4, 22.6, 23.0, 24.9};
    const std::vector<double> depths = {1000, 1150, 1250, 1500, 1600, 1950};
    struct TCase {
        double Start, End, K, B;
    };
    // numpy.polyfit(values, depths, 1) over the points of each band (oracle.py).
    const TCase cases[] = {{900, 2000, 200.641241984475, -3035.870176622788},
                           {1700, 1100, 212.638770281810, -3297.736976942786}};
    for (const TCase& c : cases) {
        const auto line = RegressionLine(values, depths, c.Start, c.End);
        ASSERT_TRUE(line);
        const TLineCoefficients k = LineCoefficients(*line);
        EXPECT_NEAR(k.K, c.K, 1e-9 * std::fabs(c.K));
        EXPECT_NEAR(k.B, c.B, 1e-9 * std::fabs(c.B));
        EXPECT_DOUBLE_EQ(line->Y0, std::min(c.Start, c.End)) << "ends at the band's edges";
        EXPECT_DOUBLE_EQ(line->Y1, std::max(c.Start, c.End));
    }
    // Two points: the line through them.
    const auto two = RegressionLine(values, depths, 1140, 1260);
    ASSERT_TRUE(two);
    const TLineCoefficients k = LineCoefficients(*two);
    EXPECT_NEAR(k.K * 20.9 + k.B, 1150, 1e-9);
    EXPECT_NEAR(k.K * 21.4 + k.B, 1250, 1e-9);
    EXPECT_FALSE(RegressionLine(values, depths, 1140, 1200)) << "one point";
    EXPECT_FALSE(RegressionLine(values, depths, 0, 2000)) << "an edge at depth 0";
    EXPECT_FALSE(RegressionLine({21, 21, 21}, {1000, 1100, 1200}, 900, 1300)) << "equal values";
}

TEST(GradientSurvey, IntersectionsLieOnBothLinesAndParallelsShowADash) {
    TGradientLines lines;
    lines.SetQuantity("压力");
    lines.SetDrawnLine(Red, {20, 1000, 25, 2000});
    lines.SetFittedLine(Green, {18, 900, 30, 1500});
    lines.SetDrawnLine(Blue, {19, 1800, 26, 1100});
    for (TLinePair pair : {RedGreen, GreenBlue, RedBlue}) {
        const auto i = lines.Intersection(pair);
        ASSERT_TRUE(i);
        const TLineColour a = pair == GreenBlue ? Green : Red;
        const TLineColour b = pair == RedGreen ? Green : Blue;
        for (TLineColour c : {a, b}) {
            const TLineCoefficients k = lines.Coefficients(c);
            EXPECT_NEAR(k.K * i->Value + k.B, i->Depth, 1e-9) << pair << " " << c;
        }
    }
    TGradientLines parallel;
    parallel.SetQuantity("压力");
    parallel.SetDrawnLine(Red, {20, 1000, 25, 2000});
    parallel.SetDrawnLine(Green, {21, 1000, 26, 2000});
    EXPECT_EQ(parallel.ShownIntersection, RedGreen);
    EXPECT_EQ(ResultText(parallel.ShownDepth(), 4), "—");
    EXPECT_EQ(ResultText(LineCoefficients({20, 1000, 20, 2000}).Gradient(), 4), "0.0000");
    EXPECT_EQ(ResultText(LineCoefficients({20, 1000, 25, 1000}).Gradient(), 4), "—");
}

TEST(GradientSurvey, WhichResultsAreShown) {
    TGradientLines lines;
    lines.SetQuantity("压力");
    lines.SetFittedLine(Red, {20, 1000, 25, 2000});
    EXPECT_EQ(lines.ShownLine, 1) << "the only line is shown";
    lines.SetFittedLine(Blue, {19, 1800, 26, 1100});
    EXPECT_EQ(lines.ShownLine, 1) << "a fitted line beside another is not";
    EXPECT_EQ(lines.ShownIntersection, RedBlue);
    // Moving red with blue there and no green shows the moved red's crossing.
    lines.SetDrawnLine(Red, {21, 1000, 26, 2000});
    EXPECT_EQ(lines.ShownLine, 1);
    EXPECT_NEAR(lines.ShownDepth(), lines.Intersection(RedBlue)->Depth, 0);
    EXPECT_DOUBLE_EQ(lines.ShownGradient(), 0.005);
    // Deleting the shown line leaves 0 in its boxes and in its crossing's.
    lines.ClearLine(Red);
    EXPECT_EQ(lines.ShownGradient(), 0);
    EXPECT_EQ(lines.ShownDepth(), 0);
    EXPECT_FALSE(lines.Intersection(RedBlue));
}

TEST(GradientSurvey, LinesAreKeptPerQuantity) {
    TGradientLines lines;
    lines.SetQuantity("压力");
    lines.SetDrawnLine(Red, {20, 1000, 25, 2000});
    lines.SetQuantity("温度");
    EXPECT_FALSE(lines.HasLine(Red));
    lines.SetDrawnLine(Green, {40, 1000, 60, 2000});
    lines.SetQuantity("压力");
    EXPECT_TRUE(lines.HasLine(Red));
    EXPECT_FALSE(lines.HasLine(Green));
    // The English titles of the data reception's columns name the same lines.
    lines.SetQuantity("Temperature");
    EXPECT_TRUE(lines.HasLine(Green));
    lines.SetQuantity("Pressure");
    EXPECT_TRUE(lines.HasLine(Red));
    lines.SetQuantity("other");
    lines.SetDrawnLine(Blue, {1, 2, 3, 4});
    EXPECT_FALSE(lines.Pressure[Blue] || lines.Temperature[Blue]) << "another name stores none";
}

TEST(GradientSurvey, StateRoundTripAndRefusals) {
    TGradientState s;
    s.Rows = {{1000, 1.5, 20.1, 40}, {1500, 2.5, 22.6, 45}};
    s.HasSecond = true;
    s.CalType = 1;
    s.Pressure[Red] = TGradientLine{20, 1000, 25, 2000};
    s.Temperature[Blue] = TGradientLine{40, 1000, 60, 2000};
    s.TLineType = 1;
    s.TInterType = 3;
    s.Slope = 0.005;
    s.Intercept = 15;
    s.Depth = kNoValue; // a parallel pair: written as 0
    const auto back = ParseGradientState(BuildGradientState(s));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Rows.size(), 2u);
    EXPECT_EQ(back->Rows[1].Second, 45);
    EXPECT_EQ(back->Rows[0].Depth, 1000);
    EXPECT_TRUE(back->HasSecond);
    EXPECT_EQ(back->CalType, 1);
    ASSERT_TRUE(back->Pressure[Red]);
    EXPECT_EQ(back->Pressure[Red]->Y1, 2000);
    ASSERT_TRUE(back->Temperature[Blue]);
    EXPECT_FALSE(back->Pressure[Green]);
    EXPECT_EQ(back->TInterType, 3);
    EXPECT_EQ(back->Slope, 0.005);
    EXPECT_EQ(back->Depth, 0);

    // A single quantity saves "TT" empty.
    s.HasSecond = false;
    EXPECT_NE(BuildGradientState(s).find("\"TT\":[]"), std::string::npos);

    const char* bad[] = {
        "not json",
        "[]",
        R"({"SelectData":{"T":[1,2],"PT":[1],"Depth":[1,2]}})",
        R"({"SelectData":{"T":[1],"PT":[1],"Depth":[1],"TT":[1,2]}})",
        R"({"SelectData":{"T":"1"}})",
        R"({"SelectData":{"T":[1,"a"],"PT":[1,2],"Depth":[1,2]}})",
        R"({"SelectData":{"CalType":5}})",
        R"({"ResultData":{"RedDataP":{"X":[1,2,3],"Y":[1,2,3]}}})",
        R"({"ResultData":{"RedDataP":{"X":[1,2],"Y":[1]}}})",
        R"({"CalData":{"TLineType":"1"}})",
        R"({"CalData":{"Slope":null}})",
    };
    for (const char* text : bad) {
        std::string reason;
        EXPECT_FALSE(ParseGradientState(text, &reason)) << text;
        EXPECT_FALSE(reason.empty()) << text;
    }
    // Missing parts read as their defaults.
    const auto partial = ParseGradientState(R"({"SelectData":{}})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->Rows.empty());
}

} // namespace
} // namespace tavix
