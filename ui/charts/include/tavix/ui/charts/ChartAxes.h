#pragma once
// The axes of the analysis plots on QCustomPlot: linear axes with a fixed label
// increment and a number pattern, logarithmic axes labelled with powers of ten,
// and the routines every analysis window uses to give an axis a fixed range
// (the axis range rule, ranges through the tick-label request, equal scaling,
// ranges from data arrays through the plot's own rule, the producing-time
// caption).

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/AxisRules.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <QFontMetrics>

#include <string>

namespace tavix {

class TBaseChart;

// The unit an axis shows its values in. The plots hold every point, curve, line
// and range in the internal units; an axis with a unit places and labels its
// ticks at round numbers of the shown unit (Units.h converts), so that nothing
// drawn is ever converted and every value read off a plot (a picked point, a
// fitted line, a characteristic point) is in the internal units.
class TAxisUnitTicks {
public:
    const TParamUnitRecord& Unit() const { return Unit_; }
    void SetUnit(const TParamUnitRecord& unit) { Unit_ = unit; }
    // Whether the ticks are placed in another unit than the internal one.
    bool Converts() const;

protected:
    // The range in the shown unit, and ticks of the shown unit back in the
    // internal one.
    QCPRange ShownRange(const QCPRange& range) const;
    void ToInternal(QVector<double>& values) const;

private:
    TParamUnitRecord Unit_;
};

// Ticks of a linear axis every Increment from the axis minimum, labelled by a
// number pattern of FormatFloatPattern ("0.00"), widened to as many decimals as
// the step between ticks needs, so that neighbouring labels never read the
// same (a step of 0.005 under "0.00" is labelled "0.985"). An increment that would give
// more than 500 ticks on the range, or none, falls back to a readable automatic
// step, so that a bad increment can never flood the axis.
class TLinearAxisTicker : public QCPAxisTicker, public TAxisUnitTicks {
public:
    TLinearAxisTicker();
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;
    double Increment() const { return Increment_; }
    void SetIncrement(double increment) { Increment_ = increment; }
    const std::string& ValueFormat() const { return Format_; }
    void SetValueFormat(std::string format) { Format_ = std::move(format); }

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double) override { return 0; }
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    double Increment_ = 0;
    double Step_ = 0; // the step between the ticks last made, in the labels' unit
    std::string Format_ = "0.00";
    bool Shown_ = false; // generating on the shown unit's range
};

// Ticks of a logarithmic axis at the powers of its base (10, or 100 for every
// other decade), eight minor ticks in each decade (2 to 9 times its power of
// ten), labels as powers of ten. With HideOddExponents, an axis denser than 0.015
// decades per pixel hides the labels of odd exponents (HideLogAxisLabel), decided
// from the tick value.
class TLogAxisTicker : public QCPAxisTickerLog, public TAxisUnitTicks {
public:
    explicit TLogAxisTicker(QCPAxis* axis);
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;
    bool HideOddExponents = false;
    bool ShowLabels = true;
    // Each tick labelled with its reciprocal (a Horner ratio axis over dt/(tp+dt)).
    bool Reciprocal = false;

protected:
    QVector<double> createSubTickVector(int subTickCount, const QVector<double>& ticks) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    QCPAxis* Axis_;
};

// Whether a power-of-ten label is hidden on a dense logarithmic axis (more than
// 0.015 decades per pixel): on a horizontal axis every odd exponent; on a
// vertical one the positive odd exponents only (10^-1 stays, 10^1 and 10^3 go).
bool HideLogAxisLabel(double tick, double decadesPerPixel, bool horizontal);

// Makes an axis linear with a TLinearAxisTicker, or logarithmic with a
// TLogAxisTicker (labels as powers of ten).
void MakeLinearAxis(QCPAxis* axis);
TLogAxisTicker* MakeLogAxis(QCPAxis* axis);
bool IsLogAxis(const QCPAxis* axis);

// The unit an axis shows (the internal one until set; kept when the axis turns
// linear or logarithmic), and a value of the axis in that unit and back: what a
// reading of the cursor shows, what a user's typed axis value means.
void SetAxisUnit(QCPAxis* axis, const TParamUnitRecord& unit);
TParamUnitRecord AxisUnit(const QCPAxis* axis);
double AxisShownValue(const QCPAxis* axis, double internal);
double AxisInternalValue(const QCPAxis* axis, double shown);
// An axis of a quantity: the unit set and the title "<title>, <label>" (the
// title alone for a unit without a label).
void SetAxisQuantity(QCPAxis* axis, const QString& title, const TParamUnitRecord& unit);
// The slope of a straight line drawn in the plot's internal values, as the
// axes show it: the rise in the left axis's unit over the run in the bottom
// axis's (a logarithmic axis counts decades, which no unit changes): a
// semi-log slope of 0.5 MPa/cycle is 72.5 psi/cycle in field units.
double ShownLineSlope(const QCPAxis* bottom, const QCPAxis* left, double internalSlope);

