/*
 * Builds the window that designs a well test: the user edits a rate schedule and a model's
 * parameters, a worker computes the pressures, and four plots show them. DesignBtnClick checks the
 * input and fills Pending_, MakeRun packs the work with its own copies, StartRun hands it to the
 * worker, and TakeOutcome copies Pending_ into the window's fields only when a result came back.
 * ShowPeriodAt then picks a flow period and DrawPlots draws Plots. Schedule arrays count from 1,
 * so row 1 is the start and period k runs from row k to row k + 1. The end of the code registers
 * this window and its companions by name.
 */
#include "tavix/ui/design/WellDesignForm.h"
#include "tavix/ui/common/LanguageForm.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"
#include "tavix/model/ParamRange.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ToolBarOverflow.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/design/ParamsEditorForm.h"
#include "tavix/ui/design/ResultViewForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace tavix {

namespace {

TaryDouble OneBased(const std::vector<double>& v) {
    TaryDouble r(1, 0.0);
    r.insert(r.end(), v.begin(), v.end());
    return r;
}

// The smallest and largest of the finite values above 0; zeros, negatives, NaN and infinities are
// passed over. {0, -3, 2, NaN, 8} gives {2, 8}. With no such value the result is {0, 0}, which is
// why callers test the upper end for > 0 before they use it as a range.
std::pair<double, double> Extents(const std::vector<double>& v) {
    double lo = 0, hi = 0;
    bool any = false;
    for (double x : v) {
        if (std::isfinite(x) && x > 0) {
            lo = any ? std::min(lo, x) : x;
            hi = any ? std::max(hi, x) : x;
            any = true;
        }
    }
    return {lo, hi};
}

// Fixed six decimals, as 1234.5 to "1234.500000". Rows() reads this text back, so a value that
// passes through the table keeps no more than these decimals.
QString CellText(double v) {
    return QString::number(v, 'f', 6);
}

// The narrowest a column of plots gets (px): room for the history plot's axes
// and a few time labels between them. A narrow window scrolls the parameter
// editor instead.
constexpr int PlotColumnMinimumWidth = 240;

} // namespace

// One memory for the whole program, made at the first call and returned by reference, so it
// outlives each design window. DesignBtnClick assigns the accepted values to it and EmbedEditor
// restores them into a newly chosen model.
TDesignParamMemory& DesignParamMemory() {
    static TDesignParamMemory memory;
    return memory;
}

// The order of the build matters: the language before the charts, which hold a pointer to
// Context_; the panels before the charts that go into them; and the controls before
// ConnectControls. A null dm falls back to the program's own instance.
TWellDesignFrm::TWellDesignFrm(TDocumentSession* session, TdmMain* dm, IMainWindow* main,
                               QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Dm_(dm ? dm : TdmMain::Instance()),
      Main_(main) {
    setObjectName(QStringLiteral("WellDesignFrm"));
    setWindowTitle(QStringLiteral("试井设计"));
    // An empty language name in the session leaves Language_ at its initial value.
    if (Session_ && !Session_->CurrentState.CurrentLanguageName.empty()) {
        Language_ = Session_->CurrentState.CurrentLanguageName;
    }
    Context_.Language = Language_;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(Panel1);
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, Panel1);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    panel1Layout->addWidget(splitter);

    BuildLeftPanel(*splitter);
    BuildPlotColumns(*splitter);
    // Index 1 is the plots' splitter because BuildLeftPanel added its panel first. Extra width
    // goes to the plots, and they cannot be dragged shut.
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(1, false);
    // Ends in SetTitles, which also writes to the clock list, the tool buttons and the table, so
    // both Build calls have to come first.
    CreateCharts();
    ConnectControls(*splitter);
    resize(1200, 760);
}

// Left: the parameters, the schedule and the buttons.
void TWellDesignFrm::BuildLeftPanel(QSplitter& splitter) {
    Panel2 = new QWidget(&splitter);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* left = new QVBoxLayout(Panel2);
    // The editor scrolls sideways in a window too narrow for it and the plots.
    ParamsScroll = new QScrollArea(Panel2);
    ParamsScroll->setObjectName(QStringLiteral("ParamsScroll"));
    // The panel fills the scroll area where there is room; below the panel's minimum size, which
    // FirstShow sets from the editor, the area scrolls.
    ParamsScroll->setWidgetResizable(true);
    ParamsScroll->setFrameShape(QFrame::NoFrame);
    // No vertical bar is needed because FirstShow makes the area at least as high as the editor
    // plus the horizontal bar.
    ParamsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ParamsPanel = new QWidget;
    ParamsPanel->setObjectName(QStringLiteral("ParamsPanel"));
    auto* paramsLayout = new QVBoxLayout(ParamsPanel);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of ParamsPanel, which was made without a parent.
    ParamsScroll->setWidget(ParamsPanel);
    left->addWidget(ParamsScroll);
    // The stretch of 1 gives the schedule the column's spare height; the parameters and the two
    // rows below keep theirs.
    left->addWidget(BuildScheduleGroup(), 1);
    // The period on the plots and the log-log plot's clock.
    auto* periodRow = new QWidget(Panel2);
    periodRow->setObjectName(QStringLiteral("PeriodPanel"));
    auto* periodLayout = new QHBoxLayout(periodRow);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    PeriodLbl = new QLabel(QStringLiteral("显示流动段："), periodRow);
    PeriodLbl->setObjectName(QStringLiteral("PeriodLbl"));
    cbPeriod = new QComboBox(periodRow);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    ClockLbl = new QLabel(QStringLiteral("双对数图时间："), periodRow);
    ClockLbl->setObjectName(QStringLiteral("ClockLbl"));
    cbClock = new QComboBox(periodRow);
    cbClock->setObjectName(QStringLiteral("cbClock"));
    // Two items without text, which SetTitles names. Their order is fixed: ShowPeriodAt reads
    // index 0 as the superposition clock and index 1 as the elapsed time.
    cbClock->addItems({QString(), QString()});
    periodLayout->addWidget(PeriodLbl);
    periodLayout->addWidget(cbPeriod, 1);
    periodLayout->addWidget(ClockLbl);
    periodLayout->addWidget(cbClock);
    left->addWidget(periodRow);
    auto* panel3 = new QWidget(Panel2);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* buttons = new QHBoxLayout(panel3);
    ZoomChk = new QCheckBox(QStringLiteral("放大图像"), panel3);
    ZoomChk->setObjectName(QStringLiteral("ZoomChk"));
    buttons->addWidget(ZoomChk);
    buttons->addStretch();
    ParamsSetBtn = new QPushButton(QStringLiteral("设置参数"), panel3);
    ParamsSetBtn->setObjectName(QStringLiteral("ParamsSetBtn"));
    // Hidden and placed in no layout; EmbedEditor connects its click to the editor's OkBtnClick.
    ParamsSetBtn->hide();
    DesignBtn = new QPushButton(QStringLiteral("设计"), panel3);
    DesignBtn->setObjectName(QStringLiteral("DesignBtn"));
    HelpBtn = new QPushButton(QStringLiteral("帮助"), panel3);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    buttons->addWidget(DesignBtn);
    buttons->addWidget(HelpBtn);
    left->addWidget(panel3);
}

