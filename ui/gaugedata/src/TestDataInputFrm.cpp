/*
 * Shows one record of received test data in an editable grid and lets the user import, edit,
 * convert, export and store it. The record lives in Input_; the grid's model keeps no copy of the
 * cells and reads them from the record whenever the view asks. Handlers therefore change the
 * record first and then call Refresh, which resets the model and reloads the fields, row limits
 * and enabled states. An import runs on Worker_ behind a modal progress window, and its result
 * enters the record only after the worker has ended. OkBtnClick finally stores the record and
 * closes the window.
 */
#include "tavix/ui/gaugedata/TestDataInputFrm.h"

#include "FormParts.h"

#include "tavix/core/MessageText.h"
#include "tavix/gaugedata/ColumnProperties.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/common/CheckedCellDelegate.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/gaugedata/ColumnDialogs.h"

#include <QAction>
#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace tavix {

// ---- The grid's model

TReceptionTableModel::TReceptionTableModel(TTestDataInput& input, QObject* parent)
    : QAbstractTableModel(parent), Input_(input),
      Caption_(ToQString(GetMessageText("message307", input.Language()))),
      AssignedCaption_(ToQString(GetMessageText("message5920", input.Language()))) {}

// The grid has HeaderRows more rows than the record, for the parameter names and units shown as
// ordinary cells on top. A valid parent means a cell is asked for children, and a table has none,
// hence 0.
int TReceptionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : HeaderRows + Input_.RowCount();
}

int TReceptionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Input_.ColumnCount();
}

