// The automatic simulation window on the series manager of a real demonstration
// buildup: the four plots borrowed and given back, the preselection and the
// marks of the selected points, the tool bar's choices and clearing, the
// fitted-parameter note, and a Python model that keeps no points.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/TestDataManager.h"
#include "tavix/ui/automatch/AutosimulateForm.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/ToolPickers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavix {
namespace {

class AutosimulateForm : public test::TSeriesManagerTest {
protected:
    void OpenBuildup(const std::string& language = "chinese") {
        OpenBuildupWithModel(language);
        UseCoordinate(1);
        // The measured curves as the plots window draws them (in hours and MPa).
        const TData& r = Record();
        Manager->DrawActualLogLog(r.COORDDT, r.COORDDP, r.DPDT_DT);
    }
    int PointCount() const { return Manager->LogLogActual->Count(); }
};

TEST_F(AutosimulateForm, OpensWithFourPlotsAndPreselectedMarkedPoints) {
    OpenBuildup();
    ASSERT_LT(PointCount(), 100) << "the 80-bin preselection is tested on its own";
    const int plottables = Manager->LogLogChart()->plottableCount();
    {
        TAutosimulateFrm w(*Manager);
        for (TBaseChart* chart : {static_cast<TBaseChart*>(Manager->LogLogChart()),
                                  static_cast<TBaseChart*>(Manager->HistoryChart()),
                                  static_cast<TBaseChart*>(Manager->SemilogChart()),
                                  static_cast<TBaseChart*>(Manager->DimensionlessChart())})
            EXPECT_TRUE(w.isAncestorOf(chart)) << chart->ChartClassName();
        EXPECT_EQ(Manager->HistoryChart()->TitleText(), QStringLiteral("有因次历史拟合图"));

        // Fewer than 100 points: every one preselected, marked on the pressure
        // change and on the derivative.
        std::vector<int> all(static_cast<std::size_t>(PointCount()));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(w.SelectedPoints(), all);
        EXPECT_EQ(w.GetMatchPointIndexes(), all);
        EXPECT_EQ(w.MarkedCount(), PointCount());
        EXPECT_GT(w.MarkedDerivativeCount(), PointCount() / 2);

        // A listed point changes nothing; a new one is appended and marked.
        w.ClearSelectedPoints();
        EXPECT_EQ(w.MarkedCount(), 0);
        EXPECT_TRUE(w.SelectPoint(9));
        EXPECT_TRUE(w.SelectPoint(4));
        EXPECT_FALSE(w.SelectPoint(9));
        EXPECT_FALSE(w.SelectPoint(PointCount()));
        EXPECT_EQ(w.SelectedPoints(), (std::vector<int>{9, 4}));
        EXPECT_EQ(w.MarkedCount(), 2);
        w.close();
        EXPECT_EQ(Manager->LogLogChart()->parentWidget(), nullptr);
        EXPECT_EQ(Manager->HistoryChart()->TitleText(), QStringLiteral("测试全图"));
    }
    // The marks went with the window.
    EXPECT_EQ(Manager->LogLogChart()->plottableCount(), plottables);
}

TEST_F(AutosimulateForm, ToolBarChoicesAndClearing) {
    OpenBuildup("english");
    TAutosimulateFrm w(*Manager);
    EXPECT_EQ(Manager->HistoryChart()->TitleText(), QStringLiteral(" History Match graph"));
    w.SelectAllPoints();
    EXPECT_EQ(w.GetSelectedPointCount(), PointCount());
    w.SelectHundredPoints();
    const std::vector<int> hundred = w.SelectedPoints();
    // Fewer than 100 match points: all of them.
    EXPECT_EQ(static_cast<int>(hundred.size()), PointCount());

    EXPECT_TRUE(w.HasSelection());
    w.ClearSelection();
    EXPECT_FALSE(w.HasSelection()) << "a second clearing asks nothing";
    EXPECT_EQ(w.GetSelectedPointCount(), 0);
    EXPECT_EQ(w.MarkedCount(), 0);
    // Nothing selected: the fit takes every point.
    EXPECT_EQ(static_cast<int>(w.GetMatchPointIndexes().size()), PointCount());

    // Single picks: a click on a measured point picks it while they are armed;
    // disarming drops the picks.
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    chart.replot();
    const TBaseSeries& s = *Manager->LogLogActual;
    const QPoint at(qRound(s.KeyAxis()->coordToPixel(s.XValues()[40])),
                    qRound(s.ValueAxis()->coordToPixel(s.YValues()[40])));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    EXPECT_EQ(w.GetSelectedPointCount(), 0) << "not armed";
    w.SetSinglePointSelection(true);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    EXPECT_EQ(w.SelectedPoints(), std::vector<int>{40});
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at + QPoint(0, 40)); // off the points
    EXPECT_TRUE(w.SelectPoint(5));
    EXPECT_EQ(w.SelectedPoints(), (std::vector<int>{40, 5}));
    w.SetSinglePointSelection(false);
    EXPECT_EQ(w.GetSelectedPointCount(), 0);
    // The area tool follows its button; the button's click drops single picks.
    EXPECT_TRUE(w.SelectPoint(7));
    w.SetAreaSelection(true);
    EXPECT_EQ(w.GetSelectedPointCount(), 1);
    w.DropSinglePicks();
    EXPECT_EQ(w.GetSelectedPointCount(), 0);
    EXPECT_TRUE(Manager->LogLogChart()->AreaSelectTool->IsActive());
    w.close();
    EXPECT_FALSE(Manager->LogLogChart()->AreaSelectTool->IsActive());
}

