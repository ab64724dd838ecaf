#pragma once
// The kernels of the composite and special-physics family, in Laplace space on
// the tD of the well radius rw.
//
// The three-zone radial composite: the well's zone out to R1, a ring to R2 and
// an unbounded outer zone. Each zone has its own mobility M and diffusivity
// eta relative to the reference (the fit list's permeability), the well's zone
// normally 1 and 1; pressure and M dp/dr are continuous at both interfaces. The
// radii are given in effective well radii (R e^S / rw): the interfaces sit at
// their physical radii, and the skin moves only the well face.

#include "tavix/families/common/KernelStatus.h"

namespace tavix::model21 {

struct TThreeZones {
    double Storage = 0;   // CD >= 0
    double Skin = 0;      // S
    double Mobility1 = 1; // M1, the well's zone, > 0
    double Diffusivity1 = 1;
    double Radius1 = 0;   // R1 e^S / rw
    double Mobility2 = 1; // M2, the ring
    double Diffusivity2 = 1;
    double Radius2 = 0;   // R2 e^S / rw, beyond R1
    double Mobility3 = 1; // M3, the outer zone
    double Diffusivity3 = 1;
};

// pwD of the well with storage and skin: the shared N-zone composite on the
// well zone's own time (sigma = s/eta1) with the ratios to the well's zone,
// scaled back by 1/(M1 eta1), then p/(1 + CD s^2 p). A radius not beyond the
// one inside it, or a ratio that is not positive, gives no value.
families::TKernelResult ThreeZoneWellTerm(double s, const TThreeZones& zones);

} // namespace tavix::model21
