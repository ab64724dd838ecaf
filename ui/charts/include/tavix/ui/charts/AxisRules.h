#pragma once
// The numbers behind the axes of the analysis plots, without any chart: the rule
// that turns a minimum, a maximum and a label count into axis bounds and an
// increment, the margin and logarithmic-base rules of the plot classes, equal
// scaling of two axes, and the tick-label request with its own fallback.

#include "tavix/core/StraightLine.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class TdmModel;

// Two values are the same for the axis rules when |a - b| <= max(min(|a|, |b|) *
// 1e-12, 1e-12).
bool SameAxisValue(double a, double b);

struct TAxisBounds {
    double Minimum = 0;
    double Maximum = 0;
    double Increment = 0; // 0: the increment is left as it was
};

// The axis range rule: [min, max] when the two differ; equal values give [-1, 1]
// at zero, [0, 2v] for v > 0 and [2v, 0] for v < 0, so that an axis never has
// zero width. Increment = (maximum - minimum) / labelCount; a label count below
// 1 leaves the increment as it was (Increment 0).
TAxisBounds AxisRangeRule(int labelCount, double minimum, double maximum);

// The bounds an axis can hold, or nothing for bounds that are not finite (the
// axis then keeps the range it has): each within +-1e249 (inside the drawing's
// limit), and a width of at least 1e-9 of the larger bound, widened around the
// middle (ticks a step apart at 1e17 would be the same double).
std::optional<TAxisBounds> HoldableAxisBounds(double minimum, double maximum);

// The minimum of a linear analysis axis around data starting at v: v - 0.001
// when v < 0, v when 0 <= v < 0.01, v - 0.01 from 0.01 on.
double AxisMarginRule(double v);

// The value axis [lower, upper] widened to hold a fitted line's end at the plot's
// right edge (a Horner or superposition line's p*, read at the ratio 1), with a
// twentieth of the new span beyond it; unchanged when the end lies inside, is
// not finite, or would more than double the span (a steep line leaves the data
// readable and runs out of the plot).
TAxisBounds RangeHoldingLineEnd(double lower, double upper, double end);

// The label spacing of a logarithmic axis over [minimum, maximum]:
// v = LogAxisLowerBound(sqrt(LogAxisUpperBound(sqrt(maximum / minimum)))), divided
// by 10 from 100 on (above 100 only, when tenthAboveHundredOnly); the result is v
// when v > 2 and 0 (leave the base as it was) otherwise. Eight decades give 10, or
// 100 when tenthAboveHundredOnly.
double LogAxisBaseFor(double minimum, double maximum, bool tenthAboveHundredOnly = false);

// The label settings of the linear axes, held for the run: the "AxiesLabel" keys
// of ChartConfig.ini, LeftCount and BottomCount less one, LeftFormat and
// BottomFormat (number patterns of FormatFloatPattern).
struct TAxisLabelSettings {
    int Left = 4;
    int Bottom = 6;
    std::string LeftFormat = "0.00";
    std::string BottomFormat = "0.00";

    // Label intervals of the range rules: L - 1 when L >= 2, else 4 (left); B - 1
    // when B >= 2, else 5 (bottom).
    int LeftIntervals() const { return Left >= 2 ? Left - 1 : 4; }
    int BottomIntervals() const { return Bottom >= 2 ? Bottom - 1 : 5; }
    friend bool operator==(const TAxisLabelSettings&, const TAxisLabelSettings&) = default;
};

