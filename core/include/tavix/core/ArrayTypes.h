#pragma once
// The array and record types that curves, point series and tables are passed in.
//
// Curves and point series are used from index 1: element 0 is ignored and the
// point count is kept beside the array. Each routine says which base it uses.

#include <string>
#include <vector>

namespace tavix {

using TaryDouble = std::vector<double>;
using Tary2Double = std::vector<TaryDouble>;
using TaryString = std::vector<std::string>;

// A point count with times and values, both used from index 1 (index 0 holds no
// point). Flow periods and the flow-rate history use it for boundary times (h)
// and rates (m3/d).
struct TTestDataRecord {
    int Count = 0;
    TaryDouble Time;
    TaryDouble Value;
};

// A point count with pressures (MPa) and pseudo-pressures, used from index 0; the
// pseudo-pressure tables keep the one-based form with the origin at index 0
// (see MPDataRecordToOneBased).
struct TMPDataRecord {
    int Count = 0;
    TaryDouble Pressure;
    TaryDouble PseudoPressure;
};

} // namespace tavix
