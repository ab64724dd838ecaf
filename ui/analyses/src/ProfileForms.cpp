/*
 * Builds two chart windows for profile analyses and the small dialog that asks for a permeability.
 * Both windows place four charts in a two-by-two split, let a presenter do the calculation and
 * copy its results into the charts, so drawing again after a language change recalculates nothing.
 * The first show event starts the work: one window runs its presenter at once, while the other
 * first asks for k, stores it in the shared analysis settings and then runs. Both draw an initial
 * frame in the constructor, before the presenter has run, so Draw must cope with plots that hold
 * no points.
 */
#include "tavix/ui/analyses/ProfileForms.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include "CellNumbers.h"
#include "WindowPanels.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavix {
namespace {

// Panel1 filling the window, the split panel holding the two columns of two
// panels, every panel half of its column and every column half of the window.
TProfilePanels MakePanels(QWidget* window) {
    TProfilePanels p;
    auto* panel1 = new QWidget(window);
    panel1->setObjectName("Panel1");
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel1);
    auto* inner = new QVBoxLayout(panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    p.DCSplitPanel1 = new QSplitter(Qt::Horizontal, panel1);
    p.DCSplitPanel1->setObjectName("DCSplitPanel1");
    inner->addWidget(p.DCSplitPanel1);
    // A QSplitter takes a child widget in as its next pane as soon as the child is created with it
    // as parent. No addWidget call is therefore needed, and the order of the two calls below
    // decides which column stands on the left.
    const auto column = [&p](const char* name) {
        auto* splitter = new QSplitter(Qt::Vertical, p.DCSplitPanel1);
        splitter->setObjectName(name);
        splitter->setChildrenCollapsible(false);
        return splitter;
    };
    QSplitter* left = column("LeftColumn");
    QSplitter* right = column("RightColumn");
    p.Panel11 = Panel(left, "Panel11");
    p.Panel12 = Panel(left, "Panel12");
    p.Panel21 = Panel(right, "Panel21");
    p.Panel22 = Panel(right, "Panel22");
    // Runs after all panes exist, because stretch factors and sizes are given by pane index. The
    // sizes only count relative to each other: 1000 and 1000 give two equal halves at whatever
    // width or height the window really has.
    for (QSplitter* s : {p.DCSplitPanel1, left, right}) {
        s->setStretchFactor(0, 1);
        s->setStretchFactor(1, 1);
        s->setSizes({1000, 1000});
    }
    return p;
}

// 1-based arrays for the series of the analysis plots (element 0 unused).
TaryDouble OneBased(const std::vector<double>& a) {
    // For example {3, 5} becomes {0, 3, 5}, and an empty input still gives one element, the unused
    // slot.
    TaryDouble out{0.0};
    out.insert(out.end(), a.begin(), a.end());
    return out;
}

QVector<double> Points(const std::vector<double>& a) {
    return QVector<double>(a.begin(), a.end());
}

// The points of a logarithmic plot: those with both values above 0 (a reading
// at the period's start, Δt = 0, has no logarithm and is left off).
void SetLogPoints(QCPCurve* curve, const std::vector<double>& x, const std::vector<double>& y) {
    QVector<double> xs, ys;
    // Walks only as far as the shorter array, so a value without a partner is dropped. With x =
    // {0, 1, 2} and y = {5, 0, 7} only the point (2, 7) remains: the first pair fails on x and the
    // second on y.
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (x[i] > 0 && y[i] > 0 && std::isfinite(x[i]) && std::isfinite(y[i])) {
            xs.push_back(x[i]);
            ys.push_back(y[i]);
        }
    }
    curve->setData(xs, ys);
}

void MaximiseFrame(QWidget* window) {
    // The frame exists only when the window was placed in an MDI area. With any other parent, or
    // none, the cast gives null and the window keeps its size.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->showMaximized();
    }
}

