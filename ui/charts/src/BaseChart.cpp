/*
 * Provides the common plot widget on top of QCustomPlot: look, units, straight-line fits, notes,
 * tips, zoom and mouse handling. The constructor builds the title, axes and result box, then loads
 * the configuration into them and creates the tools; later style changes reach each live plot
 * through RestyleOpenCharts. Mouse events go to the chain of active tools first, then to the notes
 * on a press, and last to QCustomPlot, while a note being dragged takes moves and the release
 * before the tools. Data arrays for the fits are 1-based, with slot 0 as filler, whereas series
 * points count from 0. Most changes end in a queued replot, so several in a row are drawn
 * together.
 */
#include "tavix/ui/charts/BaseChart.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/core/ChartSettings.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/Regression.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartConfig.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QApplication>
#include <QDateTime>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace tavix {

// One context shared by the plots that were given none, so a change made through one of them is
// seen by the others.
TChartContext& DefaultChartContext() {
    static TChartContext context;
    return context;
}

namespace {

// The plots alive, for RestyleOpenCharts (plots live on the GUI thread only).
std::set<TBaseChart*>& LiveCharts() {
    static std::set<TBaseChart*> charts;
    return charts;
}

} // namespace

// ---- Line tools -------------------------------------------------------------

TChartLineTool::TChartLineTool(TBaseChart& chart, QPen pen) : Chart_(chart), Pen_(std::move(pen)) {}

// The plot owns the item from its construction on; Items_ just keeps pointers to it. A line added
// while the tool is inactive starts hidden and appears with SetActive(true).
void TChartLineTool::AddLine(double x0, double y0, double x1, double y1) {
    auto* item = new QCPItemLine(&Chart_);
    item->setPen(Pen_);
    item->setSelectable(false);
    item->start->setCoords(x0, y0);
    item->end->setCoords(x1, y1);
    item->setVisible(Active_);
    Items_.push_back(item);
}

// removeItem deletes the item, so the pointers left in Items_ are dangling until the list is
// cleared.
void TChartLineTool::DeleteLines() {
    for (QCPItemLine* item : Items_) {
        Chart_.removeItem(item);
    }
    Items_.clear();
}

// An index out of range, negative ones included, throws from at() before anything is removed. The
// lines after the deleted one move down by one index.
void TChartLineTool::DeleteLine(int index) {
    QCPItemLine* item = Items_.at(static_cast<size_t>(index));
    Chart_.removeItem(item);
    Items_.erase(Items_.begin() + index);
}

QPen TChartLineTool::LinePen(int index) const {
    return Items_.at(static_cast<size_t>(index))->pen();
}

void TChartLineTool::SetLinePen(int index, const QPen& pen) {
    Items_.at(static_cast<size_t>(index))->setPen(pen);
}

TChartLineTool::TLine TChartLineTool::Line(int index) const {
    const QCPItemLine* item = Items_.at(static_cast<size_t>(index));
    return {item->start->coords().x(), item->start->coords().y(), item->end->coords().x(),
            item->end->coords().y()};
}

// Hides or shows the lines without deleting them, and sets the state that AddLine gives to new
// ones. It does not replot.
void TChartLineTool::SetActive(bool active) {
    Active_ = active;
    for (QCPItemLine* item : Items_) {
        item->setVisible(active);
    }
}

