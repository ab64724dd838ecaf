#include "tavix/report/ReportFill.h"

#include "ReportFillRun.h"
#include "ReportMessages.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/Notifier.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/model/Units.h"
#include "tavix/report/ReportIds.h"

#include <array>
#include <cstdio>
#include <optional>

namespace tavix {

std::vector<std::string> TFillRun::Titles() const {
    std::vector<std::string> titles;
    if (Source.Templates != nullptr) {
        Source.Templates->ReadTemplateTitles(IdText(), titles);
    }
    return titles;
}

TStateEntry TFillRun::ContentEntry(std::string_view section, std::string_view key) const {
    return Source.State != nullptr ? Source.State->Content.Entry(section, key) : TStateEntry{};
}

TStateEntry TFillRun::AdditionalEntry(std::string_view section, std::string_view key) const {
    return Source.State != nullptr ? Source.State->Additional.Entry(section, key) : TStateEntry{};
}

namespace {

using T = TDocTable;

// One row of an item table: the template record, the item's DataType and
// DataFlag, the bound value, and whether a kept value applies to it.
struct TRowSpec {
    std::string_view Record;
    int DataType;
    int Flag;
    T Table;
    std::string_view Field;
    bool Kept = false;
    // The key of the row's saved-state line; empty: the row's position.
    std::string Key = {};
};

TRowSpec Param(std::string_view record, std::string_view code, int flag, bool kept = false) {
    return {record, 6, flag, T::BaseParam, code, kept};
}

TReportTable& StartItemTable(TFillRun& run) {
    TReportTable& table = *run.Tables.ItemTable(run.Id);
    table.Clear();
    table.IsOut = run.Checked;
    table.TableID = run.IdText();
    table.SetTitles(run.Titles());
    return table;
}

pugi::xml_node Records(const TFillRun& run) {
    return run.Source.Templates != nullptr ? run.Source.Templates->GetTemplateRecords(run.IdText())
                                           : pugi::xml_node();
}

std::string Property(const TFillRun& run, pugi::xml_node record, std::string_view name) {
    return run.Source.Templates != nullptr ? run.Source.Templates->ReadRecordProperty(record, name)
                                           : std::string();
}

// The standard item steps: the item at the table's next position, its state
// entry read under that position (or the row's own key) in the section
// (Additional_Info.ini for the cover), its texts from the template record, bound
// when a document is open, and its kept value applied by the saved-state rule.
TReportData& AddItem(TFillRun& run, TReportTable& table, pugi::xml_node records,
                     const TRowSpec& row, std::string_view section, bool additional = false) {
    const pugi::xml_node record = TTableTemplate::FindTemplateRecord(records, row.Record);
    auto item = std::make_unique<TReportData>(row.DataType);
    item->RecordID = std::string(row.Record);
    item->StateKey = row.Key;
    const std::string key = row.Key.empty() ? std::to_string(table.Count()) : row.Key;
    const TStateEntry entry =
        additional ? run.AdditionalEntry(section, key) : run.ContentEntry(section, key);
    // A row the saved state does not name yet is output.
    item->IsOut = entry.Flag(true);
    item->Caption = Property(run, record, "c2");
    item->Symbol = Property(run, record, "c4");
    item->EnableEdit = Property(run, record, "c5") == "True";
    item->EditType = Property(run, record, "type");
    item->DataFlag = row.Flag;
    // A base parameter is shown in the report's unit system, under the label of
    // its unit there; a code without a unit there keeps the template's label.
    if (row.Table == T::BaseParam) {
        item->Quantity = std::string(row.Field);
        item->Unit = UnitOf(row.Field, run.Source.UnitSystem.empty() ? InternalUnitSystem
                                                                     : run.Source.UnitSystem);
        if (!item->Unit.UnitLabel.empty() && run.Source.UnitSystem != InternalUnitSystem &&
            !run.Source.UnitSystem.empty()) {
            item->Symbol = item->Unit.UnitLabel;
        }
    }
    if (run.HasDocument() && row.Table != T::None) {
        item->Bind(run.Source.Document, TDocKey{row.Table, -1, std::string(row.Field)});
        if (row.Kept) {
            ApplyKeptValue(*item, entry);
        }
    } else if (run.HasDocument()) {
        // A row the view names itself (the cover's flow-period type) holds no
        // value, but reads the report texts the window keeps for the document.
        item->Bind(run.Source.Document, TDocKey{});
    }
    return table.Add(std::move(item));
}

void AddRows(TFillRun& run, TReportTable& table, const std::vector<TRowSpec>& rows,
             std::string_view section) {
    const pugi::xml_node records = Records(run);
    for (const TRowSpec& row : rows) {
        AddItem(run, table, records, row, section);
    }
}

// ---- Dates and times in their fixed forms -----------------------------------------------

// "8:30", "08:30:05" and "8:30:05.250" as the time of day, written 08:30:05; none for
// another text.
std::optional<std::string> FixedTimeOfDay(std::string_view text) {
    text = TrimBlanks(text);
    int part[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (count < 3) {
        size_t digits = 0;
        int v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 2) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        part[count++] = v;
        if (i < text.size() && text[i] == ':') {
            ++i;
            continue;
        }
        break;
    }
    if (count < 2) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.' && count == 3) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
    }
    if (i != text.size() || part[0] > 23 || part[1] > 59 || part[2] > 59) {
        return std::nullopt;
    }
    char out[40];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", part[0], part[1], part[2]);
    return std::string(out);
}

// The item bound to a date or time text: an empty text leaves it unbound; a text
// that reads as one is written in the fixed form; any other stays as it is, bound,
// and is reported.
void FixDateOrTime(TFillRun& run, TReportData& item, bool date) {
    if (!item.HasValueRef()) {
        return;
    }
    const std::string text = ValueText(item.Document()->Read(item.ValueKey()));
    if (TrimBlanks(text).empty()) {
        item.Unbind();
        return;
    }
    std::optional<std::string> fixed;
    if (date) {
        if (auto d = ParseReportDate(text)) {
            fixed = FormatReportDate(*d);
        }
    } else {
        fixed = FixedTimeOfDay(text);
    }
    if (!fixed) {
        const TReportMessageKey& key = date ? kFillNotADate : kFillNotATime;
        run.Report.Notices.push_back(ReportMessage(key, run.Source.Language) + text);
    } else if (*fixed != text) {
        item.SetValue(*fixed);
    }
}

// ---- Report table 0, the cover ----------------------------------------------------------

void FillCover(TFillRun& run) {
    TReportTable& table = StartItemTable(run);
    const pugi::xml_node records = Records(run);
    static const std::vector<TRowSpec> rows = {
        {"1", 1, 2, T::Others, "ReportID", true},
        {"2", 1, 1, T::WellBaseInfo, "WellName"},
        {"9", 2, 1, T::TestInfos, "TestWellType"},
        {"10", 2, 1, T::None, ""}, // the view names the flow-period type itself
        {"4", 1, 2, T::WellBaseInfo, "WellSort", true},
        {"5", 1, 2, T::Others, "Block", true},
        Param("7", "1.20", 2, true),
        Param("8", "1.21", 2, true),
        {"11", 1, 2, T::Others, "JsDate", true},
        {"12", 1, 2, T::Others, "JsRen", true},
        {"13", 1, 2, T::Others, "JdRen", true},
        {"14", 1, 2, T::Others, "ShRen", true},
        {"15", 1, 2, T::Others, "JsDanwei", true},
        {"16", 1, 2, T::Others, "SgDanwei", true},
        {"17", 1, 2, T::TestInfos, "TestDate", true},
    };
    for (const TRowSpec& row : rows) {
        TReportData& item = AddItem(run, table, records, row, kCoverSection, true);
        if (row.Record == "17") {
            FixDateOrTime(run, item, true);
        }
    }
}

// ---- Memos -------------------------------------------------------------------------------

void FillMemo(TFillRun& run) {
    static const std::array<std::pair<int, std::string_view>, 5> fields = {{{1, "Intention"},
                                                                            {5, "AdviceMemo"},
                                                                            {41, "Explain"},
                                                                            {42, "FlowType"},
                                                                            {43, "ModelType"}}};
    TReportTable& table = StartItemTable(run);
    auto item = std::make_unique<TReportData>(5);
    item->RecordID = "1";
    item->Caption = Property(run, TTableTemplate::FindTemplateRecord(Records(run), "1"), "c1");
    for (const auto& [id, field] : fields) {
        if (id == run.Id && run.HasDocument()) {
            item->Bind(run.Source.Document, TDocKey{T::Others, -1, std::string(field)});
        }
    }
    table.Add(std::move(item));
}

// ---- Report table 21, the well data ------------------------------------------------------

int DocumentInt(const TFillRun& run, T table, std::string_view field, int whenNone) {
    if (!run.HasDocument()) {
        return whenNone;
    }
    const TReportValue v = run.Source.Document->Read(TDocKey{table, -1, std::string(field)});
    const int* i = std::get_if<int>(&v);
    return i != nullptr ? *i : whenNone;
}

void FillWellData(TFillRun& run) {
    const int wellKind = DocumentInt(run, T::WellBaseInfo, "WellType", -1);
    std::vector<TRowSpec> rows = {
        {"1", 1, 1, T::WellBaseInfo, "WellName"},
        {"2", 2, 1, T::WellBaseInfo, "WellType"},
        {"3", 2, 1, T::WellBaseInfo, "LiquidType"},
        {"4", 1, 2, T::WellBaseInfo, "WellSort", true},
        {"5", 1, 2, T::WellBaseInfo, "WellOfOilField", true},
        {"6", 1, 2, T::WellBaseInfo, "WellOfMineSort", true},
        {"7", 1, 2, T::WellBaseInfo, "WellOfTeam", true},
        {"8", 1, 2, T::WellBaseInfo, "AreaName", true},
        {"9", 1, 2, T::WellBaseInfo, "LayerName", true},
        Param("10", "1.1", 1),
        Param("11", "1.2", 1),
    };
    // Well kind 2 adds "1.6", well kind 1 "1.9".
    if (wellKind == 2) {
        rows.push_back(Param("14", "1.6", 1));
    }
    rows.push_back(Param("15", "1.7", 1));
    rows.push_back(Param("16", "1.8", 1));
    if (wellKind == 1) {
        rows.push_back(Param("17", "1.9", 1));
    }
    for (auto [record, code] :
         {std::pair{"22", "1.14"}, {"23", "1.15"}, {"24", "1.20"}, {"25", "1.21"}}) {
        rows.push_back(Param(record, code, 0));
    }
    AddRows(run, StartItemTable(run), rows, WellDataSection(wellKind));
}

// ---- Report table 24, the fluid properties -----------------------------------------------

// The bound value of a record id of table 24 ("35" depends on the fluid kind).
TRowSpec FlowRow(std::string_view record, int flag, int kind) {
    static const std::array<std::pair<std::string_view, std::string_view>, 25> codes = {{
        {"1", "4.1"},   {"2", "4.2"},  {"3", "4.3"},  {"4", "4.4"},  {"5", "4.5"},
        {"7", "4.7"},   {"9", "5.1"},  {"10", "5.2"}, {"11", "5.3"}, {"12", "6.1"},
        {"13", "6.2"},  {"14", "6.3"}, {"15", "6.4"}, {"16", "6.5"}, {"17", "6.6"},
        {"18", "6.7"},  {"19", "6.8"}, {"20", "6.9"}, {"33", "4.6"}, {"34", "3.1"},
        {"36", "6.11"}, {"37", "3.2"}, {"38", "3.3"}, {"35", "3.4"}, {"35c", "6.10"},
    }};
    // The gas composition rows "21" to "32", by the document's component names.
    static const std::array<std::string_view, 12> gas = {"C1",  "C2", "C3", "iC4", "nC4", "iC5",
                                                         "nC5", "C6", "C7", "N2",  "H2S", "CO2"};
    const int n = std::stoi(std::string(record));
    if (n >= 21 && n <= 32) {
        return {record, 6, flag, T::GasBuildup, gas[static_cast<size_t>(n - 21)]};
    }
    const std::string_view key = (record == "35" && kind == 3) ? "35c" : record;
    for (const auto& [id, code] : codes) {
        if (id == key) {
            return Param(record, code, flag);
        }
    }
    throw std::logic_error("no bound value for record " + std::string(record));
}

// Whether a record of table 24 is a row for the fluid kind (the document's own,
// 0 to 9). The codes no window sets ("4.6" and "6.8", which have no name of a
// quantity) are rows of no kind; a single-phase gas has no oil or water
// compressibility; a coal-bed gas, a gas-water system, keeps the water's.
bool FlowRowApplies(std::string_view record, int fluidKind) {
    if (record == "19" || record == "33") {
        return false;
    }
    if (record == "3") {
        return fluidKind != 2 && fluidKind != 6;
    }
    if (record == "11") {
        return fluidKind != 2;
    }
    return true;
}

void FillFlowParams(TFillRun& run) {
    TReportTable& table = StartItemTable(run);
    if (!run.HasDocument()) {
        return;
    }
    const int fluidKind = DocumentInt(run, T::WellBaseInfo, "LiquidType", -1);
    const int kind = FlowParamFluidKind(fluidKind);
    // The records by fluid kind in the order the saved state keeps their output
    // flags: a row is saved under its position in this list (the composition
    // expanded), so a state saved before some of them stopped being rows still
    // applies each flag to its own item. A record that is not a row of the
    // fluid (FlowRowApplies) keeps its position and is left out. A "*" marks
    // DataFlag 1; "21-32" the composition.
    static const std::array<std::vector<std::string_view>, 6> lists = {{
        {"1*", "2*", "3", "33", "11", "17"},
        {"3", "9*", "10*", "11", "17"},
        {"3", "11", "12*", "13", "14", "18*", "19", "15*", "16*", "17*", "21-32"},
        {"3", "11", "12*", "13", "14", "18*", "19", "15*", "16*", "17*", "20*", "21", "35*", "36*",
         "22-32"},
        {"1*", "2*", "3", "33", "11", "17", "7*", "9*", "10*", "34", "37*", "38*"},
        {"1*",  "2*", "3",  "33",  "11", "17",  "5*",  "7*",    "9*",  "10*", "4*",
         "12*", "13", "14", "18*", "19", "15*", "16*", "21-32", "37*", "38*"},
    }};
    if (kind < 0) {
        return;
    }
    static const std::array<std::string_view, 12> numbers = {"21", "22", "23", "24", "25", "26",
                                                             "27", "28", "29", "30", "31", "32"};
    std::vector<TRowSpec> rows;
    int position = 0;
    const auto add = [&](std::string_view record, int flag) {
        if (FlowRowApplies(record, fluidKind)) {
            TRowSpec row = FlowRow(record, flag, kind);
            row.Key = std::to_string(position);
            rows.push_back(std::move(row));
        }
        ++position;
    };
    for (std::string_view entry : lists[static_cast<size_t>(kind)]) {
        if (entry == "21-32" || entry == "22-32") {
            for (size_t i = entry == "21-32" ? 0 : 1; i < numbers.size(); ++i) {
                add(numbers[i], 0);
            }
        } else if (entry.back() == '*') {
            add(entry.substr(0, entry.size() - 1), 1);
        } else {
            add(entry, 0);
        }
    }
    // The second viscosity of the model that has one, for the kinds without "35",
    // after the list.
    if (kind != 2 && kind != 3 && run.Source.ModelCode == "AAADAAVAAA") {
        add("35", 1);
    }
    AddRows(run, table, rows, "FlowParamTable");
}

// ---- Report tables 31, 32, 231, 341 --------------------------------------------------------

void FillTestInfo(TFillRun& run) {
    TReportTable& table = StartItemTable(run);
    const pugi::xml_node records = Records(run);
    std::vector<TRowSpec> rows = {
        {"1", 2, 1, T::TestInfos, "TestWellType"},
        {"2", 2, 1, T::WellBaseInfo, "LiquidType"},
        {"3", 1, 1, T::WellBaseInfo, "WellName"},
        {"4", 1, 2, T::TestInfos, "TestDate"},
        {"5", 1, 2, T::TestInfos, "StartTime"},
        {"6", 1, 2, T::TestInfos, "Cs_Company", true},
        {"7", 1, 2, T::TestInfos, "Jc_Code", true},
        Param("8", "7.2", 2, true),
        Param("9", "7.3", 2, true),
        Param("10", "7.4", 2, true),
        Param("11", "7.5", 2, true),
        Param("12", "7.1", 0),
        {"16", 1, 2, T::TestInfos, "Zl_Opinion", true},
    };
    // Test-well type 1 adds the period's wellbore pressures. The code "7.8" after
    // them, which nothing sets and no quantity names, is no row; it was the last
    // one, so the rows before it keep their saved positions.
    if (DocumentInt(run, T::TestInfos, "TestWellType", -1) == 1) {
        rows.push_back(Param("13", "7.6", 1));
        rows.push_back(Param("14", "7.7", 1));
    }
    for (const TRowSpec& row : rows) {
        TReportData& item = AddItem(run, table, records, row, "TestInfoTable");
        if (row.Record == "4" || row.Record == "5") {
            FixDateOrTime(run, item, row.Record == "4");
        }
    }
}

void FillInstrument(TFillRun& run) {
    std::vector<TRowSpec> rows;
    static const std::array<std::string_view, 8> fields = {
        "Yq_Name", "Yq_Type", "Yq_Num", "Yq_Sccj", "Yq_Yllc", "Yq_Yljd", "Yq_Wdlc", "Yq_Wdjd"};
    static const std::array<std::string_view, 8> records = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (size_t i = 0; i < fields.size(); ++i) {
        rows.push_back({records[i], 1, 0, T::InstrumentInfo, fields[i]});
    }
    AddRows(run, StartItemTable(run), rows, "InstrumentTable");
}

void FillLayerParams(TFillRun& run) {
    const int kind = DocumentInt(run, T::WellBaseInfo, "LiquidType", -1);
    const int pt = (kind == 2 || kind == 3) ? 1 : 0;
    TReportTable& table = StartItemTable(run);
    AddRows(run, table,
            {Param("1", "2.1", 1), Param("2", "2.2", 1), Param("3", "2.3", 1), Param("4", "2.4", 0),
             Param("5", "2.5", 0), Param("6", "2.6", 0), Param("7", "2.7", 0),
             Param("8", "2.8", pt), Param("9", "2.9", pt)},
            "LayerParamTable");
    // The reservoir pressure and temperature are asked for only when a
    // computation needs them: one left at 0 was not given, and the report
    // prints no value for it.
    for (int i = 0; i < table.Count(); ++i) {
        TReportData& item = table.GetItem(i);
        const TDocKey& key = item.ValueKey();
        if (key.Table != T::BaseParam || (key.Field != "2.8" && key.Field != "2.9")) {
            continue;
        }
        const TReportValue v =
            run.Source.Document ? run.Source.Document->Read(key) : TReportValue{};
        if (const double* value = std::get_if<double>(&v); value && *value == 0) {
            item.IsOut = false;
        }
    }
}

void FillPressureCorrection(TFillRun& run) {
    AddRows(run, StartItemTable(run),
            {Param("1", "8.1", 0), Param("2", "8.2", 0), Param("3", "8.7", 0), Param("4", "8.8", 0),
             Param("5", "8.9", 0), Param("6", "8.10", 0)},
            "PressTDYCTable");
}

// ---- Record tables of the document's lists --------------------------------------------------

struct TListSpec {
    int Id;
    T Table;
    std::vector<std::string_view> Fields; // bound in column order
    int Variant;                          // kTitles, kByFluid or the variant's number
    bool KeyText = true;                  // the row's key is its position
};
constexpr int kTitles = -1;
constexpr int kByFluid = -2;

const std::vector<TListSpec>& ListSpecs() {
    static const std::vector<TListSpec> specs = {
        {22, T::OnWellInfo, {"WellName", "X_Pos", "Y_Pos"}, kTitles},
        {25, T::ProduceInfo1, {"No", "Time", "Jdyl", "Cyl", "LdqType"}, kByFluid},
        {26, T::LJProduceInfo, {"LWellName", "Time", "Pression", "Flux"}, kTitles, false},
        {33, T::Course, {"Date", "Time", "Infomation"}, kTitles},
        {35, T::YYMCsData, {"Date", "Time", "LjTime", "Kind", "YmDepth", "T_Pression"}, kTitles},
        {232, T::OilAndWater, {"Sw", "Krw", "Kro"}, 1},
        {233,
         T::LayerInfoOil,
         {"LayerName", "LayerNo", "Yxhd", "Kxd", "Zhysxs", "Ytnd", "Czll", "Gd"},
         kByFluid},
        {342, T::LYLWTD, {"Depth", "Pression", "LyTd", "Temperature", "LwTd"}, kTitles},
        {343, T::GJQLYLW, {"Date", "Name", "Depth", "LPression", "LTemperature"}, kTitles},
        {344, T::JYJWTD, {"Depth", "Pression", "LyTd", "Temperature", "LwTd"}, kTitles},
        {345, T::GJJYJW, {"Date", "Name", "Depth", "LPression", "LTemperature"}, kTitles},
    };
    return specs;
}

// The column variant of table 25 or 233 for a fluid kind (0 for any other or none).
int ColumnVariant(int id, int fluidKind) {
    static const std::array<int, 6> production = {1, 2, 3, 3, 1, 1};
    static const std::array<int, 6> layers = {1, 1, 2, 2, 1, 1};
    if (fluidKind < 0 || fluidKind > 5) {
        return 0;
    }
    return (id == 25 ? production : layers)[static_cast<size_t>(fluidKind)];
}

void FillList(TFillRun& run) {
    const TListSpec* spec = nullptr;
    for (const TListSpec& s : ListSpecs()) {
        if (s.Id == run.Id) {
            spec = &s;
        }
    }
    TRecReportTable& table = *run.Tables.RecordTable(run.Id);
    table.Clear();
    table.IsOut = run.Checked;
    table.TableID = run.IdText();
    std::vector<std::string> titles;
    if (spec->Variant == kTitles) {
        titles = run.Titles();
    } else if (run.Source.Templates != nullptr) {
        const int variant =
            spec->Variant == kByFluid
                ? ColumnVariant(run.Id, DocumentInt(run, T::WellBaseInfo, "LiquidType", -1))
                : spec->Variant;
        run.Source.Templates->ReadColumnVariantTitles(run.IdText(), variant, titles);
    }
    table.SetColumnTitles(titles);
    if (!run.HasDocument()) {
        return;
    }
    // The rows the list holds now, read through the document: a list that an entry
    // form resizes is read again at the next fill.
    TReportDocument* document = run.Source.Document;
    const int columns = static_cast<int>(spec->Fields.size());
    for (int i = 0; document->Exists(TDocKey{spec->Table, i, std::string(spec->Fields[0])}); ++i) {
        auto row = std::make_unique<TReportRecData>(columns);
        if (spec->KeyText) {
            row->Key = std::to_string(i);
        }
        for (int c = 0; c < columns; ++c) {
            row->RefDocument(c, document,
                             TDocKey{spec->Table, i, std::string(spec->Fields[size_t(c)])});
        }
        if (run.Id == 233) {
            row->IsOut = run.ContentEntry(kLayerRowsSection, std::to_string(i)).Flag(true);
        }
        table.Add(std::move(row));
    }
}

// ---- Dispatch -----------------------------------------------------------------------------

struct TBranch {
    int Id;
    void (*Fill)(TFillRun&);
};

// Every catalogue id that fills a table, and how; any other id fills nothing.
constexpr TBranch kBranches[] = {
    {0, FillCover},          {1, FillMemo},           {5, FillMemo},
    {21, FillWellData},      {22, FillList},          {24, FillFlowParams},
    {25, FillList},          {26, FillList},          {31, FillTestInfo},
    {32, FillInstrument},    {33, FillList},          {35, FillList},
    {41, FillMemo},          {42, FillMemo},          {43, FillMemo},
    {44, FillResultTable},   {45, FillResultTable},   {231, FillLayerParams},
    {232, FillList},         {233, FillList},         {341, FillPressureCorrection},
    {342, FillList},         {343, FillList},         {344, FillList},
    {345, FillList},         {6157, FillResultTable}, {6161, FillResultTable},
    {6175, FillResultTable}, {6182, FillResultTable}, {6193, FillResultTable},
    {6158, FillResultTable}, {6159, FillResultTable}, {6160, FillDeconvolutionTable},
};

const TBranch* BranchOf(int id) {
    for (const TBranch& b : kBranches) {
        if (b.Id == id) {
            return &b;
        }
    }
    return nullptr;
}

} // namespace

