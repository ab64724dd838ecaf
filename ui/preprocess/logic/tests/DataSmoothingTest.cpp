/*
 * Checks pressure smoothing with a Bezier curve, from single curve points up to the dialog logic
 * that applies and undoes a run. The lower tests cover point evaluation, sampling and writing
 * samples back into a history; the later ones run the whole chain on a one-point period, a very
 * long one and a document. Histories count from 1, with an unused element at index 0, and the
 * helper that builds them adds it.
 */
#include "tavix/preprocess/DataSmoothing.h"
#include "tavix/document/AnalysisDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

// U[i] belongs to Expected[i]: the curve point of Control at that parameter.
struct TReferenceCase {
    std::vector<TSmoothingPoint> Control;
    std::vector<double> U;
    std::vector<TSmoothingPoint> Expected;
};

// The curve points of the closed Bernstein sum written by
// data/make_bezier_reference.py (SciPy's comb, mpmath for the long period).
std::vector<TReferenceCase> ReadReference() {
    // A file that cannot be opened gives no cases, which the caller's check for five turns into a
    // failure instead of an empty pass.
    std::ifstream in(std::filesystem::path(TAVIX_SOURCE_DIR) / "ui" / "preprocess" / "logic" /
                     "tests" / "data" / "bezier_reference.txt");
    std::vector<TReferenceCase> cases;
    std::string word;
    // Each case is a label, n and n control points, then a label, m and m rows of u, time and
    // pressure. The labels are read only to step over them.
    while (in >> word) {
        TReferenceCase c;
        int n = 0, m = 0;
        in >> n;
        c.Control.resize(n);
        for (TSmoothingPoint& p : c.Control) {
            in >> p.Time >> p.Pressure;
        }
        in >> word >> m;
        for (int i = 0; i < m; ++i) {
            double u = 0;
            TSmoothingPoint p;
            in >> u >> p.Time >> p.Pressure;
            c.U.push_back(u);
            c.Expected.push_back(p);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(DataSmoothing, BothSchemesGiveTheClosedBernsteinSum) {
    const auto cases = ReadReference();
    ASSERT_EQ(cases.size(), 5u);
    for (const TReferenceCase& c : cases) {
        for (std::size_t i = 0; i < c.U.size(); ++i) {
            const TSmoothingPoint e = c.Expected[i];
            const TSmoothingPoint a = BezierPointDeCasteljau(c.Control, c.U[i]);
            const TSmoothingPoint b = BezierPointSum(c.Control, c.U[i]);
            const std::string where =
                "n " + std::to_string(c.Control.size()) + " u " + std::to_string(c.U[i]);
            // The bound is relative; the extra 1e-14 keeps it above zero when the expected time is
            // 0.
            EXPECT_NEAR(a.Time, e.Time, 1e-12 * std::fabs(e.Time) + 1e-14) << where;
            EXPECT_NEAR(a.Pressure, e.Pressure, 1e-12 * std::fabs(e.Pressure)) << where;
            EXPECT_NEAR(b.Time, e.Time, 1e-12 * std::fabs(e.Time) + 1e-14) << where;
            EXPECT_NEAR(b.Pressure, e.Pressure, 1e-12 * std::fabs(e.Pressure)) << where;
        }
    }
}

TEST(DataSmoothing, SamplesRunFromTheLastControlPointAndAreSortedByTime) {
    const std::vector<TSmoothingPoint> control{{1, 10}, {2, 14}, {4, 12}};
    // s = 0.5: u = 0 (the last point) and u = 0.5 (the midpoint, weights 1/4 1/2 1/4).
    const auto half = SampleSmoothingCurve(control, 0.5);
    ASSERT_TRUE(half);
    ASSERT_EQ(half->size(), 2u);
    // Time is 1/4 + 2/2 + 4/4 = 2.25 and pressure 10/4 + 14/2 + 12/4 = 12.5. The midpoint comes
    // first although u = 0 is the first parameter, because the result is sorted by time.
    EXPECT_DOUBLE_EQ((*half)[0].Time, 2.25);
    EXPECT_DOUBLE_EQ((*half)[0].Pressure, 12.5);
    EXPECT_DOUBLE_EQ((*half)[1].Time, 4);
    EXPECT_DOUBLE_EQ((*half)[1].Pressure, 12);
    // The count is that of 0, s, 2s, ... below 1 as summed in doubles.
    EXPECT_EQ(SampleSmoothingCurve(control, 0.1)->size(), 11u); // 0.1 ten times is 0.9999...
    // 0.25 is exact in binary, so the fourth step lands on 1 itself and is left out: 0, 0.25, 0.5
    // and 0.75 remain.
    EXPECT_EQ(SampleSmoothingCurve(control, 0.25)->size(), 4u);
    // The step must lie strictly between 0 and 1.
    for (double bad : {0.0, 1.0, -0.5, double(NAN)}) {
        EXPECT_FALSE(SampleSmoothingCurve(control, bad)) << bad;
    }
    EXPECT_FALSE(SampleSmoothingCurve({}, 0.5));
    // A stop gives nothing.
    int calls = 0;
    // The callback refuses on its fifth call; the count of 5 shows that it is not asked again
    // after that.
    EXPECT_FALSE(SampleSmoothingCurve(control, 0.01, [&](int, int) { return ++calls < 5; }));
    EXPECT_EQ(calls, 5);
}

// Count is taken before the unused element is put in front, so the valid indices are 1..Count.
TTestDataRecord History(const std::vector<double>& t, const std::vector<double>& p) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size());
    r.Time = t;
    r.Value = p;
    r.Time.insert(r.Time.begin(), 0.0);
    r.Value.insert(r.Value.begin(), 0.0);
    return r;
}

TEST(DataSmoothing, WriteBackTouchesOnlyTheSampledSpan) {
    const TTestDataRecord backup =
        History({0.5, 1, 1.5, 2, 3, 4, 5, 6}, {30, 31, 32, 33, 34, 35, 36, 37});
    // Samples (2, 10), (4, 14), (5, 15); period start 1.
    const std::vector<TSmoothingPoint> samples{{2, 10}, {4, 14}, {5, 15}};
    // The first two samples have slope (14 - 10) / (4 - 2) = 2, so time 1 gets 10 - 2 = 8 and time
    // 3 gets 10 + 2 = 12.
    const TTestDataRecord out = WriteBackSmoothed(backup, 1.0, samples);
    EXPECT_EQ(out.Count, backup.Count);
    EXPECT_EQ(out.Time, backup.Time);
    const double expected[] = {0,
                               30,  // before the start: kept
                               8,   // 1: start <= t < first sample, line through the first two
                               9,   // 1.5: the same line
                               10,  // 2
                               12,  // 3
                               14,  // 4
                               15,  // 5: the last sample
                               37}; // after it: kept
    for (int j = 1; j <= out.Count; ++j) {
        EXPECT_DOUBLE_EQ(out.Value[j], expected[j]) << "point " << j;
    }
}

TEST(DataSmoothing, OnePointPeriodGivesItsPressureUpToItsTime) {
    const TTestDataRecord backup = History({1, 2, 3, 4}, {20, 21, 22, 23});
    const TTestDataRecord period = History({3}, {25});
    const auto out = SmoothPressureHistory(backup, 2.0, period.Time, period.Value, 1, 0.001);
    ASSERT_TRUE(out);
    // One sample gives no line to extend, so times 2 and 3, from the start to the sample, both get
    // 25. Times 1 and 4 lie outside and keep 20 and 23.
    EXPECT_EQ(out->Value, (TaryDouble{0, 20, 25, 25, 23}));
    EXPECT_FALSE(SmoothPressureHistory(backup, 2.0, {0}, {0}, 0, 0.001)); // an empty period
}

TEST(DataSmoothing, LongPeriodNeedsNoSquareMemory) {
    // 100,000 points: the tables of n^2 values would need 80 GB.
    const int n = 100000;
    TTestDataRecord h;
    h.Count = n;
    h.Time.assign(n + 1, 0.0);
    h.Value.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        h.Time[i] = 0.01 * i;
        h.Value[i] = 30.0 - 0.00001 * i + ((i % 2) != 0 ? 0.05 : -0.05); // a zigzag on a slope
    }
    int last = 0;
    const auto out =
        SmoothPressureHistory(h, h.Time[1], h.Time, h.Value, n, 0.01, [&](int done, int total) {
            last = done;
            // Returning false would stop the run and leave no result, so progress past its total
            // fails the test.
            return done <= total;
        });
    ASSERT_TRUE(out);
    EXPECT_EQ(last, 100);
    // The zigzag is gone: inside the span every pressure lies on the slope within
    // the curve's own small bow.
    for (int i = 2000; i <= n - 2000; i += 997) {
        EXPECT_NEAR(out->Value[i], 30.0 - 0.00001 * i, 2e-3) << i;
    }
}

