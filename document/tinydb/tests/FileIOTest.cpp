// The file layer: structural operations and their refusals, opening and its
// checks, the locks, the comment and the free data block.

#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Format.h"
#include "tavix/tinydb/TableIO.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavix::tinydb;
using tavix::tinydb::test::ErrorOf;
using tavix::tinydb::test::ReadAll;
using tavix::tinydb::test::WriteAll;

namespace {

// Runs f and gives the message of the EDatabaseError it raises ("" when none).
std::vector<TFieldItem> Fields(int n) {
    std::vector<TFieldItem> v;
    for (int i = 0; i < n; ++i)
        v.push_back(MakeFieldItem("f" + std::to_string(i), ftInteger));
    return v;
}

class FileIOFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Path = (Dir / "db.tavix").string();
        TTinyDBFileIO::CreateDatabase(Path);
        Db.Open(Path);
    }
    tavix::test::TTempDir Dir;
    std::string Path;
    TTinyDBFileIO Db;
};

} // namespace

TEST_F(FileIOFixture, StructuralRefusalsTable) {
    Db.CreateTable("T", {MakeFieldItem("a", ftInteger), MakeFieldItem("s", ftString, 10)});
    {
        // A table that once held records refuses new indexes until emptied.
        Db.CreateTable("Held", {MakeFieldItem("a", ftInteger)});
        TTinyTableIO t(Db);
        t.SetTableName("Held");
        t.Open();
        auto b = t.MakeFieldBuffers();
        t.AppendRecord(b);
        t.DeleteRecord(0);
    }
    struct Case {
        const char* what;
        std::function<void()> op;
        std::string message;
    } cases[] = {
        {"empty table name", [&] { Db.CreateTable("", Fields(1)); }, "Invalid table name ''"},
        {"control character", [&] { Db.CreateTable("a\tb", Fields(1)); },
         "Invalid table name 'a\tb'"},
        {"96 fields", [&] { Db.CreateTable("X", Fields(96)); }, "Too many fields"},
        {"no field", [&] { Db.CreateTable("X", {}); }, "Field name expected"},
        {"unsupported type", [&] { Db.CreateTable("X", {MakeFieldItem("b", 8)}); },
         "Field 'b' is of an unsupported type"},
        {"wide string not creatable", [&] { Db.CreateTable("X", {MakeFieldItem("w", 24, 5)}); },
         "Field 'w' is of an unsupported type"},
        {"empty field name", [&] { Db.CreateTable("X", {MakeFieldItem("", ftInteger)}); },
         "Invalid field name ''"},
        {"sized blob", [&] { Db.CreateTable("X", {MakeFieldItem("m", ftMemo, 5)}); },
         "Invalid field size"},
        {"text size 0", [&] { Db.CreateTable("X", {MakeFieldItem("s", ftString, 0)}); },
         "Invalid field size"},
        {"text size 8193", [&] { Db.CreateTable("X", {MakeFieldItem("s", ftString, 8193)}); },
         "Invalid field size"},
        {"duplicate field",
         [&] {
             Db.CreateTable("X", {MakeFieldItem("a", ftInteger), MakeFieldItem("A", ftFloat)});
         },
         "Duplicate field name 'A'"},
        {"two autoinc",
         [&] {
             Db.CreateTable("X", {MakeFieldItem("a", ftAutoInc), MakeFieldItem("b", ftAutoInc)});
         },
         "Duplicate AutoInc field"},
        {"duplicate table", [&] { Db.CreateTable("t", Fields(1)); }, "Duplicate table name 't'"},
        {"drop absent", [&] { Db.DeleteTable("Nope"); }, "Table 'Nope' not found"},
        {"index name", [&] { Db.CreateIndex("T", "", 0, {"a"}); }, "Invalid index name ''"},
        {"index table", [&] { Db.CreateIndex("Nope", "i", 0, {"a"}); }, "Table 'Nope' not found"},
        {"index no field", [&] { Db.CreateIndex("T", "i", 0, {}); }, "Field name expected"},
        {"index field twice",
         [&] {
             Db.CreateIndex("T", "i", 0, {"a", "A"});
         },
         "Duplicate field name 'A'"},
        {"index unknown field", [&] { Db.CreateIndex("T", "i", 0, {"zz"}); },
         "Field 'zz' not found"},
        {"index after records", [&] { Db.CreateIndex("Held", "i", 0, {"a"}); },
         "Fail to create index"},
    };
    for (const auto& c : cases) {
        auto before = ReadAll(Path);
        EXPECT_EQ(ErrorOf(c.op), c.message) << c.what;
        EXPECT_EQ(ReadAll(Path), before) << c.what << ": a refusal changed the file";
    }
    EXPECT_EQ(ErrorOf([&] { Db.CreateTable("Wide", Fields(95)); }), "");
}

