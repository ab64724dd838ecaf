#include "tavix/core/TestDataTransform.h"

#include "RecordingNotifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace tavix {
namespace {

using test::TRecordingNotifier;

// A flow period's points, 1-based.
struct TPeriodPoints {
    TaryDouble Dt, Dp;
};

TPeriodPoints Points(std::initializer_list<double> dt, const std::function<double(double)>& dp) {
    TPeriodPoints p{{0}, {0}};
    for (double t : dt) {
        p.Dt.push_back(t);
        p.Dp.push_back(dp(t));
    }
    return p;
}

// A flow-rate history laid out as the document keeps it: row j+1 holds the end
// time and the rate of period j.
struct THistory {
    TaryDouble Times, Rates;
    int Count() const { return static_cast<int>(Times.size()) - 1; }
};

TTransformedTestData Transform(const TPeriodPoints& p, const THistory& h, int period,
                               int timeFunction, int testKind = 2, double presetTp = -1) {
    TTransformedTestData out;
    out.ProducingTime = presetTp;
    TransformTestData(p.Dt, p.Dp, h.Times, h.Rates, h.Times, h.Rates, testKind, h.Count(), period,
                      timeFunction, static_cast<int>(p.Dt.size()) - 1, period, out);
    return out;
}

TEST(TransformTestData, ElapsedTimeOnLinearData) {
    TRecordingNotifier notifier;
    TPeriodPoints p = Points({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [](double t) { return 2 * t; });
    const THistory h{{0, 0, 24, 48}, {0, 0, 100, 0}};
    TTransformedTestData out = Transform(p, h, 2, 1, 1);
    ASSERT_EQ(out.Count, 10);
    for (const TaryDouble* a :
         {&out.TimeX, &out.DeltaP, &out.TimeXSqrt, &out.TimeXQuarter, &out.TimeXCopy,
          &out.TimeXInvSqrt, &out.PressureDerivative, &out.PressureLogDerivative,
          &out.RawPressureDerivative, &out.DerivativeSlope}) {
        EXPECT_EQ(a->size(), 11u);
    }
    for (size_t i = 1; i <= 10; ++i) {
        const double dt = static_cast<double>(i);
        EXPECT_EQ(out.TimeX[i], dt);
        EXPECT_EQ(out.TimeXCopy[i], dt);
        EXPECT_EQ(out.DeltaP[i], 2 * dt);
        EXPECT_DOUBLE_EQ(out.TimeXSqrt[i], std::sqrt(dt));
        EXPECT_DOUBLE_EQ(out.TimeXQuarter[i], std::pow(dt, 0.25));
        EXPECT_DOUBLE_EQ(out.TimeXInvSqrt[i], 1 / std::sqrt(dt));
        EXPECT_NEAR(out.PressureDerivative[i], 2, 1e-12);
        EXPECT_NEAR(out.RawPressureDerivative[i], 2, 1e-12);
        EXPECT_NEAR(out.PressureLogDerivative[i], 2 * dt, 1e-11);
        EXPECT_NEAR(out.DerivativeSlope[i], 0, 1e-12);
    }
    // Period 2 follows 24 h of production at 100 m3/d: tp = 24 h.
    EXPECT_DOUBLE_EQ(out.ProducingTime, 24);
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST(TransformTestData, ConstantPressureGivesZeroDerivatives) {
    TPeriodPoints p = Points({0.1, 0.2, 0.5, 1, 2, 5, 10, 20}, [](double) { return 3.0; });
    const THistory h{{0, 0, 10}, {0, 0, 50}};
    TTransformedTestData out = Transform(p, h, 1, 1, 1);
    for (size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(out.PressureDerivative[i], 0);
        EXPECT_EQ(out.PressureLogDerivative[i], 0);
        EXPECT_EQ(out.DerivativeSlope[i], 0);
    }
    EXPECT_EQ(out.ProducingTime, 0); // nothing produced before the first period
}

// The expected time function of every plot kind for a build-up after one rate.
TEST(TransformTestData, EachPlotKindOnASingleRateBuildUp) {
    // 10 h at 100 m3/d, then shut in: tp = 10 h.
    const THistory h{{0, 0, 10, 40}, {0, 0, 100, 0}};
    const double tp = 10;
    TPeriodPoints p = Points({0.01, 0.1, 0.5, 1, 2, 5, 10, 20, 30},
                             [](double t) { return 1.5 * std::log(t / (10 + t) + 2); });
    struct TCase {
        int TimeFunction;
        std::function<double(double)> X;
    };
    const TCase cases[] = {
        {1, [](double dt) { return dt; }},
        {2, [&](double dt) { return dt / (tp + dt); }},      // Horner-type ratio
        {3, [&](double dt) { return tp * dt / (tp + dt); }}, // equivalent time
        {4, [&](double dt) { return dt / (tp + dt); }},      // superposition, one rate
        {5, [&](double dt) { return tp * dt / (tp + dt); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time function " << c.TimeFunction);
        TRecordingNotifier notifier;
        TTransformedTestData out = Transform(p, h, 2, c.TimeFunction);
        ASSERT_EQ(out.Count, 9);
        for (size_t i = 1; i <= 9; ++i) {
            const double x = c.X(p.Dt[i]);
            EXPECT_NEAR(out.TimeX[i], x, 1e-13 * x);
            EXPECT_NEAR(out.TimeXInvSqrt[i], 1 / std::sqrt(x), 1e-12 / std::sqrt(x));
            EXPECT_NEAR(out.PressureLogDerivative[i], out.PressureDerivative[i] * x, 1e-12);
        }
        EXPECT_DOUBLE_EQ(out.ProducingTime, tp);
        EXPECT_TRUE(notifier.Messages().empty());
    }
}

TEST(TransformTestData, FlowingPeriodKeepsTheCallersProducingTime) {
    // Period 1 flows at 100 m3/d: time functions 2 and 3 fall back to dt and leave
    // ProducingTime as the caller set it; 4 and 5 use dt on the first period.
    const THistory h{{0, 0, 10}, {0, 0, 100}};
    TPeriodPoints p = Points({1, 2, 3, 4, 5}, [](double t) { return t; });
    for (int tf : {2, 3, 4, 5}) {
        SCOPED_TRACE(tf);
        TRecordingNotifier notifier;
        TTransformedTestData out = Transform(p, h, 1, tf, 1, 123);
        EXPECT_EQ(out.Count, 5);
        EXPECT_EQ(out.TimeX, p.Dt);
        EXPECT_EQ(out.ProducingTime, 123);
        EXPECT_TRUE(notifier.Messages().empty());
    }
}

TEST(TransformTestData, MultiRateSuperposition) {
    // 100 m3/d for 10 h, 50 m3/d for 10 h, then shut in (period 3).
    const THistory h{{0, 0, 10, 20, 50}, {0, 0, 100, 50, 0}};
    const double T[] = {0, 10, 20};     // end of periods 0, 1, 2
    const double Q[] = {0, 100, 50, 0}; // rates of periods 0..3
    TPeriodPoints p =
        Points({0.05, 0.3, 1, 3, 8, 15, 30}, [](double t) { return std::log(t + 1); });
    // The superposition time as a sum of logarithms over the rate changes:
    //   ln X4 = ln dt - sum_j (Q_j - Q_(j-1))/Q_2 ln(T_2 + dt - T_(j-1))
    //   ln X5 = ln dt + sum_j (Q_j - Q_(j-1))/(Q_2 - Q_3) ln((T_2 - T_(j-1))/(T_2 + dt - T_(j-1)))
    auto x4 = [&](double dt) {
        double s = std::log(dt);
        for (int j = 1; j <= 2; ++j) {
            s -= (Q[j] - Q[j - 1]) / Q[2] * std::log(T[2] + dt - T[j - 1]);
        }
        return std::exp(s);
    };
    auto x5 = [&](double dt) {
        double s = std::log(dt);
        for (int j = 1; j <= 2; ++j) {
            s += (Q[j] - Q[j - 1]) / (Q[2] - Q[3]) *
                 std::log((T[2] - T[j - 1]) / (T[2] + dt - T[j - 1]));
        }
        return std::exp(s);
    };
    TRecordingNotifier notifier;
    TTransformedTestData out4 = Transform(p, h, 3, 4);
    TTransformedTestData out5 = Transform(p, h, 3, 5, 4);
    ASSERT_EQ(out4.Count, 7);
    ASSERT_EQ(out5.Count, 7);
    for (size_t i = 1; i <= 7; ++i) {
        EXPECT_NEAR(out4.TimeX[i] / x4(p.Dt[i]), 1, 1e-12) << i;
        EXPECT_NEAR(out5.TimeX[i] / x5(p.Dt[i]), 1, 1e-12) << i;
    }
    // Volume 100*10 + 50*10 = 1500 m3 over the last rate 50 m3/d.
    EXPECT_DOUBLE_EQ(out4.ProducingTime, 30);
    EXPECT_DOUBLE_EQ(out5.ProducingTime, 30);
    EXPECT_TRUE(notifier.Messages().empty());
}

// The shut-in's clock of a straight line: X at one elapsed time is the one the
// transform gives each point, and lg X - lg dte is the clock's constant offset
// (dte Agarwal's tp dt / (tp + dt) for the forms 2 and 3, the superposition
// equivalent time X5 for 4 and 5), with dte -> 10^LgProducing at an infinite
// shut-in (tp; the product of the flowing times T_2 - T_(j-1) to their rate
// steps' powers). A history without a rate before the shut-in has no clock.
TEST(ShutInClock, MatchesTheTransformAndItsEquivalentTime) {
    const THistory h{{0, 0, 10, 20, 50}, {0, 0, 100, 50, 0}};
    const double tp = 30; // 1500 m3 over 50 m3/d
    // lg of the superposition equivalent time at an infinite shut-in:
    // (100/50) lg 20 + (-50/50) lg 10.
    const double L = 2 * std::log10(20.0) - std::log10(10.0);
    TPeriodPoints p = Points({0.05, 0.3, 1, 3, 8, 15, 30}, [](double t) { return t; });
    TRecordingNotifier notifier;
    for (int form = 1; form <= 5; ++form) {
        SCOPED_TRACE(form);
        TTransformedTestData out = Transform(p, h, 3, form, 4, tp);
        const TShutInClock clock = ShutInClockOf(form, tp, h.Times, h.Rates, h.Count(), 3);
        for (size_t i = 1; i <= 7; ++i) {
            const double dt = p.Dt[i];
            const double x = TimeFunctionAt(form, dt, tp, h.Times, h.Rates, h.Count(), 3);
            EXPECT_NEAR(x / out.TimeX[i], 1, 1e-12) << i;
            if (form == 1) {
                continue; // elapsed time: dte only while dt << tp
            }
            const double dte = form <= 3
                                   ? tp * dt / (tp + dt)
                                   : TimeFunctionAt(5, dt, tp, h.Times, h.Rates, h.Count(), 3);
            EXPECT_NEAR(std::log10(x) - std::log10(dte), clock.Offset, 1e-12) << i;
        }
        if (form == 1) {
            EXPECT_TRUE(std::isnan(clock.LgProducing));
        } else {
            EXPECT_NEAR(clock.LgProducing, form <= 3 ? std::log10(tp) : L, 1e-12);
        }
    }
    // No rate before the shut-in of period 2 here: no superposition clock.
    const THistory still{{0, 0, 10, 20}, {0, 0, 0, 0}};
    EXPECT_THROW(ShutInClockOf(4, tp, still.Times, still.Rates, still.Count(), 2),
                 std::invalid_argument);
    EXPECT_THROW(ShutInClockOf(5, tp, h.Times, h.Rates, h.Count(), 1), std::invalid_argument);
}

TEST(TransformTestData, RepeatedOrFallingSuperpositionTimesCutTheSeries) {
    const THistory h{{0, 0, 10, 40}, {0, 0, 100, 0}};
    struct TCase {
        int TimeFunction;
        std::initializer_list<double> Dt;
        const char* Text;
        int Count;
    };
    const TCase cases[] = {
        {5, {1, 2, 2, 3, 4}, TransformRepeatedRawText, 3},
        {4, {1, 2, 2, 3, 4}, TransformRepeatedAnalysisText, 3},
        {5, {1, 2, 3, 2.5, 5, 1}, TransformAbnormalRawText, 4},
        {4, {1, 2, 3, 2.5, 5, 1}, TransformAbnormalAnalysisText, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TRecordingNotifier notifier;
        TPeriodPoints p = Points(c.Dt, [](double t) { return t * t; });
        TTransformedTestData out = Transform(p, h, 2, c.TimeFunction);
        EXPECT_EQ(out.Count, c.Count);
        EXPECT_EQ(out.TimeX.size(), static_cast<size_t>(c.Count) + 1);
        EXPECT_EQ(out.RawPressureDerivative.size(), static_cast<size_t>(c.Count) + 1);
        ASSERT_EQ(notifier.Messages().size(), 1u); // only the first offending point
        EXPECT_EQ(notifier.Messages()[0].Text, c.Text);
        EXPECT_EQ(notifier.Messages()[0].Kind, TMessageKind::Warning);
    }
}

// Superposition over rates that give no time (a drawdown after a shut-in for
// form 4, which divides by the rate before the period; two periods at one rate
// for form 5, which divides by the change of rate) is refused rather than
// answered with X values that are not numbers.
TEST(TransformTestData, RatesWithoutASuperpositionTimeAreRefused) {
    TRecordingNotifier notifier;
    TPeriodPoints p = Points({1, 2, 3}, [](double t) { return t; });
    const THistory afterShutIn{{0, 0, 10, 20, 40}, {0, 0, 100, 0, 50}};
    const THistory sameRate{{0, 0, 10, 40}, {0, 0, 100, 100}};
    TTransformedTestData out;
    EXPECT_THROW(out = Transform(p, afterShutIn, 3, 4), std::invalid_argument);
    EXPECT_THROW(out = Transform(p, sameRate, 2, 5), std::invalid_argument);
    EXPECT_EQ(out.Count, 0);
    EXPECT_TRUE(notifier.Messages().empty());
}

TEST(TransformTestData, InputsThatDoNotFitAreRefused) {
    const THistory h{{0, 0, 10, 40}, {0, 0, 100, 0}};
    TPeriodPoints p = Points({1, 2, 3}, [](double t) { return t; });
    TTransformedTestData out;
    EXPECT_THROW(
        TransformTestData(p.Dt, p.Dp, h.Times, h.Rates, h.Times, h.Rates, 2, 3, 2, 6, 3, 2, out),
        std::invalid_argument); // no time function 6
    EXPECT_THROW(
        TransformTestData(p.Dt, p.Dp, h.Times, h.Rates, h.Times, h.Rates, 2, 3, 2, 1, 4, 2, out),
        std::invalid_argument); // more points than the arrays hold
    EXPECT_THROW(
        TransformTestData(p.Dt, p.Dp, h.Times, h.Rates, h.Times, h.Rates, 2, 3, 3, 2, 3, 2, out),
        std::invalid_argument); // period 3 has no row 4 in a history of 3 rows
    EXPECT_EQ(out.Count, 0);
    EXPECT_TRUE(out.TimeX.empty());
}

// The volume before period k over the rate of period k-1, worked by hand on a
// history of five periods: 0-10 h at 100, 10-20 h at 50, 20-50 h shut in, 50-60 h
// at 80, 60-100 h shut in.
TEST(EquivalentProducingTime, VolumeBeforeThePeriodOverTheRateBeforeIt) {
    const TaryDouble times{0, 0, 10, 20, 50, 60, 100};
    const TaryDouble rates{0, 0, 100, 50, 0, 80, 0};
    const TaryDouble zeroRates(times.size(), 0.0);
    const TaryDouble shutInFirst{0, 0, 0, 50, 0, 80, 0};
    struct TCase {
        int K;
        const TaryDouble* Rates;
        double Tp;
        const char* Why;
    };
    const TCase cases[] = {
        {1, &rates, 0, "first period: nothing produced before it"},
        {2, &rates, 10, "1000 / r_1 = 1000/100"},
        {3, &rates, 30, "(1000 + 10*50) / r_2 = 1500/50"},
        {4, &rates, 30, "period 3 shut in: (1500 + 30*0) over the last rate, r_2 = 50"},
        {5, &rates, 28.75, "(1500 + 10*80) / r_4 = 2300/80"},
        {6, &rates, 28.75, "period 5 shut in: (2300 + 40*0) over r_4 = 80"},
        {3, &zeroRates, 0, "nothing produced"},
        {1, &shutInFirst, 0, "a first period shut in produces nothing"},
        {3, &shutInFirst, 500.0 / 50, "(0*10 + 10*50) / r_2"},
        {0, &rates, 0, "an index below 1 is the first period"},
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(EquivalentProducingTime(c.K, times, *c.Rates), c.Tp, 1e-12 * c.Tp)
            << "k = " << c.K << ": " << c.Why;
    }
    EXPECT_THROW(EquivalentProducingTime(8, times, rates), std::invalid_argument);
    EXPECT_EQ(EquivalentProducingTime(1, TaryDouble{0, 0}, TaryDouble{0, 0}), 0)
        << "a lone boundary time holds no period";
}

} // namespace
} // namespace tavix
