// Compression and encryption of database files, the login, exclusive opens, the
// auto flush and the sessions' automatic names.

#include "tavix/tinydb/Algo.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Format.h"
#include "tavix/tinydb/Table.h"

#include "TestUtil.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tavix::tinydb;
using tavix::tinydb::test::ErrorOf;
using tavix::tinydb::test::ReadAll;
using tavix::tinydb::test::WriteAll;

namespace {

std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

bool Contains(const std::vector<uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// A memo long enough for several cipher chunks, and compressible.
std::string LongMemo() {
    std::string s;
    for (int i = 0; i < 900; ++i)
        s += "压力恢复 buildup row " + std::to_string(i) + "; ";
    return s;
}

struct TRow {
    std::string Name;
    int64_t Id;
    double Value;
    std::string Memo;
    bool operator==(const TRow&) const = default;
};

const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = {
        {"井口压力", 3, 25.125, "short memo"},
        {"Bottomhole", 1, -0.5, LongMemo()},
        {"Casing", 2, 1e-300, ""},
    };
    return rows;
}

void Fill(TTinyDatabase& db) {
    db.CreateTable("W", {MakeFieldItem("name", ftString, 20), MakeFieldItem("id", ftInteger),
                         MakeFieldItem("v", ftFloat), MakeFieldItem("m", ftMemo)});
    db.CreateIndex("W", "ByName", tiUnique, {"name"});
    TTinyTable t;
    t.SetDatabaseName(db.DatabaseName());
    t.SetTableName("W");
    t.Open();
    for (const TRow& r : Rows()) {
        t.Append();
        t.FieldByName("name").SetAsString(r.Name);
        t.FieldByName("id").SetAsInteger(r.Id);
        t.FieldByName("v").SetAsFloat(r.Value);
        t.FieldByName("m").SetAsString(r.Memo);
        t.Post();
    }
    // An edit in place, through the modules too.
    t.First();
    t.Edit();
    t.FieldByName("v").SetAsFloat(t.FieldByName("v").AsFloat());
    t.Post();
    t.Close();
}

// The rows in the order of the name index.
std::vector<TRow> ReadRows(TTinyDatabase& db) {
    TTinyTable t;
    t.SetDatabaseName(db.DatabaseName());
    t.SetTableName("W");
    t.SetIndexName("ByName");
    t.Open();
    std::vector<TRow> out;
    for (t.First(); !t.Eof(); t.Next())
        out.push_back({t.FieldByName("name").AsString(), t.FieldByName("id").AsInteger(),
                       t.FieldByName("v").AsFloat(), t.FieldByName("m").AsString()});
    t.Close();
    return out;
}

std::vector<TRow> SortedByName() {
    std::vector<TRow> rows = Rows();
    // The index compares the stored (GB18030) bytes; the Chinese name sorts last.
    std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
        auto key = [](const TRow& r) {
            return r.Name == "井口压力" ? std::string("\xff") : r.Name;
        };
        return key(a) < key(b);
    });
    return rows;
}

TCreateOptions Settings(bool compress, bool encrypt, const std::string& cipher,
                        const std::string& password) {
    TCreateOptions o;
    o.CompressBlob = compress;
    o.Encrypt = encrypt;
    o.EncryptAlgoName = cipher;
    o.Password = password;
    return o;
}

} // namespace

