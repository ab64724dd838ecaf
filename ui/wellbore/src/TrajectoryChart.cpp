/*
 * Draws the vertical section of a well in a dialog: walls, perforation marks and the filled flow
 * path, with depth growing downwards. The constructor creates a fixed set of curves whose creation
 * order is their meaning, and DrawProfile refills them from the profile built out of a record. The
 * flow path fills are extra curves tagged with the property "fill", thrown away and made anew on
 * each drawing. Series and FillCount tell the two kinds apart by that tag, so the fixed curves
 * keep their index however many fills there are.
 */
#include "tavix/ui/wellbore/TrajectoryChart.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AxisRules.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/QtText.h"

#include <QVBoxLayout>

namespace tavix {

namespace {

// The lengths of the section (the displacement and the depth, m) drawn in the
// length unit of the user's unit system.
void Fill(QCPCurve* curve, const TPolyline& line, const TParamUnitRecord& length) {
    // The point index serves as the curve parameter, so points stay joined in the order of the
    // line even where depth or displacement turns back. The parameter rises 0, 1, 2, which lets
    // the data container take the points as already sorted.
    QVector<QCPCurveData> points;
    for (std::size_t i = 0; i < line.size(); ++i) {
        points.append(QCPCurveData(static_cast<double>(i), Show(length, line[i].X).Value(),
                                   Show(length, line[i].Y).Value()));
    }
    curve->data()->set(points, true);
}

// Two casing walls, two tubing walls and the left and right perforation marks.
constexpr int SeriesCount = 6;
// The depths' parameter code: their unit in each unit system.
constexpr const char* DepthCode = "32.8";

} // namespace

TfmWPD::TfmWPD(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName("fmWPD");
    setWindowTitle(QStringLiteral("井眼轨迹图"));
    auto* layout = new QVBoxLayout(this);
    Chart1_ = new QCustomPlot(this);
    Chart1_->setObjectName("Chart1");
    layout->addWidget(Chart1_);
    Chart1_->yAxis->setRangeReversed(true);
    Chart1_->yAxis->setLabel(QStringLiteral("深度，m"));
    Chart1_->xAxis->setTickLabels(false);
    for (QCPAxis* axis : {Chart1_->xAxis, Chart1_->yAxis}) {
        axis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
    }
    // Walls black, 2 pixels; perforation marks red diamonds without lines.
    for (int i = 0; i < SeriesCount; ++i) {
        // The curve registers itself with the plot of its axes, which then owns it; its place
        // among the plottables is what Series counts.
        auto* curve = new QCPCurve(Chart1_->xAxis, Chart1_->yAxis);
        if (i < 4) {
            curve->setPen(QPen(Qt::black, 2));
        } else {
            curve->setLineStyle(QCPCurve::lsNone);
            curve->setScatterStyle(
                QCPScatterStyle(QCPScatterStyle::ssDiamond, Qt::red, Qt::red, 6));
        }
    }
    resize(420, 560);
}

// Walks the plottables and counts just the untagged curves. An index past the last one gives
// nullptr.
QCPCurve* TfmWPD::Series(int index) const {
    int found = 0;
    for (int i = 0; i < Chart1_->plottableCount(); ++i) {
        // A curve that never had "fill" set returns an invalid variant, which reads as false and
        // so counts as a fixed series.
        if (auto* curve = qobject_cast<QCPCurve*>(Chart1_->plottable(i));
            curve && !curve->property("fill").toBool()) {
            if (found++ == index) {
                return curve;
            }
        }
    }
    return nullptr;
}

int TfmWPD::FillCount() const {
    int count = 0;
    for (int i = 0; i < Chart1_->plottableCount(); ++i) {
        count += Chart1_->plottable(i)->property("fill").toBool() ? 1 : 0;
    }
    return count;
}

void TfmWPD::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language), "fmWPD");
    DepthAxisCaption_ = texts.Caption("DepthAxis").value_or("深度，m");
    ShowDepthAxisLabel();
}

void TfmWPD::ApplyUnitSystem(const std::string& unitSystem) {
    TLanguageFrm::ApplyUnitSystem(unitSystem);
    ShowDepthAxisLabel();
}

void TfmWPD::ShowDepthAxisLabel() {
    // The caption names the metre at its end; another system's unit takes its place.
    std::string caption = DepthAxisCaption_;
    const TParamUnitRecord length = UnitOf(DepthCode, ActiveUnitSystem());
    // With the unit label "ft", "深度，m" becomes "深度，ft". A caption that is just "m", or ends
    // otherwise, stays as it is.
    if (caption.size() > 1 && caption.back() == 'm' && !length.UnitLabel.empty()) {
        caption.replace(caption.size() - 1, 1, length.UnitLabel);
    }
    Chart1_->yAxis->setLabel(ToQString(caption));
    Chart1_->replot();
}

void TfmWPD::DrawProfile(const TWellboreRecord& record) {
    // Runs backwards because a removal moves the later plottables down one place; going forwards
    // would skip the neighbour of each removed fill.
    for (int i = Chart1_->plottableCount() - 1; i >= 0; --i) {
        if (Chart1_->plottable(i)->property("fill").toBool()) {
            Chart1_->removePlottable(i);
        }
    }
    Profile_ = BuildWellProfile(record);
    // All perforated intervals are joined into one pair of lines. As these curves are drawn
    // without connecting lines, no stroke appears between separate intervals.
    const TWalls marks = [this] {
        TWalls all;
        for (const TWalls& m : Profile_.Perforations) {
            all.Left.insert(all.Left.end(), m.Left.begin(), m.Left.end());
            all.Right.insert(all.Right.end(), m.Right.begin(), m.Right.end());
        }
        return all;
    }();
    // The order must match the constructor's: 0 to 3 get the wall pen, 4 and 5 the diamonds.
    const TPolyline* lines[SeriesCount] = {&Profile_.Casing.Left, &Profile_.Casing.Right,
                                           &Profile_.Tubing.Left, &Profile_.Tubing.Right,
                                           &marks.Left,           &marks.Right};
    const TParamUnitRecord length = UnitOf(DepthCode, ActiveUnitSystem());
    for (int i = 0; i < SeriesCount; ++i) {
        Fill(Series(i), *lines[i], length);
    }
    // The spaces of the flow path, behind the walls.
    for (const TPolyline& polygon : Profile_.Fills) {
        auto* fill = new QCPCurve(Chart1_->xAxis, Chart1_->yAxis);
        fill->setProperty("fill", true);
        fill->setPen(Qt::NoPen);
        fill->setBrush(QColor(120, 170, 230, 150));
        Fill(fill, polygon, length);
        // The "grid" layer is painted before the "main" layer, where the fixed curves stay by
        // default.
        fill->setLayer("grid");
    }
    // The bottom of the flow path as the section draws it (internal m): its
    // vertical depth and its displacement from the wellhead.
    setProperty("PathDepth", Profile_.Path.empty() ? 0.0 : Profile_.Path.back().Y);
    setProperty("PathDisplacement", Profile_.Path.empty() ? 0.0 : Profile_.Path.back().X);
    const double halfWidth = Show(length, Profile_.HalfWidth).Value();
    // Symmetric about zero, so zero displacement stays in the middle of the chart.
    Chart1_->xAxis->setRange(-halfWidth, halfWidth);
    TPythonTickLabels labels;
    const TTickScale scale = RequestTickScale(TdmModel::Instance() ? &labels : nullptr, 3, 5, 0.0,
                                              Show(length, Profile_.Depth).Value());
    Chart1_->yAxis->setRange(scale.Minimum, scale.Maximum);
    Chart1_->replot();
}

} // namespace tavix
