#include "tavix/ui/charts/ChartAxes.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <QFont>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace tavix {

// ---- Tickers ----------------------------------------------------------------

bool TAxisUnitTicks::Converts() const {
    return IsUsableUnit(Unit_) && (Unit_.UnitFactor != 1.0 || Unit_.UnitOffset != 0.0);
}

QCPRange TAxisUnitTicks::ShownRange(const QCPRange& range) const {
    QCPRange shown(Show(Unit_, range.lower).Value(), Show(Unit_, range.upper).Value());
    shown.normalize();
    return shown;
}

void TAxisUnitTicks::ToInternal(QVector<double>& values) const {
    for (double& v : values) {
        v = Internal(Unit_, TShownValue(v));
    }
}

namespace {

// A step of 1, 2, 2.5 or 5 times a power of ten near Step.
double RoundStep(double step) {
    if (!(step > 0) || !std::isfinite(step)) {
        return step;
    }
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    const double nice = mantissa < 1.5    ? 1
                        : mantissa < 2.25 ? 2
                        : mantissa < 3.5  ? 2.5
                        : mantissa < 7.5  ? 5
                                          : 10;
    return nice * power;
}

// The decimals a fixed pattern ("0.00", "#.0") gives, or -1 for any other form.
int PatternDecimals(const std::string& pattern) {
    const auto dot = pattern.find('.');
    if (pattern.find_first_not_of("0#.") != std::string::npos || dot == std::string::npos) {
        return pattern.find_first_not_of("0#") == std::string::npos ? 0 : -1;
    }
    return static_cast<int>(pattern.size() - dot - 1);
}

// The decimals the labels of ticks Step apart need: those that write every
// multiple of a round step exactly (0.25 -> 2, 5e-3 -> 3, 20 -> 0); for a step
// that is no round number (1.253011), those of its first significant digit, so
// that neighbouring labels still differ. At most 12.
int StepDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) {
        return 0;
    }
    const int lead = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12);
    double scaled = step;
    for (int decimals = 0; decimals <= std::min(lead + 2, 12); ++decimals, scaled *= 10) {
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) {
            return decimals;
        }
    }
    return lead;
}

} // namespace

TLinearAxisTicker::TLinearAxisTicker() {
    setTickCount(6);
}

void TLinearAxisTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar,
                                 int precision, QVector<double>& ticks, QVector<double>* subTicks,
                                 QVector<QString>* tickLabels) {
    if (!Converts()) {
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        return;
    }
    // Ticks at round numbers of the shown unit, labelled with those numbers,
    // placed back on the axis's internal values.
    Shown_ = true;
    QCPAxisTicker::generate(ShownRange(range), locale, formatChar, precision, ticks, subTicks,
                            tickLabels);
    Shown_ = false;
    ToInternal(ticks);
    if (subTicks) {
        ToInternal(*subTicks);
    }
}

double TLinearAxisTicker::getTickStep(const QCPRange& range) {
    const double size = range.size();
    // The increment is set in the internal unit: on the shown range it is its
    // shown size, rounded to a readable step.
    const double increment = Shown_ ? RoundStep(ShowDifference(Unit(), Increment_)) : Increment_;
    if (increment > 0 && std::isfinite(increment) && size / increment <= 500) {
        return increment;
    }
    return QCPAxisTicker::getTickStep(range);
}

QVector<double> TLinearAxisTicker::createTickVector(double tickStep, const QCPRange& range) {
    if (!(tickStep > 0) || !std::isfinite(tickStep) || !std::isfinite(range.lower) ||
        !std::isfinite(range.upper) || range.size() / tickStep > 1000) {
        Step_ = 0;
        return {};
    }
    Step_ = tickStep;
    // Multiples of the step within the range; a multiple a rounding error
    // beyond an end is that end, so the end labels are never lost. The ticks
    // are counted, not stepped through: far from zero (a range of 1e17 to
    // 1e17 + 100) k + 1 is k again in doubles, and a loop on k would never end.
    const double eps = 1e-9 * tickStep;
    const double first = std::ceil((range.lower - eps) / tickStep);
    const double last = std::floor((range.upper + eps) / tickStep);
    const double count = last - first + 1;
    if (!(count > 0) || count > 1001) {
        return {};
    }
    QVector<double> ticks;
    ticks.reserve(static_cast<int>(count));
    for (int i = 0; i < static_cast<int>(count); ++i) {
        double tick = (first + i) * tickStep;
        if (std::fabs(tick - range.lower) <= eps) {
            tick = range.lower;
        } else if (std::fabs(tick - range.upper) <= eps) {
            tick = range.upper;
        }
        // A multiple the doubles cannot tell from the one before is no tick.
        if (!ticks.isEmpty() && !(tick > ticks.back())) {
            continue;
        }
        ticks.append(tick);
    }
    return ticks;
}

