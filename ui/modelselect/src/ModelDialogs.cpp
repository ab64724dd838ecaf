/*
 * Builds the Qt dialogs for a model's inputs: the layer table with its entry form, fracture counts
 * and grids, branch lengths and thermal parameters. Constructors copy stored values into widgets,
 * or into a working list for the layer table, and the user edits those copies. The OK button calls
 * Store, or Confirm in the entry form, and the dialog closes only when that returns true, so a
 * refused value leaves it open for correction. The checks called there report the position of a
 * bad entry, which the dialog turns into a message or a focused box. A shared base class supplies
 * the language, the message texts and a replaceable message callback.
 */
#include "tavix/ui/modelselect/ModelDialogs.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/modelselect/MemberSides.h"
#include "tavix/modelselect/SelectionDialogs.h"
#include "tavix/ui/charts/ModelAnalysis.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The role decides which signal of the box a click raises: AcceptRole leads to accepted, where the
// dialogs run their checks, and RejectRole leads to rejected, which closes without them.
QPushButton* AddButton(QDialogButtonBox* box, const char* name, const QString& caption,
                       QDialogButtonBox::ButtonRole role) {
    QPushButton* button = box->addButton(caption, role);
    button->setObjectName(name);
    return button;
}

// A box that takes digits and "." (and "-" when signed), as the dialogs' key filters.
QLineEdit* NumberBox(QWidget* parent, const char* name, bool signedBox = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The pattern filters characters, not numbers: "1.2.3", "-" in a signed box and an empty text
    // all match it. Whoever reads the box must still parse the text. Text set from code through
    // setText is not validated at all.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(signedBox ? "[-0-9.]*" : "[0-9.]*"), box));
    return box;
}

// The grid starts without rows, and its column count follows the header list. Column 0 is meant
// for the row's number or name, and the values start at column 1, which AppendRow and Cells rely
// on.
QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Appends a row: a read-only first cell, then the editable texts.
void AppendRow(QTableWidget* grid, const QString& first, const std::vector<std::string>& texts) {
    // The row count before the insertion is the index of the new row.
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* item = new QTableWidgetItem(first);
    // Clearing this flag keeps the user from editing the row's number or name, while the value
    // cells keep the default flags and stay editable.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, 0, item);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The shift by one skips the label cell, so texts[0] lands in column 1. With fewer texts
        // than value columns, the remaining cells get no item, which Cells later reads as empty
        // text.
        grid->setItem(row, static_cast<int>(i) + 1, new QTableWidgetItem(ToQString(texts[i])));
    }
}

// The texts of the grid's columns 1.. (count of them), row by row.
std::vector<std::vector<std::string>> Cells(const QTableWidget* grid, int columns) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        std::vector<std::string> texts;
        for (int column = 1; column <= columns; ++column) {
            const QTableWidgetItem* item = grid->item(row, column);
            // A cell without an item gives an empty string rather than being skipped, so each row
            // keeps the same width and a reported position still matches the grid.
            texts.push_back(item ? ToUtf8(item->text()) : std::string());
        }
        cells.push_back(std::move(texts));
    }
    return cells;
}

// The index is not bounds-checked, so each row must hold more than `column` values. The callers
// ask for 0 after reading one column, and for 0 and 1 after reading two.
std::vector<double> Column(const std::vector<std::vector<double>>& values, std::size_t column) {
    std::vector<double> result;
    for (const auto& row : values) {
        result.push_back(row[column]);
    }
    return result;
}

TaryDouble ToArray(const std::vector<double>& values) {
    return TaryDouble(values.begin(), values.end());
}

// The language stored in the session wins; the active language is taken only when that name is
// empty.
std::string LanguageOfSession(const TDocumentSession& session) {
    return session.CurrentState.CurrentLanguageName.empty()
               ? ActiveLanguage()
               : session.CurrentState.CurrentLanguageName;
}

} // namespace

// ---- Base ------------------------------------------------------------------------

TModelDialogFrm::TModelDialogFrm(std::string language, QWidget* parent)
    : TLanguageFrm(parent), Language_(std::move(language)) {
    // ShowMessage is a callable member, so the modal dialog is just its default and can be
    // replaced after construction. The lambda captures this and reads Language_ when called, not
    // when created.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message1"), Language_, "MB_OK");
    };
}

std::string TModelDialogFrm::Text(std::string_view key) const {
    return GetMessageText(key, Language_);
}

// Takes zero-based positions and prints them counted from one: row 0 and column 2 appear as 1 and
// 3. The first arg call fills the lowest-numbered placeholder, so in the message text the row must
// have the lower number and the column the higher.
std::string TModelDialogFrm::CellText(std::string_view key, int row, int column) const {
    return ToUtf8(ToQString(Text(key)).arg(row + 1).arg(column + 1));
}

// ---- Layer entry form --------------------------------------------------------------

