#include "tavix/families/model21/Kernels.h"

#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model17/PowerLaw.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tavix::model21 {

using namespace families;

TKernelResult ThreeZoneWellTerm(double s, const TThreeZones& z) {
    if (!IsPositive(z.Mobility1) || !IsPositive(z.Diffusivity1)) {
        return OutOfRange("the well zone's mobility or diffusivity not a positive number");
    }
    const THomogeneousMedium medium;
    const double face = std::exp(-z.Skin);
    const std::array<TRadialZone, 3> zones = {
        TRadialZone{.Medium = medium, .OuterRadius = z.Radius1 * face},
        TRadialZone{.Medium = medium,
                    .MobilityRatio = z.Mobility2 / z.Mobility1,
                    .DiffusivityRatio = z.Diffusivity2 / z.Diffusivity1,
                    .OuterRadius = z.Radius2 * face},
        TRadialZone{.Medium = medium,
                    .MobilityRatio = z.Mobility3 / z.Mobility1,
                    .DiffusivityRatio = z.Diffusivity3 / z.Diffusivity1}};
    const TKernelResult reservoir =
        RadialCompositeWellTerm(s / z.Diffusivity1, zones, TOuterBoundary::Infinite, 0.0, z.Skin);
    if (!reservoir) {
        return reservoir;
    }
    return StorageClosure(s, reservoir.Value / (z.Mobility1 * z.Diffusivity1), z.Storage);
}

namespace {

// A zone's two solutions at the radius r: pressure and p' of the I and the K
// part, without their exponential growth e^z and decay e^-z, and z itself.
struct TZoneValues {
    double PI, DI, PK, DK, Z;
};

// r^a of a power-law zone, a = (1 - n)/2 (r^b = r^a r, r^(1-n) = (r^a)^2).
double PowerOfRadius(const TCompositeZone& zone, double r) {
    return std::pow(r, 0.5 * (1.0 - zone.Index));
}

double ZoneArgument(const TCompositeZone& zone, double r) {
    return zone.Fluid != TZoneFluid::PowerLaw ? zone.Argument * r
                                              : zone.Argument * PowerOfRadius(zone, r) * r;
}

TZoneValues ZoneValues(const TCompositeZone& zone, double r, IBessel* bessel) {
    if (zone.Fluid != TZoneFluid::PowerLaw) {
        const double q = zone.Argument;
        const double z = q * r;
        const TScaledBessel b = ScaledBessel(z);
        return {b.I0, q * b.I1, b.K0, -q * b.K1, z};
    }
    const double n = zone.Index;
    const double nu = (1.0 - n) / (3.0 - n);
    const double ra = PowerOfRadius(zone, r);
    const double z = zone.Argument * ra * r;
    const model17::TRealOrderBessel b = model17::RealOrderBessel(*bessel, nu, z);
    const double flux = 0.5 * (3.0 - n) * zone.Argument * ra * ra;
    // I_(nu-1)/I_nu and K_(nu-1)/K_nu from the sums of the neighbouring orders.
    const double lowerI = 0.5 * (b.SumI + 2.0 * nu / z);
    const double lowerK = 0.5 * (b.SumK - 2.0 * nu / z);
    return {ra * b.I, flux * b.I * lowerI, ra * b.K, -flux * b.K * lowerK, z};
}

TKernelResult CheckComposite(double s, const THeatLossComposite& p, IBessel* bessel) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(p.Storage, p.Skin); !check) {
        return check;
    }
    if (!IsNonNegative(p.HeatLoss)) {
        return OutOfRange("heat-loss coefficient negative or not a finite number");
    }
    if (p.Zones.empty() || p.Zones.size() > MaxCompositeZones) {
        return OutOfRange("zone count outside 1 to 3");
    }
    if (!IsPositive(p.WellRadius)) {
        return OutOfRange("well radius not a positive number");
    }
    double inner = p.WellRadius;
    for (std::size_t i = 0; i < p.Zones.size(); ++i) {
        const TCompositeZone& zone = p.Zones[i];
        if (!IsPositive(zone.Argument) || !IsPositive(zone.FluxRatio)) {
            return OutOfRange("zone ratio not a positive number");
        }
        if (!std::isfinite(zone.InterfaceSkin)) {
            return OutOfRange("interface skin not a finite number");
        }
        if (!IsNonNegative(zone.Threshold)) {
            return OutOfRange("threshold gradient negative or not a finite number");
        }
        if (zone.Fluid == TZoneFluid::PowerLaw) {
            if (!(zone.Index > 0.0 && zone.Index <= 2.0)) {
                return OutOfRange("power-law index n outside (0, 2]");
            }
            if (bessel == nullptr) {
                return OutOfRange("no real-order Bessel functions");
            }
        }
        if (i + 1 == p.Zones.size() && p.Outer == TOuterBoundary::Infinite) {
            break;
        }
        if (!(zone.OuterRadius > inner && std::isfinite(zone.OuterRadius))) {
            return OutOfRange("zone radius not beyond the well's or the previous zone's");
        }
        inner = zone.OuterRadius;
    }
    return KernelValue(0.0);
}

} // namespace

