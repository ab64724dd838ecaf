/*
 * Builds chart windows around one plot and a vertical tool bar, with derived windows that give the
 * axes linear, semilog or log-log scales or replace them by a triangle. The free functions at the
 * top work out readout texts, axis ranges and the triangle's corners without touching a window.
 * Tool buttons drive the window's state: a rectangle zoom reports back through a callback to
 * OnZoom, and switching zoom off restores the saved ranges and then calls OnUndoZoom. Mouse events
 * on the plot reach eventFilter first, where a legend drag may swallow them before the coordinate
 * readout is tried. The plot owns the curves while Series_ keeps pointers to them, so both must be
 * emptied together.
 */
#include "tavix/ui/charts/ChartWindows.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/TextFile.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesExport.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ToolBarOverflow.h"

#include <QBuffer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace fs = std::filesystem;

namespace tavix {

// ---- Rules ------------------------------------------------------------------------

namespace {

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads 0.3, where seventeen
// digits would show 0.30000000000000004.
std::string ShortestText(double v) {
    return FormatPrintf("%.15g", v);
}

std::string ReadoutCaption(std::string_view language) {
    std::string caption = GetMessageText("message3606", language);
    return caption.empty() ? std::string("坐标信息") : caption;
}

} // namespace

// A remembered point wins and the tool text is then ignored. Otherwise a text of exactly three
// parts loses its first part and gives the coordinates, so "A 1.5 20" becomes X = 1.5 and Y = 20.
// A text with any other number of parts is returned unchanged.
std::string ChartReadoutText(const std::optional<std::pair<double, double>>& remembered,
                             const std::string& toolText, std::string_view language) {
    if (remembered) {
        return ReadoutCaption(language) + "\r\nX = " + ShortestText(remembered->first) +
               "\r\nY = " + ShortestText(remembered->second);
    }
    if (toolText.empty()) {
        return toolText;
    }
    std::vector<std::string> parts;
    size_t from = 0;
    // Two spaces in a row produce an empty part, and that part counts towards the three.
    for (size_t at = toolText.find(' '); at != std::string::npos; at = toolText.find(' ', from)) {
        parts.push_back(toolText.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(toolText.substr(from));
    if (parts.size() != 3) {
        return toolText;
    }
    return ReadoutCaption(language) + "\r\nX = " + parts[1] + "\r\nY = " + parts[2];
}

// Joins the two numbers with a single space, each rounded to 7 decimals: 1.23456789 becomes
// 1.2345679.
std::string LineReadoutText(double x, double y) {
    return ShortestText(RoundToDecimals(7, x)) + " " + ShortestText(RoundToDecimals(7, y));
}

// Moves the lower end down a little before rounding it to an axis bound: 0.5 becomes 0.49 and -1
// becomes -1.001.
TLogAxisRange SemilogBottomAxisRange(double bMin, double bMax) {
    double a = bMin;
    if (a < 0) {
        a -= 0.001;
    }
    // The margin is taken only where it does not cross zero, so a start of 0.005 stays as it is.
    if (a - 0.01 >= 0) {
        a -= 0.01;
    }
    TLogAxisRange r;
    r.Maximum = LogAxisUpperBound(bMax);
    r.Minimum = LogAxisLowerBound(a);
    // The base is chosen from the rounded bounds and not from the raw ones, so both have to be set
    // before this line.
    r.Base = LogAxisBaseFor(r.Minimum, r.Maximum);
    return r;
}

// The side influences the choice of the base alone; both bounds are found in the same way for
// either axis.
TLogAxisRange LogLogAxisRange(double minimum, double maximum, bool leftAxis) {
    TLogAxisRange r;
    r.Minimum = LogAxisLowerBound(minimum);
    r.Maximum = LogAxisUpperBound(maximum);
    r.Base = LogAxisBaseFor(r.Minimum, r.Maximum, leftAxis);
    return r;
}

// Returns bottom left, bottom right and top, in pixels. A rectangle at the origin, 400 wide and
// 345 high, gives h = 300 and w = 173, so the corners are (27, 315), (373, 315) and (200, 15). The
// base is then 346 long and each slanted side about 346.3. The height alone sets the size; the
// width just centres it.
std::array<QPointF, 3> TernaryTriangle(const QRect& axisRect) {
    const double top = axisRect.top();
    // QRect::bottom() would be one pixel less than top plus height, so the lower edge is computed
    // here.
    const double bottom = axisRect.top() + axisRect.height();
    const double centre = axisRect.left() + axisRect.width() / 2.0;
    const double h = bottom - top - 45;
    const double w = std::floor(h * 0.5773502691896257);
    return {QPointF(centre - w, bottom - 30), QPointF(centre + w, bottom - 30),
            QPointF(centre, top + 15)};
}

// ---- The chart of a window ------------------------------------------------------

namespace {

// The window's chart, which tells its window when a rectangle zoom was made.
class TWindowPlot : public QCustomPlot {
public:
    using QCustomPlot::QCustomPlot;
    // May stay empty; processRectZoom tests it before the call.
    std::function<void()> AfterRectZoom;

protected:
    void processRectZoom(QRect rect, QMouseEvent* event) override {
        // The base class applies the zoom first, so the callback already finds the new axis
        // ranges.
        QCustomPlot::processRectZoom(rect, event);
        if (AfterRectZoom) {
            AfterRectZoom();
        }
    }
};

// The ternary window's triangle, on a layer of its own.
class TTernaryTriangle : public QCPLayerable {
public:
    explicit TTernaryTriangle(QCustomPlot* plot) : QCPLayerable(plot, QStringLiteral("ternary")) {}

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        applyAntialiasingHint(painter, true, QCP::aeItems);
    }
    void draw(QCPPainter* painter) override {
        // The corners are computed at every paint, so the triangle follows a resized window
        // without any further call.
        const std::array<QPointF, 3> t = TernaryTriangle(parentPlot()->axisRect()->rect());
        painter->setPen(QPen(Qt::black, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawLine(t[0], t[1]);
        painter->drawLine(t[0], t[2]);
        painter->drawLine(t[1], t[2]);
    }
};

void ShowWindowMessage(const std::string& text, int kind) {
    ShowMessageBox(GetMessageText("message1", ActiveLanguage()), text, kind);
}

// Finds the legend's position in the inset layout, which the placement calls need. It returns -1
// when the legend is not there, and callers must test for that before they place it.
int LegendIndex(QCustomPlot& plot) {
    QCPLayoutInset* inset = plot.axisRect()->insetLayout();
    for (int i = 0; i < inset->elementCount(); ++i) {
        if (inset->elementAt(i) == plot.legend) {
            return i;
        }
    }
    return -1;
}

} // namespace

// ---- TfmBaseChart ------------------------------------------------------------------

TfmBaseChart::TfmBaseChart(QWidget* parent) : TfmBase(parent) {
    setObjectName(QStringLiteral("fmBaseChart"));
    // Inside the owner's panel the window is a plain widget.
    if (parent) {
        setWindowFlags(Qt::Widget);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    gbCaption = new QGroupBox(QStringLiteral("图标名称"), this);
    gbCaption->setObjectName(QStringLiteral("gbCaption"));
    auto* inner = new QVBoxLayout(gbCaption);
    inner->setContentsMargins(2, 2, 2, 2);
    auto* plot = new TWindowPlot(gbCaption);
    // Runs after the user's zoom, long after construction, so OnZoom reaches the derived window's
    // version. Zoomed_ is set first and tells UndoZoom that there are ranges to restore.
    plot->AfterRectZoom = [this] {
        Zoomed_ = true;
        OnZoom();
        cBase->replot(QCustomPlot::rpQueuedReplot);
    };
    cBase = plot;
    cBase->setObjectName(QStringLiteral("cBase"));
    inner->addWidget(cBase);
    layout->addWidget(gbCaption, 1);
    MakeToolBar();
    layout->addWidget(ToolBar1);

    // Axes set by the owner: not automatic, lines and grids hidden, right and top
    // hidden, no title, zoom off.
    for (QCPAxis* axis : {cBase->xAxis, cBase->yAxis}) {
        MakeLinearAxis(axis);
        axis->setBasePen(Qt::NoPen);
        axis->grid()->setVisible(false);
    }
    cBase->yAxis->setRange(342.5, 707.5);
    cBase->xAxis->setRange(0, 24);
    cBase->legend->setVisible(false);
    cBase->setSelectionRectMode(QCP::srmNone);
    cBase->selectionRect()->setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The filter reads tbPoint and tbLegend, so it is installed after MakeToolBar has created
    // them.
    cBase->installEventFilter(this);
    // The readout works on moves with no button held, which Qt delivers to a widget only while
    // mouse tracking is on.
    cBase->setMouseTracking(true);
    // A click is matched to its series by the curve pointer. Entries without a handler, such as
    // the ones AddLineSeries makes, are passed over.
    connect(cBase, &QCustomPlot::plottableClick, this,
            [this](QCPAbstractPlottable* plottable, int index, QMouseEvent*) {
                for (const TSeriesEntry& e : Series_) {
                    if (e.Curve == plottable && e.OnClick) {
                        e.OnClick(*e.Curve, index);
                    }
                }
            });
    resize(480, 360);
}

TfmBaseChart::~TfmBaseChart() = default;

QToolButton* TfmBaseChart::MakeButton(const char* name, const char* hint,
                                      QStyle::StandardPixmap icon, bool twoState) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    // The hints hold Chinese text in UTF-8, which fromLatin1 would garble; the object names are
    // plain ASCII.
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(style()->standardIcon(icon));
    button->setCheckable(twoState);
    ToolBar1->addWidget(button);
    return button;
}

void TfmBaseChart::MakeToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setOrientation(Qt::Vertical);
    // A short window clips the bar: its "»" menu holds the rest.
    InstallOverflowMenu(*ToolBar1);
    tbGrid = MakeButton("tbGrid", "网格", QStyle::SP_FileDialogDetailedView, true);
    tbLegend = MakeButton("tbLegend", "图例", QStyle::SP_FileDialogListView, true);
    tbPoint = MakeButton("tbPoint", "坐标", QStyle::SP_FileDialogInfoView, true);
    tbNote = MakeButton("tbNote", "备注", QStyle::SP_FileDialogNewFolder, false);
    tbZoom = MakeButton("tbZoom", "缩放", QStyle::SP_FileDialogContentsView, true);
    tbPrint = MakeButton("tbPrint", "打印", QStyle::SP_DesktopIcon, false);
    tbSavePic = MakeButton("tbSavePic", "图片存储", QStyle::SP_DialogSaveButton, false);
    tbSaveTxt = MakeButton("tbSaveTxt", "导出数据", QStyle::SP_FileIcon, false);
    ToolButton1 = MakeButton("ToolButton1", "图版编辑", QStyle::SP_FileDialogStart, false);
    // The note button has no work; there is no chart editor.
    for (QToolButton* hidden : {tbNote, ToolButton1}) {
        for (QAction* a : ToolBar1->actions()) {
            if (ToolBar1->widgetForAction(a) == hidden) {
                // A widget in a tool bar is shown and hidden through its action. Hiding the button
                // itself would not last, because the tool bar manages its visibility.
                a->setVisible(false);
            }
        }
    }
    // toggled is sent for clicks and for setChecked calls alike, but not for the initial state.
    // The unchecked buttons must therefore match what the constructor sets up: grid, legend and
    // zoom off.
    connect(tbGrid, &QToolButton::toggled, this, &TfmBaseChart::SetGridVisible);
    connect(tbLegend, &QToolButton::toggled, this, &TfmBaseChart::SetLegendVisible);
    connect(tbPoint, &QToolButton::toggled, this, &TfmBaseChart::SetPointReadout);
    connect(tbZoom, &QToolButton::toggled, this, &TfmBaseChart::SetZoomAllowed);
    connect(tbPrint, &QToolButton::clicked, this, &TfmBaseChart::PrintChart);
    connect(tbSaveTxt, &QToolButton::clicked, this, &TfmBaseChart::ExportData);
    connect(tbSavePic, &QToolButton::clicked, this, [this] {
        // A fixed name: the caption is the owner's text, never part of a path.
        const fs::path suggestion = GetDesktopFolder() / "Chart.png";
        // No file name comes back when the user cancels, and then nothing is written.
        if (auto file = AskSaveFile(this, tbSavePic->toolTip(), QStringLiteral("PNG (*.png)"),
                                    QStringLiteral("png"), suggestion)) {
            SaveChartPicture(*file);
        }
    });
}

// Remembers the owner's text, which from then on takes precedence over the design caption and
// survives a change of language.
void TfmBaseChart::SetCaption(const QString& caption) {
    OwnerCaption_ = caption;
    setWindowTitle(caption);
    gbCaption->setTitle(caption);
}

// Supplies the caption a derived window starts with. Once the owner has set a caption, a call here
// changes the window title but leaves the group box alone.
void TfmBaseChart::SetDesignCaption(const QString& caption) {
    setWindowTitle(caption);
    if (OwnerCaption_.isEmpty()) {
        gbCaption->setTitle(caption);
    }
}

QString TfmBaseChart::Caption() const {
    return gbCaption->title();
}

// The base class goes first so that the owner's caption, put back afterwards, wins over any text
// set there. Without an owner caption the group box takes the window title as it stands after that
// call.
void TfmBaseChart::ApplyLanguage(const std::string& language) {
    TfmBase::ApplyLanguage(language);
    if (!OwnerCaption_.isEmpty()) {
        SetCaption(OwnerCaption_);
    } else if (!windowTitle().isEmpty()) {
        gbCaption->setTitle(windowTitle());
    }
}

// clearPlottables deletes the curves, so Series_ must be emptied with it, or the readout and the
// click handler would follow dead pointers. Pointers returned earlier by AddLineSeries and
// AddPointSeries become invalid as well.
void TfmBaseChart::ClearChart() {
    cBase->clearPlottables();
    Series_.clear();
    for (QCPAxis* axis : {cBase->yAxis, cBase->yAxis2, cBase->xAxis}) {
        axis->setLabel(QString());
    }
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// Returns an empty curve for the caller to fill. The plot owns it, so the caller must not delete
// it. A null vertical axis means the left one.
QCPCurve* TfmBaseChart::AddLineSeries(QCPAxis* vertical, QCPScatterStyle::ScatterShape pointer,
                                      const QString& title, const QColor& colour) {
    auto* curve = new QCPCurve(cBase->xAxis, vertical ? vertical : cBase->yAxis);
    curve->setName(title);
    curve->setPen(QPen(colour, 1));
    curve->setScatterStyle(QCPScatterStyle(pointer, colour, 6));
    curve->setSelectable(QCP::stNone);
    // The false flag marks a line, for which ReadoutAt reports the cursor position; point series
    // are marked true and report the data point itself.
    Series_.push_back({curve, false, {}});
    return curve;
}

// Differs from a line series in drawing symbols alone and in taking an optional click handler,
// which receives the curve and the index of the clicked point.
QCPCurve* TfmBaseChart::AddPointSeries(QCPAxis* vertical, QCPScatterStyle::ScatterShape pointer,
                                       const QString& title, int pointerSize, const QColor& colour,
                                       TPointClick onClick) {
    auto* curve = new QCPCurve(cBase->xAxis, vertical ? vertical : cBase->yAxis);
    curve->setName(title);
    curve->setLineStyle(QCPCurve::lsNone);
    QCPScatterStyle scatter(pointer, pointerSize);
    scatter.setPen(QPen(colour, 2));
    scatter.setBrush(colour);
    curve->setScatterStyle(scatter);
    curve->setPen(QPen(colour));
    curve->setSelectable(QCP::stNone);
    Series_.push_back({curve, true, std::move(onClick)});
    return curve;
}

void TfmBaseChart::SetLeftAxisRange(int labelCount, double minimum, double maximum) {
    SetChartAxisRange(cBase->yAxis, labelCount, minimum, maximum);
}

void TfmBaseChart::SetBottomAxisRange(int labelCount, double minimum, double maximum) {
    SetChartAxisRange(cBase->xAxis, labelCount, minimum, maximum);
}

// The first plottable with one-dimensional data sets the extents whatever its name. Later ones
// widen them only if they hold data and their name contains "实际". If the first spans 0 to 10 and a
// later "实际" series 5 to 20, the result is 0 to 20. With no such plottable it returns false and
// leaves the arguments untouched.
bool TfmBaseChart::GetActualExtents(double& xMin, double& xMax, double& yMin, double& yMax) const {
    bool any = false;
    const auto widen = [&](QCPPlottableInterface1D& data, bool first) {
        WidenExtents(
            data.dataCount(),
            [&](int i) { return std::pair(data.dataMainKey(i), data.dataMainValue(i)); }, first,
            xMin, xMax, yMin, yMax);
    };
    for (int i = 0; i < cBase->plottableCount(); ++i) {
        QCPAbstractPlottable* p = cBase->plottable(i);
        QCPPlottableInterface1D* data = p->interface1D();
        if (!data) {
            continue;
        }
        if (!any) {
            widen(*data, true);
            any = true;
        } else if (data->dataCount() > 0 && p->name().contains(QStringLiteral("实际"))) {
            widen(*data, false);
        }
    }
    return any;
}

void TfmBaseChart::SetGridVisible(bool visible) {
    for (QCPAxis* axis : {cBase->xAxis, cBase->yAxis, cBase->xAxis2, cBase->yAxis2}) {
        axis->grid()->setVisible(visible);
    }
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

void TfmBaseChart::SetLegendVisible(bool visible) {
    cBase->legend->setVisible(visible);
    if (!visible) {
        // A legend switched off loses the place it was dragged to.
        LegendDragging_ = false;
        const int index = LegendIndex(*cBase);
        if (index >= 0) {
            cBase->axisRect()->insetLayout()->setInsetPlacement(index,
                                                                QCPLayoutInset::ipBorderAligned);
        }
    }
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// Switching on needs no work, because eventFilter looks at the button on each mouse move.
// Switching off has to remove a tip that may still be showing.
void TfmBaseChart::SetPointReadout(bool on) {
    if (!on) {
        QToolTip::hideText();
    }
}

void TfmBaseChart::SetZoomAllowed(bool allowed) {
    // A repeated call must do nothing: a second true would overwrite the saved ranges with those
    // of a zoomed view.
    if (allowed == ZoomAllowed_) {
        return;
    }
    ZoomAllowed_ = allowed;
    if (allowed) {
        // The ranges are saved before rectangle selection is turned on, so they belong to the view
        // before any zoom.
        SavedX_ = cBase->xAxis->range();
        SavedY_ = cBase->yAxis->range();
        Zoomed_ = false;
        cBase->setSelectionRectMode(QCP::srmZoom);
    } else {
        cBase->setSelectionRectMode(QCP::srmNone);
        UndoZoom();
    }
}

// Restores the saved ranges first and then lets the derived window refine them. OnUndoZoom is
// called even if no zoom was made, so in TfmDisplay merely switching the zoom button on and off
// fits the axes to the data.
void TfmBaseChart::UndoZoom() {
    if (Zoomed_) {
        cBase->xAxis->setRange(SavedX_);
        cBase->yAxis->setRange(SavedY_);
        Zoomed_ = false;
    }
    OnUndoZoom();
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// Finds the visible series nearest to the cursor and returns its readout, or an empty text when
// none is closer than 6 pixels. With distances of 4 and 2.5 the second series is taken; with equal
// distances the earlier one stays.
std::string TfmBaseChart::ReadoutAt(const QPointF& pos) {
    double best = 6; // pixels
    const TSeriesEntry* hit = nullptr;
    int index = -1;
    for (const TSeriesEntry& e : Series_) {
        if (!e.Curve || !e.Curve->visible()) {
            continue;
        }
        QVariant details;
        // The false argument tells selectTest to ignore whether a curve is selectable. It is
        // needed because the curves are created with stNone and would otherwise never be hit.
        const double d = e.Curve->selectTest(pos, false, &details);
        const QCPDataSelection selection = details.value<QCPDataSelection>();
        // A negative distance means no hit, and an empty selection would leave no data index to
        // read.
        if (d >= 0 && d < best && !selection.isEmpty()) {
            best = d;
            hit = &e;
            index = selection.dataRange().begin();
        }
    }
    if (!hit) {
        return {};
    }
    const std::string language = ActiveLanguage();
    if (hit->Point) {
        // The index comes from the hit test on this same curve, so it is a valid offset into its
        // data.
        const auto point = hit->Curve->data()->constBegin() + index;
        return ChartReadoutText(std::make_pair(point->key, point->value), {}, language);
    }
    // A line shows the coordinates under the cursor, not those of a data point. The text has two
    // parts, so ChartReadoutText passes it through as "x y" without the caption.
    return ChartReadoutText(std::nullopt,
                            LineReadoutText(hit->Curve->keyAxis()->pixelToCoord(pos.x()),
                                            hit->Curve->valueAxis()->pixelToCoord(pos.y())),
                            language);
}

// Encodes the picture in memory before the file is touched, so a failed rendering leaves an
// existing file as it was. Any failure ends in a message box and false; if writing threw, the
// message includes the exception's text.
bool TfmBaseChart::SaveChartPicture(const fs::path& fileName) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool drawn =
        cBase->toPixmap(PictureWidth, PictureHeight).save(&buffer, "PNG") && !bytes.isEmpty();
    std::string reason;
    if (drawn) {
        try {
            WriteFileAtomic(fileName, std::string_view(bytes.constData(), bytes.size()));
            return true;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    ShowWindowMessage(GetMessageText("message3610", ActiveLanguage()) + fileName.string() +
                          (reason.empty() ? std::string() : "\n" + reason),
                      2);
    return false;
}

void TfmBaseChart::PrintChart() {
    QPrintPreviewDialog preview(this);
    // The preview sends paintRequested whenever it needs the pages again, for example after a
    // change of paper or orientation, so the plot is drawn anew for the printer as it is set then.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        QCPPainter painter;
        if (!painter.begin(printer)) {
            ShowWindowMessage(GetMessageText("message3611", ActiveLanguage()), 2);
            return;
        }
        // The printable area is measured in printer pixels: 7 inches at 600 dots per inch are 4200
        // pixels. The plot is laid out at that size, not at its size on the screen.
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        cBase->toPainter(&painter, page.width(), page.height());
    });
    preview.exec();
}

void TfmBaseChart::ExportData() {
    TfmExport dialog(this);
    dialog.SetSeriesList(*cBase);
    dialog.exec();
}

// Returning true keeps the event from the plot. That happens for legend drags alone; the readout
// lets the move go on to the plot.
bool TfmBaseChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cBase) {
        return TfmBase::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A legend drag is the window's; the chart does not see it.
        if (LegendMouse(static_cast<QMouseEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (LegendMouse(mouse)) {
            return true;
        }
        // With a button held, the user is dragging a zoom rectangle or something else, and no
        // readout is shown.
        if (tbPoint->isChecked() && mouse->buttons() == Qt::NoButton) {
            const std::string text = ReadoutAt(mouse->position());
            if (text.empty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(mouse->globalPosition().toPoint(), QString::fromStdString(text),
                                   cBase);
            }
        }
        break;
    }
    default:
        break;
    }
    return TfmBase::eventFilter(watched, event);
}

// Handles a drag as press, moves and release, with LegendDragging_ as the state between them. It
// returns true for each event that belongs to the drag, so the plot never sees a release without
// its press or starts a zoom rectangle under the legend.
bool TfmBaseChart::LegendMouse(QMouseEvent* event) {
    QCPLegend* legend = cBase->legend;
    const QPointF pos = event->position();
    const int index = LegendIndex(*cBase);
    if (event->type() == QEvent::MouseButtonPress) {
        if (event->button() != Qt::LeftButton || !tbLegend->isChecked() || !legend->visible() ||
            index < 0 || !legend->outerRect().contains(pos.toPoint())) {
            return false;
        }
        LegendDragging_ = true;
        // Keeps the distance from the legend's corner to the cursor so that the legend does not
        // jump. Grabbed at (110, 60) with its corner at (100, 50), it moves its corner to (200,
        // 100) when the cursor reaches (210, 110).
        LegendOffset_ = pos - QPointF(legend->outerRect().topLeft());
        // The rectangle set during the moves has an effect only in free placement, so the mode is
        // changed at the start of the drag.
        cBase->axisRect()->insetLayout()->setInsetPlacement(index, QCPLayoutInset::ipFree);
        return true;
    }
    if (!LegendDragging_) {
        return false;
    }
    // The release of any button ends the drag.
    if (event->type() == QEvent::MouseButtonRelease) {
        LegendDragging_ = false;
        return true;
    }
    const QRect area = cBase->axisRect()->rect();
    const QRect box = legend->outerRect();
    // An axis rectangle without size would mean dividing by zero below. A move without the left
    // button is still swallowed but leaves the legend in place.
    if ((event->buttons() & Qt::LeftButton) && area.width() > 0 && area.height() > 0) {
        // The legend's place and size in fractions of the axis rectangle.
        const QPointF at = pos - LegendOffset_;
        // With the axis rectangle at (50, 0) and 600 by 400 in size, a corner at (200, 100)
        // becomes the fractions 0.25 and 0.25. Being fractions, they keep the legend's relative
        // place when the window is resized.
        cBase->axisRect()->insetLayout()->setInsetRect(
            index,
            QRectF((at.x() - area.left()) / area.width(), (at.y() - area.top()) / area.height(),
                   double(box.width()) / area.width(), double(box.height()) / area.height()));
        cBase->replot(QCustomPlot::rpQueuedReplot);
    }
    return true;
}

// ---- TfmDisplay ------------------------------------------------------------------

TfmDisplay::TfmDisplay(QWidget* parent) : TfmBaseChart(parent) {
    setObjectName(QStringLiteral("fmDisplay"));
}

void TfmDisplay::SetDisplayAxis(QCPAxis* axis, double minimum, double maximum) {
    // Stands in when no TickLabels object has been set, and lives just for this call.
    TPythonTickLabels python;
    const TTickScale scale =
        RequestTickScale(TickLabels ? TickLabels : &python, 5, 8, minimum, maximum);
    // The axis takes the range of the tick scale, which may differ from the one asked for.
    SetChartAxisRange(axis, scale.Count, scale.Minimum, scale.Maximum);
}

void TfmDisplay::SetAxesRange(double bottomMin, double bottomMax, double leftMin, double leftMax) {
    SetDisplayAxis(cBase->xAxis, bottomMin, bottomMax);
    SetDisplayAxis(cBase->yAxis, leftMin, leftMax);
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// Takes the ranges the rectangle has just set and passes them through the tick scale, so the view
// can differ somewhat from the rectangle drawn. All four values are read before the first axis
// changes.
void TfmDisplay::OnZoom() {
    SetAxesRange(cBase->xAxis->range().lower, cBase->xAxis->range().upper,
                 cBase->yAxis->range().lower, cBase->yAxis->range().upper);
}

// Fits the axes to the data. Without data to measure, the ranges that UndoZoom has restored
// remain.
void TfmDisplay::OnUndoZoom() {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (GetActualExtents(x0, x1, y0, y1)) {
        SetAxesRange(x0, x1, y0, y1);
    }
}

// ---- TfmBDSTChart -----------------------------------------------------------------

TfmBDSTChart::TfmBDSTChart(QWidget* parent) : TfmDisplay(parent) {
    setObjectName(QStringLiteral("fmBDSTChart"));
    SetDesignCaption(QStringLiteral("半对数图"));
    MakeLogAxis(cBase->xAxis);
    // The base constructor hides the axis lines, so the pen has to be set again here.
    cBase->xAxis->setBasePen(QPen(Qt::black, 1));
    // A logarithmic axis cannot show zero, so the 0 to 24 set by the base constructor has to be
    // replaced by a positive range.
    cBase->xAxis->setRange(0.01, 100);
}

// The left axis goes through the linear tick scale, while the bottom axis gets logarithmic bounds
// and a base that fits them.
void TfmBDSTChart::SetSemilogAxesRange(double bottomMin, double bottomMax, double leftMin,
                                       double leftMax) {
    SetDisplayAxis(cBase->yAxis, leftMin, leftMax);
    const TLogAxisRange r = SemilogBottomAxisRange(bottomMin, bottomMax);
    cBase->xAxis->setRange(r.Minimum, r.Maximum);
    // A base of zero or less means there is none to set, and the axis keeps its present one.
    if (r.Base > 0) {
        SetAxisLogBase(cBase->xAxis, r.Base);
    }
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// ---- TfmCSDSTChart ----------------------------------------------------------------

TfmCSDSTChart::TfmCSDSTChart(QWidget* parent) : TfmDisplay(parent) {
    setObjectName(QStringLiteral("fmCSDSTChart"));
    SetDesignCaption(QStringLiteral("双对数图"));
    for (QCPAxis* axis : {cBase->xAxis, cBase->yAxis, cBase->xAxis2, cBase->yAxis2}) {
        TLogAxisTicker* ticker = MakeLogAxis(axis);
        axis->setVisible(true);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->setTickLengthIn(4);
        axis->setTickLengthOut(0);
        axis->grid()->setVisible(false);
        // The top and right axes close the frame with tick marks but carry no numbers. Labels are
        // switched off both in the ticker and on the axis.
        if (axis == cBase->xAxis2 || axis == cBase->yAxis2) {
            ticker->ShowLabels = false;
            axis->setTickLabels(false);
        }
        axis->setRange(0.01, 100);
    }
}

// Opposite axes get the same range and base, so the marks on the top and right edges line up with
// the labelled ones.
void TfmCSDSTChart::SetAxesRange(double bottomMin, double bottomMax, double leftMin,
                                 double leftMax) {
    const std::pair<QCPAxis*, TLogAxisRange> axes[] = {
        {cBase->yAxis, LogLogAxisRange(leftMin, leftMax, true)},
        {cBase->yAxis2, LogLogAxisRange(leftMin, leftMax, true)},
        {cBase->xAxis, LogLogAxisRange(bottomMin, bottomMax, false)},
        {cBase->xAxis2, LogLogAxisRange(bottomMin, bottomMax, false)}};
    for (const auto& [axis, r] : axes) {
        axis->setRange(r.Minimum, r.Maximum);
        if (r.Base > 0) {
            SetAxisLogBase(axis, r.Base);
        }
    }
    cBase->replot(QCustomPlot::rpQueuedReplot);
}

// ---- TfmTernary -------------------------------------------------------------------

TfmTernary::TfmTernary(QWidget* parent) : TfmBaseChart(parent) {
    setObjectName(QStringLiteral("fmTernary"));
    SetDesignCaption(QStringLiteral("三角形坐标系"));
    for (QCPAxis* axis : {cBase->xAxis, cBase->yAxis}) {
        // The triangle is drawn in pixels, so this range does not move it; it applies to series
        // added to the hidden axes.
        axis->setRange(0, 100);
        axis->setVisible(false);
    }
    // The layer must exist before the triangle is created, because the triangle's constructor
    // looks it up by name. Being above "main", it is painted after everything on that layer.
    cBase->addLayer(QStringLiteral("ternary"), cBase->layer(QStringLiteral("main")),
                    QCustomPlot::limAbove);
    // The pointer is not kept: the plot is the parent object and deletes the triangle with itself.
    new TTernaryTriangle(cBase);
}

} // namespace tavix
