// The automatic-matching bar and the diagnosis bar's regression button on the
// program's main window: each button reaches the open simulation window (a
// recording stand-in here, registered under its class), clearing asks only when
// something is selected, the count box shows the match points, and the area and
// single-point buttons are released when the window goes.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/MatchPointWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tavix {
namespace {

using test::TProgram;

// Records what the bar asks of the simulation window.
class TRecordingSimulation : public TSingleDocumentFrm, public IMatchPointWindow {
public:
    std::vector<std::string> Calls;
    std::vector<int> Selected;
    bool Area = false;
    int GetSelectedPointCount() const override { return static_cast<int>(Selected.size()); }
    std::vector<int> GetMatchPointIndexes() const override {
        return Selected.empty() ? std::vector<int>{0, 1, 2, 3, 4, 5, 6} : Selected;
    }
    void SetAreaSelection(bool on) override {
        Area = on;
        Calls.push_back(on ? "area on" : "area off");
    }
    void DropSinglePicks() override {
        Selected.clear();
        Calls.push_back("drop picks");
    }
    void SetSinglePointSelection(bool on) override {
        Calls.push_back(on ? "single on" : "single off");
    }
    void SelectHundredPoints() override {
        Selected = {0, 3, 6};
        Calls.push_back("hundred");
    }
    void SelectAllPoints() override {
        Selected = {0, 1, 2, 3, 4, 5, 6};
        Calls.push_back("all");
    }
    bool HasSelection() const override { return !Selected.empty(); }
    void ClearSelection() override {
        Selected.clear();
        Calls.push_back("clear");
    }
    bool ReloadPressureData(const std::string& tableName) override {
        Calls.push_back("reload " + tableName);
        return true;
    }
};

// Presses the button of that caption on every message box while it lives, and
// keeps the boxes' texts.
class TBoxAnswerer {
public:
    explicit TBoxAnswerer(QString caption) {
        QObject::connect(&Timer_, &QTimer::timeout, [this, caption] {
            auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            Texts.push_back(box->Label()->text().toStdString());
            for (int i = 0; i < 3; ++i)
                if (box->Button(i)->isVisibleTo(box) && box->Button(i)->text() == caption) {
                    box->Button(i)->click();
                    return;
                }
            box->reject();
        });
        Timer_.start(5);
    }
    std::vector<std::string> Texts;

private:
    QTimer Timer_;
};

struct TBarFixture {
    // document: a file to open before the window, when not empty.
    explicit TBarFixture(const TDemoDocumentSpec* document = nullptr) {
        if (document) {
            const auto file = test::WriteDemo(p.Folder.Path() / "docs" / "A-1.tavix", *document);
            p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        }
        Windows.Register("TAutosimulateFrm", [this](const TWindowContext&) {
            auto w = std::make_unique<TRecordingSimulation>();
            Simulation = w.get();
            return w;
        });
        p.Window->SetWindowRegistry(Windows);
        p.Window->LanguageMenu_Click("english");
        p.Window->OpenWindow("TAutosimulateFrm");
    }
    QAction* Button(const char* name) { return p.Window->Action(name); }

    TProgram p;
    TWindowRegistry Windows;
    TRecordingSimulation* Simulation = nullptr;
};

TEST(PointSelectionBars, ButtonsReachTheSimulationWindowAndTheAreaToolFollows) {
    TBarFixture f;
    ASSERT_NE(f.Simulation, nullptr);
    EXPECT_EQ(f.p.Window->MatchPointWindow(), f.Simulation);

    f.Button("AreaDots_Btn")->setChecked(true);
    f.Button("SpeedButton37")->trigger();
    EXPECT_FALSE(f.Button("Single_DotsBtn")->isVisible()) << "the bar does not show it";
    EXPECT_TRUE(f.Button("AreaDots_Btn")->isVisible());
    f.Button("Single_DotsBtn")->setChecked(true);
    f.Button("SpeedButton41")->trigger();
    using Calls = std::vector<std::string>;
    // An area click drops the single picks; every other button ends with the
    // area tool as its button is.
    EXPECT_EQ(f.Simulation->Calls, (Calls{"drop picks", "area on", "hundred", "area on",
                                          "single on", "area on", "all", "area on"}));

    // Closing the window releases both selection buttons.
    f.Simulation->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.p.Window->MatchPointWindow(), nullptr);
    EXPECT_FALSE(f.Button("AreaDots_Btn")->isChecked());
    EXPECT_FALSE(f.Button("Single_DotsBtn")->isChecked());
}

