#pragma once
// "天然气组成摩尔含量" (TGasBuildupFrm): the mole fraction and molar mass of twelve
// components with their totals, checked and stored into the document's base
// data on "确定"; and "分离器配置" (TSeparatorFrm): the five first-stage separator
// values, none of which may be 0, the temperature shown in degrees Celsius and
// held in kelvin. Both over GasComposition.h.

#include "tavix/ui/welldata/GasComposition.h"
#include "tavix/ui/welldata/WellDataDialog.h"

#include <array>

class QDoubleSpinBox;
class QTableWidget;

namespace tavix {

class TDocumentSession;

class TGasBuildupFrm : public TWellDataDialog {
    Q_OBJECT
public:
    // The composition of the session's open document.
    explicit TGasBuildupFrm(TDocumentSession& session, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return Grid_; }
    // The grid's texts now.
    TCompositionGrid Cells() const;
    // "确定": checked, stored into the document (marked modified) and closed;
    // a refusal leaves the dialog open on the offending cell.
    void Confirm();
    void ApplyLanguage(const std::string& language) override;

private:
    void Fill(const TCompositionGrid& grid);
    void CellEdited(int row, int column);
    void ShowTotals();
    void Focus(const TCompositionCell& cell);

    TDocumentSession& Session_;
    QTableWidget* Grid_ = nullptr;
    bool Filling_ = false;
};

class TSeparatorFrm : public TWellDataDialog {
    Q_OBJECT
public:
    TSeparatorFrm(const TSeparatorValues& held, QWidget* parent = nullptr);

    // The values after "确定" (temperature in kelvin).
    const TSeparatorValues& Values() const { return Held_; }
    QDoubleSpinBox* Edit(int field) const { return Edits_[static_cast<size_t>(field)]; }
    void Confirm();
    // The fields in the unit system's units (°F, psi, scf/STB in field
    // units); the values stay in °C, MPa and m3/m3 (in kelvin once confirmed).
    void ApplyUnitSystem(const std::string& unitSystem) override;

private:
    TSeparatorValues Held_;
    std::array<QDoubleSpinBox*, 5> Edits_{};
    std::array<QLabel*, 5> Labels_{};
    std::array<QLabel*, 5> Units_{};
};

} // namespace tavix
