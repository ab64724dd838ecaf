/*
 * Builds the analysis plots of a well test with their measured and model curves, and keeps the
 * flow segments marked on them in step with their bands, fitted lines, notes and stored results.
 * Data reaches the curves through LoadSeries or the Draw methods. A dragged band goes through
 * BandEdgeEndDrag to SetSegmentRange, where ApplySegmentBand analyses the line for the log-log
 * plot and for the segment's own plot; DrawFlowSegments then redraws from the model. Record arrays
 * count points from 1 while segments store point numbers from 0, so calls between them add or
 * subtract one. Model, period and document come from the shared session.
 */
#include "tavix/ui/charts/SeriesManager.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/CaughtErrors.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/StraightLine.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/Model.h"
#include "tavix/model/Units.h"
#include "tavix/preprocess/PreprocessData.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace tavix {

namespace {

// The semi-log radial-flow kinds (radial, fracture-system and total-system,
// inner and outer zones ... and the bounded ones), whose derivative is level.
bool IsRadialFlowKind(const TFlowSegment& segment) {
    // The plot name alone would admit whatever segment is drawn on BDST, so the class is tested as
    // well; segment "18" passes by its id whatever its class. The answer decides whether the
    // log-log line is forced level, which departure test CheckRadialFlow uses and whether a Horner
    // picture is saved.
    return segment.ChartName == "BDST" &&
           (dynamic_cast<const TSemilogRadialSegment*>(&segment) != nullptr ||
            dynamic_cast<const TBoundedRadialSegment*>(&segment) != nullptr ||
            segment.SegmentId == "18");
}

// The log-log derivative's slope of a flow regime's segment: linear flow 1/2
// (the linear-flow plots), bilinear 1/4, spherical -1/2 and, in a flowing
// period, pseudo-steady flow's unit slope; none for the other kinds.
std::optional<double> FlowRegimeSlope(const TFlowSegment& segment, int periodType) {
    // The plot name decides first, and the segment id counts only when none of the three plots
    // matched. With nullopt, CheckRadialFlow leaves the segment unchecked unless it is a radial
    // kind, so segment "7" is held against the unit slope in period types 1 and 3 and not in the
    // others.
    if (segment.ChartName == "XXLT")
        return 0.5;
    if (segment.ChartName == "SXXLT")
        return 0.25;
    if (segment.ChartName == "QMLT")
        return -0.5;
    if (segment.SegmentId == "7" && (periodType == 1 || periodType == 3))
        return 1.0;
    return std::nullopt;
}

// Colours as the program stores them (TColor: blue in the high byte).
QColor FromTColor(unsigned value) {
    // Red sits in the lowest byte, so a value reads the other way round from the usual
    // red-green-blue notation: 0xF0CAA6 gives red 0xA6, green 0xCA and blue 0xF0, a light blue.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}
// The inverse of FromTColor, except that a colour's alpha is dropped. SaveSeriesLine stores the
// result as a decimal number, so pure red is written as 255 and pure blue as 16711680.
unsigned ToTColor(const QColor& c) {
    return static_cast<unsigned>(c.red()) | static_cast<unsigned>(c.green()) << 8 |
           static_cast<unsigned>(c.blue()) << 16;
}

// The numbers are in the stored byte order, so 0xFF0000 is blue and 0x0000FF is red. Red doubles
// as a marker: ShowAuxiliaryCurves finds the SLPD reference line on the log-log plot again by this
// pen colour, so another fitted line drawn there in the same red could be deleted in its place.
const QColor Purple = FromTColor(0x800080);
const QColor Blue = FromTColor(0xFF0000);
const QColor Aqua = FromTColor(0xFFFF00);
const QColor SkyBlueColour = FromTColor(0xF0CAA6);
const QColor Red = FromTColor(0x0000FF);

// A measured auxiliary curve in its own colour and pointer style.
class TAuxActualSeries : public TActualCurveSeries {
public:
    TAuxActualSeries(TBaseChart& chart, QColor colour, int pointerStyle)
        : TActualCurveSeries(chart, "", 2), Colour_(colour), PointerStyle_(pointerStyle) {
        // A base-class constructor cannot reach this override, and the two members it reads are
        // not set until the base is finished, so the style is applied here. The class name in the
        // call makes plain that a virtual call from a constructor stops at this class.
        TAuxActualSeries::ApplyStyle();
    }
    // Starts from the style of the measured pressure curve and replaces visibility, pointer shape
    // and colours, so the remaining settings of that style carry over to the auxiliary points.
    void ApplyStyle() override {
        TSeriesStyle s = LoadSeriesStyle("ActualPressure");
        s.PointerVisible = true;
        s.PointerStyle = PointerStyle_;
        s.PointerPenColor = Colour_;
        s.SeriesColor = Colour_;
        SetLook(PointLook(s));
    }

private:
    QColor Colour_;
    int PointerStyle_;
};

// A theoretical auxiliary curve: a solid line of width 2 in its colour.
class TAuxModelSeries : public TAcademicCurveSeries {
public:
    TAuxModelSeries(TBaseChart& chart, QColor colour)
        : TAcademicCurveSeries(chart, "", 5), Colour_(colour) {
        TAuxModelSeries::ApplyStyle();
    }
    // Starts from a default TSeriesStyle and not from one looked up by name, unlike the measured
    // auxiliary points. Setting both the pen and the series colour keeps the drawn line and the
    // colour recorded for the series the same.
    void ApplyStyle() override {
        TSeriesStyle s;
        s.LinePenStyle = 0;
        s.LinePenWidth = 2;
        s.LinePenColor = Colour_;
        s.SeriesColor = Colour_;
        SetLook(LineLook(s));
    }

private:
    QColor Colour_;
};

// The auxiliary kinds: the title word (in both languages), the colours, the
// measured curve's pointer style and the message keys of the curves' titles.
struct TAuxKindInfo {
    // Word and EnglishWord are searched for inside a curve's title when its kind is hidden, so the
    // texts behind the two title keys have to contain them. The keys themselves serve for exact
    // comparison in AuxiliaryCurve and SetLanguage.
    const char* Word;
    const char* EnglishWord;
    QColor Measured, Theoretical;
    int PointerStyle;
    const char* MeasuredTitle;
    const char* TheoreticalTitle;
};
// The enumerator's value is the row number, so the rows have to stand in the order of TAuxKind and
// a new kind needs its row at the matching place. There is no range check. The table is static, so
// the returned reference stays valid.
const TAuxKindInfo& AuxInfo(TChartSeriesManager::TAuxKind kind) {
    static const TAuxKindInfo info[] = {
        {"早期", "early", Purple, Purple, 3, "message7460", "message7461"},
        {"压力导数", "PPD", Blue, SkyBlueColour, 6, "message7462", "message7463"},
        {"导数斜率", "SLPD", Aqua, Aqua, 7, "message7464", "message7465"},
    };
    return info[static_cast<int>(kind)];
}

// Whether a title is the text of a message key in either language.
bool IsTitleOf(const std::string& title, const char* key) {
    // Both languages are tried because a curve carries the title it was given when it was made,
    // which need not be in the language now in use.
    return title == GetMessageText(key, "chinese") || title == GetMessageText(key, "english");
}

// The text with leading and trailing blanks and line ends removed.
std::string Trimmed(std::string_view s) {
    // Whatever lies at or below the space character counts as blank, so tabs and line ends go too.
    // The cast matters: where char is signed, the bytes of UTF-8 Chinese text are negative, would
    // compare below ' ' and would be cut off. In a text of blanks the first loop runs to the end
    // and the result is empty.
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return std::string(s.substr(a, b - a));
}

// Characters (not bytes) of a UTF-8 text.
size_t CharCount(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Δp" is the three bytes
    // CE 94 70; 94 is passed over and the count is 2.
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Arithmetic mean of a[from..to] (record elements); NaN for an empty range.
double Mean(const TaryDouble& a, int from, int to) {
    // The loop ends at the first index outside the array, so a range that runs past the end
    // averages what is there: 3 to 9 in an array of 6 elements averages elements 3, 4 and 5. A
    // negative start ends it at once and gives NaN, which callers have to expect.
    double sum = 0;
    int n = 0;
    for (int i = from; i <= to && i >= 0 && static_cast<size_t>(i) < a.size(); ++i, ++n)
        sum += a[static_cast<size_t>(i)];
    return n > 0 ? sum / n : std::numeric_limits<double>::quiet_NaN();
}

// Smallest non-zero and largest of elements 1..n-1 (the system's extents).
double MinNonZero(const TaryDouble& a) {
    // Element 0 is the unused head of a 1-based array, so the number of values is the size less
    // one. An array holding nothing but that head, or nothing at all, gives 0 without a call; the
    // two functions below do the same.
    return a.size() > 1 ? MinNonZeroOfArray1(true, static_cast<int>(a.size()) - 1, a) : 0;
}
double Min(const TaryDouble& a) {
    return a.size() > 1 ? MinOfArray1(false, static_cast<int>(a.size()) - 1, a) : 0;
}
double Max(const TaryDouble& a) {
    return a.size() > 1 ? MaxOfArray1(static_cast<int>(a.size()) - 1, a) : 0;
}

// Takes the array by value, so the caller's data, often a column of the period record, keeps its
// signs while the copy is changed and returned.
TaryDouble Abs(TaryDouble a) {
    AbsValues(a);
    return a;
}

} // namespace

// ---- Bands ------------------------------------------------------------------------------------

template <class TBand>
bool TSegmentBand<TBand>::MousePress(TBaseChart& chart, QMouseEvent* event) {
    // The base band decides first whether the press took hold of an edge; that case starts a drag
    // and returns true. The order keeps such a press from being reported as a click as well,
    // because an edge lies inside the range tested further down.
    const bool edge = TBand::MousePress(chart, event);
    if (edge) {
        if (OnBeginDrag)
            OnBeginDrag(*this);
        return true;
    }
    // A click inside the shown band selects it; the plot handles the click too.
    if (this->Visible() && OnClick) {
        // The press is turned into an axis value and compared with the band's ends there. The ends
        // are sorted first, because the start value need not be the smaller one.
        const double x = chart.xAxis->pixelToCoord(event->position().x());
        const double lo = std::min(this->StartValue(), this->EndValue());
        const double hi = std::max(this->StartValue(), this->EndValue());
        if (x >= lo && x <= hi)
            OnClick(*this, event->button());
    }
    return false;
}

// The member function is a template defined in this source file, so both band types have to be
// instantiated here for other translation units to link against it. A third band type would need a
// line of its own.
template class TSegmentBand<TTavixColorBand>;
template class TSegmentBand<TTavixNoColorBand>;

// Finds the first point at or past x in the direction the values run, judged by the first and last
// value alone. For {1, 3, 7} and x = 4 the result is 2; for the falling {9, 5, 2} and x = 4 it is
// 2 as well. An x beyond the last value gives -1, one before the first value gives 0.
int IndexOfValue(const std::vector<double>& v, double x) {
    if (v.empty())
        return -1;
    const double first = v.front(), last = v.back();
    auto firstAtLeast = [&] {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] >= x)
                return static_cast<int>(i);
        return -1;
    };
    auto firstAtMost = [&] {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] <= x)
                return static_cast<int>(i);
        return -1;
    };
    if (last > first)
        return firstAtLeast();
    if (last < first)
        return firstAtMost();
    // Equal ends, as with a single point, show no direction, so both searches are tried. A single
    // point at 5 is found by the first search for x = 6 and by the second for x = 4.
    const int atMost = firstAtMost();
    return atMost >= 0 ? atMost : firstAtLeast();
}

// The code of a flow segment's line slope (its lists begin with it) is
// LineSlopeCode (tavix/model/Units.h).

std::string ResultLines(const TParamItems& params, int first,
                        const std::function<double(const std::string&, double)>& convert,
                        const std::string& pseudoLabel) {
    // The column width is taken over the whole list, hidden and unselected parameters included, so
    // it does not change with the selection. Symbols are aligned to the right: with a width of 4,
    // "k" gets three blanks in front.
    size_t width = 0;
    for (const auto& p : params)
        width = std::max(width, CharCount(Trimmed(p->Symbol)));
    std::string text;
    // A first of 2 leaves out the leading two entries of a segment's list, as the log-log note
    // does; 0 prints the list whole, and a negative number is taken as 0.
    for (int i = std::max(first, 0); i < params.Count(); ++i) {
        const TParam& p = params.GetItem(i);
        if (!p.Selected || !p.Shown)
            continue;
        const size_t n = CharCount(p.Symbol);
        // The width was counted on trimmed symbols but the padding on the symbol as it stands, so
        // a symbol with blanks of its own can be wider than the column. The comparison keeps the
        // unsigned difference from wrapping round to a huge count.
        const std::string symbol = std::string(width > n ? width - n : 0, ' ') + p.Symbol;
        // The stored value (a pressure where the analysis gave a pseudo-pressure,
        // the pseudo-pressure beside it), shown in the parameter's unit.
        const double shown = convert(p.Code, p.Value);
        text += "\n" + symbol + ":  " + p.ShownNumber(shown) + "  " + p.UnitLabel;
        // A number that convert changed was a pseudo-pressure, so the unconverted value follows in
        // brackets. The line slope is excepted, because its number may differ merely through being
        // restated for the plot's axes.
        if (!pseudoLabel.empty() && p.Code != LineSlopeCode && shown != p.Value &&
            std::isfinite(p.Value))
            text += "  (" + pseudoLabel + p.ShownNumber(p.Value) + " " + p.UnitLabel + ")";
    }
    return text;
}

// ---- Making and freeing ----------------------------------------------------------------------

template <class T>
T* TChartSeriesManager::MakeChart(QPointer<T>& slot) {
    // The chart is made without a parent, so deleting it is left to the manager. The slot is a
    // QPointer and turns null by itself if the widget is destroyed earlier, which is why later
    // code tests the slots before using them.
    slot = new T(nullptr, Context_);
    return slot;
}

template <class T>
T* TChartSeriesManager::MakeSeries(TBaseChart& chart, std::string axisSpec, int kind) {
    // Series_ owns the series, and the raw pointer is kept in a member for direct use. Growing the
    // vector moves the unique_ptr and not the series, so the pointer holds until the destructor
    // clears the list.
    auto series = std::make_unique<T>(chart, std::move(axisSpec), kind);
    T* raw = series.get();
    Series_.push_back(std::move(series));
    return raw;
}

