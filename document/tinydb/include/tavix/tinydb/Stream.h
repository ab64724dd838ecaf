#pragma once
// The byte store under a database: a disk file (positioned reads and writes on a
// file descriptor, open-file-description locks) or a memory buffer.

#include "tavix/tinydb/Journal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/uio.h>
#include <unordered_map>
#include <vector>

namespace tavix::tinydb {

// Flushes the folder that holds fileName, so that a new, renamed or removed name
// in it lasts; a folder that cannot be flushed is passed over.
void FlushFolderOf(const std::string& fileName);
// A non-blocking open-file-description lock of one byte of the open file fd;
// false when another open holds it.
bool TryLockFileByte(int fd, int64_t offset, bool exclusive);

class TDbStream {
public:
    virtual ~TDbStream() = default;
    // Reads exactly count bytes at pos; raises EDatabaseError when the store is
    // shorter or the read fails.
    virtual void ReadAt(int64_t pos, void* buffer, size_t count) = 0;
    virtual void WriteAt(int64_t pos, const void* buffer, size_t count) = 0;
    virtual int64_t Size() = 0;
    virtual void Flush() = 0;
    // Non-blocking lock of one byte; false when another holder has it.
    virtual bool TryLockByte(int64_t offset, bool exclusive) = 0;
    virtual void UnlockByte(int64_t offset) = 0;
    // Write-back mode: writes gather in memory until WriteBack, Flush or the end
    // of the mode. Outside it every write reaches the file at once.
    virtual void SetWriteBack(bool /*on*/) {}
    virtual void WriteBack() {}
    bool Flushed() const { return Flushed_; }

    // Journal mode (disk files): every write gathers in memory and the file
    // changes only in atomic steps guarded by a rollback journal (Journal.h).
    // Switched only between steps.
    virtual void SetJournal(bool /*on*/) {}
    // Writes go in atomic steps: journal mode or hold mode.
    virtual bool Journaled() const { return false; }
    // Hold mode (disk files): every write stays in memory and the file itself
    // is never written; reads see the writes. Each step can still be undone
    // (RollbackStep). Closing the stream drops what it holds; WriteImage puts
    // the whole database as it reads (the file with what is held) into another
    // file. Switched on only between steps; switching it off with writes held
    // raises, so nothing held is written into the file by accident.
    virtual void SetHold(bool on);
    virtual bool Holds() const { return false; }
    // The steps with writes that hold mode has ended since it was switched on.
    virtual uint64_t HeldSteps() const { return 0; }
    // Writes the database as it reads now, byte for byte, into the open file
    // fd (named targetName in errors) from its start; the caller flushes it.
    virtual void WriteImage(int fd, const std::string& targetName);
    // Hold mode: the database reads as image from now on (all of it held, the
    // file untouched), as one step that cannot be undone. Raises outside hold
    // mode and inside a step.
    virtual void HoldImage(const std::vector<uint8_t>& image);
    // Ends the step: what it gathered reaches the file and the disk, then the
    // journal goes. On failure the step is rolled back and the error raised.
    // Outside journal mode: writes back what is gathered.
    virtual void CommitStep() { WriteBack(); }
    // Drops what the step gathered and gives the file back its bytes before the
    // step. Outside journal mode: writes back what is gathered.
    virtual void RollbackStep() { WriteBack(); }
    // The step under way has written something (a rollback has something to undo).
    virtual bool StepWrote() const { return false; }
    // The file took another name (no step may be under way).
    virtual void Renamed(const std::string& /*newName*/) {}
    // Asks the system to write what has reached the file to the disk, touching
    // nothing but the descriptor (safe beside the owner's thread); never raises.
    virtual void SyncDescriptor() noexcept {}

protected:
    bool Flushed_ = true;
};

// A disk file. Locks are open-file-description locks (F_OFD_SETLK): they belong
// to this open file only, so a second open of the same file (in this process or
// another) is refused them, and closing some other descriptor of the file does
// not release them.
//
// In journal mode every write waits in the cache until the step ends (or the
// cache is full); the bytes a write-back overwrites go into the journal first.
//
// Reads go through a cache of 64 KiB pages (at most 4 MiB). It stays coherent
// because the file is never written by anyone else while it is open: a writer
// holds the file's open lock exclusively, readers share it.
class TFileDbStream : public TDbStream {
public:
    // Opens an existing file; raises "Cannot open file %s" when it cannot.
    TFileDbStream(const std::string& fileName, bool readOnly);
    ~TFileDbStream() override;
    TFileDbStream(const TFileDbStream&) = delete;
    TFileDbStream& operator=(const TFileDbStream&) = delete;

