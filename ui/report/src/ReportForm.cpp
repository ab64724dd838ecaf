/*
 * Shows a report's catalogue as a tree with the selected node's content beside it, and lets the
 * user tick, edit and export it. The data live behind the presenter: selecting a node has it
 * prepare a view, DrawView picks the page for the view's kind, and edits and ticks are sent back
 * to the presenter. The handlers share Filling_, which is set while code fills the widgets, so
 * that they do not take those changes for the user's. Tree items hold raw addresses of catalogue
 * nodes, so FillCatalogue must run after the catalogue is reloaded, before an old item is used.
 */
#include "tavix/ui/report/ReportForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/ReportIds.h"
#include "tavix/report/export/ReportSnapshot.h"
#include "tavix/reportwindow/DocumentReportFill.h"
#include "tavix/reportwindow/EntryForms.h"
#include "tavix/reportwindow/ItemView.h"
#include "tavix/ui/common/FieldLimit.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/report/EntryForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The values are page indexes of Pages, so their order must match the addWidget calls in
// BuildPages. A page added in one place only would make setCurrentIndex show the wrong one.
enum TPage { EmptyPage, ItemPage, MemoPage, RecordPage, PicturePage, TestDataPage };
// NodeRole, on column 1, holds the address of a catalogue node. RowRole and ChildRole, on column 0
// of the record tree, hold positions in the view's rows. Qt::UserRole itself is taken by the
// node's Index, hence the offsets.
constexpr int NodeRole = Qt::UserRole + 1;
constexpr int RowRole = Qt::UserRole + 2;
constexpr int ChildRole = Qt::UserRole + 3;

// An item without the role yields 0 and so a null node. The pointer is valid only as long as the
// catalogue that FillCatalogue read still stands.
TCatalogueNode* NodeOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TCatalogueNode*>(item->data(1, NodeRole).value<quintptr>())
                : nullptr;
}

// The value editor of an item row by its edit type: an editable list of the
// template's choices for "tp_down", a line editor otherwise (numbers and dates
// are read by the presenter, which refuses what does not read).
class TValueDelegate : public QStyledItemDelegate {
public:
    TValueDelegate(TS_ReportFrm& form) : QStyledItemDelegate(&form), Form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The view is read afresh for each editor, because the delegate outlives the node shown.
        // Without a matching item no editor opens.
        const TNodeView& view = Form_.Presenter().View();
        if (view.Items == nullptr || index.row() >= view.Items->Count()) {
            return nullptr;
        }
        const TReportData& item = view.Items->GetItem(index.row());
        if (ItemEditorOf(item.EditType) != TItemEditor::Choice) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            // The default editor depends on the cell's data type; the text cells filled by
            // ShowItems get a line edit, which can carry the limit.
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                LimitToField(line, item);
            }
            return editor;
        }
        auto* box = new QComboBox(parent);
        // The choices are suggestions: the user may type a value that is not among them.
        box->setEditable(true);
        if (box->lineEdit()) {
            LimitToField(box->lineEdit(), item);
        }
        std::vector<std::string> choices;
        // Without a template set the list stays empty and the box works as a plain text field.
        if (const TTemplateSet* set = Form_.Presenter().TemplateSet()) {
            set->Tables.ReadRecordSelects(item.RecordID, view.Items->TableID, choices);
        }
        for (const std::string& c : choices) {
            box->addItem(ToQString(c));
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // In an editable box setCurrentText puts in the text even when no choice matches, so a
            // value typed earlier is not lost.
            box->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Writing to the model raises cellChanged, which leads to ItemChanged and from there
            // to the presenter.
            model->setData(index, box->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // A text item takes no more characters than its document field holds.
    static void LimitToField(QLineEdit* line, const TReportData& item) {
        if (const std::optional<int> limit = ItemTextLimit(item)) {
            LimitTextField(line, *limit, ToQString(ItemLimitMessage(item, ActiveLanguage())));
        }
    }

    TS_ReportFrm& Form_;
};

} // namespace

// ---- The banded header ------------------------------------------------------------------------

TBandedHeader::TBandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// sectionBands gives a band index for each column by logical position, and bands the captions. The
// geometry is refreshed because sizeHint depends on whether there are bands.
void TBandedHeader::SetBands(std::vector<std::string> bands, std::vector<int> sectionBands) {
    Bands_ = std::move(bands);
    SectionBands_ = std::move(sectionBands);
    updateGeometry();
    viewport()->update();
}

