#include "tavix/analyses/MicroInjectionWindows.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/Regression.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace tavix {
namespace {

bool English(const std::string& language) {
    return language == "english";
}

// "label  value unit" lines of a note, numbers with 4 decimals.
struct TNoteLine {
    const char* Chinese;
    const char* English;
    double Value;
    const char* Unit;
};

std::string NoteOf(std::initializer_list<TNoteLine> lines, const std::string& language) {
    std::string note;
    for (const TNoteLine& l : lines) {
        if (!note.empty()) {
            note += '\n';
        }
        note += English(language) ? l.English : l.Chinese;
        note += std::isfinite(l.Value) ? FormatNumber(4, l.Value) : std::string("—");
        note += l.Unit;
    }
    return note;
}

// Least-squares line of y on x over points first..last (from 0).
bool FitLine(const std::vector<double>& x, const std::vector<double>& y, int first, int last,
             double& slope, double& intercept) {
    if (first < 0 || last <= first || static_cast<std::size_t>(last) >= x.size() ||
        static_cast<std::size_t>(last) >= y.size()) {
        return false;
    }
    TaryDouble xs{0.0}, ys{0.0};
    for (int i = first; i <= last; ++i) {
        xs.push_back(x[static_cast<std::size_t>(i)]);
        ys.push_back(y[static_cast<std::size_t>(i)]);
    }
    const int n = last - first + 1;
    slope = RegressionSlope(n, xs, ys);
    intercept = RegressionIntercept(n, xs, ys);
    return std::isfinite(slope) && std::isfinite(intercept);
}

} // namespace

