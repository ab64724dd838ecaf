// The fractured horizontal wells' kernels (FracturedKernels.h).

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model24/FracturedKernels.h"
#include "tavix/families/model29/ThresholdKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::model24 {

using namespace families;

namespace {

constexpr double Pi = std::numbers::pi;

bool IsFinite(double x) {
    return std::isfinite(x);
}

// tanh(psi) psi of the fracture's pressure, its own thresholds left to tanh.
double PsiTanhPsi(double psi) {
    return psi * std::tanh(psi);
}

// int_0^1 K0(q sqrt(d^2 + t^2)) dt: the core's integral where the fractures are
// close (its panels follow the integrand's near singularity), an 8-point
// Gauss-Legendre rule in t where they are two half-lengths apart or more: the
// integrand's branch points t = +-i d then lie far from [0, 1]. Against mpmath
// (d 2 to 40): 1e-15 of the integral up to d q = 2, 2e-13 up to 10, 2e-10 at 25,
// where the term is e^-25 of the fracture's own. Half the core's cost, which
// the system's N^2 couplings feel.
double StageCoupling(double q, double d) {
    if (d < 2.0) {
        return K0IntegralThreePanel(1.0, q, d);
    }
    static constexpr double nodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                       0.9602898564975363};
    static constexpr double weights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                         0.1012285362903763};
    const double d2 = d * d;
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double below = 0.5 * (1.0 - nodes[k]), above = 0.5 * (1.0 + nodes[k]);
        sum += weights[k] * (BesselK0(q * std::sqrt(d2 + below * below)) +
                             BesselK0(q * std::sqrt(d2 + above * above)));
    }
    return 0.5 * sum;
}

} // namespace

// ---- The multi-fracture well ------------------------------------------------------------

int StagePositions(int count, std::span<const double> spacings, double xf,
                   std::span<double, MaxStages> positions, TKernelResult& status) {
    status = KernelValue(0.0);
    if (count < 1) {
        status = OutOfRange("fracture count below 1");
        return 0;
    }
    if (count > MaxStages) {
        status = OutOfRange("more fractures than the model holds");
        return 0;
    }
    if (!IsPositive(xf)) {
        status = OutOfRange("fracture half-length not a positive number");
        return 0;
    }
    const std::size_t gaps = static_cast<std::size_t>(count - 1);
    if (gaps > 0 && spacings.empty()) {
        status = OutOfRange("fracture spacings missing");
        return 0;
    }
    if (spacings.size() > 1 && spacings.size() < gaps) {
        status = OutOfRange("fewer fracture spacings than gaps between the fractures");
        return 0;
    }
    if (spacings.size() > std::max<std::size_t>(gaps, 1)) {
        status = OutOfRange("more fracture spacings than gaps between the fractures");
        return 0;
    }
    positions[0] = 0.0;
    for (std::size_t k = 1; k <= gaps; ++k) {
        const double gap = spacings.size() == 1 ? spacings[0] : spacings[k - 1];
        if (!IsPositive(gap)) {
            status = OutOfRange("fracture spacing not a positive number");
            return 0;
        }
        positions[k] = positions[k - 1] + gap / xf;
    }
    return count;
}

