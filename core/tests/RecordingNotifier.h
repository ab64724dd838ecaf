#pragma once
// A notifier that records every message instead of showing it, installed for the
// lifetime of the object. Questions (kind OkCancel) get the answer set in AnswerOk.

#include "tavix/core/Notifier.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

class TRecordingNotifier : public INotifier {
public:
    struct TMessage {
        std::string Caption;
        std::string Text;
        TMessageKind Kind;
    };

    TRecordingNotifier() : Previous_(SetNotifier(this)) {}
    ~TRecordingNotifier() override { SetNotifier(Previous_); }
    TRecordingNotifier(const TRecordingNotifier&) = delete;
    TRecordingNotifier& operator=(const TRecordingNotifier&) = delete;

    bool ShowMessageBox(std::string_view caption, std::string_view text,
                        TMessageKind kind) override {
        std::lock_guard<std::mutex> lock(Mutex_);
        Messages_.push_back({std::string(caption), std::string(text), kind});
        return kind != TMessageKind::OkCancel || AnswerOk;
    }

    std::vector<TMessage> Messages() const {
        std::lock_guard<std::mutex> lock(Mutex_);
        return Messages_;
    }
    // The texts alone, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TMessage& m : Messages()) {
            texts.push_back(m.Text);
        }
        return texts;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(Mutex_);
        Messages_.clear();
    }

    bool AnswerOk = true;

private:
    INotifier* Previous_;
    mutable std::mutex Mutex_;
    std::vector<TMessage> Messages_;
};

} // namespace tavix::test
