#pragma once
// The wellbore configuration dialog without widgets: five tables of cell texts
// (casing, tubing, perforations, detailed temperatures, deviation survey), the
// pressure-drop settings and the temperature profile; the rules of adding,
// deleting and clearing rows, the derived columns that follow every edit, the
// checks on OK, and the configuration text read in and written out.
//
// A table holds only its value columns (the row number is the widget's). An
// empty table has no rows. Columns are numbered from 1 as the dialog shows
// them, rows from 0.
//
// Refusals carry a text key; the dialog's language file gives each key's text
// ("<key>.Caption" in the form's section) and WellboreFormText the Chinese
// default.

#include "tavix/wellbore/WellboreConfig.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

enum class TWellboreGrid { Casing = 0, Tubing, Perforation, Temperature, Trajectory };
inline constexpr int WellboreGridCount = 5;

// A refused action: the cell to select (its table, row and column) and the text key.
struct TGridRefusal {
    TWellboreGrid Grid = TWellboreGrid::Casing;
    int Row = 0;
    int Column = 1;
    std::string Key;
    bool operator==(const TGridRefusal&) const = default;
};

// The Chinese text of a refusal key ("" for an unknown key).
std::string WellboreFormText(std::string_view key);

class TWellboreForm {
public:
    using TRows = std::vector<std::vector<std::string>>;

    TWellboreForm();

    static int ColumnCount(TWellboreGrid grid);
    // Derived columns, computed and never typed: casing 1, perforations 3 and 5,
    // temperature and survey 3.
    static bool ReadOnly(TWellboreGrid grid, int column);

    const TRows& Rows(TWellboreGrid grid) const { return Grids_[Index(grid)]; }
    const std::string& Cell(TWellboreGrid grid, int row, int column) const;

    int FlowPath = 0;       // 0 Tubing, 1 Annulus, 2 Both, 3 Casing
    int PressureModel = 0;  // 0 Beggs & Brill, 1 Gray, 2 Hagedorn & Brown
    double MidDepth = 0.0;  // m, computed from the perforations
    double ExtraDrop = 0.0; // MPa
    double Segments = 50.0;
    bool LinearTemperature = true;
    double TopTemperature = 10.0;    // C
    double BottomTemperature = 10.0; // C

    // Reads a configuration text. The empty text and a text that cannot be read
    // both leave the defaults; the latter returns false so that the dialog can
    // say so (the caller keeps the stored text until OK). Derived cells are
    // taken as stored.
    bool Load(std::string_view text);
    // The record and the text of the tables and settings as they stand; cells
    // are read as numbers (an empty cell is 0). Throws ETavixError for a cell that
    // is not a number.
    TWellboreRecord Record() const;
    std::string Json() const;

    // Appends a row after the checks of the last row; the first refused check.
    std::optional<TGridRefusal> AddRow(TWellboreGrid grid);
    // Removes the last row (whichever row is selected); one row left: Clear.
    void DeleteRow(TWellboreGrid grid);
    void Clear(TWellboreGrid grid);
    // Sets one typed cell and updates the derived cells. A value that would make
    // a derived cell not a number (a vertical step larger than the measured one,
    // a measured depth equal to the one above) is refused and the cell keeps
    // its text.
    std::optional<TGridRefusal> SetCell(TWellboreGrid grid, int row, int column,
                                        const std::string& text);

    // The checks of OK in their order; the first failure.
    std::optional<TGridRefusal> Validate() const;
    // The first empty cell of a table, or nothing when it is complete.
    std::optional<TGridRefusal> FirstEmptyCell(TWellboreGrid grid) const;

private:
    static std::size_t Index(TWellboreGrid grid) { return static_cast<std::size_t>(grid); }
    TRows& Grid(TWellboreGrid grid) { return Grids_[Index(grid)]; }
    // Recomputes the derived cells of a table; false when one is not a number.
    bool UpdateDerived(TWellboreGrid grid, int row);
    std::optional<TGridRefusal> CheckLastRow(TWellboreGrid grid, bool onOk) const;
    double Number(TWellboreGrid grid, int row, int column) const;
    double CasingBottom() const;
    double CasingInner() const;

    std::array<TRows, WellboreGridCount> Grids_;
};

} // namespace tavix
