#include "tavix/ui/welldata/CurveChart.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tavix {

TCurveChart::TCurveChart(QWidget* parent) : QGroupBox(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Plot_ = new QCustomPlot(this);
    Plot_->setObjectName(QStringLiteral("cBase"));
    Plot_->setMinimumSize(320, 240);
    Plot_->legend->setVisible(true);
    Plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    layout->addWidget(Plot_, 1);
    Status_ = new QLabel(this);
    Status_->setObjectName(QStringLiteral("lblStatus"));
    Status_->setStyleSheet(QStringLiteral("color: red;"));
    Status_->setWordWrap(true);
    Status_->hide();
    layout->addWidget(Status_);
}

void TCurveChart::SetCaption(const QString& caption) {
    setTitle(caption);
}

void TCurveChart::Clear() {
    Plot_->clearPlottables();
    Plot_->xAxis->setLabel({});
    Plot_->yAxis->setLabel({});
    SetStatus({});
    Plot_->replot();
}

void TCurveChart::SetAxisTitles(const QString& left, const QString& bottom) {
    Plot_->yAxis->setLabel(left);
    Plot_->xAxis->setLabel(bottom);
}

void TCurveChart::AddCurve(const std::vector<double>& x, const std::vector<double>& y,
                           const QString& title, const TCurveStyle& style) {
    auto* curve = new QCPCurve(Plot_->xAxis, Plot_->yAxis);
    const size_t n = std::min(x.size(), y.size());
    QVector<double> keys, values;
    for (size_t i = 0; i < n; ++i) {
        keys.push_back(x[i]);
        values.push_back(y[i]);
    }
    curve->setData(keys, values);
    curve->setName(title);
    QPen pen(style.Colour, style.Width);
    if (style.Dotted) {
        pen.setStyle(Qt::DotLine);
    }
    curve->setPen(pen);
    if (!style.InLegend) {
        curve->removeFromLegend();
    }
    Plot_->replot();
}

void TCurveChart::SetRanges(double xMin, double xMax, double yMin, double yMax) {
    const auto widen = [](double& lo, double& hi) {
        if (!(hi > lo)) {
            const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
            lo -= pad;
            hi += pad;
        }
    };
    widen(xMin, xMax);
    widen(yMin, yMax);
    Plot_->xAxis->setRange(xMin, xMax);
    Plot_->yAxis->setRange(yMin, yMax);
    Plot_->replot();
}

void TCurveChart::SetStatus(const QString& text) {
    Status_->setText(text);
    Status_->setVisible(!text.isEmpty());
}

QString TCurveChart::Status() const {
    return Status_->text();
}

int TCurveChart::CurveCount() const {
    return Plot_->plottableCount();
}

} // namespace tavix
