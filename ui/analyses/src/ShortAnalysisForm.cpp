#include "tavix/ui/analyses/ShortAnalysisForm.h"

#include "BandView.h"
#include "WindowPanels.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavix {

TShortAnalysisFrm::TShortAnalysisFrm(TDocumentSession* session, bool withProducingTime,
                                     QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), WithProducingTime_(withProducingTime) {
    setObjectName(withProducingTime ? "ShortAnalysistpFrm" : "ShortAnalysisFrm");
    setWindowTitle(QStringLiteral("短期分析"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (Session_)
        Presenter_ = std::make_unique<TShortTermPresenter>(*Session_, withProducingTime);
    Language_ = ActiveLanguage();
    Context_.Language = Language_;

    DCSplitPanel1 = FillingSplitter(this);
    Panel11 = Panel(DCSplitPanel1, "Panel11");
    Panel12 = Panel(DCSplitPanel1, "Panel12");
    Panel13 = Panel(DCSplitPanel1, "Panel13");

    PopupMenu = BandPopupMenu(this, QStringLiteral("还原"), &TShortAnalysisFrm::DeleteBandClick);

    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    if (Presenter_) {
        Presenter_->OnFitted = [this] { ShowFit(); };
        Presenter_->OnCleared = [this] { ShowFit(); };
    }
    MakePlots();
}

TShortAnalysisFrm::~TShortAnalysisFrm() {
    Series_.clear();
}

void TShortAnalysisFrm::MakePlots() {
    LogLogChart = new TYYCSDSTChart(Panel11, &Context_);
    SemilogChart = new TBDSTChart(Panel12, &Context_);
    LinearChart = new TXXTChart(Panel13, &Context_);
    const std::pair<QWidget*, TBaseChart*> placed[] = {
        {Panel11, LogLogChart}, {Panel12, SemilogChart}, {Panel13, LinearChart}};
    for (const auto& [panel, chart] : placed) {
        panel->layout()->addWidget(chart);
        chart->ApplyCompactFontSizes();
        connect(chart, &TBaseChart::mouseDoubleClick, this,
                [this, chart = chart](QMouseEvent*) { ToggleMaximized(chart); });
        // Any button released files the plot's picture under the analysis method
        // 10 + kind (when pictures are stored and the document has changes).
        connect(chart, &TBaseChart::MouseUp, this,
                [this, chart = chart](QMouseEvent*) { SavePicture(*chart); });
    }
    LogLogChart->yAxis2->setVisible(false);
    // A left press starts or completes the band; the band's own tool drags its
    // edges.
    ConnectBandMouse(
        *LogLogChart,
        [this]() -> const TBandSelection* { return Presenter_ ? &Presenter_->Band : nullptr; },
        [this](double x) { LogLogClick(x); }, PopupMenu);
    TCustomBand* band = LogLogChart->ColorBand;
    band->OnEndDrag = [this](TCustomBand&) { BandEdgeDragged(); };
}

void TShortAnalysisFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Shown_) {
        Shown_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMaximized();
        LoadPlots();
    }
}

void TShortAnalysisFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    if (QAction* restore = PopupMenu->findChild<QAction*>("DeleteBand"))
        restore->setText(language == "english" ? QStringLiteral("Restore")
                                               : QStringLiteral("还原"));
    if (Shown_)
        LoadPlots();
}

