// The model of a match request: its description, the request checked against
// its fit list, the engine's run and the answer with the matched curve.

#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"
#include "tavix/matching/StartEstimate.h"
#include "tavix/model/ModelContext.h"
#include "tavix/model/ModelTable.h"
#include "tavix/tools/MatchTool.h"
#include "tavix/tools/ToolSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace tavix::tools {

namespace {

using json = nlohmann::ordered_json;

// Throws EMatchRequest. Being noreturn, it lets callers test a condition and go on below with that
// condition known to be false.
[[noreturn]] void Refuse(const std::string& message) {
    throw EMatchRequest(message);
}

// Replies carry no NaN or infinity: a value that is not finite is null.
json Number(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

// Prints through the json writer, which gives the shortest digits that read back as the same
// double: 0.1 prints as 0.1, where std::to_string would give 0.100000. A value that is not finite
// prints as null.
std::string Text(double value) {
    return json(value).dump();
}

// An empty context string means a default TModelContext; other text is parsed as JSON. A missing
// Model is the sign of failure, with the reason in Error, so the pointer returned is not null.
std::unique_ptr<TModel> MakeModel(std::string_view name, const std::string& context = {}) {
    TNamedModel named = CreateNamedModel(
        name, {.Language = MatchLanguage,
               .UnitSystem = MatchUnitSystem,
               .Context = context.empty() ? TModelContext{} : ModelContextFromJson(context)});
    if (!named.Model) {
        Refuse(named.Error);
    }
    // The explicit move is needed: a member of a local object is not moved from on return by
    // itself, and a unique_ptr cannot be copied.
    return std::move(named.Model);
}

// The parameter's symbol-file bounds in the units shown.
std::pair<double, double> ShownBounds(const TParam& p) {
    // Both ends are converted and then sorted, so the pair has its lower end first even for a
    // conversion that turns the order round.
    const double a = p.ToDisplay(p.MinValue);
    const double b = p.ToDisplay(p.MaxValue);
    return {std::min(a, b), std::max(a, b)};
}

// Joins the codes for a message, leaving out the one at index pi. Codes A, B and C with pi = 1
// give "A, C"; a negative pi leaves none out.
std::string FitCodes(const TParamItems& params, int pi) {
    std::string codes;
    for (int i = 0; i < params.Count(); ++i) {
        if (i != pi) {
            codes += (codes.empty() ? "" : ", ") + params[i].Code;
        }
    }
    return codes;
}

// There is no default label, so a compiler can warn when a new branch is not handled here.
// Ordinary leaves the switch and shares the final return.
const char* BranchText(TModelBranch branch) {
    switch (branch) {
    case TModelBranch::Slug:
        return "slug-test";
    case TModelBranch::Interference:
        return "interference-test";
    case TModelBranch::Threshold:
        return "threshold-gradient";
    case TModelBranch::Ordinary:
        break;
    }
    return "ordinary";
}

// The tests of the answer: the gradient and step measures, whether each
// holds, whether no start lay lower, the fit codes held at a bound (filled
// by Run) and why the fit is not converged (null when it is).
json ConvergenceJson(const TFitResult& r) {
    // The result names the values at a bound by their position among the fitted ones, and turning
    // these into codes takes the model, so at_bound starts as an empty array.
    const TConvergenceTests& t = r.Tests;
    const std::string why = r.NotConvergedReason();
    return {{"gradient", Number(t.Gradient)},
            {"gradient_holds", t.GradientHolds},
            {"step", Number(t.Step)},
            {"step_holds", t.StepHolds},
            {"lowest_start", t.LowestStart},
            {"at_bound", json::array()},
            {"not_converged", why.empty() ? json(nullptr) : json(why)}};
}

} // namespace

// Builds a fresh model with the default context, so the values and bounds listed owe nothing to a
// request. An unknown name is refused in MakeModel. The initial pressure stays in the fit list and
// its code is repeated under "pi".
json DescribeModel(std::string_view name) {
    const std::unique_ptr<TModel> model = MakeModel(name);
    // The table may have no entry for this code; class and family are then empty strings, not
    // null.
    const TModelTableEntry* entry = FindModelTableEntry(model->ModelCode);
    json fit = json::array();
    for (const auto& p : model->Params) {
        const auto [lower, upper] = ShownBounds(*p);
        fit.push_back({{"code", p->Code},
                       {"name", p->Name},
                       {"symbol", p->Symbol},
                       {"unit", p->UnitLabel},
                       {"lower", Number(lower)},
                       {"upper", Number(upper)},
                       {"value", Number(p->ToDisplay(p->Value))}});
    }
    const TParam* pi = model->Params.FindBySymbol("pi");
    return {{"model", model->ModelCode},
            {"class", entry != nullptr ? std::string(entry->ClassName) : std::string()},
            {"family", entry != nullptr ? std::string(entry->Family) : std::string()},
            {"name", model->ModelName},
            {"fit", std::move(fit)},
            {"pi", pi != nullptr ? json(pi->Code) : json(nullptr)}};
}

// Does all the checking and preparing, so that Run has just the fit left to do. The request is
// copied because later steps change it: a long record is thinned and a resting pressure may be
// written into it. The control may be null, and then the estimate of the starts cannot be stopped.
TMatch::TMatch(const TMatchRequest& request, const TFitControl* control)
    : Request_(request), Model_(MakeModel(request.Model, request.Context)), Control_(control) {
    const std::string& code = Model_->ModelCode;
    if (const TModelBranch branch = BranchOfModelCode(code); branch != TModelBranch::Ordinary) {
        Refuse("model " + code + " is a " + BranchText(branch) +
               " model; the tool matches the models of a rate history only");
    }
    // The branch is known to be ordinary by now, so the residuals are checked against that branch
    // alone.
    if (const std::string refused = ObjectiveKindRefusal(request.Residuals, TModelBranch::Ordinary);
        !refused.empty()) {
        Refuse("\"residuals\" " + std::string(ObjectiveKindName(request.Residuals)) + ": " +
               refused + ", and model " + code + " is an ordinary one");
    }
    TParamItems& params = Model_->Params;
    const TParam* piParam = params.FindBySymbol("pi");
    PiIndex_ = piParam != nullptr ? params.IndexOfCode(piParam->Code) : -1;

    // The order matters. Names are checked before any work; thinning comes before the samples are
    // copied into Inputs_; the resting pressure is judged from the readings collected there; the
    // estimate needs both; and SetCandidates reads the start values that SetFitList stores.
    CheckNamedCodes();
    ThinLongRecord();
    const std::size_t points = ReadAnalysedPeriod();
    HoldRestingPressure();
    const int fitted = SetFitList(EstimateMissingStarts());
    SetCandidates();
    if (fitted == 0) {
        Refuse("every fit code of " + code + " is fixed: nothing to fit");
    }
    // The points are those of the analysed period after thinning, and pi is not among the fitted
    // values. Four fitted values with three points are refused, with four points accepted.
    if (static_cast<int>(points) < fitted) {
        Refuse("the analysed period holds " + std::to_string(points) + " points, fewer than the " +
               std::to_string(fitted) + " fitted values");
    }
}

// Later steps walk the model's parameters and look up each code in the request, so a misspelled
// name would simply not be met there. Checking the request's names against the model turns it into
// a refusal.
void TMatch::CheckNamedCodes() const {
    const std::string& code = Model_->ModelCode;
    const TParamItems& params = Model_->Params;
    const auto checkCode = [&](const std::string& name, const char* field) {
        const int index = params.IndexOfCode(name);
        if (index < 0) {
            Refuse(std::string("\"") + field + "\" names " + name +
                   ", which is not a fit code of " + code + " (" + FitCodes(params, PiIndex_) +
                   ")");
        }
        // The initial pressure is a parameter of the model too, so it passes the test above, but
        // it has its own field in the request and is kept out of the fit list.
        if (index == PiIndex_) {
            Refuse(std::string("\"") + field + "\" names " + name +
                   ", the initial pressure: give it as \"pi\"");
        }
    };
    for (const auto& [name, value] : Request_.Start) {
        checkCode(name, "start");
    }
    for (const auto& [name, bounds] : Request_.Bounds) {
        checkCode(name, "bounds");
    }
    for (const auto& name : Request_.Fixed) {
        checkCode(name, "fixed");
    }
    for (const auto& candidate : Request_.Candidates) {
        for (const auto& [name, value] : candidate) {
            checkCode(name, "candidates");
        }
    }
}

// Returns the indices of the samples to keep, in rising order, so that times and pressures can be
// picked alike. Both t and changes must be in ascending order; changes[k] is the time at which
// period k starts.
std::vector<std::size_t> ThinnedSamples(const std::vector<double>& t,
                                        const std::vector<double>& changes) {
    std::vector<std::size_t> kept;
    // With no rate change there is nothing to measure elapsed time from, so the whole record is
    // kept whatever its length.
    if (t.size() <= MaxFitSamples || changes.empty()) {
        kept.resize(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            kept[i] = i;
        }
        return kept;
    }
    // The readings before the rates: evenly, the last one kept.
    const auto firstFlowing =
        static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), changes.front()) - t.begin());
    // firstFlowing counts the samples at or before the first rate change; one exactly at the
    // change still belongs to the rest.
    if (firstFlowing > 0) {
        // The step is rounded up so that no more than ThinnedAtRest readings stay, and the first
        // index is chosen so that the walk ends on firstFlowing - 1. With 11 readings and a limit
        // of 4, the step is 14 / 4 = 3, the walk starts at 10 % 3 = 1 and keeps 1, 4, 7 and 10.
        const std::size_t step = (firstFlowing + ThinnedAtRest - 1) / ThinnedAtRest;
        for (std::size_t i = (firstFlowing - 1) % step; i < firstFlowing; i += step) {
            kept.push_back(i);
        }
    }
    // Each period's samples on the lg of the time since its rate change.
    double lastBin = std::numeric_limits<double>::quiet_NaN();
    std::size_t period = 0;
    for (std::size_t i = firstFlowing; i < t.size(); ++i) {
        // A loop, not a single test, because a period may hold no sample at all. A sample exactly
        // at a change stays in the period that ends there.
        while (period + 1 < changes.size() && t[i] > changes[period + 1]) {
            ++period;
            // NaN equals nothing, so the first sample of the new period is kept whatever its bin.
            lastBin = std::numeric_limits<double>::quiet_NaN();
        }
        // A period's last sample is kept even when its bin is taken: it is the pressure just
        // before the next rate change, from which ReadAnalysedPeriod measures the changes of the
        // period that follows.
        const bool last =
            i + 1 == t.size() || (period + 1 < changes.size() && t[i + 1] > changes[period + 1]);
        // The elapsed time is above zero here, since the sample lies strictly after its period's
        // start, so the logarithm is finite. At 20 bins per decade, 1.0 h and 1.1 h both fall in
        // bin 0 and 1.13 h in bin 1, so 1.1 h is dropped unless it ends the period.
        const double bin = std::floor(ThinnedPerDecade * std::log10(t[i] - changes[period]));
        if (last || !(bin == lastBin)) {
            kept.push_back(i);
            lastBin = bin;
        }
    }
    return kept;
}

