// The type-curve and extremum windows in each unit system: the rate change and
// the well spacing are shown in the chosen units beside their labels (and the
// extremum chart's axes in them), and what is typed there is read in those
// units, while the windows keep m3/d and m.
// The demonstration interference test has a rate change of 50 m3/d and its
// observation well 200 m away.

#include "WindowFixture.h"

#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/interference/ExtAnalysisForm.h"
#include "tavix/ui/interference/HistoryChart.h"
#include "tavix/ui/interference/JamPlateForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

// Exact factors: 1 ft = 0.3048 m, 1 bbl = 0.158987294928 m3, 1 Mscf = 1000 ft3,
// 1 psi = 1 lbf/in2 = 4.4482216152605 N / (0.0254 m)2.
constexpr double Foot = 0.3048;
constexpr double Barrel = 0.158987294928;
constexpr double Mscf = 1000 * Foot * Foot * Foot;
constexpr double Psi = 4.4482216152605 / (0.0254 * 0.0254) * 1e-6; // MPa

struct TUnitCase {
    const char* UnitSystem;
    bool Gas;
    const char* LengthLabel;
    const char* RateLabel;
    double MetresPerShown;      // metres in one shown length unit
    double CubicMetresPerShown; // m3/d in one shown rate unit
    const char* PressureLabel;
    double MPaPerShown;
};

const TUnitCase UnitCases[] = {
    {"StandUnit", false, "m", "m3/d", 1, 1, "MPa", 1},
    {"StandUnit", true, "m", "m3/d", 1, 1, "MPa", 1},
    {"FieldUnit", false, "ft", "STB/d", Foot, Barrel, "psi", Psi},
    {"FieldUnit", true, "ft", "Mscf/d", Foot, Mscf, "psi", Psi},
};

// The unit tables hold six or seven significant digits of each factor.
constexpr double TableDigits = 1e-6;

void ExpectShown(const QLineEdit* field, double internal, double perShown, const char* what) {
    bool ok = false;
    const double shown = field->text().toDouble(&ok);
    ASSERT_TRUE(ok) << what << ": " << field->text().toStdString();
    const double expected = internal / perShown;
    EXPECT_NEAR(shown, expected, TableDigits * expected) << what;
}

// The text of a unit label of the window, or a note that it has none.
std::string LabelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text().toStdString() : std::string("no label ") + name;
}

struct TUnitsFixture : test::TWindowFixture {
    explicit TUnitsFixture(const TUnitCase& c) : TWindowFixture(TDemoTest::Interference) {
        Main->UnitSystem = c.UnitSystem;
        if (c.Gas) {
            Session.DataManager()->BaseData.WellBaseInfo.LiquidType = 2;
        }
    }
};

TEST(InterferenceWindowUnits, TheTypeCurveWindowShowsAndReadsTheChosenUnits) {
    for (const TUnitCase& c : UnitCases) {
        SCOPED_TRACE(std::string(c.UnitSystem) + (c.Gas ? " gas" : " oil"));
        TUnitsFixture f(c);
        auto w = f.Open<TfmJamPlate>("TfmJamPlate");
        EXPECT_EQ(LabelText(*w, "SpacingUnit"), c.LengthLabel);
        EXPECT_EQ(LabelText(*w, "ExcitabilityUnit"), c.RateLabel);
        TTypeCurvePresenter& p = *w->Presenter();
        ASSERT_EQ(p.State.WellSpacing, 200);
        ASSERT_EQ(p.State.Excitability, 50);
        ExpectShown(w->WellSpacingEdt, 200, c.MetresPerShown, "spacing");
        ExpectShown(w->ExcitabilityEdt, 50, c.CubicMetresPerShown, "rate change");

        // The segment's rate change is shown in the same unit.
        w->RunSegmentDialog = [](TJPSelectSegment& d) {
            d.show();
            d.ClickSample(1);
            d.ClickSample(241);
            d.BitBtn1Click();
            return d.result() == QDialog::Accepted;
        };
        w->ExcitabilityEdt->setText("1");
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        ExpectShown(w->ExcitabilityEdt, 50, c.CubicMetresPerShown, "segment's rate change");

        // Values typed before a drag are taken in the shown units.
        ASSERT_TRUE(p.Reference());
        w->WellSpacingEdt->setText(" 100 ");
        w->ExcitabilityEdt->setText("40");
        QCustomPlot& chart = *w->PlateCht;
        chart.replot();
        const QPointF from(chart.xAxis->coordToPixel(p.Reference()->X),
                           chart.yAxis->coordToPixel(p.Reference()->Y));
        const QPointF to = from + QPointF(20, -20);
        test::SendMouse(&chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
        test::SendMouse(&chart, QEvent::MouseMove, to, Qt::LeftButton);
        test::SendMouse(&chart, QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_NEAR(p.State.WellSpacing, 100 * c.MetresPerShown,
                    TableDigits * 100 * c.MetresPerShown);
        EXPECT_NEAR(p.State.Excitability, 40 * c.CubicMetresPerShown,
                    TableDigits * 40 * c.CubicMetresPerShown);
    }
}

TEST(InterferenceWindowUnits, TheExtremumWindowShowsAndReadsTheChosenUnits) {
    for (const TUnitCase& c : UnitCases) {
        SCOPED_TRACE(std::string(c.UnitSystem) + (c.Gas ? " gas" : " oil"));
        TUnitsFixture f(c);
        auto w = f.Open<TfmExtAnalysis>("TfmExtAnalysis");
        EXPECT_EQ(LabelText(*w, "WellSpacingEdtUnit"), c.LengthLabel);
        // The time range stays in hours in both systems.
        EXPECT_EQ(LabelText(*w, "StartPEdtUnit"), "h");
        ASSERT_EQ(w->Presenter()->State.WellSpacing, 200);
        ExpectShown(w->WellSpacingEdt, 200, c.MetresPerShown, "spacing");
        // The chart's rate axis in the same unit: its title and its ticks.
        EXPECT_TRUE(w->Chart1->yAxis2->label().endsWith(QStringLiteral(", ") + c.RateLabel))
            << w->Chart1->yAxis2->label().toStdString();
        EXPECT_NEAR(AxisShownValue(w->Chart1->yAxis2, 50), 50 / c.CubicMetresPerShown,
                    TableDigits * 50 / c.CubicMetresPerShown);
        EXPECT_TRUE(w->Chart1->yAxis->label().endsWith(QStringLiteral(", ") + c.PressureLabel))
            << w->Chart1->yAxis->label().toStdString();
        EXPECT_NEAR(AxisShownValue(w->Chart1->yAxis, 20), 20 / c.MPaPerShown,
                    TableDigits * 20 / c.MPaPerShown);

        // A click on the chart takes the typed spacing in the shown unit.
        w->WellSpacingEdt->setText("100");
        const TTestDataRecord& pressures = w->Presenter()->Pressures();
        QTest::mouseClick(w->Chart1, Qt::LeftButton, {},
                          test::SamplePixel(*w->Chart1, pressures.Time[pressures.Count / 2]));
        EXPECT_NEAR(w->Presenter()->State.WellSpacing, 100 * c.MetresPerShown,
                    TableDigits * 100 * c.MetresPerShown);
    }
}

} // namespace
} // namespace tavix