    void ReadAt(int64_t pos, void* buffer, size_t count) override;
    void WriteAt(int64_t pos, const void* buffer, size_t count) override;
    int64_t Size() override;
    void Flush() override;
    bool TryLockByte(int64_t offset, bool exclusive) override;
    void UnlockByte(int64_t offset) override;
    void SetWriteBack(bool on) override;
    void WriteBack() override;
    void SetJournal(bool on) override;
    bool Journaled() const override { return Journal_ != nullptr || Hold_; }
    void SetHold(bool on) override;
    bool Holds() const override { return Hold_; }
    uint64_t HeldSteps() const override { return HeldSteps_; }
    void WriteImage(int fd, const std::string& targetName) override;
    void HoldImage(const std::vector<uint8_t>& image) override;
    void CommitStep() override;
    void RollbackStep() override;
    bool StepWrote() const override;
    void Renamed(const std::string& newName) override;
    void SyncDescriptor() noexcept override;
    int Fd() const { return Fd_; }

    static constexpr int64_t kPageSize = 65536;
    static constexpr size_t kMaxPages = 64;

private:
    struct TPage {
        std::unique_ptr<uint8_t[]> Bytes; // kPageSize bytes
        bool Dirty = false;
    };
    TPage& GetPage(int64_t pageNo, bool load);
    void WritePage(int64_t pageNo, TPage& page);
    void PWrite(int64_t pos, const uint8_t* p, size_t count);
    // Writes the parts one after the other from pos (pwritev); the parts are
    // used up on the way.
    void PWriteV(int64_t pos, std::vector<iovec>& parts);
    void DropPages();
    // Hold mode: the pages equal to the file go, the held ones stay.
    void DropCleanPages();
    void ForgetRecent();
    bool Buffered() const { return WriteBack_ || Journal_ || Hold_; }

    std::string FileName_;
    int Fd_ = -1;
    int64_t Size_ = 0;     // the file's size including writes not yet written back
    int64_t DiskSize_ = 0; // the size on disk
    bool WriteBack_ = false;
    std::unordered_map<int64_t, TPage> Pages_;
    std::vector<std::unique_ptr<uint8_t[]>> Spare_; // buffers of dropped pages, reused
    // The two pages used last (a record's data and its table's header, say),
    // found without a look-up.
    int64_t RecentNo_[2] = {-1, -1};
    TPage* Recent_[2] = {nullptr, nullptr};
    std::unique_ptr<TRollbackJournal> Journal_;
    // A step could not be rolled back: the journal waits for the next open and
    // nothing more is written through this stream.
    bool Broken_ = false;

    // Hold mode: the held pages are the dirty ones, never written back nor
    // dropped. The step under way keeps, for every page it wrote first, the
    // page's bytes before it (none when the page was equal to the file), and
    // the size before it.
    bool Hold_ = false;
    size_t HeldPages_ = 0;
    uint64_t HeldSteps_ = 0;
    std::unordered_map<int64_t, std::unique_ptr<uint8_t[]>> StepUndo_;
    int64_t StepSize_ = -1; // -1: the step has written nothing yet
};

// A memory buffer; locks always succeed.
class TMemoryDbStream : public TDbStream {
public:
    explicit TMemoryDbStream(std::shared_ptr<std::vector<uint8_t>> bytes);
    void ReadAt(int64_t pos, void* buffer, size_t count) override;
    void WriteAt(int64_t pos, const void* buffer, size_t count) override;
    int64_t Size() override { return static_cast<int64_t>(Bytes_->size()); }
    void Flush() override { Flushed_ = true; }
    bool TryLockByte(int64_t, bool) override { return true; }
    void UnlockByte(int64_t) override {}
    const std::shared_ptr<std::vector<uint8_t>>& Bytes() const { return Bytes_; }

private:
    std::shared_ptr<std::vector<uint8_t>> Bytes_;
};

} // namespace tavix::tinydb
