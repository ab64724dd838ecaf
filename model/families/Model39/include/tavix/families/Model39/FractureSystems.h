#pragma once
// The multi-stage fractured horizontal well: N vertical fractures across a
// horizontal well in an infinite homogeneous layer, seen from above as line
// segments perpendicular to the well, centred on it at their positions along
// it. The flow is plane; lengths in well radii, tD on rw, pD on kh h. Pure
// functions: the dense system and the Romberg tables live on the caller's
// stack (or the heap) for the one evaluation, so one model serves any number
// of threads.
//
// - Uniform flux: every fracture i carries one flux density q_i over its
//   length; the pressure at its centre (the integral of K0 along every
//   fracture, the core's IntegralK0 for its own, RombergK0Segment for the
//   others) equals the wellbore's, and sum_i 2 L_i q_i = 1: N + 1 unknowns.
// - Infinite conductivity: every fracture cut into 2M segments of equal length
//   (M a wing, three in the models), each with its own uniform flux density;
//   the pressure at every segment's midpoint equals the wellbore's (the self
//   terms by IntegralK0Ext, the others by RombergK0SegmentShifted): 2MN + 1
//   unknowns.
// - Finite conductivity adds to each segment's row the pressure drop inside the
//   fracture from its midpoint to the well, (pi/(CfD L))(|c_j| Q - h^2 sum_i
//   B_ji q_i): Darcy's law along the fracture with its own rate Q (half of it
//   on each wing) less what enters between the midpoint and the well, B_ji the
//   distance in segments from j to a segment i between it and the well on its
//   wing (1/8 for i = j), CfD = kf w/(k L) on the fracture's half-length L.
//
// Fill: fractures at equal spacing with one half-length are alike, so one row
// is integrated and the others are its copies by distance; otherwise every row
// is integrated, from the segment of the other fracture nearest to the row's
// midpoint outwards. A row's integrals stop at the first one of 1e-8 or less
// (the integrals' tolerance); what follows it stays 0.
//
// Returned: the wellbore pressure's Laplace transform pbar(s) for the unit
// rate (the system's rate row is 1, pbar = p/s), without skin or storage; and,
// when asked, each fracture's share of the well's rate (they add up to 1).
// No value (with its status) for a singular system (Singular), an integration
// that does not settle in 15 levels (NoConvergence) or a geometry outside its
// domain (OutOfRange: no fracture, more than the models hold, a half-length
// or a gap that is not positive).

#include "tavix/families/common/KernelStatus.h"

#include <limits>
#include <span>

namespace tavix::Model39 {

// The most fractures a model holds: one half-length code each, "52.6" to "55.5".
inline constexpr int MaxFractures = 30;
// The segments of a wing in the models.
inline constexpr int SegmentsPerWing = 3;

struct TStage {
    double Position = 0.0;   // along the well, rw
    double HalfLength = 1.0; // rw, > 0 (both wings)
};

families::TKernelResult UniformFluxWell(double s, std::span<const TStage> stages,
                                        std::span<double> rates = {});

// The same well in an outside pressure field (neighbour wells): field[i] is
// the field's s pbar at the centre of fracture i. Returns the unit-rate pbar as
// above and sets fieldPressure to the wellbore's pbar that the field makes
// while the well's net rate is 0 (its fractures exchanging fluid through it).
families::TKernelResult UniformFluxWellInField(double s, std::span<const TStage> stages,
                                               std::span<const double> field,
                                               double& fieldPressure);

// conductivity: CfD > 0, or infinity for infinite-conductivity fractures.
// refined: each fracture's own response refined to the converged fracture of
// the fractured vertical well (Fractures.h, FiniteConductivityFracture: its
// segments' errors in 1/N and 1/N^2 removed), by a pressure drop in proportion
// to the fracture's rate, delta_k Q_k, delta_k the converged fracture's s pbar
// less that of the same fracture in these segments (segmentsPerWing at most
// 15). Exact for fractures that do not see each other (early, or far apart),
// and the fractures' own pseudo-skins late: without it three segments a wing
// leave an infinite-conductivity fracture's late constant 0.058 too high and
// miss a low-conductivity fracture's bilinear flow by a factor of up to 4.
families::TKernelResult SegmentedWell(double s, std::span<const TStage> stages,
                                      int segmentsPerWing = SegmentsPerWing,
                                      double conductivity = std::numeric_limits<double>::infinity(),
                                      std::span<double> rates = {}, bool refined = true);

} // namespace tavix::Model39
