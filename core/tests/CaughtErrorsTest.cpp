#include "tavix/core/CaughtErrors.h"

#include "TempDir.h"
#include "tavix/core/Folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavix {
namespace {

using test::TScopedEnv;
using test::TTempDir;

std::string TextOf(void (*raise)()) {
    try {
        raise();
    } catch (...) {
        return CaughtErrorText();
    }
    return {};
}

TEST(CaughtErrors, TheTextOfWhatWasCaughtAndItsLine) {
    EXPECT_EQ(TextOf([] { throw std::runtime_error("no points"); }), "no points");
    EXPECT_EQ(TextOf([] { throw 3; }), "an exception of unknown type");

    TTempDir dir;
    {
        TScopedEnv home("TAVIX_HOME", dir.Path().string());
        ResetFolders();
        try {
            throw std::out_of_range("segment 7");
        } catch (...) {
            LogCaughtError("Drawing the semi-log model curve");
        }
        std::ifstream in(Folders().DataFolder / "log.txt");
        std::stringstream log;
        log << in.rdbuf();
        EXPECT_NE(log.str().find("ERROR - Drawing the semi-log model curve failed: segment 7"),
                  std::string::npos)
            << log.str();
    }
    ResetFolders(); // the folders of the process's own environment again
}

} // namespace
} // namespace tavix
