#include "tavix/core/PseudoPressureBuild.h"

#include "tavix/core/FluidProperty.h"

#include "FluidPropertyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tavix;
using tavix::testing::TFakePropertyEngine;

namespace {

TPvtDocumentData Document() {
    TPvtDocumentData d = TPvtDocumentData::NewDocument();
    d.BaseValues[PvtBase::InitialPressure] = 30.0;
    d.BaseValues[PvtBase::Temperature] = 90.0;
    d.BaseValues[PvtBase::GasGravity] = 0.7;
    d.BaseValues[PvtBase::Porosity] = 0.2;
    d.BaseValues[PvtBase::RockCompressibility] = 0.0005;
    d.BaseValues[PvtBase::WaterSaturation] = 0.3;
    d.BaseValues[PvtBase::GasSaturation] = 0.1;
    d.GasMoleFractions = {0.0, 0.0, 0.0, 1.0};
    d.GasMolecularWeights = {28.0, 44.0, 34.0, 16.0};
    return d;
}

// The document's pressure grid: 150 nodes 0.2 + i 200/149 MPa.
TaryDouble PressureGrid() {
    TaryDouble g(150);
    for (int i = 0; i < 150; ++i) {
        g[i] = 0.2 + i * 200.0 / 149.0;
    }
    return g;
}

// The fake engine's pseudo-pressure is p^2.
void ExpectSquareTable(const TMPDataRecord& t, const TaryDouble& grid) {
    ASSERT_EQ(t.Count, static_cast<int>(grid.size()) + 1);
    ASSERT_EQ(t.Pressure.size(), grid.size() + 1);
    EXPECT_EQ(t.Pressure[0], 0.0);
    EXPECT_EQ(t.PseudoPressure[0], 0.0);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(t.Pressure[i + 1], grid[i]);
        EXPECT_EQ(t.PseudoPressure[i + 1], grid[i] * grid[i]);
    }
}

} // namespace

TEST(PseudoPressureBuild, GasTableOnTheDocumentGrid) {
    TFakePropertyEngine engine;
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    const TaryDouble grid = PressureGrid();
    TMPDataRecord table;
    BuildGasPseudoPressure(f, grid, 0, table, 30.0);
    ExpectSquareTable(table, grid); // 151 entries: the origin and the 150 nodes
    const TJson sent = engine.Last("PseudoPressure.Gas");
    EXPECT_EQ(sent["Pinitial"], 30.0);
    ASSERT_EQ(sent["fung_Table"].size(), 150u);
    for (const auto& v : sent["fung_Table"]) {
        EXPECT_EQ(v, 1.0); // no stress-sensitivity settings
    }
    EXPECT_EQ(engine.Count("Gas_PVT.miug"), 150u);
    EXPECT_EQ(engine.Count("Gas_PVT.Bg"), 150u);
}

TEST(PseudoPressureBuild, SinglePhaseOilAndWaterUseTheGasFreeKinds) {
    TFakePropertyEngine engine;
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    const TaryDouble grid{10.0, 20.0};
    TMPDataRecord table;
    BuildOilPseudoPressure(f, grid, table, 30.0);
    ExpectSquareTable(table, grid);
    EXPECT_EQ(engine.Last("Oil_PVT.miuo")["OilType"], "DeadOil");
    EXPECT_EQ(engine.Last("Oil_PVT.Bo")["OilType"], "DeadOil");
    BuildWaterPseudoPressure(f, grid, table, 30.0);
    ExpectSquareTable(table, grid);
    EXPECT_EQ(engine.Last("Water_PVT.miuw")["WaterType"], "WaterWithoutGas");
}

