#include "tavix/ui/analyses/PlotWindowParts.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/ui/charts/BaseChart.h"

#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace tavix {

void SetRangeFrom(TBaseChart& chart, int n, const TaryDouble& x, const TaryDouble& y) {
    if (n < 1)
        return;
    chart.SetAxesRange(MinNonZeroOfArray1(true, n, y), MaxOfArray1(n, y),
                       *std::min_element(x.begin() + 1, x.begin() + n + 1),
                       *std::max_element(x.begin() + 1, x.begin() + n + 1));
}

void ConnectBandMouse(TBaseChart& chart, std::function<const TBandSelection*()> band,
                      std::function<void(double)> click, QMenu* popup) {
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
