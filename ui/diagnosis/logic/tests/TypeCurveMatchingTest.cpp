#include "tavix/diagnosis/TypeCurveMatching.h"

#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

TEST(MakeLogTimeGrid, StopsOneStepShortOfTheEnd) {
    const TaryDouble g = MakeLogTimeGrid(100, 0.01, 100);
    ASSERT_EQ(g.size(), 101u);
    EXPECT_EQ(g[0], 0);
    EXPECT_DOUBLE_EQ(g[1], 0.01);
    EXPECT_NEAR(g[100], 0.01 * std::pow(10.0, 3.96), 1e-12 * 100);
    EXPECT_LT(g[100], 100);
    for (int i = 2; i <= 100; ++i)
        EXPECT_NEAR(g[i] / g[i - 1], std::pow(10.0, 0.04), 1e-12);
    // No grid without points or with bounds a logarithm cannot take.
    EXPECT_EQ(MakeLogTimeGrid(0, 0.01, 100), TaryDouble{0});
    EXPECT_EQ(MakeLogTimeGrid(10, 0, 100), TaryDouble{0});
}

TEST(FamilyValues, PulledInsideTheRangeAndLinearBetween) {
    EXPECT_EQ(FamilyValues(2, 0, 4), (std::vector<double>{1e-6, 4 - 1e-6}));
    const std::vector<double> v = FamilyValues(5, 0, 4);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v[0], 1e-6);
    EXPECT_DOUBLE_EQ(v[1], 1);
    EXPECT_DOUBLE_EQ(v[2], 2);
    EXPECT_DOUBLE_EQ(v[3], 3);
    EXPECT_DOUBLE_EQ(v[4], 4 - 1e-6);
    EXPECT_TRUE(FamilyValues(1, 0, 4).empty());
    EXPECT_TRUE(FamilyValues(0, 0, 4).empty());
}

// Measured points 1..5: point 1 has t <= 0.1, point 2 a change <= 0, point 5 is
// the last one; only points 3 and 4 count.
const TaryDouble T{0, 0.05, 1, 2, 3, 4};
const TaryDouble Dp{0, 1, -1, 1, 1, 1};

TEST(FindBestCurve, CountsOnlyTheUsablePointsAndTiesGoToTheHigherNumber) {
    const struct {
        const char* Name;
        std::function<double(int, double)> Curve;
        int Best;
        double Misfit;
    } cases[] = {
        // Curve k is 10^(k-2) everywhere but where the skipped points lie,
        // where curve 3 is far off: curve 2 fits the used points exactly.
        {"skipped points",
         [](int k, double t) {
             if (t == 0.05 || t == 1 || t == 4)
                 return k == 3 ? 1e6 : 1.0;
             return std::pow(10.0, k - 2);
         },
         2, 0},
        // Curves 1 and 3 lie a decade below and above: equal misfits, and with
        // curve 2 left out the tie goes to 3.
        {"tie",
         [](int k, double) {
             return k == 2 ? std::numeric_limits<double>::quiet_NaN() : std::pow(10.0, k - 2);
         },
         3, 2},
        // A negative change counts as 1e-5 (five decades below 1 at two points).
        {"negative", [](int, double) { return -3.0; }, 3, 10},
        // A curve that throws is left out like one without a value.
        {"throws",
         [](int k, double) -> double {
             if (k != 1)
                 throw std::runtime_error("no value");
             return 10.0;
         },
         1, 2},
    };
    for (const auto& c : cases) {
        const TBestCurve best = FindBestCurve(3, T, Dp, c.Curve);
        EXPECT_EQ(best.Best, c.Best) << c.Name;
        EXPECT_NEAR(best.Misfit, c.Misfit, 1e-12) << c.Name;
    }
    const TBestCurve none = FindBestCurve(
        2, T, Dp, [](int, double) { return std::numeric_limits<double>::infinity(); });
    EXPECT_EQ(none.Best, -1);
}

