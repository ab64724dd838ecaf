// The password digest: SHA-0 against the published test vectors, the same core
// with the rotation against Python's hashlib SHA-1, and the Base64 variant.

#include "tavix/tinydb/Digest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tavix::tinydb;

namespace {
std::string Hex(const std::array<uint8_t, 20>& d) {
    static const char* k = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += k[b >> 4];
        s += k[b & 15];
    }
    return s;
}
std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}
} // namespace

TEST(Sha, Sha0PublishedVectors) {
    // FIPS 180 (1993) examples and the digest of the empty message.
    EXPECT_EQ(Hex(ShaDigest("abc")), "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
    EXPECT_EQ(Hex(ShaDigest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "d2516ee1acfa5baf33dfc1c471e438449ef134c8");
    EXPECT_EQ(Hex(ShaDigest("")), "f96cea198ad1dd5617ac084a3d92c6107708c0ef");
    EXPECT_EQ(Hex(ShaDigest(std::string(1000000, 'a'))),
              "3232affa48628a26653b5aaa44541fd90d690603");
}

TEST(Sha, Sha1AgainstHashlibTable) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/sha1_vectors.txt");
    ASSERT_TRUE(in) << "generate with tests/data/make_sha1_vectors.py";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        size_t n;
        int seed;
        std::string want;
        ls >> n >> seed >> want;
        std::string msg(n, '\0');
        for (size_t i = 0; i < n; ++i)
            msg[i] = static_cast<char>((seed + 7 * i) % 256);
        EXPECT_EQ(Hex(ShaDigest(msg, true)), want) << "length " << n;
        ++rows;
    }
    EXPECT_GT(rows, 200);
}

TEST(Sha, FeedingInPiecesEqualsOneCall) {
    std::string msg(300, 'q');
    for (size_t i = 0; i < msg.size(); ++i)
        msg[i] = static_cast<char>(i * 31);
    THashSha h;
    for (size_t i = 0; i < msg.size(); i += 7)
        h.Calc(msg.data() + i, std::min<size_t>(7, msg.size() - i));
    h.Done();
    EXPECT_EQ(h.DigestKey(), ShaDigest(msg));
}

TEST(DigestBase64, VariantCases) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc", "YWJj"},
        {"a", "YQ=="},
        {Bytes({0x40}), "Q=="}, // trailing zero unit dropped
        {Bytes({0, 0, 0}), ""}, // a zero group emits nothing
        {Bytes({0, 0, 0, 0x61}), "YQ=="},
        {"ab", "YWI="},
        {Bytes({0, 0, 1}), "AAAB"}, // leading zero units are kept
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestBase64(c.in), c.out) << DigestHex(c.in);
}

TEST(DigestText, EmptyPasswordAndCase) {
    // The text every new document carries.
    EXPECT_EQ(DigestText(""), "+WzqGYrR3VYXrAhKPZLGEHcIwO8=");
    EXPECT_NE(DigestText("Secret"), DigestText("secret"));
    auto d = ShaDigest("abc");
    std::string raw(reinterpret_cast<const char*>(d.data()), d.size());
    EXPECT_EQ(DigestHex(raw), "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880");
}

TEST(Crc32, KnownValue) {
    // The common check value of CRC-32.
    EXPECT_EQ(BufferCRC32("123456789", 9), 0xCBF43926u);
}
