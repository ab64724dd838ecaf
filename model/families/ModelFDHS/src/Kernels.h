#pragma once
// The members' kernels (the rows are in Members.cpp). Each reads its inputs in
// the row's order, builds its chain or series and closes it with the storage
// and the skin; the boundary's kind comes from the row (Boundary.Sides: "N"
// no flow, "P" constant pressure; no circle: unbounded).

#include "tavix/families/common/MemberSpec.h"

namespace tavix::ModelFDHS {

// In: CD, Cc, S, x1, x2 [, x3], lambda2, eta2 (positions on the reference
// length): zone 1 to the cave's near face x1, the cave to x2, zone 2 beyond it
// (to the end x3); the skin a pressure drop S/s at the well.
families::TKernelResult VerticalSingleCave(double s, const families::TKernelCall& call);

// In: S, CD, C1, C2, x1, x2, x3, x4 [, x5], M2, M3, eta2, eta3: two caves, from
// x1 to x2 and from x3 to x4, between three zones.
families::TKernelResult VerticalDoubleCave(double s, const families::TKernelCall& call);

// In: CD, c1, S, R1, R2 [, R3], M2, D2 (radii in effective well radii, the
// well's face at 1): the cave ring from R1 to R2, zone 2 beyond it (to the
// circle R3); the skin through the effective radius.
families::TKernelResult RadialSingleCave(double s, const families::TKernelCall& call);

// In: S, CD, c1, c2, R1, R2, R3, R4 [, R5], M2, M3, D2, D3: two cave rings.
families::TKernelResult RadialDoubleCave(double s, const families::TKernelCall& call);

// In: kappa, S, CD, zwD, hwD, hD, reD: the well open over hwD about the height
// zwD of a body hD thick, closed at its top, base and the circle reD; kappa
// = kv/kh scales the vertical modes.
families::TKernelResult CylinderBody(double s, const families::TKernelCall& call);

// In: CD, S, LD, delta: linear flow through a first region of length LD into
// an unbounded second region whose conductance relative to the first is delta.
families::TKernelResult PipeBody(double s, const families::TKernelCall& call);

} // namespace tavix::ModelFDHS
