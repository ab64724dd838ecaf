/*
 * Builds the text columns of two report grids, one for test data with further quantities joined by
 * time, the other for flow history. Points are read from index 1 on; index 0 is never shown.
 * Joining works by walking the main record's times and searching each further record from the
 * position of its last match, so the main times should rise for later matches to be found.
 */
#include "tavix/reportwindow/TestDataView.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/report/ReportData.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The last index the data hold a point at.
int LastIndex(const TTestDataRecord& data) {
    // The stored Count is capped by the shorter array: Count 10 with 8 elements held gives 7.
    // Empty arrays give -1, so loops starting at 1 do not run.
    const int held = static_cast<int>(std::min(data.Time.size(), data.Value.size())) - 1;
    return std::min(data.Count, held);
}

std::string TimeText(double t) {
    // Times are compared as formatted text, so tiny floating-point differences do not prevent a
    // match.
    return FormatNumber(6, t);
}

TTimeMatch Found(const TTestDataRecord& data, int index) {
    return {FormatNumber(4, data.Value[static_cast<size_t>(index)]), index};
}

} // namespace

// Returns the first match at or after start. A miss returns empty text and the unchanged start, so
// the caller can pass the index straight into its next search.
TTimeMatch FindValueAtTimeLinear(int start, const TTestDataRecord& data, double time) {
    const std::string wanted = TimeText(time);
    const int last = LastIndex(data);
    for (int i = std::max(start, 1); i <= last; ++i) {
        if (TimeText(data.Time[static_cast<size_t>(i)]) == wanted) {
            return Found(data, i);
        }
    }
    return {{}, start};
}

// Needs times in ascending order from start on. With equal times it returns whichever one is
// probed first, not necessarily the earliest.
TTimeMatch FindValueAtTimeBinary(int start, const TTestDataRecord& data, double time) {
    const std::string wanted = TimeText(time);
    int low = std::max(start, 1);
    int high = LastIndex(data);
    while (high >= low) {
        // With low 1 and high 7 the first probe is 4; an earlier time then leaves 1 to 3, a later
        // one 5 to 7.
        const int mid = low + (high - low) / 2;
        const double at = data.Time[static_cast<size_t>(mid)];
        if (TimeText(at) == wanted) {
            return Found(data, mid);
        }
        if (high == low) {
            break;
        }
        if (time < at) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return {{}, start};
}

TDeriveAnalyData BuildTestDataGrid(const std::string& numberTitle, const std::string& timeTitle,
                                   const std::string& valueTitle, const TTestDataRecord& data,
                                   const std::vector<TFurtherQuantity>& further, bool thinned) {
    TDeriveAnalyData grid{{numberTitle, {}}, {timeTitle, {}}, {valueTitle, {}}};
    for (const TFurtherQuantity& q : further) {
        grid.push_back({q.Title, {}});
    }
    // One resume position per further quantity, since their records can hold different times.
    std::vector<int> starts(further.size(), 1);
    const int last = LastIndex(data);
    const int decimals = RecordDecimals(data.Value, last);
    for (int i = 1; i <= last; ++i) {
        const double t = data.Time[static_cast<size_t>(i)];
        grid[0].Texts.push_back(std::to_string(i));
        grid[1].Texts.push_back(FormatNumber(4, t));
        grid[2].Texts.push_back(FormatNumber(decimals, data.Value[static_cast<size_t>(i)]));
        for (size_t j = 0; j < further.size(); ++j) {
            std::string cell;
            if (further[j].Data != nullptr) {
                // The thinned flag picks only the search method; both searches share the same
                // start and miss conventions.
                const TTimeMatch m = thinned
                                         ? FindValueAtTimeBinary(starts[j], *further[j].Data, t)
                                         : FindValueAtTimeLinear(starts[j], *further[j].Data, t);
                cell = m.Value;
                starts[j] = m.Index;
            }
            // Pushed even when there is no record or no match, so that every column keeps one cell
            // per row. The first three columns are fixed, hence the offset 3.
            grid[3 + j].Texts.push_back(std::move(cell));
        }
    }
    return grid;
}

TFlowHistoryGrid BuildFlowHistoryGrid(const TFlowHistoryRecord& history, int fluidKind,
                                      int currentPeriod, const std::vector<std::string>& captions) {
    TFlowHistoryGrid grid;
    // The nine columns, the Visible flags and the cells built per row share one order and must be
    // changed together. A missing caption leaves an empty title.
    for (size_t c = 0; c < 9; ++c) {
        grid.Columns.push_back({c < captions.size() ? captions[c] : std::string(), {}});
    }
    // Fluid kind 3 adds the last two columns, 4 adds column 5, and 5 adds columns 4 and 5. Column
    // 6, the current-period mark, is filled but stays hidden.
    grid.Visible = {true,  true,           true,
                    true,  fluidKind == 5, fluidKind == 4 || fluidKind == 5,
                    false, fluidKind == 3, fluidKind == 3};
    // An array too short for the row yields an empty cell instead of a read past its end.
    auto at = [](const TaryDouble& a, int i) {
        return static_cast<size_t>(i) < a.size() ? FormatNumber(4, a[static_cast<size_t>(i)])
                                                 : std::string();
    };
    // History row r (from 1) is the rate of period r - 1; grid row i shows row i + 1.
    const int rows = std::max(0, history.Count);
    for (int i = 0; i < rows; ++i) {
        const int r = i + 1;
        const std::vector<std::string> cells = {std::to_string(r),
                                                at(history.Time, r),
                                                at(history.Q, r),
                                                at(history.P, r),
                                                at(history.GOR, r),
                                                at(history.Fw, r),
                                                i == currentPeriod ? "1" : "0",
                                                at(history.Qgn, r),
                                                at(history.Vap, r)};
        for (size_t c = 0; c < cells.size(); ++c) {
            grid.Columns[c].Texts.push_back(cells[c]);
        }
    }
    // Zero-based like the grid rows: period 2 of 5 rows marks row 2, which is numbered "3" and
    // reads history index 3. A period outside the rows gives -1.
    grid.RedRow = currentPeriod >= 0 && currentPeriod < rows ? currentPeriod : -1;
    return grid;
}

} // namespace tavix
