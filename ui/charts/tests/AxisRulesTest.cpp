// The axis numbers without a chart: the range rule, the logarithmic base, equal
// scaling, the native tick scale and the captions.

#include "tavix/ui/charts/AxisRules.h"
#include "tavix/ui/charts/ChartAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

TEST(AxisRules, RangeRuleNeverGivesAZeroWidthAxis) {
    struct TCase {
        int Count;
        double Min, Max;
        double WantMin, WantMax, WantIncrement;
    };
    const TCase cases[] = {
        {4, 0, 0, -1, 1, 0.5},          // zero: [-1, 1]
        {4, 3, 3, 0, 6, 1.5},           // positive: [0, 2v]
        {4, -2, -2, -4, 0, 1},          // negative: [2v, 0]
        {2, 1, 1 + 1e-14, 0, 2, 1},     // equal within 1e-12 relative
        {5, 2, 7, 2, 7, 1},             // an ordinary range
        {4, 1e-13, -1e-13, -1, 1, 0.5}, // both within 1e-12 of zero
        {5, 1e6, 1e6 * (1 + 1e-11), 1e6, 1e6 * (1 + 1e-11), 1e6 * 1e-11 / 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max);
        const TAxisBounds b = AxisRangeRule(c.Count, c.Min, c.Max);
        EXPECT_NEAR(b.Minimum, c.WantMin, 1e-12 * std::max(1.0, std::fabs(c.WantMin)));
        EXPECT_NEAR(b.Maximum, c.WantMax, 1e-12 * std::max(1.0, std::fabs(c.WantMax)));
        EXPECT_NEAR(b.Increment, c.WantIncrement, 1e-12 * std::fabs(c.WantMax));
    }
    // No label count: the increment is left alone.
    EXPECT_EQ(AxisRangeRule(0, 1, 2).Increment, 0);
}

TEST(AxisRules, LogBaseAndMarginRules) {
    // Eight decades: 10 on a bottom axis, 100 on the left axis of the log-log plots
    // (whose tenth is taken above 100 only); narrow ranges keep their base (0).
    EXPECT_EQ(LogAxisBaseFor(1e-3, 1e5, false), 10);
    EXPECT_EQ(LogAxisBaseFor(1e-3, 1e5, true), 100);
    EXPECT_EQ(LogAxisBaseFor(1, 1e3, false), 10);
    EXPECT_EQ(LogAxisBaseFor(1, 10, false), 0);
    EXPECT_EQ(LogAxisBaseFor(0, 10, false), 0);

    EXPECT_DOUBLE_EQ(AxisMarginRule(0.005), 0.005);
    EXPECT_DOUBLE_EQ(AxisMarginRule(-2), -2.001);
    EXPECT_DOUBLE_EQ(AxisMarginRule(3), 2.99);
    EXPECT_DOUBLE_EQ(AxisMarginRule(0.01), 0.0);
}

// The semi-log plot's pressure axis [24, 28] takes in a picked line's end at
// its right edge, the p* an engineer reads there, but not a steep line's.
TEST(AxisRules, PressureAxisHoldsTheLineEndAtTheRightEdge) {
    struct TCase {
        double End, Minimum, Maximum;
    };
    const TCase cases[] = {
        {28.5, 24, 28.5 + 0.05 * 4.5}, // above: p* beyond the last point
        {20, 20 - 0.05 * 8, 28},       // below by a whole span, a drawdown's line
        {26, 24, 28},                  // inside
        {28, 24, 28},                  // on the edge
        {32.5, 24, 28},                // beyond a whole span: the data stay readable
        {std::numeric_limits<double>::quiet_NaN(), 24, 28},
        {std::numeric_limits<double>::infinity(), 24, 28},
    };
    for (const TCase& c : cases) {
        const TAxisBounds b = RangeHoldingLineEnd(24, 28, c.End);
        EXPECT_NEAR(b.Minimum, c.Minimum, 1e-12) << c.End;
        EXPECT_NEAR(b.Maximum, c.Maximum, 1e-12) << c.End;
    }
    const TAxisBounds flat = RangeHoldingLineEnd(27, 27, 28);
    EXPECT_EQ(flat.Minimum, 27);
    EXPECT_EQ(flat.Maximum, 27);
}

