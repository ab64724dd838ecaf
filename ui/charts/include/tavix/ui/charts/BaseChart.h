#pragma once
// The base of every analysis plot: a QCustomPlot with the fixed tools each plot
// carries (the result box, the user's notes, three line layers for fitted, slope
// and reference lines, the marks tip, the note selector, and the slots of the
// point-selection tools and flow-period bands), a tool chain through which every
// mouse event passes before the plot's own handling, and the sixteen operations
// of the plot classes (straight-line fits in the plot's coordinates, fitted and
// slope lines, look, titles, font sizes and label increments).
//
// Arrays handed to the fits are the system's 1-based arrays (element 0 unused).
// The plot never owns its analysis state: it reads a TChartContext that its owner
// keeps current (DefaultChartContext() unless another is given).

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/charts/AxisRules.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

struct TData;
class TBaseChart;
class TBaseSeries;
class TMarkedAreaEx;
class TSelectDotsRegressEx;
class TTavixColorBand;
class TTavixNoColorBand;

// What the plots read of the program's analysis state.
struct TChartContext {
    std::string Language = "chinese";
    int CoordinateNumber = 1; // number (1..5) of the current coordinate system
    TAxisLabelSettings AxisLabels;
    TProducingTimeCaption Caption; // for the "(tp = ...)" suffix of the bottom titles
    // The marks tip writes a point's time as its date and time ("yyyy/MM/dd
    // hh:mm:ss") when TimeAsDate is set and the date of the record's time 0 is
    // known (TestStartDays, days since 1970-01-01).
    bool TimeAsDate = false;
    std::optional<double> TestStartDays;
    // The radius of investigation of the marks tip: the current model's
    // permeability (mD) and the well values; the pressure times of the
    // analysis data (1-based) and the start time of the current period.
    bool ModelCurrent = false;
    double Permeability = 0;
    double Porosity = 0;
    double Viscosity = 0;            // mPa s
    double TotalCompressibility = 0; // 1/MPa
    const TaryDouble* PointTimes = nullptr;
    bool HasPeriodStart = false;
    double PeriodStartTime = 0; // h
    // Where the axes get their rounded ranges; nullptr: the program's Python
    // request (with the native scale when it fails or Python is absent).
    ITickLabelSource* TickLabels = nullptr;
    // Called before the marks tip reads the fields above, so that they describe
    // the document as it is now (the plots' owner sets it; none: as they are).
    std::function<void(TChartContext&)> BeforeMarksTip;
};
TChartContext& DefaultChartContext();

// Restyles every plot alive (TBaseChart::Restyle): the property windows call it
// after writing the settings files, so that open plots take the new look at once.
void RestyleOpenCharts();

// A tool in the plot's tool chain: it sees each mouse event before the plot does
// and returns true when it took it (later tools and the plot's own handling then
// skip it). Only active tools are asked.
class TChartTool {
public:
    TChartTool() = default;
    TChartTool(const TChartTool&) = delete;
    TChartTool& operator=(const TChartTool&) = delete;
    // A tool that goes leaves the chain of the plot it is in.
    virtual ~TChartTool();
    bool Active = false;
    virtual bool MousePress(TBaseChart&, QMouseEvent*) { return false; }
    virtual bool MouseMove(TBaseChart&, QMouseEvent*) { return false; }
    virtual bool MouseRelease(TBaseChart&, QMouseEvent*) { return false; }
    virtual bool MouseDoubleClick(TBaseChart&, QMouseEvent*) { return false; }

private:
    friend class TBaseChart;
    TBaseChart* ChainOwner_ = nullptr;
};

