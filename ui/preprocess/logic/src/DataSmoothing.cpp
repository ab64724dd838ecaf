/*
 * Smooths a pressure history by taking the points of the analysed period as control points of one
 * Bezier curve, sampling it, and reading new pressures off the samples at the recorded times.
 * TDataSmoothingLogic drives this in three steps: Input gathers the values, Run computes from them
 * without touching the document data, and Apply stores the result and recomputes the period. The
 * history, start time and start pressure held at construction are the base of each run and what
 * Restore puts back.
 */
#include "tavix/preprocess/DataSmoothing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tavix {

// The control points must not be empty. The weight u goes to the earlier point, so the curve runs
// backwards: u = 0 gives the last control point and u = 1 the first. With two points at times 0
// and 10, u = 0.25 gives time 0.25 * 0 + 0.75 * 10 = 7.5.
TSmoothingPoint BezierPointDeCasteljau(const std::vector<TSmoothingPoint>& control, double u) {
    // One row, blended in place: after level L the row's first n-L entries hold
    // level L+1.
    std::vector<TSmoothingPoint> row(control);
    const double v = 1.0 - u;
    for (std::size_t len = row.size(); len > 1; --len) {
        for (std::size_t j = 0; j + 1 < len; ++j) {
            row[j].Time = u * row[j].Time + v * row[j + 1].Time;
            row[j].Pressure = u * row[j].Pressure + v * row[j + 1].Pressure;
        }
    }
    return row.front();
}

TSmoothingPoint BezierPointSum(const std::vector<TSmoothingPoint>& control, double u) {
    const int n = static_cast<int>(control.size());
    // Returning here for u = 0 also keeps the division p / u below from dividing by zero.
    if (n == 1 || u <= 0.0) {
        return control.back();
    }
    // Zero-based i = k-1: weight C(n-1, i) (1-u)^i u^(n-1-i), the binomial
    // distribution with n-1 trials and success 1-u. From its largest weight
    // (taken as 1) the others follow by their ratio, and the sum divides out, so
    // nothing overflows and no weight needs a power of a small number.
    const int trials = n - 1;
    const double p = 1.0 - u;
    // Five points and u = 0.25 give trials = 4, p = 0.75 and floor(5 * 0.75) = 3, so the walk
    // starts at control[3]. The clamp is for p so near 1 that the product reaches trials + 1, one
    // past the last index.
    const int mode = std::clamp(static_cast<int>(std::floor((trials + 1) * p)), 0, trials);
    const double up = p / u;   // w[i+1] / w[i] = (trials - i) / (i + 1) * up
    const double down = u / p; // w[i-1] / w[i] = i / (trials - i + 1) * down
    constexpr double negligible = 1e-20;
    double sum = 1.0;
    double t = control[mode].Time;
    double pr = control[mode].Pressure;
    double w = 1.0;
    // Weights only shrink going away from the largest one, so once one is negligible the rest on
    // that side can be dropped too.
    for (int i = mode; i < trials && w > negligible; ++i) {
        w *= (trials - i) / (i + 1.0) * up;
        sum += w;
        t += w * control[i + 1].Time;
        pr += w * control[i + 1].Pressure;
    }
    w = 1.0;
    for (int i = mode; i > 0 && w > negligible; --i) {
        w *= i / (trials - i + 1.0) * down;
        sum += w;
        t += w * control[i - 1].Time;
        pr += w * control[i - 1].Pressure;
    }
    return {t / sum, pr / sum};
}

std::optional<std::vector<TSmoothingPoint>>
SampleSmoothingCurve(const std::vector<TSmoothingPoint>& control, double s,
                     const TSmoothProgress& progress) {
    // Written as a negated range so that NaN is refused as well; a step of 0 would never end the
    // loops below.
    if (control.empty() || !(s > 0.0 && s < 1.0)) {
        return std::nullopt;
    }
    const bool bySum = static_cast<int>(control.size()) >= SmoothingSumFromPoints;
    // Counted with the same additions as the sampling loop, because rounding can add a step: s =
    // 0.1 gives 11 samples, not 10, as ten additions stop just short of 1.
    int total = 0;
    for (double u = 0.0; u < 1.0; u += s) {
        ++total;
    }
    std::vector<TSmoothingPoint> samples;
    samples.reserve(total);
    for (double u = 0.0; u < 1.0; u += s) {
        samples.push_back(bySum ? BezierPointSum(control, u) : BezierPointDeCasteljau(control, u));
        if (progress && !progress(static_cast<int>(samples.size()), total)) {
            return std::nullopt;
        }
    }
    // Sampling starts at the last control point, so the times come out roughly descending, while
    // WriteBackSmoothed searches them in ascending order.
    std::stable_sort(
        samples.begin(), samples.end(),
        [](const TSmoothingPoint& a, const TSmoothingPoint& b) { return a.Time < b.Time; });
    return samples;
}