// Replaces the request's samples by the thinned ones; a record within MaxFitSamples is left as it
// is. P must hold a pressure for each time in T, as both are read at the same indices.
void TMatch::ThinLongRecord() {
    if (Request_.T.size() <= MaxFitSamples) {
        return;
    }
    std::vector<double> changes{Request_.RateStart};
    for (const TRatePeriod& period : Request_.RatePeriods) {
        changes.push_back(period.End);
    }
    // The end of the last period starts no other one. A rate start of 0 with periods ending at 10
    // and 30 leaves the changes 0 and 10.
    changes.pop_back();
    const std::vector<std::size_t> kept = ThinnedSamples(Request_.T, changes);
    // The count is taken before T is replaced, for the answer's thinned_from.
    ThinnedFrom_ = Request_.T.size();
    std::vector<double> t, p;
    t.reserve(kept.size());
    p.reserve(kept.size());
    for (std::size_t i : kept) {
        t.push_back(Request_.T[i]);
        p.push_back(Request_.P[i]);
    }
    Request_.T = std::move(t);
    Request_.P = std::move(p);
}

// Splits the record by time, fills Inputs_ for the engine and returns the number of samples in the
// analysed period. It relies on ascending times and on AnalysedPeriod being a valid index, counted
// from 0.
std::size_t TMatch::ReadAnalysedPeriod() {
    const auto& periods = Request_.RatePeriods;
    const auto analysed = static_cast<std::size_t>(Request_.AnalysedPeriod);
    const double rateStart = Request_.RateStart;
    const double periodStart = analysed == 0 ? rateStart : periods[analysed - 1].End;
    const double periodEnd = periods[analysed].End;
    double rate = 0; // the last rate that flowed, up to the analysed period
    // A shut-in has rate 0 and passes on the rate before it: rates 50 and 0 with the second period
    // analysed give 50.
    for (std::size_t k = 0; k <= analysed; ++k) {
        rate = periods[k].Rate != 0 ? periods[k].Rate : rate;
    }
    if (rate == 0) {
        Refuse("no rate flows up to the analysed period: nothing changes the pressure");
    }
    // The log-log changes are measured from the last pressure at or before the
    // period's start (the flowing pressure at a shut-in); before the test the
    // reservoir is at pi when the request gives it. Without either the period's
    // first pressure stands in: the residuals fit their reference level (the
    // textbook ones) or compare the pressures themselves, and the derivatives
    // do not depend on it.
    std::optional<double> reference;
    std::vector<double> t, p, x, y;
    for (std::size_t i = 0; i < Request_.T.size(); ++i) {
        // A period excludes its start and includes its end. As times rise, each earlier sample
        // overwrites the reference, and the last one at or before the start remains.
        if (Request_.T[i] <= periodStart) {
            reference = Request_.P[i];
        } else if (Request_.T[i] <= periodEnd) {
            t.push_back(Request_.T[i]);
            p.push_back(Request_.P[i]);
        }
        // The pressure history from the rates' start: a sample at or before it
        // precedes the rates, left out and counted.
        if (Request_.T[i] <= rateStart) {
            ++Inputs_.SamplesBeforeRates;
            Inputs_.RestingP.push_back(Request_.P[i]);
        } else if (Request_.WholeRecord
                       ? Request_.T[i] <= periods.back().End
                       : Request_.T[i] > periodStart && Request_.T[i] <= periodEnd) {
            Inputs_.HistoryT.push_back(Request_.T[i]);
            Inputs_.HistoryP.push_back(Request_.P[i]);
        }
    }
    // A measured pressure wins over the request's pi. For a later period pi is no substitute,
    // because the earlier rates have already moved the pressure away from it.
    if (!reference && analysed == 0 && Request_.InitialPressure) {
        reference = Request_.InitialPressure;
    }

    if (t.empty()) {
        Refuse("the record has no point in the analysed period (" + Text(periodStart) + " h to " +
               Text(periodEnd) + " h)");
    }
    if (!reference) {
        // The first two pressures extrapolated back to the start: exact while
        // the storage alone acts, whose pressure changes linearly with time.
        reference = p.front();
        if (p.size() >= 2 && t[1] > t[0]) {
            // With the period starting at 0 h and pressures of 29 MPa at 1 h and 28 MPa at 2 h,
            // the reference becomes 29 - (-1) * 1 / 1 = 30 MPa. A single point, or two at the same
            // time, gives no slope and leaves the first pressure.
            reference = p[0] - (p[1] - p[0]) * (t[0] - periodStart) / (t[1] - t[0]);
        }
    }
    // A drawdown from the initial state cannot fall below a held initial pressure.
    bool producing = periods[analysed].Rate > 0;
    for (std::size_t k = 0; k < analysed; ++k) {
        producing = producing && periods[k].Rate >= 0;
    }
    if (Request_.InitialPressure && producing && analysed == 0) {
        const double highest = *std::max_element(p.begin(), p.end());
        // A reading equal to pi passes; just a pi strictly below the highest reading is refused.
        if (*Request_.InitialPressure < highest) {
            Refuse("\"pi\" " + Text(*Request_.InitialPressure) +
                   " MPa is below the record's pressure " + Text(highest) +
                   " MPa during the drawdown: a producing well's pressure stays below the "
                   "initial pressure");
        }
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        // For a shut-in at 24 h from a flowing pressure of 20 MPa, a reading of 23 MPa at 25 h
        // becomes x = 1 and y = 3. The absolute value makes falling and rising pressures alike, as
        // a log-log plot needs.
        x.push_back(t[i] - periodStart);
        y.push_back(std::abs(p[i] - *reference));
    }
    Inputs_.Data = MakeFitData(t, p, x, y);
    Inputs_.ReferenceFitted = true;
    Inputs_.InitialPressure = Request_.InitialPressure;
    TTestDataRecord& history = Inputs_.RateHistory;
    // Each rate is stored beside the time at which it ends, behind an entry for time 0, and the
    // stretch before the rates counts as a period of zero rate. A rate start of 2 and one period
    // of rate 50 ending at 10 give Count 2, times 0, 2, 10 and values 0, 0, 50.
    history.Count = static_cast<int>(periods.size()) + 1;
    history.Time = {0, rateStart};
    history.Value = {0, 0};
    for (const TRatePeriod& period : periods) {
        history.Time.push_back(period.End);
        history.Value.push_back(period.Rate);
    }
    // The request counts its periods from 0, the inputs from 1.
    Inputs_.PeriodNo = Request_.AnalysedPeriod + 1;
    Inputs_.TestKind = periods[analysed].Rate == 0 ? 2 : 1;
    Inputs_.CoordinateSystemNo = 1;
    Inputs_.PeriodStart = periodStart;
    TWellDataRecord& well = Inputs_.Well;
    well.phi() = Request_.Phi;
    well.mu() = Request_.Mu;
    well.Ct() = Request_.Ct;
    well.B() = Request_.B;
    well.rw() = Request_.Rw;
    well.h() = Request_.H;
    // The last rate that flowed, not the analysed period's own, which is 0 at a shut-in.
    well.q() = rate;
    // The time from the rates' start to the analysed period's start, so 0 when the first period is
    // analysed.
    well.tp() = periodStart - rateStart;
    return t.size();
}

