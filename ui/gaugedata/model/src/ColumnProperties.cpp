/*
 * Supplies the choices for a data column's properties and carries out two changes on columns:
 * assigning a chosen property row and transforming a range of cells. The rows come from a list
 * file of parameter codes joined with the name and unit record of each code, and a chosen row then
 * goes to ApplyColumnProperty. No state is kept between calls, so the configuration is read again
 * each time. A configuration file that cannot be read is told to the user and yields a shorter or
 * empty list instead of an exception. Both column changes validate first and write last, so a
 * refusal leaves the column as it was.
 */
#include "tavix/gaugedata/ColumnProperties.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/TextFile.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/model/ConfigFiles.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace tavix {
namespace {

constexpr std::string_view kSelectListFile = "TestDataParamSelectList.ini";
constexpr std::string_view kUnitChoicesFile = "TestDataParamListUnit.cfg";

void SayMissingFile(std::string_view name) {
    GetNotifier().ShowMessageBox("提示", "配置文件" + std::string(name) + "不存在！",
                                 TMessageKind::Information);
}

// The codes of the list file, one per line; blank lines are skipped.
std::vector<std::string> ReadSelectList() {
    std::vector<std::string> codes;
    std::string text;
    try {
        text = ReadTextFileAutoEncoding(ConfigFolderPath() / kSelectListFile);
    } catch (const std::exception&) {
        SayMissingFile(kSelectListFile);
        return codes;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string code(TrimBlanks(line));
        if (!code.empty()) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::string FactorText(double factor) {
    return FormatGeneral(factor);
}

} // namespace

// The fixed Chinese text counts as unassigned in every language, the message306 text only in the
// language given.
bool IsUnassignedCode(const std::string& code, const std::string& language) {
    const std::string_view trimmed = TrimBlanks(code);
    return trimmed == "忽略" || trimmed == TrimBlanks(GetMessageText("message306", language));
}

std::vector<TColumnPropertyRow> ReadColumnPropertyRows(const std::string& language,
                                                       const std::string& unitSystem) {
    std::vector<TColumnPropertyRow> rows;
    for (const std::string& code : ReadSelectList()) {
        const TParamUnitRecord unit = ReadParamUnit(code, unitSystem);
        rows.push_back(
            {ReadParamName(code, language), unit.UnitLabel, code, FactorText(unit.UnitFactor)});
    }
    // Added after the listed codes, so the result has at least this row even when the list file
    // could not be read. Its code is the message306 text itself, which is what IsUnassignedCode
    // recognises later.
    const std::string unassigned = GetMessageText("message306", language);
    rows.push_back({unassigned, GetMessageText("message132", language), unassigned, "1"});
    return rows;
}

// For code "32.2" with a count of 3, the entry "32.2" gives the count and "32.2.1" to "32.2.3"
// give the choices. A line that does not parse is skipped, so fewer choices than the count may
// come back.
std::vector<TUnitChoice> ReadUnitChoices(const std::string& code, const std::string& language) {
    std::vector<TUnitChoice> choices;
    if (IsUnassignedCode(code, language)) {
        return choices;
    }
    const std::string key(TrimBlanks(code));
    try {
        const TIniFile ini(ConfigFolderPath() / "Unit" / kUnitChoicesFile);
        const int count = ini.ReadInteger("ParamList", key, -1);
        if (count < 0) {
            SayMissingFile(kUnitChoicesFile);
            return choices;
        }
        for (int k = 1; k <= count; ++k) {
            TParamUnitRecord unit;
            const std::string line = ini.ReadString("ParamList", key + "." + std::to_string(k), "");
            if (!ParseParamUnitValue(line, unit)) {
                continue;
            }
            choices.push_back({unit.UnitLabel, FactorText(unit.UnitFactor)});
        }
    } catch (const std::exception&) {
        SayMissingFile(kUnitChoicesFile);
        // Drops choices gathered before the exception, so the caller never gets a partial list.
        choices.clear();
    }
    return choices;
}

// With duplicate codes the first row wins; -1 means no match.
int FindRowByCode(const std::vector<TColumnPropertyRow>& rows, const std::string& code) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (SameTextAscii(TrimBlanks(rows[i].Code), TrimBlanks(code))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ApplyColumnProperty(TDataColumn& column, const TColumnPropertyRow& row,
                         const std::string& language) {
    const bool unassigned = IsUnassignedCode(row.Code, language);
    double factor = 1;
    // Cells are divided by the factor when stored, so it must be finite and above 0; the negated
    // comparison also rejects NaN. An unassigned row skips this test and takes factor 1, whatever
    // its factor text.
    if (!unassigned &&
        (!ParseCellNumber(row.Factor, factor) || !(factor > 0) || !std::isfinite(factor))) {
        return false;
    }
    column.ParamName = row.Name;
    column.UnitName = row.Unit;
    column.Proportion = factor;
    column.ParamCode = row.Code;
    column.IsTime = TrimBlanks(row.Code) == "32.1";
    column.NotUsed = unassigned;
    return true;
}

// Replaces each cell x of the rows by a / b * x^c + d. With a = 2, b = 4, c = 2 and d = 1, a cell
// of 3 becomes 0.5 * 9 + 1 = 5.5. BadCell and NotFinite carry the 1-based row that stopped the
// run; the other outcomes carry 0.
TTransformResult TransformColumn(TDataColumns& columns, int column, int first, int last,
                                 const std::string& a, const std::string& b, const std::string& c,
                                 const std::string& d) {
    double vb = 0;
    // Tested before the other coefficients, so a divisor that is no number gives ZeroDivisor too.
    if (!ParseCellNumber(b, vb) || vb == 0) {
        return {TTransformOutcome::ZeroDivisor, 0};
    }
    double va = 0, vc = 0, vd = 0;
    if (!ParseCellNumber(a, va) || !ParseCellNumber(c, vc) || !ParseCellNumber(d, vd)) {
        return {TTransformOutcome::BadCoefficient, 0};
    }
    if (first > last) {
        std::swap(first, last);
    }
    // An empty record counts 0 rows, so every range is refused below. Column 0, the row numbers,
    // is refused as well.
    const int rows = columns.GetCount() > 0 ? columns.GetColumn(0).GetCount() : 0;
    if (column < 1 || column >= columns.GetCount() || first < 1 || last > rows) {
        return {TTransformOutcome::BadRange, 0};
    }
    TDataColumn& target = columns.GetColumn(column);
    std::vector<std::string> results;
    results.reserve(static_cast<size_t>(last - first + 1));
    for (int r = first; r <= last; ++r) {
        double x = 0;
        if (!ParseCellNumber(target.Cell(r - 1), x)) {
            return {TTransformOutcome::BadCell, r};
        }
        // A negative x with a fractional c, or 0 with a negative c, gives no finite result and
        // ends the run.
        const double y = va / vb * std::pow(x, vc) + vd;
        if (!std::isfinite(y)) {
            return {TTransformOutcome::NotFinite, r};
        }
        results.push_back(FormatGeneral(y));
    }
    // Written only once every row has a result, so a bad cell late in the range cannot leave the
    // earlier rows transformed.
    for (int r = first; r <= last; ++r) {
        target.SetCell(r - 1, results[static_cast<size_t>(r - first)]);
    }
    return {TTransformOutcome::Done, 0};
}

} // namespace tavix