QVariant TReceptionTableModel::data(const QModelIndex& index, int role) const {
    // The record can lose columns before Reset tells the view, so an index from the old layout may
    // still arrive here and must not reach GetColumn.
    if (!index.isValid() || index.column() >= Input_.ColumnCount()) {
        return {};
    }
    const TDataColumn& column = Input_.Columns().GetColumn(index.column());
    const int row = index.row();
    switch (role) {
    // Display and edit share one text, so an editor opens with exactly what the cell shows.
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (row < HeaderRows) {
            // Column 0 holds the row numbers and has neither parameter nor unit, so its header
            // cells show a blank.
            if (index.column() == 0) {
                return QStringLiteral(" ");
            }
            return ToQString(row == 0 ? column.ParamName : column.UnitName);
        }
        // Columns may hold fewer cells than the record has rows. With 10 rows and a column of 7
        // cells, grid rows HeaderRows + 7 to HeaderRows + 9 show an empty text instead of reading
        // past the column's end.
        return row - HeaderRows < column.GetCount() ? ToQString(column.Cell(row - HeaderRows))
                                                    : QString();
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // The header rows and the number column share one tint, which sets them apart from the
        // measured values.
        if (row < HeaderRows || index.column() == 0) {
            return QBrush(QColor(0xEC, 0xEF, 0xF4));
        }
        return {};
    case Qt::FontRole:
        if (row == 0) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

// Passes a typed text to the record, which has the last word: when EditCell refuses, false is
// returned, no change is signalled and the cell goes on showing the record's value. Only the
// edited cell is announced as changed.
bool TReceptionTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    // The record counts its rows from 1, below the header rows. The first data row has index.row()
    // == HeaderRows and becomes 1; the unit row just above it becomes 0. flags uses the same
    // conversion, and the two must stay alike.
    const int row = index.row() - HeaderRows + 1;
    if (!Input_.EditCell(row, index.column(), ToUtf8(value.toString()))) {
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

// Whether a cell can be edited is asked of the record each time, so a change in the record's state
// takes effect without any flag being kept here.
Qt::ItemFlags TReceptionTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && Input_.CanEditCell(index.row() - HeaderRows + 1, index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant TReceptionTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    // Only the horizontal captions are made here; other roles and the row header are left to the
    // base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) {
        return QStringLiteral("No.");
    }
    // Result columns have no caption: their properties are not to be changed.
    if (Input_.IsResultColumn(section)) {
        return QString();
    }
    // A column its caption or a click assigned says so (a click still changes it).
    const bool assigned =
        section < Input_.ColumnCount() && !Input_.Columns().GetColumn(section).NotUsed;
    return assigned ? AssignedCaption_ : Caption_;
}

// The record adds and removes rows and columns without telling the model, so the whole model is
// reset afterwards. A reset also clears the view's current cell, which is why handlers must read
// FocusedRow or FocusedColumn before they call Refresh.
void TReceptionTableModel::Reset() {
    beginResetModel();
    endResetModel();
}

// ---- Progress

TFastReadProgressFrm::TFastReadProgressFrm(TImportWorker& worker, QWidget* parent)
    : TLanguageFrm(parent), Worker_(worker) {
    setObjectName(QStringLiteral("FastReadProgressFrm"));
    setWindowTitle(QStringLiteral("数据读取中，请稍候..."));
    // The title bar is kept but has no close button. Escape still arrives at reject, the same way
    // as the cancel button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    Tip_ = MakeLabel(this, "TipLab", "");
    Tip_->setAlignment(Qt::AlignCenter);
    Bar_ = new QProgressBar(this);
    Bar_->setObjectName(QStringLiteral("ProgressBar"));
    // The bar counts in thousandths of the work, so its range does not depend on the size of the
    // import.
    Bar_->setRange(0, 1000);
    Cancel_ = MakeButton(this, "btnCancel", "取 消");
    layout->addWidget(Tip_);
    layout->addWidget(Bar_);
    layout->addWidget(Cancel_, 0, Qt::AlignHCenter);
    connect(Cancel_, &QPushButton::clicked, this, &TFastReadProgressFrm::reject);
    setMinimumWidth(380);
    // The import runs on a worker while this window shows: a scenario run waits for it.
    setProperty("WorkRunning", true);
}

// Runs on the window's own thread, through the queued calls StartImport posts. The bar gets done *
// 1000 / total in 64-bit arithmetic, so 3 of 8 gives 375; the label shows the two counts
// themselves.
void TFastReadProgressFrm::SetProgress(uint64_t done, uint64_t total) {
    // An unknown or empty total would divide by zero, so the bar and label keep their last state.
    if (total == 0) {
        return;
    }
    Bar_->setValue(static_cast<int>(done * 1000 / total));
    Tip_->setText(
        ToQString(Msg("message401") + "：" + std::to_string(done) + " / " + std::to_string(total)));
}

// Ends the modal loop in StartImport. Finished_ is set before the window closes, so that a reject
// arriving from then on closes it plainly and no longer asks about stopping.
void TFastReadProgressFrm::Finish() {
    Finished_ = true;
    setProperty("WorkRunning", false);
    accept();
}

// Cancel and Escape both end here. While the import runs, the window must not close, because
// StartImport still waits in exec and the worker's callbacks refer to this window.
void TFastReadProgressFrm::reject() {
    if (Finished_) {
        QDialog::reject();
        return;
    }
    // The stop flag is set only when the user agrees; the window closes when the
    // import has ended.
    Worker_.ConfirmStop([this] {
        return ShowMessageDialog(this, Msg("message260"), Msg("message16"), ActiveLanguage(),
                                 "MB_OKCANCEL") == IdOk;
    });
}

// ---- The window

// Long by design: the window's menus, preview table, boxes and buttons in the
// order it shows them; the reception itself is TTestDataInput's.
TTestDataInputFrm::TTestDataInputFrm(TDocumentSession* session, QWidget* parent,
                                     IReceptionPrompt* prompt)
    : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("TestDataInputFrm"));
    setWindowTitle(QStringLiteral("数据接收"));
    // Without a prompt from the caller, the window makes its own message boxes and owns them. A
    // prompt passed in stays the caller's and is used by reference, so it has to outlive the
    // record.
    if (!prompt) {
        OwnPrompt_ = std::make_unique<TBoxPrompt>(this);
        prompt = OwnPrompt_.get();
    }
    Input_ =
        std::make_unique<TTestDataInput>(session, *prompt, ActiveLanguage(), ActiveUnitSystem());
    // The model holds a reference to the record, so Input_ must exist first and must not be
    // replaced while the model is in use.
    Model_ = new TReceptionTableModel(*Input_, this);

    // The layout has to be set before BuildMenus, which attaches the menu bar through layout().
    auto* layout = new QVBoxLayout(this);
    BuildMenus();

    auto* preview = new QGroupBox(QStringLiteral("数据预览"), this);
    preview->setObjectName(QStringLiteral("GroupBox1"));
    auto* previewLayout = new QVBoxLayout(preview);
    DataTree_ = new QTableView(preview);
    DataTree_->setObjectName(QStringLiteral("DataTree"));
    DataTree_->setModel(Model_);
    // A typed value that is no number, or one outside its parameter's range, is
    // refused at its cell with the text kept (the record's CellRefusal).
    DataTree_->setItemDelegate(new TCheckedCellDelegate(
        [this](const QModelIndex& index, const QString& text) -> std::optional<QString> {
            if (const auto refusal = Input_->CellRefusal(index.column(), ToUtf8(text))) {
                return ToQString(*refusal);
            }
            // No refusal means the delegate may pass the text on to the model's setData.
            return std::nullopt;
        },
        DataTree_));
    DataTree_->verticalHeader()->hide();
    // Fixed row heights spare the view from measuring rows one by one, which matters for long
    // records.
    DataTree_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataTree_->verticalHeader()->setDefaultSectionSize(DataTree_->fontMetrics().height() + 8);
    DataTree_->horizontalHeader()->setDefaultSectionSize(90);
    // Column widths follow the header rows and the first rows only, so that a
    // long record is not measured whole.
    DataTree_->horizontalHeader()->setResizeContentsPrecision(40);
    DataTree_->setWordWrap(false);
    DataTree_->horizontalHeader()->setSectionsClickable(true);
    DataTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    DataTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    HeadMemo_ = new QPlainTextEdit(preview);
    HeadMemo_->setObjectName(QStringLiteral("HeadMemo"));
    HeadMemo_->setReadOnly(true);
    HeadMemo_->setMaximumHeight(70);
    HeadMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    previewLayout->addWidget(DataTree_, 1);
    previewLayout->addWidget(HeadMemo_);
    layout->addWidget(preview, 1);

    auto* settings = new QHBoxLayout;
    auto* fileGroup = new QGroupBox(this);
    fileGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* fileLayout = new QGridLayout(fileGroup);
    FileNameEdt_ = new QLineEdit(fileGroup);
    FileNameEdt_->setObjectName(QStringLiteral("FileNameEdt"));
    RowsEdt_ = new QLineEdit(fileGroup);
    RowsEdt_->setObjectName(QStringLiteral("RowsEdt"));
    // Display only: UpdateRowControls fills it from the record's row count.
    RowsEdt_->setEnabled(false);
    RowsEdt_->setMaximumWidth(90);
    fileLayout->addWidget(MakeLabel(fileGroup, "Label1", "文件名："), 0, 0);
    fileLayout->addWidget(FileNameEdt_, 0, 1);
    fileLayout->addWidget(MakeLabel(fileGroup, "Label2", "总行数："), 0, 2);
    fileLayout->addWidget(RowsEdt_, 0, 3);
    auto* rangeGroup = new QGroupBox(this);
    rangeGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto* rangeLayout = new QGridLayout(rangeGroup);
    StartRowEdt_ = new QSpinBox(rangeGroup);
    StartRowEdt_->setObjectName(QStringLiteral("StartRowEdt"));
    EndRowEdt_ = new QSpinBox(rangeGroup);
    EndRowEdt_->setObjectName(QStringLiteral("EndRowEdt"));
    rangeLayout->addWidget(MakeLabel(rangeGroup, "Label3", "初始行："), 0, 0);
    rangeLayout->addWidget(StartRowEdt_, 0, 1);
    rangeLayout->addWidget(MakeLabel(rangeGroup, "Label4", "末值行："), 0, 2);
    rangeLayout->addWidget(EndRowEdt_, 0, 3);
    settings->addWidget(fileGroup, 3);
    settings->addWidget(rangeGroup, 2);
    layout->addLayout(settings);

    auto* buttons = new QHBoxLayout;
    // MakeButton turns autoDefault off, so pressing Enter in a cell or field does not click one of
    // these buttons, OkBtn included.
    AddColBtn_ = MakeButton(this, "AddColBtn", "增加列");
    DeleteColBtn_ = MakeButton(this, "DeleteColBtn", "删除列");
    QPushButton* addRow = MakeButton(this, "AddRowBtn", "增加行");
    QPushButton* insertRow = MakeButton(this, "InsertRowBtn", "插入行");
    QPushButton* deleteRow = MakeButton(this, "DeleteRowBtn", "删除行");
    ImportDataBtn_ = MakeButton(this, "ImportDataBtn", "数据导入");
    QPushButton* change = MakeButton(this, "ChangeDataBtn", "数据变换");
    QPushButton* exportButton = MakeButton(this, "Button2", "数据导出");
    QPushButton* help = MakeButton(this, "Button3", "帮  助");
    QPushButton* ok = MakeButton(this, "OkBtn", "确 定");
    ok->setToolTip(QStringLiteral("确定入库"));
    QPushButton* cancel = MakeButton(this, "CancelBtn", "取 消");
    for (QPushButton* b : {AddColBtn_, DeleteColBtn_, addRow, insertRow, deleteRow, ImportDataBtn_,
                           change, exportButton}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(AddColBtn_, &QPushButton::clicked, this, &TTestDataInputFrm::AddColBtnClick);
    connect(DeleteColBtn_, &QPushButton::clicked, this, &TTestDataInputFrm::DeleteColBtnClick);
    connect(addRow, &QPushButton::clicked, this, &TTestDataInputFrm::AddRowBtnClick);
    connect(insertRow, &QPushButton::clicked, this, &TTestDataInputFrm::InsertRowBtnClick);
    connect(deleteRow, &QPushButton::clicked, this, &TTestDataInputFrm::DeleteRowBtnClick);
    connect(ImportDataBtn_, &QPushButton::clicked, this, [this] { AskImport(TImportKind::Any); });
    connect(change, &QPushButton::clicked, this, &TTestDataInputFrm::ChangeDataBtnClick);
    connect(exportButton, &QPushButton::clicked, this, &TTestDataInputFrm::ExportClick);
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "1.数据接收.html"); });
    connect(ok, &QPushButton::clicked, this, &TTestDataInputFrm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DataTree_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TTestDataInputFrm::DataTreeColumnHeaderClick);
    // textEdited fires for typing only, so the setText in Refresh does not write the name back
    // into the record.
    connect(FileNameEdt_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Input_->SetDataName(ToUtf8(text)); });
    // Unlike textEdited, valueChanged also fires when code sets the value. UpdateRowControls
    // therefore blocks the signals of both boxes while it loads them.
    connect(StartRowEdt_, &QSpinBox::valueChanged, this,
            [this](int value) { Input_->SetStartRowValue(value); });
    connect(EndRowEdt_, &QSpinBox::valueChanged, this,
            [this](int value) { Input_->SetEndRowValue(value); });

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu"));
    QAction* start = popup->addAction(QStringLiteral("设置起始行"));
    start->setObjectName(QStringLiteral("SetStartRowMenuItem"));
    QAction* end = popup->addAction(QStringLiteral("设置末值行"));
    end->setObjectName(QStringLiteral("EndRowMenu"));
    connect(start, &QAction::triggered, this, &TTestDataInputFrm::SetStartRowMenuItemClick);
    connect(end, &QAction::triggered, this, &TTestDataInputFrm::EndRowMenuClick);
    // The position comes in viewport coordinates, so it is mapped through the viewport; mapping
    // through the table itself would shift the menu by the height of the column header.
    connect(DataTree_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) {
        popup->popup(DataTree_->viewport()->mapToGlobal(at));
    });
    resize(900, 620);
}