TChartNote::TChartNote(QCustomPlot* chart) : QCPItemText(chart) {
    // Above the curves, so that a curve drawn after the note crosses no line of
    // its text.
    static const QString notes = QStringLiteral("notes");
    // Layer names are unique within a plot, so the first note creates the layer and later ones
    // find it.
    if (chart && !chart->layer(notes))
        chart->addLayer(notes, chart->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    if (chart && chart->layer(notes))
        setLayer(notes);
    // The position is a fraction of the viewport, so a note keeps its relative place when the plot
    // is resized: 0.40, 0.15 is 40% from the left and 15% from the top.
    position->setType(QCPItemPosition::ptViewportRatio);
    setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextAlignment(Qt::AlignLeft);
    setPadding(QMargins(4, 3, 4, 3));
    setPen(QPen(Qt::black));
    setBrush(Qt::white);
    setSelectable(false);
}

// Sets where the arrow's head points, in percent of the viewport; the tail follows the note.
// Without this call no arrow is drawn.
void TChartNote::SetArrow(int leftPercent, int topPercent) {
    Arrow_ = std::make_pair(leftPercent, topPercent);
}

// Works out the box, font and shift with which the note fits into its clip rectangle, and changes
// nothing on the item. Both draw and the hit test rely on it, so a press meets the box where the
// user sees it.
TChartNote::TPlacement TChartNote::Placement() const {
    TPlacement placed{{}, mainFont(), {}};
    const QCustomPlot* plot = parentPlot();
    const QPointF anchor = position->pixelPosition();
    const QRectF room = clipRect();
    const auto boxOf = [&](const QFont& font) {
        const QRect text =
            QFontMetrics(font, plot)
                .boundingRect(0, 0, 0, 0, Qt::TextDontClip | textAlignment(), this->text());
        const QRectF box = QRectF(text).adjusted(-padding().left(), -padding().top(),
                                                 padding().right(), padding().bottom());
        return QRectF(getTextDrawPoint(anchor, box, positionAlignment()), box.size());
    };
    placed.Box = boxOf(placed.Font);
    // The least font a note shrinks to; below it the box stays larger than the room.
    constexpr double leastPoints = 6;
    // Shrinks by half a point until the box fits or the next step would go below the least size: a
    // 7 point font can go to 6.5 and 6 and stops there.
    while (!room.isEmpty() &&
           (placed.Box.width() > room.width() || placed.Box.height() > room.height())) {
        QFont smaller = placed.Font;
        const double points = smaller.pointSizeF();
        // A font sized in pixels reports a point size of -1 and is left as it is.
        if (points <= 0 || points - 0.5 < leastPoints)
            break;
        smaller.setPointSizeF(points - 0.5);
        placed.Font = smaller;
        placed.Box = boxOf(smaller);
    }
    // The box is computed without rotation, so a rotated note is not shifted by it.
    if (room.isEmpty() || rotation() != 0)
        return placed;
    // Back inside from the right and the bottom; the left and top edges win
    // for a box larger than the room.
    QPointF shift(0, 0);
    // In a room from 0 to 100, a box from 90 to 150 shifts by -50. One from 10 to 130 would shift
    // by -30 and start at -20, so the left edge test changes that to -10 and the overflow stays on
    // the right.
    if (placed.Box.right() > room.right())
        shift.rx() = room.right() - placed.Box.right();
    if (placed.Box.left() + shift.x() < room.left())
        shift.rx() = room.left() - placed.Box.left();
    if (placed.Box.bottom() > room.bottom())
        shift.ry() = room.bottom() - placed.Box.bottom();
    if (placed.Box.top() + shift.y() < room.top())
        shift.ry() = room.top() - placed.Box.top();
    placed.Box.translate(shift);
    placed.Offset = shift;
    return placed;
}

// Moves the item and changes its font for the time of drawing, since QCPItemText::draw reads both
// from the item itself.
void TChartNote::draw(QCPPainter* painter) {
    // Drawn where it fits: the stored place and font come back after drawing,
    // so that a larger plot shows the note where it was put.
    const TPlacement placed = parentPlot() ? Placement() : TPlacement{{}, mainFont(), {}};
    const QPointF stored = position->coords();
    const QFont storedFont = font();
    const bool moved = !placed.Offset.isNull() || placed.Font != storedFont;
    if (moved) {
        position->setPixelPosition(position->pixelPosition() + placed.Offset);
        setFont(placed.Font);
    }
    DrawArrowAndText(painter);
    if (moved) {
        // The saved coordinates are put back directly; converting back from pixels could let the
        // note creep by rounding with each drawing.
        position->setCoords(stored);
        setFont(storedFont);
    }
}

// The arrow is painted first, so the filled text box lies over its tail. The tail starts at the
// middle of the box's left side and so follows the shift made in draw.
void TChartNote::DrawArrowAndText(QCPPainter* painter) {
    if (Arrow_ && parentPlot()) {
        const QRect view = parentPlot()->viewport();
        // A percentage of 25 in a viewport 800 pixels wide puts the head 200 pixels from its left
        // edge.
        const QPointF head(view.left() + view.width() * Arrow_->first / 100.0,
                           view.top() + view.height() * Arrow_->second / 100.0);
        const QPointF tail = left->pixelPosition();
        painter->setPen(QPen(QColor(128, 255, 0), 2, Qt::SolidLine, Qt::SquareCap));
        painter->drawLine(tail, head);
        const QCPLineEnding ending(QCPLineEnding::esSpikeArrow, 10, 10);
        ending.draw(painter, QCPVector2D(head), QCPVector2D(head - tail));
    }
    QCPItemText::draw(painter);
}

// ---- The chart --------------------------------------------------------------

TBaseChart::TBaseChart(QWidget* parent, TChartContext* context)
    : QCustomPlot(parent), FittedLines(*this, QPen(QColor(0x0A, 0x83, 0x2E), 1)),
      SlopeLines(*this, QPen(Qt::red, 1)), ReferenceLines(*this, QPen(Qt::green, 1)),
      Context_(context ? context : &DefaultChartContext()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPlottingHints(QCP::phCacheLabels | QCP::phFastPolylines);
    // Dragging, wheel zoom and selection by QCustomPlot are switched off; notes and tools get the
    // mouse through the event handlers below, and zooming by rectangle waits for SetZoomAllowed.
    setInteractions(QCP::Interactions());
    setSelectionRectMode(QCP::srmNone);
    selectionRect()->setPen(QPen(Qt::black, 1, Qt::DotLine));
    selectionRect()->setBrush(Qt::NoBrush);

    // The title above the axis rect; subtitle and foot are kept as texts.
    plotLayout()->insertRow(0);
    Title_ = new QCPTextElement(this, QString());
    plotLayout()->addElement(0, 0, Title_);

    // Legend: hidden, framed off, check boxes replaced by a click (later tools).
    legend->setVisible(false);
    legend->setBorderPen(Qt::NoPen);
    legend->setIconSize(10, 10);

    // Axes: the four axis lines frame the plot; labels on the left and bottom.
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
        axis->setVisible(true);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->grid()->setVisible(false);
        axis->grid()->setSubGridVisible(false);
        MakeLinearAxis(axis);
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(4);
        axis->setSubTickLength(0, 0);
    }
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setTickLabels(false);
        axis->setTicks(false);
    }
    // A zoom rectangle sets both vertical axes, so curves on the right axis keep in step with
    // those on the left.
    axisRect()->setRangeZoomAxes(QList<QCPAxis*>{xAxis}, QList<QCPAxis*>{yAxis, yAxis2});

    // Has to exist before LoadChartConfig, which sets its brush, font and colour. It is not
    // entered in Notes_, so the deletion of notes leaves it alone.
    ResultAnnotation = new TChartNote(this);
    ResultAnnotation->position->setCoords(0.40, 0.15);
    ResultAnnotation->Tag = 0;
    ResultAnnotation->setVisible(false);

    LoadChartConfig();
    LiveCharts().insert(this);

    // The unique_ptr members own the tools; the raw pointers set below are just views of them and
    // must not be deleted.
    ColorBand_ = std::make_unique<TTavixColorBand>(*this);
    NoColorBand_ = std::make_unique<TTavixNoColorBand>(*this);
    RegressTool_ = std::make_unique<TSelectDotsRegressEx>(*this);
    AreaSelectTool_ = std::make_unique<TMarkedAreaEx>(*this);
    ColorBand = ColorBand_.get();
    NoColorBand = NoColorBand_.get();
    RegressTool = RegressTool_.get();
    AreaSelectTool = AreaSelectTool_.get();
}

