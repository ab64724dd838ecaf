#include "tavix/core/Constants.h"

#include "tavix/core/TextUtils.h"

namespace tavix {

std::string JoinArrayText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += item;
        text += ArraySeparator;
    }
    return text;
}

TaryString SplitArrayText(std::string_view text) {
    if (text.empty()) {
        return {}; // what an empty list was written as
    }
    return SplitString(ArraySeparator, text);
}

std::string JoinPairListText(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string text;
    for (const auto& [first, second] : pairs) {
        text += first;
        text += ListSeparator;
        text += second;
        text += ArraySeparator;
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> SplitPairListText(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& element : SplitArrayText(text)) {
        // Exactly one ";" makes a pair; its halves may be empty.
        size_t at = element.find(ListSeparator);
        if (at == std::string::npos || element.find(ListSeparator, at + 1) != std::string::npos) {
            pairs.emplace_back();
        } else {
            pairs.emplace_back(element.substr(0, at), element.substr(at + 1));
        }
    }
    return pairs;
}

} // namespace tavix
