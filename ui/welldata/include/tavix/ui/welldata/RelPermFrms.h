#pragma once
// "相渗曲线参数设置" (TfmXSQXSetup): the power-law parameters of the two-phase
// systems a fluid kind shows, one page each with its curves, computed through
// the property requests off the window's thread a short while after the last
// edit; for the kinds with oil, gas and water the ternary chart beside the pages,
// and the 23 x 23 three-phase table computed only on "确定", which stores the
// settings text. And "相对渗透率曲线" (TXDSTLQXFrm): the hand-entered oil-water
// table of at most twenty rows with values from 0 to 1. Both over
// RelPermSettings.h.

#include "tavix/ui/welldata/SettingsDialog.h"
#include "tavix/welldata/RelPermSettings.h"

#include <array>

class QDoubleSpinBox;
class QTabWidget;
class QTableWidget;

namespace tavix {

class TCurveChart;
class TDocumentSession;
class TfmTernary;

class TfmXSQXSetup : public TSettingsDialog {
    Q_OBJECT
public:
    TfmXSQXSetup(TdmModel* python, TdmMain* dm, QWidget* parent = nullptr);

    // The fluid kind (3 until set) decides the pages; then the stored text.
    void SetFluidKind(int fluidKind);
    void SetSettingsJson(const std::string& text);
    int FluidKind() const { return FluidKind_; }

    QTabWidget* Pages() const { return Pages_; }
    QDoubleSpinBox* Edit(TRelPermPair pair, int field) const {
        return Edits_[static_cast<std::size_t>(pair)][static_cast<std::size_t>(field)];
    }
    TCurveChart* Chart(TRelPermPair pair) const { return Charts_[static_cast<std::size_t>(pair)]; }
    TfmTernary* Ternary() const { return Ternary_; }
    // The settings and curves last computed.
    const TRelPermSettings& Settings() const { return Settings_; }
    // "确定": the curves of the values shown and, for three phases, the table
    // (computed first), then the text; a failed or stopped calculation keeps the
    // dialog open.
    void Confirm();
    void ApplyLanguage(const std::string& language) override;

private:
    void ShowPages();
    void SetChartCaptions();
    TRelPermSettings Shown() const;
    void RequestCurves(bool now, bool confirm);
    void Draw(TRelPermPair pair);

    int FluidKind_ = 3;
    QTabWidget* Pages_ = nullptr;
    std::array<QWidget*, RelPermPairCount> Sheets_{};
    std::array<std::array<QDoubleSpinBox*, 6>, RelPermPairCount> Edits_{};
    std::array<TCurveChart*, RelPermPairCount> Charts_{};
    TfmTernary* Ternary_ = nullptr;
    TRelPermSettings Settings_;
    bool Current_ = false; // Settings_ hold the curves of the values shown
};

class TXDSTLQXFrm : public TWellDataDialog {
    Q_OBJECT
public:
    // The table of the session's open document.
    explicit TXDSTLQXFrm(TDocumentSession& session, QWidget* parent = nullptr);

    QTableWidget* Table() const { return Table_; }
    void AddRow();
    void DeleteRow();
    // "确定": the rows replace the document's (marked modified); refused without rows.
    void Confirm();
    void ApplyLanguage(const std::string& language) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CellEdited(int row, int column);
    TDocumentSession& Session_;
    QTableWidget* Table_ = nullptr;
};

} // namespace tavix
