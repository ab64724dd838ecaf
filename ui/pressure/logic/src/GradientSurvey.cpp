#include "tavix/pressure/GradientSurvey.h"

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/Regression.h"
#include "tavix/pressure/PressureText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavix {

double SnapToDataTime(const std::vector<double>& times, double x) {
    if (times.empty()) {
        return x;
    }
    if (x <= times.front()) {
        return times.front();
    }
    if (x >= times.back()) {
        return times.back();
    }
    const auto later = std::upper_bound(times.begin(), times.end(), x);
    return *(later - 1);
}

double ValueAtTime(const std::vector<double>& times, const std::vector<double>& values, double t,
                   double tolerance) {
    for (size_t i = 0; i < times.size() && i < values.size(); ++i) {
        if (std::fabs(times[i] - t) <= tolerance) {
            return values[i];
        }
    }
    return -1;
}

size_t InsertPickedRow(std::vector<TSurveyRow>& rows, const TSurveyRow& row) {
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const TSurveyRow& r) {
        return std::isfinite(r.Time) && r.Time >= row.Time;
    });
    const auto inserted = rows.insert(at, row);
    return static_cast<size_t>(inserted - rows.begin());
}

std::vector<std::string> SplitClipboardText(std::string_view text) {
    std::vector<std::string> pieces;
    const bool lines = text.find_first_of("\r\n") != std::string_view::npos;
    if (lines) {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find_first_of("\r\n", start);
            pieces.emplace_back(
                text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    } else {
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\t', start);
            pieces.emplace_back(
                text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    while (!pieces.empty() && pieces.back().find_first_not_of(" \t") == std::string::npos) {
        pieces.pop_back();
    }
    return pieces;
}

std::vector<int> PasteDepths(std::vector<TSurveyRow>& rows, size_t current, size_t selected,
                             const std::vector<std::string>& pieces) {
    std::vector<int> skipped;
    const size_t n = std::min({pieces.size(), std::max<size_t>(selected, 1),
                               current < rows.size() ? rows.size() - current : size_t(0)});
    for (size_t i = 0; i < n; ++i) {
        // A line of several columns gives its first as the depth.
        const std::string& piece = pieces[i];
        const auto value = ReadDecimal(piece.substr(0, piece.find('\t')));
        if (value) {
            rows[current + i].Depth = *value;
        } else {
            skipped.push_back(static_cast<int>(current + i) + 1);
        }
    }
    return skipped;
}

std::string ExportSurveyText(const std::vector<TSurveyRow>& rows,
                             const std::vector<std::string>& names,
                             const std::vector<std::string>& units,
                             const TSurveyExportTitles& columns) {
    const bool second = names.size() > 1;
    const auto pad = [](std::string cell) {
        // Padding counts characters, not bytes, so that Chinese titles line up.
        size_t chars = 0;
        for (unsigned char c : cell) {
            chars += (c & 0xC0) != 0x80;
        }
        if (chars < 15) {
            cell.append(15 - chars, ' ');
        }
        return cell;
    };
    const auto line = [&](std::vector<std::string> cells) {
        std::string text;
        for (const std::string& c : cells) {
            text += pad(c);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        return text + "\n";
    };
    const auto cell = [](double x, int decimals) {
        return std::isfinite(x) ? FormatNumber(decimals, x) : std::string();
    };
    const std::string first = names.empty() ? std::string() : names[0];
    const std::string firstUnit = units.empty() ? std::string() : units[0];
    std::vector<std::string> titles = {columns.Depth, columns.Time, first};
    std::vector<std::string> unitCells = {columns.DepthUnit, "h", firstUnit};
    if (second) {
        titles.push_back(names[1]);
        unitCells.push_back(units.size() > 1 ? units[1] : std::string());
    }
    std::string text = line(titles) + line(unitCells);
    for (const TSurveyRow& r : rows) {
        std::vector<std::string> cells = {cell(r.Depth, 0), cell(r.Time, 5), cell(r.Value, 4)};
        if (second) {
            cells.push_back(cell(r.Second, 4));
        }
        text += line(cells);
    }
    return text;
}

TLineCoefficients LineCoefficients(const TGradientLine& line) {
    TLineCoefficients c;
    c.K = (line.Y1 - line.Y0) / (line.X1 - line.X0);
    c.B = line.Y1 - line.X1 * c.K;
    return c;
}

std::optional<TGradientLine> RegressionLine(const std::vector<double>& values,
                                            const std::vector<double>& depths, double start,
                                            double end) {
    if (start == 0 || end == 0) {
        return std::nullopt;
    }
    const double lo = std::min(start, end), hi = std::max(start, end);
    TaryDouble x{0.0}, y{0.0};
    for (size_t i = 0; i < values.size() && i < depths.size(); ++i) {
        if (depths[i] >= lo && depths[i] <= hi && std::isfinite(values[i])) {
            x.push_back(values[i]);
            y.push_back(depths[i]);
        }
    }
    double k = kNoValue, b = kNoValue;
    if (x.size() < 3 || !FitStraightLine(x, y, 0, k, b) || !std::isfinite(k) || !std::isfinite(b) ||
        k == 0) {
        return std::nullopt;
    }
    return TGradientLine{(lo - b) / k, lo, (hi - b) / k, hi};
}

TIntersection Intersect(const TLineCoefficients& c, const TLineCoefficients& o) {
    TIntersection r;
    r.Value = (o.B - c.B) / (c.K - o.K);
    r.Depth = c.B + c.K * r.Value;
    return r;
}

namespace {

constexpr TLineColour kPairs[3][2] = {{Red, Green}, {Green, Blue}, {Red, Blue}};

} // namespace

void TGradientLines::SetQuantity(std::string_view name) {
    Quantity_ = std::string(name);
    // The lines stored for the new quantity replace those on the chart.
    const auto* stored = Stored();
    for (int c = 0; c < 3; ++c) {
        Lines_[c] = stored ? (*stored)[c] : std::nullopt;
    }
}

std::array<std::optional<TGradientLine>, 3>* TGradientLines::Stored() {
    // The data reception titles its columns in the user's language.
    if (Quantity_ == "压力" || Quantity_ == "Pressure") {
        return &Pressure;
    }
    if (Quantity_ == "温度" || Quantity_ == "Temperature") {
        return &Temperature;
    }
    return nullptr;
}

TLineCoefficients TGradientLines::Coefficients(TLineColour c) const {
    return Lines_[c] ? LineCoefficients(*Lines_[c]) : TLineCoefficients{};
}

std::optional<TIntersection> TGradientLines::Intersection(TLinePair pair) const {
    const TLineColour a = kPairs[pair - 1][0], b = kPairs[pair - 1][1];
    if (!HasLine(a) || !HasLine(b)) {
        return std::nullopt;
    }
    return Intersect(Coefficients(a), Coefficients(b));
}

void TGradientLines::Changed(TLineColour c) {
    if (auto* stored = Stored()) {
        (*stored)[c] = Lines_[c];
    }
    // Each pair with the changed line is shown when the third colour has none.
    for (int p = 1; p <= 3; ++p) {
        const TLineColour a = kPairs[p - 1][0], b = kPairs[p - 1][1];
        if (a != c && b != c) {
            continue;
        }
        const TLineColour other = a == c ? b : a;
        const auto third = static_cast<TLineColour>(3 - a - b);
        if (HasLine(other) && !HasLine(third)) {
            ShownIntersection = p;
        }
    }
}

void TGradientLines::SetFittedLine(TLineColour c, const TGradientLine& line) {
    Lines_[c] = line;
    if (!HasLine(static_cast<TLineColour>((c + 1) % 3)) &&
        !HasLine(static_cast<TLineColour>((c + 2) % 3))) {
        ShownLine = c + 1;
    }
    Changed(c);
}

void TGradientLines::SetDrawnLine(TLineColour c, const TGradientLine& line) {
    Lines_[c] = line;
    ShownLine = c + 1;
    Changed(c);
}

void TGradientLines::ClearLine(TLineColour c) {
    Lines_[c].reset();
    if (auto* stored = Stored()) {
        (*stored)[c].reset();
    }
}

double TGradientLines::ShownGradient() const {
    return ShownLine >= 1 && ShownLine <= 3 && HasLine(static_cast<TLineColour>(ShownLine - 1))
               ? Coefficients(static_cast<TLineColour>(ShownLine - 1)).Gradient()
               : 0;
}

double TGradientLines::ShownIntercept() const {
    return ShownLine >= 1 && ShownLine <= 3 && HasLine(static_cast<TLineColour>(ShownLine - 1))
               ? Coefficients(static_cast<TLineColour>(ShownLine - 1)).Intercept()
               : 0;
}

double TGradientLines::ShownDepth() const {
    if (ShownIntersection < 1 || ShownIntersection > 3) {
        return 0;
    }
    const auto i = Intersection(static_cast<TLinePair>(ShownIntersection));
    return i ? i->Depth : 0;
}

double TGradientLines::ShownValue() const {
    if (ShownIntersection < 1 || ShownIntersection > 3) {
        return 0;
    }
    const auto i = Intersection(static_cast<TLinePair>(ShownIntersection));
    return i ? i->Value : 0;
}

// --- state -------------------------------------------------------------------

namespace {

const char* const kLineKeys[3][2] = {
    {"RedDataP", "RedDataT"}, {"GreenDataP", "GreenDataT"}, {"BlueDataP", "BlueDataT"}};

double Finite(double x) {
    return std::isfinite(x) ? x : 0;
}

nlohmann::json LineJson(const std::optional<TGradientLine>& line) {
    if (!line) {
        return {{"X", nlohmann::json::array()}, {"Y", nlohmann::json::array()}};
    }
    return {{"X", {Finite(line->X0), Finite(line->X1)}},
            {"Y", {Finite(line->Y0), Finite(line->Y1)}}};
}

struct TRefusal {
    std::string Reason;
};

std::vector<double> Numbers(const nlohmann::json& parent, const char* key) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return {};
    }
    if (!it->is_array()) {
        throw TRefusal{std::string(key) + " is not an array"};
    }
    std::vector<double> v;
    for (const auto& e : *it) {
        if (!e.is_number()) {
            throw TRefusal{std::string(key) + " holds a value that is not a number"};
        }
        v.push_back(e.get<double>());
    }
    return v;
}

const nlohmann::json* Object(const nlohmann::json& parent, const char* key) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw TRefusal{std::string(key) + " is not an object"};
    }
    return &*it;
}

int Integer(const nlohmann::json& parent, const char* key, int lo, int hi) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return 0;
    }
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        throw TRefusal{std::string(key) + " is not an integer from " + std::to_string(lo) + " to " +
                       std::to_string(hi)};
    }
    return it->get<int>();
}

