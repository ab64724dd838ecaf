// The fuzz target's entry function as a regular test: every file of the corpus,
// then seeded random mutations of them (byte changes, 32-bit values set to edge
// values, cuts), must end in a clear error or a good read, never in a crash.

#include "FuzzOpenRead.h"

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/TableIO.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace tavix::tinydb;

namespace {
std::vector<std::vector<uint8_t>> Corpus() {
    std::vector<std::vector<uint8_t>> out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(TAVIX_TINYDB_CORPUS_DIR))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files)
        out.push_back(test::ReadAll(p.string()));
    return out;
}
} // namespace

TEST(FuzzCorpus, EveryFileRunsThrough) {
    auto corpus = Corpus();
    ASSERT_GE(corpus.size(), 5u);
    for (const auto& bytes : corpus)
        EXPECT_NO_THROW(FuzzOpenRead(bytes.data(), bytes.size()));
}

TEST(FuzzCorpus, SeedFilesAreSoundOrRefusedByName) {
    std::string dir = TAVIX_TINYDB_CORPUS_DIR;
    EXPECT_TRUE(CheckDatabaseFile(dir + "/rows.tdb").Ok())
        << CheckDatabaseFile(dir + "/rows.tdb").Text();
    // The compressed and enciphered seeds are sound and read back under the
    // corpus password: the 11 live rows of the rows file, the comment too.
    for (const char* name :
         {"rows_zlib.tdb", "rows_blowfish.tdb", "rows_twofish_zlib.tdb", "rows_gost_zlib.tdb"}) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(CheckDatabaseFile(path).Ok()) << name << CheckDatabaseFile(path).Text();
        TTinyDBFileIO io;
        io.Open(path, true);
        ASSERT_TRUE(io.SetPassword("fuzz")) << name;
        EXPECT_EQ(io.GetComments(), "corpus") << name;
        TTinyTableIO rows(io);
        rows.SetTableName("Rows");
        rows.Open();
        ASSERT_EQ(rows.RecordCount(), 11) << name;
        TFieldBuffers b = rows.MakeFieldBuffers();
        rows.ReadRecord(b, 0, 0);
        EXPECT_EQ(FieldValueText(b[3]), std::string(200, 'z')) << name;
    }
    auto bytes = test::ReadAll(dir + "/rows_truncated.tdb");
    TTinyDBFileIO db;
    try {
        db.OpenMemory("rows_truncated.tdb", std::make_shared<std::vector<uint8_t>>(bytes), true);
        FAIL() << "a truncated file was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Database file 'rows_truncated.tdb' is damaged: ", 0),
                  0u)
            << e.what();
    }
}

TEST(FuzzCorpus, SeededMutationsRunThrough) {
    auto corpus = Corpus();
    std::mt19937 rng(4242);
    const int32_t edges[] = {0, -1, 1, 3821, 8642, 0x7FFFFFFF, INT32_MIN, 1024, 1025, 256, 96};
    int opened = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        auto bytes = corpus[rng() % corpus.size()];
        if (bytes.size() < 16)
            continue;
        int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            size_t at = 12 + rng() % (bytes.size() - 16);
            switch (rng() % 3) {
            case 0:
                bytes[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                PutInt32(bytes.data() + at, edges[rng() % std::size(edges)]);
                break;
            default:
                bytes.resize(std::max<size_t>(at, 12));
            }
            if (bytes.size() < 16)
                break;
        }
        ASSERT_NO_THROW(FuzzOpenRead(bytes.data(), bytes.size())) << "iteration " << iter;
        TTinyDBFileIO db;
        try {
            db.OpenMemory("m", std::make_shared<std::vector<uint8_t>>(bytes), true);
            ++opened;
        } catch (const EDatabaseError&) {
        }
    }
    // Many mutations land in dead or data bytes and still open.
    EXPECT_GT(opened, 100);
}
