#pragma once
// The dialogs of the model selection window without widgets: the layer rate
// split, the fracture and branch grids, the thermal-recovery parameters and the
// numbering of repeated fit parameters. Every check runs over all the input
// before anything is stored, so a refused dialog changes nothing.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TParamItems;

// A text that is a finite decimal number ("1.5", "-2", "3e2"); nothing otherwise.
std::optional<double> ParseCellNumber(std::string_view text);

// ---- Layers --------------------------------------------------------------------

struct TLayerRate {
    double Permeability = 0; // mD
    double Thickness = 0;    // m
};
enum class TRateSplitError { None, NonPositivePermeability, ZeroSum };
struct TRateSplit {
    TRateSplitError Error = TRateSplitError::None;
    int Row = -1;                   // the layer refused (NonPositivePermeability)
    std::vector<std::string> Rates; // "0.000" texts, one per layer
};
// Splits the rate q = -analysisRate over the layers by k h / sum(k h).
TRateSplit SplitLayerRates(double analysisRate, const std::vector<TLayerRate>& layers);

// The texts of one layer as the entry form holds them.
struct TLayerEntry {
    std::string Name, Thickness, Porosity, Compressibility, Viscosity, Rate, Distance, Permeability;
};
enum class TLayerField {
    Name,
    Thickness,
    Porosity,
    Compressibility,
    Viscosity,
    Rate,
    Distance,
    Permeability
};
// The first refusal of the entry form's OK, in its order: the empty boxes, then
// the ranges (thickness, compressibility, viscosity and porosity inside their
// open intervals); the message key and the box. Nothing when the entry passes.
struct TLayerRefusal {
    std::string MessageKey;
    TLayerField Field = TLayerField::Name;
};
std::optional<TLayerRefusal> CheckLayerEntry(const TLayerEntry& entry);
// A number box's text when the box is left: a rate keeps only a leading "-" (a
// lone "-" is "0"), every "." after the first is dropped, a leading "." gets a
// "0", and the number is written back in its shortest form. Text that is still
// no number stays as it is.
std::string NormaliseNumberText(std::string_view text, bool signedBox);
// A number in its shortest decimal form ("100000", "0.65"; "1e-05" below 1e-4).
std::string ShortestNumberText(double value);

// ---- Grids of the fracture and branch dialogs ---------------------------------------

struct TBadCell {
    int Row = 0;    // from 0
    int Column = 0; // from 0
};
// Reads every cell as a number above 0; the first cell that is not one, or the
// values of all. Nothing is stored by the caller unless all cells pass.
struct TGridValues {
    std::optional<TBadCell> Bad;
    std::vector<std::vector<double>> Values;
};
TGridValues ReadPositiveGrid(const std::vector<std::vector<std::string>>& cells);

// The rows "确认" builds for a count of fractures with unequal spacing and
// half-lengths (letter 6 "E", "F" or "G"): count - 1 spacings of "100", count
// half-lengths of "100" and, for letter 6 "E", conductivities of "1".
struct TFractureRows {
    std::vector<std::vector<std::string>> Spacings;
    std::vector<std::vector<std::string>> HalfLengths;
};
TFractureRows FractureGridRows(char letter6, int count);
// The fracture count of the count box: a whole number, else nothing.
std::optional<int> ParseFractureCount(std::string_view text);

// Branch lengths against their bounds, bounds included: the first branch outside
// (from 0), or -1 when all pass.
struct TBounds {
    double Min = 0;
    double Max = 0;
};
int FirstBranchOutOfRange(const std::vector<double>& lengths, const std::vector<TBounds>& bounds);
// The base parameters of the branch lengths, by position (the table has "52.0"
// twice, so position, not code, tells the second and third branch apart).
inline constexpr std::array<int, 3> kBranchParamPositions = {134, 135, 136};
// The branches of the dual-branch models (the members that read the branch
// lengths read the first two).
inline constexpr int kDualBranchCount = 2;

// ---- Thermal-recovery parameters ------------------------------------------------------

struct TThermalRow {
    std::string_view Code;
    std::string_view DesignText;
};
inline constexpr std::array<TThermalRow, 10> kThermalRows = {{{"45.0", "800"},
                                                              {"45.1", "0.79"},
                                                              {"45.2", "6.33"},
                                                              {"45.3", "0.8"},
                                                              {"45.4", "2.74"},
                                                              {"45.5", "200"},
                                                              {"45.6", "30"},
                                                              {"45.7", "0.5"},
                                                              {"45.8", "2450"},
                                                              {"45.9", "0.5"}}};
// The texts the dialog shows: each stored value, or the design text while the
// parameter is 0 or missing.
std::array<std::string, 10> ThermalTexts(const TParamItems& baseParams);
// Stores the ten texts when every one is a number; otherwise the row of the
// first that is not (from 0) and nothing is stored.
int StoreThermalTexts(TParamItems& baseParams, const std::array<std::string, 10>& texts);

// ---- Fit parameters ------------------------------------------------------------------

// Appends to the name and symbol of parameter i the number of earlier
// parameters with the same code (ignoring ASCII case), when there are any.
// True when something changed.
bool NumberDuplicateParams(TParamItems& params, int index);

} // namespace tavix
