/*
 * Builds the productivity analysis window and moves data between its widgets, a presenter that
 * holds the inputs and result, and two charts. Input travels from the widgets into Presenter_
 * through ReadWidgets, is checked, completed with base parameters of the open document and passed
 * to the evaluation. The answer comes back through the presenter, is stored in the document when
 * it can be, and is then shown as text and curves. Presenter_ is the shared state: the table and
 * the drop-downs are refilled from it, so edits must be read back before a refill or they are
 * lost. Charts are likewise recreated or cleared first and filled second, because drawing
 * addresses their series by position.
 */
#include "tavix/ui/analyses/ProductivityForm.h"

#include "CellNumbers.h"
#include "WindowPanels.h"

#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavix {
namespace {

// The window's help page, opened by its help button and by F1.
constexpr const char* HelpPage = "19.产能分析.html";

constexpr int kPointColumns = 4; // No., pwf, q, shut-in pressure

// The names of the drop-down rows in the order of TCapacityRow, with their
// Chinese captions.
constexpr std::pair<const char*, const char*> kRowNames[CapacityRowCount] = {
    {"cxVerticalGrid1EditorRow1", "井型"},     {"cxVerticalGrid1EditorRow3", "IPR类型"},
    {"cxVerticalGrid1EditorRow2", "生产方式"}, {"cxVerticalGrid1EditorRow4", "测试类型"},
    {"cxVerticalGrid1EditorRow5", "边界"},
};

// The validator only restricts what is typed; text set by code bypasses it and an empty field
// remains possible, which is why the values are read back as optional numbers. The validator is a
// child of the editor and is deleted with it.
QLineEdit* NumberEditor(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* validator = new QDoubleValidator(edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignRight);
    edit->setFrame(false);
    return edit;
}

// Starts from 0 and skips NaN and infinities, so an empty or all-negative list gives 0, and {3,
// NaN, 5} gives 5. The axis limits rely on this, since missing test values arrive here as NaN.
double Largest(const std::vector<double>& v) {
    double top = 0;
    for (double x : v) {
        top = std::isfinite(x) ? std::max(top, x) : top;
    }
    return top;
}

// The base value of a code, 0 when the document has no such parameter.
double BaseValue(const TDataManager& document, std::string_view code) {
    const TParam* param = document.BaseData.BaseParams.FindByCode(code);
    return param ? param->Value : 0.0;
}

// A series of a chart of the window: 0 the test points, 1 the curve or the line.
QCPCurve* Curve(const TfmDisplay* chart, int index) {
    return qobject_cast<QCPCurve*>(chart->cBase->plottable(index));
}

} // namespace

