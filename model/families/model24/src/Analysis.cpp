// The horizontal-well straight-line analysis: the vertical radial line gives
// sqrt(kh kv) (on the well's length), the pseudo-radial line kh (on the
// thickness), together kv, the anisotropy skin and the skins; the linear line
// with kh the effective flowing length. Positions are those of the segments'
// result lists (the slope and intercept first).

#include "tavix/core/StraightLine.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/model24/Models.h"

#include <cmath>

namespace tavix::model24 {

namespace {

double& At(TFlowSegment& segment, int position) {
    return (*segment.ResultParams)[position].Value;
}

// A result is marked only when it is a number other than 0 (an infinite value
// from a zero slope, length or permeability is no result).
void Mark(TFlowSegment& segment, int position) {
    TParam& p = (*segment.ResultParams)[position];
    p.Selected = std::isfinite(p.Value) && p.Value != 0.0;
}

double Base(const TModel& model, std::string_view code) {
    return model.BaseValueOf(code);
}

} // namespace

void EstimateHorizontal(TModel& model, const families::TMemberSpec&, const TWellDataRecord& well) {
    using families::Calculated;
    using families::FindSegment;
    TFlowSegment* vertical = FindSegment(model, "25");
    TFlowSegment* linear = FindSegment(model, "26");
    TFlowSegment* radial = FindSegment(model, "27");
    const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
    if (Calculated(vertical)) {
        TFlowSegment& v = *vertical;
        const double m = At(v, 0), b = At(v, 1);
        At(v, 13) = HorizontalRadialPerm(well, multiphase, m);
        if (Calculated(radial)) {
            const double sa = multiphase ? AnisotropySkin(At(*radial, 10), At(v, 13)) : [&] {
                const double kh = At(*radial, 3);
                At(v, 2) = kh;
                At(v, 3) = At(v, 13) * At(v, 13) / kh;
                return AnisotropySkin(kh, At(v, 3));
            }();
            if (multiphase) {
                At(v, 12) = At(*radial, 10);
            }
            At(v, 4) = sa;
            At(v, 7) = SkinPressureDrop(m, sa);
            At(v, 5) = HorizontalRadialSkin(well, b, At(v, 14), m);
            At(v, 6) = SubtractValues(At(v, 5), sa);
            if (multiphase) {
                // The rate's parts by phase from the document's base values.
                const double q = well.q(), h = well.h();
                const double q1 = q * Base(model, "4.7"), q2 = q - q1;
                const double q3 = (Base(model, "4.5") - Base(model, "4.4")) * q2;
                At(v, 8) = SemilogPermeability(q * well.B(), m, h);
                At(v, 9) = std::abs(Base(model, "4.1") * 0.002121 * q2 / (m * h));
                At(v, 10) = std::abs(Base(model, "5.1") * 0.002121 * q1 / (m * h));
                At(v, 11) = std::abs(Base(model, "6.4") * 0.002121 * q3 / (m * h));
                for (int p : {4, 5, 6, 8, 9, 10, 11, 12}) {
                    Mark(v, p);
                }
            } else {
                for (int p : {2, 4, 5, 6, 3}) {
                    Mark(v, p);
                }
            }
        }
        Mark(v, 13);
    }
    if (Calculated(linear) && Calculated(radial)) {
        At(*linear, 2) = HorizontalLinearFlowLength(well, At(*linear, 0), At(*radial, 3));
        Mark(*linear, 2);
    }
}

} // namespace tavix::model24
