#pragma once
// The one set of analysis plots of an open document. TChartSeriesManager makes
// a plot of every kind with its series and keeps them while the document is
// open: the main window shows them, the analysis windows borrow them by
// re-parenting and give them back. Through it the plots load the period's
// measured data, take a coordinate system's titles, show the current model's
// flow segments as bands with their fitted lines and result notes, show the
// model's curves, and store segment results, chart lines and chart pictures in
// the document.
//
// The manager reads the analysis state from the document session it is made
// for (the current model, the period record, the well record, the current state
// and the coordinate systems), so a New or an Open of the session is followed by
// a new manager (TProgramDocument does it).
//
// Point numbers: a flow segment's start and end (StartDotNum, EndDotNum) count
// the points of the period record from 0 (point j is element j + 1 of the
// record's arrays). A plot's first series keeps, with each point, the record
// element it came from, so that a point the series left out (a value that is
// not finite, or not positive on a logarithmic axis) never shifts the others.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLine.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavix {

class TAbstractTavixFile;
class TCoordinate;
class TDocumentSession;
class TParam;
class TFlowSegment;
class TModel;
class TParamItems;
struct TData;

// A flow segment's band: its plot's band that also tells its owner about a click
// inside it and about the start of an edge drag.
template <class TBand>
class TSegmentBand : public TBand {
public:
    explicit TSegmentBand(TBaseChart& chart) : TBand(chart) {}
    std::function<void(TCustomBand&, Qt::MouseButton)> OnClick;
    std::function<void(TCustomBand&)> OnBeginDrag;
    bool MousePress(TBaseChart& chart, QMouseEvent* event) override;
};
using TLogLogSegmentBand = TSegmentBand<TTavixColorBand>;
using TPlotSegmentBand = TSegmentBand<TTavixNoColorBand>;

// The first point of ascending, descending or flat values at x (IndexOfX): the
// first value >= x on ascending values, <= x on descending ones; on flat ones
// (first equal to last) the first <= x, else the first >= x. -1 when there is
// none or no value.
int IndexOfValue(const std::vector<double>& values, double x);

// A result note: "\n" + symbol + ":  " + number + "  " + unit per parameter, the
// symbols right-aligned to the longest trimmed symbol of the list, the numbers
// through convert with the parameter's decimals. Parameters from position
// `first` on that are selected and shown. With pseudoLabel, a value that
// convert put on the pressure scale (a gas well's pressure read from its
// normalised pseudo-pressure) has its pseudo-pressure beside it:
// "  (" + pseudoLabel + number + " " + unit + ")".
std::string ResultLines(const TParamItems& params, int first,
                        const std::function<double(const std::string& code, double)>& convert,
                        const std::string& pseudoLabel = {});

// The PNG text key under which a stored picture carries its result box's text.
inline constexpr const char* PictureNoteKey = "ResultBox";

// The plot as a PNG picture in the session's document under the three ids,
// when storing pictures is switched on and the document has changes (the
// analysis windows with plots of their own file theirs so too). The picture is
// titled with the plot's title, or with title when given: the report finds a
// picture of its catalogue by that title. It is the plot's report picture
// (TBaseChart::ReportPicture), whatever size the plot has on screen.
void SaveChartPicture(TDocumentSession& session, TBaseChart& chart, int chartTypeId,
                      int analMethTypeId, int coorTypeId, const std::string& title = {});

class TChartSeriesManager : public IAnalysisCharts {
public:
    // Every plot and series, in the order semi-log, history, PPD, spherical flow,
    // SLPD, linear flow, Cartesian, bilinear flow, dimensionless log-log,
    // log-log, second log-log; the plots have no parent. The plots read context
    // (the manager's own Context when null).
    explicit TChartSeriesManager(TDocumentSession& session, TChartContext* context = nullptr);
    // Frees the series, then the plots that still exist (a window that borrowed a
    // plot gives it back before it goes).
    ~TChartSeriesManager() override;
    TChartSeriesManager(const TChartSeriesManager&) = delete;
    TChartSeriesManager& operator=(const TChartSeriesManager&) = delete;

