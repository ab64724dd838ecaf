// The manual matching and diagnosis windows on the series manager of a real
// demonstration document: the buildup's pressures come from the line source
// with skin 2 (tools/demo-document), independent of the model code.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/ModelTable.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"
#include "tavix/ui/diagnosis/ModelDiagnoseForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tavix {
namespace {

class DiagnosisWindows : public test::TSeriesManagerTest {
protected:
    void OpenBuildup() {
        OpenBuildupWithModel();
        UseCoordinate(1);
        Manager->LogLogChart()->xAxis->setRange(0.01, 100);
    }
    int Item(TSimulateAnalyseFrm& w, const std::string& symbol) {
        for (std::size_t i = 0; i < w.Matching()->Params().size(); ++i)
            if (w.Matching()->Params()[i].Symbol == symbol)
                return static_cast<int>(i);
        return -1;
    }
    // The demonstration's buildup with a model of that code, its measured
    // log-log curves drawn on the first clock.
    void OpenBuildupWith(const std::string& code) {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = TDemoTest::Buildup;
        spec.ModelCode = code;
        Open(spec);
        UseCoordinate(1);
        Manager->LogLogChart()->xAxis->setRange(0.01, 100);
        DrawMeasuredLogLog();
    }
    // The measured log-log curves of the open record drawn.
    void DrawMeasuredLogLog() {
        const TData& r = Record();
        Manager->DrawActualLogLog(r.COORDDT, r.COORDDP, r.DPDT_DT);
    }
    // The characteristic-points window answering yes to its question (the
    // demonstration keeps its values as a stored match: the estimates replace
    // it only on a yes), its messages gathered.
    static void AnswerYesAndGather(TCharacterAnalyseFrm& w, std::vector<std::string>& messages) {
        w.Ask = [](const std::string&) { return true; };
        w.ShowMessage = [&messages](const std::string& text) { messages.push_back(text); };
    }
    // A skin family of five curves over [0, 4]: values 1e-6, 1, 2, 3, 4 - 1e-6.
    void SkinFamily(TSimulateAnalyseFrm& w) {
        const int s = Item(w, "S");
        ASSERT_GE(s, 0);
        w.ChooseParam(s);
        w.MinEdt->setText("0");
        Q_EMIT w.MinEdt->editingFinished();
        w.MaxEdt->setText("4");
        Q_EMIT w.MaxEdt->editingFinished();
        w.SeriesCountEdt->setValue(5);
    }
};

TEST_F(DiagnosisWindows, SkinFamilyOverTheBuildupPicksTheGeneratingSkin) {
    OpenBuildup();
    TSimulateAnalyseFrm w(*Manager);
    std::vector<std::string> messages;
    w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_NE(w.Matching(), nullptr);
    SkinFamily(w);
    ASSERT_EQ(w.Matching()->Values().size(), 5u);
    EXPECT_DOUBLE_EQ(w.Grid()[1], 0.01);
    EXPECT_NEAR(w.Grid()[100], 0.01 * std::pow(10.0, 3.96), 1e-9);

    w.btnBest->click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    // The two toggles are one group: the best curve's is down, the family's up.
    EXPECT_TRUE(w.btnBest->isChecked());
    EXPECT_FALSE(w.btnDraw->isChecked());
    EXPECT_EQ(w.CurveCount(), 5);
    EXPECT_EQ(w.Matching()->Selected, 3);
    EXPECT_DOUBLE_EQ(w.Matching()->Params()[Item(w, "S")].Shown, 2);
    EXPECT_TRUE(w.PressureCurve(3)->visible());
    EXPECT_FALSE(w.PressureCurve(2)->visible());
    EXPECT_GT(w.PressureCurve(3)->dataCount(), 90);
    // The model's own curves stay hidden while the window shows.
    EXPECT_FALSE(Manager->LogLogModel->Plottable() && Manager->LogLogModel->Plottable()->visible());
}

TEST_F(DiagnosisWindows, ClosingWithNoPutsTheModelBackYesKeepsThePickAndCancelStays) {
    OpenBuildup();
    const TParam* skin = Model().Params.FindBySymbol("S");
    ASSERT_NE(skin, nullptr);
    for (const bool keep : {false, true}) {
        const double before = skin->Value, min = skin->MinValue, max = skin->MaxValue;
        TSimulateAnalyseFrm w(*Manager);
        w.ShowMessage = [](const std::string&) {};
        int asked = 0;
        std::optional<bool> answer; // Cancel (Escape) first: nothing is lost
        w.AskKeep = [&](const std::string&) {
            ++asked;
            return answer;
        };
        SkinFamily(w);
        w.btnBest->click();
        ASSERT_EQ(w.Matching()->Selected, 3);
        EXPECT_FALSE(w.close());
        ASSERT_NE(w.Matching(), nullptr);
        EXPECT_EQ(w.Matching()->Selected, 3) << "the pick stays to be kept or dropped";
        answer = keep;
        w.close();
        EXPECT_EQ(asked, 2);
        if (keep) {
            EXPECT_DOUBLE_EQ(skin->Value, 2);
            EXPECT_DOUBLE_EQ(skin->MatchValue, 2);
        } else {
            EXPECT_EQ(skin->Value, before);
            EXPECT_EQ(skin->MinValue, min);
            EXPECT_EQ(skin->MaxValue, max);
        }
    }
}

// A numerical member whose curves the Python side solves, in a session without
// it: on a drawdown (a rate history that starts with a period of no length) and
// on a buildup the family ends with the window's message and the model's
// reason, no curve picked, and the program goes on.
TEST_F(DiagnosisWindows, NumericalMemberWithoutThePythonSideSaysWhyAndGoesOn) {
    for (const TDemoTest test : {TDemoTest::Drawdown, TDemoTest::Buildup}) {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = test;
        spec.ModelCode = std::string(FindModelTableClass("TModel4203")->Code);
        Open(spec);
        UseCoordinate(1);
        Manager->LogLogChart()->xAxis->setRange(0.01, 100);
        // A value on its bound (the threshold's 0) moved inside, as the window asks.
        for (auto& p : Model().Params)
            if (!(p->Value > p->MinValue && p->Value < p->MaxValue))
                p->Value = p->MinValue + 0.01 * (p->MaxValue - p->MinValue);
        TSimulateAnalyseFrm w(*Manager);
        std::vector<std::string> messages;
        w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        w.AskKeep = [](const std::string&) { return false; };
        SkinFamily(w);
        w.btnBest->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("当前模型不能计算这组理论曲线：", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find("Python side"), std::string::npos) << messages[0];
        EXPECT_LT(w.Matching()->Selected, 1);
        EXPECT_FALSE(w.btnBest->isChecked());
        EXPECT_FALSE(w.SpinBtn->isEnabled());
        w.close();
    }
}

// The window's words for a family it cannot draw or pick from, in both
// languages: the model's reason where it gives one, else what the window saw.
TEST_F(DiagnosisWindows, FamilyRefusalSaysWhatIsMissingAndWhy) {
    OpenBuildup(); // the program data's message files
    const auto family = [](int drawn, int best, std::string problem, double noValueAt,
                           bool noPoints) {
        TCurveFamily f;
        f.Drawn = drawn;
        f.Best.Best = best;
        f.Problem = std::move(problem);
        f.NoValueAt = noValueAt;
        f.NoPoints = noPoints;
        return f;
    };
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const struct {
        TCurveFamily Family;
        bool Best;
        const char* Chinese;
        const char* English;
    } cases[] = {
        {family(2, 1, "", none, false), true, "", ""},
        {family(2, -1, "", none, true), false, "", ""},
        {family(0, -1, "reD must be above 1", 10, false), true,
         "当前模型不能计算这组理论曲线：reD must be above 1",
         "The current model cannot compute this family of type curves: reD must be above 1"},
        {family(2, -1, "", 0.5, false), true,
         "这组理论曲线中选不出最佳曲线：模型在 0.5 h 处没有给出数值，也没有说明原因。",
         "No best curve can be chosen from this family: the model gives no value at 0.5 h and "
         "does not say why."},
        {family(0, 2, "", none, false), true,
         "当前模型不能计算这组理论曲线：模型的压差在图上各时刻都不大于 0，双对数图上画不出来。",
         "The current model cannot compute this family of type curves: the model's pressure "
         "change is nowhere above 0 on the plot's times, so the log-log plot cannot show it."},
        {family(2, -1, "", none, true), true,
         "这组理论曲线中选不出最佳曲线：本段没有可比较的测点。",
         "No best curve can be chosen from this family: the period has no measured points to "
         "compare."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurveFamilyRefusal(c.Family, c.Best, "chinese"), c.Chinese);
        EXPECT_EQ(CurveFamilyRefusal(c.Family, c.Best, "english"), c.English);
    }
}

TEST_F(DiagnosisWindows, DiagnosisSwitchesFourAndNinePlotsAndGivesEveryPlotBack) {
    OpenBuildup();
    // The plots window stands in as a host that takes back what is returned.
    QWidget host;
    for (TBaseChart* chart : Manager->Charts())
        chart->setParent(&host);
    int returned = 0;
    Manager->OnChartsReturned = [&] {
        ++returned;
        for (TBaseChart* chart : Manager->Charts())
            chart->setParent(&host);
    };
    const auto onWindow = [&](QWidget& w) {
        int n = 0;
        for (TBaseChart* chart : Manager->Charts())
            n += chart->parentWidget() == &w;
        return n;
    };
    {
        TModelDiagnoseFrm w(*Manager);
        w.resize(1200, 800);
        w.show();
        EXPECT_EQ(w.IsFourChartLayout(), 1);
        EXPECT_EQ(onWindow(w), 4);
        EXPECT_EQ(Manager->LogLogChart()->parentWidget(), &w);
        w.ToggleLayout();
        EXPECT_EQ(w.IsFourChartLayout(), 0);
        EXPECT_EQ(onWindow(w), 9);
        // The PPD and SLPD plots share one bottom range in the nine-plot layout.
        EXPECT_EQ(Manager->PPDChart()->xAxis->range(), Manager->SLPDChart()->xAxis->range());
        EXPECT_GT(w.GetHistoryPointCount(), 0);
        w.ToggleLayout();
        EXPECT_EQ(w.IsFourChartLayout(), 1);
        w.close();
        EXPECT_EQ(onWindow(w), 0);
    }
    EXPECT_EQ(returned, 1);
    for (TBaseChart* chart : Manager->Charts())
        EXPECT_EQ(chart->parentWidget(), &host);
    Manager->OnChartsReturned = nullptr;
    for (TBaseChart* chart : Manager->Charts())
        chart->setParent(nullptr);
}

TEST_F(DiagnosisWindows, CharacterPointsEqualDecadesAfterTheFirstDrawAndMarksGoOnClose) {
    OpenBuildup();
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    DrawMeasuredLogLog();
    Manager->LogLogModel->SetVisible(true);
    const int graphs = chart.graphCount();
    const auto decade = [&](QCPAxis* axis) {
        const double lo = axis->range().lower;
        return std::abs(axis->coordToPixel(10 * lo) - axis->coordToPixel(lo));
    };
    TCharacterAnalyseFrm w(*Manager);
    // The demonstration keeps its values as a stored match: the estimates
    // replace it only on a yes.
    w.Ask = [](const std::string&) { return true; };
    w.resize(1000, 600);
    EXPECT_FALSE(Manager->LogLogModel->Plottable()->visible());
    EXPECT_FALSE(w.DecadesEqualised());
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.DecadesEqualised(); }, 3000));
    QTest::qWait(10);
    EXPECT_NEAR(decade(chart.xAxis), decade(chart.yAxis), 1.0);
    EXPECT_GT(decade(chart.xAxis), 20);

    // Marks by clicking the measured derivative, each point once; a click on the
    // pressure-change points or off the points marks nothing.
    chart.replot();
    const auto pixelOf = [](const TBaseSeries& s, int i) {
        return QPoint(
            qRound(s.KeyAxis()->coordToPixel(s.XValues()[static_cast<std::size_t>(i)])),
            qRound(s.ValueAxis()->coordToPixel(s.YValues()[static_cast<std::size_t>(i)])));
    };
    const TBaseSeries& derivative = *Manager->LogLogActualDerivative;
    QTest::mouseClick(&chart, Qt::LeftButton, {}, pixelOf(derivative, 2));
    EXPECT_TRUE(w.MarkPoint(5));
    EXPECT_FALSE(w.MarkPoint(5));
    EXPECT_FALSE(w.MarkPoint(Manager->LogLogActualDerivative->Count()));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, pixelOf(derivative, 3) + QPoint(0, 40));
    EXPECT_EQ(w.MarkedPoints(), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(w.MarkedCount(), 2);
    EXPECT_EQ(chart.graphCount(), graphs + 1);

    w.close();
    EXPECT_EQ(w.MarkedPoints(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(w.MarkedCount(), 0);
    EXPECT_EQ(chart.graphCount(), graphs);
    EXPECT_NE(chart.parentWidget(), static_cast<QWidget*>(&w));
    // The plot's clicks no longer reach the window.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, pixelOf(derivative, 1));
    EXPECT_EQ(w.MarkedCount(), 0);
}

// The points picked give the quick estimates by the points' formulas, worked
// here by hand from the plotted values; a pick that gives none says why and
// leaves the model's values alone; the window's estimate mode ends with it.
TEST_F(DiagnosisWindows, CharacterPointsEstimateByHandAndRefuseWhatGivesNone) {
    OpenBuildup();
    DrawMeasuredLogLog();
    TModel& model = Model();
    TCharacterAnalyseFrm w(*Manager);
    std::vector<std::string> messages;
    AnswerYesAndGather(w, messages);
    EXPECT_EQ(model.EstimateMode, 2);
    const TBaseSeries& d = *Manager->LogLogActualDerivative;
    const TBaseSeries& p = *Manager->LogLogActual;
    const auto text = [](const char* key) { return GetMessageText(key, ActiveLanguage()); };
    const std::vector<double> before = {model.Params[0].Value, model.Params[1].Value,
                                        model.Params[2].Value};
    const auto unchanged = [&] {
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(model.Params[i].Value, before[i]) << i;
    };

    // No such point, either end.
    EXPECT_FALSE(w.PickPoint(1, d.Count()));
    EXPECT_FALSE(w.PickPoint(3, -1));
    ASSERT_EQ(messages, (std::vector<std::string>{text("message4820"), text("message4820")}));
    // A derivative point whose pressure change is not on the plot.
    Manager->LogLogActual->Clear();
    EXPECT_FALSE(w.PickPoint(3, 10));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.back(), text("message4822"));
    unchanged();
    // The same through a click: refused, and the point is not left marked.
    w.resize(1000, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.DecadesEqualised(); }, 3000));
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    chart.replot();
    const QPoint at(qRound(d.KeyAxis()->coordToPixel(d.XValues()[10])),
                    qRound(d.ValueAxis()->coordToPixel(d.YValues()[10])));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages.back(), text("message4822"));
    EXPECT_EQ(w.MarkedCount(), 0);
    EXPECT_EQ(w.MarkedPoints().size(), 1u);
    unchanged();
    DrawMeasuredLogLog();

    // The storage point early, the radial point late.
    const auto values = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        double change = 0;
        for (int j = 0; j < p.Count(); ++j)
            if (p.SourceIndex(j) == d.SourceIndex(i))
                change = p.YValues()[static_cast<std::size_t>(j)];
        return std::array<double, 3>{d.XValues()[k], change, d.YValues()[k]};
    };
    const int early = 1, late = d.Count() - 5;
    ASSERT_TRUE(w.PickPoint(1, early));
    ASSERT_TRUE(w.PickPoint(3, late));
    EXPECT_EQ(messages.size(), 4u);
    const TWellDataRecord& well = Session.AnalysisParams;
    const auto [t1, p1, d1] = values(early);
    const auto [t3, p3, d3] = values(late);
    const double C = std::fabs(well.q() * well.B() / 24 * t1 / p1);
    const double k = std::fabs(0.000921 * well.q() * well.B() * well.mu() / (well.h() * d3));
    const double S =
        0.5 *
        (p3 / d3 - std::log(k * t3 / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw())) -
         2.09);
    EXPECT_NEAR(model.Params.FindByCode("17.1")->Value, C, 1e-9 * C);
    EXPECT_NEAR(model.Params.FindByCode("17.3")->Value, k, 1e-9 * k);
    EXPECT_NEAR(model.Params.FindByCode("17.2")->Value, S, 1e-9 * std::fabs(S));
    EXPECT_NE(w.ResultText().find(text("message4825")), std::string::npos);

    w.close();
    EXPECT_EQ(model.EstimateMode, 0);
    EXPECT_TRUE(w.ResultText().empty());
}