TEST(PseudoPressureBuild, FailuresKeepThePreviousTable) {
    const TaryDouble grid{10.0, 20.0, 30.0};
    TMPDataRecord previous;
    previous.Count = 2;
    previous.Pressure = {0.0, 5.0};
    previous.PseudoPressure = {0.0, 2.0};
    auto expectFailure = [&](TFakePropertyEngine& engine, const TPvtDocumentData& doc) {
        TFluidProperties f(*engine.Dm, doc);
        TMPDataRecord table = previous;
        try {
            BuildGasPseudoPressure(f, grid, 0, table, 30.0);
            ADD_FAILURE() << "the build should fail";
        } catch (const EPseudoPressureBuildError& e) {
            EXPECT_STREQ(e.what(), "计算出错，请调整PVT参数！");
            EXPECT_FALSE(e.Detail().empty());
        }
        EXPECT_EQ(table.Pressure, previous.Pressure);
        EXPECT_EQ(table.PseudoPressure, previous.PseudoPressure);
    };
    {
        // A property without answer.
        TFakePropertyEngine engine;
        engine.Failing = {"Gas_PVT.miug"};
        expectFailure(engine, Document());
    }
    {
        // A pseudo-pressure reply shorter than the grid.
        TFakePropertyEngine engine;
        engine.ShortBy = 1;
        expectFailure(engine, Document());
    }
    {
        // Stress-sensitivity lists shorter than the grid.
        TFakePropertyEngine engine;
        TPvtDocumentData doc = Document();
        doc.TYLMGJson = R"({"k_kinitial": [1.0, 0.9], "Cf_Cfinitial": [1.0, 1.0, 1.0]})";
        expectFailure(engine, doc);
    }
    {
        // Settings that are not JSON.
        TFakePropertyEngine engine;
        TPvtDocumentData doc = Document();
        doc.TYLMGJson = "{k_kinitial";
        expectFailure(engine, doc);
    }
}

