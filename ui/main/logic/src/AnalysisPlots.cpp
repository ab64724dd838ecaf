/*
 * Turns a time picked on the test history into a selected flow period and prepares what the
 * analysis plots draw for it. SelectFlowPeriod runs the whole chain: it finds the period, extracts
 * it, aligns the rate table to the pressure samples, classifies the test, builds the coordinate
 * systems and computes the period data. RecomputePeriodFromStart and RefreshSelectedPeriod repeat
 * only the extraction and the computation, from the ids that the selection left in the session
 * state. The tables are one-based: index 0 is a filler, so a record of Count rows has arrays of
 * Count + 1 elements.
 */
#include "tavix/mainwindow/AnalysisPlots.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/model/WellData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace tavix {

namespace {

// Usable rows are limited by the shortest of the three: with Count 10, 11 times and 9 values the
// answer is 8, because index 0 is not a row. The clamp to 0 keeps an empty array from wrapping to
// a huge size_t.
size_t Points(const TTestDataRecord& r) {
    return static_cast<size_t>(std::max(0, std::min({r.Count, static_cast<int>(r.Time.size()) - 1,
                                                     static_cast<int>(r.Value.size()) - 1})));
}

// A column shorter than the others reads as 0 past its end, so one index can walk columns of
// different lengths.
double At(const TaryDouble& a, size_t i) {
    return i < a.size() ? a[i] : 0.0;
}

// A long pressure history thinned in place (the plots and the period are drawn
// from it); the period extracted again from it keeps the start point of the
// whole record. A failure keeps the whole history and says so.
void ThinLongHistory(TAnalysisDataManager& a, TPeriodSelection& result) {
    TdmModel* python = TdmModel::Instance();
    TTestDataRecord thinned;
    // The request fills a separate record, and the history is replaced only once that record holds
    // at least two points.
    if (!python ||
        !RunDataThinning(*python, a.PressureHistory, a.FlowPeriods, ThinningPointsPerCycle,
                         thinned) ||
        thinned.Count < 2) {
        result.MessageKey = "message4840";
        return;
    }
    // The raw count has to be read before the move below replaces the history.
    result.RawPoints = a.PressureHistory.Count;
    result.ThinnedPoints = thinned.Count;
    a.PressureHistory = std::move(thinned);
    // The start point is saved before the extraction and goes back before ComputeDeltas, the same
    // order RecomputePeriodFromStart uses for a start given by the caller.
    const double startTime = a.FirstPointX, startPressure = a.FirstPointY;
    a.ExtractCurrentPeriod();
    a.FirstPointX = startTime;
    a.FirstPointY = startPressure;
    a.ComputeDeltas();
}

} // namespace

// Period k covers times[k] <= x < times[k + 1], so n boundaries make n - 1 periods. With
// boundaries 0, 10 and 30, x = 12 gives 2, x = 10 also gives 2, and x = 30 gives -1. Fewer than
// two boundaries or a non-finite x give -1 too. The times must ascend.
int FindFlowPeriod(const TaryDouble& times, int count, double x) {
    const int n = std::min(count, static_cast<int>(times.size()) - 1);
    if (n < 2 || !std::isfinite(x) || x < times[1] || x >= times[static_cast<size_t>(n)])
        return -1;
    int i = 1;
    while (i < n && x >= times[static_cast<size_t>(i)])
        ++i;
    return i - 1;
}

// One negative rate anywhere in the record is enough, whichever period is selected.
bool HasInjection(const TTestDataRecord& rates) {
    for (size_t i = 1; i <= Points(rates); ++i)
        if (rates.Value[i] < 0)
            return true;
    return false;
}

// Pressure falling without injection, or rising with it, is kind 1; the other two cases are kind
// 2. From the third period on 2 is added: falling pressure with injection in period 3 gives 2 + 2
// = 4.
int TestKindOf(bool pressureFalls, bool injection, int period) {
    const bool awayFromStart = pressureFalls != injection;
    const int kind = awayFromStart ? 1 : 2;
    return period >= 3 ? kind + 2 : kind;
}

