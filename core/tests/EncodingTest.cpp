#include "tavix/core/Encoding.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavix {
namespace {

using namespace std::string_literals;
using test::TTempDir;

// Byte values from the published code tables: "压力" in UTF-8 and in GBK.
const std::string kYaLiUtf8 = "\xE5\x8E\x8B\xE5\x8A\x9B";
const std::string kYaLiGbk = "\xD1\xB9\xC1\xA6";

TEST(Encoding, Detection) {
    EXPECT_EQ(DetectTextEncoding("plain ascii"), TTextEncoding::Utf8);
    EXPECT_EQ(DetectTextEncoding(kYaLiUtf8), TTextEncoding::Utf8);
    EXPECT_EQ(DetectTextEncoding("\xEF\xBB\xBF" + kYaLiUtf8), TTextEncoding::Utf8Bom);
    EXPECT_EQ(DetectTextEncoding("\xFF\xFE"
                                 "a\0"s),
              TTextEncoding::Utf16LE);
    EXPECT_EQ(DetectTextEncoding("\xFE\xFF\0a"s), TTextEncoding::Utf16BE);
    EXPECT_EQ(DetectTextEncoding(kYaLiGbk), TTextEncoding::Gbk);
    EXPECT_EQ(DetectTextEncoding("\xD6\xD0\xCE\xC4"), TTextEncoding::Gbk);
    EXPECT_FALSE(IsStrictUtf8(kYaLiGbk));
    EXPECT_FALSE(IsStrictUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(IsStrictUtf8("x\xE5\x8E"));    // cut off
    EXPECT_FALSE(IsStrictUtf8("\xC0\xAF"));     // an overlong "/"
    EXPECT_FALSE(IsStrictUtf8("a\x80"
                              "b")); // a continuation byte at a start
    // A four-byte character (U+2000B) in otherwise valid UTF-8 is still UTF-8.
    EXPECT_EQ(DetectTextEncoding("\xF0\xA0\x80\x8B" + kYaLiUtf8), TTextEncoding::Utf8);
}

TEST(Encoding, GbkConversions) {
    EXPECT_EQ(GbkToUtf8(kYaLiGbk), kYaLiUtf8);
    EXPECT_EQ(Utf8ToGbk(kYaLiUtf8), kYaLiGbk);
    EXPECT_EQ(Utf8ToGbk("a\xF0\xA0\x80\x8B"
                        "b"),
              "a?b"); // GBK lacks U+2000B
    // GB18030 keeps characters that GBK lacks: U+2000B is 95 32 83 37.
    EXPECT_EQ(Utf8ToGb18030("\xF0\xA0\x80\x8B"), "\x95\x32\x83\x37");
    EXPECT_EQ(Gb18030ToUtf8("\x95\x32\x83\x37"), "\xF0\xA0\x80\x8B");
    // A broken GBK byte is replaced, the rest decoded.
    EXPECT_EQ(GbkToUtf8("a\xFF" + kYaLiGbk), "a\xEF\xBF\xBD" + kYaLiUtf8);
}

TEST(Encoding, TruncateNeverSplitsACharacter) {
    EXPECT_EQ(TruncateUtf8(kYaLiUtf8, 6), kYaLiUtf8);
    EXPECT_EQ(TruncateUtf8(kYaLiUtf8, 5), kYaLiUtf8.substr(0, 3));
    EXPECT_EQ(TruncateUtf8(kYaLiUtf8, 2), "");
    EXPECT_EQ(TruncateUtf8("abc", 2), "ab");
}

TEST(ReadTextFileAutoEncoding, EveryEncodingGivesUtf8) {
    TTempDir dir;
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Text;
    };
    const Case cases[] = {
        {"utf8-bom.txt", "\xEF\xBB\xBF" + kYaLiUtf8, kYaLiUtf8},
        {"utf8.txt", kYaLiUtf8, kYaLiUtf8},
        {"gbk.txt", kYaLiGbk, kYaLiUtf8},
        {"ascii.txt", "time,pressure\r\n1,2\r\n", "time,pressure\r\n1,2\r\n"},
        // Genuine question marks of a UTF-16 file are kept.
        {"utf16le.txt",
         "\xFF\xFE"
         "a\0?\0b\0"s,
         "a?b"},
        {"utf16be.txt", "\xFE\xFF\0a\0?\0b"s, "a?b"},
        {"utf16le-cjk.txt", "\xFF\xFE\x8B\x53\x9B\x52"s, kYaLiUtf8},
        {"empty.txt", "", ""},
        {"bom-only.txt", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadTextFileAutoEncoding(dir.Write(c.Name, c.Bytes)), c.Text) << c.Name;
    }
    EXPECT_THROW(ReadTextFileAutoEncoding(dir / "missing.txt"), EFileError);
}

TEST(WriteFileAtomic, ReplacesWholeOrLeavesTheOldFile) {
    TTempDir dir;
    auto path = dir.Write("a.txt", "old");
    WriteFileAtomic(path, "new content");
    EXPECT_EQ(ReadFileBytes(path), "new content");
    // Writing over a folder fails and changes nothing; no temporary file is left.
    std::filesystem::create_directories(dir / "d");
    dir.Write("d/inside", "x");
    EXPECT_THROW(WriteFileAtomic(dir / "d", "y"), EFileError);
    EXPECT_EQ(ReadFileBytes(dir / "d" / "inside"), "x");
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    EXPECT_THROW(WriteFileAtomic(dir / "no" / "such" / "folder.txt", "z"), EFileError);
}

TEST(CreateFileAtomic, WritesANewFileAndLeavesAnExistingOne) {
    TTempDir dir;
    EXPECT_TRUE(CreateFileAtomic(dir / "new.ini", "[a]\nb=1\n"));
    EXPECT_EQ(ReadFileBytes(dir / "new.ini"), "[a]\nb=1\n");
    EXPECT_FALSE(CreateFileAtomic(dir / "new.ini", "other"));
    EXPECT_EQ(ReadFileBytes(dir / "new.ini"), "[a]\nb=1\n");
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename(), "new.ini") << "no temporary file is left";
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_THROW(CreateFileAtomic(dir / "no" / "such" / "folder.ini", "z"), EFileError);
}

