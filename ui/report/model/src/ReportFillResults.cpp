// The result tables of the report: the analyses' stored results as rows of texts.
//
//   table  results                               value column           order offset, key
//   44     methods 1 (by chart), 2, 3            ResultColumnOfMethod   0, the code
//   45     the same, log-log plot left out       the method (1, 2, 3)   0, the code
//   6157   methods 81 to 86                      N - 7 ... N - 2        0 ... 500, "81_" + code
//   6158   methods 87 to 89, 97, 98              N - 6 ... N - 2        0 ... 400, "87_" + code
//   6159   methods 93 to 96                      N - 5 ... N - 2        0 ... 300, "93_" + code
//   6161   methods 91, 92                        N - 3, N - 2           0, 100, "91_" + code
//   6175   methods 11 to 14                      N - 5 ... N - 2        0 ... 300, "11_" + code
//   6182   method 15 (interference)              N - 2                  0, "15_" + code
//   6193   methods 16, 17 (micro-injection)      N - 3, N - 2           0, 100, "16_" + code
//   6160   the deconvolution run the document keeps (FillDeconvolutionTable)
// where N is the number of column titles of the table's template; a row has N + 1
// cells: the caption, the value columns, the unit (N - 1) and the hidden symbol (N).
// A table 6158 of an older template set has no column for methods 97 and 98
// (the build-up window's reserves, the ten methods' average pressures): its
// methods 87 to 89 stand at N - 4 ... N - 2 and methods 97 and 98 are left out.
// Tables 44 and 45 gather every result of a symbol into the row of its first
// result; the others make one row per result. Each straight line's own results
// (method LineOwnAnalMethTypeId) follow in 44 and 45 under a row naming the
// line, each in its plot's column; a plot's rows of method 1 that a line's own
// rows hold are left out there (a plot of several lines keeps its last line's). Rows are ordered by
// the code's report order plus the method's offset, rows of equal order as stored.

