#pragma once
// The thirteen analysis plots. Each class fixes its axes, the section of the
// coordinate system that gives its titles, the arrays and transform of its
// straight-line fits, how it draws fitted and slope lines, its zoom handlers and
// its rule for the axis ranges around data (SetAxesRange).
//
//   class            plot (abbreviation)                          chart type id
//   TCSQTChart       test history: pressure left, rate right (CSQT)      1
//   TXXTChart        Cartesian (XXT)                                     2
//   TXXLChart        linear flow, time function ^ 1/2 (XXLT)             3
//   TSXXLChart       bilinear flow, ^ 1/4 (SXXLT)                        4
//   TQMLTChart       spherical flow, ^ -1/2 (QMLT)                       5
//   TPPDChart        pressure derivative, log-log (PPDT)                 6
//   TSLPDChart       slope of the log-log derivative (SLPDT)             7
//   TBDSTChart       semi-log (BDST)                                     8
//   TBDSTChart_new   semi-log with time on the left axis                 0
//   TWYCSDSTChart    dimensionless log-log (WYCSDST)                    91
//   TYYCSDSTChart    log-log (YYCSDST, the SDST plot)                   92
//   TYYFZQTChart     dimensional log-log without right and top axes      0
//   TDataEditChart   data editing                                        0
//
// Fits are least-squares lines in the plot's own coordinates (lg on logarithmic
// axes; a log-log intercept is returned as 10^b, the coefficient of the power
// law), so that the line AddFitLine draws from them runs through the fitted
// points: slope and intercept always come from the same arrays, and a plot
// without a record fit of its own (history, data editing) fits plain arrays on
// its linear axes.

#include "tavix/ui/charts/BaseChart.h"

#include <QString>

#include <optional>

namespace tavix {

// The declarations every plot class makes: its constructor on a parent window
// and a chart context, and the name documents, the configuration and
// CreateChartByClassName know it by. Leaves the class in its public part.
#define TAVIX_PLOT_CLASS(Name)                                                                     \
public:                                                                                            \
    explicit Name(QWidget* parent = nullptr, TChartContext* context = nullptr);                    \
    const char* ChartClassName() const override {                                                  \
        return #Name;                                                                              \
    }

// A plot that takes its titles from its section of the coordinate system and
// fits arrays of the record: TAVIX_PLOT_CLASS and those two overrides. Leaves
// the class in its public part.
#define TAVIX_RECORD_PLOT_CLASS(Name)                                                              \
    TAVIX_PLOT_CLASS(Name)                                                                         \
protected:                                                                                         \
    std::optional<TChartTitleRecord> CoordinateTitles(const TCoordinate& coordinate)               \
        const override;                                                                            \
    TRecordArrays RecordArrays(const TData& record) const override;                                \
                                                                                                   \
public:

// The plots with linear axes and the fitted line across the bottom axis.
class TLinearFitChart : public TBaseChart {
    Q_OBJECT
public:
    using TBaseChart::TBaseChart;
    void AddFitLine(double slope, double intercept) override;
    void AddSlopeLine(double slope, double x0, double y0) override;

protected:
    TFitTransform PlotTransform() const override;
};

// The plots with two logarithmic axes and power-law lines y = b·x^s.
class TLogLogFitChart : public TBaseChart {
    Q_OBJECT
public:
    using TBaseChart::TBaseChart;
    void AddFitLine(double slope, double intercept) override;
    void AddSlopeLine(double slope, double x0, double y0) override;

protected:
    TFitTransform PlotTransform() const override;
    // Whether PlotIntercept and PlotSlope move zeros off the axis before the
    // logarithm (x + 0.001, y + 0.01).
    virtual bool GuardsZeros() const { return false; }
    void OnZoom() override { ZoomByRangeRule(); }
    void OnUndoZoom() override { UndoZoomToData(); }
};

class TCSQTChart : public TLinearFitChart {
    Q_OBJECT
    TAVIX_PLOT_CLASS(TCSQTChart)
    void AddFitLine(double slope, double intercept) override;
    // The history's x is the record's time (h), of every curve it draws.
    std::optional<double> PointTime(const TBaseSeries& series, int point) const override;

protected:
    std::optional<TChartTitleRecord> CoordinateTitles(const TCoordinate& coordinate) const override;
    // The rate on the right.
    TAxisUnits CoordinateAxisUnits(const TCoordinate& coordinate) const override;
    TRecordArrays RecordArrays(const TData&) const override { return {}; }
    void OnZoom() override { ZoomRecomputeLabels3(); }
    void OnUndoZoom() override { ZoomRecomputeLabels3(); }
};

class TXXTChart : public TLinearFitChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TXXTChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;

protected:
    // Increments of the three linear axes from the bounds set: the larger
    // (TXXLChart: the smaller) of NiceAxisStep(range) and range / intervals.
    void SetLinearIncrements(bool smaller);
    void OnZoom() override { ZoomRecomputeLabels(); }
    void OnUndoZoom() override { ZoomRecomputeLabels(); }
};

class TXXLChart : public TXXTChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TXXLChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
};

class TSXXLChart : public TXXTChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TSXXLChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
};

class TQMLTChart : public TXXTChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TQMLTChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
};

class TPPDChart : public TLogLogFitChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TPPDChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
    void ApplyAxisIncrements() override {}
};

class TSLPDChart : public TLogLogFitChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TSLPDChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
    void ApplyAxisIncrements() override {}

protected:
    // The derivative's slope has no unit.
    TAxisUnits CoordinateAxisUnits(const TCoordinate& coordinate) const override;
};

