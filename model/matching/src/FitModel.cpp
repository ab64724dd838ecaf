#include "tavix/matching/FitModel.h"

#include "tavix/model/Model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace {

constexpr double PointsPerDecade = 24;
constexpr double RankingPointsPerDecade = 8;

// Each point's tabulated terms: out[p] = the sum over its terms k of the eight
// weights w[8k + m] times grid[stencil[k] + m] (a term at its rate change's
// own time has weights 0), most of a tabulated response's work. In four-wide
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

} // namespace

TModelFitModel::TModelFitModel(TModel& model, bool tabulate) : Model_(model), Tabulate_(tabulate) {}

std::string TModelFitModel::Code() const {
    return Model_.ModelCode;
}

int TModelFitModel::ParamCount() const {
    return Model_.Params.Count();
}

TFitParam TModelFitModel::Param(int index) const {
    const TParam& p = Model_.Params[index];
    return {p.Code, p.Symbol, p.Value, p.MatchValue, p.MinValue, p.MaxValue, p.Selected};
}

void TModelFitModel::SetValue(int index, double value) {
    Model_.Params[index].Value = value;
}

void TModelFitModel::SetMatchValue(int index, double value) {
    Model_.Params[index].MatchValue = value;
}

void TModelFitModel::ToDimensionless(const TWellDataRecord& well) {
    Model_.ToDimensionless(well);
}

double TModelFitModel::TimeFactor(const TWellDataRecord& well) {
    return Model_.TimeFactor(well);
}

double TModelFitModel::PressureFactor(const TWellDataRecord& well) {
    return Model_.PressureFactor(well);
}

double TModelFitModel::FirstDimensionlessValue() const {
    return Model_.DimensionlessParams.Empty() ? std::numeric_limits<double>::quiet_NaN()
                                              : Model_.DimensionlessParams[0].Value;
}

void TModelFitModel::SplitPhaseParams(const TWellDataRecord& well) {
    Model_.SplitPhaseParams(well);
}

std::vector<TFitParamFloor> TModelFitModel::Floors() const {
    std::vector<TFitParamFloor> floors;
    for (const TModel::TFitFloor& f : Model_.FitFloors()) {
        floors.push_back({.Index = f.Index, .Over = f.Over});
    }
    return floors;
}

void TModelFitModel::Direct(const TResponseContext& c, std::span<const double> x,
                            std::span<double> out) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = Model_.PressureResponse(c.CoordinateSystemNo, c.PeriodNo, x[i], c.TestKind,
                                         *c.History, *c.Period, *c.Well);
    }
}

