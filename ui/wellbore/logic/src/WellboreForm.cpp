/*
 * Keeps the dialog's tables as cell texts and applies the rules of editing them. A typed cell
 * passes a number check, is stored and then drives the derived cells; if these cannot be computed,
 * the table is put back. Adding a row checks the last one against the row above and the casing,
 * and the OK check applies the same comparisons after a search for empty cells. Loading and saving
 * go through a record of flat number arrays cut into rows by fixed widths.
 */
#include "tavix/borehole/WellboreForm.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"
#include "tavix/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace tavix {

namespace {

using G = TWellboreGrid;

// CheckLastRow builds its keys from "row" or "last" and a shared ending, so such an ending needs
// both entries here. The transparent comparator lets find take a string_view without making a
// string.
const std::map<std::string, std::string, std::less<>>& Texts() {
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"msgNotEmpty", "数据不能为空!"},
        {"msgCasingFirst", "请先编辑套管数据!"},
        {"msgNotNumber", "数据不是有效的数字!"},
        {"msgTvdStep", "该行垂深增量大于斜深增量，井斜角无法计算!"},
        {"msgBadConfiguration",
         "保存的井筒配置无法读取，现显示默认设置；按确定之前保存的配置保持不变。"},
        {"msgCasingIncomplete", "套管数据设置不完整!"},
        {"msgTubingIncomplete", "油管数据设置不完整!"},
        {"msgPerforationIncomplete", "射孔数据设置不完整!"},
        {"msgTemperatureIncomplete", "温度详细设置不完整!"},
        {"msgTrajectoryIncomplete", "井眼轨迹设置不完整!"},
        {"rowCasingOrder", "该行套管底部深度必须大于上一行底部深度!"},
        {"lastCasingOrder", "最后一行套管底部深度必须大于上一行底部深度!"},
        {"rowTubingBottom", "该行油管底部深度必须小于等于最大套管底部深度!"},
        {"lastTubingBottom", "油管底部深度必须小于等于最大套管底部深度!"},
        {"rowTubingInner", "该行油管内径必须小于等于套管内径!"},
        {"lastTubingInner", "油管内径必须小于等于套管内径!"},
        {"rowTubingOuter", "该行油管外径必须小于等于套管内径!"},
        {"lastTubingOuter", "油管外径必须小于等于套管内径!"},
        {"rowTubingWall", "该行油管外径必须大于等于油管内径!"},
        {"lastTubingWall", "油管外径必须大于等于油管内径!"},
        {"rowPerforationTop", "该行射孔起始必须小于等于最大套管底部深度!"},
        {"lastPerforationTop", "射孔起始必须小于等于最大套管底部深度!"},
        {"rowPerforationBottom", "该行射孔结束必须小于等于最大套管底部深度!"},
        {"lastPerforationBottom", "射孔结束必须小于等于最大套管底部深度!"},
        {"rowPerforationOrder", "该行射孔结束必须大于等于射孔起始!"},
        {"lastPerforationOrder", "射孔结束必须大于等于射孔起始!"},
        {"rowDepthCasing", "该行斜深必须小于等于最大套管底部深度!"},
        {"lastDepthCasing", "斜深必须小于等于最大套管底部深度!"},
        {"rowDepthOrder", "该行斜深必须大于上一行斜深!"},
        {"lastDepthOrder", "最后一行斜深必须大于上一行斜深!"},
        {"rowVerticalCasing", "该行垂深必须小于等于最大套管底部深度!"},
        {"lastVerticalCasing", "垂深必须小于等于最大套管底部深度!"},
        {"rowVerticalOrder", "最后一行垂深必须大于上一行垂深!"},
        {"lastVerticalOrder", "最后一行垂深必须大于上一行垂深!"},
    };
    return texts;
}

// The shortest text that reads back as the same number.
std::string Shortest(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Compact(double v) {
    return FormatFloatCompact("%.2f", v);
}

TaryDouble Flat(const TWellboreForm::TRows& rows) {
    TaryDouble out;
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            const double v = TdmMain::ParseFloatText(cell);
            // Infinities and NaN parse without an exception but cannot be stored as numbers, so
            // they are refused here.
            if (!std::isfinite(v)) {
                throw ETavixError(WellboreFormText("msgNotNumber"));
            }
            out.push_back(v);
        }
    }
    return out;
}