TAddLayerFrm::TAddLayerFrm(int tag, TLayerInfo_OilRecord record, bool considerRates, bool gasRates,
                           std::string language, QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Record_(std::move(record)),
      ConsiderRates_(considerRates) {
    setObjectName("AddLayerFrm");
    // A tag of 0 picks the first title and other tags the second. Whether stored texts are shown
    // depends on the tag being exactly 1, see the box texts below.
    setWindowTitle(ToQString(Text(tag == 0 ? "message71" : "message72")));
    using F = TLayerField;
    auto* form = new QFormLayout;
    // Each row ties a field to its widgets and, through a pointer to member, to the record text it
    // shows. One loop can therefore build the whole form; the order here is the order on screen.
    const struct {
        F Field;
        const char* Name;
        const char* Label;
        const char* LabelName;
        const char* Unit;
        std::string TLayerInfo_OilRecord::*Text;
    } rows[] = {
        {F::Name, "Edit1", "层位名称：", "Label1", "", &TLayerInfo_OilRecord::LayerName},
        {F::Thickness, "Edit3", "有效厚度：", "Label3", "m", &TLayerInfo_OilRecord::Yxhd},
        {F::Porosity, "Edit6", "孔隙度：", "Label6", "", &TLayerInfo_OilRecord::Kxd},
        {F::Compressibility, "Edit7", "综合压缩系数：", "Label7", "1/MPa",
         &TLayerInfo_OilRecord::Zhysxs},
        {F::Viscosity, "Edit9", "流体粘度：", "Label9", "mPa.s", &TLayerInfo_OilRecord::Ytnd},
        {F::Rate, "Edit12", "层总流量：", "Label12", gasRates ? "10^4m^3/d" : "m^3/d",
         &TLayerInfo_OilRecord::Czll},
        {F::Distance, "Edit2", "层与层之间的距离：", "Label2", "m", &TLayerInfo_OilRecord::Gd},
        {F::Permeability, "edt1", "渗透率：", "lbl1", "mD", &TLayerInfo_OilRecord::Dcstl},
    };
    for (const auto& row : rows) {
        // Only the rate and the permeability accept a minus sign while typing; the other number
        // boxes filter it out.
        const bool signedBox = row.Field == F::Rate || row.Field == F::Permeability;
        // The name takes free text, so it gets a plain box without the character filter.
        QLineEdit* box =
            row.Field == F::Name ? new QLineEdit(this) : NumberBox(this, row.Name, signedBox);
        box->setObjectName(row.Name);
        const std::string& stored = Record_.*row.Text;
        // A tag of 1 shows the record's own texts. Otherwise the number boxes start at "0" and the
        // name starts empty, whatever the record holds.
        box->setText(ToQString(tag == 1 ? stored : (row.Field == F::Name ? "" : "0")));
        if (row.Field != F::Name) {
            // The text is normalised when editing ends rather than on each key, which would
            // disturb half-typed numbers. The box is also the context object, so the connection
            // ends with it.
            connect(box, &QLineEdit::editingFinished, box, [box, signedBox] {
                box->setText(ToQString(NormaliseNumberText(ToUtf8(box->text()), signedBox)));
            });
        }
        auto* label = new QLabel(QString::fromUtf8(row.Label), this);
        label->setObjectName(row.LabelName);
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        auto* unit = new QLabel(QString::fromUtf8(row.Unit), this);
        unit->setObjectName(row.Field == F::Rate ? "Label22" : "");
        line->addWidget(unit);
        form->addRow(label, line);
        Boxes_[row.Field] = box;
    }
    // With layer rates off, the box can be read but not edited, and Confirm then ignores its text.
    Boxes_[F::Rate]->setEnabled(ConsiderRates_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    Ok_ = AddButton(buttons, "Button1", QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    AddButton(buttons, "Button2", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Confirm()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QLineEdit* TAddLayerFrm::Box(TLayerField field) const {
    return Boxes_.at(field);
}

// Reads the boxes into one entry, has it checked as a whole and copies it to the record only after
// it passes. On refusal the record is unchanged, the message is shown and the focus moves to the
// offending box. The entry is filled by position, so the order of the texts must follow the
// members of TLayerEntry.
bool TAddLayerFrm::Confirm() {
    using F = TLayerField;
    const auto text = [this](F field) { return ToUtf8(Boxes_.at(field)->text()); };
    const TLayerEntry entry{
        text(F::Name),      text(F::Thickness), text(F::Porosity), text(F::Compressibility),
        text(F::Viscosity), text(F::Rate),      text(F::Distance), text(F::Permeability)};
    if (const auto refusal = CheckLayerEntry(entry)) {
        ShowMessage(Text(refusal->MessageKey));
        Boxes_.at(refusal->Field)->setFocus();
        return false;
    }
    Record_.LayerName = entry.Name;
    Record_.Yxhd = entry.Thickness;
    Record_.Kxd = entry.Porosity;
    Record_.Zhysxs = entry.Compressibility;
    Record_.Ytnd = entry.Viscosity;
    Record_.Gd = entry.Distance;
    Record_.Dcstl = entry.Permeability;
    // The rate box is only open while layer rates are used; otherwise the stored
    // rate stays as it was.
    if (ConsiderRates_) {
        Record_.Czll = entry.Rate;
    } else if (Record_.Czll.empty()) {
        // With rates off, a stored "12" stays "12", but an empty rate, as a new layer may have,
        // becomes "0" so that the record does not carry an empty text.
        Record_.Czll = "0";
    }
    return true;
}

// ---- Layer table --------------------------------------------------------------------

TFcCharactorInfoFrm::TFcCharactorInfoFrm(TDocumentSession& session, IMainWindow* main,
                                         std::string language, QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Session_(session), Main_(main) {
    setObjectName("FcCharactorInfoFrm");
    setWindowTitle(QStringLiteral("分层性质参数"));
    // The entry form is run through a callable, so the modal loop can be replaced. AddLayer and
    // ChangeLayer look at form.result() afterwards, so a replacement has to accept the form for
    // its record to be taken.
    RunEntryForm = [](TAddLayerFrm& form) { form.exec(); };
    AskDelete = [this](const std::string& text) {
        return ShowMessageDialog(this, text, Text("message16"), Language_, "MB_OKCANCEL") == IdOk;
    };
    const TDataManager* document = Session_.DataManager();
    if (document != nullptr) {
        // Rows_ is a working copy. Adding, changing, deleting and splitting act on it alone, and
        // the document's table is replaced only in Store, which is why cancelling needs no undo.
        Rows_ = document->BaseData.LayerInfoOil;
    }
    // Liquid types 2 and 3 show rates in units of 10^4 m^3/d, others in m^3/d. Only the captions
    // depend on this; no value is converted here. Without a document the type counts as 0.
    const int fluid = document ? document->BaseData.WellBaseInfo.LiquidType : 0;
    const bool gas = fluid == 2 || fluid == 3;
    const QStringList headers =
        English() ? QStringList{"Layer NO",
                                "Horizon Name",
                                "Valid thicknessm",
                                "Porosity(%)",
                                "Integrated compression coefficient(1/MPa)",
                                "Fluid viscosity(mPa.s)",
                                gas ? "Layers of blade(10^4m^3/d)" : "Layers of blade(m^3/d)",
                                "The distance between the layer",
                                "k"}
                  : QStringList{"层号",
                                "层位名称",
                                "有效厚度m",
                                "孔隙度%",
                                "综合压缩系数1/MPa",
                                "流体粘度mPa.s",
                                gas ? "层总流量(10^4m^3/d)" : "层间串流m^3/d",
                                "层与层之间的距离",
                                "渗透率k"};
    // The number and order of the headers must match the nine texts that Fill writes per row.
    // SplitRates also names columns by their position here.
    Grid_ = new QTableWidget(0, static_cast<int>(headers.size()), this);
    Grid_->setObjectName("DataTree");
    Grid_->setHorizontalHeaderLabels(headers);
    Grid_->verticalHeader()->hide();
    // Cells cannot be edited in place: a change goes through the entry form and its checks, and
    // the grid merely mirrors Rows_.
    Grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_->setMinimumWidth(720);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid_);
    auto* row = new QHBoxLayout;
    const auto button = [this, row](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    Add_ = button("Button1", "添加");
    Change_ = button("Button5", "修改");
    Delete_ = button("Button2", "删除");
    Split_ = button("btn1", "流量劈分");
    row->addStretch();
    QPushButton* ok = button("Button4", "确定");
    QPushButton* cancel = button("Button3", "取消");
    layout->addLayout(row);
    connect(Add_, &QPushButton::clicked, this, [this] { AddLayer(); });
    connect(Change_, &QPushButton::clicked, this, [this] { ChangeLayer(); });
    connect(Delete_, &QPushButton::clicked, this, [this] { DeleteLayer(); });
    connect(Split_, &QPushButton::clicked, this, [this] { SplitRates(); });
    // Store decides whether the dialog may close; it returns false when there is no document to
    // write to.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Store()) {
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Cancel()) {
            reject();
        }
    });
    // Change and delete act on the current row, so their buttons are enabled only while there is
    // one.
    connect(Grid_, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = Grid_->rowCount() > 0 && Grid_->currentRow() >= 0;
        Change_->setEnabled(chosen);
        Delete_->setEnabled(chosen);
    });
    Fill();
}

// Without a main window there are no analysis settings to ask, and layer rates count as switched
// off.
bool TFcCharactorInfoFrm::ConsiderRates() const {
    return Main_ != nullptr && Main_->Analysis().ConsiderLayerRates;
}

// Rebuilds the whole grid from Rows_, so grid row i shows Rows_[i]; the other methods use the
// current row directly as an index on that basis. Call it after a change to Rows_ that should be
// visible.
void TFcCharactorInfoFrm::Fill() {
    // Has to be read before the rows are removed, because clearing the grid also loses the current
    // row.
    const int current = Grid_->currentRow();
    Grid_->setRowCount(0);
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        TLayerInfo_OilRecord& r = Rows_[i];
        // The reference writes the number back into Rows_, so layers are always numbered 1, 2, 3
        // in list order. After the second of three layers is deleted, the former third becomes
        // "2".
        r.LayerNo = std::to_string(i + 1);
        // With rates off the grid shows "0", but Czll in Rows_ keeps its text and reappears once
        // rates are used again.
        const std::string rate = ConsiderRates() ? r.Czll : "0";
        const int row = Grid_->rowCount();
        Grid_->insertRow(row);
        const std::string texts[] = {r.LayerNo, r.LayerName, r.Yxhd, r.Kxd,  r.Zhysxs,
                                     r.Ytnd,    rate,        r.Gd,   r.Dcstl};
        for (int column = 0; column < 9; ++column) {
            Grid_->setItem(row, column, new QTableWidgetItem(ToQString(texts[column])));
        }
    }
    // The old position is selected again if it still exists. After the last of three rows is
    // deleted, the remembered index is 2 with two rows left, so nothing is reselected.
    if (current >= 0 && current < Grid_->rowCount()) {
        Grid_->selectRow(current);
    }
    // The buttons are set here as well, so their state does not depend on whether the rebuild
    // raised a selection signal.
    const bool chosen = Grid_->rowCount() > 0 && Grid_->currentRow() >= 0;
    Change_->setEnabled(chosen);
    Delete_->setEnabled(chosen);
    Split_->setEnabled(ConsiderRates());
}

void TFcCharactorInfoFrm::AddLayer() {
    const TDataManager* document = Session_.DataManager();
    const int fluid = document ? document->BaseData.WellBaseInfo.LiquidType : 0;
    // Tag 0 with an empty record opens a blank form. The form lives on the stack and is destroyed
    // when this method returns, so its record must be taken before that.
    TAddLayerFrm form(0, {}, ConsiderRates(), fluid == 2 || fluid == 3, Language_, this);
    RunEntryForm(form);
    if (form.result() == QDialog::Accepted) {
        Rows_.push_back(form.Record());
        Fill();
    }
}

void TFcCharactorInfoFrm::ChangeLayer() {
    const int row = Grid_->currentRow();
    // The current row is -1 when nothing is chosen, which must not reach the index into Rows_.
    if (row < 0 || row >= static_cast<int>(Rows_.size())) {
        return;
    }
    const TDataManager* document = Session_.DataManager();
    const int fluid = document ? document->BaseData.WellBaseInfo.LiquidType : 0;
    TAddLayerFrm form(1, Rows_[row], ConsiderRates(), fluid == 2 || fluid == 3, Language_, this);
    RunEntryForm(form);
    if (form.result() == QDialog::Accepted) {
        // The form worked on its own copy of the record, so a cancelled form leaves this row as it
        // was.
        Rows_[row] = form.Record();
        Fill();
    }
}

void TFcCharactorInfoFrm::DeleteLayer() {
    const int row = Grid_->currentRow();
    // The order of the conditions matters: the question is asked only once the row is known to be
    // valid, and the row is erased only after a yes.
    if (row < 0 || row >= static_cast<int>(Rows_.size()) || !AskDelete(Text("message181"))) {
        return;
    }
    Rows_.erase(Rows_.begin() + row);
    Fill();
}

// Shares the session's q among the layers, using permeability and thickness from each row. All
// rows are parsed and the split is checked before a single rate is written, so a failure leaves
// the rates untouched. The result goes to Rows_ and reaches the document only through Store.
bool TFcCharactorInfoFrm::SplitRates() {
    if (!ConsiderRates()) {
        return false;
    }
    std::vector<TLayerRate> layers;
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        const auto k = ParseCellNumber(Rows_[i].Dcstl);
        const auto h = ParseCellNumber(Rows_[i].Yxhd);
        if (!k || !h) {
            // 8 and 2 are the zero-based grid columns of permeability and thickness, which
            // CellText prints as 9 and 3. If both texts of a row are bad, the permeability is the
            // one reported.
            ShowMessage(CellText("message3750", static_cast<int>(i), k ? 2 : 8));
            return false;
        }
        layers.push_back({*k, *h});
    }
    const TRateSplit split = SplitLayerRates(Session_.AnalysisParams.q(), layers);
    if (split.Error == TRateSplitError::NonPositivePermeability) {
        // The reported row is zero-based, so 1 is added to match the layer number in the grid.
        ShowMessage(Text("message3747") + std::to_string(split.Row + 1));
        return false;
    }
    if (split.Error == TRateSplitError::ZeroSum) {
        ShowMessage(Text("message3748"));
        return false;
    }
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        // Relies on the split returning one rate for each layer, in the order in which the layers
        // were passed.
        Rows_[i].Czll = split.Rates[i];
    }
    Fill();
    return true;
}

