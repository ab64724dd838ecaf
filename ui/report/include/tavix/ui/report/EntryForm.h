#pragma once
// The record-table entry forms of the report (one class for the seven tables):
// a grid of texts with Add, Delete, OK and Cancel, and for the gradient survey
// the calculation of its gradients and two charts beside the grid, pressure and
// temperature against depth, each with the measured points (graph 0) and the
// fitted line (graph 1). OK checks every row before any is stored; a
// bad cell is reported and nothing is stored.

#include "tavix/reportwindow/EntryForms.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <string>

class QCustomPlot;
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
    QPushButton* btn1 = nullptr; // the gradient survey only, as the two charts
    QCustomPlot* cht1 = nullptr; // pressure against depth
    QCustomPlot* cht2 = nullptr; // temperature against depth

private:
    QCustomPlot* MakeGradientChart(QWidget* parent, const char* name, const std::string& title,
                                   const std::string& left);
    // The measured points and the fitted lines of a fit; none: the charts emptied.
    void DrawGradients(const TGradientFit* fit);
    std::vector<TEntryRow> Rows() const;
    void SetRow(int row, const TEntryRow& entry);
    std::string Text(std::string_view key) const;

    const TEntryFormSpec& Spec_;
    TBaseDataManager& Base_;
    std::string Language_;
};

} // namespace tavix
