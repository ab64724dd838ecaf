/*
 * Turns the bytes of a text file into a record of columns, one row per data line. The text is
 * decoded and then read twice: the first pass sorts the lines into kinds and takes the field count
 * from the first data line, the second splits the data lines and fills the columns. Lines and
 * fields travel as views, so the text and the per-line buffers must outlive their use. Trouble
 * with a single line becomes a note in the report, while a file that is too large, not text or
 * without data ends in EImportError. Template matching comes last and can fail without losing the
 * rows.
 */
#include "tavix/gaugedata/TextImport.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/core/TextUtils.h"

#include "ImportRecord.h"
#include "TextScan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace tavix {

using importrecord::AddNote;
using textscan::IsAsciiLetter;
using textscan::IsDigit;
using textscan::Trim;

namespace {

constexpr std::string_view kYear = "年";
constexpr std::string_view kMonth = "月";
constexpr std::string_view kDay = "日";
// Lines between two looks at the stop flag and the progress.
constexpr size_t kCheckEvery = 1024;

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement is not scanned again. From
    // must not be empty: an empty text is found at each position and the loop would not end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

bool HasChineseDate(std::string_view s) {
    return s.find(kYear) != s.npos && s.find(kMonth) != s.npos && s.find(kDay) != s.npos;
}

// The lines of a text: a line ends at LF, CR LF or a lone CR. The next CR and LF
// are remembered, so a file of one kind of line end is scanned once.
class TLineReader {
public:
    explicit TLineReader(std::string_view text)
        : Text_(text), NextLf_(Find('\n')), NextCr_(Find('\r')) {}

    // Hands out the line without its line end. With "a\r\nb" the first call finds CR at 1 and LF
    // at 2, returns "a" and moves to 3; the second returns "b". A text that ends in a line end
    // yields no extra empty line.
    bool Next(std::string_view& line) {
        if (Pos_ >= Text_.size()) {
            return false;
        }
        // A remembered place before Pos_ has been passed and must be looked up again. Find gives
        // the text size when there is none left, which is not below Pos_ here, so a missing
        // character is not searched for on each line.
        if (NextLf_ < Pos_) {
            NextLf_ = Find('\n');
        }
        if (NextCr_ < Pos_) {
            NextCr_ = Find('\r');
        }
        const size_t end = std::min(NextLf_, NextCr_);
        line = Text_.substr(Pos_, end - Pos_);
        Pos_ = end + 1;
        if (end == NextCr_ && Pos_ < Text_.size() && Text_[Pos_] == '\n') {
            ++Pos_;
        }
        return true;
    }
    // After a last line without a line end Pos_ is one past the size, hence the cap for the
    // progress figures.
    size_t Position() const { return std::min(Pos_, Text_.size()); }

private:
    size_t Find(char c) const {
        const void* at = std::memchr(Text_.data() + Pos_, c, Text_.size() - Pos_);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - Text_.data()) : Text_.size();
    }

    // Text_ and Pos_ must stay declared before NextLf_ and NextCr_: members are initialised in
    // this order, and Find already reads the first two.
    std::string_view Text_;
    size_t Pos_ = 0;
    size_t NextLf_ = 0;
    size_t NextCr_ = 0;
};

// The data-line test with a fast road for the common line made of digits and
// single characters that the rules remove; any other line takes the full test.
class TLineClassifier {
public:
    explicit TLineClassifier(const TImportRules& rules) : Rules_(rules) {
        Fast_['\t'] = true;
        for (const std::string& entry : rules.RemoveChars) {
            if (std::any_of(entry.begin(), entry.end(), IsDigit)) {
                // Removing such an entry can take digits away: no fast road.
                FastUsable_ = false;
            }
            // Longer and non-ASCII entries have no place in a table of single bytes; a line that
            // needs them falls through to the full test.
            if (entry.size() != 1 || static_cast<unsigned char>(entry[0]) >= 0x80) {
                continue;
            }
            const char c = entry[0];
            if (IsAsciiLetter(c)) {
                // Among the letters only s gets a fast entry, in both cases. Lines with other
                // letters go to the full test.
                if (c == 's' || c == 'S') {
                    Fast_['s'] = Fast_['S'] = true;
                }
            } else if (c == ' ') {
                Fast_[' '] = Fast_['/'] = true; // the test reads "/" as a blank
            } else if (c != '/') {
                // An entry "/" adds nothing: IsImportDataLine turns slashes into blanks before the
                // entries are applied, so a slash is covered by the blank entry alone.
                Fast_[static_cast<unsigned char>(c)] = true;
            }
        }
    }

