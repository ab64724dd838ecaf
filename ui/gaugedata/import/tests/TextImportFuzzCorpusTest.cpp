// The fuzz target's entry function as a regular test: the fixture files, the
// committed corpus, then seeded mutations of them (bytes changed, line ends and
// separators inserted, pieces cut and repeated) must end in a clear error or a
// whole record, never in a crash, a hang or a broken record.

#include "FuzzTextImport.h"

#include "ImportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tavix {
namespace {

std::vector<std::string> Seeds() {
    std::vector<std::filesystem::path> files;
    for (const auto& dir : {test::kFixtures, std::filesystem::path(TAVIX_IMPORT_CORPUS_DIR)}) {
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.is_regular_file()) {
                files.push_back(e.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& p : files) {
        seeds.push_back(test::ReadAll(p));
    }
    return seeds;
}

int RunTarget(const std::string& bytes) {
    return importfuzz::FuzzTextImport(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(TextImportFuzzCorpus, SeedsRunThrough) {
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 20u);
    for (const auto& bytes : seeds) {
        EXPECT_NO_THROW(RunTarget(bytes));
    }
}

TEST(TextImportFuzzCorpus, MutatedFilesEndInAnErrorOrARecord) {
    const auto seeds = Seeds();
    std::mt19937 gen(20240611);
    const std::string pieces[] = {"\n", "\r", "\r\n",     "\t\t",         ",",    "\"",
                                  ":",  "-",  "/",        "年",           "月",   "日",
                                  "E-", ".5", "23:59:60", "\xEF\xBB\xBF", "\x81", "\0"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seeds[static_cast<size_t>(round) % seeds.size()];
        for (int edit = 0; edit < 1 + round % 4; ++edit) {
            const size_t at = bytes.empty() ? 0 : gen() % bytes.size();
            switch (gen() % 4) {
            case 0:
                if (!bytes.empty()) {
                    bytes[at] = static_cast<char>(gen());
                }
                break;
            case 1: {
                const std::string& piece = pieces[gen() % std::size(pieces)];
                bytes.insert(at, piece.empty() ? std::string(1, '\0') : piece);
                break;
            }
            case 2:
                bytes.erase(at, gen() % 16);
                break;
            default:
                bytes.insert(at, bytes.substr(at, gen() % 64));
            }
        }
        EXPECT_NO_THROW(RunTarget(bytes)) << "round " << round;
    }
}

} // namespace
} // namespace tavix
