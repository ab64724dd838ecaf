// EstimateFromAnalysis of the radial families (Estimates.h).

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/MemberModel.h"

#include "tavix/core/StraightLine.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavix::families {

namespace {

TParam& Item(TParamItems& list, std::string_view code) {
    TParam* param = list.FindByCode(code);
    if (param == nullptr) {
        throw std::out_of_range("no parameter " + std::string(code));
    }
    return *param;
}

double Result(TFlowSegment& segment, std::string_view code) {
    return Item(*segment.ResultParams, code).Value;
}

TParam& DotResult(TzhtzCharacterDot& dot, std::string_view code) {
    return Item(*dot.Results, code);
}

void SelectIfValue(TParam& param) {
    param.Selected = std::isfinite(param.Value) && param.Value != 0.0;
}

bool Multiphase(int fluidKind) {
    return fluidKind == 4 || fluidKind == 5;
}

// A start value the analysis found, a finite number (a skin of 0 is one); a
// result the line could not give leaves the parameter as it was.
void SetStart(TParam& param, double value) {
    if (std::isfinite(value)) {
        param.Value = value;
    }
}

// A start value of the fit: only a value the analysis found (finite and not 0);
// a fit parameter no line estimates keeps its own value, never 0.
void SetFit(TModel& model, std::string_view code, double value) {
    if (TParam* param = model.Params.FindByCode(code);
        param && std::isfinite(value) && value != 0.0) {
        param->Value = value;
    }
}

// Permeability and skin from the radial segment if it is calculated, else from
// the member's own; neither: both stay.
void KAndSkinFrom(TModel& model, TFlowSegment* radial, TFlowSegment* own) {
    TFlowSegment* source = Calculated(radial) ? radial : (Calculated(own) ? own : nullptr);
    if (source == nullptr) {
        return;
    }
    SetStart(model.Params[0], Result(*source, Multiphase(model.FluidKind) ? "32.12" : "17.3"));
    SetStart(model.Params[1], Result(*source, "17.2"));
}

void StorageFrom(TModel& model, TFlowSegment* storage) {
    if (storage != nullptr) {
        SetFit(model, "17.1", Result(*storage, "17.1"));
    }
}

// A radial line's permeability: "17.3", the outer zone's line "18.1".
double LinePermeability(TFlowSegment& line) {
    return Result(line, line.ResultParams->FindByCode("17.3") != nullptr ? "17.3" : "18.1");
}

bool Computing(const TModel& model) {
    return model.PythonModelId.empty();
}

// The boundary line against the main radial line: both slopes, their ratio, the
// time the lines meet and the distance it gives (k of the main line), a wedge's
// angle; values only.
void BoundaryLineResults(TParamItems& results, TFlowSegment& main, TFlowSegment& own,
                         const TWellDataRecord& well, bool wedge) {
    const double m1 = Result(main, "17.15");
    const double m2 = Result(own, "17.15");
    Item(results, "11.3").Value = m1;
    Item(results, "11.4").Value = m2;
    Item(results, "11.5").Value = m2 / m1;
    // Where the lines meet on their plot's clock, read as an equivalent time (a
    // Horner or superposition abscissa is none).
    const double tx = SemilogIntersectionTime(m1, m2, Result(main, "17.14"), Result(own, "17.14")) /
                      std::pow(10.0, main.ClockOffset);
    Item(results, "11.2").Value = tx;
    Item(results, "11.1").Value =
        FaultDistanceFromTime(LinePermeability(main), well.mu(), tx, well.phi(), well.Ct());
    if (wedge) {
        Item(results, "12.4").Value = WedgeAngleFromSlopes(m1, m2);
    }
}

} // namespace

TFlowSegment* FindSegment(TModel& model, std::string_view id) {
    for (auto& segment : model.FlowSegments) {
        if (segment->SegmentId == id) {
            return segment.get();
        }
    }
    return nullptr;
}

double SegmentResult(const TFlowSegment& segment, std::string_view code) {
    const TParam* param = segment.ResultParams ? segment.ResultParams->FindByCode(code) : nullptr;
    return param != nullptr ? param->Value : std::numeric_limits<double>::quiet_NaN();
}

void SetResult(TModel& model, std::string_view code, double value) {
    if (TParam* param = model.ResultParams.FindByCode(code)) {
        param->Value = value;
    }
}

void SelectIfValue(TModel& model, std::string_view code) {
    if (TParam* param = model.ResultParams.FindByCode(code)) {
        param->Selected = std::isfinite(param->Value) && param->Value != 0.0;
    }
}

void CheckBoundaryLineResults(TModel& model) {
    const TParam* ratio = model.ResultParams.FindByCode("11.5");
    TParam* time = model.ResultParams.FindByCode("11.2");
    TParam* distance = model.ResultParams.FindByCode("11.1");
    const auto positive = [](const TParam* p) {
        return p == nullptr || (std::isfinite(p->Value) && p->Value > 0.0);
    };
    std::string key;
    if (ratio != nullptr && !(ratio->Value > 1.0)) {
        key = "message5760";
    } else if (!positive(time) || !positive(distance)) {
        key = "message5761";
    }
    if (key.empty()) {
        return;
    }
    model.ReportLineProblem(key);
    // What the lines do not give is not offered: the meeting time, the
    // distance and a wedge's angle (the slopes and their ratio stay).
    for (TParam* p : {time, distance, model.ResultParams.FindByCode("12.4")}) {
        if (p != nullptr) {
            p->Selected = false;
        }
    }
}