TEST(AxisRules, EqualScaleWidensTheCoarserAxisAboutTheData) {
    // Three decades of x and one of y on 300 pixels each: px = 100 < py = 300, so
    // the left axis becomes three decades centred on the data.
    TEqualScaleInput in{1, 1000, 1, 10, 300, 300, true, 10, 10};
    TEqualScaleResult out;
    ASSERT_TRUE(ComputeEqualScale(in, out));
    EXPECT_TRUE(out.Left);
    EXPECT_FALSE(out.Bottom);
    EXPECT_NEAR(out.LeftMin, 0.1, 1e-12);
    EXPECT_NEAR(out.LeftMax, 100, 1e-10);
    // The other way round widens the bottom axis; linear axes in units.
    in = {0, 10, 0, 40, 400, 200, false, 10, 10};
    ASSERT_TRUE(ComputeEqualScale(in, out));
    EXPECT_TRUE(out.Bottom);
    EXPECT_DOUBLE_EQ(out.BottomMin, -35);
    EXPECT_DOUBLE_EQ(out.BottomMax, 45);
    // Equal scales already: true, nothing to widen.
    in = {1, 100, 1, 100, 300, 300, true, 10, 10};
    ASSERT_TRUE(ComputeEqualScale(in, out));
    EXPECT_FALSE(out.Left || out.Bottom);
    // No length, or no span: false.
    EXPECT_FALSE(ComputeEqualScale({1, 10, 1, 10, 0, 300, true, 10, 10}, out));
    EXPECT_FALSE(ComputeEqualScale({5, 5, 1, 10, 300, 300, false, 10, 10}, out));
    EXPECT_FALSE(ComputeEqualScale({-999, -999, -999, -999, 300, 300, true, 10, 10}, out));
}

// A source that gives what it was told to, or nothing.
class TCannedTickLabels : public ITickLabelSource {
public:
    bool Answer = false;
    double XMin = 0, XMax = 0;
    int Num = 0;
    int Calls = 0;
    bool GetTickLabel(int, int, double, double, double& xmin, double& xmax, int& num) override {
        ++Calls;
        if (Answer) {
            xmin = XMin;
            xmax = XMax;
            num = Num;
        }
        return Answer;
    }
};

TEST(AxisRules, TickScaleFallsBackToNativeNiceNumbers) {
    TCannedTickLabels source;
    // A failed request, and answers that are no axis (not finite, inverted, no
    // interval), all give the native scale; a good answer is taken as it is.
    const std::tuple<bool, double, double, int, bool> answers[] = {
        {false, 0, 0, 0, false}, {true, std::numeric_limits<double>::quiet_NaN(), 10, 5, false},
        {true, 10, 0, 5, false}, {true, 0, 10, 0, false},
        {true, 2, 8, 3, true},
    };
    for (const auto& [answer, xmin, xmax, num, taken] : answers) {
        source.Answer = answer;
        source.XMin = xmin;
        source.XMax = xmax;
        source.Num = num;
        const TTickScale s = RequestTickScale(&source, 5, 10, 2.5, 7.5);
        EXPECT_EQ(s.FromRequest, taken);
        EXPECT_TRUE(std::isfinite(s.Minimum) && std::isfinite(s.Maximum));
        EXPECT_LT(s.Minimum, s.Maximum);
        EXPECT_LE(s.Minimum, 2.5);
        EXPECT_GE(s.Maximum, 7.5);
        EXPECT_GE(s.Count, 1);
    }
    EXPECT_EQ(RequestTickScale(nullptr, 5, 10, 0, 10).Count, 5);

    struct TCase {
        int MinNum, MaxNum;
        double Lo, Hi;
        double WantMin, WantMax;
        int WantCount;
    };
    const TCase cases[] = {
        {5, 10, 0, 10, 0, 10, 5},        // round already: 2 per label
        {5, 10, 10, 0, 0, 10, 5},        // either order
        {3, 7, 25.13, 26.87, 25, 27, 4}, // a pressure range: steps of 0.5
        {5, 10, 0.0123, 0.0877, 0.01, 0.09, 8},
        {5, 10, 4, 4, 4, 4, 5}, // no range: the extents with 5 labels
        {5, 10, 1, std::numeric_limits<double>::infinity(), 1,
         std::numeric_limits<double>::infinity(), 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        const TTickScale s = NativeTickScale(c.MinNum, c.MaxNum, c.Lo, c.Hi);
        EXPECT_NEAR(s.Minimum, c.WantMin, 1e-12);
        if (std::isfinite(c.WantMax)) {
            EXPECT_NEAR(s.Maximum, c.WantMax, 1e-12);
        } else {
            EXPECT_EQ(s.Maximum, c.WantMax);
        }
        EXPECT_EQ(s.Count, c.WantCount);
    }
    // A range across zero keeps within the count window.
    const TTickScale across = NativeTickScale(3, 7, -3.2, 4.1);
    EXPECT_LE(across.Minimum, -3.2);
    EXPECT_GE(across.Maximum, 4.1);
    EXPECT_GE(across.Count, 3);
    EXPECT_LE(across.Count, 7);
}

TEST(AxisRules, ProducingTimeCaptionAndRadius) {
    EXPECT_EQ(StripProducingTimeSuffix("Δt, h(tp = 12.0000)"), "Δt, h");
    EXPECT_EQ(StripProducingTimeSuffix("Δt, h"), "Δt, h");
    // The Horner title begins with "(tp" and is no suffix.
    EXPECT_EQ(StripProducingTimeSuffix("(tp+Δt)/Δt(tp = 72.0000)"), "(tp+Δt)/Δt");
    TProducingTimeCaption state;
    state.CurrentPeriodId = 1;
    state.ProducingTime = 12.5;
    EXPECT_EQ(BottomAxisCaption("Δt, h(tp = 3.0000)", state), "Δt, h");
    state.CurrentPeriodId = 2;
    state.CurrentPeriodType = 4;
    state.LiquidType = 2;
    EXPECT_EQ(BottomAxisCaption("Δt, h(tp = 3.0000)", state), "Δt, h(tpn = 12.5000)");
    state.LiquidType = 0;
    state.CurrentPeriodType = 2;
    EXPECT_EQ(BottomAxisCaption("Δt, h", state), "Δt, h(tp = 12.5000)");
    state.CurrentPeriodId = 5;
    EXPECT_EQ(BottomAxisCaption("Δt, h", state), "Δt, h(tp = 12.5000)") << "the fifth period";
    state.CurrentPeriodId = 3;
    EXPECT_EQ(BottomAxisCaption("Δt, h(tp = 3.0000)", state), "Δt, h") << "the third period";
    state.CurrentPeriodId = 2;
    state.CurrentPeriodType = 1;
    EXPECT_EQ(BottomAxisCaption("Δt, h", state), "Δt, h") << "a drawdown";

    // ri = 0.10652259378 * sqrt(10 * 0.5 / 0.2 / 1 / 0.001) = 16.84270093.
    EXPECT_NEAR(RadiusOfInvestigation(10, 0.5, 0.2, 1, 0.001), 16.84270093, 5e-9);
}

TEST(AxisRules, DenseLogAxesHideOddExponentsByTickValue) {
    // More than 0.015 decades per pixel: the bottom axis hides every odd
    // exponent, the left axis only the positive ones.
    EXPECT_TRUE(HideLogAxisLabel(10, 0.02, false));
    EXPECT_TRUE(HideLogAxisLabel(1000, 0.02, false));
    EXPECT_FALSE(HideLogAxisLabel(0.1, 0.02, false));
    EXPECT_FALSE(HideLogAxisLabel(100, 0.02, false));
    EXPECT_TRUE(HideLogAxisLabel(0.1, 0.02, true));
    EXPECT_TRUE(HideLogAxisLabel(1000, 0.02, true));
    EXPECT_FALSE(HideLogAxisLabel(1e-2, 0.02, true));
    // Sparse axes show every label.
    EXPECT_FALSE(HideLogAxisLabel(10, 0.015, false));
    EXPECT_FALSE(HideLogAxisLabel(0.1, 0.01, true));
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// An axis never tries a range it cannot hold: bounds that are not finite are
// refused, bounds past the drawing's limit clamped, and a range too narrow for
// the doubles at its magnitude widened about its middle.
TEST(AxisRules, AnAxisHoldsOnlyARangeItCanDraw) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [lo, hi] : {std::pair{nan, 1.0}, {0.0, inf}, {-inf, inf}, {nan, nan}}) {
        EXPECT_FALSE(HoldableAxisBounds(lo, hi)) << lo << ".." << hi;
    }
    struct TCase {
        double Lo, Hi, WantLo, WantHi;
    };
    const TCase cases[] = {
        {0, 1e15, 0, 1e15},                         // a large rate: drawn as it is
        {-3, 7, -3, 7},                             // an ordinary range
        {-1e300, 1e300, -1e249, 1e249},             // past the drawing's limit
        {1e17, 1e17 + 100, 1e17 - 5e7, 1e17 + 5e7}, // 1e-9 of 1e17 at least
    };
    for (const TCase& c : cases) {
        const auto b = HoldableAxisBounds(c.Lo, c.Hi);
        ASSERT_TRUE(b) << c.Lo;
        EXPECT_DOUBLE_EQ(b->Minimum, c.WantLo) << c.Lo << ".." << c.Hi;
        EXPECT_DOUBLE_EQ(b->Maximum, c.WantHi) << c.Lo << ".." << c.Hi;
    }
}