TKernelResult MultiFracturePressure(double s, std::span<const double> positions,
                                    std::span<double> rates) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const int n = static_cast<int>(positions.size());
    if (n < 1 || n > MaxStages) {
        return OutOfRange("fracture count outside 1 to the model's capacity");
    }
    const double q = std::sqrt(s);
    // The coupling by distance: fractures the same distance apart (equal
    // spacings) share one integral.
    // (Left unset: only the first `known` entries are read; zeroing 30 kB at
    // every Laplace value would cost as much as the integrals.)
    std::array<double, MaxStages*(MaxStages - 1) / 2 + 1> distances, couplings;
    int known = 0;
    const auto coupling = [&](double d) {
        // Beyond d sqrt(s) = 50 the neighbour's integral (at most K0(50), 4e-23)
        // is below 1e-20 of the fracture's own (Ki(sqrt s)/sqrt s, above
        // 1/sqrt s where sqrt s > 50/d): nothing to integrate.
        if (d * q > 50.0) {
            return 0.0;
        }
        for (int k = 0; k < known; ++k) {
            if (distances[k] == d) {
                return couplings[k];
            }
        }
        const double g = StageCoupling(q, d);
        distances[known] = d;
        couplings[known] = g;
        ++known;
        return g;
    };
    // Unknowns: the rates s q_j (shares of the well's rate) and s pw. Rows:
    // sum_j G_ij (s q_j) - s pw = 0 for each fracture, and sum_j s q_j = 1.
    TDenseSystem<MaxStages + 1> system(n + 1);
    const double self = coupling(0.0);
    for (int i = 0; i < n; ++i) {
        system.A(i, i) = self;
        for (int j = i + 1; j < n; ++j) {
            const double g = coupling(std::abs(positions[i] - positions[j]));
            system.A(i, j) = g;
            system.A(j, i) = g;
        }
        system.A(i, n) = -1.0;
        system.A(n, i) = 1.0;
        system.B(i) = 0.0;
    }
    system.A(n, n) = 0.0;
    system.B(n) = 1.0;
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    for (std::size_t j = 0; j < rates.size() && j < positions.size(); ++j) {
        rates[j] = system.B(static_cast<int>(j));
    }
    return FiniteOrNoValue(system.B(n) / s);
}

TKernelResult MultiFractureKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    if (call.Context == nullptr) {
        return OutOfRange("no fracture data");
    }
    std::array<double, MaxStages> positions{};
    TKernelResult status;
    const int n = StagePositions(call.Context->FractureCount, call.Context->FractureSpacings, in[2],
                                 positions, status);
    if (n == 0) {
        return status;
    }
    if (!IsFinite(in[1])) {
        return OutOfRange("skin not a finite number");
    }
    const TKernelResult pw = MultiFracturePressure(s, std::span(positions.data(), n));
    if (!pw) {
        return pw;
    }
    return StorageClosure(s, pw.Value + in[1] / s, in[0]);
}

// ---- The single fracture ----------------------------------------------------------------

TKernelResult TrilinearFractureWell(double s, const TTrilinearFracture& f) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsPositive(f.InnerExtent) || !IsPositive(f.OuterRatio) || !IsPositive(f.Conductivity) ||
        !IsPositive(f.FractureDiffusivity) || !IsPositive(f.OuterDiffusivity)) {
        return OutOfRange("fracture extent, conductivity, ratio or diffusivity not positive");
    }
    if (!IsFinite(f.Skin)) {
        return OutOfRange("skin not a finite number");
    }
    // The inner region fed by the outer one across the tips, closed at yeD.
    const double a = s + std::sqrt(s / f.OuterDiffusivity) / (f.InnerExtent * f.OuterRatio);
    const double rootA = std::sqrt(a);
    const double inner = rootA * std::tanh(rootA * f.InnerExtent);
    const double psi = std::sqrt(2.0 * inner / f.Conductivity + s / f.FractureDiffusivity);
    const double p = Pi / (s * f.Conductivity * PsiTanhPsi(psi)) + f.Skin / s;
    return StorageClosure(s, p, f.Storage);
}

