// Cost of the Stehfest inversion against the eight kernel calls it makes: the
// homogeneous storage-and-skin kernel called at the eight Stehfest points, and
// the model's DimensionlessPressure at the same times (sum, weights, virtual
// calls and failure guard on top of the same eight calls). bench/run-inversion
// turns the two into the overhead fraction.
//
//   bench_model_inversion --check    the two sides agree (the suite's entry
//                                    tavix_bench_check.inversion), then exits
//
// A message the program shows while it runs (a data file it could not read)
// fails the run: the model measured would not be the model the program uses.

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/Notifier.h"
#include "tavix/model/Model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace tavix;

class TBenchModel : public TModel {
public:
    double CD = 100.0;
    double Skin = 2.0;
    void DefineIdentity() override { ModelCode = "AAAAAAAAAA"; }
    void DefineCurveFamily() override {}
    // Not inlined into the kernel side's loop: the inversion calls it through
    // the model's table of virtual functions, and so must the side it is
    // measured against (an inlined kernel overlaps its neighbours' work, which
    // the program's calls never do).
    [[gnu::noinline]] double LaplaceSolution(double s) override {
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
    // The kernel called as the inversion calls it, through a model whose
    // class the optimiser does not know.
    TModel* opaque = model.get();
    benchmark::DoNotOptimize(opaque);
    TModel& base = *opaque;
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

// Every message the program shows, written to stderr and counted.
class TCountingNotifier : public INotifier {
public:
    std::atomic<int> Shown = 0;
    bool ShowMessageBox(std::string_view caption, std::string_view text, TMessageKind) override {
        ++Shown;
        std::fprintf(stderr, "the program showed: %.*s: %.*s\n", static_cast<int>(caption.size()),
                     caption.data(), static_cast<int>(text.size()), text.data());
        return false;
    }
};

// Stehfest's eight weights from his formula,
//   V_i = (-1)^(4+i) sum_{k=floor((i+1)/2)}^{min(i,4)} k^4 (2k)! / ((4-k)! k! (k-1)! (i-k)!
//   (2k-i)!),
// apart from the table the model uses.
std::vector<double> StehfestFormulaWeights() {
    const auto factorial = [](int n) {
        double f = 1.0;
        for (int i = 2; i <= n; ++i) {
            f *= i;
        }
        return f;
    };
    std::vector<double> weights;
    for (int i = 1; i <= 8; ++i) {
        double sum = 0.0;
        for (int k = (i + 1) / 2; k <= std::min(i, 4); ++k) {
            sum += std::pow(k, 4) * factorial(2 * k) /
                   (factorial(4 - k) * factorial(k) * factorial(k - 1) * factorial(i - k) *
                    factorial(2 * k - i));
        }
        weights.push_back(i % 2 == 0 ? sum : -sum);
    }
    return weights;
}

// The two sides agree: at every time the inversion equals ln2/t times the sum
// of the eight kernel calls weighted by Stehfest's formula, and late it lies on
// the radial-flow line pD = (ln tD + 0.80907) / 2 + S (tD = 1e7 is 1e5 CD, far
// past the end of storage) within the eight terms' accuracy.
int Check() {
    auto model = NewModel<TBenchModel>();
    TBenchModel& bench = *model;
    const std::vector<double> weights = StehfestFormulaWeights();
    int failures = 0;
    for (double t : Times()) {
        const double a = std::numbers::ln2 / t;
        double sum = 0.0;
        for (int i = 1; i <= 8; ++i) {
            sum += weights[static_cast<size_t>(i - 1)] * bench.LaplaceSolution(i * a);
        }
        const double kernels = a * sum;
        const double inversion = model->DimensionlessPressure(t);
        if (!(std::abs(inversion - kernels) <= 1e-12 * std::abs(kernels))) {
            std::fprintf(stderr,
                         "at tD %g the inversion gives %.17g, the eight kernel calls %.17g\n", t,
                         inversion, kernels);
            ++failures;
        }
    }
    const double late = model->DimensionlessPressure(1e7);
    const double line = (std::log(1e7) + 0.80907) / 2.0 + bench.Skin;
    if (!(std::abs(late - line) <= 2.1e-3 * line)) {
        std::fprintf(stderr, "at tD 1e7 the inversion gives %.9g, the radial-flow line %.9g\n",
                     late, line);
        ++failures;
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    TCountingNotifier notifier;
    const TScopedNotifier installed(&notifier);
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
        const int failures = Check();
        if (failures == 0 && notifier.Shown == 0) {
            std::fprintf(stderr, "the inversion and the eight kernel calls agree\n");
        }
        return failures == 0 && notifier.Shown == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (notifier.Shown > 0) {
        std::fprintf(stderr, "the program showed %d message(s) while measured\n",
                     notifier.Shown.load());
        return 1;
    }
    return 0;
}
