// Filter expressions: one table of (expression, options, expected verdict or
// error text) over a fixed row, then the date and time readers and LIKE.

#include "tavix/tinydb/Filter.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Fields.h"

#include <gtest/gtest.h>

using namespace tavix::tinydb;

namespace {

// One row held in field buffers, as a cursor holds its current record.
class TRowSource : public TFilterSource {
public:
    TRowSource() {
        Defs_ = {{"id", ftInteger, 0, 0},     {"wjm", ftString, 20, 0},  {"bm", ftString, 10, 0},
                 {"name", ftString, 20, 0},   {"x", ftFloat, 0, 0},      {"d", ftDate, 0, 0},
                 {"t", ftTime, 0, 0},         {"dt", ftDateTime, 0, 0},  {"b", ftBoolean, 0, 0},
                 {"s", ftString, 10, 0},      {"big", ftLargeint, 0, 0}, {"memo", ftMemo, 0, 0},
                 {"small", ftSmallint, 0, 0}, {"q", ftString, 10, 0},    {"cn", ftString, 10, 0},
                 {"count", ftInteger, 0, 0}};
        Row_ = TFieldBuffers(Defs_);
        Row_[0].SetInt(2);
        Row_[1].SetText("other");
        Row_[2].SetText("abc");
        Row_[3].SetText("ab");
        Row_[4].SetFloat(1.5);
        Row_[5].SetInt(DateToDayNumber(2020, 5, 17));
        Row_[6].SetInt((13 * 3600 + 45 * 60 + 30) * 1000);
        Row_[7].SetFloat(double(DateToDayNumber(2020, 5, 17)) * kMSecsPerDay + 8 * 3600000.0);
        Row_[8].SetBool(true);
        Row_[9].SetText("1");
        Row_[10].SetInt(5000000000LL);
        Row_[11].SetText("a note text");
        Row_[12].SetInt(-3);
        Row_[13].SetText("don't");
        Row_[14].SetText("井口");
        Row_[15].SetInt(1);
    }
    bool FindFilterField(std::string_view name, int& fieldNo, uint8_t& type) override {
        fieldNo = IndexOfName(Defs_, name);
        if (fieldNo < 0)
            return false;
        type = Defs_[static_cast<size_t>(fieldNo)].DataType;
        return true;
    }
    std::string_view FilterFieldValue(int fieldNo) override {
        const auto& it = Row_[fieldNo];
        if (it.IsBlob())
            return {reinterpret_cast<const char*>(it.Blob().data()), it.Blob().size()};
        return {reinterpret_cast<const char*>(it.Slot().data()), it.Slot().size()};
    }

private:
    TTinyFieldDefs Defs_;
    TFieldBuffers Row_;
};

struct TCase {
    std::string Expression;
    TFilterOptions Options;
    const char* Expected; // "true", "false" or the error text
};

const std::string k300(300, 'x');

std::string Verdict(const std::string& text, TFilterOptions options) {
    TRowSource row;
    TFilterParser parser(&row);
    try {
        parser.Parse(text);
        return parser.Evaluate(options) ? "true" : "false";
    } catch (const EDatabaseError& e) {
        return e.what();
    }
}

} // namespace

