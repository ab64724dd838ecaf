#pragma once
// The rollback journal of a database file. While an atomic step of writes is
// under way, the bytes it overwrites wait in "<file>-journal" beside the file:
// each batch of them goes into the journal as a segment with its own checksum,
// and is on the disk before any of the bytes it guards is overwritten. The step
// ends when the file holds all of it and is flushed: then the journal is removed,
// and that removal is the moment the step counts. A journal that is still there
// when the file is opened next belongs to a step that was cut short (a crash, a
// kill, a full disk): its bytes go back and the file is cut to its size before
// the step, which gives the file exactly as it was. The file itself keeps its
// format; the journal is a file of its own and lives only during a step.
//
// Journal layout (little-endian): a 40-byte header ("TDBROLLB", the file's size
// before the step, the device and inode number of the file it belongs to, zero,
// CRC-32 of the 36 bytes before it), then segments: a record count, that many
// records (position int64, length uint32, the bytes), and the CRC-32 of the
// segment up to there. Reading stops at the first incomplete or damaged segment:
// its bytes were never overwritten.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavix::tinydb {

// "<fileName>-journal".
std::string JournalName(const std::string& fileName);

class TRollbackJournal {
public:
    // fd: the database file, open for writing, which the journal guards.
    TRollbackJournal(std::string fileName, int fd);
    ~TRollbackJournal();
    TRollbackJournal(const TRollbackJournal&) = delete;
    TRollbackJournal& operator=(const TRollbackJournal&) = delete;

    // The database file took another name (no step may be under way).
    void Renamed(std::string fileName);
    // A step is under way (Begin called, Finish or Rollback not yet).
    bool Active() const { return Active_; }
    int64_t SizeBefore() const { return SizeBefore_; }
    // Starts a step over a file of fileSize bytes.
    void Begin(int64_t fileSize);
    // Keeps the bytes of the ranges (position, length) below the file's size
    // before the step that are not kept yet, as the file holds them now, and
    // forces them to the disk. Raises EDatabaseError when it cannot.
    void Save(const std::vector<std::pair<int64_t, int64_t>>& ranges);
    // The file holds the whole step and has been flushed: the journal goes.
    void Finish();
    // Writes the kept bytes back, cuts the file to its size before the step and
    // flushes it, then removes the journal. On failure the journal stays for the
    // next open and the error is raised.
    void Rollback();

    // Applies a journal left beside fileName to the file open as fd (exclusively
    // locked by the caller) and removes it; a journal of another file, or one
    // whose header never completed, is removed unapplied. True when the file was
    // returned to its state before the step.
    static bool Recover(const std::string& fileName, int fd);

private:
    void Create();

    std::string FileName_;
    std::string JournalName_;
    int Fd_;
    int JournalFd_ = -1;
    bool Active_ = false;
    int64_t SizeBefore_ = 0;
    int64_t JournalEnd_ = 0;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> Kept_;
    std::vector<int64_t> KeptStarts_; // sorted, for the "kept already" test
};

} // namespace tavix::tinydb
