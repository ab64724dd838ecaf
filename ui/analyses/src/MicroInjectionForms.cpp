/*
 * Runs three plot windows for a micro-injection test: a fit over the injection segment, a closure
 * pick on G-function, square-root and log-log plots, and after-closure linear and radial fits. A
 * shared base class keeps the language and the message box, and gives a presenter the means to run
 * a request on a worker thread. The presenters hold the bands, the closure and the results; the
 * windows pass clicks, drops and typed values to them and redraw from what they then hold. Loading
 * starts at the first show through Reload, which sets titles, axes and units, draws the curves and
 * ends in ShowFit, PlaceLines or ShowFits. Those three rebuild the overlays from the presenter, so
 * they can be repeated after a change. Without a session there is no presenter and the plots stay
 * empty.
 */
#include "tavix/ui/analyses/MicroInjectionForms.h"

#include "BandView.h"
#include "CellNumbers.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <thread>

namespace tavix {
namespace {

// How far from a line or its end, in screen pixels, a press still grabs it. Measuring in pixels
// keeps the reach the same at each zoom.
constexpr double kGrabPixels = 9;

// The smallest and largest finite values.
std::pair<double, double> Extent(const std::vector<double>& v) {
    // The limits start inverted, so an input that is empty or has no finite value returns lo =
    // +inf and hi = -inf. Callers recognise that case by lo <= hi being false.
    double lo = INFINITY, hi = -INFINITY;
    for (double x : v) {
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    return {lo, hi};
}

// A range with a margin, never empty.
void SetRange(QCPAxis* axis, const std::vector<double>& v, bool fromZero = false) {
    auto [lo, hi] = Extent(v);
    // With nothing finite to show, the axis keeps the range it had.
    if (!(lo <= hi)) {
        return;
    }
    if (fromZero) {
        lo = std::min(lo, 0.0);
    }
    // Five percent of the span on both sides: values 10 to 30 give 9 to 31. A single value uses
    // five percent of itself, so 200 gives 190 to 210, and all zeros fall back to a margin of
    // 0.001, because an axis needs a range wider than nothing.
    const double pad = hi > lo ? 0.05 * (hi - lo) : std::max(std::fabs(hi) * 0.05, 1e-3);
    // An axis that starts at zero gets no margin below it, so 0 to 40 becomes 0 to 42. If fromZero
    // is set but the data go negative, the lower margin stays.
    axis->setRange(lo - (fromZero && lo == 0 ? 0 : pad), hi + pad);
}

// The pressure unit of the unit system the plots show (their points stay in MPa).
TParamUnitRecord PressureUnit() {
    return UnitOf("32.2", ActiveUnitSystem());
}

// Pairs xs and ys up to the shorter of the two and drops a pair when either number is not finite,
// so NaN gaps in the results do not reach the plot. A caller gets separate points by default, or a
// connected line when it sets line. The chart owns the returned graph.
QCPGraph* AddGraph(TBaseChart& chart, QCPAxis* x, QCPAxis* y, const std::vector<double>& xs,
                   const std::vector<double>& ys, QColor colour, const QString& name,
                   bool line = false) {
    QCPGraph* g = chart.addGraph(x, y);
    QVector<double> vx, vy;
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            vx.push_back(xs[i]);
            vy.push_back(ys[i]);
        }
    }
    // The last argument tells QCustomPlot that the keys are already in ascending order, so it does
    // not sort them. A new caller has to hand them over that way.
    g->setData(vx, vy, true);
    g->setPen(QPen(colour, line ? 2 : 1));
    g->setLineStyle(line ? QCPGraph::lsLine : QCPGraph::lsNone);
    if (!line) {
        g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, 4));
    }
    g->setName(name);
    return g;
}

// The points 1..n of 1-based arrays, as 0-based vectors.
std::vector<double> From1(const TaryDouble& a, int n) {
    // The count is cut to what the array holds after its unused element 0: with 6 elements and n =
    // 10 the result is elements 1 to 5. The array needs that element 0 even when it has no points.
    return {a.begin() + 1, a.begin() + 1 + std::min<std::ptrdiff_t>(n, std::ssize(a) - 1)};
}

// The editors and buttons of the injection-segment window with their texts.
struct TInputText {
    // The object name of the widget, which is also the key that ShowTexts finds it by and that
    // InputUnit picks the unit by.
    const char* Name;
    const char* Chinese;
    const char* English;
};
// The order of the rows must match the widget list in the constructor of TInjectionSegmentFrm,
// which names the widgets by row number. A row added here and not there would shift the names
// after it, and with them the captions and units.
constexpr TInputText kInputTexts[] = {
    {"VEdt", "泵注量(V):", "Pumped volume (V), m3:"},
    {"tpEdt", "泵注时间(tp):", "Pumping time (tp), min:"},
    {"hEdt", "储层滤失高度(h):", "Leak-off height (h), m:"},
    {"hfEdt", "井底裂缝高度(hf):", "Fracture height (hf), m:"},
    {"nEdt", "幂律液指数(n)：", "Power-law index (n):"},
    {"v1Edt", "岩石泊松比(v):", "Poisson's ratio (v):"},
    {"EEdt", "岩石杨氏模量(E):", "Young's modulus (E), MPa:"},
    {"aEdt", "压裂液抗降系数(a):", "Drag-reduction coefficient (a):"},
    {"KaEdt", "滤失系数(Ka):", "Leak-off coefficient (Ka):"},
    {"alphaEdt", "裂缝增长指数(alpha):", "Growth exponent (alpha):"},
    {"fmodelBox", "裂缝模型:", "Fracture model:"},
    {"btnOK", "计算", "Compute"},
    {"btnGetDefault", "调用默认值", "Load defaults"},
    {"btnSetDefault", "设置默认值", "Set defaults"},
};

// An editor's number; an empty or wrong text counts as 0, as the editors show.
double EditorNumber(const QLineEdit* edit) {
    return NumberOf(edit->text()).value_or(0.0);
}

