#pragma once
// The logic of the main window's analysis plots, without widgets: choosing the
// flow period from a time on the history plot, its test kind and coordinate
// systems, lining the rate changes up with the pressure samples, the arrays each
// analysis plot shows, the slug-test integral transform, the producing-time
// caption and the placing of a new note. The plots window (AnalysisPlotsForm.h)
// runs these on the document session and draws through the chart series manager.
//
// Arrays are the system's 1-based arrays (element 0 unused).

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/SpecialTestRequests.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class TAnalysisDataManager;
class TDocumentSession;
struct TData;
struct TTestDataRecord;

// ---- Flow periods

// The flow period whose rate-change times hold x: period k runs from times[k]
// (included) to times[k + 1]. -1 for a time before times[1], at or after
// times[count], or fewer than two times.
int FindFlowPeriod(const TaryDouble& times, int count, double x);

// Whether the rate history holds a negative rate (an injection), rows 1..Count.
bool HasInjection(const TTestDataRecord& rates);

// The test kind of period k: 1 or 3 while the pressure moves away from its
// starting level (drawdown, injection), 2 or 4 while it recovers (buildup,
// falloff); 3 and 4 from the third period on. In an injection history a falling
// pressure is the recovery.
int TestKindOf(bool pressureFalls, bool injection, int period);

// The document's coordinate list made again for its current period (the rate
// of the period is the rate history's row CurrentPeriodId + 1); the current index
// becomes requested when the list has it, else 0, and is the current state's
// CurrentCoorId. Nothing without a document.
void BuildCoordinateSystems(TDocumentSession& session, int requested);
// The coordinate system a period opens on, as an index of the list
// BuildPeriodCoordinateSystems makes: a buildup or fall-off after a flow history
// is diagnosed on a clock that allows for it, the equivalent time (3) after one
// producing rate and the superposition equivalent time (5) after several, a gas
// well's as an oil well's (on pseudo-pressure, and on pseudo-time where its
// shut-ins are read on it); elapsed time (1) otherwise.
int DefaultCoordinateIndex(int periodType, const TTestDataRecord& rates, int period);

// The number of the document's current coordinate system (1 without one).
int CurrentCoordinateNumber(const TDocumentSession& session);

// The rate-change times moved onto the pressure samples nearest to them, with
// the pressure there, into the extended flow-period table (every other field
// zero, FlowType -1, not used; the current period's row periodId + 1 takes the
// test kind and is used). A rate change after the last sample is put on the last
// sample and ends the table there: the rate history is cut to that row. A change
// before the first sample stays as it is. Nothing with fewer than two rates.
void AlignFlowPeriodsToPressure(TAnalysisDataManager& data, int periodId, int periodType);

// The outcome of a period selection: the period chosen, or why none was
// (MessageKey "message28" no rate history, "message29" no pressure data, empty
// for a time outside every period or a failure of the document layer).
struct TPeriodSelection {
    bool Selected = false;
    std::string MessageKey;
    // A long pressure history (more than LongHistoryPoints samples) is thinned
    // before the period is computed: the sample count before and after; both 0
    // when it was not. MessageKey "message4840" when the thinning failed (the
    // period is then computed on the whole history).
    int RawPoints = 0;
    int ThinnedPoints = 0;
};

// Pressure histories longer than this are thinned when a period is selected,
// to ThinningPointsPerCycle points per log cycle of each period's elapsed time.
inline constexpr int LongHistoryPoints = 50000;
inline constexpr int ThinningPointsPerCycle = PlotThinningPointsPerCycle;

// Selects the flow period holding time x (h) of the document's test: the period,
// its data cut from the pressure history with their changes, its test kind, its
// coordinate systems (the first one current) and the period record in them. A
// time outside every period selects nothing and changes nothing.
TPeriodSelection SelectFlowPeriod(TDocumentSession& session, double x);

// The selected period computed again from another start point (h, MPa): its
// points cut from the pressure history, the start point set, the changes and the
// period record in the current coordinate system. False without a selected
// period or when the period computation failed.
bool RecomputePeriodFromStart(TDocumentSession& session, double startTime, double startPressure);
// The selected period extracted again from the pressure history (after the
// history was made again); nothing without a selected period.
bool RefreshSelectedPeriod(TDocumentSession& session);

// The time span of the history plot: the pressure times, and with the
// whole-history flag the rate-change times as well. Nothing when neither has a
// time to show.
std::optional<std::pair<double, double>>
HistoryTimeSpan(const TTestDataRecord& pressures, const TTestDataRecord& rates, bool wholeHistory);

