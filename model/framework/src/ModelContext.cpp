#include "tavix/model/ModelContext.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/DocumentView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace tavix {

namespace {

using TJsonValue = nlohmann::ordered_json;

std::string Number(double value) {
    return FormatPrintf("%g", value);
}

[[noreturn]] void Fail(std::string text) {
    throw EModelContextError(std::move(text));
}

std::string At(std::string_view table, std::size_t row, std::string_view field) {
    return std::string(table) + ", row " + std::to_string(row) + ", field " + std::string(field);
}

// A stored text as a number: blanks around it are allowed, nothing else.
double ParseText(const std::string& text, std::string_view table, std::size_t row,
                 std::string_view field) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) {
        Fail(At(table, row, field) + ": empty, a number is needed");
    }
    const std::string trimmed = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &stop);
    if (stop != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value)) {
        Fail(At(table, row, field) + ": \"" + text + "\" is not a number");
    }
    return value;
}

double Positive(double value, const std::string& where) {
    if (!(value > 0.0)) {
        Fail(where + ": " + Number(value) + " is not above 0");
    }
    return value;
}

struct TBaseField {
    std::string_view Code;
    int Position;
};

TBaseField BaseField(std::string_view code) {
    return {code, IndexOfBaseParamCode(code)};
}

std::string BaseAt(const TBaseField& field) {
    return At("BaseParams", static_cast<std::size_t>(field.Position) + 1, field.Code);
}

void NeedRows(std::size_t rows, int limit, std::string_view table, std::string_view what) {
    if (limit > 0 && rows > static_cast<std::size_t>(limit)) {
        Fail(std::string(table) + ", row " + std::to_string(limit + 1) + ": the table has " +
             std::to_string(rows) + " rows, the model holds at most " + std::to_string(limit) +
             " " + std::string(what));
    }
}

void Missing(TContextValues& values, std::string_view key, std::string_view text) {
    values.Missing.push_back({std::string(key), std::string(text)});
}

} // namespace

double TModelContext::BaseValueOf(std::string_view code) const {
    const int position = IndexOfBaseParamCode(code);
    if (position < 0) {
        throw std::out_of_range("No base parameter with the code " + std::string(code));
    }
    return static_cast<std::size_t>(position) < BaseValues.size()
               ? BaseValues[static_cast<std::size_t>(position)]
               : 0.0;
}

void TModelContext::SetBaseValue(std::string_view code, double value) {
    const int position = IndexOfBaseParamCode(code);
    if (position < 0) {
        throw EModelContextError("BaseParams: \"" + std::string(code) +
                                 "\" is not a base parameter code");
    }
    if (BaseValues.size() < static_cast<std::size_t>(BaseParamCount)) {
        BaseValues.resize(BaseParamCount, 0.0);
    }
    BaseValues[static_cast<std::size_t>(position)] = value;
}

std::vector<double> BaseValuesOf(const IDocumentView& document) {
    std::vector<double> values(BaseParamCount, 0.0);
    for (int i = 0; i < BaseParamCount; ++i) {
        try {
            values[static_cast<std::size_t>(i)] = document.BaseValue(i);
        } catch (const std::out_of_range&) {
        }
    }
    return values;
}

// ---- Reading the entries a member needs ----------------------------------------------

