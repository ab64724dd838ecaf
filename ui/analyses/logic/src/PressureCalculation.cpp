#include "tavix/analyses/PressureCalculation.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/StraightLine.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/Superposition.h"
#include "tavix/model/Units.h"
#include "tavix/model/WellData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace tavix {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// The chart ids results are filed under: the Cartesian and the semi-log plot.
constexpr int CartesianChartTypeId = 2;
constexpr int SemilogChartTypeId = 8;
constexpr const char* RangeStartCode = "71.1";
constexpr const char* RangeEndCode = "71.2";

double At(const TaryDouble& a, int i) {
    return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : NoValue;
}

std::string Number(double x) {
    return std::isfinite(x) ? FormatNumber(4, x) : std::string("—");
}

// The build-up rate per hour, to six significant digits.
std::string QuotedRate(double perHour) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", perHour);
    return text;
}

void Save(TAbstractTavixFile& file, const char* code, double value, int chart, int method) {
    if (!std::isfinite(value))
        return;
    TParam param(code);
    param.Value = value;
    param.Selected = true;
    SaveResultParam(file, param, chart, 0, method);
}

} // namespace

bool BuildTwoRateModelCurves(TModel& model, const TWellDataRecord& well,
                             const TaryDouble& rateTimes, const TaryDouble& rates, int rateCount,
                             int period, const TaryDouble& times, const TaryDouble& pressures,
                             int n, TTwoRateCurves& curves) {
    curves = {};
    try {
        rateCount = std::min({rateCount, static_cast<int>(rateTimes.size()) - 1,
                              static_cast<int>(rates.size()) - 1});
        if (rateCount < 2 || n < 2 || model.Params.Empty() || !(model.Params[0].Value > 0)) {
            curves.Problem = "no model permeability or rate history";
            return false;
        }
        // The rate history from the first change, with the analysed period shut in.
        TTestDataRecord history;
        history.Count = rateCount;
        history.Time.assign(static_cast<size_t>(rateCount) + 1, 0.0);
        history.Value.assign(history.Time.size(), 0.0);
        const double origin = rateTimes[1];
        for (int j = 1; j <= rateCount; ++j) {
            history.Time[static_cast<size_t>(j)] = rateTimes[static_cast<size_t>(j)] - origin;
            history.Value[static_cast<size_t>(j)] = rates[static_cast<size_t>(j)];
        }
        const auto shut = static_cast<size_t>(period) + 1;
        if (period >= 0 && shut < history.Value.size())
            history.Value[shut] = 0;
        model.ToDimensionless(well);
        const double b = model.PressureFactor(well), c = model.TimeFactor(well);
        if (!std::isfinite(b) || !std::isfinite(c) || b == 0 || c <= 0) {
            curves.Problem = "no pressure or time factor";
            return false;
        }
        TaryDouble pD(static_cast<size_t>(n) + 1, 0.0);
        curves.Time.assign(pD.size(), 0.0);
        curves.Pressure.assign(pD.size(), 0.0);
        for (int i = 1; i <= n; ++i) {
            curves.Time[static_cast<size_t>(i)] = At(times, i) - origin;
        }
        const std::vector<double> drops = SuperposeRateHistory(
            model, well, history, std::span<const double>(curves.Time).subspan(1));
        for (int i = 1; i <= n; ++i) {
            pD[static_cast<size_t>(i)] = drops[static_cast<size_t>(i) - 1];
            if (!std::isfinite(pD[static_cast<size_t>(i)])) {
                curves.Problem = "the model response is not a number";
                return false;
            }
        }
        // The model pressure meets the period's first measured pressure.
        const double pe = pD[1] / b + At(pressures, 1);
        curves.Dt.assign(pD.size(), 0.0);
        curves.Dp.assign(pD.size(), 0.0);
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<size_t>(i);
            curves.Pressure[k] = pe - pD[k] / b;
            curves.Dt[k] = curves.Time[k] - curves.Time[1];
            curves.Dp[k] = std::fabs(pD[k] - pD[1]) / b;
        }
        // The first point is the curves' origin (Δt = 0, Δp = 0): kept where it
        // is, the logarithmic plot leaves it off, and the derivative is taken
        // over the points after it (on the logarithmic scale the origin is no
        // neighbour of the second point).
        curves.Derivative.assign(pD.size(), 0.0);
        if (n >= 2) {
            const TaryDouble dt(curves.Dt.begin() + 1, curves.Dt.end());
            const TaryDouble dp(curves.Dp.begin() + 1, curves.Dp.end());
            const TaryDouble d = LogDerivative(n - 1, dt, dp);
            for (int i = 2; i <= n && static_cast<size_t>(i - 1) < d.size(); ++i)
                curves.Derivative[static_cast<size_t>(i)] = d[static_cast<size_t>(i - 1)];
        }
        return true;
    } catch (const std::exception& e) {
        curves = {};
        curves.Problem = e.what();
        return false;
    }
}