TEST_F(FileIOFixture, IndexLimitsAndAutoIncIndex) {
    Db.CreateTable("T", Fields(10));
    Db.CreateIndex("T", "p", tiPrimary, {"f0"});
    EXPECT_EQ(ErrorOf([&] { Db.CreateIndex("T", "q", tiPrimary | tiUnique, {"f1"}); }),
              "Duplicate primary index");
    EXPECT_EQ(ErrorOf([&] { Db.CreateIndex("T", "P", 0, {"f1"}); }), "Duplicate index name 'P'");
    for (int k = 1; k < 8; ++k)
        Db.CreateIndex("T", "i" + std::to_string(k), 0, {"f" + std::to_string(k)});
    EXPECT_EQ(ErrorOf([&] { Db.CreateIndex("T", "i9", 0, {"f9"}); }), "Too many indexes");

    Db.CreateTable("A", {MakeFieldItem("Id", ftAutoInc), MakeFieldItem("v", ftFloat)});
    TTinyTableIO t(Db);
    t.SetTableName("a");
    t.Open();
    ASSERT_EQ(t.IndexDefs().size(), 1u);
    EXPECT_EQ(t.IndexDefs()[0].Name, "Id");
    EXPECT_EQ(t.IndexDefs()[0].Options, tiPrimary);
    EXPECT_EQ(t.IndexDefs()[0].FieldIdxes, std::vector<int32_t>{0});
}

TEST_F(FileIOFixture, IndexAllowedAgainAfterEmptying) {
    Db.CreateTable("T", Fields(2));
    TTinyTableIO t(Db);
    t.SetTableName("T");
    t.Open();
    auto b = t.MakeFieldBuffers();
    t.AppendRecord(b);
    t.DeleteRecord(0);
    EXPECT_EQ(ErrorOf([&] { Db.CreateIndex("T", "i", 0, {"f0"}); }), "Fail to create index");
    t.EmptyTable();
    EXPECT_EQ(ErrorOf([&] { Db.CreateIndex("T", "i", 0, {"f0"}); }), "");
}

TEST_F(FileIOFixture, TooManyTablesAndDropKeepsOrder) {
    for (int i = 0; i < 256; ++i)
        Db.CreateTable("T" + std::to_string(i), Fields(1));
    EXPECT_EQ(ErrorOf([&] { Db.CreateTable("One more", Fields(1)); }), "Too many tables");
    auto size = ReadAll(Path).size();
    Db.DeleteTable("T1");
    auto names = Db.GetTableNames();
    ASSERT_EQ(names.size(), 255u);
    EXPECT_EQ(names[0], "T0");
    EXPECT_EQ(names[1], "T2");
    EXPECT_EQ(names[254], "T255");
    EXPECT_EQ(ReadAll(Path).size(), size); // the dropped table's bytes stay
}

TEST_F(FileIOFixture, LongNamesKeepTheirFirst32Bytes) {
    std::string longName(40, 'L');
    Db.CreateTable(longName, {MakeFieldItem(std::string(40, 'f'), ftInteger)});
    EXPECT_EQ(Db.GetTableNames()[0], std::string(32, 'L'));
    // Looked up by the long name too, since it is stored in its cut form.
    EXPECT_EQ(Db.TableIndexOf(longName), 0);
    EXPECT_EQ(MakeFieldItem(std::string(40, 'x'), ftInteger).FieldName.size(), 33u);
    TTinyTableIO t(Db);
    t.SetTableName(longName);
    t.Open();
    EXPECT_EQ(t.FieldDefs()[0].Name, std::string(32, 'f'));
    // Chinese names round trip through the stored GB18030 form.
    Db.CreateTable("参数表", {MakeFieldItem("名称", ftString, 20)});
    EXPECT_EQ(Db.GetTableNames()[1], "参数表");
}