    bool IsData(std::string_view trimmed) const {
        if (trimmed.empty()) {
            return false;
        }
        if (FastUsable_) {
            bool digit = false;
            bool fast = true;
            for (char c : trimmed) {
                if (IsDigit(c)) {
                    digit = true;
                } else if (!Fast_[static_cast<unsigned char>(c)]) {
                    fast = false;
                    break;
                }
            }
            if (fast) {
                // With each character either a digit or in the table, one digit makes a data line:
                // "12", tab, "5" is data, while a line of separators alone is not.
                return digit;
            }
        }
        return IsImportDataLine(trimmed, Rules_);
    }

private:
    // Held by reference, so the rules must live at least as long as the classifier.
    const TImportRules& Rules_;
    std::array<bool, 256> Fast_{};
    bool FastUsable_ = true;
};

// The date-or-time field test, prepared once from the rules.
class TFieldMatcher {
public:
    explicit TFieldMatcher(const TaryString& entries) {
        for (int c = 0; c < 256; ++c) {
            Class_[static_cast<size_t>(c)] = static_cast<unsigned char>(
                (c == '-' ? kDash : 0) | (c >= 0x80 ? kWide : 0) |
                ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'
                     ? kNumber
                     : 0));
        }
        // Sorts the entries by the cheapest way to find them: single ASCII characters into the
        // byte table, the rest into three lists that Matches searches as text. "-" stays out of
        // kSingle because its position in the field matters.
        for (const std::string& entry : entries) {
            if (entry.empty()) {
                continue;
            }
            if (entry == "-") {
                Dash_ = true;
            } else if (entry.size() == 1 && static_cast<unsigned char>(entry[0]) < 0x80) {
                const char c = entry[0];
                Class_[static_cast<unsigned char>(c)] |= kSingle;
                if (IsAsciiLetter(c)) {
                    // The two cases of an ASCII letter differ in bit 0x20 alone, as in "T" 0x54
                    // and "t" 0x74, so a one-letter entry matches both.
                    Class_[static_cast<unsigned char>(c ^ 0x20)] |= kSingle;
                }
            } else if (std::any_of(entry.begin(), entry.end(), IsAsciiLetter)) {
                Folded_.push_back(entry);
            } else if (std::any_of(entry.begin(), entry.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
                Wide_.push_back(entry);
            } else {
                Plain_.push_back(entry);
            }
        }
    }

    bool Matches(std::string_view field) const {
        // One table look per character: which entries it is, and whether it is
        // one of the characters a number is written with.
        unsigned char any = 0;
        // The variable any collects the flags that occur somewhere in the field, all keeps those
        // that each character has. An empty field leaves any at 0, which also keeps field[0] from
        // being read below.
        unsigned char all = 0xFF;
        for (char c : field) {
            const unsigned char flags = Class_[static_cast<unsigned char>(c)];
            any |= flags;
            all &= flags;
        }
        // "-" counts only when the field does not begin with it (a minus sign).
        const bool dash = Dash_ && (any & kDash) && field[0] != '-';
        auto occurs = [&](const std::string& entry) { return field.find(entry) != field.npos; };
        const bool found =
            (any & kSingle) || dash ||
            ((any & kWide) && std::any_of(Wide_.begin(), Wide_.end(), occurs)) ||
            std::any_of(Plain_.begin(), Plain_.end(), occurs) ||
            std::any_of(Folded_.begin(), Folded_.end(),
                        [&](const std::string& entry) { return ContainsTextAscii(field, entry); });
        // The sign of an exponent is no date separator: 1.5E-3 is a number.
        double value = 0;
        // The flag test comes first to spare the parse: "10:00" holds a colon, so it cannot be a
        // plain number. A field that does parse as a number is no date, even when an entry such as
        // "-" was found in it.
        return found && !((all & kNumber) && ParseCellNumber(field, value));
    }

private:
    static constexpr unsigned char kSingle = 1; // a one-character entry
    static constexpr unsigned char kDash = 2;
    static constexpr unsigned char kWide = 4;   // part of a non-ASCII character
    static constexpr unsigned char kNumber = 8; // a digit, ".", "+", "-", "e", "E"
    std::array<unsigned char, 256> Class_{};
    bool Dash_ = false;
    TaryString Wide_;   // entries with non-ASCII characters (时, 分 ...)
    TaryString Plain_;  // longer ASCII entries without letters
    TaryString Folded_; // entries with letters, compared without regard to case
};

