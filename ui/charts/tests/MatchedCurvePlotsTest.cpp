// A matched-curve set drawn on the series manager's plots of a real document:
// every curve reaches its series in the internal units whatever the unit system
// (the axes show the system's units), the history on the test's
// clock, derivatives as magnitudes, the dimensionless plot scaled by the set's
// time factor of the plot (C0t when it gives none) and C0p, the radial-flow
// level as the log-log plots' only fitted line; in a slug test's integral view
// the log-log curves go through that view's transform.

#include "SeriesManagerTestSupport.h"

#include "tavix/matching/MatchedCurves.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/MatchedCurvePlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace tavix {
namespace {

using test::TSeriesManagerTest;

void ExpectPoints(const TBaseSeries& s, const std::vector<double>& x, const std::vector<double>& y,
                  const char* what) {
    ASSERT_EQ(s.Count(), static_cast<int>(x.size())) << what;
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(s.XValues()[i], x[i], 1e-12 * std::abs(x[i])) << what << " point " << i;
        EXPECT_NEAR(s.YValues()[i], y[i], 1e-12 * std::abs(y[i])) << what << " point " << i;
    }
}

TEST_F(TSeriesManagerTest, MatchedCurvesReachThePlotsSeries) {
    OpenBuildupWithModel();
    // In field units: the curves stay on the points, which the plots hold in
    // MPa and hours as the set does; the axes show psi.
    UseCoordinate(1, "FieldUnit");
    Manager->SetModelCurvesShown(false);
    Manager->LogLogChart()->AddFitLine(1, 0.3); // a line of an earlier analysis

    TMatchedCurveSet set;
    set.C0t = 40.0;
    set.C0p = 2.5;
    set.HistoryTimes = {0.0, 10.0, 24.0, 30.0};
    set.HistoryPressures = {30.0, 28.0, 27.5, 29.0};
    set.ModelX = {0.01, 0.1, 1.0};
    set.ModelDeltaP = {0.2, 0.9, 1.4};
    set.ModelDerivative = {0.19, -0.3, 0.25}; // a dip below zero drawn as its size
    set.DataX = {0.02, 0.2, 2.0};
    set.DataDeltaP = {0.3, 1.0, 1.5};
    set.DataDerivative = {0.28, 0.35, 0.26};
    set.RadialLevel = 0.24;
    const double start = 100.0; // the rate history's first time
    DrawMatchedCurves(*Manager, set, start);

    const auto times = [&](std::vector<double> v, double offset) {
        for (double& t : v)
            t += offset;
        return v;
    };
    const auto pressures = [&](std::vector<double> v, double factor, bool absolute) {
        for (double& p : v)
            p = absolute ? std::abs(p) * factor : p * factor;
        return v;
    };
    ExpectPoints(*Manager->HistoryModel, times(set.HistoryTimes, start),
                 pressures(set.HistoryPressures, 1, false), "history");
    ExpectPoints(*Manager->LogLogModel, times(set.ModelX, 0), pressures(set.ModelDeltaP, 1, false),
                 "log-log");
    ExpectPoints(*Manager->LogLogModelDerivative, times(set.ModelX, 0),
                 pressures(set.ModelDerivative, 1, true), "log-log derivative");
    // The semi-log plot shows pressures: the period's start pressure moved by
    // the model's change the way the measured pressure goes.
    const std::optional<std::pair<double, double>> frame = Manager->PeriodPressureFrame();
    ASSERT_TRUE(frame.has_value());
    std::vector<double> semilog = set.ModelDeltaP;
    for (double& p : semilog)
        p = frame->first + frame->second * p;
    ExpectPoints(*Manager->SemilogModel, times(set.ModelX, 0), semilog, "semi-log");
    // The measured points are on the same scale: the record's MPa.
    const TBaseSeries& points = *Manager->LogLogActual;
    ASSERT_GT(points.Count(), 0);
    EXPECT_NEAR(points.YValues()[0], Record().COORDDP[static_cast<size_t>(points.SourceIndex(0))],
                1e-12);
    // The log-log axis shows psi: 1 MPa of the plot is 145.0377 psi on its ticks.
    QCPAxis* left = Manager->LogLogChart()->yAxis;
    EXPECT_EQ(AxisUnit(left).UnitLabel, "psi");
    EXPECT_NEAR(AxisShownValue(left, 1.0), 145.0377, 1e-9);
    EXPECT_NEAR(AxisInternalValue(left, 145.0377), 1.0, 1e-12);
    ExpectPoints(*Manager->DimensionlessModel, pressures(set.ModelX, 40.0, false),
                 pressures(set.ModelDeltaP, 2.5, false), "dimensionless");
    ExpectPoints(*Manager->DimensionlessModelDerivative, pressures(set.ModelX, 40.0, false),
                 pressures(set.ModelDerivative, 2.5, true), "dimensionless derivative");
    ExpectPoints(*Manager->DimensionlessActual, pressures(set.DataX, 40.0, false),
                 pressures(set.DataDeltaP, 2.5, false), "dimensionless data");

    // The curves are shown; the log-log plots carry the radial level alone.
    EXPECT_TRUE(Manager->ModelCurvesShown());
    EXPECT_TRUE(Manager->LogLogModel->Plottable()->visible());
    const TChartLineTool& lines = Manager->LogLogChart()->FittedLines;
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_NEAR(lines.Line(0).Y0, 0.24, 1e-12);
    EXPECT_NEAR(lines.Line(0).Y1, 0.24, 1e-12);
    const TChartLineTool& dimensionless = Manager->DimensionlessChart()->FittedLines;
    ASSERT_EQ(dimensionless.Count(), 1);
    EXPECT_DOUBLE_EQ(dimensionless.Line(0).Y0, 0.5);

    // A set that gives the plot's own time factor (tD/CD per hour) is drawn in it.
    set.PlotTimeFactor = 0.04;
    DrawMatchedCurves(*Manager, set, start);
    ExpectPoints(*Manager->DimensionlessModel, pressures(set.ModelX, 0.04, false),
                 pressures(set.ModelDeltaP, 2.5, false), "dimensionless in tD/CD");
    ExpectPoints(*Manager->DimensionlessActual, pressures(set.DataX, 0.04, false),
                 pressures(set.DataDeltaP, 2.5, false), "dimensionless data in tD/CD");
}

