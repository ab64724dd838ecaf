// The commands of the main window that act on the plots rather than on the
// data: print (with its preview) and the picture export of the ribbon, the
// pointer, delete-line and regression-confirm buttons of the chart tool bars,
// and the period button, the point count and the next step of the diagnosis bar.

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/WindowCommands.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// The pointer of the data-editing plot: a green cross following the mouse.
class TCrossCursorTool : public TChartTool {
public:
    explicit TCrossCursorTool(TBaseChart& chart)
        : Vertical_(new QCPItemStraightLine(&chart)), Horizontal_(new QCPItemStraightLine(&chart)) {
        for (QCPItemStraightLine* line : {Vertical_, Horizontal_}) {
            line->setPen(QPen(Qt::green));
            line->setLayer(QStringLiteral("overlay"));
            line->setSelectable(false);
            line->setVisible(false);
        }
    }
    void SetActive(TBaseChart& chart, bool active) {
        Active = active;
        Vertical_->setVisible(false);
        Horizontal_->setVisible(false);
        chart.setMouseTracking(active);
        chart.replot(QCustomPlot::rpQueuedReplot);
    }
    bool MouseMove(TBaseChart& chart, QMouseEvent* event) override {
        if (!Active)
            return false;
        const double x = chart.xAxis->pixelToCoord(event->position().x());
        const double y = chart.yAxis->pixelToCoord(event->position().y());
        Vertical_->point1->setCoords(x, 0);
        Vertical_->point2->setCoords(x, 1);
        Horizontal_->point1->setCoords(0, y);
        Horizontal_->point2->setCoords(1, y);
        Vertical_->setVisible(true);
        Horizontal_->setVisible(true);
        chart.replot(QCustomPlot::rpQueuedReplot);
        return false;
    }

private:
    QCPItemStraightLine* Vertical_;
    QCPItemStraightLine* Horizontal_;
};

} // namespace

void TMainFrm::BuildPlotCommands() {
    connect(Action("actPrint"), &QAction::triggered, this, [this] { PrintCurrentChart(); });
    // "导出图片": the plot last used, or the one the user names when none was.
    connect(Action("actExportPicture"), &QAction::triggered, this, [this] {
        if (!Plots_)
            return;
        TBaseChart* chart = Plots_->CurrentChart() ? Plots_->CurrentChart() : AskWhichPlot();
        if (!chart)
            return;
        Plots_->SetCurrentChart(chart);
        ShowWindow("TInPutImageWHFrm", true);
    });
    const auto button = [this](const char* bar, const char* name, const char* caption,
                               bool checkable) {
        QAction* action = MakeAction(name, QString::fromUtf8(caption));
        action->setCheckable(checkable);
        StepToolBar(bar)->addAction(action);
        return action;
    };
    // "指针(预处理时可用)": the pre-processing window's cross-hair cursor.
    connect(button("TlBrTool", "Btn_Pointer", "指针", true), &QAction::toggled, this,
            [this](bool down) { PointerClick(down); });
    // "删除线条": the selected note and slope line of the plot last used.
    QAction* deleteLine = button("TlBrZbc", "Btn_DeleteLine", "删除线条", false);
    connect(deleteLine, &QAction::triggered, this, [this] {
        if (Plots_)
            if (TBaseChart* chart = Plots_->CurrentChart())
                Plots_->DeleteSelectedLine(*chart);
    });
    // "确定回归(模型诊断时可用)": down while the current flow segment waits for
    // its range.
    connect(button("TlBrZbc", "Btn_Analyse", "确定回归", true), &QAction::triggered, this, [this] {
        if (AnalysisWindowOfClass("TLinearAnalyseFrm"))
            UpdateAnalyseButton();
    });
    // "流动期选择": the next click on the history plot selects its flow period.
    QAction* period = button("ModelZDTbar", "SelectPeriodBar1", "流动期选择", true);
    connect(period, &QAction::toggled, this, [this](bool down) {
        if (!Plots_)
            return;
        Plots_->PeriodPickArmed = down;
        Analysis_.SlugAnalysisReady = false;
        TBaseChart* history = Plots_->Charts().HistoryChart();
        if (history && history->ColorBand) {
            TTavixColorBand& band = *history->ColorBand;
            band.SetVisible(band.StartValue() != band.EndValue());
            history->replot(QCustomPlot::rpQueuedReplot);
        }
    });
    connect(button("ModelZDTbar", "SpeedButton22", "数据点数", false), &QAction::triggered, this,
            [this] { ShowDiagnosisPointCount(); });
    connect(button("ModelZDTbar", "SpeedButton14", "下一步常规分析", false), &QAction::triggered,
            this, [this] { NextToConventionalAnalysis(); });
}

void TMainFrm::UpdatePlotCommands() {
    const bool plots = Plots_ != nullptr;
    Action("actPrint")->setEnabled(plots);
    Action("actExportPicture")->setEnabled(plots);
}

