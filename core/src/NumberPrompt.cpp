/*
 * Asks the user for a positive number through a prompt object that can be swapped at run time. One
 * atomic pointer holds the installed prompt, and a prompt that cancels every question stands in
 * while it is null. The asking loop takes its prompt as an argument, parses each answer strictly
 * and gives up after a fixed number of attempts.
 */
#include "tavix/core/NumberPrompt.h"

#include "tavix/core/Notifier.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tavix {
namespace {

class TCancellingPrompt final : public INumberPrompt {
public:
    std::optional<std::string> AskText(std::string_view, std::string_view,
                                       std::string_view) override {
        return std::nullopt;
    }
};

std::atomic<INumberPrompt*> Installed{nullptr};

// The whole text as a finite number, blanks around it allowed.
std::optional<double> ParseNumber(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    const std::string trimmed = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &end);
    // The end pointer rejects trailing text such as "12abc", ERANGE rejects 1e999, and the finite
    // test rejects the inf and nan that strtod accepts.
    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

INumberPrompt* SetNumberPrompt(INumberPrompt* prompt) {
    // Hands back the previous prompt so a caller can restore it. Only the pointer is kept, so the
    // prompt has to outlive its use.
    return Installed.exchange(prompt);
}

INumberPrompt& GetNumberPrompt() {
    static TCancellingPrompt cancelling;
    INumberPrompt* prompt = Installed.load();
    return prompt != nullptr ? *prompt : cancelling;
}

std::optional<double> AskPositiveNumber(INumberPrompt& prompt, std::string_view caption,
                                        std::string_view text, std::string_view initial,
                                        std::string_view refused) {
    std::string field(initial);
    for (int attempt = 0; attempt < MaxNumberPromptAttempts; ++attempt) {
        const std::optional<std::string> answer = prompt.AskText(caption, text, field);
        if (!answer) {
            return std::nullopt;
        }
        const std::optional<double> value = ParseNumber(*answer);
        if (value && *value > 0.0) {
            return value;
        }
        // Only a number that parses but is zero or negative brings the warning; unreadable text is
        // asked again without one.
        if (value) {
            GetNotifier().ShowMessageBox(caption, refused, TMessageKind::Warning);
        }
        field = *answer;
    }
    return std::nullopt;
}

} // namespace tavix
