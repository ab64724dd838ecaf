// Cost of the Stehfest inversion against the eight kernel calls it makes: the
// homogeneous storage-and-skin kernel called at the eight Stehfest points, and
// the model's DimensionlessPressure at the same times (sum, weights, virtual
// calls and failure guard on top of the same eight calls). bench/run-inversion
// turns the two into the overhead fraction.

#include "tavix/core/BesselFunctions.h"
#include "tavix/model/Model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace tavix;

class TBenchModel : public TModel {
public:
    double CD = 100.0;
    double Skin = 2.0;
    void DefineIdentity() override { ModelCode = "AAAAAAAAAA"; }
    void DefineCurveFamily() override {}
    double LaplaceSolution(double s) override {
        const double u = std::sqrt(s);
        const double k1 = BesselK1(u);
        const double numerator = BesselK0(u) + Skin * u * k1;
        return numerator / (s * (u * k1 + CD * s * numerator));
    }
};

// Dimensionless times of a type curve: 0.01 to 1e7, ten per decade.
std::vector<double> Times() {
    std::vector<double> times;
    for (int i = 0; i <= 90; ++i) {
        times.push_back(0.01 * std::pow(10.0, i / 10.0));
    }
    return times;
}

void EightKernelCalls(benchmark::State& state) {
    auto model = NewModel<TBenchModel>();
    TModel& base = *model;
    const std::vector<double> times = Times();
    for (auto _ : state) {
        for (double t : times) {
            const double a = std::numbers::ln2 / t;
            for (int i = 1; i <= 8; ++i) {
                benchmark::DoNotOptimize(base.LaplaceSolution(i * a));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(times.size()));
}
BENCHMARK(EightKernelCalls);

void Inversion(benchmark::State& state) {
    auto model = NewModel<TBenchModel>();
    TModel& base = *model;
    const std::vector<double> times = Times();
    for (auto _ : state) {
        for (double t : times) {
            benchmark::DoNotOptimize(base.DimensionlessPressure(t));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(times.size()));
}
BENCHMARK(Inversion);

} // namespace

BENCHMARK_MAIN();