int TBandedHeader::BandOfSection(int section) const {
    // A section beyond the list falls in band 0, so a list shorter than the column count is
    // allowed.
    return section >= 0 && section < static_cast<int>(SectionBands_.size())
               ? SectionBands_[static_cast<size_t>(section)]
               : 0;
}

QSize TBandedHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (!Bands_.empty()) {
        // Room for two rows: a 24 pixel header becomes 48 pixels high with bands.
        size.setHeight(size.height() * 2);
    }
    return size;
}

void TBandedHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
    if (Bands_.empty()) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    // The lower half: the column's title as the header draws it.
    const int half = rect.height() / 2;
    // The lower part takes the odd pixel: a height of 49 splits into 24 above and 25 below.
    const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    painter->save();
    QHeaderView::paintSection(painter, lower, section);
    painter->restore();

    // The upper half: the band over the run of neighbouring sections in the same
    // band, its caption centred over the whole run (each section draws its part).
    const int band = BandOfSection(section);
    // The walk goes by visual position, as neighbours on screen may differ from the logical order,
    // while BandOfSection needs the logical index. With section bands {0, 1, 1, 2} and section 2,
    // first moves back to 1 and last stays at 2, so the band spans columns 1 and 2.
    int first = visualIndex(section), last = first;
    while (first > 0 && BandOfSection(logicalIndex(first - 1)) == band) {
        --first;
    }
    while (last + 1 < count() && BandOfSection(logicalIndex(last + 1)) == band) {
        ++last;
    }
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    const QRect bandRect(left, rect.top(), right - left, half);
    painter->save();
    // The whole run is drawn each time but clipped to this section, so the pieces join into one
    // centred caption whichever section Qt repaints.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    painter->fillRect(bandRect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    // drawRect with a thin pen reaches one pixel past the rectangle's right and bottom, so it is
    // shrunk to stay inside.
    painter->drawRect(bandRect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    const std::string caption = band >= 0 && band < static_cast<int>(Bands_.size())
                                    ? Bands_[static_cast<size_t>(band)]
                                    : "";
    painter->drawText(bandRect, Qt::AlignCenter, ToQString(caption));
    painter->restore();
}

// ---- The window --------------------------------------------------------------------------------

// The window's widgets and their connections in the order the window shows
// them; the logic is the presenter's.
TS_ReportFrm::TS_ReportFrm(TDocumentSession& session, std::unique_ptr<IReportFill> fill,
                           std::unique_ptr<IReportExport> exporter, int reportKind, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Fill_(std::move(fill)),
      Export_(std::move(exporter)), ReportKind_(reportKind) {
    setObjectName("S_ReportFrm");
    setProperty("OpenMaximized", true); // the catalogue and the grids need the room
    if (!Fill_) {
        // The document's own fill, over the template set the presenter loads.
        Fill_ = std::make_unique<TDocumentReportFill>(
            Session_, [this] { return Presenter_ ? Presenter_->TemplateSet() : nullptr; });
    }
    // The presenter is built on the fill and the exporter, which this form owns; exporter must not
    // be null, as it is dereferenced here.
    Presenter_ = std::make_unique<TReportPresenter>(Session_, *Fill_, *Export_);
    // Messages, questions and dialogs go through replaceable function members, so other code can
    // answer them without a window.
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message16"), Session_.CurrentState.CurrentLanguageName,
                          "MB_OK");
    };
    RunDialog = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    Ask = [this](const std::string& text) {
        return ShowMessageDialog(this, text, Text("message16"),
                                 Session_.CurrentState.CurrentLanguageName, "MB_YESNO") == IdYes;
    };
    // A ticked text section left unwritten is named before the export.
    Presenter_->ConfirmUnwritten = [this](const std::string& text) { return Ask(text); };

    QHBoxLayout* catalogueBar = nullptr;
    QHBoxLayout* bar = BuildButtonBars(catalogueBar);
    BuildPages();
    auto* split = new QSplitter(this);
    auto* cataloguePane = new QWidget(this);
    auto* catalogueLayout = new QVBoxLayout(cataloguePane);
    catalogueLayout->setContentsMargins(0, 0, 0, 0);
    catalogueLayout->addLayout(catalogueBar);
    catalogueLayout->addWidget(CatTree, 1);
    split->addWidget(cataloguePane);
    split->addWidget(Pages);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(960, 600);

    // The handlers are connected once the widgets stand, and ApplyLanguage comes last since it
    // sets texts on the tree and the buttons.
    ConnectCatalogue();
    ConnectPages();
    ConnectButtons();
    ApplyLanguage(Session_.CurrentState.CurrentLanguageName);
}

