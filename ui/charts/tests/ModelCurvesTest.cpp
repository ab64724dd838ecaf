// The model curves' numbers on a model whose curve is known in closed form: the
// integral form against SciPy, the log derivative of a power law, the time grid,
// the early-time function; and on the plots, a model without values at some
// times, a period too short to draw, and the early-time models' derivative.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/ui/charts/ModelCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace tavix {
namespace {

// A model whose dimensionless pressure is a given function of tD, with time and
// pressure factors 1 and CD 1, so that the plot time is the time in hours.
class TCurveModel : public TModel {
public:
    explicit TCurveModel(std::string code) : Code_(std::move(code)) {}
    std::function<double(double)> Pressure;
    double TimeFactor(const TWellDataRecord&) override { return 1; }
    double PressureFactor(const TWellDataRecord&) override { return 1; }
    double DimensionlessPressure(double tD) override { return Pressure(tD); }

protected:
    void DefineIdentity() override {
        ModelCode = Code_;
        ModelName = "curve";
    }
    void DefineCurveFamily() override {}
    void DefineDimensionlessParams() override {
        TModel::DefineDimensionlessParams();
        DimensionlessParams.Add("9.1").Value = 1;
    }

private:
    std::string Code_;
};

std::unique_ptr<TCurveModel> CurveModel(std::function<double(double)> f,
                                        std::string code = "ZZZZZZZZZZ") {
    auto m = NewModel<TCurveModel>(std::move(code));
    m->Pressure = std::move(f);
    return m;
}

// One rate from time 0: the response is the model's dimensionless pressure.
struct TSingleRate {
    TTestDataRecord History{1, {0, 0}, {0, 10}};
    TModelCurveContext Context(TModel& model) const {
        TModelCurveContext c;
        c.Model = &model;
        c.RateHistory = &History;
        c.Well.q() = 10;
        return c;
    }
};

TaryDouble OneBased(const std::vector<double>& v) {
    TaryDouble a{0};
    a.insert(a.end(), v.begin(), v.end());
    return a;
}

TEST(ModelCurves, IntegralFormEqualsTheTrapezoidIntegralOfSciPy) {
    std::ifstream in(std::filesystem::path(TAVIX_TEST_DATA_DIR) / "curve_reference.json");
    const TJson ref = TJson::parse(in);
    auto model = CurveModel(
        [](double x) { return 3 * std::sqrt(x) + 1 + 0.2 * std::sin(4 * std::log10(x)); });
    const TSingleRate rate;
    const TaryDouble times = OneBased(ref["x"].get<std::vector<double>>());
    const std::vector<double> y = ref["y"].get<std::vector<double>>();
    const std::vector<double> integral = ref["integral"].get<std::vector<double>>();
    const TCurveArrays a = ComputeModelCurves(rate.Context(*model), times, false, true);
    ASSERT_EQ(a.Y.size(), times.size());
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_NEAR(a.X[i], times[i], 1e-15 * times[i]);
        EXPECT_NEAR(a.Y[i], integral[i - 1], 1e-12 * integral[i - 1]) << "x = " << times[i];
        EXPECT_NEAR(a.D[i], times[i] * y[i - 1], 1e-12 * times[i] * y[i - 1]);
    }
}

// y = c x^n has the log derivative n y; the windowed difference is exact for
// n = 1 (a straight line), and for |n| = 1/2 it carries the curvature of the
// power over the window, whose quotient spans the first points beyond 0.1 log
// cycle to either side: 1 % (n = 1/2) and 5 % (n = -1/2) on this grid. The ends
// are left out.
TEST(ModelCurves, LogDerivativeOfAPowerLaw) {
    const TSingleRate rate;
    TaryDouble times{0};
    for (int k = 0; k <= 180; ++k)
        times.push_back(std::pow(10.0, -2 + k / 30.0));
    struct TCase {
        double N;
        double Tolerance;
    };
    for (const TCase c : {TCase{1, 1e-12}, TCase{0.5, 0.02}, TCase{-0.5, 0.06}}) {
        SCOPED_TRACE(c.N);
        auto model = CurveModel([&](double x) { return 2.5 * std::pow(x, c.N); });
        const TCurveArrays a = ComputeModelCurves(rate.Context(*model), times, false, false);
        for (size_t i = 10; i + 10 < times.size(); ++i)
            EXPECT_NEAR(a.D[i] / a.Y[i], c.N, c.Tolerance * std::fabs(c.N)) << "x = " << a.X[i];
    }
}

