#include "tavix/analyses/MultiWell.h"
#include "ResultValues.h"

#include "tavix/analyses/ShortTermFit.h"
#include "tavix/core/Derivative.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/Regression.h"
#include "tavix/core/StraightLine.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

using namespace fitvalues;

namespace {

// The rate change into the period drives its pressure change; the record's rate
// when the change is not known; no value without either.
double Rate(const TWellDataRecord& well) {
    const double change = std::fabs(well[WellDataRateChange]);
    const double q = change > 0 ? change : std::fabs(well[wdQ]);
    return q > 0 ? q : NoValue;
}

// The least-squares line through points first..last (series points from 0, record
// points + 1) of x and y that the plot draws: a point whose x or y is not a
// number (the Cartesian abscissa at dt = 0) is not on the plot and not in the
// line. False for fewer than two such points or no line.
bool FitBand(const TaryDouble& x, const TaryDouble& y, int count, int first, int last,
             double& slope, double& intercept, std::string& problem) {
    if (first < 0 || last <= first || last >= count) {
        problem = "message4531";
        return false;
    }
    TaryDouble bx(1, 0.0), by(1, 0.0);
    for (int i = first + 1; i <= last + 1; ++i) {
        if (!std::isfinite(At(x, i)) || !std::isfinite(At(y, i)))
            continue;
        bx.push_back(At(x, i));
        by.push_back(At(y, i));
    }
    if (bx.size() < 3) {
        problem = "message4531";
        return false;
    }
    if (!FitStraightLine(bx, by, 0, slope, intercept) || slope == 0) {
        problem = "message4532";
        return false;
    }
    return true;
}

// The unit code a note's row is shown in (its unit written in the internal
// units), and the rest of its unit text (a pressure's "/h").
struct TNoteUnit {
    const char* Written;
    const char* Code;
    const char* After;
};
constexpr TNoteUnit NoteUnits[] = {{"MPa/cycle", "11.3", ""},  {"MPa/h", "32.2", "/h"},
                                   {"mD.m/mPa.s", "17.5", ""}, {"mD", "17.3", ""},
                                   {"MPa", "32.2", ""},        {"m", "17.17", ""}};

// A row's value in the unit system, with as many decimals as its format gives
// in the internal unit less the digits the unit's factor adds (4 decimals of
// MPa are 2 of psi), and the unit's label.
std::string Shown(const TMultiWellRow& row, const std::string& unitSystem,
                  const std::string& language) {
    if (!std::isfinite(row.Shown)) {
        return "—";
    }
    const size_t start = row.Unit.find_first_not_of(' ');
    const size_t end = row.Unit.find_last_not_of(' ');
    const std::string written =
        start == std::string::npos ? std::string() : row.Unit.substr(start, end - start + 1);
    for (const TNoteUnit& u : NoteUnits) {
        if (written != u.Written) {
            continue;
        }
        const TParamUnitRecord unit = UnitOf(u.Code, unitSystem, language);
        const double factor = std::fabs(unit.UnitFactor);
        const int decimals = std::max(
            0, row.Decimals - static_cast<int>(std::lround(factor > 0 ? std::log10(factor) : 0)));
        const double internal = row.Value;
        return FormatNumber(decimals, Show(unit, internal).Value()) + row.Unit.substr(0, start) +
               ShownUnitLabel(unit.UnitLabel) + u.After + row.Unit.substr(end + 1);
    }
    return FormatNumber(row.Decimals, row.Shown) + UnitLabelInLanguage(row.Unit, language);
}

bool IsRangeCode(const std::string& code) {
    return code.rfind("42.", 0) == 0;
}

} // namespace

TMultiWellPeriod MultiWellPeriod(const TData& record, double startPressure,
                                 bool withProducingTime) {
    TMultiWellPeriod p;
    p.Count = record.Count;
    const auto take = [n = static_cast<size_t>(record.Count) + 1](const TaryDouble& a) {
        TaryDouble out(n, 0.0);
        std::copy_n(a.begin(), std::min(n, a.size()), out.begin());
        return out;
    };
    p.DT = take(record.DT);
    p.P = take(record.P);
    p.X = take(record.COORDDT);
    p.Change = take(record.COORDDP);
    p.Derivative = take(record.DPDT_DT);
    p.SemilogX = take(record.BDSDT);
    p.StartPressure = startPressure;
    p.WithProducingTime = withProducingTime;
    return p;
}

