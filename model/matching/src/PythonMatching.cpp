/*
 * Exchanges JSON with the Python engines: it builds the data, fit and basic parameter objects of a
 * request, sends a matching run and checks the reply before its numbers reach a model.
 * RunPythonMatching ties the steps together: build the request, hold the stop marker and busy
 * count during the call, parse the answer, then convert its values to program units. The last
 * entry of a fit list is the initial pressure, which stays out of Fit_x0 and VarValue and travels
 * in fields of its own. ApplyPythonMatchReply copies values as they stand, so the unit conversion
 * must have run once before it.
 */
#include "tavix/matching/PythonMatching.h"

#include "tavix/matching/StartEstimate.h"

#include "tavix/core/DmMain.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

namespace tavix {

namespace {

// For a reply of the wrong form, as opposed to an engine that reports a failure, which gets a
// failed key instead. Being noreturn, it lets callers go on after a check without an else branch.
[[noreturn]] void Refuse(const std::string& why) {
    throw EPythonMatchReply(kPythonReplyRefusedKey, why);
}

// An array of numbers, every entry a finite number (null refused).
std::vector<double> Numbers(const TJson& value, const std::string& what) {
    if (!value.is_array()) {
        Refuse("\"" + what + "\" is not an array");
    }
    std::vector<double> out;
    out.reserve(value.size());
    for (const TJson& v : value) {
        // The type test stands first so that get<double> runs on numbers alone; a null or a string
        // is refused before it is read.
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            Refuse("\"" + what + "\" holds a value that is not a number");
        }
        out.push_back(v.get<double>());
    }
    return out;
}

// Returns a reference into reply, so reply must outlive its use. A key that is present with a null
// value passes here and is refused by the type check that follows in the caller.
const TJson& Member(const TJson& reply, const char* key) {
    const auto it = reply.find(key);
    if (it == reply.end()) {
        Refuse(std::string("the reply has no \"") + key + "\"");
    }
    return *it;
}

// Writes the start, lower and upper arrays in the order of the fit list, one entry per parameter
// in each. A selected parameter starts from MatchValue for a fit and from Value for a forward run;
// one not selected is sent at Value in both cases.
void ParamBounds(const TParamItems& params, TJson& fit, bool forward) {
    TJson x0 = TJson::array(), lb = TJson::array(), ub = TJson::array();
    // Stops one short of the end, as the last parameter is the initial pressure: with five
    // parameters i runs from 0 to 3, and a list of one gives three empty arrays.
    for (int i = 0; i + 1 < params.Count(); ++i) {
        const TParam& p = params[i];
        // Turns program units into the engine's. Scaling and clamping below work in program units
        // and the factor is applied last, to start and bounds alike; ReplyToProgramUnits divides
        // by the same factor.
        const double f = PythonModelUnitFactor(p);
        if (p.Selected) {
            const double start = forward ? p.Value : p.MatchValue;
            // The bounds the native fit searches in: a positive value's from
            // its positive floor, which the engine then scales by logarithms.
            // (Bounds out of order go as they are, for the engine to refuse.)
            double lower = p.MinValue, upper = p.MaxValue, x = start;
            // Equal bounds also skip this block and go unchanged. std::clamp requires a lower end
            // that is not above the upper one.
            if (p.MinValue < p.MaxValue) {
                const TParameterScale scale = SearchScaleOf(
                    {p.Code, p.Symbol, start, p.MatchValue, p.MinValue, p.MaxValue, true});
                lower = scale.Lower;
                upper = scale.Upper;
                // With search bounds 1 to 10, a start of 20 is sent as 10 and a start of 0.5 as 1,
                // each then times f.
                x = std::clamp(start, lower, upper);
            }
            x0.push_back(f * x);
            lb.push_back(f * lower);
            ub.push_back(f * upper);
        } else {
            // Pinned in this request only: the model keeps its bounds.
            x0.push_back(f * p.Value);
            // Equal lower and upper bounds hold the parameter at its value while its place in the
            // arrays is kept, so VarValue still lines up with the fit list.
            lb.push_back(f * p.Value);
            ub.push_back(f * p.Value);
        }
    }
    fit["Fit_x0"] = std::move(x0);
    fit["Fit_Lb"] = std::move(lb);
    fit["Fit_Ub"] = std::move(ub);
}

} // namespace

