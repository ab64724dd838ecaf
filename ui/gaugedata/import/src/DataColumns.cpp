/*
 * Stores table columns as packed cell texts, tells numbers and times apart by their text, and
 * turns a time column into elapsed hours. A cell is one 64-bit word that holds a short text itself
 * or points into the column's pool; bytes of replaced texts are counted until Compact drops them.
 * TDataColumns owns the columns and keeps row edits in step across them. ConvertTimeColumn builds
 * on both: FindTimeStart picks the first numeric cell, the parsers read it and the cells below,
 * and the result replaces the old cells only at the end. A view from Cell must not be used after
 * its column changes.
 */
#include "tavix/gaugedata/DataColumns.h"

#include "tavix/core/CivilDate.h"
#include "tavix/core/TextFile.h"
#include "tavix/core/TextUtils.h"

#include "TextScan.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tavix {

using textscan::IsDigit;
using textscan::Trim;
using textscan::Utf8Length;

// memcpy puts the first character at the word's lowest address, and the tag byte must sit at the
// highest. Only in little-endian order is that the top byte which Encode sets and Cell tests.
static_assert(std::endian::native == std::endian::little,
              "inline cells keep their text in the low bytes of the slot");

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): a Chinese caption of two
// characters and 6 bytes counts as 2. SaveToTextFile pads by this count, since padding by bytes
// would shift such columns.
size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

// ---- Reading dates and times ------------------------------------------------------------

// An unsigned decimal run starting at Pos; false when there is none or it has
// more than MaxDigits digits.
bool ReadUnsigned(std::string_view s, size_t& pos, int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        // A run that is too long fails instead of being cut. The limit also keeps value from
        // overflowing, as the callers here pass at most 4.
        if (++digits > maxDigits) {
            return false;
        }
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    return digits > 0;
}

// A time of day H:MM[:SS[.fff]] as seconds; false when the text is anything else
// or the time is not below 24 hours.
bool ParseClockSeconds(std::string_view s, double& seconds) {
    // For example "7:05:30.25" gives 7 * 3600 + 5 * 60 + 30 + 0.25 = 25530.25. The seconds
    // argument is written only on success.
    size_t pos = 0;
    int h = 0;
    int m = 0;
    int sec = 0;
    int digits = 0;
    if (!ReadUnsigned(s, pos, 2, h, digits) || pos >= s.size() || s[pos] != ':') {
        return false;
    }
    ++pos;
    if (!ReadUnsigned(s, pos, 2, m, digits)) {
        return false;
    }
    double fraction = 0;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadUnsigned(s, pos, 2, sec, digits)) {
            return false;
        }
        if (pos < s.size() && s[pos] == '.') {
            size_t start = ++pos;
            while (pos < s.size() && IsDigit(s[pos])) {
                ++pos;
            }
            if (pos == start) {
                return false;
            }
            double f = 0;
            // Reading starts one character back, at the point itself, so ".25" becomes 0.25
            // however many digits follow.
            std::from_chars(s.data() + start - 1, s.data() + pos, f);
            fraction = f;
        }
    }
    if (pos != s.size() || h > 23 || m > 59 || sec > 59) {
        return false;
    }
    seconds = h * 3600.0 + m * 60.0 + sec + fraction;
    return true;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A year-first date "Y-M-D" or "Y/M/D" with an optional time after blanks, as
// whole days and seconds of the day.
bool ParseDateTime(std::string_view text, int64_t& days, double& seconds) {
    // The first blank splits date from time, so the outer blanks have to go before the search. The
    // two separators are tested one by one and may differ, as in "2024-5/1".
    text = Trim(text);
    size_t blank = text.find(' ');
    std::string_view date = text.substr(0, blank);
    std::string_view time =
        blank == std::string_view::npos ? std::string_view() : Trim(text.substr(blank));
    size_t pos = 0;
    int y = 0;
    int m = 0;
    int d = 0;
    int yearDigits = 0;
    int digits = 0;
    if (!ReadUnsigned(date, pos, 4, y, yearDigits) || pos >= date.size() ||
        (date[pos] != '-' && date[pos] != '/')) {
        return false;
    }
    ++pos;
    if (!ReadUnsigned(date, pos, 2, m, digits) || pos >= date.size() ||
        (date[pos] != '-' && date[pos] != '/')) {
        return false;
    }
    ++pos;
    if (!ReadUnsigned(date, pos, 2, d, digits) || pos != date.size()) {
        return false;
    }
    // Only a year written with one or two digits gets a century: 49 becomes 2049 and 50 becomes
    // 1950, while "0050" has four digits and stays year 50. This must come before the day check,
    // which needs the full year for 29 February.
    if (yearDigits <= 2) {
        y += y < 50 ? 2000 : 1900;
    }
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDaysInMonth[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0)) {
        return false;
    }
    // A date without a time counts as midnight. When the time cannot be read, days is already set
    // although the result is false, so callers may use the outputs only on true.
    days = DaysFromCivil(y, m, d);
    seconds = 0;
    return time.empty() || ParseClockSeconds(time, seconds);
}

