// The in-window profiles on hand-derived values and on the real buildup
// document of tools/demo-document (a line source in a homogeneous reservoir,
// taken in equivalent time), the saturation look-up, the refusals, and the
// profile window's reply.

#include "tavix/analyses/Profile.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tavix {
namespace {

TaryOilAndWater Table(const std::vector<std::pair<double, double>>& swKro) {
    TaryOilAndWater t;
    for (const auto& [sw, kro] : swKro) {
        t.push_back({std::to_string(sw), "0", std::to_string(kro)});
    }
    return t;
}

// A Corey oil curve of 20 rows, Sw from 0.2 to 0.8: Kro = (1 - (Sw - 0.2)/0.6)^2.
TaryOilAndWater Corey20() {
    std::vector<std::pair<double, double>> rows;
    for (int j = 0; j < 20; ++j) {
        const double sw = 0.2 + 0.6 * j / 19;
        rows.push_back({sw, std::pow(1 - (sw - 0.2) / 0.6, 2)});
    }
    return Table(rows);
}

TProfileInputs Inputs(std::vector<double> t, std::vector<double> D) {
    TProfileInputs in;
    in.q = 10;
    in.mu = 1;
    in.B = 1;
    in.h = 10;
    in.phi = 0.2;
    in.Ct = 1e-3;
    in.Count = static_cast<int>(t.size());
    in.Time = {0};
    in.Time.insert(in.Time.end(), t.begin(), t.end());
    in.Derivative = {0};
    in.Derivative.insert(in.Derivative.end(), D.begin(), D.end());
    in.Table = Table({{0.2, 0.8}, {0.8, 0.0}});
    in.AbsolutePermeability = 0.02;
    return in;
}

TEST(InWindowProfile, WorkedExampleGivesItsPermeabilityRadiusAndSaturation) {
    // q 10, mu 1, B 1, h 10 and D dt = 0.0921 MPa: k = 0.01 um2, and at 1 h
    // with phi 0.2 and Ct 1e-3 the radius 2.802 sqrt(50) = 19.813 m. A negative
    // rate gives the same. A level held from 1 h to 2 h is flat, so the local
    // values are the averages; kr = 0.01 / 0.02 = 0.5 on the two-row table
    // (Kro 0.8 at Sw 0.2, 0 at 0.8) gives Sw 0.2 + 0.6 x 0.3/0.8 = 0.425.
    for (double q : {10.0, -10.0}) {
        TProfileInputs in = Inputs({1.0, 2.0}, {0.0921, 0.0921 / 2});
        in.q = q;
        TInWindowProfiles out;
        TProfileMessage message;
        ASSERT_TRUE(ComputeInWindowProfiles(in, out, message)) << message.Key;
        ASSERT_EQ(out.Count, 2);
        EXPECT_NEAR(out.k[1], 0.01, 1e-12);
        EXPECT_NEAR(out.r[1], 19.813, 5e-4);
        EXPECT_NEAR(out.r[2], 2.802 * std::sqrt(100.0), 1e-9);
        EXPECT_NEAR(out.lambda[1], 0.01, 1e-12);
        EXPECT_NEAR(out.rLambda[1], 19.813, 5e-4);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_NEAR(out.kL[i], 0.01, 1e-12);
            EXPECT_NEAR(out.lambdaL[i], 0.01, 1e-12);
            EXPECT_NEAR(out.Sw[i], 0.425, 1e-12);
            EXPECT_NEAR(out.So[i], 0.575, 1e-12);
        }
    }
}

TEST(InWindowProfile, SaturationLookUpOnTablesOfTwoThreeAndTwentyRows) {
    const double swAt7 = 0.2 + 0.6 * 7 / 19, kroAt7 = std::pow(1 - 7.0 / 19, 2);
    const double kro3 = std::pow(1 - 3.0 / 19, 2), kro4 = std::pow(1 - 4.0 / 19, 2);
    const struct {
        const char* name;
        TaryOilAndWater table;
        double kr, sw;
    } cases[] = {
        // Two rows: linear between them; beyond the table the end row.
        {"two, between", Table({{0.2, 0.8}, {0.8, 0.0}}), 0.4, 0.5},
        {"two, exact", Table({{0.2, 0.8}, {0.8, 0.0}}), 0.8, 0.2},
        {"two, above", Table({{0.2, 0.8}, {0.8, 0.0}}), 1.5, 0.2},
        {"two, below", Table({{0.2, 0.8}, {0.8, 0.0}}), -0.1, 0.8},
        // Three rows: every row counts, the third too.
        {"three, upper pair", Table({{0.2, 0.9}, {0.5, 0.3}, {0.8, 0.0}}), 0.6, 0.35},
        {"three, lower pair", Table({{0.2, 0.9}, {0.5, 0.3}, {0.8, 0.0}}), 0.15, 0.65},
        // Rows in any order are sorted by Kro first.
        {"three, unsorted", Table({{0.5, 0.3}, {0.8, 0.0}, {0.2, 0.9}}), 0.15, 0.65},
        {"twenty, exact", Corey20(), kroAt7, swAt7},
        {"twenty, midway", Corey20(), (kro3 + kro4) / 2, 0.2 + 0.6 * 3.5 / 19},
        {"twenty, above", Corey20(), 1.2, 0.2},
        {"twenty, below", Corey20(), -1.0, 0.8},
    };
    for (const auto& c : cases) {
        TProfileMessage message;
        const std::optional<TKroTable> table = ReadKroTable(c.table, message);
        ASSERT_TRUE(table) << c.name;
        EXPECT_NEAR(SaturationAt(*table, c.kr), c.sw, 1e-5) << c.name;
    }
}

