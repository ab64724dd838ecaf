/*
 * Shows a multi-well test as a log-log plot on the left and a semi-log and a Cartesian plot
 * stacked on the right, with the numbers held by a presenter. Clicks and drags on the log-log plot
 * change the presenter's band; the handlers and the presenter's notification then call ShowState,
 * which rebuilds fit lines, bands, notes and corrected curves from the presenter. The measured
 * curves are loaded once, on the first show, by LoadPlots. WithProducingTime_ selects between two
 * variants that differ in title, axis texts and the export item. Without a session there is no
 * presenter, and the handlers return at once.
 */
#include "tavix/ui/analyses/MultiWellForm.h"
#include "tavix/ui/common/LanguageForm.h"

#include "BandView.h"
#include "WindowPanels.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextFile.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/FileDialogs.h"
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

TMuliti_WellFrm::TMuliti_WellFrm(TDocumentSession* session, bool withProducingTime, int wellCase,
                                 QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), WithProducingTime_(withProducingTime) {
    setObjectName(withProducingTime ? "Muliti_tp_WellFrm" : "Muliti_WellFrm");
    setWindowTitle(withProducingTime ? QStringLiteral("干扰分析") : QStringLiteral("多井分析"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Language_ = ActiveLanguage();
    Context_.Language = Language_;
    // The presenter keeps a reference to the session's data and needs Language_ for the name of
    // its information file, so the language is settled above. A null session leaves Presenter_
    // empty, and the later methods test for that.
    if (Session_) {
        Presenter_ = std::make_unique<TMultiWellPresenter>(*Session_, withProducingTime,
                                                           AdditionalInfoFileName(Language_));
        Presenter_->WellCase = wellCase;
    }

    DCSplitPanel1 = FillingSplitter(this);
    Panel11 = Panel(DCSplitPanel1, "Panel11");
    // The right splitter is itself a child of DCSplitPanel1, so the log-log plot gets the left
    // half and the other two share the right one, one above the other.
    auto* right = new QSplitter(Qt::Vertical, DCSplitPanel1);
    right->setObjectName("DCSplitter1");
    Panel12 = Panel(right, "Panel12");
    Panel13 = Panel(right, "Panel13");

    PopupMenu = BandPopupMenu(this, QStringLiteral("还原"), &TMuliti_WellFrm::DeleteBandClick);
    // The variant with producing time gets no export item. Code that looks the action up by its
    // name must therefore accept a null result, as ApplyLanguage does.
    if (!withProducingTime) {
        QAction* exportAction = PopupMenu->addAction(QStringLiteral("导出校正后压力数据"));
        exportAction->setObjectName("mniN1");
        connect(exportAction, &QAction::triggered, this, &TMuliti_WellFrm::ExportCorrectedPressure);
    }

    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    // A dialog result of 1 counts as yes. With another result Correct is not called and the
    // measured pressure stays as it is.
    AskCorrect = [this] {
        return ShowMessageDialog(this, GetMessageText("message214", Language_),
                                 GetMessageText("message1", Language_), Language_,
                                 "MB_OKCANCEL") == 1;
    };
    if (Presenter_) {
        // The plots are redrawn before the message, because the message box is modal and the user
        // should see the new state behind it. Problem() holds a message key, not a text, and is
        // empty when there is nothing to report.
        Presenter_->OnChanged = [this] {
            ShowState();
            if (!Presenter_->Problem().empty())
                ShowMessage(GetMessageText(Presenter_->Problem(), Language_));
        };
        // The question comes after the Cartesian line is drawn.
        Presenter_->OnCartesianFitted = [this] {
            if (AskCorrect && AskCorrect())
                Presenter_->Correct();
        };
    }
    // This comes last because it puts the charts into the three panels and hands PopupMenu to the
    // mouse handling; both must exist by now.
    MakePlots();
}

// The notification is cut first so that a late change cannot call into a window being torn down.
// The series were built on references to the charts, which are child widgets that Qt deletes later
// in the base destructor, so the series are released before them.
TMuliti_WellFrm::~TMuliti_WellFrm() {
    if (Presenter_)
        Presenter_->OnChanged = nullptr;
    Corrected_.clear();
    Series_.clear();
}

void TMuliti_WellFrm::MakePlots() {
    LogLogChart = new TYYCSDSTChart(Panel11, &Context_);
    SemilogChart = new TBDSTChart(Panel12, &Context_);
    LinearChart = new TXXTChart(Panel13, &Context_);
    const std::pair<QWidget*, TBaseChart*> placed[] = {
        {Panel11, LogLogChart}, {Panel12, SemilogChart}, {Panel13, LinearChart}};
    for (const auto& [panel, chart] : placed) {
        panel->layout()->addWidget(chart);
        chart->ApplyCompactFontSizes();
        // The init-capture is needed because chart is a structured binding, which a C++17 lambda
        // cannot capture directly.
        connect(chart, &TBaseChart::mouseDoubleClick, this,
                [this, chart = chart](QMouseEvent*) { ToggleMaximized(chart); });
    }
    LogLogChart->yAxis2->setVisible(false);
    // The band is passed as a function that is asked at the time of a mouse event, so a window
    // without a presenter simply yields null and gets no menu.
    ConnectBandMouse(
        *LogLogChart,
        [this]() -> const TBandSelection* { return Presenter_ ? &Presenter_->Band : nullptr; },
        [this](double x) { LogLogClick(x); }, PopupMenu);
    LogLogChart->ColorBand->OnEndDrag = [this](TCustomBand&) { BandEdgeDragged(); };
}

// Loading waits for the first show. The flag is set before showMaximized, so a show event raised
// by that call does not load the curves a second time; later shows keep the plots and the fits as
// they are.
void TMuliti_WellFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Shown_) {
        Shown_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMaximized();
        LoadPlots();
    }
}

