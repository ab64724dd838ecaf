/*
 * Plots the pressure and rate history of a test and lets the user edit it with the mouse. Tool bar
 * buttons set the current tool, the click tool turns mouse events into point indexes or plot
 * coordinates, and the window's methods apply the edit to Data_. A successful edit goes through
 * EditMade, which stores it in the document, tells the host and rebuilds the plot. Plot values are
 * in display units while Data_ holds hours and base units, so coordinates are converted through
 * Units_ on the way in and out. Questions and messages go through the prompt interface, which a
 * caller can replace.
 */
#include "tavix/ui/preprocess/DataEditChartEx.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/CurrentPressure.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/AxisRules.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ToolAxisBands.h"
#include "tavix/ui/charts/ToolFlowLines.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ToolBarOverflow.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/preprocess/ChartImageDialog.h"
#include "tavix/ui/preprocess/PreprocessDialogs.h"
#include "tavix/ui/preprocess/PropertyEditorForms.h"
#include "tavix/ui/preprocess/ThinSmoothDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace tavix {

// The plot's clicks for the editing tool that is down: the pressure point under
// the mouse (or the place clicked) goes to the window.
class TPreprocessClickTool : public TChartTool {
public:
    explicit TPreprocessClickTool(TDataEditChartEx& window) : Window_(window) {}
    // Returns false when no tool wants the press: another mouse button, no tool down, or the area
    // tool, which has its own mouse handling. An index of 0 means that no pressure point lies
    // under the mouse.
    bool MousePress(TBaseChart& chart, QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || Window_.Tool() == TPreprocessTool::None ||
            Window_.Tool() == TPreprocessTool::AreaDelete) {
            return false;
        }
        const int index = Window_.PressurePointAt(event->position());
        // A move needs two events: the press notes the point and the release supplies its new
        // place. A press beside the points starts nothing.
        if (Window_.Tool() == TPreprocessTool::MovePoint) {
            MoveFrom_ = index;
            return index > 0;
        }
        // Marking the nearest point and inserting work from the place clicked, even when it lies
        // on a point. For the other tools a click beside the points also goes to ClickPlot, which
        // ignores it, so a missed delete click changes nothing and the tool stays down.
        if (index > 0 && Window_.Tool() != TPreprocessTool::MarkNearest &&
            Window_.Tool() != TPreprocessTool::InsertPoint) {
            Window_.ClickPressurePoint(index);
        } else {
            Window_.ClickPlot(chart.xAxis->pixelToCoord(event->position().x()),
                              chart.yAxis->pixelToCoord(event->position().y()));
        }
        return true;
    }
    bool MouseRelease(TBaseChart& chart, QMouseEvent* event) override {
        if (Window_.Tool() != TPreprocessTool::MovePoint || MoveFrom_ <= 0) {
            return false;
        }
        const int from = MoveFrom_;
        // Cleared before the move is carried out, so one press leads to one move at the most.
        MoveFrom_ = 0;
        Window_.MovePressurePoint(from, chart.xAxis->pixelToCoord(event->position().x()),
                                  chart.yAxis->pixelToCoord(event->position().y()));
        return true;
    }

private:
    TDataEditChartEx& Window_;
    // Index of the pressure point pressed by the move tool, counted from 1; 0 when no move is
    // under way.
    int MoveFrom_ = 0;
};

namespace {

// Bottom-axis labels of the date mode: the plotted value is days since 1970-01-01.
// Over more than two days the ticks fall on whole days, so no date repeats.
class TDayTicker : public QCPAxisTicker {
protected:
    // Rounds long ranges to whole days with a floor of one: a step of 0.4 days becomes 1 and a
    // step of 2.5 becomes 3. Ranges of two days or less keep the fractional step.
    double getTickStep(const QCPRange& range) override {
        const double step = QCPAxisTicker::getTickStep(range);
        return range.size() > 2 ? std::max(1.0, std::round(step)) : step;
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        // A day has 86400000 milliseconds, so tick 1.0 reads 1970/01/02. Rounding keeps a tick a
        // hair below midnight from showing the day before, and UTC keeps the local time zone from
        // shifting the date.
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(tick * 86400000.0)),
                                              Qt::UTC)
            .toString(QStringLiteral("yyyy/MM/dd"));
    }
};

// The prompt of the program: the window's dialogs and message boxes.
class TDialogPrompt : public IPreprocessPrompt {
public:
    explicit TDialogPrompt(QWidget* owner) : Owner_(owner) {}
    // Null until SetWindowRegistry supplies it; AskRate then uses the plain point input form. The
    // registry is not owned here.
    const TWindowRegistry* Windows = nullptr;
    std::optional<TPointRate> AskRate(double hours, double pressure, int fluidKind,
                                      double density) override {
        // The point-rate dialog of the test-data library (its units, density,
        // gas-oil ratio and water cut), reached through the registry.
        if (Windows && Windows->IsRegistered("TINPutQForm")) {
            TWindowContext context;
            context.Parent = Owner_;
            // The window is owned here and destroyed on leaving the block, although it also has a
            // parent. Its properties must therefore be read before the return.
            const std::unique_ptr<QWidget> window = Windows->Create("TINPutQForm", context);
            auto* dialog = qobject_cast<QDialog*>(window.get());
            // The dialog is driven by method and property names, so its class need not be known
            // here. If the window is no dialog or has no matching Prepare, the call fails and the
            // simpler form below is used instead.
            if (dialog && QMetaObject::invokeMethod(dialog, "Prepare", Q_ARG(double, hours),
                                                    Q_ARG(double, pressure), Q_ARG(int, fluidKind),
                                                    Q_ARG(double, density))) {
                if (dialog->exec() != QDialog::Accepted) {
                    return std::nullopt;
                }
                return TPointRate{dialog->property("PointRate").toDouble(),
                                  dialog->property("PointGor").toDouble(),
                                  dialog->property("PointWaterCut").toDouble()};
            }
        }
        // This form supplies the rate alone; the gas-oil ratio and the water cut keep the defaults
        // of TPointRate.
        TPointInputFrm form(true, hours, pressure, Owner_, fluidKind == 2);
        if (form.exec() != QDialog::Accepted || !form.Rate()) {
            return std::nullopt;
        }
        return TPointRate{*form.Rate()};
    }
    // The caller passes the clicked place as a first proposal. An empty result means that the user
    // cancelled, and the caller then inserts nothing.
    std::optional<std::pair<double, double>> AskPoint(double hours, double pressure) override {
        TPointInputFrm form(false, hours, pressure, Owner_);
        if (form.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return std::make_pair(*form.Time(), *form.Pressure());
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        return ShowMessageDialog(Owner_, text, caption, ActiveLanguage(), "MB_OKCANCEL") == IdOk;
    }
    void Say(const std::string& text, const std::string& caption) override {
        ShowMessageDialog(Owner_, text, caption, ActiveLanguage(), "MB_OK");
    }
    std::optional<TFlowTypeChoice> AskFlowType() override {
        TBandTitleInputFrm form(Owner_);
        return form.exec() == QDialog::Accepted ? std::optional(form.Choice()) : std::nullopt;
    }
    void ShowShutInDialog(TDocumentSession& session) override {
        TInputWellShutInTQFrm form(session, Owner_);
        form.exec();
    }

private:
    QWidget* Owner_;
};

// One tool bar button. Name serves both as the object name and as the key for Button(), which is
// called with literal names throughout the window, so a renamed row must be renamed there as well.
// Rows with a tool are wired in a loop; the others are connected one by one in BuildToolBar.
struct TButtonRow {
    const char* Name;
    const char* Text;
    TPreprocessTool Tool; // None: not a tool button
    bool Checkable;
};

// The pre-processing tool bar, left to right.
constexpr TButtonRow ButtonRows[] = {
    {"SelectDotDrawBtn", "选点划分流动段", TPreprocessTool::MarkAtPoint, true},
    {"NearDotDrawBtn", "取最近点划分流动段", TPreprocessTool::MarkNearest, true},
    {"SpdBtnDataDel1", "删除点", TPreprocessTool::DeletePoint, true},
    {"Area_DelBtn", "选段区域删除", TPreprocessTool::AreaDelete, true},
    {"SpdBtndelrange1", "选段删除", TPreprocessTool::RunDelete, true},
    {"SpdBtndelrange2", "选段删除并闭合", TPreprocessTool::RunDeleteClose, true},
    {"InsertDotBtn", "插入点", TPreprocessTool::InsertPoint, true},
    {"spdbtnmove1", "移动点", TPreprocessTool::MovePoint, true},
    {"SpdBtnResumeData1", "恢复上一次删除的数据", TPreprocessTool::None, false},
    {"SpdBtnCnf1", "确定", TPreprocessTool::None, false},
    {"SpeedButton36", "关井前流动时间及流量编辑", TPreprocessTool::None, false},
    {"SpeedButton6", "显示选择的测试数据点数", TPreprocessTool::None, false},
    {"btnShowFlowSegment", "显示流量线", TPreprocessTool::None, true},
    {"SpeedButton28", "隐藏/显示流动期标签", TPreprocessTool::None, false},
    {"btnTimeType", "时间轴格式", TPreprocessTool::None, true},
    {"allFlow", "显示全流量历史", TPreprocessTool::None, true},
    {"SpeedButton5", "下一步模型诊断", TPreprocessTool::None, false},
};

// A pressure set as the pressure list names it: the data's name as it was
// imported, then its quantity ("A-1 gauge - Pressure").
std::string PressureSetLabel(const TTestDataInformation& set, const std::string& language) {
    // A pressure the reception's tools made (corrected to mid-depth or to the
    // datum, converted from the wellhead or for condensate) is a pressure too:
    // named by its kind, it is told apart from the gauge's own pressure.
    const bool madeByTool =
        set.KindId == 7 || set.KindId == 8 || set.KindId == 9 || set.KindId == 14;
    // The stored kind name is used for a tool-made pressure when there is one; otherwise the
    // quantity is named from its parameter code in the given language.
    const std::string quantity =
        madeByTool && !set.KindName.empty() ? set.KindName : ReadParamName(set.ParamCode, language);
    // A set with no source file is listed by its display name, or by its table name when that is
    // empty too.
    if (set.SourceFile.empty()) {
        return set.DisplayName.empty() ? set.TableName : set.DisplayName;
    }
    return quantity.empty() ? set.SourceFile : set.SourceFile + " - " + quantity;
}

} // namespace

