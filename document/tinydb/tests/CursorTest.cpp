// The table cursor and the database component: round trips of every field kind,
// navigation, editing in index order, filters, Locate, the component's
// connection rules, and compaction (rows kept, file shrunk, original intact when
// it fails).

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>

using namespace tavix::tinydb;
using tavix::tinydb::test::ErrorOf;
using tavix::tinydb::test::ReadAll;
using tavix::tinydb::test::WriteAll;

namespace {

class CursorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Path = (Dir / "doc.tavix").string();
        TTinyDatabase::CreateDatabase(Path);
        Db.SetDatabaseName("doc");
        Db.SetFileName(Path);
        Db.SetKeepConnection(true);
        Db.Open();
    }
    // "P": id integer (primary, unique, case-insensitive), bm text(10), v float.
    void MakeParams(bool withIndex = true) {
        Db.CreateTable("P", {MakeFieldItem("id", ftInteger), MakeFieldItem("bm", ftString, 10),
                             MakeFieldItem("v", ftFloat)});
        if (withIndex)
            Db.CreateIndex("P", "IndexP", tiPrimary | tiUnique | tiCaseInsensitive, {"id"});
        T.SetDatabaseName("doc");
        T.SetTableName("P");
        T.Open();
    }
    void Add(int id, const std::string& bm, double v = 0) { T.AppendRecord({int64_t(id), bm, v}); }
    std::string Ids() {
        std::string s;
        for (T.First(); !T.Eof(); T.Next())
            s += (s.empty() ? "" : ",") + std::to_string(T.FieldByName("id").AsInteger());
        return s;
    }
    void ExpectSound() {
        auto r = Db.Check();
        EXPECT_TRUE(r.Ok()) << r.Text();
    }
    tavix::test::TTempDir Dir;
    std::string Path;
    TTinyDatabase Db;
    TTinyTable T;
};

} // namespace

