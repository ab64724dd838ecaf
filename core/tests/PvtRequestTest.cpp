#include "tavix/core/PvtRequest.h"
#include "tavix/core/TextFile.h"

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"

#include "PvtRequestTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace tavix;

namespace {

TPvtPressureTables TwoPointTables() {
    TPvtPressureTables t;
    t.P = {10.0, 20.0};
    t.miuo = {1.1, 1.2};
    t.miuw = {0.5, 0.6};
    t.miug = {0.02, 0.025};
    t.Bo = {1.3, 1.25};
    t.Bw = {1.01, 1.0};
    t.Bg = {0.01, 0.005};
    t.dBwdP = {-0.0001, -0.0002};
    t.dBodP = {-0.001, -0.002};
    t.funo = {1.0, 0.9};
    t.funw = {1.0, 0.9};
    t.fung = {1.0, 0.9};
    t.Cf_Cfinitial = {1.0, 1.1};
    return t;
}

TPvtPressureTables OnePointTables() {
    TPvtPressureTables t;
    t.P = {10.0};
    t.miuw = {0.5};
    t.miug = {0.02};
    t.miuo = {1.1};
    t.Bw = {1.01};
    t.Bg = {0.01};
    t.Bo = {1.3};
    t.Rsw = {2.0};
    t.Rso = {60.0};
    t.Rv = {0.0001};
    t.dBwdP = {-0.0001};
    t.dBgdP = {-0.001};
    t.dBodP = {-0.002};
    t.dRswdP = {0.1};
    t.dRsodP = {3.0};
    t.dRvdP = {0.00001};
    t.dVdP = {0.0};
    t.funw = {1.0};
    t.fung = {1.0};
    t.funo = {1.0};
    t.Cf_Cfinitial = {1.0};
    return t;
}

class PvtRequestGolden : public ::testing::Test {
protected:
    void SetUp() override {
        Dm = std::make_unique<TdmModel>(Fake, Tmp / "log.txt");
        std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/pvt/pvt_requests_golden.json");
        Golden = TJson::parse(in);
    }

    // Gives the case's reply, runs the call and compares the request it sent.
    void Case(const std::string& name, const std::function<void()>& call) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Golden.contains(name));
        Fake.SetAnswer("PVT", Golden[name]["reply"].dump());
        Fake.ClearRequests();
        call();
        ASSERT_EQ(Fake.RequestCount(), 1u);
        tavix::testing::ExpectSameJson(Fake.LastRequest(), Golden[name]["request"], "");
    }

    tavix::test::TTempDir Tmp;
    TFakePythonRunner Fake;
    std::unique_ptr<TdmModel> Dm;
    TJson Golden;
};

} // namespace

TEST_F(PvtRequestGolden, SingleValueRequests) {
    TdmModel& dm = *Dm;
    Case("OilMo", [&] { EXPECT_EQ(PvtOilMo(dm, "DeadOil", "Whitson", 0.85), 250.5); });
    Case("OilBoSaturated", [&] {
        EXPECT_EQ(PvtOilBoSaturated(dm, "SaturatedOil", "Standing-Vasquez-Beggs", 0.85, 0.7, 80.0,
                                    60.0, 353.15, 20.0, 25.0, 30.0, 0.5),
                  1.25);
    });
    // MaxIter of the z-factor request is an integer, Tol a number.
    Case("GasZ", [&] {
        EXPECT_EQ(PvtGasZ(dm, "DryGas", "DAK", 4.6, 200.0, 353.15, 20.0, 10000, 0.0001), 0.9);
    });
    // The critical temperature of N2 goes out in kelvin, the reply comes back in
    // degrees Celsius.
    Case("GasTpcComposition", [&] {
        EXPECT_NEAR(PvtGasTpcComposition(dm, "CondensateGas", "Compositionpt", {1.0}), -73.15,
                    1e-12);
    });
    Case("GasPpcComposition", [&] {
        EXPECT_EQ(PvtGasPpcComposition(dm, "DryGas", "Compositionpt", {0.1, 0.2, 0.7}), 4.5);
    });
    // "Mi" is sent at the positions of "yi" only.
    Case("GasPd", [&] {
        EXPECT_EQ(
            PvtGasPd(dm, "CondensateGas", "Nemeth-Kennedy", 373.15, {0.5, 0.5}, {28.0, 44.0, 99.0}),
            29.2);
    });
    // The condensate-gas ratio names its method "rg_method".
    Case("GasCgrSeparator", [&] {
        EXPECT_EQ(
            PvtGasCgrSeparator(dm, "CondensateGas", "Whitson", 0.78, 120.0, 5000.0, 2.0, 30.0),
            180.0);
    });
    Case("TotalCompressibility", [&] {
        EXPECT_EQ(
            PvtTotalCompressibility(dm, "Define", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14),
            0.002);
    });
    Case("MiutOilGasWater", [&] {
        EXPECT_EQ(PvtMiutOilGasWater(dm, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                     18, 19, 20),
                  42.0);
    });
}