// Comma-text splitting into views of the line; a quoted field is unescaped into
// Scratch, which is sized so that it never moves while the line is split.
void SplitCommaText(std::string_view s, std::vector<std::string_view>& out, std::string& scratch) {
    out.clear();
    scratch.clear();
    // Unescaping drops quotes and adds nothing, so the quoted fields of a line fit together into
    // s.size() bytes. A reallocation here would leave the views already in out dangling.
    scratch.reserve(s.size());
    const size_t n = s.size();
    // Blanks here are the bytes up to 0x20, tabs included. Outside quotes they end a field just as
    // a comma does.
    auto blank = [&](size_t k) { return static_cast<unsigned char>(s[k]) <= ' '; };
    size_t i = 0;
    while (i < n && blank(i)) {
        ++i;
    }
    while (i < n) {
        if (s[i] == '"') {
            ++i;
            const size_t start = scratch.size();
            // A doubled quote inside a quoted field stands for one quote. Without a closing quote
            // the field runs to the end of the line, commas and blanks included.
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        scratch.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                scratch.push_back(s[i++]);
            }
            out.emplace_back(scratch.data() + start, scratch.size() - start);
        } else {
            const size_t start = i;
            while (i < n && !blank(i) && s[i] != ',') {
                ++i;
            }
            out.push_back(s.substr(start, i - start));
        }
        while (i < n && blank(i)) {
            ++i;
        }
        // One comma is consumed together with the blanks after it. So "a,,b" gives "a", an empty
        // field and "b", but "a," gives just "a": a comma at the end opens no further field.
        if (i < n && s[i] == ',') {
            do {
                ++i;
            } while (i < n && blank(i));
        }
    }
}

// 10:00:00.250 -> 10:00:00: only a fraction after the seconds of a clock time.
std::string_view WithoutSecondsFraction(std::string_view field) {
    size_t i = field.size();
    while (i > 0 && IsDigit(field[i - 1])) {
        --i;
    }
    // In "10:00:00.250" the digits are peeled back to i = 9, so the dot is at 8 and the colon at
    // 5. At least four characters up to and including the dot are needed; with fewer, dot - 3
    // would wrap around.
    if (i == field.size() || i < 4 || field[i - 1] != '.') {
        return field;
    }
    const size_t dot = i - 1;
    if (field[dot - 3] == ':' && IsDigit(field[dot - 2]) && IsDigit(field[dot - 1])) {
        return field.substr(0, dot);
    }
    return field;
}

// The buffers of one line's fields, reused from line to line.
struct TLineWork {
    // Views into the file's text or into the strings below, good until the next line is split with
    // the same buffers.
    std::vector<std::string_view> Fields;
    std::string Form;
    std::string Filled;
    std::string Scratch;
    std::string Joined;
};