// The export bar above the window and the catalogue's tool bar.
QHBoxLayout* TS_ReportFrm::BuildButtonBars(QHBoxLayout*& catalogueBar) {
    auto* bar = new QHBoxLayout;
    ExportBtn = new QToolButton(this);
    ExportBtn->setObjectName("ExportBtn");
    btnOutput = new QPushButton(this);
    btnOutput->setObjectName("btnOutput");
    DataWHBtn = new QPushButton(this);
    DataWHBtn->setObjectName("DataWHBtn");
    DataWHBtn->setEnabled(false);
    SaveStateBtn = new QToolButton(this);
    SaveStateBtn->setObjectName("SaveStateBtn");
    bar->addWidget(ExportBtn);
    bar->addWidget(btnOutput);
    bar->addWidget(DataWHBtn);
    bar->addWidget(SaveStateBtn);
    bar->addStretch(1);
    catalogueBar = new QHBoxLayout;
    const auto tool = [&](QToolButton*& button, const char* name) {
        button = new QToolButton(this);
        button->setObjectName(name);
        catalogueBar->addWidget(button);
    };
    tool(AllExpandBtn, "AllExpandBtn");
    tool(AllColpandBtn, "AllColpandBtn");
    tool(AllSelectBtn, "AllSelectBtn");
    tool(AllNotBtn, "AllNotBtn");
    tool(ResetBtn, "ResetBtn");
    tool(SaveDefaultBtn, "SaveDefaultBtn");
    tool(LoadDefaultBtn, "LoadDefaultBtn");
    catalogueBar->addStretch(1);
    return bar;
}

// The catalogue and the pages a node shows: its values, its text, its records,
// its picture and the test data.
void TS_ReportFrm::BuildPages() {
    CatTree = new QTreeWidget(this);
    CatTree->setObjectName("CatTree");
    CatTree->setColumnCount(2);

    DataTree = new QTableWidget(0, 4, this);
    DataTree->setObjectName("DataTree");
    // Only the value column gets the delegate; ShowItems makes no cell of the other columns
    // editable.
    DataTree->setItemDelegateForColumn(2, new TValueDelegate(*this));
    DataTree->verticalHeader()->hide();
    DataTree->horizontalHeader()->setStretchLastSection(true);
    auto* memoPage = new QWidget(this);
    MemoToolBar = new QToolBar(memoPage);
    MemoToolBar->setObjectName("MemoToolBar");
    SelectsCBx = new QComboBox(MemoToolBar);
    SelectsCBx->setObjectName("SelectsCBx");
    SelectsCBx->setEditable(false); // fixed phrases only
    SelectsCBx->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    MemoToolBar->addWidget(SelectsCBx);
    MemoTree = new QPlainTextEdit(memoPage);
    MemoTree->setObjectName("MemoTree");
    auto* memoLayout = new QVBoxLayout(memoPage);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(MemoToolBar);
    memoLayout->addWidget(MemoTree, 1);
    RecDataTree = new QTreeWidget(this);
    RecDataTree->setObjectName("RecDataTree");
    RecHeader = new TBandedHeader(RecDataTree);
    RecDataTree->setHeader(RecHeader);
    auto* pictureArea = new QScrollArea(this);
    ShowChartPic = new QLabel(pictureArea);
    ShowChartPic->setObjectName("ShowChartPic");
    pictureArea->setWidget(ShowChartPic);
    TestDataTree = new QTableWidget(this);
    TestDataTree->setObjectName("TestDataTree");
    TestDataTree->verticalHeader()->hide();

    Pages = new QStackedWidget(this);
    // A blank page for nodes that have nothing to show; from here on the order is that of TPage.
    Pages->addWidget(new QWidget(this));
    Pages->addWidget(DataTree);
    Pages->addWidget(memoPage);
    Pages->addWidget(RecDataTree);
    Pages->addWidget(pictureArea);
    Pages->addWidget(TestDataTree);
}

void TS_ReportFrm::ConnectCatalogue() {
    connect(CatTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                // Clearing and refilling the tree moves the current item as well; item is null
                // once the tree is empty.
                if (!Filling_ && item) {
                    ShowNode(NodeOf(item));
                }
            });
    connect(CatTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        TCatalogueNode* node = NodeOf(item);
        // itemChanged comes for any column and any data, so other columns and the form's own
        // redrawing are filtered out here.
        if (Filling_ || column != 0 || node == nullptr) {
            return;
        }
        Presenter_->Catalogue().SetTick(*node, item->checkState(0) == Qt::Checked);
        // The ticks of the subtree and the ancestors changed with it; the items are
        // kept (the one whose signal this is among them), only their ticks redrawn.
        Filling_ = true;
        for (QTreeWidgetItemIterator it(CatTree); *it; ++it) {
            if (const TCatalogueNode* shown = NodeOf(*it)) {
                (*it)->setCheckState(0, shown->Checked ? Qt::Checked : Qt::Unchecked);
            }
        }
        Filling_ = false;
    });
}

