/*
 * Keeps the user's report choices (which rows are shown, values typed into rows, lists and texts)
 * in settings files with two layers, where a readable user value hides the installed one. Loading
 * checks the lines, notes those it cannot read and converts a file without a format mark in
 * memory. Reads then look through both layers, while the setters change the user layer only, and
 * nothing reaches the disk before Save. SaveReportState gathers the state of the tables into the
 * two files and saves them; ApplyKeptValue later puts a typed value back into an empty field of
 * the same document.
 */
#include "tavix/report/SavedState.h"

#include "ReportMessages.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextUtils.h"
#include "tavix/document/TavixFile.h"
#include "tavix/report/CommaText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <sstream>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// Sections whose values are entries (a flag and, for rows, a kept value).
constexpr std::string_view kEntrySections[] = {
    "CoverTable",        "WellBaseInfoTable", "WellBaseInfoTable1", "WellBaseInfoTable2",
    "LayerParamTable",   "LayerParamTable1",  "FlowParamTable",     "TestInfoTable",
    "InstrumentTable",   "PressTDYCTable",    "ResultParam",        "SimpleResult",
    "PressureCalculate", "ShortAnalysis",     "Muliti_Well",
};

// Decides how a line is treated: in these sections Load checks that the flag can be read and
// ConvertLegacy splits flag and value. Outside them a value is converted as a list or as plain
// text.
bool IsEntrySection(std::string_view section) {
    return std::any_of(std::begin(kEntrySections), std::end(kEntrySections),
                       [&](std::string_view s) { return SameTextAscii(s, section); });
}

bool IsListSection(std::string_view section) {
    return SameTextAscii(section, kHistorySection);
}

// The kept values that are numbers or dates (which the earlier program wrote in
// the locale's form).
enum class TKeptKind { Text, Number, Date };
// Section names match in any letter case, but keys must match exactly. Both the conversion of
// older files and SaveItemRows ask here, so a new date row needs its key added only once.
TKeptKind KeptValueKind(std::string_view section, std::string_view key) {
    if (SameTextAscii(section, kCoverSection)) {
        if (key == "6" || key == "7") {
            return TKeptKind::Number;
        }
        if (key == "8" || key == "14") {
            return TKeptKind::Date;
        }
    } else if (SameTextAscii(section, "TestInfoTable")) {
        if (key == "3") {
            return TKeptKind::Date;
        }
        if (key == "7" || key == "8" || key == "9" || key == "10" || key == "11") {
            return TKeptKind::Number;
        }
    }
    return TKeptKind::Text;
}

// The results of the multi-well semi-log fit (method 92) kept under the earlier
// codes, and their codes now.
constexpr std::pair<std::string_view, std::string_view> kMultiWellRenames[] = {
    {"92_17.11", "92_17.5"}, {"92_17.10", "92_17.11"}, {"92_20.10", "92_17.2"}};

