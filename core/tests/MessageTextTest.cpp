#include "tavix/core/MessageText.h"

#include "RecordingNotifier.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"
#include "tavix/core/PythonBridge.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TRecordingNotifier;
using test::TScopedEnv;
using test::TTempDir;

const std::filesystem::path kFixture = std::filesystem::path(TAVIX_TEST_DATA_DIR) / "core-services";

TFolders FoldersWithProgramData(const std::filesystem::path& share) {
    return TFolders{share, share / "no-config", share / "no-data", share / "no-run"};
}

TEST(MessageText, LooksUpKeysInTheLanguageFile) {
    TdmMain dm(FoldersWithProgramData(kFixture / "share"));
    TRecordingNotifier notifier;
    struct TCase {
        const char* Key;
        const char* Language;
        const char* Text;
    };
    const TCase cases[] = {
        {"message33", "chinese", "是否保存修改？"}, // the file is GBK
        {"message73", "chinese", "模型参数不合理，请检查！"},
        {"message33", "english", "Save changes?"},
        {"MESSAGE33", "english", "Save changes?"}, // keys ignore letter case
        {"message33", "English", "Save changes?"}, // so does the language folder
        {"message1", "chinese", ""},               // present with an empty value
        {"message2", "chinese", ""},               // absent
        {"message33", "french", ""},               // no such language
        {"message33", "../english", ""},           // not a folder name
        {"message33", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " in " + c.Language);
        std::string text = "left over";
        GetMessageText(c.Key, c.Language, text);
        EXPECT_EQ(text, c.Text);
    }
    EXPECT_TRUE(notifier.Messages().empty());
}

// A fixed Chinese text of the code reads in English through the message files:
// whole, or a phrase of it inside a longer text; short words inside names stay.
TEST(MessageText, FixedChineseTextsReadInTheOtherLanguage) {
    TTempDir dir;
    TdmMain dm(FoldersWithProgramData(dir.Path()));
    dir.Write("Config/language/chinese/MessageName.ini",
              "[Message]\nmessage1=提示\nmessage7=计算出错，请调整PVT参数！\n"
              "message8=无法写入文件\nmessage9=压力\n");
    dir.Write("Config/language/english/MessageName.ini",
              "[Message]\nmessage1=Notice\nmessage7=Calculation failed: adjust the PVT "
              "parameters.\nmessage8=cannot write the file\nmessage9=Pressure\n");
    const std::pair<const char*, const char*> cases[] = {
        {"计算出错，请调整PVT参数！", "Calculation failed: adjust the PVT parameters."},
        {"提示", "Notice"},
        {"压力", "Pressure"},
        {"The report file could not be saved: 无法写入文件: /tmp/a.docx: No such file",
         "The report file could not be saved: cannot write the file: /tmp/a.docx: No such file"},
        {"压力井 A-1", "压力井 A-1"}, // a short word inside a name stays
        {"Plain English", "Plain English"},
    };
    for (const auto& [chinese, english] : cases) {
        EXPECT_EQ(LocalizeFixedText(chinese, "english"), english);
        EXPECT_EQ(LocalizeFixedText(chinese, "chinese"), chinese);
    }
}

TEST(MessageText, ReadsTheFileAfreshEachTime) {
    TTempDir dir;
    TdmMain dm(FoldersWithProgramData(dir.Path()));
    dir.Write("Config/language/chinese/MessageName.ini", "[Message]\nmessage5=first\n");
    EXPECT_EQ(GetMessageText("message5", "chinese"), "first");
    dir.Write("Config/language/chinese/MessageName.ini", "[Message]\nmessage5=second\n");
    EXPECT_EQ(GetMessageText("message5", "chinese"), "second");
}

