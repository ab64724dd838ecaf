// The multiphase mobility and the pseudo-pressure table against a fake property
// engine: the request sequence of every fluid kind (golden JSON), what is written
// from the answers, and failures that change nothing.

#include "DocumentTestSupport.h"

#include "../../core/tests/FluidPropertyTestSupport.h"
#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/MultiphaseValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tavix {
namespace {

using test::TDocumentEnv;
using testing::TFakePropertyEngine;

// Base values that tell the requests' inputs apart.
void FillBase(TBaseDataManager& base) {
    const std::pair<const char*, double> values[] = {
        {"2.6", 0.3},  {"2.7", 0.2},   {"3.2", 1.1},    {"3.3", 0.9},   {"4.1", 1.25},
        {"4.2", 1.5},  {"4.4", 80},    {"5.1", 1.02},   {"5.2", 0.45},  {"5.34", 2.5},
        {"6.4", 4e-3}, {"6.5", 0.021}, {"7.1", 1.5e-4}, {"32.16", 0.7},
    };
    for (const auto& [code, value] : values)
        base.BaseParams.FindByCode(code)->Value = value;
}

TWellDataRecord Well() {
    TWellDataRecord w;
    w.B() = 1.3;
    w.mu() = 2;
    w[21] = 0.4;
    return w;
}

double BaseOf(const TBaseDataManager& base, const char* code) {
    return base.BaseParams.FindByCode(code)->Value;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MultiphaseValues, RequestsPerFluidKindAndWhatTheAnswersBecome) {
    TDocumentEnv env;
    struct TCase {
        int Kind;
        std::vector<std::string> Ids;
        double Mobility; // base "3.3" afterwards
    };
    // The fake engine answers the mobility requests with 1 unless told otherwise.
    const TCase cases[] = {
        {0, {}, 0.9},
        {1, {}, 0.9},
        {2, {}, 0.9},
        {6, {}, 0.9},
        {3, {"Rock_PVT.RP_OilGas", "Miut.OilGas"}, 3.25},
        {4, {"Rock_PVT.RP_OilWater", "Miut.OilWater"}, 3.25},
        {5, {"Rock_PVT.RP_OilGasWater", "Miut.OilGasWater"}, 3.25},
        {7, {"Rock_PVT.RP_GasWater", "Miut.GasWater"}, 3.25},
        {8, {}, 0.021},
        {9, {}, 0.021},
    };
    TJson sent = TJson::object();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TFakePropertyEngine engine;
        for (const char* id : {"Miut.OilGas", "Miut.OilWater", "Miut.OilGasWater", "Miut.GasWater"})
            engine.Numbers[id] = 3.25;
        TBaseDataManager base;
        FillBase(base);
        TWellDataRecord well = Well();
        ASSERT_TRUE(ComputeMultiphaseParams(base, c.Kind, well, *engine.Dm));
        EXPECT_EQ(engine.Ids(), c.Ids);
        EXPECT_EQ(BaseOf(base, "3.3"), c.Mobility);
        EXPECT_EQ(well.mu(), c.Mobility);
        EXPECT_EQ(BaseOf(base, "3.2"), 1.3) << "the well's volume factor";
        EXPECT_EQ(BaseOf(base, "32.16"), 0.4);
        EXPECT_EQ(well.q(), 10) << "a rate of 0 becomes 10";
        TJson requests = TJson::array();
        for (const std::string& text : engine.Fake.Requests())
            requests.push_back(TJson::parse(text)["par"]);
        sent[std::to_string(c.Kind)] = requests;
        EXPECT_TRUE(env.Notifier.Messages().empty());
    }
    // The inputs of the request table (saturations, defaults, phase values) as sent.
    const TJson& og = sent["3"][0]["BasicPar"];
    EXPECT_EQ(og["Sg"], 0.2);
    EXPECT_EQ(og["Sgro"], 0.1);
    EXPECT_EQ(og["Krgo_max"], 1.0);
    EXPECT_EQ(og["Krog_exponent"], 2.0);
    const TJson& mw = sent["7"][1]["BasicPar"];
    EXPECT_EQ(mw["miug"], 0.021);
    EXPECT_EQ(mw["Rsw"], 2.5);
    EXPECT_EQ(mw["rouwsc"], 1000.0);
    EXPECT_EQ(mw["Sw"], 0.3);

    const std::filesystem::path golden =
        std::filesystem::path(TAVIX_TEST_DATA_DIR) / "multiphase_requests.json";
    const std::string text = sent.dump(1) + "\n";
    if (std::getenv("TAVIX_UPDATE_GOLDEN")) {
        std::ofstream(golden) << text;
    }
    EXPECT_EQ(text, ReadFile(golden));
}

