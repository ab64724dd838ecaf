/*
 * Builds three modal dialogs that collect choices for gauge data columns and tables. The
 * column-property and transform dialogs keep the user's input in their widgets, read it back on OK
 * and pass it to a callback given at construction; they close only when that callback returns
 * true, so a refusal leaves the input on screen. The merge-order dialog applies nothing itself:
 * its caller fills it with AddRow, and TableNames gives the order the rows ended up in. A shared
 * helper lays out the button row and leaves Help and OK for each dialog to connect.
 */
#include "tavix/ui/gaugedata/ColumnDialogs.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix {
namespace {

// The values are the column positions in List_, so their order must match the header labels and
// the fields of TColumnPropertyRow as Row() fills them.
enum TListColumn { kName, kUnit, kCode, kFactor };

// Auto-default is switched off because QDialog otherwise lets Enter press a push button: finishing
// a number or a unit with Enter would then also trigger one of the dialog's actions.
QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The dialog is the Qt parent and owns the buttons; these pointers only let the caller connect
// Help and OK, as Cancel is connected already.
struct TButtonRow {
    QPushButton* Help;
    QPushButton* Ok;
    QPushButton* Cancel;
};

// Help on the left, OK and Cancel on the right, below the dialog's content;
// Cancel rejects.
TButtonRow AddButtonRow(QDialog* dialog, QBoxLayout* layout, const char* help, const char* ok,
                        const char* cancel) {
    auto* row = new QHBoxLayout;
    TButtonRow buttons{Button(dialog, help, "帮  助"), Button(dialog, ok, "确 定"),
                       Button(dialog, cancel, "取 消")};
    row->addWidget(buttons.Help);
    row->addStretch(1);
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    layout->addLayout(row);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

// The unit cell of the column-property list: a fixed drop-down of the units of
// the row's parameter; choosing one writes its factor into the row.
class TUnitDelegate : public QStyledItemDelegate {
public:
    // The form is also the Qt parent. The view does not take ownership of a delegate, so without a
    // parent nothing would delete it.
    TUnitDelegate(TTestDataColumnPropertiesFrm& form, std::string language)
        : QStyledItemDelegate(&form), Form_(form), Language_(std::move(language)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // The list is read anew for each edit because every row has its own parameter. The combo
        // box gets the entries in the same order, so a box index is also an index into Choices_.
        Choices_ = ReadUnitChoices(Form_.Row(index.row()).Code, Language_);
        if (Choices_.empty()) {
            // Without an editor the cell simply does not open, so a parameter that has no unit
            // choices keeps its unit.
            return nullptr;
        }
        auto* box = new QComboBox(parent);
        for (const TUnitChoice& choice : Choices_) {
            box->addItem(ToQString(choice.Label));
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a unit that is not in the list; the maximum turns that into 0, so
        // the box opens on the first choice instead of blank.
        box->setCurrentIndex(std::max(box->findText(index.data().toString()), 0));
    }
    // Goes through the form rather than the model, because the unit label and its factor are in
    // two cells and must change together. The range check covers the index -1 of a box with no
    // selection.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        const int k = static_cast<QComboBox*>(editor)->currentIndex();
        if (k >= 0 && k < static_cast<int>(Choices_.size())) {
            Form_.ChooseUnit(index.row(), Choices_[static_cast<size_t>(k)]);
        }
    }

private:
    TTestDataColumnPropertiesFrm& Form_;
    std::string Language_;
    // The choices behind the editor opened last. It is mutable because createEditor, which fills
    // it, is a const override.
    mutable std::vector<TUnitChoice> Choices_;
};

} // namespace

// ---- Column properties

TTestDataColumnPropertiesFrm::TTestDataColumnPropertiesFrm(std::vector<TColumnPropertyRow> rows,
                                                           const TDataColumn& column,
                                                           std::string language, TApply apply,
                                                           QWidget* parent)
    : TLanguageFrm(parent), Language_(std::move(language)), Apply_(std::move(apply)) {
    // The list holds all state of the dialog: the rows are copied into its cells and later read
    // back from there, so the two hidden columns for code and factor must stay filled although the
    // user never sees them.
    setObjectName(QStringLiteral("TestDataColumnPropertiesFrm"));
    setWindowTitle(QStringLiteral("设置列属性"));
    auto* layout = new QVBoxLayout(this);
    List_ = new QTreeWidget(this);
    List_->setObjectName(QStringLiteral("DataFormatTreeList"));
    List_->setRootIsDecorated(false);
    List_->setColumnCount(4);
    const bool english = Language_ == "english";
    List_->setHeaderLabels({english ? QStringLiteral("Parameter name") : QStringLiteral("参数名称"),
                            english ? QStringLiteral("Unit") : QStringLiteral("单位"),
                            QStringLiteral("Param No."), QStringLiteral("Proportion")});
    List_->setColumnHidden(kCode, true);
    List_->setColumnHidden(kFactor, true);
    List_->setItemDelegateForColumn(kUnit, new TUnitDelegate(*this, Language_));
    List_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    for (const TColumnPropertyRow& row : rows) {
        auto* item = new QTreeWidgetItem(List_);
        item->setText(kName, ToQString(row.Name));
        item->setText(kUnit, ToQString(row.Unit));
        item->setText(kCode, ToQString(row.Code));
        item->setText(kFactor, ToQString(row.Factor));
        // The flag covers the whole item. In the unit column the delegate offers the drop-down; a
        // name can be typed over, and Row() returns it as typed.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // The row of the column's present parameter shows the column's own name, unit and proportion
    // instead of the listed ones, so that pressing OK at once keeps them. If no row matches,
    // topLevelItem returns null for an index outside the list and the rows stay as given.
    const int current = FindRowByCode(rows, column.ParamCode);
    if (QTreeWidgetItem* item = List_->topLevelItem(current)) {
        item->setText(kName, ToQString(column.ParamName));
        item->setText(kUnit, ToQString(column.UnitName));
        item->setText(kFactor, ToQString(FormatGeneral(column.Proportion)));
        List_->setCurrentItem(item);
    }
    List_->resizeColumnToContents(kName);
    layout->addWidget(List_);
    const TButtonRow buttons = AddButtonRow(this, layout, "HelpBtn", "OkBtn", "CancelBtn");
    OkBtn_ = buttons.Ok;
    connect(buttons.Help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "215.htm"); });
    connect(OkBtn_, &QPushButton::clicked, this, &TTestDataColumnPropertiesFrm::OkBtnClick);
    connect(List_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        // A double click on the unit cell opens its drop-down, so it must not count as OK; on any
        // other cell it does.
        if (column != kUnit) {
            OkBtnClick();
        }
    });
    resize(360, 380);
}