// The semi-log plot: pressure (linear, left) against the semi-log time function
// (logarithmic, bottom). Its straight lines p = s·lg x + b are computed line
// series of 1000 points, one more with every AddFitLine or AddSlopeLine.
class TBDSTChart : public TBaseChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TBDSTChart)
    bool ShowsTimeFunction() const override { return true; }
    void AddFitLine(double slope, double intercept) override;
    void AddSlopeLine(double slope, double x0, double y0) override;
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
    void ApplyAxisIncrements() override;

    double LineIntercept = 0;
    double LineSlope = 0;
    // The computed line series added so far (their owner removes them).
    const std::vector<QCPGraph*>& LineSeries() const { return Lines_; }
    void RemoveLineSeries();

protected:
    TFitTransform PlotTransform() const override;
    void AddComputedLine();
    virtual double LineValue(double x) const;
    virtual double LineStart(double m) const { return m; }
    void OnZoom() override { ZoomByRangeRule(); }
    void OnUndoZoom() override { UndoZoomToData(); }

private:
    std::vector<QCPGraph*> Lines_;
};

// The semi-log plot transposed: the time function on a logarithmic left axis,
// pressure on the bottom. Its lines are 10^(LineSlope·x + LineIntercept); its
// titles are the semi-log titles on the axes they name.
class TBDSTChart_new : public TBDSTChart {
    Q_OBJECT
    TAVIX_RECORD_PLOT_CLASS(TBDSTChart_new)
    bool SetAxesRange(double, double, double, double) override { return false; }
    void ApplyAxisIncrements() override { TBaseChart::ApplyAxisIncrements(); }

protected:
    // Pressure below, time on the left.
    TAxisUnits CoordinateAxisUnits(const TCoordinate& coordinate) const override;
    // Lines of lg(time function) against pressure: the transposed semi-log line.
    TFitTransform PlotTransform() const override;
    double LineValue(double x) const override;
    double LineStart(double m) const override { return m - 1; }
    void OnZoom() override {}
    void OnUndoZoom() override {}
};

// The log-log diagnostic plots: dimensionless, dimensional, and the dimensional
// one without right and top axes.
class TSDSTFamilyChart : public TLogLogFitChart {
    Q_OBJECT
public:
    // innerTicks: ticks inside the plot on the left and bottom axes; frameAxes:
    // logarithmic right and top axes without labels.
    TSDSTFamilyChart(QWidget* parent, TChartContext* context, bool innerTicks, bool frameAxes);
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
    void ApplyAxisIncrements() override {}

protected:
    TRecordArrays RecordArrays(const TData& record) const override;
    bool GuardsZeros() const override { return true; }
    // Whether the record fits move zeros off the axis too (the dimensional plots).
    virtual bool RecordGuardsZeros() const { return false; }
};

class TWYCSDSTChart : public TSDSTFamilyChart {
    Q_OBJECT
    TAVIX_PLOT_CLASS(TWYCSDSTChart)

protected:
    std::optional<TChartTitleRecord> CoordinateTitles(const TCoordinate& coordinate) const override;
    // Dimensionless: no units.
    TAxisUnits CoordinateAxisUnits(const TCoordinate&) const override { return {}; }
};

class TYYCSDSTChart : public TSDSTFamilyChart {
    Q_OBJECT
    TAVIX_PLOT_CLASS(TYYCSDSTChart)
    bool ShowsTimeFunction() const override { return true; }
    // The horizontal line and the unit-slope line through (X0, Y0) (X0 = 0
    // taken as 0.0001), replacing the reference lines drawn before.
    void DrawReferenceLines(double x0, double y0) override;

protected:
    std::optional<TChartTitleRecord> CoordinateTitles(const TCoordinate& coordinate) const override;
    TYYCSDSTChart(QWidget* parent, TChartContext* context, bool innerTicks, bool frameAxes);
    bool RecordGuardsZeros() const override { return true; }
};

// The dimensional log-log plot with the axes of the PPD plot and no label base rule.
class TYYFZQTChart : public TYYCSDSTChart {
    Q_OBJECT
    TAVIX_PLOT_CLASS(TYYFZQTChart)
    bool SetAxesRange(double yMin, double yMax, double xMin, double xMax) override;
};

// The data-editing plot of the pre-processing windows (history-like: pressure
// left, rate right). Its drag-point and cursor tools are slots the
// pre-processing windows fill.
class TDataEditChart : public TLinearFitChart {
    Q_OBJECT
    TAVIX_PLOT_CLASS(TDataEditChart)
    void AddFitLine(double, double) override {}

    // Titles from Config/language/<language>/DataEditChartTitles.ini [DataEditChart].
    void LoadTitles(const std::string& language, const std::string& name, const std::string& value);
    // Only the plot's title from that file (the pre-processing window labels its
    // axes itself); an unreadable file leaves it as it was.
    void LoadTitle(const std::string& language);
    // The display name of a data series: [DataSeriesName] "Press" for quantity "P",
    // else "Flow"; empty when absent.
    static std::string GetSeriesName(const std::string& language, const std::string& quantity);

    TChartTool* DragPointTool = nullptr;
    TChartTool* CursorTool = nullptr;
    // On its date axis (the context's TimeAsDate) the x values are dates already.
    std::optional<double> PointDate(const TBaseSeries& series, int point) const override;

protected:
    TRecordArrays RecordArrays(const TData&) const override { return {}; }
    void OnZoom() override { ZoomRecomputeLabels3(); }
    void OnUndoZoom() override { ZoomRecomputeLabels3(); }
};

// A plot of a class by its name ("TXXTChart" ...); nullptr for any other name.
std::unique_ptr<TBaseChart> CreateChartByClassName(std::string_view className,
                                                   QWidget* parent = nullptr,
                                                   TChartContext* context = nullptr);
// The thirteen class names, in the order of the table above.
const std::vector<std::string>& ChartClassNames();

} // namespace tavix