std::string RowError(int row, std::string_view cell) {
    // Rows are counted from 0 in the code and from 1 in the message.
    return "第 " + std::to_string(row + 1) + " 行的时间无法识别: " + std::string(cell);
}

} // namespace

// ---- Free functions -----------------------------------------------------------------------

int DateOrderOf(std::string_view unitName) {
    // The order codes are 1 for month first, 2 for day first and 0 for year first; any other unit
    // name also gives 0, and the date is then read as it stands.
    if (unitName == "mm-dd-yy") {
        return 1;
    }
    if (unitName == "dd-mm-yy") {
        return 2;
    }
    return 0;
}

// In ASCII the range from '+' to ':' holds + , - . / the ten digits and the colon, so dates and
// clock times pass as well as numbers.
bool IsNumericChar(char c) {
    return c == '\t' || c == ' ' || (c >= '+' && c <= ':');
}

// Tests characters, not values: "2024/05/01 10:30" passes although it is no number, which lets
// FirstNumericRow find the start of a time column too.
bool IsNumericText(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text == ":") {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsNumericChar(text[i])) {
            continue;
        }
        size_t marker = ExponentMarkerLength(text, i);
        if (marker == 0) {
            return false;
        }
        // The loop adds one itself, so the step here is one short of the marker's length.
        i += marker - 1;
    }
    return true;
}

// Texts that read as a number are ruled out first, so "1e-5" has no mark despite its minus. The
// search then starts after the first character, so a leading sign is no date separator; "8:30" is
// no number and has its colon behind the 8, so it counts as a time.
bool HasDateTimeMark(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    double number = 0;
    if (ParseCellNumber(text, number)) {
        return false;
    }
    static constexpr std::string_view kMarks[] = {":", "时", "分", "秒", "h", "m",
                                                  "s", "hh", "mm", "ss", "-", "/"};
    const size_t first = Utf8Length(static_cast<unsigned char>(text[0]));
    std::string_view rest = text.substr(std::min(first, text.size()));
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](std::string_view mark) { return rest.find(mark) != rest.npos; });
}

// Brings the year to the front for ParseDateTime: with order 1, "12/25/19 8:00" becomes "19/12/25
// 8:00". The text must come without leading blanks, because the first blank ends the date. With
// order 1 or 2 a blank is added even when no time follows; ParseDateTime trims it.
std::string ReorderDateText(std::string_view text, int dateOrder) {
    if (dateOrder != 1 && dateOrder != 2) {
        return std::string(text);
    }
    size_t blank = text.find(' ');
    std::string_view date = text.substr(0, blank);
    std::string_view time =
        blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    std::string reordered;
    if (dateOrder == 1) {
        size_t last = date.find_last_of("/-");
        if (last == std::string_view::npos) {
            reordered = date;
        } else {
            reordered.append(date.substr(last + 1));
            reordered.push_back(date[last]);
            reordered.append(date.substr(0, last));
        }
    } else {
        // Each separator stays with the component that followed it: the first
        // component comes last, without a separator, the others keep theirs in
        // front, so 25/12/19 gives 19/12/25.
        std::vector<std::string_view> parts;
        // The entry for the first component is a filler that is never written; it makes
        // separators[k] the character in front of parts[k].
        std::vector<char> separators{0};
        size_t start = 0;
        for (size_t i = 0; i < date.size(); ++i) {
            if (date[i] == '/' || date[i] == '-') {
                parts.push_back(date.substr(start, i - start));
                separators.push_back(date[i]);
                start = i + 1;
            }
        }
        parts.push_back(date.substr(start));
        for (size_t k = parts.size(); k-- > 0;) {
            reordered.append(parts[k]);
            if (k > 0) {
                reordered.push_back(separators[k]);
            }
        }
    }
    reordered.push_back(' ');
    reordered.append(time);
    return reordered;
}

