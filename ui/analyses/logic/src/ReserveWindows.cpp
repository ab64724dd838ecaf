/*
 * Estimates average pressure and reserves from an analysed test period, and turns the results into
 * texts and table rows. One presenter loads a semi-log line and then evaluates the ticked
 * averaging methods, beside a material balance on the matched closed boundary. The other loads a
 * period and refits whenever its selection band changes. Both read the session's well data and
 * model, and file results under method ids and parameter codes. Records are 1-based, with index 0
 * as filler. Missing numbers travel as NoValue and end as a dash or a message key. Load must come
 * before Evaluate or a refit.
 */
#include "tavix/analyses/ReserveWindows.h"

#include "PointValues.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/model/WellData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

namespace tavix {

using namespace points;

namespace {

// NaN and infinity both become a dash, so callers pass unfinished results straight through without
// testing them first.
std::string Number(double x) {
    return std::isfinite(x) ? FormatNumber(4, x) : std::string("—");
}

// A grid's value: six significant digits (a rate of 0.0089 MPa/h keeps its
// digits as an area of 282364 m2 does).
std::string Digits(double x) {
    if (!std::isfinite(x))
        return "—";
    char text[32];
    // The format drops trailing zeros and turns to an exponent from a million up: 1234567 gives
    // 1.23457e+06. Six digits with sign and exponent stay well within the buffer.
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// The rate of the analysed period's change, else the well's rate (m3/d).
double PeriodRate(const TWellDataRecord& w) {
    // The sign is dropped, so a change of -30 gives 30. A zero or NaN change fails the comparison
    // below and falls back to the well's rate.
    const double change = std::fabs(w[WellDataRateChange]);
    return change > 0 ? change : std::fabs(w[wdQ]);
}

// A missing data manager or parameter reads as 0, which CheckParameters then reports as a value
// still to be entered.
double BaseValue(const TDataManager* d, const char* code) {
    const TParam* p = d ? d->BaseData.BaseParams.FindByCode(code) : nullptr;
    return p ? p->Value : 0.0;
}

// Writes only to a parameter that already exists; with no data manager or no such code the value
// is dropped silently.
void SetBaseValue(TDataManager* d, const char* code, double value) {
    if (TParam* p = d ? d->BaseData.BaseParams.FindByCode(code) : nullptr)
        p->Value = value;
}

// The value of a result by code in a segment's list; NaN when absent.
double ResultByCode(const TFlowSegment& s, const char* code) {
    // The list is optional, so it is tested before it is dereferenced. A negative index from the
    // search means the code is not in the list.
    if (!s.ResultParams)
        return NoValue;
    const int i = TFlowSegment::IndexOfParam(*s.ResultParams, code);
    return i >= 0 ? (*s.ResultParams)[i].Value : NoValue;
}

} // namespace

// ---- "压力选择" --------------------------------------------------------------

bool PeriodIsBuildup(const TData& period) {
    // The test the reserves windows' commands make: the period's first pressure
    // below its last.
    if (period.Count < 2 || period.P.size() <= static_cast<size_t>(period.Count))
        return false;
    // Compares just the two end readings of the 1-based record, so dips in between do not matter.
    // Equal ends, or a NaN at either, count as no build-up.
    return period.P[1] < period.P[static_cast<size_t>(period.Count)];
}

// The position in this table is the method's number everywhere: Evaluate uses the same index for
// the ticks, the captions and TLine::Method. Reordering or inserting a row therefore shifts all
// three. The condition key in each row is the text shown in brackets after that method's result.
const std::array<TTenMethod, 10>& TenMethods() {
    using M = TAveragePressureMethod;
    // The conditions: closed boundary after pseudo-steady flow (message7542:
    // the line at tDA = 1/CA, the time of the average pressure in a closed
    // drainage area of shape factor CA, exact there); a boundary fed by water
    // (message7543: the line at a later time); the recovery velocity's Rmdp the
    // line's rise at the average pressure's time (message7544); Song I's
    // phi Ct / B of 2.94e-4 1/MPa in a closed boundary, for which its time
    // 2.585e-6 B mu A / k is tDA = 1/CA of the circle (message7545), the water
    // well's form on a water drive (message7547); Ke I's average pressure
    // reached at 5 h of shut-in (message7546).
    static const std::array<TTenMethod, 10> methods = {{
        {M::ConstantVolumeWater, "method1", "定积法（水驱）", "  Pavg:", true, 0.01, "message7543"},
        {M::ConstantVolumeElastic, "method2", "定积法（弹性驱）", "  Pavg:", true, 0.01,
         "message7542"},
        {M::RecoveryVelocity, "method3", "压力恢复速度法", "   Pavg:", false, 0.01, "message7544"},
        {M::SinglePoint, "method4", "\"单点压力法\"", "   Pavg:", true, 0.01, "message7542"},
        {M::ExtrapolatedTimeWater, "method5", "外推时间法（水驱）", "  Pavg:", true, 0.01,
         "message7543"},
        {M::ExtrapolatedTimeElastic, "method6", "外推时间法（弹性驱）", "   Pavg:", true, 0.01,
         "message7542"},
        {M::SongI, "method7", "松I法", "   Pavg:", false, 0.01, "message7545"},
        {M::KeI, "method8", "克I法", "   Pavg:", false, 0.01, "message7546"},
        {M::SongIWater, "method9", "松I法水井", "   Pavg:", false, 0.01, "message7547"},
        {M::KeIWater, "method10", "克I法水井", "   Pavg:", true, 0.01, "message7543"},
    }};
    // The table is built once, on first use, and lives until the program ends, so callers may keep
    // the reference.
    return methods;
}

// The code under which a method's result is filed. The two water-well forms share a number with
// their plain forms and are told apart by the suffix "@w"; without it both results would carry the
// same code in the document.
const char* AverageMethodCode(TAveragePressureMethod method) {
    using M = TAveragePressureMethod;
    switch (method) {
    case M::ConstantVolumeWater:
        return "37.12";
    case M::ConstantVolumeElastic:
        return "37.18";
    case M::RecoveryVelocity:
        return "37.13";
    case M::SinglePoint:
        return "37.14";
    case M::ExtrapolatedTimeWater:
        return "37.15";
    case M::ExtrapolatedTimeElastic:
        return "37.19";
    case M::SongI:
        return "37.16";
    case M::KeI:
        return "37.17";
    case M::SongIWater:
        return "37.16@w";
    case M::KeIWater:
        return "37.17@w";
    }
    // Reached only for a value outside the listed enumerators; an enumerator added later needs its
    // own case or it is filed under an empty code.
    return "";
}

TPressureSelectPresenter::TPressureSelectPresenter(TDocumentSession& session) : Session_(session) {}

// Area of the closed outer boundary times thickness times porosity. With re = 100, h = 10 and phi
// = 0.2 the circle has 31416 m2 and the result is about 62832 m3. Any other boundary letter, an
// open side or a missing dimension gives NoValue, which MaterialBalancePressure reports as a
// problem.
double ClosedBoundaryPoreVolume(const TModel& model, double h, double phi) {
    // Letter 8 of the code: the outer boundary ('K' a circle, 'J' a rectangle);
    // letter 9 'A': every side closed.
    const std::string& code = model.ModelCode;
    // The length is tested first because letters 8 and 9 are read at indexes 7 and 8.
    if (code.size() < 9 || code[8] != 'A' || !Positive(h) || !Positive(phi))
        return NoValue;
    const auto value = [&model](const char* c) {
        const TParam* p = model.Params.FindByCode(c);
        return p ? p->Value : NoValue;
    };
    double area = NoValue;
    if (code[7] == 'K') {
        const double re = value("10.1");
        if (Positive(re))
            area = std::numbers::pi * re * re;
    } else if (code[7] == 'J') {
        // All four distances are required: opposite ones are added to give the two sides, so 50,
        // 40, 70 and 60 make a rectangle of 120 by 100.
        const double d1 = value("15.1"), d2 = value("15.2"), d3 = value("15.3"), d4 = value("15.4");
        if (Positive(d1) && Positive(d2) && Positive(d3) && Positive(d4))
            area = (d1 + d3) * (d2 + d4);
    }
    return Positive(area) ? area * h * phi : NoValue;
}

// Sums the stepwise rates up to the given time. Step j runs from Time[j-1] to Time[j] at the rate
// Value[j], so entry 1 only marks the start and its value is not read. Times 0, 10, 34 h with
// rates 24 and 48 m3/d give, at 22 h, 24·10/24 + 48·12/24 = 34 m3.
double CumulativeVolume(const TTestDataRecord& rates, double time) {
    double volume = 0;
    // Count is trusted only as far as both arrays reach, less the filler at index 0. Empty arrays
    // give -1 and the loop does not run.
    const int n = std::min(rates.Count,
                           static_cast<int>(std::min(rates.Time.size(), rates.Value.size())) - 1);
    for (int j = 2; j <= n; ++j) {
        const double start = rates.Time[static_cast<size_t>(j) - 1];
        // Clips the step that contains the asked time. Later steps then end before they start and
        // are left out by the next test, which also skips steps of zero length.
        const double end = std::min(rates.Time[static_cast<size_t>(j)], time);
        if (end > start)
            volume += rates.Value[static_cast<size_t>(j)] * (end - start) / 24;
    }
    return volume;
}

// Finds the first step with a non-zero rate and takes the last positive pressure read no later
// than that step's start. It returns nothing when no step flows or no reading is that early, and
// the caller then falls back on the model's initial pressure.
std::optional<double> PressureAtRestBeforeFlow(const TTestDataRecord& pressures,
                                               const TTestDataRecord& periods) {
    const auto held = [](const TTestDataRecord& r) {
        return std::min(r.Count, static_cast<int>(std::min(r.Time.size(), r.Value.size())) - 1);
    };
    const int n = held(periods);
    int firstFlow = 0;
    for (int j = 2; j <= n && firstFlow == 0; ++j)
        firstFlow = periods.Value[static_cast<size_t>(j)] != 0 ? j : 0;
    if (firstFlow == 0)
        return std::nullopt;
    // A step begins at the time of the entry before it, the same convention as in
    // CumulativeVolume.
    const double start = periods.Time[static_cast<size_t>(firstFlow) - 1];
    // The latest reading at or before the start: the pressure the withdrawal
    // began from (the mean of a longer rest would carry any drift of it).
    std::optional<double> reading;
    double when = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= held(pressures); ++i) {
        const double t = pressures.Time[static_cast<size_t>(i)];
        const double p = pressures.Value[static_cast<size_t>(i)];
        // The readings need not be in time order, as the latest time so far is tracked. Of two
        // readings at the same time the later entry wins. A NaN time fails the comparisons and is
        // passed over.
        if (t <= start && t >= when && Positive(p)) {
            when = t;
            reading = p;
        }
    }
    return reading;
}

// Closed-tank balance: initial pressure less the reservoir volume withdrawn over Ct times the pore
// volume. With pi = 30 MPa, B = 1.2, 1000 m3 produced, Ct = 0.001 1/MPa and a pore volume of
// 1,000,000 m3, the drop is 1200/1000 = 1.2 and the result 28.8 MPa. On failure Problem holds a
// message key and the caller tests Value for being finite.
TBalancePressure MaterialBalancePressure(const TDocumentSession& session) {
    TBalancePressure b;
    const TModel* model = session.CurrentModel.get();
    const TWellDataRecord& w = session.AnalysisParams;
    b.PoreVolume = model ? ClosedBoundaryPoreVolume(*model, w[wdH], w[wdPhi]) : NoValue;
    if (!Positive(b.PoreVolume)) {
        b.Problem = "message4651";
        return b;
    }
    // The model is known to exist here: without one the pore volume is NoValue and the function
    // has already returned.
    const TParam* pi = model->Params.FindByCode("17.20");
    const TDataManager* d = session.DataManager();
    const TData* r = d ? &d->AnalysisData.PeriodData : nullptr;
    // The balance is struck at the last point of the analysed period, so flow after that time is
    // not counted.
    b.Time = r && r->Count >= 1 ? At(r->T, r->Count) : NoValue;
    const std::optional<double> rest =
        d ? PressureAtRestBeforeFlow(d->AnalysisData.PressureHistory, d->AnalysisData.FlowPeriods)
          : std::nullopt;
    b.InitialAtRest = rest.has_value();
    // A measured pressure at rest takes precedence over the model's parameter. InitialAtRest
    // remembers which was used, so that BalanceText can name the source.
    b.Initial = rest ? *rest : pi ? pi->Value : NoValue;
    // The order of these tests matters. Time is finite only when there is a data manager, so the
    // test of Time must come before the last one, which dereferences d without checking it.
    if (!Positive(b.Initial) || !Positive(w[wdCt]) || !Positive(w[wdB]) || !std::isfinite(b.Time) ||
        d->AnalysisData.FlowPeriods.Count < 2) {
        b.Problem = "message4652";
        return b;
    }
    // The withdrawal at reservoir conditions over the compressibility of the
    // enclosed pore volume.
    b.Withdrawn = w[wdB] * CumulativeVolume(d->AnalysisData.FlowPeriods, b.Time);
    b.Value = b.Initial - b.Withdrawn / (w[wdCt] * b.PoreVolume);
    return b;
}

// Files the value under the code 2.8 and marks the session modified, even when the balance failed
// and the value is not finite.
TBalancePressure TPressureSelectPresenter::EvaluateBalance() {
    const TBalancePressure b = MaterialBalancePressure(Session_);
    if (TDataManager* d = Session_.DataManager()) {
        SaveMethodResults(*d->DocumentFile, BalancePressureMethodId, {{"2.8", b.Value}},
                          Session_.CurrentState.CurrentLanguageName);
        Session_.SetModified(true);
    }
    return b;
}

std::string TPressureSelectPresenter::BalanceText(const TBalancePressure& b,
                                                  const std::string& language) const {
    // A failed balance shows the title followed by the translated reason; BalanceText reads
    // Problem only in this case.
    if (!std::isfinite(b.Value))
        return GetMessageText("message4653", language) + ": " + GetMessageText(b.Problem, language);
    const TParamUnitRecord unit = UnitOf("2.8", Session_.CurrentState.CurrentUnitName);
    const std::string label = unit.UnitLabel.empty() ? std::string("MPa") : unit.UnitLabel;
    char time[32];
    std::snprintf(time, sizeof time, "%.4g", b.Time);
    // The pi it starts from, and where that pi comes from.
    return GetMessageText("message4653", language) + " (t = " + time + " h, pi " +
           Number(Show(unit, b.Initial).Value()) + " " + label + " " +
           GetMessageText(b.InitialAtRest ? "message7540" : "message7541", language) +
           ")  Pavg: " + Number(Show(unit, b.Value).Value()) + " " + label;
}

// Collects the line and the well data into In_ for Evaluate. False means there is no line to work
// with, and Evaluate then returns nothing. True can still come with Problem set for a missing
// permeability, because some of the methods do without it.
bool TPressureSelectPresenter::Load() {
    Problem.clear();
    HasLine_ = false;
    // Everything is cleared first, so a failed load cannot leave the previous line's inputs
    // behind.
    In_ = {};
    In_.Permeability = NoValue;
    In_.EndTime = NoValue;
    const TModel* model = Session_.CurrentModel.get();
    const TDataManager* d = Session_.DataManager();
    // The ten methods read a build-up's semi-log line: on a drawdown (or a
    // period that does not rise) they give no average pressure at all.
    if (d && d->AnalysisData.PeriodData.Count >= 2 &&
        !PeriodIsBuildup(d->AnalysisData.PeriodData)) {
        Problem = "message4650";
        return false;
    }
    const TFlowSegment* line = nullptr;
    if (model) {
        // The last calculated segment of the semi-log plot supplies the line.
        for (int i = 0; i < model->FlowSegments.Count(); ++i) {
            const TFlowSegment& s = model->FlowSegments[i];
            // There is no break, so a later matching segment replaces an earlier one. At least two
            // results are demanded because entries 0 and 1 are read below as slope and intercept.
            if (s.Calced && s.ChartName == "BDST" && s.ResultParams && s.ResultParams->Count() >= 2)
                line = &s;
        }
    }
    if (!line) {
        Problem = "message4891";
        return false;
    }
    HasLine_ = true;
    In_.Slope = (*line->ResultParams)[0].Value;
    In_.Intercept = (*line->ResultParams)[1].Value;
    // The permeability of that line; an older model keeps it as result 7 of its
    // second segment only.
    double k = ResultByCode(*line, "17.3");
    if (!Positive(k) && model->FlowSegments.Count() >= 2) {
        const TFlowSegment& second = model->FlowSegments[1];
        if (second.ResultParams && second.ResultParams->Count() > 7)
            k = (*second.ResultParams)[7].Value;
    }
    In_.Permeability = Positive(k) ? k : NoValue;
    // The segment counts its dots from 0 and the record from 1, hence the added one: dot 41 is
    // DT[42]. A negative dot number leaves EndTime at NoValue, and then only the single-point
    // method is refused.
    if (d && line->EndDotNum >= 0)
        In_.EndTime = At(d->AnalysisData.PeriodData.DT, line->EndDotNum + 1);
    const TWellDataRecord& w = Session_.AnalysisParams;
    In_.Porosity = w[wdPhi];
    In_.Viscosity = w[wdMu];
    In_.Compressibility = w[wdCt];
    In_.Area = w[WellDataIndex::Area];
    In_.Thickness = w[wdH];
    In_.Rate = PeriodRate(w);
    In_.ShapeFactor = w[WellDataIndex::ShapeFactor];
    if (!Positive(In_.Permeability))
        Problem = "message4893";
    return true;
}

// Gives one line per ticked method in table order: a pressure with its accuracy and condition, or
// the names of the inputs it lacks. A method that cannot be computed still gets a line with
// NoValue, so one gap does not stop the others. Without a loaded line it returns before touching
// the document.
std::vector<TPressureSelectPresenter::TLine> TPressureSelectPresenter::Evaluate(
    const std::array<bool, 10>& ticked, const std::array<std::string, 10>& captions,
    const std::function<std::optional<double>()>& askRmdp, const std::string& language) {
    std::vector<TLine> lines;
    if (!HasLine_)
        return lines;
    // Joins the translated names of the inputs that are not positive, separated by commas; an
    // empty string means the method can run.
    const auto missing = [&](const std::vector<std::pair<double, const char*>>& needs) {
        std::string names;
        for (const auto& [value, key] : needs)
            if (!Positive(value))
                names += (names.empty() ? "" : ", ") + GetMessageText(key, language);
        return names;
    };
    const auto& methods = TenMethods();
    for (int i = 0; i < 10; ++i) {
        if (!ticked[static_cast<size_t>(i)])
            continue;
        const TTenMethod& m = methods[static_cast<size_t>(i)];
        TLine line;
        line.Method = i;
        const std::string head = captions[static_cast<size_t>(i)] + m.Separator;
        // Each method works on its own copy, so the recovery rate asked for below does not leak
        // into In_ or another method.
        TSemilogInputs in = In_;
        if (m.Method == TAveragePressureMethod::RecoveryVelocity) {
            // The question is put only when this method is ticked. No callback or no answer gives
            // a line with NoValue, and the loop goes on to the next method.
            const std::optional<double> rmdp = askRmdp ? askRmdp() : std::nullopt;
            if (!rmdp) {
                line.Value = NoValue;
                line.Text = head + GetMessageText("message4892", language);
                lines.push_back(line);
                continue;
            }
            // Asked in MPa/h; the formula reads MPa/d.
            in.RecoveryRate = *rmdp * 24;
        }
        // What each formula reads besides m and b.
        std::vector<std::pair<double, const char*>> needs;
        using M = TAveragePressureMethod;
        // The group that needs porosity, viscosity, compressibility and area. The shape factor is
        // asked for separately, since the two water forms in this group, ConstantVolumeWater and
        // KeIWater, are not held to it. KeI adds no needs at all and runs on slope and intercept
        // alone.
        const bool g = m.Method == M::ConstantVolumeWater || m.Method == M::ConstantVolumeElastic ||
                       m.Method == M::SinglePoint || m.Method == M::ExtrapolatedTimeWater ||
                       m.Method == M::ExtrapolatedTimeElastic || m.Method == M::KeIWater;
        if (m.NeedsPermeability)
            needs.push_back({in.Permeability, "message4893"});
        if (g) {
            needs.push_back({in.Porosity, "message4894"});
            needs.push_back({in.Viscosity, "message4895"});
            needs.push_back({in.Compressibility, "message4896"});
            needs.push_back({in.Area, "message4897"});
        }
        if (m.Method == M::ConstantVolumeElastic || m.Method == M::SinglePoint ||
            m.Method == M::ExtrapolatedTimeWater || m.Method == M::ExtrapolatedTimeElastic)
            needs.push_back({in.ShapeFactor, "message4900"});
        if (m.Method == M::SinglePoint)
            needs.push_back({in.EndTime, "message4901"});
        if (m.Method == M::SongI || m.Method == M::SongIWater) {
            needs.push_back({in.Area, "message4897"});
            needs.push_back({in.Thickness, "message4898"});
            needs.push_back({in.Rate, "message4899"});
        }
        if (m.Method == M::RecoveryVelocity)
            needs.push_back({in.RecoveryRate, "message4902"});
        const std::string lack = missing(needs);
        if (!lack.empty()) {
            line.Value = NoValue;
            line.Text = head + GetMessageText("message4892", language) + lack;
        } else {
            line.Value = SemilogAveragePressure(m.Method, in);
            // Shown in the unit system's pressure, with its unit.
            const TParamUnitRecord unit = UnitOf("2.8", Session_.CurrentState.CurrentUnitName);
            // Its stated accuracy, on the reservoir it is made for.
            const std::string label = unit.UnitLabel.empty() ? std::string("MPa") : unit.UnitLabel;
            const double accuracy = StatedAccuracy(m, in.Slope);
            line.Accuracy = accuracy;
            // The accuracy is a pressure difference, so it is shown as the difference of two
            // converted pressures; a unit with a shifted zero would otherwise add its offset. For
            // example, 0.1 MPa on an intercept of 25 MPa comes out as about 14.5 psi.
            line.Text = head + Number(Show(unit, line.Value).Value()) + " " + label + " ± " +
                        Number(Show(unit, in.Intercept + accuracy).Value() -
                               Show(unit, in.Intercept).Value()) +
                        " " + label + " (" + GetMessageText(m.Condition, language) + ")";
        }
        lines.push_back(line);
    }
    // What the window shows is what the document keeps: the values computed
    // now, an earlier calculation's removed.
    if (TDataManager* d = Session_.DataManager(); d && d->DocumentFile) {
        // Methods that could not be computed are passed on too, with NoValue, and with nothing
        // ticked the list is empty.
        std::vector<std::pair<std::string, double>> values;
        for (const TLine& line : lines)
            values.emplace_back(AverageMethodCode(methods[static_cast<size_t>(line.Method)].Method),
                                line.Value);
        SaveMethodResults(*d->DocumentFile, AverageMethodsMethodId, values,
                          Session_.CurrentState.CurrentLanguageName);
        Session_.SetModified(true);
    }
    return lines;
}

// ---- The buildup and drawdown reserves windows -------------------------------

TReservesPresenter::TReservesPresenter(TDocumentSession& session, bool buildup)
    : Session_(session), Buildup_(buildup) {
    // Both callbacks capture this, so the presenter must stay at the same address for as long as
    // the band can call them.
    Band.OnRangeChanged = [this](int first, int last) { Refit(first, last); };
    Band.OnCleared = [this] {
        Result_ = {};
        First_ = Last_ = 0;
        if (OnChanged)
            OnChanged();
    };
}

// Returns a reference in every case: without a data manager it is a shared empty record whose
// Count the callers test or loop over.
const TData& TReservesPresenter::Record() const {
    static const TData empty;
    const TDataManager* d = Session_.DataManager();
    return d ? d->AnalysisData.PeriodData : empty;
}

int TReservesPresenter::FluidKind() const {
    const TDataManager* d = Session_.DataManager();
    return d ? d->FluidKind() : 0;
}

// Rebuilds the second plot and drops the current fit. For a build-up it is Pf - p against dt,
// sorted by dt; for a drawdown it is the size of dp/dt in record order. False means fewer than two
// points.
bool TReservesPresenter::Load() {
    Result_ = {};
    First_ = Last_ = 0;
    // The single zero fills index 0, so plotted points start at 1 like the record's.
    SecondX = {0.0};
    SecondY = {0.0};
    SortedPoints_.clear();
    const TData& r = Record();
    if (r.Count < 2)
        return false;
    if (Buildup_) {
        const double pf = Parameters().StaticPressure;
        std::vector<int> order;
        // Points with a NaN must go before the sort: NaN has no place in an ordering by "<", and
        // the sort's result would be undefined.
        for (int i = 1; i <= r.Count; ++i)
            if (std::isfinite(At(r.DT, i)) && std::isfinite(At(r.P, i)))
                order.push_back(i);
        // Points with equal dt keep their record order.
        std::stable_sort(order.begin(), order.end(),
                         [&r](int a, int b) { return r.DT[size_t(a)] < r.DT[size_t(b)]; });
        for (int i : order) {
            SecondX.push_back(r.DT[size_t(i)]);
            SecondY.push_back(pf - r.P[size_t(i)]);
            // Entry k here belongs to second-plot point k + 1, as this list has no filler. Refit
            // walks it to take the points in dt order.
            SortedPoints_.push_back(i);
        }
    } else {
        for (int i = 1; i <= r.Count; ++i) {
            // Nothing is left out in a drawdown, so a point's index in the plot is its index in
            // the record.
            SecondX.push_back(At(r.DT, i));
            SecondY.push_back(std::fabs(At(r.DP_DT, i)));
        }
    }
    return true;
}

// The fluid decides which saturation is read: kind 0 takes code 2.5 and kind 1 code 2.7. For other
// kinds Saturation keeps its default. StoreParameters writes by the same mapping, so the two must
// change together.
TReserveParameters TReservesPresenter::Parameters() const {
    const TDataManager* d = Session_.DataManager();
    TReserveParameters p;
    p.StaticPressure = BaseValue(d, "2.8");
    p.SaturationKind = ReserveSaturationKind(FluidKind());
    if (p.SaturationKind == 0)
        p.Saturation = BaseValue(d, "2.5");
    else if (p.SaturationKind == 1)
        p.Saturation = BaseValue(d, "2.7");
    return p;
}

double TReservesPresenter::LargestPressure() const {
    const TData& r = Record();
    // With no finite pressure the result stays at minus infinity, and any positive static pressure
    // then passes the check against it.
    double largest = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= r.Count; ++i)
        if (std::isfinite(At(r.P, i)))
            largest = std::max(largest, r.P[size_t(i)]);
    return largest;
}

