#pragma once
// The values a typed parameter may take by its physics: one table for every
// place a parameter is typed (the parameter editor, the matching table), kept
// in paramSymbol.ini's [paramRange] (generated from tools/dataset/ranges.tsv
// and the unit kinds). A permeability is above 0, a storage at least 0, a skin
// may be negative, a storativity ratio lies in (0, 1]; an end a real reservoir
// can take is included. The ranges are wider than the fitting bounds, which lie
// inside them; a typed value outside its range is refused with a sentence that
// names the field, the range and the unit shown.

#include "tavix/model/ConfigFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class TParam;

// The physical range of a parameter: its member key's entry ("60.8@CphiD"),
// else its code's; nothing when it may take any finite value.
std::optional<TParamRange> ParamPhysicalRange(const TParam& p);

// The values a start or a typed value may take: the physical range (none: any)
// narrowed to the fitting bounds [lower, upper], which include their ends but
// where the physical range leaves the same end out.
TParamRange RangeWithinBounds(const std::optional<TParamRange>& physical, double lower,
                              double upper);

// A range as the user reads it, in the parameter's shown unit: "0 < K ≤ 100000 mD",
// "-20 ≤ S ≤ 100000".
std::string ShownRangeText(const TParam& p, const TParamRange& range);

// The refusal of a typed value in a language: "<name> (<symbol>) must satisfy
// <range>; <typed> is outside it." with the typed text as the user wrote it and
// the unit shown.
std::string RangeRefusalText(const TParam& p, const TParamRange& range, std::string_view typed,
                             std::string_view language);

// The name a refusal gives a parameter: "Permeability (K)", the symbol alone
// when the parameter has no name. With a language, the name is the one of that
// language's files (a list keeps the names of the language it was made in).
std::string ParamLabel(const TParam& p, std::string_view language = {});
// The parameter's name in that language's files; its own name when they have
// none (or no language is given).
std::string ParamNameIn(const TParam& p, std::string_view language);

} // namespace tavix
