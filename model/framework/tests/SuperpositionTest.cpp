// Rate superposition and pressure-history simulation against sums of line-source
// solutions (E1 tables written by scipy), the threshold-gradient response table,
// and the time grids.

#include "ContractTestModels.h"
#include "FrameworkTestSupport.h"

#include "tavix/model/Superposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
namespace {

std::vector<std::pair<double, double>> ReadPairs(const std::string& name) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/" + name);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const auto comma = line.find(',');
        rows.emplace_back(std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1)));
    }
    return rows;
}

// A well on which one hour is one unit of tD with k = 0.01 um2:
// 3.6 x 0.01 / (0.2 x 1 x 0.18 x 1^2) = 1.
TWellDataRecord UnitTimeWell() {
    TWellDataRecord well;
    well.phi() = 0.2;
    well.mu() = 1.0;
    well.Ct() = 0.18;
    well.rw() = 1.0;
    well.h() = 10.0;
    well.B() = 1.2;
    well.q() = 20.0;
    return well;
}

TTestDataRecord History(std::vector<double> times, std::vector<double> rates) {
    TTestDataRecord h;
    h.Count = static_cast<int>(times.size());
    h.Time = {0.0};
    h.Value = {0.0};
    h.Time.insert(h.Time.end(), times.begin(), times.end());
    h.Value.insert(h.Value.end(), rates.begin(), rates.end());
    return h;
}

class Superposition : public ::testing::Test {
protected:
    void SetUp() override {
        Model = NewModel<test::TLineSourceTestModel>();
        Model->Params[0].Value = 0.01;
        ASSERT_NEAR(Model->TimeFactor(Well), 1.0, 1e-12);
    }
    test::TFrameworkData Data;
    TWellDataRecord Well = UnitTimeWell();
    std::unique_ptr<test::TLineSourceTestModel> Model;
};

// 20 m3/d from 0 to 10 h, then 5 m3/d (a later change at 50 h must not count
// before it): the general superposition against the E1 sum.
TEST_F(Superposition, TwoRateHistoryMatchesLineSourceSum) {
    const TTestDataRecord history = History({10.0, 50.0, 80.0}, {20.0, 5.0, 0.0});
    const TTestDataRecord period;
    const auto rows = ReadPairs("superposition_reference.csv");
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& [x, expected] : rows) {
        if (x > 50.0) {
            continue;
        }
        const double p = Model->PressureResponse(1, 1, x, 1, history, period, Well);
        EXPECT_NEAR(p, expected, 3e-3 * expected) << "x = " << x;
    }
    // Past 50 h the third rate counts: the table (two rates only) no longer holds.
    const double at100 = Model->PressureResponse(1, 1, 100.0, 1, history, period, Well);
    EXPECT_LT(at100, rows.back().second - 0.1);
}

TEST_F(Superposition, SimulatedHistoryMatchesLineSourceSum) {
    // Rates 20, 20 (unchanged: adds nothing), 8, 0 on 0-5, 5-12, 12-20, 20-30 h.
    const TTestDataRecord history = History({0, 5, 12, 20, 30}, {0, 20, 20, 8, 0});
    Model->Params.FindBySymbol("pi")->MatchValue = 30.0;
    const TTestDataRecord sim = SimulatePressureHistory(*Model, Well, history);
    const auto rows = ReadPairs("simulation_reference.csv");
    ASSERT_EQ(sim.Count, static_cast<int>(rows.size()));
    ASSERT_EQ(sim.Count, 401);
    for (int j = 1; j <= sim.Count; ++j) {
        const auto& [t, p] = rows[static_cast<std::size_t>(j) - 1];
        ASSERT_NEAR(sim.Time[static_cast<std::size_t>(j)], t, 1e-9 * std::max(1.0, t));
        const double value = sim.Value[static_cast<std::size_t>(j)];
        ASSERT_TRUE(std::isfinite(value)) << "t = " << t;
        // 0.3 % of the pressure drop, and 3e-4 MPa for the steep start of each
        // line source (tD below 0.3), where eight Stehfest terms are poor.
        EXPECT_NEAR(value, p, 3e-3 * (30.0 - p) + 3e-4) << "t = " << t;
    }
}

TEST_F(Superposition, BadInputGivesClearErrors) {
    TTestDataRecord shortArrays = History({0, 5}, {0, 20});
    shortArrays.Count = 5;
    EXPECT_THROW(SimulatePressureHistory(*Model, Well, shortArrays), std::invalid_argument);
    EXPECT_THROW(Model->PressureResponse(1, 1, 1.0, 1, shortArrays, {}, Well),
                 std::invalid_argument);
    EXPECT_EQ(SimulatePressureHistory(*Model, Well, History({0}, {0})).Count, 0);

    struct TNoPi : test::TLineSourceTestModel {
        void DefineParams() override {} // a model without fit parameters ...
    };
    auto noPi = NewModel<TNoPi>();
    noPi->Params.FindBySymbol("pi")->Symbol = "p0"; // ... and "17.20" not named "pi"
    EXPECT_THROW(SimulatePressureHistory(*noPi, Well, History({0, 5}, {0, 20})),
                 std::invalid_argument);
}

