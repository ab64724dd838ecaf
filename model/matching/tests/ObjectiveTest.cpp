// The objective of every engine on hand-built cases whose sums follow from the
// definitions by hand, and what ranks a candidate last.

#include "FitTestSupport.h"
#include "OwnCurveRecord.h"

#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

using namespace tavix;

namespace {

// Five points a decade apart on the coordinate time X, so that every Bourdet
// window reaches just the neighbouring points; R(x) = x, tf = pf = 1, CD = 2.
// The slug model answers a ratio falling from 1, here R(x) = 1 - x/4 on the
// dimensionless time x = tf X itself, so that its change 1 - R is X/4 (the
// storage value CD takes no part in its time).
struct TCase {
    const char* Name;
    std::string Code;
    TFitEngine Engine;
    TObjectiveKind Kind;
    std::vector<double> T; // test time of the points (h)
    std::vector<double> Y; // measured pressure change
    double DistanceRatio;
    double Expected; // the sum; NaN: an empty sum
};

TFitInputs Inputs(const TCase& c, std::vector<double> X = {1, 10, 100, 1000, 10000}) {
    X.resize(c.T.size());
    // Pressures falling by a tenth of the time since the first point, so that
    // DP = DT / 10.
    std::vector<double> P;
    for (double t : c.T) {
        P.push_back(100 - 0.1 * (t - c.T[0]));
    }
    TFitInputs in;
    in.Data = MakeFitData(c.T, P, X, c.Y);
    in.RateHistory.Count = 1;
    in.RateHistory.Time = {0, 0};
    in.RateHistory.Value = {0, 1};
    in.Well.q() = 1;
    in.PeriodStart = 0;
    in.DistanceRatio = c.DistanceRatio;
    return in;
}

std::vector<double> Scaled(std::vector<double> v, double factor) {
    for (double& x : v) {
        x *= factor;
    }
    return v;
}

TEST(Objective, EachFormGivesItsHandBuiltSum) {
    const std::vector<double> X = {1, 10, 100, 1000, 10000};
    const double lg5 = std::log10(5.0);
    const double lg40 = std::log10(40.0);
    const double ln2 = std::log(2.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        // Model change 2 Y at every point: each r_p and each r_d is ln 2.
        {"textbook", "AAAAAAAAAA", TFitEngine::LevenbergMarquardt, TObjectiveKind::Textbook, X,
         Scaled(X, 0.5), 1, 10 * ln2 * ln2},
        // A: q' = DT = 10 DP, so both lg terms are 1 at k = 2..4 (k = 1 is never
        // counted): 3 x 2.
        {"A", "AAAAAAAAAA", TFitEngine::ParticleSwarm, TObjectiveKind::Forms, X, X, 1, 6},
        {"A, two points",
         "AAAAAAAAAA",
         TFitEngine::ParticleSwarm,
         TObjectiveKind::Forms,
         {1, 10},
         {1, 10},
         1,
         nan},
        // B, slug: v = 1 - R = X/4 at i < 5, v_5 = 0 left out; Y = v/10: 4 x 1.
        {"B slug", "BAAAAAAAAA", TFitEngine::LevenbergMarquardt, TObjectiveKind::Forms, X,
         Scaled(X, 0.025), 1, 4},
        // B, interference: v = X at i < 5; Y = v/10: 4 x 1.
        {"B interference", "CAAAAAAAAA", TFitEngine::LevenbergMarquardt, TObjectiveKind::Forms, X,
         Scaled(X, 0.1), 1, 4},
        // C, particle swarm: v = X/4 at every point, the last too, and Y = v/10,
        // so Dd = Dm/10 at all 5: 5 x 1.
        {"C slug, particle swarm", "BAAAAAAAAA", TFitEngine::ParticleSwarm, TObjectiveKind::Forms,
         X, Scaled(X, 0.025), 1, 5},
        // C, wide search, on test times T = 2X: v = T/4 = X/2, Y = X/20 matches
        // it (5 x 1) while the particle swarm's v = X/4 is off by lg 5.
        {"C slug, wide search", "BAAAAAAAAA", TFitEngine::WideSearch, TObjectiveKind::Forms,
         Scaled(X, 2), Scaled(X, 0.05), 1, 5},
        {"C slug, particle swarm, T = 2X", "BAAAAAAAAA", TFitEngine::ParticleSwarm,
         TObjectiveKind::Forms, Scaled(X, 2), Scaled(X, 0.05), 1, 5 * lg5 * lg5},
        // D: rho = 2 makes the model's abscissa X/4, so Dm = 4 dv/dX = 40 Dd at
        // every one of the 5 points.
        {"D interference", "CAAAAAAAAA", TFitEngine::WideSearch, TObjectiveKind::Forms, X,
         Scaled(X, 0.1), 2, 5 * lg40 * lg40},
        // E, threshold model, wide search: v = DT/2 = 5 DP at k = 1..4.
        {"E threshold", "AAABBAAAAA", TFitEngine::WideSearch, TObjectiveKind::Forms, X, X, 1,
         4 * lg5 * lg5},
        // The threshold model takes Form A in the other engines.
        {"A threshold, particle swarm", "AAABBAAAAA", TFitEngine::ParticleSwarm,
         TObjectiveKind::Forms, X, X, 1, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TFakeFitModel model;
        model.ModelCode = c.Code;
        model.CD = 2;
        model.Params = {test::Parameter("17.3", 1, 0.1, 10)};
        if (BranchOfModelCode(c.Code) == TModelBranch::Slug) {
            model.Unit = [](const auto&, double x) { return 1 - x / 4; };
        }
        const TFitInputs in = Inputs(c);
        const TObjectiveForm form = c.Kind == TObjectiveKind::Textbook
                                        ? TObjectiveForm::Textbook
                                        : SpecifiedForm(c.Engine, BranchOfModelCode(c.Code));
        TObjective objective(model, in, {0}, form);
        const TResidualVector r = objective.Evaluate(std::vector<double>{1.0});
        if (std::isnan(c.Expected)) {
            EXPECT_FALSE(r.Usable());
            EXPECT_EQ(TObjective::Fitness(r), 0.0);
        } else {
            ASSERT_TRUE(r.Usable());
            EXPECT_NEAR(r.Sum, c.Expected, 1e-12 * c.Expected);
            EXPECT_NEAR(TObjective::Fitness(r), 1 / c.Expected, 1e-12 / c.Expected);
        }
    }
}

// Form D tests the last point evaluated: a model that shows no response there
// gives an empty sum, whatever it shows before.
TEST(Objective, FormDWithoutResponseAtTheLastPointRanksLast) {
    const std::vector<double> X = {1, 10, 100, 1000, 10000};
    const TCase c{
        "", "CAAAAAAAAA", TFitEngine::ParticleSwarm, TObjectiveKind::Forms, X, Scaled(X, 0.1), 1,
        0};
    test::TFakeFitModel model;
    model.ModelCode = c.Code;
    model.Params = {test::Parameter("17.3", 1, 0.1, 10)};
    model.Unit = [](const auto&, double x) { return x < 5000 ? x : 0.0; };
    const TFitInputs in = Inputs(c);
    TObjective objective(model, in, {0}, TObjectiveForm::D);
    EXPECT_EQ(TObjective::Fitness(objective.Evaluate(std::vector<double>{1.0})), 0.0);
}

// A candidate ranks last when the model fails, when a factor is not a positive
// number, when every point is left out or a residual is not finite; an exact
// fit ranks first. Left-out points are counted.
TEST(Objective, RanksFailuresLastAndCountsLeftOutPoints) {
    // Twelve points four a decade, so that a Bourdet window reaches only the
    // next point on either side.
    std::vector<double> X;
    for (int k = 0; k < 12; ++k) {
        X.push_back(std::pow(10.0, k / 4.0));
    }
    const TCase c{
        "", "AAAAAAAAAA", TFitEngine::LevenbergMarquardt, TObjectiveKind::Textbook, X, X, 1, 0};
    const TFitInputs in = Inputs(c, X);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TFailure {
        const char* Name;
        std::function<void(test::TFakeFitModel&)> Setup;
        double Fitness; // -1: the largest double
        int Skipped;
    };
    const TFailure failures[] = {
        {"exact", [](auto&) {}, -1, 0},
        {"model throws",
         [](auto& m) {
             m.Unit = [](const auto&, double) -> double { throw std::runtime_error("x"); };
         },
         0, 12},
        {"time factor 0", [](auto& m) { m.Tf = [](const auto&) { return 0.0; }; }, 0, 12},
        {"pressure factor NaN", [nan](auto& m) { m.Pf = [nan](const auto&) { return nan; }; }, 0,
         12},
        {"no response anywhere", [](auto& m) { m.Unit = [](const auto&, double) { return 0.0; }; },
         0, 12},
        // R = x except a NaN at the sixth point: that point and the two whose
        // derivative window reaches it are left out, the others still fit exactly.
        {"one point without a number",
         [nan, &X](auto& m) {
             m.Unit = [nan, &X](const auto&, double x) { return x == X[5] ? nan : x; };
         },
         -1, 3},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Name);
        test::TFakeFitModel model;
        model.Params = {test::Parameter("17.3", 1, 0.1, 10)};
        f.Setup(model);
        TObjective objective(model, in, {0}, TObjectiveForm::Textbook);
        const TResidualVector r = objective.Evaluate(std::vector<double>{1.0});
        const double fitness = TObjective::Fitness(r);
        EXPECT_EQ(fitness, f.Fitness < 0 ? std::numeric_limits<double>::max() : f.Fitness);
        EXPECT_EQ(objective.SkippedPoints(r), f.Skipped);
    }
}

// Textbook residuals of R = x^1.3 against noisy-looking data on twelve points
// four a decade: the group weights bring the two groups to one scatter, and each
// residual's change with a measured value is what a difference of whole
// evaluations on shifted data gives, at the ends (the window's end scales) as
// in the middle.
TEST(Objective, TextbookGroupWeightsAndDataSensitivity) {
    std::vector<double> X, Y;
    for (int k = 0; k < 12; ++k) {
        X.push_back(std::pow(10.0, k / 4.0));
        Y.push_back(X.back() * (1 + 0.03 * std::sin(3.0 * k)));
    }
    const TCase c{
        "", "AAAAAAAAAA", TFitEngine::LevenbergMarquardt, TObjectiveKind::Textbook, X, Y, 1, 0};
    test::TFakeFitModel model;
    model.Params = {test::Parameter("17.3", 1, 0.1, 10)};
    model.Unit = [](const auto&, double x) { return std::pow(x, 1.3); };
    const TFitInputs in = Inputs(c, X);
    TObjective objective(model, in, {0}, TObjectiveForm::Textbook, {1, 2});
    const std::vector<double> one{1.0};
    const TResidualVector r = objective.Evaluate(one);
    ASSERT_EQ(r.UsedCount, 24);
    const TResidualWeights w = objective.GroupWeights(r);
    EXPECT_EQ(w.Derivative, 2);
    objective.SetWeights(w);
    const TResidualVector again = objective.Evaluate(one);
    double sum[2] = {0, 0};
    for (std::size_t e = 0; e < 24; ++e) {
        sum[e / 12] += again.Values[e] * again.Values[e];
    }
    EXPECT_NEAR(sum[0], sum[1], 1e-12 * sum[1]);

    for (std::size_t j : {0u, 1u, 6u, 10u, 11u}) {
        SCOPED_TRACE(j);
        const std::vector<double> column = objective.DataSensitivity(j);
        ASSERT_EQ(column.size(), 24u);
        const double h = 1e-6 * Y[j];
        TFitInputs up = in;
        TFitInputs down = in;
        up.Data.Y[j + 1] += h;
        down.Data.Y[j + 1] -= h;
        TObjective objectiveUp(model, up, {0}, TObjectiveForm::Textbook, w);
        TObjective objectiveDown(model, down, {0}, TObjectiveForm::Textbook, w);
        const TResidualVector ru = objectiveUp.Evaluate(one);
        const TResidualVector rd = objectiveDown.Evaluate(one);
        for (std::size_t e = 0; e < 24; ++e) {
            const double expected = (ru.Values[e] - rd.Values[e]) / (2 * h);
            EXPECT_NEAR(column[e], expected, 1e-6 * (std::abs(expected) + 1)) << e;
        }
    }
    // The specified forms have none.
    TObjective formA(model, in, {0}, TObjectiveForm::A);
    const std::vector<double> none = formA.DataSensitivity(3);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](double v) { return v == 0; }));
}

