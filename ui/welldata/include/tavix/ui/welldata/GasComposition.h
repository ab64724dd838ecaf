#pragma once
// The gas composition ("天然气组成摩尔含量") and separator ("分离器配置") dialogs
// without widgets: the component grid as texts, its totals and checks, the
// commit into the document's base data, and the separator values shown in
// degrees Celsius and held in kelvin.

#include "tavix/core/PvtRequest.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/welldata/FluidPropertyModel.h"

#include <array>
#include <optional>
#include <string>

namespace tavix {

// The grid's components in grid order (N2, CO2, H2S, C1 ... C7+): the names
// shown and the default fractions and molar masses (g/mol).
struct TGasComponentInfo {
    const char* Name;
    double DefaultFraction;
    double DefaultMolarMass;
};
const std::array<TGasComponentInfo, PvtComponentCount>& GasComponents();

// The grid's cells as texts, in grid order.
struct TCompositionGrid {
    std::array<std::string, PvtComponentCount> Fractions, MolarMasses;
    bool operator==(const TCompositionGrid&) const = default;
};

// Showing: the document's composition (the defaults when no fraction is above
// 0) and its molar masses.
TCompositionGrid LoadCompositionGrid(const TBaseDataManager& base);

// A cell of the grid: component row 0..11 (12 the total row), column 2 the
// fraction, 3 the molar mass.
struct TCompositionCell {
    int Row = 0;
    int Column = 0;
    bool operator==(const TCompositionCell&) const = default;
};
// The first empty or non-numeric cell, row by row.
std::optional<TCompositionCell> FirstBadCompositionCell(const TCompositionGrid& grid);

struct TCompositionValues {
    TGasComponents Fractions{};
    TGasComponents MolarMasses{};
};
// The numbers of a grid without a bad cell.
TCompositionValues CompositionValues(const TCompositionGrid& grid);
// The sums of the fractions and of the molar masses.
std::pair<double, double> CompositionTotals(const TCompositionValues& values);

enum class TCompositionCheck {
    Accepted,
    Impurities, // N2 + CO2 + H2S at 1 or above (within 1e-9)
    Total,      // the fractions add up neither to 1 nor to 0 (within 1e-9)
};
// The impurity rule comes first.
TCompositionCheck CheckComposition(const TGasComponents& fractions);

// "确定": the fractions into the document's composition record (by component)
// and its program-wide lists, the molar masses into the lists and the "Mi" text
// (each value followed by "|").
void CommitComposition(const TCompositionValues& values, TBaseDataManager& base);

// ---- The separator.

inline constexpr double KelvinOffset = 273.15;
// The five values as the dialog shows them: the temperature in degrees Celsius.
std::array<double, 5> ShownSeparator(const TSeparatorValues& held);
// The first field whose value is 0 (in the order of the fields), or nothing.
std::optional<int> FirstZeroSeparatorField(const std::array<double, 5>& shown);
// The values to hold after "确定". A field whose shown value is the held one
// rounded to the six decimals of its edit keeps the held value exactly.
TSeparatorValues SeparatorFromShown(const std::array<double, 5>& shown,
                                    const TSeparatorValues& held);

} // namespace tavix