// The program's own settings files rewritten by its writer, over and over and in
// two sizes, while another thread reads them: every read finds one whole version.
TEST(WriteFileAtomic, AReaderBesideTheWriterFindsAWholeFileEveryTime) {
    TTempDir dir;
    auto version = [](int n) {
        std::string text = "[Setting]\nFirst=" + std::to_string(n) + "\n";
        for (int i = 0; i < 2000 + 100 * n; ++i) {
            text += "Key" + std::to_string(i) + "=value\n";
        }
        return text + "Last=" + std::to_string(n) + "\n";
    };
    const std::string versions[] = {version(0), version(1)};
    const auto file = dir / "config.ini";
    WriteFileAtomic(file, versions[0]);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 1; i <= 100; ++i) {
            WriteFileAtomic(file, versions[i % 2]);
        }
        writing = false;
    });
    int reads = 0, torn = 0;
    while (writing) {
        const std::string text = ReadFileBytesSteady(file);
        torn += text != versions[0] && text != versions[1];
        ++reads;
    }
    writer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST(ReadFileBytesSteady, ReadsFilesWhoseSizeIsNotTheirLength) {
    TTempDir dir;
    EXPECT_EQ(ReadFileBytesSteady(dir.Write("plain.ini", "a=1\n")), "a=1\n");
    EXPECT_EQ(ReadFileBytesSteady(dir.Write("empty.ini", "")), "");
    // The kernel's files give size 0; the read is whole at once.
    EXPECT_NE(ReadFileBytesSteady("/proc/self/status").find("Name:"), std::string::npos);
    EXPECT_THROW(ReadFileBytesSteady(dir / "missing.ini"), EFileError);
}

} // namespace
} // namespace tavix