// The schedule: its tool bar and its table of times, rates and pressures.
QGroupBox* TWellDesignFrm::BuildScheduleGroup() {
    GroupBox2 = new QGroupBox(QStringLiteral("流量数据"), Panel2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* scheduleLayout = new QVBoxLayout(GroupBox2);
    auto* toolBar = new QToolBar(GroupBox2);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // A narrow group box clips the bar: its "»" menu holds the rest.
    InstallOverflowMenu(*toolBar);
    // Makes one button of the bar. The object name is plain Latin-1, the text UTF-8 because it is
    // Chinese. The tool bar owns the button.
    const auto tool = [this, toolBar](const char* name, const char* text) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setAutoRaise(true);
        toolBar->addWidget(b);
        return b;
    };
    AddRowBtn = tool("AddRowBtn", "增加行");
    InsertRowBtn = tool("InsertRowBtn", "插入行");
    DeleteBtn = tool("DeleteBtn", "删除行");
    SpeedButton1 = tool("SpeedButton1", "数据检查");
    ExportBtn = tool("ExportBtn", "导出");
    scheduleLayout->addWidget(toolBar);
    // The columns are number, time, rate and pressure, 0 to 3. Rows(), SetRows() and the export
    // address them by these indexes, so a new column means changing all three.
    DataTree = new QTableWidget(0, 4, GroupBox2);
    DataTree->setObjectName(QStringLiteral("DataTree"));
    DataTree->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("时间(h)"),
                                         QStringLiteral("流量(m^3/d)"),
                                         QStringLiteral("压力(MPa)")});
    DataTree->verticalHeader()->setVisible(false);
    DataTree->horizontalHeader()->setStretchLastSection(true);
    // Whole rows are selected because inserting and deleting work on the table's current row.
    DataTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    scheduleLayout->addWidget(DataTree);
    return GroupBox2;
}

// Right: two columns of plots.
void TWellDesignFrm::BuildPlotColumns(QSplitter& splitter) {
    auto* plots = new QSplitter(Qt::Horizontal, &splitter);
    plots->setObjectName(QStringLiteral("dcspltpnl1"));
    // Makes one vertical splitter holding two panels. Its parent is the plots' splitter, which
    // takes it in as the next column, so the order of the calls is the order on the screen. a and
    // b are references to the form's own panel pointers; the loop writes the new panels through
    // their addresses. Each panel gets an empty layout for CreateCharts to put its chart in.
    const auto column = [plots](const char* top, const char* bottom, QWidget*& a, QWidget*& b) {
        auto* c = new QSplitter(Qt::Vertical, plots);
        for (auto [name, panel] : {std::pair{top, &a}, std::pair{bottom, &b}}) {
            *panel = new QWidget(c);
            (*panel)->setObjectName(QString::fromLatin1(name));
            (new QVBoxLayout(*panel))->setContentsMargins(0, 0, 0, 0);
        }
    };
    column("pnlPPD", "pnlYYCSDST", pnlPPD, pnlYYCSDST);
    column("pnlSLPD", "pnlCSQT", pnlSLPD, pnlCSQT);
    plots->setChildrenCollapsible(false);
    // Two columns of 240 px plus the handle between them: with a handle of 5 px the plots ask for
    // 485. FirstShow reads this minimum back when it decides how wide the left column may be.
    plots->setMinimumWidth(2 * PlotColumnMinimumWidth + plots->handleWidth());
}

// The form is the context object of each connection here, so Qt drops them with the form and no
// handler runs on a destroyed window.
void TWellDesignFrm::ConnectControls(QSplitter& splitter) {
    connect(AddRowBtn, &QToolButton::clicked, this, [this] { AddRowBtnClick(); });
    connect(InsertRowBtn, &QToolButton::clicked, this, [this] { InsertRowBtnClick(); });
    connect(DeleteBtn, &QToolButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SortBtnClick(); });
    connect(ExportBtn, &QToolButton::clicked, this, [this] { ExportBtnClick(); });
    connect(DesignBtn, &QPushButton::clicked, this, [this] { DesignBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "15.试井设计.html"); });
    // activated comes from the user's choice alone, so ShowPeriodAt can set the list's index
    // without being called again. The list counts from 0 and the periods from 1, hence the + 1.
    connect(cbPeriod, &QComboBox::activated, this, [this](int index) { ShowPeriod(index + 1); });
    connect(cbClock, &QComboBox::activated, this, [this] {
        // Until a period has been shown there is nothing to redraw on the other clock; the choice
        // is read at the next showing.
        if (ShownPeriod_ > 0) {
            ShowPeriod(ShownPeriod_);
        }
    });
    // An edit of the table is the document's design schedule at once: closing
    // the window or the document without a design run keeps it.
    connect(DataTree, &QTableWidget::itemChanged, this, [this] {
        // SetRows fires itemChanged for the cells it puts in. Without this test a half-filled
        // table would be stored as the document's schedule, and merely loading it would mark the
        // document modified.
        if (!Filling_) {
            StoreEditedSchedule();
        }
    });
    connect(DataTree->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // A click on the time column's header checks the schedule as the check button does; the
        // other headers do nothing.
        if (c == 1) {
            CheckSchedule();
        }
    });
    connect(&splitter, &QSplitter::splitterMoved, this, [this, s = &splitter] {
        // A left column dragged shut comes back at 240 px and the plots take the rest: a window
        // 1200 wide gives 240 and 960.
        if (Panel2->width() <= 0) {
            s->setSizes({240, std::max(1, width() - 240)});
        }
    });
}

// Runs its body once: a second call finds ParamsEditor set and returns. Without a model there is
// no editor, so the other methods test ParamsEditor before they use it.
void TWellDesignFrm::EmbedEditor() {
    if (!Session_ || !Session_->CurrentModel || ParamsEditor) {
        return;
    }
    // A model just chosen starts from the last design's values of the codes the
    // two models share.
    if (ModelJustSelected && !DesignParamMemory().empty()) {
        // Restored before the editor is made and before its proposals, so that the proposals find
        // the remembered values already in the model.
        RestoreDesignParams(*Session_->CurrentModel, DesignParamMemory());
    }
    // ParamsPanel is the editor's parent and so its owner; the form keeps a plain pointer.
    ParamsEditor = new TParamsEditorFrm(Session_, TParamsEditorFrm::EmbeddedTag, ParamsPanel);
    ParamsEditor->Main = Main_;
    ParamsPanel->layout()->addWidget(ParamsEditor);
    connect(ParamsSetBtn, &QPushButton::clicked, ParamsEditor,
            [this] { ParamsEditor->OkBtnClick(); });
    // The form's hook is looked up when a message comes, not now, so a ShowMessage set after the
    // editor was embedded still receives the editor's messages.
    ParamsEditor->ShowMessage = [this](const std::string& caption, const std::string& text) {
        if (ShowMessage) {
            ShowMessage(caption, text);
        } else {
            ShowMessageDialog(this, text, caption, Language_, "MB_OK");
        }
    };
    // Rows still at 0 show the document's values: the match's, the well data's
    // initial pressure, then the analysis's start values (the lines drawn).
    ParamsEditor->ProposeDocumentValues();
    ParamsEditor->ProposeStartValues();
    ParamsEditor->show();
}

