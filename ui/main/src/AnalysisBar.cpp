/*
 * Holds the fixed table of plot-kind buttons and makes the bar's decisions without touching a
 * widget: lookups by chart class or plot name, the effect of a click, and window positions. The
 * span and pointers handed out lead into static storage and stay valid for the whole run.
 */
#include "tavix/ui/main/AnalysisBar.h"

#include "tavix/document/DocumentState.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavix {

namespace {

constexpr auto Buttons = std::to_array<TPlotKindButton>({
    {"SpdBtnXxt", "线性图", "TXXTChart"},
    {"SpdBtnXxlt", "线性流图", "TXXLChart"},
    {"SpdBtnSxxlt", "双线性流图", "TSXXLChart"},
    {"SpdBtnQmlt", "球面流图", "TQMLTChart"},
    {"SpdBtnPpdt", "压力导数图", "TPPDChart"},
    {"SpdBtnSlpdt", "导数斜率图", "TSLPDChart"},
    {"SpdBtnBdst", "半对数图", "TBDSTChart"},
});

} // namespace

std::span<const TPlotKindButton> PlotKindButtons() {
    return Buttons;
}

const TPlotKindButton* PlotKindButtonOfClass(std::string_view chartClass) {
    auto it = std::find_if(Buttons.begin(), Buttons.end(),
                           [&](const TPlotKindButton& b) { return b.ChartClass == chartClass; });
    return it == Buttons.end() ? nullptr : &*it;
}

const TPlotKindButton* PlotKindButtonOfPlotName(std::string_view plotName) {
    const std::string chartClass = GetChartClassByPlotName(plotName);
    return chartClass.empty() ? nullptr : PlotKindButtonOfClass(chartClass);
}

// The order matters: an empty segment undoes the click before Down is considered.
TPlotKindAction PlotKindClickAction(const TPlotKindState& s) {
    if (!s.LinearWindowOpen)
        return TPlotKindAction::Nothing;
    if (s.CurrentSegmentEmpty)
        return TPlotKindAction::Undo;
    if (s.Down)
        return TPlotKindAction::ShowInPopup;
    return s.PlotHasParent ? TPlotKindAction::HidePopup : TPlotKindAction::Nothing;
}

// An 800 by 600 area and a 300 by 200 tool give (500, 200); a larger tool starts at 0.
TToolPlace RightEdgePlace(int areaWidth, int areaHeight, int width, int height) {
    return {std::max(0, areaWidth - width), std::max(0, (areaHeight - height) / 2)};
}

TToolPlace LeftOfPlace(int otherLeft, int otherTop, int width) {
    return {std::max(0, otherLeft - width), otherTop};
}

} // namespace tavix
