#pragma once
// The logic of the deconvolution window (TfmDeconvolution) without widgets: the
// rate table with its observation wells, the fitting settings, the choice of the
// flow periods and of a known initial pressure, the request "DE" built from
// them, its reply read into the result arrays, and the worker that sends the
// request off the window's thread.
//
// The rate table has one row per flow period of the document (the period's end
// time in h and the active well's rate in m3/d) and one further column per
// observation well; the rate sent for a row is |active rate + sum of each
// observation well's rate times its influence coefficient|.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavix {

class TdmModel;

// A row of the list "观测井管理": the well's name and influence coefficient
// (empty while the cell is empty).
struct TObservationWell {
    std::string Name;
    std::optional<double> Influence;
};

// A row of the rate table: the time (h), the active well's rate and one rate per
// observation well, in the order of the wells. An empty cell holds nothing.
struct TDeconvolutionRateRow {
    std::optional<double> Time;
    std::optional<double> Rate;
    std::vector<std::optional<double>> WellRates;
};

// The three settings of the group "拟合参数": the rate-misfit weight z1
// ("流量修正系数"), the curvature weight z2 ("曲率修正系数") and the outer
// iterations h ("拟合次数"). Empty while the editor is empty.
struct TDeconvolutionSettings {
    std::optional<double> RateWeight = 0.1;
    std::optional<double> CurvatureWeight = 1.3;
    std::optional<double> Iterations = 3.0;
};

// The first empty cell: in the well list (columns 0 name, 1 coefficient) or in
// the rate table (0 time, 1 active rate, 2 + k the k-th well's rate).
struct TEmptyCell {
    enum TTable { Wells, Rates } Table = Wells;
    int Row = 0;
    int Column = 0;
};

// The result arrays of one run, from index 0. MeasuredTimes, MeasuredPressures,
// Tp, q and Tq have one value per point of the pressure history; tta, cp, pr and
// dpr one per time of the deconvolved response. Values the module left out are
// NaN.
struct TDeconvolutionResult {
    std::vector<double> MeasuredTimes;     // h
    std::vector<double> MeasuredPressures; // MPa
    std::vector<double> Tp;                // model pressure, MPa
    std::vector<double> tta;               // response times, h
    std::vector<double> cp;                // constant-rate pressure history, MPa
    std::vector<double> pr;                // pressure change, MPa
    std::vector<double> dpr;               // its log-derivative, MPa
    std::vector<double> q;                 // measured rate at each point, m3/d
    std::vector<double> Tq;                // corrected rate at each point, m3/d
    // Each flow period's rate as measured (the request's, observation wells
    // included) and as the deconvolution corrected it, m3/d; one per period.
    std::vector<double> PeriodRates, CorrectedPeriodRates;
    double InitialPressure = 0; // MPa
    // The rate the response is drawn for (the largest corrected rate, m3/d),
    // the root mean square misfit of the pressures deconvolved and the noise of
    // those pressures as the module estimated it from the data before the fit
    // (both MPa); NaN where the reply gives none.
    double ReferenceRate = 0;
    double Misfit = 0;
    double Noise = 0;
    // The flow period (from 1) whose rate was held at its measured value
    // because the rates had no misfit weight; 0 when none was.
    int HeldPeriod = 0;
    bool Empty() const { return tta.empty(); }
};

// A misfit more than this many times the noise the data show is a fit that does
// not hold (a rate history the pressures contradict, or rates held at meters
// that are off): the window says so.
inline constexpr double DeconvolutionMisfitLimit = 2.0;

// What the window says under a run's results, beside the reference rate and the
// misfit: each a key of MessageName.ini.
struct TDeconvolutionNotes {
    // The misfit is above DeconvolutionMisfitLimit times the noise.
    bool MisfitAboveNoise = false;
    // The initial pressure estimated while the pressures deconvolved lie in
    // one flow period (one period ticked, or the whole history of a record
    // that holds one period's pressures, such as a buildup alone): the late
    // response rests on that estimate, which one period cannot fix (Levitan's
    // matching needs two periods, or a known pressure).
    bool PiUndetermined = false;
    // A rate was held at its measured value (the rate-misfit weight was 0).
    bool RateHeld = false;
};
// The notes of a result for the request that gave it: periodsDeconvolved the
// flow periods whose pressures were deconvolved, knownPi whether the initial
// pressure was given.
TDeconvolutionNotes DeconvolutionNotesOf(const TDeconvolutionResult& result, int periodsDeconvolved,
                                         bool knownPi);