// Session, main window, prompt and host may each be null. The order of the steps matters: the tool
// bar comes before the first BuildDataCharts, which reads the state of its buttons, and the data
// are loaded before the plot, the list and the button states that depend on them.
TDataEditChartEx::TDataEditChartEx(TDocumentSession* session, IMainWindow* main, QWidget* parent,
                                   IPreprocessPrompt* prompt, IPreprocessHost* host)
    : TSingleDocumentFrm(parent), Session_(session), Main_(main), Host_(host) {
    setObjectName(QStringLiteral("DataEditChartEx"));
    setWindowTitle(QStringLiteral("数据预处理"));
    // The main window opens it maximised over its sub-window area.
    setProperty("OpenMaximized", true);
    // OwnPrompt_ is filled here and nowhere else in the constructor, with a TDialogPrompt.
    // SetWindowRegistry relies on that type for its cast.
    if (!prompt) {
        OwnPrompt_ = std::make_unique<TDialogPrompt>(this);
        prompt = OwnPrompt_.get();
    }
    Prompt_ = prompt;
    Context_.Language = Language();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Bar_ = new QToolBar(this);
    Bar_->setObjectName(QStringLiteral("TlBrLddxz"));
    Bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(Bar_);
    // Two rows, so that the longer English captions fit a 1366-pixel screen.
    Bar2_ = new QToolBar(this);
    Bar2_->setObjectName(QStringLiteral("TlBrLddxz2"));
    Bar2_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(Bar2_);
    Scroll_ = new QScrollArea(this);
    Scroll_->setObjectName(QStringLiteral("pnlMain"));
    Scroll_->setWidgetResizable(true);
    layout->addWidget(Scroll_, 1);
    Chart_ = new TDataEditChart(nullptr, &Context_);
    Chart_->setObjectName(QStringLiteral("TDataEditChart"));
    Chart_->setMinimumSize(400, 300);
    Scroll_->setWidget(Chart_);
    Chart_->setInteractions(QCP::iRangeDrag);
    // Dragging moves the time axis alone; the vertical axes stay as SetChartRanges set them.
    Chart_->axisRect()->setRangeDrag(Qt::Horizontal);

    FlowLines_ = new TFlowSegmentLine(*Chart_);
    FlowLines_->Pen = QPen(Qt::black, 1, Qt::DotLine);
    FlowLines_->TriangleColor = Qt::red;
    FlowLines_->TriangleFillColor = Qt::red;
    FlowLines_->SetDrawBehind(true);
    FlowLines_->Active = false;
    // A dragged line moves its rate change (in hours only; BuildDataCharts).
    FlowLines_->Logic().AllowDrag = false;
    // Passes on the line's index, counted from 0, and its new place on the time axis in display
    // units.
    FlowLines_->Logic().OnEndDragLine = [this] {
        FlowLineEndDrag(FlowLines_->Logic().CurIndex(), FlowLines_->Logic().RealTimeValue());
    };
    Bands_ = new TAxisBandTool(*Chart_);
    Bands_->SetBandHeight(25);
    Bands_->SetBandPlacement(TAxisBandLogic::PlaceTop);
    Bands_->SetDrawBehind(true);
    Bands_->SetDrawBehindAxes(false);
    // A band reacts to a left click when no editing tool is down, so a click meant for a tool does
    // not open the flow type dialog. The bounds check drops a selection that does not name an
    // existing band.
    Bands_->OnClick = [this](TAxisBandTool& tool, Qt::MouseButton button, Qt::KeyboardModifiers,
                             double, double) {
        if (button == Qt::LeftButton && tool.SelectedBand() >= 0 &&
            tool.SelectedBand() < tool.Logic().BandCount() && Tool_ == TPreprocessTool::None) {
            BandClick(tool.SelectedBand());
        }
    };
    ClickTool_ = std::make_unique<TPreprocessClickTool>(*this);
    ClickTool_->Active = true;
    // The chart gets a plain pointer while the window keeps the ownership, so the destructor must
    // take the tool off the chart again.
    Chart_->AddTool(ClickTool_.get());
    Area_ = std::make_unique<TMulitiDotSelect>(*Chart_);

    BuildToolBar();
    if (Session_ && Session_->DataManager()) {
        // Empty current pressure data are taken from the loaded pressure set.
        TakeLoadedPressureSet(*Session_);
        Data_.Load(Session_->DataManager()->AnalysisData);
        // The table the pressure came from. WriteEdit returns to this name when a replacing data
        // set has been undone.
        DocumentTable_ = Session_->CurrentState.CurrentTableName;
    }
    BuildDataCharts();
    FillPressureList();
    UpdateToolButtons();
    // First base size for zooming; ApplyZoomPercent replaces it with the real view once the window
    // is in use.
    InitialSize_ = Chart_->size();
}

