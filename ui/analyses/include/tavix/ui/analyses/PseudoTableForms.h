#pragma once
// The gas pseudo-time and pseudo-pressure tables ("PPT"): TCacPPTFrm with one
// button per table kind; TPPTCon_Params_Frm asks the maximum pressure and the
// point count of the standardised pseudo-pressure table; TTablePTShowFrm lists
// one table and exports it as fixed-width GBK text (PseudoTables.h).

#include "tavix/analyses/PseudoTables.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavix {

class TDocumentSession;

// The conditions of the standardised pseudo-pressure table.
class TPPTCon_Params_Frm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TPPTCon_Params_Frm(QWidget* parent = nullptr);
    void ApplyLanguage(const std::string& language) override;

    QLineEdit* Edit1 = nullptr;          // minimum pressure, always 0
    QLineEdit* Edit2 = nullptr;          // maximum pressure
    QLineEdit* Edit3 = nullptr;          // number of points
    QPushButton* SpeedButton1 = nullptr; // 确定
    QPushButton* SpeedButton2 = nullptr; // 取消
    QPushButton* Button3 = nullptr;      // 帮助 (no action)

    // On 确定 with texts that hold: the values; the dialog then closes.
    std::function<bool(double maxPressure, int points)> OnAccept;
    std::function<void(const std::string&)> ShowMessage;
    void SpeedButton1Click();
};

// One table in a grid, with its export.
class TTablePTShowFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TTablePTShowFrm(TPseudoTable table, const std::string& language, QWidget* parent = nullptr);
    const TPseudoTable& Table() const { return Table_; }
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // 导出为文本
    QPushButton* SpeedButton2 = nullptr; // 退出
    // Asks the file and writes the export; true when it was written.
    bool SpeedButton1Click();
    std::function<void(const std::string&)> ShowMessage;

private:
    TPseudoTable Table_;
    std::string Language_;
};

class TCacPPTFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TCacPPTFrm(TDocumentSession* session, QWidget* parent = nullptr);
    void ApplyLanguage(const std::string& language) override;

    QPushButton* BtnCalcS_PTT = nullptr;
    QPushButton* BtnCalcS_PPT = nullptr;
    QPushButton* BtnCalcAct_S_PTT = nullptr;
    QPushButton* BtnCalcAct_S_PPT = nullptr;
    QPushButton* BtnCalcAct_S_PTT_PPT = nullptr;
    QPushButton* BtnClose_ = nullptr; // "关闭"

    // Computes a table and shows it; false (a message shown) when it cannot be
    // made. The standardised pseudo-pressure table takes the conditions.
    bool ShowTable(TPseudoTableKind kind, int points = 0, double maxPressure = 0);
    // The conditions dialog of BtnCalcS_PPT, filled with the largest pressure and
    // the history's point count.
    void BtnCalcS_PPTClick();

    // Shows a dialog modally; replaced by the tests.
    std::function<void(QDialog&)> ShowModal;
    std::function<void(const std::string&)> ShowMessage;

private:
    TDocumentSession* Session_;
    std::string Language_;
};

} // namespace tavix
