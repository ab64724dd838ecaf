#include "tavix/ui/charts/MatchedCurvePlots.h"

#include "tavix/matching/MatchedCurves.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavix {

namespace {

// A 0-based array as one of the system's 1-based ones, each value times factor
// (absolute values when asked: derivatives are drawn as magnitudes).
TaryDouble OneBased(std::span<const double> values, double factor, bool absolute = false) {
    TaryDouble out(values.size() + 1, 0.0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = factor * values[i];
        out[i + 1] = absolute ? std::fabs(v) : v;
    }
    return out;
}

void Replace(TBaseSeries* series, const TaryDouble& x, const TaryDouble& y) {
    if (!series)
        return;
    series->Clear();
    series->AddPoints(x, y);
}

// Puts the series last on its layer: drawn after (above) the measured points,
// which a match lays it on. A measured series made again (a change of its
// drawing) would otherwise cover the model's curve wherever the match is good.
void Raise(TBaseSeries* series) {
    QCPAbstractPlottable* p = series ? series->Plottable() : nullptr;
    QCPLayer* home = p ? p->layer() : nullptr;
    if (!home || p->parentPlot()->layerCount() < 2)
        return;
    // A layerable set on a layer goes last there; through another layer, so
    // that it moves on its own one too.
    p->setLayer(p->parentPlot()->layer(home->index() == 0 ? 1 : 0));
    p->setLayer(home);
}

} // namespace

