// A 100-point type curve of the homogeneous root model and of the closed
// rectangle, each through the model's own DimensionlessPressure at the points of
// its type-curve time grid (0.001 to 1e7). bench/run-typecurve measures a NumPy
// and SciPy reference of the same curves beside it. With --print-curves the
// program prints the two curves (tD, pD) instead, so that the runner can check
// that both sides compute the same numbers.

#include "tavix/families/model1/Models.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace tavix;

std::unique_ptr<TModel> Root() {
    auto model = NewModel<TModel1>();
    model->DimensionlessParams[0].Value = 100.0; // CD
    model->DimensionlessParams[1].Value = 2.0;   // S
    return model;
}

std::unique_ptr<TModel> Rectangle() {
    auto model = NewModel<TModel191>();
    model->DimensionlessParams[0].Value = 100.0;
    model->DimensionlessParams[1].Value = 2.0;
    const double distances[] = {100.0, 300.0, 200.0, 150.0};
    for (int i = 0; i < 4; ++i) {
        model->DimensionlessParams[2 + i].Value = distances[i];
    }
    return model;
}

void Curve(benchmark::State& state, TModel& model) {
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 1; i <= model.TimeGridCount; ++i) {
            sum += model.DimensionlessPressure(model.TimeGrid[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void TypeCurveRoot(benchmark::State& state) {
    auto model = Root();
    Curve(state, *model);
}
BENCHMARK(TypeCurveRoot);

void TypeCurveRectangle(benchmark::State& state) {
    auto model = Rectangle();
    Curve(state, *model);
}
BENCHMARK(TypeCurveRectangle);

void Print(const char* name, TModel& model) {
    for (int i = 1; i <= model.TimeGridCount; ++i) {
        const double t = model.TimeGrid[static_cast<std::size_t>(i)];
        std::printf("%s,%.17g,%.17g\n", name, t, model.DimensionlessPressure(t));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--print-curves") == 0) {
        Print("root", *Root());
        Print("rectangle", *Rectangle());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
