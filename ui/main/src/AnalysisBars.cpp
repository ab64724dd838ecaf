// The straight-line analysis bar (plot-kind buttons and their popup chart, the
// log-log switch, the results table, the flow-segment dialog), the report bar
// and the curve-export buttons of the diagnosis and automatic-matching bars.
// The exports belong to the analysis window library and run by name through
// the window registry.

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/AnalysisBar.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/PopupChartForm.h"
#include "tavix/ui/main/SegmentSelectForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace tavix {

namespace {

// Sets a button's state without running its handler.
void SetDown(QAction* action, bool down) {
    if (!action)
        return;
    const QSignalBlocker quiet(action);
    action->setChecked(down);
}

// Releases a toggle button when the window it shows hides (its own close
// button included).
class TReleaseOnHide : public QObject {
public:
    TReleaseOnHide(QAction* button, QObject* parent) : QObject(parent), Button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && Button_)
            SetDown(Button_, false);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAction> Button_;
};

// Runs an action whenever the watched window shows, hides, moves or changes size.
class TOnPlaceChange : public QObject {
public:
    TOnPlaceChange(std::function<void()> action, QObject* parent)
        : QObject(parent), Action_(std::move(action)) {
        setObjectName(QStringLiteral("tavixPlaceFollower"));
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            Action_();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Action_;
};

TBaseChart* ChartOfClass(const TChartSeriesManager* m, std::string_view chartClass) {
    if (m)
        for (TBaseChart* c : m->Charts())
            if (chartClass == c->ChartClassName())
                return c;
    return nullptr;
}

// Every window that fills the analysis area (the plots window, a maximised
// analysis window) starts where the results table ends, so that the table lies
// over none of its plots; without the table each has its own margin back. The
// straight-line window is left out: its log-log panel makes room itself, beside
// the popup as well.
void KeepAreaWindowsBesideResults(QMdiArea& area, const QWidget* results, const QWidget* plots) {
    static const char* const ownLeft = "tavixOwnLeftMargin";
    const bool shown = results && results->isVisible();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        QWidget* w = sub->widget();
        if (!w)
            continue;
        const QMargins now = w->contentsMargins();
        if (!w->property(ownLeft).isValid())
            w->setProperty(ownLeft, now.left());
        int left = w->property(ownLeft).toInt();
        const bool fills = w == plots || sub->isMaximized();
        if (shown && fills && !sub->isHidden() &&
            w->property("WindowClass").toString() != QLatin1String("TLinearAnalyseFrm")) {
            const QPoint end = w->mapFromGlobal(results->frameGeometry().topRight());
            left = std::max(left, std::clamp(end.x() + 1, 0, w->width() / 2));
        }
        if (now.left() != left)
            w->setContentsMargins(left, now.top(), now.right(), now.bottom());
    }
}

} // namespace

void TMainFrm::CutWindowCallbacks() {
    // Every signal of an object it holds that reaches this window (the area's,
    // the windows' destroyed(), a closed window's still waiting to be deleted),
    // the filters on the area's viewport and on the central widget, and the
    // filters that keep the plots beside the popup and the results table.
    if (MdiArea_)
        MdiArea_->viewport()->removeEventFilter(this);
    if (QWidget* central = centralWidget())
        central->removeEventFilter(this);
    const QList<QObject*> held = findChildren<QObject*>();
    for (QObject* o : held)
        QObject::disconnect(o, nullptr, this, nullptr);
    for (QObject* o : held)
        if (dynamic_cast<TOnPlaceChange*>(o))
            delete o;
}

QWidget* TMainFrm::AnalysisWindowOfClass(std::string_view className) const {
    if (!MdiArea_)
        return nullptr;
    const QString name = ToQString(className);
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (QWidget* w = sub->widget(); w && w->property("WindowClass").toString() == name)
            return w;
    return nullptr;
}

TPopupChartFrm* TMainFrm::GetPopupChartForm() {
    if (!Popup_) {
        Popup_ = new TPopupChartFrm(this);
        Popup_->OnReleaseButton = [this](std::string_view name) {
            SetDown(Action(std::string(name)), false);
        };
        const QRect area = MdiArea_->geometry();
        // On a small screen the popup takes at most half the analysis area.
        Popup_->resize(std::min(Popup_->width(), std::max(320, area.width() / 2)),
                       std::min(Popup_->height(), std::max(240, area.height())));
        const TToolPlace at =
            RightEdgePlace(area.width(), area.height(), Popup_->width(), Popup_->height());
        // The area's own corner: its geometry is in the central widget's
        // coordinates, below the menu bar.
        Popup_->move(MdiArea_->mapToGlobal(QPoint(at.X, at.Y)));
        Popup_->installEventFilter(new TOnPlaceChange([this] { KeepLogLogBesidePopup(); }, Popup_));
    }
    return Popup_;
}

TPopupChartFrm* TMainFrm::PopupChartForm() const {
    return Popup_;
}

void TMainFrm::StopFollowingPlaces() {
    // By name: the follower has no meta-object of its own to find it by type.
    for (QObject* follower : findChildren<QObject*>(QStringLiteral("tavixPlaceFollower")))
        delete follower;
}