QString TLinearAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                        int precision) {
    // A tick that should sit at zero may come out a rounding error away from it.
    if (std::fabs(tick) < 1e-12 * std::max(1.0, std::fabs(Increment_))) {
        tick = 0;
    }
    try {
        const int decimals = PatternDecimals(Format_);
        const int needed = StepDecimals(Step_);
        if (decimals >= 0 && needed > decimals) {
            return QString::fromStdString(FormatFloatPattern(
                "0." + std::string(static_cast<std::size_t>(needed), '0'), tick));
        }
        return QString::fromStdString(FormatFloatPattern(Format_, tick));
    } catch (const std::invalid_argument&) {
        return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
    }
}

TLogAxisTicker::TLogAxisTicker(QCPAxis* axis) : Axis_(axis) {
    setLogBase(10);
    setSubTickCount(8);
    // Enough ticks that the base set is the spacing used (the library would
    // otherwise widen it to keep near its default count).
    setTickCount(1000);
}

void TLogAxisTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar,
                              int precision, QVector<double>& ticks, QVector<double>* subTicks,
                              QVector<QString>* tickLabels) {
    // A logarithmic axis shows a factor only (an offset has no place on it).
    if (!Converts() || Unit().UnitOffset != 0.0 || !(Unit().UnitFactor > 0)) {
        QCPAxisTickerLog::generate(range, locale, formatChar, precision, ticks, subTicks,
                                   tickLabels);
        return;
    }
    QCPAxisTickerLog::generate(ShownRange(range), locale, formatChar, precision, ticks, subTicks,
                               tickLabels);
    ToInternal(ticks);
    if (subTicks) {
        ToInternal(*subTicks);
    }
}

QVector<double> TLogAxisTicker::createSubTickVector(int, const QVector<double>& ticks) {
    QVector<double> result;
    for (int i = 1; i < ticks.size(); ++i) {
        const double low = ticks[i - 1];
        const double high = ticks[i];
        if (!(low > 0) || !(high > low)) {
            continue;
        }
        // Every decade between two labels gets 2..9 times its power of ten, and
        // the powers between labels of a base-100 axis are minor ticks too.
        for (double decade = low; decade < high * (1 - 1e-12); decade *= 10) {
            if (decade > low * (1 + 1e-12)) {
                result.append(decade);
            }
            for (int k = 2; k <= 9; ++k) {
                if (decade * k < high * (1 - 1e-12)) {
                    result.append(decade * k);
                }
            }
        }
    }
    return result;
}

QString TLogAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                     int precision) {
    if (!ShowLabels) {
        return QString();
    }
    if (HideOddExponents && Axis_) {
        const QCPRange range = Axis_->range();
        const int pixels = AxisPixelLength(Axis_);
        const double lower = range.lower > 0 ? std::log10(range.lower) : 0.0;
        const double decadesPerPixel =
            pixels > 0 ? (std::log10(range.upper) - lower) / pixels : 0.0;
        if (HideLogAxisLabel(tick, decadesPerPixel, Axis_->orientation() == Qt::Horizontal)) {
            return QString();
        }
    }
    if (Reciprocal && tick > 0) {
        return QCPAxisTickerLog::getTickLabel(1.0 / tick, locale, formatChar, precision);
    }
    return QCPAxisTickerLog::getTickLabel(tick, locale, formatChar, precision);
}

bool HideLogAxisLabel(double tick, double decadesPerPixel, bool horizontal) {
    if (!(decadesPerPixel > 0.015) || !(tick > 0)) {
        return false;
    }
    const long exponent = std::lround(std::log10(tick));
    // The vertical rule keeps the sign of the remainder: -1 is not odd there.
    return horizontal ? std::labs(exponent) % 2 == 1 : exponent % 2 == 1;
}

namespace {
void TakeAxisUnit(QCPAxis* axis, TAxisUnitTicks& ticks);
} // namespace

