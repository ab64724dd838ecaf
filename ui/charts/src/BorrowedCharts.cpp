/*
 * Lends the chart manager's charts to plot windows and takes them back. Taking a chart reparents
 * it into the host and records it; giving back detaches those still alive, then notifies the
 * manager. This must happen before the host is destroyed, since Qt deletes children with their
 * parent.
 */
#include "tavix/ui/charts/BorrowedCharts.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace tavix {

TChartSeriesManager* ChartsOf(const TWindowContext& context) {
    return context.Main ? dynamic_cast<TChartSeriesManager*>(&context.Main->AnalysisCharts())
                        : nullptr;
}

void TBorrowedCharts::Take(TBaseChart* chart, QWidget* host) {
    if (!chart)
        return;
    if (chart->parentWidget() != host)
        chart->setParent(host);
    if (std::find(Taken_.begin(), Taken_.end(), chart) == Taken_.end())
        Taken_.emplace_back(chart);
}

TYYCSDSTChart* TBorrowedCharts::TakeLogLog(QWidget* host, QLayout* layout) {
    TYYCSDSTChart* chart = Charts_.LogLogChart();
    if (!chart)
        return nullptr;
    Take(chart, host);
    layout->addWidget(chart);
    for (TBaseSeries* s : {static_cast<TBaseSeries*>(Charts_.LogLogModel),
                           static_cast<TBaseSeries*>(Charts_.LogLogModelDerivative)})
        if (s)
            s->SetVisible(false);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    chart->show();
    return chart;
}

void TBorrowedCharts::GiveBack() {
    if (Taken_.empty())
        return;
    for (const QPointer<TBaseChart>& chart : Taken_)
        if (chart) {
            chart->hide();
            chart->setParent(nullptr);
        }
    // Cleared before the callback, so a nested or repeated call returns early without notifying
    // twice.
    Taken_.clear();
    if (Charts_.OnChartsReturned)
        Charts_.OnChartsReturned();
}

void ShowMaximizedInArea(QWidget& window) {
    // Runs once control is back in the event loop, so the caller can first place the window in a
    // subwindow; destroying the window earlier cancels it.
    QTimer::singleShot(0, &window, [w = &window] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->showMaximized();
    });
}

void RegisterPlotWindow(TWindowRegistry& windows, const char* className, TPlotWindowFactory make) {
    windows.Register(className,
                     [className, make](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TChartSeriesManager* charts = ChartsOf(c);
                         // The factory takes a reference, so without a manager a stub window
                         // stands in.
                         if (!charts)
                             return std::make_unique<TStubWindowFrm>(className, c.Parent);
                         std::unique_ptr<QWidget> w = make(*charts, c);
                         ShowMaximizedInArea(*w);
                         return w;
                     });
}

} // namespace tavix