// A null context argument selects the manager's own Context. The context gets its settings and
// language before the first chart is made, because each chart is handed its pointer. The model
// series have to exist before the closing visibility call, which uses their pointers without a
// null test.
TChartSeriesManager::TChartSeriesManager(TDocumentSession& session, TChartContext* context)
    : Session_(session), Context_(context ? context : &Context) {
    Context_->BeforeMarksTip = [this](TChartContext& c) { FillMarksTipContext(c); };
    // The axis-label settings of ChartConfig.ini, held for the run (the chart
    // property window changes them through RestyleOpenCharts).
    Context_->AxisLabels = LoadChartConfigFile().AxisLabelSettings;
    // The series made with the plots take their titles in the program's language.
    if (!Session_.CurrentState.CurrentLanguageName.empty())
        Context_->Language = Session_.CurrentState.CurrentLanguageName;
    // A plot's measured series comes first: the bands, the fits and the zoom read
    // the first series of a plot.
    TBDSTChart& semilog = *MakeChart(Semilog_);
    // The semi-log plot shows pressures, on which its lines are fitted and read.
    SemilogActual = MakeSeries<TActualCurveSeries>(semilog, "BDSDT;P", 2);
    SemilogModel = MakeSeries<TAcademicCurveSeries>(semilog, "BDSDT;P", 5);

    TCSQTChart& history = *MakeChart(History_);
    // The text such as "DT;P" is the series' axis spec. LoadSeries loads a series that has one and
    // passes over a series whose spec is empty, so the latter gets its points from explicit calls.
    HistoryActual = MakeSeries<TActualCurveSeries>(history, "DT;P", 2);
    HistoryFlowLine = MakeSeries<TFlowLineSeries>(history, "", 1);
    // The flow-rate line shares the pressure's bottom axis but is read on the second vertical
    // axis, since rates and pressures have unrelated scales.
    HistoryFlowLine->SetAxes(history.xAxis, history.yAxis2);
    HistoryModel = MakeSeries<TAcademicCurveSeries>(history, "", 5);

    PPDActual = MakeSeries<TActualCurveSeries>(*MakeChart(PPD_), "", 2);
    SphericalActual = MakeSeries<TActualCurveSeries>(*MakeChart(Spherical_), "QMLDT;COORDDP", 2);
    SLPDActual = MakeSeries<TActualCurveSeries>(*MakeChart(SLPD_), "DT;SLPD", 2);
    LinearActual = MakeSeries<TActualCurveSeries>(*MakeChart(Linear_), "XXLDT;COORDDP", 2);
    CartesianActual = MakeSeries<TActualCurveSeries>(*MakeChart(Cartesian_), "DT;P", 2);
    BilinearActual = MakeSeries<TActualCurveSeries>(*MakeChart(Bilinear_), "SXXLDT;COORDDP", 2);
    // The model's curve on the specialised plots (DrawSpecialisedModelCurves).
    SphericalModel = MakeSeries<TAcademicCurveSeries>(*Spherical_, "", 5);
    LinearModel = MakeSeries<TAcademicCurveSeries>(*Linear_, "", 5);
    CartesianModel = MakeSeries<TAcademicCurveSeries>(*Cartesian_, "", 5);
    BilinearModel = MakeSeries<TAcademicCurveSeries>(*Bilinear_, "", 5);

    TWYCSDSTChart& dimensionless = *MakeChart(Dimensionless_);
    DimensionlessActual = MakeSeries<TActualCurveSeries>(dimensionless, "COORDDT;COORDDP", 3);
    DimensionlessActualDerivative = MakeSeries<TActualDerivatCurveSeries>(dimensionless, "", 4);
    DimensionlessModel = MakeSeries<TAcademicCurveSeries>(dimensionless, "COORDDT;COORDDP", 6);
    DimensionlessModelDerivative = MakeSeries<TAcademicDerivatCurveSeries>(dimensionless, "", 7);
    DimensionlessEarlyActual = MakeSeries<TActualCurveSeries>(dimensionless, "", 6);
    DimensionlessEarlyModel = MakeSeries<TAcademicCurveSeries>(dimensionless, "", 7);

    TYYCSDSTChart& logLog = *MakeChart(LogLog_);
    LogLogActual = MakeSeries<TActualCurveSeries>(logLog, "COORDDT;COORDDP", 3);
    LogLogActualDerivative = MakeSeries<TActualDerivatCurveSeries>(logLog, "", 4);
    LogLogModel = MakeSeries<TAcademicCurveSeries>(logLog, "COORDDT;COORDDP", 6);
    LogLogModelDerivative = MakeSeries<TAcademicDerivatCurveSeries>(logLog, "", 7);

    TYYFZQTChart& second = *MakeChart(SecondLogLog_);
    SecondActual = MakeSeries<TActualCurveSeries>(second, "COORDDT;COORDDP", 3);
    SecondActualDerivative = MakeSeries<TActualDerivatCurveSeries>(second, "", 4);
    SecondModel = MakeSeries<TAcademicCurveSeries>(second, "COORDDT;COORDDP", 6);
    SecondModelDerivative = MakeSeries<TAcademicDerivatCurveSeries>(second, "", 7);

    // The model curves wait for the program's switch.
    UpdateModelCurveVisibility();
}

TChartSeriesManager::~TChartSeriesManager() {
    // CurrentBand_ is a plain pointer into the band lists, so it is dropped before they are
    // cleared. Bands and series go before the charts they were made on. The catch-all keeps an
    // exception from leaving the destructor, which would end the program.
    CurrentBand_ = nullptr;
    try {
        LogLogBands_.clear();
        PlotBands_.clear();
        Aux_.clear();
        Series_.clear();
        // Charts() lists the plots still alive, so one that Qt has already destroyed is not
        // deleted a second time.
        for (TBaseChart* chart : Charts())
            delete chart;
    } catch (...) {
        LogCaughtError("Freeing the charts");
    }
}

// The list is built anew at each call and leaves out plots that no longer exist, so callers may
// dereference its entries without a test. Holding on to it while charts can be destroyed would
// lose that guarantee.
std::vector<TBaseChart*> TChartSeriesManager::Charts() const {
    std::vector<TBaseChart*> out;
    for (TBaseChart* c : std::initializer_list<TBaseChart*>{Semilog_, History_, PPD_, Spherical_,
                                                            SLPD_, Linear_, Cartesian_, Bilinear_,
                                                            Dimensionless_, LogLog_, SecondLogLog_})
        if (c)
            out.push_back(c);
    return out;
}

// Refills the context from the session's present state. ModelCurrent becomes true only when the
// current model has a parameter of code "17.3"; otherwise Permeability is 0, so the flag has to be
// read before the number. A stored 0.05 um2 is passed on as 50 mD.
void TChartSeriesManager::FillMarksTipContext(TChartContext& c) const {
    TDataManager* d = Session_.DataManager();
    c.ModelCurrent = false;
    c.Permeability = 0;
    if (const TModel* model = Session_.CurrentModel.get()) {
        for (const auto& p : model->Params) {
            if (p->Code == "17.3") {
                // The model holds its permeability in um2; the radius takes mD.
                c.ModelCurrent = true;
                c.Permeability = p->Value * 1000;
                break;
            }
        }
    }
    const TWellDataRecord& w = Session_.AnalysisParams;
    c.Porosity = w.phi();
    c.Viscosity = w.mu();
    c.TotalCompressibility = w.Ct();
    // Points into the document's period data instead of copying it, so it holds no longer than
    // that data does. It is null without a document.
    c.PointTimes = d ? &d->AnalysisData.PeriodData.T : nullptr;
    c.HasPeriodStart =
        d && Session_.CurrentState.CurrentPeriodId >= 0 && d->AnalysisData.PeriodData.Count > 0;
    c.PeriodStartTime = d ? d->AnalysisData.FirstPointX : 0;
    // TimeAsDateShown is an optional callback; unset, it counts as false. The start day is worked
    // out only when dates are shown and a document is open, and is otherwise left without a value.
    c.TimeAsDate = TimeAsDateShown && TimeAsDateShown();
    c.TestStartDays = d && c.TimeAsDate ? std::optional<double>(ReferenceDaysOf(*d)) : std::nullopt;
}

TBaseChart* TChartSeriesManager::GetChartByPlotName(std::string_view plotName) const {
    // Goes by way of the chart's class name, so the short plot names that segments store, such as
    // "BDST" or "XXLT", lead to the chart object. Null means an unknown name or a plot that is
    // gone; callers take it as "no plot of its own".
    const std::string cls = GetChartClassByPlotName(plotName);
    if (cls.empty())
        return nullptr;
    for (TBaseChart* c : Charts())
        if (cls == c->ChartClassName())
            return c;
    return nullptr;
}

TModel* TChartSeriesManager::Model() const {
    return Session_.CurrentModel.get();
}

// Null means that no document is open. A record that is there may still hold too few points, so
// code that needs data has to check Count as well, as HasCurveInput and PeriodPressureFrame do.
const TData* TChartSeriesManager::Period() const {
    const TDataManager* d = Session_.DataManager();
    return d ? &d->AnalysisData.PeriodData : nullptr;
}

// Turns an index of -1, or one left over from a model with more segments, into null before it can
// reach GetItem. The pointer leads into the current model and should not be kept across a change
// of model.
TFlowSegment* TChartSeriesManager::Segment(int index) const {
    TModel* m = Model();
    if (!m || index < 0 || index >= m->FlowSegments.Count())
        return nullptr;
    return &m->FlowSegments.GetItem(index);
}

// The session's language comes first; the context's is the fallback while the session has none
// set.
std::string TChartSeriesManager::Language() const {
    return Session_.CurrentState.CurrentLanguageName.empty()
               ? Context_->Language
               : Session_.CurrentState.CurrentLanguageName;
}

void TChartSeriesManager::SetLanguage(const std::string& language) {
    if (language.empty())
        return;
    Context_->Language = language;
    // A curve's title was written in the language of its making: the early-time,
    // PPD and SLPD curves are retitled in the new one.
    static const char* const keys[] = {"message7460", "message7461", "message7462",
                                       "message7463", "message7464", "message7465"};
    // A series is retitled if its title equals one of the six texts in either language, so other
    // titles stay as they are. The return ends the search at the first match, so the new title is
    // not compared with the remaining keys.
    auto retitle = [&](TBaseSeries& series) {
        for (const char* key : keys)
            if (IsTitleOf(series.Title(), key)) {
                series.SetTitle(GetMessageText(key, language));
                return;
            }
    };
    for (const auto& s : Series_)
        retitle(*s);
    for (const auto& s : Aux_)
        retitle(*s);
}

std::string TChartSeriesManager::Message(const char* key) const {
    return GetMessageText(key, Language());
}

// ---- Coordinate systems and series -----------------------------------------------------------

void TChartSeriesManager::LoadSeries(const TCoordinate& coordinate, const std::string& name,
                                     const TData& record, const std::string& value) {
    // The second log-log plot gets its coordinate after its series are loaded, the other plots
    // before. Keep that difference when changing the loop. The two early dimensionless curves are
    // left out whatever their axis spec.
    for (TBaseChart* chart : Charts()) {
        const bool second = chart == SecondLogLog_;
        if (!second)
            chart->ApplyCoordinate(coordinate, name, value);
        // The loop runs over a copy of the list, so it stays valid should loading a series change
        // the chart's own list.
        for (TBaseSeries* s : std::vector<TBaseSeries*>(chart->SeriesList())) {
            if (s == DimensionlessEarlyActual || s == DimensionlessEarlyModel)
                continue;
            if (!s->AxisSpec().empty())
                s->LoadFromAnalysisData(coordinate, record);
        }
        if (second)
            chart->ApplyCoordinate(coordinate, name, value);
    }
}

void TChartSeriesManager::ApplyCoordinate(const TCoordinate& coordinate, const std::string& name,
                                          const std::string& value) {
    // The second log-log plot is left out here, so a change of coordinate reaches it through
    // LoadSeries and not through this call.
    for (TBaseChart* chart : Charts())
        if (chart != SecondLogLog_)
            chart->ApplyCoordinate(coordinate, name, value);
}

void TChartSeriesManager::ApplyCompactFontSizes() {
    for (TBaseChart* chart : Charts())
        if (chart != SecondLogLog_)
            chart->ApplyCompactFontSizes();
}

void TChartSeriesManager::ApplySeriesStyles() {
    // Covers the series made together with the plots. The auxiliary curves are held in Aux_ and
    // keep the look they were made with.
    for (const auto& s : Series_)
        if (s.get() != DimensionlessEarlyActual && s.get() != DimensionlessEarlyModel)
            s->ApplyStyle();
}

void TChartSeriesManager::ApplyAxisIncrements() {
    for (TBaseChart* chart :
         std::initializer_list<TBaseChart*>{History_, Cartesian_, Linear_, Semilog_, Bilinear_,
                                            Spherical_, SLPD_, PPD_, Dimensionless_, LogLog_})
        if (chart)
            chart->ApplyAxisIncrements();
}

// ---- Notes, lines and tools ------------------------------------------------------------------

void TChartSeriesManager::ClearAnnotations() {
    for (TBaseChart* chart : Charts())
        if (chart != SecondLogLog_)
            chart->ResultAnnotation->setText("");
}

// The semi-log plot has line series besides its fitted lines, so both are removed. The SLPD plot's
// reference line goes too and is not put back here. Callers that draw lines have to clear first
// and add afterwards, as ApplySegmentBand and DrawFlowSegments do.
void TChartSeriesManager::ClearFittedLines() {
    for (TBaseChart* chart : Charts())
        if (chart != SecondLogLog_)
            chart->FittedLines.DeleteLines();
    if (Semilog_)
        Semilog_->RemoveLineSeries();
}

void TChartSeriesManager::ClearChartLines(TBaseChart& chart) {
    // The class name stands in for a cast test. The semi-log plot drops its line series and is
    // done; for the other plots the fitted lines go, and the SLPD reference line is then drawn
    // again, because the plot just cleared may be the SLPD plot itself.
    if (std::string_view(chart.ChartClassName()) == "TBDSTChart") {
        static_cast<TBDSTChart&>(chart).RemoveLineSeries();
        return;
    }
    chart.FittedLines.DeleteLines();
    ShowSLPDReferenceLine();
}

void TChartSeriesManager::ShowSLPDReferenceLine() {
    if (!SLPD_)
        return;
    // The line spans the plot's bottom axis as it is now; an older one goes.
    for (int i = SLPD_->FittedLines.Count() - 1; i >= 0; --i) {
        // Counting down keeps the indexes of the remaining lines right while lines are deleted.
        // The old reference line is known by both ends lying at exactly 1; a fitted line stays
        // unless it is level at 1 too. The new one is added with slope 0 and intercept 1.
        const TChartLineTool::TLine line = SLPD_->FittedLines.Line(i);
        if (line.Y0 == 1 && line.Y1 == 1)
            SLPD_->FittedLines.DeleteLine(i);
    }
    SLPD_->AddFitLine(0, 1);
}

void TChartSeriesManager::ClearSelectionBands() {
    // The notes have to be hidden while the bands still count as active: ShowResultAnnotations
    // passes over a plot whose active flag is off, so clearing the flags first would leave its
    // note on screen.
    ShowResultAnnotations(false);
    for (TBaseChart* chart : std::initializer_list<TBaseChart*>{Cartesian_, Bilinear_, Spherical_,
                                                                Semilog_, SLPD_, PPD_, Linear_}) {
        if (!chart)
            continue;
        if (chart->NoColorBand)
            chart->NoColorBand->Reset();
        chart->NoColorBandActive = false;
    }
    if (LogLog_) {
        if (LogLog_->ColorBand)
            LogLog_->ColorBand->Reset();
        LogLog_->ColorBandActive = false;
    }
}