// The trimming matters as much as the separator: ReorderDateText, which is called next, would take
// a leading blank for the end of the date.
void NormalizeDateSeparator(std::string& text) {
    text = std::string(Trim(text));
    std::replace(text.begin(), text.end(), '/', '-');
}

namespace {

// FormatGeneral into a buffer of 32 characters; the text's length.
size_t FormatGeneralTo(char* buffer, double x) {
    // Fifteen significant digits with sign, point and exponent need fewer than 32 characters. They
    // also hide binary rounding: 0.1 + 0.2 is written as 0.3. No terminating zero is written, so
    // callers must use the returned length.
    auto [end, ec] = std::to_chars(buffer, buffer + 32, x, std::chars_format::general, 15);
    return ec == std::errc() ? static_cast<size_t>(end - buffer) : 0;
}

} // namespace

std::string FormatGeneral(double x) {
    char buffer[32];
    return std::string(buffer, FormatGeneralTo(buffer, x));
}

// Reads a whole cell as a finite number, with a point or a single comma as decimal separator.
// Value may be overwritten even when the result is false.
bool ParseCellNumber(std::string_view text, double& value) {
    text = Trim(text);
    // from_chars takes no leading plus, so one is removed here; the check after it keeps "+-5"
    // from being read as -5.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec == std::errc() && ptr == end) {
        // from_chars also accepts "inf" and "nan", which are not cell numbers.
        return std::isfinite(value);
    }
    // One comma and no point: the comma is the decimal separator.
    if (ptr == end || *ptr != ',' || std::count(text.begin(), text.end(), ',') != 1 ||
        text.find('.') != text.npos) {
        return false;
    }
    // "3,5" is read as 3.5 and "1,234" as 1.234, never as a thousand; "1,234.5" has both signs and
    // was refused above.
    std::string comma(text);
    comma[static_cast<size_t>(ptr - text.data())] = '.';
    const char* commaEnd = comma.data() + comma.size();
    auto [ptr2, ec2] = std::from_chars(comma.data(), commaEnd, value, std::chars_format::general);
    return ec2 == std::errc() && ptr2 == commaEnd && std::isfinite(value);
}

// ---- TDataColumn -----------------------------------------------------------------------

uint64_t TDataColumn::Encode(std::string_view text, std::string& pool) {
    // A short text is copied into the low bytes, and the top byte gets 0x80 plus the length:
    // "12.5" has the tag 0x84. A longer text is appended to the pool, and the word keeps its
    // offset in the low kOffsetBits with the length above them. Bit 63 tells the two forms apart.
    uint64_t word = 0;
    if (text.size() <= kInlineBytes) {
        std::memcpy(&word, text.data(), text.size());
        word |= (uint64_t(0x80) | text.size()) << 56;
        return word;
    }
    // The length limit keeps bit 63 clear, as otherwise a pooled cell would be taken for an inline
    // one. Both limits are checked before the pool is touched.
    if (text.size() >= (uint64_t(1) << (63 - kOffsetBits)) || pool.size() > kOffsetMask) {
        throw std::length_error("cell text too long for the column store");
    }
    word = pool.size() | (uint64_t(text.size()) << kOffsetBits);
    pool.append(text);
    return word;
}

std::string_view TDataColumn::Cell(int row) const {
    CheckRow(row);
    // This has to be a reference: the view of an inline cell points into the word itself, and a
    // local copy would be gone on return.
    const uint64_t& word = Cells_[static_cast<size_t>(row)];
    const auto tag = static_cast<unsigned char>(word >> 56);
    if (tag & 0x80) {
        return {reinterpret_cast<const char*>(&word), static_cast<size_t>(tag & 0x7F)};
    }
    return {Pool_.data() + (word & kOffsetMask), static_cast<size_t>(word >> kOffsetBits)};
}

void TDataColumn::CheckRow(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= Cells_.size()) {
        throw std::out_of_range("row " + std::to_string(row) + " outside the column's " +
                                std::to_string(Cells_.size()) + " cells");
    }
}