bool CheckOmega(TModel& model, double omega) {
    const bool valid = omega > 0.0 && omega < 1.0;
    if (!valid) {
        model.ReportLineProblem("message5762");
    }
    return valid;
}

bool CheckLambda(TModel& model, double lambda) {
    const bool valid = std::isfinite(lambda) && lambda > 0.0;
    if (!valid) {
        model.ReportLineProblem("message5763");
    }
    return valid;
}

bool Calculated(const TFlowSegment* segment) {
    return segment != nullptr && segment->Calced;
}

TFlowSegment* BoundaryLine(TModel& model) {
    TFlowSegment* line = nullptr;
    for (auto& segment : model.FlowSegments) {
        const std::string& id = segment->SegmentId;
        if (id == "3" || id == "4" || id == "22" || id == "23" || id == "24") {
            line = segment.get();
        }
    }
    return line;
}

std::span<const std::string_view> BoundaryFitCodes(TGeometry geometry) {
    switch (geometry) {
    case TGeometry::Line:
        return LineFit;
    case TGeometry::Channel:
        return StripFit;
    case TGeometry::U:
        return UFit;
    case TGeometry::Wedge:
        return WedgeFit;
    case TGeometry::Circle:
        return CircleFit;
    case TGeometry::Rectangle:
        return RectFit;
    default:
        return {};
    }
}

void WidenBounds(TParam& param) {
    if (param.Value > param.MaxValue) {
        param.MaxValue = 10.0 * param.Value;
    } else if (param.Value < param.MinValue) {
        param.MinValue = param.Value / 10.0;
    }
}

// The single-fault and wedge analyses: both lines into the result list, the
// slopes, their ratio, the intersection time, the distance and (wedges) the angle.
void TwoLineAnalysis(TModel& model, const TWellDataRecord& well, bool wedge) {
    TFlowSegment* storage = FindSegment(model, "1");
    TFlowSegment* radial = FindSegment(model, "2");
    TFlowSegment* own = BoundaryLine(model);
    if (Calculated(radial) && Calculated(own)) {
        radial->UnselectResults();
        own->UnselectResults();
        TParamItems& results = model.ResultParams;
        for (std::string_view code : {"17.15", "17.11", "17.3", "17.2", "17.4", "17.5", "17.13",
                                      "17.12", "17.16", "17.17"}) {
            Item(results, code).Value = Result(*radial, code);
        }
        for (std::string_view code : {"17.9", "17.7"}) {
            Item(results, code).Value = Result(*own, code);
        }
        BoundaryLineResults(results, *radial, *own, well, wedge);
        for (std::string_view code : {"17.15", "17.9", "17.11", "17.3", "17.2", "17.5", "17.17",
                                      "17.7", "11.3", "11.4", "11.5", "11.2", "11.1"}) {
            SelectIfValue(Item(results, code));
        }
        if (wedge) {
            SelectIfValue(Item(results, "12.4"));
        }
        CheckBoundaryLineResults(model);
        if (Multiphase(model.FluidKind)) {
            for (std::string_view code : {"32.12", "32.13", "32.14", "32.15"}) {
                TParam& param = Item(results, code);
                param.Value = Result(*radial, code);
                param.Selected = true;
            }
            Item(results, "17.3").Selected = false;
            Item(results, "17.5").Selected = false;
            if (!wedge) {
                Item(results, "17.4").Selected = false;
            }
        }
    }
    KAndSkinFrom(model, radial, own);
    StorageFrom(model, storage);
    SetFit(model, wedge ? "12.1" : "11.1", Item(model.ResultParams, "11.1").Value);
}

// The channel width from the linear-flow line (channel and U members), then the
// distances' start values, each half the width.
void ChannelWidth(TModel& model, const TWellDataRecord& well, TFlowSegment* reference,
                  std::string_view linearId, std::span<const std::string_view> distanceCodes) {
    TFlowSegment* linear = FindSegment(model, linearId);
    if (Calculated(reference) && Calculated(linear)) {
        TParam& k = Item(*linear->ResultParams, "17.3");
        k.Value = LinePermeability(*reference);
        TParam& width = Item(*linear->ResultParams, "13.3");
        width.Value =
            ChannelWidthFromLinearSlope(well.h(), k.Value, well.mu(), well.phi(), well.Ct(),
                                        Result(*linear, "17.15"), well.q(), well.B());
        SelectIfValue(k);
        SelectIfValue(width);
        if (Multiphase(model.FluidKind)) {
            for (std::string_view code : {"32.12", "32.13", "32.14", "32.15"}) {
                Item(*linear->ResultParams, code).Value = Result(*reference, code);
            }
            k.Selected = false;
            Item(*linear->ResultParams, "32.12").Selected = true;
        }
    }
    if (linear != nullptr) {
        const double half = Result(*linear, "13.3") / 2.0;
        for (std::string_view code : distanceCodes) {
            SetFit(model, code, half);
        }
    }
}

