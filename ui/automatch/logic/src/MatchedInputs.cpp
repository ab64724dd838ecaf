/*
 * Copies the rate history and the current period from arrays filled from index 1 into the fit's
 * lists, with times counted from the first history entry, or returns nothing when too little is
 * filled.
 */
#include "tavix/automatch/MatchedInputs.h"

#include "tavix/document/AnalysisDataManager.h"

#include <algorithm>

namespace tavix {

std::optional<TDocumentMatchedInputs> DocumentMatchedInputs(const TAnalysisDataManager& data,
                                                            int coordinateSystem) {
    // The entries that both arrays hold from index 1, up to the count.
    const auto filled = [](int count, std::size_t a, std::size_t b) {
        const std::size_t held = std::min(a, b);
        // Slot 0 takes up one element: a count of 5 with sizes 4 and 6 leaves 3 usable entries.
        return std::min(static_cast<std::size_t>(std::max(count, 0)), held > 0 ? held - 1 : 0);
    };
    const TTestDataRecord& rates = data.RateHistory;
    const std::size_t changes = filled(rates.Count, rates.Time.size(), rates.Value.size());
    const TData& period = data.PeriodData;
    const std::size_t points = filled(period.Count, period.T.size(), period.P.size());
    if (changes < 2 || data.PeriodId < 1 || static_cast<std::size_t>(data.PeriodId) >= changes ||
        points == 0) {
        return std::nullopt;
    }
    TDocumentMatchedInputs d;
    d.HistoryStart = rates.Time[1];
    TNativeMatchedInputs& in = d.Inputs;
    // Entry 1 only marks the start; entry i closes period i - 1, so times 10 and 34 give one
    // period ending at 24.
    for (std::size_t i = 2; i <= changes; ++i) {
        in.Periods.Ends.push_back(rates.Time[i] - d.HistoryStart);
        in.Periods.Rates.push_back(rates.Value[i]);
    }
    in.CurrentPeriod = data.PeriodId;
    in.CoordinateSystem = coordinateSystem;
    for (std::size_t i = 1; i <= points; ++i) {
        in.T.push_back(period.T[i] - d.HistoryStart);
        in.P.push_back(period.P[i]);
    }
    return d;
}

} // namespace tavix
