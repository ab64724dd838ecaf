// The series classes: which points they take, how they read a period record,
// their styles, and the decimated drawing of long curves.

#include "ChartTestSupport.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <QImage>

#include <cmath>
#include <limits>
#include <map>

namespace tavix {
namespace {

using test::TChartTest;

class Series : public TChartTest {};

using TPoints = std::vector<std::pair<double, double>>;

TPoints PointsOf(const TBaseSeries& s) {
    TPoints points;
    for (int i = 0; i < s.Count(); ++i) {
        points.emplace_back(s.XValues()[static_cast<size_t>(i)],
                            s.YValues()[static_cast<size_t>(i)]);
    }
    return points;
}

TEST_F(Series, AddPointsSkipsWhatCannotBeDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        TaryDouble X, Y;
        bool Log;
        TPoints Want;
    };
    const TCase cases[] = {
        {{0, 1, 2, 3}, {0, 5, nan, 7}, false, {{1, 5}, {3, 7}}},
        {{2, 4}, {3, 6}, false, {{2, 3}, {4, 6}}},     // point 0 with both values positive
        {{-2, 4}, {3, 6}, false, {{4, 6}}},            // point 0 with a negative x
        {{0, -1, 2}, {0, -3, inf}, false, {{-1, -3}}}, // negatives stand on a linear axis
        {{0, -1, 2, 3}, {0, 5, 0, 4}, true, {{3, 4}}}, // but not on a logarithmic one
        {{0, 1, 2, 3}, {0, 5}, false, {{1, 5}}},       // the shorter array decides
    };
    for (const TCase& c : cases) {
        auto chart = c.Log ? std::unique_ptr<TBaseChart>(Make<TPPDChart>())
                           : std::unique_ptr<TBaseChart>(Make<TXXTChart>());
        TActualCurveSeries series(*chart, "DT;P", 2);
        series.AddPoints(c.X, c.Y);
        EXPECT_EQ(PointsOf(series), c.Want);
    }
}

TEST_F(Series, LoadFromAnalysisDataReadsTheAxisSpec) {
    TData record;
    record.Count = 3;
    record.DT = {0, 1, 2, 3};
    record.P = {0, 10, 20, 30};
    record.COORDDT = {0, 4, 5, 6};
    record.XXLDT = {0, 1, 2, 3};
    TCoordinate coordinate = test::MakeCoordinate(1, "english");
    // Units other than the internal ones change no point: the series hold the
    // record's values, the axes show the units.
    coordinate.TimeUnit.UnitFactor = 2;
    coordinate.PressureUnit.UnitFactor = 0.5;
    coordinate.RateUnit.UnitFactor = 10;
    auto chart = Make<TXXTChart>();

    TActualCurveSeries lower(*chart, "dt;p", 2);
    lower.LoadFromAnalysisData(coordinate, record);
    EXPECT_EQ(PointsOf(lower), (TPoints{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(lower.Title(), coordinate.SeriesNames[2]);
    EXPECT_EQ(lower.SourceIndex(0), 1);

    // The rate series and a power of time likewise.
    TFlowLineSeries rate(*chart, "XXLDT;P", 1);
    rate.LoadFromAnalysisData(coordinate, record);
    EXPECT_EQ(PointsOf(rate), (TPoints{{1, 10}, {2, 20}, {3, 30}}));

    // No spec, or names of no array: N points at 0.
    TActualCurveSeries empty(*chart, "", 2);
    empty.LoadFromAnalysisData(coordinate, record);
    EXPECT_EQ(PointsOf(empty), (TPoints{{0, 0}, {0, 0}, {0, 0}}));
    TActualCurveSeries ppd(*chart, "DT;PPD", 2);
    ppd.LoadFromAnalysisData(coordinate, record);
    EXPECT_EQ(PointsOf(ppd), (TPoints{{1, 0}, {2, 0}, {3, 0}}));

    // Loading again replaces the points.
    lower.LoadFromAnalysisData(coordinate, record);
    EXPECT_EQ(lower.Count(), 3);
}

TEST_F(Series, StylesFromSeriesConfig) {
    auto chart = Make<TYYCSDSTChart>();
    const TSeriesStyle measured = LoadSeriesStyle("ActualPressure");
    ASSERT_TRUE(measured.PointerVisible);

    TActualCurveSeries pressure(*chart, "COORDDT;COORDDP", 3);
    EXPECT_EQ(pressure.Look().Scatter.brush().color(), LoadSeriesStyle("ActualPSID").SeriesColor);
    EXPECT_FALSE(pressure.Look().Line);

    // The measured early-time curve: purple down triangles whatever the
    // measured pressure's colours, sized as it.
    TActualCurveSeries early(*chart, "", 6);
    EXPECT_EQ(early.Look().Scatter.shape(), QCPScatterStyle::ssTriangleInverted);
    EXPECT_EQ(early.Look().Scatter.brush().color(), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(early.Look().Scatter.pen().color(), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(early.Look().Scatter.size(),
              2.0 * std::max(measured.PointerHorizSize, measured.PointerVertSize));
    EXPECT_EQ(early.Title(), "实际早期曲线");
    TActualCurveSeries red(*chart, "", 5);
    EXPECT_EQ(red.Look().Scatter.brush().color(), QColor(Qt::red));

    TAcademicCurveSeries modelEarly(*chart, "", 7);
    EXPECT_TRUE(modelEarly.Look().Line);
    EXPECT_EQ(modelEarly.Look().LinePen.color(), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(modelEarly.Title(), "理论早期曲线");

    TFlowLineSeries rate(*chart, "T;Q", 1);
    rate.AddPoints({0, 1, 2}, {0, 5, 0});
    auto* graph = qobject_cast<QCPGraph*>(rate.Plottable());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->lineStyle(), QCPGraph::lsStepRight);
}

// The twelve pointer styles: QCustomPlot's shapes, and triangles pointing left
// (10) and right (11) drawn from a path; an unknown number gives the triangle.
TEST_F(Series, PointerStylesGiveTheirShapes) {
    using S = QCPScatterStyle;
    const S::ScatterShape shapes[] = {
        S::ssSquare, S::ssCircle, S::ssTriangle, S::ssTriangleInverted,
        S::ssPlus,   S::ssCross,  S::ssStar,     S::ssDiamond,
        S::ssDot,    S::ssNone};
    for (int style = 0; style < 10; ++style) {
        EXPECT_EQ(PointerScatterStyle(style, 6).shape(), shapes[style]) << style;
    }
    EXPECT_EQ(PointerScatterStyle(12, 6).shape(), S::ssTriangle);
    EXPECT_EQ(PointerScatterStyle(-1, 6).shape(), S::ssTriangle);
    for (const auto& [style, tipSign] : {std::pair{10, -1}, std::pair{11, 1}}) {
        const S shape = PointerScatterStyle(style, 8);
        ASSERT_EQ(shape.shape(), S::ssCustom);
        EXPECT_EQ(shape.size(), 8);
        // The tip is the one point on the middle line; the base lies on the other side.
        const QRectF box = shape.customPath().boundingRect();
        EXPECT_EQ(shape.customPath().elementAt(0).x * tipSign, 3) << style;
        EXPECT_EQ(box, QRectF(-3, -3, 6, 6)) << style;
    }
}

TEST_F(Series, AscendingDataDrawAsGraphOthersKeepTheirOrder) {
    auto chart = Make<TBDSTChart>();
    TActualCurveSeries series(*chart, "BDSDT;P", 2);
    series.AddPoints({0, 1, 2, 3}, {0, 10, 11, 12});
    EXPECT_TRUE(series.Ascending());
    EXPECT_NE(qobject_cast<QCPGraph*>(series.Plottable()), nullptr);
    // Horner-type abscissae fall: the curve keeps the order of the points.
    series.Clear();
    series.AddPoints({0, 1000, 100, 10, 1}, {0, 10, 11, 12, 13});
    EXPECT_FALSE(series.Ascending());
    auto* curve = qobject_cast<TDecimatedCurve*>(series.Plottable());
    ASSERT_NE(curve, nullptr);
    chart->replot();
    ASSERT_EQ(curve->data()->size(), 4);
    const double keys[] = {1000, 100, 10, 1};
    int i = 0;
    for (const QCPCurveData& point : *curve->data()) {
        EXPECT_EQ(point.key, keys[i]);
        EXPECT_EQ(point.t, i);
        ++i;
    }
    // The series leaves the plot with its plottable.
    const int before = chart->plottableCount();
    {
        TAcademicCurveSeries model(*chart, "", 5);
        EXPECT_EQ(chart->plottableCount(), before + 1);
        EXPECT_EQ(chart->SeriesList().size(), 2u);
    }
    EXPECT_EQ(chart->plottableCount(), before);
    EXPECT_EQ(chart->SeriesList().size(), 1u);
}

TEST_F(Series, DecimatedCurveKeepsEveryColumnsExtremes) {
    // A million points of a falling (Horner-type) abscissa with one spike.
    const int n = 1000000;
    const int spike = 612345;
    TaryDouble x(n + 1), y(n + 1);
    x[0] = y[0] = 0;
    for (int i = 1; i <= n; ++i) {
        x[static_cast<size_t>(i)] = 1000.0 - 999.0 * (i - 1) / (n - 1);
        y[static_cast<size_t>(i)] = 20 + std::sin(i * 0.001) + 0.01 * std::sin(i * 1.3);
    }
    y[spike] = 40;
    auto chart = Make<TXXTChart>(800, 400);
    TActualDerivatCurveSeries series(*chart, "", 4);
    series.AddPoints(x, y);
    chart->xAxis->setRange(0, 1001);
    chart->yAxis->setRange(15, 45);
    chart->replot();
    auto* curve = qobject_cast<TDecimatedCurve*>(series.Plottable());
    ASSERT_NE(curve, nullptr);
    const int width = chart->axisRect()->width();
    EXPECT_LE(curve->DrawnCount(), 4 * (width + 2));
    EXPECT_GT(curve->DrawnCount(), width);

    // Per pixel column, the drawn points hold the full points' minimum and maximum.
    std::map<long, std::pair<double, double>> full, drawn;
    const auto column = [&](double key) {
        return static_cast<long>(chart->xAxis->coordToPixel(key) - chart->axisRect()->left());
    };
    const auto widen = [](std::map<long, std::pair<double, double>>& m, long c, double v) {
        auto [it, added] = m.emplace(c, std::pair(v, v));
        if (!added) {
            it->second.first = std::min(it->second.first, v);
            it->second.second = std::max(it->second.second, v);
        }
    };
    for (int i = 0; i < series.Count(); ++i) {
        widen(full, column(series.XValues()[static_cast<size_t>(i)]),
              series.YValues()[static_cast<size_t>(i)]);
    }
    bool spikeDrawn = false;
    for (const QCPCurveData& point : *curve->data()) {
        widen(drawn, column(point.key), point.value);
        spikeDrawn = spikeDrawn ||
                     (point.value == 40 && series.SourceIndex(static_cast<int>(point.t)) == spike);
    }
    EXPECT_EQ(drawn, full);
    EXPECT_TRUE(spikeDrawn);

    // And it is on the picture: the spike's column holds the curve's colour near 40.
    const QImage image = chart->toPixmap(800, 400).toImage();
    const int px = static_cast<int>(chart->xAxis->coordToPixel(x[spike]));
    const int py = static_cast<int>(chart->yAxis->coordToPixel(40));
    const QColor colour = series.Look().Scatter.brush().color();
    bool marked = false;
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -4; dy <= 4; ++dy) {
            const QColor c = image.pixelColor(px + dx, py + dy);
            marked = marked || (std::abs(c.red() - colour.red()) < 60 &&
                                std::abs(c.green() - colour.green()) < 60 &&
                                std::abs(c.blue() - colour.blue()) < 60);
        }
    }
    EXPECT_TRUE(marked);

    // A zoom draws the zoomed columns afresh, still a few points a column.
    chart->xAxis->setRange(600, 700);
    chart->replot();
    EXPECT_LE(curve->DrawnCount(), 4 * (width + 2));
    int visible = 0;
    for (const QCPCurveData& point : *curve->data()) {
        visible += point.key >= 600 && point.key <= 700;
    }
    EXPECT_GT(visible, width);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// An axis with a unit: its ticks sit at round numbers of the shown unit and
// carry them as labels, placed on the plot's internal values; a linear and a
// logarithmic axis alike, and the unit stays when the axis changes its kind.
TEST(AxisUnits, TicksAtRoundShownValuesOnInternalPositions) {
    test::TestApplication();
    QCustomPlot plot;
    QCPAxis* axis = plot.yAxis;
    MakeLinearAxis(axis);
    const TParamUnitRecord psi{"psi", 145.0377, 0};
    SetAxisUnit(axis, psi);
    SetAxisIncrement(axis, 5); // 5 MPa in the internal unit: about 725 psi, shown as 500
    axis->setRange(0, 30);
    QVector<double> ticks, sub;
    QVector<QString> labels;
    axis->ticker()->generate(axis->range(), QLocale::c(), QLatin1Char('g'), 6, ticks, &sub,
                             &labels);
    ASSERT_GE(ticks.size(), 5);
    for (int i = 0; i < ticks.size(); ++i) {
        const double shown = ticks[i] * 145.0377;
        EXPECT_NEAR(std::remainder(shown, 500.0), 0, 1e-6) << "tick " << shown;
        EXPECT_NEAR(labels[i].toDouble(), shown, 1e-6 * std::max(1.0, std::fabs(shown)));
    }
    // The same axis made logarithmic: powers of ten of psi.
    MakeLogAxis(axis);
    EXPECT_EQ(AxisUnit(axis).UnitLabel, "psi");
    axis->setRange(0.01, 10);
    axis->ticker()->generate(axis->range(), QLocale::c(), QLatin1Char('e'), 0, ticks, &sub,
                             &labels);
    ASSERT_GE(ticks.size(), 3);
    for (double t : ticks) {
        const double exponent = std::log10(t * 145.0377);
        EXPECT_NEAR(exponent, std::round(exponent), 1e-9) << t;
    }
    // Without a unit the ticks are those of the internal values.
    QCPAxis* plain = plot.xAxis;
    MakeLogAxis(plain);
    plain->setRange(0.01, 10);
    plain->ticker()->generate(plain->range(), QLocale::c(), QLatin1Char('e'), 0, ticks, &sub,
                              &labels);
    EXPECT_TRUE(ticks.contains(1.0));
    EXPECT_EQ(AxisShownValue(plain, 3.5), 3.5);
}

// A line's slope as the axes show it (1 MPa = 145.0377 psi, 1 m3/d = 6.289811
// STB/d): a semi-log line's rise per cycle in psi, a rate-normalised one's in
// psi/(STB/d), a plot with pressure below (time on a logarithmic left axis)
// per psi, and the decades of a logarithmic axis untouched.
TEST(AxisUnits, LineSlopesAsTheAxesShowThem) {
    test::TestApplication();
    QCustomPlot plot;
    const TParamUnitRecord psi{"psi", 145.0377, 0}, perRate{"psi/(STB/d)", 145.0377 / 6.289811, 0},
        none{"", 1, 0};
    const struct {
        const char* Name;
        bool LogBottom, LogLeft;
        const TParamUnitRecord &Bottom, &Left;
        double Shown; // of a slope of 0.5 in the internal values
    } cases[] = {
        {"semi-log", true, false, none, psi, 0.5 * 145.0377},
        {"rate-normalised semi-log", true, false, none, perRate, 0.5 * 145.0377 / 6.289811},
        {"pressure below, log time left", false, true, psi, none, 0.5 / 145.0377},
        {"log-log", true, true, none, psi, 0.5},
        {"no unit", false, false, none, none, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.LogBottom ? (void)MakeLogAxis(plot.xAxis) : MakeLinearAxis(plot.xAxis);
        c.LogLeft ? (void)MakeLogAxis(plot.yAxis) : MakeLinearAxis(plot.yAxis);
        SetAxisUnit(plot.xAxis, c.Bottom);
        SetAxisUnit(plot.yAxis, c.Left);
        EXPECT_NEAR(ShownLineSlope(plot.xAxis, plot.yAxis, 0.5), c.Shown, 1e-9 * c.Shown);
    }
}

} // namespace
} // namespace tavix
