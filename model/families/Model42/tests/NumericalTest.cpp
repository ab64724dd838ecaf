// The numerical models (TModel4203 low-velocity flow with its moving front,
// TModel4204 and 4205 stress-sensitive in a closed and a constant-pressure
// circle) through the real embedded interpreter and the repository's Gastrel:
// the contract, their curves and a two-rate response against Gastrel's own
// solves (tables of tools/oracles/numerical.py), the conversion against
// Gastrel's Dimensionless_Function, the rate as the reference rate, the curve
// between the grid's nodes against the mpmath well without stress sensitivity,
// the failures through a fake runner, and a synthetic drawdown fitted through
// the numerical-model process with the model's identifier.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h).

#include "ContractTest.h"
#include "EmbeddedRunnerTestSupport.h"
#include "MemberChecks.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/families/Model42/Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;
using namespace tavix::lundertest;

TSuiteRunner& Gastrel() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-numerical",
                               .ModuleRoots = RepositoryModuleRoots(false),
                               .MakeLogFolder = true});
    return suite;
}

// A numerical model made with the bridge.
std::unique_ptr<TNumericalMember> MakeWith(std::string_view cls, TdmModel* bridge) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    auto model = TModelFactory().CreateModel(std::string(entry->Code), {.Python = bridge});
    if (dynamic_cast<TNumericalMember*>(model.get()) == nullptr) {
        ADD_FAILURE() << cls << " is no numerical model";
        return nullptr;
    }
    return std::unique_ptr<TNumericalMember>(static_cast<TNumericalMember*>(model.release()));
}

// The suite's bridge over the embedded runner.
struct TBridge {
    explicit TBridge(TEmbeddedPythonRunner& runner)
        : Borrowed(runner), Model(Borrowed, Gastrel().Config().LogFileName) {}
    TBorrowedRunner Borrowed;
    TdmModel Model;
};

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::stringstream stream(text);
    std::string item;
    while (stream >> item) {
        out.push_back(std::stod(item));
    }
    return out;
}

TEST(Model42Numerical, ContractThroughTheEmbeddedInterpreter) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    for (const char* cls : {"TModel4203", "TModel4204", "TModel4205"}) {
        auto model = MakeWith(cls, &bridge.Model);
        model->Params[0].Value = 0.05; // a permeability for the time factor
        EXPECT_TRUE(model->NumericalModel);
        ExpectModelContract(*model);
        // One solve serves the curve from tD 1e-3 to 1e8 (the contract's own
        // times); the single-rate responses read the same table.
        EXPECT_EQ(model->RequestCount(), 1) << cls;
    }
}

// The committed tables were written by Gastrel's solvers on another machine,
// and a numerical solve does not repeat to the last digits across processors,
// SIMD paths (NumPy's exp) or LAPACK builds. Each output time is one implicit
// step, a tridiagonal solve (dgtsv) of Skeel condition number up to 2.5e5: for
// the stress-sensitive circles the rounding moves pD by at most the sum of
// cond * 1.1e-16 over the steps, 3.1e-10 here. Where the permeability at the
// well collapses (gammaD * pD near 20 and beyond) the coefficients feed the
// rounding back: runs with every exp and solve perturbed by an ulp spread by up
// to 1e-10 there, the moving front's by 1e-13, the histories' by 5e-12. Hence
// 1e-9 against the tables; the program's own road is held to the last digits
// against the same solve on this machine.
constexpr double kOtherMachineSolve = 1e-9;