// Writes the working list to the document. The old and new sizes must be compared before the table
// is overwritten, since afterwards they would be equal.
bool TFcCharactorInfoFrm::Store() {
    TDataManager* document = Session_.DataManager();
    if (document == nullptr) {
        return false;
    }
    TaryLayerInfo_Oil& table = document->BaseData.LayerInfoOil;
    // Another number of layers makes the current model and its whole analysis
    // stale: the plots' notes, lines, tools and segment results go with the
    // stored results, in the open document until the user saves.
    if (!table.empty() && table.size() != Rows_.size()) {
        // DropCurrentModel takes references, so empty local objects are passed when there is no
        // main window. The branch is not entered when the number of layers stays the same, even if
        // their values changed, nor when the document had no layers before.
        TAnalysisContext noAnalysis;
        IAnalysisCharts noCharts;
        DropCurrentModel(Session_, Main_ != nullptr ? Main_->Analysis() : noAnalysis,
                         Main_ != nullptr ? Main_->AnalysisCharts() : noCharts);
    }
    table.assign(Rows_.begin(), Rows_.end());
    // The document is marked as modified on each store, without comparing contents, and this comes
    // before the main window refreshes its actions.
    Session_.SetModified(true);
    if (Main_ != nullptr) {
        Main_->UpdateActions();
    }
    // An empty list is still stored and the dialog still closes; the message is a notice, not a
    // refusal.
    if (Rows_.empty()) {
        ShowMessage(Text("message444"));
    }
    return true;
}

