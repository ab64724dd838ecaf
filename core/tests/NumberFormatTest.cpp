#include "tavix/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace tavix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberFormat, FormatNumber) {
    struct TCase {
        int Digits;
        double X;
        const char* Text;
    };
    const TCase cases[] = {
        {2, 12.3456, "12.35"},
        {2, -12.3456, "-12.35"},
        {2, 0.004, "0.004000"}, // below 10^-2: six decimals
        {2, -0.00002, "-0.000020"},
        {2, -0.001, "-0.001000"},
        {2, 0.0000005, "5.00E-7"},    // strictly between 0 and 1e-6: exponent form
        {2, 9.996e-7, "1.00E-6"},     // mantissa carry moves the exponent
        {2, 1e-6, "0.000001"},        // 1e-6 itself is not below 1e-6
        {2, -0.0000005, "-0.000001"}, // negative small values never take the exponent
        {2, -0.0000004, "0.000000"},  // no "-" on a value that rounds to 0
        {2, 0, "0.000000"},
        {3, 0.001, "0.001"},
        {3, 0.0009, "0.000900"},
        {1, 0.05, "0.050000"},
        {0, 12.5, "13"}, // half away from zero, no decimal point
        {0, -12.5, "-13"},
        {0, 3, "3"},
        {2, 2.675, "2.68"}, // from the 15 significant digits, not the binary value
        {2, 1.005, "1.01"},
        {2, 9.999, "10.00"}, // carry into a new integer digit
        {4, 123456.789012, "123456.7890"},
        {2, 1e20, "100000000000000000000.00"},
        {6, 1.23456789e-3, "0.001235"},
        {2, kNaN, "NAN"},
        {2, kInf, "INF"},
        {2, -kInf, "-INF"},
        {-3, 7.25, "7"}, // negative digits count as 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Digits " << c.Digits << ", X " << c.X);
        std::string text = "old";
        FormatNumber(c.Digits, text, c.X);
        EXPECT_EQ(text, c.Text);
    }
}

TEST(NumberFormat, Patterns) {
    struct TCase {
        const char* Pattern;
        double X;
        const char* Text;
    };
    const TCase cases[] = {
        {"0.00E+0", 0.0000005, "5.00E-7"},
        {"0.00E+0", 0.001, "1.00E-3"},
        {"0.00E+0", -123456, "-1.23E+5"},
        {"0.00E+0", 0, "0.00E+0"},
        {"0.0E-00", 12345, "1.2E04"},
        {"0.0E-00", 0.012345, "1.2E-02"},
        {"#.0", 0.5, ".5"},
        {"#.", 0.4, ""}, // "#" prints nothing for a zero integer part
        {"#.", 0.5, "1"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"0.0#", 2, "2.0"},
        {"00.0", 1.25, "01.3"},
        {"0", 0.49, "0"},
        {"0.000", -0.0004, "0.000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Pattern << " with " << c.X);
        EXPECT_EQ(FormatFloatPattern(c.Pattern, c.X), c.Text);
    }
    for (const char* bad : {"", "abc", "0.0E", "0.0E+", "0,000", "0.0E+00000", "%f"}) {
        EXPECT_THROW(FormatFloatPattern(bad, 1.0), std::invalid_argument) << bad;
    }
}

TEST(NumberFormat, MaxDigits) {
    EXPECT_EQ(FormatFloatMaxDigits(2, 4, 3.14159265), "3.1416");
    EXPECT_EQ(FormatFloatMaxDigits(5, 1, 3.14159265), "3.14159");
    EXPECT_EQ(FormatFloatMaxDigits(0, 0, 3.6), "4");
}

TEST(NumberFormat, FormatFloatCompact) {
    struct TCase {
        double X;
        const char* Text;
    };
    // A negative whole number keeps its decimals.
    const TCase cases[] = {
        {12.0, "12"}, {12.5, "12.50"}, {-12.0, "-12.00"}, {0.001, "1.00E-3"}, {-0.001, "-1.00E-3"},
        {0, "0"},     {0.5, "0.50"},   {12.004, "12"},    {99.999, "100"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(FormatFloatCompact("%.2f", c.X), c.Text);
    }
    // An integer part too long for 64 bits keeps the printf text.
    EXPECT_EQ(FormatFloatCompact("%.2f", 1e30), "1000000000000000019884624838656.00");
    // Without a "." the text comes back as printf wrote it.
    EXPECT_EQ(FormatFloatCompact("%.0f", 12.0), "12");
    EXPECT_EQ(FormatFloatCompact("%.2e", 1234.5), "1.23e+03");
}

TEST(NumberFormat, PrintfMatchesTheCLibrary) {
    // The C library in the "C" locale is the reference for the printf forms.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const char* formats[] = {"%.2f",   "%f",   "%.0f", "%10.3f", "%-10.3f|", "%+.1f", "% .1f",
                             "%08.2f", "%.3e", "%E",   "%g",     "%.10g",    "%G",    "x=%.4f%%"};
    const double values[] = {0,    -0.0,     1,       -1,    0.125,     2.675, 12345.6789,
                             1e-7, -3.5e-12, 6.02e23, 1e300, 0.1 + 0.2, kInf,  -kInf};
    for (const char* f : formats) {
        for (double v : values) {
            char expected[2048];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(FormatPrintf(f, v), expected) << f << " with " << v;
        }
    }
    for (const char* bad : {"", "%d", "%s", "%.2f %.2f", "%#f", "%5000f", "no conversion"}) {
        EXPECT_THROW(FormatPrintf(bad, 1.0), std::invalid_argument) << bad;
    }
}

TEST(NumberFormat, RoundToDecimals) {
    struct TCase {
        int Digits;
        double X;
        double Expected;
    };
    const TCase cases[] = {
        {7, 1.23456789, 1.2345679},
        {7, -1.23456789, -1.2345679},
        {0, 0.4, 0.0}, // would read back an empty text: 0
        {0, -0.4, 0.0},
        {0, 0.5, 1.0},
        {0, 2.5, 3.0},
        {2, 2.675, 2.68},
        {3, 1e-9, 0.0},
        {300, 0.1, 0.1}, // digits above 255 are clamped
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Digits << " " << c.X);
        EXPECT_EQ(RoundToDecimals(c.Digits, c.X), c.Expected);
    }
    EXPECT_TRUE(std::isnan(RoundToDecimals(3, kNaN)));
    EXPECT_EQ(RoundToDecimals(3, kInf), kInf);
}

TEST(NumberFormat, StrictFloatText) {
    struct TCase {
        const char* Text;
        bool Strict;
    };
    const TCase cases[] = {
        {"1.", false},  {".5", false},  {"-.5", false}, {"+.5", false}, {"0.5", true},
        {"1e3", true},  {"", false},    {"-0.5", true}, {"+1", true},   {"1.5e-3", true},
        {"1e", false},  {"e3", false},  {"1,5", false}, {" 1", false},  {"1 ", false},
        {"nan", false}, {"inf", false}, {"-", false},   {"1.e5", true}, {"12abc", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsStrictFloatText(c.Text), c.Strict) << "\"" << c.Text << "\"";
        EXPECT_EQ(IsValidNumberText(c.Text, true), c.Strict) << "\"" << c.Text << "\"";
    }
    EXPECT_TRUE(IsValidNumberText("-12", false));
    EXPECT_FALSE(IsValidNumberText("1.5", false));
    EXPECT_FALSE(IsValidNumberText("-", false));
}

} // namespace
} // namespace tavix
