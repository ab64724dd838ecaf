/*
 * Runs a dialog that turns a depth survey into gradient lines: the first page edits the survey
 * rows beside the recorded history, the second plots value against depth and fits or draws up to
 * three coloured lines. Internal metric numbers are the common ground: Rows() reads the table into
 * them, Lines_ holds the lines in them, and conversion to the shown units happens where something
 * is put on screen, pasted, exported or taken from the mouse. A change to a line goes through
 * LineChanged or the delete command to Lines_, then ShowLines redraws the tools and ShowResults
 * fills the boxes. Much of the work depends on UnitSystem_ and CalType_, which must be set before
 * anything is redrawn. The first show builds the table and charts and loads the stored state; OK
 * writes the state back.
 */
#include "tavix/ui/pressure/GradientFrm.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/Units.h"
#include "tavix/pressure/DepthCorrection.h"
#include "tavix/pressure/PressureText.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/pressure/GradientLineTool.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

namespace tavix {

namespace {

// The active language is asked for on each call, so a text fetched later follows a language
// change, while a label already set keeps its old text.
std::string Msg(const char* key) {
    return GetMessageText(key, ActiveLanguage());
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Cells take digits and "." only.
class TNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The validator limits the characters, not the form: "1.2.3" can be typed, and it is
    // ReadDecimal in Rows() that decides whether it is a number. A minus sign or an exponent
    // cannot be typed. The "*" lets a cell be emptied again.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The cast gives null for an editor that is not a line edit, which is then returned
        // without a validator. The validator has the line edit as its parent, so it is deleted
        // with it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), line));
        }
        return editor;
    }
};

// The index is the numeric value of TLineColour, as loop counters are cast straight to it. Keep
// the order here, in kColours and in the first three result buttons the same.
const char* const kColourNames[3] = {"Red", "Green", "Blue"};
const QColor kColours[3] = {Qt::red, QColor(0, 255, 64), Qt::blue};
// Result buttons: the three lines, then the pairs in the TInterType order.
const char* const kResultNames[6] = {"RedSpeedBtn",          "GreenSpeedBtn",
                                     "BlueSpeedBtn",         "RedAndGreenSpeedBtn",
                                     "GreenAndBlueSpeedBtn", "RedAndBlueSpeedBtn"};
// Their captions' message keys (红线, 绿线, 蓝线, 红绿, 绿蓝, 红蓝).
const char* const kResultCaptions[6] = {"message4521", "message4522", "message4523",
                                        "message4524", "message4525", "message4526"};
const char* const kResultHints[6] = {"红线",           "绿线",           "蓝线",
                                     "红线和绿线交点", "绿线和蓝线交点", "红线和蓝线交点"};

// A result box's text: the value to four decimals shown with six, "—" when
// it is not a finite number.
QString ResultBoxText(double x) {
    return Q(ResultText(RoundToDecimals(4, x), 6));
}

// A value that is missing gives an empty cell, not a zero, so it stays distinct from a measured 0.
QString CellText(double x, int decimals) {
    return std::isfinite(x) ? Q(FormatNumber(decimals, x)) : QString();
}

// The codes whose units the survey is shown in: the stops' depths, and the
// quantities the tool knows (a pressure, a temperature). The table, the charts,
// the results and the export show the unit system's units; the rows, the lines
// and the state keep the metric numbers.
constexpr const char* DepthCode = "32.8";
// ValueUnit compares a quantity's own unit label with the internal label of each code in turn and
// takes the first match. The label alone decides the conversion; the quantity's name plays no
// part.
constexpr const char* const QuantityCodes[] = {"32.2", "32.7"};
// A table cell keeps the internal value it shows and the text it was given.
constexpr int StoredValueRole = Qt::UserRole;
// Comparing this text with the cell's present text is how Rows() tells an edited cell from an
// untouched one. Both roles are set together in SetRows, and a cell typed by hand into a new row
// has neither.
constexpr int ShownTextRole = Qt::UserRole + 1;

// A line of the chart (value, depth) carried between two units of each axis.
TGradientLine ConvertedLine(const TGradientLine& line, bool toShown, const TParamUnitRecord& value,
                            const TParamUnitRecord& depth) {
    // X carries the value and Y the depth, so each axis needs its own unit record. Internal undoes
    // Show, which lets one function serve both the way to the chart and the way back from the
    // mouse.
    const auto x = [&](double v) {
        return toShown ? Show(value, v).Value() : Internal(value, TShownValue(v));
    };
    const auto y = [&](double d) {
        return toShown ? Show(depth, d).Value() : Internal(depth, TShownValue(d));
    };
    return {x(line.X0), y(line.Y0), x(line.X1), y(line.Y1)};
}

} // namespace