// The smallest value above zero, 0 when there is none.
double SmallestPositive(const std::vector<double>& a) {
    double low = 0;
    for (double v : a) {
        // Since only values above 0 are accepted, low == 0 can stand for "nothing found yet". For
        // {0, 3, 0.5} the zero is skipped, 3 is taken as the first hit and 0.5 then replaces it.
        if (v > 0 && std::isfinite(v) && (low == 0 || v < low)) {
            low = v;
        }
    }
    return low;
}

double Largest(const std::vector<double>& a) {
    // Starting from 0 means the result is never negative: an empty array and {-2, -1} both give 0.
    // NaN and infinity are passed over, so a single bad value can't spoil an axis limit.
    double high = 0;
    for (double v : a) {
        if (std::isfinite(v)) {
            high = std::max(high, v);
        }
    }
    return high;
}

std::string FormText(const QObject* form, const std::string& language, const std::string& key,
                     const std::string& fallback) {
    // The texts are looked up under the form's object name, so setObjectName has to run before the
    // first call. The language file is opened through a new TFormTexts at each call, which lets a
    // changed language take effect without any reset.
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language),
                           form->objectName().toStdString());
    return texts.Caption(key).value_or(fallback);
}

std::string MessageOf(const TProfileMessage& message, const std::string& language) {
    std::string text = GetMessageText(message.Key, language);
    // The detail is joined on without a separator, so any space or punctuation between the two has
    // to be part of one of them.
    if (!message.Detail.empty()) {
        text += message.Detail;
    }
    return text;
}

} // namespace

// ---- TProfileAnalysisFrm ----------------------------------------------------------

TProfileAnalysisFrm::TProfileAnalysisFrm(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Presenter_(session) {
    // The object name and Language_ are set before Draw at the end of the constructor, because
    // Draw looks up its texts by both.
    setObjectName("ProfileAnalysisFrm");
    setWindowTitle(QStringLiteral("剖面分析"));
    resize(1000, 700);
    Language_ = ActiveLanguage();
    // The lambda reads Language_ when it is called, not when it is assigned, so a message shown
    // after a language change uses the new language.
    ShowMessage = [this](const std::string& caption, const std::string& text) {
        ShowMessageDialog(this, text, caption, Language_, "MB_OK");
    };
    Panels = MakePanels(this);
    Chart11 = new TfmBDSTChart(Panels.Panel11);
    Chart12 = new TfmBDSTChart(Panels.Panel12);
    Chart21 = new TfmDisplay(Panels.Panel21);
    Chart22 = new TfmCSDSTChart(Panels.Panel22);
    // The charts have different classes, so the table holds them as TfmDisplay pointers and one
    // loop can place them all.
    const std::pair<QWidget*, TfmDisplay*> placed[] = {{Panels.Panel11, Chart11},
                                                       {Panels.Panel12, Chart12},
                                                       {Panels.Panel21, Chart21},
                                                       {Panels.Panel22, Chart22}};
    for (const auto& [panel, chart] : placed) {
        panel->layout()->addWidget(chart);
    }
    Draw();
}

TProfileAnalysisFrm::~TProfileAnalysisFrm() = default;

std::string TProfileAnalysisFrm::Text(const std::string& key, const std::string& fallback) const {
    return FormText(this, Language_, key, fallback);
}

void TProfileAnalysisFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // A window gets a show event each time it is shown again. The flag limits maximising and
    // calculating to the first one, and it is set beforehand so that a show event caused by
    // maximising can't start a second run.
    if (!Shown_) {
        Shown_ = true;
        MaximiseFrame(this);
        FormShow();
    }
}

void TProfileAnalysisFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    // Language_ has to change before Draw, which reads it for every caption and label. The
    // presenter isn't run again; its last results are only drawn with new texts.
    Language_ = language;
    Draw();
}