// Cuts the links from series and tools back to this plot before its parts go, so that objects
// living longer do not call into a destroyed plot.
TBaseChart::~TBaseChart() {
    LiveCharts().erase(this);
    // The series wrappers outlive no plot: they let go of their plottables.
    for (TBaseSeries* series : std::vector<TBaseSeries*>(Series_)) {
        series->Chart_ = nullptr;
    }
    // Tools that outlive the plot (or go after it) no longer leave its chain.
    for (TChartTool* tool : Tools_) {
        // With the owner cleared, ~TChartTool skips RemoveTool, also for the plot's own tools that
        // are reset below.
        tool->ChainOwner_ = nullptr;
    }
    Tools_.clear();
    // The body of a destructor runs before the base class's, so the tools are freed while the
    // QCustomPlot part still exists.
    AreaSelectTool_.reset();
    RegressTool_.reset();
    ColorBand_.reset();
    NoColorBand_.reset();
}

// Leaves the chain on destruction, as Tools_ holds plain pointers and the next mouse event would
// otherwise use a dead one.
TChartTool::~TChartTool() {
    if (ChainOwner_) {
        ChainOwner_->RemoveTool(this);
    }
}

int TBaseChart::ChartTypeId() const {
    return GetChartTypeId(ChartClassName());
}

// Null means the shared default context. The plot keeps the pointer and does not delete it, so the
// context must live as long as the plot uses it.
void TBaseChart::SetContext(TChartContext* context) {
    Context_ = context ? context : &DefaultChartContext();
}

// A tool is in one chain at a time: joining a second plot takes it out of the first. Adding it
// twice or adding null has no effect. The order of adding is the order in which tools are offered
// mouse events.
void TBaseChart::AddTool(TChartTool* tool) {
    if (tool && std::find(Tools_.begin(), Tools_.end(), tool) == Tools_.end()) {
        if (tool->ChainOwner_ && tool->ChainOwner_ != this) {
            tool->ChainOwner_->RemoveTool(tool);
        }
        tool->ChainOwner_ = this;
        Tools_.push_back(tool);
    }
}

void TBaseChart::RemoveTool(TChartTool* tool) {
    if (tool && tool->ChainOwner_ == this) {
        tool->ChainOwner_ = nullptr;
    }
    Tools_.erase(std::remove(Tools_.begin(), Tools_.end(), tool), Tools_.end());
}

// ---- Fits -------------------------------------------------------------------

std::pair<double, double> TBaseChart::Fit(int n, const TaryDouble& x, const TaryDouble& y) {
    if (n < 1 || x.size() <= static_cast<size_t>(n) || y.size() <= static_cast<size_t>(n)) {
        return {0, 0};
    }
    // The copy ends after index n, so longer arrays are cut: n = 3 copies slots 0 to 3.
    const TaryDouble xs(x.begin(), x.begin() + n + 1);
    const TaryDouble ys(y.begin(), y.begin() + n + 1);
    double slope = 0;
    double intercept = 0;
    if (!FitStraightLine(xs, ys, 0, slope, intercept)) {
        return {0, 0};
    }
    return {slope, intercept};
}

namespace {

// Points From..To of two arrays as new 1-based arrays (empty when out of range).
bool CopyRange(int from, int to, const TaryDouble& x, const TaryDouble& y, TaryDouble& xs,
               TaryDouble& ys) {
    if (from < 1 || to < from || x.size() <= static_cast<size_t>(to) ||
        y.size() <= static_cast<size_t>(to)) {
        return false;
    }
    // Slot 0 is filled first to keep the result 1-based: from 2 to 4 gives the filler followed by
    // x[2], x[3] and x[4], at indices 1 to 3.
    xs.assign(1, 0.0);
    ys.assign(1, 0.0);
    xs.insert(xs.end(), x.begin() + from, x.begin() + to + 1);
    ys.insert(ys.end(), y.begin() + from, y.begin() + to + 1);
    return true;
}

} // namespace

// Renumbers the range from 1 and fits its to - from + 1 points; an invalid range gives 0, as a
// failed fit does.
double TBaseChart::ArrayRangeIntercept(int from, int to, const TaryDouble& x, const TaryDouble& y) {
    TaryDouble xs, ys;
    return CopyRange(from, to, x, y, xs, ys) ? Fit(to - from + 1, xs, ys).second : 0;
}

double TBaseChart::ArrayRangeSlope(int from, int to, const TaryDouble& x, const TaryDouble& y) {
    TaryDouble xs, ys;
    return CopyRange(from, to, x, y, xs, ys) ? Fit(to - from + 1, xs, ys).first : 0;
}

// Fits entries of a record after putting them through the transforms that RecordArrays supplies
// with the arrays. The range has to lie within both the record's count and the arrays' sizes, else
// the result is {0, 0}.
std::pair<double, double> TBaseChart::RecordFit(int from, int to, const TData& record) const {
    const TRecordArrays a = RecordArrays(record);
    if (!a.X || !a.Y || !a.Transform.X || !a.Transform.Y || from < 1 || to < from ||
        to > record.Count || a.X->size() <= static_cast<size_t>(to) ||
        a.Y->size() <= static_cast<size_t>(to)) {
        return {0, 0};
    }
    TaryDouble xs(1, 0.0), ys(1, 0.0);
    for (int i = from; i <= to; ++i) {
        xs.push_back(a.Transform.X((*a.X)[static_cast<size_t>(i)]));
        ys.push_back(a.Transform.Y((*a.Y)[static_cast<size_t>(i)]));
    }
    double slope = 0, b = 0;
    if (!FitStraightLine(xs, ys, 0, slope, b)) {
        return {0, 0};
    }
    // For a power law the line was fitted to logarithms, so its intercept is raised back to the
    // factor before x: b = 2 gives 100. The slope is the exponent and stays.
    return {slope, a.Transform.PowerLaw ? std::pow(10.0, b) : b};
}