    TDocumentSession& Session() const { return Session_; }
    // The analysis state the plots read (unless another was given).
    TChartContext Context;
    TChartContext& ChartContext() const { return *Context_; }
    // The plots' language (the context's), the curves' titles written in it.
    void SetLanguage(const std::string& language);
    // Whether the point read-out writes times as dates (the main window's
    // time-axis-format state; none: never).
    std::function<bool()> TimeAsDateShown;
    // The marks tip's facts from the session as it is now: the model's
    // permeability (mD), the analysis well record, the period's record times and
    // start, and with TimeAsDateShown the date of the records' time 0. The plots'
    // context asks for them before each read-out.
    void FillMarksTipContext(TChartContext& context) const;

    // ---- The plots and their series
    TBDSTChart* SemilogChart() const { return Semilog_; }
    TCSQTChart* HistoryChart() const { return History_; }
    TPPDChart* PPDChart() const { return PPD_; }
    TQMLTChart* SphericalChart() const { return Spherical_; }
    TSLPDChart* SLPDChart() const { return SLPD_; }
    TXXLChart* LinearChart() const { return Linear_; }
    TXXTChart* CartesianChart() const { return Cartesian_; }
    TSXXLChart* BilinearChart() const { return Bilinear_; }
    TWYCSDSTChart* DimensionlessChart() const { return Dimensionless_; }
    TYYCSDSTChart* LogLogChart() const { return LogLog_; }
    TYYFZQTChart* SecondLogLogChart() const { return SecondLogLog_; }
    // Every plot that still exists, in creation order.
    std::vector<TBaseChart*> Charts() const;

    TFlowLineSeries* HistoryFlowLine = nullptr;
    TActualCurveSeries* HistoryActual = nullptr;
    TAcademicCurveSeries* HistoryModel = nullptr;
    TActualCurveSeries* CartesianActual = nullptr;
    TActualCurveSeries* SemilogActual = nullptr;
    TAcademicCurveSeries* SemilogModel = nullptr;
    TAcademicCurveSeries* CartesianModel = nullptr;
    TAcademicCurveSeries* LinearModel = nullptr;
    TAcademicCurveSeries* BilinearModel = nullptr;
    TAcademicCurveSeries* SphericalModel = nullptr;
    TActualCurveSeries* PPDActual = nullptr;
    TActualCurveSeries* SLPDActual = nullptr;
    TActualCurveSeries* SphericalActual = nullptr;
    TActualCurveSeries* LinearActual = nullptr;
    TActualCurveSeries* BilinearActual = nullptr;
    TActualCurveSeries* DimensionlessActual = nullptr;
    TActualDerivatCurveSeries* DimensionlessActualDerivative = nullptr;
    TAcademicCurveSeries* DimensionlessModel = nullptr;
    TAcademicDerivatCurveSeries* DimensionlessModelDerivative = nullptr;
    TActualCurveSeries* DimensionlessEarlyActual = nullptr;
    TAcademicCurveSeries* DimensionlessEarlyModel = nullptr;
    TActualCurveSeries* LogLogActual = nullptr;
    TActualDerivatCurveSeries* LogLogActualDerivative = nullptr;
    TAcademicCurveSeries* LogLogModel = nullptr;
    TAcademicDerivatCurveSeries* LogLogModelDerivative = nullptr;
    TActualCurveSeries* SecondActual = nullptr;
    TActualDerivatCurveSeries* SecondActualDerivative = nullptr;
    TAcademicCurveSeries* SecondModel = nullptr;
    TAcademicDerivatCurveSeries* SecondModelDerivative = nullptr;