// Undoes the factor of ParamBounds in place. A second call would divide again, so it belongs once
// after each parse. InitialPressure is not touched; the smaller of the two sizes keeps both
// indexes in range.
void ReplyToProgramUnits(const TParamItems& params, TPythonMatchReply& reply) {
    const std::size_t n = std::min(reply.Values.size(), static_cast<std::size_t>(params.Count()));
    for (std::size_t i = 0; i < n; ++i) {
        reply.Values[i] /= PythonModelUnitFactor(params[static_cast<int>(i)]);
    }
}

// Reads the iteration limit from entered text, with blanks at either end allowed: " 25 " gives 25.
// Empty text, "abc", "0", "-3" and a number too large for int give 10.
int PythonFitIterations(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it can't use and still reports success, so "12x" and
    // "25.5" are caught by comparing end with the end of the text.
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0) {
        return 10;
    }
    return n;
}

// Sends the well and fluid values common to the models, then a group of extra keys chosen by the
// second character of the model code: '0' and 'B' have one, other characters add nothing.
TJson BuildBasicPar(const TModel& model, const TWellDataRecord& well,
                    const TPythonMatchData& data) {
    TJson basic = {{"theta1", model.Theta1}, {"type", model.PythonModelType},
                   {"phi", well.phi()},      {"miu", well.mu()},
                   {"Ct", well.Ct()},        {"B", well.B()},
                   {"rw", well.rw()},        {"h", well.h()}};
    // A code shorter than two characters yields '\0', which matches neither group.
    const char second = model.ModelCode.size() > 1 ? model.ModelCode[1] : '\0';
    if (second == '0') {
        basic["CL"] = well.CL();
        basic["Ctv"] = well[wdCtv];
        basic["phiv"] = well[wdPhiv];
    } else if (second == 'B') {
        // A count of 3.7 is sent as 3, still as a floating-point number.
        basic["numxf"] = static_cast<double>(std::trunc(data.FractureCount));
        // An empty list leaves its key out of the request instead of sending an empty array.
        const auto add = [&](const char* key, const std::vector<double>& values) {
            if (!values.empty()) {
                basic[key] = values;
            }
        };
        add("dyxf", data.Dyxf);
        add("xf", data.Xf);
        add("kfwf", data.Kfwf);
    }
    return basic;
}

// CurrentPeriod counts from 1 and Flow_Period_Selected from 0, so the third period is sent as 2.
TJson BuildMatchingDataPar(const TPythonMatchData& data) {
    return {{"t", data.T},
            {"p", data.P},
            {"Flow_Period_Time", data.Periods.Ends},
            {"Flow_Period_Rate", data.Periods.Rates},
            {"Flow_Period_Selected", static_cast<double>(data.CurrentPeriod - 1)}};
}

// The method, iteration limit and residual form come from data; the other solver settings are
// fixed here. Starts are taken from MatchValue, hence the false passed to ParamBounds.
TJson BuildMatchingFitPar(const TParamItems& params, const TPythonMatchData& data) {
    TJson fit = {{"Filtration", 15},
                 {"Fit_method", data.Method},
                 {"Fit_maxiter", PythonFitIterations(data.IterationText)},
                 {"Fit_disp", 1},
                 {"Fit_size_pop", 50},
                 {"Fit_tol", 1e-06},
                 {"Obj_alpha", 0.5},
                 {"Obj_ord", 2.0}};
    ParamBounds(params, fit, false);
    // Sent as an empty array, where BuildForwardFitPar puts a number: a matching request doesn't
    // pass the list's initial pressure.
    fit["Fit_Pinitial"] = TJson::array();
    fit["mintime"] = {0.00001};
    // Pressure residuals win when both flags are set, and WholeRecord counts only with them. With
    // neither flag, Obj_form is left out.
    if (data.PressureResiduals) {
        fit["Obj_form"] = "pressure";
        if (data.WholeRecord) {
            fit["Obj_record"] = "whole";
        }
    } else if (data.TextbookResiduals) {
        fit["Obj_form"] = "textbook";
        // Weights of 1 and 1 are not sent; once either differs both go, pressure first, so 1 and 2
        // become [1, 2].
        if (data.Weights.Pressure != 1 || data.Weights.Derivative != 1) {
            fit["Obj_weights"] = {data.Weights.Pressure, data.Weights.Derivative};
        }
    }
    return fit;
}

