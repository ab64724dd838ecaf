#include "tavix/ui/charts/AnalysisCharts.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/core/IniFile.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <tuple>

namespace tavix {
namespace {

double Same(double v) {
    return v;
}
double Lg(double v) {
    return std::log10(v);
}
double LgX(double v) {
    return std::log10(v == 0 ? v + 0.001 : v);
}
double LgY(double v) {
    return std::log10(v == 0 ? v + 0.01 : v);
}

// The y array of the linear-flow, bilinear-flow, spherical-flow and semi-log
// fits: the coordinate system's pressure function in system 5, else pressure.
const TaryDouble& PressureOf(const TBaseChart& chart, const TData& record) {
    return chart.Context().CoordinateNumber == 5 ? record.COORDDP : record.P;
}

// The linear axes of a plot with their starting range.
void LinearAxis(QCPAxis* axis, double lower, double upper) {
    MakeLinearAxis(axis);
    axis->setRange(lower, upper);
}

void LogAxis(QCPAxis* axis, double lower, double upper, bool innerTicks = false) {
    MakeLogAxis(axis);
    axis->setRange(lower, upper);
    axis->setTickLengthIn(innerTicks ? 4 : 0);
    axis->setSubTickLengthIn(innerTicks ? 2 : 0);
}

// The logarithmic label base of an axis after its bounds were set (0 keeps it).
void ApplyLogBase(QCPAxis* axis, bool tenthAboveHundredOnly) {
    const double base =
        LogAxisBaseFor(axis->range().lower, axis->range().upper, tenthAboveHundredOnly);
    if (base > 0) {
        SetAxisLogBase(axis, base);
    }
}

} // namespace

// ---- Zoom of the logarithmic plots ---------------------------------------------

void TBaseChart::ZoomByRangeRule() {
    SetAxesRange(yAxis->range().lower, yAxis->range().upper, xAxis->range().lower,
                 xAxis->range().upper);
}

void TBaseChart::UndoZoomToData() {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (GetActualDataExtents(xMin, xMax, yMin, yMax)) {
        SetAxesRange(yMin, yMax, xMin, xMax);
    }
}

// ---- Linear plots -------------------------------------------------------------

TBaseChart::TFitTransform TLinearFitChart::PlotTransform() const {
    return {Same, Same, false};
}

void TLinearFitChart::AddFitLine(double s, double b) {
    const double m = xAxis->range().lower;
    const double M = xAxis->range().upper;
    FittedLines.AddLine(m, b + s * m, M, b + s * M);
    replot(rpQueuedReplot);
}

void TLinearFitChart::AddSlopeLine(double s, double x0, double y0) {
    const double M = xAxis->range().upper;
    SlopeLines.AddLine(x0, y0, M, y0 + s * (M - x0));
    replot(rpQueuedReplot);
}

// ---- Log-log plots ------------------------------------------------------------

TBaseChart::TFitTransform TLogLogFitChart::PlotTransform() const {
    return GuardsZeros() ? TFitTransform{LgX, LgY, true} : TFitTransform{Lg, Lg, true};
}

void TLogLogFitChart::AddFitLine(double s, double b) {
    const double m = xAxis->range().lower;
    const double M = xAxis->range().upper;
    FittedLines.AddLine(m, b * std::pow(m, s), M, b * std::pow(M, s));
    replot(rpQueuedReplot);
}

void TLogLogFitChart::AddSlopeLine(double s, double x0, double y0) {
    if (x0 == 0) {
        x0 = 0.0001;
    }
    const double M = xAxis->range().upper;
    SlopeLines.AddLine(x0, y0, M, std::pow(M, s) * y0 / std::pow(x0, s));
    replot(rpQueuedReplot);
}

// ---- Test history -------------------------------------------------------------

TCSQTChart::TCSQTChart(QWidget* parent, TChartContext* context) : TLinearFitChart(parent, context) {
    LinearAxis(yAxis, 0, 10);
    LinearAxis(xAxis, 0, 10);
    LinearAxis(yAxis2, 0, 10);
    yAxis2->setTicks(true);
    yAxis2->setTickLabels(true);
    yAxis2->setTickLengthIn(0);
    yAxis2->setTickLengthOut(4);
}

std::optional<double> TCSQTChart::PointTime(const TBaseSeries& series, int point) const {
    if (point < 0 || point >= series.Count()) {
        return std::nullopt;
    }
    return series.XValues()[static_cast<size_t>(point)];
}

void TCSQTChart::AddFitLine(double s, double b) {
    const double m = xAxis->range().lower;
    const double M = xAxis->range().upper;
    if (b == 0) {
        SlopeLines.AddLine(0, 0, M, s * M);
    } else {
        SlopeLines.AddLine(m, b + s * m, M, b + s * M);
    }
    replot(rpQueuedReplot);
}

std::optional<TChartTitleRecord> TCSQTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.CSQTTitles;
}

