// The start-value strategies of Estimates.h: k, S and C copied from the lines,
// then the shared two-line and width analyses.

#include "tavix/families/common/Estimates.h"

#include "tavix/model/Model.h"

#include <exception>

namespace tavix::families {

namespace {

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
template <TStartBounds Bounds, class F>
void Run(TModel& model, F&& own) {
    try {
        StartValues(model, Bounds == TStartBounds::AroundValue);
        own();
    } catch (const std::exception&) {
    }
}

} // namespace

void EstimateRadialAndStorage(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    TFlowSegment* storage = FindSegment(model, "1");
    if (Calculated(storage) && storage->LineParams != nullptr) {
        if (const TParam* c = storage->LineParams->FindByCode("17.1")) {
            model.Params[2].Value = c->Value;
            BoundAround(model.Params[2]);
        }
    }
    TFlowSegment* radial = FindSegment(model, "2");
    if (Calculated(radial)) {
        const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
        if (const TParam* k = radial->ResultParams->FindByCode(multiphase ? "32.12" : "17.3")) {
            model.Params[0].Value = k->Value;
            BoundAround(model.Params[0]);
        }
        if (const TParam* s = radial->ResultParams->FindByCode("17.2"); s && !multiphase) {
            model.Params[1].Value = s->Value;
        }
    }
}

template <TStartBounds Bounds>
void StartThenRoot(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    Run<Bounds>(model, [] {});
}

template <TStartBounds Bounds>
void StartThenFault(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Run<Bounds>(model, [&] { TwoLineAnalysis(model, well, false); });
}

template <TStartBounds Bounds>
void StartThenWedge(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Run<Bounds>(model, [&] { TwoLineAnalysis(model, well, true); });
}

template <TStartBounds Bounds>
void StartThenChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Run<Bounds>(model, [&] {
        WidthAnalysis(model, well, "5", false, BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

template <TStartBounds Bounds>
void StartThenU(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Run<Bounds>(model, [&] {
        WidthAnalysis(model, well, "6", false, BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

#define TAVIX_START_VALUE_ESTIMATES(Kind)                                                          \
    template void StartThenRoot<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);        \
    template void StartThenFault<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);       \
    template void StartThenWedge<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);       \
    template void StartThenChannel<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);     \
    template void StartThenU<Kind>(TModel&, const TMemberSpec&, const TWellDataRecord&);
TAVIX_START_VALUE_ESTIMATES(TStartBounds::AroundValue)
TAVIX_START_VALUE_ESTIMATES(TStartBounds::Unchanged)
#undef TAVIX_START_VALUE_ESTIMATES

} // namespace tavix::families