// A forward run has no measured points to fit: t and p are present but empty, while the periods
// are sent as in BuildMatchingDataPar.
TJson BuildForwardDataPar(const TPythonMatchData& data) {
    return {{"t", TJson::array()},
            {"p", TJson::array()},
            {"Flow_Period_Time", data.Periods.Ends},
            {"Flow_Period_Rate", data.Periods.Rates},
            {"Flow_Period_Selected", static_cast<double>(data.CurrentPeriod - 1)}};
}

// Starts from Value, which is what TForwardRunFitModel::SetValue changes, so a value altered
// between runs reaches the engine. A given initialPressure takes precedence over the list's last
// entry; an empty list without one sends 0.
TJson BuildForwardFitPar(const TParamItems& params, std::optional<double> initialPressure) {
    TJson fit = {{"Filtration", 15}};
    ParamBounds(params, fit, true);
    fit["mintime"] = {0.00001};
    const double pi = params.Count() > 0 ? params[params.Count() - 1].Value : 0.0;
    fit["Fit_Pinitial"] = {initialPressure.value_or(pi)};
    return fit;
}

namespace {
// Marks an ending that SolverEndKey doesn't recognise; the solver's own text is then passed along
// with the key.
constexpr std::string_view kSolverOwnWordsKey = "message7455";
constexpr std::string_view kStoppedByUserKey = "message7456"; // stopped at the user's request
} // namespace

// Picks a message key from the solver's closing text by searching for phrases, ignoring case:
// "Iteration limit reached" gives message7451. An empty or unrecognised text gives
// kSolverOwnWordsKey.
std::string SolverEndKey(std::string_view solverText) {
    std::string text(solverText);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The text has been lowered, so the phrases passed here must be in lower case to match.
    const auto has = [&](std::string_view part) { return text.find(part) != std::string::npos; };
    // The first match wins: a text that names both function evaluations and iterations gets this
    // key, not the next one.
    if (has("function evaluations")) {
        return "message7450";
    }
    if (has("iteration")) {
        return "message7451";
    }
    if (has("positive directional derivative")) {
        return "message7452";
    }
    if (has("constraints incompatible")) {
        return "message7453";
    }
    if (has("singular matrix")) {
        return "message7454";
    }
    return std::string(kSolverOwnWordsKey);
}