void BuildCoordinateSystems(TDocumentSession& session, int requested) {
    TDataManager* document = session.DataManager();
    if (!document)
        return;
    TCurrentState& state = session.CurrentState;
    document->BuildPeriodCoordinateSystems(state.CurrentPeriodId, state.CurrentLanguageName,
                                           state.CurrentUnitName, requested);
    // The index is read back from the document, so the session follows the list's own choice
    // rather than the requested value.
    state.CurrentCoorId = document->Coordinates.CurrentIndex;
}

// Returns an index into the coordinate list, not a coordinate number. Kinds other than 2 and 4,
// and periods for which coordinate number 5 is refused, get index 0. For period 3 with rates 50
// and 0 in rows 2 and 3, one producing period is counted and the result is 2; with 50 and 30 there
// are two and the result is 4.
int DefaultCoordinateIndex(int periodType, const TTestDataRecord& rates, int period) {
    if ((periodType != 2 && periodType != 4) ||
        !CoordinateRefusal(5, periodType, rates, period).empty())
        return 0;
    // The producing periods before the shut-in (row m + 1 holds period m's rate).
    int producing = 0;
    for (int m = 1; m <= period - 1; ++m)
        if (static_cast<size_t>(m) + 1 < rates.Value.size() &&
            rates.Value[static_cast<size_t>(m) + 1] != 0)
            ++producing;
    return producing == 1 ? 2 : 4;
}

// Number 1 stands in when there is no document or the current index lies outside the list, so
// callers can pass the result on unchecked.
int CurrentCoordinateNumber(const TDocumentSession& session) {
    const TDataManager* document = session.DataManager();
    if (!document)
        return 1;
    const TCoordinateItems& list = document->Coordinates;
    if (list.CurrentIndex < 0 || list.CurrentIndex >= list.Count())
        return 1;
    return list.GetItem(list.CurrentIndex).Number;
}

// Rebuilds ExRateHistory from RateHistory and moves each rate change onto the nearest pressure
// sample. RateHistory keeps its own times but is cut as well when the samples end early. A
// negative periodId or a periodType of 0 aligns the rows without marking one as the analysed
// period. Fewer than two rate rows leave both tables untouched.
void AlignFlowPeriodsToPressure(TAnalysisDataManager& data, int periodId, int periodType) {
    TFlowHistoryRecord& x = data.ExRateHistory;
    TTestDataRecord& rates = data.RateHistory;
    const size_t n = Points(rates);
    if (n < 2)
        return;
    // The gas-oil ratio, water cut, gas rate and volume rate of each row are the
    // user's (the flow-history editor's): a table of the same rows keeps them.
    const bool sameRows = x.Count == static_cast<int>(n);
    // Other row counts give a column of zeros, since old values would no longer belong to the same
    // rate changes. The sameRows test is made before x.Count is overwritten further down.
    const auto kept = [&](const TaryDouble& old) {
        TaryDouble v(n + 1, 0.0);
        if (sameRows) {
            std::copy_n(old.begin(), std::min(old.size(), n + 1), v.begin());
        }
        return v;
    };
    x.GOR = kept(x.GOR);
    x.Fw = kept(x.Fw);
    x.Qgn = kept(x.Qgn);
    x.Vap = kept(x.Vap);
    x.Time = rates.Time;
    x.Q = rates.Value;
    x.Time.resize(n + 1);
    x.Q.resize(n + 1);
    // The first row's pressure is the start pressure the user typed in the
    // rate editor: a table of the same rows keeps it.
    const double startPressure = sameRows && x.P.size() > 1 ? x.P[1] : 0.0;
    x.P.assign(n + 1, 0.0);
    x.P[1] = startPressure;
    x.FlowType.assign(n + 1, 0);
    x.Used.assign(n + 1, false);
    x.Count = static_cast<int>(n);
    const TTestDataRecord& p = data.CurrentData;
    const size_t m = Points(p);
    if (m == 0)
        return;
    // Puts row r on sample f. A row gets flow type -1 and is unused unless it belongs to the given
    // period, whose rate stands in row periodId + 1.
    const auto onSample = [&](size_t r, size_t f) {
        x.Time[r] = p.Time[f];
        // Row 1 takes the sample's pressure only when no start pressure was kept for it.
        if (r > 1 || x.P[1] == 0) {
            x.P[r] = p.Value[f];
        }
        x.FlowType[r] = -1;
        x.Used[r] = false;
        if (periodId >= 0 && periodType > 0 && r == static_cast<size_t>(periodId) + 1) {
            x.FlowType[r] = periodType;
            x.Used[r] = true;
        }
    };
    for (size_t r = 1; r <= n; ++r) {
        const double t = rates.Time[r];
        if (p.Time[m] >= t) {
            const int f = FindNearestIndex(p.Time, t);
            // A change before the first sample keeps its own time and flow type 0, as there is no
            // sample to move it to.
            if (f > 0 && t >= p.Time[1])
                onSample(r, static_cast<size_t>(f));
            continue;
        }
        // The rate changes after the last sample: the table ends on that sample.
        onSample(r, m);
        // Row r becomes the last row and all columns are cut to r + 1 elements. With changes at 0,
        // 10, 50 and 60 and the last sample at 40, row 3 moves to 40 and row 4 is dropped.
        for (TaryDouble* a : {&x.Time, &x.Q, &x.P, &x.GOR, &x.Fw, &x.Qgn, &x.Vap})
            a->resize(r + 1);
        x.FlowType.resize(r + 1);
        x.Used.resize(r + 1);
        x.Count = static_cast<int>(r);
        // The rate table is cut at the same row, so the row counts of both tables stay equal.
        rates.Time.resize(r + 1);
        rates.Value.resize(r + 1);
        rates.Count = static_cast<int>(r);
        return;
    }
}