TEST(InWindowProfile, BadInputIsRefusedWithItsValueAndNoProfile) {
    const struct {
        const char* name;
        void (*change)(TProfileInputs&);
        const char* key;
        const char* detail;
    } cases[] = {
        {"thickness", [](TProfileInputs& in) { in.h = 0; }, "message4440", "h"},
        {"viscosity", [](TProfileInputs& in) { in.mu = -1; }, "message4440", "μ"},
        {"porosity", [](TProfileInputs& in) { in.phi = 0; }, "message4440", "φ"},
        {"compressibility", [](TProfileInputs& in) { in.Ct = std::nan(""); }, "message4440", "Ct"},
        {"rate", [](TProfileInputs& in) { in.q = 0; }, "message4440", "q"},
        {"no level",
         [](TProfileInputs& in) {
             in.Derivative = {0, 0.0, -0.1};
         },
         "message4441", ""},
        {"no points", [](TProfileInputs& in) { in.Count = 0; }, "message4441", ""},
        {"one row", [](TProfileInputs& in) { in.Table.resize(1); }, "message4442", "1"},
        {"no rows", [](TProfileInputs& in) { in.Table.clear(); }, "message4442", "0"},
        {"text", [](TProfileInputs& in) { in.Table[1].Kro = "abc"; }, "message4443", "2"},
    };
    for (const auto& c : cases) {
        TProfileInputs in = Inputs({1.0, 2.0}, {0.1, 0.05});
        c.change(in);
        TInWindowProfiles out;
        TProfileMessage message;
        ASSERT_TRUE(ComputeInWindowProfiles(Inputs({1.0, 2.0}, {0.1, 0.05}), out, message));
        EXPECT_FALSE(ComputeInWindowProfiles(in, out, message)) << c.name;
        EXPECT_EQ(message.Key, c.key) << c.name;
        EXPECT_EQ(message.Detail, c.detail) << c.name;
        EXPECT_TRUE(out.Empty()) << c.name; // the earlier profile is gone too
        EXPECT_TRUE(out.k.empty()) << c.name;
    }
}

// The demonstration buildup in equivalent time: the shut-in after a drawdown
// of a line source with skin in a homogeneous reservoir of 0.05 um2.
struct TBuildupFixture {
    TBuildupFixture() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Env.Temp / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
        TDataManager& d = *Session.DataManager();
        const TCurrentState& s = Session.CurrentState;
        d.AnalysisData.ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType, 3,
                                         Session.AnalysisParams);
    }
    test::TDocumentEnv Env;
    TDocumentSession Session;
};

