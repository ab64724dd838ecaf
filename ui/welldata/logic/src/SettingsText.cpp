/*
 * Reads settings texts strictly: a number or list counts only with the right type, length and
 * finite values, and the caller's variable stays unchanged when a read fails.
 */
#include "tavix/welldata/SettingsText.h"

#include <cmath>

namespace tavix {

std::optional<TJson> ParseSettingsObject(std::string_view text) {
    std::optional<TJson> json = ParseJsonText(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    return json;
}

bool IsBlankText(std::string_view text) {
    for (unsigned char c : text) {
        // Tab to carriage return covers codes 9 to 13; unsigned char keeps bytes above 127 from
        // comparing as negative. An empty text counts as blank.
        if (c != ' ' && (c < '\t' || c > '\r')) {
            return false;
        }
    }
    return true;
}

bool ReadSettingsNumber(const TJson& obj, std::string_view key, double& value) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) {
        return false;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool ReadSettingsList(const TJson& obj, std::string_view key, std::size_t count,
                      TaryDouble& values) {
    const auto it = obj.find(key);
    // A list of another length is refused, not cut or padded.
    if (it == obj.end() || !it->is_array() || it->size() != count) {
        return false;
    }
    TaryDouble out;
    out.reserve(count);
    for (const TJson& element : *it) {
        if (!element.is_number() || !std::isfinite(element.get<double>())) {
            return false;
        }
        out.push_back(element.get<double>());
    }
    values = std::move(out);
    return true;
}

} // namespace tavix