// Gastrel's PwD_Function on the grid's nodes at unit rate, asked directly with
// the solver's own names of the values (a row's "code=value" text).
std::vector<double> GastrelsGridSolve(TdmModel& bridge, const std::string& cls,
                                      const std::map<std::string, double>& values) {
    static const std::map<std::string, std::string> names = {
        {"17.2", "S"}, {"17.1", "CD"}, {"60.35", "gammaD"}, {"60.36", "reD"}, {"60.34", "lmdD"}};
    TJson par = TJson::object();
    for (const auto& [code, value] : values) {
        par[names.at(code)] = value;
    }
    std::vector<double> grid;
    for (int k = Model42::LowestNode; k <= Model42::HighestNode; ++k) {
        grid.push_back(Model42::GridNode(k));
    }
    std::string text;
    const std::string id = Make(cls)->PythonModelId;
    EXPECT_TRUE(bridge.Send(
        GastrelNumericalPwDRequest(id, par, grid, std::vector<double>(grid.size(), 1.0)), text));
    const TJson reply = ParseJsonText(text).value_or(TJson());
    const TJson pwD = reply.is_object() && reply.contains("pwD") ? reply["pwD"] : TJson();
    std::vector<double> out;
    for (const TJson& v : pwD) {
        out.push_back(v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN());
    }
    EXPECT_EQ(out.size(), grid.size()) << cls << " " << text.substr(0, 300);
    return out;
}

// The program's curve is Gastrel's PwD_Function at the grid's nodes, to the
// last digits against the solve on this machine (one solver, one physics) and
// within the solve's rounding against the committed table; where the solver
// gives no finite value the curve has none and says so.
TEST(Model42Numerical, CurvesAreGastrelsSolves) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    std::map<std::string, std::unique_ptr<TNumericalMember>> models;
    std::map<std::string, std::vector<double>> fresh;
    int rows = 0;
    int none = 0;
    for (const auto& row : ReadCsvRows("numerical_curves.csv")) {
        auto& model = models[row[0] + row[1]];
        if (!model) {
            model = MakeWith(row[0], &bridge.Model);
            SetAll(*model, ParseValues(row[1]));
            fresh[row[0] + row[1]] = GastrelsGridSolve(bridge.Model, row[0], ParseValues(row[1]));
        }
        const double tD = std::stod(row[2]);
        const double p = model->DimensionlessPressure(tD);
        const auto node = static_cast<std::size_t>(
            std::lround(Model42::NodesPerDecade * std::log10(tD)) - Model42::LowestNode);
        const std::vector<double>& here = fresh[row[0] + row[1]];
        ASSERT_LT(node, here.size()) << tD;
        if (row[3] == "None") {
            EXPECT_TRUE(std::isnan(p)) << row[0] << " " << row[1] << " at " << tD;
            EXPECT_TRUE(std::isnan(here[node])) << row[0] << " " << row[1] << " at " << tD;
            EXPECT_NE(model->Status.find("no finite pressure"), std::string::npos) << model->Status;
            ++none;
        } else {
            const double expected = std::stod(row[3]);
            EXPECT_NEAR(p, expected, kOtherMachineSolve * std::abs(expected))
                << row[0] << " " << row[1] << " at " << tD << ": " << model->Status;
            // The same solve here: only the reading at the node rounds.
            EXPECT_NEAR(p, here[node], 1e-14 * std::abs(here[node]))
                << row[0] << " " << row[1] << " at " << tD << ": " << model->Status;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 192);
    EXPECT_EQ(none, 8);
    for (const auto& [key, model] : models) {
        EXPECT_EQ(model->RequestCount(), 1) << key;
    }
}

// A rate change: the response is Gastrel's solve of that history (its periods'
// nodes restart the grid's offsets at their starts), not a superposition of the
// unit curve; and a single rate at the record's rate reads the unit table.
TEST(Model42Numerical, TwoRateResponseIsGastrelsSolveOfThatHistory) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    const TWellDataRecord well = ContractWellData();
    int rows = 0;
    for (const auto& row : ReadCsvRows("numerical_history.csv")) {
        auto model = MakeWith(row[0], &bridge.Model);
        model->Params[0].Value = 0.05;
        SetAll(*model, ParseValues(row[1]));
        const double tf = model->TimeFactor(well);
        const std::vector<double> starts = Numbers(row[2]);
        const std::vector<double> rates = Numbers(row[3]);
        TTestDataRecord history;
        history.Count = 2;
        history.Time = {0.0, starts[1] / tf, 1e30};
        history.Value = {0.0, rates[0] * well.q(), rates[1] * well.q()};
        const double tD = std::stod(row[4]);
        const double expected = std::stod(row[5]);
        const double p = model->PressureResponse(1, 1, tD, 1, history, history, well);
        // The table's solve, on another machine: see kOtherMachineSolve.
        EXPECT_NEAR(p, expected, kOtherMachineSolve * std::abs(expected) + 1e-15)
            << row[0] << " at " << tD << ": " << model->Status;
        // Superposing the unit curve is another (wrong) answer after the change.
        if (tD > 2.0 * starts[1] && rates[1] > 0.0) {
            const double superposed =
                model->DimensionlessPressure(tD) +
                (rates[1] - rates[0]) * model->DimensionlessPressure(tD - starts[1]);
            EXPECT_GT(std::abs(superposed - p), 1e-4 * p) << tD;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 146);
}