// Writes the deconvolved response to a text file in a unit system (the unit
// files' labels and factors, through the one conversion of values): a first
// line with the reference rate, a line of column titles and one line per
// response time: elapsed time, pressure change, its log-derivative and the
// constant-rate pressure; then, after an empty line, a line of titles and one
// line per flow period: its number, its rate as measured and as corrected. Titles in the language
// given. std::runtime_error when the file cannot be written or the result is empty.
void WriteDeconvolvedResponse(const std::filesystem::path& file, const TDeconvolutionResult& result,
                              const std::string& unitSystem, const std::string& language);

// The corrected rates of a result as the window shows them: a title with the
// rate unit of the unit system, then "1: corrected (measured)" for each flow
// period; empty without corrected rates.
std::string CorrectedRatesText(const TDeconvolutionResult& result, const std::string& unitSystem,
                               const std::string& language);

// A message of the window: keys of MessageName.ini and a detail (the module's
// own words), shown after the text when not empty.
struct TDeconvolutionMessage {
    std::string CaptionKey;
    std::string TextKey;
    std::string Detail;
};

// The reply codes of the module behind "DE".
enum class TDeconvolutionCode {
    Done = 0,
    BadRequest = 1,
    NoRateChange = 2,
    BadPeriod = 3,
    NoSolution = 4,
    Stopped = 5,
};

// The message for a reply code (any other code, or no reply: the calculation
// error of the window).
TDeconvolutionMessage DeconvolutionFailureMessage(std::optional<long long> code,
                                                  std::string detail);

// Reads a reply of the module for the pressure history (t, p) into result: true
// when it is a success with arrays of the lengths the module states; otherwise
// result is left as it was and message says why.
bool ReadDeconvolutionReply(std::string_view answer, const std::vector<double>& t,
                            const std::vector<double>& p, TDeconvolutionResult& result,
                            TDeconvolutionMessage& message);

class TDeconvolutionPresenter {
public:
    std::vector<TObservationWell> Wells;
    std::vector<TDeconvolutionRateRow> Rates;
    TDeconvolutionSettings Settings;
    // The flow periods deconvolved: rate-table rows from 1; empty for the whole
    // history.
    std::vector<int> ChosenPeriods;
    // A known initial pressure (MPa); none: estimated.
    std::optional<double> KnownInitialPressure;
    int FocusedWell = -1; // row of the focused well, -1 without one
    TDeconvolutionResult Result;

    // WMFillTables: one rate-table row per flow period from position 2 (the
    // record is used from index 1): time T[i] and rate Q[i]; no observation
    // well. The start of the first period is T[1].
    void FillTables(const TTestDataRecord& flowPeriods);
    double StartTime() const { return StartTime_; }

    // "观测井" followed by the smallest number from 1 that no well has.
    std::string NewWellName() const;
    // Position of the well in the list (ASCII letters compared without case),
    // -1 when absent.
    int IndexOfWell(std::string_view name) const;
    // The coefficient of the first well of that name; 1 when none (or when its
    // cell is empty).
    double InfluenceOf(std::string_view name) const;
    // Button2Click: a well named NewWellName with coefficient 1, focused, and a
    // rate column holding 0 in every row.
    void AddObservationWell();
    // Button3Click: removes the focused well and its rate column.
    void RemoveObservationWell();

