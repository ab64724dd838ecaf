/*
 * Implements two modal-style dialogs, one for the gas composition grid and one for the separator's
 * five values. The composition dialog fills its table from the session's document, refreshes the
 * totals after edits and writes to the document when confirmed. The separator dialog works on its
 * own copy, Held_, and touches no document. Both keep the window open while a check fails. In the
 * composition dialog, Filling_ marks changes made by code, so that the table's change signal is
 * not taken for a user's edit.
 */
#include "tavix/ui/welldata/GasFrms.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/GridEditing.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The totals stand directly below the component rows, so a row index under TotalRow is also a
// valid component index.
constexpr int TotalRow = PvtComponentCount;
// These two columns must agree with the numbers FirstBadCompositionCell returns, as Focus uses
// them unchanged.
constexpr int FractionColumn = 2;
constexpr int MassColumn = 3;

// Leaving out Qt::ItemIsEditable is what makes the cell read-only; it can still be selected. The
// caller hands the item to the table with setItem, which then owns it.
QTableWidgetItem* FixedItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    item->setBackground(QColor(236, 236, 236));
    return item;
}

} // namespace

TGasBuildupFrm::TGasBuildupFrm(TDocumentSession& session, QWidget* parent)
    : TWellDataDialog(parent), Session_(session) {
    setObjectName(QStringLiteral("GasBuildupFrm"));
    setWindowTitle(QStringLiteral("天然气组成摩尔含量"));
    auto* top = new QVBoxLayout(this);
    Grid_ = new QTableWidget(PvtComponentCount + 1, 4, this);
    Grid_->setObjectName(QStringLiteral("StringGrid1"));
    Grid_->verticalHeader()->hide();
    Grid_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("组分名称"),
                                      QStringLiteral("占比"), QStringLiteral("摩尔质量(g/mol)")});
    for (int c = 0; c < 4; ++c) {
        Grid_->setColumnWidth(c, std::array{40, 140, 100, 120}[static_cast<size_t>(c)]);
    }
    Grid_->verticalHeader()->setDefaultSectionSize(22);
    // The table does not take ownership of a delegate, so the grid is also given as its parent to
    // have it deleted. False rules out a minus sign in the cells.
    Grid_->setItemDelegate(new TNumberCellDelegate(false, Grid_));
    Grid_->setMinimumSize(420, 330);
    top->addWidget(Grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    QPushButton* help = AddButton(buttons, "HelpBtn", QStringLiteral("帮助"));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "4.储层、流体类型.html"); });
    // Connected before the first Fill, which therefore depends on Filling_ to keep CellEdited from
    // running on a half-built table.
    connect(Grid_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { CellEdited(row, column); });
    const TDataManager* document = Session_.DataManager();
    // Without a document the grid starts from blank texts instead of the default composition.
    Fill(document ? LoadCompositionGrid(document->BaseData) : TCompositionGrid{});
}

// Replaces the items of all rows, then computes the totals. setItem emits cellChanged, hence the
// flag. The total row's items must exist before ShowTotals, which uses them without a null check.
void TGasBuildupFrm::Fill(const TCompositionGrid& grid) {
    Filling_ = true;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < PvtComponentCount; ++r) {
        Grid_->setItem(r, 0, FixedItem(QString::number(r + 1), Qt::AlignCenter));
        Grid_->setItem(r, 1,
                       FixedItem(QString::fromUtf8(GasComponents()[static_cast<size_t>(r)].Name),
                                 Qt::AlignLeft | Qt::AlignVCenter));
        for (const auto& [column, text] :
             {std::pair{FractionColumn, grid.Fractions[static_cast<size_t>(r)]},
              std::pair{MassColumn, grid.MolarMasses[static_cast<size_t>(r)]}}) {
            auto* item = new QTableWidgetItem(QString::fromStdString(text));
            item->setTextAlignment(right);
            Grid_->setItem(r, column, item);
        }
    }
    Grid_->setItem(TotalRow, 0, FixedItem(QString::number(TotalRow + 1), Qt::AlignCenter));
    Grid_->setItem(TotalRow, 1,
                   FixedItem(QStringLiteral("合计"), Qt::AlignLeft | Qt::AlignVCenter));
    Grid_->setItem(TotalRow, FractionColumn, FixedItem({}, right));
    Grid_->setItem(TotalRow, MassColumn, FixedItem({}, right));
    Filling_ = false;
    ShowTotals();
}

