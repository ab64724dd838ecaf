/*
 * Checks how an entry picked from the offered coordinate systems becomes a system number, and
 * whether the switch then redraws the matched curves, resets the results or does nothing.
 */
#include "tavix/automatch/CoordinateSelect.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(CoordinateSelect, ThresholdGradientModelsSeeSystemsZeroAndTwo) {
    EXPECT_EQ(OfferedCoordinateSystems(false, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(OfferedCoordinateSystems(true, 4), (std::vector<int>{0, 2}));
    // A count of 2 covers systems 0 and 1 only, so system 2 drops out.
    EXPECT_EQ(OfferedCoordinateSystems(true, 2), (std::vector<int>{0}));

    const std::vector<int> threshold{0, 2};
    EXPECT_EQ(SelectedCoordinateEntry(threshold, 2), 1);
    EXPECT_EQ(SelectedCoordinateEntry(threshold, 1), 1); // beyond the entries: the last
    EXPECT_EQ(SelectedCoordinateEntry({0, 1, 2}, 1), 1);

    // The second entry is system 2; choosing the current system does nothing.
    EXPECT_EQ(ChooseCoordinateEntry(threshold, 1, 0, false, false).System, 2);
    EXPECT_EQ(ChooseCoordinateEntry(threshold, 1, 2, false, false).Action, TCoordinateSwitch::None);
    // Entry 5 is past the list and switches nothing, unlike the lookup above, which falls back to
    // the last entry.
    EXPECT_EQ(ChooseCoordinateEntry(threshold, 5, 0, false, false).Action, TCoordinateSwitch::None);
}

TEST(CoordinateSelect, AFitInTheSimulationWindowIsRedrawnOtherwiseReset) {
    const std::vector<int> all{0, 1, 2};
    // Redrawing needs both flags true; with either one false the results are reset.
    EXPECT_EQ(ChooseCoordinateEntry(all, 1, 0, true, true).Action,
              TCoordinateSwitch::RedrawMatched);
    EXPECT_EQ(ChooseCoordinateEntry(all, 1, 0, true, false).Action,
              TCoordinateSwitch::ResetResults);
    EXPECT_EQ(ChooseCoordinateEntry(all, 1, 0, false, true).Action,
              TCoordinateSwitch::ResetResults);
}

} // namespace
} // namespace tavix