TaryDouble MultiWellCartesianAbscissa(const TMultiWellPeriod& period) {
    TaryDouble x(static_cast<size_t>(period.Count) + 1, 0.0);
    for (int i = 1; i <= period.Count; ++i) {
        const double dt = At(period.DT, i);
        // The drift's derivative on the equivalent time: ml dt^2 / dte.
        x[static_cast<size_t>(i)] = period.WithProducingTime ? dt * dt / At(period.X, i) : dt;
    }
    return x;
}

bool MultiWellPeriodRises(const TMultiWellPeriod& period) {
    // The mean change over the period, which a late drift does not turn round.
    double sum = 0;
    for (int i = 1; i <= period.Count; ++i)
        sum += At(period.P, i) - period.StartPressure;
    return sum >= 0;
}

TMultiWellCartesianFit FitMultiWellCartesian(const TMultiWellPeriod& period,
                                             const TWellDataRecord& well, double area, int first,
                                             int last) {
    TMultiWellCartesianFit fit;
    double ml = 0, d = 0;
    if (!FitBand(MultiWellCartesianAbscissa(period), period.Derivative, period.Count, first, last,
                 ml, d, fit.Problem))
        return fit;
    fit.Fitted = true;
    fit.First = first;
    fit.Last = last;
    fit.Slope = ml;
    fit.Intercept = d;
    const double q = Rate(well);
    const double B = well[wdB], mu = well[wdMu], h = well[wdH];
    fit.MobilityThickness = B > 0 ? Positive(PermThicknessFromDerivative(q, B, d)) : NoValue;
    fit.Permeability = Positive(fit.MobilityThickness * mu / h);
    const double storage = well[wdPhi] * well[wdCt];
    fit.InjectionProductionRatio = storage > 0 && h > 0 && area > 0 && B > 0
                                       ? Finite(1 - ml * 24 * storage * h * area / (B * q))
                                       : NoValue;
    return fit;
}

TMultiWellCorrection CorrectMultiWell(const TMultiWellPeriod& period, double cartesianSlope,
                                      double pulseCycle) {
    TMultiWellCorrection c;
    const int n = period.Count;
    // The first point's change comes from the next two.
    if (n < 3) {
        c.Problem = "message4530";
        return c;
    }
    // The drift is taken out of the pressure change: dp_c = dp - ml dt. A pulse
    // test's observation keeps the rising form.
    c.Rate = pulseCycle > 0 || MultiWellPeriodRises(period) ? -cartesianSlope : cartesianSlope;
    const auto size = static_cast<size_t>(n) + 1;
    c.Pressure.assign(size, 0.0);
    c.Change.assign(size, 0.0);
    const double pc0 = period.StartPressure + c.Rate * At(period.DT, 1);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        c.Pressure[k] = At(period.P, i) + c.Rate * At(period.DT, i);
        c.Change[k] = std::fabs(c.Pressure[k] - pc0);
    }
    if (c.Change[3] == 0) {
        c.Problem = "message4530";
        return c;
    }
    c.Change[1] = c.Change[2] * c.Change[2] / c.Change[3];
    TaryDouble x = period.X, y = c.Change;
    WindowDerivativeVar(n, x, y, c.Derivative);
    for (int i = 1; i <= n; ++i)
        c.Derivative[static_cast<size_t>(i)] *= At(period.X, i);
    c.Applied = true;
    return c;
}

