/*
 * Prepares a rate schedule, runs a well test design on it natively or through a Python module, and
 * turns the outcome into a pressure history. Schedule rows become a record that feeds either
 * RunNativeDesign or the JSON builders, whose output RunPythonDesign sends and ReadDesignReply
 * checks on its return. The records count from 1: element 0 of Time and Value is a filler, and
 * Count is the last index in use. TDesignWorker runs one job at a time on a thread of its own and
 * reports through a callback on that thread.
 */
#include "tavix/design/WellDesign.h"

#include "tavix/core/CaughtErrors.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/matching/PythonMatching.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/Superposition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace tavix {

namespace {

// The number of points that can really be read: Count, cut down to what both arrays hold after the
// filler. A Count of 5 with 4 times and 6 values gives 3, and empty arrays give 0, so loops from 1
// to this number stay in bounds.
int RecordCount(const TTestDataRecord& r) {
    const int n =
        std::min<int>(r.Count, static_cast<int>(std::min(r.Time.size(), r.Value.size())) - 1);
    return std::max(n, 0);
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

std::string Padded(std::string s) {
    if (s.size() < 15) {
        s.append(15 - s.size(), ' ');
    }
    return s;
}

std::string CellText(double v) {
    std::ostringstream o;
    o.precision(6);
    o << std::fixed << v;
    return o.str();
}

} // namespace

// The design's own history is used as soon as it has one readable point, otherwise the plain rate
// history. The pressures start at 0.
std::vector<TScheduleRow> LoadSchedule(const TAnalysisDataManager& data) {
    const TTestDataRecord& source =
        RecordCount(data.DWRateHistory) >= 1 ? data.DWRateHistory : data.RateHistory;
    std::vector<TScheduleRow> rows;
    for (int i = 1; i <= RecordCount(source); ++i) {
        rows.push_back({std::to_string(i), source.Time[i], source.Value[i], 0});
    }
    return rows;
}

// Sorts the caller's rows in place and marks repeated times. Times 0, 5, 5 become "1", "2" and "!
// 3". The sort is stable, so of two equal times the one that stood first keeps the plain number.
void CheckSchedule(std::vector<TScheduleRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TScheduleRow& a, const TScheduleRow& b) { return a.Time < b.Time; });
    // The start value just has to differ from the first row's time, so that this row is not taken
    // for a repeat.
    double previous = -100000;
    int n = 1;
    for (TScheduleRow& row : rows) {
        if (row.Time != previous) {
            row.Number = std::to_string(n);
            previous = row.Time;
        } else {
            row.Number = "! " + std::to_string(n);
        }
        ++n;
    }
}

// Not a pure test: the rows come back sorted and renumbered. The exclamation mark set by
// CheckSchedule is the sole sign of an invalid row, so the two must agree on it. An empty schedule
// counts as valid.
bool ScheduleIsValid(std::vector<TScheduleRow>& rows) {
    CheckSchedule(rows);
    return std::none_of(rows.begin(), rows.end(), [](const TScheduleRow& r) {
        return r.Number.find('!') != std::string::npos;
    });
}

std::string ExportSchedule(const std::vector<TScheduleRow>& rows,
                           const std::vector<std::string>& captions,
                           const std::string& initialPressureText, double initialPressure) {
    const auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The last cell is not padded. Trimming then removes the padding that an empty last
            // cell leaves at the end, as in the initial pressure line.
            text += i + 1 < cells.size() ? Padded(cells[i]) : cells[i];
        }
        return Trimmed(text) + "\n";
    };
    std::string out = line(captions);
    for (const TScheduleRow& r : rows) {
        out += line({CellText(r.Time), CellText(r.Rate), CellText(r.Pressure)});
    }
    // Up to 15 significant digits without trailing zeros, unlike the six fixed decimals of the
    // rows above.
    std::ostringstream pi;
    pi.precision(15);
    pi << initialPressure;
    out += line({initialPressureText, pi.str(), ""});
    return out;
}

TTestDataRecord ScheduleRecord(const std::vector<TScheduleRow>& rows) {
    // A copy is sorted, so the caller's rows keep their order and numbers.
    std::vector<TScheduleRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TScheduleRow& a, const TScheduleRow& b) { return a.Time < b.Time; });
    TTestDataRecord r;
    r.Count = static_cast<int>(sorted.size());
    // The filler at index 0; two rows give arrays of three elements and a Count of 2.
    r.Time.assign(1, 0.0);
    r.Value.assign(1, 0.0);
    for (const TScheduleRow& row : sorted) {
        r.Time.push_back(row.Time);
        r.Value.push_back(row.Rate);
    }
    return r;
}