void TModelFitModel::Responses(const TResponseContext& c, std::span<const double> x,
                               std::span<double> out) {
    LastTabulated_ = Tabulate_ && !Model_.UsesStorageScaledTime() && Tabulated(c, x, out);
    if (LastTabulated_ && Ranking_) {
        return; // a coarse grid, which the check is not for
    }
    if (LastTabulated_) {
        if (Checked_) {
            return;
        }
        // Once: the tabulated superposition must be the model's own.
        std::vector<double> direct(x.size());
        Direct(c, x, direct);
        double scale = 0;
        double worst = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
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
    Direct(c, x, out);
}

bool TModelFitModel::SameTerms(const TResponseContext& c, std::span<const double> x,
                               double tf) const {
    const TTestDataRecord& h = *c.History;
    const auto rows = static_cast<std::size_t>(h.Count) + 1;
    if (Terms_.Hours.size() != x.size() || Terms_.HistoryTimes.size() != rows ||
        Terms_.Rate != std::abs(c.Well->q()) ||
        !std::equal(Terms_.HistoryTimes.begin(), Terms_.HistoryTimes.end(), h.Time.begin()) ||
        !std::equal(Terms_.HistoryRates.begin(), Terms_.HistoryRates.end(), h.Value.begin())) {
        return false;
    }
    // The hours of each point within 1e-12 of the terms' (compared as x and
    // tf times the hours, without a division a point).
    for (std::size_t p = 0; p < x.size(); ++p) {
        const double x0 = tf * Terms_.Hours[p];
        if (!(std::abs(x[p] - x0) <= 1e-12 * std::abs(x0))) {
            return false;
        }
    }
    return true;
}

// The terms of the general superposition of Superposition.h, in hours:
//   R(x) = pD(x) Q[1]/|q| + sum over the history times T[i-1] with tf T[i-1] < x of
//          pD(x - tf T[i-1]) (Q[i] - Q[i-1])/|q|.
void TModelFitModel::BuildTerms(const TResponseContext& c, std::span<const double> x, double tf) {
    const TTestDataRecord& h = *c.History;
    const auto rows = static_cast<std::size_t>(h.Count) + 1;
    TTerms& t = Terms_;
    t.HistoryTimes.assign(h.Time.begin(), h.Time.begin() + static_cast<std::ptrdiff_t>(rows));
    t.HistoryRates.assign(h.Value.begin(), h.Value.begin() + static_cast<std::ptrdiff_t>(rows));
    t.Rate = std::abs(c.Well->q());
    t.Hours.resize(x.size());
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
    for (std::size_t p = 0; p < x.size(); ++p) {
        point = p;
        const double hours = x[p] / tf;
        t.Hours[p] = hours;
        t.First.push_back(t.Elapsed.size());
        add(hours, h.Value[1] / t.Rate);
        for (int i = 2; i <= h.Count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (!(x[p] > h.Time[k - 1] * tf)) {
                break;
            }
            add(hours - h.Time[k - 1], (h.Value[k] - h.Value[k - 1]) / t.Rate);
        }
    }
    t.First.push_back(t.Elapsed.size());
}

// The polynomial of degree 7 through the nodes j-3..j+4 at the offset f from
// node j, in Lagrange's form: the weight of node j-3+m is sum_p M[p][m] f^p /
// 5040, M / 5040 the inverse of the Vandermonde matrix of the offsets -3..4.
void TModelFitModel::PlaceTerms(double step) {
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

bool TModelFitModel::Tabulated(const TResponseContext& c, std::span<const double> x,
                               std::span<double> out) {
    const TTestDataRecord& h = *c.History;
    const auto needed = static_cast<std::size_t>(h.Count) + 1;
    if (h.Count < 1 || h.Time.size() < needed || h.Value.size() < needed) {
        return false;
    }
    const double tf = Model_.TimeFactor(*c.Well);
    if (!(tf > 0) || !std::isfinite(tf) || !(std::abs(c.Well->q()) > 0)) {
        return false;
    }
    if (!SameTerms(c, x, tf)) {
        BuildTerms(c, x, tf);
    }
    TTerms& t = Terms_;
    if (t.Positive == 0) {
        return false;
    }
    // The grid in ln tD: three nodes below the shortest time and four above the
    // longest, so that every term has its eight-node stencil.
    const double step = std::log(10.0) / (Ranking_ ? RankingPointsPerDecade : PointsPerDecade);
    if (t.Step != step) {
        PlaceTerms(step);
    }
    const std::size_t nodes = t.Nodes;
    if (nodes >= t.Positive) {
        return false; // no fewer inversions than terms
    }
    const double origin = std::log(tf) + std::log(t.Shortest) - 3 * step;
    std::vector<double>& grid = Grid_;
    grid.resize(nodes);
    for (std::size_t j = 0; j < nodes; ++j) {
        grid[j] = Model_.DimensionlessPressure(std::exp(origin + step * static_cast<double>(j)));
        if (!std::isfinite(grid[j])) {
            return false;
        }
    }
    static const TGather gather = ChosenGather();
    gather(x.size(), t.First.data(), t.Stencil.data(), t.Lagrange.data(), grid.data(), out.data());
    for (const auto& [p, k] : t.AtChange) {
        out[p] += Model_.DimensionlessPressure(tf * t.Elapsed[k]) * t.Weights[k];
    }
    return true;
}

} // namespace tavix