#include "ReportFillRun.h"
#include "ReportMessages.h"
#include "tavix/core/BoundaryKind.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/Units.h"
#include "tavix/report/ReportIds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace tavix {
namespace {

// The report order of a code that paramSymbol.ini lacks: after the others of its
// method.
constexpr int kMissingOrder = 99;

struct TCodeSettings {
    std::string Label;     // the current unit system's label; empty: the stored one
    TParamUnitRecord Unit; // the code's unit in the report's unit system
    int Decimals = 4;
    int Order = kMissingOrder;
};

// Where a result goes in one table: the value column (-1: none), the order offset,
// the output-flag key, whether rows are merged by symbol, and the decimals (-1: the
// code's own).
struct TPlacement {
    bool Passes = false;
    int Column = -1;
    int Offset = 0;
    std::string Key;
    bool Merge = false;
    int Decimals = -1;
};

bool Between(int x, int lo, int hi) {
    return x >= lo && x <= hi;
}

// The tables of one column per method: the methods, the first method's column
// counted back from N, and the fixed decimals (-1: the code's own).
struct TMethodColumns {
    int Id, First, Last, FirstFromEnd, Decimals;
};
constexpr TMethodColumns kMethodColumns[] = {
    {6157, 81, 86, 7, 4},  {6158, 87, 89, 6, -1}, {6159, 93, 96, 5, -1}, {6161, 91, 92, 3, -1},
    {6175, 11, 14, 5, -1}, {6182, 15, 15, 2, -1}, {6193, 16, 17, 3, -1}};

// The order of a line's rows: after the other rows, line by line.
constexpr int kLineOrder = 100000;

TPlacement PlaceResult(int id, int n, const TResultParamRecord& r) {
    TPlacement p;
    const int m = r.AnalMethTypeId;
    if ((id == 44 || id == 45) && m == LineOwnAnalMethTypeId) {
        // The slope is no row of its own, as a plot's line's is not.
        p.Passes = r.Id != RadialDepartureCode && r.Id != "17.15" && r.Id != "38.7" &&
                   r.CoorTypeId > 0 && !(id == 45 && r.ChartTypeId == 92);
        p.Column =
            id == 44 ? ResultColumnOfMethod(r.ChartTypeId, 1) : SimpleResultColumnOfMethod(1);
        p.Offset = kLineOrder * r.CoorTypeId;
        p.Key =
            "L" + std::to_string(r.CoorTypeId) + "_" + std::to_string(r.ChartTypeId) + "_" + r.Id;
        p.Merge = true;
        return p;
    }
    if (id == 44 || id == 45) {
        // The departure from radial flow is no row of its own: it marks the
        // line's results (RadialFlowMarked).
        p.Passes = !(r.Id == "17.15" || r.Id == "38.7" || r.Id == RadialDepartureCode ||
                     Between(m, 11, 17) || Between(m, 81, 89) || m == 97 || m == 98 || m == 99 ||
                     Between(m, 93, 96) || m == 91 || m == 92 || (id == 45 && r.ChartTypeId == 92));
        p.Column =
            id == 44 ? ResultColumnOfMethod(r.ChartTypeId, m) : SimpleResultColumnOfMethod(m);
        p.Key = r.Id;
        p.Merge = true;
        return p;
    }
    // The older table 6158: three value columns, methods 87 to 89.
    const bool older = id == 6158 && n < 7;
    if (id == 6158 && (m == 97 || m == 98)) {
        // The build-up window's reserves and the ten methods' averages: the last
        // two value columns.
        p.Passes = !older;
        p.Column = n - 2 - (98 - m);
        p.Offset = 300 + 100 * (m - 97);
        p.Key = std::to_string(m) + "_" + r.Id;
        return p;
    }
    // The points a window's range was picked between (the pressure calculation's
    // 71.1 and 71.2, the short-term and multi-well windows' 42.3 to 42.6) are kept
    // to restore the range, and are no results.
    const bool range = (Between(m, 81, 86) && (r.Id == "71.1" || r.Id == "71.2")) ||
                       ((Between(m, 11, 14) || m == 91 || m == 92) &&
                        (r.Id == "42.3" || r.Id == "42.4" || r.Id == "42.5" || r.Id == "42.6"));
    for (const TMethodColumns& t : kMethodColumns) {
        if (t.Id == id && Between(m, t.First, t.Last) && !range) {
            p.Passes = true;
            p.Column = n - (older ? t.FirstFromEnd - 2 : t.FirstFromEnd) + (m - t.First);
            p.Offset = (m - t.First) * 100;
            p.Key = std::to_string(m) + "_" + r.Id;
            p.Decimals = t.Decimals;
        }
    }
    return p;
}

// The unit factor, decimals and report order of a code; a code that either file
// lacks keeps the defaults for what is missing and is noted in the report.
TCodeSettings SettingsOf(TFillRun& run, const std::string& code) {
    TCodeSettings s;
    TParamUnitRecord unit;
    TParamSymbolRecord symbol;
    bool hasUnit = FindParamUnit(code, run.Source.UnitSystem, unit);
    if (code == LineSlopeCode && run.Source.LineSlopeUnit) {
        unit = *run.Source.LineSlopeUnit;
        hasUnit = true;
    }
    if (code == "17.14" && run.Source.LineInterceptUnit) {
        unit = *run.Source.LineInterceptUnit;
        hasUnit = true;
    }
    const bool hasSymbol = FindParamSymbol(code, symbol);
    if (hasUnit) {
        s.Unit = unit;
        s.Label = unit.UnitLabel;
    }
    if (hasSymbol) {
        s.Decimals = symbol.Decimals;
        s.Order = symbol.Column4;
    }
    if (!hasUnit || !hasSymbol) {
        run.Report.MissingCodes.insert(code);
    }
    return s;
}

// The value text: a pseudo-pressure is mapped to its pressure in the document's
// own units, then it is shown in the code's unit (Units.h) with as many
// significant digits as in the internal unit (PrintedDecimals). No value gives
// the empty text.
std::string ValueTextOf(const TFillRun& run, const TResultParamRecord& r, const TCodeSettings& s,
                        int decimals, bool mapPseudoPressure) {
    double x = r.ParamResult;
    if (mapPseudoPressure) {
        const TBaseDataManager* base =
            run.Source.Document != nullptr ? run.Source.Document->Base() : nullptr;
        x = FromPseudoPressureValue(base, r.Id, x);
    }
    x = Show(s.Unit, x).Value();
    if (!std::isfinite(x)) {
        return {};
    }
    return FormatNumber(PrintedDecimals(s.Unit, decimals), x);
}

// The results of a semi-log line that the departure from radial flow qualifies:
// those read from its slope and its pressure at 1 h.
bool ReadFromRadialLine(const std::string& code) {
    static const char* const codes[] = {"17.3", "17.2", "17.5",  "17.4",  "17.12", "17.13", "17.16",
                                        "17.7", "17.8", "32.12", "32.13", "32.14", "32.15"};
    return std::any_of(std::begin(codes), std::end(codes),
                       [&](const char* c) { return code == c; });
}

// The plots (chart ids) whose semi-log line the straight-line analysis found
// outside radial flow: a departure row stored beside the line's results.
// A line's own departure row marks that line alone (its plot and its segment).
std::set<std::pair<int, int>> DepartedPlots(const TaryResultParams& results) {
    std::set<std::pair<int, int>> plots;
    for (const TResultParamRecord& r : results) {
        if (r.Id == RadialDepartureCode &&
            (r.AnalMethTypeId == 1 || r.AnalMethTypeId == LineOwnAnalMethTypeId) &&
            std::isfinite(r.ParamResult) && r.ParamResult > 0) {
            plots.insert({r.ChartTypeId, r.AnalMethTypeId == 1 ? 0 : r.CoorTypeId});
        }
    }
    return plots;
}

// The line's name: the source's, else the segment's name as the document keeps
// it, else the line's number.
std::string LineNameOf(const TFillRun& run, int line) {
    if (run.Source.LineName) {
        if (std::string name = run.Source.LineName(line); !name.empty()) {
            return name;
        }
    }
    TFlowSegmentInformationRecord r;
    r.SegmId = -1;
    run.Source.File->ReadFlowSegment(line - 1, r);
    if (r.SegmId != -1 && !r.SegmName.empty()) {
        return r.SegmName;
    }
    return ReportMessage(kLineNumber, run.Source.Language) + " " + std::to_string(line);
}

// A row of the model's own parameters (the match).
bool IsModelRow(const TResultParamRecord& r) {
    return r.AnalMethTypeId == ModelResultAnalMethTypeId && r.ChartTypeId == ModelResultChartTypeId;
}

// The mark a value carries in the results tables: a model parameter the fit held
// (stored unselected: the matching window's tick off), or a result of a line
// that is not in radial flow; none for the rest.
std::string ValueMark(const TFillRun& run, const TResultParamRecord& r,
                      const std::set<std::pair<int, int>>& departed) {
    const std::string_view language = run.Source.Language;
    if (IsModelRow(r) && !r.Flag) {
        return ReportMessage(kResultHeld, language);
    }
    const bool own = r.AnalMethTypeId == LineOwnAnalMethTypeId;
    if ((r.AnalMethTypeId == 1 || own) &&
        departed.count({r.ChartTypeId, own ? r.CoorTypeId : 0}) != 0 && ReadFromRadialLine(r.Id)) {
        return ReportMessage(kResultNotRadialFlow, language);
    }
    return {};
}

// A result row the saved state says nothing of is output: its node is ticked, and
// a report that leaves every result out until each row was ticked and saved is
// not what the user asked for. A flag that cannot be read counts as none.
bool ResultFlag(const TFillRun& run, std::string_view section, const std::string& key) {
    try {
        return run.ContentEntry(section, key).Flag(true);
    } catch (const EConvertError&) {
        return true;
    }
}

} // namespace