// Gastrel's Dimensionless_Function with the record's rate as the reference rate:
// "C0t" is the time factor, "C0p" the pressure factor times |q| (Gastrel's unit
// rate is 1 m3/d), CD, S and reD the same, gammaD and lmdD scaled by |q|.
TEST(Model42Numerical, ConversionIsGastrelsDimensionlessFunction) {
    std::map<std::string, std::map<std::string, double>> reference;
    std::map<std::string, std::pair<std::string, std::string>> inputs;
    for (const auto& row : ReadCsvRows("numerical_conversions.csv")) {
        reference[row[0]][row[3]] = std::stod(row[4]);
        inputs[row[0]] = {row[1], row[2]};
    }
    ASSERT_EQ(reference.size(), 3u);
    for (const auto& [cls, values] : reference) {
        for (double q : {1.0, 20.0}) {
            SCOPED_TRACE(cls + " q " + std::to_string(q));
            auto model = Make(cls);
            const std::vector<double> x = Numbers(inputs[cls].first);
            const std::map<std::string, double> basic = ParseValues(inputs[cls].second);
            TWellDataRecord well;
            well.phi() = basic.at("phi");
            well.mu() = basic.at("miu");
            well.Ct() = basic.at("Ct");
            well.B() = basic.at("B");
            well.rw() = basic.at("rw");
            well.h() = basic.at("h");
            well.q() = q;
            for (std::size_t i = 0; i < x.size(); ++i) {
                model->Params[static_cast<int>(i)].Value = x[i];
            }
            model->Params[0].Value = x[0] / 1000.0; // mD to um2
            model->ToDimensionless(well);
            const auto expect = [&](const char* code, double value) {
                EXPECT_NEAR(FindEntry(*model, code)->Value, value, 1e-13 * std::abs(value)) << code;
            };
            EXPECT_NEAR(model->TimeFactor(well), values.at("C0t"), 1e-13 * values.at("C0t"));
            EXPECT_NEAR(model->PressureFactor(well) * q, values.at("C0p"),
                        1e-13 * values.at("C0p"));
            expect("17.1", values.at("CD"));
            expect("17.2", values.at("S"));
            if (values.count("gammaD") != 0) {
                expect("60.35", values.at("gammaD") * q);
                expect("60.36", values.at("reD"));
            } else {
                expect("60.34", values.at("lmdD") / q);
            }
            // And back.
            for (int i = 1; i < model->Params.Count() - 1; ++i) {
                model->Params[i].Value = 0.0;
            }
            model->FromDimensionless(well);
            for (std::size_t i = 1; i < x.size(); ++i) {
                EXPECT_NEAR(model->Params[static_cast<int>(i)].Value, x[i], 1e-12 * std::abs(x[i]));
            }
        }
    }
}