void MakeLinearAxis(QCPAxis* axis) {
    axis->setScaleType(QCPAxis::stLinear);
    if (!axis->ticker().dynamicCast<TLinearAxisTicker>()) {
        auto ticker = QSharedPointer<TLinearAxisTicker>::create();
        TakeAxisUnit(axis, *ticker);
        axis->setTicker(ticker);
    }
    axis->setNumberFormat(QStringLiteral("g"));
}

TLogAxisTicker* MakeLogAxis(QCPAxis* axis) {
    axis->setScaleType(QCPAxis::stLogarithmic);
    auto ticker = axis->ticker().dynamicCast<TLogAxisTicker>();
    if (!ticker) {
        ticker = QSharedPointer<TLogAxisTicker>::create(axis);
        TakeAxisUnit(axis, *ticker);
        axis->setTicker(ticker);
    }
    axis->setNumberFormat(QStringLiteral("eb"));
    axis->setNumberPrecision(0);
    axis->setSubTickLength(0, 3);
    axis->setBasePen(QPen(Qt::black, 1));
    return ticker.data();
}

bool IsLogAxis(const QCPAxis* axis) {
    return axis->scaleType() == QCPAxis::stLogarithmic;
}

namespace {

TAxisUnitTicks* UnitTicks(const QCPAxis* axis) {
    if (!axis) {
        return nullptr;
    }
    if (auto linear = axis->ticker().dynamicCast<TLinearAxisTicker>()) {
        return linear.data();
    }
    if (auto log = axis->ticker().dynamicCast<TLogAxisTicker>()) {
        return log.data();
    }
    return nullptr;
}

const char* const UnitProperty = "tavixAxisUnit";

} // namespace

void SetAxisUnit(QCPAxis* axis, const TParamUnitRecord& unit) {
    if (!axis) {
        return;
    }
    // Kept on the axis too, so that a ticker made later (the axis turned
    // logarithmic or linear) takes the same unit.
    axis->setProperty(UnitProperty, QVariantList{QString::fromStdString(unit.UnitLabel),
                                                 unit.UnitFactor, unit.UnitOffset});
    if (TAxisUnitTicks* ticks = UnitTicks(axis)) {
        ticks->SetUnit(unit);
    }
}

TParamUnitRecord AxisUnit(const QCPAxis* axis) {
    if (const TAxisUnitTicks* ticks = UnitTicks(axis)) {
        return ticks->Unit();
    }
    return {};
}

double AxisShownValue(const QCPAxis* axis, double internal) {
    return Show(AxisUnit(axis), internal).Value();
}

double ShownLineSlope(const QCPAxis* bottom, const QCPAxis* left, double internalSlope) {
    const auto scale = [](const QCPAxis* axis) {
        if (!axis || IsLogAxis(axis)) {
            return 1.0;
        }
        const TParamUnitRecord unit = AxisUnit(axis);
        return IsUsableUnit(unit) ? unit.UnitFactor : 1.0;
    };
    return internalSlope * scale(left) / scale(bottom);
}

double AxisInternalValue(const QCPAxis* axis, double shown) {
    return Internal(AxisUnit(axis), TShownValue(shown));
}

void SetAxisQuantity(QCPAxis* axis, const QString& title, const TParamUnitRecord& unit) {
    if (!axis) {
        return;
    }
    SetAxisUnit(axis, unit);
    axis->setLabel(unit.UnitLabel.empty()
                       ? title
                       : title + QStringLiteral(", ") + QString::fromStdString(unit.UnitLabel));
}

namespace {

// The unit kept on the axis, for a ticker that replaces the axis's one.
void TakeAxisUnit(QCPAxis* axis, TAxisUnitTicks& ticks) {
    const QVariantList kept = axis->property(UnitProperty).toList();
    if (kept.size() == 3) {
        ticks.SetUnit({kept[0].toString().toStdString(), kept[1].toDouble(), kept[2].toDouble()});
    }
}

} // namespace

// ---- Axis titles that fit their axes ------------------------------------------

