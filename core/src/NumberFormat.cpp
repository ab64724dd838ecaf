#include "tavix/core/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace tavix {
namespace {

constexpr int kSignificantDigits = 15;

// |x| as 15 significant decimal digits: x = 0.D1D2...D15 * 10^Point.
struct TDecimal {
    std::string Digits; // exactly 15 digits, the first not 0 unless x is 0
    int Point = 0;
};

TDecimal ToDecimal(double x) {
    TDecimal d;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                   std::chars_format::scientific, kSignificantDigits - 1);
    (void)ec;
    std::string_view s(buffer, static_cast<size_t>(end - buffer));
    // "d.dddddddddddddde+XX"
    d.Digits.push_back(s[0]);
    size_t e = s.find('e');
    d.Digits.append(s.substr(2, e - 2));
    int exponent = 0;
    std::string_view exp = s.substr(e + 1);
    bool negative = exp.front() == '-';
    exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.Point = (negative ? -exponent : exponent) + 1;
    if (x == 0) {
        d.Point = 1;
    }
    return d;
}

// Rounds a digit string to its first Keep digits, half away from zero. Returns
// the kept digits (Keep of them, or Keep+1 when a carry added a leading "1").
std::string RoundDigits(const std::string& digits, int keep) {
    if (keep < 0) {
        return {};
    }
    std::string kept = digits.substr(0, std::min<size_t>(static_cast<size_t>(keep), digits.size()));
    kept.append(static_cast<size_t>(keep) - kept.size(), '0');
    if (static_cast<size_t>(keep) < digits.size() && digits[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        }
    }
    return kept;
}

struct TPattern {
    int IntPlaceholders = 0; // "0" and "#" before the point
    int IntZeros = 0;        // "0" before the point: least number of integer digits
    int MaxDecimals = 0;     // placeholders after the point
    int MinDecimals = 0;     // up to and including the last "0" after the point
    bool Exponent = false;
    char ExponentLetter = 'E';
    bool ExponentAlwaysSigned = false;
    int ExponentDigits = 0;
};

[[noreturn]] void BadPattern(std::string_view pattern) {
    throw std::invalid_argument("unsupported number pattern \"" + std::string(pattern) + "\"");
}

TPattern ParsePattern(std::string_view pattern) {
    TPattern p;
    size_t i = 0;
    for (; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) {
        ++p.IntPlaceholders;
        p.IntZeros += pattern[i] == '0';
    }
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        for (; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) {
            ++p.MaxDecimals;
            if (pattern[i] == '0') {
                p.MinDecimals = p.MaxDecimals;
            }
        }
    }
    if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'e')) {
        p.Exponent = true;
        p.ExponentLetter = pattern[i];
        ++i;
        if (i >= pattern.size() || (pattern[i] != '+' && pattern[i] != '-')) {
            BadPattern(pattern);
        }
        p.ExponentAlwaysSigned = pattern[i] == '+';
        ++i;
        for (; i < pattern.size() && pattern[i] == '0'; ++i) {
            ++p.ExponentDigits;
        }
        if (p.ExponentDigits < 1 || p.ExponentDigits > 4) {
            BadPattern(pattern);
        }
    }
    if (i != pattern.size() || pattern.empty()) {
        BadPattern(pattern);
    }
    return p;
}

std::string NonFinite(double x) {
    if (std::isnan(x)) {
        return "NAN";
    }
    return x < 0 ? "-INF" : "INF";
}

// Integer digits (without leading zeros) and MaxDecimals fraction digits, trailing
// zeros dropped down to MinDecimals.
std::string Compose(bool negative, std::string intDigits, std::string fraction, int minIntDigits,
                    int minDecimals) {
    intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    bool zero = intDigits.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(intDigits.size()) < minIntDigits) {
        intDigits.insert(0, static_cast<size_t>(minIntDigits) - intDigits.size(), '0');
    }
    std::string text = (negative && !zero) ? "-" : "";
    text += intDigits;
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