bool TReservesPresenter::NeedsParameters() const {
    const TReserveParameters p = Parameters();
    if (p.SaturationKind < 0)
        return false;
    return !CheckParameters(p).empty();
}

// Returns the message key of the first rule broken, or an empty string. The static pressure must
// be positive and strictly above each finite reading, which keeps Pf - p positive in the build-up
// plot; the saturation must lie above 0 and at most 1. A negative saturation kind skips all of it.
std::string TReservesPresenter::CheckParameters(const TReserveParameters& p) const {
    if (p.SaturationKind < 0)
        return {};
    if (!Positive(p.StaticPressure))
        return "message236";
    // Written as a negated "greater", so that equality is refused as well.
    if (!(p.StaticPressure > LargestPressure()))
        return "message139";
    if (!Positive(p.Saturation))
        return p.SaturationKind == 0 ? "message376" : "message400";
    if (p.Saturation > 1)
        return "message4916";
    return {};
}

void TReservesPresenter::StoreParameters(const TReserveParameters& p) {
    TDataManager* d = Session_.DataManager();
    SetBaseValue(d, "2.8", p.StaticPressure);
    if (p.SaturationKind == 0)
        SetBaseValue(d, "2.5", p.Saturation);
    else if (p.SaturationKind == 1)
        SetBaseValue(d, "2.7", p.Saturation);
    Session_.SetModified(true);
    // The second plot of the buildup hangs on Pf.
    if (Buildup_) {
        // Load clears Result_, so the fit is set aside while the second plot is rebuilt with the
        // new Pf.
        const TReserves kept = Result_;
        Load();
        Result_ = kept;
    }
}

