#include "tavix/ui/report/EntryForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {
constexpr int SourceRole = Qt::UserRole + 1;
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
    layout->addWidget(Tree, 1);
    layout->addLayout(buttons);
    resize(640, 360);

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
    std::vector<TEntryRow> rows = Rows();
    try {
        if (!CalcGradients(rows)) {
            return;
        }
    } catch (const EConvertError& e) {
        ShowMessage(Text("message304") + "\n" + e.what());
        return;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SetRow(r, rows[static_cast<size_t>(r)]);
    }
}

} // namespace tavix