void TProfileAnalysisFrm::FormShow() {
    // Set here as well, so that calling this method before the window is shown keeps the first
    // show event from running the analysis again.
    Shown_ = true;
    // A model set on the form takes precedence; the shared instance is used only when there is
    // none.
    Presenter_.Run(Model ? Model : TdmModel::Instance());
    // The median of the permeability profile (md, NaN without one), for the
    // checks that play the program.
    std::vector<double> k = Presenter_.Plot(TProfileAnalysisPresenter::Permeability).Y;
    double median = std::nan("");
    if (!k.empty()) {
        // Reorders k, which is a copy, so the plotted profile keeps its order. With an even count
        // the upper of the two middle values is taken: {1, 4, 2, 3} has size 4, and index 2 of the
        // sorted values gives 3.
        std::nth_element(k.begin(), k.begin() + k.size() / 2, k.end());
        median = k[k.size() / 2];
    }
    setProperty("Permeability", median);
    // The pressure profile's values (MPa), for the same checks.
    QVariantList pressures;
    for (double p : Presenter_.Plot(TProfileAnalysisPresenter::Pressure).Y) {
        pressures.push_back(p);
    }
    setProperty("PressureProfile", pressures);
    // Drawn before any message appears, so the charts already show the new results while the user
    // reads it.
    Draw();
    if (Presenter_.Message) {
        ShowMessage(GetMessageText("message4454", Language_),
                    MessageOf(*Presenter_.Message, Language_));
    }
}

void TProfileAnalysisFrm::Draw() {
    // One row describes one chart. For a semilog chart the same object appears twice, once under
    // its own type for the semilog range call and once as the base type for everything else.
    struct TProfileChart {
        TfmBDSTChart* Semilog; // or null: the plain chart
        TfmDisplay* Chart;
        const char* Caption;
        const char* LeftKey;
        const char* Left;
        const char* Series;
        TProfileAnalysisPresenter::TPlot Plot;
        const char* UnitCode; // the permeability's or mobility's unit, or null
    };
    const TProfileChart charts[] = {
        {Chart11, Chart11, "message4445", "LeftAxis11", "平均渗透率", "message4451",
         TProfileAnalysisPresenter::Permeability, "17.3"},
        {Chart12, Chart12, "message4446", "LeftAxis12", "平均流度", "message4452",
         TProfileAnalysisPresenter::Mobility, "18.13"},
        {nullptr, Chart21, "message4447", "LeftAxis21", "压力，MPa", "message4453",
         TProfileAnalysisPresenter::Pressure, nullptr},
    };
    const std::string units = ActiveUnitSystem();
    const QString bottom = ToQString(Text("BottomAxis", "径向距离,m"));
    for (const TProfileChart& c : charts) {
        TfmDisplay& chart = *c.Chart;
        // Draw runs several times in the life of the window and adds a new series each time, so
        // the chart is emptied first; otherwise old points would stay beside the new ones.
        chart.ClearChart();
        chart.SetCaption(ToQString(GetMessageText(c.Caption, Language_)));
        std::string left = Text(c.LeftKey, c.Left);
        // A copy, because the unit conversion below overwrites its values. Converting the
        // presenter's own data would apply the factor again at each redraw.
        TProfilePlot plot = Presenter_.Plot(c.Plot);
        if (c.UnitCode) {
            // The profiles come in md (md/(mPa s)); they are shown in the
            // unit system's permeability (mobility) unit, as every window shows them.
            const TParamUnitRecord unit = UnitOf(c.UnitCode, units);
            // Show is given thousandths of the md value: a profile value of 250 md goes in as 0.25
            // and comes out in the unit named by UnitLabel.
            const auto shown = [&unit](double md) { return Show(unit, md / 1000).Value(); };
            for (double& y : plot.Y) {
                y = shown(y);
            }
            // The limits go through the same conversion as the points. Left in md they would no
            // longer match the converted curve, and the points could fall outside the axes.
            plot.YMin = shown(plot.YMin);
            plot.YMax = shown(plot.YMax);
            left += ", " + unit.UnitLabel;
        }
        chart.cBase->yAxis->setLabel(ToQString(left));
        chart.cBase->xAxis->setLabel(bottom);
        // The series is added even when there is nothing to plot. Only its data and the axis range
        // depend on the plot having points, so an empty plot sets no range.
        QCPCurve* series =
            chart.AddPointSeries(nullptr, QCPScatterStyle::ssCircle,
                                 ToQString(GetMessageText(c.Series, Language_)), 2, Qt::blue);
        if (!plot.Empty()) {
            series->setData(Points(plot.X), Points(plot.Y));
            if (c.Semilog) {
                c.Semilog->SetSemilogAxesRange(plot.XMin, plot.XMax, plot.YMin, plot.YMax);
            } else {
                chart.SetAxesRange(plot.XMin, plot.XMax, plot.YMin, plot.YMax);
            }
        }
        chart.cBase->replot();
    }
    DrawLogLog();
}

