#pragma once
// The straight-line analysis bar of the main window ("TlBrAnalyse") without
// widgets: its seven plot-kind buttons, each showing one of the shared plots in
// the popup chart beside the straight-line analysis window, and what a click on
// one of them does.

#include <span>
#include <string_view>

namespace tavix {

class TBaseChart;

struct TPlotKindButton {
    std::string_view Name;       // object name of the button
    std::string_view Hint;       // its hint
    std::string_view ChartClass; // the class of the plot it shows
};

// Cartesian, linear flow, bilinear flow, spherical flow, PPD, SLPD, semi-log.
std::span<const TPlotKindButton> PlotKindButtons();
// The button of a plot class; nullptr for any other (the log-log plot).
const TPlotKindButton* PlotKindButtonOfClass(std::string_view chartClass);
// The button of a plot abbreviation of a flow segment ("XXT", "BDST" ...).
const TPlotKindButton* PlotKindButtonOfPlotName(std::string_view plotName);

// What a plot-kind button does after it went down or up.
enum class TPlotKindAction {
    Nothing,     // the straight-line analysis window is not open
    Undo,        // the current flow segment is set but empty: the button goes back
    ShowInPopup, // the plot goes into the popup chart
    HidePopup,   // the popup lets its plot go and hides
};
struct TPlotKindState {
    bool LinearWindowOpen = false;
    bool CurrentSegmentEmpty = false;
    bool Down = false;          // the button's state after the click
    bool PlotHasParent = false; // the plot is placed somewhere now
};
TPlotKindAction PlotKindClickAction(const TPlotKindState& state);

// Where a tool window of that size goes in the main window's client area
// (x, y, width, height, in the area's own coordinates): at the right edge,
// centred vertically, or just left of another window (right of it: its left
// edge; top: its top) when one is given.
struct TToolPlace {
    int X = 0, Y = 0;
};
TToolPlace RightEdgePlace(int areaWidth, int areaHeight, int width, int height);
TToolPlace LeftOfPlace(int otherLeft, int otherTop, int width);

} // namespace tavix
