#pragma once
// The two-layer cross-flow (double-permeability) system in Laplace space.
//
// Layer 1 holds the storativity ratio omega and the transmissivity ratio kappa of
// the whole (layer 2 the rest); lambda couples the layers:
//   kappa lap p1      = (omega s + lambda) p1 - lambda p2
//   (1 - kappa) lap p2 = -lambda p1 + ((1 - omega) s + lambda) p2.
// The system has two modes, each varying as K0(sqrt(sigma) r) with its own layer
// pressures (an eigenvector); the well, open to both layers with one pressure and
// one skin, fixes how much of each mode it draws. Same frame as Media.h: radii in
// well radii, the well face at e^-S.
//
// kappa = omega gives the homogeneous medium for any lambda; lambda -> infinity the
// homogeneous medium; lambda = 0 the two layers commingled at the well.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

namespace tavix::families {

struct TDoublePermeability {
    double Omega = 0.5;  // storativity ratio of layer 1, in (0, 1)
    double Kappa = 0.5;  // transmissivity ratio of layer 1, in (0, 1)
    double Lambda = 0.0; // cross-flow coefficient, >= 0
};

// The modes at one s, computed once and shared by the well term and every line
// source (an image sum adds one K0 per mode and image).
struct TTwoModes {
    double Root[2] = {0, 0};   // sigma_k: mode k varies as K0(sqrt(sigma_k) r)
    double Weight[2] = {0, 0}; // the well's admittance is sum Weight_k z_k K1(z_k)/K0(z_k)
    double Source[2] = {0, 0}; // the line source: p(r) = sum Source_k K0(sqrt(sigma_k) r)
    double Flux[2] = {0, 0};   // u_k K1(u_k) e^u_k at the well face, u_k = sqrt(sigma_k) e^-S
    double Well = 0;           // the well's pressure without storage, 1/(s Y)
};

// The modes for the well in the infinite system at s > 0 with skin S.
//
// Source: a line source drawing from each layer what the well draws (the layer
// rates of the well at this s, scaled to the total 1/s), its pressure taken as the
// well would feel it, the layer pressures weighted by the same layer rates (by
// reciprocity, the sensitivity of a commingled well's pressure to each layer).
// At kappa = omega it is exactly K0(r sqrt(s))/s, the homogeneous line source.
TKernelResult TwoModes(double s, const TDoublePermeability& medium, double skin, TTwoModes& modes);

// The well with storage CD and skin S: 1/(s (Y + CD s)), Y the two-mode admittance.
TKernelResult DoublePermWellTerm(double s, const TDoublePermeability& medium, double cd,
                                 double skin);

// The same well at the centre of a circle of radius reD (physical well radii, as
// CircleWellTerm), closed or at constant pressure: each mode meets the circle on
// its own, since both layers see the same boundary.
TKernelResult DoublePermCircleWellTerm(double s, const TDoublePermeability& medium, double cd,
                                       double skin, double reD, TOuterBoundary outer);

// The two flowing layers with any exchange at s, a third system that only
// exchanges fluid with them eliminated into it (the fracture-vug-pore media):
//   kappa lap p1       = (First + Coupling) p1 - Coupling p2
//   (1 - kappa) lap p2 = -Coupling p1 + (Second + Coupling) p2,
// First, Second > 0 (the layers' own storage terms at s, s omega for the plain
// two-layer system), Coupling >= 0 (lambda there).
struct TLayerExchange {
    double First = 0.0;
    double Second = 0.0;
    double Coupling = 0.0;
};
TKernelResult DoublePermCircleWellTerm(double s, const TLayerExchange& exchange, double kappa,
                                       double cd, double skin, double reD, TOuterBoundary outer);

// The pressure at distance r > 0 of the line source of TwoModes.
TKernelResult DoublePermLineSource(const TTwoModes& modes, double r);

// The well of DoublePermWellTerm with the images of its boundaries inside storage
// and skin. Each image is the mirror of the finite well: it draws every mode with
// the well's own amplitude, so mode k adds Source_k/(u_k K1(u_k)) times the image
// field at sigma_k (u_k = sqrt(sigma_k) e^-S), the layer pressures weighted as the
// line source's; then pwD = p/(1 + CD s^2 p) over the whole, p = 1/(s Y) + images.
// At kappa = omega it is the homogeneous BoundedWellTerm of Media.h, to the 1e-9
// of the rational fit of K1/K0 that the two-layer well takes.
TKernelResult DoublePermBoundedWellTerm(double s, const TDoublePermeability& medium, double cd,
                                        double skin, TImageFieldRef field);

} // namespace tavix::families
