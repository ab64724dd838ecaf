#pragma once
// The wellbore configuration dialog ("井筒配置"): a thin view over
// TWellboreForm (tavix/borehole/WellboreForm.h). The caller hands in the stored
// configuration text and reads the edited text back after OK; a stored text that
// cannot be read is announced once the dialog shows, the defaults are shown, and
// the caller keeps the stored text unless OK is pressed.

#include "tavix/borehole/WellboreForm.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/common/LanguageForm.h"

#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tavix {

class TfmWellBore : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TfmWellBore(QWidget* parent = nullptr);

    void SetWellboreJson(const std::string& text);
    // The configuration text: the one handed in, or after OK the edited one.
    const std::string& WellboreJson() const { return WellboreJson_; }
    // Whether the text handed in could not be read (the defaults are shown).
    bool StoredTextRefused() const { return StoredTextRefused_; }

    TWellboreForm& Form() { return Form_; }
    QTableWidget* Grid(TWellboreGrid grid) const { return Grids_[static_cast<std::size_t>(grid)]; }
    QTabWidget* Pages() const { return Pages_; }
    QTabWidget* BasePages() const { return BasePages_; }
    QComboBox* FlowPathBox() const { return FlowPath_; }
    QDoubleSpinBox* MidDepthEdit() const { return MidDepth_; }
    QRadioButton* LinearButton() const { return Linear_; }
    QRadioButton* DetailedButton() const { return Detailed_; }
    QPushButton* OkButton() const { return Ok_; }
    QPushButton* TrajectoryButton() const { return Trajectory_; }

    // The popup commands on a table, as the menu runs them.
    void AddRow(TWellboreGrid grid);
    void DeleteRow(TWellboreGrid grid);
    void ClearGrid(TWellboreGrid grid);
    // Types a cell as the table's editor commits it (in the unit its column shows).
    void EditCell(TWellboreGrid grid, int row, int column, const std::string& text);
    // OK: the checks, then the text; refused checks keep the dialog open.
    void OkClick();

    // Shows a refusal; tests replace it to read the text instead of a box.
    std::function<void(const std::string& text)> Inform;
    // Opens the trajectory chart for a record; replaceable likewise.
    std::function<void(const TWellboreRecord& record)> ShowTrajectory;

    void ApplyLanguage(const std::string& language) override;
    // The tables, the mid-depth, the pressure drop and the temperatures shown
    // and typed in the unit system's units; the configuration stays metric.
    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Text(const char* key) const;
    void Refuse(const TGridRefusal& refusal);
    void ShowTitles();
    // The unit a table's column is shown in (the internal one for a column
    // without a unit).
    TParamUnitRecord ColumnUnit(TWellboreGrid grid, int column) const;
    void ShowGrid(TWellboreGrid grid);
    void ShowAll();
    void TakeSettings();
    void TemperatureChoice(bool linear);
    void TrajectoryClick();

    TWellboreForm Form_;
    std::string WellboreJson_;
    bool StoredTextRefused_ = false;
    bool Announced_ = false;
    bool Filling_ = false;
    std::string Language_;
    std::string UnitSystem_{"StandUnit"};
    std::array<QTableWidget*, WellboreGridCount> Grids_{};
    QTabWidget* Pages_ = nullptr;
    QTabWidget* BasePages_ = nullptr;
    QComboBox* FlowPath_ = nullptr;
    QComboBox* Model_ = nullptr;
    QDoubleSpinBox* MidDepth_ = nullptr;
    QDoubleSpinBox* ExtraDrop_ = nullptr;
    QDoubleSpinBox* Segments_ = nullptr;
    QDoubleSpinBox* TopTemperature_ = nullptr;
    QDoubleSpinBox* BottomTemperature_ = nullptr;
    QRadioButton* Linear_ = nullptr;
    QRadioButton* Detailed_ = nullptr;
    QPushButton* Ok_ = nullptr;
    QPushButton* Trajectory_ = nullptr;
    QMenu* Popup_ = nullptr;
};

} // namespace tavix