TBaseChart::TAxisUnits TCSQTChart::CoordinateAxisUnits(const TCoordinate& c) const {
    return {c.TimeUnit, c.PressureUnit, c.RateUnit};
}

// ---- Cartesian and flow-regime plots ---------------------------------------------

TXXTChart::TXXTChart(QWidget* parent, TChartContext* context) : TLinearFitChart(parent, context) {
    LinearAxis(yAxis, 1, 20);
    LinearAxis(xAxis, 1, 50);
}

TBaseChart::TRecordArrays TXXTChart::RecordArrays(const TData& r) const {
    return {&r.DT, &r.P, {Same, Same, false}};
}

std::optional<TChartTitleRecord> TXXTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.XXTTitles;
}

void TXXTChart::SetLinearIncrements(bool smaller) {
    const TAxisLabelSettings& labels = Context().AxisLabels;
    const auto pick = [smaller](double range, int intervals) {
        const double nice = NiceAxisStep(range);
        const double even = range / intervals;
        return smaller ? std::min(nice, even) : std::max(nice, even);
    };
    SetAxisIncrement(yAxis, pick(yAxis->range().size(), labels.LeftIntervals()));
    SetAxisIncrement(xAxis, pick(xAxis->range().size(), labels.BottomIntervals()));
    SetAxisIncrement(yAxis2, pick(yAxis2->range().size(), labels.LeftIntervals()));
}

bool TXXTChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(yMin - 0.001, yMax + 0.001);
    // The whole number at or below the first point: a negative abscissa (lg t of
    // the slug test's plots) cut towards zero hid the points left of it.
    xAxis->setRange(std::floor(xMin), IntPartPlusOne(xMax));
    SetLinearIncrements(false);
    return true;
}

TXXLChart::TXXLChart(QWidget* parent, TChartContext* context) : TXXTChart(parent, context) {
    QFont title = yAxis->labelFont();
    title.setBold(true);
    yAxis->setLabelFont(title);
}

TBaseChart::TRecordArrays TXXLChart::RecordArrays(const TData& r) const {
    return {&r.XXLDT, &PressureOf(*this, r), {Same, Same, false}};
}

std::optional<TChartTitleRecord> TXXLChart::CoordinateTitles(const TCoordinate& c) const {
    return c.XXLTTitles;
}

bool TXXLChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(AxisMarginRule(yMin), yMax + 0.001);
    xAxis->setRange(AxisMarginRule(xMin), xMax + 0.001);
    SetLinearIncrements(true);
    return true;
}

TSXXLChart::TSXXLChart(QWidget* parent, TChartContext* context) : TXXTChart(parent, context) {}

std::optional<TChartTitleRecord> TSXXLChart::CoordinateTitles(const TCoordinate& c) const {
    return c.SXXLTTitles;
}

TBaseChart::TRecordArrays TSXXLChart::RecordArrays(const TData& r) const {
    return {&r.SXXLDT, &PressureOf(*this, r), {Same, Same, false}};
}

bool TSXXLChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(AxisMarginRule(yMin), yMax + 0.001);
    xAxis->setRange(IntPart(xMin), IntPartPlusOne(xMax));
    SetLinearIncrements(false);
    return true;
}

TQMLTChart::TQMLTChart(QWidget* parent, TChartContext* context) : TXXTChart(parent, context) {}

std::optional<TChartTitleRecord> TQMLTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.QMLTTitles;
}

