#include "tavix/automatch/DocumentMatch.h"

#include "tavix/automatch/MatchPoints.h"
#include "tavix/core/Errors.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"

#include <algorithm>
#include <cmath>

namespace tavix {
namespace {

// Points of a record from index 1 that the arrays really hold.
int Held(const TTestDataRecord& r) {
    const int n = std::min<int>(r.Time.size(), r.Value.size()) - 1;
    return std::clamp(r.Count, 0, std::max(n, 0));
}

// The period's points from index 0: what the record holds from index 1.
std::span<const double> FromOne(const TaryDouble& a, int count) {
    if (a.size() < 2) {
        return {};
    }
    return std::span<const double>(a).subspan(1, std::min<std::size_t>(count, a.size() - 1));
}

// The rate history's first time (h): the clock of the periods and the matched curves.
double HistoryOrigin(const TAnalysisDataManager& a) {
    return Held(a.RateHistory) >= 1 ? a.RateHistory.Time[1] : 0.0;
}

// The current coordinate system's number (1 to 5; 1 without one).
int CoordinateNumber(const TDataManager& document) {
    const TCoordinateItems& list = document.Coordinates;
    return list.CurrentIndex >= 0 && list.CurrentIndex < list.Count()
               ? list.GetItem(list.CurrentIndex).Number
               : 1;
}

double BaseParam(const TDataManager& document, const char* code) {
    const TParam* p = document.BaseData.BaseParams.FindByCode(code);
    return p ? p->Value : 0;
}

} // namespace

TGasShutInClock DocumentMatchClock(const TDataManager& document) {
    return document.GasClock();
}

void KeepAnalysedPeriod(TFitInputs& inputs) {
    const TTestDataRecord& q = inputs.RateHistory;
    const auto k = static_cast<std::size_t>(std::max(inputs.PeriodNo, 0));
    if (k < 1 || k + 1 >= q.Time.size() || static_cast<int>(k) + 1 > Held(q)) {
        return;
    }
    const double start = q.Time[k], end = q.Time[k + 1];
    std::vector<double> t, p;
    for (std::size_t i = 0; i < inputs.HistoryT.size() && i < inputs.HistoryP.size(); ++i) {
        if (inputs.HistoryT[i] > start && inputs.HistoryT[i] <= end) {
            t.push_back(inputs.HistoryT[i]);
            p.push_back(inputs.HistoryP[i]);
        }
    }
    inputs.HistoryT = std::move(t);
    inputs.HistoryP = std::move(p);
}

TFlowPeriods DocumentFlowPeriods(const TDocumentSession& session) {
    TFlowPeriods periods;
    const TDataManager* document = session.DataManager();
    if (!document) {
        return periods;
    }
    const TTestDataRecord& h = document->AnalysisData.RateHistory;
    const int n = Held(h);
    for (int i = 2; i <= n; ++i) {
        periods.Ends.push_back(h.Time[i] - h.Time[1]);
        periods.Rates.push_back(h.Value[i]);
    }
    return periods;
}

TFitRequest DocumentFitRequest(const TDocumentSession& session, std::span<const int> selected,
                               std::span<const int> area) {
    TFitRequest r;
    const TDataManager* document = session.DataManager();
    if (!document || session.CurrentState.CurrentPeriodId < 0) {
        return r;
    }
    const TAnalysisDataManager& a = document->AnalysisData;
    const TData& d = a.PeriodData;
    r.MatchPoints = GetMatchPointIndexes(selected, area, d.Count);
    r.Inputs.Data = SelectedPointRecord(r.MatchPoints, FromOne(d.T, d.Count), FromOne(d.P, d.Count),
                                        FromOne(d.COORDDT, d.Count), FromOne(d.COORDDP, d.Count));
    r.Inputs.RateHistory = a.RateHistory;
    r.Inputs.PeriodNo = session.CurrentState.CurrentPeriodId;
    r.Inputs.TestKind = session.CurrentState.CurrentPeriodType;
    r.Inputs.CoordinateSystemNo = CoordinateNumber(*document);
    r.Inputs.Well = session.AnalysisParams;
    r.Inputs.PeriodStart = a.FirstPointX;
    // The pressure history compares the whole record (a buildup's own pressures
    // hold no trace of the skin but through the storage; the flowing ones before
    // it do), from the rate history's start to its end.
    const TTestDataRecord& h = a.PressureHistory;
    const TTestDataRecord& q = a.RateHistory;
    const int rates = Held(q);
    if (rates >= 2) {
        for (int i = 1; i <= Held(h); ++i) {
            const double t = h.Time[static_cast<std::size_t>(i)];
            const bool later = r.Inputs.HistoryT.empty() || t > r.Inputs.HistoryT.back();
            if (!(t > q.Time[1])) {
                ++r.Inputs.SamplesBeforeRates; // before the first rate change: said
            } else if (later && t <= q.Time[static_cast<std::size_t>(rates)] &&
                       std::isfinite(h.Value[static_cast<std::size_t>(i)])) {
                r.Inputs.HistoryT.push_back(t);
                r.Inputs.HistoryP.push_back(h.Value[static_cast<std::size_t>(i)]);
            }
        }
    }
    // A record that starts at rest: its readings before the first flowing
    // period (before the rate history, or in its periods of rate 0 up to it).
    int firstFlow = 0;
    for (int k = 2; k <= rates && firstFlow == 0; ++k) {
        firstFlow = q.Value[static_cast<std::size_t>(k)] != 0 ? k : 0;
    }
    if (firstFlow > 0) {
        const double flowStart = q.Time[static_cast<std::size_t>(firstFlow) - 1];
        for (int i = 1; i <= Held(h); ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (h.Time[k] < flowStart && std::isfinite(h.Value[k])) {
                r.Inputs.RestingP.push_back(h.Value[k]);
            }
        }
    }
    // A gas well's shut-ins on pseudo-time: every time of the request is read
    // on that clock (the points' coordinate times are on it already, as the
    // period's plots show them).
    TGasShutInClock clock;
    try {
        clock = DocumentMatchClock(*document);
    } catch (const ETavixError&) {
        // Gas data that give no pseudo-time leave the match on the real clock,
        // as the fluid form and the table build have said what is wrong.
    }
    if (!clock.Identity()) {
        TFitData& data = r.Inputs.Data;
        for (int i = 1; i <= data.Count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            data.T[k] = clock(data.T[k]);
        }
        for (int k = 1; k < data.Count; ++k) {
            data.DT[static_cast<std::size_t>(k)] =
                data.T[static_cast<std::size_t>(k) + 1] - data.T[1];
        }
        for (int i = 1; i <= rates; ++i) {
            r.Inputs.RateHistory.Time[static_cast<std::size_t>(i)] =
                clock(q.Time[static_cast<std::size_t>(i)]);
        }
        r.Inputs.PeriodStart = clock(r.Inputs.PeriodStart);
        for (double& t : r.Inputs.HistoryT) {
            t = clock(t);
        }
    }
    // A record that begins before the rate history (at rest) is read on a
    // clock that starts at the history's first time, as the matched curves are
    // drawn (DocumentMatchedInputs); the fit itself reads the points and the
    // rate changes on one clock, whatever its origin.
    TTestDataRecord& history = r.Inputs.RateHistory;
    const double origin = history.Time.size() > 1 ? history.Time[1] : 0.0;
    if (origin != 0 && std::isfinite(origin)) {
        for (std::size_t i = 1; i < history.Time.size(); ++i) {
            history.Time[i] -= origin;
        }
        TFitData& data = r.Inputs.Data;
        for (std::size_t i = 1; i < data.T.size(); ++i) {
            data.T[i] -= origin;
        }
        for (double& t : r.Inputs.HistoryT) {
            t -= origin;
        }
        r.Inputs.PeriodStart -= origin;
    }
    r.FractureCount = BaseParam(*document, "41.8");
    return r;
}

TNativeMatchedInputs DocumentMatchedInputs(const TDocumentSession& session,
                                           std::optional<double> handSetInitialPressure) {
    TNativeMatchedInputs in;
    in.Periods = DocumentFlowPeriods(session);
    const TDataManager* document = session.DataManager();
    if (!document) {
        return in;
    }
    const TAnalysisDataManager& a = document->AnalysisData;
    const double origin = HistoryOrigin(a);
    in.CurrentPeriod = session.CurrentState.CurrentPeriodId;
    in.CoordinateSystem = CoordinateNumber(*document);
    const TData& d = a.PeriodData;
    for (std::size_t i = 1; i < d.T.size() && i < d.P.size() && i <= std::size_t(d.Count); ++i) {
        in.T.push_back(d.T[i] - origin);
        in.P.push_back(d.P[i]);
    }
    try {
        in.Clock = DocumentMatchClock(*document);
        in.ClockOrigin = origin;
    } catch (const ETavixError&) {
        // Drawn on the real clock, as the fit then ran on it.
    }
    in.InitialPressure = handSetInitialPressure;
    const TMPDataRecord& table = document->BaseData.PseudoPressureTable;
    if (in.InitialPressure && document->AnalysisMethod() == 0 && table.Count > 0) {
        in.InitialPressure = PseudoPressureAt(table, *in.InitialPressure);
    }
    return in;
}

TPythonMatchData DocumentPythonMatchData(const TDocumentSession& session) {
    TPythonMatchData data;
    data.Periods = DocumentFlowPeriods(session);
    const TDataManager* document = session.DataManager();
    if (!document) {
        return data;
    }
    const TAnalysisDataManager& a = document->AnalysisData;
    const double origin = HistoryOrigin(a);
    // A gas well on pseudo-pressure: its times on the clock the native road
    // matches on, so that both roads fit one record.
    try {
        data.Clock = DocumentMatchClock(*document);
        data.ClockOrigin = origin;
    } catch (const ETavixError&) {
    }
    const TGasShutInClock& clock = data.Clock;
    const TTestDataRecord& h = a.PressureHistory;
    for (int i = 1; i <= Held(h); ++i) {
        data.T.push_back(clock(h.Time[i]) - clock(origin));
        data.P.push_back(h.Value[i]);
    }
    if (!clock.Identity()) {
        for (double& end : data.Periods.Ends) {
            end = clock(end + origin) - clock(origin);
        }
    }
    data.CurrentPeriod = std::max(1, session.CurrentState.CurrentPeriodId);
    const TBaseDataManager& base = document->BaseData;
    data.FractureCount = BaseParam(*document, "41.8");
    data.Dyxf.assign(base.FractureSpacings.begin(), base.FractureSpacings.end());
    data.Xf.assign(base.FractureHalfLengths.begin(), base.FractureHalfLengths.end());
    data.Kfwf.assign(base.FractureConductivities.begin(), base.FractureConductivities.end());
    return data;
}

} // namespace tavix