TMultiWellSemilogFit FitMultiWellSemilog(const TMultiWellPeriod& period,
                                         const TMultiWellCorrection& correction,
                                         const TMultiWellCartesianFit& cartesian,
                                         const TWellDataRecord& well, int first, int last,
                                         const TMPDataRecord* pseudoPressure) {
    TMultiWellSemilogFit fit;
    if (!correction.Applied) {
        fit.Problem = "message4530";
        return fit;
    }
    TaryDouble lgx(static_cast<size_t>(period.Count) + 1, 0.0);
    for (int i = 1; i <= period.Count; ++i) {
        const double t = At(period.X, i);
        lgx[static_cast<size_t>(i)] = t > 0 ? std::log10(t) : 0.0;
    }
    double m = 0, b = 0;
    if (!FitBand(lgx, correction.Pressure, period.Count, first, last, m, b, fit.Problem))
        return fit;
    fit.Fitted = true;
    fit.First = first;
    fit.Last = last;
    fit.Slope = m;
    fit.Intercept = b;
    const double p0 = period.StartPressure;
    fit.StartPressure = p0;
    fit.EndPressure = At(period.P, period.Count);
    fit.EndTime = At(period.X, last + 1);

    const double q = Rate(well);
    const double B = well[wdB], mu = well[wdMu], h = well[wdH];
    const double ct = well[wdCt], phi = well[wdPhi], rw = well[wdRw];
    fit.MobilityThickness = B > 0 ? Positive(SemilogKh(q, B, m)) : NoValue;
    fit.Permeability = Positive(fit.MobilityThickness * mu / h);
    const double k = fit.Permeability;
    fit.Skin = std::isfinite(k) && phi > 0 && ct > 0 && rw > 0 && mu > 0
                   ? Finite(SemilogSkin1(p0, b, m, k, ct, phi, mu, rw))
                   : NoValue;
    fit.SkinPressureDrop = Finite(SkinPressureDrop(m, fit.Skin));
    fit.InvestigationRadius =
        Positive(InvestigationFactor * std::sqrt(k * fit.EndTime / (mu * phi * ct)));

    double pfe = NoValue;
    if (cartesian.Fitted) {
        const double ratio = cartesian.InjectionProductionRatio;
        pfe =
            Finite(b - m * std::log10(std::fabs(31.62 * cartesian.Slope * std::exp(-0.5 * ratio) /
                                                ((1 - ratio) * 12.5663704 * cartesian.Intercept))));
    }
    const bool rises = MultiWellPeriodRises(period);
    fit.FlowEfficiency = Finite(rises ? (pfe - p0 - fit.SkinPressureDrop) / (pfe - p0)
                                      : (p0 - pfe - fit.SkinPressureDrop) / (p0 - pfe));
    if (pseudoPressure && pseudoPressure->Count > 0 && std::isfinite(pfe))
        pfe = InterpolateTableValue(pseudoPressure->PseudoPressure, pseudoPressure->Pressure, pfe);
    fit.ExtrapolatedPressure = pfe;
    return fit;
}

std::vector<TMultiWellRow> MultiWellCartesianRows(const TMultiWellCartesianFit& f,
                                                  bool withProducingTime) {
    const int dk = Decimals("17.3");
    if (withProducingTime)
        return {{"mc: ", "37.7", f.Slope, f.Slope, 4, "  MPa/h "},
                {"bc: ", "37.8", f.Intercept, f.Intercept, 4, "  "},
                {"K:  ", "37.9", f.Permeability, f.Permeability * 1000, dk, "   mD"}};
    return {{"   ml: ", "11.3", f.Slope, f.Slope, 4, "  MPa/h "},
            {"   b: ", "17.14", f.Intercept, f.Intercept, 4, "  "},
            {"Kh/μ: ", "17.5", f.MobilityThickness, f.MobilityThickness * 1000, Decimals("17.5"),
             "  mD.m/mPa.s"},
            {"   K: ", "17.3", f.Permeability, f.Permeability * 1000, dk, "   mD"},
            {" IPR: ", "32.11", f.InjectionProductionRatio, f.InjectionProductionRatio, 4, ""},
            {"", "42.3", double(f.First), double(f.First), 0, ""},
            {"", "42.4", double(f.Last), double(f.Last), 0, ""}};
}