TEST(Objective, BranchFollowsTheModelCode) {
    EXPECT_EQ(BranchOfModelCode("BAAAAAAAAA"), TModelBranch::Slug);
    EXPECT_EQ(BranchOfModelCode("CAAAAAAAAA"), TModelBranch::Interference);
    EXPECT_EQ(BranchOfModelCode("ABABCAAAAA"), TModelBranch::Threshold);
    EXPECT_EQ(BranchOfModelCode("AAAAAAABAA"), TModelBranch::Ordinary);
    EXPECT_EQ(ParseObjectiveKind("forms"), TObjectiveKind::Forms);
    EXPECT_EQ(ParseObjectiveKind("textbook"), TObjectiveKind::Textbook);
    EXPECT_FALSE(ParseObjectiveKind("Textbook"));
}

// Each form chosen on its own: the form every engine minimises, and the
// branches it is defined for (A every one, B slug and interference, C slug, D
// interference, E threshold); off them it is refused by name.
TEST(Objective, AChosenFormAppliesToItsBranchesOnly) {
    using B = TModelBranch;
    using F = TObjectiveForm;
    struct TChosen {
        const char* Name;
        TObjectiveKind Kind;
        F Form, WideSearchForm;
        std::vector<B> Branches;
    };
    const std::vector<B> every{B::Ordinary, B::Slug, B::Interference, B::Threshold};
    const TChosen cases[] = {
        {"A", TObjectiveKind::FormA, F::A, F::A, every},
        {"B", TObjectiveKind::FormB, F::B, F::B, {B::Slug, B::Interference}},
        {"C", TObjectiveKind::FormC, F::C, F::CFromTestTime, {B::Slug}},
        {"D", TObjectiveKind::FormD, F::D, F::D, {B::Interference}},
        {"E", TObjectiveKind::FormE, F::E, F::E, {B::Threshold}},
        {"forms", TObjectiveKind::Forms, F::A, F::A, every},
        {"pressure", TObjectiveKind::Pressure, F::Pressure, F::Pressure, every},
    };
    for (const TChosen& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParseObjectiveKind(c.Name), c.Kind);
        EXPECT_EQ(std::string(ObjectiveKindName(c.Kind)), c.Name);
        EXPECT_EQ(ObjectiveFormOf(TFitEngine::LevenbergMarquardt, B::Ordinary, c.Kind), c.Form);
        EXPECT_EQ(ObjectiveFormOf(TFitEngine::WideSearch, B::Ordinary, c.Kind), c.WideSearchForm);
        for (B branch : every) {
            const bool applies =
                std::find(c.Branches.begin(), c.Branches.end(), branch) != c.Branches.end();
            EXPECT_EQ(ObjectiveKindApplies(c.Kind, branch), applies);
            const std::string refusal = ObjectiveKindRefusal(c.Kind, branch);
            EXPECT_EQ(refusal.empty(), applies) << refusal;
            if (!applies) {
                EXPECT_EQ(refusal.rfind(std::string("form ") + c.Name + " is defined for ", 0), 0u)
                    << refusal;
            }
        }
    }
    // The specified forms follow the engine and the branch; the pressure
    // history falls back to the textbook residuals off the ordinary branch.
    EXPECT_EQ(ObjectiveFormOf(TFitEngine::WideSearch, B::Slug, TObjectiveKind::Forms),
              F::CFromTestTime);
    EXPECT_EQ(ObjectiveFormOf(TFitEngine::LevenbergMarquardt, B::Slug, TObjectiveKind::Pressure),
              F::Textbook);
    EXPECT_EQ(ObjectiveKindRefusal(TObjectiveKind::FormB, B::Ordinary),
              "form B is defined for the slug and interference tests only");
}

} // namespace

