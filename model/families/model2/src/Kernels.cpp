#include "tavix/families/model2/Kernels.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::model2 {

using namespace families;

namespace {

std::array<TRadialZone, 2> Zones(const TTwoZones& zones, const TTransfer& medium,
                                 double outerRadius) {
    return {TRadialZone{.Medium = medium, .OuterRadius = zones.Radius},
            TRadialZone{.Medium = medium,
                        .MobilityRatio = zones.Mobility,
                        .DiffusivityRatio = zones.Diffusivity,
                        .OuterRadius = outerRadius}};
}

// How the images' field F = sum sign K0(d q2) acts at the well. The well's
// pressure is a (K0(q1 r) + c I0(q1 r)) inside and A K0(q2 r) outside. A uniform
// outer field E I0(q2 r) reaches the well (whose rate it leaves unchanged) as
// E T/(u K1(u)), T = M/(R (M q2 K1(z) P + K0(z) Q)), P and Q the pressure and flux
// at R of the inner solution without flux at the well face; the interface sends
// part of it out again as rho E K0(q2 r). Each image zone being the mirror of
// the well's, their outgoing fields are the well's mirrored, so the incoming
// field is E = (A + rho E) F, and the images add A T F/(1 - rho F) to the well's
// pressure. The 1/(u K1(u)) and the well face's own share of rho are left out,
// as the homogeneous well's images leave them out (Media.h): T = 1 and rho = 0
// at M = eta = 1. Late in time 1 - rho F holds the inner zone's pore volume.
// In scaled Bessel functions: A T = Amplitude e^(u + 2 (z - m)), rho = Rho e^(2 z).
// Reservoir is the two zones' own pressure at the well (no storage), from the
// same Bessel values.
struct TImageCoupling {
    double Amplitude = 0;
    double Rho = 0;
    double Reservoir = 0;
};

TImageCoupling ImageCoupling(double s, const TTwoZones& zones, double face) {
    const double q1 = std::sqrt(s);
    const double q2 = std::sqrt(s / zones.Diffusivity);
    const double u = q1 * face;
    const double m = q1 * zones.Radius;
    const double z = q2 * zones.Radius;
    const TScaledBessel bu = ScaledBessel(u);
    const TScaledBessel bm = ScaledBessel(m);
    const TScaledBessel bz = ScaledBessel(z);
    const double M = zones.Mobility;
    // The inner coefficient c, scaled at R (c = c' e^-2m), from the outer zone's
    // admittance at the interface.
    const double v = M * q2 * bz.K1 / (q1 * bz.K0);
    const double c = (bm.K1 - v * bm.K0) / (bm.I1 + v * bm.I0);
    const double fade = std::exp(-2.0 * (m - u));
    const double well = bu.K1 - c * fade * bu.I1;
    // The inner solution without flux at the well face: I0 + g K0, g = I1(u)/K1(u).
    const double g = bu.I1 / bu.K1;
    const double p = bm.I0 + g * fade * bm.K0;
    const double q = q1 * (bm.I1 - g * fade * bm.K1);
    const double amplitude = (bm.K0 + c * bm.I0) / (s * u * well * bz.K0);
    const double transmission = M / (zones.Radius * (M * q2 * bz.K1 * p + bz.K0 * q));
    // rho of the interface alone (the well a line source).
    const double rho = (M * q2 * bm.I0 * bz.I1 - q1 * bm.I1 * bz.I0) /
                       (q1 * bm.I1 * bz.K0 + M * q2 * bm.I0 * bz.K1);
    return {.Amplitude = amplitude * transmission,
            .Rho = rho,
            .Reservoir = (bu.K0 + c * fade * bu.I0) / (s * u * well)};
}

// value e^exponent, joined in logarithms (value may be tiny where e^exponent
// is huge).
double Scaled(double value, double exponent) {
    if (value == 0.0) {
        return 0.0;
    }
    // The plain product where it neither overflows nor loses the value.
    if (const double product = value * std::exp(exponent);
        std::isfinite(product) && std::abs(product) > 1e-290) {
        return product;
    }
    return std::copysign(std::exp(exponent + std::log(std::abs(value))), value);
}

// The four Bessel functions at one argument x of the kernel: unscaled at
// x <= 2 (from ln(x/2)), else scaled (I e^-x, K e^x).
struct TBesselAt {
    TScaledBessel Values;
    bool Scaled = false;
};

TBesselAt BesselAt(double x, double logHalfX) {
    if (x <= 2.0) {
        return {SmallBessel(x, logHalfX), false};
    }
    return {ScaledBesselByPowers(x), true};
}

} // namespace

TKernelResult CheckTwoZones(const TTwoZones& zones) {
    if (const TKernelResult check = CheckStorageAndSkin(zones.Storage, zones.Skin); !check) {
        return check;
    }
    if (!IsPositive(zones.Mobility) || !IsPositive(zones.Diffusivity)) {
        return OutOfRange("zone mobility or diffusivity ratio not a positive number");
    }
    const double face = std::exp(-zones.Skin);
    if (!(zones.Radius > std::max(1.0, face) && std::isfinite(zones.Radius))) {
        return OutOfRange("zone radius not beyond the well's or the previous zone's");
    }
    return KernelValue(0.0);
}

