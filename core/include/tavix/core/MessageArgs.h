#pragma once
// A message text's numbered marks ("%1", "%2" ...) filled with their words.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tavix {

// Text with each mark replaced, once, by its words; a mark the text does not
// hold is passed over (a language's text may leave one out).
inline std::string
FillMessage(std::string text,
            std::initializer_list<std::pair<std::string_view, std::string>> parts) {
    for (const auto& [mark, part] : parts) {
        if (const size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), part);
        }
    }
    return text;
}

} // namespace tavix
