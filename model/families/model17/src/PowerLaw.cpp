// The power-law fluid's kernels (PowerLaw.h).

#include "tavix/families/model17/PowerLaw.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/specfun/IBessel.h"

#include <cmath>
#include <numbers>

namespace tavix::model17 {

using families::CheckLaplaceVariable;
using families::CheckStorageAndSkin;
using families::FiniteOrNoValue;
using families::KernelValue;
using families::OutOfRange;
using families::TKernelResult;

namespace {

// Up to this argument the functions come from BesselIKnu; above it from the
// expansions, whose smallest term (near the (2x)-th, about e^-2x) lies below
// 1e-21 there: exact to rounding, and without the continued fractions whose
// length grows with x.
constexpr double ExpansionFrom = 25.0;
// Two arguments this far apart leave a ratio below e^-700: it is 0.
constexpr double NegligibleGap = 350.0;

// K_mu(x) e^x and I_mu(x) e^-x by their large-argument expansions (Abramowitz
// and Stegun 9.7.1, 9.7.2): the exponentially small part of I is below e^-50
// here.
struct TScaledPair {
    double K, I;
};
TScaledPair Expansion(double mu, double x) {
    const double m = 4.0 * mu * mu;
    double term = 1.0, k = 1.0, i = 1.0;
    for (int j = 1; j <= 60; ++j) {
        const double odd = 2.0 * j - 1.0;
        term *= (m - odd * odd) / (8.0 * j * x);
        k += term;
        i += (j % 2 == 0 ? term : -term);
        if (std::abs(term) < 1e-17) {
            break;
        }
    }
    return {std::sqrt(std::numbers::pi / (2.0 * x)) * k, i / std::sqrt(2.0 * std::numbers::pi * x)};
}

TScaledPair Scaled(IBessel& bessel, double mu, double x) {
    if (x > ExpansionFrom) {
        return Expansion(mu, x);
    }
    double i = 0.0, k = 0.0;
    bessel.BesselIKnu(i, k, x, mu);
    const double e = std::exp(x);
    return {k * e, i / e};
}

// I_{nu+1}(x)/I_nu(x) = 1/(2(nu+1)/x + 1/(2(nu+2)/x + ...)) (Abramowitz and
// Stegun 9.6.26 repeated), by the modified Lentz method to rounding; about x + 10
// terms, a few dozen below the expansions' range.
double OrderUpRatio(double nu, double x) {
    constexpr double Tiny = 1e-300;
    double f = Tiny, c = Tiny, d = 0.0;
    for (int j = 1; j <= 5000; ++j) {
        const double b = 2.0 * (nu + j) / x;
        d = b + d;
        d = d == 0.0 ? Tiny : d;
        c = b + 1.0 / c;
        c = c == 0.0 ? Tiny : c;
        d = 1.0 / d;
        const double delta = c * d;
        f *= delta;
        if (std::abs(delta - 1.0) < 1e-16) {
            break;
        }
    }
    return f;
}

bool BadIndex(double n) {
    return !(n > 0.0 && n < 3.0);
}

// Z of a well whose field is r^a A (K(z) + rho' I(z)), rho = B I(z1)/(A K(z1))
// the coefficient ratio seen at the well: the sandface pressure (1 + rho) and
// flux Q = -a (1 + rho) + (sqrt(s)/2) (SumK - rho SumI), in units of A K(z1).
double WellImpedance(const TRealOrderBessel& well, double rho, double s, double a, double skin) {
    const double q = -a * (1.0 + rho) + 0.5 * std::sqrt(s) * (well.SumK - rho * well.SumI);
    return (1.0 + rho) / q + skin;
}

// I(z1) K(z2)/(K(z1) I(z2)) for z2 >= z1 from the scaled functions.
double CrossRatio(const TRealOrderBessel& at1, const TRealOrderBessel& at2, double z1, double z2) {
    return at1.I * at2.K / (at1.K * at2.I) * std::exp(2.0 * (z1 - z2));
}

TKernelResult CheckGeometry(double value, const char* detail) {
    return value >= 1.0 && std::isfinite(value) ? KernelValue(0.0) : OutOfRange(detail);
}

// The composites' index, inner radius and mobility ratio.
TKernelResult CheckZones(double n, double rd, double m) {
    if (BadIndex(n)) {
        return OutOfRange("the power-law index n outside (0, 1]");
    }
    if (const TKernelResult check = CheckGeometry(rd, "the inner zone's radius not above 1");
        !check) {
        return check;
    }
    if (!(m > 0.0) || !std::isfinite(m)) {
        return OutOfRange("the mobility ratio M not above 0");
    }
    return KernelValue(0.0);
}

} // namespace

TPowerLawIndex PowerLawIndex(double n) {
    return {.Nu = (1.0 - n) / (3.0 - n), .A = 0.5 * (1.0 - n), .B = 0.5 * (3.0 - n)};
}

TRealOrderBessel RealOrderBessel(IBessel& bessel, double nu, double x, bool withSums) {
    const TScaledPair order = Scaled(bessel, nu, x);
    TRealOrderBessel r{.K = order.K, .I = order.I};
    if (withSums) {
        // K_{nu-1} = K_{nu+1} - (2 nu/x) K_nu and I_{nu-1} = I_{nu+1} + (2 nu/x) I_nu: the
        // sums take the orders nu and nu + 1 only. Up to the expansions' range
        // the order nu + 1 comes without a second pair: I_{nu+1}/I_nu by its
        // continued fraction, K_{nu+1} by the Wronskian
        // I_nu K_{nu+1} + I_{nu+1} K_nu = 1/x (both terms positive: no
        // cancellation).
        TScaledPair next{};
        if (x > ExpansionFrom) {
            next = Expansion(nu + 1.0, x);
        } else {
            const double ratio = OrderUpRatio(nu, x);
            next = {(1.0 / x - ratio * order.I * order.K) / order.I, ratio * order.I};
        }
        r.SumK = 2.0 * next.K / order.K - 2.0 * nu / x;
        r.SumI = 2.0 * next.I / order.I + 2.0 * nu / x;
    }
    return r;
}

TKernelResult PowerLawWell(double s, double cd, double impedance) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, 0.0); !check) {
        return check;
    }
    if (!std::isfinite(impedance)) {
        return families::NoValue(families::TKernelStatus::NotFinite);
    }
    // A negative skin larger than the sandface's own impedance (early times,
    // large s) would put a pole of the transform at a positive s: a pressure
    // growing without bound. It has no value.
    if (!(impedance > 0.0)) {
        return OutOfRange("the skin S so negative that the well's impedance is not above 0");
    }
    return FiniteOrNoValue(impedance / (s * (1.0 + cd * s * impedance)));
}