TEST(PseudoPressureBuild, StressSettingsBecomeTheMobilityFactors) {
    TFakePropertyEngine engine;
    TPvtDocumentData doc = Document();
    doc.TYLMGJson = R"({"k_kinitial": [1.0, 0.8, 0.6, 0.5], "Cf_Cfinitial": [1.0, 1.1, 1.2, 1.3]})";
    TFluidProperties f(*engine.Dm, doc);
    TMPDataRecord table;
    BuildOilWaterPseudoPressure(f, {10.0, 20.0, 30.0}, table, 25.0);
    const TJson sat = engine.Last("Saturation.OilWater");
    EXPECT_EQ(sat["funo_Table"], TJson({1.0, 0.8, 0.6}));
    EXPECT_EQ(sat["funw_Table"], TJson({1.0, 0.8, 0.6}));
    EXPECT_EQ(sat["Cf_Cfinitial_Table"], TJson({1.0, 1.1, 1.2}));
    EXPECT_EQ(sat["WOR_Table"], TJson({1.0, 1.0, 1.0}));
    EXPECT_EQ(sat["Swinitial"], 0.3);
    EXPECT_EQ(sat["Cfinitial"], 0.0005);
    EXPECT_EQ(sat["fai"], 0.2);
    EXPECT_EQ(sat["Pinitial"], 25.0);
    EXPECT_TRUE(sat["MaxIter"].is_number_integer());
    // Default curves over the saturation grid: 23 requests with residuals 0.1,
    // maxima 1 and exponents 2.
    EXPECT_EQ(engine.Count("Rock_PVT.RP_OilWater"), 23u);
    const TJson rp = engine.Last("Rock_PVT.RP_OilWater");
    EXPECT_EQ(rp["Swro"], 0.1);
    EXPECT_EQ(rp["Krow_max"], 1.0);
    EXPECT_EQ(rp["Krwo_exponent"], 2.0);
    ASSERT_EQ(sat["KS_Sw_Table"].size(), 23u);
    EXPECT_DOUBLE_EQ(sat["KS_Sw_Table"][11].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(sat["KS_Krwo_Table"][11].get<double>(), 0.5); // the fake's Krwo = Sw
    // Lists 2 and 3 of the path are water and oil relative permeability.
    const TJson pp = engine.Last("PseudoPressure.OilWater");
    EXPECT_EQ(pp["Krwo_Table"], TJson({0.2, 0.2, 0.2}));
    EXPECT_EQ(pp["Krow_Table"], TJson({0.3, 0.3, 0.3}));
    EXPECT_EQ(pp["rouwsc"], 1000.0);
    EXPECT_EQ(pp["rouosc"], 800.0);
}

TEST(PseudoPressureBuild, RelativePermeabilitySettingsAreUsedAsGiven) {
    TFakePropertyEngine engine;
    TPvtDocumentData doc = Document();
    TJson settings = TJson::object();
    TaryDouble up(23);
    TaryDouble down(23);
    for (int i = 0; i < 23; ++i) {
        up[i] = i / 22.0;
        down[i] = 1.0 - i / 22.0;
    }
    settings["GasWater"] = TJson{{"DATA1", up}, {"DATA2", down}};
    doc.TXSQXJson = settings.dump();
    doc.TXFXXJson = R"({"DVDP": [0.01, 0.02]})";
    TFluidProperties f(*engine.Dm, doc);
    TMPDataRecord table;
    BuildGasWaterPseudoPressure(f, {10.0, 20.0}, 1, table, 30.0);
    EXPECT_EQ(engine.Count("Rock_PVT.RP_GasWater"), 0u);
    const TJson sat = engine.Last("Saturation.GasWater");
    EXPECT_EQ(sat["KS_Krwg_Table"], TJson(up));   // DATA1: water
    EXPECT_EQ(sat["KS_Krgw_Table"], TJson(down)); // DATA2: gas
    EXPECT_EQ(sat["GWR_Table"], TJson({1500.0, 1500.0}));
    EXPECT_EQ(sat["dVdP_Table"], TJson({0.01, 0.02}));
    const TJson pp = engine.Last("PseudoPressure.GasWater");
    EXPECT_EQ(pp["Krwg_Table"], TJson({0.2, 0.2}));
    EXPECT_EQ(pp["Krgw_Table"], TJson({0.3, 0.3}));

    // A pair missing from the settings ends the build.
    TMPDataRecord other;
    EXPECT_THROW(BuildOilGasPseudoPressure(f, {10.0, 20.0}, 1, other, 30.0),
                 EPseudoPressureBuildError);
}

TEST(PseudoPressureBuild, ThreePhaseWithoutSettingsAsksEverySaturationPair) {
    TFakePropertyEngine engine;
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    TMPDataRecord table;
    const TaryDouble grid{10.0, 20.0};
    BuildOilGasWaterPseudoPressure(f, grid, 2, table, 30.0);
    ExpectSquareTable(table, grid);
    EXPECT_EQ(engine.Count("Rock_PVT.RP_OilGasWater"), 529u);
    const TJson sat = engine.Last("Saturation.OilGasWater");
    // Kro[i][j] at gas saturation i/22 and water saturation j/22.
    ASSERT_EQ(sat["KSS_Kro_Table"].size(), 23u);
    ASSERT_EQ(sat["KSS_Kro_Table"][0].size(), 23u);
    EXPECT_NEAR(sat["KSS_Kro_Table"][3][7].get<double>(), (3 / 22.0) * (7 / 22.0), 1e-15);
    EXPECT_NEAR(sat["KSS_Krgo_Table"][5].get<double>(), 5 / 22.0, 1e-15);
    EXPECT_NEAR(sat["KSS_Krow_Table"][5].get<double>(), 1 - 5 / 22.0, 1e-15);
    EXPECT_EQ(sat["RP3par"]["Sg"], 0.1);
    EXPECT_EQ(sat["RP3par"]["Sw"], 0.3);
    EXPECT_EQ(sat["RP3par"]["Kro_method"], "Stone I");
    EXPECT_EQ(sat["GOR_Table"], TJson({1500.0, 1500.0}));
    EXPECT_EQ(sat["WOR_Table"], TJson({1.0, 1.0}));
    // Lists 3, 4 and 5 of the path: Kro, Krgo, Krwo.
    const TJson pp = engine.Last("PseudoPressure.OilGasWater");
    EXPECT_EQ(pp["Kro_Table"], TJson({0.3, 0.3}));
    EXPECT_EQ(pp["Krgo_Table"], TJson({0.4, 0.4}));
    EXPECT_EQ(pp["Krwo_Table"], TJson({0.5, 0.5}));
}

TEST(PseudoPressureBuild, SaturationReplyOfTheWrongShapeEndsTheBuild) {
    TFakePropertyEngine engine;
    engine.ExtraLists = 1;
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    TMPDataRecord table;
    EXPECT_THROW(BuildOilWaterPseudoPressure(f, {10.0, 20.0}, table, 30.0),
                 EPseudoPressureBuildError);
    EXPECT_EQ(engine.Count("PseudoPressure.OilWater"), 0u);
    EXPECT_TRUE(table.Pressure.empty());
}

TEST(PseudoPressureBuild, FluidTypeChoosesTheBuilder) {
    const std::pair<int, const char*> cases[] = {
        {0, "PseudoPressure.Oil"},      {1, "PseudoPressure.Water"},
        {2, "PseudoPressure.Gas"},      {3, "PseudoPressure.OilGas"},
        {4, "PseudoPressure.OilWater"}, {5, "PseudoPressure.OilGasWater"},
        {6, "PseudoPressure.Gas"},      {7, "PseudoPressure.GasWater"},
        {8, "PseudoPressure.OilGas"},   {9, "PseudoPressure.OilGasWater"},
    };
    for (const auto& [fluid, id] : cases) {
        TFakePropertyEngine engine;
        TPvtDocumentData doc = Document();
        doc.ArrPVTParams[PvtSetting::GasKind] = 2;
        TFluidProperties f(*engine.Dm, doc);
        TMPDataRecord table;
        BuildDocumentPseudoPressure(f, fluid, {10.0}, table);
        EXPECT_EQ(engine.Ids().back(), id) << fluid;
        EXPECT_EQ(engine.Last(id)["Pinitial"], 30.0) << fluid;
        EXPECT_EQ(table.Count, 2) << fluid;
    }
}

namespace {

using TBuild = std::function<void(TFluidProperties&, const TaryDouble&, TMPDataRecord&)>;

// One two-phase build and the requests it must send after its property loop,
// as JSON texts in the order of their keys. A "$name" string stands for a list
// the test makes: "$s" the saturation of a rock request, "$grid" the 23
// saturations i/22, "$rising" and "$falling" the curves s and 1 - s (the
// fake's rock reply, or the pair's settings times its scale), the others a
// property list by its getter and kinds at each pressure.
struct TTwoPhaseCase {
    const char* Pair;
    TBuild Build;
    double Scale;
    const char* Rock;
    const char* Path;
    const char* Pseudo;
};

const TTwoPhaseCase TwoPhaseCases[] = {
    {"OilWater",
     [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
         BuildOilWaterPseudoPressure(f, grid, table, 25.0);
     },
     0.9,
     R"({"Sw": "$s", "Swro": 0.1, "Sorw": 0.1, "Krwo_max": 1.0, "Krow_max": 1.0,
         "Krwo_method": "Power_Law", "Krow_method": "Power_Law", "Krwo_exponent": 2.0,
         "Krow_exponent": 2.0, "Extrapolation": 0.0})",
     R"({"OilWater_method": "UnsteadyState", "Pinitial": 25.0, "Swinitial": 0.3,
         "KS_Sw_Table": "$grid", "KS_Krwo_Table": "$rising", "KS_Krow_Table": "$falling",
         "WOR_Table": [1.0, 1.0], "P_Table": [10.0, 20.0], "miuo_Table": "$miuo 0 0",
         "miuw_Table": "$miuw 0", "Bo_Table": "$Bo 0 0", "Bw_Table": "$Bw 0",
         "dBwdP_Table": "$dBwdP 0", "dBodP_Table": "$dBodP 0 0", "funo_Table": [0.9, 0.8],
         "funw_Table": [0.9, 0.8], "Cf_Cfinitial_Table": [1.1, 1.2], "Cfinitial": 0.0005,
         "fai": 0.2, "MaxIter": 10000, "Tol": 0.0001})",
     R"({"Pinitial": 25.0, "Krow_Table": [0.3, 0.3], "Krwo_Table": [0.2, 0.2],
         "P_Table": [10.0, 20.0], "miuw_Table": "$miuw 0", "miuo_Table": "$miuo 0 0",
         "Bw_Table": "$Bw 0", "Bo_Table": "$Bo 0 0", "funw_Table": [0.9, 0.8],
         "funo_Table": [0.9, 0.8], "rouwsc": 1000.0, "rouosc": 800.0})"},
    {"OilGas",
     [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
         BuildOilGasPseudoPressure(f, grid, 1, table, 25.0);
     },
     0.8,
     R"({"Sg": "$s", "Sgro": 0.1, "Sorg": 0.1, "Krgo_max": 1.0, "Krog_max": 1.0,
         "Krgo_method": "Power_Law", "Krog_method": "Power_Law", "Krgo_exponent": 2.0,
         "Krog_exponent": 2.0, "Extrapolation": 0.0})",
     R"({"OilGas_method": "UnsteadyState", "Pinitial": 25.0, "Sginitial": 0.1,
         "KS_Sg_Table": "$grid", "KS_Krog_Table": "$falling", "KS_Krgo_Table": "$rising",
         "GOR_Table": [1500.0, 1500.0], "P_Table": [10.0, 20.0], "miuo_Table": "$miuo 1 1",
         "miug_Table": "$miug", "Bo_Table": "$Bo 1 1", "Bg_Table": "$Bg",
         "dBgdP_Table": "$dBgdP", "dBodP_Table": "$dBodP 1 1", "Rso_Table": "$Rso",
         "dRsodP_Table": "$dRsodP", "Rv_Table": "$Rv", "dRvdP_Table": "$dRvdP",
         "dVdP_Table": [0.01, 0.02], "funo_Table": [0.9, 0.8], "fung_Table": [0.9, 0.8],
         "Cf_Cfinitial_Table": [1.1, 1.2], "Cfinitial": 0.0005, "fai": 0.2, "MaxIter": 10000,
         "Tol": 0.0001})",
     R"({"Pinitial": 25.0, "Krgo_Table": [0.2, 0.2], "Krog_Table": [0.3, 0.3],
         "miug_Table": "$miug", "P_Table": [10.0, 20.0], "miuo_Table": "$miuo 1 1",
         "Bg_Table": "$Bg", "Bo_Table": "$Bo 1 1", "Rso_Table": "$Rso", "Rv_Table": "$Rv",
         "fung_Table": [0.9, 0.8], "funo_Table": [0.9, 0.8], "rougsc": 0.75, "rouosc": 800.0})"},
    {"GasWater",
     [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
         BuildGasWaterPseudoPressure(f, grid, 1, table, 25.0);
     },
     0.7,
     R"({"Sw": "$s", "Swrg": 0.1, "Sgrw": 0.1, "Krwg_max": 1.0, "Krgw_max": 1.0,
         "Krwg_method": "Power_Law", "Krgw_method": "Power_Law", "Krwg_exponent": 2.0,
         "Krgw_exponent": 2.0, "Extrapolation": 0.0})",
     R"({"GasWater_method": "UnsteadyState", "Pinitial": 25.0, "Swinitial": 0.3,
         "KS_Sw_Table": "$grid", "KS_Krgw_Table": "$falling", "KS_Krwg_Table": "$rising",
         "GWR_Table": [1500.0, 1500.0], "P_Table": [10.0, 20.0], "miuw_Table": "$miuw 1",
         "miug_Table": "$miug", "Bw_Table": "$Bw 1", "Bg_Table": "$Bg", "Rsw_Table": "$Rsw",
         "dBwdP_Table": "$dBwdP 1", "dBgdP_Table": "$dBgdP", "dRswdP_Table": "$dRswdP",
         "dRvdP_Table": "$dRvdP", "dVdP_Table": [0.01, 0.02], "funw_Table": [0.9, 0.8],
         "fung_Table": [0.9, 0.8], "Cf_Cfinitial_Table": [1.1, 1.2], "Cfinitial": 0.0005,
         "fai": 0.2, "MaxIter": 10000, "Tol": 0.0001})",
     R"({"Pinitial": 25.0, "Krgw_Table": [0.3, 0.3], "Krwg_Table": [0.2, 0.2],
         "P_Table": [10.0, 20.0], "miuw_Table": "$miuw 1", "miug_Table": "$miug",
         "Bw_Table": "$Bw 1", "Bg_Table": "$Bg", "Rsw_Table": "$Rsw", "funw_Table": [0.9, 0.8],
         "fung_Table": [0.9, 0.8], "rouwsc": 1000.0, "rougsc": 0.75})"},
};

