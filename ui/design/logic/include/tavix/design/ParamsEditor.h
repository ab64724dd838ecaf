#pragma once
// The parameter editor's logic without widgets: the base rows every model needs
// (well radius, thickness, porosity, volume factor, viscosity, Zi, total
// compressibility and the hidden pressure row), one row per shown parameter of
// the model's fit list, the numbering of repeated symbols, the two-column layout
// of the model rows, and applying the entered texts.
//
// Applying checks every row before anything is written: a text that is not a
// number, or a value outside the parameter's physical range, refuses the whole
// entry with its message, and neither the base parameters nor the model's
// parameters change. Only an accepted entry writes the base values, widens the
// model's fitting bounds (saying so) and writes the model's values. Values are
// shown and typed in the unit system's units and stored in the internal ones.
//
// The automatic matching windows use the same editor: make a TParamsEditorModel
// over the document's base parameters and the model's fit list, show Rows(),
// and call Apply with the texts the user typed.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TParam;
class TParamItems;

// A number in the shortest general form (up to 15 significant digits): 0.1, 1E-5
// is written "1e-05", 30 as "30".
std::string GeneralNumberText(double value);

// "0< r <=10! ": the lower bound, "< " when it is 0 else "<= ", the symbol, " <=",
// the upper bound, "! "; the values as stored (no unit factor).
std::string BaseRangeText(const TParam& param);
// "0.001< k <=1000": factor x lower, "< ", the symbol, " <=", factor x upper.
std::string ModelRangeText(const TParam& param, double lower, double upper);

// One base row of the editor, in the order the rows are checked.
struct TBaseRowSpec {
    std::string_view Edit;          // the edit's objectName
    std::string_view SymbolLabel;   // the symbol label's objectName
    std::string_view UnitLabel;     // the unit label's objectName
    std::string_view DefaultSymbol; // its text as designed
    std::string_view Code;          // the base parameter's code
    bool Checked;                   // range-checked on apply
};
std::span<const TBaseRowSpec> BaseRowSpecs();
// The model code whose base rows include Zi.
inline constexpr std::string_view ZiModelCode = "AAADAAVAAA";
// Whether a base row is shown (and so checked and written) for a model code: the
// pressure row never, Zi only for ZiModelCode.
bool BaseRowShown(const TBaseRowSpec& row, std::string_view modelCode);

// Numbers repeated symbols of the shown parameters: a parameter preceded by n
// parameters of the same code (compared in upper case) whose symbol begins with
// its own gets n appended to its symbol and name. Three "S" of one code become
// "S", "S1", "S2"; a second call changes nothing. True when a name changed.
bool NumberDuplicateParams(TParamItems& params);
// The number of shown parameters.
int ShownParamCount(const TParamItems& params);

// Where the model rows go: ceil(c / 2) rows in the first column, the rest in the
// second; row k of column j has its label at (12 + j a, 23 + 25 k), width 40; its
// edit at label left + 48, top 20 + 25 k, width 92; its unit label at edit left +
// 100, width 40, with a = the first column's unit label right edge + 28. Height
// growth makes the group box end 31 pixels below the lowest first-column edit.
struct TRowPlace {
    int Column = 0, Row = 0;
    int LabelLeft = 0, LabelTop = 0;
    int EditLeft = 0, EditTop = 0;
    int UnitLeft = 0, UnitTop = 0;
};
// A unit label is wide enough for the longest the unit files give ("m3/MPa", "µm².m").
inline constexpr int RowLabelWidth = 40, RowEditWidth = 92, RowUnitWidth = 80;
std::vector<TRowPlace> LayoutModelParamRows(int count);
// How much the form grows for the rows: the lowest first-column edit's top - the
// group box's height + 31; 0 without rows.
int ModelRowsHeightGrowth(int count, int groupBoxHeight);

// A row as shown.
struct TEditorRow {
    std::string Code;
    std::string Symbol; // the label's text without the ":"
    std::string Unit;
    std::string Text; // the value's text
    int Index = -1;   // the parameter's position in its list
};

// Why an entry was refused: the message, and the row.
struct TEditorRefusal {
    std::string Message;
    bool BaseRow = false;
    int Row = 0; // position in BaseRows() or ModelRows()
};

class TParamsEditorModel {
public:
    // baseParams: the document's base parameters (any order; found by code);
    // modelParams: the model's fit list (may be null: no model rows); language
    // "english" shows the porosity unit "小数" as "decimal". The lists must
    // outlive the editor.
    TParamsEditorModel(TParamItems& baseParams, TParamItems* modelParams, std::string modelCode,
                       std::string language = "chinese");

    // The base rows shown (spec order, the hidden pressure row left out) and the
    // model rows (every shown fit parameter, display value = value x factor).
    std::vector<TEditorRow> BaseRows() const;
    std::vector<TEditorRow> ModelRows() const;
    const std::vector<const TBaseRowSpec*>& BaseSpecs() const { return BaseSpecs_; }

    // Checks the texts of every row (same order as BaseRows() and ModelRows(); an
    // empty text counts as 0) and writes them all, or refuses with the first
    // row's message and writes nothing. The hidden pressure row keeps its value.
    // notNumberText: the message of a text that is no number (the symbol follows).
    //
    // Every row shows and takes its value in the unit system's unit (the label
    // beside it); a row whose text is still the one it showed keeps its stored
    // value as it is. A value outside the parameter's physical range
    // (ParamRange.h) is refused with a sentence naming the field, the range and
    // the unit; a model value beyond its fitting bounds but possible moves the
    // bound to it, which Widened() then says.
    std::optional<TEditorRefusal> Apply(const std::vector<std::string>& baseTexts,
                                        const std::vector<std::string>& modelTexts,
                                        const std::string& notNumberText = "不是数值: ");
    // After an accepted Apply: one sentence per fitting range that moved to take
    // a typed value, in the editor's language; empty when none moved.
    const std::vector<std::string>& Widened() const { return Widened_; }

    // The initial pressure's row on the pressure scale the user reads: a gas
    // document analysed on normalised pseudo-pressure stores pi as a
    // pseudo-pressure; its row shows and takes the pressure through the
    // document's table (stored -> shown, shown -> stored). Its bounds are
    // pressures either way.
    void SetPressureScale(std::function<double(double)> shown,
                          std::function<double(double)> stored);
    // The text a model row shows for a stored value of its parameter.
    std::string ValueText(const TParam& p, double stored) const;

private:
    bool OnPressureScale(const TParam& p) const;

    std::function<double(double)> PressureShown_, PressureStored_;
    TParamItems& Base_;
    TParamItems* Model_;
    std::string ModelCode_;
    std::string Language_;
    std::vector<const TBaseRowSpec*> BaseSpecs_;
    std::vector<std::string> Widened_;
};

// A number typed into an edit: blanks around it allowed, the empty text is 0;
// nothing for a text that is no finite number.
std::optional<double> ParseEditorNumber(std::string_view text);

} // namespace tavix
