#pragma once
// The note of fitted parameters on the dimensional log-log plot of the automatic
// simulation window, and the numbering of repeated parameters it makes.

#include <functional>
#include <string>
#include <string_view>

namespace tavix {

class TParamItems;

// Numbers a parameter repeated under one code (per layer and the like): among
// the parameters before it with the same code (case-insensitive), those whose
// symbol begins with its symbol are counted and the count appended to its symbol
// unless `symbolsNumbered` is set; those whose name begins with its name likewise
// for its name, always. True when something changed (the document is modified).
bool NumberRepeatedParam(TParamItems& params, int index, bool symbolsNumbered);

struct TFittedNote {
    std::string Text;
    bool ParamsChanged = false; // the numbering renamed a parameter
};

// The header (message "message93"; in Chinese followed by the model's name on a
// line of its own), then one line per shown parameter: its symbol right-aligned
// to the longest trimmed symbol of the fit list, ": ", the value at the
// parameter's decimals (in display units for a native model; a Python model's
// as stored) and the unit label. Empty without parameters. Sets symbolsNumbered.
// pressureScale, when given, takes a stored value (code, value) to the pressure
// scale the user reads: a gas document's pi and the other pressures it fits on
// normalised pseudo-pressure are shown in MPa (FromPseudoPressureValue).
using TPressureScale = std::function<double(const std::string& code, double value)>;
TFittedNote FittedParametersNote(TParamItems& params, std::string_view header,
                                 std::string_view modelName, bool chinese, bool pythonModel,
                                 bool& symbolsNumbered, const TPressureScale& pressureScale = {});

} // namespace tavix