TWellboreForm::TRows Rows(const TaryDouble& flat, int width) {
    TWellboreForm::TRows rows;
    for (const TaryDouble& r : WellboreRows(flat, width)) {
        std::vector<std::string> cells;
        for (double v : r) {
            cells.push_back(Shortest(v));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// A table without rows counts as complete.
bool Complete(const TWellboreForm::TRows& rows) {
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            if (cell.empty()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::string WellboreFormText(std::string_view key) {
    const auto it = Texts().find(key);
    return it == Texts().end() ? std::string() : it->second;
}

TWellboreForm::TWellboreForm() = default;

int TWellboreForm::ColumnCount(TWellboreGrid grid) {
    switch (grid) {
    case G::Casing:
        return CasingRowWidth;
    case G::Tubing:
        return TubingRowWidth;
    case G::Perforation:
        return PerforationRowWidth;
    case G::Temperature:
        return TemperatureRowWidth;
    case G::Trajectory:
        return SurveyRowWidth;
    }
    return 0;
}

bool TWellboreForm::ReadOnly(TWellboreGrid grid, int column) {
    switch (grid) {
    case G::Casing:
        return column == 1;
    case G::Tubing:
        return false;
    case G::Perforation:
        return column == 3 || column == 5;
    case G::Temperature:
    case G::Trajectory:
        return column == 3;
    }
    return false;
}

const std::string& TWellboreForm::Cell(TWellboreGrid grid, int row, int column) const {
    return Grids_[Index(grid)]
        .at(static_cast<std::size_t>(row))
        .at(static_cast<std::size_t>(column - 1));
}

// The lenient reading used by the checks and derived cells: text that is not a finite number
// counts as 0. Flat, used for saving, throws instead.
double TWellboreForm::Number(TWellboreGrid grid, int row, int column) const {
    try {
        const double v = TdmMain::ParseFloatText(Cell(grid, row, column));
        return std::isfinite(v) ? v : 0.0;
    } catch (const EConvertError&) {
        return 0.0;
    }
}

// Reads the last row rather than searching for the deepest one, relying on the rule that casing
// bottoms increase downwards.
double TWellboreForm::CasingBottom() const {
    const TRows& casing = Rows(G::Casing);
    return casing.empty() ? 0.0 : Number(G::Casing, static_cast<int>(casing.size()) - 1, 2);
}

double TWellboreForm::CasingInner() const {
    const TRows& casing = Rows(G::Casing);
    return casing.empty() ? 0.0 : Number(G::Casing, static_cast<int>(casing.size()) - 1, 3);
}

bool TWellboreForm::Load(std::string_view text) {
    *this = TWellboreForm();
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return true;
    }
    // The form is already reset at this point, so unreadable text leaves the defaults and nothing
    // of the earlier tables.
    const std::optional<TWellboreRecord> r = ParseWellboreJson(text);
    if (!r) {
        return false;
    }
    // The qualifier is needed because the member Rows hides the free function of the same name.
    Grid(G::Casing) = tavix::Rows(r->Casing, CasingRowWidth);
    Grid(G::Tubing) = tavix::Rows(r->Tubing, TubingRowWidth);
    Grid(G::Perforation) = tavix::Rows(r->Perforation, PerforationRowWidth);
    Grid(G::Temperature) = tavix::Rows(r->XXSZ, TemperatureRowWidth);
    Grid(G::Trajectory) = tavix::Rows(r->Borehole, SurveyRowWidth);
    FlowPath = r->LTLJ;
    PressureModel = r->YJMX;
    MidDepth = r->CCZS;
    ExtraDrop = r->FJYJ;
    Segments = r->JTFD;
    LinearTemperature = r->Type != 0;
    TopTemperature = LinearTemperature ? r->JKWD : 10.0;
    BottomTemperature = LinearTemperature ? r->JDWD : 10.0;
    return true;
}

TWellboreRecord TWellboreForm::Record() const {
    TWellboreRecord r;
    r.Casing = Flat(Rows(G::Casing));
    r.Tubing = Flat(Rows(G::Tubing));
    r.Perforation = Flat(Rows(G::Perforation));
    r.Borehole = Flat(Rows(G::Trajectory));
    r.LTLJ = FlowPath;
    r.YJMX = PressureModel;
    r.CCZS = MidDepth;
    r.FJYJ = ExtraDrop;
    r.JTFD = Segments;
    r.Type = LinearTemperature ? 1 : 0;
    // Only the chosen temperature profile is written. Saving with the linear one drops the rows of
    // the detailed table, and Load restores the end temperatures for the linear one alone.
    if (LinearTemperature) {
        r.JKWD = TopTemperature;
        r.JDWD = BottomTemperature;
    } else {
        r.XXSZ = Flat(Rows(G::Temperature));
    }
    return r;
}

std::string TWellboreForm::Json() const {
    return BuildWellboreJson(Record());
}

std::optional<TGridRefusal> TWellboreForm::FirstEmptyCell(TWellboreGrid grid) const {
    const TRows& rows = Rows(grid);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].empty()) {
                // The key stays empty because its text depends on the table; Validate fills it in.
                return TGridRefusal{grid, static_cast<int>(r), static_cast<int>(c) + 1, ""};
            }
        }
    }
    return std::nullopt;
}

