#pragma once
// The analysis data of the open document: the pressure and rate histories, the
// flow periods, the current pressure data and the current flow period with its
// analysis coordinates. The main window runs ExtractCurrentPeriod, ComputeDeltas
// and ComputePeriodData in this order whenever the flow period or the coordinate
// system changes.
//
// The test tables imported or edited since the last save are the document file's
// cache (TAbstractTavixFile::OriginalData()); SaveToFile writes them.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/TavixFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tavix {

class TBaseDataManager;

// Where ComputePeriodData leaves the rate change of the current period (m3/d) in
// the analysis record; the rate goes to wdQ and the producing time to wdTp.
inline constexpr std::size_t WellDataRateChange = 5;

// The points of one flow period in every analysis coordinate; arrays from index 1.
struct TData {
    int Count = 0;
    int SecondCount = 0;
    TaryDouble T, P, DT, COORDDT, COORDDP, DP, DP_DT, DPDT_DT, QMLDT, SLPD, DPDT_ET, SXXLDT, XXLDT,
        BDSDT, Extra1, Extra2;
    TTestDataRecord Curves[4]; // model curves stored by the matching windows
};

class TAnalysisDataManager {
public:
    TData PeriodData;
    int PeriodId = 0;            // current flow period, from 0
    double FirstPointX = 0;      // start time of the current period, h
    double FirstPointY = 0;      // pressure at that time, MPa
    TTestDataRecord FlowPeriods; // boundary times and rates; rebuilt from RateHistory
    TTestDataRecord PressureHistory;
    TTestDataRecord RateHistory;
    TTestDataRecord DWRateHistory;
    TTestDataRecord CurrentData; // the selected pressure data; rebuilt at load
    TFlowHistoryRecord ExRateHistory;
    // An observation well's record (an interference test): its pressure does not
    // move when the active well's rate first changes, so a period from rest is
    // measured from the static level (the last reading at rest before the
    // period, else StaticLevel, the formation pressure typed, MPa on the
    // history's scale), never from its first readings extrapolated back.
    bool ObservationWell = false;
    std::optional<double> StaticLevel;
    // The clock the period's coordinates are read on (a gas well's shut-ins on
    // pseudo-time, TDataManager::GasClock, which sets it); none: test time.
    std::function<const TGasShutInClock&()> RecordClock;

    // Reads the analysis state. state.CurrentTableName is set when it was empty
    // and a selected pressure set is found; base.SuctionSettings is read too.
    void LoadFromFile(TAbstractTavixFile& file, TCurrentState& state, TBaseDataManager& base);
    // Writes histories, settings and the pending test tables that changed or
    // are not stored yet.
    void SaveToFile(TAbstractTavixFile& file, const TBaseDataManager& base);

    // Cuts the current period from the pressure history (both bounds included).
    void ExtractCurrentPeriod();
    // DT and DP of the period; needs at least two points (fewer: nothing happens).
    void ComputeDeltas();
    // Analysis coordinates of the period for coordinate kind 1..5, on the
    // record's clock (RecordClock: the period's elapsed times and the rate
    // changes read on it; T, P, DT and DP stay in test time). Returns false
    // (and reports through the notifier) when the transformation fails.
    bool ComputePeriodData(int periodNumber, int periodType, int coordinateKind,
                           TWellDataRecord& analysisParams);
    void ClearPeriodData();
};

void ClearRateHistory(TAnalysisDataManager& data);
void ClearPressureHistory(TAnalysisDataManager& data);
// Position of the pending table of that name in the file's cache, -1 when none.
int IndexOfOriginalData(TAbstractTavixFile& file, const std::string& name);

} // namespace tavix