// Long by design: the dialog's two pages laid out in the order they show, the
// table with its history chart, then the value-against-depth chart and its
// lines; the gradient itself is computed by the pressure logic.
TfmLYTDU::TfmLYTDU(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName("fmLYTDU");
    setWindowTitle(QStringLiteral("流压梯度计算"));
    setMinimumSize(618, 390);
    resize(980, 620);
    // Messages of this dialog go through this one callable, so replacing it redirects them all.
    // The caption is looked up when a message is shown, not here.
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, Msg("message1"), ActiveLanguage(), "MB_OK");
    };
    auto* layout = new QVBoxLayout(this);
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName("PageControl1");
    layout->addWidget(Pages_);

    // ---- page 1: the table and the history chart
    auto* page1 = new QWidget;
    page1->setObjectName("TabSheet1");
    auto* p1 = new QHBoxLayout(page1);
    auto* left = new QVBoxLayout;
    Table_ = new QTableWidget(0, 3, page1);
    Table_->setObjectName("StrGrid");
    Table_->setItemDelegate(new TNumberDelegate(Table_));
    // With this policy the table's own actions form its context menu, so adding the paste action
    // below is enough to make it appear there.
    Table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* paste = new QAction(QStringLiteral("粘贴"), Table_);
    paste->setObjectName("N2");
    paste->setShortcut(QKeySequence::Paste);
    // Limits the paste shortcut to moments when the table or one of its child widgets has the
    // focus.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Table_->addAction(paste);
    connect(paste, &QAction::triggered, this, [this] { Paste(QApplication::clipboard()->text()); });
    // Typing into a cell moves its cross on the history chart at once. Removing rows does not send
    // itemChanged, which is why the two delete buttons call RefreshSelection themselves; a newly
    // inserted empty row has nothing to plot and needs no refresh.
    connect(Table_, &QTableWidget::itemChanged, this, [this] { RefreshSelection(); });
    left->addWidget(Table_);
    auto* ops = new QGroupBox(page1);
    ops->setObjectName("DataOperateGBox");
    auto* opsLayout = new QGridLayout(ops);
    auto button = [this](QWidget* parent, const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), parent);
        b->setObjectName(name);
        return b;
    };
    QPushButton* add = button(ops, "AddRowBtn", "增加行");
    QPushButton* insert = button(ops, "InsertRowBtn", "插入行");
    QPushButton* remove = button(ops, "DeleteRowBtn", "删除行");
    QPushButton* removeAll = button(ops, "BtnDel", "全部删除");
    opsLayout->addWidget(add, 0, 0);
    opsLayout->addWidget(insert, 0, 1);
    opsLayout->addWidget(remove, 1, 0);
    opsLayout->addWidget(removeAll, 1, 1);
    left->addWidget(ops);
    p1->addLayout(left, 2);
    History_ = new QCustomPlot(page1);
    History_->setObjectName("HistoryChart");
    p1->addWidget(History_, 3);
    Pages_->addTab(page1, QStringLiteral("数据处理"));
    connect(add, &QPushButton::clicked, this, [this] {
        Table_->insertRow(Table_->rowCount());
        Table_->setCurrentCell(Table_->rowCount() - 1, 0);
    });
    connect(insert, &QPushButton::clicked, this, [this] {
        // Without a current row currentRow() is -1 and the new row goes to the end: with three
        // rows and none current, it is inserted at index 3.
        const int at = Table_->currentRow() >= 0 ? Table_->currentRow() : Table_->rowCount();
        Table_->insertRow(at);
        Table_->setCurrentCell(at, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (Table_->currentRow() >= 0) {
            Table_->removeRow(Table_->currentRow());
            RefreshSelection();
        }
    });
    connect(removeAll, &QPushButton::clicked, this, [this] {
        Table_->setRowCount(0);
        RefreshSelection();
    });
    connect(History_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        // Presses on the title, the axis labels or the margins are ignored; inside the plot area
        // the pixel column becomes a time in hours.
        if (History_->axisRect()->rect().contains(event->position().toPoint())) {
            PickTime(History_->xAxis->pixelToCoord(event->position().x()));
        }
    });

    // ---- page 2: the value-against-depth chart and the lines
    auto* page2 = new QWidget;
    page2->setObjectName("TabSheet2");
    auto* p2 = new QVBoxLayout(page2);
    auto* bar = new QHBoxLayout;
    for (int c = 0; c < 3; ++c) {
        auto* tool = new QToolButton(page2);
        tool->setObjectName(QString(kColourNames[c]) + "Btn");
        tool->setText(kColourNames[c]);
        tool->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(tool);
        // The order matters beyond looks: the aboutToShow handler below enables entries by
        // position, with the two that create a line first and the two that need one last.
        const std::pair<const char*, Command> items[] = {
            {"回归", Regression}, {"画线", Draw}, {"修改", Modify}, {"删除", Delete}};
        for (const auto& [text, command] : items) {
            QAction* a = menu->addAction(QString::fromUtf8(text));
            a->setObjectName(QString(kColourNames[c]) + QString::number(command));
            // The init capture copies the command into an ordinary variable, as a structured
            // binding cannot be captured directly before C++20. The colour index is copied too, so
            // each entry keeps its own.
            connect(a, &QAction::triggered, this, [this, c, command = command] {
                RunCommand(static_cast<TLineColour>(c), command);
            });
        }
        // Regression and drawing only without a line, modify and delete with one.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, c] {
            const bool has = Lines_.HasLine(static_cast<TLineColour>(c));
            const auto actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                actions[i]->setEnabled(i < 2 ? !has : has);
            }
        });
        tool->setMenu(menu);
        bar->addWidget(tool);
    }
    bar->addSpacing(20);
    auto* calcLabel = new QLabel(QStringLiteral("计算类型："), page2);
    calcLabel->setObjectName("lblCalcCbx");
    bar->addWidget(calcLabel);
    CalcCbx_ = new QComboBox(page2);
    CalcCbx_->setObjectName("CalcCbx");
    bar->addWidget(CalcCbx_);
    bar->addStretch();
    p2->addLayout(bar);
    auto* body = new QHBoxLayout;
    Chart_ = new QCustomPlot(page2);
    Chart_->setObjectName("cht");
    // Depth grows downwards on this chart, as in the well.
    Chart_->yAxis->setRangeReversed(true);
    // SetupGradientChart reaches the survey points as graph 0, so this graph has to be the first
    // one added to the chart.
    Chart_->addGraph();
    Chart_->graph(0)->setLineStyle(QCPGraph::lsNone);
    Chart_->graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, Qt::red, 5));
    body->addWidget(Chart_, 3);
    for (int c = 0; c < 3; ++c) {
        // The parent is this dialog, but the tool draws on Chart_, which must therefore exist
        // already.
        Tools_[c] = new TGradientLineTool(Chart_, kColours[c], this);
        // The tools draw in the units the chart shows.
        Tools_[c]->OnNewLine = [this, c](const TGradientLine& l) {
            // The units are looked up when the line arrives, not when the callback is set, so a
            // later change of unit system or quantity needs no new callback. The line is stored in
            // internal units and comes back to the tool through ShowLines.
            LineChanged(static_cast<TLineColour>(c),
                        ConvertedLine(l, false, ValueUnit(CalType_), DepthUnit()), true);
        };
        // A dragged line is handled like a new one: it is stored as drawn, even if it began as a
        // regression line.
        Tools_[c]->OnDraggedLine = Tools_[c]->OnNewLine;
    }
    Band_ = new TDepthBand(Chart_, this);
    // The band reports depths as the axis shows them, while FitInBand compares them with internal
    // row depths. With feet shown, an edge at 3280.84 has to arrive as 1000 m.
    Band_->OnReleased = [this](double start, double end) {
        const TParamUnitRecord depth = DepthUnit();
        FitInBand(Internal(depth, TShownValue(start)), Internal(depth, TShownValue(end)));
    };

    auto* results = new QGroupBox(QStringLiteral("结果"), page2);
    results->setObjectName("ResultGBox");
    auto* r = new QGridLayout(results);
    auto* lineLabel = new QLabel(QStringLiteral("线"), results);
    lineLabel->setObjectName("lblLines");
    auto* crossLabel = new QLabel(QStringLiteral("交点"), results);
    crossLabel->setObjectName("lblCrossings");
    r->addWidget(lineLabel, 0, 0);
    r->addWidget(crossLabel, 1, 0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(results);
        b->setObjectName(kResultNames[i]);
        b->setText(Q(Msg(kResultCaptions[i])));
        b->setToolTip(QString::fromUtf8(kResultHints[i]));
        b->setCheckable(true);
        b->setEnabled(false);
        // Lines fill row 0 and crossings row 1, beginning at column 1 beside the row labels: i = 4
        // lands in row 1, column 2.
        r->addWidget(b, i / 3, 1 + i % 3);
        ResultButtons_[static_cast<size_t>(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i](bool down) {
            if (i < 3) {
                Lines_.ShownLine = down ? i + 1 : 0;
            } else {
                Lines_.ShownIntersection = down ? i - 2 : 0;
            }
            ShowResults();
        });
    }
    // The position in this array is the index into Results_ and UnitLabels_: slope, intercept,
    // depth, value. ShowResults and SetupGradientChart write to them by number, so the order must
    // not change alone.
    const char* const boxes[4] = {"SlopeEdt", "InterEdt", "DepthEdt", "PEdt"};
    const char* const labels[4] = {"斜率：", "截距：", "深度：", "压力："};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), results);
        label->setObjectName(QString("lbl") + boxes[i]);
        // This caption is kept because SetupGradientChart replaces it with the name of the
        // quantity being worked on.
        if (i == 3) {
            ValueLabel_ = label;
        }
        auto* edit = new QLineEdit(results);
        edit->setObjectName(boxes[i]);
        edit->setReadOnly(true);
        edit->setText(ResultBoxText(0));
        auto* unit = new QLabel(results);
        r->addWidget(label, 2 + i, 0);
        r->addWidget(edit, 2 + i, 1, 1, 2);
        r->addWidget(unit, 2 + i, 3);
        Results_[static_cast<size_t>(i)] = edit;
        UnitLabels_[static_cast<size_t>(i)] = unit;
    }
    r->setRowStretch(6, 1);
    body->addWidget(results, 1);
    p2->addLayout(body);
    Pages_->addTab(page2, QStringLiteral("梯度计算"));
    // Connected after both tabs are added: ShowPage uses the table, the chart and the result
    // boxes, and adding the first tab already makes the tab widget send currentChanged.
    connect(Pages_, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });
    // activated is sent for a choice by the user, not for setCurrentIndex, so the methods that set
    // the box from code do not trigger SetCalculationType.
    connect(CalcCbx_, &QComboBox::activated, this, [this](int i) { SetCalculationType(i); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* exportButton = button(this, "Button2", "导出数据");
    QPushButton* ok = button(this, "Button3", "确定(&O)");
    QPushButton* cancel = button(this, "Button4", "取消(&C)");
    buttons->addWidget(exportButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &TfmLYTDU::Export);
    connect(ok, &QPushButton::clicked, this, &TfmLYTDU::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmLYTDU::~TfmLYTDU() = default;

// Must run before the first show, since showEvent builds the columns from these names. Names
// beyond the second are dropped, and the units are cut or padded with empty strings to the same
// count, so one index is valid in both lists.
void TfmLYTDU::SetQuantities(std::vector<std::string> names, std::vector<std::string> units) {
    // The first two; without names the dialog works on pressure in MPa.
    if (names.empty()) {
        names = {"压力"};
        units = {"MPa"};
    }
    names.resize(std::min<size_t>(names.size(), 2));
    units.resize(names.size());
    Names_ = std::move(names);
    Units_ = std::move(units);
}

// The upper bound covers a CalType_ of 1 with a single quantity, which then gives the first name.
const std::string& TfmLYTDU::CurrentName() const {
    return Names_[static_cast<size_t>(
        std::min<int>(CalType_, static_cast<int>(Names_.size()) - 1))];
}

// The index is clamped because callers ask for the second quantity's unit even when there is none:
// with one unit, quantity 1 gets the record of quantity 0. The result depends on UnitSystem_ at
// the time of the call, so it must not be kept across a change of system.
TParamUnitRecord TfmLYTDU::ValueUnit(int quantity) const {
    const std::string& label =
        Units_[static_cast<size_t>(std::clamp(quantity, 0, static_cast<int>(Units_.size()) - 1))];
    for (const char* code : QuantityCodes) {
        if (InternalUnitLabel(code) == label) {
            return UnitOf(code, UnitSystem_);
        }
    }
    // A quantity in a unit of its own: shown as given.
    return TParamUnitRecord{label, 1.0, 0.0};
}

TParamUnitRecord TfmLYTDU::DepthUnit() const {
    return UnitOf(DepthCode, UnitSystem_);
}

std::string TfmLYTDU::ShownUnit(int quantity) const {
    return ValueUnit(quantity).UnitLabel;
}

// Before the first show it is enough to keep the name, since showEvent builds everything with it.
// Afterwards the table, both charts and the lines are redone. Lines_ is not touched, as its
// numbers do not depend on the shown units.
void TfmLYTDU::ApplyUnitSystem(const std::string& unitSystem) {
    if (unitSystem == UnitSystem_) {
        return;
    }
    // The rows as they stand, read in the old units, shown again in the new.
    const std::vector<TSurveyRow> rows = Rows();
    // Must come after Rows(): that call converts typed cells with the units of UnitSystem_, and
    // with the new system already set a depth typed in metres could be read as feet.
    UnitSystem_ = unitSystem;
    if (!Shown_) {
        return;
    }
    BuildTable();
    SetRows(rows);
    DrawHistory();
    // Needed although SetRows has refreshed the crosses already, because DrawHistory has since
    // replaced those graphs with empty ones.
    RefreshSelection();
    SetupGradientChart();
    ShowLines();
}

// The set-up runs at the first show alone; showing the dialog again keeps the rows and lines as
// they are. The order counts: BuildTable fills the combo box whose count LoadState uses as a
// limit, and DrawHistory creates the cross graphs that RefreshSelection fills when the rows are
// loaded.
void TfmLYTDU::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    if (Shown_) {
        return;
    }
    Shown_ = true;
    BuildTable();
    DrawHistory();
    Lines_.SetQuantity(CurrentName());
    LoadState();
}

// Gives the table three columns, or four with a second quantity, and the calculation box one entry
// per quantity. SetRows and Rows() rely on the column order depth, time, first, second.
void TfmLYTDU::BuildTable() {
    QStringList headers = {Q(Msg("message4519") + "\n" + DepthUnit().UnitLabel),
                           Q(Msg("message4520") + "\nh"), Q(Names_[0] + "\n" + ShownUnit(0))};
    CalcCbx_->clear();
    CalcCbx_->addItem(Q(Names_[0]));
    if (HasSecond()) {
        headers << Q(Names_[1] + "\n" + ShownUnit(1));
        CalcCbx_->addItem(Q(Names_[1]));
    }
    Table_->setColumnCount(static_cast<int>(headers.size()));
    Table_->setHorizontalHeaderLabels(headers);
    Table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    CalcCbx_->setEnabled(HasSecond());
    CalcCbx_->setCurrentIndex(0);
}

void TfmLYTDU::DrawHistory() {
    History_->clearGraphs();
    // The title is added on the first call, when cell (0, 0) still holds the axis rect. On later
    // calls the text element is found there, so a redraw does not stack a second title.
    if (!History_->plotLayout()->hasElement(0, 0) ||
        !qobject_cast<QCPTextElement*>(History_->plotLayout()->element(0, 0))) {
        History_->plotLayout()->insertRow(0);
        History_->plotLayout()->addElement(0, 0,
                                           new QCPTextElement(History_, Q(Msg("message478"))));
    }
    History_->xAxis->setLabel(QStringLiteral("时间, h"));
    History_->yAxis->setLabel(Q(Names_[0] + ", " + ShownUnit(0)));
    const auto draw = [this](const TTestDataRecord& r, QCPAxis* valueAxis, QColor colour,
                             const TParamUnitRecord& unit) {
        QCPGraph* g = History_->addGraph(History_->xAxis, valueAxis);
        g->setPen(QPen(colour));
        // The records count their samples from 1, so slot 0 is passed over. The second test stops
        // at the end of the time array if Count is larger.
        for (int i = 1; i <= r.Count && i < static_cast<int>(r.Time.size()); ++i) {
            g->addData(r.Time[static_cast<size_t>(i)],
                       Show(unit, r.Value[static_cast<size_t>(i)]).Value());
        }
        // The first record sets the axes to its own extent. For one on the right-hand axis the
        // argument is true, which lets ranges grow but not shrink, so the shared time axis still
        // covers the first record too.
        g->rescaleAxes(valueAxis != History_->yAxis);
    };
    const bool first = First_.Count > 0, second = Second_.Count > 0 && HasSecond();
    // The record drawn alone is the first quantity's (the temperature when no
    // pressure was given).
    draw(first ? First_ : Second_, History_->yAxis, Qt::darkBlue, ValueUnit(0));
    if (first && second) {
        History_->yAxis2->setVisible(true);
        History_->yAxis2->setLabel(Q(Names_[1] + ", " + ShownUnit(1)));
        draw(Second_, History_->yAxis2, Qt::darkRed, ValueUnit(1));
    } else {
        // An empty graph takes the second record's place, so that the crosses keep the indexes 2
        // and 3.
        History_->addGraph(History_->xAxis, History_->yAxis2);
    }
    // The picked rows: crosses of width 2.
    for (QCPAxis* axis : {History_->yAxis, History_->yAxis2}) {
        QCPGraph* g = History_->addGraph(History_->xAxis, axis);
        g->setLineStyle(QCPGraph::lsNone);
        QCPScatterStyle cross(QCPScatterStyle::ssCross, 9);
        cross.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap));
        g->setScatterStyle(cross);
    }
    History_->replot();
}