// The window's widgets and their connections in the order the window shows
// them, the control panel and its pages, then the charts; the evaluation
// itself is the presenter's.
TfmProductivityEvaluation::TfmProductivityEvaluation(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session),
      Presenter_(TCapacityDM::FileFor(ActiveProgramFolder(), ActiveLanguage())) {
    // The object name is also the form name under which Text looks up captions, so it has to be
    // set before the first caption is asked for.
    setObjectName("fmProductivityEvaluation");
    setWindowTitle(QStringLiteral("产能分析"));
    resize(1100, 640);
    // Tell reports through this replaceable function instead of opening the dialog itself. Mind
    // the argument order: the function takes the caption first, while ShowMessageDialog takes the
    // text first.
    ShowMessage = [this](const std::string& caption, const std::string& text) {
        ShowMessageDialog(this, text, caption, ActiveLanguage(), "MB_OK");
    };

    RzSplitter1 = new QSplitter(Qt::Horizontal, this);
    RzSplitter1->setObjectName("RzSplitter1");
    auto* left = new QWidget(RzSplitter1);
    left->setObjectName("Panel1");
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);

    RzGroupBox1 = new QGroupBox(QStringLiteral("控制面板"), left);
    RzGroupBox1->setObjectName("RzGroupBox1");
    auto* controlLayout = new QVBoxLayout(RzGroupBox1);
    cxButton2 = new QPushButton(QStringLiteral("分析"), RzGroupBox1);
    cxButton2->setObjectName("cxButton2");
    HelpBtn = new QPushButton(QStringLiteral("帮助"), RzGroupBox1);
    HelpBtn->setObjectName("HelpBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton2, 1);
    buttons->addWidget(HelpBtn);
    controlLayout->addLayout(buttons);
    cxPageControl1 = new QTabWidget(RzGroupBox1);
    cxPageControl1->setObjectName("cxPageControl1");
    controlLayout->addWidget(cxPageControl1, 1);

    // Building the pages also creates cxButton1 and cxButton3 to cxButton6, the table and the
    // drop-downs, so both calls must come before the connections and SetRowCaptions below.
    cxPageControl1->addTab(BuildSettingsPage(), QStringLiteral("参数设置"));
    cxPageControl1->addTab(BuildDataPage(), QStringLiteral("数据编辑"));
    leftLayout->addWidget(RzGroupBox1, 3);

    RzGroupBox2 = new QGroupBox(QStringLiteral("分析结果"), left);
    RzGroupBox2->setObjectName("RzGroupBox2");
    auto* resultLayout = new QVBoxLayout(RzGroupBox2);
    Memo1 = new QPlainTextEdit(RzGroupBox2);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("结果3：\n结果2："));
    resultLayout->addWidget(Memo1);
    leftLayout->addWidget(RzGroupBox2, 2);

    auto* charts = new QSplitter(Qt::Vertical, RzSplitter1);
    charts->setObjectName("RzSplitter2");
    RzPanel3 = Panel(charts, "RzPanel3");
    RzPanel4 = Panel(charts, "RzPanel4");
    // With factors 0 and 1 the control side keeps its width when the window is resized and the
    // charts take the difference. The starting sizes 340 and 760 add up to the window width of
    // 1100.
    RzSplitter1->setStretchFactor(0, 0);
    RzSplitter1->setStretchFactor(1, 1);
    RzSplitter1->setSizes({340, 760});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(RzSplitter1);

    connect(cxButton2, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton2Click);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, HelpPage); });
    SetHelpPage(this, HelpPage);
    connect(cxButton1, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton1Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton4Click);
    connect(cxButton5, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton5Click);
    connect(cxButton6, &QPushButton::clicked, this, &TfmProductivityEvaluation::cxButton6Click);

    // Text reads Language_, so it is set before the captions and chart titles are fetched. The
    // charts come last because they need the two panels created above.
    Language_ = ActiveLanguage();
    SetRowCaptions();
    CreateResultCharts();
}

// The settings page: the grid of drop-down rows and parameters.
QWidget* TfmProductivityEvaluation::BuildSettingsPage() {
    cxVerticalGrid1 = new QTreeWidget;
    cxVerticalGrid1->setObjectName("cxVerticalGrid1");
    cxVerticalGrid1->setColumnCount(2);
    cxVerticalGrid1->setHeaderHidden(true);
    cxVerticalGrid1->setRootIsDecorated(false);
    cxVerticalGrid1->setIndentation(8);
    cxVerticalGrid1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cxVerticalGrid1->header()->setStretchLastSection(true);
    // The name kept in UserRole is the text key by which SetRowCaptions later finds the caption,
    // and GridItems_ is the list it walks. Spanning and expansion only work on an item that
    // already belongs to a tree, which passing the tree to the constructor ensures.
    const auto category = [this](const char* name, const QString& caption) {
        auto* item = new QTreeWidgetItem(cxVerticalGrid1, {caption});
        item->setData(0, Qt::UserRole, QString::fromLatin1(name));
        item->setFirstColumnSpanned(true);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setExpanded(true);
        GridItems_.push_back(item);
        return item;
    };
    const auto row = [this](QTreeWidgetItem* parentItem, const char* name, const QString& caption,
                            QWidget* editor) {
        auto* item = new QTreeWidgetItem(parentItem, {caption});
        item->setData(0, Qt::UserRole, QString::fromLatin1(name));
        // The tree takes ownership of the editor, which is why the editors and combos of this page
        // can be created without a parent.
        cxVerticalGrid1->setItemWidget(item, 1, editor);
        GridItems_.push_back(item);
        return item;
    };
    QTreeWidgetItem* choices = category("cxVerticalGrid1CategoryRow1", QStringLiteral("条件选择"));
    for (int r = 0; r < CapacityRowCount; ++r) {
        auto* combo = new QComboBox;
        combo->setObjectName(QString::fromLatin1(kRowNames[r].first) + "Combo");
        RowCombos[r] = combo;
        RowItems[r] =
            row(choices, kRowNames[r].first, QString::fromUtf8(kRowNames[r].second), combo);
        // The row index is captured by value because the loop variable is gone when the signal
        // arrives. The signal also fires when code refills the combo, so ShowRows blocks it.
        connect(combo, &QComboBox::currentTextChanged, this, [this, r] { RowChanged(r); });
    }
    QTreeWidgetItem* parameters =
        category("cxVerticalGrid1CategoryRow2", QStringLiteral("参数列表"));
    PavgEdit = NumberEditor(nullptr, "PavgEdit");
    row(parameters, "cxVerticalGrid1EditorRow6", QStringLiteral("平均地层压力(MPa)"), PavgEdit);
    PwfPreEdit = NumberEditor(nullptr, "PwfPreEdit");
    row(parameters, "cxVerticalGrid1EditorRow7", QStringLiteral("预测井底流压(MPa)"), PwfPreEdit);
    PreFunCombo = new QComboBox;
    PreFunCombo->setObjectName("PreFunCombo");
    // Each item carries the request's PreFun of its pressure function.
    PreFunCombo->addItem(QStringLiteral("拟压力"), 1);
    // ReadWidgets derives PreFun from the position in the list, index 0 giving 1 and index 1
    // giving 2, so the order of the two items must stay in step with their data here and in
    // SetRowCaptions.
    PreFunCombo->addItem(QStringLiteral("压力平方"), 2);
    PreFunItem =
        row(parameters, "cxVerticalGrid1EditorRow8", QStringLiteral("压力函数"), PreFunCombo);
    auto* settingsPage = new QWidget;
    settingsPage->setObjectName("cxTabSheet1");
    auto* settingsLayout = new QVBoxLayout(settingsPage);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->addWidget(cxVerticalGrid1);
    return settingsPage;
}

