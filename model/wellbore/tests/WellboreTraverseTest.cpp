#include "tavix/wellbore/WellboreTraverse.h"

#include "WellboreTestSupport.h"

#include "tavix/core/GasCorrelation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::testing;

namespace {

constexpr double Vertical = std::numbers::pi / 2.0;

// A vertical well with 62 mm tubing (73 mm outside) in 124 mm casing, at 20
// degrees Celsius from top to bottom, read at the tubing head.
TWellboreTraverseInput VerticalWell(double depth) {
    TWellboreTraverseInput in;
    in.MidDepth = depth;
    in.DepthTable = {0.0, 0.0, depth};
    in.AngleTable = {0.0, Vertical};
    in.TubingInnerDiameter = 0.062;
    in.TubingOuterDiameter = 0.073;
    in.CasingInnerDiameter = 0.124;
    in.TubingRoughness = 1.524e-5;
    in.WellheadTemperature = 293.15;
    in.BottomholeTemperature = 293.15;
    in.WellheadPressure = 1.0;
    in.GasGravity = 0.7;
    in.StandardWaterDensity = 1.0;
    return in;
}

// The gas well of the core's solve_ivp columns: 0.7 gravity sweet gas, 0 to
// 3000 m, wellhead 60 C, bottom 110 C, 0.062 m tubing, the core's pseudo-critical
// values, the DPR z and the Lee-Gonzalez-Eakin viscosity.
TWellboreTraverseInput CoreGasWell(double pTop, double gasRate, int segments) {
    TWellboreTraverseInput in = VerticalWell(3000.0);
    in.WellheadTemperature = 333.15;
    in.BottomholeTemperature = 383.15;
    in.WellheadPressure = pTop;
    in.GasRate = gasRate;
    in.StaticGasRate = 1.0;
    in.SegmentCount = segments;
    double ppc = 0.0;
    double tpc = 0.0;
    GasPseudoCritical(false, ppc, tpc, 0.7, 0.0, 0.0, 0.0);
    in.PseudoCriticalMethod = TPseudoCriticalMethod::Given;
    in.PseudoCriticalPressure = ppc * 145.038;
    in.PseudoCriticalTemperature = (tpc + 273.15) * 1.8;
    in.ZFactorMethod = TZFactorMethod::DPR;
    in.ViscosityMethod = TGasViscosityMethod::Lee;
    return in;
}

double Bottom(const TWellboreTraverseInput& in) {
    return ConvertWellheadPressure(in).BottomholePressure;
}

} // namespace

TEST(TraverseColumns, StaticWaterColumnIsRhoGL) {
    // At 20 C, the standard temperature, the water keeps its standard density
    // within 0.1 %: the column is rho g L / 1e6 with g = 9.8. A survey station at
    // 1000 m MD and 900 m TVD shortens the vertical extent to 0.9 L; a well
    // without stations is vertical.
    struct Case {
        const char* name;
        TaryDouble depths, angles;
        double verticalExtent;
    };
    const double tilt = Vertical - std::acos(0.9);
    const Case cases[] = {
        {"vertical", {0, 0, 1500}, {0, Vertical}, 1500.0},
        {"deviated", {0, 0, 1000, 1500}, {0, tilt}, 1350.0},
        {"deviated, last station beyond", {0, 0, 1000, 2000}, {0, tilt, tilt}, 1350.0},
    };
    for (const Case& c : cases) {
        TWellboreTraverseInput in = VerticalWell(1500.0);
        in.DepthTable = c.depths;
        in.AngleTable = c.angles;
        in.StaticWaterRate = 1.0;
        const double dp = Bottom(in) - in.WellheadPressure;
        EXPECT_NEAR(dp, 1000.0 * 9.8 * c.verticalExtent / 1e6, 0.0015 * dp) << c.name;
    }
}

TEST(TraverseColumns, HotWaterColumnConvergesToTheIntegratedColumn) {
    // dp/dz = g rho_std / Bw(p, T) with McCain's Bw, 60 to 110 C over 3000 m,
    // integrated with solve_ivp (tests/data/water_column_reference.csv).
    for (const auto& r : ReadCsv(WellboreData("water_column_reference.csv"))) {
        TWellboreTraverseInput in = VerticalWell(3000.0);
        in.WellheadPressure = r[0];
        in.WellheadTemperature = 333.15;
        in.BottomholeTemperature = 383.15;
        in.StandardWaterDensity = 1.05;
        in.StaticWaterRate = 1.0;
        const double dp = r[1] - r[0];
        double previous = std::numeric_limits<double>::infinity();
        for (int n : {10, 50, 250}) {
            in.SegmentCount = n;
            const double error = std::fabs(Bottom(in) - r[1]);
            EXPECT_LT(error, previous) << r[0] << " MPa, " << n << " segments";
            previous = error;
        }
        EXPECT_LT(previous, 2e-4 * dp) << r[0];
    }
}

