#pragma once
// The flowing-gradient dialog TfmLYTDU ("流压梯度计算"): the survey table with the
// recorded history to pick the stops from (page "数据处理"), and the value-
// against-depth chart with the red, green and blue line tools and their results
// (page "梯度计算"). The caller hands it the records, the quantity names and
// units and the saved state text, and reads the new state text after OK.
//
// The records, the rows and the state are in the internal units (depths in m,
// pressures in MPa, temperatures in ℃); the table, the charts, the results and
// the export show them in the unit system's units.

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/pressure/GradientSurvey.h"
#include "tavix/ui/common/LanguageForm.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tavix {

class TDepthBand;
class TGradientLineTool;

class TfmLYTDU : public TLanguageFrm {
    Q_OBJECT
public:
    // The commands of a colour's menu.
    enum Command { Regression = 1, Draw = 2, Modify = 3, Delete = 4 };

    explicit TfmLYTDU(QWidget* parent = nullptr);
    ~TfmLYTDU() override;

    void SetPressureData(const TTestDataRecord& record) { First_ = record; }
    void SetTemperatureData(const TTestDataRecord& record) { Second_ = record; }
    // One or two names and the internal units of their records ("MPa", "℃"; a
    // unit the tool does not know is shown as given); none gives "压力" in MPa.
    void SetQuantities(std::vector<std::string> names, std::vector<std::string> units);
    void SetStateJson(std::string text) { StateJson_ = std::move(text); }
    // The new state after OK; the text given before otherwise.
    const std::string& StateJson() const { return StateJson_; }
    // The gradient of the result box in the internal units (MPa or ℃ per
    // metre; 0 when none).
    double ShownGradient() const { return Lines_.ShownGradient(); }

    // The table as it stands, in the internal units (empty cells NaN); the
    // table replaced by rows in the internal units.
    std::vector<TSurveyRow> Rows() const;
    void SetRows(const std::vector<TSurveyRow>& rows);
    // A click on the history chart at time x.
    void PickTime(double x);
    // A command of a colour's menu, as its menu runs it.
    void RunCommand(TLineColour colour, Command command);
    void ShowPage(int page);
    void SetCalculationType(int index);
    void Paste(const QString& text);
    void Export();

    QCustomPlot* HistoryChart() const { return History_; }
    QCustomPlot* GradientChart() const { return Chart_; }
    TGradientLineTool& Tool(TLineColour c) const { return *Tools_[c]; }
    const TGradientLines& Lines() const { return Lines_; }
    QLineEdit* ResultBox(int index) const { return Results_[static_cast<size_t>(index)]; }
    QToolButton* ResultButton(int index) const {
        return ResultButtons_[static_cast<size_t>(index)];
    }
    QTableWidget* Table() const { return Table_; }

    // Shows a notice; tests replace it.
    std::function<void(const std::string&)> Inform;

    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTable();
    void DrawHistory();
    void RefreshSelection();
    void LoadState();
    TGradientState CurrentState() const;
    void SetupGradientChart();
    void FitInBand(double start, double end);
    void LineChanged(TLineColour c, const TGradientLine& line, bool drawn);
    void ShowLines();
    void ShowResults();
    void OkClick();
    bool HasSecond() const { return Names_.size() > 1; }
    const std::string& CurrentName() const;
    // The unit a quantity (0 the first, 1 the second) and the depths are shown in.
    TParamUnitRecord ValueUnit(int quantity) const;
    TParamUnitRecord DepthUnit() const;
    std::string ShownUnit(int quantity) const;
    // Rows in the internal units as the table shows them.
    std::vector<TSurveyRow> ShownRows(std::vector<TSurveyRow> rows) const;

    TTestDataRecord First_, Second_;
    std::vector<std::string> Names_{"压力"}, Units_{"MPa"};
    std::string StateJson_;
    std::string UnitSystem_{"StandUnit"};
    TGradientLines Lines_;
    TLineColour Current_ = Red;
    int CalType_ = 0;
    bool Shown_ = false;

    QTabWidget* Pages_ = nullptr;
    QTableWidget* Table_ = nullptr;
    QCustomPlot* History_ = nullptr;
    QCustomPlot* Chart_ = nullptr;
    QComboBox* CalcCbx_ = nullptr;
    std::array<TGradientLineTool*, 3> Tools_{};
    TDepthBand* Band_ = nullptr;
    std::array<QToolButton*, 6> ResultButtons_{};
    std::array<QLineEdit*, 4> Results_{};
    std::array<QLabel*, 4> UnitLabels_{};
    QLabel* ValueLabel_ = nullptr;
};

} // namespace tavix
