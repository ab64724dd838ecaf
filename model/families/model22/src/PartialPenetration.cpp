// The partially penetrating wells' own conversion (the open interval's depths
// scaled by sqrt(kh/kv)) and straight-line estimates.

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/NumberPrompt.h"
#include "tavix/core/StraightLine.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model22/Estimates.h"
#include "tavix/families/model22/Models.h"
#include "tavix/model/Units.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace tavix::model22 {

namespace {

using families::Calculated;
using families::FindSegment;

// Stands for a depth that can't be computed: it carries through every product and sum in
// ConvertDepths, so one missing input shows in each value derived from it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The vertical permeability of a fit list: the code the member names it by.
const TParam* VerticalPermeability(const TParamItems& fit) {
    // The first code present wins, so the order decides if a list holds more than one of them.
    for (const std::string_view code : {"60.16", "31.2", "50.7", "50.8"}) {
        if (const TParam* p = fit.FindByCode(code)) {
            return p;
        }
    }
    return nullptr;
}

// NaN fails the first comparison, so it is refused along with zero, negatives and infinity.
bool Usable(double x) {
    return x > 0.0 && std::isfinite(x);
}

// Gives null for a null segment or one without a result list; ValueOf and Put both accept that
// null.
TParam* Result(TFlowSegment* segment, std::string_view code) {
    return segment != nullptr && segment->ResultParams ? segment->ResultParams->FindByCode(code)
                                                       : nullptr;
}

// An absent parameter reads as 0, the same as an empty result, which lets Shared test both with
// one comparison.
double ValueOf(const TParam* p) {
    return p != nullptr ? p->Value : 0.0;
}

// The value is stored even when it is 0 or not finite; only the selection is withheld.
void Put(TParam* p, double value) {
    if (p != nullptr) {
        p->Value = value;
        p->Selected = value != 0.0 && std::isfinite(value);
    }
}

std::string Language(const TModel& model) {
    const auto* member = dynamic_cast<const families::TMemberModel*>(&model);
    return member != nullptr ? member->Language() : std::string("chinese");
}

// The permeability asked when no line gives it, in the unit system's unit (mD
// in field units: the question names it in place of um2, 0.1 um2 offered in
// it), um2; 0 when cancelled.
double AskPermeability(const std::string& language) {
    const TdmMain* dm = TdmMain::Instance();
    const TParamUnitRecord unit =
        UnitOf("17.3", dm && !dm->UnitSystem.empty() ? dm->UnitSystem : InternalUnitSystem);
    std::string question = GetMessageText("message4426", language);
    if (!unit.UnitLabel.empty() && unit.UnitLabel != InternalUnitLabel("17.3")) {
        const std::string internal = "μm^2";
        const std::size_t at = question.find(internal);
        // A question that lacks the internal label gets the unit appended, so the user still sees
        // which unit is expected.
        question = at == std::string::npos ? question + " " + unit.UnitLabel
                                           : question.replace(at, internal.size(), unit.UnitLabel);
    }
    const auto asked = AskPositiveNumber(
        GetNumberPrompt(), GetMessageText("message4425", language), question,
        FormatFloatCompact("%g", Show(unit, 0.1).Value()), GetMessageText("message4427", language));
    // The answer is in the displayed unit and is converted back: in field units 50.6625 mD returns
    // as 0.05 um2.
    return asked ? Internal(unit, TShownValue(*asked)) : 0.0;
}

struct TOutcome {
    double Kv = 0.0;     // the spherical line's vertical permeability, um2; 0: none
    bool Radial = false; // both radial lines copied
};

// Does two independent jobs: the spherical line's permeabilities, then the copy of both radial
// lines into the model's results. The outcome tells EstimateRoot which of them happened.
TOutcome Shared(TModel& model, const TWellDataRecord& well, bool mark) {
    TOutcome outcome;
    TFlowSegment* open = FindSegment(model, "19");
    TFlowSegment* radial = FindSegment(model, "2");
    TFlowSegment* spherical = FindSegment(model, "21");
    if (Calculated(spherical)) {
        // Sources in order of preference: the radial line, the open interval, then the user. With
        // 0.05 and 0.3 on the two lines, 0.05 is used and nothing is asked.
        double k = ValueOf(Result(radial, "17.3"));
        if (k == 0.0) {
            k = ValueOf(Result(open, "31.3"));
        }
        if (k == 0.0) {
            k = AskPermeability(Language(model));
        }
        // Still 0 means the prompt was cancelled: the spherical results keep their values and Kv
        // stays 0.
        if (k != 0.0) {
            const double m = ValueOf(Result(spherical, "17.15"));
            outcome.Kv = SphericalKvFromSlope(well, m, k);
            Put(Result(spherical, "31.2"), outcome.Kv);
            Put(Result(spherical, "31.4"), SphericalPermFromSlope(well, m));
        }
    }
    // One radial line alone copies nothing; both must be calculated.
    if (Calculated(open) && Calculated(radial)) {
        open->UnselectResults();
        radial->UnselectResults();
        for (const auto& [segment, code] :
             {std::pair{open, "31.1"}, std::pair{open, "31.3"}, std::pair{radial, "17.5"},
              std::pair{radial, "17.3"}, std::pair{radial, "17.2"}}) {
            if (TParam* result = model.ResultParams.FindByCode(code)) {
                // A result missing from its segment overwrites the old value with 0 and ends up
                // unselected.
                result->Value = ValueOf(Result(segment, code));
                result->Selected = mark && result->Value != 0.0 && std::isfinite(result->Value);
            }
        }
        outcome.Radial = true;
    }
    return outcome;
}

// A start value, its bounds widened to hold it.
void Start(TModel& model, std::string_view code, double value, bool widenAlways) {
    if (TParam* p = model.Params.FindByCode(code)) {
        p->Value = value;
        // Without widenAlways a 0 is still stored as the start value, but the bounds stay as they
        // were.
        if (widenAlways || value != 0.0) {
            families::WidenBounds(*p);
        }
    }
}

} // namespace

