#pragma once
// The rate-history editor "井流量变化数据编辑器" and its two small dialogs: the
// rate and pressure unit dialog and the point-rate dialog of the pre-processing
// plot. Thin views over TRateHistoryEditor and the unit conversions
// (tavix/gaugedata/RateHistoryEditor.h, RateUnits.h).

#include "tavix/gaugedata/RateHistoryEditor.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/common/CheckedCellDelegate.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace tavix {

class IMainWindow;

// The grid's model: one row per rate change, the editor's ten columns. A typed
// cell goes through the editor's cell checks; the whole row is redrawn, since a
// snapped time also fills the row's pressure. The row of the selected flow
// period is drawn red.
class TRateHistoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRateHistoryTableModel(TRateHistoryEditor& editor, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The editor changed as a whole (loaded, imported, converted).
    void Reset();

private:
    TRateHistoryEditor& Editor_;
};

// The grid's cell editors: a time, rate or pressure outside its physical range
// (or no number) is refused at the cell with the range in the unit shown
// (TRateHistoryEditor::CellRefusal), the cell staying in edit with the text
// typed; the flow-period type takes whole numbers.
class TRateCellDelegate : public TCheckedCellDelegate {
    Q_OBJECT
public:
    TRateCellDelegate(const TRateHistoryEditor& editor, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

class TFlowHistoryForm : public TLanguageFrm {
    Q_OBJECT
public:
    // Prompt null: message boxes; tests pass their own. Main may be null.
    TFlowHistoryForm(TDocumentSession* session, IMainWindow* main, QWidget* parent = nullptr,
                     IReceptionPrompt* prompt = nullptr);
    ~TFlowHistoryForm() override;

    TRateHistoryEditor& Editor() { return *Editor_; }
    QTableView* Tree() const { return Tree_; }
    TRateHistoryTableModel* Model() const { return Model_; }
    QPushButton* Button(const char* objectName) const;

public Q_SLOTS:
    void QUnitBtnClick();
    void PUnitBtnClick();
    void AddBtnClick();
    void InsertBtnClick();
    void DelBtnClick();
    void ExportBtnClick();
    void btnImportClick();
    void OkBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FocusedRow() const;
    void TreeSelectionChanged();
    void FocusRow(int row);

    std::unique_ptr<IReceptionPrompt> OwnPrompt_;
    std::unique_ptr<TRateHistoryEditor> Editor_;
    IMainWindow* Main_;
    IReceptionPrompt* Prompt_;
    TRateHistoryTableModel* Model_ = nullptr;
    QTableView* Tree_ = nullptr;
};

// The unit dialog "井流量变化单位选择" of the editor's rate or pressure column. The
// unit the column shows now is the editor's own; OK converts the column to the
// chosen unit. In rate mode the liquid density (g/cm3) is asked for; a
// conversion through it needs a density above 0, else the dialog stays open.
class TSelectFlowHistoryForm : public TLanguageFrm {
    Q_OBJECT
public:
    enum class TMode { Rate, Pressure };
    TSelectFlowHistoryForm(TRateHistoryEditor& editor, TMode mode, QWidget* parent = nullptr);

    TMode Mode() const { return Mode_; }
    QComboBox* UnitList() const { return Units_; }
    QDoubleSpinBox* DensityEdit() const { return Density_; }
    QWidget* DensityPanel() const { return DensityPanel_; }

public Q_SLOTS:
    void btnOkClick();

private:
    void cboxUnitNameChange();

    TRateHistoryEditor& Editor_;
    TMode Mode_;
    QComboBox* Units_ = nullptr;
    QWidget* DensityPanel_ = nullptr;
    QDoubleSpinBox* Density_ = nullptr;
};

// The point-rate dialog "输入流量": the rate before a point picked on the
// pre-processing plot, given back in m3/d. The caller fills the point's time and
// pressure and the fluid kind; a gas well (kinds 2 and 3) gives its rate in m3/d
// only, the others choose m3/d, t/d (through the liquid density, not stored
// back) or STB/d.
//
// Other window libraries create it through the window registry and reach it
// through the meta-object system: Prepare as an invokable, the values after OK
// as the read-only properties PointTime, PointRate, PointPressure, PointGor and
// PointWaterCut.
class TINPutQForm : public TLanguageFrm {
    Q_OBJECT
    Q_PROPERTY(double PointTime READ Time)
    Q_PROPERTY(double PointRate READ Rate)
    Q_PROPERTY(double PointPressure READ Pressure)
    Q_PROPERTY(double PointGor READ Gor)
    Q_PROPERTY(double PointWaterCut READ WaterCut)
public:
    // Prompt null: message boxes.
    explicit TINPutQForm(QWidget* parent = nullptr, IReceptionPrompt* prompt = nullptr);
    ~TINPutQForm() override;

    // The point, the fluid kind and the liquid density (base parameter "3.1")
    // the density field starts with for t/d.
    Q_INVOKABLE void Prepare(double time, double pressure, int fluidKind, double density);

    QLineEdit* FlowEdit() const { return FlowEdt_; }
    QComboBox* UnitList() const { return Units_; }
    QDoubleSpinBox* DensityEdit() const { return Density_; }
    QWidget* DensityPanel() const { return DensityPanel_; }
    QLineEdit* GorEdit() const { return GorEdt_; }
    QLineEdit* WaterCutEdit() const { return FwEdt_; }

    // After OK: the values in h, m3/d, MPa, scf/STB and as a fraction.
    double Time() const;
    double Rate() const;
    double Pressure() const;
    double Gor() const;
    double WaterCut() const;

public Q_SLOTS:
    // OK: the values checked (CheckPointRate); a refusal names its field in a
    // message and keeps the dialog open with nothing taken.
    void Button1Click();

private:
    void cbxUnitChange();

    std::unique_ptr<IReceptionPrompt> OwnPrompt_;
    IReceptionPrompt* Prompt_;
    double StoredDensity_ = 0;
    TParamUnitRecord PressureUnit_; // the unit the point's pressure shows in
    QLineEdit* TimeEdt_ = nullptr;
    QLineEdit* FlowEdt_ = nullptr;
    QLabel* FixedUnit_ = nullptr;
    QComboBox* Units_ = nullptr;
    QLineEdit* PressEdt_ = nullptr;
    QLineEdit* GorEdt_ = nullptr;
    QLineEdit* FwEdt_ = nullptr;
    QWidget* DensityPanel_ = nullptr;
    QDoubleSpinBox* Density_ = nullptr;
};

} // namespace tavix