TKernelResult InfiniteImpedance(IBessel& bessel, double s, double n, double skin,
                                double diffusivity) {
    if (BadIndex(n)) {
        return OutOfRange("the power-law index n outside (0, 1]");
    }
    if (!(diffusivity > 0.0) || !std::isfinite(diffusivity)) {
        return OutOfRange("the easy-flow parameter E not above 0");
    }
    const TPowerLawIndex x = PowerLawIndex(n);
    const double root = std::sqrt(s * diffusivity);
    const TRealOrderBessel well = RealOrderBessel(bessel, x.Nu, root / x.B);
    return FiniteOrNoValue(1.0 / (0.5 * root * well.SumK - x.A) + skin);
}

TKernelResult LineImpedance(IBessel& bessel, double s, double n, double skin, double ld,
                            char side) {
    if (BadIndex(n)) {
        return OutOfRange("the power-law index n outside (0, 1]");
    }
    if (!(ld > 0.0) || !std::isfinite(ld)) {
        return OutOfRange("the distance is not above 0");
    }
    const TPowerLawIndex x = PowerLawIndex(n);
    const double z1 = std::sqrt(s) / x.B;
    const TRealOrderBessel well = RealOrderBessel(bessel, x.Nu, z1);
    const double f = 0.5 * std::sqrt(s) * well.SumK - x.A;
    // The image, the mirror of the well's whole field, at twice the distance:
    // d^a K(d^b z1)/K(z1) of the well's own pressure.
    const double d = 2.0 * ld;
    const double zd = std::pow(d, x.B) * z1;
    double image = 0.0;
    if (zd - z1 < NegligibleGap) {
        const TRealOrderBessel far = RealOrderBessel(bessel, x.Nu, zd, false);
        image = std::pow(d, x.A) * far.K / well.K * std::exp(z1 - zd);
    }
    const double sign = side == 'P' ? -1.0 : 1.0;
    return FiniteOrNoValue((1.0 + sign * image) / f + skin);
}