std::function<std::string(int line)>
StraightLineNames(const TDataManager& document, const TModel& model, std::string_view language) {
    std::map<int, std::string> names;
    const TCoordinateItems& list = document.Coordinates;
    if (list.CurrentIndex < 0 || list.CurrentIndex >= list.Count()) {
        return {};
    }
    TCoordinate shown(list.GetItem(list.CurrentIndex).Number, language, &document);
    shown.SetLanguage(language);
    // The clock in words after the plot, its symbol after it: "Semilog plot,
    // superposition equivalent time (tesup)".
    const bool chinese = language == "chinese";
    std::string clock = shown.CoordinateTypeName;
    if (!chinese && !clock.empty() && clock[0] >= 'A' && clock[0] <= 'Z') {
        clock[0] = static_cast<char>(clock[0] - 'A' + 'a');
    }
    clock = (clock.empty() ? std::string() : (chinese ? "，" : ", ") + clock) + " (" +
            shown.Symbol + ")";
    const std::map<std::string, std::string> titles = {{"BDST", shown.BDSTTitles.Title},
                                                       {"XXT", shown.XXTTitles.Title},
                                                       {"XXLT", shown.XXLTTitles.Title},
                                                       {"SXXLT", shown.SXXLTTitles.Title},
                                                       {"QMLT", shown.QMLTTitles.Title}};
    for (int i = 0; i < model.FlowSegments.Count(); ++i) {
        const TFlowSegment& segment = model.FlowSegments.GetItem(i);
        const auto title = titles.find(segment.ChartName);
        const std::string plot = title != titles.end() ? title->second : segment.ChartName;
        names[i + 1] = segment.SegmentName + (chinese ? "：" : ": ") + plot + clock;
    }
    return [names](int line) {
        const auto found = names.find(line);
        return found != names.end() ? found->second : std::string();
    };
}