// Returns a reply only after its checks have passed; otherwise it throws. With matching set it
// also demands FitSuccess and ObjFunValue. valueCount leaves out the initial pressure, and Values
// come back in the engine's units, for the caller to convert.
TPythonMatchReply ParsePythonMatchReply(std::string_view text, std::size_t valueCount,
                                        std::size_t periodCount, bool matching) {
    const std::string_view failedKey = matching ? kPythonMatchFailedKey : kPythonForwardFailedKey;
    // A blank answer counts as a failed run, not as a refused reply, so it takes the failed key of
    // the kind of run.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw EPythonMatchReply(failedKey, "the engine gave no reply");
    }
    const std::optional<TJson> parsed = ParseJsonText(text);
    if (!parsed || !parsed->is_object()) {
        Refuse("the reply is no JSON object");
    }
    const TJson& reply = *parsed;
    static const std::set<std::string> known = {
        "message",    "messagecode", "Lts4Pressure",     "Lps4Pressure", "Lts4Rate",
        "Lqs4Rate",   "VarValue",    "FitPinitialValue", "ObjFunValue",  "WYCYYCPar",
        "FitSuccess", "FitExitFlag", "FitMessage",       "FitStartKept"};
    // The key list is strict: a key added on the engine's side gets the whole reply refused until
    // it is listed above. Some listed keys, such as Lts4Rate, are accepted without being read.
    for (const auto& item : reply.items()) {
        if (!known.contains(item.key())) {
            Refuse("the reply has the unknown key \"" + item.key() + "\"");
        }
    }
    TPythonMatchReply out;
    // Read before messagecode is judged, so that the failure thrown there can carry the engine's
    // text. A message that is not a string is ignored.
    if (const auto it = reply.find("message"); it != reply.end() && it->is_string()) {
        out.Message = it->get<std::string>();
    }
    if (const auto it = reply.find("FitMessage"); it != reply.end() && it->is_string()) {
        out.FitMessage = it->get<std::string>();
    }
    const std::vector<double> code = Numbers(Member(reply, "messagecode"), "messagecode");
    // The first entry decides: [0, 5] passes, while [1] and an empty array are failures.
    if (code.empty() || code[0] != 0) {
        throw EPythonMatchReply(failedKey, out.Message);
    }
    if (matching) {
        const TJson& success = Member(reply, "FitSuccess");
        if (!success.is_boolean()) {
            Refuse("\"FitSuccess\" is not true or false");
        }
        out.FitSuccess = success.get<bool>();
        if (const auto it = reply.find("FitStartKept"); it != reply.end()) {
            if (!it->is_boolean()) {
                Refuse("\"FitStartKept\" is not true or false");
            }
            out.StartKept = it->get<bool>();
        }
        // An optional key: an empty array gives 0, and an absent one leaves the flag at its
        // initial value, so neither reads as the -1 of a stop.
        if (const auto it = reply.find("FitExitFlag"); it != reply.end()) {
            const std::vector<double> flag = Numbers(*it, "FitExitFlag");
            out.ExitFlag = flag.empty() ? 0 : static_cast<int>(flag[0]);
        }
        if (!out.FitSuccess) {
            // The reply's "message" is the engine's word for a request that
            // ran ("完成!"), no reason for the fit's end: a stop says it was
            // the user's, a fit that did not succeed gives the solver's reason
            // in the program's words.
            if (out.ExitFlag == -1) {
                throw EPythonMatchReply(kPythonFitStoppedKey, {}, std::string(kStoppedByUserKey));
            }
            const std::string key = SolverEndKey(out.FitMessage);
            // The solver's text goes along only with the own-words key; a recognised ending sends
            // an empty text, since its key already says what happened.
            throw EPythonMatchReply(kPythonFitNotDoneKey,
                                    key == kSolverOwnWordsKey ? out.FitMessage : std::string(),
                                    key);
        }
    }
    const TJson& times = Member(reply, "Lts4Pressure");
    const TJson& pressures = Member(reply, "Lps4Pressure");
    // Both must be arrays of periodCount entries before the loop below indexes them by period.
    if (!times.is_array() || !pressures.is_array() || times.size() != periodCount ||
        pressures.size() != periodCount) {
        Refuse("the history does not hold one series per flow period (" +
               std::to_string(periodCount) + ")");
    }
    for (std::size_t k = 0; k < periodCount; ++k) {
        out.PeriodTimes.push_back(Numbers(times[k], "Lts4Pressure"));
        out.PeriodPressures.push_back(Numbers(pressures[k], "Lps4Pressure"));
        // Times and pressures are later read by a shared index, in DropAt among others, so unequal
        // lengths would read past the shorter one. A period with no nodes in either passes.
        if (out.PeriodTimes.back().size() != out.PeriodPressures.back().size()) {
            Refuse("flow period " + std::to_string(k + 1) +
                   " has times and pressures of different numbers");
        }
    }
    out.Values = Numbers(Member(reply, "VarValue"), "VarValue");
    // Values are matched to parameters by position alone, so a missing or extra one would shift or
    // lose the assignment.
    if (out.Values.size() != valueCount) {
        Refuse("\"VarValue\" holds " + std::to_string(out.Values.size()) + " values, not " +
               std::to_string(valueCount));
    }
    const std::vector<double> pi = Numbers(Member(reply, "FitPinitialValue"), "FitPinitialValue");
    if (pi.empty()) {
        Refuse("\"FitPinitialValue\" is empty");
    }
    out.InitialPressure = pi[0];
    if (matching) {
        const std::vector<double> objective = Numbers(Member(reply, "ObjFunValue"), "ObjFunValue");
        if (objective.empty()) {
            Refuse("\"ObjFunValue\" is empty");
        }
        out.Objective = objective[0];
    }
    const TJson& factors = Member(reply, "WYCYYCPar");
    if (!factors.is_object()) {
        Refuse("\"WYCYYCPar\" is not an object");
    }
    const auto factor = [&](const char* key) {
        const std::optional<double> v = JsonNumber(factors, key);
        if (!v || !std::isfinite(*v)) {
            Refuse(std::string("\"WYCYYCPar\" has no number \"") + key + "\"");
        }
        return *v;
    };
    out.C0t = factor("C0t");
    out.C0p = factor("C0p");
    out.C0q = factor("C0q");
    return out;
}

