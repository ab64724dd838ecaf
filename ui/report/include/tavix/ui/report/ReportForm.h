#pragma once
// The report window: the catalogue on the left, the focused node's view on the
// right (items, memo, record grid under its bands, picture, test data), the
// export buttons above. Its logic is TReportPresenter; this class draws it.

#include "tavix/reportwindow/ReportPresenter.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QHeaderView>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix {

// A header of two rows: the bands above, each spanning its columns, and the
// column titles below.
class TBandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeader(QWidget* parent = nullptr);
    // The band caption and band of each section (section 0, the tick, in band 0).
    void SetBands(std::vector<std::string> bands, std::vector<int> sectionBands);
    const std::vector<std::string>& Bands() const { return Bands_; }
    int BandOfSection(int section) const;

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    std::vector<std::string> Bands_;
    std::vector<int> SectionBands_;
};

class TS_ReportFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // fill: none for the open document's own fill.
    TS_ReportFrm(TDocumentSession& session, std::unique_ptr<IReportFill> fill,
                 std::unique_ptr<IReportExport> exporter, int reportKind,
                 QWidget* parent = nullptr);
    ~TS_ReportFrm() override;

    TReportPresenter& Presenter() { return *Presenter_; }
    // The set-up (templates, catalogue, collection, first node); a set that
    // cannot be loaded is reported and leaves the window empty.
    void InitReportWindow();
    // Shows the node's view.
    void ShowNode(TCatalogueNode* node);
    void ApplyLanguage(const std::string& language) override;

    // Shows a message (text); a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    // Asks a yes/no question (text); true for yes. A message box unless replaced.
    std::function<bool(const std::string&)> Ask;
    // Runs an entry form; true when it closed with OK. A modal dialog unless replaced.
    std::function<bool(QDialog&)> RunDialog;
    // Runs a well data window by its class name modally; true when it closed with
    // OK. The main window's (RegisterReportWindows); none: the button does nothing.
    std::function<bool(std::string_view className)> RunWindow;

    QTreeWidget* CatTree = nullptr;
    QStackedWidget* Pages = nullptr;
    QTableWidget* DataTree = nullptr;
    QPlainTextEdit* MemoTree = nullptr;
    // The memo page's tool bar: ready phrases for the memo, shown for the memo
    // that has them (the test's purpose).
    QToolBar* MemoToolBar = nullptr;
    QComboBox* SelectsCBx = nullptr;
    QTreeWidget* RecDataTree = nullptr;
    TBandedHeader* RecHeader = nullptr;
    QLabel* ShowChartPic = nullptr;
    QTableWidget* TestDataTree = nullptr;
    QToolButton* ExportBtn = nullptr;
    QPushButton* btnOutput = nullptr;
    QPushButton* DataWHBtn = nullptr;
    // The catalogue's tool bar and the state button.
    QToolButton* AllExpandBtn = nullptr;
    QToolButton* AllColpandBtn = nullptr;
    QToolButton* AllSelectBtn = nullptr;
    QToolButton* AllNotBtn = nullptr;
    QToolButton* ResetBtn = nullptr;
    QToolButton* SaveDefaultBtn = nullptr;
    QToolButton* LoadDefaultBtn = nullptr;
    QToolButton* SaveStateBtn = nullptr;

private:
    // A catalogue rebuilt by a button: the tree drawn again and its first node shown.
    void CatalogueRebuilt();
    // Runs a button's action; a file that cannot be written is reported.
    QHBoxLayout* BuildButtonBars(QHBoxLayout*& catalogueBar);
    void BuildPages();
    void ConnectCatalogue();
    void ConnectPages();
    void ConnectButtons();
    void Guarded(const std::function<void()>& action);
    void FillCatalogue();
    void DrawView(); // the presenter's view of the focused node
    void ShowItems();
    void ShowRecords();
    void ShowPicture();
    void ShowTestData();
    void ItemChanged(int row, int column);
    void RecordTicked(QTreeWidgetItem* item, int column);
    void DataWHBtnClick();
    void SelectsCBxSelect(int index);
    std::string Text(std::string_view key) const;

    TDocumentSession& Session_;
    std::unique_ptr<IReportFill> Fill_;
    std::unique_ptr<IReportExport> Export_;
    std::unique_ptr<TReportPresenter> Presenter_;
    int ReportKind_;
    bool Filling_ = false;
};

} // namespace tavix