TKernelResult HeatLossCompositeWellTerm(double s, const THeatLossComposite& p, IBessel* bessel) {
    if (const TKernelResult check = CheckComposite(s, p, bessel); !check) {
        return check;
    }
    constexpr double SqrtPi = 1.7724538509055160273;
    const std::size_t n = p.Zones.size();
    const bool bounded = p.Outer != TOuterBoundary::Infinite;
    // Columns: each zone's I (none for an unbounded last zone) and K, then pw.
    std::array<int, MaxCompositeZones> colI{}, colK{};
    std::array<double, MaxCompositeZones> zI{}, zK{};
    int size = 0;
    const double rw = p.WellRadius;
    double inner = rw;
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasI = i + 1 < n || bounded;
        colI[i] = hasI ? size++ : -1;
        colK[i] = size++;
        zK[i] = ZoneArgument(p.Zones[i], inner);
        zI[i] = hasI ? ZoneArgument(p.Zones[i], p.Zones[i].OuterRadius) : 0.0;
        inner = p.Zones[i].OuterRadius;
    }
    const int pw = size++;
    TDenseSystem<2 * MaxCompositeZones + 1> system(size);
    system.A.setZero();
    system.B.setZero();
    const double c0 = p.HeatLoss * SqrtPi / (s * std::sqrt(s));
    // Row r: weight x (pressure) + slope x (p') of zone i at radius, columns scaled.
    // Zone i's two solutions at a radius with their columns' scales applied
    // (each radius's functions evaluated once for both rows they enter).
    struct TScaled {
        double PI = 0, DI = 0, PK = 0, DK = 0;
    };
    const auto values = [&](std::size_t i, double radius) {
        const TZoneValues v = ZoneValues(p.Zones[i], radius, bessel);
        const double grow = colI[i] >= 0 ? std::exp(v.Z - zI[i]) : 0.0;
        const double decay = std::exp(zK[i] - v.Z);
        return TScaled{v.PI * grow, v.DI * grow, v.PK * decay, v.DK * decay};
    };
    // Row r: weight x (pressure) + slope x (p') of zone i.
    const auto put = [&](int row, std::size_t i, const TScaled& v, double pressure, double slope) {
        if (colI[i] >= 0) {
            system.A(row, colI[i]) += pressure * v.PI + slope * v.DI;
        }
        system.A(row, colK[i]) += pressure * v.PK + slope * v.DK;
    };
    // The known part of zone i at a radius: its pressure (the heat loss, a
    // threshold zone's particular solution), p' and the flux's lambda/s.
    struct TKnown {
        double P = 0, D = 0, V = 0;
    };
    const auto known = [&](std::size_t i, double radius) {
        TKnown k{.P = i == 0 ? c0 : 0.0};
        const TCompositeZone& zone = p.Zones[i];
        if (zone.Fluid == TZoneFluid::Threshold && zone.Threshold != 0.0) {
            const double q = zone.Argument;
            const double c = std::numbers::pi * zone.Threshold / (2.0 * q * s);
            const model15::TStruveDifference m = model15::StruveDifference(q * radius);
            k.P += c * m.Value;
            k.D = c * q * m.Slope;
            k.V = zone.Threshold / s;
        }
        return k;
    };
    int row = 0;
    // pw = p(rw) - S rw p'(rw); CD s pw - rw v(rw) = 1/s.
    const TKnown well = known(0, rw);
    const TScaled face = values(0, rw);
    put(row, 0, face, 1.0, -p.Skin * rw);
    system.A(row, pw) = -1.0;
    system.B(row++) = -(well.P - p.Skin * rw * well.D);
    put(row, 0, face, 0.0, -rw);
    system.A(row, pw) = p.Storage * s;
    system.B(row++) = 1.0 / s + rw * (well.D + well.V);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const TCompositeZone& zone = p.Zones[i];
        const double r = zone.OuterRadius;
        const TKnown in = known(i, r);
        const TKnown out = known(i + 1, r);
        const double sf = zone.InterfaceSkin * r;
        const TScaled inside = values(i, r);
        const TScaled outside = values(i + 1, r);
        put(row, i, inside, 1.0, 0.0);
        put(row, i + 1, outside, -1.0, sf);
        system.B(row++) = -in.P + out.P - sf * out.D;
        put(row, i, inside, 0.0, zone.FluxRatio);
        put(row, i + 1, outside, 0.0, -1.0);
        system.B(row++) = -zone.FluxRatio * (in.D + in.V) + out.D + out.V;
    }
    if (bounded) {
        const bool closed = p.Outer == TOuterBoundary::Closed;
        const double re = p.Zones[n - 1].OuterRadius;
        const TKnown edge = known(n - 1, re);
        put(row, n - 1, values(n - 1, re), closed ? 0.0 : 1.0, closed ? 1.0 : 0.0);
        system.B(row++) = closed ? -(edge.D + edge.V) : -edge.P;
    }
    // A negative skin larger than the sandface's own impedance (early times,
    // large s) would put a pole of the transform at a positive s: a pressure
    // growing without bound. The impedance is the pressure of a unit sandface
    // rate without storage and the known parts.
    if (p.Skin < 0.0) {
        auto bare = system;
        bare.A(1, pw) = 0.0;
        bare.B.setZero();
        bare.B(1) = 1.0;
        if (const TKernelResult solved = bare.Solve(); !solved) {
            return solved;
        }
        if (!(bare.B(pw) > 0.0)) {
            return OutOfRange("the skin S so negative that the well's impedance is not above 0");
        }
    }
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    return FiniteOrNoValue(system.B(pw));
}

} // namespace tavix::model21
