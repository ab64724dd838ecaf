// The further quantities matched by time in the test-data grid: the forward scan
// and the bisection agree, times compare by their text with 6 decimals, and the
// search of each quantity resumes where its last match was.

#include "tavix/reportwindow/TestDataView.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// Points from index 1.
TTestDataRecord Data(const std::vector<double>& t, const std::vector<double>& v) {
    TTestDataRecord d;
    d.Count = static_cast<int>(t.size());
    d.Time = {0};
    d.Value = {0};
    d.Time.insert(d.Time.end(), t.begin(), t.end());
    d.Value.insert(d.Value.end(), v.begin(), v.end());
    return d;
}

TEST(TimeMatching, LinearAndBinaryAgreeOnSixDecimalText) {
    const TTestDataRecord q = Data({0.5, 1.0, 1.5, 2.25, 3.0000004, 4.0}, {10, 11, 12, 13, 14, 15});
    struct TCase {
        double Time;
        int Start;
        const char* Value; // empty: no match
        int Index;
    };
    const TCase cases[] = {
        {0.5, 1, "10.0000", 1}, {2.25, 1, "13.0000", 4},
        {3.0, 1, "14.0000", 5}, // 3.0000004 and 3.0 read 3.000000
        {3.000001, 1, "", 1},   // a different sixth decimal
        {1.0, 3, "", 3},        // before the start: not found, the start stays
        {4.0, 5, "15.0000", 6}, {4.5, 2, "", 2},
    };
    for (const TCase& c : cases) {
        const TTimeMatch linear = FindValueAtTimeLinear(c.Start, q, c.Time);
        const TTimeMatch binary = FindValueAtTimeBinary(c.Start, q, c.Time);
        EXPECT_EQ(linear.Value, c.Value) << c.Time;
        EXPECT_EQ(linear.Index, c.Index) << c.Time;
        EXPECT_EQ(binary.Value, linear.Value) << c.Time;
        EXPECT_EQ(binary.Index, linear.Index) << c.Time;
    }
    // Every time of the record, from every start at or before it.
    for (int i = 1; i <= q.Count; ++i) {
        for (int start = 1; start <= i; ++start) {
            EXPECT_EQ(FindValueAtTimeBinary(start, q, q.Time[i]).Index, i);
            EXPECT_EQ(FindValueAtTimeLinear(start, q, q.Time[i]).Index, i);
        }
    }
}

TEST(TimeMatching, AQuantityAtEverySecondTimeFillsEverySecondCell) {
    const TTestDataRecord p = Data({1, 2, 3, 4, 5}, {20, 19, 18.5, 18.25, 18.125});
    const TTestDataRecord temp = Data({1, 3, 5}, {80, 81, 82});
    for (bool thinned : {false, true}) {
        const TDeriveAnalyData grid =
            BuildTestDataGrid("序号", "时间", "压力", p, {{"温度", &temp}}, thinned);
        ASSERT_EQ(grid.size(), 4u);
        EXPECT_EQ(grid[0].Texts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(grid[2].Texts[4], "18.1250");
        EXPECT_EQ(grid[3].Caption, "温度");
        EXPECT_EQ(grid[3].Texts,
                  (std::vector<std::string>{"80.0000", "", "81.0000", "", "82.0000"}));
    }
}

TEST(FlowHistoryGrid, ColumnsByFluidAndTheCurrentPeriodsRow) {
    TFlowHistoryRecord h;
    h.Count = 3;
    h.Time = {0, 0, 24, 48};
    h.Q = {0, 100, 50, 0};
    h.P = {0, 30, 25, 27};
    h.GOR = {0, 80, 80, 0};
    h.Fw = {0, 0.1, 0.2, 0};
    h.Qgn = {0, 1, 2, 3};
    h.Vap = {0, 4, 5, 6};
    const std::vector<std::string> captions(9, "c");
    struct TCase {
        int Fluid;
        std::vector<bool> Visible;
    };
    for (const TCase& c :
         {TCase{3, {1, 1, 1, 1, 0, 0, 0, 1, 1}}, TCase{4, {1, 1, 1, 1, 0, 1, 0, 0, 0}},
          TCase{5, {1, 1, 1, 1, 1, 1, 0, 0, 0}}, TCase{0, {1, 1, 1, 1, 0, 0, 0, 0, 0}}}) {
        EXPECT_EQ(BuildFlowHistoryGrid(h, c.Fluid, 1, captions).Visible, c.Visible) << c.Fluid;
    }
    // The second period (1 from 0) is history row 2: 50 m3/d from 24 h.
    const TFlowHistoryGrid g = BuildFlowHistoryGrid(h, 0, 1, captions);
    ASSERT_EQ(g.RedRow, 1);
    EXPECT_EQ(g.Columns[1].Texts, (std::vector<std::string>{"0.000000", "24.0000", "48.0000"}));
    EXPECT_EQ(g.Columns[2].Texts[g.RedRow], "50.0000");
    EXPECT_EQ(g.Columns[6].Texts, (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(BuildFlowHistoryGrid(h, 0, -1, captions).RedRow, -1);
    EXPECT_EQ(BuildFlowHistoryGrid(h, 0, 3, captions).RedRow, -1);
}

} // namespace
} // namespace tavix
