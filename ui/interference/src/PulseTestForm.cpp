/*
 * Builds the pulse-test window and keeps its tables, text fields and chart in step with the state
 * held by the presenter. The constructor only creates and wires the widgets; the first show with a
 * document creates the presenter, loads it and fills everything from its state. After that, ticks,
 * chart clicks and drags go to the presenter, and the Fill and Draw methods copy the resulting
 * state back to the screen. Two members carry state between events: Filling_ marks changes made by
 * the code itself in the tables, and Dragged_ holds the index of the point being moved. The
 * analysis button copies its inputs into the state before it asks for results.
 */
#include "tavix/ui/interference/PulseTestForm.h"

#include "WindowSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/interference/HistoryChart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavix {

namespace {

// The grid's rows and its values are both set up from this list. State.Params carries no codes of
// its own, so its order has to match the order here.
const std::vector<const char*> ResultCodes = {"17.5", "17.3", "2.13", "17.13"};
// Looked up on each call, so it follows the active unit system. The spacing is shown and read back
// through this same unit; using another for one direction would change the value on the round
// trip.
TParamUnitRecord SpacingUnit() {
    return UnitOf(SpacingCode, ActiveUnitSystem());
}

TParamUnitRecord PressureUnit() {
    return UnitOf("32.2", ActiveUnitSystem());
}

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// Setting only these two flags leaves the cell neither selectable nor editable as text, while a
// click still toggles the box. The table that receives the item takes ownership of it.
QTableWidgetItem* CheckItem(bool checked) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Starts with no rows; the fill methods set the count. Switching off the edit triggers stops text
// editing only, so the check boxes in the last column still respond.
QTableWidget* MakeList(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTableWidget(0, headers.size(), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(headers);
    list->verticalHeader()->setVisible(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

} // namespace

// Long by design: the form's widgets in the order the window shows them, one
// group box after another, each a few lines of captions, boxes and units.
TfmPulseTest::TfmPulseTest(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName("fmPulseTest");
    setWindowTitle(QStringLiteral("脉冲试井"));
    Language_ = ActiveLanguage();
    const TSplitWindow frame = MakeSplitWindow(this, "rzgrpbx1", 270);
    QSplitter* split = frame.Split;
    QGroupBox* panel = frame.Panel;
    QVBoxLayout* left = frame.Left;
    // The control panel scrolls where the window is lower than its groups (the
    // work area of a 768-pixel screen): they had held the window taller than
    // the area, which cut off the chart's time axis and the last results.
    auto* scroll = new QScrollArea(split);
    scroll->setObjectName("PanelScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A widget created with the splitter as its parent is appended to it, so this call moves the
    // scroll area to the first place, left of the chart.
    split->insertWidget(0, scroll);
    // The scroll area becomes the panel's parent and owner, which takes the panel out of any place
    // it had in the splitter. The chart added later is then the second pane.
    scroll->setWidget(panel);
    // With the horizontal bar off, anything cut at the right could not be reached. The bar's width
    // is added so that the panel keeps its minimum width when the vertical bar appears.
    scroll->setMinimumWidth(panel->minimumWidth() +
                            scroll->verticalScrollBar()->sizeHint().width());

    auto* grp1 = new QGroupBox(QStringLiteral("基本参数"), panel);
    grp1->setObjectName("grp1");
    auto* g1 = new QGridLayout(grp1);
    auto* spacingLabel = new QLabel(QStringLiteral("井间距："), grp1);
    spacingLabel->setObjectName("Label1");
    // A starting text only; the first show replaces it with the spacing from the presenter's
    // state.
    WellSpacingEdt = new QLineEdit(QStringLiteral("200.000000"), grp1);
    WellSpacingEdt->setObjectName("WellSpacingEdt");
    // The spacing in the unit system's length (ft in field units).
    auto* spacingUnit = new QLabel(QStringLiteral("m"), grp1);
    spacingUnit->setObjectName("SpacingUnit");
    UnitLabelOf(spacingUnit, SpacingCode);
    g1->addWidget(spacingLabel, 0, 0);
    g1->addWidget(WellSpacingEdt, 0, 1);
    g1->addWidget(spacingUnit, 0, 2);
    left->addWidget(grp1);

    grp2 = new QGroupBox(QStringLiteral("选择脉冲段"), panel);
    grp2->setObjectName("grp2");
    auto* g2 = new QVBoxLayout(grp2);
    lst1 = MakeList(grp2, "lst1",
                    {QStringLiteral("序号"), QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                     QStringLiteral("选择")});
    g2->addWidget(lst1);
    lst1->setMaximumHeight(140);
    left->addWidget(grp2);

    cxpgcntrl1 = new QTabWidget(panel);
    cxpgcntrl1->setObjectName("cxpgcntrl1");
    auto* sheet1 = new QWidget;
    sheet1->setObjectName("cxTabSheet1");
    auto* s1 = new QGridLayout(sheet1);
    IStartHoldupEdt = new QLineEdit(sheet1);
    IStartHoldupEdt->setObjectName("IStartHoldupEdt");
    // Both lag fields are outputs written by DrawLag. The user changes them through clicks on the
    // chart or by dragging the lag band.
    IStartHoldupEdt->setReadOnly(true);
    IEndHoldupEdt = new QLineEdit(sheet1);
    IEndHoldupEdt->setObjectName("IEndHoldupEdt");
    IEndHoldupEdt->setReadOnly(true);
    auto* startLabel = new QLabel(QStringLiteral("起始滞留点："), sheet1);
    startLabel->setObjectName("Label2");
    auto* endLabel = new QLabel(QStringLiteral("结束滞留点："), sheet1);
    endLabel->setObjectName("Label3");
    s1->addWidget(startLabel, 0, 0);
    s1->addWidget(IStartHoldupEdt, 0, 1);
    s1->addWidget(new QLabel(QStringLiteral("h"), sheet1), 0, 2);
    s1->addWidget(endLabel, 1, 0);
    s1->addWidget(IEndHoldupEdt, 1, 1);
    s1->addWidget(new QLabel(QStringLiteral("h"), sheet1), 1, 2);
    s1->setRowStretch(2, 1);
    auto* sheet2 = new QWidget;
    sheet2->setObjectName("cxTabSheet2");
    auto* s2 = new QVBoxLayout(sheet2);
    cxTreeList1 = MakeList(sheet2, "cxTreeList1",
                           {QStringLiteral("序号"), QStringLiteral("时间(h)"),
                            QStringLiteral("压力(MPa)"), QStringLiteral("选择")});
    prompt = new QLabel(QStringLiteral("(提示：只能选择两个点！)"), sheet2);
    prompt->setObjectName("prompt");
    prompt->setVisible(false);
    s2->addWidget(cxTreeList1);
    s2->addWidget(prompt);
    cxpgcntrl1->addTab(sheet1, QStringLiteral("选择时滞段"));
    cxpgcntrl1->addTab(sheet2, QStringLiteral("绘制平行线"));
    // The page order has a meaning beyond looks: ClickSample treats page 0 as picking the lag and
    // the other page as picking points, and ChartPress allows dragging points on page 1 only.
    // Inserting a page before these would redirect the clicks.
    cxpgcntrl1->setCurrentIndex(1);
    cxTreeList1->setMaximumHeight(120);
    left->addWidget(cxpgcntrl1);

    auto* methods = new QGroupBox(QStringLiteral("分析方法设置"), panel);
    methods->setObjectName("GroupBox1");
    auto* g3 = new QGridLayout(methods);
    cxComboBox1 = new QComboBox(methods);
    cxComboBox1->setObjectName("cxComboBox1");
    // Each item keeps its index as its data, which the language does not change.
    cxComboBox1->addItem(QStringLiteral("切线法"), QStringLiteral("0"));
    cxComboBox1->addItem(QStringLiteral("割线法"), QStringLiteral("1"));
    cxComboBox2 = new QComboBox(methods);
    cxComboBox2->setObjectName("cxComboBox2");
    // Captions count from 1, data and indices from 0: the item captioned with 3 has index 2, which
    // is the value stored as PulsePeriodID.
    for (int k = 1; k <= PulseNumberCount; ++k) {
        cxComboBox2->addItem(QString::number(k) + QStringLiteral("号"), QString::number(k - 1));
    }
    auto* methodLabel = new QLabel(QStringLiteral("选择分析方法："), methods);
    methodLabel->setObjectName("Label4");
    auto* pulseLabel = new QLabel(QStringLiteral("选择脉冲期编号："), methods);
    pulseLabel->setObjectName("Label5");
    Button1 = new QPushButton(QStringLiteral("分析"), methods);
    Button1->setObjectName("Button1");
    g3->addWidget(methodLabel, 0, 0);
    g3->addWidget(cxComboBox1, 0, 1);
    g3->addWidget(pulseLabel, 1, 0);
    g3->addWidget(cxComboBox2, 1, 1);
    g3->addWidget(Button1, 2, 1);
    left->addWidget(methods);

    auto* results = new QGroupBox(QStringLiteral("分析结果"), panel);
    results->setObjectName("GroupBox2");
    auto* g4 = new QVBoxLayout(results);
    ResultGrid = new QTableWidget(results);
    ResultGrid->setObjectName("ResultGrid");
    ResultGrid->setMinimumHeight(5 * 24);
    g4->addWidget(ResultGrid);
    left->addWidget(results);

    Chart1 = new THistoryChart(split);
    Chart1->setObjectName("Chart1");
    Chart1->SetTitleText(QStringLiteral("脉冲试井"));
    Chart1->setMinimumWidth(420);
    // Index 1 is the chart, so it takes the extra width when the window grows. This depends on the
    // scroll area standing at index 0.
    split->setStretchFactor(1, 1);

    LagBand_ = std::make_unique<TTavixNoColorBand>(*Chart1);
    // An edge dragged past the other leaves start and end swapped, so they are put in order first:
    // a band running from 5 to 3 is passed on as 3 and 5. DrawLag then moves the band to the
    // limits the presenter settled on, which need not be those of the drop.
    LagBand_->OnEndDrag = [this](TCustomBand& band) {
        if (!Presenter_) {
            return;
        }
        Presenter_->SnapLagBand(std::min(band.StartValue(), band.EndValue()),
                                std::max(band.StartValue(), band.EndValue()));
        DrawLag();
    };
    // The periods' bands over the lag band, which fills with the background.
    Band1_ = std::make_unique<TTavixColorBand>(*Chart1);
    Band2_ = std::make_unique<TTavixColorBand>(*Chart1);
    // The alpha of 90 out of 255 lets the curves show through the second period's band.
    Band2_->RectItem()->setBrush(QColor(0xF0, 0xD0, 0xA0, 90));
    for (TCustomBand* b :
         {static_cast<TCustomBand*>(Band1_.get()), static_cast<TCustomBand*>(Band2_.get())}) {
        // These bands only mirror the ticked periods. Dragging one would move it away from the
        // times in the state, with nothing to carry the change back.
        b->SetAllowDrag(false);
    }
    // The chart owns the graphs it adds; the members here are plain pointers for updating their
    // data. All three use yAxis, the pressure axis, so their heights are pressures and not rates.
    Points_ = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis);
    Points_->setName(QStringLiteral("平行线"));
    Points_->setLineStyle(QCPGraph::lsNone);
    Points_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::red, 10));
    TangentLine_ = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis);
    TangentLine_->setPen(QPen(Qt::blue, 1.5));
    ParallelLine_ = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis);
    ParallelLine_->setPen(QPen(Qt::blue, 1.5, Qt::DashLine));

    // A function member, so the way messages are shown can be reassigned. Language_ is read at
    // each call, so the dialog follows a later change of language.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    connect(Button1, &QPushButton::clicked, this, &TfmPulseTest::Button1Click);
    // itemChanged also fires when the code sets an item or its check state. Without the Filling_
    // test, filling the table would send its own ticks back to the presenter as if the user had
    // made them. Column 3 is the tick column.
    connect(lst1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!Filling_ && item->column() == 3) {
            TickSegmentRow(item->row(), item->checkState() == Qt::Checked);
        }
    });
    connect(cxTreeList1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!Filling_ && item->column() == 3) {
            TickPointRow(item->row(), item->checkState() == Qt::Checked);
        }
    });
    connect(Chart1, &QCustomPlot::mousePress, this, &TfmPulseTest::ChartPress);
    connect(Chart1, &QCustomPlot::mouseMove, this, &TfmPulseTest::ChartMove);
    connect(Chart1, &QCustomPlot::mouseRelease, this, &TfmPulseTest::ChartRelease);
    resize(1100, 720);
}

