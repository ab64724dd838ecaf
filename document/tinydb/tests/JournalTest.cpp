// Journal mode: a step cut short by the death of its process, by a full disk or
// by an error leaves the file byte for byte as it was before the step; journals
// that are not the file's own, or whose bytes never reached the disk whole, are
// dropped; renames and compaction keep the file locked.

#include "tavix/tinydb/Journal.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavix::tinydb;
using tavix::tinydb::test::BigStep;
using tavix::tinydb::test::MakeTable;
using tavix::tinydb::test::ReadAll;
using tavix::tinydb::test::WriteAll;

namespace {

namespace fs = std::filesystem;

int RowCount(TTinyDatabase& db) {
    TTinyTable t(db);
    t.SetTableName("T");
    t.Open();
    return t.RecordCount();
}

struct TJournaled {
    explicit TJournaled(const std::string& path, const char* name = "journaled") {
        Db.SetDatabaseName(name);
        Db.SetFileName(path);
        Db.SetKeepConnection(true);
        Db.SetJournal(true);
        Db.Open();
    }
    TTinyDatabase Db;
};

} // namespace

TEST(Journal, AStepCutShortByTheDeathOfItsProcessIsUndoneAtTheNextOpen) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    MakeTable(path, 2000);
    const std::vector<uint8_t> before = ReadAll(path);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The step is under way when the process ends without a word.
        try {
            TJournaled j(path);
            j.Db.BeginBatch();
            BigStep(j.Db, 100000, 8000);
            ::_exit(0);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The step reached the file, and its journal waits beside it.
    ASSERT_TRUE(fs::exists(JournalName(path)));
    ASSERT_NE(ReadAll(path), before);

    TJournaled j(path);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_FALSE(fs::exists(JournalName(path)));
    EXPECT_EQ(RowCount(j.Db), 2000);
    EXPECT_TRUE(j.Db.Check().Ok());
}

TEST(Journal, AStepThatFailsIsUndoneAndTheFileStaysInUse) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    MakeTable(path, 2000);
    const std::vector<uint8_t> before = ReadAll(path);
    TJournaled j(path);

    // A full disk: the file may not grow much.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(before.size() + 256 * 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    try {
        TBatchScope batch(j.Db);
        BigStep(j.Db, 100000, 4000);
        batch.Commit();
    } catch (const EDatabaseError& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error.find("Cannot write file"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_FALSE(fs::exists(JournalName(path)));

    // An error inside a batch undoes the whole batch as well: the second row
    // with key 1 is refused after others went in.
    error.clear();
    try {
        TBatchScope batch(j.Db);
        TTinyTable t(j.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(5000), "new"});
        t.AppendRecord({int64_t(1), "twice"});
        batch.Commit();
    } catch (const EDatabaseError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("Invalid unique"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);

    // The database goes on from the file as it was.
    EXPECT_EQ(RowCount(j.Db), 2000);
    {
        TTinyTable t(j.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(9000), "after"});
        EXPECT_EQ(t.RecordCount(), 2001);
    }
    EXPECT_TRUE(j.Db.Check().Ok());
}