// Takes the band's x values with the record index of each point. The map is stored first because
// Refit translates the band's ends through it.
void TReservesPresenter::SetBandPoints(std::vector<double> x, std::vector<int> recordPoints) {
    RecordPoints_ = std::move(recordPoints);
    Band.SetPoints(std::move(x));
    // A band that still lies on the points keeps its results (the plots are
    // drawn again for a language, the parameters); they are filed already.
    if (Band.State() == TBandSelection::TState::Complete)
        Refit(Band.First(), Band.Last(), false);
}

// Translates a band point, counted from 0, to a record index, counted from 1. Zero therefore
// safely stands for "no such point".
int TReservesPresenter::RecordPoint(int point) const {
    return point >= 0 && static_cast<size_t>(point) < RecordPoints_.size()
               ? RecordPoints_[static_cast<size_t>(point)]
               : 0;
}

TReservesInputs TReservesPresenter::Inputs() const {
    const TWellDataRecord& w = Session_.AnalysisParams;
    TReservesInputs in;
    in.Rate = PeriodRate(w);
    in.VolumeFactor = w[wdB];
    in.Compressibility = w[wdCt];
    in.Porosity = w[wdPhi];
    in.Thickness = w[wdH];
    in.Saturation = Parameters().Saturation;
    in.FluidKind = FluidKind();
    return in;
}

