/*
 * Turns the text of a row filter into a tree of typed nodes and evaluates that tree against the
 * row a field source currently offers. TFilterParser::Parse hands the text to TFilterBuilder, a
 * recursive-descent parser that resolves field names, checks types and converts date texts while
 * it builds, so evaluation can rely on matching operand types. The parser object owns the nodes,
 * and Evaluate writes every intermediate result into them, so one tree serves one evaluation at a
 * time. Parse must have succeeded before Evaluate is called. The date, time and GB18030 helpers
 * are shared by both phases.
 */
#include "tavix/tinydb/Filter.h"

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Fields.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace tavix::tinydb {

// Doubles each quote, so O'Neil becomes 'O''Neil'; ReadQuotedText folds the pair back into one.
// Going byte by byte works for UTF-8 because the quote's byte value does not occur inside a
// multi-byte character.
std::string QuoteFilterText(std::string_view utf8) {
    std::string out = "'";
    for (char c : utf8) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
    return out;
}

// ---- Dates and times -----------------------------------------------------------------------

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month range is tested before the table is indexed with m - 1, so the order of these two
// statements matters.
bool ValidDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    return d <= days[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// Skips the space character alone; tabs and other control characters stop the date and time
// scanners.
void SkipSpaces(std::string_view s, size_t& pos) {
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
}

// A failed match still leaves pos behind the blanks, so callers that must not move on failure work
// on a copy of their position.
bool ScanChar(std::string_view s, size_t& pos, char c) {
    SkipSpaces(s, pos);
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool ScanSymbol(std::string_view s, size_t& pos, std::string_view symbol) {
    SkipSpaces(s, pos);
    // Needs pos to be within the text, since the subtraction is unsigned; SkipSpaces keeps it
    // there.
    if (symbol.empty() || s.size() - pos < symbol.size())
        return false;
    if (!SameNameAscii(s.substr(pos, symbol.size()), symbol))
        return false;
    pos += symbol.size();
    return true;
}

// 0 none, 1 AM, 2 PM.
int ScanMarker(std::string_view s, size_t& pos) {
    if (ScanSymbol(s, pos, "AM"))
        return 1;
    if (ScanSymbol(s, pos, "PM"))
        return 2;
    return 0;
}

// The year in local time; tm_year counts from 1900.
int CurrentYear() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

// Reads at most maxDigits digits with no blanks or sign before them, and fails when there is no
// digit. The callers pass 2 to 4, so v cannot overflow.
bool ReadInt(std::string_view s, size_t& pos, size_t maxDigits, int& v) {
    size_t start = pos;
    v = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        v = v * 10 + (s[pos++] - '0');
    return pos > start;
}

} // namespace

// Stops once the value reaches 1000, which keeps it at 9999 or below: "12345" gives 1234 and
// leaves the "5" for the caller to trip over. digits also counts leading zeros, which lets
// ScanDate tell the year "05" from "0005".
bool ScanNumber(std::string_view s, size_t& pos, int& value, int& digits) {
    SkipSpaces(s, pos);
    value = 0;
    digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && value < 1000) {
        value = value * 10 + (s[pos++] - '0');
        ++digits;
    }
    return digits > 0;
}

// Reads month/day/year with optional blanks between the parts. Work is done on p, and pos and
// dayNumber change only on success, so a caller can try another form from the same place.
bool ScanDate(std::string_view s, size_t& pos, int32_t& dayNumber) {
    size_t p = pos;
    int m, d, y, nd, yd;
    if (!ScanNumber(s, p, m, nd) || !ScanChar(s, p, '/') || !ScanNumber(s, p, d, nd) ||
        !ScanChar(s, p, '/') || !ScanNumber(s, p, y, yd))
        return false;
    // A year of one or two digits goes into the hundred years from now - 50 to now + 49. With now
    // = 2024 the base is (1974 / 100) * 100 = 1900: 80 gives 1980, while 30 gives 1930, which is
    // before 1974 and so becomes 2030.
    if (yd <= 2) {
        const int window = 50;
        int now = CurrentYear();
        y += ((now - window) / 100) * 100;
        if (y < now - window)
            y += 100;
    }
    if (!ValidDate(y, m, d))
        return false;
    dayNumber = DateToDayNumber(y, m, d);
    pos = p;
    return true;
}

// Reads h[:m[:s[.ms]]] with an AM or PM before or after it; a bare hour such as "3 PM" is enough.
// Like ScanDate it leaves pos and the result alone on failure.
bool ScanTime(std::string_view s, size_t& pos, int32_t& msecs) {
    size_t p = pos;
    int marker = ScanMarker(s, p);
    int h, mi = 0, sec = 0, ms = 0, n;
    if (!ScanNumber(s, p, h, n))
        return false;
    if (ScanChar(s, p, ':')) {
        if (!ScanNumber(s, p, mi, n))
            return false;
        if (ScanChar(s, p, ':')) {
            if (!ScanNumber(s, p, sec, n))
                return false;
            // The digits after the point are a count of milliseconds, not a decimal fraction: ".5"
            // is 5 ms and ".500" is 500 ms.
            if (ScanChar(s, p, '.') && !ScanNumber(s, p, ms, n))
                return false;
        }
    }
    // A trailing marker is looked for only when none came first, so "AM 5 PM" leaves "PM" unread.
    if (marker == 0)
        marker = ScanMarker(s, p);
    // Trailing blanks are consumed here, so TextToTime can compare the position with the length
    // directly.
    SkipSpaces(s, p);
    // With a marker the hour must be 1 to 12. Turning 12 into 0 before adding 12 makes 12 AM hour
    // 0, 12 PM hour 12 and 1 PM hour 13.
    if (marker != 0) {
        if (h < 1 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (marker == 2)
            h += 12;
    }
    // No lower bounds are needed, since ScanNumber reads no sign.
    if (h > 23 || mi > 59 || sec > 59 || ms > 999)
        return false;
    // The largest result, 23:59:59.999, is 86399999 and fits an int32_t.
    msecs = ((h * 60 + mi) * 60 + sec) * 1000 + ms;
    pos = p;
    return true;
}

bool TextToDate(std::string_view s, int32_t& dayNumber) {
    size_t p = 0;
    int32_t d;
    if (!ScanDate(s, p, d))
        return false;
    // ScanDate stops right after the year, so trailing blanks have to be skipped before the end
    // test.
    SkipSpaces(s, p);
    if (p != s.size())
        return false;
    dayNumber = d;
    return true;
}

bool TextToTime(std::string_view s, int32_t& msecs) {
    size_t p = 0;
    int32_t t;
    if (!ScanTime(s, p, t) || p != s.size())
        return false;
    msecs = t;
    return true;
}

// Tries a date first, alone or with a time after it, and then a time alone. The result is the day
// number times the milliseconds of a day, plus the time, held in a double.
bool TextToDateTime(std::string_view s, double& nativeMsecs) {
    size_t p = 0;
    int32_t d, t;
    if (ScanDate(s, p, d)) {
        size_t q = p;
        SkipSpaces(s, q);
        // A date with nothing but blanks after it means midnight of that day.
        if (q == s.size()) {
            nativeMsecs = double(d) * kMSecsPerDay;
            return true;
        }
        if (ScanTime(s, p, t)) {
            nativeMsecs = double(d) * kMSecsPerDay + t;
            return true;
        }
        return false;
    }
    p = 0;
    if (ScanTime(s, p, t) && p == s.size()) {
        // A time without a date is placed on day kDateDelta; ConvertTextConstant does the same for
        // ISO times, so both spellings give equal values.
        nativeMsecs = double(kDateDelta) * kMSecsPerDay + t;
        return true;
    }
    return false;
}

bool IsoTextToDate(std::string_view s, int32_t& dayNumber) {
    size_t p = 0;
    int y, m, d;
    // The year must have exactly four digits, while month and day may have one or two: "2024-1-5"
    // reads, "24-01-05" does not. Anything left after the day rejects the text.
    if (!ReadInt(s, p, 4, y) || p != 4 || !ScanChar(s, p, '-') || !ReadInt(s, p, 2, m) ||
        !ScanChar(s, p, '-') || !ReadInt(s, p, 2, d) || p != s.size() || !ValidDate(y, m, d))
        return false;
    dayNumber = DateToDayNumber(y, m, d);
    return true;
}

// Hours and minutes are required, seconds and milliseconds optional, and AM or PM is not accepted.
bool IsoTextToTime(std::string_view s, int32_t& msecs) {
    size_t p = 0;
    int h, mi, sec = 0, ms = 0;
    if (!ReadInt(s, p, 2, h) || p > 2 || !ScanChar(s, p, ':') || !ReadInt(s, p, 2, mi))
        return false;
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!ReadInt(s, p, 2, sec))
            return false;
        // At most three digits are read, so ms cannot pass 999 and needs no range test below; a
        // fourth digit stays unread and fails the end test. As in ScanTime, ".5" means 5 ms.
        if (p < s.size() && s[p] == '.') {
            ++p;
            if (!ReadInt(s, p, 3, ms))
                return false;
        }
    }
    if (p != s.size() || h > 23 || mi > 59 || sec > 59)
        return false;
    msecs = ((h * 60 + mi) * 60 + sec) * 1000 + ms;
    return true;
}

