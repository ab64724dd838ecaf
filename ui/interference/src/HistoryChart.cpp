#include "tavix/ui/interference/HistoryChart.h"

#include "tavix/ui/charts/ChartConfig.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The span of values widened so that they fill the part [from, to] (fractions
// of the height from the bottom) of an axis.
QCPRange FitIntoPart(double lo, double hi, double from, double to) {
    if (!(hi > lo)) {
        const double pad = std::max(std::abs(lo) * 0.05, 1.0);
        lo -= pad;
        hi += pad;
    }
    const double unit = (hi - lo) / (to - from);
    return QCPRange(lo - from * unit, hi + (1 - to) * unit);
}

} // namespace

THistoryChart::THistoryChart(QWidget* parent) : TBaseChart(parent) {
    const TSeriesStyle press = LoadSeriesStyle("ActualPSID");
    const TSeriesStyle rate = LoadSeriesStyle("ActualFlowRate");
    Pressure = addGraph(xAxis, yAxis);
    Pressure->setName(QStringLiteral("实际压力曲线"));
    Pressure->setLineStyle(QCPGraph::lsNone);
    Pressure->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle,
                        press.PointerPenVisible ? press.PointerPenColor : Qt::transparent,
                        press.SeriesColor, 2.0 * std::max(press.PointerHorizSize, 2)));
    Rate = addGraph(xAxis, yAxis2);
    Rate->setName(QStringLiteral("流量曲线"));
    Rate->setLineStyle(QCPGraph::lsStepRight);
    Rate->setPen(QPen(rate.LinePenColor, std::max(1, rate.LinePenWidth)));
    yAxis->setLabel(QStringLiteral("压力"));
    yAxis2->setLabel(QStringLiteral("流量"));
    yAxis2->setTickLabels(true);
    yAxis2->setTicks(true);
}

void THistoryChart::SetHistories(const TaryDouble& rateTimes, const std::vector<double>& rates,
                                 int rateCount, const TTestDataRecord& pressures) {
    Samples_ = pressures;
    QVector<double> t, q, pt, pp;
    // Inverted stairs through (time k, rate k): the rate of point k + 1 holds from
    // time k to time k + 1 (the step takes the right point's value).
    for (int k = 1; k <= rateCount; ++k) {
        t.push_back(rateTimes[k]);
        q.push_back(rates[k]);
    }
    for (int i = 1; i <= pressures.Count; ++i) {
        pt.push_back(pressures.Time[i]);
        pp.push_back(pressures.Value[i]);
    }
    Rate->setData(t, q, true);
    Pressure->setData(pt, pp, true);
    double tLo = 0, tHi = 1;
    if (!t.isEmpty()) {
        tLo = *std::min_element(t.begin(), t.end());
        tHi = *std::max_element(t.begin(), t.end());
    }
    if (!pt.isEmpty()) {
        tLo = std::min(tLo, pt.front());
        tHi = std::max(tHi, pt.back());
    }
    xAxis->setRange(tLo, tHi > tLo ? tHi : tLo + 1);
    if (!pp.isEmpty()) {
        yAxis->setRange(FitIntoPart(*std::min_element(pp.begin(), pp.end()),
                                    *std::max_element(pp.begin(), pp.end()), 0.4, 0.98));
    }
    if (!q.isEmpty()) {
        yAxis2->setRange(FitIntoPart(*std::min_element(q.begin(), q.end()),
                                     *std::max_element(q.begin(), q.end()), 0.02, 0.35));
    }
    replot();
}

int THistoryChart::SampleAt(const QPointF& position) const {
    int best = 0;
    double bestDistance = 8.0; // pixels
    for (int i = 1; i <= Samples_.Count; ++i) {
        const double dx = xAxis->coordToPixel(Samples_.Time[i]) - position.x();
        const double dy = yAxis->coordToPixel(Samples_.Value[i]) - position.y();
        const double d = std::hypot(dx, dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

double THistoryChart::TimeAt(const QPointF& position) const {
    return xAxis->pixelToCoord(position.x());
}

} // namespace tavix