TBaseChart::TRecordArrays TQMLTChart::RecordArrays(const TData& r) const {
    return {&r.QMLDT, &PressureOf(*this, r), {Same, Same, false}};
}

bool TQMLTChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(AxisMarginRule(yMin), yMax + 0.001);
    xAxis->setRange(IntPart(xMin), IntPartPlusOne(xMax));
    SetLinearIncrements(false);
    return true;
}

// ---- PPD and SLPD ------------------------------------------------------------------

TPPDChart::TPPDChart(QWidget* parent, TChartContext* context) : TLogLogFitChart(parent, context) {
    LogAxis(yAxis, 0.0001, 100);
    LogAxis(xAxis, 0.001, 1e7);
}

TBaseChart::TRecordArrays TPPDChart::RecordArrays(const TData& r) const {
    return {&r.DT, &r.DP_DT, {Lg, Lg, true}};
}

std::optional<TChartTitleRecord> TPPDChart::CoordinateTitles(const TCoordinate& c) const {
    return c.PPDTTitles;
}

bool TPPDChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(LogAxisLowerBound(AxisMarginRule(yMin)), LogAxisUpperBound(yMax + 0.01));
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
    ApplyLogBase(xAxis, false);
    return true;
}

TSLPDChart::TSLPDChart(QWidget* parent, TChartContext* context) : TLogLogFitChart(parent, context) {
    LogAxis(yAxis, 0.0001, 100);
    LogAxis(xAxis, 0.001, 1e7);
}

TBaseChart::TRecordArrays TSLPDChart::RecordArrays(const TData& r) const {
    return {&r.DT, &r.SLPD, {Lg, Lg, true}};
}

std::optional<TChartTitleRecord> TSLPDChart::CoordinateTitles(const TCoordinate& c) const {
    return c.SLPDTTitles;
}

TBaseChart::TAxisUnits TSLPDChart::CoordinateAxisUnits(const TCoordinate& c) const {
    return {c.TimeUnit, {}, {}};
}

bool TSLPDChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(LogAxisLowerBound(AxisMarginRule(yMin)), LogAxisUpperBound(yMax + 0.1));
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
    ApplyLogBase(yAxis, false);
    ApplyLogBase(xAxis, false);
    return true;
}

// ---- Semi-log ------------------------------------------------------------------

TBDSTChart::TBDSTChart(QWidget* parent, TChartContext* context) : TBaseChart(parent, context) {
    LinearAxis(yAxis, 1, 100);
    LogAxis(xAxis, 0.001, 1e7);
}

TBaseChart::TRecordArrays TBDSTChart::RecordArrays(const TData& r) const {
    // The pressure itself on every clock, as the points are drawn.
    return {&r.BDSDT, &r.P, {Lg, Same, false}};
}

TBaseChart::TFitTransform TBDSTChart::PlotTransform() const {
    return {Lg, Same, false};
}

void TBDSTChart::AddFitLine(double s, double b) {
    LineIntercept = b;
    LineSlope = s;
    AddComputedLine();
}

void TBDSTChart::AddSlopeLine(double s, double x0, double y0) {
    if (x0 == 0) {
        x0 = 0.0001;
    }
    LineSlope = s;
    LineIntercept = y0 - s * std::log10(x0);
    AddComputedLine();
}

double TBDSTChart::LineValue(double x) const {
    if (!IsLogAxis(xAxis) || !(x > 0)) {
        return qQNaN();
    }
    return LineSlope * std::log10(x) + LineIntercept;
}

void TBDSTChart::AddComputedLine() {
    auto* line = new QCPGraph(xAxis, yAxis);
    line->setPen(QPen(QColor(0x0A, 0x83, 0x2E), 1, Qt::SolidLine));
    line->setName(QStringLiteral(" "));
    line->removeFromLegend();
    line->setSelectable(QCP::stNone);
    const double m = xAxis->range().lower;
    const double M = xAxis->range().upper;
    const double period = (M - m) / 1000;
    const double start = LineStart(m);
    QVector<QCPGraphData> points;
    points.reserve(1000);
    for (int k = 0; k < 1000; ++k) {
        const double x = start + k * period;
        const double y = LineValue(x);
        if (std::isfinite(y)) {
            points.append(QCPGraphData(x, y));
        }
    }
    line->data()->set(points, true);
    Lines_.push_back(line);
    // The line's end at the right edge (p* at the Horner or superposition
    // ratio 1) stays in sight.
    const QCPRange y = yAxis->range();
    const TAxisBounds held = RangeHoldingLineEnd(y.lower, y.upper, LineValue(M));
    if (held.Minimum != y.lower || held.Maximum != y.upper) {
        yAxis->setRange(held.Minimum, held.Maximum);
        const int labels = Context().AxisLabels.Left;
        if (labels >= 1) {
            SetAxisIncrement(yAxis, yAxis->range().size() / labels);
        }
    }
    replot(rpQueuedReplot);
}