namespace {

// A base parameter's value, refused when it is not a finite number.
double BaseValue(const TModelContext& context, const TBaseField& field) {
    const double value = context.BaseValueOf(field.Code);
    if (!std::isfinite(value)) {
        Fail(BaseAt(field) + ": " + Number(value) + " is not a number");
    }
    return value;
}

void ReadLayers(const TModelContext& context, const TContextNeeds& needs, TContextValues& values) {
    constexpr std::string_view table = "LayerInfo_Oil";
    NeedRows(context.LayerInfo_Oil.size(), needs.MaxLayers, table, "layers");
    std::size_t row = 0;
    for (const TContextLayerRow& r : context.LayerInfo_Oil) {
        ++row;
        TContextLayer layer;
        layer.Thickness = Positive(ParseText(r.Yxhd, table, row, "Yxhd"), At(table, row, "Yxhd"));
        layer.Porosity = Positive(ParseText(r.Kxd, table, row, "Kxd"), At(table, row, "Kxd"));
        layer.Compressibility =
            Positive(ParseText(r.Zhysxs, table, row, "Zhysxs"), At(table, row, "Zhysxs"));
        layer.Rate = ParseText(r.Czll, table, row, "Czll");
        values.Layers.push_back(layer);
    }
    if (values.Layers.empty()) {
        Missing(values, "message3944", "the layer table is empty");
    }
}

void ReadWells(const TModelContext& context, const TContextNeeds& needs, TContextValues& values) {
    constexpr std::string_view table = "On_WellInfo";
    NeedRows(context.On_WellInfo.size(), needs.MaxWells, table, "wells");
    std::size_t row = 0;
    for (const TContextWellRow& r : context.On_WellInfo) {
        ++row;
        TContextWell well;
        well.X = ParseText(r.X_Pos, table, row, "X_Pos");
        well.Y = ParseText(r.Y_Pos, table, row, "Y_Pos");
        well.Rate = ParseText(r.Q_Pos, table, row, "Q_Pos");
        well.Time = ParseText(r.Tp_Pos, table, row, "Tp_Pos");
        if (well.X == 0.0 && well.Y == 0.0) {
            Fail(At(table, row, "X_Pos") + ": the well stands on the tested well (0, 0)");
        }
        if (well.Time < 0.0) {
            Fail(At(table, row, "Tp_Pos") + ": " + Number(well.Time) + " is negative");
        }
        values.Wells.push_back(well);
    }
    if (values.Wells.empty()) {
        Missing(values, "message3942", "the neighbour-well table is empty");
    }
}

void ReadFractureCount(const TModelContext& context, const TContextNeeds& needs,
                       TContextValues& values) {
    const TBaseField field = BaseField("41.8");
    const double count = BaseValue(context, field);
    if (count < 0.0) {
        Fail(BaseAt(field) + ": the fracture count " + Number(count) + " is negative");
    }
    if (needs.MaxFractures > 0 && count >= needs.MaxFractures + 1.0) {
        Fail(BaseAt(field) + ": " + Number(count) + " fractures, the model holds at most " +
             std::to_string(needs.MaxFractures));
    }
    values.FractureCount = static_cast<int>(count); // the integer part, as entered
    if (values.FractureCount == 0) {
        Missing(values, "message3940", "the fracture count is 0");
    }
}

// A per-fracture list of lengths: no more rows than the model holds, each finite
// and above 0.
std::vector<double> FractureLengths(const std::vector<double>& list, const TContextNeeds& needs,
                                    std::string_view table) {
    NeedRows(list.size(), needs.MaxFractures, table, "fractures");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = At(table, i + 1, "value");
        if (!std::isfinite(list[i])) {
            Fail(where + ": not a number");
        }
        Positive(list[i], where);
    }
    return list;
}

void ReadFractureSpacings(const TModelContext& context, const TContextNeeds& needs,
                          TContextValues& values) {
    values.FractureSpacings = FractureLengths(context.FractureSpacings, needs, "FractureSpacings");
    // A single fracture has no spacing to miss.
    const bool single = needs.Reads(ceFractureCount) && values.FractureCount == 1;
    if (values.FractureSpacings.empty() && !single) {
        Missing(values, "message3941", "the fracture spacings are empty");
    }
}

void ReadFractureHalfLengths(const TModelContext& context, const TContextNeeds& needs,
                             TContextValues& values) {
    values.FractureHalfLengths =
        FractureLengths(context.FractureHalfLengths, needs, "FractureHalfLengths");
    if (values.FractureHalfLengths.empty()) {
        Missing(values, "message3945", "the fracture half-lengths are empty");
    }
}

void ReadBranchLengths(const TModelContext& context, TContextValues& values) {
    values.BranchLengths = {BaseValue(context, BaseField("51.9")),
                            BaseValue(context, BaseField("52.0"))};
    if (values.BranchLengths[0] == 0.0 || values.BranchLengths[1] == 0.0) {
        Missing(values, "message3943", "a middle length of the two branches is 0");
    }
}