TEST_F(PvtRequestGolden, RelativePermeabilityRequests) {
    TdmModel& dm = *Dm;
    Case("RpOilGas", [&] {
        double krgo = -1.0;
        double krog = -1.0;
        PvtRockRpOilGas(dm, 0.3, 0.1, 0.2, 1.0, 0.9, 2.0, 3.0, 0.0, krgo, krog);
        EXPECT_EQ(krgo, 0.04);
        EXPECT_EQ(krog, 0.5);
    });
    Case("RpOilGasWater", [&] {
        const TPvtRelPerm3 r = PvtRockRpOilGasWater(dm, 0.3, 0.1, 0.2, 1.0, 0.9, 2.0, 3.0, 0.4,
                                                    0.15, 0.25, 0.8, 1.0, 2.5, 1.5);
        EXPECT_EQ(r.Kro, 0.1);
        EXPECT_EQ(r.Krgo, 0.2);
        EXPECT_EQ(r.Krog, 0.3);
        EXPECT_EQ(r.Krwo, 0.4);
        EXPECT_EQ(r.Krow, 0.5);
    });
}

TEST_F(PvtRequestGolden, TableRequests) {
    TdmModel& dm = *Dm;
    Case("SaturationOilWater", [&] {
        const Tary2Double r =
            PvtSaturationOilWater(dm, 25.0, 0.3, {0.0, 0.5, 1.0}, {0.0, 0.2, 1.0}, {1.0, 0.3, 0.0},
                                  {1.0, 1.0}, TwoPointTables(), 0.0005, 0.2, 10000, 0.0001);
        EXPECT_EQ(r, (Tary2Double{{0.3, 0.31}, {0.1, 0.12}, {0.8, 0.7}}));
    });
    Case("SaturationOilGasWater", [&] {
        TPvtSaturationTables3 rp;
        rp.KSS_Sg_Table = {0.0, 1.0};
        rp.KSS_Sw_Table = {0.0, 1.0};
        rp.KSS_Krog_Table = {1.0, 0.0};
        rp.KSS_Krgo_Table = {0.0, 1.0};
        rp.KSS_Krow_Table = {1.0, 0.0};
        rp.KSS_Krwo_Table = {0.0, 1.0};
        rp.KSS_Kro_Table = {{1.0, 0.5}, {0.5, 0.0}};
        rp.RP3par = TJson{{"Sg", 0.1}, {"Kro_method", "Stone I"}};
        const Tary2Double r =
            PvtSaturationOilGasWater(dm, rp, {1500.0}, {1.0}, {1500.0}, OnePointTables(), 25.0, 0.1,
                                     0.3, 0.0005, 0.2, 10000, 0.0001);
        EXPECT_EQ(r.size(), 5u);
        EXPECT_EQ(r[4], TaryDouble{0.2});
    });
    Case("PseudoPressureGas", [&] {
        EXPECT_EQ(PvtPseudoPressureGas(dm, 25.0, TwoPointTables()), (TaryDouble{4.5, 16.0}));
    });
    Case("PseudoPressureOilGasWater", [&] {
        EXPECT_EQ(PvtPseudoPressureOilGasWater(dm, {0.3}, {0.2}, {0.1}, OnePointTables(), 25.0),
                  TaryDouble{7.5});
    });
}

TEST_F(PvtRequestGolden, FailuresAreErrorsNotZeros) {
    TdmModel& dm = *Dm;
    // No answer at all.
    Fake.SetFailure("PVT", "module raised");
    EXPECT_THROW(PvtOilMo(dm, "DeadOil", "Whitson", 0.85), EPvtRequestError);
    // Answers without a usable "R".
    for (const char* answer : {R"({"X": 1})", R"({"R": null})", R"({"R": "1.0"})", "[1, 2]"}) {
        Fake.SetAnswer("PVT", answer);
        EXPECT_THROW(PvtOilMo(dm, "DeadOil", "Whitson", 0.85), EPvtRequestError) << answer;
    }
    // The output list stays as the caller had it.
    TaryDouble kept{1.0, 2.0};
    Fake.SetFailure("PVT", "no engine");
    EXPECT_THROW(kept = PvtPseudoPressureGas(dm, 25.0, TwoPointTables()), EPvtRequestError);
    EXPECT_EQ(kept, (TaryDouble{1.0, 2.0}));
    // A list reply with too few elements or an element without value.
    double a = -1.0;
    double b = -1.0;
    Fake.SetAnswer("PVT", R"({"R": [0.4]})");
    EXPECT_THROW(PvtRockRpOilWater(dm, 0.5, 0.1, 0.1, 1, 1, 2, 2, 0, a, b), EPvtRequestError);
    Fake.SetAnswer("PVT", R"({"R": [0.4, null]})");
    EXPECT_THROW(PvtRockRpOilWater(dm, 0.5, 0.1, 0.1, 1, 1, 2, 2, 0, a, b), EPvtRequestError);
    EXPECT_EQ(a, -1.0);
    // A two-phase saturation reply with 4 lists.
    Fake.SetAnswer("PVT", R"({"R": [[1], [2], [3], [4]]})");
    EXPECT_THROW(PvtSaturationOilWater(dm, 25.0, 0.3, {0.0, 1.0}, {0.0, 1.0}, {1.0, 0.0},
                                       {1.0, 1.0}, TwoPointTables(), 0.0005, 0.2, 10000, 0.0001),
                 EPvtRequestError);
}

