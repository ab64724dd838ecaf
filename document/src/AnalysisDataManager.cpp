// The analysis data of the open document and the preparation of the current
// flow period.

#include "tavix/document/AnalysisDataManager.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/TestDataTransform.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/model/DocumentView.h"

#include <cmath>
#include <exception>

namespace tavix {

namespace {

bool HasPoints(const TTestDataRecord& r) {
    return r.Count > 0 && r.Time.size() > static_cast<size_t>(r.Count) &&
           r.Value.size() > static_cast<size_t>(r.Count);
}

int AsInt(const TDocVariant& v, int fallback) {
    if (auto* i = std::get_if<int64_t>(&v))
        return static_cast<int>(*i);
    if (auto* d = std::get_if<double>(&v))
        return std::isfinite(*d) ? static_cast<int>(*d) : fallback;
    return fallback;
}

double AsDouble(const TDocVariant& v, double fallback) {
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    return fallback;
}

void Empty(TTestDataRecord& r) {
    r.Count = 0;
    r.Time.clear();
    r.Value.clear();
}

// An empty series as the stored form expects it: element 0 present.
TTestDataRecord Stored(const TTestDataRecord& r) {
    if (r.Count > 0)
        return r;
    return TTestDataRecord{0, {0.0}, {0.0}};
}

TFlowHistoryRecord Stored(const TFlowHistoryRecord& r) {
    if (r.Count > 0)
        return r;
    TFlowHistoryRecord e;
    e.Time = e.Q = e.P = e.GOR = e.Fw = e.Qgn = e.Vap = {0.0};
    e.FlowType = {0};
    e.Used = {false};
    return e;
}

} // namespace

void TAnalysisDataManager::LoadFromFile(TAbstractTavixFile& file, TCurrentState& state,
                                        TBaseDataManager& base) {
    if (file.TableExists("CurrentStateTable")) {
        PeriodId = AsInt(file.GetFieldValue("CurrentStateTable", "CurrentPeriodId", ""), PeriodId);
        FirstPointX =
            AsDouble(file.GetFieldValue("CurrentStateTable", "FristPiontX", ""), FirstPointX);
        FirstPointY =
            AsDouble(file.GetFieldValue("CurrentStateTable", "FristPiontY", ""), FirstPointY);
    }
    file.ReadFlowHistoryTable("Ex_FlowRateHistoryDataTable", ExRateHistory);
    file.ReadTimeDataTable("FlowRateHistoryDataTable", RateHistory);
    file.ReadTimeDataTable("DWFlowRateHistoryDataTable", DWRateHistory);
    file.ReadTimeDataTable("PressHistoryDataTable", PressureHistory);

    TarryGlbRecord rows;
    file.ReadTestTableList(true, rows);
    file.OriginalData().clear();
    std::string name = file.ReadCurrentNameTable();
    Empty(CurrentData);
    for (size_t i = 1; i < rows.size(); ++i) {
        const TGlbRecord& row = rows[i];
        if (row.Bm.compare(0, 9, "TestTable") != 0)
            continue;
        TTestDataRecord points;
        file.ReadTimeDataTable(row.Bm, points);
        if (!HasPoints(points)) {
            file.DeleteRowsByBm("ManagerTable", row.Bm);
            continue;
        }
        bool isSource = row.Selected && (name.empty() || row.Bm == name) && row.Sjsm == "32.2" &&
                        !HasPoints(CurrentData);
        if (isSource) {
            if (state.CurrentTableName.empty())
                state.CurrentTableName = row.Bm;
            CurrentData = points;
        }
        // The cache takes the points themselves (a long series is not copied twice).
        file.OriginalData().push_back(TOriginalData{row.Bm, row.Selected, 0, std::move(points)});
    }
    if (!HasPoints(CurrentData)) {
        std::string before = file.ReadBoforeNameTable();
        if (!before.empty() && file.TableExists(before)) {
            file.SetTestTableSelected(before, true);
            file.ReadTimeDataTable(before, CurrentData);
        }
    }
    // The current pressure data stored with the document (its pre-processing
    // edits) stand for the source set's points they were made from; a document
    // written before they were stored has none.
    if (HasPoints(CurrentData) && file.TableExists("CurrentDataTable")) {
        TTestDataRecord stored;
        file.ReadTimeDataTable("CurrentDataTable", stored);
        if (HasPoints(stored))
            CurrentData = std::move(stored);
    }
    if (HasPoints(CurrentData))
        RemoveDuplicateTimes(CurrentData);
    else
        CurrentData = PressureHistory;
    file.ReadSuctionParamDataTable(base.SuctionSettings);
}

void TAnalysisDataManager::SaveToFile(TAbstractTavixFile& file, const TBaseDataManager& base) {
    file.SetFieldValue("CurrentStateTable", "CurrentPeriodId", static_cast<int64_t>(PeriodId), "");
    file.SetFieldValue("CurrentStateTable", "FristPiontX", FirstPointX, "");
    file.SetFieldValue("CurrentStateTable", "FristPiontY", FirstPointY, "");
    file.WriteTimeDataTable(Stored(RateHistory), "FlowRateHistoryDataTable");
    file.WriteTimeDataTable(Stored(DWRateHistory), "DWFlowRateHistoryDataTable");
    file.WriteFlowHistoryTable(Stored(ExRateHistory), "Ex_FlowRateHistoryDataTable");
    file.WriteTimeDataTable(Stored(PressureHistory), "PressHistoryDataTable");
    // The current pressure data as the analysis has them (edited in
    // pre-processing), so that a document opened again shows its edits.
    file.WriteTimeDataTable(Stored(CurrentData), "CurrentDataTable");
    file.WriteSuctionParamDataTable(base.SuctionSettings);
    for (TOriginalData& pending : file.OriginalData()) {
        if (!file.TableExists(pending.Name) || pending.Changed == 1) {
            file.WriteTimeDataTable(Stored(pending.Data), pending.Name);
            pending.Changed = 0;
        }
    }
}

void TAnalysisDataManager::ExtractCurrentPeriod() {
    try {
        if (FlowPeriods.Time.empty())
            return;
        const size_t k = static_cast<size_t>(PeriodId);
        if (PeriodId < 0 || k + 1 >= FlowPeriods.Time.size())
            return;
        const double start = FlowPeriods.Time[k];
        const double end = FlowPeriods.Time[k + 1];
        const TTestDataRecord& h = PressureHistory;
        const int n =
            std::min<int>(h.Count, static_cast<int>(std::min(h.Time.size(), h.Value.size())) - 1);
        PeriodData.Count = 0;
        PeriodData.T.assign(1, 0.0);
        PeriodData.P.assign(1, 0.0);
        int c = 1;
        for (int i = 1; i <= n; ++i) {
            const double t = h.Time[static_cast<size_t>(i)];
            if (start <= t && t <= end) {
                PeriodData.T.push_back(t);
                PeriodData.P.push_back(h.Value[static_cast<size_t>(i)]);
                ++PeriodData.Count;
            }
            if (i < n && t < start && start <= h.Time[static_cast<size_t>(i) + 1])
                c = i + 1;
        }
        FirstPointX = start;
        bool fromRest = ObservationWell;
        for (size_t j = 1; j <= k && j < FlowPeriods.Value.size(); ++j)
            fromRest = fromRest && FlowPeriods.Value[j] == 0.0;
        if (fromRest && !(c <= n && h.Time[static_cast<size_t>(c)] == start)) {
            // The static level: the last reading at rest, else the level typed.
            std::optional<double> level = StaticLevel;
            for (int i = 1; i <= n && h.Time[static_cast<size_t>(i)] < start; ++i)
                level = h.Value[static_cast<size_t>(i)];
            if (level) {
                FirstPointY = *level;
                return;
            }
        }
        if (c <= n && h.Time[static_cast<size_t>(c)] == start) {
            // A reading at the start is the start pressure itself (the parabola
            // through it would give it back to roundoff only, and its Δp would
            // not be exactly 0).
            FirstPointY = h.Value[static_cast<size_t>(c)];
        } else if (c + 2 <= n) {
            const auto C = static_cast<size_t>(c);
            FirstPointY = QuadraticInterpolate(start, h.Time[C], h.Value[C], h.Time[C + 1],
                                               h.Value[C + 1], h.Time[C + 2], h.Value[C + 2]);
            if (!std::isfinite(FirstPointY))
                FirstPointY = h.Value[C];
        } else if (c <= n) {
            // Too few points after the start for the parabola.
            FirstPointY = h.Value[static_cast<size_t>(c)];
        }
    } catch (const std::exception&) {
    }
}

void TAnalysisDataManager::ComputeDeltas() {
    TData& d = PeriodData;
    const int n = d.Count;
    if (n < 2 || d.T.size() <= static_cast<size_t>(n) || d.P.size() <= static_cast<size_t>(n))
        return;
    d.DT.assign(static_cast<size_t>(n) + 1, 0.0);
    d.DP.assign(static_cast<size_t>(n) + 1, 0.0);
    // Every point where it was measured: a first reading after the period's
    // start keeps its own elapsed time and change; one at the start has Δt = 0
    // (and Δp = 0), which the logarithmic plots leave off and the Cartesian
    // ones draw at the origin.
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        d.DT[i] = d.T[i] - FirstPointX;
        d.DP[i] = std::fabs(d.P[i] - FirstPointY);
    }
}

