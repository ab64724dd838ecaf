#pragma once
// Settings files in the private-profile form:
//
//   ; comment
//   [Section]
//   Key = Value
//
// Lookups follow the private-profile rules the settings files were written for:
// section and key names compare without regard to the case of ASCII letters;
// names and values are trimmed of blanks; a value wrapped in one matching pair
// of quotes loses them; there are no escapes and no list syntax. When a section
// appears twice, the first one is the section (keys that stand only in a later
// copy are not seen); within it the first line with the key wins.
//
// The file may be UTF-8 (with or without mark) or GBK; it is decoded when read and
// all texts are UTF-8 in memory. Writes change the text in memory, keeping every
// other line, comment and blank as it was; UpdateFile writes the file as UTF-8,
// atomically.

#include "tavix/core/Encoding.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty one. A file that
    // exists but cannot be read throws EFileError.
    explicit TIniFile(std::filesystem::path fileName);

    // Parses a text (UTF-8) without a file behind it; UpdateFile then needs SetFileName.
    static TIniFile FromText(std::string_view text);

    const std::filesystem::path& FileName() const { return FileName_; }
    void SetFileName(std::filesystem::path fileName) { FileName_ = std::move(fileName); }
    // How the file was encoded when it was read (Utf8 for a missing file).
    TTextEncoding SourceEncoding() const { return SourceEncoding_; }
    bool Modified() const { return Modified_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal or hexadecimal ("0x1F", "$1F") integer; anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // A number with a decimal point; anything else gives the default.
    double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
    // An integer, non-zero meaning true; anything else gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Section names in file order (a repeated section once), and the key names or
    // key-value pairs of a section in file order (a repeated key once, its first value).
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>>
    ReadSectionValues(std::string_view section) const;
    // Every key-value line of a section in file order, a repeated key as often
    // as it stands (for list-like sections whose lines are entries).
    std::vector<std::pair<std::string, std::string>>
    ReadSectionLines(std::string_view section) const;

    // Sets a value, adding the key or the section when missing. Line breaks in a
    // value become blanks so that a value can never break the file apart. Throws
    // std::invalid_argument for an empty name, or a name holding "=", "[", "]" or a
    // line break.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteFloat(std::string_view section, std::string_view key, double value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section); // every copy of it

    // The whole file as text (UTF-8, lines ended by "\n").
    std::string Text() const;
    // Writes the file atomically (see WriteFileAtomic); throws EFileError.
    void UpdateFile();

private:
    enum class TLineKind { Other, Section, Key };
    struct TLine {
        TLineKind Kind = TLineKind::Other;
        std::string Raw;   // the line as read or written
        std::string Name;  // section or key name, trimmed
        std::string Value; // key value, trimmed and unquoted
    };

    TIniFile() = default;
    void Parse(std::string_view text);
    static TLine ParseLine(std::string_view raw);
    // Index of the first section line with that name, or npos.
    size_t FindSection(std::string_view section) const;
    // Index one past the last line of the section that starts at `header`.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    std::filesystem::path FileName_;
    std::vector<TLine> Lines_;
    TTextEncoding SourceEncoding_ = TTextEncoding::Utf8;
    bool Modified_ = false;
};

// True when the two texts are equal after folding ASCII letters to lower case.
bool SameTextAscii(std::string_view a, std::string_view b);
// The text without leading and trailing blanks (space, tab, CR, LF).
std::string_view TrimBlanks(std::string_view s);

} // namespace tavix
