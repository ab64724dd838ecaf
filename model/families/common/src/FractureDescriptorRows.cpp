// The fractured-well descriptors' kernel and depths (FractureDescriptorRows.h).

#include "tavix/families/common/FractureDescriptorRows.h"

#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <limits>

namespace tavix::families {

TKernelResult FractureDescriptorKernel(double s, const TKernelCall& call) {
    const TFractureRecipe r = RecipeOfVariant(call.Spec.Kernel.Variant);
    std::size_t i = 0;
    const auto next = [&call, &i] { return call.In[i++]; };
    const double cd = r.Storage == TStorageKey::None ? 0.0 : next();
    const double skin = next();
    const double cfd = r.Fracture == TFractureKind::FiniteConductivity ? next() : 0.0;
    TOpenInterval interval;
    if (r.Partial) {
        const double z1 = next();
        const double z2 = next();
        const double b = next();
        interval = IntervalFromDepths(z1, z2, b, r.Top, r.Bottom);
    }
    TFractureReservoir reservoir{.Outer = r.Outer};
    if (r.TwoZones) {
        reservoir.TwoZones = true;
        reservoir.ZoneRadius = next();
        reservoir.Mobility = next();
        reservoir.Diffusivity = next();
    }
    if (r.Outer != TOuterBoundary::Infinite) {
        reservoir.OuterRadius = next();
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TKernelResult sp = r.Partial
                                 ? PartiallyOpenedFracture(s, r.Fracture, cfd, reservoir, interval)
                                 : FractureInReservoir(s, r.Fracture, cfd, reservoir);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, cd, skin)) : sp;
}

TKernelResult ClosedCircleFractureKernel(double s, const TKernelCall& call) {
    const double cd = call.In[0];
    const double skin = call.In[1];
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TKernelResult sp = SegmentedFractureInClosedCircle(s, call.In[2], call.In[3]);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, cd, skin)) : sp;
}

void ConvertFractureDepths(TModel& model, const TWellDataRecord& well) {
    TParam* bottom = model.DimensionlessParams.FindByCode("51.2");
    TParam* top = model.DimensionlessParams.FindByCode("51.1");
    if (bottom == nullptr || top == nullptr) {
        return;
    }
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const auto value = [&model](std::string_view code) {
        const TParam* p = model.Params.FindByCode(code);
        return p != nullptr ? p->Value : NaN;
    };
    const double kh = model.Params.Empty() ? NaN : model.Params[0].Value;
    const double kv = value("60.16");
    const double xf = value("25.2");
    const bool usable = IsPositive(kh) && IsPositive(kv) && IsPositive(xf) && IsPositive(well.h());
    const double scale = usable ? std::sqrt(kh / kv) / xf : NaN;
    const double depth = value("60.13");
    const TParam* b = model.DimensionlessParams.FindByCode("51.3");
    top->Value = IsNonNegative(depth) ? scale * depth : NaN;
    bottom->Value = b != nullptr ? top->Value + b->Value * scale * well.h() : NaN;
}

} // namespace tavix::families
