#pragma once
// Draws what a fit leaves behind (TMatchedCurveSet, tavix/matching/MatchedCurves.h)
// on the plots of the chart series manager: the model's pressure history on the
// test-history plot, the period's model curve and derivative on the log-log and
// semi-log plots, the model and the period's data in dimensionless coordinates
// (tD/CD = DimensionlessTimeFactor X, C0p dp) on the dimensionless log-log
// plot, titled as the match's plot ("message6910"), and the radial-flow level
// on both log-log plots. A model of a drawdown-view kind (the set's
// DrawdownViewKind) shows its single-rate curve on the dimensionless plot
// instead, titled "message7360", with the measured points hidden. The set is in the internal units
// (h, MPa); the plots show the current coordinate system's units (the manager's CurveContext).
//
// Both matching roads end here: the native computation and the Python reply
// fill the same set. The model curves are shown afterwards.

namespace tavix {

class TChartSeriesManager;
struct TMatchedCurveSet;

// historyStart: the rate history's first time (h); the set's history times
// count from it.
void DrawMatchedCurves(TChartSeriesManager& charts, const TMatchedCurveSet& set,
                       double historyStart);

} // namespace tavix
