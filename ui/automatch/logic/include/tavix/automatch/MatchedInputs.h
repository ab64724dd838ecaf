#pragma once
// What the matched curves of a native model are computed from, read off the
// document's analysis data: the flow periods of the rate history, the current
// period's measured points and the coordinate system.

#include "tavix/matching/MatchedCurves.h"

#include <optional>

namespace tavix {

class TAnalysisDataManager;

struct TDocumentMatchedInputs {
    TNativeMatchedInputs Inputs;
    double HistoryStart = 0; // the rate history's first time (h): the test's clock starts there
};

// The rate history (times and rates from index 1: entry 1 the start of the test,
// entry k + 1 the end of period k and its rate) as flow periods counted from the
// test's start; the current period (PeriodId, from 1) and its points with the
// period's start first. Nothing without a selected period or its points.
std::optional<TDocumentMatchedInputs> DocumentMatchedInputs(const TAnalysisDataManager& data,
                                                            int coordinateSystem);

} // namespace tavix