void TS_ReportFrm::ConnectPages() {
    connect(DataTree, &QTableWidget::cellChanged, this, &TS_ReportFrm::ItemChanged);
    connect(MemoTree, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged as well, so the text DrawView puts in must not come back
        // as an edit. A memo is the view's first item, hence row 0.
        if (!Filling_ && Presenter_->View().Kind == TNodeView::TKind::Memo) {
            Presenter_->EditItem(0, ToUtf8(MemoTree->toPlainText()));
        }
    });
    // activated comes from the user's choice only, also when the same phrase is picked again,
    // which currentIndexChanged would not report.
    connect(SelectsCBx, qOverload<int>(&QComboBox::activated), this,
            &TS_ReportFrm::SelectsCBxSelect);
    connect(RecDataTree, &QTreeWidget::itemChanged, this, &TS_ReportFrm::RecordTicked);
}

void TS_ReportFrm::ConnectButtons() {
    connect(ExportBtn, &QToolButton::clicked, this, [this] {
        // Guarded turns a failure into a message and returns, so the redraw below follows in
        // either case.
        Guarded([this] { Presenter_->ExportBtnClick(); });
        DrawView(); // the tables were collected again
    });
    connect(btnOutput, &QPushButton::clicked, this, [this] {
        Guarded([this] { Presenter_->Button1Click(); });
        DrawView();
    });
    connect(DataWHBtn, &QPushButton::clicked, this, &TS_ReportFrm::DataWHBtnClick);
    connect(AllExpandBtn, &QToolButton::clicked, CatTree, &QTreeWidget::expandAll);
    connect(AllColpandBtn, &QToolButton::clicked, CatTree, &QTreeWidget::collapseAll);
    for (QToolButton* button : {AllSelectBtn, AllNotBtn}) {
        connect(button, &QToolButton::clicked, this, [this, button] {
            // One handler serves both buttons: the tick is true for AllSelectBtn and false for
            // AllNotBtn.
            Presenter_->SetAllTicks(button == AllSelectBtn);
            Filling_ = true;
            for (QTreeWidgetItemIterator it(CatTree); *it; ++it) {
                if (const TCatalogueNode* shown = NodeOf(*it)) {
                    (*it)->setCheckState(0, shown->Checked ? Qt::Checked : Qt::Unchecked);
                }
            }
            Filling_ = false;
        });
    }
    connect(SaveDefaultBtn, &QToolButton::clicked, this, [this] {
        // Each of the three catalogue actions asks first, and ends in CatalogueRebuilt so that the
        // tree and the page follow the presenter's catalogue.
        if (Ask(Text("message291"))) {
            Guarded([this] { Presenter_->SaveCatalogueDefaults(); });
            CatalogueRebuilt();
        }
    });
    connect(LoadDefaultBtn, &QToolButton::clicked, this, [this] {
        if (Ask(Text("message403"))) {
            Presenter_->ReloadCatalogue(true);
            CatalogueRebuilt();
        }
    });
    connect(ResetBtn, &QToolButton::clicked, this, [this] {
        if (Ask(Text("message375"))) {
            Presenter_->ReloadCatalogue(false);
            CatalogueRebuilt();
        }
    });
    connect(SaveStateBtn, &QToolButton::clicked, this,
            [this] { Guarded([this] { Presenter_->SaveReportState(); }); });
}

// Qt does not support exceptions leaving a slot, so actions that may throw run in here and their
// text is shown instead.
void TS_ReportFrm::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TS_ReportFrm::CatalogueRebuilt() {
    // The first fill drops items that point to nodes of the catalogue before the reload; ShowNode
    // then makes the first root the presenter's current node, or none when the catalogue is empty.
    FillCatalogue();
    const auto& roots = Presenter_->Catalogue().Roots();
    ShowNode(roots.empty() ? nullptr : roots.front().get());
    FillCatalogue(); // the shown node becomes the current item
}

TS_ReportFrm::~TS_ReportFrm() = default;

std::string TS_ReportFrm::Text(std::string_view key) const {
    return GetMessageText(key, Session_.CurrentState.CurrentLanguageName);
}

