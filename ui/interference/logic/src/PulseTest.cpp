#include "tavix/interference/PulseTest.h"

#include "tavix/core/ExpIntegral.h"

#include <cmath>

namespace tavix {

namespace {

// The line-source terms of one cycle group c (time t in cycles).
struct TLineSource {
    double c;
    double E(double t) const { return ExpIntegralE1(1.0 / (4.0 * c * t)); }
    double G(double t) const { return std::exp(-1.0 / (4.0 * c * t)) / t; }
};

int CycleOf(int pulseNo) {
    return (pulseNo + 1) / 2;
}

bool ValidPulse(int pulseNo) {
    return pulseNo >= 1 && pulseNo <= PulseNumberCount;
}

} // namespace

double PulseLagEquation(int pulseNo, double C, double ratio, double lagRatio) {
    if (!ValidPulse(pulseNo)) {
        return std::nan("");
    }
    const TLineSource s{C / lagRatio};
    const int n = CycleOf(pulseNo);
    const double F = ratio, tau = lagRatio;
    double sum = 0;
    if (pulseNo % 2 == 1) {
        // The extremum lies tau after the end of pulse n.
        for (int j = 0; j < n; ++j) {
            sum += s.G(j + tau + F) - s.G(j + tau);
        }
        return sum - s.E(n + tau) + s.E(n + tau - F);
    }
    // The extremum lies tau after the start of pulse n + 1.
    for (int j = 0; j <= n; ++j) {
        sum += s.G(j + tau);
    }
    for (int j = 1; j <= n; ++j) {
        sum -= s.G(j + tau - F);
    }
    return sum - s.E(n + tau + F) + s.E(n + tau);
}

double PulseAmplitudeFunction(int pulseNo, double c, double ratio, double lagRatio) {
    if (!ValidPulse(pulseNo)) {
        return std::nan("");
    }
    const TLineSource s{c};
    const int n = CycleOf(pulseNo);
    const double F = ratio, tau = lagRatio;
    double sum = 0;
    if (pulseNo % 2 == 1) {
        for (int j = 0; j < n; ++j) {
            sum += 0.5 * s.E(j + tau + F) - s.E(j + tau);
        }
        for (int j = 1; j < n; ++j) {
            sum += 0.5 * s.E(j + tau - F);
        }
        return sum - 0.5 * F * (s.E(n + tau) - s.E(n + tau - F));
    }
    sum = 0.5 * s.E(n + tau);
    for (int j = 0; j < n; ++j) {
        sum += s.E(j + tau) - 0.5 * s.E(j + tau + F);
    }
    for (int j = 1; j <= n; ++j) {
        sum -= 0.5 * s.E(j + tau - F);
    }
    return sum - 0.5 * (1.0 - F) * (s.E(n + tau + F) - s.E(n + tau));
}

std::optional<double> SolvePulseTimeLagGroup(int pulseNo, double ratio, double lagRatio) {
    const auto f = [&](double C) { return PulseLagEquation(pulseNo, C, ratio, lagRatio); };
    double lo = 0.05, hi = 0.2;
    const double fLo0 = f(lo), fHi = f(hi);
    if (!std::isfinite(fLo0) || !std::isfinite(fHi) || fLo0 * fHi > 0) {
        return std::nullopt;
    }
    // 18 halvings take the width of 0.15 below 1e-6; the last midpoint is the root.
    double mid = 0.5 * (lo + hi);
    while (hi - lo >= 1e-6) {
        mid = 0.5 * (lo + hi);
        if (f(lo) * f(mid) > 0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return mid;
}

std::optional<double> PulseAmplitudeGroup(int pulseNo, double ratio, double lagRatio) {
    const std::optional<double> C = SolvePulseTimeLagGroup(pulseNo, ratio, lagRatio);
    if (!C) {
        return std::nullopt;
    }
    const double a = PulseAmplitudeFunction(pulseNo, *C / lagRatio, ratio, lagRatio);
    const double group = a * lagRatio * lagRatio;
    return pulseNo % 2 == 1 ? group : -group;
}

TPulseOutcome CalcPulseTestResults(TWellDataRecord& well, double spacing, int pulseNo) {
    namespace P = PulseField;
    const double ratio = well[P::PulseRatio1], lagRatio = well[P::TimeLagRatio];
    const std::optional<double> lagGroup = SolvePulseTimeLagGroup(pulseNo, ratio, lagRatio);
    const std::optional<double> amplitudeGroup = PulseAmplitudeGroup(pulseNo, ratio, lagRatio);
    if (!lagGroup || !amplitudeGroup) {
        return TPulseOutcome::NoSolution;
    }
    const double dpD = *amplitudeGroup / (lagRatio * lagRatio);
    const double flow = std::abs(0.001842 * std::abs(well[P::Rate1] - well[P::Rate2]) * well.B() *
                                 dpD / well[P::PulseAmplitude]);
    const double permeability = flow * well.mu() / well.h();
    const double storage = 3.6 * flow * well[P::TimeLag] / (spacing * spacing * *lagGroup);
    const double diffusivity = storage != 0 ? flow / storage : 0.0;
    for (double v : {flow, permeability, storage, diffusivity}) {
        if (!std::isfinite(v)) {
            return TPulseOutcome::Undefined;
        }
    }
    well[P::TimeLagGroup] = *lagGroup;
    well[P::AmplitudeGroup] = *amplitudeGroup;
    well[P::FlowCoefficient] = flow;
    well[P::PulsePermeability] = permeability;
    well[P::StorageCoefficient] = storage;
    well[P::PulseDiffusivity] = diffusivity;
    return TPulseOutcome::Done;
}

} // namespace tavix
