#pragma once
// The pressure tools' dialogs besides the flowing-gradient one: the mid-depth
// correction (TDepthPressCalcFrm), the fluid-level conversion (TYmzsFrm) and the
// gas well's depth profiles (TGasPressureConFrm), and the reception window's
// tools over them (MakePressureTools). Nothing is written to the document
// before OK.

#include "tavix/gaugedata/PressureTools.h"
#include "tavix/pressure/DepthCorrection.h"
#include "tavix/pressure/FluidLevel.h"
#include "tavix/pressure/GasProfiles.h"
#include "tavix/ui/common/LanguageForm.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QCPColorMap;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tavix {

class TDocumentSession;
class TWindowRegistry;

// "中部压力校正计算": the gauge pressures corrected to the mid-depth or the datum.
class TDepthPressCalcFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TDepthPressCalcFrm(TDepthCorrectionInput input, TDocumentSession* session,
                       QWidget* parent = nullptr);
    // After OK.
    const std::optional<TDepthCorrectionResult>& Result() const { return Result_; }

    QDoubleSpinBox* Edit(const char* name) const;
    QTableWidget* Grid() const { return Grid_; }
    void SetTarget(int index);
    void EstimateGradient(); // "计算流压梯度"
    void Correct();          // "压力校正"
    void OkClick();

    std::function<void(const std::string&)> Inform;
    std::function<bool()> ConfirmDefaults;
    // Runs the flowing-gradient dialog; tests replace it.
    std::function<bool(class TfmLYTDU&)> RunGradientTool;

    // The depths, pressures and gradients shown and typed in the unit system's
    // units (ft, psi, psi/ft in field units); the state keeps m, MPa and MPa/m.
    void ApplyUnitSystem(const std::string& unitSystem) override;

private:
    void ShowState();
    void TakeState();
    // A value of the state in the named box, and the box's value in the
    // state's unit.
    void SetBox(const char* name, double internal) const;
    double BoxValue(const char* name) const;
    std::string UnitSystem_ = "StandUnit";
    TDepthCorrectionInput Input_;
    TDocumentSession* Session_;
    TDepthCorrectionState State_;
    std::optional<TDepthCorrection> Corrected_;
    std::optional<TDepthCorrectionResult> Result_;
    std::string GradientState_;
    QTableWidget* Grid_ = nullptr;
    QRadioButton* ToMid_ = nullptr;
    QRadioButton* ToDatum_ = nullptr;
};

// "液面折算压力": casing pressures and fluid levels to mid-depth pressures.
class TYmzsFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TYmzsFrm(TFluidLevelInput input, QWidget* parent = nullptr);
    const std::optional<TFluidLevelResult>& Result() const { return Result_; }
    void SetMethod(int method);
    QDoubleSpinBox* Edit(const char* field) const;
    void ConvertClick();
    // The depths, pressures, temperature, ratio, gas volume and area in the
    // unit system's units; the parameters keep the internal ones.
    void ApplyUnitSystem(const std::string& unitSystem) override;

    std::function<void(const std::string&)> Inform;

private:
    void ArrangeInputs();
    TFluidLevelParams Params() const;
    TFluidLevelInput Input_;
    int Method_ = 1;
    std::optional<TFluidLevelResult> Result_;
    std::array<QRadioButton*, 4> Methods_{};
    QCheckBox* ChkAa_ = nullptr;
    QCheckBox* ChkBb_ = nullptr;
};

// "气的压力折算": pressure, temperature and density along the tubing for every
// sample of the test record, drawn as a colour map of depth by sample. The
// property form that opens it hands in its gas relative density and dry-gas
// choice through the properties (it does not link this library).
class TGasPressureConFrm : public TLanguageFrm {
    Q_OBJECT
    Q_PROPERTY(double GasGravity READ GasGravity WRITE SetGasGravity)
    Q_PROPERTY(bool DryGas READ DryGas WRITE SetDryGas)
public:
    TGasPressureConFrm(TDocumentSession* session, QWidget* parent = nullptr);
    double GasGravity() const;
    void SetGasGravity(double gamma);
    bool DryGas() const;
    void SetDryGas(bool dry);
    void SetSeries(TGasProfileSeries series) { Series_ = std::move(series); }
    QDoubleSpinBox* Edit(const char* name) const;
    void CalculateClick();
    void ShowQuantity(TProfileQuantity quantity);
    QCustomPlot* Chart() const { return Chart_; }
    QCPColorMap* Map() const { return Map_; }
    QComboBox* Choice() const { return Choice_; }
    const std::optional<TGasPressureConRecord>& Record() const { return Record_; }

    std::function<void(const std::string&)> Inform;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDocumentSession* Session_;
    TGasProfileSeries Series_;
    bool SeriesRead_ = false;
    std::optional<TGasPressureConRecord> Record_;
    QCustomPlot* Chart_ = nullptr;
    QCPColorMap* Map_ = nullptr;
    QComboBox* Choice_ = nullptr;
    QRadioButton* Dry_ = nullptr;
    QRadioButton* Wet_ = nullptr;
};

// The reception window's mid-depth correction, fluid-level conversion and
// flowing-gradient calculation; the wellbore tools go to `others`.
std::unique_ptr<IReceptionPressureTools>
MakePressureTools(QWidget* window, TDocumentSession* session,
                  std::unique_ptr<IReceptionPressureTools> others = nullptr);

// "TGasPressureConFrm" in the window registry, on the open document.
void RegisterPressureWindows(TWindowRegistry& windows);

} // namespace tavix