TfmPulseTest::~TfmPulseTest() = default;

// Does the one-time loading. Without a session or its data it returns before Shown_ is set, so a
// later show tries again. Until it succeeds Presenter_ stays null, which is why the handlers test
// it.
void TfmPulseTest::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (Shown_ || !Session_ || !Session_->DataManager()) {
        return;
    }
    // Set before the window is maximised, so that a further show event raised from there on
    // returns at the test above and does not load twice.
    Shown_ = true;
    ShowMaximizedInWorkArea(this);
    Presenter_ = std::make_unique<TPulseTestPresenter>(*Session_);
    Chart1->SetSubTitleText(WellSubtitle(*Session_));
    const TTestDataRecord& rates = Presenter_->Rates();
    Chart1->SetHistories(rates.Time, Presenter_->RateCurveValues(), rates.Count,
                         Presenter_->Pressures());
    // A failed load shows its notice and carries on: the fields, lists and chart below are still
    // filled from whatever the state holds.
    if (!Presenter_->Load()) {
        ShowMessage(GetMessageText(Presenter_->Notice(), Language_));
    } else if (!Presenter_->Notice().empty()) {
        // The spacing's fallback is said at the field itself, without stopping
        // the user with a message box.
        WellSpacingEdt->setToolTip(
            QString::fromStdString(GetMessageText(Presenter_->Notice(), Language_)));
    }
    const TPulseState& s = Presenter_->State;
    // The state keeps metres and the field shows the active unit, so a spacing of 200 m appears as
    // about 656 when the unit is feet.
    WellSpacingEdt->setText(Fixed(Show(SpacingUnit(), s.WellSpacing).Value(), 6));
    cxComboBox1->setCurrentIndex(s.AnalyticalMethod);
    cxComboBox2->setCurrentIndex(s.PulsePeriodID);
    FillSegments();
    DrawBands();
    FillPoints();
    DrawPoints();
    DrawLag();
    // Results are computed on opening, before the button is pressed. Any outcome other than Done
    // leaves the grid without values and shows no message.
    HasResults_ = Presenter_->ComputeResults() == TPulseOutcome::Done;
    // Comes last because it sets up the result grid and then shows the results, which needs both
    // the presenter and HasResults_ in place.
    ApplyLanguage(Language_);
}