TEST(MultiphaseValues, RelativePermeabilitySettingsFillTheDefaultsGroupByGroup) {
    const TRelPermValues none = ParseRelPermSettings("");
    EXPECT_EQ(none.GasWater.Residual2, 0.1);
    EXPECT_EQ(none.OilGas.Max1, 1);
    EXPECT_EQ(none.OilWater.Exponent2, 2);
    const TRelPermValues s = ParseRelPermSettings(
        R"({"OilGas":{"Sgr":0.05,"KrogMax":0.8,"KrogExponent":3},"GasWater":{"Sgr":0.15}})");
    EXPECT_EQ(s.OilGas.Residual1, 0.05);
    EXPECT_EQ(s.OilGas.Residual2, 0.1);
    EXPECT_EQ(s.OilGas.Max2, 0.8);
    EXPECT_EQ(s.OilGas.Exponent2, 3);
    EXPECT_EQ(s.OilGas.Exponent1, 2);
    EXPECT_EQ(s.GasWater.Residual1, 0.1);
    EXPECT_EQ(s.GasWater.Residual2, 0.15);
    EXPECT_EQ(s.OilWater.Max1, 1);
    for (const char* bad : {"[1,2]", "{\"OilGas\":3}", "{\"OilWater\":{\"Swr\":\"x\"}}", "{"})
        EXPECT_THROW(ParseRelPermSettings(bad), ETavixError) << bad;

    // The settings reach the request.
    TDocumentEnv env;
    TFakePropertyEngine engine;
    TBaseDataManager base;
    FillBase(base);
    base.MultiphaseSettings.TXSQXJson = R"({"OilWater":{"Swr":0.25,"KrowExponent":4}})";
    TWellDataRecord well = Well();
    ASSERT_TRUE(ComputeMultiphaseParams(base, 4, well, *engine.Dm));
    const TJson rp = engine.Last("Rock_PVT.RP_OilWater");
    EXPECT_EQ(rp["Swro"], 0.25);
    EXPECT_EQ(rp["Krow_exponent"], 4.0);
    EXPECT_EQ(rp["Sorw"], 0.1);
}

// A failed request, or settings that cannot be read, change nothing and are
// reported once.
TEST(MultiphaseValues, AFailureKeepsTheValuesAndIsReportedOnce) {
    struct TCase {
        const char* Failing;
        const char* Settings;
    };
    const TCase cases[] = {{"Rock_PVT.RP_OilGas", ""}, {"Miut.OilGas", ""}, {"", "not json"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Failing) + c.Settings);
        TDocumentEnv env;
        TFakePropertyEngine engine;
        if (*c.Failing)
            engine.Failing.insert(c.Failing);
        TBaseDataManager base;
        FillBase(base);
        base.MultiphaseSettings.TXSQXJson = c.Settings;
        TWellDataRecord well = Well();
        const TWellDataRecord before = well;
        EXPECT_FALSE(ComputeMultiphaseParams(base, 3, well, *engine.Dm));
        EXPECT_EQ(well.Fields, before.Fields);
        EXPECT_EQ(BaseOf(base, "3.3"), 0.9);
        EXPECT_EQ(BaseOf(base, "3.2"), 1.1);
        EXPECT_EQ(BaseOf(base, "32.16"), 0.7);
        ASSERT_EQ(env.Notifier.Messages().size(), 1u);
        EXPECT_EQ(env.Notifier.Messages()[0].Text, "计算出错，请调整PVT参数！");
        EXPECT_EQ(env.Notifier.Messages()[0].Caption, "提示");
    }
}

TEST(MultiphaseValues, PseudoPressureTableByFluidKindAndChoice) {
    const TaryDouble grid = {5, 10, 20};
    struct TCase {
        int Kind;
        int Method;          // LiquidAMethod
        const char* Request; // the pseudo-pressure request; empty: none
    };
    const TCase cases[] = {
        {0, 0, "PseudoPressure.Oil"},
        {1, 0, "PseudoPressure.Water"},
        {2, 0, "PseudoPressure.Gas"},
        {6, 0, "PseudoPressure.Gas"},
        {8, 0, "PseudoPressure.OilGas"},
        {9, 0, "PseudoPressure.OilGasWater"},
        {7, 0, "PseudoPressure.GasWater"},
        {2, 1, ""},
        {2, -1, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " method " + std::to_string(c.Method));
        TDocumentEnv env;
        TFakePropertyEngine engine;
        TBaseDataManager base;
        base.BaseParams.FindByCode("2.8")->Value = 15;
        base.BaseParams.FindByCode("6.1")->Value = 0.65;
        base.TestInfos.LiquidAMethod = c.Method;
        base.PseudoPressureTable = {2, {0, 1}, {0, 1}};
        ASSERT_TRUE(PreparePseudoPressureTable(base, c.Kind, grid, *engine.Dm));
        if (*c.Request == 0) {
            EXPECT_EQ(base.PseudoPressureTable.Count, 0);
            EXPECT_TRUE(base.PseudoPressureTable.Pressure.empty());
            EXPECT_EQ(engine.Fake.RequestCount(), 0u);
            continue;
        }
        EXPECT_EQ(engine.Count(c.Request), 1u);
        EXPECT_EQ(engine.Last(c.Request)["Pinitial"], 15.0);
        // The fake engine's pseudo-pressure is p^2, with the origin at index 0.
        EXPECT_EQ(base.PseudoPressureTable.Count, 4);
        EXPECT_EQ(base.PseudoPressureTable.PseudoPressure, (TaryDouble{0, 25, 100, 400}));
    }

    // A failed build keeps the table as it was.
    TDocumentEnv env;
    TFakePropertyEngine engine;
    engine.Failing.insert("PseudoPressure.Gas");
    TBaseDataManager base;
    base.BaseParams.FindByCode("2.8")->Value = 10;
    base.TestInfos.LiquidAMethod = 0;
    const TMPDataRecord before{2, {0, 1}, {0, 3}};
    base.PseudoPressureTable = before;
    EXPECT_FALSE(PreparePseudoPressureTable(base, 2, grid, *engine.Dm));
    EXPECT_EQ(base.PseudoPressureTable.Count, before.Count);
    EXPECT_EQ(base.PseudoPressureTable.PseudoPressure, before.PseudoPressure);
    ASSERT_EQ(env.Notifier.Messages().size(), 1u);
    EXPECT_EQ(env.Notifier.Messages()[0].Text, EPseudoPressureBuildError::MessageText());
}

} // namespace
} // namespace tavix
