#pragma once
// The rate-history editor without its widgets: the well's rate changes as a
// table (time, rate, pressure and the per-period fluid data) that the analysis
// turns into flow periods. It is loaded from the document's extended rate
// history, edited, imported or exported, shown in the units the user chooses
// (RateUnits.h), and stored back in h, m3/d and MPa as both rate histories.
//
// Cells hold texts, so that what was typed or imported is kept as it is; storing
// reads every cell first and refuses a table with a cell that is not a number,
// naming its row, before anything of the document changes. Injection wells are
// entered with negative rates; the editor places no sign rule on rates.
//
// Fluid kinds are those of the document (IDocumentView::FluidKind): the water
// cut is checked at storing for the kinds with oil and water (4, 5), the
// producing gas-oil ratio for the kinds with gas and liquid (3, 5, 8, 9).

#include "tavix/gaugedata/RateUnits.h"
#include "tavix/model/ConfigFiles.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class IReceptionPrompt;
class TDocumentSession;

// The columns of the table; the first three are shown.
enum TRateColumn : int {
    rcTime = 0,   // h
    rcRate,       // in the rate unit shown
    rcPressure,   // in the pressure unit shown
    rcGor,        // producing gas-oil ratio, m3/m3
    rcWaterCut,   // fraction 0..1
    rcFlowType,   // flow period type, an integer carried unchanged
    rcUsed,       // used flag
    rcMarked,     // the row of the selected flow period (drawn red); not stored
    rcGasRate,    // m3/d
    rcVolumeRate, // m3/d
    kRateColumnCount
};
inline constexpr int kShownRateColumns = 3;

// One rate change. Texts of the number columns; rcUsed and rcMarked are the
// flags below and their texts stay empty.
struct TRateGridRow {
    std::array<std::string, kRateColumnCount> Cells;
    bool Used = false;
    bool Marked = false;
};

class TRateHistoryEditor {
public:
    // Session may be null (nothing is loaded or stored then).
    TRateHistoryEditor(TDocumentSession* session, IReceptionPrompt& prompt, std::string language);

    // Showing: the rows of the document's extended rate history, every value but
    // the time rounded to 6 decimals; the row whose index (from 0) is the
    // selected flow period is marked. Units back to m3/d and MPa, not modified.
    void Load();
    // The unit system whose units Load opens the table in (empty: m3/d and MPa).
    std::string UnitSystem;
    // The unit the gas-oil ratio column shows and takes (that of the unit
    // system; stored values stay sm3/sm3).
    TParamUnitRecord GorUnit() const;

    int RowCount() const { return static_cast<int>(Rows_.size()); }
    const TRateGridRow& Row(int row) const { return Rows_.at(static_cast<size_t>(row)); }
    // A cell as the grid shows it: a number with 5 decimals, any other text as it is.
    std::string DisplayText(int row, int column) const;
    // The column captions in the editor's language and units.
    std::string Caption(int column) const;

    // ---- Editing (rows from 0)
    // The refusal of a typed time, rate or pressure: a text that is no finite
    // number, or a number outside its quantity's physical range
    // (PhysicalRanges.h) in the unit the column shows (a time may be as far
    // before the test's start as after it). The text names the
    // column, the value, the range and the unit; nothing for a text the cell
    // takes, and for the other columns.
    std::optional<std::string> CellRefusal(int column, const std::string& text) const;
    // Writes a typed cell after the cell checks: a time, rate or pressure outside
    // its range is not written (false; the caller says CellRefusal's text);
    // an empty entry becomes 0; a water cut outside 0..1 is said (message184)
    // and becomes 0; a time within the span of the current pressure data's
    // samples becomes the nearest sample's time and the row's pressure that
    // sample's pressure (in the unit shown); a time after the last sample is
    // kept as typed. Other texts are kept and refused at storing. Sets
    // Modified when it writes.
    bool SetCell(int row, int column, const std::string& text);
    void SetUsed(int row, bool used);
    // An empty row (0 in the number columns, flags clear) at the end, or before
    // Row; sets Modified.
    void AddRow();
    void InsertRow(int row);
    // Asks message182; true when the row was deleted.
    bool DeleteRow(int row);

    // ---- Files
    // The shown columns: a header line ("   " + caption each), an empty line, then
    // one line per row ("    " + the number with 6 decimals each). False after
    // the failure was said.
    bool Export(const std::filesystem::path& fileName) const;
    // Replaces the table by the lines of a text file that hold two numbers (time,
    // rate) or three (time, rate, pressure); every other non-blank line is
    // skipped and listed with its line number. False (the table unchanged) when
    // the file cannot be read.
    bool Import(const std::filesystem::path& fileName);

    // ---- Units (the unit dialog)
    TRateUnit RateUnit() const { return RateUnit_; }
    TPressureUnit PressureUnit() const { return PressureUnit_; }
    // The liquid density (g/cm3) used for t/d: the base parameter "3.1" when
    // loaded, the dialog's value after a conversion through it.
    double Density() const { return Density_; }
    // Converts every rate cell from the unit shown to Unit. A conversion through
    // the density needs a valid one: otherwise the message is said and false
    // returned with nothing changed. Choosing the unit shown changes no value.
    bool ChangeRateUnit(TRateUnit unit, double density);
    void ChangePressureUnit(TPressureUnit unit);

    // ---- Storing
    bool Modified() const { return Modified_; }
    // OK: checks the table, converts it back and writes both rate histories.
    // True when the editor may close (stored, or no document open); false after
    // the message of the first refusal, with nothing of the document changed.
    bool Store();

private:
    std::string Msg(std::string_view key) const;
    int FluidKind() const;
    void SayBadCell(int row, int column, std::string_view text) const;
    TRateGridRow EmptyRow() const;

    TDocumentSession* Session_;
    IReceptionPrompt& Prompt_;
    std::string Language_;
    std::vector<TRateGridRow> Rows_;
    TRateUnit RateUnit_ = TRateUnit::CubicMetres;
    TPressureUnit PressureUnit_ = TPressureUnit::MPa;
    double Density_ = 0;
    bool Modified_ = false;
};

} // namespace tavix