void TDataColumn::SetCell(int row, std::string_view text) {
    CheckRow(row);
    uint64_t& word = Cells_[static_cast<size_t>(row)];
    // The old text stays in the pool, and only its length is noted as garbage. An inline cell owns
    // no pool bytes.
    if (!(word >> 63)) {
        Garbage_ += word >> kOffsetBits;
    }
    if (text.size() > kInlineBytes && text.data() >= Pool_.data() &&
        text.data() < Pool_.data() + Pool_.size()) {
        // The text lives in the pool that may move while it grows.
        const std::string copy(text);
        word = Encode(copy, Pool_);
    } else {
        word = Encode(text, Pool_);
    }
    // Compacting copies the live texts, so it waits until more than 1 MiB and more than half of
    // the pool is garbage: with 1.5 MiB of garbage a pool of 2 MiB is compacted, one of 4 MiB is
    // not.
    if (Garbage_ > (size_t(1) << 20) && Garbage_ > Pool_.size() / 2) {
        Compact();
    }
}

// Copies the live texts into a new pool in row order and rewrites each pooled word with its new
// offset. Inline words stay as they are.
void TDataColumn::Compact() {
    std::string pool;
    pool.reserve(Pool_.size() - Garbage_);
    for (uint64_t& word : Cells_) {
        if (!(word >> 63)) {
            const size_t length = word >> kOffsetBits;
            const size_t offset = word & kOffsetMask;
            word = pool.size() | (uint64_t(length) << kOffsetBits);
            pool.append(Pool_, offset, length);
        }
    }
    Pool_.swap(pool);
    Garbage_ = 0;
}

void TDataColumn::AppendCell(std::string_view text) {
    Cells_.push_back(Encode(text, Pool_));
}

void TDataColumn::SetCount(int count) {
    if (count < 0) {
        throw std::out_of_range("negative cell count");
    }
    if (static_cast<size_t>(count) < Cells_.size()) {
        for (size_t i = static_cast<size_t>(count); i < Cells_.size(); ++i) {
            if (!(Cells_[i] >> 63)) {
                Garbage_ += Cells_[i] >> kOffsetBits;
            }
        }
    }
    // New cells get the inline tag with length 0, the empty text. A zero word would instead read
    // as a pooled text of length 0.
    Cells_.resize(static_cast<size_t>(count), uint64_t(0x80) << 56);
}

void TDataColumn::Clear() {
    Cells_.clear();
    Pool_.clear();
    Garbage_ = 0;
}

// Position counts from 1, unlike the rows of Cell and SetCell; 0 becomes row -1 and is refused by
// CheckRow.
void TDataColumn::DeleteCell(int position) {
    CheckRow(position - 1);
    const auto at = Cells_.begin() + (position - 1);
    if (!(*at >> 63)) {
        Garbage_ += *at >> kOffsetBits;
    }
    Cells_.erase(at);
}

// Position counts from 1, and count + 1 appends. The new cell holds "0", not an empty text as in
// SetCount.
void TDataColumn::InsertCell(int position) {
    if (position < 1 || static_cast<size_t>(position) > Cells_.size() + 1) {
        throw std::out_of_range("insert position " + std::to_string(position) +
                                " outside the column's " + std::to_string(Cells_.size()) +
                                " cells");
    }
    Cells_.insert(Cells_.begin() + (position - 1), Encode("0", Pool_));
}

void TDataColumn::Reserve(size_t cells, size_t poolBytes) {
    Cells_.reserve(cells);
    Pool_.reserve(poolBytes);
}

// Counts what is reserved, including unused capacity and garbage in the pool, but not the column's
// names.
size_t TDataColumn::MemoryBytes() const {
    return Cells_.capacity() * sizeof(uint64_t) + Pool_.capacity();
}

// ---- TDataColumns ----------------------------------------------------------------------

TDataColumns::TDataColumns(const TDataColumns& other) {
    // Each column is copied in full, so the two lists share no cells. Pooled words hold offsets,
    // not pointers, and stay valid beside the copied pool.
    Columns_.reserve(other.Columns_.size());
    for (const auto& column : other.Columns_) {
        Columns_.push_back(std::make_unique<TDataColumn>(*column));
    }
}

TDataColumns& TDataColumns::operator=(const TDataColumns& other) {
    if (this != &other) {
        // The copy is made first and then swapped in, so a failed allocation leaves this list as
        // it was. References to the former columns end here.
        TDataColumns copy(other);
        Columns_.swap(copy.Columns_);
    }
    return *this;
}

int TDataColumns::Add(std::unique_ptr<TDataColumn> column) {
    if (!column) {
        throw std::invalid_argument("no column to add");
    }
    Columns_.push_back(std::move(column));
    return GetCount() - 1;
}

TDataColumn& TDataColumns::AddColumn() {
    Columns_.push_back(std::make_unique<TDataColumn>());
    // The list holds pointers, so this reference stays valid while further columns are added,
    // until the column itself is removed.
    return *Columns_.back();
}

