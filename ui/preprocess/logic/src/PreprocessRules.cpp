/*
 * Holds the rules behind the preprocessing window: option lists, texts, tool bar states, the
 * shut-in rows and the start point. ApplyShutIn writes flow time and rate into the document's
 * first rate rows by way of a temporary TPreprocessData, and RecordedShutIn reads them back.
 * TStartPointLogic saves the pressure history and first point when constructed, so that a new
 * start point can be previewed, then accepted or cancelled through the supplied recompute
 * function.
 */
#include "tavix/preprocess/PreprocessRules.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/preprocess/PreprocessData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavix {

// The lists differ in length: "干扰测试" has index 4 in the Chinese list and 2 in the fallback list,
// so an index is only good for the language it was taken from.
std::vector<std::string> FlowTypeItems(std::string_view language) {
    if (language == "chinese") {
        return {"压力恢复", "压力降落", "压力落差", "注入试井", "干扰测试", "段塞流"};
    }
    if (language == "english") {
        return {"Pressure build-up",   "Pressure drawdown", "Pressure drop",
                "Injection well test", "Interference test", "Slug flow"};
    }
    return {"压力恢复", "压力降落", "干扰测试", "段塞流"};
}

// Needs an exact match; a text from another language's list finds nothing and gives the default
// choice.
TFlowTypeChoice ChooseFlowType(const std::vector<std::string>& items, std::string_view text) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            return {static_cast<int>(i), items[i]};
        }
    }
    return {};
}

const std::vector<std::string>& ZoomItems() {
    static const std::vector<std::string> items{"25%",  "50%",  "75%",  "100%", "150%",
                                                "200%", "300%", "400%", "500%"};
    return items;
}

// "75%" gives 0.75. Only whole positive percentages pass: "%", "0%", "12.5%" and "75" are refused.
std::optional<double> ZoomFraction(std::string_view text) {
    if (text.empty() || text.back() != '%') {
        return std::nullopt;
    }
    text.remove_suffix(1);
    int percent = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), percent);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || percent <= 0) {
        return std::nullopt;
    }
    return percent / 100.0;
}

std::optional<std::vector<TFlowBandRecord>>
RestoredBandRecords(const std::vector<TFlowBandRecord>& stored, int bandCount) {
    // All or nothing: a different number of bands drops the stored records rather than restoring a
    // part of them.
    if (static_cast<int>(stored.size()) != bandCount) {
        return std::nullopt;
    }
    return stored;
}

// ---- Shut-in ----------------------------------------------------------------------------------

std::optional<TShutInValues> RecordedShutIn(const TAnalysisDataManager& data) {
    const TTestDataRecord& r = data.RateHistory;
    // A negative first time marks a recorded shut-in, with the flow's rate in row 2. Times -46 and
    // 2 give T = -48; ApplyShutIn takes the absolute value, so this T can be passed back to it.
    if (r.Count >= 2 && r.Time.size() > 2 && r.Value.size() > 2 && r.Time[1] < 0) {
        // T as hours of flow before the shut-in row (negative, as typed first).
        return TShutInValues{r.Time[1] - std::max(r.Time[2], 0.0), r.Value[2]};
    }
    return std::nullopt;
}

TShutInResult ApplyShutIn(TAnalysisDataManager& data, double time, double rate, bool changed) {
    TTestDataRecord& r = data.RateHistory;
    if (r.Count <= 0 || r.Time.size() < 2) {
        const TTestDataRecord& p =
            data.CurrentData.Count > 0 ? data.CurrentData : data.PressureHistory;
        const int n =
            std::min<int>(p.Count, static_cast<int>(std::min(p.Time.size(), p.Value.size())) - 1);
        if (n < 2) {
            return TShutInResult::NoRateHistory;
        }
        if (!changed) {
            return TShutInResult::Unchanged;
        }
        const double start = p.Time[1];
        const double end = p.Time[static_cast<size_t>(n)];
        // Written as negations, the tests on time and end also catch NaN.
        if (!(std::fabs(time) > 0) || !(rate != 0) || !std::isfinite(time) ||
            !std::isfinite(rate) || !(end > start)) {
            return TShutInResult::NeedsTimeAndRate;
        }
        // The shut-in at the first pressure sample, after T hours at Q.
        TAnalysisDataManager made;
        // Samples from 0 to 72 with T = 48 and Q = 100 give the rows (-48, 0), (0, 100) and (72,
        // 0), each value being the rate up to its time.
        made.RateHistory = {3, {0, start - std::fabs(time), start, end}, {0, 0, rate, 0}};
        TPreprocessData rows;
        // Load sizes the extended columns to these rows and fills them with 0.
        rows.Load(made);
        TFlowHistoryRecord ex = rows.ExRate();
        ex.Count = 3;
        data.RateHistory = made.RateHistory;
        data.FlowPeriods = made.RateHistory;
        data.ExRateHistory = ex;
        return TShutInResult::Inserted;
    }
    if (!changed) {
        return TShutInResult::Unchanged;
    }
    // Work on the window's copy of the rows, so that the extended columns keep
    // the rate history's length and order whatever the document held.
    TPreprocessData rows;
    rows.Load(data);
    TTestDataRecord rates = rows.Rate();
    TFlowHistoryRecord ex = rows.ExRate();
    // T hours of flow up to the shut-in row (the old first time when it is
    // inserted, the second time when it is edited).
    const double shutIn = rates.Time[1] >= 0      ? rates.Time[1]
                          : rates.Time.size() > 2 ? std::max(rates.Time[2], 0.0)
                                                  : 0.0;
    // The sign of the typed time doesn't matter: a shut-in at 2 with T = 48 starts the flow at
    // -46.
    const double t = shutIn - std::fabs(time);
    TShutInResult result = TShutInResult::Edited;
    // With T = 48 and Q = 100, times 0, 24 and rates 0, 50 become times -48, 0, 24 and rates 0,
    // 100, 50. The old first rate is replaced.
    if (rates.Time[1] >= 0) {
        // Point 1 = (-T, 0); point 2 = (old first time, Q); then old points 2..n.
        rates.Value[1] = rate;
        rates.Time.insert(rates.Time.begin() + 1, t);
        rates.Value.insert(rates.Value.begin() + 1, 0.0);
        ++rates.Count;
        ex.Time.insert(ex.Time.begin() + 1, t);
        ex.Q.insert(ex.Q.begin() + 1, 0.0);
        // These columns need the new row too, or their old values would sit beside the wrong
        // times.
        ex.P.insert(ex.P.begin() + 1, 0.0);
        ex.GOR.insert(ex.GOR.begin() + 1, 0.0);
        ex.Fw.insert(ex.Fw.begin() + 1, 0.0);
        ex.FlowType.insert(ex.FlowType.begin() + 1, 0);
        ex.Used.insert(ex.Used.begin() + 1, false);
        ex.Qgn.insert(ex.Qgn.begin() + 1, 0.0);
        ex.Vap.insert(ex.Vap.begin() + 1, 0.0);
        result = TShutInResult::Inserted;
    } else {
        // Only the flow's start and rate change; the shut-in row keeps its time.
        rates.Time[1] = t;
        if (rates.Count >= 2) {
            rates.Value[2] = rate;
        }
    }
    ex.Count = rates.Count;
    ex.Time = rates.Time;
    ex.Q = rates.Value;
    data.RateHistory = rates;
    data.FlowPeriods = rates;
    data.ExRateHistory = ex;
    return result;
}

