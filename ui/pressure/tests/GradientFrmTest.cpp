// The flowing-gradient dialog driven with the mouse: stops picked on the
// history chart, a red line drawn and dragged, a green line fitted inside a
// depth band, and the gradients and the crossing read from the result boxes.
#include "tavix/ui/pressure/GradientFrm.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/pressure/GradientSurvey.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/pressure/GradientLineTool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

// A survey: four stops of an hour each at 1000, 1500, 2000 and 2500 m, the
// gradient 0.0085 MPa/m above 1750 m and 0.004 below.
TTestDataRecord SurveyRecord() {
    TTestDataRecord r;
    r.Time = {0};
    r.Value = {0};
    const double stops[4] = {20.0, 24.25, 28.0, 30.0};
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < 10; ++k) {
            r.Time.push_back(s + k * 0.1);
            r.Value.push_back(stops[s]);
        }
    }
    r.Count = static_cast<int>(r.Time.size()) - 1;
    return r;
}

QPoint Pixel(QCustomPlot* plot, double x, double y) {
    return QPoint(static_cast<int>(std::lround(plot->xAxis->coordToPixel(x))),
                  static_cast<int>(std::lround(plot->yAxis->coordToPixel(y))));
}

// A press, moves and a release through the plot's own event path.
void Drag(QCustomPlot* plot, QPoint from, QPoint to) {
    QTest::mouseMove(plot, from);
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
    }
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
}

double Box(const TfmLYTDU& dialog, int i) {
    return dialog.ResultBox(i)->text().toDouble();
}

} // namespace