// Collects the component rows as trimmed UTF-8 text and leaves the total row out. A cell without
// an item reads as an empty string.
TCompositionGrid TGasBuildupFrm::Cells() const {
    TCompositionGrid grid;
    for (int r = 0; r < PvtComponentCount; ++r) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = Grid_->item(r, column);
            return item ? ToUtf8(item->text().trimmed()) : std::string();
        };
        grid.Fractions[static_cast<size_t>(r)] = text(FractionColumn);
        grid.MolarMasses[static_cast<size_t>(r)] = text(MassColumn);
    }
    return grid;
}

// Adds up what the table holds now, with unreadable cells counted as 0. It ends by clearing
// Filling_ rather than restoring it, so a caller that still needs the flag must set it again
// afterwards.
void TGasBuildupFrm::ShowTotals() {
    const auto [fractions, masses] = CompositionTotals(CompositionValues(Cells()));
    Filling_ = true;
    Grid_->item(TotalRow, FractionColumn)
        ->setText(QString::fromStdString(FormatStoredFloat(fractions)));
    Grid_->item(TotalRow, MassColumn)->setText(QString::fromStdString(FormatStoredFloat(masses)));
    Filling_ = false;
}

void TGasBuildupFrm::Focus(const TCompositionCell& cell) {
    Grid_->setCurrentCell(cell.Row, cell.Column);
}

// Ignores changes made by code, the total row and the fixed columns.
void TGasBuildupFrm::CellEdited(int row, int column) {
    if (Filling_ || row >= TotalRow || (column != FractionColumn && column != MassColumn)) {
        return;
    }
    // The totals follow a complete grid; otherwise the first gap becomes current.
    if (const std::optional<TCompositionCell> bad = FirstBadCompositionCell(Cells())) {
        // The totals keep their previous figures until the grid is complete again.
        Focus(*bad);
        return;
    }
    ShowTotals();
}

// Checks from the single field to the whole: refused editor text, then unreadable cells, then the
// composition's sums. A failure returns before anything is written, so the document gets either
// the complete grid or nothing.
void TGasBuildupFrm::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    const TCompositionGrid cells = Cells();
    if (const std::optional<TCompositionCell> bad = FirstBadCompositionCell(cells)) {
        ShowMessage({"message3704", {}, TFormBox::Plain});
        Focus(*bad);
        return;
    }
    const TCompositionValues values = CompositionValues(cells);
    switch (CheckComposition(values.Fractions)) {
    case TCompositionCheck::Impurities:
        ShowMessage({"message3705", {}, TFormBox::Plain});
        // A wrong sum has no single cell at fault, so the first fraction becomes current.
        Focus({0, FractionColumn});
        return;
    case TCompositionCheck::Total:
        ShowMessage({"message3706", {}, TFormBox::Plain});
        Focus({0, FractionColumn});
        return;
    case TCompositionCheck::Accepted:
        break;
    }
    // The document is asked for again here instead of being kept from the constructor. If there is
    // none, nothing is stored and the dialog still closes as accepted.
    if (TDataManager* document = Session_.DataManager()) {
        CommitComposition(values, document->BaseData);
        Session_.SetModified(true);
    }
    accept();
}

// The base class goes first, then the table's own texts. Row keys count from 1, so row 0 looks up
// StringGrid1Row1, and the loop includes the total row's caption. A row without a text for the
// language keeps the one it has.
void TGasBuildupFrm::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    // The grid's texts: its column captions and the component names.
    ApplyColumnCaptions(Grid_, language);
    Filling_ = true;
    for (int r = 0; r <= TotalRow; ++r) {
        if (const auto caption = FormText(language, "StringGrid1Row" + std::to_string(r + 1))) {
            Grid_->item(r, 1)->setText(QString::fromStdString(*caption));
        }
    }
    Filling_ = false;
}

// ---- The separator