TEST_F(FileIOFixture, CommentAndFreeData) {
    Db.SetComments(std::string(300, 'c'));
    EXPECT_EQ(Db.GetComments(), std::string(256, 'c'));
    Db.SetComments("short");
    EXPECT_EQ(Db.GetComments(), "short");
    auto bytes = ReadAll(Path);
    EXPECT_EQ(bytes[12 + 6], 'c'); // older bytes after the zero stay, as the format allows
    std::vector<uint8_t> data(3000, 7);
    Db.SetExtData(data.data(), data.size());
    auto ext = Db.GetExtData();
    EXPECT_EQ(ext[0], 7);
    EXPECT_EQ(ext[2047], 7);
    Db.SetExtData("ab", 2);
    ext = Db.GetExtData();
    EXPECT_EQ(ext[1], 'b');
    EXPECT_EQ(ext[2], 0);
    EXPECT_TRUE(Db.SetPassword("anything"));
}

TEST(FileIO, OpenRefusals) {
    tavix::test::TTempDir dir;
    std::string good = (dir / "good.tavix").string();
    TTinyDBFileIO::CreateDatabase(good);
    auto img = ReadAll(good);
    auto variant = [&](const std::string& name,
                       const std::function<void(std::vector<uint8_t>&)>& f) {
        auto b = img;
        f(b);
        std::string p = (dir / name).string();
        WriteAll(p, b);
        return p;
    };
    auto setVersion = [](const char* v) {
        return [v](std::vector<uint8_t>& b) { WriteCharField(b.data() + 7, 5, v); };
    };
    std::string missing = (dir / "missing.tavix").string();
    std::string text = variant("text.tavix", [](auto& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); });
    std::string v100 = variant("v100.tavix", setVersion("1.00"));
    std::string v200 = variant("v200.tavix", setVersion("2.00"));
    std::string v3 = variant("v3.tavix", setVersion("3.0"));
    std::string v15 = variant("v15.tavix", setVersion("1.5"));
    std::string zip = variant("zip.tavix", [](auto& b) { b[2317] = 1; });
    std::string enc = variant("enc.tavix", [](auto& b) { b[2352] = 1; });
    std::string cut = variant("cut.tavix", [](auto& b) { b.resize(3000); });
    std::string many = variant("many.tavix", [](auto& b) { PutInt32(b.data() + 2789, 300); });
    std::string far = variant("far.tavix", [](auto& b) {
        PutInt32(b.data() + 2789, 1);
        PutInt32(b.data() + 2797, 3821);
    });
    struct Case {
        std::string file, message;
    } cases[] = {
        {missing, "Cannot open file " + missing},
        {text, "Database file '" + text + "' is a invalid TinyDB"},
        {v100, "Version 1.00 is not compatible"},
        {v200, "Version of database file is too High"},
        {v3, "Version of database file is too High"},
        {v15, ""},
        // The flags on with no module named: the name is the one not found.
        {zip, "Compression algorithm module '' not found"},
        {enc, "Encryption algorithm module '' not found"},
        {cut, "Database file '" + cut + "' is damaged: the file is shorter than its header"},
        {many, "Database file '" + many + "' is damaged: the table count 300 is out of range"},
        {far, "Database file '" + far + "' is damaged: table 0 has its header outside the file"},
    };
    for (const auto& c : cases) {
        TTinyDBFileIO db;
        EXPECT_EQ(ErrorOf([&] { db.Open(c.file); }), c.message) << c.file;
        EXPECT_EQ(db.IsOpen(), c.message.empty());
    }
    EXPECT_TRUE(TTinyDBFileIO::IsTinyDBFile(good));
    EXPECT_FALSE(TTinyDBFileIO::IsTinyDBFile(text));
    EXPECT_FALSE(TTinyDBFileIO::IsTinyDBFile(missing));
}