TDataColumn& TDataColumns::GetColumn(int index) {
    // A negative index turns into a huge unsigned one, which at() refuses with std::out_of_range.
    return *Columns_.at(static_cast<size_t>(index));
}

const TDataColumn& TDataColumns::GetColumn(int index) const {
    return *Columns_.at(static_cast<size_t>(index));
}

void TDataColumns::DeleteColumn(int index) {
    if (index < 0 || index >= GetCount()) {
        throw std::out_of_range("column " + std::to_string(index) + " outside the list");
    }
    Columns_.erase(Columns_.begin() + index);
}

int TDataColumns::GetRowCount() const {
    // Column 0 gives the row count for the whole list. With fewer than two columns there are no
    // rows, and DeleteRow and InsertRow then do nothing.
    return Columns_.size() >= 2 ? Columns_[0]->GetCount() : 0;
}

void TDataColumns::DeleteRow(int position) {
    if (GetRowCount() == 0) {
        return;
    }
    // All columns are checked before the first is changed, so a position that one of them lacks
    // cannot leave the columns with shifted rows.
    for (const auto& column : Columns_) {
        column->CheckRow(position - 1);
    }
    for (const auto& column : Columns_) {
        column->DeleteCell(position);
    }
}

void TDataColumns::InsertRow(int position) {
    if (GetRowCount() == 0) {
        return;
    }
    for (const auto& column : Columns_) {
        if (position < 1 || position > column->GetCount() + 1) {
            throw std::out_of_range("insert position " + std::to_string(position) +
                                    " outside the columns");
        }
    }
    for (const auto& column : Columns_) {
        column->InsertCell(position);
    }
}

bool TDataColumns::HasTimeColumn() const {
    return Columns_.size() >= 2 &&
           std::any_of(Columns_.begin(), Columns_.end(), [](const auto& c) { return c->IsTime; });
}

int TDataColumns::CountTimeColumns() const {
    return static_cast<int>(
        std::count_if(Columns_.begin(), Columns_.end(), [](const auto& c) { return c->IsTime; }));
}

