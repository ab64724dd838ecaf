#pragma once
// The chart of the pulse-test window and the interference segment dialog: the
// observation well's pressure samples in the upper 60 % of the plot on the left
// axis ("压力") and the active well's rate history as inverted stairs in the
// part below 65 % on the right axis ("流量"), over one time axis. Looks from
// SeriesConfig.ini [ActualPSID] and [ActualFlowRate].

#include "tavix/core/ArrayTypes.h"
#include "tavix/ui/charts/BaseChart.h"

#include <vector>

namespace tavix {

class THistoryChart : public TBaseChart {
    Q_OBJECT
public:
    explicit THistoryChart(QWidget* parent = nullptr);
    const char* ChartClassName() const override { return "THistoryChart"; }
    void AddFitLine(double, double) override {}
    void AddSlopeLine(double, double, double) override {}

    // Draws the rate curve (times and rates from index 1) and the pressure samples.
    void SetHistories(const TaryDouble& rateTimes, const std::vector<double>& rates, int rateCount,
                      const TTestDataRecord& pressures);
    // The pressure sample (from 1) within a few pixels of a widget position; 0 for none.
    int SampleAt(const QPointF& position) const;
    // The time under a widget position.
    double TimeAt(const QPointF& position) const;

    QCPGraph* Pressure = nullptr; // "实际压力曲线"
    QCPGraph* Rate = nullptr;     // "流量曲线"

protected:
    TRecordArrays RecordArrays(const TData&) const override { return {}; }
    TFitTransform PlotTransform() const override { return {}; }

private:
    TTestDataRecord Samples_;
};

} // namespace tavix