namespace {

// The title an axis was given, and the wrapped text it shows for it.
const char* const FullTitleProperty = "tavixAxisTitle";
const char* const WrappedTitleProperty = "tavixWrappedAxisTitle";

bool IsHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

// A title cut where a line may end: each piece with whether a blank stood
// before it (dropped where the line breaks, kept otherwise).
struct TTitlePiece {
    QString Text;
    bool AfterBlank = false;
};

std::vector<TTitlePiece> TitlePieces(const QString& title) {
    std::vector<TTitlePiece> pieces;
    bool blank = false;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        if (c == QLatin1Char(' ')) {
            blank = !pieces.empty();
            continue;
        }
        const QChar before = i > 0 ? title[i - 1] : QChar();
        const bool between = !pieces.empty() && !blank && (IsHan(c) || IsHan(before)) &&
                             !c.isPunct() && before.category() != QChar::Punctuation_Open;
        if (pieces.empty() || blank || between) {
            pieces.push_back({QString(c), blank});
        } else {
            pieces.back().Text += c;
        }
        blank = false;
    }
    return pieces;
}

// The pieces filled into lines no wider than Width, each line as long as it goes.
QStringList FilledLines(const std::vector<TTitlePiece>& pieces, const QFontMetrics& metrics,
                        int width) {
    QStringList lines;
    for (const TTitlePiece& piece : pieces) {
        if (!lines.isEmpty()) {
            const QString longer =
                lines.back() + (piece.AfterBlank ? QStringLiteral(" ") : QString()) + piece.Text;
            if (metrics.horizontalAdvance(longer) <= width) {
                lines.back() = longer;
                continue;
            }
        }
        lines.append(piece.Text);
    }
    return lines;
}

int WidestLineOf(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

} // namespace

namespace {

QString WrappedTitleIn(const QString& title, const QFontMetrics& metrics, int room,
                       qsizetype maxLines) {
    if (room <= 0 || WidestLineOf(metrics, title) <= room) {
        return title;
    }
    const std::vector<TTitlePiece> pieces = TitlePieces(title);
    if (pieces.size() < 2) {
        return title;
    }
    const qsizetype count = std::min(FilledLines(pieces, metrics, room).size(), maxLines);
    // The narrowest width that still takes no more lines: the lines as even
    // as they go ("Pressure change and / derivative, psi", not a lone "psi").
    // It is never narrower than the widest piece, which stands alone anyway,
    // and above the room when the title needs more than two lines there.
    int widest = 0;
    for (const TTitlePiece& piece : pieces) {
        widest = std::max(widest, metrics.horizontalAdvance(piece.Text));
    }
    int lo = widest, hi = std::max(room, metrics.horizontalAdvance(title));
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (FilledLines(pieces, metrics, mid).size() <= count) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return FilledLines(pieces, metrics, hi).join(QLatin1Char('\n'));
}

// The font an axis title was given (the chart's settings), and the one it is
// drawn in now (smaller where its lines would not fit).
const char* const GivenFontProperty = "tavixAxisTitleFont";
const char* const ShownFontProperty = "tavixShownAxisTitleFont";

} // namespace

QString WrappedTitle(const QString& title, const QFontMetrics& metrics, int room) {
    // Two lines at most: a title's lines widen the margin beside its axis,
    // which shortens the axes across it; more lines would let two long titles
    // squeeze the plot away between them.
    return WrappedTitleIn(title, metrics, room, 2);
}

QString AxisTitle(const QCPAxis* axis) {
    if (!axis) {
        return {};
    }
    const QVariant wrapped = axis->property(WrappedTitleProperty);
    return wrapped.isValid() && wrapped.toString() == axis->label()
               ? axis->property(FullTitleProperty).toString()
               : axis->label();
}

