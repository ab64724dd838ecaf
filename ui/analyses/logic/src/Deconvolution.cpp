/*
 * Prepares a deconvolution request from tables of wells and flow periods, runs it on a thread, and
 * checks, keeps and exports the answer. The presenter owns the tables and settings: CheckInputs
 * looks for gaps, StartRequest notes what is being asked and builds the JSON, and TakeResult
 * stores the outcome. The worker passes that JSON to the model and has ReadDeconvolutionReply turn
 * the answer into a result or a message. Stopping relies on a marker file as well as a flag.
 * StateJson and RestoreState carry a finished result and its inputs across as text.
 */
#include "tavix/analyses/Deconvolution.h"

#include "tavix/core/CaughtErrors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <set>
#include <stdexcept>

namespace tavix {
namespace {

// Keys of MessageName.ini.
constexpr const char* kCaptionInformation = "message1"; // 提示信息
constexpr const char* kCaptionCue = "message3202";      // 提示
constexpr const char* kEnterSetting = "message3310";    // 请填写有效数值！
constexpr const char* kEnterCell = "message3311";       // 请填写有效数值
constexpr const char* kCalculationError = "message3312";
constexpr const char* kNoRateChange = "message3313";
constexpr const char* kBadPeriod = "message3314";
constexpr const char* kNoSolution = "message3315";
constexpr const char* kStopped = "message3316";
// The exported response's first line and column titles.
constexpr const char* kExportTitle = "message3333";
constexpr const char* kExportTime = "message3334";
constexpr const char* kExportChange = "message3335";
constexpr const char* kExportDerivative = "message3336";
constexpr const char* kExportPressure = "message3337";
constexpr const char* kExportPeriod = "message7260";
constexpr const char* kExportMeasuredRate = "message7261";
constexpr const char* kExportCorrectedRate = "message7262";
constexpr const char* kCorrectedRates = "message7263";

// The number of points of a record used from index 1 that both its arrays hold.
std::size_t RecordCount(const TTestDataRecord& record) {
    // Empty arrays must leave here, because size() - 1 would wrap round to a huge number. Slot 0
    // is not counted: a Count of 5 with arrays of 5 elements gives 4 points.
    if (record.Count <= 0 || record.Time.empty() || record.Value.empty()) {
        return 0;
    }
    return std::min(
        {static_cast<std::size_t>(record.Count), record.Time.size() - 1, record.Value.size() - 1});
}

// The points 1..n of an array used from index 1 (n at most its size - 1).
std::vector<double> Points(const TaryDouble& values, std::size_t n) {
    // An empty array has no begin() + 1, so this case must return before the iterators are formed.
    if (n == 0) {
        return {};
    }
    return {values.begin() + 1, values.begin() + 1 + static_cast<std::ptrdiff_t>(n)};
}

} // namespace

TDeconvolutionMessage DeconvolutionFailureMessage(std::optional<long long> code,
                                                  std::string detail) {
    static const std::pair<TDeconvolutionCode, const char*> texts[] = {
        {TDeconvolutionCode::NoRateChange, kNoRateChange},
        {TDeconvolutionCode::BadPeriod, kBadPeriod},
        {TDeconvolutionCode::NoSolution, kNoSolution},
        {TDeconvolutionCode::Stopped, kStopped},
    };
    const char* text = kCalculationError;
    for (const auto& [c, key] : texts) {
        // An absent code equals none of the listed ones, so it keeps the general calculation
        // error, as an unknown code does.
        if (code == static_cast<long long>(c)) {
            text = key;
        }
    }
    return {kCaptionCue, text, std::move(detail)};
}

// Fills result only after the checks have passed, so a refused reply leaves the caller's result as
// it was; message is written only when the return value is false.
bool ReadDeconvolutionReply(std::string_view answer, const std::vector<double>& t,
                            const std::vector<double>& p, TDeconvolutionResult& result,
                            TDeconvolutionMessage& message) {
    const std::optional<TJson> reply = ParseJsonText(answer);
    // The module's own words go to the log; the user reads the program's
    // message for its code (and the program's word for a reply it cannot read).
    if (!reply || !reply->is_object()) {
        message = DeconvolutionFailureMessage(
            std::nullopt, TellPythonFailure(TPythonFailure::Unreadable, "Python 模块 DE 的答复",
                                            "the reply is not a JSON object: " +
                                                std::string(answer.substr(0, 200))));
        return false;
    }
    const std::optional<long long> code = JsonMessageCode(*reply);
    // A missing code also differs from 0, so a reply without one counts as a failure.
    if (code != 0) {
        const auto text = reply->find("message");
        const std::string told = TellPythonFailure(
            TPythonFailure::NoResult, "Python 模块 DE 报告错误",
            "代码 " + (code ? std::to_string(*code) : std::string("无")) + ": " +
                (text != reply->end() && text->is_string() ? text->get<std::string>() : ""));
        message = DeconvolutionFailureMessage(code, {});
        if (message.TextKey == kCalculationError) {
            message.Detail = told; // no message of the program says more
        }
        return false;
    }
    TDeconvolutionResult read;
    read.MeasuredTimes = t;
    read.MeasuredPressures = p;
    read.Tp = JsonNumberArray(*reply, "Tp");
    read.q = JsonNumberArray(*reply, "q");
    read.Tq = JsonNumberArray(*reply, "Tq");
    read.tta = JsonNumberArray(*reply, "tta");
    read.cp = JsonNumberArray(*reply, "cp");
    read.pr = JsonNumberArray(*reply, "pr");
    read.dpr = JsonNumberArray(*reply, "dpr");
    read.CorrectedPeriodRates = JsonNumberArray(*reply, "qc");
    const std::size_t k = read.tta.size();
    // Three arrays must run parallel to the measured points t, and the response arrays must share
    // one length k of at least 2. The length of qc is not tested, which is why its readers loop
    // over its own size.
    const bool lengths = read.Tp.size() == t.size() && read.q.size() == t.size() &&
                         read.Tq.size() == t.size() && k >= 2 && read.cp.size() == k &&
                         read.pr.size() == k && read.dpr.size() == k;
    if (!lengths) {
        message = DeconvolutionFailureMessage(
            std::nullopt,
            TellPythonFailure(TPythonFailure::Unreadable, "Python 模块 DE 的答复",
                              "the reply's arrays do not have the lengths the module states"));
        return false;
    }
    // A missing scalar does not reject the reply; it becomes NaN, which DeconvolutionNotesOf
    // leaves out of its comparison and StateJson writes as null.
    read.InitialPressure = JsonNumber(*reply, "pi").value_or(std::nan(""));
    read.ReferenceRate = JsonNumber(*reply, "qref").value_or(std::nan(""));
    read.Misfit = JsonNumber(*reply, "misfit").value_or(std::nan(""));
    read.Noise = JsonNumber(*reply, "noise").value_or(std::nan(""));
    const std::optional<double> held = JsonNumber(*reply, "held");
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. A value of 2.7 becomes 2; an absent one or one below 1 becomes 0, meaning no
    // period was held.
    read.HeldPeriod = held && *held >= 1 && *held < 1e9 ? static_cast<int>(*held) : 0;
    result = std::move(read);
    return true;
}

// Starts the tables anew from the flow periods: the first point gives the start time, and each
// later point ends one period. Times 0, 10 and 20 give a start of 0 and two rows, ending at 10 and
// 20. The rows begin without well columns, and ChosenPeriods is emptied because its numbers refer
// to the rows.
void TDeconvolutionPresenter::FillTables(const TTestDataRecord& flowPeriods) {
    Wells.clear();
    Rates.clear();
    ChosenPeriods.clear();
    FocusedWell = -1;
    const std::size_t n = RecordCount(flowPeriods);
    StartTime_ = n >= 1 ? flowPeriods.Time[1] : 0.0;
    for (std::size_t i = 2; i <= n; ++i) {
        Rates.push_back({flowPeriods.Time[i], flowPeriods.Value[i], {}});
    }
}

std::string TDeconvolutionPresenter::NewWellName() const {
    // Takes the lowest free number, so a name released by a removal is used again. The loop ends
    // because Wells is finite.
    for (int k = 1;; ++k) {
        std::string name = "观测井" + std::to_string(k);
        if (IndexOfWell(name) < 0) {
            return name;
        }
    }
}

// Returns the first match, so wells that share a name all resolve to the first of them.
int TDeconvolutionPresenter::IndexOfWell(std::string_view name) const {
    for (std::size_t i = 0; i < Wells.size(); ++i) {
        if (SameTextAscii(Wells[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double TDeconvolutionPresenter::InfluenceOf(std::string_view name) const {
    const int i = IndexOfWell(name);
    // An unknown well and one whose influence is empty both weigh 1.
    return i < 0 ? 1.0 : Wells[static_cast<std::size_t>(i)].Influence.value_or(1.0);
}

void TDeconvolutionPresenter::AddObservationWell() {
    Wells.push_back({NewWellName(), 1.0});
    for (TDeconvolutionRateRow& row : Rates) {
        // Rows may hold fewer cells than there are wells. Padding them to the earlier well count
        // with empty cells puts the new 0 in the column of the new well.
        row.WellRates.resize(Wells.size() - 1);
        row.WellRates.push_back(0.0);
    }
    FocusedWell = static_cast<int>(Wells.size()) - 1;
}

void TDeconvolutionPresenter::RemoveObservationWell() {
    if (Wells.empty() || FocusedWell < 0 || FocusedWell >= static_cast<int>(Wells.size())) {
        return;
    }
    const int index = IndexOfWell(Wells[static_cast<std::size_t>(FocusedWell)].Name);
    if (index < 0) {
        return;
    }
    // The table row and the matching column of every rate row go together, so that column c keeps
    // belonging to Wells[c].
    const auto at = static_cast<std::size_t>(index);
    Wells.erase(Wells.begin() + index);
    for (TDeconvolutionRateRow& row : Rates) {
        if (at < row.WellRates.size()) {
            row.WellRates.erase(row.WellRates.begin() + index);
        }
    }
    // Focus stays at the same position, now held by the next well, or moves to the new last one.
    // Removing index 2 of three wells focuses index 1.
    FocusedWell = Wells.empty() ? -1 : std::min(index, static_cast<int>(Wells.size()) - 1);
}

// Adds to each period's rate the observation wells' rates weighted by their influence. A rate of
// 50 with a well rate of 20 at influence 0.5 gives 60. The sign is dropped after the sum, so -80
// with the same well gives 70, not 90.
std::vector<double> TDeconvolutionPresenter::EffectiveRates() const {
    std::vector<double> rates;
    rates.reserve(Rates.size());
    for (const TDeconvolutionRateRow& row : Rates) {
        double q = row.Rate.value_or(0.0);
        for (std::size_t c = 0; c < row.WellRates.size() && c < Wells.size(); ++c) {
            q += row.WellRates[c].value_or(0.0) * InfluenceOf(Wells[c].Name);
        }
        rates.push_back(std::fabs(q));
    }
    return rates;
}

// Finds the first empty cell, going through the wells before the rates and row by row. Columns
// count from 0: name and influence for wells; time, rate and then one column per well for rates,
// hence the + 2.
std::optional<TEmptyCell> TDeconvolutionPresenter::CheckCells() const {
    for (std::size_t r = 0; r < Wells.size(); ++r) {
        if (Wells[r].Name.empty()) {
            return TEmptyCell{TEmptyCell::Wells, static_cast<int>(r), 0};
        }
        if (!Wells[r].Influence) {
            return TEmptyCell{TEmptyCell::Wells, static_cast<int>(r), 1};
        }
    }
    for (std::size_t r = 0; r < Rates.size(); ++r) {
        const TDeconvolutionRateRow& row = Rates[r];
        const int rowIndex = static_cast<int>(r);
        if (!row.Time) {
            return TEmptyCell{TEmptyCell::Rates, rowIndex, 0};
        }
        if (!row.Rate) {
            return TEmptyCell{TEmptyCell::Rates, rowIndex, 1};
        }
        for (std::size_t c = 0; c < Wells.size(); ++c) {
            // A row shorter than the well list counts as having empty cells at its end.
            if (c >= row.WellRates.size() || !row.WellRates[c]) {
                return TEmptyCell{TEmptyCell::Rates, rowIndex, static_cast<int>(c) + 2};
            }
        }
    }
    return std::nullopt;
}

// Checks settings before cells and stops at the first gap, so at most one of the two outputs is
// set. emptySetting is 0, 1 or 2 in the order of the array below, or -1 when no setting is empty.
std::optional<TDeconvolutionMessage>
TDeconvolutionPresenter::CheckInputs(int& emptySetting,
                                     std::optional<TEmptyCell>& emptyCell) const {
    emptySetting = -1;
    emptyCell.reset();
    const std::optional<double>* settings[] = {&Settings.RateWeight, &Settings.CurvatureWeight,
                                               &Settings.Iterations};
    for (int i = 0; i < 3; ++i) {
        if (!*settings[i]) {
            emptySetting = i;
            return TDeconvolutionMessage{kCaptionInformation, kEnterSetting, {}};
        }
    }
    emptyCell = CheckCells();
    if (emptyCell) {
        return TDeconvolutionMessage{kCaptionInformation, kEnterCell, {}};
    }
    return std::nullopt;
}

// Builds the request from the present tables. Empty cells and settings silently become 0 here, so
// CheckInputs has to be called beforehand. qt holds the end of each period, t0 the start of the
// first, and qd the combined rates in the same order as qt.
TJson TDeconvolutionPresenter::BasicPar(const TTestDataRecord& pressureHistory) const {
    const std::size_t n = RecordCount(pressureHistory);
    TJson par = TJson::object();
    par["t"] = Points(pressureHistory.Time, n);
    par["p"] = Points(pressureHistory.Value, n);
    std::vector<double> qt;
    for (const TDeconvolutionRateRow& row : Rates) {
        qt.push_back(row.Time.value_or(0.0));
    }
    par["qt"] = qt;
    par["qd"] = EffectiveRates();
    par["z1"] = Settings.RateWeight.value_or(0.0);
    par["z2"] = Settings.CurvatureWeight.value_or(0.0);
    const double h = Settings.Iterations.value_or(0.0);
    // A count goes as a JSON integer; anything else as it is, for the module to refuse.
    if (h == std::floor(h) && std::fabs(h) < 1e9) {
        // The limit of 1e9 keeps the cast in range: 10.0 is sent as 10, while 2.5 stays a
        // fraction.
        par["h"] = static_cast<long long>(h);
    } else {
        par["h"] = h;
    }
    par["t0"] = StartTime_;
    if (!ChosenPeriods.empty()) {
        par["periods"] = ChosenPeriods;
    }
    if (KnownInitialPressure) {
        par["pi"] = *KnownInitialPressure;
    }
    return par;
}

// Records the period count, the rates and whether the initial pressure was given, as they are at
// the moment of asking. Notes and TakeResult use these copies, so edits made during the
// calculation do not alter what is said about its result.
TJson TDeconvolutionPresenter::StartRequest(const TTestDataRecord& pressureHistory) {
    RequestedPeriods_ = PeriodsDeconvolved(pressureHistory);
    RequestedRates_ = EffectiveRates();
    RequestedPi_ = KnownInitialPressure.has_value();
    return BasicPar(pressureHistory);
}

TDeconvolutionNotes TDeconvolutionPresenter::Notes() const {
    return DeconvolutionNotesOf(Result, RequestedPeriods_, RequestedPi_);
}

int TDeconvolutionPresenter::PeriodsDeconvolved(const TTestDataRecord& pressureHistory) const {
    if (!ChosenPeriods.empty()) {
        // The set counts a period chosen twice once.
        return static_cast<int>(std::set<int>(ChosenPeriods.begin(), ChosenPeriods.end()).size());
    }
    const std::size_t n = RecordCount(pressureHistory);
    int periods = 0;
    double start = StartTime_;
    // With no choice made, a period counts when at least 3 pressure points lie after its start and
    // up to its end. With start 0, ends 10 and 20, and points at 0, 2, 5, 10 and 15, the first
    // period has 3 and the second 1, so the answer is 1.
    for (const TDeconvolutionRateRow& row : Rates) {
        // A row without a time becomes an empty interval that holds no points, and the next period
        // begins at the same start.
        const double end = row.Time.value_or(start);
        int points = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            const double t = pressureHistory.Time[i];
            points += start < t && t <= end ? 1 : 0;
        }
        periods += points >= 3 ? 1 : 0;
        start = end;
    }
    return periods;
}

TDeconvolutionNotes DeconvolutionNotesOf(const TDeconvolutionResult& result, int periodsDeconvolved,
                                         bool knownPi) {
    TDeconvolutionNotes notes;
    if (result.Empty()) {
        return notes;
    }
    // An unknown misfit or noise, or a noise of 0, raises no note, since there is then nothing to
    // compare with.
    notes.MisfitAboveNoise = std::isfinite(result.Misfit) && std::isfinite(result.Noise) &&
                             result.Noise > 0 &&
                             result.Misfit > DeconvolutionMisfitLimit * result.Noise;
    // The initial pressure is flagged when fewer than two periods were used and it was not given
    // as an input.
    notes.PiUndetermined = periodsDeconvolved < 2 && !knownPi;
    notes.RateHeld = result.HeldPeriod > 0;
    return notes;
}

void WriteDeconvolvedResponse(const std::filesystem::path& file, const TDeconvolutionResult& result,
                              const std::string& unitSystem, const std::string& language) {
    // Tested before the file is opened, because opening truncates and would wipe an existing
    // export.
    if (result.Empty()) {
        throw std::runtime_error("there is no deconvolved response to export");
    }
    const TParamUnitRecord time = UnitOf("32.1", unitSystem);
    const TParamUnitRecord pressure = UnitOf("32.2", unitSystem);
    const TParamUnitRecord rate = UnitOf("32.3", unitSystem);
    const auto label = [](const TParamUnitRecord& unit) { return ShownUnitLabel(unit.UnitLabel); };
    const auto text = [&language](const char* key) { return GetMessageText(key, language); };
    // Binary mode keeps each '\n' as one byte on Windows too.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    out << text(kExportTitle) << FormatPrintf("%.9g", Show(rate, result.ReferenceRate).Value())
        << ' ' << label(rate) << '\n';
    const std::string p = "(" + label(pressure) + ")";
    out << text(kExportTime) << "(" << label(time) << ")\t" << text(kExportChange) << p << '\t'
        << text(kExportDerivative) << p << '\t' << text(kExportPressure) << p << '\n';
    // The changes pr and dpr are converted as differences, cp as a pressure value. The columns
    // follow the order of the titles above: time, change, derivative, pressure.
    for (std::size_t i = 0; i < result.tta.size(); ++i) {
        out << FormatPrintf("%.9g", Show(time, result.tta[i]).Value()) << '\t'
            << FormatPrintf("%.9g", ShowDifference(pressure, result.pr[i])) << '\t'
            << FormatPrintf("%.9g", ShowDifference(pressure, result.dpr[i])) << '\t'
            << FormatPrintf("%.9g", Show(pressure, result.cp[i]).Value()) << '\n';
    }
    const std::size_t periods = result.CorrectedPeriodRates.size();
    if (periods > 0) {
        const std::string q = "(" + label(rate) + ")";
        out << '\n'
            << text(kExportPeriod) << '\t' << text(kExportMeasuredRate) << q << '\t'
            << text(kExportCorrectedRate) << q << '\n';
        for (std::size_t j = 0; j < periods; ++j) {
            // A period without a stored measured rate is still listed, with NaN in that column, so
            // its corrected rate is not lost.
            const double measured =
                j < result.PeriodRates.size() ? result.PeriodRates[j] : std::nan("");
            out << j + 1 << '\t' << FormatPrintf("%.9g", Show(rate, measured).Value()) << '\t'
                << FormatPrintf("%.9g", Show(rate, result.CorrectedPeriodRates[j]).Value()) << '\n';
        }
    }
    // Buffered output can fail as late as the flush, so the stream is tested after it.
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Builds one line with a block for each period: its number from 1, the corrected rate, and the
// measured rate in parentheses. A value that is not finite shows as "-". Without corrected rates
// the text is empty.
std::string CorrectedRatesText(const TDeconvolutionResult& result, const std::string& unitSystem,
                               const std::string& language) {
    if (result.Empty() || result.CorrectedPeriodRates.empty()) {
        return {};
    }
    const TParamUnitRecord rate = UnitOf("32.3", unitSystem);
    const auto shown = [&rate](double v) {
        // A shut-in's rate is 0 whatever the unit.
        if (v == 0) {
            return std::string("0");
        }
        return std::isfinite(v) ? ShownText(rate, v, 2, false) : std::string("-");
    };
    std::string text =
        GetMessageText(kCorrectedRates, language) + "(" + ShownUnitLabel(rate.UnitLabel) + "):";
    for (std::size_t j = 0; j < result.CorrectedPeriodRates.size(); ++j) {
        const double measured =
            j < result.PeriodRates.size() ? result.PeriodRates[j] : std::nan("");
        text += "  " + std::to_string(j + 1) + ": " + shown(result.CorrectedPeriodRates[j]) + " (" +
                shown(measured) + ")";
    }
    return text;
}

// A request that did not succeed replaces the earlier result with an empty one. The reply does not
// carry the rates that were sent, so they are taken from the copy made by StartRequest, which must
// have run for this request.
void TDeconvolutionPresenter::TakeResult(bool done, TDeconvolutionResult result) {
    Result = done ? std::move(result) : TDeconvolutionResult{};
    if (!Result.Empty() && Result.PeriodRates.empty()) {
        Result.PeriodRates = RequestedRates_;
    }
}

namespace {

// The arrays of a result, by their names in the kept state.
using TResultArray = std::vector<double> TDeconvolutionResult::*;
// StateJson and RestoreState both walk this table, so an array added here is written and read
// without further code. RestoreState demands every name, so states kept before such an addition
// would be refused.
constexpr std::pair<const char*, TResultArray> kStateArrays[] = {
    {"t", &TDeconvolutionResult::MeasuredTimes},
    {"p", &TDeconvolutionResult::MeasuredPressures},
    {"Tp", &TDeconvolutionResult::Tp},
    {"q", &TDeconvolutionResult::q},
    {"Tq", &TDeconvolutionResult::Tq},
    {"tta", &TDeconvolutionResult::tta},
    {"cp", &TDeconvolutionResult::cp},
    {"pr", &TDeconvolutionResult::pr},
    {"dpr", &TDeconvolutionResult::dpr},
    {"qperiod", &TDeconvolutionResult::PeriodRates},
    {"qc", &TDeconvolutionResult::CorrectedPeriodRates}};

// A number of a kept state (null: not a number); none for anything else.
std::optional<double> StateNumber(const TJson& v) {
    if (v.is_number()) {
        return v.get<double>();
    }
    if (v.is_null()) {
        return std::nan("");
    }
    return std::nullopt;
}

// JSON has no NaN or infinity, so both are written as null, and StateNumber reads either back as
// NaN.
TJson StateValue(double v) {
    return std::isfinite(v) ? TJson(v) : TJson(nullptr);
}

} // namespace

// Gives an empty text when there is no result. The chosen periods, known pressure and weights are
// those of the moment of saving, while "deconvolved" and "requestedPi" are those of the request;
// unset optionals become null.
std::string TDeconvolutionPresenter::StateJson() const {
    if (Result.Empty()) {
        return {};
    }
    TJson state = TJson::object();
    for (const auto& [name, member] : kStateArrays) {
        TJson values = TJson::array();
        for (double v : Result.*member) {
            values.push_back(StateValue(v));
        }
        state[name] = std::move(values);
    }
    state["pi"] = StateValue(Result.InitialPressure);
    state["qref"] = StateValue(Result.ReferenceRate);
    state["misfit"] = StateValue(Result.Misfit);
    state["noise"] = StateValue(Result.Noise);
    state["held"] = Result.HeldPeriod;
    state["periods"] = ChosenPeriods;
    state["deconvolved"] = RequestedPeriods_;
    state["knownPi"] = KnownInitialPressure ? StateValue(*KnownInitialPressure) : TJson(nullptr);
    state["requestedPi"] = RequestedPi_;
    state["z1"] = Settings.RateWeight ? StateValue(*Settings.RateWeight) : TJson(nullptr);
    state["z2"] = Settings.CurvatureWeight ? StateValue(*Settings.CurvatureWeight) : TJson(nullptr);
    state["h"] = Settings.Iterations ? StateValue(*Settings.Iterations) : TJson(nullptr);
    return state.dump();
}

// Assigns members only after the whole text has been checked, so a refused state changes nothing.
// Rates must already be filled, since the chosen periods are checked against its rows, and a later
// FillTables would clear them again.
bool TDeconvolutionPresenter::RestoreState(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and is refused below.
    const TJson state = TJson::parse(text, nullptr, false);
    if (!state.is_object()) {
        return false;
    }
    TDeconvolutionResult r;
    for (const auto& [name, member] : kStateArrays) {
        const auto found = state.find(name);
        if (found == state.end() || !found->is_array()) {
            return false;
        }
        for (const TJson& v : *found) {
            const std::optional<double> x = StateNumber(v);
            if (!x) {
                return false;
            }
            (r.*member).push_back(*x);
        }
    }
    const std::size_t n = r.MeasuredTimes.size(), k = r.tta.size();
    // Repeats the length rules of ReadDeconvolutionReply and adds one: measured and corrected
    // period rates must match in number.
    if (r.MeasuredPressures.size() != n || r.Tp.size() != n || r.q.size() != n ||
        r.Tq.size() != n || k < 2 || r.cp.size() != k || r.pr.size() != k || r.dpr.size() != k ||
        r.PeriodRates.size() != r.CorrectedPeriodRates.size()) {
        return false;
    }
    // Separates two cases: no value means the key is missing or has a wrong type, which refuses
    // the state, while NaN stands for a stored null, which is accepted.
    const auto number = [&state](const char* key) -> std::optional<double> {
        const auto found = state.find(key);
        return found == state.end() ? std::nullopt : StateNumber(*found);
    };
    const std::optional<double> pi = number("pi"), qref = number("qref"), misfit = number("misfit"),
                                noise = number("noise"), known = number("knownPi"),
                                z1 = number("z1"), z2 = number("z2"), h = number("h");
    const auto held = state.find("held");
    const auto deconvolved = state.find("deconvolved");
    const auto requestedPi = state.find("requestedPi");
    const auto periods = state.find("periods");
    if (!pi || !qref || !misfit || !noise || !known || !z1 || !z2 || !h || held == state.end() ||
        !held->is_number_integer() || deconvolved == state.end() ||
        !deconvolved->is_number_integer() || requestedPi == state.end() ||
        !requestedPi->is_boolean() || periods == state.end() || !periods->is_array()) {
        return false;
    }
    std::vector<int> chosen;
    for (const TJson& v : *periods) {
        // Period numbers count from 1, so with 4 rate rows the values 1 to 4 pass. The comparison
        // in long long comes before the narrowing to int.
        if (!v.is_number_integer() || v.get<long long>() < 1 ||
            v.get<long long>() > static_cast<long long>(Rates.size())) {
            return false;
        }
        chosen.push_back(v.get<int>());
    }
    r.InitialPressure = *pi;
    r.ReferenceRate = *qref;
    r.Misfit = *misfit;
    r.Noise = *noise;
    r.HeldPeriod = std::max(0, held->get<int>());
    Result = std::move(r);
    ChosenPeriods = std::move(chosen);
    // Turns the NaN that stands for null back into an unset value, undoing what StateJson wrote.
    const auto optional = [](double v) {
        return std::isfinite(v) ? std::optional(v) : std::nullopt;
    };
    KnownInitialPressure = optional(*known);
    Settings = {optional(*z1), optional(*z2), optional(*h)};
    RequestedPeriods_ = deconvolved->get<int>();
    RequestedPi_ = requestedPi->get<bool>();
    // Puts the request's copies in step with the restored result, so that Notes judges it as it
    // did before saving.
    RequestedRates_ = Result.PeriodRates;
    return true;
}

TDeconvolutionWorker::TDeconvolutionWorker(TdmModel& model, std::filesystem::path stopMarker,
                                           std::function<void(int)> busy)
    : Model_(model), StopMarker_(std::move(stopMarker)), Busy_(std::move(busy)) {}

// The thread uses this object, and destroying a joinable std::thread ends the program, so it has
// to be joined. Asking for a stop first shortens the wait.
TDeconvolutionWorker::~TDeconvolutionWorker() {
    Stop();
    Wait();
}

// Returns false while a request is running. The pressure points are copied before the thread
// starts, so the record need not outlive the call. Both finished and the closing Busy_(-1) run on
// the worker thread; calling Start or Wait from there would make the thread join itself.
bool TDeconvolutionWorker::Start(TJson basicPar, const TTestDataRecord& pressureHistory,
                                 TFinished finished) {
    if (Running_.load()) {
        return false;
    }
    Wait(); // the thread of an earlier request that has ended
    const std::size_t n = RecordCount(pressureHistory);
    std::vector<double> t = Points(pressureHistory.Time, n);
    std::vector<double> p = Points(pressureHistory.Value, n);
    // Cleared before Running_ is set: Stop acts only while Running_ is true, so a stop asked for
    // from then on is not wiped out.
    Stop_.store(false);
    Running_.store(true);
    if (Busy_) {
        Busy_(+1);
    }
    try {
        Thread_ = std::thread([this, basicPar = std::move(basicPar), t = std::move(t),
                               p = std::move(p), finished = std::move(finished)]() mutable {
            TDeconvolutionOutcome outcome = Run(basicPar, std::move(t), std::move(p));
            // Set before the callback, so finished already sees the worker as no longer running.
            Running_.store(false);
            // An exception that left the thread function would end the program. Catching it here
            // also lets the Busy_(-1) below balance the +1.
            try {
                if (finished) {
                    finished(std::move(outcome));
                }
            } catch (...) {
                LogCaughtError("The deconvolution's completion callback");
            }
            if (Busy_) {
                Busy_(-1);
            }
        });
    } catch (...) {
        // The thread did not start, so nothing else would undo the flag and the busy count.
        Running_.store(false);
        if (Busy_) {
            Busy_(-1);
        }
        throw;
    }
    return true;
}

// Does the work of one request on the worker thread and reports failures derived from
// std::exception, or of any other type, as an outcome instead of letting them out. The stop flag
// is tested both before the call and after it.
TDeconvolutionOutcome TDeconvolutionWorker::Run(const TJson& basicPar, std::vector<double> t,
                                                std::vector<double> p) {
    TDeconvolutionOutcome outcome;
    const auto stopped = [&outcome] {
        outcome.Stopped = true;
        outcome.Message =
            DeconvolutionFailureMessage(static_cast<long long>(TDeconvolutionCode::Stopped), {});
        return outcome;
    };
    try {
        {
            // The module runs while the marker exists; a Stop before this point
            // keeps the request from being sent at all.
            std::lock_guard<std::mutex> lock(Mutex_);
            // The test and the creation of the marker share the lock with Stop. Otherwise a Stop
            // could delete the marker between the two steps, and the marker created afterwards
            // would let the module run on.
            if (Stop_.load()) {
                return stopped();
            }
            CreateStopMarker(StopMarker_);
        }
        std::string answer;
        std::string error;
        const bool answered = Model_.CallSingleDeconvo(basicPar, answer, &error);
        // A stop takes precedence over an answer or error that has arrived meanwhile, so the user
        // is told of the stop and not of a failure it caused.
        if (Stop_.load()) {
            return stopped();
        }
        if (!answered) {
            outcome.Message = DeconvolutionFailureMessage(std::nullopt, error);
            return outcome;
        }
        outcome.Done = ReadDeconvolutionReply(answer, t, p, outcome.Result, outcome.Message);
        // The module can report a stop by its own code even when Stop_ is not set; that counts as
        // stopped too.
        outcome.Stopped = !outcome.Done && outcome.Message.TextKey == kStopped;
    } catch (const std::exception& e) {
        outcome.Done = false;
        outcome.Message = DeconvolutionFailureMessage(
            std::nullopt, TellPythonFailure(TPythonFailure::Failed, "Python 模块 DE 的请求失败",
                                            e.what(), Model_.LogFileName()));
    } catch (...) {
        outcome.Done = false;
        outcome.Message = DeconvolutionFailureMessage(std::nullopt, {});
    }
    return outcome;
}

// Asks for the end and returns at once; Wait does the waiting. Nothing happens when no request is
// running, so a stray call cannot affect the next one.
void TDeconvolutionWorker::Stop() {
    std::lock_guard<std::mutex> lock(Mutex_);
    if (Running_.load()) {
        Stop_.store(true);
        DeleteStopMarker(StopMarker_);
    }
}

// Blocks until the thread has ended, its callbacks included. Without a thread, or after an earlier
// join, it returns immediately.
void TDeconvolutionWorker::Wait() {
    if (Thread_.joinable()) {
        Thread_.join();
    }
}

} // namespace tavix