// The unit an input of the injection segment is shown and typed in (the
// computation takes m3, m and MPa): the volume, the two heights and Young's
// modulus follow the unit system (through codes of the same units: a volume,
// a length, a pressure); the other inputs have no unit.
TParamUnitRecord InputUnit(std::string_view editor) {
    const std::string system = ActiveUnitSystem();
    // The comparison is with the object names given from kInputTexts. An editor renamed there and
    // not here would lose its unit conversion without an error.
    if (editor == "VEdt")
        return UnitOf("43.1", system);
    if (editor == "hEdt" || editor == "hfEdt")
        return UnitOf("1.1", system);
    if (editor == "EEdt")
        return UnitOf("2.8", system);
    return {};
}

QString Text(const std::string& key, const std::string& language) {
    return ToQString(GetMessageText(key, language));
}

// The log-log plot of the shut-in: pressure change (and derivative) on whole
// decades.
void DrawLogLog(TYYCSDSTChart& chart, const TMicroInjectionPeriod& p, bool derivative,
                const std::string& language) {
    chart.clearGraphs();
    const std::vector<double> dt = From1(p.DT, p.Count), dp = From1(p.DP, p.Count);
    AddGraph(chart, chart.xAxis, chart.yAxis, dt, dp, Qt::blue, Text("message241", language));
    // Both curves share one vertical axis, so their values are gathered for a common range.
    std::vector<double> all = dp;
    if (derivative) {
        const std::vector<double> d = From1(p.Derivative, p.Count);
        AddGraph(chart, chart.xAxis, chart.yAxis, dt, d, Qt::red, Text("message242", language));
        all.insert(all.end(), d.begin(), d.end());
    }
    // A logarithmic axis has no place for zero or negative values, and derivatives can be either.
    // They are left out of the range, and NaN goes too because it fails the comparison.
    std::vector<double> positive;
    std::copy_if(all.begin(), all.end(), std::back_inserter(positive),
                 [](double v) { return v > 0; });
    const auto [ylo, yhi] = Extent(positive);
    const auto [xlo, xhi] = Extent(dt);
    // Without a positive pressure change or a finite time, the axes keep their previous range.
    if (ylo <= yhi && xlo <= xhi) {
        chart.SetLogAxesRange(ylo, yhi, xlo, xhi);
    }
}

} // namespace

// ---- The tools.

TClosureLineTool::TClosureLineTool(TBaseChart& chart) : Chart_(chart) {
    Line_ = new QCPItemStraightLine(&chart);
    // The two points keep x in plot coordinates but take y as a fraction of the axis rectangle, 0
    // at the top and 1 at the bottom. The line therefore stays vertical over the full height
    // however the y axis is zoomed.
    Line_->point1->setTypeY(QCPItemPosition::ptAxisRectRatio);
    Line_->point2->setTypeY(QCPItemPosition::ptAxisRectRatio);
    Line_->setSelectable(false);
    Highlight(false);
    SetValue(0);
    Active = true;
    // The chart gets a pointer to this object, and OnDropped is still empty at this point; the
    // owner sets it after construction.
    chart.AddTool(this);
}

// Moves the line without telling the owner, so PlaceLines can call it from inside a drop without
// starting another one. NaN hides the line, and so does zero or a negative value on a logarithmic
// axis, where it has no position.
void TClosureLineTool::SetValue(double x) {
    Value_ = x;
    Line_->point1->setCoords(x, 0);
    Line_->point2->setCoords(x, 1);
    Line_->setVisible(std::isfinite(x) &&
                      (Chart_.xAxis->scaleType() != QCPAxis::stLogarithmic || x > 0));
}

void TClosureLineTool::Highlight(bool on) {
    Line_->setPen(QPen(on ? Qt::red : Qt::black, 4));
}

// Just the horizontal distance counts, so the line can be grabbed at any height inside the axis
// rectangle. With the line at pixel 300, a cursor from 291 to 309 is near. A hidden line cannot be
// grabbed.
bool TClosureLineTool::Near(TBaseChart& chart, QMouseEvent* event) const {
    if (!Line_->visible() || !chart.axisRect()->rect().contains(event->position().toPoint())) {
        return false;
    }
    return std::fabs(chart.xAxis->coordToPixel(Value_) - event->position().x()) <= kGrabPixels;
}

bool TClosureLineTool::MousePress(TBaseChart& chart, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Near(chart, event)) {
        return false;
    }
    Dragging_ = true;
    return true;
}

// During a drag the line follows the cursor and the event is consumed. Otherwise this is hover
// feedback, a red line and a split cursor, and it returns false because nothing was consumed.
bool TClosureLineTool::MouseMove(TBaseChart& chart, QMouseEvent* event) {
    if (Dragging_) {
        SetValue(chart.xAxis->pixelToCoord(event->position().x()));
        // A queued replot merges a burst of mouse moves into one repaint.
        chart.replot(QCustomPlot::rpQueuedReplot);
        return true;
    }
    const bool near = Near(chart, event);
    Highlight(near);
    if (near) {
        chart.setCursor(Qt::SplitHCursor);
    } else {
        chart.unsetCursor();
    }
    chart.replot(QCustomPlot::rpQueuedReplot);
    return false;
}

bool TClosureLineTool::MouseRelease(TBaseChart& chart, QMouseEvent* event) {
    if (!Dragging_) {
        return false;
    }
    // The flag goes down before OnDropped is called, so a handler that opens a message box or runs
    // an event loop finds no drag in progress.
    Dragging_ = false;
    SetValue(chart.xAxis->pixelToCoord(event->position().x()));
    Highlight(false);
    chart.unsetCursor();
    if (OnDropped) {
        // The value is a proposal: the handler passes it to the presenter and PlaceLines then sets
        // the line to the closure that holds, which can be the old one.
        OnDropped(Value_);
    }
    return true;
}

TSlopeLineTool::TSlopeLineTool(TBaseChart& chart) : Chart_(chart) {
    // A line from the origin of the plot to an end that the user can drag; its slope is the end's
    // y divided by x. The start stays fixed at (0, 0).
    Line_ = new QCPItemLine(&chart);
    Line_->setPen(QPen(Qt::red, 1));
    Line_->setSelectable(false);
    Line_->start->setCoords(0, 0);
    Line_->setVisible(false);
    Active = true;
    chart.AddTool(this);
}