// The dimensionless plot is titled as the match's plot while a match's curves
// are on it, in the plots' language; clearing the model curves or loading the
// period's series again gives it back its coordinate system's title.
TEST_F(TSeriesManagerTest, AMatchTitlesTheDimensionlessPlotUntilItsCurvesGo) {
    const struct {
        const char* Language;
        std::string Coordinate, Matched;
    } cases[] = {
        {"chinese", "无因次双对数图", "无因次分析双对数图"},
        {"english", "Dimensionless log-log plot", "Dimensionless analysis log-log plot"},
    };
    TMatchedCurveSet set;
    set.C0t = 1.0;
    set.C0p = 1.0;
    set.ModelX = {0.01, 0.1, 1.0};
    set.ModelDeltaP = {0.2, 0.9, 1.4};
    set.ModelDerivative = {0.19, 0.3, 0.25};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        OpenBuildupWithModel(c.Language);
        UseCoordinate(1);
        TWYCSDSTChart& chart = *Manager->DimensionlessChart();
        const auto title = [&chart] { return chart.TitleText().toStdString(); };
        EXPECT_EQ(title(), c.Coordinate);
        DrawMatchedCurves(*Manager, set, 0.0);
        EXPECT_EQ(title(), c.Matched);
        // Another plot keeps its own title.
        EXPECT_NE(Manager->LogLogChart()->TitleText().toStdString(), c.Matched);
        Manager->ClearModelCurves();
        EXPECT_EQ(title(), c.Coordinate);
        DrawMatchedCurves(*Manager, set, 0.0);
        UseCoordinate(1); // the plots drawn again, for another period
        EXPECT_EQ(title(), c.Coordinate);
    }
}

