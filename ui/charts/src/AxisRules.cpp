/*
 * Works out the numbers behind a plot's axes: bounds that hold the data, tick steps, a base for
 * log axes, equal scales and the bottom caption. The functions keep no state of their own and hand
 * results back by value or through out parameters. A tick scale is asked of a label source first,
 * through RequestTickScale, and computed by NativeTickScale when there is no source or its answer
 * does not pass the checks.
 */
#include "tavix/ui/charts/AxisRules.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

// Relative comparison with an absolute floor of 1e-12, so that values near zero can still match.
// For 1e6 the tolerance is 1e-6, so 1000000 and 1000000.0000005 count as the same.
bool SameAxisValue(double a, double b) {
    const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    return std::fabs(a - b) <= tolerance;
}

// Widens a range on one side to take in a line's end, unless that would more than double it. For 0
// to 10 and an end at 12, the line reaches 2 beyond, the margin is 5% of 12, and the maximum
// becomes 12.6. An end at 21 lies 11 beyond, more than the span of 10, and leaves the range as it
// was.
TAxisBounds RangeHoldingLineEnd(double lower, double upper, double end) {
    const double span = upper - lower;
    TAxisBounds b{lower, upper, 0};
    // The negated test also turns away a NaN span, which a plain span <= 0 would let through.
    if (!std::isfinite(end) || !(span > 0) || (end >= lower && end <= upper)) {
        return b;
    }
    const double beyond = end > upper ? end - upper : lower - end;
    if (beyond > span) {
        return b;
    }
    const double margin = 0.05 * (span + beyond);
    if (end > upper) {
        b.Maximum = end + margin;
    } else {
        b.Minimum = end - margin;
    }
    return b;
}

// Sorts the bounds, clamps them to the limit and keeps them at least 1e-9 of the larger magnitude
// apart. Two bounds of 5 become 5 - 2.5e-9 and 5 + 2.5e-9. NaN or infinity gives no bounds at all.
std::optional<TAxisBounds> HoldableAxisBounds(double minimum, double maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) {
        return std::nullopt;
    }
    constexpr double kLimit = 1e249;
    TAxisBounds b;
    b.Minimum = std::clamp(std::min(minimum, maximum), -kLimit, kLimit);
    b.Maximum = std::clamp(std::max(minimum, maximum), -kLimit, kLimit);
    const double least = 1e-9 * std::max(std::fabs(b.Minimum), std::fabs(b.Maximum));
    if (b.Maximum - b.Minimum < least) {
        const double middle = b.Minimum / 2 + b.Maximum / 2;
        b.Minimum = middle - least / 2;
        b.Maximum = middle + least / 2;
    }
    return b;
}

// Equal bounds would give an axis without width, so they are opened up to or around zero: 7 and 7
// give 0 to 14, -3 and -3 give -6 to 0, and 0 and 0 give -1 to 1.
TAxisBounds AxisRangeRule(int labelCount, double minimum, double maximum) {
    TAxisBounds b;
    if (!SameAxisValue(minimum, maximum)) {
        b.Minimum = minimum;
        b.Maximum = maximum;
    } else if (SameAxisValue(maximum, 0)) {
        b.Minimum = -1;
        b.Maximum = 1;
    } else if (maximum > 0) {
        b.Minimum = 0;
        b.Maximum = 2 * maximum;
    } else {
        b.Minimum = 2 * minimum;
        b.Maximum = 0;
    }
    if (labelCount >= 1) {
        // labelCount divides as a number of intervals: 0 to 14 with 7 gives steps of 2. Below 1
        // the increment keeps its default, which also avoids dividing by zero.
        b.Increment = (b.Maximum - b.Minimum) / labelCount;
    }
    return b;
}

// Lowers a value slightly without taking a positive one below zero: 5 gives 4.99, 0.005 stays as
// it is, and -1 gives -1.001.
double AxisMarginRule(double v) {
    if (v < 0) {
        return v - 0.001;
    }
    if (v < 0.01) {
        return v;
    }
    return v - 0.01;
}

// Returns 0 when no base fits: the minimum is not positive, the range is empty or reversed, or the
// result is not above 2.
double LogAxisBaseFor(double minimum, double maximum, bool tenthAboveHundredOnly) {
    if (!(minimum > 0) || !(maximum > minimum)) {
        return 0;
    }
    double v = LogAxisLowerBound(std::sqrt(LogAxisUpperBound(std::sqrt(maximum / minimum))));
    // The flag matters just at v equal to 100, which is divided down to 10 when it is false and
    // kept when it is true.
    if (tenthAboveHundredOnly ? v > 100 : v >= 100) {
        v /= 10;
    }
    return v > 2 ? v : 0;
}

