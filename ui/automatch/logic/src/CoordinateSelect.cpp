/*
 * Maps between the coordinate systems and the entries of a selection list.
 * OfferedCoordinateSystems builds the list, and the other two functions take that same list to
 * find the entry to show or to interpret the entry picked.
 */
#include "tavix/automatch/CoordinateSelect.h"

#include <algorithm>

namespace tavix {

std::vector<int> OfferedCoordinateSystems(bool thresholdGradient, int systemCount) {
    std::vector<int> offered;
    for (int i = 0; i < systemCount; ++i) {
        // With a threshold gradient only systems 0 and 2 remain: a count of 5 gives {0, 2}, a
        // count of 2 gives {0}.
        if (!thresholdGradient || i == 0 || (i == 2 && systemCount > 2)) {
            offered.push_back(i);
        }
    }
    return offered;
}

int SelectedCoordinateEntry(const std::vector<int>& offered, int currentSystem) {
    const auto at = std::find(offered.begin(), offered.end(), currentSystem);
    if (at != offered.end()) {
        return static_cast<int>(at - offered.begin());
    }
    // A current system that is not offered falls back to the last entry: {0, 2} with system 4
    // gives entry 1.
    return offered.empty() ? -1 : static_cast<int>(offered.size()) - 1;
}

TCoordinateChoice ChooseCoordinateEntry(const std::vector<int>& offered, int entry,
                                        int currentSystem, bool matchedCurvesDrawn,
                                        bool autoSimulationCurrent) {
    if (entry < 0 || entry >= static_cast<int>(offered.size())) {
        return {};
    }
    const int system = offered[static_cast<std::size_t>(entry)];
    if (system == currentSystem) {
        return {};
    }
    return {system, matchedCurvesDrawn && autoSimulationCurrent ? TCoordinateSwitch::RedrawMatched
                                                                : TCoordinateSwitch::ResetResults};
}

} // namespace tavix