// ---- Axis titles that fit their axes ------------------------------------------

// A title in lines no wider than Room pixels in Metrics, as few lines as it
// needs (two at most) and as even as they go: broken at blanks (the blank
// dropped) and between Chinese characters, never before a punctuation mark or
// after an opening bracket. A title that fits is returned as it is; one that
// two lines cannot fit into the room goes into the narrowest two lines, and a
// piece wider than the room (one long word) stands alone on its line.
QString WrappedTitle(const QString& title, const QFontMetrics& metrics, int room);
// Wraps every visible axis title of the plot to the length of its axis (the
// axis rect's height for a vertical axis, its width for a horizontal one) as
// laid out last, or takes a wrapped title back to its one line where the
// room has grown. True when a title changed (the margins then change too).
bool FitAxisTitles(QCustomPlot& plot);
// The title an axis was given, as one line: its label before FitAxisTitles
// wrapped it (the label itself for an axis nobody wrapped).
QString AxisTitle(const QCPAxis* axis);

// The label increment of a linear axis (0 on any other), and its setting.
double AxisIncrement(const QCPAxis* axis);
void SetAxisIncrement(QCPAxis* axis, double increment);
void SetAxisValueFormat(QCPAxis* axis, const std::string& format);
// The label spacing of a logarithmic axis (its base), and its setting.
double AxisLogBase(const QCPAxis* axis);
void SetAxisLogBase(QCPAxis* axis, double base);
// The length of an axis in pixels (of its axis rect as laid out last).
int AxisPixelLength(const QCPAxis* axis);

// ---- The routines of the analysis windows ------------------------------------

// The axis range rule (AxisRangeRule) on one axis; the two bounds are set in one
// step, so the axis never holds an inverted range in between.
void SetChartAxisRange(QCPAxis* axis, int labelCount, double minimum, double maximum);
void SetChartLeftAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum);
void SetChartBottomAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum);
void SetChartRightAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum);

// An axis that is to show lo..hi: the rounded range of the tick-label request
// (the chart context's source), or the native scale when it gives none.
void SetAxisByTickLabels(TBaseChart& chart, QCPAxis* axis, int minNum, int maxNum, double lo,
                         double hi);

// Whether two neighbouring tick labels of a linear axis, as its ticker makes
// them for its range and placed where the axis lies as laid out last, touch or
// come closer than a blank of the label font (along the axis: widths on a
// horizontal axis, heights on a vertical one).
bool TickLabelsCrowded(const QCPAxis* axis);
// SetAxisByTickLabels with the most label intervals from maxNum down (to one)
// whose labels stand apart on the axis as laid out last: a narrow plot gets
// fewer, wider-spaced labels instead of labels run together. An axis too short
// for any scale of the request keeps the one of fewest intervals.
void SetAxisByTickLabelsApart(TBaseChart& chart, QCPAxis* axis, int minNum, int maxNum, double lo,
                              double hi);

// Equal scaling of the bottom and left axes from the positive values of every
// series of the chart. False (nothing changed) unless both axes have a length and
// are both logarithmic or both linear, and the data have a span on both.
bool SetEqualScaleAxes(TBaseChart& chart);
// Both logarithmic axes of a plot the same length per decade
// (ComputeEqualDecadeAxes) from the positive values of its series; nothing
// when an axis has no length or there are no positive values.
void SetEqualDecadeAxes(TBaseChart& chart);

// The plot's ranges from its data arrays (1-based) through the plot class's own
// range rule: x and y from their smallest non-zero to their largest value; after
// the linear-flow, bilinear-flow, spherical-flow and semi-log plots also the
// caption. Plots without a range rule are left alone; failures are swallowed.
void SetChartRangeFromData(TBaseChart& chart, const TaryDouble& x, const TaryDouble& y);
// The same for the log-log plots, whose y range covers the curve y and its
// derivative d (the top end times 1.08).
void SetLogLogChartRangeFromData(TBaseChart& chart, const TaryDouble& x, const TaryDouble& y,
                                 const TaryDouble& d);
// The bottom-axis title with the producing time of the chart context (BottomAxisCaption).
void UpdateBottomAxisCaption(TBaseChart& chart);

} // namespace tavix
