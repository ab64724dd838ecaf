#pragma once
// How the core asks the user for a number without showing anything itself: an
// input box with a caption, a prompt and a text in its field. The GUI installs
// its own (ui/common), tests install a fake; with none installed every question
// is answered Cancel. Calls may come from any thread, as with the notifier.

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class INumberPrompt {
public:
    virtual ~INumberPrompt() = default;
    // Shows the box with Initial in the field; the text entered, or nothing when
    // the user cancels.
    virtual std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                               std::string_view initial) = 0;
};

// Installs the process-wide prompt (nullptr gives back the built-in one, which
// cancels) and returns the one installed before.
INumberPrompt* SetNumberPrompt(INumberPrompt* prompt);
INumberPrompt& GetNumberPrompt();

class TScopedNumberPrompt {
public:
    explicit TScopedNumberPrompt(INumberPrompt* prompt) : Previous_(SetNumberPrompt(prompt)) {}
    ~TScopedNumberPrompt() { SetNumberPrompt(Previous_); }
    TScopedNumberPrompt(const TScopedNumberPrompt&) = delete;
    TScopedNumberPrompt& operator=(const TScopedNumberPrompt&) = delete;

private:
    INumberPrompt* Previous_;
};

// The questions one AskPositiveNumber puts at most before it gives up as if
// cancelled.
inline constexpr int MaxNumberPromptAttempts = 20;

// Asks for a number above 0 (a permeability the estimate cannot derive). A text
// that is not a number asks again with that text in the field; 0 or a negative
// number is refused with Refused shown through the notifier (under Caption) and
// asks again; Cancel gives nothing, and the caller changes nothing.
std::optional<double> AskPositiveNumber(INumberPrompt& prompt, std::string_view caption,
                                        std::string_view text, std::string_view initial,
                                        std::string_view refused);

} // namespace tavix
