#pragma once
// The parameter editor (TParamsEditorFrm, "参数编辑器") over the logic of
// tavix/design/ParamsEditor.h: the base rows of the document and one row per
// shown parameter of the current model in two columns. OK checks every row
// first; a refused entry shows its message and writes nothing. In modal use the
// model is then asked for a value with the entry: one it refuses ("parameters
// out of range: ...", an interval outside its zone, say) is refused with the
// model's reason and the values it held put back, rather than the curve left
// silently undrawn. Modal use (Tag 0) closes on an accepted OK; embedded in the design window (Tag
// 101) it never closes, its button panel is hidden and the window applies it before each run.

#include "tavix/design/ParamsEditor.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavix {

class IMainWindow;
class TDocumentSession;

// The text of the last range message (what a failed check showed).
std::string& LastMessageText();

class TParamsEditorFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // tag: 0 modal, EmbeddedTag inside the design window.
    static constexpr int EmbeddedTag = 101;
    TParamsEditorFrm(TDocumentSession* session, int tag = 0, QWidget* parent = nullptr);
    ~TParamsEditorFrm() override;

    int Tag() const { return Tag_; }
    // The checks and writes of OK; true when the entry was accepted.
    bool OkBtnClick();
    // Shows a refusal (caption, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> ShowMessage;
    // Called after an accepted entry (the model curves shown are no longer the
    // parameters').
    std::function<void()> OnApplied;
    // "模型补录参数": the thermal-recovery dialog TRcmxParamFrm, which stores the
    // ten thermal parameters in the document's base data; after its OK the
    // current model takes a new snapshot of the document, so that the
    // thermal-recovery model computes with them.
    void btn1Click();
    // Runs TRcmxParamFrm modally through the main window; true on OK.
    std::function<bool()> RunThermalDialog;
    // The main window that opens the dialog (the registration and the design
    // window set it).
    IMainWindow* Main = nullptr;
    // The model rows that hold 0 take the start values the analysis has: C, k
    // and S of the diagnostic lines drawn on the log-log plot, the initial
    // pressure from the period (a buildup's last pressure); each value proposed
    // is kept as the property "Start" + its symbol (internal units) too.
    void ProposeStartValues();
    // The model rows that hold 0 take the document's values first: the value
    // last accepted for the parameter (a match's), and for pi the well data's
    // initial pressure. Only the rows' texts change; OK writes them.
    void ProposeDocumentValues();

    QGroupBox* BaseParamsGbx = nullptr;
    QGroupBox* LayerParamsGbx = nullptr;
    QGroupBox* LiquidParamsGbx = nullptr;
    QGroupBox* ModelParamsGbx = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* btn1 = nullptr;
    // The base edits in the order of BaseRowSpecs() (hidden ones included) and
    // the model rows' edits in row order.
    std::vector<QLineEdit*> BaseEdits;
    std::vector<QLineEdit*> ValueEdits;
    std::vector<QLabel*> SymbolLabels;
    std::vector<QLabel*> UnitLabels;

    void ApplyLanguage(const std::string& language) override;

private:
    void BuildBaseRows();
    void BuildModelParamRows();
    void FillBaseParams();
    std::unique_ptr<TParamsEditorModel> MakeModel() const;
    // The current model's refusal of the values it holds, asked at 1 h of the
    // analysis plots' period: its status when it gives no value there because
    // a parameter is out of its range; empty when it gives one, when it gives
    // none for another reason (the plots say that one) or without plots.
    std::string ModelRefusal() const;

    TDocumentSession* Session_;
    int Tag_;
    std::string Language_ = "chinese";
    std::vector<QLabel*> BaseSymbols_, BaseUnits_;
};

} // namespace tavix