// Works on the readings that ReadAnalysedPeriod put into Inputs_. A pi given by the request, or a
// wish to have it fitted, takes precedence and leaves everything unchanged.
void TMatch::HoldRestingPressure() {
    if (Request_.InitialPressure || Request_.FitInitialPressure) {
        return;
    }
    if (const TRestingReadings rest = ReadRestingReadings(Inputs_); rest.Count >= 3 && !rest.Flat) {
        StartNotes_.push_back("pi fitted: the " + std::to_string(rest.Count) +
                              " readings before the rate changed drift by " + Text(rest.Drift) +
                              " MPa, more than the gauge's noise; they are no static pressure");
    }
    if (const std::optional<double> rest = RestingPressure(Inputs_)) {
        // Writing the value into the request makes SetFitList and Run treat it just like a pi that
        // was given. Inputs_ was filled earlier with its own copy, so it has to be set as well.
        Request_.InitialPressure = *rest;
        Inputs_.InitialPressure = *rest;
        StartNotes_.push_back("pi " + Text(*rest) +
                              " MPa from the readings before the rate changed, held");
    }
}

// Proposes values for the parameters the request gives no start for, fixed ones included, since a
// fixed value without a start is held at its estimate. When no start is missing, the estimate
// returned is empty and SetFitList does not read it.
TMatch::TEstimate TMatch::EstimateMissingStarts() {
    TParamItems& params = Model_->Params;
    std::vector<int> estimated;
    for (int i = 0; i < params.Count(); ++i) {
        if (i != PiIndex_ && !Request_.Start.contains(params[i].Code)) {
            estimated.push_back(i);
        }
    }
    TEstimate estimate;
    if (!estimated.empty()) {
        // The estimate's sweeps run inside the bounds the request gives, with
        // the values it gives (those to be held too) in place, and rank by the
        // objective the fit will use.
        std::vector<std::pair<double, double>> own;
        for (int i = 0; i < params.Count(); ++i) {
            TParam& par = params[i];
            if (const auto given = Request_.Start.find(par.Code); given != Request_.Start.end()) {
                par.Value = par.MatchValue = par.FromDisplay(given->second);
            }
            // The model's own range is saved before the request's bounds replace it for the
            // sweeps.
            own.emplace_back(par.MinValue, par.MaxValue);
            if (const auto it = Request_.Bounds.find(par.Code); it != Request_.Bounds.end()) {
                const double lower = par.FromDisplay(it->second.first);
                const double upper = par.FromDisplay(it->second.second);
                par.MinValue = std::min(lower, upper);
                par.MaxValue = std::max(lower, upper);
            }
        }
        const TObjectiveForm form =
            ObjectiveFormOf(Request_.Engine, TModelBranch::Ordinary, Request_.Residuals);
        TModelFitModel view(*Model_);
        const auto began = std::chrono::steady_clock::now();
        // The sweeps can take long, so they are handed a test for a stop request; with a null
        // control it answers false each time.
        const TStartProposal proposed =
            ProposeStartValues(view, Inputs_, estimated, form, Request_.DerivativeWeight,
                               [this] { return Control_ != nullptr && Control_->StopRequested(); });
        StartSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        StartEvaluations_ = proposed.Evaluations;
        // The model's range must be back before SetFitList runs, which reads MinValue and MaxValue
        // as the limits that the request's bounds may not pass. Left in place, the request's
        // bounds would be checked against themselves.
        for (int i = 0; i < params.Count(); ++i) {
            std::tie(params[i].MinValue, params[i].MaxValue) = own[static_cast<std::size_t>(i)];
        }
        if (!proposed.Valid) {
            Refuse("\"start\" gives no value for " + params[estimated.front()].Code +
                   " and the record gives no estimate: " + proposed.Reason);
        }
        estimate = {proposed.Values, proposed.Lower, proposed.Upper};
        // The notes on pi already made (held, or fitted and why) come first;
        // the estimate's own on it would say the same again.
        const bool piNoted = !StartNotes_.empty();
        for (const std::string& note : proposed.Notes) {
            // The space in the prefix matters: a note on a code that merely begins with these
            // letters is kept.
            if (!(piNoted && note.starts_with("pi "))) {
                StartNotes_.push_back(note);
            }
        }
        // An empty list is not the same as no list: Candidates_ holds a list, perhaps an empty
        // one, once an estimate was made, and none when the request gave all the starts and no
        // candidates.
        Candidates_.emplace();
        for (const TStartCandidate& c : proposed.Candidates) {
            Candidates_->push_back(c.Values);
        }
    }
    return estimate;
}

