/*
 * Checks the path from a stored wellbore configuration to bottom-hole pressures: a record is
 * written as JSON text, PrepareConversion turns the text, the well data and a water density source
 * into a plan or a refusal, and ConvertWellheadPoints runs the traverse for each reading of an
 * accepted plan. The helpers build one accepted well, and the tests change single fields of it.
 * The length-weighted means and survey tables are also tested by themselves. Static columns are
 * compared with a hand formula and with reference files, and the last test covers worker counts, a
 * failed point and the stop flag.
 */
#include "tavix/wellbore/WellheadConversion.h"

#include "WellboreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Survey angles are measured from the horizontal, so this is a vertical interval and smaller
// values are deviated ones.
constexpr double HalfPi = std::numbers::pi / 2.0;

TConversionWellData GasWell() {
    TConversionWellData w;
    w.FluidKind = 2;
    w.GasGravity = 0.65;
    w.ThermalRadius = 0.1;
    return w;
}

// A 2500 m well, 30 C at the head and 90 C at the mid-depth, 62 mm tubing in
// 124 mm casing, no survey unless one is given.
TWellboreRecord Config(TaryDouble borehole = {}) {
    // Fields not set below keep their defaults; the 50 segments expected further down come from
    // there.
    TWellboreRecord r = DefaultWellboreRecord();
    // A casing row holds top, bottom, inner diameter and roughness. A tubing row has no top: it
    // holds bottom, inner diameter, outer diameter and roughness. Diameters are in millimetres and
    // reach the plan in metres.
    r.Casing = {0, 2600, 124, 0.01524};
    r.Tubing = {2600, 62, 73, 0.01524};
    r.CCZS = 2500;
    r.JKWD = 30;
    r.JDWD = 90;
    r.Borehole = std::move(borehole);
    return r;
}

// Ignores the dissolved-gas flag and the second argument, so the density cannot be what decides a
// refusal in the cases that use it.
double Water(bool, double) {
    return 1.0;
}

// Goes through the JSON text rather than handing the record over, so writing and reading the
// configuration are exercised too.
TConversionPlan Prepare(const TWellboreRecord& r, const TConversionWellData& w = GasWell()) {
    return PrepareConversion(BuildWellboreJson(r), w, Water);
}

} // namespace

TEST(WellheadConversion, TheExamplesOfTheTablesAndMeans) {
    // Tubing 0-1000 m of 62 mm and 1000-2000 m of 50.3 mm: 0.05615 m; a row with
    // -1 ends the table.
    const TaryDouble tubing = {1000, 62,      73,   0.01524, 2000, 50.3,
                               60.3, 0.01524, 3000, -1,      60,   0.01};
    // Rows are 4 wide and start with the bottom depth, which leaves 3 means. Both rows that count
    // are 1000 m long: (62 + 50.3) / 2 = 56.15 and (73 + 60.3) / 2 = 66.65.
    const TaryDouble means = LengthWeightedMeans(tubing, 4);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_NEAR(means[0], 56.15, 1e-12);
    EXPECT_NEAR(means[1], 66.65, 1e-12);
    // Here the -1 stands in the depth column of the first row. With no row left the result is
    // empty, not a set of zeros.
    EXPECT_TRUE(LengthWeightedMeans({-1, 62, 73, 0}, 4).empty());

    struct Case {
        const char* name;
        TaryDouble borehole;
        double midDepth;
        TaryDouble depths, angles;
        double excess;
    };
    // Borehole rows are triples starting with measured and vertical depth. An interval's angle is
    // pi/2 - acos(dTVD / dMD): from 1000/1000 to 2000/1900 the ratio is 900 / 1000 = 0.9. Depth
    // tables open with two zeros and angle tables with one, so angle k belongs to the interval
    // from depth k to depth k + 1. The last case gains 150 m vertically over 100 m measured, an
    // excess of 50 m.
    const Case cases[] = {
        {"one station above the mid-depth",
         {1000, 900, 0},
         1500,
         {0, 0, 1000, 1500},
         {0, HalfPi - std::acos(0.9)},
         0},
        {"ending at the mid-depth", {1500, 1500, 0}, 1500, {0, 0, 1500, 1500}, {0, HalfPi}, 0},
        {"ending below",
         {1000, 1000, 0, 2000, 1900, 0},
         1500,
         {0, 0, 1000, 2000},
         {0, HalfPi, HalfPi - std::acos(0.9)},
         0},
        {"no station is a vertical well", {}, 1500, {0, 0, 1500}, {0, HalfPi}, 0},
        {"vertical step above the measured one", {1000, 1000, 0, 1100, 1150, 0}, 1500, {}, {}, 50},
    };
    for (const Case& c : cases) {
        const TSurveyTables t = SurveyTables(c.borehole, c.midDepth);
        EXPECT_NEAR(t.Excess, c.excess, 1e-9) << c.name;
        // A survey with an excess is refused by PrepareConversion, so its tables are not compared.
        if (c.excess > 0) {
            continue;
        }
        EXPECT_EQ(t.DepthTable, c.depths) << c.name;
        ASSERT_EQ(t.AngleTable.size(), c.angles.size()) << c.name;
        for (std::size_t k = 0; k < c.angles.size(); ++k) {
            EXPECT_NEAR(t.AngleTable[k], c.angles[k], 1e-15) << c.name << " " << k;
        }
    }
}