void TChartSeriesManager::ShowResultAnnotations(bool shown) {
    // Works on the plots whose selection band is active; the log-log plot has its own flag and
    // band type, the others share theirs. Showing fits the line between the band's ends anew and
    // writes its slope and intercept into the note. Hiding writes both as 0, so the numbers do not
    // survive and are computed again next time.
    for (TBaseChart* chart : std::initializer_list<TBaseChart*>{
             Cartesian_, Bilinear_, Spherical_, Semilog_, SLPD_, PPD_, LogLog_, Linear_}) {
        if (!chart)
            continue;
        const bool logLog = chart == LogLog_;
        if (!(logLog ? chart->ColorBandActive : chart->NoColorBandActive))
            continue;
        TCustomBand* band = logLog ? static_cast<TCustomBand*>(chart->ColorBand)
                                   : static_cast<TCustomBand*>(chart->NoColorBand);
        if (band)
            band->SetVisible(shown);
        chart->ResultAnnotation->setVisible(shown);
        // The lines of the SLPD plot, its reference line among them, stay active whether the notes
        // are shown or hidden. On the semi-log and log-log plots the line tool is left as it is.
        if (chart == SLPD_)
            chart->FittedLines.SetActive(true);
        else if (chart != Semilog_ && !logLog)
            chart->FittedLines.SetActive(shown);
        double slope = 0, intercept = 0;
        const TData* record = Period();
        if (shown && band && record) {
            // IndexOfX counts points from 0, while RangeIntercept and RangeSlope take record
            // elements counted from 1, hence the + 1. A band from point 4 to point 9 is fitted
            // over elements 5 to 10.
            const int i1 = IndexOfX(*chart, band->StartValue());
            const int i2 = IndexOfX(*chart, band->EndValue());
            intercept = chart->RangeIntercept(i1 + 1, i2 + 1, *record);
            slope = chart->RangeSlope(i1 + 1, i2 + 1, *record);
            chart->AddFitLine(slope, intercept);
        }
        chart->ResultAnnotation->setText(ToQString(Message("message13") + "\nm：" +
                                                   FormatNumber(4, slope) + "\n" + "b：" +
                                                   FormatNumber(4, intercept)));
        chart->SelectorActive = shown;
        chart->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TChartSeriesManager::DeactivateTools() {
    // Hides and does not reset, so the bands keep their ranges and DrawFlowSegments can show them
    // again. The plot bands are tested for null because a segment without a plot of its own leaves
    // an empty entry; the log-log list has a band in each entry.
    for (TBaseChart* chart : Charts()) {
        if (chart == SecondLogLog_)
            continue;
        chart->ResultAnnotation->setVisible(false);
        chart->SelectorActive = false;
    }
    for (const auto& b : LogLogBands_)
        b->SetVisible(false);
    for (const auto& b : PlotBands_)
        if (b)
            b->SetVisible(false);
}

void TChartSeriesManager::SetModelCurvesShown(bool shown) {
    // Switching in either direction drops the mark that the auxiliary curves belong to a match.
    // KeepMatchedAuxCurves sets it, so that call has to come after this one for the mark to last.
    ModelCurvesShown_ = shown;
    MatchedAuxCurves_ = false;
    UpdateModelCurveVisibility();
}

void TChartSeriesManager::KeepMatchedAuxCurves(const std::vector<double> (&x)[4],
                                               const std::vector<double> (&y)[4]) {
    TDataManager* d = Session_.DataManager();
    if (!d)
        return;
    TData& record = d->AnalysisData.PeriodData;
    // Copies four 0-based curves into the record's 1-based slots: 3 points give arrays of 4
    // elements with element 0 left at 0. If x and y differ in length the shorter one counts.
    // ShowAuxiliaryCurves reads slots 0 and 1 as the early-time pair, slot 2 as the PPD and slot 3
    // as the SLPD model curve, so the order of the arguments matters.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t n = std::min(x[k].size(), y[k].size());
        TTestDataRecord& curve = record.Curves[k];
        curve.Count = static_cast<int>(n);
        curve.Time.assign(n + 1, 0.0);
        curve.Value.assign(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            curve.Time[i + 1] = x[k][i];
            curve.Value[i + 1] = y[k][i];
        }
    }
    MatchedAuxCurves_ = true;
}

// The series pointers are used without a null test, so the constructor may call this only after
// the last model series is made. An exception is logged and goes no further.
void TChartSeriesManager::UpdateModelCurveVisibility() {
    try {
        for (TBaseSeries* s : std::initializer_list<TBaseSeries*>{
                 LogLogModel, LogLogModelDerivative, DimensionlessModel,
                 DimensionlessModelDerivative, DimensionlessEarlyModel, SemilogModel, HistoryModel,
                 CartesianModel, LinearModel, BilinearModel, SphericalModel})
            s->SetVisible(ModelCurvesShown_);
    } catch (...) {
        LogCaughtError("Showing or hiding the model curves");
    }
}

void TChartSeriesManager::ClearModelCurves() {
    for (TBaseSeries* s : std::initializer_list<TBaseSeries*>{
             LogLogModel, LogLogModelDerivative, DimensionlessModel, DimensionlessModelDerivative,
             DimensionlessEarlyModel, SemilogModel, HistoryModel, CartesianModel, LinearModel,
             BilinearModel, SphericalModel})
        s->Clear();
    if (Dimensionless_)
        Dimensionless_->ShowCoordinateTitle();
    // The measured dimensionless curves are made visible again, in case they were hidden in favour
    // of the model's; otherwise the plot could be left empty.
    ShowDimensionlessMeasured(true);
}

void TChartSeriesManager::ShowDimensionlessMeasured(bool shown) {
    for (TBaseSeries* s :
         std::initializer_list<TBaseSeries*>{DimensionlessActual, DimensionlessActualDerivative})
        if (s)
            s->SetVisible(shown);
}

void TChartSeriesManager::ClearAllCurves() {
    // Dropping the slug-integral view sends DrawModelCurvesLogLog back to its ordinary path. On
    // the history plot only the model curve and the colour band are cleared, so the measured
    // history and the flow-rate line stay. The second log-log plot is left alone as well.
    SlugIntegralView_.reset();
    HistoryModel->Clear();
    if (History_) {
        if (History_->ColorBand)
            History_->ColorBand->Reset();
        History_->ColorBandActive = false;
    }
    for (TBaseChart* chart :
         std::initializer_list<TBaseChart*>{PPD_, Semilog_, Spherical_, Bilinear_, Dimensionless_,
                                            Linear_, Cartesian_, LogLog_, SLPD_})
        if (chart)
            for (TBaseSeries* s : chart->SeriesList())
                s->Clear();
}

// ---- Flow segments ----------------------------------------------------------------------------

void TChartSeriesManager::CreateSegmentBands(TModel& model) {
    // Both lists are indexed by segment: entry i belongs to segment i, and a segment without a
    // plot of its own gets a null entry to keep the numbering. The old bands are freed first,
    // because appending to them would shift that pairing. A different set of segments needs this
    // call again.
    FreeSegmentBands();
    for (int i = 0; i < model.FlowSegments.Count(); ++i) {
        const TFlowSegment& s = model.FlowSegments.GetItem(i);
        if (!LogLog_)
            return;
        // A segment whose plot the manager does not have gets no band of its own.
        TBaseChart* own = GetChartByPlotName(s.ChartName);
        auto logLog = std::make_unique<TLogLogSegmentBand>(*LogLog_);
        auto plot = own ? std::make_unique<TPlotSegmentBand>(*own) : nullptr;
        // A generic lambda, because the two bands are of different types. The callbacks hold the
        // manager and are handed the band when they run, so moving the unique_ptr into its list
        // afterwards does not affect them.
        auto bind = [this](auto& b) {
            b.OnEndDrag = [this](TCustomBand& band) { BandEdgeEndDrag(band); };
            b.OnClick = [this](TCustomBand& band, Qt::MouseButton button) {
                BandClick(band, button);
            };
            b.OnBeginDrag = [this](TCustomBand& band) { BandEdgeBeginDrag(band); };
        };
        bind(*logLog);
        if (plot)
            bind(*plot);
        LogLogBands_.push_back(std::move(logLog));
        PlotBands_.push_back(std::move(plot));
    }
}

void TChartSeriesManager::FreeSegmentBands() {
    // CurrentBand_ may point at one of the bands destroyed here, so it is nulled too; otherwise
    // CurrentBandContains would read a band that no longer exists.
    while (!LogLogBands_.empty())
        LogLogBands_.pop_back();
    while (!PlotBands_.empty())
        PlotBands_.pop_back();
    CurrentBand_ = nullptr;
}

int TChartSeriesManager::IndexOfX(const TBaseChart& chart, double x) const {
    if (chart.SeriesList().empty())
        return -1;
    // Translates twice: first x to a position among the drawn points, then by SourceIndex to the
    // record element, less one. If the series left out record element 2, its second drawn point
    // comes from element 3 and the result is 2. The plot's first series is the measured one, which
    // the constructor sees to.
    const TBaseSeries& s = *chart.SeriesList().front();
    const int point = IndexOfValue(s.XValues(), x);
    return point < 0 ? -1 : s.SourceIndex(point) - 1;
}

int TChartSeriesManager::NearestPoint(const TBaseChart& chart, double x) const {
    if (chart.SeriesList().empty() || !std::isfinite(x))
        return -1;
    const TBaseSeries& s = *chart.SeriesList().front();
    // Distances are compared in pixels, so on a logarithmic axis the nearest point is the one seen
    // as nearest: with points at 10 and 1000, x = 200 goes to 1000, though 10 is closer in value.
    // At equal distances the earlier point wins. IndexOfX, in contrast, takes the first point at
    // or past x.
    const double at = chart.xAxis->coordToPixel(x);
    if (!std::isfinite(at))
        return -1;
    int best = -1;
    double distance = std::numeric_limits<double>::infinity();
    const std::vector<double>& xs = s.XValues();
    for (int i = 0; i < s.Count() && static_cast<size_t>(i) < xs.size(); ++i) {
        const double d = std::fabs(chart.xAxis->coordToPixel(xs[static_cast<size_t>(i)]) - at);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best < 0 ? -1 : s.SourceIndex(best) - 1;
}

double TChartSeriesManager::XAtPoint(const TBaseChart& chart, int point) const {
    // The way back from IndexOfX: from a 0-based point number to the X at which this plot draws
    // it. A negative number, or a point the series left out, gives NaN, and a band edge set from
    // it then has no position.
    if (chart.SeriesList().empty() || point < 0)
        return std::numeric_limits<double>::quiet_NaN();
    const TBaseSeries& s = *chart.SeriesList().front();
    // The series point that came from record element point + 1 (the series may
    // have left points out).
    for (int i = 0; i < s.Count(); ++i)
        if (s.SourceIndex(i) == point + 1)
            return s.XValues()[static_cast<size_t>(i)];
    return std::numeric_limits<double>::quiet_NaN();
}

int TChartSeriesManager::SegmentLineAt(TBaseChart& chart, QPointF at) const {
    TModel* model = Model();
    const TData* record = Period();
    if (!model || !record)
        return -1;
    // Tries the segments in order and returns the first whose line passes within 4 pixels of the
    // mouse, measured vertically and not at right angles to the line. Segments that belong to
    // another plot, or hold no results, are passed over.
    const double x = chart.xAxis->pixelToCoord(at.x());
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& seg = model->FlowSegments.GetItem(i);
        if (!seg.Calced || GetChartByPlotName(seg.ChartName) != &chart)
            continue;
        // The line as the plot draws it: in lg x on the semi-log plot, a power
        // law on a log-log one, straight on the others.
        const double a = chart.RangeIntercept(seg.StartDotNum + 1, seg.EndDotNum + 1, *record);
        const double b = chart.RangeSlope(seg.StartDotNum + 1, seg.EndDotNum + 1, *record);
        // The same two numbers mean different lines on different plots. With a = 20 and b = -2, x
        // = 100 gives -180 on a straight plot, 20 - 2 * 2 = 16 on the semi-log one and 20 * 100^-2
        // = 0.002 on a log-log one. On the semi-log plot an x of 0 or less has no logarithm and
        // gives NaN.
        double y = a + b * x;
        if (dynamic_cast<const TBDSTChart*>(&chart))
            y = x > 0 ? a + b * std::log10(x) : std::numeric_limits<double>::quiet_NaN();
        else if (dynamic_cast<const TLogLogFitChart*>(&chart))
            y = a * std::pow(x, b);
        const double pixel = chart.yAxis->coordToPixel(y);
        if (std::isfinite(pixel) && std::fabs(pixel - at.y()) <= 4)
            return i;
    }
    return -1;
}

// Long: one pass over the segments draws each on every plot that shows its
// clock (band, points, fitted line, note and reason), the steps sharing the
// segment, its plot and its calculated state; the analyses are the model's.
void TChartSeriesManager::DrawFlowSegments() {
    TModel* model = Model();
    const TData* record = Period();
    if (!model)
        return;
    // Unselected before anything is calculated, so that results from an earlier drawing do not
    // stay selected when no segment is calculated now.
    for (const auto& p : model->ResultParams)
        p->Selected = false;
    // What the model reads off its lines together (a fault's distance where the
    // two semi-log lines meet, a fracture's half-length from the linear line, a
    // transition's omega), its fit values untouched, before the notes show it.
    if (CountCalculatedSegments() > 0)
        model->CalculateLineResults(Session_.AnalysisParams);
    // Notes and lines are wiped once, before the loop, and the segments then append to them.
    // Clearing inside the loop would leave nothing but the last segment on a plot that several
    // share.
    ClearAnnotations();
    ClearFittedLines();
    const bool chinese = Language() == "chinese";
    auto convert = [this](const std::string& code, double v) {
        return FromPseudoPressureValue(code, v);
    };
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        TFlowSegment& seg = model->FlowSegments.GetItem(i);
        const bool c = seg.Calced;
        // The lists may be shorter than the model's segments, and a plot entry may be null, so
        // both lookups are guarded. The bands of an uncalculated segment are hidden and locked
        // before the segment is skipped; without that, a cleared segment's band would stay on
        // screen.
        TCustomBand* bands[2] = {
            i < static_cast<int>(LogLogBands_.size()) ? LogLogBands_[i].get() : nullptr,
            i < static_cast<int>(PlotBands_.size()) ? PlotBands_[i].get() : nullptr};
        for (TCustomBand* b : bands)
            if (b) {
                b->SetVisible(c);
                b->SetAllowDrag(c);
            }
        if (!c || !record || !LogLog_)
            continue;
        // Drawing changes nothing of the document: whoever moved or placed
        // the segment marks the change (a reopened document stays unchanged).
        const int s = seg.StartDotNum, e = seg.EndDotNum;
        if (bands[0]) {
            bands[0]->SetStartValue(XAtPoint(*LogLog_, s));
            bands[0]->SetEndValue(XAtPoint(*LogLog_, e));
        }
        // The log-log line and its note, with what the line could not tell.
        if (CountSelectedParams(*seg.LineParams) > 2 || !seg.RemarkKeys.empty()) {
            // More than two selected parameters mean that there is a result beyond the two entries
            // describing the line. A remark alone is enough to get here too, so its reason still
            // reaches the note. The line is a power law y = a * x^b, with a its value at x = 1.
            const double a = LogLog_->RangeIntercept(s + 1, e + 1, *record);
            const double b = LogLog_->RangeSlope(s + 1, e + 1, *record);
            double slope = b, intercept = a;
            if (seg.SegmentId == "1") {
                // Wellbore storage: unit slope through the fitted line at the mean time.
                const double m = Mean(record->COORDDT, s + 1, e + 1);
                // Keeps the fitted value at the mean time m and turns the slope to 1: the new
                // intercept is a * m^b / m. With a = 2, b = 0.5 and m = 4 the fit gives 4 at m;
                // the intercept becomes 1, and 1 * 4 is 4 again. The logarithms need a and m above
                // 0.
                intercept = std::pow(10.0, b * std::log10(m) + std::log10(a) - std::log10(m));
                slope = 1;
            } else if (IsRadialFlowKind(seg)) {
                // Radial flow: level at the semi-log line's derivative.
                intercept = RadialLevel(seg, *record, s, e);
                slope = 0;
            }
            // The transition's box reads the derivative's trough, which is no
            // straight line: it draws none.
            if (seg.SegmentId != "12")
                LogLog_->AddFitLine(slope, intercept);
            // The segment's name heads the block in Chinese only. In another language the block
            // starts with the line break that ResultLines puts before its first entry, and Trimmed
            // removes it when the note was empty.
            std::string block = chinese ? seg.SegmentName : std::string();
            block += ResultLines(*seg.LineParams, 2, convert, Message("message6307"));
            // Piece by piece, as below (GCC 12's false overflow warning).
            for (const std::string& key : seg.RemarkKeys) {
                block += '\n';
                block += Message(key.c_str());
            }
            block += '\n';
            // The note grows by reading its present text back and appending, so the segments drawn
            // earlier in this pass stay in it.
            const std::string old = ToUtf8(LogLog_->ResultAnnotation->text());
            LogLog_->ResultAnnotation->setText(ToQString(Trimmed(old + "\n" + block)));
            LogLog_->ResultAnnotation->setVisible(true);
            LogLog_->SelectorActive = true;
        }
        // The segment's own plot: its band, line and note.
        TBaseChart* own = GetChartByPlotName(seg.ChartName);
        if (!own)
            continue;
        if (bands[1]) {
            bands[1]->SetStartValue(XAtPoint(*own, s));
            bands[1]->SetEndValue(XAtPoint(*own, e));
        }
        const double a = own->RangeIntercept(s + 1, e + 1, *record);
        const double b = own->RangeSlope(s + 1, e + 1, *record);
        own->AddFitLine(b, a);
        if (CountSelectedParams(*seg.ResultParams) >= 1) {
            std::string block = chinese ? Message("message123") + "(" + seg.SegmentName + "):"
                                        : Message("message123") + ":";
            // The line itself (slope and intercept) heads the segment's results:
            // its slope m as the plot's axes show it (psi per cycle on a
            // semi-log plot in field units); the other results in their units.
            TParamItems shown = *seg.ResultParams;
            // The selection and the units are changed on shown, the list made for this note, and
            // not on seg. The second entry is selected so that it appears even where the analysis
            // did not select it.
            if (shown.Count() > 1)
                shown[1].Selected = true;
            // The slope's unit is its plot's (pressure per cycle, per hour ...),
            // the intercept a pressure in the unit the plot's pressure axis shows.
            const TDataManager* document = Session_.DataManager();
            if (const TCoordinate* coordinate =
                    document ? document->Coordinates.Current() : nullptr) {
                for (auto& p : shown) {
                    if (p->Code == LineSlopeCode) {
                        p->UnitLabel = coordinate->LineSlopeLabel(seg.ChartName, Language());
                    } else if (p->Code == "17.14") {
                        const TParamUnitRecord unit = coordinate->LineInterceptUnit();
                        p->UnitLabel = unit.UnitLabel;
                        p->UnitFactor = unit.UnitFactor;
                        p->UnitOffset = unit.UnitOffset;
                    }
                }
            }
            const auto ownConvert = [&](const std::string& code, double v) {
                // The slope is converted from pseudo-pressure first and then restated for the
                // axes, because a slope depends on the units of both axes and one unit factor
                // would not cover that.
                return code == LineSlopeCode
                           ? ShownLineSlope(own->xAxis, own->yAxis, convert(code, v))
                           : convert(code, v);
            };
            block += ResultLines(shown, 0, ownConvert, Message("message6307"));
            // Appended piece by piece: GCC 12 sees a false overflow in the
            // temporaries of one long sum here.
            if (const std::optional<double> departure = RadialFlowDepartureOf(i)) {
                block += '\n';
                block += Message(IsRadialFlowKind(seg) ? "message5306" : "message7242");
                block += ' ';
                // The departure is stored as a fraction, so 0.12 goes to the formatter as 12 and
                // is followed by the per cent sign.
                block += FormatNumber(2, 100 * *departure);
                block += " %";
            }
            for (const std::string& key : seg.RemarkKeys) {
                block += '\n';
                block += Message(key.c_str());
            }
            const std::string old = ToUtf8(own->ResultAnnotation->text());
            own->ResultAnnotation->setText(ToQString(Trimmed(old + "\n" + block)));
            own->ResultAnnotation->setVisible(true);
            own->SelectorActive = true;
        }
    }
    // Comes after the loop because it appends to the semi-log note, which the segments have to
    // fill first, and shows only what their own notes do not.
    ShowLineResults();
    for (TBaseChart* chart : Charts())
        chart->replot(QCustomPlot::rpQueuedReplot);
    if (OnResultsChanged)
        OnResultsChanged(*this);
}