double Number(const nlohmann::json& parent, const char* key) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return 0;
    }
    if (!it->is_number()) {
        throw TRefusal{std::string(key) + " is not a number"};
    }
    return it->get<double>();
}

} // namespace

std::string BuildGradientState(const TGradientState& s) {
    nlohmann::json t = nlohmann::json::array(), pt = nlohmann::json::array(),
                   depth = nlohmann::json::array(), tt = nlohmann::json::array();
    for (const TSurveyRow& r : s.Rows) {
        t.push_back(Finite(r.Time));
        pt.push_back(Finite(r.Value));
        depth.push_back(Finite(r.Depth));
        if (s.HasSecond) {
            tt.push_back(Finite(r.Second));
        }
    }
    nlohmann::json result = nlohmann::json::object();
    for (int c = 0; c < 3; ++c) {
        result[kLineKeys[c][0]] = LineJson(s.Pressure[c]);
        result[kLineKeys[c][1]] = LineJson(s.Temperature[c]);
    }
    const nlohmann::json j = {
        {"SelectData",
         {{"T", t}, {"PT", pt}, {"Depth", depth}, {"TT", tt}, {"CalType", s.CalType}}},
        {"ResultData", result},
        {"CalData",
         {{"TInterType", s.TInterType},
          {"TLineType", s.TLineType},
          {"Slope", Finite(s.Slope)},
          {"intercept", Finite(s.Intercept)},
          {"Depth", Finite(s.Depth)},
          {"P", Finite(s.P)}}}};
    return j.dump();
}