// A running import is asked to stop and then waited for, so the worker has ended before the
// members it may work with are destroyed. The wait blocks until the worker reacts to the stop
// request.
TTestDataInputFrm::~TTestDataInputFrm() {
    Worker_.RequestStop();
    Worker_.Wait();
    // The grid lets go of its model before the record goes: hiding the dialog
    // later still asks the header for its captions.
    DataTree_->setModel(nullptr);
}

void TTestDataInputFrm::BuildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* data = bar->addMenu(QStringLiteral("数据操作"));
    data->setObjectName(QStringLiteral("N1"));
    N4_ = data->addMenu(QStringLiteral("数据导入"));
    N4_->setObjectName(QStringLiteral("N4"));
    QAction* text = N4_->addAction(QStringLiteral("文本导入"));
    text->setObjectName(QStringLiteral("N11"));
    QAction* excel = N4_->addAction(QStringLiteral("Excel导入"));
    excel->setObjectName(QStringLiteral("Excel1"));
    QAction* exportAction = data->addAction(QStringLiteral("数据导出"));
    exportAction->setObjectName(QStringLiteral("N5"));
    connect(text, &QAction::triggered, this, [this] { AskImport(TImportKind::Text); });
    connect(excel, &QAction::triggered, this, [this] { AskImport(TImportKind::Workbook); });
    connect(exportAction, &QAction::triggered, this, &TTestDataInputFrm::ExportClick);

    N3_ = bar->addMenu(QStringLiteral("压力计算"));
    N3_->setObjectName(QStringLiteral("N3"));
    QAction* n6 = N3_->addAction(QStringLiteral("中深压力校正"));
    n6->setObjectName(QStringLiteral("N6"));
    N7_ = N3_->addAction(QStringLiteral("井口压力折算"));
    N7_->setObjectName(QStringLiteral("N7"));
    QAction* n8 = N3_->addAction(QStringLiteral("液面压力折算"));
    n8->setObjectName(QStringLiteral("N8"));
    QAction* n12 = N3_->addAction(QStringLiteral("梯度计算"));
    n12->setObjectName(QStringLiteral("N12"));
    // Makes a slot from a parameterless tool of the record: it runs the tool and then refreshes
    // the window, whatever the outcome. The tool is captured by value because the slot outlives
    // this function.
    auto run = [this](void (TTestDataInput::*tool)()) {
        return [this, tool] {
            (Input_.get()->*tool)();
            Refresh();
        };
    };
    connect(n6, &QAction::triggered, this, run(&TTestDataInput::RunMidDepthCorrection));
    connect(n8, &QAction::triggered, this, run(&TTestDataInput::RunFluidLevelConversion));
    connect(n12, &QAction::triggered, this, run(&TTestDataInput::RunGradientCalculation));
    connect(N7_, &QAction::triggered, this, [this] {
        // With its two sub-items the item itself does nothing.
        if (!N7_->menu()) {
            Input_->RunWellheadConversion();
            Refresh();
        }
    });
    // Rebuilt at every opening, since the record decides whether the wellhead item has sub-items
    // and may have changed since the last time.
    connect(N3_, &QMenu::aboutToShow, this, &TTestDataInputFrm::RebuildWellheadMenu);
}

