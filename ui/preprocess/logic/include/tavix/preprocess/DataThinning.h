#pragma once
// The data thinning dialog's state ("抽稀处理"), without widgets: the backup of
// the pressure history taken when the dialog opens, a thinning run that always
// starts from that backup, restore, and the thinning settings of the document.
//
// A reply without points (the request failed or thinned everything away) is
// refused: the history stays as it was, never an empty record.

#include "tavix/core/ArrayTypes.h"
#include "tavix/document/TavixFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TAnalysisDataManager;

// The list of points per log cycle ("1" to "1000") and the item chosen at opening.
const std::vector<std::string>& ThinningCycleItems();
inline constexpr int ThinningDefaultItem = 34; // "35"
// The typed text read as a whole number above 0; 8 for anything else.
int ThinningPointsPerCycle(std::string_view text);

class TDataThinningLogic {
public:
    // The thinned copy of the pressure history with N points per log cycle;
    // false (or a result without points) when the request failed.
    using TThinner = std::function<bool(const TTestDataRecord& pressures, int pointsPerCycle,
                                        TTestDataRecord& result)>;
    // The period computation and the redraw of the analysis plots for a start
    // point (false when it failed).
    using TRecompute = std::function<bool(double startTime, double startPressure)>;

    enum class TState { Initial, Thinned, Restored };

    // Saves the pressure history and the start point of the moment of opening.
    TDataThinningLogic(TAnalysisDataManager& data, TSuctionParamRecord& settings,
                       TRecompute recompute);

    TState State() const { return State_; }
    bool CanThin() const { return State_ != TState::Thinned; }
    bool CanRestore() const { return State_ == TState::Thinned; }
    bool CanConfirm() const { return State_ != TState::Restored; }
    const TTestDataRecord& Backup() const { return Backup_; }

    // "抽稀处理": thins the backup with N read from the text. The result replaces
    // the history and the period is computed again with the start point kept;
    // the settings record N, the pressure difference and the switch. False when
    // the request failed or gave no point: nothing changed.
    bool Thin(const TThinner& thinner, std::string_view cycleText, double pressureDifference,
              bool differenceSwitch);
    // "还原图形": the backup again, the start point kept; the thinned flag false.
    void Restore();
    // "取消" and the window frame: restores when a result is on display.
    void Cancel();

private:
    void Recompute();
    TAnalysisDataManager& Data_;
    TSuctionParamRecord& Settings_;
    TRecompute Recompute_;
    TTestDataRecord Backup_;
    double StartTime_ = 0;
    double StartPressure_ = 0;
    TState State_ = TState::Initial;
};

} // namespace tavix
