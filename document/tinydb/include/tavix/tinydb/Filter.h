#pragma once
// Filter expressions: the text of a cursor's Filter, a boolean expression over
// the fields of the current row, constants and a few functions. TFilterParser
// turns the text into a tree, checks its types while building it (every error
// surfaces while parsing) and evaluates it for each row. Also the fixed-format
// date and time readers and the LIKE matcher the expressions use.
//
// Texts are compared in the engine's one collation (the stored GB18030 bytes,
// ASCII letters folded when case is ignored), the same one the indexes use.
// Filter texts are UTF-8. A value taken from data belongs in a quoted constant:
// QuoteFilterText doubles its quotes, and foNoPartialCompare keeps a "*" in it
// from acting as a wildcard.

#include "tavix/tinydb/Format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

// ---- Filter options ----------------------------------------------------------------------------
enum TFilterOption : uint8_t {
    foCaseInsensitive = 1,
    foNoPartialCompare = 2,
};
using TFilterOptions = uint8_t;

// The text as a quoted filter constant: 'text' with every quote doubled.
std::string QuoteFilterText(std::string_view utf8);

// ---- Dates and times as text (fixed formats) ---------------------------------------------------
// Native forms: a date is a day number (0001-01-01 = 1), a time milliseconds since
// midnight, a date-time milliseconds since 0001-01-01 00:00 (day number x 86,400,000
// + time).
inline constexpr int64_t kMSecsPerDay = 86400000;
// Day number of 1899-12-30, the day 0 of the desktop date-time scale.
inline constexpr int32_t kDateDelta = 693594;

// Scanners over text from position pos, each skipping spaces first. ScanNumber
// takes digits while the value is below 1,000 (at most four).
bool ScanNumber(std::string_view s, size_t& pos, int& value, int& digits);
// month/day/year; a year of at most two digits is completed with a 50-year window.
bool ScanDate(std::string_view s, size_t& pos, int32_t& dayNumber);
// [AM|PM] h[:m[:s[.ms]]] [AM|PM]; trailing spaces skipped.
bool ScanTime(std::string_view s, size_t& pos, int32_t& msecs);
bool TextToDate(std::string_view s, int32_t& dayNumber);
bool TextToTime(std::string_view s, int32_t& msecs);
bool TextToDateTime(std::string_view s, double& nativeMsecs);
// The system's own forms, as FieldValueText writes them: yyyy-mm-dd, hh:mm[:ss[.zzz]],
// and yyyy-mm-dd hh:mm[:ss[.zzz]].
bool IsoTextToDate(std::string_view s, int32_t& dayNumber);
bool IsoTextToTime(std::string_view s, int32_t& msecs);
bool IsoTextToDateTime(std::string_view s, double& nativeMsecs);
// The current local date and time in native form.
double NowNativeDateTime();

// LIKE over stored (GB18030) texts, character by character: "%" any run of
// characters, "_" one character; ASCII letters compared ignoring case unless
// caseSensitive. The work is bounded (memoised), so no pattern can hang it.
bool MatchLikePattern(std::string_view text, std::string_view pattern, bool caseSensitive);

// Bytes of the GB18030 character starting at s[i] (1, 2 or 4; 1 for a broken tail).
size_t GbCharSize(std::string_view s, size_t i);

// ---- The expression tree -----------------------------------------------------------------------
// What the parser needs of the rows it filters.
class TFilterSource {
public:
    virtual ~TFilterSource() = default;
    // Field number and type of the named field (letter case ignored); false when
    // there is none.
    virtual bool FindFilterField(std::string_view name, int& fieldNo, uint8_t& fieldType) = 0;
    // The field's value in the row being evaluated, in native form: the slot bytes,
    // or a blob field's bytes.
    virtual std::string_view FilterFieldValue(int fieldNo) = 0;
};

enum TExprNodeKind { enField = 0, enConst = 1, enFunc = 2, enOperator = 3 };

enum TExprOperator {
    toNone = 0,
    toEQ = 3,
    toNE = 4,
    toGT = 5,
    toLT = 6,
    toGE = 7,
    toLE = 8,
    toNOT = 9,
    toAND = 10,
    toOR = 11,
    toADD = 12,
    toSUB = 13,
    toMUL = 14,
    toDIV = 15,
    toLIKE = 17,
    toIN = 18,
};

// A node's value: integers, Booleans, dates and times in I; floats and date-times
// in F; texts (stored bytes) in S.
struct TExprValue {
    int64_t I = 0;
    double F = 0;
    std::string S;
};

struct TExprNode {
    TExprNodeKind Kind = enConst;
    TExprOperator Operator = toNone;
    int Function = 0; // 1 UPPER ... 13 GETDATE
    std::string Name;
    uint8_t DataType = ftUnknown;
    TExprNode* Left = nullptr;
    TExprNode* Right = nullptr;
    std::vector<TExprNode*> Args; // function arguments, or the items of IN
    int FieldNo = -1;
    int PartialLength = -1; // text constants: characters before the first "*"
    TExprValue Value;
};

class TFilterParser {
public:
    explicit TFilterParser(TFilterSource* source = nullptr) : Source_(source) {}
    void SetSource(TFilterSource* source) { Source_ = source; }

    // Parses the text into a new tree; raises EDatabaseError with the parser's
    // messages. A failed parse leaves no tree.
    void Parse(std::string_view text);
    bool Parsed() const { return Root_ != nullptr; }
    void Clear();
    // Evaluates the tree for the source's current row.
    bool Evaluate(TFilterOptions options);
    const TExprNode* Root() const { return Root_; }

private:
    TFilterSource* Source_;
    std::vector<std::unique_ptr<TExprNode>> Nodes_;
    TExprNode* Root_ = nullptr;
    TFilterOptions Options_ = 0;

    friend class TFilterBuilder;
    void Eval(TExprNode* n);
    void EvalOperator(TExprNode* n);
};

} // namespace tavix::tinydb
