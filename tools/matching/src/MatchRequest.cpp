// Reading a match request: the JSON form, field by field, with a message that
// names the field for anything that does not fit.

#include "tavix/model/ModelContext.h"
#include "tavix/tools/MatchTool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix::tools {

namespace {

using nlohmann::json;

// Turns the request text into a TMatchRequest and refuses the first thing that does not fit.
// ParseMatchRequest parses the text, checks the field names, then hands the same JSON object and
// the same result to a chain of readers, each filling its own part. The readers share small
// helpers that test one value and take the wording that names it, so the message points at the
// exact field. Failures found here go through Refuse, which throws EMatchRequest and never
// returns, so the code after a check can rely on it. The rate periods must be read before the
// record, because the analysed period is checked against their count.
[[noreturn]] void Refuse(const std::string& message) {
    throw EMatchRequest(message);
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The base check under the other numeric helpers. Text that looks like a number is refused, not
// converted, and what passes is finite, so later comparisons need not allow for NaN.
double Number(const json& value, const std::string& what) {
    if (!value.is_number()) {
        Refuse(what + " is not a number");
    }
    const double x = value.get<double>();
    if (!std::isfinite(x)) {
        Refuse(what + " is not a finite number");
    }
    return x;
}

double Positive(const json& value, const std::string& what) {
    const double x = Number(value, what);
    if (!(x > 0)) {
        Refuse(what + " must be positive");
    }
    return x;
}

// Goes through double, so 5.0 is accepted as 5 while 2.5 is refused. The ceiling of 9.0e15 lies
// below 2^53, up to which a double holds every whole number exactly, and it keeps the cast to long
// long in range.
long long WholeNumber(const json& value, const std::string& what, long long lowest) {
    const double x = Number(value, what);
    if (x != std::floor(x) || x < static_cast<double>(lowest) || x > 9.0e15) {
        Refuse(what + " must be a whole number of at least " + std::to_string(lowest));
    }
    return static_cast<long long>(x);
}

// Returns a reference into the request itself, not a copy, so the request must outlive it.
// ParseMatchRequest owns the object for the whole of the reading.
const json& Required(const json& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end()) {
        Refuse("the request has no " + Quoted(name));
    }
    return *it;
}

// An empty list is refused too, so a record that passes has at least one sample. Each element is
// checked under its index, so a bad third time is reported as t[2].
std::vector<double> NumberList(const json& value, const char* name) {
    if (!value.is_array() || value.empty()) {
        Refuse(Quoted(name) + " must be a list of numbers");
    }
    std::vector<double> out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out.push_back(Number(value[i], std::string(name) + "[" + std::to_string(i) + "]"));
    }
    return out;
}

// Code-keyed objects: "start" (required) and "bounds".
const json& CodeObject(const json& request, const char* name, bool required) {
    // Static because the function returns a reference: callers can loop over an absent object as
    // over an empty one, without a dangling reference. Both calls in ReadFitCodes pass false for
    // required, so a request without "start" is accepted and leaves Start empty.
    static const json empty = json::object();
    const auto it = request.find(name);
    if (it == request.end()) {
        if (required) {
            Refuse("the request has no " + Quoted(name));
        }
        return empty;
    }
    if (!it->is_object()) {
        Refuse(Quoted(name) + " must be an object keyed by fit codes");
    }
    return *it;
}

// The names a request may use at its top level, apart from "context", which ParseMatchRequest
// admits itself. A new optional field must be added here as well as to its reader, or the request
// is refused before the reader sees it.
const char* const KnownFields[] = {"model",
                                   "well",
                                   "rate_periods",
                                   "analysed_period",
                                   "t",
                                   "p",
                                   "start",
                                   "bounds",
                                   "fixed",
                                   "engine",
                                   "residuals",
                                   "pi",
                                   "max_evaluations",
                                   "seed",
                                   "pressure_points",
                                   "derivative_weight",
                                   "rate_start",
                                   "candidates",
                                   "starts"};

} // namespace