// Takes down the values and bounds under each parameter's code, which is what RestoreDesignParams
// matches on.
TDesignParamMemory RememberDesignParams(const TModel& model) {
    TDesignParamMemory memory;
    for (const auto& p : model.Params) {
        memory.push_back({p->Code, p->Value, p->MinValue, p->MaxValue, p->MatchValue});
    }
    return memory;
}

// Matching by code instead of position lets the model's list change in between. A parameter whose
// code was not remembered stays as it is.
void RestoreDesignParams(TModel& model, const TDesignParamMemory& memory) {
    for (auto& p : model.Params) {
        for (const TDesignParamRecord& r : memory) {
            if (r.Code == p->Code) {
                p->MatchValue = r.Match;
                p->Value = r.Value;
                p->MinValue = r.Lower;
                p->MaxValue = r.Upper;
            }
        }
    }
}

bool IsMultiStageFracturedCode(std::string_view modelCode) {
    return IsMultiStageFracWellCode(modelCode);
}

TJson DesignBasicPar(const TModel& model, const TWellDataRecord& well,
                     const TBaseDataManager& base) {
    TPythonMatchData data;
    // Without this parameter the fracture count keeps the default of the match data.
    if (const TParam* count = base.BaseParams.FindByCode("41.8")) {
        data.FractureCount = count->Value;
    }
    data.Dyxf.assign(base.FractureSpacings.begin(), base.FractureSpacings.end());
    data.Xf.assign(base.FractureHalfLengths.begin(), base.FractureHalfLengths.end());
    data.Kfwf.assign(base.FractureConductivities.begin(), base.FractureConductivities.end());
    return BuildBasicPar(model, well, data);
}

TJson DesignDataPar(const TTestDataRecord& schedule) {
    const int n = RecordCount(schedule);
    std::vector<double> times, rates;
    // The first row supplies just the time origin; its rate is not sent. Rows at 10, 15 and 40
    // give the times 5 and 30 with the rates of the second and third rows, so there is one period
    // fewer than rows. ReadDesignReply adds the origin back.
    for (int i = 2; i <= n; ++i) {
        times.push_back(schedule.Time[i] - schedule.Time[1]);
        rates.push_back(schedule.Value[i]);
    }
    return {{"t", TJson::array()},
            {"p", TJson::array()},
            {"Flow_Period_Time", times},
            {"Flow_Period_Rate", rates},
            {"Flow_Period_Selected", 0}};
}

TJson DesignFitPar(const TModel& model, double initialPressure) {
    std::vector<double> x0, lb, ub;
    // The last parameter is left out: it is the initial pressure, which is sent separately as
    // Fit_Pinitial. Writing i + 1 also keeps the loop from running on an empty list.
    for (int i = 0; i + 1 < model.Params.Count(); ++i) {
        const TParam& p = model.Params[i];
        // One factor serves the start value and both bounds, so the start keeps its place between
        // them.
        const double f = PythonModelUnitFactor(p); // the module's units (k in mD)
        x0.push_back(f * p.Value);
        lb.push_back(f * p.MinValue);
        ub.push_back(f * p.MaxValue);
    }
    return {{"Filtration", 15}, {"Fit_x0", x0},        {"Fit_Lb", lb},
            {"Fit_Ub", ub},     {"mintime", {0.0001}}, {"Fit_Pinitial", {initialPressure}}};
}