// The three ciphers of the modules, through the library, against their published
// vectors: Blowfish (the standard's ECB set, zero key and block), Twofish (its
// paper's 128- and 256-bit zero-key vectors), GOST 28147-89 with the test
// parameter set (the first key and encryption of the hash example of RFC 5831).
TEST(Cipher, TheLibrarysCiphersMeetTheirPublishedVectors) {
    ASSERT_TRUE(gcry_check_version(nullptr));
    struct Case {
        int algo;
        std::string key, plain, cipher;
    } cases[] = {
        {GCRY_CIPHER_BLOWFISH, "0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {GCRY_CIPHER_BLOWFISH, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {GCRY_CIPHER_TWOFISH128, "00000000000000000000000000000000",
         "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {GCRY_CIPHER_TWOFISH, "0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
        // RFC 5831, 7.3.1: the key K1 = 733D2C20 65686573 74746769 79676120
        // 626E7373 20657369 326C6568 33206D54 enciphers the zero block to
        // S1 = 42ABBCCE 32BC0B1B; both numbers go to the library as
        // little-endian bytes.
        {GCRY_CIPHER_GOST28147, "546D203368656C326973652073736E62206167796967747473656865202C3D73",
         "0000000000000000", "1B0BBC32CEBCAB42"},
    };
    for (auto& c : cases) {
        c.key.erase(std::remove(c.key.begin(), c.key.end(), ' '), c.key.end());
        gcry_cipher_hd_t h = nullptr;
        ASSERT_EQ(gcry_cipher_open(&h, c.algo, GCRY_CIPHER_MODE_ECB, 0), 0);
        auto key = Hex(c.key), block = Hex(c.plain);
        ASSERT_EQ(gcry_cipher_setkey(h, key.data(), key.size()), 0) << c.key;
        ASSERT_EQ(gcry_cipher_encrypt(h, block.data(), block.size(), nullptr, 0), 0);
        gcry_cipher_close(h);
        EXPECT_EQ(
            DigestHex(std::string_view(reinterpret_cast<const char*>(block.data()), block.size())),
            c.cipher)
            << gcry_cipher_algo_name(c.algo);
    }
}

// Each module keeps a buffer's length, gives it back with the right key only,
// and names differ by letter case only.
TEST(Cipher, ModulesKeepLengthAndNeedTheirKey) {
    EXPECT_EQ(EncryptAlgoNames(), (std::vector<std::string>{"Blowfish", "Twofish", "Gost"}));
    EXPECT_EQ(CompressAlgoNames(), (std::vector<std::string>{"ZLIB"}));
    EXPECT_EQ(IndexOfEncryptAlgo("twofish"), 1);
    EXPECT_EQ(ErrorOf([] { TEncryptMgr().SelectModule("Serpent"); }),
              "Encryption algorithm module 'Serpent' not found");
    EXPECT_EQ(ErrorOf([] { TCompressMgr().SelectModule("LZMA"); }),
              "Compression algorithm module 'LZMA' not found");
    const std::string text = "a slot of 13.";
    for (const std::string name : {"Blowfish", "Twofish", "Gost"}) {
        for (int mode : {0, 1}) {
            std::vector<uint8_t> buf(text.begin(), text.end());
            TEncryptMgr::EncryptBufferWith(buf.data(), buf.size(), name, "secret", mode);
            EXPECT_FALSE(Contains(buf, "slot")) << name;
            auto wrong = buf;
            TEncryptMgr::DecryptBufferWith(wrong.data(), wrong.size(), name, "Secret", mode);
            EXPECT_NE(std::string(wrong.begin(), wrong.end()), text) << name;
            TEncryptMgr::DecryptBufferWith(buf.data(), buf.size(), name, "secret", mode);
            EXPECT_EQ(std::string(buf.begin(), buf.end()), text) << name << mode;
        }
    }
    TEncryptMgr unkeyed;
    unkeyed.SelectModule("Gost");
    uint8_t b[4] = {};
    EXPECT_EQ(ErrorOf([&] { unkeyed.EncodeBuffer(b, b, 4); }), "Access denied");
}

// A file compressed and enciphered with each cipher: its bytes hold neither the
// values nor the password, it opens through the login with the right password
// only (a wrong one and Cancel change nothing), and rebuilding it to plain and
// back keeps every row.
TEST(Cipher, EncipheredFilesThroughTheLoginAndRebuilds) {
    tavix::test::TTempDir dir;
    const std::string password = "Pa55-井";
    for (const std::string cipher : {"Blowfish", "Twofish", "Gost"}) {
        SCOPED_TRACE(cipher);
        const std::string path = (dir / (cipher + ".tavix")).string();
        TTinyDatabase::CreateDatabase(path, Settings(true, true, cipher, password));
        {
            TTinyDatabase db;
            db.SetDatabaseName("enc" + cipher);
            db.SetFileName(path);
            db.SetKeepConnection(true);
            db.SetPassword(password);
            db.Open();
            Fill(db);
            db.SetComments("the well's comment");
            EXPECT_TRUE(db.Check().Ok()) << db.Check().Text();
        }
        auto bytes = ReadAll(path);
        for (std::string_view plain :
             {"Bottomhole", "Casing", "short memo", "buildup row", "well's comment", "Pa55"})
            EXPECT_FALSE(Contains(bytes, plain)) << plain;
        EXPECT_TRUE(Contains(bytes, cipher)); // the module's name, in the options

        TTinyDatabase db;
        db.SetDatabaseName("enc" + cipher);
        db.SetFileName(path);
        db.SetKeepConnection(true);
        std::vector<std::string> asked;
        std::optional<std::string> answer = "wrong";
        db.OnLogin = [&](const std::string& name) {
            asked.push_back(name);
            return answer;
        };
        db.Open();
        EXPECT_FALSE(db.HasAccess());
        EXPECT_EQ(ErrorOf([&] { ReadRows(db); }), "Access denied");
        // The refused password is checked again, without asking, until the
        // connection ends and forgets it.
        EXPECT_EQ(ErrorOf([&] { ReadRows(db); }), "Access denied");
        db.Close();
        answer.reset();
        db.Open();
        EXPECT_THROW(ReadRows(db), EAbort);
        EXPECT_EQ(asked, (std::vector<std::string>{path, path}));
        EXPECT_EQ(ReadAll(path), bytes);
        answer = password;
        EXPECT_EQ(ReadRows(db), SortedByName());
        EXPECT_EQ(db.GetComments(), "the well's comment");

        db.Rebuild(Settings(false, false, "", ""), password);
        auto plainBytes = ReadAll(path);
        EXPECT_TRUE(Contains(plainBytes, "Bottomhole"));
        EXPECT_TRUE(Contains(plainBytes, "buildup row"));
        EXPECT_EQ(ReadRows(db), SortedByName());
        EXPECT_EQ(db.GetComments(), "the well's comment");

        db.Rebuild(Settings(true, true, cipher, "new"), "");
        EXPECT_FALSE(Contains(ReadAll(path), "Bottomhole"));
        EXPECT_EQ(ReadRows(db), SortedByName());
        db.Close();
        db.OnLogin = [](const std::string&) { return std::optional<std::string>("new"); };
        db.Open();
        EXPECT_EQ(ReadRows(db), SortedByName());
        EXPECT_TRUE(CheckDatabaseFile(path).Ok());
    }
}

// Compaction of an enciphered file keeps its options and rows; a wrong old
// password refuses a rebuild; a file naming a cipher this build lacks is
// refused by that name; a compressed blob that cannot be inflated is named damaged.
TEST(Cipher, CompactWrongPasswordUnknownCipherAndDamagedBlob) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "c.tavix").string();
    TTinyDatabase::CreateDatabase(path, Settings(true, true, "Twofish", "pw"));
    TTinyDatabase db;
    db.SetDatabaseName("compact");
    db.SetFileName(path);
    db.SetKeepConnection(true);
    db.SetPassword("pw");
    Fill(db);
    const auto before = ReadAll(path);
    db.Compact();
    auto after = ReadAll(path);
    EXPECT_TRUE(std::equal(before.begin() + kOptionsOffset, before.begin() + kTableTabOffset,
                           after.begin() + kOptionsOffset));
    EXPECT_EQ(ReadRows(db), SortedByName());
    EXPECT_EQ(ErrorOf([&] { db.Rebuild(Settings(false, false, "", ""), "nope"); }),
              "Access denied");
    EXPECT_EQ(ReadRows(db), SortedByName());
    db.Close();

    auto renamed = after;
    WriteCharField(renamed.data() + kOptionsOffset + 37, 33, "Serpent");
    const std::string other = (dir / "serpent.tavix").string();
    WriteAll(other, renamed);
    TTinyDBFileIO io;
    EXPECT_EQ(ErrorOf([&] { io.Open(other); }), "Encryption algorithm module 'Serpent' not found");
    EXPECT_FALSE(io.IsOpen());

    // A plain compressed file whose memo's stored bytes are overwritten.
    const std::string zpath = (dir / "z.tavix").string();
    TTinyDatabase::CreateDatabase(zpath, Settings(true, false, "", ""));
    {
        TTinyDatabase z;
        z.SetDatabaseName("z");
        z.SetFileName(zpath);
        z.SetKeepConnection(true);
        Fill(z);
    }
    auto zbytes = ReadAll(zpath);
    // The long memo's compressed bytes lie in the middle of the file (the last
    // row's memo is empty): spoil a stretch of them.
    const uint8_t zlibHeader[] = {0x78, 0x9C};
    auto at =
        std::search(zbytes.begin(), zbytes.end(), std::begin(zlibHeader), std::end(zlibHeader));
    ASSERT_NE(at, zbytes.end());
    for (size_t i = static_cast<size_t>(at - zbytes.begin()) + 2,
                e = std::min(i + 64, zbytes.size());
         i < e; ++i)
        zbytes[i] ^= 0x5A;
    WriteAll(zpath, zbytes);
    TTinyDatabase z;
    z.SetDatabaseName("z2");
    z.SetFileName(zpath);
    z.SetKeepConnection(true);
    std::string err;
    try {
        ReadRows(z);
    } catch (const EDatabaseError& e) {
        err = e.what();
    }
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
}

