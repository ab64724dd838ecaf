/*
 * Pins down the rules behind the preprocessing dialogs without opening a window. Most tests build
 * a TAnalysisDataManager, let the logic change it in place and compare it with literal values or a
 * copy taken earlier. Its lists count from 1: slot 0 is a filler, so a list of n rows holds n + 1
 * entries. The start point tests add a callback that takes the place of the period computation and
 * can be told to fail. The remaining tests check captions, choices and button states, which depend
 * only on their arguments and the message files.
 */
#include "tavix/preprocess/PreprocessRules.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/preprocess/PreprocessData.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tavix {
namespace {

// A rate history of the given times and rates with the extended columns of a
// stored document (Used and flow types set, so that a shift shows).
TAnalysisDataManager Rates(std::vector<double> t, std::vector<double> q) {
    TAnalysisDataManager a;
    // The zero in front becomes slot 0, so {0, 24} turns into {0, 0, 24} with Count 2. Empty input
    // still leaves one entry and Count 0.
    t.insert(t.begin(), 0.0);
    q.insert(q.begin(), 0.0);
    a.RateHistory.Count = static_cast<int>(t.size()) - 1;
    a.RateHistory.Time = t;
    a.RateHistory.Value = q;
    a.FlowPeriods = a.RateHistory;
    TPreprocessData d;
    // Load and Confirm come before the loop below, which writes to the extended columns by index
    // and needs them at full length.
    d.Load(a);
    d.Confirm(a);
    for (size_t i = 1; i < t.size(); ++i) {
        // Values that differ by row make a move visible: row 1 holds 11 and type 1, row 2 holds 12
        // and type 2.
        a.ExRateHistory.P[i] = 10.0 + static_cast<double>(i);
        a.ExRateHistory.FlowType[i] = static_cast<int>(i);
        a.ExRateHistory.Used[i] = true;
    }
    return a;
}

TEST(PreprocessShutIn, InsertionAndEditingCases) {
    struct Case {
        const char* Name;
        std::vector<double> T, Q; // rate history before
        double Time, Rate;
        // False stands for a dialog closed without typing; the numbers are then ignored even when
        // they would be usable.
        bool Changed;
        TShutInResult Result;
        std::vector<double> ExpectT, ExpectQ;
    };
    // A rate belongs to the interval that ends at its time. Five hours at 80 before {0, 24, 48}
    // therefore add a row at -5 with rate 0, and the row at 0 changes its rate from 0 to 80. The
    // sign of the typed time does not matter.
    const std::vector<Case> cases{
        {"first use, three points",
         {0, 24, 48},
         {0, 100, 0},
         5,
         80,
         true,
         TShutInResult::Inserted,
         {-5, 0, 24, 48},
         {0, 80, 100, 0}},
        {"typed negative",
         {0, 24},
         {0, 100},
         -5,
         80,
         true,
         TShutInResult::Inserted,
         {-5, 0, 24},
         {0, 80, 100}},
        {"second use edits in place",
         {-5, 0, 24},
         {0, 80, 100},
         7,
         60,
         true,
         TShutInResult::Edited,
         {-7, 0, 24},
         {0, 60, 100}},
        {"nothing typed",
         {0, 24},
         {0, 100},
         5,
         80,
         false,
         TShutInResult::Unchanged,
         {0, 24},
         {0, 100}},
        {"no rate history", {}, {}, 5, 80, true, TShutInResult::NoRateHistory, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAnalysisDataManager a = Rates(c.T, c.Q);
        // ApplyShutIn changes its argument, so the comparison needs a copy made before the call.
        const TAnalysisDataManager before = a;
        EXPECT_EQ(ApplyShutIn(a, c.Time, c.Rate, c.Changed), c.Result);
        // Slot 0 is skipped. Without a rate history this gives an empty range, which matches the
        // empty expected lists.
        std::vector<double> t(a.RateHistory.Time.begin() + 1, a.RateHistory.Time.end());
        std::vector<double> q(a.RateHistory.Value.begin() + 1, a.RateHistory.Value.end());
        EXPECT_EQ(t, c.ExpectT);
        EXPECT_EQ(q, c.ExpectQ);
        const TFlowHistoryRecord& x = a.ExRateHistory;
        // The rates are held in three places, RateHistory, FlowPeriods and ExRateHistory, and
        // these must still agree after each outcome.
        EXPECT_EQ(a.FlowPeriods.Time, a.RateHistory.Time);
        EXPECT_EQ(x.Time, a.RateHistory.Time);
        EXPECT_EQ(x.Q, a.RateHistory.Value);
        // Columns that the dialog does not fill must grow as well, or an index valid for Time
        // would run past their end.
        for (size_t size : {x.P.size(), x.GOR.size(), x.FlowType.size(), x.Used.size(),
                            x.Qgn.size(), x.Vap.size()}) {
            EXPECT_EQ(size, a.RateHistory.Time.size());
        }
        if (c.Result == TShutInResult::Inserted) {
            // The old rows move down by one; the new first row is empty.
            EXPECT_EQ(x.P[1], 0.0);
            EXPECT_FALSE(x.Used[1]);
            // The pressure 11 of old row 1 is now in row 2, and flow type 2 of old row 2 is in row
            // 3. This needs at least two rows beforehand, which both inserting cases have.
            EXPECT_EQ(x.P[2], before.ExRateHistory.P[1]);
            EXPECT_EQ(x.FlowType[3], before.ExRateHistory.FlowType[2]);
            EXPECT_TRUE(x.Used[2]);
        } else if (c.Result != TShutInResult::Edited) {
            // An edit is left out here because it rewrites the time and rate in the extended
            // record too.
            EXPECT_EQ(a.ExRateHistory, before.ExRateHistory);
        }
    }
    // The dialog shows the recorded flowing period again.
    TAnalysisDataManager a = Rates({0, 24}, {0, 100});
    // A history that starts at 0 has no flowing period in front of it, so there is nothing to show
    // yet.
    EXPECT_FALSE(RecordedShutIn(a).has_value());
    ApplyShutIn(a, 5, 80, true);
    ASSERT_TRUE(RecordedShutIn(a).has_value());
    // The time comes back negative, as it is stored, and the rate is the one of the second row,
    // where the flow ends.
    EXPECT_EQ(RecordedShutIn(a)->Time, -5);
    EXPECT_EQ(RecordedShutIn(a)->Rate, 80);
}

// A buildup imported without rates: the dialog makes the rate history from the
// pressures, T hours at Q up to the first sample, then shut in to the last.
TEST(PreprocessShutIn, ABuildupWithoutRatesGetsItsRateHistory) {
    TAnalysisDataManager pressures;
    // Four samples from 0.5 to 48 hours; the leading zeros are slot 0.
    pressures.CurrentData = {4, {0, 0.5, 1, 10, 48}, {0, 20, 22, 23, 23.5}};
    struct Case {
        const char* Name;
        double Time, Rate;
        bool Changed;
        TShutInResult Result;
    };
    const std::vector<Case> cases{
        {"nothing typed", 5, 80, false, TShutInResult::Unchanged},
        {"no flowing time", 0, 80, true, TShutInResult::NeedsTimeAndRate},
        {"no rate", 5, 0, true, TShutInResult::NeedsTimeAndRate},
        {"not a number", NAN, 80, true, TShutInResult::NeedsTimeAndRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAnalysisDataManager a = pressures;
        EXPECT_EQ(ApplyShutIn(a, c.Time, c.Rate, c.Changed), c.Result);
        EXPECT_EQ(a.RateHistory.Count, 0) << "nothing written";
    }
    TAnalysisDataManager a = pressures;
    // The flow ends at the first sample, so it starts at 0.5 - 5 = -4.5. The three rows are the
    // start with rate 0, the end of flow at 0.5 with 80, and the last sample at 48 with 0.
    ASSERT_EQ(ApplyShutIn(a, -5, 80, true), TShutInResult::Inserted);
    EXPECT_EQ(a.RateHistory.Count, 3);
    EXPECT_EQ(a.RateHistory.Time, (TaryDouble{0, -4.5, 0.5, 48}));
    EXPECT_EQ(a.RateHistory.Value, (TaryDouble{0, 0, 80, 0}));
    EXPECT_EQ(a.FlowPeriods.Time, a.RateHistory.Time);
    const TFlowHistoryRecord& x = a.ExRateHistory;
    EXPECT_EQ(x.Count, 3);
    EXPECT_EQ(x.Time, a.RateHistory.Time);
    EXPECT_EQ(x.Q, a.RateHistory.Value);
    for (size_t size : {x.P.size(), x.GOR.size(), x.Fw.size(), x.FlowType.size(), x.Used.size(),
                        x.Qgn.size(), x.Vap.size()}) {
        EXPECT_EQ(size, 4U);
    }
    ASSERT_TRUE(RecordedShutIn(a).has_value());
    // The time is measured from the end of the flow, -4.5 - 0.5 = -5, and not read directly from
    // the first row.
    EXPECT_DOUBLE_EQ(RecordedShutIn(a)->Time, -5) << "the hours typed";
    EXPECT_EQ(RecordedShutIn(a)->Rate, 80);
    // The second call finds the flow it made and edits it: 0.5 - 6 = -5.5, with the rate now 70
    // and the row count unchanged.
    ASSERT_EQ(ApplyShutIn(a, 6, 70, true), TShutInResult::Edited);
    EXPECT_EQ(a.RateHistory.Time, (TaryDouble{0, -5.5, 0.5, 48}));
    EXPECT_EQ(a.RateHistory.Value, (TaryDouble{0, 0, 70, 0}));
    // Neither rates nor pressures: nothing to hang the flow on.
    TAnalysisDataManager empty;
    EXPECT_EQ(ApplyShutIn(empty, 5, 80, true), TShutInResult::NoRateHistory);
}

TEST(PreprocessStartPoint, LaterStartsAreRefusedOnPreviewAndOnOk) {
    TAnalysisDataManager a;
    a.PressureHistory.Count = 1;
    a.PressureHistory.Time = {0, 10};
    a.PressureHistory.Value = {0, 25};
    a.FirstPointX = 10;
    a.FirstPointY = 25;
    std::vector<double> computed;
    bool fail = false;
    // The callback writes the new start before it reports failure, so a failed run leaves changes
    // behind that the logic has to take back.
    TStartPointLogic logic(a, [&](double t, double p) {
        computed.push_back(t);
        a.FirstPointX = t;
        a.FirstPointY = p;
        return !fail;
    });
    using R = TStartPointLogic::TResult;
    struct Case {
        double Time;
        R Preview, Ok;
    };
    // The limit is the current start at 10, which is itself allowed. NAN compares false with every
    // number, so it needs to be refused explicitly or by a test that only passes for valid times.
    const Case cases[] = {{10.0, R::Done, R::Done}, // equal to the current start
                          {9.5, R::Done, R::Done},  // earlier
                          {10.001, R::Later, R::Later},
                          {1e9, R::Later, R::Later}, // after the period's end
                          {NAN, R::Later, R::Later}};
    for (const Case& c : cases) {
        EXPECT_EQ(logic.Preview(c.Time, 24), c.Preview) << c.Time;
        logic.Restore();
        EXPECT_EQ(logic.Accept(c.Time, 24), c.Ok) << c.Time;
        // Accepting 9.5 moves the start, so it is set back to 10 for the next case.
        a.FirstPointX = 10;
        a.FirstPointY = 25;
    }

    // Cancel after previews puts back the opening state; a failed computation
    // after a preview restores it too.
    ASSERT_EQ(logic.Preview(8, 24), R::Done);
    a.PressureHistory.Value[1] = 99; // what a recompute may leave
    logic.Cancel();
    EXPECT_EQ(a.FirstPointX, 10);
    EXPECT_EQ(a.FirstPointY, 25);
    EXPECT_EQ(a.PressureHistory.Value[1], 25);
    ASSERT_EQ(logic.Preview(8, 24), R::Done);
    fail = true;
    // The earlier preview at 8 is not the state to return to: after the failure the start is 10
    // again.
    EXPECT_EQ(logic.Preview(7, 24), R::Failed);
    EXPECT_FALSE(logic.Previewed());
    EXPECT_EQ(a.FirstPointX, 10);

    // OK computes the period from the start point it stores; a failed
    // computation stores nothing.
    fail = false;
    // The earlier previews are dropped from the list, so that it shows exactly one computation, at
    // 9, for the accepted point.
    computed.clear();
    EXPECT_EQ(logic.Accept(9, 24), R::Done);
    EXPECT_EQ(computed, std::vector<double>{9});
    EXPECT_EQ(a.FirstPointX, 9);
    a.FirstPointX = 10;
    a.FirstPointY = 25;
    fail = true;
    EXPECT_EQ(logic.Accept(9, 24), R::Failed);
    EXPECT_EQ(a.FirstPointX, 10);
    EXPECT_EQ(a.FirstPointY, 25);
}

TEST(PreprocessDialogs, FlowTypeItemsByLanguageAndTheChoice) {
    const auto zh = FlowTypeItems("chinese");
    const auto en = FlowTypeItems("english");
    const auto other = FlowTypeItems("german");
    ASSERT_EQ(zh.size(), 6u);
    ASSERT_EQ(en.size(), 6u);
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(ChooseFlowType(zh, zh[0]).Index, 0);
    EXPECT_EQ(ChooseFlowType(en, "Slug flow").Index, 5);
    // For a language other than these two the list is shorter and its entries are matched by
    // Chinese text.
    EXPECT_EQ(ChooseFlowType(other, "干扰测试").Index, 2);
    EXPECT_EQ(ChooseFlowType(other, "段塞流").Index, 3);
    // Text that is not in the list gives index -1 and an empty caption; the typed words are not
    // kept.
    const TFlowTypeChoice typed = ChooseFlowType(zh, "自定义");
    EXPECT_EQ(typed.Index, -1);
    EXPECT_EQ(typed.Caption, "");
}

TEST(PreprocessDialogs, ZoomAndBandCaptions) {
    EXPECT_EQ(ZoomFraction("25%"), 0.25);
    EXPECT_EQ(ZoomFraction("150%"), 1.5);
    // Each entry offered in the zoom list must be readable by the parser.
    for (const auto& item : ZoomItems()) {
        EXPECT_TRUE(ZoomFraction(item).has_value()) << item;
    }
    // A zoom needs a number above zero followed by the percent sign.
    for (const char* bad : {"", "150", "%", "x%", "-50%", "0%"}) {
        EXPECT_FALSE(ZoomFraction(bad).has_value()) << bad;
    }
    // Band records come back only when their number fits: five records are refused for 4 and
    // accepted for 5.
    const std::vector<TFlowBandRecord> five(5, TFlowBandRecord{});
    EXPECT_FALSE(RestoredBandRecords(five, 4).has_value());
    EXPECT_TRUE(RestoredBandRecords(five, 5).has_value());
}

TEST(PreprocessToolBar, ButtonsAndQuestions) {
    test::TDocumentEnv env; // the message files of the program data
    struct Case {
        TPreprocessState State;
        bool Edit, Marking, Undo, Diagnosis;
    };
    const Case cases[] = {
        {{false, false, false, false, 1}, false, false, false, false},
        {{true, false, false, false, 1}, true, true, false, false},
        {{true, true, false, false, 1}, true, true, false, true},
        {{true, true, true, false, 1}, true, true, true, false},   // confirm first
        {{true, true, false, true, 1}, true, false, false, false}, // date mode
    };
    for (const Case& c : cases) {
        const TPreprocessButtons b = PreprocessButtonState(c.State);
        EXPECT_EQ(b.Edit, c.Edit);
        EXPECT_EQ(b.Marking, c.Marking);
        EXPECT_EQ(b.Undo, c.Undo);
        // Confirm and Undo share one expected column, because both are available exactly while
        // there are unconfirmed changes.
        EXPECT_EQ(b.Confirm, c.Undo);
        EXPECT_EQ(b.Diagnosis, c.Diagnosis);
    }
    // The same flags with a last value of 0 switch Preprocess off.
    EXPECT_FALSE(PreprocessButtonState({true, true, false, false, 0}).Preprocess);
    // With nothing selected there is no text at all, so a caller can tell that it has nothing to
    // ask.
    EXPECT_FALSE(AreaDeleteQuestion(0, "chinese").has_value());
    EXPECT_EQ(AreaDeleteQuestion(3, "english"), "Delete the  3 selected points?");
    EXPECT_FALSE(PointCountText(0, "english").has_value());
    EXPECT_EQ(PointCountText(12, "chinese"), "已选择数据点  12  个");
}

} // namespace
} // namespace tavix
