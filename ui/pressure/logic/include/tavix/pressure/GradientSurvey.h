#pragma once
// The flowing-gradient survey without widgets: the table of stops (depth, time,
// value and a second value), picking a time from the recorded history, pasting
// depths, the text export, the straight lines of the value-against-depth chart
// (red, green, blue; drawn or fitted; stored per quantity) with their gradients
// and intersections, and the tool's state text.
//
// Chart coordinates: X the value, Y the depth (m). A line through (X0, Y0) and
// (X1, Y1) is depth = k value + b; its gradient is 1/k (value unit per metre)
// and its intercept -b/k (the value at depth 0).

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// One stop of the survey; NaN marks an empty cell.
struct TSurveyRow {
    double Depth = kNoValue;  // m
    double Time = kNoValue;   // h
    double Value = kNoValue;  // first quantity
    double Second = kNoValue; // second quantity
};

// The time of the recorded sample a click at x picks: the first time at or
// before the first sample, the last at or after the last, otherwise the sample
// at x or the one before the first later sample. Times ascending.
double SnapToDataTime(const std::vector<double>& times, double x);
// The value of the first sample within tolerance of t; -1 when none is.
double ValueAtTime(const std::vector<double>& times, const std::vector<double>& values, double t,
                   double tolerance = 0);
// Inserts a picked row before the first row whose time is filled and not
// smaller than t (so before a row of equal time), else at the end; returns its
// index.
size_t InsertPickedRow(std::vector<TSurveyRow>& rows, const TSurveyRow& row);

// The pieces of a clipboard text: its lines (CR LF, LF or CR), or with a
// single line its tab-separated parts. Empty pieces at the end are dropped.
std::vector<std::string> SplitClipboardText(std::string_view text);
// Writes the pieces into the depth cells from row `current` on, at most
// `selected` of them (and no more than the rows there are). Pieces that are not
// numbers leave their cells as they were; their 1-based rows are returned.
std::vector<int> PasteDepths(std::vector<TSurveyRow>& rows, size_t current, size_t selected,
                             const std::vector<std::string>& pieces);

// The titles and the depth's unit of the export's first two columns, in the
// user's language and unit system (the rows' depths are in that unit).
struct TSurveyExportTitles {
    std::string Depth = "深度";
    std::string Time = "时间";
    std::string DepthUnit = "m";
};

// The export: a line of titles, a line of units and a line per row, each cell
// padded to 15 characters; the row numbers are not written.
std::string ExportSurveyText(const std::vector<TSurveyRow>& rows,
                             const std::vector<std::string>& names,
                             const std::vector<std::string>& units,
                             const TSurveyExportTitles& titles = {});

// --- lines -----------------------------------------------------------------

struct TGradientLine {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
struct TLineCoefficients {
    double K = kNoValue; // depth per value unit
    double B = kNoValue; // depth at value 0
    double Gradient() const { return 1 / K; }
    double Intercept() const { return -B / K; }
};
TLineCoefficients LineCoefficients(const TGradientLine& line);

// The least-squares line (depth on value) through the points whose depth lies in
// [lo, hi] of the band, its ends at the band's edges; nothing when the band has
// an edge at 0, or its points do not fix a line.
std::optional<TGradientLine> RegressionLine(const std::vector<double>& values,
                                            const std::vector<double>& depths, double start,
                                            double end);

struct TIntersection {
    double Depth = 0; // m
    double Value = 0;
};
// Where the changed line c meets line o (non-finite for parallel lines).
TIntersection Intersect(const TLineCoefficients& c, const TLineCoefficients& o);

enum TLineColour { Red = 0, Green = 1, Blue = 2 };
// Pairs: 1 red-green, 2 green-blue, 3 red-blue (their TInterType numbers).
enum TLinePair { RedGreen = 1, GreenBlue = 2, RedBlue = 3 };

// The three lines of the current quantity, the stored lines of both, the
// results and what the result boxes show.
class TGradientLines {
public:
    // The lines stored for pressure ("压力", "Pressure") and for temperature
    // ("温度", "Temperature").
    std::array<std::optional<TGradientLine>, 3> Pressure, Temperature;
    int ShownLine = 0;         // TLineType: 0 none, 1 red, 2 green, 3 blue
    int ShownIntersection = 0; // TInterType

    // The quantity whose lines are shown; another name stores nothing.
    void SetQuantity(std::string_view name);
    const std::string& Quantity() const { return Quantity_; }

    const std::optional<TGradientLine>& Line(TLineColour c) const { return Lines_[c]; }
    bool HasLine(TLineColour c) const { return Lines_[c].has_value(); }
    TLineCoefficients Coefficients(TLineColour c) const;
    std::optional<TIntersection> Intersection(TLinePair pair) const;

    // A line made by regression: stored; its results are shown only when neither
    // other colour has a line.
    void SetFittedLine(TLineColour c, const TGradientLine& line);
    // A line drawn or dragged by hand: stored and shown.
    void SetDrawnLine(TLineColour c, const TGradientLine& line);
    void ClearLine(TLineColour c);

    // The four result boxes: gradient and intercept of the shown line, depth and
    // value of the shown intersection (0 when nothing is shown).
    double ShownGradient() const;
    double ShownIntercept() const;
    double ShownDepth() const;
    double ShownValue() const;

private:
    std::array<std::optional<TGradientLine>, 3>* Stored();
    void Changed(TLineColour c);
    std::array<std::optional<TGradientLine>, 3> Lines_;
    std::string Quantity_;
};

// --- state -----------------------------------------------------------------

struct TGradientState {
    std::vector<TSurveyRow> Rows; // Second filled only with a second quantity
    bool HasSecond = false;
    int CalType = 0;
    std::array<std::optional<TGradientLine>, 3> Pressure, Temperature;
    int TInterType = 0, TLineType = 0;
    double Slope = 0, Intercept = 0, Depth = 0, P = 0;
};
// Non-finite numbers are written as 0 (JSON has no such literal).
std::string BuildGradientState(const TGradientState& state);
// Nothing (and a reason) for a text that is not a JSON object or whose keys hold
// the wrong types, arrays of unequal lengths ("T", "PT", "Depth", and "TT" when
// not empty) or a stored line with other than 0 or 2 ends. Missing keys keep
// their defaults.
std::optional<TGradientState> ParseGradientState(std::string_view text,
                                                 std::string* reason = nullptr);

} // namespace tavix
