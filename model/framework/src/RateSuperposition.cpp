// The superposition of a rate history that every road evaluates a model under a
// record's rates through: the direct sum of GeneralSuperposition, and its
// tabulated evaluation for long histories.

#include "tavix/model/Model.h"
#include "tavix/model/Superposition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double PointsPerDecade = 24;
constexpr double RankingPointsPerDecade = 8;

// Each point's tabulated terms: out[p] = the sum over its terms k of the eight
// weights w[8k + m] times grid[stencil[k] + m] (a term at its rate change's
// own time has weights 0), most of a tabulated evaluation's work. In four-wide
// vectors where the processor has AVX2 (tested once at run time), else in the
// generic x86-64 build's two-wide ones, or in four independent pairs; they
// differ in rounding only.
using TGather = void (*)(std::size_t points, const std::size_t* first, const std::uint32_t* stencil,
                         const double* w, const double* grid, double* out);

#if defined(__GNUC__) && defined(__x86_64__)
typedef double TTwo __attribute__((vector_size(16), aligned(8), may_alias));
typedef double TFour __attribute__((vector_size(32), aligned(8), may_alias));

void GatherTwoWide(std::size_t points, const std::size_t* first, const std::uint32_t* stencil,
                   const double* w, const double* grid, double* out) {
    for (std::size_t p = 0; p < points; ++p) {
        double sum = 0;
        for (std::size_t k = first[p]; k < first[p + 1]; ++k) {
            const TTwo* a = reinterpret_cast<const TTwo*>(w + 8 * k);
            const TTwo* y = reinterpret_cast<const TTwo*>(grid + stencil[k]);
            const TTwo v = (a[0] * y[0] + a[1] * y[1]) + (a[2] * y[2] + a[3] * y[3]);
            sum += v[0] + v[1];
        }
        out[p] = sum;
    }
}

__attribute__((target("avx2"))) void GatherFourWide(std::size_t points, const std::size_t* first,
                                                    const std::uint32_t* stencil, const double* w,
                                                    const double* grid, double* out) {
    for (std::size_t p = 0; p < points; ++p) {
        TFour sum = {};
        for (std::size_t k = first[p]; k < first[p + 1]; ++k) {
            const TFour* a = reinterpret_cast<const TFour*>(w + 8 * k);
            const TFour* y = reinterpret_cast<const TFour*>(grid + stencil[k]);
            sum += a[0] * y[0] + a[1] * y[1];
        }
        out[p] = (sum[0] + sum[2]) + (sum[1] + sum[3]);
    }
}

TGather ChosenGather() {
    return __builtin_cpu_supports("avx2") ? GatherFourWide : GatherTwoWide;
}
#else
void GatherPairs(std::size_t points, const std::size_t* first, const std::uint32_t* stencil,
                 const double* w, const double* grid, double* out) {
    for (std::size_t p = 0; p < points; ++p) {
        double sum = 0;
        for (std::size_t k = first[p]; k < first[p + 1]; ++k) {
            const double* a = w + 8 * k;
            const double* y = grid + stencil[k];
            sum += ((a[0] * y[0] + a[1] * y[1]) + (a[2] * y[2] + a[3] * y[3])) +
                   ((a[4] * y[4] + a[5] * y[5]) + (a[6] * y[6] + a[7] * y[7]));
        }
        out[p] = sum;
    }
}

TGather ChosenGather() {
    return GatherPairs;
}
#endif

void CheckRecord(const TTestDataRecord& history) {
    const auto needed = static_cast<std::size_t>(std::max(history.Count, 0)) + 1;
    if (history.Count < 0 || history.Time.size() < needed || history.Value.size() < needed) {
        throw std::invalid_argument("the rate history has " + std::to_string(history.Count) +
                                    " points but shorter time or rate arrays");
    }
}

} // namespace

