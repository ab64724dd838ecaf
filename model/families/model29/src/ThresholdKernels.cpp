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

// y/(1 + (2/pi) Sfs y): one face of the fracture, y its formation's flux per
// unit of fracture pressure, behind the face skin.
double FaceAdmittance(double y, const TThresholdFracture& f) {
    return y / (1.0 + TwoOverPi * f.FaceSkin * y);
}

// The flux per unit of fracture pressure into the face that looks at the
// straight boundary LD away: linear flow p'' - lambdaD p' = s p across the
// strip has the roots -m and m + lambdaD; with eps = exp(-(2m + lambdaD) LD)
// the closed strip gives m (1 - eps)/(1 + m eps/(m + lambdaD)) (m tanh(m LD)
// without threshold), the strip at constant pressure (m + (m + lambdaD) eps)/
// (1 - eps) (m coth(m LD)). eps underflows to 0 where the boundary is far:
// the open face's m.
double BoundedFaceFlux(double m, TFractureSide side, const TThresholdFracture& f) {
    const double b = m + f.Lambda;
    const double x = -(m + b) * f.Distance;
    const double eps = std::exp(x);
    const double gap = -std::expm1(x); // 1 - eps, its digits kept where LD is short
    return side == TFractureSide::NoFlow ? m * gap / (1.0 + m * eps / b) : (m + b * eps) / gap;
}

} // namespace

double ThresholdLinearRoot(double x, double lambda) {
    if (x == 0.0) {
        return 0.0;
    }
    return 2.0 * x / (std::sqrt(lambda * lambda + 4.0 * x) + lambda);
}

TKernelResult ThresholdFracturePsi(double s, TFractureFlow flow, TFractureSide side,
                                   const TThresholdFracture& f) {
    if (const TKernelResult check = CheckFracture(s, f); !check) {
        return check;
    }
    if (side != TFractureSide::None && !IsPositive(f.Distance)) {
        return OutOfRange("the distance is not above 0");
    }
    const double mf = ThresholdLinearRoot(s, f.Lambda);
    const double m = flow == TFractureFlow::Trilinear ? ThresholdLinearRoot(s + mf, f.Lambda) : mf;
    // The two faces; a straight boundary beside the fracture changes the flow
    // into the face that looks at it.
    const double facing = side == TFractureSide::None ? m : BoundedFaceFlux(m, side, f);
    double psi2 = (FaceAdmittance(m, f) + FaceAdmittance(facing, f)) / f.Conductivity;
    if (f.Diffusivity > 0.0) {
        psi2 += s / f.Diffusivity;
    }
    return FiniteOrNoValue(std::sqrt(psi2));
}

TKernelResult ThresholdFractureWell(double s, TFractureFlow flow, TFractureSide side,
                                    const TThresholdFracture& f) {
    const TKernelResult psi = ThresholdFracturePsi(s, flow, side, f);
    if (!psi) {
        return psi;
    }
    // tanh psi is 1 to double precision from psi = 19.
    const double t = psi.Value * (psi.Value < 19.0 ? std::tanh(psi.Value) : 1.0);
    const double p = Pi / (s * f.Conductivity * t);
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