TEST_F(PvtRequestGolden, ShortInputListsAreRejectedBeforeSending) {
    TdmModel& dm = *Dm;
    Fake.SetAnswer("PVT", R"({"R": [1.0, 2.0]})");
    Fake.ClearRequests();
    TPvtPressureTables t = TwoPointTables();
    t.Bg = {0.01};
    EXPECT_THROW(PvtPseudoPressureGas(dm, 25.0, t), ETavixError);
    EXPECT_THROW(PvtGasPd(dm, "CondensateGas", "Nemeth-Kennedy", 373.15, {0.5, 0.5}, {28.0}),
                 ETavixError);
    TaryDouble thirteen(13, 0.0);
    EXPECT_THROW(PvtGasTpcComposition(dm, "CondensateGas", "Compositionpt", thirteen), ETavixError);
    EXPECT_EQ(Fake.RequestCount(), 0u);
}

// What a failed property request tells the user is the program's message, in
// the words of the program: the module's exception and the unreadable answer
// are kept in the log, never in the text a message box shows.
TEST_F(PvtRequestGolden, FailuresTellTheProgramsMessage) {
    TdmModel& dm = *Dm;
    Fake.SetFailure("PVT", "Python 模块出错 (PVT): ZeroDivisionError: float division by zero");
    try {
        PvtOilMo(dm, "DeadOil", "Whitson", 0.85);
        ADD_FAILURE() << "no error";
    } catch (const EPvtRequestError& e) {
        EXPECT_EQ(std::string(e.what()), PythonFailureText(TPythonFailure::Failed));
    }
    EXPECT_NE(ReadFileBytes(Tmp / "log.txt").find("ZeroDivisionError"), std::string::npos);
    Fake.SetAnswer("PVT", R"({"R": "1.0"})");
    try {
        PvtOilMo(dm, "DeadOil", "Whitson", 0.85);
        ADD_FAILURE() << "no error";
    } catch (const EPvtRequestError& e) {
        EXPECT_EQ(std::string(e.what()), PythonFailureText(TPythonFailure::Unreadable));
        EXPECT_EQ(std::string(e.what()).find("fluid-property"), std::string::npos);
    }
}

TEST(PvtRequestReply, ReadersOfTheReplyText) {
    EXPECT_EQ(PvtReadNumber("X", R"({"R": 3.5, "other": 1})"), 3.5);
    EXPECT_EQ(PvtReadNumber("X", R"({"R": 2})"), 2.0);
    EXPECT_THROW(PvtReadNumber("X", ""), EPvtRequestError);
    EXPECT_THROW(PvtReadNumber("X", "not json"), EPvtRequestError);
    EXPECT_EQ(PvtReadList("X", R"({"R": []})"), TaryDouble{});
    EXPECT_THROW(PvtReadList("X", R"({"R": [1.0]})", 2), EPvtRequestError);
    EXPECT_THROW(PvtReadList("X", R"({"R": 1.0})"), EPvtRequestError);
    EXPECT_EQ(PvtReadLists("X", R"({"R": [[1], [], [2, 3]]})", 3),
              (Tary2Double{{1.0}, {}, {2.0, 3.0}}));
    EXPECT_THROW(PvtReadLists("X", R"({"R": [[1], [2]]})", 3), EPvtRequestError);
    EXPECT_THROW(PvtReadLists("X", R"({"R": [[1], 2, [3]]})", 3), EPvtRequestError);
}

TEST(PvtRequestComponents, CriticalValuesOfTheComponentTable) {
    ASSERT_EQ(PvtComponents.size(), 12u);
    // C7+ carries n-heptane's critical point: 396.8 psia and 512.7 F.
    EXPECT_NEAR(PvtComponents[11].CriticalPressurePsia, 396.8, 0.1);
    EXPECT_NEAR(PvtComponents[11].CriticalTemperatureF, 512.7, 0.1);
    // Methane: 667.0 psia, -116.6 F.
    EXPECT_NEAR(PvtComponents[3].CriticalPressurePsia, 667.0, 0.1);
    EXPECT_NEAR(PvtComponents[3].CriticalTemperatureF, -116.65, 0.01);
    // Critical temperatures rise along the alkanes C1 .. C7+.
    for (int i = 4; i < 12; ++i) {
        EXPECT_GT(PvtComponents[i].CriticalTemperatureF, PvtComponents[i - 1].CriticalTemperatureF)
            << i;
    }
}