// Like RecordFit, but for plain arrays and the plot's own transform. A count that is too large is
// cut to the data instead of being refused: n = 10 with arrays of 6 elements uses points 1 to 5.
std::pair<double, double> TBaseChart::TransformedFit(int n, const TaryDouble& x,
                                                     const TaryDouble& y) const {
    const TFitTransform t = PlotTransform();
    if (!t.X || !t.Y) {
        return {0, 0};
    }
    TaryDouble xs(1, 0.0), ys(1, 0.0);
    for (size_t i = 1; i <= static_cast<size_t>(std::max(n, 0)) && i < x.size() && i < y.size();
         ++i) {
        xs.push_back(t.X(x[i]));
        ys.push_back(t.Y(y[i]));
    }
    double slope = 0, b = 0;
    if (!FitStraightLine(xs, ys, 0, slope, b)) {
        return {0, 0};
    }
    return {slope, t.PowerLaw ? std::pow(10.0, b) : b};
}

// Takes one half of the fit; RangeSlope takes the other and computes the whole fit again, as do
// the other intercept and slope pairs.
double TBaseChart::RangeIntercept(int from, int to, const TData& record) {
    return RecordFit(from, to, record).second;
}

double TBaseChart::RangeSlope(int from, int to, const TData& record) {
    return RecordFit(from, to, record).first;
}

double TBaseChart::PlotIntercept(int n, const TaryDouble& x, const TaryDouble& y) {
    return TransformedFit(n, x, y).second;
}

double TBaseChart::PlotSlope(int n, const TaryDouble& x, const TaryDouble& y) {
    return TransformedFit(n, x, y).first;
}

double TBaseChart::ArrayIntercept(int n, const TaryDouble& x, const TaryDouble& y) {
    return Fit(n, x, y).second;
}

double TBaseChart::ArraySlope(int n, const TaryDouble& x, const TaryDouble& y) {
    return Fit(n, x, y).first;
}

void TBaseChart::DrawReferenceLines(double, double) {}

// Leaves the axes alone and answers false, so a caller can tell that no range was set.
bool TBaseChart::SetAxesRange(double, double, double, double) {
    return false;
}

// ---- Look -------------------------------------------------------------------

void TBaseChart::LoadChartConfig() {
    const TChartConfig& c = LoadChartConfigFile();
    setBackground(c.Background);
    axisRect()->setBackground(c.Background);
    Title_->setFont(MakeChartFont(c.Title, Title_->font()));
    Title_->setTextColor(c.Title.Color);
    const std::pair<QCPAxis*, const TChartFontSpec*> titles[] = {
        {yAxis, &c.LeftAxisTitle}, {xAxis, &c.BottomAxisTitle}, {yAxis2, &c.RightAxisTitle}};
    for (const auto& [axis, spec] : titles) {
        axis->setLabelFont(MakeChartFont(*spec, axis->labelFont()));
        axis->setLabelColor(spec->Color);
    }
    for (QCPAxis* axis : {yAxis, xAxis, yAxis2}) {
        axis->setTickLabelFont(MakeChartFont(c.AxisLabels, axis->tickLabelFont()));
        axis->setTickLabelColor(c.AxisLabels.Color);
    }
    legend->setBrush(c.LegendBackground);
    legend->setFont(MakeChartFont(c.Legend, legend->font()));
    legend->setTextColor(c.Legend.Color);
    // The setting is a percentage of transparency, whereas Qt wants opacity from 0 to 1: 30 gives
    // 0.7, and anything above 100 is clamped to 0.
    QColor box = c.LabelBackground;
    if (c.LabelTransparent) {
        box.setAlphaF(std::clamp(1.0 - c.LabelTransparency / 100.0, 0.0, 1.0));
    }
    ResultAnnotation->setBrush(box);
    ResultAnnotation->setFont(MakeChartFont(c.Label, ResultAnnotation->font()));
    ResultAnnotation->setColor(c.Label.Color);
}

void TBaseChart::ApplyCoordinate(const TCoordinate& coordinate, const std::string& name,
                                 const std::string& value) {
    SubTitle_ =
        QString::fromStdString(coordinate.SubTitles.SubTitle1 + name + std::string(15, ' ') +
                               coordinate.SubTitles.SubTitle2 + value);
    // Without titles for the coordinate, the units, axis labels and main title stay as they were;
    // the subtitle has been replaced by then.
    if (const std::optional<TChartTitleRecord> titles = CoordinateTitles(coordinate)) {
        const TAxisUnits units = CoordinateAxisUnits(coordinate);
        SetAxisUnit(xAxis, units.Bottom);
        SetAxisUnit(xAxis2, units.Bottom);
        SetAxisUnit(yAxis, units.Left);
        // A right axis without labels of its own mirrors the left one, so it takes the left unit
        // too.
        SetAxisUnit(yAxis2, yAxis2->tickLabels() ? units.Right : units.Left);
        xAxis->setLabel(QString::fromStdString(titles->Bottom));
        yAxis->setLabel(QString::fromStdString(titles->Left));
        // The right axis is titled where it carries labels (the history plot).
        if (yAxis2->tickLabels()) {
            yAxis2->setLabel(QString::fromStdString(titles->Right));
        }
        // Remembered so that ShowCoordinateTitle can bring it back after SetTitleText has shown
        // something else.
        CoordinateTitle_ = QString::fromStdString(titles->Title);
        SetTitleText(*CoordinateTitle_);
    }
    // The cast gives null for a bottom axis with another kind of ticker, which has no such flag to
    // set.
    if (auto* ticker = dynamic_cast<TLogAxisTicker*>(xAxis->ticker().data()))
        ticker->Reciprocal = ShowsTimeFunction() && coordinate.Number == 2;
}

