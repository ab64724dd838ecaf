/*
 * Checks which pressure set a reload by name loads, which ones it unloads, and which codes count
 * as pressure.
 */
#include "tavix/automatch/PressureReload.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(PressureReload, ChosenPressureSetIsLoadedOthersVisitedUnloaded) {
    const std::vector<TPressureSetView> sets{
        {true, "32.2", "TestTable1"},  {true, "32.3", "TestTable2"}, // a rate: skipped
        {false, "32.2", "TestTable3"},                               // not taken: skipped
        {true, "32.8", "TestTable4"},  {true, "32.2", "TestTable5"}, {true, "32.2", "TestTable6"}};
    const TPressureReloadPlan chosen = PlanPressureReload(sets, "TestTable5");
    EXPECT_EQ(chosen.Load, 4);
    // Index 5 is also a taken pressure set, but it follows the match at 4 and so stays off the
    // unload list.
    EXPECT_EQ(chosen.Unload, (std::vector<int>{0, 3}));
    // A name no pressure set taken has: every pressure set visited is unloaded.
    for (const char* name : {"TestTable9", "TestTable2", "TestTable3"}) {
        // TestTable2 and TestTable3 exist, yet their code or flag rules them out as matches.
        const TPressureReloadPlan none = PlanPressureReload(sets, name);
        EXPECT_EQ(none.Load, -1) << name;
        EXPECT_EQ(none.Unload, (std::vector<int>{0, 3, 4, 5})) << name;
    }
}

TEST(PressureReload, PressureCodes) {
    for (const char* code : {"32.2", "32.7", "32.8", "32.9", "32.10"})
        EXPECT_TRUE(ReloadsAsPressure(code)) << code;
    // Codes must match whole: 32.20 is refused although it begins with 32.2.
    for (const char* code : {"32.3", "32.4", "32.5", "32.6", "32.32", "32.1", "32.20", ""})
        EXPECT_FALSE(ReloadsAsPressure(code)) << code;
}

} // namespace
} // namespace tavix