// Exclusive keeps even a reader of another process out; without it a second
// reader shares the file.
TEST(Cipher, ExclusiveOpenRefusesASecondProcess) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "x.tavix").string();
    TTinyDatabase::CreateDatabase(path);
    auto otherReaderOpens = [&] {
        pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 0;
            try {
                TTinyDBFileIO io;
                io.Open(path, true);
            } catch (...) {
                rc = 3;
            }
            ::_exit(rc);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (bool exclusive : {false, true}) {
        TTinyDatabase db;
        db.SetDatabaseName(exclusive ? "xe" : "xs");
        db.SetFileName(path);
        db.SetReadOnly(true);
        db.SetExclusive(exclusive);
        db.Open();
        EXPECT_EQ(otherReaderOpens(), !exclusive) << exclusive;
        EXPECT_EQ(ErrorOf([&] { db.SetExclusive(!exclusive); }),
                  "Cannot perform this operation on an open database");
    }
    EXPECT_TRUE(otherReaderOpens());
}

// The flush timer syncs the connected file within its interval, takes a new
// interval at once and stops when switched off.
TEST(Cipher, AutoFlushSyncsWithinItsInterval) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "f.tavix").string();
    TTinyDatabase::CreateDatabase(path);
    TTinyDatabase db;
    db.SetDatabaseName("flush");
    db.SetFileName(path);
    db.SetKeepConnection(true);
    EXPECT_FALSE(db.AutoFlush());
    EXPECT_EQ(db.AutoFlushInterval(), 60000);
    db.Open();
    db.SetAutoFlush(true);
    db.CreateTable("T", {MakeFieldItem("a", ftInteger)});
    // At 60 s nothing is due yet; a 20 ms interval applies to the running timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(db.FileIO().DescriptorSyncs(), 0u);
    db.SetAutoFlushInterval(20);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (db.FileIO().DescriptorSyncs() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(db.FileIO().DescriptorSyncs(), 2u);
    db.SetAutoFlush(false);
    const auto count = db.FileIO().DescriptorSyncs();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(db.FileIO().DescriptorSyncs(), count);
}

