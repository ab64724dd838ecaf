/*
 * Shows curves in a plot with a red, word-wrapped status line below it. The constructor builds
 * both widgets, and Plot() hands out the window's cBase, through which titles, repaints and the
 * curve count go. AddCurve adds to what is already drawn, so a new picture starts with Clear,
 * which also drops the status text.
 */
#include "tavix/ui/welldata/CurveChart.h"

#include "tavix/ui/charts/ChartWindows.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The labels of the axes of a curve chart.
constexpr int AxisLabels = 8;

} // namespace

TCurveChart::TCurveChart(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Window_ = new TfmDisplay(this);
    Window_->setMinimumSize(320, 240);
    Window_->cBase->legend->setVisible(true);
    Window_->cBase->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    layout->addWidget(Window_, 1);
    Status_ = new QLabel(this);
    Status_->setObjectName(QStringLiteral("lblStatus"));
    Status_->setStyleSheet(QStringLiteral("color: red;"));
    Status_->setWordWrap(true);
    Status_->hide();
    layout->addWidget(Status_);
}

void TCurveChart::SetCaption(const QString& caption) {
    Window_->SetCaption(caption);
}

QString TCurveChart::Caption() const {
    return Window_->Caption();
}

QCustomPlot* TCurveChart::Plot() const {
    return Window_->cBase;
}

void TCurveChart::Clear() {
    Window_->ClearChart();
    SetStatus({});
}

void TCurveChart::SetAxisTitles(const QString& left, const QString& bottom) {
    Plot()->yAxis->setLabel(left);
    Plot()->xAxis->setLabel(bottom);
}

void TCurveChart::AddCurve(const std::vector<double>& x, const std::vector<double>& y,
                           const QString& title, const TCurveStyle& style) {
    QCPCurve* curve =
        Window_->AddLineSeries(Plot()->yAxis, QCPScatterStyle::ssNone, title, style.Colour);
    // Pairs are formed up to the shorter vector: with five x and three y values the last two x are
    // left out, and an empty vector gives a curve without points.
    const size_t n = std::min(x.size(), y.size());
    QVector<double> keys, values;
    for (size_t i = 0; i < n; ++i) {
        keys.push_back(x[i]);
        values.push_back(y[i]);
    }
    curve->setData(keys, values);
    QPen pen(style.Colour, style.Width);
    if (style.Dotted) {
        pen.setStyle(Qt::DotLine);
    }
    curve->setPen(pen);
    if (!style.InLegend) {
        curve->removeFromLegend();
    }
    // The queued repaint waits for the event loop, so several curves added in a row are painted
    // together.
    Plot()->replot(QCustomPlot::rpQueuedReplot);
}

void TCurveChart::SetRanges(double xMin, double xMax, double yMin, double yMax) {
    Window_->SetBottomAxisRange(AxisLabels, xMin, xMax);
    Window_->SetLeftAxisRange(AxisLabels, yMin, yMax);
    Plot()->replot(QCustomPlot::rpQueuedReplot);
}

// An empty text hides the label, which leaves its height to the plot.
void TCurveChart::SetStatus(const QString& text) {
    Status_->setText(text);
    Status_->setVisible(!text.isEmpty());
}

QString TCurveChart::Status() const {
    return Status_->text();
}

// Curves kept out of the legend count too.
int TCurveChart::CurveCount() const {
    return Plot()->plottableCount();
}

} // namespace tavix
