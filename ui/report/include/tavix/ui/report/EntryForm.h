#pragma once
// The record-table entry forms of the report (one class for the seven tables):
// a grid of texts with Add, Delete, OK and Cancel, and for the gradient survey
// the calculation of its gradients. OK checks every row before any is stored; a
// bad cell is reported and nothing is stored.

#include "tavix/reportwindow/EntryForms.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>

class QPushButton;
class QTableWidget;

namespace tavix {

class TEntryForm : public TLanguageFrm {
    Q_OBJECT
public:
    TEntryForm(const TEntryFormSpec& spec, TBaseDataManager& base, std::string language,
               QWidget* parent = nullptr);

    // Shows a message; a message box unless replaced. Confirms a deletion; a
    // question box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    std::function<bool()> ConfirmDelete;

    void AddBtnClick();
    void DeleteBtnClick();
    void OkBtnClick();
    void btn1Click(); // 计算: the gradients of the survey

    QTableWidget* Tree = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* btn1 = nullptr; // the gradient survey only

private:
    std::vector<TEntryRow> Rows() const;
    void SetRow(int row, const TEntryRow& entry);
    std::string Text(std::string_view key) const;

    const TEntryFormSpec& Spec_;
    TBaseDataManager& Base_;
    std::string Language_;
};

} // namespace tavix
