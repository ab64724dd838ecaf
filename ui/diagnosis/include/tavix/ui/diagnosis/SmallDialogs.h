#pragma once
// Two small dialogs of the main window's workflow: the question after the test
// data have changed ("新数据处理"), answered only with OK, and the oil saturation
// asked for when a straight-line analysis needs it ("含油饱和度参数输入"),
// taken only strictly between 0 and 1.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <functional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace tavix {

class TDataManager;

class TfrmBaseDataChange : public TLanguageFrm, public IBaseDataChangeDialog {
    Q_OBJECT
public:
    explicit TfrmBaseDataChange(QWidget* parent = nullptr);

    // Keep the fitted values; drop the flow period's analysis data (the model
    // data are deleted) rather than regenerate the model.
    bool KeepResults() const override { return KeepFittedValues_; }
    bool DropPeriod() const override { return DeleteModelData_; }

    QCheckBox* chkKeepSimValue = nullptr;
    QRadioButton* rbDelModel = nullptr;
    QRadioButton* rbNewModel = nullptr;
    QPushButton* btnOK = nullptr;

    // Only OK ends the dialog: Escape and closing are not offered.
    void reject() override {}

private:
    bool KeepFittedValues_ = false;
    bool DeleteModelData_ = true;
};

class TSo_Param_Frm : public TLanguageFrm {
    Q_OBJECT
public:
    // The value is stored as the base parameter "2.5" of the document.
    explicit TSo_Param_Frm(TDataManager* document, QWidget* parent = nullptr);

    QDoubleSpinBox* cxcrncydtOil_StaturEdt = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;

    // Messages; the program shows boxes, tests catch them.
    std::function<void(const std::string& text)> ShowMessage;

private:
    void Confirm();
    TDataManager* Document_;
};

} // namespace tavix