TKernelResult LowVelocityFractureWell(double s, const TLowVelocityFracture& f) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!(f.OuterExtent >= 1.0) || !IsFinite(f.OuterExtent) || !IsPositive(f.OuterDiffusivity) ||
        !IsNonNegative(f.OuterCoupling) || !IsPositive(f.Conductivity) ||
        !IsNonNegative(f.Lambda) || !IsPositive(f.InnerExtent)) {
        return OutOfRange("fracture extent, conductivity, ratio or threshold out of range");
    }
    if (!IsFinite(f.Skin)) {
        return OutOfRange("skin not a finite number");
    }
    // The outer region to its closed side xeD, its linear flow with the
    // threshold: roots r+- = (lambdaD +- sqrt(lambdaD^2 + 4 s/eta))/2.
    // Q (at most 0): the outer region's pressure gradient at the tips per unit
    // pressure there; 0 without an outer region.
    double q = 0.0;
    if (f.OuterExtent > 1.0) {
        const double root = model29::ThresholdLinearRoot(s / f.OuterDiffusivity, f.Lambda);
        const double minus = -root, plus = f.Lambda + root;
        const double e = std::exp(-(plus - minus) * (f.OuterExtent - 1.0));
        q = minus * (e - 1.0) / (e * minus / plus - 1.0);
    }
    const double alphaI = std::sqrt(s - f.OuterCoupling * q);
    const double th = std::tanh(alphaI * f.InnerExtent);
    // The fracture's own diffusivity ratio is large (1e6): its storage term.
    const double psi2 = s * 1e-6 + 2.0 * alphaI * th / f.Conductivity;
    const double psi = std::sqrt(psi2);
    const double threshold = f.OuterCoupling * f.Lambda * th / (alphaI * s);
    const double p = Pi / (s * f.Conductivity * PsiTanhPsi(psi)) +
                     2.0 * threshold / (psi2 * f.Conductivity) + f.Skin / s;
    return StorageClosure(s, p, f.Storage);
}

// ---- The linear-composite rectangles -----------------------------------------------------

double OuterZoneTerm(double s, double eta, TTipSide side, double x) {
    const double g = std::sqrt(s / eta);
    const double l = x / 2.0 - 1.0;
    switch (side) {
    case TTipSide::Infinite:
        return g;
    case TTipSide::ConstantPressure:
        return g / std::tanh(g * l);
    case TTipSide::Closed:
        return g * std::tanh(g * l);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

TKernelResult CompositeFractureEnd(double s, double m, double l, double skin, double conductivity,
                                   double storage) {
    // The shared fracture shell (Fractures.h) with the zones' reflection.
    return FractureLinearFlowShell(s, m, {1.0 + l, 1.0 - l}, skin, conductivity, storage);
}

TKernelResult FiveZoneWell(double s, TTipSide side, const TFiveZones& z) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsPositive(z.HalfSpacing) || !IsPositive(z.InnerWidth) ||
        !(z.InnerWidth <= z.HalfSpacing)) {
        return OutOfRange("zone 1 not between the fracture and half the fracture spacing");
    }
    if (side != TTipSide::Infinite &&
        (!IsFinite(z.X) || !(side == TTipSide::Closed ? z.X >= 2.0 : z.X > 2.0))) {
        return OutOfRange("rectangle not wider than the fractures");
    }
    if (!IsPositive(z.Zone2Diffusivity) || !IsPositive(z.Outer1Diffusivity) ||
        !IsPositive(z.Outer2Diffusivity) || !IsNonNegative(z.Mobility) ||
        !IsNonNegative(z.Outer1Coupling) || !IsNonNegative(z.Outer2Coupling)) {
        return OutOfRange("zone ratio or coupling out of range");
    }
    const double m1 =
        std::sqrt(s + z.Outer1Coupling * OuterZoneTerm(s, z.Outer1Diffusivity, side, z.X));
    const double m2 =
        std::sqrt(s / z.Zone2Diffusivity +
                  z.Outer2Coupling * OuterZoneTerm(s, z.Outer2Diffusivity, side, z.X));
    // Zone 2 behind zone 1, closed at the halfway plane; pressure and flux
    // (zone 2's weighted by M) continuous at w.
    const double e1 = std::exp(-2.0 * m2 * (z.HalfSpacing - z.InnerWidth));
    const double e2 = std::exp(-2.0 * m1 * z.InnerWidth);
    const double mm2 = z.Mobility * m2;
    const double r = e2 * ((m1 - mm2) + (m1 + mm2) * e1) / ((m1 + mm2) + (m1 - mm2) * e1);
    return CompositeFractureEnd(s, m1, r, z.Skin, z.Conductivity, z.Storage);
}