TTwoZoneConstants TwoZoneConstants(const TTwoZones& zones) {
    const double face = std::exp(-zones.Skin);
    return {.Storage = zones.Storage,
            .Face = face,
            .Radius = zones.Radius,
            .Mobility = zones.Mobility,
            .InverseRootDiffusivity = 1.0 / std::sqrt(zones.Diffusivity),
            .LogRadiusOverFace = std::log(zones.Radius / face),
            .HalfLogDiffusivity = 0.5 * std::log(zones.Diffusivity)};
}

// The unbounded outer zone: the N-zone composite's recursion written out for two
// homogeneous zones (the same steps and values, without the zone list). The
// outer zone's admittance at the interface R gives the inner zone's
// coefficient c of I0 beside K0; the well face takes u (K1 - c I1)/(K0 + c I0),
// u = sqrt(s) e^-S. The arguments u, y = sqrt(s) R and z = sqrt(s/eta) R take
// their functions unscaled below 2 (their logarithms from one) and scaled
// above, the exponential factors of the scaled ones meeting in one
// exponential; the pressure takes one division.
TKernelResult InfiniteTwoZoneWellTerm(double s, const TTwoZoneConstants& zones) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double q1 = std::sqrt(s);
    const double y = q1 * zones.Radius;
    const double u = q1 * zones.Face;
    // The interface's reflection reaches the well as e^(-2 (y - u)): below e^-40
    // the well alone is the whole response to double precision.
    if (2.0 * (y - u) > 40.0) {
        const double admittance = detail::WellAdmittance(s, zones.Face);
        return FiniteOrNoValue(1.0 / (s * (admittance + zones.Storage * s)));
    }
    const double z = y * zones.InverseRootDiffusivity;
    const double logHalfU = u <= 2.0 || y <= 2.0 || z <= 2.0 ? std::log(0.5 * u) : 0.0;
    const double logHalfY = logHalfU + zones.LogRadiusOverFace;
    // The four functions at the interface on either side.
    const TBesselAt interface = BesselAt(y, logHalfY);
    const TScaledBessel outer = BesselAt(z, logHalfY - zones.HalfLogDiffusivity).Values;
    const double k0 = outer.K0;
    const double k1 = outer.K1;
    // c = (K1(y) - v K0(y))/(I1(y) + v I0(y)), v = M z K1(z)/(y K0(z)), as
    // cn/cd; in the units of the well face's functions (scaled at y: c e^-2y;
    // scaled at u too: c e^2u).
    const TScaledBessel& b = interface.Values;
    const double mz = zones.Mobility * z * k1;
    const double yk = y * k0;
    const TBesselAt well = BesselAt(u, logHalfU);
    double cn = yk * b.K1 - mz * b.K0;
    const double cd = yk * b.I1 + mz * b.I0;
    if (interface.Scaled) {
        cn *= std::exp(-2.0 * (well.Scaled ? y - u : y));
    }
    const TScaledBessel& w = well.Values;
    const double numerator = u * (cd * w.K1 - cn * w.I1);
    const double denominator = cd * w.K0 + cn * w.I0;
    return FiniteOrNoValue(denominator / (s * (numerator + zones.Storage * s * denominator)));
}

TKernelResult TwoZoneWellTerm(double s, const TTwoZones& zones, TOuterBoundary outer, double reD) {
    if (outer == TOuterBoundary::Infinite) {
        if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
            return check;
        }
        if (const TKernelResult check = CheckTwoZones(zones); !check) {
            return check;
        }
        return InfiniteTwoZoneWellTerm(s, TwoZoneConstants(zones));
    }
    const THomogeneousMedium medium;
    const auto list = Zones(zones, medium, outer == TOuterBoundary::Infinite ? INFINITY : reD);
    return RadialCompositeWellTerm(s, list, outer, zones.Storage, zones.Skin);
}

TKernelResult BoundedTwoZoneWellTerm(double s, const TTwoZones& zones, TImageFieldRef field) {
    const THomogeneousMedium medium;
    const auto list = Zones(zones, medium, INFINITY);
    if (const TKernelResult check =
            CheckRadialComposite(s, list, TOuterBoundary::Infinite, 0.0, zones.Skin);
        !check) {
        return check;
    }
    const TKernelResult images = field(s / zones.Diffusivity);
    if (!images) {
        return images;
    }
    double p = 0.0;
    if (images.Value == 0.0) { // the reservoir's own pressure without storage
        const TKernelResult reservoir =
            RadialCompositeWellTerm(s, list, TOuterBoundary::Infinite, 0.0, zones.Skin);
        if (!reservoir) {
            return reservoir;
        }
        p = reservoir.Value;
    } else {
        const double q1 = std::sqrt(s);
        const double q2 = std::sqrt(s / zones.Diffusivity);
        const double face = std::exp(-zones.Skin);
        const TImageCoupling coupling = ImageCoupling(s, zones, face);
        const double rhoField = Scaled(images.Value * coupling.Rho, 2.0 * q2 * zones.Radius);
        const double exponent = q1 * face + 2.0 * zones.Radius * (q2 - q1);
        p = coupling.Reservoir +
            Scaled(images.Value * coupling.Amplitude, exponent) / (1.0 - rhoField);
    }
    return FiniteOrNoValue(p / (1.0 + zones.Storage * s * s * p));
}

} // namespace tavix::model2
