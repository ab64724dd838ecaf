#pragma once
// The gas pseudo-time and pseudo-pressure tables of the "PPT" dialog: the
// standardised tables the core computes (ComputeGasPseudoTime along the
// document's pressure data, ComputeGasPseudoPressure on equally spaced
// pressures) and the actual ones, each measured time or pressure read through
// the standardised table (MapToPseudoPressure); their grid and their fixed-width
// text export.
//
// The export is written in GBK, as its readers expect: a header line naming
// each column, then one line per row; the point number is padded with blanks to
// at least 6 bytes, every other cell to at least 25 (bytes of the GBK text, so a
// Chinese character counts twice); lines end CR LF.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PseudoPressureTable.h"

#include <string>
#include <vector>

namespace tavix {

class TDataManager;

enum class TPseudoTableKind {
    StandardTime,         // 计算标准化拟时间对应表
    StandardPressure,     // 计算标准化拟压力对应表
    ActualTime,           // 实际标准化拟时间表
    ActualPressure,       // 实际标准化拟压力表
    ActualTimeAndPressure // 实际标准化拟时间-拟压力表
};

// What the tables are computed from.
struct TPseudoTableInput {
    // Reference pressure "2.8", temperature "2.9", gas gravity "6.1", the
    // impurities of the gas composition; the condensate form.
    TGasTableConditions Gas;
    TaryDouble Times, Pressures; // the document's pressure data, from 1 (element 0 is 0)
    int HistoryCount = 0;        // points of the pressure history
};
TPseudoTableInput PseudoTableInput(const TDataManager& document);

// One computed table: the window caption's message key, the header keys of the
// grid's columns (point number first) and the value columns, rows from 0.
struct TPseudoTable {
    TPseudoTableKind Kind = TPseudoTableKind::StandardTime;
    std::string CaptionKey;
    std::vector<std::string> HeaderKeys;
    std::vector<std::vector<double>> Columns;
    int Rows() const { return Columns.empty() ? 0 : static_cast<int>(Columns[0].size()); }
};

// The table of a kind. The standardised pseudo-pressure table takes its point
// count and maximum pressure (the row of pressure 0 is left out); the actual
// pseudo-pressure table uses the history's count and the largest pressure.
// Errors of the core's computation (ETavixError) pass to the caller.
TPseudoTable ComputePseudoTable(TPseudoTableKind kind, const TPseudoTableInput& input,
                                int points = 0, double maxPressure = 0);

// The conditions dialog's texts checked: empty gives "message113", a text that
// is no number "message4537", fewer than 2 points "message4535", a maximum
// pressure that is not positive "message4536"; an empty key when they hold.
std::string CheckPseudoTableConditions(const std::string& maxPressure, const std::string& points,
                                       double& pressure, int& count);

// A cell's text: the number with up to 15 significant digits.
std::string PseudoTableCell(double value);

// The export, GBK bytes.
std::string PseudoTableExportText(const TPseudoTable& table);

} // namespace tavix
