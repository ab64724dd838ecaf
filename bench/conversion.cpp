// The wellhead-to-bottom-hole conversion of 100,000 wellhead points of a
// gas-water well with the default 50 segments, prepared from a wellbore
// configuration and converted on all cores. Before timing, a sample of points
// converted on the pool is checked against the same points converted one by one.
// Prints the time of the whole conversion in seconds (the goal is under 60):
//
//   convert-100000: T
//
//   bench_conversion [POINTS]      default 100000
//   bench_conversion --check       the check alone (the suite's entry): status 1
//                                  when the pool and one worker disagree

#include "tavix/wellbore/WellheadConversion.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace tavix;

int main(int argc, char** argv) {
    const bool checkOnly = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int points = checkOnly ? 64 : argc > 1 ? std::max(64, std::atoi(argv[1])) : 100000;
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 3300, 124.4, 0.01524};
    r.Tubing = {3300, 62, 73, 0.01524};
    r.CCZS = 3200;
    r.JKWD = 25;
    r.JDWD = 105;
    r.Borehole = {1000, 1000, 0, 3300, 3100, 24.0};
    TConversionWellData well;
    well.FluidKind = 7;
    well.GasGravity = 0.65;
    well.WaterSalinity = 20000;
    const TConversionPlan plan =
        PrepareConversion(BuildWellboreJson(r), well, [](bool, double) { return 1.02; });
    if (!plan) {
        std::fprintf(stderr, "the configuration was refused\n");
        return 1;
    }
    std::vector<TWellheadReading> readings;
    readings.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        readings.push_back({8.0 + 6.0 * (i % 997) / 997.0, 5e4 + 10.0 * (i % 3001), 20.0});
    }
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    // The pool against one worker on a sample.
    const std::vector<TWellheadReading> sample(readings.begin(), readings.begin() + 64);
    const auto pooled =
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, sample, stop, done);
    const auto single =
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, sample, stop, done, 1);
    if (!pooled || !single || *pooled != *single || !(*pooled)[0]) {
        std::fprintf(stderr, "the pool and one worker disagree\n");
        return 1;
    }
    if (checkOnly) {
        std::fprintf(stderr, "the pool and one worker agree on %zu points\n", sample.size());
        return 0;
    }
    done = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto all =
        ConvertWellheadPoints(plan.Input, TPressureKind::TubingHead, readings, stop, done);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int failed = 0;
    for (const auto& p : *all) {
        failed += p ? 0 : 1;
    }
    std::fprintf(stderr, "%d points on %u cores, %d without a pressure, first %.4f MPa\n", points,
                 std::thread::hardware_concurrency(), failed, *(*all)[0]);
    std::printf("convert-%d: %.2f\n", points, seconds);
    return failed == 0 ? 0 : 1;
}
