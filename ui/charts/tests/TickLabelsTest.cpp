// Axis ranges through the tick-label request: with the request failing every
// axis of every plot still gets sane bounds from the native scale; through the
// real module the examples of the tick-label module come out as labels.

#include "ChartTestSupport.h"
#include "EmbeddedRunnerTestSupport.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/ui/charts/ChartAxes.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {
namespace {

using test::TChartTest;

class TickLabels : public TChartTest {};

// The tick values and texts an axis shows now.
std::vector<std::string> LabelsOf(QCPAxis* axis) {
    QVector<double> ticks;
    QVector<QString> labels;
    axis->ticker()->generate(axis->range(), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
    std::vector<std::string> texts;
    for (const QString& label : labels) {
        texts.push_back(label.toStdString());
    }
    return texts;
}

TEST_F(TickLabels, FailedRequestsGiveEveryAxisSaneBounds) {
    test::TTempDir folder;
    TFakePythonRunner failing; // no answer for any request
    TdmModel model(failing, folder / "log.txt");
    TPythonTickLabels python(&model);
    Context.TickLabels = &python;
    for (const std::string& name : ChartClassNames()) {
        SCOPED_TRACE(name);
        auto chart = CreateChartByClassName(name, nullptr, &Context);
        for (QCPAxis* axis : {chart->yAxis, chart->xAxis, chart->yAxis2}) {
            const bool log = IsLogAxis(axis);
            const double lo = log ? 0.37 : 25.13;
            const double hi = log ? 4.2e3 : 26.87;
            SetAxisByTickLabels(*chart, axis, 3, 7, lo, hi);
            const QCPRange r = axis->range();
            EXPECT_TRUE(std::isfinite(r.lower) && std::isfinite(r.upper));
            EXPECT_LE(r.lower, lo);
            EXPECT_GE(r.upper, hi);
            EXPECT_LT(r.upper - r.lower, 10 * (hi - lo));
            if (!log) {
                EXPECT_GT(AxisIncrement(axis), 0);
            }
        }
        // The zoom handlers go the same way.
        chart->ZoomRecomputeLabels3();
        EXPECT_LT(chart->xAxis->range().lower, chart->xAxis->range().upper);
    }
    EXPECT_GT(failing.RequestCount(), 0u);
    // Without a model (no Python in the run) the native scale is used directly.
    Context.TickLabels = nullptr;
    TXXTChart chart(nullptr, &Context);
    SetAxisByTickLabels(chart, chart.yAxis, 3, 5, 25.13, 26.87);
    EXPECT_EQ(chart.yAxis->range().lower, 25);
    EXPECT_EQ(chart.yAxis->range().upper, 27);
    EXPECT_EQ(LabelsOf(chart.yAxis),
              (std::vector<std::string>{"25.00", "25.50", "26.00", "26.50", "27.00"}));
}

// A range the axis cannot hold, set through the analysis windows' routine: not
// finite keeps the range the axis had, a range past the drawing's limit is
// clamped, and the ticks drawn stay few.
TEST_F(TickLabels, AnAxisKeepsOrClampsARangeItCannotHold) {
    Context.TickLabels = nullptr;
    TXXTChart chart(nullptr, &Context);
    SetChartLeftAxisRange(chart, 5, 20, 30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [lo, hi] : {std::pair{nan, 1e15}, {0.0, HUGE_VAL}}) {
        SetChartLeftAxisRange(chart, 5, lo, hi);
        EXPECT_EQ(chart.yAxis->range().lower, 20);
        EXPECT_EQ(chart.yAxis->range().upper, 30);
    }
    SetChartLeftAxisRange(chart, 5, 0, 1e300);
    EXPECT_EQ(chart.yAxis->range().upper, 1e249);
    SetChartLeftAxisRange(chart, 5, 1e17, 1e17 + 100);
    EXPECT_GE(chart.yAxis->range().size(), 1e8);
    EXPECT_LE(LabelsOf(chart.yAxis).size(), 1001u);
}

// A small range under the default two-decimal pattern: each label takes the
// decimals its step needs, so neighbouring labels never read the same.
TEST(TickLabelDecimals, FollowTheStep) {
    struct TCase {
        double Lo, Hi, Increment;
        std::vector<std::string> Labels;
    };
    const TCase cases[] = {
        {0.98, 1.0, 0.005, {"0.980", "0.985", "0.990", "0.995", "1.000"}},
        {25.0, 25.0004, 1e-4, {"25.0000", "25.0001", "25.0002", "25.0003", "25.0004"}},
        // A step the pattern already writes keeps the pattern, and so does a
        // step that is no round number but whose labels differ under it.
        {0, 10, 2.5, {"0.00", "2.50", "5.00", "7.50", "10.00"}},
        {0, 3.759033, 1.253011, {"0.00", "1.25", "2.51", "3.76"}},
        {0, 0.0036, 0.0012, {"0.0000", "0.0012", "0.0024", "0.0036"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        TLinearAxisTicker ticker;
        ticker.SetIncrement(c.Increment);
        QVector<double> ticks;
        QVector<QString> labels;
        ticker.generate(QCPRange(c.Lo, c.Hi), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
        std::vector<std::string> texts;
        for (const QString& label : labels) {
            texts.push_back(label.toStdString());
        }
        EXPECT_EQ(texts, c.Labels);
    }
}

// The widest line of a title as drawn in a font.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// A title wider than its room goes into two lines at most, none wider than
// the room where two lines can fit it, broken at blanks and between Chinese
// characters, never before a punctuation mark, and as even as they go: no
// unit left alone on the last line.
TEST(AxisTitleWrap, BreaksWhereAReaderWould) {
    test::TestApplication();
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const QString english = QStringLiteral("Pressure change and derivative, psi");
    const QString chinese = QStringLiteral("压力变化及压力导数，时间, psi");
    const QString longWord = QStringLiteral("p (pseudopressure), MPa");
    struct TCase {
        QString Title;
        int Room;
        int Lines;
        bool Fits;       // two lines can fit it into the room
        QString Exactly; // when the lines are known whatever the font
    };
    const TCase cases[] = {
        {english, m.horizontalAdvance(english), 1, true, english},
        {english, m.horizontalAdvance(english) - 1, 2, true, {}},
        {chinese, m.horizontalAdvance(QStringLiteral("压力变化及压力导数")), 2, true, {}},
        // Too narrow for two lines: the narrowest two.
        {english, m.horizontalAdvance(QStringLiteral("derivative,")), 2, false, {}},
        {longWord, m.horizontalAdvance(QStringLiteral("p (pse")), 2, false,
         QStringLiteral("p (pseudopressure),\nMPa")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title.toStdString() + " in " + std::to_string(c.Room) + " px");
        const QString wrapped = WrappedTitle(c.Title, m, c.Room);
        const QStringList lines = wrapped.split('\n');
        EXPECT_EQ(lines.size(), c.Lines) << wrapped.toStdString();
        if (!c.Exactly.isEmpty()) {
            EXPECT_EQ(wrapped.toStdString(), c.Exactly.toStdString());
        }
        if (c.Fits) {
            EXPECT_LE(WidestLine(m, wrapped), c.Room) << wrapped.toStdString();
        } else {
            EXPECT_LT(WidestLine(m, wrapped), m.horizontalAdvance(c.Title));
        }
        for (const QString& line : lines) {
            const QChar first = line.isEmpty() ? QChar(' ') : line.front();
            EXPECT_FALSE(first == ' ' || line.back() == ' ' ||
                         first.category() == QChar::Punctuation_Other ||
                         first.category() == QChar::Punctuation_Close)
                << wrapped.toStdString();
        }
        EXPECT_NE(lines.back(), QStringLiteral("psi")) << wrapped.toStdString();
        // Nothing is lost but the blanks a line ends at.
        QString joined = wrapped;
        EXPECT_EQ(joined.remove('\n').remove(' '), QString(c.Title).remove(' '));
    }
}

// A plot wraps a long axis title to its axis: no line runs past the axis
// rect, the margin takes the lines, the title as given stays what the
// program reads, and the title goes back to one line when the plot grows.
TEST_F(TickLabels, LongAxisTitlesFitTheirAxes) {
    auto chart = Make<TCSQTChart>(360, 300);
    const QString left = QStringLiteral("Pressure change and derivative, psi");
    const QString bottom = QStringLiteral("Elapsed time since the start of the period, h");
    chart->yAxis->setLabel(left);
    chart->xAxis->setLabel(bottom);
    chart->replot();
    const auto laidOut = [&chart](int width, int height) {
        chart->resize(width, height);
        chart->setViewport(QRect(0, 0, width, height));
        chart->replot();
    };
    laidOut(360, 300);
    const QFontMetrics leftFont(chart->yAxis->labelFont());
    const QFontMetrics bottomFont(chart->xAxis->labelFont());
    ASSERT_GT(leftFont.horizontalAdvance(left), chart->axisRect()->height());
    EXPECT_LE(WidestLine(leftFont, chart->yAxis->label()), chart->axisRect()->height());
    EXPECT_LE(WidestLine(bottomFont, chart->xAxis->label()), chart->axisRect()->width());
    const int lines = static_cast<int>(chart->yAxis->label().count('\n')) + 1;
    EXPECT_EQ(lines, 2);
    // The lines stand beside the axis, inside the plot.
    EXPECT_GE(chart->axisRect()->left(), lines * leftFont.height());
    EXPECT_EQ(AxisTitle(chart->yAxis), left);
    EXPECT_EQ(AxisTitle(chart->xAxis), bottom);
    EXPECT_EQ(chart->yAxis->label().replace('\n', ' '), left);

    laidOut(1400, 900);
    EXPECT_EQ(chart->yAxis->label(), left);
    EXPECT_EQ(chart->xAxis->label(), bottom);
    // A title set anew is wrapped anew.
    const QString other = QStringLiteral("Deconvolved pressure and derivative, psi");
    chart->yAxis->setLabel(other);
    laidOut(360, 300);
    EXPECT_EQ(AxisTitle(chart->yAxis), other);
    EXPECT_LE(WidestLine(leftFont, chart->yAxis->label()), chart->axisRect()->height());
}

// The gas titles of a small main-window plot: two lines in the given font do
// not fit the left axis, so the title takes a third line and a smaller font
// and no line runs past the axis; on a large plot the given font comes back,
// and a font the chart's settings give anew is the one wrapped from then on.
TEST_F(TickLabels, ATitleTwoLinesCannotHoldTakesASmallerFont) {
    auto chart = Make<TCSQTChart>(420, 200);
    const QString title = QStringLiteral("Normalised pseudo-pressure, MPa (ref. pi 10.00 MPa)");
    chart->yAxis->setLabel(title);
    const QFont given = chart->yAxis->labelFont();
    const auto laidOut = [&chart](int width, int height) {
        chart->resize(width, height);
        chart->setViewport(QRect(0, 0, width, height));
        chart->replot();
    };
    laidOut(420, 200);
    const int room = chart->axisRect()->height();
    ASSERT_GT(WidestLine(QFontMetrics(given), WrappedTitle(title, QFontMetrics(given), room)),
              room);
    EXPECT_LE(WidestLine(QFontMetrics(chart->yAxis->labelFont()), chart->yAxis->label()), room)
        << chart->yAxis->label().toStdString();
    EXPECT_LT(chart->yAxis->labelFont().pointSizeF(), given.pointSizeF());
    EXPECT_GE(chart->yAxis->labelFont().pointSizeF(), 0.6 * given.pointSizeF() - 1e-9);
    EXPECT_EQ(AxisTitle(chart->yAxis), title);

    laidOut(1400, 900);
    EXPECT_EQ(chart->yAxis->labelFont(), given);
    EXPECT_EQ(chart->yAxis->label(), title);

    QFont bigger = given;
    bigger.setPointSizeF(given.pointSizeF() + 2);
    chart->yAxis->setLabelFont(bigger);
    laidOut(420, 200);
    laidOut(1400, 900);
    EXPECT_EQ(chart->yAxis->labelFont(), bigger);
}

lundertest::TSuiteRunner& JorvaneRunner() {
    static lundertest::TSuiteRunner runner(
        {"tavix-charts-ticks", lundertest::RepositoryModuleRoots(false), true, false, true});
    return runner;
}

TEST_F(TickLabels, TheModuleAnswersTheExamples) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, JorvaneRunner());
    lundertest::TBorrowedRunner borrowed(*runner);
    test::TTempDir folder;
    TdmModel model(borrowed, folder / "log.txt");
    TPythonTickLabels python(&model);
    Context.TickLabels = &python;
    TXXTChart chart(nullptr, &Context);
    struct TCase {
        int MinNum, MaxNum;
        double Lo, Hi;
        std::vector<std::string> Labels;
    };
    const TCase cases[] = {
        // Either order of the data range: 0 to 10 in steps of 2.
        {5, 10, 10, 0, {"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"}},
        // The earlier candidate wins a tie: steps of 20, not 12.5 or 10.
        {5, 10, 0, 100, {"0.00", "20.00", "40.00", "60.00", "80.00", "100.00"}},
        // 68.4 to 72.0 in steps of 0.9: four intervals, whose quotient lies just
        // below 4.
        {3, 5, 68.5, 71.5, {"68.40", "69.30", "70.20", "71.10", "72.00"}},
        // One value: no scale (num 0) gives the value with 5 labels, which the
        // range rule widens to [0, 2v].
        {5, 10, 3, 3, {"0.00", "1.20", "2.40", "3.60", "4.80", "6.00"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        const TTickScale scale = RequestTickScale(&python, c.MinNum, c.MaxNum, c.Lo, c.Hi);
        EXPECT_TRUE(scale.FromRequest);
        SetAxisByTickLabels(chart, chart.yAxis, c.MinNum, c.MaxNum, c.Lo, c.Hi);
        EXPECT_EQ(LabelsOf(chart.yAxis), c.Labels);
    }
}

} // namespace
} // namespace tavix