// Selected becomes true only after every step has succeeded. Missing rates or pressures set a
// message key, while a time outside the periods returns without one.
TPeriodSelection SelectFlowPeriod(TDocumentSession& session, double x) {
    TPeriodSelection result;
    TDataManager* document = session.DataManager();
    if (!document)
        return result;
    try {
        if (!document->PrepareAnalysisData())
            return result;
        TAnalysisDataManager& a = document->AnalysisData;
        if (a.RateHistory.Count <= 0) {
            result.MessageKey = "message28";
            return result;
        }
        if (a.CurrentData.Count <= 0) {
            result.MessageKey = "message29";
            return result;
        }
        const int period = FindFlowPeriod(a.FlowPeriods.Time, a.FlowPeriods.Count, x);
        if (period < 1)
            return result;
        TCurrentState& state = session.CurrentState;
        state.CurrentPeriodId = period;
        // Set before ExtractCurrentPeriod, which takes no argument and finds its period through
        // this member.
        a.PeriodId = period;
        // The micro-injection analysis belongs to the period it was made on.
        document->BaseData.MicroInjectionParams.fBool = false;
        document->BaseData.SlopePeriods.InJStart = document->BaseData.SlopePeriods.InJEnd = -1;
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        // The direction is read between the rate changes as the samples have them.
        AlignFlowPeriodsToPressure(a, -1, 0);
        // The period's water cut and gas-oil ratio, then the multiphase mobility
        // of its fluid (a failed request is reported and keeps the mobility).
        LoadBaseParamsIntoWellData(document, period, session.AnalysisParams);
        ComputeMultiphaseParams(document->BaseData, document->FluidKind(), session.AnalysisParams,
                                TdmModel::Instance(), state.CurrentLanguageName);
        // Needs the aligned table, so that the period's ends lie on measured samples when its
        // direction is read.
        const bool falls = IsPressureFalling(a.ExRateHistory, period, a.PressureHistory);
        state.CurrentPeriodType = TestKindOf(falls, HasInjection(a.RateHistory), period);
        TFlowHistoryRecord& periods = a.ExRateHistory;
        // The alignment ran before the kind was known, so the period's row is marked here. It may
        // also have shortened the table, hence the bounds check.
        if (static_cast<size_t>(period) + 1 < periods.FlowType.size()) {
            periods.FlowType[static_cast<size_t>(period) + 1] = state.CurrentPeriodType;
            periods.Used[static_cast<size_t>(period) + 1] = true;
        }
        // Comes after the kind is stored and before ComputePeriodData, because it sets the current
        // coordinate whose number is passed there.
        BuildCoordinateSystems(
            session, DefaultCoordinateIndex(state.CurrentPeriodType, a.RateHistory, period));
        // Thinning waits until the direction and the alignment have used the full history, and
        // precedes ComputePeriodData so that the computation works on the re-extracted period.
        if (a.PressureHistory.Count > LongHistoryPoints && a.FlowPeriods.Count > 0)
            ThinLongHistory(a, result);
        if (!a.ComputePeriodData(period, state.CurrentPeriodType, CurrentCoordinateNumber(session),
                                 session.AnalysisParams))
            return result;
        if (session.CurrentModel)
            session.CurrentModel->TestKind = state.CurrentPeriodType;
        session.SetModified(true);
        result.Selected = true;
    } catch (const std::exception&) {
        // Exceptions end here; a message key or point counts already stored still reach the
        // caller.
        result.Selected = false;
    }
    return result;
}