// A layer of straight lines between two points in plot coordinates (the bottom
// and left axes), drawn with one pen.
class TChartLineTool {
public:
    TChartLineTool(TBaseChart& chart, QPen pen);
    struct TLine {
        double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    };
    void AddLine(double x0, double y0, double x1, double y1);
    void DeleteLines();
    // One line (an index outside the layer throws std::out_of_range).
    void DeleteLine(int index);
    int Count() const { return static_cast<int>(Items_.size()); }
    TLine Line(int index) const;
    // A line's own pen (the layer's pen unless one was set).
    QPen LinePen(int index) const;
    void SetLinePen(int index, const QPen& pen);
    const QPen& Pen() const { return Pen_; }
    void SetActive(bool active);
    bool Active() const { return Active_; }

private:
    TBaseChart& Chart_;
    QPen Pen_;
    bool Active_ = true;
    std::vector<QCPItemLine*> Items_;
};

// A text box on the plot, placed by its top-left corner in fractions of the
// whole plot: the result box and the user's notes. Tag is the note's id in the
// document (-1 for a new note).
class TChartNote : public QCPItemText {
    Q_OBJECT
public:
    explicit TChartNote(QCustomPlot* chart);
    int Tag = -1;
    // The arrow from the note's left edge to a point of the plot, in whole
    // percent of its width and height (green $00FF80, width 2, a head of 10
    // pixels); a result box has none.
    void SetArrow(int leftPercent, int topPercent);
    void HideArrow() { Arrow_.reset(); }
    std::optional<std::pair<int, int>> Arrow() const { return Arrow_; }

    // The note's box as it is drawn, in the plot's pixels, and its font: a box
    // that would cross the right or bottom edge of the room it is drawn in (the
    // axis rect) moves back inside by its measured size, and one wider or
    // taller than the room takes a smaller font, down to a legible least.
    struct TPlacement {
        QRectF Box;
        QFont Font;
        QPointF Offset; // from the stored place
    };
    TPlacement Placement() const;

protected:
    void draw(QCPPainter* painter) override;

private:
    void DrawArrowAndText(QCPPainter* painter);
    std::optional<std::pair<int, int>> Arrow_;
};

class TBaseChart : public QCustomPlot {
    Q_OBJECT
public:
    // context: the analysis state the plot reads; DefaultChartContext() when null.
    explicit TBaseChart(QWidget* parent = nullptr, TChartContext* context = nullptr);
    ~TBaseChart() override;

    // The class name of the plot (its chart type id follows from it).
    virtual const char* ChartClassName() const = 0;
    int ChartTypeId() const;
    TChartContext& Context() const { return *Context_; }
    void SetContext(TChartContext* context);

    // ---- The fixed tools
    TChartNote* ResultAnnotation = nullptr; // inactive (hidden) at creation, Tag 0
    TChartLineTool FittedLines;             // pen $2E830A, width 1
    TChartLineTool SlopeLines;              // red, width 1
    TChartLineTool ReferenceLines;          // green, width 1
    bool MarksTipActive = false;            // point read-out under the mouse
    int MarksTipMode = 1;                   // 1: lines of name, X, Y (and ri); 0: one line
    bool SelectorActive = false;            // notes and the result box may be dragged
    // The point-selection tools and the flow-period bands (ToolPickers.h,
    // ToolBands.h), made with the plot and in its tool chain: the pickers wait to
    // be activated, the bands are hidden at -1.
    TMarkedAreaEx* AreaSelectTool = nullptr;
    TSelectDotsRegressEx* RegressTool = nullptr;
    TTavixColorBand* ColorBand = nullptr;
    TTavixNoColorBand* NoColorBand = nullptr;
    bool ColorBandActive = false;
    bool NoColorBandActive = false;
    // Called after the user dragged one of the notes (not the result box, which
    // is the plot's own) with the selector.
    std::function<void(TBaseChart&)> OnNoteChanged;
    // Deletes the document row of a note of this plot (the owner knows the
    // coordinate system and the analysis method).
    std::function<void(TBaseChart&, int noteId)> OnDeleteNoteRow;

    // The tool chain, in the order the tools see the events. The plot does not
    // own the tools.
    void AddTool(TChartTool* tool);
    void RemoveTool(TChartTool* tool);
    const std::vector<TChartTool*>& Tools() const { return Tools_; }

