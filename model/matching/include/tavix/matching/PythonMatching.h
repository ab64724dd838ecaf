#pragma once
// The road to the Python matching engines for a model that carries a Python
// model identifier: the DataPar, FitPar and BasicPar objects of the matching
// and forward-run requests, and the reply read and checked whole before
// anything of it is applied.
//
// Parameters that are not selected for fitting are pinned only in the
// request's copy (lower = upper = x0 = their value); the model keeps its
// bounds. The last fit parameter, the initial pressure, is never among Fit_x0,
// Fit_Lb and Fit_Ub.
//
// The engines minimise the same textbook residuals as the native engine when
// the request says "Obj_form": "textbook" (Objective.h); without the key they
// keep their own objective, as the other callers expect.

#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/matching/AutoMatch.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/matching/Objective.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TModel;
class TParam;
class TParamItems;
class TdmMain;

// Message keys of the texts shown for a failed Python match.
inline constexpr std::string_view kPythonMatchFailedKey = "message4030";   // 拟合算法出错...
inline constexpr std::string_view kPythonForwardFailedKey = "message4031"; // 模型出错...
inline constexpr std::string_view kPythonReplyRefusedKey = "message4032";  // the reply is refused
inline constexpr std::string_view kPythonFitStoppedKey = "message4033";    // stopped by the user
inline constexpr std::string_view kPythonFitNotDoneKey = "message4034";    // ended without success

// A reply that is not applied: MessageKey names the shown text; DetailKey,
// when set, the text of the solver's reason for ending, in the program's
// words; Detail adds what was wrong with the reply, or the solver's own words
// where the program has none for them.
class EPythonMatchReply : public std::runtime_error {
public:
    EPythonMatchReply(std::string_view key, std::string detail, std::string detailKey = {})
        : std::runtime_error(std::string(key) + ": " + detailKey + detail), MessageKey(key),
          Detail(std::move(detail)), DetailKey(std::move(detailKey)) {}
    std::string MessageKey;
    std::string Detail;
    std::string DetailKey;
};

// The message key of a fit's end as the engine's solver words it
// ("The maximum number of function evaluations is exceeded." and the like);
// "message7455" (the solver's reason, its own words following) for a text the
// program does not know.
std::string SolverEndKey(std::string_view solverText);

// What the requests carry besides the model: the record and the schedule.
struct TPythonMatchData {
    std::vector<double> T, P;      // the pressure history: h since the first period's start, MPa
    TFlowPeriods Periods;          // end times (same clock) and fitting rates
    int CurrentPeriod = 1;         // from 1
    std::string Method = "SLSQP";  // "PSO", "SLSQP" or "GA"
    std::string IterationText;     // the dialog's iteration box
    bool TextbookResiduals = true; // "Obj_form": "textbook"
    // "Obj_form": "pressure" (before the textbook form): the selected points'
    // pressures against the initial pressure less the model's superposed drop.
    bool PressureResiduals = false;
    // The pressure history over every sample of the record after the first
    // rate change ("Obj_record": "whole"), else over the current period's.
    bool WholeRecord = false;
    // The textbook groups' weights, sent as "Obj_weights" [w_p, w_d] when they
    // are not 1 and 1 (a native fit's weights, so that both roads minimise one
    // sum).
    TResidualWeights Weights;
    // Horizontal wells (second letter of the code "B"): base parameter "41.8"
    // and the three per-fracture arrays.
    double FractureCount = 0;
    std::vector<double> Dyxf, Xf, Kfwf;
    // The clock T and Periods are read on (a gas well's shut-ins on
    // pseudo-time, DocumentMatchClock; none: the test time) and the test time
    // (h) of the first period's start: the reply's curves are brought back to
    // the test time (MatchedCurvesFromReply).
    TGasShutInClock Clock;
    double ClockOrigin = 0;
};

// The iteration count sent as "Fit_maxiter": the box's positive integer, else 10.
int PythonFitIterations(std::string_view text);

TJson BuildBasicPar(const TModel& model, const TWellDataRecord& well, const TPythonMatchData& data);
TJson BuildMatchingDataPar(const TPythonMatchData& data);
// FitPar of the matching request from the fit list (the last item excluded).
TJson BuildMatchingFitPar(const TParamItems& params, const TPythonMatchData& data);
// DataPar and FitPar of the forward run: the values (not the match values),
// Fit_Pinitial the last parameter's value (or the given pseudo-pressure).
TJson BuildForwardDataPar(const TPythonMatchData& data);
TJson BuildForwardFitPar(const TParamItems& params,
                         std::optional<double> initialPressure = std::nullopt);

