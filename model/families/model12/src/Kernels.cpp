// The closed-form kernels of the finite-conductivity family (Kernels.h).

#include "Kernels.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/ScaledBessel.h"

#include <cmath>
#include <numbers>

namespace tavix::model12 {

using namespace families;

namespace {

// Evaluates the Laplace-space pressure kernels at one s per call, keeping no state between calls.
// Bilinear, TrilinearSingle and TrilinearDual fold formation inflow, face skin and fracture
// storage into one psi, which FractureWithStorage combines with wellbore storage; f must be
// computed beforehand with DualPorosityTransfer. CompositeUniformFlux stands apart: its callers
// add storage and skin to its result. Unusable parameters come back as a status in the result.
constexpr double Pi = std::numbers::pi;

} // namespace

TKernelResult DualPorosityTransfer(double s, double omega, double lambda) {
    if (omega == 1.0) {
        // Taken before the quotient, which would be 0/0 here when lambda is also 0.
        return KernelValue(1.0);
    }
    const double denominator = (1.0 - omega) * s + lambda;
    // The negated test also refuses NaN, which a plain <= 0 would let through.
    if (!(denominator > 0.0)) {
        return OutOfRange("the transfer function has no value (omega and lambda)");
    }
    return KernelValue((omega * (1.0 - omega) * s + lambda) / denominator);
}

// With a = b = 0.5, x is about 64.9 and omega about 0.755. Non-negative a and b keep omega between
// 0 and 1/1.005.
double AdsorptionOmega(double a, double b) {
    const double x = 1.0 + 2.3 * a * b / (0.004 * (1.0 + a) * (1.0 + a));
    return 1.0 / (1.0 + 0.004 * x / 0.8);
}

TKernelResult FractureWithStorage(double s, double cd, double cfd, double psi) {
    // tanh levels off at 1, so a large psi does not overflow here; at psi = 0 only the storage
    // term is left.
    const double denominator = s * (Pi * cd * s + cfd * psi * std::tanh(psi));
    if (!(denominator > 0.0)) {
        return NoValue(TKernelStatus::NotFinite, "the fracture term has no value");
    }
    return FiniteOrNoValue(Pi / denominator);
}

TKernelResult Bilinear(double s, double cd, double sf, double cfd, double eta, double f) {
    const double u = std::sqrt(s * f);
    const double face = 1.0 + sf * u;
    // A negative Sf can pass at small s and fail at large s: Sf = -0.5 is refused from u = 2
    // upward.
    if (!(face > 0.0)) {
        return OutOfRange("the fracture-face skin makes 1 + Sf u negative");
    }
    return FractureWithStorage(s, cd, cfd, std::sqrt(eta * s + 2.0 / cfd * u / face));
}

TKernelResult TrilinearSingle(double s, double cd, double sf, double cfd, double eta) {
    const double alpha = std::sqrt(s + std::sqrt(s));
    const double face = 1.0 + sf * alpha;
    if (!(face > 0.0)) {
        return OutOfRange("the fracture-face skin makes 1 + Sf alpha negative");
    }
    return FractureWithStorage(s, cd, cfd, std::sqrt(2.0 / cfd * alpha / face + eta * s));
}

TKernelResult TrilinearDual(double s, double cd, double sf, double cfd, double eta, double f) {
    const double u = std::sqrt(s * f);
    // At f = 1 this equals TrilinearSingle's alpha, but the skin below carries a factor 2/pi.
    const double beta = std::sqrt(u * u + u);
    const double face = 1.0 + 2.0 * sf * beta / Pi;
    if (!(face > 0.0)) {
        return OutOfRange("the fracture-face skin makes 1 + 2 Sf beta/pi negative");
    }
    return FractureWithStorage(s, cd, cfd, std::sqrt(eta * s + 2.0 / cfd * beta / face));
}

TKernelResult CompositeUniformFlux(double s, const TZones& zones) {
    // Zone j's pressure A_j (K0(X_j r) + W_j I0(X_j r)), X_j = sqrt(s / eta_j),
    // W_j = w_j e^(-2 X_j R_j); w of the last zone 0. Continuity of pressure and
    // of mobility x flux at R_j give w_j from w_(j+1).
    double w = 0.0;
    // A single zone skips the loop and keeps w = 0.
    for (int j = zones.Count - 2; j >= 0; --j) {
        const double xj = std::sqrt(s / zones.Diffusivities[j]);
        const double xn = std::sqrt(s / zones.Diffusivities[j + 1]);
        const double rj = zones.Radii[j];
        const double d = (xj * zones.Mobilities[j]) / (xn * zones.Mobilities[j + 1]);
        const double y = xn * rj;
        const TScaledBessel by = ScaledBessel(y);
        // The outer zone's W I(y) over e^y... all in e^-y units: e^(2y - 2 X R).
        const double e =
            j + 1 < zones.Count - 1 ? std::exp(2.0 * y - 2.0 * xn * zones.Radii[j + 1]) : 0.0;
        // h is the outer zone's pressure slope over its pressure at R_j, per unit of X_(j+1) r.
        // For the last zone e is 0, since its radius is unused and 0 times an overflowed
        // exponential would be NaN.
        const double h = (w * e * by.I1 - by.K1) / (w * e * by.I0 + by.K0);
        const double z = xj * rj;
        // Identical neighbours under a last zone give d = 1 and h K0/K1 = -1, so w is 0 and the
        // interface vanishes.
        w = ScaledBesselK1OverI1(z) * (h * BesselK0OverK1(z) + d) / (d - h * BesselI0OverI1(z));
    }
    const double u = std::sqrt(s / zones.Diffusivities[0]);
    double sp = IntegralK0(u);
    if (zones.Count > 1 && w != 0.0) {
        // The exponent is u (1 - 2 R_0), so the reflected part fades as s grows once R_0 exceeds
        // 0.5.
        sp += w * ScaledIntegralI0(u) * std::exp(u - 2.0 * u * zones.Radii[0]);
    }
    return FiniteOrNoValue(sp / u);
}

} // namespace tavix::model12