// An end with a zero or negative coordinate hides the line, and MousePress refuses a hidden line,
// so there is nothing to drag until a real end is set.
void TSlopeLineTool::SetEnd(double x, double y) {
    X_ = x, Y_ = y;
    Line_->end->setCoords(x, y);
    Line_->setVisible(x > 0 && y > 0);
}

bool TSlopeLineTool::MousePress(TBaseChart& chart, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Line_->visible()) {
        return false;
    }
    const QPointF end = Line_->end->pixelPosition();
    // The straight distance to the end point counts here, in both directions. An offset of 6 by 6
    // pixels is 8.5 and grabs; 7 by 7 is 9.9 and does not.
    if (QLineF(end, event->position()).length() > kGrabPixels) {
        return false;
    }
    Dragging_ = true;
    chart.setCursor(Qt::CrossCursor);
    return true;
}

bool TSlopeLineTool::MouseMove(TBaseChart& chart, QMouseEvent* event) {
    if (!Dragging_) {
        return false;
    }
    // Just the drawn item follows the cursor. X_ and Y_ keep the last end given to SetEnd until
    // the owner places the line again after the drop.
    Line_->end->setPixelPosition(event->position());
    chart.replot(QCustomPlot::rpQueuedReplot);
    return true;
}

bool TSlopeLineTool::MouseRelease(TBaseChart& chart, QMouseEvent* event) {
    if (!Dragging_) {
        return false;
    }
    Dragging_ = false;
    chart.unsetCursor();
    // The release point is passed on as it is, even outside the axis rectangle; clipping it to the
    // plot is left to the handler.
    const double x = chart.xAxis->pixelToCoord(event->position().x());
    const double y = chart.yAxis->pixelToCoord(event->position().y());
    if (OnDropped) {
        OnDropped(x, y);
    }
    return true;
}

// ---- Shared.

TMicroInjectionFrm::TMicroInjectionFrm(TDocumentSession* session, TdmMain* dm,
                                       const char* captionKey, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Dm_(dm), CaptionKey_(captionKey) {
    // Qt does not delete the window when it closes, so it can be shown again. Shown_ then is still
    // true and showEvent does not load a second time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Language_ = ActiveLanguage();
    // The charts of the derived windows are given the address of Context_, so its language has to
    // change together with Language_.
    Context_.Language = Language_;
    setWindowTitle(Text(captionKey, Language_));
    // Kept as a replaceable function, and Language_ is read when a message is shown, so a later
    // change of language applies.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
}

// Does nothing without a session. A picture that cannot be stored becomes a message and no
// exception leaves here, so the drawing that called this is not broken off.
void TMicroInjectionFrm::StorePicture(TBaseChart& chart, int method, int coordinate) {
    if (!Session_) {
        return;
    }
    try {
        // The report's pictures are landscape, whatever shape the window gives
        // its plots (the after-closure plots stand side by side, tall).
        SaveChartPicture(*Session_, chart, chart.ChartTypeId(), method, coordinate);
    } catch (const std::exception& e) {
        if (ShowMessage) {
            ShowMessage(e.what());
        }
    }
}

void TMicroInjectionFrm::Attach(TMicroInjectionWindow& presenter) {
    // Both functions capture this window, so the presenter must not call them after the window is
    // gone. The text is made at the time of the message, in the language current then.
    presenter.Tell = [this](const TMicroInjectionMessage& m) {
        if (ShowMessage) {
            ShowMessage(m.Text(Language_));
        }
    };
    // The request runs on a thread of its own; this thread keeps painting while
    // the window takes no input and the main window shows its wait box.
    presenter.Run = [this](const std::function<bool()>& work) {
        // Holds the caller until the work is done and returns its result, while the nested event
        // loop keeps handling paint events. The caller can therefore be written as if the call
        // were an ordinary blocking one.
        bool ok = false;
        QEventLoop loop;
        // closeEvent refuses to close while this is set. The window has to outlive this call,
        // which still uses its members after the loop ends.
        Busy_ = true;
        setEnabled(false);
        if (Dm_) {
            Dm_->IncBusyCount();
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        std::thread worker([&] {
            // The result is written before the quit is posted and read after join, so the two
            // threads do not touch it at the same time.
            ok = work();
            // The quit is queued to the thread that owns the loop. If the work ends before exec
            // has started, the event waits in the queue and still ends the loop; a direct quit at
            // that moment would be lost and the window would wait for good.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // The worker uses ok, loop and work by reference, so it must have ended before this
        // function returns.
        worker.join();
        QApplication::restoreOverrideCursor();
        if (Dm_) {
            Dm_->DecBusyCount();
        }
        setEnabled(true);
        Busy_ = false;
        return ok;
    };
}

void TMicroInjectionFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Shown_) {
        // Set before the calls below, so that a further show event arising from them does not load
        // the document twice.
        Shown_ = true;
        // The cast gives null when the window does not sit in an MDI frame, and then its size is
        // left alone.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->showMaximized();
        }
        Reload();
    }
}

void TMicroInjectionFrm::closeEvent(QCloseEvent* event) {
    // A request under way finishes first.
    if (Busy_) {
        // Ignoring the event keeps the window open; the user closes it again once the request is
        // done.
        event->ignore();
        return;
    }
    TSingleDocumentFrm::closeEvent(event);
}

void TMicroInjectionFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    // The language is stored before Reload, which reads it for titles and captions. A window not
    // shown yet gets just its title here, since its first show loads in the new language anyway.
    Language_ = language;
    Context_.Language = language;
    setWindowTitle(Text(CaptionKey_, language));
    if (Shown_) {
        Reload();
    }
}

// ---- Injection segment.