bool IsoTextToDateTime(std::string_view s, double& nativeMsecs) {
    int32_t d, t = 0;
    // A space or a "T" separates date and time. With neither, sp is npos, the whole text is taken
    // as the date and t stays 0.
    size_t sp = s.find_first_of(" T");
    if (!IsoTextToDate(s.substr(0, sp), d))
        return false;
    // Once a separator is there, a time has to follow it: "2024-01-05T" is rejected because the
    // empty rest is no time.
    if (sp != std::string_view::npos) {
        size_t q = sp + 1;
        SkipSpaces(s, q);
        if (!IsoTextToTime(s.substr(q), t))
            return false;
    }
    nativeMsecs = double(d) * kMSecsPerDay + t;
    return true;
}

// The current local date and time in the same day-and-milliseconds form as TextToDateTime. Seconds
// and milliseconds come from one clock reading, so they belong to the same moment.
double NowNativeDateTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    int32_t day = DateToDayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return double(day) * kMSecsPerDay +
           double(((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms);
}

// ---- Texts ---------------------------------------------------------------------------------

size_t GbCharSize(std::string_view s, size_t i) {
    auto c = static_cast<uint8_t>(s[i]);
    // The index i must lie within s. A byte outside the lead range, or a lead byte at the very
    // end, counts as one character of its own.
    if (c < 0x81 || c > 0xFE || i + 1 >= s.size())
        return 1;
    auto c2 = static_cast<uint8_t>(s[i + 1]);
    // A second byte from 0x30 to 0x39 marks a four-byte character. If the text ends before its
    // fourth byte, the lead byte counts alone, so i plus the result does not pass the end and
    // loops over broken text still advance and finish.
    if (c2 >= 0x30 && c2 <= 0x39)
        return i + 4 <= s.size() ? 4 : 1;
    return 2;
}

namespace {

// Splits the text into characters as views into s, so the bytes behind s must outlive the result.
std::vector<std::string_view> GbChars(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = GbCharSize(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Bytes taken by the first n characters.
size_t GbPrefixBytes(std::string_view s, size_t n) {
    // Stops at the end of a shorter text, so the result is at most s.size() and can go straight
    // into substr.
    size_t i = 0;
    for (size_t k = 0; k < n && i < s.size(); ++k)
        i += GbCharSize(s, i);
    return i;
}

// Case is folded for single-byte ASCII letters only. A multi-byte character must match exactly,
// even where its second byte has the value of a letter.
bool SameChar(std::string_view a, std::string_view b, bool caseSensitive) {
    if (a.size() == 1 && b.size() == 1 && !caseSensitive) {
        auto x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        return x == y;
    }
    return a == b;
}

} // namespace

// Matches the whole text against the pattern, where "%" stands for any run of characters, also an
// empty one, and "_" for exactly one, be it one, two or four bytes long. Time and memory grow with
// text length times pattern length, however many "%" there are.
bool MatchLikePattern(std::string_view text, std::string_view pattern, bool caseSensitive) {
    auto t = GbChars(text);
    auto p = GbChars(pattern);
    const size_t nt = t.size(), np = p.size();
    // can[i][j]: text from i matches pattern from j (bottom-up, so bounded work).
    std::vector<uint8_t> can((nt + 1) * (np + 1), 0);
    // Rows are text positions and columns pattern positions, each with one extra entry for the
    // end.
    auto at = [&](size_t i, size_t j) -> uint8_t& { return can[i * (np + 1) + j]; };
    // The empty rest of the text matches the empty rest of the pattern; every other answer is
    // derived from this one.
    at(nt, np) = 1;
    // With the text used up, only a tail made of "%" still matches.
    for (size_t jj = np; jj-- > 0;)
        at(nt, jj) = p[jj] == "%" && at(nt, jj + 1);
    // Both loops run downwards because a cell reads the next row and the next column. For "AB"
    // against "A%", the cell at "A" holds because the cell for "B" against "%" already does.
    for (size_t ii = nt; ii-- > 0;)
        for (size_t jj = np; jj-- > 0;) {
            // The "%" either stands for nothing more, going on to the next pattern character, or
            // swallows this character and stays.
            if (p[jj] == "%")
                at(ii, jj) = at(ii, jj + 1) || at(ii + 1, jj);
            else if (p[jj] == "_" || SameChar(t[ii], p[jj], caseSensitive))
                at(ii, jj) = at(ii + 1, jj + 1);
        }
    return at(0, 0) != 0;
}

// ---- The parser ----------------------------------------------------------------------------

namespace {

// LIKE and IN have tokens of their own; AND, OR and NOT arrive as tkIdent and are recognised by
// IsWord where the grammar expects them.
enum TToken {
    tkEnd,
    tkText,
    tkOpen,
    tkClose,
    tkComma,
    tkPlus,
    tkMinus,
    tkTimes,
    tkDivide,
    tkEQ,
    tkNE,
    tkLT,
    tkLE,
    tkGT,
    tkGE,
    tkNumber,
    tkIdent,
    tkBracketName,
    tkLike,
    tkIn,
};

// ftLargeint is left out here and added by IsNumericType; ParseCall uses this narrower test for
// the positions of SUBSTRING.
bool IsIntegerType(uint8_t t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc;
}
bool IsNumericType(uint8_t t) {
    return IsIntegerType(t) || t == ftLargeint || t == ftFloat || t == ftCurrency;
}
bool IsDateTimeType(uint8_t t) {
    return t == ftDate || t == ftTime || t == ftDateTime;
}
// The range test relies on the types from ftBlob to ftTypedBinary standing next to each other in
// the enumeration.
bool IsTextType(uint8_t t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftGuid ||
           (t >= ftBlob && t <= ftTypedBinary) || t == ftOraBlob || t == ftOraClob;
}
bool IsFloatType(uint8_t t) {
    return t == ftFloat || t == ftCurrency;
}
// Values held in TExprValue::F.
bool HeldAsFloat(uint8_t t) {
    // A plain date or time is held in Value.I, as a day number or as milliseconds; only the
    // combined date-time is a double.
    return IsFloatType(t) || t == ftDateTime;
}
// Orders the numeric types for Arithmetic, where the higher rank becomes the result type: an
// ftInteger plus an ftLargeint gives ftLargeint.
int Rank(uint8_t t) {
    switch (t) {
    case ftSmallint:
        return 1;
    case ftWord:
        return 2;
    case ftInteger:
    case ftAutoInc:
        return 3;
    case ftLargeint:
        return 4;
    case ftFloat:
        return 5;
    case ftCurrency:
        return 6;
    default:
        return 0;
    }
}

// Declared noreturn, and callers count on it: the code after a call assumes that the types
// matched.
[[noreturn]] void Mismatch() {
    DatabaseError(msg::TypeMismatch);
}

// The position plus one is the function number used in ParseCall, ApplyFunction, TrimText and
// DateTimePart. Reordering or inserting a name changes those numbers, and FunctionNumber's loop
// bound has to follow the length.
const char* const kFunctionNames[] = {"UPPER",     "LOWER",  "SUBSTRING", "TRIM", "TRIMLEFT",
                                      "TRIMRIGHT", "YEAR",   "MONTH",     "DAY",  "HOUR",
                                      "MINUTE",    "SECOND", "GETDATE"};

int FunctionNumber(std::string_view name) {
    for (int i = 0; i < 13; ++i)
        if (SameNameAscii(name, kFunctionNames[i]))
            return i + 1;
    return 0;
}

// Reads a text constant as a date-time of the given type; false when it does not read.
bool ConvertTextConstant(TExprNode* n, uint8_t toType) {
    // Only a literal text is converted. A text field or a computed text keeps its type, and the
    // caller's type check then decides.
    if (n->Kind != enConst || !IsTextType(n->DataType))
        return false;
    std::string text = StoredToUtf8(n->Value.S);
    double dt;
    // Turns away texts that read as no date, time or date-time at all; the switch below then reads
    // the form that suits the wanted type.
    if (!TextToDateTime(text, dt) && !IsoTextToDateTime(text, dt)) {
        int32_t t;
        if (!IsoTextToTime(text, t))
            return false;
    }
    int32_t v;
    switch (toType) {
    case ftDate:
        if (!TextToDate(text, v) && !IsoTextToDate(text, v)) {
            if (!TextToDateTime(text, dt) && !IsoTextToDateTime(text, dt))
                return false;
            // A full date-time given for a date loses its time of day, so '1/5/2024 3:00 PM'
            // counts as 1/5/2024.
            v = static_cast<int32_t>(std::floor(dt / kMSecsPerDay));
        }
        n->Value.I = v;
        break;
    case ftTime:
        if (!TextToTime(text, v) && !IsoTextToTime(text, v)) {
            if (!TextToDateTime(text, dt) && !IsoTextToDateTime(text, dt))
                return false;
            // The remainder of whole days is the time of day, so the date part is dropped.
            v = static_cast<int32_t>(std::fmod(dt, double(kMSecsPerDay)));
        }
        n->Value.I = v;
        break;
    default:
        if (!TextToDateTime(text, dt) && !IsoTextToDateTime(text, dt)) {
            if (!IsoTextToTime(text, v))
                return false;
            dt = double(kDateDelta) * kMSecsPerDay + v;
        }
        n->Value.F = dt;
        break;
    }
    // The node changes in place from text to a date value, so the text and its prefix length no
    // longer apply.
    n->Value.S.clear();
    n->DataType = toType;
    n->PartialLength = -1;
    return true;
}

} // namespace

// One-token lookahead: each Parse method starts with Token_ on the first token of its construct
// and leaves it on the first token behind it. From loosest to tightest the levels are OR, AND,
// NOT, comparison, + and -, * and /, primary. Nodes are typed as they are created. The object
// lives for one call of TFilterParser::Parse.
class TFilterBuilder {
public:
    TFilterBuilder(TFilterParser& parser, std::string_view text) : P_(parser), Text_(text) {}

    TExprNode* Run() {
        // Loads the first token, which all Parse methods expect to find in Token_.
        NextToken();
        TExprNode* root = ParseExpression();
        // A valid expression followed by anything else is an error, which is how "A = 1 B" or "A =
        // B = C" fails.
        if (Token_ != tkEnd)
            DatabaseError(msg::FilterTerminated);
        // The root must be Boolean, because Evaluate reads the answer from its Value.I. A Boolean
        // field on its own is a complete filter.
        if (root->DataType != ftBoolean)
            Mismatch();
        return root;
    }

private:
    TFilterParser& P_;
    // A view, so the caller's text must stay alive while the builder runs.
    std::string_view Text_;
    size_t Pos_ = 0;
    size_t TokenStart_ = 0;
    TToken Token_ = tkEnd;
    // The token before the current one; NextToken needs it to tell a subtraction from a negative
    // number.
    TToken Prev_ = tkEnd;
    std::string TokenText_; // text constants: the value (UTF-8); names: the name

    // ---- tokens ----
    std::string Found() const {
        // For error messages: the token as written in the filter, quotes or brackets included.
        if (Token_ == tkEnd)
            return "nothing";
        return "'" + std::string(Text_.substr(TokenStart_, Pos_ - TokenStart_)) + "'";
    }

    // Every byte below 33 is a blank, line breaks and tabs included.
    void SkipBlanks() {
        while (Pos_ < Text_.size() && static_cast<unsigned char>(Text_[Pos_]) < 33)
            ++Pos_;
        // The first star after the opening must be the one that closes the comment. Any other star
        // raises an error that carries the character after it. The search starts two bytes on, so
        // the opening star does not count.
        if (Pos_ + 1 < Text_.size() && Text_[Pos_] == '/' && Text_[Pos_ + 1] == '*') {
            size_t star = Text_.find('*', Pos_ + 2);
            if (star == std::string_view::npos)
                DatabaseError(msg::InvalidFilterChar, "");
            if (star + 1 >= Text_.size() || Text_[star + 1] != '/')
                DatabaseError(msg::InvalidFilterChar,
                              star + 1 < Text_.size() ? Text_.substr(star + 1, 1) : "");
            Pos_ = star + 2;
            while (Pos_ < Text_.size() && static_cast<unsigned char>(Text_[Pos_]) < 33)
                ++Pos_;
        }
    }

    // Bytes from 0x80 up are accepted so that names in other scripts work without brackets. The
    // parameter is unsigned because a plain char may be negative for them.
    static bool IdentStart(unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    }
    // With the point and brackets allowed inside, T.[Name] is one name and keeps its brackets in
    // TokenText_.
    static bool IdentChar(unsigned char c) {
        return IdentStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '[' || c == ']';
    }

    // The next token, by its first character: a quoted text, a bracketed field
    // name, an operator or parenthesis, a number, or a name.
    void NextToken() {
        // Must come before Token_ is overwritten.
        Prev_ = Token_;
        SkipBlanks();
        TokenStart_ = Pos_;
        TokenText_.clear();
        if (Pos_ >= Text_.size()) {
            Token_ = tkEnd;
            return;
        }
        const char c = Text_[Pos_];
        switch (c) {
        case '\'':
            ReadQuotedText();
            return;
        case '(':
            Single(tkOpen);
            return;
        case ')':
            Single(tkClose);
            return;
        case ',':
            Single(tkComma);
            return;
        case '+':
            Single(tkPlus);
            return;
        case '*':
            Single(tkTimes);
            return;
        case '/':
            Single(tkDivide);
            return;
        case '=':
            Single(tkEQ);
            return;
        case '<':
        case '>':
            ReadComparison(c);
            return;
        case '[':
            ReadBracketName();
            return;
        default:
            break;
        }
        // A minus after an operand is the operator; elsewhere it starts a number.
        if (c == '-' && (Prev_ == tkIdent || Prev_ == tkBracketName || Prev_ == tkNumber ||
                         Prev_ == tkText || Prev_ == tkClose)) {
            Single(tkMinus);
            return;
        }
        // After "(", an operator or a comma, or at the start, a minus belongs to a number: "A-1"
        // is a subtraction, "A = -1" a negative constant. There is no negation of fields: in "=
        // -A" the lone minus is read as a number and NumberNode rejects it.
        if (c == '-' || (c >= '0' && c <= '9')) {
            ReadNumber();
            return;
        }
        if (IdentStart(static_cast<unsigned char>(c))) {
            ReadName();
            return;
        }
        DatabaseError(msg::InvalidFilterChar, Text_.substr(Pos_, GbCharSize(Text_, Pos_)));
    }

    // A text in single quotes, a doubled quote standing for one; at most 256
    // characters are kept.
    void ReadQuotedText() {
        ++Pos_;
        size_t chars = 0;
        for (;;) {
            if (Pos_ >= Text_.size())
                DatabaseError(msg::UnterminatedString);
            if (Text_[Pos_] == '\'') {
                // A doubled quote has to be recognised before a single one can end the text.
                if (Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '\'') {
                    // Counting and advancing go on past 256 characters although nothing more is
                    // kept, so the closing quote is still found. A doubled quote counts as one
                    // character.
                    if (chars++ < 256)
                        TokenText_ += '\'';
                    Pos_ += 2;
                    continue;
                }
                ++Pos_;
                break;
            }
            // One UTF-8 character.
            size_t n = 1;
            auto b = static_cast<unsigned char>(Text_[Pos_]);
            // The lead byte gives the character's length, so the limit counts characters and does
            // not cut one in half. Other bytes count as one each.
            if (b >= 0xF0)
                n = 4;
            else if (b >= 0xE0)
                n = 3;
            else if (b >= 0xC0)
                n = 2;
            // A character broken off by the end of the text must not carry Pos_ beyond it.
            n = std::min(n, Text_.size() - Pos_);
            if (chars++ < 256)
                TokenText_.append(Text_.substr(Pos_, n));
            Pos_ += n;
        }
        Token_ = tkText;
    }

    // <, <=, <> or >, >=.
    void ReadComparison(char c) {
        ++Pos_;
        const bool more = Pos_ < Text_.size();
        if (c == '<') {
            Token_ = tkLT;
            if (more && Text_[Pos_] == '=') {
                ++Pos_;
                Token_ = tkLE;
            } else if (more && Text_[Pos_] == '>') {
                ++Pos_;
                Token_ = tkNE;
            }
            return;
        }
        Token_ = tkGT;
        if (more && Text_[Pos_] == '=') {
            ++Pos_;
            Token_ = tkGE;
        }
    }

    // A field name in brackets, which may hold any character but "]".
    void ReadBracketName() {
        // The first "]" ends the name, which is passed on exactly as written, with its blanks.
        size_t end = Text_.find(']', Pos_ + 1);
        if (end == std::string_view::npos)
            DatabaseError(msg::UnterminatedFieldName);
        TokenText_ = std::string(Text_.substr(Pos_ + 1, end - Pos_ - 1));
        Pos_ = end + 1;
        Token_ = tkBracketName;
    }

    // Digits, points and exponents (with their sign), after a first digit or minus.
    void ReadNumber() {
        // Collects generously and leaves the verdict to NumberNode: "1.2.3" is one token that
        // fails there. A sign is accepted right after an exponent letter only, so "1-2" stops at
        // the minus.
        size_t start = Pos_;
        ++Pos_;
        while (Pos_ < Text_.size()) {
            char d = Text_[Pos_];
            if ((d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E') {
                ++Pos_;
            } else if ((d == '+' || d == '-') &&
                       (Text_[Pos_ - 1] == 'e' || Text_[Pos_ - 1] == 'E')) {
                ++Pos_;
            } else {
                break;
            }
        }
        TokenText_ = std::string(Text_.substr(start, Pos_ - start));
        Token_ = tkNumber;
    }

    // A name: a field or function, or the words LIKE and IN.
    void ReadName() {
        size_t start = Pos_;
        while (Pos_ < Text_.size() && IdentChar(static_cast<unsigned char>(Text_[Pos_])))
            ++Pos_;
        TokenText_ = std::string(Text_.substr(start, Pos_ - start));
        Token_ = tkIdent;
        // These words win over fields of the same name; such a field has to be written in
        // brackets.
        if (SameNameAscii(TokenText_, "LIKE"))
            Token_ = tkLike;
        else if (SameNameAscii(TokenText_, "IN"))
            Token_ = tkIn;
    }

    void Single(TToken t) {
        ++Pos_;
        Token_ = t;
    }

    // Requires a bare name, so a field written as [OR] is not taken for the operator.
    bool IsWord(std::string_view w) const {
        return Token_ == tkIdent && SameNameAscii(TokenText_, w);
    }

    // Whether "(" follows (after blanks).
    bool OpenFollows() const {
        // Looks ahead on a copy of the position and leaves the token state untouched.
        size_t p = Pos_;
        while (p < Text_.size() && static_cast<unsigned char>(Text_[p]) < 33)
            ++p;
        return p < Text_.size() && Text_[p] == '(';
    }

    // ---- nodes ----
    TExprNode* NewNode(TExprNodeKind kind, uint8_t type) {
        // The parser owns the nodes, and the builder links them by plain pointers. Each node is
        // allocated separately, so the pointers hold while the vector grows, until Clear.
        P_.Nodes_.push_back(std::make_unique<TExprNode>());
        TExprNode* n = P_.Nodes_.back().get();
        n->Kind = kind;
        n->DataType = type;
        return n;
    }

    // The type starts as ftUnknown and the caller has to set it. r is null for NOT and for IN,
    // whose items go into Args.
    TExprNode* NewOp(TExprOperator op, TExprNode* l, TExprNode* r) {
        TExprNode* n = NewNode(enOperator, ftUnknown);
        n->Operator = op;
        n->Left = l;
        n->Right = r;
        return n;
    }

    // ---- grammar ----
    TExprNode* ParseExpression() {
        return ParseBooleanChain("OR", toOR, &TFilterBuilder::ParseConjunction);
    }

    TExprNode* ParseConjunction() {
        return ParseBooleanChain("AND", toAND, &TFilterBuilder::ParseNegation);
    }

    // operand { word operand }, joined from the left; both sides must be Boolean.
    TExprNode* ParseBooleanChain(const char* word, TExprOperator op,
                                 TExprNode* (TFilterBuilder::*operand)()) {
        // The loop makes chains group to the left: A OR B OR C becomes (A OR B) OR C, which is
        // also the order in which evaluation goes through them.
        TExprNode* l = (this->*operand)();
        while (IsWord(word)) {
            NextToken();
            TExprNode* r = (this->*operand)();
            if (l->DataType != ftBoolean || r->DataType != ftBoolean)
                Mismatch();
            l = NewOp(op, l, r);
            l->DataType = ftBoolean;
        }
        return l;
    }

    // NOT covers one whole comparison: NOT A = 1 AND B = 2 means (NOT (A = 1)) AND (B = 2). Its
    // operand cannot start with another bare NOT; that takes parentheses.
    TExprNode* ParseNegation() {
        if (IsWord("NOT")) {
            NextToken();
            TExprNode* c = ParseComparison();
            if (c->DataType != ftBoolean)
                Mismatch();
            TExprNode* n = NewOp(toNOT, c, nullptr);
            n->DataType = ftBoolean;
            return n;
        }
        return ParseComparison();
    }

    // Takes at most one operator, so comparisons do not chain. Without an operator the sum is
    // returned as it is, which lets Boolean fields and parenthesised conditions pass through.
    TExprNode* ParseComparison() {
        TExprNode* l = ParseSum();
        TExprOperator op = toNone;
        switch (Token_) {
        case tkEQ:
            op = toEQ;
            break;
        case tkNE:
            op = toNE;
            break;
        case tkGT:
            op = toGT;
            break;
        case tkLT:
            op = toLT;
            break;
        case tkGE:
            op = toGE;
            break;
        case tkLE:
            op = toLE;
            break;
        case tkLike: {
            NextToken();
            TExprNode* r = ParseSum();
            if (!IsTextType(l->DataType) || !IsTextType(r->DataType))
                Mismatch();
            TExprNode* n = NewOp(toLIKE, l, r);
            n->DataType = ftBoolean;
            return n;
        }
        case tkIn:
            return ParseIn(l);
        default:
            return l;
        }
        NextToken();
        TExprNode* r = ParseSum();
        CheckRelational(op, l, r);
        TExprNode* n = NewOp(op, l, r);
        n->DataType = ftBoolean;
        return n;
    }

    // Ensures the type pairs that CompareNodes relies on, and first turns a text constant facing a
    // date or time into that type, on either side.
    void CheckRelational(TExprOperator op, TExprNode* l, TExprNode* r) {
        if (IsDateTimeType(l->DataType) && IsTextType(r->DataType))
            ConvertTextConstant(r, l->DataType);
        else if (IsDateTimeType(r->DataType) && IsTextType(l->DataType))
            ConvertTextConstant(l, r->DataType);
        // Read after the conversion, which may have changed either type.
        const uint8_t a = l->DataType, b = r->DataType;
        if (IsNumericType(a) && IsNumericType(b))
            return;
        if (IsTextType(a) && IsTextType(b))
            return;
        // Booleans can be tested for equality but have no order.
        if (a == ftBoolean && b == ftBoolean && (op == toEQ || op == toNE))
            return;
        if (IsDateTimeType(a) && IsDateTimeType(b)) {
            // A time of day has no defined order against a date or a date-time.
            if ((a == ftTime) != (b == ftTime))
                Mismatch();
            return;
        }
        Mismatch();
    }

    // The tested value becomes Left and the items become Args. An item may be any expression, not
    // just a constant, and each must suit the left side by the rules of CheckRelational for
    // equality.
    TExprNode* ParseIn(TExprNode* l) {
        NextToken();
        if (Token_ != tkOpen)
            DatabaseError(msg::OpenParenExpected, Found());
        NextToken();
        if (Token_ == tkClose)
            DatabaseError(msg::InListEmpty);
        TExprNode* n = NewOp(toIN, l, nullptr);
        n->DataType = ftBoolean;
        for (;;) {
            TExprNode* item = ParseExpression();
            const uint8_t a = l->DataType;
            // The items adapt to the left side, not the reverse: a text on the left with date
            // items is a mismatch.
            if (IsDateTimeType(a) && IsTextType(item->DataType))
                ConvertTextConstant(item, a);
            const uint8_t b = item->DataType;
            bool ok = (IsNumericType(a) && IsNumericType(b)) || (IsTextType(a) && IsTextType(b)) ||
                      (a == ftBoolean && b == ftBoolean) ||
                      (IsDateTimeType(a) && IsDateTimeType(b) && (a == ftTime) == (b == ftTime));
            if (!ok)
                Mismatch();
            n->Args.push_back(item);
            if (Token_ == tkComma) {
                NextToken();
                continue;
            }
            if (Token_ == tkClose) {
                NextToken();
                break;
            }
            if (Token_ == tkEnd)
                DatabaseError(msg::CloseParenExpected, Found());
            DatabaseError(msg::CloseOrCommaExpected, Found());
        }
        return n;
    }

    TExprNode* ParseSum() {
        TExprNode* l = ParseProduct();
        while (Token_ == tkPlus || Token_ == tkMinus) {
            TExprOperator op = Token_ == tkPlus ? toADD : toSUB;
            NextToken();
            TExprNode* r = ParseProduct();
            l = Arithmetic(op, l, r);
        }
        return l;
    }

    TExprNode* ParseProduct() {
        TExprNode* l = ParsePrimary();
        while (Token_ == tkTimes || Token_ == tkDivide) {
            TExprOperator op = Token_ == tkTimes ? toMUL : toDIV;
            NextToken();
            TExprNode* r = ParsePrimary();
            l = Arithmetic(op, l, r);
        }
        return l;
    }

    // Fixes the result type that ApplyArithmetic later uses to pick its method of calculation, and
    // rejects pairs without a meaning.
    TExprNode* Arithmetic(TExprOperator op, TExprNode* l, TExprNode* r) {
        uint8_t type = ftUnknown;
        if (IsNumericType(l->DataType) && IsNumericType(r->DataType)) {
            // Division gives a float even for two integers.
            if (op == toDIV) {
                type = ftFloat;
            } else {
                type = Rank(r->DataType) > Rank(l->DataType) ? r->DataType : l->DataType;
                // Small integer types widen, so the sum of two ftSmallint values may exceed 16
                // bits; evaluation wraps ftInteger results at 32 bits.
                if (type == ftSmallint || type == ftWord)
                    type = ftInteger;
            }
        } else if (IsDateTimeType(l->DataType) && (op == toADD || op == toSUB)) {
            // Gives the constant the type of the left side: a date minus '1/5/2024' is a number of
            // days.
            if (op == toSUB && IsTextType(r->DataType))
                ConvertTextConstant(r, l->DataType);
            const uint8_t a = l->DataType, b = r->DataType;
            if (op == toADD) {
                // The date must stand on the left: Date + 1 is accepted, while 1 + Date ends in
                // the mismatch at the bottom.
                if (!IsNumericType(b))
                    Mismatch();
                type = a;
            } else if (IsNumericType(b)) {
                // Whole days (or milliseconds for a time) earlier: a date stays a
                // day number, a date-time stays a date-time.
                type = a == ftDateTime ? ftDateTime : ftInteger;
            } else if (a == b) {
                // Two dates differ by whole days and two times by milliseconds, both integers; two
                // date-times differ by milliseconds held as a float.
                type = a == ftDateTime ? ftFloat : ftInteger;
            } else if (a != ftTime && b != ftTime) {
                type = ftFloat; // a date and a date-time: difference in milliseconds
            } else {
                Mismatch();
            }
        } else if (IsTextType(l->DataType)) {
            if (op == toADD && IsTextType(r->DataType)) {
                type = ftString;
            } else if (op == toSUB && IsDateTimeType(r->DataType) && r->DataType != ftTime &&
                       ConvertTextConstant(l, ftDateTime)) {
                // The condition has already changed the left constant to ftDateTime, so evaluation
                // treats this as a difference of two dates, in milliseconds.
                type = ftFloat;
            } else {
                Mismatch();
            }
        } else {
            Mismatch();
        }
        TExprNode* n = NewOp(op, l, r);
        n->DataType = type;
        return n;
    }

    TExprNode* ParsePrimary() {
        switch (Token_) {
        case tkIdent: {
            // Copied because NextToken clears TokenText_.
            std::string name = TokenText_;
            int fn = FunctionNumber(name);
            // A function name without "(" after it is an ordinary field name, so a field called
            // DAY or YEAR needs no brackets.
            if (fn != 0 && OpenFollows()) {
                NextToken(); // "("
                return ParseCall(name, fn);
            }
            // Tested before the field lookup, so a field with one of these names has to be
            // bracketed.
            if (SameNameAscii(name, "TRUE") || SameNameAscii(name, "FALSE")) {
                TExprNode* n = NewNode(enConst, ftBoolean);
                n->Value.I = SameNameAscii(name, "TRUE") ? 1 : 0;
                NextToken();
                return n;
            }
            NextToken();
            return FieldNode(name);
        }
        case tkBracketName: {
            std::string name = TokenText_;
            NextToken();
            return FieldNode(name);
        }
        case tkNumber: {
            TExprNode* n = NumberNode(TokenText_);
            NextToken();
            return n;
        }
        case tkText: {
            TExprNode* n = NewNode(enConst, ftString);
            // Constants are brought into GB18030 once, at parse time, so they can be compared
            // directly with the bytes LoadFieldValue takes from the row.
            n->Value.S = Utf8ToGb18030(TokenText_);
            // A star asks for a prefix comparison, and PartialLength is the number of characters,
            // not bytes, before it: 'AB*' gives 2. The star's byte value does not occur inside a
            // GB18030 character, so a byte search finds real stars.
            size_t star = n->Value.S.find('*');
            if (star != std::string::npos)
                n->PartialLength = static_cast<int>(GbChars(n->Value.S.substr(0, star)).size());
            NextToken();
            return n;
        }
        case tkOpen: {
            NextToken();
            // Parentheses leave no node behind; they show in the shape of the tree.
            TExprNode* n = ParseExpression();
            if (Token_ != tkClose)
                DatabaseError(msg::CloseParenExpected, Found());
            NextToken();
            return n;
        }
        default:
            DatabaseError(msg::ExpressionExpected, Found());
        }
    }

    TExprNode* FieldNode(const std::string& name) {
        int fieldNo = -1;
        uint8_t type = ftUnknown;
        // Fields are resolved here, and evaluation uses only the number, so the source must be set
        // before Parse and keep its field numbering while the tree is in use.
        if (!P_.Source_ || !P_.Source_->FindFilterField(name, fieldNo, type))
            DatabaseError(msg::FieldNotFound, name);
        TExprNode* n = NewNode(enField, type);
        n->Name = name;
        n->FieldNo = fieldNo;
        return n;
    }

    TExprNode* NumberNode(const std::string& text) {
        int32_t iv = 0;
        const char* b = text.data();
        const char* e = b + text.size();
        const char* ib = (b != e && *b == '+') ? b + 1 : b;
        auto ri = std::from_chars(ib, e, iv);
        // The integer reading counts only if it uses up the whole text: for "12.5" it stops at the
        // point. Such numbers, and those beyond 32 bits such as 3000000000, become floats below.
        if (ri.ec == std::errc() && ri.ptr == e && ib != e) {
            TExprNode* n = NewNode(enConst, ftInteger);
            n->Value.I = iv;
            return n;
        }
        double dv = 0;
        auto rf = std::from_chars(ib, e, dv);
        if (rf.ec != std::errc() || rf.ptr != e || ib == e)
            DatabaseError(msg::InvalidFloat, text);
        TExprNode* n = NewNode(enConst, ftFloat);
        n->Value.F = dv;
        return n;
    }

    // Reads the arguments and then checks their number and types for the function, so
    // ApplyFunction can use them without further tests.
    TExprNode* ParseCall(const std::string& name, int fn) {
        TExprNode* n = NewNode(enFunc, ftUnknown);
        n->Name = name;
        n->Function = fn;
        NextToken(); // past "("
        if (Token_ == tkClose) {
            NextToken();
        } else {
            for (;;) {
                n->Args.push_back(ParseExpression());
                if (Token_ == tkComma) {
                    NextToken();
                    continue;
                }
                if (Token_ == tkClose) {
                    NextToken();
                    break;
                }
                DatabaseError(msg::CloseOrCommaExpected, Found());
            }
        }
        const auto& a = n->Args;
        switch (fn) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            if (a.size() != 1 || !IsTextType(a[0]->DataType))
                Mismatch();
            n->DataType = ftString;
            break;
        case 3:
            // Start and length must be integer constants, which also guarantees that ApplyFunction
            // finds them in Value.I.
            if (a.size() != 3 || !IsTextType(a[0]->DataType) || a[1]->Kind != enConst ||
                a[2]->Kind != enConst || !IsIntegerType(a[1]->DataType) ||
                !IsIntegerType(a[2]->DataType))
                Mismatch();
            n->DataType = ftString;
            break;
        case 7:
        case 8:
        case 9:
            // Text constants are not converted for functions: YEAR('1/5/2024') is a mismatch.
            if (a.size() != 1 || (a[0]->DataType != ftDate && a[0]->DataType != ftDateTime))
                Mismatch();
            n->DataType = ftInteger;
            break;
        case 10:
        case 11:
        case 12:
            if (a.size() != 1 || (a[0]->DataType != ftTime && a[0]->DataType != ftDateTime))
                Mismatch();
            n->DataType = ftInteger;
            break;
        case 13:
            if (!a.empty())
                Mismatch();
            // GETDATE becomes a constant at parse time, so all rows are tested against the same
            // moment, and a tree that is kept goes on using the time of its Parse.
            n->Kind = enConst;
            n->Function = 0;
            n->DataType = ftDateTime;
            n->Value.F = NowNativeDateTime();
            break;
        default:
            Mismatch();
        }
        return n;
    }
};

// Root_ points into Nodes_, so the two are dropped together.
void TFilterParser::Clear() {
    Root_ = nullptr;
    Nodes_.clear();
}

void TFilterParser::Parse(std::string_view text) {
    // The old tree goes first, and a failed parse clears the half-built one. After an exception
    // the parser is empty and Evaluate raises an error instead of using an outdated filter.
    Clear();
    try {
        TFilterBuilder b(*this, text);
        Root_ = b.Run();
    } catch (...) {
        Clear();
        throw;
    }
}

// ---- Evaluation ----------------------------------------------------------------------------

namespace {

double AsDouble(const TExprNode* n) {
    return HeldAsFloat(n->DataType) ? n->Value.F : static_cast<double>(n->Value.I);
}

// Date-time value of a date or date-time node in milliseconds.
double AsMsecs(const TExprNode* n) {
    // Brings a date to the unit of a date-time, so the two can be compared or subtracted: day 2
    // becomes 172800000.
    if (n->DataType == ftDate)
        return double(n->Value.I) * kMSecsPerDay;
    return AsDouble(n);
}

// Returns a negative number, zero or a positive number. The left type picks the method, which is
// enough because CheckRelational and ParseIn let only matching pairs through.
int CompareNodes(const TExprNode* l, const TExprNode* r, TFilterOptions options) {
    const uint8_t a = l->DataType, b = r->DataType;
    if (IsTextType(a)) {
        // Applies only when the star stands in a constant on the right and the option does not
        // switch it off; otherwise the star is an ordinary character.
        bool partial =
            !(options & foNoPartialCompare) && r->Kind == enConst && r->PartialLength >= 0;
        std::string_view x = l->Value.S, y = r->Value.S;
        if (partial) {
            // Both sides are cut to the same number of characters, so "ABC" against 'AB*' compares
            // "AB" with "AB" and is equal. The cut affects the ordering operators and IN as well.
            x = x.substr(0, GbPrefixBytes(x, static_cast<size_t>(r->PartialLength)));
            y = y.substr(0, GbPrefixBytes(y, static_cast<size_t>(r->PartialLength)));
        }
        return CompareTextBytes(x, y, false, options & foCaseInsensitive, 0);
    }
    auto cmp = [](auto u, auto v) { return u < v ? -1 : (v < u ? 1 : 0); };
    if (IsNumericType(a)) {
        // Integers are compared as integers, since a double cannot hold every 64-bit value
        // exactly.
        if (!HeldAsFloat(a) && !HeldAsFloat(b))
            return cmp(l->Value.I, r->Value.I);
        return cmp(AsDouble(l), AsDouble(r));
    }
    if (a == ftBoolean)
        return cmp(l->Value.I != 0, r->Value.I != 0);
    // Two dates or two times share a unit and compare as integers; every pair with a date-time
    // goes through milliseconds.
    if (a == b && a != ftDateTime)
        return cmp(l->Value.I, r->Value.I);
    return cmp(AsMsecs(l), AsMsecs(r));
}

// Keeps the low 32 bits as a signed value unless wide: 2147483647 + 1 becomes -2147483648.
int64_t WrapInt(int64_t v, bool wide) {
    return wide ? v : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

std::string UpperLower(std::string_view s, bool upper) {
    std::string out(s);
    for (size_t i = 0; i < out.size();) {
        // Stepping by whole characters leaves the second byte of a two-byte character alone,
        // though it may have the value of an ASCII letter.
        size_t n = GbCharSize(out, i);
        if (n == 1) {
            char& c = out[i];
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (!upper && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
        i += n;
    }
    return out;
}

// ---- Field values ----

// Reads the row's stored bytes into the field node's value, by the field's type.
void LoadFieldValue(TExprNode* n, std::string_view v) {
    const auto* p = reinterpret_cast<const uint8_t*>(v.data());
    // Guards the fixed-size reads below: a value shorter than its type, an empty one included,
    // raises an error. Text types accept any length.
    auto need = [&](size_t k) {
        if (v.size() < k)
            DatabaseError(msg::GeneralError);
    };
    switch (n->DataType) {
    case ftSmallint:
        need(2);
        n->Value.I = GetInt16(p);
        break;
    case ftWord:
    case ftBoolean:
        need(2);
        n->Value.I = GetUInt16(p);
        // Any non-zero stored value becomes 1.
        if (n->DataType == ftBoolean)
            n->Value.I = n->Value.I != 0;
        break;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        need(4);
        n->Value.I = GetInt32(p);
        break;
    case ftLargeint:
        need(8);
        n->Value.I = GetInt64(p);
        break;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        need(8);
        n->Value.F = GetDouble(p);
        break;
    default:
        // Text ends at the first zero byte, or at the end of the value if there is none. It is
        // copied, so the node does not depend on the row's buffer afterwards.
        n->Value.S.assign(v.substr(0, std::min(v.find('\0'), v.size())));
        break;
    }
}

// ---- Functions ----

// SUBSTRING(s, start, len) in characters, start counted from 1.
std::string SubstringChars(std::string_view s, int64_t start, int64_t len) {
    auto chars = GbChars(s);
    std::string out;
    // A start before the text uses up part of the length: start -1 with length 4 covers positions
    // -1 to 2, so length becomes 2 and the first two characters are returned.
    if (start < 1) {
        len += start - 1; // characters before the first do not exist
        start = 1;
    }
    // A zero or negative length gives an empty text, and a length beyond the end stops at the last
    // character.
    for (int64_t i = start - 1; len > 0 && i < static_cast<int64_t>(chars.size()); ++i, --len)
        out.append(chars[static_cast<size_t>(i)]);
    return out;
}

// TRIM (function 4), TRIMLEFT (5) and TRIMRIGHT (6): control characters and spaces.
std::string TrimText(std::string_view s, int function) {
    // Working on bytes is enough, since no byte of a multi-byte GB18030 character is as low as 32.
    size_t b = 0, e = s.size();
    if (function != 6)
        while (b < e && static_cast<unsigned char>(s[b]) <= 32)
            ++b;
    if (function != 5)
        while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
            --e;
    return std::string(s.substr(b, e - b));
}

// YEAR, MONTH, DAY (functions 7-9) and HOUR, MINUTE, SECOND (10-12) of a date,
// time or date-time value.
int64_t DateTimePart(const TExprNode* a0, int function) {
    int64_t day, ms;
    if (a0->DataType == ftDateTime) {
        double v = a0->Value.F;
        // Values that are not finite or are far out of range count as 0, because converting them
        // to an integer could be undefined.
        if (!std::isfinite(v) || std::fabs(v) > 1e15)
            v = 0;
        // Splits into day and time of day. Day 2 at 10:30 is 210600000: divided by 86400000 it
        // gives day 2, the rest is 37800000 ms, and from that come hour 10 and minute 30. Rounding
        // down keeps the rest from going negative.
        day = static_cast<int64_t>(std::floor(v / kMSecsPerDay));
        ms = static_cast<int64_t>(v) - day * kMSecsPerDay;
    } else {
        // The value is either a day number or milliseconds; ParseCall's type check ensures that
        // only the fitting one is used below.
        day = a0->Value.I;
        ms = a0->Value.I;
    }
    if (function <= 9) {
        int y = 0, m = 0, d = 0;
        // A day outside the years 1 to 9999 gives 0 for year, month and day.
        if (day >= 1 && day <= DateToDayNumber(9999, 12, 31))
            DayNumberToDate(static_cast<int32_t>(day), y, m, d);
        return function == 7 ? y : (function == 8 ? m : d);
    }
    int64_t s = ms / 1000;
    return function == 10 ? (s / 3600) % 24 : (function == 11 ? (s / 60) % 60 : s % 60);
}

// Sets a function node's value from its arguments, already evaluated.
void ApplyFunction(TExprNode* n) {
    // The functions that get here have at least one argument; GETDATE, which has none, became a
    // constant while parsing.
    const TExprNode* a0 = n->Args.empty() ? nullptr : n->Args[0];
    switch (n->Function) {
    case 1:
    case 2:
        n->Value.S = UpperLower(a0->Value.S, n->Function == 1);
        break;
    case 3:
        n->Value.S = SubstringChars(a0->Value.S, n->Args[1]->Value.I, n->Args[2]->Value.I);
        break;
    case 4:
    case 5:
    case 6:
        n->Value.S = TrimText(a0->Value.S, n->Function);
        break;
    default:
        n->Value.I = DateTimePart(a0, n->Function);
        break;
    }
}

// ---- Operators ----

// Sets a comparison node's value from its evaluated operands; false when the
// operator is not a comparison.
bool ApplyComparison(TExprNode* n, TFilterOptions options) {
    const TExprNode* l = n->Left;
    const TExprNode* r = n->Right;
    switch (n->Operator) {
    case toEQ:
        n->Value.I = CompareNodes(l, r, options) == 0;
        return true;
    case toNE:
        n->Value.I = CompareNodes(l, r, options) != 0;
        return true;
    case toGT:
        n->Value.I = CompareNodes(l, r, options) > 0;
        return true;
    case toLT:
        n->Value.I = CompareNodes(l, r, options) < 0;
        return true;
    case toGE:
        n->Value.I = CompareNodes(l, r, options) >= 0;
        return true;
    case toLE:
        n->Value.I = CompareNodes(l, r, options) <= 0;
        return true;
    case toLIKE:
        // LIKE knows "%" and "_" only; the star prefix of the other comparisons plays no part in
        // it.
        n->Value.I =
            MatchLikePattern(l->Value.S, r->Value.S, !(options & foCaseInsensitive)) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Date, time or date-time on the left: a number of days added or taken away, or
// the difference of two such values.
void ApplyDateArithmetic(TExprNode* n) {
    const TExprNode* l = n->Left;
    const TExprNode* r = n->Right;
    auto whole = [](const TExprNode* x) {
        double v = AsDouble(x);
        // Numbers too large to convert, and those that are not finite, count as 0.
        if (!std::isfinite(v) || std::fabs(v) > 9e15)
            return int64_t(0);
        return static_cast<int64_t>(v); // truncated toward zero
    };
    // Fractions are dropped, so adding 1.9 to a date-time moves it by exactly one day.
    if (IsNumericType(r->DataType)) {
        int64_t k = whole(r);
        if (n->Operator == toSUB)
            k = -k;
        // The number means days for a date or date-time, but milliseconds for a time, which is
        // held in that unit.
        if (l->DataType == ftDateTime)
            n->Value.F = l->Value.F + double(k) * kMSecsPerDay;
        else
            n->Value.I = WrapInt(l->Value.I + k, false);
        return;
    }
    if (n->DataType == ftInteger) { // date - date, time - time
        n->Value.I = WrapInt(l->Value.I - r->Value.I, false);
        return;
    }
    // The remaining pairs involve a date-time, so the difference is taken in milliseconds, a plain
    // date counting as its midnight.
    n->Value.F = AsMsecs(l) - AsMsecs(r);
}

// Sets an arithmetic node's value (+ - * /) from its evaluated operands, in the
// node's result type: text joined, date arithmetic, floats, or integers that wrap.
void ApplyArithmetic(TExprNode* n) {
    // The order of the tests matters: text results and date operands are settled first, so the
    // numeric steps at the end see numbers only.
    const TExprNode* l = n->Left;
    const TExprNode* r = n->Right;
    const uint8_t t = n->DataType;
    const uint8_t a = l->DataType;
    if (IsTextType(t)) {
        n->Value.S = l->Value.S + r->Value.S;
        return;
    }
    if (IsDateTimeType(a)) {
        ApplyDateArithmetic(n);
        return;
    }
    if (IsTextType(a)) { // text date-time constant minus a date-time
        n->Value.F = AsMsecs(l) - AsMsecs(r);
        return;
    }
    if (n->Operator == toDIV) {
        // Both sides become doubles first, so 7 / 2 gives 3.5 and no integer division by zero can
        // arise.
        n->Value.F = AsDouble(l) / AsDouble(r);
        return;
    }
    if (HeldAsFloat(t)) {
        double x = AsDouble(l), y = AsDouble(r);
        n->Value.F = n->Operator == toADD ? x + y : (n->Operator == toSUB ? x - y : x * y);
        return;
    }
    const bool wide = t == ftLargeint;
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. The result
    // is then cut to 32 bits unless the type is ftLargeint.
    auto x = static_cast<uint64_t>(l->Value.I), y = static_cast<uint64_t>(r->Value.I);
    uint64_t v = n->Operator == toADD ? x + y : (n->Operator == toSUB ? x - y : x * y);
    n->Value.I = WrapInt(static_cast<int64_t>(v), wide);
}

} // namespace

// Evaluates a node by its kind: constants hold their value, fields read the row,
// functions and operators work on their evaluated arguments.
void TFilterParser::Eval(TExprNode* n) {
    // Recurses depth first and leaves each result in the node's own Value, overwriting what the
    // previous row left there.
    switch (n->Kind) {
    case enConst:
        return;
    case enField:
        LoadFieldValue(n, Source_->FilterFieldValue(n->FieldNo));
        return;
    case enFunc:
        for (TExprNode* a : n->Args)
            Eval(a);
        ApplyFunction(n);
        return;
    case enOperator:
        EvalOperator(n);
        return;
    }
}

// NOT, AND, OR and IN evaluate their operands themselves (AND and OR stop at the
// first operand that decides); the rest evaluate both sides, then compare or compute.
void TFilterParser::EvalOperator(TExprNode* n) {
    TExprNode* l = n->Left;
    TExprNode* r = n->Right;
    switch (n->Operator) {
    case toNOT:
        Eval(l);
        n->Value.I = l->Value.I ? 0 : 1;
        return;
    case toAND:
        Eval(l);
        // The result is set before the right side is considered. If the left side is false the
        // right one is skipped: its fields are not loaded and its node keeps an old value, which
        // nothing reads.
        n->Value.I = 0;
        if (l->Value.I) {
            Eval(r);
            n->Value.I = r->Value.I ? 1 : 0;
        }
        return;
    case toOR:
        Eval(l);
        // The mirror image of AND: a true left side decides and the right side is not evaluated.
        n->Value.I = 1;
        if (!l->Value.I) {
            Eval(r);
            n->Value.I = r->Value.I ? 1 : 0;
        }
        return;
    case toIN:
        Eval(l);
        // All items are evaluated before the first comparison, so an error in a later item is
        // raised even when an earlier one matches.
        for (TExprNode* item : n->Args)
            Eval(item);
        n->Value.I = 0;
        for (TExprNode* item : n->Args)
            if (CompareNodes(l, item, Options_) == 0) {
                n->Value.I = 1;
                break;
            }
        return;
    default:
        break;
    }
    Eval(l);
    Eval(r);
    // The operator is first offered as a comparison; whatever is refused there is one of the four
    // arithmetic operators.
    if (!ApplyComparison(n, Options_))
        ApplyArithmetic(n);
}

bool TFilterParser::Evaluate(TFilterOptions options) {
    // There is no tree before the first Parse or after a failed one.
    if (!Root_)
        DatabaseError(msg::GeneralError);
    // Kept in the object because Eval and EvalOperator recurse without passing the options along.
    Options_ = options;
    Eval(Root_);
    return Root_->Value.I != 0;
}

} // namespace tavix::tinydb