std::string FormatFixed(const TPattern& p, double x) {
    TDecimal d = ToDecimal(x);
    // Keep every digit down to the last decimal.
    int keep = d.Point + p.MaxDecimals;
    std::string kept = RoundDigits(d.Digits, keep);
    int point = d.Point + (static_cast<int>(kept.size()) > std::max(keep, 0) ? 1 : 0);
    // Split the kept digits at the point; digits before the first kept one are zeros.
    std::string all;
    if (point < 0) {
        all.assign(static_cast<size_t>(-point), '0');
        all += kept;
        point = 0;
    } else {
        all = kept;
    }
    if (static_cast<int>(all.size()) < point + p.MaxDecimals) {
        all.append(static_cast<size_t>(point + p.MaxDecimals) - all.size(), '0');
    }
    std::string intDigits = all.substr(0, static_cast<size_t>(point));
    std::string fraction =
        all.substr(static_cast<size_t>(point), static_cast<size_t>(p.MaxDecimals));
    return Compose(x < 0, intDigits, fraction, p.IntZeros, p.MinDecimals);
}

std::string FormatScientific(const TPattern& p, double x) {
    TDecimal d = ToDecimal(x);
    int intDigits = std::max(p.IntPlaceholders, 1);
    int keep = intDigits + p.MaxDecimals;
    std::string kept = RoundDigits(d.Digits, keep);
    int exponent = d.Point - intDigits;
    if (static_cast<int>(kept.size()) > keep) {
        kept.pop_back();
        ++exponent;
    }
    if (x == 0) {
        exponent = 0;
    }
    std::string text = Compose(x < 0, kept.substr(0, static_cast<size_t>(intDigits)),
                               kept.substr(static_cast<size_t>(intDigits)), std::max(p.IntZeros, 1),
                               p.MinDecimals);
    text += p.ExponentLetter;
    if (exponent < 0) {
        text += '-';
    } else if (p.ExponentAlwaysSigned) {
        text += '+';
    }
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < p.ExponentDigits) {
        digits.insert(0, static_cast<size_t>(p.ExponentDigits) - digits.size(), '0');
    }
    return text + digits;
}

std::string ZerosPattern(int decimals) {
    return "0." + std::string(static_cast<size_t>(decimals), '0');
}

// One printf conversion for a double.
struct TConversion {
    std::string Prefix, Suffix;
    bool LeftAlign = false, PlusSign = false, SpaceSign = false, ZeroPad = false;
    int Width = 0;
    int Precision = 6;
    char Kind = 'f';
};

[[noreturn]] void BadFormat(std::string_view fmt) {
    throw std::invalid_argument("unsupported number format \"" + std::string(fmt) + "\"");
}

TConversion ParseFormat(std::string_view fmt) {
    TConversion c;
    bool found = false;
    std::string* literal = &c.Prefix;
    for (size_t i = 0; i < fmt.size();) {
        if (fmt[i] != '%') {
            literal->push_back(fmt[i++]);
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            literal->push_back('%');
            i += 2;
            continue;
        }
        if (found) {
            BadFormat(fmt);
        }
        found = true;
        ++i;
        for (; i < fmt.size(); ++i) {
            char f = fmt[i];
            if (f == '-') {
                c.LeftAlign = true;
            } else if (f == '+') {
                c.PlusSign = true;
            } else if (f == ' ') {
                c.SpaceSign = true;
            } else if (f == '0') {
                c.ZeroPad = true;
            } else {
                break;
            }
        }
        auto number = [&](int& value) {
            size_t start = i;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                ++i;
            }
            if (i - start > 3) {
                BadFormat(fmt); // widths and precisions beyond 999 are not sensible
            }
            value = 0;
            std::from_chars(fmt.data() + start, fmt.data() + i, value);
        };
        number(c.Width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            number(c.Precision);
        }
        if (i >= fmt.size() || std::string_view("fFeEgG").find(fmt[i]) == std::string_view::npos) {
            BadFormat(fmt);
        }
        c.Kind = fmt[i++];
        literal = &c.Suffix;
    }
    if (!found) {
        BadFormat(fmt);
    }
    return c;
}