// Can run before the first show, hence the tests for the presenter and the session. Any language
// other than "english" gets the Chinese captions.
void TfmPulseTest::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    // The grid is set up for the language and units first and the values are written afterwards,
    // so they land in rows that already exist.
    SetUpResultGrid(ResultGrid, ResultCodes, language, ActiveUnitSystem());
    if (Presenter_) {
        ShowResults();
    }
    const bool english = language == "english";
    Chart1->SetTitleText(english ? QStringLiteral("Pulse test") : QStringLiteral("脉冲试井"));
    // The samples are in MPa and the rates in m3/d; the axes show the unit
    // system's units.
    const TParamUnitRecord pressure = PressureUnit();
    // Without a session or its data the rate falls back to the unit used for fluid kinds other
    // than 2.
    const bool gas =
        Session_ && Session_->DataManager() && Session_->DataManager()->FluidKind() == 2;
    const TParamUnitRecord rate = UnitOf(gas ? "32.6" : "32.3", ActiveUnitSystem());
    SetAxisQuantity(Chart1->yAxis, english ? QStringLiteral("Pressure") : QStringLiteral("压力"),
                    pressure);
    SetAxisQuantity(Chart1->yAxis2, english ? QStringLiteral("Rate") : QStringLiteral("流量"),
                    rate);
    const QString pressureLabel = ToQString(pressure.UnitLabel);
    lst1->setHorizontalHeaderLabels(
        english ? QStringList{"No.", "Start", "End", "Chosen"}
                : QStringList{QStringLiteral("序号"), QStringLiteral("开始时间"),
                              QStringLiteral("结束时间"), QStringLiteral("选择")});
    cxTreeList1->setHorizontalHeaderLabels(
        english ? QStringList{"No.", "Time(h)", "Pressure(" + pressureLabel + ")", "Tangent"}
                : QStringList{QStringLiteral("序号"), QStringLiteral("时间(h)"),
                              QStringLiteral("压力(") + pressureLabel + QStringLiteral(")"),
                              QStringLiteral("选择")});
    // Changing an item's text leaves its data and the current choice alone, so switching the
    // language does not alter the selected method or period.
    cxComboBox1->setItemText(0, english ? QStringLiteral("Tangent") : QStringLiteral("切线法"));
    cxComboBox1->setItemText(1, english ? QStringLiteral("Secant") : QStringLiteral("割线法"));
    for (int k = 1; k <= PulseNumberCount; ++k) {
        cxComboBox2->setItemText(k - 1, english ? QStringLiteral("No. %1").arg(k)
                                                : QString::number(k) + QStringLiteral("号"));
    }
    Chart1->replot();
}

