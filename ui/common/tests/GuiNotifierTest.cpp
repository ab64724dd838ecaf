// The GUI notifier carries the core's messages from worker threads to the GUI
// thread and waits there for the answer.

#include "GuiTestSupport.h"

#include "tavix/ui/common/GuiNotifier.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tavix;

namespace {

// Runs the GUI thread's events until the worker is done (at most 5 s).
void ServeUntil(const std::atomic<bool>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(GuiNotifier, WorkerThreadMessagesAreShownOnTheGuiThread) {
    test::TApplicationUser app;
    std::vector<std::thread::id> shownOn;
    TGuiNotifier notifier(nullptr,
                          [&](const std::string&, const std::string& text, TMessageKind kind) {
                              shownOn.push_back(std::this_thread::get_id());
                              return kind == TMessageKind::OkCancel && text == "yes";
                          });
    EXPECT_FALSE(notifier.ShowMessageBox("c", "no", TMessageKind::OkCancel));
    std::atomic<int> answers{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answers += notifier.ShowMessageBox("c", "yes", TMessageKind::OkCancel) ? 1 : 0;
        answers += notifier.ShowMessageBox("c", "no", TMessageKind::OkCancel) ? 10 : 0;
        done = true;
    });
    ServeUntil(done);
    worker.join();
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(shownOn.size(), 3u);
    for (const auto& id : shownOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(GuiNumberPrompt, AWorkerThreadsQuestionIsAskedOnTheGuiThread) {
    test::TApplicationUser app;
    std::vector<std::thread::id> askedOn;
    TGuiNumberPrompt prompt(nullptr,
                            [&](const std::string&, const std::string&,
                                const std::string& initial) -> std::optional<std::string> {
                                askedOn.push_back(std::this_thread::get_id());
                                if (initial == "0.1") {
                                    return "0"; // refused, asked again
                                }
                                return "0.25";
                            });
    std::optional<double> k;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        k = AskPositiveNumber(prompt, "渗透率", "单位: μm^2", "0.1", "请输入正确的 KH 值");
        done = true;
    });
    ServeUntil(done);
    worker.join();
    EXPECT_EQ(k, 0.25);
    ASSERT_EQ(askedOn.size(), 2u);
    for (const auto& id : askedOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}
