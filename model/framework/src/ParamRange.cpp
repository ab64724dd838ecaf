/*
 * Finds the physical range of a parameter, narrows it by a caller's bounds and words it for the
 * user. Ranges stay in internal units until ShownRangeText converts their ends, so the parameter's
 * unit system has to be set before any text is made. The refusal message joins the parameter's
 * label, that range text and the typed input.
 */
#include "tavix/model/ParamRange.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"

#include <cmath>
#include <limits>

namespace tavix {

std::optional<TParamRange> ParamPhysicalRange(const TParam& p) {
    TParamRange range;
    // A range under Key takes precedence; Code is tried when Key is empty or has none.
    if (!p.Key.empty() && FindParamRange(p.Key, range)) {
        return range;
    }
    if (FindParamRange(p.Code, range)) {
        return range;
    }
    return std::nullopt;
}

TParamRange RangeWithinBounds(const std::optional<TParamRange>& physical, double lower,
                              double upper) {
    constexpr double infinite = std::numeric_limits<double>::infinity();
    TParamRange r = physical.value_or(TParamRange{-infinite, infinite, false, false});
    if (std::isfinite(lower) && lower >= r.Min) {
        // Compares with the old Min, so it must come before Min is replaced. For a physical range
        // above 0, 0 excluded, a lower bound of 0.2 becomes an included end, a bound of 0 leaves 0
        // excluded, and -5 is ignored.
        r.MinIncluded = lower > r.Min || r.MinIncluded;
        r.Min = lower;
    }
    if (std::isfinite(upper) && upper <= r.Max) {
        r.MaxIncluded = upper < r.Max || r.MaxIncluded;
        r.Max = upper;
    }
    return r;
}

namespace {

std::string Number(double shown) {
    // Ten significant digits hide the rounding left by unit conversion: 0.30000000000000004 is
    // written 0.3.
    return FormatPrintf("%.10g", shown);
}

} // namespace

std::string ShownRangeText(const TParam& p, const TParamRange& range) {
    // A factor below 0 would turn the ends round; no unit file has one.
    const double low = p.ToDisplay(range.Min), high = p.ToDisplay(range.Max);
    const std::string unit = p.UnitLabel.empty() ? std::string() : " " + p.UnitLabel;
    const std::string symbol = p.Symbol.empty() ? std::string("x") : p.Symbol;
    // An infinite end is left out with its sign: a Min of 0, excluded, and no Max give "0 < x".
    // With both ends infinite only symbol and unit remain.
    const bool hasLow = std::isfinite(low), hasHigh = std::isfinite(high);
    std::string text;
    if (hasLow) {
        text += Number(low) + (range.MinIncluded ? " ≤ " : " < ");
    }
    text += symbol;
    if (hasHigh) {
        text += (range.MaxIncluded ? " ≤ " : " < ") + Number(high);
    }
    return text + unit;
}

std::string ParamNameIn(const TParam& p, std::string_view language) {
    // Without a language, or when it has no name for the parameter, the name already set on the
    // parameter is used.
    if (!language.empty()) {
        if (std::string own = ReadParamName(p.Key.empty() ? p.Code : p.Key, language);
            !own.empty()) {
            return own;
        }
    }
    return p.Name;
}

std::string ParamLabel(const TParam& p, std::string_view language) {
    const std::string name = ParamNameIn(p, language);
    if (name.empty()) {
        return p.Symbol;
    }
    return p.Symbol.empty() ? name : name + " (" + p.Symbol + ")";
}

std::string RangeRefusalText(const TParam& p, const TParamRange& range, std::string_view typed,
                             std::string_view language) {
    std::string text = GetMessageText("message6500", language);
    std::string typedText(typed);
    if (!p.UnitLabel.empty()) {
        typedText += " " + p.UnitLabel;
    }
    const std::pair<std::string_view, std::string> args[] = {
        {"%1", ParamLabel(p)}, {"%2", ShownRangeText(p, range)}, {"%3", typedText}};
    // Each placeholder once, in one pass, so that a name holding "%2" stays as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [mark, value] : args) {
            if (text.compare(i, mark.size(), mark) == 0) {
                out += value;
                i += mark.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // A byte that starts no placeholder is copied as it is, so multi-byte characters pass
            // through whole.
            out += text[i++];
        }
    }
    return out;
}

} // namespace tavix