// Expects one value fewer than there are parameters; the last parameter takes InitialPressure. The
// count is checked before the first write, so a mismatch leaves the list unchanged.
void ApplyPythonMatchReply(TParamItems& params, const TPythonMatchReply& reply) {
    if (params.Count() != static_cast<int>(reply.Values.size()) + 1) {
        throw std::invalid_argument("the reply's values do not fit the fit list");
    }
    for (std::size_t i = 0; i < reply.Values.size(); ++i) {
        params[static_cast<int>(i)].Value = reply.Values[i];
        // MatchValue is set along with Value because the next matching request takes its starts
        // from MatchValue.
        params[static_cast<int>(i)].MatchValue = reply.Values[i];
    }
    TParam& pi = params[params.Count() - 1];
    pi.Value = reply.InitialPressure;
    pi.MatchValue = reply.InitialPressure;
}

// Uses two time scales: the history over the periods goes back to test time, while the current
// period's curve and measured points stay on the data's clock.
TMatchedCurveSet MatchedCurvesFromReply(const TPythonMatchReply& reply,
                                        const TPythonMatchData& data, int coordinateSystem,
                                        const TWellDataRecord& well, double firstParamValue) {
    TMatchedCurveSet set;
    set.CoordinateSystem = coordinateSystem;
    set.CurrentPeriod = data.CurrentPeriod;
    set.InitialPressure = reply.InitialPressure;
    set.C0t = reply.C0t;
    set.C0p = reply.C0p;
    set.C0q = reply.C0q;
    // The reply's times are on the data's clock: back to the test time.
    const TGasShutInClock& clock = data.Clock;
    // Reply times count from the clock's reading at ClockOrigin. That reading is added before
    // inverting and ClockOrigin taken off after, so tau 0 comes back as test time 0.
    const double origin = clock(data.ClockOrigin);
    const auto toTest = [&](double tau) {
        return clock.Identity() ? tau : clock.Inverse(tau + origin) - data.ClockOrigin;
    };
    for (std::size_t k = 0; k < reply.PeriodTimes.size(); ++k) {
        for (const double tau : reply.PeriodTimes[k]) {
            set.HistoryTimes.push_back(toTest(tau));
        }
        set.HistoryPressures.insert(set.HistoryPressures.end(), reply.PeriodPressures[k].begin(),
                                    reply.PeriodPressures[k].end());
    }
    // A CurrentPeriod of 0 wraps to the largest size_t and is caught by the range check, which
    // must come before cur is used as an index.
    const auto cur = static_cast<std::size_t>(data.CurrentPeriod) - 1;
    if (cur >= reply.PeriodTimes.size()) {
        throw std::invalid_argument("the reply has no curve of the current flow period");
    }
    // The period's coordinates stay on the data's clock, as the period's plots
    // read the measured points; its measured points from its start on.
    const double start = data.Periods.Start(cur);
    std::vector<double> dataT, dataP;
    for (std::size_t i = 0; i < data.T.size(); ++i) {
        // Both ends are included, so a sample exactly at the start is kept as the pressure the
        // measured changes are taken from.
        if (data.T[i] >= start && data.T[i] <= data.Periods.Ends[cur]) {
            dataT.push_back(data.T[i]);
            dataP.push_back(data.P[i]);
        }
    }
    // The reply's nodes of a period begin a little after its start (the
    // engine's smallest time): the model's changes are taken from the
    // pressure at the start itself, the previous period's last node there (the
    // initial pressure before the first period), as the measured ones are
    // from the sample at the start.
    // (A reply whose previous period does not end at the start keeps its
    // own first node.)
    std::vector<double> modelT = reply.PeriodTimes[cur], modelP = reply.PeriodPressures[cur];
    // Stays empty when the previous period has no nodes or ends elsewhere. The match is relative
    // above 1 h: a start at 200 h allows a difference of 2e-7, a start at 0.5 h allows 1e-9.
    std::optional<double> startPressure;
    if (cur == 0) {
        startPressure = reply.InitialPressure;
    } else if (const std::vector<double>& before = reply.PeriodTimes[cur - 1];
               !before.empty() &&
               std::abs(before.back() - start) <= 1e-9 * std::max(1.0, std::abs(start))) {
        startPressure = reply.PeriodPressures[cur - 1].back();
    }
    // Adds the start node only when the curve begins later; a curve with a node at the start
    // already would otherwise hold that time twice.
    if (startPressure && !modelT.empty() && modelT.front() > start) {
        modelT.insert(modelT.begin(), start);
        modelP.insert(modelP.begin(), *startPressure);
    }
    FinishMatchedCurveSet(set, data.Periods, modelT, modelP, dataT, dataP, firstParamValue, well,
                          true);
    return set;
}

