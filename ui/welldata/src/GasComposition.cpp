/*
 * Turns the stored gas composition into editable grid texts, checks what was typed and writes it
 * back to the base data; a second part converts separator values between their held and shown
 * forms. CompositionValues reads an unreadable text as 0, so FirstBadCompositionCell has to find
 * nothing before its result is stored. CommitComposition checks nothing itself and relies on
 * CheckComposition having accepted the fractions. No function keeps state; they agree on one
 * component order, in which array index i is grid row i.
 */
#include "tavix/ui/welldata/GasComposition.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/document/TavixFile.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// clang-format off
const std::array<TGasComponentInfo, PvtComponentCount> Components = {{
    {"氮气(N2)",       DefaultGasComposition[0],  DefaultComponentMolarMasses[0]},
    {"二氧化碳(CO2)",  DefaultGasComposition[1],  DefaultComponentMolarMasses[1]},
    {"硫化氢(H2S)",    DefaultGasComposition[2],  DefaultComponentMolarMasses[2]},
    {"甲烷(C1)",       DefaultGasComposition[3],  DefaultComponentMolarMasses[3]},
    {"乙烷(C2)",       DefaultGasComposition[4],  DefaultComponentMolarMasses[4]},
    {"丙烷(C3)",       DefaultGasComposition[5],  DefaultComponentMolarMasses[5]},
    {"异丁烷(iC4)",    DefaultGasComposition[6],  DefaultComponentMolarMasses[6]},
    {"正丁烷(nC4)",    DefaultGasComposition[7],  DefaultComponentMolarMasses[7]},
    {"异戊烷(iC5)",    DefaultGasComposition[8],  DefaultComponentMolarMasses[8]},
    {"正戊烷(nC5)",    DefaultGasComposition[9],  DefaultComponentMolarMasses[9]},
    {"巳烷(C6)",       DefaultGasComposition[10], DefaultComponentMolarMasses[10]},
    {"庚烷以上(C7+)",  DefaultGasComposition[11], DefaultComponentMolarMasses[11]},
}};
// clang-format on

// Sums of decimal fractions are compared with this tolerance: 0.3 + 0.3 + 0.3 +
// 0.1 is 0.9999999999999999 in doubles.
constexpr double SumTolerance = 1e-9;

// The composition record's fractions in grid order.
TGasComponents GridOrder(const TGasBuildupRecord& g) {
    // This order must match the rows of Components and the assignments in CommitComposition, or
    // fractions would move to another gas on a load and store.
    return {g.N2, g.CO2, g.H2S, g.C1, g.C2, g.C3, g.iC4, g.nC4, g.iC5, g.nC5, g.C6, g.C7};
}

// The search for bad cells and the conversion to values share this test, so a grid that passes the
// search has no cell replaced by 0.
bool IsNumber(const std::string& text) {
    return IsValidNumberText(text, true);
}

} // namespace

const std::array<TGasComponentInfo, PvtComponentCount>& GasComponents() {
    return Components;
}

TCompositionGrid LoadCompositionGrid(const TBaseDataManager& base) {
    TGasComponents fractions = GridOrder(base.GasBuildup);
    // A record without a positive fraction counts as not filled in and shows the default
    // composition. The molar masses have no such fallback and are shown as stored.
    if (std::none_of(fractions.begin(), fractions.end(), [](double f) { return f > 0; })) {
        fractions = DefaultGasComposition;
    }
    TCompositionGrid grid;
    for (int i = 0; i < PvtComponentCount; ++i) {
        grid.Fractions[i] = FormatStoredFloat(fractions[i]);
        grid.MolarMasses[i] = FormatStoredFloat(base.ComponentMolarMasses[i]);
    }
    return grid;
}

// Searches row by row, fraction before molar mass. The columns 2 and 3 are those of the dialog's
// table, which makes the returned cell current without translating it.
std::optional<TCompositionCell> FirstBadCompositionCell(const TCompositionGrid& grid) {
    for (int i = 0; i < PvtComponentCount; ++i) {
        if (!IsNumber(grid.Fractions[i])) {
            return TCompositionCell{i, 2};
        }
        if (!IsNumber(grid.MolarMasses[i])) {
            return TCompositionCell{i, 3};
        }
    }
    return std::nullopt;
}

