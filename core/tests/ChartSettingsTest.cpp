#include "tavix/core/ChartSettings.h"
#include "tavix/core/AxisHelpers.h"

#include "TempDir.h"
#include "tavix/core/DmMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

const std::filesystem::path kShare =
    std::filesystem::path(TAVIX_TEST_DATA_DIR) / "core-services/share";

TEST(ChartSettings, ReadsSizesAndStyles) {
    TChartFontSettings s = ReadChartFontSettings(kShare / "Config/ChartConfig.ini");
    EXPECT_EQ(s.Title.Size, 16);
    EXPECT_TRUE(s.Title.Style.Contains(TFontStyle::Bold));
    EXPECT_EQ(s.SubTitle.Size, 15);
    EXPECT_EQ(s.SubTitle.Style, FontStyleSet(1));
    EXPECT_EQ(s.Foot.Size, 14);
    EXPECT_TRUE(s.Foot.Style.Empty()); // no Style key
    EXPECT_EQ(s.LeftAxisTitle.Size, 8);
    EXPECT_TRUE(s.LeftAxisTitle.Style.Contains(TFontStyle::StrikeOut));
    EXPECT_EQ(s.BottomAxisTitle.Size, 14); // not a number: the default
    EXPECT_TRUE(s.BottomAxisTitle.Style.Empty());
    EXPECT_EQ(s.RightAxisTitle.Size, 14); // no section
    EXPECT_EQ(s.Legend.Size, 13);
    EXPECT_EQ(s.AxisLabels.Size, 12);
    EXPECT_TRUE(s.AxisLabels.Style.Contains(TFontStyle::Underline));
}

TEST(ChartSettings, SmallChartsShrinkTheFonts) {
    TdmMain dm(TFolders{kShare, kShare / "x", kShare / "y", kShare / "z"});
    TChartFontSettings full = LoadChartFontSizes(true);
    EXPECT_EQ(full.Title.Size, 16);
    TChartFontSettings small = LoadChartFontSizes(false);
    EXPECT_EQ(small.Title.Size, 12);         // 16 - 4
    EXPECT_EQ(small.SubTitle.Size, 11);      // 15 - 4
    EXPECT_EQ(small.Foot.Size, 10);          // 14 or less: 10
    EXPECT_EQ(small.LeftAxisTitle.Size, 10); // 8 as well
    EXPECT_EQ(small.Legend.Size, 10);        // 13 - 3
    EXPECT_EQ(small.AxisLabels.Size, 9);     // 12 or less: 9
    EXPECT_TRUE(small.Title.Style.Contains(TFontStyle::Bold));
}

TEST(ChartSettings, MissingFileGivesTheDefaults) {
    test::TTempDir dir;
    TdmMain dm(TFolders{dir.Path(), dir / "c", dir / "d", dir / "r"});
    TChartFontSettings full = LoadChartFontSizes(true);
    EXPECT_EQ(full.Title.Size, 14);
    EXPECT_EQ(full.RightAxisTitle.Size, 14);
    EXPECT_EQ(full.Legend.Size, 12);
    EXPECT_EQ(full.AxisLabels.Size, 12);
    TChartFontSettings small = LoadChartFontSizes(false);
    EXPECT_EQ(small.Foot.Size, 10);
    EXPECT_EQ(small.Legend.Size, 9);
}

TEST(ChartSettings, FontStyleSet) {
    EXPECT_TRUE(FontStyleSet(0).Contains(TFontStyle::Bold));
    EXPECT_FALSE(FontStyleSet(0).Contains(TFontStyle::Italic));
    EXPECT_TRUE(FontStyleSet(1).Contains(TFontStyle::Italic));
    EXPECT_TRUE(FontStyleSet(2).Contains(TFontStyle::Underline));
    EXPECT_TRUE(FontStyleSet(3).Contains(TFontStyle::StrikeOut));
    EXPECT_TRUE(FontStyleSet(4).Empty());
    EXPECT_TRUE(FontStyleSet(-1).Empty());
}

TEST(AxisHelpers, LogAxisBounds) {
    struct TCase {
        double X, Lower, Upper;
    };
    const TCase cases[] = {
        {1, 1, 10},         {350, 100, 1000},     {0.05, 0.01, 0.1},  {0.5, 0.1, 1},
        {1000, 1000, 1e4},  {999.9, 100, 1000},   {0.1, 0.01, 0.1},   {0, 0.001, 0.001},
        {-3, 0.001, 0.001}, {2.5e-7, 1e-7, 1e-6}, {123456, 1e5, 1e6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X);
        EXPECT_DOUBLE_EQ(LogAxisLowerBound(c.X), c.Lower);
        EXPECT_DOUBLE_EQ(LogAxisUpperBound(c.X), c.Upper);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LogAxisLowerBound(nan), 0.001);
    EXPECT_EQ(LogAxisUpperBound(nan), 0);
    EXPECT_EQ(LogAxisUpperBound(std::numeric_limits<double>::infinity()), 0);
}

TEST(AxisHelpers, NiceAxisStep) {
    struct TCase {
        double Width, Step;
    };
    const TCase cases[] = {
        {0.01, 0.001}, {0.011, 0.01}, {0.1, 0.01}, {0.5, 0.1},       {1, 0.1},    {5, 1},
        {10, 1},       {12.5, 2},     {17.5, 4},   {33, 7},          {40, 8},     {50, 10},
        {50.5, 25},    {60, 30},      {61, 30},    {63, 32},         {100, 50},   {250, 25},
        {1005, 10},    {2000, 20},    {15000, 15}, {200000, 200000}, {-5, 0.001},
    };
    // 12.5/5 = 2.5, 17.5/5 = 3.5, 61/2 = 30.5, 63/2 = 31.5, 1005/100 = 10.05
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        EXPECT_DOUBLE_EQ(NiceAxisStep(c.Width), c.Step);
    }
}

TEST(AxisHelpers, OrderingHelpers) {
    EXPECT_EQ(IntPart(-2.7), -2);
    EXPECT_EQ(IntPart(2.7), 2);
    EXPECT_EQ(IntPartPlusOne(2.7), 3);
    EXPECT_EQ(IntPartPlusOne(-2.7), -1);

    int a = 5, b = 2;
    OrderIntegerPair(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    a = b = 4;
    OrderIntegerPair(a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
}

} // namespace
} // namespace tavix