void WidthAnalysis(TModel& model, const TWellDataRecord& well, std::string_view linearId,
                   bool computing, std::span<const std::string_view> distanceCodes) {
    if (computing) {
        RootStartValues(model);
    }
    ChannelWidth(model, well, FindSegment(model, "2"), linearId, distanceCodes);
}

void RootStartValues(TModel& model) {
    TFlowSegment* storage = FindSegment(model, "1");
    TFlowSegment* radial = FindSegment(model, "2");
    // Only what the lines gave: a value that is 0 or none leaves the parameter's
    // own start.
    const auto found = [](double v) { return std::isfinite(v) && v != 0.0; };
    if (Calculated(storage) && found(Item(*storage->LineParams, "17.1").Value)) {
        TParam& c = model.Params[2];
        c.Value = Item(*storage->LineParams, "17.1").Value;
        WidenBounds(c);
    }
    if (Calculated(radial)) {
        TParam& k = model.Params[0];
        if (Multiphase(model.FluidKind)) {
            if (found(Result(*radial, "32.12"))) {
                k.Value = Result(*radial, "32.12");
                if (model.Params[2].Value != 0.0) {
                    WidenBounds(k);
                }
            }
        } else if (found(Result(*radial, "17.3"))) {
            k.Value = Result(*radial, "17.3");
            WidenBounds(k);
        }
        TParam& skin = model.Params[1];
        if (std::isfinite(Result(*radial, "17.2"))) {
            skin.Value = Result(*radial, "17.2");
            WidenBounds(skin);
        }
    }
}

namespace {

// The start values from the characteristic points' estimates: C, k and S as
// far as the points gave them (DotResults 0, 1 and 2).
void DotStartValues(TModel& model) {
    const TParamItems& r = model.DotResults;
    const auto take = [&](int result, int param) {
        if (r[result].Selected && std::isfinite(r[result].Value) && r[result].Value != 0.0) {
            model.Params[param].Value = r[result].Value;
            WidenBounds(model.Params[param]);
        }
    };
    take(0, 2);
    take(1, 0);
    take(2, 1);
}

} // namespace

bool CharacterPointEstimate(TModel& model, const TWellDataRecord& well) {
    bool fromDots = false;
    if (model.EstimateMode == 2 && model.ZhtzDots.Count() >= 3 && model.DotResults.Count() >= 5) {
        TParamItems& r = model.DotResults;
        r.UnselectAll();
        TzhtzCharacterDot& d1 = model.ZhtzDots[0];
        TzhtzCharacterDot& dx = model.ZhtzDots[1];
        TzhtzCharacterDot& dr = model.ZhtzDots[2];
        const double dtx = dx.PointX;
        const double dpx = dx.PointDerivative;
        const double dpr = dr.PointDerivative;
        const int kind = model.TestKind;
        const auto select = [&r](std::initializer_list<int> positions) {
            for (int p : positions) {
                r[p].Selected = true;
            }
        };
        if (kind == 1 || kind == 2) {
            if (d1.Picked && dx.Picked && dr.Picked) {
                d1.UnselectResults();
                dx.UnselectResults();
                dr.UnselectResults();
                r[0].Value = DotResult(d1, "17.1").Value;
                r[1].Value = DotResult(dr, "17.3").Value;
                r[2].Value = DotResult(dr, "17.2").Value;
                r[3].Value = CharPointStorageTerm(well, r[0].Value, dtx, dpr, dpx);
                select({0, 1, 2, 3});
            } else if (d1.Picked && dx.Picked) {
                // The storage point and the peak alone do not tell k: the
                // peak's correlation inverted for k divides by the small
                // difference of the storage line and the peak's derivative
                // (a tenth of either on a usual well), so its few per cent of
                // error, and the gauge's noise, come out as tens of per cent
                // of k (from -37 % to +31 % on exact points) and more in S.
                // Only the storage point's C; the radial-flow point gives k
                // and S (the window says so).
                d1.UnselectResults();
                dx.UnselectResults();
                r[0].Value = DotResult(d1, "17.1").Value;
                select({0});
            } else if (dx.Picked && dr.Picked) {
                dx.UnselectResults();
                dr.UnselectResults();
                r[1].Value = DotResult(dr, "17.3").Value;
                r[0].Value = kind == 1 ? CharPointRateTerm(well, dtx, dpx, r[1].Value)
                                       : CharPointRateTerm2(well, dtx, dpx, dpr);
                r[2].Value = DotResult(dr, "17.2").Value;
                r[4].Value = CharPointSkin(well, dpx, dpr, r[0].Value);
                select({0, 1, 2, 4});
            } else if (d1.Picked && dr.Picked) {
                d1.UnselectResults();
                dr.UnselectResults();
                r[0].Value = DotResult(d1, "17.1").Value;
                r[1].Value = DotResult(dr, "17.3").Value;
                r[2].Value = DotResult(dr, "17.2").Value;
                select({0, 1, 2});
            }
        } else if ((kind == 3 || kind == 4) && d1.Picked && dx.Picked && dr.Picked) {
            r[0].Value = DotResult(d1, "17.1").Value;
            r[1].Value = PermFromDerivativeLevelPerRate(well, dpr);
            // The radial point's skin on the time in hours, as the point itself
            // computes it: ln(k t/(phi mu Ct rw^2)) is ln tD - ln 3.6, so the
            // constant is 0.80907 + ln 3.6 = 2.09 (0.80907 alone gives S + 0.64).
            r[2].Value = SkinFromRadialPointLn(well, dr.PointY, dpr, r[1].Value, dr.PointX);
            select({0, 1, 2});
        }
        fromDots = r[0].Selected || r[1].Selected || r[2].Selected;
    }
    if (fromDots)
        DotStartValues(model);
    return fromDots;
}