void TChartSeriesManager::ShowLineResults() {
    TModel* model = Model();
    // The flag is read and cleared before the early returns. A request set by SetSegmentRange thus
    // serves a single drawing and cannot bring up a message at some later redraw.
    const bool sayProblems = SayLineProblems_;
    SayLineProblems_ = false;
    if (!model || CountCalculatedSegments() == 0)
        return;
    // Why a result of the lines together (DrawFlowSegments computed them) is
    // missing, said after the user placed a line (not at every redraw); the
    // results it concerns stay unselected.
    if (sayProblems && !model->LineProblems.empty()) {
        std::string text;
        for (const TModel::TLineProblem& problem : model->LineProblems) {
            if (!text.empty())
                text += '\n';
            text += Message(problem.Key.c_str());
            text += problem.Detail;
        }
        Say(text);
    }
    // On the semi-log plot, the results of the lines together that no
    // segment's own note shows.
    std::set<std::string> shown;
    // Gathers the codes of the results already selected in calculated segments. A joint result
    // with one of these codes is left out of the note, so that one quantity is not shown there
    // with two different numbers.
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& seg = model->FlowSegments.GetItem(i);
        if (seg.Calced)
            for (const auto& p : *seg.ResultParams)
                if (p->Selected)
                    shown.insert(p->Code);
    }
    TParamItems own;
    for (const auto& p : model->ResultParams)
        if (p->Selected && !shown.count(p->Code))
            own.Add(std::make_unique<TParam>(*p));
    if (!Semilog_ || own.Count() == 0)
        return;
    auto convert = [this](const std::string& code, double v) {
        return FromPseudoPressureValue(code, v);
    };
    const std::string block =
        Message("message5020") + ResultLines(own, 0, convert, Message("message6307"));
    const std::string old = ToUtf8(Semilog_->ResultAnnotation->text());
    Semilog_->ResultAnnotation->setText(ToQString(Trimmed(old + "\n" + block)));
    Semilog_->ResultAnnotation->setVisible(true);
    Semilog_->SelectorActive = true;
}

void TChartSeriesManager::ValidateFlowSegments() {
    TModel* model = Model();
    if (!model)
        return;
    // The fits checked again keep the perforated thickness last accepted: the
    // user is asked when fitting, not when the segments are redrawn.
    Revalidating_ = true;
    // A guard object and not a closing assignment, so the flag is reset also when an exception
    // leaves the loop. While it is set, refusals and failures are not announced and no thickness
    // is asked for.
    const struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{Revalidating_};
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        TFlowSegment& seg = model->FlowSegments.GetItem(i);
        if (!seg.Calced)
            continue;
        // Copied because ApplySegmentBand writes the segment's two numbers and ClearFlowSegment
        // sets them to -1, while the checks on both plots are to use the range as it was on entry.
        const int s = seg.StartDotNum, e = seg.EndDotNum;
        SegmentFailed_ = false;
        if (i < static_cast<int>(LogLogBands_.size()) &&
            !ApplySegmentBand(*LogLogBands_[i], i, s, e))
            ClearFlowSegment(i);
        if (i < static_cast<int>(PlotBands_.size()) && PlotBands_[i] &&
            !ApplySegmentBand(*PlotBands_[i], i, s, e))
            ClearFlowSegment(i);
        // A failure on one plot counts for the whole segment, even if the analysis on the other
        // plot has set Calced to true since.
        if (SegmentFailed_)
            seg.Calced = false;
    }
}

TCustomBand* TChartSeriesManager::CompanionBand(const TCustomBand& band, int segment) const {
    if (segment < 0)
        return nullptr;
    const size_t i = static_cast<size_t>(segment);
    // A band that is not on the log-log plot is taken to be the segment's own-plot band, so its
    // partner is the log-log one, and the other way round. The result may be null, for a segment
    // without a plot of its own or an index past the lists.
    if (band.Chart() != LogLog_)
        return i < LogLogBands_.size() ? LogLogBands_[i].get() : nullptr;
    return i < PlotBands_.size() ? PlotBands_[i].get() : nullptr;
}

void TChartSeriesManager::PlaceBand(TCustomBand& band, int start, int end) {
    if (!band.Chart())
        return;
    // The same point number has a different X on each plot, so the edges are looked up on the
    // band's own chart and not copied from its companion.
    band.SetStartValue(XAtPoint(*band.Chart(), start));
    band.SetEndValue(XAtPoint(*band.Chart(), end));
}

void TChartSeriesManager::SetSegmentRange(TCustomBand& band, int segment, int start, int end) {
    TFlowSegment* seg = Segment(segment);
    if (start == end || !seg)
        return;
    // Both bands are placed and the range is stored before the analysis, because ApplySegmentBand
    // may refuse the line or stop without results, and the clearing afterwards has to have the
    // last word. Equal ends leave everything untouched.
    TCustomBand* companion = CompanionBand(band, segment);
    PlaceBand(band, start, end);
    if (companion)
        PlaceBand(*companion, start, end);
    seg->StartDotNum = start;
    seg->EndDotNum = end;
    if (TBaseChart* own = GetChartByPlotName(seg->ChartName)) {
        seg->StartDot = XAtPoint(*own, start);
        seg->EndDot = XAtPoint(*own, end);
    }
    SegmentFailed_ = false;
    // Lets the drawing that follows say why a joint result is missing. ShowLineResults takes the
    // request back as soon as it has read it.
    SayLineProblems_ = !Revalidating_;
    bool ok = ApplySegmentBand(band, segment, start, end);
    // The call stands to the left of && so that the companion band is analysed even when the first
    // one was refused; the other way round it would be skipped.
    if (companion)
        ok = ApplySegmentBand(*companion, segment, start, end) && ok;
    if (!ok)
        ClearFlowSegment(segment);
    else if (SegmentFailed_)
        seg->Calced = false; // one plot's results without the other's are none
}

// Fits the points from start to end on the band's plot and hands the line to the segment's
// analysis. False means that the range or the line was refused and the caller clears the segment.
// True also covers an analysis that stopped part-way or threw: FailSegment then sets
// SegmentFailed_, and the range is kept without results.
bool TChartSeriesManager::ApplySegmentBand(TCustomBand& band, int segment, int start, int end) {
    try {
        TFlowSegment* seg = Segment(segment);
        TBaseChart* chart = band.Chart();
        const TData* record = Period();
        TDataManager* doc = Session_.DataManager();
        if (!seg || !chart || !record || !doc)
            return false;
        // Requires at least two points, both ends within the record. With Count = 10 the last
        // usable end is 9, which is record element 10.
        if (start < 0 || end <= start || end + 1 > record->Count)
            return false;
        const double a = chart->RangeIntercept(start + 1, end + 1, *record);
        const double b = chart->RangeSlope(start + 1, end + 1, *record);
        if (!std::isfinite(a) || !std::isfinite(b))
            return false;
        // Takes off the lines of the other segments as well, so the line just fitted stands alone
        // until DrawFlowSegments draws them again.
        ClearFittedLines();
        chart->AddFitLine(b, a);

        // The period's smallest and largest positive pressures, paired by the
        // direction of the pressure (water wells the other way round).
        double lo = 0, hi = 0;
        bool any = false;
        // The test is written as !(p > 0) because it also turns away NaN, which p <= 0 would let
        // through. If no pressure is positive, both limits stay 0.
        for (int i = 1; i <= record->Count && static_cast<size_t>(i) < record->P.size(); ++i) {
            const double p = record->P[static_cast<size_t>(i)];
            if (!(p > 0))
                continue;
            lo = any ? std::min(lo, p) : p;
            hi = any ? std::max(hi, p) : p;
            any = true;
        }
        const TCurrentState& state = Session_.CurrentState;
        const TAnalysisDataManager& a2 = doc->AnalysisData;
        const bool falling =
            IsPressureFalling(a2.ExRateHistory, state.CurrentPeriodId, a2.PressureHistory);
        const bool water = doc->BaseData.WellBaseInfo.LiquidType == 1;
        // Decides which pressure becomes PressureA and which PressureB. For pressures from 10 to
        // 25 in a well that is not a water well, a rising period gives A = 10 and B = 25, a
        // falling one A = 25 and B = 10. LiquidType 1 swaps the two cases.
        const bool lowFirst = water ? falling : !falling;
        // The pressure at the period's start, from which its changes count: the
        // flowing pressure at a shut-in, the initial pressure of a first drawdown.
        const double startPressure = a2.FirstPointY;
        // Replaces whichever limit will become PressureA. In a rising period with pressures from
        // 10 to 25 and a start at 9.5, lo becomes 9.5 and PressureB stays 25. A water well, or a
        // start pressure that is not positive and finite, keeps the measured limits.
        if (!water && std::isfinite(startPressure) && startPressure > 0) {
            (lowFirst ? lo : hi) = startPressure;
        }

        TFittedLine line;
        line.PeriodIndex = state.CurrentPeriodId;
        line.PeriodType = state.CurrentPeriodType;
        const TModelCurveContext c = CurveContext();
        line.CoordinateKind = c.CoordinateNumber;
        // The rate changes on the clock the period's plots are read on (a gas
        // well's shut-ins on pseudo-time), as the line's own clock is.
        line.RateHistory = doc->OnGasClock(a2.RateHistory);
        line.Well = Session_.AnalysisParams;
        line.Slope = b;
        line.Intercept = a;
        line.PressureA = lowFirst ? lo : hi;
        line.PressureB = lowFirst ? hi : lo;
        line.Document = doc;
        line.SemilogTime = record->BDSDT;
        line.ElapsedTime = record->DT;
        line.FlowPeriods = doc->OnGasClock(a2.FlowPeriods);
        // A line that cannot stand for the segment is refused, with the reason
        // when the user placed it, quietly when the segments are fitted again.
        if (chart != LogLog_) {
            const std::string refusal = SegmentLineRefusal(*seg, line, start, end, falling);
            if (!refusal.empty()) {
                if (!Revalidating_)
                    Say(Message(refusal.c_str()));
                return false;
            }
        }
        seg->EndDotNum = end;
        seg->StartDotNum = start;
        line.LogLogTime = record->COORDDT;
        line.LogLogDerivative = record->DPDT_DT;
        if (chart == LogLog_) {
            if (IsRadialFlowKind(*seg)) {
                // Radial flow on the log-log plot is the derivative's level,
                // |m| / ln 10 of the semi-log line of the same points, so that
                // one segment gives one permeability on both plots.
                line.Slope = 0;
                line.Intercept = RadialLevel(*seg, *record, start, end);
            }
            seg->AnalyseLogLogLine(line);
        } else {
            // The thickness is asked for when the user fits the segment and reused when the
            // segments are fitted again. A remembered value that is not above 0 gives way to a
            // default made from the well's thickness h.
            if (seg->SegmentId == "19") {
                if (!Revalidating_)
                    LastPerforatedThickness_ = AskPerforatedThickness(line.Well.h());
                line.PerforatedThickness = LastPerforatedThickness_ > 0
                                               ? LastPerforatedThickness_
                                               : DefaultPerforatedThickness(line.Well.h());
            }
            seg->AnalyseLine(line);
        }
        // An analysis that stopped part-way gives no results to show.
        if (!seg->AnalysisError.empty()) {
            FailSegment(segment, start, end, AnalysisFailureText(*seg));
            return true;
        }
        // Checked for the segment's own plot alone, because the radial test needs the slope b of
        // that plot's line; the slope on the log-log plot is a different quantity.
        if (chart != LogLog_)
            CheckRadialFlow(segment, *seg, *record, start, end, b);
        seg->Calced = true;
        return true;
    } catch (...) {
        LogCaughtError("Analysing a flow segment");
        FailSegment(segment, start, end, CaughtErrorText());
        return true;
    }
}

std::string TChartSeriesManager::AnalysisFailureText(const TFlowSegment& segment) const {
    // A general stop, marked by an empty key or by kAnalysisStoppedKey, gets the error's own text
    // appended. A specific key has a message that stands by itself.
    if (segment.AnalysisErrorKey.empty() || segment.AnalysisErrorKey == kAnalysisStoppedKey)
        return Message(kAnalysisStoppedKey) + segment.AnalysisError;
    return Message(segment.AnalysisErrorKey.c_str());
}

