// The members' kernels (Kernels.h).

#include "Kernels.h"

#include "tavix/families/ModelFDHS/Chains.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"

#include <array>
#include <cmath>
#include <utility>

namespace tavix::ModelFDHS {

using namespace families;

namespace {

TOuterBoundary EndOf(const TMemberSpec& spec) {
    if (spec.Boundary.Geometry != TGeometry::Circle) {
        return TOuterBoundary::Infinite;
    }
    return spec.Boundary.Sides == "P" ? TOuterBoundary::ConstantPressure : TOuterBoundary::Closed;
}

// (s p + S)/(s + CD s^2 (s p + S)) of the chain's pressure p at the well.
TKernelResult Closed(double s, const TKernelResult& p, double cd, double skin) {
    return p ? StorageSkinClosure(s, p.Value, cd, skin) : p;
}

TKernelResult CheckCave(double nearFace, double farFace) {
    if (!(farFace >= nearFace)) {
        return OutOfRange("a cave's far face before its near face");
    }
    return KernelValue(0.0);
}

} // namespace

TKernelResult VerticalSingleCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TOuterBoundary end = EndOf(call.Spec);
    const int b = end == TOuterBoundary::Infinite ? 0 : 1;
    const double x1 = in[3];
    const double x2 = in[4];
    if (const TKernelResult check = CheckCave(x1, x2); !check) {
        return check;
    }
    const std::array<TLinearZone, 2> zones = {
        TLinearZone{.Length = x1, .CaveStorage = in[1]},
        TLinearZone{.Mobility = in[5 + b],
                    .Diffusivity = in[6 + b],
                    .Length = b != 0 ? in[5] - x2 : INFINITY}};
    return Closed(s, LinearChainPressure(s, zones, end), in[0], in[2]);
}

TKernelResult VerticalDoubleCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TOuterBoundary end = EndOf(call.Spec);
    const int b = end == TOuterBoundary::Infinite ? 0 : 1;
    for (int cave = 0; cave < 2; ++cave) {
        if (const TKernelResult check = CheckCave(in[4 + 2 * cave], in[5 + 2 * cave]); !check) {
            return check;
        }
    }
    const std::array<TLinearZone, 3> zones = {
        TLinearZone{.Length = in[4], .CaveStorage = in[2]},
        TLinearZone{.Mobility = in[8 + b],
                    .Diffusivity = in[10 + b],
                    .Length = in[6] - in[5],
                    .CaveStorage = in[3]},
        TLinearZone{.Mobility = in[9 + b],
                    .Diffusivity = in[11 + b],
                    .Length = b != 0 ? in[8] - in[7] : INFINITY}};
    return Closed(s, LinearChainPressure(s, zones, end), in[1], in[0]);
}

namespace {

// The radial composite of the rings: zone 1 from the well's face to the first
// cave, each cave a ring of uniform pressure, the last zone to the circle. The
// radii come in effective well radii (the face at 1); the composite takes them
// in well radii (the face at e^-S).
template <std::size_t Caves>
TKernelResult Rings(double s, const TKernelCall& call, double skin, double cd,
                    const std::array<double, Caves>& storage, int radii, int ratios) {
    const auto& in = call.In;
    const TOuterBoundary end = EndOf(call.Spec);
    const double face = std::exp(-skin);
    if (!std::isfinite(face) || !(face > 0.0)) {
        return OutOfRange("skin not a finite number");
    }
    for (std::size_t k = 0; k < Caves; ++k) {
        if (const TKernelResult check = CheckCave(in[radii + 2 * k], in[radii + 2 * k + 1]);
            !check) {
            return check;
        }
    }
    const THomogeneousMedium medium;
    const auto zone = [&](std::size_t k) {
        TRadialZone z{.Medium = medium};
        if (k > 0) {
            z.MobilityRatio = in[ratios + k - 1];
            z.DiffusivityRatio = in[ratios + Caves + k - 1];
        }
        if (k < Caves) {
            z.OuterRadius = in[radii + 2 * k] * face;
            z.CaveOuterRadius = in[radii + 2 * k + 1] * face;
            z.CaveStorage = storage[k];
        } else if (end != TOuterBoundary::Infinite) {
            z.OuterRadius = in[radii + 2 * Caves] * face;
        }
        return z;
    };
    const auto zones = [&]<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<TRadialZone, Caves + 1>{zone(K)...};
    }
    (std::make_index_sequence<Caves + 1>{});
    return RadialCompositeWellTerm(s, zones, end, cd, skin);
}

} // namespace

TKernelResult RadialSingleCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const int b = EndOf(call.Spec) == TOuterBoundary::Infinite ? 0 : 1;
    return Rings<1>(s, call, in[2], in[0], {in[1]}, 3, 5 + b);
}

TKernelResult RadialDoubleCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const int b = EndOf(call.Spec) == TOuterBoundary::Infinite ? 0 : 1;
    return Rings<2>(s, call, in[0], in[1], {in[2], in[3]}, 4, 8 + b);
}

TKernelResult CylinderBody(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const double kappa = in[0];
    if (!IsPositive(kappa)) {
        return OutOfRange("the permeability ratio kappa not a positive number");
    }
    // Storage and skin once on the series (a skin below 0 on the effective
    // radius, every length scaled by the frame: SeriesWellPressure).
    return SeriesWellPressure(s, in[2], in[1], [&in, kappa](double s, const TWellFrame& frame) {
        const double k = frame.Length;
        const double reD = in[6] * k;
        if (!(reD > 1.0) || !std::isfinite(reD)) {
            return OutOfRange("the circle's radius reD not beyond the well's");
        }
        // The vertical lengths scaled by sqrt(kh/kv), so the modes' eigenvalues
        // carry kappa: eps_n^2 = s + kappa (n pi/hD)^2.
        const double scale = 1.0 / std::sqrt(kappa);
        const double mid = in[3] * k;
        const double half = 0.5 * in[4] * k;
        const TOpenInterval interval{
            .HD = in[5] * k * scale, .Z1D = (mid - half) * scale, .Z2D = (mid + half) * scale};
        if (const TKernelResult check = CheckOpenInterval(interval); !check) {
            return check;
        }
        // An interval centred on the body's mid-height: no flow crosses the
        // mid-plane, so the upper half alone is the same problem (its modes are the
        // body's even ones, the odd ones' weights vanish): half the terms.
        TOpenInterval layer = interval;
        if (std::abs(interval.Z1D + interval.Z2D - interval.HD) <= 1e-12 * interval.HD) {
            layer.HD = 0.5 * interval.HD;
            layer.Z2D = layer.HD;
        }
        // The well's own field summed in time, the closed circle's part over the few
        // modes it reaches.
        return WellInCircleSeries(s, layer, reD, TOuterBoundary::Closed).Sum;
    });
}

TKernelResult PipeBody(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const double delta = in[3];
    if (!IsPositive(delta)) {
        return OutOfRange("the second region's conductance ratio delta not a positive number");
    }
    const std::array<TLinearZone, 2> zones = {TLinearZone{.Length = in[2]},
                                              TLinearZone{.Mobility = delta}};
    return Closed(s, LinearChainPressure(s, zones, TOuterBoundary::Infinite), in[0], in[1]);
}

} // namespace tavix::ModelFDHS