TEST(FileIO, SecondWriterRefusedReadersShareAndReadOnlyRefusesWrites) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "db.tavix").string();
    TTinyDBFileIO::CreateDatabase(path);
    {
        TTinyDBFileIO writer, second, reader;
        writer.Open(path);
        EXPECT_EQ(ErrorOf([&] { second.Open(path); }),
                  "Database file '" + path + "' is in use by another program");
        EXPECT_EQ(ErrorOf([&] { reader.Open(path, true); }),
                  "Database file '" + path + "' is in use by another program");
        // Creating over an open database is refused, and the file is left alone.
        EXPECT_EQ(ErrorOf([&] { TTinyDBFileIO::CreateDatabase(path); }),
                  "Database file '" + path + "' is in use by another program");
        writer.CreateTable("T", Fields(1));
        TTinyTableIO t(writer);
        t.SetTableName("T");
        t.Open();
        auto b = t.MakeFieldBuffers();
        b[0].SetInt(42);
        t.AppendRecord(b);
        // Checking the signature takes no lock and does not disturb the writer's.
        EXPECT_TRUE(TTinyDBFileIO::IsTinyDBFile(path));
        EXPECT_EQ(ErrorOf([&] { second.Open(path); }),
                  "Database file '" + path + "' is in use by another program");
    }
    TTinyDBFileIO r1, r2;
    r1.Open(path, true);
    r2.Open(path, true);
    EXPECT_EQ(r2.GetTableNames(), std::vector<std::string>{"T"});
    // Readers take the operation lock shared, so both read at once.
    TTinyTableIO t1(r1), t2(r2);
    t1.SetTableName("T");
    t2.SetTableName("T");
    t1.Open();
    t2.Open();
    auto b = t1.MakeFieldBuffers();
    t1.ReadRecord(b, 0, 0);
    EXPECT_EQ(b[0].AsInt(), 42);
    EXPECT_EQ(ErrorOf([&] { t2.AppendRecord(b); }),
              "Database file '" + path + "' is open read-only");
    EXPECT_EQ(ErrorOf([&] { r1.CreateTable("U", Fields(1)); }),
              "Database file '" + path + "' is open read-only");
}

TEST(FileIO, OperationLockTimesOut) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "db.tavix").string();
    TTinyDBFileIO::CreateDatabase(path);
    TTinyDBFileIO db;
    db.Open(path);
    db.LockSettings() = {2, 10};
    // Another open file description holds the operation byte.
    int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = TTinyDBFileIO::kOperationLockByte;
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    EXPECT_EQ(ErrorOf([&] { db.CreateTable("T", Fields(1)); }), "Wait for unlock time out");
    fl.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &fl);
    ::close(fd);
    EXPECT_EQ(ErrorOf([&] { db.CreateTable("T", Fields(1)); }), "");
}

