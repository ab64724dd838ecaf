#pragma once
// The kernels of the cave and reservoir-body family, written once:
//
// - the linear chain: zones of one-dimensional flow in a row from the well,
//   each with its mobility and diffusivity relative to the first and its
//   length, a cave (uniform pressure, a storage of its own) at the far end of
//   any zone but the last, and the last zone unbounded or ending with no flow
//   or at constant pressure. The vertical caves and the pipe-shaped body are
//   such chains;
// - the ring chain of the radial caves: the shared radial composite with its
//   caves (RadialComposite.h);
// - the cylindrical body: a well open over part of a closed cylinder's height,
//   the shared vertical eigen-series with the finite-radius well in the closed
//   circle per mode.
//
// Each zone is carried inward as its admittance Y = flux / pressure at its near
// end: through a zone of root g = M q (q = sqrt(s/eta)) and length l, loaded at
// its far end by Y',
//   Y = g (Y' (1 + E) + g (1 - E)) / (g (1 + E) + Y' (1 - E)),  E = e^(-2 q l),
// 1 - E from expm1; a cave adds s C to the load. Only decaying exponentials
// appear, so nothing overflows and no boundary is dropped at a cut-off, however
// far the end lies. The well's pressure for the flux 1/s is 1/(s Y).

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <cmath>
#include <span>

namespace tavix::ModelFDHS {

struct TLinearZone {
    double Mobility = 1.0;    // relative to the first zone's (> 0)
    double Diffusivity = 1.0; // relative to the first zone's (> 0)
    double Length = INFINITY; // >= 0; the last zone of an unbounded chain: unused
    // The cave at the zone's far end (every zone but the last): its storage (on
    // the chain's storage unit, >= 0); its extent plays no part in the pressure.
    double CaveStorage = 0.0;
};

// The pressure at the well of a unit-rate (flux 1/s) chain: 1/(s Y) at x = 0.
// s > 0; at most MaxLinearZones zones; the last zone of a bounded chain must
// have a positive length (a cave may not reach the end).
inline constexpr std::size_t MaxLinearZones = 16;
families::TKernelResult LinearChainPressure(double s, std::span<const TLinearZone> zones,
                                            families::TOuterBoundary end);

// The admittance at the near end of a zone of root g and length l (q l = ql)
// loaded at its far end by `load` (>= 0, +infinity: constant pressure there).
double ZoneAdmittance(double g, double ql, double load);

} // namespace tavix::ModelFDHS