TEST(PointSelectionBars, ClearingAsksOnlyWhenSomethingIsSelected) {
    TBarFixture f;
    TRecordingSimulation& w = *f.Simulation;
    {
        TBoxAnswerer ok(QStringLiteral("OK"));
        f.Button("ClearDots_Btn")->trigger();
        EXPECT_TRUE(ok.Texts.empty()) << "nothing selected: no question";
        EXPECT_TRUE(w.Calls.empty());
    }
    w.Selected = {2, 4};
    f.Button("AreaDots_Btn")->setChecked(true);
    w.Calls.clear();
    w.Selected = {2, 4};
    {
        TBoxAnswerer cancel(QStringLiteral("Cancel"));
        f.Button("ClearDots_Btn")->trigger();
        ASSERT_EQ(cancel.Texts.size(), 1u);
        EXPECT_EQ(cancel.Texts[0], GetMessageText("message27", "english"));
        EXPECT_EQ(w.Selected.size(), 2u) << "Cancel keeps the points";
    }
    {
        TBoxAnswerer ok(QStringLiteral("OK"));
        f.Button("ClearDots_Btn")->trigger();
        EXPECT_EQ(ok.Texts.size(), 1u);
    }
    EXPECT_TRUE(w.Selected.empty());
    EXPECT_EQ(w.Calls, std::vector<std::string>{"clear"});
    EXPECT_FALSE(f.Button("AreaDots_Btn")->isChecked());
}

TEST(PointSelectionBars, CountBoxShowsTheMatchPoints) {
    TBarFixture f;
    TBoxAnswerer ok(QStringLiteral("OK"));
    f.Button("SpeedButton4")->trigger();
    f.Simulation->Selected = {1, 5};
    f.Button("SpeedButton4")->trigger();
    const std::string before = GetMessageText("message66", "english");
    const std::string after = GetMessageText("message67", "english");
    EXPECT_EQ(ok.Texts,
              (std::vector<std::string>{before + "   7   " + after, before + "   2   " + after}));
}

TEST(PointSelectionBars, PressureDataSetOnlyWhileTheSimulationIsTheAnalysisWindow) {
    const TDemoDocumentSpec spec{.State = TDemoState::ModelChosen, .SecondGauge = true};
    TBarFixture f(&spec);
    auto* list = f.p.Window->findChild<QComboBox*>(QStringLiteral("cbbAutoPressure"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2) << "the two pressure gauges, not the rate";
    EXPECT_EQ(list->itemData(list->currentIndex()).toString(), QStringLiteral("TestTable0"));
    const QString second = list->itemData(1).toString();

    f.p.Window->Analysis().ActiveAnalysisWindowName = "ModelDiagnoseFrm";
    Q_EMIT list->activated(1);
    EXPECT_TRUE(f.Simulation->Calls.empty());

    f.p.Window->Analysis().ActiveAnalysisWindowName = "AutosimulateFrm";
    f.p.Window->Analysis().AutoMatchDoneFlag = true;
    f.p.Session().SetModified(false);
    Q_EMIT list->activated(1);
    EXPECT_EQ(f.Simulation->Calls, std::vector<std::string>{"reload " + second.toStdString()});
    EXPECT_FALSE(f.p.Window->Analysis().AutoMatchDoneFlag);
    EXPECT_FALSE(f.p.Window->AnalysisCharts().ModelCurvesShown());
    EXPECT_TRUE(f.p.Session().IsModified());
}

TEST(PointSelectionBars, RegressionPickersNeedAFlowPeriod) {
    TProgram p;
    const auto file = test::WriteDemo(p.Folder.Path() / "docs" / "A-1.tavix",
                                      {.State = TDemoState::PeriodSelected});
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    auto* charts = dynamic_cast<TChartSeriesManager*>(&p.Window->AnalysisCharts());
    ASSERT_NE(charts, nullptr);
    QAction* regress = p.Window->Action("MD_SelectDotsDrawBtn");
    ASSERT_NE(regress, nullptr);
    EXPECT_FALSE(regress->isVisible());

    // With no period chosen every picker stays as it was.
    const int period = p.Session().CurrentState.CurrentPeriodId;
    ASSERT_GE(period, 0);
    p.Session().CurrentState.CurrentPeriodId = -1;
    regress->setChecked(true);
    EXPECT_FALSE(charts->SemilogChart()->RegressTool->IsActive());
    regress->setChecked(false);

    p.Session().CurrentState.CurrentPeriodId = period;
    regress->setChecked(true);
    for (TBaseChart* chart : {static_cast<TBaseChart*>(charts->CartesianChart()),
                              static_cast<TBaseChart*>(charts->SemilogChart()),
                              static_cast<TBaseChart*>(charts->SLPDChart()),
                              static_cast<TBaseChart*>(charts->LogLogChart())})
        EXPECT_TRUE(chart->RegressTool->IsActive()) << chart->ChartClassName();
    EXPECT_EQ(charts->LogLogChart()->RegressTool->Series, charts->LogLogActualDerivative);
    regress->setChecked(false);
    EXPECT_FALSE(charts->LogLogChart()->RegressTool->IsActive());
    EXPECT_EQ(charts->LogLogChart()->RegressTool->Series, nullptr);
}

} // namespace
} // namespace tavix