bool FitAxisTitles(QCustomPlot& plot) {
    bool changed = false;
    for (QCPAxisRect* rect : plot.axisRects()) {
        for (QCPAxis* axis : rect->axes()) {
            if (!axis->visible() || axis->label().isEmpty()) {
                continue;
            }
            const QString title = AxisTitle(axis);
            const int room = axis->orientation() == Qt::Vertical ? rect->height() : rect->width();
            if (room <= 0) {
                continue;
            }
            // The font given, unless the one shown is the smaller one set here.
            const QVariant shownFont = axis->property(ShownFontProperty);
            const QFont given = shownFont.isValid() && shownFont.value<QFont>() == axis->labelFont()
                                    ? axis->property(GivenFontProperty).value<QFont>()
                                    : axis->labelFont();
            // Two lines in the given font; where they do not fit (a long gas
            // title on a small plot), a third line, then a smaller font, down
            // to 60 % of the given size, rather than a title cut by its box.
            QFont font = given;
            QString shown = WrappedTitle(title, QFontMetrics(font), room);
            if (WidestLineOf(QFontMetrics(font), shown) > room) {
                shown = WrappedTitleIn(title, QFontMetrics(font), room, 3);
                const double size = given.pointSizeF();
                for (double scale = 0.95;
                     size > 0 && scale >= 0.6 && WidestLineOf(QFontMetrics(font), shown) > room;
                     scale -= 0.05) {
                    font.setPointSizeF(size * scale);
                    shown = WrappedTitleIn(title, QFontMetrics(font), room, 3);
                }
            }
            if (font != axis->labelFont()) {
                axis->setLabelFont(font);
                changed = true;
            }
            axis->setProperty(GivenFontProperty, given);
            axis->setProperty(ShownFontProperty, font);
            if (shown != axis->label()) {
                axis->setLabel(shown);
                changed = true;
            }
            axis->setProperty(FullTitleProperty, title);
            axis->setProperty(WrappedTitleProperty, shown);
        }
    }
    return changed;
}

double AxisIncrement(const QCPAxis* axis) {
    auto ticker = axis->ticker().dynamicCast<TLinearAxisTicker>();
    return ticker && !IsLogAxis(axis) ? ticker->Increment() : 0;
}

void SetAxisIncrement(QCPAxis* axis, double increment) {
    if (auto ticker = axis->ticker().dynamicCast<TLinearAxisTicker>()) {
        ticker->SetIncrement(increment);
    }
}

void SetAxisValueFormat(QCPAxis* axis, const std::string& format) {
    if (auto ticker = axis->ticker().dynamicCast<TLinearAxisTicker>()) {
        ticker->SetValueFormat(format);
    }
}

double AxisLogBase(const QCPAxis* axis) {
    auto ticker = axis->ticker().dynamicCast<QCPAxisTickerLog>();
    return ticker ? ticker->logBase() : 0;
}

void SetAxisLogBase(QCPAxis* axis, double base) {
    if (auto ticker = axis->ticker().dynamicCast<QCPAxisTickerLog>(); ticker && base > 1) {
        ticker->setLogBase(base);
    }
}

int AxisPixelLength(const QCPAxis* axis) {
    const QCPAxisRect* rect = axis->axisRect();
    return axis->orientation() == Qt::Horizontal ? rect->width() : rect->height();
}

// ---- Ranges -----------------------------------------------------------------

void SetChartAxisRange(QCPAxis* axis, int labelCount, double minimum, double maximum) {
    // Bounds the axis cannot hold are refused (not finite) or brought within
    // what it can draw.
    const TAxisBounds rule = AxisRangeRule(labelCount, minimum, maximum);
    const std::optional<TAxisBounds> held = HoldableAxisBounds(rule.Minimum, rule.Maximum);
    if (!held) {
        return;
    }
    axis->setRange(QCPRange(held->Minimum, held->Maximum));
    if (rule.Increment > 0) {
        SetAxisIncrement(axis, rule.Increment);
    }
}

void SetChartLeftAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum) {
    SetChartAxisRange(chart.yAxis, labelCount, minimum, maximum);
}

void SetChartBottomAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum) {
    SetChartAxisRange(chart.xAxis, labelCount, minimum, maximum);
}

void SetChartRightAxisRange(TBaseChart& chart, int labelCount, double minimum, double maximum) {
    SetChartAxisRange(chart.yAxis2, labelCount, minimum, maximum);
}

void SetAxisByTickLabels(TBaseChart& chart, QCPAxis* axis, int minNum, int maxNum, double lo,
                         double hi) {
    TPythonTickLabels python;
    ITickLabelSource* source = chart.Context().TickLabels;
    const TTickScale scale = RequestTickScale(source ? source : &python, minNum, maxNum, lo, hi);
    SetChartAxisRange(axis, scale.Count, scale.Minimum, scale.Maximum);
}

