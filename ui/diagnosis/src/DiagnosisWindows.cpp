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

} // namespace

void RegisterDiagnosisWindows(TWindowRegistry& windows) {
    windows.Register("TModelDiagnoseFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        TChartSeriesManager* charts = ChartsOf(c);
        if (!charts)
            return NoPlots("TModelDiagnoseFrm", c);
        auto w = std::make_unique<TModelDiagnoseFrm>(*charts, c.Main);
        ShowMaximizedInArea(*w);
        return w;
    });
    windows.Register("TSimulateAnalyseFrm",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TChartSeriesManager* charts = ChartsOf(c);
                         if (!charts)
                             return NoPlots("TSimulateAnalyseFrm", c);
                         auto w = std::make_unique<TSimulateAnalyseFrm>(*charts, c.Dm);
                         ShowMaximizedInArea(*w);
                         return w;
                     });
    windows.Register("TCharacterAnalyseFrm",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TChartSeriesManager* charts = ChartsOf(c);
                         if (!charts)
                             return NoPlots("TCharacterAnalyseFrm", c);
                         auto w = std::make_unique<TCharacterAnalyseFrm>(*charts);
                         ShowMaximizedInArea(*w);
                         return w;
                     });
    windows.Register("TSimulateAnalyseFrm5",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TChartSeriesManager* charts = ChartsOf(c);
                         if (!charts)
                             return NoPlots("TSimulateAnalyseFrm5", c);
                         auto w = std::make_unique<TSimulateAnalyseFrm5>(*charts);
                         ShowMaximizedInArea(*w);
                         return w;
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
