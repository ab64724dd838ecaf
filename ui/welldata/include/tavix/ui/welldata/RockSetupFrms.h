#pragma once
// "吸附效应参数设置" (TfmXFXXSetup): the Langmuir pressure and volume with the
// adsorbed-volume curve, computed through the property requests off the
// window's thread; and "应力敏感参数设置" (TfmYLMGSetup): the permeability modulus
// and the Biot coefficient with the permeability and rock-compressibility ratio
// curves over the reservoir pressure. Both over RockCurves.h; "确定" stores the
// settings text with the curves of the values shown.

#include "tavix/ui/welldata/RockCurves.h"
#include "tavix/ui/welldata/SettingsDialog.h"

class QDoubleSpinBox;
class QTabWidget;

namespace tavix {

class TCurveChart;

class TfmXFXXSetup : public TSettingsDialog {
    Q_OBJECT
public:
    TfmXFXXSetup(TdmModel* python, TdmMain* dm, QWidget* parent = nullptr);
    // The stored text; the fields take its values and the curve is computed.
    void SetSettingsJson(const std::string& text);

    QDoubleSpinBox* PressureEdit() const { return Pressure_; }
    QDoubleSpinBox* VolumeEdit() const { return Volume_; }
    TCurveChart* Chart() const { return Chart_; }
    // The curves last computed, with the values they were computed for.
    const TAdsorptionSettings& Curves() const { return Curves_; }
    // "确定": the curves of the values shown (computed first when they are not),
    // then the text; a failed or stopped calculation keeps the dialog open.
    void Confirm();
    void ApplyLanguage(const std::string& language) override;

private:
    TAdsorptionSettings Shown() const;
    void RequestCurves(bool now, bool confirm);
    void Draw();

    QDoubleSpinBox* Pressure_ = nullptr;
    QDoubleSpinBox* Volume_ = nullptr;
    TCurveChart* Chart_ = nullptr;
    TAdsorptionSettings Curves_;
    bool Current_ = false; // Curves_ belong to the values shown
};

class TfmYLMGSetup : public TSettingsDialog {
    Q_OBJECT
public:
    // reservoirPressure: the document's "2.8" (MPa).
    TfmYLMGSetup(double reservoirPressure, QWidget* parent = nullptr);
    void SetSettingsJson(const std::string& text);

    QDoubleSpinBox* GammaEdit() const { return Gamma_; }
    QDoubleSpinBox* AlphaEdit() const { return Alpha_; }
    TCurveChart* PermeabilityChart() const { return KChart_; }
    TCurveChart* CompressibilityChart() const { return CfChart_; }
    const TStressSettings& Curves() const { return Curves_; }
    void Confirm();
    void ApplyLanguage(const std::string& language) override;

private:
    void Compute();

    double ReservoirPressure_;
    QTabWidget* Pages_ = nullptr;
    QDoubleSpinBox* Gamma_ = nullptr;
    QDoubleSpinBox* Alpha_ = nullptr;
    TCurveChart* KChart_ = nullptr;
    TCurveChart* CfChart_ = nullptr;
    TStressSettings Curves_;
};

} // namespace tavix