bool TickLabelsCrowded(const QCPAxis* axis) {
    if (!axis || IsLogAxis(axis) || !axis->tickLabels() || !axis->parentPlot()) {
        return false;
    }
    QVector<double> ticks;
    QVector<QString> labels;
    const QString format = axis->numberFormat();
    axis->ticker()->generate(axis->range(), axis->parentPlot()->locale(),
                             format.isEmpty() ? QChar('g') : format.at(0), axis->numberPrecision(),
                             ticks, nullptr, &labels);
    const QFontMetrics metrics(axis->tickLabelFont());
    const bool horizontal = axis->orientation() == Qt::Horizontal;
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    // Each label's centre and half its extent along the axis, in pixel order.
    std::vector<std::pair<double, double>> placed;
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
        if (!axis->range().contains(ticks[i]) || labels[i].isEmpty()) {
            continue;
        }
        const QRect box =
            metrics.boundingRect(QRect(), Qt::TextDontClip | Qt::AlignCenter, labels[i]);
        placed.emplace_back(axis->coordToPixel(ticks[i]),
                            0.5 * (horizontal ? box.width() : box.height()));
    }
    std::sort(placed.begin(), placed.end());
    for (std::size_t i = 1; i < placed.size(); ++i) {
        if (placed[i].first - placed[i - 1].first < placed[i].second + placed[i - 1].second + gap) {
            return true;
        }
    }
    return false;
}

void SetAxisByTickLabelsApart(TBaseChart& chart, QCPAxis* axis, int minNum, int maxNum, double lo,
                              double hi) {
    TPythonTickLabels python;
    ITickLabelSource* source = chart.Context().TickLabels;
    // Each scale tried has fewer intervals than the one before; a scale with
    // more than asked for (no round step gives so few) is passed over. When
    // none stands apart the axis keeps the one of fewest intervals.
    int applied = 0;
    for (int most = std::max(maxNum, 1); most >= 1; --most) {
        const TTickScale scale =
            RequestTickScale(source ? source : &python, std::min(minNum, most), most, lo, hi);
        if (scale.Count > most || (applied > 0 && scale.Count >= applied)) {
            continue;
        }
        SetChartAxisRange(axis, scale.Count, scale.Minimum, scale.Maximum);
        applied = scale.Count;
        if (!TickLabelsCrowded(axis)) {
            return;
        }
    }
    if (applied == 0) {
        SetAxisByTickLabels(chart, axis, minNum, maxNum, lo, hi);
    }
}

namespace {

// Calls fn(x, y) for every point of every series of the chart, and of the
// plottables that are not a series' (the computed lines).
template <typename F>
void ForEachPoint(TBaseChart& chart, F fn) {
    std::vector<const QCPAbstractPlottable*> ofSeries;
    for (const TBaseSeries* s : chart.SeriesList()) {
        ofSeries.push_back(s->Plottable());
        for (int i = 0; i < s->Count(); ++i) {
            fn(s->XValues()[static_cast<size_t>(i)], s->YValues()[static_cast<size_t>(i)]);
        }
    }
    for (int i = 0; i < chart.plottableCount(); ++i) {
        const QCPAbstractPlottable* p = chart.plottable(i);
        if (std::find(ofSeries.begin(), ofSeries.end(), p) != ofSeries.end()) {
            continue;
        }
        if (const auto* g = qobject_cast<const QCPGraph*>(p)) {
            for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
                fn(it->key, it->value);
            }
        } else if (const auto* c = qobject_cast<const QCPCurve*>(p)) {
            for (auto it = c->data()->constBegin(); it != c->data()->constEnd(); ++it) {
                fn(it->key, it->value);
            }
        }
    }
}

// The smallest non-zero and the largest of elements 1..N-1 that may stand on
// the axis (finite; positive on a logarithmic axis). False when there is none.
bool DataExtents(const TaryDouble& a, bool positiveOnly, double& low, double& high) {
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (size_t i = 1; i < a.size(); ++i) {
        const double v = a[i];
        if (!std::isfinite(v) || (positiveOnly && !(v > 0))) {
            continue;
        }
        high = std::max(high, v);
        if (v != 0) {
            low = std::min(low, v);
        }
    }
    if (!std::isfinite(low) && std::isfinite(high)) {
        low = high; // every value was 0
    }
    return std::isfinite(low) && std::isfinite(high);
}

bool CarriesProducingTime(const TBaseChart& chart) {
    const std::string_view name = chart.ChartClassName();
    return name == "TXXLChart" || name == "TSXXLChart" || name == "TQMLTChart" ||
           name == "TBDSTChart";
}

} // namespace

