#include "tavix/preprocess/PreprocessData.h"
#include "tavix/document/AnalysisDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace tavix {
namespace {

TTestDataRecord Record(std::vector<double> t, std::vector<double> v) {
    TTestDataRecord r;
    t.insert(t.begin(), 0.0);
    v.insert(v.begin(), 0.0);
    r.Count = static_cast<int>(t.size()) - 1;
    r.Time = std::move(t);
    r.Value = std::move(v);
    return r;
}

// Twelve pressure samples at awkward times (not exact in binary, so that a shift
// and its reverse would not restore them by arithmetic), with a rate change at
// the fifth sample's time.
TAnalysisDataManager Fixture() {
    TAnalysisDataManager a;
    std::vector<double> t, p;
    for (int i = 1; i <= 12; ++i) {
        t.push_back(0.1 * i + 0.013 * i * i);
        p.push_back(20.0 + 0.37 * i);
    }
    a.CurrentData = a.PressureHistory = Record(t, p);
    a.RateHistory = a.FlowPeriods = Record({0.0, t[4]}, {100.0, 0.0});
    TPreprocessData d;
    d.Load(a); // brings the extended columns to the rate history's length
    d.Confirm(a);
    return a;
}

struct UndoCase {
    std::string Name;
    std::function<void(TPreprocessData&)> Edit;
    int Entries; // entries the edits record
};

TEST(PreprocessUndo, EveryKindRoundTripsToTheExactArrays) {
    const std::vector<UndoCase> cases{
        {"insert", [](TPreprocessData& d) { EXPECT_TRUE(d.InsertPoint(0.5551, 21.9)); }, 1},
        {"delete one", [](TPreprocessData& d) { EXPECT_TRUE(d.DeletePoint(3)); }, 1},
        {"move", [](TPreprocessData& d) { EXPECT_TRUE(d.MovePoint(2, 1.71, 19.5)); }, 1},
        {"area left to right",
         [](TPreprocessData& d) {
             d.DeleteArea({6, 7, 8});
         },
         1},
        {"area right to left",
         [](TPreprocessData& d) {
             d.DeleteArea({9, 8, 7, 6});
         },
         1},
        {"run keeping the gap", [](TPreprocessData& d) { EXPECT_TRUE(d.DeleteRun(2, 4, false)); },
         1},
        {"run closing the gap, right to left",
         [](TPreprocessData& d) { EXPECT_TRUE(d.DeleteRun(9, 6, true)); }, 1},
        {"older gap closing undone after a newer one",
         [](TPreprocessData& d) {
             EXPECT_TRUE(d.DeleteRun(2, 3, true));
             EXPECT_TRUE(d.DeleteRun(5, 7, true));
             EXPECT_TRUE(d.MovePoint(1, 0.05, 18.0));
         },
         3},
        {"marking", [](TPreprocessData& d) { EXPECT_TRUE(d.MarkFlowPeriod(1.2, 55.0, 21.1)); }, 1},
        {"another data set taken, then edited",
         [](TPreprocessData& d) {
             EXPECT_TRUE(d.ReplacePressure(Record({3.0, 1.0, 2.0}, {9.0, 7.0, 8.0}), "T2"));
             EXPECT_TRUE(d.DeletePoint(2));
         },
         2},
        {"boundary dragged twice, after a marking",
         [](TPreprocessData& d) {
             EXPECT_TRUE(d.MarkFlowPeriod(1.2, 55.0, 21.1));
             EXPECT_TRUE(d.MoveBoundary(2, 0.9, 20.77));
             EXPECT_TRUE(d.MoveBoundary(2, 0.8, std::nullopt));
         },
         3},
        {"mixed",
         [](TPreprocessData& d) {
             EXPECT_TRUE(d.MarkFlowPeriod(0.2, 70.0, 20.2));
             d.DeleteArea({12, 11});
             EXPECT_TRUE(d.InsertPoint(0.0101, 20.01));
             EXPECT_TRUE(d.DeleteRun(11, 8, true));
         },
         4},
    };
    const TAnalysisDataManager original = Fixture();
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPreprocessData d;
        d.Load(original);
        const TTestDataRecord pressure = d.Pressure();
        const TTestDataRecord rate = d.Rate();
        const TFlowHistoryRecord ex = d.ExRate();
        c.Edit(d);
        ASSERT_EQ(static_cast<int>(d.UndoStore().size()), c.Entries);
        while (d.UndoLastEdit()) {
        }
        EXPECT_EQ(d.Pressure().Count, pressure.Count);
        EXPECT_EQ(d.Pressure().Time, pressure.Time); // exact, not near
        EXPECT_EQ(d.Pressure().Value, pressure.Value);
        EXPECT_EQ(d.Rate().Time, rate.Time);
        EXPECT_EQ(d.Rate().Value, rate.Value);
        EXPECT_EQ(d.ExRate(), ex);
        EXPECT_FALSE(d.Modified());
    }
}