    // ---- Straight lines in the plot's own coordinates
    // The least-squares line (slope, intercept) through points 1..N of two 1-based
    // arrays; 0 and 0 when the points do not fix a line.
    static std::pair<double, double> Fit(int n, const TaryDouble& x, const TaryDouble& y);
    // How a plot transforms a value for its fits: as it is, or its decimal
    // logarithm (with zero moved off the axis first where the class says so).
    using TTransform = double (*)(double);
    struct TFitTransform {
        TTransform X = nullptr; // nullptr: the plot fits nothing (every fit is 0)
        TTransform Y = nullptr;
        bool PowerLaw = false; // the intercept is returned as 10^b
    };
    // Fits over points From..To (1-based, inclusive) of a period record, of the
    // arrays the class names (RecordArrays) in its transform; 0 for a range
    // beyond the record.
    virtual double RangeIntercept(int from, int to, const TData& record);
    virtual double RangeSlope(int from, int to, const TData& record);
    // Fits over points From..To or 1..N of two 1-based arrays as they are.
    double ArrayRangeIntercept(int from, int to, const TaryDouble& x, const TaryDouble& y);
    double ArrayRangeSlope(int from, int to, const TaryDouble& x, const TaryDouble& y);
    double ArrayIntercept(int n, const TaryDouble& x, const TaryDouble& y);
    double ArraySlope(int n, const TaryDouble& x, const TaryDouble& y);
    // Fits over points 1..N after the plot's axis transform (PlotTransform).
    virtual double PlotIntercept(int n, const TaryDouble& x, const TaryDouble& y);
    virtual double PlotSlope(int n, const TaryDouble& x, const TaryDouble& y);
    virtual void AddFitLine(double slope, double intercept) = 0;
    virtual void AddSlopeLine(double slope, double x0, double y0) = 0;
    // Diagnostic reference lines through a point (the dimensional log-log plots).
    virtual void DrawReferenceLines(double x0, double y0);

    // The major grid of the left and bottom axes, dotted, shown or hidden (the
    // coarse-grid button).
    void SetDottedGrid(bool shown);

    // ---- Look and titles
    // Colours and fonts from Config/ChartConfig.ini.
    virtual void LoadChartConfig();
    // The hidden subtitle "<subtitle 1><name>               <subtitle 2><value>"
    // of the coordinate system, and the axis and chart titles of the class's
    // section of it (CoordinateTitles).
    virtual void ApplyCoordinate(const TCoordinate& coordinate, const std::string& name,
                                 const std::string& value);
    // Font sizes as configured, or reduced for small plots.
    virtual void ApplyFontSizes();
    virtual void ApplyCompactFontSizes();
    // Label increments and formats of the linear axes from the context's label
    // settings; a held label count below 2 keeps the previous increment.
    virtual void ApplyAxisIncrements();
    // The look read from the settings files applied again as they are now: colours
    // and fonts, the font sizes last applied (full or compact), the axis-label
    // settings of ChartConfig.ini into the context (increments applied only when
    // they changed) and every series' style; then a replot.
    void Restyle();
    // The axis rule of the plot class around data extents; false for the classes
    // that have none (nothing is changed then).
    virtual bool SetAxesRange(double yMin, double yMax, double xMin, double xMax);

    QCPTextElement* TitleElement() const { return Title_; }
    QString TitleText() const;
    void SetTitleText(const QString& text);
    // The chart title of the last ApplyCoordinate shown again, where a drawing
    // put another in its place (a match's title on the dimensionless plot);
    // nothing changes when no coordinate system has titled the plot yet.
    void ShowCoordinateTitle();
    // The subtitle of ApplyCoordinate (kept, not shown).
    const QString& SubTitleText() const { return SubTitle_; }
    void SetSubTitleText(const QString& text) { SubTitle_ = text; }