void TChartSeriesManager::FailSegment(int segment, int start, int end, const std::string& reason) {
    // A calculation that fails keeps the segment where the user put it,
    // without results, and says why: once, when the segment is fitted (not for
    // its second plot's band too), not at every redraw of the fits already made.
    const bool said = SegmentFailed_;
    SegmentFailed_ = true;
    if (TFlowSegment* seg = Segment(segment)) {
        seg->StartDotNum = start;
        seg->EndDotNum = end;
        seg->Calced = false;
        if (seg->ResultParams)
            seg->ResultParams->UnselectAll();
        if (seg->LineParams)
            seg->LineParams->UnselectAll();
    }
    if (!Revalidating_ && !said)
        Say(Message("message5750") + reason);
}

double TChartSeriesManager::RadialLevel(const TFlowSegment& segment, const TData& record, int start,
                                        int end) const {
    if (TBaseChart* own = GetChartByPlotName(segment.ChartName); own && own != LogLog_) {
        // In radial flow p = m lg t + c, so the derivative with respect to ln t is m / ln 10: a
        // slope of 2.303 gives a level of about 1. Without a plot of its own, or with a slope that
        // is 0 or not finite, the mean of the measured derivative over the range is taken.
        const double m = own->RangeSlope(start + 1, end + 1, record);
        if (std::isfinite(m) && m != 0)
            return std::fabs(m) / std::log(10.0);
    }
    return Mean(record.DPDT_DT, start + 1, end + 1);
}

void TChartSeriesManager::CheckRadialFlow(int /*index*/, TFlowSegment& segment, const TData& record,
                                          int start, int end, double slope) {
    // The earlier departure is dropped first, so a segment that now fits keeps no warning from its
    // former range. No value therefore means either within tolerance or a kind that is not
    // checked, and the notes and stored rows rely on that.
    segment.RadialDeparture.reset();
    const std::optional<double> regime =
        FlowRegimeSlope(segment, Session_.CurrentState.CurrentPeriodType);
    if (!IsRadialFlowKind(segment) && !regime)
        return;
    // The log-log derivative on the same clock holds a level in radial flow,
    // and follows the regime's power law in linear, bilinear, spherical and
    // pseudo-steady flow.
    const double departure =
        regime ? FlowRegimeDeparture(record.COORDDT, record.DPDT_DT, start + 1, end + 1, *regime)
               : RadialFlowDeparture(record.DPDT_DT, start + 1, end + 1, slope);
    if (departure <= (regime ? FlowRegimeTolerance : RadialFlowTolerance))
        return;
    segment.RadialDeparture = departure;
    // Said when the user places the segment, before its results are shown; a
    // refit keeps the note on the plot only.
    if (Revalidating_)
        return;
    // Piece by piece (GCC 12's false overflow warning on one long sum).
    std::string text = Message(regime ? "message7240" : "message5304");
    text += ' ';
    text += FormatNumber(2, 100 * departure);
    text += Message(regime ? "message7241" : "message5305");
    Say(text);
}

TDiagnosticStart TChartSeriesManager::DiagnosticLineStart() const {
    const TData* record = Period();
    if (!LogLog_ || !record)
        return {};
    // The ends of the slope lines drawn on the log-log plot are handed over together with the
    // period's points. Without the plot or a period the start comes back empty.
    std::vector<TDiagnosticLine> lines;
    for (int i = 0; i < LogLog_->SlopeLines.Count(); ++i) {
        const TChartLineTool::TLine l = LogLog_->SlopeLines.Line(i);
        lines.push_back({l.X0, l.Y0, l.X1, l.Y1});
    }
    // A flowing period's (a drawdown's, an injection's) late unit slope is
    // pseudo-steady flow, not storage.
    const int type = Session_.CurrentState.CurrentPeriodType;
    const bool drawdown = type == 1 || type == 3;
    return StartFromDiagnosticLines(lines, Session_.AnalysisParams, record->COORDDT,
                                    record->COORDDP, drawdown);
}

double TChartSeriesManager::PeriodInitialPressure() const {
    const TData* record = Period();
    const std::optional<std::pair<double, double>> frame = PeriodPressureFrame();
    if (!record || !frame)
        return std::numeric_limits<double>::quiet_NaN();
    const int type = Session_.CurrentState.CurrentPeriodType;
    // In period types 2 and 4, the shut-ins, the last measured pressure is taken, in the others
    // the pressure at the period's start. PeriodPressureFrame has already made sure that element
    // Count exists; without a frame the result is NaN.
    return type == 2 || type == 4 ? record->P[static_cast<size_t>(record->Count)] : frame->first;
}

std::optional<std::pair<double, double>> TChartSeriesManager::PeriodPressureFrame() const {
    const TData* record = Period();
    const TDataManager* doc = Session_.DataManager();
    if (!record || !doc || record->Count < 2 ||
        record->P.size() <= static_cast<size_t>(record->Count))
        return std::nullopt;
    const double start = doc->AnalysisData.FirstPointY;
    const double last = record->P[static_cast<size_t>(record->Count)];
    if (!std::isfinite(start) || !std::isfinite(last))
        return std::nullopt;
    // The pair is the start pressure and the sign of the period's change: from 20 to 25 gives (20,
    // 1), from 20 to 12 gives (20, -1). DrawSpecialisedModelCurves adds the sign times the model's
    // change to the start. An unchanged pressure counts as rising.
    return std::make_pair(start, last >= start ? 1.0 : -1.0);
}

std::optional<double> TChartSeriesManager::RadialFlowDepartureOf(int segment) const {
    const TFlowSegment* seg = Segment(segment);
    return seg ? seg->RadialDeparture : std::nullopt;
}

void TChartSeriesManager::Say(const std::string& text) {
    // When ShowRefusal is set it gets the text in place of the message box, and the notifier is
    // not called at all.
    if (ShowRefusal) {
        ShowRefusal(text);
        return;
    }
    // Through the notifier, which the program shows as its message box.
    GetNotifier().ShowMessageBox(GetMessageText("message1", Language()), text,
                                 TMessageKind::Information);
}

void TChartSeriesManager::SaveSegmentResults() {
    TModel* model = Model();
    TDataManager* doc = Session_.DataManager();
    if (!model || !doc)
        return;
    // Has to come first: SaveChartPicture writes nothing while the session counts as unmodified,
    // so the pictures below would be skipped.
    Session_.SetModified(true);
    TAbstractTavixFile& file = *doc->DocumentFile;
    // Per plot, the departure from radial flow of the last radial line whose
    // results it holds (a later segment's rows replace an earlier one's).
    std::map<int, std::optional<double>> departures;
    // Each line's own rows are written anew: a line taken off leaves none.
    file.DeleteResultParamsOfMethod(LineOwnAnalMethTypeId);
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& seg = model->FlowSegments.GetItem(i);
        if (!seg.Calced)
            continue;
        // Lines are numbered from 1, which leaves 0 for the rows that belong to the plot as a
        // whole.
        const int line = i + 1;
        if (CountSelectedParams(*seg.LineParams) > 2)
            for (int k = 2; k < seg.LineParams->Count(); ++k)
                if (seg.LineParams->GetItem(k).Selected) {
                    // Each result is stored twice: under the plot's common row, where a later
                    // segment with the same code overwrites it, and under this line's own number,
                    // where the segments stay apart. The leading two entries are not stored here,
                    // just as the log-log note leaves them out.
                    SaveResultParam(file, seg.LineParams->GetItem(k), 92, 0, 1);
                    SaveResultParam(file, seg.LineParams->GetItem(k), 92, line,
                                    LineOwnAnalMethTypeId);
                }
        if (CountSelectedParams(*seg.ResultParams) >= 1) {
            TBaseChart* own = GetChartByPlotName(seg.ChartName);
            const int id = own ? own->ChartTypeId() : 0;
            for (const auto& p : *seg.ResultParams)
                if (p->Selected) {
                    SaveLineResult(file, *p, id);
                    SaveLineResult(file, *p, id, line, LineOwnAnalMethTypeId);
                }
            if (IsRadialFlowKind(seg) ||
                FlowRegimeSlope(seg, Session_.CurrentState.CurrentPeriodType)) {
                // An empty departure is entered too. It tells the loop after this one to delete
                // the plot's row from an earlier save, so no old warning stays when the last such
                // line fits.
                departures[id] = RadialFlowDepartureOf(i);
                if (const std::optional<double> departure = RadialFlowDepartureOf(i)) {
                    TParam p(RadialDepartureCode);
                    p.SetLanguage(Language());
                    p.SetUnitSystem(InternalUnitSystem);
                    p.Value = *departure;
                    p.Selected = true;
                    SaveResultParam(file, p, id, line, LineOwnAnalMethTypeId);
                }
            }
            if (IsRadialFlowKind(seg))
                SaveHornerPicture(seg);
            if (own)
                SaveChartPicture(*own, id, 1, 0);
        }
    }
    for (const auto& [id, departure] : departures) {
        if (departure) {
            TParam p(RadialDepartureCode);
            p.SetLanguage(Language());
            p.SetUnitSystem(InternalUnitSystem);
            p.Value = *departure;
            p.Selected = true;
            SaveResultParam(file, p, id, 0, 1);
        } else {
            file.DeleteResultParam(RadialDepartureCode, id, 0, 1);
        }
    }
    if (CountSelectedParams(model->ResultParams) >= 1) {
        for (const auto& p : model->ResultParams)
            if (p->Selected)
                SaveLineResult(file, *p, 8);
        if (Semilog_)
            SaveChartPicture(*Semilog_, 8, 1, 0, PictureTitle("message243"));
    }
    if (LogLog_)
        SaveChartPicture(*LogLog_, 92, 1, 0, PictureTitle("message240"));
}

void TChartSeriesManager::SaveLineResult(TAbstractTavixFile& file, const TParam& result,
                                         int chartTypeId, int coorTypeId, int analMethTypeId) {
    const TDataManager* doc = Session_.DataManager();
    const TBaseDataManager* base = doc ? &doc->BaseData : nullptr;
    // An ordinary result is written as it is. So is one that is not finite, since it cannot be
    // looked up in the table.
    if (!IsPseudoPressureResult(base, result.Code) || !std::isfinite(result.Value)) {
        SaveResultParam(file, result, chartTypeId, coorTypeId, analMethTypeId);
        return;
    }
    // The line is drawn on normalised pseudo-pressure: its pressures are read
    // back through the table, as the plot's note shows them.
    const TMPDataRecord& table = base->PseudoPressureTable;
    const std::string pseudoCode(PseudoPressureCodeOf(result.Code));
    const double low = table.PseudoPressure.front(), high = table.PseudoPressure.back();
    std::optional<double> pressure;
    // Only a value between the table's first and last pseudo-pressure is converted, so nothing is
    // extrapolated: with a table from 5 to 40, a result of 42 is refused.
    if (result.Value >= low && result.Value <= high) {
        try {
            pressure = PressureAtPseudoPressure(table, result.Value);
        } catch (const ETavixError&) {
            pressure.reset(); // a broken table converts nothing
        }
    }
    if (!pressure || !std::isfinite(*pressure)) {
        // Rows left by an earlier save are deleted, the pressure as well as the pseudo-pressure
        // beside it, because they would no longer belong to the line now drawn.
        file.DeleteResultParam(result.Code, chartTypeId, coorTypeId, analMethTypeId);
        if (!pseudoCode.empty())
            file.DeleteResultParam(pseudoCode, chartTypeId, coorTypeId, analMethTypeId);
        const std::string value = FormatNumber(4, result.Value);
        // The insertion succeeds only for a pair of code and value not seen before. As
        // SaveSegmentResults stores each line result twice, the same message would otherwise come
        // up twice in a row.
        if (RefusedPseudoPressures_.insert(result.Code + "=" + value).second)
            Say(ToUtf8(ToQString(GetMessageText("message6947", Language()))
                           .arg(ToQString(result.Name + " (" + result.Symbol + ")"),
                                ToQString(value), ToQString(FormatNumber(4, low)),
                                ToQString(FormatNumber(4, high)))));
        return;
    }
    // The converted pressure is stored under the result's own code. The number read off the line
    // follows under the partner code, where there is one, so both scales can be read back.
    TParam onPressureScale = result;
    onPressureScale.Value = *pressure;
    SaveResultParam(file, onPressureScale, chartTypeId, coorTypeId, analMethTypeId);
    if (pseudoCode.empty())
        return;
    TParam pseudo(pseudoCode);
    pseudo.SetLanguage(Language());
    pseudo.SetUnitSystem(InternalUnitSystem);
    pseudo.Value = result.Value;
    pseudo.Selected = true;
    SaveResultParam(file, pseudo, chartTypeId, coorTypeId, analMethTypeId);
}