// The threshold-gradient table on a model with pD(x) = 1 - exp(-x), x = tD/CD.
TEST(ThresholdGradientResponse, TableOfTestKindsAndPlots) {
    test::TFrameworkData data;
    struct TModelX : test::THomogeneousTestModel {
        void DefineIdentity() override { ModelCode = "ABABBAAAAA"; }
        double LaplaceSolution(double s) override { return 1.0 / (s * (s + 1.0)); }
    };
    auto model = NewModel<TModelX>();
    model->Params[0].Value = 0.01;
    model->DimensionlessParams[0].Value = 2.0;
    TWellDataRecord well = UnitTimeWell(); // tf = 1/h
    well.tp() = 3.0;
    const auto DP = [](double x) { return 1.0 - std::exp(-x); };
    // Periods: 10 m3/d up to 4 h, 6 m3/d up to 9 h, shut-in up to 20 h.
    const TTestDataRecord history = History({4.0, 9.0, 20.0}, {10.0, 6.0, 0.0});
    const double x = 0.7;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tpD = 3.0 / 2.0;
    const double horner = DP(tpD) + DP(x) - DP(x + tpD);
    // Multirate sum for period 3: w_i = (Q[i] - Q[i-1])/(Q[2] - Q[3]), u_i = (T[3] - T[i])/CD.
    double multirate = DP(x);
    const double Q[] = {0.0, 10.0, 6.0, 0.0};
    const double T[] = {0.0, 4.0, 9.0, 20.0};
    for (int i = 1; i <= 2; ++i) {
        const double w = (Q[i] - Q[i - 1]) / (Q[2] - Q[3]);
        const double u = (T[3] - T[i]) / 2.0;
        multirate += w * (DP(u) - DP(x + u));
    }
    struct TCase {
        int Kind, Plot;
        double Expected;
    };
    const TCase cases[] = {
        {1, 1, DP(x)},     {1, 2, nan},        {2, 3, DP(x)},      {2, 4, nan},
        {3, 1, multirate}, {3, 2, nan},        {3, 5, DP(x) / 20}, {4, 2, horner},
        {4, 3, horner},    {4, 4, DP(x) / 20}, {4, 6, nan},        {5, 1, nan},
    };
    for (const TCase& c : cases) {
        const double p = model->PressureResponse(c.Plot, 3, x, c.Kind, history, {}, well);
        if (std::isnan(c.Expected)) {
            EXPECT_TRUE(std::isnan(p)) << c.Kind << "/" << c.Plot;
        } else {
            EXPECT_NEAR(p, c.Expected, 3e-3) << c.Kind << "/" << c.Plot;
        }
    }
    // Equal rates at the start of the period: nothing to normalise by.
    const TTestDataRecord flat = History({4.0, 9.0}, {10.0, 10.0});
    EXPECT_TRUE(std::isnan(model->PressureResponse(1, 2, x, 3, flat, {}, well)));
}

TEST(TimeGrids, RefineAndSubdivide) {
    const TaryDouble grid = RefineTimeGrid({0.0, 0.0, 10.0, 20.0}, 100);
    ASSERT_EQ(grid.size(), 202u); // 201 points from index 1
    EXPECT_EQ(grid[1], 0.0);
    EXPECT_EQ(grid[101], 10.0);
    EXPECT_EQ(grid[201], 20.0);
    for (std::size_t j = 2; j <= 201; ++j) {
        EXPECT_GT(grid[j], grid[j - 1]) << j;
    }

    const TaryDouble sub = LogSubdivideInterval(100, 0.0, 0.5);
    ASSERT_EQ(sub.size(), 102u);
    EXPECT_NEAR(sub[2], 1.064e-5, 0.001e-5);
    EXPECT_NEAR(sub[100], 0.0047, 0.0001);
    EXPECT_EQ(sub[101], 0.5);

    // A tiny interval keeps its points inside and increasing; an empty or reversed
    // one repeats its start.
    const TaryDouble tiny = LogSubdivideInterval(10, 1.0, 1.0 + 1e-6);
    for (std::size_t j = 2; j <= 11; ++j) {
        EXPECT_GT(tiny[j], tiny[j - 1]) << j;
    }
    const TaryDouble empty = LogSubdivideInterval(10, 2.0, 2.0);
    EXPECT_EQ(empty[5], 2.0);
    EXPECT_EQ(LogSubdivideInterval(0, 1.0, 2.0).size(), 3u);
    EXPECT_EQ(RefineTimeGrid({0.0, 1.0}, 100).size(), 1u);
}

} // namespace
} // namespace tavix