// The labels, in the window's language, of the shown parameters a design cannot start from. An
// empty list also comes back when there is no model, so callers check for the model themselves.
std::vector<std::string> TWellDesignFrm::MissingInputs() const {
    std::vector<std::string> missing;
    if (!Session_ || !Session_->CurrentModel) {
        return missing;
    }
    for (const auto& p : Session_->CurrentModel->Params) {
        // A hidden parameter is not reported, since the user has no row in which to fill it in.
        if (!p->Shown) {
            continue;
        }
        // A value its physics excludes (a permeability of 0), or no initial
        // pressure: a design from it would be a design from nothing.
        const std::optional<TParamRange> range = ParamPhysicalRange(*p);
        // A parameter with no physical range has only to be finite. The initial pressure is
        // refused at 0 or below whatever its range says.
        if (!std::isfinite(p->Value) || (range && !range->Contains(p->Value)) ||
            (p->Symbol == "pi" && p->Value <= 0)) {
            missing.push_back(ParamLabel(*p, Language_));
        }
    }
    return missing;
}

// A form may be deleted without a close event, so the worker is ended here as well. Closed_ goes
// first, so that an outcome still on its way is not taken up; the wait comes before the members
// are destroyed.
TWellDesignFrm::~TWellDesignFrm() {
    Closed_ = true;
    StopAndWait();
}

std::string TWellDesignFrm::Text(const char* key) const {
    return GetMessageText(key, Language_);
}

// The caption is given as a message key and looked up here, but the text has to be finished
// already: callers join names or error details to it. ShowMessage, when set, takes the place of
// the dialog.
void TWellDesignFrm::Tell(const std::string& captionKey, const std::string& text) {
    const std::string caption = Text(captionKey.c_str());
    if (ShowMessage) {
        ShowMessage(caption, text);
    } else {
        ShowMessageDialog(this, text, caption, Language_, "MB_OK");
    }
}

// Puts a chart into each of the four panels and the series into the charts. The series start with
// empty names; SetTitles gives the log-log and history ones theirs.
void TWellDesignFrm::CreateCharts() {
    const auto make = [this](QWidget* panel, TBaseChart* chart) {
        chart->setParent(panel);
        panel->layout()->addWidget(chart);
        chart->xAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        chart->yAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        chart->ApplyCompactFontSizes();
        // The form watches its charts' events: eventFilter needs the double clicks of all four and
        // the resizing of the history plot.
        chart->installEventFilter(this);
        return chart;
    };
    HistoryChart = make(pnlCSQT, new TCSQTChart(nullptr, &Context_));
    LogLogChart = make(pnlYYCSDST, new TYYCSDSTChart(nullptr, &Context_));
    PPDChart = make(pnlPPD, new TPPDChart(nullptr, &Context_));
    SLPDChart = make(pnlSLPD, new TSLPDChart(nullptr, &Context_));
    // Series_ owns the series, and the plain pointer returned is what the members keep. These
    // pointers hold as long as Series_ is not emptied.
    const auto add = [this](auto series) {
        series->ApplyStyle();
        TBaseSeries* raw = series.get();
        Series_.push_back(std::move(series));
        return raw;
    };
    FlowSeries = add(std::make_unique<TFlowLineSeries>(*HistoryChart, std::string(), 1));
    // Rates are drawn against the right axis and pressures against the left, because the two share
    // only the time axis.
    FlowSeries->SetAxes(HistoryChart->xAxis, HistoryChart->yAxis2);
    HistoryChart->yAxis2->setVisible(true);
    ModelPressureSeries =
        add(std::make_unique<TAcademicCurveSeries>(*HistoryChart, std::string(), 5));
    DeltaPSeries = add(std::make_unique<TAcademicCurveSeries>(*LogLogChart, std::string(), 6));
    DerivativeSeries =
        add(std::make_unique<TAcademicDerivatCurveSeries>(*LogLogChart, std::string(), 7));
    PPDSeries = add(std::make_unique<TAcademicCurveSeries>(*PPDChart, std::string(), 6));
    SLPDSeries = add(std::make_unique<TAcademicCurveSeries>(*SLPDChart, std::string(), 6));
    // The reference line SLPD = 1.
    SLPDChart->AddFitLine(1, 0);
    // Last, because it writes to the axes and series made above.
    SetTitles();
}

// Writes all texts that depend on the language or the unit system, so it runs at the build and
// again from ApplyLanguage. It needs the charts, the series, the clock list, the tool buttons and
// the table to exist. Only English and Chinese titles are held here: any language other than
// "english" gets the Chinese ones, while the rest come from the message keys.
void TWellDesignFrm::SetTitles() {
    const bool english = Language_ == "english";
    HistoryChart->SetTitleText(english ? QStringLiteral("Test overview")
                                       : QStringLiteral("测试全图"));
    LogLogChart->SetTitleText(english ? QStringLiteral("Dimensional log-log plot")
                                      : QStringLiteral("有因次双对数图"));
    // The plots' names in words, with the abbreviation their axes use.
    PPDChart->SetTitleText(english ? QStringLiteral("Pressure-derivative plot (PPD)")
                                   : QStringLiteral("压力导数图 (PPD)"));
    SLPDChart->SetTitleText(english ? QStringLiteral("Derivative-slope plot (SLPD)")
                                    : QStringLiteral("导数斜率图 (SLPD)"));
    const std::string p = Text("message110"), t = Text("message107");
    // The curves are in MPa and m3/d; the axes show the unit system's units.
    const std::string unitSystem = ActiveUnitSystem();
    const TParamUnitRecord pressure = UnitOf("32.2", unitSystem);
    SetAxisQuantity(HistoryChart->yAxis, ToQString(p), pressure);
    HistoryChart->xAxis->setLabel(ToQString(t + ", h"));
    SetAxisQuantity(HistoryChart->yAxis2, ToQString(Text("message363")),
                    UnitOf("32.3", unitSystem));
    // dp/dt and the semi-log derivative scale with the pressure: their axes
    // show the unit system's pressure too.
    SetAxisQuantity(PPDChart->yAxis, ToQString(p + ", PPD"), pressure);
    PPDChart->xAxis->setLabel(ToQString(t + ", △t, h"));
    SetAxisQuantity(SLPDChart->yAxis, ToQString(p + ", SLPD"), pressure);
    SLPDChart->xAxis->setLabel(ToQString(t + ", △t, h"));
    SetAxisQuantity(LogLogChart->yAxis, QStringLiteral("△p,△p’*△t"), pressure);
    SetAxisUnit(LogLogChart->yAxis2, pressure);
    LogLogChart->xAxis->setLabel(QStringLiteral("△t, h"));
    // Item 0 has to stay the superposition clock and item 1 the elapsed time, as ShowPeriodAt
    // tells them apart by index.
    cbClock->setItemText(0, ToQString(Text("message4078")));
    cbClock->setItemText(1, ToQString(Text("message4079")));
    FlowSeries->SetTitle(ReadSeriesName("1", Language_));
    ModelPressureSeries->SetTitle(ReadSeriesName("5", Language_));
    DeltaPSeries->SetTitle(ReadSeriesName("6", Language_));
    DerivativeSeries->SetTitle(ReadSeriesName("7", Language_));
    if (english) {
        const char* tools[] = {"Add row", "Insert row", "Delete row", "Data check", "Export"};
        // Paired with the texts above by position: a button added to one array needs its text at
        // the same place in the other, and the loop's 5 raised.
        QToolButton* buttons[] = {AddRowBtn, InsertRowBtn, DeleteBtn, SpeedButton1, ExportBtn};
        for (int i = 0; i < 5; ++i) {
            buttons[i]->setText(QString::fromLatin1(tools[i]));
        }
        DataTree->setHorizontalHeaderLabels({QStringLiteral("Serial no"), QStringLiteral("time(h)"),
                                             QStringLiteral("flowrate(m^3/d)"),
                                             QStringLiteral("pressure(MPa)")});
    }
}