// The left axis normally carries the pressure unit. For coordinate number 5 of the context it
// shows pressure per rate, so the factors are divided: 6 and 2 give 3. A rate unit that is not
// usable leaves the pressure factor alone. Right keeps its default here.
TBaseChart::TAxisUnits TBaseChart::CoordinateAxisUnits(const TCoordinate& coordinate) const {
    TAxisUnits units;
    units.Bottom = coordinate.TimeUnit;
    units.Left = coordinate.PressureUnit;
    if (Context().CoordinateNumber == 5 && IsUsableUnit(coordinate.RateUnit)) {
        units.Left.UnitFactor /= coordinate.RateUnit.UnitFactor;
    }
    return units;
}

void TBaseChart::SetDottedGrid(bool shown) {
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(shown);
        // A pen of width 0 is cosmetic in Qt: one pixel wide at any scale.
        axis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
    }
    replot(rpQueuedReplot);
}

QString TBaseChart::TitleText() const {
    return Title_->text();
}

void TBaseChart::SetTitleText(const QString& text) {
    Title_->setText(text);
}

void TBaseChart::ShowCoordinateTitle() {
    if (CoordinateTitle_) {
        SetTitleText(*CoordinateTitle_);
    }
}

namespace {

// Sizes of 0 or less mean that none is configured and keep the font's present size; Qt would
// refuse them with a warning.
void SetPointSize(QFont& font, int size) {
    if (size > 0) {
        font.setPointSize(size);
    }
}

// Changes sizes alone, by copying each font, resizing the copy and setting it back; family and
// style stay as LoadChartConfig left them.
void ApplySizes(TBaseChart& chart, const TChartFontSettings& s, int labelBoxSize) {
    QFont title = chart.TitleElement()->font();
    SetPointSize(title, s.Title.Size);
    chart.TitleElement()->setFont(title);
    const std::pair<QCPAxis*, int> axes[] = {{chart.yAxis, s.LeftAxisTitle.Size},
                                             {chart.xAxis, s.BottomAxisTitle.Size},
                                             {chart.yAxis2, s.RightAxisTitle.Size}};
    for (const auto& [axis, size] : axes) {
        QFont f = axis->labelFont();
        SetPointSize(f, size);
        axis->setLabelFont(f);
        QFont labels = axis->tickLabelFont();
        SetPointSize(labels, s.AxisLabels.Size);
        axis->setTickLabelFont(labels);
    }
    QFont legend = chart.legend->font();
    SetPointSize(legend, s.Legend.Size);
    chart.legend->setFont(legend);
    QFont box = chart.ResultAnnotation->font();
    SetPointSize(box, labelBoxSize);
    chart.ResultAnnotation->setFont(box);
}

// The size of the result box's font: [ChartLabelSetting] Size, default 12.
int LabelBoxSize(bool compact) {
    const TChartConfig& c = LoadChartConfigFile();
    const int stored = c.Label.Size > 0 ? c.Label.Size : 12;
    // The compact size is 3 points smaller but at least 9: 12 gives 9, 13 gives 10 and 20 gives
    // 17.
    return compact ? (stored < 13 ? 9 : stored - 3) : stored;
}

} // namespace

// Notes which set of sizes is in use, so that Restyle can apply the same one again.
void TBaseChart::ApplyFontSizes() {
    FontSizes_ = TFontSizes::Full;
    ApplySizes(*this, LoadChartFontSizes(true), LabelBoxSize(false));
}

void TBaseChart::ApplyCompactFontSizes() {
    FontSizes_ = TFontSizes::Compact;
    ApplySizes(*this, LoadChartFontSizes(false), LabelBoxSize(true));
    // A quarter of the configured space, but at least 2 pixels: 20 gives 5, and 4 gives 2.
    xAxis->setTickLabelPadding(std::max(2, LoadChartConfigFile().CompactBottomLabelSpace / 4));
}

// Spreads the configured number of labels over the present range: 6 labels on 0 to 10 enclose 5
// intervals, so the increment is 2. It has to run again when a range changes. Log axes keep both
// their ticks and their format.
void TBaseChart::ApplyAxisIncrements() {
    const TAxisLabelSettings& labels = Context().AxisLabels;
    const auto apply = [](QCPAxis* axis, int count, const std::string& format) {
        if (IsLogAxis(axis)) {
            return;
        }
        // With fewer than two labels there is no interval: the increment stays.
        if (count >= 2) {
            SetAxisIncrement(axis, axis->range().size() / (count - 1));
        }
        SetAxisValueFormat(axis, format);
    };
    apply(yAxis, labels.Left, labels.LeftFormat);
    apply(xAxis, labels.Bottom, labels.BottomFormat);
}

void TBaseChart::Restyle() {
    LoadChartConfig();
    // LoadChartConfig has just reset the fonts, so the sizes last chosen are applied again; a plot
    // that has had neither set keeps the fonts as loaded.
    if (FontSizes_ == TFontSizes::Full) {
        ApplyFontSizes();
    } else if (FontSizes_ == TFontSizes::Compact) {
        ApplyCompactFontSizes();
    }
    const TAxisLabelSettings& labels = LoadChartConfigFile().AxisLabelSettings;
    if (!(Context().AxisLabels == labels)) {
        Context().AxisLabels = labels;
        ApplyAxisIncrements();
    }
    for (TBaseSeries* series : Series_) {
        series->ApplyStyle();
    }
    replot(rpQueuedReplot);
}

// Must run on the GUI thread. Restyle must not destroy a plot, since that would erase an entry
// from the set being walked here.
void RestyleOpenCharts() {
    for (TBaseChart* chart : LiveCharts()) {
        chart->Restyle();
    }
}

// ---- Notes ------------------------------------------------------------------

int TBaseChart::AddNote(TChartNote* note) {
    if (note->Tag == -1) {
        note->Tag = MaxNoteId() + 1;
    }
    Notes_.push_back(note);
    return static_cast<int>(Notes_.size()) - 1;
}

TChartNote* TBaseChart::GetNote(int index) const {
    return Notes_.at(static_cast<size_t>(index));
}