void TBDSTChart::RemoveLineSeries() {
    for (QCPGraph* line : Lines_) {
        removePlottable(line);
    }
    Lines_.clear();
}

std::optional<TChartTitleRecord> TBDSTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.BDSTTitles;
}

bool TBDSTChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    // A twentieth of the span above and below: the first and the last point,
    // and a line picked through them, stay inside the plot.
    const double margin = std::max(0.05 * (yMax - yMin), 0.001);
    yAxis->setRange(AxisMarginRule(yMin) - margin, yMax + margin);
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
    const int labels = Context().AxisLabels.Left;
    if (labels >= 1) {
        SetAxisIncrement(yAxis, yAxis->range().size() / labels);
    }
    ApplyLogBase(xAxis, false);
    return true;
}

void TBDSTChart::ApplyAxisIncrements() {
    const TAxisLabelSettings& labels = Context().AxisLabels;
    if (labels.Left >= 2) {
        SetAxisIncrement(yAxis, yAxis->range().size() / (labels.Left - 1));
    }
    SetAxisValueFormat(yAxis, labels.LeftFormat);
}

TBDSTChart_new::TBDSTChart_new(QWidget* parent, TChartContext* context)
    : TBDSTChart(parent, context) {
    LogAxis(yAxis, 0.001, 1e7);
    LinearAxis(xAxis, 1, 100);
}

TBaseChart::TRecordArrays TBDSTChart_new::RecordArrays(const TData& r) const {
    return {&PressureOf(*this, r), &r.BDSDT, {Same, Lg, false}};
}

TBaseChart::TFitTransform TBDSTChart_new::PlotTransform() const {
    return {Same, Lg, false};
}

std::optional<TChartTitleRecord> TBDSTChart_new::CoordinateTitles(const TCoordinate& c) const {
    // The semi-log titles on the axes they name: pressure below, time on the left.
    TChartTitleRecord titles = c.BDSTTitles;
    std::swap(titles.Bottom, titles.Left);
    return titles;
}

TBaseChart::TAxisUnits TBDSTChart_new::CoordinateAxisUnits(const TCoordinate& c) const {
    TAxisUnits units = TBDSTChart::CoordinateAxisUnits(c);
    std::swap(units.Bottom, units.Left);
    return units;
}

double TBDSTChart_new::LineValue(double x) const {
    if (!IsLogAxis(yAxis)) {
        return qQNaN();
    }
    return std::pow(10.0, LineSlope * x + LineIntercept);
}

// ---- Log-log diagnostic plots -------------------------------------------------------

TSDSTFamilyChart::TSDSTFamilyChart(QWidget* parent, TChartContext* context, bool innerTicks,
                                   bool frameAxes)
    : TLogLogFitChart(parent, context) {
    LogAxis(yAxis, 0.0001, 100, innerTicks);
    LogAxis(xAxis, 0.001, 1e7, innerTicks);
    if (frameAxes) {
        for (auto [axis, lower, upper] :
             {std::tuple(yAxis2, 0.0001, 100.0), std::tuple(xAxis2, 0.001, 1e7)}) {
            TLogAxisTicker* ticker = MakeLogAxis(axis);
            ticker->ShowLabels = false;
            axis->setRange(lower, upper);
            axis->setTicks(true);
            axis->setTickLabels(false);
            axis->setTickLengthIn(4);
            axis->setTickLengthOut(0);
            axis->setSubTickLength(2, 0);
        }
        // The right and top axes follow the left and bottom ones.
        connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), yAxis2,
                qOverload<const QCPRange&>(&QCPAxis::setRange));
        connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), xAxis2,
                qOverload<const QCPRange&>(&QCPAxis::setRange));
    }
}

