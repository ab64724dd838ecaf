// Time per value of the special functions the model kernels call most, over the
// arguments the kernels pass them: 4096 points spaced evenly in ln x from 1e-6 to
// 700, the same array bench/run-specfun hands to scipy.special. Each benchmark
// writes one result per argument into an output array, as a vectorised call does.
// Beside them, the peer of the polynomial set's accuracy (about 1e-7): Boost.Math's
// single-precision rational approximations of I0, I1, K0 and K1, on the same
// arguments rounded to float.
//
// Time per value = the benchmark's time per iteration / kValues.

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/BesselRatios.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/families/common/Erfcx.h"

#include <benchmark/benchmark.h>
#include <boost/math/special_functions/bessel.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kValues = 4096;
constexpr double kLo = 1e-6;
constexpr double kHi = 700.0;

const std::vector<double>& Arguments() {
    static const std::vector<double> xs = [] {
        std::vector<double> v(kValues);
        const double a = std::log(kLo);
        const double step = (std::log(kHi) - a) / (kValues - 1);
        for (int i = 0; i < kValues; ++i) {
            v[i] = std::exp(a + i * step);
        }
        return v;
    }();
    return xs;
}

// F over the arguments in its own type (the peer's float arguments are the same
// values rounded to float).
template <class T, T (*F)(T)>
void Over(benchmark::State& state) {
    const auto& xs = Arguments();
    const std::vector<T> in(xs.begin(), xs.end());
    std::vector<T> out(xs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = F(in[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}

// Boost.Math in float without promotion to double: its 24-bit approximations.
// Values past float's range (I0 and I1 above about 88) give infinity, as ours give
// their caps; K0 and K1 underflow to 0.
using TFloatPolicy = boost::math::policies::policy<
    boost::math::policies::promote_float<false>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>>;

float BoostK0(float x) {
    return boost::math::cyl_bessel_k(0.0f, x, TFloatPolicy());
}
float BoostK1(float x) {
    return boost::math::cyl_bessel_k(1.0f, x, TFloatPolicy());
}
float BoostI0(float x) {
    return boost::math::cyl_bessel_i(0.0f, x, TFloatPolicy());
}
float BoostI1(float x) {
    return boost::math::cyl_bessel_i(1.0f, x, TFloatPolicy());
}

double K0Fit(double x) {
    return tavix::BesselKn(0.0, x);
}
double K1Fit(double x) {
    return tavix::BesselKn(1.0, x);
}
double I0Fit(double x) {
    return tavix::BesselIn(0.0, x);
}
double I1Fit(double x) {
    return tavix::BesselIn(1.0, x);
}

} // namespace

// The polynomial set (the kernels' BesselK0 ... BesselI1).
BENCHMARK(Over<double, tavix::BesselK0>)->Name("K0");
BENCHMARK(Over<double, tavix::BesselK1>)->Name("K1");
BENCHMARK(Over<double, tavix::BesselI0>)->Name("I0");
BENCHMARK(Over<double, tavix::BesselI1>)->Name("I1");
BENCHMARK(Over<double, tavix::BesselK1OverK0>)->Name("K1overK0");
BENCHMARK(Over<double, tavix::ExpIntegralE1>)->Name("E1");
// Their peer of the same accuracy.
BENCHMARK(Over<float, BoostK0>)->Name("K0float");
BENCHMARK(Over<float, BoostK1>)->Name("K1float");
BENCHMARK(Over<float, BoostI0>)->Name("I0float");
BENCHMARK(Over<float, BoostI1>)->Name("I1float");
// The rational-fit set (BesselKn, BesselIn).
BENCHMARK(Over<double, K0Fit>)->Name("K0fit");
BENCHMARK(Over<double, K1Fit>)->Name("K1fit");
BENCHMARK(Over<double, I0Fit>)->Name("I0fit");
BENCHMARK(Over<double, I1Fit>)->Name("I1fit");
// The family kernels' erfcx (H-type changing storage).
BENCHMARK(Over<double, tavix::families::Erfcx>)->Name("erfcx");

namespace {

// The values behind every benchmark, "name,x,value" a line, for the runner's check
// that each side computes what it is timed for.
template <class T, T (*F)(T)>
void PrintValues(const char* name) {
    for (double x : Arguments()) {
        std::printf("%s,%.17g,%.17g\n", name, static_cast<double>(static_cast<T>(x)),
                    static_cast<double>(F(static_cast<T>(x))));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--print-values") == 0) {
        PrintValues<double, tavix::BesselK0>("K0");
        PrintValues<double, tavix::BesselK1>("K1");
        PrintValues<double, tavix::BesselI0>("I0");
        PrintValues<double, tavix::BesselI1>("I1");
        PrintValues<double, tavix::BesselK1OverK0>("K1overK0");
        PrintValues<double, tavix::ExpIntegralE1>("E1");
        PrintValues<float, BoostK0>("K0float");
        PrintValues<float, BoostK1>("K1float");
        PrintValues<float, BoostI0>("I0float");
        PrintValues<float, BoostI1>("I1float");
        PrintValues<double, K0Fit>("K0fit");
        PrintValues<double, K1Fit>("K1fit");
        PrintValues<double, I0Fit>("I0fit");
        PrintValues<double, I1Fit>("I1fit");
        PrintValues<double, tavix::families::Erfcx>("erfcx");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