// Gives 0 for an empty list, so the first numbered note gets 1.
int TBaseChart::MaxNoteId() const {
    int highest = std::numeric_limits<int>::min();
    for (const TChartNote* note : Notes_) {
        highest = std::max(highest, note->Tag);
    }
    return Notes_.empty() || highest == -1 ? 0 : highest;
}

// Goes from the last note to the first. Each row callback runs while its note is still alive and
// listed; after that the note leaves the list and removeItem deletes it.
void TBaseChart::DeleteAllNotes() {
    while (!Notes_.empty()) {
        TChartNote* note = Notes_.back();
        note->setVisible(false);
        if (OnDeleteNoteRow) {
            OnDeleteNoteRow(*this, note->Tag);
        }
        Notes_.pop_back();
        removeItem(note);
        // Either pointer could refer to the note just deleted, so both are dropped before the next
        // callback can lead back to them.
        Selected_ = nullptr;
        Dragged_ = nullptr;
    }
    SlopeLines.DeleteLines();
    replot(rpQueuedReplot);
}

// Deletes the notes quietly: no row callbacks, no replot, and the slope lines stay.
void TBaseChart::FreeNotes() {
    for (TChartNote* note : Notes_)
        removeItem(note);
    Notes_.clear();
    Selected_ = nullptr;
    Dragged_ = nullptr;
}

// Finds the note by its Tag, so tags should be unique; with two alike the first in the list goes.
// Without a selection nothing happens.
void TBaseChart::DeleteSelectedNote() {
    if (!Selected_) {
        return;
    }
    auto it = std::find_if(Notes_.begin(), Notes_.end(),
                           [&](const TChartNote* note) { return note->Tag == Selected_->Tag; });
    if (it == Notes_.end()) {
        return;
    }
    TChartNote* note = *it;
    if (OnDeleteNoteRow) {
        // The callback must not change the list of notes, because the iterator found above is used
        // again after it returns.
        OnDeleteNoteRow(*this, note->Tag);
    }
    Notes_.erase(it);
    removeItem(note);
    Selected_ = nullptr;
    Dragged_ = nullptr;
    replot(rpQueuedReplot);
}

void TBaseChart::SelectNote(TChartNote* note) {
    // hasItem compares pointers, so a selected note that has been removed from the plot meanwhile
    // is not touched.
    if (Selected_ && Selected_ != note && hasItem(Selected_)) {
        Selected_->setPen(QPen(Qt::black));
    }
    Selected_ = note;
    if (note) {
        // A picked note is drawn with a thicker outline instead of a shadow.
        note->setPen(QPen(Qt::black, 2));
    }
}

// ---- Point tools -------------------------------------------------------------

bool TBaseChart::FitSelectedPoints(const TBaseSeries& series, const std::vector<int>& points,
                                   TPickedFit& fit) {
    if (points.size() < 2) {
        return false;
    }
    // Series points count from 0 and the fit's arrays from 1, hence the filler element.
    TaryDouble x(1, 0.0), y(1, 0.0);
    for (int index : points) {
        if (index < 0 || index >= series.Count()) {
            return false;
        }
        x.push_back(series.XValues()[static_cast<size_t>(index)]);
        y.push_back(series.YValues()[static_cast<size_t>(index)]);
    }
    const int n = static_cast<int>(points.size());
    fit.Slope = ArraySlope(n, x, y);
    fit.Intercept = ArrayIntercept(n, x, y);
    AddFitLine(fit.Slope, fit.Intercept);
    if (series.Count() > 0) {
        fit.LastValue = series.YValues().back();
    }
    return true;
}

// Builds the text for one point, short for MarksTipMode 0 and with a line per axis otherwise. An
// index outside the series gives an empty text.
std::string TBaseChart::MarksTipText(const TBaseSeries& series, int point) const {
    if (point < 0 || point >= series.Count()) {
        return {};
    }
    const TChartContext& c = Context();
    const double xv = series.XValues()[static_cast<size_t>(point)];
    const double yv = series.YValues()[static_cast<size_t>(point)];
    // The point as its axes show it (in the unit system's units).
    std::string x = FormatFloatCompact("%.2f", AxisShownValue(series.KeyAxis(), xv));
    const std::string y = FormatFloatCompact("%.2f", AxisShownValue(series.ValueAxis(), yv));
    if (c.TimeAsDate) {
        // The point's time as its date and time, when the plot knows it.
        if (const std::optional<double> days = PointDate(series, point);
            days && std::isfinite(*days) && std::fabs(*days) < 1e7) {
            x = QDateTime::fromMSecsSinceEpoch(
                    static_cast<qint64>(std::llround(*days * 86400000.0)), Qt::UTC)
                    .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
                    .toStdString();
        }
    }
    if (MarksTipMode == 0) {
        return "(" + series.Title() + "," + x + "," + y + ")";
    }
    std::string text = series.Title() + "\r\nX Axis = " + x + "\r\nY Axis = " + y;
    if (c.ModelCurrent && c.HasPeriodStart) {
        // The elapsed time: the x value on the log-log plot of elapsed time, else
        // the time of the point's record entry since the period's start.
        double dt = 0;
        if (std::string_view(ChartClassName()) == "TYYCSDSTChart" && c.CoordinateNumber == 1) {
            dt = xv;
        } else if (const std::optional<double> t = PointTime(series, point)) {
            dt = *t - c.PeriodStartTime;
        }
        // The radius line is left out when no time was found, as dt is then still 0, and for
        // points at or before the period's start.
        if (dt > 0) {
            const double ri = RadiusOfInvestigation(c.Permeability, dt, c.Porosity, c.Viscosity,
                                                    c.TotalCompressibility);
            if (std::isfinite(ri)) {
                // The radius (m) in the unit system's length unit.
                text += "\r\nri = " + ShownText(UnitOf("17.17", ActiveUnitSystem()), ri, 4);
            }
        }
    }
    return text;
}

