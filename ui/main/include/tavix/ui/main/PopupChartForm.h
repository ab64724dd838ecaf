#pragma once
// The popup chart ("直线分析", TPopupChartFrm): one tool window of the main
// window, kept on top, that shows one of the shared straight-line plots beside
// the straight-line analysis window while that plot's button on the analysis
// bar is down. It borrows the plot from the open document's chart series
// manager and gives it back (hidden, without a parent) when it hides. The plot
// is a view of the period beside the match: the model's curves show on it as
// the plots have them, and the straight-line window draws them on its clock.

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>

namespace tavix {

class TBorrowedCharts;
class TChartSeriesManager;

class TPopupChartFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TPopupChartFrm(QWidget* parent = nullptr);
    ~TPopupChartFrm() override;

    // The plot of the manager shown in the window (a plot shown before goes
    // back first); the window is shown.
    void ShowChart(TChartSeriesManager& charts, TBaseChart& chart);
    // Releases the plot-kind button of the plot shown (OnReleaseButton with its
    // name; none for a plot of another class), gives the plot back and hides.
    void HideChart();
    TBaseChart* Chart() const { return Chart_; }

    // Releases a button of the main window by object name.
    std::function<void(std::string_view)> OnReleaseButton;

    QWidget* pnlMain = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TBaseChart> Chart_;
    std::unique_ptr<TBorrowedCharts> Borrowed_;
};

} // namespace tavix