TPressureCalculatePresenter::TPressureCalculatePresenter(TDocumentSession& session,
                                                         std::filesystem::path settingsFile,
                                                         std::string language, bool modelMatched)
    : Session_(session), SettingsFile_(std::move(settingsFile)), Language_(std::move(language)),
      ModelMatched_(modelMatched) {
    // Read once, when the window opens.
    Settings = LoadPressureCalcSettings(SettingsFile_, Language_);
    Band.OnRangeChanged = [this](int first, int last) { Evaluate(first, last); };
    Band.OnCleared = [this] {
        HasResult_ = false;
        LineFit_ = {};
        SemilogSlots_.clear();
        if (TDataManager* d = Session_.DataManager()) {
            d->DocumentFile->DeleteResultParamsOfMethod(PressureAnalysisMethodId(MethodTag_));
            Session_.SetModified(true);
        }
        if (OnCleared)
            OnCleared();
    };
}

void TPressureCalculatePresenter::Report(const std::string& key, const std::string& extra) {
    Problem = GetMessageText(key, Language_) + extra;
}

int TPressureCalculatePresenter::FluidKind() const {
    const TDataManager* d = Session_.DataManager();
    return d ? d->FluidKind() : 0;
}

bool TPressureCalculatePresenter::Load() {
    Problem.clear();
    LogLogX.clear();
    LogLogY.clear();
    LogLogDerivativeY.clear();
    LogLogRecordPoints.clear();
    SemilogX.clear();
    SemilogY.clear();
    TDataManager* d = Session_.DataManager();
    if (!d || d->AnalysisData.PeriodData.Count < 2)
        return false;
    const TAnalysisDataManager& a = d->AnalysisData;
    const TData& r = a.PeriodData;
    const int n = r.Count;
    const int period = a.PeriodId;
    const TTestDataRecord& periods = a.FlowPeriods;
    const auto rateRow = static_cast<size_t>(std::max(period, 0)) + 1;
    IsTwoRate_ = period >= 0 && rateRow < periods.Value.size() &&
                 static_cast<int>(rateRow) <= periods.Count && periods.Value[rateRow] != 0;
    const TTestDataRecord& h = a.PressureHistory;

    TaryDouble x, y, dy, sx, sy;
    if (IsTwoRate_) {
        if (!ModelMatched_ || !Session_.CurrentModel) {
            Problem = "是二流量数据，请先进行拟合！";
            return false;
        }
        TTwoRateCurves c;
        if (!BuildTwoRateModelCurves(*Session_.CurrentModel, Session_.AnalysisParams, periods.Time,
                                     periods.Value, periods.Count, period, r.T, r.P, n, c)) {
            Report("message4474", c.Problem);
            return false;
        }
        x = c.Dt;
        y = c.Dp;
        dy = c.Derivative;
        // The semi-log plot shows the model's pressures, the line of the
        // semi-log method is fitted to them and its axis reads "p".
        sx = c.Dt;
        sy = c.Pressure;
        Dt_ = c.Dt;
        P_ = c.Pressure;
    } else {
        x = r.COORDDT;
        y = r.COORDDP;
        dy = r.DPDT_DT;
        sx = r.BDSDT;
        sy = r.P;
        Dt_ = r.DT;
        // The measured pressure at each time of the period, also when the
        // analysis works on pseudo-pressure.
        P_ = PeriodPressuresFromHistory(r.T, n, h.Time, h.Value, h.Count);
    }
    N_ = n;
    // The Muskat trial pressure starts at, and never lies below, the largest
    // pressure of the buildup it is tried on: the history's largest (the
    // initial pressure of a record that starts at rest) kept it above the
    // average pressure of any reservoir the test had drawn down.
    Pmax_ = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= n; ++i)
        if (std::isfinite(At(P_, i)))
            Pmax_ = std::max(Pmax_, At(P_, i));
    if (!std::isfinite(Pmax_))
        Pmax_ = 0;
    MuskatPavg_ = Pmax_;
    for (int i = 1; i <= n; ++i) {
        const double xi = At(x, i), yi = At(y, i);
        if (std::isfinite(xi) && std::isfinite(yi) && xi > 0 && yi > 0) {
            LogLogX.push_back(xi);
            LogLogY.push_back(yi);
            LogLogDerivativeY.push_back(At(dy, i));
            LogLogRecordPoints.push_back(i);
        }
        const double s = At(sx, i), p = At(sy, i);
        if (std::isfinite(s) && std::isfinite(p) && s > 0) {
            SemilogX.push_back(s);
            SemilogY.push_back(p);
        }
    }
    SetMethod(MethodTag_);
    return true;
}

