#pragma once
// The matching dialog over the open document: the fit request of the current
// flow period, the inputs of its matched curves, and the Python road's data.
// Everything is read from the session on the window's thread before a worker
// starts; the worker gets value copies.
//
// Flow periods follow the document's rate history (arrays from index 1): period
// k runs from Time[k] to Time[k + 1] at the rate Value[k + 1], and the current
// state's CurrentPeriodId is that k.

#include "tavix/automatch/AutoMatchPresenter.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/matching/PythonMatching.h"

#include <span>

namespace tavix {

class TDataManager;
class TDocumentSession;

// The clock the document's times are matched on: the record's clock
// (TDataManager::GasClock: a gas well's shut-ins on pseudo-time where the user
// chose it or the program proposes it); else every time unchanged. Throws
// ETavixError when the gas data give no pseudo-time.
TGasShutInClock DocumentMatchClock(const TDataManager& document);

// The match points (GetMatchPointIndexes of the automatic simulation window's
// selection and area lists, else every point of the period) with the period's
// selected-point record, the rate history, the period's number and kind, the
// coordinate system, the analysis well record, the period's start and the
// fracture count (base parameter "41.8"). Without a document or a period the
// request has no match points, which the presenter refuses.
TFitRequest DocumentFitRequest(const TDocumentSession& session, std::span<const int> selected,
                               std::span<const int> area);

// The pressure-history points of a request (DocumentFitRequest compares the
// whole record) cut to the analysed period: the times after the period's start
// and up to its end (RateHistory.Time[PeriodNo] and [PeriodNo + 1], on the
// request's clock).
void KeepAnalysedPeriod(TFitInputs& inputs);

// The flow periods of the rate history on the clock of its first time.
TFlowPeriods DocumentFlowPeriods(const TDocumentSession& session);

// The matched curves' inputs for the current model's values: the periods and
// the current period's measured points. The initial pressure is the one set by
// hand in manual tuning (MPa), as a pseudo-pressure when the document is
// analysed in pseudo-pressure (analysis method 0) and has a pseudo-pressure
// table; without one it is left to the estimate from the period's first point.
// The model is drawn on the clock it was matched on (DocumentMatchClock).
TNativeMatchedInputs DocumentMatchedInputs(const TDocumentSession& session,
                                           std::optional<double> handSetInitialPressure = {});

// The Python matching request's data: the whole pressure history, the periods,
// the current period and the fracture arrays of a horizontal well.
TPythonMatchData DocumentPythonMatchData(const TDocumentSession& session);

} // namespace tavix
