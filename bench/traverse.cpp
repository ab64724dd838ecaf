// One wellhead-to-mid-depth traverse of a gas-water well with the default 50
// segments, the properties the conversion run uses (Standing pseudo-critical
// values, DAK z, Lee viscosity, McCain water with dissolved gas) and each of the
// three two-phase models. The result is checked against the well's static water
// and gas columns before it is timed. Prints the best mean time of a traverse in
// milliseconds on one core:
//
//   traverse-50: T
//
// with T for Beggs & Brill, the conversion run's default model; the other models
// go to stderr.
//   bench_traverse [ROUNDS]      default 7 rounds of 200 traverses
//   bench_traverse --check       the check alone (the suite's entry): status 1
//                                when a model's column lies outside them

#include "tavix/wellbore/WellboreTraverse.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

using namespace tavix;

namespace {

using Clock = std::chrono::steady_clock;

TWellboreTraverseInput GasWaterWell() {
    TWellboreTraverseInput in;
    in.PressureKind = TPressureKind::TubingHead;
    in.FlowPath = TFlowPath::Tubing;
    in.GasGravity = 0.65;
    in.WellheadPressure = 12.0;
    in.GasRate = 8.0e4;
    in.WaterRate = 25.0;
    in.MidDepth = 3200.0;
    in.CasingInnerDiameter = 0.1244;
    in.TubingOuterDiameter = 0.073;
    in.TubingInnerDiameter = 0.062;
    in.TubingRoughness = 1.5e-5;
    in.WellheadTemperature = 303.15;
    in.BottomholeTemperature = 378.15;
    in.DepthTable = {0.0, 0.0, 1500.0, 3200.0};
    in.AngleTable = {0.0, std::numbers::pi / 2.0, 1.4};
    in.SegmentCount = 50;
    in.StandardWaterDensity = 1.02;
    in.WaterSalinity = 20000.0;
    in.WaterWithGas = true;
    in.PseudoCriticalMethod = TPseudoCriticalMethod::Standing;
    in.ZFactorMethod = TZFactorMethod::DAK;
    in.ViscosityMethod = TGasViscosityMethod::Lee;
    in.CarbonDioxideFraction = 0.02;
    return in;
}

double BestMilliseconds(const TWellboreTraverseInput& in, int rounds, int perRound) {
    double best = 1e300;
    volatile double sink = 0.0;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        for (int i = 0; i < perRound; ++i) {
            sink = sink + ConvertWellheadPressure(in).BottomholePressure;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        best = std::min(best, ms / perRound);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const bool checkOnly = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int rounds = argc > 1 && !checkOnly ? std::max(1, std::atoi(argv[1])) : 7;
    const TWellboreTraverseInput well = GasWaterWell();

    // The flowing two-phase column lies between the static gas and water columns.
    TWellboreTraverseInput gas = well;
    gas.GasRate = 0.0;
    gas.WaterRate = 0.0;
    gas.StaticGasRate = 1.0;
    TWellboreTraverseInput water = gas;
    water.StaticGasRate = 0.0;
    water.StaticWaterRate = 1.0;
    const double low = ConvertWellheadPressure(gas).BottomholePressure;
    const double high = ConvertWellheadPressure(water).BottomholePressure;

    const char* names[] = {"beggs-brill", "gray", "hagedorn-brown"};
    double beggsBrill = 0.0;
    for (int model = 1; model <= 3; ++model) {
        TWellboreTraverseInput in = well;
        in.PressureDropModel = static_cast<TPressureDropModel>(model);
        const double p = ConvertWellheadPressure(in).BottomholePressure;
        if (!(p > low && p < high)) {
            std::fprintf(stderr, "%s: %g MPa is not between the gas (%g) and water (%g) columns\n",
                         names[model - 1], p, low, high);
            return 1;
        }
        if (checkOnly) {
            std::fprintf(stderr, "%s: %.4f MPa, between the gas and water columns\n",
                         names[model - 1], p);
            continue;
        }
        const double ms = BestMilliseconds(in, rounds, 200);
        std::fprintf(stderr, "%s: %.4f ms per traverse, bottom-hole %.4f MPa\n", names[model - 1],
                     ms, p);
        if (model == 1) {
            beggsBrill = ms;
        }
    }
    if (!checkOnly) {
        std::printf("traverse-50: %.4f\n", beggsBrill);
    }
    return 0;
}