std::vector<TMultiWellRow> MultiWellSemilogRows(const TMultiWellSemilogFit& f,
                                                bool withProducingTime) {
    const int dk = Decimals("17.3"), ds = Decimals("17.2");
    if (withProducingTime)
        return {{"m: ", "17.15", f.Slope, f.Slope, 4, "  MPa/cycle"},
                {"K: ", "17.3", f.Permeability, f.Permeability * 1000, dk, "  mD"},
                {"S: ", "17.2", f.Skin, f.Skin, ds, "  "}};
    return {{"    m: ", "17.15", f.Slope, f.Slope, 4, "  MPa/cycle"},
            {"Pws1h: ", "17.14", f.Intercept, f.Intercept, 4, "  MPa"},
            {"   pL: ", "17.11", f.EndPressure, f.EndPressure, 4, "  MPa"},
            {"Kh/μ: ", "17.5", f.MobilityThickness, f.MobilityThickness * 1000, Decimals("17.5"),
             "  mD.m/mPa.s"},
            {"    K: ", "17.3", f.Permeability, f.Permeability * 1000, dk, "  mD"},
            {"    S: ", "17.2", f.Skin, f.Skin, ds, "  "},
            {" △pS: ", "17.12", f.SkinPressureDrop, f.SkinPressureDrop, 4, "  MPa"},
            {"   Ef: ", "17.16", f.FlowEfficiency, f.FlowEfficiency, 4, "  "},
            {"   ri: ", "17.17", f.InvestigationRadius, f.InvestigationRadius, 4, "  m"},
            {"  pfe: ", "37.10", f.ExtrapolatedPressure, f.ExtrapolatedPressure, 4, "  MPa"},
            {"", "42.5", double(f.First), double(f.First), 0, ""},
            {"", "42.6", double(f.Last), double(f.Last), 0, ""}};
}

std::vector<std::string> MultiWellCodes(bool withProducingTime, int method) {
    std::vector<std::string> codes;
    const auto rows = method == MultiWellCartesianMethod
                          ? MultiWellCartesianRows({}, withProducingTime)
                          : MultiWellSemilogRows({}, withProducingTime);
    for (const TMultiWellRow& row : rows)
        codes.push_back(row.Code);
    return codes;
}

std::string MultiWellCartesianNote(const TMultiWellCartesianFit& fit, bool withProducingTime,
                                   int wellCase, const std::string& language,
                                   const std::string& unitSystem) {
    if (!fit.Fitted)
        return {};
    std::string text = GetMessageText(withProducingTime ? "message215" : "message390", language);
    for (const TMultiWellRow& row : MultiWellCartesianRows(fit, withProducingTime)) {
        if (IsRangeCode(row.Code) || (row.Code == "32.11" && wellCase == 2))
            continue;
        text += "\n" + row.Label + Shown(row, unitSystem, language);
    }
    return text;
}

std::string MultiWellSemilogNote(const TMultiWellSemilogFit& fit, bool withProducingTime,
                                 const std::string& language, const std::string& unitSystem) {
    if (!fit.Fitted)
        return {};
    std::string text = GetMessageText("message216", language);
    for (const TMultiWellRow& row : MultiWellSemilogRows(fit, withProducingTime))
        if (!IsRangeCode(row.Code))
            text += "\n" + row.Label + Shown(row, unitSystem, language);
    return text;
}

void FileMultiWellResults(TAbstractTavixFile& file, const std::vector<TMultiWellRow>& rows,
                          bool withProducingTime, int method) {
    const int chart =
        method == MultiWellCartesianMethod ? MultiWellCartesianChart : MultiWellSemilogChart;
    // The window's earlier results go first, so that a value that can no longer
    // be computed does not stay behind; the other window's rows stay.
    for (const std::string& code : MultiWellCodes(withProducingTime, method))
        file.DeleteResultParam(code, chart, 0, method);
    for (const TMultiWellRow& row : rows) {
        if (!std::isfinite(row.Value))
            continue;
        TParam param(row.Code);
        param.Value = row.Value;
        param.Selected = true;
        SaveResultParam(file, param, chart, 0, method);
    }
}

} // namespace tavix