namespace {

// The table cleared and laid out by its template (column bands, band captions,
// column titles); the number of titled columns.
int StartResultTable(TFillRun& run, TRecReportTable& table) {
    table.Clear();
    table.IsOut = run.Checked;
    table.TableID = run.IdText();
    std::vector<std::string> list;
    if (const TTableTemplate* t = run.Source.Templates) {
        t->ReadTemplatePositions(run.IdText(), list);
        table.SetColumnBands(list);
        list.clear();
        t->ReadTemplateBands(run.IdText(), list);
        table.SetBandCaptions(list);
        list.clear();
        t->ReadTemplateTitles(run.IdText(), list);
    }
    table.SetColumnTitles(list);
    return static_cast<int>(list.size());
}

// A code's unit and decimals for the table; the multi-well drift, filed under
// a line slope's code, is a pressure per hour.
TCodeSettings ResultSettingsOf(TFillRun& run, const std::string& code, bool drift) {
    TCodeSettings made = SettingsOf(run, code);
    if (drift) {
        const TCodeSettings pressure = SettingsOf(run, "32.2");
        made.Unit = pressure.Unit;
        made.Label = pressure.Unit.UnitLabel + "/h";
    }
    return made;
}

// The caption row of a straight line's results, ahead of them (order).
void AddLineCaption(TFillRun& run, TRecReportTable& table, int n, int line, int order,
                    std::string_view section) {
    auto caption = std::make_unique<TReportRecData>(n + 1);
    caption->Cells[0] = LineNameOf(run, line);
    for (int i = 0; i <= n; ++i) {
        caption->RefOwnCell(i);
    }
    caption->Order = order;
    caption->Cells[static_cast<size_t>(n)] = "#L" + std::to_string(line);
    caption->StateKey = "L" + std::to_string(line);
    caption->IsOut = ResultFlag(run, section, caption->StateKey);
    table.Add(std::move(caption));
}

// The name a result row shows. The special tests' results are named in the
// report's language, whatever language they were stored in; a row stored
// without its name (the pressure calculation's, the short-term and multi-well
// windows') is named by its code; the drift by its own name.
std::string ResultRowName(const TFillRun& run, const TResultParamRecord& r, bool drift) {
    if (drift) {
        return ReportMessage(kDriftRate, run.Source.Language);
    }
    if (run.Id == 6182 || run.Id == 6193 || r.Name.empty()) {
        if (std::string own = ReadParamName(r.Id, run.Source.Language); !own.empty()) {
            return own;
        }
    }
    return r.Name;
}

// One notice naming the rows a template short of titles left out.
void NoteRowsLeftOut(TFillRun& run, const std::vector<std::string>& leftOut) {
    if (leftOut.empty()) {
        return;
    }
    std::string names;
    for (const std::string& caption : leftOut) {
        names += (names.empty() ? "" : "; ") + caption;
    }
    run.Report.Notices.push_back(ReportMessage(kFillRowsLeftOut, run.Source.Language) +
                                 run.IdText() +
                                 ReportMessage(kFillRowsLeftOutNames, run.Source.Language) + names);
}

} // namespace