void TProfileAnalysisFrm::DrawLogLog() {
    TfmCSDSTChart& chart = *Chart22;
    chart.ClearChart();
    chart.SetCaption(ToQString(GetMessageText("message4448", Language_)));
    // The same two curves serve pressure and pseudo-pressure; the presenter's flag only changes
    // the axis label here, not the values.
    chart.cBase->yAxis->setLabel(Presenter_.PseudoPressure
                                     ? ToQString(Text("LeftAxis22Pseudo", "△m,△m＇*△tpn, MPa"))
                                     : ToQString(Text("LeftAxis22", "△p,△p＇*△t, MPa")));
    chart.cBase->xAxis->setLabel(ToQString(Text("BottomAxis22", "△t, h")));
    const TLogLogPoints& p = Presenter_.LogLog;
    QCPCurve* change =
        chart.AddPointSeries(nullptr, QCPScatterStyle::ssCircle,
                             ToQString(Text("ChangeSeries", "实际压力差曲线")), 2, Qt::blue);
    QCPCurve* derivative = chart.AddPointSeries(
        nullptr, QCPScatterStyle::ssCircle, ToQString(Text("DerivativeSeries", "实际压力导数曲线")),
        2, Qt::darkGreen);
    if (!p.Time.empty()) {
        SetLogPoints(change, p.Time, p.Change);
        SetLogPoints(derivative, p.Time, p.Derivative);
        // A curve without any positive value reports 0, which would win this minimum and can't be
        // a limit on a logarithmic axis. The next step then takes the larger of the two: with 0.2
        // for the change and 0 for the derivative, the minimum is 0 and the axis starts at 0.2.
        const double yLow = std::min(SmallestPositive(p.Change), SmallestPositive(p.Derivative));
        const double yLowOrAny =
            yLow > 0 ? yLow : std::max(SmallestPositive(p.Change), SmallestPositive(p.Derivative));
        // The time axis starts at the smallest time above 0, since a first reading at Δt = 0 is
        // left off the curves too.
        chart.SetAxesRange(SmallestPositive(p.Time), Largest(p.Time), yLowOrAny,
                           std::max(Largest(p.Change), Largest(p.Derivative)));
    }
    chart.cBase->replot();
}

// ---- TPouMianAnalyseFrm -----------------------------------------------------------