namespace {

// "well": the six positive well and fluid values, nothing else, phi at most 1.
void ReadWell(const json& request, TMatchRequest& r) {
    const json& well = Required(request, "well");
    if (!well.is_object()) {
        Refuse("\"well\" must be an object");
    }
    // Ties each JSON name to the member it fills. The same table drives the reading and the search
    // for unknown names below, so a new well value needs one entry here.
    const std::pair<const char*, double*> wellFields[] = {
        {"phi", &r.Phi}, {"miu", &r.Mu}, {"Ct", &r.Ct}, {"B", &r.B}, {"rw", &r.Rw}, {"h", &r.H}};
    for (const auto& [name, field] : wellFields) {
        const auto it = well.find(name);
        if (it == well.end()) {
            Refuse("\"well\" has no " + Quoted(name));
        }
        *field = Positive(*it, "well " + Quoted(name));
    }
    for (const auto& [key, value] : well.items()) {
        bool known = false;
        for (const auto& [name, field] : wellFields) {
            known = known || key == name;
        }
        if (!known) {
            Refuse("\"well\" has an unknown field " + Quoted(key));
        }
    }
    // Positive has already refused zero and below, so phi ends up above 0 and at most 1, with 1
    // itself allowed.
    if (r.Phi > 1) {
        Refuse("well \"phi\" must not exceed 1");
    }
}

// "rate_periods": [end time, rate] pairs, each ending after the one before.
void ReadRatePeriods(const json& request, TMatchRequest& r) {
    // Read before the periods because the first of them is measured against it; without the field
    // RateStart stays 0. It may be negative.
    if (const auto it = request.find("rate_start"); it != request.end()) {
        r.RateStart = Number(*it, "\"rate_start\"");
    }
    const json& periods = Required(request, "rate_periods");
    if (!periods.is_array() || periods.empty()) {
        Refuse("\"rate_periods\" must be a list of [end time, rate] pairs");
    }
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const std::string where = "rate_periods[" + std::to_string(i) + "]";
        if (!periods[i].is_array() || periods[i].size() != 2) {
            Refuse(where + " must be a pair [end time in h, rate in m3/d]");
        }
        // The rate needs only to be finite: zero and negative rates pass, since the sign carries
        // meaning.
        TRatePeriod period{Number(periods[i][0], where + " end time"),
                           Number(periods[i][1], where + " rate")};
        // Each period starts where the one before it ended, so only end times are given. With a
        // rate_start of -5, the pairs [0, 10] and [24, 0] run from -5 to 0 h and from 0 to 24 h; a
        // further pair ending at 24 is refused, as it would have no length.
        const double previous = i == 0 ? r.RateStart : r.RatePeriods.back().End;
        if (!(period.End > previous)) {
            Refuse(where + " ends at " + periods[i][0].dump() + " h, not after " +
                   (i == 0 ? std::string("the start of the rates (\"rate_start\")")
                           : "the period before it"));
        }
        r.RatePeriods.push_back(period);
    }
}

// "analysed_period" among the rate periods, and the record "t", "p" of
// increasing times.
void ReadRecord(const json& request, TMatchRequest& r) {
    // Relies on ReadRatePeriods having filled the list; with none there, every index would be
    // refused. The index counts from 0, so three periods allow 0 to 2.
    const auto periodCount = static_cast<long long>(r.RatePeriods.size());
    r.AnalysedPeriod = static_cast<int>(
        WholeNumber(Required(request, "analysed_period"), "\"analysed_period\"", 0));
    if (r.AnalysedPeriod >= periodCount) {
        Refuse("\"analysed_period\" " + std::to_string(r.AnalysedPeriod) +
               " names no rate period (there are " + std::to_string(periodCount) + ")");
    }

    r.T = NumberList(Required(request, "t"), "t");
    r.P = NumberList(Required(request, "p"), "p");
    // Times and pressures are paired by position, so the lists must be equally long.
    if (r.T.size() != r.P.size()) {
        Refuse("\"t\" holds " + std::to_string(r.T.size()) + " times and \"p\" " +
               std::to_string(r.P.size()) + " pressures");
    }
    // Strictly increasing: two samples at the same time are refused as well. A record of one
    // sample passes here.
    for (std::size_t i = 1; i < r.T.size(); ++i) {
        if (!(r.T[i] > r.T[i - 1])) {
            Refuse("the times do not increase: t[" + std::to_string(i) +
                   "] = " + json(r.T[i]).dump() + " follows t[" + std::to_string(i - 1) +
                   "] = " + json(r.T[i - 1]).dump());
        }
    }
}

