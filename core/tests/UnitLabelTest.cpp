// The printed form of the unit files' labels, and of the units in titles.

#include "tavix/core/UnitLabel.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(UnitLabel, TheUnitFilesLabelsPrintAsAnEngineerWritesThem) {
    const struct {
        const char* Label;
        const char* Shown;
    } cases[] = {
        {"um2", "µm²"},
        {"um2.m", "µm²·m"},
        {"um2.m/(mPa.s)", "µm²·m/(mPa·s)"},
        {"um2.MPa/(mPa.s)", "µm²·MPa/(mPa·s)"},
        {"um2/(mPa.s)", "µm²/(mPa·s)"},
        {"m3/MPa", "m³/MPa"},
        {"m3/d", "m³/d"},
        {"10^4 m3/d", "10⁴ m³/d"},
        {"10^-3um2", "10⁻³µm²"},
        {"rm3/sm3", "rm³/sm³"},
        {"g/cm3", "g/cm³"},
        {"ft2", "ft²"},
        {"W/(m.K)", "W/(m·K)"},
        {"J/(kg.K)", "J/(kg·K)"},
        {"mPa·s", "mPa·s"},
        {"µm²", "µm²"},
        {"1/MPa", "1/MPa"},
        {"MPa", "MPa"},
        {"℃/100m", "℃/100m"},
        {"°F/100ft", "°F/100ft"},
        {"mD.ft", "mD·ft"},
        {"cp", "cp"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownUnitLabel(c.Label), c.Shown) << c.Label;
    }
}

TEST(UnitLabel, TitlesChangeOnlyInsideTheirBrackets) {
    EXPECT_EQ(ShownUnitsInTitle("产量(m3/d)"), "产量(m³/d)");
    EXPECT_EQ(ShownUnitsInTitle("Flow capacity (um2.m)"), "Flow capacity (µm²·m)");
    EXPECT_EQ(ShownUnitsInTitle("流动系数(um2.m/(mPa.s))"), "流动系数(µm²·m/(mPa·s))");
    // A symbol with a number is no unit outside brackets, and L2 no area inside.
    EXPECT_EQ(ShownUnitsInTitle("L2 m2"), "L2 m2");
    EXPECT_EQ(ShownUnitsInTitle("边界距离(L2)"), "边界距离(L2)");
    EXPECT_EQ(ShownUnitsInTitle("压力(MPa"), "压力(MPa");
}

} // namespace
} // namespace tavix