// Rebuilds the rows from the state; setItem deletes the item it replaces. Row i stands for
// Segments[i], and TickSegmentRow hands that row number back to the presenter, so the table must
// not be sorted or filtered on its own.
void TfmPulseTest::FillSegments() {
    Filling_ = true;
    const auto& segments = Presenter_->State.Segments;
    lst1->setRowCount(static_cast<int>(segments.size()));
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        const TPulseSegment& s = segments[i];
        lst1->setItem(i, 0, new QTableWidgetItem(QString::number(s.Number)));
        lst1->setItem(i, 1, new QTableWidgetItem(Fixed(s.StartTime, 4)));
        lst1->setItem(i, 2, new QTableWidgetItem(Fixed(s.EndTime, 4)));
        lst1->setItem(i, 3, CheckItem(s.Selected));
    }
    Filling_ = false;
}

// Row i stands for Points[i], shown with the number i + 1. Only the displayed pressure is
// converted to the active unit; the point itself keeps the unit of the samples, in which
// DrawPoints plots it.
void TfmPulseTest::FillPoints() {
    Filling_ = true;
    const auto& points = Presenter_->State.Points;
    cxTreeList1->setRowCount(static_cast<int>(points.size()));
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        cxTreeList1->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        cxTreeList1->setItem(i, 1, new QTableWidgetItem(Fixed(points[i].X, 4)));
        cxTreeList1->setItem(
            i, 2, new QTableWidgetItem(Fixed(Show(PressureUnit(), points[i].Y).Value(), 4)));
        cxTreeList1->setItem(i, 3, CheckItem(points[i].Tangent));
    }
    Filling_ = false;
}