void TS_ReportFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    auto text = [&](const char* key) { return ToQString(GetMessageText(key, language)); };
    CatTree->setHeaderLabels({text("message4320"), text("message4321")});
    ExportBtn->setText(text("message4323"));
    ExportBtn->setToolTip(text("message4323"));
    btnOutput->setText(text("message4324"));
    DataWHBtn->setText(text("message4322"));
    const std::pair<QToolButton*, const char*> tools[] = {
        {AllExpandBtn, "message4745"},   {AllColpandBtn, "message4746"},
        {AllSelectBtn, "message4747"},   {AllNotBtn, "message4748"},
        {ResetBtn, "message4749"},       {SaveDefaultBtn, "message4750"},
        {LoadDefaultBtn, "message4751"}, {SaveStateBtn, "message4752"},
    };
    for (const auto& [button, key] : tools) {
        button->setText(text(key));
        button->setToolTip(text(key));
    }
    const TTemplateSetChoice choice = ChooseTemplateSet(ReportKind_, 0);
    if (!choice.CaptionKey.empty()) {
        setWindowTitle(ToQString(GetMessageText(choice.CaptionKey, language)));
    }
}

// To be called after construction, as the constructor leaves the tree empty. An ETavixError is
// reported and leaves the two export buttons disabled, while the tree and the current node are
// still shown as far as the presenter has them.
void TS_ReportFrm::InitReportWindow() {
    bool ready = true;
    try {
        Presenter_->InitReportWindow(
            ReportSetupOf(ReportKind_, Session_.CurrentState.CurrentLanguageName));
    } catch (const ETavixError& e) {
        ShowMessage(Text("message4327") + e.what());
        ready = false;
    }
    // A saved catalogue that was passed over (unreadable, of another format) is
    // named; the installed one is in use.
    if (const TTemplateSet* set = Presenter_->TemplateSet()) {
        for (const std::string& notice : set->Notices) {
            GetNotifier().ShowMessageBox(Text("message16"), notice, TMessageKind::Warning);
        }
    }
    // Without its templates the window has nothing to export: an empty report
    // written as if it were the document's is never offered.
    ExportBtn->setEnabled(ready);
    btnOutput->setEnabled(ready);
    FillCatalogue();
    ShowNode(Presenter_->CurrentNode());
}

void TS_ReportFrm::FillCatalogue() {
    // clear and setCheckState raise signals whose handlers must stay quiet until the tree is
    // complete.
    Filling_ = true;
    TCatalogueNode* current = Presenter_->CurrentNode();
    CatTree->clear();
    QTreeWidgetItem* currentItem = nullptr;
    // A std::function, because the lambda calls itself for the children. Parents are made before
    // their children, and items keep the catalogue's order.
    std::function<void(const TCatalogueNode&, QTreeWidgetItem*)> add =
        [&](const TCatalogueNode& node, QTreeWidgetItem* parent) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(CatTree);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, node.Checked ? Qt::Checked : Qt::Unchecked);
            item->setText(1, ToQString(node.Caption));
            // The address is stored as a number; NodeOf turns it back. The catalogue owns the
            // node, the item does not.
            item->setData(1, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
            item->setData(0, Qt::UserRole, ToQString(node.Index)); // steps pick a node by it
            if (&node == current) {
                currentItem = item;
            }
            for (const auto& child : node.Children) {
                add(*child, item);
            }
        };
    for (const auto& root : Presenter_->Catalogue().Roots()) {
        add(*root, nullptr);
    }
    CatTree->expandAll();
    CatTree->resizeColumnToContents(0);
    if (currentItem) {
        // Filling_ is still set, so this marks the node without showing it again; callers call
        // ShowNode themselves.
        CatTree->setCurrentItem(currentItem, 1);
    }
    Filling_ = false;
}

void TS_ReportFrm::ShowNode(TCatalogueNode* node) {
    // Called from the catalogue's signals: nothing may leave it as an exception.
    Guarded([&] {
        Presenter_->ShowNode(node);
        DrawView();
    });
}

