// EstimateFromAnalysis of the changing-storage families (ChangingStorageRows.h),
// on the shared two-line and width analyses.

#include "tavix/families/model5/ChangingStorageRows.h"

#include "tavix/model/Model.h"

#include <exception>

namespace tavix::model5 {

namespace {

using namespace families;

bool Computing(const TModel& model) {
    return model.PythonModelId.empty();
}

// Ten times and a tenth of a start value that is not 0.
void BoundAround(TParam& param) {
    if (param.Value != 0.0) {
        param.MaxValue = 10.0 * param.Value;
        param.MinValue = param.Value / 10.0;
    }
}

double ResultOf(TFlowSegment* segment, std::string_view code) {
    const TParam* p = segment->ResultParams->FindByCode(code);
    return p != nullptr ? p->Value : 0.0;
}

// k (by fluid kind), S and C from the radial and storage lines, whether or not
// they are calculated; "21.5" and "21.4" stay.
void StartValues(TModel& model, bool bound) {
    if (!Computing(model) || model.Params.Count() < 3) {
        return;
    }
    if (TFlowSegment* radial = FindSegment(model, "2")) {
        const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
        model.Params[0].Value = ResultOf(radial, multiphase ? "32.12" : "17.3");
        model.Params[1].Value = ResultOf(radial, "17.2");
        if (bound) {
            BoundAround(model.Params[0]);
        }
    }
    if (TFlowSegment* storage = FindSegment(model, "1")) {
        model.Params[2].Value = ResultOf(storage, "17.1");
        if (bound) {
            BoundAround(model.Params[2]);
        }
    }
}

// The start values, then the member's own analysis; an exception (a list the
// member lacks) ends it keeping what was assigned.
template <TStorageKind Kind, class F>
void Run(TModel& model, F&& own) {
    try {
        StartValues(model, Kind == TStorageKind::F);
        own();
    } catch (const std::exception&) {
    }
}

} // namespace

template <TStorageKind Kind>
void EstimateRoot(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    Run<Kind>(model, [] {});
}

template <TStorageKind Kind>
void EstimateFault(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Run<Kind>(model, [&] { TwoLineAnalysis(model, well, false); });
}

template <TStorageKind Kind>
void EstimateWedge(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Run<Kind>(model, [&] { TwoLineAnalysis(model, well, true); });
}

template <TStorageKind Kind>
void EstimateChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Run<Kind>(model, [&] {
        WidthAnalysis(model, well, "5", false, BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

template <TStorageKind Kind>
void EstimateU(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Run<Kind>(model, [&] {
        WidthAnalysis(model, well, "6", false, BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

#define TAVIX_CHANGING_STORAGE_ESTIMATES(Kind)                                                     \
    template void EstimateRoot<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);         \
    template void EstimateFault<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);        \
    template void EstimateWedge<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);        \
    template void EstimateChannel<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);      \
    template void EstimateU<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);
TAVIX_CHANGING_STORAGE_ESTIMATES(TStorageKind::F)
TAVIX_CHANGING_STORAGE_ESTIMATES(TStorageKind::H)
#undef TAVIX_CHANGING_STORAGE_ESTIMATES

} // namespace tavix::model5