// Candidates in the request replace the list left by the estimate. This must follow SetFitList,
// because a value that a candidate does not name is read from the parameter's Value, which is the
// start by then.
void TMatch::SetCandidates() {
    if (Request_.Candidates.empty()) {
        return;
    }
    // The request's own: each the start with the values it names.
    const TParamItems& params = Model_->Params;
    Candidates_.emplace();
    for (const auto& given : Request_.Candidates) {
        std::vector<double> values;
        for (int i = 0; i < params.Count(); ++i) {
            const auto it = given.find(params[i].Code);
            // Candidates are full vectors in the model's own units, one value per parameter. With
            // starts A = 10 and B = 2, a candidate naming just B = 5 becomes 10 and 5, converted.
            values.push_back(it != given.end() ? params[i].FromDisplay(it->second)
                                               : params[i].Value);
        }
        Candidates_->push_back(std::move(values));
    }
}

// Settles each parameter's start and bounds in the units shown, then stores them in the model's
// units. A start comes from the request or else from the estimate; bounds come from the request,
// else from the estimate's window, else from the model's range. Returns how many parameters are to
// be fitted, without pi and the fixed ones.
int TMatch::SetFitList(const TEstimate& estimate) {
    TParamItems& params = Model_->Params;
    int fitted = 0;
    for (int i = 0; i < params.Count(); ++i) {
        TParam& par = params[i];
        if (i == PiIndex_) {
            if (Request_.InitialPressure) {
                par.Value = par.MatchValue = *Request_.InitialPressure;
            }
            // pi is left out of the selection even when it is to be fitted; Run takes its value
            // from the result or estimates it from the matched curve.
            par.Selected = false;
            continue;
        }
        // Read before the parameter's limits are overwritten further down, while they still hold
        // the model's range.
        const auto [symbolLower, symbolUpper] = ShownBounds(par);
        auto [lower, upper] = std::pair{symbolLower, symbolUpper};
        const auto given = Request_.Start.find(par.Code);
        const bool fixed = Request_.Fixed.contains(par.Code);
        double start = 0;
        if (given != Request_.Start.end()) {
            start = given->second;
        } else {
            // The estimate and its bounds as the matching window proposes them.
            const auto k = static_cast<std::size_t>(i);
            start = par.ToDisplay(estimate.Values[k]);
            const double a = par.ToDisplay(estimate.Lower[k]);
            const double b = par.ToDisplay(estimate.Upper[k]);
            // An estimate window of no width is ignored; any other is cut to the model's range. A
            // range of 0.001 to 1000 and a window of 0.5 to 5000 give 0.5 to 1000.
            if (std::min(a, b) < std::max(a, b)) {
                lower = std::max(symbolLower, std::min(a, b));
                upper = std::min(symbolUpper, std::max(a, b));
            }
        }
        if (const auto it = Request_.Bounds.find(par.Code); it != Request_.Bounds.end()) {
            std::tie(lower, upper) = it->second;
            // A bound copied from a cell that shows it rounded in another unit
            // (a field unit) can pass the range's end by that rounding: taken
            // as the end itself.
            const double rounding = 1e-5 * std::max(std::abs(symbolLower), std::abs(symbolUpper));
            if (lower < symbolLower && lower >= symbolLower - rounding) {
                lower = symbolLower;
            }
            if (upper > symbolUpper && upper <= symbolUpper + rounding) {
                upper = symbolUpper;
            }
            if (lower < symbolLower || upper > symbolUpper) {
                Refuse("bounds of " + par.Code + " [" + Text(lower) + ", " + Text(upper) +
                       "] reach outside the model's range [" + Text(symbolLower) + ", " +
                       Text(symbolUpper) + "]");
            }
            // An estimate may be moved because nobody asked for that value. A start from the
            // request is left alone here and refused below when it lies outside its bounds.
            if (given == Request_.Start.end() && !(start >= lower && start <= upper)) {
                const double moved = std::clamp(start, lower, upper);
                StartNotes_.push_back(par.Code + ": the estimate " + Text(start) +
                                      " moved into the bounds given, to " + Text(moved));
                start = moved;
            }
        }
        // Bounds limit the search, and a fixed value takes no part in it, so it has to fit the
        // model's range alone.
        const double low = fixed ? symbolLower : lower;
        const double high = fixed ? symbolUpper : upper;
        // Written as a negation so that a NaN start, for which both comparisons are false, is
        // refused too.
        if (!(start >= low && start <= high)) {
            Refuse("start of " + par.Code + " = " + Text(start) + " is outside its " +
                   (fixed ? "range [" : "bounds [") + Text(low) + ", " + Text(high) + "]");
        }
        par.Value = par.MatchValue = par.FromDisplay(start);
        par.MinValue = par.FromDisplay(lower);
        par.MaxValue = par.FromDisplay(upper);
        par.Selected = !fixed;
        fitted += fixed ? 0 : 1;
        // Kept in the units shown, for Run to report as they are.
        StartValues_[par.Code] = start;
        Bounds_[par.Code] = {lower, upper};
    }
    return fitted;
}

