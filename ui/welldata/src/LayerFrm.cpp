/*
 * Runs a dialog that edits a stack of layers as a table and draws the same layers as a column of
 * coloured bands. Grid_ holds the layers; the table and chart are views that Refresh rebuilds from
 * it after an edit, a unit change or a language change. Thickness texts stay in metres inside
 * Grid_ and are converted on the way to and from the screen. Filling_ makes the cell handlers
 * ignore changes that Refresh itself causes. Confirm copies the result into TotalThickness_ and
 * LayerJson_, which until then keep the values given to the constructor.
 */
#include "tavix/ui/welldata/LayerFrm.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/GridEditing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

constexpr int NameColumn = 1;
constexpr int ThicknessColumn = 2;
constexpr int ShareColumn = 3;

// Read-only cells get a grey background so they stand out from the editable ones. The item has no
// owner until the caller passes it to setItem, where the table takes it over.
QTableWidgetItem* Cell(const std::string& text, bool editable, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
    item->setTextAlignment(alignment);
    if (!editable) {
        item->setBackground(QColor(236, 236, 236));
    }
    return item;
}

// Draw picks from these in turn and wraps round: with ten entries, the eleventh drawn layer is red
// again.
const QColor LayerColours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),     QColor(255, 255, 0),
                               QColor(0, 0, 255),   QColor(255, 255, 255), QColor(128, 128, 128),
                               QColor(255, 0, 255), QColor(0, 128, 128),   QColor(0, 0, 128),
                               QColor(128, 0, 0)};

} // namespace

TfmLayer::TfmLayer(double defaultThickness, const std::string& layerJson, QWidget* parent)
    : TWellDataDialog(parent), Grid_(defaultThickness), TotalThickness_(defaultThickness),
      LayerJson_(layerJson) {
    setObjectName(QStringLiteral("fmLayer"));
    setWindowTitle(QStringLiteral("多层配置"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* rowButtons = new QHBoxLayout;
    QPushButton* add = AddButton(rowButtons, "AddRowBtn", QStringLiteral("增加"));
    InsertBtn_ = AddButton(rowButtons, "InsertRowBtn", QStringLiteral("插入"));
    DeleteBtn_ = AddButton(rowButtons, "DeleteRowBtn", QStringLiteral("删除"));
    ClearBtn_ = AddButton(rowButtons, "ClearBtn", QStringLiteral("清除"));
    rowButtons->addStretch(1);
    left->addLayout(rowButtons);
    Table_ = new QTableWidget(0, 4, this);
    Table_->setObjectName(QStringLiteral("RzStringGrid1"));
    Table_->verticalHeader()->hide();
    Table_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("层名称"),
                                       QStringLiteral("层厚度"), QStringLiteral("占比")});
    for (int c = 0; c < 4; ++c) {
        Table_->setColumnWidth(c, c == 0 ? 40 : 80);
    }
    // The table does not take ownership of a delegate, so Table_ is given as its parent to have it
    // deleted with the table.
    Table_->setItemDelegateForColumn(ThicknessColumn, new TNumberCellDelegate(true, Table_));
    Table_->setMinimumWidth(300);
    left->addWidget(Table_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    left->addLayout(buttons);
    top->addLayout(left, 3);

    Chart_ = new QCustomPlot(this);
    Chart_->setObjectName(QStringLiteral("cht"));
    Chart_->setMinimumSize(260, 300);
    for (QCPAxis* axis : {Chart_->xAxis, Chart_->yAxis}) {
        axis->setVisible(false);
        axis->setRange(0, 100);
    }
    // Zero is at the top, so the bands stack downwards in the order of the table rows.
    Chart_->yAxis->setRangeReversed(true);
    Chart_->axisRect()->setAutoMargins(QCP::msNone);
    Chart_->axisRect()->setMargins(QMargins(2, 2, 2, 2));
    Chart_->setInteractions(QCP::iSelectItems);
    top->addWidget(Chart_, 2);

    connect(add, &QPushButton::clicked, this, [this] { AddLayer(); });
    connect(InsertBtn_, &QPushButton::clicked, this, [this] { InsertLayer(); });
    connect(DeleteBtn_, &QPushButton::clicked, this, [this] { DeleteLayer(); });
    connect(ClearBtn_, &QPushButton::clicked, this, [this] { ClearLayers(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Table row 0 shows the units, so layer r sits in table row r + 1. While Filling_ is set the
    // cursor is being placed from Grid_ and must not be written back to it.
    connect(Table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!Filling_ && row >= 1) {
            Grid_.SetCurrent(static_cast<std::size_t>(row - 1));
        }
    });
    connect(Table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling_ || item->row() < 1) {
            return;
        }
        // Row and text are taken out of the item first: Refresh below replaces the table's items,
        // so item must not be used after it.
        const auto row = static_cast<std::size_t>(item->row() - 1);
        std::string text = ToUtf8(item->text().trimmed());
        if (item->column() == ThicknessColumn) {
            // The user types in the shown unit, while Grid_ takes metres.
            text = HeldThickness(text);
        }
        if (!Grid_.Edit(row, item->column(), text)) {
            ShowMessage({"message3710", {}, TFormBox::Plain});
        }
        // Runs after a refused edit too, so the cell goes back to showing what Grid_ holds.
        Refresh();
    });
    // The rectangles carry the layer's name in their "layer" property; a click reported for a text
    // label does nothing here.
    connect(Chart_, &QCustomPlot::itemClick, this, [this](QCPAbstractItem* item, QMouseEvent*) {
        if (auto* rect = qobject_cast<QCPItemRect*>(item)) {
            SelectDrawnLayer(ToUtf8(rect->property("layer").toString()));
        }
    });

    const TRestored<std::vector<TLayer>> restored = RestoreLayers(layerJson);
    // The refusal is only noted here, as the dialog is not on screen yet; showEvent reports it.
    Refused_ = restored.Refused;
    Grid_.Load(restored.Settings);
    Refresh();
}