// Reaches the window's own prompt only. A prompt given by the caller is left alone, as its type is
// not known here.
void TDataEditChartEx::SetWindowRegistry(const TWindowRegistry* windows) {
    if (OwnPrompt_) {
        static_cast<TDialogPrompt*>(OwnPrompt_.get())->Windows = windows;
    }
}

// The area tool and the series were built on the chart, which is a child widget and lives until
// the base class destroys it, so they are released while it still exists. The click tool leaves
// the chart's list before its owner frees it.
TDataEditChartEx::~TDataEditChartEx() {
    Area_.reset();
    if (Chart_) {
        Chart_->RemoveTool(ClickTool_.get());
    }
    Series_.clear();
}

// Button texts are taken again from the tool tips after the base class has run. The plot is
// rebuilt because its series titles, axis labels and band captions depend on the language.
void TDataEditChartEx::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    for (auto& [name, button] : Buttons_) {
        button->setText(button->toolTip());
    }
    if (Chart_) {
        BuildDataCharts();
    }
}

void TDataEditChartEx::ApplyUnitSystem(const std::string& unitSystem) {
    TSingleDocumentFrm::ApplyUnitSystem(unitSystem);
    const std::string current = Session_ ? Session_->CurrentState.CurrentUnitName : "";
    // Rebuilds when the session's unit system differs from the one the plot was last built with,
    // so a repeated call with the same system costs nothing.
    if (Chart_ && current != BuiltUnitSystem_) {
        BuildDataCharts();
    }
}

// The session's language comes first; without a session, or with an empty name there, the
// program's active language is used.
std::string TDataEditChartEx::Language() const {
    return Session_ && !Session_->CurrentState.CurrentLanguageName.empty()
               ? Session_->CurrentState.CurrentLanguageName
               : ActiveLanguage();
}

IPreprocessHost* TDataEditChartEx::Host() const {
    // Asked each time: the plots window goes with its document.
    return Host_ ? Host_ : Main_ ? Main_->PreprocessHost() : nullptr;
}

std::string TDataEditChartEx::Msg(const char* key) const {
    return GetMessageText(key, Language());
}

// Returns null for an unknown name. Most callers use the result without a test, so the names they
// pass must exist in ButtonRows.
QToolButton* TDataEditChartEx::Button(const char* objectName) const {
    const auto it = Buttons_.find(objectName);
    return it == Buttons_.end() ? nullptr : it->second;
}

// Creates the buttons from the table and then wires them. Initial check marks are set before the
// toggled signals are connected; in the other order they would start a rebuild of the plot while
// the constructor is still at work.
void TDataEditChartEx::BuildToolBar() {
    QToolBar* bar = Bar_;
    for (const TButtonRow& row : ButtonRows) {
        // From this button on, the rest of the table goes to the second bar, so moving the row in
        // the table also moves the break.
        if (std::string_view(row.Name) == "SpeedButton36") {
            bar = Bar2_;
        }
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(row.Name));
        b->setText(QString::fromUtf8(row.Text));
        b->setToolTip(QString::fromUtf8(row.Text));
        b->setCheckable(row.Checkable);
        bar->addWidget(b);
        Buttons_.emplace(row.Name, b);
        if (row.Tool != TPreprocessTool::None) {
            const TPreprocessTool tool = row.Tool;
            // The clicked signal carries the button's new state: pressing it selects the tool, and
            // pressing it again releases the tool.
            connect(b, &QToolButton::clicked, this,
                    [this, tool](bool down) { SetTool(down ? tool : TPreprocessTool::None); });
        }
    }
    Button("btnShowFlowSegment")->setChecked(true);
    connect(Button("btnShowFlowSegment"), &QToolButton::toggled, this,
            &TDataEditChartEx::ShowFlowRateLines);
    connect(Button("SpeedButton28"), &QToolButton::clicked, this,
            &TDataEditChartEx::ToggleFlowPeriodLabels);
    // The time axis as the main window's state has it (the diagnosis bar's twin
    // of this button sets it too).
    Button("btnTimeType")->setChecked(Main_ && Main_->Analysis().TimeAsDate);
    connect(Button("btnTimeType"), &QToolButton::toggled, this,
            &TDataEditChartEx::SetTimeAxisFormat);
    // The main window's whole-history flag, shared with the history plot.
    Button("allFlow")->setChecked(Main_ && Main_->Analysis().WholeHistory);
    // Stores the flag in the main window's state when there is one, then rebuilds, since
    // SetChartRanges decides from this button whether the rate history widens the time axis.
    connect(Button("allFlow"), &QToolButton::toggled, this, [this](bool on) {
        if (Main_) {
            Main_->Analysis().WholeHistory = on;
        }
        BuildDataCharts();
    });
    connect(Button("SpdBtnResumeData1"), &QToolButton::clicked, this,
            &TDataEditChartEx::UndoLastEdit);
    connect(Button("SpdBtnCnf1"), &QToolButton::clicked, this, [this] { ConfirmEdits(); });
    connect(Button("SpeedButton36"), &QToolButton::clicked, this,
            &TDataEditChartEx::OpenShutInDialog);
    connect(Button("SpeedButton6"), &QToolButton::clicked, this,
            &TDataEditChartEx::ShowSelectedPointCount);
    connect(Button("SpeedButton5"), &QToolButton::clicked, this,
            &TDataEditChartEx::NextStepDiagnosis);
    ZoomList_ = new QComboBox(Bar2_);
    ZoomList_->setObjectName(QStringLiteral("cbb1"));
    for (const std::string& item : ZoomItems()) {
        ZoomList_->addItem(ToQString(item));
    }
    ZoomList_->setCurrentText(QStringLiteral("100%"));
    Bar2_->addWidget(ZoomList_);
    PressureList_ = new QComboBox(Bar2_);
    PressureList_->setObjectName(QStringLiteral("cbbPressure"));
    PressureList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Bar2_->addWidget(PressureList_);
    InstallOverflowMenu(*Bar_);
    InstallOverflowMenu(*Bar2_);
    // The item data hold the set's index in the document's test data. It differs from the row in
    // the list as soon as a set has been left out. The activated signal comes from the user's
    // choice, not from filling the list.
    connect(PressureList_, &QComboBox::activated, this,
            [this](int item) { ApplyPressureSeries(PressureList_->itemData(item).toInt()); });
    connect(ZoomList_, &QComboBox::textActivated, this,
            [this](const QString& text) { ApplyZoomPercent(ToUtf8(text)); });
    // The area tool releases its button when the rectangle is drawn.
    Area_->Button = Button("Area_DelBtn");
    // Runs the deletion when the button comes up while the area tool is current. SetTool blocks
    // this signal, so a change of tool made there does not count as a finished rectangle.
    connect(Button("Area_DelBtn"), &QToolButton::toggled, this, [this](bool down) {
        if (down || Tool_ != TPreprocessTool::AreaDelete) {
            return;
        }
        // The selection is translated into data indexes first, while the series it refers to still
        // exists; the deletion below rebuilds the plot and replaces that series.
        std::vector<int> indexes;
        if (PressureSeries_) {
            for (int point : Area_->SelectedIndexes()) {
                indexes.push_back(PressureSeries_->SourceIndex(point));
            }
        }
        Area_->Deactivate();
        Tool_ = TPreprocessTool::None;
        DeleteAreaPoints(indexes);
    });
}

