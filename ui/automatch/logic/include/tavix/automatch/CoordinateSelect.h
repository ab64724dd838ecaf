#pragma once
// The coordinate-system choice of the analysis plots without widgets.

#include <vector>

namespace tavix {

// The coordinate systems (indexes into the document's list) offered as entries:
// all of them, or for a threshold-gradient model systems 0 and 2 (2 only when
// the list has it).
std::vector<int> OfferedCoordinateSystems(bool thresholdGradient, int systemCount);
// The entry shown selected for the current system: its own, or the last entry
// when the current index lies beyond them.
int SelectedCoordinateEntry(const std::vector<int>& offered, int currentSystem);

// What choosing an entry does.
enum class TCoordinateSwitch {
    None,          // the current system again, or no such entry
    RedrawMatched, // a fit is drawn in the automatic simulation window: redraw it
    ResetResults,  // clear the flow segments, the stored results and the model curve
};
struct TCoordinateChoice {
    int System = -1; // the system to switch to
    TCoordinateSwitch Action = TCoordinateSwitch::None;
};
TCoordinateChoice ChooseCoordinateEntry(const std::vector<int>& offered, int entry,
                                        int currentSystem, bool matchedCurvesDrawn,
                                        bool autoSimulationCurrent);

} // namespace tavix
