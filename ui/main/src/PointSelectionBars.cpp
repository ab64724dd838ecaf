// The point-selection buttons of two step tool bars: the diagnosis bar's
// regression pickers and neighbour-well form, and the automatic-matching bar
// that picks the match points of the automatic simulation window.

#include "tavix/automatch/PointSelection.h"
#include "tavix/automatch/PressureReload.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TestDataManager.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/MatchPointWindow.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>

namespace tavix {

IMatchPointWindow* TMainFrm::MatchPointWindow() const {
    if (!MdiArea_)
        return nullptr;
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (auto* w = dynamic_cast<IMatchPointWindow*>(sub->widget()))
            return w;
    return nullptr;
}

void TMainFrm::SelectDotsForRegression(bool down) {
    // Without a flow period there is nothing to fit: every tool stays as it was.
    if (!Session_ || Session_->CurrentState.CurrentPeriodId < 0)
        return;
    auto* m = dynamic_cast<TChartSeriesManager*>(Charts_);
    if (!m)
        return;
    m->ClearFittedLines();
    m->ClearSelectionBands();
    // The straight-line plots with the series their pickers take, then the
    // log-log plot with its measured derivative.
    const std::pair<TBaseChart*, TBaseSeries*> plots[] = {
        {m->CartesianChart(), m->CartesianActual}, {m->LinearChart(), m->LinearActual},
        {m->BilinearChart(), m->BilinearActual},   {m->SphericalChart(), m->SphericalActual},
        {m->SemilogChart(), m->SemilogActual},     {m->PPDChart(), m->PPDActual},
        {m->SLPDChart(), m->SLPDActual},           {m->LogLogChart(), m->LogLogActualDerivative}};
    for (const auto& [chart, series] : plots) {
        if (!chart || !chart->RegressTool)
            continue;
        TSelectDotsRegressEx& tool = *chart->RegressTool;
        if (down) {
            tool.Activate();
            if (series)
                tool.Series = series;
        } else {
            tool.ClearSelection();
            tool.Deactivate();
            tool.Series = nullptr;
        }
    }
    if (down && m->SLPDChart())
        m->SLPDChart()->AddFitLine(0, 1);
}

void TMainFrm::AttachMatchPointWindow(QWidget& window) {
    FillAutoPressureList();
    // The whole-history button shows the state the history plot is in; a test
    // whose window shows the log-log plot alone (test-well type 2) has neither it
    // nor the parameter settings.
    const TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
    const bool history = !d || d->BaseData.TestInfos.TestWellType != 2;
    if (QAction* whole = Action("allFlow2")) {
        const QSignalBlocker quiet(whole);
        whole->setChecked(Analysis_.WholeHistory);
        whole->setEnabled(history);
    }
    if (QAction* settings = Action("SpeedButton8"))
        settings->setEnabled(history);
    ReleasePointButtonsWhenGone(window);
}

void TMainFrm::FillAutoPressureList() {
    auto* list = findChild<QComboBox*>(QStringLiteral("cbbAutoPressure"));
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    const TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
    if (!d)
        return;
    for (int i = 0; i < d->TestData.Count(); ++i) {
        const TTestDataInformation& set = d->TestData.GetItem(i);
        if (!set.Selected || !ReloadsAsPressure(set.ParamCode))
            continue;
        list->addItem(ToQString(set.DisplayName.empty() ? set.SourceFile : set.DisplayName),
                      ToQString(set.TableName));
        if (set.TableName == Session_->CurrentState.CurrentTableName)
            list->setCurrentIndex(list->count() - 1);
    }
}

void TMainFrm::ReleasePointButtonsWhenGone(QWidget& window) {
    // The window may go while the main window itself is being torn down: the
    // buttons are reached through guarded pointers, not through the main window.
    QAction* area = Action("AreaDots_Btn");
    const QPointer<QAction> buttons[] = {Action("Single_DotsBtn"), area};
    if (!area)
        return;
    connect(&window, &QObject::destroyed, area, [buttons] {
        for (const QPointer<QAction>& a : buttons)
            if (a) {
                const QSignalBlocker quiet(a.data());
                a->setChecked(false);
            }
    });
}

// Long by design: the two tool bars' buttons and their connections in the order
// the bars show them, each button a few lines.
void TMainFrm::BuildPointSelectionBars() {
    QToolBar* diagnosis = StepToolBar("ModelZDTbar");
    QToolBar* bar = StepToolBar("TAutonhToolBar");
    const auto button = [this](QToolBar* on, const char* name, const char* caption,
                               bool checkable) {
        QAction* action = MakeAction(name, QString::fromUtf8(caption));
        action->setCheckable(checkable);
        on->addAction(action);
        return action;
    };

    // The diagnosis bar: both buttons are kept hidden, as they always were.
    QAction* regress = button(diagnosis, "MD_SelectDotsDrawBtn", "选点回归", true);
    regress->setVisible(false);
    connect(regress, &QAction::toggled, this, [this](bool on) {
        if (Session_ && Session_->CurrentState.CurrentPeriodId >= 0)
            SelectDotsForRegression(on);
    });
    QAction* neighbours = button(diagnosis, "SpeedButton16", "确定", false);
    neighbours->setVisible(false);
    connect(neighbours, &QAction::triggered, this,
            [this] { ShowWindow("TLWellBaseInfoFrm", true); });

    // The automatic-matching bar.
    QAction* whole = button(bar, "allFlow2", "显示全流量历史", true);
    connect(whole, &QAction::toggled, this, [this](bool on) {
        Analysis_.WholeHistory = on;
        if (QAction* other = Action("allFlow1")) {
            const QSignalBlocker quiet(other);
            other->setChecked(on);
        }
        if (Plots_)
            Plots_->DrawAnalysisCharts();
        if (Session_ && Session_->IsOpen())
            Session_->SetModified(true);
    });
    QAction* area = button(bar, "AreaDots_Btn", "区域选点", true);
    QAction* single = button(bar, "Single_DotsBtn", "单点选取", true);
    // Single points are picked on the window's own plot; the button stays on the
    // bar, hidden, for the state the bar keeps with the area selection.
    single->setVisible(false);
    // The area tool follows its button after every other button of the bar.
    const auto followArea = [this, area] {
        if (IMatchPointWindow* w = MatchPointWindow())
            w->SetAreaSelection(area->isChecked());
    };
    connect(area, &QAction::toggled, this, [this](bool on) {
        if (QAction* zoom = Action("Btn_Zoom"); zoom && zoom->isChecked())
            zoom->setChecked(false);
        if (IMatchPointWindow* w = MatchPointWindow()) {
            w->DropSinglePicks();
            w->SetAreaSelection(on);
        }
    });
    connect(single, &QAction::toggled, this, [this, followArea](bool on) {
        if (IMatchPointWindow* w = MatchPointWindow())
            w->SetSinglePointSelection(on);
        followArea();
    });
    connect(button(bar, "SpeedButton37", "100个点", false), &QAction::triggered, this,
            [this, followArea] {
                if (IMatchPointWindow* w = MatchPointWindow())
                    w->SelectHundredPoints();
                followArea();
            });
    connect(button(bar, "SpeedButton41", "所有点", false), &QAction::triggered, this,
            [this, followArea] {
                if (IMatchPointWindow* w = MatchPointWindow())
                    w->SelectAllPoints();
                followArea();
            });
    connect(button(bar, "ClearDots_Btn", "清除选点", false), &QAction::triggered, this,
            [this, area, single] {
                IMatchPointWindow* w = MatchPointWindow();
                if (!w || !w->HasSelection())
                    return;
                if (ShowMessageDialog(this, Message("message27"), Message("message16"), Language(),
                                      "MB_OKCANCEL") != IdOk)
                    return;
                w->ClearSelection();
                for (QAction* a : {single, area}) {
                    const QSignalBlocker quiet(a);
                    a->setChecked(false);
                }
            });
    connect(button(bar, "SpeedButton4", "点数", false), &QAction::triggered, this, [this] {
        IMatchPointWindow* w = MatchPointWindow();
        const std::string text =
            w ? PointCountText(Message("message66"),
                               static_cast<int>(w->GetMatchPointIndexes().size()),
                               Message("message67"))
              : std::string();
        if (!text.empty())
            ShowMessageDialog(this, text, Message("message1"), Language(), "MB_OK");
    });
    connect(button(bar, "SpeedButton8", "参数设置", false), &QAction::triggered, this,
            [this] { ShowWindow("TParamsEditorFrm", true); });
    // The pressure data set of the simulation window (kept hidden, as it always
    // was); items name the sets by their tables.
    auto* pressure = new QComboBox(bar);
    pressure->setObjectName(QStringLiteral("cbbAutoPressure"));
    bar->addWidget(pressure)->setVisible(false);
    connect(pressure, &QComboBox::activated, this, [this, pressure, area, single](int index) {
        IMatchPointWindow* w = MatchPointWindow();
        if (!w || index < 0 || Analysis_.ActiveAnalysisWindowName != "AutosimulateFrm")
            return;
        if (!w->ReloadPressureData(pressure->itemData(index).toString().toStdString()))
            return;
        if (Plots_)
            Plots_->DrawAnalysisCharts();
        // The curves and tools of the former pressures go.
        Charts_->DeactivateTools();
        for (QAction* a : {single, area}) {
            const QSignalBlocker quiet(a);
            a->setChecked(false);
        }
        Charts_->ClearModelCurves();
        if (auto* m = dynamic_cast<TChartSeriesManager*>(Charts_))
            m->SetModelCurvesShown(false);
        Analysis_.MatchingResults = false;
        Analysis_.AutoMatchDoneFlag = false;
        Charts_->UpdateModelCurveVisibility();
        if (Session_)
            Session_->SetModified(true);
        if (Plots_)
            Plots_->AlignFlowPeriodsToPressure();
        UpdateActions();
    });
    // The matching dialog, over the simulation window's match points: the command
    // table's row, so that its checks (a current model) and enabling hold here too.
    if (QAction* dialog = Action("SpeedButton19"))
        bar->addAction(dialog);
}

} // namespace tavix