// The checks of a table's last row; "row" keys when a row is added, "last" keys on OK.
std::optional<TGridRefusal> TWellboreForm::CheckLastRow(TWellboreGrid grid, bool onOk) const {
    const int n = static_cast<int>(Rows(grid).size());
    if (n == 0) {
        return std::nullopt;
    }
    const int last = n - 1;
    // On OK an empty casing table counts as a bottom depth and diameter of 0.
    const bool casing = onOk || !Rows(G::Casing).empty();
    const double bottom = CasingBottom();
    const double inner = CasingInner();
    auto v = [&](int column) { return Number(grid, last, column); };
    auto above = [&](int column) { return Number(grid, last - 1, column); };
    struct TCheck {
        bool applies;
        bool holds;
        int column;
        const char* id;
    };
    // Both flags are computed for every entry, even one that does not apply. The n >= 2 test is
    // therefore repeated in the second flag: with a single row, above() would ask for row -1 and
    // Cell would throw.
    std::vector<TCheck> checks;
    switch (grid) {
    case G::Casing:
        checks = {{n >= 2, n >= 2 && v(2) > above(2), 2, "CasingOrder"}};
        break;
    case G::Tubing:
        // Columns 1 to 3 are bottom depth, inner and outer diameter. Both diameters are compared
        // with the inner diameter of the last casing row.
        checks = {{casing, v(1) <= bottom, 1, "TubingBottom"},
                  {casing, v(2) <= inner, 2, "TubingInner"},
                  {casing, v(3) <= inner, 3, "TubingOuter"},
                  {true, v(3) >= v(2), 3, "TubingWall"}};
        break;
    case G::Perforation:
        checks = {{casing, v(1) <= bottom, 1, "PerforationTop"},
                  {casing, v(2) <= bottom, 2, "PerforationBottom"},
                  {true, v(2) >= v(1), 2, "PerforationOrder"}};
        break;
    case G::Temperature:
        checks = {{casing, v(1) <= bottom, 1, "DepthCasing"},
                  {n >= 2, n >= 2 && v(1) > above(1), 1, "DepthOrder"}};
        break;
    case G::Trajectory:
        checks = {{casing, v(1) <= bottom, 1, "DepthCasing"},
                  {casing, v(2) <= bottom, 2, "VerticalCasing"},
                  {n >= 2, n >= 2 && v(1) > above(1), 1, "DepthOrder"},
                  {n >= 2, n >= 2 && v(2) > above(2), 2, "VerticalOrder"}};
        break;
    }
    // The order of the list decides which refusal is shown when several rules fail. A tubing wall
    // error on OK gives the key "lastTubingWall", on adding a row "rowTubingWall".
    for (const TCheck& c : checks) {
        if (c.applies && !c.holds) {
            return TGridRefusal{grid, last, c.column, std::string(onOk ? "last" : "row") + c.id};
        }
    }
    return std::nullopt;
}