// Distinct answers for the fake's property requests, so that a list fed from
// the wrong property or phase shows.
void DistinctProperties(TFakePropertyEngine& engine) {
    engine.Numbers = {
        {"Oil_PVT.miuo", 2.5},   {"Oil_PVT.Bo", 1.25},      {"Oil_PVT.dBodP", -3e-3},
        {"Oil_PVT.Rso", 80.0},   {"Oil_PVT.dRsodP", 4.0},   {"Oil_PVT.Pb", 15.0},
        {"Gas_PVT.miug", 0.02},  {"Gas_PVT.Bg", 4e-3},      {"Gas_PVT.dBgdP", -2e-4},
        {"Gas_PVT.Rv", 1e-5},    {"Gas_PVT.dRvdP", 3e-7},   {"Gas_PVT.Z", 0.9},
        {"Water_PVT.miuw", 0.4}, {"Water_PVT.Bw", 1.02},    {"Water_PVT.dBwdP", -4e-4},
        {"Water_PVT.Rsw", 2.0},  {"Water_PVT.dRswdP", 0.1}, {"Rock_PVT.V", 1.0}};
}

// The property lists a "$name" stands for, by the getters themselves on an
// engine of their own (gas kind 1 throughout).
std::map<std::string, TJson> PropertyLists(const TPvtDocumentData& doc, const TaryDouble& grid) {
    TFakePropertyEngine engine;
    DistinctProperties(engine);
    TFluidProperties f(*engine.Dm, doc);
    const std::pair<const char*, std::function<double(double)>> getters[] = {
        {"$miuo 0 0", [&](double p) { return f.GetOilViscosity(0, 0, p); }},
        {"$miuo 1 1", [&](double p) { return f.GetOilViscosity(1, 1, p); }},
        {"$Bo 0 0", [&](double p) { return f.GetOilFormationFactor(0, 0, p); }},
        {"$Bo 1 1", [&](double p) { return f.GetOilFormationFactor(1, 1, p); }},
        {"$dBodP 0 0", [&](double p) { return f.GetOilFormationFactorDerivative(0, 0, p); }},
        {"$dBodP 1 1", [&](double p) { return f.GetOilFormationFactorDerivative(1, 1, p); }},
        {"$miuw 0", [&](double p) { return f.GetWaterViscosity(0, p); }},
        {"$miuw 1", [&](double p) { return f.GetWaterViscosity(1, p); }},
        {"$Bw 0", [&](double p) { return f.GetWaterFormationFactor(0, p); }},
        {"$Bw 1", [&](double p) { return f.GetWaterFormationFactor(1, p); }},
        {"$dBwdP 0", [&](double p) { return f.GetWaterFormationFactorDerivative(0, p); }},
        {"$dBwdP 1", [&](double p) { return f.GetWaterFormationFactorDerivative(1, p); }},
        {"$miug", [&](double p) { return f.GetGasViscosity(1, p); }},
        {"$Bg", [&](double p) { return f.GetGasFormationFactor(1, p); }},
        {"$dBgdP", [&](double p) { return f.GetGasFormationFactorDerivative(1, p); }},
        {"$Rso", [&](double p) { return f.GetSolutionGor(1, 1, p); }},
        {"$dRsodP", [&](double p) { return f.GetSolutionGorDerivative(1, 1, p); }},
        {"$Rv", [&](double p) { return f.GetVolatileOilRatio(1, p); }},
        {"$dRvdP", [&](double p) { return f.GetVolatileOilRatioDerivative(1, p); }},
        {"$Rsw", [&](double p) { return f.GetWaterGasSolubility(1, p); }},
        {"$dRswdP", [&](double p) { return f.GetWaterGasSolubilityDerivative(1, p); }},
    };
    std::map<std::string, TJson> lists;
    for (const auto& [name, get] : getters) {
        TJson list = TJson::array();
        for (double p : grid) {
            list.push_back(get(p));
        }
        lists[name] = list;
    }
    return lists;
}

