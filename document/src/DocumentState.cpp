// Analysis state stored in the open document, and the document-side rules of
// the plots.

#include "tavix/document/DocumentState.h"

#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLine.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

namespace {

// The matching window's bounds of every model parameter, kept beside its value
// rows under a method of their own: the lower bound on coordinate 1, the upper
// on coordinate 2 (internal units). A document without these rows keeps the
// model's own bounds.
constexpr int MatchBoundsAnalMethTypeId = 90;
constexpr int MatchLowerBoundCoorTypeId = 1;
constexpr int MatchUpperBoundCoorTypeId = 2;

// Works byte by byte on a copy. The cast to unsigned char is needed because toupper is undefined
// for a negative char, which the bytes of a UTF-8 text can be.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Period k runs from Time[k] to Time[k + 1], both ends included. An index without a following
// time, or a period holding no points, gives false.
bool IsPressureFalling(const TFlowHistoryRecord& periods, int k, const TTestDataRecord& pressures) {
    if (k < 0 || static_cast<size_t>(k) + 1 >= periods.Time.size())
        return false;
    const double a = periods.Time[static_cast<size_t>(k)];
    const double b = periods.Time[static_cast<size_t>(k) + 1];
    std::vector<std::pair<double, double>> points;
    // The pressure arrays are read from index 1, so Count points need Count + 1 elements. Taking
    // the smallest of the three sizes keeps the loop inside both arrays, and a negative Count
    // counts as zero.
    const size_t n = std::min({static_cast<size_t>(std::max(pressures.Count, 0)) + 1,
                               pressures.Time.size(), pressures.Value.size()});
    for (size_t i = 1; i < n; ++i)
        if (pressures.Time[i] >= a && pressures.Time[i] <= b)
            points.emplace_back(pressures.Time[i], pressures.Value[i]);
    // Stability matters for points with equal times: they keep their recorded order, which decides
    // the first and last points compared below.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    const size_t count = points.size();
    if (count == 0)
        return false;
    // With few points only the ends are compared. A single point is both first and last, so it is
    // not falling.
    if (count <= 10)
        return points.front().second > points.back().second;
    // A longer period is sampled at ten steps of c points. With 25 points c is 2, and the pairs
    // compared are 1 and 3, 3 and 5, up to 19 and 21. The bound check drops a step that would run
    // past the end: with 20 points the tenth would need index 21.
    const size_t c = count / 10;
    int falling = 0;
    for (size_t j = 0; j <= 9; ++j)
        if (count - 1 >= c * (j + 1) + 1 &&
            points[c * j + 1].second > points[c * (j + 1) + 1].second)
            ++falling;
    // Half of the ten steps must fall, so noise in a few of them does not change the answer. A
    // step dropped by the bound check counts as not falling.
    return falling >= 5;
}

// The table is held in upper case because the name is upper-cased before the comparison, so the
// case of the caller's text does not matter. An unlisted class gives 0.
int GetChartTypeId(std::string_view chartClassName) {
    static const std::pair<const char*, int> ids[] = {
        {"TCSQTCHART", 1},     {"TXXTCHART", 2},     {"TXXLCHART", 3},  {"TSXXLCHART", 4},
        {"TQMLTCHART", 5},     {"TPPDCHART", 6},     {"TSLPDCHART", 7}, {"TBDSTCHART", 8},
        {"TWYCSDSTCHART", 91}, {"TYYCSDSTCHART", 92}};
    const std::string name = Upper(chartClassName);
    for (const auto& [cls, id] : ids)
        if (name == cls)
            return id;
    return 0;
}

// Matches without regard to case. The class names returned here can be passed to GetChartTypeId,
// for example BDST gives TBDSTChart, which has id 8. An unknown plot name gives an empty string.
std::string GetChartClassByPlotName(std::string_view plotName) {
    static const std::pair<const char*, const char*> plots[] = {
        {"XXT", "TXXTChart"},   {"XXLT", "TXXLChart"},    {"SXXLT", "TSXXLChart"},
        {"QMLT", "TQMLTChart"}, {"PPDT", "TPPDChart"},    {"SLPDT", "TSLPDChart"},
        {"BDST", "TBDSTChart"}, {"SDST", "TYYCSDSTChart"}};
    const std::string name = Upper(plotName);
    for (const auto& [abbrev, cls] : plots)
        if (name == abbrev)
            return cls;
    return {};
}

// For points, the two sizes are joined as decimal text with a 0 between them: 5 and 7 give 507, 10
// and 12 give 10012. For a line the code is the pen width, and other kinds give 1. A joined number
// beyond the range of int makes stoi throw.
int SeriesDotCode(TSeriesStyleKind kind, int horizontalSize, int verticalSize, int penWidth) {
    switch (kind) {
    case TSeriesStyleKind::Points:
        return std::stoi(std::to_string(horizontalSize) + "0" + std::to_string(verticalSize));
    case TSeriesStyleKind::Line:
        return penWidth;
    default:
        return 1;
    }
}

void SaveCurrentState(TAbstractTavixFile& file, const TCurrentState& state) {
    file.WriteCurrentState(state);
}

// Stored rows are matched to segments by position, so the list must already hold its segments in
// the order they were saved. Nothing is added or removed here.
void LoadFlowSegments(TFlowSegmentItems& segments, TAbstractTavixFile& file) {
    for (int i = 0; i < segments.Count(); ++i) {
        TFlowSegmentInformationRecord r;
        // The marker shows whether the read filled the record. If it is still -1 afterwards, the
        // segment keeps the values it has.
        r.SegmId = -1;
        file.ReadFlowSegment(i, r);
        if (r.SegmId == -1)
            continue;
        TFlowSegment& s = segments.GetItem(i);
        s.SegmentName = r.SegmName;
        s.ChartName = r.ChartName;
        s.StartDot = r.SegmStartDot;
        s.StartDotNum = r.SegmStartDotNum;
        s.EndDot = r.SegmEndDot;
        s.EndDotNum = r.SegmEndDotNum;
        s.Calced = r.SegmCalced;
    }
}

void SaveFlowSegments(const TFlowSegmentItems& segments, TAbstractTavixFile& file) {
    // The table is emptied first so that a list shorter than the last saved one leaves no rows of
    // old segments behind. The index written is the one LoadFlowSegments reads by.
    file.EmptyTable("FlowSegmentInformationTable");
    for (int i = 0; i < segments.Count(); ++i) {
        const TFlowSegment& s = segments.GetItem(i);
        file.WriteFlowSegment(i, s.SegmentName, s.ChartName, s.StartDot, s.StartDotNum, s.EndDot,
                              s.EndDotNum, s.Calced);
    }
}

// Pictures keep their stored order. One whose format is not recognised is left out of the result,
// with a warning for each that names its title and chart.
TChartPictureList ReadShowableChartPictures(TAbstractTavixFile& file) {
    TChartPictureList all, showable;
    file.ReadChartPictures(all);
    for (TChartPictureRecord& p : all) {
        if (!StoredPictureFormat(p).empty()) {
            // The record is moved from, so its title and name must not be used afterwards; the
            // continue keeps it away from the message below.
            showable.push_back(std::move(p));
            continue;
        }
        const std::string language = CurrentLanguageName();
        GetNotifier().ShowMessageBox(GetMessageText("message1", language),
                                     GetMessageText("message3921", language) + p.ChartTitle + " (" +
                                         p.ChartName + ")",
                                     TMessageKind::Warning);
    }
    return showable;
}

void SaveResultParam(TAbstractTavixFile& file, const TParam& param, int chartTypeId, int coorTypeId,
                     int analMethTypeId) {
    // The full stored form keeps small values (storage coefficients, compressibilities)
    // that ten fixed decimals would turn into 0. The number is in the internal
    // unit, and so is the label beside it, whatever the unit system shown.
    file.WriteResultParam(param.Selected, param.Code, param.Name, param.Symbol,
                          FormatStoredFloat(param.Value),
                          InternalUnitLabel(param.Key.empty() ? param.Code : param.Key),
                          chartTypeId, coorTypeId, analMethTypeId);
}

void SaveMethodResults(TAbstractTavixFile& file, int analMethTypeId,
                       const std::vector<std::pair<std::string, double>>& values,
                       std::string_view language) {
    // Deleting before writing makes the new values replace the method's whole set. A value that is
    // not finite is skipped below, so it ends up with no row rather than with its old number.
    file.DeleteResultParamsOfMethod(analMethTypeId);
    for (const auto& [code, value] : values) {
        if (!std::isfinite(value)) {
            continue;
        }
        TParam param(code);
        // An empty language falls back to Chinese for the stored name.
        param.SetLanguage(language.empty() ? std::string_view("chinese") : language);
        param.SetUnitSystem("StandUnit");
        param.Value = value;
        param.Selected = true;
        // These rows carry chart type 0 and coordinate type 0, so the method id and the code tell
        // them apart.
        SaveResultParam(file, param, 0, 0, analMethTypeId);
    }
}

// Returns false with param untouched when there is no such row. On success, the stored code
// replaces the parameter's own, and the label is chosen after that because it depends on the code.
bool LoadResultParam(TAbstractTavixFile& file, const std::string& code, int chartTypeId,
                     int coorTypeId, int analMethTypeId, TParam& param,
                     std::string_view unitSystem) {
    TResultParamRecord r;
    // A preset id marks the record as unfilled: a read that reports success but leaves the id
    // alone is still treated as not found.
    r.Id = "99999";
    if (!file.ReadResultParam(code, chartTypeId, coorTypeId, analMethTypeId, r) || r.Id == "99999")
        return false;
    param.Selected = r.Flag;
    param.Code = r.Id;
    param.Name = r.Name;
    param.Symbol = r.Symbol;
    // The stored number is in the internal unit whatever label an earlier
    // version wrote beside it (a field label beside a metric number): the label
    // shown is the unit system's.
    param.Value = r.ParamResult;
    if (!unitSystem.empty())
        param.SetUnitSystem(unitSystem);
    else
        param.UnitLabel = InternalUnitLabel(param.Code);
    return true;
}

namespace {

// The fit list's distance of the observation point in well radii, if any.
const TParam* ObservationPointOf(const TModel& model) {
    // The code alone is not enough, as the key must also name the distance in well radii. The
    // pointer returned belongs to the model and is null when no parameter matches.
    for (const auto& p : model.Params)
        if (p->Code == "9.3" && p->Key == "9.3@rD")
            return p.get();
    return nullptr;
}

} // namespace

// The residual and the derived results share the method id of the model's rows, so deleting those
// rows would lose them. They are therefore read first, and written back after the parameters. A
// null model leaves the file as it is.
void SaveModelParamResults(TAbstractTavixFile& file, const TModel* model) {
    if (!model)
        return;
    const std::optional<double> residual = LoadMatchResidual(file);
    // The results derived from the accepted match belong to these values too.
    std::vector<TResultParamRecord> derived;
    // Storativity has a meaning only with an observation point. For a model without one it is not
    // collected, and the deletion below removes its row.
    const bool observed = ObservationPointOf(*model) != nullptr;
    for (const char* code : {FlowCapacityCode, RadiusOfInvestigationCode, StorativityCode}) {
        if (code == std::string_view(StorativityCode) && !observed)
            continue;
        TResultParamRecord r;
        // The cleared id lets the comparison below reject a record that the read did not fill.
        r.Id.clear();
        if (file.ReadResultParam(code, ModelResultChartTypeId, ModelResultCoorTypeId,
                                 ModelResultAnalMethTypeId, r) &&
            r.Id == code)
            derived.push_back(r);
    }
    // Only the model's own rows: the results the analyses filed under their
    // methods (short-term, multi-well, pressure calculation ...) stay.
    file.DeleteResultParamsOfMethod(ModelResultAnalMethTypeId);
    for (const auto& p : model->Params)
        SaveResultParam(file, *p, ModelResultChartTypeId, ModelResultCoorTypeId,
                        ModelResultAnalMethTypeId);
    // The bounds have a method id of their own, so the deletion above does not reach them and they
    // need this second one.
    file.DeleteResultParamsOfMethod(MatchBoundsAnalMethTypeId);
    for (const auto& p : model->Params) {
        for (const auto& [coor, bound] : {std::pair{MatchLowerBoundCoorTypeId, p->MinValue},
                                          std::pair{MatchUpperBoundCoorTypeId, p->MaxValue}}) {
            // An infinite bound gets no row, and LoadModelParamResults then leaves the model's own
            // bound in place.
            if (std::isfinite(bound))
                file.WriteResultParam(p->Selected, p->Code, p->Name, p->Symbol,
                                      FormatStoredFloat(bound),
                                      InternalUnitLabel(p->Key.empty() ? p->Code : p->Key),
                                      ModelResultChartTypeId, coor, MatchBoundsAnalMethTypeId);
        }
    }
    if (residual)
        SaveMatchResidual(file, *residual);
    // A derived result without a number is written back with an empty value, so its row stays. The
    // label is taken afresh from the code, not from the row read.
    for (const TResultParamRecord& r : derived)
        file.WriteResultParam(r.Flag, r.Id, r.Name, r.Symbol,
                              std::isfinite(r.ParamResult) ? FormatStoredFloat(r.ParamResult) : "",
                              InternalUnitLabel(r.Id), r.ChartTypeId, r.CoorTypeId,
                              r.AnalMethTypeId);
}

// Computes flow capacity, radius of investigation and, with an observation point, storativity from
// the matched permeability. A result whose inputs are missing or not positive becomes NaN and is
// stored as an empty value. Without a 17.3 parameter nothing is written.
void SaveMatchDerivedResults(TAbstractTavixFile& file, const TModel& model,
                             const TWellDataRecord& well, double periodHours,
                             std::string_view language, double observationDistance) {
    const TParam* k = nullptr;
    for (const auto& p : model.Params)
        if (p->Code == "17.3") {
            k = p.get();
            break;
        }
    if (!k)
        return;
    // The finite test comes with the sign test because infinity is greater than zero and would
    // otherwise pass.
    const auto positive = [](double x) { return std::isfinite(x) && x > 0; };
    // Permeability times thickness: 0.05 um2 over a thickness of 10 gives 0.5.
    const double kh = positive(well.h()) ? k->Value * well.h() : std::nan("");
    // The radius formula takes mD; the model holds its permeability in um2.
    double ri =
        positive(periodHours) && positive(well.phi()) && positive(well.mu()) && positive(well.Ct())
            ? RadiusOfInvestigation(k->Value * 1000, periodHours, well.phi(), well.mu(), well.Ct())
            : std::nan("");
    // Inside an outer circle the pressure reaches the boundary and goes no
    // further: the radius of investigation is at most the circle's radius.
    if (std::isfinite(ri)) {
        // Each matching circle can only lower the radius. A computed 850 with a circle of 600 is
        // stored as 600, while a computed 400 stays 400.
        for (const auto& p : model.Params)
            if ((p->Code == "10.1" || p->Code == "11.1@re" || p->Code == "5.10@re") &&
                positive(p->Value))
                ri = std::min(ri, p->Value);
    }
    std::vector<std::pair<const char*, double>> values = {{FlowCapacityCode, kh},
                                                          {RadiusOfInvestigationCode, ri}};
    // The fitted dimensionless distance times the well radius is compared with the real distance,
    // and phi * Ct * h is scaled by the square of that ratio. With rD 2000, rw 0.1 and r 100 the
    // ratio is 2, so a product of 0.002 becomes 0.008. If the two distances agree, the factor is
    // 1.
    if (const TParam* rD = ObservationPointOf(model)) {
        const double r = observationDistance;
        values.emplace_back(StorativityCode, positive(r) && positive(rD->Value) &&
                                                     positive(well.rw()) && positive(well.phi()) &&
                                                     positive(well.Ct()) && positive(well.h())
                                                 ? well.phi() * well.Ct() * well.h() *
                                                       std::pow(rD->Value * well.rw() / r, 2)
                                                 : std::nan(""));
    }
    // Unlike SaveMethodResults, which skips values that are not finite, this writes a row for
    // every entry, leaving the number empty where there is none.
    for (const auto& [code, value] : values) {
        TParam p(code);
        p.SetLanguage(language);
        p.SetUnitSystem("StandUnit");
        file.WriteResultParam(
            true, p.Code, p.Name, p.Symbol, std::isfinite(value) ? FormatStoredFloat(value) : "",
            p.UnitLabel, ModelResultChartTypeId, ModelResultCoorTypeId, ModelResultAnalMethTypeId);
    }
}

// The residual is kept as one more row under the model results' key, which is why
// SaveModelParamResults has to carry it over its deletion.
void SaveMatchResidual(TAbstractTavixFile& file, double residual) {
    file.WriteResultParam(true, MatchResidualCode, "残差值", "Residual",
                          FormatStoredFloat(residual), "", ModelResultChartTypeId,
                          ModelResultCoorTypeId, ModelResultAnalMethTypeId);
}

// Gives no value unless a row is found, its id is the residual's, and its number is finite. The
// last test covers a row whose value cannot be used as a number.
std::optional<double> LoadMatchResidual(TAbstractTavixFile& file) {
    TResultParamRecord r;
    r.Id.clear();
    if (!file.ReadResultParam(MatchResidualCode, ModelResultChartTypeId, ModelResultCoorTypeId,
                              ModelResultAnalMethTypeId, r) ||
        r.Id != MatchResidualCode || !std::isfinite(r.ParamResult))
        return std::nullopt;
    return r.ParamResult;
}

// Looks at the seventh character of the model code; the length test must come first to keep the
// index in range.
bool NumbersRepeatedSymbols(std::string_view modelCode) {
    return modelCode.size() >= 7 &&
           (modelCode[6] == 'J' || modelCode[6] == 'G' || modelCode[6] == 'P');
}

namespace {

// Compares codes without regard to case. The sizes are checked first because this form of
// std::equal reads as many characters from b as a has.
bool SameCode(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Lengths are in bytes, not characters: λ and ω take two bytes each in UTF-8, so "λt" is 3 and
// "ω12" is 4. Cutting at 1 would split the letter. Other symbols keep their first byte.
std::string SymbolStem(const std::string& symbol) {
    const size_t n = symbol.starts_with("λt")    ? 3
                     : symbol.starts_with("ω12") ? 4
                     : symbol.starts_with("re")  ? 2
                                                 : 1;
    return symbol.substr(0, std::min(n, symbol.size()));
}

} // namespace

// Gives parameters of the same code distinct symbols by counting up. Three that all start as "S"
// become S, S1 and S2. Running it again on that result changes nothing, since no earlier symbol
// then starts with a later one.
void NumberRepeatedSymbols(TParamItems& params) {
    for (int i = 0; i < params.Count(); ++i) {
        TParam& p = params[i];
        int n = 0;
        for (int j = 0; j < i; ++j) {
            const TParam& earlier = params[j];
            if (SameCode(earlier.Code, p.Code) && !p.Symbol.empty() &&
                earlier.Symbol.starts_with(p.Symbol)) {
                ++n;
                // The symbol changes inside the loop, and the next comparison uses the new one.
                // For the third "S", the first parameter turns it into S1, then the second,
                // already S1, matches and turns it into S2.
                p.Symbol = SymbolStem(p.Symbol) + std::to_string(n);
            }
        }
    }
}

void LoadModelParamResults(TAbstractTavixFile& file, TModel& model, std::string_view unitSystem) {
    TaryResultParams rows;
    file.ReadResultParams(rows);
    // The rows are matched by code and symbol, so repeated symbols must be numbered before any row
    // is looked at; otherwise several parameters would take the same row.
    if (NumbersRepeatedSymbols(model.ModelCode))
        NumberRepeatedSymbols(model.Params);
    // The stored bounds are no values: taken aside first.
    TaryResultParams bounds;
    // erase returns the iterator after the removed row, so the loop steps forward only when
    // nothing was erased. The row is moved out before it is erased.
    for (auto row = rows.begin(); row != rows.end();) {
        if (row->AnalMethTypeId == MatchBoundsAnalMethTypeId) {
            bounds.push_back(std::move(*row));
            row = rows.erase(row);
        } else {
            ++row;
        }
    }
    for (const TResultParamRecord& row : bounds) {
        if (!std::isfinite(row.ParamResult))
            continue;
        // The loop does not stop at a match: each parameter with this code and symbol gets the
        // bound. A coordinate other than the two known ones is ignored.
        for (auto& p : model.Params) {
            if (!SameCode(p->Code, row.Id) || p->Symbol != row.Symbol)
                continue;
            if (row.CoorTypeId == MatchLowerBoundCoorTypeId)
                p->MinValue = row.ParamResult;
            else if (row.CoorTypeId == MatchUpperBoundCoorTypeId)
                p->MaxValue = row.ParamResult;
        }
    }
    // Applies the rows in stored order, so a later row overrides an earlier one for the same
    // parameter. The result tells whether any parameter was set.
    const auto pass = [&](bool manualMatchOnly) {
        bool matched = false;
        for (const TResultParamRecord& row : rows) {
            if ((manualMatchOnly && row.AnalMethTypeId != ModelResultAnalMethTypeId) ||
                !std::isfinite(row.ParamResult))
                continue;
            for (auto& p : model.Params) {
                if (!SameCode(p->Code, row.Id) || p->Symbol != row.Symbol)
                    continue;
                // The stored value is the matched one: the matched column shows it.
                p->Value = row.ParamResult;
                p->MatchValue = row.ParamResult;
                p->Selected = row.Flag;
                matched = true;
            }
        }
        return matched;
    };
    // The model's own rows come first. Only if none of them fits are the rows of all methods
    // tried, so that an analysis result with the same code and symbol cannot override a matched
    // value.
    if (!pass(true))
        pass(false);
    // A permeability stored under the code of the other analysis method (the
    // multiphase kinds' own codes in pseudo-pressure, the single ones on plain
    // pressure: the method changed since the save, or an older document) is the
    // same permeability: its value is kept rather than dropped for the default.
    const auto twins = [](std::string_view code) -> std::vector<std::string_view> {
        if (code == "17.3")
            return {"40.3", "50.0"};
        if (code == "40.3" || code == "50.0")
            return {"17.3"};
        if (code == "50.1")
            return {"50.5", "50.3"};
        if (code == "50.5" || code == "50.3")
            return {"50.1"};
        if (code == "50.2")
            return {"50.6", "50.4"};
        if (code == "50.6" || code == "50.4")
            return {"50.2"};
        return {};
    };
    for (auto& p : model.Params) {
        // Only the code is compared here, not the symbol or the method. Any finite row with the
        // parameter's own code therefore rules out the substitute below.
        const bool stored = std::any_of(rows.begin(), rows.end(), [&](const TResultParamRecord& r) {
            return SameCode(p->Code, r.Id) && std::isfinite(r.ParamResult);
        });
        if (stored)
            continue;
        // The codes are tried in the order listed and the first with a finite model row wins. A
        // 17.3 parameter takes a 40.3 row if there is one, else a 50.0 row. Symbols are not
        // compared, since the two codes may use different ones.
        for (const std::string_view twin : twins(p->Code)) {
            const auto row =
                std::find_if(rows.begin(), rows.end(), [&](const TResultParamRecord& r) {
                    return r.AnalMethTypeId == ModelResultAnalMethTypeId && SameCode(twin, r.Id) &&
                           std::isfinite(r.ParamResult);
                });
            if (row != rows.end()) {
                p->Value = row->ParamResult;
                p->MatchValue = row->ParamResult;
                p->Selected = row->Flag;
                break;
            }
        }
    }
    // The names, symbols and units stay the model's own, in the program's
    // language and unit system.
    (void)unitSystem;
}

// Computes h * mu / |0.002121 * x * B / dq|, the same for period types 1 to 4; any other type
// gives NaN. The signs of x and dq do not matter. With x 1, B 1, dq 10, h 10 and mu 2 the divisor
// is 0.0002121 and the result about 94295.
double ConvertByTestKind(int periodType, double x, const TWellDataRecord& analysisParams) {
    constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
    if (periodType < 1 || periodType > 4)
        return noValue;
    const double h = analysisParams[wdH];
    const double mu = analysisParams[wdMu];
    const double b = analysisParams[wdB];
    const double dq = analysisParams[WellDataRateChange];
    if (dq == 0)
        return noValue;
    // A zero x or B makes the divisor zero, and a NaN input makes it NaN. Both return NaN instead
    // of an infinite or meaningless result.
    const double divisor = std::fabs(0.002121 * x * b / dq);
    if (divisor == 0 || !std::isfinite(divisor))
        return noValue;
    return h * mu / divisor;
}

// True only when the document uses method 0, has a filled pseudo-pressure table, and the code is
// in the configured list. The list is read from the file on every call that gets past the first
// two conditions.
bool IsPseudoPressureResult(const TBaseDataManager* base, std::string_view code) {
    if (!base || base->TestInfos.LiquidAMethod != 0 || base->PseudoPressureTable.Count <= 0)
        return false;
    // The same file the parameters' symbols come from.
    TIniFile ini(ConfigFolderPath() / "paramSymbol.ini");
    const std::string codes = ini.ReadString("PPN_ChangeParam", "Params", "");
    bool listed = false;
    size_t start = 0;
    // Walks the comma-separated list, trimming each piece. In "17.7, 17.8" the second piece starts
    // at the blank and still matches 17.8. The last piece has no comma after it, which ends the
    // loop.
    while (start <= codes.size()) {
        size_t comma = codes.find(',', start);
        std::string_view piece = TrimBlanks(std::string_view(codes).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        // Whole pieces are compared, so 17.1 does not match a listed 17.10. Empty pieces never
        // match, even for an empty code.
        if (!piece.empty() && piece == code) {
            listed = true;
            break;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return listed;
}

// A value that is not a pseudo-pressure result comes back unchanged, so callers need not test the
// code first.
double FromPseudoPressureValue(const TBaseDataManager* base, std::string_view code, double x) {
    if (!IsPseudoPressureResult(base, code))
        return x;
    return PressureAtPseudoPressure(base->PseudoPressureTable, x);
}

// Gives the pseudo-pressure counterpart of a pressure code, for example 17.27 for 17.7. An empty
// view means that the code has none.
std::string_view PseudoPressureCodeOf(std::string_view code) {
    static constexpr std::pair<std::string_view, std::string_view> Codes[] = {
        {"17.7", "17.27"},  {"17.8", "17.28"},  {"17.9", "17.29"}, {"17.10", "17.30"},
        {"17.11", "17.31"}, {"17.19", "17.32"}, {"17.20", "17.33"}};
    for (const auto& [pressure, pseudo] : Codes)
        if (pressure == code)
            return pseudo;
    return {};
}

// Converts under the same document conditions as IsPseudoPressureResult, but without a code list.
// The caller's record is not changed, and when there is nothing to convert a plain copy is
// returned.
TTestDataRecord OnPressureScale(const TBaseDataManager* base, const TTestDataRecord& record) {
    if (!base || base->TestInfos.LiquidAMethod != 0 || base->PseudoPressureTable.Count <= 0)
        return record;
    TTestDataRecord out = record;
    // Starts at 1 because the points are stored from that index; element 0 is copied as it is.
    for (size_t i = 1; i < out.Value.size(); ++i)
        out.Value[i] = PressureAtPseudoPressure(base->PseudoPressureTable, out.Value[i]);
    return out;
}

void GetPositiveExtents(const std::vector<TaryDouble>& series, bool yValues, double& smallest,
                        double& largest) {
    // Both results stay -999 when no value is positive, so the caller must check for that before
    // taking logarithms.
    smallest = largest = -999;
    bool first = true;
    for (const TaryDouble& values : series)
        for (double v : values) {
            // Written as a negation so that NaN is skipped together with zero and negative values.
            if (!(v > 0))
                continue;
            if (first) {
                smallest = largest = v;
                first = false;
                continue;
            }
            // For y values, a later number of 1e-100 or less does not lower the minimum, which
            // keeps a near-zero point from stretching a logarithmic axis over many decades.
            if (v < smallest && (!yValues || v > 1e-100))
                smallest = v;
            if (v > largest)
                largest = v;
        }
}

// Chooses ranges so that one decade has the same length in pixels on both axes. The outputs are
// set only when it returns true; sizes or limits that are not positive, NaN included, return
// false.
bool ComputeEqualDecadeAxes(double xMin, double xMax, double yMin, double yMax, double bottomPixels,
                            double leftPixels, TAxisRange& bottom, TAxisRange& left) {
    if (!(bottomPixels > 0) || !(leftPixels > 0))
        return false;
    if (!(xMin > 0) || !(xMax > 0) || !(yMin > 0) || !(yMax > 0))
        return false;
    const double lx0 = std::log10(xMin), lx1 = std::log10(xMax);
    const double ly0 = std::log10(yMin), ly1 = std::log10(yMax);
    // Step 1: half-decade margins on the bottom axis.
    TAxisRange b{std::pow(10.0, lx0 - 0.5), std::pow(10.0, lx1 + 0.5)};
    // With x from 0.1 to 1000 on 500 pixels, the margins make 5 decades of 100 pixels. A left axis
    // of 300 pixels then holds 3 decades, enough for y from 1 to 100, and is centred on 10: from
    // 10^-0.5 to 10^2.5.
    const double pixelsPerDecade = bottomPixels / ((lx1 + 0.5) - (lx0 - 0.5));
    const double leftDecades = leftPixels / pixelsPerDecade;
    if (ly1 - ly0 < leftDecades) {
        const double centre = 0.5 * (ly0 + ly1);
        bottom = b;
        left = {std::pow(10.0, centre - 0.5 * leftDecades),
                std::pow(10.0, centre + 0.5 * leftDecades)};
        return true;
    }
    // The y data does not fit at the bottom axis's scale, so the left axis sets the scale instead.
    // With y from 1 to 10000 on 300 pixels, a decade is 60 pixels, and a bottom axis of 500 pixels
    // holds about 8.33 decades.
    TAxisRange l{std::pow(10.0, ly0 - 0.5), std::pow(10.0, ly1 + 0.5)};
    const double leftPerDecade = leftPixels / ((ly1 + 0.5) - (ly0 - 0.5));
    const double bottomDecades = bottomPixels / leftPerDecade;
    // The bottom range is widened evenly about the middle of the data on the log scale, replacing
    // the half-decade margins computed first.
    if (lx1 - lx0 < bottomDecades) {
        const double centre = 0.5 * (lx0 + lx1);
        b = {std::pow(10.0, centre - 0.5 * bottomDecades),
             std::pow(10.0, centre + 0.5 * bottomDecades)};
    }
    bottom = b;
    left = l;
    return true;
}

} // namespace tavix