// Repeats the computation with a start point given by the caller, keeping the period, kind and
// coordinate system already chosen. Returns false when no period is selected or a step throws.
bool RecomputePeriodFromStart(TDocumentSession& session, double startTime, double startPressure) {
    TDataManager* document = session.DataManager();
    const TCurrentState& state = session.CurrentState;
    if (!document || state.CurrentPeriodId < 0)
        return false;
    try {
        TAnalysisDataManager& a = document->AnalysisData;
        a.PeriodId = state.CurrentPeriodId;
        a.ExtractCurrentPeriod();
        // The given start has to follow the extraction, which sets a start point of its own, and
        // precede the deltas.
        a.FirstPointX = startTime;
        a.FirstPointY = startPressure;
        a.ComputeDeltas();
        return a.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType,
                                   CurrentCoordinateNumber(session), session.AnalysisParams);
    } catch (const std::exception&) {
        return false;
    }
}

// Unlike RecomputePeriodFromStart, this leaves the start point as the extraction finds it, and it
// also requires a kind to be set.
bool RefreshSelectedPeriod(TDocumentSession& session) {
    TDataManager* document = session.DataManager();
    const TCurrentState& state = session.CurrentState;
    if (!document || state.CurrentPeriodId < 0 || state.CurrentPeriodType < 0)
        return false;
    try {
        TAnalysisDataManager& a = document->AnalysisData;
        a.PeriodId = state.CurrentPeriodId;
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        return a.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType,
                                   CurrentCoordinateNumber(session), session.AnalysisParams);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::pair<double, double>>
HistoryTimeSpan(const TTestDataRecord& pressures, const TTestDataRecord& rates, bool wholeHistory) {
    // Starting from an inverted range makes empty input fail the lo < hi test below, as does a
    // single distinct time.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const auto cover = [&](const TTestDataRecord& r) {
        const size_t n = std::min(static_cast<size_t>(std::max(r.Count, 0)) + 1, r.Time.size());
        for (size_t i = 1; i < n; ++i)
            if (std::isfinite(r.Time[i])) {
                lo = std::min(lo, r.Time[i]);
                hi = std::max(hi, r.Time[i]);
            }
    };
    cover(pressures);
    // Rates widen the span only on request, or stand in when there are no pressures.
    if (wholeHistory || pressures.Count <= 0)
        cover(rates);
    if (!(lo < hi))
        return std::nullopt;
    return std::make_pair(lo, hi);
}