TMatch::~TMatch() = default;

// Long: the fit and its answer in order (the options from the request, the
// fit, a failure or a value at its bound said, the matched curve at the best
// point, pi, the values with their intervals, the misfits), each step one part
// of the one answer they share; the work of each is the matching library's.
json TMatch::Run(TFitControl& control) {
    TModelFitModel fitModel(*Model_);
    TFitOptions options;
    options.Objective = Request_.Residuals;
    options.DerivativeWeight = Request_.DerivativeWeight;
    options.MaxEvaluations = Request_.MaxEvaluations;
    // The request's candidates, or else those of the estimate; without a value the option stays
    // unset.
    options.Candidates = Candidates_;
    // Zero means the request sets no limit, and the default of TFitOptions stands.
    if (Request_.MaxStarts > 0) {
        options.MaxStarts = Request_.MaxStarts;
    }
    // Seeding from the request gives the engine the same random sequence each time the same
    // request is run.
    std::mt19937_64 random(Request_.Seed);
    TFitResult r;
    try {
        r = RunAutoMatch(Request_.Engine, fitModel, Inputs_, options, control, random);
    } catch (const EFitInput& error) {
        // The engine's complaint about its input becomes the same exception as the tool's own
        // refusals; other exceptions pass through unchanged.
        Refuse(std::string("the engine refuses the request: ") + error.what());
    }

    // Each key is present from the start, with null where a later step fills in the value, so an
    // answer returned early has the same fields as a full one.
    json answer = {{"model", Model_->ModelCode},
                   {"engine", FitEngineName(Request_.Engine)},
                   {"residuals", ObjectiveKindName(Request_.Residuals)},
                   {"converged", r.Converged()},
                   {"improved", r.ImprovedOnStart},
                   {"end", FitEndText(r.End)},
                   {"reason", r.Message},
                   {"evaluations", r.Evaluations},
                   {"interval_evaluations", r.IntervalEvaluations},
                   {"iterations", r.Iterations},
                   {"convergence", ConvergenceJson(r)},
                   {"starts", {{"refined", r.StartsRefined}, {"evaluated", r.StartsEvaluated}}},
                   {"points",
                    {{"used", r.UsedPoints},
                     {"skipped", r.SkippedPoints},
                     {"before_rates", Inputs_.SamplesBeforeRates},
                     {"thinned_from", ThinnedFrom_ > 0 ? json(ThinnedFrom_) : json(nullptr)}}},
                   {"values", nullptr},
                   {"intervals", nullptr},
                   {"pi", nullptr},
                   {"misfit", nullptr},
                   {"pressure_rms", nullptr},
                   {"start", StartValues_},
                   {"start_notes", StartNotes_},
                   {"start_seconds", StartSeconds_},
                   {"estimate",
                    {{"seconds", StartSeconds_ + r.EstimateSeconds},
                     {"evaluations", StartEvaluations_ + r.EstimateEvaluations}}},
                   {"bounds", json::object()},
                   {"model_curve", nullptr}};
    for (const auto& [code, bounds] : Bounds_) {
        answer["bounds"][code] = {Number(bounds.first), Number(bounds.second)};
    }
    // Ends the answer early: what is known so far stays, converged is forced to false, and the
    // parts not reached remain null.
    const auto unusable = [&answer](const std::string& reason) {
        answer["converged"] = false;
        answer["reason"] = reason;
        return answer;
    };
    if (r.End == TFitEnd::Failed) {
        return unusable(r.Message);
    }
    for (const int j : r.Tests.AtBound) {
        // Two steps lead to the code: j is a position among the fitted values, and r.Fitted turns
        // it into a parameter index. With Fitted 0, 3 and j = 1 the code is that of parameter 3.
        answer["convergence"]["at_bound"].push_back(
            Model_->Params[r.Fitted[static_cast<std::size_t>(j)]].Code);
    }

    // The matched curve at the best point, from the engine's own response.
    TObjective objective(fitModel, Inputs_, r.Fitted, TObjectiveForm::Textbook);
    const std::vector<double> drops = objective.PressureDrops(r.Values);
    const TFitData& d = Inputs_.Data;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        if (!std::isfinite(drops[i])) {
            // The samples in Data are read from index 1, so drop i belongs to T[i + 1] and P[i +
            // 1] here and in the loops below. One value that is not finite makes the whole curve
            // unusable.
            return unusable("the matched curve has no value at t = " + Text(d.T[i + 1]) + " h" +
                            (Model_->Status.empty() ? std::string() : ": " + Model_->Status));
        }
    }
    TParam& piParam = Model_->Params[PiIndex_];
    // For a held pi this is already the final value, stored by SetFitList, and both branches below
    // are passed over.
    double pi = piParam.Value;
    // A fitted pi is taken from the result just for the Pressure form; with another form, or when
    // the value is not finite, it is estimated below from the measured pressures and the curve.
    if (!Request_.InitialPressure && std::isfinite(r.InitialPressure) &&
        r.Form == TObjectiveForm::Pressure) {
        pi = r.InitialPressure; // fitted with the other values
        piParam.Value = piParam.MatchValue = pi;
    } else if (!Request_.InitialPressure) {
        std::vector<double> measured(d.P.begin() + 1, d.P.begin() + 1 + d.Count);
        std::vector<double> simulated(drops.size());
        for (std::size_t i = 0; i < drops.size(); ++i) {
            // The curve is first drawn from the pi the model holds now; that same value goes into
            // the estimate, whose result replaces it.
            simulated[i] = pi - drops[i];
        }
        const TInitialPressureEstimate estimate =
            TAutoMatch_GA::EstimateInitialPressure(pi, measured, simulated);
        if (!estimate.Valid) {
            return unusable("the initial pressure cannot be estimated: " + estimate.Reason);
        }
        pi = estimate.Value;
        piParam.Value = piParam.MatchValue = pi;
    }

    json values = json::object();
    json intervals = json::object();
    for (int i = 0; i < Model_->Params.Count(); ++i) {
        if (i == PiIndex_) {
            continue;
        }
        const TParam& p = Model_->Params[i];
        values[p.Code] = Number(p.ToDisplay(p.Value));
        intervals[p.Code] = nullptr;
        // Intervals are stored in the order of the fitted values, so the position found here is
        // also the interval's. A fixed parameter is not found, and its interval stays null, as
        // does one that could not be determined.
        const auto at = std::find(r.Fitted.begin(), r.Fitted.end(), i);
        const auto j = static_cast<std::size_t>(at - r.Fitted.begin());
        if (at != r.Fitted.end() && j < r.Intervals.size() && r.Intervals[j].Determined) {
            const double a = p.ToDisplay(r.Intervals[j].Lower);
            const double b = p.ToDisplay(r.Intervals[j].Upper);
            intervals[p.Code] = {Number(std::min(a, b)), Number(std::max(a, b))};
        }
    }
    json curveT = json::array();
    json curveP = json::array();
    for (std::size_t i = 0; i < drops.size(); ++i) {
        curveT.push_back(Number(d.T[i + 1]));
        curveP.push_back(Number(pi - drops[i]));
    }
    answer["values"] = std::move(values);
    answer["intervals"] = std::move(intervals);
    answer["pi"] = Number(pi);
    answer["misfit"] = Number(r.Misfit);
    double squares = 0;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        // Curve minus measurement: pi = 30, a drop of 4 and a reading of 25.5 give 0.5. Unlike the
        // misfit, which follows the chosen objective, this is a plain pressure difference; errors
        // of 0.3 and -0.4 give a root mean square of about 0.354.
        const double e = pi - drops[i] - d.P[i + 1];
        squares += e * e;
    }
    answer["pressure_rms"] = Number(std::sqrt(squares / static_cast<double>(drops.size())));
    answer["model_curve"] = {{"t", std::move(curveT)}, {"p", std::move(curveP)}};
    return answer;
}

} // namespace tavix::tools