void FillResultTable(TFillRun& run) {
    TRecReportTable& table = *run.Tables.RecordTable(run.Id);
    const int n = StartResultTable(run, table);
    if (run.Source.File == nullptr) {
        return;
    }
    // A template short of titles (edited by the user) still gets every row whose
    // value falls in a titled column; the rows that do not fit are left out and
    // named once each. The caption takes column 0 and the unit column n - 1.
    std::vector<std::string> leftOut;
    const auto fits = [n](int column) {
        return n >= 2 && (column == -1 || (column >= 1 && column <= n - 2));
    };
    const auto leaveOut = [&leftOut](const std::string& caption) {
        if (std::find(leftOut.begin(), leftOut.end(), caption) == leftOut.end()) {
            leftOut.push_back(caption);
        }
    };
    TaryResultParams results;
    run.Source.File->ReadResultParams(results);

    const std::string_view section = StateSectionOf(run.Id, 0);
    const bool withBoundary = run.Id == 44 || run.Id == 45;
    const std::set<std::pair<int, int>> departed =
        withBoundary ? DepartedPlots(results) : std::set<std::pair<int, int>>();
    // The plots' codes that the lines' own rows hold, and the lines named.
    std::set<std::pair<int, std::string>> ownCodes;
    std::set<int> namedLines;
    for (const TResultParamRecord& r : results) {
        if (r.AnalMethTypeId == LineOwnAnalMethTypeId) {
            ownCodes.insert({r.ChartTypeId, r.Id});
        }
    }
    std::map<std::string, TCodeSettings> settings;
    for (const TResultParamRecord& r : results) {
        const TPlacement p = PlaceResult(run.Id, n, r);
        if (!p.Passes) {
            continue;
        }
        const bool own = r.AnalMethTypeId == LineOwnAnalMethTypeId;
        if (withBoundary && r.AnalMethTypeId == 1 && ownCodes.count({r.ChartTypeId, r.Id}) != 0) {
            continue;
        }
        // The multi-well Cartesian fit's drift (ml, or mc with producing time) is
        // filed under a line slope's code (per log cycle); it is a pressure per
        // hour, named as such: the report read "径向流直线斜率(m1) ... MPa/周期".
        const bool drift = r.AnalMethTypeId == 91 && (r.Id == "11.3" || r.Id == "37.7");
        const std::string settingsKey = drift ? "drift" : r.Id;
        auto found = settings.find(settingsKey);
        if (found == settings.end()) {
            found = settings.emplace(settingsKey, ResultSettingsOf(run, r.Id, drift)).first;
        }
        const TCodeSettings& s = found->second;
        // Table 6157 maps the pseudo-pressure of methods 81 and 86 only; the other
        // tables map every result but the straight lines' (method 1), which are
        // stored on the pressure scale beside their pseudo-pressure rows. A line's
        // pressure without such a row is of a document saved before that: its
        // stored pseudo-pressure is mapped as it was then.
        const std::string_view pseudo = PseudoPressureCodeOf(r.Id);
        const bool oldLine =
            r.AnalMethTypeId == 1 && !pseudo.empty() &&
            std::none_of(results.begin(), results.end(), [&](const TResultParamRecord& o) {
                return o.Id == pseudo && o.ChartTypeId == r.ChartTypeId && o.AnalMethTypeId == 1;
            });
        const bool map = run.Id != 6157 ? (r.AnalMethTypeId != 1 && !own) || oldLine
                                        : r.AnalMethTypeId == 81 || r.AnalMethTypeId == 86;
        auto value = [&] {
            // A model parameter fitted to exactly 0 is a model that was never
            // matched (a model's values start at 0 until a match or the user gives
            // them): no answer to print. A parameter held at 0 is one.
            if (withBoundary && IsModelRow(r) && r.Flag && r.ParamResult == 0.0) {
                return std::string();
            }
            std::string text =
                ValueTextOf(run, r, s, p.Decimals >= 0 ? p.Decimals : s.Decimals, map);
            return text.empty() || !withBoundary ? text : text + ValueMark(run, r, departed);
        };
        if (!fits(p.Column)) {
            leaveOut(r.Name + "(" + r.Symbol + ")");
            continue;
        }
        // A line's rows are merged within the line: its hidden symbol names it.
        const std::string symbol = own     ? "#L" + std::to_string(r.CoorTypeId) + ":" + r.Symbol
                                   : drift ? std::string("ml")
                                           : r.Symbol;
        if (own && namedLines.insert(r.CoorTypeId).second) {
            AddLineCaption(run, table, n, r.CoorTypeId, p.Offset - 1, section);
        }
        if (p.Merge) {
            const int at = table.IndexOf(n, symbol);
            if (at >= 0) {
                if (p.Column != -1) {
                    table.GetItem(at).Cells[static_cast<size_t>(p.Column)] = value();
                }
                continue;
            }
        }
        auto row = std::make_unique<TReportRecData>(n + 1);
        const std::string boundary =
            withBoundary && !run.Source.ModelCode.empty()
                ? BoundaryKindLabel(run.Source.ModelCode, run.Source.BorderId, r.Symbol,
                                    run.Source.Language)
                : std::string();
        row->Cells[0] =
            ResultRowName(run, r, drift) + "(" + (drift ? symbol : r.Symbol) + boundary + ")";
        // The value is shown in the current unit system, so is its unit; the label
        // stored with the result is that of the system it was stored in.
        row->Cells[static_cast<size_t>(n - 1)] = s.Label.empty() ? r.ParamUnit : s.Label;
        row->IsOut = ResultFlag(run, section, p.Key);
        if (p.Column != -1) {
            row->Cells[static_cast<size_t>(p.Column)] = value();
        }
        row->Cells[static_cast<size_t>(n)] = symbol;
        for (int i = 0; i <= n; ++i) {
            row->RefOwnCell(i);
        }
        row->Order = s.Order + p.Offset;
        row->StateKey = p.Key;
        table.Add(std::move(row));
    }
    NoteRowsLeftOut(run, leftOut);
}