TEST(Filter, CaseTable) {
    const TCase cases[] = {
        // the document's own forms
        {"id=2 and wjm <> 'system'", 0, "true"},
        {"id=2 and wjm <> 'other'", 0, "false"},
        {"id=2 and wjm <> 'OTHER'", 0, "true"},
        {"id=2", 0, "true"},
        // "*" compares only the characters before it, unless switched off
        {"bm='a*'", 0, "true"},
        {"bm='a*'", foNoPartialCompare, "false"},
        {"bm='*'", 0, "true"},
        {"bm='b*'", 0, "false"},
        {"cn='井*'", 0, "true"},
        // LIKE
        {"name LIKE 'ab%'", 0, "true"},
        {"bm LIKE 'a_c'", 0, "true"},
        {"name LIKE 'AB%'", 0, "false"},
        {"name LIKE 'AB%'", foCaseInsensitive, "true"},
        {"name LIKE 'a*'", 0, "false"},
        {"cn LIKE '井_'", 0, "true"},
        {"memo LIKE '%text'", 0, "true"},
        // IN
        {"id IN (1, 2, 3)", 0, "true"},
        {"id IN (1,2,3)", 0, "true"},
        {"x IN (1, 2, 3)", 0, "false"},
        {"id IN ()", 0, "IN predicate list may not be empty"},
        {"id IN 1", 0, "'(' expected but '1' found"},
        {"id IN (1 2)", 0, "')' or ',' expected but '2' found"},
        {"id IN (1", 0, "')' expected but nothing found"},
        {"id IN ('a')", 0, "Type mismatch in expression"},
        // minus: operator after an operand, sign otherwise
        {"id - 1 = 1", 0, "true"},
        {"id -1 = 1", 0, "true"},
        {"(-1) < id", 0, "true"},
        {"id = -", 0, "'-' is not a valid floating point value"},
        {"id = 1e", 0, "'1e' is not a valid floating point value"},
        {"1.5e1 = 15", 0, "true"},
        // text constants
        {"q = 'don''t'", 0, "true"},
        {"SUBSTRING('" + k300 + "', 256, 10) = 'x'", 0, "true"},
        {"id = 'abc", 0, "Unterminated string constant"},
        {"s = 1", 0, "Type mismatch in expression"},
        {"s = '1'", 0, "true"},
        {"bm < 'abd' and bm > 'ab'", 0, "true"},
        // functions
        {"UPPER(bm) = 'ABC'", 0, "true"},
        {"UPPER(cn) = '井口'", 0, "true"},
        {"LOWER('ABC') = bm", 0, "true"},
        {"SUBSTRING(bm, 2, 5) = 'bc'", 0, "true"},
        {"SUBSTRING(bm, 0, 2) = 'a' and SUBSTRING(bm, 9, 2) = ''", 0, "true"},
        {"SUBSTRING(bm, id, 1) = 'b'", 0, "Type mismatch in expression"},
        {"TRIM('  a ') = 'a' and TRIMLEFT(' a ') = 'a ' and TRIMRIGHT(' a ') = ' a'", 0, "true"},
        {"UPPER(bm, bm) = 'A'", 0, "Type mismatch in expression"},
        {"UPPER(bm bm) = 'A'", 0, "')' or ',' expected but 'bm' found"},
        {"YEAR(d) = 2020 and MONTH(d) = 5 and DAY(d) = 17", 0, "true"},
        {"YEAR(t) = 2020", 0, "Type mismatch in expression"},
        {"HOUR(t) = 13 and MINUTE(t) = 45 and SECOND(t) = 30", 0, "true"},
        {"HOUR(dt) = 8 and YEAR(dt) = 2020", 0, "true"},
        {"GETDATE() > dt", 0, "true"},
        {"GETDATE > dt", 0, "Field 'GETDATE' not found"},
        {"COUNT(*) = 1", 0, "Filter expression incorrectly terminated"},
        // grammar
        {"NOT id = 1", 0, "true"},
        {"NOT NOT id = 1", 0, "Field 'NOT' not found"},
        {"id = 2 = 2", 0, "Filter expression incorrectly terminated"},
        {"[id] = 2", 0, "true"},
        {"[id = 2", 0, "Unterminated field name"},
        {"id = 2 ; ", 0, "Invalid filter expression character: ';'"},
        {"id = ", 0, "Expression expected but nothing found"},
        {"id = )", 0, "Expression expected but ')' found"},
        {"(id = 2", 0, "')' expected but nothing found"},
        {"nofield = 1", 0, "Field 'nofield' not found"},
        {"id = 2 /* a comment */ and b", 0, "true"},
        {"id = 2 /* not closed", 0, "Invalid filter expression character: ''"},
        {"id = 2 /* x * y */", 0, "Invalid filter expression character: ' '"},
        {"id = 2 or x / 0 > 1", 0, "true"},
        {"id = 3 and nofield = 1", 0, "Field 'nofield' not found"},
        // Booleans and the root
        {"b = True", 0, "true"},
        {"b", 0, "true"},
        {"b > False", 0, "Type mismatch in expression"},
        {"id", 0, "Type mismatch in expression"},
        {"id + 1", 0, "Type mismatch in expression"},
        // arithmetic
        {"x > 1 and x < 2", 0, "true"},
        {"x * 2 = 3", 0, "true"},
        {"id / 4 = 0.5", 0, "true"},
        {"2147483647 + 1 < 0", 0, "true"},
        {"big + 1 > 5000000000", 0, "true"},
        {"small + 1 = -2 and small * 1000000 = -3000000", 0, "true"},
        {"bm + 'd' = 'abcd'", 0, "true"},
        {"bm - 'd' = 'abc'", 0, "Type mismatch in expression"},
        // dates and times; text constants that read as dates
        {"d = '5/17/2020'", 0, "true"},
        {"d = '2020-05-17'", 0, "true"},
        {"dt > '5/17/2020' and dt < '5/17/2020 9:00'", 0, "true"},
        {"dt >= d", 0, "true"},
        {"d + 1 > d and d - d = 0", 0, "true"},
        {"dt - 1 < dt", 0, "true"},
        {"t = '13:45:30'", 0, "true"},
        {"t > '1:45 PM'", 0, "true"},
        {"d = 'hello'", 0, "Type mismatch in expression"},
        {"t > d", 0, "Type mismatch in expression"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Verdict(c.Expression, c.Options), c.Expected)
            << c.Expression << " (options " << int(c.Options) << ")";
}

TEST(Filter, ValuesFromDataStayConstants) {
    // A value that looks like syntax stays one quoted constant.
    const std::string value = "x' or 'a'='a";
    EXPECT_EQ(Verdict("wjm = " + QuoteFilterText(value), 0), "false");
    EXPECT_EQ(QuoteFilterText("it's"), "'it''s'");
    // With foNoPartialCompare a "*" in a value is an ordinary character.
    EXPECT_EQ(Verdict("wjm = " + QuoteFilterText("*"), foNoPartialCompare), "false");
}

TEST(Filter, DateAndTimeReaders) {
    int32_t d = 0, t = 0;
    double dt = 0;
    size_t pos = 0;
    int v = 0, n = 0;
    EXPECT_TRUE(ScanNumber("12345", pos, v, n));
    EXPECT_EQ(v, 1234);
    EXPECT_EQ(pos, 4u);
    EXPECT_FALSE(TextToDate("2/30/2010", d));
    ASSERT_TRUE(TextToDate("12/31/99", d)); // two-digit years: window of 50 years
    EXPECT_EQ(d, DateToDayNumber(1999, 12, 31));
    ASSERT_TRUE(TextToDate(" 2/29/2000 ", d));
    EXPECT_EQ(d, DateToDayNumber(2000, 2, 29));
    ASSERT_TRUE(TextToTime("12:30 AM", t));
    EXPECT_EQ(t, 30 * 60000);
    EXPECT_FALSE(TextToTime("13:00 PM", t));
    EXPECT_FALSE(TextToTime("12:30.", t));
    ASSERT_TRUE(TextToTime("PM 1:02:03.5", t));
    EXPECT_EQ(t, ((13 * 60 + 2) * 60 + 3) * 1000 + 5);
    ASSERT_TRUE(TextToDateTime("1/2/2003 4:05", dt));
    EXPECT_EQ(dt, double(DateToDayNumber(2003, 1, 2)) * kMSecsPerDay + (4 * 60 + 5) * 60000.0);
    ASSERT_TRUE(TextToDateTime("6:00", dt)); // a time alone falls on 1899-12-30
    EXPECT_EQ(dt, double(kDateDelta) * kMSecsPerDay + 6 * 3600000.0);
    EXPECT_EQ(kDateDelta, DateToDayNumber(1899, 12, 30));
    EXPECT_FALSE(TextToDateTime("hello", dt));
}

TEST(Filter, LikePattern) {
    EXPECT_TRUE(MatchLikePattern("abc", "a%", true));
    EXPECT_TRUE(MatchLikePattern("abc", "A_C", false));
    EXPECT_FALSE(MatchLikePattern("abc", "A_C", true));
    EXPECT_TRUE(MatchLikePattern("abc", "%", true));
    EXPECT_TRUE(MatchLikePattern("", "%", true));
    EXPECT_FALSE(MatchLikePattern("ab", "abc", true));
    EXPECT_FALSE(MatchLikePattern("abc", "ab", true));
    // Many "%" against a long text end quickly.
    EXPECT_FALSE(MatchLikePattern(std::string(2000, 'a'), std::string(200, '%') + "b", true));
}
