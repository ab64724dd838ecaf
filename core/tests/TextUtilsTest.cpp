#include "tavix/core/TextUtils.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(TextUtils, SplitString) {
    struct TCase {
        const char* Separator;
        const char* Text;
        TaryString Parts;
    };
    const TCase cases[] = {
        {",", "a,b,c", {"a", "b", "c"}},
        {",", "a,,b", {"a", "", "b"}},
        {",", "a,b,", {"a", "b"}}, // no trailing empty piece
        {",", ",a", {"", "a"}},    // a leading one
        {",", "", {""}},
        {",", ",", {""}},
        {",", ",,", {"", ""}},
        {",", "abc", {"abc"}},
        {", ", "a, b", {"a, b"}}, // a two-character separator never matches
        {"", "abc", {"abc"}},
        {"|", "1|2|3|", {"1", "2", "3"}},
        {"，", "甲，乙，", {"甲", "乙"}}, // one character of three bytes
        {"\xBC", "，x", {"，x"}},         // a lone trail byte is no character
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Separator + "\" in \"" + c.Text + "\"");
        TaryString parts{"left over"};
        SplitString(c.Separator, c.Text, parts);
        EXPECT_EQ(parts, c.Parts);
    }
}

TEST(TextUtils, IsNumericDataLine) {
    const TaryString none;
    const TaryString punctuation{"-", ":", " ", "."};
    const TaryString letterS{"s"};
    struct TCase {
        const char* Line;
        const TaryString* Remove;
        bool Expected;
    };
    const TCase cases[] = {
        {"12345", &none, true},
        {"12 345", &none, false},
        {"123s", &none, false}, // "s" passes the letter test but is no digit
        {"   ", &none, false},
        {"", &none, false},
        {"\t12\t34\r\n", &none, true}, // ends trimmed, inner tabs removed
        {"2019-05-01 10:20:30 25.3", &punctuation, true},
        {"2019-05-01 abc", &punctuation, false},
        {"1e5", &punctuation, true}, // exponents inside numbers are data
        {"0.5 1.5E-3 2.e+4", &punctuation, true},
        {"1e", &punctuation, false},    // no exponent digits: a letter
        {"e5 10", &punctuation, false}, // no digit before: a letter
        {"1.5E-3", &none, false},       // the "." stays unless it is removed
        {"5S", &letterS, true},         // removal ignores letter case
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(IsNumericDataLine(c.Line, *c.Remove), c.Expected);
    }
}

TEST(TextUtils, IsHeaderLine) {
    const TaryString time{"时间", "Time"};
    const TaryString pressure{"压力", "Pressure"};
    EXPECT_TRUE(IsHeaderLine("time(h)\tPRESSURE(MPa)", time, pressure));
    EXPECT_TRUE(IsHeaderLine("时间 压力", time, pressure));
    EXPECT_FALSE(IsHeaderLine("Time only", time, pressure));
    EXPECT_FALSE(IsHeaderLine("压力", time, pressure));
}

TEST(TextUtils, IndexLetter) {
    EXPECT_EQ(IndexLetter(0), "A");
    EXPECT_EQ(IndexLetter(3), "D");
    EXPECT_EQ(IndexLetter(25), "Z");
    EXPECT_EQ(IndexLetter(26), "A");
    EXPECT_EQ(IndexLetter(-1), "A");
}

} // namespace
} // namespace tavix
