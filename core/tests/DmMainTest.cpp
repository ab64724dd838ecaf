#include "tavix/core/DmMain.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TTempDir;

TFolders FoldersIn(const TTempDir& dir) {
    return TFolders{dir / "share", dir / "config", dir / "data", dir / "run"};
}

TEST(TdmMain, DefaultsWithoutConfigIni) {
    TTempDir dir;
    TdmMain dm(FoldersIn(dir));
    EXPECT_EQ(dm.Language, "chinese");
    EXPECT_EQ(dm.UnitSystem, "StandUnit");
    EXPECT_EQ(dm.BusyCount(), 0);
    EXPECT_EQ(TdmMain::Instance(), &dm);
}

TEST(TdmMain, ReadsAWrittenConfigIni) {
    TTempDir dir;
    {
        std::filesystem::create_directories(dir / "config");
        TIniFile ini(dir / "config" / "config.ini");
        ini.WriteString("Language", "Language", "english");
        ini.WriteString("Unit", "Unit", "FieldUnit");
        ini.UpdateFile();
    }
    TdmMain dm(FoldersIn(dir));
    EXPECT_EQ(dm.Language, "english");
    EXPECT_EQ(dm.UnitSystem, "FieldUnit");
    // A file with only one of the keys keeps the default of the other.
    dir.Write("config/config.ini", "[unit]\nunit = Metric\n");
    dm.LoadSettings();
    EXPECT_EQ(dm.Language, "chinese");
    EXPECT_EQ(dm.UnitSystem, "Metric");
}

TEST(TdmMain, RemovesThePreviousLog) {
    TTempDir dir;
    auto log = dir.Write("data/log.txt", "previous run");
    TdmMain dm(FoldersIn(dir));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(dm.LogFileName(), log);
}

TEST(TdmMain, Grids) {
    TTempDir dir;
    TdmMain dm(FoldersIn(dir));
    ASSERT_EQ(dm.PressureGrid.size(), 150u);
    ASSERT_EQ(dm.SaturationGrid.size(), 23u);
    EXPECT_DOUBLE_EQ(dm.PressureGrid[0], 0.2);
    EXPECT_NEAR(dm.PressureGrid[1], 1.5422818791946309, 1e-14);
    EXPECT_NEAR(dm.PressureGrid[149], 200.2, 1e-12);
    EXPECT_DOUBLE_EQ(dm.SaturationGrid[0], 0.0);
    EXPECT_NEAR(dm.SaturationGrid[1], 0.045454545454545456, 1e-17);
    EXPECT_DOUBLE_EQ(dm.SaturationGrid[22], 1.0);
}

TEST(TdmMain, BusyCountAndFloatingPointMode) {
    TTempDir dir;
    TdmMain dm(FoldersIn(dir));
    dm.IncBusyCount();
    dm.IncBusyCount();
    dm.DecBusyCount();
    EXPECT_EQ(dm.BusyCount(), 1);
    dm.SetBusyCount(0);
    EXPECT_EQ(dm.BusyCount(), 0);
    // Exceptions are masked: overflow and division by zero give infinities, 0/0 NaN.
    volatile double zero = 0.0, big = 1e308;
    EXPECT_TRUE(std::isinf(1.0 / zero));
    EXPECT_TRUE(std::isinf(big * 10));
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_GT(TdmMain::GetWorkingSetSize(), 0);
}

TEST(TdmMain, ParseFloatText) {
    struct Case {
        const char* Text;
        double Value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"", 0.0},    {"1.5", 1.5}, {"-2.5e3", -2500.0}, {"+7", 7.0},       {" 3 ", 3.0},
        {"INF", inf}, {"inf", inf}, {"INFINITY", inf},   {"Infinity", inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TdmMain::ParseFloatText(c.Text), c.Value) << c.Text;
    }
    for (const char* nan : {"nan", "NAN", "NaN"}) {
        double v = TdmMain::ParseFloatText(nan);
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        EXPECT_EQ(bits, 0x7FF8000000000000ull) << nan; // a positive quiet NaN
    }
    for (const char* bad : {"abc", "1.5x", "-inf", "1,5", "nan1", "1e999", " "}) {
        EXPECT_THROW(TdmMain::ParseFloatText(bad), EConvertError) << bad;
    }
}

} // namespace
} // namespace tavix