// Context_ is what the charts point to, so it takes the new language before anything is written
// again.
void TWellDesignFrm::ApplyLanguage(const std::string& language) {
    Language_ = language;
    Context_.Language = language;
    TSingleDocumentFrm::ApplyLanguage(language);
    SetTitles();
}

// Reads the table back into rows, with the number column kept as text. A missing cell, or one that
// does not parse as a number, counts as 0, so the result has as many rows as the table and a
// mistyped time reads as 0.
std::vector<TScheduleRow> TWellDesignFrm::Rows() const {
    std::vector<TScheduleRow> rows;
    for (int r = 0; r < DataTree->rowCount(); ++r) {
        const auto cell = [this, r](int c) {
            const QTableWidgetItem* item = DataTree->item(r, c);
            return item ? item->text() : QString();
        };
        const auto number = [&cell](int c) {
            const std::optional<double> v = ParseEditorNumber(ToUtf8(cell(c)));
            return v.value_or(0.0);
        };
        rows.push_back({ToUtf8(cell(0)), number(1), number(2), number(3)});
    }
    return rows;
}

// Replaces the table's whole content. Filling_ is set meanwhile, so nothing is stored in the
// document: a caller whose change is to be kept calls StoreEditedSchedule itself.
void TWellDesignFrm::SetRows(const std::vector<TScheduleRow>& rows) {
    Filling_ = true;
    DataTree->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TScheduleRow& row = rows[static_cast<std::size_t>(r)];
        const QString cells[] = {ToQString(row.Number), CellText(row.Time), CellText(row.Rate),
                                 CellText(row.Pressure)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The number and the pressure are read-only: the program numbers the rows, and the
            // pressures come from the design.
            if (c == 0 || c == 3) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            DataTree->setItem(r, c, item);
        }
    }
    Filling_ = false;
}

// Writes the whole table to the document, not just the edited cell, and marks the document
// modified. Without a document it does nothing.
void TWellDesignFrm::StoreEditedSchedule() {
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return;
    }
    document->AnalysisData.DWRateHistory = ScheduleRecord(Rows());
    Session_->SetModified(true);
}

void TWellDesignFrm::LoadSchedule() {
    if (Session_ && Session_->DataManager()) {
        // The tavix:: prefix is needed: inside the class the method of the same name hides the
        // free function. CheckSchedule below does the same.
        SetRows(tavix::LoadSchedule(Session_->DataManager()->AnalysisData));
    }
}

// Passes the rows through the free CheckSchedule and shows what it made of them. It goes through
// SetRows alone, so a check by itself neither stores the schedule nor marks the document modified;
// FirstShow relies on that.
void TWellDesignFrm::CheckSchedule() {
    std::vector<TScheduleRow> rows = Rows();
    tavix::CheckSchedule(rows);
    SetRows(rows);
}

void TWellDesignFrm::AddRowBtnClick() {
    std::vector<TScheduleRow> rows = Rows();
    // The new row is numbered one past the present count: after three rows it is "4".
    rows.push_back({std::to_string(rows.size() + 1), 0, 0, 0});
    SetRows(rows);
    // SetRows has silenced the table's own signal, so the change is stored explicitly.
    StoreEditedSchedule();
}

void TWellDesignFrm::InsertRowBtnClick() {
    const int at = DataTree->currentRow();
    if (at < 0) {
        Tell("message1", Text("message338"));
        return;
    }
    std::vector<TScheduleRow> rows = Rows();
    // The new row goes in above the current one, which moves down by one. The other rows keep
    // their number texts here.
    rows.insert(rows.begin() + at, {"!-1", 0, 0, 0});
    SetRows(rows);
    StoreEditedSchedule();
}

// Deletes the current row, then checks and refills the table. With no current row the user is told
// so; the table is still checked and refilled, but not stored.
void TWellDesignFrm::DeleteBtnClick() {
    const int at = DataTree->currentRow();
    std::vector<TScheduleRow> rows = Rows();
    if (at < 0) {
        Tell("message1", Text("message335"));
    } else {
        rows.erase(rows.begin() + at);
    }
    tavix::CheckSchedule(rows);
    SetRows(rows);
    if (at >= 0) {
        StoreEditedSchedule();
    }
}

void TWellDesignFrm::SortBtnClick() {
    CheckSchedule();
}

void TWellDesignFrm::ExportBtnClick() {
    const std::optional<std::filesystem::path> file =
        AskSaveFile(this, QString(), ToQString(GetMessageText("message5913", ActiveLanguage())),
                    QStringLiteral("txt"));
    if (!file) {
        return;
    }
    std::vector<std::string> captions;
    // Starts at 1, as the number column's title is not passed on. The titles are read from the
    // table's header, so the export carries the language on the screen.
    for (int c = 1; c < 4; ++c) {
        captions.push_back(ToUtf8(DataTree->horizontalHeaderItem(c)->text()));
    }
    double pi = 0;
    if (Session_ && Session_->CurrentModel && !Session_->CurrentModel->Params.Empty()) {
        const TParamItems& params = Session_->CurrentModel->Params;
        // The initial pressure is taken to be the model's last parameter, as in DesignBtnClick.
        // Without a model or parameters it stays 0.
        pi = params[params.Count() - 1].Value;
    }
    // Binary mode writes the line ends as ExportSchedule made them, with no platform translation;
    // an existing file is replaced.
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    out << ExportSchedule(Rows(), captions, Text("message339"), pi);
}

// Worker_ is made by the first StartRun, so a window that has run nothing has none.
bool TWellDesignFrm::Running() const {
    return Worker_ && Worker_->Running();
}

// Asks the worker to stop and returns without waiting. The window is released later, when
// TakeOutcome gets the outcome.
void TWellDesignFrm::StopDesign() {
    if (Worker_) {
        Worker_->Stop();
    }
}

// For a window that is going away: it waits for the worker and withdraws the window's Stop. The
// busy count is not touched here, as the callback in StartRun takes it down. A second call finds
// BusyStop_ at 0 and removes nothing twice.
void TWellDesignFrm::StopAndWait() {
    if (Worker_) {
        Worker_->Stop();
        Worker_->Wait();
    }
    if (BusyStop_) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = 0;
    }
}

