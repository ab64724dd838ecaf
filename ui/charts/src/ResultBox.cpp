#include "tavix/ui/charts/ResultBox.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The room a note is drawn in (the axis rectangle it is clipped to).
QRectF NoteRoom(const TBaseChart& chart) {
    return QRectF(chart.axisRect()->rect());
}

} // namespace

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

QPointF TBaseChart::ResultBoxHome() const {
    const QPointF now = ResultAnnotation->position->coords();
    // A place the screen's layout did not choose was given by the code or the user.
    return !ResultBoxHeld_ && ResultBoxPlaced_ && now == *ResultBoxPlaced_ ? ResultBoxHome_ : now;
}

void TBaseChart::updateLayout() {
    QCustomPlot::updateLayout();
    // A title wrapped to its axis widens its margin, which shortens the other
    // axes: laid out again, twice at most (the rooms then barely move).
    for (int pass = 0; pass < 2 && FitAxisTitles(*this); ++pass) {
        QCustomPlot::updateLayout();
    }
    if (!ReportLayout_) {
        PlaceResultBoxOnScreen();
    }
}

void TBaseChart::PlaceResultBoxOnScreen() {
    TChartNote& box = *ResultAnnotation;
    if (!box.visible() || box.text().isEmpty()) {
        // The result withdrawn: the next one shown goes where it hides the fewest points again.
        if (ResultBoxHeld_) {
            ResultBoxHeld_ = false;
            box.position->setCoords(ResultBoxHome_);
            ResultBoxPlaced_ = ResultBoxHome_;
        }
        return;
    }
    if (ResultBoxHeld_) {
        return;
    }
    // Always from the home, so that the place follows from what the plot shows
    // now, not from where earlier layouts left the box. Moving the box here
    // asks for no replot: the layout is followed by the drawing.
    const QPointF home = ResultBoxHome();
    box.position->setCoords(home);
    PlaceResultBoxClear();
    ResultBoxHome_ = home;
    ResultBoxPlaced_ = box.position->coords();
}

} // namespace tavix