// The storage point and the derivative peak alone cannot tell k (the peak's
// correlation inverted for k gives it tens of per cent off on exact points):
// the pair gives the storage point's C alone, k and S stay, and the results
// say in the program's words that the radial point is still to pick; picked,
// it gives k and S.
TEST_F(DiagnosisWindows, CharacterPointsStoragePointAndPeakGiveOnlyTheStorage) {
    OpenBuildup();
    DrawMeasuredLogLog();
    TModel& model = Model();
    TCharacterAnalyseFrm w(*Manager);
    std::vector<std::string> messages;
    AnswerYesAndGather(w, messages);
    const TBaseSeries& d = *Manager->LogLogActualDerivative;
    const std::vector<double> before = {model.Params.FindByCode("17.3")->Value,
                                        model.Params.FindByCode("17.2")->Value};
    int peak = 1;
    for (int i = 1; i < d.Count() / 2; ++i)
        if (d.YValues()[static_cast<std::size_t>(i)] > d.YValues()[static_cast<std::size_t>(peak)])
            peak = i;
    ASSERT_TRUE(w.PickPoint(1, 1));
    ASSERT_TRUE(w.PickPoint(2, peak));
    EXPECT_TRUE(messages.empty()) << messages.front();
    for (const char* language : {"chinese", "english"})
        EXPECT_FALSE(GetMessageText("message7800", language).empty()) << language;
    const std::string still = GetMessageText("message7800", ActiveLanguage());
    EXPECT_NE(w.ResultText().find(still), std::string::npos) << w.ResultText();
    EXPECT_EQ(model.Params.FindByCode("17.1")->Value, model.DotResults[0].Value);
    EXPECT_FALSE(model.DotResults[1].Selected);
    EXPECT_FALSE(model.DotResults[2].Selected);
    EXPECT_EQ(model.Params.FindByCode("17.3")->Value, before[0]);
    EXPECT_EQ(model.Params.FindByCode("17.2")->Value, before[1]);
    ASSERT_TRUE(w.PickPoint(3, d.Count() - 5));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(w.ResultText().find(still), std::string::npos);
    EXPECT_EQ(model.Params.FindByCode("17.3")->Value, model.DotResults[1].Value);
    EXPECT_GT(model.DotResults[1].Value, 0);
}

