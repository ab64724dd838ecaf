#include "tavix/families/model21/Kernels.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/StorageLaws.h"

#include <array>
#include <cmath>

namespace tavix::model21 {

using namespace families;

TKernelResult ThreeZoneWellTerm(double s, const TThreeZones& z) {
    if (!IsPositive(z.Mobility1) || !IsPositive(z.Diffusivity1)) {
        return OutOfRange("the well zone's mobility or diffusivity not a positive number");
    }
    const THomogeneousMedium medium;
    const double face = std::exp(-z.Skin);
    const std::array<TRadialZone, 3> zones = {
        TRadialZone{.Medium = medium, .OuterRadius = z.Radius1 * face},
        TRadialZone{.Medium = medium,
                    .MobilityRatio = z.Mobility2 / z.Mobility1,
                    .DiffusivityRatio = z.Diffusivity2 / z.Diffusivity1,
                    .OuterRadius = z.Radius2 * face},
        TRadialZone{.Medium = medium,
                    .MobilityRatio = z.Mobility3 / z.Mobility1,
                    .DiffusivityRatio = z.Diffusivity3 / z.Diffusivity1}};
    const TKernelResult reservoir =
        RadialCompositeWellTerm(s / z.Diffusivity1, zones, TOuterBoundary::Infinite, 0.0, z.Skin);
    if (!reservoir) {
        return reservoir;
    }
    return StorageClosure(s, reservoir.Value / (z.Mobility1 * z.Diffusivity1), z.Storage);
}

} // namespace tavix::model21
