/*
 * Lets the user edit a rate history in a grid, change its units, and enter the rate of a single
 * point. The rows, captions and units belong to a TRateHistoryEditor; the table model only passes
 * its contents to the view and the user's input back. Buttons change the editor first and then
 * reset the model, which makes the grid read everything again. Changes stay in the editor until OK
 * calls Store, and a new showing loads the table afresh. The point-rate dialog works without that
 * editor: Prepare fills it, and its accessors give the result after it is accepted.
 */
#include "tavix/ui/gaugedata/FlowHistoryForm.h"

#include "FormParts.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"

#include <QBrush>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {
namespace {

// A number field that takes real numbers written with a point.
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name) {
    // The C locale makes the point the decimal sign whatever the system's language is; NumberOf
    // reads with the same locale, so what the validator accepts is read the same way. The
    // validator belongs to the edit and goes with it.
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    return edit;
}

// Text that cannot be read, such as an empty field or a lone minus sign, counts as 0. Button1Click
// uses its own reader because it has to tell these cases apart.
double NumberOf(const QLineEdit* edit) {
    bool ok = false;
    const double x = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    return ok ? x : 0.0;
}

// A density field in g/cm3 with 6 decimals.
QDoubleSpinBox* MakeDensityEdit(QWidget* parent, const char* name) {
    auto* edit = new TNumberBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // QDoubleSpinBox rounds every value to its number of decimals, two by default; with that, a
    // density of 0.8765 would become 0.88.
    edit->setDecimals(6);
    edit->setRange(0, 100);
    edit->setSingleStep(0.01);
    return edit;
}

} // namespace

// ---- The grid's model

TRateHistoryTableModel::TRateHistoryTableModel(TRateHistoryEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), Editor_(editor) {}

// Cells have no children, so a valid parent has no rows. Without this check a view could take the
// table for a tree.
int TRateHistoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Editor_.RowCount();
}

int TRateHistoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRateColumnCount;
}

QVariant TRateHistoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Editor_.RowCount()) {
        return {};
    }
    const TRateGridRow& row = Editor_.Row(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // These two columns have no text: the first is drawn as a check box, and the second shows
        // only through the colours of its row.
        if (column == rcUsed || column == rcMarked) {
            return {};
        }
        return ToQString(Editor_.DisplayText(index.row(), column));
    case Qt::EditRole:
        // Editing starts from the cell's own text, not from DisplayText, which the editor prepares
        // for viewing.
        return ToQString(row.Cells.at(static_cast<size_t>(column)));
    case Qt::CheckStateRole:
        if (column == rcUsed) {
            return row.Used ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The mark belongs to the row, so every cell of it turns red with white text, whatever its
        // column.
        return row.Marked ? QBrush(QColor(0xF4, 0x43, 0x36)) : QVariant();
    case Qt::ForegroundRole:
        return row.Marked ? QBrush(Qt::white) : QVariant();
    default:
        return {};
    }
}

// Takes a check state for the used column and text for the others, matching flags(); any other
// combination is refused. False means that nothing changed, and then no signal is sent.
bool TRateHistoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= Editor_.RowCount()) {
        return false;
    }
    if (index.column() == rcUsed && role == Qt::CheckStateRole) {
        Editor_.SetUsed(index.row(), value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole && index.column() != rcUsed && index.column() != rcMarked) {
        // SetCell has the last word on the text, also for input that did not come through the
        // delegate's check.
        if (!Editor_.SetCell(index.row(), index.column(), ToUtf8(value.toString()))) {
            return false;
        }
    } else {
        return false;
    }
    // The whole row is announced, not just the edited cell, so that the view reads all its cells
    // again.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), kRateColumnCount - 1));
    return true;
}

