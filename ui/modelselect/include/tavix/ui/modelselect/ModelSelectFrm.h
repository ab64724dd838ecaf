#pragma once
// "模型选择": the model selection window over its logic (tavix/modelselect), the
// boundary editor with its legend, and their registration. The window offers in
// each list only the items that lead to a model code, turns the choice into the
// code through the selection look-up, and on OK has the main window make that
// model current.

#include "tavix/modelselect/ModelSelection.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tavix {

class TModelDialogFrm;

// The legend of the outer boundary: the well, and each side solid when closed,
// dotted at constant pressure, left out when infinite.
class TBoundaryLegend : public QWidget {
    Q_OBJECT
public:
    explicit TBoundaryLegend(QWidget* parent = nullptr);
    void SetBoundary(char outer, int degrees, std::string sides);
    QSize sizeHint() const override { return {220, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char Outer_ = 'A';
    int Degrees_ = 0;
    std::string Sides_;
};

// The model picture: the shipped picture of the code (SVG or PNG under Res)
// when there is one, else a section drawn from the code's geometry.
class TModelPicture : public QWidget {
    Q_OBJECT
public:
    explicit TModelPicture(QWidget* parent = nullptr);
    // The code and the file of its shipped picture (empty: drawn).
    void SetModel(std::string code, std::string file);
    const std::string& Code() const { return Code_; }
    QSize sizeHint() const override { return {240, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string Code_;
    std::string File_;
};

// "边界编辑": closed or constant pressure (or infinite, for the linear-flow
// boundaries) of each outer boundary; OK only for a combination the table has.
class TBorderEditorFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // offered: the side combinations that have a model code.
    TBorderEditorFrm(char outer, int degrees, std::string sides, bool linearFlow,
                     std::vector<std::string> offered, std::string language,
                     QWidget* parent = nullptr);
    std::string Sides() const;
    void SetSide(int boundary, char kind);
    QPushButton* OkButton() const { return Ok_; }
    TBoundaryLegend* Legend() const { return Legend_; }

private:
    void Refresh();
    char Outer_;
    int Degrees_;
    std::vector<std::string> Offered_;
    std::string Language_;
    std::vector<std::array<QRadioButton*, 3>> Radios_;
    TBoundaryLegend* Legend_ = nullptr;
    QLabel* Status_ = nullptr;
    QPushButton* Ok_ = nullptr;
};

// The base parameters of the cave models' CL, Ctv and phiv.
inline constexpr std::array<std::string_view, 3> kCaveParamCodes = {"2.14", "2.15", "2.16"};

class TModelSelectFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TModelSelectFrm(const TWindowContext& context);

    // The list of a position (0..5), the angle list and the remaining choices.
    QComboBox* List(int list) const { return Lists_[list]; }
    QComboBox* AngleList() const { return Angle_; }
    QComboBox* TopBottomList() const { return TopBottom_; }
    QComboBox* VariantList() const { return Variant_; }
    QPushButton* EditBordersButton() const { return EditBorders_; }
    // "多层参数输入" with "考虑流量", "分支参数" and "多级裂缝信息": shown for the
    // models and wells that need them.
    QPushButton* LayersButton() const { return Layers_; }
    QPushButton* ParamsEditButton() const { return ParamsEdit_; }
    QCheckBox* LayerRatesBox() const { return LayerRates_; }
    QPushButton* BranchesButton() const { return Branches_; }
    QPushButton* FracturesButton() const { return Fractures_; }
    // "扩展模型": the extension models (well letter "0"); the cave parameters CL,
    // Ctv and phiv of their cave models (letter 7 "V").
    QCheckBox* ExtensionBox() const { return Extension_; }
    QGroupBox* CavePanel() const { return Caves_; }
    QLineEdit* CaveBox(int i) const { return CaveBoxes_[i]; }
    // "基岩形态": the matrix blocks of a transient dual-porosity model (a
    // vertical well's code with "AC" at characters 6 and 7), spheres or slabs;
    // OK stores the choice as the block-shape setting the model is made with.
    QGroupBox* BlockShapeGroup() const { return BlockShape_; }
    QRadioButton* SphereButton() const { return Sphere_; }
    QRadioButton* SlabButton() const { return Slab_; }
    // Selects the item of a letter in a list, as a user's choice.
    void ChooseLetter(int list, const std::string& letter);
    // The boundary sides, as the boundary editor's OK sets them.
    void SetSides(const std::string& sides);
    std::string Code() const;
    const TSelectionState& State() const { return State_; }
    TBoundaryLegend* Legend() const { return Legend_; }
    TModelPicture* Picture() const { return Picture_; }

    // The boundary editor is opened through this (tests replace it).
    std::function<void(TBorderEditorFrm&)> RunBorderEditor;
    // The parameter dialogs are run through this (tests fill them instead).
    std::function<void(TModelDialogFrm&)> RunDialog;
    // Messages go through this (tests record them).
    std::function<void(const std::string&)> ShowMessage;

    // OK: validations, the model made current; true when it was.
    bool Confirm();

private:
    // The steps of the constructor, in order: the rows of the left-hand grid,
    // then the right-hand column.
    int AddSelectionLists(QGridLayout* grid);
    int AddBoundaryChoices(QGridLayout* grid, int row);
    int AddDialogButtons(QGridLayout* grid, int row);
    int AddExtensionAndMediumPanels(QGridLayout* grid, int row);
    void AddCodeLabels(QGridLayout* grid, int row);
    QVBoxLayout* CreatePictureAndButtons();
    void Load();
    // The lists of a well letter with the choice of a code.
    void ShowCode(const std::string& code, const std::string& well);
    void SetExtensionMode(bool extension);
    void Fill();
    void Changed(int list, int index);
    void EditBorders();
    void EditParams();
    void EditLayers();
    void EditBranches();
    void EditFractures();
    // The dialog shown, its messages going where the window's go.
    void Run(TModelDialogFrm& dialog);
    std::string Text(std::string_view key) const;

    TWindowContext Context_;
    std::string Language_;
    TSelectionRules Rules_;
    TTypeLists Lists_Data_;
    TSelectionState State_;
    std::array<QComboBox*, kSelectionListCount> Lists_{};
    std::array<QLabel*, kSelectionListCount> Labels_{};
    QComboBox* Angle_ = nullptr;
    QLabel* AngleLabel_ = nullptr;
    QLabel* TopBottomLabel_ = nullptr;
    QLabel* VariantLabel_ = nullptr;
    QComboBox* TopBottom_ = nullptr;
    QComboBox* Variant_ = nullptr;
    QPushButton* EditBorders_ = nullptr;
    QPushButton* ParamsEdit_ = nullptr;
    QPushButton* Layers_ = nullptr;
    QCheckBox* LayerRates_ = nullptr;
    QPushButton* Branches_ = nullptr;
    QPushButton* Fractures_ = nullptr;
    QCheckBox* Extension_ = nullptr;
    QGroupBox* Caves_ = nullptr;
    std::array<QLabel*, 3> CaveLabels_{};
    std::array<QLineEdit*, 3> CaveBoxes_{};
    QGroupBox* BlockShape_ = nullptr;
    QRadioButton* Sphere_ = nullptr;
    QRadioButton* Slab_ = nullptr;
    // The well letter of the base data (or of the current standard model), and
    // the choice last shown in each mode.
    std::string StandardWell_ = "A";
    std::string StandardCode_ = "AAAAAAAAAA";
    std::string ExtensionCode_ = "A0AAAAAAAA";
    QLabel* CodeLabel_ = nullptr;
    // A model whose name another shares: its name and which distance is which side.
    QLabel* SidesLabel_ = nullptr;
    TModelPicture* Picture_ = nullptr;
    TBoundaryLegend* Legend_ = nullptr;
    bool Filling_ = false;
};

// The selection window and the parameter dialogs other windows open by name.
void RegisterModelSelectWindows(TWindowRegistry& windows);

} // namespace tavix
