#include "tavix/ui/charts/ReportPicture.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/word/Primitives.h"

#include <QFontMetricsF>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace {

// A font's em in the pixels of the pictures the plots are drawn on.
double EmPixels(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    static const double dpi = QPixmap(1, 1).logicalDpiY();
    return font.pointSizeF() * dpi / 72.0;
}

// The room a note is drawn in (the axis rectangle it is clipped to).
QRectF NoteRoom(const TBaseChart& chart) {
    return QRectF(chart.axisRect()->rect());
}

} // namespace

QSize ReportPictureSize(double smallestTextPixels) {
    // A layout pixel prints at PictureHeightPoints / height points.
    const double tallest =
        smallestTextPixels * word::PictureHeightPoints / ReportPictureLeastTextPoints;
    const int height = std::clamp(static_cast<int>(std::floor(tallest)), 240, 480);
    return QSize(static_cast<int>(std::lround(height * ReportPictureAspect)), height);
}

double SmallestTextPixels(const TBaseChart& chart) {
    double smallest = std::numeric_limits<double>::infinity();
    const auto take = [&](const QFont& font) { smallest = std::min(smallest, EmPixels(font)); };
    if (!chart.TitleText().isEmpty()) {
        take(chart.TitleElement()->font());
    }
    for (QCPAxis* axis : {chart.xAxis, chart.yAxis, chart.xAxis2, chart.yAxis2}) {
        if (!axis->visible()) {
            continue;
        }
        if (axis->tickLabels()) {
            take(axis->tickLabelFont());
        }
        if (!axis->label().isEmpty()) {
            take(axis->labelFont());
        }
    }
    if (chart.legend && chart.legend->visible()) {
        take(chart.legend->font());
    }
    if (chart.ResultAnnotation->visible() && !chart.ResultAnnotation->text().isEmpty()) {
        take(chart.ResultAnnotation->font());
    }
    for (int i = 0; i < chart.NoteCount(); ++i) {
        const TChartNote* note = chart.GetNote(i);
        if (note && note->visible() && !note->text().isEmpty()) {
            take(note->font());
        }
    }
    return std::isfinite(smallest) ? smallest : EmPixels(QFont());
}

std::vector<QPointF> DrawnPointPixels(const TBaseChart& chart) {
    std::vector<QPointF> points;
    const QRectF room(chart.axisRect()->rect());
    constexpr double step = 3; // pixels between the points taken along a line
    for (const TBaseSeries* series : chart.SeriesList()) {
        const QCPAbstractPlottable* plottable = series->Plottable();
        if (!plottable || !plottable->realVisibility() || !series->KeyAxis() ||
            !series->ValueAxis()) {
            continue;
        }
        const bool line = series->Look().Line;
        bool havePrevious = false;
        QPointF previous;
        for (int i = 0; i < series->Count(); ++i) {
            const double x = series->XValues()[static_cast<size_t>(i)];
            const double y = series->YValues()[static_cast<size_t>(i)];
            if (!std::isfinite(x) || !std::isfinite(y)) {
                havePrevious = false;
                continue;
            }
            const QPointF at(series->KeyAxis()->coordToPixel(x),
                             series->ValueAxis()->coordToPixel(y));
            if (!std::isfinite(at.x()) || !std::isfinite(at.y())) {
                havePrevious = false;
                continue;
            }
            if (line && havePrevious) {
                const QPointF d = at - previous;
                const double length = std::hypot(d.x(), d.y());
                // A segment crossing the whole plot is sampled across the room
                // only: an off-scale point draws nothing to sample.
                const int pieces = static_cast<int>(
                    std::min(std::ceil(length / step), 4.0 * (room.width() + room.height())));
                for (int k = 1; k < pieces; ++k) {
                    const QPointF between = previous + d * (static_cast<double>(k) / pieces);
                    if (room.contains(between)) {
                        points.push_back(between);
                    }
                }
            }
            if (room.contains(at)) {
                points.push_back(at);
            }
            previous = at;
            havePrevious = true;
        }
    }
    return points;
}

int CoveredPoints(const QRectF& box, const std::vector<QPointF>& points, double reach) {
    const QRectF grown = box.adjusted(-reach, -reach, reach, reach);
    return static_cast<int>(std::count_if(points.begin(), points.end(),
                                          [&](const QPointF& p) { return grown.contains(p); }));
}