TEST(TfmLYTDU, DrawDragFitAndReadTheCrossing) {
    TestApplication();
    TfmLYTDU dialog;
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& text) { told.push_back(text); };
    dialog.SetPressureData(SurveyRecord());
    dialog.SetQuantities({"压力"}, {"MPa"});
    dialog.resize(1000, 640);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Picking: a click between samples takes the earlier one; the depths come
    // from a paste over the selected rows.
    for (double t : {0.55, 1.55, 2.55, 3.55}) {
        dialog.PickTime(t);
    }
    ASSERT_EQ(dialog.Table()->rowCount(), 4);
    EXPECT_EQ(ToUtf8(dialog.Table()->item(1, 1)->text()), "1.50000");
    EXPECT_EQ(ToUtf8(dialog.Table()->item(1, 2)->text()), "24.2500");
    dialog.Table()->setCurrentCell(0, 0);
    dialog.Table()->selectAll();
    dialog.Paste("1000\r\n1500\r\n2000\r\n2500\r\n");
    EXPECT_EQ(dialog.Rows()[3].Depth, 2500);
    EXPECT_TRUE(told.empty());

    dialog.ShowPage(1);
    QCustomPlot* chart = dialog.GradientChart();
    chart->replot();
    QApplication::processEvents();

    // Red drawn by hand from (20, 1000) to (24.25, 1500), then dragged whole by
    // its middle half a MPa to the right.
    dialog.RunCommand(Red, TfmLYTDU::Draw);
    Drag(chart, Pixel(chart, 20, 1000), Pixel(chart, 24.25, 1500));
    ASSERT_TRUE(dialog.Lines().HasLine(Red));
    EXPECT_EQ(dialog.Tool(Red).CurrentMode(), TGradientLineTool::Mode::Off) << "one line per tool";
    EXPECT_NEAR(Box(dialog, 0), 0.0085, 2e-4) << "the drawn red gradient, to the pixel";
    dialog.RunCommand(Red, TfmLYTDU::Modify);
    Drag(chart, Pixel(chart, 22.125, 1250), Pixel(chart, 22.625, 1250));
    const TGradientLine red = *dialog.Lines().Line(Red);
    EXPECT_NEAR(red.X0, 20.5, 0.05);
    EXPECT_NEAR(red.X1, 24.75, 0.05);
    EXPECT_NEAR(red.Y0, 1000, 5);

    // Green fitted inside a band from 1900 to 2600 m: through the two deeper stops.
    dialog.RunCommand(Green, TfmLYTDU::Regression);
    QTest::mouseMove(chart, Pixel(chart, 25, 1900));
    Drag(chart, Pixel(chart, 25, 1900), Pixel(chart, 25, 2600));
    ASSERT_TRUE(dialog.Lines().HasLine(Green));
    const TLineCoefficients green = dialog.Lines().Coefficients(Green);
    EXPECT_NEAR(green.Gradient(), 0.004, 1e-9) << "the fit through (28, 2000) and (30, 2500)";
    EXPECT_NEAR(green.Intercept(), 20, 1e-9);
    EXPECT_EQ(dialog.Lines().ShownLine, 1) << "a fitted line beside another is not shown";

    // The results: red's gradient and intercept, then green's; the crossing.
    const TLineCoefficients r = dialog.Lines().Coefficients(Red);
    EXPECT_NEAR(Box(dialog, 0), r.Gradient(), 1e-4);
    EXPECT_NEAR(Box(dialog, 1), r.Intercept(), 1e-4);
    QTest::mouseClick(dialog.ResultButton(1), Qt::LeftButton);
    EXPECT_NEAR(Box(dialog, 0), 0.004, 1e-9);
    EXPECT_NEAR(Box(dialog, 1), 20, 1e-9);
    ASSERT_TRUE(dialog.ResultButton(3)->isChecked()) << "red-green shown without blue";
    const TIntersection cross = *dialog.Lines().Intersection(RedGreen);
    EXPECT_NEAR(r.K * cross.Value + r.B, cross.Depth, 1e-6);
    EXPECT_NEAR(green.K * cross.Value + green.B, cross.Depth, 1e-6);
    EXPECT_NEAR(Box(dialog, 2), RoundToDecimals(4, cross.Depth), 1e-9);
    EXPECT_NEAR(Box(dialog, 3), RoundToDecimals(4, cross.Value), 1e-9);

    // The state after OK restores the same lines and results in a new dialog.
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    TfmLYTDU again;
    again.SetPressureData(SurveyRecord());
    again.SetStateJson(dialog.StateJson());
    again.show();
    ASSERT_EQ(again.Table()->rowCount(), 4);
    ASSERT_TRUE(again.Lines().HasLine(Red) && again.Lines().HasLine(Green));
    EXPECT_EQ(again.Lines().ShownLine, 2);
    EXPECT_EQ(again.ResultBox(0)->text(), dialog.ResultBox(0)->text());
    EXPECT_EQ(again.ResultBox(2)->text(), dialog.ResultBox(2)->text());
}

