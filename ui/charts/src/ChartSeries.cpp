/*
 * Turns arrays of measured or computed values into plottables of a chart. Points pass from
 * LoadFromAnalysisData, which resolves the axis spec into two record arrays, to AddPoints, which
 * drops what cannot be drawn, and on to Rebuild, which picks a QCPGraph or a decimated curve and
 * hands the points over. The decimated curve keeps pointers into its series' vectors and a reduced
 * copy for drawing, so a change to the vectors must be followed by Rebuild. Looks run beside this:
 * ApplyStyle loads a named style section, PointLook or LineLook turns it into a look, and the
 * stored look is applied again whenever the plottable is replaced.
 */
#include "tavix/ui/charts/ChartSeries.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartAxes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace tavix {

// ---- Decimated curve --------------------------------------------------------

TDecimatedCurve::TDecimatedCurve(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPCurve(keyAxis, valueAxis) {}

// Keeps the two pointers without copying, so both vectors must outlive the curve or be replaced by
// another call. The call must also be repeated after the vectors change, because draw() does not
// notice new values by itself.
void TDecimatedCurve::SetFullData(const std::vector<double>* x, const std::vector<double>* y) {
    X_ = x;
    Y_ = y;
    Dirty_ = true;
    UpdateDrawnData();
}

// Fills the curve's own data with what is worth drawing at the present plot size. Few points are
// copied as they are; many are cut down to at most four for each run of neighbours that falls in
// one pixel column.
void TDecimatedCurve::UpdateDrawnData() {
    QCPAxis* key = keyAxis();
    // A missing vector counts as no points, and vectors of unequal length are read up to the
    // shorter one.
    const size_t n = X_ && Y_ ? std::min(X_->size(), Y_->size()) : 0;
    QVector<QCPCurveData> drawn;
    const QRect rect = key ? key->axisRect()->rect() : QRect();
    const int columns =
        key ? (key->orientation() == Qt::Horizontal ? rect.width() : rect.height()) : 0;
    // The axis state is recorded before either way out of the method, so draw() can tell later
    // whether this result still fits.
    LastKeyRange_ = key ? key->range() : QCPRange();
    LastRect_ = rect;
    LastLogKey_ = key && IsLogAxis(key);
    Dirty_ = false;
    const auto add = [&](size_t i) {
        // The point's index serves as the curve parameter, so the line joins the points in their
        // given order even where x runs backwards.
        drawn.append(QCPCurveData(static_cast<double>(i), (*X_)[i], (*Y_)[i]));
    };
    // On a plot 600 pixels wide, up to 2400 points are drawn unreduced and the 2401st starts the
    // reduction. The lower limit of 1 keeps the threshold at 4 for a plot that has no size yet.
    if (n <= static_cast<size_t>(std::max(columns, 1)) * 4) {
        drawn.reserve(static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            add(i);
        }
        data()->set(drawn, true);
        return;
    }
    // Runs of consecutive points in one pixel column keep their first, lowest,
    // highest and last point, in order. Columns beyond the plot on either side
    // are one column each, so the lines into the plot keep their direction.
    const double lowEdge = key->orientation() == Qt::Horizontal ? rect.left() : rect.top();
    // An offset of 12.7 pixels gives column 12, anything before the edge gives -1 and anything
    // beyond the plot gives the column count. The negated test also sends NaN to -1, and limiting
    // the value before the cast keeps huge offsets from overflowing long.
    const auto columnOf = [&](double x) {
        const double px = key->coordToPixel(x) - lowEdge;
        if (!(px >= 0)) {
            return -1L;
        }
        return px >= columns ? static_cast<long>(columns) : static_cast<long>(px);
    };
    size_t start = 0;
    // Element 0 exists here, since fewer than five points have already left through the branch
    // above.
    long column = columnOf((*X_)[0]);
    // Values 5, 9, 2, 7 at indexes 10 to 13 have their high at 11 and their low at 12, so all four
    // are kept as 10, 11, 12, 13. With 5, 6, 7 the low is the first and the high the last, and two
    // points remain.
    const auto flush = [&](size_t first, size_t last) {
        size_t low = first, high = first;
        for (size_t i = first + 1; i <= last; ++i) {
            if ((*Y_)[i] < (*Y_)[low]) {
                low = i;
            }
            if ((*Y_)[i] > (*Y_)[high]) {
                high = i;
            }
        }
        // These four indexes never fall, so equal ones stand side by side and comparing with the
        // previous one is enough to drop repeats. A run of a single point is added once.
        size_t keep[4] = {first, std::min(low, high), std::max(low, high), last};
        size_t previous = SIZE_MAX;
        for (size_t i : keep) {
            if (i != previous) {
                add(i);
                previous = i;
            }
        }
    };
    // The size is a hint and no limit: a curve that turns back enters the same column several
    // times and makes a run each time.
    drawn.reserve(columns * 4 + 16);
    for (size_t i = 1; i < n; ++i) {
        const long c = columnOf((*X_)[i]);
        if (c != column) {
            flush(start, i - 1);
            start = i;
            column = c;
        }
    }
    // The loop closes a run when the next one begins, so the last run has to be closed here.
    flush(start, n - 1);
    data()->set(drawn, true);
}

// Reduces again just before painting when the key range, plot rectangle or key scale has changed
// since the last reduction. The value axis is not compared, because the lowest and highest point
// of a column stay the same at any vertical zoom.
void TDecimatedCurve::draw(QCPPainter* painter) {
    QCPAxis* key = keyAxis();
    if (key && (Dirty_ || key->range() != LastKeyRange_ || key->axisRect()->rect() != LastRect_ ||
                IsLogAxis(key) != LastLogKey_)) {
        UpdateDrawnData();
    }
    QCPCurve::draw(painter);
}

// ---- Series -----------------------------------------------------------------

TBaseSeries::TBaseSeries(TBaseChart& chart, std::string axisSpec, int kind, TDrawing drawing)
    : Chart_(&chart), AxisSpec_(std::move(axisSpec)), Kind_(kind), Drawing_(drawing),
      KeyAxis_(chart.xAxis), ValueAxis_(chart.yAxis) {
    // The chart's list holds bare pointers, so the series must stay at one address until the
    // destructor takes it out again.
    chart.Series_.push_back(this);
    // Creates the plottable at once, still empty, so that the derived constructors have something
    // to apply their look to.
    Rebuild();
}

// Removing the plottable deletes it while X_ and Y_ still exist, since members go after this body.
// A decimated curve therefore never outlives the vectors it points to.
TBaseSeries::~TBaseSeries() {
    if (Chart_) {
        auto& list = Chart_->Series_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (Plottable_) {
            Chart_->removePlottable(Plottable_);
        }
    }
}

const std::string& TBaseSeries::Language() const {
    // A reference is returned, so the fallback for a series without a chart must be static; a
    // local string would be gone on return.
    static const std::string chinese = "chinese";
    return Chart_ ? Chart_->Context().Language : chinese;
}

// Appends the usable pairs up to the shorter length. Source_ records each kept point's index in
// the arrays of this call, so x = {0, 1, 2} with y = {0, 5, NaN} adds one point, (1, 5), with
// source 1.
void TBaseSeries::AddPoints(const TaryDouble& x, const TaryDouble& y) {
    const size_t n = std::min(x.size(), y.size());
    // The scale is read when points are added. Points left out because an axis was logarithmic do
    // not return when it becomes linear; they have to be loaded again.
    const bool logX = KeyAxis_ && IsLogAxis(KeyAxis_);
    const bool logY = ValueAxis_ && IsLogAxis(ValueAxis_);
    X_.reserve(X_.size() + n);
    Y_.reserve(Y_.size() + n);
    Source_.reserve(Source_.size() + n);
    for (size_t i = 0; i < n; ++i) {
        const double xv = x[i];
        const double yv = y[i];
        if (!std::isfinite(xv) || !std::isfinite(yv)) {
            continue;
        }
        // Element 0 of a 1-based array holds 0 and is skipped by this rule.
        if (i == 0 && !(xv > 0 && yv > 0)) {
            continue;
        }
        if ((logX && !(xv > 0)) || (logY && !(yv > 0))) {
            continue;
        }
        // One step backwards settles this until the series is emptied, whatever follows. Equal
        // neighbours do not count: 1, 2, 2, 3 is ascending, 1, 3, 2 is not.
        if (!X_.empty() && xv < X_.back()) {
            Ascending_ = false;
        }
        X_.push_back(xv);
        Y_.push_back(yv);
        Source_.push_back(static_cast<int>(i));
    }
    Rebuild();
}

// An empty series counts as ascending again, so Rebuild may go back from a curve to a graph.
void TBaseSeries::Clear() {
    X_.clear();
    Y_.clear();
    Source_.clear();
    Ascending_ = true;
    Rebuild();
}

namespace {

std::string Upper(std::string s) {
    for (char& c : s) {
        // toupper is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// The record array an axis-spec name reads on its side (nullptr: none).
const TaryDouble* XArray(const TData& r, const std::string& name) {
    // Names must arrive in upper case. The result points into the record, so it is usable only
    // while the record lives.
    if (name == "T")
        return &r.T;
    if (name == "COORDDT")
        return &r.COORDDT;
    if (name == "DT")
        return &r.DT;
    if (name == "QMLDT")
        return &r.QMLDT;
    if (name == "SLPD")
        return &r.SLPD;
    if (name == "SXXLDT")
        return &r.SXXLDT;
    if (name == "XXLDT")
        return &r.XXLDT;
    if (name == "BDSDT")
        return &r.BDSDT;
    return nullptr;
}

// The two sides know different names: "T" means nothing here, just as "P" means nothing to XArray.
const TaryDouble* YArray(const TData& r, const std::string& name) {
    if (name == "P")
        return &r.P;
    if (name == "COORDDP")
        return &r.COORDDP;
    if (name == "DP")
        return &r.DP;
    if (name == "DP_DT")
        return &r.DP_DT;
    if (name == "DPDT_DT")
        return &r.DPDT_DT;
    return nullptr;
}

} // namespace

// Replaces all points by those of the record. The spec "t;dp" reads T against DP; a spec without a
// semicolon names the y side alone and leaves every x at 0.
void TBaseSeries::LoadFromAnalysisData(const TCoordinate& coordinate, const TData& record) {
    const size_t split = AxisSpec_.find(';');
    const std::string xName =
        split == std::string::npos ? std::string() : Upper(AxisSpec_.substr(0, split));
    const std::string yName =
        Upper(split == std::string::npos ? AxisSpec_ : AxisSpec_.substr(split + 1));
    // A negative count is treated as zero. The arrays then hold just element 0, which AddPoints
    // skips, and the series ends up empty.
    const int n = std::max(record.Count, 0);
    // One element more than the count keeps the record's numbering from 1, so the indexes stored
    // in Source_ are record indexes.
    TaryDouble x(static_cast<size_t>(n) + 1, 0.0);
    TaryDouble y(static_cast<size_t>(n) + 1, 0.0);
    const TaryDouble* xs = XArray(record, xName);
    const TaryDouble* ys = YArray(record, yName);
    // The points keep the record's internal values; the axes show them in the
    // unit system's units.
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        // An array shorter than the count is filled up with zeros and not read past its end. A
        // logarithmic axis then drops those points, a linear one shows them at 0.
        if (xs && i < xs->size()) {
            x[i] = (*xs)[i];
        } else {
            x[i] = 0;
        }
        if (ys && i < ys->size()) {
            y[i] = (*ys)[i];
        }
    }
    // The style comes before the title on purpose of order: ApplyStyle can set a title of its own,
    // and a name from the coordinate must be able to replace it.
    ApplyStyle();
    if (Kind_ >= 1 && static_cast<size_t>(Kind_) < coordinate.SeriesNames.size()) {
        SetTitle(coordinate.SeriesNames[static_cast<size_t>(Kind_)]);
    }
    // Clear() would rebuild the plottable for the empty state as well; here the rebuild at the end
    // of AddPoints is the single one.
    X_.clear();
    Y_.clear();
    Source_.clear();
    Ascending_ = true;
    AddPoints(x, y);
}

// The title is stored as well as passed on, because Rebuild may later create a new plottable that
// has to be given it. SetVisible and SetLook do the same.
void TBaseSeries::SetTitle(const std::string& title) {
    Title_ = title;
    if (Plottable_) {
        Plottable_->setName(QString::fromStdString(title));
    }
}

// Moves the plottable to other axes but does not filter the points again, so those dropped for the
// former axes' scale stay out.
void TBaseSeries::SetAxes(QCPAxis* keyAxis, QCPAxis* valueAxis) {
    KeyAxis_ = keyAxis;
    ValueAxis_ = valueAxis;
    if (Plottable_) {
        Plottable_->setKeyAxis(keyAxis);
        Plottable_->setValueAxis(valueAxis);
    }
}

void TBaseSeries::SetVisible(bool visible) {
    Visible_ = visible;
    if (Plottable_) {
        Plottable_->setVisible(visible);
    }
}

// Keeps the present plottable while its type still suits the points and otherwise replaces it.
// After a replacement, a pointer to the former plottable held elsewhere is no longer valid.
void TBaseSeries::Rebuild() {
    if (!Chart_) {
        return;
    }
    // A QCPGraph orders its data by key, which would tear apart a curve that runs backwards, so
    // such points need a curve. Steps use a graph in any case, because QCPCurve has no step line
    // style.
    const bool graph = Drawing_ == TDrawing::Steps || Ascending_;
    const bool fits = Plottable_ && (graph ? qobject_cast<QCPGraph*>(Plottable_) != nullptr
                                           : qobject_cast<TDecimatedCurve*>(Plottable_) != nullptr);
    if (!fits) {
        if (Plottable_) {
            Chart_->removePlottable(Plottable_);
        }
        if (graph) {
            auto* g = new QCPGraph(KeyAxis_, ValueAxis_);
            // The graph thins dense data itself, which is what TDecimatedCurve does for the other
            // branch.
            g->setAdaptiveSampling(true);
            Plottable_ = g;
        } else {
            Plottable_ = new TDecimatedCurve(KeyAxis_, ValueAxis_);
        }
        Plottable_->setName(QString::fromStdString(Title_));
        Plottable_->setVisible(Visible_);
        Plottable_->setSelectable(QCP::stNone);
        ApplyLookToPlottable();
    }
    if (auto* g = qobject_cast<QCPGraph*>(Plottable_)) {
        QVector<QCPGraphData> points(static_cast<int>(X_.size()));
        for (size_t i = 0; i < X_.size(); ++i) {
            points[static_cast<int>(i)] = QCPGraphData(X_[i], Y_[i]);
        }
        g->data()->set(points, true);
    } else if (auto* c = qobject_cast<TDecimatedCurve*>(Plottable_)) {
        c->SetFullData(&X_, &Y_);
    }
}

void TBaseSeries::SetLook(const TLook& look) {
    Look_ = look;
    ApplyLookToPlottable();
}

void TBaseSeries::ApplyLookToPlottable() {
    if (!Plottable_) {
        return;
    }
    Plottable_->setPen(Look_.Line ? Look_.LinePen : QPen(Qt::NoPen));
    Plottable_->setBrush(Qt::NoBrush);
    if (auto* g = qobject_cast<QCPGraph*>(Plottable_)) {
        // With lsStepRight a step has the height of its right-hand point: between the points (2,
        // 10) and (5, 30) the line runs at 30.
        g->setLineStyle(!Look_.Line                   ? QCPGraph::lsNone
                        : Drawing_ == TDrawing::Steps ? QCPGraph::lsStepRight
                                                      : QCPGraph::lsLine);
        g->setScatterStyle(Look_.Scatter);
    } else if (auto* c = qobject_cast<QCPCurve*>(Plottable_)) {
        c->setLineStyle(Look_.Line ? QCPCurve::lsLine : QCPCurve::lsNone);
        c->setScatterStyle(Look_.Scatter);
    }
}

// 10 and 11 are triangles pointing left and right, which QCustomPlot has no shape
// for: drawn from a path in its custom-shape box of 6 by 6.
QCPScatterStyle PointerScatterStyle(int style, double size) {
    // The position in this table is the style number, so the order must not change:
    // TActualCurveSeries, for one, sets 3 to get the inverted triangle.
    static const QCPScatterStyle::ScatterShape shapes[] = {
        QCPScatterStyle::ssSquare,   QCPScatterStyle::ssCircle,
        QCPScatterStyle::ssTriangle, QCPScatterStyle::ssTriangleInverted,
        QCPScatterStyle::ssPlus,     QCPScatterStyle::ssCross,
        QCPScatterStyle::ssStar,     QCPScatterStyle::ssDiamond,
        QCPScatterStyle::ssDot,      QCPScatterStyle::ssNone};
    if (style == 10 || style == 11) {
        // For style 10 the tip is at x = -3 and the other two corners at x = 3, so the triangle
        // points left; style 11 mirrors it.
        const double tip = style == 10 ? -3 : 3;
        QPainterPath path;
        path.moveTo(tip, 0);
        path.lineTo(-tip, -3);
        path.lineTo(-tip, 3);
        path.closeSubpath();
        return QCPScatterStyle(path, QPen(), QBrush(), size);
    }
    // Numbers outside the table, such as -1 or 12, fall back to the triangle, while 9 is a valid
    // number that draws no symbol.
    const bool known = style >= 0 && style < static_cast<int>(std::size(shapes));
    return QCPScatterStyle(known ? shapes[style] : QCPScatterStyle::ssTriangle, size);
}

// Style 5 hides the line altogether, and an unknown number gives a solid one.
Qt::PenStyle SeriesPenStyle(int style) {
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

namespace {

const QColor Purple(0x80, 0x00, 0x80);
const QColor Red(0xFF, 0x00, 0x00);

} // namespace

TBaseSeries::TLook TBaseSeries::PointLook(const TSeriesStyle& s) const {
    TLook look;
    look.Color = s.SeriesColor;
    if (s.PointerVisible) {
        // The larger half-size counts, doubled: 4 by 3 gives a symbol of 8. Zero or negative sizes
        // give 2, so a visible pointer does not vanish.
        const double size = 2.0 * std::max({s.PointerHorizSize, s.PointerVertSize, 1});
        look.Scatter = PointerScatterStyle(s.PointerStyle, size);
        look.Scatter.setPen(s.PointerPenVisible ? QPen(s.PointerPenColor, 1) : QPen(Qt::NoPen));
        look.Scatter.setBrush(s.SeriesColor);
    }
    return look;
}

TBaseSeries::TLook TBaseSeries::LineLook(const TSeriesStyle& s) const {
    TLook look;
    look.Color = s.SeriesColor;
    look.Line = true;
    look.LinePen =
        QPen(s.LinePenColor, std::max(s.LinePenWidth, 1), SeriesPenStyle(s.LinePenStyle));
    return look;
}

TFlowLineSeries::TFlowLineSeries(TBaseChart& chart, std::string axisSpec, int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Steps) {
    // Each derived constructor calls this itself, because a virtual call made while the base class
    // is being constructed would not reach the derived version.
    ApplyStyle();
}

void TFlowLineSeries::ApplyStyle() {
    SetLook(LineLook(LoadSeriesStyle("ActualFlowRate")));
}

TActualCurveSeries::TActualCurveSeries(TBaseChart& chart, std::string axisSpec, int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Points) {
    ApplyStyle();
}

// The kind chooses the section, and a kind not listed keeps the look it already has. Kinds 5 and 6
// recolour a local copy of the loaded style, so the section itself is unaffected.
void TActualCurveSeries::ApplyStyle() {
    switch (Kind()) {
    case 2:
        SetLook(PointLook(LoadSeriesStyle("ActualPressure")));
        break;
    case 3:
        SetLook(PointLook(LoadSeriesStyle("ActualPSID")));
        break;
    case 4:
        SetLook(PointLook(LoadSeriesStyle("GdPdGdPdT")));
        break;
    case 5: {
        TSeriesStyle s = LoadSeriesStyle("NEWP_GP_ST");
        s.PointerPenColor = Red;
        s.SeriesColor = Red;
        SetLook(PointLook(s));
        break;
    }
    case 6: {
        // The measured early-time curve: purple down triangles sized as the
        // measured pressure.
        TSeriesStyle s = LoadSeriesStyle("ActualPressure");
        s.PointerStyle = 3;
        s.PointerPenColor = Purple;
        s.SeriesColor = Purple;
        SetLook(PointLook(s));
        // The title is fetched on every ApplyStyle, so reloading the data also picks up a changed
        // chart language.
        SetTitle(GetMessageText("message7460", Language()));
        break;
    }
    // The other measured quantities of the pre-processing plot, each a line in
    // its own section: temperature, depth, casing and tubing pressure.
    case 8:
        SetLook(LineLook(LoadSeriesStyle("TimeTemperature")));
        break;
    case 9:
        SetLook(LineLook(LoadSeriesStyle("TimeDepth")));
        break;
    case 10:
        SetLook(LineLook(LoadSeriesStyle("TimeCoverPressure")));
        break;
    case 11:
        SetLook(LineLook(LoadSeriesStyle("TimeOilPressure")));
        break;
    default:
        break;
    }
}

TActualDerivatCurveSeries::TActualDerivatCurveSeries(TBaseChart& chart, std::string axisSpec,
                                                     int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Points) {
    ApplyStyle();
}

void TActualDerivatCurveSeries::ApplyStyle() {
    SetLook(PointLook(LoadSeriesStyle("ActualPressureDerivative")));
}

TReviseCurveSeries::TReviseCurveSeries(TBaseChart& chart, std::string axisSpec, int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Points) {
    ApplyStyle();
}

void TReviseCurveSeries::ApplyStyle() {
    if (Kind() == 12) {
        SetLook(PointLook(LoadSeriesStyle("RevisePressure")));
    } else if (Kind() == 13) {
        SetLook(PointLook(LoadSeriesStyle("RevisePSID")));
    }
}

TReviseDerivatCurveSeries::TReviseDerivatCurveSeries(TBaseChart& chart, std::string axisSpec,
                                                     int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Points) {
    ApplyStyle();
}

void TReviseDerivatCurveSeries::ApplyStyle() {
    SetLook(PointLook(LoadSeriesStyle("RevisePressureDerivative")));
}

TAcademicCurveSeries::TAcademicCurveSeries(TBaseChart& chart, std::string axisSpec, int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Line) {
    ApplyStyle();
}

// Kind numbers have a meaning only together with their class: 5 loads AcademicPressure here but
// NEWP_GP_ST in TActualCurveSeries.
void TAcademicCurveSeries::ApplyStyle() {
    switch (Kind()) {
    case 5:
        SetLook(LineLook(LoadSeriesStyle("AcademicPressure")));
        break;
    case 6:
        SetLook(LineLook(LoadSeriesStyle("AcademicPSID")));
        break;
    case 7: {
        // The model early-time curve: the model pressure's pen style and width, purple.
        TSeriesStyle s = LoadSeriesStyle("AcademicPressure");
        s.LinePenColor = Purple;
        s.SeriesColor = Purple;
        SetLook(LineLook(s));
        SetTitle(GetMessageText("message7461", Language()));
        break;
    }
    default:
        break;
    }
}

TAcademicDerivatCurveSeries::TAcademicDerivatCurveSeries(TBaseChart& chart, std::string axisSpec,
                                                         int kind)
    : TBaseSeries(chart, std::move(axisSpec), kind, TDrawing::Line) {
    ApplyStyle();
}

void TAcademicDerivatCurveSeries::ApplyStyle() {
    SetLook(LineLook(LoadSeriesStyle("AcademicPressureDerivative")));
}

// Lists twelve sections used by the ApplyStyle methods. The four Time sections, loaded for kinds 8
// to 11, are not among them.
const std::vector<std::string>& SeriesStyleSections() {
    static const std::vector<std::string> sections = {
        "ActualFlowRate",   "ActualPressure", "ActualPSID",
        "GdPdGdPdT",        "NEWP_GP_ST",     "ActualPressureDerivative",
        "RevisePressure",   "RevisePSID",     "RevisePressureDerivative",
        "AcademicPressure", "AcademicPSID",   "AcademicPressureDerivative"};
    return sections;
}

} // namespace tavix
