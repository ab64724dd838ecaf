// Hold mode: a database whose every write stays in memory. Its file keeps its
// bytes whatever is written, also when the writes outgrow the page cache; reads
// see the writes; the image written elsewhere is a sound database with all of
// them; a step that fails is undone in memory; compaction, which would replace
// the file, is refused; closing drops what is held.

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Journal.h"
#include "tavix/tinydb/Table.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavix::tinydb;
using tavix::tinydb::test::BigStep;
using tavix::tinydb::test::ErrorOf;
using tavix::tinydb::test::MakeTable;
using tavix::tinydb::test::ReadAll;

namespace {

namespace fs = std::filesystem;

struct THeld {
    explicit THeld(const std::string& path, const char* name = "held") {
        Db.SetDatabaseName(name);
        Db.SetFileName(path);
        Db.SetKeepConnection(true);
        Db.SetJournal(true);
        Db.SetHold(true);
        Db.Open();
    }
    TTinyDatabase Db;
};

struct TRows {
    int Count = 0;
    std::string FirstText;
    std::vector<uint8_t> LastBlob;
};

TRows ReadRows(TTinyDatabase& db) {
    TTinyTable t(db);
    t.SetTableName("T");
    t.Open();
    TRows r;
    r.Count = t.RecordCount();
    t.First();
    r.FirstText = t.FieldByName("v").AsString();
    t.Last();
    r.LastBlob = t.FieldByName("b").AsBytes();
    return r;
}

} // namespace

TEST(Hold, TheFileKeepsItsBytesAndTheImageHoldsEveryWrite) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    const std::string image = (dir / "image.tavix").string();
    MakeTable(path, 2000);
    const std::vector<uint8_t> before = ReadAll(path);
    {
        THeld h(path);
        EXPECT_EQ(h.Db.HeldSteps(), 0u);
        BigStep(h.Db, 100000, 8000);
        h.Db.CreateTable("U", {MakeFieldItem("x", ftInteger)});
        h.Db.DeleteTable("U");
        h.Db.Flush();
        EXPECT_GT(h.Db.HeldSteps(), 8000u);
        const TRows held = ReadRows(h.Db);
        EXPECT_EQ(held.Count, 10000);
        EXPECT_EQ(held.FirstText, "changed");
        EXPECT_EQ(held.LastBlob, std::vector<uint8_t>(1024, static_cast<uint8_t>(107999)));
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_FALSE(fs::exists(JournalName(path)));
        // Locked as any writer: no second writer comes in.
        EXPECT_TRUE(TTinyDatabase::IsInUse(path));

        h.Db.WriteImage(image);
        const TCheckReport report = CheckDatabaseFile(image);
        EXPECT_TRUE(report.Ok()) << report.Text();
        TTinyDatabase copy;
        copy.SetDatabaseName("copy");
        copy.SetFileName(image);
        copy.Open();
        const TRows saved = ReadRows(copy);
        EXPECT_EQ(saved.Count, 10000);
        EXPECT_EQ(saved.FirstText, "changed");
        EXPECT_EQ(saved.LastBlob, held.LastBlob);
    }
    // Closed: what was held is gone, the file is as it was.
    EXPECT_EQ(ReadAll(path), before);
    TTinyDatabase again;
    again.SetDatabaseName("again");
    again.SetFileName(path);
    again.Open();
    EXPECT_EQ(ReadRows(again).Count, 2000);
    EXPECT_EQ(ReadRows(again).FirstText, "row 1");
}

