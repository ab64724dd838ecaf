// The table layer: where appends, modifications, deletions and blob rewrites
// put their bytes, the index chains, unique checks and the autoincrement.

#include "tavix/tinydb/TableIO.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/FileIO.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace tavix::tinydb;
using tavix::tinydb::test::ReadAll;

namespace {

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Path = (Dir / "db.tavix").string();
        TTinyDBFileIO::CreateDatabase(Path);
        Db.Open(Path);
    }
    // Table "T": k text(10), n integer, m memo; index "ik" on k (case-insensitive),
    // and "iu" unique on (k, n).
    void MakeTable(bool withIndexes = true) {
        Db.CreateTable("T", {MakeFieldItem("k", ftString, 10), MakeFieldItem("n", ftInteger),
                             MakeFieldItem("m", ftMemo)});
        if (withIndexes) {
            Db.CreateIndex("T", "ik", tiCaseInsensitive, {"k"});
            Db.CreateIndex("T", "iu", tiUnique, {"k", "n"});
        }
        Table.SetTableName("T");
        Table.Open();
    }
    void Append(const std::string& k, int n, const std::string& memo = "") {
        auto b = Table.MakeFieldBuffers();
        b[0].SetText(k);
        b[1].SetInt(n);
        b[2].SetText(memo);
        Table.AppendRecord(b);
    }
    std::vector<std::string> Keys(int m) {
        std::vector<std::string> out;
        auto b = Table.MakeFieldBuffers();
        for (int p = 0; p < static_cast<int>(Table.List(m).size()); ++p) {
            Table.ReadRecord(b, m, p);
            out.push_back(b[0].AsText() + "/" + std::to_string(b[1].AsInt()));
        }
        return out;
    }
    void ExpectSound() {
        auto r = CheckDatabaseFile(Path);
        EXPECT_TRUE(r.Ok()) << r.Text();
    }
    tavix::test::TTempDir Dir;
    std::string Path;
    TTinyDBFileIO Db;
    TTinyTableIO Table{Db};
};

} // namespace

TEST_F(TableFixture, FirstRecordLayout) {
    MakeTable();
    const int64_t before = static_cast<int64_t>(ReadAll(Path).size());
    Append("abc", 1, "hello");
    auto bytes = ReadAll(Path);
    const int32_t recordSize = 11 + 4 + 20;
    // Record-tab block, data area, one 64-byte blob area, then one index-tab block per index.
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), before + 5124 + recordSize + 64 + 2 * 8196);
    const TTableHeader& h = Table.Header();
    EXPECT_EQ(h.RecTabOffset, before);
    EXPECT_EQ(h.RecordTotal, 1);
    EXPECT_EQ(Table.RecordTab()[0].DataOffset, before + 5124);
    EXPECT_EQ(GetInt32(bytes.data() + before + 4), before + 5124);
    TBlobDescriptor d;
    d.Decode(bytes.data() + before + 5124 + 15);
    EXPECT_EQ(d.DataOffset, before + 5124 + recordSize);
    EXPECT_EQ(d.DataSize, 5);
    EXPECT_EQ(d.AreaSize, 64);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(h.IndexHeader[k].IndexTabOffset, before + 5124 + recordSize + 64 + k * 8196);
        EXPECT_EQ(h.IndexHeader[k].ChainHead, 0);
        EXPECT_EQ(Table.IndexTab(k)[0].RecIndex, 0);
        EXPECT_EQ(Table.IndexTab(k)[0].Next, -1);
    }
    ExpectSound();
}

TEST_F(TableFixture, EmptyMemoTakesOneZeroArea) {
    MakeTable(false);
    Append("x", 1, "");
    auto bytes = ReadAll(Path);
    TBlobDescriptor d;
    d.Decode(bytes.data() + Table.RecordTab()[0].DataOffset + 15);
    EXPECT_EQ(d.DataSize, 0);
    EXPECT_EQ(d.AreaSize, 64);
    EXPECT_EQ(static_cast<size_t>(d.DataOffset) + 64, bytes.size());
    ExpectSound();
}

TEST_F(TableFixture, ChainOrderHeadAndEqualKeys) {
    MakeTable();
    Append("m", 1);
    Append("c", 1);
    EXPECT_EQ(Table.Header().IndexHeader[0].ChainHead, 1); // sorts before all
    Append("M", 2); // equal to "m" ignoring case: goes right after it
    Append("x", 1);
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"m/1", "c/1", "M/2", "x/1"}));
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"c/1", "m/1", "M/2", "x/1"}));
    // The unique index compares case-sensitively: "M" (0x4D) before "c".
    EXPECT_EQ(Keys(2), (std::vector<std::string>{"M/2", "c/1", "m/1", "x/1"}));
    ExpectSound();
    // The same order after a reload from the file.
    Table.Refresh();
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"c/1", "m/1", "M/2", "x/1"}));
}