void TChartSeriesManager::SaveHornerPicture(const TFlowSegment& segment) {
    // Draws the Horner plot on a temporary chart and stores its picture; the plots on screen do
    // not change. The checks come before the work, and !(tp > 0) also turns away a producing time
    // that is NaN.
    const TData* record = Period();
    const int type = Session_.CurrentState.CurrentPeriodType;
    const double tp = Session_.AnalysisParams.tp();
    // A shut-in read on another clock than Horner's (on Horner's the semi-log
    // picture is the Horner plot), with its producing time.
    if (!record || !Semilog_ || (type != 2 && type != 4) || CurveContext().CoordinateNumber == 2 ||
        !(tp > 0) || !Session_.StoreChartPictures || !Session_.IsModified())
        return;
    // The shut-in's elapsed times on the record's clock: a gas well's shut-in
    // read on pseudo-time has its Horner ratios in the pseudo-time elapsed
    // (the flowing periods keep their time, so tp stays the producing time).
    const TDataManager* document = Session_.DataManager();
    const TGasShutInClock* clock = nullptr;
    if (document && document->GasPseudoTime()) {
        try {
            clock = &document->GasClock();
        } catch (const ETavixError&) {
            return; // no pseudo-time for these gas data: no Horner plot on it either
        }
    }
    const bool pseudoTime = clock != nullptr;
    // The shortest of the three columns bounds the loops. The arrays carry an unused element 0,
    // hence the - 1, and max(n, 0) below keeps an empty array from giving a negative size.
    const int n = std::min<int>({record->Count, static_cast<int>(record->DT.size()) - 1,
                                 static_cast<int>(record->T.size()) - 1});
    TaryDouble elapsed(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        elapsed[k] = record->DT[k];
        // T - DT is the time at which the shut-in began, so the elapsed pseudo-time is the clock
        // at the point less the clock at the start. Converting DT by itself would be wrong, since
        // the clock does not run evenly.
        if (clock && record->DT[k] > 0)
            elapsed[k] = (*clock)(record->T[k]) - (*clock)(record->T[k] - record->DT[k]);
    }
    // The points at their Horner ratios (tp + dt) / dt, 1-based as a series takes them.
    TaryDouble x{0}, y{0};
    for (int i = 1; i <= n && static_cast<size_t>(i) < record->P.size(); ++i) {
        const double dt = elapsed[static_cast<size_t>(i)];
        if (dt > 0) {
            // With tp = 90 and dt = 10 the ratio is 10. It falls towards 1 as the shut-in goes on,
            // and a point with dt of 0 has no ratio and is left out.
            x.push_back((tp + dt) / dt);
            y.push_back(record->P[static_cast<size_t>(i)]);
        }
    }
    // The segment's points on the Horner line: p = m lg R + p*, least squares.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int k = 0;
    for (int j = segment.StartDotNum + 1; j <= segment.EndDotNum + 1 && j <= n; ++j) {
        const double dt = elapsed[static_cast<size_t>(j)];
        if (!(dt > 0))
            continue;
        const double u = std::log10((tp + dt) / dt), v = record->P[static_cast<size_t>(j)];
        sx += u;
        sy += v;
        sxx += u * u;
        sxy += u * v;
        ++k;
    }
    // det is 0 when the points share one ratio, and then no slope exists. Fewer than two fitted
    // points, or fewer than two drawn ones, give no picture either; x.size() counts the unused
    // head, hence the 3.
    const double det = k * sxx - sx * sx;
    if (k < 2 || !(std::fabs(det) > 0) || x.size() < 3)
        return;
    // Solves the normal equations. For the points (lg R, p) = (1, 20) and (2, 18): k = 2, sx = 3,
    // sy = 38, sxx = 5, sxy = 56, so det = 1, m = 112 - 114 = -2 and p* = (38 + 6) / 2 = 22. p* is
    // the line's pressure at R = 1, where lg R is 0.
    const double m = (k * sxy - sx * sy) / det;
    const double pstar = (sy - m * sx) / k;
    TBDSTChart chart(nullptr, Context_);
    // Takes the size of the plot on screen; a plot that has not been laid out may have an empty
    // size, and then 600 by 400 is used.
    chart.resize(Semilog_->size().isEmpty() ? QSize(600, 400) : Semilog_->size());
    chart.ApplyFontSizes();
    // Declared after chart, so it is destroyed first, while the chart it was added to still
    // exists.
    TActualCurveSeries points(chart, "", 2);
    points.SetTitle(Message("message6112"));
    points.AddPoints(x, y);
    // Decreasing to the right, as the Horner plot is read, down to R = 1.
    const double last = *std::max_element(x.begin() + 1, x.end());
    chart.xAxis->setRangeReversed(true);
    // The left end is rounded up to a full decade: a largest ratio of 340 has lg 2.53, which
    // becomes 3, and the axis runs to 1000.
    chart.xAxis->setRange(1, std::pow(10.0, std::ceil(std::log10(last))));
    // The search starts from p*, so the end of the line at R = 1 lies within the axis even when no
    // point comes near it. The margin is five per cent of the span, or of 1 where the span is 0,
    // so that the range does not collapse.
    double lo = pstar, hi = pstar;
    for (size_t i = 1; i < y.size(); ++i) {
        lo = std::min(lo, y[i]);
        hi = std::max(hi, y[i]);
    }
    const double margin = 0.05 * (hi - lo > 0 ? hi - lo : 1);
    chart.yAxis->setRange(lo - margin, hi + margin);
    chart.AddFitLine(m, pstar);
    // Its axes and note in the unit system's units, its line's p* named.
    const TParamUnitRecord pressure = UnitOf("17.7", ActiveUnitSystem());
    SetAxisUnit(chart.yAxis, pressure);
    chart.xAxis->setLabel(pseudoTime ? QStringLiteral("(tp+Δta)/Δta")
                                     : QStringLiteral("(tp+Δt)/Δt"));
    // The semi-log plot's own title of the points' scale: a gas well's
    // normalised pseudo-pressure is named as such, with its reference pressure.
    const QString scale = AxisTitle(Semilog_->yAxis);
    chart.yAxis->setLabel(
        !scale.isEmpty() ? scale : ToQString(Message("message6113") + ", " + pressure.UnitLabel));
    const std::string title = Message("message6111");
    chart.SetTitleText(ToQString(title));
    chart.ResultAnnotation->setText(
        ToQString("p*:  " + ShownText(pressure, FromPseudoPressureValue("17.7", pstar), 4) +
                  "\nm:  " + FormatNumber(4, ShownLineSlope(chart.xAxis, chart.yAxis, m)) + "  " +
                  UnitOf("17.15", ActiveUnitSystem()).UnitLabel));
    chart.ResultAnnotation->setVisible(true);
    chart.replot();
    // Stored with coordinate number 2, which keeps it apart from the semi-log picture, saved with
    // 0.
    SaveChartPicture(chart, chart.ChartTypeId(), 1, 2, title);
}

std::string TChartSeriesManager::PictureTitle(std::string_view key) const {
    return GetMessageText(key, Session_.CurrentState.CurrentLanguageName);
}

void TChartSeriesManager::SaveMatchPictures() {
    // The captions of the catalogue's simulation pictures (items 6131 to 6134).
    const std::pair<TBaseChart*, const char*> pictures[] = {
        {LogLog_, "message240"},
        {Semilog_, "message4742"},
        {History_, "message4743"},
        {Dimensionless_, "message4744"},
    };
    // The analysis number 3 keeps these pictures apart from those of the line analyses, stored
    // under 1, and from the diagnosis picture, stored under 0. A plot that no longer exists is
    // passed over.
    for (const auto& [chart, key] : pictures)
        if (chart)
            SaveChartPicture(*chart, chart->ChartTypeId(), 3, 0, PictureTitle(key));
    // The model diagnosis's picture with the accepted match, whose curves it
    // showed from before the match.
    SaveDiagnosisPictures(true);
}

void TChartSeriesManager::SaveDiagnosisPictures(bool withModel) {
    if (!LogLog_)
        return;
    // The model's curves as the picture shows them, and back as the plot had them.
    std::vector<std::pair<TBaseSeries*, bool>> shown;
    for (TBaseSeries* s : std::initializer_list<TBaseSeries*>{LogLogModel, LogLogModelDerivative})
        if (s) {
            // The visibility is noted curve by curve, since the two may differ, and put back after
            // the picture. A model curve without points stays hidden even when withModel is true.
            shown.emplace_back(s, s->Visible());
            s->SetVisible(withModel && s->Count() > 0);
        }
    SaveChartPicture(*LogLog_, LogLog_->ChartTypeId(), 0, 0, PictureTitle("message4741"));
    for (const auto& [s, visible] : shown)
        s->SetVisible(visible);
}

bool TChartSeriesManager::ModelHoldsStoredMatch() const {
    TModel* model = Model();
    TDataManager* doc = Session_.DataManager();
    if (!model || !doc || model->Params.Count() == 0)
        return false;
    TaryResultParams rows;
    doc->DocumentFile->ReadResultParams(rows);
    // Each parameter of the model has to find a stored row with the same code and symbol and
    // practically the same value; the first miss ends the check with false. A model without
    // parameters was turned away above, since the loop would otherwise pass it as a match.
    for (const auto& p : model->Params) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TResultParamRecord& r) {
            return r.ChartTypeId == ModelResultChartTypeId &&
                   r.AnalMethTypeId == ModelResultAnalMethTypeId && r.Id == p->Code &&
                   r.Symbol == p->Symbol;
        });
        // The comparison is negated so that NaN counts as a difference. The tolerance grows with
        // the parameter: 100 may differ by 1e-7, while a parameter of 0 needs a stored value of
        // exactly 0.
        if (row == rows.end() ||
            !(std::fabs(row->ParamResult - p->Value) <= 1e-9 * std::fabs(p->Value)))
            return false;
    }
    return true;
}

void TChartSeriesManager::ResetFlowSegmentResults() {
    TModel* model = Model();
    if (!model)
        return;
    // Changes the model's data alone. Bands, lines and notes stay on the plots until
    // DrawFlowSegments runs. Segments that are not calculated are passed over and keep their point
    // numbers.
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        TFlowSegment& seg = model->FlowSegments.GetItem(i);
        if (!seg.Calced)
            continue;
        for (const auto& p : *seg.ResultParams)
            p->Selected = false;
        seg.StartDotNum = seg.EndDotNum = -1;
        for (const auto& p : *seg.LineParams)
            p->Selected = false;
        seg.Calced = false;
    }
    for (const auto& p : model->ResultParams)
        p->Selected = false;
}

void TChartSeriesManager::ClearFlowSegment(int segment) {
    TFlowSegment* seg = Segment(segment);
    if (!seg)
        return;
    // -1 marks a segment without a range. Calced is cleared before the calculated segments are
    // counted further down, so the log-log note disappears when this was the last of them.
    seg->StartDotNum = seg->EndDotNum = -1;
    seg->Calced = false;
    const size_t i = static_cast<size_t>(segment);
    if (i < LogLogBands_.size())
        LogLogBands_[i]->Reset();
    if (LogLog_ && Session_.CurrentState.CurrentFrmName != "TLinearAnalyseFrm")
        LogLog_->ResultAnnotation->setVisible(CountCalculatedSegments() > 0);
    if (i < PlotBands_.size()) {
        if (PlotBands_[i])
            PlotBands_[i]->Reset();
        if (TBaseChart* own = PlotBands_[i] ? PlotBands_[i]->Chart() : nullptr)
            own->ResultAnnotation->setVisible(false);
    }
}

void TChartSeriesManager::ClearEmptySegments() {
    TModel* model = Model();
    if (!model)
        return;
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& s = model->FlowSegments.GetItem(i);
        // Two numbers of -1 are equal as well but mean that no range was set, so they are excluded
        // first. What remains is a range of a single point, such as 5 to 5, which cannot carry a
        // line.
        if (s.StartDotNum != -1 && s.EndDotNum != -1 && s.StartDotNum == s.EndDotNum)
            ClearFlowSegment(i);
    }
}

bool TChartSeriesManager::IsCurrentSegmentEmpty() const {
    TModel* model = Model();
    if (!model)
        return false;
    const TFlowSegment* s = Segment(model->FlowSegments.CurrentIndex);
    return s && s->StartDotNum != -1 && s->EndDotNum != -1 && s->StartDotNum == s->EndDotNum;
}

int TChartSeriesManager::CountCalculatedSegments() const {
    TModel* model = Model();
    if (!model)
        return 0;
    int n = 0;
    for (const auto& s : model->FlowSegments)
        n += s->Calced;
    return n;
}

int TChartSeriesManager::CountSelectedParams(const TParamItems& params) {
    int n = 0;
    for (const auto& p : params)
        n += p->Selected;
    return n;
}

void TChartSeriesManager::ResetParams(TParamItems& params, bool selected) {
    for (const auto& p : params) {
        p->Value = 0;
        p->MatchValue = 0;
        p->Selected = selected;
    }
}

// ---- Bands ------------------------------------------------------------------------------------

int TChartSeriesManager::CurrentBandSegmentIndex() const {
    TModel* model = Model();
    int index = model ? model->FlowSegments.CurrentIndex : 0;
    if (!CurrentBand_)
        return index;
    // A band does not know its segment, so it is sought by its ends in the list for its plot. The
    // band compared is itself a member of that list, so its ends match exactly and no tolerance is
    // needed. Without a match the model's current index is returned.
    auto search = [&](const auto& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->StartValue() == CurrentBand_->StartValue() &&
                list[i]->EndValue() == CurrentBand_->EndValue())
                return static_cast<int>(i);
        return -1;
    };
    const int found = CurrentBand_->Chart() == LogLog_ ? search(LogLogBands_) : search(PlotBands_);
    return found >= 0 ? found : index;
}

bool TChartSeriesManager::CurrentBandContains(double x, double y) const {
    if (!CurrentBand_ || !CurrentBand_->Chart() || !CurrentBand_->Visible())
        return false;
    const TBaseChart& chart = *CurrentBand_->Chart();
    // x and y are pixels, so the band's ends are converted before the comparison. They are sorted,
    // since the start may lie to the right of the end. The vertical test uses the axis rectangle,
    // so a click on the axis labels does not count.
    const QRect r = chart.axisRect()->rect();
    if (y < r.top() || y > r.bottom())
        return false;
    const double a = chart.xAxis->coordToPixel(CurrentBand_->StartValue());
    const double b = chart.xAxis->coordToPixel(CurrentBand_->EndValue());
    return x >= std::min(a, b) && x <= std::max(a, b);
}

void TChartSeriesManager::BandClick(TCustomBand& band, Qt::MouseButton button) {
    CurrentBand_ = &band;
    if (OnBandSelected)
        OnBandSelected(*this, button);
}

void TChartSeriesManager::BandEdgeBeginDrag(TCustomBand& band) {
    CurrentBand_ = &band;
    if (OnBandSelected)
        OnBandSelected(*this, Qt::LeftButton);
}

void TChartSeriesManager::BandEdgeEndDrag(TCustomBand& band) {
    CurrentBand_ = &band;
    TBaseChart* chart = band.Chart();
    TModel* model = Model();
    if (!chart || !model)
        return;
    const int i = CurrentBandSegmentIndex();
    // The points nearest the edges (the band stands on points after a placement).
    int s = NearestPoint(*chart, band.StartValue());
    int e = NearestPoint(*chart, band.EndValue());
    // Edges let go where they were: the segment stays as it is, its results and
    // any warning given with them.
    if (const TFlowSegment* seg = Segment(i);
        seg && seg->Calced && s == seg->StartDotNum && e == seg->EndDotNum)
        return;
    // The range is checked against the neighbours of the band's own segment.
    TFlowSegmentItems& segments = model->FlowSegments;
    // The current index is borrowed for the length of the test and put back at once, so that the
    // user's choice of segment does not change.
    const int current = segments.CurrentIndex;
    segments.CurrentIndex = i;
    const bool fits = s != -1 && e != -1 && s < e && segments.CanAssignRange(s, e);
    segments.CurrentIndex = current;
    // A start dragged past the end fails s < e, and a range the neighbours do not allow fails as
    // well. The band then returns to its remembered ends and the segment is analysed again for
    // them.
    if (!fits) {
        // Back to the range the band had when the drag began.
        s = NearestPoint(*chart, band.RememberedStart());
        e = NearestPoint(*chart, band.RememberedEnd());
    }
    SetSegmentRange(band, i, s, e);
    // Has to follow SetSegmentRange, which took the fitted lines of the other segments off the
    // plots; this draws them again together with the notes.
    DrawFlowSegments();
    Session_.SetModified(true);
}

// ---- Storing ----------------------------------------------------------------------------------

void TChartSeriesManager::SaveChartPicture(TBaseChart& chart, int chartTypeId, int analMethTypeId,
                                           int coorTypeId, const std::string& title) {
    tavix::SaveChartPicture(Session_, chart, chartTypeId, analMethTypeId, coorTypeId, title);
}

void SaveChartPicture(TDocumentSession& session, TBaseChart& chart, int chartTypeId,
                      int analMethTypeId, int coorTypeId, const std::string& title) {
    // The member function of the same name comes here with its own session. Nothing is written
    // unless a document is open, pictures are to be stored and the session is modified, so a
    // caller who wants a picture has to mark the change first. A picture that cannot be encoded
    // throws.
    TDataManager* doc = session.DataManager();
    if (!doc || !session.StoreChartPictures || !session.IsModified())
        return;
    // In the report's shape, whatever shape the window gives the plot (the
    // history spans the plots window, flat; the after-closure plots stand side
    // by side, tall), at the size where its texts print legibly.
    const QPixmap picture = chart.ReportPicture();
    if (chart.width() > 100 && chart.height() > 100) {
        // Drawn at another size, the plot keeps that layout until it is drawn
        // again: laid out at its own size once more, the mouse meets the axes
        // where they are shown.
        chart.replot();
    }
    // The box's text rides in the picture file (a PNG text chunk), so what a
    // stored picture's box says can be read back without reading its pixels.
    QImage image = picture.toImage();
    // A hidden box leaves no text in the file, so the stored text and the drawn picture agree.
    if (chart.ResultAnnotation && chart.ResultAnnotation->visible())
        image.setText(QString::fromLatin1(PictureNoteKey), chart.ResultAnnotation->text());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error(std::string("the picture of ") + chart.ChartClassName() +
                                 " could not be made");
    // The three numbers identify the picture in the document, so callers have to keep them
    // distinct for different pictures. An empty title is replaced by the one on the plot.
    doc->DocumentFile->WriteChartPicture(
        std::vector<uint8_t>(bytes.begin(), bytes.end()), chartTypeId, analMethTypeId, coorTypeId,
        chart.ChartClassName(), title.empty() ? ToUtf8(chart.TitleText()) : title,
        PngPictureFormat);
}