// Makes one tool current and shows its button alone as pressed. A half-finished run selection is
// forgotten, so a first point picked with one tool cannot be completed with another. The area tool
// is activated or deactivated to match.
void TDataEditChartEx::SetTool(TPreprocessTool tool) {
    Tool_ = tool;
    RunFirst_ = 0;
    for (const TButtonRow& row : ButtonRows) {
        if (row.Tool != TPreprocessTool::None) {
            // Blocked so that setting the check marks from code does not run the toggled handlers.
            QSignalBlocker block(Button(row.Name));
            Button(row.Name)->setChecked(row.Tool == tool);
        }
    }
    if (tool == TPreprocessTool::AreaDelete && PressureSeries_) {
        Area_->Series = PressureSeries_;
        Area_->Activate();
    } else if (Area_->IsActive()) {
        Area_->Deactivate();
    }
}

void TDataEditChartEx::ClearChart() {
    Series_.clear();
    // Both pointers refer to objects owned by Series_, so they would dangle after the line above.
    // Null also tells the rest of the window that there is no such series.
    PressureSeries_ = RateSeries_ = nullptr;
    // The axes of the value series go after their series.
    for (QCPAxis* axis : ValueAxes_) {
        Chart_->axisRect()->removeAxis(axis);
    }
    ValueAxes_.clear();
}

// Rebuilds the whole plot from Data_ and the document. Units come first, because the values added
// next are converted with them; the ranges follow once the values are known, and the flow lines
// and bands need the finished rate series. The one replot at the end shows the result in a single
// step.
void TDataEditChartEx::BuildDataCharts() {
    const std::string language = Language();
    Context_.Language = language;
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    // The units of the program's unit system (factors and labels).
    const std::string unitSystem = Session_ ? Session_->CurrentState.CurrentUnitName : "";
    BuiltUnitSystem_ = unitSystem;
    ReadChartUnits(doc, unitSystem);
    ClearChart();
    TaryDouble x, y;
    AddPressureSeries(language, x, y);
    // An inverted range, low above high, stands for no value seen yet. SetChartRanges tests for it
    // before using the pair.
    double valueLow = std::numeric_limits<double>::max(), valueHigh = -valueLow;
    AddValueSeries(doc, unitSystem, language, valueLow, valueHigh);
    TaryDouble rx, ry;
    AddRateSeries(language, rx, ry);
    Chart_->yAxis2->setVisible(RateSeries_ != nullptr);
    SetChartRanges(x, y, rx, ry, valueLow, valueHigh);
    LabelChartAxes(language);
    RebuildFlowLines(language);
    Chart_->replot();
}

// Units_ is replaced as a whole, so the date mode and the reference day must be put back
// afterwards. Without a document the earlier reference day is kept; with one it is read again.
void TDataEditChartEx::ReadChartUnits(TDataManager* doc, const std::string& unitSystem) {
    TDisplayUnits units = DisplayUnitsOf(unitSystem, doc && doc->FluidKind() == 2);
    units.ReferenceDays = Units_.ReferenceDays;
    Units_ = units;
    Units_.DateMode = Button("btnTimeType")->isChecked();
    // On the date axis the plot's point read-out writes its x values as dates.
    Context_.TimeAsDate = Units_.DateMode;
    if (doc) {
        Units_.ReferenceDays = ReferenceDaysOf(*doc);
    }
}

void TDataEditChartEx::AddPressureSeries(const std::string& language, TaryDouble& x,
                                         TaryDouble& y) {
    if (Data_.HasPressure()) {
        const TTestDataRecord& p = Data_.Pressure();
        // Element 0 is a filler, so that plot arrays and records share indexes counted from 1.
        // Without pressure data the arrays stay empty, and a size of at most 1 means that there
        // are no points.
        x.assign(1, 0.0);
        y.assign(1, 0.0);
        for (int i = 1; i <= p.Count; ++i) {
            x.push_back(Units_.ToDisplayTime(p.Time[static_cast<size_t>(i)]));
            y.push_back(Units_.ToDisplayPressure(p.Value[static_cast<size_t>(i)]));
        }
        auto series = std::make_unique<TActualCurveSeries>(*Chart_, "DT;P", 2);
        series->SetTitle(
            ToUtf8(QString::fromUtf8(language == "english" ? "Time pressure" : "时间压力")));
        series->AddPoints(x, y);
        series->ApplyStyle();
        // The plain pointer is taken before the move, which leaves the local unique pointer empty.
        PressureSeries_ = series.get();
        Series_.push_back(std::move(series));
    }
}

void TDataEditChartEx::AddValueSeries(TDataManager* doc, const std::string& unitSystem,
                                      const std::string& language, double& valueLow,
                                      double& valueHigh) {
    // The other selected value series (temperature, depth, casing and tubing
    // pressure), each on an axis of its own left of the pressure axis, in the
    // units of the unit system.
    if (doc && doc->DocumentFile) {
        for (int i = 0; i < doc->TestData.Count(); ++i) {
            const TTestDataInformation& set = doc->TestData.GetItem(i);
            const int kind = DataSeriesKind(set.ParamCode);
            // Left out are sets the user has not selected and series kinds below 8, which this
            // method does not draw.
            if (!set.Selected || kind < 8) {
                continue;
            }
            TTestDataRecord points;
            try {
                // The pending copy of an import not saved yet, else the stored table.
                doc->DocumentFile->ReadOriginalData(set.TableName, points);
                if (points.Count <= 0) {
                    // Reset so that nothing from the first reading mixes with the stored table.
                    points = TTestDataRecord{};
                    doc->DocumentFile->ReadTimeDataTable(set.TableName, points);
                }
            } catch (const std::exception&) {
                continue; // a damaged table is not drawn; the rest are
            }
            const TValueSeriesPoints v =
                ValueSeriesPoints(points, set.ParamCode, Units_, unitSystem, language);
            // Just the filler element is there, so no axis is added for this set.
            if (v.X.size() <= 1) {
                continue;
            }
            QCPAxis* axis = Chart_->axisRect()->addAxis(QCPAxis::atLeft);
            ValueAxes_.push_back(axis);
            axis->setLabel(ToQString(v.AxisTitle));
            auto series = std::make_unique<TActualCurveSeries>(*Chart_, "DT;P", kind);
            series->SetAxes(Chart_->xAxis, axis);
            series->SetTitle(v.Name);
            series->AddPoints(v.X, v.Y);
            series->ApplyStyle(); // the section of its quantity
            double lo = std::numeric_limits<double>::max(), hi = -lo;
            // Two ranges are gathered at once: this set's values for its own axis, and its times
            // for the time axis that the series share. The filler at index 0 is skipped, as it
            // would pull both ranges to zero.
            for (size_t k = 1; k < v.Y.size(); ++k) {
                lo = std::min(lo, v.Y[k]);
                hi = std::max(hi, v.Y[k]);
                valueLow = std::min(valueLow, v.X[k]);
                valueHigh = std::max(valueHigh, v.X[k]);
            }
            axis->setLabelColor(series->Look().Color);
            // A constant series has no extent: if every value is 35, the axis is asked for 35 to
            // 36 instead of a zero height.
            SetAxisByTickLabels(*Chart_, axis, 4, 8, lo, hi > lo ? hi : lo + 1);
            Series_.push_back(std::move(series));
        }
    }
}