    // The manager's plot of an abbreviation ("XXT", "BDST", "SDST" ...); nullptr
    // for any other text.
    TBaseChart* GetChartByPlotName(std::string_view plotName) const;

    // ---- Coordinate systems and series
    // Titles of the coordinate system on every plot and the record's arrays in
    // every series that has an axis spec; name and value are the well name and
    // the test date of the subtitles.
    void LoadSeries(const TCoordinate& coordinate, const std::string& name, const TData& record,
                    const std::string& value);
    void ApplyCoordinate(const TCoordinate& coordinate, const std::string& name,
                         const std::string& value);
    void ApplyCompactFontSizes();
    void ApplySeriesStyles();
    void ApplyAxisIncrements();

    // ---- Notes, lines and tools (IAnalysisCharts)
    void ClearAnnotations() override;
    void ClearFittedLines() override;
    // The semi-log plot's computed lines; on any other plot its fitted lines,
    // then the SLPD plot's reference line at 1.
    void ClearChartLines(TBaseChart& chart);
    // The SLPD plot's reference line SLPD = 1 across its bottom axis, once.
    void ShowSLPDReferenceLine();
    void ClearSelectionBands() override;
    void ShowResultAnnotations(bool shown);
    void DeactivateTools() override;
    // The model curves shown or hidden as the program's switch says.
    void SetModelCurvesShown(bool shown);
    bool ModelCurvesShown() const override { return ModelCurvesShown_; }
    void UpdateModelCurveVisibility() override;
    // Empties the model's series on every plot; the dimensionless plot, which a
    // match titles as its own (DrawMatchedCurves), takes its coordinate
    // system's title again and shows its measured points again.
    void ClearModelCurves() override;
    // The dimensionless plot's measured points and derivative shown or hidden
    // (hidden by a match's drawdown view; shown again when they are drawn).
    void ShowDimensionlessMeasured(bool shown);
    // Every series of the plots emptied, the history plot's flow-period band reset.
    void ClearAllCurves();

    // ---- Flow segments of the current model
    void CreateSegmentBands(TModel& model) override;
    void FreeSegmentBands() override;
    const std::vector<std::unique_ptr<TLogLogSegmentBand>>& LogLogBands() const {
        return LogLogBands_;
    }
    // The segments' bands on their own plots (null for a segment whose plot the
    // manager does not have).
    const std::vector<std::unique_ptr<TPlotSegmentBand>>& PlotBands() const { return PlotBands_; }
    // Every calculated segment drawn: what the model reads off its lines
    // together computed first (TModel::CalculateLineResults), then bands, fitted
    // lines (segment "1" forced to unit slope, the radial kinds level at the
    // semi-log line's derivative |m| / ln 10) and result notes with their remarks.
    void DrawFlowSegments();
    // The model's results of its lines together (a fault's distance, the slopes'
    // ratio) in a note on the semi-log plot: those that no segment's own note
    // shows. DrawFlowSegments ends with it.
    void ShowLineResults();
    // Each calculated segment fitted again; a segment that no longer fits is cleared.
    void ValidateFlowSegments();
    // The segment placed on points start..end (numbers from 0) of the band's plot
    // and its companion band; a range on which no line can be fitted clears it.
    void SetSegmentRange(TCustomBand& band, int segment, int start, int end);
    bool ApplySegmentBand(TCustomBand& band, int segment, int start, int end);
    // The segment kept on points start..end without results (not calculated),
    // and, when the user placed it, the message that says why.
    void FailSegment(int segment, int start, int end, const std::string& reason);
    // Why the segment's last analysis stopped, in the current language.
    std::string AnalysisFailureText(const TFlowSegment& segment) const;
    void SaveSegmentResults();
    void ResetFlowSegmentResults() override;
    void ClearFlowSegment(int segment);
    void ClearEmptySegments();
    bool IsCurrentSegmentEmpty() const;
    int CountCalculatedSegments() const;
    static int CountSelectedParams(const TParamItems& params);
    static void ResetParams(TParamItems& params, bool selected);

