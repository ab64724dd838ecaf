#include "tavix/automatch/ParamTable.h"

#include "tavix/core/BoundaryKind.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/Param.h"
#include "tavix/model/ParamRange.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace tavix {

std::string& TParamTableRow::Cell(int column) {
    switch (column) {
    case ColMin:
        return Min;
    case ColMax:
        return Max;
    case ColInitial:
        return Initial;
    case ColMatch:
        return Match;
    default:
        return Name;
    }
}

const std::string& TParamTableRow::Cell(int column) const {
    return const_cast<TParamTableRow*>(this)->Cell(column);
}

double CellNumber(std::string_view text) {
    const std::string s(text);
    if (s.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return v;
}

namespace {

bool HasNan(std::string_view text) {
    return text.find("NAN") != std::string_view::npos;
}

// A value's text with 15 significant digits in fixed notation: an exponent form
// ("1.2345E-5") is written out with as many decimals as its digits need, so that
// no fitted digit is lost.
std::string PlainText(double x) {
    if (!std::isfinite(x)) {
        return "0";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    const std::string s = buffer;
    const auto e = s.find('e');
    if (e == std::string::npos) {
        return s;
    }
    const int exponent = std::atoi(s.c_str() + e + 1);
    const auto dot = s.find('.');
    const int mantissaDecimals = dot == std::string::npos ? 0 : static_cast<int>(e - dot - 1);
    return FormatFloatMaxDigits(std::max(0, mantissaDecimals - exponent), 0, x);
}

struct TPieces {
    std::string Integer;
    std::string Fraction; // "0" when the text has none
};

TPieces Split(double display) {
    const std::string s = PlainText(display);
    const auto dot = s.find('.');
    if (dot == std::string::npos) {
        return {s, "0"};
    }
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// "0." + digits at the parameter's decimals: what a cell would show of them.
std::string ShownFraction(const TParam& p, const std::string& digits) {
    return FormatNumber(ShownDecimals(p.Unit(), p.Decimals), CellNumber("0." + digits));
}

bool DecimalsApply(const TParamItems& params, const std::vector<std::string>& texts) {
    return params.Count() >= 2 && static_cast<int>(texts.size()) + 1 == params.Count();
}

} // namespace

bool TParamTable::OnPressureScale(const TParam& p) const {
    return p.Symbol == "pi" && PressureShown && PressureStored;
}

std::string TParamTable::CellText(const TParam& p, double internal) const {
    return p.ShownNumber(OnPressureScale(p) ? PressureShown(internal) : internal);
}

double TParamTable::CellValue(const TParam& p, std::string_view text) const {
    const double v = p.FromDisplay(CellNumber(text));
    return OnPressureScale(p) && std::isfinite(v) ? PressureStored(v) : v;
}

std::string TParamTable::BoundText(const TParam& p, double bound) const {
    return p.ShownNumber(bound);
}

double TParamTable::BoundValue(const TParam& p, std::string_view text) const {
    return p.FromDisplay(CellNumber(text));
}

double TParamTable::BoundScale(const TParam& p, double internal) const {
    return OnPressureScale(p) && std::isfinite(internal) ? PressureShown(internal) : internal;
}

std::string TParamTable::RowName(const TParam& p) const {
    return p.Name + "(" + p.Symbol + BoundaryKindLabel(ModelCode_, BorderId_, p.Symbol, Language) +
           ")" + p.UnitLabel;
}

void TParamTable::SetLanguage(std::string language, const TParamItems& params) {
    Language = std::move(language);
    // The rows are the shown parameters in order.
    std::size_t row = 0;
    for (int i = 0; i < params.Count() && row < Rows.size(); ++i) {
        if (params[i].Shown) {
            Rows[row++].Name = RowName(params[i]);
        }
    }
}

void TParamTable::Fill(TParamItems& params, std::string_view modelCode, int borderId,
                       bool pythonModel) {
    ModelCode_ = modelCode;
    BorderId_ = borderId;
    Rows.clear();
    for (int i = 0; i < params.Count(); ++i) {
        TParam& p = params[i];
        if (!p.Shown) {
            continue;
        }
        if (p.Name == InitialPressureName) {
            p.Name = FittedPressureName;
        }
        TParamTableRow row;
        row.Name = RowName(p);
        row.Min = BoundText(p, p.MinValue);
        row.Max = BoundText(p, p.MaxValue);
        // A value at a bound is inside it, unless the parameter cannot take
        // that end (a permeability of 0).
        const bool inside = RangeWithinBounds(ParamPhysicalRange(p), p.MinValue, p.MaxValue)
                                .Contains(BoundScale(p, p.Value));
        row.Initial = pythonModel || inside ? CellText(p, p.Value)
                                            : BoundText(p, (p.MinValue + p.MaxValue) / 2);
        row.Match = CellText(p, p.MatchValue);
        row.Enabled = p.Selected;
        row.Code = p.Code;
        row.ParamIndex = i;
        Rows.push_back(std::move(row));
    }
}

void TParamTable::Read(TParamItems& params) const {
    for (const TParamTableRow& row : Rows) {
        TParam& p = params[row.ParamIndex];
        p.Selected = row.Enabled;
        p.MinValue = BoundValue(p, row.Min);
        p.MaxValue = BoundValue(p, row.Max);
        p.MatchValue = CellValue(p, row.Initial);
        p.Value = CellValue(p, row.Match);
    }
}

void TParamTable::ShowMatchedValues(const TParamItems& params) {
    for (TParamTableRow& row : Rows) {
        const TParam& p = params[row.ParamIndex];
        // A held value is the one the fit used, 0 included (a face skin held
        // at 0): the matched column shows it, and OK keeps it.
        if (p.Value != 0 || !row.Enabled) {
            row.Match = CellText(p, p.Value);
        }
    }
}

void TParamTable::ShowIntervals(const TParamItems& params, const std::vector<int>& fitted,
                                const std::vector<TParameterInterval>& intervals,
                                std::string_view notDetermined) {
    for (TParamTableRow& row : Rows) {
        row.Interval.clear();
        const auto at = std::find(fitted.begin(), fitted.end(), row.ParamIndex);
        const auto k = static_cast<std::size_t>(at - fitted.begin());
        if (at == fitted.end() || k >= intervals.size()) {
            continue;
        }
        const TParameterInterval& interval = intervals[k];
        const TParam& p = params[row.ParamIndex];
        row.Interval = interval.Determined
                           ? CellText(p, interval.Lower) + " ~ " + CellText(p, interval.Upper)
                           : std::string(notDetermined);
    }
}

TCellEdit TParamTable::Validate(int rowIndex, int column, std::string_view text) {
    TParamTableRow& row = Rows.at(static_cast<std::size_t>(rowIndex));
    const double v = CellNumber(text);
    if (text.empty() || std::isnan(v)) {
        return {false, "message86", {}};
    }
    const auto num = [&](int c) { return CellNumber(row.Cell(c)); };
    const auto anyNan = [&](std::initializer_list<int> columns) {
        return std::any_of(columns.begin(), columns.end(),
                           [&](int c) { return HasNan(row.Cell(c)); });
    };
    // A minimum at or above the maximum (or the reverse) is refused and
    // changes no cell: a refused edit that raised the maximum, the start and
    // the matched value to it would change what the user did not type.
    if ((column == ColMin && !(v < num(ColMax))) || (column == ColMax && !(v > num(ColMin)))) {
        return {false, "message87", {}};
    }
    bool accepted = true;
    if (column == ColMin) {
        if (!anyNan({ColMax, ColInitial, ColMatch})) {
            for (int c : {ColMax, ColInitial, ColMatch}) {
                if (num(c) < v) {
                    row.Cell(c) = text;
                }
            }
        }
        accepted = v < num(ColMax);
    } else if (column == ColMax) {
        if (!anyNan({ColMin, ColInitial, ColMatch})) {
            for (int c : {ColMin, ColInitial, ColMatch}) {
                if (num(c) > v) {
                    row.Cell(c) = text;
                }
            }
        }
        accepted = v > num(ColMin);
    } else if (column == ColInitial || column == ColMatch) {
        if (!anyNan({ColMin, ColMax})) {
            if (v > num(ColMax)) {
                row.Max = text;
            }
            if (v < num(ColMin)) {
                row.Min = text;
            }
        }
    } else {
        throw std::out_of_range("parameter table: column " + std::to_string(column) +
                                " is not editable");
    }
    if (!accepted) {
        return {false, "message87", {}};
    }
    row.Cell(column) = text;
    return {};
}

bool TParamTable::BoundsChanged(const TParamItems& params) const {
    return std::any_of(Rows.begin(), Rows.end(), [&](const TParamTableRow& row) {
        const TParam& p = params[row.ParamIndex];
        return row.Min != BoundText(p, p.MinValue) || row.Max != BoundText(p, p.MaxValue);
    });
}

std::optional<TParamTable::TRowError>
TParamTable::CheckInitialValues(const TParamItems& params) const {
    for (std::size_t r = 0; r + 1 < Rows.size(); ++r) {
        const TParamTableRow& row = Rows[r];
        const TParam& p = params[row.ParamIndex];
        // In the internal units; the start on the pressure scale of the bounds.
        const double lower = BoundValue(p, row.Min), upper = BoundValue(p, row.Max);
        const double start = p.FromDisplay(CellNumber(row.Initial));
        // The bounds include their ends, except an end the parameter cannot take
        // (a permeability's 0): a fracture-face skin or a storage held at 0 fits.
        const TParamRange allowed = RangeWithinBounds(ParamPhysicalRange(p), lower, upper);
        if (lower < upper && allowed.Contains(start)) {
            continue;
        }
        return TRowError{static_cast<int>(r), RangeRefusalText(p, allowed, row.Initial, Language)};
    }
    return std::nullopt;
}

std::optional<std::string> TParamTable::RangeRefusal(const TParam& p, int column,
                                                     std::string_view text) const {
    const std::optional<TParamRange> range = ParamPhysicalRange(p);
    const double v = column == ColMin || column == ColMax ? BoundValue(p, text)
                                                          : p.FromDisplay(CellNumber(text));
    if (!range || !std::isfinite(v)) {
        return std::nullopt;
    }
    // A bound may stand at an end the parameter cannot take ("above 0"); a
    // value may not.
    const TParamRange closed{range->Min, range->Max, true, true};
    const bool bound = column == ColMin || column == ColMax;
    if ((bound ? closed : *range).Contains(v)) {
        return std::nullopt;
    }
    return RangeRefusalText(p, bound ? closed : *range, text, Language);
}

void TParamTable::CopyMatchToInitial(TParamItems& params) {
    for (TParamTableRow& row : Rows) {
        row.Initial = row.Match;
        TParam& p = params[row.ParamIndex];
        p.Value = p.MatchValue;
    }
}

std::vector<std::string> GetParamDecimalTexts(const TParamItems& params) {
    std::vector<std::string> texts;
    for (int i = 0; i + 1 < params.Count(); ++i) {
        const TParam& p = params[i];
        const TPieces pieces = Split(p.ToDisplay(p.Value));
        // Digits that round up to a whole number at the shown decimals keep nothing.
        const bool carries = CellNumber(ShownFraction(p, pieces.Fraction)) == 1;
        texts.push_back(carries ? "0" : pieces.Fraction);
    }
    return texts;
}

namespace {

// Puts the stored digits back where the cell still shows them; otherwise the
// user changed the value, and `changed` decides what happens to the stored text.
template <class TChanged>
void ApplyFittedDecimals(TParamItems& params, std::vector<std::string>& texts, TChanged changed) {
    if (!DecimalsApply(params, texts)) {
        return;
    }
    for (int i = 0; i + 1 < params.Count(); ++i) {
        TParam& p = params[i];
        std::string& stored = texts[static_cast<std::size_t>(i)];
        const TPieces pieces = Split(p.ToDisplay(p.Value));
        // The whole values compared as a cell shows them: a fraction alone
        // below the shown decimals is written with more of them ("0.000041"
        // against "0.000000" at three), so a fit that ended a few hundred-
        // thousandths off a whole number kept the whole number.
        const std::string restored = pieces.Integer + "." + stored;
        if (FormatNumber(p.Decimals, CellNumber(pieces.Integer + "." + pieces.Fraction)) ==
            FormatNumber(p.Decimals, CellNumber(restored))) {
            p.Value = p.FromDisplay(CellNumber(restored));
        } else {
            changed(stored, pieces.Fraction);
        }
    }
}

} // namespace

void RestoreFittedDecimals(TParamItems& params, const std::vector<std::string>& texts) {
    std::vector<std::string> copy = texts;
    ApplyFittedDecimals(params, copy, [](std::string&, const std::string&) {});
}

void MergeFittedDecimals(TParamItems& params, std::vector<std::string>& texts) {
    ApplyFittedDecimals(params, texts,
                        [](std::string& stored, const std::string& current) { stored = current; });
}

} // namespace tavix