// The two conventions are one physics: the pressure drop of the program's unit
// rate on its pressure factor is Gastrel's solve at 20 m3/d on its unit-rate
// factor, though the stress-sensitive problem is not linear in the rate.
TEST(Model42Numerical, RateAsReferenceRateIsOnePhysics) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    TWellDataRecord well = ContractWellData();
    auto model = MakeWith("TModel4204", &bridge.Model);
    const std::vector<double> fit = {0.02, 2.0, 0.05, 0.05, 150.0};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        model->Params[static_cast<int>(i)].Value = fit[i];
    }
    model->ToDimensionless(well);
    const double pf = model->PressureFactor(well);
    const double c0p = pf * well.q();
    const std::vector<double> times = {Model42::GridNode(-60), Model42::GridNode(20),
                                       Model42::GridNode(100)};
    const TJson gastrels = {{"S", 2.0},
                            {"CD", FindEntry(*model, "17.1")->Value},
                            {"gammaD", 0.05 / c0p},
                            {"reD", FindEntry(*model, "60.36")->Value}};
    // Gastrel's own convention on the same node times (the grid's from 1e-3).
    std::vector<double> grid;
    for (int k = Model42::LowestNode; k <= Model42::HighestNode; ++k) {
        grid.push_back(Model42::GridNode(k));
    }
    std::string text;
    ASSERT_TRUE(
        bridge.Model.Send(GastrelNumericalPwDRequest(model->PythonModelId, gastrels, grid,
                                                     std::vector<double>(grid.size(), well.q())),
                          text));
    const std::vector<double> theirs = JsonNumberArray(ParseJsonText(text).value(), "pwD");
    ASSERT_EQ(theirs.size(), grid.size());
    for (int k : {0, 80, 160, 220}) {
        const double dp = model->DimensionlessPressure(grid[static_cast<std::size_t>(k)]) / pf;
        const double expected = theirs[static_cast<std::size_t>(k)] / c0p;
        EXPECT_NEAR(dp, expected, 1e-10 * expected) << grid[static_cast<std::size_t>(k)];
    }
    // Twenty times Gastrel's unit rate is another pressure: the rate matters.
    ASSERT_TRUE(bridge.Model.Send(GastrelNumericalPwDRequest(model->PythonModelId, gastrels, grid,
                                                             std::vector<double>(grid.size(), 1.0)),
                                  text));
    const double unit = JsonNumberArray(ParseJsonText(text).value(), "pwD").back();
    EXPECT_GT(std::abs(20.0 * unit - theirs.back()), 0.01 * theirs.back());
}

// Between the grid's nodes the curve is the solver's within its own accuracy (one
// implicit step per node, 20 a decade): the well without stress sensitivity or
// threshold gradient against mpmath's inversion of the well with storage and
// skin, within 2 %, the storage hump included.
TEST(Model42Numerical, BetweenTheNodesWithinTheSolversAccuracy) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    std::map<std::string, std::unique_ptr<TNumericalMember>> models;
    int rows = 0;
    for (const auto& row : ReadCsvRows("zero_stress_curves.csv")) {
        auto& model = models[row[0]];
        if (!model) {
            model = MakeWith(row[0], &bridge.Model);
            SetAll(*model, ParseValues(row[1]));
        }
        const double tD = std::stod(row[2]);
        const double expected = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(tD), expected, 2e-2 * expected)
            << row[0] << " at " << tD;
        ++rows;
    }
    EXPECT_EQ(rows, 48);
}