// Turns the band's two ends into a record range, fits it with the build-up or the drawdown method,
// files the result if asked and tells the listener last, so that it sees the new Result_.
void TReservesPresenter::Refit(int first, int last, bool file) {
    const int a = RecordPoint(first), b = RecordPoint(last);
    // A band running left to right may map to falling record indexes, so the two ends are put in
    // order.
    First_ = std::min(a, b);
    Last_ = std::max(a, b);
    const TData& r = Record();
    if (Buildup_) {
        // The band's points in the order of the second plot (by dt).
        TaryDouble dt{0.0}, p{0.0};
        for (int i : SortedPoints_)
            if (i >= First_ && i <= Last_) {
                dt.push_back(r.DT[size_t(i)]);
                p.push_back(r.P[size_t(i)]);
            }
        Result_ = BuildupReserves(dt, p, Parameters().StaticPressure, 1,
                                  static_cast<int>(dt.size()) - 1, Inputs());
    } else {
        Result_ = DrawdownReserves(r.DT, r.P, r.DP_DT, First_, Last_, Inputs());
    }
    // What the window shows is what the document keeps.
    if (TDataManager* d = Session_.DataManager(); file && d && d->DocumentFile) {
        const TReserves& v = Result_;
        // Volumes are filed in units of 10^4 m3, so 25000 m3 goes in as 2.5, while the area is
        // filed in m2.
        const auto e4 = [](double x) { return std::isfinite(x) ? x / 1e4 : x; };
        SaveMethodResults(
            *d->DocumentFile, Buildup_ ? BuildupReservesMethodId : DrawdownReservesMethodId,
            {{"15.7", e4(v.PoreVolume)}, {"15.5", v.Area}, {"15.6", e4(v.SurfaceReserve)}},
            Session_.CurrentState.CurrentLanguageName);
        Session_.SetModified(true);
    }
    if (OnChanged)
        OnChanged();
}