// In field units the survey reads feet and psi: the table, its titles, the
// chart's axes, a line drawn on the chart and the results (checked against the
// definitions 1 ft = 0.3048 m, 1 psi = 6894.757 Pa, to the seven digits the
// unit file keeps of a factor); the state after OK keeps the metric rows, lines and gradient, and
// a stop's unchanged cell keeps its value, not the value of its rounded text.
TEST(TfmLYTDU, FieldUnitsShownTheStateMetric) {
    TestApplication();
    TTempDir folder;
    TdmMain main(
        TestProgramFolders(std::filesystem::path(TAVIX_SOURCE_DIR) / "data", folder.Path()));
    main.UnitSystem = "FieldUnit";
    const double psiPerMPa = 1e6 / 6894.757293168, ftPerM = 1 / 0.3048;
    TGradientState state;
    state.Rows = {{1000.4, 0.5, 20.123456, kNoValue}, {2000, 1.5, 28.5, kNoValue}};
    TfmLYTDU dialog;
    dialog.SetPressureData(SurveyRecord());
    dialog.SetQuantities({"压力"}, {"MPa"});
    dialog.SetStateJson(BuildGradientState(state));
    dialog.resize(1000, 640);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.Table()->rowCount(), 2);
    EXPECT_EQ(ToUtf8(dialog.Table()->item(1, 0)->text()), "6562") << "2000 m";
    EXPECT_NEAR(dialog.Table()->item(1, 2)->text().toDouble(), 28.5 * psiPerMPa, 5e-7 * 4134);
    EXPECT_TRUE(dialog.Table()->horizontalHeaderItem(0)->text().endsWith("\nft"));
    EXPECT_TRUE(dialog.Table()->horizontalHeaderItem(2)->text().endsWith("\npsi"));
    EXPECT_EQ(dialog.Rows()[0].Depth, 1000.4) << "shown as 3282 ft, kept as stored";
    EXPECT_EQ(dialog.Rows()[0].Value, 20.123456);

    // A stop typed in feet and psi is read back to metres and MPa.
    dialog.Table()->item(1, 0)->setText("6500");
    dialog.Table()->item(1, 2)->setText("4100");
    EXPECT_NEAR(dialog.Rows()[1].Depth, 6500 * 0.3048, 5e-7 * 1981);
    EXPECT_NEAR(dialog.Rows()[1].Value, 4100 / psiPerMPa, 5e-7 * 28.3);

    dialog.ShowPage(1);
    QCustomPlot* chart = dialog.GradientChart();
    chart->replot();
    QApplication::processEvents();
    EXPECT_TRUE(chart->xAxis->label().endsWith(", psi")) << ToUtf8(chart->xAxis->label());
    EXPECT_TRUE(chart->yAxis->label().endsWith(", ft")) << ToUtf8(chart->yAxis->label());

    // A red line drawn in the chart's units, from (2900 psi, 3300 ft) to
    // (4100 psi, 6500 ft): 0.375 psi/ft, stored as MPa per metre.
    dialog.RunCommand(Red, TfmLYTDU::Draw);
    Drag(chart, Pixel(chart, 2900, 3300), Pixel(chart, 4100, 6500));
    ASSERT_TRUE(dialog.Lines().HasLine(Red));
    const TLineCoefficients red = dialog.Lines().Coefficients(Red);
    const double shownGradient = red.Gradient() * psiPerMPa / ftPerM;
    EXPECT_NEAR(shownGradient, 1200.0 / 3200, 0.01) << "drawn to the pixel";
    EXPECT_NEAR(Box(dialog, 0), shownGradient, 1e-4);
    EXPECT_NEAR(Box(dialog, 1), red.Intercept() * psiPerMPa, 1e-3 * std::fabs(Box(dialog, 1)));
    std::vector<std::string> units;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->parent() == dialog.findChild<QWidget*>("ResultGBox") &&
            label->objectName().isEmpty()) {
            units.push_back(ToUtf8(label->text()));
        }
    }
    EXPECT_EQ(units, (std::vector<std::string>{"psi/ft", "psi", "ft", "psi"}));

    QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    const std::optional<TGradientState> saved = ParseGradientState(dialog.StateJson());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Rows[0].Depth, 1000.4);
    EXPECT_NEAR(saved->Slope, RoundToDecimals(4, red.Gradient()), 1e-12) << "MPa/m";
    ASSERT_TRUE(saved->Pressure[Red]);
    EXPECT_NEAR(saved->Pressure[Red]->Y1, 6500 * 0.3048, 20) << "the line's end in metres";
}

TEST(TfmLYTDU, MalformedStateOpensEmptyWithANotice) {
    TestApplication();
    TfmLYTDU dialog;
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& text) { told.push_back(text); };
    const std::string bad = R"({"SelectData":{"T":[1,2],"PT":[1],"Depth":[1,2]}})";
    dialog.SetStateJson(bad);
    dialog.show();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(dialog.Table()->rowCount(), 0);
    EXPECT_EQ(dialog.StateJson(), bad) << "kept until the user saves";
    dialog.ShowPage(1);
    EXPECT_EQ(ToUtf8(dialog.ResultBox(0)->text()), "0.000000") << "no rows: back to the table";
}

} // namespace tavix::test