TEST(WellheadConversion, RefusalsComeInOrderBeforeAnyPoint) {
    TWellboreRecord noMid = Config();
    noMid.CCZS = 0;
    TWellboreRecord table = Config();
    table.Type = 0;
    table.XXSZ = {0, 20, 0};
    TWellboreRecord hotHead = Config();
    hotHead.JKWD = 95;
    TWellboreRecord fewSegments = Config();
    fewSegments.JTFD = 0.9;
    TWellboreRecord noCasing = Config();
    noCasing.LTLJ = 1; // annulus
    noCasing.Casing.clear();
    TWellboreRecord noTubing = Config();
    noTubing.Tubing.clear();
    TWellboreRecord steep = Config({1000, 1000, 0, 1100, 1150, 0});
    auto kind = [](int k) {
        TConversionWellData w = GasWell();
        w.FluidKind = k;
        return w;
    };
    // An unset kind, -1, has its own refusal, apart from the kinds that are known but not
    // converted.
    const TConversionWellData unset = kind(-1);
    const TConversionWellData oil = kind(0);
    const TConversionWellData foam = kind(5);
    using R = TConversionRefusal;
    struct Case {
        const char* name;
        std::string text;
        TConversionWellData well;
        TWaterDensitySource water;
        R refusal;
    };
    const std::string good = BuildWellboreJson(Config());
    // Each row spoils one thing and keeps the rest acceptable, so the refusal can be traced to it.
    // A density source that throws ends in the same refusal as one that returns 0: the exception
    // must not leave PrepareConversion.
    const Case cases[] = {
        {"empty", "  ", GasWell(), Water, R::NoConfiguration},
        {"no well information", good, unset, Water, R::NoWellInformation},
        {"oil", good, oil, Water, R::FluidKindRefused},
        {"kind 5", good, foam, Water, R::FluidKindRefused},
        {"water density 0", good, GasWell(), [](bool, double) { return 0.0; }, R::WaterDensity},
        {"water density failed", good, GasWell(),
         [](bool, double) -> double { throw ETavixError("no answer"); }, R::WaterDensity},
        {"not a configuration", "{\"Base\":5}", GasWell(), Water, R::BadConfiguration},
        {"mid-depth 0", BuildWellboreJson(noMid), GasWell(), Water, R::MidDepthMissing},
        {"detailed temperatures", BuildWellboreJson(table), GasWell(), Water, R::TemperatureTable},
        {"hot wellhead", BuildWellboreJson(hotHead), GasWell(), Water, R::TemperatureOrder},
        {"0.9 segments", BuildWellboreJson(fewSegments), GasWell(), Water, R::NoSegments},
        {"annulus without casing", BuildWellboreJson(noCasing), GasWell(), Water, R::NoCasing},
        {"tubing without rows", BuildWellboreJson(noTubing), GasWell(), Water, R::NoTubing},
        {"TVD above MD", BuildWellboreJson(steep), GasWell(), Water, R::VerticalAboveMeasured},
        {"kind 7 accepted", good, kind(7), Water, R::None},
    };
    for (const Case& c : cases) {
        const TConversionPlan plan = PrepareConversion(c.text, c.well, c.water);
        EXPECT_EQ(plan.Refusal, c.refusal) << c.name;
    }
    // For this refusal Detail carries the survey excess in metres, 150 - 100 = 50.
    EXPECT_NEAR(PrepareConversion(BuildWellboreJson(steep), GasWell(), Water).Detail, 50, 1e-9);

    // The gas-water kind asks for the water with dissolved gas.
    bool askedWithGas = false;
    // The flag is read right after the call, so the source has to be asked during the preparation
    // itself.
    PrepareConversion(good, kind(7), [&](bool withGas, double) {
        askedWithGas = withGas;
        return 1.02;
    });
    EXPECT_TRUE(askedWithGas);
    const TConversionPlan plan = Prepare(Config());
    EXPECT_EQ(plan.Input.SegmentCount, 50);
    EXPECT_NEAR(plan.Input.TubingInnerDiameter, 0.062, 1e-15);
    EXPECT_EQ(plan.Input.CasingInnerDiameter, 0.0) << "the tubing path needs no casing";
    EXPECT_NEAR(plan.Input.WellheadTemperature, 303.15, 1e-12);
}