void ReadGasData(const TModelContext& context, TContextValues& values) {
    constexpr std::array<std::string_view, 6> codes = {"6.1", "6.2", "6.3", "6.4", "6.5", "6.6"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const TBaseField field = BaseField(codes[i]);
        const double value = BaseValue(context, field);
        // The pseudo-critical temperature "6.3" is in degrees C and may be negative.
        values.GasData[i] = codes[i] == "6.3" ? value : Positive(value, BaseAt(field));
    }
}

void ReadThermalData(const TModelContext& context, TContextValues& values) {
    // Depths, temperatures and their gradient, fluid properties: any finite
    // number (a temperature may be below 0).
    for (std::size_t i = 0; i < ThermalDataCodes.size(); ++i) {
        values.ThermalData[i] = BaseValue(context, BaseField(ThermalDataCodes[i]));
    }
}

void ReadGasComposition(const TModelContext& context, TContextValues& values) {
    constexpr std::string_view table = "GasBuildup";
    if (!context.GasBuildup) {
        Fail(std::string(table) + ", row 1: the gas composition is empty");
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < GasComponentNames.size(); ++i) {
        const double y = (*context.GasBuildup)[i];
        if (!(y >= 0.0 && y <= 1.0)) {
            Fail(At(table, 1, GasComponentNames[i]) + ": " + Number(y) +
                 " is not a mole fraction between 0 and 1");
        }
        sum += y;
    }
    if (sum == 0.0) {
        Fail(std::string(table) + ", row 1: the gas composition is empty (every fraction is 0)");
    }
    values.GasComposition = *context.GasBuildup;
}

void ReadBlockShape(const TModelContext& context, TContextValues& values) {
    // A setting that names no shape (empty before anything wrote it, "-1"
    // when the current model was of another kind, or garbled) is reported
    // and the blocks are taken as spheres, so the model still has its whole
    // fit list and a curve.
    const std::string& text = context.BlockShapeSetting;
    values.BlockShape = text == "2" ? 2 : 1;
    if (text != "1" && text != "2") {
        values.Defaulted.push_back(
            {"message4280", "the block-shape setting \"" + text +
                                "\" names no block shape; spherical blocks are used"});
    }
}

void ReadResponseSelector(const TModelContext& context, TContextValues& values) {
    if (context.ResponseSelector != 0 && context.ResponseSelector != 1) {
        Fail("ResponseSelector: " + std::to_string(context.ResponseSelector) +
             " is neither 0 (first response) nor 1 (second)");
    }
    values.ResponseSelector = context.ResponseSelector;
}

void ReadWellRecord(const TModelContext& context, TContextValues& values) {
    if (!context.CurrentWellData) {
        Missing(values, "message3946", "the current well record is missing");
        return;
    }
    const TWellDataRecord& well = *context.CurrentWellData;
    Positive(well.rw(), "CurrentWellData, field 13 (rw)");
    if (!(std::isfinite(well.q()) && well.q() != 0.0)) {
        Fail("CurrentWellData, field 1 (q): " + Number(well.q()) + " is not a rate");
    }
    values.Well = well;
}

void ReadTestData(const TModelContext& context, TContextValues& values) {
    for (std::size_t i = 0; i < context.TestDataTimes.size(); ++i) {
        if (!std::isfinite(context.TestDataTimes[i])) {
            Fail(At("TestDataTimes", i + 1, "time") + ": not a number");
        }
    }
    values.TestDataTimes = context.TestDataTimes;
    if (values.TestDataTimes.empty()) {
        Missing(values, "message4390", "the test data are empty");
    }
}

} // namespace

