// The document fuzz target's entry function as a regular test: the seed
// documents, every file of the committed corpus, then seeded mutations of the
// seeds (bytes changed, 32-bit values set to edge values, cuts) must end in a
// clear error or a good read, never in a crash or a hang.

#include "FuzzReadDocument.h"

#include "DocFileTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tavix {
namespace {

using test::TTempDir;

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::vector<uint8_t>> FilesOf(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : files)
        out.push_back(ReadAll(p));
    return out;
}

TEST(DocumentFuzzCorpus, SeedsAndCorpusRunThrough) {
    TTempDir dir;
    docfuzz::WriteSeedDocuments(dir.Path());
    auto seeds = FilesOf(dir.Path());
    ASSERT_EQ(seeds.size(), 3u);
    for (const auto& bytes : seeds)
        EXPECT_NO_THROW(docfuzz::FuzzReadDocument(bytes.data(), bytes.size()));
    for (const auto& bytes : FilesOf(TAVIX_DOCUMENT_CORPUS_DIR))
        EXPECT_NO_THROW(docfuzz::FuzzReadDocument(bytes.data(), bytes.size()));
}

TEST(DocumentFuzzCorpus, MutatedDocumentsEndInAnErrorOrARead) {
    TTempDir dir;
    docfuzz::WriteSeedDocuments(dir.Path());
    const auto seeds = FilesOf(dir.Path());
    std::mt19937 gen(20261217);
    const uint32_t edges[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xfffffff0u, 4096u};
    for (int round = 0; round < 120; ++round) {
        std::vector<uint8_t> bytes = seeds[static_cast<size_t>(round) % seeds.size()];
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        switch (round % 3) {
        case 0:
            for (int k = 0; k < 8; ++k)
                bytes[at(gen)] ^= static_cast<uint8_t>(1u << (gen() % 8));
            break;
        case 1: {
            size_t p = at(gen) & ~size_t(3);
            if (p + 4 <= bytes.size()) {
                uint32_t v = edges[gen() % std::size(edges)];
                for (int b = 0; b < 4; ++b)
                    bytes[p + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
            }
            break;
        }
        default:
            bytes.resize(at(gen));
            break;
        }
        EXPECT_NO_THROW(docfuzz::FuzzReadDocument(bytes.data(), bytes.size())) << "round " << round;
    }
}

} // namespace
} // namespace tavix