// Draws what the presenter's view holds and asks for nothing new, so the view must have been
// brought up to date first.
void TS_ReportFrm::DrawView() {
    const TNodeView& view = Presenter_->View();
    DataWHBtn->setEnabled(view.HasEntryForm);
    switch (view.Kind) {
    case TNodeView::TKind::Items:
        ShowItems();
        break;
    case TNodeView::TKind::Memo:
        Filling_ = true;
        MemoTree->setPlainText(view.Items && view.Items->Count() > 0
                                   ? ToQString(view.Items->GetItem(0).GetText())
                                   : QString());
        SelectsCBx->clear();
        for (const std::string& choice : view.MemoChoices) {
            SelectsCBx->addItem(ToQString(choice));
        }
        SelectsCBx->setCurrentIndex(-1); // no phrase is chosen yet
        SelectsCBx->setEnabled(view.HasMemoChoices);
        MemoToolBar->setVisible(view.HasMemoChoices);
        Filling_ = false;
        Pages->setCurrentIndex(MemoPage);
        break;
    case TNodeView::TKind::Records:
        ShowRecords();
        break;
    case TNodeView::TKind::Picture:
        ShowPicture();
        break;
    case TNodeView::TKind::TestData:
        ShowTestData();
        break;
    case TNodeView::TKind::None:
        Pages->setCurrentIndex(EmptyPage);
        break;
    }
}