std::optional<TGradientState> ParseGradientState(std::string_view text, std::string* reason) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    try {
        if (j.is_discarded() || !j.is_object()) {
            throw TRefusal{"not a JSON object"};
        }
        TGradientState s;
        if (const nlohmann::json* select = Object(j, "SelectData")) {
            const auto t = Numbers(*select, "T"), pt = Numbers(*select, "PT"),
                       depth = Numbers(*select, "Depth"), tt = Numbers(*select, "TT");
            if (pt.size() != t.size() || depth.size() != t.size() ||
                (!tt.empty() && tt.size() != t.size())) {
                throw TRefusal{"the columns T, PT, Depth and TT differ in length"};
            }
            s.HasSecond = !tt.empty();
            for (size_t i = 0; i < t.size(); ++i) {
                s.Rows.push_back({depth[i], t[i], pt[i], tt.empty() ? kNoValue : tt[i]});
            }
            s.CalType = Integer(*select, "CalType", 0, 1);
        }
        if (const nlohmann::json* result = Object(j, "ResultData")) {
            for (int c = 0; c < 3; ++c) {
                for (int q = 0; q < 2; ++q) {
                    const nlohmann::json* line = Object(*result, kLineKeys[c][q]);
                    if (!line) {
                        continue;
                    }
                    const auto x = Numbers(*line, "X"), y = Numbers(*line, "Y");
                    if (x.empty() && y.empty()) {
                        continue;
                    }
                    if (x.size() != 2 || y.size() != 2) {
                        throw TRefusal{std::string(kLineKeys[c][q]) + " does not hold two ends"};
                    }
                    (q == 0 ? s.Pressure : s.Temperature)[c] =
                        TGradientLine{x[0], y[0], x[1], y[1]};
                }
            }
        }
        if (const nlohmann::json* cal = Object(j, "CalData")) {
            s.TInterType = Integer(*cal, "TInterType", 0, 3);
            s.TLineType = Integer(*cal, "TLineType", 0, 3);
            s.Slope = Number(*cal, "Slope");
            s.Intercept = Number(*cal, "intercept");
            s.Depth = Number(*cal, "Depth");
            s.P = Number(*cal, "P");
        }
        return s;
    } catch (const TRefusal& refusal) {
        if (reason) {
            *reason = refusal.Reason;
        }
        return std::nullopt;
    }
}

} // namespace tavix