// All arrays get the same length, filler row included, so a missing column plots as zeros instead
// of shifting rows.
TPlotArrays BuildPlotArrays(const TData& r, int coordinateNumber, bool earlyTime) {
    TPlotArrays a;
    const size_t n = static_cast<size_t>(std::max(r.Count, 0)) + 1;
    for (TaryDouble* v : {&a.CartesianX, &a.CartesianY, &a.LinearX, &a.LinearY, &a.BilinearX,
                          &a.BilinearY, &a.SphericalX, &a.SphericalY, &a.SemilogX, &a.SemilogY,
                          &a.PPDX, &a.PPDY, &a.SLPDX, &a.SLPDY, &a.LogLogX, &a.LogLogY, &a.LogLogD})
        v->assign(n, 0.0);
    // Coordinate number 5 puts the COORDDP change on the linear and bilinear plots in place of the
    // pressure. The Cartesian and semilog plots show the pressure in either case, the spherical
    // plot the change.
    const bool normalised = coordinateNumber == 5;
    for (size_t i = 1; i < n; ++i) {
        const double p = At(r.P, i);
        const double change = At(r.COORDDP, i);
        const double pressure = normalised ? change : p;
        a.CartesianX[i] = At(r.DT, i);
        a.CartesianY[i] = p;
        a.LinearX[i] = At(r.XXLDT, i);
        a.LinearY[i] = pressure;
        a.BilinearX[i] = At(r.SXXLDT, i);
        a.BilinearY[i] = pressure;
        a.SphericalX[i] = At(r.QMLDT, i);
        a.SphericalY[i] = change;
        a.SemilogX[i] = At(r.BDSDT, i);
        a.SemilogY[i] = p;
        a.PPDX[i] = At(r.DT, i);
        a.PPDY[i] = At(r.DP_DT, i);
        a.SLPDX[i] = At(r.DT, i);
        a.SLPDY[i] = At(r.SLPD, i);
        a.LogLogX[i] = At(r.COORDDT, i);
        a.LogLogY[i] = change;
        a.LogLogD[i] = At(r.DPDT_DT, i);
    }
    if (earlyTime) {
        // Replaces the derivative copied above by a curve computed from the log-log x and y alone,
        // so it has to run after the copy loop. For x = 3 and y = 1, d is 2 and the value is 432 /
        // 113.1, about 3.82.
        for (size_t i = 1; i < n; ++i) {
            const double x = a.LogLogX[i];
            const double d = x - a.LogLogY[i];
            a.LogLogD[i] = 16 * x * x * x / (9 * 3.1415926 * d * d);
        }
    }
    return a;
}

// The two codes differ only in their fourth letter, and the whole code has to match.
bool IsEarlyTimeModel(const std::string& code) {
    return code == "AAAIAAAAAA" || code == "AAAKAAAAAA";
}

TSlugTransform SlugIntegralTransform(const TData& r, double rate, double initialPressure) {
    TSlugTransform s;
    const size_t n = static_cast<size_t>(std::max(r.Count, 0));
    if (n < 1 || rate == 0 || At(r.P, 1) > At(r.P, n)) {
        s.MessageKey = "message16";
        return s;
    }
    TaryDouble d(n + 1, 0.0);
    s.T.assign(n + 1, 0.0);
    for (size_t i = 1; i <= n; ++i) {
        d[i] = initialPressure - At(r.P, i);
        // Written as a negation so that a NaN drop is refused along with zero and negative ones.
        // The half-filled times are cleared before returning.
        if (!(d[i] > 0)) {
            s.MessageKey = "message17";
            s.T.clear();
            return s;
        }
        s.T[i] = At(r.DT, i);
    }
    CumulativeIntegral(s.T, d, s.I);
    s.D.assign(n + 1, 0.0);
    for (size_t i = 1; i <= n; ++i)
        s.D[i] = d[i] * s.T[i];
    return s;
}

// Rows start at 1, so 0 means there was nothing to search. The strict comparison keeps the first
// of equal minima: 4, 2, 2 gives 2.
int IndexOfMinimum(int n, const TaryDouble& a) {
    const int last = std::min(n, static_cast<int>(a.size()) - 1);
    if (last < 1)
        return 0;
    int best = 1;
    for (int i = 2; i <= last; ++i)
        if (a[static_cast<size_t>(i)] < a[static_cast<size_t>(best)])
            best = i;
    return best;
}

