/*
 * Shows the test data sources of a session beside the data sets loaded for drawing, and turns
 * clicks on buttons, rows and menus into calls on one logic object. The trees are only a drawing
 * of that object's state: a handler reads the selected rows back as names, hands them to the logic
 * and then rebuilds both trees. Hidden columns carry the table names that make this round trip
 * possible. Which tree had the focus last is remembered, because pressing a button takes the focus
 * away from the trees. An accepted result tells the main window to go on.
 */
#include "tavix/ui/gaugedata/TestDataManagerFrm.h"

#include "FormParts.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/ReceptionPrompt.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/gaugedata/ColumnDialogs.h"
#include "tavix/ui/gaugedata/TestDataInputFrm.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix {
namespace {

// The nine columns of both trees; only the first is shown.
enum TTreeColumn {
    // The order must match the header labels in MakeTree, and kTreeColumns must stay last so that
    // it equals the number of columns.
    tcName = 0,
    tcKind,
    tcSource,
    tcTable,
    tcUnit,
    tcFactor,
    tcTimeUnit,
    tcTimeFactor,
    tcCode,
    kTreeColumns
};

// Makes the left and the right tree alike, so that FillSetColumns can write to rows of either.
// Extended selection lets one click on a button act on several rows.
QTreeWidget* MakeTree(QWidget* parent, const char* name) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setColumnCount(kTreeColumns);
    tree->setHeaderLabels(
        {QStringLiteral("全名称"), QStringLiteral("测试数据名"), QStringLiteral("文件名"),
         QStringLiteral("表名"), QStringLiteral("数据符号"), QStringLiteral("数据比例"),
         QStringLiteral("时间符号"), QStringLiteral("时间比例"), QStringLiteral("数据类型")});
    tree->setHeaderHidden(true);
    // Starts at 1 to keep the name visible. Hiding a column does not drop its text, so tcTable can
    // still be read from a row.
    for (int c = 1; c < kTreeColumns; ++c) {
        tree->setColumnHidden(c, true);
    }
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

// The picture of a loaded set by its parameter code: rates, gas rates and
// pressures each their colour; none for the other codes.
QIcon CodeIcon(const std::string& code) {
    QColor colour;
    // The code is compared as text, not as a number: "32.30" would get no picture although it
    // equals 32.3 in value.
    if (code == "32.3") {
        colour = QColor(0x2E, 0x8B, 0x57);
    } else if (code == "32.32") {
        colour = QColor(0xE0, 0x8A, 0x1E);
    } else if (code == "32.2") {
        colour = QColor(0x1F, 0x5F, 0xBF);
    } else {
        return {};
    }
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    // The circle spans 1.5 to 12.5 in a 14 pixel square, which leaves room on each side for the
    // smoothed outline.
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

// The two trees differ in their first two columns. A set of kind "Pressure" from "a.txt" reads
// "Pressure:a.txt" in the loaded tree, where no parent row names its origin, and plain "Pressure"
// in the source tree. The second column holds the kind's name in the loaded tree and its number in
// the source tree.
void FillSetColumns(QTreeWidgetItem& item, const TManagerDataSet& set, bool loadedTree) {
    item.setText(tcName,
                 ToQString(loadedTree ? set.KindName + ":" + set.SourceFile : set.KindName));
    item.setText(tcKind, ToQString(loadedTree ? set.KindName : std::to_string(set.KindId)));
    item.setText(tcSource, ToQString(set.SourceFile));
    item.setText(tcTable, ToQString(set.TableName));
    item.setText(tcUnit, ToQString(set.UnitLabel));
    item.setText(tcFactor, ToQString(FormatGeneral(set.UnitFactor)));
    item.setText(tcTimeUnit, ToQString(set.TimeLabel));
    item.setText(tcTimeFactor, ToQString(FormatGeneral(set.TimeFactor)));
    item.setText(tcCode, ToQString(set.ParamCode));
}

} // namespace

// Builds the widgets first, then connects them, and reads the stored date last. The logic object
// has to exist before a signal can reach UpdateButtons, which asks it for the button states.
TTestDataManagerFrm::TTestDataManagerFrm(TDocumentSession* session, IMainWindow* main,
                                         QWidget* parent, IReceptionPrompt* prompt)
    : TLanguageFrm(parent), Session_(session), Main_(main) {
    setObjectName(QStringLiteral("TestDataManagerFrm"));
    setWindowTitle(QStringLiteral("测试数据管理"));
    // Without a prompt from the caller a message box prompt is made and owned here. A prompt
    // passed in stays the caller's, and Prompt_ merely points to it.
    if (!prompt) {
        OwnPrompt_ = std::make_unique<TBoxPrompt>(this);
        prompt = OwnPrompt_.get();
    }
    Prompt_ = prompt;
    Logic_ = std::make_unique<TTestDataManagerLogic>(session, *prompt, ActiveLanguage(),
                                                     ActiveUnitSystem());

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    PressureMenu_ = bar->addMenu(QStringLiteral("压力计算"));
    PressureMenu_->setObjectName(QStringLiteral("N3"));
    WellheadAction_ = PressureMenu_->addAction(QStringLiteral("井口压力折算"));
    WellheadAction_->setObjectName(QStringLiteral("N7"));
    connect(WellheadAction_, &QAction::triggered, this,
            &TTestDataManagerFrm::WellheadConversionClick);
    auto* lists = new QGroupBox(QStringLiteral("数据文件目录"), this);
    lists->setObjectName(QStringLiteral("GroupBox1"));
    auto* listsLayout = new QHBoxLayout(lists);
    LeftTree_ = MakeTree(lists, "LeftTree");
    RightTree_ = MakeTree(lists, "RightTree");
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    // The first text of each pair becomes the key by which Button finds the widget again, for the
    // connections below and in UpdateButtons. Renaming one means changing those places too.
    for (auto [name, text] :
         {std::pair{"BtnRight", " 加  载 "}, std::pair{"BtnRightAll", "添加全部"},
          std::pair{"BtnLeft", " 移 除 "}, std::pair{"BtnLeftAll", "移除全部"}}) {
        moves->addWidget(MakeButton(lists, name, text));
    }
    moves->addStretch(1);
    listsLayout->addWidget(LeftTree_, 1);
    listsLayout->addLayout(moves);
    listsLayout->addWidget(RightTree_, 1);
    layout->addWidget(lists, 1);

    auto* operations = new QGroupBox(QStringLiteral("数据文件操作"), this);
    operations->setObjectName(QStringLiteral("GroupBox2"));
    auto* opLayout = new QGridLayout(operations);
    auto* dateLabel = new QLabel(QStringLiteral("测试日期："), operations);
    dateLabel->setObjectName(QStringLiteral("Label1"));
    DatePk_ = new QDateEdit(QDate::currentDate(), operations);
    DatePk_->setObjectName(QStringLiteral("SDateTimePk"));
    DatePk_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DatePk_->setCalendarPopup(true);
    auto* timeLabel = new QLabel(QStringLiteral("开始时间："), operations);
    timeLabel->setObjectName(QStringLiteral("Label2"));
    TimePk_ = new QTimeEdit(QTime::currentTime(), operations);
    TimePk_->setObjectName(QStringLiteral("TimePicker"));
    TimePk_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    opLayout->addWidget(dateLabel, 0, 0);
    opLayout->addWidget(DatePk_, 0, 1);
    opLayout->addWidget(timeLabel, 0, 2);
    opLayout->addWidget(TimePk_, 0, 3);
    auto* buttons = new QHBoxLayout;
    for (auto [name, text] :
         {std::pair{"BtnAdd", "加载数据"}, std::pair{"BtnEdit", "编辑"},
          std::pair{"btnCopy", "复制"}, std::pair{"BtnDel", "删除"}, std::pair{"BtnOutput", "输出"},
          std::pair{"CombineBtn", "压力合并"}}) {
        buttons->addWidget(MakeButton(operations, name, text));
    }
    buttons->addStretch(1);
    QPushButton* draw = MakeButton(operations, "btnDraw", "绘图");
    buttons->addWidget(draw);
    opLayout->addLayout(buttons, 1, 0, 1, 5);
    opLayout->setColumnStretch(4, 1);
    layout->addWidget(operations);

    connect(Button("BtnRight"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnRightClick);
    connect(Button("BtnRightAll"), &QPushButton::clicked, this,
            &TTestDataManagerFrm::BtnRightAllClick);
    connect(Button("BtnLeft"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnLeftClick);
    connect(Button("BtnLeftAll"), &QPushButton::clicked, this,
            &TTestDataManagerFrm::BtnLeftAllClick);
    connect(Button("BtnAdd"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnAddClick);
    connect(Button("BtnEdit"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnEditClick);
    connect(Button("btnCopy"), &QPushButton::clicked, this, &TTestDataManagerFrm::btnCopyClick);
    connect(Button("BtnDel"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnDelClick);
    connect(Button("BtnOutput"), &QPushButton::clicked, this, &TTestDataManagerFrm::BtnOutputClick);
    connect(draw, &QPushButton::clicked, this, &TTestDataManagerFrm::btnDrawClick);
    connect(Button("CombineBtn"), &QPushButton::clicked, this,
            &TTestDataManagerFrm::CombineBtnClick);
    connect(LeftTree_, &QTreeWidget::itemSelectionChanged, this,
            &TTestDataManagerFrm::LeftTreeSelectionChanged);
    connect(RightTree_, &QTreeWidget::itemSelectionChanged, this,
            &TTestDataManagerFrm::UpdateButtons);
    // The trees have no signal for gaining the focus, so their events are watched in eventFilter
    // instead.
    LeftTree_->installEventFilter(this);
    RightTree_->installEventFilter(this);
    resize(760, 520);

    // The pickers show the stored test date and start time.
    TCalendarDate date{DatePk_->date().year(), DatePk_->date().month(), DatePk_->date().day()};
    TClockTime time{TimePk_->time().hour(), TimePk_->time().minute(), TimePk_->time().second()};
    // The pickers' own values, the current date and time, go in as the starting point, so a value
    // the call leaves alone keeps showing the present.
    Logic_->ReadStoredDate(date, time);
    DatePk_->setDate(QDate(date.Year, date.Month, date.Day));
    TimePk_->setTime(QTime(time.Hour, time.Minute, time.Second));
}

TTestDataManagerFrm::~TTestDataManagerFrm() = default;

// Searches the window's children at any depth and gives null when no button has the name. Callers
// use the result unchecked, so the name must match exactly, capitals included: "btnCopy" but
// "BtnEdit".
QPushButton* TTestDataManagerFrm::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

// The logic is brought up to date before the trees are drawn from it. This happens at every
// showing, so a window that is hidden and shown again does not keep old rows.
void TTestDataManagerFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    Logic_->Show();
    BuildTrees();
}

// Only takes note of the focus and passes the event on, so the tree still handles it. Other
// widgets gaining the focus leave Focus_ as it was, which is how a click on a button still knows
// the tree it refers to.
bool TTestDataManagerFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == LeftTree_) {
            LeftTreeEnter();
        } else if (watched == RightTree_) {
            RightTreeEnter();
        }
    }
    return TLanguageFrm::eventFilter(watched, event);
}

void TTestDataManagerFrm::LeftTreeEnter() {
    Focus_ = TManagerFocus::SourceTree;
    UpdateButtons();
}

void TTestDataManagerFrm::RightTreeEnter() {
    Focus_ = TManagerFocus::LoadedTree;
    UpdateButtons();
}

void TTestDataManagerFrm::LeftTreeSelectionChanged() {
    UpdateButtons();
}

// Unlike BuildTrees alone, which redraws what the logic already holds, this has the logic refresh
// first.
void TTestDataManagerFrm::RefreshTrees() {
    Logic_->RefreshTrees();
    BuildTrees();
}

// Discards and recreates the rows of both trees, so row pointers taken before the call are dead
// after it, and selection and current row are lost.
void TTestDataManagerFrm::BuildTrees() {
    // Clearing a tree would otherwise report a changed selection and run UpdateButtons on
    // half-built trees. The single call at the end replaces those signals.
    const QSignalBlocker leftBlock(LeftTree_);
    const QSignalBlocker rightBlock(RightTree_);
    LeftTree_->clear();
    for (const TManagerSource& source : Logic_->Sources()) {
        auto* node = new QTreeWidgetItem(LeftTree_);
        node->setText(tcName, ToQString(source.Name));
        for (const TManagerDataSet& set : source.DataSets) {
            // The parent node owns the new row, and clearing the tree deletes both.
            FillSetColumns(*new QTreeWidgetItem(node), set, false);
        }
    }
    LeftTree_->expandAll();
    RightTree_->clear();
    for (const TManagerDataSet& set : Logic_->LoadedSets()) {
        // Loaded sets are top-level rows without a parent, so the top-level count of this tree is
        // the number of loaded sets.
        auto* node = new QTreeWidgetItem(RightTree_);
        FillSetColumns(*node, set, true);
        node->setIcon(tcName, CodeIcon(set.ParamCode));
    }
    UpdateButtons();
}

// Turns rows into names that outlive a rebuild. A set with table "T1" under source "Well A" gives
// {"Well A", "T1"}; the source row itself gives {"Well A", ""}, the empty table marking the whole
// source.
std::vector<TManagerNode> TTestDataManagerFrm::SelectedSourceNodes() const {
    std::vector<TManagerNode> nodes;
    for (QTreeWidgetItem* item : LeftTree_->selectedItems()) {
        if (item->parent()) {
            nodes.push_back({ToUtf8(item->parent()->text(tcName)), ToUtf8(item->text(tcTable))});
        } else {
            nodes.push_back({ToUtf8(item->text(tcName)), {}});
        }
    }
    return nodes;
}

// Selected and Focused both describe the source tree, whichever tree Focus names. The focused row
// is the current one, which need not be selected; without a current row Focused keeps its default.
TManagerSelection TTestDataManagerFrm::Selection() const {
    TManagerSelection s;
    s.Focus = Focus_;
    s.Selected = SelectedSourceNodes();
    if (QTreeWidgetItem* item = LeftTree_->currentItem()) {
        s.Focused = item->parent() ? TManagerNode{ToUtf8(item->parent()->text(tcName)),
                                                  ToUtf8(item->text(tcTable))}
                                   : TManagerNode{ToUtf8(item->text(tcName)), {}};
    }
    return s;
}

void TTestDataManagerFrm::UpdateButtons() {
    const TManagerButtons b = Logic_->Buttons(Selection());
    const auto set = [this](const char* name, const std::optional<bool>& on) {
        // An empty optional means the logic has no say on this button, which then keeps its
        // present state; false disables it.
        if (on) {
            Button(name)->setEnabled(*on);
        }
    };
    set("BtnRight", b.Load);
    set("BtnEdit", b.Edit);
    set("btnCopy", b.Copy);
    set("BtnDel", b.Delete);
    set("BtnOutput", b.Export);
    set("btnDraw", b.Draw);
    // The conversion is a condensate well's, on one data set of the source tree.
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    // With no session or no document the kind becomes -1, which matches neither 8 nor 9, so the
    // menu stays hidden.
    const int fluid = doc ? doc->FluidKind() : -1;
    const bool condensate = ConvertWellhead_ && (fluid == 8 || fluid == 9);
    PressureMenu_->menuAction()->setVisible(condensate);
    WellheadAction_->setVisible(condensate);
    const QTreeWidgetItem* item = LeftTree_->currentItem();
    // A row with a parent is a data set; on a source row the action is visible but disabled.
    WellheadAction_->setEnabled(condensate && item && item->parent());
}

// The menu depends on whether a conversion is set, so the state is worked out again at once. An
// empty function hides the menu.
void TTestDataManagerFrm::SetWellheadConversion(TWellheadConversion conversion) {
    ConvertWellhead_ = std::move(conversion);
    UpdateButtons();
}

void TTestDataManagerFrm::WellheadConversionClick() {
    const QTreeWidgetItem* item = LeftTree_->currentItem();
    if (!ConvertWellhead_ || !item || !item->parent()) {
        return;
    }
    // The last argument tells the conversion whether any set is loaded. The table name is copied
    // out of the row here, since the rebuild below deletes the row.
    ConvertWellhead_(this, ToUtf8(item->text(tcTable)), RightTree_->topLevelItemCount() > 0);
    // The new data set, when one was added.
    Logic_->Show();
    BuildTrees();
}

void TTestDataManagerFrm::BtnRightClick() {
    const std::vector<TManagerNode> nodes = SelectedSourceNodes();
    if (!nodes.empty()) {
        Logic_->Load(nodes);
        BuildTrees();
    }
}

void TTestDataManagerFrm::BtnRightAllClick() {
    Logic_->LoadAll();
    BuildTrees();
}

// Loaded rows are identified by table name alone. The names are collected before the call, and
// with nothing selected neither the logic nor the trees are touched.
void TTestDataManagerFrm::BtnLeftClick() {
    std::vector<std::string> tables;
    for (QTreeWidgetItem* item : RightTree_->selectedItems()) {
        tables.push_back(ToUtf8(item->text(tcTable)));
    }
    if (!tables.empty()) {
        Logic_->Remove(tables);
        BuildTrees();
    }
}

void TTestDataManagerFrm::BtnLeftAllClick() {
    Logic_->RemoveAll();
    BuildTrees();
}

// Runs the input window for new data when editSource is null, otherwise for the named source. If
// that source cannot be prepared, the window is destroyed without having been shown.
void TTestDataManagerFrm::RunReception(const std::string* editSource) {
    std::unique_ptr<TTestDataInputFrm> window =
        MakeReception_ ? MakeReception_(this) : std::make_unique<TTestDataInputFrm>(Session_, this);
    if (editSource && !window->PrepareEdit(*editSource)) {
        return;
    }
    // Redraws the trees each time data is stored, while the input window is still open, rather
    // than once after it closes.
    connect(window.get(), &TTestDataInputFrm::DataStored, this, [this] {
        Logic_->Show();
        BuildTrees();
    });
    window->exec();
    window.reset();
    LeftTree_->setFocus();
    // Called directly because setFocus sends no focus event when the tree already has the focus;
    // Focus_ is then still set to the source tree.
    LeftTreeEnter();
}

void TTestDataManagerFrm::BtnAddClick() {
    RunReception(nullptr);
}

void TTestDataManagerFrm::BtnEditClick() {
    // Without a source to edit the result is empty and no window opens. The pointer passed on
    // stays valid because source lives until RunReception returns.
    if (const auto source = Logic_->EditSource(SelectedSourceNodes())) {
        RunReception(&*source);
    }
}

void TTestDataManagerFrm::btnCopyClick() {
    if (Logic_->Copy(SelectedSourceNodes())) {
        BuildTrees();
    }
}

void TTestDataManagerFrm::BtnDelClick() {
    // Takes the full selection, focus included, unlike the neighbouring handlers that pass just
    // the selected nodes.
    Logic_->Delete(Selection());
    BuildTrees();
}

void TTestDataManagerFrm::BtnOutputClick() {
    const std::vector<TManagerNode> nodes = SelectedSourceNodes();
    if (nodes.empty()) {
        return;
    }
    // Cancelling the file dialog yields no file name, and nothing is exported.
    if (const auto file = AskSaveFile(this, ToQString(Msg("message3132")),
                                      ToQString(Msg("message5913")), QStringLiteral("txt"))) {
        Logic_->Export(nodes, *file);
    }
}

// Goes through four gates: enough pressure sets, a confirmation, an accepted order dialog and a
// successful merge. Stopping at any of them leaves the trees as they are.
void TTestDataManagerFrm::CombineBtnClick() {
    const std::vector<TManagerDataSet> sets = Logic_->PressureSets(SelectedSourceNodes());
    // Counts the pressure sets the logic finds in the selection, not the selected rows: three rows
    // with one pressure set among them still end here with a message.
    if (sets.size() < 2) {
        Prompt_->Inform(Msg("message4845"));
        return;
    }
    if (!Prompt_->AskOkCancel(Msg("message331"), Msg("message16")))
        return;
    TPressCombineFrm order(this);
    for (const TManagerDataSet& set : sets)
        order.AddRow(set.SourceFile, set.TableName);
    // The hook sees the dialog after its rows are filled and before it opens, so it can still
    // change what the dialog will show.
    if (OnCombineOrder)
        OnCombineOrder(order);
    if (order.exec() != QDialog::Accepted)
        return;
    // The table names are read from the dialog after it is accepted, not from the list it was
    // filled with, so the merge follows the dialog's order.
    if (Logic_->Combine(order.TableNames()))
        BuildTrees();
}

void TTestDataManagerFrm::btnDrawClick() {
    const QDate d = DatePk_->date();
    const QTime t = TimePk_->time();
    const TGoOnResult result =
        Logic_->GoOn({d.year(), d.month(), d.day()}, {t.hour(), t.minute(), t.second()});
    // The main window's actions are updated whatever the result, and before accept closes this
    // window. Without a main window the step is skipped; a result other than Proceed leaves this
    // window open.
    if (Main_) {
        Main_->UpdateActions();
    }
    // The main window opens pre-processing when this window is accepted.
    if (result == TGoOnResult::Proceed) {
        accept();
    }
}

} // namespace tavix
