/*
 * Replaces the pressure history by a thinned one with a chosen number of points per cycle, and can
 * put the full history back. Thin and Restore both swap the history first and then recompute the
 * period from it, and State_ records which of them ran last. The settings record is updated along
 * with the state.
 */
#include "tavix/preprocess/DataThinning.h"

#include "tavix/document/AnalysisDataManager.h"

#include <charconv>

namespace tavix {

const std::vector<std::string>& ThinningCycleItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        v.reserve(1000);
        for (int i = 1; i <= 1000; ++i) {
            v.push_back(std::to_string(i));
        }
        return v;
    }();
    return items;
}

int ThinningPointsPerCycle(std::string_view text) {
    int n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // Empty text, "12x", "0", "-3" and a number too large for int all give 8; a typed number above
    // the list's 1000 is accepted.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n <= 0) {
        return 8;
    }
    return n;
}

TDataThinningLogic::TDataThinningLogic(TAnalysisDataManager& data, TSuctionParamRecord& settings,
                                       TRecompute recompute)
    : Data_(data), Settings_(settings), Recompute_(std::move(recompute)),
      Backup_(data.PressureHistory), StartTime_(data.FirstPointX),
      StartPressure_(data.FirstPointY) {}

void TDataThinningLogic::Recompute() {
    // The period is cut from the new history, then the start point set before
    // is written back over the one the cut found.
    if (Recompute_) {
        Recompute_(StartTime_, StartPressure_);
    }
    Data_.FirstPointX = StartTime_;
    Data_.FirstPointY = StartPressure_;
}

bool TDataThinningLogic::Thin(const TThinner& thinner, std::string_view cycleText,
                              double pressureDifference, bool differenceSwitch) {
    // A thinned history must be restored before it can be thinned again with other settings.
    if (State_ == TState::Thinned || !thinner) {
        return false;
    }
    const int n = ThinningPointsPerCycle(cycleText);
    TTestDataRecord result;
    // The thinner fills a local record from the backup, so a failure leaves history, settings and
    // state as they were. The arrays count from 1 and need Count + 1 entries.
    if (!thinner(Backup_, n, result) || result.Count <= 0 ||
        result.Time.size() <= static_cast<std::size_t>(result.Count) ||
        result.Value.size() <= static_cast<std::size_t>(result.Count)) {
        return false;
    }
    Data_.PressureHistory = std::move(result);
    Recompute();
    State_ = TState::Thinned;
    Settings_.IsBool = true;
    Settings_.Press = pressureDifference;
    Settings_.ChckBxYc = differenceSwitch;
    Settings_.CmbxDs = n;
    return true;
}

void TDataThinningLogic::Restore() {
    Data_.PressureHistory = Backup_;
    Recompute();
    State_ = TState::Restored;
    // Just the flag is cleared; the other settings keep the values of the last thinning.
    Settings_.IsBool = false;
}

void TDataThinningLogic::Cancel() {
    if (State_ == TState::Thinned) {
        Restore();
    }
}

} // namespace tavix