void TMainFrm::KeepLogLogBesidePopup() {
    // The straight-line window's log-log plot ends where the popup begins, so
    // that both plots are seen whole; with the results table open it starts
    // where the table ends.
    if (MdiArea_)
        KeepAreaWindowsBesideResults(*MdiArea_, Results_, Plots_);
    QWidget* window = AnalysisWindowOfClass("TLinearAnalyseFrm");
    QWidget* panel = window ? window->findChild<QWidget*>(QStringLiteral("pnlMain")) : nullptr;
    if (!panel || !panel->layout())
        return;
    int right = 0, leftMargin = 0;
    if (Popup_ && Popup_->isVisible() && panel->isVisible()) {
        const QPoint left = panel->mapFromGlobal(Popup_->frameGeometry().topLeft());
        right = std::clamp(panel->width() - left.x(), 0, panel->width() / 2 + 1);
    }
    // The results table, with the popup or without it, lies on the area's
    // left edge: the plot starts where the table ends.
    if (Results_ && Results_->isVisible() && panel->isVisible()) {
        const QPoint end = panel->mapFromGlobal(Results_->frameGeometry().topRight());
        leftMargin = std::clamp(end.x() + 1, 0, std::max(0, panel->width() - right) / 2);
    }
    const QMargins now = panel->layout()->contentsMargins();
    if (now.right() != right || now.left() != leftMargin)
        panel->layout()->setContentsMargins(leftMargin, now.top(), right, now.bottom());
}

void TMainFrm::HidePopupChart() {
    if (Popup_)
        Popup_->HideChart();
}

void TMainFrm::PlotKindClick(const TPlotKindButton& button, bool down) {
    auto* m = dynamic_cast<TChartSeriesManager*>(Charts_);
    TBaseChart* chart = ChartOfClass(m, button.ChartClass);
    const TPlotKindAction action = PlotKindClickAction(
        {.LinearWindowOpen = AnalysisWindowOfClass("TLinearAnalyseFrm") != nullptr && chart,
         .CurrentSegmentEmpty = m && m->IsCurrentSegmentEmpty(),
         .Down = down,
         .PlotHasParent = chart && chart->parentWidget()});
    switch (action) {
    case TPlotKindAction::Nothing:
        break;
    case TPlotKindAction::Undo:
        SetDown(Action(std::string(button.Name)), !down);
        break;
    case TPlotKindAction::ShowInPopup: {
        // One plot at a time: the button of the plot shown before goes up.
        TPopupChartFrm* popup = GetPopupChartForm();
        if (popup->Chart() && popup->Chart() != chart)
            if (const TPlotKindButton* b = PlotKindButtonOfClass(popup->Chart()->ChartClassName()))
                SetDown(Action(std::string(b->Name)), false);
        popup->ShowChart(*m, *chart);
        if (Plots_)
            Plots_->LoadChartNotes(*chart);
        break;
    }
    case TPlotKindAction::HidePopup:
        HidePopupChart();
        break;
    }
}

void TMainFrm::ShowPlotByName(std::string_view plotName) {
    const TPlotKindButton* button = PlotKindButtonOfPlotName(plotName);
    if (!button)
        return;
    // The buttons of the other plots go up; this one goes down and shows its plot.
    for (const TPlotKindButton& b : PlotKindButtons())
        if (&b != button)
            SetDown(Action(std::string(b.Name)), false);
    if (QAction* a = Action(std::string(button->Name))) {
        SetDown(a, true);
        PlotKindClick(*button, true);
    }
}

void TMainFrm::ShowResultsTable(bool down) {
    if (!down) {
        if (Results_)
            Results_->hide();
        return;
    }
    if (!Results_) {
        std::unique_ptr<QWidget> made = MakeWindow("TResultOtherViewFrm");
        if (!made) {
            SetDown(Action("btn5"), false);
            return;
        }
        QWidget* w = made.release();
        // Over the main window, under the dialogs opened after it.
        w->setParent(this, Qt::Tool);
        w->installEventFilter(new TReleaseOnHide(Action("btn5"), w));
        w->installEventFilter(new TOnPlaceChange([this] { KeepLogLogBesidePopup(); }, w));
        Results_ = w;
    }
    Results_->adjustSize();
    const QRect area = MdiArea_->geometry();
    // The table takes the analysis area's left edge and the straight-line
    // window's log-log plot moves over to start after it
    // (KeepLogLogBesidePopup): at the area's right edge it lay over that plot,
    // and left of the popup too. Beside the popup it stands level with it.
    // (The area's corner is mapped by the area itself: mapped by the main
    // window the table lay over the bar above the area by the menu bar's height.)
    const bool popup = Popup_ && Popup_->isVisible();
    const QPoint corner = MdiArea_->mapToGlobal(QPoint(0, 0));
    const int room =
        popup ? std::max(0, Popup_->frameGeometry().left() - corner.x()) : area.width();
    if (Results_->width() > room / 2)
        Results_->resize(std::max(Results_->minimumWidth(), room / 2), Results_->height());
    const QPoint where(corner.x(), popup ? Popup_->y() : corner.y());
    Results_->move(where);
    Results_->show();
    Results_->raise();
}

