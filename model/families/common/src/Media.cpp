#include "tavix/families/common/Media.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"

#include <cmath>

namespace tavix::families {

namespace detail {

double SlabBlock(double g) {
    return g < 1e-8 ? 1.0 : std::tanh(g) / g;
}

double CylinderBlock(double g) {
    return g < 1e-8 ? 1.0 : 2.0 * ScaledBesselI1(g) / (g * ScaledBesselI0(g));
}

} // namespace detail

namespace {

using detail::IsStorativity;
using detail::SphereBlock;

TKernelResult CheckDesorption(double omega, double beta, double tau) {
    if (!IsStorativity(omega)) {
        return OutOfRange("omega outside (0, 1]");
    }
    if (!IsNonNegative(beta)) {
        return OutOfRange("desorption coefficient beta negative or not a finite number");
    }
    if (!(tau >= 0.0)) {
        return OutOfRange("desorption time constant tau negative or not a number");
    }
    return KernelValue(0.0);
}

} // namespace

// ---- Transfer functions -------------------------------------------------------------

TKernelResult TTwoMatrixTriplePorosity::operator()(double s) const {
    if (!IsStorativity(FractureOmega)) {
        return OutOfRange("fracture omega outside (0, 1]");
    }
    if (!IsNonNegative(Omega1) || !IsNonNegative(Omega2)) {
        return OutOfRange("matrix omega negative or not a finite number");
    }
    if (!IsNonNegative(Lambda1) || !IsNonNegative(Lambda2)) {
        return OutOfRange("lambda negative or not a finite number");
    }
    const auto matrix = [s](double omega, double lambda) {
        return omega == 0.0 || lambda == 0.0 ? 0.0 : omega * lambda / (omega * s + lambda);
    };
    return KernelValue(FractureOmega + matrix(Omega1, Lambda1) + matrix(Omega2, Lambda2));
}

TKernelResult TPseudoSteadyDesorption::operator()(double s) const {
    if (const TKernelResult check = CheckDesorption(Omega, Beta, Tau); !check) {
        return check;
    }
    return KernelValue(Omega + (1.0 - Omega) * Beta / (s * Tau + 1.0));
}

TKernelResult TTransientDesorption::operator()(double s) const {
    if (const TKernelResult check = CheckDesorption(Omega, Beta, Tau); !check) {
        return check;
    }
    if (Tau == INFINITY) {
        return KernelValue(Omega);
    }
    // (y coth y - 1)/y^2 = SphereBlock(y^2)/3 with y^2 = s tau.
    return KernelValue(Omega + (1.0 - Omega) * Beta * SphereBlock(s * Tau) / 3.0);
}

TKernelResult TDesorptionMatrix::operator()(double s) const {
    if (!IsStorativity(Omega)) {
        return OutOfRange("omega outside (0, 1]");
    }
    if (!IsNonNegative(Sigma)) {
        return OutOfRange("desorption storage factor sigma negative or not a finite number");
    }
    if (!IsNonNegative(Lambda)) {
        return OutOfRange("transfer coefficient lambda negative or not a finite number");
    }
    if (Omega == 1.0 || Sigma == 0.0 || Lambda == 0.0) {
        return KernelValue(Omega);
    }
    const double gg = s / Lambda;
    double block = 0.0;
    switch (Exchange) {
    case TDesorptionExchange::PseudoSteady:
        block = 1.0 / (1.0 + gg);
        break;
    case TDesorptionExchange::Spheres:
        block = SphereBlock(gg);
        break;
    case TDesorptionExchange::Slabs:
        block = detail::SlabBlock(0.5 * std::sqrt(gg));
        break;
    case TDesorptionExchange::Cylinders:
        block = detail::CylinderBlock(std::sqrt(gg));
        break;
    }
    return KernelValue(Omega + (1.0 - Omega) * Sigma * block);
}

// ---- Outer circles ----------------------------------------------------------------

double OuterCircleCoefficient(TOuterBoundary outer, double g, double u) {
    // Where the fade underflows the coefficient is 0 (signed as the product
    // would be), without the Bessel functions.
    const double fade = std::exp(-2.0 * (g - u));
    switch (outer) {
    case TOuterBoundary::Closed:
        return fade == 0.0 ? 0.0 : ScaledBesselK1OverI1(g) * fade;
    case TOuterBoundary::ConstantPressure:
        return fade == 0.0 ? -0.0 : -ScaledBesselK0OverI0(g) * fade;
    case TOuterBoundary::Infinite:
        break;
    }
    return 0.0;
}

double RadialAdmittance(double u, double scaledCoefficient) {
    if (scaledCoefficient == 0.0) {
        return u * BesselK1OverK0(u);
    }
    const TScaledBessel b = ScaledBessel(u);
    return u * (b.K1 - scaledCoefficient * b.I1) / (b.K0 + scaledCoefficient * b.I0);
}

// ---- Well terms and line sources ----------------------------------------------------

TKernelResult CircleWellTerm(double s, TTransfer medium, double cd, double skin, double reD,
                             TOuterBoundary outer) {
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TKernelResult sf = detail::ScaledLaplaceVariable(s, medium);
    if (!sf) {
        return sf;
    }
    const double q = std::sqrt(sf.Value);
    const double face = std::exp(-skin);
    double c = 0.0;
    if (outer != TOuterBoundary::Infinite) {
        if (!(reD > 1.0 && reD > face && std::isfinite(reD))) {
            return OutOfRange("outer radius not beyond the well's (effective) radius");
        }
        if (outer != TOuterBoundary::Closed && outer != TOuterBoundary::ConstantPressure) {
            return OutOfRange("outer boundary not infinite, closed or constant pressure");
        }
        c = OuterCircleCoefficient(outer, q * reD, q * face);
    }
    return FiniteOrNoValue(1.0 / (s * (RadialAdmittance(q * face, c) + cd * s)));
}

} // namespace tavix::families