TEST(ModelCurves, GridOfThirtyPointsPerDecadeEndsAtTheLastTime) {
    const TSingleRate rate;
    auto model = CurveModel([](double x) { return x; });
    const TCurveArrays a =
        ComputeModelCurves(rate.Context(*model), {0, 0.01, 0.5, 7, 100}, true, false);
    ASSERT_GT(a.X.size(), 3u);
    // The grid begins a derivative window (0.1 of a log cycle) before the first
    // time after the start, so that the derivative at the first point is a
    // central one.
    EXPECT_DOUBLE_EQ(a.X[1], 0.01 / std::pow(10.0, 0.1));
    for (size_t i = 2; i < a.X.size(); ++i)
        EXPECT_NEAR(a.X[i] / a.X[i - 1], std::pow(10.0, 1.0 / 30), 1e-12);
    EXPECT_GE(a.X.back(), 100 * (1 - 1e-12));
    EXPECT_LT(a.X[a.X.size() - 2], 100);
    EXPECT_NEAR(static_cast<double>(a.X.size() - 1), 124, 1) << "4.1 decades";
}

TEST(ModelCurves, EarlyTimeFunction) {
    EXPECT_EQ(16 / (9 * 3.1415926), 0.5658842517574614);
    EXPECT_DOUBLE_EQ(EarlyTimeFunctionShortPi(2, 3), 0.5658842517574614 * 8);
    EXPECT_DOUBLE_EQ(EarlyTimeFunction(2, 1), 16 / (9 * M_PI) * 8);
    EXPECT_TRUE(std::isinf(EarlyTimeFunctionShortPi(2, 2)));
}

// A later period's curve against elapsed time is the change of the superposed
// response from the period's start: for a buildup after one rate the Horner
// superposition pD(tp) + pD(dt) - pD(tp + dt), for a cut to half the rate
// pD(tp) - pD(tp + dt) + pD(dt)/2 (rates relative to the first). The model is
// the line source of a homogeneous reservoir with skin, written here in closed
// form, E1(x) = -Ei(-x).
TEST(ModelCurves, LaterPeriodAgainstElapsedTimeIsSuperposedFromItsStart) {
    const auto lineSource = [](double tD) { return -0.5 * std::expint(-1 / (4 * tD)) + 2; };
    auto model = CurveModel(lineSource);
    const double tp = 24;
    struct TCase {
        const char* Name;
        double SecondRate;
    };
    for (const TCase k : {TCase{"buildup", 0}, TCase{"two-rate", 50}}) {
        SCOPED_TRACE(k.Name);
        const TTestDataRecord history{3, {0, 0, tp, 72}, {0, 0, 100, k.SecondRate}};
        TModelCurveContext c;
        c.Model = model.get();
        c.RateHistory = &history;
        c.Well.q() = 100;
        c.PeriodIndex = 2;
        c.PeriodType = 2;
        c.CoordinateNumber = 1;
        const TaryDouble dt{0, 1e-3, 0.1, 1, 10, 23.9, 24, 24.1, 30, 48};
        const TCurveArrays a = ComputeModelCurves(c, dt, false, false);
        ASSERT_EQ(a.Y.size(), dt.size());
        const double share = 1 - k.SecondRate / 100;
        for (size_t i = 1; i < dt.size(); ++i) {
            const double expected =
                lineSource(tp) - lineSource(tp + dt[i]) + share * lineSource(dt[i]);
            EXPECT_NEAR(a.Y[i], expected, 1e-6 * expected) << "dt = " << dt[i];
        }
    }
}

using test::TSeriesManagerTest;

// Model values that are not numbers are left out of the plot; a period of fewer
// than two points draws nothing and says why.
TEST_F(TSeriesManagerTest, ModelCurvesLeaveOutWhatTheModelDoesNotGive) {
    OpenBuildupWithModel();
    Session.CurrentModel = CurveModel([](double x) {
        return x > 1 && x < 2 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(x);
    });
    Manager->DrawModelCurvesDimensionless(false, true);
    const TBaseSeries& curve = *Manager->DimensionlessModel;
    ASSERT_GT(curve.Count(), 0);
    EXPECT_TRUE(Manager->DrawingProblem().empty());
    const TaryDouble grid = ModelTimeGrid(Record().COORDDT);
    int missing = 0;
    for (size_t i = 1; i < grid.size(); ++i)
        missing += grid[i] > 1 && grid[i] < 2;
    EXPECT_GT(missing, 0);
    EXPECT_EQ(curve.Count(), static_cast<int>(grid.size()) - 1 - missing);
    for (double y : curve.YValues())
        EXPECT_TRUE(std::isfinite(y));

    Record().Count = 1;
    Manager->DrawModelCurvesDimensionless(false, true);
    EXPECT_FALSE(Manager->DrawingProblem().empty());
    EXPECT_NE(Manager->DrawingProblem().find("fewer than two points"), std::string::npos);
    EXPECT_EQ(curve.Count(), static_cast<int>(grid.size()) - 1 - missing) << "left as it was";
}

