#pragma once
// "基础数据" (TBaseDataInfoInputFrm): the basic well information form over its
// presenter (WellInfoModel.h). It shows the document's well, fluid, method and
// parameters, applies the rules of the well type, the fluid pick and the default
// boxes as the user works, opens the dependent dialogs (properties, stress
// sensitivity, adsorption, relative permeability, the shape picker) and keeps
// what they return in its state; "确定" checks everything and writes the
// document in one step, "取消" leaves it as it was.
//
// The dependent dialogs are opened through replaceable functions (the real
// dialogs by default), so that the form is tested without them.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/welldata/WellInfoModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavix {

class TdmMain;
class TdmModel;
class TDocumentSession;
class IMainWindow;
class TWindowRegistry;

class TBaseDataInfoInputFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TBaseDataInfoInputFrm(TDocumentSession& session, TdmModel* python, TdmMain* dm,
                          IMainWindow* main = nullptr, QWidget* parent = nullptr);
    ~TBaseDataInfoInputFrm() override;

    const TWellInfoForm& Form() const { return Form_; }
    // The program's windows, for the property form's gas profiles.
    void SetWindows(const TWindowRegistry* windows) { Windows_ = windows; }

    // The dependent dialogs. Properties: the kind it confirmed, or nothing.
    // The settings dialogs: the new settings text, or nothing when cancelled.
    // Shape: the chosen shape's CA and tDA, or nothing.
    std::function<std::optional<int>(int fluidKind, int method)> RunProperties;
    std::function<std::optional<std::string>(double reservoirPressure, const std::string& text)>
        RunStress;
    std::function<std::optional<std::string>(const std::string& text)> RunAdsorption;
    std::function<std::optional<std::string>(int fluidKind, const std::string& text)> RunRelPerm;
    std::function<std::optional<std::pair<double, double>>()> RunShapePicker;
    // The neighbour-well dialogs of the multi-well panel (hidden, as designed):
    // the new list, or nothing when cancelled.
    std::function<std::optional<TaryOn_WellInfo>(const TaryOn_WellInfo& wells)> RunNeighbourWells;
    std::function<std::optional<TaryLJ_ProduceInfo>(const TaryOn_WellInfo& wells,
                                                    const TaryLJ_ProduceInfo& points)>
        RunNeighbourProduction;
    // Messages and questions (the program's box by default; tests record them).
    std::function<void(const std::string& key, const std::string& text)> ShowMessage;
    std::function<bool(const std::string& key)> Ask;

    // The buttons' work.
    void PickWellType(int index);
    void PickFluid(int index);
    void OpenProperties();
    void OpenStress();
    void OpenAdsorption();
    void OpenRelPerm();
    void OpenShapePicker();
    void OpenNeighbourWells();
    void OpenNeighbourProduction();
    void GetDefaults();
    void SetDefaults();
    void Confirm();

    QLineEdit* WellNameEdt = nullptr;
    QComboBox* WellTypeCbx = nullptr;
    QComboBox* LiquidTypeCbx = nullptr;
    QComboBox* MethodCbx = nullptr;
    QComboBox* TestTypeCbx = nullptr;
    QCheckBox* IsMultiWellChk = nullptr;
    QDoubleSpinBox* RadiusEdt = nullptr;
    QDoubleSpinBox* AreaEdt = nullptr;
    QDoubleSpinBox* FactorEdt = nullptr;
    QDoubleSpinBox* LengthEdt = nullptr;   // Kv/Kh
    QDoubleSpinBox* VerticalEdt = nullptr; // deviation angle
    QDoubleSpinBox* DistanceEdt = nullptr; // to the observation well ("1.22")
    QCheckBox* RadiusChbox = nullptr;
    QCheckBox* AreaChbox = nullptr;
    QPushButton* BitBtn1 = nullptr; // properties
    QPushButton* BitBtn2 = nullptr; // stress sensitivity
    QPushButton* BitBtn3 = nullptr; // adsorption
    QPushButton* BitBtn4 = nullptr; // relative permeability

    void ApplyLanguage(const std::string& language) override;
    // The radius, area and distance shown and taken in the unit system's units.
    void ApplyUnitSystem(const std::string& unitSystem) override;

private:
    const TWindowRegistry* Windows_ = nullptr;
    class THost;
    void Build();
    QGroupBox* BuildInfoGroup();
    QGroupBox* BuildParamsGroup();
    void BuildButtonRows(QVBoxLayout& top);
    void ConnectFields();
    void FillLists(const std::string& language);
    // The fields into the state, and the state into the fields.
    void Collect();
    void Refresh();
    QWidget* FieldOf(TWellInfoField field) const;
    std::string CaptionOf(TWellInfoField field) const;

    TDocumentSession& Session_;
    TdmModel* Python_;
    TdmMain* Dm_;
    IMainWindow* Main_;
    TWellInfoForm Form_;
    TWellTypeLists Lists_;
    std::unique_ptr<THost> Host_;
    bool Refreshing_ = false;
    QWidget* KvKhRow_ = nullptr;
    QWidget* AngleRow_ = nullptr;
    QWidget* DistanceRow_ = nullptr;
    QLabel* RadiusLbl_ = nullptr;
    QLabel* AreaLbl_ = nullptr;
    QLabel* FactorLbl_ = nullptr;
    QLabel* KvKhLbl_ = nullptr;
    QLabel* AngleLbl_ = nullptr;
    QLabel* DistanceLbl_ = nullptr;
};

} // namespace tavix