// The single way from the table back to numbers: one entry per table row, in internal units, with
// kNoValue for a missing cell or unreadable text. Empty rows are included, so an index here equals
// the table row.
std::vector<TSurveyRow> TfmLYTDU::Rows() const {
    std::vector<TSurveyRow> rows(static_cast<size_t>(Table_->rowCount()));
    const auto cell = [this](int r, int c, const TParamUnitRecord& unit) {
        const QTableWidgetItem* item = Table_->item(r, c);
        if (!item) {
            return kNoValue;
        }
        // A cell still showing the text it was given keeps the value behind
        // it, not the value read back from its rounded text.
        if (item->data(StoredValueRole).isValid() &&
            item->data(ShownTextRole).toString() == item->text()) {
            return item->data(StoredValueRole).toDouble();
        }
        const auto v = ReadDecimal(item->text().toStdString());
        return v ? Internal(unit, TShownValue(*v)) : kNoValue;
    };
    const TParamUnitRecord depth = DepthUnit(), first = ValueUnit(0), second = ValueUnit(1);
    for (int r = 0; r < Table_->rowCount(); ++r) {
        TSurveyRow& row = rows[static_cast<size_t>(r)];
        row.Depth = cell(r, 0, depth);
        row.Time = cell(r, 1, TParamUnitRecord{});
        row.Value = cell(r, 2, first);
        if (HasSecond()) {
            row.Second = cell(r, 3, second);
        }
    }
    return rows;
}