void TDataEditChartEx::AddRateSeries(const std::string& language, TaryDouble& rx, TaryDouble& ry) {
    if (Data_.HasRate()) {
        const TTestDataRecord& r = Data_.Rate();
        rx.assign(1, 0.0);
        ry.assign(1, 0.0);
        // Rates of 0, 50 and 80 at points 1 to 3 are thus drawn as 50, 50 and 80, each at its own
        // time. A single point keeps its own rate. Data_ itself is not changed.
        for (int i = 1; i <= r.Count; ++i) {
            // The first point is drawn with the second point's rate.
            const int shown = i == 1 && r.Count > 1 ? 2 : i;
            rx.push_back(Units_.ToDisplayTime(r.Time[static_cast<size_t>(i)]));
            ry.push_back(Units_.ToDisplayRate(r.Value[static_cast<size_t>(shown)]));
        }
        auto series = std::make_unique<TFlowLineSeries>(*Chart_, "", 1);
        series->SetAxes(Chart_->xAxis, Chart_->yAxis2);
        series->SetTitle(language == "english" ? "Time flow rate" : "时间流量");
        series->AddPoints(rx, ry); // element 0 is the arrays' unused one
        series->ApplyStyle();
        RateSeries_ = series.get();
        Series_.push_back(std::move(series));
    }
}

// Works out the time, pressure and rate ranges from the display values. Each range starts
// inverted, so an axis that gathered no value fails its low-not-above-high test and keeps the
// scale it had.
void TDataEditChartEx::SetChartRanges(const TaryDouble& x, const TaryDouble& y,
                                      const TaryDouble& rx, const TaryDouble& ry, double valueLow,
                                      double valueHigh) {
    // Axis ranges over what is drawn.
    auto span = [](const TaryDouble& v, double& lo, double& hi) {
        // Starts at 1 to pass over the filler element.
        for (size_t i = 1; i < v.size(); ++i) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
    };
    double xlo = std::numeric_limits<double>::max(), xhi = -xlo, ylo = xlo, yhi = -xlo, qlo = xlo,
           qhi = -xlo;
    span(x, xlo, xhi);
    if (valueLow <= valueHigh) {
        xlo = std::min(xlo, valueLow);
        xhi = std::max(xhi, valueHigh);
    }
    // The rate changes widen the time axis only with the whole-history button
    // (or when there are no pressures).
    if (Button("allFlow")->isChecked() || x.size() <= 1) {
        span(rx, xlo, xhi);
    }
    span(y, ylo, yhi);
    span(ry, qlo, qhi);
    // Each axis through the tick-label request (its native scale when the
    // request gives none): 5 to 10 intervals on the time and rate axes, 4 to 8
    // on the pressure axis.
    if (xlo <= xhi) {
        // A single point at 12 gives 12 to 13, as an axis needs an extent.
        SetAxisByTickLabels(*Chart_, Chart_->xAxis, 5, 10, xlo, xhi > xlo ? xhi : xlo + 1);
    }
    if (ylo <= yhi) {
        SetAxisByTickLabels(*Chart_, Chart_->yAxis, 4, 8, ylo, yhi > ylo ? yhi : ylo + 1);
    }
    if (qlo <= qhi) {
        // The rate axis includes zero: rates from 20 to 80 are shown from 0 to 80, and a negative
        // rate lowers the start. When no rate is above zero, the top is 1.
        SetAxisByTickLabels(*Chart_, Chart_->yAxis2, 5, 10, std::min(0.0, qlo), qhi > 0 ? qhi : 1);
    }
}

void TDataEditChartEx::LabelChartAxes(const std::string& language) {
    // The main window's chart tool buttons, as they are down now.
    if (Main_) {
        Chart_->SetDottedGrid(Main_->Analysis().GridShown);
        Chart_->MarksTipActive = Main_->Analysis().MarksShown;
        Chart_->SetZoomAllowed(Main_->Analysis().ZoomAllowed);
    }
    if (Units_.DateMode) {
        Chart_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TDayTicker));
        Chart_->xAxis->setLabel(language == "english" ? QStringLiteral("Date (d)")
                                                      : QStringLiteral("日期(d)"));
    } else {
        // The ticker stays on the axis between rebuilds, so leaving the date mode has to replace
        // the date ticker explicitly; otherwise hours would be labelled as dates.
        Chart_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        Chart_->xAxis->setLabel(
            ToQString((language == "english" ? "Time (" : "时间(") + Units_.TimeLabel + ")"));
    }
    Chart_->LoadTitle(language);
    Chart_->yAxis->setLabel(
        ToQString((language == "english" ? "Pressure (" : "压力(") + Units_.PressureLabel + ")"));
    Chart_->yAxis2->setLabel(
        ToQString((language == "english" ? "Rate (" : "流量(") + Units_.RateLabel + ")"));
}

// Lines and bands are cleared and made again, because their count and places follow the rate
// points. Without a rate series both are switched off, while the user's choices stay in the button
// and in LabelsShown_ for the next rebuild.
void TDataEditChartEx::RebuildFlowLines(const std::string& language) {
    // Flow lines and bands from the rate series.
    FlowLines_->Logic().ClearLines();
    Bands_->Logic().ClearBands();
    if (RateSeries_) {
        FlowLines_->FillFlowSegmentLines(*RateSeries_);
        FlowLines_->Active = Button("btnShowFlowSegment")->isChecked();
        // Dragging is allowed with hours on the axis; on the date axis the lines stay fixed.
        FlowLines_->Logic().AllowDrag = !Units_.DateMode;
        Bands_->IsDateTime = Units_.DateMode;
        Bands_->ExtraDate = Units_.ReferenceDays;
        Bands_->BuildBands(*RateSeries_, language);
        Bands_->Active = LabelsShown_;
        // Comes after BuildBands, since the stored captions are matched against the number of
        // bands now present.
        LoadBandCaptions();
    } else {
        FlowLines_->Active = false;
        Bands_->Active = false;
    }
}

// Lists the selected sets of a drawn value kind and marks the one in use. That is the set taken in
// this window if there is one, else the session's current table. Signals are blocked while the
// list is being filled.
void TDataEditChartEx::FillPressureList() {
    const QSignalBlocker quiet(PressureList_);
    PressureList_->clear();
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return;
    }
    const std::string pending = Data_.PressureTable();
    const std::string& current =
        pending.empty() ? Session_->CurrentState.CurrentTableName : pending;
    for (int i = 0; i < doc->TestData.Count(); ++i) {
        const TTestDataInformation& set = doc->TestData.GetItem(i);
        if (!set.Selected || !IsDrawnValueKind(DataSeriesKind(set.ParamCode))) {
            continue;
        }
        PressureList_->addItem(ToQString(PressureSetLabel(set, Language())), i);
        if (set.TableName == current) {
            PressureList_->setCurrentIndex(PressureList_->count() - 1);
        }
    }
}

// Replaces the edited pressure with another data set of the document. An index out of range, or no
// open document, gives false without a message; a set that cannot be read or is refused is
// reported.
bool TDataEditChartEx::ApplyPressureSeries(int setIndex) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc || !doc->DocumentFile || setIndex < 0 || setIndex >= doc->TestData.Count()) {
        return false;
    }
    bool taken = false;
    try {
        doc->TestData.LoadData(*doc->DocumentFile, setIndex);
        const TTestDataInformation& set = doc->TestData.GetItem(setIndex);
        taken = Data_.ReplacePressure(set.Data, set.TableName);
        // The points are needed just for the hand-over, so they are not kept in memory afterwards.
        doc->TestData.UnloadData(setIndex);
    } catch (const std::exception&) {
        taken = false;
    }
    if (!taken) {
        Prompt_->Say(Msg("message4006"), Msg("message1"));
        // The combo box already shows the refused choice; filling the list again puts the mark
        // back on the set still in use.
        FillPressureList();
        return false;
    }
    SetTool(TPreprocessTool::None);
    EditMade();
    return true;
}