// Both bands are hidden first, so one whose period is no longer ticked disappears. A period shows
// only when it is selected and its Band is 1 or 2, which also decides the colour.
void TfmPulseTest::DrawBands() {
    Band1_->SetVisible(false);
    Band2_->SetVisible(false);
    for (const TPulseSegment& s : Presenter_->State.Segments) {
        TCustomBand* band = s.Band == 1   ? static_cast<TCustomBand*>(Band1_.get())
                            : s.Band == 2 ? static_cast<TCustomBand*>(Band2_.get())
                                          : nullptr;
        if (band && s.Selected) {
            band->SetStartValue(s.StartTime);
            band->SetEndValue(s.EndTime);
            band->SetVisible(true);
        }
    }
    Chart1->replot();
}

void TfmPulseTest::DrawLag() {
    const TPulseState& s = Presenter_->State;
    IStartHoldupEdt->setText(Fixed(s.IStartHoldup, 6));
    IEndHoldupEdt->setText(Fixed(s.IEndHoldup, 6));
    LagBand_->SetStartValue(s.IStartHoldup);
    LagBand_->SetEndValue(s.IEndHoldup);
    // Hides the band while the end is not after the start, as when both are still 0 or only a
    // first limit has been picked.
    LagBand_->SetVisible(s.IEndHoldup > s.IStartHoldup);
    // While the second click is awaited the band cannot be dragged, so a drag cannot change the
    // pair of limits halfway through picking it.
    LagBand_->SetAllowDrag(!Presenter_->WaitingForLagEnd());
    Chart1->replot();
}