// Uses the conversion that Flag itself uses, so a text accepted here will not make Flag throw
// later. The false passed in plays no part, since the entry has a part.
bool IsBooleanText(std::string_view text) {
    TStateEntry e{{std::string(text)}};
    try {
        e.Flag(false);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// A row or result line as the earlier program wrote it: the flag, and the whole
// text after the first comma as the value.
TStateEntry DecodeLegacyEntry(std::string_view value) {
    TStateEntry e;
    // A blank value gives an entry without parts, which counts as readable and leaves the choice
    // to the caller's default.
    if (TrimBlanks(value).empty()) {
        return e;
    }
    // The value may hold commas of its own: "-1,Sand, fine" gives the parts "-1" and "Sand, fine".
    // Splitting at each comma would cut it short.
    const size_t comma = value.find(',');
    e.Parts.emplace_back(TrimBlanks(value.substr(0, comma)));
    if (comma != std::string_view::npos) {
        e.Parts.emplace_back(value.substr(comma + 1));
    }
    return e;
}

std::vector<std::string> DecodeItems(std::string_view value) {
    // Undoes EncodeItems in reverse order: the commas and quotes are the outer layer and come off
    // first, then the escapes inside each item.
    std::vector<std::string> items = SplitCommaText(value);
    for (std::string& item : items) {
        item = UnescapeStateText(item);
    }
    return items;
}

std::string EncodeItems(const std::vector<std::string>& items) {
    std::vector<std::string> escaped;
    escaped.reserve(items.size());
    for (const std::string& item : items) {
        // Escaping turns a line break inside an item into "\n" text, so an entry always fits on
        // the one line a settings file gives it.
        escaped.push_back(EscapeStateText(item));
    }
    return JoinCommaText(escaped);
}

// Whether a value of the new form reads as an entry.
bool IsReadableEntry(std::string_view value) {
    // A quote doubled inside a quoted item adds two to the count, so an odd count means that one
    // was left open.
    if (std::count(value.begin(), value.end(), '"') % 2 != 0) {
        return false; // a quote that is not closed
    }
    const std::vector<std::string> items = SplitCommaText(value);
    // An empty value is readable: the entry then has no parts and Flag returns its default.
    return items.empty() || IsBooleanText(items.front());
}

// A section and key as one text, letter case folded as the settings reader folds it.
std::string Key(std::string_view section, std::string_view key) {
    // The line break cannot occur in a section or key read from one line, so two different pairs
    // never give the same text.
    return UpperCaseAscii(TrimBlanks(section)) + "\n" + UpperCaseAscii(TrimBlanks(key));
}

// The settings reader takes one pair of quotes off a value that begins and ends
// with one; such a value is written inside one pair more.
std::string Protected(const std::string& value) {
    // A list whose first and last items are both quoted, as in "a b","c d", would otherwise lose
    // its outer quotes on reading and split wrongly. A lone quote character is no pair and stays
    // as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return "\"" + value + "\"";
    }
    return value;
}

// Rewrites the values of a file of the earlier form in the new form.
void ConvertLegacy(TIniFile& ini) {
    for (const std::string& section : ini.ReadSections()) {
        // The values are held apart from the file, so the deletes and writes below do not disturb
        // the loops over them.
        const auto values = ini.ReadSectionValues(section);
        if (IsEntrySection(section)) {
            struct TRewrite {
                std::string OldKey, NewKey, Value;
            };
            std::vector<TRewrite> rewrites;
            for (const auto& [key, value] : values) {
                TStateEntry e = DecodeLegacyEntry(value);
                if (!e.Empty() && !IsBooleanText(e.Parts[0])) {
                    continue; // left as it is; reading skips it
                }
                // Older lines name no document, so a converted entry has at most a flag and a
                // value.
                if (e.Parts.size() == 2) {
                    std::string& v = e.Parts[1];
                    const TKeptKind kind = KeptValueKind(section, key);
                    if (kind == TKeptKind::Number) {
                        try {
                            // A number that cannot be parsed throws before v is assigned, so the
                            // old text is kept.
                            v = FormatReportNumber(ParseReportNumber(v));
                        } catch (const EConvertError&) {
                        }
                    } else if (kind == TKeptKind::Date) {
                        // A date in a form ParseReportDate does not know also stays as it was
                        // written.
                        if (auto d = ParseReportDate(v)) {
                            v = FormatReportDate(*d);
                        }
                    }
                }
                std::string newKey = key;
                if (SameTextAscii(section, "Muliti_Well")) {
                    for (const auto& [from, to] : kMultiWellRenames) {
                        // Compares with the old key and not with newKey, so a row is renamed at
                        // most once: 92_17.10 becomes 92_17.11 and is not carried on to 92_17.5.
                        if (key == from) {
                            newKey = to;
                        }
                    }
                }
                rewrites.push_back({key, newKey, EncodeItems(e.Parts)});
            }
            // The renamed keys swap places ("17.11" becomes "17.5" while "17.10"
            // becomes "17.11"), so every renamed key goes before any is written.
            for (const TRewrite& r : rewrites) {
                if (r.OldKey != r.NewKey) {
                    ini.DeleteKey(section, r.OldKey);
                }
            }
            for (const TRewrite& r : rewrites) {
                ini.WriteString(section, r.NewKey, Protected(r.Value));
            }
        } else if (IsListSection(section)) {
            for (const auto& [key, value] : values) {
                // Splitting first and encoding again adds the escapes inside the items without
                // touching the commas between them.
                ini.WriteString(section, key, Protected(EncodeItems(SplitCommaText(value))));
            }
        } else {
            for (const auto& [key, value] : values) {
                // Older texts hold plain backslashes. Without escaping, a path such as C:\new
                // would come back with a line break in place of "\n".
                ini.WriteString(section, key, Protected(EscapeStateText(value)));
            }
        }
    }
}

// A line the settings reader cannot place: not blank, not a comment, not a
// section header and not a key with "=".
bool IsStrayLine(std::string_view line) {
    std::string_view s = TrimBlanks(line);
    if (s.empty() || s.front() == ';') {
        return false;
    }
    if (s.front() == '[') {
        // A header without its closing bracket is stray even when it contains "=", so this test
        // comes before the one for keys.
        return s.find(']') == std::string_view::npos;
    }
    // A line that starts with "=" has no key to file the value under.
    return s.find('=') == std::string_view::npos || s.front() == '=';
}

} // namespace