// The slug model through the objective against Ramey and Agarwal's slug
// solution (tests/data/make_references.py) at the generating values: the model's
// change is the data's rise p - p0 on the test's own time, so that forms B and C
// both find every point and fit it. The program's model takes the skin in the
// effective-radius form, the reference the infinitesimal one: the two differ by
// 0.7 % of the rise at the first point (7 s), under 0.1 % after 0.1 h.
TEST(Objective, SlugModelGivesTheSlugSolutionsRise) {
    constexpr double p0 = 12.0;
    constexpr double pi = 25.0;
    std::vector<double> t, p, dp;
    for (const auto& row : test::ReadTable("slug.csv")) {
        t.push_back(row.at("t_h"));
        dp.push_back(row.at("dp"));
        p.push_back(p0 + row.at("dp"));
    }
    TFitInputs in;
    in.Data = MakeFitData(t, p, t, dp);
    in.RateHistory.Count = 1;
    in.RateHistory.Time = {0, 0};
    in.RateHistory.Value = {0, 23.4};
    in.Well.phi() = 0.15;
    in.Well.mu() = 1.0;
    in.Well.Ct() = 1.5e-3;
    in.Well.B() = 1.0;
    in.Well.rw() = 0.1;
    in.Well.h() = 10.0;
    in.Well.q() = 23.4;
    in.Well[18] = p0;
    in.PeriodStart = 0;
    auto slug = TModelFactory().CreateModel("BAAAAAAAAA");
    ASSERT_NE(slug, nullptr);
    TModelFitModel model(*slug);
    std::vector<int> fitted;
    std::vector<double> values;
    for (int j = 0; j < model.ParamCount(); ++j) {
        const TFitParam param = model.Param(j);
        const double value = param.Code == "17.3"   ? 0.05
                             : param.Code == "17.2" ? 2.0
                             : param.Code == "17.1" ? 0.3
                             : j == model.ParamCount() - 1
                                 ? pi // the slug model's last: pi
                                 : std::numeric_limits<double>::quiet_NaN();
        if (!std::isnan(value)) {
            fitted.push_back(j);
            values.push_back(value);
        }
    }
    ASSERT_EQ(fitted.size(), 4u);
    TObjective changes(model, in, fitted, TObjectiveForm::B);
    const std::vector<double> rise = changes.PressureChanges(values);
    ASSERT_EQ(rise.size(), dp.size());
    for (std::size_t i = 0; i < dp.size(); ++i) {
        SCOPED_TRACE("t " + std::to_string(t[i]) + " h");
        EXPECT_NEAR(rise[i], dp[i], 0.01 * dp[i]);
    }
    // Form B: every point but the last (left out by the form) within the 1 %
    // above, lg 1.01 each.
    TObjective formB(model, in, fitted, TObjectiveForm::B);
    const TResidualVector b = formB.Evaluate(values);
    ASSERT_TRUE(b.Usable());
    EXPECT_EQ(formB.SkippedPoints(b), 1);
    EXPECT_LT(b.Sum, 24 * std::pow(std::log10(1.01), 2));
    // Form C compares the Bourdet derivatives, which the two skin forms move
    // further apart in the transition (lg 0.027 at most, lg 0.05 allowed); the
    // model's rise is positive, so that every point counts.
    for (const TObjectiveForm form : {TObjectiveForm::C, TObjectiveForm::CFromTestTime}) {
        SCOPED_TRACE(static_cast<int>(form));
        TObjective objective(model, in, fitted, form);
        const TResidualVector r = objective.Evaluate(values);
        ASSERT_TRUE(r.Usable());
        EXPECT_EQ(objective.SkippedPoints(r), 0);
        for (std::size_t i = 0; i < dp.size(); ++i) {
            EXPECT_LT(std::abs(r.Values[i]), 0.05) << "point " << i + 1;
        }
    }
}