// Returns false, which keeps the dialog open, when there are no layers at all. Otherwise the
// caller rejects, and the edits in Rows_ are dropped with the dialog.
bool TFcCharactorInfoFrm::Cancel() {
    if (Rows_.empty() && Grid_->rowCount() == 0) {
        ShowMessage(Text("message3749"));
        return false;
    }
    return true;
}

// ---- Fractures -------------------------------------------------------------------------

namespace {

// The count is kept as a floating-point parameter, so it is rounded to the nearest integer rather
// than cut: 2.6 gives 3. A missing parameter reads as 0.
int StoredCount(const TBaseDataManager& base) {
    const TParam* count = base.BaseParams.FindByCode("41.8");
    return count ? static_cast<int>(std::lround(count->Value)) : 0;
}

void StoreCount(TBaseDataManager& base, int count) {
    // A parameter list without this code is left alone: the count is then not stored and the
    // caller is not told.
    if (TParam* param = base.BaseParams.FindByCode("41.8")) {
        param->Value = count;
    }
}

// The group "裂缝条数": the prompt, the count box (edt1) and the button btn2.
QLineEdit* CountGroup(QWidget* form, QVBoxLayout* layout, int count, const QString& caption,
                      QPushButton*& button) {
    auto* group = new QGroupBox(QStringLiteral("裂缝条数"), form);
    group->setObjectName("grp1");
    auto* row = new QHBoxLayout(group);
    auto* prompt = new QLabel(QStringLiteral("请输入裂缝条数："), group);
    prompt->setObjectName("lbl1");
    row->addWidget(prompt);
    QLineEdit* box = NumberBox(group, "edt1");
    box->setText(QString::number(count));
    row->addWidget(box);
    // The button is handed back through the reference parameter, since its caption and its action
    // differ between the two fracture dialogs; the caller has to connect it.
    button = new QPushButton(caption, group);
    button->setObjectName("btn2");
    row->addWidget(button);
    layout->addWidget(group);
    return box;
}

} // namespace