// "start", "bounds" and "fixed": the fit codes' start values, intervals and
// the codes held fixed.
void ReadFitCodes(const json& request, TMatchRequest& r) {
    // The codes are taken as they stand, since the model is not known here; TMatch checks them
    // against the fit list. A start may be zero or negative.
    for (const auto& [code, value] : CodeObject(request, "start", false).items()) {
        r.Start[code] = Number(value, "start of " + code);
    }
    for (const auto& [code, value] : CodeObject(request, "bounds", false).items()) {
        if (!value.is_array() || value.size() != 2) {
            Refuse("bounds of " + code + " must be a pair [lower, upper]");
        }
        const double lower = Number(value[0], "lower bound of " + code);
        const double upper = Number(value[1], "upper bound of " + code);
        // Equal bounds are refused too, so an interval always has some width.
        if (!(lower < upper)) {
            Refuse("bounds of " + code + ": the lower " + value[0].dump() +
                   " is not below the upper " + value[1].dump());
        }
        r.Bounds[code] = {lower, upper};
    }
    if (const auto it = request.find("candidates"); it != request.end()) {
        if (!it->is_array()) {
            Refuse("\"candidates\" must be a list of objects keyed by fit codes");
        }
        // An empty list leaves Candidates empty, just as if the field were absent. Whether a
        // candidate leaves codes out is not checked here.
        for (std::size_t k = 0; k < it->size(); ++k) {
            const json& c = (*it)[k];
            if (!c.is_object()) {
                Refuse("\"candidates\" must be a list of objects keyed by fit codes");
            }
            std::map<std::string, double> values;
            for (const auto& [code, value] : c.items()) {
                values[code] =
                    Number(value, "candidates[" + std::to_string(k) + "] value of " + code);
            }
            r.Candidates.push_back(std::move(values));
        }
    }
    if (const auto it = request.find("starts"); it != request.end()) {
        // Capped at 1000 before the narrowing to int, so 5000 becomes 1000. An explicit 0 is
        // refused; the 0 that means the engine's own number comes only from leaving the field out.
        r.MaxStarts = static_cast<int>(std::min(WholeNumber(*it, "\"starts\"", 1), 1000LL));
    }
    if (const auto it = request.find("fixed"); it != request.end()) {
        if (!it->is_array()) {
            Refuse("\"fixed\" must be a list of fit codes");
        }
        for (const json& code : *it) {
            if (!code.is_string()) {
                Refuse("\"fixed\" must be a list of fit codes");
            }
            // A set, so a code listed twice counts once.
            r.Fixed.insert(code.get<std::string>());
        }
    }
}