// The schedule checked and stored, the parameters taken from the editor, then
// the run made and handed to the worker; each refusal returns before the next
// step writes anything.
bool TWellDesignFrm::DesignBtnClick() {
    // One run at a time: Pending_ belongs to the run under way, and a second press would overwrite
    // it. The method returns true only when a run was started, which FirstShow uses.
    if (Running()) {
        return false;
    }
    std::vector<TScheduleRow> rows = Rows();
    if (!ScheduleIsValid(rows)) {
        SetRows(rows);
        Tell("message1", Text("message336"));
        return false;
    }
    SetRows(rows);
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return false;
    }
    if (rows.empty()) {
        Session_->SetModified(true);
        return false;
    }
    // The session owns the model; the pointer is used only within this call, and the run gets its
    // own data from MakeRun.
    TModel* model = Session_->CurrentModel.get();
    if (!model || model->Params.Empty()) {
        Tell("message1", Text("message4600"));
        return false;
    }
    // The sorted schedule is the document's design rate history at once; the
    // window's design and plots change only when the run gives a result.
    Pending_ = {};
    Pending_.Schedule = ScheduleRecord(rows);
    document->AnalysisData.DWRateHistory = Pending_.Schedule;
    Pending_.IsSlugModel = model->ModelCode == "BAAAAAAAAA";
    // A copy for the engine. The division below changes this copy only, so the document, the table
    // and the rate line keep the well's whole rate.
    TTestDataRecord sent = Pending_.Schedule;
    if (IsMultiStageFracturedCode(model->ModelCode)) {
        const TParam* count = document->BaseData.BaseParams.FindByCode("41.8");
        // The count is cut to a whole number, so 3.7 becomes 3. A missing parameter or a value of
        // 0.5 gives 0 and is refused below, before it could be divided by.
        const int n = count ? static_cast<int>(std::trunc(count->Value)) : 0;
        if (n == 0) {
            Tell("message1", Text("message4070"));
            return false;
        }
        // Each stage gets an equal share: a rate of 90 with 3 stages is sent as 30. Index 0 is not
        // a row and is left alone.
        for (std::size_t i = 1; i < sent.Value.size(); ++i) {
            sent.Value[i] /= n;
        }
    }
    // A refused editor entry stops the run; nothing of it was written.
    if (ParamsEditor && !ParamsEditor->OkBtnClick()) {
        return false;
    }
    // Asked after OkBtnClick, because only then are the editor's entries in the model.
    if (const std::vector<std::string> missing = MissingInputs(); !missing.empty()) {
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "" : ", ") + name;
        }
        Tell("message1", Text("message4601") + names);
        return false;
    }
    for (auto& p : model->Params) {
        p->MatchValue = p->Value;
    }
    // Remembered only after the check for missing values, so a refused set does not replace the
    // last accepted one.
    DesignParamMemory() = RememberDesignParams(*model);
    // The model's last parameter, as in the export. The list is known not to be empty from the
    // test above.
    Pending_.InitialPressure = model->Params[model->Params.Count() - 1].Value;
    // RunOverride, when set, replaces MakeRun altogether. MakeRun can return an empty function
    // after telling the user why; the test of run in the next line then ends the design before the
    // worker is touched.
    TDesignWorker::TRun run = RunOverride ? RunOverride : MakeRun(*model, *document, sent);
    return run && StartRun(std::move(run));
}

// The run on the Python engine for a model it computes, else on a copy of the
// model of the same code with these parameters (the window's model stays as it
// is); none, said, when no copy can be made.
TDesignWorker::TRun TWellDesignFrm::MakeRun(TModel& model, TDataManager& document,
                                            const TTestDataRecord& sent) {
    // Copied on the window's thread. The functions returned below run on the worker's, so they
    // capture copies and not the session or the document, which the user may go on editing.
    const TWellDataRecord well = Session_->AnalysisParams;
    if (!model.PythonModelId.empty()) {
        TdmModel* python = TdmModel::Instance();
        const TJson data = DesignDataPar(sent);
        // Kept for after the run: ShowPeriodAt needs the engine's own period ends and rates when
        // it asks for another period's plots.
        Pending_.PeriodEndTimes = JsonNumberArray(data, "Flow_Period_Time");
        Pending_.PeriodRates = JsonNumberArray(data, "Flow_Period_Rate");
        const TJson fit = DesignFitPar(model, Pending_.InitialPressure);
        const TJson basic = DesignBasicPar(model, well, document.BaseData);
        const std::string id = model.PythonModelId;
        const bool numerical = model.NumericalModel;
        // Row 1 is the start, so four rows make three periods. The next line reads that row's
        // time, which exists because DesignBtnClick refuses an empty schedule.
        const int periods = Pending_.Schedule.Count - 1;
        const double t1 = Pending_.Schedule.Time[1];
        return
            [python, id, numerical, data, fit, basic, periods, t1](const std::atomic<bool>& stop) {
                // No engine is reported as an outcome without a result, not as a refusal here, so
                // the window is released in TakeOutcome as for any failed run, with "Python" added
                // to the message.
                if (!python) {
                    return TDesignOutcome{std::nullopt, std::nullopt, "Python", false};
                }
                return RunPythonDesign(*python, id, numerical, data, fit, basic, periods, t1, stop);
            };
    }
    std::shared_ptr<TModel> copy;
    if (Session_->ModelFactory) {
        copy = Session_->ModelFactory(model.ModelCode,
                                      {.Document = &document,
                                       .Language = Session_->CurrentState.CurrentLanguageName,
                                       .UnitSystem = Session_->CurrentState.CurrentUnitName,
                                       .Context = Session_->ModelContext()});
    }
    // Reached with no factory set, or with a factory that made nothing. The empty function
    // returned tells DesignBtnClick that there is no run.
    if (!copy) {
        Tell("message35", Text("message365"));
        return {};
    }
    CopyFitParams(model, *copy);
    // The table is copied, so the run does not depend on the document's. It stays empty when the
    // test below fails, and RunNativeDesign then gets a null pointer.
    std::optional<TMPDataRecord> table;
    if (document.BaseData.TestInfos.LiquidAMethod == 0 &&
        document.BaseData.PseudoPressureTable.Count > 0) {
        table = document.BaseData.PseudoPressureTable;
    }
    // The captured shared_ptr keeps the copied model alive until the worker lets go of the
    // function. This run does not read the stop flag.
    return [copy, well, sent, table](const std::atomic<bool>&) {
        TDesignOutcome outcome;
        outcome.Result = RunNativeDesign(*copy, well, sent, table ? &*table : nullptr);
        return outcome;
    };
}

