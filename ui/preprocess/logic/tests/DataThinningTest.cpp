#include "tavix/preprocess/DataThinning.h"
#include "tavix/document/AnalysisDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

TEST(DataThinning, CycleTextIsAPositiveWholeNumberOrEight) {
    const std::vector<std::string>& items = ThinningCycleItems();
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(items[ThinningDefaultItem], "35");
    EXPECT_EQ(items.back(), "1000");
    struct Case {
        const char* Text;
        int N;
    };
    const Case cases[] = {{"35", 35}, {"1000", 1000}, {"", 8},    {"abc", 8},        {"0", 8},
                          {"-3", 8},  {"2.5", 8},     {"12x", 8}, {"99999999999", 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(ThinningPointsPerCycle(c.Text), c.N) << c.Text;
    }
}

// A history of ten points, the start point set by hand (a point the thinned
// history no longer holds), and a recompute that cuts the period and moves the
// start point as the real one does.
struct TFixture {
    TAnalysisDataManager Data;
    TSuctionParamRecord Settings;
    int Recomputes = 0;
    TFixture() {
        Data.PressureHistory.Count = 10;
        Data.PressureHistory.Time = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        Data.PressureHistory.Value = {0, 30, 29, 28, 27.5, 27, 26.8, 26.7, 26.6, 26.5, 26.45};
        Data.FirstPointX = 2;
        Data.FirstPointY = 29.01;
    }
    TDataThinningLogic::TRecompute Recompute() {
        return [this](double, double) {
            ++Recomputes;
            Data.FirstPointX = Data.PressureHistory.Time[1];
            Data.FirstPointY = Data.PressureHistory.Value[1];
            return true;
        };
    }
};

// Every other point of what it is given; records the N asked for.
TDataThinningLogic::TThinner EveryOther(std::vector<int>& asked, std::vector<int>& counts) {
    return [&](const TTestDataRecord& in, int n, TTestDataRecord& out) {
        asked.push_back(n);
        counts.push_back(in.Count);
        out = {};
        out.Time.push_back(0);
        out.Value.push_back(0);
        for (int i = 1; i <= in.Count; i += 2) {
            out.Time.push_back(in.Time[i] + 0.5);
            out.Value.push_back(in.Value[i]);
        }
        out.Count = static_cast<int>(out.Time.size()) - 1;
        return true;
    };
}

TEST(DataThinning, EmptyOrFailedReplyLeavesTheHistory) {
    TFixture f;
    const TTestDataRecord before = f.Data.PressureHistory;
    TDataThinningLogic logic(f.Data, f.Settings, f.Recompute());
    const TDataThinningLogic::TThinner replies[] = {
        [](const TTestDataRecord&, int, TTestDataRecord& out) {
            out = {};
            return false;
        },
        [](const TTestDataRecord&, int, TTestDataRecord& out) {
            out = {};
            return true;
        },
        // A count the arrays do not hold.
        [](const TTestDataRecord&, int, TTestDataRecord& out) {
            out = {};
            out.Count = 5;
            out.Time = {0, 1};
            out.Value = {0, 1};
            return true;
        }};
    for (const auto& reply : replies) {
        EXPECT_FALSE(logic.Thin(reply, "35", 0.01, false));
        EXPECT_EQ(f.Data.PressureHistory.Time, before.Time);
        EXPECT_EQ(f.Data.PressureHistory.Value, before.Value);
        EXPECT_EQ(logic.State(), TDataThinningLogic::TState::Initial);
        EXPECT_EQ(f.Settings, TSuctionParamRecord{});
        EXPECT_EQ(f.Recomputes, 0);
    }
}

TEST(DataThinning, ThinKeepsTheStartPointAndRestoreGivesBackIdenticalArrays) {
    TFixture f;
    const TTestDataRecord before = f.Data.PressureHistory;
    std::vector<int> asked, counts;
    TDataThinningLogic logic(f.Data, f.Settings, f.Recompute());
    ASSERT_TRUE(logic.Thin(EveryOther(asked, counts), "not a number", 0.02, true));
    EXPECT_EQ(asked, std::vector<int>{8});
    EXPECT_EQ(f.Data.PressureHistory.Count, 5);
    EXPECT_EQ(f.Data.FirstPointX, 2); // the start point set before, not the cut's
    EXPECT_EQ(f.Data.FirstPointY, 29.01);
    EXPECT_EQ(f.Settings, (TSuctionParamRecord{true, 0.02, true, 8}));
    EXPECT_FALSE(logic.CanThin());
    EXPECT_TRUE(logic.CanRestore());
    // A second run needs a restore first.
    EXPECT_FALSE(logic.Thin(EveryOther(asked, counts), "3", 0.02, true));

    logic.Restore();
    EXPECT_EQ(f.Data.PressureHistory.Count, before.Count);
    EXPECT_EQ(f.Data.PressureHistory.Time, before.Time);
    EXPECT_EQ(f.Data.PressureHistory.Value, before.Value);
    EXPECT_EQ(f.Data.FirstPointX, 2);
    EXPECT_FALSE(f.Settings.IsBool);
    EXPECT_EQ(f.Settings.CmbxDs, 8); // the other settings stay
    EXPECT_FALSE(logic.CanConfirm());

    // Every run thins the backup, never an earlier result; Cancel restores.
    ASSERT_TRUE(logic.Thin(EveryOther(asked, counts), "3", 0.01, false));
    EXPECT_EQ(counts, (std::vector<int>{10, 10}));
    logic.Cancel();
    EXPECT_EQ(f.Data.PressureHistory.Value, before.Value);
    EXPECT_EQ(logic.State(), TDataThinningLogic::TState::Restored);
    const int recomputes = f.Recomputes;
    logic.Cancel(); // nothing on display: nothing to do
    EXPECT_EQ(f.Recomputes, recomputes);
}

} // namespace
} // namespace tavix
