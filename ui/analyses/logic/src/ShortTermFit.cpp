#include "tavix/analyses/ShortTermFit.h"
#include "ResultValues.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/Regression.h"
#include "tavix/core/StraightLine.h"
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
#include <utility>

namespace tavix {

using namespace fitvalues;

namespace {

// The chart and coordinate ids the results are filed under (the log-log plot).
constexpr int LogLogChartTypeId = 92;

} // namespace

TShortTermFit FitShortTermBand(const TData& record, const TaryDouble& abscissa,
                               double startPressure, const TWellDataRecord& well, int first,
                               int last) {
    TShortTermFit fit;
    const int n = record.Count;
    if (first < 0 || last <= first || last >= n) {
        fit.Problem = "message4400";
        return fit;
    }
    // Record points first+1 .. last (the band's last point is left out); a band
    // over two neighbouring points takes the next one as well.
    if (last - first + 1 < 3 && last + 1 <= n)
        ++last;
    const int count = last - first;
    TaryDouble x(static_cast<size_t>(count) + 1, 0.0), y(x.size(), 0.0);
    for (int i = 1; i <= count; ++i) {
        const double t = At(abscissa, first + i);
        x[static_cast<size_t>(i)] = t > 0 ? std::log10(t) : 0.0;
        y[static_cast<size_t>(i)] = At(record.P, first + i);
    }
    double m = 0, b = 0;
    if (!FitStraightLine(x, y, 0, m, b) || m == 0) {
        fit.Problem = "message4401";
        return fit;
    }
    fit.Fitted = true;
    fit.FirstPoint = first + 1;
    fit.LastPoint = last;
    fit.Slope = m;
    fit.Intercept = b;
    fit.StartPressure = startPressure;
    fit.EndPressure = At(record.P, n - 1);
    fit.EndTime = At(record.DT, n - 1);

    // The rate change into the period drives its pressure change (the rate of
    // the drawdown, that of the flow before a shut-in); the record's rate when
    // the change is not known.
    const double change = std::fabs(well[WellDataRateChange]);
    const double q = change > 0 ? change : std::fabs(well[wdQ]);
    const double B = well[wdB], mu = well[wdMu], h = well[wdH];
    const double ct = well[wdCt], phi = well[wdPhi], rw = well[wdRw];
    fit.MobilityThickness = q > 0 && B > 0 ? Positive(SemilogKh(q, B, m)) : NoValue;
    fit.Permeability = Positive(fit.MobilityThickness * mu / h);
    const double k = fit.Permeability;
    fit.Skin = std::isfinite(k) && phi > 0 && ct > 0 && rw > 0 && mu > 0
                   ? Finite(SemilogSkin1(startPressure, b, m, k, ct, phi, mu, rw))
                   : NoValue;
    fit.SkinPressureDrop = Finite(SkinPressureDrop(m, fit.Skin));
    fit.InvestigationRadius =
        Positive(InvestigationFactor * std::sqrt(k * fit.EndTime / (mu * phi * ct)));
    return fit;
}

double PeriodStartPressure(const TAnalysisDataManager& data) {
    const TTestDataRecord& h = data.PressureHistory;
    double p = NoValue;
    for (int i = 1; i <= h.Count && static_cast<size_t>(i) < h.Time.size() &&
                    static_cast<size_t>(i) < h.Value.size();
         ++i) {
        if (h.Time[static_cast<size_t>(i)] > data.FirstPointX)
            break;
        p = h.Value[static_cast<size_t>(i)];
    }
    return std::isfinite(p) ? p : At(data.PeriodData.P, 1);
}

int ShortTermMethodCode(int kind) {
    return kind >= 1 && kind <= 4 ? 10 + kind : 0;
}

std::vector<TShortTermRow> ShortTermRows(const TShortTermFit& fit, int kind) {
    if (ShortTermMethodCode(kind) == 0)
        return {};
    std::vector<TShortTermRow> rows = {
        {"message271", "17.15", fit.Slope, fit.Slope, 4, "  MPa/cycle"},
        {"message272", "17.14", fit.Intercept, fit.Intercept, 4, "  MPa"},
        {"message273", "17.11", fit.EndPressure, fit.EndPressure, 4, "  MPa"},
        {"message274", "17.5", fit.MobilityThickness, fit.MobilityThickness * 1000,
         Decimals("17.5"), "  mD.m/mPa.s"},
        {"message394", "17.3", fit.Permeability, fit.Permeability * 1000, Decimals("17.3"), "  mD"},
        {"message275", "17.2", fit.Skin, fit.Skin, Decimals("17.2"), "   "},
        {"message276", "17.12", fit.SkinPressureDrop, fit.SkinPressureDrop, 4, "  MPa"},
        {"message277", "17.17", fit.InvestigationRadius, fit.InvestigationRadius, 4, "  m"},
    };
    if (kind == 4)
        rows.erase(rows.begin() + 1);
    return rows;
}

std::string ShortTermNote(const TShortTermFit& fit, int kind, const std::string& language,
                          const std::string& unitSystem) {
    static const char* const Titles[] = {"message270", "message393", "message395", "message396"};
    if (ShortTermMethodCode(kind) == 0 || !fit.Fitted)
        return {};
    // The internal system keeps the note's own labels (k and kh/mu in mD); any
    // other shows each value in its code's unit, the slope in the pressure
    // unit per log cycle and the intercept in the pressure unit.
    const bool internal = unitSystem.empty() || unitSystem == InternalUnitSystem;
    const TParamUnitRecord pressure = UnitOf("32.2", unitSystem);
    std::string text = GetMessageText(Titles[kind - 1], language) + ":";
    for (const TShortTermRow& row : ShortTermRows(fit, kind)) {
        text += "\n" + GetMessageText(row.Key, language) + "     ";
        if (!std::isfinite(row.Shown)) {
            text += "—";
        } else if (internal) {
            text += FormatNumber(row.Decimals, row.Shown) + UnitLabelInLanguage(row.Unit, language);
        } else {
            const bool line = row.Code == LineSlopeCode || row.Code == "17.14";
            const TParamUnitRecord unit = line ? pressure : UnitOf(row.Code, unitSystem, language);
            const double shown = row.Code == LineSlopeCode ? ShowDifference(unit, row.Value)
                                                           : Show(unit, row.Value).Value();
            text += FormatNumber(ShownDecimals(unit, row.Decimals), shown);
            if (!unit.UnitLabel.empty())
                text += "  " +
                        UnitLabelInLanguage(
                            unit.UnitLabel + (row.Code == LineSlopeCode ? "/cycle" : ""), language);
        }
    }
    return text;
}

void FileShortTermResults(TAbstractTavixFile& file, const TShortTermFit& fit, int kind) {
    const int method = ShortTermMethodCode(kind);
    if (method == 0 || !fit.Fitted)
        return;
    // The method's earlier results go first, so that a value that can no longer
    // be computed does not stay behind from an earlier band.
    file.DeleteResultParamsOfMethod(method);
    for (const TShortTermRow& row : ShortTermRows(fit, kind)) {
        if (!std::isfinite(row.Value))
            continue;
        TParam param(row.Code);
        param.Value = row.Value;
        param.Selected = true;
        SaveResultParam(file, param, LogLogChartTypeId, 0, method);
    }
}

} // namespace tavix