namespace tavix {

TMultiWellPresenter::TMultiWellPresenter(TDocumentSession& session, bool withProducingTime,
                                         std::filesystem::path additionalInfo)
    : Session_(session), WithProducingTime_(withProducingTime),
      AdditionalInfo_(std::move(additionalInfo)) {
    Band.OnRangeChanged = [this](int first, int last) { RangeChanged(first, last); };
}

void TMultiWellPresenter::Clear() {
    Band.Restore();
    Stage_ = TStage::Cartesian;
    Cartesian_ = {};
    Correction_ = {};
    Semilog_ = {};
    Problem_.clear();
}

bool TMultiWellPresenter::Load() {
    Clear();
    Period_ = {};
    TDataManager* d = Session_.DataManager();
    if (!d || d->AnalysisData.PeriodData.Count < 2) {
        Changed();
        return false;
    }
    // The period in the window's own coordinates (the elapsed time, or the
    // equivalent time); what the main window shows is left as it was.
    TAnalysisDataManager& a = d->AnalysisData;
    const TCurrentState& s = Session_.CurrentState;
    const TData shown = a.PeriodData;
    Well_ = Session_.AnalysisParams;
    const bool computed = a.ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType,
                                              WithProducingTime_ ? 3 : 1, Well_);
    if (computed)
        Period_ = MultiWellPeriod(a.PeriodData, PeriodStartPressure(a), WithProducingTime_);
    a.PeriodData = shown;
    if (!computed || Period_.Count < 2) {
        Period_ = {};
        Changed();
        return false;
    }
    CartesianX_ = MultiWellCartesianAbscissa(Period_);
    const TParam* area = d->BaseData.BaseParams.FindByCode("1.2");
    Area_ = area ? area->Value : 0.0;
    Pseudo_ = {};
    if (d->BaseData.TestInfos.LiquidAMethod == 0 && d->BaseData.PseudoPressureTable.Count > 0)
        Pseudo_ = d->BaseData.PseudoPressureTable;
    Band.SetPoints(std::vector<double>(Period_.X.begin() + 1, Period_.X.end()));

    // A stored analysis comes back: the Cartesian range, the correction without
    // asking, the semi-log range; each refitted and filed again.
    if (!WithProducingTime_) {
        const double cs = StoredValue("42.3", MultiWellCartesianChart, MultiWellCartesianMethod);
        const double ce = StoredValue("42.4", MultiWellCartesianChart, MultiWellCartesianMethod);
        Restoring_ = true;
        if (std::isfinite(cs) && std::isfinite(ce) &&
            Band.SetRange(static_cast<int>(std::lround(std::min(cs, ce))),
                          static_cast<int>(std::lround(std::max(cs, ce)))) &&
            Correct()) {
            const double ss = StoredValue("42.5", MultiWellSemilogChart, MultiWellSemilogMethod);
            const double se = StoredValue("42.6", MultiWellSemilogChart, MultiWellSemilogMethod);
            if (std::isfinite(ss) && std::isfinite(se))
                Band.SetRange(static_cast<int>(std::lround(std::min(ss, se))),
                              static_cast<int>(std::lround(std::max(ss, se))));
        }
        Restoring_ = false;
    }
    Changed();
    return true;
}

double TMultiWellPresenter::StoredValue(const char* code, int chart, int method) const {
    TDataManager* d = Session_.DataManager();
    TResultParamRecord r;
    return d && d->DocumentFile->ReadResultParam(code, chart, 0, method, r) ? r.ParamResult
                                                                            : NoValue;
}

void TMultiWellPresenter::RangeChanged(int first, int last) {
    Problem_.clear();
    if (Stage_ == TStage::Cartesian) {
        Cartesian_ = FitMultiWellCartesian(Period_, Well_, Area_, first, last);
        Problem_ = Cartesian_.Problem;
        if (Cartesian_.Fitted)
            File(MultiWellCartesianRows(Cartesian_, WithProducingTime_), MultiWellCartesianMethod);
        Changed();
        if (Cartesian_.Fitted && !Restoring_ && OnCartesianFitted)
            OnCartesianFitted();
        return;
    }
    Semilog_ = FitMultiWellSemilog(Period_, Correction_, Cartesian_, Well_, first, last,
                                   Pseudo_.Count > 0 ? &Pseudo_ : nullptr);
    Problem_ = Semilog_.Problem;
    if (Semilog_.Fitted)
        File(MultiWellSemilogRows(Semilog_, WithProducingTime_), MultiWellSemilogMethod);
    Changed();
}