// The data page: the test points and their buttons.
QWidget* TfmProductivityEvaluation::BuildDataPage() {
    auto* dataPage = new QWidget;
    dataPage->setObjectName("cxTabSheet2");
    auto* dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(2, 2, 2, 2);
    cxTreeList1 = new QTableWidget(0, kPointColumns, dataPage);
    cxTreeList1->setObjectName("cxTreeList1");
    cxTreeList1->verticalHeader()->hide();
    cxTreeList1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cxTreeList1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dataLayout->addWidget(cxTreeList1, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [dataPage, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, dataPage);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    cxButton1 = button("cxButton1", QStringLiteral("读取"));
    cxButton3 = button("cxButton3", QStringLiteral("增加"));
    cxButton4 = button("cxButton4", QStringLiteral("插入"));
    cxButton5 = button("cxButton5", QStringLiteral("删除"));
    cxButton6 = button("cxButton6", QStringLiteral("清空"));
    dataLayout->addLayout(buttons);
    return dataPage;
}

TfmProductivityEvaluation::~TfmProductivityEvaluation() = default;

// Looks the key up in the language file of Language_, in the section of this form, and returns the
// fallback when the key has no entry. The file object is built anew on each call, so a change of
// Language_ takes effect with the next caption.
std::string TfmProductivityEvaluation::Text(const std::string& key,
                                            const std::string& fallback) const {
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), Language_),
                           objectName().toStdString());
    return texts.Caption(key).value_or(fallback);
}

void TfmProductivityEvaluation::SetRowCaptions() {
    for (QTreeWidgetItem* item : GridItems_) {
        const std::string name = item->data(0, Qt::UserRole).toString().toStdString();
        // The present caption serves as the fallback, so a key without a translation keeps the
        // text it last had rather than becoming blank.
        item->setText(0, ToQString(Text(name, ToUtf8(item->text(0)))));
    }
    cxTreeList1->setHorizontalHeaderLabels(
        {ToQString(Text("cxTreeList1Column1", "序号")),
         ToQString(Text("cxTreeList1Column2", "井底流压(MPa)")),
         ToQString(Text("cxTreeList1Column3", "产量(m3/d)")),
         ToQString(Text("cxTreeList1Column4", "关井压力(MPa)"))});
    const QSignalBlocker block(PreFunCombo);
    // The index is saved before clear() resets it to -1 and put back after the refill, so a change
    // of language keeps the chosen pressure function. The lower limit of 0 selects the first item
    // if nothing was chosen.
    const int preFun = PreFunCombo->currentIndex();
    PreFunCombo->clear();
    PreFunCombo->addItem(ToQString(Text("PseudoPressure", "拟压力")), 1);
    PreFunCombo->addItem(ToQString(Text("SquaredPressure", "压力平方")), 2);
    PreFunCombo->setCurrentIndex(std::max(preFun, 0));
}