// Works in a fixed order: empty cells of the last row, then the need for casing, then the
// comparisons. The comparisons read an empty cell as 0, so the first step keeps them from judging
// unfilled cells. A refusal leaves the table unchanged.
std::optional<TGridRefusal> TWellboreForm::AddRow(TWellboreGrid grid) {
    TRows& rows = Grid(grid);
    if (!rows.empty()) {
        const auto& last = rows.back();
        for (std::size_t c = 0; c < last.size(); ++c) {
            if (last[c].empty()) {
                return TGridRefusal{grid, static_cast<int>(rows.size()) - 1,
                                    static_cast<int>(c) + 1, "msgNotEmpty"};
            }
        }
    }
    if (grid != G::Casing && Rows(G::Casing).empty()) {
        // Points at the casing table rather than the one being edited, since that is where the
        // user has to type first.
        return TGridRefusal{G::Casing, 0, 1, "msgCasingFirst"};
    }
    if (!rows.empty()) {
        if (std::optional<TGridRefusal> refused = CheckLastRow(grid, false)) {
            return refused;
        }
    }
    std::vector<std::string> row(static_cast<std::size_t>(ColumnCount(grid)));
    switch (grid) {
    case G::Casing:
        // A casing row starts at the bottom of the row above, read before the new row is appended.
        // SetCell keeps the two equal later on.
        row[0] = rows.empty() ? "0" : rows.back()[1];
        row[3] = "0.01524";
        break;
    case G::Tubing:
        row[3] = "0.01524";
        break;
    case G::Perforation:
        row[3] = "100";
        break;
    default:
        break;
    }
    rows.push_back(std::move(row));
    return std::nullopt;
}

void TWellboreForm::DeleteRow(TWellboreGrid grid) {
    TRows& rows = Grid(grid);
    if (rows.size() < 2) {
        Clear(grid);
        return;
    }
    rows.pop_back();
    // Removing a perforation changes the shares of the others and the mid depth, so the derived
    // cells are computed again.
    UpdateDerived(grid, static_cast<int>(rows.size()) - 1);
}

void TWellboreForm::Clear(TWellboreGrid grid) {
    Grid(grid).clear();
    // Row -1 names no row; for perforations the call still resets the mid depth to 0.
    UpdateDerived(grid, -1);
}

std::optional<TGridRefusal> TWellboreForm::SetCell(TWellboreGrid grid, int row, int column,
                                                   const std::string& text) {
    TRows& rows = Grid(grid);
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 1 ||
        column > ColumnCount(grid) || ReadOnly(grid, column)) {
        // A position outside the table or a derived column is ignored without a refusal, so an
        // empty result does not prove that a cell was changed.
        return std::nullopt;
    }
    // Empty text is accepted, which lets a cell be cleared while editing.
    if (!text.empty()) {
        try {
            if (!std::isfinite(TdmMain::ParseFloatText(text))) {
                return TGridRefusal{grid, row, column, "msgNotNumber"};
            }
        } catch (const EConvertError&) {
            return TGridRefusal{grid, row, column, "msgNotNumber"};
        }
    }
    // The whole table is saved, because UpdateDerived may have rewritten several derived cells
    // before it meets the row that fails.
    const TRows before = rows;
    const double mid = MidDepth;
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] = text;
    if (grid == G::Casing && column == 2 && row + 1 < static_cast<int>(rows.size())) {
        // The next row's top is read-only and follows this bottom, so the casing has no gaps or
        // overlaps.
        rows[static_cast<std::size_t>(row) + 1][0] = text;
    }
    if (!UpdateDerived(grid, row)) {
        rows = before;
        MidDepth = mid;
        // Only the temperature and survey tables can fail here: the survey on a bad step, the
        // temperatures on a depth that does not increase.
        return TGridRefusal{grid, row, column,
                            grid == G::Trajectory ? "msgTvdStep" : "rowDepthOrder"};
    }
    return std::nullopt;
}