TEST_F(CursorFixture, EveryFieldKindRoundTrips) {
    Db.CreateTable("All", {MakeFieldItem("s", ftString, 8), MakeFieldItem("i", ftInteger),
                           MakeFieldItem("sm", ftSmallint), MakeFieldItem("w", ftWord),
                           MakeFieldItem("big", ftLargeint), MakeFieldItem("f", ftFloat),
                           MakeFieldItem("b", ftBoolean), MakeFieldItem("d", ftDate),
                           MakeFieldItem("t", ftTime), MakeFieldItem("dt", ftDateTime),
                           MakeFieldItem("m", ftMemo), MakeFieldItem("g", ftBlob),
                           MakeFieldItem("n", ftAutoInc)});
    T.SetDatabaseName("doc");
    T.SetTableName("all"); // letter case of the table name does not matter
    T.Open();
    EXPECT_EQ(T.RecordCount(), 0);
    EXPECT_TRUE(T.IsEmpty());
    EXPECT_TRUE(T.Eof());

    std::string blob("\0\x01\xff binary", 10);
    T.Append();
    T.FieldByName("s").SetAsString("井口压力测试"); // 12 bytes stored: cut to whole characters
    T.FieldByName("i").SetAsInteger(-7);
    T.FieldByName("SM").SetAsInteger(-300);
    T.FieldByName("w").SetAsInteger(65000);
    T.FieldByName("big").SetAsInteger(1LL << 40);
    T.FieldByName("f").SetAsFloat(0.1);
    T.FieldByName("b").SetAsBoolean(true);
    T.FieldByName("d").SetAsString("2021-03-04");
    T.FieldByName("t").SetAsString("13:14:15");
    T.FieldByName("dt").SetAsDateTime(2.75); // 1900-01-01 18:00
    T.FieldByName("m").SetAsString("备注 memo");
    {
        TTinyBlobStream out(T.FieldByName("g"), TBlobStreamMode::bmWrite);
        out.Write(blob.data(), blob.size());
    }
    T.Post();
    T.Append();
    T.FieldByName("s").SetAsString("two");
    T.Post();
    T.Close();
    ExpectSound();

    T.Open();
    ASSERT_EQ(T.RecordCount(), 2);
    T.First();
    EXPECT_EQ(T.FieldByName("s").AsString(), "井口压力"); // 8 bytes of GB18030
    EXPECT_EQ(T.FieldByName("i").AsInteger(), -7);
    EXPECT_EQ(T.FieldByName("sm").AsInteger(), -300);
    EXPECT_EQ(T.FieldByName("w").AsInteger(), 65000);
    EXPECT_EQ(T.FieldByName("big").AsInteger(), 1LL << 40);
    EXPECT_EQ(T.FieldByName("f").AsFloat(), 0.1);
    EXPECT_TRUE(T.FieldByName("b").AsBoolean());
    EXPECT_EQ(T.FieldByName("d").AsString(), "2021-03-04");
    EXPECT_EQ(T.FieldByName("t").AsString(), "13:14:15");
    EXPECT_DOUBLE_EQ(T.FieldByName("dt").AsDateTime(), 2.75);
    EXPECT_EQ(T.FieldByName("dt").AsString(), "1900-01-01 18:00:00");
    EXPECT_EQ(T.FieldByName("m").AsString(), "备注 memo");
    std::ostringstream saved;
    T.FieldByName("g").SaveToStream(saved);
    EXPECT_EQ(saved.str(), blob);
    EXPECT_EQ(T.FieldByName("n").AsInteger(), 1);
    EXPECT_FALSE(T.FieldByName("i").IsNull());

    // The second row kept its new-record defaults: the date-time field at
    // 1899-12-30 00:00, the date field today, the blob empty.
    T.Next();
    EXPECT_EQ(T.FieldByName("n").AsInteger(), 2);
    EXPECT_EQ(T.FieldByName("dt").AsString(), "1899-12-30 00:00:00");
    EXPECT_EQ(T.FieldByName("dt").AsDateTime(), 0.0);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    EXPECT_EQ(T.FieldByName("d").AsString(), today);
    EXPECT_TRUE(T.FieldByName("g").AsBytes().empty());

    // A blob read-write stream appends; a plain edit leaves the blob alone.
    T.First();
    T.Edit();
    {
        TTinyBlobStream s(T.FieldByName("g"), TBlobStreamMode::bmReadWrite);
        s.Seek(s.Size());
        s.Write("!", 1);
    }
    T.FieldByName("i").Clear(); // stored fields keep their bytes
    T.Post();
    T.Edit();
    T.FieldByName("f").SetAsFloat(2.5);
    T.Post();
    T.Close();
    T.Open();
    EXPECT_EQ(T.FieldByName("i").AsInteger(), -7);
    EXPECT_EQ(T.FieldByName("f").AsFloat(), 2.5);
    auto g = T.FieldByName("g").AsBytes();
    EXPECT_EQ(std::string(g.begin(), g.end()), blob + "!");
    EXPECT_EQ(ErrorOf([&] { T.FieldByName("nope"); }), "Field 'nope' not found");
    EXPECT_EQ(T.FindField("nope"), nullptr);
    EXPECT_EQ(ErrorOf([&] { T.FieldByName("i").SetAsInteger(1); }),
              "Dataset not in edit or insert mode");
    ExpectSound();
}

TEST_F(CursorFixture, OpeningFailuresLeaveTheCursorClosed) {
    T.SetDatabaseName("doc");
    T.SetTableName("Missing");
    EXPECT_EQ(ErrorOf([&] { T.Open(); }), "Table 'Missing' not found");
    EXPECT_FALSE(T.Active());
    EXPECT_EQ(Db.OpenDataSetCount(), 0);
    T.SetSessionName("NoSuchSession");
    EXPECT_EQ(ErrorOf([&] { T.Open(); }), "Invalid session name NoSuchSession");
}