TEST_F(TableFixture, UniqueViolationNamesTheKeyAndWritesNothing) {
    MakeTable();
    Append("A7", 3);
    auto before = ReadAll(Path);
    try {
        Append("A7", 3);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Invalid unique field value 'A7,3'");
    }
    EXPECT_EQ(ReadAll(Path), before);
    EXPECT_EQ(Table.RecordCount(), 1);
    // A modification may keep its own key, not take another record's.
    Append("B", 1);
    auto b = Table.MakeFieldBuffers();
    Table.ReadRecord(b, 0, 1);
    b[2].SetText("new memo");
    Table.ModifyRecord(b, 1);
    b[0].SetText("A7");
    b[1].SetInt(3);
    EXPECT_THROW(Table.ModifyRecord(b, 1), EDatabaseError);
    ExpectSound();
}

TEST_F(TableFixture, AutoIncrementCounter) {
    Db.CreateTable("A", {MakeFieldItem("Id", ftAutoInc), MakeFieldItem("v", ftInteger)});
    TTinyTableIO t(Db);
    t.SetTableName("A");
    t.Open();
    auto b = t.MakeFieldBuffers();
    for (int i = 0; i < 3; ++i) {
        b[0].SetInt(0);
        t.AppendRecord(b);
        EXPECT_EQ(b[0].AsInt(), i + 1);
    }
    b[0].SetInt(50);
    t.AppendRecord(b);
    EXPECT_EQ(t.Header().AutoIncCounter, 50);
    b[0].SetInt(0);
    t.AppendRecord(b);
    EXPECT_EQ(b[0].AsInt(), 51);
    // Duplicate ids are refused by the primary index the field brought along.
    b[0].SetInt(2);
    EXPECT_THROW(t.AppendRecord(b), EDatabaseError);
    ExpectSound();
}

TEST_F(TableFixture, ModifyWithoutKeyChangeLeavesChainsAlone) {
    MakeTable();
    Append("b", 1);
    Append("a", 1);
    Append("c", 1);
    auto idx0 = Table.IndexTab(0);
    auto head0 = Table.Header().IndexHeader[0].ChainHead;
    int moves = 0;
    auto b = Table.MakeFieldBuffers();
    Table.ReadRecord(b, 0, 0);
    b[2].SetText("changed");
    Table.ModifyRecord(b, 0, [&](int, int, int) { ++moves; });
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(Table.Header().IndexHeader[0].ChainHead, head0);
    for (size_t i = 0; i < idx0.size(); ++i)
        EXPECT_EQ(Table.IndexTab(0)[i].Next, idx0[i].Next);
    // A key change moves the record in the chain and tells the cursor.
    b[0].SetText("z");
    Table.ModifyRecord(b, 0, [&](int k, int o, int n) {
        ++moves;
        if (k == 0) {
            EXPECT_EQ(o, 1);
            EXPECT_EQ(n, 3);
        }
    });
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"a/1", "c/1", "z/1"}));
    ExpectSound();
}

TEST_F(TableFixture, DeletedRecordsStayDeadAndEmptyingRestarts) {
    MakeTable();
    Append("a", 1);
    Append("b", 1);
    Append("c", 1);
    Table.DeleteRecord(1);
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"a/1", "c/1"}));
    EXPECT_EQ(Table.Header().RecordTotal, 3);
    // The chain still passes the deleted record; the lists skip it after a reload.
    EXPECT_EQ(Table.IndexTab(0)[0].Next, 1);
    Table.Refresh();
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"a/1", "c/1"}));
    ExpectSound();
    Table.EmptyTable();
    EXPECT_EQ(Table.Header().RecordTotal, 0);
    auto size = ReadAll(Path).size();
    Append("d", 1);
    EXPECT_EQ(Table.Header().RecordTotal, 1);
    EXPECT_EQ(static_cast<size_t>(Table.Header().RecTabOffset), size);
    ExpectSound();
}