// ---- Value forms ----------------------------------------------------------------------------

std::string FormatReportDate(const TCivilDate& date) {
    // Month and day are padded to two digits and the year to four, so ParseReportDate reads the
    // result back for the years 0 to 9999.
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.Year),
                  date.Month, date.Day);
    return text;
}

std::optional<TCivilDate> ParseReportDate(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    // Drops a time of day after the date: "2024/5/6 10:30" is read as "2024/5/6".
    s = s.substr(0, s.find(' '));
    const size_t first = s.find_first_of("-/.");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // The first separator found must be used throughout. "2024-05/06" splits at "-" into two parts
    // and is refused.
    const char sep = s[first];
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const std::string_view p = parts[static_cast<size_t>(i)];
        // At most four characters, digits only: this keeps out signs and empty parts, and stoi
        // below can neither throw nor overflow.
        if (p.empty() || p.size() > 4 ||
            !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        numbers[i] = std::stoi(std::string(p));
    }
    TCivilDate d;
    // A year of four digits in front is accepted with any of the three separators. With the year
    // last, only dots are taken, as in 06.05.2024, because 06/05/2024 does not tell which number
    // is the month.
    if (parts[0].size() == 4) {
        d = {numbers[0], numbers[1], numbers[2]};
    } else if (sep == '.' && parts[2].size() == 4) {
        d = {numbers[2], numbers[1], numbers[0]};
    } else {
        return std::nullopt;
    }
    // The month is checked before the day count is worked out, so DaysFromCivil gets a month from
    // 1 to 12.
    if (d.Month < 1 || d.Month > 12 || d.Day < 1) {
        return std::nullopt;
    }
    // Converting to a day count and back shows days the month does not have: 2023-02-30 comes back
    // as 2 March and is refused.
    const TCivilDate back = CivilFromDays(DaysFromCivil(d.Year, d.Month, d.Day));
    if (back.Year != d.Year || back.Month != d.Month || back.Day != d.Day) {
        return std::nullopt;
    }
    return d;
}

double ParseReportNumber(std::string_view text) {
    return ParseStoredFloat(text);
}

std::string FormatReportNumber(double x) {
    return FormatStoredFloat(x);
}

std::string EscapeStateText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of non-English letters are negative and would pass the
        // "< 0x20" test. As unsigned values they are above 0x7F and are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The remaining control characters become a backslash, "x" and two hex digits, so byte
            // 1 is written as \x01.
            if (u < 0x20 || u == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", u);
                out += hex;
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

std::string UnescapeStateText(std::string_view text) {
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char e = text[i + 1];
        // Both characters of an escape are taken in one step from left to right. In C:\\new the
        // two backslashes give one, and the "n" after them stays a letter; replacing "\n" in a
        // separate pass would break this.
        if (e == '\\' || e == 'n' || e == 'r' || e == 't') {
            out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : '\\');
            ++i;
        } else if (e == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 &&
                   hexValue(text[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3])));
            // Skips "x" and the two digits; the loop itself steps over the backslash.
            i += 3;
        } else {
            // An unknown escape such as "\q" keeps its backslash, and the next character is
            // handled on its own.
            out.push_back(text[i]);
        }
    }
    return out;
}

// ---- Entries --------------------------------------------------------------------------------

bool TStateEntry::Flag(bool whenMissing) const {
    if (Parts.empty()) {
        return whenMissing;
    }
    // Throws EConvertError when the first part is not a boolean text. For the entry sections Load
    // has noted such lines, so Entry does not return them.
    return std::get<bool>(ConvertValue(Parts.front(), TValueKind::Boolean));
}

const std::string* TStateEntry::KeptValueFor(std::string_view documentKey) const {
    // A kept value counts only with exactly three parts (flag, value, document key) and for the
    // document it was typed in. Entries converted from older files have no key and so never match.
    // The pointer leads into this entry and is valid no longer than it.
    if (Parts.size() != 3 || documentKey.empty() || Parts[2] != documentKey) {
        return nullptr;
    }
    return &Parts[1];
}