TEST_F(CursorFixture, IndexOrderPositionsAndDeletes) {
    MakeParams();
    for (int id : {5, 1, 9, 3})
        Add(id, "r" + std::to_string(id));
    EXPECT_EQ(Ids(), "1,3,5,9");
    // The appended row becomes current at its place in the index.
    Add(4, "r4");
    EXPECT_EQ(T.RecNo(), 3);
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 4);
    // An edited key moves the row, and the cursor with it.
    T.Locate("id", int64_t(1));
    T.Edit();
    T.FieldByName("id").SetAsInteger(7);
    T.Post();
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 7);
    EXPECT_EQ(T.RecNo(), 4);
    EXPECT_EQ(Ids(), "3,4,5,7,9");
    // A duplicate key is refused and nothing is written.
    EXPECT_EQ(ErrorOf([&] { Add(5, "dup"); }), "Invalid unique field value '5'");
    EXPECT_EQ(T.RecordCount(), 5);
    // RecNo rules.
    T.SetRecNo(2);
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 4);
    T.SetRecNo(T.RecordCount() + 1); // ignored
    EXPECT_EQ(T.RecNo(), 2);
    T.SetRecNo(0); // before the first row
    EXPECT_EQ(T.RecNo(), 1);
    T.Next();
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 3);
    // Deleting the last row moves to the new last row.
    T.Last();
    T.Delete();
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 7);
    EXPECT_EQ(T.RecNo(), 4);
    // An index name that matches nothing falls back to the primary index.
    T.SetIndexName("nothing");
    EXPECT_EQ(Ids(), "3,4,5,7");
    T.Close();
    T.Open();
    EXPECT_EQ(Ids(), "3,4,5,7");
    ExpectSound();
}

TEST_F(CursorFixture, PhysicalOrderWithoutIndex) {
    MakeParams(false);
    for (int id : {5, 1, 9})
        Add(id, "x");
    EXPECT_EQ(Ids(), "5,1,9");
    T.First();
    T.Next();
    T.Delete();
    EXPECT_EQ(Ids(), "5,9");
    // Insert (not at the end) keeps the current row current; the row goes last.
    T.First();
    T.Insert();
    T.FieldByName("id").SetAsInteger(2);
    T.Post();
    EXPECT_EQ(Ids(), "5,9,2");
    // Deleting the only rows leaves the cursor empty.
    T.EmptyTable();
    EXPECT_TRUE(T.IsEmpty());
    EXPECT_TRUE(T.Eof());
    Add(8, "y");
    EXPECT_EQ(Ids(), "8");
    T.First();
    T.Delete();
    EXPECT_TRUE(T.IsEmpty());
    ExpectSound();
}

TEST_F(CursorFixture, FiltersAsTheDocumentUsesThem) {
    MakeParams();
    Add(1, "abc");
    Add(2, "system");
    Add(3, "other");
    Add(4, "ab*");
    T.Close();
    // Filtered before Open filters at open.
    T.SetFilter("id=2 and bm <> " + QuoteFilterText("system"));
    T.SetFiltered(true);
    T.Open();
    EXPECT_EQ(T.RecordCount(), 0);
    T.SetFilter("bm=" + QuoteFilterText("ab*"));
    EXPECT_EQ(Ids(), "1,4"); // "*" compares the characters before it
    T.SetFilterOptions(foNoPartialCompare);
    EXPECT_EQ(Ids(), "4");
    // A row appended while filtered stays visible until the filter runs again.
    Add(5, "zzz");
    EXPECT_EQ(Ids(), "4,5");
    T.SetFiltered(true); // same value: still moves to the first row
    EXPECT_EQ(T.RecNo(), 1);
    // A malformed text raises at once and the previous filter stays.
    EXPECT_EQ(ErrorOf([&] { T.SetFilter("bm = = 1"); }), "Expression expected but '=' found");
    EXPECT_EQ(T.Filter(), "bm='ab*'");
    T.Refresh();
    EXPECT_EQ(Ids(), "4");
    // Clearing restores the full index order.
    T.SetFilter("");
    T.SetFiltered(false);
    EXPECT_EQ(Ids(), "1,2,3,4,5");
    // A handler filters too; Find* walk without narrowing.
    T.OnFilterRecord = [](TTinyTable& t) { return t.FieldByName("id").AsInteger() % 2 == 1; };
    T.SetFiltered(true);
    EXPECT_EQ(Ids(), "1,3,5");
    T.OnFilterRecord = nullptr;
    T.SetFiltered(false);
    T.SetFilter("v = 0 and id > 2");
    ASSERT_TRUE(T.FindFirst());
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 3);
    ASSERT_TRUE(T.FindNext());
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 4);
    EXPECT_EQ(T.RecordCount(), 5);
}

