/*
 * Provides the dialogs for neighbour wells: an editable well list, a map that plots those wells by
 * flow sign, and a tree of production points grouped by well. The two editors work on their own
 * copies, Wells_ and Tree_, and write typed cells into them at once. Their Fill methods rebuild
 * the view after rows are added or removed, with Filling_ holding back the change handlers. Edits
 * leave an editor only through OnConfirm, which Confirm calls before closing; cancelling skips it.
 * The store functions at the top write such arrays into the document.
 */
#include "tavix/ui/welldata/NeighbourWellFrms.h"

#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/GridEditing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

const QColor LabelGrey(236, 236, 236);

// Replaces a base-data array; the document is marked changed only when the
// array differs.
template <typename T>
void Store(TDocumentSession& session, T TBaseDataManager::*array, const T& rows) {
    TDataManager* document = session.DataManager();
    // Without a document nothing is stored. The comparison keeps an unchanged confirm from marking
    // the session as modified.
    if (!document || document->BaseData.*array == rows) {
        return;
    }
    document->BaseData.*array = rows;
    session.SetModified(true);
}

} // namespace

// Replaces the document's whole neighbour well array, so the caller passes the complete list, not
// just the changed wells.
void StoreNeighbourWells(TDocumentSession& session, const TaryOn_WellInfo& wells) {
    Store(session, &TBaseDataManager::OnWellInfo, wells);
}

// Also replaces the whole array: points left out of the argument are gone from the document.
void StoreNeighbourProduction(TDocumentSession& session, const TaryLJ_ProduceInfo& points) {
    Store(session, &TBaseDataManager::LJProduceInfo, points);
}

// ---- TLWellBaseInfoFrm

TLWellBaseInfoFrm::TLWellBaseInfoFrm(TaryOn_WellInfo wells, QWidget* parent)
    : TWellDataDialog(parent), Wells_(std::move(wells)) {
    setObjectName(QStringLiteral("LWellBaseInfoFrm"));
    setWindowTitle(QStringLiteral("邻井基本信息"));
    auto* top = new QVBoxLayout(this);
    List_ = new QTableWidget(0, 5, this);
    List_->setObjectName(QStringLiteral("NearWellTree"));
    List_->verticalHeader()->hide();
    List_->setSelectionMode(QAbstractItemView::SingleSelection);
    List_->setHorizontalHeaderLabels({QStringLiteral("邻井_井号"), QStringLiteral("横坐标X"),
                                      QStringLiteral("纵坐标Y"), QStringLiteral("流量Q(m^3/d)"),
                                      QStringLiteral("生产时间(hour)")});
    List_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only the two coordinate columns get the number editor; flow and production time use the
    // table's default text editor.
    for (int c : {1, 2}) {
        List_->setItemDelegateForColumn(c, new TNumberCellDelegate(true, List_));
    }
    List_->setMinimumSize(720, 190);
    top->addWidget(List_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(buttons, "AddWellBtn", QStringLiteral("添加"));
    DeleteBtn_ = AddButton(buttons, "DeleteWellBtn", QStringLiteral("删除"));
    QPushButton* map = AddButton(buttons, "btn1", QStringLiteral("查看"));
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    AddButton(buttons, "HelpBtn", QStringLiteral("帮助"));
    top->addLayout(buttons);

    // The map is reached through a replaceable function; this default runs it as a modal dialog on
    // top of this one.
    ShowMap = [this](const TaryOn_WellInfo& wells) {
        TYzljUnitfrm1 dialog(wells, this);
        dialog.exec();
    };
    connect(add, &QPushButton::clicked, this, [this] { AddWell(); });
    connect(DeleteBtn_, &QPushButton::clicked, this, [this] { DeleteWell(); });
    // ShowMap is looked up at the click, so a later replacement takes effect. It gets the wells as
    // edited so far, confirmed or not.
    connect(map, &QPushButton::clicked, this, [this] { ShowMap(Wells_); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no current cell the row is -1 and deleting is switched off.
    connect(List_, &QTableWidget::currentCellChanged, this,
            [this](int row) { DeleteBtn_->setEnabled(row >= 0 && List_->rowCount() > 0); });
    connect(List_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Fill's own setItem calls raise this signal too; the flag keeps them from being written
        // back.
        if (Filling_ || item->row() >= static_cast<int>(Wells_.size())) {
            return;
        }
        TOn_WellInfoRecord& well = Wells_[static_cast<std::size_t>(item->row())];
        // The order must match the column order in Fill, because the column number is the index.
        std::string* fields[] = {&well.WellName, &well.X_Pos, &well.Y_Pos, &well.Q_Pos,
                                 &well.Tp_Pos};
        *fields[item->column()] = ToUtf8(item->text());
    });

    // Starts with no row selected, so the delete button is off until the user picks a well.
    Fill(-1);
}

// Rebuilds the list from Wells_ and puts the cursor on the given row; -1 leaves no current row.
void TLWellBaseInfoFrm::Fill(int current) {
    Filling_ = true;
    List_->setRowCount(static_cast<int>(Wells_.size()));
    for (std::size_t r = 0; r < Wells_.size(); ++r) {
        const TOn_WellInfoRecord& w = Wells_[r];
        // Same order as the field table in the itemChanged handler; a new column has to be added
        // to both, along with the column counts.
        const std::string* texts[] = {&w.WellName, &w.X_Pos, &w.Y_Pos, &w.Q_Pos, &w.Tp_Pos};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*texts[c]));
            if (c == 0) {
                // The label is not edited.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setBackground(LabelGrey);
            } else if (c <= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            List_->setItem(static_cast<int>(r), c, item);
        }
    }
    List_->setCurrentCell(current, 0);
    Filling_ = false;
    // Set here as well as in the signal handler, because no signal comes when the current cell
    // does not change, as in the first Fill(-1).
    DeleteBtn_->setEnabled(List_->rowCount() > 0 && List_->currentRow() >= 0);
}