// Moves the band to the range found as pseudo-steady. The range is in record indexes and the band
// in its own points, so the first and last band points inside it are looked up. With band points
// at records 3, 5, 8, 12 and a range of 4 to 9, the band is set to points 1 to 2.
bool TReservesPresenter::UsePseudoSteadyRange() {
    const TData& r = Record();
    const auto [first, last] = PseudoSteadyRange(r.DT, r.DP_DT, r.Count);
    // The band's points that lie in the range.
    int a = -1, b = -1;
    for (int j = 0; j < static_cast<int>(RecordPoints_.size()); ++j) {
        const int i = RecordPoints_[static_cast<size_t>(j)];
        if (first > 0 && i >= first && i <= last) {
            if (a < 0)
                a = j;
            b = j;
        }
    }
    // At least two different points are needed. SetRange comes last in the test, so the band is
    // not touched when the lookup fails.
    if (a < 0 || b <= a || !Band.SetRange(a, b)) {
        Problem = "message7300";
        return false;
    }
    Problem.clear();
    return true;
}

std::vector<std::array<std::string, 3>>
TReservesPresenter::InputRows(const std::string& language, const std::string& unitSystem) const {
    const TReservesInputs in = Inputs();
    const auto t = [&language](const char* key) { return GetMessageText(key, language); };
    const auto row = [&](const std::string& name, const char* code, double v) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        // An input that is not positive shows as a dash, marking a value still to be supplied
        // rather than a real zero.
        return std::array<std::string, 3>{name, Positive(v) ? Digits(Show(unit, v).Value()) : "—",
                                          unit.UnitLabel};
    };
    const int kind = ReserveSaturationKind(in.FluidKind);
    std::vector<std::array<std::string, 3>> rows{
        {t("message4905"), t("message4906"), t("message4907")},
        row(t("message7301"), "32.3", in.Rate),
        row(t("message7302"), "3.2", in.VolumeFactor),
        row(t("message7303"), "2.3", in.Compressibility),
        row(t("message7304"), "2.2", in.Porosity),
        row(t("message7305"), "2.1", in.Thickness),
    };
    // The saturation row appears only for fluids that have one, with the same codes as in
    // Parameters.
    if (kind >= 0)
        rows.push_back(row(t(kind == 0 ? "message7306" : "message7307"), kind == 0 ? "2.5" : "2.7",
                           in.Saturation));
    return rows;
}