TEST_F(CursorFixture, LocateWithAndWithoutIndex) {
    MakeParams();
    for (int id : {10, 20, 30})
        Add(id, id == 20 ? "Beta" : "alpha");
    // The case-insensitive index on id serves a key of no text type.
    ASSERT_TRUE(T.Locate("id", int64_t(20), loPartialKey));
    EXPECT_EQ(T.FieldByName("bm").AsString(), "Beta");
    EXPECT_FALSE(T.Locate("id", int64_t(25)));
    // No index on bm: the walk returns the first match in the current order.
    ASSERT_TRUE(T.Locate("bm", std::string("alpha")));
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 10);
    EXPECT_FALSE(T.Locate("bm", std::string("ALPHA")));
    ASSERT_TRUE(T.Locate("bm", std::string("BE"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(T.FieldByName("id").AsInteger(), 20);
    // A row outside the filter is not found.
    T.SetFilter("id <> 30");
    T.SetFiltered(true);
    EXPECT_FALSE(T.Locate("id", int64_t(30)));
    EXPECT_EQ(std::get<std::string>(T.Lookup("id", {int64_t(10)}, "bm")), "alpha");
    EXPECT_EQ(ErrorOf([&] { T.Locate("nope", int64_t(1)); }), "Field 'nope' not found");
}

TEST_F(CursorFixture, ComponentConnectionRules) {
    EXPECT_TRUE(TTinyDatabase::IsDatabaseFile(Path));
    std::string other = (Dir / "x.bin").string();
    EXPECT_FALSE(TTinyDatabase::IsDatabaseFile(other)); // missing
    WriteAll(other, {});
    EXPECT_FALSE(TTinyDatabase::IsDatabaseFile(other)); // empty
    WriteAll(other, {'T', 'i', 'n', 'y', 'D', 'B', 0, '9', '.', '9', 0, 0});
    EXPECT_TRUE(TTinyDatabase::IsDatabaseFile(other));
    WriteAll(other, {'T', 'i', 'n', 'y', 'D', 'B', 'X', 0});
    EXPECT_FALSE(TTinyDatabase::IsDatabaseFile(other));

    MakeParams();
    T.Close();
    // Without KeepConnection, closing the only cursor disconnects the component.
    Db.SetKeepConnection(false);
    EXPECT_FALSE(Db.Connected());
    EXPECT_FALSE(Db.TableExists("P"));
    T.Open();
    EXPECT_TRUE(Db.TableExists("p"));
    T.Close();
    EXPECT_FALSE(Db.Connected());
    // A new index shows in a cursor opened afterwards.
    Db.CreateIndex("P", "ByBm", 0, {"bm"});
    T.Open();
    EXPECT_EQ(IndexOfName(T.IndexDefs(), "bybm"), 1);
    EXPECT_EQ(ErrorOf([&] { Db.SetFileName("other"); }),
              "Cannot perform this operation on an open database");
    T.Close();

    // Read-only components refuse changes; a missing name is refused.
    Db.SetReadOnly(true);
    EXPECT_EQ(ErrorOf([&] { Db.CreateTable("Q", {MakeFieldItem("a", ftInteger)}); }),
              "Cannot modify a read-only database");
    T.Open(); // a read-only component still reads
    EXPECT_FALSE(T.CanModify());
    EXPECT_EQ(ErrorOf([&] { T.Append(); }), "Cannot modify a read-only dataset");
    T.Close();
    Db.Close();
    Db.SetReadOnly(false);
    // A second component may not take the name of one that has cursors open.
    T.Open();
    TTinyDatabase twin;
    EXPECT_EQ(ErrorOf([&] { twin.SetDatabaseName("DOC"); }), "Duplicate database name 'DOC'");
    T.Close();
    TTinyDatabase nameless;
    EXPECT_EQ(ErrorOf([&] { nameless.Open(); }), "Database name missing");

    // A cursor whose database has no component gets a temporary one, which goes
    // with the last cursor.
    TTinyTable byFile;
    byFile.SetDatabaseName(Path);
    byFile.SetTableName("P");
    byFile.Open();
    ASSERT_NE(DefaultSession().FindDatabase(Path), nullptr);
    EXPECT_TRUE(DefaultSession().FindDatabase(Path)->Temporary());
    byFile.Close();
    EXPECT_EQ(DefaultSession().FindDatabase(Path), nullptr);

    TTinySession s("Mine");
    s.SetLockRetryCount(-5);
    EXPECT_EQ(s.LockRetryCount(), 0);
    EXPECT_EQ(ErrorOf([] { TTinySession dup("mine"); }), "Duplicate session name 'mine'");
    EXPECT_EQ(&GetSession(""), &DefaultSession());
    EXPECT_EQ(DefaultSession().SessionName(), "Default");
}

TEST_F(CursorFixture, CompactKeepsRowsAndShrinksTheFile) {
    MakeParams();
    Db.CreateTable("Blobs", {MakeFieldItem("n", ftAutoInc), MakeFieldItem("m", ftMemo)});
    for (int i = 0; i < 300; ++i)
        Add((i * 37) % 1000, "k" + std::to_string(i), i * 0.5);
    T.First();
    for (int i = 0; i < 100; ++i)
        T.Delete();
    TTinyTable b(Db);
    b.SetTableName("Blobs");
    b.Open();
    for (int i = 0; i < 20; ++i)
        b.AppendRecord({std::monostate{}, std::string(1000 + i * 50, 'm')});
    for (b.First(); !b.Eof(); b.Next()) {
        b.Edit();
        b.FieldByName("m").SetAsString(std::string(5000, 'M')); // moves every blob
        b.Post();
    }
    b.Last();
    b.Delete(); // the highest autoincrement value is gone; the counter stays
    const std::string before = Ids();
    const auto sizeBefore = std::filesystem::file_size(Path);
    T.SetRecNo(10);

    Db.Compact();
    EXPECT_LT(std::filesystem::file_size(Path), sizeBefore);
    // Open cursors carry on, at the same row number.
    EXPECT_EQ(T.RecNo(), 10);
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(T.RecordCount(), 200);
    EXPECT_EQ(b.RecordCount(), 19);
    b.First();
    EXPECT_EQ(b.FieldByName("m").AsString(), std::string(5000, 'M'));
    b.AppendRecord({std::monostate{}, std::string("new")});
    EXPECT_EQ(b.FieldByName("n").AsInteger(), 21);
    ExpectSound();
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(CursorFixture, FailedCompactLeavesTheOriginalIntact) {
    MakeParams();
    for (int i = 0; i < 500; ++i)
        Add(i, "k", i);
    T.First();
    for (int i = 0; i < 250; ++i)
        T.Delete();
    int added = 0;
    for (int failAt : {0, 50, 100}) {
        Db.Flush();
        const auto original = ReadAll(Path);
        Db.OnOperationProgress = [failAt](int percent) {
            if (percent >= failAt)
                throw EDatabaseError("disk full (injected)");
        };
        EXPECT_EQ(ErrorOf([&] { Db.Compact(); }), "disk full (injected)");
        EXPECT_EQ(ReadAll(Path), original) << "failing at " << failAt << "%";
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Dir.Path()))
            ++files;
        EXPECT_EQ(files, 1);
        // The database stays usable.
        EXPECT_EQ(T.RecordCount(), 250 + added);
        Add(1000 + failAt, "after");
        ++added;
    }
    Db.OnOperationProgress = nullptr;
    Db.Compact();
    EXPECT_EQ(T.RecordCount(), 253);
    ExpectSound();
}

TEST_F(CursorFixture, BatchWritesReachTheFileAtTheEnd) {
    MakeParams(false);
    Db.BeginBatch();
    for (int i = 0; i < 5000; ++i)
        Add(i, "b", i);
    Db.EndBatch(true);
    T.Close();
    T.Open();
    EXPECT_EQ(T.RecordCount(), 5000);
    T.Last();
    EXPECT_EQ(T.FieldByName("v").AsFloat(), 4999.0);
    ExpectSound();
}

TEST_F(CursorFixture, BoundValuesFilterExactly) {
    Db.CreateTable("S", {MakeFieldItem("wjm", ftString, 400), MakeFieldItem("id", ftInteger)});
    TTinyTable s(Db);
    s.SetTableName("S");
    s.Open();
    const std::string longPath = "/data/" + std::string(300, 'p') + "/it's*.txt";
    s.AppendRecord({std::string("/data/a.txt"), int64_t(1)});
    s.AppendRecord({longPath, int64_t(2)});
    s.AppendRecord({longPath.substr(0, 270), int64_t(3)});
    s.OnFilterRecord = TTinyTable::FieldsEqual({{"wjm", longPath}, {"id", int64_t(2)}});
    s.SetFiltered(true);
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("id").AsInteger(), 2);
    s.OnFilterRecord = TTinyTable::FieldsEqual({{"wjm", std::string("/data/*")}});
    s.SetFiltered(false);
    s.SetFiltered(true);
    EXPECT_EQ(s.RecordCount(), 0);
}