void TShortAnalysisFrm::LoadPlots() {
    SemilogChart->RemoveLineSeries();
    Series_.clear();
    if (!Presenter_ || !Presenter_->Load()) {
        ShowFit();
        return;
    }
    const TData& r = Presenter_->Record();
    const int n = r.Count;
    const auto add = [this](auto made, const TaryDouble& x, const TaryDouble& y) -> TBaseSeries& {
        TBaseSeries& series = *made;
        series.ApplyStyle();
        series.SetTitle(ReadSeriesName(std::to_string(series.Kind()), Language_));
        series.AddPoints(x, y);
        Series_.push_back(std::move(made));
        return series;
    };
    TBaseSeries& measured =
        add(std::make_unique<TActualCurveSeries>(*LogLogChart, "COORDDT;COORDDP", 3), r.COORDDT,
            r.COORDDP);
    add(std::make_unique<TActualDerivatCurveSeries>(*LogLogChart, "COORDDT;DPDT_DT", 4), r.COORDDT,
        r.DPDT_DT);
    add(std::make_unique<TActualCurveSeries>(*SemilogChart, "", 2), Presenter_->Abscissa(), r.P);
    add(std::make_unique<TActualCurveSeries>(*LinearChart, "DT;DP", 2), r.DT, r.DP);

    // Titles and axis titles.
    const auto title = [this](TBaseChart& chart, const char* key) {
        chart.SetTitleText(ToQString(GetMessageText(key, Language_)));
    };
    title(*LogLogChart, "message387");
    title(*SemilogChart, "message388");
    title(*LinearChart, "message389");
    // The points are in MPa; every pressure axis shows the unit system's unit.
    const TParamUnitRecord pressure = UnitOf("32.2", ActiveUnitSystem());
    const QString unit = ToQString(pressure.UnitLabel);
    for (QCPAxis* axis : {LogLogChart->yAxis, SemilogChart->yAxis, LinearChart->yAxis})
        SetAxisUnit(axis, pressure);
    LogLogChart->yAxis->setLabel(QStringLiteral("△p,(d△p’/d△t)*△t, ") + unit);
    LogLogChart->xAxis->setLabel(WithProducingTime_ ? QStringLiteral("△te, h")
                                                    : QStringLiteral("△t, h"));
    SemilogChart->yAxis->setLabel(QStringLiteral("pws, ") + unit);
    SemilogChart->xAxis->setLabel(AxisTitle(LogLogChart->xAxis));
    LinearChart->yAxis->setLabel(QStringLiteral("△p, ") + unit);
    LinearChart->xAxis->setLabel(QStringLiteral("△t, h"));

    SetRangeFrom(*SemilogChart, n, Presenter_->Abscissa(), r.P);
    SetRangeFrom(*LinearChart, n, r.DT, r.DP);
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (LogLogChart->GetActualDataExtents(xMin, xMax, yMin, yMax))
        LogLogChart->SetLogAxesRange(yMin, yMax, xMin, xMax);

    // The band on the log-log points; a stored range comes back with its fit.
    std::vector<int> points;
    for (int i = 0; i < static_cast<int>(measured.XValues().size()); ++i)
        points.push_back(measured.SourceIndex(i));
    Presenter_->SetBandPoints(measured.XValues(), points);
    ShowFit();
}

void TShortAnalysisFrm::LogLogClick(double x) {
    if (!Presenter_)
        return;
    const TBandSelection::TClick click = Presenter_->Band.Click(x);
    if (!click.MessageKey.empty())
        ShowMessage(GetMessageText(click.MessageKey, Language_));
    SyncBand();
}

void TShortAnalysisFrm::BandEdgeDragged() {
    if (!Presenter_)
        return;
    DragBandEdge(Presenter_->Band, *LogLogChart->ColorBand);
    // The edges snap to the band's points (or go back where no drag applies).
    SyncBand();
}

void TShortAnalysisFrm::DeleteBandClick() {
    if (Presenter_)
        Presenter_->Band.Restore();
    SyncBand();
    LoadPlots();
}

void TShortAnalysisFrm::SyncBand() {
    ShowBand(*LogLogChart->ColorBand, Presenter_ ? &Presenter_->Band : nullptr);
    LogLogChart->replot();
}

void TShortAnalysisFrm::ShowFit() {
    SemilogChart->RemoveLineSeries();
    TChartNote* note = SemilogChart->ResultAnnotation;
    const bool fitted = Presenter_ && Presenter_->Fit().Fitted;
    if (fitted) {
        const TShortTermFit& fit = Presenter_->Fit();
        SemilogChart->AddFitLine(fit.Slope, fit.Intercept);
        note->setText(ToQString(Presenter_->Note(Language_, ActiveUnitSystem())));
    }
    note->setVisible(fitted && !note->text().isEmpty());
    SemilogChart->SelectorActive = fitted;
    SyncBand();
    SemilogChart->replot();
}

void TShortAnalysisFrm::SavePicture(TBaseChart& chart) {
    const int kind = Presenter_ ? Presenter_->Kind() : 0;
    if (kind < 1 || kind > 4)
        return;
    try {
        SaveChartPicture(*Session_, chart, chart.ChartTypeId(), 10 + kind, 0);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TShortAnalysisFrm::ToggleMaximized(TBaseChart* chart) {
    Maximizer_.Toggle(*this, *DCSplitPanel1, chart);
}

} // namespace tavix
