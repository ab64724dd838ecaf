#pragma once
// The GUI's notifier: the core's messages and questions become message boxes.
// A call from a worker thread is carried to the GUI thread and waits there for
// the answer, so the box is always shown by the thread that owns the windows.

#include "tavix/core/Notifier.h"
#include "tavix/core/NumberPrompt.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace tavix {

class TGuiNotifier : public QObject, public INotifier {
    Q_OBJECT
public:
    // How one box is shown (on the GUI thread); the default is the program's own
    // bilingual box. Tests put a recorder here.
    using TShowBox =
        std::function<bool(const std::string& caption, const std::string& text, TMessageKind kind)>;

    explicit TGuiNotifier(QObject* parent = nullptr, TShowBox show = {});

    bool ShowMessageBox(std::string_view caption, std::string_view text,
                        TMessageKind kind) override;

private:
    bool ShowHere(const std::string& caption, const std::string& text, TMessageKind kind);
    TShowBox Show_;
};

// The GUI's number prompt: the core's questions for a number become input boxes,
// shown on the GUI thread as the notifier's boxes are.
class TGuiNumberPrompt : public QObject, public INumberPrompt {
    Q_OBJECT
public:
    // How one box is shown (on the GUI thread): the text entered, or nothing for
    // Cancel. The default is a text input box owned by the active window.
    using TAskBox = std::function<std::optional<std::string>(
        const std::string& caption, const std::string& prompt, const std::string& initial)>;

    explicit TGuiNumberPrompt(QObject* parent = nullptr, TAskBox ask = {});

    std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                       std::string_view initial) override;

private:
    TAskBox Ask_;
};

// The default input box.
std::optional<std::string> AskInputBox(const std::string& caption, const std::string& prompt,
                                       const std::string& initial);

// The default box: "MB_OKCANCEL" for the question, "MB_OK" otherwise, in the
// active language, owned by the application's active window.
bool ShowNotifierBox(const std::string& caption, const std::string& text, TMessageKind kind);

} // namespace tavix