namespace {

// The record read t0 later on every clock: the rate history, the points, the
// pressure history and the period start, as a gauge whose clock ran before the
// test has them (elapsed times and differences stay).
TFitInputs Later(TFitInputs in, double t0) {
    for (std::size_t i = 1; i < in.RateHistory.Time.size(); ++i) {
        in.RateHistory.Time[i] += t0;
    }
    for (std::size_t i = 1; i < in.Data.T.size(); ++i) {
        in.Data.T[i] += t0;
    }
    for (double& t : in.HistoryT) {
        t += t0;
    }
    in.PeriodStart += t0;
    return in;
}

// A buildup after a drawdown of the homogeneous model's own curve, its rate
// history from 0 (24 h at 50 m3/d, 48 h shut in), and the fitted values it was
// made with.
struct TLateRecord {
    std::unique_ptr<TModel> Model;
    std::vector<int> Fitted;
    std::vector<double> Values;
    TFitInputs Inputs;
};

TLateRecord HomogeneousBuildup() {
    TLateRecord r;
    r.Model = TModelFactory().CreateModel("AAAAAAAAAA");
    const std::map<std::string, double> truth{{"17.3", 0.05}, {"17.2", 3.0}, {"17.1", 0.1}};
    r.Fitted = test::SetTruth(*r.Model, truth);
    for (int i : r.Fitted) {
        r.Values.push_back(r.Model->Params[i].Value);
    }
    const test::TOwnTimes times = test::OwnTimes(6);
    std::vector<double> t = times.Drawdown;
    t.insert(t.end(), times.Buildup.begin(), times.Buildup.end());
    t.push_back(test::OwnFlowHours);
    std::vector<double> p = test::OwnPressures(*r.Model, r.Fitted, t, 30.0);
    const double shutIn = p.back();
    p.pop_back();
    r.Inputs = test::OwnInputs(times, p, shutIn);
    return r;
}

} // namespace

