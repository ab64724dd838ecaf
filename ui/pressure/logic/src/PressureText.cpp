#include "tavix/pressure/PressureText.h"

#include "tavix/core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace tavix {

std::optional<double> ReadDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::string_view body = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string ResultText(double x, int decimals) {
    if (!std::isfinite(x)) {
        return "—";
    }
    return FormatFloatPattern(
        decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0", x);
}

std::string JoinRows(const std::vector<int>& rows) {
    std::string text;
    for (int r : rows) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(r);
    }
    return text;
}

} // namespace tavix