// Takes the rows by value and converts that copy. Time is left alone, as it is in hours in every
// unit system.
std::vector<TSurveyRow> TfmLYTDU::ShownRows(std::vector<TSurveyRow> rows) const {
    const TParamUnitRecord depth = DepthUnit(), first = ValueUnit(0), second = ValueUnit(1);
    for (TSurveyRow& row : rows) {
        row.Depth = Show(depth, row.Depth).Value();
        row.Value = Show(first, row.Value).Value();
        row.Second = Show(second, row.Second).Value();
    }
    return rows;
}

// Replaces the whole table. It expects internal units; rows that have already been through
// ShownRows would be converted twice.
void TfmLYTDU::SetRows(const std::vector<TSurveyRow>& internalRows) {
    // Stops itemChanged while the cells are filled. Otherwise each setItem would run
    // RefreshSelection on a half-filled table; one call at the end does the work instead.
    const QSignalBlocker block(Table_);
    const std::vector<TSurveyRow> rows = ShownRows(internalRows);
    Table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TSurveyRow& row = rows[static_cast<size_t>(r)];
        const TSurveyRow& stored = internalRows[static_cast<size_t>(r)];
        // Each pair is the shown value and its decimals, in column order. With three columns the
        // loop below stops before the fourth entry.
        const std::pair<double, int> cells[] = {
            {row.Depth, 0}, {row.Time, 5}, {row.Value, 4}, {row.Second, 4}};
        const double values[] = {stored.Depth, stored.Time, stored.Value, stored.Second};
        for (int c = 0; c < Table_->columnCount(); ++c) {
            const QString text = CellText(cells[c].first, cells[c].second);
            auto* item = new QTableWidgetItem(text);
            // A missing value gets no stored number, so Rows() goes by the cell's text instead.
            if (std::isfinite(values[c])) {
                item->setData(StoredValueRole, values[c]);
                item->setData(ShownTextRole, text);
            }
            Table_->setItem(r, c, item);
        }
    }
    RefreshSelection();
}