// The widgets are read first because ShowRows refills the drop-downs from the presenter and would
// otherwise drop what the user has entered. Language_ must change before SetRowCaptions and
// ShowResult, as both fetch their texts through it.
void TfmProductivityEvaluation::ApplyLanguage(const std::string& language) {
    ReadWidgets();
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    SetRowCaptions();
    // Until the first show the rows have not been filled by the presenter, so there is nothing to
    // reload; FormShow does the first filling.
    if (Shown_) {
        Presenter_.Reload(TCapacityDM::FileFor(ActiveProgramFolder(), language));
        ShowRows();
    }
    ShowResult();
    // This has to follow ShowResult, which overwrites the memo with the presenter's lines.
    if (Presenter_.Result.Empty()) {
        // Before an answer the result group holds its first lines.
        Memo1->setPlainText(
            ToQString(Text("MemoLine1", "结果3：") + "\n" + Text("MemoLine2", "结果2：")));
    }
}

void TfmProductivityEvaluation::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // A widget receives a show event each time it becomes visible again. The flag limits the
    // loading to the first one, so that hiding and showing the window does not replace edited test
    // points.
    if (!Shown_) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->showMaximized();
        }
        FormShow();
    }
}

// First filling of the window. The presenter sets up its rows from the well type and fluid kind,
// both 0 without a document, before ShowRows copies them to the widgets; the test points are then
// loaded as if the read button had been pressed. The notice comes last so that it appears over a
// filled window.
void TfmProductivityEvaluation::FormShow() {
    Shown_ = true;
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    const int wellType = document ? document->BaseData.WellBaseInfo.WellType : 0;
    const int fluidKind = document ? document->BaseData.WellBaseInfo.LiquidType : 0;
    Presenter_.Show(wellType, fluidKind);
    ShowRows();
    cxButton1Click();
    if (const auto notice = Presenter_.CapacityNotice()) {
        Tell(*notice);
    }
}

void TfmProductivityEvaluation::ShowRows() {
    for (int r = 0; r < CapacityRowCount; ++r) {
        const TComboRow& row = Presenter_.Rows[static_cast<std::size_t>(r)];
        // Without the blocker, clearing and refilling would call RowChanged, which calls ShowRows
        // again and would write half-filled values into the presenter.
        const QSignalBlocker block(RowCombos[r]);
        RowCombos[r]->clear();
        for (const std::string& item : row.Items) {
            RowCombos[r]->addItem(ToQString(item));
        }
        // findText returns -1 for a value that is not in the list, which leaves the combo without
        // a selection; ReadWidgets would then read an empty text.
        RowCombos[r]->setCurrentIndex(RowCombos[r]->findText(ToQString(row.Value)));
        RowItems[r]->setHidden(!row.Visible);
    }
    PreFunItem->setHidden(Presenter_.FluidType() != "gas");
}

// Well type and IPR method go through the presenter, which may alter the rows, so the grid is
// refilled afterwards. The remaining rows affect no other row here and their text is simply
// stored.
void TfmProductivityEvaluation::RowChanged(int row) {
    const std::string text = ToUtf8(RowCombos[row]->currentText());
    switch (static_cast<TCapacityRow>(row)) {
    case TCapacityRow::WellType:
        Presenter_.WellTypeChanged(text);
        ShowRows();
        break;
    case TCapacityRow::IPRMethod:
        Presenter_.IPRMethodChanged(text);
        ShowRows();
        break;
    default:
        Presenter_.Rows[static_cast<std::size_t>(row)].Value = text;
        break;
    }
}