// The marked column can be neither checked nor edited. Keep these rules in step with setData,
// which refuses what is not offered here.
Qt::ItemFlags TRateHistoryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == rcUsed) {
        flags |= Qt::ItemIsUserCheckable;
    } else if (index.column() != rcMarked) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant TRateHistoryTableModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return ToQString(Editor_.Caption(section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Called after the editor has changed its rows or units. A reset makes the view drop its selection
// and current cell, so a row number that is still needed must be read before it and focused again
// afterwards. The captions come from the editor too, so the header is announced as well.
void TRateHistoryTableModel::Reset() {
    beginResetModel();
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kRateColumnCount - 1);
}

// The check returns the reason for a refusal, or nothing when the text is fine. It keeps a
// reference to the editor, which must outlive the delegate.
TRateCellDelegate::TRateCellDelegate(const TRateHistoryEditor& editor, QObject* parent)
    : TCheckedCellDelegate(
          [&editor](const QModelIndex& index, const QString& text) -> std::optional<QString> {
              // An empty cell is 0, as SetCell takes it.
              const std::string typed = text.trimmed().isEmpty() ? "0" : ToUtf8(text);
              // Trimming serves only to recognise a blank cell: three spaces are checked as "0",
              // but " 12 " goes to the check with its spaces.
              if (const auto refusal = editor.CellRefusal(index.column(), typed)) {
                  return ToQString(*refusal);
              }
              return std::nullopt;
          },
          parent) {}

// The base class builds the editor, so its check applies to every column; only the flow-type
// column also gets a validator, for whole numbers.
QWidget* TRateCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = TCheckedCellDelegate::createEditor(parent, option, index);
    // Any text may be typed into a value cell (a validator would drop the keys
    // of "NaN" or "1e" without a word); the check refuses it with the reason.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && index.column() == rcFlowType) {
        edit->setValidator(new QIntValidator(edit));
    }
    return editor;
}

// ---- The editor