void TRateSuperposition::Evaluate(TModel& model, const TWellDataRecord& well,
                                  const TTestDataRecord& history, std::span<const double> hours,
                                  std::span<double> out, const TGasShutInClock& clock) {
    CheckRecord(history);
    if (out.size() != hours.size()) {
        throw std::invalid_argument("the superposition needs one output a time");
    }
    const TTestDataRecord* h = &history;
    if (!clock.Identity()) {
        // The history and the times read on the clock: the rate changes count
        // from their own clock time.
        Clocked_.Count = history.Count;
        Clocked_.Time.assign(history.Time.begin(), history.Time.begin() + history.Count + 1);
        Clocked_.Value.assign(history.Value.begin(), history.Value.begin() + history.Count + 1);
        for (std::size_t i = 1; i < Clocked_.Time.size(); ++i) {
            Clocked_.Time[i] = clock(Clocked_.Time[i]);
        }
        ClockedHours_.resize(hours.size());
        std::transform(hours.begin(), hours.end(), ClockedHours_.begin(),
                       [&clock](double t) { return clock(t); });
        h = &Clocked_;
        hours = ClockedHours_;
    }
    LastTabulated_ =
        Tabulate_ && !model.UsesStorageScaledTime() && Tabulated(model, well, *h, hours, out);
    if (LastTabulated_ && (Ranking_ || Checked_)) {
        return; // a coarse grid is not for the check; a checked one needs no other
    }
    if (LastTabulated_) {
        // Once: the tabulated superposition must be the model's own.
        std::vector<double> direct(hours.size());
        Direct(model, well, *h, hours, direct);
        double scale = 0;
        double worst = 0;
        for (std::size_t i = 0; i < hours.size(); ++i) {
            scale = std::max(scale, std::abs(direct[i]));
            worst = std::max(worst, std::abs(direct[i] - out[i]));
        }
        Checked_ = true;
        if (!(worst <= 1e-4 * scale)) {
            Tabulate_ = false;
            LastTabulated_ = false;
            std::copy(direct.begin(), direct.end(), out.begin());
        }
        return;
    }
    Direct(model, well, *h, hours, out);
}

void TRateSuperposition::Direct(TModel& model, const TWellDataRecord& well,
                                const TTestDataRecord& history, std::span<const double> hours,
                                std::span<double> out) {
    const double tf = model.TimeFactor(well);
    const bool scaled = model.UsesStorageScaledTime();
    const double f = scaled ? tf / model.DimensionlessParams.GetItem(0).Value : tf;
    const TTestDataRecord period;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const double x = f * hours[i];
        // On storage-scaled time the model's PressureResponse is its table by
        // test kind and plot; the rate history's own sum is the general one.
        out[i] = scaled ? GeneralSuperposition(model, x, history, well)
                        : model.PressureResponse(1, 1, x, 1, history, period, well);
    }
}

bool TRateSuperposition::SameTerms(const TTestDataRecord& h, const TWellDataRecord& well,
                                   std::span<const double> hours) const {
    const auto rows = static_cast<std::size_t>(h.Count) + 1;
    return Terms_.Hours.size() == hours.size() && Terms_.HistoryTimes.size() == rows &&
           Terms_.Rate == std::abs(well.q()) &&
           std::equal(Terms_.HistoryTimes.begin(), Terms_.HistoryTimes.end(), h.Time.begin()) &&
           std::equal(Terms_.HistoryRates.begin(), Terms_.HistoryRates.end(), h.Value.begin()) &&
           std::equal(hours.begin(), hours.end(), Terms_.Hours.begin(),
                      [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::abs(b); });
}

// The terms of the general superposition of Superposition.h, in hours:
//   R(t) = pD(f t) Q[1]/|q| + sum over the history times T[i-1] < t of
//          pD(f (t - T[i-1])) (Q[i] - Q[i-1])/|q|.
void TRateSuperposition::BuildTerms(const TTestDataRecord& h, const TWellDataRecord& well,
                                    std::span<const double> hours) {
    const auto rows = static_cast<std::size_t>(h.Count) + 1;
    TTerms& t = Terms_;
    t.HistoryTimes.assign(h.Time.begin(), h.Time.begin() + static_cast<std::ptrdiff_t>(rows));
    t.HistoryRates.assign(h.Value.begin(), h.Value.begin() + static_cast<std::ptrdiff_t>(rows));
    t.Rate = std::abs(well.q());
    t.Hours.assign(hours.begin(), hours.end());
    t.First.clear();
    t.Elapsed.clear();
    t.LogElapsed.clear();
    t.Weights.clear();
    t.Shortest = std::numeric_limits<double>::infinity();
    t.Longest = 0;
    t.Positive = 0;
    t.Step = 0; // the terms' places on the grid to be found again
    t.AtChange.clear();
    std::size_t point = 0;
    const auto add = [&t, &point](double elapsed, double weight) {
        if (!(elapsed > 0)) {
            t.AtChange.emplace_back(point, t.Elapsed.size());
        }
        t.Elapsed.push_back(elapsed);
        t.LogElapsed.push_back(elapsed > 0 ? std::log(elapsed) : 0.0);
        t.Weights.push_back(weight);
        if (elapsed > 0) {
            t.Shortest = std::min(t.Shortest, elapsed);
            t.Longest = std::max(t.Longest, elapsed);
            ++t.Positive;
        }
    };
    for (std::size_t p = 0; p < hours.size(); ++p) {
        point = p;
        t.First.push_back(t.Elapsed.size());
        add(hours[p], h.Value[1] / t.Rate);
        for (int i = 2; i <= h.Count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (!(hours[p] > h.Time[k - 1])) {
                break;
            }
            add(hours[p] - h.Time[k - 1], (h.Value[k] - h.Value[k - 1]) / t.Rate);
        }
    }
    t.First.push_back(t.Elapsed.size());
}

