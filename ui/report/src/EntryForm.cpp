#include "tavix/ui/report/EntryForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {
constexpr int SourceRole = Qt::UserRole + 1;

// The flow-history form's flow-period type: chosen from the list of type names.
// A text the cell already holds that is not in the list stays offered, so that
// opening the editor never changes it.
class TChoiceDelegate : public QStyledItemDelegate {
public:
    TChoiceDelegate(QStringList items, QObject* parent)
        : QStyledItemDelegate(parent), Items_(std::move(items)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("FlowPeriodTypeList"));
        list->setEditable(false);
        list->addItems(Items_);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* list = static_cast<QComboBox*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (!text.isEmpty() && list->findText(text) < 0) {
            list->addItem(text);
        }
        list->setCurrentIndex(std::max(list->findText(text), 0));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList Items_;
};

} // namespace

QCustomPlot* TEntryForm::MakeGradientChart(QWidget* parent, const char* name,
                                           const std::string& title, const std::string& left) {
    auto* plot = new QCustomPlot(parent);
    plot->setObjectName(name);
    plot->setMinimumSize(300, 180);
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, ToQString(title)));
    plot->xAxis->setLabel(ToQString(Text("message4330")));
    plot->yAxis->setLabel(ToQString(left));
    QCPGraph* points = plot->addGraph();
    points->setLineStyle(QCPGraph::lsNone);
    points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::blue, 6));
    QCPGraph* line = plot->addGraph();
    line->setPen(QPen(Qt::red, 2));
    return plot;
}

void TEntryForm::DrawGradients(const TGradientFit* fit) {
    const auto draw = [fit](QCustomPlot* plot, const std::vector<double>& values, double slope,
                            double intercept) {
        QVector<double> x, measured, fitted;
        for (size_t i = 0; fit && i < fit->Depth.size(); ++i) {
            x << fit->Depth[i];
            measured << values[i];
            fitted << intercept + slope * fit->Depth[i];
        }
        plot->graph(0)->setData(x, measured);
        plot->graph(1)->setData(x, fitted);
        plot->rescaleAxes();
        plot->replot();
    };
    static const std::vector<double> None;
    draw(cht1, fit ? fit->Pressure : None, fit ? fit->PressureSlope : 0,
         fit ? fit->PressureIntercept : 0);
    draw(cht2, fit ? fit->Temperature : None, fit ? fit->TemperatureSlope : 0,
         fit ? fit->TemperatureIntercept : 0);
}

