#pragma once
// The test-data manager window "测试数据管理": a thin view over
// TTestDataManagerLogic (tavix/gaugedata/TestDataManagerLogic.h). The source
// tree lists the document's data sets grouped by source file, the loaded-set
// tree the sets chosen for the analysis; the buttons follow the selection of the
// tree that has the focus. New data and the correction of one source go through
// the data reception window, which refreshes this window when it has stored.
// The window is accepted only when it hands the loaded data to pre-processing.

#include "tavix/gaugedata/TestDataManagerLogic.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix {

class IMainWindow;
class TTestDataInputFrm;
class TPressCombineFrm;

class TTestDataManagerFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // Makes a data reception window over this one (the registry's factory, with
    // its pressure tools).
    using TReceptionFactory = std::function<std::unique_ptr<TTestDataInputFrm>(QWidget* parent)>;

    // Prompt null: message boxes; tests pass their own. Main may be null.
    TTestDataManagerFrm(TDocumentSession* session, IMainWindow* main, QWidget* parent = nullptr,
                        IReceptionPrompt* prompt = nullptr);
    ~TTestDataManagerFrm() override;

    void SetReceptionFactory(TReceptionFactory factory) { MakeReception_ = std::move(factory); }
    // Runs the condensate-gas wellhead-to-bottom-hole conversion of one data set
    // (its table name) modally; loadedSets: whether the loaded-set tree holds
    // sets. The registration sets it when the conversion window is registered.
    using TWellheadConversion =
        std::function<void(QWidget* parent, const std::string& tableName, bool loadedSets)>;
    void SetWellheadConversion(TWellheadConversion conversion);
    // "压力计算" > "井口压力折算": shown for a condensate well (fluid kinds 8
    // and 9) when the conversion is set, enabled on a data set of the source tree.
    QAction* WellheadAction() const { return WellheadAction_; }
    void WellheadConversionClick();
    TTestDataManagerLogic& Logic() { return *Logic_; }

    QTreeWidget* LeftTree() const { return LeftTree_; }
    QTreeWidget* RightTree() const { return RightTree_; }
    QPushButton* Button(const char* objectName) const;
    QDateEdit* DatePicker() const { return DatePk_; }
    QTimeEdit* TimePicker() const { return TimePk_; }

    // The trees rebuilt from the document, then the buttons.
    void RefreshTrees();

public Q_SLOTS:
    // A tree took the focus: the buttons follow its selection.
    void LeftTreeEnter();
    void RightTreeEnter();
    void LeftTreeSelectionChanged();
    void BtnRightClick();
    void BtnRightAllClick();
    void BtnLeftClick();
    void BtnLeftAllClick();
    void BtnAddClick();
    void BtnEditClick();
    void btnCopyClick();
    void BtnDelClick();
    void BtnOutputClick();
    void btnDrawClick();
    // "压力合并": the pressure sets among the selected nodes, after message331, put
    // into order in the merge-order dialog and merged in that order.
    void CombineBtnClick();

public:
    // Called with the merge-order dialog before it shows (tests answer it).
    std::function<void(TPressCombineFrm&)> OnCombineOrder;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTrees();
    void UpdateButtons();
    TManagerSelection Selection() const;
    std::vector<TManagerNode> SelectedSourceNodes() const;
    // Runs a data reception window; in edit mode on one source.
    void RunReception(const std::string* editSource);

    std::unique_ptr<IReceptionPrompt> OwnPrompt_;
    IReceptionPrompt* Prompt_ = nullptr;
    std::unique_ptr<TTestDataManagerLogic> Logic_;
    TDocumentSession* Session_;
    IMainWindow* Main_;
    TReceptionFactory MakeReception_;
    TWellheadConversion ConvertWellhead_;
    QMenu* PressureMenu_ = nullptr;
    QAction* WellheadAction_ = nullptr;
    TManagerFocus Focus_ = TManagerFocus::None;
    QTreeWidget* LeftTree_ = nullptr;
    QTreeWidget* RightTree_ = nullptr;
    QDateEdit* DatePk_ = nullptr;
    QTimeEdit* TimePk_ = nullptr;
};

} // namespace tavix