// Splits one form of a line, drops fractions of seconds and joins a date field
// with the time field right after it.
void SplitFormInto(std::string_view form, const TFieldMatcher& dateTime, TLineWork& w) {
    SplitCommaText(form, w.Fields, w.Scratch);
    for (std::string_view& f : w.Fields) {
        f = WithoutSecondsFraction(f);
    }
    const size_t n = w.Fields.size();
    // Looks for the first matching field from the front and the last one from the back. They are
    // joined only when they are direct neighbours, so one match, or three in a row, leaves the
    // fields as they are. Given "-" and ":" as entries, "2024-01-05 10:00:00 1.2 3.4" goes from
    // four fields to three.
    size_t q = 0;
    while (q < n && !dateTime.Matches(w.Fields[q])) {
        ++q;
    }
    if (q + 1 >= n) {
        return;
    }
    size_t t = n - 1;
    while (t > q && !dateTime.Matches(w.Fields[t])) {
        --t;
    }
    if (t != q + 1) {
        return;
    }
    const std::string_view date = w.Fields[q];
    const std::string_view time = w.Fields[q + 1];
    // With exactly one blank between the two in the same buffer, a wider view does the join
    // without a copy. The address test must come first, as it shows that the byte after the date
    // belongs to that buffer. Other separators, such as a comma or a tab, take the copy into
    // Joined.
    if (date.data() + date.size() + 1 == time.data() && date.data()[date.size()] == ' ') {
        w.Fields[q] = std::string_view(date.data(), date.size() + 1 + time.size());
    } else {
        w.Joined.assign(date);
        w.Joined.push_back(' ');
        w.Joined.append(time);
        w.Fields[q] = w.Joined;
    }
    w.Fields.erase(w.Fields.begin() + static_cast<std::ptrdiff_t>(q) + 1);
}

// The fields of a data line. Expected is the file's field count (-1 for the
// first data line): when the line with its empty tab fields filled does not give
// it, the line without filling is split instead.
void LineFields(std::string_view trimmed, int expected, const TFieldMatcher& dateTime,
                TLineWork& w) {
    // One look at the line's bytes decides what it needs.
    int slashCount = 0;
    bool wide = false;
    bool gap = false;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        slashCount += c == '/';
        wide |= static_cast<unsigned char>(c) >= 0x80;
        gap |= c == '\t' && i + 1 < trimmed.size() && trimmed[i + 1] == '\t';
    }
    std::string_view form = trimmed;
    // Two slashes are taken as a date: "2024/1/5" becomes "2024-1-5", while a line with a single
    // slash is left alone. The replacement covers each slash in the line, not just those of the
    // date.
    const bool slashes = slashCount >= 2;
    const bool chinese = wide && HasChineseDate(trimmed);
    if (slashes || chinese) {
        w.Form.assign(trimmed);
        if (slashes) {
            std::replace(w.Form.begin(), w.Form.end(), '/', '-');
        }
        if (chinese) {
            ReplaceAll(w.Form, kYear, "-");
            ReplaceAll(w.Form, kMonth, "-");
            // The day mark becomes a blank, so that a time written right behind it splits off as
            // its own field: "2024年1月5日10:00" turns into "2024-1-5 10:00".
            ReplaceAll(w.Form, kDay, " ");
        }
        form = w.Form;
    }
    if (!gap) {
        SplitFormInto(form, dateTime, w);
        return;
    }
    w.Filled = FillEmptyTabFields(form);
    SplitFormInto(w.Filled, dateTime, w);
    // Take "1", two tabs, "2": filled it gives three fields, unfilled two. With 3 expected the
    // filled form stays, with 2 the line is split again from form. The first data line passes -1
    // and so keeps the filled form.
    if (expected >= 0 && static_cast<int>(w.Fields.size()) != expected) {
        SplitFormInto(form, dateTime, w);
    }
}

std::string LineError(TImportErrorKind kind, const fs::path& file, int line) {
    const std::string name = file.string();
    switch (kind) {
    case TImportErrorKind::NotText:
        return name + ": not a text file (line " + std::to_string(line) + ")";
    case TImportErrorKind::NoDataLine:
        return name + ": no data line";
    case TImportErrorKind::TooLarge:
        return name + ": file too large";
    }
    return name;
}

// Counts the line ends before the offset, starting at 1. CR LF counts once, at its LF, so the
// numbers follow the same line ends as TLineReader.
int LineOfOffset(std::string_view text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset; ++i) {
        line +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    }
    return line;
}

