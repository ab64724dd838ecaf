// The three-radial-line analysis of the media with two matrix systems
// (Estimates.h).

#include "tavix/families/common/Estimates.h"

#include "tavix/core/StraightLine.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <string_view>

namespace tavix::families {

namespace {

void SetFit(TModel& model, std::string_view code, double value) {
    if (TParam* param = model.Params.FindByCode(code); param != nullptr && std::isfinite(value)) {
        param->Value = value;
    }
}

// omega of the medium seen on an early line against the total line.
double StorativityOf(TFlowSegment& early, TFlowSegment& total) {
    return OmegaFromSeparation(SegmentResult(early, "17.14"), SegmentResult(total, "17.14"),
                               SegmentResult(total, "17.15"));
}

} // namespace

void EstimateThreeRadialLines(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    model.ResultParams.UnselectAll();
    TFlowSegment* first = FindSegment(model, "31");
    TFlowSegment* second = FindSegment(model, "32");
    TFlowSegment* total = FindSegment(model, "13");
    const bool F = Calculated(first), M = Calculated(second), T = Calculated(total);
    TFlowSegment* early = nullptr;
    TFlowSegment* late = nullptr;
    if (F && T) {
        early = first;
        late = total;
    } else if (F && M) {
        early = first;
        late = second;
    } else if (M && T) {
        early = second;
        late = total;
    }
    const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
    if (early != nullptr) {
        for (TFlowSegment* segment : {first, second, total}) {
            if (Calculated(segment)) {
                segment->UnselectResults();
            }
        }
        for (std::string_view code : {"17.11", "17.9"}) {
            SetResult(model, code, SegmentResult(*early, code));
        }
        for (std::string_view code : {"17.15", "17.5", "17.3", "17.2", "17.12", "17.16", "17.17",
                                      "17.4", "17.13", "17.7"}) {
            SetResult(model, code, SegmentResult(*late, code));
        }
        if (F && M && T) {
            SetResult(model, "19.3", 0.0);
            SetResult(model, "19.2", 0.0);
        }
        if (early == first && late == total) {
            // The fracture system alone, then with the first matrix, against all.
            const double fracture = StorativityOf(*first, *total);
            SetResult(model, "19.2", fracture);
            SetFit(model, "38.3", fracture);
            if (M) {
                const double joined = StorativityOf(*second, *total);
                SetFit(model, "38.1", joined - fracture);
                SetFit(model, "38.2", 1.0 - joined);
            }
        }
        for (std::string_view code :
             {"17.15", "17.11", "17.9", "17.5", "17.3", "17.2", "17.17", "17.7", "19.2"}) {
            SelectIfValue(model, code);
        }
        if (multiphase) {
            for (std::string_view code : {"32.12", "32.13", "32.14", "32.15"}) {
                SetResult(model, code, SegmentResult(*late, code));
                if (TParam* param = model.ResultParams.FindByCode(code)) {
                    param->Selected = true;
                }
            }
            for (std::string_view code : {"17.5", "17.3"}) {
                if (TParam* param = model.ResultParams.FindByCode(code)) {
                    param->Selected = false;
                }
            }
        }
    }
    TFlowSegment* source = T ? total : F ? first : M ? second : nullptr;
    if (source != nullptr && model.Params.Count() > 1) {
        model.Params[0].Value = SegmentResult(*source, multiphase ? "32.12" : "17.3");
        model.Params[1].Value = SegmentResult(*source, "17.2");
    }
    if (TFlowSegment* storage = FindSegment(model, "1"); Calculated(storage)) {
        SetFit(model, "17.1", SegmentResult(*storage, "17.1"));
    }
}

} // namespace tavix::families
