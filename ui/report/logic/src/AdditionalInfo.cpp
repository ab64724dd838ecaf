/*
 * Holds a report's additional information as three panels of flagged items, together with lists of
 * earlier texts for some of them. The constructor lays out the panels, Load fills flags, values
 * and lists from the state files, and Save checks everything and writes it back. The cover panel
 * lives in the additional file and the other two in the content file, which may be null and is
 * then passed over. Loaded and saved values both go through Normalised, so the files keep one form
 * for numbers and dates.
 */
#include "tavix/reportwindow/AdditionalInfo.h"

#include "tavix/core/Errors.h"

#include <algorithm>

namespace tavix {

namespace {

using K = TAdditionalItem::TKind;

// A HistoryKey used in the panels must also be listed here; without a list of its own, Save finds
// nowhere to keep its text.
const std::vector<std::string_view>& HistoryKeys() {
    static const std::vector<std::string_view> Keys = {
        "title",   "block", "JeiShiR", "JiaoDuiR", "audit",    "JeiShiUnit", "ShiGongUnit",
        "company", "mime",  "team",    "layer",    "testunit", "code",       "zlpj"};
    return Keys;
}

// The value of an item in its stored form; EConvertError naming the key when it
// does not read as its kind.
std::string Normalised(const TAdditionalItem& item, const std::string& value) {
    // An empty value passes for every kind, so a blank number or date does not stop a save.
    if (value.empty()) {
        return value;
    }
    try {
        if (item.Kind == K::Number) {
            return FormatReportNumber(ParseReportNumber(value));
        }
    } catch (const EConvertError&) {
        throw EConvertError("\"" + value + "\" (" + item.Key + ") is not a number");
    }
    if (item.Kind == K::Date) {
        // A date written with "/" or "." by the earlier program reads as well.
        const std::optional<TCivilDate> date = ParseReportDate(value);
        if (!date) {
            throw EConvertError("\"" + value + "\" (" + item.Key + ") is not a date");
        }
        return FormatReportDate(*date);
    }
    return value;
}

// An empty history key keeps the item's texts out of the lists.
TAdditionalItem I(std::string key, K kind, std::string_view label, std::string_view history) {
    TAdditionalItem item;
    item.Key = std::move(key);
    item.Kind = kind;
    item.Label = label;
    item.HistoryKey = history;
    return item;
}

} // namespace

// The item keys name the stored entries, so a changed key no longer finds values already saved.
// They repeat between panels ("4" is in all three), which is why Find asks for the panel too.
TAdditionalInfo::TAdditionalInfo(int wellType) {
    Panels[Cover] = {std::string(kCoverSection),
                     false,
                     {I("0", K::Text, "解释报告题目", "title"), I("4", K::WellType, "井别", ""),
                      I("5", K::Text, "区块", "block"), I("6", K::Number, "储层顶深", ""),
                      I("7", K::Number, "储层底深", ""), I("8", K::Date, "解释日期", ""),
                      I("9", K::Text, "解释人", "JeiShiR"), I("10", K::Text, "校对人", "JiaoDuiR"),
                      I("11", K::Text, "审核人", "audit"),
                      I("12", K::Text, "解释单位", "JeiShiUnit"),
                      I("13", K::Text, "测试(施工)单位", "ShiGongUnit"),
                      I("14", K::FlagOnly, "测试(施工)日期", "")}};
    Panels[Well] = {std::string(WellDataSection(wellType)),
                    true,
                    {I("4", K::Text, "所属公司", "company"), I("5", K::Text, "矿别", "mime"),
                     I("6", K::Text, "队别", "team"), I("8", K::Text, "层位名称", "layer")}};
    Panels[Test] = {"TestInfoTable",
                    true,
                    {I("3", K::FlagOnly, "测试日期", ""), I("4", K::FlagOnly, "试井开始时刻", ""),
                     I("5", K::Text, "测试单位", "testunit"), I("6", K::Text, "监测代码", "code"),
                     I("7", K::Number, "测试前油压", ""), I("8", K::Number, "测试前套压", ""),
                     I("9", K::Number, "测试后油压", ""), I("10", K::Number, "测试后套压", ""),
                     I("11", K::Number, "仪器下入深度", ""), I("12", K::Text, "质量评价", "zlpj")}};
    for (std::string_view key : HistoryKeys()) {
        Histories_.emplace_back(std::string(key), std::vector<std::string>{});
    }
}

void TAdditionalInfo::Load(const TReportStateFile& additional, const TReportStateFile* content) {
    for (TAdditionalPanel& panel : Panels) {
        const TReportStateFile* file = panel.InContentFile ? content : &additional;
        if (file == nullptr) {
            continue;
        }
        for (TAdditionalItem& item : panel.Items) {
            const TStateEntry entry = file->Entry(panel.Section, item.Key);
            // An empty entry leaves the item's flag and value as they are.
            if (entry.Empty()) {
                continue;
            }
            item.Flag = entry.Flag(false);
            // Parts[0] is the flag and Parts[1] the value; an entry may hold the flag alone.
            if (item.Kind != K::FlagOnly && entry.Parts.size() > 1) {
                item.Value = Normalised(item, entry.Parts[1]);
            }
        }
    }
    for (auto& [key, list] : Histories_) {
        list = additional.List(kHistorySection, key);
    }
}

// The reference points into Histories_, so a later Load or Save can change the list behind it. An
// unknown key gives a shared empty list.
const std::vector<std::string>& TAdditionalInfo::History(std::string_view historyKey) const {
    static const std::vector<std::string> None;
    for (const auto& [key, list] : Histories_) {
        if (key == historyKey) {
            return list;
        }
    }
    return None;
}

void TAdditionalInfo::Save(TReportStateFile& additional, TReportStateFile* content,
                           std::string_view documentKey) {
    // Every value is checked before anything is written.
    std::array<std::vector<std::string>, 3> values;
    // values[p][i] belongs to Panels[p].Items[i]. A value that does not convert throws here,
    // before an entry or a history list has changed. Panels whose file is null are checked as
    // well.
    for (size_t p = 0; p < Panels.size(); ++p) {
        for (const TAdditionalItem& item : Panels[p].Items) {
            values[p].push_back(Normalised(item, item.Value));
        }
    }
    for (size_t p = 0; p < Panels.size(); ++p) {
        TAdditionalPanel& panel = Panels[p];
        TReportStateFile* file = panel.InContentFile ? content : &additional;
        if (file == nullptr) {
            continue;
        }
        for (size_t i = 0; i < panel.Items.size(); ++i) {
            const TAdditionalItem& item = panel.Items[i];
            // A set flag is stored as "-1", a clear one as "0". Text "abc" with document key "D"
            // gives the parts "-1", "abc", "D"; without a value, neither the value nor the
            // document key is added.
            TStateEntry entry{{item.Flag ? "-1" : "0"}};
            if (item.Kind != K::FlagOnly && !values[p][i].empty()) {
                entry.Parts.push_back(values[p][i]);
                if (!documentKey.empty()) {
                    entry.Parts.emplace_back(documentKey);
                }
            }
            file->SetEntry(panel.Section, item.Key, entry);
            if (!item.HistoryKey.empty()) {
                auto it = std::find_if(Histories_.begin(), Histories_.end(),
                                       [&](const auto& h) { return h.first == item.HistoryKey; });
                // The history takes the text without blanks and tabs at its ends, while the entry
                // keeps it as typed: " A1 " has b = 1 and e = 2, so two characters, "A1", are
                // kept.
                std::string text = item.Value;
                const size_t b = text.find_first_not_of(" \t");
                const size_t e = text.find_last_not_of(" \t");
                text = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
                if (it != Histories_.end() && !text.empty() &&
                    std::find(it->second.begin(), it->second.end(), text) == it->second.end()) {
                    it->second.push_back(text);
                }
            }
        }
    }
    // All lists go to the additional file, also those of items stored in the content file.
    for (const auto& [key, list] : Histories_) {
        additional.SetList(kHistorySection, key, list);
    }
    additional.Save();
    if (content != nullptr) {
        content->Save();
    }
}

// A panel number out of range throws std::out_of_range, a negative one too, because the cast makes
// it huge. The pointer leads into Items, so a change made through it is what Save writes.
TAdditionalItem* TAdditionalInfo::Find(int panel, std::string_view key) {
    for (TAdditionalItem& item : Panels.at(static_cast<size_t>(panel)).Items) {
        if (item.Key == key) {
            return &item;
        }
    }
    return nullptr;
}

void TAdditionalInfo::SetAllFlags(bool flag) {
    for (TAdditionalPanel& panel : Panels) {
        for (TAdditionalItem& item : panel.Items) {
            item.Flag = flag;
        }
    }
}

// "D*T" becomes testDate "D" and startTime "T". Only the first star divides, and without one both
// strings stay unchanged. The time is copied first because the resize cuts it off.
bool SplitTestDateTime(std::string& testDate, std::string& startTime) {
    const size_t star = testDate.find('*');
    if (star == std::string::npos) {
        return false;
    }
    startTime = testDate.substr(star + 1);
    testDate.resize(star);
    return true;
}

} // namespace tavix