// For perforations, column 3 is the middle of the interval, column 5 the row's share of the column
// 4 total in percent, and MidDepth the middles weighted by these shares. Intervals 1000 to 1020
// and 1100 to 1140 with weights 100 and 300 have middles 1010 and 1120, shares 25 and 75, and a
// mid depth of 252.5 + 840 = 1092.5.
bool TWellboreForm::UpdateDerived(TWellboreGrid grid, int row) {
    TRows& rows = Grid(grid);
    const int n = static_cast<int>(rows.size());
    auto at = [&](int r, int c) -> std::string& {
        return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)];
    };
    if (grid == G::Perforation) {
        if (row >= 0 && row < n && !at(row, 1).empty() && !at(row, 2).empty()) {
            at(row, 3) = Compact((Number(grid, row, 1) + Number(grid, row, 2)) / 2.0);
        }
        double total = 0.0;
        for (int r = 0; r < n; ++r) {
            // One missing weight leaves the total undefined, so no shares are computed and the mid
            // depth goes to 0.
            if (at(r, 4).empty()) {
                MidDepth = 0.0;
                return true;
            }
            total += Number(grid, r, 4);
        }
        if (n == 0 || !(total > 0)) {
            MidDepth = 0.0;
            return true;
        }
        for (int r = 0; r < n; ++r) {
            at(r, 5) = Compact(Number(grid, r, 4) / total * 100.0);
        }
        if (Complete(rows)) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) {
                // Reads the rounded texts of columns 3 and 5 back, so the mid depth agrees with
                // the figures the table shows.
                sum += Number(grid, r, 3) * Number(grid, r, 5) / 100.0;
            }
            MidDepth = TdmMain::ParseFloatText(Compact(sum));
        }
        return true;
    }
    if (grid != G::Temperature && grid != G::Trajectory) {
        return true;
    }
    if (row >= 0 && row < n) {
        // A new row has an empty derived cell, which would keep Complete false for good; the 0
        // fills it until the real value can be computed.
        at(row, 3) = "0";
    }
    if (!Complete(rows)) {
        return true;
    }
    double md0 = 0.0;
    double v0 = 0.0;
    // All rows are computed again, since a changed depth also alters the step to the row below.
    for (int r = 0; r < n; ++r) {
        const double md = Number(grid, r, 1);
        const double v = Number(grid, r, 2);
        const double dMd = md - md0;
        const double dV = v - v0;
        double derived = 0.0;
        if (grid == G::Temperature) {
            // The first row has no row above: its gradient is 0.
            if (r > 0) {
                if (!(dMd > 0)) {
                    return false;
                }
                // The change per 100 units of depth: from 40 at 1000 to 70 at 2000 gives 30 / 1000
                // * 100 = 3.
                derived = dV / dMd * 100.0;
            }
        } else {
            // A vertical step larger than the measured one has no inclination.
            if (dV - dMd > 1e-6 || dMd < 0) {
                return false;
            }
            // The first survey row is measured from the surface, where both depths are 0. A
            // vertical step of 50 over a measured step of 100 gives 60 degrees. The cap at 1 keeps
            // acos defined for a step accepted within the tolerance above, and a measured step of
            // 0 gives 0.
            derived = dMd > 0 ? std::acos(std::min(1.0, dV / dMd)) * 180.0 / std::numbers::pi : 0.0;
        }
        at(r, 3) = Compact(derived);
        md0 = md;
        v0 = v;
    }
    return true;
}

std::optional<TGridRefusal> TWellboreForm::Validate() const {
    const std::pair<G, const char*> tables[] = {
        {G::Casing, "msgCasingIncomplete"},           {G::Tubing, "msgTubingIncomplete"},
        {G::Perforation, "msgPerforationIncomplete"}, {G::Temperature, "msgTemperatureIncomplete"},
        {G::Trajectory, "msgTrajectoryIncomplete"},
    };
    // Empty cells are looked for in all the tables that count before any comparison, so a missing
    // value is reported as missing and not as a depth or diameter of 0. Tables without rows pass.
    for (const auto& [grid, key] : tables) {
        if (grid == G::Temperature && LinearTemperature) {
            continue;
        }
        if (std::optional<TGridRefusal> empty = FirstEmptyCell(grid)) {
            empty->Key = key;
            return empty;
        }
    }
    // The last rows, the temperature table whichever profile is chosen.
    for (const auto& [grid, key] : tables) {
        if (std::optional<TGridRefusal> refused = CheckLastRow(grid, true)) {
            return refused;
        }
    }
    return std::nullopt;
}

} // namespace tavix
