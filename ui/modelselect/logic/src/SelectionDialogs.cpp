/*
 * Converts between the text typed in the selection dialogs and the numbers behind it, and checks
 * that text before it is used. Most of the input passes through one strict parser, whose empty
 * result each caller turns into its own refusal: a message key with a field, a cell, a row index
 * or an empty optional. Numbers go back to text through one shortest-form writer. The functions
 * keep no state; those for thermal values and duplicate names change the parameter list they are
 * given.
 */
#include "tavix/modelselect/SelectionDialogs.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/core/TextUtils.h"
#include "tavix/model/Param.h"

#include <charconv>
#include <cmath>

namespace tavix {

// to_chars writes the fewest digits that read back as the same value, so 0.1 stays "0.1". From
// 1e-4 up to below 1e15 the form is fixed, which fits the buffer; 1e15 itself becomes "1e+15".
std::string ShortestNumberText(double value) {
    // Plain digits for the values a user types; exponents only far from 1.
    const double size = std::fabs(value);
    const bool plain = size == 0 || (size >= 1e-4 && size < 1e15);
    std::array<char, 64> buffer{};
    const auto result = plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::fixed)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The whole text must be one finite number once outer spaces are gone: "1,5", "3 m", "inf" and a
// leading plus sign are refused. from_chars ignores the locale, so the decimal sign is the point.
std::optional<double> ParseCellNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Shares the rate, with its sign reversed, in proportion to permeability times thickness. With an
// analysis rate of -100 and products of 10 and 30, the layers get 25 and 75. On an error no rates
// are filled in, and a refused permeability also reports its row.
TRateSplit SplitLayerRates(double analysisRate, const std::vector<TLayerRate>& layers) {
    TRateSplit result;
    double sum = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(layers[i].Permeability > 0)) {
            result.Error = TRateSplitError::NonPositivePermeability;
            result.Row = static_cast<int>(i);
            return result;
        }
        sum += layers[i].Permeability * layers[i].Thickness;
    }
    if (!(sum > 0) || !std::isfinite(sum)) {
        result.Error = TRateSplitError::ZeroSum;
        return result;
    }
    const double q = -analysisRate;
    for (const TLayerRate& layer : layers) {
        result.Rates.push_back(
            FormatFloatPattern("0.000", q * layer.Permeability * layer.Thickness / sum));
    }
    return result;
}

// Returns the first refusal, with the message key and the field it belongs to. All boxes are
// tested for blanks before any range, so an empty rate is reported ahead of a porosity that is too
// large. Name, distance and rate are tested only for being filled in.
std::optional<TLayerRefusal> CheckLayerEntry(const TLayerEntry& entry) {
    using F = TLayerField;
    const auto blank = [](const std::string& text) {
        return text.find_first_not_of(" \t") == std::string::npos;
    };
    const struct {
        const std::string& Text;
        const char* Key;
        F Field;
    } filled[] = {{entry.Name, "message73", F::Name},
                  {entry.Distance, "message74", F::Distance},
                  {entry.Thickness, "message75", F::Thickness},
                  {entry.Porosity, "message76", F::Porosity},
                  {entry.Compressibility, "message77", F::Compressibility},
                  {entry.Viscosity, "message78", F::Viscosity},
                  {entry.Rate, "message79", F::Rate}};
    for (const auto& box : filled) {
        if (blank(box.Text)) {
            return TLayerRefusal{box.Key, box.Field};
        }
    }
    const struct {
        const std::string& Text;
        double Max;
        const char* Key;
        F Field;
    } ranged[] = {{entry.Thickness, 1000, "message80", F::Thickness},
                  {entry.Compressibility, 1450.4, "message81", F::Compressibility},
                  {entry.Viscosity, 1000000, "message82", F::Viscosity},
                  {entry.Porosity, 1, "message83", F::Porosity}};
    for (const auto& box : ranged) {
        const std::optional<double> value = ParseCellNumber(box.Text);
        // Both limits are exclusive: a thickness of 1000 or a porosity of 1 is refused, and so is
        // text that isn't a number.
        if (!value || !(*value > 0 && *value < box.Max)) {
            return TLayerRefusal{box.Key, box.Field};
        }
    }
    return std::nullopt;
}