// Checks the whole reply before handing anything out: any failure returns nothing and, if error is
// set, a reason. t1 is the first schedule time, to which the reply's times are relative.
std::optional<TDesignResult> ReadDesignReply(const std::string& text, int periodCount, double t1,
                                             double initialPressure, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (!std::isfinite(initialPressure)) {
        return fail("no initial pressure to start the history from");
    }
    const std::optional<TJson> reply = ParseJsonText(text);
    if (!reply || !reply->is_object()) {
        return fail("the reply is no JSON object");
    }
    const std::optional<long long> code = JsonMessageCode(*reply);
    // A reply without a message code is refused just like one with a code other than 0.
    if (!code || *code != 0) {
        const auto m = reply->find("message");
        return fail(m != reply->end() && m->is_string() ? m->get<std::string>()
                                                        : std::string("messagecode"));
    }
    const auto ts = reply->find("Lts4Pressure");
    const auto ps = reply->find("Lps4Pressure");
    // Surplus periods in the reply are accepted and ignored; too few are refused, since the loop
    // below indexes up to periodCount.
    if (ts == reply->end() || ps == reply->end() || !ts->is_array() || !ps->is_array() ||
        static_cast<int>(ts->size()) < periodCount || static_cast<int>(ps->size()) < periodCount) {
        return fail("Lts4Pressure / Lps4Pressure: fewer periods than the schedule has");
    }
    TDesignResult result;
    result.Python = true;
    result.InitialPressure = initialPressure;
    // Nothing flows before the first schedule time: the history starts there at
    // the initial pressure, and the module's nodes follow.
    result.History.Time = {0.0, t1};
    result.History.Value = {0.0, initialPressure};
    for (int k = 0; k < periodCount; ++k) {
        std::vector<double> t = JsonNumberArray((*ts)[k]);
        std::vector<double> p = JsonNumberArray((*ps)[k]);
        // An empty period is refused as well. RowPressures relies on that when it takes the last
        // pressure of each period.
        if (t.empty() || t.size() != p.size()) {
            return fail("period " + std::to_string(k + 1) + ": the times and pressures differ");
        }
        for (std::size_t j = 0; j < t.size(); ++j) {
            if (!std::isfinite(t[j]) || !std::isfinite(p[j])) {
                return fail("period " + std::to_string(k + 1) + ": a value is missing (null)");
            }
            // With t1 = 10 a node at 2.5 is placed at 12.5 in the history. The per-period arrays
            // stored below keep the relative times.
            result.History.Time.push_back(t[j] + t1);
            result.History.Value.push_back(p[j]);
        }
        result.PeriodTimes.push_back(std::move(t));
        result.PeriodPressures.push_back(std::move(p));
    }
    // The filler is not counted: one period of three nodes makes five elements and a Count of 4.
    result.History.Count = static_cast<int>(result.History.Time.size()) - 1;
    const auto w = reply->find("WYCYYCPar");
    if (w != reply->end() && w->is_object()) {
        // A factor missing from the object becomes 1, which leaves a product unchanged.
        result.C0t = JsonNumber(*w, "C0t").value_or(1.0);
        result.C0p = JsonNumber(*w, "C0p").value_or(1.0);
    }
    return result;
}

// Pairs the parameters by position up to the shorter list and does not compare codes, so both
// models must hold them in the same order.
void CopyFitParams(const TModel& from, TModel& to) {
    for (int i = 0; i < std::min(from.Params.Count(), to.Params.Count()); ++i) {
        const TParam& a = from.Params[i];
        TParam& b = to.Params[i];
        b.Value = a.Value;
        b.MatchValue = a.MatchValue;
        b.MinValue = a.MinValue;
        b.MaxValue = a.MaxValue;
    }
}

// Changes the model it is given, so the caller passes a copy.
TDesignResult RunNativeDesign(TModel& copy, const TWellDataRecord& well,
                              const TTestDataRecord& schedule, const TMPDataRecord* pseudoTable) {
    copy.ToDimensionless(well);
    // The initial pressure is the last parameter, the same convention DesignFitPar follows.
    TParam* pi = copy.Params.Count() > 0 ? &copy.Params[copy.Params.Count() - 1] : nullptr;
    const bool pseudo = pseudoTable && pseudoTable->Count > 0 && pi;
    if (pseudo) {
        // The simulation then starts from a pseudo-pressure and its whole history comes out on
        // that scale.
        pi->MatchValue = PseudoPressureAt(*pseudoTable, pi->MatchValue);
        pi->Value = pi->MatchValue;
    }
    TDesignResult result;
    result.History = SimulatePressureHistory(copy, well, schedule);
    if (pseudo) {
        // Back to the pressure scale through the same curve the pressures
        // were read on.
        for (std::size_t i = 1; i < result.History.Value.size(); ++i) {
            result.History.Value[i] =
                PressureAtPseudoPressure(*pseudoTable, result.History.Value[i]);
        }
    }
    return result;
}

// Finds one pressure per schedule row. Row 1 gets the first point of the history, later rows the
// pressure at the end of the period before them. Without a history the result is empty, not filled
// with zeros.
std::vector<double> RowPressures(const TDesignResult& result, int rowCount) {
    std::vector<double> out;
    const int count = RecordCount(result.History);
    if (count == 0) {
        return out;
    }
    for (int r = 1; r <= rowCount; ++r) {
        if (r == 1) {
            out.push_back(result.History.Value[1]);
        } else if (result.Python) {
            const auto& periods = result.PeriodPressures;
            if (r - 2 < static_cast<int>(periods.size())) {
                // Row 2 belongs to period 0, hence the shift by two.
                out.push_back(periods[r - 2].back());
            } else {
                out.push_back(result.History.Value[count]);
            }
        } else {
            // The native history is read as 100 points per schedule step after the first point:
            // row 2 takes index 101, row 3 index 201. The index is cut to the last point, so a
            // shorter history is not overrun.
            const int k = (r - 1) * 100 + 1;
            out.push_back(result.History.Value[std::min(k, count)]);
        }
    }
    return out;
}