// The stress-sensitive circles at modulus 0 are the homogeneous circle: against
// mpmath's inversion of the closed and constant-pressure circle with storage
// (tools/oracles/numerical.py, zero_stress_circles.csv) at radii 300 and 1000,
// at the grid's nodes, the log derivative from the neighbouring nodes. The solver
// takes one implicit step a node (20 a decade, each step 12 % of its time): its
// first-order lag puts pD 0.3-0.5 % low through radial flow and up to 1.4 %
// low in the storage hump, the derivative within 1.5 %; where the
// constant-pressure circle's derivative falls to its steady state it decays
// too slowly (twice the circle's at R 300, tD 1e5). See the family notes.
TEST(Model42Numerical, CirclesWithoutStressSensitivityAreTheHomogeneousCircle) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBridge bridge(*runner);
    const double step = std::pow(10.0, 1.0 / Model42::NodesPerDecade);
    int rows = 0;
    for (const auto& row : ReadCsvRows("zero_stress_circles.csv")) {
        auto model = MakeWith(row[0], &bridge.Model);
        SetAll(*model, ParseValues(row[1]));
        const double tD = std::stod(row[2]);
        const double pD = std::stod(row[3]);
        const double dpD = std::stod(row[4]);
        const bool storage = ParseValues(row[1]).at("17.1") > 0.0;
        const double p = model->DimensionlessPressure(tD);
        const double d =
            (model->DimensionlessPressure(tD * step) - model->DimensionlessPressure(tD / step)) /
            (2.0 * std::log(step));
        const std::string where = row[0] + " " + row[1] + " at " + row[2];
        // pD: radial flow and the storage hump, then the boundary's regime.
        const double pTolerance = tD > 2e4 ? 3e-3 : storage ? 1.5e-2 : 5e-3;
        EXPECT_NEAR(p, pD, pTolerance * pD) << where << ": " << model->Status;
        if (dpD > 0.05) {
            EXPECT_NEAR(d, dpD, (tD > 2e4 ? 5e-3 : 1.5e-2) * dpD) << where;
        } else {
            // toward the steady state: above the circle's, within twice it
            EXPECT_GT(d, dpD) << where;
            EXPECT_LT(d, 2.0 * dpD) << where;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 40);
}

// A failed request, a reply with the model's refusal, a null, or no bridge at
// all: no value and the reason, never 0; values outside the domain ask nothing.
TEST(Model42Numerical, FailuresGiveNoValueAndTheReason) {
    TFakePythonRunner fake;
    TdmModel bridge(fake, Gastrel().Config().LogFileName);
    auto model = MakeWith("TModel4204", &bridge);
    const std::string mid(PythonMID::GastrelNumericalPwD);

    fake.SetFailure(mid, "Python 解释器没有加载");
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    // The module's own text goes to the log; the status says it in the program's words.
    EXPECT_EQ(model->Status.find("Python 解释器没有加载"), std::string::npos) << model->Status;
    EXPECT_NE(model->Status.find("request failed"), std::string::npos) << model->Status;
    EXPECT_TRUE(std::isnan(model->PressureResponse(1, 1, 10.0, 1, {}, {}, ContractWellData())));

    fake.SetAnswer(mid, R"({"message": "reD must be above 1", "messagecode": [1]})");
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("reD must be above 1"), std::string::npos) << model->Status;

    // Every value null: the model gives none, at any time.
    fake.SetHandler([](const TJson& request) -> std::optional<TPythonReply> {
        TJson reply = {{"message", "完成!"}, {"messagecode", {0}}};
        reply["pwD"] = TJson::array();
        for (std::size_t i = 0; i < request["par"]["tD"].size(); ++i) {
            reply["pwD"].push_back(nullptr);
        }
        return TPythonReply{true, reply.dump(), {}};
    });
    model->ForgetTables();
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("no finite pressure"), std::string::npos) << model->Status;
    // The request carried the identifier, the values by the solver's names and
    // the unit rate at every time.
    const TJson request = fake.LastRequest();
    EXPECT_EQ(request["par"]["WellTestModelID"], "V___C_R_fE_A_fLQQOQ___");
    EXPECT_EQ(request["par"]["WellTestModelPar"],
              (TJson{{"CD", 100.0}, {"S", 1.0}, {"gammaD", 0.02}, {"reD", 1000.0}}));
    EXPECT_EQ(request["par"]["tD"].size(), 221u);
    EXPECT_EQ(request["par"]["qD"][0], 1.0);

    const std::size_t sent = fake.Requests().size();
    Set(*model, "60.36", 1.0);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos) << model->Status;
    EXPECT_EQ(fake.Requests().size(), sent);

    auto alone = Make("TModel4203");
    EXPECT_TRUE(std::isnan(alone->DimensionlessPressure(10.0)));
    EXPECT_NE(alone->Status.find("Python side"), std::string::npos) << alone->Status;
}

