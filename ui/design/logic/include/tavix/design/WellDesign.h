#pragma once
// The well-test design without widgets: the schedule table (load, check, export),
// the parameters remembered between designs, the design run on either road and
// the pressures it gives each schedule row, and the worker the window runs it on.
//
// A schedule is rows of time (h) and rate (m3/d); after sorting by time the first
// row is the design's time origin and each later row ends one flow period at its
// rate. The native road simulates the pressure history of a copy of the model
// (the caller's model is never changed); the Python road sends the design request
// of the model's identifier and reads each period's pressures from the reply's
// own arrays.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/design/DesignPeriod.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavix {

class TAnalysisDataManager;
class TBaseDataManager;
class TModel;
class TdmModel;
struct TMPDataRecord;

struct TScheduleRow {
    std::string Number;  // "1", "! 2" for a repeated time, "!-1" for a row just inserted
    double Time = 0;     // h
    double Rate = 0;     // m3/d
    double Pressure = 0; // MPa, written by a design
    bool operator==(const TScheduleRow&) const = default;
};

// The design rate history when it holds a point, else the rate history; pressure 0.
std::vector<TScheduleRow> LoadSchedule(const TAnalysisDataManager& data);
// Sorts the rows by time (stable) and numbers them from 1; a row whose time
// equals the row before gets "! " and its number.
void CheckSchedule(std::vector<TScheduleRow>& rows);
// CheckSchedule, then whether no row is marked (true for no rows).
bool ScheduleIsValid(std::vector<TScheduleRow>& rows);
// The export text: a title line of the time, rate and pressure captions, one line
// per row and a last line of initialPressureText and the initial pressure, each
// cell but the last padded to 15 characters, lines trimmed: r + 2 lines.
std::string ExportSchedule(const std::vector<TScheduleRow>& rows,
                           const std::vector<std::string>& captions,
                           const std::string& initialPressureText, double initialPressure);
// The rows (sorted by time) as a rate history from index 1.
TTestDataRecord ScheduleRecord(const std::vector<TScheduleRow>& rows);

// What a design keeps of each fit parameter, for the next design window.
struct TDesignParamRecord {
    std::string Code;
    double Value = 0, Lower = 0, Upper = 0, Match = 0;
};
using TDesignParamMemory = std::vector<TDesignParamRecord>;
TDesignParamMemory RememberDesignParams(const TModel& model);
// Each fit parameter of a code in the memory takes the record's values.
void RestoreDesignParams(TModel& model, const TDesignParamMemory& memory);

// The fracture count of a multi-stage fractured horizontal well ("41.8"), 0 when
// missing; the rates sent are the schedule's divided by it.
bool IsMultiStageFracturedCode(std::string_view modelCode);

// The three sets of the design request.
TJson DesignBasicPar(const TModel& model, const TWellDataRecord& well,
                     const TBaseDataManager& base);
TJson DesignDataPar(const TTestDataRecord& schedule);
TJson DesignFitPar(const TModel& model, double initialPressure);

// A design: the pressure history from index 1 (Count points, the first at the
// first schedule time) and, for a Python design, each period's own times (from
// the first schedule time) and pressures as the reply gives them, with the
// reply's C0t and C0p and the initial pressure the design was sent.
struct TDesignResult {
    TTestDataRecord History;
    std::vector<std::vector<double>> PeriodTimes, PeriodPressures;
    double C0t = 1, C0p = 1;
    double InitialPressure = 0; // MPa, the pressure at the first schedule time
    bool Python = false;
};

// Reads a design reply for a schedule of periodCount periods starting at t1 with
// the initial pressure initialPressure (MPa); a failure code (its "message"), a
// missing or short period array, a null or a time/pressure count mismatch gives
// nothing and the reason in *error. The module's nodes of a period start a
// little after the period's start (its mintime), so the history is given its
// first point here: the initial pressure at t1, before any rate has flowed.
std::optional<TDesignResult> ReadDesignReply(const std::string& text, int periodCount, double t1,
                                             double initialPressure, std::string* error);

// The native design on the model copy: its storage and skin made dimensionless,
// the initial pressure converted to pseudo-pressure when pseudoTable is given (the
// copy only), the history simulated and its pressures converted back.
TDesignResult RunNativeDesign(TModel& copy, const TWellDataRecord& well,
                              const TTestDataRecord& schedule, const TMPDataRecord* pseudoTable);
// Copies the fit parameters' values and bounds from one model onto another of the
// same code.
void CopyFitParams(const TModel& from, TModel& to);

// The pressure shown in each of rowCount rows, each at its row's time: the
// history's first point (the initial pressure) for row 1; for row R a native
// design's point at the row's time (100 points per period), a Python design's
// last point of period R - 1 (the node at the period's end).
std::vector<double> RowPressures(const TDesignResult& result, int rowCount);

// The pressure axis of the history plot: the smallest pressure raised to 0.0001,
// the largest replaced by 1000 when above 1000 or negative.
std::pair<double, double> DesignPressureExtent(const TTestDataRecord& history);

// The outcome of a run on the worker.
struct TDesignOutcome {
    std::optional<TDesignResult> Result;
    std::optional<TPeriodPlots> Plots; // a Python design's first period
    std::string Error;                 // why there is no result
    bool Stopped = false;
};

// Runs one design at a time on its own thread. Stop makes the run's outcome
// stopped (the result, when it comes, is dropped); Wait joins the thread. The
// window that owns the worker stops and waits for it before it closes; the
// destructor does the same.
class TDesignWorker {
public:
    using TRun = std::function<TDesignOutcome(const std::atomic<bool>& stop)>;
    using TFinished = std::function<void(TDesignOutcome)>;
    TDesignWorker() = default;
    ~TDesignWorker();
    TDesignWorker(const TDesignWorker&) = delete;
    TDesignWorker& operator=(const TDesignWorker&) = delete;

    // False (nothing started) while a run is going on. Finished is called on the
    // worker's thread.
    bool Start(TRun run, TFinished finished);
    bool Running() const { return Running_.load(); }
    void Stop() { Stop_.store(true); }
    void Wait();

private:
    std::thread Thread_;
    std::atomic<bool> Running_{false};
    std::atomic<bool> Stop_{false};
};

// The Python road as a worker run: the request sent through model, the reply read.
TDesignOutcome RunPythonDesign(TdmModel& python, const std::string& modelId, bool numerical,
                               const TJson& dataPar, const TJson& fitPar, const TJson& basicPar,
                               int periodCount, double t1, const std::atomic<bool>& stop);

} // namespace tavix
