#include "tavix/ui/charts/ReportPicture.h"

#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ResultBox.h"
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
    // The box starts from its home (or where the user put it), not from the
    // place the screen's layout chose for it.
    const QPointF onScreen = ResultAnnotation->position->coords();
    const QPointF ownPlace = ResultBoxHome();
    std::vector<std::pair<QCPAxis*, QCPRange>> ownRanges;
    for (QCPAxis* axis : SeriesValueAxes(*this)) {
        ownRanges.emplace_back(axis, axis->range());
    }
    // The layouts of the picture leave the box to this function.
    struct TReportLayout {
        bool& On;
        explicit TReportLayout(bool& on) : On(on) { On = true; }
        ~TReportLayout() { On = false; }
    } reportLayout(ReportLayout_);
    ResultAnnotation->position->setCoords(ownPlace);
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
    ResultAnnotation->position->setCoords(onScreen);
    for (const auto& [axis, range] : ownRanges) {
        axis->setRange(range);
    }
    return picture;
}

} // namespace tavix