    // ---- Notes
    // Appends a note; a new note (Tag -1) gets MaxNoteId() + 1. Returns its position.
    int AddNote(TChartNote* note);
    TChartNote* GetNote(int index) const;
    int NoteCount() const { return static_cast<int>(Notes_.size()); }
    int MaxNoteId() const;
    // Every note (each document row deleted through OnDeleteNoteRow), then every slope line.
    void DeleteAllNotes();
    // Every note taken off the plot, the document rows kept (before the notes
    // are read again).
    void FreeNotes();
    // The note the selector holds, when one does; nothing otherwise.
    void DeleteSelectedNote();
    TChartNote* SelectedNote() const { return Selected_; }
    void SelectNote(TChartNote* note);

    // ---- The result box on screen (ResultBox.h)
    // At every layout of the plot (a replot after its text, data, model curves
    // or axis ranges changed, or it was resized) the result box, when shown
    // with a text, goes where it covers the fewest drawn points: its home or a
    // corner of the axis rectangle (PlaceResultBoxClear from the home; the axes
    // stay as they are). The home is the place the box was given (40 %, 15 %
    // unless the code set another). A box the user dragged stays where it was
    // dropped, through new texts, zooms and resizes, until a layout finds it
    // hidden or empty (its result withdrawn): the next result shown in it is
    // placed afresh.
    bool ResultBoxHeld() const { return ResultBoxHeld_; }
    // Where the result box starts from: its home, or where the user dropped it.
    QPointF ResultBoxHome() const;

    // ---- The report's picture (ReportPicture.h)
    // The plot drawn for the report: laid out at ReportPictureSize of its
    // smallest text, the result box (when shown) moved from ResultBoxHome to
    // where it covers the fewest drawn points; where it hides points wherever
    // it goes, the value axes' tops are raised (twice at most) so that the
    // points leave a band free above them. Drawn at ReportPictureScale. laidOut, when given, is
    // called while the plot stands in that layout (before it is drawn). The
    // plot keeps its own size, axis ranges and result box place afterwards; a
    // plot on screen is to be replotted at its size.
    QPixmap ReportPicture(const std::function<void()>& laidOut = {});
    // The result box moved, at the present layout, to the place among its own
    // and the axis rectangle's corners where it covers the fewest drawn points;
    // how many it covers there (0 without a box).
    int PlaceResultBoxClear();

    // ---- Point tools
    // The least-squares line through the picked points (point indexes of the
    // series) on their raw values, drawn with AddFitLine. False (nothing drawn)
    // with fewer than two points. LastValue: the y value of the series' last point.
    struct TPickedFit {
        double Slope = 0;
        double Intercept = 0;
        double LastValue = 0;
    };
    bool FitSelectedPoints(const TBaseSeries& series, const std::vector<int>& points,
                           TPickedFit& fit);
    // The marks-tip text of point `point` of a series (see MarksTipMode).
    std::string MarksTipText(const TBaseSeries& series, int point) const;
    // The record time (h) a point stands for, which the marks tip measures the
    // elapsed time and the date by: a measured point's time of the analysis data
    // (the context's PointTimes at its record element); none for a curve that
    // was not measured.
    virtual std::optional<double> PointTime(const TBaseSeries& series, int point) const;
    // The date (days since 1970-01-01) of a point: the record's time 0 and the
    // point's time; none when either is not known.
    virtual std::optional<double> PointDate(const TBaseSeries& series, int point) const;

    // ---- Zoom
    // Zoom by dragging a rectangle (a rectangle dragged to the left undoes it).
    void SetZoomAllowed(bool allowed);
    bool ZoomAllowed() const { return ZoomAllowed_; }
    void UndoZoom();
    // New ranges through the tick-label request for the current bounds: left (3..7
    // labels) and bottom (5..10); the 3-variant also the right axis (5..10).
    void ZoomRecomputeLabels();
    void ZoomRecomputeLabels3();
    // The extents of the first series, widened by every measured series; false
    // (outputs untouched) when the plot has no series.
    bool GetActualDataExtents(double& xMin, double& xMax, double& yMin, double& yMax) const;
    // Left and bottom to whole decades around the values.
    void SetLogAxesRange(double yMin, double yMax, double xMin, double xMax);

    // ---- Series
    const std::vector<TBaseSeries*>& SeriesList() const { return Series_; }

