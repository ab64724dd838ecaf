#pragma once
// The closed-form kernels of the finite-conductivity family. Dimensionless,
// lengths in fracture half-lengths (the dual-porosity bilinear and trilinear
// members: the well radius stands for the length throughout), s the Laplace
// variable of the member's tD. Each gives the wellbore pressure in Laplace space
// with its storage CD and fracture-face skin Sf, or no value with a status.

#include "tavix/families/common/KernelStatus.h"

namespace tavix::model12 {

using families::TKernelResult;

// Pseudo-steady interporosity flow: f(s) = (omega (1 - omega) s + lambda) /
// ((1 - omega) s + lambda); 1 at omega = 1 (single porosity).
TKernelResult DualPorosityTransfer(double s, double omega, double lambda);

// omega of the adsorption members from their parameters a and b:
// X = 1 + 2.3 a b / (0.004 (1 + a)^2), omega = 1 / (1 + 0.004 X / 0.8).
double AdsorptionOmega(double a, double b);

// The fracture with its storage: pi / (s (pi CD s + CfD psi tanh psi)).
TKernelResult FractureWithStorage(double s, double cd, double cfd, double psi);

// Bilinear flow: psi^2 = eta s + (2/CfD) u / (1 + Sf u), u = sqrt(s f(s)): the
// formation's linear flow into the fracture on the fissures' s f(s), the
// fracture's own storage (eta, the inverse of its diffusivity) on s, which the
// matrix behind the fracture's faces does not change.
TKernelResult Bilinear(double s, double cd, double sf, double cfd, double eta, double f);

// Trilinear flow, single porosity: alpha = sqrt(s + sqrt(s)),
// psi^2 = (2/CfD) alpha / (1 + Sf alpha) + eta s.
TKernelResult TrilinearSingle(double s, double cd, double sf, double cfd, double eta);

// Trilinear flow, dual porosity: u = sqrt(s f(s)), beta = sqrt(u^2 + u),
// psi^2 = eta s + (2/CfD) beta / (1 + 2 Sf beta / pi) (the fracture's own
// storage on s, as in Bilinear).
TKernelResult TrilinearDual(double s, double cd, double sf, double cfd, double eta, double f);

// s p of the uniform-flux fracture read at its centre inside a circular zone of
// radius RD (half-lengths) with zones beyond it: Mobilities[j] and
// Diffusivities[j] of zone j relative to zone 0 (Mobilities[0] = 1 ...), Radii[j]
// the outer radius of zone j (the last zone infinite). The zones' coefficients
// are carried from the outermost interface inward, in exponentially scaled
// Bessel functions, as locals of the one evaluation.
struct TZones {
    int Count = 1;
    double Radii[3] = {0, 0, 0};
    double Mobilities[3] = {1, 1, 1};
    double Diffusivities[3] = {1, 1, 1};
};
TKernelResult CompositeUniformFlux(double s, const TZones& zones);

} // namespace tavix::model12