bool SetEqualScaleAxes(TBaseChart& chart) {
    try {
        TEqualScaleInput in;
        in.BottomPixels = AxisPixelLength(chart.xAxis);
        in.LeftPixels = AxisPixelLength(chart.yAxis);
        const bool logX = IsLogAxis(chart.xAxis);
        if (logX != IsLogAxis(chart.yAxis)) {
            return false;
        }
        in.Logarithmic = logX;
        if (logX) {
            in.BottomBase = AxisLogBase(chart.xAxis);
            in.LeftBase = AxisLogBase(chart.yAxis);
        }
        // -999: no positive value seen yet.
        in.XMin = in.XMax = in.YMin = in.YMax = -999;
        ForEachPoint(chart, [&](double x, double y) {
            if (x > 0 && std::isfinite(x)) {
                in.XMin = in.XMin == -999 ? x : std::min(in.XMin, x);
                in.XMax = in.XMax == -999 ? x : std::max(in.XMax, x);
            }
            if (y > 0 && std::isfinite(y)) {
                in.YMin = in.YMin == -999 ? y : std::min(in.YMin, y);
                in.YMax = in.YMax == -999 ? y : std::max(in.YMax, y);
            }
        });
        TEqualScaleResult out;
        if (!ComputeEqualScale(in, out)) {
            return false;
        }
        if (out.Left) {
            chart.yAxis->setRange(QCPRange(out.LeftMin, out.LeftMax));
        }
        if (out.Bottom) {
            chart.xAxis->setRange(QCPRange(out.BottomMin, out.BottomMax));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SetEqualDecadeAxes(TBaseChart& chart) {
    const int bottom = AxisPixelLength(chart.xAxis);
    const int left = AxisPixelLength(chart.yAxis);
    if (bottom <= 0 || left <= 0)
        return;
    std::vector<TaryDouble> xs, ys;
    for (const TBaseSeries* s : chart.SeriesList()) {
        xs.push_back(s->XValues());
        ys.push_back(s->YValues());
    }
    double x0, x1, y0, y1;
    GetPositiveExtents(xs, false, x0, x1);
    GetPositiveExtents(ys, true, y0, y1);
    TAxisRange b, l;
    if (!ComputeEqualDecadeAxes(x0, x1, y0, y1, bottom, left, b, l))
        return;
    chart.xAxis->setRange(b.Minimum, b.Maximum);
    chart.yAxis->setRange(l.Minimum, l.Maximum);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void SetChartRangeFromData(TBaseChart& chart, const TaryDouble& x, const TaryDouble& y) {
    try {
        double xMin, xMax, yMin, yMax;
        if (!DataExtents(x, IsLogAxis(chart.xAxis), xMin, xMax) ||
            !DataExtents(y, IsLogAxis(chart.yAxis), yMin, yMax)) {
            return;
        }
        const std::string_view name = chart.ChartClassName();
        if (name == "TWYCSDSTChart" || name == "TYYCSDSTChart" || name == "TYYFZQTChart") {
            return; // the log-log plots have their own routine
        }
        if (chart.SetAxesRange(yMin, yMax, xMin, xMax) && CarriesProducingTime(chart)) {
            UpdateBottomAxisCaption(chart);
        }
    } catch (const std::exception&) {
        // The axes keep what was set before.
    }
}

void SetLogLogChartRangeFromData(TBaseChart& chart, const TaryDouble& x, const TaryDouble& y,
                                 const TaryDouble& d) {
    try {
        double xMin, xMax, yLow, yHigh, dLow, dHigh;
        const bool haveY = DataExtents(y, true, yLow, yHigh);
        const bool haveD = DataExtents(d, true, dLow, dHigh);
        if (DataExtents(x, true, xMin, xMax) && (haveY || haveD)) {
            const double low = std::min(haveY ? yLow : dLow, haveD ? dLow : yLow);
            const double high = 1.08 * std::max(haveY ? yHigh : dHigh, haveD ? dHigh : yHigh);
            const std::string_view name = chart.ChartClassName();
            if (name == "TYYCSDSTChart" || name == "TWYCSDSTChart") {
                chart.SetAxesRange(low, high, xMin, xMax);
            }
        }
        UpdateBottomAxisCaption(chart);
    } catch (const std::exception&) {
    }
}

void UpdateBottomAxisCaption(TBaseChart& chart) {
    const std::string caption =
        BottomAxisCaption(AxisTitle(chart.xAxis).toStdString(), chart.Context().Caption);
    chart.xAxis->setLabel(QString::fromStdString(caption));
}

} // namespace tavix