std::vector<std::array<std::string, 3>>
TReservesPresenter::ResultRows(const std::string& language, const std::string& unitSystem) const {
    const TReserves& r = Result_;
    const auto t = [&language](const char* key) { return GetMessageText(key, language); };
    // A rate of pressure change is shown through a pressure code, and "per" adds the time part to
    // the unit's label, as in "psi/h".
    const auto row = [&](const std::string& name, const char* code, double v,
                         const std::string& per = {}) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        return std::array<std::string, 3>{name, Digits(Show(unit, v).Value()),
                                          unit.UnitLabel + per};
    };
    const auto e4 = [](double v) { return std::isfinite(v) ? v / 1e4 : v; };
    std::vector<std::array<std::string, 3>> rows{
        {t("message4905"), t("message4906"), t("message4907")}};
    // Before a fit only the heading row is returned, so the table keeps its columns.
    if (!r.Fitted)
        return rows;
    const TData& rec = Record();
    rows.push_back(row(t("message7308"), "32.1", At(rec.DT, First_)));
    rows.push_back(row(t("message7309"), "32.1", At(rec.DT, Last_)));
    rows.push_back(row(t("message7310"), "32.2", r.Level, "/h"));
    rows.push_back(row(t("message7311"), "15.7", e4(r.PoreVolume)));
    rows.push_back(row(t("message7312"), "32.2", r.LineRate, "/h"));
    rows.push_back(row(t("message7313"), "15.7", e4(r.LinePoreVolume)));
    rows.push_back(row(t("message4909"), "1.2", r.Area));
    rows.push_back(row(t("message7314"), "15.6", e4(r.Reserve)));
    rows.push_back(row(t("message7315"), "15.6", e4(r.SurfaceReserve)));
    return rows;
}