void TfmPulseTest::DrawPoints() {
    QVector<double> x, y;
    for (const TParallelPoint& p : Presenter_->State.Points) {
        x.push_back(p.X);
        y.push_back(p.Y);
    }
    // The graph sorts its own copy by time, while State.Points keeps its order. Row numbers and
    // Dragged_ therefore index the state and never the graph's data.
    Points_->setData(x, y);
    const std::vector<TConstructionLine> lines = Presenter_->ConstructionLines();
    QCPGraph* graphs[] = {TangentLine_, ParallelLine_};
    // The first line returned goes to the solid graph and the second to the dashed one. With a
    // single line the dashed graph is cleared, so no line from earlier points stays on the chart.
    for (int i = 0; i < 2; ++i) {
        if (i < static_cast<int>(lines.size())) {
            graphs[i]->setData(QVector<double>{lines[i].X0, lines[i].X1},
                               QVector<double>{lines[i].Y0, lines[i].Y1});
        } else {
            graphs[i]->data()->clear();
        }
    }
    Chart1->replot();
}

// Without valid results an empty list is passed, so the figures in Params are not presented as
// results.
void TfmPulseTest::ShowResults() {
    const TPulseState& s = Presenter_->State;
    ShowResultValues(ResultGrid, ResultCodes,
                     HasResults_ ? std::vector<double>(s.Params.begin(), s.Params.end())
                                 : std::vector<double>{},
                     ActiveUnitSystem());
}

void TfmPulseTest::TickSegmentRow(int row, bool tick) {
    if (!Presenter_) {
        return;
    }
    const bool done = Presenter_->TickSegment(row, tick);
    const bool english = Language_ == "english";
    // The group's title doubles as the warning: a refused tick adds the limit of two to it, and
    // the next accepted change restores the plain title.
    grp2->setTitle(done ? (english ? QStringLiteral("Pulse periods") : QStringLiteral("选择脉冲段"))
                   : english ? QStringLiteral("Pulse periods (only two may be chosen!)")
                             : QStringLiteral("选择脉冲段(提示：只能选择两段！)"));
    if (!done) {
        // The user's click has already ticked the box, so a refusal has to take the tick back.
        // Filling_ keeps that correction from coming in again as a new change.
        Filling_ = true;
        lst1->item(row, 3)->setCheckState(Qt::Unchecked);
        Filling_ = false;
    }
    DrawBands();
}

void TfmPulseTest::TickPointRow(int row, bool tick) {
    if (!Presenter_) {
        return;
    }
    const bool done = Presenter_->SetTangentFlag(row, tick);
    // The hint stays visible after a refused tick until a later change is accepted.
    prompt->setVisible(!done);
    if (!done) {
        Filling_ = true;
        cxTreeList1->item(row, 3)->setCheckState(Qt::Unchecked);
        Filling_ = false;
        return;
    }
    if (tick) {
        DrawPoints();
    }
}