// The linear ticks of a range far from zero, where k + 1 == k in doubles (a loop
// stepping k by one never ended and grew its tick list until the program was
// killed): a bounded list of increasing ticks, each a multiple of the step.
TEST(AxisRules, TicksFarFromZeroAreFewAndIncreasing) {
    struct TCase {
        double Lo, Hi, Increment;
    };
    const TCase cases[] = {
        {1e17, 1e17 + 100, 10}, {1e16, 1e16 + 64, 1}, {-1e18 - 1e3, -1e18, 100}, {0, 1e15, 2e14}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        TLinearAxisTicker ticker;
        ticker.SetIncrement(c.Increment);
        QVector<double> ticks;
        QVector<QString> labels;
        ticker.generate(QCPRange(c.Lo, c.Hi), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
        EXPECT_LE(ticks.size(), 1001);
        for (int i = 1; i < ticks.size(); ++i) {
            EXPECT_GT(ticks[i], ticks[i - 1]);
        }
    }
    // 0 to 1e15 by 2e14: 0, 2e14, ... 1e15.
    TLinearAxisTicker ticker;
    ticker.SetIncrement(2e14);
    QVector<double> ticks;
    ticker.generate(QCPRange(0, 1e15), QLocale::c(), 'g', 6, ticks, nullptr, nullptr);
    EXPECT_EQ(ticks, (QVector<double>{0, 2e14, 4e14, 6e14, 8e14, 1e15}));
}

} // namespace
} // namespace tavix