void DrawMatchedCurves(TChartSeriesManager& charts, const TMatchedCurveSet& set,
                       double historyStart) {
    // The set and the plots are in the internal units (the axes show the unit
    // system's): the curves go on as they are.

    TaryDouble historyT = OneBased(set.HistoryTimes, 1.0);
    for (std::size_t i = 1; i < historyT.size(); ++i)
        historyT[i] += historyStart;
    Replace(charts.HistoryModel, historyT, OneBased(set.HistoryPressures, 1.0));

    const TaryDouble x = OneBased(set.ModelX, 1.0);
    const TaryDouble dp = OneBased(set.ModelDeltaP, 1.0);
    const TaryDouble d = OneBased(set.ModelDerivative, 1.0, true);
    // The derivative on its own times when it has them (thinned apart).
    const std::span<const double> derivativeTimes =
        set.ModelDerivativeX.empty() ? std::span<const double>(set.ModelX) : set.ModelDerivativeX;
    const TaryDouble dx = OneBased(derivativeTimes, 1.0);
    const std::optional<double> slugView = charts.SlugIntegralView();
    if (slugView) {
        // A slug test's integral view: the model's pressure, rising from the
        // period's start by its change, through the points' own transform (the
        // running integral of pi - p over the elapsed time and (pi - p) t, on the
        // view's pi and the points' own units). The dimensionless plot shows the
        // same view as the log-log plot: its measured points are the integral
        // already, so they stay, and the model goes there the same way.
        const TaryDouble t = OneBased(set.ModelX, 1.0);
        TaryDouble excess(t.size(), 0.0), I, D;
        for (std::size_t i = 1; i < t.size(); ++i)
            excess[i] = *slugView - (set.ModelStartPressure + set.ModelDeltaP[i - 1]);
        SlugIntegralCurves(t, excess, I, D);
        Replace(charts.LogLogModel, t, I);
        Replace(charts.LogLogModelDerivative, t, D);
        Replace(charts.DimensionlessModel, t, I);
        Replace(charts.DimensionlessModelDerivative, t, D);
    } else {
        Replace(charts.LogLogModel, x, dp);
        Replace(charts.LogLogModelDerivative, dx, d);
    }
    // The semi-log plot shows pressures: the model's change from the period's
    // start pressure, the way the measured pressure goes.
    if (const auto frame = charts.PeriodPressureFrame()) {
        TaryDouble p = dp;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = frame->first + frame->second * dp[i];
        Replace(charts.SemilogModel, x, p);
    } else {
        Replace(charts.SemilogModel, x, dp);
    }

    // The dimensionless plot: the model and the period's data scaled alike.
    // (tD/CD, as the plot's own curves and its axis).
    const double toPlotTime = set.DimensionlessTimeFactor();
    // The drawdown view: the model's single-rate curve alone, the measured
    // points (a buildup's, or scaled for another curve) hidden until the
    // model curves go or the period is drawn again.
    const bool drawdownView = !slugView && !set.DrawdownViewKind.empty();
    charts.ShowDimensionlessMeasured(!drawdownView);
    if (drawdownView) {
        Replace(charts.DimensionlessModel, OneBased(set.DrawdownX, 1.0),
                OneBased(set.DrawdownY, 1.0));
        Replace(charts.DimensionlessModelDerivative, OneBased(set.DrawdownX, 1.0),
                OneBased(set.DrawdownDerivative, 1.0, true));
    } else if (!slugView) {
        const TaryDouble xD = OneBased(set.ModelX, toPlotTime);
        Replace(charts.DimensionlessModel, xD, OneBased(set.ModelDeltaP, set.C0p));
        Replace(charts.DimensionlessModelDerivative, OneBased(derivativeTimes, toPlotTime),
                OneBased(set.ModelDerivative, set.C0p, true));
    }
    if (!slugView && !drawdownView && set.DataX.size() >= 2) {
        const TaryDouble dataXD = OneBased(set.DataX, toPlotTime);
        Replace(charts.DimensionlessActual, dataXD, OneBased(set.DataDeltaP, set.C0p));
        Replace(charts.DimensionlessActualDerivative, dataXD,
                OneBased(set.DataDerivative, set.C0p, true));
    }

    // The radial-flow level replaces the fitted and slope lines of the log-log plots.
    if (TBaseChart* logLog = charts.LogLogChart()) {
        logLog->FittedLines.DeleteLines();
        logLog->SlopeLines.DeleteLines();
        logLog->AddFitLine(0, set.RadialLevel);
    }
    if (TWYCSDSTChart* dimensionless = charts.DimensionlessChart()) {
        // Titled as the match's plot until its model curves are cleared or the
        // plots are drawn again for a period (its coordinate system's title).
        dimensionless->SetTitleText(
            QString::fromStdString(charts.Message(drawdownView ? "message7360" : "message6910")));
        dimensionless->FittedLines.DeleteLines();
        // The dimensionless level has no place on the integral view's axes.
        if (!slugView)
            dimensionless->AddFitLine(0, set.DimensionlessRadialLevel);
        // The plot's range over its curves in their new coordinates; on the
        // integral view the log-log plot's own, as both show the same curves
        // (the model's grid reaches far before the first point).
        TBaseChart* logLog = charts.LogLogChart();
        if (slugView && logLog) {
            const std::pair<QCPAxis*, QCPAxis*> axes[] = {{dimensionless->xAxis, logLog->xAxis},
                                                          {dimensionless->yAxis, logLog->yAxis},
                                                          {dimensionless->xAxis2, logLog->xAxis},
                                                          {dimensionless->yAxis2, logLog->yAxis}};
            for (const auto& [to, from] : axes) {
                to->setRange(from->range());
                SetAxisLogBase(to, AxisLogBase(from));
            }
        } else if (drawdownView) {
            const TaryDouble x = OneBased(set.DrawdownX, 1.0);
            SetLogLogChartRangeFromData(*dimensionless, x, OneBased(set.DrawdownY, 1.0),
                                        OneBased(set.DrawdownDerivative, 1.0, true));
        } else {
            charts.FitDimensionlessChartToSeries(*dimensionless, 1);
        }
    }
    for (TBaseSeries* s : {static_cast<TBaseSeries*>(charts.HistoryModel),
                           static_cast<TBaseSeries*>(charts.LogLogModel),
                           static_cast<TBaseSeries*>(charts.LogLogModelDerivative),
                           static_cast<TBaseSeries*>(charts.SemilogModel),
                           static_cast<TBaseSeries*>(charts.DimensionlessModel),
                           static_cast<TBaseSeries*>(charts.DimensionlessModelDerivative)})
        Raise(s);
    charts.SetModelCurvesShown(true);
    // The auxiliary curves that go with these model curves (the log-log plot's
    // early-time, PPD and SLPD curves), kept for the auxiliary menu; an integral
    // view has none.
    if (!slugView) {
        const std::vector<double> x[4] = {set.DataX, set.ModelX, set.ModelPpdX, set.ModelSlpdX};
        const std::vector<double> y[4] = {set.DataEarlyTime, set.ModelEarlyTime, set.ModelPpdY,
                                          set.ModelSlpdY};
        charts.KeepMatchedAuxCurves(x, y);
    }
    for (TBaseChart* chart : charts.Charts())
        chart->replot(QCustomPlot::rpQueuedReplot);
    if (charts.OnMatchedCurvesDrawn)
        charts.OnMatchedCurvesDrawn();
}

} // namespace tavix