int TPressureCalculatePresenter::RecordPoint(int point) const {
    return point >= 0 && static_cast<size_t>(point) < LogLogRecordPoints.size()
               ? LogLogRecordPoints[static_cast<size_t>(point)]
               : point + 1;
}

void TPressureCalculatePresenter::SetMethod(int tag) {
    if (PressureAnalysisMethodId(tag) == 0)
        return;
    MethodTag_ = tag;
    HasResult_ = false;
    LineFit_ = {};
    SemilogSlots_.clear();
    if (tag == PressureMethodMuskat)
        RestoreMuskatPavg();
    Cartesian_ = BuildMethodPoints(tag == PressureMethodSemilog ? PressureMethodHu : tag, Dt_, P_,
                                   N_, Settings.bValue, MuskatPavg_);
    HasResult_ = tag == PressureMethodMuskat && MuskatFiled_;
    // Each method has its own band: the one of the method before goes (its
    // results stay filed).
    Band.SetPoints({});
    Band.SetPoints(LogLogX);
    if (tag != PressureMethodMuskat)
        RestoreRange();
}

void TPressureCalculatePresenter::RestoreMuskatPavg() {
    // The Pavg the document keeps, as the other methods' ranges are put back:
    // choosing the method shows it again and files nothing.
    MuskatFiled_ = false;
    MuskatPavg_ = Pmax_;
    TDataManager* d = Session_.DataManager();
    TResultParamRecord filed;
    if (d && d->DocumentFile->ReadResultParam("17.7", CartesianChartTypeId, 0, 86, filed) &&
        std::isfinite(filed.ParamResult) && filed.ParamResult >= Pmax_) {
        MuskatPavg_ = filed.ParamResult;
        MuskatFiled_ = true;
    }
}

void TPressureCalculatePresenter::RestoreRange() {
    TDataManager* d = Session_.DataManager();
    if (!d)
        return;
    const int method = PressureAnalysisMethodId(MethodTag_);
    TParam start(RangeStartCode), end(RangeEndCode);
    TAbstractTavixFile& file = *d->DocumentFile;
    const std::string& unit = Session_.CurrentState.CurrentUnitName;
    if (!LoadResultParam(file, RangeStartCode, CartesianChartTypeId, 0, method, start, unit) ||
        !LoadResultParam(file, RangeEndCode, CartesianChartTypeId, 0, method, end, unit) ||
        !std::isfinite(start.Value) || !std::isfinite(end.Value)) // a range stored without a value
        return;
    const auto pointOf = [this](double recordPoint) {
        const auto it = std::find(LogLogRecordPoints.begin(), LogLogRecordPoints.end(),
                                  static_cast<int>(std::lround(recordPoint)));
        return it == LogLogRecordPoints.end() ? -1
                                              : static_cast<int>(it - LogLogRecordPoints.begin());
    };
    // Put back and evaluated again, without filing what is already filed.
    Restoring_ = true;
    Band.SetRange(pointOf(start.Value), pointOf(end.Value));
    Restoring_ = false;
}

void TPressureCalculatePresenter::Evaluate(int first, int last) {
    Problem.clear();
    const int i1 = RecordPoint(first), i2 = RecordPoint(last);
    if (MethodTag_ == PressureMethodSemilog)
        EvaluateSemilog(i1, i2);
    else if (MethodTag_ != PressureMethodMuskat)
        EvaluateCartesian(i1, i2);
    if (!Restoring_ && HasResult_)
        StoreRange(PressureAnalysisMethodId(MethodTag_), i1, i2);
    if (OnEvaluated)
        OnEvaluated();
}

void TPressureCalculatePresenter::EvaluateCartesian(int first, int last) {
    LineFit_ = FitCartesianRange(Cartesian_, first, last);
    HasResult_ = LineFit_.Fitted;
    if (!LineFit_.Problem.empty())
        Report(LineFit_.Problem);
    TDataManager* d = Session_.DataManager();
    if (Restoring_ || !d || !LineFit_.Fitted)
        return;
    TAbstractTavixFile& file = *d->DocumentFile;
    const int method = PressureAnalysisMethodId(MethodTag_);
    file.DeleteResultParamsOfMethod(method);
    Save(file, "17.15", LineFit_.Slope, CartesianChartTypeId, method);
    Save(file, "37.20", LineFit_.Extrapolated, CartesianChartTypeId, method);
    Save(file, "17.11", LineFit_.EndPressure, CartesianChartTypeId, method);
}