TStateEntry RowEntry(bool out, const std::string* keptValue, std::string_view documentKey) {
    // Shown rows are written as "-1" here but as "1" by ResultEntry.
    TStateEntry e{{out ? "-1" : "0"}};
    if (keptValue != nullptr) {
        e.Parts.push_back(*keptValue);
        // Without a document key the entry has two parts, and KeptValueFor will not return its
        // value.
        if (!documentKey.empty()) {
            e.Parts.emplace_back(documentKey);
        }
    }
    return e;
}

TStateEntry ResultEntry(bool out) {
    return TStateEntry{{out ? "1" : "0"}};
}

std::string_view RawDataChoiceText(TRawDataChoice choice) {
    switch (choice) {
    case TRawDataChoice::All:
        return "True";
    case TRawDataChoice::Thinned:
        return "Thinned";
    case TRawDataChoice::None:
        break;
    }
    // None, and a value outside the enumeration, end up here.
    return "False";
}

std::optional<TRawDataChoice> ParseRawDataChoice(std::string_view text) {
    // An empty text means that no choice was saved, which the caller can tell apart from a saved
    // None.
    if (text.empty()) {
        return std::nullopt;
    }
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1" || t == "-1") {
        return TRawDataChoice::All;
    }
    // Other text, "False" and "0" included, counts as None.
    return t == "thinned" ? TRawDataChoice::Thinned : TRawDataChoice::None;
}

std::string_view WellDataSection(int wellKind) {
    switch (wellKind) {
    case 1:
        return "WellBaseInfoTable1";
    case 2:
        return "WellBaseInfoTable2";
    default:
        return "WellBaseInfoTable";
    }
}

// Only table 21 depends on the kind of well. A table without saved rows gives an empty name, so
// callers should pass ids listed here.
std::string_view StateSectionOf(int tableId, int wellKind) {
    switch (tableId) {
    case 0:
        return kCoverSection;
    case 21:
        return WellDataSection(wellKind);
    case 24:
        return "FlowParamTable";
    case 31:
        return "TestInfoTable";
    case 32:
        return "InstrumentTable";
    case 231:
        return "LayerParamTable";
    case 233:
        return kLayerRowsSection;
    case 341:
        return "PressTDYCTable";
    case 44:
        return "ResultParam";
    case 45:
        return "SimpleResult";
    case 6157:
        return "PressureCalculate";
    case 6158:
        return "AverageReserves";
    case 6159:
        return "Productivity";
    case 6160:
        return "Deconvolution";
    case 6161:
        return "Muliti_Well";
    case 6175:
        return "ShortAnalysis";
    case 6182:
        return "Interference";
    case 6193:
        return "MicroInjection";
    default:
        return {};
    }
}

// ---- Files ----------------------------------------------------------------------------------

std::vector<int> TReportStateFile::Load(const fs::path& file, TSource& source, bool& marked) {
    std::vector<int> skipped;
    // A missing file has nothing to convert, so it counts as already in the new form and the
    // source stays empty.
    marked = true;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) {
        return skipped;
    }
    TIniFile ini(file);
    // A file without the mark reads as 0 and is treated as the earlier form.
    marked = ini.ReadInteger(kReportFormatSection, kReportFormatKey, 0) >= 1;

    // Lines that cannot be read, by number.
    std::istringstream lines(ini.Text());
    std::string line, section;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string_view s = TrimBlanks(line);
        // From here on a line that starts with "[" has its "]" and a key line has its "=", so the
        // searches below always find them.
        if (IsStrayLine(s)) {
            skipped.push_back(number);
            continue;
        }
        if (s.empty() || s.front() == ';') {
            continue;
        }
        if (s.front() == '[') {
            // For "[abc]" the bracket is at 4, so three characters are taken from position 1.
            section = std::string(TrimBlanks(s.substr(1, s.find(']') - 1)));
            continue;
        }
        if (!IsEntrySection(section)) {
            continue;
        }
        const size_t eq = s.find('=');
        const std::string key(TrimBlanks(s.substr(0, eq)));
        std::string value(TrimBlanks(s.substr(eq + 1)));
        // Takes off one pair of quotes as the settings reader does, so that the check sees the
        // value reading will give.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        const bool readable = marked ? IsReadableEntry(value)
                                     : DecodeLegacyEntry(value).Empty() ||
                                           IsBooleanText(DecodeLegacyEntry(value).Parts[0]);
        if (!readable) {
            skipped.push_back(number);
            // Holder passes over a key noted here, so the installed value applies instead of the
            // damaged one.
            source.Unreadable.insert(Key(section, key));
        }
    }
    if (!marked) {
        // Comes after the check of the lines, because the reported numbers must be those of the
        // file on disk and the check uses the older rules.
        ConvertLegacy(ini);
        // Parsing the text again takes off the extra quotes that Protected added; without this the
        // values would be read with them until the file was saved and reopened.
        ini = TIniFile::FromText(ini.Text());
    }
    ini.SetFileName(file);
    source.Ini = std::move(ini);
    return skipped;
}