namespace {

// Describes one line of the separator dialog. The position in SeparatorFields is also the index
// into the value arrays of ShownSeparator and SeparatorFromShown, so reordering the table alone
// would attach captions and units to other values.
struct TSeparatorField {
    // Passed to NumberEdit and used as the stem of the label names: RsoSatEdt gives RsoSatEdtLbl
    // and RsoSatEdtUnit.
    const char* Edit;
    const char* Caption;
    const char* Unit;
    const char* Code; // the parameter code of its unit
};
// clang-format off
constexpr std::array<TSeparatorField, 5> SeparatorFields = {{
    {"RsoSatEdt",   "溶解气油比(饱和压力处)", "m^3/m^3", "4.14"},
    {"T_sep1Edt",   "温度(一级分离器)",       "℃",       "4.10"},
    {"P_sep1Edt",   "压力(一级分离器)",       "MPa",     "4.11"},
    {"GOR_sep1Edt", "生产气油比(一级分离器)", "m^3/m^3", "4.12"},
    {"rg_sep1Edt",  "气相对密度(一级分离器)", "",        "4.13"},
}};
// clang-format on

} // namespace

TSeparatorFrm::TSeparatorFrm(const TSeparatorValues& held, QWidget* parent)
    : TWellDataDialog(parent), Held_(held) {
    setObjectName(QStringLiteral("SeparatorFrm"));
    setWindowTitle(QStringLiteral("分离器配置"));
    auto* top = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const std::array<double, 5> shown = ShownSeparator(held);
    for (size_t i = 0; i < SeparatorFields.size(); ++i) {
        const TSeparatorField& f = SeparatorFields[i];
        const std::string name = f.Edit;
        Labels_[i] = Label((name + "Lbl").c_str(), QString::fromUtf8(f.Caption));
        Edits_[i] = NumberEdit(f.Edit);
        // The cast is unchecked and relies on NumberEdit creating a TNumberBox. The value goes in
        // as an internal one, with the temperature already shifted from kelvin by ShownSeparator.
        static_cast<TNumberBox*>(Edits_[i])->SetInternalValue(shown[i]);
        Units_[i] = Label((name + "Unit").c_str(), QString::fromUtf8(f.Unit));
        fields->addWidget(Labels_[i], static_cast<int>(i), 0);
        fields->addWidget(Edits_[i], static_cast<int>(i), 1);
        fields->addWidget(Units_[i], static_cast<int>(i), 2);
    }
    top->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each box receives its unit in any system, but the label is replaced only for a system other than
// the internal one and only by a text that is not empty.
void TSeparatorFrm::ApplyUnitSystem(const std::string& unitSystem) {
    for (size_t i = 0; i < SeparatorFields.size(); ++i) {
        const TParamUnitRecord unit = UnitOf(SeparatorFields[i].Code, unitSystem);
        static_cast<TNumberBox*>(Edits_[i])->SetUnit(unit);
        // The metric labels are the form's own (and the language file's).
        if (unitSystem != InternalUnitSystem && !unit.UnitLabel.empty()) {
            Units_[i]->setText(QString::fromStdString(unit.UnitLabel));
        }
    }
}

void TSeparatorFrm::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // A field left at 0 as the user sees it is refused; the values go on in
    // the internal units.
    std::array<double, 5> typed{}, shown{};
    for (size_t i = 0; i < shown.size(); ++i) {
        // Two readings are needed because a unit may have an offset: 0 °F is about -17.8 °C, so a
        // zero on screen need not be zero internally. The zero check uses the screen value, the
        // result the internal one.
        typed[i] = Edits_[i]->value();
        shown[i] = static_cast<TNumberBox*>(Edits_[i])->InternalValue();
    }
    if (const std::optional<int> zero = FirstZeroSeparatorField(typed)) {
        // The message is built from the field's current label, so it follows the language applied
        // to the form.
        ShowMessage(
            {{}, ToUtf8(Labels_[static_cast<size_t>(*zero)]->text()) + "!", TFormBox::Plain});
        Edits_[static_cast<size_t>(*zero)]->setFocus();
        return;
    }
    // The old Held_ is read for unchanged fields before the result replaces it, which preserves
    // their full precision.
    Held_ = SeparatorFromShown(shown, Held_);
    accept();
}

} // namespace tavix
