// The composite straight-line analysis of the fractured-vuggy family's
// dual-porosity members: the two-zone composites and the drainage-radius model.
//
// It is the dual-porosity media's analysis (common/Estimates.h): omega from the
// separation of the fracture-system and total-system semilog lines, lambda from
// the transition, the results copied from the lines, start values with their
// bounds a decade either side, the transition's log-log line primed with omega
// 0.8 and lambda 2 phi mu Ct L^2/(3.6 k). Start values go to the codes that
// mean them in the member: lambda and omega to "19.3" and "19.2" in the
// drainage-radius model, to the inner zone's "47.2" and "38.3" in the two-zone
// members (the lines the analysis reads lie in the inner zone); the mobility
// ratio and the zone radius are never written. The drainage-radius model's
// lengths are on its reference radius, which takes the well radius's place.

#include "tavix/families/common/Estimates.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/families/Model34/Models.h"

#include <cmath>
#include <numbers>
#include <string>

namespace tavix::Model34 {

namespace {

void NoteMissingSegment(const TModel& model) {
    const auto* member = dynamic_cast<const families::TMemberModel*>(&model);
    const std::string language =
        member != nullptr && !member->Language().empty() ? member->Language() : "chinese";
    std::string text = GetMessageText("message4509", language);
    if (text.empty()) { // no message file at hand: still say it
        text = "The composite analysis needs the storage, fracture-system radial flow, "
               "transition and total-system radial flow segments; this model lacks one of "
               "them. The results are unchanged.";
    }
    GetNotifier().ShowMessageBox(GetMessageText("message1", language), text, TMessageKind::Warning);
}

// A start value to the fit parameter of a code, its bounds a decade either side
// (a fraction's never above 1).
void StartValue(TModel& model, std::string_view code, double value, bool fraction) {
    TParam* param = model.Params.FindByCode(code);
    if (param == nullptr || !std::isfinite(value)) {
        return;
    }
    param->Value = fraction ? std::min(value, 1.0) : value;
    if (param->Value != 0.0 && model.Params[0].Value != 0.0) {
        param->MaxValue = fraction ? std::min(10.0 * param->Value, 1.0) : 10.0 * param->Value;
        param->MinValue = param->Value / 10.0;
    }
}

} // namespace

void EstimateComposite(TModel& model, const families::TMemberSpec& spec,
                       const TWellDataRecord& well) {
    for (std::string_view id : {"1", "11", "12", "13"}) {
        if (families::FindSegment(model, id) == nullptr) {
            NoteMissingSegment(model);
            return;
        }
    }
    TWellDataRecord frame = well;
    if (!spec.Length.Code.empty()) {
        const TParam* length = model.Params.FindByCode(spec.Length.Code);
        frame.rw() = length != nullptr ? length->Value : NAN;
    }
    families::DualPorosityRootAnalysis(model, frame, 2.0);
    // The inner zone's lambda and omega where the member has no "19.3"/"19.2".
    if (model.Params.FindByCode("19.3") == nullptr) {
        StartValue(model, "47.2", model.ResultParams.FindByCode("19.3")->Value, false);
        StartValue(model, "38.3", model.ResultParams.FindByCode("19.2")->Value, true);
    }
}

} // namespace tavix::Model34

namespace tavix::Model34 {

// The cave-storage analysis: the three radial lines' body (segments "31",
// "32", "13" and the storage line "1"), which copies the results, starts k, S
// and omega ("38.3") and C from the storage line. The two-matrix split it
// would write to "38.1" and "38.2" has no meaning here ("38.2" is the cave's
// storage), so those keep their values; the cave's dimensionless storage
// "38.2" comes from the storage line's C on the member's reference length
// "41.9" (the cave's radius or the reference length of the time factor),
// C/(2 pi phi Ct h R^2).
void EstimateCaveStorage(TModel& model, const families::TMemberSpec& spec,
                         const TWellDataRecord& well) {
    TParam* split = model.Params.FindByCode("38.1");
    TParam* cave = model.Params.FindByCode("38.2");
    const double keptSplit = split != nullptr ? split->Value : 0.0;
    const double keptCave = cave != nullptr ? cave->Value : 0.0;
    families::EstimateThreeRadialLines(model, spec, well);
    if (split != nullptr) {
        split->Value = keptSplit;
    }
    if (cave == nullptr) {
        return;
    }
    cave->Value = keptCave;
    TFlowSegment* storage = families::FindSegment(model, "1");
    const TParam* radius = model.Params.FindByCode("41.9");
    if (!families::Calculated(storage) || radius == nullptr || storage->ResultParams == nullptr) {
        return;
    }
    const TParam* c = storage->ResultParams->FindByCode("17.1");
    const double unit =
        2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * radius->Value * radius->Value;
    if (c != nullptr && std::isfinite(c->Value / unit) && c->Value > 0.0) {
        cave->Value = c->Value / unit;
    }
}

} // namespace tavix::Model34