TInjectionSegmentFrm::TInjectionSegmentFrm(TDocumentSession* session, TdmMain* dm, QWidget* parent)
    : TMicroInjectionFrm(session, dm, "message4455", parent) {
    setObjectName("InjectionSegmentFrm");
    // Without a session the presenter stays null, and the handlers below test for that before they
    // use it.
    if (Session_) {
        Presenter_ = std::make_unique<TInjectionSegmentPresenter>(*Session_);
        Attach(*Presenter_);
        Presenter_->OnFitted = [this] { ShowFit(); };
    }
    auto* layout = new QHBoxLayout(this);
    auto* pnl1 = new QWidget(this);
    pnl1->setObjectName("pnl1");
    auto* plotLayout = new QVBoxLayout(pnl1);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    Chart = new TYYCSDSTChart(pnl1, &Context_);
    plotLayout->addWidget(Chart);
    layout->addWidget(pnl1, 3);

    auto* inputs = new QWidget(this);
    auto* form = new QFormLayout(inputs);
    Form_ = form;
    // The pointers to the members let one loop create the editors. Each row gets an empty label,
    // which ShowTexts fills later through labelForField.
    for (QLineEdit** edit :
         {&VEdt, &tpEdt, &hEdt, &hfEdt, &nEdt, &v1Edt, &EEdt, &aEdt, &KaEdt, &alphaEdt}) {
        *edit = new QLineEdit(QStringLiteral("0"), inputs);
        form->addRow(new QLabel(inputs), *edit);
    }
    fmodelBox = new QComboBox(inputs);
    // Three empty items whose names ShowTexts sets. Their order, PKN, KGD, Radial, is shared with
    // ShowInputs and ReadInputs and must change in all of them together.
    fmodelBox->addItems({QString(), QString(), QString()});
    form->addRow(new QLabel(inputs), fmodelBox);
    for (QPushButton** b : {&btnOK, &btnGetDefault, &btnSetDefault}) {
        *b = new QPushButton(inputs);
        form->addRow(*b);
    }
    int row = 0;
    // The widgets take their names from kInputTexts in this order: ten editors, the model box and
    // three buttons, as many as the table has rows.
    for (QWidget* w : std::initializer_list<QWidget*>{VEdt, tpEdt, hEdt, hfEdt, nEdt, v1Edt, EEdt,
                                                      aEdt, KaEdt, alphaEdt, fmodelBox, btnOK,
                                                      btnGetDefault, btnSetDefault}) {
        w->setObjectName(kInputTexts[row++].Name);
    }
    // Has to come after the naming, because ShowTexts looks the widgets up by name. The menu does
    // not exist yet, which is why ShowTexts tests DelFlowMemu for null.
    ShowTexts();
    layout->addWidget(inputs, 1);
    connect(btnOK, &QPushButton::clicked, this, &TInjectionSegmentFrm::btnOKClick);
    connect(btnGetDefault, &QPushButton::clicked, this, &TInjectionSegmentFrm::btnGetDefaultClick);
    connect(btnSetDefault, &QPushButton::clicked, this, &TInjectionSegmentFrm::btnSetDefaultClick);

    DelFlowMemu = new QMenu(this);
    DelFlowMemu->setObjectName("DelFlowMemu");
    QAction* n1 = DelFlowMemu->addAction(Text("message4468", Language()));
    n1->setObjectName("N1");
    connect(n1, &QAction::triggered, this, [this] {
        if (Presenter_) {
            Presenter_->DeleteSegment();
        }
    });
    // A replaceable question; btnSetDefaultClick takes an empty function as consent.
    ConfirmSetDefault = [this] {
        return ShowMessageDialog(this, GetMessageText("message4460", Language()),
                                 GetMessageText("message1", Language()), Language(),
                                 "MB_OKCANCEL") == IdOk;
    };

    // The left button sets points of the band. The right button opens the delete menu, but just
    // over a completed band, so there is a segment to delete when the menu appears.
    connect(Chart, &TBaseChart::MouseDown, this, [this](QMouseEvent* event) {
        const double x = Chart->xAxis->pixelToCoord(event->position().x());
        if (event->button() == Qt::LeftButton) {
            ChartClick(x);
        } else if (event->button() == Qt::RightButton && Presenter_ &&
                   Presenter_->Band.State() == TBandSelection::TState::Complete &&
                   x >= Presenter_->Band.StartX() && x <= Presenter_->Band.EndX()) {
            DelFlowMemu->popup(event->globalPosition().toPoint());
        }
    });
    Chart->ColorBand->OnEndDrag = [this](TCustomBand& band) {
        if (!Presenter_) {
            return;
        }
        // The band shown on the chart is what the user dragged; its edge is handed to the
        // presenter's selection first, because ShowFit draws the band back from there.
        DragBandEdge(Presenter_->Band, band);
        ShowFit();
    };
}

TInjectionSegmentFrm::~TInjectionSegmentFrm() = default;

void TInjectionSegmentFrm::ShowTexts() {
    const bool english = Language() == "english";
    for (const TInputText& t : kInputTexts) {
        QString text = QString::fromUtf8(english ? t.English : t.Chinese);
        // The English captions name the internal unit: the unit system's instead.
        const TParamUnitRecord unit = InputUnit(t.Name);
        // The caption changes just where the shown unit differs from the internal one. With a unit
        // labelled ft, "Fracture height (hf), m:" is cut after its last comma and becomes
        // "Fracture height (hf), ft:".
        if (english && IsUsableUnit(unit) && unit.UnitFactor != 1.0) {
            const int comma = text.lastIndexOf(QStringLiteral(", "));
            if (comma >= 0)
                text = text.left(comma + 2) + ToQString(unit.UnitLabel) + QStringLiteral(":");
        }
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(t.Name));
        // A button carries its own text; for an editor or the box, the text belongs to the label
        // of its form row.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(Form_->labelForField(w))) {
            label->setText(text);
        }
    }
    const char* models[][2] = {
        {"PKN模型", "PKN model"}, {"KGD模型", "KGD model"}, {"Radial模型", "Radial model"}};
    for (int i = 0; i < 3; ++i) {
        fmodelBox->setItemText(i, QString::fromUtf8(models[i][english ? 1 : 0]));
    }
    if (QAction* n1 = DelFlowMemu ? DelFlowMemu->findChild<QAction*>("N1") : nullptr) {
        n1->setText(Text("message4468", Language()));
    }
}