// ---- The plots' arrays

// The arrays of every analysis plot from a period record, in the record's
// internal units (the plots' axes show them in the unit system's units): the
// linear-flow and bilinear-flow plots take the pressure, or in the
// rate-normalised coordinate system 5 its normalised change. The semi-log plot
// (elapsed-time, Horner, equivalent-time and superposition plots) shows the
// pressure itself, as its straight lines are fitted and read: a Horner line's
// intercept is p*. earlyTime: the log-log derivative is the early-time function
// 16 x^3/(9 pi (x - y)^2) of the log-log arrays (pi as 3.1415926).
struct TPlotArrays {
    TaryDouble CartesianX, CartesianY;
    TaryDouble LinearX, LinearY;
    TaryDouble BilinearX, BilinearY;
    TaryDouble SphericalX, SphericalY;
    TaryDouble SemilogX, SemilogY;
    TaryDouble PPDX, PPDY;
    TaryDouble SLPDX, SLPDY;
    TaryDouble LogLogX, LogLogY, LogLogD;
};
TPlotArrays BuildPlotArrays(const TData& record, int coordinateNumber, bool earlyTime);

// The models whose log-log derivative is the early-time function.
bool IsEarlyTimeModel(const std::string& code);

// The slug-test transform of a period: d = pi - P, I its running trapezoid
// integral over the elapsed time (I[1] = t[1] d[1]) and D = d t. MessageKey
// "message16" when the pressure falls over the period or its rate is zero,
// "message17" when a pressure reaches pi (nothing is transformed then).
struct TSlugTransform {
    TaryDouble T, I, D;
    std::string MessageKey;
};
TSlugTransform SlugIntegralTransform(const TData& record, double rate, double initialPressure);

// ---- Small routines of the plots

// The index of the smallest of a[1..n], the first of equal ones; 0 when n < 1.
int IndexOfMinimum(int n, const TaryDouble& a);
// For each x[i] (i = 1..n) the period's elapsed time (DT) nearest to it.
TaryDouble NearestPeriodTimes(const TData& record, const TaryDouble& x, int n);

// ---- Which analysis window's own plots the chart tool buttons reach

// The coarse-grid, marks and zoom buttons act on the plots of the plots window
// and on those of the active analysis window when its class is listed: the grid
// reaches every listed window but the slug-test window, the marks every one but
// that and the short-term analysis with producing time, the zoom every one but
// the latter. Other windows keep their plots as they are.
struct TChartToolReach {
    bool Grid = false, Marks = false, Zoom = false;
};
TChartToolReach ChartToolReach(std::string_view windowClass);

// ---- The plots' popup menu ("DeleteFlowMemu")

// What lies under a right click on a plot.
struct TPopupInput {
    bool PointUnderCursor = false; // a point of a series: no menu
    bool SegmentOnPlot = false;    // the current flow segment is placed, not on the history
    bool InSegmentBand = false;    // the click lies inside the current segment's band
    bool ResultShown = false;      // the plot's result box is shown
    bool NoteSelected = false;     // a note of the plot is picked
    bool LineUnderCursor = false;  // a slope line passes under the click
    bool LinesOrNotes = false;     // the plot has slope lines or notes
    bool BandComplete = false;     // the plot's selection band is complete
    // A multi-well window is the active one and the plot is a semi-log plot with
    // a second (corrected) series.
    bool CorrectedCurve = false;
};
// The menu and its items: "删除流动段" (DeleteItemMenu) on the current segment's
// band, and then nothing else; otherwise "编辑结果框" for a shown result,
// "编辑注释框" and "删除注释框" for a picked note, "删除所选线" for a line
// under the click, "删除所有线框" when there are lines or notes, "删除色带" for a
// complete band; "校正数据导出" (ExportMenu) shown for the corrected curve only.
struct TPopupMenu {
    bool Open = false;
    bool DeleteSegment = false, EditResult = false, EditNote = false, DeleteNote = false,
         DeleteLine = false, DeleteAll = false, DeleteBand = false;
    bool ExportCorrected = false;
};
TPopupMenu PopupMenuFor(const TPopupInput& in);

// Where a new note goes on a plot: its arrow at the clicked point and the note 5
// points right of and below it, in whole percent of the plot's width and height.
struct TNotePlace {
    int ArrowLeft = 0, ArrowTop = 0, Left = 0, Top = 0;
};
TNotePlace NotePlaceAt(double x, double y, double width, double height);

} // namespace tavix