void TfmLYTDU::RefreshSelection() {
    // Until DrawHistory has made its four graphs there are no crosses to fill.
    if (History_->graphCount() < 4) {
        return;
    }
    QCPGraph* first = History_->graph(2);
    QCPGraph* second = History_->graph(3);
    first->data()->clear();
    second->data()->clear();
    for (const TSurveyRow& row : ShownRows(Rows())) {
        if (std::isfinite(row.Time) && std::isfinite(row.Value)) {
            first->addData(row.Time, row.Value);
        }
        if (std::isfinite(row.Time) && std::isfinite(row.Second)) {
            second->addData(row.Time, row.Second);
        }
    }
    History_->replot();
}

// Turns a click on the history chart into a survey row: the time snaps to a sample of the record,
// the values are read at that time, and the whole table is rewritten with the row put in. The
// depth is left for the user, so the new row's depth cell becomes the current one.
void TfmLYTDU::PickTime(double x) {
    const TTestDataRecord& record = First_.Count > 0 ? First_ : Second_;
    if (record.Count <= 0) {
        return;
    }
    const auto series = [](const TTestDataRecord& r, bool times) {
        const TaryDouble& a = times ? r.Time : r.Value;
        // Cuts the 1-based arrays to plain lists: with Count 3 and four slots, n is 4 and elements
        // 1 to 3 are taken. A Count beyond the array is held to its size.
        const size_t n = std::min(static_cast<size_t>(r.Count) + 1, a.size());
        return std::vector<double>(a.begin() + 1, a.begin() + static_cast<long>(n));
    };
    const std::vector<double> times = series(record, true);
    const double t = SnapToDataTime(times, x);
    // A sample counts as at t when it falls on the same pixel column.
    const double pixel =
        std::fabs(History_->xAxis->pixelToCoord(1) - History_->xAxis->pixelToCoord(0));
    TSurveyRow row;
    row.Time = t;
    row.Value = ValueAtTime(times, series(record, false), t, pixel / 2);
    // When the second record is the only one, it has been read into Value above, matching the
    // chart, which then draws it as the main record.
    if (HasSecond() && First_.Count > 0 && Second_.Count > 0) {
        row.Second = ValueAtTime(series(Second_, true), series(Second_, false), t, pixel / 2);
    }
    std::vector<TSurveyRow> rows = Rows();
    const size_t at = InsertPickedRow(rows, row);
    SetRows(rows);
    Table_->setCurrentCell(static_cast<int>(at), 0);
}