// A model whose tables define no characteristic point but that is a vertical
// well with storage, skin and radial flow (the dual-porosity well) is given the
// well's three points: each is accepted and gives C, k and S as for the
// homogeneous well; the bilinear point it has not is not offered.
TEST_F(DiagnosisWindows, TheDualPorosityWellTakesTheWellsPoints) {
    OpenBuildupWith("AAAAAABAAA");
    TModel& model = Model();
    TCharacterAnalyseFrm w(*Manager);
    std::vector<std::string> messages;
    AnswerYesAndGather(w, messages);
    ASSERT_EQ(model.ZhtzDots.Count(), 3);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_TRUE(
            w.findChild<QPushButton*>(QStringLiteral("CharacterDot%1").arg(kind))->isEnabled())
            << kind;
    }
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("CharacterDot4"))->isEnabled());
    const TBaseSeries& d = *Manager->LogLogActualDerivative;
    ASSERT_TRUE(w.PickPoint(1, 1));
    ASSERT_TRUE(w.PickPoint(3, d.Count() - 5));
    EXPECT_TRUE(messages.empty()) << messages.front();
    for (int i : {0, 1, 2}) {
        ASSERT_TRUE(model.DotResults[i].Selected) << i;
    }
    EXPECT_EQ(model.Params.FindByCode("17.1")->Value, model.DotResults[0].Value);
    EXPECT_EQ(model.Params.FindByCode("17.3")->Value, model.DotResults[1].Value);
    EXPECT_EQ(model.Params.FindByCode("17.2")->Value, model.DotResults[2].Value);
    EXPECT_GT(model.DotResults[0].Value, 0);
}