// Equal scaling of the bottom and left axes (one unit, or one decade, the same
// length in pixels on both). The data extents are the smallest and largest
// positive values; Logarithmic says whether both axes are logarithmic (with the
// bases given), else both are linear.
struct TEqualScaleInput {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    double BottomPixels = 0, LeftPixels = 0;
    bool Logarithmic = false;
    double BottomBase = 10, LeftBase = 10;
};
struct TEqualScaleResult {
    bool Bottom = false; // the bottom axis is to become [BottomMin, BottomMax]
    bool Left = false;   // the left axis is to become [LeftMin, LeftMax]
    double BottomMin = 0, BottomMax = 0, LeftMin = 0, LeftMax = 0;
};
// False when the axes cannot be scaled (a pixel length or a data span of 0);
// otherwise true, with the coarser axis widened about the data's centre (neither
// when both scales agree already).
bool ComputeEqualScale(const TEqualScaleInput& in, TEqualScaleResult& out);

// The extents of data points: points 0..n-1 of point(i) -> {x, y} widen
// [xMin, xMax] x [yMin, yMax]; with start, the first point sets them first (the
// chart windows start from their first series and widen by the measured ones).
template <typename TPointAt>
void WidenExtents(int n, TPointAt point, bool start, double& xMin, double& xMax, double& yMin,
                  double& yMax) {
    for (int i = 0; i < n; ++i) {
        const auto [x, y] = point(i);
        if (start && i == 0) {
            xMin = xMax = x;
            yMin = yMax = y;
            continue;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
}

// ---- Tick labels ------------------------------------------------------------

// A rounded axis range with its number of label intervals.
struct TTickScale {
    double Minimum = 0;
    double Maximum = 0;
    int Count = 5;
    bool FromRequest = false; // false: the native fallback made it
};

// Where the rounded axis ranges come from: the program asks the Python module
// through TdmModel; a test may give a fake runner's model.
class ITickLabelSource {
public:
    virtual ~ITickLabelSource() = default;
    // True with the answer for the data range lo..hi and minNum..maxNum label
    // intervals; false when no answer came (the outputs are then untouched).
    virtual bool GetTickLabel(int minNum, int maxNum, double lo, double hi, double& xmin,
                              double& xmax, int& num) = 0;
};

// The request through a TdmModel (nullptr: the program's one instance, when there
// is one).
class TPythonTickLabels : public ITickLabelSource {
public:
    explicit TPythonTickLabels(TdmModel* model = nullptr) : Model_(model) {}
    bool GetTickLabel(int minNum, int maxNum, double lo, double hi, double& xmin, double& xmax,
                      int& num) override;

private:
    TdmModel* Model_;
};

// The scale of the native fallback: lo..hi (either order) rounded outward to a
// step of 1, 2, 2.5 or 5 times a power of ten that gives between minNum and maxNum
// intervals (the least empty margin, then the count nearest 5); the data extents
// with 5 intervals when no such step exists or the range is empty or not finite.
TTickScale NativeTickScale(int minNum, int maxNum, double lo, double hi);

// The scale of an axis that is to show lo..hi: the source's answer when it gives
// one with finite bounds in order and at least one interval; the native scale
// otherwise (also without a source). Never uninitialised bounds.
TTickScale RequestTickScale(ITickLabelSource* source, int minNum, int maxNum, double lo, double hi);

// ---- Captions ---------------------------------------------------------------

// The text without the producing-time suffix "(tp = …)" or "(tpn = …)" that
// BottomAxisCaption adds; a title that itself begins with "(tp" keeps it.
std::string StripProducingTimeSuffix(std::string_view text);

// What a bottom-axis title carries about the producing time.
struct TProducingTimeCaption {
    int CurrentPeriodId = -1;
    int CurrentPeriodType = 0;
    int LiquidType = 0;       // 2: gas, which writes "tpn"
    double ProducingTime = 0; // h
};
// StripProducingTimeSuffix(title), then, for period 2 or 5 of type 2 or 4,
// "(tp = <time with 4 decimals>)" appended ("(tpn = ...)" for gas).
std::string BottomAxisCaption(std::string_view title, const TProducingTimeCaption& state);

// ---- Marks tip --------------------------------------------------------------

// The radius of investigation: RadiusOfInvestigation of tavix/core/StraightLine.h.

} // namespace tavix
