/*
 * Turns parameter lists into the texts of an editing form and takes the edited texts back as one
 * all-or-nothing change. The editor model picks its base rows once, at construction; BaseRows and
 * ModelRows then produce the displayed texts. Apply compares the texts it is handed with those
 * same displayed texts, parses and checks the changed ones, and writes to the parameters after all
 * rows have passed. Texts are matched to rows by position, so a caller must keep the order in
 * which the row functions return them. The free functions word ranges, number repeated symbols and
 * compute the pixel layout of the rows.
 */
#include "tavix/design/ParamsEditor.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/Param.h"
#include "tavix/model/ParamRange.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavix {

namespace {

// The parameter as the editor names it: by its name in the editor's language
// (a document's list keeps the names of the language it was made in).
TParam NamedIn(const TParam& p, std::string_view language) {
    // The name is replaced in a copy, so a refusal can be worded in the editor's language while
    // the stored parameter keeps its own name.
    TParam named = p;
    named.Name = ParamNameIn(p, language);
    return named;
}

// clang-format off
constexpr std::array<TBaseRowSpec, 8> BaseRowTable{{
    {"R_Edit", "R_Symbol", "R_Unit", "r：", "1.1", true},
    {"Thickness_Edit", "Thickness_Symbol", "Thickness_Unit", "thick：", "2.1", true},
    {"Porosity_Edit", "Porosity_Symbol", "Porosity_Unit", "Poro：", "2.2", true},
    {"Pressure_Edit", "Pressure_Symbol", "Pressure_Unit", "Press：", "2.8", false},
    {"B_Edit", "B_Symbol", "B_Unit", "B：", "3.2", true},
    {"U_Edit", "U_Symbol", "U_Unit", "U：", "3.3", true},
    {"edtu2_Edit", "u2_Symbol", "u2_Unit", "Zi：", "3.4", true},
    {"Ct_Edit", "Ct_Symbol", "Ct_Unit", "Ct：", "2.3", true},
}};
// clang-format on

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char first.
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Gives list positions in list order. ModelRows and Apply both number their rows by this result,
// so row r means the same parameter in both. A null list gives no rows.
std::vector<int> ShownIndexes(const TParamItems* params) {
    std::vector<int> shown;
    if (params) {
        for (int i = 0; i < params->Count(); ++i) {
            if ((*params)[i].Shown) {
                shown.push_back(i);
            }
        }
    }
    return shown;
}

// A text that was not handed over counts as an empty one, which Apply then reads as 0 unless the
// row itself showed an empty text.
std::string TextOr(const std::vector<std::string>& texts, std::size_t i) {
    return i < texts.size() ? texts[i] : std::string();
}

} // namespace

std::string GeneralNumberText(double value) {
    return FormatPrintf("%.15g", value);
}

// The bounds are written as stored, without unit conversion. A minimum of exactly 0 is worded as
// excluded: 0 and 1 with the symbol U give "0< U <=1! ".
std::string BaseRangeText(const TParam& param) {
    return GeneralNumberText(param.MinValue) + (param.MinValue == 0 ? "< " : "<= ") + param.Symbol +
           " <=" + GeneralNumberText(param.MaxValue) + "! ";
}

// The bounds come from the caller, not from the parameter, and are converted to the display unit
// here, so they must be passed in the stored unit.
std::string ModelRangeText(const TParam& param, double lower, double upper) {
    return GeneralNumberText(param.ToDisplay(lower)) + "< " + param.Symbol +
           " <=" + GeneralNumberText(param.ToDisplay(upper));
}

std::span<const TBaseRowSpec> BaseRowSpecs() {
    return BaseRowTable;
}

bool BaseRowShown(const TBaseRowSpec& row, std::string_view modelCode) {
    // The table still lists this row, so code that walks BaseRowSpecs meets it, but it is hidden
    // whatever the model.
    if (row.Code == "2.8") {
        return false;
    }
    if (row.Code == "3.4") {
        return modelCode == ZiModelCode;
    }
    return true;
}

// Counts the earlier entries, hidden ones included, that have the same code in any letter case and
// a symbol beginning with this one. Three shown entries with the symbol "S" become "S", "S1" and
// "S2": the third finds both "S" and "S1" before it.
bool NumberDuplicateParams(TParamItems& params) {
    bool changed = false;
    for (int i = 0; i < params.Count(); ++i) {
        TParam& p = params[i];
        if (!p.Shown) {
            continue;
        }
        const std::string code = Upper(p.Code);
        int n = 0;
        for (int j = 0; j < i; ++j) {
            const TParam& q = params[j];
            if (Upper(q.Code) == code && q.Symbol.starts_with(p.Symbol)) {
                ++n;
            }
        }
        // A symbol numbered before ("S1") is preceded by "S" only, which does
        // not begin with "S1": the numbering is done once.
        if (n > 0) {
            p.Name += std::to_string(n);
            p.Symbol += std::to_string(n);
            changed = true;
        }
    }
    return changed;
}

