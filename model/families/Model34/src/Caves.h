#pragma once
// The cave members' kernels (the rows are in Members.cpp): wells drilled into a
// cave, in a homogeneous or a fracture-vug medium, and the networks of caves
// joined by fractures, whose well pressure is the node balance of the tanks.

#include "tavix/families/common/MemberSpec.h"

namespace tavix::Model34 {

// In: CD, S, rcD, G (the cave term) [, reD]: a homogeneous reservoir entered
// at the wall of a cave of radius rcD well radii, the cave adding the drop
// (1 - 1/rcD^2) G to the skin; tD on the well radius.
families::TKernelResult CaveInHomogeneous(double s, const families::TKernelCall& call);

// In: S, lambda, Cc, omega, rcD [, reD]: the fracture-vug medium entered at
// the cave wall, the cave's storage Cc (on its own radius) the well's; tD on
// the cave radius, so lambda (on the well radius) becomes lambda rcD^2 and the
// circle's radius reD / rcD.
families::TKernelResult CaveInFractureVug(double s, const families::TKernelCall& call);

// In: Cs, S, lambda, omega: a large cave as the well in Warren and Root's
// medium, its storage Cs; tD on the reference radius.
families::TKernelResult CaveWellDualPorosity(double s, const families::TKernelCall& call);

// In: Cs, S, lambda, omega: Warren and Root's well with storage Cs and skin,
// the images of the row's straight boundary coupled inside storage and skin.
families::TKernelResult DualPorosityBounded(double s, const families::TKernelCall& call);

// The tank networks: In is the well node's storage, then the conductances and
// the cave volumes in the row's order (Spec.Kernel.Variant picks the network).
enum class TTankNetwork : int {
    TwoCavesWellInCave = 0,   // a V1 V2 (well in cave 2)
    TwoCavesWellOutside = 1,  // CD a1 a2 a3 V1 V2
    ThreeCavesWellInCave = 2, // a1 a2 a3 V1 V2 V3 (well in cave 3)
    ThreeCavesWellOutside = 3 // CD a1 a2 a9 a3 a7 a8 V1 V2 V3
};
families::TKernelResult TankNetwork(double s, const families::TKernelCall& call);

// The chains of fractures and caves: each fracture a line of linear flow of
// conductance share k and diffusion root gamma, length L, loaded at its far
// end by the admittance Z (a cave's storage term, and what lies beyond it);
// seen from its near end
//   k gamma (Z (1 + E) + k gamma (1 - E)) / (k gamma (1 + E) + Z (1 - E)),
// E = e^(-2 gamma L): the reflection e^(2 gamma L)(gamma - eps)/(gamma + eps)
// written with the decaying exponential only, so it cannot overflow and has
// no cut-off (Z >= 0, so the denominator never vanishes).
double FractureAdmittance(double share, double gamma, double length, double load);

// In: CD, V1, A, L, omega: the well, one fracture (storage 1 - omega), one
// cave (omega).
families::TKernelResult WellFractureCave(double s, const families::TKernelCall& call);
// In: V1, V2, L, A, omega_c1, omega_c2, omega_f (shares of their sum): the
// well in cave 2, a fracture to cave 1.
families::TKernelResult WellCaveFractureCave(double s, const families::TKernelCall& call);
// In: CD, V1, V2, A1, A2, L1, L2, omega_c1, omega_c2, omega_f1, omega_f2
// (shares of their sum), kappa: two fractures, each to its cave, in parallel
// (Variant 0) or in series, the well's fracture 2 to cave 2, then fracture 1
// to cave 1 (Variant 1).
families::TKernelResult TwoFractureChain(double s, const families::TKernelCall& call);
// In: kappa, L1, L2, V1, V2, Vw, A1, A2, w1 .. w5 (shares of their sum): the
// channel, two branches each ending in a body, a body at the well.
families::TKernelResult Channel(double s, const families::TKernelCall& call);

} // namespace tavix::Model34