// Rewrites the interval's dimensionless ends in place from the current fit values. A list without
// 51.2 is left untouched, and one without 51.1 receives only the layer thickness.
void ConvertDepths(TModel& model, const TWellDataRecord& well, TIntervalFrom list) {
    TParam* bottom = model.DimensionlessParams.FindByCode("51.2");
    if (bottom == nullptr) {
        return;
    }
    // Read by position, so the fit list must begin with the horizontal permeability.
    const double kh = model.Params.Empty() ? NaN : model.Params[0].Value;
    const TParam* kvParam = VerticalPermeability(model.Params);
    const double kv = kvParam != nullptr ? kvParam->Value : NaN;
    const bool usable = Usable(kh) && Usable(kv) && Usable(well.h()) && Usable(well.rw());
    // Checked before the division and the root. With kh 0.05, kv 0.005 and rw 0.1 the scale is
    // sqrt(10) / 0.1 = 31.62, so an h of 632.46 becomes an hD of 20000.
    const double scale = usable ? std::sqrt(kh / kv) / well.rw() : NaN;
    const double hD = scale * well.h();
    TParam* top = model.DimensionlessParams.FindByCode("51.1");
    if (top == nullptr) {
        bottom->Value = hD; // the layer's thickness
        return;
    }
    const TParam* b = model.DimensionlessParams.FindByCode("51.3");
    // 51.3 is the open fraction of the thickness, so it multiplies hD and needs no scaling of its
    // own.
    const double open = b != nullptr ? b->Value * hD : NaN;
    if (const TParam* depth = model.Params.FindByCode("60.13")) {
        // Down from the top; a list of heights takes the interval's upper end
        // at hD minus that depth, its lower end the open length below.
        const double d = scale * depth->Value;
        // With hD 20000, d 2000 and open 5000, Top gives 2000 to 7000; otherwise the ends are
        // 13000 and 18000.
        top->Value = list == TIntervalFrom::Top ? d : hD - d - open;
        bottom->Value = top->Value + open;
        return;
    }
    // Here the fit list holds the unscaled depth under the same code, and the list argument plays
    // no part.
    const TParam* own = model.Params.FindByCode("51.1");
    top->Value = own != nullptr ? scale * own->Value : NaN;
    bottom->Value = top->Value + open;
}

void EstimateShared(TModel& model, const families::TMemberSpec&, const TWellDataRecord& well) {
    Shared(model, well, true);
}

// The radial values are still copied, but left unselected in the model's results; the spherical
// ones are selected as usual.
void EstimateSharedUnmarked(TModel& model, const families::TMemberSpec&,
                            const TWellDataRecord& well) {
    Shared(model, well, false);
}

void EstimateRoot(TModel& model, const families::TMemberSpec&, const TWellDataRecord& well) {
    // Must run first: the start values below are read from the model results it fills.
    const TOutcome outcome = Shared(model, well, true);
    // With no Kv computed, 60.16 keeps its present start value.
    if (outcome.Kv != 0.0) {
        Start(model, "60.16", outcome.Kv, false);
    }
    if (outcome.Radial) {
        Start(model, "60.15", ValueOf(model.ResultParams.FindByCode("17.3")), false);
        Start(model, "17.2", ValueOf(model.ResultParams.FindByCode("17.2")), false);
    }
    if (TFlowSegment* storage = FindSegment(model, "1"); Calculated(storage)) {
        // Doesn't depend on the radial lines, and widens the bounds even for a value of 0.
        Start(model, "17.1", ValueOf(Result(storage, "17.1")), true);
    }
}

} // namespace tavix::model22