std::pair<double, double> DesignPressureExtent(const TTestDataRecord& history) {
    const int n = RecordCount(history);
    double lo = 0, hi = 0;
    for (int i = 1; i <= n; ++i) {
        const double p = history.Value[i];
        // The first point sets both limits; starting from 0 would hold the lower one at 0 for
        // positive pressures. Afterwards they are clipped: 12 to 35 stays as it is, while -3 to
        // 1500 becomes 0.0001 to 1000.
        lo = i == 1 ? p : std::min(lo, p);
        hi = i == 1 ? p : std::max(hi, p);
    }
    if (lo < 0.0001) {
        lo = 0.0001;
    }
    if (hi > 1000 || hi < 0) {
        hi = 1000;
    }
    return {lo, hi};
}

// The thread uses this object, and destroying a joinable std::thread ends the program, so the
// destructor blocks until the job has returned. A job that does not look at the stop flag delays
// it for its full length.
TDesignWorker::~TDesignWorker() {
    Stop();
    Wait();
}

bool TDesignWorker::Start(TRun run, TFinished finished) {
    if (Running_.load()) {
        return false;
    }
    // Joins the thread of an earlier, finished job, because assigning to a joinable std::thread
    // ends the program. The stop flag is reset after that, so the old thread cannot see it cleared
    // too early.
    Wait();
    Stop_.store(false);
    // Set before the thread exists. Set afterwards, it could overwrite the false that a very short
    // job has already stored.
    Running_.store(true);
    try {
        Thread_ = std::thread([this, run = std::move(run), finished = std::move(finished)] {
            TDesignOutcome outcome;
            try {
                outcome = run(Stop_);
            } catch (const std::exception& e) {
                outcome.Result.reset();
                outcome.Error = e.what();
            }
            // A stop asked for while the job was finishing still discards its result, so the
            // callback does not receive one the user has given up.
            if (Stop_.load()) {
                outcome.Result.reset();
                outcome.Stopped = true;
            }
            // Cleared before the callback, which therefore finds the worker no longer marked as
            // running.
            Running_.store(false);
            if (finished) {
                try {
                    finished(std::move(outcome));
                } catch (...) {
                    // An exception that left the thread function would end the program, so it is
                    // logged here instead.
                    LogCaughtError("The well design's completion callback");
                }
            }
        });
    } catch (...) {
        // Creating a thread can throw when the system has none to give. Without this reset, later
        // starts would be refused.
        Running_.store(false);
        return false;
    }
    return true;
}

void TDesignWorker::Wait() {
    // A thread cannot join itself, so a call made from within the callback returns at once.
    if (Thread_.joinable() && Thread_.get_id() != std::this_thread::get_id()) {
        Thread_.join();
    }
}

TDesignOutcome RunPythonDesign(TdmModel& python, const std::string& modelId, bool numerical,
                               const TJson& dataPar, const TJson& fitPar, const TJson& basicPar,
                               int periodCount, double t1, const std::atomic<bool>& stop) {
    TDesignOutcome outcome;
    std::string answer, error;
    const bool answered =
        numerical
            ? python.CallZOZIStartWellTestDesign(modelId, dataPar, fitPar, basicPar, answer, &error)
            : python.CallWTMStartWellTestDesign(modelId, dataPar, fitPar, basicPar, answer, &error);
    // The stop flag is not handed to the module call, so it takes effect once the call has
    // returned, and the answer is then dropped unread.
    if (stop.load()) {
        outcome.Stopped = true;
        return outcome;
    }
    if (!answered || answer.empty()) {
        outcome.Error = error;
        return outcome;
    }
    std::string why;
    // The initial pressure the module was sent is the history's first point.
    const std::vector<double> pi = JsonNumberArray(fitPar, "Fit_Pinitial");
    // A missing initial pressure is passed on as NaN, which ReadDesignReply refuses with a reason
    // of its own.
    outcome.Result =
        ReadDesignReply(answer, periodCount, t1,
                        pi.empty() ? std::numeric_limits<double>::quiet_NaN() : pi.front(), &why);
    if (!outcome.Result) {
        // The module's own words stay in the log; the user reads the program's.
        outcome.Error =
            TellPythonFailure(ReplyFailureKind(answer), "Python 模块的试井设计答复没有结果", why,
                              python.LogFileName());
    }
    // The flag is looked at again to save the additional module request for the plots when the
    // user has stopped meanwhile.
    if (outcome.Result && !stop.load()) {
        // The first period's plots come from the coordinate transformation.
        std::string plotsError;
        // The 0 selects the first period. The error text stays local, so trouble with the plots
        // does not turn a good design result into a failure.
        outcome.Plots =
            PythonPeriodPlots(python, *outcome.Result, JsonNumberArray(dataPar, "Flow_Period_Time"),
                              JsonNumberArray(dataPar, "Flow_Period_Rate"), 0, &plotsError);
    }
    return outcome;
}

} // namespace tavix
