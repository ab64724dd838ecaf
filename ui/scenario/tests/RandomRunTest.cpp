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

// No message of the program, in either language, reads as an internal error:
// one that did would fail every random run that shows it.
TEST(RandomRun, NoMessageOfTheProgramReadsAsAnInternalError) {
    const std::filesystem::path language =
        std::filesystem::path(TAVIX_SOURCE_DIR) / "data" / "Config" / "language";
    for (const char* name : {"chinese", "english"}) {
        std::ifstream in(language / name / "MessageName.ini");
        ASSERT_TRUE(in) << name;
        int messages = 0;
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (line.rfind("message", 0) != 0 || eq == std::string::npos)
                continue;
            ++messages;
            EXPECT_FALSE(IsInternalErrorText(QString::fromStdString(line.substr(eq + 1))))
                << name << ": " << line;
        }
        EXPECT_GT(messages, 500) << name << ": the file read whole";
    }
}

TEST(RandomRun, InternalErrorTexts) {
    for (const char* text : {"basic_string::_M_construct null not valid",
                             "vector::_M_range_check: __n (which is 3) >= this->size()",
                             "terminate called after throwing an instance of 'std::out_of_range'",
                             "[json.exception.type_error.302] type must be number, but is null",
                             "Traceback (most recent call last):\n  File \"x.py\", line 1",
                             "KeyError: 'Pwf'", "stod", "计算时发生内部错误"}) {
        EXPECT_TRUE(IsInternalErrorText(QString::fromUtf8(text))) << text;
    }
}

TEST(RandomRun, CommandLine) {
    std::string error;
    EXPECT_FALSE(ParseRandomRunOptions({"--scenario", "x.json"}, error));
    EXPECT_TRUE(error.empty()) << "no random run asked for";

    const auto options =
        ParseRandomRunOptions({"--random-run", "--seed", "131", "--seconds", "60", "--save-every",
                               "5", "--out", "/tmp/r", "--language", "english", "doc.tavix"},
                              error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Seed, 131u);
    EXPECT_EQ(options->Seconds, 60);
    EXPECT_EQ(options->SaveEverySeconds, 5);
    EXPECT_EQ(options->OutDir, QStringLiteral("/tmp/r"));
    EXPECT_EQ(options->Language, "english");
    EXPECT_EQ(options->Document, QStringLiteral("doc.tavix"));

    const std::vector<std::string> base{"--random-run", "--out", "/tmp/r", "--language", "english"};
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
        if (bad.front() != "--random-run")
            args.insert(args.begin(), base.begin(), base.end());
        std::string why;
        EXPECT_FALSE(ParseRandomRunOptions(args, why)) << args.back();
        EXPECT_FALSE(why.empty()) << args.back();
    }
}