// The node times of a history whose periods are not all of some length: a
// period of no length (a record's rate before the test, at time 0) has no node
// and its rate never acts; one shorter than the grid's first offset holds its
// end node only; the times always rise.
TEST(Model42Numerical, RateScheduleOfPeriodsWithoutLength) {
    const struct {
        std::vector<double> Starts, Rates;
        double FirstTime, FirstRate;
        std::size_t Periods;
    } cases[] = {
        {{0.0, 0.0}, {0.0, 1.0}, Model42::GridNode(Model42::LowestNode), 1.0, 1},
        {{0.0, 0.0, 5.0}, {0.0, 1.0, 2.0}, Model42::GridNode(Model42::LowestNode), 1.0, 2},
        {{0.0, 1e-4, 5.0}, {3.0, 1.0, 2.0}, 1e-4, 3.0, 3},
        {{0.0, 5.0, 5.0}, {1.0, 0.0, 2.0}, Model42::GridNode(Model42::LowestNode), 1.0, 2},
    };
    for (const auto& c : cases) {
        const Model42::TRateSchedule s = Model42::RateSchedule(c.Starts, c.Rates, 100.0);
        ASSERT_FALSE(s.Times.empty());
        EXPECT_DOUBLE_EQ(s.Times.front(), c.FirstTime);
        EXPECT_EQ(s.Rates.front(), c.FirstRate);
        EXPECT_EQ(s.PeriodStart.size(), c.Periods);
        EXPECT_TRUE(std::is_sorted(s.PeriodStart.begin(), s.PeriodStart.end()));
        EXPECT_LT(s.PeriodStart.back(), s.Times.size());
        EXPECT_TRUE(std::adjacent_find(s.Times.begin(), s.Times.end(), std::greater_equal<>()) ==
                    s.Times.end());
        EXPECT_EQ(s.Rates.back(), c.Rates.back());
    }
}

// A history whose first period has no length (the drawdown of a record whose
// rate before the test is given at time 0) is the single rate that follows:
// the unit table, at the record's rate; a history out of order gives no value
// and says so. The solver is a fake one whose answer is known at every node.
TEST(Model42Numerical, PeriodOfNoLengthNeverActs) {
    TFakePythonRunner fake;
    TdmModel bridge(fake, Gastrel().Config().LogFileName);
    fake.SetHandler([](const TJson& request) -> std::optional<TPythonReply> {
        TJson reply = {{"message", "完成!"}, {"messagecode", {0}}};
        reply["pwD"] = TJson::array();
        const TJson& par = request["par"];
        for (std::size_t i = 0; i < par["tD"].size(); ++i) {
            reply["pwD"].push_back(par["qD"][i].get<double>() *
                                   std::log1p(par["tD"][i].get<double>()));
        }
        return TPythonReply{true, reply.dump(), {}};
    });
    const TWellDataRecord well = ContractWellData();
    auto model = MakeWith("TModel4203", &bridge);
    model->Params[0].Value = 0.05;
    TTestDataRecord history;
    history.Count = 2;
    history.Time = {0.0, 0.0, 1e30};
    history.Value = {0.0, 0.0, well.q()};
    for (const double tD : {1e-3, 0.5, 10.0, 3e4}) {
        const double p = model->PressureResponse(1, 1, tD, 1, history, history, well);
        EXPECT_NEAR(p, std::log1p(tD), 1e-3 * std::log1p(tD)) << tD << ": " << model->Status;
        EXPECT_EQ(p, model->DimensionlessPressure(tD)) << tD;
    }
    history.Count = 3;
    history.Time = {0.0, 2.0, 1.0, 1e30};
    history.Value = {0.0, well.q(), 0.0, well.q()};
    const double late = 1e3 * history.Time[1] * model->TimeFactor(well);
    EXPECT_TRUE(std::isnan(model->PressureResponse(1, 1, late, 1, history, history, well)));
    EXPECT_NE(model->Status.find("out of order"), std::string::npos) << model->Status;
}

