// One smoothing run of a 20,000-point flow period at the default coefficient
// (0.001, about a thousand curve samples) with the write-back into the pressure
// history. Before timing, the weight sum the run uses for long periods is
// checked against de Casteljau's scheme at a few parameters. Prints the best
// time of a run in seconds on one core:
//
//   smooth-20000: T
//
//   bench_smoothing [ROUNDS]      default 5 rounds
//   bench_smoothing --check       the check alone (the suite's entry): status 1
//                                 when the sums differ

#include "tavix/preprocess/DataSmoothing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tavix;

int main(int argc, char** argv) {
    const bool checkOnly = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int rounds = argc > 1 && !checkOnly ? std::max(1, std::atoi(argv[1])) : 5;
    const int n = 20000;
    TTestDataRecord history;
    history.Count = n;
    history.Time.assign(n + 1, 0.0);
    history.Value.assign(n + 1, 0.0);
    std::vector<TSmoothingPoint> control(n);
    for (int i = 1; i <= n; ++i) {
        history.Time[i] = 0.001 * i * (1.0 + 0.0001 * i);
        history.Value[i] = 30.0 - 2.0 * std::log1p(history.Time[i]) + 0.01 * std::sin(0.7 * i);
        control[i - 1] = {history.Time[i], history.Value[i]};
    }
    for (double u : {0.0, 0.001, 0.3, 0.5, 0.999}) {
        const TSmoothingPoint a = BezierPointDeCasteljau(control, u);
        const TSmoothingPoint b = BezierPointSum(control, u);
        if (std::fabs(a.Time - b.Time) > 1e-10 * std::fabs(a.Time) + 1e-14 ||
            std::fabs(a.Pressure - b.Pressure) > 1e-10 * std::fabs(a.Pressure)) {
            std::fprintf(stderr, "the weight sum differs from de Casteljau at u = %g\n", u);
            return 1;
        }
    }
    if (checkOnly) {
        std::fprintf(stderr, "the weight sum agrees with de Casteljau\n");
        return 0;
    }
    double best = 1e300;
    std::size_t changed = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto out =
            SmoothPressureHistory(history, history.Time[1], history.Time, history.Value, n, 0.001);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!out) {
            std::fprintf(stderr, "the run gave nothing\n");
            return 1;
        }
        changed = static_cast<std::size_t>(
            std::count_if(out->Value.begin() + 1, out->Value.end(),
                          [&, i = 0](double v) mutable { return v != history.Value[++i]; }));
        best = std::min(best, s);
    }
    std::fprintf(stderr, "%zu of %d pressures rewritten\n", changed, n);
    std::printf("smooth-20000: %.4f\n", best);
    return 0;
}