TEST(FileIO, CreateReplacesAnOldFileWhole) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "db.tavix").string();
    WriteAll(path, std::vector<uint8_t>(10000, 'z'));
    TTinyDBFileIO::CreateDatabase(path);
    EXPECT_EQ(ReadAll(path).size(), 3821u);
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileIO, DamagedFilesNameTheFileAndTheFault) {
    tavix::test::TTempDir dir;
    std::string base = (dir / "base.tavix").string();
    TTinyDBFileIO::CreateDatabase(base);
    int32_t recTab = 0, data0 = 0, indexTab = 0;
    {
        TTinyDBFileIO db;
        db.Open(base);
        db.CreateTable("T", {MakeFieldItem("k", ftString, 10), MakeFieldItem("m", ftMemo)});
        db.CreateIndex("T", "ik", 0, {"k"});
        TTinyTableIO t(db);
        t.SetTableName("T");
        t.Open();
        for (const char* k : {"a", "b"}) {
            auto b = t.MakeFieldBuffers();
            b[0].SetText(k);
            b[1].SetText("memo");
            t.AppendRecord(b);
        }
        recTab = t.Header().RecTabOffset;
        data0 = t.RecordTab()[0].DataOffset;
        indexTab = t.Header().IndexHeader[0].IndexTabOffset;
    }
    const auto img = ReadAll(base);
    const int32_t th = 3821; // the table's header
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string fault;
    } cases[] = {
        {"no field", [&](auto& b) { PutInt32(b.data() + th + 45, 0); },
         "table 0 ('T') has 0 fields"},
        {"unknown type", [&](auto& b) { b[th + 49 + 33] = 99; },
         "table 0 ('T') has a field of unknown type 99"},
        {"text size 0", [&](auto& b) { PutInt32(b.data() + th + 49 + 34, 0); },
         "table 0 ('T') has a text field of size 0"},
        {"nine indexes", [&](auto& b) { PutInt32(b.data() + th + 4177, 9); },
         "table 0 ('T') has 9 indexes"},
        {"key field out of range", [&](auto& b) { PutInt32(b.data() + th + 4181 + 34, 50); },
         "table 0 ('T') has an index on a field that does not exist"},
        {"negative total", [&](auto& b) { PutInt32(b.data() + th + 37, -1); },
         "table 0 ('T') has a negative record count"},
        {"record tab outside", [&](auto& b) { PutInt32(b.data() + th + 33, 0x7FFFFFF0); },
         "the record tab of table 'T' is broken at block 0"},
        {"total beyond the entries", [&](auto& b) { PutInt32(b.data() + th + 37, 2000); },
         "record 2 of table 'T' lies outside the file"},
        {"record data outside", [&](auto& b) { PutInt32(b.data() + recTab + 4, 0x7FFFFFF0); },
         "record 0 of table 'T' lies outside the file"},
        {"record data in the header", [&](auto& b) { PutInt32(b.data() + recTab + 4, 100); },
         "record 0 of table 'T' lies outside the file"},
        {"chain head", [&](auto& b) { PutInt32(b.data() + th + 4181 + 70, 99); },
         "index 'ik' of table 'T' starts at a record that does not exist"},
        {"link", [&](auto& b) { PutInt32(b.data() + indexTab + 4 + 4, 99); },
         "index 'ik' of table 'T' links to a record that does not exist"},
        {"circle", [&](auto& b) { PutInt32(b.data() + indexTab + 4 + 8 + 4, 0); },
         "index 'ik' of table 'T' runs in a circle"},
        {"index tab outside", [&](auto& b) { PutInt32(b.data() + th + 4181 + 66, 5); },
         "index 'ik' of table 'T' is broken at block 0"},
    };
    for (const auto& c : cases) {
        auto b = img;
        c.damage(b);
        std::string path = (dir / (std::string(c.what) + ".tavix")).string();
        WriteAll(path, b);
        TTinyDBFileIO db;
        EXPECT_EQ(ErrorOf([&] { db.Open(path); }),
                  "Database file '" + path + "' is damaged: " + c.fault)
            << c.what;
    }
    // A blob descriptor is checked when the blob is read.
    auto b = img;
    PutInt32(b.data() + data0 + 11 + 4, 1 << 30);
    std::string path = (dir / "blob.tavix").string();
    WriteAll(path, b);
    TTinyDBFileIO db;
    db.Open(path);
    TTinyTableIO t(db);
    t.SetTableName("T");
    t.Open();
    auto buf = t.MakeFieldBuffers();
    t.ReadRecord(buf, 0, 0);
    EXPECT_EQ(ErrorOf([&] { (void)buf[1].Blob(); }),
              "Database file '" + path + "' is damaged: a blob descriptor at offset " +
                  std::to_string(data0 + 11) + " points outside the file");
    EXPECT_EQ(ErrorOf([&] { t.ModifyRecord(buf, 0); }),
              "Database file '" + path + "' is damaged: a blob descriptor at offset " +
                  std::to_string(data0 + 11) + " points outside the file");
}

TEST(FileIO, WriteVerificationOption) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "crc.tavix").string();
    TTinyDBFileIO::CreateDatabase(path, {"", true});
    EXPECT_EQ(ReadAll(path)[2387], 1);
    TTinyDBFileIO db;
    db.Open(path);
    db.CreateTable("T", {MakeFieldItem("b", ftBlob)});
    TTinyTableIO t(db);
    t.SetTableName("T");
    t.Open();
    auto b = t.MakeFieldBuffers();
    b[0].SetBlob(std::vector<uint8_t>(1000, 9));
    t.AppendRecord(b);
    b[0].SetBlob(std::vector<uint8_t>(3000, 8));
    t.ModifyRecord(b, 0);
    t.ReadRecord(b, 0, 0);
    EXPECT_EQ(b[0].Blob(), std::vector<uint8_t>(3000, 8));
}

TEST(FileIO, NewFileFollowsTheCreationMask) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "private.tavix").string();
    mode_t old = ::umask(077);
    TTinyDBFileIO::CreateDatabase(path);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Names of databases held in memory and the number each selects.