void TChartSeriesManager::SaveSeriesLine(const TBaseSeries& series, int chartTypeId, int coorTypeId,
                                         int analMethTypeId, double slope) {
    TDataManager* doc = Session_.DataManager();
    if (!doc || !Session_.IsModified())
        return;
    // A series counts its values from 0, a stored line from 1, so a single 0 is put in front of
    // both columns: three points give arrays of four elements with Count 3.
    TTestDataRecord points;
    points.Count = series.Count();
    points.Time.assign(1, 0.0);
    points.Value.assign(1, 0.0);
    points.Time.insert(points.Time.end(), series.XValues().begin(), series.XValues().end());
    points.Value.insert(points.Value.end(), series.YValues().begin(), series.YValues().end());
    const TBaseSeries::TLook& look = series.Look();
    // Half the scatter size, rounded to a whole number, describes a point: 7 gives 3.5 and is
    // stored as 4. A series drawn as a line is described by its pen width instead.
    const int size = static_cast<int>(std::lround(look.Scatter.size() / 2));
    const int dot = look.Line ? SeriesDotCode(TSeriesStyleKind::Line, 0, 0, look.LinePen.width())
                              : SeriesDotCode(TSeriesStyleKind::Points, size, size, 0);
    doc->DocumentFile->WriteLine(series.Kind(), chartTypeId, coorTypeId, analMethTypeId,
                                 series.Title(), std::to_string(ToTColor(look.Color)), dot, slope,
                                 points);
}

// ---- Axes -------------------------------------------------------------------------------------

void TChartSeriesManager::SetEqualDecadeAxes(TBaseChart& chart) {
    tavix::SetEqualDecadeAxes(chart);
}

double TChartSeriesManager::FromPseudoPressureValue(const std::string& code, double x) const {
    const TDataManager* doc = Session_.DataManager();
    return tavix::FromPseudoPressureValue(doc ? &doc->BaseData : nullptr, code, x);
}

// ---- Drawing ----------------------------------------------------------------------------------

TModelCurveContext TChartSeriesManager::CurveContext() const {
    TModelCurveContext c;
    c.Model = Model();
    // Model, period and rate history are pointers into the session's objects, so a context is
    // meant for use at once and not for keeping. Each drawing method therefore asks for a new one.
    c.Period = Period();
    c.Well = Session_.AnalysisParams;
    c.PeriodIndex = Session_.CurrentState.CurrentPeriodId;
    c.PeriodType = Session_.CurrentState.CurrentPeriodType;
    if (const TDataManager* d = Session_.DataManager()) {
        c.RateHistory = &d->AnalysisData.RateHistory;
        // A gas well's shut-ins on pseudo-time: the model runs on that clock,
        // as the period's points are drawn on it.
        if (d->GasPseudoTime()) {
            // OnGasClock yields a new record, so the context holds it by a shared pointer. A plain
            // pointer such as RateHistory would have nothing to keep it alive.
            c.ClockedRateHistory =
                std::make_shared<const TTestDataRecord>(d->OnGasClock(d->AnalysisData.RateHistory));
        }
        const TCoordinateItems& list = d->Coordinates;
        if (list.CurrentIndex >= 0 && list.CurrentIndex < list.Count()) {
            const TCoordinate& coordinate = list.GetItem(list.CurrentIndex);
            c.CoordinateNumber = coordinate.Number;
        }
    }
    return c;
}

bool TChartSeriesManager::HasCurveInput(const char* what) {
    // Clears the reason left by an earlier drawing, then notes why this one cannot go ahead. The
    // callers simply return, so DrawingProblem_ is the place to learn why a curve is missing. A
    // caller that gets true may use Model() and Period() without a test.
    DrawingProblem_.clear();
    if (!Model()) {
        DrawingProblem_ = std::string(what) + ": no model is chosen";
        return false;
    }
    const TData* r = Period();
    if (!r || r->Count < 2) {
        DrawingProblem_ = std::string(what) + ": the flow period has fewer than two points";
        return false;
    }
    return true;
}

void TChartSeriesManager::DrawActualLinear(TBaseChart& chart, TActualCurveSeries& series,
                                           const TaryDouble& x, const TaryDouble& y, int leftMin,
                                           int leftMax, bool caption) {
    // The limits for the left axis come from the caller, while the bottom axis uses 5 and 10 for
    // each of these plots. Slope 0 is stored with the line because these are points and not a
    // fitted line.
    series.Clear();
    series.AddPoints(x, y);
    SetAxisByTickLabels(chart, chart.yAxis, leftMin, leftMax, Min(y), Max(y));
    SetAxisByTickLabels(chart, chart.xAxis, 5, 10, Min(x), Max(x));
    if (caption)
        UpdateBottomAxisCaption(chart);
    SaveSeriesLine(series, chart.ChartTypeId(), 0, 1, 0);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void TChartSeriesManager::DrawActualXXT(const TaryDouble& x, const TaryDouble& y) {
    DrawActualLinear(*Cartesian_, *CartesianActual, x, y, 3, 5, false);
}
void TChartSeriesManager::DrawActualXXL(const TaryDouble& x, const TaryDouble& y) {
    DrawActualLinear(*Linear_, *LinearActual, x, y, 3, 7, true);
}
void TChartSeriesManager::DrawActualSXXL(const TaryDouble& x, const TaryDouble& y) {
    DrawActualLinear(*Bilinear_, *BilinearActual, x, y, 3, 7, true);
}
void TChartSeriesManager::DrawActualQMLT(const TaryDouble& x, const TaryDouble& y) {
    DrawActualLinear(*Spherical_, *SphericalActual, x, y, 3, 7, true);
}

void TChartSeriesManager::DrawActualBDST(const TaryDouble& x, const TaryDouble& y) {
    SemilogActual->Clear();
    SemilogActual->AddPoints(x, y);
    SetChartRangeFromData(*Semilog_, x, y);
    UpdateBottomAxisCaption(*Semilog_);
    SaveSeriesLine(*SemilogActual, Semilog_->ChartTypeId(), 0, 1, 0);
}

void TChartSeriesManager::DrawActualAbsolute(TBaseChart& chart, TActualCurveSeries& series,
                                             const TaryDouble& x, const TaryDouble& y) {
    // Negative values have no place on a logarithmic axis, so their size is drawn. The range is
    // taken from the same absolute values; from the signed ones it could miss points.
    const TaryDouble a = Abs(y);
    series.Clear();
    series.AddPoints(x, a);
    SetChartRangeFromData(chart, x, a);
    SaveSeriesLine(series, chart.ChartTypeId(), 0, 1, 0);
}

void TChartSeriesManager::DrawActualPPD(const TaryDouble& x, const TaryDouble& y) {
    DrawActualAbsolute(*PPD_, *PPDActual, x, y);
}

void TChartSeriesManager::DrawActualSLPD(const TaryDouble& x, const TaryDouble& y) {
    DrawActualAbsolute(*SLPD_, *SLPDActual, x, y);
}

void TChartSeriesManager::DrawActualLogLog(const TaryDouble& x, const TaryDouble& y,
                                           const TaryDouble& d) {
    // New measured points end a slug-integral view, so the next model curve is computed in the
    // ordinary way. The derivative is drawn by its size, the pressure change as it stands.
    SlugIntegralView_.reset();
    try {
        const TaryDouble a = Abs(d);
        LogLogActual->Clear();
        LogLogActual->AddPoints(x, y);
        LogLogActualDerivative->Clear();
        LogLogActualDerivative->AddPoints(x, a);
        SetLogLogChartRangeFromData(*LogLog_, x, y, a);
        UpdateBottomAxisCaption(*LogLog_);
        SaveSeriesLine(*LogLogActual, 92, 0, 1, 0);
        SaveSeriesLine(*LogLogActualDerivative, 92, 0, 1, 0);
    } catch (...) {
        LogCaughtError("Drawing the log-log data");
    }
}

void TChartSeriesManager::DrawModelCurvesDimensionless(bool integral, bool setRange) {
    if (!HasCurveInput("the dimensionless model curves"))
        return;
    const TModelCurveContext c = CurveContext();
    TCurveArrays a = ComputeModelCurves(c, Period()->COORDDT, true, integral);
    DimensionlessModel->Clear();
    DimensionlessModel->AddPoints(a.X, a.Y);
    DimensionlessModelDerivative->Clear();
    // The derivative line blue, whatever its style says.
    if (auto* graph = qobject_cast<QCPGraph*>(DimensionlessModelDerivative->Plottable()))
        graph->setPen(QPen(Blue, graph->pen().widthF()));
    const std::string& code = c.Model->ModelCode;
    // For these two model codes the computed derivative is not drawn: D is overwritten with 16 X^3
    // / (9 pi (X - Y)^2) before it reaches the series. With X = 3 and Y = 1 that is 432 / (36 pi),
    // about 3.82. Element 0 is the unused head and is skipped.
    if (code == "AAAIAAAAAA" || code == "AAAKAAAAAA")
        for (size_t i = 1; i < a.D.size(); ++i)
            a.D[i] = 16 * a.X[i] * a.X[i] * a.X[i] /
                     (9 * 3.1415926 * (a.X[i] - a.Y[i]) * (a.X[i] - a.Y[i]));
    DimensionlessModelDerivative->AddPoints(a.X, a.D);
    if (setRange)
        SetLogLogChartRangeFromData(*Dimensionless_, a.X, a.Y, a.D);
    Dimensionless_->replot(QCustomPlot::rpQueuedReplot);
}

void TChartSeriesManager::DrawActualDimensionless(bool integral) {
    if (!HasCurveInput("the dimensionless measured curves"))
        return;
    try {
        const TCurveArrays a = ComputeActualDimensionless(CurveContext(), integral);
        const TaryDouble d = Abs(a.D);
        ShowDimensionlessMeasured(true);
        DimensionlessActual->Clear();
        DimensionlessActual->AddPoints(a.X, a.Y);
        DimensionlessActualDerivative->Clear();
        DimensionlessActualDerivative->AddPoints(a.X, d);
        double ylow = std::min(MinNonZero(a.Y), MinNonZero(a.D));
        // A very small lower limit is lowered by another 8 per cent, 1e-6 becoming 9.2e-7, so that
        // the lowest point does not sit on the edge of the plot.
        if (ylow < 1e-5)
            ylow *= 0.92;
        const double yhigh = std::max(Max(a.Y), Max(d));
        Dimensionless_->SetAxesRange(ylow, yhigh, MinNonZero(a.X), Max(a.X));
        Dimensionless_->replot(QCustomPlot::rpQueuedReplot);
    } catch (...) {
        LogCaughtError("Drawing the dimensionless model curves");
    }
}

void TChartSeriesManager::DrawPressureDifferenceCurves(const TaryDouble& x, const TaryDouble& q,
                                                       const TaryDouble& r) {
    try {
        // Borrows the two measured series of the dimensionless plot: |q - r| goes into the first
        // and r into the derivative one, replacing what DrawActualDimensionless put there. If q
        // and r differ in length the shorter one counts. The upper limit leaves 8 per cent of
        // room.
        TaryDouble a(std::min(q.size(), r.size()), 0.0);
        for (size_t i = 1; i < a.size(); ++i)
            a[i] = std::fabs(q[i] - r[i]);
        ShowDimensionlessMeasured(true);
        DimensionlessActual->Clear();
        DimensionlessActual->AddPoints(x, a);
        DimensionlessActualDerivative->Clear();
        DimensionlessActualDerivative->AddPoints(x, r);
        double ylow = std::min(MinNonZero(r), MinNonZero(a));
        if (ylow < 1e-5)
            ylow *= 0.92;
        const double yhigh = 1.08 * std::max(Max(r), Max(a));
        Dimensionless_->SetAxesRange(ylow, yhigh, MinNonZero(x), Max(x));
        Dimensionless_->replot(QCustomPlot::rpQueuedReplot);
    } catch (...) {
        LogCaughtError("Drawing the pressure-difference curves");
    }
}

void TChartSeriesManager::FitDimensionlessChartToSeries(TBaseChart& chart, int mode) {
    try {
        const auto& list = chart.SeriesList();
        // The ranges are read from chart, but the axes set are those of the dimensionless plot for
        // mode 1 and of the log-log plot for mode 2, which need not be the same plot. Other modes
        // do nothing.
        if (list.empty() || (mode != 1 && mode != 2))
            return;
        auto range = [](const std::vector<double>& v) {
            if (v.empty())
                return std::pair<double, double>(0, 0);
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            return std::pair<double, double>(*lo, *hi);
        };
        auto [x0, x1] = range(list.front()->XValues());
        auto [y0, y1] = range(list.front()->YValues());
        for (size_t i = 1; i < list.size(); ++i) {
            const auto [a0, a1] = range(list[i]->XValues());
            const auto [b0, b1] = range(list[i]->YValues());
            // An empty series reports the range 0 to 0 and is left out; its zeros would otherwise
            // pull the lower limits down to 0, which a logarithmic axis cannot show.
            if ((a0 == 0 && a1 == 0) || (b0 == 0 && b1 == 0))
                continue;
            x0 = std::min(x0, a0);
            x1 = std::max(x1, a1);
            y0 = std::min(y0, b0);
            y1 = std::max(y1, b1);
        }
        TBaseChart* target = mode == 1 ? static_cast<TBaseChart*>(Dimensionless_)
                                       : static_cast<TBaseChart*>(LogLog_);
        if (target)
            target->SetAxesRange(y0, y1, x0, x1);
    } catch (...) {
        LogCaughtError("Fitting the dimensionless plot to its series");
    }
}

void TChartSeriesManager::DrawModelCurvesLogLog(bool integral) {
    if (!HasCurveInput("the model curves"))
        return;
    // Three ways lead to the curve. Superposition clocks, numbered 2 and up, use
    // ComputeSuperposedModelCurve, except for integral curves and models with storage-scaled time.
    // An integral curve with a slug view set goes through SlugIntegralCurves. The rest is computed
    // by ComputeModelResponse on the plot's own clock.
    const TModelCurveContext c = CurveContext();
    LogLogModel->Clear();
    LogLogModelDerivative->Clear();
    if (c.CoordinateNumber >= 2 && !integral && !c.Model->UsesStorageScaledTime()) {
        // A superposition time: the model goes through the points' own transform.
        const TCurveArrays a = ComputeSuperposedModelCurve(c, ModelTimeGrid(Period()->DT));
        LogLogModel->AddPoints(a.X, a.Y);
        LogLogModelDerivative->AddPoints(a.X, a.D);
        LogLog_->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    if (integral && SlugIntegralView_) {
        // The model's pi - p (its normalised response over its pressure factor)
        // shifted to the view's pi, through the points' own transform on their
        // own elapsed time.
        const TaryDouble grid = ModelTimeGrid(Period()->DT);
        TaryDouble excess(grid.size(), 0.0), I, D;
        try {
            // The shift carries the model's response from its own pi to that of the view: with a
            // view pi of 30 and a model pi of 28.5, 1.5 is added to each value. A model without a
            // parameter "pi" makes the shift NaN, and the values with it.
            const TParam* pi = c.Model->Params.FindBySymbol("pi");
            const double shift =
                *SlugIntegralView_ - (pi ? pi->Value : std::numeric_limits<double>::quiet_NaN());
            for (size_t i = 1; i < grid.size(); ++i)
                excess[i] = PressureChangeAt(c, PlotTime(c, grid[i]), true) + shift;
            SlugIntegralCurves(grid, excess, I, D);
        } catch (const std::exception&) {
            // After a failure both curves are set to zeros over the whole grid, so that no
            // half-computed curve is taken for a result.
            I.assign(grid.size(), 0.0);
            D.assign(grid.size(), 0.0);
        }
        LogLogModel->AddPoints(grid, I);
        LogLogModelDerivative->AddPoints(grid, Abs(D));
        LogLog_->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    const TaryDouble& times = Period()->COORDDT;
    const TaryDouble grid = ModelTimeGrid(times);
    TaryDouble p, d;
    ComputeModelResponse(c, grid, p, d, integral);
    LogLogModel->AddPoints(grid, p);
    LogLogModelDerivative->AddPoints(grid, Abs(d));
    LogLog_->replot(QCustomPlot::rpQueuedReplot);
}

void TChartSeriesManager::DrawModelCurveOn(TBaseChart& chart, TAcademicCurveSeries& series,
                                           bool drop) {
    if (!HasCurveInput("the model curve"))
        return;
    const TModelCurveContext c = CurveContext();
    const TaryDouble x = ModelTimeGrid(Period()->COORDDT);
    TaryDouble y(x.size(), 0.0);
    try {
        // drop chooses between the pressure, pi less the change, and the change alone: with pi =
        // 30 and a change of 4 the curve shows 26 or 4. If the computation throws, the values
        // found so far are still drawn and the rest stay 0.
        const TParam* pi = c.Model->Params.FindBySymbol("pi");
        const double initial = pi ? pi->Value : std::numeric_limits<double>::quiet_NaN();
        for (size_t i = 1; i < x.size(); ++i) {
            const double dp = PressureChangeAt(c, PlotTime(c, x[i]), false);
            y[i] = drop ? initial - dp : dp;
        }
    } catch (...) {
        LogCaughtError("Drawing a model curve");
    }
    series.Clear();
    series.AddPoints(x, y);
    series.ApplyStyle();
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void TChartSeriesManager::DrawModelCurveXXT(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*Cartesian_, s, true);
}
void TChartSeriesManager::DrawModelCurveXXL(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*Linear_, s, true);
}
void TChartSeriesManager::DrawModelCurveSXXL(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*Bilinear_, s, false);
}
void TChartSeriesManager::DrawModelCurveQMLT(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*Spherical_, s, false);
}
// The PPD and SLPD plots have logarithmic left axes: a minimum of 0, which a
// linear axis would take here, does not exist on them, and their ranges stay.
void TChartSeriesManager::DrawModelCurvePPD(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*PPD_, s, false);
}
void TChartSeriesManager::DrawModelCurveSLPD(TAcademicCurveSeries& s) {
    DrawModelCurveOn(*SLPD_, s, false);
}

