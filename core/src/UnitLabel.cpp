#include "tavix/core/UnitLabel.h"

namespace tavix {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* Superscript(char c) {
    switch (c) {
    case '0':
        return "⁰";
    case '1':
        return "¹";
    case '2':
        return "²";
    case '3':
        return "³";
    case '4':
        return "⁴";
    case '5':
        return "⁵";
    case '6':
        return "⁶";
    case '7':
        return "⁷";
    case '8':
        return "⁸";
    case '9':
        return "⁹";
    case '-':
        return "⁻";
    default:
        return nullptr;
    }
}

} // namespace

std::string ShownUnitLabel(std::string_view label) {
    std::string out;
    const size_t n = label.size();
    bool raised = false; // the character before was written as a superscript
    for (size_t i = 0; i < n; ++i) {
        const char c = label[i];
        const char prev = i > 0 ? label[i - 1] : ' ';
        const char next = i + 1 < n ? label[i + 1] : ' ';
        const char after = i + 2 < n ? label[i + 2] : ' ';
        const bool wasRaised = raised;
        raised = false;
        // "um" at the start of a unit: micrometres.
        if (c == 'u' && next == 'm' && !IsAsciiLetter(prev)) {
            out += "µ";
            continue;
        }
        // An area or a volume: a 2 or 3 right after a length's last letter.
        if ((c == '2' || c == '3') && (prev == 'm' || prev == 't') && !IsDigit(next) &&
            !(next == '.' && IsDigit(after))) {
            out += Superscript(c);
            raised = true;
            continue;
        }
        // A power written with a caret: its digits (and sign) raised.
        if (c == '^' && i + 1 < n && Superscript(next) != nullptr) {
            size_t k = i + 1;
            for (; k < n && Superscript(label[k]) != nullptr && (k == i + 1 || label[k] != '-');
                 ++k) {
                out += Superscript(label[k]);
            }
            i = k - 1;
            raised = true;
            continue;
        }
        // A product of units.
        if (c == '.' &&
            (IsAsciiLetter(prev) || wasRaised || static_cast<unsigned char>(prev) >= 0x80 ||
             prev == ')') &&
            (IsAsciiLetter(next) || next == '(')) {
            out += "·";
            continue;
        }
        out += c;
    }
    return out;
}

std::string ShownUnitsInTitle(std::string_view title) {
    std::string out;
    size_t at = 0;
    while (at < title.size()) {
        const size_t open = title.find('(', at);
        if (open == std::string_view::npos) {
            break;
        }
        // The matching bracket, over nested ones ("(um2.m/(mPa.s))").
        size_t close = open + 1;
        for (int depth = 1; close < title.size(); ++close) {
            depth += title[close] == '(' ? 1 : title[close] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        if (close >= title.size()) {
            break;
        }
        out.append(title.substr(at, open + 1 - at));
        out += ShownUnitLabel(title.substr(open + 1, close - open - 1));
        out += ')';
        at = close + 1;
    }
    out.append(title.substr(at));
    return out;
}

bool IsUnitColumnTitle(std::string_view title) {
    const auto first = title.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view t = title.substr(first, title.find_last_not_of(" \t") - first + 1);
    return t == "单位" || t == "Unit" || t == "Units";
}

} // namespace tavix