int ShownParamCount(const TParamItems& params) {
    return static_cast<int>(ShownIndexes(&params).size());
}

std::vector<TRowPlace> LayoutModelParamRows(int count) {
    std::vector<TRowPlace> places;
    if (count <= 0) {
        return places;
    }
    // The first column takes the odd row: 5 parameters are split 3 and 2.
    const int first = (count + 1) / 2;
    // The second column starts 28 pixels right of the first column's unit labels.
    const int firstUnitLeft = 12 + RowLabelWidth + 8 + RowEditWidth + 8;
    // Distance between the left edges of the two columns.
    const int a = firstUnitLeft + RowUnitWidth + 28;
    for (int i = 0; i < count; ++i) {
        TRowPlace p;
        p.Column = i < first ? 0 : 1;
        p.Row = i < first ? i : i - first;
        p.LabelLeft = 12 + p.Column * a;
        // Labels sit 3 pixels below the top of their edit box; both step by the same 25 pixels per
        // row.
        p.LabelTop = 23 + 25 * p.Row;
        p.EditLeft = p.LabelLeft + RowLabelWidth + 8;
        p.EditTop = 20 + 25 * p.Row;
        p.UnitLeft = p.EditLeft + RowEditWidth + 8;
        p.UnitTop = p.LabelTop;
        places.push_back(p);
    }
    return places;
}

int ModelRowsHeightGrowth(int count, int groupBoxHeight) {
    if (count <= 0) {
        return 0;
    }
    // Top of the last edit box in the longer column. With 5 parameters it is 20 + 25 * 2 = 70, and
    // a group box 80 high must grow by 70 - 80 + 31 = 21. The result is negative when the box is
    // higher than the rows need.
    const int lowestTop = 20 + 25 * ((count + 1) / 2 - 1);
    return lowestTop - groupBoxHeight + 31;
}

std::optional<double> ParseEditorNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        // A blank field means zero, not an error.
        return 0.0;
    }
    // from_chars accepts neither a leading plus sign nor leading blanks, so both are taken off
    // beforehand.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" is refused while "1e3" gives 1000. from_chars also
    // reads "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

TParamsEditorModel::TParamsEditorModel(TParamItems& baseParams, TParamItems* modelParams,
                                       std::string modelCode, std::string language)
    : Base_(baseParams), Model_(modelParams), ModelCode_(std::move(modelCode)),
      Language_(std::move(language)) {
    for (const TBaseRowSpec& spec : BaseRowTable) {
        // Rows whose code is missing from the base list are dropped here. BaseRows and Apply
        // dereference FindByCode without a test on the strength of this, so those codes must stay
        // in the list.
        if (BaseRowShown(spec, ModelCode_) && Base_.FindByCode(spec.Code)) {
            // The pointer stays valid because the table has static storage.
            BaseSpecs_.push_back(&spec);
        }
    }
}

