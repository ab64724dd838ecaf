#pragma once
// How the core tells the user something or asks a question without showing
// anything itself. The GUI installs its own notifier (message boxes); tests
// install a recording one. With none installed, messages go to the standard
// error stream and questions are answered Cancel.
//
// Calls may come from any thread (the matching and deconvolution workers reach
// code that warns); an implementation that shows windows must bring the call to
// its own thread and wait for the answer.

#include <string_view>

namespace tavix {

// The kinds of message box, by the number the program stores and passes around.
// Any other number is a plain box with an OK button and no icon.
enum class TMessageKind : int {
    Information = 0, // OK, information icon
    Warning = 1,     // OK, warning icon
    Error = 2,       // OK, error icon
    OkCancel = 3,    // OK and Cancel, information icon: the one question
};

class INotifier {
public:
    virtual ~INotifier() = default;
    // Shows Text under Caption (both UTF-8) and returns whether the user
    // confirmed: always true, except for OkCancel, which returns true only when
    // OK was chosen (closing the box counts as Cancel).
    virtual bool ShowMessageBox(std::string_view caption, std::string_view text,
                                TMessageKind kind) = 0;
};

// Installs the process-wide notifier (nullptr gives back the built-in one that
// writes to stderr) and returns the one installed before. The caller keeps the
// object alive while it is installed.
INotifier* SetNotifier(INotifier* notifier);
// The installed notifier, or the built-in one.
INotifier& GetNotifier();

// Installs a notifier for the lifetime of this object, then puts the previous one back.
class TScopedNotifier {
public:
    explicit TScopedNotifier(INotifier* notifier) : Previous_(SetNotifier(notifier)) {}
    ~TScopedNotifier() { SetNotifier(Previous_); }
    TScopedNotifier(const TScopedNotifier&) = delete;
    TScopedNotifier& operator=(const TScopedNotifier&) = delete;

private:
    INotifier* Previous_;
};

} // namespace tavix
