#include "tavix/core/Notifier.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace tavix {
namespace {

// Without a user interface: messages go to stderr, questions are answered Cancel.
class TStderrNotifier final : public INotifier {
public:
    bool ShowMessageBox(std::string_view caption, std::string_view text,
                        TMessageKind kind) override {
        std::string line;
        line.reserve(caption.size() + text.size() + 4);
        line.append(caption).append(": ").append(text).append("\n");
        {
            std::lock_guard<std::mutex> lock(Mutex_);
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        }
        return kind != TMessageKind::OkCancel;
    }

private:
    std::mutex Mutex_;
};

TStderrNotifier& BuiltInNotifier() {
    static TStderrNotifier notifier;
    return notifier;
}

std::atomic<INotifier*> Installed{nullptr};

} // namespace

INotifier* SetNotifier(INotifier* notifier) {
    return Installed.exchange(notifier);
}

INotifier& GetNotifier() {
    INotifier* notifier = Installed.load();
    return notifier ? *notifier : BuiltInNotifier();
}

} // namespace tavix
