#include "tavix/core/PythonBridge.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace tavix {
namespace {

using test::TTempDir;
namespace fs = std::filesystem;

TEST(PythonBridge, IsJsonTextIsStrict) {
    struct Case {
        const char* Text;
        bool Expect;
    } cases[] = {
        {R"({"a": 1})", true},
        {"  \n[1, 2.5, null]\r\n ", true}, // any JSON value, blanks around it
        {"\"完成!\"", true},
        {"0", true},
        {"", false},
        {" \n\r\t", false},
        {R"({"a": NaN})", false}, // strict: no NaN or Infinity literals
        {"[Infinity]", false},
        {R"({"a": 1} x)", false}, // nothing after the value
        {R"({'a': 1})", false},
        {R"({"a": 1,})", false},
        {"/* c */ {}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsJsonText(c.Text), c.Expect) << c.Text;
    }
}

TEST(PythonBridge, ReadPythonResultAcceptsOnlyJsonAnswers) {
    struct Case {
        TPythonReply Reply;
        bool Expect;
        const char* Reason; // part of the error when rejected
    } cases[] = {
        {{true, R"({"message":"完成!","messagecode":[0]})", ""}, true, ""},
        {{true, "[1,2]", ""}, true, ""},
        {{true, "", ""}, false, "空"},
        {{true, " \n \n", ""}, false, "空"},
        {{true, "Traceback ...", ""}, false, "JSON"},
        {{true, R"({"x": NaN})", ""}, false, "JSON"},
        {{false, "", "ValueError: boom"}, false, "ValueError: boom"},
        {{false, R"({"a":1})", "stopped"}, false, "stopped"}, // not run: any text is ignored
    };
    for (const Case& c : cases) {
        std::string answer = "stale";
        std::string error;
        EXPECT_EQ(ReadPythonResult(c.Reply, answer, &error), c.Expect) << c.Reply.Answer;
        EXPECT_EQ(answer, c.Expect ? c.Reply.Answer : "");
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

TEST(PythonBridge, RunPythonRequestTurnsExceptionsIntoFailure) {
    class TThrowingRunner : public TFakePythonRunner {
    public:
        TPythonReply RunPython(std::string_view) override {
            throw std::runtime_error("runner broke");
        }
    } runner;
    std::string answer = "stale";
    std::string error;
    EXPECT_FALSE(RunPythonRequest(runner, R"({"MID":"PVT","par":{}})", answer, &error));
    EXPECT_TRUE(answer.empty());
    EXPECT_NE(error.find("runner broke"), std::string::npos);
}

TEST(PythonBridge, NullWhereANumberIsExpectedIsNoValue) {
    const TJson reply = TJson::parse(
        R"({"a": 1.5, "n": null, "s": "2", "i": 7, "f": 5.0, "g": 5.5, "big": 1e300,
            "arr": [1, null, "x", 2.5], "m": [3], "mo": {"x": 1}})");
    EXPECT_EQ(JsonNumber(reply, "a"), 1.5);
    EXPECT_EQ(JsonNumber(reply, "i"), 7.0);
    EXPECT_FALSE(JsonNumber(reply, "n"));
    EXPECT_FALSE(JsonNumber(reply, "s"));
    EXPECT_FALSE(JsonNumber(reply, "missing"));
    EXPECT_FALSE(JsonNumber(TJson::array(), "a"));
    EXPECT_EQ(JsonInteger(reply, "i"), 7);
    EXPECT_EQ(JsonInteger(reply, "f"), 5);
    EXPECT_FALSE(JsonInteger(reply, "g"));
    EXPECT_FALSE(JsonInteger(reply, "big"));
    EXPECT_FALSE(JsonInteger(reply, "n"));
    const std::vector<double> arr = JsonNumberArray(reply, "arr");
    ASSERT_EQ(arr.size(), 4u);
    EXPECT_EQ(arr[0], 1.0);
    EXPECT_TRUE(std::isnan(arr[1]));
    EXPECT_TRUE(std::isnan(arr[2]));
    EXPECT_EQ(arr[3], 2.5);
    EXPECT_TRUE(JsonNumberArray(reply, "a").empty());
    EXPECT_TRUE(JsonNumberArray(reply, "missing").empty());
    EXPECT_EQ(JsonMessageCode(reply), std::nullopt);
    EXPECT_EQ(JsonMessageCode(TJson::parse(R"({"messagecode":[45]})")), 45);
    EXPECT_EQ(JsonMessageCode(TJson::parse(R"({"messagecode":[]})")), std::nullopt);
}

TEST(PythonBridge, StopMarkerIsPrivate) {
    TTempDir dir;
    const fs::path marker = dir / "run" / "stop.txt";
    CreateStopMarker(marker);
    EXPECT_TRUE(fs::exists(marker));
    struct stat st {};
    ASSERT_EQ(::stat(marker.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(marker.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    CreateStopMarker(marker); // already there: fine
    DeleteStopMarker(marker);
    EXPECT_FALSE(fs::exists(marker));
    DeleteStopMarker(marker); // already gone: fine

    // A link planted in place of the marker is not followed.
    const fs::path target = dir / "elsewhere.txt";
    fs::create_symlink(target, marker);
    EXPECT_THROW(CreateStopMarker(marker), EFileError);
    EXPECT_FALSE(fs::exists(target));
}

TEST(PythonBridge, LogEntriesFromSeveralThreadsStayWhole) {
    TTempDir dir;
    const fs::path log = dir / "data" / "log.txt";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i) {
                AppendPythonLog(log, "线程 " + std::to_string(t) + " 第 " + std::to_string(i) +
                                         " 条\nTraceback line");
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    const std::string text = ReadFileBytes(log);
    const std::regex entry(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} - ERROR - 线程 \d 第 \d+ 条\n)"
                           R"(Traceback line\n)");
    const auto begin = std::sregex_iterator(text.begin(), text.end(), entry);
    EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 200);
    EXPECT_EQ(std::regex_replace(text, entry, ""), "");
}

} // namespace
} // namespace tavix