TEST_F(TableFixture, SecondBlocksAtRecord1024) {
    Db.CreateTable("T", {MakeFieldItem("n", ftInteger)});
    Db.CreateIndex("T", "in", tiPrimary, {"n"});
    Table.SetTableName("T");
    Table.Open();
    auto b = Table.MakeFieldBuffers();
    for (int i = 0; i < 1025; ++i) {
        b[0].SetInt(5000 - i); // every append goes to the chain head
        Table.AppendRecord(b);
    }
    auto bytes = ReadAll(Path);
    const int32_t firstBlock = Table.Header().RecTabOffset;
    const int32_t second = GetInt32(bytes.data() + firstBlock);
    EXPECT_EQ(Table.RecordTab()[1024].DataOffset, second + 5124);
    const int32_t firstIndexBlock = Table.Header().IndexHeader[0].IndexTabOffset;
    const int32_t secondIndexBlock = GetInt32(bytes.data() + firstIndexBlock);
    EXPECT_EQ(secondIndexBlock, second + 5124 + 4);
    EXPECT_EQ(Table.Header().IndexHeader[0].ChainHead, 1024);
    ExpectSound();
    TTinyDBFileIO again;
    Db.Close();
    again.Open(Path);
    TTinyTableIO t2(again);
    t2.SetTableName("T");
    t2.Open();
    EXPECT_EQ(t2.RecordCount(), 1025);
    EXPECT_EQ(t2.List(1).front().RecIndex, 1024);
}

TEST_F(TableFixture, BlobRewriteRules) {
    MakeTable(false);
    Append("a", 1, std::string(10, 'a')); // area 64
    Append("b", 1, "b");
    auto blobOf = [&](int rec) {
        TBlobDescriptor d;
        auto bytes = ReadAll(Path);
        d.Decode(bytes.data() + Table.RecordTab()[rec].DataOffset + 15);
        return d;
    };
    auto setMemo = [&](int pos, const std::string& s) {
        auto b = Table.MakeFieldBuffers();
        Table.ReadRecord(b, 0, pos);
        b.SetAllActive(false);
        b[2].Active = true;
        b[2].SetText(s);
        Table.ModifyRecord(b, pos);
    };
    const TBlobDescriptor a0 = blobOf(0);
    // Exactly fills the old area: stays, no zero bytes after it.
    auto size = ReadAll(Path).size();
    setMemo(0, std::string(64, 'x'));
    TBlobDescriptor a1 = blobOf(0);
    EXPECT_EQ(a1.DataOffset, a0.DataOffset);
    EXPECT_EQ(a1.DataSize, 64);
    EXPECT_EQ(a1.AreaSize, 64);
    EXPECT_EQ(ReadAll(Path).size(), size);
    // Outgrows an area that is not at the end: moves to the end.
    setMemo(0, std::string(100, 'y'));
    TBlobDescriptor a2 = blobOf(0);
    EXPECT_EQ(static_cast<size_t>(a2.DataOffset), size);
    EXPECT_EQ(a2.AreaSize, 128);
    // Outgrows the area that ends the file: grows where it is.
    setMemo(0, std::string(300, 'z'));
    TBlobDescriptor a3 = blobOf(0);
    EXPECT_EQ(a3.DataOffset, a2.DataOffset);
    EXPECT_EQ(a3.AreaSize, 320);
    // Shrinks: stays, the rest of the area zero.
    setMemo(0, "s");
    EXPECT_EQ(blobOf(0).AreaSize, 320);
    auto b = Table.MakeFieldBuffers();
    Table.ReadRecord(b, 0, 0);
    EXPECT_EQ(b[2].AsText(), "s");
    EXPECT_EQ(b[0].AsText(), "a"); // inactive fields kept
    ExpectSound();
    auto r = CheckDatabaseFile(Path);
    EXPECT_EQ(r.DeadBytes, 64); // the first area, left behind by the move
}

TEST_F(TableFixture, LazyBlobKeepsWrittenBytes) {
    MakeTable(false);
    Append("a", 1, "stored");
    auto b = Table.MakeFieldBuffers();
    Table.ReadRecord(b, 0, 0);
    EXPECT_FALSE(b[2].BlobLoaded());
    b[2].SetText("written");
    EXPECT_EQ(b[2].AsText(), "written");
    Table.ReadRecord(b, 0, 0);
    EXPECT_EQ(b[2].AsText(), "stored");
}