// The points give the start values of C, k and S and nothing else: a fault
// member's distance start value, typed or fitted before, and its line results
// stay as they were, with or without its straight lines fitted.
TEST_F(DiagnosisWindows, CharacterPointsChangeOnlyTheStartValuesTheyGive) {
    OpenBuildupWith("AAAAAAABAA");
    TModel& model = Model();
    TParam* distance = model.Params.FindByCode("11.1");
    ASSERT_NE(distance, nullptr);
    TParam* storedDistance = model.ResultParams.FindByCode("11.1");
    ASSERT_NE(storedDistance, nullptr);
    for (const bool linesFitted : {false, true}) {
        SCOPED_TRACE(linesFitted ? "lines fitted" : "no line fitted");
        // The fault's lines, as a fit of both would leave them: the radial and
        // the fault segment calculated with their results.
        for (int i = 1; i < model.FlowSegments.Count(); ++i) {
            TFlowSegment& segment = model.FlowSegments[i];
            segment.Calced = linesFitted;
            TParamItems& results = *segment.ResultParams;
            for (int j = 0; j < results.Count(); ++j)
                results[j].Value = 1.0 + i + 0.1 * j;
        }
        storedDistance->Value = 42.0;
        distance->Value = 150.0;
        distance->MinValue = 15.0;
        distance->MaxValue = 1500.0;
        const TParamItems paramsBefore = model.Params;
        const TParamItems resultsBefore = model.ResultParams;

        TCharacterAnalyseFrm w(*Manager);
        // The demonstration keeps its values as a stored match: the estimates
        // replace it only on a yes.
        w.Ask = [](const std::string&) { return true; };
        std::vector<std::string> messages;
        w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        const TBaseSeries& d = *Manager->LogLogActualDerivative;
        ASSERT_TRUE(w.PickPoint(1, 1));
        ASSERT_TRUE(w.PickPoint(3, d.Count() - 5));
        EXPECT_TRUE(messages.empty());
        // C, k and S from the points (their values checked by the test above).
        for (int i : {0, 1, 2}) {
            ASSERT_TRUE(model.DotResults[i].Selected) << i;
        }
        EXPECT_EQ(model.Params.FindByCode("17.1")->Value, model.DotResults[0].Value);
        EXPECT_EQ(model.Params.FindByCode("17.3")->Value, model.DotResults[1].Value);
        EXPECT_EQ(model.Params.FindByCode("17.2")->Value, model.DotResults[2].Value);
        // Every other start value and bound, and the line results, as before.
        for (int i = 0; i < model.Params.Count(); ++i) {
            const TParam& now = model.Params[i];
            if (now.Code == "17.1" || now.Code == "17.3" || now.Code == "17.2")
                continue;
            EXPECT_EQ(now.Value, paramsBefore[i].Value) << now.Code;
            EXPECT_EQ(now.MinValue, paramsBefore[i].MinValue) << now.Code;
            EXPECT_EQ(now.MaxValue, paramsBefore[i].MaxValue) << now.Code;
        }
        for (int i = 0; i < model.ResultParams.Count(); ++i) {
            EXPECT_EQ(model.ResultParams[i].Value, resultsBefore[i].Value)
                << model.ResultParams[i].Code;
            EXPECT_EQ(model.ResultParams[i].Selected, resultsBefore[i].Selected)
                << model.ResultParams[i].Code;
        }
        w.close();
    }
}

} // namespace
} // namespace tavix