void TChartSeriesManager::RaiseModelCurves() {
    for (TBaseSeries* s : std::initializer_list<TBaseSeries*>{
             LogLogModel, LogLogModelDerivative, SemilogModel, CartesianModel, LinearModel,
             BilinearModel, SphericalModel}) {
        QCPAbstractPlottable* p = s ? s->Plottable() : nullptr;
        QCustomPlot* plot = p ? p->parentPlot() : nullptr;
        QCPLayer* main = plot ? plot->layer(QStringLiteral("main")) : nullptr;
        if (!main)
            continue;
        // A layer of their own just above the points': a measured series drawn
        // again (its decimation follows the plot's size) stays under them.
        if (!plot->layer(QStringLiteral("models")))
            plot->addLayer(QStringLiteral("models"), main, QCustomPlot::limAbove);
        // The layer is added the first time a plot comes here and found by its name afterwards, so
        // repeated calls do not stack up layers.
        p->setLayer(QStringLiteral("models"));
    }
}

void TChartSeriesManager::DrawSpecialisedModelCurves() {
    if (!SemilogModel || !Semilog_ || !HasCurveInput("the specialised plots' model curves"))
        return;
    const std::optional<std::pair<double, double>> frame = PeriodPressureFrame();
    if (!frame)
        return;
    const TModelCurveContext c = CurveContext();
    const TaryDouble grid = ModelTimeGrid(Period()->DT);
    TaryDouble x, dp;
    // On a superposition clock x comes back with the curve, otherwise it is the elapsed time
    // itself. grid stays the plain elapsed time in both cases, because the Cartesian plot needs it
    // whatever the clock.
    if (c.CoordinateNumber >= 2 && !c.Model->UsesStorageScaledTime()) {
        const TCurveArrays a = ComputeSuperposedModelCurve(c, grid);
        x = a.X;
        dp = a.Y;
    } else {
        TaryDouble d;
        ComputeModelResponse(c, grid, dp, d, false);
        x = grid;
    }
    // Each plot's own coordinates, as its points are drawn: the pressure (the
    // period's start pressure moved by the model's change the way the measured
    // pressure goes) on the semi-log and Cartesian plots, and on the linear and
    // bilinear ones but in the superposition equivalent time, the change on the
    // spherical one; the clock's X to the plot's power, the elapsed time on the
    // Cartesian plot.
    const size_t n = std::min({x.size(), dp.size(), grid.size()});
    const bool change = c.CoordinateNumber == 5;
    TaryDouble p(n, 0.0), xs(n, 0.0), dt(n, 0.0), sqrtX(n, 0.0), quarterX(n, 0.0), invSqrtX(n, 0.0),
        linearY(n, 0.0), dps(n, 0.0);
    for (size_t i = 1; i < n; ++i) {
        xs[i] = x[i];
        dt[i] = grid[i];
        dps[i] = dp[i];
        // With x = 16, a start pressure of 20, a rising period and a change of 3, p is 23, sqrtX
        // 4, quarterX 2 and invSqrtX 0.25. An x of 0 gives invSqrtX = 0 in place of a division by
        // zero.
        p[i] = frame->first + frame->second * dp[i];
        sqrtX[i] = std::sqrt(x[i]);
        quarterX[i] = std::pow(x[i], 0.25);
        invSqrtX[i] = x[i] > 0 ? 1 / std::sqrt(x[i]) : 0;
        linearY[i] = change ? dp[i] : p[i];
    }
    const auto put = [](TAcademicCurveSeries* series, TBaseChart* chart, const TaryDouble& a,
                        const TaryDouble& b) {
        // A plot or series that is not there is passed over, so the remaining curves are still
        // drawn.
        if (!series || !chart)
            return;
        series->Clear();
        series->AddPoints(a, b);
        series->ApplyStyle();
        chart->replot(QCustomPlot::rpQueuedReplot);
    };
    put(SemilogModel, Semilog_, xs, p);
    put(CartesianModel, Cartesian_, dt, p);
    put(LinearModel, Linear_, sqrtX, linearY);
    put(BilinearModel, Bilinear_, quarterX, linearY);
    put(SphericalModel, Spherical_, invSqrtX, dps);
    RaiseModelCurves();
}

void TChartSeriesManager::DrawModelCurveBDST(bool integral) {
    if (!HasCurveInput("the semi-log model curve"))
        return;
    const TModelCurveContext c = CurveContext();
    const TaryDouble& t = Period()->COORDDT;
    TaryDouble x(t.size(), 0.0), y(t.size(), 0.0);
    try {
        const TParam* pi = c.Model->Params.FindBySymbol("pi");
        const double initial = pi ? pi->Value : std::numeric_limits<double>::quiet_NaN();
        // Computes one model value for each measured time and uses no separate time grid, so the
        // curve is as dense as the data. The loop starts at 1 because element 0 is the unused
        // head.
        for (size_t i = 1; i < t.size(); ++i) {
            x[i] = t[i];
            y[i] = initial - PressureChangeAt(c, PlotTime(c, x[i]), integral);
        }
    } catch (...) {
        LogCaughtError("Drawing the semi-log model curve");
    }
    SemilogModel->Clear();
    SemilogModel->AddPoints(x, y);
    Semilog_->replot(QCustomPlot::rpQueuedReplot);
}

// ---- Auxiliary curves ------------------------------------------------------------------------

TActualCurveSeries& TChartSeriesManager::AddActualAuxCurve(TBaseChart& chart, const TaryDouble& x,
                                                           const TaryDouble& y, QColor colour,
                                                           int pointerStyle,
                                                           const std::string& title) {
    // The plain reference is taken before the curve moves into Aux_, which owns it from then on.
    // It stays good until the curve is removed or its kind is hidden. The title is also how the
    // curve is found again, so it should be one of the texts in AuxInfo.
    auto s = std::make_unique<TAuxActualSeries>(chart, colour, pointerStyle);
    s->SetTitle(title);
    s->AddPoints(x, Abs(y));
    TActualCurveSeries& raw = *s;
    Aux_.push_back(std::move(s));
    return raw;
}

TAcademicCurveSeries& TChartSeriesManager::AddTheoreticalAuxCurve(TBaseChart& chart,
                                                                  const TTestDataRecord& points,
                                                                  const std::string& title,
                                                                  QColor colour) {
    auto s = std::make_unique<TAuxModelSeries>(chart, colour);
    s->SetTitle(title);
    // Stored curves are laid out from element 1, as KeepMatchedAuxCurves writes them, so they go
    // into the series unchanged. Their signs are kept, whereas measured curves are drawn by their
    // size.
    s->AddPoints(points.Time, points.Value);
    TAcademicCurveSeries& raw = *s;
    Aux_.push_back(std::move(s));
    return raw;
}

TActualCurveSeries& TChartSeriesManager::AddEarlyTimeCurve(TBaseChart& chart, const TaryDouble& t,
                                                           const TaryDouble& p) {
    TaryDouble e(p.size(), 0.0);
    // Each pressure change is turned into the early-time function of its own time. The loop is
    // bounded by both columns, and elements that it does not reach stay 0.
    for (size_t i = 1; i < p.size() && i < t.size(); ++i)
        e[i] = EarlyTimeFunctionShortPi(t[i], p[i]);
    auto s = std::make_unique<TActualCurveSeries>(chart, "", 6);
    s->AddPoints(t, e);
    TActualCurveSeries& raw = *s;
    Aux_.push_back(std::move(s));
    return raw;
}

const TBaseSeries* TChartSeriesManager::AuxiliaryCurve(const TBaseChart& chart, TAuxKind kind,
                                                       bool model) const {
    const TAuxKindInfo& info = AuxInfo(kind);
    const char* key = model ? info.TheoreticalTitle : info.MeasuredTitle;
    // The title is compared in both languages, so a curve is found whichever one it was titled in.
    // The pointer still belongs to Aux_, and null means that the kind is not shown on this chart.
    for (const auto& s : Aux_)
        if (s->Chart() == &chart && IsTitleOf(s->Title(), key))
            return s.get();
    return nullptr;
}

void TChartSeriesManager::RemoveAux(TBaseSeries* series) {
    // Erasing destroys the curve, so the caller's pointer must not be used afterwards. A pointer
    // that is not in the list changes nothing.
    Aux_.erase(
        std::remove_if(Aux_.begin(), Aux_.end(), [&](const auto& s) { return s.get() == series; }),
        Aux_.end());
}

void TChartSeriesManager::ShowAuxiliaryCurves(TBaseChart& chart, bool show, bool withModel,
                                              TAuxKind kind) {
    try {
        const TAuxKindInfo& info = AuxInfo(kind);
        const std::string measuredTitle = Message(info.MeasuredTitle);
        const std::string theoreticalTitle = Message(info.TheoreticalTitle);
        if (!show) {
            if (kind == TAuxKind::SLPD && LogLog_) {
                TChartLineTool& lines = LogLog_->FittedLines;
                // The reference line is known by the red pen it was given when the kind was shown.
                // One line is removed per call, and the loop has to stop there, because the
                // indexes behind a deleted line shift.
                for (int i = 0; i < lines.Count(); ++i)
                    if (lines.LinePen(i).color() == Red) {
                        lines.DeleteLine(i);
                        break;
                    }
            }
            // The manager's auxiliary series of the kind, by their title word.
            for (;;) {
                // The search starts afresh after each removal, because erasing invalidates the
                // iterators. Looking for the word in both languages finds curves titled before a
                // change of language too.
                auto it = std::find_if(Aux_.begin(), Aux_.end(), [&](const auto& s) {
                    return s->Chart() == &chart &&
                           (s->Title().find(info.Word) != std::string::npos ||
                            s->Title().find(info.EnglishWord) != std::string::npos);
                });
                if (it == Aux_.end())
                    break;
                Aux_.erase(it);
            }
            // Comes after the removal so that the axes no longer allow for the curves just taken
            // off. The showing branch rescales at its end for the same reason, once the new curves
            // are in the list.
            RescaleToActualCurves(chart);
            chart.replot(QCustomPlot::rpQueuedReplot);
            return;
        }
        const TData* record = Period();
        if (!record)
            return;
        auto stored = [&](int i) -> const TTestDataRecord& { return record->Curves[i]; };
        // The theoretical curve of the kind, when the record holds one.
        const auto held = [&](int i) { return withModel && stored(i).Count > 0; };
        switch (kind) {
        case TAuxKind::PPD:
            AddActualAuxCurve(chart, record->COORDDT, record->DP_DT, info.Measured,
                              info.PointerStyle, measuredTitle);
            if (held(2))
                AddTheoreticalAuxCurve(chart, stored(2), theoreticalTitle, info.Theoretical);
            break;
        case TAuxKind::SLPD:
            AddActualAuxCurve(chart, record->COORDDT, record->SLPD, info.Measured,
                              info.PointerStyle, measuredTitle);
            if (held(3))
                AddTheoreticalAuxCurve(chart, stored(3), theoreticalTitle, info.Theoretical);
            if (LogLog_) {
                // Slope 0 and intercept 1 give the level line at 1. It was added last, so it is
                // the line at Count() - 1, and the red pen set there is what the hiding branch
                // looks for.
                LogLog_->AddFitLine(0, 1);
                TChartLineTool& lines = LogLog_->FittedLines;
                if (lines.Count() > 0)
                    lines.SetLinePen(lines.Count() - 1, QPen(Red, lines.Pen().widthF()));
            }
            break;
        case TAuxKind::EarlyTime:
            // The stored pair is used only as a whole. If either curve is missing, or no model is
            // wanted, the early-time curve is computed from the record's own points and no
            // theoretical curve is drawn.
            if (held(0) && held(1)) {
                AddActualAuxCurve(chart, stored(0).Time, stored(0).Value, info.Measured,
                                  info.PointerStyle, measuredTitle);
                AddTheoreticalAuxCurve(chart, stored(1), theoreticalTitle, info.Theoretical);
            } else {
                AddEarlyTimeCurve(chart, record->COORDDT, record->COORDDP);
            }
            break;
        }
        RescaleToActualCurves(chart);
        chart.replot(QCustomPlot::rpQueuedReplot);
    } catch (...) {
        LogCaughtError("Drawing the early-time curves");
    }
}

void TChartSeriesManager::RescaleToActualCurves(TBaseChart& chart) {
    try {
        const auto& list = chart.SeriesList();
        if (list.empty())
            return;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        // Stays true until a series with points turns up, so the zeros above do not enter the
        // limits, and a plot without points keeps its axes.
        bool first = true;
        for (size_t i = 0; i < list.size(); ++i) {
            const TBaseSeries& s = *list[i];
            // The first series counts whatever its kind, the later ones only if they are measured,
            // so a model curve running far beyond the data does not widen the axes.
            if (i > 0 && !s.IsMeasured())
                continue;
            const TaryDouble& xs = s.XValues();
            const TaryDouble& ys = s.YValues();
            const int n = s.Count();
            if (n == 0)
                continue;
            // Series values start at element 0, so the Array0 functions are used here, unlike Min
            // and Max above, which skip the head of a record column. The lower limits pass over
            // zeros, which a logarithmic axis cannot show.
            const double a0 = MinNonZeroOfArray0(true, n, xs), a1 = MaxOfArray0(n, xs);
            const double b0 = MinNonZeroOfArray0(true, n, ys), b1 = MaxOfArray0(n, ys);
            x0 = first ? a0 : std::min(x0, a0);
            x1 = first ? a1 : std::max(x1, a1);
            y0 = first ? b0 : std::min(y0, b0);
            y1 = first ? b1 : std::max(y1, b1);
            first = false;
        }
        if (!first)
            chart.SetLogAxesRange(y0, y1, x0, x1);
    } catch (...) {
        LogCaughtError("Rescaling to the measured curves");
    }
}

} // namespace tavix