void TPressureCalculatePresenter::EvaluateSemilog(int first, int last) {
    TDataManager* d = Session_.DataManager();
    if (!d)
        return;
    const TData& r = d->AnalysisData.PeriodData;
    const bool twoRate = IsTwoRate_;
    // The semi-log plot's points: the record's, or the model's for a two-rate test.
    TaryDouble x{0.0}, p{0.0};
    if (twoRate) {
        x = Dt_;
        p = P_;
    } else {
        x = r.BDSDT;
        p = r.P;
    }
    double m = 0, b = 0;
    if (!FitSemilogLine(x, p, first, last, m, b)) {
        HasResult_ = false;
        SemilogSlots_.clear();
        Report("message4471");
        return;
    }
    const TWellDataRecord& w = Session_.AnalysisParams;
    TSemilogInputs in;
    in.Slope = m;
    in.Intercept = b;
    const double change = std::fabs(w[WellDataRateChange]);
    const double q = change > 0 ? change : std::fabs(w[wdQ]);
    in.Permeability =
        q > 0 && w[wdB] > 0 && w[wdH] > 0 ? SemilogKh(q, w[wdB], m) * w[wdMu] / w[wdH] : NoValue;
    in.Porosity = w[wdPhi];
    in.Viscosity = w[wdMu];
    in.Compressibility = w[wdCt];
    in.Area = w[WellDataIndex::Area];
    in.Thickness = w[wdH];
    in.Rate = q;
    in.ShapeFactor = w[WellDataIndex::ShapeFactor];
    in.RecoveryRate = Settings.RmdpValue != 0 ? Settings.RmdpValue : 0.01;
    in.EndTime = At(x, last);
    SemilogSlope_ = m;
    SemilogIntercept_ = b;
    const bool water = FluidKind() == 1;
    SemilogSlots_ = SemilogSlots(water, in, At(p, r.Count));
    HasResult_ = true;
    if (!(m > 0)) {
        // A falling line is no buildup's: no average pressure.
        for (TSemilogSlot& s : SemilogSlots_)
            if (!s.IsSlope && s.Code != "17.14" && s.Code != "17.11")
                s.Value = NoValue;
        Report("message4470");
    } else if (!(in.Compressibility > 0 && in.Thickness > 0 && in.Porosity > 0)) {
        Report("message4473");
    }
    // Pseudo-pressure results are shown and filed as pressures; the slope keeps
    // its unit.
    for (TSemilogSlot& s : SemilogSlots_)
        if (!s.IsSlope && std::isfinite(s.Value))
            s.Value = FromPseudoPressureValue(&d->BaseData, s.Code, s.Value);
    if (Restoring_)
        return;
    TAbstractTavixFile& file = *d->DocumentFile;
    file.DeleteResultParamsOfMethod(81);
    const std::vector<bool>& checks = Settings.Checks(FluidKind());
    for (const TSemilogSlot& s : SemilogSlots_)
        if (static_cast<size_t>(s.Node) < checks.size() && checks[static_cast<size_t>(s.Node)])
            Save(file, s.Code.c_str(), s.Value, SemilogChartTypeId, 81);
}

void TPressureCalculatePresenter::StoreRange(int method, int first, int last) {
    TDataManager* d = Session_.DataManager();
    if (!d)
        return;
    Save(*d->DocumentFile, RangeStartCode, first, CartesianChartTypeId, method);
    Save(*d->DocumentFile, RangeEndCode, last, CartesianChartTypeId, method);
    Session_.SetModified(true);
}

// A pressure (MPa) of a note in the unit system's pressure, with its label and
// what follows it ("/c", "/d").
std::string TPressureCalculatePresenter::PressureText(double mpa, const char* per) const {
    const TParamUnitRecord unit = UnitOf("2.8", Session_.CurrentState.CurrentUnitName);
    return Number(Show(unit, mpa).Value()) + "  " +
           (unit.UnitLabel.empty() ? std::string("MPa") : unit.UnitLabel) + per;
}