// ---- Start point ------------------------------------------------------------------------------

TStartPointLogic::TStartPointLogic(TAnalysisDataManager& data, TRecompute recompute)
    : Data_(data), Recompute_(std::move(recompute)), SavedHistory_(data.PressureHistory),
      SavedTime_(data.FirstPointX), SavedPressure_(data.FirstPointY) {}

TStartPointLogic::TResult TStartPointLogic::Preview(double startTime, double startPressure) {
    // Compared with the saved start, not the last preview, so a preview may lie later than the one
    // before it.
    if (!std::isfinite(startTime) || !std::isfinite(startPressure) || startTime > SavedTime_) {
        return TResult::Later;
    }
    if (!Recompute_(startTime, startPressure)) {
        // The saved state is put back only when an earlier preview has replaced it.
        if (Previewed_) {
            Restore();
        }
        return TResult::Failed;
    }
    Previewed_ = true;
    return TResult::Done;
}

void TStartPointLogic::Restore() {
    // The history goes back first, so a recompute reading it finds the saved samples. The first
    // point is set last and so holds the saved values whatever the recompute wrote.
    Data_.PressureHistory = SavedHistory_;
    Recompute_(SavedTime_, SavedPressure_);
    Data_.FirstPointX = SavedTime_;
    Data_.FirstPointY = SavedPressure_;
    Previewed_ = false;
}

TStartPointLogic::TResult TStartPointLogic::Accept(double startTime, double startPressure) {
    if (!std::isfinite(startTime) || !std::isfinite(startPressure) || startTime > SavedTime_) {
        return TResult::Later;
    }
    // The period is computed from the start point stored, so the plots show it.
    if (!Recompute_(startTime, startPressure)) {
        Restore();
        return TResult::Failed;
    }
    // Stored only after the recompute succeeded, so a failure doesn't record the new point.
    Data_.FirstPointX = startTime;
    Data_.FirstPointY = startPressure;
    return TResult::Done;
}

void TStartPointLogic::Cancel() {
    if (Previewed_) {
        Restore();
    }
}

// ---- Tool bar ---------------------------------------------------------------------------------

TPreprocessButtons PreprocessButtonState(const TPreprocessState& s) {
    TPreprocessButtons b;
    b.Edit = s.HasPressure;
    b.Marking = s.HasPressure && !s.DateMode;
    b.Undo = b.Confirm = s.Modified;
    // Pending edits hold Diagnosis back, while Undo and Confirm need them.
    b.Diagnosis = s.HasPressure && s.HasRate && !s.DateMode && !s.Modified;
    b.Preprocess = s.SelectedSets > 0;
    return b;
}

std::optional<std::string> AreaDeleteQuestion(int points, std::string_view language) {
    // Without points there is nothing to ask, and nullopt says so.
    if (points <= 0) {
        return std::nullopt;
    }
    return GetMessageText("message14", language) + "  " + std::to_string(points) + " " +
           GetMessageText("message15", language);
}

std::optional<std::string> PointCountText(int points, std::string_view language) {
    if (points <= 0) {
        return std::nullopt;
    }
    return GetMessageText("message68", language) + "  " + std::to_string(points) + "  " +
           GetMessageText("message67", language);
}

} // namespace tavix