// The result as text for the plot, empty until there is a fit. The build-up note gives the line's
// slope, which is per hour and needs no pressure unit, where the drawdown note gives dp/dt. Any
// problem reported by the fit is added as the last line.
std::string TReservesPresenter::Note(const std::string& language,
                                     const std::string& unitSystem) const {
    const TReserves& r = Result_;
    if (!r.Fitted)
        return {};
    // Vp and N in 10^4 m3, A in m2, dp/dt in MPa/h: each shown in the unit of a
    // code of its quantity; the internal system keeps the note's own labels.
    const auto e4 = [](double v) { return std::isfinite(v) ? v / 1e4 : v; };
    // An empty unit system name counts as the internal one.
    const bool internal = unitSystem.empty() || unitSystem == InternalUnitSystem;
    const auto shown = [&](const char* code, double v, const char* internalLabel, const char* per) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        return Digits(Show(unit, v).Value()) + "  " +
               (internal ? std::string(internalLabel) : unit.UnitLabel + per);
    };
    // The build-up window's results are a build-up's, the drawdown window's a
    // drawdown's.
    std::string text = GetMessageText(Buildup_ ? "message6502" : "message140", language);
    if (Buildup_)
        text += "\r\n m: " + Number(r.Slope) + "  1/h ";
    else
        text += "\r\n dp/dt: " + shown("2.8", r.Level, "MPa/h", "/h") + " ";
    text += "\r\n A: " + shown("1.2", r.Area, "m^2", "");
    text += "\r\nVp: " + shown("15.7", e4(r.PoreVolume), "10^4 * m^3", "");
    // N at reservoir conditions, and the same oil at the surface (over the
    // volume factor), each named with its conditions.
    text += "\r\n N: " + shown("15.6", e4(r.Reserve), "10^4 * m^3", "") + " " +
            GetMessageText("message7317", language);
    text += "\r\nN/B: " + shown("15.6", e4(r.SurfaceReserve), "10^4 * m^3", "") + " " +
            GetMessageText("message7318", language);
    if (!r.Problem.empty())
        text += "\r\n" + GetMessageText(r.Problem, language);
    return text;
}