// The run handed to the worker, the program busy and the window's Stop armed
// until its outcome comes back on the window's thread.
bool TWellDesignFrm::StartRun(TDesignWorker::TRun run) {
    // Made at the first run and kept for the later ones.
    if (!Worker_) {
        Worker_ = std::make_unique<TDesignWorker>();
    }
    // Becomes null when the form is destroyed, so a late callback or a press of Stop can tell that
    // the window is gone. For the same reason dm is copied and not read through the form.
    QPointer<TWellDesignFrm> self(this);
    TdmMain* dm = Dm_;
    const bool started = Worker_->Start(std::move(run), [self, dm](TDesignOutcome outcome) {
        // The busy count goes down first and whether or not the window still exists; otherwise a
        // closed window would leave the program busy.
        if (dm) {
            dm->DecBusyCount();
        }
        // Held by a shared_ptr so that the queued function can be copied by Qt and still move the
        // outcome out of it, which a captured value in a non-mutable lambda would not allow.
        auto shared = std::make_shared<TDesignOutcome>(std::move(outcome));
        QMetaObject::invokeMethod(
            self.data(),
            [self, shared] {
                if (self) {
                    self->TakeOutcome(std::move(*shared));
                }
            },
            Qt::QueuedConnection);
    });
    // Nothing has been changed yet, neither the busy count nor the button, so there is nothing to
    // undo.
    if (!started) {
        return false;
    }
    if (dm) {
        dm->IncBusyCount();
    }
    DesignBtn->setEnabled(false);
    // The returned handle is kept to withdraw the Stop later; 0 means that none is armed.
    BusyStop_ = AddBusyStop([self] {
        if (self) {
            self->StopDesign();
        }
    });
    return true;
}

// Receives the outcome of a run, on the window's thread. A stopped or failed run leaves the
// previous design's fields and curves as they are. A result replaces all of them together.
void TWellDesignFrm::TakeOutcome(TDesignOutcome outcome) {
    if (BusyStop_) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = 0;
    }
    // The window has been closed: the Stop is withdrawn, but no control is touched and no message
    // shown.
    if (Closed_) {
        return;
    }
    DesignBtn->setEnabled(true);
    // Called at the end of the three ways out below. It puts back the modified flag FirstShow
    // saved, then forgets it, so that later runs mark the document as usual. OnRunFinished comes
    // last and sees the finished state.
    const auto finish = [this] {
        if (KeepModified_ && Session_) {
            Session_->SetModified(*KeepModified_);
        }
        KeepModified_.reset();
        if (OnRunFinished) {
            OnRunFinished();
        }
    };
    if (outcome.Stopped) {
        Tell("message1", Text("message4074"));
        finish();
        return;
    }
    if (!outcome.Result) {
        // The previous design stays drawn.
        Tell("message35", Text("message337") + (outcome.Error.empty() ? "" : "\n" + outcome.Error));
        finish();
        return;
    }
    // The design's inputs change together with its result, so the period list, the band and later
    // plot requests refer to the run that is drawn, not to a newer edit of the table.
    Schedule = Pending_.Schedule;
    InitialPressure = Pending_.InitialPressure;
    IsSlugModel = Pending_.IsSlugModel;
    PeriodEndTimes = Pending_.PeriodEndTimes;
    PeriodRates = Pending_.PeriodRates;
    Design = std::move(outcome.Result);
    for (TBaseSeries* s : {FlowSeries, ModelPressureSeries, DeltaPSeries, DerivativeSeries}) {
        s->Clear();
    }
    // The rate line starts at the first period's rate.
    TaryDouble q = Schedule.Value;
    // Period k has its rate in row k + 1, so row 1's rate belongs to no period. Rates of 0, 50, 0
    // are drawn as 50, 50, 0. The size test asks for two rows, as element 0 is unused.
    if (q.size() > 2) {
        q[1] = q[2];
    }
    FlowSeries->AddPoints(Schedule.Time, q);
    const auto [q0, q1] = Extents(std::vector<double>(q.begin() + 1, q.end()));
    // The upper end is a tenth above the highest rate, 55 for 50; with no positive rate it is 1,
    // so that the range is not empty.
    SetChartRightAxisRange(*HistoryChart, 5, std::min(0.0, q0), q1 > 0 ? q1 * 1.1 : 1);
    const std::vector<double> pressures = RowPressures(*Design, Schedule.Count);
    std::vector<TScheduleRow> rows = Rows();
    // Stops at the shorter of the two, so rows beyond the computed pressures keep what they show.
    for (std::size_t r = 0; r < rows.size() && r < pressures.size(); ++r) {
        rows[r].Pressure = pressures[r];
    }
    SetRows(rows);
    ModelPressureSeries->AddPoints(Design->History.Time, Design->History.Value);
    // Needs the new Design and Schedule, both set above. The period list is filled next because
    // ShowPeriodAt selects an item in it.
    FitHistoryAxes();
    FillPeriodList();
    ClickTime = Schedule.Time[1];
    Plots = outcome.Plots.value_or(TPeriodPlots{});
    // Kept so that going back to the first period needs no new request to the engine.
    FirstPeriodPlots_ = Plots;
    // The design itself is good, only its period plots are absent. ShowPeriodAt then asks the
    // engine for them, as FirstPeriodPlots_ is empty.
    if (Design->Python && !outcome.Plots) {
        Tell("message4072", Text("message4073"));
    }
    ShowPeriodAt(ClickTime);
    // Must come before finish(), which puts the saved flag back after the run made at opening; the
    // other way round, opening the window would mark the document modified.
    if (Session_) {
        Session_->SetModified(true);
    }
    finish();
}

// The history plot's pressure and time axes through the tick-label request, with
// as many labels as stand apart at the plot's present size: the plot is narrow
// beside the schedule, and the time labels of 4 to 8 intervals ran together
// there. Each axis is fitted on the layout the one before left (the pressure
// labels' width sets the time axis's length).
void TWellDesignFrm::FitHistoryAxes() {
    // Cleared before the early return as well, or a resize without a design to fit would block all
    // later fits.
    AxesFitPending_ = false;
    if (!Design || Schedule.Count < 1) {
        return;
    }
    const auto [pmin, pmax] = DesignPressureExtent(Design->History);
    HistoryChart->replot(QCustomPlot::rpImmediateRefresh);
    SetAxisByTickLabelsApart(*HistoryChart, HistoryChart->yAxis, 4, 8, pmin, pmax);
    HistoryChart->replot(QCustomPlot::rpImmediateRefresh);
    SetAxisByTickLabelsApart(*HistoryChart, HistoryChart->xAxis, 4, 8, Schedule.Time[1],
                             Schedule.Time[static_cast<std::size_t>(Schedule.Count)]);
    HistoryChart->replot();
}

// The designed flow periods, for the list that chooses the one on the plots.
// Each in the unit system's time and rate units, to six significant digits as
// the other period lists show them: "2: 24 - 72 h, 0 STB/d" for a shut-in (fixed
// decimals wrote a zero rate "0.000000").
void TWellDesignFrm::FillPeriodList() {
    const QSignalBlocker block(cbPeriod);
    cbPeriod->clear();
    const std::string unitSystem = ActiveUnitSystem();
    const TParamUnitRecord time = UnitOf("32.1", unitSystem);
    const TParamUnitRecord rate = UnitOf("32.3", unitSystem);
    const auto withLabel = [](const QString& number, const TParamUnitRecord& unit) {
        const std::string label = ShownUnitLabel(unit.UnitLabel);
        return label.empty() ? number : number + QLatin1Char(' ') + ToQString(label);
    };
    // Schedule.Count rows give Count - 1 periods. With times 0, 24, 72 the second runs from
    // Time[2] = 24 to Time[3] = 72, and its rate is Value[3].
    for (int k = 1; k < Schedule.Count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const QString start = QString::number(Show(time, Schedule.Time[at]).Value(), 'g', 6);
        const QString end = QString::number(Show(time, Schedule.Time[at + 1]).Value(), 'g', 6);
        const double shownRate = Show(rate, Schedule.Value[at + 1]).Value();
        // -0 (a negated shut-in) reads as the zero it is.
        const QString rateText = QString::number(shownRate == 0 ? 0.0 : shownRate, 'g', 6);
        cbPeriod->addItem(QStringLiteral("%1: %2 - %3, %4")
                              .arg(k)
                              .arg(start)
                              .arg(withLabel(end, time))
                              .arg(withLabel(rateText, rate)));
    }
}

