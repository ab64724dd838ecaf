#pragma once
// The data reception window "数据接收": a thin view over TTestDataInput (the
// record, its rows and columns, imports, pressure tools and storing; see
// tavix/gaugedata/TestDataInput.h). The grid is a table view over the record:
// row 0 shows each column's title, row 1 its unit, the data rows follow, and
// column 0 numbers them. Imports run on the import worker while the progress
// window "数据读取中，请稍候..." is shown modally; the window takes the finished
// record in one step.

#include "tavix/gaugedata/ImportWorker.h"
#include "tavix/gaugedata/TestDataInput.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QAbstractTableModel>

#include <filesystem>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tavix {

class TDocumentSession;

// The grid's model: 2 header rows and the data rows, one grid column per column
// of the record. Data cells of data columns are edited in place (a refused text
// keeps the cell); result columns, header rows and the numbers are read-only.
class TReceptionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int HeaderRows = 2;
    explicit TReceptionTableModel(TTestDataInput& input, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The record changed as a whole.
    void Reset();

private:
    TTestDataInput& Input_;
    QString Caption_;         // of the unassigned data columns: message307
    QString AssignedCaption_; // of the assigned ones: message5920
};

// The progress of a file being read, with Cancel; closing it asks first.
class TFastReadProgressFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TFastReadProgressFrm(TImportWorker& worker, QWidget* parent = nullptr);
    void SetProgress(uint64_t done, uint64_t total);
    // The import has ended: the window closes without asking.
    void Finish();
    QPushButton* CancelButton() const { return Cancel_; }

protected:
    void reject() override;

private:
    TImportWorker& Worker_;
    QLabel* Tip_ = nullptr;
    QProgressBar* Bar_ = nullptr;
    QPushButton* Cancel_ = nullptr;
    bool Finished_ = false;
};

class TTestDataInputFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // Prompt null: message boxes; tests pass their own.
    explicit TTestDataInputFrm(TDocumentSession* session, QWidget* parent = nullptr,
                               IReceptionPrompt* prompt = nullptr);
    ~TTestDataInputFrm() override;

    TTestDataInput& Input() { return *Input_; }
    // The tools of the "压力计算" menu (owned); none: the stand-ins.
    void SetPressureTools(std::unique_ptr<IReceptionPressureTools> tools);
    // Opens one stored source for correction (the test-data manager's edit).
    bool PrepareEdit(const std::string& source);

    QTableView* DataTree() const { return DataTree_; }
    TReceptionTableModel* Model() const { return Model_; }
    // Reads a file on the import worker with the progress window shown; returns
    // when the import has ended.
    void StartImport(TImportKind kind, const std::filesystem::path& fileName);
    // Opens the column-property dialog of a column (a click on its caption).
    void DataTreeColumnHeaderClick(int column);
    // Rewrites everything the window shows from the record.
    void Refresh();

Q_SIGNALS:
    // The data were stored; the test-data manager refreshes its lists.
    void DataStored();

public Q_SLOTS:
    void OkBtnClick();
    void AddColBtnClick();
    void DeleteColBtnClick();
    void AddRowBtnClick();
    void InsertRowBtnClick();
    void DeleteRowBtnClick();
    void SetStartRowMenuItemClick();
    void EndRowMenuClick();
    void ChangeDataBtnClick();
    void ExportClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void AskImport(TImportKind kind);
    void RebuildWellheadMenu();
    // The 1-based row of the focused data row; 0 when none.
    int FocusedRow() const;
    int FocusedColumn() const;
    void UpdateRowControls();
    void UpdateModeControls();

    std::unique_ptr<IReceptionPrompt> OwnPrompt_;
    std::unique_ptr<TTestDataInput> Input_;
    std::unique_ptr<IReceptionPressureTools> Tools_;
    TReceptionTableModel* Model_ = nullptr;
    QTableView* DataTree_ = nullptr;
    QPlainTextEdit* HeadMemo_ = nullptr;
    QLineEdit* FileNameEdt_ = nullptr;
    QLineEdit* RowsEdt_ = nullptr;
    QSpinBox* StartRowEdt_ = nullptr;
    QSpinBox* EndRowEdt_ = nullptr;
    QPushButton* AddColBtn_ = nullptr;
    QPushButton* DeleteColBtn_ = nullptr;
    QPushButton* ImportDataBtn_ = nullptr;
    QMenu* N4_ = nullptr;
    QMenu* N3_ = nullptr;
    QAction* N7_ = nullptr;
    bool Shown_ = false;
    // Declared last: destroyed first, so a running import is stopped and waited
    // for before anything it reports to goes.
    TImportWorker Worker_;
};

} // namespace tavix