TEST(PreprocessUndo, DeletesKeepFlowPeriodBoundaries) {
    TPreprocessData d;
    d.Load(Fixture());
    const double boundary = d.Pressure().Time[5];
    ASSERT_TRUE(d.IsProtected(5));
    EXPECT_FALSE(d.DeletePoint(5));
    EXPECT_TRUE(d.UndoStore().empty());

    // A run over the boundary keeps it; either click order deletes the same points.
    TPreprocessData a, b;
    a.Load(Fixture());
    b.Load(Fixture());
    ASSERT_TRUE(a.DeleteRun(3, 7, false));
    ASSERT_TRUE(b.DeleteRun(7, 3, false));
    EXPECT_EQ(a.Pressure().Time, b.Pressure().Time);
    EXPECT_EQ(a.Pressure().Count, 8);
    EXPECT_EQ(a.Pressure().Time[3], boundary);

    // An area of protected points only records an empty entry; undoing it changes nothing.
    d.DeleteArea({5});
    ASSERT_EQ(d.UndoStore().size(), 1u);
    EXPECT_TRUE(d.UndoStore()[0].Points.empty());
    const TTestDataRecord before = d.Pressure();
    EXPECT_TRUE(d.UndoLastEdit());
    EXPECT_EQ(d.Pressure().Time, before.Time);
}

TEST(PreprocessUndo, GapClosingMovesLaterPointsBackByTheRunWidth) {
    TPreprocessData d;
    d.Load(Fixture());
    const TTestDataRecord p = d.Pressure();
    // Right to left: the width is still the later time minus the earlier one.
    ASSERT_TRUE(d.DeleteRun(4, 2, true));
    const double width = p.Time[4] - p.Time[2];
    EXPECT_EQ(d.UndoStore().back().Shift, width);
    ASSERT_EQ(d.Pressure().Count, 9);
    EXPECT_EQ(d.Pressure().Time[1], p.Time[1]);
    // The boundary at sample 5 is kept and moves back with the later points,
    // and its rate change with it: the change still starts on that sample.
    EXPECT_DOUBLE_EQ(d.Pressure().Time[2], p.Time[5] - width);
    EXPECT_DOUBLE_EQ(d.Pressure().Time[9], p.Time[12] - width);
    EXPECT_EQ(d.Rate().Time[2], d.Pressure().Time[2]);
    EXPECT_EQ(d.ExRate().Time[2], d.Pressure().Time[2]);
    EXPECT_EQ(d.Rate().Time[1], 0.0) << "a change before the run stays";
    EXPECT_TRUE(d.IsProtected(2));
    // An index outside the points does nothing; nor does a gap closed over a
    // rate change, its first or last sample on the change or the change inside.
    EXPECT_FALSE(d.DeleteRun(1, 40, true));
    for (const auto& [first, second] : {std::pair{1, 3}, {2, 4}, {3, 2}}) {
        EXPECT_TRUE(d.RunHoldsRateChange(first, second)) << first << "-" << second;
        EXPECT_FALSE(d.DeleteRun(first, second, true)) << first << "-" << second;
    }
    EXPECT_FALSE(d.RunHoldsRateChange(3, 5));
    EXPECT_EQ(d.UndoStore().size(), 1u);
    // Leaving the gap, the same run deletes its points and keeps the change's.
    EXPECT_TRUE(d.DeleteRun(1, 3, false));
    EXPECT_EQ(d.Pressure().Count, 7);
}

TEST(PreprocessEdits, RefusalsRecordNothing) {
    TPreprocessData d;
    d.Load(Fixture());
    const double t3 = d.Pressure().Time[3];
    EXPECT_FALSE(d.InsertPoint(t3 + 4e-7, 1.0)); // same time at six decimals
    EXPECT_FALSE(d.MarkFlowPeriod(d.Rate().Time[2] + 1e-7, 10.0, 1.0));
    EXPECT_FALSE(d.InsertPoint(NAN, 1.0));
    EXPECT_FALSE(d.MovePoint(0, 1.0, 1.0));
    EXPECT_FALSE(d.DeletePoint(13));
    // A rate change dragged onto or past a neighbour, nowhere, or not at all.
    const double b = d.Rate().Time[2];
    EXPECT_FALSE(d.MoveBoundary(2, d.Rate().Time[1], std::nullopt));
    EXPECT_FALSE(d.MoveBoundary(1, b + 1, std::nullopt));
    EXPECT_FALSE(d.MoveBoundary(2, b, std::nullopt));
    EXPECT_FALSE(d.MoveBoundary(2, NAN, std::nullopt));
    EXPECT_FALSE(d.MoveBoundary(3, 5.0, std::nullopt));
    EXPECT_FALSE(d.UndoLastEdit());
    EXPECT_FALSE(d.Modified());
}