// k counts from 1 to Schedule.Count - 1; anything else is ignored. The period's middle is passed
// on, 48 for 24 to 72, so that the search by time cannot fall on a boundary shared by two periods.
void TWellDesignFrm::ShowPeriod(int k) {
    if (k < 1 || k >= Schedule.Count) {
        return;
    }
    const auto at = static_cast<std::size_t>(k);
    ShowPeriodAt(0.5 * (Schedule.Time[at] + Schedule.Time[at + 1]));
}

// Shows the flow period containing the given time: selects it in the list, marks it on the history
// plot, gets its plots and draws them. The double click, the list and a finished design all come
// through here.
void TWellDesignFrm::ShowPeriodAt(double time) {
    ClickTime = time;
    if (!Design || Schedule.Count < 2) {
        return;
    }
    // pos is the row that ends the period, so the period spans Time[pos - 1] to Time[pos].
    const int pos = DesignPeriodPosition(Schedule.Time, Schedule.Count, time);
    // No period at this time: a double click there zooms the history plot instead.
    if (pos <= 1) {
        ToggleZoom(HistoryChart);
        return;
    }
    ShownPeriod_ = pos - 1;
    {
        const QSignalBlocker block(cbPeriod);
        // With pos 3 the period is number 2 and its list item is index 1.
        cbPeriod->setCurrentIndex(pos - 2);
    }
    if (HistoryChart->ColorBand) {
        HistoryChart->ColorBand->SetStartValue(Schedule.Time[pos - 1]);
        HistoryChart->ColorBand->SetEndValue(Schedule.Time[pos]);
        HistoryChart->ColorBand->SetAllowDrag(false);
        HistoryChart->ColorBand->SetVisible(true);
        HistoryChart->ColorBandActive = true;
    }
    if (Design->Python) {
        // The engine's periods are counted from 0 and found by its own end times, so q is not
        // derived from pos.
        const int q = PythonPeriodIndex(PeriodEndTimes, Schedule.Time[1], time);
        TdmModel* python = TdmModel::Instance();
        // The first period's plots came with the design; any other period's
        // are asked for, and each replaces the one shown.
        if (q == 0 && !FirstPeriodPlots_.Dt.empty()) {
            Plots = FirstPeriodPlots_;
        } else {
            std::string error;
            std::optional<TPeriodPlots> p =
                python ? PythonPeriodPlots(*python, *Design, PeriodEndTimes, PeriodRates, q, &error)
                       : std::nullopt;
            if (!p) {
                // No other period's curves stay under this period's band.
                Plots = {};
                DrawPlots();
                Tell("message4072", Text("message4073"));
                return;
            }
            Plots = std::move(*p);
        }
    } else {
        // After a flow history the log-log plot takes the superposition clock
        // unless the elapsed time is chosen.
        const bool superposition = cbClock->currentIndex() == 0;
        Plots = NativePeriodPlots(*Design, pos, InitialPressure, IsSlugModel,
                                  superposition ? &Schedule : nullptr);
        // The axis names the superposition clock only when the curves really stand on it: it was
        // chosen, the model is no slug model, the period allows it and the plots brought their own
        // times. Otherwise the curves use the elapsed time and the label says so.
        const bool onIt = superposition && !IsSlugModel &&
                          DesignPeriodOnSuperposition(Schedule, pos) && !Plots.LogX.empty();
        LogLogChart->xAxis->setLabel(onIt ? ToQString(Text("message4081"))
                                          : QStringLiteral("△t, h"));
    }
    DrawPlots();
}

// Draws whatever Plots holds; an empty Plots clears the four curves, which ShowPeriodAt uses when
// a request failed.
void TWellDesignFrm::DrawPlots() {
    for (TBaseSeries* s : {DeltaPSeries, DerivativeSeries, PPDSeries, SLPDSeries}) {
        s->Clear();
    }
    // A curve may bring its own times; without them it is drawn over Dt, the times of the pressure
    // change.
    const auto xs = [this](const std::vector<double>& own) { return own.empty() ? Plots.Dt : own; };
    const TaryDouble dt = OneBased(Plots.Dt);
    DeltaPSeries->AddPoints(dt, OneBased(Plots.Dp));
    DerivativeSeries->AddPoints(OneBased(xs(Plots.LogX)), OneBased(Plots.Log));
    SetLogLogChartRangeFromData(*LogLogChart, dt, OneBased(Plots.Dp), OneBased(Plots.Log));
    PPDSeries->AddPoints(OneBased(xs(Plots.PpdX)), OneBased(Plots.Ppd));
    SLPDSeries->AddPoints(OneBased(xs(Plots.SlpdX)), OneBased(Plots.Slpd));
    for (auto [chart, series] :
         {std::pair{PPDChart, PPDSeries}, std::pair{SLPDChart, SLPDSeries}}) {
        const auto [x0, x1] = Extents(series->XValues());
        const auto [y0, y1] = Extents(series->YValues());
        // A plot with no positive values keeps the axes it had instead of getting an empty range.
        if (x1 > 0 && y1 > 0) {
            chart->SetAxesRange(y0, y1, x0, x1);
        }
        chart->replot();
    }
    LogLogChart->replot();
    // The history plot's curves are unchanged, but ShowPeriodAt has moved its colour band.
    HistoryChart->replot();
    // The elapsed time the period plots reach (h): the shown period's length.
    setProperty("PeriodPlotsEnd",
                Plots.Dt.empty() ? std::numeric_limits<double>::quiet_NaN() : Plots.Dt.back());
}

// Enlarges a chart over the whole window, or puts the enlarged one back. The box has to be ticked
// for either direction.
void TWellDesignFrm::ToggleZoom(TBaseChart* chart) {
    if (!ZoomChk->isChecked() || !chart) {
        return;
    }
    if (!IsZoomed) {
        // The panel is remembered because the chart leaves it: as a child of the form it can cover
        // everything. Changing the parent hides a widget, hence the show() here and below.
        ZoomSavedParent_ = chart->parentWidget();
        ZoomedChart_ = chart;
        chart->setParent(this);
        chart->setGeometry(rect());
        chart->show();
        chart->raise();
        IsZoomed = true;
    } else if (ZoomedChart_) {
        // The enlarged chart goes back whichever chart was passed in. Its panel's layout lost it
        // when the parent changed, so it is added again.
        ZoomedChart_->setParent(ZoomSavedParent_);
        ZoomSavedParent_->layout()->addWidget(ZoomedChart_);
        ZoomedChart_->show();
        ZoomSavedParent_ = nullptr;
        ZoomedChart_ = nullptr;
        IsZoomed = false;
    }
}