std::string TPressureCalculatePresenter::CartesianNote() const {
    if (MethodTag_ == PressureMethodMuskat) {
        const TParamUnitRecord unit = UnitOf("2.8", Session_.CurrentState.CurrentUnitName);
        return "Pavg = " + FormatNumber(4, Show(unit, MuskatPavg_).Value()) + " " +
               (unit.UnitLabel.empty() ? std::string("MPa") : unit.UnitLabel);
    }
    if (!LineFit_.Fitted)
        return {};
    return GetMessageText("message4481", Language_) + PressureText(LineFit_.Slope, "/c") + "\n" +
           GetMessageText("message4482", Language_) + PressureText(LineFit_.EndPressure, "") +
           "\n" + GetMessageText("message4483", Language_) +
           PressureText(LineFit_.Extrapolated, "");
}

std::string TPressureCalculatePresenter::SemilogNote() const {
    if (MethodTag_ != PressureMethodSemilog || SemilogSlots_.empty())
        return {};
    std::string text = GetMessageText("message245", Language_);
    const std::vector<bool>& checks = Settings.Checks(FluidKind());
    const double rmdp = Settings.RmdpValue != 0 ? Settings.RmdpValue : 0.01;
    for (const TSemilogSlot& s : SemilogSlots_) {
        if (static_cast<size_t>(s.Node) >= checks.size() || !checks[static_cast<size_t>(s.Node)])
            continue;
        if (s.LineKey == "message2492") {
            const TParamUnitRecord unit = UnitOf("2.8", Session_.CurrentState.CurrentUnitName);
            text += "\n" + GetMessageText("message2492", Language_) + "(" +
                    GetMessageText("message2491", Language_) +
                    QuotedRate(Show(unit, rmdp / 24).Value()) +
                    (unit.UnitLabel.empty() ? std::string("MPa") : unit.UnitLabel) +
                    "/h) : Pr = " + PressureText(s.Value, "");
            continue;
        }
        text += "\n" + GetMessageText(s.LineKey, Language_) + " = " +
                PressureText(s.Value, s.IsSlope ? "/c" : "");
    }
    return text;
}

bool TPressureCalculatePresenter::SemilogBandX(double& start, double& end) const {
    const TDataManager* d = Session_.DataManager();
    if (!d || Band.State() != TBandSelection::TState::Complete)
        return false;
    const TaryDouble& x = IsTwoRate_ ? Dt_ : d->AnalysisData.PeriodData.BDSDT;
    start = At(x, RecordPoint(Band.First()));
    end = At(x, RecordPoint(Band.Last()));
    return std::isfinite(start) && std::isfinite(end);
}

std::string TPressureCalculatePresenter::PickRange(const std::vector<int>& recordPoints) {
    if (recordPoints.empty())
        return "message244";
    if (MethodTag_ == PressureMethodSemilog || MethodTag_ == PressureMethodMuskat)
        return "message4471";
    const auto [low, high] = std::minmax_element(recordPoints.begin(), recordPoints.end());
    int first = -1, last = -1;
    for (size_t i = 0; i < LogLogRecordPoints.size(); ++i) {
        if (LogLogRecordPoints[i] == *low)
            first = static_cast<int>(i);
        if (LogLogRecordPoints[i] == *high)
            last = static_cast<int>(i);
    }
    if (first < 0 || last < 0 || first == last)
        return "message4471";
    // A band already there gives way to the picked one.
    if (Band.State() != TBandSelection::TState::None)
        Band.Restore();
    return Band.SetRange(std::min(first, last), std::max(first, last)) ? std::string()
                                                                       : "message4471";
}

void TPressureCalculatePresenter::DeleteSegment() {
    Band.Restore();
}

void TPressureCalculatePresenter::SetMuskatPavg(double pavg) {
    MuskatPavg_ = std::isfinite(pavg) ? std::max(pavg, Pmax_) : Pmax_;
    if (MethodTag_ != PressureMethodMuskat)
        return;
    Cartesian_ = BuildMethodPoints(PressureMethodMuskat, Dt_, P_, N_, Settings.bValue, MuskatPavg_);
    HasResult_ = true;
    MuskatFiled_ = true;
    if (TDataManager* d = Session_.DataManager()) {
        TAbstractTavixFile& file = *d->DocumentFile;
        file.DeleteResultParamsOfMethod(86);
        Save(file, "17.7", MuskatPavg_, CartesianChartTypeId, 86);
        Session_.SetModified(true);
    }
    if (OnEvaluated)
        OnEvaluated();
}

void TPressureCalculatePresenter::SaveSettings() {
    SavePressureCalcSettings(SettingsFile_, Settings);
}

} // namespace tavix