TEST(TraverseColumns, DryGasColumnsConvergeToTheIntegratedColumns) {
    // The core's gas columns, dp/dh = rho g + f rho v^2 / (2 d) integrated with
    // solve_ivp (g = 9.80665, Jain's friction factor): static, and slowly flowing
    // at 50 000 m3/d.
    for (const auto& r : ReadCsv(CorePvt("static_column_reference.csv"))) {
        const double dp = r[1] - r[0];
        double previous = std::numeric_limits<double>::infinity();
        for (int n : {10, 50, 250}) {
            const double error = std::fabs(Bottom(CoreGasWell(r[0], 0.0, n)) - r[1]);
            EXPECT_LT(error, previous) << r[0] << " MPa, " << n << " segments";
            previous = error;
        }
        // What is left is g = 9.8 against 9.80665 (0.07 % of the column).
        EXPECT_LT(previous, 0.002 * dp) << r[0];
    }
    const auto flowing = ReadCsv(CorePvt("flowing_column_reference.csv"));
    ASSERT_EQ(flowing[0][1], 5.0e4);
    const double dp = flowing[0][2] - flowing[0][0];
    EXPECT_NEAR(Bottom(CoreGasWell(flowing[0][0], flowing[0][1], 250)), flowing[0][2], 0.003 * dp);
    // The Lucas viscosity of the gas itself changes only the friction, a small
    // part of this column: the traverse takes it and stays on the reference.
    TWellboreTraverseInput lucas = CoreGasWell(flowing[0][0], flowing[0][1], 250);
    lucas.ViscosityMethod = TGasViscosityMethod::Lucas;
    EXPECT_NEAR(Bottom(lucas), flowing[0][2], 0.003 * dp);
}

TEST(TraverseRun, ProfilesAndTheCasesWithoutFlow) {
    TWellboreTraverseInput in = VerticalWell(2000.0);
    in.WellheadTemperature = 300.0;
    in.BottomholeTemperature = 360.0;
    in.SegmentCount = 4;
    in.AdditionalPressureDrop = 0.25;
    // No rates and no static rates: nothing changes down the well.
    const TWellboreTraverseResult still = ConvertWellheadPressure(in);
    EXPECT_EQ(still.BottomholePressure, 1.25);
    EXPECT_EQ(still.DepthProfile, (TaryDouble{500, 1000, 1500, 2000}));
    EXPECT_EQ(still.TemperatureProfile, (TaryDouble{315, 330, 345, 360}));
    EXPECT_EQ(still.PressureProfile, (TaryDouble{1, 1, 1, 1}));

    // A flowing well: the profile rises to the result less the additional drop.
    in.WaterRate = 50.0;
    const TWellboreTraverseResult flowing = ConvertWellheadPressure(in);
    ASSERT_EQ(flowing.PressureProfile.size(), 4u);
    EXPECT_TRUE(std::is_sorted(flowing.PressureProfile.begin(), flowing.PressureProfile.end()));
    EXPECT_EQ(flowing.BottomholePressure, flowing.PressureProfile.back() + 0.25);

    // No traverse: the wellhead pressure and the additional drop, whatever else.
    TWellboreTraverseInput none;
    none.PressureKind = TPressureKind::NoTraverse;
    none.WellheadPressure = 7.5;
    none.AdditionalPressureDrop = 0.5;
    none.Ready = false;
    const TWellboreTraverseResult bypass = ConvertWellheadPressure(none);
    EXPECT_EQ(bypass.BottomholePressure, 8.0);
    EXPECT_TRUE(bypass.PressureProfile.empty());
}