TEST(PreprocessRates, AppendRatePointKeepsEveryColumnOneLengthWithTheEditorDefaults) {
    TAnalysisDataManager a = Fixture();
    // A document whose extended columns are shorter than the rate history.
    a.ExRateHistory.GOR.resize(1);
    a.ExRateHistory.Used.clear();
    a.ExRateHistory.FlowType = {0, 3};
    TPreprocessData d;
    d.Load(a);
    EXPECT_EQ(d.AppendRatePoint(0.3, 80.0, 20.5), 2); // in time order
    EXPECT_TRUE(d.MarkFlowPeriod(5.0, 20.0, 22.0));
    // Marking twice at one time adds the point once.
    EXPECT_FALSE(d.MarkFlowPeriod(5.0, 30.0, 22.0));

    const TFlowHistoryRecord& x = d.ExRate();
    ASSERT_EQ(d.RateCount(), 4);
    EXPECT_EQ(x.Count, 4);
    for (size_t size : {d.Rate().Time.size(), d.Rate().Value.size(), x.Time.size(), x.Q.size(),
                        x.P.size(), x.GOR.size(), x.Fw.size(), x.FlowType.size(), x.Used.size(),
                        x.Qgn.size(), x.Vap.size()}) {
        EXPECT_EQ(size, 5u);
    }
    EXPECT_EQ(x.Time, d.Rate().Time);
    EXPECT_EQ(x.Q, d.Rate().Value);
    EXPECT_EQ(d.Rate().Time, (std::vector<double>{0, 0, 0.3, d.Pressure().Time[5], 5.0}));
    // The new rows: the pressure given, the rest as the rate editor's empty row.
    for (size_t row : {2u, 4u}) {
        EXPECT_EQ(x.GOR[row], 0.0);
        EXPECT_EQ(x.Fw[row], 0.0);
        EXPECT_EQ(x.FlowType[row], 0);
        EXPECT_FALSE(x.Used[row]);
        EXPECT_EQ(x.Qgn[row], 0.0);
        EXPECT_EQ(x.Vap[row], 0.0);
    }
    EXPECT_EQ(x.P[2], 20.5);
    EXPECT_EQ(x.FlowType[1], 3); // an old row keeps its own values

    // Confirm hands the same rows to the document; the flow periods are the rate history.
    ASSERT_TRUE(d.Confirm(a));
    EXPECT_EQ(a.FlowPeriods.Time, a.RateHistory.Time);
    EXPECT_EQ(a.ExRateHistory, x);
    EXPECT_FALSE(d.Modified());
}

TEST(PreprocessRates, ADraggedBoundaryMovesTheRateChangeAndTheFlowPeriodsWithIt) {
    TPreprocessData d;
    d.Load(Fixture());
    const double t = d.Pressure().Time[3];
    ASSERT_TRUE(d.MoveBoundary(2, t, d.Pressure().Value[3]));
    EXPECT_EQ(d.Rate().Time[2], t);
    EXPECT_EQ(d.ExRate().Time[2], t);
    EXPECT_EQ(d.ExRate().P[2], d.Pressure().Value[3]);
    EXPECT_EQ(d.Rate().Value, (TaryDouble{0, 100, 0}));
    EXPECT_TRUE(d.Modified());
    // Nothing reached the document; confirmed, the flow periods follow.
    TAnalysisDataManager a = Fixture();
    ASSERT_TRUE(d.Confirm(a));
    EXPECT_EQ(a.FlowPeriods.Time[2], t);
    EXPECT_EQ(a.RateHistory.Time[2], t);
}

TEST(PreprocessEdits, AnotherDataSetTakenAsThePressureIsSortedAndNamed) {
    TPreprocessData d;
    d.Load(Fixture());
    EXPECT_EQ(d.PressureTable(), "");
    EXPECT_FALSE(d.ReplacePressure(Record({NAN}, {1.0}), "T2")) << "no finite point";
    ASSERT_TRUE(d.ReplacePressure(Record({3.0, 1.0, 2.0, 1.0}, {9.0, 7.0, 8.0, 6.0}), "T2"));
    EXPECT_EQ(d.Pressure().Count, 3);
    EXPECT_EQ(d.Pressure().Time, (TaryDouble{0, 1, 2, 3}));
    EXPECT_EQ(d.Pressure().Value[3], 9.0);
    EXPECT_EQ(d.PressureTable(), "T2");
    ASSERT_TRUE(d.ReplacePressure(Record({5.0}, {1.0}), "T3"));
    EXPECT_EQ(d.PressureTable(), "T3");
    d.UndoLastEdit();
    EXPECT_EQ(d.PressureTable(), "T2");
    // Confirmed, the document holds the set's points.
    TAnalysisDataManager a = Fixture();
    ASSERT_TRUE(d.Confirm(a));
    EXPECT_EQ(a.CurrentData.Time, (TaryDouble{0, 1, 2, 3}));
    EXPECT_EQ(a.PressureHistory.Value, a.CurrentData.Value);
}