// Looks up a measured point's time in the context. SourceIndex counts from 1, as does PointTimes,
// so 0 or less means the point has no entry.
std::optional<double> TBaseChart::PointTime(const TBaseSeries& series, int point) const {
    const TChartContext& c = Context();
    if (!series.IsMeasured() || !c.PointTimes || point < 0 || point >= series.Count()) {
        return std::nullopt;
    }
    const int source = series.SourceIndex(point);
    if (source < 1 || static_cast<size_t>(source) >= c.PointTimes->size()) {
        return std::nullopt;
    }
    return (*c.PointTimes)[static_cast<size_t>(source)];
}

// The start is in days and the point's time in hours: a start of 100 and a time of 36 give 101.5.
std::optional<double> TBaseChart::PointDate(const TBaseSeries& series, int point) const {
    const std::optional<double> start = Context().TestStartDays;
    const std::optional<double> t = start ? PointTime(series, point) : std::nullopt;
    if (!t) {
        return std::nullopt;
    }
    return *start + *t / 24.0;
}

// Looks for the visible series nearest to the mouse, less than 6 pixels away, and shows its tip;
// when none is that near, the tip is hidden.
void TBaseChart::ShowMarksTip(QMouseEvent* event) {
    const QPointF pos = event->position();
    double best = 6; // pixels
    const TBaseSeries* hit = nullptr;
    int hitPoint = -1;
    for (const TBaseSeries* series : Series_) {
        QCPAbstractPlottable* plottable = series->Plottable();
        if (!plottable || !plottable->visible()) {
            continue;
        }
        QVariant details;
        const double d = plottable->selectTest(pos, false, &details);
        // A negative distance means no hit. Each hit lowers the bound, and of two series equally
        // near the first one wins.
        if (d < 0 || d >= best) {
            continue;
        }
        const QCPDataSelection selection = details.value<QCPDataSelection>();
        if (selection.isEmpty()) {
            continue;
        }
        int index = selection.dataRange().begin();
        if (auto* curve = qobject_cast<QCPCurve*>(plottable)) {
            // A curve's data is sorted by its parameter t, and t is what carries the point's
            // number in the series.
            index = static_cast<int>(std::lround((curve->data()->constBegin() + index)->t));
        }
        best = d;
        hit = series;
        hitPoint = index;
    }
    if (hit && dynamic_cast<const TFlowLineSeries*>(hit)) {
        // The rate line reads out where the mouse is, not its corner points.
        const double x = hit->KeyAxis()->pixelToCoord(pos.x());
        const double y = hit->ValueAxis()->pixelToCoord(pos.y());
        QToolTip::showText(
            event->globalPosition().toPoint(),
            QString::fromStdString(hit->Title() + "\r\n" +
                                   FormatPrintf("%.15g", AxisShownValue(hit->KeyAxis(), x)) + " " +
                                   FormatPrintf("%.15g", AxisShownValue(hit->ValueAxis(), y))),
            this);
    } else if (hit) {
        if (Context().BeforeMarksTip) {
            // Runs before the text is built, so whatever it changes in the context already shows
            // in this tip.
            Context().BeforeMarksTip(Context());
        }
        QToolTip::showText(event->globalPosition().toPoint(),
                           QString::fromStdString(MarksTipText(*hit, hitPoint)), this);
    } else {
        QToolTip::hideText();
    }
}

// ---- Zoom -------------------------------------------------------------------

void TBaseChart::SetZoomAllowed(bool allowed) {
    ZoomAllowed_ = allowed;
    setSelectionRectMode(allowed ? QCP::srmZoom : QCP::srmNone);
}

// Called by QCustomPlot when a zoom rectangle is finished. The base class sets the new ranges, so
// OnZoom comes after it and sees them.
void TBaseChart::processRectZoom(QRect rect, QMouseEvent* event) {
    if (!ZoomAllowed_) {
        return;
    }
    // A rectangle dragged to the left undoes the zoom.
    if (rect.width() < 0 || rect.height() < 0) {
        UndoZoom();
        return;
    }
    // The ranges are saved at the first zoom alone: after zooming in three times, one undo goes
    // back to the view before the first.
    if (!Zoomed_) {
        SavedX_ = xAxis->range();
        SavedY_ = yAxis->range();
        SavedY2_ = yAxis2->range();
        Zoomed_ = true;
    }
    QCustomPlot::processRectZoom(rect, event);
    OnZoom();
    replot(rpQueuedReplot);
}

// The hook and the replot also run when nothing was zoomed, so OnUndoZoom must cope with being
// called at any time.
void TBaseChart::UndoZoom() {
    if (Zoomed_) {
        xAxis->setRange(SavedX_);
        yAxis->setRange(SavedY_);
        yAxis2->setRange(SavedY2_);
        Zoomed_ = false;
    }
    OnUndoZoom();
    replot(rpQueuedReplot);
}

// Both hooks run after the ranges have been set and before the queued replot is drawn, so axis
// changes made in them appear in the same drawing.
void TBaseChart::OnZoom() {}
void TBaseChart::OnUndoZoom() {}

// Reads the ranges as they are now, so it belongs after the zoom, for instance in OnZoom.
void TBaseChart::ZoomRecomputeLabels() {
    SetAxisByTickLabels(*this, yAxis, 3, 7, yAxis->range().lower, yAxis->range().upper);
    SetAxisByTickLabels(*this, xAxis, 5, 10, xAxis->range().lower, xAxis->range().upper);
}

void TBaseChart::ZoomRecomputeLabels3() {
    ZoomRecomputeLabels();
    SetAxisByTickLabels(*this, yAxis2, 5, 10, yAxis2->range().lower, yAxis2->range().upper);
}