TEST(Hold, AStepThatFailsIsUndoneInMemoryAndTheStepsBeforeItStay) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    MakeTable(path, 2000);
    const std::vector<uint8_t> before = ReadAll(path);
    THeld h(path);
    {
        TTinyTable t(h.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(5000), "kept"});
    }
    const uint64_t steps = h.Db.HeldSteps();
    EXPECT_GE(steps, 1u);

    // A batch far larger than the cache, ended by a refused duplicate key:
    // every page it wrote gets its bytes back, the pages held before it too.
    std::string error;
    try {
        TBatchScope batch(h.Db);
        BigStep(h.Db, 100000, 6000);
        TTinyTable t(h.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(1), "twice"});
        batch.Commit();
    } catch (const EDatabaseError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("Invalid unique"), std::string::npos) << error;
    EXPECT_EQ(h.Db.HeldSteps(), steps) << "an undone step is no change";
    const TRows rows = ReadRows(h.Db);
    EXPECT_EQ(rows.Count, 2001);
    EXPECT_EQ(rows.FirstText, "row 1");
    EXPECT_EQ(ReadAll(path), before);

    // The database goes on, and its image is sound.
    {
        TTinyTable t(h.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(9000), "after"});
        EXPECT_EQ(t.RecordCount(), 2002);
    }
    EXPECT_TRUE(h.Db.Check().Ok());
    const std::string image = (dir / "image.tavix").string();
    h.Db.WriteImage(image);
    EXPECT_TRUE(CheckDatabaseFile(image).Ok());
    EXPECT_EQ(ReadAll(path), before);
}

TEST(Hold, NothingThatWouldReplaceOrWriteTheFileIsAllowed) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    MakeTable(path, 100);
    const std::vector<uint8_t> before = ReadAll(path);
    THeld h(path);
    {
        TTinyTable t(h.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(500), "held"});
    }
    EXPECT_EQ(ErrorOf([&] { h.Db.Compact(); }), "General error");
    EXPECT_EQ(ErrorOf([&] { h.Db.SetHold(false); }), "General error");
    EXPECT_TRUE(h.Db.Hold());
    // An image that cannot be written is refused with its name.
    EXPECT_NE(ErrorOf([&] {
                  h.Db.WriteImage((dir / "no" / "such" / "x").string());
              }).find("Cannot write file"),
              std::string::npos);
    h.Db.Close();
    EXPECT_EQ(ReadAll(path), before);

    // Without writes held, hold mode ends and the file is written again.
    THeld second(path, "second");
    second.Db.SetHold(false);
    {
        TTinyTable t(second.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(600), "written"});
    }
    EXPECT_NE(ReadAll(path), before);
    EXPECT_TRUE(second.Db.Check().Ok());
}

// A held database may take another file's database whole (a copy that a save
// wrote elsewhere): it reads as that one, held, with the file untouched; a file
// that is no sound database is refused and the database stays as it was.
TEST(Hold, TheWholeDatabaseOfAnotherFileIsTakenOnlyWhenItIsSound) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    const std::string other = (dir / "other.tavix").string();
    const std::string broken = (dir / "broken.tavix").string();
    MakeTable(path, 100);
    MakeTable(other, 300);
    {
        std::vector<uint8_t> bytes = ReadAll(other);
        bytes.resize(bytes.size() / 2);
        tavix::tinydb::test::WriteAll(broken, bytes);
    }
    const std::vector<uint8_t> before = ReadAll(path);
    THeld h(path);
    const uint64_t steps = h.Db.HeldSteps();
    EXPECT_NE(ErrorOf([&] { h.Db.HoldImageOf(broken); }).find("is damaged"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { h.Db.HoldImageOf((dir / "none.tavix").string()); }), "");
    EXPECT_EQ(ReadRows(h.Db).Count, 100);
    EXPECT_EQ(h.Db.HeldSteps(), steps);

    h.Db.HoldImageOf(other);
    EXPECT_EQ(ReadRows(h.Db).Count, 300);
    EXPECT_GT(h.Db.HeldSteps(), steps) << "taking another database is a change";
    {
        TTinyTable t(h.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(900), "after"});
    }
    EXPECT_EQ(ReadRows(h.Db).Count, 301);
    EXPECT_TRUE(h.Db.Check().Ok());
    EXPECT_EQ(ReadAll(path), before);
    h.Db.Close();
    EXPECT_EQ(ReadAll(path), before);
}