void TDataEditChartEx::UpdateToolButtons() {
    TPreprocessState s;
    s.HasPressure = Data_.HasPressure();
    s.HasRate = Data_.HasRate();
    s.Modified = Data_.Modified();
    s.DateMode = Units_.DateMode;
    // A constant count, as the window edits one pressure set. NextStepDiagnosis passes the same
    // value, so the two agree on when the diagnosis is available.
    s.SelectedSets = 1;
    const TPreprocessButtons b = PreprocessButtonState(s);
    for (const TButtonRow& row : ButtonRows) {
        if (row.Tool != TPreprocessTool::None) {
            // Marking and point editing need hours on the axis.
            Button(row.Name)->setEnabled(b.Marking);
        }
    }
    Button("SpeedButton6")->setEnabled(b.Edit);
    Button("SpdBtnResumeData1")->setEnabled(b.Undo);
    Button("SpdBtnCnf1")->setEnabled(b.Confirm);
    Button("SpeedButton5")->setEnabled(b.Diagnosis);
}

// Redraws and updates the buttons without writing to the document. It serves the cases where the
// document already holds the data.
void TDataEditChartEx::AfterEdit() {
    BuildDataCharts();
    UpdateToolButtons();
}

// The common end of a change to Data_. The document is written first, because the rebuild also
// reads from it. The plot is redrawn even if the writing failed, since WriteEdit has already told
// the user and the plot must show what Data_ holds.
void TDataEditChartEx::EditMade() {
    WriteEdit();
    AfterEdit();
}

// Carries the edits into the document in memory, then to the host's plots and the recovery copy.
// False means no document, a refused store, or a failed write of the tables; in the last case the
// edit is in memory all the same.
bool TDataEditChartEx::WriteEdit() {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return false;
    }
    if (!Data_.Store(doc->AnalysisData)) {
        Prompt_->Say(Msg("message4001"), Msg("message1"));
        return false;
    }
    // A document analysed on pseudo-pressure keeps pseudo-pressures in its
    // pressure history: they are made again from the edited pressures through
    // its table (the edited pressures themselves are the current pressure data).
    const TMPDataRecord& pseudo = doc->BaseData.PseudoPressureTable;
    // The conversion applies when LiquidAMethod is 0 and the pseudo-pressure table has rows;
    // otherwise the history stays as Store left it.
    if (doc->BaseData.TestInfos.LiquidAMethod == 0 && pseudo.Count > 0 &&
        !pseudo.PseudoPressure.empty()) {
        // Copied before the history is emptied, so that a failed preparation can fall back to the
        // edited pressures instead of leaving no history.
        const TTestDataRecord edited = doc->AnalysisData.CurrentData;
        doc->AnalysisData.PressureHistory = TTestDataRecord{};
        if (!doc->PrepareAnalysisData()) {
            doc->AnalysisData.PressureHistory = edited; // reported by the document
        }
    }
    // A data change leaves no flow period selected; a data set taken as the
    // pressure (and not undone) is the analysis's.
    Session_->CurrentState.CurrentPeriodId = -1;
    const std::string pending = Data_.PressureTable();
    // If set B replaced table A, B is pending and becomes the current table. After an undo nothing
    // is pending and the name goes back to A.
    const std::string table = pending.empty() ? DocumentTable_ : pending;
    if (!table.empty()) {
        Session_->CurrentState.CurrentTableName = table;
    }
    Session_->SetModified(true);
    if (IPreprocessHost* host = Host()) {
        // The rate changes go onto the pressure samples; the plots show the edit.
        host->AlignFlowPeriodsToPressure();
        host->RefreshCharts();
    }
    // Kept in the document's recovery copy as well (never in its file, which
    // changes only when the user saves), so that an end of the program before
    // the next save (a crash, a kill) keeps every edit made up to the last one:
    // the next open offers them again.
    bool written = true;
    if (doc->DocumentFile && doc->DocumentFile->IsOpen) {
        try {
            // The open document's tables follow the edit (in memory, as every
            // write into the open document), for whatever reads them there.
            doc->AnalysisData.SaveToFile(*doc->DocumentFile, doc->BaseData);
            // The data and the table name go in before the recovery copy is made, so the copy
            // holds both.
            doc->DocumentFile->WriteCurrentNameTable(table);
            Session_->SaveRecoveryCopy();
        } catch (const std::exception& e) {
            // The edit stays in the document in memory; the next save writes it.
            Prompt_->Say(Msg("message4865") + e.what(), Msg("message1"));
            written = false;
        }
    }
    if (Main_) {
        Main_->UpdateActions();
    }
    return written;
}

// Finds the plotted pressure point nearest to a widget position and returns its data index,
// counted from 1, or 0 when none is near enough. Distances are measured in pixels, so the reach
// does not depend on the axis scales.
int TDataEditChartEx::PressurePointAt(const QPointF& pos) const {
    if (!PressureSeries_) {
        return 0;
    }
    int best = -1;
    // Squared distances are compared, which spares the root. An offset of 4 and 4 pixels gives 32
    // and is a hit; 5 and 5 gives 50, above 36, and is a miss. At equal distance the later point
    // wins.
    double bestDistance = 6 * 6;
    const auto& xs = PressureSeries_->XValues();
    const auto& ys = PressureSeries_->YValues();
    for (size_t i = 0; i < xs.size(); ++i) {
        const double dx = Chart_->xAxis->coordToPixel(xs[i]) - pos.x();
        const double dy = Chart_->yAxis->coordToPixel(ys[i]) - pos.y();
        if (dx * dx + dy * dy <= bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = static_cast<int>(i);
        }
    }
    return best < 0 ? 0 : PressureSeries_->SourceIndex(best);
}

// Asks for the rate at a pressure point and begins a flow period there. An index outside 1 to
// Count returns at once and leaves the tool down; after the question the tool is released, whether
// the user accepted, cancelled or the mark was refused.
void TDataEditChartEx::MarkFlowPeriodAt(int index) {
    const TTestDataRecord& p = Data_.Pressure();
    if (index < 1 || index > p.Count) {
        return;
    }
    const double t = p.Time[static_cast<size_t>(index)];
    const double v = p.Value[static_cast<size_t>(index)];
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    const int fluidKind = doc ? doc->FluidKind() : 0;
    // The density is offered to the dialog as a starting value; it stays 0 when the document has
    // no such parameter.
    double density = 0;
    if (doc) {
        if (const TParam* d = doc->BaseData.BaseParams.FindByCode("3.1")) {
            density = d->Value;
        }
    }
    if (const auto rate = Prompt_->AskRate(t, v, fluidKind, density)) {
        if (Data_.MarkFlowPeriod(t, rate->Rate, v, rate->Gor, rate->WaterCut)) {
            EditMade();
        }
    }
    SetTool(TPreprocessTool::None);
}

