/*
 * Offers plot windows shared helpers: fitting axes to the drawable points, turning mouse events
 * into band clicks and a context menu, and enlarging one chart over the window and putting it
 * back. The maximizer keeps the enlarged chart and its former parent between two calls.
 */
#include "tavix/ui/analyses/PlotWindowParts.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/ui/charts/BaseChart.h"

#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace tavix {

void SetRangeFrom(TBaseChart& chart, int n, const TaryDouble& x, const TaryDouble& y) {
    // The extents of the points the plot draws: a point it cannot draw (the
    // Cartesian abscissa dt^2 / dte at dt = 0 is 0/0) made every extent NaN,
    // the axes kept their first range and hid the points beyond it, which the
    // fit still used.
    double xLo = INFINITY, xHi = -INFINITY, yLo = INFINITY, yHi = -INFINITY;
    // Element 0 is unused, so it does not count. With arrays of 11 and 9 elements and n = 10 the
    // loop reads 1 to 8.
    const int held = static_cast<int>(std::min(x.size(), y.size())) - 1;
    for (int i = 1; i <= std::min(n, held); ++i) {
        const double xi = x[static_cast<size_t>(i)], yi = y[static_cast<size_t>(i)];
        if (!std::isfinite(xi) || !std::isfinite(yi))
            continue;
        xLo = std::min(xLo, xi);
        xHi = std::max(xHi, xi);
        // Zeros are left out of the lower bound only: 0, 2 and 5 give 2 to 5.
        if (yi != 0)
            yLo = std::min(yLo, yi);
        yHi = std::max(yHi, yi);
    }
    // Still false when no finite point was met, as the bounds then stand at +infinity and
    // -infinity; the axes stay unchanged.
    if (!(xLo <= xHi))
        return;
    chart.SetAxesRange(std::isfinite(yLo) ? yLo : 0.0, yHi, xLo, xHi);
}

void ConnectBandMouse(TBaseChart& chart, std::function<const TBandSelection*()> band,
                      std::function<void(double)> click, QMenu* popup) {
    // The menu is the context object, so the connection ends when it is deleted.
    QObject::connect(&chart, &TBaseChart::MouseDown, popup, [&chart, click](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            click(chart.xAxis->pixelToCoord(event->position().x()));
    });
    QObject::connect(&chart, &TBaseChart::MouseUp, popup, [&chart, band, popup](QMouseEvent* e) {
        const TBandSelection* b = band();
        if (e->button() != Qt::RightButton || !b)
            return;
        const double x = chart.xAxis->pixelToCoord(e->position().x());
        if (b->State() == TBandSelection::TState::Complete && x >= b->StartX() && x <= b->EndX())
            popup->popup(e->globalPosition().toPoint());
    });
}

// While one chart is enlarged, a call for another chart does nothing.
void TPlotMaximizer::Toggle(QWidget& window, QWidget& panels, TBaseChart* chart) {
    if (Maximized_ == nullptr) {
        Parent_ = chart->parentWidget();
        panels.hide();
        chart->setParent(&window);
        window.layout()->addWidget(chart);
        chart->show();
        Maximized_ = chart;
    } else if (Maximized_ == chart) {
        window.layout()->removeWidget(chart);
        chart->setParent(Parent_);
        Parent_->layout()->addWidget(chart);
        chart->show();
        panels.show();
        Maximized_ = nullptr;
    }
}

} // namespace tavix
