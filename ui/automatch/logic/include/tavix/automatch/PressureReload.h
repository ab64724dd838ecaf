#pragma once
// Which of the document's test data sets the automatic simulation window takes
// as its pressure history when the user chooses another pressure data set.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// What the choice reads of a test data set.
struct TPressureSetView {
    bool Selected = false; // taken into the analysis
    std::string ParamCode;
    std::string TableName;
};

// The measured quantities that can stand as the pressure history: "32.2" and
// "32.7" to "32.10".
bool ReloadsAsPressure(std::string_view paramCode);

// Over the pressure-type sets taken into the analysis, in order: the first whose table is the
// chosen one is loaded; the ones visited before it are unloaded. Load is -1
// when none is the chosen one (every visited set is then unloaded).
struct TPressureReloadPlan {
    int Load = -1;
    std::vector<int> Unload;
};
TPressureReloadPlan PlanPressureReload(std::span<const TPressureSetView> sets,
                                       std::string_view tableName);

} // namespace tavix