int TDataColumns::TimeColumnIndex() const {
    // The search starts at column 1, so -1 can be returned although HasTimeColumn, which also
    // looks at column 0, says true.
    for (size_t i = 1; Columns_.size() > 1 && i < Columns_.size(); ++i) {
        if (Columns_[i]->IsTime) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TDataColumns::CountDataColumns() const {
    int count = 0;
    for (size_t i = 1; i < Columns_.size(); ++i) {
        count += !Columns_[i]->NotUsed && !Columns_[i]->IsTime;
    }
    return count;
}

bool TDataColumns::IsNumericCell(int row, int column) const {
    return IsNumericText(GetColumn(column).Cell(row));
}

// Text is set only when a row is found; with -1 it keeps its old content.
int TDataColumns::FirstNumericRow(int column, std::string& text) const {
    const TDataColumn& c = GetColumn(column);
    for (int row = 0; row < c.GetCount(); ++row) {
        if (IsNumericText(c.Cell(row))) {
            text = c.Cell(row);
            return row;
        }
    }
    return -1;
}

// Row and text are filled even when the result is false, because the numeric cell is looked up
// before the time flag and the marks are tested.
bool TDataColumns::FindTimeStart(int column, int& row, std::string& text) const {
    row = FirstNumericRow(column, text);
    return row >= 0 && GetColumn(column).IsTime && HasDateTimeMark(text);
}

// Replaces dates or clock times by hours since the first numeric cell: "2024-05-01 08:00" and
// "2024-05-01 09:30" become "0.0" and "1.5". Rows above the start are kept. A second call changes
// nothing, as the start cell "0.0" has no time mark.
void TDataColumns::ConvertTimeColumn(int column) {
    int start = -1;
    std::string first;
    if (!FindTimeStart(column, start, first)) {
        return;
    }
    TDataColumn& c = GetColumn(column);
    const int order = DateOrderOf(c.UnitName);
    // Searching from the second character keeps a leading minus from being taken for a date
    // separator.
    auto markAfterFirst = [&](std::string_view chars) {
        return first.size() > 1 && first.find_first_of(chars, 1) != std::string::npos;
    };
    // The converted cells go into a new set that replaces the old one only when
    // every cell could be read.
    TDataColumn converted;
    converted.Reserve(static_cast<size_t>(c.GetCount()), static_cast<size_t>(c.GetCount()) * 18);
    for (int row = 0; row < start; ++row) {
        converted.AppendCell(c.Cell(row));
    }
    converted.AppendCell("0.0");
    if (markAfterFirst("/-")) {
        std::string text = first;
        NormalizeDateSeparator(text);
        int64_t startDays = 0;
        double startSeconds = 0;
        if (!ParseDateTime(ReorderDateText(text, order), startDays, startSeconds)) {
            throw ETimeConvertError(start, RowError(start, first));
        }
        std::string cell;
        for (int row = start + 1; row < c.GetCount(); ++row) {
            // Year-first dates are read as they stand (both separators, blanks
            // around); the others are reordered first.
            std::string_view text = c.Cell(row);
            if (order != 0) {
                cell = text;
                NormalizeDateSeparator(cell);
                cell = ReorderDateText(cell, order);
                text = cell;
            }
            int64_t days = 0;
            double seconds = 0;
            if (!ParseDateTime(text, days, seconds)) {
                // The message quotes the cell as stored, since text may already be the reordered
                // form.
                throw ETimeConvertError(row, RowError(row, c.Cell(row)));
            }
            // Whole days and seconds apart first, so a short span late in a day
            // keeps its digits.
            const double hours =
                (static_cast<double>(days - startDays) * 86400.0 + (seconds - startSeconds)) /
                3600.0;
            char out[32];
            converted.AppendCell(std::string_view(out, FormatGeneralTo(out, hours)));
        }
    } else {
        double previous = 0;
        // A start cell such as "24:30" that is no time of day leaves the column unchanged without
        // an error; an unreadable cell further down throws.
        if (!markAfterFirst(":") || !ParseClockSeconds(Trim(first), previous)) {
            return;
        }
        const double startHours = previous / 3600.0;
        int days = 0;
        for (int row = start + 1; row < c.GetCount(); ++row) {
            double seconds = 0;
            if (!ParseClockSeconds(Trim(c.Cell(row)), seconds)) {
                throw ETimeConvertError(row, RowError(row, c.Cell(row)));
            }
            // A clock time smaller than the one before means midnight has passed: after 23:30, a
            // 0:30 gives 0.5 + 24 - 23.5 = 1 hour. Equal times add no day.
            days += seconds < previous;
            previous = seconds;
            char out[32];
            converted.AppendCell(std::string_view(
                out, FormatGeneralTo(out, seconds / 3600.0 + 24.0 * days - startHours)));
        }
    }
    // Only the cells and their pool are exchanged; name, unit and flags stay. The new pool was
    // filled by appending alone and so has no garbage.
    c.Cells_.swap(converted.Cells_);
    c.Pool_.swap(converted.Pool_);
    c.Garbage_ = 0;
}

void TDataColumns::SaveToTextFile(const std::filesystem::path& fileName, int firstColumn,
                                  int firstRow, int lastRow) const {
    const int columns = GetCount();
    const int fc = std::clamp(firstColumn, 0, std::max(columns - 1, 0));
    // A last row just before the first gives 0 lines, and only the names are written; a smaller
    // one leaves the file empty.
    const int lines = lastRow - firstRow + 1;
    std::string out;
    if (lines >= 0 && columns > 0) {
        for (int c = fc; c < columns; ++c) {
            if (firstRow < 0 || lastRow >= GetColumn(c).GetCount()) {
                throw std::out_of_range("rows " + std::to_string(firstRow) + ".." +
                                        std::to_string(lastRow) + " outside the columns");
            }
        }
        std::string line;
        auto writeLine = [&](auto entryOf) {
            line.clear();
            for (int c = fc; c < columns; ++c) {
                const std::string_view entry = entryOf(c);
                line.append(entry);
                if (c + 1 < columns) {
                    const size_t width = CharacterCount(entry);
                    // Entries are padded to 15 characters, and longer ones still get one blank so
                    // that neighbours do not run together.
                    line.append(width < 15 ? 15 - width : 1, ' ');
                }
            }
            out.append(Trim(line));
            out.push_back('\n');
        };
        writeLine([&](int c) { return std::string_view(GetColumn(c).ParamName); });
        for (int i = 0; i < lines; ++i) {
            writeLine([&](int c) { return GetColumn(c).Cell(firstRow + i); });
        }
    }
    // The text is complete before the file is touched, so a bad row range throws without changing
    // an existing file.
    WriteFileAtomic(fileName, out);
}

} // namespace tavix
