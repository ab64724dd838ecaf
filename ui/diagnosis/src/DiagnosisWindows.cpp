#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"
#include "tavix/ui/diagnosis/ComparisonForms.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"
#include "tavix/ui/diagnosis/ModelDiagnoseForm.h"
#include "tavix/ui/diagnosis/SmallDialogs.h"

#include "tavix/document/DataManager.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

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
    Taken_.clear();
    if (Charts_.OnChartsReturned)
        Charts_.OnChartsReturned();
}

void ShowMaximizedInArea(QWidget& window) {
    QTimer::singleShot(0, &window, [w = &window] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->showMaximized();
    });
}

namespace {

// Without an open document there are no plots to borrow: a stub says so.
std::unique_ptr<QWidget> NoPlots(const char* className, const TWindowContext& c) {
    return std::make_unique<TStubWindowFrm>(className, c.Parent);
}

// A window over the plots of the open document, filling the main window's area.
template <class Make>
void RegisterPlotWindow(TWindowRegistry& windows, const char* className, Make make) {
    windows.Register(className,
                     [className, make](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TChartSeriesManager* charts = ChartsOf(c);
                         if (!charts)
                             return NoPlots(className, c);
                         std::unique_ptr<QWidget> w = make(*charts, c);
                         ShowMaximizedInArea(*w);
                         return w;
                     });
}

} // namespace

void RegisterDiagnosisWindows(TWindowRegistry& windows) {
    RegisterPlotWindow(windows, "TModelDiagnoseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           return std::make_unique<TModelDiagnoseFrm>(m, c.Main);
                       });
    RegisterPlotWindow(windows, "TSimulateAnalyseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           return std::make_unique<TSimulateAnalyseFrm>(m, c.Dm);
                       });
    RegisterPlotWindow(windows, "TCharacterAnalyseFrm",
                       [](TChartSeriesManager& m, const TWindowContext&) {
                           return std::make_unique<TCharacterAnalyseFrm>(m);
                       });
    RegisterPlotWindow(windows, "TSimulateAnalyseFrm5",
                       [](TChartSeriesManager& m, const TWindowContext&) {
                           return std::make_unique<TSimulateAnalyseFrm5>(m);
                       });
    windows.Register("TfrmPressureErrorChart", [](const TWindowContext& c) {
        auto w = std::make_unique<TfrmPressureErrorChart>(c.Session);
        ShowMaximizedInArea(*w);
        return w;
    });
    windows.Register("TfrmBaseDataChange", [](const TWindowContext& c) {
        return std::make_unique<TfrmBaseDataChange>(c.Parent);
    });
    windows.Register("TSo_Param_Frm", [](const TWindowContext& c) {
        return std::make_unique<TSo_Param_Frm>(c.Session ? c.Session->DataManager() : nullptr,
                                               c.Parent);
    });
}

} // namespace tavix
