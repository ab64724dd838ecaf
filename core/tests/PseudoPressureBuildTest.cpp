#include "tavix/core/PseudoPressureBuild.h"

#include "tavix/core/FluidProperty.h"

#include "FluidPropertyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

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
