#pragma once
// The productivity window (TfmProductivityEvaluation, "产能分析"): the widgets
// over the logic of tavix/analyses/Productivity.h. The page "参数设置" holds
// the cascade of drop-down rows from Capacity.ini (well type, IPR method,
// production mode, test type, boundary) and the parameters (average reservoir
// pressure, a flowing pressure whose rate is wanted, for gas wells the
// pressure function); the page "数据编辑" the test points, taken from the
// document's flow periods when the window is shown. "分析" sends the request
// "Productivity_Evaluation" and draws the answer: the IPR curve with the test
// points in "图1", the method's straight-line plot in "图2", the constants and
// the open flow in "分析结果". A failed request empties the plots and the
// result and says why. The request is a closed-form fit that answers at once,
// so it runs on the window's thread.

#include "tavix/analyses/Productivity.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix {

class TDocumentSession;
class TfmDisplay;

class TfmProductivityEvaluation : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TfmProductivityEvaluation(TDocumentSession* session, QWidget* parent = nullptr);
    ~TfmProductivityEvaluation() override;

    TProductivityPresenter& Presenter() { return Presenter_; }

    // Shows a message (caption, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> ShowMessage;
    // Called after an analysis has been drawn and told.
    std::function<void()> OnRunFinished;

    // FormShow: the choices for the document's well and fluid, the test points
    // and the reservoir pressure of the document (done at the first show).
    void FormShow();
    void cxButton2Click(); // 分析
    void cxButton1Click(); // 读取测试数据: the test points of the document again
    void cxButton3Click(); // 增加: a row at the end
    void cxButton4Click(); // 插入: a row before the current one
    void cxButton5Click(); // 删除: the current row
    void cxButton6Click(); // 清空: no rows

    QSplitter* RzSplitter1 = nullptr;
    QGroupBox* RzGroupBox1 = nullptr; // 控制面板
    QPushButton* cxButton2 = nullptr;
    QPushButton* HelpBtn = nullptr; // 帮助: the window's help page (F1 too)
    QTabWidget* cxPageControl1 = nullptr;
    QTreeWidget* cxVerticalGrid1 = nullptr;
    // The drop-down rows in the order of TCapacityRow: 井型, IPR类型, 生产方式,
    // 测试类型, 边界; their grid rows; the parameter rows.
    QComboBox* RowCombos[CapacityRowCount] = {};
    QTreeWidgetItem* RowItems[CapacityRowCount] = {};
    QLineEdit* PavgEdit = nullptr;
    QLineEdit* PwfPreEdit = nullptr;
    QComboBox* PreFunCombo = nullptr; // 拟压力 (1), 压力平方 (2)
    QTreeWidgetItem* PreFunItem = nullptr;
    QTableWidget* cxTreeList1 = nullptr; // No., pwf, q, shut-in pressure
    QPushButton* cxButton1 = nullptr;
    QPushButton* cxButton3 = nullptr;
    QPushButton* cxButton4 = nullptr;
    QPushButton* cxButton5 = nullptr;
    QPushButton* cxButton6 = nullptr;
    QGroupBox* RzGroupBox2 = nullptr; // 分析结果
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* RzPanel3 = nullptr;
    QWidget* RzPanel4 = nullptr;
    TfmDisplay* Chart1 = nullptr; // 图1: the IPR curve
    TfmDisplay* Chart2 = nullptr; // 图2: the method's straight-line plot (log-log for C and n)

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;
    void ShowRows();
    void ShowPoints();
    void ReadWidgets();
    void RowChanged(int row);
    void Tell(const TProductivityMessage& message);
    void TakeOutcome(std::optional<TProductivityMessage> message);
    void ShowResult();
    QWidget* BuildSettingsPage();
    QWidget* BuildDataPage();
    void CreateResultCharts();
    void DrawResults();
    void SetRowCaptions();

    TDocumentSession* Session_;
    TProductivityPresenter Presenter_;
    bool Shown_ = false;
    std::string Language_ = "chinese";
    std::vector<QTreeWidgetItem*> GridItems_; // every row of the grid, for its caption
};

} // namespace tavix