void RootEstimate(TModel& model, const TWellDataRecord& well) {
    try {
        // While the characteristic-analysis window runs, the points' estimates
        // are the start values in place of the flow segments'.
        if (!CharacterPointEstimate(model, well))
            RootStartValues(model);
    } catch (const std::exception& error) {
        // The estimate keeps what it assigned before the failure; the window
        // says why.
        model.ReportLineProblem(kAnalysisStoppedKey, error.what());
    }
}

// ---- Dual porosity ----------------------------------------------------------------------

namespace {

// The twelve radial results: "17.15" and the ten others from the main line,
// "17.11", "17.9" and "17.7" from the segments the case names.
void CopyRadialResults(TParamItems& results, TFlowSegment& main, TFlowSegment& s11,
                       TFlowSegment& s9, TFlowSegment& s7) {
    for (std::string_view code :
         {"17.15", "17.5", "17.3", "17.2", "17.12", "17.16", "17.17", "17.4", "17.13"}) {
        Item(results, code).Value = Result(main, code);
    }
    Item(results, "17.11").Value = Result(s11, "17.11");
    Item(results, "17.9").Value = Result(s9, "17.9");
    Item(results, "17.7").Value = Result(s7, "17.7");
    for (std::string_view code :
         {"17.15", "17.11", "17.9", "17.5", "17.3", "17.2", "17.17", "17.7"}) {
        SelectIfValue(Item(results, code));
    }
}

// Omega and lambda of a case with both semilog lines and the transition.
void OmegaAndLambda(TModel& model, TFlowSegment& fracture, TFlowSegment& transition,
                    TFlowSegment& total, const TWellDataRecord& well) {
    TParam& omega = Item(model.ResultParams, "19.2");
    TParam& lambda = Item(model.ResultParams, "19.3");
    omega.Value = DualPorosityOmega(fracture, total);
    lambda.Value = DualPorosityLambda(total, transition, omega.Value, well);
    omega.Selected = CheckOmega(model, omega.Value);
    lambda.Selected = CheckLambda(model, lambda.Value);
}

// The multiphase kinds: the phase results from the main line, selected, and the
// single-phase permeability and flow coefficient not.
void PhaseResults(TModel& model, TFlowSegment& main) {
    if (!Multiphase(model.FluidKind)) {
        return;
    }
    for (std::string_view code : {"32.12", "32.13", "32.14", "32.15"}) {
        TParam& param = Item(model.ResultParams, code);
        param.Value = Result(main, code);
        param.Selected = true;
    }
    Item(model.ResultParams, "17.5").Selected = false;
    Item(model.ResultParams, "17.3").Selected = false;
}

// The first calculated of the segments.
TFlowSegment* FirstCalculated(std::initializer_list<TFlowSegment*> segments) {
    for (TFlowSegment* segment : segments) {
        if (Calculated(segment)) {
            return segment;
        }
    }
    return nullptr;
}

// k and S from the first calculated of the lines (k by fluid kind), C from the
// storage segment, lambda and omega as given (the lines' or the transition
// box's) under either family's codes; a value none of them gave leaves the
// parameter's own.
void DualPorosityStartValues(TModel& model, TFlowSegment* source, double omega, double lambda) {
    if (source != nullptr) {
        const double k = Result(*source, Multiphase(model.FluidKind) ? "32.12" : "17.3");
        if (std::isfinite(k) && k != 0.0) {
            model.Params[0].Value = k;
        }
        SetStart(model.Params[1], Result(*source, "17.2"));
    }
    if (TFlowSegment* storage = FindSegment(model, "1"); Calculated(storage)) {
        SetFit(model, "17.1", Result(*storage, "17.1"));
    }
    for (std::string_view code : {"19.3", "60.17"}) {
        SetFit(model, code, lambda);
    }
    for (std::string_view code : {"19.2", "60.18"}) {
        SetFit(model, code, omega);
    }
}

// A decade either side of the start value; omega's upper bound (and its start
// value) never above 1.
void DecadeBounds(TParam& param, bool fraction) {
    if (fraction && param.Value > 1.0) {
        param.Value = 1.0;
    }
    param.MaxValue = 10.0 * param.Value;
    param.MinValue = param.Value / 10.0;
    if (fraction && param.MaxValue > 1.0) {
        param.MaxValue = 1.0;
    }
}

} // namespace