TEST(Cipher, SessionsNameThemselves) {
    TTinySession a, b;
    a.SetName("S");
    b.SetName("S");
    a.SetAutoSessionName(true);
    b.SetAutoSessionName(true);
    EXPECT_EQ(a.SessionName(), "S_1");
    EXPECT_EQ(b.SessionName(), "S_2");
    EXPECT_EQ(ErrorOf([&] { a.SetSessionName("Mine"); }),
              "Cannot modify SessionName while AutoSessionName is enabled");
    EXPECT_EQ(&GetSession("s_2"), &b);
    a.SetName("Well");
    EXPECT_EQ(a.SessionName(), "Well_1");
    b.SetAutoSessionName(false); // its number is free again, its name stays
    EXPECT_EQ(b.SessionName(), "S_2");
    {
        TTinySession c;
        c.SetName("Gauge");
        c.SetAutoSessionName(true);
        EXPECT_EQ(c.SessionName(), "Gauge_2");
        c.SetActive(true);
        EXPECT_EQ(ErrorOf([&] { c.SetAutoSessionName(false); }),
                  "Cannot perform this operation on an active session");
        c.SetActive(false);
    }
    TTinySession d;
    EXPECT_EQ(ErrorOf([&] { d.SetSessionName("Well_1"); }), "Duplicate session name 'Well_1'");
}