TEST(TraverseRun, FlowPathsShareTheRates) {
    // "Both" carries the share A / At of the rates through the tubing (tubing-head
    // pressure) or the annulus (casing-head pressure), At = pi/4 (Dc^2 - Do^2 + Di^2).
    TWellboreTraverseInput base = VerticalWell(2500.0);
    base.WellheadPressure = 8.0;
    base.WellheadTemperature = 300.0;
    base.BottomholeTemperature = 350.0;
    base.GasRate = 3.0e4;
    base.WaterRate = 20.0;
    base.WaterWithGas = true;
    const double dc = base.CasingInnerDiameter;
    const double dout = base.TubingOuterDiameter;
    const double di = base.TubingInnerDiameter;
    const double total = dc * dc - dout * dout + di * di;

    TWellboreTraverseInput both = base;
    both.FlowPath = TFlowPath::Both;
    TWellboreTraverseInput tubing = base;
    tubing.GasRate *= di * di / total;
    tubing.WaterRate *= di * di / total;
    EXPECT_DOUBLE_EQ(Bottom(both), Bottom(tubing));

    both.PressureKind = TPressureKind::CasingHead;
    TWellboreTraverseInput annulus = base;
    annulus.PressureKind = TPressureKind::CasingHead;
    annulus.FlowPath = TFlowPath::Annulus;
    const double annulusAnswer = Bottom(annulus);
    annulus.GasRate *= (dc * dc - dout * dout) / total;
    annulus.WaterRate *= (dc * dc - dout * dout) / total;
    EXPECT_DOUBLE_EQ(Bottom(both), Bottom(annulus));
    EXPECT_NE(Bottom(annulus), annulusAnswer);

    // A casing-head pressure down the casing uses the whole bore.
    TWellboreTraverseInput casing = base;
    casing.PressureKind = TPressureKind::CasingHead;
    casing.FlowPath = TFlowPath::Casing;
    TWellboreTraverseInput wide = base;
    wide.TubingInnerDiameter = dc;
    EXPECT_DOUBLE_EQ(Bottom(casing), Bottom(wide));
}

TEST(TraverseRun, DissolvedGasUsesTheWaterRelationAndRswInCubicMetres) {
    // Water with gas at 100 m3/d. McCain's Rsw here is about 15 scf/STB, 2.7 m3/m3.
    // A gas-water ratio of 1 dissolves all the gas: every model gives the water-only
    // relation. At 5 the gas is free (the ratio exceeds 2.7, though not 15 scf/STB):
    // the lighter two-phase column.
    TWellboreTraverseInput water = VerticalWell(2000.0);
    water.WellheadPressure = 15.0;
    water.WellheadTemperature = 320.0;
    water.BottomholeTemperature = 360.0;
    water.WaterRate = 100.0;
    water.WaterWithGas = true;
    const double waterOnly = Bottom(water);
    for (auto model : {TPressureDropModel::BeggsBrill, TPressureDropModel::Gray,
                       TPressureDropModel::HagedornBrown}) {
        TWellboreTraverseInput in = water;
        in.PressureDropModel = model;
        in.GasRate = 100.0;
        EXPECT_EQ(Bottom(in), waterOnly) << static_cast<int>(model);
        in.GasRate = 500.0;
        const double twoPhase = Bottom(in);
        EXPECT_LT(twoPhase, waterOnly - 0.05) << static_cast<int>(model);
        EXPECT_GT(twoPhase, water.WellheadPressure) << static_cast<int>(model);
    }
}

TEST(TraverseRun, CompositionTakesTheDocumentsMolarMasses) {
    // A static gas column by the "Composition" method: the document's molar
    // masses in its own order (N2, CO2, H2S, C1 ...) reach the gas by name.
    TWellboreTraverseInput in = VerticalWell(3000.0);
    in.WellheadPressure = 10.0;
    in.StaticGasRate = 1.0;
    in.PseudoCriticalMethod = TPseudoCriticalMethod::Composition;
    in.CompositionFractions = {0, 0.88, 0.05, 0.02, 0, 0, 0, 0, 0, 0};
    in.NitrogenFraction = 0.03;
    in.CarbonDioxideFraction = 0.02;
    const double table = Bottom(in);
    in.ComponentMolarMasses = {28.013, 44.01,  34.081, 16.043, 30.069, 44.096,
                               58.122, 58.122, 72.149, 72.149, 86.175, 100.202};
    EXPECT_EQ(Bottom(in), table);
    in.ComponentMolarMasses[3] = 17.0; // a heavier C1, nothing else
    const double heavier = Bottom(in);
    EXPECT_GT(heavier, table + 0.05);
    // The gas gravity input is not used: the composition gives it.
    in.GasGravity = 1.5;
    EXPECT_EQ(Bottom(in), heavier);
}

