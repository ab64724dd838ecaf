#pragma once
// The well data record that the models, the flow segments and the
// characteristic points receive by value (TWellDataRecord, declared with the
// straight-line formulas in the core), the indices of its further fields, and
// the rule that fills it from the open document's base data.

#include "tavix/core/StraightLineWellData.h"

#include <cstddef>

namespace tavix {

class IDocumentView;

// Indices of the fields beyond the named ones of TWellDataField.
namespace WellDataIndex {
inline constexpr std::size_t Area = 7;              // base "1.2"
inline constexpr std::size_t Constant12 = 10;       // always 1.2
inline constexpr std::size_t ShapeFactor = 16;      // base "2.11"
inline constexpr std::size_t OilSaturation = 17;    // base "2.5"
inline constexpr std::size_t WellborePressure = 18; // base "7.6", MPa
inline constexpr std::size_t Field20 = 20;          // base "2.12"; 0.1 when not > 0
inline constexpr std::size_t PhaseDivisor = 21;     // base "32.16"
inline constexpr std::size_t DesignValue1 = 22;     // design and simulation windows
inline constexpr std::size_t DesignValue2 = 23;
inline constexpr std::size_t SolutionGor = 24;        // base "4.4"
inline constexpr std::size_t CondensateGasRatio = 25; // base "6.9"
inline constexpr std::size_t WaterCut = 26;           // period's "Fw", else base "4.7"
inline constexpr std::size_t GasOilRatio = 27;        // period's "GOR"
inline constexpr std::size_t PulseFirst = 31;         // 31..47: the pulse-test block
inline constexpr std::size_t PulseLast = 47;
} // namespace WellDataIndex

// The rate the record falls back on when it has none, m3/d.
inline constexpr double DefaultWellDataRate = 10.0;

// Copies the base data of the open document into Well (what the main window does
// whenever the base data, the model or the current period changes):
//   field  0 "2.3"   3 "2.2"   4 "2.1"   7 "1.2"   8 "3.2"   9 "3.3"  11 "2.8"
//         12 "2.9"  13 "1.1"  16 "2.11" 17 "2.5"  18 "7.6"  19 "1.9"  21 "32.16"
//         24 "4.4"  25 "6.9"  28 "2.14" 29 "2.15" 30 "2.16"
// each only when the base value is greater than 0 (otherwise the field keeps its
// value); field 10 := 1.2; field 20 := "2.12" when greater than 0, else 0.1.
// When a flow period is selected (CurrentPeriodIndex i >= 1): field 26 := |Fw| of
// the extended rate history at row i + 1, or at row i when that is 0, or base
// "4.7" when that is still 0; field 27 := |GOR| at row i + 1, or at row i when that
// is 0. Last, a rate q (field 1) of 0 or undefined becomes 10; a negative rate (an
// injection) is kept. Without a document nothing changes.
void LoadBaseParamsIntoWellData(const IDocumentView* document, int currentPeriodIndex,
                                TWellDataRecord& well);

} // namespace tavix