    // ---- Bands
    // Raised when a segment's band is clicked or one of its edges begins to move.
    std::function<void(TChartSeriesManager&, Qt::MouseButton)> OnBandSelected;
    // Raised by a window that borrowed plots when it has given them back (without
    // a parent), so that the plots window places them again.
    std::function<void()> OnChartsReturned;
    // Raised after DrawFlowSegments, for the results window.
    std::function<void(TChartSeriesManager&)> OnResultsChanged;

    // ---- The perforated thickness of the partial-completion segment ("19")
    // Asked on every fit of that segment: caption "message407", prompt
    // "message406", a default of 10 m (half the formation's thickness when that
    // is 10 m or less). A text that is no number is asked again; a number not
    // above 0 ("message405") or not below the formation's thickness
    // ("message4826") is refused and asked again; cancelling takes the default.
    double AskPerforatedThickness(double formationThickness);
    static double DefaultPerforatedThickness(double formationThickness);
    // The input box (the program's dialog unless a test answers): the caption,
    // the prompt and the default text; nullopt when cancelled.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt,
                                             const std::string& value)>
        AskText;
    // Shows a refusal or a warning (the program's message box unless a test
    // replaces it).
    std::function<void(const std::string& text)> ShowRefusal;
    // How far the log-log derivative of a placed semi-log radial segment departs
    // from the line's radial-flow level (RadialFlowDeparture), or that of a
    // linear, bilinear, spherical or pseudo-steady segment from its regime's
    // slope (FlowRegimeDeparture), where it is beyond RadialFlowTolerance: the
    // user was warned when placing it, and its note on the plot says so.
    // nullopt for a segment in its regime.
    std::optional<double> RadialFlowDepartureOf(int segment) const;
    // Start values of C, k and S read off the diagnostic lines drawn on the
    // log-log plot (its slope lines: the unit slope of storage, the level of
    // radial flow) against the period's points and the analysis well data
    // (StartFromDiagnosticLines); NaN where no line gives one.
    TDiagnosticStart DiagnosticLineStart() const;
    // A start value of the initial pressure from the period: its last pressure
    // in a buildup or fall-off (rising or falling back towards it), its start
    // pressure in a drawdown; NaN without a period.
    double PeriodInitialPressure() const;
    // The period's start pressure (MPa, from which its changes count) and the
    // direction of its pressure (+1 rising, -1 falling); nullopt without a period.
    std::optional<std::pair<double, double>> PeriodPressureFrame() const;
    TCustomBand* CurrentBand() const { return CurrentBand_; }
    int CurrentBandSegmentIndex() const;
    bool CurrentBandContains(double x, double y) const;
    void BandClick(TCustomBand& band, Qt::MouseButton button);
    void BandEdgeBeginDrag(TCustomBand& band);
    // After an edge drag: the segment takes the band's new range, or the band
    // returns to the range it had when the drag began (a range out of the data,
    // reversed or overlapping another calculated segment).
    void BandEdgeEndDrag(TCustomBand& band);

    // The first point of the chart's first series at x (IndexOfValue), as a
    // point number of the period record; -1 when there is none.
    int IndexOfX(const TBaseChart& chart, double x) const;
    // The point of the chart's first series nearest x in pixels along the plot's
    // own horizontal axis (so on a logarithmic or reversed axis too), as a point
    // number of the period record; a click before the first or after the last
    // point takes that point. -1 without points.
    int NearestPoint(const TBaseChart& chart, double x) const;
    // The x value of the chart's first series at a point number of the record.
    double XAtPoint(const TBaseChart& chart, int point) const;
    // The calculated segment whose fitted line on its own plot passes within 4
    // pixels of a widget position of that plot; -1 when none does.
    int SegmentLineAt(TBaseChart& chart, QPointF at) const;

    // ---- Storing
    // The plot as a PNG picture, when storing pictures is switched on and the
    // document has changes.
    void SaveChartPicture(TBaseChart& chart, int chartTypeId, int analMethTypeId, int coorTypeId,
                          const std::string& title = {});
    // The pictures the report's catalogue lists, titled with its captions in the
    // session's language: the simulation's (analysis method 3: log-log, semi-log,
    // history match and dimensionless log-log plots), stored when a match is
    // accepted, and the model diagnosis's log-log plot (method 0). As
    // SaveChartPicture, only while storing is on and the document has changes.
    // The match pictures store the diagnosis's picture again, with the
    // accepted match's curves.
    void SaveMatchPictures();
    // The diagnosis's log-log picture: the measured points, with the model's
    // curves only withModel (a curve from before the match is no diagnosis).
    void SaveDiagnosisPictures(bool withModel);
    // Whether the model holds the values the document stored as its match (the
    // model's rows under chart 91, method 3): its curves are the accepted match.
    bool ModelHoldsStoredMatch() const;
    // The series as a chart line, when the document has changes.
    void SaveSeriesLine(const TBaseSeries& series, int chartTypeId, int coorTypeId,
                        int analMethTypeId, double slope);

    // ---- Axes
    // Both logarithmic axes of the plot the same length per decade.
    void SetEqualDecadeAxes(TBaseChart& chart);
    // A result value shown as the pressure whose pseudo-pressure it is, where the
    // document analyses on pseudo-pressure and the code is one of those.
    double FromPseudoPressureValue(const std::string& code, double x) const;

    // ---- Drawing (measured data and model curves)
    // The analysis state the model routines read.
    TModelCurveContext CurveContext() const;
    void DrawActualXXT(const TaryDouble& x, const TaryDouble& y);
    void DrawActualXXL(const TaryDouble& x, const TaryDouble& y);
    void DrawActualSXXL(const TaryDouble& x, const TaryDouble& y);
    void DrawActualQMLT(const TaryDouble& x, const TaryDouble& y);
    void DrawActualBDST(const TaryDouble& x, const TaryDouble& y);
    void DrawActualPPD(const TaryDouble& x, const TaryDouble& y);
    void DrawActualSLPD(const TaryDouble& x, const TaryDouble& y);
    void DrawActualLogLog(const TaryDouble& x, const TaryDouble& y, const TaryDouble& d);
    void DrawModelCurvesDimensionless(bool integral, bool setRange);
    void DrawActualDimensionless(bool integral);
    void DrawPressureDifferenceCurves(const TaryDouble& x, const TaryDouble& q,
                                      const TaryDouble& r);
    // Mode 1: the dimensionless plot's range rule over the extents of its series,
    // mode 2 the log-log plot's; any other mode nothing.
    void FitDimensionlessChartToSeries(TBaseChart& chart, int mode);
    // The model's pressure change and derivative on the log-log plot, over 30
    // points per decade of the period's time function. In a slug test's integral
    // view (integral, SlugIntegralView set) the model's running integral of
    // pi - p and (pi - p) t, with the view's pi, as its measured points.
    void DrawModelCurvesLogLog(bool integral);
    // The initial pressure of a slug test's integral view while the log-log
    // plots show it (the running integral of pi - p and (pi - p) t in place of
    // the pressure change): every model curve drawn there goes through the same
    // transform. Drawing the ordinary points or clearing the curves ends it.
    void SetSlugIntegralView(std::optional<double> initialPressure) {
        SlugIntegralView_ = initialPressure;
    }
    std::optional<double> SlugIntegralView() const { return SlugIntegralView_; }
    void DrawModelCurveXXT(TAcademicCurveSeries& series);
    void DrawModelCurveXXL(TAcademicCurveSeries& series);
    void DrawModelCurveSXXL(TAcademicCurveSeries& series);
    void DrawModelCurveQMLT(TAcademicCurveSeries& series);
    void DrawModelCurvePPD(TAcademicCurveSeries& series);
    void DrawModelCurveSLPD(TAcademicCurveSeries& series);
    void DrawModelCurveBDST(bool integral);
    // The model's curve on the specialised plots (semi-log, Cartesian, linear,
    // bilinear and spherical flow) in the coordinate system the plots show
    // (elapsed, Horner, equivalent or superposition time), each in its plot's own
    // coordinates: the semi-log and Cartesian plots the period's start pressure
    // moved by the model's change (superposed on the rate history) the way the
    // measured pressure goes, so that it lies on the points and their lines.
    void DrawSpecialisedModelCurves();
    // The model's curves on the log-log and specialised plots drawn over the
    // measured points (last on their layers), which a good match lays them on.
    void RaiseModelCurves();
    // Why the last drawing routine drew nothing ("" when it drew).
    const std::string& DrawingProblem() const { return DrawingProblem_; }

    // ---- Auxiliary curves of the log-log plots (early time, PPD, SLPD)
    enum class TAuxKind { EarlyTime = 0, PPD = 1, SLPD = 2 };
    // Adds (show) or removes the measured and, withModel, the theoretical curve
    // of a kind on the chart, then rescales it to its measured curves.
    // A theoretical curve is drawn only when it is held (KeepMatchedAuxCurves);
    // without one the kind shows its measured curve alone.
    void ShowAuxiliaryCurves(TBaseChart& chart, bool show, bool withModel, TAuxKind kind);
    // The auxiliary curves of a match, kept in the current period's record
    // (TData::Curves): 0 the measured early-time curve, 1 the model's, 2 the
    // model's PPD, 3 its SLPD, each (x, y) from index 0. They belong to the
    // model curves drawn with them: showing or hiding model curves by any other
    // road (SetModelCurvesShown) lets them go.
    void KeepMatchedAuxCurves(const std::vector<double> (&x)[4], const std::vector<double> (&y)[4]);
    // Whether the period's record holds the auxiliary curves of the model curves
    // now drawn, so that the auxiliary menu draws the theoretical ones with the
    // measured ones.
    bool MatchedAuxCurves() const { return MatchedAuxCurves_; }
    // The auxiliary curve of a kind shown on the chart, the measured one or the
    // model's (by its title in either language); none when it is not shown.
    const TBaseSeries* AuxiliaryCurve(const TBaseChart& chart, TAuxKind kind, bool model) const;
    // Raised once matched curves are drawn, so that the plots window draws its
    // ticked auxiliary curves again, now with the model's.
    std::function<void()> OnMatchedCurvesDrawn;
    TActualCurveSeries& AddActualAuxCurve(TBaseChart& chart, const TaryDouble& x,
                                          const TaryDouble& y, QColor colour, int pointerStyle,
                                          const std::string& title);
    TAcademicCurveSeries& AddTheoreticalAuxCurve(TBaseChart& chart, const TTestDataRecord& points,
                                                 const std::string& title, QColor colour);
    // The early-time function of (t, p) as the chart's measured early-time curve.
    TActualCurveSeries& AddEarlyTimeCurve(TBaseChart& chart, const TaryDouble& t,
                                          const TaryDouble& p);
    void RescaleToActualCurves(TBaseChart& chart);
    // The auxiliary series the manager added, in order.
    const std::vector<std::unique_ptr<TBaseSeries>>& AuxiliarySeries() const { return Aux_; }
    // The text of a message key in the plots' language.
    std::string Message(const char* key) const;