bool TWellDesignFrm::eventFilter(QObject* watched, QEvent* event) {
    // One fit is queued however many resizes arrive before it runs; FitHistoryAxes clears the
    // mark. Without a design there is nothing to fit.
    if (event->type() == QEvent::Resize && watched == HistoryChart && Design && !AxesFitPending_) {
        // Once the plot has taken its new size.
        AxesFitPending_ = true;
        QTimer::singleShot(0, this, [this] { FitHistoryAxes(); });
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* chart = qobject_cast<TBaseChart*>(watched);
        if (chart == HistoryChart) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The pixel under the mouse becomes a time on the plot's axis, and that time selects
            // the period. Returning true keeps the double click from the chart itself.
            ShowPeriodAt(HistoryChart->xAxis->pixelToCoord(mouse->position().x()));
            return true;
        }
        if (chart) {
            ToggleZoom(chart);
            return true;
        }
    }
    return TSingleDocumentFrm::eventFilter(watched, event);
}

void TWellDesignFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // Only the first showing loads the schedule and may run a design; hiding and showing the
    // window again leaves the user's edits and plots alone.
    if (!Shown_) {
        Shown_ = true;
        FirstShow();
    }
}

// Embeds the editor, loads the schedule and, where the document calls for it, starts a design. The
// sizes and the message about a missing model are put off with zero timers until the event loop
// runs again.
void TWellDesignFrm::FirstShow() {
    EmbedEditor();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->showMaximized();
    }
    // Once the window has its size: the left column as wide as the editor, the
    // two plot columns halves of the rest.
    QTimer::singleShot(0, this, [this] {
        auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter1"));
        auto* plots = findChild<QSplitter*>(QStringLiteral("dcspltpnl1"));
        if (ParamsEditor && splitter && plots) {
            const QSize editor = ParamsEditor->sizeHint();
            // Scrolled, never squeezed below its size (its boxes would cut
            // the values short).
            ParamsPanel->setMinimumSize(editor);
            ParamsScroll->setMinimumHeight(
                editor.height() + ParamsScroll->horizontalScrollBar()->sizeHint().height());
            // As wide as the editor where the plots keep their room.
            const int room = splitter->width() - plots->minimumWidth() - splitter->handleWidth();
            // The editor's width plus 24 px, but no more than room. With a splitter of 1200, plots
            // of at least 485 and a handle of 5, room is 710: an editor of 600 gets 624, one of
            // 800 gets 710 and scrolls. The lower limit of 1 covers a window too narrow for the
            // plots alone.
            const int left = std::max(1, std::min(editor.width() + 24, room));
            splitter->setSizes({left, std::max(1, splitter->width() - left)});
        }
        if (plots) {
            const int half = std::max(1, plots->width() / 2);
            plots->setSizes({half, half});
        }
    });
    LoadSchedule();
    CheckSchedule();
    if (Session_ && Session_->DataManager() && !Session_->CurrentModel) {
        // Said once the window is on the screen; nothing is designed.
        QTimer::singleShot(0, this, [this] { Tell("message1", Text("message4600")); });
        return;
    }
    if (!Session_ || !Session_->CurrentModel || !Session_->DataManager()) {
        return;
    }
    // A model whose values are not all there yet is designed when the user has
    // seen (or typed) them, never at once from zeros.
    if (!MissingInputs().empty()) {
        return;
    }
    const TAnalysisDataManager& analysis = Session_->DataManager()->AnalysisData;
    const bool noPressures = analysis.CurrentData.Count <= 0;
    // A design the document keeps is drawn again with its pressures (they are
    // the model's for the schedule and values the document holds).
    const bool designed = analysis.DWRateHistory.Count > 0 && !ModelJustSelected;
    // Three cases run at once: no measured pressures and a model that was not just chosen;
    // measured pressures with the curves shown at load; or a kept design schedule and a model that
    // was not just chosen. A just chosen model without measured pressures waits for the user.
    if ((noPressures && !ModelJustSelected) || (!noPressures && CurvesShownAtLoad) || designed) {
        // Opening the window never marks the document modified.
        const bool modified = Session_->IsModified();
        if (DesignBtnClick()) {
            // The run goes on after this returns and TakeOutcome marks the document modified, so
            // the flag is saved for finish() to restore. The outcome is queued to this same
            // thread, so it cannot arrive before the flag is saved.
            KeepModified_ = modified;
        } else {
            // No run started, but DesignBtnClick may have touched the flag on its way, so it is
            // put back at once.
            Session_->SetModified(modified);
        }
    }
}

void TWellDesignFrm::closeEvent(QCloseEvent* event) {
    // A run's outcome that arrives after this is for a window that has gone.
    Closed_ = true;
    StopAndWait();
    // A run cut short by closing does not reach finish(), as TakeOutcome returns early on Closed_.
    // The flag saved at opening is therefore restored here.
    if (KeepModified_ && Session_) {
        Session_->SetModified(*KeepModified_);
        KeepModified_.reset();
    }
    event->accept();
}

// Gives the registry a maker for each window, by name. A maker returns a new, unshown form that
// the caller owns.
void RegisterDesignWindows(TWindowRegistry& windows) {
    windows.Register("TWellDesignFrm", [](const TWindowContext& c) {
        auto form = std::make_unique<TWellDesignFrm>(c.Session, c.Dm, c.Main, c.Parent);
        // The main window's two flags decide the first show's restoring and run.
        if (c.Main) {
            // Set between making and showing, because FirstShow and EmbedEditor read them at the
            // first show. Without a main window they keep their defaults.
            form->ModelJustSelected = c.Main->Analysis().ModelJustSelected;
            form->CurvesShownAtLoad = c.Main->Analysis().CurvesShownAtLoad;
        }
        return form;
    });
    windows.Register("TParamsEditorFrm", [](const TWindowContext& c) {
        // The same editor as in the design window, but as a window of its own: tag 0 instead of
        // EmbeddedTag.
        auto editor = std::make_unique<TParamsEditorFrm>(c.Session, 0, c.Parent);
        editor->Main = c.Main;
        editor->ProposeStartValues();
        // Values typed in are drawn at once: the model's curves on the log-log
        // and semi-log plots, before any fit.
        IMainWindow* main = c.Main;
        // The handler outlives this call, so it captures the main window's pointer and not the
        // context c. The charts are looked up at each use.
        editor->OnApplied = [main] {
            auto* charts =
                main ? dynamic_cast<TChartSeriesManager*>(&main->AnalysisCharts()) : nullptr;
            // Nothing is drawn without a main window, with charts of another type, or with no
            // model in their session.
            if (!charts || !charts->Session().CurrentModel)
                return;
            // The curves are drawn first and then marked as shown, so the visibility update that
            // follows works on the new curves.
            charts->DrawModelCurvesLogLog(false);
            charts->DrawSpecialisedModelCurves();
            charts->SetModelCurvesShown(true);
            charts->UpdateModelCurveVisibility();
        };
        return editor;
    });
    windows.Register("TResultViewFrm", [](const TWindowContext& c) {
        return std::make_unique<TResultViewFrm>(c.Session, c.Parent);
    });
    // The analysis results beside the straight-line window ("btn5" of its bar).
    windows.Register("TResultOtherViewFrm", [](const TWindowContext& c) {
        return std::make_unique<TResultOtherViewFrm>(c.Session, c.Parent);
    });
}

} // namespace tavix