void TLWellBaseInfoFrm::AddWell() {
    // An empty result means the list already holds MaxNeighbourWells wells; the user is told and
    // nothing is added.
    const std::optional<TOn_WellInfoRecord> well = NewNeighbourWell(Wells_);
    if (!well) {
        ShowMessage({"message207", {}, TFormBox::Plain});
        return;
    }
    Wells_.push_back(*well);
    // The new well goes to the end and becomes the current row.
    Fill(static_cast<int>(Wells_.size()) - 1);
}

void TLWellBaseInfoFrm::DeleteWell() {
    const int row = List_->currentRow();
    // The row is checked before the question, so the user is not asked when there is nothing to
    // delete.
    if (row < 0 || row >= static_cast<int>(Wells_.size()) || !AskOkCancel("message209")) {
        return;
    }
    Wells_.erase(Wells_.begin() + row);
    // The cursor stays on the same row number, or moves up if the last row went: deleting row 2 of
    // three wells gives min(2, 1) = 1. Deleting the only well gives min(0, -1) = -1, which also
    // turns the delete button off.
    Fill(std::min(row, static_cast<int>(Wells_.size()) - 1));
}

void TLWellBaseInfoFrm::Confirm() {
    // OnConfirm is optional; without it the dialog closes and the edited list goes nowhere.
    if (OnConfirm) {
        OnConfirm(Wells_);
    }
    accept();
}

void TLWellBaseInfoFrm::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    ApplyColumnCaptions(List_, language);
}

// ---- TYzljUnitfrm1

TYzljUnitfrm1::TYzljUnitfrm1(const TaryOn_WellInfo& wells, QWidget* parent)
    : TWellDataDialog(parent), Wells_(wells) {
    setObjectName(QStringLiteral("Yzljfrm1"));
    setWindowTitle(QStringLiteral("已知邻井"));
    auto* top = new QVBoxLayout(this);
    Chart_ = new QCustomPlot(this);
    Chart_->setObjectName(QStringLiteral("cht"));
    Chart_->setMinimumSize(520, 520);
    // The new top row pushes the plot area down and leaves cell (0, 0) for the title, where
    // ApplyLanguage looks for it.
    Chart_->plotLayout()->insertRow(0);
    Chart_->plotLayout()->addElement(0, 0, new QCPTextElement(Chart_, QStringLiteral("邻井图版")));
    Chart_->xAxis->setRange(-800, 800);
    Chart_->yAxis->setRange(-1000, 1000);
    for (QCPAxis* axis : {Chart_->xAxis, Chart_->yAxis}) {
        axis->grid()->setVisible(false);
    }
    Chart_->legend->setVisible(true);
    // Makes a graph of unconnected markers. Its name is what the legend shows, so ApplyLanguage
    // translates the legend by renaming the graphs.
    const auto series = [this](const QString& name, QCPScatterStyle::ScatterShape shape, int size,
                               const QColor& colour) {
        QCPGraph* g = Chart_->addGraph();
        g->setName(name);
        g->setLineStyle(QCPGraph::lsNone);
        g->setScatterStyle(QCPScatterStyle(shape, colour, colour, size));
        return g;
    };
    Producers_ = series(QStringLiteral("产出"), QCPScatterStyle::ssTriangle, 6, Qt::red);
    Injectors_ = series(QStringLiteral("注入"), QCPScatterStyle::ssTriangleInverted, 7, Qt::blue);
    top->addWidget(Chart_, 1);

    // The sorting into producers and injectors happens in NeighbourMapPoints; this loop only
    // copies each point list to its graph.
    const TNeighbourMap map = NeighbourMapPoints(Wells_);
    for (const auto& [list, graph] :
         {std::pair{&map.Producers, Producers_}, std::pair{&map.Injectors, Injectors_}}) {
        for (const auto& [x, y] : *list) {
            graph->addData(x, y);
        }
    }
    // Kept for showEvent, since a message from the constructor would come before the map is
    // visible.
    BadRow_ = map.BadRow;
    // A queued replot waits for the event loop, so this one and the one in ApplyLanguage can merge
    // into a single drawing.
    Chart_->replot(QCustomPlot::rpQueuedReplot);
}