// The request text with its "$name" strings replaced from the lists.
TJson Expand(const char* text, const std::map<std::string, TJson>& lists) {
    TJson r = TJson::parse(text);
    for (auto& [key, value] : r.items()) {
        if (value.is_string() && value.get<std::string>().rfind('$', 0) == 0) {
            const auto it = lists.find(value.get<std::string>());
            EXPECT_NE(it, lists.end()) << key << " " << value;
            if (it != lists.end()) {
                value = it->second;
            }
        }
    }
    return r;
}

// Whether the request is one of the build's ending: curves, path, pseudo-pressure.
bool EndingRequest(const std::string& id) {
    return id.rfind("Rock_PVT.RP_", 0) == 0 || id.rfind("Saturation.", 0) == 0 ||
           id.rfind("PseudoPressure.", 0) == 0;
}

} // namespace

// The requests each two-phase build sends once its property lists are made,
// compared whole (identifier, every key in its order and every value) with the
// texts above: with the default curves 23 rock requests over the saturation
// grid, then the saturation path and the pseudo-pressure, nothing after; with
// curve settings the pair's own DATA lists and no rock requests.
TEST(PseudoPressureBuild, TwoPhaseBuildsSendTheirEndingRequests) {
    const TaryDouble grid{10.0, 20.0};
    TaryDouble sat(23);
    for (int i = 0; i < 23; ++i) {
        sat[i] = i / 22.0;
    }
    auto curve = [&](double c, bool rising) {
        TaryDouble v(23);
        for (int i = 0; i < 23; ++i) {
            v[i] = c * (rising ? i / 22.0 : 1.0 - i / 22.0);
        }
        return TJson(v);
    };
    TJson settings = TJson::object();
    for (const TTwoPhaseCase& c : TwoPhaseCases) {
        settings[c.Pair] = TJson{{"DATA1", curve(c.Scale, true)}, {"DATA2", curve(c.Scale, false)}};
    }
    for (const TTwoPhaseCase& c : TwoPhaseCases) {
        for (const bool withSettings : {false, true}) {
            SCOPED_TRACE(std::string(c.Pair) + (withSettings ? " with curve settings" : ""));
            TPvtDocumentData doc = Document();
            doc.TYLMGJson = R"({"k_kinitial": [0.9, 0.8], "Cf_Cfinitial": [1.1, 1.2]})";
            doc.TXFXXJson = R"({"DVDP": [0.01, 0.02]})";
            if (withSettings) {
                doc.TXSQXJson = settings.dump();
            }
            TFakePropertyEngine engine;
            DistinctProperties(engine);
            TFluidProperties f(*engine.Dm, doc);
            TMPDataRecord table;
            c.Build(f, grid, table);
            ExpectSquareTable(table, grid);

            std::map<std::string, TJson> lists = PropertyLists(doc, grid);
            lists["$grid"] = TJson(sat);
            lists["$rising"] = curve(withSettings ? c.Scale : 1.0, true);
            lists["$falling"] = curve(withSettings ? c.Scale : 1.0, false);
            std::vector<std::pair<std::string, TJson>> expected;
            if (!withSettings) {
                for (double s : sat) {
                    lists["$s"] = s;
                    expected.emplace_back(std::string("Rock_PVT.RP_") + c.Pair,
                                          Expand(c.Rock, lists));
                }
            }
            expected.emplace_back(std::string("Saturation.") + c.Pair, Expand(c.Path, lists));
            expected.emplace_back(std::string("PseudoPressure.") + c.Pair, Expand(c.Pseudo, lists));

            // What was sent: the ending requests, which close the sequence.
            std::vector<std::pair<std::string, TJson>> sent;
            bool ending = false;
            for (const std::string& text : engine.Fake.Requests()) {
                const TJson r = TJson::parse(text)["par"];
                const std::string id = r["IFModelID"];
                ending = ending || EndingRequest(id);
                if (ending) {
                    EXPECT_TRUE(EndingRequest(id)) << id << " after the ending began";
                    sent.emplace_back(id, r["BasicPar"]);
                }
            }
            ASSERT_EQ(sent.size(), expected.size());
            for (std::size_t i = 0; i < sent.size(); ++i) {
                EXPECT_EQ(sent[i].first, expected[i].first) << i;
                EXPECT_EQ(sent[i].second, expected[i].second) << expected[i].first << " " << i;
            }
        }
    }
}
