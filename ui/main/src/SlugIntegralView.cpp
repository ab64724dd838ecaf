// The slug test's integral view on both log-log plots: once p0 and pi of the
// slug test are entered, the plots show the running integral of pi - p over the
// elapsed time as the measured curve and (pi - p) t as its derivative.

#include "tavix/ui/main/AnalysisPlotsForm.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <algorithm>

namespace tavix {

bool TAnalysisPlotsFrm::PlotConvertedLogLog() {
    TDocumentSession& s = Session();
    const TDataManager* d = s.DataManager();
    if (!d || d->BaseData.TestInfos.TestWellType != 1 || !Analysis_.SlugAnalysisReady)
        return false;
    const TAnalysisDataManager& a = d->AnalysisData;
    const int period = s.CurrentState.CurrentPeriodId;
    const auto at = static_cast<std::size_t>(period + 1);
    const double rate =
        period >= 0 && at < a.RateHistory.Value.size() && period + 1 <= a.RateHistory.Count
            ? a.RateHistory.Value[at]
            : 0.0;
    const TSlugTransform t =
        SlugIntegralTransform(a.PeriodData, rate, s.AnalysisParams[wdInitialPressure]);
    if (!t.MessageKey.empty()) {
        // A period that falls or has no rate asks for p0 and pi again next time;
        // its refusal says why (the transform's own key holds a bare caption).
        if (t.MessageKey == "message16")
            Analysis_.SlugAnalysisReady = false;
        ShowMessage(t.MessageKey == "message16" ? "message4827" : t.MessageKey);
        return false;
    }
    TChartSeriesManager& m = Charts_;
    const int n = static_cast<int>(t.T.size()) - 1;
    const double x0 = MinNonZeroOfArray1(true, n, t.T), x1 = MaxOfArray1(n, t.T);
    const double y0 = std::min(MinNonZeroOfArray1(true, n, t.I), MinNonZeroOfArray1(true, n, t.D));
    const double y1 = std::max(MaxOfArray1(n, t.I), MaxOfArray1(n, t.D));
    const struct {
        TBaseChart* Chart;
        TBaseSeries* Curve;
        TBaseSeries* Derivative;
    } plots[] = {{m.LogLogChart(), m.LogLogActual, m.LogLogActualDerivative},
                 {m.DimensionlessChart(), m.DimensionlessActual, m.DimensionlessActualDerivative}};
    for (const auto& p : plots) {
        if (!p.Chart || !p.Curve || !p.Derivative)
            continue;
        p.Curve->Clear();
        p.Curve->AddPoints(t.T, t.I);
        p.Derivative->Clear();
        p.Derivative->AddPoints(t.T, t.D);
        p.Chart->SetAxesRange(y0, y1, x0, x1);
        p.Chart->replot(QCustomPlot::rpQueuedReplot);
    }
    // The model curves drawn on these plots from now on go through the same
    // transform, on the same pi.
    m.SetSlugIntegralView(s.AnalysisParams[wdInitialPressure]);
    return true;
}

} // namespace tavix
