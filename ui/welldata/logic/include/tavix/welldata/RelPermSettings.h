#pragma once
// Relative permeability without widgets: the power-law parameters of the three
// two-phase systems ("相渗曲线参数设置"), which systems a fluid kind shows, the
// curves on the 23-point saturation grid and the three-phase table through the
// property requests, the settings text that the pseudo-pressure builders read
// back, and the rules of the hand-entered oil-water table ("相对渗透率曲线").

#include "tavix/core/ArrayTypes.h"
#include "tavix/welldata/CalcStop.h"
#include "tavix/welldata/SettingsText.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TdmModel;

// The two-phase systems, in page order; the value is the request kind of
// CalcRelPermTable.
enum class TRelPermPair : int { OilWater = 0, GasWater = 1, OilGas = 2 };
inline constexpr int RelPermPairCount = 3;
inline constexpr std::size_t RelPermGridSize = 23;

// One field of a system: its label, default, key in the settings text and key
// of the property request.
struct TRelPermFieldInfo {
    const char* Label;
    double Default;
    const char* JsonKey;
    const char* RequestKey;
};
struct TRelPermPairInfo {
    TRelPermPair Pair;
    const char* JsonName;    // "OilWater" ...
    const char* PageCaption; // "油水两相" ...
    const char* ChartCaption;
    const char* BottomTitle;
    const char* Curve1; // the title the first curve (DATA1) is drawn with
    const char* Curve2;
    double Extrapolation;
    // In the page's order, top to bottom (the order of the settings text).
    std::array<TRelPermFieldInfo, 6> Fields;
    // The request's keys in its order: the connate and residual end points, the
    // first and second maximum, the first and second exponent.
    std::array<const char*, 6> RequestKeys;
};
const TRelPermPairInfo& RelPermPairInfo(TRelPermPair pair);

// The six values of a system, in the order of its fields.
using TRelPermParams = std::array<double, 6>;
TRelPermParams DefaultRelPermParams(TRelPermPair pair);
// The values in the request's order, each field going to the request key of its
// own name.
TRelPermParams RequestOrder(TRelPermPair pair, const TRelPermParams& params);

// The systems a fluid kind shows: 3 oil-gas only, 4 oil-water only, 7 gas-water
// only, any other kind oil-water and oil-gas (and then the three-phase table).
std::vector<TRelPermPair> RelPermPairsOf(int fluidKind);
bool HasThreePhaseTable(int fluidKind);
// The page shown first: oil-gas for kind 3, gas-water for kind 7, else oil-water.
TRelPermPair FirstRelPermPair(int fluidKind);

struct TRelPermCurves {
    TaryDouble Data1, Data2; // the first and second relative permeability per grid point
    bool operator==(const TRelPermCurves&) const = default;
};

struct TRelPermSettings {
    std::array<TRelPermParams, RelPermPairCount> Params{
        DefaultRelPermParams(TRelPermPair::OilWater), DefaultRelPermParams(TRelPermPair::GasWater),
        DefaultRelPermParams(TRelPermPair::OilGas)};
    std::array<TRelPermCurves, RelPermPairCount> Curves;
    Tary2Double ThreePhase; // row i: Sg = S_i, column j: Sw = S_j
    TRelPermParams& operator[](TRelPermPair p) { return Params[static_cast<std::size_t>(p)]; }
    const TRelPermParams& operator[](TRelPermPair p) const {
        return Params[static_cast<std::size_t>(p)];
    }
    TRelPermCurves& CurvesOf(TRelPermPair p) { return Curves[static_cast<std::size_t>(p)]; }
    const TRelPermCurves& CurvesOf(TRelPermPair p) const {
        return Curves[static_cast<std::size_t>(p)];
    }
};

// The curves of a system over the grid (extrapolation 0 for oil-water and
// oil-gas, 1 for gas-water), one request per saturation. A failed request or a
// stop throws and gives no curves.
TRelPermCurves CalcRelPermCurves(TdmModel& dm, TRelPermPair pair, const TRelPermParams& params,
                                 const TaryDouble& grid, const std::function<bool()>& stop = {});
// The three-phase oil relative permeability: cell [i][j] for Sg = grid[i] and
// Sw = grid[j], from the oil-gas and oil-water parameters.
Tary2Double CalcThreePhaseTable(TdmModel& dm, const TRelPermParams& oilGas,
                                const TRelPermParams& oilWater, const TaryDouble& grid,
                                const std::function<bool()>& stop = {});

// The settings text of the systems a fluid kind shows: per system its six values
// and "DATA1"/"DATA2" (23 values each), and "OilGasWater" (23 rows of 23) when
// the kind has the three-phase table. Every curve must be computed.
std::string RelPermJson(const TRelPermSettings& s, int fluidKind);
// The settings of a stored text for a fluid kind: the object of each shown
// system that the text holds (six numbers, two lists of 23); a system without
// its object keeps the defaults, objects of other systems are left out. A
// present object with a wrong member, or an "OilGasWater" that is not 23 rows of
// 23 numbers, refuses the whole text.
TRestored<TRelPermSettings> RestoreRelPerm(std::string_view text, int fluidKind);

// ---- The hand-entered oil-water table: Sw, Krw, Kro per row.

inline constexpr std::size_t RelPermTableMaxRows = 20;
// A cell value is accepted from 0 to 1, both included.
bool IsRelPermCellValue(double value);
// Whether one more row may be added.
bool CanAddRelPermRow(std::size_t rows);

} // namespace tavix