void TInjectionSegmentFrm::Reload() {
    ShowTexts();
    Chart->SetTitleText(Text("message240", Language()));
    // Gas documents (dry gas, coal-bed gas, gas-water, condensates) plot the
    // pseudo-pressure change.
    const int kind = Session_ && Session_->DataManager() ? Session_->DataManager()->FluidKind() : 0;
    // Kind 2 and the kinds from 6 up count as gas. With no document the kind is 0, so the axis
    // shows a plain pressure change.
    const bool liquid = kind != 2 && kind < 6;
    SetAxisQuantity(Chart->yAxis, liquid ? QStringLiteral("△p") : QStringLiteral("△φ"),
                    PressureUnit());
    Chart->xAxis->setLabel(QStringLiteral("△t, h"));
    Chart->yAxis2->setVisible(false);
    // Period and Inputs are read just after a successful load. On failure the old curve goes and
    // ShowFit brings band, line and note in step with the presenter.
    if (!Presenter_ || !Presenter_->Load()) {
        Chart->clearGraphs();
        ShowFit();
        return;
    }
    DrawLogLog(*Chart, *Presenter_->Period(), false, Language());
    ShowInputs();
    ShowFit();
}

void TInjectionSegmentFrm::ShowInputs() {
    const TInjectionInputs& in = Presenter_->Inputs;
    // Converts from the internal unit to the shown one by the editor's object name; ReadInputs
    // does the reverse, so both must use the same InputUnit.
    const auto show = [](QLineEdit* e, double v, int digits) {
        v = Show(InputUnit(ToUtf8(e->objectName())), v).Value();
        e->setText(ToQString(digits >= 0 ? FormatNumber(digits, v) : FormatNumber(-1, v)));
    };
    show(VEdt, in.V, 3);
    show(tpEdt, in.tp, 3);
    for (auto [e, v] : {std::pair{hEdt, in.h},
                        {hfEdt, in.hf},
                        {nEdt, in.n},
                        {v1Edt, in.v1},
                        {EEdt, in.E},
                        {aEdt, in.a},
                        {KaEdt, in.Ka},
                        {alphaEdt, in.alpha}}) {
        // Fifteen significant digits hide the rounding noise of a conversion: 0.30000000000000004
        // is shown as 0.3.
        e->setText(QString::number(Show(InputUnit(ToUtf8(e->objectName())), v).Value(), 'g', 15));
    }
    // A model name outside the three gives -1 and leaves the box at its present choice.
    const int model = in.fmodel == "KGD"      ? 1
                      : in.fmodel == "Radial" ? 2
                      : in.fmodel == "PKN"    ? 0
                                              : -1;
    if (model >= 0) {
        fmodelBox->setCurrentIndex(model);
    }
}

// Collects a fresh set from the editors and leaves Presenter_->Inputs untouched; the callers
// decide what to do with it. An editor with no readable number gives 0.
TInjectionInputs TInjectionSegmentFrm::ReadInputs() const {
    TInjectionInputs in;
    // Each typed value back in the unit the computation takes.
    const auto read = [](const QLineEdit* e) {
        return Internal(InputUnit(ToUtf8(e->objectName())), TShownValue(EditorNumber(e)));
    };
    in.V = read(VEdt), in.tp = read(tpEdt), in.h = read(hEdt);
    in.hf = read(hfEdt), in.n = read(nEdt), in.v1 = read(v1Edt);
    in.E = read(EEdt), in.a = read(aEdt), in.Ka = read(KaEdt);
    in.alpha = read(alphaEdt);
    static const char* models[] = {"PKN", "KGD", "Radial"};
    // These are fixed keys, not the translated names in the box. With nothing selected the index
    // is -1, which the clamp turns into 0, so PKN.
    in.fmodel = models[std::clamp(fmodelBox->currentIndex(), 0, 2)];
    return in;
}

void TInjectionSegmentFrm::btnOKClick() {
    if (Presenter_) {
        Presenter_->Compute(ReadInputs());
    }
}

void TInjectionSegmentFrm::btnGetDefaultClick() {
    if (!Presenter_) {
        return;
    }
    try {
        // The typed values are stored first because ShowInputs rewrites all the editors from
        // Inputs. Otherwise an input that the defaults leave alone would jump back to an older
        // number.
        Presenter_->Inputs = ReadInputs();
        Presenter_->LoadDefaults(TDefaultValues(Language()));
        ShowInputs();
    } catch (const std::exception& e) {
        // A defaults file that cannot be read leaves the editors as they are,
        // and says why (it was dropped without a word).
        ShowMessage(e.what());
    }
}