// Journals are written by hand here: one segment keeping bytes at 0 (the
// header), a second keeping the bytes of the first 64 KiB page after it; then
// the file is changed in both places, as the step would have.
TEST(Journal, OnlyTheFilesOwnWholeSegmentsAreWrittenBack) {
    struct TCase {
        const char* Name;
        enum { Own, OtherFile, HeaderCut, SecondSegmentCut } Kind;
        bool HeadBack, PageBack, SizeBack;
    };
    const TCase cases[] = {
        {"the file's own journal", TCase::Own, true, true, true},
        {"a journal of the file the name held before", TCase::OtherFile, false, false, false},
        {"a header that never reached the disk whole", TCase::HeaderCut, false, false, false},
        {"a last segment that never reached the disk whole", TCase::SecondSegmentCut, true, false,
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tavix::test::TTempDir dir;
        const std::string path = (dir / "db.tavix").string();
        MakeTable(path, 3000);
        const std::vector<uint8_t> before = ReadAll(path);
        ASSERT_GT(before.size(), 3u * 65536);
        {
            int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            TRollbackJournal journal(path, fd);
            journal.Begin(static_cast<int64_t>(before.size()));
            journal.Save({{0, 65536}});
            journal.Save({{2 * 65536, 65536}});
            ::close(fd);
        } // no Finish: the journal stays
        std::vector<uint8_t> changed = before;
        changed[100] ^= 0xFF;
        changed[2 * 65536 + 7] ^= 0xFF;
        changed.resize(changed.size() + 5000, 0x55);
        if (c.Kind == TCase::OtherFile) {
            // The name now holds another file (another inode) with these bytes.
            WriteAll(path + ".new", changed);
            fs::rename(path + ".new", path);
        } else {
            WriteAll(path, changed);
        }
        const auto size = fs::file_size(JournalName(path));
        if (c.Kind == TCase::HeaderCut)
            fs::resize_file(JournalName(path), 20);
        if (c.Kind == TCase::SecondSegmentCut)
            fs::resize_file(JournalName(path), size - 10);

        TTinyDBFileIO io;
        io.Open(path);
        io.Close();
        const std::vector<uint8_t> after = ReadAll(path);
        EXPECT_FALSE(fs::exists(JournalName(path)));
        EXPECT_EQ(after[100], c.HeadBack ? before[100] : changed[100]);
        EXPECT_EQ(after[2 * 65536 + 7],
                  c.PageBack ? before[2 * 65536 + 7] : changed[2 * 65536 + 7]);
        EXPECT_EQ(after.size(), c.SizeBack ? before.size() : changed.size());
    }
}

TEST(Journal, RenameAndCompactionKeepTheFileLocked) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    const std::string target = (dir / "target.tavix").string();
    MakeTable(path, 500);
    MakeTable(target, 10);
    const std::vector<uint8_t> targetBytes = ReadAll(target);
    TJournaled j(path);

    j.Db.Compact();
    EXPECT_TRUE(TTinyDatabase::IsInUse(path));
    EXPECT_EQ(RowCount(j.Db), 500);

    // A target that another open holds is refused and left alone.
    {
        TTinyDBFileIO other;
        other.Open(target);
        EXPECT_THROW(j.Db.RenameFile(target, true), EDatabaseError);
    }
    EXPECT_EQ(ReadAll(target), targetBytes);
    EXPECT_EQ(j.Db.FileName(), path);

    // A journal left by a writer of the file being replaced goes with it.
    WriteAll(JournalName(target), std::vector<uint8_t>(100, 1));
    j.Db.RenameFile(target, true);
    EXPECT_FALSE(fs::exists(JournalName(target)));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(j.Db.FileName(), target);
    EXPECT_TRUE(TTinyDatabase::IsInUse(target));
    TTinyDBFileIO second;
    EXPECT_THROW(second.Open(target), EDatabaseError);
    // Writes go on, journaled, under the new name.
    {
        TTinyTable t(j.Db);
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({int64_t(9000), "after"});
    }
    EXPECT_EQ(RowCount(j.Db), 501);
    EXPECT_TRUE(j.Db.Check().Ok());
}

// Files the engine makes beside a database are never reached through a symbolic
// link put in their place: a journal name that is a link makes the step fail
// with nothing written anywhere (the link's target keeps its bytes, the file
// stays as it was), and a copy written onto a link is refused the same way.
TEST(Journal, ASymbolicLinkInTheJournalsOrACopysPlaceIsNotFollowed) {
    tavix::test::TTempDir dir;
    const std::string path = (dir / "db.tavix").string();
    MakeTable(path, 200);
    const std::string victim = (dir / "victim.txt").string();
    const std::vector<uint8_t> kept = {'k', 'e', 'e', 'p'};
    WriteAll(victim, kept);
    const std::vector<uint8_t> before = ReadAll(path);

    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to no file" : "a link to a file");
        const std::string target = dangling ? (dir / "nothing").string() : victim;
        fs::create_symlink(target, JournalName(path));
        {
            TJournaled j(path);
            std::string error;
            try {
                TBatchScope batch(j.Db);
                BigStep(j.Db, 100000, 50);
                batch.Commit();
            } catch (const EDatabaseError& e) {
                error = e.what();
            }
            EXPECT_NE(error.find("journal"), std::string::npos) << error;
            EXPECT_EQ(RowCount(j.Db), 200);
        }
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(ReadAll(victim), kept);
        EXPECT_FALSE(fs::exists(dir / "nothing"));
        EXPECT_TRUE(fs::is_symlink(JournalName(path))) << "left for the user to see";
        fs::remove(JournalName(path));
    }

    const std::string copy = (dir / ".db.tavix.saving-AAAAAA").string();
    fs::create_symlink(victim, copy);
    TJournaled j(path);
    EXPECT_THROW(j.Db.WriteImage(copy), EDatabaseError);
    EXPECT_EQ(ReadAll(victim), kept);
}