// Reads the cells, so it includes units chosen and names typed since the dialog opened. An index
// outside the list gives a row of empty strings.
TColumnPropertyRow TTestDataColumnPropertiesFrm::Row(int index) const {
    const QTreeWidgetItem* item = List_->topLevelItem(index);
    if (!item) {
        return {};
    }
    return {ToUtf8(item->text(kName)), ToUtf8(item->text(kUnit)), ToUtf8(item->text(kCode)),
            ToUtf8(item->text(kFactor))};
}

// Label and factor are written as a pair; a label changed alone would leave the hidden factor of
// the former unit to be applied on OK.
void TTestDataColumnPropertiesFrm::ChooseUnit(int index, const TUnitChoice& choice) {
    if (QTreeWidgetItem* item = List_->topLevelItem(index)) {
        item->setText(kUnit, ToQString(choice.Label));
        item->setText(kFactor, ToQString(choice.Factor));
    }
}

void TTestDataColumnPropertiesFrm::OkBtnClick() {
    // With no current item the index is -1 and OK does nothing.
    const int index = List_->indexOfTopLevelItem(List_->currentItem());
    if (index < 0) {
        return;
    }
    if (Apply_(Row(index))) {
        accept();
    }
}

// ---- Data transform

TDataChangeFrm::TDataChangeFrm(const std::vector<std::string>& columnTitles, int rowCount,
                               TTransform transform, QWidget* parent)
    : TLanguageFrm(parent), Transform_(std::move(transform)) {
    // Choices_ keeps the radio buttons in the order of the titles; Button1Click derives the column
    // number from that position.
    setObjectName(QStringLiteral("DataChangeFrm"));
    setWindowTitle(QStringLiteral("数据变换"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("变换内容"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupLayout = new QVBoxLayout(group);
    for (const std::string& title : columnTitles) {
        auto* choice = new QRadioButton(ToQString(title), group);
        groupLayout->addWidget(choice);
        Choices_.push_back(choice);
    }
    if (!Choices_.empty()) {
        Choices_[0]->setChecked(true);
    }
    layout->addWidget(group);

    auto* rows = new QGridLayout;
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    First_ = new QSpinBox(this);
    First_->setObjectName(QStringLiteral("SpinEdit1"));
    Last_ = new QSpinBox(this);
    Last_->setObjectName(QStringLiteral("SpinEdit2"));
    for (QSpinBox* box : {First_, Last_}) {
        // The range is at least 1 to 1, even for a table without rows. It has to be set before the
        // values, since a spin box clamps a value to its current range.
        box->setRange(1, std::max(rowCount, 1));
    }
    First_->setValue(1);
    Last_->setValue(std::max(rowCount, 1));
    rows->addWidget(label("Label1", "初始行："), 0, 0);
    rows->addWidget(First_, 0, 1);
    rows->addWidget(label("Label2", "末值行："), 0, 2);
    rows->addWidget(Last_, 0, 3);
    layout->addLayout(rows);
    // Ordering waits until editing is finished; done on each keystroke, it could exchange the two
    // boxes while a number is half typed.
    connect(First_, &QSpinBox::editingFinished, this, &TDataChangeFrm::OrderRows);
    connect(Last_, &QSpinBox::editingFinished, this, &TDataChangeFrm::OrderRows);

    // a over b, then X to the power c, then + d.
    auto* formula = new QGridLayout;
    const char* names[4] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    // The defaults leave the data unchanged: 1/1, power 1, plus 0 gives X again.
    const char* defaults[4] = {"1", "1", "1", "0"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(QString::fromLatin1(defaults[i]), this);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setMaximumWidth(70);
        // The position in Coefficients_ is the argument order of Transform_: a, b, c, d. The
        // fields have no validator, so the callback receives the text just as typed.
        Coefficients_.push_back(edit);
    }
    auto* bar = new QLabel(QStringLiteral("—————"), this);
    formula->addWidget(Coefficients_[0], 0, 0, Qt::AlignHCenter);
    formula->addWidget(bar, 1, 0, Qt::AlignHCenter);
    formula->addWidget(Coefficients_[1], 2, 0, Qt::AlignHCenter);
    formula->addWidget(new QLabel(QStringLiteral("X"), this), 1, 1);
    formula->addWidget(Coefficients_[2], 0, 2);
    formula->addWidget(new QLabel(QStringLiteral("+"), this), 1, 3);
    formula->addWidget(Coefficients_[3], 1, 4);
    layout->addLayout(formula);

    const TButtonRow buttons = AddButtonRow(this, layout, "Button3", "Button1", "Button2");
    connect(buttons.Help, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "1.1数据变换.html"); });
    connect(buttons.Ok, &QPushButton::clicked, this, &TDataChangeFrm::Button1Click);
}

void TDataChangeFrm::OrderRows() {
    int first = First_->value();
    int last = Last_->value();
    OrderIntegerPair(first, last);
    First_->setValue(first);
    Last_->setValue(last);
}

void TDataChangeFrm::Button1Click() {
    // Repeated here so that the range passed on has been through the ordering whichever widget was
    // used last.
    OrderRows();
    // Columns count from 1, and 0 means none is chosen: with the second radio button checked, i is
    // 1 and column is 2. A dialog built without titles stays at 0, and OK then does nothing.
    int column = 0;
    for (size_t i = 0; i < Choices_.size(); ++i) {
        if (Choices_[i]->isChecked()) {
            column = static_cast<int>(i) + 1;
        }
    }
    if (column > 0 &&
        Transform_(column, First_->value(), Last_->value(), ToUtf8(Coefficients_[0]->text()),
                   ToUtf8(Coefficients_[1]->text()), ToUtf8(Coefficients_[2]->text()),
                   ToUtf8(Coefficients_[3]->text()))) {
        accept();
    }
}

// ---- Merge order

TPressCombineFrm::TPressCombineFrm(QWidget* parent) : TLanguageFrm(parent) {
    // Starts with an empty list; the caller adds the rows before showing the dialog.
    setObjectName(QStringLiteral("PressCombineFrm"));
    setWindowTitle(QStringLiteral("压力合并"));
    auto* layout = new QVBoxLayout(this);
    List_ = new QTreeWidget(this);
    List_->setObjectName(QStringLiteral("TreeList"));
    List_->setRootIsDecorated(false);
    if (ActiveLanguage() == "english") {
        List_->setHeaderLabels(
            {QStringLiteral("File name"), QStringLiteral("Table name"), QStringLiteral("Order")});
    } else {
        List_->setHeaderLabels(
            {QStringLiteral("文件名称"), QStringLiteral("表名称"), QStringLiteral("调整")});
    }
    layout->addWidget(List_);
    // Its help button has nothing to open.
    const TButtonRow buttons = AddButtonRow(this, layout, "Button3", "Button1", "Button2");
    // OK only closes the dialog with Accepted; the caller then asks for TableNames().
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 300);
}

