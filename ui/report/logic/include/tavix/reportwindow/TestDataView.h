#pragma once
// The test-data grid of the report window: a further quantity's value at each time
// of the shown data, matched by the time's text with 6 decimals, and the capture
// of the current period's grid that the export prints.

#include "tavix/core/ArrayTypes.h"
#include "tavix/document/TavixFile.h"

#include <string>
#include <vector>

namespace tavix {

// A match: the value with 4 decimals and the index it was found at, or an empty
// text and the start index unchanged.
struct TTimeMatch {
    std::string Value;
    int Index = 1;
};
// The first index from start to Count (points from index 1) whose time text
// equals the wanted time's.
TTimeMatch FindValueAtTimeLinear(int start, const TTestDataRecord& data, double time);
// The same by bisection between start and Count, for times in ascending order.
TTimeMatch FindValueAtTimeBinary(int start, const TTestDataRecord& data, double time);

// One column of a captured grid: its caption and its texts in row order.
struct TDeriveAnalyDataRecord {
    std::string Caption;
    std::vector<std::string> Texts;
};
using TDeriveAnalyData = std::vector<TDeriveAnalyDataRecord>;

// The grid of a data table with further quantities: the columns number, time and
// value (RecordDecimals), then one per further quantity matched by time (the search
// of each quantity starting where its last match was; bisection when the data
// were thinned), a time without a match an empty cell.
struct TFurtherQuantity {
    std::string Title;
    const TTestDataRecord* Data = nullptr;
};
TDeriveAnalyData BuildTestDataGrid(const std::string& numberTitle, const std::string& timeTitle,
                                   const std::string& valueTitle, const TTestDataRecord& data,
                                   const std::vector<TFurtherQuantity>& further, bool thinned);

// The grid of the extended rate history: columns number, time, rate, pressure,
// then GOR, water cut, a hidden marker, gas rate and vaporised volume (4
// decimals), the fluid kind choosing which of the last ones show (3: 7 and 8;
// 4: 5; 5: 4 and 5). One grid row per history row (the history's arrays from
// index 1); the row of the current period (from 0; -1 for none) is the red row:
// grid row i, history row i + 1.
struct TFlowHistoryGrid {
    TDeriveAnalyData Columns;  // nine, captions from `captions`
    std::vector<bool> Visible; // per column
    int RedRow = -1;
};
TFlowHistoryGrid BuildFlowHistoryGrid(const TFlowHistoryRecord& history, int fluidKind,
                                      int currentPeriod, const std::vector<std::string>& captions);

} // namespace tavix