// Finds the extents of the measured data. Without series it returns false and leaves the four
// outputs untouched.
bool TBaseChart::GetActualDataExtents(double& xMin, double& xMax, double& yMin,
                                      double& yMax) const {
    if (Series_.empty()) {
        return false;
    }
    const auto widen = [&](const TBaseSeries& s, bool first) {
        WidenExtents(
            s.Count(),
            [&](int i) {
                return std::pair(s.XValues()[static_cast<size_t>(i)],
                                 s.YValues()[static_cast<size_t>(i)]);
            },
            first, xMin, xMax, yMin, yMax);
    };
    // The first series starts the extents whatever its kind; the loop then widens them by
    // non-empty series that are measured or have the marker word in their title.
    widen(*Series_.front(), true);
    for (const TBaseSeries* s : Series_) {
        if (s->Count() > 0 && (s->IsMeasured() || s->Title().find("实际") != std::string::npos)) {
            widen(*s, false);
        }
    }
    return true;
}

// Takes the vertical bounds before the horizontal ones, unlike GetActualDataExtents, so mind the
// order when passing values on.
void TBaseChart::SetLogAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(LogAxisLowerBound(yMin), LogAxisUpperBound(yMax));
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
}

// ---- Mouse ------------------------------------------------------------------

void TBaseChart::StartMouseAction(QMouseEvent*) {}

void TBaseChart::EndMouseAction(QMouseEvent*) {
    setCursor(Qt::ArrowCursor);
    RepaintBands();
}

void TBaseChart::RepaintBands() {
    replot(rpQueuedReplot);
}

namespace {

// Whether a press at `at` takes the note: on its box as drawn or within two
// pixels of it.
bool NoteHit(const TChartNote& note, const QPointF& at) {
    return note.visible() && note.Placement().Box.adjusted(-2, -2, 2, 2).contains(at);
}

} // namespace

// Picks the note under the mouse, selects it and starts a drag. False leaves the press to
// QCustomPlot, for instance to begin a zoom rectangle.
bool TBaseChart::NoteMousePress(QMouseEvent* event) {
    if (!SelectorActive || event->button() != Qt::LeftButton) {
        return false;
    }
    const QPointF at = event->position();
    // The user's notes lie over the result box (made with the plot, drawn first).
    TChartNote* hit = nullptr;
    // Later notes are drawn over earlier ones, so the search runs backwards and finds the one on
    // top.
    for (auto it = Notes_.rbegin(); it != Notes_.rend(); ++it) {
        if (NoteHit(**it, at)) {
            hit = *it;
            break;
        }
    }
    // A press that hits no note passes null here and so clears the selection.
    SelectNote(hit);
    // The result box is dragged but not selected: the note commands (edit,
    // delete) are for the user's notes.
    const bool onResult = !ResultAnnotation->text().isEmpty() && NoteHit(*ResultAnnotation, at);
    Dragged_ = hit ? hit : onResult ? ResultAnnotation : nullptr;
    if (!Dragged_) {
        return false;
    }
    // Keeps the grabbed spot under the mouse: a press at 120, 80 on a note placed at 100, 70 gives
    // 20, 10, and a move to 150, 90 then puts the note at 130, 80.
    DragOffset_ = at - Dragged_->position->pixelPosition();
    replot(rpQueuedReplot);
    return true;
}

// StartMouseAction and the MouseDown signal come first, so they happen even when a tool or note
// takes the press. The first active tool that returns true ends the handling.
void TBaseChart::mousePressEvent(QMouseEvent* event) {
    StartMouseAction(event);
    Q_EMIT MouseDown(event);
    PressPos_ = event->pos();
    // Walks a copy, since a handler may add or remove tools and so change Tools_. A tool removed
    // on the way is still offered this event, so it must not be deleted by an earlier handler that
    // lets the event pass.
    for (TChartTool* tool : std::vector<TChartTool*>(Tools_)) {
        if (tool->Active && tool->MousePress(*this, event)) {
            return;
        }
    }
    if (NoteMousePress(event)) {
        return;
    }
    QCustomPlot::mousePressEvent(event);
}

void TBaseChart::mouseMoveEvent(QMouseEvent* event) {
    if (Dragged_) {
        if (Dragged_ == ResultAnnotation && !ResultBoxHeld_) {
            // From now on the box stays where the user puts it.
            ResultBoxHome_ = ResultBoxHome();
            ResultBoxHeld_ = true;
        }
        Dragged_->position->setPixelPosition(event->position() - DragOffset_);
        replot(rpQueuedReplot);
        return;
    }
    for (TChartTool* tool : std::vector<TChartTool*>(Tools_)) {
        if (tool->Active && tool->MouseMove(*this, event)) {
            return;
        }
    }
    // Tips appear just while no button is down, so they do not get in the way of a rectangle being
    // drawn.
    if (MarksTipActive && event->buttons() == Qt::NoButton) {
        ShowMarksTip(event);
    }
    QCustomPlot::mouseMoveEvent(event);
}

// Ends a drag or passes the release to the tools and then to QCustomPlot. In each case MouseUp and
// EndMouseAction follow, which is why the loop breaks instead of returning.
void TBaseChart::mouseReleaseEvent(QMouseEvent* event) {
    if (Dragged_) {
        // Read before the pointer is cleared. Moving the result box is not reported, as
        // OnNoteChanged concerns the user's notes; for those it also fires after a click without
        // movement.
        const bool note = Dragged_ != ResultAnnotation;
        Dragged_ = nullptr;
        if (note && OnNoteChanged) {
            OnNoteChanged(*this);
        }
    } else {
        bool taken = false;
        for (TChartTool* tool : std::vector<TChartTool*>(Tools_)) {
            if (tool->Active && tool->MouseRelease(*this, event)) {
                taken = true;
                break;
            }
        }
        if (!taken) {
            QCustomPlot::mouseReleaseEvent(event);
        }
    }
    Q_EMIT MouseUp(event);
    EndMouseAction(event);
}

// Notes take no part in double clicks: the active tools are asked in order, then QCustomPlot.
void TBaseChart::mouseDoubleClickEvent(QMouseEvent* event) {
    for (TChartTool* tool : std::vector<TChartTool*>(Tools_)) {
        if (tool->Active && tool->MouseDoubleClick(*this, event)) {
            return;
        }
    }
    QCustomPlot::mouseDoubleClickEvent(event);
}

} // namespace tavix