// ---- "储量计算_物质平衡法" ----------------------------------------------------

TReservesInputs MaterialBalanceInputs(const TDocumentSession& session, double& rw, double& tp) {
    const TWellDataRecord& w = session.AnalysisParams;
    const TDataManager* d = session.DataManager();
    TReservesInputs in;
    in.Rate = PeriodRate(w);
    in.VolumeFactor = w[wdB];
    in.Compressibility = w[wdCt];
    in.Porosity = w[wdPhi];
    in.Thickness = w[wdH];
    in.FluidKind = d ? d->FluidKind() : 0;
    const int kind = ReserveSaturationKind(in.FluidKind);
    in.Saturation = kind == 0 ? BaseValue(d, "2.5") : kind == 1 ? BaseValue(d, "2.7") : 0.0;
    rw = w[wdRw];
    tp = w[wdTp];
    return in;
}

std::vector<std::array<std::string, 3>> MaterialBalanceRows(const TMaterialBalance& r,
                                                            const std::string& language,
                                                            const std::string& unitSystem) {
    const auto value = [](double v) {
        if (!std::isfinite(v))
            return std::string("—");
        char text[64];
        // Four decimals, padded on the left to ten characters so the numbers line up in a
        // fixed-width font: 2.5 becomes four spaces and 2.5000.
        std::snprintf(text, sizeof text, "%10.4f", v);
        return std::string(text);
    };
    // A quantity shown in the unit of its code; the internal system keeps the
    // labels this table always had.
    const bool internal = unitSystem.empty() || unitSystem == InternalUnitSystem;
    const auto shown = [&](const char* code, double v, const char* internalLabel) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        return std::array<std::string, 2>{value(Show(unit, v).Value()),
                                          internal ? internalLabel : unit.UnitLabel};
    };
    const auto t = [&language](const char* key) { return GetMessageText(key, language); };
    const auto area = shown("1.2", r.Area, "m^2");
    // No test is needed before the division: NaN or infinity stays so and becomes a dash in
    // value().
    const auto pores = shown("15.7", r.PoreVolume / 1e4, "10^4 m^3");
    const auto reserve = shown("15.6", r.Reserve / 1e4, "10^4 m^3");
    const auto surface = shown("15.6", r.SurfaceReserve / 1e4, "10^4 m^3");
    // The reserve at reservoir conditions, and the same oil at the surface.
    return {
        {t("message4905"), t("message4906"), t("message4907")},
        {t("message4908"), value(r.FracturePorosity), ""},
        {t("message4909"), area[0], area[1]},
        {t("message4910"), pores[0], pores[1]},
        {t("message7314"), reserve[0], reserve[1]},
        {t("message7315"), surface[0], surface[1]},
    };
}

// Gives the radius of the matched model only when its boundary is a closed circle. A rectangle has
// no single radius and gives NoValue, as do a missing model, a short code and a radius that is not
// positive.
double MatchedClosedRadius(const TDocumentSession& session) {
    // Letter 8 'K' a circle, letter 9 'A' closed all round.
    const TModel* model = session.CurrentModel.get();
    if (!model || model->ModelCode.size() < 9 || model->ModelCode[7] != 'K' ||
        model->ModelCode[8] != 'A')
        return NoValue;
    const TParam* re = model->Params.FindByCode("10.1");
    return re && Positive(re->Value) ? re->Value : NoValue;
}

// Files the same three codes and scales as TReservesPresenter::Refit, under a method id of its
// own. The reserve stored is the one at surface conditions. Without a document nothing is written
// and the session is not marked modified.
void FileMaterialBalance(TDocumentSession& session, const TMaterialBalance& r) {
    TDataManager* d = session.DataManager();
    if (!d || !d->DocumentFile)
        return;
    const auto e4 = [](double x) { return std::isfinite(x) ? x / 1e4 : x; };
    SaveMethodResults(
        *d->DocumentFile, BalanceReservesMethodId,
        {{"15.7", e4(r.PoreVolume)}, {"15.5", r.Area}, {"15.6", e4(r.SurfaceReserve)}},
        session.CurrentState.CurrentLanguageName);
    session.SetModified(true);
}

} // namespace tavix