// Menu items are found by object name, and a missing one is skipped. Before the first show there
// is nothing drawn to refresh, because LoadPlots will end in ShowState with the new language
// anyway.
void TMuliti_WellFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    const bool english = language == "english";
    if (QAction* restore = PopupMenu->findChild<QAction*>("DeleteBand"))
        restore->setText(english ? QStringLiteral("Restore") : QStringLiteral("还原"));
    if (QAction* exportAction = PopupMenu->findChild<QAction*>("mniN1"))
        exportAction->setText(english ? QStringLiteral("Export the corrected pressure")
                                      : QStringLiteral("导出校正后压力数据"));
    if (Shown_)
        ShowState();
}

// Takes ownership of the series and files it in Series_. The reference is taken before the move
// and stays valid until Series_ is cleared, since the object itself lives on the heap and does not
// move with its pointer.
TBaseSeries& TMuliti_WellFrm::Add(std::unique_ptr<TBaseSeries> made, const TaryDouble& x,
                                  const TaryDouble& y) {
    TBaseSeries& series = *made;
    series.ApplyStyle();
    series.SetTitle(ReadSeriesName(std::to_string(series.Kind()), Language_));
    series.AddPoints(x, y);
    Series_.push_back(std::move(made));
    return series;
}

// Old lines and curves go before the load, so a failed load leaves empty plots and not those of an
// earlier period. ShowState still runs in that case to set titles and hide notes.
void TMuliti_WellFrm::LoadPlots() {
    SemilogChart->RemoveLineSeries();
    LinearChart->FittedLines.DeleteLines();
    Corrected_.clear();
    Series_.clear();
    if (!Presenter_ || !Presenter_->Load()) {
        ShowState();
        return;
    }
    const TMultiWellPeriod& p = Presenter_->Period();
    const int n = p.Count;
    Add(std::make_unique<TActualCurveSeries>(*LogLogChart, "COORDDT;COORDDP", 3), p.X, p.Change);
    Add(std::make_unique<TActualDerivatCurveSeries>(*LogLogChart, "COORDDT;DPDT_DT", 4), p.X,
        p.Derivative);
    Add(std::make_unique<TActualCurveSeries>(*SemilogChart, "BDSDT;COORDDP", 2), p.X, p.P);
    // The Cartesian plot shares the derivative with the log-log plot but has its own abscissa from
    // the presenter. Range setting and fit band below must use that same abscissa.
    Add(std::make_unique<TActualCurveSeries>(*LinearChart, "DT;P", 2), Presenter_->CartesianX(),
        p.Derivative);

    const bool pseudo = Presenter_->UsesPseudoPressure();
    const QString te = WithProducingTime_ ? QStringLiteral("te") : QStringLiteral("t");
    // The points are in MPa; the pressure axes show the unit system's pressure
    // (the pseudo-pressure keeps its own scale).
    const TParamUnitRecord pressure =
        pseudo ? TParamUnitRecord{"MPa", 1, 0} : UnitOf("32.2", ActiveUnitSystem());
    const QString unit = ToQString(ShownUnitLabel(pressure.UnitLabel));
    for (QCPAxis* axis : {LogLogChart->yAxis, SemilogChart->yAxis, LinearChart->yAxis}) {
        SetAxisUnit(axis, pressure);
    }
    // The two-argument form of arg fills each %1 with the time name and %2 with the unit. With te
    // and a unit text of MPa the pressure title reads "△p,(d△p’/d△te)*△te, MPa".
    LogLogChart->yAxis->setLabel(
        (pseudo ? QStringLiteral("△m,△m＇*△%1, %2") : QStringLiteral("△p,(d△p’/d△%1)*△%1, %2"))
            .arg(te, unit));
    LogLogChart->xAxis->setLabel(QStringLiteral("△%1, h").arg(te));
    // The semi-log plot draws the pressure itself (and the corrected pressure),
    // not its change.
    SemilogChart->yAxis->setLabel(
        (pseudo ? QStringLiteral("m, %1") : QStringLiteral("p, %1")).arg(unit));
    SemilogChart->xAxis->setLabel(AxisTitle(LogLogChart->xAxis));
    LinearChart->yAxis->setLabel(QStringLiteral("△p'*△%1, %2").arg(te, unit));
    LinearChart->xAxis->setLabel(WithProducingTime_ ? QStringLiteral("△t *△t /△te, h")
                                                    : QStringLiteral("△t, h"));

    SetRangeFrom(*SemilogChart, n, p.X, p.P);
    SetRangeFrom(*LinearChart, n, Presenter_->CartesianX(), p.Derivative);
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // A logarithmic axis has no place for zero or less, so the lower bounds are raised to at least
    // 0.00001: a smallest value of 0 becomes 0.00001, while 0.02 stays. Without drawable points
    // the axes keep their range.
    if (LogLogChart->GetActualDataExtents(xMin, xMax, yMin, yMax))
        LogLogChart->SetLogAxesRange(std::max(yMin, 0.00001), yMax, std::max(xMin, 0.00001), xMax);
    ShowState();
}