TPouMianAnalyseFrm::TPouMianAnalyseFrm(TDocumentSession* session, IMainWindow* main,
                                       QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Main_(main), Presenter_(session),
      Context_(std::make_unique<TChartContext>()) {
    setObjectName("PouMianAnalyseFrm");
    setWindowTitle(QStringLiteral("剖面分析"));
    resize(1000, 700);
    Language_ = ActiveLanguage();
    // All four charts are built on this one context, so its language is set before the first of
    // them is created.
    Context_->Language = Language_;
    ShowMessage = [this](const std::string& caption, const std::string& text) {
        ShowMessageDialog(this, text, caption, Language_, "MB_OK");
    };
    // Works on the caller's k in place. The outcome of exec isn't checked because only the
    // dialog's OK handler writes k; after a cancel it simply keeps the value it came in with.
    // Without a main window the first dialog is skipped and only the prompt appears.
    AskInputs = [this](double& k) {
        if (Main_) {
            Main_->RunModalWindow("TXDSTLQXFrm");
        }
        TInputKFrm prompt(&k, this);
        prompt.exec();
    };
    Panels = MakePanels(this);
    Chart11 = new TXXTChart(Panels.Panel11, Context_.get());
    Chart12 = new TXXTChart(Panels.Panel12, Context_.get());
    Chart21 = new TXXTChart(Panels.Panel21, Context_.get());
    Chart22 = new TYYCSDSTChart(Panels.Panel22, Context_.get());
    const std::pair<QWidget*, TBaseChart*> placed[] = {{Panels.Panel11, Chart11},
                                                       {Panels.Panel12, Chart12},
                                                       {Panels.Panel21, Chart21},
                                                       {Panels.Panel22, Chart22}};
    // Without a main window there are no shared settings, and the charts keep their own defaults
    // for grid, marks and zoom.
    const TAnalysisContext* analysis = Main_ ? &Main_->Analysis() : nullptr;
    for (const auto& [panel, chart] : placed) {
        panel->layout()->addWidget(chart);
        chart->ApplyCompactFontSizes();
        if (analysis) {
            chart->SetDottedGrid(analysis->GridShown);
            chart->MarksTipActive = analysis->MarksShown;
            chart->SetZoomAllowed(analysis->ZoomAllowed);
        }
        // The init capture copies the pointer, since a structured binding can't be captured by its
        // plain name in C++17. Passing this as context ends the connection when the form is
        // destroyed.
        connect(chart, &TBaseChart::mouseDoubleClick, this,
                [this, chart = chart](QMouseEvent*) { ToggleMaximized(chart); });
    }
    Chart22->yAxis2->setVisible(false);
    Draw();
}

TPouMianAnalyseFrm::~TPouMianAnalyseFrm() {
    // The series go before their plots; the earlier coordinate system comes back.
    Series_.clear();
    // The charts are child widgets, which Qt deletes only in the base class destructor, so they
    // still exist while this body runs.
    Presenter_.Close();
}

std::string TPouMianAnalyseFrm::Text(const std::string& key, const std::string& fallback) const {
    return FormText(this, Language_, key, fallback);
}

void TPouMianAnalyseFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Shown_) {
        // Set before the timer is started, so that another show event arriving before FormShow
        // runs can't queue a second run with its dialogs.
        Shown_ = true;
        MaximiseFrame(this);
        // The dialogs open once the window stands.
        QTimer::singleShot(0, this, &TPouMianAnalyseFrm::FormShow);
    }
}

void TPouMianAnalyseFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    // The language is kept twice, in the form for the texts set here and in the context shared
    // with the charts. Both have to change before Draw rebuilds everything.
    Context_->Language = language;
    Draw();
}

void TPouMianAnalyseFrm::FormShow() {
    Shown_ = true;
    // Without an open document there is nothing to analyse, so no dialog opens and the charts stay
    // as the constructor drew them.
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    // The prompt starts from the value held in the shared analysis settings, or from 0.1 without a
    // main window. The value that comes back is stored there again, so the next analysis starts
    // from it.
    double k = Main_ ? Main_->Analysis().AbsolutePermeabilityValue : 0.1;
    if (AskInputs) {
        AskInputs(k);
    }
    if (Main_) {
        Main_->Analysis().AbsolutePermeabilityValue = k;
    }
    // Fills the plots and the log-log points that Draw reads, so it has to come first.
    Presenter_.Show(k);
    Draw();
    if (Presenter_.Message) {
        ShowMessage(GetMessageText("message4454", Language_),
                    MessageOf(*Presenter_.Message, Language_));
    }
}