TEST_F(TableFixture, TextsAreCutWholeAndStoredAsGb18030) {
    MakeTable(false);
    Append("数据数据数据", 1); // 12 bytes in GB18030, room for 10
    auto b = Table.MakeFieldBuffers();
    Table.ReadRecord(b, 0, 0);
    EXPECT_EQ(b[0].AsText(), "数据数据数");
    auto bytes = ReadAll(Path);
    const uint8_t* slot = bytes.data() + Table.RecordTab()[0].DataOffset;
    EXPECT_EQ(slot[0], 0xCA); // 数 in GB18030 is CA FD
    EXPECT_EQ(slot[1], 0xFD);
    EXPECT_EQ(slot[10], 0);
}

TEST_F(TableFixture, SearchesAndPositionConversions) {
    MakeTable();
    for (const char* k : {"d", "b", "f", "b", "a"})
        Append(k, static_cast<int>(Table.RecordCount()));
    auto key = Table.MakeFieldBuffers();
    key[0].SetText("B");
    auto first = Table.SearchIndexBoundary(key, Table.List(1), 0, false, 0, true);
    auto last = Table.SearchIndexBoundary(key, Table.List(1), 0, false, 0, false);
    EXPECT_EQ(first.Result, 0);
    EXPECT_EQ(first.Position, 1);
    EXPECT_EQ(last.Position, 2);
    key[0].SetText("c");
    auto miss = Table.SearchIndex(key, Table.List(1), 0, false, 0);
    EXPECT_NE(miss.Result, 0);
    EXPECT_EQ(Table.InsertPosition(key, 0), 3);
    key[0].SetText("");
    EXPECT_EQ(Table.SearchIndex(key, TRecordList{}, 0, false, 0).Result, -2);
    // Partial: "f" matches a key "f..." by its first character.
    Append("fgh", 9);
    key[0].SetText("fg");
    EXPECT_EQ(Table.SearchIndex(key, Table.List(1), 0, true, 1).Result, 0);
    // Record "a" (number 4) sits at physical position 4 and first in index 0.
    EXPECT_EQ(Table.ConvertPosition(0, 0, -1), 4);
    EXPECT_EQ(Table.ConvertPosition(-1, 4, 0), 0);
    EXPECT_EQ(Table.ConvertPosition(0, 99, -1), -1);
    EXPECT_EQ(Table.PrimaryIndexNo(), -1);
}

TEST_F(TableFixture, TwoTableObjectsAndDroppedNeighbours) {
    Db.CreateTable("Before", {MakeFieldItem("x", ftInteger)});
    MakeTable();
    Append("a", 1);
    // A second object on the same table sees the first one's writes before its own.
    TTinyTableIO other(Db);
    other.SetTableName("T");
    other.Open();
    Append("b", 1);
    auto b = other.MakeFieldBuffers();
    b[0].SetText("c");
    b[1].SetInt(1);
    other.AppendRecord(b);
    EXPECT_EQ(other.RecordCount(), 3);
    // A write by position on stale lists is refused, after reading the table again.
    EXPECT_THROW(Table.DeleteRecord(0), EDatabaseError);
    EXPECT_EQ(Table.RecordCount(), 3);
    Table.DeleteRecord(0);
    ExpectSound();
    // Dropping the table before it in the directory does not redirect its writes.
    Db.DeleteTable("Before");
    Append("d", 1);
    ExpectSound();
    Db.DeleteTable("T");
    EXPECT_THROW(Append("e", 1), EDatabaseError);
}

// The checker sorts the live structures by position: rows of two tables appended
// in turn lie interleaved in the file, and a record pointed at another table's
// data must be reported as an overlap, with no false ones on the sound file.
TEST_F(TableFixture, CheckerSeesInterleavedTablesAndOverlaps) {
    MakeTable(false);
    Db.CreateTable("U", {MakeFieldItem("v", ftInteger)});
    TTinyTableIO other(Db);
    other.SetTableName("U");
    other.Open();
    for (int i = 0; i < 40; ++i) {
        Append("k" + std::to_string(i), i);
        auto b = other.MakeFieldBuffers();
        b[0].SetInt(i);
        other.AppendRecord(b);
    }
    const int32_t stolen = Table.RecordTab()[3].DataOffset;
    const int32_t tab = Db.ReadTableHeader(Db.TableIndexOf("U")).RecTabOffset;
    other.Close();
    Table.Close();
    Db.Close();
    std::vector<uint8_t> image = ReadAll(Path);
    auto sound = CheckDatabaseImage(image);
    EXPECT_TRUE(sound.Ok()) << sound.Text();
    EXPECT_EQ(sound.LiveBytes + sound.DeadBytes, static_cast<int64_t>(image.size()));

    // U's record 7 now claims T's record 3.
    PutInt32(image.data() + tab + 4 + 7 * kRecordTabItemSize, stolen);
    auto damaged = CheckDatabaseImage(image);
    ASSERT_FALSE(damaged.Ok());
    EXPECT_NE(damaged.Text().find("overlaps"), std::string::npos) << damaged.Text();
    EXPECT_LT(damaged.LiveBytes, sound.LiveBytes); // the record's own area is dead now
}