// The band decides what the click means. It may hand back a message key, which is shown before the
// redraw; an empty key means there is nothing to say.
void TMuliti_WellFrm::LogLogClick(double x) {
    if (!Presenter_)
        return;
    const TBandSelection::TClick click = Presenter_->Band.Click(x);
    if (!click.MessageKey.empty())
        ShowMessage(GetMessageText(click.MessageKey, Language_));
    ShowState();
}

void TMuliti_WellFrm::BandEdgeDragged() {
    if (!Presenter_)
        return;
    // The drag has moved only the coloured band on the chart. This carries its edges over to the
    // presenter's band, and ShowState then draws the band from there, so the presenter stays the
    // one source.
    DragBandEdge(Presenter_->Band, *LogLogChart->ColorBand);
    ShowState();
}

void TMuliti_WellFrm::DeleteBandClick() {
    if (Presenter_)
        Presenter_->Restore();
}

void TMuliti_WellFrm::ExportCorrectedPressure() {
    if (!Presenter_)
        return;
    const std::string text = Presenter_->CorrectedPressureText();
    // The text is made before the file dialog opens, so a user without a corrected pressure is
    // told so and not asked for a file name first.
    if (text.empty()) {
        ShowMessage(GetMessageText("message4533", Language_));
        return;
    }
    const auto file =
        AskSaveFile(this, QString(), ToQString(GetMessageText("message5912", ActiveLanguage())),
                    QStringLiteral("txt"));
    if (!file)
        return;
    // The handler runs from a Qt signal, and an exception must not leave it into the event loop. A
    // failed write is reported and returns before the success message.
    try {
        WriteFileAtomic(*file, text);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }
    ShowMessage(Language_ == "english" ? "    Exported." : "    导出成功！");
}

