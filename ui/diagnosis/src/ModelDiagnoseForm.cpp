#include "tavix/ui/diagnosis/ModelDiagnoseForm.h"

#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tavix {

TModelDiagnoseFrm::TModelDiagnoseFrm(TChartSeriesManager& charts, IMainWindow* main,
                                     QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts), Main_(main) {
    setObjectName(QStringLiteral("ModelDiagnoseFrm"));
    setWindowTitle(QStringLiteral("模型诊断"));
    // No help button: F1 opens the window's own page.
    SetHelpPage(this, "8.模型诊断.html");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    // The layout switch (the main window's "4张图和9张图切换显示").
    auto* bar = new QHBoxLayout;
    auto* toggle = new QPushButton(QStringLiteral("4张图和9张图切换显示"), this);
    toggle->setObjectName(QStringLiteral("SpeedButton17"));
    connect(toggle, &QPushButton::clicked, this, [this] { ToggleLayout(); });
    bar->addStretch(1);
    bar->addWidget(toggle);
    outer->addLayout(bar);
    Grid_ = new QGridLayout;
    Grid_->setSpacing(2);
    outer->addLayout(Grid_, 1);
    XianshiDial4();
}

TModelDiagnoseFrm::~TModelDiagnoseFrm() = default;

int TModelDiagnoseFrm::GetHistoryPointCount() const {
    const TChartSeriesManager& c = Borrowed_.Charts();
    return c.CartesianActual ? c.CartesianActual->Count() : 0;
}

void TModelDiagnoseFrm::Place(const std::vector<TBaseChart*>& column1,
                              const std::vector<TBaseChart*>& column2,
                              const std::vector<TBaseChart*>& column3) {
    while (Grid_->count() > 0)
        delete Grid_->takeAt(0);
    for (TBaseChart* chart : Borrowed_.Charts().Charts())
        if (chart->parentWidget() == this)
            chart->hide();
    const std::vector<TBaseChart*>* columns[] = {&column1, &column2, &column3};
    for (int c = 0; c < 3; ++c) {
        Grid_->setColumnStretch(c, columns[c]->empty() ? 0 : 1);
        for (int r = 0; r < static_cast<int>(columns[c]->size()); ++r) {
            TBaseChart* chart = (*columns[c])[r];
            if (!chart)
                continue;
            Borrowed_.Take(chart, this);
            Grid_->addWidget(chart, r, c);
            chart->show();
        }
    }
    for (int r = 0; r < 3; ++r)
        Grid_->setRowStretch(r, r < static_cast<int>(column1.size()) ? 1 : 0);
}

void TModelDiagnoseFrm::XianshiDial4() {
    TChartSeriesManager& c = Borrowed_.Charts();
    Place({c.HistoryChart(), c.PPDChart()}, {c.LogLogChart(), c.SLPDChart()}, {});
    for (TBaseChart* chart :
         {static_cast<TBaseChart*>(c.HistoryChart()), static_cast<TBaseChart*>(c.PPDChart()),
          static_cast<TBaseChart*>(c.LogLogChart()), static_cast<TBaseChart*>(c.SLPDChart())})
        if (chart)
            chart->LoadChartConfig();
    CommonSteps(false);
    Four_ = true;
}

void TModelDiagnoseFrm::XianshiDial9() {
    TChartSeriesManager& c = Borrowed_.Charts();
    Place({c.HistoryChart(), c.CartesianChart(), c.LinearChart()},
          {c.BilinearChart(), c.SphericalChart(), c.SemilogChart()},
          {c.PPDChart(), c.SLPDChart(), c.LogLogChart()});
    c.ApplyCompactFontSizes();
    // The PPD and SLPD plots share one bottom range, and no axis of theirs starts
    // below 1e-5.
    TBaseChart* ppd = c.PPDChart();
    TBaseChart* slpd = c.SLPDChart();
    if (ppd && slpd) {
        for (TBaseChart* chart : {ppd, slpd})
            for (QCPAxis* axis : {chart->xAxis, chart->yAxis})
                if (axis->range().lower < 0.00001)
                    axis->setRangeLower(0.00001);
        const double lo = std::min(ppd->xAxis->range().lower, slpd->xAxis->range().lower);
        const double hi = std::max(ppd->xAxis->range().upper, slpd->xAxis->range().upper);
        ppd->xAxis->setRange(lo, hi);
        slpd->xAxis->setRange(lo, hi);
    }
    CommonSteps(true);
    Four_ = false;
}

void TModelDiagnoseFrm::CommonSteps(bool nine) {
    TChartSeriesManager& c = Borrowed_.Charts();
    for (TBaseSeries* s :
         {static_cast<TBaseSeries*>(c.HistoryModel), static_cast<TBaseSeries*>(c.SemilogModel),
          static_cast<TBaseSeries*>(c.LogLogModel),
          static_cast<TBaseSeries*>(c.LogLogModelDerivative)})
        if (s)
            s->SetVisible(false);
    c.ClearFittedLines();
    c.ShowResultAnnotations(true);
    // The diagnostic reference line SLPD = 1, which clearing the fitted lines took.
    c.ShowSLPDReferenceLine();
    // A flow period when none is chosen: the one at the rate history's last
    // change but one. Selecting it draws every plot, the rate line with them.
    TDocumentSession& session = c.Session();
    TDataManager* document = session.DataManager();
    bool selected = false;
    if (document && session.CurrentState.CurrentPeriodId < 0 && Main_ &&
        !Main_->Analysis().PressureResultFlag) {
        const TTestDataRecord& rates = document->AnalysisData.RateHistory;
        if (rates.Count >= 2 && static_cast<int>(rates.Time.size()) > rates.Count - 1)
            selected = Main_->SelectFlowPeriodAt(rates.Time[rates.Count - 1]);
    }
    // The rate line as the diagnosis shows it, its stair starting at the first
    // period's rate; the nine plots draw it again in any case.
    if (Main_ && (nine || !selected))
        Main_->RedrawRateLine();
    // The early-time, PPD and SLPD curves ticked in the log-log plot's menu, drawn
    // again on the period shown (the old ones removed first): clearing the fitted
    // lines took the SLPD curve's line at 1 off the log-log plot.
    if (Main_)
        Main_->RedrawAuxiliaryCurves();
    for (TBaseChart* chart : c.Charts())
        if (chart->parentWidget() == this)
            chart->replot();
}

void TModelDiagnoseFrm::closeEvent(QCloseEvent* event) {
    TChartSeriesManager& c = Borrowed_.Charts();
    // The diagnosis as the user leaves it, for the report's model diagnosis: the
    // model's curves only once they are a match (a match of this session, or
    // the values the document holds as its match), never a model's defaults.
    try {
        const bool matched =
            (Main_ && Main_->Analysis().MatchingResults) || c.ModelHoldsStoredMatch();
        c.SaveDiagnosisPictures(matched);
    } catch (const std::exception&) {
        // A picture that cannot be made leaves the document as it was.
    }
    c.ShowResultAnnotations(false);
    c.ClearFittedLines();
    Borrowed_.GiveBack();
    TSingleDocumentFrm::closeEvent(event);
}

} // namespace tavix