// The text of the bytes: UTF-8 as it stands, anything else decoded into Holder.
std::string_view DecodeForImport(std::string_view bytes, const fs::path& fileName,
                                 std::string& holder) {
    const TTextEncoding encoding = DetectTextEncoding(bytes);
    std::string_view text = bytes;
    // The result is a view into bytes or into holder, so both must outlive it. A UTF-8 text with a
    // byte order mark merely loses those three bytes; if the rest is not strict UTF-8 it goes
    // through the decoder, where the bad place is found and reported by line.
    if (encoding == TTextEncoding::Utf8Bom && IsStrictUtf8(bytes.substr(3))) {
        text.remove_prefix(3);
    } else if (encoding != TTextEncoding::Utf8) {
        holder = DecodeText(bytes, encoding);
        text = holder;
        // Decoding marks what it could not read with U+FFFD.
        const size_t bad = text.find("\xEF\xBF\xBD");
        if (bad != text.npos) {
            throw EImportError(TImportErrorKind::NotText, fileName, LineOfOffset(text, bad));
        }
    }
    // A NUL byte also counts as a sign that this is not text, whichever way the text was obtained.
    if (const void* nul = std::memchr(text.data(), 0, text.size())) {
        const size_t at = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
        throw EImportError(TImportErrorKind::NotText, fileName, LineOfOffset(text, at));
    }
    return text;
}

// The first pass stores one kind per line, and the second picks its rows by it without classifying
// again.
enum class TLineKind : unsigned char { Header, Data, NotData, Long };

} // namespace

// ---- Rules -------------------------------------------------------------------------------

namespace {

TaryString EntryLines(const fs::path& file) {
    const std::string text = ReadTextFileAutoEncoding(file);
    TaryString entries;
    TLineReader reader(text);
    std::string_view line;
    while (reader.Next(line)) {
        // Only wholly empty lines are dropped, and nothing is trimmed: a line with a single blank
        // is an entry in its own right, which TLineClassifier looks for.
        if (!line.empty()) {
            entries.emplace_back(line);
        }
    }
    return entries;
}

TaryString CommaList(std::string_view text) {
    TaryString entries;
    for (const std::string& piece : SplitString(",", text)) {
        // Unlike EntryLines this trims, so "a, ,b" gives "a" and "b".
        std::string_view entry = TrimBlanks(piece);
        if (!entry.empty()) {
            entries.emplace_back(entry);
        }
    }
    return entries;
}

} // namespace

TImportRules LoadImportRules(const fs::path& programFolder) {
    const fs::path config = programFolder / "Config";
    TImportRules rules;
    rules.RemoveChars = EntryLines(config / "RemoveChar.ini");
    rules.DateTimeChars = EntryLines(config / "IsDateTimeChars.ini");
    const fs::path headerFile = config / "IsHeaderRowChars.ini";
    std::error_code ec;
    // With the error_code overload a failed query does not throw but yields false, so it ends in
    // the same EFileError as a missing file.
    if (!fs::is_regular_file(headerFile, ec)) {
        throw EFileError("无法打开文件 " + headerFile.string());
    }
    const TIniFile header(headerFile);
    rules.TimeFilters = CommaList(header.ReadString("Time_Filters", "t", ""));
    rules.PressFilters = CommaList(header.ReadString("Press_Filters", "p", ""));
    return rules;
}

bool IsImportDataLine(std::string_view line, const TImportRules& rules) {
    std::string copy(Trim(line));
    // Works on a copy, and even a single slash becomes a blank here, whereas LineFields needs two.
    // This only decides whether the line is data; its fields are later split from the original
    // text.
    std::replace(copy.begin(), copy.end(), '/', ' ');
    if (HasChineseDate(copy)) {
        ReplaceAll(copy, kYear, "-");
        ReplaceAll(copy, kMonth, "-");
        ReplaceAll(copy, kDay, " ");
    }
    return IsNumericDataLine(copy, rules.RemoveChars);
}