void TTestDataInputFrm::RebuildWellheadMenu() {
    // The old menu is detached before it is dropped, so N7_ never points at a deleted menu.
    // deleteLater leaves it alive until control is back in the event loop. Without this step, each
    // opening would leave another menu behind as a child of the window.
    if (QMenu* old = N7_->menu()) {
        N7_->setMenu(nullptr);
        old->deleteLater();
    }
    // With no menu attached, N7_ is a plain item again and its own handler runs the conversion.
    if (!Input_->WellheadSubItems()) {
        return;
    }
    auto* items = new QMenu(this);
    // Pairs the parameter whose name becomes the caption with the kind passed to
    // RunWellheadConversion: the item named after 32.10 comes first and runs kind 2, the one named
    // after 32.9 runs kind 1.
    for (const auto& [code, kind] : {std::pair{"32.10", 2}, std::pair{"32.9", 1}}) {
        QAction* item = items->addAction(ToQString(ReadParamName(code, ActiveLanguage())));
        // kind = kind copies the value into the slot; a structured binding cannot be captured by
        // its plain name before C++20.
        connect(item, &QAction::triggered, this, [this, kind = kind] {
            Input_->RunWellheadConversion(kind);
            Refresh();
        });
    }
    N7_->setMenu(items);
}

// The window owns the tools and the record gets only a plain pointer to them, so the two are
// always replaced together here. Passing null hands the record a null pointer.
void TTestDataInputFrm::SetPressureTools(std::unique_ptr<IReceptionPressureTools> tools) {
    Tools_ = std::move(tools);
    Input_->SetPressureTools(Tools_.get());
}