// Handles a click that hit a pressure point. The tools not named here get their clicks through
// ClickPlot or MovePressurePoint.
void TDataEditChartEx::ClickPressurePoint(int index) {
    switch (Tool_) {
    case TPreprocessTool::MarkAtPoint:
        MarkFlowPeriodAt(index);
        break;
    case TPreprocessTool::DeletePoint:
        // The order of the conditions matters: a protected point is passed over without a
        // question, and the deletion runs after the user has agreed. The tool is released in each
        // case.
        if (!Data_.IsProtected(index) &&
            Prompt_->AskOkCancel(Msg("message147"), Msg("message16")) && Data_.DeletePoint(index)) {
            EditMade();
        }
        SetTool(TPreprocessTool::None);
        break;
    case TPreprocessTool::RunDelete:
    case TPreprocessTool::RunDeleteClose:
        // The first click just remembers the point and returns with the tool still down; the
        // second click completes the run. 0 can mean "no first point" because point indexes start
        // at 1.
        if (RunFirst_ == 0) {
            RunFirst_ = index;
            return;
        } else {
            const int first = RunFirst_;
            const bool close = Tool_ == TPreprocessTool::RunDeleteClose;
            // Closing the gap over a rate change is refused before the question is asked. The
            // plain run deletion does not make this test.
            if (close && Data_.RunHoldsRateChange(first, index)) {
                Prompt_->Say(Msg("message7860"), Msg("message1"));
            } else if (Prompt_->AskOkCancel(Msg("message146"), Msg("message16")) &&
                       Data_.DeleteRun(first, index, close)) {
                EditMade();
            }
            SetTool(TPreprocessTool::None);
        }
        break;
    default:
        break;
    }
}

// Takes a place in plot coordinates and converts it back to hours and base pressure before use.
// Tools other than these two do nothing here.
void TDataEditChartEx::ClickPlot(double x, double y) {
    if (Tool_ == TPreprocessTool::MarkNearest) {
        MarkFlowPeriodAt(Data_.NearestPressureIndex(Units_.ToHours(x)));
    } else if (Tool_ == TPreprocessTool::InsertPoint) {
        // The clicked place is a proposal; the values the user leaves in the form are the ones
        // inserted. Cancelling still releases the tool.
        if (const auto point = Prompt_->AskPoint(Units_.ToHours(x), Units_.ToPressure(y))) {
            if (Data_.InsertPoint(point->first, point->second)) {
                EditMade();
            }
        }
        SetTool(TPreprocessTool::None);
    }
}

// A refused move needs no redraw, as the plotted point was not shifted during the drag.
void TDataEditChartEx::MovePressurePoint(int index, double x, double y) {
    if (Data_.MovePoint(index, Units_.ToHours(x), Units_.ToPressure(y))) {
        EditMade();
    }
    SetTool(TPreprocessTool::None);
}

// Ends the drag of a flow line by moving the matching rate change. The line's own place is used
// unless a pressure point decides otherwise, and without a pressure series the boundary moves with
// no pressure given.
void TDataEditChartEx::FlowLineEndDrag(int line, double x) {
    double hours = Units_.ToHours(x);
    std::optional<double> pressure;
    if (PressureSeries_ && Data_.HasPressure()) {
        // A flagged line snaps to the pressure point nearest in pixels and takes
        // its time and pressure; another takes that pressure within 5 pixels.
        double distance = 0;
        const int nearest =
            FindNearestSeriesPoint(*PressureSeries_, Chart_->xAxis->coordToPixel(x), distance);
        if (nearest >= 0) {
            // The nearest plotted point is turned into a data index, since the record is read with
            // it below.
            const auto i = static_cast<size_t>(PressureSeries_->SourceIndex(nearest));
            if (line >= 0 && line < FlowLines_->Logic().LineCount() &&
                FlowLines_->Logic().GetLineFlag(line)) {
                hours = Data_.Pressure().Time[i];
                pressure = Data_.Pressure().Value[i];
            } else if (distance <= 5) {
                pressure = Data_.Pressure().Value[i];
            }
        }
    }
    // A refused move (onto a neighbour) puts the line back.
    if (Data_.MoveBoundary(line + 1, hours, pressure)) {
        EditMade();
        // Saved after EditMade has rebuilt the bands, so the records carry the new start times.
        SaveBandCaptions();
    } else {
        BuildDataCharts();
    }
}

// Without a question text nothing is deleted. The tool is released either way.
void TDataEditChartEx::DeleteAreaPoints(const std::vector<int>& indexes) {
    const auto question = AreaDeleteQuestion(static_cast<int>(indexes.size()), Language());
    if (question && Prompt_->AskOkCancel(*question, Msg("message16"))) {
        Data_.DeleteArea(indexes);
        EditMade();
    }
    SetTool(TPreprocessTool::None);
}

// An undo is written to the document like an edit. The pressure list is filled again because the
// undone step may have been the choice of another data set.
void TDataEditChartEx::UndoLastEdit() {
    if (Data_.UndoLastEdit()) {
        EditMade();
        FillPressureList();
    }
}

bool TDataEditChartEx::ConfirmEdits() {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return false;
    }
    // Every edit is the document's already: "确定" ends their undo.
    if (Data_.Modified()) {
        // The chosen table becomes the one to return to. It is read before the undo is dropped,
        // since no later undo can bring the earlier set back.
        const std::string pending = Data_.PressureTable();
        if (!pending.empty()) {
            DocumentTable_ = pending;
        }
    }
    Data_.DropUndo();
    SaveBandCaptions();
    SetTool(TPreprocessTool::None);
    // AfterEdit is enough here, since the edits were written when they were made; it updates the
    // buttons now that there is nothing left to undo.
    AfterEdit();
    if (Main_) {
        Main_->UpdateActions();
    }
    return true;
}

void TDataEditChartEx::ShowFlowRateLines(bool show) {
    // The button can be down while there are no rates; the lines then stay off.
    FlowLines_->Active = show && RateSeries_;
    Chart_->replot();
}

// The choice is kept in LabelsShown_, so a later rebuild of the bands follows it.
void TDataEditChartEx::ToggleFlowPeriodLabels() {
    LabelsShown_ = !LabelsShown_;
    Bands_->Active = LabelsShown_ && RateSeries_;
    Chart_->replot();
}

void TDataEditChartEx::SetTimeAxisFormat(bool dates) {
    {
        // This method is also the button's own toggled handler, so setting the check mark
        // unblocked would call it again from within.
        QSignalBlocker block(Button("btnTimeType"));
        Button("btnTimeType")->setChecked(dates);
    }
    Button("btnTimeType")
        ->setToolTip(dates ? QStringLiteral("日期格式") : QStringLiteral("小时格式"));
    if (Main_) {
        Main_->Analysis().TimeAsDate = dates;
        Main_->UpdateActions();
    }
    // The tool is released before the axis changes, because the editing tools are meant for an
    // axis in hours.
    SetTool(TPreprocessTool::None);
    BuildDataCharts();
    UpdateToolButtons();
}

// Returns false and keeps the zoom when the text is no usable percentage. A fraction of 1 or less
// lets the plot fill the view.
bool TDataEditChartEx::ApplyZoomPercent(const std::string& text) {
    const auto f = ZoomFraction(text);
    if (!f) {
        return false;
    }
    Zoom_ = *f;
    if (Zoom_ > 1) {
        // A zoom is of the plot as 100 % shows it, filling the window's view
        // (the size at construction is the plot's least, before the window showed).
        if (Scroll_->widgetResizable()) {
            // With a view of 1000 by 600, 150 % gives 1500 by 900. Going on to 200 % gives 2000 by
            // 1200, as the fixed size set below keeps this base from being taken again from an
            // enlarged state.
            InitialSize_ = Scroll_->viewport()->size();
        }
        Scroll_->setWidgetResizable(false);
        Chart_->resize(static_cast<int>(std::lround(Zoom_ * InitialSize_.width())),
                       static_cast<int>(std::lround(Zoom_ * InitialSize_.height())));
    } else {
        Scroll_->setWidgetResizable(true);
    }
    return true;
}

