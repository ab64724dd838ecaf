#pragma once
// The parameter table of the automatic matching dialog without widgets: one row
// per shown parameter of the model's fit list with its bounds, start value,
// matched value, fitting switch and the 95 % interval of its fitted value.
//
// Cells hold texts in the current unit system (value x unit factor, formatted at
// the parameter's decimals). Filling goes value -> matched column; reading back
// goes the other way round: start column -> match value, matched column -> value.
// Because cells are rounded, the fitted-decimal texts keep the full digits of
// fitted values through a read-back (GetParamDecimalTexts after a fit,
// RestoreFittedDecimals at OK, MergeFittedDecimals at manual tuning).

#include "tavix/matching/Confidence.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TParam;
class TParamItems;

// The name "原始地层压力" is listed, and from then on named, as "拟合地层压力".
inline constexpr std::string_view InitialPressureName = "原始地层压力";
inline constexpr std::string_view FittedPressureName = "拟合地层压力";

enum TParamColumn { ColName = 0, ColMin = 1, ColMax = 2, ColInitial = 3, ColMatch = 4 };

struct TParamTableRow {
    std::string Name;                     // column 0: name(symbol boundary kind)unit
    std::string Min, Max, Initial, Match; // columns 1 to 4
    bool Enabled = false;                 // column 5: selected for fitting
    std::string Code;                     // column 6
    int ParamIndex = 0;                   // column 7: index in the fit list
    std::string Interval;                 // the fitted value's 95 % interval; empty before a fit
    // A parameter the chosen objective cannot determine: unticked and not to
    // be ticked, with the message key of the note that says why; its tick as
    // it was, given back when another objective determines it.
    bool Locked = false;
    bool EnabledBeforeLock = false;
    std::string LockKey;

    std::string& Cell(int column);
    const std::string& Cell(int column) const;
};

// The answer to a cell edit: accepted, or refused with a message key.
struct TCellEdit {
    bool Accepted = true;
    std::string MessageKey; // "message86" (empty) or "message87" (crossed bounds)
    std::string Detail;     // appended to the message: the rule a value breaks
};

// A cell text as a number; NaN when it is no number ("NAN" included).
double CellNumber(std::string_view text);

class TParamTable {
public:
    // One row per shown parameter in fit-list order. The start column holds the
    // value, for a native model the bounds' midpoint when the value lies outside
    // them (only the cell; the parameter keeps its value).
    // A boundary distance's name carries its kind (closed or constant pressure,
    // by the model's code and borderId) in Language.
    void Fill(TParamItems& params, std::string_view modelCode, int borderId, bool pythonModel);
    // Language := language, and the rows' names (the boundary kinds' words) in
    // it; the rows' values and ticks stay as they are.
    void SetLanguage(std::string language, const TParamItems& params);
    // Bounds, fitting switch, match value (start column) and value (matched column).
    void Read(TParamItems& params) const;
    // After a fit: the matched column of every row whose value is not 0.
    // A held row (not enabled) shows its value even when it is 0.
    void ShowMatchedValues(const TParamItems& params);
    // The interval column of the fitted parameters (fit-list indexes), in the
    // parameters' display units; "not determined" is notDetermined. Rows not
    // fitted get an empty interval.
    void ShowIntervals(const TParamItems& params, const std::vector<int>& fitted,
                       const std::vector<TParameterInterval>& intervals,
                       std::string_view notDetermined);

    // Validates the new text of column 1 to 4 of a row; may widen the row's other
    // cells as the rules say. A refused text leaves the row as it was.
    TCellEdit Validate(int row, int column, std::string_view text);
    // Whether a row's bounds differ from its parameter's stored bounds, as shown:
    // the residual of the last fit no longer holds.
    bool BoundsChanged(const TParamItems& params) const;
    // Before a native fit: every row but the last (the initial pressure, which no
    // native engine fits) needs lower < upper and its start value within them,
    // ends included but where the parameter's physical range leaves its end out
    // (ParamRange.h): a skin or a storage held at a bound of 0 passes, a
    // permeability of 0 does not. The sentence of the first row that fails, in
    // Language, with the row.
    struct TRowError {
        int Row = 0;
        std::string Message;
    };
    std::optional<TRowError> CheckInitialValues(const TParamItems& params) const;
    // A cell's text of column 1 to 4 outside the parameter's physical range: the
    // sentence that refuses it (field, range and unit, in Language); nothing
    // when the value can be taken. A bound may stand at an end the range leaves
    // out ("above 0"), a start or matched value may not.
    std::optional<std::string> RangeRefusal(const TParam& p, int column,
                                            std::string_view text) const;
    // The language of the refusals.
    std::string Language = "chinese";
    // OK's first step: the start column := the matched column; value := match value.
    void CopyMatchToInitial(TParamItems& params);

    std::vector<TParamTableRow> Rows;

    // The initial pressure's cells on the pressure scale the user reads: a gas
    // document analysed on normalised pseudo-pressure stores and fits pi as a
    // pseudo-pressure; its cells show and take MPa through the document's
    // table (stored -> shown, shown -> stored). Unset: the cells show the
    // stored value.
    // The bounds of pi are pressures in either case (the parameter file's 0 -
    // 200 MPa): a value on the fit's scale is compared with them as its
    // pressure (BoundScale), and their cells convert only the unit.
    std::function<double(double)> PressureShown, PressureStored;
    // A cell's text of a stored value and the stored value of a cell's text.
    std::string CellText(const TParam& p, double internal) const;
    double CellValue(const TParam& p, std::string_view text) const;
    // The same for a bound's cell (Min, Max).
    std::string BoundText(const TParam& p, double bound) const;
    double BoundValue(const TParam& p, std::string_view text) const;
    // A stored value on the scale of the bounds (pi's pressure).
    double BoundScale(const TParam& p, double internal) const;

private:
    bool OnPressureScale(const TParam& p) const;
    // A row's name: the parameter's name, its symbol and boundary kind, its unit.
    std::string RowName(const TParam& p) const;
    std::string ModelCode_; // of the last Fill
    int BorderId_ = 0;
};

// The fractional digits of the fitted values of every fit parameter but the last.
std::vector<std::string> GetParamDecimalTexts(const TParamItems& params);
// At OK: every parameter but the last whose cell still shows the fitted value
// gets its fitted digits back; a value the user changed stays as typed.
void RestoreFittedDecimals(TParamItems& params, const std::vector<std::string>& texts);
// At manual tuning: the same, and a value the user changed stores its own digits.
void MergeFittedDecimals(TParamItems& params, std::vector<std::string>& texts);

} // namespace tavix