TEST(TraverseRun, ASegmentThatFailsFailsTheTraverseWithItsDepth) {
    // 25 km of water: the pressure passes 200 MPa below 18 km.
    TWellboreTraverseInput deep = VerticalWell(25000.0);
    deep.StaticWaterRate = 1.0;
    try {
        ConvertWellheadPressure(deep);
        ADD_FAILURE() << "no failure";
    } catch (const EWellboreSegmentError& e) {
        EXPECT_GT(e.Depth(), 18000.0);
        EXPECT_LT(e.Depth(), 21000.0);
        EXPECT_NE(std::string(e.what()).find("200 MPa"), std::string::npos) << e.what();
    }
    // A gas whose z has no root at the first segment (Tpr 0.6, ppr 0.5).
    TWellboreTraverseInput cold = VerticalWell(1000.0);
    cold.StaticGasRate = 1.0;
    cold.PseudoCriticalMethod = TPseudoCriticalMethod::Given;
    cold.PseudoCriticalTemperature = 293.15 * 1.8 / 0.6;
    cold.PseudoCriticalPressure = 1.0 * 145.038 / 0.5;
    try {
        ConvertWellheadPressure(cold);
        ADD_FAILURE() << "no failure";
    } catch (const EWellboreSegmentError& e) {
        EXPECT_EQ(e.Depth(), 20.0);
        EXPECT_NE(std::string(e.what()).find("z factor"), std::string::npos) << e.what();
    }
}

TEST(TraverseRun, BadInputIsRefusedBeforeAnySegment) {
    using Edit = std::function<void(TWellboreTraverseInput&)>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* expected; // part of the message
        Edit edit;
    };
    const Case cases[] = {
        {"gas rate is negative", [](auto& in) { in.GasRate = -1.0; }},
        {"water rate is not a finite", [&](auto& in) { in.WaterRate = nan; }},
        {"static water rate is negative", [](auto& in) { in.StaticWaterRate = -5.0; }},
        {"wellhead pressure must be positive", [](auto& in) { in.WellheadPressure = 0.0; }},
        {"mid-depth must be positive", [](auto& in) { in.MidDepth = -100.0; }},
        {"mid-depth is not a finite",
         [](auto& in) { in.MidDepth = std::numeric_limits<double>::infinity(); }},
        {"tubing inner diameter must be positive", [](auto& in) { in.TubingInnerDiameter = 0.0; }},
        {"casing inner diameter is negative", [](auto& in) { in.CasingInnerDiameter = -0.1; }},
        {"does not fit inside the casing",
         [](auto& in) {
             in.FlowPath = TFlowPath::Annulus;
             in.TubingOuterDiameter = 0.13;
         }},
        {"roughness", [](auto& in) { in.TubingRoughness = 0.1; }},
        {"wellhead temperature is not a finite", [&](auto& in) { in.WellheadTemperature = nan; }},
        {"bottom-hole temperature must be positive",
         [](auto& in) { in.BottomholeTemperature = -10.0; }},
        {"hold no interval", [](auto& in) { in.DepthTable.clear(); }},
        {"hold no interval", [](auto& in) { in.AngleTable = {0.0}; }},
        {"out of order",
         [](auto& in) {
             in.DepthTable = {0, 0, 1200, 900, 1500};
         }},
        {"depth 2 of the depth table",
         [&](auto& in) {
             in.DepthTable = {0, 0, nan};
         }},
        {"angle 1 of the angle table",
         [](auto& in) {
             in.AngleTable = {0, 2.0};
         }},
        {"segment count is 0", [](auto& in) { in.SegmentCount = 0; }},
        {"not ready", [](auto& in) { in.Ready = false; }},
        {"casing flow path", [](auto& in) { in.FlowPath = TFlowPath::Casing; }},
        {"flow path is 7", [](auto& in) { in.FlowPath = static_cast<TFlowPath>(7); }},
        {"pressure-drop model is 4",
         [](auto& in) { in.PressureDropModel = static_cast<TPressureDropModel>(4); }},
        {"pressure kind is 0", [](auto& in) { in.PressureKind = static_cast<TPressureKind>(0); }},
        {"gas gravity must be positive", [](auto& in) { in.GasGravity = 0.0; }},
        {"no hydrocarbons",
         [](auto& in) {
             in.NitrogenFraction = 0.5;
             in.CarbonDioxideFraction = 0.5;
         }},
        {"CO2 fraction is above 1", [](auto& in) { in.CarbonDioxideFraction = 1.5; }},
        {"composition lists 3 values",
         [](auto& in) {
             in.PseudoCriticalMethod = TPseudoCriticalMethod::Composition;
             in.CompositionFractions = {0, 0.9, 0.1};
         }},
        {"composition holds no component",
         [](auto& in) {
             in.PseudoCriticalMethod = TPseudoCriticalMethod::Composition;
             in.CompositionFractions.assign(10, 0.0);
         }},
        {"molar masses list 9 values",
         [](auto& in) {
             in.PseudoCriticalMethod = TPseudoCriticalMethod::Composition;
             in.CompositionFractions = {0, 0.9, 0.1, 0, 0, 0, 0, 0, 0, 0};
             in.ComponentMolarMasses.assign(9, 20.0);
         }},
        {"pseudo-critical pressure must be positive",
         [](auto& in) { in.PseudoCriticalMethod = TPseudoCriticalMethod::Given; }},
        {"standard water density must be positive",
         [](auto& in) { in.StandardWaterDensity = 0.0; }},
        {"water salinity is negative", [](auto& in) { in.WaterSalinity = -1.0; }},
        {"water compressibility method is 2", [](auto& in) { in.WaterCompressibilityMethod = 2; }},
        {"the gas viscosity method is 4",
         [](auto& in) { in.ViscosityMethod = static_cast<TGasViscosityMethod>(4); }},
        {"fluid heat capacity must be positive", [](auto& in) { in.CoupledThermal = true; }},
    };
    for (const Case& c : cases) {
        TWellboreTraverseInput in = VerticalWell(1500.0);
        in.GasRate = 1000.0;
        in.WaterRate = 10.0;
        c.edit(in);
        try {
            ConvertWellheadPressure(in);
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const EWellboreInputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "expected \"" << c.expected << "\" in: " << e.what();
        }
    }
}