// The columns are tick, caption, value and unit. The table may be null, which leaves an empty grid
// with blank titles. Filling_ keeps cellChanged from sending each new cell to ItemChanged.
void TS_ReportFrm::ShowItems() {
    const TNodeView& view = Presenter_->View();
    Filling_ = true;
    DataTree->clearContents();
    const TReportTable* table = view.Items;
    DataTree->setRowCount(table ? table->Count() : 0);
    QStringList titles;
    for (int k = 0; k < 4; ++k) {
        titles << (table && k < static_cast<int>(table->Titles.size())
                       ? ToQString(ShownUnitsInTitle(table->Titles[static_cast<size_t>(k)]))
                       : QString());
    }
    DataTree->setHorizontalHeaderLabels(titles);
    const TCodeNameFunction names = WellTypeSettingNames(Session_.CurrentState.CurrentLanguageName);
    for (int r = 0; table && r < table->Count(); ++r) {
        const TReportData& item = table->GetItem(r);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(item.IsOut ? Qt::Checked : Qt::Unchecked);
        auto* caption = new QTableWidgetItem(ToQString(item.Caption));
        caption->setFlags(Qt::ItemIsEnabled);
        // Coded values (well sort, test-well type, fluid type) and the flow-period
        // type by their names, as the Word file writes them.
        int recordId = -1;
        // A RecordID that is not a number, such as an empty one, makes stoi throw; recordId then
        // stays -1 and the row is still shown. "12" gives 12.
        try {
            recordId = std::stoi(item.RecordID);
        } catch (const std::exception&) {
        }
        std::string shown;
        // A value that cannot be turned into text leaves its own cell empty and does not stop the
        // other rows.
        try {
            shown = ReportDataText(item, Presenter_->View().TableId, recordId, names);
        } catch (const ETavixError&) {
        }
        auto* value = new QTableWidgetItem(ToQString(shown));
        value->setTextAlignment(Qt::AlignCenter);
        // Both conditions must hold: a Label item is not editable, even with EnableEdit set.
        const bool editable = item.EnableEdit && ItemEditorOf(item.EditType) != TItemEditor::Label;
        value->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Units as the Word report prints them ("rm³/sm³", not the unit file's "rm3/sm3").
        auto* symbol = new QTableWidgetItem(ToQString(ShownUnitLabel(item.Symbol)));
        symbol->setFlags(Qt::ItemIsEnabled);
        // Red: the document's own value; blue: a value kept from an earlier report.
        const QColor colour = item.DataFlag == 1   ? QColor(Qt::red)
                              : item.DataFlag == 2 ? QColor(Qt::blue)
                                                   : palette().color(QPalette::Text);
        for (QTableWidgetItem* cell : {caption, value, symbol}) {
            cell->setForeground(colour);
        }
        DataTree->setItem(r, 0, tick);
        DataTree->setItem(r, 1, caption);
        DataTree->setItem(r, 2, value);
        DataTree->setItem(r, 3, symbol);
    }
    DataTree->resizeColumnsToContents();
    Filling_ = false;
    Pages->setCurrentIndex(ItemPage);
}

void TS_ReportFrm::ItemChanged(int row, int column) {
    const TNodeView& view = Presenter_->View();
    if (Filling_ || view.Items == nullptr || row >= view.Items->Count()) {
        return;
    }
    TReportData& item = view.Items->GetItem(row);
    if (column == 0) {
        Presenter_->SetItemOutput(row, DataTree->item(row, 0)->checkState() == Qt::Checked);
        return;
    }
    if (column != 2) {
        return;
    }
    // EditItem returns an empty string on success and a message key on refusal.
    const std::string refused = Presenter_->EditItem(row, ToUtf8(DataTree->item(row, 2)->text()));
    // The cell shows the document's value: the stored form of an accepted edit,
    // the value kept after a refused one.
    Filling_ = true;
    std::string shown;
    try {
        shown = item.GetText();
    } catch (const ETavixError&) {
    }
    DataTree->item(row, 2)->setText(ToQString(shown));
    Filling_ = false;
    // This key needs the item's own limit in its text, so the message is built by
    // ItemLimitMessage; the other keys are looked up as they stand. The box comes last, with the
    // cell already put right.
    if (refused == "message5901") {
        ShowMessage(ItemLimitMessage(item, ActiveLanguage()));
    } else if (!refused.empty()) {
        ShowMessage(Text(refused));
    }
}

void TS_ReportFrm::ShowRecords() {
    const TNodeView& view = Presenter_->View();
    Filling_ = true;
    RecDataTree->clear();
    if (!view.Header.Columns.empty()) {
        // A leading column for the ticks stands before the view's own columns, in band 0. Columns
        // in bands 1, 1 and 2 thus give the list {0, 1, 1, 2}, which must stay as long as the
        // titles.
        QStringList titles{ToQString(Text("message4320"))};
        std::vector<int> bands{0};
        for (const auto& c : view.Header.Columns) {
            titles << ToQString(ShownUnitsInTitle(c.Title));
            bands.push_back(c.Band);
        }
        RecDataTree->setColumnCount(static_cast<int>(titles.size()));
        RecDataTree->setHeaderLabels(titles);
        RecHeader->SetBands(view.Header.Bands, bands);
    }
    // Only a grouped table shows the expanders beside its top rows.
    RecDataTree->setRootIsDecorated(RecordGridModeOf(view.TableId) == TRecordGridMode::Grouped);
    const auto& columns = view.Header.Columns;
    auto make = [this, &columns](const TRecordGridRow& row, QTreeWidgetItem* parent, int index,
                                 int child) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(RecDataTree);
        // A row keyed "-1" gets no check state, so no box is drawn and it cannot be ticked.
        if (row.RowKey != "-1") {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
        }
        for (size_t k = 0; k < row.Cells.size(); ++k) {
            // k counts the cells, the tree column is k + 1. A row may have more cells than there
            // are columns, hence the bound.
            const bool unit = k < columns.size() && IsUnitColumnTitle(columns[k].Title);
            item->setText(static_cast<int>(k) + 1,
                          ToQString(unit ? ShownUnitLabel(row.Cells[k]) : row.Cells[k]));
            item->setTextAlignment(static_cast<int>(k) + 1, Qt::AlignCenter);
        }
        // RecordTicked reads these two back. The third child of the second row carries 1 and 2;
        // the second row itself carries 1 and -1.
        item->setData(0, RowRole, index);
        item->setData(0, ChildRole, child);
        return item;
    };
    for (size_t i = 0; i < view.Rows.size(); ++i) {
        QTreeWidgetItem* top = make(view.Rows[i], nullptr, static_cast<int>(i), -1);
        for (size_t c = 0; c < view.Rows[i].Children.size(); ++c) {
            make(view.Rows[i].Children[c], top, static_cast<int>(i), static_cast<int>(c));
        }
    }
    RecDataTree->expandAll();
    // A table of many columns keeps fixed widths and scrolls; the others fit.
    RecDataTree->header()->setStretchLastSection(!view.FixedRecordWidths);
    for (int k = 0; k < RecDataTree->columnCount(); ++k) {
        // The fixed widths add up without regard to the window: 12 columns take 160 + 11 * 80 =
        // 1040 pixels and scroll if there is less room.
        if (view.FixedRecordWidths) {
            RecDataTree->setColumnWidth(k, k == 0 ? 160 : 80);
        } else {
            RecDataTree->resizeColumnToContents(k);
        }
    }
    Filling_ = false;
    Pages->setCurrentIndex(RecordPage);
}

void TS_ReportFrm::SelectsCBxSelect(int index) {
    if (Filling_ || index < 0) {
        return;
    }
    const std::string choice = ToUtf8(SelectsCBx->itemText(index));
    Guarded([&] {
        // True asks for a redraw; the view must then have at least one item, which is read without
        // a check. Filling_ keeps the new text from coming back through textChanged as an edit.
        if (Presenter_->ChooseMemoText(choice)) {
            const TNodeView& view = Presenter_->View();
            Filling_ = true;
            MemoTree->setPlainText(ToQString(view.Items->GetItem(0).GetText()));
            Filling_ = false;
        }
    });
    // The memo takes the keys again, its caret at the end of the text.
    MemoTree->setFocus();
    MemoTree->moveCursor(QTextCursor::End);
}