std::string NormaliseNumberText(std::string_view text, bool signedBox) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-' && (!signedBox || i != 0)) {
            continue;
        }
        result += text[i];
    }
    if (signedBox && result == "-") {
        return "0";
    }
    const std::size_t point = result.find('.');
    if (point != std::string::npos) {
        std::string tail = result.substr(point + 1);
        std::erase(tail, '.');
        // Later points are dropped and their digits kept, then a missing leading zero is added. In
        // a signed box "-.5.2" becomes "-.52" and then "-0.52".
        result = result.substr(0, point + 1) + tail;
        if (point == 0 || (point == 1 && result[0] == '-')) {
            result.insert(point, "0");
        }
    }
    const std::optional<double> value = ParseCellNumber(result);
    // Text that still isn't a number is returned as cleaned so far, so the caller must not take
    // the result for a valid number.
    return value ? ShortestNumberText(*value) : result;
}

TGridValues ReadPositiveGrid(const std::vector<std::vector<std::string>>& cells) {
    TGridValues result;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        std::vector<double> values;
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const std::optional<double> value = ParseCellNumber(cells[row][column]);
            if (!value || !(*value > 0)) {
                result.Bad = TBadCell{static_cast<int>(row), static_cast<int>(column)};
                // One bad cell empties the whole result, so a caller gets either every row or the
                // position of the first bad cell, searched row by row.
                result.Values.clear();
                return result;
            }
            values.push_back(*value);
        }
        result.Values.push_back(std::move(values));
    }
    return result;
}

// Default texts for the fracture grids: three fractures have two spacings between them and three
// half-lengths. Letter E gives each half-length row a second column. Other letters than E, F and
// G, or a count of zero or less, give no rows.
TFractureRows FractureGridRows(char letter6, int count) {
    TFractureRows rows;
    if (count <= 0 || (letter6 != 'E' && letter6 != 'F' && letter6 != 'G')) {
        return rows;
    }
    for (int i = 0; i + 1 < count; ++i) {
        rows.Spacings.push_back({"100"});
    }
    for (int i = 0; i < count; ++i) {
        rows.HalfLengths.push_back(letter6 == 'E' ? std::vector<std::string>{"100", "1"}
                                                  : std::vector<std::string>{"100"});
    }
    return rows;
}

std::optional<int> ParseFractureCount(std::string_view text) {
    const std::optional<double> value = ParseCellNumber(text);
    // The limit of 1e6 keeps the cast to int in range. Zero and negative whole numbers pass, and
    // FractureGridRows answers them with no rows.
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e6) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

int FirstBranchOutOfRange(const std::vector<double>& lengths, const std::vector<TBounds>& bounds) {
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const TBounds b = i < bounds.size() ? bounds[i] : TBounds{};
        // The limits are inclusive, and NaN counts as out of range. A length without bounds of its
        // own is held against the default ones; -1 means that all lengths fit.
        if (!(lengths[i] >= b.Min && lengths[i] <= b.Max)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::array<std::string, 10> ThermalTexts(const TParamItems& baseParams) {
    std::array<std::string, 10> texts;
    for (std::size_t i = 0; i < kThermalRows.size(); ++i) {
        const TParam* param = baseParams.FindByCode(kThermalRows[i].Code);
        // A missing, zero or non-finite parameter counts as unset and shows the row's design text.
        texts[i] = (param != nullptr && param->Value != 0 && std::isfinite(param->Value))
                       ? ShortestNumberText(param->Value)
                       : std::string(kThermalRows[i].DesignText);
    }
    return texts;
}

// Parses all texts before it writes any, so a bad one leaves the parameters untouched and its
// index is returned; -1 means stored.
int StoreThermalTexts(TParamItems& baseParams, const std::array<std::string, 10>& texts) {
    std::array<double, 10> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<double> value = ParseCellNumber(texts[i]);
        if (!value) {
            return static_cast<int>(i);
        }
        values[i] = *value;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        TParam* param = baseParams.FindByCode(kThermalRows[i].Code);
        if (param == nullptr) {
            param = &baseParams.Add(kThermalRows[i].Code);
        }
        param->Value = values[i];
        param->MatchValue = values[i];
    }
    return -1;
}

// Numbers a parameter by how many earlier ones have the same code, ignoring case: the first stays
// as it is, the second gets 1, the third 2. Each call appends again, so it should run once per
// parameter.
bool NumberDuplicateParams(TParamItems& params, int index) {
    if (index < 0 || index >= params.Count()) {
        return false;
    }
    const std::string code = UpperCaseAscii(params[index].Code);
    int count = 0;
    for (int i = 0; i < index; ++i) {
        count += UpperCaseAscii(params[i].Code) == code ? 1 : 0;
    }
    if (count == 0) {
        return false;
    }
    params[index].Name += std::to_string(count);
    params[index].Symbol += std::to_string(count);
    return true;
}

} // namespace tavix