// Loads an existing record for editing, normally before the window is shown. On false the controls
// are not refreshed, and the caller learns of the failure from the return value.
bool TTestDataInputFrm::PrepareEdit(const std::string& source) {
    if (!Input_->PrepareEdit(source)) {
        return false;
    }
    Refresh();
    return true;
}

void TTestDataInputFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    // A window can be shown more than once, but only the first showing may start a new record. It
    // does so only in NewData mode with no columns yet, so a record prepared beforehand is kept.
    if (!Shown_) {
        Shown_ = true;
        if (Input_->Mode() == TReceptionMode::NewData && Input_->ColumnCount() == 0) {
            Input_->NewRecord();
        }
    }
    Refresh();
}

// Brings the whole window in line with the record and must follow any change of its rows, columns
// or mode. The model is reset first, because the column widths are measured from the new contents.
void TTestDataInputFrm::Refresh() {
    Model_->Reset();
    DataTree_->resizeColumnsToContents();
    // Columns narrower than 90 pixels are widened to 90, while wider ones keep their measured
    // width. The number column 0 is left out and stays as narrow as its contents.
    for (int c = 1; c < Model_->columnCount(); ++c) {
        if (DataTree_->columnWidth(c) < 90) {
            DataTree_->setColumnWidth(c, 90);
        }
    }
    HeadMemo_->setPlainText(ToQString([this] {
        std::string text;
        for (const std::string& line : Input_->HeaderLines()) {
            text += line + "\n";
        }
        return text;
    }()));
    FileNameEdt_->setText(ToQString(Input_->DataName()));
    // An empty caption leaves the present title, at first the one set in the constructor.
    if (!Input_->Caption().empty()) {
        setWindowTitle(ToQString(Input_->Caption()));
    }
    UpdateRowControls();
    UpdateModeControls();
}