namespace {

// The most response points table 6160 lists: the deconvolved response is read
// off a log-log plot, so a score of points spread evenly over its log cycles
// says what the curve does without pages of rows.
constexpr std::size_t kDeconvolutionPoints = 20;

// The numbers of one array of the kept run; empty when the key is missing or
// holds anything but numbers and nulls (a null, a value the run had none of, is NaN).
std::vector<double> RunArray(const nlohmann::json& state, const char* key) {
    std::vector<double> values;
    const auto found = state.find(key);
    if (found == state.end() || !found->is_array()) {
        return values;
    }
    for (const nlohmann::json& v : *found) {
        if (v.is_number()) {
            values.push_back(v.get<double>());
        } else if (v.is_null()) {
            values.push_back(std::nan(""));
        } else {
            return {};
        }
    }
    return values;
}

// The points of the response to list: at most kDeconvolutionPoints, the
// nearest to times spread evenly on a log scale from the first positive time
// to the last, each once, in order.
std::vector<std::size_t> ThinnedPoints(const std::vector<double>& t) {
    std::vector<std::size_t> positive;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (std::isfinite(t[i]) && t[i] > 0) {
            positive.push_back(i);
        }
    }
    if (positive.size() <= kDeconvolutionPoints) {
        return positive;
    }
    const double first = std::log(t[positive.front()]), last = std::log(t[positive.back()]);
    std::vector<std::size_t> chosen;
    std::size_t at = 0;
    for (std::size_t j = 0; j < kDeconvolutionPoints; ++j) {
        const double target =
            first + (last - first) * static_cast<double>(j) / (kDeconvolutionPoints - 1);
        while (at + 1 < positive.size() && std::abs(std::log(t[positive[at + 1]]) - target) <=
                                               std::abs(std::log(t[positive[at]]) - target)) {
            ++at;
        }
        if (chosen.empty() || chosen.back() != positive[at]) {
            chosen.push_back(positive[at]);
        }
    }
    return chosen;
}

} // namespace