bool IsDateTimeField(std::string_view field, const TImportRules& rules) {
    // Prepares a whole matcher for one field. Loops over many fields should keep one matcher, as
    // ImportTextBytes does.
    return TFieldMatcher(rules.DateTimeChars).Matches(field);
}

std::string FillEmptyTabFields(std::string_view line) {
    // An empty line or one of tabs alone comes back unchanged, without zeros made up for it.
    if (line.find_first_not_of('\t') == line.npos) {
        return std::string(line);
    }
    std::string out;
    out.reserve(line.size() + 16);
    for (size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        // A zero goes between two neighbouring tabs, so three tabs between "a" and "b" become tab,
        // 0, tab, 0, tab. A single tab at either end gets none.
        if (line[i] == '\t' && i + 1 < line.size() && line[i + 1] == '\t') {
            out.push_back('0');
        }
    }
    return out;
}

void SplitImportFields(std::string_view line, std::vector<std::string>& fields) {
    std::vector<std::string_view> views;
    std::string scratch;
    SplitCommaText(line, views, scratch);
    // Copies the views into strings of their own, because scratch ends with this function.
    fields.assign(views.begin(), views.end());
}

// ---- Errors and the report ---------------------------------------------------------------

EImportError::EImportError(TImportErrorKind kind, fs::path fileName, int lineNumber)
    : ETavixError(LineError(kind, fileName, lineNumber)), Kind_(kind),
      FileName_(std::move(fileName)), LineNumber_(lineNumber) {}

std::string ImportErrorText(const EImportError& error, std::string_view language) {
    auto msg = [&](const char* key) { return GetMessageText(key, language); };
    std::string text = msg("message3012") + error.FileName().string();
    switch (error.Kind()) {
    case TImportErrorKind::NotText:
        return text + msg("message3013") + std::to_string(error.LineNumber()) + msg("message3014");
    case TImportErrorKind::NoDataLine:
        return text + msg("message3015");
    case TImportErrorKind::TooLarge:
        return text + msg("message3016");
    }
    return text;
}

TaryString ImportReportLines(const TImportReport& report, std::string_view language) {
    // The message file is read afresh on every look-up: each text once here.
    std::map<std::string_view, std::string> texts;
    auto msg = [&](const char* key) -> const std::string& {
        auto it = texts.find(key);
        if (it == texts.end()) {
            // References into a std::map stay valid while more texts are added, which expressions
            // with two look-ups rely on. The keys are views, so msg must be called with string
            // literals or other text that outlives the map.
            it = texts.emplace(key, GetMessageText(key, language)).first;
        }
        return it->second;
    };
    TaryString lines;
    for (const TImportNote& note : report.Notes) {
        std::string line;
        // Line number 0 marks a note about no particular line, such as an unusable template; it
        // gets no line prefix.
        if (note.LineNumber > 0) {
            line = msg("message3001") + std::to_string(note.LineNumber) + msg("message3002");
        }
        switch (note.Kind) {
        case TImportNoteKind::NotData:
            line += msg("message3003") + note.Text;
            break;
        case TImportNoteKind::LongLine:
            line += msg("message3004");
            break;
        case TImportNoteKind::MissingCells:
            line += msg("message3005") + std::to_string(note.Fields) + msg("message3006");
            break;
        case TImportNoteKind::ExtraFields:
            line += msg("message3007") + std::to_string(note.Fields) + msg("message3008");
            break;
        case TImportNoteKind::TemplateUnusable:
            line += msg("message3009") + note.Text;
            break;
        case TImportNoteKind::EmptyCells:
            line += std::to_string(note.Fields) + msg("message3030");
            break;
        }
        lines.push_back(std::move(line));
    }
    if (report.NotesLeftOut > 0) {
        lines.push_back(msg("message3010") + std::to_string(report.NotesLeftOut) +
                        msg("message3011"));
    }
    return lines;
}

// ---- The import --------------------------------------------------------------------------