TEST(MessageText, UnreadableFileLeavesTheTextAndTellsInTheLanguage) {
    TTempDir dir;
    TdmMain dm(FoldersWithProgramData(dir.Path()));
    // A folder where the file should be cannot be read as a file.
    for (const char* language : {"chinese", "english", "Other"}) {
        std::filesystem::create_directories(dir.Path() / "Config/language" / language /
                                            "MessageName.ini");
    }
    struct TCase {
        const char* Language;
        std::vector<std::string> Texts;
        const char* Caption;
    };
    const TCase cases[] = {
        {"chinese", {"读取MessageName.ini有错误!"}, "提示"},
        {"english", {"ReadMessageName.iniError!"}, "Cue"},
        {"English", {}, nullptr}, // finds the folder, but only the exact names tell
        {"Other", {}, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language);
        TRecordingNotifier notifier;
        std::string text = "unchanged";
        GetMessageText("message1", c.Language, text);
        EXPECT_EQ(text, "unchanged");
        EXPECT_EQ(notifier.Texts(), c.Texts);
        if (c.Caption) {
            ASSERT_EQ(notifier.Messages().size(), 1u);
            EXPECT_EQ(notifier.Messages()[0].Caption, c.Caption);
            EXPECT_EQ(notifier.Messages()[0].Kind, TMessageKind::Information);
        }
    }
}

TEST(MessageText, FallsBackToTheProcessFolders) {
    ASSERT_EQ(TdmMain::Instance(), nullptr);
    TTempDir dir;
    dir.Write("share/Config/language/english/MessageName.ini", "[Message]\nmessage9=from home\n");
    TScopedEnv home("TAVIX_HOME", dir.Path().string());
    ResetFolders();
    EXPECT_EQ(CurrentProgramFolder(), dir.Path() / "share");
    EXPECT_EQ(GetMessageText("message9", "english"), "from home");
    ResetFolders();
}

TEST(Notifier, MessageBoxKindsAndAnswers) {
    TRecordingNotifier notifier;
    for (int kind : {0, 1, 2, 7}) {
        EXPECT_TRUE(ShowMessageBox("c", "t", kind)) << kind;
    }
    notifier.AnswerOk = false;
    EXPECT_FALSE(ShowMessageBox("c", "question", 3));
    notifier.AnswerOk = true;
    EXPECT_TRUE(ShowMessageBox("c", "question", 3));
    auto messages = notifier.Messages();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[1].Kind, TMessageKind::Warning);
    EXPECT_EQ(static_cast<int>(messages[3].Kind), 7);
    EXPECT_EQ(messages[4].Kind, TMessageKind::OkCancel);
}

TEST(Notifier, WithoutOneMessagesGoToStderrAndQuestionsAreCancelled) {
    TScopedNotifier none(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ShowMessageBox("提示", "information", 0));
    EXPECT_FALSE(ShowMessageBox("提示", "question", 3));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "提示: information\n提示: question\n");
}

TEST(Notifier, InstallingGivesBackThePreviousOne) {
    TRecordingNotifier outer;
    {
        TRecordingNotifier inner;
        EXPECT_EQ(&GetNotifier(), &inner);
        ShowMessageBox("c", "to inner", 0);
    }
    EXPECT_EQ(&GetNotifier(), &outer);
    ShowMessageBox("c", "to outer", 0);
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"to outer"});
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// What the user reads of a failed Python request is a message of the program:
// the Chinese file's text whole, which a message box shows in English in the
// English program, alone or after another message.
TEST(MessageText, PythonFailureTextsAreMessagesInBothLanguages) {
    const std::filesystem::path data = std::filesystem::path(TAVIX_SOURCE_DIR) / "data";
    TdmMain dm(TFolders{data, data / "no-config", data / "no-data", data / "no-run"});
    const std::pair<TPythonFailure, const char*> kinds[] = {
        {TPythonFailure::NotRunning, "message7280"},
        {TPythonFailure::Failed, "message7281"},
        {TPythonFailure::NoResult, "message7282"},
        {TPythonFailure::Unreadable, "message7283"}};
    for (const auto& [kind, key] : kinds) {
        const std::string text = PythonFailureText(kind);
        EXPECT_EQ(text, GetMessageText(key, "chinese")) << key;
        const std::string english = GetMessageText(key, "english");
        ASSERT_FALSE(english.empty()) << key;
        EXPECT_EQ(LocalizeFixedText(text, "english"), english) << key;
        EXPECT_EQ(
            LocalizeFixedText(GetMessageText("message4459", "chinese") + "\n" + text, "english"),
            GetMessageText("message4459", "english") + "\n" + english)
            << key;
    }
}

} // namespace
} // namespace tavix
