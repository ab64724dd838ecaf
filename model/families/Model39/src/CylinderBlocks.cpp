// The horizontal well in a dual-porosity reservoir of cylindrical blocks
// (CylinderBlocks.h).

#include "tavix/families/Model39/CylinderBlocks.h"

#include "tavix/families/Model39/Models.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/SlabWell.h"
#include "tavix/families/common/StorageLaws.h"

#include <cmath>
#include <limits>

namespace tavix::Model39 {

using namespace families;

TKernelResult CylinderBlockWellKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const double ld = in[2], rwd = in[3], zw = in[4];
    const TKernelResult f = TTransientDualPorosity{in[5], in[6], TBlockShape::Cylinder}(s);
    if (!f) {
        return f;
    }
    if (!IsPositive(ld) || !IsPositive(rwd)) {
        return OutOfRange("LD or rwD not a positive number");
    }
    // The slab well's frame: lengths in rw, hD = (h/rw) sqrt(kh/kv) = 1/(rwD LD).
    const TSlabWell well{TSlabFaces::Closed, 1.0 / (rwd * ld), ld, zw, zw + rwd * ld};
    const TKernelResult g = SlabLineSource(well, s * f.Value * rwd * rwd);
    if (!g) {
        return g;
    }
    return StorageSkinClosure(s, g.Value / s, in[0], in[1]);
}

} // namespace tavix::Model39

namespace tavix {

TCylinderBlockWell::TCylinderBlockWell(std::string_view className)
    : TComputingMember(Model39::MemberTable(), className) {}

// LD = (L/h) sqrt(kv/kh) and rwD = rw/L (the first two fit values are kh and
// kv); a length, thickness or permeability that is not positive makes them NaN,
// so that the curve says the parameters are out of range.
void TCylinderBlockWell::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    const TParam* length = Params.FindByCode("1.9");
    if (length == nullptr || Params.Count() < 2) {
        return;
    }
    const auto positive = [](double x) {
        return x > 0.0 && std::isfinite(x) ? x : std::numeric_limits<double>::quiet_NaN();
    };
    const double l = positive(length->Value), h = positive(well.h());
    const double kh = positive(Params[0].Value), kv = positive(Params[1].Value);
    if (TParam* ld = DimensionlessParams.FindByCode("37.2")) {
        ld->Value = l / h * std::sqrt(kv / kh);
    }
    if (TParam* rwd = DimensionlessParams.FindByCode("37.1")) {
        rwd->Value = positive(well.rw()) / l;
    }
}

} // namespace tavix