// The polynomial of degree 7 through the nodes j-3..j+4 at the offset f from
// node j, in Lagrange's form: the weight of node j-3+m is sum_p M[p][m] f^p /
// 5040, M / 5040 the inverse of the Vandermonde matrix of the offsets -3..4.
void TRateSuperposition::PlaceTerms(double step) {
    static constexpr double M[8][8] = {{0, 0, 0, 5040, 0, 0, 0, 0},
                                       {-48, 504, -3024, -1260, 5040, -1512, 336, -36},
                                       {28, -378, 3780, -6860, 3780, -378, 28, 0},
                                       {56, -497, 336, 1715, -3080, 1869, -448, 49},
                                       {-35, 420, -1365, 1960, -1365, 420, -35, 0},
                                       {-7, -14, 189, -490, 595, -378, 119, -14},
                                       {7, -42, 105, -140, 105, -42, 7, 0},
                                       {-1, 7, -21, 35, -35, 21, -7, 1}};
    TTerms& t = Terms_;
    const double logShortest = std::log(t.Shortest);
    t.Step = step;
    t.Nodes =
        static_cast<std::size_t>(std::ceil((std::log(t.Longest) - logShortest) / step + 3)) + 5;
    t.Stencil.assign(t.Elapsed.size(), 0);
    t.Lagrange.assign(8 * t.Elapsed.size(), 0.0);
    const double first = 3.0;
    const double last = static_cast<double>(t.Nodes - 5);
    for (std::size_t k = 0; k < t.Elapsed.size(); ++k) {
        if (!(t.Elapsed[k] > 0)) {
            continue;
        }
        const double s = (t.LogElapsed[k] - logShortest) / step + 3;
        const double j = std::clamp(std::floor(s), first, last);
        const double f = s - j;
        double power[8];
        power[0] = 1;
        for (std::size_t p = 1; p < 8; ++p) {
            power[p] = power[p - 1] * f;
        }
        t.Stencil[k] = static_cast<std::uint32_t>(j) - 3;
        for (std::size_t m = 0; m < 8; ++m) {
            double sum = 0;
            for (std::size_t p = 0; p < 8; ++p) {
                sum += M[p][m] * power[p];
            }
            t.Lagrange[8 * k + m] = sum / 5040.0 * t.Weights[k];
        }
    }
}

bool TRateSuperposition::Tabulated(TModel& model, const TWellDataRecord& well,
                                   const TTestDataRecord& h, std::span<const double> hours,
                                   std::span<double> out) {
    if (h.Count < 1) {
        return false;
    }
    const double tf = model.TimeFactor(well);
    if (!(tf > 0) || !std::isfinite(tf) || !(std::abs(well.q()) > 0)) {
        return false;
    }
    if (!SameTerms(h, well, hours)) {
        BuildTerms(h, well, hours);
    }
    TTerms& t = Terms_;
    if (t.Positive == 0) {
        return false;
    }
    const double step = std::log(10.0) / (Ranking_ ? RankingPointsPerDecade : PointsPerDecade);
    if (t.Step != step) {
        PlaceTerms(step);
    }
    const std::size_t nodes = t.Nodes;
    if (nodes >= t.Positive) {
        return false; // no fewer inversions than terms
    }
    // The grid in ln tD: three nodes below the shortest time and four above the
    // longest, so that every term has its eight-node stencil.
    const double origin = std::log(tf) + std::log(t.Shortest) - 3 * step;
    std::vector<double>& grid = Grid_;
    grid.resize(nodes);
    for (std::size_t j = 0; j < nodes; ++j) {
        grid[j] = model.DimensionlessPressure(std::exp(origin + step * static_cast<double>(j)));
        if (!std::isfinite(grid[j])) {
            return false;
        }
    }
    static const TGather gather = ChosenGather();
    gather(hours.size(), t.First.data(), t.Stencil.data(), t.Lagrange.data(), grid.data(),
           out.data());
    for (const auto& [p, k] : t.AtChange) {
        out[p] += model.DimensionlessPressure(tf * t.Elapsed[k]) * t.Weights[k];
    }
    return true;
}

std::vector<double> SuperposeRateHistory(TModel& model, const TWellDataRecord& well,
                                         const TTestDataRecord& history,
                                         std::span<const double> hours,
                                         const TGasShutInClock& clock) {
    std::vector<double> out(hours.size(), NaN);
    TRateSuperposition(true).Evaluate(model, well, history, hours, out, clock);
    return out;
}

} // namespace tavix