void TPouMianAnalyseFrm::Draw() {
    // The form owns the series of the previous drawing; dropping them first keeps a redraw from
    // laying a second set over the first.
    Series_.clear();
    // The axis labels are std::string because they are joined from a translated text and a unit.
    // The other texts are message keys, translated only when used.
    struct TProfileChart {
        TXXTChart* Chart;
        const char* Caption;
        const char* Series;
        std::string Left;
        std::string Bottom;
        TPouMianAnalysePresenter::TPlot Plot;
    };
    const std::string radius = GetMessageText("message224", Language_) + ", m";
    const TProfileChart charts[] = {
        {Chart11, "message4445", "message222", GetMessageText("message223", Language_) + ", μm^2",
         radius, TPouMianAnalysePresenter::LocalPermeability},
        {Chart12, "message4446", "message225",
         GetMessageText("message226", Language_) + ", μm^2/mPa.s", radius,
         TPouMianAnalysePresenter::LocalMobility},
        {Chart21, "message4449", "message227", GetMessageText("message228", Language_),
         GetMessageText("message229", Language_) + ", m", TPouMianAnalysePresenter::OilSaturation},
    };
    // Gives the series its style, title and points, then hands it to Series_. It has to be stored
    // there, as the unique_ptr would otherwise destroy it at the end of the call; it lives until
    // the next Draw or the destructor.
    const auto add = [this](std::unique_ptr<TBaseSeries> series, const char* title,
                            const TaryDouble& x, const TaryDouble& y) {
        series->ApplyStyle();
        series->SetTitle(GetMessageText(title, Language_));
        series->AddPoints(x, y);
        Series_.push_back(std::move(series));
    };
    for (const TProfileChart& c : charts) {
        TXXTChart& chart = *c.Chart;
        chart.SetTitleText(ToQString(GetMessageText(c.Caption, Language_)));
        chart.yAxis->setLabel(ToQString(c.Left));
        chart.xAxis->setLabel(ToQString(c.Bottom));
        const TProfilePlot plot = Presenter_.Plot(c.Plot);
        add(std::make_unique<TActualCurveSeries>(chart, "", 2), c.Series, OneBased(plot.X),
            OneBased(plot.Y));
        if (!plot.Empty()) {
            // The y limits are passed before the x limits here, while the charts of the other form
            // are given x first. Take care when moving such a call between the two forms.
            chart.SetAxesRange(plot.YMin, plot.YMax, plot.XMin, plot.XMax);
        }
        chart.replot();
    }
    TYYCSDSTChart& loglog = *Chart22;
    loglog.SetTitleText(ToQString(GetMessageText("message4450", Language_)));
    loglog.yAxis->setLabel(QStringLiteral("Δp,Log[(d△p/d△t)*△te], MPa"));
    loglog.xAxis->setLabel(QStringLiteral("△te, h"));
    const TLogLogPoints& p = Presenter_.LogLog;
    // The measured pressure change and derivative in the series settings' looks.
    add(std::make_unique<TActualCurveSeries>(loglog, "COORDDT;COORDDP", 3), "message230",
        OneBased(p.Time), OneBased(p.Change));
    add(std::make_unique<TActualDerivatCurveSeries>(loglog, "COORDDT;DPDT_DT", 4), "message231",
        OneBased(p.Time), OneBased(p.Derivative));
    FitLogLogAxes();
}

void TPouMianAnalyseFrm::FitLogLogAxes() {
    // The axes need their laid-out lengths: after a draw the plot is laid out
    // first, then fitted.
    Chart22->replot();
    SetEqualDecadeAxes(*Chart22);
    // The first replot supplied the axis lengths; this one paints the ranges that were worked out
    // from them.
    Chart22->replot();
}

