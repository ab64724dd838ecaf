#include "tavix/core/IniFile.h"

#include "tavix/core/Errors.h"
#include "tavix/core/TextFile.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {
namespace {

constexpr size_t npos = std::string::npos;

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void CheckName(std::string_view name, const char* what) {
    if (TrimBlanks(name).empty() || name.find_first_of("=[]\r\n") != std::string_view::npos) {
        throw std::invalid_argument(std::string("invalid ini ") + what + " name: \"" +
                                    std::string(name) + "\"");
    }
}

std::string OneLine(std::string_view value) {
    std::string v(value);
    for (char& c : v) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return v;
}

} // namespace

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

TIniFile::TIniFile(fs::path fileName) : FileName_(std::move(fileName)) {
    std::error_code ec;
    if (!fs::exists(FileName_, ec)) {
        return;
    }
    std::string bytes = ReadFileBytesSteady(FileName_);
    SourceEncoding_ = DetectTextEncoding(bytes);
    Parse(DecodeText(bytes, SourceEncoding_));
}

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

TIniFile::TLine TIniFile::ParseLine(std::string_view raw) {
    TLine line;
    line.Raw = std::string(raw);
    std::string_view s = TrimBlanks(raw);
    if (s.empty() || s.front() == ';') {
        return line;
    }
    if (s.front() == '[') {
        size_t close = s.rfind(']');
        if (close != std::string_view::npos) {
            line.Kind = TLineKind::Section;
            line.Name = std::string(TrimBlanks(s.substr(1, close - 1)));
        }
        return line;
    }
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) {
        return line;
    }
    line.Kind = TLineKind::Key;
    line.Name = std::string(TrimBlanks(s.substr(0, eq)));
    std::string_view value = TrimBlanks(s.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    line.Value = std::string(value);
    return line;
}

void TIniFile::Parse(std::string_view text) {
    Lines_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        Lines_.push_back(ParseLine(raw));
        if (end == std::string_view::npos) {
            break;
        }
        pos = end + 1;
    }
}

size_t TIniFile::FindSection(std::string_view section) const {
    std::string_view name = TrimBlanks(section);
    for (size_t i = 0; i < Lines_.size(); ++i) {
        if (Lines_[i].Kind == TLineKind::Section && SameTextAscii(Lines_[i].Name, name)) {
            return i;
        }
    }
    return npos;
}

size_t TIniFile::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < Lines_.size() && Lines_[i].Kind != TLineKind::Section) {
        ++i;
    }
    return i;
}

size_t TIniFile::FindKey(size_t header, std::string_view key) const {
    std::string_view name = TrimBlanks(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (Lines_[i].Kind == TLineKind::Key && SameTextAscii(Lines_[i].Name, name)) {
            return i;
        }
    }
    return npos;
}

const std::string* TIniFile::FindValue(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == npos) {
        return nullptr;
    }
    size_t k = FindKey(header, key);
    return k == npos ? nullptr : &Lines_[k].Value;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const std::string* v = FindValue(section, key);
    return v ? *v : std::string(defaultValue);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* v = FindValue(section, key);
    if (!v || v->empty()) {
        return defaultValue;
    }
    std::string_view s = *v;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // One sign only: from_chars would read a second one, and negating its most
    // negative value overflows.
    if (s.empty() || s.front() == '-' || s.front() == '+') {
        return defaultValue;
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return defaultValue;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key,
                           double defaultValue) const {
    const std::string* v = FindValue(section, key);
    if (!v || v->empty()) {
        return defaultValue;
    }
    std::string_view s = *v;
    if (s.front() == '+') {
        s.remove_prefix(1);
    }
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return defaultValue;
    }
    return value;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != npos;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindValue(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const TLine& line : Lines_) {
        if (line.Kind != TLineKind::Section) {
            continue;
        }
        bool seen = false;
        for (const std::string& n : names) {
            seen = seen || SameTextAscii(n, line.Name);
        }
        if (!seen) {
            names.push_back(line.Name);
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>>
TIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    for (auto& kv : ReadSectionLines(section)) {
        bool seen = false;
        for (const auto& v : values) {
            seen = seen || SameTextAscii(v.first, kv.first);
        }
        if (!seen) {
            values.push_back(std::move(kv));
        }
    }
    return values;
}

std::vector<std::pair<std::string, std::string>>
TIniFile::ReadSectionLines(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t header = FindSection(section);
    if (header == npos) {
        return lines;
    }
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (Lines_[i].Kind == TLineKind::Key) {
            lines.emplace_back(Lines_[i].Name, Lines_[i].Value);
        }
    }
    return lines;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& kv : ReadSectionValues(section)) {
        keys.push_back(std::move(kv.first));
    }
    return keys;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckName(section, "section");
    CheckName(key, "key");
    std::string v = OneLine(value);
    size_t header = FindSection(section);
    if (header == npos) {
        if (!Lines_.empty() && !TrimBlanks(Lines_.back().Raw).empty()) {
            Lines_.push_back(ParseLine(""));
        }
        Lines_.push_back(ParseLine("[" + std::string(TrimBlanks(section)) + "]"));
        Lines_.push_back(ParseLine(std::string(TrimBlanks(key)) + "=" + v));
        Modified_ = true;
        return;
    }
    size_t k = FindKey(header, key);
    if (k != npos) {
        // Keep the key as it was spelt in the file.
        Lines_[k] = ParseLine(Lines_[k].Name + "=" + v);
        Lines_[k].Value = TrimBlanks(v);
        Modified_ = true;
        return;
    }
    // After the last key of the section, before the blank lines that end it.
    size_t at = SectionEnd(header);
    while (at > header + 1 && Lines_[at - 1].Kind == TLineKind::Other &&
           TrimBlanks(Lines_[at - 1].Raw).empty()) {
        --at;
    }
    TLine line = ParseLine(std::string(TrimBlanks(key)) + "=" + v);
    line.Value = TrimBlanks(v);
    Lines_.insert(Lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    Modified_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    WriteString(section, key, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    size_t header = FindSection(section);
    if (header == npos) {
        return;
    }
    size_t k = FindKey(header, key);
    if (k != npos) {
        Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(k));
        Modified_ = true;
    }
}

void TIniFile::EraseSection(std::string_view section) {
    for (size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     Lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
        Modified_ = true;
    }
}

std::string TIniFile::Text() const {
    std::string text;
    for (const TLine& line : Lines_) {
        text += line.Raw;
        text += '\n';
    }
    return text;
}

void TIniFile::UpdateFile() {
    if (FileName_.empty()) {
        throw EFileError("ini text has no file name");
    }
    WriteFileAtomic(FileName_, Text());
    Modified_ = false;
}

} // namespace tavix