// Pastes into the depth column from the current row on, or from the first row if none is current.
// Unsaved edits in other cells survive, because the rows are read first and all written back.
void TfmLYTDU::Paste(const QString& text) {
    std::vector<TSurveyRow> rows = Rows();
    const int current = std::max(Table_->currentRow(), 0);
    // A set, since the selection lists cells: four selected cells spread over two rows count as
    // two rows.
    std::set<int> selectedRows;
    for (const QModelIndex& i : Table_->selectionModel()->selectedIndexes()) {
        selectedRows.insert(i.row());
    }
    // The depths pasted are in the unit the depth column shows.
    std::vector<std::string> pieces = SplitClipboardText(text.toStdString());
    const TParamUnitRecord depth = DepthUnit();
    for (std::string& piece : pieces) {
        // Text that cannot be read as a number stays as it is and is left to PasteDepths. For the
        // rest, 17 significant digits carry a double through text without loss, so the conversion
        // adds no rounding.
        if (const std::optional<double> v = ReadShownText(depth, piece)) {
            piece = ToUtf8(QString::number(*v, 'g', 17));
        }
    }
    const std::vector<int> skipped =
        PasteDepths(rows, static_cast<size_t>(current), selectedRows.size(), pieces);
    SetRows(rows);
    if (!skipped.empty()) {
        Inform(SkippedRowsText(skipped, ActiveLanguage()));
    }
}

void TfmLYTDU::Export() {
    const auto file =
        AskSaveFile(this, ToQString(GetMessageText("message3132", ActiveLanguage())),
                    ToQString(GetMessageText("message5913", ActiveLanguage())), "txt");
    if (!file) {
        return;
    }
    // Binary mode writes the text's line ends as they are. If the file cannot be opened the stream
    // stays in a failed state, so the check after writing reports that case too.
    std::ofstream out(*file, std::ios::binary);
    std::vector<std::string> units;
    for (int q = 0; q < static_cast<int>(Units_.size()); ++q) {
        units.push_back(ShownUnit(q));
    }
    // The titles in the user's language, the depth in the unit its cells show.
    const TSurveyExportTitles titles{Msg("message4519"), Msg("message4520"), DepthUnit().UnitLabel};
    // The values are converted from the stored numbers, not copied from the rounded cell texts.
    out << ExportSurveyText(ShownRows(Rows()), Names_, units, titles);
    if (!out) {
        Inform(Msg("message3608") + file->string());
    }
}