// Reads an optionally signed decimal integer that fits 64 bits; leading blanks
// are allowed (printf widths pad with them).
bool TryParseInt64(std::string_view s, std::int64_t& value) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') {
            return false;
        }
    }
    if (s.empty()) {
        return false;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

std::string FormatFloatPattern(std::string_view pattern, double x) {
    TPattern p = ParsePattern(pattern);
    if (!std::isfinite(x)) {
        return NonFinite(x);
    }
    return p.Exponent ? FormatScientific(p, x) : FormatFixed(p, x);
}

void FormatNumber(int digits, std::string& text, double x) {
    int n = std::clamp(digits, 0, 100);
    if (std::fabs(x) >= std::pow(10.0, -n)) {
        text = FormatFloatPattern(ZerosPattern(n), x);
    } else {
        text = FormatFloatPattern("0.000000", x);
    }
    if (x > 0 && x < 0.000001) {
        text = FormatFloatPattern("0.00E+0", x);
    }
}

std::string FormatNumber(int digits, double x) {
    std::string text;
    FormatNumber(digits, text, x);
    return text;
}

void FormatFloatMaxDigits(int a, int b, std::string& text, double x) {
    text = FormatFloatPattern(ZerosPattern(std::clamp(std::max(a, b), 0, 100)), x);
}

std::string FormatFloatMaxDigits(int a, int b, double x) {
    std::string text;
    FormatFloatMaxDigits(a, b, text, x);
    return text;
}

std::string FormatPrintf(std::string_view fmt, double x) {
    TConversion c = ParseFormat(fmt);
    std::chars_format format = std::chars_format::fixed;
    if (c.Kind == 'e' || c.Kind == 'E') {
        format = std::chars_format::scientific;
    } else if (c.Kind == 'g' || c.Kind == 'G') {
        format = std::chars_format::general;
    }
    std::string body(1400, '\0'); // 309 integer digits and 999 decimals fit
    auto [end, ec] =
        std::to_chars(body.data(), body.data() + body.size(), std::fabs(x), format, c.Precision);
    if (ec != std::errc()) {
        BadFormat(fmt);
    }
    body.resize(static_cast<size_t>(end - body.data()));
    if (c.Kind == 'E' || c.Kind == 'G' || c.Kind == 'F') {
        for (char& ch : body) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
    }
    std::string sign = std::signbit(x) && !std::isnan(x) ? "-"
                       : c.PlusSign                      ? "+"
                       : c.SpaceSign                     ? " "
                                                         : "";
    std::string number;
    size_t length = sign.size() + body.size();
    size_t width = static_cast<size_t>(c.Width);
    if (length >= width) {
        number = sign + body;
    } else if (c.LeftAlign) {
        number = sign + body + std::string(width - length, ' ');
    } else if (c.ZeroPad && std::isfinite(x)) {
        number = sign + std::string(width - length, '0') + body;
    } else {
        number = std::string(width - length, ' ') + sign + body;
    }
    return c.Prefix + number + c.Suffix;
}

void FormatFloatCompact(std::string_view fmt, std::string& text, double x) {
    std::string text0 = FormatPrintf(fmt, x);
    size_t dot = text0.find('.');
    std::string_view intPart =
        dot == std::string::npos ? std::string_view() : std::string_view(text0).substr(0, dot);
    std::string_view fraction = dot == std::string::npos ? std::string_view(text0)
                                                         : std::string_view(text0).substr(dot + 1);
    std::int64_t i = 0;
    std::int64_t f = 0;
    if (!TryParseInt64(intPart, i) || !TryParseInt64(fraction, f)) {
        text = text0;
    } else if (i == 0 && f == 0) {
        text = x == 0 ? "0" : FormatFloatPattern("0.00E+0", x);
    } else if (i > 0 && f == 0) {
        text = std::string(intPart);
    } else {
        text = text0;
    }
}

std::string FormatFloatCompact(std::string_view fmt, double x) {
    std::string text;
    FormatFloatCompact(fmt, text, x);
    return text;
}

double RoundToDecimals(int digits, double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    // "0." rather than "#." so that a value below one half reads back as 0
    // instead of as an empty text.
    std::string text = FormatFloatPattern(ZerosPattern(std::clamp(digits, 0, 255)), x);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsStrictFloatText(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.starts_with("-.") ||
        text.starts_with("+.")) {
        return false;
    }
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    size_t mantissaDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

bool IsValidNumberText(std::string_view text, bool allowFraction) {
    if (allowFraction) {
        return IsStrictFloatText(text);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace tavix
