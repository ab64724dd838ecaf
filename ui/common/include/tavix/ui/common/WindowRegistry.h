#pragma once
// The windows the main window opens, by class name ("TWellInfoFrm" ...). Each
// window library registers its windows with a factory, and the program (app/)
// calls the libraries' registration functions before the main window starts, so
// the main window and the window libraries never link each other. A class that
// nobody has registered yet is answered with a stub window that says so.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace tavix {

class TdmMain;
class TDocumentSession;

// What a window is created with. Any of these may be null in tests.
struct TWindowContext {
    QWidget* Parent = nullptr;           // the main window
    TDocumentSession* Session = nullptr; // the document of the run
    TdmMain* Dm = nullptr;               // the main data module
    IMainWindow* Main = nullptr;         // the main window's operations and analysis state
};

// Makes one window; the caller owns it. A dialog (a QDialog) is shown modally by
// the opener; any other window becomes a sub-window of the main window.
using TWindowFactory = std::function<std::unique_ptr<QWidget>(const TWindowContext& context)>;
// Raised by a factory whose window the user declined on its way (a question
// answered No): nothing is shown and nothing is wrong; the caller leaves its
// windows as they were.
class EWindowDeclined : public std::exception {
public:
    const char* what() const noexcept override { return "the window was declined"; }
};
// An operation of a window library that the main window runs by name without
// linking it (the curve exports of the analysis tool bars): it asks, computes
// and reports on its own.
using TWindowOperation = std::function<void(const TWindowContext& context)>;

class TWindowRegistry {
public:
    // Throws std::logic_error for an empty name, an empty factory or a class
    // registered before: two libraries must not claim one window.
    void Register(std::string className, TWindowFactory factory);
    bool IsRegistered(std::string_view className) const;
    // The registered class names, sorted.
    std::vector<std::string> ClassNames() const;
    // A new window of the class: the registered factory's, or a TStubWindowFrm
    // for a class not registered. Throws std::logic_error when a factory gives
    // no window.
    std::unique_ptr<QWidget> Create(std::string_view className,
                                    const TWindowContext& context) const;

    // Operations by name, registered once each as windows are (std::logic_error
    // otherwise). Run is false for a name nobody registered.
    void RegisterOperation(std::string name, TWindowOperation operation);
    bool Run(std::string_view name, const TWindowContext& context) const;

private:
    std::map<std::string, TWindowFactory, std::less<>> Factories_;
    std::map<std::string, TWindowOperation, std::less<>> Operations_;
};

// The stand-in of a window that is not built yet: a sub-window captioned with
// the class name, whose text (form "StubWindowFrm", label "lblNotBuilt") says so
// in the active language.
class TStubWindowFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TStubWindowFrm(std::string className, QWidget* parent = nullptr);
    const std::string& ClassName() const { return ClassName_; }
    QLabel* Text() const { return Text_; }

private:
    std::string ClassName_;
    QLabel* Text_ = nullptr;
};

} // namespace tavix