// Rebuilds the table so that table row r is Points[r]; the edit buttons and the jump to a faulty
// cell depend on this match. Cells typed since the last ReadWidgets are overwritten.
void TfmProductivityEvaluation::ShowPoints() {
    const QSignalBlocker block(cxTreeList1);
    cxTreeList1->setRowCount(static_cast<int>(Presenter_.Points.size()));
    for (int r = 0; r < cxTreeList1->rowCount(); ++r) {
        const TTestPoint& point = Presenter_.Points[static_cast<std::size_t>(r)];
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // The number is derived from the row position and is not read back, so it is kept from
        // being edited.
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        cxTreeList1->setItem(r, 0, number);
        const std::optional<double> values[] = {point.Pwf, point.Q, point.Pws};
        for (int c = 1; c < kPointColumns; ++c) {
            auto* item = new QTableWidgetItem(TextOf(values[c - 1]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cxTreeList1->setItem(r, c, item);
        }
    }
}

// Counterpart of ShowRows and ShowPoints: copies the widgets into the presenter. It runs before
// each action that needs current input or refills the widgets from the presenter.
void TfmProductivityEvaluation::ReadWidgets() {
    for (int r = 0; r < CapacityRowCount; ++r) {
        Presenter_.Rows[static_cast<std::size_t>(r)].Value = ToUtf8(RowCombos[r]->currentText());
    }
    Presenter_.Pavg = NumberOf(PavgEdit->text());
    Presenter_.PwfPredicted = NumberOf(PwfPreEdit->text());
    // Any index other than 1, including -1 for no selection, counts as pressure function 1.
    Presenter_.PreFun = PreFunCombo->currentIndex() == 1 ? 2 : 1;
    const auto cell = [this](int r, int c) {
        const QTableWidgetItem* item = cxTreeList1->item(r, c);
        // A cell that was never given an item yields no value, just as a missing measurement does,
        // and not 0.
        return item ? NumberOf(item->text()) : std::nullopt;
    };
    // The table decides the number of points: after the resize each point is overwritten from its
    // row, so columns 1, 2 and 3 must keep the member order pwf, q, shut-in pressure.
    Presenter_.Points.resize(static_cast<std::size_t>(cxTreeList1->rowCount()));
    for (int r = 0; r < cxTreeList1->rowCount(); ++r) {
        Presenter_.Points[static_cast<std::size_t>(r)] = {cell(r, 1), cell(r, 2), cell(r, 3)};
    }
}

// Replaces the test points with those the presenter derives from the document. Without a document
// it passes an empty record, so the call to FillPoints and the refresh still take place.
void TfmProductivityEvaluation::cxButton1Click() {
    TProductivityDocument doc;
    if (const TDataManager* document = Session_ ? Session_->DataManager() : nullptr) {
        const TAnalysisDataManager& a = document->AnalysisData;
        // The flow periods are preferred, and the rate history stands in only when their count is
        // 0.
        doc.FlowPeriods = a.FlowPeriods.Count > 0 ? a.FlowPeriods : a.RateHistory;
        doc.Pressures = a.PressureHistory;
        doc.InitialPressure = BaseValue(*document, "2.8");
    }
    Presenter_.FillPoints(doc);
    ShowPoints();
    PavgEdit->setText(TextOf(Presenter_.Pavg));
}

void TfmProductivityEvaluation::cxButton3Click() {
    // Typed cells must reach Points before the new point is added, since ShowPoints rebuilds the
    // whole table from Points.
    ReadWidgets();
    Presenter_.Points.push_back({});
    ShowPoints();
    cxTreeList1->setCurrentCell(cxTreeList1->rowCount() - 1, 1);
}

void TfmProductivityEvaluation::cxButton4Click() {
    ReadWidgets();
    // With no current row, currentRow() is -1 and the new point goes to the front. Otherwise it
    // goes before the current one: with row 2 current, the new point gets index 2 and the old one
    // moves to 3. The limit by the size keeps the iterator within the list.
    const int at = std::max(cxTreeList1->currentRow(), 0);
    Presenter_.Points.insert(Presenter_.Points.begin() +
                                 std::min<std::ptrdiff_t>(at, Presenter_.Points.size()),
                             TTestPoint{});
    ShowPoints();
    cxTreeList1->setCurrentCell(at, 1);
}

void TfmProductivityEvaluation::cxButton5Click() {
    ReadWidgets();
    const int at = cxTreeList1->currentRow();
    // Covers the empty table and the case of no current row, for which at is -1 and erase would be
    // undefined.
    if (at < 0 || at >= static_cast<int>(Presenter_.Points.size())) {
        return;
    }
    Presenter_.Points.erase(Presenter_.Points.begin() + at);
    ShowPoints();
    if (cxTreeList1->rowCount() > 0) {
        // The selection stays at the same position, or moves to the new last row if the last one
        // was removed: deleting index 3 of 4 rows leaves 3 rows and selects index 2.
        cxTreeList1->setCurrentCell(std::min(at, cxTreeList1->rowCount() - 1), 1);
    }
}

void TfmProductivityEvaluation::cxButton6Click() {
    // No ReadWidgets is needed because all typed points are discarded anyway; the other inputs
    // stay in their widgets until the next read.
    Presenter_.Points.clear();
    ShowPoints();
}

void TfmProductivityEvaluation::Tell(const TProductivityMessage& message) {
    std::string text = GetMessageText(message.TextKey, Language_);
    static constexpr std::string_view marks[] = {"%1", "%2", "%3"};
    // Mark i replaces the placeholder %(i+1), so Marks[0] fills %1. The loop stops at the shorter
    // of the two lists, which leaves marks beyond the third unused.
    for (std::size_t i = 0; i < message.Marks.size() && i < std::size(marks); ++i) {
        text = FillMessage(std::move(text), {{marks[i], message.Marks[i]}});
    }
    if (!message.Detail.empty()) {
        text += "\n" + message.Detail;
    }
    ShowMessage(GetMessageText(message.CaptionKey, Language_), text);
}

// Runs the analysis in a fixed order: read, check, gather parameters, evaluate, take the answer,
// store it, show it. A failed input check returns before the presenter's result is touched, so an
// earlier result stays on display and OnRunFinished is not called.
void TfmProductivityEvaluation::cxButton2Click() {
    ReadWidgets();
    if (const auto problem = Presenter_.CheckInputs()) {
        Tell(problem->Message);
        if (problem->ReservoirPressure) {
            // The page is switched before the focus is set, because a widget on a hidden tab page
            // cannot show the focus.
            cxPageControl1->setCurrentIndex(0);
            PavgEdit->setFocus();
        } else if (problem->Row >= 0) {
            cxPageControl1->setCurrentIndex(1);
            cxTreeList1->setFocus();
            cxTreeList1->setCurrentCell(problem->Row, problem->Column);
        }
        return;
    }
    TdmModel* model = TdmModel::Instance();
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!model || !document) {
        // Without a model or a document the run counts as unanswered. It still passes through
        // TakeAnswer and TakeOutcome, so the display is refreshed and OnRunFinished is called as
        // after a real run.
        TakeOutcome(Presenter_.TakeAnswer(false, {}, {}));
        return;
    }
    const TDataManager& d = *document;
    TProductivityParams params;
    // A code the document does not have arrives as 0, so here a missing parameter cannot be told
    // from one entered as 0.
    params.rw = BaseValue(d, "1.1");
    params.h = BaseValue(d, "2.1");
    params.T = BaseValue(d, "2.9");
    params.Bo = BaseValue(d, "4.1");
    params.miuo = BaseValue(d, "4.2");
    params.Bw = BaseValue(d, "5.1");
    params.miuw = BaseValue(d, "5.2");
    params.miug = BaseValue(d, "6.5");
    params.Z = BaseValue(d, "6.7");
    const int fluidKind = d.BaseData.WellBaseInfo.LiquidType;
    TGasOfWell gas{BaseValue(d, "6.1"), params.T};
    gas.yN2 = d.BaseData.GasComposition[0];
    gas.yCO2 = d.BaseData.GasComposition[1];
    gas.yH2S = d.BaseData.GasComposition[2];
    gas.Condensate = fluidKind == 8 || fluidKind == 9;
    gas.EnteredPpc = BaseValue(d, "6.2");
    gas.EnteredTpc = BaseValue(d, "6.3");
    if (const auto message = Presenter_.BuildParams(gas, params)) {
        // The old result is cleared before the message is shown, so that curves of an earlier run
        // do not stand beside a failure of this one.
        Presenter_.Result = {};
        TakeOutcome(message);
        return;
    }
    std::string error;
    const bool answered =
        RunProductivityEvaluation(*model, Presenter_.IPRKey(), Presenter_.ProInj(), params, &error);
    // The outcome is held back until the result has been stored, since TakeOutcome opens the
    // message and calls OnRunFinished, which should find the document up to date.
    std::optional<TProductivityMessage> outcome =
        Presenter_.TakeAnswer(answered, params.Answer, error);
    // What the window shows is what the document keeps, for the report.
    const TProductivityResult& result = Presenter_.Result;
    TDataManager* kept = Session_ ? Session_->DataManager() : nullptr;
    // Only a non-empty result of a method with a positive id is written, and only if the document
    // has its file. The session is marked modified only in that case, so a failed run leaves the
    // flag alone.
    if (const int method = ProductivityMethodId(result.Method);
        !result.Empty() && method > 0 && kept && kept->DocumentFile) {
        SaveMethodResults(*kept->DocumentFile, method, ProductivityResultValues(result),
                          Session_->CurrentState.CurrentLanguageName);
        Session_->SetModified(true);
    }
    TakeOutcome(std::move(outcome));
}

// Common end of each run that passed the input check, with or without a message. The display is
// refreshed first, so the message appears over the state it describes, and the callback comes
// last.
void TfmProductivityEvaluation::TakeOutcome(std::optional<TProductivityMessage> message) {
    ShowResult();
    if (message) {
        Tell(*message);
    }
    if (OnRunFinished) {
        OnRunFinished();
    }
}

void TfmProductivityEvaluation::ShowResult() {
    QStringList lines;
    for (const std::string& line :
         Presenter_.ResultLines([this](const std::string&key, const std::string&fallback) {
             return Text(key, fallback);
         })) {
        lines << ToQString(line);
    }
    Memo1->setPlainText(lines.join('\n'));
    // DrawResults writes into series 0 and 1 of both charts, which exist only after
    // CreateResultCharts has added them.
    CreateResultCharts();
    DrawResults();
}

void TfmProductivityEvaluation::CreateResultCharts() {
    const TProductivityResult& r = Presenter_.Result;
    const std::string& method = r.Method;
    // 图2 is a log-log window for the methods of C and n, a linear one otherwise.
    const bool logLog = method == "BackPressure" || method == "Fetkovich";
    if (!Chart1) {
        Chart1 = new TfmDisplay(RzPanel3);
        RzPanel3->layout()->addWidget(Chart1);
    }
    // The dynamic type of the present chart tells whether it is log-log, so the chart is replaced
    // only when the kind changes: from LIT to Fetkovich it is, from Fetkovich to BackPressure it
    // is not. Deleting the widget also takes it out of the panel's layout.
    if (!Chart2 || logLog != (dynamic_cast<TfmCSDSTChart*>(Chart2) != nullptr)) {
        delete Chart2;
        Chart2 = logLog ? new TfmCSDSTChart(RzPanel4) : new TfmDisplay(RzPanel4);
        RzPanel4->layout()->addWidget(Chart2);
    }
    for (TfmDisplay* chart : {Chart1, Chart2}) {
        chart->ClearChart();
    }
    if (r.Empty()) {
        Chart1->SetCaption(ToQString(Text("RzPanel3", "图1")));
        Chart2->SetCaption(ToQString(Text("RzPanel4", "图2")));
    } else {
        Chart1->SetCaption(ToQString(Text("Chart1Title", "IPR曲线")));
        // BackPressure and Fetkovich share the last caption, as both draw the line of C and n.
        const char* key = method == "Vogel" ? "Chart2Vogel"
                          : method == "LIT" ? "Chart2LIT"
                                            : "Chart2BackPressure";
        const char* fallback = method == "Vogel" ? "Vogel无因次IPR曲线"
                               : method == "LIT" ? "二项式产能方程直线"
                                                 : "指数式产能方程直线";
        Chart2->SetCaption(ToQString(Text(key, fallback)));
    }
    const std::string delta = r.Gas && Presenter_.PreFun == 1 ? "Δψ, MPa²/(mPa·s)" : "Δp², MPa²";
    QCustomPlot& plot1 = *Chart1->cBase;
    QCustomPlot& plot2 = *Chart2->cBase;
    plot1.xAxis->setLabel("q, m3/d");
    plot1.yAxis->setLabel("pwf, MPa");
    plot2.xAxis->setLabel(method == "Vogel" ? "q/qmax" : "q, m3/d");
    plot2.yAxis->setLabel(method == "Vogel" ? QStringLiteral("pwf/p")
                          : method == "LIT" ? ToQString(delta + "/q")
                                            : ToQString(delta));
    const QString points = ToQString(Text("TestPoints", "测试点"));
    const QColor pointColour(Qt::blue);
    const QColor lineColour(Qt::darkGreen);
    // The test points must be added before the lines: they become series 0 and the lines series 1,
    // the indices DrawResults uses.
    for (TfmDisplay* chart : {Chart1, Chart2}) {
        chart->AddPointSeries(nullptr, QCPScatterStyle::ssCircle, points, 6, pointColour);
    }
    Chart1->AddLineSeries(nullptr, QCPScatterStyle::ssNone, ToQString(Text("IPRCurve", "IPR曲线")),
                          lineColour);
    Chart2->AddLineSeries(nullptr, QCPScatterStyle::ssNone,
                          ToQString(Text("FittedLine", "拟合直线")), lineColour);
    // DrawResults returns at once for an empty result, so the cleared charts have to be repainted
    // here.
    if (r.Empty()) {
        for (QCustomPlot* plot : {&plot1, &plot2}) {
            plot->replot();
        }
    }
}

void TfmProductivityEvaluation::DrawResults() {
    const TProductivityResult& r = Presenter_.Result;
    if (r.Empty() || !Chart1) {
        return;
    }
    QVector<double> pwf, q;
    for (const TTestPoint& point : Presenter_.Points) {
        // A missing value becomes NaN instead of being left out, so that index i still means the
        // same test point in pwf, q and r.Delta. QCustomPlot leaves a gap at NaN, and Largest
        // skips it.
        pwf.push_back(point.Pwf.value_or(std::nan("")));
        q.push_back(point.Q.value_or(std::nan("")));
    }
    const std::vector<double> rates(q.begin(), q.end());
    // Without an entered reservoir pressure, the highest pressure of the computed curve takes its
    // place, both as the top of the axis and as the divisor for Vogel.
    const double p = Presenter_.Pavg.value_or(Largest(r.Pwf));

    // 图1: the IPR curve from p down and the test points.
    Curve(Chart1, 0)->setData(q, pwf);
    Curve(Chart1, 1)->setData(QVector<double>(r.Q.begin(), r.Q.end()),
                              QVector<double>(r.Pwf.begin(), r.Pwf.end()));
    Chart1->SetAxesRange(0, std::max(Largest(r.Q), Largest(rates)), 0, p);

    // 图2: the straight line of the method with the test points.
    QVector<double> x, y, lineX, lineY;
    // Vogel is drawn dimensionless: with an open flow of 120 and p = 20, a point with q = 30 and
    // pwf = 15 lands at (0.25, 0.75). Points and curve are scaled alike, so both fit the range 0
    // to 1.
    if (r.Method == "Vogel") {
        for (int i = 0; i < q.size(); ++i) {
            x.push_back(q[i] / r.OpenFlow);
            y.push_back(pwf[i] / p);
        }
        for (std::size_t i = 0; i < r.Q.size(); ++i) {
            lineX.push_back(r.Q[i] / r.OpenFlow);
            lineY.push_back(r.Pwf[i] / p);
        }
        Chart2->SetAxesRange(0, 1, 0, 1);
    } else if (r.Method == "LIT" && r.a && r.b && r.Delta.size() == rates.size()) {
        for (int i = 0; i < q.size(); ++i) {
            x.push_back(q[i]);
            y.push_back(r.Delta[i] / q[i]);
        }
        const double top = std::max(Largest(rates), r.OpenFlow);
        lineX = {0.0, top};
        lineY = {*r.a, *r.a + *r.b * top};
        Chart2->SetAxesRange(0, top, 0,
                             std::max(Largest(std::vector<double>(y.begin(), y.end())), lineY[1]));
    } else if (r.C && r.n && *r.C > 0 && *r.n > 0 && r.Delta.size() == rates.size()) {
        // log dP against log q: a line of slope 1/n up to the open flow.
        x = q;
        y = QVector<double>(r.Delta.begin(), r.Delta.end());
        // A logarithmic axis cannot start at 0 as the other charts do, so it starts at half the
        // smallest test rate: rates of 8 and 20 start the axis at 4, which keeps the first point
        // off the edge.
        const double low = *std::min_element(rates.begin(), rates.end()) / 2;
        for (double rate : {low, r.OpenFlow}) {
            lineX.push_back(rate);
            lineY.push_back(std::pow(rate / *r.C, 1.0 / *r.n));
        }
        const auto [yLow, yHigh] = std::minmax_element(y.begin(), y.end());
        Chart2->SetAxesRange(low, r.OpenFlow, std::min(*yLow, lineY[0]),
                             std::max(*yHigh, lineY[1]));
    }
    // If none of the branches applied, the vectors are still empty and the second chart shows its
    // axes without data.
    Curve(Chart2, 0)->setData(x, y);
    Curve(Chart2, 1)->setData(lineX, lineY);
    Chart1->cBase->replot();
    Chart2->cBase->replot();
}

} // namespace tavix
