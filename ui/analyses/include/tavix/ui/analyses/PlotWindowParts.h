#pragma once
// What the band-driven analysis windows of three plots share (short-term and
// multi-well): the range rule of a plot, the mouse on the log-log
// plot and the double click that fills the window with one plot (the band itself
// is shown through src/BandView.h).

#include "tavix/analyses/BandSelection.h"
#include "tavix/core/ArrayTypes.h"

#include <functional>

class QMenu;
class QWidget;

namespace tavix {

class TBaseChart;

// The extents of the points 1..n the plot draws (x and y finite): x from the
// smallest to the largest, y from the smallest non-zero to the largest.
void SetRangeFrom(TBaseChart& chart, int n, const TaryDouble& x, const TaryDouble& y);

// A left press on the plot calls click with the bottom-axis value; a right
// release inside a complete band pops the menu up.
void ConnectBandMouse(TBaseChart& chart, std::function<const TBandSelection*()> band,
                      std::function<void(double)> click, QMenu* popup);

// A double click on a plot fills the window with it; a second one puts it back.
class TPlotMaximizer {
public:
    void Toggle(QWidget& window, QWidget& panels, TBaseChart* chart);

private:
    TBaseChart* Maximized_ = nullptr;
    QWidget* Parent_ = nullptr;
};

} // namespace tavix
