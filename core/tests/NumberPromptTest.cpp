#include "tavix/core/NumberPrompt.h"

#include "RecordingNotifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
namespace {

// Answers the questions from a script (nothing = Cancel) and keeps what each
// question showed in its field.
class TScriptedPrompt : public INumberPrompt {
public:
    explicit TScriptedPrompt(std::deque<std::optional<std::string>> answers)
        : Answers(std::move(answers)) {}
    std::optional<std::string> AskText(std::string_view, std::string_view,
                                       std::string_view initial) override {
        Shown.emplace_back(initial);
        if (Answers.empty()) {
            return std::nullopt;
        }
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::string> Shown;
};

struct TPromptCase {
    const char* Name;
    std::deque<std::optional<std::string>> Answers;
    std::optional<double> Result;
    std::vector<std::string> Shown; // the field of each question
    int Refusals;                   // messages through the notifier
};

TEST(NumberPromptTest, AsksAgainUntilAPositiveNumberOrCancel) {
    const std::vector<TPromptCase> cases = {
        {"accepted default", {"0.1"}, 0.1, {"0.1"}, 0},
        {"blanks around", {" 2.5e-2 "}, 0.025, {"0.1"}, 0},
        {"non-number asks again", {"abc", "0.3"}, 0.3, {"0.1", "abc"}, 0},
        {"0 refused", {"0", "0.2"}, 0.2, {"0.1", "0"}, 1},
        {"negative refused", {"-1", "1"}, 1.0, {"0.1", "-1"}, 1},
        {"cancel first", {std::nullopt}, std::nullopt, {"0.1"}, 0},
        {"cancel after a refusal", {"0", std::nullopt}, std::nullopt, {"0.1", "0"}, 1},
        {"a number with junk",
         {"0.1x", "inf", "1e999", "5"},
         5.0,
         {"0.1", "0.1x", "inf", "1e999"},
         0},
    };
    for (const TPromptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TRecordingNotifier notifier;
        TScriptedPrompt prompt(c.Answers);
        const std::optional<double> k =
            AskPositiveNumber(prompt, "渗透率", "单位: μm^2", "0.1", "请输入正确的 KH 值");
        EXPECT_EQ(k, c.Result);
        EXPECT_EQ(prompt.Shown, c.Shown);
        ASSERT_EQ(static_cast<int>(notifier.Texts().size()), c.Refusals);
        for (const std::string& text : notifier.Texts()) {
            EXPECT_EQ(text, "请输入正确的 KH 值");
        }
    }
}

TEST(NumberPromptTest, GivesUpAfterBoundedAttemptsAndCancelsWithoutAPrompt) {
    std::deque<std::optional<std::string>> endless(MaxNumberPromptAttempts + 5, "x");
    TScriptedPrompt prompt(endless);
    EXPECT_EQ(AskPositiveNumber(prompt, "c", "p", "0.1", "r"), std::nullopt);
    EXPECT_EQ(static_cast<int>(prompt.Shown.size()), MaxNumberPromptAttempts);
    // Nothing installed: the built-in prompt cancels.
    EXPECT_EQ(AskPositiveNumber(GetNumberPrompt(), "c", "p", "0.1", "r"), std::nullopt);
    TScriptedPrompt installed({"7"});
    const TScopedNumberPrompt scope(&installed);
    EXPECT_EQ(AskPositiveNumber(GetNumberPrompt(), "c", "p", "0.1", "r"), 7.0);
}

} // namespace
} // namespace tavix
