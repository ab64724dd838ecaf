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
using TGetter = std::function<double(TFluidProperties&, double)>;

// One two-phase build and what it must ask after its property loop.
struct TTwoPhaseCase {
    const char* Pair; // the settings pair, the rock request's and the requests' suffix
    TBuild Build;
    // The rock request's keys: saturation, the two residuals, phases a and b.
    const char *S, *R1, *R2, *A, *B;
    double Scale; // the settings' DATA lists of this pair: Scale s and Scale (1 - s)
    // The saturation request: initial-saturation key and value, the keys that
    // get the grid, DATA1 and DATA2, the ratio key and its value.
    const char* Initial;
    double InitialValue;
    const char *Grid, *Data1Key, *Data2Key, *Ratio;
    double RatioValue;
    // The property lists and the getter each comes from.
    std::vector<std::pair<const char*, TGetter>> Properties;
    // The pseudo-pressure request: the keys of path lists 2 and 3 (the fake
    // answers list k with (k + 1)/10) and the two densities.
    const char *Path2Key, *Path3Key, *Density1, *Density2;
    double Density1Value, Density2Value;
    // Every key of the two requests, in the order sent.
    std::vector<const char*> PathKeys, PseudoKeys;
};

std::vector<TTwoPhaseCase> TwoPhaseCases() {
    constexpr int g = 1;
    auto miuo = [](int kind, int gas) {
        return [=](TFluidProperties& f, double p) { return f.GetOilViscosity(kind, gas, p); };
    };
    auto bo = [](int kind, int gas) {
        return [=](TFluidProperties& f, double p) { return f.GetOilFormationFactor(kind, gas, p); };
    };
    auto dbodp = [](int kind, int gas) {
        return [=](TFluidProperties& f, double p) {
            return f.GetOilFormationFactorDerivative(kind, gas, p);
        };
    };
    auto miuw = [](int kind) {
        return [=](TFluidProperties& f, double p) { return f.GetWaterViscosity(kind, p); };
    };
    auto bw = [](int kind) {
        return [=](TFluidProperties& f, double p) { return f.GetWaterFormationFactor(kind, p); };
    };
    auto dbwdp = [](int kind) {
        return [=](TFluidProperties& f, double p) {
            return f.GetWaterFormationFactorDerivative(kind, p);
        };
    };
    const TGetter miug = [](TFluidProperties& f, double p) { return f.GetGasViscosity(g, p); };
    const TGetter bg = [](TFluidProperties& f, double p) { return f.GetGasFormationFactor(g, p); };
    const TGetter dbgdp = [](TFluidProperties& f, double p) {
        return f.GetGasFormationFactorDerivative(g, p);
    };
    const TGetter rso = [](TFluidProperties& f, double p) { return f.GetSolutionGor(1, g, p); };
    const TGetter drsodp = [](TFluidProperties& f, double p) {
        return f.GetSolutionGorDerivative(1, g, p);
    };
    const TGetter rv = [](TFluidProperties& f, double p) { return f.GetVolatileOilRatio(g, p); };
    const TGetter drvdp = [](TFluidProperties& f, double p) {
        return f.GetVolatileOilRatioDerivative(g, p);
    };
    const TGetter rsw = [](TFluidProperties& f, double p) { return f.GetWaterGasSolubility(1, p); };
    const TGetter drswdp = [](TFluidProperties& f, double p) {
        return f.GetWaterGasSolubilityDerivative(1, p);
    };
    return {
        {"OilWater",
         [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
             BuildOilWaterPseudoPressure(f, grid, table, 25.0);
         },
         "Sw",
         "Swro",
         "Sorw",
         "Krwo",
         "Krow",
         0.9,
         "Swinitial",
         0.3,
         "KS_Sw_Table",
         "KS_Krwo_Table",
         "KS_Krow_Table",
         "WOR_Table",
         1.0,
         {{"miuo_Table", miuo(0, 0)},
          {"miuw_Table", miuw(0)},
          {"Bo_Table", bo(0, 0)},
          {"Bw_Table", bw(0)},
          {"dBwdP_Table", dbwdp(0)},
          {"dBodP_Table", dbodp(0, 0)}},
         "Krwo_Table",
         "Krow_Table",
         "rouwsc",
         "rouosc",
         1000.0,
         800.0,
         {"OilWater_method",
          "Pinitial",
          "Swinitial",
          "KS_Sw_Table",
          "KS_Krwo_Table",
          "KS_Krow_Table",
          "WOR_Table",
          "P_Table",
          "miuo_Table",
          "miuw_Table",
          "Bo_Table",
          "Bw_Table",
          "dBwdP_Table",
          "dBodP_Table",
          "funo_Table",
          "funw_Table",
          "Cf_Cfinitial_Table",
          "Cfinitial",
          "fai",
          "MaxIter",
          "Tol"},
         {"Pinitial", "Krow_Table", "Krwo_Table", "P_Table", "miuw_Table", "miuo_Table", "Bw_Table",
          "Bo_Table", "funw_Table", "funo_Table", "rouwsc", "rouosc"}},
        {"OilGas",
         [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
             BuildOilGasPseudoPressure(f, grid, 1, table, 25.0);
         },
         "Sg",
         "Sgro",
         "Sorg",
         "Krgo",
         "Krog",
         0.8,
         "Sginitial",
         0.1,
         "KS_Sg_Table",
         "KS_Krgo_Table",
         "KS_Krog_Table",
         "GOR_Table",
         1500.0,
         {{"miuo_Table", miuo(1, g)},
          {"miug_Table", miug},
          {"Bo_Table", bo(1, g)},
          {"Bg_Table", bg},
          {"dBgdP_Table", dbgdp},
          {"dBodP_Table", dbodp(1, g)},
          {"Rso_Table", rso},
          {"dRsodP_Table", drsodp},
          {"Rv_Table", rv},
          {"dRvdP_Table", drvdp}},
         "Krgo_Table",
         "Krog_Table",
         "rougsc",
         "rouosc",
         0.75,
         800.0,
         {"OilGas_method", "Pinitial",
          "Sginitial",     "KS_Sg_Table",
          "KS_Krog_Table", "KS_Krgo_Table",
          "GOR_Table",     "P_Table",
          "miuo_Table",    "miug_Table",
          "Bo_Table",      "Bg_Table",
          "dBgdP_Table",   "dBodP_Table",
          "Rso_Table",     "dRsodP_Table",
          "Rv_Table",      "dRvdP_Table",
          "dVdP_Table",    "funo_Table",
          "fung_Table",    "Cf_Cfinitial_Table",
          "Cfinitial",     "fai",
          "MaxIter",       "Tol"},
         {"Pinitial", "Krgo_Table", "Krog_Table", "miug_Table", "P_Table", "miuo_Table", "Bg_Table",
          "Bo_Table", "Rso_Table", "Rv_Table", "fung_Table", "funo_Table", "rougsc", "rouosc"}},
        {"GasWater",
         [](TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table) {
             BuildGasWaterPseudoPressure(f, grid, 1, table, 25.0);
         },
         "Sw",
         "Swrg",
         "Sgrw",
         "Krwg",
         "Krgw",
         0.7,
         "Swinitial",
         0.3,
         "KS_Sw_Table",
         "KS_Krwg_Table",
         "KS_Krgw_Table",
         "GWR_Table",
         1500.0,
         {{"miuw_Table", miuw(1)},
          {"miug_Table", miug},
          {"Bw_Table", bw(1)},
          {"Bg_Table", bg},
          {"Rsw_Table", rsw},
          {"dBwdP_Table", dbwdp(1)},
          {"dBgdP_Table", dbgdp},
          {"dRswdP_Table", drswdp},
          {"dRvdP_Table", drvdp}},
         "Krwg_Table",
         "Krgw_Table",
         "rouwsc",
         "rougsc",
         1000.0,
         0.75,
         {"GasWater_method",    "Pinitial",    "Swinitial",  "KS_Sw_Table", "KS_Krgw_Table",
          "KS_Krwg_Table",      "GWR_Table",   "P_Table",    "miuw_Table",  "miug_Table",
          "Bw_Table",           "Bg_Table",    "Rsw_Table",  "dBwdP_Table", "dBgdP_Table",
          "dRswdP_Table",       "dRvdP_Table", "dVdP_Table", "funw_Table",  "fung_Table",
          "Cf_Cfinitial_Table", "Cfinitial",   "fai",        "MaxIter",     "Tol"},
         {"Pinitial", "Krgw_Table", "Krwg_Table", "P_Table", "miuw_Table", "miug_Table", "Bw_Table",
          "Bg_Table", "Rsw_Table", "funw_Table", "fung_Table", "rouwsc", "rougsc"}},
    };
}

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