// The models superpose each rate change from its own time on the rate
// history's clock, whatever that clock's first time: a record whose history
// starts t0 after 0 (a gauge started before the test, a clock that is not the
// test's) gives every form the residuals, and the matched pressures, of the
// same record on a clock from 0. Reading the points t0 earlier than the
// history applied every rate change t0 late: the buildup's pressures some MPa
// off, and a fit on them wrong by as much.
TEST(Objective, ARateHistoryThatStartsAfterZeroGivesTheResidualsOfAClockFromZero) {
    TLateRecord record = HomogeneousBuildup();
    ASSERT_NE(record.Model, nullptr);
    struct TForm {
        const char* Name;
        TObjectiveForm Form;
        bool ReferenceFitted;
    };
    const TForm forms[] = {{"pressure history", TObjectiveForm::Pressure, false},
                           {"textbook", TObjectiveForm::Textbook, false},
                           {"textbook, reference fitted", TObjectiveForm::Textbook, true},
                           {"A", TObjectiveForm::A, false}};
    for (const double t0 : {5.25, 300.0}) {
        for (const TForm& f : forms) {
            SCOPED_TRACE(std::string(f.Name) + ", t0 " + std::to_string(t0) + " h");
            TFitInputs fromZero = record.Inputs;
            fromZero.ReferenceFitted = f.ReferenceFitted;
            const TFitInputs later = Later(fromZero, t0);
            TModelFitModel viewFromZero(*record.Model);
            TModelFitModel viewLater(*record.Model);
            TObjective a(viewFromZero, fromZero, record.Fitted, f.Form);
            TObjective b(viewLater, later, record.Fitted, f.Form);
            const TResidualVector ra = a.Evaluate(record.Values);
            const TResidualVector rb = b.Evaluate(record.Values);
            ASSERT_TRUE(ra.Usable());
            ASSERT_EQ(rb.Values.size(), ra.Values.size());
            EXPECT_EQ(rb.UsedCount, ra.UsedCount);
            for (std::size_t e = 0; e < ra.Values.size(); ++e) {
                // (the inversion's rounding at shifted times: fourteen terms
                // leave some 5e-8 of pD, which the Bourdet window's difference
                // over a fifth of a log cycle takes to some 1e-6 of a
                // derivative; a rate change applied t0 late is MPa off)
                ASSERT_NEAR(rb.Values[e], ra.Values[e], 1e-5) << "residual " << e;
            }
            const std::vector<double> pa = a.PressureChanges(record.Values);
            const std::vector<double> pb = b.PressureChanges(record.Values);
            const std::vector<double> da = a.PressureDrops(record.Values);
            const std::vector<double> db = b.PressureDrops(record.Values);
            ASSERT_EQ(pb.size(), pa.size());
            ASSERT_EQ(db.size(), da.size());
            for (std::size_t i = 0; i < pa.size(); ++i) {
                ASSERT_NEAR(pb[i], pa[i], 1e-7) << "change at point " << i + 1;
                ASSERT_NEAR(db[i], da[i], 1e-7) << "drop at point " << i + 1;
            }
        }
    }
}

