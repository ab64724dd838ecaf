// The unit file read while the build copies the program data beside a running
// program: the build's own copy step (cmake/SyncFolder.cmake, as the tavix_share
// target runs it) rewrites the unit file again and again, alternating two
// versions, while this process looks codes up in it. A copy that rewrites the
// file in place lets the reader find it empty or cut short, which the program
// reports as "读取StandUnit.ini有错误!"; the copy must never let that happen.

#include "FrameworkTestSupport.h"

#include "tavix/core/TextFile.h"
#include "tavix/model/ConfigFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tavix {
namespace {

namespace fs = std::filesystem;

// A unit file of the real file's size (some 12 KB, so that a copy takes several
// writes), its first and last codes the ones looked up; Filler tells the two
// versions apart.
std::string UnitFile(int filler) {
    std::string text = "[StandUnit]\n17.3=1           um2\n";
    for (int i = 0; i < 600 + filler; ++i) {
        text += "90." + std::to_string(i) + "=1           m\n";
    }
    text += "17.1=1           m3/MPa\n";
    return text;
}

// Runs the program with its arguments and waits for it; its exit status, or -1
// when it could not be started or did not end normally.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The build's copy of the program data from Source into Target; its exit status.
int CopyProgramData(const fs::path& source, const fs::path& target) {
    return RunProgram({TAVIX_TEST_CMAKE, "-D", "SOURCE=" + source.string(), "-D",
                       "TARGET=" + target.string(), "-P", TAVIX_TEST_SYNC_SCRIPT});
}

TEST(ProgramDataCopy, AUnitFileCopiedByTheBuildIsNeverReadHalfWritten) {
    test::TTempDir temp;
    temp.Write("a/Config/Unit/StandUnit.ini", UnitFile(0));
    temp.Write("b/Config/Unit/StandUnit.ini", UnitFile(7));
    const fs::path versions[] = {temp / "a", temp / "b"};
    const fs::path program = temp / "program";
    auto copy = [&](int version) { return CopyProgramData(versions[version], program); };
    ASSERT_EQ(copy(0), 0);
    ASSERT_EQ(ReadFileBytes(program / "Config/Unit/StandUnit.ini"), UnitFile(0));

    test::TFrameworkData data(program);
    std::atomic<bool> copying{true};
    std::atomic<int> failedCopies{0};
    constexpr int Copies = 40;
    std::thread build([&] {
        for (int i = 1; i <= Copies; ++i) {
            failedCopies += copy(i % 2) != 0;
        }
        copying = false;
    });
    long reads = 0;
    int wrong = 0;
    while (copying) {
        for (const char* code : {"17.3", "17.1"}) {
            TParamUnitRecord unit = ReadParamUnit(code, "StandUnit");
            wrong += unit.UnitLabel != (code[3] == '3' ? "um2" : "m3/MPa");
            ++reads;
        }
    }
    build.join();
    EXPECT_EQ(failedCopies, 0);
    EXPECT_GT(reads, Copies) << "the reader ran beside the copies";
    EXPECT_EQ(wrong, 0) << "of " << reads << " look-ups";
    EXPECT_TRUE(TakeReaderProblems().empty());
    EXPECT_TRUE(data.Notifier.Messages().empty());
    // The copy left no file of its own beside the data.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(program / "Config/Unit")) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"StandUnit.ini"});
    EXPECT_EQ(ReadFileBytes(program / "Config/Unit/StandUnit.ini"), UnitFile(0));
}

// A copy of data that has not changed leaves the files as they were, and one
// that has replaces only the file that changed.
TEST(ProgramDataCopy, OnlyTheFilesThatChangedAreWrittenAgain) {
    test::TTempDir temp;
    temp.Write("data/Config/Unit/StandUnit.ini", UnitFile(0));
    temp.Write("data/Config/paramSymbol.ini", "[paramSymbol]\n");
    const fs::path program = temp / "program";
    auto copy = [&] { return CopyProgramData(temp / "data", program); };
    ASSERT_EQ(copy(), 0);
    const fs::path unit = program / "Config/Unit/StandUnit.ini";
    const fs::path symbol = program / "Config/paramSymbol.ini";
    // Old times, so that a rewrite shows whatever the clock's resolution.
    const auto old = fs::last_write_time(unit) - std::chrono::hours(1);
    fs::last_write_time(unit, old);
    fs::last_write_time(symbol, old);
    ASSERT_EQ(copy(), 0);
    EXPECT_EQ(fs::last_write_time(unit), old);
    EXPECT_EQ(fs::last_write_time(symbol), old);

    temp.Write("data/Config/paramSymbol.ini", "[paramSymbol]\n17.3=0 1 2 0 k\n");
    ASSERT_EQ(copy(), 0);
    EXPECT_EQ(fs::last_write_time(unit), old);
    EXPECT_NE(fs::last_write_time(symbol), old);
    EXPECT_EQ(ReadFileBytes(symbol), "[paramSymbol]\n17.3=0 1 2 0 k\n");
}

} // namespace
} // namespace tavix