void FillDeconvolutionTable(TFillRun& run) {
    TRecReportTable& table = *run.Tables.RecordTable(run.Id);
    table.Clear();
    table.IsOut = run.Checked;
    table.TableID = run.IdText();
    std::vector<std::string> list;
    if (const TTableTemplate* t = run.Source.Templates) {
        t->ReadTemplateTitles(run.IdText(), list);
    }
    table.SetColumnTitles(list);
    const int n = static_cast<int>(list.size());
    if (n < 5 || !run.HasDocument()) {
        return;
    }
    const std::string& text = run.Source.Document->Base()->MultiphaseSettings.DeconvolutionJson;
    const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (!state.is_object()) {
        return;
    }
    const std::vector<double> measured = RunArray(state, "qperiod"),
                              corrected = RunArray(state, "qc"), t = RunArray(state, "tta"),
                              pr = RunArray(state, "pr"), dpr = RunArray(state, "dpr");
    const std::string_view section = StateSectionOf(run.Id, 0);
    const TCodeSettings rate = SettingsOf(run, "82.1"), time = SettingsOf(run, "82.2"),
                        pressure = SettingsOf(run, "82.3");
    // A value in the code's unit of the report's unit system with four
    // significant digits; none gives the empty text.
    const auto shown = [](const TCodeSettings& s, double x) {
        x = Show(s.Unit, x).Value();
        return std::isfinite(x) ? FormatPrintf("%.4g", x) : std::string();
    };
    // A row: its caption with its symbol, the values from column 1, the unit,
    // the output flag kept under its key.
    const auto add = [&](std::string caption, const std::string& symbol, const std::string& key,
                         std::vector<std::string> values, std::string unit, int order) {
        auto row = std::make_unique<TReportRecData>(n + 1);
        row->Cells[0] = std::move(caption) + "(" + symbol + ")";
        for (std::size_t i = 0; i < values.size(); ++i) {
            row->Cells[i + 1] = std::move(values[i]);
        }
        row->Cells[static_cast<size_t>(n - 1)] = std::move(unit);
        row->Cells[static_cast<size_t>(n)] = symbol;
        for (int i = 0; i <= n; ++i) {
            row->RefOwnCell(i);
        }
        row->Order = order;
        row->StateKey = key;
        row->IsOut = ResultFlag(run, section, key);
        table.Add(std::move(row));
    };
    const std::string language(run.Source.Language);
    if (measured.size() == corrected.size()) {
        const std::string name = ReadParamName("82.1", language);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            const std::string period = std::to_string(i + 1);
            add(name + " " + period, "q" + period, "q" + period,
                {shown(rate, measured[i]), shown(rate, corrected[i])}, rate.Label,
                static_cast<int>(i));
        }
    }
    if (pr.size() == t.size() && dpr.size() == t.size()) {
        const std::string name = ReadParamName("82.3", language);
        const std::string unit = time.Label + ", " + pressure.Label;
        int order = 1000;
        for (std::size_t i : ThinnedPoints(t)) {
            add(name, "Δt, Δp, Δp'", "r" + std::to_string(i + 1),
                {shown(time, t[i]), shown(pressure, pr[i]), shown(pressure, dpr[i])}, unit,
                order++);
        }
    }
}

} // namespace tavix