TFlowHistoryForm::TFlowHistoryForm(TDocumentSession* session, IMainWindow* main, QWidget* parent,
                                   IReceptionPrompt* prompt)
    : TLanguageFrm(parent), Main_(main) {
    setObjectName(QStringLiteral("FlowHistoryForm"));
    setWindowTitle(QStringLiteral("井流量变化数据编辑器-友情提示：注入井产量为负值"));
    // The prompt is optional. The form's own one is made before the editor, because the editor is
    // given a reference to it.
    if (!prompt) {
        OwnPrompt_ = std::make_unique<TBoxPrompt>(this);
        prompt = OwnPrompt_.get();
    }
    Prompt_ = prompt;
    Editor_ = std::make_unique<TRateHistoryEditor>(session, *prompt, ActiveLanguage());
    // Set before the first Load, which runs when the window is shown.
    Editor_->UnitSystem = ActiveUnitSystem();
    Model_ = new TRateHistoryTableModel(*Editor_, this);

    auto* layout = new QVBoxLayout(this);
    // How the rows read: each row ends a flow period and holds its rate.
    auto* convention = new QLabel(
        QStringLiteral(
            "每行为一个流动段的结束时间及该段的流量；第一行为开始时间，其流量不参与计算。"),
        this);
    convention->setObjectName(QStringLiteral("ConventionLbl"));
    convention->setWordWrap(true);
    layout->addWidget(convention);
    Tree_ = new QTableView(this);
    Tree_->setObjectName(QStringLiteral("Tree"));
    // Setting the model gives the view its selection model, so this has to come before the
    // selection signals are connected below.
    Tree_->setModel(Model_);
    Tree_->setItemDelegate(new TRateCellDelegate(*Editor_, Tree_));
    Tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree_->verticalHeader()->hide();
    Tree_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Tree_->horizontalHeader()->setSectionsClickable(true);
    // The columns beyond the shown ones remain in the model and are only hidden in this view.
    for (int c = kShownRateColumns; c < kRateColumnCount; ++c) {
        Tree_->setColumnHidden(c, true);
    }
    layout->addWidget(Tree_, 1);

    auto* units = new QHBoxLayout;
    units->addWidget(MakeButton(this, "QUnitBtn", "流量单位选择"));
    units->addWidget(MakeButton(this, "PUnitBtn", "压力单位选择"));
    units->addStretch(1);
    layout->addLayout(units);
    auto* buttons = new QHBoxLayout;
    // The first of each pair is the object name by which Button() finds the button again; renaming
    // one here means renaming it in the connections and in TreeSelectionChanged too.
    for (auto [name, text] : {std::pair{"AddBtn", "添加行"}, std::pair{"InsertBtn", "插入行"},
                              std::pair{"DelBtn", "删除行"}, std::pair{"ExportBtn", "数据导出"},
                              std::pair{"btnImport", "数据导入"}}) {
        buttons->addWidget(MakeButton(this, name, text));
    }
    buttons->addStretch(1);
    for (auto [name, text] : {std::pair{"HelpBtn", "帮助"}, std::pair{"OkBtn", "确定"},
                              std::pair{"CancelBtn", "取消"}}) {
        buttons->addWidget(MakeButton(this, name, text));
    }
    layout->addLayout(buttons);

    connect(Button("QUnitBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::QUnitBtnClick);
    connect(Button("PUnitBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::PUnitBtnClick);
    connect(Button("AddBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::AddBtnClick);
    connect(Button("InsertBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::InsertBtnClick);
    connect(Button("DelBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::DelBtnClick);
    connect(Button("ExportBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::ExportBtnClick);
    connect(Button("btnImport"), &QPushButton::clicked, this, &TFlowHistoryForm::btnImportClick);
    connect(Button("OkBtn"), &QPushButton::clicked, this, &TFlowHistoryForm::OkBtnClick);
    connect(Button("CancelBtn"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button("HelpBtn"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html"); });
    // A click on the rate or pressure caption is a shortcut to the matching unit button.
    connect(Tree_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == rcRate) {
            QUnitBtnClick();
        } else if (column == rcPressure) {
            PUnitBtnClick();
        }
    });
    connect(Tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFlowHistoryForm::TreeSelectionChanged);
    // A reset clears the selection without sending selectionChanged, so the buttons need this
    // signal as well; otherwise Insert and Delete would stay enabled with no row selected.
    connect(Model_, &QAbstractItemModel::modelReset, this, &TFlowHistoryForm::TreeSelectionChanged);
    TreeSelectionChanged();
    resize(620, 460);
}

// Members such as Editor_ are destroyed before the base class deletes the child widgets, so
// leaving the grid to Qt would let it outlive its data. An object deleted here leaves its parent's
// list of children and is not deleted twice.
TFlowHistoryForm::~TFlowHistoryForm() {
    // The grid and its model read the editor until they go (a cell still in
    // edit asks for the captions while the window hides): they go first.
    delete Tree_;
    delete Model_;
}

// Gives null for a name no button has, and the callers use the result without a check.
QPushButton* TFlowHistoryForm::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void TFlowHistoryForm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    // The table is read from the document at each showing.
    Editor_->Load();
    // Must follow Load, since the grid reads the new rows and captions during the reset.
    Model_->Reset();
}

// A cell can stay current after its row has been deselected, so both are required; -1 means there
// is no row to act on.
int TFlowHistoryForm::FocusedRow() const {
    const QModelIndex current = Tree_->currentIndex();
    return current.isValid() && Tree_->selectionModel()->isRowSelected(current.row(), {})
               ? current.row()
               : -1;
}

// Insert and Delete need a row to work on. The grid allows a single selection, so the count is 0
// or 1.
void TFlowHistoryForm::TreeSelectionChanged() {
    const bool one = Tree_->selectionModel()->selectedRows().size() == 1;
    Button("InsertBtn")->setEnabled(one);
    Button("DelBtn")->setEnabled(one);
}

// Needed after each reset that should leave the user on a row. The time cell becomes the current
// one, and selecting the row enables Insert and Delete through the selection signal.
void TFlowHistoryForm::FocusRow(int row) {
    Tree_->setFocus();
    Tree_->setCurrentIndex(Model_->index(row, rcTime));
    Tree_->selectRow(row);
}

void TFlowHistoryForm::QUnitBtnClick() {
    TSelectFlowHistoryForm dialog(*Editor_, TSelectFlowHistoryForm::TMode::Rate, this);
    // The dialog changes the editor itself, and only on OK; after Cancel there is nothing to read
    // again.
    if (dialog.exec() == QDialog::Accepted) {
        Model_->Reset();
    }
}

void TFlowHistoryForm::PUnitBtnClick() {
    TSelectFlowHistoryForm dialog(*Editor_, TSelectFlowHistoryForm::TMode::Pressure, this);
    if (dialog.exec() == QDialog::Accepted) {
        Model_->Reset();
    }
}

void TFlowHistoryForm::AddBtnClick() {
    Editor_->AddRow();
    Model_->Reset();
    // Counted after the row was added: with four rows now, row 3 gets the focus.
    FocusRow(Editor_->RowCount() - 1);
}

void TFlowHistoryForm::InsertBtnClick() {
    // The row is read first because the reset below clears the selection. Afterwards the same
    // index is focused, so an insertion at row 2 leaves the cursor on row 2.
    const int row = FocusedRow();
    if (row < 0) {
        return;
    }
    Editor_->InsertRow(row);
    Model_->Reset();
    FocusRow(row);
}

void TFlowHistoryForm::DelBtnClick() {
    const int row = FocusedRow();
    // The editor may decline to delete, and then the grid keeps its selection. After a deletion
    // nothing is selected, so the next one needs a new choice of row.
    if (row >= 0 && Editor_->DeleteRow(row)) {
        Model_->Reset();
    }
}

void TFlowHistoryForm::ExportBtnClick() {
    // No file means the user cancelled the choice, and nothing is written.
    if (const auto file = AskSaveFile(this, ToQString(Msg("message3132")),
                                      ToQString(Msg("message5912")), QStringLiteral("txt"))) {
        Editor_->Export(*file);
    }
}

void TFlowHistoryForm::btnImportClick() {
    if (const auto file =
            AskOpenFile(this, ToQString(Msg("message328")), ToQString(Msg("message5912")))) {
        Editor_->Import(*file);
        // The reset does not depend on how the import ended: the grid shows whatever rows the
        // editor holds now.
        Model_->Reset();
    }
}

void TFlowHistoryForm::OkBtnClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // When Store fails the window stays open with its rows. Only after it succeeds are the main
    // window's actions updated and the dialog accepted.
    if (!Editor_->Store()) {
        return;
    }
    if (Main_) {
        Main_->UpdateActions();
    }
    accept();
}

// ---- The unit dialog

TSelectFlowHistoryForm::TSelectFlowHistoryForm(TRateHistoryEditor& editor, TMode mode,
                                               QWidget* parent)
    : TLanguageFrm(parent), Editor_(editor), Mode_(mode) {
    // One dialog serves both quantities; the mode picks the captions, the unit list, the help page
    // and whether the density is shown.
    setObjectName(QStringLiteral("SelectFlowHistoryForm"));
    const bool rate = mode == TMode::Rate;
    setWindowTitle(ToQString(Msg(rate ? "message189" : "message191")));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    QLabel* label = MakeLabel(this, "labUnitName", "");
    label->setText(ToQString(Msg(rate ? "message190" : "message192")));
    Units_ = new QComboBox(this);
    Units_->setObjectName(QStringLiteral("cboxUnitName"));
    if (rate) {
        for (TRateUnit unit : RateUnits()) {
            // The entries are the unit texts themselves, and btnOkClick turns the chosen text back
            // into a unit. RateUnitText and RateUnitNamed must therefore agree on every spelling.
            Units_->addItem(ToQString(std::string(RateUnitText(unit))));
        }
    } else {
        for (TPressureUnit unit : PressureUnits()) {
            Units_->addItem(ToQString(std::string(PressureUnitText(unit))));
        }
    }
    // The unit the table shows now.
    Units_->setCurrentIndex(std::max(0, Units_->findText(ToQString(std::string(
                                            rate ? RateUnitText(editor.RateUnit())
                                                 : PressureUnitText(editor.PressureUnit()))))));
    row->addWidget(label);
    row->addWidget(Units_, 1);
    layout->addLayout(row);

    DensityPanel_ = new QWidget(this);
    DensityPanel_->setObjectName(QStringLiteral("pneMDU"));
    auto* density = new QHBoxLayout(DensityPanel_);
    density->setContentsMargins(0, 0, 0, 0);
    Density_ = MakeDensityEdit(DensityPanel_, "rnedtMD");
    density->addWidget(MakeLabel(DensityPanel_, "Label1", "密度:"));
    density->addWidget(Density_, 1);
    density->addWidget(MakeLabel(DensityPanel_, "Label2", "g/cm^3"));
    layout->addWidget(DensityPanel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = MakeButton(this, "btnOk", "确定");
    QPushButton* cancel = MakeButton(this, "btnExit", "取消");
    QPushButton* help = MakeButton(this, "Button3", "帮助");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, &TSelectFlowHistoryForm::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, Mode_ == TMode::Rate ? "28.htm" : "217.htm"); });
    // Connected only after the list is filled and its entry chosen, because filling a combo box
    // already sends this signal, at a time when the density panel does not exist yet. The direct
    // call below sets the first state instead.
    connect(Units_, &QComboBox::currentIndexChanged, this,
            &TSelectFlowHistoryForm::cboxUnitNameChange);
    cboxUnitNameChange();
}

// The density belongs to rates only. Each change of the unit puts the editor's density back into
// the field, so one typed before choosing the unit is replaced.
void TSelectFlowHistoryForm::cboxUnitNameChange() {
    const bool rate = Mode_ == TMode::Rate;
    DensityPanel_->setVisible(rate);
    if (rate) {
        Density_->setValue(Editor_.Density());
    }
}

void TSelectFlowHistoryForm::btnOkClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    const std::string text = ToUtf8(Units_->currentText());
    if (Mode_ == TMode::Rate) {
        if (const auto unit = RateUnitNamed(text)) {
            // A refused change keeps the dialog open with the density selected for retyping.
            if (!Editor_.ChangeRateUnit(*unit, Density_->value())) {
                Density_->setFocus();
                Density_->selectAll();
                return;
            }
        }
    } else if (const auto unit = PressureUnitNamed(text)) {
        // A pressure unit needs no second value and has no refusal to handle, so the dialog closes
        // right after it.
        Editor_.ChangePressureUnit(*unit);
    }
    accept();
}

// ---- The point-rate dialog

TINPutQForm::TINPutQForm(QWidget* parent, IReceptionPrompt* prompt) : TLanguageFrm(parent) {
    // Builds the fields and then calls Prepare with zeros, so that visibility and enabling are
    // consistent from the start; a caller passes the real point through Prepare before showing the
    // dialog.
    setObjectName(QStringLiteral("INPutQForm"));
    setWindowTitle(QStringLiteral("输入流量"));
    if (!prompt) {
        OwnPrompt_ = std::make_unique<TBoxPrompt>(this);
        prompt = OwnPrompt_.get();
    }
    Prompt_ = prompt;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    TimeEdt_ = MakeNumberEdit(this, "TimeEdt");
    FlowEdt_ = MakeNumberEdit(this, "FlowEdt");
    PressEdt_ = MakeNumberEdit(this, "PressEdt");
    GorEdt_ = MakeNumberEdit(this, "GOREdt");
    FwEdt_ = MakeNumberEdit(this, "FwEdt");
    FixedUnit_ = MakeLabel(this, "Label8", "m^3/d");
    Units_ = new QComboBox(this);
    Units_->setObjectName(QStringLiteral("cbxUnit"));
    for (TRateUnit unit : RateUnits()) {
        Units_->addItem(ToQString(std::string(RateUnitText(unit))));
    }
    auto* rateUnit = new QHBoxLayout;
    // The fixed label and the unit list share one place in the grid, and Prepare shows exactly one
    // of them.
    rateUnit->addWidget(FixedUnit_);
    rateUnit->addWidget(Units_);
    grid->addWidget(MakeLabel(this, "Label1", "该 点 时 间  ："), 0, 0);
    grid->addWidget(TimeEdt_, 0, 1);
    grid->addWidget(MakeLabel(this, "Label2", "h"), 0, 2);
    grid->addWidget(MakeLabel(this, "Label3", "该点之前流量 ："), 1, 0);
    grid->addWidget(FlowEdt_, 1, 1);
    grid->addLayout(rateUnit, 1, 2);
    grid->addWidget(MakeLabel(this, "Label4", "该 点 压 力  ："), 2, 0);
    grid->addWidget(PressEdt_, 2, 1);
    QLabel* pressureUnit = MakeLabel(this, "Label5", "MPa");
    grid->addWidget(pressureUnit, 2, 2);
    // The point's pressure in the unit system's pressure unit.
    PressureUnit_ = UnitOf("32.2", ActiveUnitSystem());
    if (!PressureUnit_.UnitLabel.empty()) {
        pressureUnit->setText(ToQString(PressureUnit_.UnitLabel));
    }
    grid->addWidget(MakeLabel(this, "Label6", "汽油比："), 3, 0);
    grid->addWidget(GorEdt_, 3, 1);
    grid->addWidget(MakeLabel(this, "Label7", "scf/STB"), 3, 2);
    grid->addWidget(MakeLabel(this, "Label9", "含水率："), 4, 0);
    grid->addWidget(FwEdt_, 4, 1);
    grid->addWidget(MakeLabel(this, "Label10", "小数"), 4, 2);
    layout->addLayout(grid);
    DensityPanel_ = new QWidget(this);
    DensityPanel_->setObjectName(QStringLiteral("panMD"));
    auto* density = new QHBoxLayout(DensityPanel_);
    density->setContentsMargins(0, 0, 0, 0);
    Density_ = MakeDensityEdit(DensityPanel_, "rnEdtMD");
    density->addWidget(MakeLabel(DensityPanel_, "Label11", "密度："));
    density->addWidget(Density_, 1);
    density->addWidget(MakeLabel(DensityPanel_, "Label12", "g/cm3"));
    layout->addWidget(DensityPanel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = MakeButton(this, "Button1", "确定");
    QPushButton* cancel = MakeButton(this, "Button2", "取消");
    QPushButton* help = MakeButton(this, "Button3", "帮助");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TINPutQForm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "210.htm"); });
    connect(Units_, &QComboBox::currentIndexChanged, this, &TINPutQForm::cbxUnitChange);
    Prepare(0, 0, 0, 0);
}

TINPutQForm::~TINPutQForm() = default;

// Sets the dialog up for one point. Time and pressure are given and therefore locked; the texts of
// the rate, gas-oil ratio and water cut fields are left as they are.
void TINPutQForm::Prepare(double time, double pressure, int fluidKind, double density) {
    StoredDensity_ = density;
    // Time() reads this text back, so the six decimals also limit the value returned: 2.5 is shown
    // as 2.500000.
    TimeEdt_->setText(ToQString(FormatFloatPattern("0.000000", time)));
    // Both to six decimals, so that the fields show the whole value.
    PressEdt_->setText(
        ToQString(FormatFloatPattern("0.000000", Show(PressureUnit_, pressure).Value())));
    TimeEdt_->setEnabled(false);
    PressEdt_->setEnabled(false);
    // Kinds 4 and 5 open the gas-oil ratio and water cut fields, always both together. Kinds 2 and
    // 3 affect only the choice of the rate unit below.
    const bool water = fluidKind == 4 || fluidKind == 5;
    GorEdt_->setEnabled(water);
    FwEdt_->setEnabled(water);
    const bool gas = fluidKind == 2 || fluidKind == 3;
    // The rate opens in the unit system's rate unit; a gas rate is m3/d unless
    // the unit system has another (Mscf/d), which the list then offers.
    const TRateUnit shown = RateUnitOfSystem(ActiveUnitSystem(), gas);
    // A gas rate in cubic metres shows the fixed label. With kind 2 and a system in Mscf/d, or
    // with a kind that is not gas, the list appears instead.
    const bool fixed = gas && shown == TRateUnit::CubicMetres;
    FixedUnit_->setVisible(fixed);
    Units_->setVisible(!fixed);
    Units_->setCurrentIndex(
        std::max(0, Units_->findText(ToQString(std::string(RateUnitText(shown))))));
    // Called directly because setCurrentIndex sends no signal when the index stays the same, while
    // the visibility of the list may have changed.
    cbxUnitChange();
}

void TINPutQForm::cbxUnitChange() {
    // isVisibleTo tells whether the list would appear once the dialog is open. isVisible would be
    // false here for as long as the dialog is not shown, as during Prepare.
    const bool tonnes = Units_->isVisibleTo(this) &&
                        RateUnitNamed(ToUtf8(Units_->currentText())) == TRateUnit::Tonnes;
    DensityPanel_->setVisible(tonnes);
    if (tonnes) {
        // Choosing tonnes starts from the density given to Prepare each time; a value typed
        // earlier is not kept.
        Density_->setValue(StoredDensity_);
    }
}

void TINPutQForm::Button1Click() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // A hidden list has no say: the fixed label stands for cubic metres whatever entry the list
    // holds.
    const TRateUnit unit =
        Units_->isVisibleTo(this)
            ? RateUnitNamed(ToUtf8(Units_->currentText())).value_or(TRateUnit::CubicMetres)
            : TRateUnit::CubicMetres;
    // Unlike NumberOf, this keeps unreadable text apart from a typed 0, so CheckPointRate can
    // treat a missing value differently.
    const auto read = [](const QLineEdit* edit) -> std::optional<double> {
        bool ok = false;
        const double x = QLocale::c().toDouble(edit->text().trimmed(), &ok);
        return ok ? std::optional(x) : std::nullopt;
    };
    TPointRateEntry entry;
    entry.Rate = read(FlowEdt_);
    entry.Unit = unit;
    entry.Density = Density_->value();
    // Tells the check whether the two locked or open fields count for this point.
    entry.WithGorAndWaterCut = GorEdt_->isEnabled() && FwEdt_->isEnabled();
    entry.Gor = read(GorEdt_);
    entry.WaterCut = read(FwEdt_);
    const TPointRateCheck check = CheckPointRate(entry);
    if (!check.Rate) {
        // Refused: the fields keep what was typed, and nothing is taken.
        Prompt_->Inform(GetMessageText(check.MessageKey, ActiveLanguage()));
        // The cast gives the chain of choices a common type, since the density is a spin box and
        // the others are line edits. The rate field takes every case not named.
        QWidget* field = check.Field == TPointRateField::Density ? static_cast<QWidget*>(Density_)
                         : check.Field == TPointRateField::Gor   ? GorEdt_
                         : check.Field == TPointRateField::WaterCut ? FwEdt_
                                                                    : FlowEdt_;
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->selectAll();
        } else {
            // The density is the only field here that is not a line edit.
            Density_->selectAll();
        }
        return;
    }
    // The checked rate replaces the typed one and the list returns to its first entry, so that
    // text and unit still agree and Rate() needs no unit. This relies on RateUnits() listing cubic
    // metres first. A rate already in cubic metres keeps its text as typed.
    if (unit != TRateUnit::CubicMetres) {
        FlowEdt_->setText(ToQString(FormatGeneral(*check.Rate)));
        Units_->setCurrentIndex(0);
    }
    accept();
}

double TINPutQForm::Time() const {
    return NumberOf(TimeEdt_);
}
// After the dialog is accepted this is in cubic metres, because Button1Click has rewritten the
// field if another unit was chosen.
double TINPutQForm::Rate() const {
    return NumberOf(FlowEdt_);
}
// Reverses the conversion made in Prepare, so the caller gets the pressure back in the internal
// unit, within the six decimals shown.
double TINPutQForm::Pressure() const {
    return Internal(PressureUnit_, TShownValue(NumberOf(PressEdt_)));
}
// Also readable when the field is locked; it then returns whatever text the field still holds,
// which is 0 from the start.
double TINPutQForm::Gor() const {
    return NumberOf(GorEdt_);
}
double TINPutQForm::WaterCut() const {
    return NumberOf(FwEdt_);
}

} // namespace tavix