// The early-time models show the early-time function as their derivative; any
// other model its log derivative.
TEST_F(TSeriesManagerTest, EarlyTimeModelsShowTheEarlyTimeFunction) {
    OpenBuildupWithModel();
    // Taken as the first period: the response is the model's own curve.
    Session.CurrentState.CurrentPeriodId = 1;
    for (const char* code : {"AAAIAAAAAA", "AAAKAAAAAA", "ZZZZZZZZZZ"}) {
        SCOPED_TRACE(code);
        Session.CurrentModel = CurveModel([](double x) { return 3 * x; }, code);
        Manager->DrawModelCurvesDimensionless(false, false);
        const TBaseSeries& d = *Manager->DimensionlessModelDerivative;
        ASSERT_GT(d.Count(), 100);
        const bool early = std::string(code) != "ZZZZZZZZZZ";
        // The first 24 h see one rate step: there the response is 3x. (The
        // derivative leaves out the few points at the start where the window's
        // one-sided quotient is not positive.)
        int checked = 0;
        for (int i = 0; i < d.Count(); ++i) {
            const double x = d.XValues()[static_cast<size_t>(i)];
            if (x < 0.01 || x > 15) // the window stays before 24 h
                continue;
            const double expected =
                early ? 16 * x * x * x / (9 * 3.1415926 * (x - 3 * x) * (x - 3 * x)) : 3 * x;
            EXPECT_NEAR(d.YValues()[static_cast<size_t>(i)], expected, 1e-9 * expected);
            ++checked;
        }
        EXPECT_GT(checked, 80);
    }
}

// Unticking SLPD removes both SLPD curves and the red reference line, and leaves
// the other fitted lines; the early-time curve without a match leaves out a
// point where the pressure equals the time.
TEST_F(TSeriesManagerTest, AuxiliaryCurvesComeAndGoByTheirWord) {
    OpenBuildupWithModel();
    UseCoordinate(1);
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    using K = TChartSeriesManager::TAuxKind;
    Record().Curves[3] = {2, {0, 1, 10}, {0, 0.5, 0.6}};
    chart.AddFitLine(1, 2);
    const size_t fixed = chart.SeriesList().size();
    Manager->ShowAuxiliaryCurves(chart, true, true, K::SLPD);
    Manager->ShowAuxiliaryCurves(chart, true, false, K::PPD);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 3);
    EXPECT_EQ(chart.SeriesList()[fixed]->Title(), "实际导数斜率曲线");
    EXPECT_EQ(chart.SeriesList()[fixed + 1]->Title(), "理论导数斜率曲线");
    EXPECT_EQ(chart.SeriesList()[fixed + 1]->Count(), 2);
    ASSERT_EQ(chart.FittedLines.Count(), 2);
    EXPECT_EQ(chart.FittedLines.LinePen(1).color(), QColor(Qt::red));
    EXPECT_EQ(chart.FittedLines.Line(1).Y0, 1) << "a level line at 1";

    Manager->ShowAuxiliaryCurves(chart, false, false, K::SLPD);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 1);
    EXPECT_EQ(chart.SeriesList()[fixed]->Title(), "实际压力导数曲线");
    ASSERT_EQ(chart.FittedLines.Count(), 1);
    EXPECT_NE(chart.FittedLines.LinePen(0).color(), QColor(Qt::red));
    Manager->ShowAuxiliaryCurves(chart, false, false, K::PPD);
    EXPECT_EQ(chart.SeriesList().size(), fixed);

    TData& r = Record();
    r.COORDDP[5] = r.COORDDT[5];
    Manager->ShowAuxiliaryCurves(chart, true, false, K::EarlyTime);
    ASSERT_EQ(chart.SeriesList().size(), fixed + 1);
    const TBaseSeries& early = *chart.SeriesList()[fixed];
    EXPECT_EQ(early.Title(), "实际早期曲线");
    // Every point but the one made equal and one at Δt = 0 (no logarithm).
    int drawn = 0;
    for (int k = 1; k <= r.Count; ++k) {
        drawn += k != 5 && r.COORDDT[static_cast<size_t>(k)] > 0;
    }
    EXPECT_EQ(early.Count(), drawn);
    for (int i = 0; i < early.Count(); ++i) {
        const int k = early.SourceIndex(i);
        EXPECT_NE(k, 5);
        const double t = r.COORDDT[static_cast<size_t>(k)], p = r.COORDDP[static_cast<size_t>(k)];
        EXPECT_DOUBLE_EQ(early.YValues()[static_cast<size_t>(i)],
                         std::fabs(0.5658842517574614 * t * t * t / ((p - t) * (p - t))));
    }
}

// The axes come from the first series and the measured ones only.
TEST_F(TSeriesManagerTest, RescalingFollowsTheMeasuredCurves) {
    OpenBuildupWithModel();
    auto chart = Make<TYYCSDSTChart>();
    TAcademicCurveSeries first(*chart, "", 6);
    first.AddPoints({0, 2, 50}, {0, 3, 40});
    TAcademicCurveSeries model(*chart, "", 6);
    model.AddPoints({0, 1e-3, 1e5}, {0, 1e-3, 1e5});
    Manager->RescaleToActualCurves(*chart);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, 1);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 100);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 1);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 100);
    TActualCurveSeries measured(*chart, "", 3);
    measured.AddPoints({0, 0.5, 20}, {0, 0.05, 20});
    Manager->RescaleToActualCurves(*chart);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, 0.1);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 0.01);
}

} // namespace
} // namespace tavix
