// What decides a random run's verdict and its command line (the run itself is
// ctest tavix_ui_scenario.RandomInput): which texts shown to the user are an
// internal error, and which command lines start a run.

#include "tavix/ui/scenario/RandomRun.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tavix;

// No message of the program, in either language, reads as an internal error or
// as text of the other language: one that did would fail every random run that
// shows it.
TEST(RandomRun, NoMessageOfTheProgramReadsAsAnInternalError) {
    // The message files are read from the source tree, so a message added there is checked without
    // a change to this test.
    const std::filesystem::path language =
        std::filesystem::path(TAVIX_SOURCE_DIR) / "data" / "Config" / "language";
    // The name serves twice, as the folder of the language and as the language handed to
    // IsOtherLanguageText.
    for (const char* name : {"chinese", "english"}) {
        std::ifstream in(language / name / "MessageName.ini");
        // A file that does not open ends the whole test, so a missing Chinese file leaves the
        // English one unread.
        ASSERT_TRUE(in) << name;
        int messages = 0;
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            // rfind from position 0 can match only at the start of the line, which makes it a
            // prefix test. Section headers, blank lines and other keys are skipped and not
            // counted.
            if (line.rfind("message", 0) != 0 || eq == std::string::npos)
                continue;
            ++messages;
            // The text starts after the first '=', so a later one stays part of the message. A
            // line ending in '=' gives an empty text, since substr accepts a start equal to the
            // size.
            const QString text = QString::fromStdString(line.substr(eq + 1));
            EXPECT_FALSE(IsInternalErrorText(text)) << name << ": " << line;
            // No words of the user's own are passed here, so each message has to read as its
            // language by itself.
            EXPECT_FALSE(IsOtherLanguageText(text, name)) << name << ": " << line;
        }
        // Without this count a file with no matching line would pass, as the loop would have
        // checked nothing.
        EXPECT_GT(messages, 500) << name << ": the file read whole";
    }
}

TEST(RandomRun, InternalErrorTexts) {
    // The samples cover C++ library errors, JSON and Python exceptions, system errors with their
    // paths, and the program's own wording in both languages. A bare "stod" must be enough by
    // itself. The test above holds the other side, that ordinary messages do not match.
    for (const char* text :
         {"basic_string::_M_construct null not valid",
          "vector::_M_range_check: __n (which is 3) >= this->size()",
          "terminate called after throwing an instance of 'std::out_of_range'",
          "[json.exception.type_error.302] type must be number, but is null",
          "Traceback (most recent call last):\n  File \"x.py\", line 1", "KeyError: 'Pwf'", "stod",
          "计算时发生内部错误", "Python 模块出错 (PVT): ZeroDivisionError: float division by zero",
          "the factory of the window TS_ProgressFrm gave no window",
          "cannot create a file beside /d/A.tavix: Read-only file system",
          "[Errno 28] No space left on device"}) {
        EXPECT_TRUE(IsInternalErrorText(QString::fromUtf8(text))) << text;
    }
}

// A message in the other language than the program's fails the run; what the
// user typed or chose, paths, units and codes in it do not.
TEST(RandomRun, OtherLanguageTexts) {
    struct TCase {
        const char* Language;
        const char* Text;
        bool Other;
    };
    // What the user typed or chose, excused wherever a message repeats it. The second entry has a
    // space inside the path, so it has to be matched as a whole and not word by word.
    const std::vector<QString> own{QStringLiteral("井口压力"),
                                   QStringLiteral("/tmp/out/井 A.tavix")};
    // The path with 其它 passes without being in the list, because it is a path. "井 1" fails
    // although 井 occurs in both entries, as neither entry stands whole in that message. A
    // full-width colon alone makes an English message foreign.
    for (const TCase& c :
         std::vector<TCase>{{"chinese", "保存失败：the disk is full", true},
                            {"chinese", "文档 /tmp/out/saved-1.tavix 打不开", false},
                            {"chinese", "产量 1e15 Mscf/d 超出范围 (0 到 1e9 Mscf/d)", false},
                            {"chinese", "k h/mu 无法计算", false},
                            {"english", "The value 井口压力 is not a number", false},
                            {"english", "The document /tmp/out/井 A.tavix was saved", false},
                            {"english", "The document /tmp/out/其它.tavix was saved", false},
                            {"english", "保存失败", true},
                            {"english", "The rate is out of range：0 to 10", true},
                            {"english", "Rate of well 井 1 is out of range", true},
                            {"english", "The rate is out of range (0 to 1e9 Mscf/d)", false}}) {
        EXPECT_EQ(IsOtherLanguageText(QString::fromUtf8(c.Text), c.Language, own), c.Other)
            << c.Language << ": " << c.Text;
    }
}

TEST(RandomRun, CommandLine) {
    std::string error;
    // An empty result with an empty error means the arguments ask for something else; an empty
    // result with a text means a random run was asked for and refused.
    EXPECT_FALSE(ParseRandomRunOptions({"--scenario", "x.json"}, error));
    EXPECT_TRUE(error.empty()) << "no random run asked for";

    // The document follows --keep-going directly, which shows that this flag takes no value.
    const auto options = ParseRandomRunOptions(
        {"--random-run", "--seed", "131", "--seconds", "60", "--save-every", "5", "--out", "/tmp/r",
         "--language", "english", "--keep-going", "doc.tavix"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Seed, 131u);
    EXPECT_EQ(options->Seconds, 60);
    EXPECT_EQ(options->SaveEverySeconds, 5);
    EXPECT_EQ(options->OutDir, QStringLiteral("/tmp/r"));
    EXPECT_EQ(options->Language, "english");
    EXPECT_EQ(options->Document, QStringLiteral("doc.tavix"));
    EXPECT_TRUE(options->KeepGoing);

    // A complete command line by itself, so that a refusal below comes from what is added to it.
    const std::vector<std::string> base{"--random-run", "--out", "/tmp/r", "--language", "english"};
    // The first two rows each lack one required option. Numbers must be whole and in range: "12s"
    // is not read as 12, nor "-1" wrapped into an unsigned seed.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--random-run", "--out", "/tmp/r"},
                                               {"--random-run", "--language", "english"},
                                               {"--seconds", "0"},
                                               {"--seconds", "12s"},
                                               {"--seed", "-1"},
                                               {"--save-every", ""},
                                               {"--fast"},
                                               {"a.tavix", "b.tavix"},
                                               {"--seed"}}) {
        std::vector<std::string> args = bad;
        // The bad arguments stay at the end: {"--seconds", "0"} becomes --random-run --out /tmp/r
        // --language english --seconds 0, and a lone "--seed" has nothing behind it to take as its
        // value.
        if (bad.front() != "--random-run")
            args.insert(args.begin(), base.begin(), base.end());
        // A fresh text for each row, so a reason left by the row before cannot pass for this
        // one's.
        std::string why;
        EXPECT_FALSE(ParseRandomRunOptions(args, why)) << args.back();
        EXPECT_FALSE(why.empty()) << args.back();
    }
}
