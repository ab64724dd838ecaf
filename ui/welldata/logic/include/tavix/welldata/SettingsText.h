#pragma once
// The settings texts of the well-data dialogs: each dialog's settings travel as
// one JSON object, stored in the document as text. A stored text is outside
// input: it is restored only when it parses as a JSON object whose members have
// the expected types and lengths. An empty text means "nothing set yet" (the
// defaults, silently); any other text that does not pass gives the defaults and
// a notice, while the stored text itself stays until the user confirms the
// dialog.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// The settings read from a stored text.
template <class S>
struct TRestored {
    S Settings;           // the defaults unless the text was read
    bool Refused = false; // the text was not empty and could not be read
};

// The text as a JSON object; nothing for a text that is not one.
std::optional<TJson> ParseSettingsObject(std::string_view text);
// Whether the text holds nothing but blanks.
bool IsBlankText(std::string_view text);

// obj[key] as a finite number; false when it is missing or no number.
bool ReadSettingsNumber(const TJson& obj, std::string_view key, double& value);
// obj[key] as exactly count finite numbers; false otherwise.
bool ReadSettingsList(const TJson& obj, std::string_view key, std::size_t count,
                      TaryDouble& values);

// The message key of the notice for a stored text that could not be read.
inline constexpr const char* SettingsRefusedMessage = "message3707";

} // namespace tavix
