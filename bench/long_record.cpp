// A long gauge record when its period is selected: a 500,000-sample drawdown and
// buildup (the gauge of ui/main/tests/LongRecordTest.cpp, 0.001 MPa resolution,
// a sample every 0.52 s for 72 h) thinned as the period selection thins it
// (RunDataThinning through the embedded analysis module, 100 points per log
// cycle of each period). Prints
//
//   thin-500000: T      the best time of one thinning in seconds (the one-time
//                       cost of the selection; goal under 1)
//   thinned-points: N
//
//   bench_long_record MODULE_ROOT... [--rounds N]

#include "tavix/core/PythonRequests.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tavix;

namespace {

double UnitDrop(double t) {
    return t <= 0 ? 0.0 : 2.0 * (1 - std::exp(-t / 0.05)) + 0.5 * std::log1p(t / 0.1);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    TPythonRunnerConfig config;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            config.ModuleRoots.emplace_back(a);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tavix-bench-XXXXXX");
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    config.StopFileName = folder / "stop.txt";
    config.LogFileName = folder / "log.txt";
    TEmbeddedPythonRunner runner(config);
    TdmModel python(runner, config.LogFileName);
    if (!python.PythonLoaded()) {
        std::fprintf(stderr, "the Python side does not start: %s\n", python.LoadError().c_str());
        return 1;
    }

    const int n = 500000;
    TTestDataRecord record{n, {0.0}, {0.0}};
    for (int i = 1; i <= n; ++i) {
        const double t = 72.0 * i / n;
        const double p = 30 - UnitDrop(t) + UnitDrop(t - 24);
        record.Time.push_back(t);
        record.Value.push_back(std::round(p / 0.001) * 0.001);
    }
    const TTestDataRecord periods{3, {0, 0, 24, 72}, {0, 0, 100, 0}};
    TTestDataRecord thinned;
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!RunDataThinning(python, record, periods, 100, thinned, &error)) {
            std::fprintf(stderr, "the thinning failed: %s\n", error.c_str());
            return 1;
        }
        best = std::min(best, Seconds(t0));
    }
    std::printf("thin-500000: %.3f\n", best);
    std::printf("thinned-points: %d\n", thinned.Count);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