TEST(InWindowProfile, DemoBuildupGivesAFlatProfileOfItsPermeability) {
    TBuildupFixture f;
    const TDataManager& d = *f.Session.DataManager();
    const TData& period = d.AnalysisData.PeriodData;
    ASSERT_GT(period.Count, 20);
    const TDemoReservoir reservoir{};
    TProfileInputs in = ProfileInputs(period, f.Session.AnalysisParams, Corey20(), 0.1);
    EXPECT_DOUBLE_EQ(in.h, reservoir.Thickness);
    EXPECT_DOUBLE_EQ(in.mu, reservoir.Viscosity);
    TInWindowProfiles out;
    TProfileMessage message;
    ASSERT_TRUE(ComputeInWindowProfiles(in, out, message)) << message.Key << message.Detail;
    ASSERT_GT(out.Count, 20);
    // Away from the ends the level is the line source's radial-flow level, as
    // the period record's derivative reads it: its chord over a little more
    // than 0.1 log cycle on each side reads a semilog straight line about 2 %
    // low, so the document's profile lies within 3 %.
    const int n = out.Count;
    for (int i = n / 5; i <= n - n / 5; ++i) {
        EXPECT_NEAR(out.k[i], reservoir.Permeability, 0.03 * reservoir.Permeability) << i;
        EXPECT_NEAR(out.kL[i], reservoir.Permeability, 0.03 * reservoir.Permeability) << i;
        EXPECT_DOUBLE_EQ(out.lambda[i], out.k[i] / reservoir.Viscosity) << i;
        if (i > n / 5) {
            EXPECT_GT(out.r[i], out.r[i - 1]) << i;
        }
        // kr = kL / 0.1 near 0.5 on the Corey table: Sw = 0.2 + 0.6 (1 - sqrt kr)
        // within the table's linear pieces.
        EXPECT_NEAR(out.Sw[i], 0.2 + 0.6 * (1 - std::sqrt(out.kr[i])), 2e-3) << i;
        EXPECT_DOUBLE_EQ(out.So[i], 1 - out.Sw[i]);
    }
}

TEST(InWindowProfile, LineSourceDerivativeGivesAFlatProfileOfItsPermeability) {
    // The exact derivative of the line source, t d(dp)/dt = level exp(-x) with
    // x = phi mu Ct rw^2 / (14.4 k t), so D = that / t; k = 0.03 um2.
    const double k = 0.03, rw = 0.1;
    TProfileInputs in = Inputs({}, {});
    const double level = 1e3 / (86400 * 4 * std::numbers::pi) * in.q * in.mu * in.B / (k * in.h);
    std::vector<double> t, D;
    for (double lg = -3; lg <= 2.01; lg += 0.1) {
        t.push_back(std::pow(10.0, lg));
        D.push_back(level * std::exp(-in.phi * in.mu * in.Ct * rw * rw / (14.4 * k * t.back())) /
                    t.back());
    }
    const TaryOilAndWater table = in.Table;
    in = Inputs(t, D);
    in.Table = table;
    TInWindowProfiles out;
    TProfileMessage message;
    ASSERT_TRUE(ComputeInWindowProfiles(in, out, message)) << message.Key;
    ASSERT_EQ(out.Count, static_cast<int>(t.size()));
    for (int i = 1; i <= out.Count; ++i) {
        EXPECT_NEAR(out.k[i], k, 0.01 * k) << i;
        EXPECT_NEAR(out.kL[i], k, 0.01 * k) << i;
        EXPECT_NEAR(out.lambdaL[i], k / in.mu, 0.01 * k) << i;
    }
}

TEST(ProfileReply, RequestIsBuiltFromThePeriodAndOnlyAGoodReplyIsTaken) {
    TBuildupFixture f;
    const TData& period = f.Session.DataManager()->AnalysisData.PeriodData;
    TWellDataRecord well = f.Session.AnalysisParams;
    well.q() = -50;
    const TJson par = ProfileRequestPar(period, well);
    EXPECT_EQ(par.at("q").get<double>(), 50);
    ASSERT_EQ(par.at("t").size(), static_cast<std::size_t>(period.Count));
    EXPECT_EQ(par.at("dpw").back().get<double>(), period.DPDT_DT[period.Count]);
    EXPECT_EQ(par.at("p").front().get<double>(), period.P[1]);

    TProfileReply reply;
    TProfileMessage message;
    ASSERT_TRUE(ReadProfileReply(
        R"({"message":"done","messagecode":[0],"rn":[1,2],"k_i":[0.01,0.02],"lambda_i":[0.01,0.02],"p":[20,21]})",
        reply, message));
    ASSERT_EQ(reply.rn, (TaryDouble{1, 2}));
    const TProfileReply before = reply;
    for (const char* bad : {
             R"({"message":"\"dpw\" is empty","messagecode":[1]})",
             R"({"messagecode":[0],"rn":[1,2],"k_i":[0.01],"lambda_i":[0.01,0.02],"p":[20,21]})",
             R"({"messagecode":[0],"rn":[],"k_i":[],"lambda_i":[],"p":[]})",
             "not json",
         }) {
        EXPECT_FALSE(ReadProfileReply(bad, reply, message)) << bad;
        EXPECT_EQ(message.Key, "message4444");
        EXPECT_EQ(reply.rn, before.rn) << bad;
        EXPECT_EQ(reply.k_i, before.k_i) << bad;
    }
    ReadProfileReply(R"({"message":"\"dpw\" is empty","messagecode":[1]})", reply, message);
    EXPECT_EQ(message.Detail, "\"dpw\" is empty");
}

} // namespace
} // namespace tavix