// The slug test on a clock whose history starts t0 after 0 (its opening at
// t0): the wide search's form C, which reads the points' test time, gives the
// residuals of the same test opened at 0.
TEST(Objective, ASlugTestOpenedAfterZeroGivesTheResidualsOfOneOpenedAtZero) {
    std::vector<double> t, p, dp;
    for (const auto& row : test::ReadTable("slug.csv")) {
        t.push_back(row.at("t_h"));
        dp.push_back(row.at("dp"));
        p.push_back(12.0 + row.at("dp"));
    }
    TFitInputs in;
    in.Data = MakeFitData(t, p, t, dp);
    // At rest until the opening at the history's first time, then the slug's rate.
    in.RateHistory.Count = 2;
    in.RateHistory.Time = {0, 0, 4};
    in.RateHistory.Value = {0, 0, 23.4};
    in.Well.phi() = 0.15;
    in.Well.mu() = 1.0;
    in.Well.Ct() = 1.5e-3;
    in.Well.B() = 1.0;
    in.Well.rw() = 0.1;
    in.Well.h() = 10.0;
    in.Well.q() = 23.4;
    in.Well[18] = 12.0;
    in.PeriodStart = 0;
    auto slug = TModelFactory().CreateModel("BAAAAAAAAA");
    ASSERT_NE(slug, nullptr);
    std::vector<int> fitted;
    std::vector<double> values;
    for (int j = 0; j < slug->Params.Count(); ++j) {
        const std::string& code = slug->Params[j].Code;
        const double value = code == "17.3"                  ? 0.05
                             : code == "17.2"                ? 2.0
                             : code == "17.1"                ? 0.3
                             : j == slug->Params.Count() - 1 ? 25.0
                                                             : -1.0;
        if (value >= 0) {
            fitted.push_back(j);
            values.push_back(value);
        }
    }
    ASSERT_EQ(fitted.size(), 4u);
    const TFitInputs later = Later(in, 2.5);
    TModelFitModel viewFromZero(*slug);
    TModelFitModel viewLater(*slug);
    TObjective a(viewFromZero, in, fitted, TObjectiveForm::CFromTestTime);
    TObjective b(viewLater, later, fitted, TObjectiveForm::CFromTestTime);
    const TResidualVector ra = a.Evaluate(values);
    const TResidualVector rb = b.Evaluate(values);
    ASSERT_TRUE(ra.Usable());
    EXPECT_EQ(a.SkippedPoints(ra), 0);
    ASSERT_EQ(rb.UsedCount, ra.UsedCount);
    for (std::size_t e = 0; e < ra.Values.size(); ++e) {
        ASSERT_NEAR(rb.Values[e], ra.Values[e], 1e-7) << "residual " << e;
    }
}
