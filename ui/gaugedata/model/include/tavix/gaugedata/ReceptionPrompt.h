#pragma once
// How the test-data windows' logic speaks to the user without showing anything
// itself: the windows turn these calls into message boxes, the tests record them.

#include <string>

namespace tavix {

class IReceptionPrompt {
public:
    virtual ~IReceptionPrompt() = default;
    // A message with an OK button. An empty caption gives the plain box of the
    // program ("提示"); otherwise the program's own box with that caption.
    virtual void Inform(const std::string& text, const std::string& caption = {}) = 0;
    // A question with Yes and No under the caption; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // A question with OK and Cancel under the caption; true for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) {
        return AskYesNo(text, caption);
    }
};

} // namespace tavix