TImportedRecord ImportTextBytes(std::string_view bytes, const fs::path& fileName,
                                const TImportRules& rules, TImportControl* control) {
    if (bytes.size() > kMaxImportFileBytes) {
        throw EImportError(TImportErrorKind::TooLarge, fileName, 0);
    }
    // Must live until both passes are done, since text may be a view into it.
    std::string decoded;
    const std::string_view text = DecodeForImport(bytes, fileName, decoded);
    // Each pass adds up to the text size to the progress. The extra 1 keeps the passes below the
    // total, so it is reached by the closing call alone, and keeps the total above 0 for an empty
    // text.
    const uint64_t total = 2 * static_cast<uint64_t>(text.size()) + 1;
    auto check = [&](size_t lineIndex, uint64_t done) {
        // Index 0 passes this test too, so a stop is noticed at the very start of each pass.
        // ThrowIfStopped leaves by exception, and the half-built record is dropped.
        if (control && lineIndex % kCheckEvery == 0) {
            control->ThrowIfStopped();
            control->Progress(done, total);
        }
    };

    const TLineClassifier classifier(rules);
    const TFieldMatcher dateTime(rules.DateTimeChars);
    TImportedRecord record;
    record.FileName = fileName;
    TLineWork work;

    // First pass: the kind of every line, the header, the first data line and
    // its fields.
    std::vector<TLineKind> kinds;
    // Counts LF alone. In a file with lone CRs the estimate is too low and the vector simply
    // grows.
    kinds.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    int startRow = 0;
    int fieldCount = 0;
    size_t rows = 0;
    std::vector<size_t> poolBytes;
    {
        TLineReader reader(text);
        std::string_view raw;
        while (reader.Next(raw)) {
            check(kinds.size(), reader.Position());
            // Each way through the loop must push exactly one kind: the line number here and the
            // look-up in the second pass depend on it.
            const int lineNumber = static_cast<int>(kinds.size()) + 1;
            // Tested before the classifier, so an overlong line is neither header nor data,
            // wherever it stands.
            if (raw.size() > kMaxImportLineBytes) {
                kinds.push_back(TLineKind::Long);
                AddNote(record.Report, TImportNoteKind::LongLine, lineNumber, 0, {});
                continue;
            }
            const std::string_view line = Trim(raw);
            const bool data = classifier.IsData(line);
            // Until the first data line, whatever is not data belongs to the header and gets no
            // note. After it, such a line is noted and skipped.
            if (startRow == 0 && !data) {
                kinds.push_back(TLineKind::Header);
                record.HeaderLines.emplace_back(line);
                continue;
            }
            if (!data) {
                kinds.push_back(TLineKind::NotData);
                AddNote(record.Report, TImportNoteKind::NotData, lineNumber, 0, line);
                continue;
            }
            kinds.push_back(TLineKind::Data);
            ++rows;
            if (startRow == 0) {
                startRow = lineNumber;
                LineFields(line, -1, dateTime, work);
                // Fixes the width of the record. Fields beyond the limit are dropped from this and
                // later rows.
                fieldCount = std::min(static_cast<int>(work.Fields.size()), kMaxImportFields);
                for (int k = 0; k < fieldCount; ++k) {
                    const std::string_view f = work.Fields[static_cast<size_t>(k)];
                    record.Shape.DateTimeFields.push_back(dateTime.Matches(f));
                    // A guess at the text storage per cell, taken from the first data line: fields
                    // of up to 7 bytes count as 0, longer ones with their length.
                    poolBytes.push_back(f.size() > 7 ? f.size() : 0);
                }
            }
        }
    }
    if (startRow == 0) {
        throw EImportError(TImportErrorKind::NoDataLine, fileName, 0);
    }

    // Second pass: the rows.
    std::vector<TDataColumn*> targets;
    for (int m = 0; m <= fieldCount; ++m) {
        const size_t perCell = m == 0 ? 0 : poolBytes[static_cast<size_t>(m - 1)];
        // Column 0 holds the row number and field m goes to column m + 1. The pointers are kept
        // while more columns are added, so Columns must not move a column it has handed out.
        targets.push_back(&record.Columns.AddColumn());
        // Adds an eighth as reserve for longer cells: 19 bytes over 800 rows ask for 15200 + 1900
        // = 17100.
        targets.back()->Reserve(rows, perCell * rows + perCell * rows / 8);
    }
    targets[0]->ParamName = "No.";
    {
        TLineReader reader(text);
        std::string_view raw;
        size_t index = 0;
        size_t row = 0;
        // A 64-bit count has at most 20 digits, so the conversion below cannot run out of room.
        char number[24];
        while (reader.Next(raw)) {
            check(index, text.size() + reader.Position());
            // The index moves on for skipped lines too, and after this line it equals the 1-based
            // line number that the note below uses.
            if (kinds[index++] != TLineKind::Data) {
                continue;
            }
            LineFields(Trim(raw), fieldCount, dateTime, work);
            const int found = static_cast<int>(work.Fields.size());
            if (found != fieldCount) {
                AddNote(record.Report,
                        found < fieldCount ? TImportNoteKind::MissingCells
                                           : TImportNoteKind::ExtraFields,
                        static_cast<int>(index), found, {});
            }
            // Numbers the data rows from 1, without gaps for skipped lines, so it differs from the
            // line number in the file.
            auto end = std::to_chars(number, number + sizeof number, ++row).ptr;
            targets[0]->AppendCell(std::string_view(number, end - number));
            // Each row gets exactly fieldCount cells, which keeps the columns equally long. With 4
            // expected and 3 found, the fourth cell becomes "0"; with 5 found, the last field is
            // left out.
            for (int m = 0; m < fieldCount; ++m) {
                targets[static_cast<size_t>(m) + 1]->AppendCell(
                    m < found ? work.Fields[static_cast<size_t>(m)] : std::string_view("0"));
            }
        }
    }
    // The notes in line order (the field-count notes of the second pass come
    // after the first pass's).
    std::stable_sort(
        record.Report.Notes.begin(), record.Report.Notes.end(),
        [](const TImportNote& a, const TImportNote& b) { return a.LineNumber < b.LineNumber; });
    if (control) {
        control->Progress(total, total);
    }

    importrecord::FinishShape(record, rules, startRow, fieldCount);
    return record;
}