void TfmLYTDU::LoadState() {
    if (StateJson_.empty()) {
        return;
    }
    std::string reason;
    const std::optional<TGradientState> state = ParseGradientState(StateJson_, &reason);
    if (!state) {
        // The tool opens empty; the stored text stays until OK replaces it.
        Inform(Msg("message4585") + reason);
        return;
    }
    std::vector<TSurveyRow> rows = state->Rows;
    // A state saved without the second quantity can meet a dialog that now has one. Times are
    // compared to five decimals, the precision of the time column, so 1.000004 matches a sample at
    // 1.0; the first match is taken.
    if (!state->HasSecond && HasSecond() && Second_.Count > 0) {
        // Rebuilt from the second record at each row's time (0 where none is).
        for (TSurveyRow& row : rows) {
            row.Second = 0;
            for (int i = 1; i <= Second_.Count; ++i) {
                if (RoundToDecimals(5, Second_.Time[static_cast<size_t>(i)]) ==
                    RoundToDecimals(5, row.Time)) {
                    row.Second = Second_.Value[static_cast<size_t>(i)];
                    break;
                }
            }
        }
    }
    SetRows(rows);
    // A state saved for the second quantity falls back to the first when the box has a single
    // entry: min(1, 0) is 0. CalType_ has to be set before CurrentName() is used below.
    CalType_ = std::min(state->CalType, CalcCbx_->count() - 1);
    CalcCbx_->setCurrentIndex(CalType_);
    Lines_.Pressure = state->Pressure;
    Lines_.Temperature = state->Temperature;
    Lines_.SetQuantity(CurrentName());
    Lines_.ShownLine = state->TLineType;
    Lines_.ShownIntersection = state->TInterType;
    ShowLines();
}

// The numbers are internal ones whatever units are shown, so a state can be loaded under another
// unit system. The four results are rounded to four decimals; the rows and lines are stored as
// they are.
TGradientState TfmLYTDU::CurrentState() const {
    TGradientState s;
    s.Rows = Rows();
    s.HasSecond = HasSecond();
    s.CalType = CalType_;
    s.Pressure = Lines_.Pressure;
    s.Temperature = Lines_.Temperature;
    s.TLineType = Lines_.ShownLine;
    s.TInterType = Lines_.ShownIntersection;
    s.Slope = RoundToDecimals(4, Lines_.ShownGradient());
    s.Intercept = RoundToDecimals(4, Lines_.ShownIntercept());
    s.Depth = RoundToDecimals(4, Lines_.ShownDepth());
    s.P = RoundToDecimals(4, Lines_.ShownValue());
    return s;
}

// Serves both as the way to switch pages from code and as the handler of currentChanged. When
// called for another page it just switches and lets the signal do the rest, so the work is not
// done twice.
void TfmLYTDU::ShowPage(int page) {
    if (Pages_->currentIndex() != page) {
        Pages_->setCurrentIndex(page);
        return; // currentChanged comes back here
    }
    if (page == 1 && Table_->rowCount() == 0) {
        // Nothing to plot: back to the table, and 0 in the results.
        for (QLineEdit* box : Results_) {
            box->setText(ResultBoxText(0));
        }
        Pages_->setCurrentIndex(0);
        return;
    }
    SetupGradientChart();
}

// CalType_ is set first because the name, the value unit and the plotted column all follow from
// it. Lines_ must then be told the quantity before ShowLines asks it for lines. The inner max
// keeps the range valid while the box is empty.
void TfmLYTDU::SetCalculationType(int index) {
    CalType_ = std::clamp(index, 0, std::max(0, CalcCbx_->count() - 1));
    CalcCbx_->setCurrentIndex(CalType_);
    Lines_.SetQuantity(CurrentName());
    SetupGradientChart();
    ShowLines();
}

// Plots the current quantity against depth and renews the axis titles, the unit labels and the
// value caption. Rows missing either number are left out.
void TfmLYTDU::SetupGradientChart() {
    QCPGraph* points = Chart_->graph(0);
    points->data()->clear();
    double vmin = INFINITY, vmax = -INFINITY, dmin = INFINITY, dmax = -INFINITY;
    for (const TSurveyRow& row : ShownRows(Rows())) {
        const double v = CalType_ == 1 ? row.Second : row.Value;
        if (std::isfinite(v) && std::isfinite(row.Depth)) {
            points->addData(v, row.Depth);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
            dmin = std::min(dmin, row.Depth);
            dmax = std::max(dmax, row.Depth);
        }
    }
    // vmin is finite once a point has been added; with none the axes keep their ranges. The margin
    // is a fifth of the spread, so values from 10 to 20 give 8 to 22. The lower limits keep the
    // range open when all points agree: a single value of 20 gives 19.996 to 20.004.
    if (std::isfinite(vmin)) {
        const double dv = std::max(vmax - vmin, 1e-3 * std::max(1.0, std::fabs(vmax))) / 5;
        const double dd = std::max(dmax - dmin, 1.0) / 5;
        Chart_->xAxis->setRange(vmin - dv, vmax + dv);
        Chart_->yAxis->setRange(dmin - dd, dmax + dd);
    }
    const std::string value = ShownUnit(CalType_), depth = DepthUnit().UnitLabel;
    Chart_->yAxis->setLabel(Q(Msg("message4519") + ", " + depth));
    Chart_->xAxis->setLabel(Q(CurrentName() + ", " + value));
    UnitLabels_[0]->setText(Q(value + "/" + depth));
    UnitLabels_[1]->setText(Q(value));
    UnitLabels_[2]->setText(Q(depth));
    UnitLabels_[3]->setText(Q(value));
    ValueLabel_->setText(Q(CurrentName() + (ActiveLanguage() == "chinese" ? "：" : ":")));
    Chart_->replot();
}