void TYzljUnitfrm1::showEvent(QShowEvent* event) {
    TWellDataDialog::showEvent(event);
    // A row that is not a number ended the drawing; the wells before it stay.
    if (BadRow_ && !NoticeShown_) {
        // Set first, so showing the dialog again does not repeat the message. The index fits
        // Wells_ because it was found in that same list, which is not changed afterwards.
        NoticeShown_ = true;
        ShowMessage({"message3709", Wells_[*BadRow_].WellName, TFormBox::Plain});
    }
}

void TYzljUnitfrm1::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    // The cast guards against the cell holding something other than a title element.
    if (auto* title = qobject_cast<QCPTextElement*>(Chart_->plotLayout()->element(0, 0))) {
        title->setText(FormTextOr(language, "ChartTitle", QStringLiteral("邻井图版")));
    }
    Producers_->setName(FormTextOr(language, "ProducerSeries", QStringLiteral("产出")));
    Injectors_->setName(FormTextOr(language, "InjectorSeries", QStringLiteral("注入")));
    Chart_->replot(QCustomPlot::rpQueuedReplot);
}

// ---- TLWellProduceInfoFrm

TLWellProduceInfoFrm::TLWellProduceInfoFrm(const TaryOn_WellInfo& wells,
                                           const TaryLJ_ProduceInfo& points, QWidget* parent)
    : TWellDataDialog(parent), Tree_(LoadProductionTree(wells, points)) {
    // Tree_ is built from the wells and their points before the widgets exist. Top-level rows are
    // wells; their children are production points.
    setObjectName(QStringLiteral("LWellProduceInfoFrm"));
    setWindowTitle(QStringLiteral("邻井生产情况"));
    auto* top = new QVBoxLayout(this);
    List_ = new QTreeWidget(this);
    List_->setObjectName(QStringLiteral("Lj_ProductsTree"));
    List_->setColumnCount(4);
    List_->setHeaderLabels({QStringLiteral("序号No."), QStringLiteral("时间t"),
                            QStringLiteral("压力pwf"), QStringLiteral("流量q")});
    List_->header()->setSectionResizeMode(QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) {
        List_->setItemDelegateForColumn(c, new TNumberCellDelegate(true, List_));
    }
    List_->setMinimumSize(480, 260);
    top->addWidget(List_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(buttons, "AddBtn", QStringLiteral("添加"));
    QPushButton* del = AddButton(buttons, "DeleteBtn", QStringLiteral("删除"));
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    AddButton(buttons, "HelpBtn", QStringLiteral("帮助"));
    top->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { AddPoint(); });
    connect(del, &QPushButton::clicked, this, [this] { DeletePoint(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(List_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        QTreeWidgetItem* parent = item->parent();
        // Rows without a parent are wells and are not written back. Column 0 is left out too,
        // because point numbers come from RenumberProductionTree.
        if (Filling_ || !parent || column < 1) {
            return;
        }
        // The item's position is its index into Tree_. This holds because Fill adds items in Tree_
        // order, so sorting the widget would break the mapping.
        TProductionPoint& p = Tree_[static_cast<std::size_t>(List_->indexOfTopLevelItem(parent))]
                                  .Points[static_cast<std::size_t>(parent->indexOfChild(item))];
        // The empty first entry lines the columns up with their index; it is not reached, since
        // column 0 has returned above.
        std::string* cells[] = {nullptr, &p.Time, &p.Pressure, &p.Rate};
        *cells[column] = ToUtf8(item->text(column));
    });

    // No focus is asked for, so the tree opens without a chosen well or point.
    Fill(std::nullopt);
}

// Throws away the items and builds new ones from Tree_, so item pointers taken before the call are
// invalid afterwards. That is why the focus is passed as indices.
void TLWellProduceInfoFrm::Fill(std::optional<TFocus> focus) {
    Filling_ = true;
    List_->clear();
    for (const TProductionWell& well : Tree_) {
        auto* parent = new QTreeWidgetItem(List_, {QString::fromStdString(well.Name)});
        // Well rows are grey and cannot be edited; their names come from the well list.
        parent->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (int c = 0; c < 4; ++c) {
            parent->setBackground(c, LabelGrey);
        }
        for (const TProductionPoint& p : well.Points) {
            auto* child = new QTreeWidgetItem(
                parent, {QString::fromStdString(p.No), QString::fromStdString(p.Time),
                         QString::fromStdString(p.Pressure), QString::fromStdString(p.Rate)});
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            for (int c = 1; c < 4; ++c) {
                child->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    List_->expandAll();
    Filling_ = false;
    if (focus) {
        Focus(focus->Well, focus->Point);
    }
}

// Turns the current item into indices for Tree_. A focus without Point means a well row is
// current; an empty result means no row is.
std::optional<TLWellProduceInfoFrm::TFocus> TLWellProduceInfoFrm::Focused() const {
    QTreeWidgetItem* item = List_->currentItem();
    if (!item) {
        return std::nullopt;
    }
    if (QTreeWidgetItem* parent = item->parent()) {
        return TFocus{static_cast<std::size_t>(List_->indexOfTopLevelItem(parent)),
                      static_cast<std::size_t>(parent->indexOfChild(item))};
    }
    return TFocus{static_cast<std::size_t>(List_->indexOfTopLevelItem(item)), std::nullopt};
}

void TLWellProduceInfoFrm::Focus(std::size_t well, std::optional<std::size_t> point) {
    QTreeWidgetItem* item = List_->topLevelItem(static_cast<int>(well));
    // Steps down from the well to one of its points if a point was given.
    if (item && point) {
        item = item->child(static_cast<int>(*point));
    }
    List_->setCurrentItem(item);
}

void TLWellProduceInfoFrm::AddPoint() {
    const std::optional<TFocus> focus = Focused();
    // A point is added only while a well row is current. With a point or nothing selected, the
    // call does nothing.
    if (!focus || focus->Point) {
        return;
    }
    std::vector<TProductionPoint>& points = Tree_[focus->Well].Points;
    // The new point is blank and goes to the end of that well's list; its number is filled in by
    // the renumbering that follows.
    points.push_back({});
    RenumberProductionTree(Tree_);
    // The focus moves to the new point, so the well row must be selected again before another
    // point can be added. The reference stays valid because renumbering changes only the number
    // texts.
    Fill(TFocus{focus->Well, points.size() - 1});
}

void TLWellProduceInfoFrm::DeletePoint() {
    const std::optional<TFocus> focus = Focused();
    // A well row cannot be deleted here; the question appears only when a point is current.
    if (!focus || !focus->Point || !AskOkCancel("message399")) {
        return;
    }
    std::vector<TProductionPoint>& points = Tree_[focus->Well].Points;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(*focus->Point));
    // Closes the gap in the numbers: deleting 1_2 of three points turns 1_3 into 1_2.
    RenumberProductionTree(Tree_);
    // The focus stays at the same index or falls back to the new last point: deleting index 2 of
    // three gives min(2, 1) = 1. The empty case goes to the well row and must be tested first,
    // because size() - 1 on an empty list would wrap to a huge number.
    Fill(points.empty() ? TFocus{focus->Well, std::nullopt}
                        : TFocus{focus->Well, std::min(*focus->Point, points.size() - 1)});
}

void TLWellProduceInfoFrm::Confirm() {
    if (OnConfirm) {
        // The tree is flattened back to one record per point, the form StoreNeighbourProduction
        // takes.
        OnConfirm(ProductionRecords(Tree_));
    }
    accept();
}

void TLWellProduceInfoFrm::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    ApplyColumnCaptions(List_, language);
}

} // namespace tavix
