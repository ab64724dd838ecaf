#include "tavix/families/model29/ThresholdKernels.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/BesselRatios.h"
#include "tavix/families/common/KernelChecks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix::model29 {

using namespace families;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoOverPi = 2.0 / std::numbers::pi;
// Beyond this argument the composite's zones no longer meet within the double
// range of the plain Bessel functions: the interface (or the circle) is far.
constexpr double FarArgument = 25.0;

TKernelResult CheckFracture(double s, const TThresholdFracture& f) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(f.Storage, f.FaceSkin); !check) {
        return check;
    }
    if (!IsPositive(f.Conductivity)) {
        return OutOfRange("the fracture conductivity FcD not above 0");
    }
    if (!IsNonNegative(f.Diffusivity)) {
        return OutOfRange("the fracture diffusivity not above 0");
    }
    if (!IsNonNegative(f.Lambda)) {
        return OutOfRange("the threshold gradient negative or not a finite number");
    }
    return KernelValue(0.0);
}

// 2 m/(FcD (1 + (2/pi) Sfs m)): the formation's admittance seen by the fracture.
double FractureAdmittance(double m, const TThresholdFracture& f) {
    return 2.0 * m / (f.Conductivity * (1.0 + TwoOverPi * f.FaceSkin * m));
}

} // namespace

double ThresholdLinearRoot(double x, double lambda) {
    if (x == 0.0) {
        return 0.0;
    }
    return 2.0 * x / (std::sqrt(lambda * lambda + 4.0 * x) + lambda);
}

TKernelResult ThresholdFracturePsi(double s, TFractureFlow flow, const TThresholdFracture& f) {
    if (const TKernelResult check = CheckFracture(s, f); !check) {
        return check;
    }
    double psi2 = 0.0;
    if (flow == TFractureFlow::Trilinear) {
        const double outer = ThresholdLinearRoot(s, f.Lambda);
        psi2 = FractureAdmittance(ThresholdLinearRoot(s + outer, f.Lambda), f);
    } else {
        psi2 = FractureAdmittance(ThresholdLinearRoot(s, f.Lambda), f);
    }
    if (f.Diffusivity > 0.0) {
        psi2 += s / f.Diffusivity;
    }
    return FiniteOrNoValue(std::sqrt(psi2));
}

TKernelResult ThresholdFractureWell(double s, TFractureFlow flow, TFractureSide side,
                                    const TThresholdFracture& f) {
    const TKernelResult psi = ThresholdFracturePsi(s, flow, f);
    if (!psi) {
        return psi;
    }
    // tanh psi is 1 to double precision from psi = 19.
    const double t = psi.Value * (psi.Value < 19.0 ? std::tanh(psi.Value) : 1.0);
    double p = Pi / (s * f.Conductivity * t);
    if (side != TFractureSide::None) {
        if (!IsPositive(f.Distance)) {
            return OutOfRange("the distance is not above 0");
        }
        const double m = ThresholdLinearRoot(s, f.Lambda);
        const double e = std::exp(-f.Distance * m / (1.0 + TwoOverPi * f.FaceSkin * m));
        p *= side == TFractureSide::NoFlow ? 1.0 + e : 1.0 - e;
    }
    return FiniteOrNoValue(p / (1.0 + f.Storage * s * s * p));
}

TKernelResult LowPermeabilityCompositeWell(double s, const TLowPermeabilityZones& z,
                                           TOuterBoundary outer, double reD) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(z.Storage, z.Skin); !check) {
        return check;
    }
    if (!IsPositive(z.Mobility) || !IsPositive(z.Diffusivity)) {
        return OutOfRange("the mobility or diffusivity ratio not above 0");
    }
    if (!IsNonNegative(z.Lambda)) {
        return OutOfRange("the threshold gradient negative or not a finite number");
    }
    const double r = std::max(z.Radius, 2.0);
    if (!(r < INFINITY)) {
        return OutOfRange("the inner zone's radius not a finite number");
    }
    if (outer != TOuterBoundary::Infinite && !(reD > r && reD < INFINITY)) {
        return OutOfRange("the circle not beyond the inner zone");
    }
    const double face = std::exp(-z.Skin);
    const double u = std::sqrt(s) * face;
    const double v = u / std::sqrt(z.Diffusivity);
    const double w = u * r;
    const double y = v * r;
    const double zz = v * z.Mobility;
    const double R = z.Lambda * face;
    const double cds = z.Storage * s;
    if (w >= FarArgument) {
        const double n = 1.0 + R * StruveBesselRatioFit(u);
        return FiniteOrNoValue(n / (s * (cds + u * BesselK1OverK0Fit(u))));
    }
    // The outer zone's admittance at the interface.
    double G = zz * BesselK1OverK0Fit(y);
    const double e = v * reD;
    if (outer != TOuterBoundary::Infinite && e < FarArgument) {
        const double k0y = BesselKn(0, y), k1y = BesselKn(1, y);
        const double i0y = BesselIn(0, y), i1y = BesselIn(1, y);
        const double k0e = BesselKn(0, e), k1e = BesselKn(1, e);
        const double i0e = BesselIn(0, e), i1e = BesselIn(1, e);
        G = outer == TOuterBoundary::Closed
                ? zz * (k1y * i1e - i1y * k1e) / (k0y * i1e + i0y * k1e)
                : zz * (k1y * i0e + i1y * k0e) / (k0y * i0e - i0y * k0e);
    }
    const double k0w = BesselKn(0, w), k1w = BesselKn(1, w);
    const double i0w = BesselIn(0, w), i1w = BesselIn(1, w);
    const double X = (u * k1w - G * k0w) / (u * i1w + G * i0w);
    const double k0 = BesselKn(0, u), k1 = BesselKn(1, u);
    const double i0 = BesselIn(0, u), i1 = BesselIn(1, u);
    double n = k0 + X * i0;
    if (R != 0.0) {
        const double P = Pi / 2.0;
        n = (1.0 + R - P * R * StruveLFit(-1.0, u)) * (k0 + X * i0) +
            P * R * StruveLFit(0.0, u) * (X * i1 - k1) +
            P * R * (G * StruveL0OverI0Fit(w) + u * StruveL1OverI0Fit(w)) /
                (u * (u * BesselI1OverI0Fit(w) + G));
    }
    const double d = s * (cds * k0 + u * k1 + X * (cds * i0 - u * i1));
    return FiniteOrNoValue(n / d);
}

} // namespace tavix::model29