double DualPorosityOmega(TFlowSegment& fracture, TFlowSegment& total) {
    return OmegaFromSeparation(Result(fracture, "17.14"), Result(total, "17.14"),
                               Result(total, "17.15"));
}

double DualPorosityLambda(TFlowSegment& total, TFlowSegment& transition, double omega,
                          const TWellDataRecord& /*well*/) {
    const double m = Result(total, "17.15");
    // P0: the total line where its time term vanishes (tD = exp(-0.80907)), which
    // is the pressure at the period's start moved by the skin's drop along the
    // line, 0.8686 m S: the same on every clock the line was fitted on (on
    // elapsed time it is b + m lg(t0), t0 = exp(-0.80907) / TimeFactor h; a Horner
    // or superposition intercept is the pressure at an infinite shut-in instead).
    const double p0 = Result(total, "17.19") + 0.8686 * m * Result(total, "17.2");
    return LambdaFromTransition(m, omega, p0, Result(transition, "19.1"));
}

namespace {

// The radial-flow line a transition's trough is measured against: the fracture
// system's, else the total system's, whichever is fitted and in radial flow.
TFlowSegment* TroughReference(TFlowSegment* fracture, TFlowSegment* total) {
    for (TFlowSegment* line : {fracture, total}) {
        if (Calculated(line) && !line->RadialDeparture) {
            return line;
        }
    }
    return nullptr;
}

// The transition box (its log-log line): omega from the depth of the
// derivative's trough under the radial-flow level of the reference line, |m| /
// ln 10, lambda from its time and the line's permeability (Warren and Root's
// pseudo-steady interporosity flow, OmegaFromTroughRatio). Where the points
// cannot tell, both stay unselected and the box says why (RemarkKey); nothing
// is ever put in their place. The values found, or NaN.
std::pair<double, double> TransitionBox(TFlowSegment& transition, TFlowSegment* reference,
                                        const TWellDataRecord& well, bool pseudoSteady) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    TParam& omega = Item(*transition.LineParams, "19.2");
    TParam& lambda = Item(*transition.LineParams, "19.3");
    omega.Selected = lambda.Selected = false;
    const auto* box = dynamic_cast<const TFlowSegment12*>(&transition);
    const auto cannot = [&](const char* key) {
        transition.RemarkKeys.push_back(key);
        return std::make_pair(none, none);
    };
    if (!pseudoSteady) {
        return cannot("message6104"); // a transient transition has no such trough
    }
    if (box == nullptr || !box->Trough.Found) {
        return cannot("message6102");
    }
    if (reference == nullptr) {
        return cannot("message6103");
    }
    const double level = std::fabs(Result(*reference, "17.15")) / std::log(10.0);
    const double w = OmegaFromTroughRatio(box->Trough.Level / level);
    if (!std::isfinite(w)) {
        return cannot("message6105");
    }
    omega.Value = w;
    omega.Selected = true;
    if (!box->TroughOnTime) {
        transition.RemarkKeys.push_back("message6107"); // the clock's abscissa is no time
        return {w, none};
    }
    // tD of the trough: 3.6 k t / (phi mu Ct rw^2) with the line's permeability.
    const double k = Result(*reference, "17.3");
    const double tD =
        3.6 * k * box->Trough.X / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw());
    const double l = LambdaFromTroughTime(w, tD);
    if (std::isfinite(l) && l > 0) {
        lambda.Value = l;
        lambda.Selected = true;
        return {w, l};
    }
    return {w, none};
}

} // namespace

void DualPorosityRootAnalysis(TModel& model, const TWellDataRecord& well, bool pseudoSteady) {
    TParamItems& results = model.ResultParams;
    results.UnselectAll();
    TFlowSegment* fracture = FindSegment(model, "11");
    TFlowSegment* transition = FindSegment(model, "12");
    TFlowSegment* total = FindSegment(model, "13");
    if (transition != nullptr) {
        transition->RemarkKeys.clear();
    }
    bool twoLines = false;
    if (Calculated(fracture) && Calculated(total)) {
        const bool medium = Calculated(transition);
        fracture->UnselectResults();
        if (medium) {
            transition->UnselectResults();
        }
        total->UnselectResults();
        CopyRadialResults(results, *total, *fracture, *fracture, *total);
        // The separation of the lines tells omega only while both are in radial
        // flow: a line still in the transition gives omega and lambda far off.
        if (medium && (fracture->RadialDeparture || total->RadialDeparture)) {
            transition->RemarkKeys.push_back("message6106");
        } else if (medium) {
            OmegaAndLambda(model, *fracture, *transition, *total, well);
            twoLines = true;
        }
        PhaseResults(model, *total);
    }
    double omega = Item(results, "19.2").Value;
    double lambda = Item(results, "19.3").Value;
    if (Calculated(transition)) {
        const auto [w, l] =
            TransitionBox(*transition, TroughReference(fracture, total), well, pseudoSteady);
        // The box's values start the fit when the two lines give none.
        if (!twoLines) {
            omega = w;
            lambda = l;
        }
    }
    TFlowSegment* line = FirstCalculated({total, fracture});
    DualPorosityStartValues(model, line, omega, lambda);
    TParam& k = model.Params[0];
    if (std::isfinite(k.Value) && k.Value != 0.0) {
        DecadeBounds(k, false);
        for (std::string_view code : {"17.1", "19.3", "60.17"}) {
            if (TParam* param = model.Params.FindByCode(code)) {
                DecadeBounds(*param, false);
            }
        }
        for (std::string_view code : {"19.2", "60.18"}) {
            if (TParam* param = model.Params.FindByCode(code)) {
                DecadeBounds(*param, true);
            }
        }
    }
}

