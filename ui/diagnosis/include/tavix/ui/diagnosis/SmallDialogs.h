#pragma once
// Two small dialogs of the main window's workflow: the question after the data
// of the analysis have changed ("新数据处理"), which keeps the model and its
// fitted values unless the user chooses otherwise, says what a choice loses and
// is cancelled by its button, Escape and its close button; and the oil saturation
// asked for when a straight-line analysis needs it ("含油饱和度参数输入"),
// taken only strictly between 0 and 1.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <functional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavix {

class TDataManager;

class TfrmBaseDataChange : public TLanguageFrm, public IBaseDataChangeDialog {
    Q_OBJECT
public:
    explicit TfrmBaseDataChange(QWidget* parent = nullptr);

    // Keep the fitted values; drop the flow period's analysis data (the model
    // data are deleted) rather than keep them.
    bool KeepResults() const override { return KeepFittedValues_; }
    bool DropPeriod() const override { return DeleteModelData_; }
    // What the current choice loses, in the active language.
    QString LossText() const;

    QLabel* lblLoss = nullptr;
    QCheckBox* chkKeepSimValue = nullptr;
    QRadioButton* rbDelModel = nullptr;
    QRadioButton* rbNewModel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void ApplyLanguage(const std::string& language) override;

private:
    bool KeepFittedValues_ = true;
    bool DeleteModelData_ = false;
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