// Switching all tools off first means that at most one colour answers the mouse. Delete acts at
// once; the other commands just arm a tool, and the line arrives later through its callback.
void TfmLYTDU::RunCommand(TLineColour colour, Command command) {
    Current_ = colour;
    for (TGradientLineTool* tool : Tools_) {
        tool->SetMode(TGradientLineTool::Mode::Off);
    }
    switch (command) {
    case Regression:
        // Current_ remembers which colour the regression is for, since the band reports nothing
        // but its two depths.
        Band_->SetActive(true);
        break;
    case Draw:
        Band_->SetActive(false);
        Tools_[colour]->SetMode(TGradientLineTool::Mode::Draw);
        break;
    case Modify:
        Band_->SetActive(false);
        Tools_[colour]->SetMode(TGradientLineTool::Mode::Modify);
        break;
    case Delete:
        Lines_.ClearLine(colour);
        ShowLines();
        break;
    }
}

// Takes internal depths and fits on Rows(), which is internal too, so the line needs no conversion
// before it is stored. If no line can be fitted the existing ones stay as they were.
void TfmLYTDU::FitInBand(double start, double end) {
    std::vector<double> values, depths;
    for (const TSurveyRow& row : Rows()) {
        values.push_back(CalType_ == 1 ? row.Second : row.Value);
        depths.push_back(row.Depth);
    }
    const auto line = RegressionLine(values, depths, start, end);
    if (!line) {
        return;
    }
    LineChanged(Current_, *line, false);
}

// Keeps apart lines from the mouse and lines from regression, then redraws. Both arrive here in
// internal units.
void TfmLYTDU::LineChanged(TLineColour c, const TGradientLine& line, bool drawn) {
    if (drawn) {
        Lines_.SetDrawnLine(c, line);
    } else {
        Lines_.SetFittedLine(c, line);
    }
    ShowLines();
}

// Every tool is updated, including those without a line: the empty optional is what tells a tool
// that its line is gone after a delete or a change of quantity.
void TfmLYTDU::ShowLines() {
    for (int c = 0; c < 3; ++c) {
        std::optional<TGradientLine> line = Lines_.Line(static_cast<TLineColour>(c));
        if (line) {
            line = ConvertedLine(*line, true, ValueUnit(CalType_), DepthUnit());
        }
        Tools_[c]->SetLine(line);
    }
    ShowResults();
}

// Works from Lines_ alone, so it can be called after any change. A button whose line or crossing
// no longer exists is disabled and unchecked, even if its number is still the one chosen.
void TfmLYTDU::ShowResults() {
    for (int i = 0; i < 6; ++i) {
        const bool enabled = i < 3 ? Lines_.HasLine(static_cast<TLineColour>(i))
                                   : Lines_.Intersection(static_cast<TLinePair>(i - 2)).has_value();
        QToolButton* b = ResultButtons_[static_cast<size_t>(i)];
        b->setEnabled(enabled);
        b->setChecked(enabled &&
                      (i < 3 ? Lines_.ShownLine == i + 1 : Lines_.ShownIntersection == i - 2));
    }
    // In the units shown: the gradient per unit of shown depth, the intercept
    // and the crossing's value as values (a temperature with its offset); a box
    // with nothing to show reads 0 in any unit.
    const TParamUnitRecord value = ValueUnit(CalType_), depth = DepthUnit();
    const bool line = Lines_.ShownLine >= 1 && Lines_.ShownLine <= 3 &&
                      Lines_.HasLine(static_cast<TLineColour>(Lines_.ShownLine - 1));
    const bool crossing = Lines_.ShownIntersection >= 1 && Lines_.ShownIntersection <= 3 &&
                          Lines_.Intersection(static_cast<TLinePair>(Lines_.ShownIntersection));
    // A slope is a ratio of differences, so a unit's offset must stay out of it. Shown in °F and
    // feet, 0.03 °C/m becomes 0.054 / 3.28084, or 0.0165 °F/ft.
    Results_[0]->setText(
        ResultBoxText(ShowDifference(value, Lines_.ShownGradient()) / ShowDifference(depth, 1.0)));
    // The explicit 0 matters for units with an offset: passed through Show, 0 °C would read 32 °F
    // though nothing is selected.
    Results_[1]->setText(ResultBoxText(line ? Show(value, Lines_.ShownIntercept()).Value() : 0.0));
    Results_[2]->setText(ResultBoxText(crossing ? Show(depth, Lines_.ShownDepth()).Value() : 0.0));
    Results_[3]->setText(ResultBoxText(crossing ? Show(value, Lines_.ShownValue()).Value() : 0.0));
}

// The state is stored before accept() closes the dialog, so it is ready for whoever reads it
// afterwards. Cancel goes to reject() and leaves the earlier text in place.
void TfmLYTDU::OkClick() {
    StateJson_ = BuildGradientState(CurrentState());
    accept();
}

} // namespace tavix