TEST(TraverseRun, FindDepthIntervalTakesTheLastIntervalAtTheEnd) {
    const TaryDouble table = {0, 0, 1000, 1500, 2500};
    struct Case {
        double depth;
        int interval;
    };
    for (const Case& c : {Case{0.0, 1}, Case{999.9, 1}, Case{1000.0, 2}, Case{1499.0, 2},
                          Case{1500.0, 3}, Case{2500.0, 3}, Case{3000.0, 3}}) {
        EXPECT_EQ(FindDepthInterval(table, c.depth), c.interval) << c.depth;
    }
    // A decreasing pair holds (t(k+1), t(k)]; a depth no pair holds takes the
    // nearest interval.
    const TaryDouble falling = {0, 3000, 2000, 1000};
    EXPECT_EQ(FindDepthInterval(falling, 2500.0), 1);
    EXPECT_EQ(FindDepthInterval(falling, 2000.0), 2);
    EXPECT_EQ(FindDepthInterval(falling, 1000.0), 2);
    EXPECT_EQ(FindDepthInterval(falling, 3500.0), 1);
    EXPECT_THROW(FindDepthInterval({0, 0}, 10.0), ETavixError);
}

TEST(TraverseCoupled, HeatTransferAndChokeStayBounded) {
    // A gas well with heat transfer to the earth and a downhole choke at 1000 m.
    TWellboreTraverseInput in = VerticalWell(2000.0);
    in.WellheadPressure = 8.0;
    in.GasRate = 5.0e4;
    in.WellheadTemperature = 300.0;
    in.BottomholeTemperature = 340.0;
    in.SegmentCount = 20;
    in.CoupledThermal = true;
    in.FluidHeatCapacity = 2200.0;
    in.ThermalRadius = 0.1;
    in.HeatTransferTime = 86400.0;
    in.EarthDiffusivity = 1e-6;
    in.EarthConductivity = 2.0;
    in.OverallHeatTransferCoefficient = 1.0;
    in.EarthSurfaceTemperature = 293.15;
    in.EarthGradient = 0.03;
    const TWellboreTraverseResult free = ConvertWellheadPressure(in);
    for (double t : free.TemperatureProfile) {
        EXPECT_GE(t, 273.15);
        EXPECT_LE(t, 600.0);
    }
    EXPECT_TRUE(std::is_sorted(free.PressureProfile.begin(), free.PressureProfile.end()));

    // The choke segment (900 to 1000 m) jumps to the upstream pressure of the
    // choke relation instead of the column.
    in.ChokeDepth = 1000.0;
    in.ChokeDiameter = 0.006;
    in.ChokeHeatCapacityRatio = 1.3;
    const TWellboreTraverseResult choked = ConvertWellheadPressure(in);
    const double jump = choked.PressureProfile[9] - choked.PressureProfile[8];
    EXPECT_GT(jump, 5.0 * (free.PressureProfile[9] - free.PressureProfile[8]));
    EXPECT_GT(choked.BottomholePressure, free.BottomholePressure);

    // With a strong heat transfer the relation runs away from one pass to the
    // next: the segment fails instead of clamping its temperature.
    in.ChokeDepth = 0.0;
    in.OverallHeatTransferCoefficient = 20.0;
    EXPECT_THROW(ConvertWellheadPressure(in), EWellboreSegmentError);
    in.ThermalIterationLimit = 3;
    EXPECT_THROW(ConvertWellheadPressure(in), EWellboreSegmentError);
}