TEST(Model42Numerical, IdentityAndLists) {
    EXPECT_EQ(TModelFactory().CreateModel("AAAAAAQAAA"), nullptr);
    const std::pair<const char*, const char*> ids[] = {{"TModel4203", "V___C_R_fB_A_fLQQOD___"},
                                                       {"TModel4204", "V___C_R_fE_A_fLQQOQ___"},
                                                       {"TModel4205", "V___C_R_fE_A_fLQQOP___"}};
    for (const auto& [cls, id] : ids) {
        auto model = Make(cls);
        EXPECT_TRUE(model->NumericalModel);
        EXPECT_EQ(model->PythonModelId, id);
        EXPECT_TRUE(model->ResultParams.Empty());
        EXPECT_TRUE(model->SecondParams.Empty());
    }
    EXPECT_EQ(Make("TModel4203")->ModelCode, "AAABAAAAAA");
    EXPECT_EQ(ParamCodes(Make("TModel4205")->Params),
              (std::vector<std::string>{"17.25", "17.2", "17.1", "60.35", "60.36", "17.20"}));
    EXPECT_EQ(ParamCodes(Make("TModel4205")->DimensionlessParams),
              (std::vector<std::string>{"17.1", "17.2", "60.35", "60.36"}));
    EXPECT_EQ(ParamCodes(Make("TModel4203")->DimensionlessParams),
              (std::vector<std::string>{"17.1", "17.2", "60.34"}));
}

// A synthetic drawdown of the closed circle with storage and skin and no stress
// sensitivity (the mpmath circle in real units, tools/oracles/numerical.py),
// fitted through the numerical-model process with TModel4204's identifier from
// far away: k, S, C and the radius within 3 %.
TEST(Model42Numerical, SyntheticDrawdownFittedThroughTheNumericalProcess) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    std::vector<double> t;
    std::vector<double> p;
    for (const auto& row : ReadCsvRows("drawdown_4204.csv")) {
        t.push_back(std::stod(row[0]));
        p.push_back(std::stod(row[1]));
    }
    ASSERT_EQ(t.size(), 77u);
    auto model = Make("TModel4204");
    const TJson data = {{"t", t},
                        {"p", p},
                        {"Flow_Period_Time", {100.0}},
                        {"Flow_Period_Rate", {20.0}},
                        {"Flow_Period_Selected", 0}};
    // gamma pinned at 0: the drawdown has no stress sensitivity. The solver takes
    // one implicit step per node, which puts its skin about 3.6/F high at F nodes
    // a decade (0.19 at 20): 80 a decade leave 0.045.
    const TJson fit = {{"Filtration", 80},
                       {"Fit_method", "SLSQP"},
                       {"Fit_maxiter", 300},
                       {"Fit_disp", 0},
                       {"Fit_size_pop", 10},
                       {"Fit_tol", 1e-12},
                       {"Fit_x0", {5.0, 0.0, 0.2, 0.0, 400.0}},
                       {"Fit_Lb", {0.1, -3.0, 0.001, 0.0, 30.0}},
                       {"Fit_Ub", {1000.0, 10.0, 1.0, 0.0, 2000.0}},
                       {"Fit_Pinitial", {30.0}},
                       {"mintime", {0.001}}};
    const TJson basic = {{"phi", 0.1}, {"miu", 1.0}, {"Ct", 1e-3},
                         {"B", 1.2},   {"rw", 0.1},  {"h", 10.0}};
    CreateStopMarker(Gastrel().Config().StopFileName); // the fit runs while it exists
    const TJson reply =
        Answer(*runner, ZOZIStartTypeCurveMatchingRequest(model->PythonModelId, data, fit, basic));
    DeleteStopMarker(Gastrel().Config().StopFileName);
    ASSERT_EQ(JsonMessageCode(reply), 0) << reply.dump();
    const std::vector<double> found = JsonNumberArray(reply, "VarValue");
    ASSERT_EQ(found.size(), 5u);
    const double truth[] = {20.0, 2.0, 0.05, 0.0, 150.0};
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
        EXPECT_NEAR(found[i], truth[i], 0.03 * truth[i]) << "variable " << i;
    }
}

} // namespace