// The roughness of the pressures: the sum of squared second differences.
double Roughness(const TTestDataRecord& h, int from) {
    double r = 0;
    // The bounds keep i - 1 and i + 1 within from..Count. A straight slope adds nothing, so only
    // bends count.
    for (int i = from + 1; i < h.Count; ++i) {
        const double d = h.Value[i + 1] - 2 * h.Value[i] + h.Value[i - 1];
        r += d * d;
    }
    return r;
}

TEST(DataSmoothing, RunsSmoothFurtherAndRestoreGivesBackTheOpeningHistory) {
    TAnalysisDataManager a;
    std::vector<double> t, p;
    for (int i = 0; i < 40; ++i) {
        t.push_back(1.0 + i);
        p.push_back(20.0 + 0.1 * i + ((i % 3) == 0 ? 0.3 : 0.0));
    }
    a.PressureHistory = History(t, p);
    a.FirstPointX = 5;
    a.FirstPointY = 20.9;
    // The period: the history from its start time, as the cut takes it.
    const auto cut = [&](double start, double) {
        a.PeriodData = {};
        a.PeriodData.T = {0};
        a.PeriodData.P = {0};
        for (int i = 1; i <= a.PressureHistory.Count; ++i) {
            if (a.PressureHistory.Time[i] >= start) {
                a.PeriodData.T.push_back(a.PressureHistory.Time[i]);
                a.PeriodData.P.push_back(a.PressureHistory.Value[i]);
            }
        }
        a.PeriodData.Count = static_cast<int>(a.PeriodData.T.size()) - 1;
        return true;
    };
    // The period has to be filled before the first Input, which gives nothing for an empty one.
    cut(5, 0);
    const TTestDataRecord opening = a.PressureHistory;
    TDataSmoothingLogic logic(a, cut);
    const auto once = TDataSmoothingLogic::Run(*logic.Input(0.01));
    ASSERT_TRUE(once);
    logic.Apply(*once);
    EXPECT_TRUE(logic.Changed());
    const double r1 = Roughness(a.PressureHistory, 5);
    // This input is taken after the first result was applied, so the second run must come out
    // smoother than the first.
    logic.Apply(*TDataSmoothingLogic::Run(*logic.Input(0.01)));
    const double r2 = Roughness(a.PressureHistory, 5);
    EXPECT_LT(r1, Roughness(opening, 5));
    EXPECT_LT(r2, r1);
    // Before the period start the opening pressures stay, in both runs.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(a.PressureHistory.Value[i], opening.Value[i]) << i;
    }
    EXPECT_EQ(a.FirstPointX, 5);
    EXPECT_EQ(a.FirstPointY, 20.9);
    logic.Restore();
    EXPECT_FALSE(logic.Changed());
    EXPECT_EQ(a.PressureHistory.Time, opening.Time);
    // Compared exactly: a restore has to give back the opening values themselves, not a
    // recomputation of them.
    EXPECT_EQ(a.PressureHistory.Value, opening.Value);
    a.PeriodData = {};
    EXPECT_FALSE(logic.Input(0.01)); // an empty period: nothing to smooth
}

TEST(DataSmoothing, CoefficientText) {
    struct Case {
        const char* Text;
        double Value;
        const char* Key;
    };
    const Case cases[] = {{"0.001", 0.001, nullptr}, {" 0.5 ", 0.5, nullptr},
                          {"", 0, "message152"},     {"  ", 0, "message152"},
                          {"0", 0, "message286"},    {"1", 0, "message286"},
                          {"-0.1", 0, "message286"}, {"abc", 0, "message286"}};
    for (const Case& c : cases) {
        // Blank text has its own message; text that is no number shares one with numbers outside
        // the open range 0 to 1.
        const TSmoothingCoefficient r = ReadSmoothingCoefficient(c.Text);
        EXPECT_EQ(r.Value.value_or(0), c.Value) << c.Text;
        // Two null pointers compare equal here, so an accepted text must come without a message.
        // For "0" this is the check that shows the refusal, as value_or(0) gives 0 either way.
        EXPECT_STREQ(r.MessageKey, c.Key) << c.Text;
    }
}

} // namespace
} // namespace tavix