// Returns the reply with Values in program units and leaves the model unchanged. A run that was
// stopped, failed or did not succeed ends in an EPythonMatchReply whose key tells which.
TPythonMatchReply RunPythonMatching(TdmModel& requests, TdmMain& main,
                                    const std::filesystem::path& stopFile, const TModel& model,
                                    const TWellDataRecord& well, const TPythonMatchData& data) {
    // The request is built before the marker and busy count are set, so an exception here has
    // nothing to put back.
    const TJson dataPar = BuildMatchingDataPar(data);
    const TJson fitPar = BuildMatchingFitPar(model.Params, data);
    const TJson basicPar = BuildBasicPar(model, well, data);
    // Put back on every way out, an exception included.
    struct TBusy {
        TdmMain& Main;
        const std::filesystem::path& Marker;
        TBusy(TdmMain& m, const std::filesystem::path& marker) : Main(m), Marker(marker) {
            // The marker must exist before the engine is called, as its later absence is read as
            // the user's Stop. The destructor undoes the two steps in reverse order.
            CreateStopMarker(Marker);
            Main.IncBusyCount();
        }
        ~TBusy() {
            Main.DecBusyCount();
            DeleteStopMarker(Marker);
        }
        // A copy would lower the busy count and delete the marker a second time.
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    };
    std::string answer, error;
    bool sent = false;
    // Read after the block but set inside it, while busy is alive: its destructor deletes the
    // marker, so a test made later would take a finished run for a stopped one.
    bool stopped = false;
    {
        TBusy busy(main, stopFile);
        // With an error code, exists returns false on a file system error instead of throwing.
        std::error_code missing;
        const bool marked = std::filesystem::exists(stopFile, missing);
        sent = model.NumericalModel
                   ? requests.CallZOZIStartTypeCurveMatching(model.PythonModelId, dataPar, fitPar,
                                                             basicPar, answer, &error)
                   : requests.CallWTMStartTypeCurveMatching(model.PythonModelId, dataPar, fitPar,
                                                            basicPar, answer, &error);
        // The user's Stop removes the marker: an engine that then ends
        // without a usable reply was stopped, not failed (a marker that could
        // not be made tells nothing).
        stopped = marked && !std::filesystem::exists(stopFile, missing);
    }
    if (!sent) {
        if (stopped) {
            throw EPythonMatchReply(kPythonFitStoppedKey, {}, std::string(kStoppedByUserKey));
        }
        throw EPythonMatchReply(kPythonMatchFailedKey, error.empty() ? "no reply" : error);
    }
    // The max keeps an empty list at 0; a count of -1 would become a huge size_t.
    const auto count = static_cast<std::size_t>(std::max(0, model.Params.Count() - 1));
    // A reply that parses is kept even when the marker is gone; a stop changes the outcome only
    // when parsing throws.
    TPythonMatchReply reply = [&] {
        try {
            return ParsePythonMatchReply(answer, count, data.Periods.Count(), true);
        } catch (const EPythonMatchReply& refused) {
            // After a stop, a refused, failed or unfinished reply is reported as stopped; one that
            // already has the stopped key is passed on as it is.
            if (stopped && refused.MessageKey != kPythonFitStoppedKey) {
                throw EPythonMatchReply(kPythonFitStoppedKey, {}, std::string(kStoppedByUserKey));
            }
            throw;
        }
    }();
    ReplyToProgramUnits(model.Params, reply);
    return reply;
}

} // namespace tavix