TEST_F(AutosimulateForm, FittedParameterNote) {
    OpenBuildup();
    Manager->SetModelCurvesShown(true);
    TAutosimulateFrm w(*Manager);
    const std::string note = w.NoteText();
    const std::string header = GetMessageText("message93", "chinese") + "\n" + Model().ModelName;
    EXPECT_EQ(note.substr(0, header.size()), header);
    // One line per shown parameter.
    int shown = 0;
    for (int i = 0; i < Model().Params.Count(); ++i)
        shown += Model().Params[i].Shown ? 1 : 0;
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), shown + 1);
    EXPECT_TRUE(Manager->LogLogChart()->ResultAnnotation->visible());
    // The matched curves of the current parameters on the four plots. The
    // document's model has the parameters the pressures were made with (a line
    // source with skin 2), so its history lies on the measured one.
    for (const TBaseSeries* s : {static_cast<const TBaseSeries*>(Manager->LogLogModel),
                                 static_cast<const TBaseSeries*>(Manager->SemilogModel),
                                 static_cast<const TBaseSeries*>(Manager->DimensionlessModel),
                                 static_cast<const TBaseSeries*>(Manager->HistoryModel)})
        EXPECT_GT(s->Count(), 10) << s->Title();
    // The period's pressure change of the model against the measured one from
    // 0.5 h on (past the model's small storage), the measured points
    // interpolated linearly in log time to the model's.
    const TBaseSeries& measured = *Manager->LogLogActual;
    const TBaseSeries& model = *Manager->LogLogModel;
    const std::vector<double>&mx = measured.XValues(), &my = measured.YValues();
    int compared = 0;
    for (int i = 0; i < model.Count(); ++i) {
        const double t = model.XValues()[static_cast<std::size_t>(i)];
        if (t < 0.5 || t > 40)
            continue;
        const auto k =
            static_cast<std::size_t>(std::upper_bound(mx.begin(), mx.end(), t) - mx.begin());
        ASSERT_TRUE(k > 0 && k < mx.size());
        const double w = std::log(t / mx[k - 1]) / std::log(mx[k] / mx[k - 1]);
        const double expected = my[k - 1] + w * (my[k] - my[k - 1]);
        EXPECT_NEAR(model.YValues()[static_cast<std::size_t>(i)], expected, 0.01 * expected)
            << "dt = " << t;
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

TEST_F(AutosimulateForm, AnotherPressureGaugeBecomesThePressureHistory) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.SecondGauge = true;
    Open(spec);
    UseCoordinate(1);
    TTestDataManager& sets = Document().TestData;
    ASSERT_EQ(sets.Count(), 3);
    ASSERT_EQ(sets.GetItem(2).ParamCode, "32.2");
    const TData before = Record();
    TAutosimulateFrm w(*Manager);
    Session.SetModified(false);

    // A table no chosen pressure set has: nothing is taken.
    EXPECT_FALSE(w.ReloadPressureData("TestTable1")); // the rate
    EXPECT_EQ(Session.CurrentState.CurrentTableName, "TestTable0");
    EXPECT_FALSE(Session.IsModified());

    ASSERT_TRUE(w.ReloadPressureData(sets.GetItem(2).TableName));
    EXPECT_EQ(Session.CurrentState.CurrentTableName, sets.GetItem(2).TableName);
    EXPECT_EQ(Session.CurrentState.CurrentPressureName, "demo-gauge-2.txt");
    const TTestDataRecord& history = Document().AnalysisData.PressureHistory;
    EXPECT_EQ(history.Count, sets.GetItem(2).Data.Count);
    EXPECT_EQ(history.Time, sets.GetItem(2).Data.Time);
    // The period is cut again from the second gauge: other sample times, other
    // pressures.
    ASSERT_GT(Record().Count, 10);
    EXPECT_NE(Record().T, before.T);
    EXPECT_TRUE(Session.IsModified());
}

TEST_F(AutosimulateForm, PythonModelKeepsNoPoints) {
    OpenBuildup();
    Model().PythonModelId = "homogeneous";
    TAutosimulateFrm w(*Manager);
    EXPECT_EQ(w.GetSelectedPointCount(), 0);
    EXPECT_FALSE(w.SelectPoint(3));
    w.SelectAllPoints();
    EXPECT_EQ(w.GetSelectedPointCount(), 0);
    EXPECT_EQ(static_cast<int>(w.GetMatchPointIndexes().size()), PointCount());
}

} // namespace
} // namespace tavix