void TTestDataInputFrm::UpdateRowControls() {
    const int rows = Input_->RowCount();
    RowsEdt_->setText(QString::number(rows));
    // The range is set before the values, because a spin box clamps a value to its current range:
    // with 1 to 10 still in force, 50 would become 10. An empty record gives the range 0 to 0.
    // Growing from 0 to 50 rows lifts the box from 0 to 1, and without the blocker that 1 would be
    // written into the record as if the user had typed it.
    for (QSpinBox* box : {StartRowEdt_, EndRowEdt_}) {
        const QSignalBlocker block(box);
        box->setRange(rows > 0 ? 1 : 0, rows);
    }
    const QSignalBlocker blockStart(StartRowEdt_);
    const QSignalBlocker blockEnd(EndRowEdt_);
    StartRowEdt_->setValue(Input_->StartRow());
    EndRowEdt_->setValue(Input_->EndRow());
}

// While an existing record is edited, its name and columns are fixed and nothing can be imported,
// so both ways to an import, the button and the menu, are disabled. The row buttons stay
// available.
void TTestDataInputFrm::UpdateModeControls() {
    const bool edit = Input_->Mode() == TReceptionMode::Edit;
    FileNameEdt_->setEnabled(!edit);
    AddColBtn_->setEnabled(!edit);
    DeleteColBtn_->setEnabled(!edit);
    ImportDataBtn_->setEnabled(!edit);
    N4_->setEnabled(!edit);
}

// Gives the record's 1-based row of the current cell. 0 means there is none, either because no
// cell is current or because it lies in the header rows; callers act only on values above 0.
int TTestDataInputFrm::FocusedRow() const {
    const QModelIndex index = DataTree_->currentIndex();
    if (!index.isValid() || index.row() < TReceptionTableModel::HeaderRows) {
        return 0;
    }
    return index.row() - TReceptionTableModel::HeaderRows + 1;
}

// Gives the grid column of the current cell, or -1 without one. The header rows count here, so a
// column can be chosen by its name or unit cell.
int TTestDataInputFrm::FocusedColumn() const {
    const QModelIndex index = DataTree_->currentIndex();
    return index.isValid() ? index.column() : -1;
}

void TTestDataInputFrm::DataTreeColumnHeaderClick(int column) {
    // Some columns do not allow their properties to be changed, and a click on their caption then
    // does nothing.
    if (!Input_->CanEditProperties(column)) {
        return;
    }
    TTestDataColumnPropertiesFrm dialog(
        ReadColumnPropertyRows(ActiveLanguage(), ActiveUnitSystem()),
        Input_->Columns().GetColumn(column), ActiveLanguage(),
        [this, column](const TColumnPropertyRow& row) {
            // The choice goes to the record from inside the dialog, which gets the record's answer
            // back. The window itself only refreshes once the dialog was accepted.
            return Input_->SetColumnProperty(column, row);
        },
        this);
    dialog.move(QCursor::pos() + QPoint(20, -60));
    dialog.setWindowTitle(ToQString(Msg("message308")));
    if (dialog.exec() == QDialog::Accepted) {
        Refresh();
    }
}

void TTestDataInputFrm::AddColBtnClick() {
    Input_->AddColumn();
    Refresh();
}

void TTestDataInputFrm::DeleteColBtnClick() {
    // The column may be -1 when no cell is current; the window is refreshed only when the record
    // reports a deletion.
    if (Input_->DeleteColumn(FocusedColumn())) {
        Refresh();
    }
}

void TTestDataInputFrm::AddRowBtnClick() {
    Input_->AddRow();
    Refresh();
}

void TTestDataInputFrm::InsertRowBtnClick() {
    if (const int row = FocusedRow(); row > 0) {
        Input_->InsertRow(row);
        Refresh();
    }
}