void TfmLayer::showEvent(QShowEvent* event) {
    TWellDataDialog::showEvent(event);
    if (Refused_ && !NoticeShown_) {
        // Set before the message opens, so a further show event, even one during the message, does
        // not repeat it.
        NoticeShown_ = true;
        ShowMessage({SettingsRefusedMessage, {}, TFormBox::Plain});
    }
}

// The held texts stay in metres and only their display changes, so switching units back and forth
// does not build up rounding.
void TfmLayer::ApplyUnitSystem(const std::string& unitSystem) {
    Unit_ = UnitOf("2.1", unitSystem);
    Refresh();
}

// The layers hold their thicknesses as texts in m: shown converted, a typed
// text read back (a text that is no number goes on as typed, for the layers to
// refuse); in the internal unit both are the texts themselves.
std::string TfmLayer::ShownThickness(const std::string& held) const {
    // The held text is already in metres, so it is read with a blank unit record; Unit_ comes in
    // only at the formatting step.
    const std::optional<double> v = ReadShownText(TParamUnitRecord{}, held);
    // Without a conversion the text goes back untouched, so a held "2.50" is not reformatted to
    // "2.5".
    if (!v || !IsUsableUnit(Unit_) || (Unit_.UnitFactor == 1.0 && Unit_.UnitOffset == 0.0)) {
        return held;
    }
    return FormatFloatCompact("%.10g", Show(Unit_, *v).Value());
}

std::string TfmLayer::HeldThickness(const std::string& typed) const {
    const std::optional<double> v = ReadShownText(Unit_, typed);
    if (!v || !IsUsableUnit(Unit_) || (Unit_.UnitFactor == 1.0 && Unit_.UnitOffset == 0.0)) {
        return typed;
    }
    // Ten significant digits are kept, the same format ShownThickness uses in the other direction.
    return FormatFloatCompact("%.10g", *v);
}

// Rebuilds the table from Grid_, then redraws the chart. Filling_ must stay set for the whole
// fill, because setItem and setCurrentCell raise the signals whose handlers write to Grid_ and
// call Refresh again.
void TfmLayer::Refresh() {
    Filling_ = true;
    const std::vector<TLayerRow>& rows = Grid_.Rows();
    const bool enabled = Grid_.Enabled();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const int dataRows = enabled ? static_cast<int>(rows.size()) : 1;
    // One unit row, the layer rows, and a total row if the grid is enabled: three layers give 1 +
    // 3 + 1 = 5 rows. A disabled grid gives 2, the unit row and one blank row.
    Table_->setRowCount(1 + dataRows + (enabled ? 1 : 0));
    Table_->setItem(0, 0, Cell("", false, Qt::AlignCenter));
    Table_->setItem(0, NameColumn, Cell("", false, Qt::AlignCenter));
    Table_->setItem(
        0, ThicknessColumn,
        Cell(Unit_.UnitLabel.empty() ? std::string("m") : Unit_.UnitLabel, false, Qt::AlignCenter));
    Table_->setItem(0, ShareColumn, Cell("%", false, Qt::AlignCenter));
    for (int r = 0; r < dataRows; ++r) {
        const TLayerRow row = enabled ? rows[static_cast<size_t>(r)] : TLayerRow{};
        Table_->setItem(TableRow(r), 0,
                        Cell(enabled ? std::to_string(r + 1) : "", false, Qt::AlignCenter));
        Table_->setItem(TableRow(r), NameColumn,
                        Cell(row.Name, true, Qt::AlignLeft | Qt::AlignVCenter));
        Table_->setItem(TableRow(r), ThicknessColumn,
                        Cell(ShownThickness(row.Thickness), true, right));
        Table_->setItem(TableRow(r), ShareColumn, Cell(row.Share, false, right));
    }
    if (enabled) {
        // The index one past the last layer is the total row.
        const int total = TableRow(rows.size());
        Table_->setItem(total, 0, Cell("", false, Qt::AlignCenter));
        Table_->setItem(total, NameColumn, Cell(TotalCaption_, false, Qt::AlignCenter));
        Table_->setItem(total, ThicknessColumn,
                        Cell(ShownThickness(Grid_.TotalText()), false, right));
        Table_->setItem(total, ShareColumn, Cell("100", false, right));
        // Puts the cursor back on the layer Grid_ has as current, since the rebuild may have added
        // or removed rows.
        Table_->setCurrentCell(TableRow(Grid_.Current()), NameColumn);
    }
    Table_->setEnabled(enabled);
    // The add button is not switched here and stays usable when the grid is disabled, so a first
    // layer can be entered.
    InsertBtn_->setEnabled(enabled);
    DeleteBtn_->setEnabled(enabled);
    ClearBtn_->setEnabled(enabled);
    Filling_ = false;
    Draw();
}

