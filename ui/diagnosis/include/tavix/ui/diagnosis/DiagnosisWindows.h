#pragma once
// The windows of this library, registered by class name: the model diagnosis
// window (TModelDiagnoseFrm), the characteristic-point window
// (TCharacterAnalyseFrm), the manual type-curve matching window
// (TSimulateAnalyseFrm) and the earlier-tests comparison (TSimulateAnalyseFrm5)
// borrow the plots of the open document's chart series manager
// (IMainWindow::AnalysisCharts) and give them back when they go; the gauge
// comparison (TfrmPressureErrorChart) has a plot of its own; the new-data
// question (TfrmBaseDataChange) and the oil saturation (TSo_Param_Frm) are dialogs.

#include <QPointer>

#include <vector>

class QLayout;
class QWidget;

namespace tavix {

class TBaseChart;
class TChartSeriesManager;
class TYYCSDSTChart;
class TWindowRegistry;
struct TWindowContext;

void RegisterDiagnosisWindows(TWindowRegistry& windows);

// Shows the window's sub-window of the main window maximised, once it is shown
// (the analysis windows fill the main window's area).
void ShowMaximizedInArea(QWidget& window);

// The chart series manager of the context's main window; nullptr without one.
TChartSeriesManager* ChartsOf(const TWindowContext& context);

// Plots borrowed by a window: each taken into a host widget, and all given back
// (hidden, without a parent) at once, after which the manager's
// OnChartsReturned lets the plots window place them again.
class TBorrowedCharts {
public:
    explicit TBorrowedCharts(TChartSeriesManager& charts) : Charts_(charts) {}
    ~TBorrowedCharts() { GiveBack(); }
    TBorrowedCharts(const TBorrowedCharts&) = delete;
    TBorrowedCharts& operator=(const TBorrowedCharts&) = delete;

    void Take(TBaseChart* chart, QWidget* host);
    // The log-log plot taken into a host's layout, shown with its measured
    // curves only (the model curves hidden); nullptr without the plot.
    TYYCSDSTChart* TakeLogLog(QWidget* host, QLayout* layout);
    void GiveBack();
    TChartSeriesManager& Charts() const { return Charts_; }

private:
    TChartSeriesManager& Charts_;
    std::vector<QPointer<TBaseChart>> Taken_;
};

} // namespace tavix