bool TAnalysisDataManager::ComputePeriodData(int periodNumber, int periodType, int coordinateKind,
                                             TWellDataRecord& analysisParams) {
    try {
        const auto i = static_cast<size_t>(periodNumber);
        if (HasPoints(FlowPeriods) && periodNumber >= 0 && i + 1 < FlowPeriods.Value.size()) {
            analysisParams[WellDataRateChange] = FlowPeriods.Value[i + 1] - FlowPeriods.Value[i];
            // The rate the factors use is the one before the period; a period
            // that starts from rest (a first drawdown, an injection from a
            // still well) has none, and its own rate is the one that acts.
            analysisParams[wdQ] =
                FlowPeriods.Value[i] != 0.0 ? FlowPeriods.Value[i] : FlowPeriods.Value[i + 1];
        }
        if (coordinateKind < 1 || coordinateKind > 5)
            return true;
        TTransformedTestData out;
        out.ProducingTime = analysisParams[wdTp];
        // On the record's clock: the elapsed times since the period's start and
        // the rate changes read on it.
        TaryDouble dt = PeriodData.DT, rateTimes = RateHistory.Time, periodTimes = FlowPeriods.Time;
        // Gas data that give no pseudo-time leave the period on test time, as
        // the match does (the fluid form and the table build said what is wrong).
        const TGasShutInClock none;
        const TGasShutInClock* clocked = &none;
        try {
            if (RecordClock)
                clocked = &RecordClock();
        } catch (const ETavixError&) {
        }
        {
            const TGasShutInClock& clock = *clocked;
            if (!clock.Identity()) {
                const double start = clock(FirstPointX);
                for (size_t j = 1; j < dt.size(); ++j)
                    dt[j] = clock(FirstPointX + dt[j]) - start;
                for (TaryDouble* times : {&rateTimes, &periodTimes})
                    for (size_t j = 1; j < times->size(); ++j)
                        (*times)[j] = clock((*times)[j]);
            }
        }
        TransformTestData(dt, PeriodData.DP, rateTimes, RateHistory.Value, periodTimes,
                          FlowPeriods.Value, periodType, RateHistory.Count, PeriodId,
                          coordinateKind, PeriodData.Count, periodNumber, out);
        analysisParams[wdTp] = out.ProducingTime;
        TData& d = PeriodData;
        d.Count = out.Count;
        d.SecondCount = out.Count;
        const size_t n = static_cast<size_t>(out.Count) + 1;
        auto take = [n](const TaryDouble& src, TaryDouble& dst) {
            dst.assign(n, 0.0);
            for (size_t j = 1; j < n && j < src.size(); ++j)
                dst[j] = src[j];
        };
        take(out.TimeX, d.COORDDT);
        take(out.DeltaP, d.COORDDP);
        take(out.PressureDerivative, d.DP_DT);
        take(out.PressureLogDerivative, d.DPDT_DT);
        take(out.TimeXInvSqrt, d.QMLDT);
        take(out.DerivativeSlope, d.SLPD);
        take(out.RawPressureDerivative, d.DPDT_ET);
        take(out.TimeXQuarter, d.SXXLDT);
        take(out.TimeXSqrt, d.XXLDT);
        take(out.TimeXCopy, d.BDSDT);
        return true;
    } catch (const std::exception&) {
        GetNotifier().ShowMessageBox("", GetMessageText("message438", CurrentLanguageName()),
                                     TMessageKind::Information);
        return false;
    }
}

void TAnalysisDataManager::ClearPeriodData() {
    TData& d = PeriodData;
    d.Count = 0;
    for (TaryDouble* a :
         {&d.T, &d.P, &d.DT, &d.COORDDT, &d.COORDDP, &d.DP, &d.DP_DT, &d.DPDT_DT, &d.QMLDT, &d.SLPD,
          &d.DPDT_ET, &d.SXXLDT, &d.XXLDT, &d.BDSDT, &d.Extra1, &d.Extra2})
        a->clear();
}

void ClearRateHistory(TAnalysisDataManager& data) {
    Empty(data.FlowPeriods);
    Empty(data.RateHistory);
    TFlowHistoryRecord& x = data.ExRateHistory;
    x.Count = 0;
    x.Time.clear();
    x.Q.clear();
    x.P.clear();
    x.GOR.clear();
    x.Fw.clear();
    x.FlowType.clear();
    x.Used.clear();
}

void ClearPressureHistory(TAnalysisDataManager& data) {
    Empty(data.PressureHistory);
    Empty(data.CurrentData);
}

int IndexOfOriginalData(TAbstractTavixFile& file, const std::string& name) {
    const TAryOriginalData& list = file.OriginalData();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace tavix