// Stacks one rectangle and one label per complete row on a 0 to 100 axis. Shares of 40 and 60 give
// bands 0 to 40 and 40 to 100, with labels at 20 and 70.
void TfmLayer::Draw() {
    // The plot owns its items: this deletes the old ones, and the constructors below register the
    // new ones with it.
    Chart_->clearItems();
    const QString nameCaption = Table_->horizontalHeaderItem(NameColumn)->text();
    const QString thicknessCaption = Table_->horizontalHeaderItem(ThicknessColumn)->text();
    double y = 0;
    int k = 0;
    for (const TLayerRow& row : Grid_.Rows()) {
        // A skipped row takes no height and uses up no colour.
        if (row.Thickness.empty() || row.Share.empty()) {
            continue;
        }
        const double share = std::strtod(row.Share.c_str(), nullptr);
        auto* rect = new QCPItemRect(Chart_);
        rect->topLeft->setCoords(0, y);
        rect->bottomRight->setCoords(100, y + share);
        rect->setPen(QPen(Qt::black, 0));
        rect->setBrush(LayerColours[k++ % std::size(LayerColours)]);
        // A selected band keeps its own colour instead of the default selection fill.
        rect->setSelectedBrush(rect->brush());
        rect->setProperty("layer", QString::fromStdString(row.Name));
        auto* text = new QCPItemText(Chart_);
        text->setSelectable(false);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->position->setCoords(2, y + share / 2);
        text->setText(
            nameCaption + QStringLiteral(":") + QString::fromStdString(row.Name) +
            QStringLiteral("      ") + thicknessCaption + QStringLiteral(":") +
            QString::fromStdString(ShownThickness(row.Thickness)) +
            QString::fromStdString(Unit_.UnitLabel.empty() ? std::string("m") : Unit_.UnitLabel));
        y += share;
    }
    Chart_->replot();
}

// Reads the names back from the chart items in drawing order, so rows that Draw skipped are
// missing here.
std::vector<std::string> TfmLayer::DrawnLayers() const {
    std::vector<std::string> names;
    for (int i = 0; i < Chart_->itemCount(); ++i) {
        if (auto* rect = qobject_cast<QCPItemRect*>(Chart_->item(i))) {
            names.push_back(ToUtf8(rect->property("layer").toString()));
        }
    }
    return names;
}

void TfmLayer::SelectDrawnLayer(const std::string& name) {
    const std::vector<TLayerRow>& rows = Grid_.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first matching row wins if several layers share a name. Filling_ is clear at this
        // point, so moving the cursor also makes the row current in Grid_.
        if (SameTextAscii(rows[r].Name, name)) {
            Table_->setCurrentCell(TableRow(r), NameColumn);
            return;
        }
    }
}

void TfmLayer::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    // The captions have to be set before Refresh, because Draw builds its labels from the header
    // texts.
    ApplyColumnCaptions(Table_, language);
    TotalCaption_ = FormText(language, "TotalRow").value_or("合计");
    Refresh();
}

// As in the three methods below, Grid_ does the change and keeps track of the current layer;
// Refresh then shows the outcome.
void TfmLayer::AddLayer() {
    Grid_.Add();
    Refresh();
}

void TfmLayer::InsertLayer() {
    Grid_.Insert();
    Refresh();
}

void TfmLayer::DeleteLayer() {
    Grid_.Delete();
    Refresh();
}

void TfmLayer::ClearLayers() {
    Grid_.Clear();
    Refresh();
}

void TfmLayer::Confirm() {
    // An incomplete layer keeps the dialog open: after the message the cursor moves to the missing
    // cell and no result is stored.
    if (const std::optional<TLayerCell> missing = Grid_.FirstMissingCell()) {
        ShowMessage({"message3703", {}, TFormBox::Plain});
        Table_->setCurrentCell(TableRow(missing->Row), missing->Column);
        return;
    }
    // Both results are stored before accept, so they are in place when the caller sees the dialog
    // close.
    TotalThickness_ = Grid_.TotalThickness();
    LayerJson_ = tavix::LayerJson(Grid_.Layers());
    accept();
}

} // namespace tavix