namespace tavix {

namespace {
// The codes of the band's first and last record point.
constexpr const char* RangeStartCode = "42.3";
constexpr const char* RangeEndCode = "42.4";
} // namespace

TShortTermPresenter::TShortTermPresenter(TDocumentSession& session, bool withProducingTime)
    : Session_(session), WithProducingTime_(withProducingTime) {
    Band.OnRangeChanged = [this](int first, int last) { Refit(first, last); };
    Band.OnCleared = [this] {
        Fit_ = {};
        // The band is gone: so are its results and its stored range.
        const int method = ShortTermMethodCode(Kind_);
        if (TDataManager* d = Session_.DataManager(); d && method != 0) {
            d->DocumentFile->DeleteResultParamsOfMethod(method);
            Session_.SetModified(true);
        }
        if (OnCleared)
            OnCleared();
    };
}

const TData& TShortTermPresenter::Record() const {
    static const TData none;
    const TDataManager* d = Session_.DataManager();
    return d ? d->AnalysisData.PeriodData : none;
}

bool TShortTermPresenter::Load() {
    const TDataManager* d = Session_.DataManager();
    if (!d || d->AnalysisData.PeriodData.Count < 2)
        return false;
    const TAnalysisDataManager& a = d->AnalysisData;
    const TData& r = a.PeriodData;
    const int kind = Session_.CurrentState.CurrentPeriodType;
    Kind_ = ShortTermMethodCode(kind) ? kind : 0;
    StartPressure_ = PeriodStartPressure(a);
    // A shut-in (no rate in the period) after production is plotted on the
    // equivalent time tp dt / (tp + dt) when the window takes the producing time.
    const int period = Session_.CurrentState.CurrentPeriodId;
    const auto row = static_cast<size_t>(std::max(period, 0)) + 1;
    const TaryDouble& rates = a.RateHistory.Value;
    const bool shutIn = period >= 0 && row < rates.size() && rates[row] == 0;
    const double tp = Session_.AnalysisParams[wdTp];
    Abscissa_ = r.DT;
    if (WithProducingTime_ && shutIn && tp > 0) {
        for (size_t i = 1; i < Abscissa_.size(); ++i)
            Abscissa_[i] = tp * r.DT[i] / (tp + r.DT[i]);
    }
    Fit_ = {};
    return true;
}

void TShortTermPresenter::SetBandPoints(std::vector<double> x, std::vector<int> recordPoints) {
    RecordPoints_ = std::move(recordPoints);
    Band.SetPoints(std::move(x));
    const TDataManager* d = Session_.DataManager();
    const int method = ShortTermMethodCode(Kind_);
    if (!d || method == 0)
        return;
    TParam start(RangeStartCode), end(RangeEndCode);
    TAbstractTavixFile& file = *d->DocumentFile;
    const std::string& unit = Session_.CurrentState.CurrentUnitName;
    if (!LoadResultParam(file, RangeStartCode, LogLogChartTypeId, 0, method, start, unit) ||
        !LoadResultParam(file, RangeEndCode, LogLogChartTypeId, 0, method, end, unit) ||
        !std::isfinite(start.Value) || !std::isfinite(end.Value)) // a range stored without a value
        return;
    const auto pointOf = [this](double recordPoint) {
        for (size_t i = 0; i < RecordPoints_.size(); ++i)
            if (RecordPoints_[i] == static_cast<int>(std::lround(recordPoint)))
                return static_cast<int>(i);
        return -1;
    };
    Restoring_ = true;
    Band.SetRange(pointOf(start.Value), pointOf(end.Value));
    Restoring_ = false;
}

int TShortTermPresenter::RecordPoint(int point) const {
    return point >= 0 && static_cast<size_t>(point) < RecordPoints_.size()
               ? RecordPoints_[static_cast<size_t>(point)]
               : point + 1;
}

void TShortTermPresenter::Refit(int first, int last) {
    // The fit counts series points from 0 with the record's point k at k - 1.
    Fit_ = FitShortTermBand(Record(), Abscissa_, StartPressure_, Session_.AnalysisParams,
                            RecordPoint(first) - 1, RecordPoint(last) - 1);
    if (!Restoring_ && Fit_.Fitted && Kind_ != 0) {
        if (TDataManager* d = Session_.DataManager()) {
            FileShortTermResults(*d->DocumentFile, Fit_, Kind_);
            StoreRange();
            Session_.SetModified(true);
        }
    }
    if (OnFitted)
        OnFitted();
}

void TShortTermPresenter::StoreRange() {
    TAbstractTavixFile& file = *Session_.DataManager()->DocumentFile;
    const int method = ShortTermMethodCode(Kind_);
    for (const auto& [code, point] :
         {std::pair{RangeStartCode, Band.First()}, std::pair{RangeEndCode, Band.Last()}}) {
        TParam param(code);
        param.Value = RecordPoint(point);
        param.Selected = true;
        SaveResultParam(file, param, LogLogChartTypeId, 0, method);
    }
}

std::string TShortTermPresenter::Note(const std::string& language,
                                      const std::string& unitSystem) const {
    return ShortTermNote(Fit_, Kind_, language, unitSystem);
}

} // namespace tavix