void TMainFrm::BuildAnalysisBars() {
    QToolBar* bar = StepToolBar("TlBrAnalyse");
    const auto button = [this](QToolBar* on, std::string_view name, std::string_view caption,
                               bool checkable) {
        QAction* action = MakeAction(name, ToQString(caption));
        action->setCheckable(checkable);
        on->addAction(action);
        return action;
    };
    // The plot-kind buttons stay hidden: the straight-line window presses the one
    // of the current segment's plot (ShowPlotByName).
    for (const TPlotKindButton& kind : PlotKindButtons()) {
        QAction* a = button(bar, kind.Name, kind.Hint, true);
        a->setToolTip(ToQString(kind.Hint));
        a->setVisible(false);
        connect(a, &QAction::toggled, this, [this, &kind](bool on) {
            try {
                PlotKindClick(kind, on);
            } catch (const std::exception& e) {
                ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
            }
        });
    }
    QAction* logLog = button(bar, "SpdBtnSdstShow", "显示双对数图", true);
    logLog->setVisible(false);
    SetDown(logLog, true);
    connect(logLog, &QAction::toggled, this, [this, logLog](bool on) {
        QWidget* window = AnalysisWindowOfClass("TLinearAnalyseFrm");
        if (!window)
            return;
        auto* m = dynamic_cast<TChartSeriesManager*>(Charts_);
        if (m && m->IsCurrentSegmentEmpty()) {
            SetDown(logLog, !on);
            return;
        }
        if (auto* panel = window->findChild<QWidget*>(QStringLiteral("pnlMain")))
            panel->setVisible(on);
    });
    QAction* results = button(bar, "btn5", "解释结果表", true);
    connect(results, &QAction::toggled, this, [this](bool on) { ShowResultsTable(on); });
    // A window opened, maximised, restored or closed while the table is open
    // makes room for it too (once more after the events: a window maximises
    // itself as it shows).
    connect(MdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && !sub->property("tavixFollowsResults").toBool()) {
            sub->setProperty("tavixFollowsResults", true);
            sub->installEventFilter(new TOnPlaceChange([this] { KeepLogLogBesidePopup(); }, sub));
        }
        QTimer::singleShot(0, this, [this] { KeepLogLogBesidePopup(); });
    });
    connect(button(bar, "SpdBtnXxhg", "流动段定义", false), &QAction::triggered, this, [this] {
        auto* m = dynamic_cast<TChartSeriesManager*>(Charts_);
        TSegmentSelectFrm dialog(Session_, this, m && m->IsCurrentSegmentEmpty(), this);
        dialog.exec();
    });

    // The type-curve match's parameter settings, as on the automatic-matching bar.
    connect(button(StepToolBar("AutoSimulateBar"), "SpeedButton7", "参数设置", false),
            &QAction::triggered, this, [this] { ShowWindow("TParamsEditorFrm", true); });

    // The report bar acts on the open report window.
    QToolBar* report = StepToolBar("ReportTBar");
    connect(button(report, "SpeedButton33", "保存设置", false), &QAction::triggered, this, [this] {
        QWidget* window = AnalysisWindowOfClass("TS_ReportFrm");
        if (!window)
            return;
        for (const char* name : {"SaveDefaultBtn", "SaveStateBtn"})
            if (auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name)))
                b->click();
            else if (auto* a = window->findChild<QAction*>(QString::fromLatin1(name)))
                a->trigger();
    });
    connect(button(report, "SpeedButton34", "导出Word", false), &QAction::triggered, this,
            [this] { ShowWindow("TS_ProgressFrm", true); });

    // The automatic-matching bar's results table, and the threshold-gradient
    // chart kept hidden as it always was.
    QToolBar* matching = StepToolBar("TAutonhToolBar");
    connect(button(matching, "btn4", "解释结果表", false), &QAction::triggered, this,
            [this] { ShowWindow("TResultViewFrm", true); });
    QAction* threshold = button(matching, "btnClearPress", "消除启动压力梯度影响", false);
    threshold->setVisible(false);
    connect(threshold, &QAction::triggered, this,
            [this] { ShowWindow("TEliminatePressInfectionFrm", true); });

    // The exports, kept hidden as they always were.
    const auto run = [this](const char* operation) {
        try {
            Windows_->Run(operation, {this, Session_, Dm_, this});
        } catch (const std::exception& e) {
            ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
        }
    };
    QAction* analysisData =
        button(StepToolBar("ModelZDTbar"), "ASDataExportBtn", "分析数据导出", false);
    analysisData->setVisible(false);
    connect(analysisData, &QAction::triggered, this, [run] { run("ExportAnalysisData"); });
    QAction* modelCurve =
        button(StepToolBar("TAutonhToolBar"), "SpeedButton32", "理论曲线数据导出", false);
    modelCurve->setVisible(false);
    connect(modelCurve, &QAction::triggered, this, [run] { run("ExportModelCurve"); });
}

} // namespace tavix