void TPouMianAnalyseFrm::ToggleMaximized(TBaseChart* chart) {
    // A double click moves the chart out of the splitter into the full area, and a second one on
    // the same chart moves it back. Maximized_ holds the chart that is out, or null. The splitter
    // with the other three is hidden meanwhile, so at most one chart is out at a time.
    if (Maximized_ == nullptr) {
        // Read before setParent below changes it, since it is the only record of the panel the
        // chart has to return to.
        MaximizedParent_ = chart->parentWidget();
        Panels.DCSplitPanel1->hide();
        chart->setParent(Panels.DCSplitPanel1->parentWidget());
        Panels.DCSplitPanel1->parentWidget()->layout()->addWidget(chart);
        // Qt hides a widget when its parent changes, so the chart has to be shown again; the same
        // holds on the way back.
        chart->show();
        Maximized_ = chart;
    } else if (Maximized_ == chart) {
        // The chart is taken out of the layout while parentWidget still gives the full area. After
        // setParent the same call would give the old panel.
        chart->parentWidget()->layout()->removeWidget(chart);
        chart->setParent(MaximizedParent_);
        MaximizedParent_->layout()->addWidget(chart);
        chart->show();
        Panels.DCSplitPanel1->show();
        Maximized_ = nullptr;
    } else {
        return;
    }
    if (chart == Chart22) {
        // The new size is laid out at the next event; the decades follow it.
        QTimer::singleShot(100, this, &TPouMianAnalyseFrm::FitLogLogAxes);
    }
}

// ---- TInputKFrm -------------------------------------------------------------------

TInputKFrm::TInputKFrm(double* value, QWidget* parent) : TLanguageFrm(parent), Value_(value) {
    setObjectName("InputKFrm");
    setWindowTitle(QStringLiteral("输入绝对渗透率"));
    PromptLbl = new QLabel(QStringLiteral("绝对渗透率K："), this);
    PromptLbl->setObjectName("PromptLbl");
    KEdit = new QLineEdit(this);
    KEdit->setObjectName("KEdit");
    // The editor owns the validator. Standard notation rules out exponents, so a small value is
    // typed as 0.001 and not as 1e-3, with up to ten digits after the decimal point.
    auto* validator = new QDoubleValidator(KEdit);
    validator->setDecimals(10);
    validator->setNotation(QDoubleValidator::StandardNotation);
    KEdit->setValidator(validator);
    KEdit->setAlignment(Qt::AlignRight);
    // The dialog keeps the pointer, so the caller's variable must outlive it. A null pointer is
    // allowed: the editor then starts at 0.1 and OK stores nothing.
    KEdit->setText(TextOf(value ? *value : 0.1));
    KEdit->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("um^2"), this);
    Label1->setObjectName("Label1");
    QHBoxLayout* buttons = OkCancelHelpRow(this, OkBtn, CancelBtn, Button3);

    auto* row = new QHBoxLayout;
    row->addWidget(PromptLbl);
    row->addWidget(KEdit, 1);
    row->addWidget(Label1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, &TInputKFrm::OkBtnClick);
    // Cancel goes straight to reject and doesn't touch the caller's value.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "12.剖面分析.html"); });
}

void TInputKFrm::SetPrompt(const QString& caption, const QString& prompt, const QString& unit) {
    // Stored as well as shown, so that a later language change can put the same three texts back.
    Prompt_ = {caption, prompt, unit};
    ApplyLanguage(ActiveLanguage());
}

void TInputKFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    // Runs after the base class has applied its own texts, so the custom ones win. Without
    // SetPrompt the texts of the base class stand. The order is window title, prompt, unit.
    if (Prompt_) {
        setWindowTitle((*Prompt_)[0]);
        PromptLbl->setText((*Prompt_)[1]);
        Label1->setText((*Prompt_)[2]);
    }
}

void TInputKFrm::OkBtnClick() {
    if (Value_) {
        // An empty editor shows 0; the validator lets only numbers in.
        *Value_ = NumberOf(KEdit->text()).value_or(0.0);
    }
    // Closes the dialog only after the value is written, so the code waiting on exec finds the new
    // number.
    accept();
}

bool TInputKFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the key of the main block and Enter that of the number pad. Either one only
        // moves the focus to OK, and returning true keeps the key from the dialog, which would
        // otherwise press its default button at once. A second press can then confirm the value.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OkBtn->setFocus();
            return true;
        }
    }
    return TLanguageFrm::eventFilter(watched, event);
}

} // namespace tavix