std::vector<TEditorRow> TParamsEditorModel::BaseRows() const {
    std::vector<TEditorRow> rows;
    for (const TBaseRowSpec* spec : BaseSpecs_) {
        const TParam& p = *Base_.FindByCode(spec->Code);
        TEditorRow row;
        row.Code = p.Code;
        row.Symbol = p.Symbol;
        row.Unit = p.UnitLabel;
        if (spec->Code == "2.2" && Language_ == "english" && row.Unit == "小数") {
            row.Unit = "decimal";
        }
        // In the unit system's unit, as the label beside it says.
        row.Text = GeneralNumberText(p.ToDisplay(p.Value));
        // Position in the parameter list, which differs from the row number as soon as a row is
        // left out.
        row.Index = Base_.IndexOfCode(spec->Code);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TEditorRow> TParamsEditorModel::ModelRows() const {
    std::vector<TEditorRow> rows;
    for (int i : ShownIndexes(Model_)) {
        const TParam& p = (*Model_)[i];
        TEditorRow row;
        row.Code = p.Code;
        row.Symbol = p.Symbol;
        row.Unit = p.UnitLabel;
        // For pi the stored number is first turned into a pressure; Apply does the reverse when it
        // stores the entry.
        row.Text = p.ShownNumber(OnPressureScale(p) ? PressureShown_(p.Value) : p.Value);
        row.Index = i;
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

} // namespace

// Returns nothing on success, otherwise the first refusal with its message, whether it concerns
// the base rows, and the row number within that group.
std::optional<TEditorRefusal> TParamsEditorModel::Apply(const std::vector<std::string>& baseTexts,
                                                        const std::vector<std::string>& modelTexts,
                                                        const std::string& notNumberText) {
    // Cleared before any check, so a refused call does not leave the notes of an earlier one
    // behind.
    Widened_.clear();
    // Every value is read and checked first; nothing is written before all pass.
    // A row whose text is the one it showed keeps its stored value exactly: the
    // text is a rounded (or converted) picture of it, not a new value.
    const std::vector<TEditorRow> baseShown = BaseRows();
    std::vector<double> base(BaseSpecs_.size());
    for (std::size_t r = 0; r < BaseSpecs_.size(); ++r) {
        const TParam& p = *Base_.FindByCode(BaseSpecs_[r]->Code);
        const std::string text = Trimmed(TextOr(baseTexts, r));
        if (r < baseShown.size() && text == baseShown[r].Text) {
            base[r] = p.Value;
            continue;
        }
        const std::optional<double> shown = ParseEditorNumber(text);
        if (!shown) {
            return TEditorRefusal{notNumberText + p.Symbol, true, static_cast<int>(r)};
        }
        const double v = p.FromDisplay(*shown);
        // The entry is compared with the physical range after conversion to the stored unit, while
        // the refusal quotes the text as typed.
        if (BaseSpecs_[r]->Checked) {
            if (const std::optional<TParamRange> range = ParamPhysicalRange(p);
                range && !range->Contains(v)) {
                return TEditorRefusal{
                    RangeRefusalText(NamedIn(p, Language_), *range, text, Language_), true,
                    static_cast<int>(r)};
            }
        }
        base[r] = v;
    }
    const std::vector<int> shown = ShownIndexes(Model_);
    const std::vector<TEditorRow> modelShown = ModelRows();
    struct TModelValue {
        double Value, Lower, Upper;
    };
    std::vector<TModelValue> model;
    std::vector<std::string> widened;
    for (std::size_t r = 0; r < shown.size(); ++r) {
        const TParam& p = (*Model_)[shown[r]];
        const std::string text = Trimmed(TextOr(modelTexts, r));
        if (r < modelShown.size() && text == modelShown[r].Text) {
            // The old bounds travel along so that the writing loop can treat edited and untouched
            // rows alike. The value is already on the stored scale and must not pass through
            // PressureStored_ again.
            model.push_back({p.Value, p.MinValue, p.MaxValue});
            continue;
        }
        const std::optional<double> entered = ParseEditorNumber(text);
        if (!entered) {
            return TEditorRefusal{notNumberText + p.Symbol, false, static_cast<int>(r)};
        }
        const double v = p.FromDisplay(*entered);
        // A value the parameter cannot take is refused; one beyond the fitting
        // bounds but possible moves the bound to it, and the user is told.
        const std::optional<TParamRange> range = ParamPhysicalRange(p);
        if (range && !range->Contains(v)) {
            return TEditorRefusal{RangeRefusalText(NamedIn(p, Language_), *range, text, Language_),
                                  false, static_cast<int>(r)};
        }
        // A finite entry can still overflow in the unit conversion, and a parameter without a
        // physical range would not catch that above.
        if (!std::isfinite(v)) {
            return TEditorRefusal{notNumberText + p.Symbol, false, static_cast<int>(r)};
        }
        // With bounds 1 to 100, an entry of 250 gives 1 to 250 and a note; an entry of 50 leaves
        // both bounds alone and adds no note.
        const double lower = std::min(p.MinValue, v);
        const double upper = std::max(p.MaxValue, v);
        if (lower != p.MinValue || upper != p.MaxValue) {
            const TParamRange bounds{lower, upper, true, true};
            std::string note = GetMessageText("message6501", Language_);
            const std::size_t at1 = note.find("%1");
            const std::string label = ParamLabel(p, Language_);
            if (at1 != std::string::npos) {
                note.replace(at1, 2, label);
            }
            // Searched after the first replacement, because inserting the label shifts the
            // positions behind it.
            const std::size_t at2 = note.find("%2");
            if (at2 != std::string::npos) {
                note.replace(at2, 2, ShownRangeText(p, bounds));
            }
            widened.push_back(note);
        }
        // pi's row reads a pressure; it is stored on the fit's scale.
        model.push_back({OnPressureScale(p) ? PressureStored_(v) : v, lower, upper});
    }
    // No refusal is possible from here on, which keeps the two lists consistent with each other.
    for (std::size_t r = 0; r < BaseSpecs_.size(); ++r) {
        Base_.FindByCode(BaseSpecs_[r]->Code)->Value = base[r];
    }
    for (std::size_t r = 0; r < shown.size(); ++r) {
        TParam& p = (*Model_)[shown[r]];
        p.MinValue = model[r].Lower;
        p.MaxValue = model[r].Upper;
        p.Value = model[r].Value;
    }
    Widened_ = std::move(widened);
    return std::nullopt;
}

// The two functions must undo each other. If either is empty, pi is treated like an ordinary
// parameter.
void TParamsEditorModel::SetPressureScale(std::function<double(double)> shown,
                                          std::function<double(double)> stored) {
    PressureShown_ = std::move(shown);
    PressureStored_ = std::move(stored);
}

std::string TParamsEditorModel::ValueText(const TParam& p, double stored) const {
    return p.ShownNumber(OnPressureScale(p) ? PressureShown_(stored) : stored);
}

bool TParamsEditorModel::OnPressureScale(const TParam& p) const {
    // Testing both functions here spares the callers a check before they call them; calling an
    // empty std::function throws.
    return p.Symbol == "pi" && PressureShown_ && PressureStored_;
}

} // namespace tavix