TBaseChart* TMainFrm::AskWhichPlot() {
    std::vector<TBaseChart*> shown;
    QStringList titles;
    for (TBaseChart* chart : Plots_->Charts().Charts()) {
        if (chart->isVisible()) {
            shown.push_back(chart);
            titles << (chart->TitleText().isEmpty() ? chart->objectName() : chart->TitleText());
        }
    }
    if (shown.size() <= 1)
        return shown.empty() ? nullptr : shown.front();
    // The shown plots in a box of their titles, the log-log plot offered first
    // (the one a print acts on before any plot was used); named so that its
    // choice and buttons are found as every window's are.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PlotChoice"));
    dialog.setWindowTitle(ToQString(Message("message5917")));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(ToQString(Message("message5918")), &dialog));
    auto* box = new QComboBox(&dialog);
    box->setObjectName(QStringLiteral("PlotChoiceBox"));
    box->addItems(titles);
    const auto logLog = std::find(shown.begin(), shown.end(), Plots_->Charts().LogLogChart());
    box->setCurrentIndex(logLog == shown.end() ? 0 : static_cast<int>(logLog - shown.begin()));
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || box->currentIndex() < 0)
        return nullptr;
    return shown[static_cast<size_t>(box->currentIndex())];
}

TBaseChart* TMainFrm::PlotCommandChart() const {
    if (!Plots_)
        return nullptr;
    // The plot last used, or the log-log plot before any was.
    if (TBaseChart* chart = Plots_->CurrentChart())
        return chart;
    return Plots_->Charts().LogLogChart();
}

bool TMainFrm::PrintCurrentChart() {
    TBaseChart* chart = PlotCommandChart();
    return chart && Plots_->PrintPreview(*chart);
}

void TMainFrm::PointerClick(bool down) {
    // Only while the pre-processing window is the active analysis window.
    QMdiSubWindow* sub = MdiArea_->activeSubWindow();
    QWidget* window = sub ? sub->widget() : nullptr;
    if (!window || window->property("WindowClass").toString() != QLatin1String("TDataEditChartEx"))
        return;
    for (TDataEditChart* chart : window->findChildren<TDataEditChart*>()) {
        if (!chart->CursorTool) {
            auto* cursor = new TCrossCursorTool(*chart);
            chart->CursorTool = cursor;
            chart->AddTool(cursor);
            connect(chart, &QObject::destroyed, chart, [cursor] { delete cursor; });
        }
        static_cast<TCrossCursorTool*>(chart->CursorTool)->SetActive(*chart, down);
    }
}

void TMainFrm::UpdateAnalyseButton() {
    QAction* analyse = Action("Btn_Analyse");
    const TModel* model = Session_ ? Session_->CurrentModel.get() : nullptr;
    bool down = false;
    if (model) {
        const int s = model->FlowSegments.CurrentIndex;
        if (s >= 0 && s < model->FlowSegments.Count()) {
            const auto& segment = model->FlowSegments.GetItem(s);
            const bool range = segment.StartDotNum >= 0 && segment.EndDotNum >= 0 &&
                               segment.StartDotNum != segment.EndDotNum;
            down = !segment.Calced && !range;
        }
    }
    const QSignalBlocker quiet(analyse);
    analyse->setChecked(down);
}

void TMainFrm::ShowDiagnosisPointCount() {
    if (!AnalysisWindowOfClass("TModelDiagnoseFrm") || !Plots_ || !Session_)
        return;
    const bool period = Session_->CurrentState.CurrentPeriodId >= 0;
    int n = 0;
    if (!period) {
        n = Plots_->Charts().HistoryActual ? Plots_->Charts().HistoryActual->Count() : 0;
    } else if (TDataManager* d = Session_->DataManager()) {
        n = d->AnalysisData.PeriodData.Count;
    }
    if (n <= 0)
        return;
    ShowMessage(Message("message1"),
                Message(period ? "message63" : "message62") + "  " + std::to_string(n) + "  " +
                    Message("message67"),
                TMessageKind::Information);
}

bool TMainFrm::NextToConventionalAnalysis() {
    const TWorkflowState state = WorkflowStateOf(Session_);
    // Each refusal names what is missing: a chosen period does not hear that
    // it should choose one when the well data are what it lacks.
    if (!Session_ || Session_->CurrentState.CurrentPeriodId < 0) {
        ShowMessage(Message("message47"), Message("message60"), TMessageKind::Warning);
        return false;
    }
    if (!state.HasBaseParams) {
        ShowMessage(Message("message47"), Message("message46"), TMessageKind::Warning);
        return false;
    }
    if (!Session_->CurrentModel) {
        ShowMessage(Message("message1"), Message("message61"), TMessageKind::Information);
        return false;
    }
    if (Plots_)
        Plots_->DrawAnalysisCharts();
    return RunCommand("actLinearAnalyse");
}

} // namespace tavix