TEST(PreprocessRates, FirstMarkingWithoutRatesMakesOnePoint) {
    TAnalysisDataManager a = Fixture();
    a.RateHistory = a.FlowPeriods = {};
    a.ExRateHistory = {};
    TPreprocessData d;
    d.Load(a);
    EXPECT_FALSE(d.HasRate());
    EXPECT_FALSE(d.IsProtected(1));
    ASSERT_TRUE(d.MarkFlowPeriod(0.7, 40.0, 21.0));
    EXPECT_EQ(d.RateCount(), 1);
    EXPECT_EQ(d.ExRate().Count, 1);
    EXPECT_EQ(d.ExRate().P[1], 21.0);
}

TEST(PreprocessEdits, NothingReachesTheDocumentBeforeConfirm) {
    TAnalysisDataManager a = Fixture();
    const TAnalysisDataManager before = a;
    TPreprocessData d;
    d.Load(a);
    EXPECT_TRUE(d.DeletePoint(2));
    EXPECT_TRUE(d.MarkFlowPeriod(3.0, 5.0, 1.0));
    EXPECT_EQ(a.PressureHistory.Time, before.PressureHistory.Time);
    EXPECT_EQ(a.RateHistory.Time, before.RateHistory.Time);
    d.Discard(a);
    EXPECT_EQ(d.Pressure().Time, before.CurrentData.Time);
    EXPECT_FALSE(d.Modified());
}

// ---- Units, dates, kinds ----

TEST(PreprocessUnits, DisplayAndInternalValuesConvertBothWays) {
    struct Case {
        TDisplayUnits Units;
        double Hours, X;
    };
    TDisplayUnits hours{60, 1, 1, false, 0}; // minutes shown
    TDisplayUnits zero{0, 0, 0, false, 0};   // a factor of 0 counts as 1
    TDisplayUnits dates{1, 1, 1, true, 18357.25};
    const Case cases[] = {{hours, 2.5, 150.0}, {zero, 2.5, 2.5}, {dates, 36.0, 18358.75}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.Units.ToDisplayTime(c.Hours), c.X);
        EXPECT_DOUBLE_EQ(c.Units.ToHours(c.X), c.Hours);
    }
    TDisplayUnits kpa{1, 1000, 0.5, false, 0};
    EXPECT_DOUBLE_EQ(kpa.ToPressure(kpa.ToDisplayPressure(12.3)), 12.3);
    EXPECT_DOUBLE_EQ(kpa.ToDisplayRate(100), 50);
}

TEST(PreprocessUnits, ReferenceDateFromTheTableElseTheTestDateElseTheDefault) {
    EXPECT_EQ(ReferenceDateText("2019-03-01", "2018/01/02 星期二"), "2019-03-01");
    EXPECT_EQ(ReferenceDateText("", "2018/01/02 星期二"), "2018/01/02");
    EXPECT_EQ(ReferenceDateText("", ""), "2020/04/05");

    // 2020-04-05 is day 18357 since 1970-01-01; "/" reads like "-".
    EXPECT_EQ(ParseReferenceDays("2020/04/05", ""), 18357.0);
    EXPECT_EQ(ParseReferenceDays("2020-04-05 星期日", "06:00"), 18357.25);
    EXPECT_EQ(ParseReferenceDays("2020-04-05", "18:30:00"), 18357.0 + 18.5 / 24);
    for (const char* bad : {"", "2020", "2020-13-01", "2021-02-29", "x-04-05", "2020--05"}) {
        EXPECT_FALSE(ParseReferenceDays(bad, "").has_value()) << bad;
    }
    EXPECT_FALSE(ParseReferenceDays("2020-04-05", "25:00").has_value());
}

TEST(PreprocessUnits, SeriesKindsByParameterCode) {
    const std::pair<const char*, int> kinds[] = {{"32.2", 2},  {"32.3", 1}, {"32.6", 1},
                                                 {"32.32", 3}, {"32.7", 8}, {"32.10", 11},
                                                 {"32.1", -1}, {"", -1}};
    for (const auto& [code, kind] : kinds) {
        EXPECT_EQ(DataSeriesKind(code), kind) << code;
    }
    EXPECT_EQ(DataSeriesStyleSection("32.9"), "TimeCoverPressure");
    EXPECT_EQ(DataSeriesStyleSection("32.32"), "ActualFlowRate");
    EXPECT_EQ(DataSeriesStyleSection("1.1"), "");
}

} // namespace
} // namespace tavix