TReportStateFile::TReportStateFile(fs::path userFile, fs::path installedFile, std::string language)
    : UserFile_(std::move(userFile)), Language_(std::move(language)) {
    bool installedMarked = true;
    // Skipped lines of the installed file are not reported; only the user's file leads to a
    // message.
    Load(installedFile, Installed_, installedMarked);
    Skipped_ = Load(UserFile_, User_, UserMarked_);
    if (!Skipped_.empty()) {
        std::string lines;
        for (int n : Skipped_) {
            lines += (lines.empty() ? "" : ", ") + std::to_string(n);
        }
        const std::string text = ReportMessage(kStateLinesSkipped, Language_) + UserFile_.string() +
                                 " (" + ReportMessage(kStateLine, Language_) + lines + ")";
        GetNotifier().ShowMessageBox(ReportMessage(kStateNoticeCaption, Language_), text,
                                     TMessageKind::Warning);
    }
}

const TIniFile* TReportStateFile::Holder(std::string_view section, std::string_view key) const {
    const std::string id = Key(section, key);
    // The user's layer comes first. A key that is absent there, or unreadable, falls through to
    // the installed one.
    for (const TSource* s : {&User_, &Installed_}) {
        if (s->Ini.ValueExists(section, key) && !s->Unreadable.count(id)) {
            return &s->Ini;
        }
    }
    return nullptr;
}

TStateEntry TReportStateFile::Entry(std::string_view section, std::string_view key) const {
    // Without a holder the entry has no parts, so the default given to Flag decides.
    const TIniFile* ini = Holder(section, key);
    return ini == nullptr ? TStateEntry{}
                          : TStateEntry{DecodeItems(ini->ReadString(section, key, ""))};
}

std::vector<std::string> TReportStateFile::List(std::string_view section,
                                                std::string_view key) const {
    const TIniFile* ini = Holder(section, key);
    return ini == nullptr ? std::vector<std::string>{}
                          : DecodeItems(ini->ReadString(section, key, ""));
}

std::string TReportStateFile::Text(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    // The default applies only where neither layer holds a readable value for the key.
    const TIniFile* ini = Holder(section, key);
    return ini == nullptr ? std::string(defaultValue)
                          : UnescapeStateText(ini->ReadString(section, key, ""));
}

void TReportStateFile::Put(std::string_view section, std::string_view key,
                           const std::string& value) {
    // Changes the user's layer in memory; the installed one is never written.
    User_.Ini.WriteString(section, key, Protected(value));
    // The new value replaces a damaged line, so the key may be read from the user's layer again.
    User_.Unreadable.erase(Key(section, key));
    // Read back as the file will read, so that what was set is what is read.
    TIniFile again = TIniFile::FromText(User_.Ini.Text());
    again.SetFileName(UserFile_);
    User_.Ini = std::move(again);
}

void TReportStateFile::SetEntry(std::string_view section, std::string_view key,
                                const TStateEntry& entry) {
    Put(section, key, EncodeItems(entry.Parts));
}

void TReportStateFile::SetList(std::string_view section, std::string_view key,
                               const std::vector<std::string>& items) {
    Put(section, key, EncodeItems(items));
}

void TReportStateFile::SetText(std::string_view section, std::string_view key,
                               std::string_view value) {
    // A text is escaped but not joined as a list, since Text reads it back without splitting at
    // commas.
    Put(section, key, EscapeStateText(value));
}

void TReportStateFile::Save() {
    if (UserFile_.empty()) {
        throw EFileError("无法写入文件: " + UserFile_.string());
    }
    // The mark must go out with the values. Without it the next Load would convert them a second
    // time and double the backslashes.
    User_.Ini.WriteString(kReportFormatSection, kReportFormatKey,
                          std::to_string(kReportFormatVersion));
    // The user's folder may not exist yet on a first save, so it is made before the file is
    // written.
    EnsureFolder(UserFile_.parent_path());
    User_.Ini.SetFileName(UserFile_);
    User_.Ini.UpdateFile();
}