private:
    // A picture title of the message texts in the session's language.
    std::string PictureTitle(std::string_view key) const;
    template <class T>
    T* MakeChart(QPointer<T>& slot);
    template <class T>
    T* MakeSeries(TBaseChart& chart, std::string axisSpec, int kind);
    TFlowSegment* Segment(int index) const;
    TModel* Model() const;
    const TData* Period() const;
    // The plot a band belongs to, and the band of the same segment on the other plot.
    TCustomBand* CompanionBand(const TCustomBand& band, int segment) const;
    void PlaceBand(TCustomBand& band, int start, int end);
    std::string Language() const;
    void DrawActualLinear(TBaseChart& chart, TActualCurveSeries& series, const TaryDouble& x,
                          const TaryDouble& y, int leftMin, int leftMax, bool caption);
    // The absolute values of y against x, the plot's range set from them.
    void DrawActualAbsolute(TBaseChart& chart, TActualCurveSeries& series, const TaryDouble& x,
                            const TaryDouble& y);
    void DrawModelCurveOn(TBaseChart& chart, TAcademicCurveSeries& series, bool drop);
    bool HasCurveInput(const char* what);
    void CheckRadialFlow(int index, TFlowSegment& segment, const TData& record, int start, int end,
                         double slope);
    // The log-log level of a radial segment's points start..end: |m| / ln 10 of
    // the semi-log line through them (the mean derivative without that plot).
    double RadialLevel(const TFlowSegment& segment, const TData& record, int start, int end) const;
    void Say(const std::string& text);
    void RemoveAux(TBaseSeries* series);

    TDocumentSession& Session_;
    TChartContext* Context_;
    bool ModelCurvesShown_ = false;
    bool MatchedAuxCurves_ = false;
    // A segment's calculation failed on one of its plots since this was last
    // cleared: the segment keeps its range and holds no results.
    bool SegmentFailed_ = false;
    // A line was placed by the user: the next ShowLineResults says what the
    // lines together could not give.
    bool SayLineProblems_ = false;
    std::optional<double> SlugIntegralView_;
    std::string DrawingProblem_;
    QPointer<TBDSTChart> Semilog_;
    QPointer<TCSQTChart> History_;
    QPointer<TPPDChart> PPD_;
    QPointer<TQMLTChart> Spherical_;
    QPointer<TSLPDChart> SLPD_;
    QPointer<TXXLChart> Linear_;
    QPointer<TXXTChart> Cartesian_;
    QPointer<TSXXLChart> Bilinear_;
    QPointer<TWYCSDSTChart> Dimensionless_;
    QPointer<TYYCSDSTChart> LogLog_;
    QPointer<TYYFZQTChart> SecondLogLog_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    std::vector<std::unique_ptr<TBaseSeries>> Aux_;
    std::vector<std::unique_ptr<TLogLogSegmentBand>> LogLogBands_;
    std::vector<std::unique_ptr<TPlotSegmentBand>> PlotBands_;
    TCustomBand* CurrentBand_ = nullptr;
    // The Horner plot of a shut-in's radial segment as a picture of the
    // straight-line analysis (method 1, coordinate system 2, "message6111"):
    // the period's pressures against (tp + dt) / dt, decreasing to the right,
    // the line through the segment's points on it drawn to R = 1 and its p* and
    // slope in the note. Only for a shut-in read on another clock (on Horner's
    // the semi-log picture is that plot) with a producing time, and only while
    // pictures are stored and the document has changes.
    void SaveHornerPicture(const TFlowSegment& segment);
    // One result of a straight line stored for the plot (chart type id) with
    // the straight-line analysis: a pressure of a document read on normalised
    // pseudo-pressure goes on the pressure scale through the document's table,
    // its pseudo-pressure beside it under its own code; one outside the table
    // is refused with the table's range (said once per value) and not stored.
    void SaveLineResult(TAbstractTavixFile& file, const TParam& result, int chartTypeId,
                        int coorTypeId = 0, int analMethTypeId = 1);
    std::set<std::string> RefusedPseudoPressures_;
    // The perforated thickness last accepted (m; 0 none yet), and whether the
    // fitted segments are being checked again (no question asked then).
    double LastPerforatedThickness_ = 0;
    bool Revalidating_ = false;
};

} // namespace tavix
