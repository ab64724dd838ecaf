#include "tavix/ui/main/PopupChartForm.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/BorrowedCharts.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisBar.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace tavix {

TPopupChartFrm::TPopupChartFrm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("PopupChartFrm"));
    setWindowTitle(QStringLiteral("直线分析"));
    // A tool window without border icons over the main window; never kept on
    // top of everything, so that the dialogs opened after it cover it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* inner = new QVBoxLayout(pnlMain);
    inner->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlMain);
    resize(630, 506);
}

TPopupChartFrm::~TPopupChartFrm() {
    // The plot goes back before the window (its child) is freed.
    if (Borrowed_)
        Borrowed_->GiveBack();
}

void TPopupChartFrm::ShowChart(TChartSeriesManager& charts, TBaseChart& chart) {
    if (Borrowed_ && Chart_ != &chart) {
        Borrowed_->GiveBack();
        Borrowed_.reset();
    }
    if (!Borrowed_)
        Borrowed_ = std::make_unique<TBorrowedCharts>(charts);
    Chart_ = &chart;
    Borrowed_->Take(&chart, pnlMain);
    pnlMain->layout()->addWidget(&chart);
    chart.ApplyCompactFontSizes();
    // The plot is a view beside the match: the model's curves show as the plots
    // have them (ModelCurvesShown).
    charts.UpdateModelCurveVisibility();
    chart.show();
    show();
    raise();
}

void TPopupChartFrm::HideChart() {
    if (Chart_)
        if (const TPlotKindButton* b = PlotKindButtonOfClass(Chart_->ChartClassName());
            b && OnReleaseButton)
            OnReleaseButton(b->Name);
    Chart_ = nullptr;
    if (Borrowed_) {
        Borrowed_->GiveBack();
        Borrowed_.reset();
    }
    hide();
}

void TPopupChartFrm::closeEvent(QCloseEvent* event) {
    // No close icon; a close from the system hides the window with its plot.
    event->ignore();
    HideChart();
}

} // namespace tavix