void TInjectionSegmentFrm::btnSetDefaultClick() {
    // The question comes before anything is opened or written, so a refusal changes nothing.
    if (!Presenter_ || (ConfirmSetDefault && !ConfirmSetDefault())) {
        return;
    }
    try {
        TDefaultValues defaults(Language());
        Presenter_->SaveDefaults(defaults, ReadInputs());
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TInjectionSegmentFrm::ChartClick(double x) {
    // A completed band takes no more clicks; its edges are dragged, or it is deleted from the
    // menu, before a new one can be started.
    if (!Presenter_ || Presenter_->Band.State() == TBandSelection::TState::Complete) {
        return;
    }
    const TBandSelection::TClick click = Presenter_->Band.Click(x);
    if (!click.MessageKey.empty()) {
        ShowMessage(GetMessageText(click.MessageKey, Language()));
    }
    // Runs after a refused click too, so the chart shows the band as the presenter now has it.
    ShowFit();
}

void TInjectionSegmentFrm::ShowFit() {
    const TBandSelection* b = Presenter_ ? &Presenter_->Band : nullptr;
    if (b) {
        ShowBand(*Chart->ColorBand, *b);
    } else {
        Chart->ColorBand->SetVisible(false);
    }
    // Old lines go first, as AddFitLine adds to the chart and repeated calls would pile them up.
    Chart->FittedLines.DeleteLines();
    TChartNote* note = Chart->ResultAnnotation;
    // The presenter is tested first, so b is not null where its state is read. A fit is shown just
    // for a completed band, and a band being drawn anew hides the last one.
    const bool fitted =
        Presenter_ && Presenter_->Fitted() && b->State() == TBandSelection::TState::Complete;
    if (fitted) {
        // dp = b dt^m across the bottom axis.
        Chart->AddFitLine(Presenter_->Fit().m, Presenter_->Fit().b);
        note->setText(ToQString(Presenter_->FitNote(Language())));
    }
    note->setVisible(fitted);
    Chart->replot();
}

// ---- G-function.

TGFunctionAnalysisFrm::TGFunctionAnalysisFrm(TDocumentSession* session, TdmMain* dm,
                                             QWidget* parent)
    : TMicroInjectionFrm(session, dm, "message4456", parent) {
    setObjectName("GFunctionAnalysisFrm");
    // No callback for changes is set here, unlike in the other two windows: Drop and the slope
    // handler call PlaceLines themselves after the presenter has worked.
    if (Session_) {
        Presenter_ = std::make_unique<TGFunctionPresenter>(*Session_);
        Attach(*Presenter_);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    HistoryChart = new TCSQTChart(this, &Context_);
    LogLogChart = new TYYCSDSTChart(this, &Context_);
    GChart = new TCSQTChart(this, &Context_);
    RootChart = new TCSQTChart(this, &Context_);
    HistoryChart->setObjectName("HistoryChart");
    LogLogChart->setObjectName("LogLogChart");
    GChart->setObjectName("GChart");
    RootChart->setObjectName("RootChart");
    grid->addWidget(HistoryChart, 0, 0);
    grid->addWidget(LogLogChart, 0, 1);
    grid->addWidget(GChart, 1, 0);
    grid->addWidget(RootChart, 1, 1);
    for (TBaseChart* c :
         {static_cast<TBaseChart*>(HistoryChart), static_cast<TBaseChart*>(LogLogChart),
          static_cast<TBaseChart*>(GChart), static_cast<TBaseChart*>(RootChart)}) {
        c->ApplyCompactFontSizes();
    }
    LogLogChart->yAxis2->setVisible(false);
    // The tools are made after the charts, since they add their line to the chart on construction.
    LogLogClosure = std::make_unique<TClosureLineTool>(*LogLogChart);
    GClosure = std::make_unique<TClosureLineTool>(*GChart);
    RootClosure = std::make_unique<TClosureLineTool>(*RootChart);
    // Each line knows its plot: the drop goes to the presenter by plot, not by
    // the plot's title text.
    LogLogClosure->OnDropped = [this](double x) { Drop(TClosurePlot::LogLog, x); };
    GClosure->OnDropped = [this](double x) { Drop(TClosurePlot::GFunction, x); };
    RootClosure->OnDropped = [this](double x) { Drop(TClosurePlot::SquareRoot, x); };
    SlopeLine = std::make_unique<TSlopeLineTool>(*GChart);
    // The free end let go at (x, y): the line's new slope is y / x, and an end
    // outside the plot stands on the edge the line reaches first.
    SlopeLine->OnDropped = [this](double x, double y) {
        // An end at or left of the vertical axis, or at or below the horizontal one, has no usable
        // slope. It is dropped and PlaceLines puts the line back where it was.
        if (Presenter_ && x > 0 && y > 0) {
            const QCPRange xr = GChart->xAxis->range(), yr = GChart->yAxis->range();
            // For an end dropped at (4, 2) the slope is 0.5. If the x axis ends at 3 and the y
            // axis reaches higher, the end is set to (3, 1.5), which keeps the slope.
            const TPoint2 at = ClipSlopeLine(x, y, xr.lower, xr.upper, yr.lower, yr.upper, y / x);
            Presenter_->DropSlopeEnd(at.X, at.Y);
        }
        PlaceLines();
    };
}

TGFunctionAnalysisFrm::~TGFunctionAnalysisFrm() = default;

void TGFunctionAnalysisFrm::Drop(TClosurePlot plot, double x) {
    if (Presenter_) {
        Presenter_->DropClosure(plot, x);
    }
    // Success or not, the lines stand where the closure now is.
    PlaceLines();
}

void TGFunctionAnalysisFrm::PlaceLines() {
    const bool ready = Presenter_ && Presenter_->Ready();
    // One closure is shown on three plots, in the variable of each: by the axis units, 0.6 h on
    // the log-log plot is 36 min and so 6 on the square-root plot. Before results are ready the
    // NaN values hide the lines through SetValue.
    const TClosureLines lines = ready ? Presenter_->ClosureLines() : TClosureLines{NAN, NAN, NAN};
    LogLogClosure->SetValue(lines.LogLogHours);
    GClosure->SetValue(lines.G);
    RootClosure->SetValue(lines.RootMinutes);
    const TPoint2 end = ready ? Presenter_->SlopeLineEnd() : TPoint2{};
    SlopeLine->SetEnd(end.X, end.Y);
    TChartNote* note = HistoryChart->ResultAnnotation;
    note->setText(ready ? ToQString(Presenter_->ClosureNote(Language())) : QString());
    note->setVisible(ready);
    for (TBaseChart* c :
         {static_cast<TBaseChart*>(HistoryChart), static_cast<TBaseChart*>(LogLogChart),
          static_cast<TBaseChart*>(GChart), static_cast<TBaseChart*>(RootChart)}) {
        c->replot();
    }
    // Runs at the end of each load and drop with results, so the stored pictures follow the
    // closure now on the screen.
    if (ready) {
        // The G-function and square-root plots with the closure, for the report;
        // the coordinate id tells the two plots of one chart class apart.
        StorePicture(*GChart, ClosureAnalMethTypeId, 1);
        StorePicture(*RootChart, ClosureAnalMethTypeId, 2);
    }
}

// Draws three curves over the same x with a vertical axis for each, because their sizes differ:
// the pressure on the right, the product on the left and the derivative on an additional left
// axis.
void TGFunctionAnalysisFrm::DrawDerivativePlot(
    TCSQTChart& chart, QCPAxis*& extra, const std::vector<double>& x, const std::vector<double>& p,
    const std::vector<double>& product, const std::vector<double>& derivative,
    const char* derivativeTitle, const char* productTitle) {
    chart.clearGraphs();
    // The axis is created at the first call and kept in the caller's pointer, which is passed by
    // reference. Without that, each reload would add one more axis beside the plot.
    if (!extra) {
        extra = chart.axisRect()->addAxis(QCPAxis::atLeft);
        MakeLinearAxis(extra);
        extra->setTickLabelFont(chart.yAxis->tickLabelFont());
    }
    SetAxisQuantity(extra, QString::fromUtf8(derivativeTitle), PressureUnit());
    chart.yAxis2->setVisible(true);
    chart.legend->setVisible(true);
    AddGraph(chart, chart.xAxis, chart.yAxis2, x, p, Qt::blue, QStringLiteral("P"));
    AddGraph(chart, chart.xAxis, chart.yAxis, x, product, Qt::red, QString::fromUtf8(productTitle));
    AddGraph(chart, chart.xAxis, extra, x, derivative, Qt::darkGreen,
             QString::fromUtf8(derivativeTitle));
    // Both x and the product include zero, so the origin, where the slope line of the G plot
    // starts, lies in view.
    SetRange(chart.xAxis, x, true);
    SetRange(chart.yAxis2, p);
    SetRange(chart.yAxis, product, true);
    SetRange(extra, derivative);
}

void TGFunctionAnalysisFrm::Reload() {
    const std::string& lang = Language();
    HistoryChart->SetTitleText(Text("message478", lang));
    LogLogChart->SetTitleText(Text("message4465", lang));
    GChart->SetTitleText(Text("message4463", lang));
    RootChart->SetTitleText(Text("message4464", lang));
    // The points are in MPa; the pressure axes show the unit system's pressure.
    const TParamUnitRecord pressure = PressureUnit();
    SetAxisQuantity(HistoryChart->yAxis, QStringLiteral("p"), pressure);
    HistoryChart->xAxis->setLabel(QStringLiteral("t, h"));
    SetAxisQuantity(LogLogChart->yAxis, QStringLiteral("△p"), pressure);
    SetAxisUnit(LogLogChart->yAxis2, pressure);
    LogLogChart->xAxis->setLabel(QStringLiteral("△t, h"));
    GChart->xAxis->setLabel(QStringLiteral("G"));
    SetAxisQuantity(GChart->yAxis, QStringLiteral("G·dp/dG"), pressure);
    SetAxisQuantity(GChart->yAxis2, QStringLiteral("p"), pressure);
    RootChart->xAxis->setLabel(QStringLiteral("t^(1/2), min^(1/2)"));
    SetAxisQuantity(RootChart->yAxis, QStringLiteral("t^(1/2)·dp/dt^(1/2)"), pressure);
    SetAxisQuantity(RootChart->yAxis2, QStringLiteral("p"), pressure);
    // On failure all four plots are emptied, and PlaceLines hides the closure lines, the slope
    // line and the note.
    if (!Presenter_ || !Presenter_->Load()) {
        for (TBaseChart* c :
             {static_cast<TBaseChart*>(HistoryChart), static_cast<TBaseChart*>(LogLogChart),
              static_cast<TBaseChart*>(GChart), static_cast<TBaseChart*>(RootChart)}) {
            c->clearGraphs();
        }
        PlaceLines();
        return;
    }
    const TMicroInjectionPeriod& p = *Presenter_->Period();
    // The history: the pressures of the test and the rates of its periods.
    HistoryChart->clearGraphs();
    // The curves of the history come from the document itself, not from the presenter's results.
    if (const TDataManager* d = Session_->DataManager()) {
        const TTestDataRecord& h = d->AnalysisData.PressureHistory;
        const std::vector<double> t = From1(h.Time, h.Count), pr = From1(h.Value, h.Count);
        AddGraph(*HistoryChart, HistoryChart->xAxis, HistoryChart->yAxis, t, pr, Qt::blue,
                 Text("message117", lang));
        SetRange(HistoryChart->xAxis, t);
        SetRange(HistoryChart->yAxis, pr);
        std::vector<double> st, sq;
        // Each period adds its start and end with the same rate, and the joined points form steps.
        // Times {0, 0, 2, 5} with rates {0, 0, 10, 0} give (0, 10), (2, 10), (2, 0), (5, 0). Index
        // 0 is unused, and writing k + 1 < size avoids an unsigned underflow on empty arrays. The
        // absolute value draws injection and production upwards alike.
        for (std::size_t k = 1; k + 1 < p.PeriodTimes.size() && k + 1 < p.PeriodRates.size(); ++k) {
            st.insert(st.end(), {p.PeriodTimes[k], p.PeriodTimes[k + 1]});
            sq.insert(sq.end(), 2, std::fabs(p.PeriodRates[k + 1]));
        }
        AddGraph(*HistoryChart, HistoryChart->xAxis, HistoryChart->yAxis2, st, sq, Qt::darkGray,
                 Text("message479", lang), true);
        HistoryChart->yAxis2->setVisible(true);
        SetRange(HistoryChart->yAxis2, sq, true);
    }
    DrawLogLog(*LogLogChart, p, true, lang);
    const TFracPressureGResult& g = Presenter_->Results()->GFunction;
    DrawDerivativePlot(*GChart, GExtraAxis_, g.newG, g.newp_G, g.neg_GdpdG, g.De_GdpdG_G, "dp/dG",
                       "Gdp/dG");
    DrawDerivativePlot(*RootChart, RootExtraAxis_, g.newst, g.newp_st, g.neg_stdpdst,
                       g.De_stdpdst_st, "dp/dt^(1/2)", "t^(1/2)*dp/t^(1/2)");
    // Comes last, as it replots the charts and stores their pictures, which need the new curves
    // and ranges.
    PlaceLines();
}

// ---- After closure.

TACAAnalysisFrm::TACAAnalysisFrm(TDocumentSession* session, TdmMain* dm, QWidget* parent)
    : TMicroInjectionFrm(session, dm, "message4457", parent) {
    setObjectName("ACAAnalysisFrm");
    if (Session_) {
        Presenter_ = std::make_unique<TAfterClosurePresenter>(*Session_);
        Attach(*Presenter_);
        // ShowFits redraws both plots when the presenter reports a change, so the handlers that
        // change a fit need not do it.
        Presenter_->OnChanged = [this] { ShowFits(); };
    }
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    LinearChart = new TXXLChart(split, &Context_);
    RadialChart = new TXXLChart(split, &Context_);
    LinearChart->setObjectName("LinearChart");
    RadialChart->setObjectName("RadialChart");
    split->addWidget(LinearChart);
    split->addWidget(RadialChart);
    // One menu serves both plots; CurrentLinear_ records which of them it was opened on.
    ACADelFlowMemu = new QMenu(this);
    ACADelFlowMemu->setObjectName("ACADelFlowMemu");
    QAction* n1 = ACADelFlowMemu->addAction(Text("message4468", Language()));
    n1->setObjectName("N1");
    connect(n1, &QAction::triggered, this, &TACAAnalysisFrm::N1Click);
    for (bool linear : {true, false}) {
        TXXLChart* chart = linear ? LinearChart : RadialChart;
        chart->ApplyCompactFontSizes();
        chart->yAxis2->setVisible(false);
        connect(chart, &TBaseChart::MouseDown, this, [this, chart, linear](QMouseEvent* event) {
            const double x = chart->xAxis->pixelToCoord(event->position().x());
            if (event->button() == Qt::LeftButton) {
                ChartClick(linear, x);
            } else if (event->button() == Qt::RightButton && Presenter_) {
                // Remembered before the menu opens, because N1Click receives no chart and deletes
                // the segment of the plot named here.
                CurrentLinear_ = linear;
                const TBandSelection& b = linear ? Presenter_->Linear : Presenter_->Radial;
                // The band may have been drawn from right to left, so its ends are put in order
                // before the test. For ends 8 and 3, a press at 5 counts as inside.
                if (b.State() == TBandSelection::TState::Complete &&
                    x >= std::min(b.StartX(), b.EndX()) && x <= std::max(b.StartX(), b.EndX())) {
                    ACADelFlowMemu->popup(event->globalPosition().toPoint());
                }
            }
        });
        chart->ColorBand->OnEndDrag = [this, linear](TCustomBand& band) {
            if (!Presenter_) {
                return;
            }
            DragBandEdge(linear ? Presenter_->Linear : Presenter_->Radial, band);
            ShowFits();
        };
    }
}

TACAAnalysisFrm::~TACAAnalysisFrm() = default;

void TACAAnalysisFrm::Reload() {
    if (QAction* n1 = ACADelFlowMemu->findChild<QAction*>("N1")) {
        n1->setText(Text("message4468", Language()));
    }
    LinearChart->SetTitleText(Text("message4466", Language()));
    RadialChart->SetTitleText(Text("message4467", Language()));
    for (auto [chart, x] : {std::pair{LinearChart, "Lt"}, std::pair{RadialChart, "Rt"}}) {
        SetAxisQuantity(chart->yAxis, QStringLiteral("p"), PressureUnit());
        chart->xAxis->setLabel(QString::fromLatin1(x));
        // Cleared before loading, so a failed load leaves empty plots, not the curves of earlier
        // data.
        chart->clearGraphs();
    }
    if (Presenter_ && Presenter_->Load()) {
        const TFracPressureACAResult& a = Presenter_->Results()->AfterClosure;
        const bool en = Language() == "english";
        AddGraph(*LinearChart, LinearChart->xAxis, LinearChart->yAxis, a.Lt, a.p, Qt::blue,
                 en ? QStringLiteral("Linear curve") : QStringLiteral("线性曲线"));
        AddGraph(*RadialChart, RadialChart->xAxis, RadialChart->yAxis, a.Rt, a.p, Qt::blue,
                 en ? QStringLiteral("Radial curve") : QStringLiteral("径向曲线"));
        SetRange(LinearChart->xAxis, a.Lt);
        SetRange(RadialChart->xAxis, a.Rt);
        SetRange(LinearChart->yAxis, a.p);
        SetRange(RadialChart->yAxis, a.p);
    }
    // Needed after a failed load too, to bring the bands, fitted lines and notes in step with the
    // presenter.
    ShowFits();
}

void TACAAnalysisFrm::ChartClick(bool linear, double x) {
    CurrentLinear_ = linear;
    if (!Presenter_) {
        return;
    }
    TBandSelection& b = linear ? Presenter_->Linear : Presenter_->Radial;
    if (b.State() == TBandSelection::TState::Complete) {
        return;
    }
    const TBandSelection::TClick click = b.Click(x);
    if (!click.MessageKey.empty()) {
        ShowMessage(GetMessageText(click.MessageKey, Language()));
    }
    // Just the band of the clicked plot is refreshed here; fitted lines and notes are redrawn by
    // ShowFits through OnChanged.
    SyncBand(linear);
    (linear ? LinearChart : RadialChart)->replot();
}

void TACAAnalysisFrm::N1Click() {
    if (Presenter_) {
        Presenter_->DeleteSegment(CurrentLinear_);
    }
}

// Draws one plot's band from the presenter's selection, or hides it without a presenter. It does
// not replot, so the caller has to.
void TACAAnalysisFrm::SyncBand(bool linear) {
    TCustomBand* band = (linear ? LinearChart : RadialChart)->ColorBand;
    if (Presenter_) {
        ShowBand(*band, linear ? Presenter_->Linear : Presenter_->Radial);
    } else {
        band->SetVisible(false);
    }
}

void TACAAnalysisFrm::ShowFits() {
    for (bool linear : {true, false}) {
        TXXLChart* chart = linear ? LinearChart : RadialChart;
        SyncBand(linear);
        chart->FittedLines.DeleteLines();
        // A pointer, so that having no presenter can be told apart from having a line that is not
        // fitted yet.
        const TAfterClosureLine* line =
            Presenter_ ? &(linear ? Presenter_->LinearLine() : Presenter_->RadialLine()) : nullptr;
        if (line && line->Fitted) {
            chart->AddFitLine(line->Slope, line->Intercept);
        }
    }
    // Without a presenter both texts are empty, and an empty text hides its note. The slopes stand
    // on the radial plot and the results on the linear one.
    const std::string slopes = Presenter_ ? Presenter_->SlopeNote(Language()) : std::string();
    const std::string results = Presenter_ ? Presenter_->ResultNote(Language()) : std::string();
    RadialChart->ResultAnnotation->setText(ToQString(slopes));
    RadialChart->ResultAnnotation->setVisible(!slopes.empty());
    LinearChart->ResultAnnotation->setText(ToQString(results));
    LinearChart->ResultAnnotation->setVisible(!results.empty());
    LinearChart->replot();
    RadialChart->replot();
    // Comes after the replot, and just when the presenter has a fracture result, so a
    // half-finished analysis does not replace the report's pictures. The last number tells the two
    // plots apart, as they share a chart class.
    if (Presenter_ && Presenter_->HasFracture()) {
        StorePicture(*LinearChart, AfterClosureAnalMethTypeId, 1);
        StorePicture(*RadialChart, AfterClosureAnalMethTypeId, 2);
    }
}

} // namespace tavix