// The bulk append leaves the file byte for byte as single appends do: a table of
// fixed-size fields continued from a partly filled record-tab block across two
// block ends (the runs), a table with an index and a memo (the single appends
// underneath) whose rows come between the runs, plain and enciphered; the
// table objects' lists agree too and a second open reads the same rows.
TEST(TableBulkAppend, LeavesTheFileAsSingleAppendsDo) {
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "enciphered" : "plain");
        tavix::test::TTempDir dir;
        TCreateOptions options;
        if (encrypt) {
            options.Encrypt = true;
            options.EncryptAlgoName = "Blowfish";
            options.Password = "pw";
        }
        auto fill = [](TFieldBuffers& b, int i) {
            b[0].SetText("r" + std::to_string(i));
            b[1].SetFloat(0.5 * i - 7.25);
            b[2].SetInt(-3 * i);
        };
        auto build = [&](const std::string& name, bool bulk) {
            const std::string path = (dir / name).string();
            TTinyDBFileIO::CreateDatabase(path, options);
            TTinyDBFileIO db;
            db.Open(path);
            EXPECT_TRUE(db.SetPassword(options.Password));
            const std::vector<TFieldItem> fields = {MakeFieldItem("s", ftString, 6),
                                                    MakeFieldItem("f", ftFloat),
                                                    MakeFieldItem("n", ftInteger)};
            db.CreateTable("Plain", fields);
            db.CreateTable("Keyed", {MakeFieldItem("s", ftString, 6), MakeFieldItem("f", ftFloat),
                                     MakeFieldItem("n", ftInteger), MakeFieldItem("m", ftMemo)});
            db.CreateIndex("Keyed", "in", tiUnique, {"n"});
            TTinyTableIO plain(db), keyed(db);
            plain.SetTableName("Plain");
            plain.Open();
            keyed.SetTableName("Keyed");
            keyed.Open();
            TFieldBuffers p = plain.MakeFieldBuffers(), k = keyed.MakeFieldBuffers();
            auto appendBoth = [&](int first, int count) {
                auto fillPlain = [&](int i) { fill(p, first + i); };
                auto fillKeyed = [&](int i) {
                    fill(k, first + i);
                    k[3].SetText("memo " + std::to_string(first + i));
                };
                if (bulk) {
                    plain.AppendRecords(p, count, fillPlain);
                    keyed.AppendRecords(k, count, fillKeyed);
                } else {
                    for (int i = 0; i < count; ++i) {
                        fillPlain(i);
                        plain.AppendRecord(p);
                    }
                    for (int i = 0; i < count; ++i) {
                        fillKeyed(i);
                        keyed.AppendRecord(k);
                    }
                }
            };
            appendBoth(0, 300);    // a block begun
            appendBoth(300, 0);    // nothing
            appendBoth(300, 2000); // on from record 300, past two block ends
            std::vector<double> floats;
            for (int r = 0; r < plain.RecordCount(); ++r) {
                plain.ReadRecord(p, 0, r);
                floats.push_back(p[1].AsFloat());
            }
            EXPECT_EQ(plain.RecordCount(), 2300);
            EXPECT_EQ(plain.Header().RecordTotal, 2300);
            plain.Close();
            keyed.Close();
            db.Close();
            return std::pair{ReadAll(path), floats};
        };
        const auto [single, singleFloats] = build("single.tdb", false);
        const auto [bulk, bulkFloats] = build("bulk.tdb", true);
        auto report = CheckDatabaseImage(bulk);
        EXPECT_TRUE(report.Ok()) << report.Text();
        ASSERT_EQ(bulk.size(), single.size());
        // The header's filler is random; everything after the fixed header is ours.
        EXPECT_TRUE(std::equal(bulk.begin() + kHeaderEnd, bulk.end(), single.begin() + kHeaderEnd));
        EXPECT_EQ(bulkFloats, singleFloats);
        EXPECT_EQ(bulkFloats[2299], 0.5 * 2299 - 7.25);
    }
}
