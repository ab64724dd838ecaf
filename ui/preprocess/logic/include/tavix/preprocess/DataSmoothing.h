#pragma once
// Smoothing of the current flow period's pressures along one Bezier curve whose
// control points are the period's measured points ("数据光滑处理"), without
// widgets.
//
// The curve is sampled at u = 0, s, 2s, ... below 1 (accumulated in double
// precision); the point at u weights control point k (k = 1..n) by
// C(n-1, k-1) u^(n-k) (1-u)^(k-1), so u = 0 gives the last control point. Short
// periods are sampled by de Casteljau's scheme in one working row per coordinate
// (memory grows with n, not n^2); long periods by the same sum with the
// binomial weights formed by their ratio from the largest one outwards, which
// agrees with de Casteljau to rounding and costs far less than its n^2 blends.

#include "tavix/core/ArrayTypes.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tavix {

struct TSmoothingPoint {
    double Time = 0;
    double Pressure = 0;
};

// Progress of a long run (samples done, samples in all); returning false stops
// the run, which then gives nothing.
using TSmoothProgress = std::function<bool(int done, int total)>;

// The periods from this point count on are sampled by the weight sum.
inline constexpr int SmoothingSumFromPoints = 256;

// The curve point at u of the control points by de Casteljau's scheme (weight u
// on the lower index) and by the weight sum; both need at least one point.
TSmoothingPoint BezierPointDeCasteljau(const std::vector<TSmoothingPoint>& control, double u);
TSmoothingPoint BezierPointSum(const std::vector<TSmoothingPoint>& control, double u);

// The samples at u = 0, s, 2s, ... below 1, sorted by time (each keeps its
// pressure). Nothing for no control point, s outside 0 < s < 1, or a stop.
std::optional<std::vector<TSmoothingPoint>>
SampleSmoothingCurve(const std::vector<TSmoothingPoint>& control, double s,
                     const TSmoothProgress& progress = {});

// The pressure history written back from the sorted samples: points before
// startTime or after the last sample keep the backup's pressures; the others take
// the straight line through the samples around them (the first two before the
// first sample). Times and the point count stay. Arrays from index 1.
TTestDataRecord WriteBackSmoothed(const TTestDataRecord& backup, double startTime,
                                  const std::vector<TSmoothingPoint>& samples);

// One smoothing run: the control points are the period's points (T, P from
// index 1, count n), the result is the backup history with the span rewritten.
// Nothing for an empty period, a bad s or a stop.
std::optional<TTestDataRecord>
SmoothPressureHistory(const TTestDataRecord& backup, double startTime,
                      const TaryDouble& periodTimes, const TaryDouble& periodPressures, int n,
                      double s, const TSmoothProgress& progress = {});

// The coefficient typed in the edit: 0 < s < 1. An empty text gives the key
// "message152", anything else outside the range "message286".
struct TSmoothingCoefficient {
    std::optional<double> Value;
    const char* MessageKey = nullptr;
};
TSmoothingCoefficient ReadSmoothingCoefficient(std::string_view text);

} // namespace tavix

namespace tavix {

class TAnalysisDataManager;

// The smoothing dialog's state: the backup of the pressure history taken when
// the dialog opens, runs that smooth the current period further, and restore.
// A run is taken in three steps so that the work can go to a worker: Input on
// the window's thread, SmoothPressureHistory anywhere, Apply on the window's
// thread again.
class TDataSmoothingLogic {
public:
    using TRecompute = std::function<bool(double startTime, double startPressure)>;

    TDataSmoothingLogic(TAnalysisDataManager& data, TRecompute recompute);

    struct TInput {
        TTestDataRecord Backup;
        double StartTime = 0;
        TaryDouble Times, Pressures;
        int Count = 0;
        double Coefficient = 0.001;
    };
    // The current period's points and the backup; nothing for an empty period.
    std::optional<TInput> Input(double coefficient) const;
    static std::optional<TTestDataRecord> Run(const TInput& input,
                                              const TSmoothProgress& progress = {});
    // The smoothed history replaces the current one; the period is computed again
    // with its start point kept.
    void Apply(TTestDataRecord smoothed);
    // The backup again, the start point kept.
    void Restore();
    // Whether the history differs from the backup (a run shown and not restored).
    bool Changed() const { return Changed_; }
    const TTestDataRecord& Backup() const { return Backup_; }

private:
    void Recompute();
    TAnalysisDataManager& Data_;
    TRecompute Recompute_;
    TTestDataRecord Backup_;
    double StartTime_ = 0;
    double StartPressure_ = 0;
    bool Changed_ = false;
};

} // namespace tavix