int FlowParamFluidKind(int fluidKind) {
    static const std::array<int, 10> shared = {0, 1, 2, 3, 4, 5, 2, 4, 3, 5};
    return fluidKind >= 0 && fluidKind <= 9 ? shared[static_cast<size_t>(fluidKind)] : -1;
}

bool IsFilledCatalogueId(int id) {
    return BranchOf(id) != nullptr;
}

void FillNodeData(TReportTables& tables, int id, bool checked, const TReportFillSource& source,
                  TReportFillReport& report) {
    const TBranch* branch = BranchOf(id);
    if (branch == nullptr) {
        return;
    }
    TFillRun run{tables, source, report, id, checked};
    branch->Fill(run);
}

void FillNodeData(TReportTables& tables, const TCatalogueNode& node,
                  const TReportFillSource& source, TReportFillReport& report) {
    FillNodeData(tables, ParseCatalogueId(node.Index), node.Checked, source, report);
}

TReportFillReport FillNodes(TReportTables& tables, const std::vector<const TCatalogueNode*>& nodes,
                            const TReportFillSource& source) {
    TReportFillReport report;
    for (const TCatalogueNode* node : nodes) {
        try {
            FillNodeData(tables, *node, source, report);
        } catch (const std::exception& e) {
            report.Errors.push_back({ParseCatalogueId(node->Index), e.what()});
        }
    }
    return report;
}

std::string FillReportText(const TReportFillReport& report, std::string_view language) {
    std::string text;
    auto line = [&text](const std::string& s) {
        if (!text.empty()) {
            text += '\n';
        }
        text += s;
    };
    for (const TReportFillReport::TError& e : report.Errors) {
        line(ReportMessage(kFillTableFailed, language) + std::to_string(e.Id) + ": " + e.Message);
    }
    for (const std::string& n : report.Notices) {
        line(n);
    }
    if (!report.MissingCodes.empty()) {
        std::string codes;
        for (const std::string& c : report.MissingCodes) {
            codes += (codes.empty() ? "" : ", ") + c;
        }
        line(ReportMessage(kFillMissingCodes, language) + codes);
    }
    return text;
}

void ShowFillReport(const TReportFillReport& report, std::string_view language) {
    const std::string text = FillReportText(report, language);
    if (!text.empty()) {
        GetNotifier().ShowMessageBox(ReportMessage(kFillCaption, language), text,
                                     TMessageKind::Warning);
    }
}

} // namespace tavix