TEST(WellheadConversion, ColumnsAgainstIndependentReferences) {
    // A static water well: rho_w g L / 1e6 at 20 C throughout (the standard
    // temperature keeps the standard density within 0.1 %).
    TWellboreRecord water = Config();
    // A wellhead hotter than the bottom is refused, so the pair brackets 20 C with the head as the
    // lower one.
    water.JKWD = 19.999;
    water.JDWD = 20.001;
    TConversionWellData w = GasWell();
    w.FluidKind = 1;
    const TConversionPlan waterPlan =
        PrepareConversion(BuildWellboreJson(water), w, [](bool, double) { return 1.05; });
    ASSERT_TRUE(waterPlan);
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    // Both rates are 0, so the column depends on a static rate supplied on the way to the
    // traverse; without one the bottom pressure would equal p. The outer optional is empty after a
    // stop, the inner one for a failed point, and either becomes NaN, which fails the comparison
    // instead of being dereferenced.
    auto convert = [&](const TConversionPlan& plan, double p) {
        auto r = ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, {{p, 0, 0}}, stop,
                                       done, 1);
        return r && (*r)[0] ? *(*r)[0] : std::nan("");
    };
    // 1.05 times 1000 kg/m3 over 2500 m gives 25.725 MPa, with a tolerance of about 0.039 MPa.
    const double rhoGL = 1050 * 9.8 * 2500 / 1e6;
    EXPECT_NEAR(convert(waterPlan, 1.0) - 1.0, rhoGL, 0.0015 * rhoGL);

    // A static dry-gas well against solve_ivp: vertical without survey rows, and
    // deviated (TVD 0.9 MD): the shorter column (tests/data/gas_conversion_reference.csv).
    // With 1000 segments the march settles on the integral within 0.1 % of the
    // column; the default 50 segments stay within 0.5 %.
    TWellboreRecord fine = Config();
    fine.JTFD = 1000;
    const TConversionPlan vertical = Prepare(fine);
    TWellboreRecord fineDeviated = Config({1000, 900, 0});
    fineDeviated.JTFD = 1000;
    const TConversionPlan deviated = Prepare(fineDeviated);
    ASSERT_TRUE(vertical);
    ASSERT_TRUE(deviated);
    for (const auto& row : ReadCsvCells(WellboreData("gas_conversion_reference.csv"))) {
        const double top = std::stod(row[1]);
        const double bottom = std::stod(row[2]);
        const TConversionPlan& plan = row[0] == "vertical" ? vertical : deviated;
        EXPECT_NEAR(convert(plan, top), bottom, 0.001 * (bottom - top)) << row[0] << " " << top;
    }
}

TEST(WellheadConversion, PointsConvertInParallelAndAFailedPointHasNoPressure) {
    const TConversionPlan plan = Prepare(Config());
    ASSERT_TRUE(plan);
    std::vector<TWellheadReading> readings;
    for (int i = 0; i < 64; ++i) {
        readings.push_back({5.0 + 0.1 * i, 5e4, 0});
    }
    // Sits in the middle of the batch to show that one failure neither ends the run nor shifts the
    // results of its neighbours.
    readings[10].Pressure = -1; // the traverse refuses it
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    const auto parallel =
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, readings, stop, done, 4);
    ASSERT_TRUE(parallel);
    // The failed point counts as done too; otherwise the count would stop at 63.
    EXPECT_EQ(done.load(), 64);
    EXPECT_FALSE((*parallel)[10]);
    done = 0;
    const auto serial =
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, readings, stop, done, 1);
    ASSERT_TRUE(serial);
    // Exact equality, including the missing value at index 10: a result may not depend on the
    // number of workers or on the order in which points finish.
    EXPECT_EQ(*serial, *parallel);
    // The last reading is 5.0 + 0.1 * 63 = 11.3 MPa at the head, and the bottom must lie above it.
    EXPECT_GT(*(*serial)[63], 11.3);

    // With the flag already set the whole result is absent, which differs from a list whose points
    // have failed.
    stop = true;
    EXPECT_FALSE(
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, readings, stop, done, 4));
}