    // ---- Mouse
    // The plot's own mouse-down (nothing) and mouse-up (cursor back, bands repainted).
    void StartMouseAction(QMouseEvent* event);
    void EndMouseAction(QMouseEvent* event);
    void RepaintBands();

Q_SIGNALS:
    // Before the tool chain sees a press, and after a release was handled.
    void MouseDown(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);

protected:
    // The zoom and undo-zoom handlers of the class.
    virtual void OnZoom();
    virtual void OnUndoZoom();
    // The titles a class takes from the coordinate system (none: fixed titles).
    // Whether the bottom axis shows the coordinate system's time function (the
    // semi-log and log-log plots): on the Horner system its labels then read as
    // the Horner ratio (tp+dt)/dt, decreasing to the right, as the points'
    // dt/(tp+dt) increases.
    virtual bool ShowsTimeFunction() const { return false; }
    virtual std::optional<TChartTitleRecord> CoordinateTitles(const TCoordinate&) const {
        return std::nullopt;
    }
    // The units the bottom, left and right axes show (ApplyCoordinate sets them
    // with the titles): the coordinate system's time below, its pressure on the
    // left (pressure per rate in the rate-normalised system 5), nothing on the
    // right. A class without coordinate titles keeps the internal units.
    struct TAxisUnits {
        TParamUnitRecord Bottom, Left, Right;
    };
    virtual TAxisUnits CoordinateAxisUnits(const TCoordinate& coordinate) const;
    // The record arrays a class fits, with their transform.
    struct TRecordArrays {
        const TaryDouble* X = nullptr;
        const TaryDouble* Y = nullptr;
        TFitTransform Transform;
    };
    virtual TRecordArrays RecordArrays(const TData& record) const = 0;
    // The transform of the plot's axes for PlotIntercept and PlotSlope.
    virtual TFitTransform PlotTransform() const = 0;
    // The zoom handlers of the logarithmic plots: the zoomed bounds through the
    // class's range rule (whole decades), and back to the measured data.
    void ZoomByRangeRule();
    void UndoZoomToData();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    // The layout (the axis titles wrapped to their axes), then the result box
    // placed on screen.
    void updateLayout() override;

private:
    friend class TBaseSeries;
    // (slope, intercept) of a record range or of points 1..N in a transform.
    std::pair<double, double> RecordFit(int from, int to, const TData& record) const;
    std::pair<double, double> TransformedFit(int n, const TaryDouble& x, const TaryDouble& y) const;
    bool NoteMousePress(QMouseEvent* event);
    void PlaceResultBoxOnScreen();
    void ShowMarksTip(QMouseEvent* event);

    TChartContext* Context_;
    QCPTextElement* Title_ = nullptr;
    std::optional<QString> CoordinateTitle_; // the title ApplyCoordinate set
    QString SubTitle_;
    std::vector<TChartTool*> Tools_;
    std::vector<TChartNote*> Notes_;
    TChartNote* Selected_ = nullptr;
    TChartNote* Dragged_ = nullptr; // a note or the result box, while the mouse drags it
    QPointF DragOffset_;
    QPointF ResultBoxHome_;
    std::optional<QPointF> ResultBoxPlaced_; // where the screen's layout last put the box
    bool ResultBoxHeld_ = false;
    bool ReportLayout_ = false; // the report picture's layouts place the box themselves
    bool ZoomAllowed_ = false;
    bool Zoomed_ = false;
    QPoint PressPos_;
    QCPRange SavedX_, SavedY_, SavedY2_;
    std::vector<TBaseSeries*> Series_;
    enum class TFontSizes { AsLoaded, Full, Compact };
    TFontSizes FontSizes_ = TFontSizes::AsLoaded;
    std::unique_ptr<TMarkedAreaEx> AreaSelectTool_;
    std::unique_ptr<TSelectDotsRegressEx> RegressTool_;
    std::unique_ptr<TTavixColorBand> ColorBand_;
    std::unique_ptr<TTavixNoColorBand> NoColorBand_;
};

} // namespace tavix