// Each entry is read in this order, so the first bad entry named is always the
// same one; the fracture spacings read after the count, which they consult.
TContextValues ReadModelContext(const TModelContext& context, const TContextNeeds& needs) {
    TContextValues values;
    if (needs.Reads(ceLayers)) {
        ReadLayers(context, needs, values);
    }
    if (needs.Reads(ceWells)) {
        ReadWells(context, needs, values);
    }
    if (needs.Reads(ceFractureCount)) {
        ReadFractureCount(context, needs, values);
    }
    if (needs.Reads(ceFractureSpacings)) {
        ReadFractureSpacings(context, needs, values);
    }
    if (needs.Reads(ceFractureHalfLengths)) {
        ReadFractureHalfLengths(context, needs, values);
    }
    if (needs.Reads(ceBranchLengths)) {
        ReadBranchLengths(context, values);
    }
    if (needs.Reads(ceGasData)) {
        ReadGasData(context, values);
    }
    if (needs.Reads(ceThermalData)) {
        ReadThermalData(context, values);
    }
    if (needs.Reads(ceGasComposition)) {
        ReadGasComposition(context, values);
    }
    if (needs.Reads(ceBlockShape)) {
        ReadBlockShape(context, values);
    }
    if (needs.Reads(ceResponseSelector)) {
        ReadResponseSelector(context, values);
    }
    if (needs.Reads(ceWellRecord)) {
        ReadWellRecord(context, values);
    }
    if (needs.Reads(ceTestData)) {
        ReadTestData(context, values);
    }
    return values;
}

TContextNeeds EntriesHeldBy(const TModelContext& context) {
    unsigned entries = ceResponseSelector;
    const auto add = [&entries](bool held, TContextEntry entry) { entries |= held ? entry : 0u; };
    add(!context.LayerInfo_Oil.empty(), ceLayers);
    add(!context.On_WellInfo.empty(), ceWells);
    add(!context.FractureSpacings.empty(), ceFractureSpacings);
    add(!context.FractureHalfLengths.empty(), ceFractureHalfLengths);
    add(!context.BaseValues.empty(), static_cast<TContextEntry>(ceFractureCount | ceBranchLengths));
    add(context.GasBuildup.has_value(), ceGasComposition);
    add(!context.TestDataTimes.empty(), ceTestData);
    add(!context.BlockShapeSetting.empty(), ceBlockShape);
    add(context.CurrentWellData.has_value(), ceWellRecord);
    return {.Entries = entries};
}

// ---- Reports -------------------------------------------------------------------------------

namespace {
std::mutex gReportsMutex;
std::set<std::pair<std::string, std::string>> gReports;
} // namespace

std::string MissingContextText(const TContextMissing& missing, std::string_view language) {
    std::string text = GetMessageText(missing.Key, language.empty() ? "chinese" : language);
    return text.empty() ? missing.Text : text;
}

void ReportMissingContext(std::string_view modelCode, const std::vector<TContextMissing>& missing,
                          std::string_view language) {
    for (const TContextMissing& m : missing) {
        {
            std::lock_guard lock(gReportsMutex);
            if (!gReports.emplace(std::string(modelCode), m.Key).second) {
                continue;
            }
        }
        const std::string lang(language.empty() ? "chinese" : language);
        GetNotifier().ShowMessageBox(GetMessageText("message1", lang), MissingContextText(m, lang),
                                     TMessageKind::Warning);
    }
}

void ResetContextReports() {
    std::lock_guard lock(gReportsMutex);
    gReports.clear();
}

// ---- JSON form ----------------------------------------------------------------------------

namespace {

template <class Row>
struct TColumn {
    std::string_view Name;
    std::string Row::*Field;
};

constexpr std::array<TColumn<TContextLayerRow>, 5> LayerColumns = {{
    {"LayerName", &TContextLayerRow::LayerName},
    {"Yxhd", &TContextLayerRow::Yxhd},
    {"Kxd", &TContextLayerRow::Kxd},
    {"Zhysxs", &TContextLayerRow::Zhysxs},
    {"Czll", &TContextLayerRow::Czll},
}};

constexpr std::array<TColumn<TContextWellRow>, 5> WellColumns = {{
    {"WellName", &TContextWellRow::WellName},
    {"X_Pos", &TContextWellRow::X_Pos},
    {"Y_Pos", &TContextWellRow::Y_Pos},
    {"Q_Pos", &TContextWellRow::Q_Pos},
    {"Tp_Pos", &TContextWellRow::Tp_Pos},
}};

double JsonNumber(const TJsonValue& value, const std::string& where) {
    if (!value.is_number()) {
        Fail(where + ": " + value.dump() + " is not a number");
    }
    const double x = value.get<double>();
    if (!std::isfinite(x)) {
        Fail(where + ": not a finite number");
    }
    return x;
}

// A table cell: the document stores texts; a JSON number is taken as its text.
std::string JsonCell(const TJsonValue& value, const std::string& where) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number()) {
        return FormatPrintf("%.17g", value.get<double>());
    }
    Fail(where + ": " + value.dump() + " is neither a text nor a number");
}