std::unique_ptr<TModel> Homogeneous() {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA", {.Language = "chinese"});
    if (!model)
        throw std::runtime_error("the homogeneous model is not registered");
    // Every value inside its bounds, as a document's matched model has them.
    for (int i = 0; i < model->Params.Count(); ++i) {
        TParam& p = model->Params[i];
        p.Value = p.MatchValue = 0.5 * (p.MinValue + p.MaxValue);
    }
    return model;
}

TEST(ManualMatching, NoPutsBackEveryValueAndBoundYesKeepsTheEditedValues) {
    auto model = Homogeneous();
    TManualMatching m(*model);
    ASSERT_GE(m.Params().size(), 2u);
    for (const TListedParam& p : m.Params())
        EXPECT_NE(p.Symbol, "pi");
    struct TState {
        double Value, MatchValue, MinValue, MaxValue;
    };
    std::vector<TState> before;
    for (int i = 0; i < model->Params.Count(); ++i) {
        const TParam& p = model->Params[i];
        before.push_back({p.Value, p.MatchValue, p.MinValue, p.MaxValue});
    }

    const auto work = [&] {
        m.Choose(1);
        EXPECT_EQ(m.SetMin(m.Max), "message372");
        EXPECT_EQ(m.SetMax(m.Min), "message373");
        EXPECT_EQ(m.SetMin(0.5), "");
        EXPECT_EQ(m.SetMax(6.5), "");
        m.Params()[1].Shown = 3;
        m.Count = 4;
        ASSERT_TRUE(m.FillValues());
        EXPECT_EQ(m.SetValue(1, 7), "message374");
        EXPECT_EQ(m.ApplyBoxes(), "");
        for (int k = 1; k <= m.Count; ++k)
            m.UseCurve(k);
        m.TakeBest(3);
        m.FineTune(4.25);
        EXPECT_TRUE(m.Modified());
    };
    work();
    m.Close(false);
    for (int i = 0; i < model->Params.Count(); ++i) {
        const TParam& p = model->Params[i];
        EXPECT_EQ(p.Value, before[i].Value) << p.Symbol;
        EXPECT_EQ(p.MatchValue, before[i].MatchValue) << p.Symbol;
        EXPECT_EQ(p.MinValue, before[i].MinValue) << p.Symbol;
        EXPECT_EQ(p.MaxValue, before[i].MaxValue) << p.Symbol;
    }

    TManualMatching yes(*model);
    yes.Choose(1);
    yes.Count = 3;
    ASSERT_TRUE(yes.FillValues());
    yes.TakeBest(2);
    yes.FineTune(yes.Values()[1] + yes.Step);
    yes.Close(true);
    const TParam& chosen = model->Params[yes.Params()[1].Index];
    EXPECT_DOUBLE_EQ(chosen.ToDisplay(chosen.Value), yes.Params()[1].Shown);
    EXPECT_EQ(chosen.MatchValue, chosen.Value);
    EXPECT_NE(chosen.Value, before[yes.Params()[1].Index].Value);
}

TEST(ManualMatching, BoxOutsideItsBoundsStopsWithItsBoundsAndResetForgetsThePick) {
    auto model = Homogeneous();
    TManualMatching m(*model);
    m.Choose(1);
    // Narrowing the chosen parameter's range below its box value rewrites its
    // bounds, so applying the boxes stops at it with its bounds message.
    const double shown = m.Params()[1].Shown;
    ASSERT_EQ(m.SetMin(shown + 1), "");
    ASSERT_EQ(m.SetMax(shown + 2), "");
    m.Count = 1;
    EXPECT_FALSE(m.FillValues());
    const std::string message = m.ApplyBoxes();
    EXPECT_NE(message.find(" < " + m.Params()[1].Symbol + " < "), std::string::npos) << message;

    m.Count = 2;
    ASSERT_TRUE(m.FillValues());
    m.TakeBest(1);
    EXPECT_TRUE(m.Modified());
    m.Reset();
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(m.Params()[1].Shown, shown);
}

} // namespace
} // namespace tavix