void TTestDataInputFrm::DeleteRowBtnClick() {
    if (const int row = FocusedRow(); row > 0) {
        Input_->DeleteRow(row);
        Refresh();
    }
}

void TTestDataInputFrm::SetStartRowMenuItemClick() {
    if (const int row = FocusedRow(); row > 0) {
        // When the record refuses the row, the focus moves to the box where another one can be
        // typed. The controls are reloaded either way, so they show the limits the record really
        // holds.
        if (!Input_->SetStartRow(row)) {
            StartRowEdt_->setFocus();
        }
        UpdateRowControls();
    }
}

void TTestDataInputFrm::EndRowMenuClick() {
    if (const int row = FocusedRow(); row > 0) {
        if (!Input_->SetEndRow(row)) {
            EndRowEdt_->setFocus();
        }
        UpdateRowControls();
    }
}

void TTestDataInputFrm::ChangeDataBtnClick() {
    std::vector<std::string> titles;
    // The number column is left out, so the first title belongs to column 1 of the record.
    for (int c = 1; c < Input_->ColumnCount(); ++c) {
        titles.push_back(Input_->Columns().GetColumn(c).ParamName);
    }
    TDataChangeFrm dialog(
        titles, Input_->RowCount(),
        [this](int column, int first, int last, const std::string& a, const std::string& b,
               const std::string& c, const std::string& d) {
            return Input_->TransformData(column, first, last, a, b, c, d);
        },
        this);
    if (dialog.exec() == QDialog::Accepted) {
        Refresh();
    }
}

void TTestDataInputFrm::ExportClick() {
    const auto file = AskSaveFile(this, ToQString(Msg("message3132")),
                                  ToQString(Msg("message5913")), QStringLiteral("txt"));
    // Without a chosen file nothing is exported.
    if (file) {
        Input_->Export(*file);
    }
}

void TTestDataInputFrm::AskImport(TImportKind kind) {
    // The file kinds in the user's language.
    const QString filter = ToQString(Msg(kind == TImportKind::Text       ? "message5909"
                                         : kind == TImportKind::Workbook ? "message5910"
                                                                         : "message5911"));
    if (const auto file = AskOpenFile(this, ToQString(Msg("message328")), filter)) {
        StartImport(kind, *file);
    }
}

// Runs one import from start to finish. The job is made here, the worker runs it while exec keeps
// the window responsive, and the result is handed to the record back on this thread. The record is
// thus completed only when no worker is active any more.
void TTestDataInputFrm::StartImport(TImportKind kind, const fs::path& fileName) {
    TImportWorker::TJob job = Input_->ImportJob(kind, fileName);
    setWindowTitle(ToQString(Input_->Caption()));
    TFastReadProgressFrm progress(Worker_, this);
    // Shared by this function and the worker's end callback. It is filled before Finish is posted
    // and read only after Wait, so the two threads do not touch it at the same time.
    auto outcome = std::make_shared<TImportOutcome>();
    const bool started = Worker_.Start(
        std::move(job),
        [&progress](uint64_t done, uint64_t total) {
            // The callback runs on the worker, where widgets must not be touched, so the call is
            // queued to the thread of the progress window. Finish goes the same way and, being
            // posted last, is delivered after the progress calls.
            QMetaObject::invokeMethod(
                &progress, [&progress, done, total] { progress.SetProgress(done, total); },
                Qt::QueuedConnection);
        },
        [&progress, outcome](TImportOutcome result) {
            *outcome = std::move(result);
            QMetaObject::invokeMethod(
                &progress, [&progress] { progress.Finish(); }, Qt::QueuedConnection);
        });
    // Without a running worker nothing would post Finish, so the progress window must not be
    // opened.
    if (!started) {
        return;
    }
    progress.exec();
    // Finish is posted from inside the worker's callback, so exec can return slightly before the
    // worker is done. The wait keeps progress, which the callbacks hold by reference, alive until
    // then.
    Worker_.Wait();
    Input_->FinishImport(std::move(*outcome));
    Refresh();
}

void TTestDataInputFrm::OkBtnClick() {
    // A refused store leaves the window open with the record as it is. On success DataStored is
    // emitted before accept, so directly connected receivers run while the window still exists and
    // before exec returns to the caller.
    if (Input_->Store()) {
        Q_EMIT DataStored();
        accept();
    }
}

} // namespace tavix