TKernelResult CircleImpedance(IBessel& bessel, double s, double n, double skin, double reD,
                              char side) {
    if (BadIndex(n)) {
        return OutOfRange("the power-law index n outside (0, 1]");
    }
    if (const TKernelResult check = CheckGeometry(reD, "the circle's radius not above 1"); !check) {
        return check;
    }
    const TPowerLawIndex x = PowerLawIndex(n);
    const double z1 = std::sqrt(s) / x.B;
    const double zr = std::pow(reD, x.B) * z1;
    const TRealOrderBessel well = RealOrderBessel(bessel, x.Nu, z1);
    double rho = 0.0;
    if (zr - z1 < NegligibleGap) {
        const TRealOrderBessel edge = RealOrderBessel(bessel, x.Nu, zr, side == 'N');
        // The coefficient ratio B I(zR)/(A K(zR)) the boundary sets: dp/dr = 0
        // (closed) or p = 0 (constant pressure) at reD.
        double atEdge = -1.0;
        if (side == 'N') {
            const double q = 0.5 * std::sqrt(s) * std::pow(reD, x.B);
            atEdge = (q * edge.SumK - x.A) / (q * edge.SumI + x.A);
        }
        rho = atEdge * CrossRatio(well, edge, z1, zr);
    }
    return FiniteOrNoValue(WellImpedance(well, rho, s, x.A, skin));
}

TKernelResult PowerLawInsideImpedance(IBessel& bessel, double s, double n, double skin, double rd,
                                      double m) {
    if (const TKernelResult check = CheckZones(n, rd, m); !check) {
        return check;
    }
    const TPowerLawIndex x = PowerLawIndex(n);
    const double z1 = std::sqrt(s) / x.B;
    const double zi = std::pow(rd, x.B) * z1;
    const TRealOrderBessel well = RealOrderBessel(bessel, x.Nu, z1);
    double rho = 0.0;
    if (zi - z1 < NegligibleGap) {
        const TRealOrderBessel edge = RealOrderBessel(bessel, x.Nu, zi);
        // The outer zone's r p'/p at RD, -zN K1(zN)/K0(zN), carries 1/M of the
        // inner zone's flux per unit gradient.
        const double zn = std::sqrt(m * s) * rd;
        const double w = zn * BesselK1OverK0(zn) / m;
        const double q = 0.5 * std::sqrt(s) * std::pow(rd, x.B);
        const double atEdge = (q * edge.SumK - x.A - w) / (q * edge.SumI + x.A + w);
        rho = atEdge * CrossRatio(well, edge, z1, zi);
    }
    return FiniteOrNoValue(WellImpedance(well, rho, s, x.A, skin));
}

TKernelResult NewtonianInsideImpedance(IBessel& bessel, double s, double n, double skin, double rd,
                                       double m, double eta) {
    if (const TKernelResult check = CheckZones(n, rd, m); !check) {
        return check;
    }
    if (!(eta > 0.0) || !std::isfinite(eta)) {
        return OutOfRange("the outer-zone coefficient etaD not above 0");
    }
    const TPowerLawIndex x = PowerLawIndex(n);
    const double u = std::sqrt(s);
    const double zi = u * rd;
    const double zo = std::sqrt(eta * std::pow(rd, n - 1.0)) * u * std::pow(rd, x.B) / x.B;
    const TRealOrderBessel outer = RealOrderBessel(bessel, x.Nu, zo);
    const double g = x.A - 0.5 * x.B * zo * outer.SumK; // RD p'/p of the outer zone at RD
    // The inner pressure K0(u r) + beta I0(u r), beta = betaScaled e^(-2 zI); with
    // the scaled functions every term carries the same factor e^u.
    const families::TScaledBessel edge = families::ScaledBessel(zi);
    const double mru = m * rd * u;
    const double beta =
        (g * edge.K0 + mru * edge.K1) / (mru * edge.I1 - g * edge.I0) * std::exp(2.0 * (u - zi));
    const families::TScaledBessel at = families::ScaledBessel(u);
    const double flux = u * (at.K1 - beta * at.I1);
    return FiniteOrNoValue((at.K0 + beta * at.I0) / flux + skin);
}

} // namespace tavix::model17