// The indices count from 0 while the data arrays start at element 1, hence the + 1. With first 4
// and last 9 the band runs from x[5] to x[10], which needs at least 11 elements. Without a fit, or
// with an index outside the array, the band is reset and hidden.
void TMuliti_WellFrm::ShowFitBand(TBaseChart& chart, const TaryDouble& x, int first, int last,
                                  bool shown) {
    TCustomBand* band = chart.ColorBand;
    if (!shown || first < 0 || static_cast<size_t>(last) + 1 >= x.size()) {
        band->Reset();
        band->SetVisible(false);
        return;
    }
    band->SetStartValue(x[static_cast<size_t>(first) + 1]);
    band->SetEndValue(x[static_cast<size_t>(last) + 1]);
    band->SetAllowDrag(false);
    band->SetVisible(true);
}

// Rebuilds what depends on the presenter's state, removing the previous lines and curves first, so
// it can be called after each change without piling up copies.
void TMuliti_WellFrm::ShowState() {
    if (!Presenter_)
        return;
    const TMultiWellPresenter& m = *Presenter_;
    const TMultiWellPeriod& p = m.Period();
    const auto title = [this](TBaseChart& chart, const char* key) {
        chart.SetTitleText(ToQString(GetMessageText(key, Language_)));
    };
    // The plots are named as the short-term window's are: the log-log plot's
    // "压力恢复" (build-up) title stood over a drawdown's period too.
    title(*LogLogChart, "message387");
    title(*SemilogChart, "message388");
    title(*LinearChart, "message391");

    // The corrected curves.
    Corrected_.clear();
    if (m.Correction().Applied) {
        const TMultiWellCorrection& c = m.Correction();
        std::vector<std::unique_ptr<TBaseSeries>> made;
        made.push_back(std::make_unique<TReviseCurveSeries>(*LogLogChart, "", 13));
        made.push_back(std::make_unique<TReviseDerivatCurveSeries>(*LogLogChart, "", 14));
        made.push_back(std::make_unique<TReviseCurveSeries>(*SemilogChart, "", 12));
        // The kind selects the values: 13 takes the corrected change, 14 the corrected derivative,
        // and the remaining one the corrected pressure. The three share the measured points'
        // abscissa p.X, and the corrected arrays must match it point for point.
        for (std::unique_ptr<TBaseSeries>& one : made) {
            TBaseSeries& s = *one;
            s.ApplyStyle();
            s.SetTitle(ReadSeriesName(std::to_string(s.Kind()), Language_));
            s.AddPoints(p.X, s.Kind() == 13   ? c.Change
                             : s.Kind() == 14 ? c.Derivative
                                              : c.Pressure);
            Corrected_.push_back(std::move(one));
        }
    }

    // The lines and notes of the fits, and their bands.
    LinearChart->FittedLines.DeleteLines();
    SemilogChart->RemoveLineSeries();
    const TMultiWellCartesianFit& cart = m.Cartesian();
    if (cart.Fitted)
        LinearChart->AddFitLine(cart.Slope, cart.Intercept);
    // This band is placed in the Cartesian abscissa, the semi-log one below in p.X. Swapping them
    // would mark the wrong stretch, because the same index means a different position on the two
    // plots.
    ShowFitBand(*LinearChart, m.CartesianX(), cart.First, cart.Last, cart.Fitted);
    TChartNote* cartNote = LinearChart->ResultAnnotation;
    cartNote->setText(ToQString(m.CartesianNote(Language_)));
    cartNote->setVisible(cart.Fitted);
    const TMultiWellSemilogFit& semi = m.Semilog();
    if (semi.Fitted)
        SemilogChart->AddFitLine(semi.Slope, semi.Intercept);
    ShowFitBand(*SemilogChart, p.X, semi.First, semi.Last, semi.Fitted);
    TChartNote* semiNote = SemilogChart->ResultAnnotation;
    semiNote->setText(ToQString(m.SemilogNote(Language_)));
    semiNote->setVisible(semi.Fitted);

    ShowBand(*LogLogChart->ColorBand, &m.Band);
    // The casts give the braced list one common element type; three different pointer types could
    // not be deduced. Replotting comes last, once titles, lines, notes and bands are in place.
    for (TBaseChart* chart :
         {static_cast<TBaseChart*>(LogLogChart), static_cast<TBaseChart*>(SemilogChart),
          static_cast<TBaseChart*>(LinearChart)})
        chart->replot();
}

void TMuliti_WellFrm::ToggleMaximized(TBaseChart* chart) {
    Maximizer_.Toggle(*this, *DCSplitPanel1, chart);
}

} // namespace tavix
