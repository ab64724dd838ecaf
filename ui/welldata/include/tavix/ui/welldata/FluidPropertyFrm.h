#pragma once
// "储层、流体性质参数": the reservoir and fluid property form, a thin view over
// TFluidFormState (FluidPropertyModel.h). Every edit and box writes the state;
// Refresh() shows the state again (values, boxes, what is shown and enabled).
//
// The calculations and the confirmation send property requests: they run on a
// worker thread while a busy bar and "停止" show and the rest of the form is
// locked; Stop takes effect before the next request, and closing the form while
// it works stops the work and closes once it has ended.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/welldata/WindowBridge.h"
#include "tavix/welldata/FluidCalculation.h"
#include "tavix/welldata/FluidPropertyModel.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavix {

class TdmMain;
class TdmModel;
class TDocumentSession;

// The smaller dialogs the form opens; a button whose dialog is not given stays
// disabled. Each returns whether the user pressed OK.
struct TFluidDialogs {
    // The five separator values (temperature in kelvin).
    std::function<bool(QWidget* parent, TSeparatorValues& values)> EditSeparator;
    // The gas composition; it stores what the user enters in the document.
    std::function<bool(QWidget* parent, TGasCompositionInput& composition)> EditComposition;
    // The layers: the thickness and the multi-layer settings text.
    std::function<bool(QWidget* parent, double& thickness, std::string& layerJson)> EditLayers;
    // "气的压力折算": the gas well's depth profiles, with the form's gas relative
    // density and its dry-gas choice.
    std::function<void(QWidget* parent, double gasGravity, bool dryGas)> ShowGasProfiles;
};

class TWellInformationParamFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // The form for the open document of session, laid out for a fluid kind and
    // analysis method (those of the document when not given). python: the road
    // to the property requests (null: the program's, see WindowBridge.h).
    TWellInformationParamFrm(TDocumentSession* session, TdmModel* python, TdmMain* dm = nullptr,
                             QWidget* parent = nullptr, std::optional<int> fluidKind = {},
                             std::optional<int> analysisMethod = {});
    ~TWellInformationParamFrm() override;

    int FluidKind() const { return State_.FluidKind; }
    const TFluidFormState& State() const { return State_; }
    TFluidFormState& State() { return State_; }
    void Refresh();

    void SetDialogs(TFluidDialogs dialogs);
    // How messages and the one question are shown; tests record them.
    std::function<void(const TFormMessage&)> ShowMessage;
    std::function<bool(const std::string& text)> AskQuestion;

    // The buttons' work (the general "计算", the "计算" beside Ct, "确定",
    // "调用默认值", "设置默认值"); the first three start on the worker.
    void Calculate();
    void CalculateTotalCompressibility();
    void Confirm();
    void GetDefaults();
    void SetDefaults();
    bool Busy() const { return Busy_; }
    void StopWork();
    // Tests: waits (processing events) until the work has ended.
    void WaitIdle();

    QDoubleSpinBox* Edit(TFluidField field) const { return Edits_.at(field); }
    QLabel* Caption(TFluidField field) const { return Captions_.at(field); }
    QCheckBox* Box(TCalcBox box) const { return Boxes_.at(box); }
    QWidget* Row(TFluidField field) const { return Rows_.at(field); }

    void ApplyLanguage(const std::string& language) override;
    // Every field shows and takes its value in the unit system's unit (the
    // form's state stays in the internal units), the unit labels with it.
    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    struct THost;
    void Build();
    QGroupBox* BuildReservoirGroup();
    QGroupBox* BuildFluidGroup();
    void BuildGasPanel(QGroupBox* fluidBanner);
    QHBoxLayout* BuildButtons();
    void ConnectControls();
    QWidget* FieldRow(TFluidField field, QWidget* parent);
    void AlignCaptions();
    void Show(const TFormMessage& message);
    void ShowAll(const std::vector<TFormMessage>& messages);
    void SetBusy(bool busy);
    template <class R>
    void Start(std::function<R(IFluidCalcHost&)> work, std::function<void(R&)> done);
    void FinishConfirmation(TFluidConfirmation& c);
    void ApplyComposition(const std::optional<TGasCompositionInput>& composition);
    std::string CaptionText(TFluidField field) const;
    TCaptionOf CaptionsNow() const;

    TDocumentSession* Session_;
    TWindowBridge Python_;
    TdmMain* Dm_;
    TFluidFormState State_;
    std::string PbCaption_ = FieldInfo(TFluidField::Pb).Caption;
    TGasCompositionInput Composition_;
    TFluidDialogs Dialogs_;
    bool Refreshing_ = false;
    bool Busy_ = false;
    bool CloseWhenDone_ = false;
    std::unique_ptr<THost> Host_;
    std::thread Worker_;

    std::map<TFluidField, QDoubleSpinBox*> Edits_;
    std::map<TFluidField, QLabel*> Captions_;
    std::map<TFluidField, QLabel*> Units_;
    std::map<TFluidField, QWidget*> Rows_;
    std::map<TCalcBox, QCheckBox*> Boxes_;
    QWidget* Inputs_ = nullptr;
    QGroupBox* ReservoirPnl_ = nullptr;
    QGroupBox* OilPnl_ = nullptr;
    QGroupBox* WaterPnl_ = nullptr;
    QGroupBox* GasPnl_ = nullptr;
    QCheckBox* CtRelated_ = nullptr;
    QPushButton* CtButton_ = nullptr;
    QCheckBox* MultiLayer_ = nullptr;
    QToolButton* LayerButton_ = nullptr;
    QRadioButton* Dry_ = nullptr;
    QRadioButton* Wet_ = nullptr;
    QCheckBox* Composition_Box_ = nullptr;
    QComboBox* GasList_ = nullptr;
    QToolButton* CompositionButton_ = nullptr;
    QPushButton* GasProfilesButton_ = nullptr;
    QPushButton* SeparatorButton_ = nullptr;
    // The standard conditions of the gas volumes: the pair and its presets.
    QWidget* StandardRow_ = nullptr;
    QDoubleSpinBox* StandardTemperature_ = nullptr;
    QDoubleSpinBox* StandardPressure_ = nullptr;
    QComboBox* StandardPreset_ = nullptr;
    QLabel* TypedNote_ = nullptr;
    QWidget* StandardConditionsRow(QWidget* parent);
    QPushButton* CalculateButton_ = nullptr;
    QProgressBar* BusyBar_ = nullptr;
    QPushButton* StopButton_ = nullptr;
};

// Registers the well data windows under the class names of the main window's
// commands ("TBaseDataInfoInputFrm", "TWellInformationParamFrm"), the property
// form with its sub-dialogs.
class TWindowRegistry;
void RegisterWellDataWindows(TWindowRegistry& windows);
// The property form's sub-dialogs: the separator, the gas composition of the
// session's document and the layers; with the program's windows, the gas
// profiles (the registered "TGasPressureConFrm" on the session's document).
TFluidDialogs WellDataFluidDialogs(TDocumentSession& session,
                                   const TWindowRegistry* windows = nullptr);

} // namespace tavix