void TMultiWellPresenter::File(const std::vector<TMultiWellRow>& rows, int method) {
    TDataManager* d = Session_.DataManager();
    if (!d)
        return;
    FileMultiWellResults(*d->DocumentFile, rows, WithProducingTime_, method);
    Session_.SetModified(true);
    WriteTpFlag();
}

void TMultiWellPresenter::WriteTpFlag() const {
    if (AdditionalInfo_.empty())
        return;
    try {
        std::filesystem::create_directories(AdditionalInfo_.parent_path());
        TIniFile ini(AdditionalInfo_);
        // "1" or "0", which reads the same in the report files' either form.
        ini.WriteString("Muliti_IS_TP", "IS_TP", WithProducingTime_ ? "1" : "0");
        ini.UpdateFile();
    } catch (const std::exception& e) {
        GetNotifier().ShowMessageBox("", e.what(), TMessageKind::Warning);
    }
}

bool TMultiWellPresenter::Correct() {
    Problem_.clear();
    if (!Cartesian_.Fitted)
        return false;
    const TMultiWellCorrection c = CorrectMultiWell(Period_, Cartesian_.Slope, PulseCycle);
    if (!c.Applied) {
        Problem_ = c.Problem;
        Changed();
        return false;
    }
    Correction_ = c;
    Stage_ = TStage::Semilog;
    Semilog_ = {};
    Band.Restore();
    Changed();
    return true;
}

void TMultiWellPresenter::Restore() {
    Clear();
    // The analysis is gone: so are the window's results and ranges.
    if (TDataManager* d = Session_.DataManager()) {
        FileMultiWellResults(*d->DocumentFile, {}, WithProducingTime_, MultiWellCartesianMethod);
        FileMultiWellResults(*d->DocumentFile, {}, WithProducingTime_, MultiWellSemilogMethod);
        Session_.SetModified(true);
    }
    Changed();
}

void TMultiWellPresenter::Changed() {
    if (OnChanged)
        OnChanged();
}

std::string TMultiWellPresenter::CartesianNote(const std::string& language) const {
    return MultiWellCartesianNote(Cartesian_, WithProducingTime_, WellCase, language,
                                  Session_.CurrentState.CurrentUnitName);
}

std::string TMultiWellPresenter::SemilogNote(const std::string& language) const {
    return MultiWellSemilogNote(Semilog_, WithProducingTime_, language,
                                Session_.CurrentState.CurrentUnitName);
}

std::string TMultiWellPresenter::CorrectedPressureText() const {
    const TDataManager* d = Session_.DataManager();
    if (!d || !Correction_.Applied)
        return {};
    const TAnalysisDataManager& a = d->AnalysisData;
    const TTestDataRecord& record = a.CurrentData.Count > 0 ? a.CurrentData : a.PressureHistory;
    const double t0 = a.FirstPointX;
    std::string text;
    int i = 1; // the period's next point
    for (int j = 1; j <= record.Count; ++j) {
        const double t = At(record.Time, j);
        double p = At(record.Value, j);
        // The period's points come in the record's order: a row at a point's time
        // carries that point's corrected pressure.
        while (i <= Period_.Count && t0 + At(Period_.DT, i) < t - 1e-9 * std::max(1.0, t))
            ++i;
        if (i <= Period_.Count &&
            std::fabs(t0 + At(Period_.DT, i) - t) <= 1e-9 * std::max(1.0, t)) {
            p = At(Correction_.Pressure, i);
            if (Pseudo_.Count > 0)
                p = PressureAtPseudoPressure(Pseudo_, p);
            ++i;
        }
        text += FormatPrintf("%.15g", t) + "    " + FormatPrintf("%.15g", p) + "\r\n";
    }
    return text;
}

} // namespace tavix
