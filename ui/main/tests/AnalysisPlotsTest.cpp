// The analysis plots' logic: the period found from a time, test kinds, the
// coordinate systems a period offers, the rate changes lined up with the
// samples, the small routines, and the plot arrays of demonstration documents in
// every coordinate system against the time functions written out here.

#include "ProgramFixture.h"
#include "TempDir.h"

#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Coordinate.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

TEST(AnalysisPlots, PeriodSearch) {
    const TaryDouble times{0, 0, 24, 72};
    struct TCase {
        double X;
        int Period;
    };
    const TCase cases[] = {
        {-1, -1}, // before the first change
        {0, 1},
        {10, 1},
        {24, 2},
        {30, 2}, // exactly on t[k]: period k
        {72, -1},
        {100, -1},                                      // at or after the last change
        {std::numeric_limits<double>::quiet_NaN(), -1}, // no time at all
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindFlowPeriod(times, 3, c.X), c.Period) << c.X;
    EXPECT_EQ(FindFlowPeriod(times, 1, 0.5), -1) << "one change makes no period";
    EXPECT_EQ(FindFlowPeriod(times, 9, 30), 2) << "a count beyond the times";
}

TEST(AnalysisPlots, TestKinds) {
    struct TCase {
        bool Falls, Injection;
        int Period, Kind;
    };
    const TCase cases[] = {
        {true, false, 1, 1},  {true, false, 2, 1},  {true, false, 3, 3}, // drawdown
        {false, false, 2, 2}, {false, false, 4, 4},                      // buildup
        {true, true, 2, 2},   {true, true, 4, 4},                        // falloff
        {false, true, 1, 1},  {false, true, 3, 3},                       // injection
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TestKindOf(c.Falls, c.Injection, c.Period), c.Kind)
            << c.Falls << c.Injection << c.Period;
    EXPECT_TRUE(HasInjection({3, {0, 0, 1, 2}, {0, 0, -50, 0}}));
    EXPECT_FALSE(HasInjection({3, {0, 0, 1, 2}, {0, 0, 50, 0}}));
    EXPECT_FALSE(HasInjection({1, {0, 0, 1}, {0, 0, -50}})) << "rows beyond the count";
}