void TS_ReportFrm::RecordTicked(QTreeWidgetItem* item, int column) {
    if (Filling_ || column != 0) {
        return;
    }
    // Unlike in the catalogue, no other row's tick is redrawn; only this row is reported, by its
    // position in the view.
    Presenter_->SetRecordRowOutput(item->data(0, RowRole).toInt(), item->data(0, ChildRole).toInt(),
                                   item->checkState(0) == Qt::Checked);
}

void TS_ReportFrm::ShowPicture() {
    const TNodeView& view = Presenter_->View();
    // A Picture view must come with a picture, as the pointer is used without a test.
    const TReportPicData& picture = *view.Picture;
    QPixmap pixmap;
    // loadFromData runs only for PNG and returns false for bytes it cannot read; such a picture
    // ends in the placeholder as well.
    if (view.PictureFormat == "png" &&
        pixmap.loadFromData(picture.Picture.data(), static_cast<uint>(picture.Picture.size()))) {
        ShowChartPic->setPixmap(pixmap);
    } else {
        // Qt draws no metafile: an older document's EMF picture, and bytes of no
        // known format, show a placeholder naming the chart.
        const char* key = view.PictureFormat == "emf" ? "message4314" : "message4315";
        ShowChartPic->setPixmap({});
        ShowChartPic->setText(
            ToQString(Text(key) + picture.ChartTitle + " (" + picture.ChartName + ")"));
    }
    // The scroll area does not resize the label, so it must take the size of the new picture or
    // text itself.
    ShowChartPic->adjustSize();
    Pages->setCurrentIndex(PicturePage);
}

void TS_ReportFrm::ShowTestData() {
    const TNodeView& view = Presenter_->View();
    const TDeriveAnalyData& grid = view.Grid;
    // This form connects nothing to this table's change signals, so Filling_ is not needed while
    // it is filled.
    TestDataTree->clear();
    TestDataTree->setColumnCount(static_cast<int>(grid.size()));
    QStringList titles;
    size_t rows = 0;
    for (const auto& column : grid) {
        titles << ToQString(ShownUnitsInTitle(column.Caption));
        // The longest column sets the row count: columns of 5, 3 and 4 texts give 5 rows, and the
        // shorter ones end in empty cells.
        rows = std::max(rows, column.Texts.size());
    }
    TestDataTree->setHorizontalHeaderLabels(titles);
    TestDataTree->setRowCount(static_cast<int>(rows));
    for (size_t c = 0; c < grid.size(); ++c) {
        TestDataTree->setColumnWidth(static_cast<int>(c), 74);
        // A column with no entry in GridVisible is shown; hiding needs an explicit false.
        TestDataTree->setColumnHidden(static_cast<int>(c),
                                      c < view.GridVisible.size() && !view.GridVisible[c]);
        for (size_t r = 0; r < grid[c].Texts.size(); ++r) {
            auto* cell = new QTableWidgetItem(ToQString(grid[c].Texts[r]));
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cell->setTextAlignment(Qt::AlignCenter);
            if (static_cast<int>(r) == view.RedRow) {
                cell->setBackground(Qt::red); // the current period
            }
            TestDataTree->setItem(static_cast<int>(r), static_cast<int>(c), cell);
        }
    }
    Pages->setCurrentIndex(TestDataPage);
}

void TS_ReportFrm::DataWHBtnClick() {
    const int id = Presenter_->View().TableId;
    // The entry form takes precedence if the table has one; the well data window is tried
    // otherwise.
    const TEntryFormSpec* spec = EntryFormOfTable(id);
    const std::string_view wellForm = WellDataFormOfTable(id);
    TDataManager* document = Session_.DataManager();
    if (document == nullptr) {
        return;
    }
    if (spec) {
        // The form works on the document's BaseData, so the document is marked modified here once
        // the form is accepted. A form left by cancel skips both the mark and the redraw.
        TEntryForm form(*spec, document->BaseData, Session_.CurrentState.CurrentLanguageName, this);
        if (!RunDialog(form)) {
            return;
        }
        Session_.SetModified(true);
    } else if (wellForm.empty() || !RunWindow || !RunWindow(wellForm)) {
        // No form for the table, no RunWindow set, or a window that returned false: there is
        // nothing to refresh.
        return; // the well data window stores its rows and marks the document itself
    }
    // The node is filled again: its rows read the resized array afresh.
    Presenter_->RefreshCurrentNode();
    DrawView();
}

} // namespace tavix
