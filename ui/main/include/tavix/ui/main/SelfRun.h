#pragma once
// A run the program plays on itself, asked for on its command line (a picture
// of a window, a scenario): the one thing the start-up knows of it. The
// scenario runner (ui/scenario) makes it; app/main.cpp hands its maker to
// RunTavix.

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class TMainFrm;
class TDocumentSession;

// The exit code of a run the command line asks for but that cannot go on (a
// malformed command line or file, a step that cannot act).
inline constexpr int SelfRunRefused = 2;

class TSelfRun {
public:
    virtual ~TSelfRun() = default;
    // The document to open, and the language to run in.
    virtual QString Document() const = 0;
    virtual std::string Language() const = 0;
    // The main window is shown: the run starts from the event loop, on the
    // window and its document, and ends the application with its exit code.
    virtual void Start(TMainFrm& window, TDocumentSession& session) = 0;
};

// The run the command line (without the program's name) asks for; nullptr when
// it asks for none, and nullptr with `error` set when it is malformed.
using TSelfRunMaker = std::function<std::unique_ptr<TSelfRun>(const std::vector<std::string>& args,
                                                              std::string& error)>;

} // namespace tavix