TBaseChart::TRecordArrays TSDSTFamilyChart::RecordArrays(const TData& r) const {
    if (RecordGuardsZeros()) {
        return {&r.COORDDT, &r.DPDT_DT, {LgX, LgY, true}};
    }
    const bool five = Context().CoordinateNumber == 5;
    return {&r.COORDDT, five ? &r.COORDDP : &r.DPDT_DT, {Lg, Lg, true}};
}

bool TSDSTFamilyChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(LogAxisLowerBound(yMin), LogAxisUpperBound(yMax));
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
    yAxis2->setRange(yAxis->range());
    xAxis2->setRange(xAxis->range());
    // Left: a tenth of the spacing only above 100; bottom: from 100 on.
    ApplyLogBase(yAxis, true);
    ApplyLogBase(xAxis, false);
    SetAxisLogBase(yAxis2, AxisLogBase(yAxis));
    SetAxisLogBase(xAxis2, AxisLogBase(xAxis));
    return true;
}

TWYCSDSTChart::TWYCSDSTChart(QWidget* parent, TChartContext* context)
    : TSDSTFamilyChart(parent, context, false, true) {
    for (QCPAxis* axis : {yAxis, xAxis}) {
        if (auto ticker = axis->ticker().dynamicCast<TLogAxisTicker>()) {
            ticker->HideOddExponents = true;
        }
    }
}

std::optional<TChartTitleRecord> TWYCSDSTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.WYCSDSTTitles;
}

TYYCSDSTChart::TYYCSDSTChart(QWidget* parent, TChartContext* context)
    : TYYCSDSTChart(parent, context, true, true) {}

TYYCSDSTChart::TYYCSDSTChart(QWidget* parent, TChartContext* context, bool innerTicks,
                             bool frameAxes)
    : TSDSTFamilyChart(parent, context, innerTicks, frameAxes) {}

std::optional<TChartTitleRecord> TYYCSDSTChart::CoordinateTitles(const TCoordinate& c) const {
    return c.YYCSDSTTitles;
}

void TYYCSDSTChart::DrawReferenceLines(double x0, double y0) {
    ReferenceLines.DeleteLines();
    if (x0 == 0) {
        x0 = 0.0001;
    }
    const double m = xAxis->range().lower;
    const double M = xAxis->range().upper;
    ReferenceLines.AddLine(x0, y0, M, y0);
    ReferenceLines.AddLine(m, m * y0 / x0, M, M * y0 / x0);
    replot(rpQueuedReplot);
}

TYYFZQTChart::TYYFZQTChart(QWidget* parent, TChartContext* context)
    : TYYCSDSTChart(parent, context, false, false) {}

bool TYYFZQTChart::SetAxesRange(double yMin, double yMax, double xMin, double xMax) {
    yAxis->setRange(LogAxisLowerBound(yMin), LogAxisUpperBound(yMax));
    xAxis->setRange(LogAxisLowerBound(xMin), LogAxisUpperBound(xMax));
    return true;
}

// ---- Data editing ------------------------------------------------------------------

std::optional<double> TDataEditChart::PointDate(const TBaseSeries& series, int point) const {
    if (!Context().TimeAsDate || point < 0 || point >= series.Count()) {
        return std::nullopt;
    }
    return series.XValues()[static_cast<size_t>(point)];
}

TDataEditChart::TDataEditChart(QWidget* parent, TChartContext* context)
    : TLinearFitChart(parent, context) {
    LinearAxis(yAxis, 0, 10);
    LinearAxis(xAxis, 0, 10);
    LinearAxis(yAxis2, 0, 10);
    yAxis2->setTicks(true);
    yAxis2->setTickLabels(true);
    for (QCPAxis* axis : {yAxis, xAxis, yAxis2}) {
        QFont f = axis->labelFont();
        f.setBold(false);
        f.setItalic(false);
        axis->setLabelFont(f);
    }
    xAxis->setLabel(QStringLiteral("Bottom Title"));
    yAxis->setLabel(QStringLiteral("Left Title"));
    yAxis2->setLabel(QStringLiteral("Right Title"));
    SetTitleText(QStringLiteral("Data Edit"));
}