TReportStateFiles OpenReportStateFiles(const TTemplateSetPaths& paths,
                                       const std::string& language) {
    return TReportStateFiles{
        TReportStateFile(paths.UserContent, paths.Content, language),
        TReportStateFile(paths.UserAdditionalInfo, paths.AdditionalInfo, language)};
}

// ---- Using the state ------------------------------------------------------------------------

bool ApplyKeptValue(TReportData& item, const TStateEntry& entry) {
    // Kept values are meant for text fields bound to the document; numbers, dates and unbound rows
    // are left alone.
    if (!item.HasValueRef() || ValueKindOfDataType(item.DataType()) != TValueKind::Text) {
        return false;
    }
    const std::string* kept = entry.KeptValueFor(item.Document()->DocumentKey);
    if (kept == nullptr) {
        return false;
    }
    const TReportValue now = item.Document()->Read(item.ValueKey());
    const std::string* text = std::get_if<std::string>(&now);
    // A value the document already holds wins; the kept one fills a blank field only.
    if (text == nullptr || !TrimBlanks(*text).empty()) {
        return false;
    }
    item.SetValue(*kept);
    return true;
}

namespace {

void SaveItemRows(const TReportTable* table, TReportStateFile& file, std::string_view section) {
    if (table == nullptr) {
        return;
    }
    for (int i = 0; i < table->Count(); ++i) {
        const TReportData& item = table->GetItem(i);
        // A row saved under a key of its own keeps it; any other, its position.
        const std::string key = item.StateKey.empty() ? std::to_string(i) : item.StateKey;
        std::string value;
        // Other rows save just their flag.
        if (item.DataFlag == 2) {
            try {
                value = item.GetText();
            } catch (const EConvertError&) {
                // A value that cannot be turned into text is dropped, but the row's flag is still
                // saved.
                value.clear();
            }
            // A date the document still holds in another form is kept as 2024-05-06.
            if (KeptValueKind(section, key) == TKeptKind::Date) {
                if (auto d = ParseReportDate(value)) {
                    value = FormatReportDate(*d);
                }
            }
        }
        const std::string documentKey =
            item.Document() != nullptr ? item.Document()->DocumentKey : std::string();
        // An empty value is passed as null, so the entry holds the flag alone and RowEntry ignores
        // the document key.
        file.SetEntry(section, key,
                      RowEntry(item.IsOut, value.empty() ? nullptr : &value, documentKey));
    }
}

void SaveResultRows(const TRecReportTable* table, TReportStateFile& file,
                    std::string_view section) {
    // When the whole table is switched off, the flags saved earlier for its rows stay as they
    // were.
    if (table == nullptr || !table->IsOut) {
        return;
    }
    const bool byCode = section == "ResultParam" || section == "SimpleResult";
    for (const auto& row : *table) {
        // A row without a key could not be found again on loading.
        if (row->StateKey.empty() || (byCode && row->StateKey == "17.15")) {
            continue;
        }
        file.SetEntry(section, row->StateKey, ResultEntry(row->IsOut));
    }
}

} // namespace

void SaveReportState(const TReportTables& tables, int wellKind, TReportStateFiles& files) {
    // The cover rows go to the additional file; the other tables below go to the content file.
    SaveItemRows(tables.ItemTable(0), files.Additional, kCoverSection);
    for (int id : {21, 231}) {
        SaveItemRows(tables.ItemTable(id), files.Content, StateSectionOf(id, wellKind));
    }
    if (const TRecReportTable* layers = tables.RecordTable(233)) {
        for (int i = 0; i < layers->Count(); ++i) {
            // Layers are saved by position with a flag only, so the entry follows the place in the
            // table and not a particular layer.
            files.Content.SetEntry(kLayerRowsSection, std::to_string(i),
                                   RowEntry(layers->GetItem(i).IsOut));
        }
    }
    for (int id : {24, 31, 32, 341}) {
        SaveItemRows(tables.ItemTable(id), files.Content, StateSectionOf(id, wellKind));
    }
    for (int id : {44, 45, 6157, 6158, 6159, 6160, 6175, 6161, 6182, 6193}) {
        SaveResultRows(tables.RecordTable(id), files.Content, StateSectionOf(id, wellKind));
    }
    // Both files are tried even if the first cannot be written, so one failure does not lose the
    // other file's changes. The first error is thrown again afterwards, and a second one is
    // dropped.
    std::exception_ptr failure;
    for (TReportStateFile* file : {&files.Content, &files.Additional}) {
        try {
            file->Save();
        } catch (const EFileError&) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace tavix