TEST(AnalysisPlots, CoordinateSystemsOfAPeriod) {
    EXPECT_EQ(CoordinateNumbersFor(0, 2), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(CoordinateNumbersFor(0, 1), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(CoordinateNumbersFor(100, 1), (std::vector<int>{1}));
    EXPECT_EQ(CoordinateNumbersFor(50, 2), (std::vector<int>{1, 5}));
    EXPECT_EQ(CoordinateNumbersFor(-50, 3), (std::vector<int>{1, 5}));
}

// The clock a period opens on (an index of CoordinateNumbersFor's list): after
// one producing rate a shut-in reads on the equivalent time, after several on
// the superposition equivalent time, a gas well's as an oil well's; a flowing
// period and a shut-in with no rate before it on elapsed time.
TEST(AnalysisPlots, DefaultClockOfAPeriod) {
    const auto history = [](std::vector<double> rates) {
        TTestDataRecord h; // row m + 1: the end and the rate of period m
        h.Time = {0, 0};
        h.Value = {0, 0};
        for (size_t m = 0; m < rates.size(); ++m) {
            h.Time.push_back(10.0 * static_cast<double>(m + 1));
            h.Value.push_back(rates[m]);
        }
        h.Count = static_cast<int>(h.Time.size()) - 1;
        return h;
    };
    struct Case {
        std::vector<double> Rates;
        int Period, Type;
        int Index;
    };
    const Case cases[] = {
        {{40, 0}, 2, 2, 2},
        {{0, 40, 0}, 3, 4, 2},
        {{20, 45, 30, 0}, 4, 4, 4},
        {{-50, 0}, 2, 2, 2},
        {{40, 60}, 2, 1, 0},
        {{0, 0}, 2, 2, 0},
        {{1e5, 2e5, 1.5e5, 0}, 4, 4, 4}, // a gas well after three rates (m3/d)
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultCoordinateIndex(c.Type, history(c.Rates), c.Period), c.Index)
            << "period " << c.Period;
}

// Samples at 1..30 h; rate changes at 0 (before the first sample), 10.4, 20.6
// and 40 (after the last).
TEST(AnalysisPlots, AlignmentMovesChangesOntoSamplesAndCutsAtTheLast) {
    TAnalysisDataManager a;
    a.RateHistory = {4, {0, 0, 10.4, 20.6, 40}, {0, 0, 100, 50, 0}};
    a.CurrentData.Count = 30;
    a.CurrentData.Time = {0};
    a.CurrentData.Value = {0};
    for (int i = 1; i <= 30; ++i) {
        a.CurrentData.Time.push_back(i);
        a.CurrentData.Value.push_back(100 - i);
    }
    AlignFlowPeriodsToPressure(a, 2, 2);
    const TFlowHistoryRecord& x = a.ExRateHistory;
    ASSERT_EQ(x.Count, 4);
    EXPECT_EQ(x.Time, (TaryDouble{0, 0, 10, 21, 30}));
    EXPECT_EQ(x.P, (TaryDouble{0, 0, 90, 79, 70}));
    EXPECT_EQ(x.Q, (TaryDouble{0, 0, 100, 50, 0}));
    EXPECT_EQ(x.FlowType, (TaryInteger{0, 0, -1, 2, -1})) << "the period's row takes its kind";
    EXPECT_EQ(x.Used, (TaryBoolean{false, false, false, true, false}));
    EXPECT_EQ(a.RateHistory.Count, 4) << "the last change lies beyond the samples: kept as row 4";

    // A change after the last sample ends the table on it, the rate history too.
    a.RateHistory = {5, {0, 0, 10.4, 35, 40, 50}, {0, 0, 100, 50, 0, 10}};
    AlignFlowPeriodsToPressure(a, -1, 0);
    EXPECT_EQ(a.ExRateHistory.Count, 3);
    EXPECT_EQ(a.ExRateHistory.Time, (TaryDouble{0, 0, 10, 30}));
    EXPECT_EQ(a.RateHistory.Count, 3);
    EXPECT_EQ(a.RateHistory.Value, (TaryDouble{0, 0, 100, 50}));
}

TEST(AnalysisPlots, SmallRoutines) {
    EXPECT_EQ(IndexOfMinimum(4, {0, 3, 1, 1, 2}), 2) << "the first of equal ones";
    EXPECT_EQ(IndexOfMinimum(3, {0, 1, 2, 3}), 1);
    EXPECT_EQ(IndexOfMinimum(0, {0, 1}), 0);
    TData r;
    r.Count = 4;
    r.DT = {0, 0.1, 1, 10, 100};
    EXPECT_EQ(NearestPeriodTimes(r, {0, 0.4, 6, 1000, 0.55}, 4), (TaryDouble{0, 0.1, 10, 100, 1}));

    const TNotePlace edge = NotePlaceAt(0, 37, 600, 400);
    EXPECT_EQ(edge.ArrowLeft, 0);
    EXPECT_EQ(edge.Left, 5);
    EXPECT_EQ(edge.ArrowTop, 9);
    EXPECT_EQ(edge.Top, 14);
}

TEST(AnalysisPlots, PopupMenuItemsByWhatLiesUnderTheClick) {
    // Items: segment, result, note (edit and delete), line, all, band, corrected curve.
    struct Case {
        const char* Name;
        TPopupInput In;
        bool Open;
        const char* Items;
    };
    const auto with = [](auto set) {
        TPopupInput in;
        set(in);
        return in;
    };
    const Case cases[] = {
        {"on a point", with([](TPopupInput& i) { i.PointUnderCursor = i.LinesOrNotes = true; }),
         false, "-------"},
        {"empty plot", {}, true, "-------"},
        {"in the segment's band: that alone", with([](TPopupInput& i) {
             i.SegmentOnPlot = i.InSegmentBand = i.ResultShown = i.NoteSelected = true;
             i.LinesOrNotes = i.LineUnderCursor = i.BandComplete = true;
         }),
         true, "+------"},
        {"beside the segment's band",
         with([](TPopupInput& i) { i.SegmentOnPlot = i.ResultShown = true; }), true, "-+-----"},
        {"a picked note", with([](TPopupInput& i) { i.NoteSelected = i.LinesOrNotes = true; }),
         true, "--+-+--"},
        {"on a slope line", with([](TPopupInput& i) { i.LineUnderCursor = i.LinesOrNotes = true; }),
         true, "---++--"},
        {"a complete band", with([](TPopupInput& i) { i.BandComplete = true; }), true, "-----+-"},
        {"the corrected curve", with([](TPopupInput& i) { i.CorrectedCurve = true; }), true,
         "------+"},
        {"the corrected curve in the segment's band",
         with([](TPopupInput& i) { i.CorrectedCurve = i.SegmentOnPlot = i.InSegmentBand = true; }),
         true, "+-----+"},
    };
    for (const Case& c : cases) {
        const TPopupMenu m = PopupMenuFor(c.In);
        EXPECT_EQ(m.Open, c.Open) << c.Name;
        std::string items;
        for (const bool on : {m.DeleteSegment, m.EditResult, m.EditNote, m.DeleteLine, m.DeleteAll,
                              m.DeleteBand, m.ExportCorrected})
            items += on ? '+' : '-';
        EXPECT_EQ(items, c.Items) << c.Name;
        EXPECT_EQ(m.DeleteNote, m.EditNote) << c.Name;
    }
}

TEST(AnalysisPlots, HistoryTimeSpanCoversTheRatesOnlyWithTheWholeHistory) {
    TTestDataRecord p, q, none;
    p.Count = 3;
    p.Time = {0, 2, 5, 9};
    q.Count = 3;
    q.Time = {0, 0, 4, 30};
    struct Case {
        const TTestDataRecord* Pressures;
        bool Whole;
        std::optional<std::pair<double, double>> Span;
    };
    const Case cases[] = {
        {&p, false, std::pair(2.0, 9.0)},
        {&p, true, std::pair(0.0, 30.0)},
        {&none, false, std::pair(0.0, 30.0)}, // no pressures: the rates
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryTimeSpan(*c.Pressures, q, c.Whole), c.Span) << c.Whole;
    EXPECT_FALSE(HistoryTimeSpan(none, none, true));
}

TEST(AnalysisPlots, SlugTransformIntegratesTheDeficit) {
    TData r;
    r.Count = 4;
    r.DT = {0, 0.5, 1, 2, 4};
    r.P = {0, 10, 14, 17, 19};
    const TSlugTransform s = SlugIntegralTransform(r, 5, 20);
    ASSERT_TRUE(s.MessageKey.empty());
    // d = 10, 6, 3, 1: the first rectangle, then trapezoids.
    const double i2 = 0.5 * 10 + 0.5 * (10 + 6) / 2;
    EXPECT_EQ(s.I, (TaryDouble{0, 5, i2, i2 + 4.5, i2 + 4.5 + 4}));
    EXPECT_EQ(s.D, (TaryDouble{0, 5, 6, 6, 4}));

    EXPECT_EQ(SlugIntegralTransform(r, 0, 20).MessageKey, "message16") << "no rate";
    TData falling = r;
    falling.P = {0, 19, 17, 14, 10};
    EXPECT_EQ(SlugIntegralTransform(falling, 5, 20).MessageKey, "message16");
    const TSlugTransform reached = SlugIntegralTransform(r, 5, 17);
    EXPECT_EQ(reached.MessageKey, "message17");
    EXPECT_TRUE(reached.I.empty());
}

// The period selection and the plot arrays of demonstration documents.
class AnalysisPlotsDocument : public ::testing::Test {
protected:
    AnalysisPlotsDocument() : Home(Folder.Path() / "home") {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
    }
    ~AnalysisPlotsDocument() override { Session.Close(); }
    void Open(TDemoTest test) {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::Imported;
        spec.Test = test;
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix", spec);
        Reservoir = spec.Reservoir;
    }
    // The period data in coordinate system `number` of the document's list.
    TPlotArrays ArraysIn(int number) {
        TDataManager& d = *Session.DataManager();
        int index = -1;
        for (int i = 0; i < d.Coordinates.Count(); ++i)
            if (d.Coordinates.GetItem(i).Number == number)
                index = i;
        EXPECT_GE(index, 0) << "coordinate system " << number << " is offered";
        BuildCoordinateSystems(Session, index);
        TAnalysisDataManager& a = d.AnalysisData;
        const TCurrentState& s = Session.CurrentState;
        EXPECT_TRUE(a.ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType, number,
                                        Session.AnalysisParams));
        return BuildPlotArrays(a.PeriodData, number, false);
    }
    const TData& Record() { return Session.DataManager()->AnalysisData.PeriodData; }

    test::TApplicationUser App;
    test::TTempDir Folder;
    test::TScopedTavixHome Home;
    TDocumentSession Session;
    TDemoReservoir Reservoir;
};

TEST_F(AnalysisPlotsDocument, AClickOutsideEveryPeriodSelectsNothing) {
    Open(TDemoTest::TwoRate);
    for (const double x : {-1.0, 72.0, 500.0}) {
        const TPeriodSelection s = SelectFlowPeriod(Session, x);
        EXPECT_FALSE(s.Selected) << x;
        EXPECT_TRUE(s.MessageKey.empty());
        EXPECT_EQ(Session.CurrentState.CurrentPeriodId, -1) << x;
    }
}

// The two-rate test: 100 m3/d for 24 h, then 50. The second period recovers
// (kind 2) and offers systems 1 and 5: elapsed time, and the superposition time
// dt (tp/(tp + dt))^(q1/(q1 - q2)) with the pressure change over the rate change.
TEST_F(AnalysisPlotsDocument, TwoRatePlotArraysPerCoordinateSystem) {
    Open(TDemoTest::TwoRate);
    const TPeriodSelection s = SelectFlowPeriod(Session, 30);
    ASSERT_TRUE(s.Selected) << s.MessageKey;
    EXPECT_EQ(Session.CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(Session.CurrentState.CurrentPeriodType, 2);
    ASSERT_EQ(Session.DataManager()->Coordinates.Count(), 2);
    EXPECT_EQ(Session.DataManager()->Coordinates.GetItem(1).Number, 5);

    const TPlotArrays one = ArraysIn(1);
    const TData& r = Record();
    ASSERT_GT(r.Count, 50);
    // Point 1 is the sample at the rate change itself; its elapsed time and
    // change stand in for zero, which the logarithmic plots cannot show.
    ASSERT_DOUBLE_EQ(r.T[1], 24);
    const double p0 = r.P[1];
    for (int i = 2; i <= r.Count; ++i) {
        const double dt = r.T[i] - 24;
        EXPECT_NEAR(one.LogLogX[i], dt, 1e-9 * dt) << i;
        EXPECT_NEAR(one.CartesianX[i], dt, 1e-9 * dt);
        EXPECT_NEAR(one.CartesianY[i], r.P[i], 1e-12);
        EXPECT_NEAR(one.PPDX[i], dt, 1e-9 * dt);
        EXPECT_NEAR(one.LogLogY[i], std::fabs(r.P[i] - p0), 1e-9) << i;
        // The semi-log plot shows the pressure, on which its lines are read.
        EXPECT_NEAR(one.SemilogY[i], r.P[i], 1e-12);
    }
    const TPlotArrays five = ArraysIn(5);
    for (int i = 2; i <= Record().Count; ++i) {
        const double dt = Record().T[i] - 24;
        const double x = dt * std::pow(24 / (24 + dt), 100.0 / (100 - 50));
        EXPECT_NEAR(five.LogLogX[i], x, 1e-9 * x) << i;
        EXPECT_NEAR(five.SemilogX[i], x, 1e-9 * x) << i;
        // The pressure change per unit of the rate change on the normalised plots,
        // the pressure itself on the Cartesian one.
        EXPECT_NEAR(five.LogLogY[i], five.LinearY[i], 1e-15);
        EXPECT_NEAR(five.CartesianY[i], Record().P[i], 1e-12);
    }
}

// The buildup after one rate: systems 2 and 3 are the Horner ratio dt/(tp + dt)
// and the equivalent time tp dt/(tp + dt) with tp = 24 h; 4 and 5 come to the
// same for this single drawdown.
TEST_F(AnalysisPlotsDocument, BuildupSuperpositionTimesReduceToHornerAndEquivalentTime) {
    Open(TDemoTest::Buildup);
    // A micro-injection analysis made on another period does not carry over.
    TBaseDataManager& base = Session.DataManager()->BaseData;
    base.MicroInjectionParams.fBool = true;
    base.SlopePeriods.InJStart = 0.1, base.SlopePeriods.InJEnd = 0.5;
    ASSERT_TRUE(SelectFlowPeriod(Session, 24.5).Selected);
    EXPECT_FALSE(base.MicroInjectionParams.fBool);
    EXPECT_EQ(base.SlopePeriods.InJStart, -1);
    EXPECT_EQ(base.SlopePeriods.InJEnd, -1);
    EXPECT_EQ(Session.CurrentState.CurrentPeriodType, 2);
    ASSERT_EQ(Session.DataManager()->Coordinates.Count(), 5);
    const double tp = 24;
    struct TCase {
        int Number;
        double (*X)(double tp, double dt);
    };
    const auto horner = [](double p, double dt) { return dt / (p + dt); };
    const auto agarwal = [](double p, double dt) { return p * dt / (p + dt); };
    for (const TCase c :
         {TCase{2, horner}, TCase{3, agarwal}, TCase{4, horner}, TCase{5, agarwal}}) {
        SCOPED_TRACE(c.Number);
        const TPlotArrays a = ArraysIn(c.Number);
        ASSERT_GT(Record().Count, 50);
        for (int i = 2; i <= Record().Count; ++i) {
            const double x = c.X(tp, Record().T[i] - tp);
            EXPECT_NEAR(a.LogLogX[i], x, 1e-9 * x) << i;
        }
    }
}

TEST_F(AnalysisPlotsDocument, ReopenedDocumentOffersItsPeriodsSystemsWithTheStoredOneCurrent) {
    Open(TDemoTest::Buildup);
    ASSERT_TRUE(SelectFlowPeriod(Session, 24.5).Selected);
    ArraysIn(3); // the equivalent time current
    const TaryDouble equivalent = Record().COORDDT;
    Session.Save();
    Session.Close();
    Session.Open(Folder.Path() / "demo.tavix");
    const TCoordinateItems& list = Session.DataManager()->Coordinates;
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetItem(list.CurrentIndex).Number, 3);
    EXPECT_EQ(Session.CurrentState.CurrentCoorId, list.CurrentIndex);
    EXPECT_EQ(Record().COORDDT, equivalent);
}

} // namespace
} // namespace tavix