// A slug test's integral view: the model's pressure rises from p0 by its change,
// and the log-log plot shows the running integral of pi - p over the elapsed time
// and (pi - p) t, on the view's pi, as the measured points are drawn. An excess
// pi - p = A exp(-t / tau) integrates in closed form to A tau (1 - exp(-t / tau));
// the trapezoid rule on 200 points a decade from 1e-5 h is within 1e-4 of it
// (its error is of order (dt / tau)^2 / 12 relative, dt / t = 1.2 %). Drawing the
// ordinary points again ends the view, and the pressure change comes back.
TEST_F(TSeriesManagerTest, ASlugTestsMatchedCurvesFollowTheIntegralView) {
    OpenBuildupWithModel();
    UseCoordinate(1);
    const double pi = 25.0, A = 13.0, tau = 0.2;
    TMatchedCurveSet set;
    set.C0t = 1.0;
    set.C0p = 1.0 / A;
    set.ModelStartPressure = pi - A;
    for (double t = 1e-5; t <= 4.0; t *= std::pow(10.0, 1.0 / 200)) {
        set.ModelX.push_back(t);
        set.ModelDeltaP.push_back(A * (1 - std::exp(-t / tau)));
        set.ModelDerivative.push_back(A * t / tau * std::exp(-t / tau));
    }
    // The period's plain pressure change comes with the set; the dimensionless
    // plot's measured points already hold the integral view (as the view's
    // drawing leaves them) and must keep it.
    set.DataX = {0.01, 0.1, 1.0};
    set.DataDeltaP = {1.0, 5.0, 12.0};
    set.DataDerivative = {1.0, 2.0, 1.0};
    const TaryDouble viewT{0, 0.01, 0.1, 1.0}, viewI{0, 0.13, 1.1, 2.5}, viewD{0, 0.12, 0.8, 0.1};
    Manager->DimensionlessActual->Clear();
    Manager->DimensionlessActual->AddPoints(viewT, viewI);
    Manager->DimensionlessActualDerivative->Clear();
    Manager->DimensionlessActualDerivative->AddPoints(viewT, viewD);
    Manager->LogLogChart()->SetAxesRange(0.02, 3.0, 1e-3, 5.0); // as the view's points set it
    Manager->SetSlugIntegralView(pi);
    DrawMatchedCurves(*Manager, set, 0.0);
    // Both log-log plots: the same closed-form integral and (pi - p) t.
    for (const auto& [I, D] :
         {std::pair{static_cast<TBaseSeries*>(Manager->LogLogModel),
                    static_cast<TBaseSeries*>(Manager->LogLogModelDerivative)},
          std::pair{static_cast<TBaseSeries*>(Manager->DimensionlessModel),
                    static_cast<TBaseSeries*>(Manager->DimensionlessModelDerivative)}}) {
        ASSERT_EQ(I->Count(), static_cast<int>(set.ModelX.size()));
        ASSERT_EQ(D->Count(), I->Count());
        for (int i = 0; i < I->Count(); i += 50) {
            const double t = set.ModelX[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(I->XValues()[i], t);
            EXPECT_NEAR(I->YValues()[i], A * tau * (1 - std::exp(-t / tau)),
                        1e-4 * A * tau * (1 - std::exp(-t / tau)) + 1e-12)
                << "integral at " << t;
            EXPECT_NEAR(D->YValues()[i], A * std::exp(-t / tau) * t, 1e-9 * A * t) << "at " << t;
        }
    }
    ExpectPoints(*Manager->DimensionlessActual, {0.01, 0.1, 1.0}, {0.13, 1.1, 2.5},
                 "dimensionless points");
    ExpectPoints(*Manager->DimensionlessActualDerivative, {0.01, 0.1, 1.0}, {0.12, 0.8, 0.1},
                 "dimensionless derivative");
    EXPECT_EQ(Manager->DimensionlessChart()->FittedLines.Count(), 0)
        << "no dimensionless radial level on the integral view";
    // The same view on both plots: the dimensionless plot takes the log-log
    // plot's range, not one reaching back to the model grid's first time.
    EXPECT_EQ(Manager->DimensionlessChart()->xAxis->range(),
              Manager->LogLogChart()->xAxis->range());
    EXPECT_EQ(Manager->DimensionlessChart()->yAxis->range(),
              Manager->LogLogChart()->yAxis->range());
    // The end of the view: the ordinary points, then the ordinary curves.
    Manager->DrawActualLogLog({0, 0.1, 1.0}, {0, 0.5, 1.0}, {0, 0.2, 0.2});
    EXPECT_FALSE(Manager->SlugIntegralView().has_value());
    DrawMatchedCurves(*Manager, set, 0.0);
    EXPECT_NEAR(Manager->LogLogModel->YValues().back(), set.ModelDeltaP.back(),
                1e-12 * set.ModelDeltaP.back());
}

// The auxiliary curves of a match: the drawing keeps the set's early-time, PPD
// and SLPD curves in the period's record and says so, so that the log-log
// plot's auxiliary menu draws the model's curve with the measured one; model
// curves shown by any other road let them go, and a kind whose curve is not held
// shows its measured curve alone.
TEST_F(TSeriesManagerTest, AMatchsAuxiliaryCurvesComeWithTheMeasuredOnes) {
    OpenBuildupWithModel();
    UseCoordinate(1);
    TMatchedCurveSet set;
    set.C0t = 1.0;
    set.C0p = 1.0;
    set.ModelX = {0.01, 0.1, 1.0, 10.0};
    set.ModelDeltaP = {0.2, 0.9, 1.4, 1.9};
    set.ModelDerivative = {0.19, 0.22, 0.21, 0.2};
    set.DataX = {0.02, 0.2, 2.0};
    set.DataDeltaP = {0.3, 1.0, 1.5};
    set.DataDerivative = {0.28, 0.35, 0.26};
    set.DataEarlyTime = {0.4, 0.5, 0.6};
    set.ModelEarlyTime = {0.41, 0.51, 0.61, 0.71};
    set.ModelPpdX = {0.01, 0.1, 1.0, 10.0};
    set.ModelPpdY = {19.0, 2.2, 0.21, 0.02};
    set.ModelSlpdX = {0.01, 0.1, 1.0};
    set.ModelSlpdY = {0.9, 1.0, 1.1};
    int redrawn = 0;
    Manager->OnMatchedCurvesDrawn = [&] { ++redrawn; };
    DrawMatchedCurves(*Manager, set, 0.0);
    EXPECT_EQ(redrawn, 1);
    ASSERT_TRUE(Manager->MatchedAuxCurves());
    const TData& r = Record();
    const std::vector<double>* xs[4] = {&set.DataX, &set.ModelX, &set.ModelPpdX, &set.ModelSlpdX};
    const std::vector<double>* ys[4] = {&set.DataEarlyTime, &set.ModelEarlyTime, &set.ModelPpdY,
                                        &set.ModelSlpdY};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(r.Curves[k].Count, static_cast<int>(xs[k]->size())) << k;
        for (std::size_t i = 0; i < xs[k]->size(); ++i) {
            EXPECT_DOUBLE_EQ(r.Curves[k].Time[i + 1], (*xs[k])[i]) << k;
            EXPECT_DOUBLE_EQ(r.Curves[k].Value[i + 1], (*ys[k])[i]) << k;
        }
    }

    using K = TChartSeriesManager::TAuxKind;
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    const std::size_t fixed = chart.SeriesList().size();
    Manager->ShowAuxiliaryCurves(chart, true, Manager->MatchedAuxCurves(), K::PPD);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 2);
    EXPECT_EQ(chart.SeriesList()[fixed]->Title(), "实际压力导数曲线");
    const TBaseSeries& model = *chart.SeriesList()[fixed + 1];
    EXPECT_EQ(model.Title(), "理论压力导数曲线");
    ExpectPoints(model, set.ModelPpdX, set.ModelPpdY, "the model's PPD");
    Manager->ShowAuxiliaryCurves(chart, false, false, K::PPD);
    Manager->ShowAuxiliaryCurves(chart, true, Manager->MatchedAuxCurves(), K::EarlyTime);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 2);
    ExpectPoints(*chart.SeriesList()[fixed], set.DataX, set.DataEarlyTime, "measured early time");
    ExpectPoints(*chart.SeriesList()[fixed + 1], set.ModelX, set.ModelEarlyTime,
                 "model early time");
    Manager->ShowAuxiliaryCurves(chart, false, false, K::EarlyTime);

    // Model curves drawn by another road (the plots drawn again, a manual
    // match): the match's auxiliary curves are no longer theirs.
    Manager->SetModelCurvesShown(true);
    EXPECT_FALSE(Manager->MatchedAuxCurves());
    // A kind whose curve is not held shows the measured curve alone, even when
    // asked with the model's.
    Record().Curves[3] = {};
    Manager->ShowAuxiliaryCurves(chart, true, true, K::SLPD);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 1);
    EXPECT_EQ(chart.SeriesList()[fixed]->Title(), "实际导数斜率曲线");
    Manager->OnMatchedCurvesDrawn = nullptr;
}

} // namespace
} // namespace tavix
