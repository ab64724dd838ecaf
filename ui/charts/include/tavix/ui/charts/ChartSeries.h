#pragma once
// The plotted curves of the analysis plots. A series keeps the authoritative
// points (in the order added, each with the index of the array element it came
// from) and shows them through a QCustomPlot plottable: a QCPGraph while the x
// values ascend (its adaptive sampling draws a long history quickly), a
// TDecimatedCurve otherwise (it keeps the point order, so descending Horner-type
// abscissae and the 0-based point indexes of the tools stay right). Its axis spec
// names the record arrays it shows ("DT;P"), its kind the curve's style in
// Config/SeriesConfig.ini and its title among the coordinate system's series names.

#include "tavix/core/ArrayTypes.h"
#include "tavix/ui/charts/ChartConfig.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <QPointer>

#include <string>
#include <vector>

namespace tavix {

struct TData;
class TCoordinate;
class TBaseChart;

// A QCPCurve that draws a reduced copy of its full points: for each run of
// consecutive points that fall into one pixel column, the first, the lowest, the
// highest and the last (in their order), so that every column keeps its minimum
// and maximum and a single-sample spike stays visible, while a million points
// draw like a few thousand. The full points stay with the owner; each drawn
// point carries its full index as its curve parameter t. Short curves (fewer
// than four points per pixel column) are drawn whole.
class TDecimatedCurve : public QCPCurve {
    Q_OBJECT
public:
    TDecimatedCurve(QCPAxis* keyAxis, QCPAxis* valueAxis);
    // The full points; the curve keeps the pointers (the owner keeps the arrays
    // alive and calls this again after changing them).
    void SetFullData(const std::vector<double>* x, const std::vector<double>* y);
    // Rebuilds the drawn points for the current axes now (drawing does it when needed).
    void UpdateDrawnData();
    int DrawnCount() const { return data()->size(); }

protected:
    void draw(QCPPainter* painter) override;

private:
    const std::vector<double>* X_ = nullptr;
    const std::vector<double>* Y_ = nullptr;
    bool Dirty_ = true;
    QCPRange LastKeyRange_, LastValueRange_;
    QRect LastRect_;
    bool LastLogKey_ = false, LastLogValue_ = false;
};

class TBaseSeries {
public:
    virtual ~TBaseSeries();
    TBaseSeries(const TBaseSeries&) = delete;
    TBaseSeries& operator=(const TBaseSeries&) = delete;

    const std::string& AxisSpec() const { return AxisSpec_; }
    int Kind() const { return Kind_; }
    TBaseChart* Chart() const { return Chart_; }

    // Appends the points of X and Y from index 0 to the end of the shorter array,
    // skipping a point with a NaN or infinite value, a non-positive value on a
    // logarithmic axis, and point 0 unless both its values are positive (element
    // 0 of the system's 1-based arrays).
    virtual void AddPoints(const TaryDouble& x, const TaryDouble& y);
    // Reads the curve's style from Config/SeriesConfig.ini and applies it.
    virtual void ApplyStyle() = 0;
    // The record arrays of the axis spec (case-insensitive), in the coordinate
    // system's units (rate units for kind 1, pressure units otherwise); the title
    // becomes the coordinate system's series name of the kind. The series is
    // emptied first. A name that names no array reads zeros.
    void LoadFromAnalysisData(const TCoordinate& coordinate, const TData& record);
    void Clear();

    const std::string& Title() const { return Title_; }
    void SetTitle(const std::string& title);
    // A measured ("实际") curve: it decides the data extents of a plot.
    virtual bool IsMeasured() const { return false; }

    // The points as added (point index from 0).
    int Count() const { return static_cast<int>(X_.size()); }
    const std::vector<double>& XValues() const { return X_; }
    const std::vector<double>& YValues() const { return Y_; }
    // The index in the arrays given to AddPoints that point i came from.
    int SourceIndex(int point) const { return Source_[static_cast<size_t>(point)]; }
    bool Ascending() const { return Ascending_; }

