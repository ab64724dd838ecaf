/*
 * Classifies and cuts up lines of text: it splits on a separator, searches without regard to ASCII
 * case, and tells numeric data rows from header rows. Case folding changes only the bytes a to z,
 * so UTF-8 text keeps its length and its other characters. The numeric test first drops exponent
 * markers, then rejects letters, then strips the caller's removable strings and expects bare
 * digits to remain. The header test needs a hit from each of two word lists.
 */
#include "tavix/core/TextUtils.h"

#include <algorithm>

namespace tavix {
namespace {

// Number of bytes of the UTF-8 character that starts with this byte; 0 for a
// byte that cannot start one.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
    // they all fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Judges by the lead byte alone: "::" has length 2 but its lead byte says 1, so it is refused.
bool IsOneCharacter(std::string_view s) {
    return !s.empty() && Utf8Length(static_cast<unsigned char>(s[0])) == s.size();
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Removes every occurrence of Pattern, letter case ignored.
std::string RemoveAllIgnoringCase(const std::string& text, std::string_view pattern) {
    if (pattern.empty()) {
        return text;
    }
    // Folding keeps the length, so offsets found in the upper-case copy also fit the original,
    // from which the kept pieces are cut.
    const std::string upperText = UpperCaseAscii(text);
    const std::string upperPattern = UpperCaseAscii(pattern);
    std::string result;
    size_t pos = 0;
    for (size_t at = upperText.find(upperPattern); at != std::string::npos;
         at = upperText.find(upperPattern, pos)) {
        result.append(text, pos, at - pos);
        pos = at + upperPattern.size();
    }
    result.append(text, pos, std::string::npos);
    return result;
}

// The text without the letter (and sign) of every decimal exponent that stands
// inside a number.
std::string WithoutExponentMarkers(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (const size_t marker = ExponentMarkerLength(s, i)) {
            // The loop's own increment takes the last marker byte: in "1.5E-3" the marker at 3 has
            // length 2, i becomes 4, then 5, leaving "1.53".
            i += marker - 1;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

bool AnyOccurs(std::string_view line, const TaryString& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return ContainsTextAscii(line, w); });
}

} // namespace

// Returns the length of the letter plus any sign, or 0 unless digits stand on both sides: 2 for
// "2e+5" at index 1.
size_t ExponentMarkerLength(std::string_view text, size_t at) {
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (at == 0 || at >= text.size() || (text[at] != 'e' && text[at] != 'E')) {
        return 0;
    }
    // Steps over a decimal point, so "1.E5" counts; at > 1 keeps the index from wrapping below
    // zero for ".E5".
    const size_t before = text[at - 1] == '.' && at > 1 ? at - 2 : at - 1;
    size_t after = at + 1;
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
        ++after;
    }
    return digit(before) && digit(after) ? after - at : 0;
}

std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool ContainsTextAscii(std::string_view text, std::string_view needle) {
    // find would report an empty needle at position 0, so an empty word in a list would match
    // every line.
    if (needle.empty()) {
        return false;
    }
    return UpperCaseAscii(text).find(UpperCaseAscii(needle)) != std::string::npos;
}

// The text must not view into parts, which is emptied first. A separator that is not one character
// splits nothing.
void SplitString(std::string_view separator, std::string_view text, TaryString& parts) {
    parts.clear();
    size_t start = 0;
    if (IsOneCharacter(separator)) {
        // A whole UTF-8 character only ever matches at a character boundary.
        for (size_t at = text.find(separator); at != std::string_view::npos;
             at = text.find(separator, start)) {
            parts.emplace_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }
    // A trailing separator adds no empty part: "a,,b," gives "a", "" and "b". Empty text still
    // gives one empty part.
    if (start < text.size() || text.empty()) {
        parts.emplace_back(text.substr(start));
    }
}

TaryString SplitString(std::string_view separator, std::string_view text) {
    TaryString parts;
    SplitString(separator, text, parts);
    return parts;
}

bool IsNumericDataLine(std::string_view line, const TaryString& removeList) {
    // Blanks and control characters at both ends.
    size_t b = 0;
    size_t e = line.size();
    while (b < e && static_cast<unsigned char>(line[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') {
        --e;
    }
    std::string s(line.substr(b, e - b));
    if (s.empty()) {
        return false;
    }
    // A decimal exponent inside a number ("1.5E-3", "2e+5") is part of the
    // number: its letter and sign go before the letter test.
    s = WithoutExponentMarkers(s);
    // This runs before the removals, so a removeList entry cannot rescue a line holding other
    // letters. An S passes here but must be removed below.
    for (char c : s) {
        if (IsAsciiLetter(c) && c != 'S' && c != 's') {
            return false;
        }
    }
    for (const std::string& entry : removeList) {
        s = RemoveAllIgnoringCase(s, entry);
    }
    s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
    // Signs, points and inner spaces fail unless removeList took them out; a line with nothing
    // left is not data.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHeaderLine(std::string_view line, const TaryString& timeWords,
                  const TaryString& pressureWords) {
    return AnyOccurs(line, timeWords) && AnyOccurs(line, pressureWords);
}

void IndexLetter(int index, std::string& letter) {
    // An index outside 0 to 25 gives "A", the same as index 0.
    letter.assign(1, (index >= 0 && index <= 25) ? static_cast<char>('A' + index) : 'A');
}

std::string IndexLetter(int index) {
    std::string letter;
    IndexLetter(index, letter);
    return letter;
}

} // namespace tavix
