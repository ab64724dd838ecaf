#pragma once
// The number-to-text and text-to-number rules of grids, tables and reports.
//
// Numbers are formatted from their 15 significant decimal digits, rounded half
// away from zero, with "." as the decimal separator whatever the locale (the
// document and the settings files are written with "."). Non-finite values give
// "NAN", "INF" and "-INF". A value that rounds to zero never shows a minus sign.

#include <string>
#include <string_view>

namespace tavix {

// Formats X with a custom pattern made of
//   integer placeholders   "0" (a digit always) or "#" (a digit when needed),
//   an optional "."        followed by "0" (a decimal always) or "#" (a decimal
//                          unless it is a trailing zero) placeholders,
//   an optional exponent   "E+", "E-", "e+" or "e-" followed by one to four "0"s
//                          (the least number of exponent digits; "+" writes the
//                          sign always, "-" only for negative exponents).
// "0.00" gives 12.35 for 12.3456; "#.0" gives .5 for 0.5; "0.00E+0" gives 5.00E-7.
// "#." gives the empty text for |X| < 0.5. Any other pattern throws
// std::invalid_argument.
std::string FormatFloatPattern(std::string_view pattern, double x);

// The number text of grids, tables and reports with Digits = N decimals: N
// decimals when |X| >= 10^-N, else six decimals; then a value strictly between 0
// and 0.000001 takes the form "0.00E+0". Negative N counts as 0, N above 100 as 100.
//   N = 2: 12.3456 -> "12.35", 0.004 -> "0.004000", -0.00002 -> "-0.000020",
//          0.0000005 -> "5.00E-7", 0 -> "0.000000"
void FormatNumber(int digits, std::string& text, double x);
std::string FormatNumber(int digits, double x);

// X with max(A, B) decimals (pattern "0." and that many zeros).
void FormatFloatMaxDigits(int a, int b, std::string& text, double x);
std::string FormatFloatMaxDigits(int a, int b, double x);

// printf-style formatting with whole-number and small-value rules (the program
// passes "%.2f"): 12.0 -> "12", 12.5 -> "12.50", -12.0 -> "-12.00", 0.001 ->
// "1.00E-3", 0 -> "0", 0.5 -> "0.50". Fmt holds exactly one conversion
// %[flags -+ 0][width][.precision] with f, F, e, E, g or G, and any literal text
// ("%%" for a percent sign); any other Fmt throws std::invalid_argument.
void FormatFloatCompact(std::string_view fmt, std::string& text, double x);
std::string FormatFloatCompact(std::string_view fmt, double x);

// printf-style formatting of one double (the same Fmt rules as FormatFloatCompact),
// independent of the locale.
std::string FormatPrintf(std::string_view fmt, double x);

// X rounded to Digits decimals (0..255; values outside are clamped), from its 15
// significant digits, half away from zero; the program uses 7 for chart point
// values. A value that rounds to nothing gives 0; a non-finite X comes back as it is.
double RoundToDecimals(int digits, double x);

// True when Text is a decimal number (optional sign, digits with an optional
// ".", optional exponent) that does not begin with ".", "-." or "+." and does not
// end with ".". No blanks are allowed. "0.5", "1e3" true; "1.", ".5", "" false.
bool IsStrictFloatText(std::string_view text);
// With AllowFraction (what the program always passes) the same as
// IsStrictFloatText; without it, an optionally signed run of digits.
bool IsValidNumberText(std::string_view text, bool allowFraction);

} // namespace tavix