void DualPorosityBoundaryAnalysis(TModel& model, const TWellDataRecord& well, bool wedge) {
    TParamItems& results = model.ResultParams;
    results.UnselectAll();
    TFlowSegment* f = FindSegment(model, "11");
    TFlowSegment* t = FindSegment(model, "12");
    TFlowSegment* r = FindSegment(model, "13");
    TFlowSegment* w = BoundaryLine(model);
    const bool F = Calculated(f), T = Calculated(t), R = Calculated(r), W = Calculated(w);
    // The main line and the boundary line's partner: the total line, the
    // fracture line when only it and the boundary are fitted.
    TFlowSegment* main = nullptr;
    bool medium = false;
    bool boundary = false;
    if (F && R) {
        main = r;
        medium = T;
        boundary = W;
    } else if (F && W) {
        main = f;
        boundary = true;
    } else if (R && W) {
        main = r;
        boundary = true;
    }
    if (main != nullptr) {
        // The segments the case tests lose their selections.
        for (TFlowSegment* segment : {f, t, r, w}) {
            const bool tested = segment == main || (segment == f && F && R) ||
                                (segment == t && medium) || (segment == w && boundary);
            if (tested) {
                segment->UnselectResults();
            }
        }
        TFlowSegment& s11 = F ? *f : *r;
        TFlowSegment& s97 = (F && R) ? *f : *w;
        CopyRadialResults(results, *main, s11, s97, (F && R) ? *r : *w);
        if (medium) {
            OmegaAndLambda(model, *f, *t, *r, well);
        }
        if (boundary) {
            BoundaryLineResults(results, *main, *w, well, wedge);
            for (std::string_view code : {"11.3", "11.4", "11.5", "11.2", "11.1"}) {
                SelectIfValue(Item(results, code));
            }
            if (wedge) {
                SelectIfValue(Item(results, "12.4"));
            }
            CheckBoundaryLineResults(model);
        }
        PhaseResults(model, *main);
    }
    DualPorosityStartValues(model, FirstCalculated({r, f, w}), Item(results, "19.2").Value,
                            Item(results, "19.3").Value);
    const double distance = Item(results, "11.1").Value;
    for (std::string_view code : {"11.1", "12.1", "12.2"}) {
        SetFit(model, code, distance);
    }
}

void EstimateWithRoot(TModel& model, const TWellDataRecord& well,
                      const std::function<void()>& own) {
    if (Computing(model)) {
        RootEstimate(model, well);
    }
    try {
        own();
    } catch (const std::exception& error) {
        // What the analysis assigned before the error stays; the window says why.
        model.ReportLineProblem(kAnalysisStoppedKey, error.what());
    }
}

void EstimateRoot(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [] {});
}

void EstimateFault(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [&] { TwoLineAnalysis(model, well, false); });
}

void EstimateWedge(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [&] { TwoLineAnalysis(model, well, true); });
}

void EstimateChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [&] {
        WidthAnalysis(model, well, "5", Computing(model), BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

void EstimateU(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [&] {
        WidthAnalysis(model, well, "6", Computing(model), BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

void EstimateCircle(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateWithRoot(model, well, [&] {
        TFlowSegment* radial = FindSegment(model, "2");
        if (radial != nullptr) {
            model.Params[0].Value = Result(*radial, Multiphase(model.FluidKind) ? "32.12" : "17.3");
            model.Params[1].Value = Result(*radial, "17.2");
        }
        StorageFrom(model, FindSegment(model, "1"));
    });
}

void EstimateStorageOnly(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    TFlowSegment* storage = FindSegment(model, "1");
    TParam* c = model.Params.FindByCode("17.1");
    if (!Calculated(storage) || c == nullptr || storage->LineParams == nullptr) {
        return;
    }
    const TParam* line = storage->LineParams->FindByCode("17.1");
    if (line == nullptr) {
        return;
    }
    c->Value = line->Value;
    if (c->Value != 0.0) {
        c->MaxValue = 10.0 * c->Value;
        c->MinValue = c->Value / 10.0;
    }
}

namespace {

// Whether the row's interporosity flow is pseudo-steady: the transient
// families read the matrix blocks' shape.
bool PseudoSteadyInterporosity(const TMemberSpec& spec) {
    return !spec.Context.Reads(ceBlockShape);
}

void Guarded(TModel& model, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& error) {
        // The analysis keeps what it assigned before the error; the window says why.
        model.ReportLineProblem(kAnalysisStoppedKey, error.what());
    }
}

} // namespace

void EstimateDualPorosityRoot(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Guarded(model, [&] { DualPorosityRootAnalysis(model, well, PseudoSteadyInterporosity(spec)); });
}

void EstimateDualPorosityFault(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Guarded(model, [&] { DualPorosityBoundaryAnalysis(model, well, false); });
}

void EstimateDualPorosityWedge(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Guarded(model, [&] { DualPorosityBoundaryAnalysis(model, well, true); });
}

void EstimateDualPorosityChannel(TModel& model, const TMemberSpec& spec,
                                 const TWellDataRecord& well) {
    Guarded(model, [&] {
        if (Computing(model)) {
            DualPorosityRootAnalysis(model, well, PseudoSteadyInterporosity(spec));
        }
        TFlowSegment* total = FindSegment(model, "13");
        TFlowSegment* reference = Calculated(total) ? total : FindSegment(model, "11");
        ChannelWidth(model, well, reference, spec.Boundary.Geometry == TGeometry::U ? "6" : "5",
                     BoundaryFitCodes(spec.Boundary.Geometry));
    });
}

// ---- Two-zone radial composite -----------------------------------------------------------

namespace {

// The two zone lines and the member's boundary semilog line.
struct TZoneLines {
    TFlowSegment* Storage;
    TFlowSegment* Inner;
    TFlowSegment* Outer;
    TFlowSegment* Boundary;
};

TZoneLines ZoneLines(TModel& model) {
    return {FindSegment(model, "1"), FindSegment(model, "9"), FindSegment(model, "10"),
            BoundaryLine(model)};
}

// The elapsed time at which the inner line ends, h: the segment's radius of
// investigation was computed at its last fitted point from that time (the Horner
// and superposition ratios already turned into elapsed time), so the time is read
// back from it. 0 when the line's coordinate system gave no radius.
double InnerLineEndTime(TFlowSegment& inner, const TWellDataRecord& well) {
    const double k = Result(inner, "17.3");
    const double radius = Result(inner, "17.17");
    const double unit = InvestigationRadius1(k, well.mu(), well.phi(), well.Ct(), 1.0);
    const double ratio = radius / unit;
    return std::isfinite(ratio) ? ratio * ratio : 0.0;
}

// The outer line carries the outer zone's k h / mu, k and k h under its own codes.
std::string_view OuterCode(std::string_view code) {
    if (code == "17.5") {
        return "18.3";
    }
    if (code == "17.3") {
        return "18.1";
    }
    if (code == "17.4") {
        return "18.2";
    }
    return code;
}

} // namespace

void TwoZoneAnalysis(TModel& model, const TWellDataRecord& well, bool wedge) {
    TParamItems& results = model.ResultParams;
    results.UnselectAll();
    const TZoneLines z = ZoneLines(model);
    const bool I = Calculated(z.Inner), O = Calculated(z.Outer), W = Calculated(z.Boundary);
    const bool pair = I && O;
    // The radial line the results describe, and the line the boundary line is
    // compared with (the outer zone's when it is fitted: the boundary lies there).
    TFlowSegment* main = I ? z.Inner : z.Outer;
    TFlowSegment* reference = O ? z.Outer : z.Inner;
    const bool boundary = W && (I || O);
    if (!pair && !boundary) {
        return;
    }
    for (TFlowSegment* segment : {z.Inner, z.Outer, z.Boundary}) {
        if (Calculated(segment) && (segment != z.Boundary || boundary)) {
            segment->UnselectResults();
        }
    }
    for (std::string_view code :
         {"17.15", "17.11", "17.5", "17.3", "17.2", "17.12", "17.16", "17.4", "17.13"}) {
        Item(results, code).Value = Result(*main, main == z.Outer ? OuterCode(code) : code);
    }
    TFlowSegment& late = boundary ? *z.Boundary : *z.Outer;
    for (std::string_view code : {"17.9", "17.17", "17.7"}) {
        Item(results, code).Value = Result(late, code);
    }
    std::initializer_list<std::string_view> selected = {"17.15", "17.9", "17.11", "17.5",
                                                        "17.3",  "17.2", "17.17", "17.7"};
    for (std::string_view code : selected) {
        SelectIfValue(Item(results, code));
    }
    if (pair) {
        const double k1 = Result(*z.Inner, "17.3");
        const double k2 = Result(*z.Outer, "18.1");
        for (std::string_view code : {"18.3", "18.1"}) {
            TParam& param = Item(results, code);
            param.Value = Result(*z.Outer, code);
            SelectIfValue(param);
        }
        TParam& ratio = Item(results, "18.5");
        ratio.Value = CompositeMobilityRatio(well.mu(), k1, 0.0, k2);
        TParam& radius = Item(results, "18.4");
        radius.Value = CompositeRadiusFromTime(InnerLineEndTime(*z.Inner, well), k1, well.mu(),
                                               well.phi(), well.Ct());
        if (!(std::isfinite(radius.Value) && radius.Value > 0.0)) {
            model.ReportLineProblem("message5764");
        }
        SelectIfValue(radius);
        // The mobility ratio is offered when no boundary line took the late results.
        if (!boundary) {
            SelectIfValue(ratio);
        }
        // Without a boundary line the diffusivity result is the zones' ratio,
        // inner to outer.
        if (z.Boundary == nullptr) {
            Item(results, "17.13").Value = Result(*z.Inner, "17.13") / Result(*z.Outer, "17.13");
        }
    }
    if (boundary) {
        BoundaryLineResults(results, *reference, *z.Boundary, well, wedge);
        for (std::string_view code : {"11.3", "11.4", "11.5", "11.2", "11.1"}) {
            SelectIfValue(Item(results, code));
        }
        // Without the inner line the angle is written and not offered.
        if (wedge && I) {
            SelectIfValue(Item(results, "12.4"));
        }
        CheckBoundaryLineResults(model);
    }
    if (Multiphase(model.FluidKind)) {
        for (std::string_view code : {"17.5", "17.3", "18.3", "18.1"}) {
            Item(results, code).Selected = false;
        }
        constexpr std::string_view own[] = {"32.12", "32.13", "32.14", "32.15"};
        constexpr std::string_view outer[] = {"32.25", "32.26", "32.27", "32.28"};
        for (std::size_t i = 0; i < 4; ++i) {
            TParam& param = Item(results, own[i]);
            param.Value = Result(*main, own[i]);
            param.Selected = true;
            if (pair) {
                TParam& second = Item(results, outer[i]);
                second.Value = Result(*z.Outer, own[i]);
                second.Selected = true;
            }
        }
    }
}

void TwoZoneStartValues(TModel& model) {
    const TZoneLines z = ZoneLines(model);
    const bool I = Calculated(z.Inner), O = Calculated(z.Outer);
    TParam& k = model.Params[0];
    TParam& skin = model.Params[1];
    if (I && O) {
        k.Value = Result(*z.Inner, Multiphase(model.FluidKind) ? "32.12" : "17.3");
        if (k.Value != 0.0) {
            k.MaxValue = 10.0 * k.Value;
            k.MinValue = k.Value / 10.0;
        }
    }
    if (I) {
        model.SkinSource = 3;
        skin.Value = Result(*z.Inner, "17.2");
    }
    if (O && model.SkinSource < 3) {
        model.SkinSource = 2;
        skin.Value = Result(*z.Outer, "17.2");
    }
    if (Calculated(z.Boundary) && model.SkinSource < 2) {
        model.SkinSource = 2;
        skin.Value = Result(*z.Boundary, "17.2");
    }
    TParam* mobility = model.Params.FindByCode("50.9");
    if (mobility != nullptr && Calculated(z.Storage) && O && mobility->Value != 0.0) {
        mobility->MaxValue = 10.0 * mobility->Value;
        mobility->MinValue = mobility->Value / 10.0;
    }
    if (!(I && O)) {
        return;
    }
    // The family's convention: M and eta are outer zone to inner zone (the outer
    // level of the semilog derivative is 0.5/M), so both are the outer line's
    // value over the inner line's.
    const double values[] = {Calculated(z.Storage) ? Result(*z.Storage, "17.1")
                                                   : model.Params[2].Value,
                             Result(*z.Outer, "18.1") / Result(*z.Inner, "17.3"),
                             Result(*z.Outer, "17.13") / Result(*z.Inner, "17.13"),
                             Item(model.ResultParams, "18.4").Value};
    const std::string_view codes[] = {"17.1", "50.9", "25.6", "18.4"};
    for (std::size_t i = 0; i < 4; ++i) {
        TParam* param = model.Params.FindByCode(codes[i]);
        if (param == nullptr || !std::isfinite(values[i])) {
            continue;
        }
        param->Value = values[i];
        if (param->Value != 0.0) {
            WidenBounds(*param);
        }
    }
}

void EstimateTwoZones(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Guarded(model, [&] {
        TwoZoneAnalysis(model, well, false);
        TwoZoneStartValues(model);
    });
}

void EstimateTwoZoneFault(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Guarded(model, [&] {
        TwoZoneAnalysis(model, well, false);
        TwoZoneStartValues(model);
        SetFit(model, "11.1", Item(model.ResultParams, "11.1").Value);
    });
}

void EstimateTwoZoneWedge(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    Guarded(model, [&] {
        TwoZoneAnalysis(model, well, true);
        TwoZoneStartValues(model);
        const double distance = Item(model.ResultParams, "11.1").Value;
        for (std::string_view code : WedgeFit) {
            SetFit(model, code, distance);
        }
    });
}

void EstimateTwoZoneChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well) {
    Guarded(model, [&] {
        TwoZoneAnalysis(model, well, false);
        TwoZoneStartValues(model);
        TFlowSegment* inner = FindSegment(model, "9");
        // The composite channel carries its side distances under the wedge's codes.
        const bool u = spec.Boundary.Geometry == TGeometry::U;
        ChannelWidth(model, well, Calculated(inner) ? inner : FindSegment(model, "10"),
                     u ? "6" : "5",
                     u ? std::span<const std::string_view>(UFit)
                       : std::span<const std::string_view>(WedgeFit));
    });
}

} // namespace tavix::families
