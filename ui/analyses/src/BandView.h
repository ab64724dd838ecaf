#pragma once
// The selection band of a plot (TCustomBand) shown for a band controller
// (TBandSelection), and an edge dragged on the plot handed back to it (the
// short-term, pressure-calculation and micro-injection windows). The plot's band
// runs from the smaller to the larger x, whichever way the points go.

#include "tavix/analyses/BandSelection.h"
#include "tavix/ui/charts/ToolBands.h"

#include <algorithm>

namespace tavix {

// The shown band follows the controller's: hidden without a band, draggable
// once complete.
inline void ShowBand(TCustomBand& shown, const TBandSelection& band) {
    if (band.State() == TBandSelection::TState::None) {
        shown.Reset();
        shown.SetVisible(false);
        return;
    }
    shown.SetStartValue(std::min(band.StartX(), band.EndX()));
    shown.SetEndValue(std::max(band.StartX(), band.EndX()));
    shown.SetAllowDrag(band.State() == TBandSelection::TState::Complete);
    shown.SetVisible(true);
}

// No controller: no band shown.
inline void ShowBand(TCustomBand& shown, const TBandSelection* band) {
    if (!band) {
        shown.Reset();
        shown.SetVisible(false);
        return;
    }
    ShowBand(shown, *band);
}

// The edge that moved takes the point at or beyond where it was let go (or the
// drag is refused); the caller shows the band again, so it snaps, or goes back
// when the drag made no sense.
inline void DragBandEdge(TBandSelection& band, const TCustomBand& shown) {
    const bool ascending = band.StartX() <= band.EndX();
    const double low = std::min(band.StartX(), band.EndX());
    const double high = std::max(band.StartX(), band.EndX());
    using E = TBandSelection::TEdge;
    if (shown.StartValue() != low)
        band.DragEdge(ascending ? E::Start : E::End, shown.StartValue());
    else if (shown.EndValue() != high)
        band.DragEdge(ascending ? E::End : E::Start, shown.EndValue());
}

} // namespace tavix
