#pragma once
// The band of a window's log-log plot shown as its band controller holds it, and
// an edge dragged on the plot passed back to the controller (the short-term and
// pressure-calculation windows).

#include "tavix/analyses/BandSelection.h"
#include "tavix/ui/charts/ToolBands.h"

namespace tavix {

// The shown band follows the controller's: hidden without a band, draggable
// once complete.
inline void ShowBand(TCustomBand& shown, const TBandSelection* band) {
    if (!band || band->State() == TBandSelection::TState::None) {
        shown.Reset();
        shown.SetVisible(false);
        return;
    }
    shown.SetStartValue(band->StartX());
    shown.SetEndValue(band->EndX());
    shown.SetAllowDrag(band->State() == TBandSelection::TState::Complete);
    shown.SetVisible(true);
}

// The edge the user moved snaps to a point of the controller (or the drag is
// refused); ShowBand then puts the shown band where the controller's is.
inline void DragBandEdge(TBandSelection& band, const TCustomBand& shown) {
    if (shown.StartValue() != band.StartX())
        band.DragEdge(TBandSelection::TEdge::Start, shown.StartValue());
    else if (shown.EndValue() != band.EndX())
        band.DragEdge(TBandSelection::TEdge::End, shown.EndValue());
}

} // namespace tavix
