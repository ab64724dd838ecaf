#include "tavix/gaugedata/HeaderColumns.h"

#include "tavix/core/IniFile.h"
#include "tavix/gaugedata/ColumnProperties.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/TextImport.h"
#include "tavix/model/ConfigFiles.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

namespace tavix {
namespace {

constexpr std::string_view kRulesFile = "IsHeaderRowChars.ini";

// Letter case, blanks (the ideographic one too) and underscores do not count.
std::string Folded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '_') {
            continue;
        }
        if (text.compare(i, 3, "\u3000") == 0) {
            i += 2;
            continue;
        }
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (std::string item = Folded(std::string_view(text).substr(start, end - start));
            !item.empty()) {
            items.push_back(std::move(item));
        }
        start = end + 1;
    }
    return items;
}

struct TCaptionRules {
    std::map<std::string, std::string> CodeOfName; // folded name -> code
    std::map<std::string, std::string> UnitOfName; // folded spelling -> unit label
};

TCaptionRules LoadCaptionRules() {
    TCaptionRules rules;
    const TIniFile ini(ConfigFolderPath() / kRulesFile);
    for (const std::string& code : ini.ReadSection("Column_Names")) {
        for (const std::string& name : CommaList(ini.ReadString("Column_Names", code, ""))) {
            rules.CodeOfName.emplace(name, code);
        }
    }
    for (const std::string& unit : ini.ReadSection("Unit_Names")) {
        rules.UnitOfName.emplace(Folded(unit), unit);
        for (const std::string& name : CommaList(ini.ReadString("Unit_Names", unit, ""))) {
            rules.UnitOfName.emplace(name, unit);
        }
    }
    return rules;
}

// The fields of a caption line: split as a data line is ("Time(h) Pressure(MPa)"),
// or at tabs, commas and semicolons only, so that a caption may hold blanks
// ("Elapsed time [h],Pressure [MPa]").
std::vector<std::vector<std::string>> CaptionSplits(const std::string& line) {
    std::vector<std::string> byData;
    SplitImportFields(line, byData);
    std::vector<std::string> bySeparators;
    std::string field;
    for (const char c : line + "\t") {
        if (c == '\t' || c == ',' || c == ';') {
            if (const std::string f = Folded(field); !f.empty()) {
                bySeparators.push_back(field);
            }
            field.clear();
        } else {
            field += c;
        }
    }
    return {byData, bySeparators};
}

bool HoldsDate(std::string_view cell) {
    return cell.find(':') != std::string_view::npos ||
           (cell.size() > 1 && cell.find('-', 1) != std::string_view::npos);
}

// The column's unit for a caption's unit text; nothing when its quantity does
// not offer that unit.
std::optional<TUnitChoice> UnitFor(const std::string& code, const std::string& unit, bool dateCells,
                                   const TCaptionRules& rules, const std::string& language,
                                   const std::string& unitSystem) {
    const std::vector<TUnitChoice> choices = ReadUnitChoices(code, language);
    const auto labelled = [&](const std::string& label) -> std::optional<TUnitChoice> {
        for (const TUnitChoice& c : choices) {
            if (Folded(c.Label) == Folded(label)) {
                return c;
            }
        }
        return std::nullopt;
    };
    if (code == "32.1" && dateCells) {
        return labelled("yy-mm-dd"); // a date and time: its date order
    }
    if (unit.empty()) {
        const std::vector<TColumnPropertyRow> rows = ReadColumnPropertyRows(language, unitSystem);
        const int row = FindRowByCode(rows, code);
        return row < 0 ? std::nullopt : labelled(rows[static_cast<size_t>(row)].Unit);
    }
    const auto named = rules.UnitOfName.find(Folded(unit));
    return labelled(named != rules.UnitOfName.end() ? named->second : unit);
}

} // namespace

TCaption SplitCaption(std::string_view caption) {
    static const std::pair<std::string_view, std::string_view> brackets[] = {
        {"(", ")"}, {"（", "）"}, {"[", "]"}, {"【", "】"}};
    size_t open = std::string_view::npos;
    std::string_view close;
    size_t width = 0;
    for (const auto& [o, c] : brackets) {
        if (const size_t at = caption.find(o); at != std::string_view::npos && at < open) {
            open = at;
            close = c;
            width = o.size();
        }
    }
    if (open != std::string_view::npos && open > 0) {
        const size_t end = caption.find(close, open + width);
        return {std::string(caption.substr(0, open)),
                std::string(caption.substr(open + width, end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : end - open - width))};
    }
    if (const size_t under = caption.rfind('_');
        under != std::string_view::npos && under > 0 && under + 1 < caption.size()) {
        return {std::string(caption.substr(0, under)), std::string(caption.substr(under + 1))};
    }
    return {std::string(caption), {}};
}

int AssignColumnsByCaption(TDataColumns& columns, const TaryString& headerLines,
                           const std::string& language, const std::string& unitSystem) {
    const int fields = columns.GetCount() - 1;
    if (fields < 1 || headerLines.empty()) {
        return 0;
    }
    TCaptionRules rules;
    try {
        rules = LoadCaptionRules();
    } catch (const std::exception&) {
        return 0; // without the rules every column stays for the user to assign
    }
    const auto codeOf = [&](const std::string& caption) -> std::string {
        const auto it = rules.CodeOfName.find(Folded(SplitCaption(caption).Name));
        return it == rules.CodeOfName.end() ? std::string() : it->second;
    };
    // The last caption line with one caption per field and a known name among them.
    std::vector<std::string> captions;
    for (auto line = headerLines.rbegin(); line != headerLines.rend() && captions.empty(); ++line) {
        for (std::vector<std::string> split : CaptionSplits(*line)) {
            // A date and a time captioned apart over their one joined field.
            if (static_cast<int>(split.size()) == fields + 1 && codeOf(split[0]) == "32.1" &&
                codeOf(split[1]) == "32.1") {
                split.erase(split.begin() + 1);
            }
            if (static_cast<int>(split.size()) == fields &&
                std::any_of(split.begin(), split.end(),
                            [&](const std::string& c) { return !codeOf(c).empty(); })) {
                captions = std::move(split);
                break;
            }
        }
    }
    int assigned = 0;
    bool timeTaken = false;
    for (int k = 0; k < static_cast<int>(captions.size()); ++k) {
        TDataColumn& column = columns.GetColumn(k + 1);
        const std::string code = codeOf(captions[static_cast<size_t>(k)]);
        if (code.empty() || !column.NotUsed || (code == "32.1" && timeTaken)) {
            continue;
        }
        const bool dates = column.GetCount() > 0 && HoldsDate(column.Cell(0));
        const std::optional<TUnitChoice> unit =
            UnitFor(code, SplitCaption(captions[static_cast<size_t>(k)]).Unit, dates, rules,
                    language, unitSystem);
        if (!unit) {
            continue;
        }
        const TColumnPropertyRow row{ReadParamName(code, language), unit->Label, code,
                                     unit->Factor};
        if (ApplyColumnProperty(column, row, language)) {
            timeTaken = timeTaken || code == "32.1";
            ++assigned;
        }
    }
    return assigned;
}

} // namespace tavix