// Whether the request is one of the build's ending: curves, path, pseudo-pressure.
bool EndingRequest(const std::string& id) {
    return id.rfind("Rock_PVT.RP_", 0) == 0 || id.rfind("Saturation.", 0) == 0 ||
           id.rfind("PseudoPressure.", 0) == 0;
}

} // namespace

// The requests each two-phase build sends once its property lists are made,
// compared whole (identifier, every key in its order and every value) with what
// the build must send: with the default curves 23 rock requests over the
// saturation grid, then the saturation path and the pseudo-pressure, nothing
// after; with curve settings the pair's own DATA lists and no rock requests.
TEST(PseudoPressureBuild, TwoPhaseBuildsSendTheirEndingRequests) {
    const TaryDouble grid{10.0, 20.0};
    TaryDouble sat(23);
    for (int i = 0; i < 23; ++i) {
        sat[i] = i / 22.0;
    }
    auto scaled = [&](double c, bool rising) {
        TaryDouble v(23);
        for (int i = 0; i < 23; ++i) {
            v[i] = c * (rising ? i / 22.0 : 1.0 - i / 22.0);
        }
        return v;
    };
    TJson settings = TJson::object();
    for (const TTwoPhaseCase& c : TwoPhaseCases()) {
        settings[c.Pair] =
            TJson{{"DATA1", scaled(c.Scale, true)}, {"DATA2", scaled(c.Scale, false)}};
    }
    for (const TTwoPhaseCase& c : TwoPhaseCases()) {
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

            // Every value the two requests may carry, by key; the property
            // lists by the getters themselves, on an engine of their own.
            TFakePropertyEngine other;
            DistinctProperties(other);
            TFluidProperties props(*other.Dm, doc);
            std::map<std::string, TJson> value;
            value["P_Table"] = TJson(grid);
            for (const auto& [key, get] : c.Properties) {
                value[key] = TJson({get(props, 10.0), get(props, 20.0)});
            }
            for (const char* key : {"funo_Table", "fung_Table", "funw_Table"}) {
                value[key] = TJson({0.9, 0.8});
            }
            value["Cf_Cfinitial_Table"] = TJson({1.1, 1.2});
            value["dVdP_Table"] = TJson({0.01, 0.02});
            value[std::string(c.Pair) + "_method"] = "UnsteadyState";
            value["Pinitial"] = 25.0;
            value[c.Initial] = c.InitialValue;
            value[c.Grid] = TJson(sat);
            // The fake's rock reply is (s, 1 - s): DATA1 rising, DATA2 falling.
            const double scale = withSettings ? c.Scale : 1.0;
            value[c.Data1Key] = TJson(scaled(scale, true));
            value[c.Data2Key] = TJson(scaled(scale, false));
            value[c.Ratio] = TJson({c.RatioValue, c.RatioValue});
            value["Cfinitial"] = 0.0005;
            value["fai"] = 0.2;
            value["MaxIter"] = 10000;
            value["Tol"] = 0.0001;
            value[c.Path2Key] = TJson({0.2, 0.2});
            value[c.Path3Key] = TJson({0.3, 0.3});
            value[c.Density1] = c.Density1Value;
            value[c.Density2] = c.Density2Value;
            auto request = [&](const std::vector<const char*>& keys) {
                TJson r = TJson::object();
                for (const char* key : keys) {
                    EXPECT_TRUE(value.count(key)) << key;
                    r[key] = value[key];
                }
                return r;
            };

            std::vector<std::pair<std::string, TJson>> expected;
            if (!withSettings) {
                for (double s : sat) {
                    expected.emplace_back(std::string("Rock_PVT.RP_") + c.Pair,
                                          TJson{{c.S, s},
                                                {c.R1, 0.1},
                                                {c.R2, 0.1},
                                                {std::string(c.A) + "_max", 1.0},
                                                {std::string(c.B) + "_max", 1.0},
                                                {std::string(c.A) + "_method", "Power_Law"},
                                                {std::string(c.B) + "_method", "Power_Law"},
                                                {std::string(c.A) + "_exponent", 2.0},
                                                {std::string(c.B) + "_exponent", 2.0},
                                                {"Extrapolation", 0.0}});
                }
            }
            expected.emplace_back(std::string("Saturation.") + c.Pair, request(c.PathKeys));
            expected.emplace_back(std::string("PseudoPressure.") + c.Pair, request(c.PseudoKeys));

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
