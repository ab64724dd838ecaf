#pragma once
// The headless match tool: a test record and a model in a JSON request, the
// native matching engine run on them, the fitted values with their confidence
// intervals and the matched curve in a JSON answer.
//
// Units. The well's data and the record are in the internal units (h, MPa,
// m3/d, m, mPa s, 1/MPa); "start" and "bounds" are keyed by the model's fit
// codes and given in the units the program shows in its standard unit system,
// as is every value of the answer and of a description.
//
// Every check of a request is made before the fit: a request that fails one
// raises EMatchRequest with a message that names the field.

#include "tavix/core/StraightLineWellData.h"
#include "tavix/matching/AutoMatch.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix::tools {

// The unit system and the language of the tool's values and names.
inline constexpr const char* MatchUnitSystem = "StandUnit";
inline constexpr const char* MatchLanguage = "english";

class EMatchRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct TRatePeriod {
    double End = 0;  // h from the start of the test
    double Rate = 0; // m3/d, production positive
};

struct TMatchRequest {
    std::string Model; // a model code or a class name
    double Phi = 0, Mu = 0, Ct = 0, B = 0, Rw = 0, H = 0;
    // The first rate period starts at RateStart (h on the record's clock; it
    // may come before the record's first sample, at a negative time); the
    // samples at or before it precede the rates and are left out, counted.
    double RateStart = 0;
    std::vector<TRatePeriod> RatePeriods;
    int AnalysedPeriod = 0;
    std::vector<double> T, P; // h from the start of the test, MPa
    // The start values given; a fit code without one starts from the record's
    // estimate (ProposeStartValues), its bounds then, unless given, those the
    // estimate proposes with it (the matching window's).
    std::map<std::string, double> Start;
    // Further starts of the local fit, each keyed by fit codes like Start (a
    // code left out takes the start's value); none given: the record's
    // estimate hands on its own (TStartProposal::Candidates).
    std::vector<std::map<std::string, double>> Candidates;
    int MaxStarts = 0; // the starts the local fit refines (0: the engine's own)
    std::map<std::string, std::pair<double, double>> Bounds;
    std::set<std::string> Fixed;
    TFitEngine Engine = TFitEngine::LevenbergMarquardt;
    TObjectiveKind Residuals = TObjectiveKind::Pressure;
    // MPa; none: estimated from the match, or held at the mean of the
    // readings at rest before the first flowing period when the record has
    // three or more and that period is analysed (as the matching window holds
    // it), unless "pi" is "fit" (FitInitialPressure).
    std::optional<double> InitialPressure;
    bool FitInitialPressure = false;
    // The pressure-history residuals: the whole record's pressures (true, the
    // default: a buildup's own pressures hold no trace of the skin but through
    // the storage, the flowing pressures before it do) or the analysed
    // period's, and the weight of their derivative group.
    bool WholeRecord = true;
    double DerivativeWeight = 0;
    long MaxEvaluations = 0; // 0: the engine's own
    std::uint64_t Seed = 1;
    // The document data the model reads (the model context's JSON form: the
    // fracture count and spacings of a multi-stage well ...); empty: none.
    std::string Context;
};

// Reads a request and checks its own form: JSON, known fields, the types and
// signs of the values, increasing times. The model is not looked at yet.
TMatchRequest ParseMatchRequest(std::string_view text);

// A model's fit list for a caller that builds a request: its code, class and
// name, and per fit code the name, the unit, the symbol-file bounds and the
// model's start value, in the standard unit system.
nlohmann::ordered_json DescribeModel(std::string_view model);

// A record of more samples than this is thinned before the fit: each flow
// period's samples kept at most ThinnedPerDecade a decade of the time since its
// rate change (its first and last sample always), the readings before the
// rates at most ThinnedAtRest, evenly; the answer says from how many
// ("points": "thinned_from"). A longer record gave no answer in 600 s: the
// estimate reads the derivative over every pair of nearby samples and the fit
// evaluates the model at each one.
inline constexpr std::size_t MaxFitSamples = 20000;
inline constexpr int ThinnedPerDecade = 100;
inline constexpr std::size_t ThinnedAtRest = 100;

// The indexes of the samples t (increasing) that a record of more than
// MaxFitSamples keeps, on the rates that change at `changes` (increasing, the
// first the rates' start): every index for a shorter record.
std::vector<std::size_t> ThinnedSamples(const std::vector<double>& t,
                                        const std::vector<double>& changes);

// A request checked against its model, ready to run.
class TMatch {
public:
    // Makes the model and checks the request against it (codes of the fit list,
    // starts inside their bounds, bounds inside the symbol file's, the analysed
    // period and its points); raises EMatchRequest. A stop asked of `control`
    // while the record's estimate sweeps ends the sweeps there (Run then
    // answers the start, stopped).
    explicit TMatch(const TMatchRequest& request, const TFitControl* control = nullptr);
    ~TMatch();

    // Runs the engine. The answer's "converged" is false, with the reason, at an
    // iteration or evaluation limit, after a stop, when a test at the answer
    // fails (TConvergenceTests: gradient, step, a start lying lower), and when
    // the fit or its matched curve gives no value (then no values are given). A request the
    // engine refuses before its first iteration raises EMatchRequest.
    nlohmann::ordered_json Run(TFitControl& control);

private:
    // The record's start estimates, in the model's internal units, for each fit
    // code (those the request gives a start for are not estimated).
    struct TEstimate {
        std::vector<double> Values, Lower, Upper;
    };
    // The constructor's steps: every code the request names is a fit code; the
    // analysed period's points and the fit inputs (returns the points); the
    // estimates of the starts not given; the fit list's starts, bounds and
    // selection (returns the codes fitted).
    void CheckNamedCodes() const;
    void ThinLongRecord();
    std::size_t ReadAnalysedPeriod();
    // A record at rest before its first flowing period, that period analysed:
    // pi held at the readings' mean, as the matching window holds it (unless
    // the request gives pi or asks to fit it).
    void HoldRestingPressure();
    TEstimate EstimateMissingStarts();
    int SetFitList(const TEstimate& estimate);
    void SetCandidates(); // the request's further starts, over the estimate's

    TMatchRequest Request_;
    std::unique_ptr<TModel> Model_;
    TFitInputs Inputs_;
    int PiIndex_ = -1;
    std::map<std::string, double> StartValues_;               // shown units
    std::map<std::string, std::pair<double, double>> Bounds_; // the fit's, shown units
    std::vector<std::string> StartNotes_;
    std::size_t ThinnedFrom_ = 0; // the record's samples before thinning (0: not thinned)
    double StartSeconds_ = 0;     // the record's estimate's time
    long StartEvaluations_ = 0;   // and its evaluations
    // The local fit's further starts (per fit-list index, internal units);
    // none: the engine makes the record's estimate itself.
    std::optional<std::vector<std::vector<double>>> Candidates_;
    const TFitControl* Control_ = nullptr; // watched by the estimate's sweeps
};

} // namespace tavix::tools