// The optional fields: the engine, the residuals, the pressure points, the
// derivative weight, pi, the evaluation limit, the seed and the document
// context.
void ReadOptions(const json& request, TMatchRequest& r) {
    if (const auto it = request.find("engine"); it != request.end()) {
        const std::string name = it->is_string() ? it->get<std::string>() : "";
        bool found = false;
        // The accepted names come from FitEngineName, but the engines tried and the message below
        // are written out by hand; a new engine must be added to both.
        for (TFitEngine engine :
             {TFitEngine::LevenbergMarquardt, TFitEngine::ParticleSwarm, TFitEngine::WideSearch}) {
            if (name == FitEngineName(engine)) {
                r.Engine = engine;
                found = true;
            }
        }
        if (!found) {
            Refuse("\"engine\" must be \"lm\", \"swarm\" or \"wide\", not " + it->dump());
        }
    }
    if (const auto it = request.find("residuals"); it != request.end()) {
        const auto kind =
            it->is_string() ? ParseObjectiveKind(it->get<std::string>()) : std::nullopt;
        // A value that is not a string and a name ParseObjectiveKind does not know both arrive
        // here as an empty optional and get the same message.
        if (!kind) {
            Refuse("\"residuals\" must be \"pressure\", \"robust\", \"textbook\", \"forms\" or one "
                   "form, \"A\" to \"E\", not " +
                   it->dump());
        }
        r.Residuals = *kind;
    }
    if (const auto it = request.find("pressure_points"); it != request.end()) {
        const std::string name = it->is_string() ? it->get<std::string>() : "";
        if (name != "period" && name != "record") {
            Refuse("\"pressure_points\" must be \"period\" or \"record\", not " + it->dump());
        }
        // Assigned only when the field is present; otherwise the default, the whole record,
        // stands.
        r.WholeRecord = name == "record";
    }
    if (const auto it = request.find("derivative_weight"); it != request.end()) {
        r.DerivativeWeight = Number(*it, "\"derivative_weight\"");
        if (r.DerivativeWeight < 0) {
            Refuse("\"derivative_weight\" must not be negative");
        }
    }
    if (const auto it = request.find("pi"); it != request.end()) {
        // Leaves one of three states: "fit" sets the flag and no pressure, a number sets the
        // pressure and clears the flag, and an absent field sets neither, which leaves the choice
        // to the later steps. A number in quotes is refused.
        r.FitInitialPressure = it->is_string() && it->get<std::string>() == "fit";
        if (!r.FitInitialPressure) {
            if (!it->is_number()) {
                Refuse("\"pi\" must be \"fit\" or the initial pressure in MPa");
            }
            r.InitialPressure = Positive(*it, "\"pi\"");
        }
    }
    if (const auto it = request.find("max_evaluations"); it != request.end()) {
        r.MaxEvaluations = static_cast<long>(WholeNumber(*it, "\"max_evaluations\"", 1));
    }
    if (const auto it = request.find("seed"); it != request.end()) {
        r.Seed = static_cast<std::uint64_t>(WholeNumber(*it, "\"seed\"", 0));
    }
    if (const auto it = request.find("context"); it != request.end()) {
        if (!it->is_object()) {
            Refuse("\"context\" must be an object of the document's entries");
        }
        // Kept as text. The parse below is only a trial whose result is dropped, so that a
        // malformed context is refused now and not when the model is made.
        r.Context = it->dump();
        try {
            (void)ModelContextFromJson(r.Context);
        } catch (const EModelContextError& error) {
            // Rethrown as EMatchRequest, the type main catches around the reading to print a
            // message and exit with status 2.
            Refuse(std::string("\"context\": ") + error.what());
        }
    }
}

} // namespace

TMatchRequest ParseMatchRequest(std::string_view text) {
    json request;
    try {
        request = json::parse(text);
    } catch (const json::parse_error& error) {
        Refuse(std::string("the request is not JSON: ") + error.what());
    }
    if (!request.is_object()) {
        Refuse("the request is not a JSON object");
    }
    // Checked before any value is read, so a misspelt optional field, such as "bound" for
    // "bounds", is reported and does not silently leave its default in force.
    for (const auto& [key, value] : request.items()) {
        bool known = key == "context"; // the document data the model reads
        for (const char* field : KnownFields) {
            known = known || key == field;
        }
        if (!known) {
            Refuse("the request has an unknown field " + Quoted(key));
        }
    }
    TMatchRequest r;

    const json& model = Required(request, "model");
    if (!model.is_string() || model.get<std::string>().empty()) {
        Refuse("\"model\" must be a model code or class name");
    }
    r.Model = model.get<std::string>();

    ReadWell(request, r);
    ReadRatePeriods(request, r);
    ReadRecord(request, r);
    ReadFitCodes(request, r);
    ReadOptions(request, r);
    return r;
}

} // namespace tavix::tools
