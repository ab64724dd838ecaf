/*
 * Writes the fitted parameters as a text note, one aligned line per shown parameter below the
 * header. Parameters that repeat a code are numbered on the way, which edits the caller's list,
 * and the note reports whether that happened. The caller keeps symbolsNumbered between calls so
 * that symbols are not numbered again.
 */
#include "tavix/automatch/FittedNote.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cctype>

namespace tavix {
namespace {

// Only spaces are cut; line breaks at either end stay.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The casts matter because toupper is undefined for negative char values, which bytes above 127
// can be.
bool SameCode(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

// Counts the earlier parameters of the same code whose text begins with this one's, so going
// through the list in order turns k, k, k into k, k1, k2: the third finds both "k" and "k1".
bool NumberRepeatedParam(TParamItems& params, int index, bool symbolsNumbered) {
    TParam& p = params[index];
    int symbols = 0, names = 0;
    for (int j = 0; j < index; ++j) {
        const TParam& q = params[j];
        if (!SameCode(q.Code, p.Code)) {
            continue;
        }
        symbols += q.Symbol.starts_with(p.Symbol) ? 1 : 0;
        names += q.Name.starts_with(p.Name) ? 1 : 0;
    }
    bool changed = false;
    if (symbols > 0 && !symbolsNumbered) {
        p.Symbol += std::to_string(symbols);
        changed = true;
    }
    if (names > 0) {
        p.Name += std::to_string(names);
        changed = true;
    }
    return changed;
}

TFittedNote FittedParametersNote(TParamItems& params, std::string_view header,
                                 std::string_view modelName, bool chinese, bool pythonModel,
                                 bool& symbolsNumbered, const TPressureScale& pressureScale) {
    TFittedNote note;
    if (params.Count() == 0) {
        return note;
    }
    std::string text(header);
    if (chinese) {
        text += "\n";
        text += modelName;
    }
    // The width is measured before numbering and includes parameters that are not shown.
    std::size_t width = 0;
    for (int i = 0; i < params.Count(); ++i) {
        width = std::max(width, Trimmed(params[i].Symbol).size());
    }
    for (int i = 0; i < params.Count(); ++i) {
        if (!params[i].Shown) {
            continue;
        }
        // Numbering has to come before the length is taken, since it can lengthen the symbol.
        note.ParamsChanged |= NumberRepeatedParam(params, i, symbolsNumbered);
        const TParam& p = params[i];
        const std::size_t length = Trimmed(p.Symbol).size();
        const double value = pressureScale ? pressureScale(p.Code, p.Value) : p.Value;
        // The note is only read: a value converted to another unit system keeps
        // the significant digits it has in the internal unit (PrintedDecimals).
        const int decimals = pythonModel ? p.Decimals : PrintedDecimals(p.Unit(), p.Decimals);
        // A numbered symbol can outgrow the width. With width 1 and "k1" of length 2 the unsigned
        // difference would wrap, so no padding is added.
        text += "\n" + std::string(width > length ? width - length : 0, ' ') + p.Symbol + ": " +
                FormatNumber(decimals, pythonModel ? value : p.ToDisplay(value)) + " " +
                p.UnitLabel;
    }
    note.Text = std::string(Trimmed(text));
    symbolsNumbered = true;
    return note;
}

} // namespace tavix
