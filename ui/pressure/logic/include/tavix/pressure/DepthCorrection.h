#pragma once
// The mid-depth pressure correction without widgets: a gauge's pressures moved
// from its depth Dg to the reservoir mid-depth Dm or to a datum depth Dd with a
// flowing gradient G (dP = G (D - Dg)), the gradient estimated from two pressure
// steps, the dialog's state text and its defaults ([DepthPressure] of
// DefaultValue.ini).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TDataManager;
class TDefaultValues;

// The static gradient of water, MPa/m.
constexpr double kWaterGradient = 0.00980665;

// The dialog's four kept inputs and its target (0 to Dm, 1 to Dd).
struct TDepthCorrectionState {
    double Dg = 0, Dm = 0, Dd = 0; // m
    double CPG = 0;                // MPa/m
    int PCSelect = 0;
    // The result texts of rows 2 to 6 (FPwf, SPwf, pwfd, pid, py).
    std::string FPwf, SPwf, Pwfd, Pid, Py;
};
std::string BuildDepthCorrectionState(const TDepthCorrectionState& state);
// The state of a saved text; nothing (and a reason) when the text is not a JSON
// object or a key holds the wrong type. A missing key keeps its default.
std::optional<TDepthCorrectionState> ParseDepthCorrectionState(std::string_view text,
                                                               std::string* reason = nullptr);

// [DepthPressure]: DgEdit, DmEdit, DdEdit and GpfEdit (the gradient), with the
// built-in 100, 150, 1200 and 0.00980665 when neither file has them.
void ReadDepthPressureDefaults(const TDefaultValues& defaults, TDepthCorrectionState& state);
void WriteDepthPressureDefaults(TDefaultValues& defaults, const TDepthCorrectionState& state);

// The two-step estimate. Missing lists the message keys of the zero values (P1,
// D1, P2, D2 in that order); Order: the first step lies below the second or has
// the higher pressure; EqualDepths: equal depths with different pressures.
struct TTwoStepGradient {
    enum Outcome { Ok, Missing, Order, EqualDepths } Result = Ok;
    std::vector<std::string> MissingKeys;
    double Gradient = kWaterGradient; // MPa/m
};
// waterCut: the base parameter 4.7 (fraction), used when both steps are equal.
TTwoStepGradient TwoStepGradient(double p1, double d1, double p2, double d2, double waterCut);

// The message keys of the zero inputs of a correction (Dg, the target depth, G).
std::vector<std::string> MissingCorrectionKeys(const TDepthCorrectionState& state, double gradient);

struct TDepthCorrection {
    double Gradient = 0;           // MPa/m
    double PMin = 0, PMax = 0;     // of the first and last measured pressures, MPa
    double Shift = 0;              // dP, MPa
    std::vector<double> Pressures; // corrected, rounded to 6 decimals; NaN where skipped
    std::vector<int> SkippedRows;  // 1-based rows whose pressure is not a number
};
// Corrects every pressure (MPa; NaN for a cell that is not a number, which is
// skipped and listed rather than taken as 0). Nothing when no row is a number.
std::optional<TDepthCorrection> CorrectToDepth(const TDepthCorrectionState& state, double gradient,
                                               const std::vector<double>& pressures);
// Rows 2 to 6 of the result grid ("0.000000") into the state.
void StoreCorrectionTexts(const TDepthCorrection& result, TDepthCorrectionState& state);
// Writes the result texts into the base parameters 8.7, 8.8, 8.9, 8.10 and 8.2;
// false (nothing written) when a text is not a number.
bool WriteCorrectionParameters(const TDepthCorrectionState& state, TDataManager& document);

// "以下行不是数字，已跳过：" with the row numbers.
std::string SkippedRowsText(const std::vector<int>& rows, std::string_view language);

} // namespace tavix
