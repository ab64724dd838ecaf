#pragma once
// The analysis windows that borrow the plots of the open document's chart
// series manager (IMainWindow::AnalysisCharts) and give them back when they go:
// the borrowing, the registration of such a window (a stub without plots) and
// its sub-window shown maximised.

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLayout;
class QWidget;

namespace tavix {

class TBaseChart;
class TChartSeriesManager;
class TYYCSDSTChart;
class TWindowRegistry;
struct TWindowContext;

// Shows the window's sub-window of the main window maximised, once it is shown
// (the analysis windows fill the main window's area).
void ShowMaximizedInArea(QWidget& window);

// The chart series manager of the context's main window; nullptr without one.
TChartSeriesManager* ChartsOf(const TWindowContext& context);

// Registers a window over the plots of the open document, filling the main
// window's area; without an open document (no plots to borrow) a stub says so.
using TPlotWindowFactory =
    std::function<std::unique_ptr<QWidget>(TChartSeriesManager&, const TWindowContext&)>;
void RegisterPlotWindow(TWindowRegistry& windows, const char* className, TPlotWindowFactory make);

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
    // Whether plots are still taken: once given back, the manager may be gone
    // (a document replaced after its windows closed), and a window's
    // destructor must not reach it.
    bool Holding() const { return !Taken_.empty(); }
    TChartSeriesManager& Charts() const { return Charts_; }

private:
    TChartSeriesManager& Charts_;
    std::vector<QPointer<TBaseChart>> Taken_;
};

} // namespace tavix