namespace {

TTipSide SideOf(const TKernelCall& call) {
    return static_cast<TTipSide>(call.Spec.Kernel.Variant);
}

// y = spacing/(2 xf) from the context's one spacing and xf (metres).
bool HalfSpacing(const TKernelCall& call, double xf, double& y, TKernelResult& status) {
    if (call.Context == nullptr || call.Context->FractureSpacings.size() != 1) {
        status = OutOfRange("the model needs one fracture spacing");
        return false;
    }
    if (!IsPositive(xf)) {
        status = OutOfRange("fracture half-length not a positive number");
        return false;
    }
    y = call.Context->FractureSpacings[0] / (2.0 * xf);
    return true;
}

} // namespace

TKernelResult TrilinearKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    return TrilinearFractureWell(s, {.Storage = in[0],
                                     .Skin = in[1],
                                     .InnerExtent = in[2],
                                     .OuterRatio = in[3],
                                     .Conductivity = in[4],
                                     .FractureDiffusivity = in[5],
                                     .OuterDiffusivity = in[6]});
}

TKernelResult LowVelocityKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const bool trilinear = in.size() > 5;
    TLowVelocityFracture f{.Storage = in[0], .Skin = in[1]};
    if (trilinear) {
        f.OuterExtent = 0.5 * in[2]; // X/L: xeD = X/(2 L)
        f.OuterDiffusivity = in[3];
        f.OuterCoupling = in[4];
    }
    const std::size_t at = trilinear ? 5 : 2;
    f.Conductivity = in[at];
    f.Lambda = in[at + 1];
    TKernelResult status;
    if (!HalfSpacing(call, in[at + 2], f.InnerExtent, status)) {
        return status;
    }
    return LowVelocityFractureWell(s, f);
}

TKernelResult TwoZoneKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    TFiveZones z{.Storage = in[0], .Skin = in[1], .Conductivity = in[3]};
    TKernelResult status;
    if (!HalfSpacing(call, in[2], z.HalfSpacing, status)) {
        return status;
    }
    z.InnerWidth = z.HalfSpacing;
    return FiveZoneWell(s, TTipSide::Infinite, z);
}

TKernelResult ThreeZoneKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const TTipSide side = SideOf(call);
    const std::size_t at = side == TTipSide::Infinite ? 3 : 4;
    TFiveZones z{.Storage = in[0],
                 .Skin = in[1],
                 .Conductivity = in[at + 2],
                 .X = side == TTipSide::Infinite ? 4.0 : in[3],
                 .Outer1Diffusivity = in[at],
                 .Outer1Coupling = in[at + 1]};
    TKernelResult status;
    if (!HalfSpacing(call, in[2], z.HalfSpacing, status)) {
        return status;
    }
    z.InnerWidth = z.HalfSpacing;
    return FiveZoneWell(s, side, z);
}

TKernelResult FiveZoneKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const TTipSide side = SideOf(call);
    const std::size_t at = side == TTipSide::Infinite ? 3 : 4;
    TFiveZones z{.Storage = in[0],
                 .Skin = in[1],
                 .Conductivity = in[at + 7],
                 .X = side == TTipSide::Infinite ? 4.0 : in[3],
                 .Zone2Diffusivity = in[at + 3],
                 .Mobility = in[at + 6],
                 .Outer1Diffusivity = in[at + 2],
                 .Outer1Coupling = in[at + 5],
                 .Outer2Diffusivity = in[at + 1] * in[at + 3],
                 .Outer2Coupling = in[at + 4]};
    TKernelResult status;
    if (!HalfSpacing(call, in[2], z.HalfSpacing, status)) {
        return status;
    }
    z.InnerWidth = in[at];
    return FiveZoneWell(s, side, z);
}

} // namespace tavix::model24