std::optional<TMicroInjectionPeriod> ReadMicroInjectionPeriod(const TDataManager& document) {
    const TAnalysisDataManager& a = document.AnalysisData;
    const TData& r = a.PeriodData;
    const int k = a.PeriodId;
    const TaryDouble& times = a.FlowPeriods.Time;
    const auto n = static_cast<std::size_t>(r.Count);
    if (r.Count < 2 || k < 2 || static_cast<std::size_t>(k) >= times.size() || r.T.size() <= n ||
        r.P.size() <= n || r.DT.size() <= n || r.DP.size() <= n) {
        return std::nullopt;
    }
    TMicroInjectionPeriod p;
    p.Period = k;
    p.Count = r.Count;
    p.T.assign(r.T.begin(), r.T.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    p.P.assign(r.P.begin(), r.P.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    p.DT.assign(r.DT.begin(), r.DT.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    p.DP.assign(r.DP.begin(), r.DP.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    p.Derivative.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n && i < r.DPDT_DT.size(); ++i) {
        p.Derivative[i] = std::fabs(r.DPDT_DT[i]);
    }
    // Period k runs from time k to time k + 1; the pumping is the period before.
    p.PumpingStart = times[static_cast<std::size_t>(k) - 1];
    p.ShutInStart = times[static_cast<std::size_t>(k)];
    p.PeriodTimes = times;
    p.PeriodRates = a.FlowPeriods.Value;
    return p;
}

std::string TMicroInjectionMessage::Text(const std::string& language) const {
    std::string text = GetMessageText(Key, language);
    if (!Reason.empty()) {
        text += (text.empty() ? "" : "\n") + Reason;
    }
    return text;
}

// ---- Shared.

TMicroInjectionWindow::TMicroInjectionWindow(TDocumentSession& session) : Session_(session) {}

const TMInjectOutRecord* TMicroInjectionWindow::Results() const {
    return State_ ? &State_->Results() : nullptr;
}

const TMicroInjectionRecord* TMicroInjectionWindow::Params() const {
    return State_ ? &State_->Params() : nullptr;
}

bool TMicroInjectionWindow::LoadPeriod() {
    TDataManager* document = Session_.DataManager();
    State_.reset();
    Period_.reset();
    if (!document) {
        return false;
    }
    State_.emplace(document->BaseData);
    Period_ = ReadMicroInjectionPeriod(*document);
    return Period_.has_value();
}

bool TMicroInjectionWindow::Request(const std::function<bool(TdmModel&, std::string&)>& work,
                                    const std::string& failureKey) {
    TdmModel* model = Model ? Model : TdmModel::Instance();
    std::string error;
    bool ok = false;
    if (model && State_ && Period_) {
        const auto job = [&] { return ok = work(*model, error); };
        Run ? Run(job) : job();
    } else {
        error = "the Python bridge is not running";
    }
    if (!ok && Tell) {
        Tell({failureKey, error});
    }
    return ok;
}

void TMicroInjectionWindow::Modified() {
    Session_.SetModified(true);
}

void TMicroInjectionWindow::FileResults(int method,
                                        const std::vector<std::pair<std::string, double>>& values) {
    TDataManager* document = Session_.DataManager();
    // Only a changed analysis is filed: opening a window on a saved document
    // leaves the document as it was.
    if (!document || !document->DocumentFile || !Session_.IsModified()) {
        return;
    }
    SaveMethodResults(*document->DocumentFile, method, values,
                      Session_.CurrentState.CurrentLanguageName);
}

void TGFunctionPresenter::FileClosure() {
    const TMInjectOutRecord& r = State_->Results();
    if (!(r.Closure.tc > 0)) {
        return;
    }
    FileResults(ClosureAnalMethTypeId, {{"80.1", r.Closure.tc / 60},
                                        {"80.2", r.Gc},
                                        {"80.3", r.Closure.pC},
                                        {"80.4", r.Closure.pISP},
                                        {"80.5", r.pstar}});
}

// ---- Injection segment.

bool TInjectionSegmentPresenter::Load() {
    Fitted_ = false;
    if (!LoadPeriod()) {
        Band.SetPoints({});
        return false;
    }
    const TMicroInjectionRecord& stored = State_->Params();
    if (stored.fBool) {
        Inputs = {stored.V, stored.tp, stored.h,  stored.hf,    stored.n,     stored.v1,
                  stored.E, stored.a,  stored.Ka, stored.alpha, stored.fmodel};
    } else {
        ProposeInjection(Period_->PeriodTimes, Period_->PeriodRates, Period_->Period, Inputs.V,
                         Inputs.tp);
    }
    Band.OnRangeChanged = [this](int first, int last) { Refit(first, last); };
    Band.SetPoints({Period_->DT.begin() + 1, Period_->DT.end()});
    // The stored segment, by the points its two times name.
    const TSlopeRecord& s = State_->Slopes();
    if (s.InJStart > 0 && s.InJEnd > 0) {
        const int i1 = StoredPoint(Band.Points(), s.InJStart);
        const int i2 = StoredPoint(Band.Points(), s.InJEnd);
        Restoring_ = true;
        Band.SetRange(std::min(i1, i2), std::max(i1, i2));
        Restoring_ = false;
    }
    return true;
}

void TInjectionSegmentPresenter::Refit(int first, int last) {
    // Series point i is period point i + 1.
    Fit_ = FitPowerLaw(Period_->DT, Period_->DP, Period_->Count, first + 1, last + 1);
    Fitted_ = true;
    // The segment as it stands now (after a drag too) is what the document keeps;
    // one put back from the document is kept as it was stored.
    TSlopeRecord& s = State_->Slopes();
    if (!Restoring_ && (s.InJStart != Band.StartX() || s.InJEnd != Band.EndX())) {
        s.InJStart = Band.StartX();
        s.InJEnd = Band.EndX();
        Modified();
    }
    if (OnFitted) {
        OnFitted();
    }
}

void TInjectionSegmentPresenter::DeleteSegment() {
    Band.Restore();
    Fitted_ = false;
    if (OnFitted) {
        OnFitted();
    }
}

std::string TInjectionSegmentPresenter::FitNote(const std::string& language) const {
    if (!Fitted_) {
        return {};
    }
    return NoteOf({{"斜率         ：m = ", "Slope         : m = ", Fit_.m, " MPa/c"},
                   {"截距         ：b = ", "Intercept     : b = ", Fit_.b, ""}},
                  language);
}

bool TInjectionSegmentPresenter::Compute(const TInjectionInputs& inputs) {
    if (!State_ || !Period_) {
        return false;
    }
    std::vector<TInjectionCheck> refused =
        CheckInjectionInputs(inputs, Period_->FirstPointMinutes());
    if (!refused.empty()) {
        if (Tell) {
            Tell({InjectionCheckKey(refused.front()), {}});
        }
        return false;
    }
    Inputs = inputs;
    const TMicroInjectionPoints points = Period_->Points();
    const double first = Period_->FirstPointMinutes();
    const bool ok = Request(
        [&](TdmModel& dm, std::string& error) {
            return State_->Compute(dm, points, inputs, first, nullptr, &error);
        },
        "message4459");
    Modified(); // the inputs are stored, and fBool follows the outcome
    if (ok && Tell) {
        Tell({"message4458", {}});
    }
    return ok;
}

void TInjectionSegmentPresenter::LoadDefaults(const TDefaultValues& defaults) {
    if (Period_) {
        ProposeInjection(Period_->PeriodTimes, Period_->PeriodRates, Period_->Period, Inputs.V,
                         Inputs.tp);
    }
    LoadInjectionDefaults(defaults, Inputs);
}

void TInjectionSegmentPresenter::SaveDefaults(TDefaultValues& defaults,
                                              const TInjectionInputs& inputs) const {
    SaveInjectionDefaults(defaults, inputs);
}

// ---- G-function.

TPoint2 ClipSlopeLine(double X, double Y, double xmin, double xmax, double ymin, double ymax,
                      double pstar) {
    const auto onY = [&](double y) { return TPoint2{y / pstar, y}; };
    const auto onX = [&](double x) { return TPoint2{x, pstar * x}; };
    if (X > xmax) {
        if (Y < ymin) {
            return xmax < ymin / pstar ? onX(xmax) : onY(ymin);
        }
        if (Y > ymax) {
            return xmax < ymax / pstar ? onX(xmax) : onY(ymax);
        }
        return onX(xmax);
    }
    if (X < xmin) {
        if (Y < ymin) {
            return xmin <= ymin / pstar ? onY(ymin) : onX(xmin);
        }
        if (Y > ymax) {
            return xmin <= ymax / pstar ? onY(ymax) : onX(xmin);
        }
        return onX(xmin);
    }
    if (Y < ymin) {
        return onY(ymin);
    }
    if (Y > ymax) {
        return onY(ymax);
    }
    return {X, Y};
}

bool TGFunctionPresenter::Load() {
    Ready_ = false;
    if (!LoadPeriod() || !State_->Params().fBool) {
        return false;
    }
    const TMicroInjectionPoints points = Period_->Points();
    Request(
        [&](TdmModel& dm, std::string& error) {
            if (!State_->Results().Rebuilt) {
                return State_->EnsureRebuilt(dm, points, &error);
            }
            return State_->RequestClosureFromGc(dm, points, State_->Results().Gc, &error) &&
                   State_->RequestAfterClosure(dm, points, &error);
        },
        "message4461");
    // Plots stand on what the G-function request gave, even when a later request
    // of the batch failed.
    Ready_ = !State_->Results().GFunction.newG.empty();
    if (Ready_) {
        FileClosure();
    }
    return Ready_;
}

TClosureLines TGFunctionPresenter::ClosureLines() const {
    TClosureLines lines;
    if (!State_ || !Period_) {
        return lines;
    }
    const double tc = State_->Results().Closure.tc;
    lines.G = State_->Results().Gc;
    lines.LogLogHours = Period_->ShutInHours(tc);
    lines.RootMinutes = std::sqrt(std::max(tc, 0.0));
    return lines;
}

bool TGFunctionPresenter::DropClosure(TClosurePlot plot, double x) {
    if (!Ready_) {
        return false;
    }
    const TMicroInjectionPoints points = Period_->Points();
    const bool ok = Request(
        [&](TdmModel& dm, std::string& error) {
            const bool closure =
                plot == TClosurePlot::GFunction
                    ? State_->RequestClosureFromGc(dm, points, x, &error)
                    : State_->RequestClosureFromTime(
                          dm, points, plot == TClosurePlot::LogLog ? Period_->Minutes(x) : x * x,
                          &error);
            return closure && State_->RequestAfterClosure(dm, points, &error);
        },
        "message4461");
    if (ok) {
        Modified();
        FileClosure();
    }
    return ok;
}

TPoint2 TGFunctionPresenter::SlopeLineEnd() const {
    if (!State_) {
        return {};
    }
    const TMicroInjectionRecord& params = State_->Params();
    const TMInjectOutRecord& results = State_->Results();
    double y = params.y;
    if (y <= 0) {
        const std::vector<double>& g = results.GFunction.neg_GdpdG;
        y = g.empty() ? 0.0 : *std::max_element(g.begin(), g.end());
    }
    const double pstar = params.pstar > 0 ? params.pstar : results.pstar;
    return pstar > 0 ? TPoint2{y / pstar, y} : TPoint2{};
}

bool TGFunctionPresenter::DropSlopeEnd(double x, double y) {
    if (!Ready_ || !(x > 0) || !(y > 0)) {
        return false;
    }
    State_->SetSlopeLine(y, y / x);
    const TMicroInjectionPoints points = Period_->Points();
    const bool ok = Request(
        [&](TdmModel& dm, std::string& error) {
            return State_->RequestClosureFromGc(dm, points, State_->Results().Gc, &error);
        },
        "message4461");
    Modified();
    if (ok) {
        FileClosure();
    }
    return ok;
}

std::string TGFunctionPresenter::ClosureNote(const std::string& language) const {
    if (!Ready_) {
        return {};
    }
    const TMInjectOutRecord& r = State_->Results();
    return NoteOf(
        {{"      注入时间(tp)         ：", "  Pumping time (tp): ", State_->Params().tp, " min"},
         {"      闭合系数(Gc)         ：", "     Closure G (Gc): ", r.Gc, ""},
         {"    闭合点压力(Pc)         ：", "Closure pressure (Pc): ", r.Closure.pC, " MPa"},
         {"关井瞬间压力(ISIP)         ：", "   Shut-in pressure (ISIP): ", r.Closure.pISP, " MPa"},
         {"G函数斜率(G-slope)         ：", "   G-function slope (p*): ", r.pstar, " MPa"}},
        language);
}

// ---- After closure.

bool TAfterClosurePresenter::Load() {
    Ready_ = false;
    HasFracture_ = false;
    Linear_ = Radial_ = {};
    Linear.OnRangeChanged = [this](int first, int last) { Refit(true, first, last); };
    Radial.OnRangeChanged = [this](int first, int last) { Refit(false, first, last); };
    if (!LoadPeriod() || !State_->Params().fBool) {
        Linear.SetPoints({});
        Radial.SetPoints({});
        return false;
    }
    const TMicroInjectionPoints points = Period_->Points();
    if (!State_->Results().Rebuilt) {
        Request([&](TdmModel& dm,
                    std::string& error) { return State_->EnsureRebuilt(dm, points, &error); },
                "message4461");
    }
    const TFracPressureACAResult& a = State_->Results().AfterClosure;
    if (a.Lt.empty() || a.Lt.size() != a.Rt.size() || a.Lt.size() != a.p.size()) {
        Linear.SetPoints({});
        Radial.SetPoints({});
        return false;
    }
    // The after-closure points are the period's points later than tc, in order.
    const double tc = State_->Results().Closure.tc;
    FirstPoint_ = Period_->Count + 1;
    for (int j = 1; j <= Period_->Count; ++j) {
        if ((Period_->T[static_cast<std::size_t>(j)] - Period_->PumpingStart) * 60 > tc) {
            FirstPoint_ = j;
            break;
        }
    }
    Ready_ = true;
    Linear.SetPoints(a.Lt);
    Radial.SetPoints(a.Rt);
    // The stored segments, each by the points its two values name (the pair put
    // in order when the end lies before the start).
    const TSlopeRecord s = State_->Slopes();
    Restoring_ = true;
    for (auto [band, start, end] :
         {std::tuple{&Linear, s.LtStart, s.LtEnd}, std::tuple{&Radial, s.RtStart, s.RtEnd}}) {
        const int i1 = StoredPoint(band->Points(), start);
        const int i2 = StoredPoint(band->Points(), end);
        if (i1 >= 0 && i2 >= 0) {
            band->SetRange(std::min(i1, i2), std::max(i1, i2));
        }
    }
    Restoring_ = false;
    if (Linear_.Fitted && Radial_.Fitted) {
        RequestFracture();
    }
    if (OnChanged) {
        OnChanged();
    }
    return true;
}

double TAfterClosurePresenter::PointMinutes(int i) const {
    const auto j = static_cast<std::size_t>(FirstPoint_ + i);
    return j < Period_->T.size() ? (Period_->T[j] - Period_->PumpingStart) * 60
                                 : std::numeric_limits<double>::quiet_NaN();
}

void TAfterClosurePresenter::Refit(bool linear, int first, int last) {
    TBandSelection& band = linear ? Linear : Radial;
    TAfterClosureLine& line = linear ? Linear_ : Radial_;
    const TFracPressureACAResult& a = State_->Results().AfterClosure;
    line = {};
    line.Fitted = FitLine(linear ? a.Lt : a.Rt, a.p, first, last, line.Slope, line.Intercept);
    line.StartMinutes = PointMinutes(first);
    line.EndMinutes = PointMinutes(last);
    TSlopeRecord& s = State_->Slopes();
    double& start = linear ? s.LtStart : s.RtStart;
    double& end = linear ? s.LtEnd : s.RtEnd;
    if (!Restoring_ && (start != band.StartX() || end != band.EndX())) {
        start = band.StartX();
        end = band.EndX();
        Modified();
    }
    if (!Restoring_) {
        if (Linear_.Fitted && Radial_.Fitted) {
            RequestFracture();
        }
        if (OnChanged) {
            OnChanged();
        }
    }
}

void TAfterClosurePresenter::RequestFracture() {
    const TWellDataRecord& well = Session_.AnalysisParams;
    const double mL = Linear_.Slope, mR = Radial_.Slope;
    HasFracture_ = Request(
        [&](TdmModel& dm, std::string& error) {
            return State_->RequestFracture(dm, well.Ct(), well.phi(), well.mu(), mL, mR, &error);
        },
        "message4462");
    // The permeabilities come in mD; the document keeps um2.
    constexpr double kUm2PerMd = 9.869233e-4;
    const TFracPressureACAFracture& f = State_->Results().Fracture;
    if (HasFracture_) {
        FileResults(AfterClosureAnalMethTypeId, {{"80.6", f.Lf},
                                                 {"80.7", f.wf},
                                                 {"80.8", f.Lk * kUm2PerMd},
                                                 {"80.9", f.Rk * kUm2PerMd}});
    } else {
        FileResults(AfterClosureAnalMethTypeId, {});
    }
}

void TAfterClosurePresenter::DeleteSegment(bool linear) {
    (linear ? Linear : Radial).Restore();
    (linear ? Linear_ : Radial_) = {};
    HasFracture_ = false;
    // A segment gone takes the fracture results with it.
    Modified();
    FileResults(AfterClosureAnalMethTypeId, {});
    if (OnChanged) {
        OnChanged();
    }
}

std::string TAfterClosurePresenter::SlopeNote(const std::string& language) const {
    std::string note;
    if (Linear_.Fitted) {
        note = NoteOf({{"线性图斜率         ：mL = ", "Linear slope         : mL = ", Linear_.Slope,
                        " MPa/c"}},
                      language);
    }
    if (Radial_.Fitted) {
        note +=
            (note.empty() ? "" : "\n") +
            NoteOf({{"径向图斜率         ：mR = ", "Radial slope         : mR = ", Radial_.Slope,
                     " MPa/c"}},
                   language);
    }
    return note;
}

std::string TAfterClosurePresenter::ResultNote(const std::string& language) const {
    if (!HasFracture_) {
        return {};
    }
    const TFracPressureACAFracture& f = State_->Results().Fracture;
    const double mu = Session_.AnalysisParams.mu();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return NoteOf(
        {{" 线性开始时间         ：", " Linear start time         : ", Linear_.StartMinutes,
          " min"},
         {" 线性结束时间         ：", " Linear end time         : ", Linear_.EndMinutes, " min"},
         {" 径向开始时间         ：", " Radial start time         : ", Radial_.StartMinutes,
          " min"},
         {"线性渗透率(k)         ：", "Linear permeability (k)         : ", f.Lk, " mD"},
         {"线性流度(k/u)         ：", "Linear mobility (k/u)         : ", mu > 0 ? f.Lk / mu : nan,
          " mD/(mPa·s)"},
         {"径向渗透率(k)         ：", "Radial permeability (k)         : ", f.Rk, " mD"},
         {"径向流度(k/u)         ：", "Radial mobility (k/u)         : ", mu > 0 ? f.Rk / mu : nan,
          " mD/(mPa·s)"},
         {" 裂缝宽度(wf)         ：", " Fracture width (wf)         : ", f.wf, " m"},
         {" 闭合裂缝(Lf)         ：", " Closed fracture (Lf)         : ", f.Lf, " m"}},
        language);
}

} // namespace tavix