// Returns a count of at least 1 or nothing. By the time nothing is returned the user has already
// seen a message, one for text that does not parse and another for zero or less, so callers simply
// stop.
std::optional<int> TModelDialogFrm::FractureCount(const QLineEdit* box) {
    const std::optional<int> count = ParseFractureCount(ToUtf8(box->text()));
    if (!count) {
        ShowMessage(Text("message3751"));
        return std::nullopt;
    }
    if (*count <= 0) {
        ShowMessage(Text("message3752"));
        return std::nullopt;
    }
    return count;
}

// Shows the stored count and spacings. The button beside the count only rebuilds the grid; nothing
// reaches Base_ until Store.
TFractureIESLFrm::TFractureIESLFrm(TBaseDataManager& base, std::string code, std::string language,
                                   QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Base_(base), Code_(std::move(code)) {
    setObjectName("FractureIESLFrm");
    setWindowTitle(QStringLiteral("裂缝信息"));
    auto* layout = new QVBoxLayout(this);
    QPushButton* interval = nullptr;
    Count_ = CountGroup(this, layout, StoredCount(Base_), QStringLiteral("间隔"), interval);
    auto* gridBox = new QGroupBox(QStringLiteral("裂缝间距"), this);
    gridBox->setObjectName("grp2");
    auto* gridLayout = new QVBoxLayout(gridBox);
    Grid_ = MakeGrid(gridBox, "CrackTree",
                     English() ? QStringList{"No.", "Spacing(m)"} : QStringList{"序列", "间距(m)"});
    gridLayout->addWidget(Grid_);
    layout->addWidget(gridBox);
    const auto& spacings = Base_.FractureSpacings;
    for (std::size_t i = 0; i < spacings.size(); ++i) {
        // A single stored spacing gets a fixed name without a number, while several are named with
        // their position counted from 1. BuildGrid uses the same fixed name for its one row.
        const QString name = spacings.size() == 1 ? ToQString(Text("message3755"))
                                                  : ToQString(Text("message3756")).arg(i + 1);
        AppendRow(Grid_, name, {ShortestNumberText(spacings[i])});
    }
    auto* buttons = new QDialogButtonBox(this);
    AddButton(buttons, "btn1", QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    AddButton(buttons, "btn3", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(interval, &QPushButton::clicked, this, [this] { BuildGrid(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Store()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Starts the spacing grid afresh for the member given by the code. The count is only checked here:
// however large it is, at most one row is added, because the one spacing holds for all fractures.
void TFractureIESLFrm::BuildGrid() {
    const std::optional<int> count = FractureCount(Count_);
    if (!count) {
        return;
    }
    // Typed spacings are discarded, but only after the count has passed; a refused count leaves
    // the grid as it was.
    Grid_->setRowCount(0);
    // The sixth character decides. A code of five characters or fewer counts as 'A', which is not
    // among the letters below, so its grid stays empty; a sixth character 'R' gives one row that
    // starts at 100.
    const char letter6 = Code_.size() > 5 ? Code_[5] : 'A';
    // The multi-stage well ("R") takes one spacing as the spacing of all its
    // fractures, as these do.
    if (std::string_view("BCDHIJR").find(letter6) != std::string_view::npos) {
        AppendRow(Grid_, ToQString(Text("message3755")), {"100"});
    }
}

bool TFractureIESLFrm::Store() {
    const std::optional<int> count = FractureCount(Count_);
    if (!count) {
        return false;
    }
    if (Grid_->rowCount() == 0) {
        // An empty grid is acceptable only for a member that takes no spacings. The count alone is
        // then stored, and spacings already held in Base_ stay there.
        if (!MemberInputsOf(Code_).FractureSpacings) {
            StoreCount(Base_, *count);
            return true;
        }
        ShowMessage(Text("message3744"));
        return false;
    }
    const TGridValues grid = ReadPositiveGrid(Cells(Grid_, 1));
    if (grid.Bad) {
        // Cells skipped the label column, so a value column of 0 is grid column 1, and CellText
        // prints it as 2.
        ShowMessage(CellText("message3750", grid.Bad->Row, grid.Bad->Column + 1));
        return false;
    }
    // Both writes come after the last check, so a refusal never leaves a new count beside old
    // spacings.
    StoreCount(Base_, *count);
    Base_.FractureSpacings = ToArray(Column(grid.Values, 0));
    return true;
}

// Edits a spacing grid and a half-length grid side by side. The letter decides whether
// conductivities take part, here through the visible columns and in Store through the number of
// columns read.
TFractureIUESLFrm::TFractureIUESLFrm(TBaseDataManager& base, char letter6, std::string language,
                                     QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Base_(base), Letter6_(letter6) {
    setObjectName("FractureIUESLFrm");
    setWindowTitle(QStringLiteral("裂缝信息"));
    auto* layout = new QVBoxLayout(this);
    QPushButton* build = nullptr;
    Count_ = CountGroup(this, layout, StoredCount(Base_), QStringLiteral("确认"), build);
    Group_ = new QGroupBox(QStringLiteral("裂缝信息"), this);
    Group_->setObjectName("grp3");
    auto* grids = new QHBoxLayout(Group_);
    Spacings_ =
        MakeGrid(Group_, "CrackTree",
                 English() ? QStringList{"No.", "Spacing(m)"} : QStringList{"序列", "间距(m)"});
    HalfLengths_ = MakeGrid(Group_, "HalfAndDivertTree",
                            English() ? QStringList{"No.", "Half-length(m)", "Conductivity(mD·m)"}
                                      : QStringList{"序列", "半长(m)", "导流能力(mD·m)"});
    // The conductivity column exists for all letters but is shown only for 'E'. The column numbers
    // therefore stay the same in each case.
    HalfLengths_->setColumnHidden(2, Letter6_ != 'E');
    grids->addWidget(Spacings_);
    grids->addWidget(HalfLengths_);
    layout->addWidget(Group_);
    for (std::size_t i = 0; i < Base_.FractureSpacings.size(); ++i) {
        AppendRow(Spacings_, QString::number(i + 1),
                  {ShortestNumberText(Base_.FractureSpacings[i])});
    }
    const auto& halves = Base_.FractureHalfLengths;
    const auto& conductivities = Base_.FractureConductivities;
    for (std::size_t i = 0; i < halves.size(); ++i) {
        std::vector<std::string> texts = {ShortestNumberText(halves[i])};
        // Conductivities are paired with half-lengths by index, so they are shown only if both
        // lists have the same length. With three half-lengths and two conductivities, the third
        // column gets no items.
        if (conductivities.size() == halves.size()) {
            texts.push_back(ShortestNumberText(conductivities[i]));
        }
        AppendRow(HalfLengths_, QString::number(i + 1), texts);
    }
    auto* buttons = new QDialogButtonBox(this);
    AddButton(buttons, "btn1", QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    AddButton(buttons, "btn3", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(build, &QPushButton::clicked, this, [this] { BuildGrids(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Store()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Unlike the single-spacing dialog, the rows here come from the letter and the count together,
// with their starting texts. Whatever was typed before is replaced.
void TFractureIUESLFrm::BuildGrids() {
    const std::optional<int> count = FractureCount(Count_);
    if (!count) {
        return;
    }
    const TFractureRows rows = FractureGridRows(Letter6_, *count);
    // Tested before the grids are cleared, so a combination that yields no half-length rows leaves
    // the present contents standing.
    if (rows.HalfLengths.empty()) {
        return;
    }
    Spacings_->setRowCount(0);
    HalfLengths_->setRowCount(0);
    for (std::size_t i = 0; i < rows.Spacings.size(); ++i) {
        AppendRow(Spacings_, QString::number(i + 1), rows.Spacings[i]);
    }
    for (std::size_t i = 0; i < rows.HalfLengths.size(); ++i) {
        AppendRow(HalfLengths_, QString::number(i + 1), rows.HalfLengths[i]);
    }
}

// Checks the count, then that both grids have rows, then the spacings and then the half-lengths,
// stopping at the first problem. One click thus reports one error, and Base_ is written only after
// the last check.
bool TFractureIUESLFrm::Store() {
    const std::optional<int> count = FractureCount(Count_);
    if (!count) {
        return false;
    }
    if (Spacings_->rowCount() == 0) {
        ShowMessage(Text("message3744"));
        return false;
    }
    if (HalfLengths_->rowCount() == 0) {
        ShowMessage(ToUtf8(Group_->title()) + "!");
        return false;
    }
    const TGridValues spacings = ReadPositiveGrid(Cells(Spacings_, 1));
    if (spacings.Bad) {
        ShowMessage(CellText("message3750", spacings.Bad->Row, spacings.Bad->Column + 1));
        return false;
    }
    const bool conductivities = Letter6_ == 'E';
    // Two columns are read for 'E' and one otherwise, so the contents of the hidden column can
    // never cause a refusal.
    const TGridValues halves = ReadPositiveGrid(Cells(HalfLengths_, conductivities ? 2 : 1));
    if (halves.Bad) {
        ShowMessage(CellText("message3750", halves.Bad->Row, halves.Bad->Column + 1));
        return false;
    }
    StoreCount(Base_, *count);
    Base_.FractureSpacings = ToArray(Column(spacings.Values, 0));
    Base_.FractureHalfLengths = ToArray(Column(halves.Values, 0));
    // For other letters the conductivities already held in Base_ are left as they are, not
    // cleared.
    if (conductivities) {
        Base_.FractureConductivities = ToArray(Column(halves.Values, 1));
    }
    return true;
}

// ---- Branches ------------------------------------------------------------------------

TShuangfenzhiParamFrm::TShuangfenzhiParamFrm(TBaseDataManager& base, int branchCount,
                                             std::string language, QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Base_(base),
      Count_(std::clamp(branchCount, 1, static_cast<int>(kBranchParamPositions.size()))) {
    setObjectName("ShuangfenzhiParamFrm");
    setWindowTitle(QStringLiteral("分支参数"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Count_ was clamped to between 1 and the number of branch positions, so a branchCount of 0
    // still gives one box. This list needs a caption for each position; adding a position means
    // adding a caption.
    const char* captions[] = {"第一分支长度：", "第二分支长度：", "第三分支长度："};
    for (int i = 0; i < Count_; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setObjectName(QString("lbl%1").arg(i + 1));
        QLineEdit* box = NumberBox(this, "");
        box->setObjectName(QString("edt%1").arg(i + 1));
        // The lengths are found by their position in BaseParams, not by code, so they depend on
        // the order of that list.
        const double value = Base_.BaseParams[kBranchParamPositions[i]].Value;
        box->setText(ToQString(ShortestNumberText(value)));
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(new QLabel("m", this));
        form->addRow(label, line);
        // Labels and boxes are kept in parallel lists, so the index of a bad length finds both the
        // name to print and the box to focus.
        Labels_.push_back(label);
        Boxes_.push_back(box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    AddButton(buttons, "btn1", QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    AddButton(buttons, "btn2", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Store()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Collects all lengths with the limits of their parameters first and writes them in a second loop,
// so one length out of range keeps the others from being stored too.
bool TShuangfenzhiParamFrm::Store() {
    std::vector<double> lengths;
    std::vector<TBounds> bounds;
    for (int i = 0; i < Count_; ++i) {
        const std::optional<double> value = ParseCellNumber(ToUtf8(Boxes_[i]->text()));
        const TParam& param = Base_.BaseParams[kBranchParamPositions[i]];
        // Text that is not a number becomes NaN instead of being skipped, so lengths, bounds and
        // boxes keep matching indexes.
        lengths.push_back(value.value_or(std::nan("")));
        bounds.push_back({param.MinValue, param.MaxValue});
    }
    const int bad = FirstBranchOutOfRange(lengths, bounds);
    if (bad >= 0) {
        // The message is built from the limits and the box's caption: with limits 0 and 500 for
        // the first branch it reads "0 < 第一分支长度： < 500".
        ShowMessage(ShortestNumberText(bounds[bad].Min) + " < " + ToUtf8(Labels_[bad]->text()) +
                    " < " + ShortestNumberText(bounds[bad].Max));
        Boxes_[bad]->setFocus();
        // Selecting the text lets the next key replace the refused value.
        Boxes_[bad]->selectAll();
        return false;
    }
    for (int i = 0; i < Count_; ++i) {
        Base_.BaseParams[kBranchParamPositions[i]].Value = lengths[i];
    }
    return true;
}

// ---- Thermal recovery --------------------------------------------------------------------

TRcmxParamFrm::TRcmxParamFrm(TBaseDataManager& base, std::string language, QWidget* parent)
    : TModelDialogFrm(std::move(language), parent), Base_(base) {
    setObjectName("RcmxParamFrm");
    setWindowTitle(QStringLiteral("热采模型参数"));
    // These rows must follow the order of ThermalTexts, since texts are matched by index. The box
    // names do not run in that order: the second row is edt3 and the third edt2, while labels are
    // numbered by row, so lbl2 stands beside edt3.
    const struct {
        const char* Box;
        const char* Label;
        const char* Unit;
    } rows[] = {{"edt1", "油藏深度(h)：", "m"},
                {"edt3", "热储存常数(β)：", ""},
                {"edt2", "热表皮(S):", ""},
                {"edt4", "静温梯度D：", "℃/100m"},
                {"edt5", "岩层传热系数：", "W/(m.K)"},
                {"edt6", "流体注入温度：", "℃ "},
                {"edt7", "表面温度：", "℃ "},
                {"edt8", "流体密度：", "kg/ m^3"},
                {"edt9", "流体比热容：", "J/(kg.C)"},
                {"edt10", "流体体积流量：", "m^3/s"}};
    const std::array<std::string, 10> texts = ThermalTexts(Base_.BaseParams);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < kThermalRows.size(); ++i) {
        auto* label = new QLabel(QString::fromUtf8(rows[i].Label), this);
        label->setObjectName(QString("lbl%1").arg(i + 1));
        // These boxes have no character filter, so any text can be typed and is judged only in
        // Store.
        auto* box = new QLineEdit(ToQString(texts[i]), this);
        box->setObjectName(rows[i].Box);
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(new QLabel(QString::fromUtf8(rows[i].Unit), this));
        form->addRow(label, line);
        Labels_.push_back(label);
        Boxes_.push_back(box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    AddButton(buttons, "btnOK", QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    AddButton(buttons, "btnCancel", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Store()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Passes the texts in row order to StoreThermalTexts, which both checks and writes them. A result
// of zero or more is the index of the refused row and serves for its label and box; a negative one
// means success.
bool TRcmxParamFrm::Store() {
    std::array<std::string, 10> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = ToUtf8(Boxes_[i]->text());
    }
    const int bad = StoreThermalTexts(Base_.BaseParams, texts);
    if (bad >= 0) {
        ShowMessage(ToUtf8(ToQString(Text("message3753")).arg(Labels_[bad]->text())));
        Boxes_[bad]->setFocus();
        return false;
    }
    return true;
}

// ---- Registration -------------------------------------------------------------------------

void RegisterModelDialogWindows(TWindowRegistry& windows) {
    windows.Register("TFcCharactorInfoFrm",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         // The session is tested before it is asked for its document. A null
                         // result means that no window is created; c.Main is passed on untested,
                         // because the dialog handles a null main window itself.
                         if (c.Session == nullptr || c.Session->DataManager() == nullptr) {
                             return nullptr;
                         }
                         return std::make_unique<TFcCharactorInfoFrm>(
                             *c.Session, c.Main, LanguageOfSession(*c.Session), c.Parent);
                     });
    windows.Register("TRcmxParamFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        // The guard is needed because the next statement dereferences the document. The dialog
        // writes its results into that BaseData, so the document has to outlive the window.
        if (c.Session == nullptr || c.Session->DataManager() == nullptr) {
            return nullptr;
        }
        return std::make_unique<TRcmxParamFrm>(c.Session->DataManager()->BaseData,
                                               LanguageOfSession(*c.Session), c.Parent);
    });
}

} // namespace tavix