namespace {

// The pressure at t on the straight line through samples a and b; a zero time
// step counts as 1e-6.
double OnLine(const TSmoothingPoint& a, const TSmoothingPoint& b, double t) {
    double dt = a.Time - b.Time;
    if (dt == 0.0) {
        dt = 1e-6;
    }
    // Also extends the line beyond a and b, which WriteBackSmoothed uses for times before the
    // first sample.
    return a.Pressure - (a.Pressure - b.Pressure) * (a.Time - t) / dt;
}

} // namespace

TTestDataRecord WriteBackSmoothed(const TTestDataRecord& backup, double startTime,
                                  const std::vector<TSmoothingPoint>& samples) {
    TTestDataRecord out = backup;
    const std::size_t m = samples.size();
    if (m == 0) {
        return out;
    }
    const double first = samples.front().Time;
    const double last = samples.back().Time;
    for (int j = 1; j <= backup.Count; ++j) {
        const double t = backup.Time[j];
        // Points before the start time or after the last sample keep their backup pressure.
        if (t < startTime || t > last) {
            continue;
        }
        // A single sample has no second point for a line, so its pressure is used as it is.
        if (m == 1) {
            out.Value[j] = samples.front().Pressure;
        } else if (t < first) {
            out.Value[j] = OnLine(samples[0], samples[1], t);
        } else {
            // The last pair k, k+1 with t(k) <= t <= t(k+1).
            const auto after =
                std::upper_bound(samples.begin(), samples.end(), t,
                                 [](double x, const TSmoothingPoint& s) { return x < s.Time; });
            // Here t >= first, so the search result is past the beginning and the subtraction
            // cannot wrap. For t equal to the last time the search gives the end, and the minimum
            // steps back to the final pair: with 4 samples, 3 becomes 2.
            const std::size_t k = std::min<std::size_t>(after - samples.begin() - 1, m - 2);
            out.Value[j] = OnLine(samples[k], samples[k + 1], t);
        }
    }
    return out;
}

std::optional<TTestDataRecord> SmoothPressureHistory(const TTestDataRecord& backup,
                                                     double startTime,
                                                     const TaryDouble& periodTimes,
                                                     const TaryDouble& periodPressures, int n,
                                                     double s, const TSmoothProgress& progress) {
    // The period arrays are used from index 1 to n, so each needs at least n + 1 entries.
    if (n < 1 || periodTimes.size() <= static_cast<std::size_t>(n) ||
        periodPressures.size() <= static_cast<std::size_t>(n)) {
        return std::nullopt;
    }
    std::vector<TSmoothingPoint> control(n);
    for (int k = 1; k <= n; ++k) {
        control[k - 1] = {periodTimes[k], periodPressures[k]};
    }
    const auto samples = SampleSmoothingCurve(control, s, progress);
    if (!samples) {
        return std::nullopt;
    }
    return WriteBackSmoothed(backup, startTime, *samples);
}

TSmoothingCoefficient ReadSmoothingCoefficient(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return {std::nullopt, "message152"};
    }
    double s = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), s);
    // The whole text must be a number: "0.05x" and "0,05" are refused because parsing stops before
    // the end.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(s > 0.0 && s < 1.0)) {
        return {std::nullopt, "message286"};
    }
    return {s, nullptr};
}

} // namespace tavix

#include "tavix/document/AnalysisDataManager.h"

namespace tavix {

TDataSmoothingLogic::TDataSmoothingLogic(TAnalysisDataManager& data, TRecompute recompute)
    : Data_(data), Recompute_(std::move(recompute)), Backup_(data.PressureHistory),
      StartTime_(data.FirstPointX), StartPressure_(data.FirstPointY) {}

// The history comes from the backup, so a second run does not start from smoothed values, but the
// control points are those of the period as it stands now.
std::optional<TDataSmoothingLogic::TInput> TDataSmoothingLogic::Input(double coefficient) const {
    const TData& period = Data_.PeriodData;
    if (period.Count < 1 || period.T.size() <= static_cast<std::size_t>(period.Count) ||
        period.P.size() <= static_cast<std::size_t>(period.Count)) {
        return std::nullopt;
    }
    return TInput{Backup_, StartTime_, period.T, period.P, period.Count, coefficient};
}

std::optional<TTestDataRecord> TDataSmoothingLogic::Run(const TInput& input,
                                                        const TSmoothProgress& progress) {
    return SmoothPressureHistory(input.Backup, input.StartTime, input.Times, input.Pressures,
                                 input.Count, input.Coefficient, progress);
}

void TDataSmoothingLogic::Recompute() {
    if (Recompute_) {
        Recompute_(StartTime_, StartPressure_);
    }
    // Written back after the callback, so the start point stays the one from construction whatever
    // the callback sets.
    Data_.FirstPointX = StartTime_;
    Data_.FirstPointY = StartPressure_;
}

void TDataSmoothingLogic::Apply(TTestDataRecord smoothed) {
    Data_.PressureHistory = std::move(smoothed);
    // An exact comparison of the values: smoothing that alters no pressure does not count as a
    // change.
    Changed_ = Data_.PressureHistory.Value != Backup_.Value;
    Recompute();
}

void TDataSmoothingLogic::Restore() {
    Data_.PressureHistory = Backup_;
    Changed_ = false;
    Recompute();
}

} // namespace tavix