QRectF LeastCoveringBox(const QRectF& room, const QSizeF& size, const QPointF& preferred,
                        const std::vector<QPointF>& points, double inset, double reach) {
    const QRectF places[] = {
        QRectF(preferred, size),
        QRectF(QPointF(room.left() + inset, room.top() + inset), size),
        QRectF(QPointF(room.right() - inset - size.width(), room.top() + inset), size),
        QRectF(QPointF(room.right() - inset - size.width(), room.bottom() - inset - size.height()),
               size),
        QRectF(QPointF(room.left() + inset, room.bottom() - inset - size.height()), size),
    };
    QRectF best = places[0];
    int fewest = CoveredPoints(best, points, reach);
    for (const QRectF& place : places) {
        const int covered = CoveredPoints(place, points, reach);
        if (covered < fewest) {
            fewest = covered;
            best = place;
        }
    }
    return best;
}

int TBaseChart::PlaceResultBoxClear() {
    TChartNote& box = *ResultAnnotation;
    if (!box.visible() || box.text().isEmpty()) {
        return 0;
    }
    const TChartNote::TPlacement placed = box.Placement();
    const QRectF room = NoteRoom(*this);
    const std::vector<QPointF> points = DrawnPointPixels(*this);
    // Markers of the analysis series are a few pixels across.
    constexpr double reach = 4;
    const QRectF chosen =
        LeastCoveringBox(room, placed.Box.size(), placed.Box.topLeft(), points, 6, reach);
    if (chosen.topLeft() != placed.Box.topLeft()) {
        box.position->setPixelPosition(chosen.topLeft());
    }
    return CoveredPoints(chosen, points, reach);
}

namespace {

// The value axes of the plot that carry a series.
std::vector<QCPAxis*> SeriesValueAxes(const TBaseChart& chart) {
    std::vector<QCPAxis*> axes;
    for (const TBaseSeries* series : chart.SeriesList()) {
        QCPAxis* axis = series->ValueAxis();
        if (axis && series->Count() > 0 &&
            std::find(axes.begin(), axes.end(), axis) == axes.end()) {
            axes.push_back(axis);
        }
    }
    return axes;
}

// The top of a value axis raised, so that the points drawn on it sink and leave
// a band free above them: a logarithmic axis by whole decades (a third of its
// span, one at least), a linear one by a third of its span.
void RaiseTop(QCPAxis* axis) {
    const QCPRange range = axis->range();
    if (axis->scaleType() == QCPAxis::stLogarithmic) {
        if (!(range.lower > 0) || !(range.upper > range.lower)) {
            return;
        }
        const double decades = std::log10(range.upper / range.lower);
        const double added = std::max(1.0, std::round(decades / 3));
        axis->setRange(range.lower, range.upper * std::pow(10.0, added));
    } else {
        axis->setRange(range.lower, range.upper + range.size() / 3);
    }
}

} // namespace

QPixmap TBaseChart::ReportPicture(const std::function<void()>& laidOut) {
    const QSize size = ReportPictureSize(SmallestTextPixels(*this));
    const QRect ownViewport = viewport();
    const QPointF ownPlace = ResultAnnotation->position->coords();
    std::vector<std::pair<QCPAxis*, QCPRange>> ownRanges;
    for (QCPAxis* axis : SeriesValueAxes(*this)) {
        ownRanges.emplace_back(axis, axis->range());
    }
    setViewport(QRect(QPoint(0, 0), size));
    updateLayout();
    // A box that hides points wherever it goes gets a free band above them:
    // the value axes raised, twice at most.
    for (int raised = 0; PlaceResultBoxClear() > 0 && raised < 2; ++raised) {
        ResultAnnotation->position->setCoords(ownPlace);
        for (const auto& [axis, range] : ownRanges) {
            RaiseTop(axis);
        }
        updateLayout();
    }
    if (laidOut) {
        laidOut();
    }
    setViewport(ownViewport);
    const QPixmap picture = toPixmap(size.width(), size.height(), ReportPictureScale);
    ResultAnnotation->position->setCoords(ownPlace);
    for (const auto& [axis, range] : ownRanges) {
        axis->setRange(range);
    }
    return picture;
}

} // namespace tavix