bool ComputeEqualScale(const TEqualScaleInput& in, TEqualScaleResult& out) {
    out = {};
    if (!(in.BottomPixels > 0) || !(in.LeftPixels > 0)) {
        return false;
    }
    // A bound <= 0 (no positive value seen) contributes 0 instead of its logarithm.
    const auto logOf = [](double v, double base) {
        return v > 0 ? std::log(v) / std::log(base) : 0.0;
    };
    const double dx = in.Logarithmic ? logOf(in.XMax, in.BottomBase) - logOf(in.XMin, in.BottomBase)
                                     : in.XMax - in.XMin;
    const double dy = in.Logarithmic ? logOf(in.YMax, in.LeftBase) - logOf(in.YMin, in.LeftBase)
                                     : in.YMax - in.YMin;
    if (dx == 0 || dy == 0 || !std::isfinite(dx) || !std::isfinite(dy)) {
        return false;
    }
    // Pixels per axis unit. With 400 pixels over 4 units at the bottom and 300 over 1 on the left,
    // px is 100 and py 300; the left axis then has to span 300 / 100 = 3 units, so widen adds 1 at
    // each end.
    const double px = in.BottomPixels / dx;
    const double py = in.LeftPixels / dy;
    // The coarser axis widens about the data's centre to the other's scale.
    const auto widen = [&](double low, double high, double span, double pixels, double perUnit,
                           double base, double& outMin, double& outMax) {
        const double pad = (pixels / perUnit - span) / 2;
        // On log axes the span and pad are in powers of the base, so the pad is added to the
        // logarithm and raised back.
        if (in.Logarithmic) {
            outMax = std::pow(base, logOf(high, base) + pad);
            outMin = std::pow(base, logOf(low, base) - pad);
        } else {
            outMax = high + pad;
            outMin = low - pad;
        }
    };
    if (px < py) {
        out.Left = true;
        widen(in.YMin, in.YMax, dy, in.LeftPixels, px, in.LeftBase, out.LeftMin, out.LeftMax);
    } else if (px > py) {
        out.Bottom = true;
        widen(in.XMin, in.XMax, dx, in.BottomPixels, py, in.BottomBase, out.BottomMin,
              out.BottomMax);
    }
    // Equal scales also succeed, with neither Left nor Right-hand counterpart Bottom set, so
    // callers have to look at the flags before using the bounds.
    return true;
}

// ---- Tick labels ------------------------------------------------------------

bool TPythonTickLabels::GetTickLabel(int minNum, int maxNum, double lo, double hi, double& xmin,
                                     double& xmax, int& num) {
    TdmModel* model = Model_ ? Model_ : TdmModel::Instance();
    return model != nullptr && model->CallGetTickLabel(minNum, maxNum, lo, hi, xmin, xmax, num);
}

TTickScale NativeTickScale(int minNum, int maxNum, double lo, double hi) {
    TTickScale scale;
    scale.Minimum = std::min(lo, hi);
    scale.Maximum = std::max(lo, hi);
    scale.Count = 5;
    minNum = std::max(minNum, 1);
    maxNum = std::max(maxNum, minNum);
    const double range = scale.Maximum - scale.Minimum;
    if (!std::isfinite(range) || !(range > 0)) {
        return scale;
    }
    const int decade = static_cast<int>(std::floor(std::log10(range)));
    double bestMargin = std::numeric_limits<double>::infinity();
    int bestCount = 0;
    for (int n = decade - 2; n <= decade; ++n) {
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * std::pow(10.0, n);
            const double low = std::floor(scale.Minimum / step) * step;
            const double high = std::ceil(scale.Maximum / step) * step;
            const long count = std::lround((high - low) / step);
            if (count < minNum || count > maxNum) {
                continue;
            }
            const double margin = (scale.Minimum - low) + (high - scale.Maximum);
            // Margins within 1e-12 of the range count as a tie, so rounding noise does not decide;
            // the tie goes to the count nearer to 5.
            const bool better = margin < bestMargin - 1e-12 * range ||
                                (margin <= bestMargin + 1e-12 * range &&
                                 std::labs(count - 5) < std::abs(bestCount - 5));
            if (better) {
                bestMargin = margin;
                bestCount = static_cast<int>(count);
                scale.Count = bestCount;
                scale.Minimum = low;
                scale.Maximum = high;
            }
        }
    }
    if (bestCount == 0) {
        scale.Minimum = std::min(lo, hi);
        scale.Maximum = std::max(lo, hi);
        scale.Count = 5;
    }
    return scale;
}

TTickScale RequestTickScale(ITickLabelSource* source, int minNum, int maxNum, double lo,
                            double hi) {
    if (source != nullptr) {
        // NaN beforehand makes the check below fail for a source that reports success without
        // writing its limits.
        double xmin = std::numeric_limits<double>::quiet_NaN();
        double xmax = xmin;
        int num = 0;
        if (source->GetTickLabel(minNum, maxNum, lo, hi, xmin, xmax, num) && std::isfinite(xmin) &&
            std::isfinite(xmax) && xmin <= xmax && num >= 1) {
            return {xmin, xmax, num, true};
        }
    }
    return NativeTickScale(minNum, maxNum, lo, hi);
}

// ---- Captions ---------------------------------------------------------------

std::string StripProducingTimeSuffix(std::string_view text) {
    // Only the suffix BottomAxisCaption adds: a title that itself begins with
    // "(tp" (the Horner ratio's) keeps it.
    for (std::string_view suffix : {"(tp = ", "(tpn = "}) {
        const size_t at = text.rfind(suffix);
        if (at != std::string_view::npos)
            return std::string(text.substr(0, at));
    }
    return std::string(text);
}

// Strips an earlier suffix first, so a caption can be passed through again when the time changes
// without collecting a second one. The suffix needs both the period id and the period type to
// match.
std::string BottomAxisCaption(std::string_view title, const TProducingTimeCaption& state) {
    std::string caption = StripProducingTimeSuffix(title);
    const bool period = state.CurrentPeriodId == 2 || state.CurrentPeriodId == 5;
    const bool type = state.CurrentPeriodType == 2 || state.CurrentPeriodType == 4;
    if (period && type) {
        caption += state.LiquidType == 2 ? "(tpn = " : "(tp = ";
        caption += FormatNumber(4, state.ProducingTime) + ")";
    }
    return caption;
}

} // namespace tavix
