// EstimateFromAnalysis of the fractured-well families (FractureAnalysis.h).

#include "tavix/families/common/FractureAnalysis.h"

#include "tavix/core/StraightLine.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <string>

namespace tavix::families {

namespace {

TFlowSegment* Segment(TModel& model, int kind) {
    return FindSegment(model, std::to_string(kind));
}

TParam* ResultOf(TFlowSegment* segment, std::string_view code) {
    return segment == nullptr ? nullptr : segment->ResultParams->FindByCode(code);
}

double ValueOf(TFlowSegment* segment, std::string_view code) {
    const TParam* p = ResultOf(segment, code);
    return p != nullptr ? p->Value : 0.0;
}

void SetResult(TFlowSegment* segment, std::string_view code, double value) {
    if (TParam* p = ResultOf(segment, code)) {
        p->Value = value;
        p->Selected = std::isfinite(value) && value != 0.0;
    }
}

void Bound(TParam& p, TFractureAnalysis::TBounds bounds) {
    const double v = p.Value;
    if (bounds == TFractureAnalysis::TBounds::Always) {
        p.MaxValue = 10.0 * v;
        p.MinValue = v / 10.0;
        return;
    }
    if (v == 0.0) {
        return;
    }
    if (p.MaxValue < v) {
        p.MaxValue = 10.0 * v;
    }
    if (p.MinValue > v) {
        p.MinValue = v / 10.0;
    }
}

} // namespace

void EstimateFracture(TModel& model, const TWellDataRecord& well, const TFractureAnalysis& how) {
    if (model.Params.Empty()) {
        return;
    }
    TFlowSegment* radial = Segment(model, how.RadialSegment);
    TFlowSegment* storage = Segment(model, 1);
    TFlowSegment* bilinear = Segment(model, 15);
    TFlowSegment* linear = Segment(model, 14);
    // The fracture's lines need the reservoir's permeability: the radial line's,
    // else the model's own (its match, or the value the user typed), which the
    // lines' notes then say.
    const bool fromRadial = Calculated(radial);
    const double k = fromRadial ? ValueOf(radial, "17.3") : model.Params[0].Value;
    for (TFlowSegment* line : {bilinear, linear}) {
        if (line != nullptr) {
            line->RemarkKeys.clear();
            if (Calculated(line) && !fromRadial) {
                line->RemarkKeys.push_back("message6108");
            }
        }
    }
    if (Calculated(bilinear)) {
        SetResult(bilinear, "25.7",
                  FractureConductivityFromBilinearSlope(well, ValueOf(bilinear, "17.15"), k));
    }
    if (Calculated(linear)) {
        SetResult(linear, "25.2", FractureHalfLengthFromSlope(well, ValueOf(linear, "17.15"), k));
        // The fracture's skin from the line's pressure change at zero time (its
        // intercept is a pressure on the plots of pressure).
        const auto* kind = dynamic_cast<const TFlowSegment14*>(linear);
        const double change = kind != nullptr && std::isfinite(kind->InterceptChange)
                                  ? kind->InterceptChange
                                  : ValueOf(linear, "17.14");
        SetResult(linear, "25.1", DimensionlessPressureFromRecord(well, k, change));
    }
    if (!fromRadial) {
        // Start values come from a radial line only.
        return;
    }
    // Start values. The permeability keeps the internal unit whatever its code.
    TParam* permeability = &model.Params[0];
    const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
    permeability->Value = ValueOf(radial, multiphase ? "32.12" : "17.3");
    TParam* skin = model.Params.FindByCode(how.SkinCode);
    if (skin != nullptr) {
        skin->Value = how.SkinFromLinearLine ? ValueOf(linear, "25.1") : ValueOf(radial, "17.2");
    }
    TParam* storageParam = model.Params.FindByCode("17.1");
    if (storageParam != nullptr && storage != nullptr) {
        storageParam->Value = ValueOf(storage, "17.1");
    }
    TParam* halfLength = model.Params.FindByCode(how.HalfLengthCode);
    if (halfLength != nullptr) {
        halfLength->Value = ValueOf(linear, "25.2");
    }
    if (permeability->Value == 0.0) {
        return;
    }
    for (TParam* p : {permeability, storageParam, halfLength}) {
        if (p != nullptr) {
            Bound(*p, how.Bounds);
        }
    }
}

} // namespace tavix::families