TEntryForm::TEntryForm(const TEntryFormSpec& spec, TBaseDataManager& base, std::string language,
                       QWidget* parent)
    : TLanguageFrm(parent), Spec_(spec), Base_(base), Language_(std::move(language)) {
    setObjectName(ToQString(spec.FormClass.substr(1)));
    setWindowTitle(ToQString(spec.Caption));
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message16"), Language_, "MB_OK");
    };
    ConfirmDelete = [this] {
        return ShowMessageDialog(this, Text("message197"), Text("message16"), Language_,
                                 "MB_OKCANCEL") == IdOk;
    };
    Tree = new QTableWidget(0, static_cast<int>(spec.Columns.size()), this);
    Tree->setObjectName("Tree");
    QStringList titles;
    for (const auto& c : spec.Columns) {
        titles << ToQString(Language_ == "english" ? c.English : c.Chinese);
    }
    Tree->setHorizontalHeaderLabels(titles);
    Tree->verticalHeader()->hide();
    Tree->horizontalHeader()->setStretchLastSection(true);
    if (spec.Table == TEntryTable::ProduceInfo1) {
        QStringList types;
        for (const std::string& name : FlowPeriodTypeNames(Language_)) {
            types << ToQString(name);
        }
        Tree->setItemDelegateForColumn(FlowPeriodTypeColumn, new TChoiceDelegate(types, Tree));
    }
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* zh, const char* en) {
        auto* b = new QPushButton(Language_ == "english" ? en : QString::fromUtf8(zh), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    AddBtn = button("AddBtn", "添加", "Add");
    DeleteBtn = button("DeleteBtn", "删除", "Delete");
    if (spec.Table == TEntryTable::JYJWTD) {
        btn1 = button("btn1", "计算", "Calculate");
        connect(btn1, &QPushButton::clicked, this, &TEntryForm::btn1Click);
    }
    buttons->addStretch(1);
    OkBtn = button("OkBtn", "确定", "OK");
    CancelBtn = button("CancelBtn", "取消", "Cancel");
    auto* layout = new QVBoxLayout(this);
    if (spec.Table == TEntryTable::JYJWTD) {
        auto* split = new QSplitter(this);
        split->addWidget(Tree);
        auto* charts = new QWidget(split);
        auto* column = new QVBoxLayout(charts);
        column->setContentsMargins(0, 0, 0, 0);
        cht1 = MakeGradientChart(charts, "cht1", Text("message4328"), Text("message4331"));
        cht2 = MakeGradientChart(charts, "cht2", Text("message4329"), Text("message4332"));
        column->addWidget(cht1);
        column->addWidget(cht2);
        split->addWidget(charts);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        layout->addWidget(split, 1);
        resize(960, 520);
    } else {
        layout->addWidget(Tree, 1);
        resize(640, 360);
    }
    layout->addLayout(buttons);

    for (const TEntryRow& row : ReadEntryRows(Base_, Spec_)) {
        Tree->insertRow(Tree->rowCount());
        SetRow(Tree->rowCount() - 1, row);
    }
    DeleteBtn->setEnabled(Tree->rowCount() > 0);
    connect(Tree, &QTableWidget::currentCellChanged, this,
            [this] { DeleteBtn->setEnabled(Tree->currentRow() >= 0); });
    connect(AddBtn, &QPushButton::clicked, this, &TEntryForm::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TEntryForm::DeleteBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TEntryForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TEntryForm::Text(std::string_view key) const {
    return GetMessageText(key, Language_);
}

void TEntryForm::SetRow(int row, const TEntryRow& entry) {
    for (int c = 0; c < Tree->columnCount(); ++c) {
        const auto k = static_cast<size_t>(c);
        auto* cell = new QTableWidgetItem(k < entry.Cells.size() ? ToQString(entry.Cells[k]) : "");
        if (Spec_.Table == TEntryTable::ProduceInfo1 && c == 0) {
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); // the row number
            cell->setBackground(Qt::lightGray);
        }
        if (c == 0) {
            cell->setData(SourceRole, entry.Source);
        }
        Tree->setItem(row, c, cell);
    }
}

std::vector<TEntryRow> TEntryForm::Rows() const {
    std::vector<TEntryRow> rows;
    for (int r = 0; r < Tree->rowCount(); ++r) {
        TEntryRow row;
        const QTableWidgetItem* first = Tree->item(r, 0);
        row.Source = first ? first->data(SourceRole).toInt() : -1;
        for (int c = 0; c < Tree->columnCount(); ++c) {
            const QTableWidgetItem* cell = Tree->item(r, c);
            row.Cells.push_back(cell ? ToUtf8(cell->text()) : std::string());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void TEntryForm::AddBtnClick() {
    const int row = Tree->rowCount();
    Tree->insertRow(row);
    SetRow(row, NewEntryRow(Spec_, row));
    Tree->setCurrentCell(row, 0);
}

void TEntryForm::DeleteBtnClick() {
    const int row = Tree->currentRow();
    if (row >= 0 && ConfirmDelete()) {
        Tree->removeRow(row);
    }
    DeleteBtn->setEnabled(Tree->rowCount() > 0 && Tree->currentRow() >= 0);
}

void TEntryForm::OkBtnClick() {
    if (const auto bad = StoreEntryRows(Base_, Spec_, Rows())) {
        ShowMessage(Text("message4317") + std::to_string(bad->first + 1) + Text("message4318") +
                    std::to_string(bad->second + 1) + Text("message4319"));
        return;
    }
    accept();
}

void TEntryForm::btn1Click() {
    DrawGradients(nullptr); // the charts show only what this calculation fits
    std::vector<TEntryRow> rows = Rows();
    std::optional<TGradientFit> fit;
    try {
        fit = CalcGradients(rows);
    } catch (const EConvertError& e) {
        ShowMessage(Text("message304") + "\n" + e.what());
        return;
    }
    if (!fit) {
        return;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SetRow(r, rows[static_cast<size_t>(r)]);
    }
    DrawGradients(&*fit);
}

} // namespace tavix