int TDataEditChartEx::GetSelectedPointCount() const {
    return Data_.PressureCount();
}

void TDataEditChartEx::ShowSelectedPointCount() {
    // PointCountText may give no text, and then no message appears.
    if (const auto text = PointCountText(GetSelectedPointCount(), Language())) {
        Prompt_->Say(*text, Msg("message1"));
    }
}

// Called when the rates were changed outside this window. The data are read again from the
// document and not written back, and the host is told in the same order as after an edit: periods
// aligned first, plots refreshed second.
void TDataEditChartEx::RateHistoryChanged() {
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    // The window's edits are the document's already; the undo of edits made
    // on data that changed beneath them goes.
    Data_.Load(Session_->DataManager()->AnalysisData);
    AfterEdit();
    if (IPreprocessHost* host = Host()) {
        host->AlignFlowPeriodsToPressure();
        host->RefreshCharts();
    }
}

void TDataEditChartEx::OpenShutInDialog() {
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    // The dialog changes the document itself (the window's edits are in it
    // already); the undo of the edits before it goes.
    Prompt_->ShowShutInDialog(*Session_);
    // Runs however the dialog was closed, since the prompt does not report whether anything was
    // changed.
    Data_.Load(Session_->DataManager()->AnalysisData);
    AfterEdit();
    if (IPreprocessHost* host = Host()) {
        host->AlignFlowPeriodsToPressure();
        host->RefreshCharts();
    }
}

void TDataEditChartEx::NextStepDiagnosis() {
    // The same rule as for the button's state, tested again so that a direct call follows it too.
    const TPreprocessButtons b = PreprocessButtonState(
        {Data_.HasPressure(), Data_.HasRate(), Data_.Modified(), Units_.DateMode, 1});
    if (!b.Diagnosis) {
        return;
    }
    // At least two rate points and two pressure points are needed; with fewer the user gets a
    // message and the diagnosis is not started.
    if (Data_.RateCount() < 2 || Data_.PressureCount() < 2) {
        Prompt_->Say(Msg("message23"), Msg("message1"));
        return;
    }
    if (IPreprocessHost* host = Host()) {
        host->RunModelDiagnosis();
    }
}

// Gives a band the chosen flow type and caption and stores both. The data are unchanged, so a
// replot without a rebuild is enough; cancelling leaves the band as it was.
void TDataEditChartEx::BandClick(int band) {
    if (const auto choice = Prompt_->AskFlowType()) {
        Bands_->SetBandCaption(band, choice->Caption);
        Bands_->SetBandFlowType(band, choice->Index);
        SaveBandCaptions();
        Chart_->replot();
    }
}

void TDataEditChartEx::LoadBandCaptions() {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc || !doc->DocumentFile) {
        return;
    }
    std::vector<TFlowBandRecord> stored;
    if (!doc->DocumentFile->ReadFlowBandInfoTable(stored)) {
        return;
    }
    // When the stored records do not suit the present number of bands, no records come back and
    // the bands keep the captions given by BuildBands.
    if (const auto records = RestoredBandRecords(stored, Bands_->Logic().BandCount())) {
        for (size_t i = 0; i < records->size(); ++i) {
            Bands_->Logic().SetBandCaption(static_cast<int>(i), (*records)[i].FlowTitle);
            Bands_->Logic().SetBandFlowType(static_cast<int>(i), (*records)[i].FlowTypeID);
        }
    }
}

void TDataEditChartEx::SaveBandCaptions() {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc || !doc->DocumentFile) {
        return;
    }
    std::vector<TFlowBandRecord> records;
    for (int i = 0; i < Bands_->Logic().BandCount(); ++i) {
        const TAxisBandInfo& info = Bands_->Logic().GetBandInfo(i);
        TFlowBandRecord r;
        // Stored in hours, so the record does not depend on the units or the axis format shown at
        // the time.
        r.Time = Units_.ToHours(info.StartValue);
        r.FlowTypeID = info.FlowType;
        r.FlowTitle = info.Caption;
        records.push_back(r);
    }
    // The table is created before the records go in, and the session is then marked as modified so
    // that the captions count as a change to be saved.
    doc->DocumentFile->CreateFlowBandInfoTable();
    doc->DocumentFile->WriteFlowBandInfoTable(records);
    Session_->SetModified(true);
}

void TDataEditChartEx::closeEvent(QCloseEvent* event) {
    // Every edit is in the document already; only their undo goes with the window.
    Data_.DropUndo();
    TSingleDocumentFrm::closeEvent(event);
}

// Makes the windows available by name. The factories take what they need from the context; those
// whose window holds a reference to the session return null when there is none, and so a caller
// must expect null.
void RegisterPreprocessWindows(TWindowRegistry& windows) {
    // The registry outlives every window it makes (the program holds it).
    const TWindowRegistry* registry = &windows;
    windows.Register("TDataEditChartEx", [registry](const TWindowContext& c) {
        auto window = std::make_unique<TDataEditChartEx>(c.Session, c.Main, c.Parent);
        // The window was made without a prompt and so has its own, which needs the registry to
        // find the point-rate dialog.
        window->SetWindowRegistry(registry);
        return window;
    });
    // The start point of the selected period, previewed on the main window's plots.
    windows.Register("TChangeStartDotFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        if (!c.Session) {
            return nullptr;
        }
        IMainWindow* main = c.Main;
        return std::make_unique<TChangeStartDotFrm>(
            *c.Session,
            [main](double t, double p) {
                // The host is asked for at each preview, not once at creation, as it can go while
                // the dialog is open. Without a host the preview reports false.
                IPreprocessHost* host = main ? main->PreprocessHost() : nullptr;
                return host && host->RecomputePeriod(t, p);
            },
            c.Parent);
    });
    // The current chart of the main window as a picture of a chosen size.
    windows.Register("TInPutImageWHFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        // The chart may be null here; the dialog opens all the same and tests for it before
        // exporting.
        return std::make_unique<TInPutImageWHFrm>(c.Main ? c.Main->CurrentChart() : nullptr,
                                                  c.Parent);
    });
    // The look of the plots and of their curves.
    windows.Register("TChartpropertyManage", [](const TWindowContext& c) {
        return std::make_unique<TChartpropertyManage>(c.Parent, c.Session);
    });
    windows.Register("TSeriespropertyManageFrm", [](const TWindowContext& c) {
        return std::make_unique<TSeriespropertyManageFrm>(c.Parent);
    });
    // Thinning and smoothing of the pressure history, shown on the main window's plots.
    windows.Register("TDataFiltrateFrm1", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        if (!c.Session) {
            return nullptr;
        }
        return std::make_unique<TDataFiltrateFrm1>(*c.Session, c.Main, c.Dm, c.Parent);
    });
    windows.Register(
        "TSmoothAlgorithmFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
            if (!c.Session) {
                return nullptr;
            }
            return std::make_unique<TSmoothAlgorithmFrm>(*c.Session, c.Main, c.Dm, c.Parent);
        });
}

} // namespace tavix