// Samples count from 1, and a smaller number is ignored as no sample. The open page decides what a
// click means: a lag limit on the first page, a new point on the other.
void TfmPulseTest::ClickSample(int sample) {
    if (!Presenter_ || sample < 1) {
        return;
    }
    if (cxpgcntrl1->currentIndex() == 0) {
        Presenter_->LagClick(sample);
        DrawLag();
        return;
    }
    // The list is refilled only when the presenter accepts the point.
    if (Presenter_->AddParallelPoint(sample)) {
        FillPoints();
    }
    DrawPoints();
}

void TfmPulseTest::ChartPress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Presenter_) {
        return;
    }
    if (cxpgcntrl1->currentIndex() == 1) {
        const auto& points = Presenter_->State.Points;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            // The distance is measured in pixels because time and pressure have different scales.
            // Offsets of 5 and 6 give about 7.8 and pick the point up; 6 and 6 give about 8.5 and
            // do not. Where points lie close together the first in the list wins, not the nearest.
            const double dx = Chart1->xAxis->coordToPixel(points[i].X) - event->position().x();
            const double dy = Chart1->yAxis->coordToPixel(points[i].Y) - event->position().y();
            if (std::hypot(dx, dy) < 8) {
                Dragged_ = i;
                // Leaves before ClickSample, so picking up a point does not also add a new one
                // under the pointer.
                return;
            }
        }
    }
    ClickSample(Chart1->SampleAt(event->position()));
}

void TfmPulseTest::ChartMove(QMouseEvent* event) {
    if (Dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Needs no test of the presenter, since Dragged_ is set only by ChartPress after its own test.
    // The point in the state follows the pointer freely, off the curve too, and the construction
    // lines are redrawn with it. The list keeps its old figures until the release.
    TParallelPoint& p = Presenter_->State.Points[Dragged_];
    p.X = Chart1->xAxis->pixelToCoord(event->position().x());
    p.Y = Chart1->yAxis->pixelToCoord(event->position().y());
    DrawPoints();
}

void TfmPulseTest::ChartRelease(QMouseEvent* event) {
    if (Dragged_ < 0) {
        return;
    }
    // Only the time at the pointer is passed on, not its height, so the pressure left by the last
    // move is not handed over as the chosen value.
    Presenter_->DropParallelPoint(Dragged_, Chart1->TimeAt(event->position()));
    Dragged_ = -1;
    // Refilled from the state because the drop may settle the point somewhere other than where the
    // pointer left it.
    FillPoints();
    DrawPoints();
}

void TfmPulseTest::Button1Click() {
    if (!Presenter_) {
        return;
    }
    bool ok = false;
    const double spacing = WellSpacingEdt->text().trimmed().toDouble(&ok);
    // A spacing that is no number above zero is refused by name, and nothing is
    // computed (it was taken as 0 and met the general "no result" message).
    if (!ok || !std::isfinite(spacing) || !(spacing > 0)) {
        ShowMessage(GetMessageText("message7881", Language_) + ToUtf8(WellSpacingEdt->text()));
        WellSpacingEdt->setFocus();
        WellSpacingEdt->selectAll();
        return;
    }
    TPulseState& s = Presenter_->State;
    // Typed in the unit shown beside it.
    s.WellSpacing = Internal(SpacingUnit(), TShownValue(spacing));
    // The spacing taken, in metres, for the scenario checks.
    setProperty("WellSpacing", s.WellSpacing);
    // Both indices count from 0, so choosing "No. 3" stores 2. They and the spacing must be in the
    // state before Analyse, which is called without arguments.
    s.PulsePeriodID = cxComboBox2->currentIndex();
    s.AnalyticalMethod = cxComboBox1->currentIndex();
    switch (Presenter_->Analyse()) {
    case TPulseOutcome::Done:
        // Set before ShowResults, which would otherwise pass an empty list and leave the grid
        // without the new values.
        HasResults_ = true;
        ShowResults();
        break;
    case TPulseOutcome::NoSolution:
        ShowMessage(GetMessageText("message4505", Language_));
        break;
    case TPulseOutcome::Undefined:
        ShowMessage(GetMessageText("message4506", Language_));
        break;
    }
}

} // namespace tavix