namespace {

std::filesystem::path DataEditTitlesFile(const std::string& language) {
    const std::filesystem::path folder = LanguageFolderPath(language);
    return folder.empty() ? folder : folder / "DataEditChartTitles.ini";
}

} // namespace

void TDataEditChart::LoadTitles(const std::string& language, const std::string& name,
                                const std::string& value) {
    const std::filesystem::path file = DataEditTitlesFile(language);
    try {
        const TIniFile ini(file);
        const auto read = [&](const char* key) {
            return QString::fromStdString(ini.ReadString("DataEditChart", key, ""));
        };
        SetSubTitleText(read("subtitle1") + QString::fromStdString(name) +
                        QString(7, QLatin1Char(' ')) + read("subtitle2") +
                        QString::fromStdString(value));
        xAxis->setLabel(read("bottom"));
        yAxis->setLabel(read("left"));
        yAxis2->setLabel(read("right"));
        SetTitleText(read("title"));
    } catch (const std::exception&) {
        // An unreadable file leaves the titles as they were.
    }
}

void TDataEditChart::LoadTitle(const std::string& language) {
    try {
        const TIniFile ini(DataEditTitlesFile(language));
        const std::string title = ini.ReadString("DataEditChart", "title", "");
        if (!title.empty())
            SetTitleText(QString::fromStdString(title));
    } catch (const std::exception&) {
        // An unreadable file leaves the title as it was.
    }
}

std::string TDataEditChart::GetSeriesName(const std::string& language,
                                          const std::string& quantity) {
    try {
        const TIniFile ini(DataEditTitlesFile(language));
        return ini.ReadString("DataSeriesName", quantity == "P" ? "Press" : "Flow", "");
    } catch (const std::exception&) {
        return {};
    }
}

// ---- By name --------------------------------------------------------------------------

const std::vector<std::string>& ChartClassNames() {
    static const std::vector<std::string> names = {
        "TCSQTChart",    "TXXTChart",    "TXXLChart",     "TSXXLChart",     "TQMLTChart",
        "TPPDChart",     "TSLPDChart",   "TBDSTChart",    "TBDSTChart_new", "TWYCSDSTChart",
        "TYYCSDSTChart", "TYYFZQTChart", "TDataEditChart"};
    return names;
}

std::unique_ptr<TBaseChart> CreateChartByClassName(std::string_view name, QWidget* parent,
                                                   TChartContext* context) {
    using TMaker = std::function<std::unique_ptr<TBaseChart>()>;
    const std::pair<std::string_view, TMaker> makers[] = {
        {"TCSQTChart", [&] { return std::make_unique<TCSQTChart>(parent, context); }},
        {"TXXTChart", [&] { return std::make_unique<TXXTChart>(parent, context); }},
        {"TXXLChart", [&] { return std::make_unique<TXXLChart>(parent, context); }},
        {"TSXXLChart", [&] { return std::make_unique<TSXXLChart>(parent, context); }},
        {"TQMLTChart", [&] { return std::make_unique<TQMLTChart>(parent, context); }},
        {"TPPDChart", [&] { return std::make_unique<TPPDChart>(parent, context); }},
        {"TSLPDChart", [&] { return std::make_unique<TSLPDChart>(parent, context); }},
        {"TBDSTChart", [&] { return std::make_unique<TBDSTChart>(parent, context); }},
        {"TBDSTChart_new", [&] { return std::make_unique<TBDSTChart_new>(parent, context); }},
        {"TWYCSDSTChart", [&] { return std::make_unique<TWYCSDSTChart>(parent, context); }},
        {"TYYCSDSTChart", [&] { return std::make_unique<TYYCSDSTChart>(parent, context); }},
        {"TYYFZQTChart", [&] { return std::make_unique<TYYFZQTChart>(parent, context); }},
        {"TDataEditChart", [&] { return std::make_unique<TDataEditChart>(parent, context); }},
    };
    for (const auto& [n, make] : makers) {
        if (n == name) {
            return make();
        }
    }
    return nullptr;
}

} // namespace tavix