TEST(MemoryDatabaseNames, ColonAndHexadecimalDigits) {
    struct Case {
        const char* name;
        bool valid;
        uint64_t number;
    };
    const Case cases[] = {
        {":0", true, 0},
        {":1F", true, 31},
        {":1f", true, 31},
        {":aBc", true, 0xABC},
        {":FFFFFFFFFFFFFFFF", true, 0xFFFFFFFFFFFFFFFFull},
        {":1FFFFFFFFFFFFFFFF", false, 0xFFFFFFFFFFFFFFFFull}, // 17 digits fit no number
        {":", false, 0},
        {":12G", false, 0x12}, // the digits up to the first that is none
        {"12", false, 0},
        {"", false, 0},
        {"db.tavix", false, 0},
        {": 1", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidMemoryName(c.name), c.valid) << c.name;
        if (c.valid || std::string_view(c.name).size() < 17) {
            EXPECT_EQ(MemoryNameNumber(c.name), c.number) << c.name;
        }
    }
    EXPECT_TRUE(IsHexDigit('7') && IsHexDigit('a') && IsHexDigit('F'));
    EXPECT_FALSE(IsHexDigit('g') || IsHexDigit(':') || IsHexDigit(' '));
}

// A memory database is created, opened by its name and used like a file; names
// that select nothing are refused with the name, and creating over bytes an open
// database uses is refused.
TEST(MemoryDatabase, CreatedOpenedByNameAndRefusals) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    RegisterMemoryDatabase(0x2A, bytes);
    TTinyDBFileIO::CreateDatabase(":2a", TTinyDBMediumType::mtMemory);
    EXPECT_EQ(bytes->size(), TTinyDBFileIO::NewDatabaseImage().size());
    EXPECT_TRUE(TTinyDBFileIO::IsTinyDBImage(bytes->data(), bytes->size()));
    {
        TTinyDBFileIO db;
        db.Open(":2A", TTinyDBMediumType::mtMemory);
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(db.Medium(), TTinyDBMediumType::mtMemory);
        db.CreateTable("T", {MakeFieldItem("a", ftInteger)});
        EXPECT_EQ(db.GetTableNames(), std::vector<std::string>{"T"});
        EXPECT_EQ(
            ErrorOf([] { TTinyDBFileIO::CreateDatabase(":2A", TTinyDBMediumType::mtMemory); }),
            "Database file ':2A' is in use by another program");
    }
    {
        // The table went into the registered bytes.
        TTinyDBFileIO again;
        again.Open(":002a", TTinyDBMediumType::mtMemory, true);
        EXPECT_EQ(again.GetTableNames(), std::vector<std::string>{"T"});
    }
    for (const char* name : {"db.tavix", ":", ":2G", ":2B"}) {
        TTinyDBFileIO db;
        EXPECT_EQ(ErrorOf([&] { db.Open(name, TTinyDBMediumType::mtMemory); }),
                  std::string("Invalid database name '") + name + "'");
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(
            ErrorOf([&] { TTinyDBFileIO::CreateDatabase(name, TTinyDBMediumType::mtMemory); }),
            std::string("Invalid database name '") + name + "'");
    }
    // Registered bytes that are no database.
    RegisterMemoryDatabase(0x2B, std::make_shared<std::vector<uint8_t>>(4000, uint8_t{'x'}));
    TTinyDBFileIO db;
    EXPECT_EQ(ErrorOf([&] { db.Open(":2B", TTinyDBMediumType::mtMemory); }),
              "Database file ':2B' is a invalid TinyDB");
    UnregisterMemoryDatabase(0x2A);
    UnregisterMemoryDatabase(0x2B);
    EXPECT_EQ(RegisteredMemoryDatabase(0x2A), nullptr);
}

// The random bytes stay within their bounds and cover them; a new database's
// filler bytes are 20..122.
TEST(RandomFill, BytesWithinTheirBounds) {
    std::vector<uint8_t> b(20000, 0);
    RandomFill(b.data(), b.size(), 20, 122);
    EXPECT_EQ(*std::min_element(b.begin(), b.end()), 20);
    EXPECT_EQ(*std::max_element(b.begin(), b.end()), 122);
    const uint8_t beyond = b[3];
    RandomFill(b.data(), 3, 7, 7);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(b[3], beyond); // nothing beyond the count
    const std::vector<uint8_t> image = TTinyDBFileIO::NewDatabaseImage();
    TDatabaseOptions options;
    options.Decode(image.data() + kOptionsOffset);
    for (uint8_t f : options.Filler) {
        EXPECT_GE(f, 20);
        EXPECT_LE(f, 122);
    }
}
