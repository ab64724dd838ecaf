#include "tavix/families/common/RadialComposite.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::families {

namespace {

TKernelResult CheckZones(std::span<const TRadialZone> zones, TOuterBoundary outer, double face) {
    if (zones.empty() || zones.size() > MaxRadialZones) {
        return OutOfRange("zone count outside 1 to 64");
    }
    if (outer != TOuterBoundary::Infinite && outer != TOuterBoundary::Closed &&
        outer != TOuterBoundary::ConstantPressure) {
        return OutOfRange("outer boundary not infinite, closed or constant pressure");
    }
    if (zones[0].MobilityRatio != 1.0 || zones[0].DiffusivityRatio != 1.0) {
        return OutOfRange("the well's zone's mobility and diffusivity ratios not 1");
    }
    double inner = std::max(1.0, face);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const TRadialZone& zone = zones[i];
        if (!IsPositive(zone.MobilityRatio) || !IsPositive(zone.DiffusivityRatio)) {
            return OutOfRange("zone mobility or diffusivity ratio not a positive number");
        }
        const bool last = i + 1 == zones.size();
        if (last && outer == TOuterBoundary::Infinite) {
            break;
        }
        if (!(zone.OuterRadius > inner && std::isfinite(zone.OuterRadius))) {
            return OutOfRange("zone radius not beyond the well's or the previous zone's");
        }
        inner = zone.OuterRadius;
        if (last) {
            break;
        }
        if (!IsNonNegative(zone.CaveStorage)) {
            return OutOfRange("a cave's storage negative or not a number");
        }
        if (zone.CaveOuterRadius != 0.0) {
            if (!(zone.CaveOuterRadius >= inner && std::isfinite(zone.CaveOuterRadius))) {
                return OutOfRange("a cave's outer radius inside its inner radius");
            }
            inner = zone.CaveOuterRadius;
        }
    }
    return KernelValue(0.0);
}

} // namespace

TKernelResult CheckRadialComposite(double s, std::span<const TRadialZone> zones,
                                   TOuterBoundary outer, double cd, double skin) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    return CheckZones(zones, outer, std::exp(-skin));
}

TKernelResult RadialCompositeWellTerm(double s, std::span<const TRadialZone> zones,
                                      TOuterBoundary outer, double cd, double skin) {
    if (const TKernelResult check = CheckRadialComposite(s, zones, outer, cd, skin); !check) {
        return check;
    }
    const double face = std::exp(-skin);
    // q of every zone.
    std::array<double, MaxRadialZones> q; // the first zones.size() set
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const TKernelResult f = zones[i].Medium(s);
        if (!f) {
            return f;
        }
        if (!IsPositive(f.Value)) {
            return OutOfRange("the medium's f(s) not a positive number");
        }
        q[i] = std::sqrt(s * f.Value / zones[i].DiffusivityRatio);
    }
    // The coefficient c of the last zone, scaled at its inner radius.
    const std::size_t n = zones.size();
    // Where zone i + 1 starts: beyond zone i's cave, if it has one.
    const auto caveEnd = [&](std::size_t i) {
        return zones[i].CaveOuterRadius != 0.0 ? zones[i].CaveOuterRadius : zones[i].OuterRadius;
    };
    const auto innerRadius = [&](std::size_t i) { return i == 0 ? face : caveEnd(i - 1); };
    double c = outer == TOuterBoundary::Infinite
                   ? 0.0
                   : OuterCircleCoefficient(outer, q[n - 1] * zones[n - 1].OuterRadius,
                                            q[n - 1] * innerRadius(n - 1));
    // Inward: at the interface R between zone i and zone i + 1 (or its cave),
    // zone i's pressure must have the flux-to-pressure ratio of zone i + 1's
    // there, and the cave's storage takes its share s C of the flux.
    for (std::size_t i = n - 1; i-- > 0;) {
        const double radius = zones[i].OuterRadius;
        const double outerRatio =
            zones[i + 1].MobilityRatio * RadialAdmittance(q[i + 1] * caveEnd(i), c) +
            s * zones[i].CaveStorage;
        const double y = q[i] * radius;
        // -y p'/p of zone i at y equals outerRatio / (mobility ratio of zone i).
        const double v = outerRatio / zones[i].MobilityRatio / y;
        const TScaledBessel b = ScaledBessel(y);
        c = (b.K1 - v * b.K0) / (b.I1 + v * b.I0) *
            std::exp(-2.0 * q[i] * (radius - innerRadius(i)));
    }
    const double admittance = RadialAdmittance(q[0] * face, c);
    return FiniteOrNoValue(1.0 / (s * (admittance + cd * s)));
}

} // namespace tavix::families