    // The axes the series is drawn on (bottom and left unless set: the rates of
    // the history plot go on the right axis).
    void SetAxes(QCPAxis* keyAxis, QCPAxis* valueAxis);
    QCPAxis* KeyAxis() const { return KeyAxis_; }
    QCPAxis* ValueAxis() const { return ValueAxis_; }
    // The plottable drawing the points now (a graph or a decimated curve); null
    // after the plot has gone.
    QCPAbstractPlottable* Plottable() const { return Plottable_; }
    void SetVisible(bool visible);
    bool Visible() const { return Visible_; }

    // The look of the curve as applied last.
    struct TLook {
        bool Line = false; // joined by a line (a step line for the flow rate)
        QPen LinePen = QPen(Qt::NoPen);
        QCPScatterStyle Scatter; // ssNone: no points
        QColor Color;            // the series colour (legend, brushes)
    };
    const TLook& Look() const { return Look_; }

protected:
    enum class TDrawing { Points, Line, Steps };
    TBaseSeries(TBaseChart& chart, std::string axisSpec, int kind, TDrawing drawing);
    void SetLook(const TLook& look);
    // The looks of a point series and of a line series from a style.
    TLook PointLook(const TSeriesStyle& style) const;
    TLook LineLook(const TSeriesStyle& style) const;
    const std::string& Language() const;

private:
    friend class TBaseChart;
    void Rebuild();
    void ApplyLookToPlottable();

    TBaseChart* Chart_;
    std::string AxisSpec_;
    int Kind_;
    TDrawing Drawing_;
    std::string Title_;
    std::vector<double> X_, Y_;
    std::vector<int> Source_;
    bool Ascending_ = true;
    QCPAxis* KeyAxis_;
    QCPAxis* ValueAxis_;
    QPointer<QCPAbstractPlottable> Plottable_;
    bool Visible_ = true;
    TLook Look_;
};

// The flow rate as a step line: each rate holds from the previous time to its own.
class TFlowLineSeries : public TBaseSeries {
public:
    TFlowLineSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
};

// Measured points: kind 2 "ActualPressure", 3 "ActualPSID", 4 "GdPdGdPdT", 5
// "NEWP_GP_ST" (red), 6 the measured early-time curve (purple down triangles).
class TActualCurveSeries : public TBaseSeries {
public:
    TActualCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
    bool IsMeasured() const override { return true; }
};

// The measured derivative points ("ActualPressureDerivative").
class TActualDerivatCurveSeries : public TBaseSeries {
public:
    TActualDerivatCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
    bool IsMeasured() const override { return true; }
};

// Revised (corrected) pressure points: kind 12 "RevisePressure", 13 "RevisePSID".
class TReviseCurveSeries : public TBaseSeries {
public:
    TReviseCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
};

// Revised derivative points ("RevisePressureDerivative").
class TReviseDerivatCurveSeries : public TBaseSeries {
public:
    TReviseDerivatCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
};

// Model lines: kind 5 "AcademicPressure", 6 "AcademicPSID", 7 the model
// early-time curve (purple).
class TAcademicCurveSeries : public TBaseSeries {
public:
    TAcademicCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
};

// The model derivative line ("AcademicPressureDerivative").
class TAcademicDerivatCurveSeries : public TBaseSeries {
public:
    TAcademicDerivatCurveSeries(TBaseChart& chart, std::string axisSpec, int kind);
    void ApplyStyle() override;
};

// The point shape of a Pointer.Style (0 square, 1 circle, 2 triangle, 3 down
// triangle, 4 cross, 5 diagonal cross, 6 star, 7 diamond, 8 small dot, 9 none, 10
// left triangle, 11 right triangle; any other number the triangle), of a size in
// pixels.
QCPScatterStyle PointerScatterStyle(int style, double size);
// The pen style of a LinePen.Style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4
// dash-dot-dot, 5 none; any other number solid).
Qt::PenStyle SeriesPenStyle(int style);

// The SeriesConfig.ini sections the series classes read.
const std::vector<std::string>& SeriesStyleSections();

} // namespace tavix