struct TPythonMatchReply {
    std::vector<std::vector<double>> PeriodTimes, PeriodPressures; // one per flow period
    std::vector<double> Values; // one per fit parameter but the last
    double InitialPressure = 0;
    std::optional<double> Objective;
    double C0t = 0, C0p = 0, C0q = 0;
    bool FitSuccess = true;
    int ExitFlag = 1;
    // The search ended worse than its start, and the reply's values are the
    // start's ("FitStartKept").
    bool StartKept = false;
    std::string Message, FitMessage;
};

// Every value, bound and start of a fit parameter is sent in the Python model
// module's units and every fitted value read back into the program's
// (PythonModelUnitFactor, tavix/model/Model.h: k in mD there, um2 here).
// The reply's fitted values (one per fit parameter but the last) in the
// program's units; RunPythonMatching and PythonForwardRun return them so.
void ReplyToProgramUnits(const TParamItems& params, TPythonMatchReply& reply);

// Reads and checks a reply; throws EPythonMatchReply, applying nothing, for an
// empty text (the failure text of the request), a text that is no JSON object,
// an unknown key, a "messagecode" other than 0, a missing or short array, a
// null where a number belongs, or (matching) "FitSuccess" false: stopped when
// "FitExitFlag" is -1, else not done.
TPythonMatchReply ParsePythonMatchReply(std::string_view text, std::size_t valueCount,
                                        std::size_t periodCount, bool matching);

// The Python fit of the model (its PythonModelId; Hollyn's engine for a
// numerical model, Brinnet's otherwise): the matching request sent with the
// stop marker in place and the program's busy count raised for its length, so
// that the main window shows its wait box with the elapsed time meanwhile (the
// request answers only at its end) and a Stop there, which deletes the marker,
// ends the engine at its next evaluation. The reply is read whole
// (ParsePythonMatchReply) and nothing is applied. The count and the marker are
// put back however the run ends; a request that got no answer throws
// EPythonMatchReply with the failure text and the bridge's reason.
TPythonMatchReply RunPythonMatching(TdmModel& requests, TdmMain& main,
                                    const std::filesystem::path& stopFile, const TModel& model,
                                    const TWellDataRecord& well, const TPythonMatchData& data);

// One forward run of a Python engine at the fit list's present values: the
// checked reply of its design request (ParsePythonMatchReply, not matching).
using TPythonForwardRun = std::function<TPythonMatchReply(const TParamItems& params)>;

// The forward run of the model's engine (Brinnet's; Hollyn's for a numerical
// model) through `requests`, with the record's schedule; a request that got no
// answer throws EPythonMatchReply with the forward-run failure text. The run
// uses `requests`, which must outlive it.
TPythonForwardRun PythonForwardRun(TdmModel& requests, const TModel& model,
                                   const TWellDataRecord& well, const TPythonMatchData& data);

// The intervals of the selected parameters at their present values (a Python
// optimum applied) for a model that only the Python side computes: the
// residuals of the objective the fit minimised (options.Objective and
// options.Weights: the pressure history, the textbook residuals or a specified
// form), with the covariance of the native intervals,
// with the residuals' Jacobian by forward differences from n + 1 forward runs
// (one at the values, one per fitted parameter at its scaled variable moved a
// step). The model's pressure at a selected point is read from the run's
// history, by cubic interpolation in the logarithm of the time since its
// period's start. Only the ordinary branch (pressure changes counted from the
// history's start) is computed so. The model keeps its values; `runs` counts
// the forward runs made. Bad input raises EFitInput; a forward run that fails
// at the values raises its EPythonMatchReply.
std::vector<TParameterInterval> PythonModelIntervals(const TModel& model, const TFitInputs& inputs,
                                                     const TPythonMatchData& data,
                                                     TFitOptions options,
                                                     const TPythonForwardRun& run,
                                                     TFitControl& control, int* runs = nullptr);

// Writes the fitted values into the value and the match value of the fit
// parameters (all but the last) and the initial pressure into the last.
void ApplyPythonMatchReply(TParamItems& params, const TPythonMatchReply& reply);

// The matched curves of a reply: the history of every period, the current
// period's curve and data in the coordinate system (PeriodCoordinates), C0t,
// C0p and C0q from "WYCYYCPar".
TMatchedCurveSet MatchedCurvesFromReply(const TPythonMatchReply& reply,
                                        const TPythonMatchData& data, int coordinateSystem,
                                        const TWellDataRecord& well, double firstParamValue);

} // namespace tavix