TEST_F(CursorFixture, ComponentsGoingAwayCloseTheirCursors) {
    MakeParams();
    Add(1, "a");
    {
        auto db = std::make_unique<TTinyDatabase>();
        db->SetDatabaseName("second");
        db->SetFileName((Dir / "second.tavix").string());
        TTinyDatabase::CreateDatabase(db->FileName());
        db->CreateTable("Q", {MakeFieldItem("a", ftInteger)});
        TTinyTable q;
        q.SetDatabaseName("second");
        q.SetTableName("Q");
        q.Open();
        TTinyTable q2(*db);
        q2.SetTableName("q");
        q2.Open();
        db.reset(); // both cursors are closed, nothing dangles
        EXPECT_FALSE(q.Active());
        EXPECT_FALSE(q2.Active());
    }
    // Disconnecting closes the cursors attached to the component.
    Db.Close();
    EXPECT_FALSE(T.Active());
    T.Open();
    EXPECT_EQ(T.RecordCount(), 1);
}

// Seeded runs of appends, key edits, deletes and moves through the cursor,
// against a sorted map: the cursor's order and current row follow the model,
// and the file stays sound.
TEST_F(CursorFixture, RandomEditsFollowTheModel) {
    MakeParams();
    std::map<int, std::string> model;
    uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    auto current = [&] { return static_cast<int>(T.FieldByName("id").AsInteger()); };
    for (int step = 0; step < 1500; ++step) {
        const int op = rnd(10);
        if (op < 4 || model.empty()) {
            int id = rnd(400);
            if (model.count(id))
                continue;
            Add(id, "v" + std::to_string(step));
            model[id] = "v" + std::to_string(step);
            ASSERT_EQ(current(), id);
        } else if (op < 6) {
            T.SetRecNo(1 + rnd(T.RecordCount()));
            int from = current();
            int to = rnd(400);
            if (model.count(to))
                continue;
            T.Edit();
            T.FieldByName("id").SetAsInteger(to);
            T.Post();
            model[to] = model[from];
            model.erase(from);
            ASSERT_EQ(current(), to);
            ASSERT_EQ(T.RecNo(),
                      1 + static_cast<int>(std::distance(model.begin(), model.find(to))));
        } else if (op < 8) {
            T.SetRecNo(1 + rnd(T.RecordCount()));
            int gone = current();
            const bool wasLast = T.RecNo() == T.RecordCount();
            T.Delete();
            auto next = model.erase(model.find(gone));
            if (model.empty()) {
                ASSERT_TRUE(T.IsEmpty());
            } else if (wasLast) {
                ASSERT_EQ(current(), model.rbegin()->first);
            } else {
                ASSERT_EQ(current(), next->first);
            }
        } else {
            ASSERT_TRUE(T.Locate("id", int64_t(model.begin()->first)));
            ASSERT_EQ(T.FieldByName("bm").AsString(), model.begin()->second);
        }
        ASSERT_EQ(T.RecordCount(), static_cast<int>(model.size()));
        if (step % 300 == 299) {
            std::string expect;
            for (auto& [id, v] : model)
                expect += (expect.empty() ? "" : ",") + std::to_string(id);
            ASSERT_EQ(Ids(), expect);
            T.Close();
            T.Open();
            ASSERT_EQ(Ids(), expect);
            ExpectSound();
        }
    }
    Db.Compact();
    ExpectSound();
    EXPECT_EQ(T.RecordCount(), static_cast<int>(model.size()));
}