TCompositionValues CompositionValues(const TCompositionGrid& grid) {
    TCompositionValues v;
    for (int i = 0; i < PvtComponentCount; ++i) {
        v.Fractions[i] = IsNumber(grid.Fractions[i]) ? ParseStoredFloat(grid.Fractions[i]) : 0;
        v.MolarMasses[i] =
            IsNumber(grid.MolarMasses[i]) ? ParseStoredFloat(grid.MolarMasses[i]) : 0;
    }
    return v;
}

std::pair<double, double> CompositionTotals(const TCompositionValues& values) {
    double fractions = 0, masses = 0;
    for (int i = 0; i < PvtComponentCount; ++i) {
        fractions += values.Fractions[i];
        masses += values.MolarMasses[i];
    }
    return {fractions, masses};
}

// The first three fractions are tested before the total, so 0.5, 0.3 and 0.2 there give Impurities
// although they add up to 1. A sum of exactly 0 is accepted as well; once stored,
// LoadCompositionGrid shows the defaults for it.
TCompositionCheck CheckComposition(const TGasComponents& fractions) {
    if (fractions[0] + fractions[1] + fractions[2] >= 1.0 - SumTolerance) {
        return TCompositionCheck::Impurities;
    }
    double sum = 0;
    for (double f : fractions) {
        sum += f;
    }
    if (std::fabs(sum - 1.0) <= SumTolerance || sum == 0.0) {
        return TCompositionCheck::Accepted;
    }
    return TCompositionCheck::Total;
}

// Stores the fractions twice, as named record fields and as an array, and the molar masses both as
// an array and as joined text in Mi. They have to be written together to stay equal.
void CommitComposition(const TCompositionValues& values, TBaseDataManager& base) {
    const TGasComponents& f = values.Fractions;
    TGasBuildupRecord& g = base.GasBuildup;
    g.N2 = f[0];
    g.CO2 = f[1];
    g.H2S = f[2];
    g.C1 = f[3];
    g.C2 = f[4];
    g.C3 = f[5];
    g.iC4 = f[6];
    g.nC4 = f[7];
    g.iC5 = f[8];
    g.nC5 = f[9];
    g.C6 = f[10];
    g.C7 = f[11];
    base.GasComposition = f;
    base.ComponentMolarMasses = values.MolarMasses;
    base.MultiphaseSettings.Mi =
        JoinArrayText(TaryDouble(values.MolarMasses.begin(), values.MolarMasses.end()));
}

// ---- The separator.

namespace {

double RoundTo6(double x) {
    return std::round(x * 1e6) / 1e6;
}

// Fixes the index of each separator value: the temperature is at 1, the index that ShownSeparator
// and SeparatorFromShown treat apart.
std::array<double, 5> Values(const TSeparatorValues& s) {
    return {s.RsoSat, s.T_sep1, s.P_sep1, s.GOR_sep1, s.rg_sep1};
}

} // namespace

std::array<double, 5> ShownSeparator(const TSeparatorValues& held) {
    std::array<double, 5> shown = Values(held);
    shown[1] -= KelvinOffset;
    return shown;
}

std::optional<int> FirstZeroSeparatorField(const std::array<double, 5>& shown) {
    for (int i = 0; i < 5; ++i) {
        if (shown[i] == 0) {
            return i;
        }
    }
    return std::nullopt;
}

// Keeps the held value of a field the user left alone, so that opening and confirming loses no
// digits. A held pressure of 0.123456789 that comes back as 0.123457 equals its six-decimal
// rounding and stays 0.123456789; 0.2 would replace it.
TSeparatorValues SeparatorFromShown(const std::array<double, 5>& shown,
                                    const TSeparatorValues& held) {
    const std::array<double, 5> was = ShownSeparator(held);
    const std::array<double, 5> heldValues = Values(held);
    std::array<double, 5> v{};
    for (int i = 0; i < 5; ++i) {
        if (shown[i] == RoundTo6(was[i])) {
            v[i] = heldValues[i];
        } else {
            v[i] = i == 1 ? shown[i] + KelvinOffset : shown[i];
        }
    }
    return {v[0], v[1], v[2], v[3], v[4]};
}

} // namespace tavix