    // |active rate + sum of well rate x InfluenceOf(well)| per row (an empty
    // cell counts 0).
    std::vector<double> EffectiveRates() const;
    // The first empty cell of the well list, then of the rate table, row by row.
    std::optional<TEmptyCell> CheckCells() const;
    // What keeps a run from starting: an empty setting ("请填写有效数值！",
    // focus: 0 z1, 1 z2, 2 h, returned in emptySetting) or an empty cell.
    std::optional<TDeconvolutionMessage> CheckInputs(int& emptySetting,
                                                     std::optional<TEmptyCell>& emptyCell) const;

    // BasicPar of the request for a pressure history (used from index 1):
    // "t", "p", "qt", "qd" (EffectiveRates), "z1", "z2", "h" (an integer when
    // whole), "t0", and "periods" and "pi" when chosen.
    TJson BasicPar(const TTestDataRecord& pressureHistory) const;
    // BasicPar for a run that starts now: the choices it was made with are
    // kept for the notes of its result.
    TJson StartRequest(const TTestDataRecord& pressureHistory);
    // The notes of the result shown, for the request that gave it.
    TDeconvolutionNotes Notes() const;
    // The flow periods whose pressures a request deconvolves: the periods
    // chosen, else those of the whole history that hold at least three
    // pressures (as many as the module asks of a period chosen); a period runs
    // over (start, end], the first from StartTime.
    int PeriodsDeconvolved(const TTestDataRecord& pressureHistory) const;

    // Takes a finished run's outcome: the result on success; otherwise the
    // result is cleared, so that the plots show nothing stale.
    void TakeResult(bool done, TDeconvolutionResult result);

    // The run shown as the document keeps it ("DeconvolutionJson"): its
    // result, the choices of the request it answered (the periods chosen and
    // deconvolved, the known pi) and the fitting settings; empty without one.
    std::string StateJson() const;
    // Takes back a state the document kept: true when the text is a whole
    // state (every array of numbers, the lengths agreeing, at least two
    // response times); otherwise nothing changes. The rate table stays as
    // FillTables made it.
    bool RestoreState(std::string_view text);

private:
    double StartTime_ = 0;
    std::vector<double> RequestedRates_;
    int RequestedPeriods_ = 0;
    bool RequestedPi_ = false;
};

// The outcome of one run of the worker.
struct TDeconvolutionOutcome {
    bool Done = false;
    bool Stopped = false;
    TDeconvolutionResult Result;
    TDeconvolutionMessage Message; // when not Done
};

// Sends one request at a time on its own thread (TCalThread). While a request
// runs the main data module's busy count is one higher; it is lowered in every
// case. Stop deletes the stop marker, so that the module ends the request at its
// next iteration. The window that owns the worker stops it and waits for it
// before it closes; the destructor does the same.
class TDeconvolutionWorker {
public:
    using TFinished = std::function<void(TDeconvolutionOutcome)>;
    // model: the road to Python; stopMarker: the marker the runner names to the
    // Python side; busy: raised and lowered around each request (may be null).
    TDeconvolutionWorker(TdmModel& model, std::filesystem::path stopMarker,
                         std::function<void(int)> busy);
    ~TDeconvolutionWorker();
    TDeconvolutionWorker(const TDeconvolutionWorker&) = delete;
    TDeconvolutionWorker& operator=(const TDeconvolutionWorker&) = delete;

    // Starts a request for the given BasicPar and pressure history (used from
    // index 1); a finished earlier request is released first. False (nothing
    // started) while a request runs. Finished is called on the worker's thread.
    bool Start(TJson basicPar, const TTestDataRecord& pressureHistory, TFinished finished);
    bool Running() const { return Running_.load(); }
    // Ends a running request at the module's next iteration; no result follows.
    void Stop();
    // Waits until the request has ended.
    void Wait();

private:
    TDeconvolutionOutcome Run(const TJson& basicPar, std::vector<double> t, std::vector<double> p);

    TdmModel& Model_;
    std::filesystem::path StopMarker_;
    std::function<void(int)> Busy_;
    std::thread Thread_;
    std::atomic<bool> Running_{false};
    std::atomic<bool> Stop_{false};
    std::mutex Mutex_; // orders Stop against the creation of the marker
};

} // namespace tavix
