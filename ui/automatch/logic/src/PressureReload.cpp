/*
 * Plans which selected pressure sets to unload and which one to load for a table, as indexes into
 * the caller's list.
 */
#include "tavix/automatch/PressureReload.h"

#include <algorithm>
#include <array>

namespace tavix {

bool ReloadsAsPressure(std::string_view paramCode) {
    // Codes are compared as text, so "32.1" does not match "32.10".
    static constexpr std::array<std::string_view, 5> codes{"32.2", "32.7", "32.8", "32.9", "32.10"};
    return std::find(codes.begin(), codes.end(), paramCode) != codes.end();
}

TPressureReloadPlan PlanPressureReload(std::span<const TPressureSetView> sets,
                                       std::string_view tableName) {
    TPressureReloadPlan plan;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const TPressureSetView& set = sets[i];
        if (!set.Selected || !ReloadsAsPressure(set.ParamCode)) {
            continue;
        }
        if (set.TableName == tableName) {
            // The scan ends here, so Unload holds only matching sets listed before this one.
            plan.Load = static_cast<int>(i);
            break;
        }
        plan.Unload.push_back(static_cast<int>(i));
    }
    return plan;
}

} // namespace tavix