TImportedRecord ImportTextFile(const fs::path& fileName, const TImportRules& rules,
                               TImportControl* control) {
    struct stat st {};
    // Looks at the size first, so that an oversized file is refused before it is read into memory.
    // When stat fails, the read below deals with the file, and ImportTextBytes checks the size of
    // what was read.
    if (::stat(fileName.c_str(), &st) == 0 &&
        static_cast<uint64_t>(st.st_size) > kMaxImportFileBytes) {
        throw EImportError(TImportErrorKind::TooLarge, fileName, 0);
    }
    const std::string bytes = ReadFileBytes(fileName);
    return ImportTextBytes(bytes, fileName, rules, control);
}

void MatchImportTemplate(TImportTemplates& templates, TImportedRecord& record) {
    try {
        // The working template must exist before the search. Without a match record.Template is
        // left as it was.
        templates.CreateWorkingTemplate(record.Shape);
        const pugi::xml_node match = templates.FindMatchingTemplate();
        if (match) {
            record.Template = TImportTemplates::ReadTemplate(match);
        }
    } catch (const ETavixError& e) {
        AddNote(record.Report, TImportNoteKind::TemplateUnusable, 0, 0, e.what());
    }
}

TImportedRecord RunTextImport(const fs::path& fileName, const TImportRules& rules,
                              const fs::path& templatesFile, TImportControl* control) {
    // Stays outside the try block: EImportError is an ETavixError too, and inside it would be
    // noted as a template problem. A templates file that fails to load costs only the template,
    // and the record is still returned.
    TImportedRecord record = ImportTextFile(fileName, rules, control);
    TImportTemplates templates;
    try {
        templates.Load(templatesFile);
    } catch (const ETavixError& e) {
        AddNote(record.Report, TImportNoteKind::TemplateUnusable, 0, 0,
                std::string(e.what()) + " " + templatesFile.string());
        return record;
    }
    MatchImportTemplate(templates, record);
    return record;
}

} // namespace tavix