template <class Row, std::size_t N>
std::vector<Row> JsonRows(const TJsonValue& value, std::string_view table,
                          const std::array<TColumn<Row>, N>& columns) {
    if (!value.is_array()) {
        Fail(std::string(table) + ": not a list of rows");
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const TJsonValue& item = value[i];
        if (!item.is_object()) {
            Fail(std::string(table) + ", row " + std::to_string(i + 1) + ": not an object");
        }
        Row row;
        for (const auto& [key, cell] : item.items()) {
            const TColumn<Row>* column = nullptr;
            for (const auto& c : columns) {
                column = c.Name == key ? &c : column;
            }
            if (column == nullptr) {
                Fail(At(table, i + 1, key) + ": no such column");
            }
            row.*(column->Field) = JsonCell(cell, At(table, i + 1, key));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<double> JsonNumbers(const TJsonValue& value, std::string_view table) {
    if (!value.is_array()) {
        Fail(std::string(table) + ": not a list of numbers");
    }
    std::vector<double> numbers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        numbers.push_back(JsonNumber(value[i], At(table, i + 1, "value")));
    }
    return numbers;
}

} // namespace

TModelContext ModelContextFromJson(std::string_view text) {
    TJsonValue root;
    try {
        root = TJsonValue::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Fail(std::string("the context is no JSON text: ") + error.what());
    }
    if (!root.is_object()) {
        Fail("the context is no JSON object");
    }
    TModelContext context;
    for (const auto& [key, value] : root.items()) {
        if (key == "BaseParams") {
            if (!value.is_object()) {
                Fail("BaseParams: not an object of code: value");
            }
            for (const auto& [code, number] : value.items()) {
                context.SetBaseValue(code, JsonNumber(number, "BaseParams, field " + code));
            }
        } else if (key == "LayerInfo_Oil") {
            context.LayerInfo_Oil = JsonRows(value, key, LayerColumns);
        } else if (key == "On_WellInfo") {
            context.On_WellInfo = JsonRows(value, key, WellColumns);
        } else if (key == "FractureSpacings") {
            context.FractureSpacings = JsonNumbers(value, key);
        } else if (key == "FractureHalfLengths") {
            context.FractureHalfLengths = JsonNumbers(value, key);
        } else if (key == "TestDataTimes") {
            context.TestDataTimes = JsonNumbers(value, key);
        } else if (key == "GasBuildup") {
            if (!value.is_object()) {
                Fail("GasBuildup: not an object of component: fraction");
            }
            TContextGasComposition fractions{};
            for (const auto& [name, number] : value.items()) {
                std::size_t i = 0;
                while (i < GasComponentNames.size() && GasComponentNames[i] != name) {
                    ++i;
                }
                if (i == GasComponentNames.size()) {
                    Fail(At("GasBuildup", 1, name) + ": no such component");
                }
                fractions[i] = JsonNumber(number, At("GasBuildup", 1, name));
            }
            context.GasBuildup = fractions;
        } else if (key == "BlockShapeSetting") {
            context.BlockShapeSetting = JsonCell(value, key);
        } else if (key == "ResponseSelector") {
            const double x = JsonNumber(value, key);
            if (x != std::floor(x) || std::abs(x) > 1e9) {
                Fail("ResponseSelector: " + Number(x) + " is not a whole number");
            }
            context.ResponseSelector = static_cast<int>(x);
        } else if (key == "CurrentWellData") {
            const std::vector<double> fields = JsonNumbers(value, key);
            if (fields.size() > TWellDataRecord::FieldCount) {
                Fail("CurrentWellData: " + std::to_string(fields.size()) +
                     " fields, the record has 56");
            }
            TWellDataRecord well;
            std::copy(fields.begin(), fields.end(), well.Fields.begin());
            context.CurrentWellData = well;
        } else {
            // ModelContextKeys lists every key read above.
            Fail("the context has no entry \"" + key + "\"");
        }
    }
    return context;
}

std::string ModelContextToJson(const TModelContext& context) {
    TJsonValue root = TJsonValue::object();
    if (!context.BaseValues.empty()) {
        TJsonValue base = TJsonValue::object();
        for (std::size_t i = 0; i < context.BaseValues.size() && i < BaseParamCodes.size(); ++i) {
            const std::string code(BaseParamCodes[i]);
            // A code that stands twice in the table keeps its first entry's value.
            if (!base.contains(code) && context.BaseValues[i] != 0.0 &&
                std::isfinite(context.BaseValues[i])) {
                base[code] = context.BaseValues[i];
            }
        }
        root["BaseParams"] = base;
    }
    const auto rows = [](const auto& table, const auto& columns) {
        TJsonValue list = TJsonValue::array();
        for (const auto& row : table) {
            TJsonValue item = TJsonValue::object();
            for (const auto& c : columns) {
                item[std::string(c.Name)] = row.*(c.Field);
            }
            list.push_back(item);
        }
        return list;
    };
    root["LayerInfo_Oil"] = rows(context.LayerInfo_Oil, LayerColumns);
    root["On_WellInfo"] = rows(context.On_WellInfo, WellColumns);
    root["FractureSpacings"] = context.FractureSpacings;
    root["FractureHalfLengths"] = context.FractureHalfLengths;
    if (context.GasBuildup) {
        TJsonValue gas = TJsonValue::object();
        for (std::size_t i = 0; i < GasComponentNames.size(); ++i) {
            gas[std::string(GasComponentNames[i])] = (*context.GasBuildup)[i];
        }
        root["GasBuildup"] = gas;
    }
    root["BlockShapeSetting"] = context.BlockShapeSetting;
    root["ResponseSelector"] = context.ResponseSelector;
    if (context.CurrentWellData) {
        root["CurrentWellData"] = context.CurrentWellData->Fields;
    }
    root["TestDataTimes"] = context.TestDataTimes;
    return root.dump(2);
}

std::string ModelContextToJson(const TModelContext& context, const TContextNeeds& needs) {
    TJsonValue all = TJsonValue::parse(ModelContextToJson(context));
    TJsonValue chosen = TJsonValue::object();
    const auto keep = [&](std::string_view key, bool needed) {
        if (needed && all.contains(std::string(key))) {
            chosen[std::string(key)] = all[std::string(key)];
        }
    };
    // The base values each entry reads.
    static constexpr std::array<std::pair<TContextEntry, std::string_view>, 17> baseCodes = {{
        {ceFractureCount, "41.8"},
        {ceBranchLengths, "51.9"},
        {ceBranchLengths, "52.0"},
        {ceGasData, "6.1"},
        {ceGasData, "6.2"},
        {ceGasData, "6.3"},
        {ceGasData, "6.4"},
        {ceGasData, "6.5"},
        {ceGasData, "6.6"},
        {ceThermalData, "45.0"},
        {ceThermalData, "45.3"},
        {ceThermalData, "45.4"},
        {ceThermalData, "45.5"},
        {ceThermalData, "45.6"},
        {ceThermalData, "45.7"},
        {ceThermalData, "45.8"},
        {ceThermalData, "45.9"},
    }};
    std::vector<std::string_view> codes;
    for (const auto& [entry, code] : baseCodes) {
        if (needs.Reads(entry)) {
            codes.push_back(code);
        }
    }
    if (!codes.empty()) {
        TJsonValue base = TJsonValue::object();
        for (std::string_view code : codes) {
            base[std::string(code)] = context.BaseValueOf(code);
        }
        chosen["BaseParams"] = base;
    }
    keep("LayerInfo_Oil", needs.Reads(ceLayers));
    keep("On_WellInfo", needs.Reads(ceWells));
    keep("FractureSpacings", needs.Reads(ceFractureSpacings));
    keep("FractureHalfLengths", needs.Reads(ceFractureHalfLengths));
    keep("GasBuildup", needs.Reads(ceGasComposition));
    keep("BlockShapeSetting", needs.Reads(ceBlockShape));
    keep("ResponseSelector", needs.Reads(ceResponseSelector));
    keep("CurrentWellData", needs.Reads(ceWellRecord));
    keep("TestDataTimes", needs.Reads(ceTestData));
    return chosen.dump();
}

} // namespace tavix