// Replaces each requested time by the nearest sample time of the period. With samples at 1, 2 and
// 4, a request for 3 gives 2, since IndexOfMinimum keeps the earlier of two equal distances.
// Without samples the result is all zeros.
TaryDouble NearestPeriodTimes(const TData& r, const TaryDouble& x, int n) {
    const int last = std::min(n, static_cast<int>(x.size()) - 1);
    TaryDouble out(static_cast<size_t>(std::max(last, 0)) + 1, 0.0);
    const size_t m = std::min(static_cast<size_t>(std::max(r.Count, 0)) + 1, r.DT.size());
    if (m < 2)
        return out;
    TaryDouble distance(m, 0.0);
    for (int i = 1; i <= last; ++i) {
        for (size_t j = 1; j < m; ++j)
            distance[j] = std::fabs(r.DT[j] - x[static_cast<size_t>(i)]);
        out[static_cast<size_t>(i)] =
            r.DT[static_cast<size_t>(IndexOfMinimum(static_cast<int>(m) - 1, distance))];
    }
    return out;
}

// The class name must match exactly, case included; a class not in the table gets a
// default-constructed reach.
TChartToolReach ChartToolReach(std::string_view windowClass) {
    static const std::pair<std::string_view, TChartToolReach> table[] = {
        {"TDataEditChartEx", {true, true, true}},
        {"TPouMianAnalyseFrm", {true, true, true}},
        {"TWellDesignFrm", {true, true, true}},
        {"TCljs_yljlFrm", {true, true, true}},
        {"TCljs_Ylhf_YcFrm", {true, true, true}},
        {"TMuliti_WellFrm", {true, true, true}},
        {"TMuliti_tp_WellFrm", {true, true, true}},
        {"TShortAnalysisFrm", {true, true, true}},
        {"TShortAnalysistpFrm", {true, false, false}},
        {"TPressureCalculateFrm", {true, true, true}},
        {"TSlugAnalysisFrm", {false, false, true}},
        {"TInjectionSegmentFrm", {true, true, true}},
        {"TGFunctionAnalysisFrm", {true, true, true}},
        {"TACAAnalysisFrm", {true, true, true}},
    };
    for (const auto& [name, reach] : table)
        if (name == windowClass)
            return reach;
    return {};
}

TPopupMenu PopupMenuFor(const TPopupInput& in) {
    TPopupMenu m;
    m.Open = !in.PointUnderCursor;
    if (!m.Open)
        return m;
    // Deleting the segment takes precedence: the editing and other deleting entries below depend
    // on rest and stay off while it is offered.
    m.DeleteSegment = in.SegmentOnPlot && in.InSegmentBand;
    const bool rest = !m.DeleteSegment;
    m.EditResult = rest && in.ResultShown;
    m.EditNote = m.DeleteNote = rest && in.NoteSelected;
    m.DeleteLine = rest && in.LineUnderCursor;
    m.DeleteAll = rest && in.LinesOrNotes;
    m.DeleteBand = rest && in.BandComplete;
    // Independent of rest, so it can appear beside the segment entry.
    m.ExportCorrected = in.CorrectedCurve;
    return m;
}

// Places are whole percentages of the chart size, truncated: x = 150 in a width of 400 is 37.5, so
// the arrow stands at 37 and the note at 42. The sign of x and y is ignored, and a size of zero or
// less skips the division.
TNotePlace NotePlaceAt(double x, double y, double width, double height) {
    TNotePlace place;
    if (width > 0)
        place.ArrowLeft = static_cast<int>(std::trunc(std::fabs(x) / width * 100));
    if (height > 0)
        place.ArrowTop = static_cast<int>(std::trunc(std::fabs(y) / height * 100));
    place.Left = place.ArrowLeft + 5;
    place.Top = place.ArrowTop + 5;
    return place;
}

} // namespace tavix
