#pragma once
// The column dialogs of the data reception window without their widgets: the
// rows of the column-property list and the unit choices of a parameter, read
// from the program data, and the data transform Y = (a/b)·X^c + d.
//
// Files of <program data>/Config:
//   TestDataParamSelectList.ini       one parameter code per line, in display order
//   Unit/<unit system>.ini            the code's default unit (read by ReadParamUnit)
//   language/<language>/ParamName.ini the code's display name
//   Unit/TestDataParamListUnit.cfg    [ParamList] code = N; code.k = unit line of choice k
// A unit line is read as the unit files are read: characters 1-12 the factor,
// from 13 on the label (ParseParamUnitValue); a stored value is the cell's
// number divided by the factor.

#include <string>
#include <vector>

namespace tavix {

class TDataColumn;
class TDataColumns;

// One row of the column-property list.
struct TColumnPropertyRow {
    std::string Name;   // display name
    std::string Unit;   // unit label
    std::string Code;   // parameter code, or the unassigned entry's text (message306)
    std::string Factor; // the factor as text
};

// One unit a parameter may be given in.
struct TUnitChoice {
    std::string Label;
    std::string Factor; // text, as the list shows it
};

// The rows of the list: one per code of TestDataParamSelectList.ini with its
// name and default unit in the language and unit system, then the unassigned
// row (name and code the text of message306, unit that of message132, factor
// "1"). A missing list file is said through the notifier; the unassigned row is
// there all the same.
std::vector<TColumnPropertyRow> ReadColumnPropertyRows(const std::string& language,
                                                       const std::string& unitSystem);

// The unit choices of a code from TestDataParamListUnit.cfg; none for the
// unassigned entry ("忽略" or the text of message306). A missing or unreadable
// file, or a code without a count, is said through the notifier
// ("配置文件TestDataParamListUnit.cfg不存在！") and gives none.
std::vector<TUnitChoice> ReadUnitChoices(const std::string& code, const std::string& language);

// The row whose code equals Code, both trimmed, letter case ignored; -1 when none.
int FindRowByCode(const std::vector<TColumnPropertyRow>& rows, const std::string& code);

// Whether a code names the unassigned entry: "忽略" or the text of message306.
bool IsUnassignedCode(const std::string& code, const std::string& language);

// Writes a chosen row into a column: title, unit, factor and code; the time flag
// when the trimmed code is "32.1", the not-used flag for the unassigned entry
// (whose factor is 1). False (the column unchanged) when the factor is not a
// positive number.
bool ApplyColumnProperty(TDataColumn& column, const TColumnPropertyRow& row,
                         const std::string& language);

// The data transform of rows First..Last (1-based, in either order) of a column.
enum class TTransformOutcome {
    Done,
    ZeroDivisor,    // b is 0 or not a number: nothing changes (the dialog stays open)
    BadCoefficient, // a, c or d is not a number
    BadRange,       // a row outside the record
    BadCell,        // a cell is not a number (BadRow names it)
    NotFinite,      // the result of a row is not a finite number (BadRow names it)
};
struct TTransformResult {
    TTransformOutcome Outcome = TTransformOutcome::Done;
    int BadRow = 0; // 1-based
};
// Every cell of the range is read and transformed before any is written, so a
// refusal changes nothing. Results are written in the general form with 15
// significant digits. X^c is the general power: a whole-number c allows a
// negative X.
TTransformResult TransformColumn(TDataColumns& columns, int column, int first, int last,
                                 const std::string& a, const std::string& b, const std::string& c,
                                 const std::string& d);

} // namespace tavix