// The item is created inside List_ because setItemWidget works only on an item that is already in
// the tree. The tree then owns the cell with its two buttons.
void TPressCombineFrm::AddRow(const std::string& fileName, const std::string& tableName) {
    auto* item = new QTreeWidgetItem(List_, {ToQString(fileName), ToQString(tableName)});
    auto* cell = new QWidget(List_);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    for (const bool up : {true, false}) {
        auto* button = new QToolButton(cell);
        button->setText(up ? QStringLiteral("↑") : QStringLiteral("↓"));
        row->addWidget(button);
        // The row is looked up when clicked: exchanges move the texts, not the
        // buttons.
        connect(button, &QToolButton::clicked, this, [this, item, up] {
            const int index = List_->indexOfTopLevelItem(item);
            up ? MoveUp(index) : MoveDown(index);
        });
    }
    List_->setItemWidget(item, 2, cell);
}

// Returns column 1 from top to bottom, which is the order the user arranged.
std::vector<std::string> TPressCombineFrm::TableNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < List_->topLevelItemCount(); ++i) {
        names.push_back(ToUtf8(List_->topLevelItem(i)->text(1)));
    }
    return names;
}

// Only the two text columns are swapped; the items stay in place, since taking one out of the tree
// would destroy its button cell. The buttons therefore belong to a position, not to a table:
// pressing the down arrow of the top row twice restores the original order.
void TPressCombineFrm::Exchange(int a, int b) {
    QTreeWidgetItem* x = List_->topLevelItem(a);
    QTreeWidgetItem* y = List_->topLevelItem(b);
    if (!x || !y) {
        return;
    }
    for (int c = 0; c < 2; ++c) {
        const QString text = x->text(c);
        x->setText(c, y->text(c));
        y->setText(c, text);
    }
}

// The top row has nothing above it, so its up arrow has no effect.
void TPressCombineFrm::MoveUp(int row) {
    if (row > 0) {
        Exchange(row, row - 1);
    }
}

void TPressCombineFrm::MoveDown(int row) {
    // Of three rows, row 2 is the last: 2 + 1 is not below 3, so nothing moves. The lower bound
    // keeps out -1, the index of an item that is not found.
    if (row >= 0 && row + 1 < List_->topLevelItemCount()) {
        Exchange(row, row + 1);
    }
}

} // namespace tavix
